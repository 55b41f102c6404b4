// The "Credit" window, its request dialog and "Credit Search" over the real
// connection to the stand-in's credit desk: the layouts of the four types,
// the checks before a save, the order-line pairs, the server's refusals
// (the window stays open and usable), the lock given back on every way
// out, a second credit asked for while one is held, and a draft of another
// user in the customer database mode; the years of two institutions, the
// line number's keys, a currency without decimals, Rescind Approval, the
// notes, the pop-up's order and title, the translated Cancel and What's This?.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/credits/credit_form.h"
#include "client/acqz/credits/credit_request_form.h"
#include "client/acqz/credits/credit_test_support.h"
#include "client/acqz/credits/credit_search_filters.h"
#include "client/acqz/credits/credit_search_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_window.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/credits.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Seven of the eight rows in the validation table expect this one text, so for them the focused
// control, not the message, tells which check stopped the save.
constexpr const char* kInvalidEntry = "There is an invalid or incomplete entry.";
// The window asks this on Cancel, on closing a credit held for editing, and on opening a second
// credit while one is held. Answering mrYes gives the credit back; mrNo keeps it and leaves the
// window as it was.
constexpr const char* kConfirmCancel = "Do you want to cancel the current credit action ?";

// Gives each test its own server and demo currencies, and opens a user's session the first time
// the test asks for it. The helpers drive the window by calling its handlers directly and then
// read the result back from the server, so a test covers both what the window shows and what was
// kept.
class CreditLoopbackTest : public ui::testing::TUiTest {
protected:
    // Runs before each test, so in a full run the registrations below are repeated in one process
    // and have to bear that. They come before the server and the first login, so the record
    // classes are known by the time a reply can arrive.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterCreditRecordClass();
        RegisterVendorRecordClasses();
        RegisterPurchaseOrderRecordClass();
        currencies_.emplace();
        server_ = std::make_unique<server::testing::TTestServer>();
        // A third user, put into the catalogue before anyone logs in. The draft tests depend on
        // this login: a window opened on its connection has CustomerMode set.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    // Takes things down in the reverse order of their use. The windows were opened with pointers
    // to connections that live in sessions_, so they go first; the sessions go while their server
    // still runs; the currencies go last.
    void TearDown() override
    {
        CloseAll();
        sessions_.clear();
        server_.reset();
        currencies_.reset();
        TUiTest::TearDown();
    }
    // Puts the windows away without a question and without sending a cancel request itself. A test
    // that cares about the lock therefore calls GiveBack or clicks through Cancel first; this is
    // for credits being added, and for clearing up at the end.
    void CloseAll()
    {
        // The lookup is repeated because several windows of one class may be open. The inner loop
        // ends only when FindOpenWindow stops returning a form of that name, so Free has to take
        // the form out of that lookup at once.
        for (const char* name : {"TAcqzCreditForm", "TCreditRequestForm", "TCreditSearchForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                // The mode is cleared before the form is hidden and freed, so that during those
                // two calls the window is no longer in an update or delete mode.
                if (auto* credit = dynamic_cast<TAcqzCreditForm*>(form)) credit->Mode = TAcqzCreditForm::kNone;
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Whatever hiding and freeing left in the queue runs here, while the connections still
        // exist.
        ui::testing::ProcessEvents();
    }
    // Returns one connection per user within a test: the first call opens the session and later
    // calls reuse it. ExpectFree, for example, may run many times but logs its user in once. The
    // reference stays good until sessions_ is cleared in TearDown.
    TConnection& LogIn(const std::string& user)
    {
        static const std::map<std::string, std::string> passwords = {
            {"alice", "secret"}, {"bob", "builder"}, {"dora", "reasons"}};
        auto& session = sessions_[user];
        // A user who is not in the table above makes at() throw, which fails the test instead of
        // trying a login with an empty password.
        if (!session) session = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, passwords.at(user));
        EXPECT_TRUE(session->IsInitialized());
        return session->Connection();
    }
    // Looks the window up afresh on each call and gives nullptr when it is closed. Tests compare
    // this with a pointer they kept: equal means the same window is still open, nullptr means it
    // has gone.
    static TAcqzCreditForm* Window() { return dynamic_cast<TAcqzCreditForm*>(FindOpenWindow("TAcqzCreditForm")); }
    // The credit the server keeps, fetched on the connection (none: nullptr).
    static TPartialPtr<TXarRecAcqzCredit> Stored(TConnection& connection, const std::string& number, bool forUpdate = false)
    {
        // With forUpdate the fetch also takes the lock, so such a caller has to send a cancel
        // afterwards, as ExpectFree does. Without it the credit is just read.
        TAPISearchPtr search = TXarAcqzCreditRequest::Create(SearchConnectionOf(connection), forUpdate, number);
        search->Execute();
        // A refusal by the server and a number that does not exist both end as nullptr. That is
        // why one helper can serve to check that a credit was deleted, never added, or is locked
        // by someone else.
        if (search->GetDiagnosticCount() > 0 || search->GetResultCount() < 1) return nullptr;
        const auto* found = dynamic_cast<const TXarRecAcqzCredit*>(search->FindRecord(1));
        // The record was reached through the local search object, so the caller gets a copy of its
        // own that outlives this function.
        return found ? TXarRecAcqzCredit::CreateCopy(*found) : nullptr;
    }
    // Nobody holds it: another user may fetch it for update (then gives it back).
    void ExpectFree(const std::string& number)
    {
        // A second user is needed because the question is whether someone other than the holder
        // can get the credit for update.
        TConnection& bob = LogIn("bob");
        EXPECT_NE(Stored(bob, number, true), nullptr) << number << " stays locked";
        // The successful fetch above leaves the credit held by this user. Without the cancel, a
        // test that checks a credit and then opens it again for update, as the caption test does
        // in its loop, would find it locked.
        std::unique_ptr<TXarAcqzAddOrModifyCreditRequest> cancel =
            TXarAcqzAddOrModifyCreditRequest::CreateCancel(&bob, number);
        bob.SendRequest(*cancel);
    }
    // Type is given only when adding; -1 leaves it to the credit that is fetched. The result comes
    // from a new lookup and not from the local pointer, because OpenCredit may end with the window
    // closed; the caller then gets nullptr, which its ASSERT_NE catches.
    TAcqzCreditForm* Open(TConnection& connection, const std::string& number, int mode, int type = -1)
    {
        TAcqzCreditForm* window = TAcqzCreditForm::FindOrCreate(&connection);
        window->OpenCredit(number, mode, type);
        return Window();
    }
    static void SetAmount(TAcqzCreditForm& window, const char* value)
    {
        // The edit holds its value as a whole number with four decimals: "7.25" becomes 72500 and
        // "-3.00" becomes -30000.
        window.AmountEdit->SetValue(TDecimalAmount::Parse(value).Rescaled(4).Digits);
        // The change handler is called by hand, so the helper does not depend on SetValue to run
        // it.
        window.AmountEditChange();
    }
    // OK, answered by the server's success text.
    void Save(TAcqzCreditForm& window, const char* text)
    {
        // The answer has to be queued before the click, since the message is shown and answered
        // within OKBtnClick. VerifyAndClear then fails the test if the text did not come up, and
        // leaves nothing queued for the next step.
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, text);
        window.OKBtnClick();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
    }
    // Cancel, answered Yes: the credit is given back.
    void GiveBack(TAcqzCreditForm& window)
    {
        // For a credit opened to update or delete. Tests that open several credits in turn call
        // this in between, because opening the next one while the first is held would raise the
        // same question at a point where no answer is queued.
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, kConfirmCancel);
        window.CancelBtnClick(true);
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
    }
    static void ChooseVendor(TAcqzCreditForm& window, int32_t id)
    {
        // Picks by vendor id, kept as the object beside each list entry, so the tests do not
        // depend on the order of the list. No change handler is called here, unlike in SetAmount.
        window.VendorCombo->SetItemIndex(window.VendorCombo->GetItems().IndexOfObject(IdObject(id)));
    }

    // Optional so that a test can swap the set for another one, as the test with whole yen does.
    std::optional<credit_test::TDemoCurrencies> currencies_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // Keyed by user name. Declared after the server, so even without TearDown the sessions would
    // be destroyed before it.
    std::map<std::string, std::unique_ptr<opac_test::TOPACSession>> sessions_;
};

