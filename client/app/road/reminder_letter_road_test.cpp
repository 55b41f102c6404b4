// The registration office's road on the real programs by keyboard: wren
// opens Zun > "Generate Undelivered Periodical Reminder for New Publisher",
// adds a title with its volume and missing-issue count from the titles
// tree, Tabs into the letter's references, chooses Chinese and Email by
// arrows, Enter; in "Zun Email" types the publisher's address and Enter.
// The server's outbox then holds the letter as "ReminderData.rtf". A
// stand-in soffice on PATH writes the RTF; the user's e-mail addresses are
// in the client's settings. The second road starts from the publisher
// index of the browse window.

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

// soffice writing "rtf of <name>" where the client asks for the RTF.
std::string FakeOffice(const std::string& folder)
{
    const std::string bin = folder + "/bin";
    std::filesystem::create_directories(bin);
    const std::string path = bin + "/soffice";
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=; to=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                           "[ \"$prev\" = --convert-to ] && to=$a; prev=$a; last=$a; done\n"
                           "name=$(basename \"$last\" .odt)\n"
                           "printf '%s of %s' \"$to\" \"$name\" > \"$out/$name.$to\"\n";
    ::chmod(path.c_str(), 0755);
    return bin;
}

// The programs with the stand-in soffice first on PATH (the client
// inherits it) and wren logged in.
class ReminderLetterRoad : public ::testing::Test {
protected:
    void StartAsWren()
    {
        const std::string bin = FakeOffice(road.Folder());
        setenv("PATH", (bin + ":" + path_).c_str(), 1);
        ASSERT_TRUE(road.StartServer()) << road.Why();
        WriteLetterMailSettings(road.ConfigFolder());
        ASSERT_TRUE(road.StartClient()) << road.Why();
        ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);
    }
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    TRoad road{Programs()};

private:
    const std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(ReminderLetterRoad, AChineseLetterForUndeliveredPeriodicalsIsEmailedByKeys)
{
    STEP(StartAsWren());

    MenuEntry(road, "z", "Generate Undelivered Periodical Reminder for New Publisher");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitlesTree"))
        << road.Why() << Shown(road);
    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitleCellEdit")) << Shown(road);
    road.Type("LETTER Lotus Quarterly");
    road.Keys("Tab");
    road.Type("v.4");
    road.Keys("Tab");
    road.Type("2");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "LetterRefNoEdit")) << Shown(road);
    road.Type("LR-1");
    road.Keys("Tab Tab Right Tab Right Right");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Zun Email", "SendToEdit")) << road.Why() << Shown(road);
    road.Type("serials@lotus.example");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return ServerScalar(road, "SELECT count(*) FROM outbox WHERE attachment_name = ?", "ReminderData.rtf") == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM outbox WHERE send_to = ?", "serials@lotus.example"), 1);
    EXPECT_TRUE(road.ErrorWindows().empty());
}

// From the browse window: the publisher index by F12, Lotus Press picked, its
// periodical reminder from the context menu; the window comes with the
// publisher's data, and the Chinese e-mail goes to its Chinese address.
TEST_F(ReminderLetterRoad, APublisherPickedInTheBrowseWindowGetsItsChineseLetter)
{
    STEP(StartAsWren());

    STEP(BrowsePublisher(road, "Lotus Press"));
    road.Keys("Menu");
    RunOpenMenuEntry(road, "Generate Undelivered Periodical Reminder");
    ASSERT_TRUE(road.WaitForShown("Generate Letter For Undelivered Periodical", "Mr Chen Bo, serials"))
        << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitlesTree")) << Shown(road);
    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitleCellEdit")) << Shown(road);
    road.Type("LETTER Lotus Quarterly");
    road.Keys("Tab");
    road.Type("v.5");
    road.Keys("Tab");
    road.Type("1");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "LetterRefNoEdit")) << Shown(road);
    road.Keys("Tab Tab Right Tab Right Right");
    ASSERT_TRUE(road.WaitForShown("Generate Letter For Undelivered Periodical", "陈波")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Zun Email", "SendToEdit")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return ServerScalar(road, "SELECT count(*) FROM outbox WHERE send_to = ?", "qikan@lotus.example") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty());
}

// The ISBN check digit calculator from the Zun menu: an industry of the
// server's configuration by Down, Tab, the ISBN's digits, Enter on
// Calculate.
TEST_F(ReminderLetterRoad, AnISBNIsCompletedInTheCheckDigitCalculator)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);
    MenuEntry(road, "z", "ISBN Check Digit Calculator");
    ASSERT_TRUE(WaitForFocus(road, "ISBN Check Digit Calculator", "IndustryCombo")) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("ISBN Check Digit Calculator", "978 - Bookland")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "ISBN Check Digit Calculator", "ISBNInputEdit")) << Shown(road);
    road.Type("962-7001-00");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISBN Check Digit Calculator", "978-962-7001-00-3")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty());
}

}  // namespace
}  // namespace halvex::road
