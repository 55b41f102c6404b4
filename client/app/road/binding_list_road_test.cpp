// The binding lists on the real programs by keyboard, as dora (the
// customer profile): Qel > Search Binding List, Riverside Bindery's lists,
// the one back from the binder opened; two of its copies marked Bound, the
// rest received, and saved. Qel > Binding List starts a new monograph list
// for Riverside Bindery. Then BL-2026-0001, found by its id, is held for
// pickup, opened again and sent to the binder with a due date confirmed.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/binding_list_steps.h"
#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kSearch = "Binding Lists -";
const std::string kList = "Binding List - ";
const std::string kRequest = "Binding List Request -";

// Qel > Search Binding List: Riverside Bindery's lists, and the one back
// from the binder opened.
::testing::AssertionResult OpenTheListBackFromTheBinder(TRoad& road)
{
    QelEntry(road, "Search Binding List");
    if (!TabStepTo(road, kSearch, "BinderCheckBox")) return ::testing::AssertionFailure() << "no Binder check box";
    road.Keys("space Tab");
    if (!WaitForFocus(road, kSearch, "BinderListBox")) return ::testing::AssertionFailure() << "no binder list";
    // The active binders: Baltic Book Distributors, then Riverside Bindery.
    road.Keys("Down Down space Return");
    if (!road.WaitForShown(kSearch, "BL-2024-0008") || !WaitForFocus(road, kSearch, "ResultTree"))
        return ::testing::AssertionFailure() << "Riverside Bindery's lists not found";
    // Its fourth list (by record): BL-2024-0008, back from the binder.
    road.Keys("Down Down Down Return");
    if (!WaitForFocus(road, kList, "TitleTree")) return ::testing::AssertionFailure() << "the list did not open";
    return ::testing::AssertionSuccess();
}

TEST(BindingListRoad, CopiesComeBackBoundANewListStartsAndAListIsHeldAndSent)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    ASSERT_TRUE(OpenTheListBackFromTheBinder(road)) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kList, "At Binder")) << Shown(road);
    ASSERT_TRUE(TabStepTo(road, kList, "MonographCopyTree")) << Shown(road);
    road.Keys("shift+Down");
    ASSERT_TRUE(TabStepTo(road, kList, "MonographStatusCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(TabStepTo(road, kList, "MonographApplyButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown(kList, "Partially Bound")) << Shown(road);
    // The rest of the first title's copies.
    ASSERT_TRUE(TabStepTo(road, kList, "ReceiveAllButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabStepTo(road, kList, "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kSearch, "ResultTree")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_bound_copies WHERE id IN (8001, 8002, 8003)"
                                 " AND status = 4"),
              3);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM binding_list_titles WHERE list = 8 AND bib_id = 48"), 4);

    // A new list for Riverside Bindery.
    QelEntry(road, "Binding List");
    ASSERT_TRUE(TabStepTo(road, kRequest, "BinderCombo", 10)) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown(kRequest, "Riverside Bindery")) << Shown(road);
    road.Keys("Tab Down space Tab Down space Return");
    ASSERT_TRUE(WaitForFocus(road, kList, "InsertButton")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kList, "Riverside Bindery")) << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return w.Caption.rfind(kRequest, 0) == 0;
        return false;
    })) << Shown(road);
    road.Keys("Escape");

    // BL-2026-0001 (Old Town Binders) by its id alone: held for pickup,
    // then sent to the binder.
    ASSERT_TRUE(TabStepTo(road, kSearch, "BinderCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabStepTo(road, kSearch, "ListIdEdit")) << Shown(road);
    road.Type("BL-2026-0001");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kSearch, "ResultTree")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kList, "TitleTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabStepTo(road, kList, "HoldButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, kSearch, "ResultTree")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM binding_lists WHERE id = 1"), 1);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kList, "TitleTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabStepTo(road, kList, "BindButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabStepTo(road, "Binding Confirmation -", "DueDatePicker", 5)) << road.Why() << Shown(road);
    road.Keys("Up Return");
    ASSERT_TRUE(WaitForFocus(road, kSearch, "ResultTree")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM binding_lists WHERE id = 1"), 2);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_list_dates WHERE list = 1 AND due <> ''"), 1);
}

class BindingListPrintRoad : public ::testing::Test {
protected:
    TRoad road{Programs()};
    // soffice stood in for on the client's PATH while the test runs.
    wordproc_testing::TFakePrograms fakes{road.Folder()};
};

// "Print List" on the list back from the binder: the binder's document from
// the program's monograph template goes through soffice to the printer.
TEST_F(BindingListPrintRoad, PrintListSendsTheBindersDocumentToThePrinter)
{
    const std::string pdf = road.Folder() + "/list.pdf";
    fakes.Office();
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    ASSERT_TRUE(OpenTheListBackFromTheBinder(road)) << road.Why() << Shown(road);
    ASSERT_TRUE(TabStepTo(road, kList, "PrintListButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return wordproc_testing::Slurp(pdf) == "PDF of binding-list";
    })) << road.Why() << Shown(road);
    // The document soffice was given is an ODF package.
    EXPECT_EQ(wordproc_testing::Slurp(fakes.Log() + "/converted.odt").substr(0, 2), "PK");
    EXPECT_TRUE(road.WaitForShown(kList, "At Binder")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