// One credit type with the groups of rows it is expected to show. Vendor stands for the vendor,
// expiry date, order and line number fields together, Account for the fiscal year and the account,
// Pairs for the sheet of order lines.
struct TLayoutCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* Name;
    // The index of the type as the window takes it: 0 Internal, 1 Specific, 2 Prepaid, 3 Internal
    // Order.
    int Type;
    bool Vendor, Account, Pairs;
};

// Adds the parameter to the shared fixture. The two tests below run once per type, so eight times,
// each with a fresh server.
class CreditLayoutTest : public CreditLoopbackTest, public ::testing::WithParamInterface<TLayoutCase> {};

// Opens an add window for each type and compares which rows are visible, without saving anything.
TEST_P(CreditLayoutTest, AddShowsTheRowsOfItsType)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9410", TAcqzCreditForm::kAdd, GetParam().Type);
    ASSERT_NE(window, nullptr);
    // rfind with position 0 looks at the start of the caption only, so this is a prefix test and
    // the rest of the caption may vary.
    EXPECT_EQ(window->GetCaption().rfind("Add Credit", 0), 0u);
    EXPECT_EQ(window->CreditLabel->GetCaption(), "CR-9410");
    EXPECT_EQ(window->Credit->CreditType, GetParam().Type);
    // The casts bring the controls, which have different classes, to one pointer type; a braced
    // list in a range-for needs that.
    for (ui::TControl* control : {static_cast<ui::TControl*>(window->VendorCombo),
                                  static_cast<ui::TControl*>(window->ExpireDatePicker),
                                  static_cast<ui::TControl*>(window->POIdEdit),
                                  static_cast<ui::TControl*>(window->LineNumberEdit)})
        EXPECT_EQ(control->GetVisible(), GetParam().Vendor) << control->GetName();
    // Not tied to the vendor rows: a Prepaid credit shows a vendor but no account, an Internal
    // credit the reverse.
    EXPECT_EQ(window->FiscalYearCombo->GetVisible(), GetParam().Account);
    EXPECT_EQ(window->AccountCombo->GetVisible(), GetParam().Account);
    EXPECT_EQ(window->OrderSheet->GetTabVisible(), GetParam().Pairs);
    // Money and status rows are every type's; value labels are for viewing.
    EXPECT_TRUE(window->AmountEdit->GetVisible());
    EXPECT_TRUE(window->StatusCombo->GetVisible());
    EXPECT_FALSE(window->AmountLabel->GetVisible());
    // The amount of an Internal Order credit is the sum of its lines.
    EXPECT_EQ(window->AmountEdit->GetEnabled(), !GetParam().Pairs);
    // A new credit starts with this status without a choice by the user; the request dialog test
    // finds it on the server as status 1.
    EXPECT_EQ(window->StatusCombo->GetText(), "Available");
}

// Opens an existing demo credit of each type and checks that the labels stand in for the edit
// fields, by the same table of row groups.
TEST_P(CreditLayoutTest, ViewShowsTheDemoCreditsValuesOnly)
{
    static const std::map<int, std::string> demo = {{0, "CR-9400"}, {1, "CR-9401"}, {2, "CR-9402"}, {3, "CR-9403"}};
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, demo.at(GetParam().Type), TAcqzCreditForm::kView);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption().rfind("View Credit", 0), 0u);
    EXPECT_FALSE(window->AmountEdit->GetVisible());
    EXPECT_FALSE(window->CancelBtn->GetVisible());
    EXPECT_TRUE(window->AmountLabel->GetVisible());
    // In view mode the flags of the table apply to the value labels, since the edits they replace
    // are hidden.
    EXPECT_EQ(window->VendorLabel->GetVisible(), GetParam().Vendor);
    EXPECT_EQ(window->FiscalYearLabel->GetVisible(), GetParam().Account);
    EXPECT_EQ(window->OrderSheet->GetTabVisible(), GetParam().Pairs);
    EXPECT_EQ(window->StatusLabel->GetCaption(), "Available");
    if (GetParam().Vendor) { EXPECT_EQ(window->VendorLabel->GetCaption(), "Demo Books Ltd"); }
    if (GetParam().Account) { EXPECT_EQ(window->FiscalYearLabel->GetCaption(), "2026"); }
    if (GetParam().Type == 2) { EXPECT_EQ(window->POIDLabel->GetCaption(), "AB/100"); }
    if (GetParam().Pairs) {
        ASSERT_NE(window->EditedPairs, nullptr);
        EXPECT_EQ(window->EditedPairs->Count(), 2);
        // Both indexes count from 0: the second pair and its money column. The text carries the
        // currency sign, so this checks the display form and not just the amount.
        EXPECT_EQ(window->PairCellText(1, 2), "$5.50");
        EXPECT_FALSE(window->AddButton->GetEnabled());
    }
    // OK closes a viewed credit; nothing was locked.
    window->OKBtnClick();
    // Closing may still be waiting in the queue, so events run before the window is looked for.
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    ExpectFree(demo.at(GetParam().Type));
}

