// Focus and keys on a real X display: what a window asks for while it is made
// or shown must hold once the window system has really mapped it.

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::ui {
namespace {

using testing::FocusedControlName;
using testing::TKeyScript;

// Like a login dialog: the form names one control while it is made and its
// show handler moves the focus to another.
class TFocusForm : public TForm {
public:
    TFocusForm(TComponent* owner, bool focusOnShow) : TForm(owner) {
        SetName(focusOnShow ? "FocusOnShowForm" : "FocusAtCreationForm");
        SetCaption(focusOnShow ? "Focus on show" : "Focus at creation");
        SetPosition(TPosition::poScreenCenter);
        Choice = new TCheckBox(this);
        Choice->SetName("Choice");
        Choice->SetCaption("Choice");
        First = new TEdit(this);
        First->SetName("First");
        Second = new TEdit(this);
        Second->SetName("Second");
        Ok = new TButton(this);
        Ok->SetName("Ok");
        Ok->SetCaption("OK");
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        auto& column = SetColumnLayout();
        column.Add(Choice);
        column.Add(First);
        column.Add(Second);
        column.Add(Ok);
        SetActiveControl(focusOnShow ? static_cast<TControl*>(Choice) : First);
        if (focusOnShow) OnShow = [this](TObject*) { Second->SetFocus(); };
    }
    TCheckBox* Choice;
    TEdit* First;
    TEdit* Second;
    TButton* Ok;
};

class RealDisplayFocus : public ::testing::Test {
protected:
    void SetUp() override { HALVEX_REQUIRE_REAL_DISPLAY(); }
    void TearDown() override { Application().FreeComponents(); }
};

TEST_F(RealDisplayFocus, ShowHandlerFocusHoldsInAModalWindow) {
    auto* form = Create<TFocusForm>(&Application(), true);
    TKeyScript script;
    script.WaitForWindow("Focus on show")
        .ExpectFocus("Second")
        .Type("abc")
        .Keys("shift+Tab")
        .ExpectFocus("First")
        .Type("X y")
        .Keys("Return");
    script.Start();
    TModalResult result = form->ShowModal();
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form->Second->GetText(), "abc");
    EXPECT_EQ(form->First->GetText(), "X y");
}

TEST_F(RealDisplayFocus, ActiveControlSetAtCreationHoldsInAShownWindow) {
    auto* form = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*form));
    TKeyScript script;
    script.ExpectFocus("First").Type("12").Keys("Tab").ExpectFocus("Second").Type("\xC3\xA9\xE2\x82\xAC");
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(FocusedControlName(), "Second");
    EXPECT_EQ(form->First->GetText(), "12");
    EXPECT_EQ(form->Second->GetText(), "\xC3\xA9\xE2\x82\xAC");  // characters the keyboard map lacks
}

TEST_F(RealDisplayFocus, ASecondWindowGetsTheFocusAndGivesItBack) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    auto* second = Create<TFocusForm>(&Application(), true);
    TKeyScript script;
    script.WaitForWindow("Focus on show").ExpectFocus("Second").Keys("Return");
    script.Start();
    EXPECT_EQ(second->ShowModal(), mrOk);
    ASSERT_TRUE(script.Finish());
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

TEST_F(RealDisplayFocus, AMessageBoxGivesTheKeyboardBackToTheWindowBeforeIt) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    TKeyScript script;
    script.WaitForWindow("Confirm").Keys("Return");
    script.Start();
    EXPECT_EQ(MessageDlg("Done.", TMsgDlgType::mtConfirmation, mbOK), mrOk);
    ASSERT_TRUE(script.Finish());
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

TEST_F(RealDisplayFocus, AMessageBoxFromAModalWindowsShowLeavesItTheKeyboard) {
    auto* behind = Create<TFocusForm>(&Application(), true);
    ASSERT_TRUE(testing::ShowAndWait(*behind));
    auto* modal = Create<TFocusForm>(&Application(), false);
    modal->OnShow = [](TObject*) { MessageDlg("Note.", TMsgDlgType::mtWarning, mbOK); };
    TKeyScript script;
    script.WaitForWindow("Warning")
        .Keys("Return")
        .WaitForWindow("Focus at creation")
        .ExpectFocus("First")
        .Type("z")
        .Keys("Return");
    script.Start();
    EXPECT_EQ(modal->ShowModal(), mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(modal->First->GetText(), "z");
    EXPECT_EQ(behind->Second->GetText(), "");
}

}  // namespace
}  // namespace halvex::ui
