// Saving from the order window, over the real connection to the stand-in's
// order desk: the checks before saving (their messages, pages and focused
// controls), adds under a typed, a refused and a server's number, deleting
// when every line went, nothing changed, delete and its cancel, the
// encumbrance answers with and without the override, the desk's refusals
// (test switch), every "When Saving..." follow-up on the links, and after
// every close another session can lock the order.
#include "client/acqz/orders/window/po_hdr_form.h"

#include <gtest/gtest.h>

#include "utilities/language/utility_routines.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/orders/window/po_id_request_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/current_connection.h"
#include "utilities/date_time.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Each test drives the real order window against a server started for that test and reads the
// outcome from the window's mode, the recorded links and the server's own records. A test opens an
// order, changes its record or its controls, queues the expected dialogs in Responder and then
// clicks OK or Cancel. The dialogs must be queued before the click, because the click answers them
// as they appear. A closing window is freed when events run, so its mode is read before
// ProcessEvents. The server, the session and the links are shared by the helpers and rebuilt for
// each test.
class AcqzPOSaveTest : public ui::testing::TUiTest {
protected:
    // Lines the server's parameters get before the login.
    virtual std::string ExtraParameters() const { return {}; }

    // The order counts: the session logs in on the server's port, and the parameters are requested
    // over that session. If the login fails, the ASSERT leaves SetUp and gtest skips the test body
    // but still runs TearDown, which therefore has to cope with a half-built fixture.
    void SetUp() override
    {
        TUiTest::SetUp();
        po_hdr_test::RegisterOrderWindowClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        if (!ExtraParameters().empty()) server_->Parameters().LoadText(ExtraParameters(), "test");
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        po_hdr_test::RequestOrderWindowParameters(session_->Connection());
        // The lambda captures the fixture and dereferences session_ whenever it is asked, so the
        // provider has to be cleared before session_ goes. TearDown does this.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        // The fixture keeps its own share of the links, so a test can read the recorded calls and
        // fire the summary's callback after the window has used them.
        SetOrderWindowLinks(links_);
        // Every test starts from "Exit This Window".
        TAcqzSaveOptions(session_->Connection().GetName(), 10000).SetPurchaseOrderSaveOption(0);
    }
    // Teardown runs from the users to the used: the windows hold a pointer to the session's
    // connection, the session talks to the server. Resetting the session first would leave open
    // windows with a dangling connection.
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TAcqzPO_HdrForm*>(form) || dynamic_cast<TAcqzPOIdRequestForm*>(form)) form->Release();
        // Release leaves the freeing to the event loop, so the events must run here, while the
        // connection still exists.
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // The demo orders name no billing method of the list: the user picks
    // the first, as a save needs one.
    TAcqzPO_HdrForm* OpenOrder(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode)
    {
        // The application owns the form and the tests hold a plain pointer. That pointer is good
        // until a closed or released form is freed by the events.
        auto* form = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form->SetConnection(&session_->Connection());
        form->OpenOrder(std::move(order), mode);
        if (form->BillMethodCombo->GetItemIndex() < 0) form->BillMethodCombo->SetItemIndex(0);
        // The lines are completed through the form's order, because the pointer passed in was
        // moved away. An order without lines passes the loop untouched, which the tests without
        // lines rely on.
        if (TXarRecAcqzPO* shown = form->GetOrder())
            for (int i = 0; i < shown->LineCount(); ++i) po_hdr_test::CompleteLine(shown->GetLines()->GetDetail(i), shown->ShipToId, &session_->Connection());
        return form;
    }
    // A demo order fetched for change (locked) in the mode.
    TAcqzPO_HdrForm* Open(int64_t id, uint8_t mode)
    {
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), id, 1);
        // A function that returns a value cannot use ASSERT, so a failed fetch is recorded here
        // and null returned. The callers then stop with their own ASSERT_NE.
        EXPECT_NE(order, nullptr) << id;
        if (!order) return nullptr;
        order->ChangeState = kPOActionUnchanged;  // as the request window hands it over
        return OpenOrder(std::move(order), mode);
    }
    // A new order made of a demo order's header and lines under the number.
    TPartialPtr<TXarRecAcqzPO> NewOrder(int64_t from, const std::string& number, int32_t prefixId = -1)
    {
        // The source order is fetched with 2, not with the 1 that Open uses to lock it, as the
        // demo order serves here as a pattern and is not itself saved.
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), from, 2);
        EXPECT_NE(order, nullptr);
        if (!order) return nullptr;
        // Without its id the record no longer stands for the demo order. The New code goes on the
        // header and on each line, because lines carry an action code of their own.
        order->OrderId = -1;
        order->OrderNumber = number;
        order->PrefixId = prefixId;
        order->ChangeState = kPOActionNew;
        for (int i = 0; i < order->LineCount(); ++i) order->GetLines()->GetDetail(i).ActionCode = kPOActionNew;
        return order;
    }
    // The number the desk reserves for the text (empty: one of its own).
    std::string Reserve(const std::string& number, int32_t prefixId = -1)
    {
        // Asks the desk directly, without the number window. The reply's text is the number to use
        // and need not be the text sent: a number left to the desk is known from here alone. A
        // reply of another kind fails the test and gives an empty string.
        TXarAcqzPOIdRequest request(&session_->Connection(), prefixId, number);
        std::unique_ptr<TXarMessage> reply = session_->Connection().SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_TRUE(added && added->Succeeded());
        return added ? added->GetText() : std::string();
    }
    static bool IsOpen(const TAcqzPO_HdrForm* form)
    {
        for (ui::TForm* shown : ui::Screen().GetForms())
            if (shown == form) return form->GetVisible() || form->GetMode() != pmClosing;
        return false;
    }
    // The order window hands out no pointer to its number window, so it is looked up among the
    // screen's forms. A released window can still be found until the events have run, so run them
    // before expecting null.
    static TAcqzPOIdRequestForm* NumberWindow()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPOIdRequestForm*>(form)) return window;
        return nullptr;
    }
    // Another session can take the order's lock: nobody kept it. It gives
    // the lock back at once, for the next case.
    void ExpectLockable(int64_t id)
    {
        // Logging in as a second user checks the lock as the server keeps it, not as the first
        // session remembers it. The order must still exist: for a deleted one the fetch finds
        // nothing, and ExpectDeleted is the check to use.
        opac_test::TOPACSession other(server_->Port(), "bob", "builder");
        ASSERT_TRUE(other.IsInitialized());
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(other.Connection(), id, 1);
        // EXPECT and not ASSERT, so the unlock below is sent even after a failed fetch.
        EXPECT_NE(order, nullptr) << "order " << id << " is still locked";
        TXarAcqzModifyPORequest unlock(&other.Connection());
        // The request takes a 32-bit id while the tests carry 64-bit ones; the demo ids, such as
        // 5001, fit.
        unlock.SetOrderId(static_cast<int32_t>(id));
        unlock.SetAction(kModifyOrderUnlock);
        other.Connection().SendRequest(unlock);
    }
    // The desk holds an order of that number.
    bool Stored(const std::string& number)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()),
                                                            server::kOrdersDatabase, 1, server::kUseOrderNumber, number);
        search->Execute();
        // A failed search, no hit and a number held by two orders all give false.
        return !search->Failed() && search->GetResultCount() == 1;
    }
    // The order left the desk and no lock stayed behind.
    void ExpectDeleted(const TAcqzPO_HdrForm& form, int64_t id)
    {
        // Call this before ProcessEvents, as it still reads the closed form. An Id of -1 in the
        // summary means that the catalogue has no such order.
        EXPECT_EQ(form.GetMode(), pmClosing);
        EXPECT_EQ(server::OrderSummary(server_->Catalogue(), id).Id, -1);
        EXPECT_FALSE(Locked(id));
    }
    // Reads the lock table inside the server without logging in or taking the lock, so it can also
    // show that an order is still held while its window stays open.
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, id); }
    // Looks the status up by its type, so the tests do not depend on the ids in the status list.
    // The callers use type 6 for a cancelled line and type 4 for an approved order.
    int32_t StatusOfType(int32_t type)
    {
        return TAcqzStatuses(&session_->Connection(), 1, 10002).FindStatusByType(type).Id;
    }

    // Members are destroyed in reverse order, so the session goes before the server even when
    // TearDown did not reset them.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
};