// Specific is the one type with both the vendor and the account rows; Internal Order has neither
// and shows the sheet of pairs instead.
INSTANTIATE_TEST_SUITE_P(Types, CreditLayoutTest,
                         ::testing::Values(TLayoutCase{"Internal", 0, false, true, false},
                                           TLayoutCase{"Specific", 1, true, true, false},
                                           TLayoutCase{"Prepaid", 2, true, false, false},
                                           TLayoutCase{"InternalOrder", 3, false, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Follows a credit all the way: request dialog, add window, server, and back through the dialog
// for viewing.
TEST_F(CreditLoopbackTest, TheRequestDialogAddsASpecificCreditThatTheServerKeeps)
{
    TConnection& alice = LogIn("alice");
    // The number chooses what the dialog is for: 0 here gives the Add caption and 1 further down
    // the View caption.
    TCreditRequestForm* request = TCreditRequestForm::OpenRequest(&alice, 0);
    EXPECT_EQ(request->GetCaption().rfind("Add Credit Request", 0), 0u);
    EXPECT_TRUE(request->TypeGroup->GetVisible());
    // Nothing typed: refused; blanks count as a number.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A credit ID must be entered.");
    // The refusal leaves the dialog open, which is why the same request pointer can be filled in
    // and clicked again below.
    request->RequestBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Window(), nullptr);
    request->CreditIDEdit->SetText("CR-9411");
    request->TypeGroup->SetItemIndex(1);
    // This time the dialog hands over to the credit window and closes. The request pointer is not
    // used after this click.
    request->RequestBtnClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TCreditRequestForm"), nullptr);
    TAcqzCreditForm* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TypeLabel->GetCaption(), "Specific");
    // alice is a super user of a consortium: each year names its institution.
    EXPECT_EQ(window->FiscalYearCombo->GetText(), "(Halvex City Library) 2026");
    // The last entry stands for no fiscal year. A Specific credit may go without one, so the line
    // is offered here, but the year shown at first is a real one.
    EXPECT_EQ(window->FiscalYearCombo->GetItems()[window->FiscalYearCombo->GetItems().GetCount() - 1], "-------");
    SetAmount(*window, "7.25");
    ChooseVendor(*window, 101);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was added successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    // Read back through the connection, so the checks below are on what the server kept and not on
    // the window's own record.
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9411");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CreditType, 1);
    EXPECT_EQ(stored->VendorId, 101);
    EXPECT_EQ(stored->Amount->GetValue(), TDecimalAmount::Parse("7.25"));
    EXPECT_EQ(stored->FiscalYearId, 1);
    // The test never chose an account, so any account here was set by the window together with the
    // preselected year.
    EXPECT_NE(stored->AccountId, -1);
    EXPECT_EQ(stored->StatusId, 1);

    // View, Update and Delete hide the type choice and hand on type -1.
    TCreditRequestForm* view = TCreditRequestForm::OpenRequest(&alice, 1);
    EXPECT_FALSE(view->TypeGroup->GetVisible());
    EXPECT_EQ(view->GetCaption().rfind("View Credit Request", 0), 0u);
    view->CreditIDEdit->SetText("CR-9411");
    view->RequestBtnClick();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->Mode, TAcqzCreditForm::kView);
    // The value now shows in the label, formatted with its currency, because the edit is hidden
    // when viewing.
    EXPECT_EQ(Window()->AmountLabel->GetCaption(), "$7.25");
}

// The vendor's alert is to appear in a window of its own, which stays after the credit window has
// closed.
TEST_F(CreditLoopbackTest, AddingACreditShowsTheVendorsAlertsAndTheWindowCloses)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9417", TAcqzCreditForm::kAdd, 1);
    ASSERT_NE(window, nullptr);
    SetAmount(*window, "2.00");
    // Acme Library Supply has a general alert note.
    ChooseVendor(*window, 1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was added successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    // Looked up after events have run and after the credit window has gone, which shows that the
    // messages do not depend on it. The window is left open here; CloseAll includes its class.
    auto* messages = dynamic_cast<TMsgDispForm*>(FindOpenWindow("TMsgDispForm"));
    ASSERT_NE(messages, nullptr);
    ASSERT_FALSE(messages->GetMessages().empty());
    EXPECT_EQ(messages->GetMessages()[0].rfind("Credit Note: ", 0), 0u);
    // Being longer than the prefix proves that a note text follows, without fixing its wording
    // here.
    EXPECT_GT(messages->GetMessages()[0].size(), std::string("Credit Note: ").size());
}

// Spoils one new credit after another and checks that the message, the focused control and the
// open window fit the mistake.
TEST_F(CreditLoopbackTest, ValidationNamesTheFirstFailingFieldAndKeepsTheWindow)
{
    TConnection& alice = LogIn("alice");
    struct TCheck {
        const char* Name;
        int Type;
        // Makes a fresh add window wrong in the way the row's name says. Most rows enter an amount
        // first, so that the check on the amount does not stop the save before the one meant.
        std::function<void(TAcqzCreditForm&)> Set;
        std::function<ui::TControl*(TAcqzCreditForm&)> Focus;  // nullptr: passes
        const char* Message;
    };
    // The lambdas name their return type because the controls have different classes.
    // "ZeroTypedAfterFive" enters 5 and then 0, so a window that kept the first amount would fail
    // the row. The last row uses an order that exists but belongs to another vendor, and it has a
    // message of its own.
    const std::vector<TCheck> checks = {
        {"InternalWithoutAccount", 0,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), w.Credit->AccountId = -1; },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.AccountCombo; }, kInvalidEntry},
        {"AccountWithoutYear", 0,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), w.Credit->FiscalYearId = -1; },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.FiscalYearCombo; }, kInvalidEntry},
        {"LineWithoutOrder", 1,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), w.LineNumberEdit->SetText("2"); },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.LineNumberEdit; }, kInvalidEntry},
        {"InternalOrderWithoutPairs", 3, [](TAcqzCreditForm&) {},
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.OrderIDEdit; }, kInvalidEntry},
        {"ZeroTypedAfterFive", 1,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), SetAmount(w, "0"); },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.AmountEdit; }, kInvalidEntry},
        {"NoVendor", 1,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), w.VendorCombo->SetItemIndex(-1), w.VendorCombo->SetText("Nobody"); },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.VendorCombo; }, kInvalidEntry},
        {"PrepaidWithoutOrder", 2, [](TAcqzCreditForm& w) { SetAmount(w, "5"), ChooseVendor(w, 101); },
         [](TAcqzCreditForm& w) -> ui::TControl* { return w.POIdEdit; }, kInvalidEntry},
        {"OrderOfAnotherVendor", 2,
         [](TAcqzCreditForm& w) { SetAmount(w, "5"), ChooseVendor(w, 101), w.POIdEdit->SetText("AB/P-40"); },
         [](TAcqzCreditForm&) -> ui::TControl* { return nullptr; }, "Vendor on Credit should be same as that of PO."},
    };
    for (const TCheck& check : checks) {
        SCOPED_TRACE(check.Name);
        // One number serves for every row, which works because each save is refused and so the
        // number is still free for the next row.
        TAcqzCreditForm* window = Open(alice, "CR-9412", TAcqzCreditForm::kAdd, check.Type);
        ASSERT_NE(window, nullptr);
        // Shown explicitly since the row may go on to check which control has the focus.
        window->Show();
        check.Set(*window);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, check.Message);
        window->OKBtnClick();
        Responder().VerifyAndClear();
        // Compared with the pointer from before the click, so a window that was closed and opened
        // again would not pass.
        EXPECT_EQ(Window(), window);
        EXPECT_TRUE(window->GetEnabled());
        // A row whose function returns nullptr names no control, and the focus is then not
        // checked.
        if (ui::TControl* focus = check.Focus(*window)) { EXPECT_TRUE(focus->Focused()) << focus->GetName(); }
        // The missing pair has to be entered on the order sheet, so the window must have turned to
        // that page; otherwise the focused field would be out of sight.
        if (check.Type == 3) { EXPECT_EQ(window->CreditPage->GetActivePage(), window->OrderSheet); }
        CloseAll();
    }
    // After eight refusals the server must not know the number: the checks stopped the saves, not
    // just the messages.
    EXPECT_EQ(Stored(alice, "CR-9412"), nullptr);
}

// Marks the limits of the checks in the test above: zero is refused but a negative amount is not,
// and an order of another vendor is refused but an unknown order number is not.
TEST_F(CreditLoopbackTest, ANegativeAmountAndAnOrderNotFoundPassAndPrepaidGoesWithoutAccount)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9413", TAcqzCreditForm::kAdd, 2);
    ASSERT_NE(window, nullptr);
    SetAmount(*window, "-3.00");
    ChooseVendor(*window, 101);
    window->POIdEdit->SetText("NO-SUCH-ORDER");
    // Written into the record directly, because a Prepaid credit shows no account field to choose
    // from. The save has to drop it, which the stored -1 shows.
    window->Credit->AccountId = 3;  // whatever was chosen
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was added successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9413");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->AccountId, -1);
    // Entered as "-3.00" and compared with "-3": amounts are equal by value, whatever number of
    // decimals they were written with.
    EXPECT_EQ(stored->Amount->GetValue(), TDecimalAmount::Parse("-3"));
    EXPECT_EQ(stored->PONumber, "NO-SUCH-ORDER");
}

