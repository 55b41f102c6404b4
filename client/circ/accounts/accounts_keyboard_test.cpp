// The Account page's dialogs by keyboard alone on a real display (real key
// events), against the stand-in's desk, each from the page's fee list:
// Payment, Alt+P for a partial amount typed, Tab, the amount tendered,
// Enter, the change on the summary, Esc; Waive on the disputed fee, Down to
// the second reason, Enter; Dispute of a loan on the activity page with
// notes required, a note, Tab, Enter; Adjust, Enter on the reason, Enter on
// "Add new charge", the barcode, Tab, Tab, the amount, Enter to Finish, Enter.

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include "client/circ/accounts/add_activity_note_form.h"
#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The activity page's note as the program asks it.
class TNoteDialogs : public IPatronActivityDialogs {
public:
    // The qualified name reaches the free function. Inside the class the plain name would find
    // this member first, which takes two arguments.
    bool AskActivityNote(int, std::string& note) override { return halvex::AskActivityNote(note); }
    void RenewStackRequest(TConnection*, int) override {}
    void CancelStackRequest(TConnection*, int, const std::string&) override {}
    void CancelReservation(TConnection*, int) override {}
    void ExtractToFile(TConnection*, const std::vector<TXarPatActivItem*>&, const std::string&) override {}
};