// Calls ValidateOrder directly, so no case sends anything to the desk. Each case spoils one thing
// and expects false, one message, the page brought to the front and, where given, the focused
// control or line.
TEST_F(AcqzPOSaveTest, TheChecksBeforeSavingShowTheirMessagePageAndControl)
{
    struct Case {
        const char* what;
        int64_t order;
        // Use this for what the window reads while it opens, such as a missing status. What has to
        // change once the window is shown, such as a combo's choice, belongs in change.
        std::function<void(TXarRecAcqzPO&)> before;  // on the order before it is shown
        std::function<void(TAcqzPO_HdrForm&)> change;
        std::string message;
        std::function<ui::TTabSheet*(TAcqzPO_HdrForm&)> page;
        // A null result skips the focus check for this case.
        std::function<ui::TControl*(TAcqzPO_HdrForm&)> focused;
        int focusedLine = -1;  // the line the grid focuses
    };
    const auto none = [](TXarRecAcqzPO&) {};
    const std::vector<Case> cases{
        {"no date", 5001, none, [](TAcqzPO_HdrForm& f) { f.OrderDatePicker->SetDateTime(0); },
         "Invalid order date was entered.", [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; },
         [](TAcqzPO_HdrForm& f) { return f.OrderDatePicker; }},
        {"no billing method", 5001, none, [](TAcqzPO_HdrForm& f) { f.BillMethodCombo->SetItemIndex(-1); },
         "Please complete the purchase order header information.",
         [](TAcqzPO_HdrForm& f) { return f.BillingSheet; }, [](TAcqzPO_HdrForm& f) { return f.BillMethodCombo; }},
        {"ship-to before billing", 5001, none,
         [](TAcqzPO_HdrForm& f) {
             // Both combos are emptied, and the focus expected on ShipToCombo shows that the
             // ship-to is checked before the billing method.
             f.BillMethodCombo->SetItemIndex(-1);
             f.ShipToCombo->SetItemIndex(-1);
         },
         "Please complete the purchase order header information.",
         [](TAcqzPO_HdrForm& f) { return f.BillingSheet; }, [](TAcqzPO_HdrForm& f) { return f.ShipToCombo; }},
        {"no currency", 5001, none, [](TAcqzPO_HdrForm& f) { f.CurrencyCombo->SetItemIndex(-1); },
         "Please complete the purchase order header information.",
         [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; }, [](TAcqzPO_HdrForm& f) { return f.CurrencyCombo; }},
        {"EDIFACT without an account", 5013,
         [](TXarRecAcqzPO& o) { o.CustomerAccountId = -1; },
         [](TAcqzPO_HdrForm& f) {
             // The transmission method is set on the record the window already shows, so the
             // window has not adjusted its controls to it. The combo is enabled by hand because a
             // disabled control cannot take the focus.
             f.GetOrder()->TransmissionMethod = 2;
             f.CustomerAcctCombo->SetEnabled(true);
         },
         "A vendor customer account is needed to transmit using EDIFACT",
         [](TAcqzPO_HdrForm& f) { return f.BillingSheet; }, [](TAcqzPO_HdrForm& f) { return f.CustomerAcctCombo; }},
        {"no lines", 5001, [](TXarRecAcqzPO& o) { o.SetLines(nullptr); }, [](TAcqzPO_HdrForm&) {},
         "There are no line items on this purchase order.", [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; },
         [](TAcqzPO_HdrForm&) { return nullptr; }},
        {"standing order without description", 5014,
         [](TXarRecAcqzPO& o) {
             // The text and the bib record's id are both cleared, so the order has no description
             // of either kind.
             o.Description.clear();
             o.DescriptionBibId = -1;
         },
         [](TAcqzPO_HdrForm&) {}, "An order description must be entered before the purchase order can be saved.",
         [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; }, [](TAcqzPO_HdrForm&) { return nullptr; }},
        {"no status", 5001, [](TXarRecAcqzPO& o) { o.StatusId = -1; }, [](TAcqzPO_HdrForm&) {},
         "A status must be entered for the purchase order.", [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; },
         [](TAcqzPO_HdrForm&) { return nullptr; }},
        {"contract vendor without an account", 5002, [](TXarRecAcqzPO& o) { o.CustomerAccountId = -1; },
         [](TAcqzPO_HdrForm&) {}, "A Customer Account must be selected.",
         [](TAcqzPO_HdrForm& f) { return f.BillingSheet; }, [](TAcqzPO_HdrForm& f) { return f.CustomerAcctCombo; }},
        {"a line without copies", 5001, [](TXarRecAcqzPO& o) {
             // The second line is spoiled, and the 1 at the end of the case expects the grid to
             // focus that line. OpenOrder completes the lines afterwards, so CompleteLine must
             // leave a zero quantity alone or the message would not come.
             o.GetLines()->GetDetail(1).Quantity = 0;
             o.GetLines()->GetDetail(1).ActionCode = kPOActionModified;
         },
         [](TAcqzPO_HdrForm&) {}, "The line item has zero quantity. ", [](TAcqzPO_HdrForm& f) { return f.HeaderSheet; },
         [](TAcqzPO_HdrForm&) { return nullptr; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), c.order, 2);
        ASSERT_NE(order, nullptr);
        // This path does not go through Open, so the state is reset here in the same way.
        order->ChangeState = kPOActionUnchanged;
        c.before(*order);
        TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
        // Starting on the header page makes a move to the billing page the work of the check
        // itself and not a leftover from opening.
        form->OrderViewPage->SetActivePage(form->HeaderSheet);
        c.change(*form);
        // Messages shown while the window opened are dropped, so that they do not mix with those
        // of the check.
        Responder().ClearMessages();
        Responder().ExpectMessage(mrOk, c.message);
        EXPECT_FALSE(form->ValidateOrder());
        Responder().VerifyAndClear();
        EXPECT_EQ(form->OrderViewPage->GetActivePage(), c.page(*form));
        if (ui::TControl* control = c.focused(*form)) {
            EXPECT_EQ(form->GetActiveControl(), control);
        }
        if (c.focusedLine >= 0) {
            // The addresses are compared, not the contents: the grid's node must lead to the very
            // line object held by the window's order, so two equal lines are told apart.
            EXPECT_EQ(form->LineOfNode(form->LineItemsTree->GetFocusedNode()),
                      &form->GetOrder()->GetLines()->GetDetail(c.focusedLine));
        }
        // Freed at once and not through Release, so the next case starts without this window. The
        // control pointers taken from it end here too.
        ui::TComponent::Free(form);
    }
    // The demo orders as they are pass.
    TAcqzPO_HdrForm* form = OpenOrder(po_hdr_test::FetchOrder(session_->Connection(), 5001, 2), pmUpdateOrder);
    Responder().ClearMessages();
    EXPECT_TRUE(form->ValidateOrder());
    // Each message shown becomes a failure with its text, so a demo order that stops passing names
    // the reason.
    for (const auto& shown : Responder().Messages()) ADD_FAILURE() << shown.text;
    ui::TComponent::Free(form);
}

