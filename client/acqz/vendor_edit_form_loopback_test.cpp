// "Edit Vendor" over the stand-in server: the demo vendors opened in view,
// edited and saved back; a new vendor with its defaults saved and reopened;
// the address tabs; the save checks as the user meets them; the customer
// accounts with the server's fund summary; delete, copy, another
// institution's vendor and "Create Multiple Vendor Records".
#include "client/acqz/vendor_edit_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/cust_acct_fund_summary.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_manager.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/tree_edit_links.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/settings/vendor_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;

using Strings = std::vector<std::string>;

// Runs the real window against a test server with a logged-in session. The tests press the
// window's buttons and then mostly reopen the vendor, so that what they read back has been through
// a save. A message box or modal form must be announced to Responder() before the click that
// raises it, since it is answered while the click is still running.
class VendorEditFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The record classes are registered before the session starts, so they are known by the
        // time the first vendor arrives.
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterCustAcctFundSummaryClass();
        texts_.emplace();
        // The general currency controller, as program start installs it:
        // dollars, the default, and euros.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("EUR"), int64_t(110), int64_t(2), std::string("Euro"), std::string("EUR "), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(0),
             int64_t(110), int64_t(2)},
        });
        // Only a raw pointer is shared, so controller_ has to stay alive until TearDown takes it
        // out again.
        InstallSharedCurrencyController(controller_.get());
        server_ = std::make_unique<server::testing::TTestServer>();
        // The server must exist first, as the session logs in on its port.
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        // With this setting on, a save would open a further new vendor, which most cases do not
        // expect.
        TVendorRegistryInterface().SetCreateMultipleVendors(false);
    }
    void TearDown() override
    {
        // The windows use the connection, so they go first; the session then ends before its
        // server, and the shared controller is uninstalled before it is destroyed.
        FreeWindows();
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        controller_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    static void FreeWindows()
    {
        // Lets closes that are already queued finish before the windows still open are freed one
        // by one.
        ui::testing::ProcessEvents();
        while (ui::TForm* form = FindOpenWindow("TVendorEditForm")) ui::TComponent::Free(form);
    }
    TConnection* Connection() { return &session_->Connection(); }
    TVendorEditForm* Open(const std::string& id)
    {
        TVendorEditForm* form = TVendorEditForm::OpenVendor(Connection(), id);
        // EXPECT is used because gtest's ASSERT macros need a function returning void; a caller
        // still gets the null pointer.
        EXPECT_NE(form, nullptr) << id;
        return form;
    }
    static std::string Suffix(TConnection* connection) { return " - " + connection->GetName(); }
    static Strings Rows(ui::TListView* list)
    {
        // Joins a row's cells with bars, so an empty cell shows as two bars together:
        // "Order|X|||Quote..." has its print mark set and its alert and public marks empty.
        Strings rows;
        for (int i = 0; i < list->GetItems().GetCount(); ++i) {
            std::string row = list->GetItems().GetItem(i)->GetCaption();
            for (int s = 0; s < list->GetItems().GetItem(i)->GetSubItems().GetCount(); ++s)
                row += "|" + list->GetItems().GetItem(i)->GetSubItems()[s];
            rows.push_back(row);
        }
        return rows;
    }
    // Types the name and id of a new account and saves it.
    void SaveNewAccount(TVendorEditForm* form, const std::string& name, const std::string& id)
    {
        // New comes first so that Save adds an account instead of changing the selected one. If
        // earlier typing is unsaved, this click raises a question that the case must have
        // announced.
        form->AccountNewButton->Click();
        form->AccountNameEdit->SetText(name);
        form->AccountIdEdit->SetText(id);
        form->SaveCustAcctButton->Click();
    }

    // The window keeps "Create Multiple Vendor Records" in the user's
    // settings: a store of the test's own, so that other programs saving a
    // vendor at the same time never change what a case reads back.
    testing_support::TTemporaryUserFolders folders_{"vendor-edit"};
    std::unique_ptr<TCurrencyController> controller_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::optional<acq_test::TMessageTexts> texts_;
};

