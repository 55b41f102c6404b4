// Titles put on a binding list on the real programs by keyboard, as dora:
// BL-2026-0001 found by its id and opened; "Insert" finds the books ready
// for binding (the list's own Beagle line left out), three are ticked and
// bound in Library Buckram at up to 25 cm within the petty cash limit and
// inserted; one copy of "BIND5 Three Copies" is unticked in "Edit Copies";
// the list is saved with its titles, copies and order lines. A new serial
// list takes two titles and a note sheet on a copy.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/binding_list_steps.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kInsertSearch = "Binding Lists -";
const std::string kInsertList = "Binding List - ";
const std::string kInsertWindow = "Insert Binding List Title- QEL";

bool InsertActiveIs(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return w.Caption.rfind(caption, 0) == 0;
        return false;
    });
}

TEST(BindingInsertRoad, ThreeTitlesInsertedACopyUntickedAndTheListSaved)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    QelEntry(road, "Search Binding List");
    ASSERT_TRUE(InsertActiveIs(road, kInsertSearch)) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "ListIdEdit")) << Shown(road);
    road.Type("BL-2026-0001");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInsertSearch, "ResultTree")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInsertList, "TitleTree")) << road.Why() << Shown(road);

    ASSERT_TRUE(TabUntilFocus(road, "InsertButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kInsertWindow, "OrderIdEdit")) << road.Why() << Shown(road);
    // Books: Kalevala, the Beagle's second line and BIND5 Three Copies.
    ASSERT_TRUE(TabUntilFocus(road, "MaterialTypeCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "Books")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SearchButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kInsertWindow, "TitleTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "BIND5 Three Copies")) << Shown(road);
    road.Keys("space Down space Down space");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(TabUntilFocus(road, "QelTypeCombo")) << Shown(road);
    road.Keys("Up");
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "Library Buckram")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SizeCombo")) << Shown(road);
    road.Keys("Up");
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "Up to 25 cm")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "OKButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(InsertActiveIs(road, kInsertList)) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertList, "BIND5 Three Copies")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertList, "Kalevala")) << Shown(road);

    // The last title is BIND5 Three Copies: one of its copies unticked.
    ASSERT_TRUE(TabUntilFocus(road, "TitleTree")) << Shown(road);
    road.Keys("End");
    ASSERT_TRUE(TabUntilFocus(road, "EditCopiesButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Copies - QEL", "CopyTree")) << road.Why() << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabUntilFocus(road, "OKButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(InsertActiveIs(road, kInsertList)) << road.Why() << Shown(road);

    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kInsertSearch, "ResultTree")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_list_titles WHERE list = 1"), 3);
    EXPECT_EQ(ServerScalar(road, "SELECT qel_type FROM binding_list_titles WHERE list = 1 AND bib_id = 51"), 1);
    EXPECT_EQ(ServerScalar(road, "SELECT size FROM binding_list_titles WHERE list = 1 AND bib_id = 51"), 1);
    EXPECT_EQ(ServerScalar(road, "SELECT line_number FROM binding_list_titles WHERE list = 1 AND bib_id = 51"), 1);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_list_titles WHERE list = 1 AND bib_id = 51"
                                 " AND order_id = '5760'"),
              1);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_bound_copies c JOIN binding_list_titles t"
                                 " ON c.title = t.id WHERE t.list = 1 AND t.bib_id = 51"),
              2);
    EXPECT_EQ(ServerScalar(road, "SELECT qel_copies FROM binding_list_titles WHERE list = 1 AND bib_id = 51"), 2);
    // The Beagle keeps its listed line and holds the second.
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_list_titles WHERE list = 1 AND bib_id = 41"), 1);
}

// A new serial list of all items for Riverside Bindery takes "Nature" and
// "Science", "Nature" with note sheets for the customer's copies; its copy
// at the Main Library takes a note, and the list is saved.
TEST(BindingInsertRoad, ANewSerialListTakesTitlesAndANoteSheet)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    QelEntry(road, "Binding List");
    ASSERT_TRUE(InsertActiveIs(road, "Binding List Request -")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "BinderCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Binding List Request -", "Riverside Bindery")) << Shown(road);
    // Serial, all items.
    road.Keys("Tab Down space Tab Down Down space Return");
    ASSERT_TRUE(WaitForFocus(road, kInsertList, "InsertButton")) << road.Why() << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kInsertWindow, "OrderIdEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "MaterialTypeCombo")) << Shown(road);
    road.Keys("Down Down");
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "Computer Files")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SearchButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kInsertWindow, "TitleTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertWindow, "Science")) << Shown(road);
    road.Keys("space Down space");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(TabUntilFocus(road, "QelAttributeList")) << Shown(road);
    // "Note Sheet", the first attribute.
    road.Keys("Home space");
    ASSERT_TRUE(TabUntilFocus(road, "OKButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(InsertActiveIs(road, kInsertList)) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertList, "Nature")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInsertList, "Main Library")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SerialCopyTree")) << Shown(road);
    road.Keys("Down Up");
    ASSERT_TRUE(TabUntilFocus(road, "AddNoteButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Note Sheet - QEL", "NoteEdit")) << road.Why() << Shown(road);
    road.Type("Index bound at back");
    ASSERT_TRUE(TabUntilFocus(road, "AddButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Note Sheet - QEL", "Index bound at back")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(InsertActiveIs(road, kInsertList)) << road.Why() << Shown(road);

    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM binding_lists WHERE binder = 120 AND list_type = 1"
                                  " AND scope = 2 AND status = 0") == 1;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_list_titles t JOIN binding_lists l ON t.list = l.id"
                                 " WHERE l.binder = 120 AND l.status = 0 AND l.list_type = 1"),
              2);
    EXPECT_EQ(ServerScalar(road, "SELECT SUM(c.note_sheets) FROM binding_bound_copies c JOIN binding_list_titles t"
                                 " ON c.title = t.id WHERE t.bib_id = 32"),
              1);
}

}  // namespace
}  // namespace halvex::road
