// The account windows over the stand-in server as alice: the tree loaded
// one level per expansion, the deletion checks and their release, adding
// at the top and under a node, modifying (nothing changed, a change, a
// refusal that keeps the editor), allocating and removing funds, fund
// transfers with their checks, and the locks a second user meets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/accounts/add_acct_form.h"
#include "client/acqz/accounts/fund_transfer_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/organisation/locations.h"
#include "client/parameters/parameter_flags.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "client/shell/window_registry.h"

namespace halvex {
namespace {

using namespace ui;

// The refusal expected for "Books", the account that still has a child ("Old Stock" in the test
// data).
constexpr const char* kChildren =
    "Cannot delete the account: The account has children accounts. You must first delete the children accounts.";

// Each test runs against its own server, with alice logged in from SetUp. The helpers work on the
// window in form_, so OpenManagement or an assignment to form_ has to come before Top, Under,
// Select, Editor or Child. Message boxes are answered through Responder(): the answer and text are
// queued before the click that raises the box. Results are then checked on both sides, in the
// window's controls and in the server's rows, locks and log.
class AccountWindowsTest : public ui::testing::TUiTest {
protected:
    // The record classes and the add response are registered before the first session exists, so
    // they are in place for its first exchange. If the login assertion fails, gtest skips the test
    // body but still runs TearDown, which therefore has to cope with form_ being nullptr.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterAccountRecordClass();
        RegisterVendorRecordClasses();
        texts_.emplace();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
    }
    // Takes things down in the reverse order of their use: the window first, since it works on
    // alice's connection, then the sessions, then the server they are connected to, and last the
    // texts.
    void TearDown() override
    {
        // Events already queued are handled while the window still exists; the second round after
        // the free handles what the free itself queued, while the connections are still up.
        ui::testing::ProcessEvents();
        // The window's owner is the application, which outlives the test, so it has to be freed
        // here. A test whose window is already gone must set form_ to nullptr first, or it would
        // be freed twice.
        if (form_) TComponent::Free(form_);
        ui::testing::ProcessEvents();
        bob_.reset();
        alice_.reset();
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    TConnection* Alice() { return &alice_->Connection(); }

    // Opens the window on alice's connection and keeps it in form_. An earlier pointer in form_ is
    // overwritten without being freed, so a test that opens a second window has to dispose of the
    // first one itself.
    TAcqzAcctSumForm* OpenManagement()
    {
        form_ = ui::Create<TAcqzAcctSumForm>(&Application());
        form_->SetConnection(Alice());
        form_->Open();
        return form_;
    }
    // The top node or child named so.
    static TTreeNode* Node(TTreeNodes& nodes, TTreeNode* parent, const std::string& name)
    {
        // Looks at one level only, the direct children of the parent or the top nodes for nullptr,
        // and returns the first match in display order, or nullptr. Children not fetched yet are
        // not found, because the node then holds only the placeholder.
        const int count = parent ? parent->GetCount() : nodes.GetRootCount();
        for (int i = 0; i < count; ++i) {
            TTreeNode* node = parent ? parent->GetItem(i) : nodes.GetRoot(i);
            if (node->GetText() == name) return node;
        }
        return nullptr;
    }
    TTreeNode* Top(const std::string& name) { return Node(form_->AccountsTreeView->GetItems(), nullptr, name); }
    TTreeNode* Under(TTreeNode* parent, const std::string& name)
    {
        // Expanding comes first because it is what fetches the children; before that the only
        // child's text is "Dummy". The parent must not be nullptr.
        parent->SetExpanded(true);
        return Node(form_->AccountsTreeView->GetItems(), parent, name);
    }
    // Passing nullptr clears the selection, which the adding tests use to get a top account.
    void Select(TTreeNode* node) { form_->AccountsTreeView->SetSelected(node); }
    // Reads the server's own catalogue, not the client's tree, so it shows what was really stored.
    // Each call reads the rows anew and returns a copy; a deleted account gives nullopt, so
    // dereference the result directly only where the account must exist.
    std::optional<server::TAccountRow> Row(int64_t id)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == id) return row;
        return std::nullopt;
    }
    // Matches the exact number and takes the first row that has it, whatever its fiscal year.
    std::optional<server::TAccountRow> RowByNumber(const std::string& number)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Number == number) return row;
        return std::nullopt;
    }
    // Searches the whole log since the server started for the text as a part of a line. A hit
    // tells neither when nor how often something happened, and "account 4" would also be found in
    // a line about account 40.
    bool Logged(const std::string& line)
    {
        const std::vector<std::string> log = server_->Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    // The last entry of the window's editor list, or nullptr when none is open. Tests use the
    // nullptr to see that an editor has closed, and an unchanged pointer to see that it stayed
    // open.
    TAcqzAddAcctForm* Editor()
    {
        const std::vector<TAcqzAddAcctForm*> editors = form_->Editors();
        return editors.empty() ? nullptr : editors.back();
    }
    // Finds an open child window of the given type among the components of form_. It goes
    // backwards so that the latest one wins, and skips released ones, which may still be in the
    // component list after they have been closed.
    template <class T>
    T* Child()
    {
        for (int i = form_->GetComponentCount() - 1; i >= 0; --i)
            if (auto* found = dynamic_cast<T*>(form_->GetComponent(i)); found && !found->IsReleased()) return found;
        return nullptr;
    }
    // The edit takes its value as whole digits at the scale CurrencyAmountScale, so the parsed
    // text is rescaled first. Without that, "50" and "120.25" would give digits of different
    // scales.
    static void SetAmount(TOvelCurrencyEdit* edit, const char* amount)
    {
        edit->SetValue(TDecimalAmount::Parse(amount).Rescaled(CurrencyAmountScale).Digits);
    }

    // As the user picks an entry: the index, then the change event.
    static void Pick(TComboBox* combo, const std::string& text)
    {
        // IndexOf gives a negative index for an unknown text. The assertion then leaves only this
        // helper and not the calling test, which goes on with the old selection but is already
        // marked as failed.
        const int index = combo->GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        combo->SetItemIndex(index);
        // The handler is called by hand because other controls depend on it: picking a vendor, for
        // instance, has to refill the list of customer accounts.
        if (combo->OnChange) combo->OnChange(combo);
    }
    // Keeps the order of the list, so comparing the result with an expected vector checks the
    // sorting as well as the contents.
    static std::vector<std::string> Items(TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->GetItems().GetCount(); ++i) items.push_back(combo->GetItems()[i]);
        return items;
    }
    // Writes straight to the server's database, past the locks and the client. A tree that is
    // already loaded keeps its old record until it is refreshed. An id of -1 stands for no vendor
    // or no customer account.
    void SetVendor(int64_t account, int64_t vendor, int64_t customerAccount)
    {
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement(db, "UPDATE accounts SET vendor = ?, customer_account = ? WHERE id = ?")
                .Bind(1, vendor)
                .Bind(2, customerAccount)
                .Bind(3, account)
                .Run();
        });
    }

    // The members are declared in the order they are set up, so their destruction in reverse would
    // also end the sessions before the server and the texts last.
    std::optional<acq_test::TMessageTexts> texts_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
    // Created only by the test that needs a second user; resetting it in TearDown does nothing in
    // the others.
    std::unique_ptr<opac_test::TOPACSession> bob_;
    // Does not own the window; TearDown frees whatever it still points to.
    TAcqzAcctSumForm* form_ = nullptr;
};