// Adds, removes and converts order lines, checking after each step that the credit's amount is
// still their sum.
TEST_F(CreditLoopbackTest, AnInternalOrderCreditIsTheSumOfItsLinesInOneCurrency)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9414", TAcqzCreditForm::kAdd, 3);
    ASSERT_NE(window, nullptr);
    // An incomplete pair is refused.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter a purchase order id, line number and amount.");
    // The three entry fields are still empty at this point, so the button must refuse to add a
    // pair.
    window->AddButtonClick();
    Responder().VerifyAndClear();
    // Fills in a whole pair and presses Add. All lines belong to the same order and differ in line
    // number and amount.
    const auto add = [&](const char* line, const char* amount) {
        window->OrderIDEdit->SetText("AB/100");
        window->OrderLineNumericEdit->SetText(line);
        window->POLineAmountCurrencyEdit->SetValue(TDecimalAmount::Parse(amount).Rescaled(4).Digits);
        window->AddButtonClick();
    };
    add("1", "10.00");
    add("2", "5.50");
    EXPECT_EQ(window->Credit->Amount->GetValue(), TDecimalAmount::Parse("15.50"));
    // The edit shows the sum, too, with four decimals: 15.50 is 155000.
    EXPECT_EQ(window->AmountEdit->GetValue(), 155000);
    ASSERT_EQ(window->OrderPairTree->GetRootNodeCount(), 2);
    // Removing the first leaves the second's 5.50.
    window->OrderPairTree->SetFocusedNode(window->OrderPairTree->GetFirst());
    window->RemoveButtonClick();
    EXPECT_EQ(window->Credit->Amount->GetValue(), TDecimalAmount::Parse("5.50"));
    EXPECT_EQ(window->EditedPairs->Count(), 1);
    add("1", "10.00");
    // Another currency converts the pairs with the credit: 0.92 a dollar.
    window->CurrencyCombo->SetItemIndex(window->CurrencyCombo->GetItems().IndexOf("EUR"));
    window->CurrencyComboChange();
    // The first pair is the one of 5.50, and 5.50 * 0.92 = 5.06. The other gives 10.00 * 0.92 =
    // 9.20.
    EXPECT_EQ(window->EditedPairs->GetPair(0).GetAmount().GetValue(), TDecimalAmount::Parse("5.06"));
    EXPECT_EQ(window->EditedPairs->GetPair(1).GetAmount().GetCurrencyCode(), "EUR");
    // 5.06 + 9.20 = 14.26, the sum of the converted lines.
    EXPECT_EQ(window->Credit->Amount->GetValue(), TDecimalAmount::Parse("14.26"));
    EXPECT_EQ(window->Credit->Amount->GetCurrencyCode(), "EUR");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was added successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9414");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->OrderLinePairs, nullptr);
    EXPECT_EQ(stored->OrderLinePairs->Count(), 2);
    // An Internal Order credit has no account of its own, as its layout without account fields
    // already suggests.
    EXPECT_EQ(stored->AccountId, -1);
    EXPECT_EQ(stored->Amount->GetValue(), TDecimalAmount::Parse("14.26"));
}

// These mistakes get past the window, and the server turns them down. After each refusal the
// window must still be usable, and giving the credit back must still work.
TEST_F(CreditLoopbackTest, RefusedSavesKeepTheWindowOpenAndEnabledAndNothingStaysLocked)
{
    TConnection& alice = LogIn("alice");
    // One refused save: the credit, how it is opened and what is changed before OK. Type matters
    // for the add row only and is -1 elsewhere.
    struct TRefusal {
        const char* Name;
        const char* Number;
        int Mode;
        int Type;
        std::function<void(TAcqzCreditForm&)> Set;
    };
    // "FrozenMoney" writes into the record itself because the amount field of that credit is
    // disabled, so the change could not be made through the control. The two rows on CR-9407 try
    // to lower the amount and to delete the credit.
    const std::vector<TRefusal> refusals = {
        {"NumberInUse", "CR-9001", TAcqzCreditForm::kAdd, 1,
         [](TAcqzCreditForm& w) { SetAmount(w, "1"), ChooseVendor(w, 101); }},
        {"FrozenMoney", "CR-9404", TAcqzCreditForm::kUpdate, -1, [](TAcqzCreditForm& w) { w.Credit->Amount->SetValue(TDecimalAmount::Parse("1")); }},
        {"BelowUsed", "CR-9407", TAcqzCreditForm::kUpdate, -1, [](TAcqzCreditForm& w) { SetAmount(w, "2.00"); }},
        {"DeleteUsed", "CR-9407", TAcqzCreditForm::kDelete, -1, [](TAcqzCreditForm&) {}},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Name);
        TAcqzCreditForm* window = Open(alice, refusal.Number, refusal.Mode, refusal.Type);
        ASSERT_NE(window, nullptr);
        refusal.Set(*window);
        // A delete is confirmed first. This answer lets it go on to the server, whose refusal is
        // the second message.
        if (refusal.Mode == TAcqzCreditForm::kDelete)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Do you really want to delete this credit record?");
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
        window->OKBtnClick();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        // An ASSERT and not an EXPECT, because the lines below use the window pointer.
        ASSERT_EQ(Window(), window);
        EXPECT_TRUE(window->GetEnabled());
        // The mode has to survive the refusal: after a failed update the window still holds the
        // credit for update, and Cancel has to know that to give it back.
        EXPECT_EQ(window->Mode, refusal.Mode);
        // Cancel gives the credit back.
        if (refusal.Mode != TAcqzCreditForm::kAdd) {
            Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, kConfirmCancel);
            window->CancelBtnClick(true);
            Responder().VerifyAndClear();
            ui::testing::ProcessEvents();
            EXPECT_EQ(Window(), nullptr);
            ExpectFree(refusal.Number);
        }
        CloseAll();
    }
    // The frozen credit's status may still change.
    TAcqzCreditForm* window = Open(alice, "CR-9404", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->AmountEdit->GetEnabled());
    EXPECT_FALSE(window->VendorCombo->GetEnabled());
    EXPECT_TRUE(window->StatusCombo->GetEnabled());
    // Choosing the entry by its text keeps the test free of its position in the list. Setting the
    // index is followed by a direct call of the change handler, as elsewhere in these tests.
    window->StatusCombo->SetItemIndex(window->StatusCombo->GetItems().IndexOf("Under Review"));
    window->StatusComboChange();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was updated successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    // 8 is the id the server keeps for "Under Review".
    EXPECT_EQ(Stored(alice, "CR-9404")->StatusId, 8);
    ExpectFree("CR-9404");
}