// Follows one vendor through the whole cycle: rsOpen in view, rsLocked after Edit, rsOpen again
// after Save, then a second window that shows what was stored.
TEST_F(VendorEditFormTest, ADemoVendorOpensInViewAndIsEditedAndSavedBack)
{
    TVendorEditForm* form = Open("1");
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    EXPECT_FALSE(form->IsEditable());
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // caption begins with the text.
    EXPECT_EQ(form->GetCaption().rfind("View Vendor - ID 1 - ", 0), 0u) << form->GetCaption();
    EXPECT_NE(form->GetCaption().find(Suffix(Connection())), std::string::npos);
    EXPECT_EQ(form->PrimaryNameEdit->GetText(), "Acme Library Supply");
    EXPECT_FALSE(form->PrimaryNameEdit->GetEnabled());
    EXPECT_TRUE(form->EditButton->GetEnabled());
    EXPECT_FALSE(form->SaveButton->GetEnabled());
    EXPECT_FALSE(form->CreateMultipleCheckBox->GetVisible());
    // The order address is the lowest type it has.
    EXPECT_EQ(form->AddressTabs->GetTabIndex(), 0);
    // Edit 2 is the first address line, after contact and email.
    EXPECT_EQ(form->AddressEdits[2]->GetText(), "Orders Department, 12 Supply Road");
    EXPECT_EQ(Rows(form->CustomerAccountsTree), (Strings{"ACME-001|Main account", "* ACME-OLD|Old account"}));
    // The columns are type, print, alert, public and text; the first note has its print mark and
    // the second its alert mark.
    EXPECT_EQ(Rows(form->NotesList), (Strings{"Order|X|||Quote the account number on every order.",
                                              "General||X||Prices rise on the first of July."}));

    form->EditButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsLocked);
    EXPECT_TRUE(form->IsEditable());
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_EQ(form->GetCaption().rfind("Edit Vendor - ID 1 - ", 0), 0u) << form->GetCaption();
    form->URLEdit->SetText("https://acme.example");
    form->LeadTimeEdit->SetText("14");
    // The outer spaces are there to be cut: the reopened vendor must show "Acme Supply".
    form->AlternateEdit->SetText("  Acme Supply  ");
    form->NameSaveButton->Click();
    // Combo item 1 is stored as note type 2, which reads back as "Claim" below.
    form->NoteTypeCombo->SetItemIndex(1);
    form->NoteEdit->SetText("Claims by email only.");
    form->NoteSaveButton->Click();
    // A claim address typed on its tab is kept when the tab is left.
    form->AddressTabs->SetTabIndex(1);
    // The handler is called directly after the tab index is set. It stores the edits under the tab
    // it remembers, then loads the new one.
    form->AddressTabChange();
    form->AddressEdits[2]->SetText("Claims Desk");
    form->AddressTabs->SetTabIndex(0);
    // Going back to the order tab is what puts the claim address into the record.
    form->AddressTabChange();
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    EXPECT_FALSE(form->IsEditable());
    // The first window goes before the vendor is opened again, so its controls cannot supply the
    // values checked next.
    FreeWindows();

    TVendorEditForm* again = Open("1");
    ASSERT_EQ(again->GetRecordState(), rsOpen);
    EXPECT_EQ(again->URLEdit->GetText(), "https://acme.example");
    EXPECT_EQ(again->LeadTimeEdit->GetText(), "14");
    EXPECT_EQ(Rows(again->AlternatesList), (Strings{"Acme Supply"}));
    // The two demo notes and the one added, which comes last.
    EXPECT_EQ(Rows(again->NotesList).size(), 3u);
    EXPECT_EQ(Rows(again->NotesList).back(), "Claim||||Claims by email only.");
    again->AddressTabs->SetTabIndex(1);
    again->AddressTabChange();
    EXPECT_EQ(again->AddressEdits[2]->GetText(), "Claims Desk");
    // The accounts come back as they were, the FTP password untouched.
    EXPECT_EQ(Rows(again->CustomerAccountsTree), (Strings{"ACME-001|Main account", "* ACME-OLD|Old account"}));
}

// The window's Messages window closed by the librarian is kept for the next
// message; freed by Window > Close All Messages, the next message gets a new
// one. Either way Edit reports into a live window.
TEST_F(VendorEditFormTest, ItsMessagesWindowClosedOrFreedTakesTheNextMessages)
{
    TVendorEditForm* form = Open("1");
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    TMsgDispForm* first = form->GetMessageWindow();
    ASSERT_NE(first, nullptr);
    first->AddMessage("A note");
    first->ShowIfNotEmpty();
    ui::testing::ProcessEvents();
    first->Close();
    ui::testing::ProcessEvents();
    // Closing only hides the window: the vendor window still holds the same pointer.
    EXPECT_EQ(form->GetMessageWindow(), first);
    EXPECT_FALSE(first->GetVisible());

    first->ShowIfNotEmpty();
    ui::testing::ProcessEvents();
    TWindowManager::CloseAllMessageWindows();
    ui::testing::ProcessEvents();
    // The window is now freed and the vendor window has let go of it, so first must not be used
    // from here on.
    EXPECT_EQ(form->GetMessageWindow(), nullptr);
    // Edit has to make a new Messages window before it can report, and must still reach edit mode.
    form->EditButton->Click();
    EXPECT_TRUE(form->IsEditable());
    EXPECT_NE(form->GetMessageWindow(), nullptr);
}

TEST_F(VendorEditFormTest, AVendorWithOnlyAReturnsAddressOpensOnThatTab)
{
    TVendorEditForm* form = Open("101");
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    // Tab 3 maps to vaReturns. The window picks the tab of an address the vendor has instead of
    // staying on the first.
    EXPECT_EQ(form->AddressTabs->GetTabIndex(), 3);
    EXPECT_EQ(form->AddressTabs->GetTabCaption(3), "Returns Address");
    EXPECT_EQ(form->AddressEdits[2]->GetText(), "Returns, Unit 4 Dock Street");
    // A tab without an address shows empty fields.
    form->AddressTabs->SetTabIndex(0);
    // Changing tabs in view mode stores nothing, so the empty edits shown here cannot remove or
    // add an address.
    form->AddressTabChange();
    EXPECT_EQ(form->AddressEdits[2]->GetText(), "");
}