// Without several locations per line a serial line needs its location.
class AcqzPOSaveOneLocationTest : public AcqzPOSaveTest {
protected:
    // SetUp calls this after construction, so the override takes effect, and it loads the line
    // before the session logs in and requests its parameters.
    std::string ExtraParameters() const override { return "0 148 tree 0\n"; }
};

// One line has both defects, and two messages are expected in turn: the zero quantity does not end
// the check of that line. The override of the parameters matters for the second message.
TEST_F(AcqzPOSaveOneLocationTest, ALineWithoutCopiesAndLocationShowsBoth)
{
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5001, 2);
    ASSERT_NE(order, nullptr);
    order->OrderType = 1;  // a serial
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    line.Quantity = 0;
    line.LocationId = -1;
    line.ActionCode = kPOActionModified;
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmUpdateOrder);
    Responder().ClearMessages();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The line item has zero quantity. ");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "A sub-location must be specified for a serial order type.");
    EXPECT_FALSE(form->ValidateOrder());
    Responder().VerifyAndClear();
    EXPECT_EQ(form->LineOfNode(form->LineItemsTree->GetFocusedNode()), &form->GetOrder()->GetLines()->GetDetail(0));
}

// The number is reserved first, as an unreserved one is refused and would bring up the number
// window instead. With the exit choice the window closes after its message and calls no link.
TEST_F(AcqzPOSaveTest, AnOrderIsAddedUnderATypedAndUnderTheServersNumber)
{
    // "&" shows as the server wrote it.
    for (const std::string& typed : {std::string("5100"), std::string(), std::string("51&04")}) {
        SCOPED_TRACE(typed.empty() ? "the server's number" : typed);
        const std::string number = Reserve(typed);
        ASSERT_FALSE(number.empty());
        TAcqzPO_HdrForm* form = OpenOrder(NewOrder(5001, number), pmAddOrder);
        ASSERT_EQ(form->GetMode(), pmAddOrder);
        form->ExitRadio->SetChecked(true);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order added: " + number);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        EXPECT_EQ(form->GetMode(), pmClosing);
        // Frees this round's window before the next one opens; its mode had to be read before
        // that.
        ui::testing::ProcessEvents();
        EXPECT_TRUE(Stored(number)) << number;
    }
    EXPECT_TRUE(links_->Calls.empty());
    // The save remembered the choice and the header's defaults.
    TAcqzSaveOptions options(session_->Connection().GetName(), 10000);
    // A new options object reads what the save stored, not what the window still holds in memory.
    EXPECT_EQ(options.GetPurchaseOrderSaveOption(), 0);
    EXPECT_EQ(options.GetUserDefaultVendorId(), 101);
}

