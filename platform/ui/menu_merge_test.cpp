// Another form's menu merged into the main window's by group index: its
// entries replace the main menu's of their group or stand in group order,
// they run on their own form, and unmerging or freeing the other form puts
// the main menu back.

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

std::vector<std::string> MergeTestCaptions(const TMainMenu& menu)
{
    std::vector<std::string> captions;
    for (const TMenuItem* item : menu.GetShownItems()) captions.push_back(item->GetCaption());
    return captions;
}

TMenuItem* MergeTestEntry(TMainMenu& menu, const char* caption, int group)
{
    TMenuItem* item = menu.GetItems()->AddItem(caption);
    item->SetGroupIndex(group);
    return item;
}

class MenuMergeTest : public testing::TUiTest {};

TEST_F(MenuMergeTest, EntriesReplaceTheirGroupOrStandInGroupOrder)
{
    auto* mainForm = Create<TForm>(&Application());
    auto* mainMenu = new TMainMenu(mainForm);
    MergeTestEntry(*mainMenu, "&File", 0);
    MergeTestEntry(*mainMenu, "&Edit", 2);
    MergeTestEntry(*mainMenu, "&Search", 20);
    MergeTestEntry(*mainMenu, "&Window", 30);
    mainForm->SetMenu(mainMenu);
    mainForm->Show();

    auto* other = Create<TForm>(&Application());
    auto* otherMenu = new TMainMenu(other);
    TMenuItem* edit = MergeTestEntry(*otherMenu, "Edit", 2);
    int copied = 0;
    edit->AddItem("Copy")->OnClick = [&copied](TObject*) { ++copied; };
    MergeTestEntry(*otherMenu, "Browse", 21);

    mainMenu->Merge(otherMenu);
    mainMenu->Merge(otherMenu);
    EXPECT_TRUE(mainMenu->IsMerged(otherMenu));
    EXPECT_EQ(MergeTestCaptions(*mainMenu), (std::vector<std::string>{"&File", "Edit", "&Search", "Browse", "&Window"}));
    // A merged entry runs its own form's command, by its short cut too;
    // the main menu's entry it replaces does not answer.
    testing::ChooseMenuItem(edit->GetItem(0));
    EXPECT_EQ(copied, 1);
    edit->GetItem(0)->SetShortCut(TextToShortCut("Ctrl+C"));
    mainMenu->GetItems()->GetItem(1)->AddItem("Cut", 0, TextToShortCut("Ctrl+X"));
    EXPECT_EQ(mainMenu->FindShortCut(TextToShortCut("Ctrl+C")), edit->GetItem(0));
    EXPECT_EQ(mainMenu->FindShortCut(TextToShortCut("Ctrl+X")), nullptr);
    // An entry added to the main menu while merged keeps the merge.
    MergeTestEntry(*mainMenu, "&Help", 40);
    EXPECT_EQ(MergeTestCaptions(*mainMenu),
              (std::vector<std::string>{"&File", "Edit", "&Search", "Browse", "&Window", "&Help"}));

    mainMenu->Unmerge(otherMenu);
    EXPECT_FALSE(mainMenu->IsMerged(otherMenu));
    EXPECT_EQ(MergeTestCaptions(*mainMenu),
              (std::vector<std::string>{"&File", "&Edit", "&Search", "&Window", "&Help"}));
    EXPECT_NE(mainMenu->FindShortCut(TextToShortCut("Ctrl+X")), nullptr);
    EXPECT_EQ(mainMenu->FindShortCut(TextToShortCut("Ctrl+C")), nullptr);

    // Freeing the merged form's menu unmerges it.
    mainMenu->Merge(otherMenu);
    TComponent::Free(other);
    EXPECT_EQ(MergeTestCaptions(*mainMenu),
              (std::vector<std::string>{"&File", "&Edit", "&Search", "&Window", "&Help"}));
    TComponent::Free(mainForm);
}

}  // namespace
}  // namespace halvex::ui