TEST_F(VendorEditFormTest, AnIdThatIsNoWholeNumberOrNoConnectionOpensNothing)
{
    // A number followed by other characters is refused as a whole, not read as 1. No message is
    // announced for these two calls.
    EXPECT_EQ(TVendorEditForm::OpenVendor(Connection(), "1x"), nullptr);
    EXPECT_EQ(TVendorEditForm::OpenVendor(Connection(), ""), nullptr);
    // One message for each of the two calls without a connection below; it is the one LoadShipping
    // shows when it has no shipping methods to read from.
    for (int i = 0; i < 2; ++i)
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "connection missing - cannot load shipping methods");
    EXPECT_EQ(TVendorEditForm::OpenVendor(nullptr, "1"), nullptr);
    EXPECT_EQ(TVendorEditForm::NewVendor(nullptr), nullptr);
    // The refused openings must not leave a half-made window behind.
    EXPECT_EQ(FindOpenWindow("TVendorEditForm"), nullptr);
}

// Covers a new vendor from its defaults through a refused save to an accepted one, then reads it
// back from a fresh window.
TEST_F(VendorEditFormTest, ANewVendorHasTheDefaultsAndIsSavedIntoViewMode)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    ASSERT_EQ(form->GetRecordState(), rsNew);
    EXPECT_TRUE(form->IsEditable());
    EXPECT_EQ(form->GetCaption(), "Create New Vendor" + Suffix(Connection()));
    EXPECT_EQ(form->GetHelpContext(), 3168);
    EXPECT_TRUE(form->ActiveCheckBox->GetChecked());
    EXPECT_EQ(form->LeadTimeEdit->GetText(), "30");
    EXPECT_EQ(form->CancellationPeriodEdit->GetText(), "45");
    EXPECT_EQ(form->MaximumClaimsEdit->GetText(), "15");
    EXPECT_EQ(form->LanguageEdit->GetText(), "eng");
    EXPECT_EQ(form->OrderTransmissionCombo->GetText(), "Print");
    EXPECT_EQ(form->VendorTypeCombo->GetText(), "EDIFACT not supported");
    // The SAN box stays disabled while the vendor type is the one without EDIFACT; choosing the
    // other type enables it in a later case.
    EXPECT_FALSE(form->SANCheckBox->GetEnabled());
    EXPECT_FALSE(form->EditButton->GetEnabled());
    EXPECT_FALSE(form->DeleteButton->GetEnabled());
    // A new vendor belongs to the institution of the login's circulation parameters.
    EXPECT_EQ(form->GetVendor()->GetInstitutionId(), Connection()->GetCirculationParameters().GetInstitution());

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must enter a vendor name.");
    // Another page is brought up first, so that the jump to the contact page can only come from
    // the failed check.
    form->Pages->SetActivePage(form->NotesPage);
    form->SaveButton->Click();
    EXPECT_EQ(form->Pages->GetActivePage(), form->ContactInfoPage);
    // A refused save leaves the vendor new, so the name can be filled in and Save pressed again.
    EXPECT_EQ(form->GetRecordState(), rsNew);

    form->PrimaryNameEdit->SetText("Riverside Books");
    form->AddressEdits[2]->SetText("1 River Road");
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    // The id is known only after the save; the window takes it into the record and its caption
    // without being reopened.
    const int32_t id = form->GetVendor()->GetVendorId();
    EXPECT_GT(id, 0);
    EXPECT_EQ(form->GetCaption().rfind("View Vendor - ID " + std::to_string(id) + " - ", 0), 0u) << form->GetCaption();
    FreeWindows();

    TVendorEditForm* again = Open(std::to_string(id));
    ASSERT_EQ(again->GetRecordState(), rsOpen);
    EXPECT_EQ(again->PrimaryNameEdit->GetText(), "Riverside Books");
    EXPECT_EQ(again->AddressEdits[2]->GetText(), "1 River Road");
    EXPECT_EQ(again->LeadTimeEdit->GetText(), "30");
}

TEST_F(VendorEditFormTest, ABlankedAddressTabRemovesItsAddress)
{
    TVendorEditForm* form = Open("1");
    form->EditButton->Click();
    ASSERT_TRUE(form->IsEditable());
    // Only spaces, which StoreAddress counts as blank; leaving the tab therefore deletes the order
    // address.
    for (ui::TEdit* edit : form->AddressEdits) edit->SetText("  ");
    // Tab 5 maps to vaDefault, an address this vendor also has, so the edits must show that one
    // afterwards.
    form->AddressTabs->SetTabIndex(5);
    form->AddressTabChange();
    auto addresses = form->GetVendor()->GetAddresses();
    EXPECT_FALSE(addresses->FindAddressType(vaOrder));
    // The failed search may have left the cursor past the last address, so it is put back before
    // the next search.
    addresses->First();
    EXPECT_TRUE(addresses->FindAddressType(vaDefault));
    EXPECT_EQ(form->AddressEdits[2]->GetText(), "12 Supply Road");
}

