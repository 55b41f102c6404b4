// Drives the demonstration window headless, as a user would: typing,
// clicking, keys, menus, modal answers and timers.

#include "platform/ui/demo/demo_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "platform/ui/ui_testing.h"

namespace halvex::ui::demo {
namespace {

using namespace halvex::ui::testing;

// Gives each test a new, visible form of its own, so no row, barcode or page choice carries over
// from one test to the next.
class DemoFormTest : public TUiTest {
protected:
    void SetUp() override {
        // The base set-up comes first, before the form is created and shown.
        TUiTest::SetUp();
        form = Create<TDemoForm>(&Application());
        form->SetBounds(0, 0, 780, 560);
        form->Show();
        ProcessEvents();
    }
    // Not freed by this fixture: the form is created with the application as its owner. A test
    // that closes the form must set this to null, since the pointer dangles from then on.
    TDemoForm* form = nullptr;
};

TEST_F(DemoFormTest, MaskedBarcodeEnablesCheckOutAndAddsARow) {
    EXPECT_FALSE(form->CheckOutButton->GetEnabled());
    Type(form->BarcodeEdit, "12a3");   // the letter is refused
    // The digits 1, 2 and 3 fill the first group as if the letter had not been typed; the beep
    // count is what shows the refusal.
    EXPECT_EQ(form->BarcodeEdit->GetEditText(), "123-___");
    EXPECT_EQ(GetBeepCount() > 0, true);
    Type(form->BarcodeEdit, "456");
    // GetText gives the bare digits, while GetEditText includes the dash and a _ for each empty
    // position.
    EXPECT_EQ(form->BarcodeEdit->GetText(), "123456");
    EXPECT_TRUE(form->CheckOutButton->GetEnabled());
    EXPECT_TRUE(form->CheckOutTool->GetEnabled());
    Type(form->NameEdit, "Jane Doe");
    Click(form->CheckOutButton);
    // An ASSERT, because the lines below read row 0 and must not run on an empty list.
    ASSERT_EQ(form->ItemsList->GetItems().GetCount(), 1);
    TListItem* row = form->ItemsList->GetItems().GetItem(0);
    EXPECT_EQ(row->GetCaption(), "123456");
    EXPECT_EQ(row->GetSubItems().Get(0), "Jane Doe");
    EXPECT_EQ(form->StatusBar->GetPanel(0).Text, "1 item(s)");
    // Checking out empties the field, so the barcode that F5 brings back has to come from a
    // remembered value.
    EXPECT_EQ(form->BarcodeEdit->GetEditText(), "___-___");
    // F5 in the barcode field puts the last barcode back.
    PressKey(form->BarcodeEdit, vk::F5);
    EXPECT_EQ(form->BarcodeEdit->GetText(), "123456");
}

// Typing 1234 shows 123-4__. Back blanks the 4, and Delete at position 0 blanks the 1 in place:
// the other digits do not move up, so the result is _23-___ and not 23_-___.
TEST_F(DemoFormTest, BackspaceAndDeleteClearMaskPositions) {
    Type(form->BarcodeEdit, "1234");
    PressKey(form->BarcodeEdit, vk::Back);
    EXPECT_EQ(form->BarcodeEdit->GetEditText(), "123-___");
    form->BarcodeEdit->SetSelStart(0);
    PressKey(form->BarcodeEdit, vk::Delete);
    EXPECT_EQ(form->BarcodeEdit->GetEditText(), "_23-___");
}

TEST_F(DemoFormTest, LeavingAnIncompleteMaskShowsTheSystemsError) {
    Type(form->BarcodeEdit, "12");
    // The answer is queued before the focus moves, because leaving the field is what brings up the
    // message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Invalid input value.  Use escape key to abandon changes");
    form->NameEdit->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

// The barcode is complete but the name is empty, so Return gives the error and adds no row. The
// barcode survives the failure: Ctrl+K later succeeds with only the name typed.
TEST_F(DemoFormTest, EnterRunsTheDefaultButtonAndMissingNameIsReported) {
    Type(form->BarcodeEdit, "123456");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter the patron's name.");
    PressKey(form->BarcodeEdit, vk::Return);
    EXPECT_EQ(form->ItemsList->GetItems().GetCount(), 0);
    // The action's short cut runs it too.
    Type(form->NameEdit, "Ada");
    PressKey(form->NameEdit, 'K', ssCtrl);
    EXPECT_EQ(form->ItemsList->GetItems().GetCount(), 1);
}

TEST_F(DemoFormTest, PopupMenuKnowsWhereItOpenedAndRemovesAfterConfirming) {
    form->NameEdit->SetText("Ada");
    form->BarcodeEdit->SetText("111111");
    form->CheckOut();
    form->BarcodeEdit->SetText("222222");
    form->CheckOut();
    form->Book->SetActivePage(form->ItemsTab);
    form->ItemsList->SetItemIndex(0);
    // Answers are queued in the order they are used: first the menu choice, then the reply to the
    // question that the choice raises.
    Responder().ExpectPopup("Remove").ExpectMessage(mrNo, "Remove the selected item?");
    OpenPopup(form->ItemsList);
    EXPECT_TRUE(form->ItemsMenu->GetItems()->GetItem(0)->GetVisible());
    // No leaves both rows in place, and the selection too: the second round removes 111111 without
    // selecting it again.
    EXPECT_EQ(form->ItemsList->GetItems().GetCount(), 2);
    Responder().ExpectPopup("Remove").ExpectMessage(mrYes, "Remove the selected item?");
    OpenPopup(form->ItemsList);
    ASSERT_EQ(form->ItemsList->GetItems().GetCount(), 1);
    EXPECT_EQ(form->ItemsList->GetItems().GetItem(0)->GetCaption(), "222222");
    // Del is the item's short cut while the list has the focus.
    form->ItemsList->SetItemIndex(0);
    Responder().ExpectMessage(mrYes, "Remove the selected item?");
    PressKey(form->ItemsList, vk::Delete);
    EXPECT_EQ(form->ItemsList->GetItems().GetCount(), 0);
}

TEST_F(DemoFormTest, ClosingWithItemsAsksAndCancelKeepsTheWindow) {
    form->NameEdit->SetText("Ada");
    form->BarcodeEdit->SetText("111111");
    form->CheckOut();
    bool destroyed = false;
    // The flag is captured by reference, so the form has to be destroyed before this test returns,
    // which the second close does.
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    Responder().ExpectMessage(mrCancel, "Print receipts before closing?");
    ChooseMenuItem(form->CloseItem);
    // Cancel stops the close altogether, whereas No below answers the question and lets the window
    // go.
    EXPECT_TRUE(form->GetVisible());
    Responder().ExpectMessage(mrNo, "Print receipts before closing?");
    PressKey(form->NameEdit, vk::Escape);   // Quit is the cancel button
    EXPECT_TRUE(destroyed);
    // The form is gone by now, so the fixture must not keep its address.
    form = nullptr;
}

TEST_F(DemoFormTest, AboutBoxIsAModalFormAnsweredByTheScript) {
    std::string version;
    // The callback runs while the box is modal, so it has to end the box itself, here with Return
    // on the OK button. The casts rely on the class name expected here.
    Responder().ExpectForm("TDemoAboutForm", [&](TForm& about) {
        // Copied out while the box is certain to exist; the check after the menu call uses only
        // the copy.
        version = static_cast<TDemoAboutForm&>(about).VersionLabel->GetCaption();
        EXPECT_TRUE(about.IsModal());
        PressKey(static_cast<TDemoAboutForm&>(about).OkButton, vk::Return);
    });
    ChooseMenuItem(form->AboutItem);
    EXPECT_EQ(version, "Halvex 16.1");
}

TEST_F(DemoFormTest, OpenDialogAnswerLoadsTheNotes) {
    // The process id in the name keeps test runs at the same time from sharing a file.
    std::string path = ::testing::TempDir() + "demo_notes-" + std::to_string(::getpid()) + ".txt";
    {
        // Binary mode writes each \r\n exactly as given, with no line end translation.
        std::ofstream out(path, std::ios::binary);
        out << "First line\r\nSecond line\r\n";
    }
    Responder().ExpectOpenFile(path);
    PressKey(form->NameEdit, 'O', ssCtrl);
    // The line end after the second line does not count as a third, empty line.
    EXPECT_EQ(form->NotesMemo->GetLines().GetCount(), 2);
    EXPECT_EQ(form->NotesMemo->GetLines().Get(1), "Second line");
    Responder().ExpectOpenFile("");   // cancelled: nothing changes
    ChooseMenuItem(form->OpenNotesItem);
    EXPECT_EQ(form->NotesMemo->GetLines().GetCount(), 2);
    std::remove(path.c_str());
}

// The clock first stops 1 ms short of a second, with no tick. Another 2001 ms makes 3000 in all,
// and the one long step must deliver the ticks for 1000, 2000 and 3000.
TEST_F(DemoFormTest, TimerTicksOnTheVirtualClock) {
    AdvanceTime(999);
    EXPECT_EQ(form->Ticks, 0);
    AdvanceTime(2001);
    EXPECT_EQ(form->Ticks, 3);
    EXPECT_EQ(form->StatusBar->GetPanel(1).Text, "Ticks: 3");
}

TEST_F(DemoFormTest, PagesRadiosCombosAndChecks) {
    int changes = 0;
    form->Book->OnChange = [&](TObject*) { ++changes; };
    PressKey(form->NameEdit, vk::Tab, ssCtrl);
    EXPECT_EQ(form->Book->GetActivePage(), form->ItemsTab);
    PressKey(form->NameEdit, vk::Tab, ssCtrl | ssShift);
    EXPECT_EQ(form->Book->GetActivePageIndex(), 0);
    // One change for Ctrl+Tab and one for Ctrl+Shift+Tab. The count is read before the page moves
    // again below.
    EXPECT_EQ(changes, 2);
    // With the middle page's tab hidden, the next page after the first is MoreTab: hidden pages
    // are stepped over.
    form->ItemsTab->SetTabVisible(false);
    form->Book->SelectNextPage(true);
    EXPECT_EQ(form->Book->GetActivePage(), form->MoreTab);

    Click(form->InHouseRadio);
    EXPECT_EQ(form->CheckOutType, 1);
    // Choosing one radio button clears the other, without a click on it.
    EXPECT_FALSE(form->RegularRadio->GetChecked());
    Click(form->PrintCheckBox);
    EXPECT_FALSE(form->ReceiptGroup->GetEnabled());
    Click(form->ReceiptGroup->GetButton(1));   // disabled: nothing happens
    EXPECT_EQ(form->ReceiptGroup->GetItemIndex(), 0);
    Click(form->PrintCheckBox);
    EXPECT_TRUE(form->ReceiptGroup->GetEnabled());
    int receiptClicks = 0;
    form->ReceiptGroup->OnClick = [&](TObject*) { ++receiptClicks; };
    Click(form->ReceiptGroup->GetButton(1));
    EXPECT_EQ(form->ReceiptGroup->GetItemIndex(), 1);
    // Two buttons change state, the old one off and the new one on, but the group reports a single
    // click.
    EXPECT_EQ(receiptClicks, 1);
    // The item holds the address of the form's own Staff member, so the pointers themselves are
    // compared.
    EXPECT_EQ(form->CategoryCombo->GetItems().GetObject(2), &form->Staff);
    form->CategoryCombo->SetItemIndex(2);
    EXPECT_EQ(form->CategoryCombo->GetText(), "Staff");
    Type(form->LocationCombo, "x");
    // The typed letter lands after the text already there, "Main Desk".
    EXPECT_EQ(form->LocationCombo->GetText(), "Main Deskx");
    form->CopiesUpDown->SetPosition(4);
    // The edit follows the up-down control both when the position is set in code and when a key
    // moves it, from 4 to 5.
    EXPECT_EQ(form->CopiesEdit->GetText(), "4");
    PressKey(form->CopiesUpDown, vk::Up);
    EXPECT_EQ(form->CopiesUpDown->GetPosition(), 5);
    EXPECT_EQ(form->CopiesEdit->GetText(), "5");
    EXPECT_DOUBLE_EQ(form->DateEdit->GetDate(), 46006.0);
    EXPECT_NEAR(form->TimeEdit->GetTime(), 0.75, 1e-6);
}

TEST_F(DemoFormTest, ListBoxSelectsSeveralRows) {
    TListBox* list = form->LocationsList;
    EXPECT_EQ(list->GetItems().GetCount(), 4);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->GetSelCount(), 2);
    EXPECT_TRUE(list->GetSelected(2));
    list->GetItems().Delete(0);
    // Row 0 takes its selection with it when deleted. The other selected row stays selected, now
    // at index 1.
    EXPECT_EQ(list->GetSelCount(), 1);
    // Three rows are left, so index 9 is out of range and must throw rather than return false.
    EXPECT_THROW(list->GetSelected(9), EListError);
}

TEST_F(DemoFormTest, StringTreeAsksForChildrenOnExpansionAndSorts) {
    TStringTree* tree = form->HoldingsTree;
    EXPECT_EQ(tree->GetRootNodeCount(), 3);
    TVirtualNode* stacks = tree->GetRoot(2);
    EXPECT_EQ(tree->GetText(stacks, 0), "Stacks");
    // No children exist until the node is first expanded.
    EXPECT_EQ(stacks->ChildCount(), 0);
    tree->SetExpanded(stacks, true);
    ASSERT_EQ(stacks->ChildCount(), 3);
    EXPECT_EQ(tree->GetText(stacks->Child(2), 0), "Copy 3");
    // Three roots and the three new children make 6; the other two roots have added none.
    EXPECT_EQ(tree->GetTotalCount(), 6);
    // Sorting covers the children as well as the roots: Stacks moves from last to first, and Copy
    // 3 leads its branch. The expanded state moves with the node.
    tree->SortTree(0, TSortDirection::sdDescending);
    EXPECT_EQ(tree->GetText(tree->GetRoot(0), 0), "Stacks");
    EXPECT_EQ(tree->GetText(tree->GetRoot(0)->Child(0), 0), "Copy 3");
    EXPECT_TRUE(tree->GetExpanded(tree->GetRoot(0)));
    // In-place editing with the plain editor.
    form->Book->SetActivePage(form->ItemsTab);
    ProcessEvents();
    // Fetched after the sort, as indexes have changed; the text check below makes sure that it is
    // the intended node.
    TVirtualNode* main = tree->GetRoot(2);
    ASSERT_EQ(tree->GetText(main, 0), "Branch");
    tree->SetFocusedNode(main);
    ASSERT_TRUE(tree->EditNode(main, 0));
    ASSERT_NE(tree->GetEditor(), nullptr);
    Type(tree->GetEditor(), "Annex");
    PressKey(tree->GetEditor(), vk::Return);
    EXPECT_FALSE(tree->IsEditing());
    // Typing replaced the old text: had it been added at the end, this would read BranchAnnex.
    EXPECT_EQ(tree->GetText(main, 0), "Annex");
    // Esc abandons the edit.
    ASSERT_TRUE(tree->EditNode(main, 0));
    Type(tree->GetEditor(), "Gone");
    PressKey(tree->GetEditor(), vk::Escape);
    EXPECT_EQ(tree->GetText(main, 0), "Annex");
}

TEST_F(DemoFormTest, CustomControlPaintsItsRowsOnTheCanvas) {
    // The page is brought to the front and events are run so that the control has painted before
    // PaintCount is read.
    form->Book->SetActivePage(form->MoreTab);
    ProcessEvents();
    TBitmap shot = form->RecordBox->Snapshot();
    EXPECT_GT(form->RecordBox->PaintCount, 0);
    ASSERT_GT(shot.GetWidth(), 100);
    // The label column is drawn in navy on white.
    bool navy = false;
    for (int y = 0; y < 24 && !navy; ++y)
        for (int x = 0; x < 70 && !navy; ++x) {
            TColor c = shot.GetPixel(x, y);
            // The low byte is red and bits 16 to 23 are blue. Navy, 0x800000, passes with red 0
            // and blue 0x80; white fails on red and black fails on blue. The loose limits also
            // accept softened letter edges.
            navy = (c & 0xFF) < 0x60 && ((c >> 16) & 0xFF) > 0x50;
        }
    EXPECT_TRUE(navy);
}

TEST_F(DemoFormTest, WindowIsTranslatableByNameAndClass) {
    // Translation walks the owned components by name and class name.
    std::vector<std::string> found;
    for (int i = 0; i < form->GetComponentCount(); ++i) {
        TComponent* c = form->GetComponent(i);
        if (c->GetName() == "PrintCheckBox" || c->GetName() == "ItemsList" || c->GetName() == "HoldingsTree" ||
            c->GetName() == "ReceiptGroup" || c->GetName() == "PatronTab" || c->GetName() == "CheckOutAction")
            found.push_back(c->ClassName());
    }
    // Six names are looked for, but only components owned directly by the form are walked, which
    // leaves five.
    EXPECT_EQ(found.size(), 5u);   // the action belongs to the action list
    // The lower case name is deliberate: the lookup ignores case.
    EXPECT_EQ(form->FindComponent("printcheckbox")->ClassName(), "TCheckBox");
    EXPECT_EQ(form->FindComponent("ItemsList")->ClassName(), "TListView");
    EXPECT_EQ(form->FindComponent("ReceiptGroup")->ClassName(), "TRadioGroup");
    EXPECT_EQ(form->FindComponent("PatronTab")->ClassName(), "TTabSheet");
    EXPECT_EQ(form->Actions->FindComponent("CheckOutAction")->ClassName(), "TAction");
    EXPECT_EQ(form->ClassName(), "TDemoForm");
    // Changing a radio group's items can change their number.
    form->ReceiptGroup->GetItems().SetText("Nach jedem Exemplar\r\n");
    EXPECT_EQ(form->ReceiptGroup->GetItems().GetCount(), 1);
    // The index still points at an item after the list shrinks to one.
    EXPECT_EQ(form->ReceiptGroup->GetItemIndex(), 0);
}

}  // namespace
}  // namespace halvex::ui::demo
