// The cell editing demonstration window headless: an amount typed in the
// grid, a check mark set with Space, and a choice made in the tree.

#include <gtest/gtest.h>

#include "components/demo/cells_demo.h"
#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

using namespace ui;
using namespace ui::testing;
using F = TCellsDemoForm;

// Drives the demonstration form through simulated keys and reads the results back from the form
// and its controls. Each test gets its own form, made after the base fixture is set up and freed
// before it is torn down. Pending events are processed after showing, so the tests start from a
// settled window.
class CellsDemoTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TCellsDemoForm>(&Application());
        form->Show();
        ProcessEvents();
    }
    void TearDown() override {
        TComponent::Free(form);
        TUiTest::TearDown();
    }
    TCellsDemoForm* form = nullptr;
};

TEST_F(CellsDemoTest, AnAmountAndACheckMarkLandInTheWindow) {
    form->EditGrid->SetFocus();
    ProcessEvents();
    ASSERT_EQ(form->EditGrid->GetCol(), F::FeeCol);
    Type(form->EditGrid, "1");
    // Read only after the first character is typed: the cell has no link until its editor is first
    // requested.
    TCurrencyEditor* editor = form->FeeCell->Link()->Editor();
    Type(editor, "2,5");
    PressKey(editor, vk::Tab);
    // The grid's 1 and the editor's 2,5 join to 12,5, which is 125000 ten-thousandths.
    EXPECT_EQ(form->GridValue(F::FeeCol), TVariant::Currency(125000));
    EXPECT_EQ(form->EditGrid->GetCol(), F::PaidCol);
    PressKey(form->EditGrid, vk::Space);
    EXPECT_EQ(form->GridValue(F::PaidCol), TVariant(true));
    EXPECT_EQ(form->GridValue(F::CopiesCol), TVariant(2.0));
}

TEST_F(CellsDemoTest, AChoiceInTheTreeLandsOnceAndMovesDown) {
    TStringTree* tree = form->LoanTree;
    tree->SetFocus();
    ASSERT_TRUE(tree->EditNode(tree->GetRoot(0), F::LoanTypeColumn));
    auto* link = dynamic_cast<TComboEditLink*>(tree->GetEditLink());
    ASSERT_NE(link, nullptr);
    link->Box()->SetDroppedDown(false);
    link->Box()->SetItemIndex(3);
    PressKey(link->Box(), vk::Return);
    EXPECT_EQ(form->TreeText(0, F::LoanTypeColumn), "Interlibrary loan");
    // A single write shows that picking the entry and pressing Return do not both store the
    // choice.
    EXPECT_EQ(form->TreeWrites(), 1);
    EXPECT_EQ(tree->GetFocusedNode(), tree->GetRoot(1));
    // The title column is not edited.
    EXPECT_FALSE(tree->EditNode(tree->GetRoot(1), F::TitleColumn));
}

}  // namespace
}  // namespace halvex::demo