// The checks come one after another: each step supplies what the last one missed, and the next
// Save must stop at the following check, on the page where the missing data is entered.
TEST_F(VendorEditFormTest, TheSaveChecksStopASaveOnTheirPage)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    form->PrimaryNameEdit->SetText("Checked Vendor");
    // Setting the combo from code is followed by a direct call of its change handler, which
    // enables the EDIFACT controls.
    form->VendorTypeCombo->SetItemIndex(1);
    form->VendorTypeChange();
    EXPECT_TRUE(form->SANCheckBox->GetEnabled());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "EDIFACT Vendors must be configured");
    form->SaveButton->Click();
    EXPECT_EQ(form->Pages->GetActivePage(), form->EdifactPage);

    // Enough EDIFACT data to pass the first check, so that the missing customer accounts are what
    // stops the next save.
    form->SANCheckBox->SetChecked(true);
    form->SANEdit->SetText("123");
    form->AgencyCombo->SetItemIndex(0);
    form->TransmitMethodCombo->SetItemIndex(0);
    form->FTPAddressEdit->SetText("ftp.example");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "EDIFACT vendors must have customer accounts");
    form->SaveButton->Click();
    EXPECT_EQ(form->Pages->GetActivePage(), form->CustomerAccountPage);

    // An account without its login: its EDIFACT sub-page.
    SaveNewAccount(form, "Standing orders", "SO-1");
    // The text is the same as for the vendor's own settings, so the case tells the two apart by
    // the sub-page shown and the account selected.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "EDIFACT Vendors must be configured");
    form->SaveButton->Click();
    EXPECT_EQ(form->AccountPages->GetActivePage(), form->AccountEdifactPage);
    EXPECT_EQ(form->CustomerAccountsTree->GetItemIndex(), 0);
    EXPECT_EQ(form->GetRecordState(), rsNew);

    // A contract vendor needs an account, EDIFACT or not.
    TVendorEditForm* contract = TVendorEditForm::NewVendor(Connection());
    contract->PrimaryNameEdit->SetText("Contract Vendor");
    // Set on the record itself, with the vendor type left at its default, so that the contract
    // alone asks for an account.
    contract->GetVendor()->SetContract(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Contract vendors must have customer accounts");
    contract->SaveButton->Click();
    EXPECT_EQ(contract->Pages->GetActivePage(), contract->CustomerAccountPage);
    EXPECT_EQ(contract->GetRecordState(), rsNew);
}

TEST_F(VendorEditFormTest, ANumberTooLargeForTheRecordAbortsTheSave)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    form->PrimaryNameEdit->SetText("Typo Vendor");
    // Beyond the whole numbers the record holds.
    form->LeadTimeEdit->SetText("3000000000");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Save aborted: invalid integer detected");
    form->SaveButton->Click();
    EXPECT_EQ(form->GetRecordState(), rsNew);
    // The aborted save must give the window back to the user, who still has to correct the number.
    EXPECT_TRUE(form->GetEnabled());
}