// One window holds one credit at a time. Opening another must first settle the one that is held,
// then reuse the same window.
TEST_F(CreditLoopbackTest, ASecondCreditWaitsForTheFirstToBeGivenBack)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9401", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    // Taken while a Specific credit is shown, so this count includes the "-------" entry.
    const int years = window->FiscalYearCombo->GetItems().GetCount();
    // No keeps the first.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation, kConfirmCancel);
    // Called on the window itself, since the question is raised inside OpenCredit and has to be
    // queued just before.
    window->OpenCredit("CR-9402", TAcqzCreditForm::kUpdate, -1);
    Responder().VerifyAndClear();
    ASSERT_EQ(Window(), window);
    // After No the second request must leave no trace: the record is still that of the first
    // credit.
    EXPECT_EQ(window->Credit->CreditNumber, "CR-9401");
    // Yes gives it back, then fetches the second.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, kConfirmCancel);
    window->OpenCredit("CR-9402", TAcqzCreditForm::kUpdate, -1);
    Responder().VerifyAndClear();
    ASSERT_EQ(Window(), window);
    EXPECT_EQ(window->Credit->CreditNumber, "CR-9402");
    EXPECT_EQ(window->Mode, TAcqzCreditForm::kUpdate);
    // The fiscal years are listed again, not twice; a Prepaid credit has no
    // "-------" entry, which only a Specific credit gets.
    EXPECT_EQ(window->FiscalYearCombo->GetItems().GetCount(), years - 1);
    EXPECT_EQ(window->FiscalYearCombo->GetItems().IndexOf("-------"), -1);
    // Checked while the window is still open with the second credit, so the first lock was given
    // back by the change and not by a close.
    ExpectFree("CR-9401");
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, kConfirmCancel);
    // Closing the window takes the same path as Cancel: it asks, and on Yes the credit is given
    // back.
    window->Close();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    ExpectFree("CR-9402");
}

// Goes through a delete twice, first stopped at the question and then carried out.
TEST_F(CreditLoopbackTest, ADeleteAsksFirstAndTheServerForgetsTheCredit)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9402", TAcqzCreditForm::kDelete);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption().rfind("Delete Credit", 0), 0u);
    EXPECT_EQ(window->OKBtn->GetCaption(), "Delete");
    // The values stay on show so the user can see what will be deleted, but none of them may be
    // edited.
    for (ui::TControl* off : {static_cast<ui::TControl*>(window->AmountEdit),
                              static_cast<ui::TControl*>(window->VendorCombo),
                              static_cast<ui::TControl*>(window->POIdEdit),
                              static_cast<ui::TControl*>(window->StatusCombo)})
        EXPECT_FALSE(off->GetEnabled()) << off->GetName();
    // Cancel in the question keeps the credit and the window.
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtInformation, "Do you really want to delete this credit record?");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    // No answer from the server is queued for the first click, and the window is still there, so a
    // second click can follow.
    ASSERT_EQ(Window(), window);
    // Both messages come from a single click, first the question and then the server's answer, so
    // both are queued beforehand.
    Responder()
        .ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Do you really want to delete this credit record?")
        .ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The credit was deleted successfully.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    // nullptr here means that the server no longer finds the number.
    EXPECT_EQ(Stored(alice, "CR-9402"), nullptr);
}

// The credit is asked for with kUpdate, so it is locked even though the user ends up only looking
// at it. Closing the window has to release it as a real update would.
TEST_F(CreditLoopbackTest, ClosingAViewedDraftGivesItBackToo)
{
    TConnection& dora = LogIn("dora");
    TAcqzCreditForm* window = TAcqzCreditForm::FindOrCreate(&dora);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, "Cannot Update Draft: Do you want to continue?");
    window->OpenCredit("CR-9405", TAcqzCreditForm::kUpdate, -1);
    Responder().VerifyAndClear();
    ASSERT_EQ(Window(), window);
    // No answer is queued for this close: there are no edits to lose, so the credit is given back
    // without the cancel question.
    window->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    ExpectFree("CR-9405");
}

// Answering No opens nothing, but the lock was already taken by the fetch before the question, so
// it must be released on this path as well.
TEST_F(CreditLoopbackTest, NoToAnotherUsersDraftGivesItBackAtOnce)
{
    TConnection& dora = LogIn("dora");
    TAcqzCreditForm* window = TAcqzCreditForm::FindOrCreate(&dora);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation, "Cannot Update Draft: Do you want to continue?");
    window->OpenCredit("CR-9405", TAcqzCreditForm::kUpdate, -1);
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    // No close was called in this test; the window went away by itself after the answer.
    EXPECT_EQ(Window(), nullptr);
    ExpectFree("CR-9405");
}

// The third way out of a viewed draft, by OK. The two tests above cover closing the window and
// answering No.
TEST_F(CreditLoopbackTest, AnotherUsersDraftIsOnlyViewedAndGivenBackOnOK)
{
    TConnection& dora = LogIn("dora");
    TAcqzCreditForm* window = TAcqzCreditForm::FindOrCreate(&dora);
    // Checked before the credit is opened: the mode comes with the connection. The draft question
    // is expected on that condition, so a failure here explains the rest.
    ASSERT_TRUE(window->CustomerMode);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, "Cannot Update Draft: Do you want to continue?");
    window->OpenCredit("CR-9405", TAcqzCreditForm::kUpdate, -1);
    Responder().VerifyAndClear();
    ASSERT_EQ(Window(), window);
    // The window was asked for kUpdate and ends in kView, with DraftView set beside it. In this
    // state OK has to give a lock back, which it need not do for a plain view.
    EXPECT_TRUE(window->DraftView);
    EXPECT_EQ(window->Mode, TAcqzCreditForm::kView);
    EXPECT_FALSE(window->AmountEdit->GetVisible());
    window->OKBtnClick();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    ExpectFree("CR-9405");
}

// Two separate rules decide on a status: the table of allowed changes, and a bar on some statuses
// that this window may not set whatever the table says.
TEST_F(CreditLoopbackTest, CustomerModeStatusChangesFollowTheTable)
{
    struct TStatusCase {
        int32_t From, To;
        bool Allowed;
    };
    // Staying at the same status is allowed (7 to 7, 5 to 5). The table has a direction: 7 to 3 is
    // allowed but 3 to 7 is not. The function is static, so these cases need no window or login.
    for (const TStatusCase& c : {TStatusCase{7, 3, true}, TStatusCase{7, 7, true}, TStatusCase{7, 4, false},
                                 TStatusCase{3, 4, true}, TStatusCase{3, 7, false}, TStatusCase{9, 3, false},
                                 TStatusCase{5, 5, true}, TStatusCase{8, 9, true}, TStatusCase{1, 5, true}})
        EXPECT_EQ(TAcqzCreditForm::IsStatusChangeAllowed(c.From, c.To), c.Allowed) << c.From << "->" << c.To;
    TConnection& dora = LogIn("dora");
    TAcqzCreditForm* window = Open(dora, "CR-9415", TAcqzCreditForm::kAdd, 1);
    ASSERT_NE(window, nullptr);
    // Set in the record directly so that the check starts from Draft, without saving and fetching
    // a credit in that state.
    window->Credit->StatusId = 7;
    // Allowed by the table but closed or cancelled: not from this window.
    window->StatusCombo->SetItemIndex(window->StatusCombo->GetItems().IndexOf("Cancelled"));
    // From Draft the table itself refuses this change. From status 3, below, the table lets it
    // through and the window's own bar stops it. The two texts show which rule applied.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Cannot change from current status to selected status.");
    window->StatusComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->Credit->StatusId, 7);
    window->Credit->StatusId = 3;
    window->StatusCombo->SetItemIndex(window->StatusCombo->GetItems().IndexOf("Cancelled"));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "This status cannot be applied here.");
    window->StatusComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->Credit->StatusId, 3);
    // After a refusal the list shows the record's status again, so what the user sees and what
    // would be saved agree.
    EXPECT_EQ(window->StatusCombo->GetText(), "Awaiting Approval");
}

