// Patron Information by keyboard alone on a real display (real key
// events), against the stand-in's desk: from the page control on the card,
// Ctrl+Tab to the MARC record and on to the activity, Tab into the list,
// Down to the second summary line and Enter to its category, Ctrl+A, Enter
// for the item's information, Enter to close that, Esc to close the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/circ_info_form.h"
#include "client/circ/circ_pat_info_test_support.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class PatInfoKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<patinfo_testing::TPatInfoDesk>();
        link_ = patinfo_testing::PatInfoLogIn(desk_->Port());
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        link_.reset();
    }
    static TCircInfoForm* Info()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* info = dynamic_cast<TCircInfoForm*>(form); info && info->GetVisible()) return info;
        return nullptr;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<patinfo_testing::TPatInfoDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

TEST_F(PatInfoKeyboard, CardToActivityToAnItemsInformation)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .ExpectFocus("PatronInfoPageControl")
        .Keys("ctrl+Tab")
        .WaitFor("the MARC page", [form] { return form->PatronInfoPageControl->GetActivePage() == form->MARCTabSheet; })
        .Keys("ctrl+Tab")
        .WaitFor("the activity summary",
                 [form] {
                     return form->PatronInfoPageControl->GetActivePage() == form->ActivityTabSheet &&
                            form->GetCurrentCategory() == 0 && form->ItemsListBox->GetItems().GetCount() > 1;
                 })
        .Keys("Tab")
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("the second line", [form] { return form->ItemsListBox->GetItemIndex() == 1; })
        .Keys("Return")
        .WaitFor("the overdue tab", [form] { return form->GetCurrentCategory() == 2; })
        .Keys("ctrl+a")
        .WaitFor("every row", [form] { return form->SelectedActivityItems().size() == 1; })
        .Keys("Return")
        .WaitForWindow("Information")
        .Do([] {
            ASSERT_NE(Info(), nullptr);
            EXPECT_EQ(Info()->GetItems().front()->Value, "Overdue");
        })
        .Keys("Return")
        .WaitFor("the information closed", [] { return Info() == nullptr; })
        // Without a window manager nothing gives the focus back.
        .Do([form] { form->PatronInfoPageControl->SetFocus(); })
        .WaitForWindow("Patron Information")
        .Keys("Escape")
        .WaitFor("the window closed", [] { return patinfo_testing::OpenPatInfoWindows().empty(); });
    script.Start();
    form->ShowPatronRecord("P0021");
    ASSERT_TRUE(script.Finish(120000));
}

}  // namespace
}  // namespace halvex