// Checks the limits of the number edits, then sends percentages and an amount through a save and
// compares their exact digits and decimals.
TEST_F(VendorEditFormTest, UpDownPercentAndCurrencyEditsKeepTheirRangesAndSaveBack)
{
    TVendorEditForm* form = Open("1");
    form->EditButton->Click();
    ASSERT_TRUE(form->IsEditable());
    // The up-down edits follow the record and Up and Down step them within
    // their range.
    EXPECT_EQ(form->LeadTimeEdit->GetAsInteger(), 21);
    // A decimal amount is its digits and its number of decimals, so {99, 0} is 99.
    EXPECT_EQ(form->MaximumClaimsEdit->GetMaxValue(), (TDecimalAmount{99, 0}));
    ui::testing::PressKey(form->LeadTimeEdit, ui::vk::Up);
    EXPECT_EQ(form->LeadTimeEdit->GetText(), "22");
    form->MaximumClaimsEdit->SetText("99");
    // At the top of the range Up changes nothing; the Down press below tests the same at zero.
    ui::testing::PressKey(form->MaximumClaimsEdit, ui::vk::Up);
    EXPECT_EQ(form->MaximumClaimsEdit->GetText(), "99");
    form->CancellationPeriodEdit->SetText("0");
    ui::testing::PressKey(form->CancellationPeriodEdit, ui::vk::Down);
    EXPECT_EQ(form->CancellationPeriodEdit->GetText(), "0");
    // The percent edits refuse a value beyond their maximum.
    EXPECT_EQ(form->InvoiceDiscountEdit->GetMaxValue(), (TDecimalAmount{100, 0}));
    EXPECT_EQ(form->SurchargePercentEdit->GetMaxValue(), (TDecimalAmount{999, 0}));
    EXPECT_EQ(form->PriceIncreaseEdit->GetDecimalDigits(), 4);
    // {75, 1} is 7.5, and {31416, 4} on the next line is 3.1416, which needs the four decimals
    // checked above.
    form->PODiscountEdit->SetValue(TDecimalAmount{75, 1});
    form->PriceIncreaseEdit->SetValue(TDecimalAmount{31416, 4});

    // Contract terms: the amounts in the vendor's order currency.
    ASSERT_EQ(form->CustomerAccountsTree->GetItemIndex(), 0);
    EXPECT_EQ(form->SurchargeAmountEdit->GetCurrencyCode(), "USD");
    EXPECT_FALSE(form->SurchargeAmountEdit->GetEnabled());
    form->SurchargeAmountCheckBox->SetChecked(true);
    // Ticking from code is followed by a direct call of the click handler, which enables the
    // amount edit.
    form->SurchargeAmountCheckBox->OnClick(form->SurchargeAmountCheckBox);
    EXPECT_TRUE(form->SurchargeAmountEdit->GetEnabled());
    form->SurchargeAmountEdit->SetValue(12500);  // 1.25
    form->DiscountPercentCheckBox->SetChecked(true);
    // {125, 1} is 12.5 percent.
    form->DiscountPercentEdit->SetValue(TDecimalAmount{125, 1});
    // Apply puts the terms into the selected account; only the Save that follows sends the vendor
    // with its accounts.
    form->ApplyContractButton->Click();
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    FreeWindows();

    TVendorEditForm* again = Open("1");
    EXPECT_EQ(again->LeadTimeEdit->GetText(), "22");
    EXPECT_EQ(again->MaximumClaimsEdit->GetText(), "99");
    EXPECT_EQ(again->GetVendor()->GetPODiscount(), (TDecimalAmount{75, 1}));
    EXPECT_EQ(again->PODiscountEdit->GetValue(), (TDecimalAmount{75, 1}));
    EXPECT_EQ(again->PriceIncreaseEdit->GetValue(), (TDecimalAmount{31416, 4}));
    TVendorCustomerAccount* account = again->GetVendor()->GetCustomerAccounts()->GetCurrentAccount();
    ASSERT_NE(account->GetSurchargeAmount(), nullptr);
    // The 12500 ten-thousandths set in the edit come back as 125 with two decimals, again 1.25,
    // and the edit shows them as 12500 once more.
    EXPECT_EQ(account->GetSurchargeAmount()->GetValue(), (TDecimalAmount{125, 2}));
    EXPECT_EQ(account->GetSurchargeAmount()->GetCurrencyCode(), "USD");
    EXPECT_EQ(account->GetDiscountPercent(), (TDecimalAmount{125, 1}));
    EXPECT_EQ(again->SurchargeAmountEdit->GetValue(), 12500);
    EXPECT_TRUE(again->SurchargeAmountCheckBox->GetChecked());
    EXPECT_TRUE(again->DiscountPercentCheckBox->GetChecked());
    // A term whose box was left clear must not come back ticked.
    EXPECT_FALSE(again->DiscountAmountCheckBox->GetChecked());
    EXPECT_EQ(again->DiscountPercentEdit->GetValue(), (TDecimalAmount{125, 1}));
}

TEST_F(VendorEditFormTest, CustomerAccountsAreSavedCheckedAndSummed)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    // The id edit takes 35 characters; the 36th is never typed.
    EXPECT_EQ(form->AccountIdEdit->GetMaxLength(), 35);
    // The cases run in order on one vendor, so each is checked against the accounts accepted
    // before it; a null Refusal means the account is accepted.
    struct {
        const char* Name;
        std::string Id;
        const char* Refusal;
    } cases[] = {
        {"Main", std::string(35, 'A'), nullptr},
        {"  ", "B-1", "Invalid Account Name"},
        {"main ", "B-2", "Customer Account Name or ID already exists."},
        {"Second", std::string(35, 'a'), "Customer Account Name or ID already exists."},
        {"Second", "  ", "Invalid Account ID"},
        {"Second", "B-2", nullptr},
    };
    // Follows whether the last account was refused, which decides if the next New asks its
    // question.
    bool unsaved = false;
    for (const auto& c : cases) {
        // A refused account's typing is still unsaved: New asks first.
        if (unsaved)
            Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning,
                                      "The current account data is not saved. Do you wish to save before continuing?");
        if (c.Refusal) Responder().ExpectMessage(mrOk, c.Refusal);
        SaveNewAccount(form, c.Name, c.Id);
        unsaved = c.Refusal != nullptr;
    }
    EXPECT_EQ(Rows(form->CustomerAccountsTree), (Strings{std::string(35, 'A') + "|Main", "B-2|Second"}));
    // The saved account stays selected and is saved again unchanged.
    EXPECT_EQ(form->CustomerAccountsTree->GetItemIndex(), 1);
    // Saving an account under its own name and id must not count as a duplicate.
    form->SaveCustAcctButton->Click();
    EXPECT_EQ(Rows(form->CustomerAccountsTree).size(), 2u);

    // Disabled accounts carry their mark; a new one has no summary.
    ASSERT_TRUE(form->AccountDisableButton->GetEnabled());
    form->AccountDisableButton->Click();
    // The list now shows the disabled mark, and the same account must still be selected, as the
    // buttons below act on it.
    EXPECT_EQ(form->CustomerAccountsTree->GetItemIndex(), 1);
    EXPECT_EQ(Rows(form->CustomerAccountsTree)[1], "* B-2|Second");
    EXPECT_TRUE(form->AccountEnableButton->GetEnabled());
    ASSERT_GT(form->FiscalYearListBox->GetItems().GetCount(), 0);
    form->FiscalYearListBox->SetSelected(0, true);
    form->FiscalYearListBox->OnClick(form->FiscalYearListBox);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No account summary data for this customer account");
    form->ApplyAcctSumButton->Click();

    // Contract terms with every box clear: zeros, and a contract vendor.
    form->ContractNumberEdit->SetText("K-9");
    form->ApplyContractButton->Click();
    auto accounts = form->GetVendor()->GetCustomerAccounts();
    // The second account in the record is the one selected in the list, to which Apply gave the
    // terms.
    accounts->Skip(1);
    TVendorCustomerAccount* account = accounts->GetCurrentAccount();
    EXPECT_EQ(account->GetContractNumber(), "K-9");
    EXPECT_EQ(account->GetDiscountPercent().Digits, 0);
    // A clear box stores an amount of zero, not a missing amount.
    ASSERT_NE(account->GetSurchargeAmount(), nullptr);
    EXPECT_EQ(account->GetSurchargeAmount()->GetValue().Digits, 0);
    // Applying contract terms to an account also ticks the vendor's contract box.
    EXPECT_TRUE(form->ContractCheckBox->GetChecked());

    // Acts on the selected account, the second, so only the first remains.
    form->AccountDeleteButton->Click();
    EXPECT_EQ(Rows(form->CustomerAccountsTree), (Strings{std::string(35, 'A') + "|Main"}));
}

