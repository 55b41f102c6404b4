// The account windows on a real X server (run under xvfb-run) over the
// stand-in server as alice: one screenshot each of the management window,
// the editor in its three modes, the allocation and the fund transfer; and
// the main road by keyboard alone from the fiscal-year list: into the tree,
// an account expanded and modified, funds added to one, money moved between
// two.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/accounts/add_acct_form.h"
#include "client/acqz/accounts/fund_transfer_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture that runs a test server and the real window in one process. The steps drive form_ on
// screen, while the expectations read the server's own catalogue, so a change counts once the
// server holds it, whatever the tree shows.
class AccountWindowsXvfb : public ::testing::Test {
protected:
    // The order matters: the server must be up before LogIn can take its port, the response and
    // record classes are registered before the first request of the window, and LoadOPACParameters
    // needs the logged-in connection.
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process by default, so a run that hangs inside a window's message loop
        // stops after 150 seconds instead of blocking the whole test run. TearDown cancels it with
        // alarm(0).
        alarm(150);
        folders_.emplace("accountwindowsxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        RegisterAcquisitionsAddResponse();
        RegisterAccountRecordClass();
        RegisterVendorRecordClasses();
        // The general currency controller, as program start installs it: dollars and euros.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("EUR"), int64_t(110), int64_t(2), std::string("Euro"), std::string("EUR "), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(0),
             int64_t(110), int64_t(2)},
        });
        InstallSharedCurrencyController(controller_.get());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    // Takes things down from user to used: the form still refers to the connection, the connection
    // talks to the server, and the shared currency pointer is cleared before the controller behind
    // it is destroyed. Freeing the form also frees its open editors.
    void TearDown() override
    {
        if (form_) ui::TComponent::Free(form_);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        controller_.reset();
        folders_.reset();
        alarm(0);
    }
    // Create, SetConnection and Open follow the order the window's own factory uses. form_ is set
    // before Open runs, because script steps reach the window through it.
    TAcqzAcctSumForm* Open()
    {
        form_ = ui::Create<TAcqzAcctSumForm>(&ui::Application());
        form_->SetConnection(connection_);
        form_->Open();
        return form_;
    }
    // Reads the server's stored amount, not the client's record. An unknown id gives -1, which
    // matches none of the expected sums.
    int64_t Allocation(int64_t id)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == id) return row.Allocation;
        return -1;
    }
    // An id without a row gives a value-initialised row, so the checks on vendor 1 and customer
    // account 1 fail instead of crashing.
    server::TAccountRow Row(int64_t id)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == id) return row;
        return {};
    }
    std::string RowName(int64_t id)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == id) return row.Name;
        return "";
    }
    // Searches from the last component back, so the window opened latest is found first. A closed
    // window can stay a component for a while after its release, hence the IsReleased test;
    // without it a step could pick up the previous window. Gives nullptr when there is none.
    template <class T>
    T* Child(ui::TComponent* owner)
    {
        for (int i = owner->GetComponentCount() - 1; i >= 0; --i)
            if (auto* found = dynamic_cast<T*>(owner->GetComponent(i)); found && !found->IsReleased()) return found;
        return nullptr;
    }
    // Checks that something was drawn before saving, so a blank picture fails the test under the
    // name of its window.
    static void Shoot(ui::TForm* form, const std::string& name)
    {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // A plain pointer: the application object owns the form and TearDown frees it.
    TAcqzAcctSumForm* form_ = nullptr;
    // From the window's first focus into the accounts, General Fund expanded
    // (one fetch) and Down taken to its first account.
    TKeyScript& IntoGeneralFund(TKeyScript& script)
    {
        // Adds steps to the caller's script and returns it, so a test can go on chaining. The
        // first wait relies on Open making the fiscal-year list the active control. Right starts
        // the fetch through the tree's expanding event, and Down has to wait until the node is
        // open, or there would be no child to move to.
        return script.WaitForWindow("Account Management")
            .WaitFor("the fiscal-year list has the keys", [this] { return form_->fiscalBox->Focused(); })
            .Keys("Tab")
            .ExpectFocus("AccountsTreeView")
            .Keys("Right")
            .WaitFor("General Fund expanded",
                     [this] { return form_->AccountsTreeView->GetItems().GetRoot(0)->GetExpanded(); })
            .Keys("Down");
    }
};