// The same message reports the added number and asks about the receipts. Yes leads to one call on
// the links, No to none, and the window closes either way.
TEST_F(AcqzPOSaveTest, AnOrderThatReceivesAsksToPrintReceipts)
{
    for (const ui::TModalResult answer : {mrYes, mrNo}) {
        // The recorded calls pile up over the rounds, so they are cleared to compare this round
        // alone.
        links_->Calls.clear();
        const std::string number = Reserve("");
        TPartialPtr<TXarRecAcqzPO> order = NewOrder(5001, number);
        order->AutoProcessCode = 1;  // Receive
        TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmAddOrder);
        form->ExitRadio->SetChecked(true);
        Responder().ExpectMessage(answer, TMsgDlgType::mtConfirmation,
                                  "Purchase order added: " + number + " Print receipts?");
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        EXPECT_EQ(links_->Calls, answer == mrYes ? std::vector<std::string>{"receipts " + number + " mode 4"}
                                                 : std::vector<std::string>{});
        EXPECT_EQ(form->GetMode(), pmClosing);
        ui::testing::ProcessEvents();
    }
}

// A limited update looks at the action codes of the lines. With none changed the window unlocks
// and closes without a message, whereas the full update mode says that no changes were made; with
// one line marked, the order is sent and the save reported.
TEST_F(AcqzPOSaveTest, ALimitedUpdateSavesOnlyWhatChangedElseUnlocks)
{
    // Nothing changed: unlocked, and the window closes.
    TAcqzPO_HdrForm* form = Open(5001, pmViewOrder);
    ASSERT_NE(form, nullptr);
    form->SetLimitedUpdate(true);
    // Open has set this mode already, but before the limited flag was there. It is set again so
    // that the mode is applied with the flag in place.
    form->SetMode(pmViewOrder);
    form->ExitRadio->SetChecked(true);
    form->OKBtn->Click();
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5001);
    // The first window is freed before the same order is opened again. ExpectLockable has given
    // its lock back by now, otherwise the second Open would be refused.
    ui::testing::ProcessEvents();
    // A line saved by the line window: the limited update is sent.
    form = Open(5001, pmViewOrder);
    ASSERT_NE(form, nullptr);
    form->SetLimitedUpdate(true);
    form->SetMode(pmViewOrder);
    form->ExitRadio->SetChecked(true);
    form->GetOrder()->GetLines()->GetDetail(0).ActionCode = kPOActionLimitedUpdate;
    // Tells the order window that a line has changed, as the line window would on closing. The
    // tests of cancelled lines pass a quantity and a date instead of -1 and 0.
    form->LineCanceled(-1, 0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order saved: AB/100");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5001);
}

TEST_F(AcqzPOSaveTest, ARenewalIsSavedAndCancellingOneUnlocksTheRenewedOrder)
{
    // Builds a renewal in steps: fetch the old order with its lock, turn the record into a
    // renewal, ask the desk for a number derived from the old one, then show it. The lock stays on
    // order 5013 throughout, which is why both halves of the test end by checking 5013.
    const auto renewal = [this]() -> TAcqzPO_HdrForm* {
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5013, 1);
        EXPECT_NE(order, nullptr);
        if (!order) return nullptr;
        order->ChangeState = kPOActionUnchanged;
        order->PrepareRenewal(&session_->Connection());
        TXarAcqzSerialPOIdRequest request(&session_->Connection());
        request.SetOrderNumber("AB/S-13");
        std::unique_ptr<TXarMessage> reply = session_->Connection().SendRequest(request);
        auto* number = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_TRUE(number && number->Succeeded());
        // The number is put into the record before the window opens, so the window shows it from
        // the start. A failed request leaves it empty, after the EXPECT above has reported the
        // failure.
        order->OrderNumber = number ? number->GetText() : std::string();
        return OpenOrder(std::move(order), pmRenewOrder);
    };
    // Cancel, not saving: the unlock names the renewed order by its id (its
    // number "AB/S-13-1" is no number the desk could read as one).
    TAcqzPO_HdrForm* form = renewal();
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "Do you want to save your changes to this purchase order?");
    form->CancelBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5013);
    ui::testing::ProcessEvents();

    form = renewal();
    ASSERT_NE(form, nullptr);
    form->ExitRadio->SetChecked(true);
    // The EDIFACT vendor's account, as the user picks it.
    ASSERT_GT(form->CustomerAcctCombo->GetItems().GetCount(), 0);
    form->CustomerAcctCombo->SetItemIndex(0);
    // Setting the index from code does not raise the change event, so the handler is called by
    // hand. The ASSERT below shows that it has written the account to the order.
    form->CustomerAcctCombo->OnChange(form->CustomerAcctCombo);
    ASSERT_NE(form->GetOrder()->CustomerAccountId, -1);
    // Read before the click, while the window is certainly still open; the number serves for the
    // message and for the search afterwards.
    const std::string number = form->GetOrderNumber();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order renewed: " + number);
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    EXPECT_TRUE(Stored(number)) << number;
    ExpectLockable(5013);
}