TEST_F(VendorEditFormTest, TheFundSummaryOfADemoAccountComesFromTheServer)
{
    TVendorEditForm* form = Open("1");
    ASSERT_EQ(form->CustomerAccountsTree->GetItemIndex(), 0);
    // Fiscal years of the vendor's institution that hold accounts.
    ASSERT_GT(form->FiscalYearListBox->GetItems().GetCount(), 0);
    // A summary needs at least one fiscal year selected, so the button waits for that.
    EXPECT_FALSE(form->ApplyAcctSumButton->GetEnabled());
    int year2026 = -1;
    for (int i = 0; i < form->FiscalYearListBox->GetItems().GetCount(); ++i)
        if (form->FiscalYearListBox->GetItems()[i].find("2026") != std::string::npos) year2026 = i;
    ASSERT_GE(year2026, 0);
    form->FiscalYearListBox->SetSelected(year2026, true);
    form->FiscalYearListBox->OnClick(form->FiscalYearListBox);
    form->ApplyAcctSumButton->Click();
    // Each figure in its own currency, in ten-thousandths.
    const struct {
        TOvelCurrencyLabel* Label;
        TCurrencyAmount Value;
    } figures[] = {{form->TotalAllocationLabel, 80000000},
                   {form->TotalExpenditureLabel, 4350000},
                   {form->AccountBalanceLabel, 73150000}};
    for (const auto& figure : figures) {
        EXPECT_EQ(figure.Label->GetValue(), figure.Value) << figure.Label->GetName();
        EXPECT_EQ(figure.Label->GetCurrencyCode(), "EUR") << figure.Label->GetName();
        // The expected text comes from the label's own controller, so the case does not depend on
        // how euros are written.
        EXPECT_EQ(figure.Label->GetCaption(), figure.Label->GetController()->FormatAmount("EUR", figure.Value));
    }
}

TEST_F(VendorEditFormTest, AccountPasswordsAreMaskedAndComparedTrimmed)
{
    TVendorEditForm* form = Open("2");
    form->EditButton->Click();
    ASSERT_TRUE(form->IsEditable());
    EXPECT_EQ(form->PasswordEdit->GetPasswordChar(), U'*');
    EXPECT_EQ(form->ConfirmPasswordEdit->GetPasswordChar(), U'*');
    ASSERT_GT(form->BillingCombo->GetItems().GetCount(), 0);
    // Billing and shipping addresses are chosen so that the password is the only thing left for
    // Apply to refuse.
    form->BillingCombo->SetItemIndex(0);
    form->ShippingCombo->SetItemIndex(0);
    form->PasswordEdit->SetText("secret-2");
    form->ConfirmPasswordEdit->SetText("secret-3");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Password and confirm password do not match.");
    form->ApplyEdifactButton->Click();
    // With the account's EDIFACT data unapplied, both the vendor's Save and the account set-up are
    // locked, so the mismatch cannot be saved or left for another account.
    EXPECT_FALSE(form->SaveButton->GetEnabled());
    EXPECT_FALSE(form->AccountSetupGroup->GetEnabled());
    // The spaces around the confirmation are ignored, so this now matches and Apply opens both
    // again.
    form->ConfirmPasswordEdit->SetText(" secret-2 ");
    form->ApplyEdifactButton->Click();
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(form->AccountSetupGroup->GetEnabled());
    TVendorCustomerAccount* account = form->GetVendor()->GetCustomerAccounts()->GetCurrentAccount();
    EXPECT_EQ(account->GetPassword(), "secret-2");
    // The billing address chosen above reaches the account as an id.
    EXPECT_GT(account->GetBillToId(), 0);
}

