// The cell editing demonstration window walked by keyboard alone, with real
// key events on a real X display, from the patron field it opens with: an
// amount, a check mark, a choice and a date typed in the grid, then a choice
// made in the tree.

#include <gtest/gtest.h>

#include "components/demo/cells_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace ui;
using namespace ui::testing;

bool DroppedDown(TCellsDemoForm& f) {
    auto* link = dynamic_cast<TComboEditLink*>(f.LoanTree->GetEditLink());
    return link && link->Box()->GetDroppedDown();
}

std::string ChoiceText(TCellsDemoForm& f) {
    auto* link = dynamic_cast<TComboEditLink*>(f.LoanTree->GetEditLink());
    return link ? link->GetText() : std::string();
}

TEST(CellsDemoKeyboard, EditsEveryKindByKeys) {
    HALVEX_REQUIRE_REAL_DISPLAY();
    auto* form = Create<TCellsDemoForm>(&Application());
    TCellsDemoForm& f = *form;
    using F = TCellsDemoForm;
    auto at = [&f](int col) { return [&f, col] { return f.EditGrid->GetCol() == col; }; };

    TKeyScript script;
    script.WaitForWindow("Cell Editing Demonstration")
        .ExpectFocus("PatronEdit")
        .Keys("Tab")
        .ExpectFocus("EditGrid")
        .WaitFor("the fee cell", at(F::FeeCol))
        // The first key opens the currency editor holding it.
        .Type("12,5")
        .Keys("Tab")
        .WaitFor("the paid cell", at(F::PaidCol))
        .WaitFor("the amount in the grid", [&f] { return f.GridValue(F::FeeCol) == TVariant::Currency(125000); })
        .Keys("space")
        .WaitFor("paid", [&f] { return f.GridValue(F::PaidCol) == TVariant(true); })
        .Keys("Tab")
        .WaitFor("the loan type cell", at(F::LoanTypeCol))
        .Keys("Return")
        .WaitFor("the choice editor", [&f] { return f.EditGrid->GetEditorMode(); })
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the next loan type", [&f] { return f.GridValue(F::LoanTypeCol) == TVariant(1); })
        .Keys("Tab")
        .WaitFor("the due cell", at(F::DueCol))
        .Type("03202026")
        .Keys("Tab")
        .WaitFor("the copies cell", at(F::CopiesCol))
        .WaitFor("the typed date", [&f] {
            return f.GridValue(F::DueCol) == TVariant::Date(EncodeDate(2026, 3, 20));
        })
        // On to the tree: past the last cells the grid hands the focus on.
        .Keys("Tab Tab Tab")
        .ExpectFocus("LoanTree")
        .WaitFor("the loan type column", [&f] { return f.LoanTree->GetFocusedColumn() == F::LoanTypeColumn; })
        .Keys("F2")
        .WaitFor("the tree's choice list", [&f] { return f.LoanTree->IsEditing() && DroppedDown(f); })
        .Keys("Down")
        .Keys("Return")   // takes the entry and closes the list
        .WaitFor("the list closed on the entry", [&f] { return !DroppedDown(f) && ChoiceText(f) == "Short loan"; })
        .Keys("Return")   // ends the edit
        .WaitFor("the choice written", [&f] { return !f.LoanTree->IsEditing() && f.TreeWrites() == 1; })
        .WaitFor("the next loan", [&f] { return f.LoanTree->GetFocusedNode() == f.LoanTree->GetRoot(1); });
    script.Start();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(f.TreeText(0, F::LoanTypeColumn), "Short loan");
    EXPECT_EQ(f.GridValue(F::CopiesCol), TVariant(2.0));   // passed by, untouched
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
