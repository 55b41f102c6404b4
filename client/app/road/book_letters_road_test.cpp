// The registration office's book letters and batch reminders on the real
// programs by keyboard, as wren: a missing-book letter with two reasons
// from Zun > "Generate Reminder Letter for New Publisher", e-mailed; an
// undelivered-books letter for two titles gathered in View Record, e-mailed;
// and one joined batch of reminders for a date range from Zun > "Generate
// Batch Reminder Letters", printed. Stand-ins for soffice and lp on PATH
// keep each converted letter's text (content.xml) for the checks.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/letter_road_support.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;


std::string Slurped(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Times(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class BookLettersRoad : public ::testing::Test {
protected:
    void StartAsWren()
    {
        const std::string bin = LetterOffice(road.Folder());
        setenv("PATH", (bin + ":" + path_).c_str(), 1);
        ASSERT_TRUE(road.StartServer()) << road.Why();
        WriteLetterMailSettings(road.ConfigFolder());
        ASSERT_TRUE(road.StartClient()) << road.Why();
        ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);
    }
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }
    std::string Converted(const std::string& format) const { return Slurped(road.Folder() + "/log/" + format + ".xml"); }
    // The "Zun Email" dialog: the recipient typed, Enter; the letter reaches the outbox.
    void SendTo(const std::string& recipient)
    {
        ASSERT_TRUE(WaitForFocus(road, "Zun Email", "SendToEdit")) << road.Why() << Shown(road);
        road.Keys("ctrl+a");
        road.Type(recipient);
        road.Keys("Return");
        ASSERT_TRUE(road.WaitUntil([&](const auto&) {
            return ServerScalar(road, "SELECT count(*) FROM outbox WHERE send_to = ?", recipient) == 1;
        })) << Shown(road);
    }
    // From the search window: the title's only hit in View Record, its
    // line added to the books letter, the date warning answered.
    void AddFromViewRecord(const std::string& query, const std::string& title, const std::string& dateText)
    {
        road.Keys("F12");
        ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
        road.Type(query);
        road.Keys("Return");
        ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", title)) << road.Why() << Shown(road);
        road.Keys("Menu");
        RunOpenMenuEntry(road, "Add to Undelivered Book Letter");
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active)
                    for (const auto& t : w.Texts)
                        if (t.Text.find("The publication date from the bib record is: " + dateText) != std::string::npos)
                            return true;
            return false;
        })) << Shown(road);
        road.Keys("Return");
    }

    TRoad road{Programs()};

private:
    const std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(BookLettersRoad, AMissingBookLetterWithTwoReasonsIsEmailed)
{
    STEP(StartAsWren());
    MenuEntry(road, "z", "Generate Reminder Letter for New Publisher");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Missing/Incorrect Book", "ReasonListBox"))
        << road.Why() << Shown(road);
    road.Keys("space Down Down space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Missing/Incorrect Book", "TitleEdit")) << Shown(road);
    road.Type("MISSING Lanterns of Spring");
    road.Keys("Tab");
    road.Type("9787020002207");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Missing/Incorrect Book", "LetterRefNoEdit")) << Shown(road);
    road.Type("MB-7");
    // English stays; Email in the output format.
    road.Keys("Tab Tab Tab Right Right");
    road.Keys("Return");
    STEP(SendTo("deposit@lotus.example"));
    const std::string xml = Converted("rtf");
    EXPECT_NE(xml.find(">Publisher Name Discrepancy<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">Missing Signature<"), std::string::npos);
    EXPECT_EQ(xml.find("ISBN Discrepancy"), std::string::npos);
    EXPECT_NE(xml.find("MISSING Lanterns of Spring"), std::string::npos);
    EXPECT_TRUE(road.ErrorWindows().empty());
}

TEST_F(BookLettersRoad, UndeliveredBooksGatheredInViewRecordAreEmailed)
{
    STEP(StartAsWren());
    STEP(AddFromViewRecord("missing lanterns of spring", "MISSING Lanterns of Spring", "c2019."));
    ASSERT_TRUE(road.WaitForShown("Generate Letter For Undelivered Books", "MISSING Lanterns of Spring"))
        << Shown(road);
    // The date cell is open: the book's date typed over today's.
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Books", "PublishDateEdit")) << road.ClientLog();
    road.Type("03012019");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Books", "TitlesTree")) << Shown(road);
    STEP(AddFromViewRecord("missing rivers of gold", "MISSING Rivers of Gold", "2018."));
    ASSERT_TRUE(road.WaitForShown("Generate Letter For Undelivered Books", "MISSING Rivers of Gold")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Books", "PublishDateEdit")) << Shown(road);
    road.Type("06152018");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Books", "TitlesTree")) << Shown(road);
    // The second book's date stays out of the letter.
    road.Keys("space");
    STEP(FocusControl(road, "LetterRefNoEdit"));
    road.Keys("Tab Tab Tab Right Right");
    road.Keys("Return");
    STEP(SendTo("books@lotus.example"));
    const std::string xml = Converted("rtf");
    EXPECT_NE(xml.find(">MISSING Lanterns of Spring<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">1 March 2019<"), std::string::npos);
    EXPECT_NE(xml.find(">MISSING Rivers of Gold<"), std::string::npos);
    EXPECT_EQ(xml.find("June 2018"), std::string::npos) << "Ignore Date";
    EXPECT_TRUE(road.ErrorWindows().empty());
}

TEST_F(BookLettersRoad, OneJoinedBatchOfRemindersIsPrinted)
{
    STEP(StartAsWren());
    STEP(PrintBatchReminders(road));
    const std::string xml = Converted("pdf");
    EXPECT_EQ(Times(xml, "text:style-name=\"HalvexPageBreak\""), 2u) << "three letters: " << xml;
    for (const char* title : {">LATE Lotus Quarterly<", ">LATE Harbour Review<", ">MISSING Bamboo Journal<"})
        EXPECT_NE(xml.find(title), std::string::npos) << title;
    road.Keys("Escape");
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Batch Reminders", 0) == 0) return false;
        return true;
    }));
    EXPECT_TRUE(road.ErrorWindows().empty());
}

}  // namespace
}  // namespace halvex::road