// Builds up the criteria step by step, then opens what was found. The status of the credit decides
// whether it opens for update or for viewing only.
TEST_F(CreditLoopbackTest, TheSearchFindsByVendorAndStatusAndOpensForUpdateOrView)
{
    TConnection& alice = LogIn("alice");
    TCreditSearchForm* search = TCreditSearchForm::OpenSearch(&alice);
    ASSERT_NE(search, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select search criteria.");
    search->SearchButtonClick();
    Responder().VerifyAndClear();
    // "Credit Status" checked with nothing chosen is no criterion.
    search->StatusCheckBox->SetChecked(true);
    // The click handler is called by hand after SetChecked; the search window reacts to it, not
    // just to the tick.
    search->StatusCheckBox->OnClick(search->StatusCheckBox);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select search criteria.");
    search->SearchButtonClick();
    Responder().VerifyAndClear();
    search->StatusListBox->SetSelected(search->StatusListBox->GetItems().IndexOf("Cancelled"), true);
    search->VendorCheckBox->SetChecked(true);
    search->VendorCheckBox->OnClick(search->VendorCheckBox);
    // By id, as with the vendor list of the credit window: the entry's position does not matter.
    search->VendorListBox->SetSelected(search->VendorListBox->GetItems().IndexOfObject(IdObject(101)), true);
    search->SearchButtonClick();
    // One row has to meet both the status and the vendor; the cells below confirm each of them.
    ASSERT_EQ(search->Rows.size(), 1u);
    EXPECT_EQ(search->CellText(*search->Rows[0], 0), "CR-9406");
    EXPECT_EQ(search->CellText(*search->Rows[0], 2), "Demo Books Ltd");
    EXPECT_EQ(search->CellText(*search->Rows[0], 3), "Cancelled");
    // A cancelled credit opens for viewing.
    search->CreditTree->SetFocusedNode(search->CreditTree->GetFirst());
    search->OpenSelected();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->Mode, TAcqzCreditForm::kView);
    Window()->OKBtnClick();
    ui::testing::ProcessEvents();

    // By dates: the April week of the demo credits, sorted by number.
    search->StatusCheckBox->SetChecked(false);
    search->StatusCheckBox->OnClick(search->StatusCheckBox);
    search->CreateDateCheckBox->SetChecked(true);
    search->CreateDateCheckBox->OnClick(search->CreateDateCheckBox);
    search->CreateStartPicker->SetDate(EncodeDate(2026, 4, 2));
    search->CreateStopPicker->SetDate(EncodeDate(2026, 4, 3));
    search->SearchButtonClick();
    ASSERT_EQ(search->Rows.size(), 2u);
    // Sorting by the same column twice also covers a repeated click on a header. CR-9402 has to be
    // on top afterwards, since the first row is opened next.
    search->SortByColumn(0);
    search->SortByColumn(0);
    EXPECT_EQ(search->Rows[0]->CreditNumber, "CR-9402");
    search->CreditTree->SetFocusedNode(search->CreditTree->GetFirst());
    ASSERT_GT(search->CreditDetailsView->GetItems().GetCount(), 0);
    EXPECT_EQ(search->CreditDetailsView->GetItems().GetItem(0)->GetSubItems()[0], "Currency: ");
    search->OpenSelected();
    ASSERT_NE(Window(), nullptr);
    // This credit is not cancelled, so the same OpenSelected call now opens it for update and
    // takes the lock, which is why it is cancelled and checked below.
    EXPECT_EQ(Window()->Mode, TAcqzCreditForm::kUpdate);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, kConfirmCancel);
    Window()->CancelBtnClick(true);
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    ExpectFree("CR-9402");
    // A reversed range is refused before anything is sent.
    search->CreateStartPicker->SetDate(EncodeDate(2026, 4, 4));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The start date occurs after the stop date.");
    search->SearchButtonClick();
    Responder().VerifyAndClear();
}

// Follows the choice of a year of the second institution from the list, through its accounts, to
// the server and back into the window.
TEST_F(CreditLoopbackTest, ASuperUserChoosesAmongTheYearsOfBothInstitutions)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9418", TAcqzCreditForm::kAdd, 1);
    ASSERT_NE(window, nullptr);
    // The enabled years with accounts of each institution, by institution;
    // a Specific credit may have none.
    EXPECT_EQ(window->FiscalYearCombo->GetItems().ToVector(),
              (std::vector<std::string>{"(Halvex City Library) 2026", "(Halvex County Library) 2026", "-------"}));
    window->FiscalYearCombo->SetItemIndex(window->FiscalYearCombo->GetItems().IndexOf("(Halvex County Library) 2026"));
    // The handler puts the year's id into the record and refills the account list with the
    // accounts of that year.
    window->FiscalYearComboChange();
    EXPECT_EQ(window->Credit->FiscalYearId, 3);
    EXPECT_EQ(window->AccountCombo->GetItems().ToVector(), (std::vector<std::string>{"County Fund", "County Books"}));
    // Index 1 is "County Books", stored below as account 9. The other entry would give a different
    // id, so the check proves that the choice was used.
    window->AccountCombo->SetItemIndex(1);
    window->AccountComboChange();
    SetAmount(*window, "4.00");
    ChooseVendor(*window, 101);
    Save(*window, "The credit was added successfully.");
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9418");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->FiscalYearId, 3);
    EXPECT_EQ(stored->AccountId, 9);
    // The same window again: the list is filled anew, not added to.
    window = Open(alice, "CR-9418", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FiscalYearCombo->GetItems().GetCount(), 3);
    // The year must be found again from the stored id, with the institution in front, and the
    // account list must belong to it.
    EXPECT_EQ(window->FiscalYearCombo->GetText(), "(Halvex County Library) 2026");
    EXPECT_EQ(window->AccountCombo->GetText(), "County Books");
}

TEST_F(CreditLoopbackTest, LettersTypedIntoTheLineNumberAreDropped)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9418", TAcqzCreditForm::kAdd, 1);
    ASSERT_NE(window, nullptr);
    // Typed key by key, so the filter sees each character: a, -, and b are dropped, and 1, 2 and 3
    // remain. A minus sign is refused as well, so no negative line can be typed.
    ui::testing::Type(window->LineNumberEdit, "1a2-b3");
    EXPECT_EQ(window->LineNumberEdit->GetText(), "123");
    EXPECT_EQ(window->Credit->POLineNumber, 123);
    // Pasted text bypasses the keys: what is not a number is no line.
    window->LineNumberEdit->SetText("x1");
    // -1 is the value for no line, the same as for an empty field, so the 123 from before must not
    // linger.
    EXPECT_EQ(window->Credit->POLineNumber, -1);
}