// Counts fetches to prove the loading on demand: one for the year's root on opening, a second for
// General Fund, a third for Books. Collapsing and expanding a loaded node adds none.
TEST_F(AccountWindowsTest, TheTreeIsFetchedOneLevelPerExpansion)
{
    OpenManagement();
    ASSERT_TRUE(form_->GetVisible());
    EXPECT_EQ(form_->GetFiscalYearId(), 1);  // alice's institution's current year
    EXPECT_EQ(form_->GetFetchCount(), 1);
    TTreeNode* general = Top("General Fund");
    ASSERT_NE(general, nullptr);
    ASSERT_NE(Top("Branch Fund"), nullptr);
    EXPECT_EQ(form_->AccountsTreeView->GetItems().GetRootCount(), 2);
    // General Fund has three children on the server, but before the first expansion it holds
    // exactly one node, the placeholder that makes it expandable.
    ASSERT_EQ(general->GetCount(), 1);
    EXPECT_EQ(general->GetItem(0)->GetText(), kAccountPlaceholder);
    EXPECT_TRUE(form_->AddBtn->GetEnabled());
    EXPECT_TRUE(form_->FundTransferBtn->GetEnabled());

    general->SetExpanded(true);
    EXPECT_EQ(form_->GetFetchCount(), 2);
    EXPECT_TRUE(general->GetExpanded());
    std::vector<std::string> names;
    for (int i = 0; i < general->GetCount(); ++i) names.push_back(general->GetItem(i)->GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Books", "Serials", "Acme Deposit"}));
    // The node is closed and opened again, so the expansion runs a second time on children that
    // are already there.
    general->SetExpanded(false);
    general->SetExpanded(true);
    EXPECT_EQ(form_->GetFetchCount(), 2);  // loaded: no second fetch
    TTreeNode* books = Node(form_->AccountsTreeView->GetItems(), general, "Books");
    ASSERT_NE(books, nullptr);
    books->SetExpanded(true);
    EXPECT_EQ(form_->GetFetchCount(), 3);
    // This child is also the reason why the deletion of Books is refused in the next test.
    EXPECT_NE(Node(form_->AccountsTreeView->GetItems(), books, "Old Stock"), nullptr);
}

// Whether a deletion is refused for children, encumbrances or expenditures, or declined by the
// user, the account must still exist and its lock must be gone afterwards. A lock left behind
// would keep the account from other users.
TEST_F(AccountWindowsTest, RefusedAndDeclinedDeletionsGiveTheAccountBack)
{
    OpenManagement();
    TTreeNode* general = Top("General Fund");
    struct TCase {
        const char* Name;
        int64_t Id;
        TModalResult Answer;
        const char* Text;
    };
    // The first three cases are refusals that can only be acknowledged with OK. Branch Fund passes
    // those checks and gets as far as the question, which is answered with No.
    for (const TCase& c : {TCase{"Books", 2, mrOk, kChildren},
                           TCase{"Serials", 5, mrOk, "Cannot delete the account: The account has encumberances!"},
                           TCase{"Acme Deposit", 6, mrOk, "Cannot delete the account: The account has expenditures!"},
                           TCase{"Branch Fund", 7, mrNo, "Do you really want to delete the account?"}}) {
        // Looked up afresh in each round, so that no case relies on a node pointer kept across the
        // previous deletion attempt.
        general = Top("General Fund");
        TTreeNode* node = std::string(c.Name) == "Branch Fund" ? Top(c.Name) : Under(general, c.Name);
        ASSERT_NE(node, nullptr) << c.Name;
        Select(node);
        Responder().ExpectMessage(c.Answer, c.Text);
        form_->DeleteBtn->Click();
        // The log shows that the release reached the server, and the lock check below shows that
        // it took effect.
        EXPECT_TRUE(Logged("alice released account " + std::to_string(c.Id))) << c.Name;
        EXPECT_TRUE(Row(c.Id).has_value()) << c.Name;
        EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Account, c.Id)) << c.Name;
    }
    // A leaf without money goes once confirmed.
    server::TAccountRow spare;
    // A new leaf without money under Branch Fund (7). It is saved directly on the server, so the
    // tree learns of it only through the refresh below.
    spare.Id = 40;
    spare.FiscalYear = 1;
    spare.Parent = 7;
    spare.Number = "BRA-SPARE";
    spare.Name = "Spare";
    server::SaveAccount(server_->Catalogue(), spare);
    form_->RefreshBtn->Click();
    Select(Under(Top("Branch Fund"), "Spare"));
    // Two boxes come from one click: the question, then the confirmation. Both are queued
    // beforehand, in the order they appear.
    Responder().ExpectMessage(mrYes, "Do you really want to delete the account?");
    Responder().ExpectMessage(mrOk, "The account has been deleted.");
    form_->DeleteBtn->Click();
    EXPECT_FALSE(Row(40).has_value());
    EXPECT_TRUE(Logged("alice deleted account 40"));
    // Zero children also means no placeholder, since a node gets one only when its record has
    // children.
    EXPECT_EQ(Top("Branch Fund")->GetCount(), 0);  // refreshed: Branch Fund has no children now
}

