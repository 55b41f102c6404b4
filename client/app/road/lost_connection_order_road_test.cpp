// The server killed while an order's save waits for its answer, and started
// again on the same data folder and port: the order window stays with its
// lines and says the order was not saved, the main window says the
// connection closed, and after File > New Connection the order is saved once.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/road/lost_connection_steps.h"
#include "client/app/road/road_support.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kLost = "The server has closed the connection.";
const std::string kNumber = "AB/PF-5301";
const std::string kTitle = "The Old Man and the Sea";

// The lines the order window shows (-1 without the window).
int LineCount(const std::vector<TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Update Order", 0) == 0) {
            int lines = 0;
            for (const auto& t : w.Texts)
                if (t.Control == "LineItemsTree" && (t.Kind == "item" || t.Kind == "current-item")) ++lines;
            return lines;
        }
    return -1;
}

// Whether the box is the one of that text: the connection's own words are
// also part of the order window's.
bool IsBox(const TShownWindow& box, const std::string& text)
{
    const std::string order = "Send Order: ";
    return box.Shows(text) && (text.rfind(order, 0) == 0 || !box.Shows(order));
}

bool ActiveBusy(const std::vector<TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Busy) return true;
    return false;
}

// The connection's log-in, when the window active before it may take the
// keyboard back afterwards.
bool LoggedInAgain(TRoad& road, const std::string& user, const std::string& password)
{
    return LogInAs(road, user, password) || road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        bool connected = false;
        for (const auto& w : windows)
            if (w.Caption.ends_with(kLoggedIn) && !w.Busy) connected = true;
        for (const auto& w : windows)
            if (w.Active) return connected && road.FocusedTitle().rfind(w.Caption, 0) == 0;
        return false;
    });
}

class LostConnectionRoadOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every reply waits: the save is surely waiting when the server is killed.
        road_.ServerOptions = {"--delay", "1000"};
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    void TearDown() override
    {
        EXPECT_TRUE(road_.ClientRunning()) << road_.ClientLog();
        EXPECT_EQ(road_.ClientLog().find("Sanitizer"), std::string::npos) << road_.ClientLog();
    }

    long long Lines()
    {
        return ServerScalar(road_,
                            "SELECT count(*) FROM order_lines l JOIN orders o ON o.id = l.order_id WHERE o.number = ?",
                            kNumber);
    }
    long long Encumbered()
    {
        return ServerScalar(road_,
                            "SELECT IFNULL(SUM(e.amount), 0) FROM order_encumbrances e JOIN orders o ON o.id = e.order_id"
                            " WHERE o.number = ?",
                            kNumber);
    }

    // Orders > "Update..." on the order, its first line's "Unit Price:" 12, Save.
    void ChangeThePrice()
    {
        STEP(OpenFirstOrderLine(road_, kNumber, "UnitPriceEdit"));
        road_.Keys("ctrl+a");
        road_.Type("12");
        road_.Keys("alt+s");
        ASSERT_TRUE(WaitForClosed(road_, "Order Line Editor")) << Shown(road_);
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption.rfind("Update Order", 0) == 0)
                    for (const std::string& row : w.TextsOf("LineItemsTree"))
                        if (row.find(kTitle) != std::string::npos && row.find("12,00") != std::string::npos)
                            return true;
            return false;
        })) << Shown(road_);
    }

    // OK until the save goes (an incomplete header is answered and its list
    // given its first entry, as a librarian does); the server killed while
    // the save waits for its answer.
    void SaveAndKill()
    {
        for (int i = 0; i < 6; ++i) {
            STEP(FocusControl(road_, "OKBtn"));
            road_.Keys("Return");
            bool incomplete = false;
            ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active && w.Shows("Please complete the purchase order header information.")) incomplete = true;
                return incomplete || ActiveBusy(windows);
            })) << Shown(road_);
            if (!incomplete) {
                ASSERT_TRUE(road_.KillServer()) << road_.Why();
                return;
            }
            road_.Keys("Return");
            ASSERT_TRUE(road_.WaitForShown("Update Order")) << road_.Why() << Shown(road_);
            const auto window = road_.ActiveWindow();
            ASSERT_TRUE(window);
            const std::string list = window->Focus;
            road_.Keys("Down");
            ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active)
                        for (const std::string& text : w.TextsOf(list, "combo"))
                            if (!text.empty()) return true;
                return false;
            })) << list << "\n" << Shown(road_);
        }
        ADD_FAILURE() << "the header is still incomplete\n" << Shown(road_);
    }

    // The order window's box and the connection's, in whatever order they
    // come; each closed by Return.
    void TakeTheBoxes()
    {
        const std::vector<std::string> expected = {"Send Order: " + kLost, kLost};
        CloseEachBox(road_, expected, IsBox, [&](const TShownWindow& box, const std::string& text) {
            if (text == expected[0]) {
                EXPECT_TRUE(box.Shows("The order was not saved.")) << box.Dump();
            }
        });
    }

    // Window > the order window.
    void BackToTheOrder()
    {
        const auto active = road_.ActiveWindow();
        if (active && active->Caption.rfind("Update Order", 0) == 0) return;
        road_.Keys("alt+w");
        for (int i = 0; i < 12; ++i) {
            const std::vector<std::string> current = CurrentMenuEntries(road_.Windows());
            for (const std::string& entry : current)
                if (entry.find("Update Order") != std::string::npos) {
                    road_.Keys("Return");
                    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
                        for (const auto& w : windows)
                            if (w.Active) return w.Caption.rfind("Update Order", 0) == 0;
                        return false;
                    })) << Shown(road_);
                    return;
                }
            road_.Keys("Up");
            road_.WaitUntil(
                [&](const std::vector<TShownWindow>& windows) { return CurrentMenuEntries(windows) != current; },
                2000);
        }
        ADD_FAILURE() << "no Window entry for the order\n" << Shown(road_);
    }

    TRoad road_{Programs()};
};

