/*
 * Drives a two-row check list in a shown form through three ways of changing a tick, by program,
 * by Space and by toggle, and records the rows that OnClickCheck reports.
 */
#include "platform/ui/check_list_box.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

class CheckListBoxTest : public testing::TUiTest {};

TEST_F(CheckListBoxTest, RowsTickByKeyAndByProgram)
{
    TForm form(nullptr);
    auto* list = new TCheckListBox(&form);
    list->SetParent(&form);
    list->GetItems().Add("Apple");
    list->GetItems().Add("Banana");
    std::vector<int> clicks;
    list->OnClickCheck = [&](TObject*, int index) { clicks.push_back(index); };

    list->SetChecked(1, true);
    EXPECT_TRUE(list->GetChecked(1));
    EXPECT_TRUE(clicks.empty());
    form.Show();
    list->SetFocus();
    list->SetItemIndex(0);
    testing::PressKey(list, vk::Space);
    EXPECT_TRUE(list->GetChecked(0));
    list->ToggleChecked(1);
    EXPECT_FALSE(list->GetChecked(1));
    // Row 0 comes from Space and row 1 from the toggle; the earlier SetChecked left no entry.
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->CheckedCount(), 1);
    EXPECT_THROW(list->GetChecked(2), EListError);
}

}  // namespace
}  // namespace halvex::ui