// The selected node decides the parent: with nothing selected the new account goes to the top with
// parent 0, and with Branch Fund selected it goes under account 7.
TEST_F(AccountWindowsTest, AccountsAreAddedAtTheTopAndUnderANode)
{
    OpenManagement();
    struct TCase {
        const char* Under;  // empty: nothing selected, parent "0"
        const char* Number;
        int64_t Parent;
    };
    for (const TCase& c : {TCase{"", "TOP-NEW", 0}, TCase{"Branch Fund", "BRA-NEW", 7}}) {
        // An empty string in the case clears the selection; any other is the name of a top node.
        Select(*c.Under ? Top(c.Under) : nullptr);
        form_->AddBtn->Click();
        TAcqzAddAcctForm* editor = Editor();
        ASSERT_NE(editor, nullptr) << c.Number;
        // rfind with position 0 matches only at the very start, so this checks the beginning of
        // the caption and leaves the rest open.
        EXPECT_EQ(editor->GetCaption().rfind("Add Account", 0), 0u);
        // The box shows the parent's number, "BRA", while the stored row refers to the parent by
        // its id, 7.
        EXPECT_EQ(editor->ParentIDBox->GetText(), *c.Under ? "BRA" : "0");
        editor->IDEdit->SetText(c.Number);
        editor->NameEdit->SetText(std::string("New ") + c.Number);
        Responder().ExpectMessage(mrOk, "A new account is added.");
        editor->OKBtn->Click();
        // Lets the queued events run, so that the closed editor is gone before Editor() is asked
        // below.
        ui::testing::ProcessEvents();
        const std::optional<server::TAccountRow> row = RowByNumber(c.Number);
        ASSERT_TRUE(row.has_value()) << c.Number;
        EXPECT_EQ(row->Parent, c.Parent) << c.Number;
        EXPECT_EQ(row->FiscalYear, 1);
        EXPECT_EQ(row->Name, std::string("New ") + c.Number);
        EXPECT_EQ(Editor(), nullptr);
    }
    // The new child shows under its parent without a refresh.
    EXPECT_NE(Node(form_->AccountsTreeView->GetItems(), Top("Branch Fund"), "New BRA-NEW"), nullptr);
    EXPECT_NE(Top("New TOP-NEW"), nullptr);

    // The same number twice in one year is the server's refusal; the editor keeps it.
    Select(nullptr);
    // TOP-NEW was stored by the loop above, so this second use of the number gets past the
    // editor's own checks and is refused by the server.
    form_->AddBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    editor->IDEdit->SetText("TOP-NEW");
    editor->NameEdit->SetText("Again");
    Responder().ExpectMessage(mrOk, "The account number TOP-NEW is taken in this fiscal year");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    // The same editor is still open, in add mode and with its input, so the user can correct the
    // number and try again.
    ASSERT_EQ(Editor(), editor);
    EXPECT_EQ(editor->GetMode(), TAcqzAddAcctForm::kAdd);
    EXPECT_EQ(editor->NameEdit->GetText(), "Again");
}

// Each case passes the checks of the cases before it and fails the next one, which fixes the order
// as number, name, fund code. One message per click is expected, so the editor has to stop at the
// first failure.
TEST_F(AccountWindowsTest, TheEditorsChecksComeInOrder)
{
    OpenManagement();
    form_->AddBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    // Exactly at the limit: 35 characters are accepted in all three fields, and one more "X" makes
    // 36 and is refused.
    const std::string n35(35, 'N');
    struct TCase {
        std::string Number, Name, Fund, Text;
    };
    // Number and name count as missing when they hold nothing but blanks, as "  " and " " show. An
    // empty fund code is allowed.
    for (const TCase& c : {TCase{"  ", "A", "", "The account ID must be specified."},
                           TCase{n35 + "X", "A", "", "The account ID should be less than 35 characters in length."},
                           TCase{n35, " ", "", "The account name must be specified."},
                           TCase{n35, n35 + "X", "", "The account name must be less than 35 characters in length."},
                           TCase{n35, n35, n35 + "X", "The fund code should be less than 35 characters in length."}}) {
        editor->IDEdit->SetText(c.Number);
        editor->NameEdit->SetText(c.Name);
        editor->FundEdit->SetText(c.Fund);
        Responder().ExpectMessage(mrOk, c.Text);
        editor->OKBtn->Click();
        EXPECT_FALSE(RowByNumber(c.Number).has_value()) << c.Text;
    }
    // 35 characters pass.
    editor->FundEdit->SetText("");
    Responder().ExpectMessage(mrOk, "A new account is added.");
    // Number and name still hold the 35 characters of the last case; only the fund code was
    // cleared, so this click passes every check.
    editor->OKBtn->Click();
    EXPECT_TRUE(RowByNumber(n35).has_value());
}