TEST_F(VendorEditFormTest, ADeletedVendorClosesItsWindow)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    form->PrimaryNameEdit->SetText("Short Lived");
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    // The id is copied now because the window and its record are gone after the delete.
    const std::string id = std::to_string(form->GetVendor()->GetVendorId());
    const std::string question =
        "Vendors in use may only be deactivated, not deleted.  Are you sure you want to delete this vendor?";
    // Answered No first: the vendor must stay open and unchanged in state before the same question
    // is answered Yes.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, question);
    form->DeleteButton->Click();
    EXPECT_EQ(form->GetRecordState(), rsOpen);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, question);
    form->DeleteButton->Click();
    // The window goes away as events are processed, so form must not be used after this.
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TVendorEditForm"), nullptr);
    // No window for the old id shows that the vendor itself is gone, not just its window.
    EXPECT_EQ(TVendorEditForm::OpenVendor(Connection(), id), nullptr);
}

TEST_F(VendorEditFormTest, AnotherInstitutionsVendorIsOnlyViewedAndCopied)
{
    // This vendor opens normally in view, but the buttons that would change it stay disabled;
    // copying is still offered.
    TVendorEditForm* form = Open("3");
    ASSERT_EQ(form->GetRecordState(), rsOpen);
    EXPECT_FALSE(form->EditButton->GetEnabled());
    EXPECT_FALSE(form->DeleteButton->GetEnabled());
    EXPECT_FALSE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(form->CopyButton->GetVisible());
    // The copy goes to the user's institution: a new vendor of its names
    // and addresses.
    Responder().ExpectForm("TSelectInstitutionForm", [](ui::TForm& chooser) {
        // Runs while the chooser is open and accepts the institution it already proposes; the
        // copy's institution is checked below.
        dynamic_cast<TSelectInstitutionForm&>(chooser).OKButton->Click();
    });
    form->CopyButton->Click();
    TVendorEditForm* copy = nullptr;
    // Both windows are of the same class, so the copy is found as the vendor window that is not
    // the source.
    for (ui::TForm* open : ui::Application().Forms())
        if (auto* editor = dynamic_cast<TVendorEditForm*>(open); editor && editor != form) copy = editor;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRecordState(), rsNew);
    EXPECT_EQ(copy->PrimaryNameEdit->GetText(), "Baltic Book Distributors");
    EXPECT_EQ(copy->GetVendor()->GetInstitutionId(), 1);
    // A copy offers neither the multiple-record box nor a further copy, though it is a new vendor
    // like any other.
    EXPECT_FALSE(copy->CreateMultipleCheckBox->GetVisible());
    EXPECT_FALSE(copy->CopyButton->GetVisible());
}

TEST_F(VendorEditFormTest, CreateMultipleVendorRecordsOpensAFreshNewVendor)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(Connection());
    EXPECT_FALSE(form->CreateMultipleCheckBox->GetChecked());
    form->CreateMultipleCheckBox->SetChecked(true);
    form->PrimaryNameEdit->SetText("First Of Many");
    form->SaveButton->Click();
    // The choice is written to the user's settings during the save, which is how the next window
    // starts with the box ticked.
    EXPECT_TRUE(TVendorRegistryInterface().GetCreateMultipleVendors());
    // The next window is looked for only after the pending events have run.
    ui::testing::ProcessEvents();
    auto* next = dynamic_cast<TVendorEditForm*>(FindOpenWindow("TVendorEditForm"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, form);
    EXPECT_EQ(next->GetRecordState(), rsNew);
    // The new window starts empty; the name just saved is not carried over.
    EXPECT_EQ(next->PrimaryNameEdit->GetText(), "");
    EXPECT_TRUE(next->CreateMultipleCheckBox->GetChecked());
    TVendorRegistryInterface().SetCreateMultipleVendors(false);
}

TEST_F(VendorEditFormTest, TheNewVendorActionOpensTheEditor)
{
    // Puts the vendor window's factory into the registry, which OpenModuleWindow looks up by class
    // name.
    TVendorEditForm::RegisterWindow();
    TWindowRequest request;
    request.ClassName = "TVendorEditForm";
    request.Connection = Connection();
    auto* form = dynamic_cast<TVendorEditForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetRecordState(), rsNew);
    // Takes the factory out again so that it does not reach later cases; the open window stays
    // usable.
    RegisterWindowFactory("TVendorEditForm", nullptr);
    // "Configure" opens the EDIFACT configuration of the vendor being made.
    Responder().ExpectForm("TConfigureEDIFACTForm", mrCancel);
    form->VendorTypeCombo->SetItemIndex(1);
    form->VendorTypeChange();
    form->ConfigureButton->Click();
    // An announced form that never opened would still be pending, so zero shows that Configure
    // opened it.
    EXPECT_EQ(Responder().Pending(), 0u);
    // The commands whose windows are not built yet say so.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    form->AccountManagementMenuItem->Click();
}

