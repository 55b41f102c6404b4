// A publisher keeps its number on the real programs by keyboard, as wren:
// Harbour House found in the publisher index of the browse window, its
// authority viewed, edited in the MARC editor (a 920 added) and saved with
// F11; the stored record still has 001 880004, and the batch reminder letter
// of Zun > "Generate Batch Reminder Letters", which finds the publisher by
// that number, has Harbour House's address. Stand-ins for soffice and lp on
// PATH keep the converted letter's text (content.xml) for the check.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/letter_road_support.h"
#include "client/app/road/road_support.h"
#include "server/catalogue/regoffice_demo.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;


// The data of a control field of an ISO 2709 record; "" when it has none.
std::string ControlField(const std::string& iso, const std::string& tag)
{
    if (iso.size() < 24) return "";
    const size_t base = std::strtoul(iso.substr(12, 5).c_str(), nullptr, 10);
    for (size_t at = 24; at + 12 <= iso.size() && iso[at] != '\x1e'; at += 12) {
        if (iso.compare(at, 3, tag) != 0) continue;
        const size_t length = std::strtoul(iso.substr(at + 3, 4).c_str(), nullptr, 10);
        const size_t start = base + std::strtoul(iso.substr(at + 7, 5).c_str(), nullptr, 10);
        if (length == 0 || start + length > iso.size()) return "";
        return iso.substr(start, length - 1);
    }
    return "";
}

class SerialsBindingRegistryRoadPublisher : public ::testing::Test {
protected:
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    TRoad road{Programs()};

private:
    const std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(SerialsBindingRegistryRoadPublisher, AnEditedPublisherKeepsItsNumberAndItsReminderLetterHasItsAddress)
{
    setenv("PATH", (LetterOffice(road.Folder()) + ":" + std::getenv("PATH")).c_str(), 1);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    WriteLetterMailSettings(road.ConfigFolder());
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);
    int64_t harbour = -1;
    for (const int64_t id : TitlesHolding(road, "Harbour House"))
        if (ControlField(StoredMarc(road, id), "001") == server::kHarbourEnglishNumber) harbour = id;
    ASSERT_GT(harbour, 0);
    ASSERT_EQ(ControlField(StoredMarc(road, harbour), "001"), server::kHarbourEnglishNumber);

    STEP(BrowsePublisher(road, "Harbour House"));
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "View Authority"));
    ASSERT_TRUE(road.WaitForShown("View Authority Record", "Harbour House")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "EditButton"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("MARC Editor", "Harbour House")) << road.Why() << Shown(road);
    road.Keys("alt+e a");
    ASSERT_TRUE(road.WaitForWindow("Add Tag")) << road.Why() << Shown(road);
    road.Type("920");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForWindow("MARC Editor")) << road.Why() << Shown(road);
    const std::string prefix = "Qqzroad 962-77";
    road.Type(prefix);
    ASSERT_TRUE(road.WaitForShown("MARC Editor", prefix)) << road.Why() << Shown(road);
    road.Keys("F11");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        bool saved = false;
        for (const TShownWindow& w : windows) {
            if (w.Busy || w.Modal) return false;
            if (w.Shows("Record has been successfully saved")) saved = true;
        }
        return saved;
    })) << road.Why() << Shown(road);
    // Saved in place, with the number it had.
    EXPECT_EQ(TitlesHolding(road, prefix), std::vector<int64_t>{harbour});
    EXPECT_EQ(ControlField(StoredMarc(road, harbour), "001"), server::kHarbourEnglishNumber);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);

    // The batch of reminders, a month back to today, printed: Harbour
    // House's letter has its address and its contact.
    STEP(PrintBatchReminders(road));
    std::ifstream in(road.Folder() + "/log/pdf.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t letter = xml.find(">LATE Harbour Review<");
    ASSERT_NE(letter, std::string::npos) << xml;
    // The letter's page runs from the page break before it to the next.
    const std::string pageBreak = "text:style-name=\"HalvexPageBreak\"";
    const size_t from = xml.rfind(pageBreak, letter);
    const size_t to = xml.find(pageBreak, letter);
    const std::string page = xml.substr(from == std::string::npos ? 0 : from,
                                        to == std::string::npos ? std::string::npos : to - (from == std::string::npos ? 0 : from));
    // The address comes a line for each of its parts.
    for (const char* line : {">1 Quay Street,<", ">Harbourside,<", ">Bergen<", ">Attention: Ms Olsen<"})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
    road.Keys("Escape");
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Batch Reminders", 0) == 0) return false;
        return true;
    }));
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