// Takes Branch Fund through the three ends of a modification: nothing changed, so only the lock is
// given back; a change that is stored; and a change the server refuses.
TEST_F(AccountWindowsTest, ModifyWithoutChangeReleasesAndARefusalKeepsTheEditor)
{
    OpenManagement();
    Select(Top("Branch Fund"));
    form_->ModifyBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaption().rfind("Modify Account", 0), 0u);
    // The lock is taken when the editor opens, not when it saves, so it has to be given back even
    // if nothing is sent.
    EXPECT_TRUE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Account, 7));
    Responder().ExpectMessage(mrOk, "No change made to the account.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_TRUE(Logged("alice released account 7"));
    // Together with the release above this shows that an unchanged account is not sent to the
    // server at all.
    EXPECT_FALSE(Logged("alice modified account 7"));
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Account, 7));

    // A change goes to the server; the tree shows the new name.
    Select(Top("Branch Fund"));
    form_->ModifyBtn->Click();
    editor = Editor();
    editor->NameEdit->SetText("Branch Fund East");
    Responder().ExpectMessage(mrOk, "The account has been modified.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Row(7)->Name, "Branch Fund East");
    EXPECT_EQ(Row(7)->Allocation, 600000);  // the allocation moves only by transfers
    ASSERT_NE(Top("Branch Fund East"), nullptr);

    // Refused: the account went meanwhile; the editor keeps what was typed.
    Select(Top("Branch Fund East"));
    form_->ModifyBtn->Click();
    editor = Editor();
    // The row is deleted only after the editor has opened, so that opening succeeds and the
    // refusal comes from the save.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "DELETE FROM accounts WHERE id = 7").Run();
    });
    editor->NameEdit->SetText("Branch Fund West");
    Responder().ExpectMessage(mrOk, "Account 7 does not exist");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    // As with a refused addition, the editor stays open, here in modify mode with the typed name.
    ASSERT_EQ(Editor(), editor);
    EXPECT_EQ(editor->GetMode(), TAcqzAddAcctForm::kModify);
    EXPECT_EQ(editor->NameEdit->GetText(), "Branch Fund West");
}

// Runs one account, Serials (5), through combinations of vendor, customer account and mode. Modify
// offers the enabled accounts only; view adds the disabled ones with "Disabled " before the name.
// Once there is a vendor, the list ends with "No Customer Account".
TEST_F(AccountWindowsTest, CustomerAccountsOfferOnlyEnabledOnesAndShowAllInView)
{
    // Vendor 1: "Main account" (1) and the disabled "Old account" (2);
    // vendor 5: only the disabled "Freight account" (1).
    struct TCase {
        const char* What;
        int64_t Vendor, CustomerAccount;
        bool View;
        const char* PickVendor;  // chosen in the editor; nullptr: none
        std::vector<std::string> Items;
        // The text the customer account box shows. It is empty where the stored account is not in
        // the list: vendor 5 with account 1 in modify has only a disabled account, so nothing is
        // selected, whereas a stored -1 selects "No Customer Account".
        const char* Selected;
        // Tells whether the customer account box can be used: not in view, and not without a
        // vendor.
        bool Enabled;
    };
    const TCase cases[] = {
        {"modify", 1, 1, false, nullptr, {"Main account", "No Customer Account"}, "Main account", true},
        {"view", 1, 1, true, nullptr, {"Main account", "Disabled Old account", "No Customer Account"}, "Main account",
         false},
        {"view of a disabled one", 1, 2, true, nullptr,
         {"Main account", "Disabled Old account", "No Customer Account"}, "Disabled Old account", false},
        {"modify, none of the vendor's", 1, -1, false, nullptr, {"Main account", "No Customer Account"},
         "No Customer Account", true},
        {"all disabled, modify", 5, 1, false, nullptr, {"No Customer Account"}, "", true},
        {"all disabled, view", 5, 1, true, nullptr, {"Disabled Freight account", "No Customer Account"},
         "Disabled Freight account", false},
        {"a vendor picked", -1, -1, false, "Acme Library Supply", {"Main account", "No Customer Account"},
         "No Customer Account", true},
        {"no vendor", -1, -1, false, nullptr, {}, "", false},
    };
    OpenManagement();
    for (const TCase& c : cases) {
        // Each round sets the stored values anew and the refresh brings them into the tree, so the
        // cases do not depend on each other.
        SetVendor(5, c.Vendor, c.CustomerAccount);
        form_->RefreshBtn->Click();
        Select(Under(Top("General Fund"), "Serials"));
        (c.View ? form_->ViewBtn : form_->ModifyBtn)->Click();
        TAcqzAddAcctForm* editor = Editor();
        ASSERT_NE(editor, nullptr) << c.What;
        EXPECT_EQ(editor->VendorCombo->GetText(),
                  c.Vendor == 1 ? "Acme Library Supply" : c.Vendor == 5 ? "Harbour Freight Forwarding" : "None")
            << c.What;
        if (c.PickVendor) Pick(editor->VendorCombo, c.PickVendor);
        EXPECT_EQ(Items(editor->CustomerAcctCombo), c.Items) << c.What;
        EXPECT_EQ(editor->CustomerAcctCombo->GetText(), c.Selected) << c.What;
        EXPECT_EQ(editor->CustomerAcctCombo->GetEnabled(), c.Enabled) << c.What;
        EXPECT_EQ(editor->VendorCombo->GetEnabled(), !c.View) << c.What;
        // Filling the lists while the editor opens must not count as a change, even when the
        // stored account cannot be shown; only the user's pick does.
        EXPECT_EQ(editor->IsChanged(), c.PickVendor != nullptr) << c.What;
        // Closes without asking, even in the case with a picked vendor; the Cancel button would
        // raise a question there, for which no answer is queued.
        editor->CancelAndClose();
        ui::testing::ProcessEvents();
        ASSERT_EQ(Editor(), nullptr) << c.What;
    }
}

