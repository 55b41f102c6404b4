// The check-out type group of Check Out, its renew session and Renew, shown
// in the font the machine has: the Selected Time pickers are wide enough for
// their texts as the ui layer measures them, keep the group's font, and
// nothing in the group or on its page covers anything else.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_renew_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::ProcessEvents;

struct TCheckOutTypeRow {
    ui::TForm* Form = nullptr;
    ui::TWinControl* Page = nullptr;
    ui::TGroupBox* Group = nullptr;
    ui::TRadioButton* SelRadio = nullptr;
    ui::TDateTimePicker* DateEdit = nullptr;
    ui::TDateTimePicker* TimeEdit = nullptr;
};

// Both windows name the row's controls alike.
template <class TWindow>
TCheckOutTypeRow TypeRowOf(TWindow* form)
{
    return {form, form->PatronCheckOutTab, form->CkOutTypeGroup, form->SelRadio, form->DateEdit, form->TimeEdit};
}

bool ControlsOverlap(const ui::TControl& a, const ui::TControl& b)
{
    return a.GetLeft() < b.GetLeft() + b.GetWidth() && b.GetLeft() < a.GetLeft() + a.GetWidth() &&
           a.GetTop() < b.GetTop() + b.GetHeight() && b.GetTop() < a.GetTop() + a.GetHeight();
}

// Every two shown children of the container lie apart, and inside it.
void ExpectShownChildrenApartInside(const ui::TWinControl& container)
{
    std::vector<const ui::TControl*> shown;
    for (int i = 0; i < container.GetControlCount(); ++i)
        if (const ui::TControl* child = container.GetControl(i); child->GetVisible()) shown.push_back(child);
    for (size_t i = 0; i < shown.size(); ++i) {
        const ui::TControl& a = *shown[i];
        EXPECT_GE(a.GetLeft(), 0) << a.GetName();
        EXPECT_GE(a.GetTop(), 0) << a.GetName();
        EXPECT_LE(a.GetLeft() + a.GetWidth(), container.GetWidth()) << a.GetName();
        EXPECT_LE(a.GetTop() + a.GetHeight(), container.GetHeight()) << a.GetName();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(ControlsOverlap(a, *shown[j])) << a.GetName() << " covers " << shown[j]->GetName();
    }
}

class SelectedTimeRow : public ui::testing::TUiTest {
protected:
    testing_support::TLanguageFixture language_;
};

TEST_F(SelectedTimeRow, PickersShowTheirWholeTextsAndNothingCoversAnything)
{
    struct TCase {
        const char* Window;
        std::function<TCheckOutTypeRow()> Open;
    };
    const TCase cases[] = {
        {"Check Out", [] { return TypeRowOf(ui::Create<TCircCkOutForm>(&ui::Application())); }},
        {"renew session",
         [] {
             auto* form = ui::Create<TCircCkOutForm>(&ui::Application());
             form->MakeRenewSession();
             return TypeRowOf(form);
         }},
        {"Renew", [] { return TypeRowOf(ui::Create<TCircRenewForm>(&ui::Application())); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Window);
        const TCheckOutTypeRow row = c.Open();
        row.Form->Show();
        ProcessEvents();
        const ui::TFont groupFont = row.Group->GetFont();
        for (const ui::TDateTimePicker* picker : {row.DateEdit, row.TimeEdit}) {
            SCOPED_TRACE(picker->GetName());
            EXPECT_LE(ui::TextFitWidth(*picker), picker->GetWidth());
            EXPECT_EQ(picker->GetFont().Size, groupFont.Size);
            EXPECT_EQ(picker->GetFont().Height, groupFont.Height);
        }
        EXPECT_LE(ui::TextFitWidth(*row.SelRadio), row.SelRadio->GetWidth());
        ExpectShownChildrenApartInside(*row.Group);
        ExpectShownChildrenApartInside(*row.Page);
        row.Form->Release();
        ProcessEvents();
    }
}

}  // namespace
}  // namespace halvex