TEST_F(CreditLoopbackTest, ACurrencyWithoutDecimalsRoundsTheAmount)
{
    // Replaces the set made by SetUp with one built with a flag, before the login and before any
    // window is opened, because this test needs JPY in the list.
    currencies_.reset();
    currencies_.emplace(true);
    TConnection& alice = LogIn("alice");
    const auto toYen = [](TAcqzCreditForm& window) {
        window.CurrencyCombo->SetItemIndex(window.CurrencyCombo->GetItems().IndexOf("JPY"));
        window.CurrencyComboChange();
    };
    // Not converted: the typed value in the new currency, to whole yen.
    const struct {
        const char* Typed;
        const char* Yen;
    } cases[] = {{"12.49", "12"}, {"12.51", "13"}, {"0.40", "0"}, {"-3.60", "-4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TAcqzCreditForm* window = Open(alice, "CR-9418", TAcqzCreditForm::kAdd, 1);
        ASSERT_NE(window, nullptr);
        SetAmount(*window, c.Typed);
        toYen(*window);
        EXPECT_EQ(window->Credit->Amount->GetValue(), TDecimalAmount::Parse(c.Yen));
        EXPECT_EQ(window->Credit->Amount->GetCurrencyCode(), "JPY");
        // The edit keeps its four decimals even for yen: 13 is held as 130000.
        EXPECT_EQ(window->AmountEdit->GetValue(), TDecimalAmount::Parse(c.Yen).Rescaled(4).Digits);
        // Nothing was saved, so the next case can use the same number with a fresh window.
        CloseAll();
    }
    // Lines are converted, each to whole yen, and the credit stays their sum:
    // 10.00 USD = 9.20 EUR = 1314 JPY, 5.50 USD = 5.06 EUR = 723 JPY.
    TAcqzCreditForm* window = Open(alice, "CR-9419", TAcqzCreditForm::kAdd, 3);
    ASSERT_NE(window, nullptr);
    // A typed amount keeps its figure when the currency changes, but order lines are converted, so
    // this half starts from real dollar amounts.
    for (const auto& [line, amount] : {std::pair{"1", "10.00"}, std::pair{"2", "5.50"}}) {
        window->OrderIDEdit->SetText("AB/100");
        window->OrderLineNumericEdit->SetText(line);
        window->POLineAmountCurrencyEdit->SetValue(TDecimalAmount::Parse(amount).Rescaled(4).Digits);
        window->AddButtonClick();
    }
    toYen(*window);
    EXPECT_EQ(window->EditedPairs->GetPair(0).GetAmount().GetValue(), TDecimalAmount::Parse("1314"));
    EXPECT_EQ(window->EditedPairs->GetPair(1).GetAmount().GetValue(), TDecimalAmount::Parse("723"));
    // 1314 + 723 = 2037: the total is added up from the rounded lines, so it always matches what
    // the lines show.
    EXPECT_EQ(window->Credit->Amount->GetValue(), TDecimalAmount::Parse("2037"));
    Save(*window, "The credit was added successfully.");
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9419");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Amount->GetValue(), TDecimalAmount::Parse("2037"));
    EXPECT_EQ(stored->Amount->GetCurrencyCode(), "JPY");
}

// Rescinding changes the record in the window; the server learns of it through the ordinary save.
TEST_F(CreditLoopbackTest, RescindApprovalMakesAnApprovedCreditADraftAgain)
{
    TConnection& alice = LogIn("alice");
    // Only an approved credit offers it.
    TAcqzCreditForm* window = Open(alice, "CR-9401", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->RescindApprovalButton->GetEnabled());
    // The first credit is given back before the next is opened, otherwise the question about the
    // held credit would come up in Open.
    GiveBack(*window);
    window = Open(alice, "CR-9408", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->StatusCombo->GetText(), "Approved");
    ASSERT_TRUE(window->RescindApprovalButton->GetVisible());
    ASSERT_TRUE(window->RescindApprovalButton->GetEnabled());
    // Goes through the button's Click and not its handler, so the wiring between them is tested as
    // well.
    window->RescindApprovalButton->Click();
    EXPECT_EQ(window->StatusCombo->GetText(), "Draft");
    EXPECT_EQ(window->Credit->StatusId, 7);
    Save(*window, "The credit was updated successfully.");
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Stored(alice, "CR-9408")->StatusId, 7);
    ExpectFree("CR-9408");
    // Viewing offers nothing to rescind.
    window = Open(alice, "CR-9401", TAcqzCreditForm::kView);
    ASSERT_NE(window, nullptr);
    // Hidden in view mode, whereas an update of a credit that is not approved shows it disabled.
    EXPECT_FALSE(window->RescindApprovalButton->GetVisible());
}

// Covers the notes button in three modes: editing on update, reading on view, and the message for
// a credit without notes on delete.
TEST_F(CreditLoopbackTest, ANoteAddedOnUpdateIsKeptAndViewedReadOnly)
{
    TConnection& alice = LogIn("alice");
    TAcqzCreditForm* window = Open(alice, "CR-9401", TAcqzCreditForm::kUpdate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->NotesBtn->GetCaption(), "Notes");
    // Cancelled in the notes window: nothing changes.
    Responder().ExpectForm("TAcqzNotesForm", [](ui::TForm& form) {
        static_cast<TAcqzNotesForm&>(form).CancelButton->Click();
    });
    window->NotesBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->NotesBtn->GetCaption(), "Notes");
    Responder().ExpectForm("TAcqzNotesForm", [this](ui::TForm& form) {
        auto& notes = static_cast<TAcqzNotesForm&>(form);
        EXPECT_TRUE(notes.AddButton->GetEnabled());
        // The editor opens on top of the notes window, so its answer has to be queued inside this
        // callback, before Add is clicked. That is why the outer lambda captures this.
        Responder().ExpectForm("TAcqzEditNotesForm", [](ui::TForm& editorWindow) {
            auto& editor = static_cast<TAcqzEditNotesForm&>(editorWindow);
            editor.NoteMemo->SetText("Returned two damaged copies");
            editor.SaveButton->Click();
        });
        notes.AddButton->Click();
        // Saving the editor only puts the note in the list. This second save hands the list back
        // to the credit window.
        notes.SaveButton->Click();
    });
    window->NotesBtnClick();
    Responder().VerifyAndClear();
    // The star tells the user that there are notes without opening them; after the cancelled visit
    // above the caption had none.
    EXPECT_EQ(window->NotesBtn->GetCaption(), "Notes*");
    // The note has so far been in the window's record only. It reaches the server with the save of
    // the credit.
    Save(*window, "The credit was updated successfully.");
    TPartialPtr<TXarRecAcqzCredit> stored = Stored(alice, "CR-9401");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->Notes, nullptr);
    ASSERT_EQ(stored->Notes->GetNotes().GetCount(), 1);
    EXPECT_EQ(stored->Notes->GetNotes().GetNote(0).Text, "Returned two damaged copies");

    // Viewed: the note read only, modally.
    window = Open(alice, "CR-9401", TAcqzCreditForm::kView);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->NotesBtn->GetVisible());
    Responder().ExpectForm("TAcqzNotesForm", [](ui::TForm& form) {
        auto& notes = static_cast<TAcqzNotesForm&>(form);
        EXPECT_EQ(notes.NotesTree->GetRootNodeCount(), 1);
        // Either hidden or disabled will do; the point is that no note can be added while viewing.
        EXPECT_FALSE(notes.AddButton->GetVisible() && notes.AddButton->GetEnabled());
        notes.CancelButton->Click();
    });
    window->NotesBtnClick();
    Responder().VerifyAndClear();
    window->OKBtnClick();
    ui::testing::ProcessEvents();
    // Deleting a credit without notes says so.
    window = Open(alice, "CR-9400", TAcqzCreditForm::kDelete);
    ASSERT_NE(window, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "There are no notes for this credit.");
    window->NotesBtnClick();
    Responder().VerifyAndClear();
}