// Follows a vendor choice through three ends: sent with a new account, dropped by Cancel, and
// cleared by choosing "None". The record in the tree may take the choice over only once it has
// been sent.
TEST_F(AccountWindowsTest, TheChosenVendorAndAccountAreSentAndKeptOutOfTheTreeUntilThen)
{
    OpenManagement();
    // Added with Acme's main account.
    form_->AddBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->VendorCombo->GetText(), "None");
    // The complete list in order, with "None" sorted in among the names and not put first. A
    // vendor added to the server's test data has to be added here too.
    EXPECT_EQ(Items(editor->VendorCombo),
              (std::vector<std::string>{"Acme Library Supply", "Demo Books Ltd", "Demo Books Trading",
                                        "Harbour Freight Forwarding", "Harbour Lane Books", "Kestrel EDI Books",
                                        "Lakeside Mail Books", "Meadow Day Books", "None",
                                        "Nordic Subscription Agency", "Paging Press", "Paper Lane Books", "Quayside Books",
                                        "Quayside Mail Books", "Riverside Bindery", "Riverside Paper Books", "Riverside Receiving Books",
                                        "Tidewater EDI Books", "Verso Serials Agency", "Vista Periodicals",
                                        "Westbay Contract Books",
                                        "Zenith EDI Books", "Zwart Request Books"}));
    editor->IDEdit->SetText("VEN-NEW");
    editor->NameEdit->SetText("Vendor Fund");
    Pick(editor->VendorCombo, "Acme Library Supply");
    Pick(editor->CustomerAcctCombo, "Main account");
    Responder().ExpectMessage(mrOk, "A new account is added.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    std::optional<server::TAccountRow> row = RowByNumber("VEN-NEW");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Vendor, 1);
    EXPECT_EQ(row->CustomerAccount, 1);

    // Another vendor chosen, then Cancel: the tree's record keeps its own.
    Select(Under(Top("General Fund"), "Serials"));
    form_->ModifyBtn->Click();
    editor = Editor();
    // Kept to look at after the editor has closed, which works because the record belongs to the
    // tree and not to the editor.
    TXarRecAcqzAccount* record = editor->GetRecord();
    Pick(editor->VendorCombo, "Nordic Subscription Agency");
    EXPECT_EQ(Items(editor->CustomerAcctCombo), (std::vector<std::string>{"Subscriptions", "No Customer Account"}));
    // The vendor was changed, so Cancel asks first; No drops the change.
    Responder().ExpectMessage(mrNo, "Do you want to send this data to the server?");
    editor->CancelBtn->Click();
    ui::testing::ProcessEvents();
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_EQ(record->GetVendorId(), 1);
    EXPECT_EQ(record->GetCustomerAccountId(), 1);

    // No vendor chosen: the customer account goes with it.
    form_->ModifyBtn->Click();
    editor = Editor();
    // Serials is still selected, and the cancelled choice left its vendor in place, so this really
    // changes vendor 1 to none. The customer account box is disabled at once, and both ids are
    // stored as -1.
    Pick(editor->VendorCombo, "None");
    EXPECT_FALSE(editor->CustomerAcctCombo->GetEnabled());
    Responder().ExpectMessage(mrOk, "The account has been modified.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Row(5)->Vendor, -1);
    EXPECT_EQ(Row(5)->CustomerAccount, -1);
}

// Location, country and account type are shown only for a customer database. The test stores them
// there, looks at them in view, then modifies the account from an ordinary session to see that the
// hidden fields do not overwrite them.
TEST_F(AccountWindowsTest, CustomerDatabaseListsAreSentShownAndElsewhereHiddenButKept)
{
    // A login to a customer database: general parameter 156 set.
    server_->Parameters().LoadText("0 156 tree 1", "test");
    // A session of its own, logged in after the parameter was loaded; alice_ had logged in before
    // that.
    opac_test::TOPACSession customer(server_->Port(), "alice", "secret");
    ASSERT_TRUE(customer.IsInitialized());
    // The function refers to the local session, so it must be taken back before that session is
    // destroyed.
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &customer.Connection(); });
    // The customer's windows go before its connection does, however the test ends.
    struct TCustomerWindows {
        // A reference to form_ itself, so the guard sees the window that is assigned only after
        // the guard was made.
        TAcqzAcctSumForm*& Form;
        ~TCustomerWindows()
        {
            ui::testing::ProcessEvents();
            if (Form) TComponent::Free(Form);
            // Clearing the pointer keeps TearDown from freeing the window a second time.
            Form = nullptr;
            SetCurrentConnectionProvider(nullptr);
        }
    };
    // Declared after the session and therefore destroyed before it, also when a failed assertion
    // leaves the test early. Being an optional, it can also be ended earlier by hand, as happens
    // further down.
    std::optional<TCustomerWindows> customerWindows(std::in_place, form_);
    ASSERT_TRUE(TQelDatabaseFlag::IsSet());
    form_ = ui::Create<TAcqzAcctSumForm>(&Application());
    form_->SetConnection(&customer.Connection());
    form_->Open();
    Select(nullptr);
    form_->AddBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    ASSERT_NE(editor, nullptr);
    for (TControl* shown : std::initializer_list<TControl*>{editor->LocationCombo, editor->CountryCombo,
                                                           editor->AccountTypeCombo, editor->LocationLabel})
        EXPECT_TRUE(shown->GetVisible()) << shown->GetName();
    ASSERT_EQ(editor->AccountTypeCombo->GetItems().GetCount(), 7);
    ASSERT_GT(editor->LocationCombo->GetItems().GetCount(), 0);
    EXPECT_GE(editor->LocationCombo->GetItemIndex(), 0);  // the current location
    EXPECT_EQ(editor->CountryCombo->GetItemIndex(), 0);
    EXPECT_EQ(editor->CountryCombo->GetText(), "-------");
    const int lastLocation = editor->LocationCombo->GetItems().GetCount() - 1;
    // The location's id comes from the object behind the list item, since a position in the list
    // is not an id.
    const int32_t location = dynamic_cast<const TLocationItem*>(editor->LocationCombo->GetItems().GetObject(lastLocation))->Id;
    editor->IDEdit->SetText("CUS-NEW");
    editor->NameEdit->SetText("Customer Fund");
    Pick(editor->LocationCombo, editor->LocationCombo->GetItems()[lastLocation]);
    Pick(editor->CountryCombo, "China");
    // For the account type the position is the stored value: entry 2 of the list is saved as
    // AccountType 2.
    const std::string type = editor->AccountTypeCombo->GetItems()[2];
    Pick(editor->AccountTypeCombo, type);
    Responder().ExpectMessage(mrOk, "A new account is added.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    std::optional<server::TAccountRow> row = RowByNumber("CUS-NEW");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Location, location);
    EXPECT_EQ(row->AccountType, 2);
    // The country is stored as a code and shown by name: "China" in the list, "cc" in the row.
    EXPECT_EQ(row->Country, "cc");

    // In view the three show the stored values and cannot be changed.
    Select(Top("Customer Fund"));
    form_->ViewBtn->Click();
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->LocationCombo->GetItemIndex(), lastLocation);
    EXPECT_EQ(editor->CountryCombo->GetText(), "China");
    EXPECT_EQ(editor->AccountTypeCombo->GetText(), type);
    EXPECT_FALSE(editor->CountryCombo->GetEnabled());
    EXPECT_FALSE(editor->AccountTypeCombo->GetEnabled());
    editor->CancelAndClose();
    // Frees the customer's window and takes back its connection now, so that form_ is free for
    // alice's ordinary window.
    customerWindows.reset();

    // Elsewhere the rows are hidden and a modify keeps the stored values.
    OpenManagement();
    Select(Top("Customer Fund"));
    form_->ModifyBtn->Click();
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    for (TControl* hidden : std::initializer_list<TControl*>{editor->LocationCombo, editor->CountryCombo,
                                                            editor->AccountTypeCombo, editor->CountryLabel})
        EXPECT_FALSE(hidden->GetVisible()) << hidden->GetName();
    // Only the name is changed, so whatever is sent for the three hidden fields has to come from
    // the stored record.
    editor->NameEdit->SetText("Customer Fund Two");
    Responder().ExpectMessage(mrOk, "The account has been modified.");
    editor->OKBtn->Click();
    ui::testing::ProcessEvents();
    row = RowByNumber("CUS-NEW");
    EXPECT_EQ(row->Name, "Customer Fund Two");
    EXPECT_EQ(row->Location, location);
    EXPECT_EQ(row->AccountType, 2);
    EXPECT_EQ(row->Country, "cc");
}