// The refusal comes from the desk after a real add. The order window stays behind, disabled, while
// the number window asks again; a second number then completes the same save and closes both
// windows.
TEST_F(AcqzPOSaveTest, ARefusedNumberAsksForAnotherAndABlankOneTakesTheServers)
{
    TAcqzPO_HdrForm* form = OpenOrder(NewOrder(5001, "5101"), pmAddOrder);  // never reserved
    form->ExitRadio->SetChecked(true);
    form->OKBtn->Click();
    TAcqzPOIdRequestForm* window = NumberWindow();
    ASSERT_NE(window, nullptr);
    // rfind with position 0 finds the text at the very start or not at all, so this tests the
    // beginning of the caption.
    EXPECT_EQ(window->GetCaption().rfind("Order Number Request", 0), 0u) << window->GetCaption();
    EXPECT_FALSE(form->GetEnabled());
    EXPECT_EQ(window->ErrorLabel->GetCaption(),
              "Order number 5101 is not reserved Enter a new order ID or leave it blank to let the server assign one "
              "to you.");
    EXPECT_EQ(window->PrefixId, -1);
    // Blank: the server is asked, the window waits for its answer.
    window->PONumberEdit->SetText("   ");
    // The server chooses the number, so the full text cannot be given here; it is read back from
    // Messages below.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    window->OKBtn->Click();
    // The steady clock is not moved by changes of the system time. After 20 seconds the wait gives
    // up, and the checks below fail instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number window is looked up anew on each turn, because the events run in the loop can
    // free it. A pointer kept from before could dangle.
    while (NumberWindow() && NumberWindow()->IsRequestUnderWay() && std::chrono::steady_clock::now() < until)
        ui::testing::ProcessEvents();
    // One more run lets the windows that closed on the answer free themselves.
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();
    // VerifyAndClear leaves the shown messages in place, and this check depends on that;
    // ClearMessages is what drops them.
    ASSERT_EQ(Responder().Messages().size(), 1u);
    const std::string shown = Responder().Messages()[0].text;
    ASSERT_EQ(shown.rfind("Purchase order added: ", 0), 0u) << shown;
    // Cuts off the 22 characters of the fixed text: "Purchase order added: 5110" would leave
    // "5110".
    const std::string number = shown.substr(std::string("Purchase order added: ").size());
    EXPECT_NE(number, "5101");
    EXPECT_EQ(NumberWindow(), nullptr);
    // Closed, the window frees itself once the events run.
    EXPECT_TRUE(!IsFormOpen(form) || form->GetMode() == pmClosing);
    EXPECT_TRUE(Stored(number)) << number;
}

// First checks the window on its own at both sides of the length limit, then as opened by a
// refused add.
TEST_F(AcqzPOSaveTest, TheNumberWindowChecksLengthsDropsHashAndCancelEnablesTheOrderWindow)
{
    struct Case {
        int32_t prefix;
        size_t length;
        bool accepted;
    };
    // Without a prefix, 75 bytes pass and 76 do not. With prefix 1 the limit falls to 72, so that
    // prefix takes 3 bytes: 72 + 3 = 75 passes, 73 + 3 = 76 does not.
    for (const Case& c : {Case{-1, 75, true}, Case{-1, 76, false}, Case{1, 72, true}, Case{1, 73, false}}) {
        SCOPED_TRACE(std::to_string(c.prefix) + " " + std::to_string(c.length));
        // Owned by no order window: an accepted number says so.
        auto* window = ui::Create<TAcqzPOIdRequestForm>(&ui::Application());
        window->SetConnection(&session_->Connection());
        window->PrefixId = c.prefix;
        if (c.accepted)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The purchase order header window is missing.");
        else
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                      c.prefix == -1 ? "Order Number length must be limited to 75 bytes, please correct."
                                                     : "Total length of Prefix and Order Number must be limited to 75 "
                                                       "bytes, please correct.");
        // Hands the number over directly, so neither the edit control nor a request to the server
        // takes part in the length check.
        window->AcceptNumber(std::string(c.length, '7'));
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        EXPECT_EQ(NumberWindow() != nullptr, !c.accepted);
        // A refused number leaves the window open, so it is released here; otherwise NumberWindow
        // would find it in the next case.
        if (NumberWindow()) NumberWindow()->Release();
        ui::testing::ProcessEvents();
    }
    // "#" never goes in; Cancel gives the order window back.
    TAcqzPO_HdrForm* form = OpenOrder(NewOrder(5001, "5102"), pmAddOrder);
    form->OKBtn->Click();
    TAcqzPOIdRequestForm* window = NumberWindow();
    ASSERT_NE(window, nullptr);
    // The window is shown before keys are typed into its edit, as the input has to reach a visible
    // control.
    window->Show();
    ui::testing::Type(window->PONumberEdit, "51#03");
    EXPECT_EQ(window->PONumberEdit->GetText(), "5103");
    window->CancelBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(NumberWindow(), nullptr);
    EXPECT_TRUE(form->GetEnabled());
    // The order window is back in the add mode, so the user can change the order and press OK
    // again.
    EXPECT_EQ(form->GetMode(), pmAddOrder);
}

