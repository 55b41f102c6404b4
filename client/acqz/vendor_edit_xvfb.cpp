// "Edit Vendor" on a real X server (run under xvfb-run) over the stand-in
// server: a screenshot of each page of a demo vendor; by keyboard alone a
// new vendor entered from the primary name (its name, its order address, a
// customer account saved with Enter, then the window's Save), a demo
// vendor opened, edited and saved from its Edit button, and a demo
// account's fund summary read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class VendorEditXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace("vendoreditxvfb");
        // The general currency controller with the server's euros, as
        // program start installs it.
        controller_.LoadFormats({{std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        InstallSharedCurrencyController(&controller_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        RegisterVendorRecordClasses();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        // As the program does after the login.
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        while (ui::TForm* form = FindOpenEditor()) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        folders_.reset();
        alarm(0);
    }
    // Logged in again once the server answers as the customer database
    // (general parameter 156), which the flags then read.
    TConnection* CustomerLogIn()
    {
        server_->Parameters().LoadText("0 156 tree 1", "test");
        handler_.FreeConnection(connection_);
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        return connection_;
    }
    static ui::TForm* FindOpenEditor()
    {
        for (ui::TForm* form : ui::Application().Forms())
            if (dynamic_cast<TVendorEditForm*>(form) && form->GetVisible()) return form;
        return nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TCurrencyController controller_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using VendorEditScreenshot = VendorEditXvfb;
using VendorEditKeyboard = VendorEditXvfb;

TEST_F(VendorEditScreenshot, EachPageOfADemoVendor)
{
    TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, "1");
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 1").Pause(300);
    const char* names[] = {"contact", "acquisitions", "edifact", "notes", "accounts", "renewals"};
    for (int page = 0; page < 6; ++page)
        script.Do([form, page] { form->Pages->SetActivePageIndex(page); })
            .Pause(250)
            .Do([form, name = std::string(names[page])] {
                const ui::TBitmap shot = form->Snapshot();
                EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
                EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/vendor_edit_" + name + ".png"));
            });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VendorEditScreenshot, TheBindingRatesOfTheCustomerDatabase)
{
    TConnection* customer = CustomerLogIn();
    ASSERT_TRUE(TQelDatabaseFlag::IsSet());
    TVendorEditForm* form = TVendorEditForm::OpenVendor(customer, "4");
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 4")
        .Do([form] { form->Pages->SetActivePage(form->QelPage); })
        .Pause(250)
        .Do([form] {
            const ui::TBitmap shot = form->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/vendor_edit_qel.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VendorEditKeyboard, ANewVendorWithAnAccountByKeyboard)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(connection_);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Create New Vendor")
        .ExpectFocus("PrimaryNameEdit")
        .Type("Keyboard Books")
        .Keys("Tab")
        .ExpectFocus("AddressEdit1")
        .Type("Ms Keys");
    for (int page = 0; page < 4; ++page) script.Keys("ctrl+Tab");
    script.ExpectFocus("CustomerAccountsTree")
        .Keys("Tab Tab Tab")
        .ExpectFocus("AccountNewButton")
        .Keys("space")
        .ExpectFocus("AccountNameEdit")
        .Type("Main")
        .Keys("Tab")
        .ExpectFocus("AccountIdEdit")
        .Type("KB-1")
        .Keys("Return")
        .WaitFor("the account saved", [form] { return form->CustomerAccountsTree->GetItems().GetCount() == 1; })
        // Past the account's buttons, its sub-pages' tab, the contract
        // controls and the two check boxes below the pages.
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the vendor saved", [form] { return form->GetRecordState() == rsOpen; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::string id = std::to_string(form->GetVendor()->GetVendorId());
    EXPECT_EQ(form->GetCaption().rfind("View Vendor - ID " + id, 0), 0u) << form->GetCaption();

    // The server holds the vendor with its order address and account.
    TVendorEditForm* again = TVendorEditForm::OpenVendor(connection_, id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PrimaryNameEdit->GetText(), "Keyboard Books");
    EXPECT_EQ(again->AddressTabs->GetTabIndex(), 0);
    EXPECT_EQ(again->AddressEdits[0]->GetText(), "Ms Keys");
    ASSERT_EQ(again->CustomerAccountsTree->GetItems().GetCount(), 1);
    EXPECT_EQ(again->CustomerAccountsTree->GetItems().GetItem(0)->GetCaption(), "KB-1");
}

TEST_F(VendorEditKeyboard, ADemoVendorIsOpenedEditedAndSavedByKeyboard)
{
    TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, "1");
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 1")
        .ExpectFocus("EditButton")
        .Keys("space")
        .WaitForWindow("Edit Vendor - ID 1")
        .ExpectFocus("PrimaryNameEdit")
        .Keys("ctrl+Tab")
        .ExpectFocus("ClaimTransmissionCombo")
        // Past the claim's up-down edits (their arrows take no Tab).
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("LeadTimeEdit")
        .Type("14")
        .Keys("Up")
        .WaitFor("the lead time stepped", [form] { return form->LeadTimeEdit->GetText() == "15"; })
        .Keys("Tab")
        .ExpectFocus("CancellationPeriodEdit")
        // Down stops at 0; Up steps from there.
        .Keys("Down Up Up")
        .WaitFor("the period stepped", [form] { return form->CancellationPeriodEdit->GetText() == "2"; })
        // Back to the page's first control, then back past the page tabs
        // and the window's Close and Delete buttons to Save.
        .Keys("ctrl+shift+Tab")
        .ExpectFocus("PrimaryNameEdit")
        .Keys("ctrl+Tab")
        .ExpectFocus("ClaimTransmissionCombo")
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("View Vendor - ID 1");
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetRecordState(), rsOpen);

    // The server holds the new terms.
    while (ui::TForm* open = FindOpenEditor()) ui::TComponent::Free(open);
    TVendorEditForm* again = TVendorEditForm::OpenVendor(connection_, "1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->LeadTimeEdit->GetText(), "15");
    EXPECT_EQ(again->CancellationPeriodEdit->GetText(), "2");
}

TEST_F(VendorEditKeyboard, TheFundSummaryOfADemoAccountByKeyboard)
{
    TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, "1");
    ASSERT_NE(form, nullptr);
    const auto yearKeys = [form] {
        std::string keys = "Home";
        for (int i = 0; i < form->FiscalYearListBox->GetItems().GetCount(); ++i) {
            if (form->FiscalYearListBox->GetItems()[i].find("2026") != std::string::npos) return keys + " space";
            keys += " Down";
        }
        return std::string("Escape");
    };
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 1").ExpectFocus("EditButton");
    for (int page = 0; page < 4; ++page) script.Keys("ctrl+Tab");
    script.ExpectFocus("CustomerAccountsTree")
        .WaitFor("the first account shown", [form] { return form->CustomerAccountsTree->GetItemIndex() == 0; })
        // In view mode the account's edits and buttons are off: the next
        // stop is the account's sub-page tabs.
        .Keys("Tab")
        .ExpectFocus("AccountPages")
        .Keys("Right Right")
        .WaitFor("the summary sub-page",
                 [form] { return form->AccountPages->GetActivePage() == form->AccountSummaryPage; })
        .Keys("Tab")
        .ExpectFocus("FiscalYearListBox")
        .Keys("the fiscal year 2026", yearKeys)
        .WaitFor("Apply enabled", [form] { return form->ApplyAcctSumButton->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("ApplyAcctSumButton")
        .Keys("space")
        .WaitFor("the server's sums", [form] { return form->TotalAllocationLabel->GetValue() == 80000000; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->TotalExpenditureLabel->GetValue(), 4350000);
    EXPECT_EQ(form->AccountBalanceLabel->GetValue(), 73150000);
    EXPECT_EQ(form->AccountBalanceLabel->GetCaption(), controller_.FormatAmount("EUR", 73150000));
}

// On the customer database: Edit, Ctrl+Tab to the binding rates, F2 on the
// second rate, a new rate typed and taken with Enter, then Save.
TEST_F(VendorEditKeyboard, ABindingRateIsTypedInPlaceAndSaved)
{
    TConnection* customer = CustomerLogIn();
    TVendorEditForm* form = TVendorEditForm::OpenVendor(customer, "4");
    ASSERT_NE(form, nullptr);
    ui::TStringTree* rates = form->BindingRateTree;
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 4")
        .ExpectFocus("EditButton")
        .Keys("space")
        .WaitForWindow("Edit Vendor - ID 4")
        .ExpectFocus("PrimaryNameEdit");
    for (int page = 0; page < 6; ++page) script.Keys("ctrl+Tab");
    script.ExpectFocus("BindingRateTree")
        .Keys("Down")
        .WaitFor("the second rate focused", [rates] { return rates->GetFocusedNode() == rates->GetRoot(1); })
        .Keys("F2")
        .WaitFor("the rate edited", [rates] { return rates->IsEditing(); })
        .Type("17")
        .Keys("Return")
        .WaitFor("the rate taken",
                 [rates] { return !rates->IsEditing() && rates->GetText(rates->GetRoot(1), 2) == "17"; })
        .ExpectFocus("BindingRateTree")
        // Back past the rate pages' tabs, the window's page tabs and its
        // Close and Delete buttons to Save.
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("View Vendor - ID 4");
    script.Start();
    EXPECT_TRUE(script.Finish());

    while (ui::TForm* open = FindOpenEditor()) ui::TComponent::Free(open);
    TVendorEditForm* again = TVendorEditForm::OpenVendor(customer, "4");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->BindingRateTree->GetText(again->BindingRateTree->GetRoot(1), 2), "17");
    EXPECT_EQ(again->BindingRateTree->GetText(again->BindingRateTree->GetRoot(0), 2), "12.5");
}

// Another institution's vendor is only viewed: Copy beside Close, the
// institution chooser answered with Enter, the copy saved; then the copy is
// deleted from its Edit button's neighbour and its window closes.
TEST_F(VendorEditKeyboard, AnotherInstitutionsVendorIsCopiedAndTheCopyDeleted)
{
    TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, "3");
    ASSERT_NE(form, nullptr);
    TVendorEditForm* copy = nullptr;
    const auto findCopy = [form, &copy] {
        for (ui::TForm* open : ui::Application().Forms())
            if (auto* editor = dynamic_cast<TVendorEditForm*>(open); editor && editor != form && editor->GetVisible())
                copy = editor;
        return copy != nullptr;
    };
    int32_t copiedId = -1;
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 3")
        .ExpectFocus("CloseButton")
        .Keys("shift+Tab")
        .ExpectFocus("CopyButton")
        .Keys("space")
        .WaitForWindow("Select Institution To Copy To")
        .Keys("Return")
        .WaitForWindow("Create New Vendor")
        .WaitFor("the copy's window", findCopy)
        .ExpectFocus("PrimaryNameEdit")
        .Keys("ctrl+Tab")
        .ExpectFocus("ClaimTransmissionCombo")
        // Back past the page tabs and Close (Copy is hidden, Delete off).
        .Keys("shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("View Vendor - ID ")
        .Do([&copy, &copiedId] { copiedId = copy->GetVendor()->GetVendorId(); })
        .ExpectFocus("EditButton")
        .Keys("Tab")
        .ExpectFocus("DeleteButton")
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the copy's window closed", [form] {
            for (ui::TForm* open : ui::Application().Forms())
                if (auto* editor = dynamic_cast<TVendorEditForm*>(open); editor && editor != form && editor->GetVisible())
                    return false;
            return true;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_GT(copiedId, 0);
    EXPECT_NE(copiedId, 3);
    // The server has no vendor of that id any more.
    EXPECT_EQ(TVendorEditForm::OpenVendor(connection_, std::to_string(copiedId)), nullptr);
}

}  // namespace
}  // namespace halvex