TEST_F(VendorEditFormTest, TheCustomerDatabaseShowsTheRatesAndTheFetcherNotTheContract)
{
    // A login to a customer database: general parameter 156 set.
    server_->Parameters().LoadText("0 156 tree 1", "test");
    // A second login, made after the parameter is set. The fixture's own session logged in before
    // that, which the second half of the case relies on.
    opac_test::TOPACSession customer(server_->Port(), "alice", "secret");
    ASSERT_TRUE(customer.IsInitialized());
    // The database flag is read through the current connection, so the provider must be in place
    // before the window is opened. The lambda refers to the local session, which has to outlive
    // its use.
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &customer.Connection(); });
    ASSERT_TRUE(TQelDatabaseFlag::IsSet());
    TVendorEditForm* form = TVendorEditForm::OpenVendor(&customer.Connection(), "3");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->QelPage->GetTabVisible());
    EXPECT_FALSE(form->ContractCheckBox->GetVisible());
    EXPECT_TRUE(form->FetcherCombo->GetVisible());
    ASSERT_GT(form->FetcherCombo->GetItems().GetCount(), 1);
    EXPECT_EQ(form->FetcherCombo->GetItems()[0], "No Selection");
    EXPECT_EQ(form->FetcherCombo->GetItemIndex(), 0);
    // Frees the customer window while its session is still alive.
    FreeWindows();
    // Now the fixture's earlier login answers for the flag, and the same window shows the contract
    // box and hides the rates page and the fetcher.
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return Connection(); });
    TVendorEditForm* elsewhere = Open("1");
    SetCurrentConnectionProvider(nullptr);
    EXPECT_FALSE(elsewhere->QelPage->GetTabVisible());
    EXPECT_TRUE(elsewhere->ContractCheckBox->GetVisible());
    EXPECT_FALSE(elsewhere->FetcherCombo->GetVisible());
}

// Edits one rate in each tree, one ended by the tree and one by Enter, then checks both after a
// save.
TEST_F(VendorEditFormTest, ABindingRateIsEditedInPlaceInTheInvoiceCurrencyAndSaved)
{
    server_->Parameters().LoadText("0 156 tree 1", "test");
    opac_test::TOPACSession customer(server_->Port(), "alice", "secret");
    ASSERT_TRUE(customer.IsInitialized());
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &customer.Connection(); });
    const auto rows = acq_test::TreeRows;
    TVendorEditForm* form = TVendorEditForm::OpenVendor(&customer.Connection(), "4");
    ASSERT_NE(form, nullptr);
    form->Pages->SetActivePage(form->QelPage);
    // Without the binding module's lists the ids stand for the names.
    EXPECT_EQ(rows(form->BindingRateTree), (Strings{"1|1|12.5", "1|2|16", "2|1|9"}));
    EXPECT_EQ(rows(form->AttributeRateTree), (Strings{"3|2.5"}));
    ui::TVirtualNode* second = form->BindingRateTree->GetRoot(1);
    // The same node and column become editable below, so it is the view mode that refuses here.
    EXPECT_FALSE(form->BindingRateTree->EditNode(second, 2)) << "view mode";

    form->EditButton->Click();
    ASSERT_TRUE(form->IsEditable());
    // The node is fetched again because going into edit mode may have rebuilt the tree.
    second = form->BindingRateTree->GetRoot(1);
    EXPECT_FALSE(form->BindingRateTree->EditNode(second, 0)) << "only the rate is edited";
    ASSERT_TRUE(form->BindingRateTree->EditNode(second, 2));
    auto* link = dynamic_cast<TCurrencyEditLink*>(form->BindingRateTree->GetEditLink());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Edit()->GetCurrencyCode(), "EUR");
    // Ten-thousandths again: the 16 in the tree is 160000 in the edit, and 175000 shows as 17.5.
    EXPECT_EQ(link->GetValue(), 160000);
    link->SetValue(175000);
    // Ending the edit writes the value to the row; until then it is only in the edit.
    form->BindingRateTree->EndEditNode();
    EXPECT_EQ(rows(form->BindingRateTree)[1], "1|2|17.5");
    // In this tree the rate is column 1, as a row has one id before it instead of two.
    ASSERT_TRUE(form->AttributeRateTree->EditNode(form->AttributeRateTree->GetRoot(0), 1));
    auto* attributeLink = dynamic_cast<TCurrencyEditLink*>(form->AttributeRateTree->GetEditLink());
    ASSERT_NE(attributeLink, nullptr);
    attributeLink->SetValue(30000);
    // Enter takes the rate.
    ui::testing::PressKey(attributeLink->Edit(), ui::vk::Return);
    EXPECT_FALSE(form->AttributeRateTree->IsEditing());
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    FreeWindows();

    TVendorEditForm* again = TVendorEditForm::OpenVendor(&customer.Connection(), "4");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rows(again->BindingRateTree), (Strings{"1|1|12.5", "1|2|17.5", "2|1|9"}));
    EXPECT_EQ(rows(again->AttributeRateTree), (Strings{"3|3"}));
    auto rates = ListItems<IVendorBindingRateRecord>(again->GetVendor()->GetBindingRates());
    ASSERT_EQ(rates.size(), 3u);
    // The changed rate keeps the currency it was edited in.
    EXPECT_EQ(rates[1]->GetRate()->GetCurrencyCode(), "EUR");
    // The local session ends with this function, before TearDown runs, so the windows using it and
    // the provider that refers to it must go here.
    FreeWindows();
    SetCurrentConnectionProvider(nullptr);
}

}  // namespace
}  // namespace halvex