// Runs the pop-up menu on two kinds of credit. An item is enabled only if the credit, or the
// selected order line, names what it would open.
TEST_F(CreditLoopbackTest, ThePopupOpensTheOrderAndTheTitleOfACreditsLine)
{
    // A recorder stands in for the catalogue windows, so the test can read which record would have
    // been shown. It is put in place before any credit window is opened.
    auto windows = std::make_shared<opac_test::TRecordingOPACWindows>();
    SetOPACWindows(windows);
    TConnection& alice = LogIn("alice");
    // A Prepaid credit names its order but no line: the order only.
    TAcqzCreditForm* window = Open(alice, "CR-9402", TAcqzCreditForm::kView);
    ASSERT_NE(window, nullptr);
    Responder().ExpectPopup("View Purchase Order");
    ui::testing::OpenPopup(window);
    Responder().VerifyAndClear();
    EXPECT_TRUE(window->ViewPurchaseOrderItem->GetEnabled());
    EXPECT_FALSE(window->ViewBibRecordItem->GetEnabled());
    ui::testing::ProcessEvents();
    std::vector<std::string> orders;
    // The order opens in a real window, so it is checked through the list of open order windows
    // and not through the recorder.
    for (IPurchaseOrderWindow* order : OpenPurchaseOrderWindows()) orders.push_back(order->GetOrderNumber());
    EXPECT_EQ(orders, std::vector<std::string>{"AB/100"});
    window->OKBtnClick();
    ui::testing::ProcessEvents();
    // An Internal Order credit: the selected line's title.
    window = Open(alice, "CR-9403", TAcqzCreditForm::kView);
    ASSERT_NE(window, nullptr);
    Responder().ExpectPopup("");
    ui::testing::OpenPopup(window);
    Responder().VerifyAndClear();
    // No line has been selected yet, and without one there is no title to open, although the
    // credit has two lines.
    EXPECT_FALSE(window->ViewBibRecordItem->GetEnabled());
    // Index 1 is the second pair. The row is both focused and selected, as a mouse click on it
    // would leave it.
    window->OrderPairTree->SetFocusedNode(window->OrderPairTree->GetRoot(1));
    window->OrderPairTree->SetSelected(window->OrderPairTree->GetRoot(1), true);
    Responder().ExpectPopup("View Bibliographic Record");
    ui::testing::OpenPopup(window);
    Responder().VerifyAndClear();
    EXPECT_TRUE(window->ViewBibRecordItem->GetEnabled());
    ui::testing::ProcessEvents();
    // Exactly one call, made for the selected line. The Prepaid view earlier added none, or the
    // list would be longer.
    EXPECT_EQ(windows->Calls, std::vector<std::string>{"ShowRecordView 1"});
    ASSERT_NE(windows->Manager, nullptr);
    EXPECT_EQ(windows->Manager->GetCount(), 1);
    // Taken out again so that later tests in the process do not find this recorder.
    SetOPACWindows(nullptr);
}

// Update, delete and add each set up the Cancel button; the translated caption has to hold in all
// three.
TEST_F(CreditLoopbackTest, CancelTakesItsCaptionFromTheLanguageTable)
{
    testing_support::TLanguageFixture language;
    // A small table with tabs between columns and a heading line; its one data row names the form,
    // the component and the property to translate.
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (France)\n"
                  "AcqzCreditForm\tCancelBtn\tCaption\t1\tCancel\tCancel\tAnnuler\n");
    // Selects the French column by its heading. This comes before the first window is opened, as
    // the caption is checked straight after opening.
    LanguageTable().LanguageName = "French (France)";
    TConnection& alice = LogIn("alice");
    for (const int mode : {TAcqzCreditForm::kUpdate, TAcqzCreditForm::kDelete}) {
        TAcqzCreditForm* window = Open(alice, "CR-9401", mode);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->CancelBtn->GetCaption(), "Annuler") << mode;
        GiveBack(*window);
        ExpectFree("CR-9401");
    }
    TAcqzCreditForm* window = Open(alice, "CR-9418", TAcqzCreditForm::kAdd, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CancelBtn->GetCaption(), "Annuler");
    CloseAll();
    // Undoes the change made to the shared table above.
    LanguageTable().LanguageName = "English";
}

// The same button saves in one mode and deletes in the other, so its help must follow the mode and
// not be fixed to the button.
TEST_F(CreditLoopbackTest, WhatsThisShowsTheHelpOfTheSaveOrDeleteButton)
{
    std::vector<int> shown;
    // Stands in for the help system and notes each context asked for. Setting callHelp to false
    // keeps a real help window from being opened.
    ui::Application().OnHelp = [&](unsigned, std::intptr_t context, bool& callHelp) {
        shown.push_back(static_cast<int>(context));
        callHelp = false;
        return true;
    };
    TConnection& alice = LogIn("alice");
    for (const auto& [mode, context] : {std::pair{TAcqzCreditForm::kUpdate, 3475}, std::pair{TAcqzCreditForm::kDelete, 3474}}) {
        TAcqzCreditForm* window = Open(alice, "CR-9401", mode);
        ASSERT_NE(window, nullptr);
        // Emptied for each mode, so the comparison below also proves that help was asked for
        // exactly once.
        shown.clear();
        Responder().ExpectPopup("What's This?");
        ui::testing::OpenPopup(window->OKBtn);
        Responder().VerifyAndClear();
        EXPECT_EQ(shown, std::vector<int>{context}) << mode;
        GiveBack(*window);
        ExpectFree("CR-9401");
    }
    // The handler refers to the local vector by reference, so it must be removed before this
    // function ends.
    ui::Application().OnHelp = nullptr;
}

// Checks the upper limit of a search: the list is cut off at the limit, and the rows kept are the
// right ones, without gaps or repeats.
TEST_F(CreditLoopbackTest, MoreThanTenThousandCreditsListOnlyTheFirstTenThousand)
{
    // Two more credits than the limit, all created on one day that the search below can single
    // out. The result is the number of the first one.
    const int64_t first = server::AddGeneratedCredits(server_->Catalogue(), kCreditSearchMaxRecords + 2, 20270104);
    TConnection& alice = LogIn("alice");
    TCreditSearchForm* search = TCreditSearchForm::OpenSearch(&alice);
    ASSERT_NE(search, nullptr);
    search->CreateDateCheckBox->SetChecked(true);
    search->CreateDateCheckBox->OnClick(search->CreateDateCheckBox);
    // Start and stop are the same day: the range includes both ends, so a single day is a valid
    // search.
    search->CreateStartPicker->SetDate(EncodeDate(2027, 1, 4));
    search->CreateStopPicker->SetDate(EncodeDate(2027, 1, 4));
    search->SearchButtonClick();
    ASSERT_EQ(search->Rows.size(), static_cast<size_t>(kCreditSearchMaxRecords));
    EXPECT_EQ(search->CreditTree->GetRootNodeCount(), kCreditSearchMaxRecords);
    // The first ten thousand in the server's order, each once: the last two are left out.
    std::vector<int64_t> ids;
    // Skips the four leading characters of the credit number and reads the rest as a number, so
    // that the rows can be compared whatever order they are listed in.
    for (const auto& row : search->Rows) ids.push_back(std::stoll(row->CreditNumber.substr(4)));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), first);
    // With a limit of ten thousand the last number kept is first + 9999; the credits first + 10000
    // and first + 10001 must be missing.
    EXPECT_EQ(ids.back(), first + kCreditSearchMaxRecords - 1);
    // In a sorted list equal numbers would be neighbours. No repeats, the right count and the
    // right ends together mean that every number in between is there once.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
}  // namespace
}  // namespace halvex