// Saving adds the amount and Remove subtracts it. The server's row is checked, and the tree's
// record must follow in allocation, free balance and available balance without a refresh by hand.
TEST_F(AccountWindowsTest, AllocationAddsAndRemovalLowersTheThreeFigures)
{
    OpenManagement();
    TTreeNode* branch = Top("Branch Fund");
    Select(branch);
    form_->AllocateBtn->Click();  // not loaded yet: fetched first
    auto* allocation = Child<TAcqzAccountAllocationForm>();
    ASSERT_NE(allocation, nullptr);
    EXPECT_EQ(allocation->AccountNumberEdit->GetText(), "BRA");
    EXPECT_EQ(allocation->FiscalYearEdit->GetText(), "2026");

    // The direction comes from the button, so a negative amount is refused for both of them,
    // before anything changes.
    SetAmount(allocation->AllocateEdit, "-5");
    for (TButton* button : {allocation->SaveBtn, allocation->RemoveBtn}) {
        Responder().ExpectMessage(mrOk, "Cannot allocate a negative amount");
        button->Click();
    }
    EXPECT_EQ(Row(7)->Allocation, 600000);

    const TXarRecAcqzAccount* record = TAccountTree::RecordOf(branch);
    // The figures are copied before the update, because a fetched record that is shown in the
    // node's place frees the old one. For the same reason the record is taken from the node again
    // afterwards.
    const TDecimalAmount allocated = record->GetAllocation(), free = record->GetFreeBalance(),
                         available = record->GetAvailableBalance();
    SetAmount(allocation->AllocateEdit, "50");
    Responder().ExpectMessage(mrOk, "The account has been updated.");
    allocation->RemoveBtn->Click();
    ui::testing::ProcessEvents();
    // Rows hold amounts in hundredths: 50 is 5000, so 600000 becomes 595000.
    EXPECT_EQ(Row(7)->Allocation, 600000 - 5000);
    record = TAccountTree::RecordOf(branch);
    // The expected change for all three figures, written as a negative amount because there is one
    // helper that adds.
    const TDecimalAmount fifty = TDecimalAmount::Parse("-50");
    EXPECT_EQ(record->GetAllocation(), AddAmounts(allocated, fifty));
    EXPECT_EQ(record->GetFreeBalance(), AddAmounts(free, fifty));
    EXPECT_EQ(record->GetAvailableBalance(), AddAmounts(available, fifty));
    EXPECT_TRUE(form_->AccountsTreeView->GetEnabled());

    form_->AllocateBtn->Click();
    // The first allocation window has closed, so the old pointer must not be used any more.
    allocation = Child<TAcqzAccountAllocationForm>();
    SetAmount(allocation->AllocateEdit, "120.25");
    Responder().ExpectMessage(mrOk, "The account has been updated.");
    allocation->SaveBtn->Click();
    ui::testing::ProcessEvents();
    // Both movements add up: 595000 after the removal plus 12025 for 120.25 makes 607025.
    EXPECT_EQ(Row(7)->Allocation, 600000 - 5000 + 12025);
}