// Logs in to a desk of its own for each test and installs the real account dialogs, so that keys
// go through the same windows the program opens. The dialogs, the printer and the currency
// controller are installed globally, so whatever SetUp installs TearDown has to take out again.
class AccountsKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<patinfo_testing::TPatInfoDesk>();
        // Reasons and notes asked of everyone here (the demo asks its clerks).
        desk_->Server().Parameters().LoadText("0 133 tree 1\n0 142 tree 1\n", "keyboard");
        // The log-in follows the parameter change, so the 133 and 142 requested next are the rows
        // just loaded for everyone.
        link_ = patinfo_testing::PatInfoLogIn(desk_->Port());
        link_->Connection().RequestParameters(0, {20019, 63, 133, 134, 142, 163, 179, 20012, 20013, 20014, 20025});
        link_->Connection().RequestParameters(2, {20});
        // The amounts in the demo's home currency, as the program loads it.
        TCurrencyFormat* euro = controller_.GetFormats().Add();
        // With two decimal digits and a point as separator, an amount of 5 appears as 5.00, the
        // form the payment test looks for in the summary.
        euro->SetCurrencyCode("EUR");
        euro->SetCurrencySymbol("");
        euro->SetDecimalSeparator(".");
        euro->SetThousandSeparator(",");
        euro->SetDecimalDigits(2);
        euro->SetGroupingSize(3);
        euro->SetLeadingZero(true);
        euro->SetCurrencyFormat(0);
        euro->SetNegativeCurrencyFormat(0);
        euro->SetConversionValue(1);
        euro->SetConversionScale(0);
        controller_.SetDefaultCurrency("EUR");
        // Only the address is handed over and the controller is a member of this fixture, so
        // TearDown must withdraw it before the fixture goes.
        InstallSharedCurrencyController(&controller_);
        SetPatronAccountDialogs(std::make_shared<TPatronAccountDialogs>());
        SetPatronActivityDialogs(std::make_shared<TNoteDialogs>());
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
    }
    void TearDown() override
    {
        // Cancels the pending alarm, which would otherwise go off in the middle of a later test
        // and end the whole process.
        alarm(0);
        // The forms were created on link_'s connection, so the components are freed first and the
        // link is dropped last.
        ui::Application().FreeComponents();
        SetPatronAccountDialogs(nullptr);
        SetPatronActivityDialogs(nullptr);
        SetReceiptPrinter(nullptr);
        InstallSharedCurrencyController(nullptr);
        link_.reset();
    }
    // Tabs from the fee list to the account button of the command (the
    // buttons run from left to right).
    static std::string TabsTo(TCircPatInfoForm* form, const std::vector<ui::TButton*>& placed, int command)
    {
        // Hidden and disabled buttons are left out because Tab does not stop at them. Counting
        // them would send the focus past the wanted button.
        std::vector<ui::TButton*> order;
        for (ui::TButton* button : placed)
            if (button->GetVisible() && button->GetEnabled()) order.push_back(button);
        // The placed buttons need not come in screen order, so they are sorted by their left edge
        // to match the order in which Tab reaches them.
        std::sort(order.begin(), order.end(), [](ui::TButton* a, ui::TButton* b) { return a->GetLeft() < b->GetLeft(); });
        std::string keys;
        for (ui::TButton* button : order) {
            // The first Tab leaves the list for the leftmost button and each further one moves a
            // button on. For the third usable button the result is "Tab Tab Tab".
            keys += keys.empty() ? "Tab" : " Tab";
            if (button->GetTag() == command) return keys;
        }
        // The failure is recorded but the keys are still returned, so the script goes on and stops
        // at its next wait instead.
        ADD_FAILURE() << "no button for command " << command << " on " << form->GetCaption();
        return keys;
    }
    static void ShowCategory(TCircPatInfoForm* form, int category)
    {
        // The category is known only for the selected tab, so each tab is selected in turn until
        // the category fits. If none fits, the last tab stays selected and is shown without an
        // error, and the test then fails at a later step.
        for (int i = 0; i < form->FinesTab->GetTabCount(); ++i) {
            form->FinesTab->SetTabIndex(i);
            if (form->GetAccountCategory() == category) break;
        }
        // The click handler is called once, for the tab the loop stopped at, and the list gets the
        // focus because the scripts' next key, Down, is meant for it.
        form->FinesTabClick(form->FinesTab->GetTabIndex());
        form->AccountItems->GetList().SetFocus();
    }
    static TMsgDispForm* Summary()
    {
        // Hidden summaries are passed over, so a null result means that none is on screen. The
        // payment script uses this both to wait for the summary and to wait until it has closed.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* summary = dynamic_cast<TMsgDispForm*>(form); summary && summary->GetVisible()) return summary;
        return nullptr;
    }

    testing_support::TTemporaryUserFolders folders_{"accounts-keyboard"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<patinfo_testing::TPatInfoDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
    TCurrencyController controller_;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

// P0021 owes 13.00. Paying 5.00 out of 20.00 tendered gives 15.00 change and leaves 8.00, which is
// the 800 cents the last step waits for.
TEST_F(AccountsKeyboard, PartialCashPayment)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    std::vector<std::string> summary;
    TKeyScript script;
    // The chain only describes the steps. Conditions and the Tab count are given as lambdas, so
    // they look at the form when their step is reached, after the fee is selected, and not now,
    // when no account is shown yet.
    script.WaitForWindow("Patron Information")
        .Do([form] { ShowCategory(form, 6); })
        .WaitFor("the fee list", [form] { return form->AccountItems->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("the fee", [form] { return form->AccountItems->GetItemIndex() == 0; })
        .Keys("to Payment", [form] { return TabsTo(form, form->PlacedAccountButtons(), adPayment); })
        .WaitFor("Payment", [form] { return form->GetAccountButton(adPayment)->Focused(); })
        .Keys("Return")
        .WaitForWindow("Account Payment for:P0021")
        .ExpectFocus("FullRadio")
        .Keys("alt+p")
        .ExpectFocus("PartialRadio")
        // The mnemonic's click comes a moment after the key.
        .Pause(400)
        .Keys("Tab")
        .ExpectFocus("AmountEdit")
        .Type("5")
        .Keys("Tab")
        .ExpectFocus("TenderedEdit")
        .Type("20")
        .Keys("Return")
        .WaitFor("the payment summary", [] { return Summary() != nullptr; })
        // Made is not yet focused: an Escape sent before then went to the window below.
        .WaitForWindow("Messages")
        .Do([&summary] { summary = Summary()->GetMessages(); })
        .Keys("Escape")
        .WaitFor("the summary closed", [] { return Summary() == nullptr; })
        .WaitFor("the page reloaded", [form] { return form->GetPayableTotalCents() == 800; });
    // Started before the account is opened, since the first step waits for that window to appear.
    script.Start();
    form->ShowPatronAccount("P0021", false);
    ASSERT_TRUE(script.Finish(150000));
    // An assertion and not an expectation, because the lines below index into the vector and an
    // empty one would be read out of bounds.
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_NE(summary[2].find("5.00"), std::string::npos) << summary[2];
    EXPECT_NE(summary[3].find("15.00"), std::string::npos) << summary[3];
    EXPECT_EQ(printer_->Jobs.size(), 1u);
}

// The disputed fee is the only one in its category, so waiving it makes the whole Dispute tab
// disappear. That is what the last step waits for.
TEST_F(AccountsKeyboard, WaiveWithAReason)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .Do([form] { ShowCategory(form, 1); })
        .WaitFor("the disputed fee", [form] { return form->AccountItems->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("the fee", [form] { return form->AccountItems->GetItemIndex() == 0; })
        .Keys("to Waive", [form] { return TabsTo(form, form->PlacedAccountButtons(), adWaive); })
        .WaitFor("Waive", [form] { return form->GetAccountButton(adWaive)->Focused(); })
        .Keys("Return")
        .WaitForWindow("Add Adjustment Reason")
        .ExpectFocus("StandardReasonsCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the fee waived", [form] {
            // A tab control with no tabs has no Dispute caption either. The count must therefore
            // be above zero as well, or a page that is still empty would pass for a finished
            // waive.
            for (int i = 0; i < form->FinesTab->GetTabCount(); ++i)
                if (form->FinesTab->GetTabCaption(i) == "Dispute") return false;
            return form->FinesTab->GetTabCount() > 0;
        });
    script.Start();
    form->ShowPatronAccount("P0021", false);
    ASSERT_TRUE(script.Finish(150000));
}

// Disputing a loan takes it off the Checked Out list, so success is seen as that list getting one
// entry shorter than it was before the keys were sent.
TEST_F(AccountsKeyboard, DisputeWithANote)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    bool found = false;
    // Filled in by a step of the script and read by a later one, so both lambdas capture it by
    // reference. A copy taken while the chain is built would still be 0.
    size_t disputedBefore = 0;
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .WaitFor("the activity", [form] { return form->ItemsTab->GetTabCount() > 1; })
        .Do([&] {
            for (int i = 0; i < form->ItemsTab->GetTabCount() && !found; ++i) {
                // Tests for a prefix, so a caption with more text after "Checked Out" is accepted
                // too.
                if (form->ItemsTab->GetTabCaption(i).rfind("Checked Out", 0) != 0) continue;
                form->ItemsTab->SetTabIndex(i);
                form->ShowActivityCategory(i);
                found = true;
            }
            // Counted after the category is shown and before any key is sent, so that the last
            // step compares the same list before and after the dispute.
            disputedBefore = form->ItemsListBox->GetItems().GetCount();
            form->ItemsListBox->GetList().SetFocus();
        })
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("a loan", [form] { return form->ItemsListBox->GetItemIndex() >= 0; })
        .Keys("to Dispute", [form] { return TabsTo(form, form->PlacedActivityButtons(), acDispute); })
        .Keys("Return")
        .WaitForWindow("Dispute/Waive/Reinstate Note")
        .ExpectFocus("NoteMemo")
        .Type("Says it was returned")
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("Return")
        .WaitFor("the loan disputed", [form, &disputedBefore] {
            // One is added on the left instead of taken from the size_t, which would wrap round at
            // 0. With 3 loans before, the wait ends at 2; with none before, it cannot be met and
            // the script fails.
            return form->ItemsListBox->GetItems().GetCount() + 1 == static_cast<int>(disputedBefore);
        });
    script.Start();
    form->ShowPatronActivity("P0021");
    ASSERT_TRUE(script.Finish(150000));
    // Without a Checked Out tab the script would carry on with whatever list was showing, so a
    // finished script alone does not prove that a loan was disputed.
    EXPECT_TRUE(found);
}

// P0091 starts with 6.00 owing, and typing 7.5 adds 7.50, so the wait at the end is for 1350
// cents. Tab passes the category box by, which leaves the charge in the category the wizard
// preselects. The reason window comes up first because SetUp requires a reason of everyone.
TEST_F(AccountsKeyboard, AddACharge)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .Do([form] { ShowCategory(form, 0); })
        .WaitFor("the summary", [form] { return form->AccountItems->GetList().Focused(); })
        .Keys("Down")
        .Keys("to Adjust", [form] { return TabsTo(form, form->PlacedAccountButtons(), adAdjust); })
        .WaitFor("Adjust", [form] { return form->GetAccountButton(adAdjust)->Focused(); })
        .Keys("Return")
        // A reason is asked first: Enter saves the first standard one.
        .WaitForWindow("Add Adjustment Reason")
        .Keys("Return")
        .WaitForWindow("Fine Adjustment for: P0091")
        .ExpectFocus("AddNewRadio")
        .Keys("Return")
        .ExpectFocus("ItemNumberEdit")
        .Type("31234000000019")
        .Keys("Tab")
        .ExpectFocus("CategoryCombo")
        .Keys("Tab")
        .ExpectFocus("CurrencyEdit")
        .Type("7.5")
        .Keys("Return")
        .ExpectFocus("NextBtn")
        .Keys("Return")
        .WaitFor("the charge added", [form] { return form->GetAccountTotalCents() == 1350; });
    script.Start();
    form->ShowPatronAccount("P0091", false);
    ASSERT_TRUE(script.Finish(150000));
}

}  // namespace
}  // namespace halvex