using AccountWindowsScreenshot = AccountWindowsXvfb;
using AccountWindowsKeyboard = AccountWindowsXvfb;

// Works through button clicks on a single management window, closing each child window before the
// next one opens, so the screenshots don't depend on keyboard focus.
TEST_F(AccountWindowsScreenshot, ManagementEditorAllocationAndTransfer)
{
    TKeyScript script;
    script.WaitForWindow("Account Management")
        .Do([this] {
            ui::TTreeNode* general = form_->AccountsTreeView->GetItems().GetRoot(0);
            general->SetExpanded(true);
            // Serials: a vendor with a customer account, one of its accounts disabled.
            for (int i = 0; i < general->GetCount(); ++i)
                if (general->GetItem(i)->GetText() == "Serials") form_->AccountsTreeView->SetSelected(general->GetItem(i));
        })
        .Pause(300)
        .Do([this] { Shoot(form_, "account_management"); });
    // The editor in view, modify and add.
    for (const char* mode : {"view", "modify", "add"})
        script
            .Do([this, mode] {
                // The closure copies the pointer, which refers to a string literal, so it is still
                // valid when the step runs after the loop has ended.
                const std::string m = mode;
                // Add uses the selected account as the parent of the new one, while view and
                // modify open the selected account itself.
                if (m == "add") form_->AddBtn->Click();
                else if (m == "view") form_->ViewBtn->Click();
                else form_->ModifyBtn->Click();
            })
            .WaitFor(std::string("the editor in ") + mode,
                     [this] { return !form_->Editors().empty() && form_->Editors().back()->GetVisible(); })
            .Pause(300)
            .Do([this, mode] {
                TAcqzAddAcctForm* editor = form_->Editors().back();
                Shoot(editor, std::string("account_editor_") + mode);
                // Goes through the editor's cancel path, which gives back an account fetched for
                // modifying. The next mode waits until Editors() is empty, so that back() can't
                // return the editor that is just closing.
                editor->CancelAndClose();
            })
            .WaitFor("the editor closed", [this] { return form_->Editors().empty(); });
    script.Do([this] { form_->AllocateBtn->Click(); })
        .WaitForWindow("Account Allocation")
        .Pause(300)
        .Do([this] {
            auto* allocation = Child<TAcqzAccountAllocationForm>(form_);
            Shoot(allocation, "account_allocation");
            allocation->Close();
        })
        .Do([this] { form_->FundTransferBtn->Click(); })
        .WaitForWindow("Fund Transfer")
        .Pause(300)
        .Do([this] {
            auto* transfer = Child<TAcqzFundTransferForm>(form_);
            Shoot(transfer, "fund_transfer");
            transfer->Close();
        });
    // Start may come before Open here because the script begins by waiting for the window, which
    // Open shows once the first accounts have arrived.
    script.Start();
    Open();
    EXPECT_TRUE(script.Finish(120000));
}