// Moves money from Branch Fund (7) to Books (2), after two attempts that fail: one without an
// amount, stopped by the window, and one with too much, refused by the server.
TEST_F(AccountWindowsTest, TransfersAreCheckedSentAndARefusalKeepsTheChoices)
{
    OpenManagement();
    form_->FundTransferBtn->Click();
    auto* transfer = Child<TAcqzFundTransferForm>();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(transfer->GetVisible());
    // The transfer window has a tree of its own, so its nodes have to be looked up and expanded
    // here and cannot be taken from the management window.
    TTreeNodes& nodes = transfer->AccountsTreeView->GetItems();
    TTreeNode* branch = Node(nodes, nullptr, "Branch Fund");
    TTreeNode* general = Node(nodes, nullptr, "General Fund");
    ASSERT_TRUE(branch && general);
    EXPECT_FALSE(transfer->SaveBtn->GetEnabled());

    transfer->AccountsTreeView->SetSelected(branch);
    transfer->SourceBtn->Click();
    EXPECT_EQ(transfer->SourceIdEdit->GetText(), "BRA");
    // A source alone is not enough; the button is enabled only once the target is set as well.
    EXPECT_FALSE(transfer->SaveBtn->GetEnabled());
    general->SetExpanded(true);
    TTreeNode* books = Node(nodes, general, "Books");
    ASSERT_NE(books, nullptr);
    transfer->AccountsTreeView->SetSelected(books);
    transfer->TargetBtn->Click();
    EXPECT_EQ(transfer->TargetIdEdit->GetText(), "GEN-BOOKS");
    EXPECT_TRUE(transfer->SaveBtn->GetEnabled());

    Responder().ExpectMessage(mrOk, "You must specify an amount to be transferred.");
    transfer->SaveBtn->Click();
    // 99999 is 9999900 in hundredths, far above the 600000 allocated to account 7. The window lets
    // it pass, and the server refuses it for lack of balance.
    SetAmount(transfer->AmountEdit, "99999");
    Responder().ExpectMessage(mrOk, "Account 7 has too little available balance");
    transfer->SaveBtn->Click();
    ui::testing::ProcessEvents();
    // After the refusal the window is still open with source 7 and target 2, so only the amount
    // has to be entered again.
    ASSERT_EQ(Child<TAcqzFundTransferForm>(), transfer);
    EXPECT_EQ(transfer->GetSourceId(), 7);
    EXPECT_EQ(transfer->GetTargetId(), 2);

    SetAmount(transfer->AmountEdit, "250");
    Responder().ExpectMessage(mrOk, "The fund transfer was completed successfully! ");
    transfer->SaveBtn->Click();
    ui::testing::ProcessEvents();
    // 250 is 25000 in hundredths: account 7 goes down to 575000 and account 2 up to 2025000, so
    // the sum stays the same.
    EXPECT_EQ(Row(7)->Allocation, 600000 - 25000);
    EXPECT_EQ(Row(2)->Allocation, 2000000 + 25000);
    EXPECT_EQ(Child<TAcqzFundTransferForm>(), nullptr);
    // The audit trail has the movement out and in, the log the transfer once,
    // each with alice (user 1) as the operator; the refused attempt left nothing.
    std::vector<std::string> logged;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement audit(db, "SELECT action, account_number, amount, operator FROM acq_audit ORDER BY id");
        while (audit.Step())
            logged.push_back(std::to_string(audit.Int(0)) + " " + audit.Text(1) + " " + std::to_string(audit.Int(2)) +
                             " " + std::to_string(audit.Int(3)));
        server::TStatement log(db, "SELECT action, account_number, operator FROM acq_translog"
                                   " WHERE action IN (103, 104) ORDER BY id");
        while (log.Step())
            logged.push_back(std::to_string(log.Int(0)) + " " + log.Text(1) + " " + std::to_string(log.Int(2)));
    });
    // Compares the full lists in the order of writing. Audit rows left by the refused 99999 would
    // stand at the front and make this fail.
    EXPECT_EQ(logged, (std::vector<std::string>{"6 BRA -25000 1", "6 GEN-BOOKS 25000 1", "104 GEN-BOOKS 1"}));
}

// Both refusals come from the window's own checks on saving. The allocations at the end show that
// no money moved in either year.
TEST_F(AccountWindowsTest, ATransferWithOnlyASourceOrAcrossYearsIsRefusedHere)
{
    OpenManagement();
    form_->FundTransferBtn->Click();
    auto* transfer = Child<TAcqzFundTransferForm>();
    ASSERT_NE(transfer, nullptr);
    transfer->AccountsTreeView->SetSelected(Node(transfer->AccountsTreeView->GetItems(), nullptr, "Branch Fund"));
    transfer->SourceBtn->Click();
    SetAmount(transfer->AmountEdit, "10");
    transfer->SaveBtn->SetEnabled(true);  // as a stale state would leave it
    Responder().ExpectMessage(mrOk, "Target account ID is not valid.");
    transfer->SaveBtn->Click();

    // Institution 2's year: its County Fund as target.
    TStrings& years = transfer->FiscalYearBox->GetItems();
    // Stays -1 if the year with id 3 is not in the list, and the assertion below then ends the
    // test before it is used as an index.
    int county = -1;
    for (int i = 0; i < years.GetCount(); ++i)
        if (AccountFiscalYearId(years, i) == 3) county = i;
    ASSERT_GE(county, 0);
    // Changing the year reloads the tree but keeps the chosen source and the amount, so the source
    // is still Branch Fund of year 1 when County Fund of year 3 becomes the target.
    transfer->SelectFiscalYear(county);
    transfer->AccountsTreeView->SetSelected(Node(transfer->AccountsTreeView->GetItems(), nullptr, "County Fund"));
    transfer->TargetBtn->Click();
    Responder().ExpectMessage(mrOk, "The source and target accounts must have the same fiscal year.");
    transfer->SaveBtn->Click();
    EXPECT_EQ(Row(7)->Allocation, 600000);
    EXPECT_EQ(Row(8)->Allocation, 900000);
}