// Order 5002 has a single line, so one deletion empties the grid. OK then turns the update into a
// deletion, asks first and reports the deletion instead of a save.
TEST_F(AcqzPOSaveTest, EveryLineDeletedDeletesTheOrderWithAReason)
{
    TAcqzPO_HdrForm* form = Open(5002, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    form->LineItemsTree->SetFocusedNode(form->LineItemsTree->GetRoot(0));
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "");
    form->DeleteItemBtn->Click();
    EXPECT_EQ(form->LineItemsTree->GetFirst(), nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                              "There are no line items in this order. The order will be deleted when saved.\r\n"
                              "Do you want to proceed with this change?");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order deleted: 100");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    ExpectDeleted(*form, 5002);
}

TEST_F(AcqzPOSaveTest, NothingChangedSaysSoUnlocksAndCloses)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // The lock is checked before the click; without this, ExpectLockable at the end could pass for
    // an order that had not been locked at all.
    ASSERT_TRUE(Locked(5001));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No changes were made to this purchase order.");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5001);
}

// In the delete mode both buttons ask first, and No leaves everything as it was. That is why the
// same window can be clicked a second time in each half of the test.
TEST_F(AcqzPOSaveTest, DeleteAsksAndCancellingTheDeletionUnlocks)
{
    // Cancel: No keeps the window, Yes gives the order up.
    TAcqzPO_HdrForm* form = Open(5002, pmDeleteOrder);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, "Do you really want to cancel the deletion of this order?");
    form->CancelBtn->Click();
    EXPECT_EQ(form->GetMode(), pmDeleteOrder);
    EXPECT_TRUE(Locked(5002));
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "Do you really want to cancel the deletion of this order?");
    form->CancelBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5002);
    ui::testing::ProcessEvents();

    // OK: No sends nothing, Yes deletes.
    form = Open(5002, pmDeleteOrder);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Do you really want to delete this order?");
    form->OKBtn->Click();
    // After No the order is still on the desk. The catalogue is read directly, without another
    // request from the session.
    EXPECT_NE(server::OrderSummary(server_->Catalogue(), 5002).Id, -1);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you really want to delete this order?");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order deleted: 100");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    ExpectDeleted(*form, 5002);
}

TEST_F(AcqzPOSaveTest, CancellingALineSaysSoAndCancelWithoutChangesUnlocks)
{
    TAcqzPO_HdrForm* form = Open(5001, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    // The line window's part: the first line takes a cancel status.
    TXarAcqzPODetail& line = form->GetOrder()->GetLines()->GetDetail(0);
    line.StatusId = StatusOfType(6);
    line.ActionCode = kPOActionModified;
    // Passes on the cancelled quantity and today's date, after the line itself has its new status
    // and action code.
    form->LineCanceled(line.Quantity, Date());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you want to proceed with cancellation?");
    // In the cancel mode this text takes the place of "Purchase order saved".
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Line Item is canceled.");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5001);
    ui::testing::ProcessEvents();

    // Cancel in the cancel mode asks to save; No gives the order up.
    form = Open(5002, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    // This mode shows the question as information, while the add and renew modes show the same
    // text as a confirmation.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation,
                              "Do you want to save your changes to this purchase order?");
    form->CancelBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5002);
}

// The number 5107 is not reserved, yet no refusal comes: an add without lines stops before
// anything is sent. The window stays in the add mode, and Cancel then offers to save.
TEST_F(AcqzPOSaveTest, ANewOrderWithoutLinesHasNothingToAddAndCancelAsksToSave)
{
    TPartialPtr<TXarRecAcqzPO> order = NewOrder(5001, "5107");
    order->SetLines(nullptr);
    TAcqzPO_HdrForm* form = OpenOrder(std::move(order), pmAddOrder);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "There is nothing to add.");
    form->OKBtn->Click();
    EXPECT_EQ(form->GetMode(), pmAddOrder);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "Do you want to save your changes to this purchase order?");
    form->CancelBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
}

TEST_F(AcqzPOSaveTest, CancellingAnOrderWithARequestedLineSaysSoFirst)
{
    TAcqzPO_HdrForm* form = Open(5001, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    TXarAcqzPODetail& line = form->GetOrder()->GetLines()->GetDetail(1);
    // With a purchase request's id the line counts as requested, which brings the extra message.
    // The value 42 does not appear in any of the expected texts.
    line.PurchaseRequestId = 42;
    line.StatusId = StatusOfType(6);
    line.ActionCode = kPOActionModified;
    form->LineCanceled(line.Quantity, Date());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "One or more order lines have been requested.");
    // No ends the save before anything is sent, so the mode and the lock stay as they were.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Do you want to proceed with cancellation?");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmCancelOrder);
    EXPECT_TRUE(Locked(5001));
}