TEST_F(LostConnectionRoadOrder, AnOrderWhoseServerIsKilledDuringItsSaveStaysAndIsSavedOnceAfterReconnecting)
{
    const long long lines = Lines();
    ASSERT_GT(lines, 0);
    STEP(ChangeThePrice());
    STEP(SaveAndKill());
    STEP(TakeTheBoxes());

    // The window stays with its lines; the caption no longer names the connection.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Modal || w.Caption.find("Library server on this computer") != std::string::npos) return false;
        return LineCount(windows) > 0;
    })) << Shown(road_);
    EXPECT_EQ(LineCount(road_.Windows()), lines);

    // What the killed server kept of the save, whatever it was.
    road_.ServerOptions.clear();
    ASSERT_TRUE(road_.RestartServer()) << road_.Why();
    const long long encumbered = Encumbered();
    EXPECT_EQ(Lines(), lines);
    MenuEntry(road_, "f", "&New Connection...");
    ASSERT_TRUE(LoggedInAgain(road_, "alice", "secret")) << road_.Why() << "\n" << Shown(road_);

    STEP(BackToTheOrder());
    STEP(FocusControl(road_, "OKBtn"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("", "Purchase order saved: " + kNumber)) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(WaitForClosed(road_, "Update Order")) << Shown(road_);
    // Once: one order of the number, its lines and its encumbrance as one save leaves them.
    EXPECT_EQ(ServerScalar(road_, "SELECT count(*) FROM orders WHERE number = ?", kNumber), 1);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Encumbered(), encumbered);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}


// An outside service (a yaz-ztest of the road's own) connected first with a
// list of titles open, then the library's server as wren; the undelivered
// books letter open with a title when the outside service ends, then
// cancelled.
class LostConnectionRoadOrderLetter : public ::testing::Test {
protected:
    void SetUp() override
    {
        outside_ = std::make_unique<test_support::TYazZtest>();
        if (!outside_->StartListening("", {"-S"})) GTEST_SKIP() << "yaz-ztest is not available";
        road_.ExtraServerEntries = {"Name=Outside\nInfo=Outside service\nAddress=127.0.0.1\nPort=" +
                                    std::to_string(outside_->GetPort()) +
                                    "\nSSL=0\nDefaultDatabase=Default\nPreferredRecordSyntax=\nColor=-2147483633\n"
                                    "DefaultCharacterSet=UTF8\nDisabledLogin=1\nGuestLogin=0\nUserNameLogin=0\n"
                                    "UserAndPassLogin=0\nUserID=\nPassword=\nGenericZ3950=1\n"};
        ASSERT_TRUE(road_.Start()) << road_.Why();
    }
    void TearDown() override
    {
        EXPECT_TRUE(road_.ClientRunning()) << road_.ClientLog();
        EXPECT_EQ(road_.ClientLog().find("Sanitizer"), std::string::npos) << road_.ClientLog();
    }
    std::unique_ptr<test_support::TYazZtest> outside_;
    TRoad road_{Programs()};
};

TEST_F(LostConnectionRoadOrderLetter, TheLetterWindowCancelledAfterTheOutsideServiceEndedClosesCleanly)
{
    const std::string letter = "Generate Letter For Undelivered Books";
    // The outside service from the first "Connect to Server".
    ASSERT_TRUE(road_.WaitForShown("Connect to Server", "Outside service")) << road_.Why() << Shown(road_);
    road_.Keys("End");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Access")) << road_.Why() << Shown(road_);
    road_.Type("anyone");
    road_.Keys("Tab");
    road_.Type("anything");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption == "Halvex - Outside service" && !w.Busy) return true;
        return false;
    })) << Shown(road_);
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search - Outside service")) << road_.Why() << Shown(road_);
    road_.Type("computer");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles")) << road_.Why() << Shown(road_);

    // The library's server as wren, current from now on.
    MenuEntry(road_, "f", "&New Connection...");
    ASSERT_TRUE(LoggedInAgain(road_, "wren", "letters")) << road_.Why() << "\n" << Shown(road_);
    MenuEntry(road_, "z", "Generate Undelivered Book Reminder for New Publisher");
    ASSERT_TRUE(road_.WaitForWindow(letter)) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "TitleAddBtn"));
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, letter, "TitleCellEdit")) << road_.Why() << Shown(road_);
    road_.Type("MISSING Lanterns of Spring");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown(letter, "MISSING Lanterns of Spring")) << Shown(road_);

    // The outside service ends its session: the box names it; OK.
    outside_.reset();
    ASSERT_TRUE(road_.WaitForShown("Error", "Outside service: " + kLost)) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Modal || w.Caption.rfind("List of Titles", 0) == 0) return false;
        for (const auto& w : windows)
            if (w.Caption.rfind(letter, 0) == 0) return true;
        return false;
    })) << Shown(road_);

    // Cancel on the letter window.
    STEP(FocusControl(road_, "CancelBtn"));
    road_.Keys("Return");
    ASSERT_TRUE(WaitForClosed(road_, letter)) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