// Two editors are open at once, each holding the lock of its own account. Bob can fetch neither
// account for update until alice's management window has closed and given both back.
TEST_F(AccountWindowsTest, BobIsRefusedWhatAliceHoldsUntilHerWindowCloses)
{
    OpenManagement();
    TTreeNode* general = Top("General Fund");
    Select(Under(general, "Books"));
    form_->ModifyBtn->Click();
    ASSERT_NE(Editor(), nullptr);
    Select(Top("Branch Fund"));
    form_->ModifyBtn->Click();
    ASSERT_EQ(form_->Editors().size(), 2u);

    bob_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob_->IsInitialized());
    // Asks for an account of fiscal year 1 for update and tells whether bob got it. The reply owns
    // the message that the search pointer refers to, so it is kept until the result has been
    // worked out.
    const auto bobFetch = [this](int32_t id) {
        std::unique_ptr<TXarMessage> reply = FetchAccount(&bob_->Connection(), id, 1, true);
        auto* search = dynamic_cast<TXarSearchResponse*>(reply.get());
        EXPECT_NE(search, nullptr);
        // A failed EXPECT does not stop the function, so the pointer is tested again before it is
        // used.
        return search && search->GetSearchStatus() && search->GetInteger(2) == 1;
    };
    EXPECT_FALSE(bobFetch(2));
    EXPECT_FALSE(bobFetch(7));

    // Closing the management window asks, then each editor gives its account back.
    Responder().ExpectMessage(mrNo, "Closing the management screen will close any account screen you have open. "
                                    "Close anyway?");
    form_->Close();
    // No keeps the window and both editors open, and with them the locks.
    EXPECT_EQ(form_->Editors().size(), 2u);
    Responder().ExpectMessage(mrYes, "Closing the management screen will close any account screen you have open. "
                                     "Close anyway?");
    form_->Close();
    ui::testing::ProcessEvents();
    // The window has closed and its events have been handled, so the pointer is cleared to keep
    // TearDown from freeing it again.
    form_ = nullptr;
    EXPECT_TRUE(Logged("alice released account 2"));
    EXPECT_TRUE(Logged("alice released account 7"));
    EXPECT_TRUE(bobFetch(2));
    EXPECT_TRUE(bobFetch(7));
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The second request must give back the window of the first one and not create another.
TEST_F(AccountWindowsTest, SetupOpensOneManagementWindowOnly)
{
    TAcqzAcctSumForm::RegisterWindow();
    TWindowRequest request;
    request.ClassName = "TAcqzAcctSumForm";
    request.Pattern = 'S';
    request.Connection = Alice();
    ui::TForm* first = OpenModuleWindow(request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenModuleWindow(request), first);
    EXPECT_EQ(first->GetCaption().rfind("Account Management", 0), 0u);
    // This window was never put into form_, so TearDown does not know of it and the test frees it
    // itself.
    TComponent::Free(first);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Modify from view takes the account as it is on the server now, not the
// copy the view showed.
TEST_F(AccountWindowsTest, ModifyFromViewShowsTheFetchedFigures)
{
    OpenManagement();
    Select(Top("Branch Fund"));
    form_->ViewBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMode(), TAcqzAddAcctForm::kView);
    // A copy of the stored row, changed and saved back directly on the server while the view is
    // open, so the editor's figures are now out of date.
    server::TAccountRow branch = *Row(7);
    branch.Allocation += 12345;  // someone else's allocation meanwhile
    server::SaveAccount(server_->Catalogue(), branch);
    editor->ModifyBtn->Click();
    EXPECT_EQ(editor->GetMode(), TAcqzAddAcctForm::kModify);
    // 600000 plus 12345 is 612345 in hundredths, shown as 6123.45. The old copy would still give
    // 6000.00.
    EXPECT_EQ(EditAmount(editor->AllocationEdit), TDecimalAmount::Parse("6123.45"));
    // Changing from view to modify inside the editor takes the lock just as opening it for
    // modification does.
    EXPECT_TRUE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Account, 7));
}

// The replenish total sent is the stored total and the amount in the field,
// however often the field was left.
TEST_F(AccountWindowsTest, TheReplenishTotalCountsTheAmountOnce)
{
    OpenManagement();
    Select(Under(Top("General Fund"), "Acme Deposit"));
    form_->ModifyBtn->Click();
    TAcqzAddAcctForm* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // 0 stored, 1000 to replenish, laid out as the amount in the field is;
    // the revenue in the same layout.
    EXPECT_EQ(editor->ReplenishTotalLabel->GetCaption(), "$1,000.00");
    const std::string revenue = editor->RevenueLabel->GetCaption();
    EXPECT_NE(revenue.find("0.00"), std::string::npos) << revenue;
    // Entering and leaving the field twice would expose a total that grows each time: from 1000 to
    // 2000 and then 3000, where 1000 is right.
    for (int leave = 0; leave < 2; ++leave) {
        editor->ReplenishEdit->SetFocus();
        editor->NameEdit->SetFocus();
    }
    // The name is changed so that OK really sends the account; without a change it would only be
    // released and no total stored.
    editor->NameEdit->SetText("Acme Deposit Account");
    Responder().ExpectMessage(mrOk, "The account has been modified.");
    editor->OKBtn->Click();
    // The stored 0 plus the 1000.00 in the field, in hundredths.
    EXPECT_EQ(Row(6)->DepositReplenishTotal, 100000);
    EXPECT_EQ(Row(6)->Name, "Acme Deposit Account");
}

}  // namespace
}  // namespace halvex