// A refused encumbrance shows a window listing accounts. In the first case it can just be closed,
// in the others it asks whether to go on, and Yes sends the order again, this time with the
// override and without a second list.
TEST_F(AcqzPOSaveTest, EncumbranceAnswersListTheAccountsAndYesResendsWithTheOverride)
{
    // The free amount is taken from the server's accounts, so the test still fits if the demo
    // funds change. The price goes 10000 hundredths, that is 100.00, beyond it: 250000 free gives
    // 260000, a price of 2600.00.
    int64_t generalFree = 0;
    for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
        if (row.Id == 1) generalFree = row.Allocation - row.Encumbrance - row.Expenditure;
    const std::string withinAllowance = TDecimalAmount{generalFree + 10000, 2}.ToString();
    struct Case {
        const char* what;
        int64_t order;
        int32_t account;
        std::string price;
        std::vector<ui::TModalResult> windows;  // each message window's answer
        bool saved;
    };
    const std::vector<Case> cases{
        {"3209: too little", 5001, 3, "5000", {mrOk}, false},
        {"18001 No", 5004, 1, withinAllowance, {mrNo}, false},
        {"18001 Yes: sent again with the override", 5004, 1, withinAllowance, {mrYes}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAcqzPO_HdrForm* form = Open(c.order, pmUpdateOrder);
        ASSERT_NE(form, nullptr);
        form->ExitRadio->SetChecked(true);
        TXarAcqzPODetail& line = form->GetOrder()->GetLines()->GetDetail(0);
        line.ActionCode = kPOActionModified;
        // With one copy the unit price is also the line's total, so the price in the case decides
        // how far the account is overdrawn.
        line.Quantity = 1;
        line.GetUnitPrice()->SetValue(TDecimalAmount::Parse(c.price));
        line.GetAccounts()->GetAccount(0).SetAccountId(c.account);
        int listed = 0;
        for (const ui::TModalResult answer : c.windows)
            Responder().ExpectForm("TAcqMsgDispForm", [&listed, answer](ui::TForm& shown) {
                ++listed;
                shown.SetModalResult(answer);
            });
        if (c.saved)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                      "Purchase order saved: " + form->GetOrder()->OrderNumber);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        EXPECT_EQ(listed, static_cast<int>(c.windows.size()));
        EXPECT_EQ(form->GetMode(), c.saved ? pmClosing : pmUpdateOrder);
        // After a refusal the window still holds the lock and the unsaved change, so it is
        // cancelled with No to free the order for the next case, which may use the same one.
        if (!c.saved) {
            EXPECT_TRUE(Locked(c.order));
            Responder().ExpectMessage(mrNo, "Do you want to save your changes to this purchase order?");
            form->CancelBtn->Click();
            Responder().VerifyAndClear();
        }
        ExpectLockable(c.order);
        ui::testing::ProcessEvents();
    }
}

// The message names the line by its number counted from 1, so the line with index 0 appears as 1.
// The window stays in the update mode and keeps the lock, so the account can be corrected.
TEST_F(AcqzPOSaveTest, ALineOnADisabledAccountIsNotSent)
{
    TAcqzPO_HdrForm* form = Open(5005, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    TXarAcqzPODetail& line = form->GetOrder()->GetLines()->GetDetail(0);
    line.ActionCode = kPOActionModified;
    line.GetAccounts()->GetAccount(0).SetAccountId(4);  // Old Stock, disabled
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "The following line(s) have at least one disabled fiscal year or account : 1");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmUpdateOrder);
    EXPECT_TRUE(Locked(5005));
}

// Unlike a refusal, the list here comes with a save that went through. No separate "Purchase order
// saved" message is queued, and the window closes once the list is dismissed.
TEST_F(AcqzPOSaveTest, ASaveThatLeavesAnAccountLowListsItAndCloses)
{
    TAcqzPO_HdrForm* form = Open(5004, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    form->ExitRadio->SetChecked(true);
    TXarAcqzPODetail& line = form->GetOrder()->GetLines()->GetDetail(0);
    line.ActionCode = kPOActionModified;
    line.Quantity = 1;
    line.GetUnitPrice()->SetValue(TDecimalAmount::Parse("17000"));
    line.GetAccounts()->GetAccount(0).SetAccountId(2);
    Responder().ExpectForm("TAcqMsgDispForm", mrOk);
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5004);
}

// Each round makes the desk refuse a save with one condition and checks what the window does: 3309
// closes it, 3264 enables the delete button again, and the others just show their text and leave
// the window open.
TEST_F(AcqzPOSaveTest, TheDesksRefusalsAreShownAndSomeChangeTheWindow)
{
    // 3216 without a list of accounts shows its text.
    for (const int condition : {3255, 3262, 3307, 5502, 3216, 3264, 3309}) {
        SCOPED_TRACE(condition);
        TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
        ASSERT_NE(form, nullptr);
        form->RushOrderCheck->Click();  // a change to save
        // Disabled by hand, so that the button being enabled after 3264 can be seen as the
        // refusal's effect.
        form->DeleteItemBtn->SetEnabled(false);
        // Set after Open, so the order is already fetched and locked when the desk starts to
        // refuse.
        server::SetOrderDiagnostic(server_->Catalogue(), condition);
        const std::string text = "Condition " + std::to_string(condition) + " (test switch --order-diag)";
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, text);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        if (condition == 3309) {
            // Cancel without the question: unlocked and closed.
            EXPECT_EQ(form->GetMode(), pmClosing);
        } else {
            EXPECT_EQ(form->GetMode(), pmUpdateOrder);
            EXPECT_EQ(form->DeleteItemBtn->GetEnabled(), condition == 3264);
            Responder().ExpectMessage(mrNo, "Do you want to save your changes to this purchase order?");
            form->CancelBtn->Click();
            Responder().VerifyAndClear();
        }
        ExpectLockable(5001);
        ui::testing::ProcessEvents();
    }
}

// Replies the desk does not give: a refusal without a diagnostic, and an
// encumbrance condition without its accounts.
TEST_F(AcqzPOSaveTest, ARefusalWithoutDiagnosticOrAccountsSaysWhyAndKeepsTheWindow)
{
    TAcqzPO_HdrForm* form = Open(5001, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // Builds the answer by hand and sends it through the encoder and decoder, so the response
    // object gets the same form of data as from a connection. A condition of 0 leaves the
    // diagnostic out; a positive one fills it with a text but no accounts.
    const auto reply = [](int condition) {
        TBERValue add = TBERValue::Sequence(ber_tables::AddResponse);
        add[0] = TBERValue::Integer(1);
        if (condition > 0) add[2] = server::circ_wire::DiagRec(condition, "The accounts cannot be read");
        return DecodePDU(EncodePDU(NewPrivatePDU(psAcquisitions, 1, std::move(add))));
    };
    {
        TXarAddResponse refused(&session_->Connection(), reply(0));
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "No diagnostic exists for this Add Response.");
        // Given straight to the window, so nothing passes over the connection.
        form->HandleServerMessage(refused);
        Responder().VerifyAndClear();
    }
    EXPECT_EQ(form->GetMode(), pmUpdateOrder);
    // These are the two conditions that list accounts in the encumbrance test. Without accounts to
    // list, an error message is expected in place of the list window.
    for (const int condition : {3209, 18001}) {
        TXarAddResponse refused(&session_->Connection(), reply(condition));
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
        form->HandleServerMessage(refused);
        Responder().VerifyAndClear();
        EXPECT_EQ(form->GetMode(), pmUpdateOrder);
    }
}

