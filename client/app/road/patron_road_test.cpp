// A new patron at the desk, on the real programs by keyboard: F7, the
// workform's barcode, name and address typed in, F11; the saved patron
// opens in Patron Information, and F2 finds it again with its address.

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

struct TStoredPatron {
    bool Found = false;
    std::string Name;
    std::string Street;
    std::string Marc;
};

TStoredPatron StoredPatron(TRoad& road, const std::string& barcode)
{
    TStoredPatron patron;
    ServerQuery(road, "SELECT name, street, marc FROM patrons WHERE barcode = ?", BindText(barcode),
                [&](sqlite3_stmt* statement) {
                    if (patron.Found) return;
                    patron.Found = true;
                    patron.Name = ColumnBytes(statement, 0);
                    patron.Street = ColumnBytes(statement, 1);
                    patron.Marc = ColumnBytes(statement, 2);
                });
    return patron;
}

// The active window's caption starts with `caption` and its focus is on
// `control`, which shows `text`.
bool WaitForFocusShowing(TRoad& road, const std::string& caption, const std::string& control, const std::string& text)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active && w.Caption.rfind(caption, 0) == 0 && w.Focus == control)
                for (const std::string& shown : w.TextsOf(control))
                    if (shown == text) return true;
        return false;
    });
}

void ExpectReadable(TRoad& road)
{
    auto active = road.ActiveWindow();
    ASSERT_TRUE(active);
    EXPECT_FALSE(active->Shows("Diagnostic message")) << active->Dump();
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

class PatronRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    TRoad road_{Programs()};
};

TEST_F(PatronRoad, ANewPatronWithAnAddressIsSavedAndFoundAgain)
{
    const std::string barcode = "P0950", name = "Roadtester, Rita", street = "12 Quay Street";
    ASSERT_FALSE(StoredPatron(road_, barcode).Found);

    // F7: the patron workform, the focus in the barcode's $a (015): the
    // barcode is typed at once.
    road_.Keys("F7");
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a ")) << Shown(road_);
    road_.Type(barcode);
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a " + barcode)) << Shown(road_);
    // Down to the name (100 $a), then to the address (270 $a, before $b).
    road_.Keys("Down");
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a ")) << Shown(road_);
    road_.Keys("End");
    road_.Type(name);
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a " + name)) << Shown(road_);
    road_.Keys("Down");
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a  \\b  \\d  \\e ")) << Shown(road_);
    road_.Keys("Home Right Right Right");
    road_.Type(street);
    ASSERT_TRUE(WaitForFocusShowing(road_, "MARC Editor", "EditBox", "\\a " + street + " \\b  \\d  \\e "))
        << Shown(road_);

    // F11 saves; the saved patron opens in Patron Information, which says so.
    road_.Keys("F11");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", barcode)) << Shown(road_) << road_.ServerLog();
    ExpectReadable(road_);
    auto saved = road_.ActiveWindow();
    EXPECT_EQ(saved->Caption, "Patron Information - " + name) << saved->Dump();
    // The workform names no type: the card shows the one the desk lends by.
    const std::vector<std::string> card = saved->TextsOf("CardDisplay");
    EXPECT_NE(std::find(card.begin(), card.end(), "Patron Type: | Adult "), card.end()) << saved->Dump();

    // What the server stored.
    const TStoredPatron stored = StoredPatron(road_, barcode);
    ASSERT_TRUE(stored.Found);
    EXPECT_EQ(stored.Name, name);
    EXPECT_EQ(stored.Street, street);
    EXPECT_NE(stored.Marc.find("\x1f" "a" + street), std::string::npos) << stored.Marc;

    // The address on the MARC Format page, right of the card.
    road_.Keys("Right");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", street)) << Shown(road_);

    // Found again: F2 on the barcode, the MARC Format page two to the left of
    // Activity.
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type(barcode);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active && w.Caption.rfind("Patron Information", 0) == 0 && w.Focus == "PatronInfoPageControl")
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text == "Activity") return true;
        return false;
    })) << Shown(road_);
    road_.Keys("Left");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", street)) << Shown(road_);
    ExpectReadable(road_);
}

}  // namespace
}  // namespace halvex::road