// One long script with an order to keep: the edit, the allocation and the transfer each wait for
// their message box and for the management window to return before the next shortcut is sent. The
// server's rows are checked once at the end.
TEST_F(AccountWindowsKeyboard, ModifyAllocateAndTransferByKeys)
{
    TKeyScript script;
    // General Fund is selected: Right expands it, Down to Books.
    IntoGeneralFund(script)
        .WaitFor("Books selected",
                 [this] {
                     // The selection can be null while the tree is changing, so it is tested
                     // before its text is read.
                     return form_->AccountsTreeView->GetSelected() &&
                            form_->AccountsTreeView->GetSelected()->GetText() == "Books";
                 })
        .Keys("alt+m")
        .WaitForWindow("Modify Account")
        .ExpectFocus("NameEdit")
        // The first vendor (Acme), then its one enabled customer account.
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("VendorCombo")
        .Keys("Home")
        .WaitFor("Acme's accounts", [this] {
            // Guards against the editor not being there yet, then waits for the customer accounts
            // that follow from the vendor choice; moving on sooner would let Up act on the old
            // list.
            TAcqzAddAcctForm* editor = form_->Editors().empty() ? nullptr : form_->Editors().back();
            return editor && editor->CustomerAcctCombo->GetItems().GetCount() == 2;
        })
        .Keys("Tab")
        .ExpectFocus("CustomerAcctCombo")
        .Keys("Up")
        .WaitFor("the main account", [this] {
            // The eight shift+Tabs after this undo the seven Tabs to VendorCombo and the one to
            // CustomerAcctCombo. A control added to the editor between these stops changes both
            // counts.
            return form_->Editors().back()->CustomerAcctCombo->GetText() == "Main account";
        })
        .Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("NameEdit")
        .Keys("End")
        .Type(" and Media")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Account Management")
        .WaitFor("the tree back", [this] { return form_->AccountsTreeView->GetEnabled(); })
        .ExpectFocus("AccountsTreeView")
        // Funds added to the selected General Fund.
        .Keys("alt+a")
        .WaitForWindow("Account Allocation")
        .ExpectFocus("AllocateEdit")
        .Type("100")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Account Management")
        .Keys("alt+f")
        .WaitForWindow("Fund Transfer")
        .ExpectFocus("AmountEdit")
        .Type("25")
        .Keys("Tab")
        .ExpectFocus("AccountsTreeView")
        // General Fund (the first) as source, Branch Fund below it as target.
        .Keys("Tab")
        .ExpectFocus("SourceBtn")
        .Keys("space")
        .WaitFor("the source", [this] {
            // Waiting for the stored id, not just for the key press, makes sure the tree selection
            // was taken before the next step moves it.
            auto* transfer = Child<TAcqzFundTransferForm>(form_);
            return transfer && transfer->GetSourceId() == 1;
        })
        .Keys("shift+Tab")
        .ExpectFocus("AccountsTreeView")
        .Keys("Down")
        .Keys("Tab Tab")
        .ExpectFocus("TargetBtn")
        .Keys("space")
        .WaitFor("the target", [this] {
            // From TargetBtn the three shift+Tabs pass SourceBtn and AccountsTreeView and end in
            // AmountEdit, the reverse of the way in. Return is then pressed in the edit, not on a
            // button.
            auto* transfer = Child<TAcqzFundTransferForm>(form_);
            return transfer && transfer->GetTargetId() == 7;
        })
        .Keys("shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("AmountEdit")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Account Management");
    Open();
    // Keys need a window that is really on screen, so the test stops here, before any key is sent,
    // if it doesn't appear.
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    script.Start();
    EXPECT_TRUE(script.Finish(120000));
    EXPECT_EQ(RowName(2), "Books and Media");
    EXPECT_EQ(Row(2).Vendor, 1);
    EXPECT_EQ(Row(2).CustomerAccount, 1);
    // The typed amounts reach the server in hundredths: 100 adds 10000 and 25 moves 2500. Account
    // 1 gains the first and loses the second, ending at 5007500, and account 7 ends at 602500.
    EXPECT_EQ(Allocation(1), 5000000 + 10000 - 2500);
    EXPECT_EQ(Allocation(7), 600000 + 2500);
}

// The vendor list is a list without an edit part whose entries are the
// vendors' names: typed letters go on from one another, so "riverside p"
// passes Riverside Bindery and stops at Riverside Paper Books.
TEST_F(AccountWindowsKeyboard, TypedLettersChooseTheVendor)
{
    // Compares the id attached to the chosen entry, not its text, so the check names one exact
    // vendor. An index below 0 means nothing is chosen, and the object must not be asked for then.
    // The steps copy this lambda, which is fine because it holds just the fixture pointer.
    const auto vendorShown = [this](int32_t id) {
        TAcqzAddAcctForm* editor = form_->Editors().empty() ? nullptr : form_->Editors().back();
        if (!editor) return false;
        const int index = editor->VendorCombo->GetItemIndex();
        return index >= 0 && ObjectId(editor->VendorCombo->GetItems().GetObject(index)) == id;
    };
    TKeyScript script;
    IntoGeneralFund(script)
        .Keys("alt+m")
        .WaitForWindow("Modify Account")
        .ExpectFocus("NameEdit")
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("VendorCombo")
        .Type("riv")
        .WaitFor("Riverside Bindery", [vendorShown] { return vendorShown(120); })
        .Type("erside p")
        .WaitFor("Riverside Paper Books", [vendorShown] { return vendorShown(250); });
    Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    script.Start();
    EXPECT_TRUE(script.Finish(120000));
}

}  // namespace
}  // namespace halvex