// Saves the order once with each choice. The links record what would be opened, and where a
// summary has to go out first, the test plays its success by calling the callback itself.
TEST_F(AcqzPOSaveTest, EveryWhenSavingChoiceFollowsTheSave)
{
    struct Case {
        const char* what;
        int64_t order;
        std::function<ui::TRadioButton*(TAcqzPO_HdrForm&)> choice;
        std::string message;               // after the save ("" none)
        // These calls are there when the click on OK returns. Those in after come once the summary
        // has succeeded, and an empty after means that no summary is awaited.
        std::vector<std::string> calls;    // on the links, before the summary calls back
        std::vector<std::string> after;    // after the summary's success
        bool closed;
    };
    // Keeps a pointer to the member, not to a button, because the windows do not exist yet when
    // the table is built.
    const auto radio = [](ui::TRadioButton* TAcqzPO_HdrForm::*member) {
        return [member](TAcqzPO_HdrForm& f) { return f.*member; };
    };
    const std::vector<Case> cases{
        {"repeat", 5001, radio(&TAcqzPO_HdrForm::RepeatRadio), "", {"request mode 2"}, {}, true},
        {"continue", 5001, radio(&TAcqzPO_HdrForm::ContinueRadio), "", {"retrieve AB/100 mode 2"}, {}, false},
        {"receipts of an approved order", 5001, radio(&TAcqzPO_HdrForm::ReceiptsRadio), "",
         {"send summary closing"}, {"receipts AB/100 mode 0"}, true},
        {"invoices of an approved order", 5001, radio(&TAcqzPO_HdrForm::InvoicesRadio), "",
         {"send summary closing"}, {"invoices AB/100"}, true},
        {"transmit and reopen", 5001, radio(&TAcqzPO_HdrForm::TransmitRadio), "", {"send summary"},
         {"retrieve AB/100 mode 2"}, false},
        {"receipts of an order not approved", 5015, radio(&TAcqzPO_HdrForm::ReceiptsRadio),
         "Cannot proceed to receipts.", {}, {}, true},
        {"transmit of an order not approved", 5015, radio(&TAcqzPO_HdrForm::TransmitRadio),
         "The order must be approved in order to transmit it.", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links_->Calls.clear();
        // Drops the callback of the case before, which belongs to a window already gone, so the
        // ASSERT below can see whether this save set a new one.
        links_->Summary = {};
        TAcqzPO_HdrForm* form = Open(c.order, pmUpdateOrder);
        ASSERT_NE(form, nullptr);
        ui::TRadioButton* choice = c.choice(*form);
        // The button is enabled by hand so that the choice can be made in each case, including the
        // orders not approved, where the refusal after the save is what is tested.
        choice->SetEnabled(true);
        choice->SetChecked(true);
        // Gives the save something to send; an unchanged order would be closed with the "No
        // changes" message instead.
        form->RushOrderCheck->Click();
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // "Purchase order saved: ..."
        // The save itself goes through and its message comes first. This one then tells why the
        // follow-up does not, and the window closes without a call on the links.
        if (!c.message.empty()) Responder().ExpectMessage(mrOk, c.message);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        EXPECT_EQ(links_->Calls, c.calls);
        if (!c.after.empty()) {
            ASSERT_TRUE(links_->Summary.Succeeded);
            // While the summary is on its way the order window is disabled; the callback enables
            // it and makes the follow-up call. Reading the form afterwards is still possible, as
            // no events have run yet.
            EXPECT_FALSE(form->GetEnabled());
            links_->Calls.clear();
            links_->Summary.Succeeded();
            EXPECT_EQ(links_->Calls, c.after);
            EXPECT_TRUE(form->GetEnabled());
        }
        EXPECT_EQ(form->GetMode() == pmClosing, c.closed);
        // Where the choice keeps the window, the recorded links do not load the order again, so
        // the test releases the window itself.
        if (!c.closed) form->Release();
        ui::testing::ProcessEvents();
        ExpectLockable(c.order);
    }
}

TEST_F(AcqzPOSaveTest, AnOrderSentBeforeGoesOnWithoutTheSummary)
{
    TAcqzPO_HdrForm* form = Open(5003, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // Shown as approved here; the desk has sent it already (3207).
    form->GetOrder()->StatusId = StatusOfType(4);
    form->ReceiptsRadio->SetEnabled(true);
    form->ReceiptsRadio->SetChecked(true);
    form->RushOrderCheck->Click();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order saved: AB/D-03");
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    // The calls hold no "send summary closing" as for the approved order 5001: the desk's answer
    // that the order went out before is taken as done, and the receipts follow within the same
    // click.
    EXPECT_EQ(links_->Calls, (std::vector<std::string>{"receipts AB/D-03 mode 0"}));
    EXPECT_EQ(form->GetMode(), pmClosing);
    ExpectLockable(5003);
}

}  // namespace
}  // namespace halvex
