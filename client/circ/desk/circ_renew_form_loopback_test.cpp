// The Renew window against the stand-in's lending desk over loopback: the
// operator's decisions with every re-send as the server received it and the
// loan it left, failures with several diagnostics, pieces, group windows
// (the group offer and the set lent only together), and receipts.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/circ/desk/renew_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::TForm;
using ui::TModalResult;
using ui::TMsgDlgType;
using ui::testing::Click;
using ui::testing::ProcessEvents;
namespace bt = ber_tables;

// The windows under test read two stored choices, printing and the remembered renewal type, so the
// fixture switches both off before the base class sets up. A test that wants receipts turns
// printing on again after this set-up has run.
class RenewLoopback : public renew_testing::TRenewLoopbackTest {
protected:
    void SetUp() override
    {
        // These options live in stored settings, not in the temporary object, so a value set by
        // one test would otherwise reach the next. Left on, a remembered type could change the
        // "type=6" that the tests look for in the requests.
        TPrintOptions().SetRenewPrintOption(false);
        TCIRCRegistryInterface().SetRememberRenewalType(false);
        TRenewLoopbackTest::SetUp();
    }
    // Returns a reference into the desk, so names bound to it, such as the group lists below, read
    // the desk's own data and copy nothing.
    const server::TRenewalDemo& Demo() { return Desk()->Demo; }
};

// A plain substring test on a request logged as "name=value" text. A blank at the end of the part
// closes the number: "confirm=0 " matches only a complete 0, whereas "confirm=1" matches a longer
// value that begins with 1.
bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// Each row: the item, the operator's answers in order, the re-send's
// confirmation ("code", "-1", or "" for none) and whether the loan was renewed.
// The program shows a diagnostic as the message module's text and the
// server's particulars (its start installs this formatter).
struct TRenewDiagnosticTexts {
    // The formatter is global to the program, so it is bound to the life of a local object: the
    // destructor removes it when the test ends, also when an ASSERT returns early.
    TRenewDiagnosticTexts()
    {
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
    }
    ~TRenewDiagnosticTexts() { SetDiagnosticMessageFormatter(nullptr); }
};

// One window works through all the rows, so its lists keep growing and each row is judged by
// differences, not by totals.
TEST_F(RenewLoopback, TheOperatorsDecisionGoesBackToTheServer)
{
    const TRenewDiagnosticTexts texts;
    struct TCase {
        const char* Name;
        std::string Item;
        // Pairs of the expected window's class name and the result it is closed with. An empty
        // list means that the item must go through without a question.
        std::vector<std::pair<const char*, TModalResult>> Answers;
        // Also decides how many requests are expected: "" stands for one, anything else for the
        // first request and one re-send.
        const char* Confirm;
        bool Renewed;
    };
    // Two items appear twice, first cancelled and then accepted. The second of these rows shows
    // that a cancelled attempt leaves the item open to a new one.
    const TCase cases[] = {
        {"plain", Demo().Plain, {}, "", true},
        // A note alone is final: Close, no second request, no beep.
        {"note closed", Demo().Overdue, {{"TCircMessageDisplayForm", mrOk}}, "", true},
        {"request cancelled", Demo().Requested, {{"TCircMessageDisplayForm", mrCancel}}, "-1", false},
        {"request accepted", Demo().Requested, {{"TCircMessageDisplayForm", mrYes}}, "code", true},
        {"limit block cancelled", Demo().AtLimit, {{"TBlockDisplayForm", mrCancel}}, "-1", false},
        {"limit block overridden", Demo().AtLimit, {{"TBlockDisplayForm", mrOk}}, "code", true},
        // The group offer asked alone: No renews the single item.
        {"group offer declined", Demo().Group[0], {{"TCircMessageDisplayForm", mrCancel}}, "code", true},
    };
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read again for each row because the same item comes back later in the table. An accepted
        // row must raise the count by one, a cancelled row must leave it as it was.
        const int before = Desk()->Renewals(c.Item);
        // Answers are queued before the scan because the dialogs open modally inside it, and Scan
        // does not return until they are closed.
        for (const auto& [window, answer] : c.Answers) Responder().ExpectForm(window, answer);
        // Sending -1 brings a closing message from the exchange, so those rows expect one more
        // dialog after the operator's Cancel. The blank at the end belongs to the expected text.
        if (std::string(c.Confirm) == "-1")
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction canceled ");
        const size_t rows = form->GetResponses().size();
        Scan(*form, c.Item);
        Responder().VerifyAndClear();
        // Taking the requests also empties the desk's record, so the next row counts only its own.
        const auto sent = Desk()->TakeRequests();
        // An ASSERT, because the lines below index into the list.
        ASSERT_EQ(sent.size(), std::string(c.Confirm).empty() ? 1u : 2u);
        // The first request names the item alone, as a renewal.
        EXPECT_TRUE(Has(sent[0], "patron= item=" + c.Item + " type=6 confirm=0 ")) << sent[0];
        if (sent.size() == 2) {
            // The first request leaves the patron empty since only the item was scanned. The
            // re-send names the holder, whom the window knows by then.
            EXPECT_TRUE(Has(sent[1], "patron=" + Demo().Renewer)) << sent[1];
            // For "code" only the first digit is checked, so whatever confirmation value beginning
            // with 1 the reply carried will pass.
            EXPECT_TRUE(Has(sent[1], std::string(c.Confirm) == "-1" ? "confirm=-1 " : "confirm=1")) << sent[1];
            EXPECT_TRUE(Has(sent[1], "access=0")) << sent[1];
            // The window starts with transaction number -1. A re-send that still said so would not
            // have taken over the number from the first reply.
            EXPECT_FALSE(Has(sent[1], "ref=-1")) << sent[1];
        }
        EXPECT_EQ(Desk()->Renewals(c.Item), before + (c.Renewed ? 1 : 0));
        // A row is added only for a renewal that stood, so a cancelled item leaves no trace in the
        // list.
        EXPECT_EQ(form->GetResponses().size(), rows + (c.Renewed ? 1 : 0));
        if (c.Renewed) {
            EXPECT_EQ(form->GetSessionPatrons().back(), Demo().Renewer);
            EXPECT_NE(form->GetCaption().find(Demo().Renewer), std::string::npos) << form->GetCaption();
        }
        // Holds for accepted and cancelled items alike, as the next barcode is typed into the same
        // box.
        EXPECT_TRUE(form->ItemNumEdit->GetText().empty());
    }
    // Rows and their patrons side by side.
    EXPECT_EQ(form->GetSessionPatrons().size(), form->GetResponses().size());
    // Three lists run in parallel: replies, patrons and visible rows. Selecting a row relies on
    // this to find its patron.
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), static_cast<int>(form->GetResponses().size()));
}

// Scanning group[1] sends two requests, the offer and its cancellation, and then opens the group
// window with that item already entered. The items are completed in the order 1, 0, 2 but are
// renewed in the order 0, 1, 2.
TEST_F(RenewLoopback, YesToTheGroupOfferCancelsTheItemAndRenewsTheGroupAsASet)
{
    const std::vector<std::string>& group = Demo().Group;
    // Starting from zero lets the final count of 1 prove that each item was renewed exactly once,
    // the first scanned one included.
    for (const std::string& item : group) Desk()->SetRenewals(item, 0);
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    // This runs while the group window is open, still inside the opener's Scan. Answers for
    // dialogs raised by the group window are therefore queued here, each just before the scan that
    // causes it.
    Responder().ExpectForm("TCircRenewForm", [&](TForm& shown) {
        auto& window = dynamic_cast<TCircRenewForm&>(shown);
        EXPECT_TRUE(window.IsGroupMode());
        EXPECT_EQ(window.GetGroupItems(), group);
        // The item that led to the offer is not asked for again; only group[0] and group[2] are
        // still missing.
        EXPECT_EQ(window.GetGroupEntered(), std::vector<std::string>{group[1]});
        EXPECT_EQ(window.GetItemsViewNumber(), 20028);
        EXPECT_EQ(window.GetCaption(), "Group Checkout/Renew");
        EXPECT_EQ(window.GetPatronBarcode(), Demo().Renewer);
        EXPECT_FALSE(window.PaySessionButton->GetVisible());
        // Besides checking the two requests, this clears the record, so that the count after the
        // window closes covers the set alone.
        EXPECT_EQ(Desk()->TakeRequests().size(), 2u);  // the offer and its -1
        // A stranger and a repeat: error, box emptied, nothing counted.
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircRenewForm::NonGroupedItemMessage);
        Scan(window, Demo().Plain);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircRenewForm::GroupedItemAlreadyEnteredMessage);
        Scan(window, group[1]);
        EXPECT_TRUE(window.ItemNumEdit->GetText().empty());
        EXPECT_EQ(window.GetGroupEntered().size(), 1u);
        // Only the last missing item starts the renewals.
        Scan(window, group[0]);
        // An item of an incomplete set is only noted in the window; nothing reaches the server
        // yet.
        EXPECT_TRUE(Desk()->TakeRequests().empty());
        Scan(window, group[2]);
        // With the set complete there is nothing left to scan, so the box is disabled. The three
        // replies are already here because the batch ran inside the last scan.
        EXPECT_FALSE(window.ItemNumEdit->GetEnabled());
        EXPECT_EQ(window.GetResponses().size(), 3u);
    }, mrOk);
    Scan(*form, group[1]);
    Responder().VerifyAndClear();
    const auto sent = Desk()->TakeRequests();
    // The group in the server's order.
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Has(sent[i], "item=" + group[i] + " type=6 confirm=0")) << sent[i];
    for (const std::string& item : group) EXPECT_EQ(Desk()->Renewals(item), 1) << item;
    // The rows belong to the group window. The opener's own attempt was cancelled, so it adds
    // none.
    EXPECT_TRUE(form->GetResponses().empty());
}

// Here the server refuses the single item and names its set, so the window opens without an offer
// to accept. Closing it while an item is missing needs the operator's consent.
TEST_F(RenewLoopback, ASetLentOnlyTogetherOpensItsGroupAndAsksBeforeClosingEarly)
{
    const std::vector<std::string>& set = Demo().BoxedSet;
    for (const std::string& item : set) Desk()->SetRenewals(item, 0);
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
    Responder().ExpectForm("TCircRenewForm", [&](TForm& shown) {
        auto& window = dynamic_cast<TCircRenewForm&>(shown);
        EXPECT_EQ(window.GetGroupItems(), set);
        Scan(window, set[1]);
        // One scan gives two rows, since the opener's item was entered when the window opened.
        EXPECT_EQ(window.ItemsListView->GetItems().GetCount(), 2);
        // Closing with one missing asks; No keeps the window.
        Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, TCircRenewForm::GroupCheckoutCloseConfirm);
        // The mrCancel below is the attempt to close. No refuses it, the window stays modal, and
        // the responder meets the same window a second time, where the missing item is scanned.
        Responder().ExpectForm("TCircRenewForm", [&](TForm& again) {
            Scan(dynamic_cast<TCircRenewForm&>(again), set[2]);
        }, mrOk);
    }, mrCancel);
    Scan(*form, set[0]);
    Responder().VerifyAndClear();
    const auto sent = Desk()->TakeRequests();
    // One refused request for set[0] on its own, then three for the complete set.
    ASSERT_EQ(sent.size(), 4u);
    for (const std::string& item : set) EXPECT_EQ(Desk()->Renewals(item), 1) << item;
}

// Each case changes the desk between the opening of the group window and its last scan, so the
// batch meets a state that the window did not know of.
TEST_F(RenewLoopback, TheBatchStopsAtARefusedItemAndAtACancelledFirstOne)
{
    const TRenewDiagnosticTexts texts;
    const std::vector<std::string>& set = Demo().BoxedSet;
    struct TCase {
        const char* Name;
        // Sets the desk up before the batch; expects what the batch asks.
        std::function<void()> Prepare;
        // A value of 0 or more is the rise in the count; -1 instead means that the item must have
        // no loan at the end.
        std::vector<int> Renewed;  // per item: renewals added
        size_t Requests;           // of the batch
    };
    const TCase cases[] = {
        {"the second came back meanwhile",
         [&] {
             // The batch renews set[0], is refused at set[1] and stops, so set[2] is never sent:
             // two requests in all.
             Desk()->Return(set[1]);
             Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
         },
         {1, -1, 0}, 2},
        // A later item's messages cancelled: its first reply stood, the batch goes on.
        {"the first at its limit, cancelled",
         [&] {
             // Both requests concern set[0]: the attempt and its -1. Cancelling the first item
             // ends the batch, so the other two stay untouched.
             Desk()->SetRenewals(set[0], 2);
             Responder().ExpectForm("TBlockDisplayForm", mrCancel);
             Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction canceled ");
         },
         {0, 0, 0}, 2},
        {"a later one at its limit, cancelled",
         [&] {
             // Four requests: one for set[0], two for set[1] with its -1, and one for set[2],
             // which is still renewed.
             Desk()->SetRenewals(set[1], 2);
             Responder().ExpectForm("TBlockDisplayForm", mrCancel);
             Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction canceled ");
         },
         {1, 0, 1}, 4},
    };
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh desk state: all three lent to Rolf, none renewed.
        for (const std::string& item : set) {
            // A negative count means that the item has no loan, as the first case leaves set[1].
            // It is reopened before its count is set.
            if (Desk()->Renewals(item) < 0) Desk()->Reopen(item);
            Desk()->SetRenewals(item, 0);
        }
        std::vector<int> before;
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");  // Diagnostic4156
        Responder().ExpectForm("TCircRenewForm", [&](TForm& shown) {
            auto& window = dynamic_cast<TCircRenewForm&>(shown);
            Scan(window, set[1]);
            c.Prepare();
            // Taken after Prepare, which may itself set a count. In the second case set[0] starts
            // at 2 and must still be at 2 afterwards.
            for (const std::string& item : set) before.push_back(std::max(Desk()->Renewals(item), 0));
            // Drops the request that opened this window, leaving only those of the batch to be
            // counted.
            Desk()->TakeRequests();
            Scan(window, set[2]);
            EXPECT_EQ(Desk()->TakeRequests().size(), c.Requests);
        }, mrOk);
        Scan(*form, set[0]);
        Responder().VerifyAndClear();
        for (size_t i = 0; i < set.size(); ++i) {
            if (c.Renewed[i] < 0)
                EXPECT_EQ(Desk()->Renewals(set[i]), -1) << set[i];
            else
                EXPECT_EQ(Desk()->Renewals(set[i]), before[i] + c.Renewed[i]) << set[i];
        }
        Desk()->TakeRequests();
    }
}

// Builds a failed reply by hand for conditions that are awkward to provoke at the desk. It is
// encoded and decoded again, so the window reads it as it would read one from the wire.
TCircRenewForm::TResponsePtr FailedRenewal(std::vector<std::pair<int, std::string>> diagnostics)
{
    std::vector<TBERValue> list;
    for (const auto& [condition, text] : diagnostics) {
        TBERValue format = TBERValue::Sequence(bt::T5);
        // The object identifier of the Bib-1 diagnostic set of Z39.50; it tells how the condition
        // number after it is to be read.
        format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
        format[1] = TBERValue::Integer(condition);
        format[2] = TBERValue::Text(text, TTagKind::TTbPChar);
        list.push_back(TBERValue::Choice(-16, std::move(format)));
    }
    TBERValue body = TBERValue::Sequence(bt::T235);
    CircFieldForWrite(body, bt::T235, 8) = TBERValue::Text("39000010", TTagKind::TTbPChar);
    // The group's barcodes travel as one string separated by line breaks; the window must split
    // this one into two items.
    CircFieldForWrite(body, bt::T235, 32) = TBERValue::Text("39000010\n39000011", TTagKind::TTbString);
    // Without diagnostics the field is left out altogether, which gives a failure that does not
    // explain itself.
    if (!list.empty()) CircFieldForWrite(body, bt::T235, 6) = TBERValue::SequenceOf(std::move(list));
    return std::make_shared<TXarCkOutResponse>(
        nullptr, DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, coCkOutResponse, std::move(body)))));
}

// The replies are handed straight to the handler, so no request is involved and only the choice of
// dialogs is tested.
TEST_F(RenewLoopback, AFailureShowsItsDiagnosticsInTurn)
{
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    // 4024 is information, another condition an error.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "cancelled");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "something else");
    form->HandleRenewResponse(FailedRenewal({{4024, "cancelled"}, {7000, "something else"}}));
    Responder().VerifyAndClear();

    // After a 4156 the group window opens and the 4024 is not shown.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    Responder().ExpectForm("TCircRenewForm", [this](TForm& shown) {
        auto& window = dynamic_cast<TCircRenewForm&>(shown);
        EXPECT_EQ(window.GetGroupItems(), (std::vector<std::string>{"39000010", "39000011"}));
        // The second barcode is never scanned, so closing asks first; Yes lets the window go with
        // the set incomplete.
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, TCircRenewForm::GroupCheckoutCloseConfirm);
    }, mrCancel);
    form->HandleRenewResponse(FailedRenewal({{4156, "group"}, {4024, "cancelled"}}));
    Responder().VerifyAndClear();

    // With no diagnostic to show, the window falls back on its own text, so a failure is not
    // passed over in silence.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircRenewForm::UnsuccessfulRenewal);
    form->HandleRenewResponse(FailedRenewal({}));
}

// The number of pieces belongs to one item and must not leak into the next, while the transaction
// number lasts for the session.
TEST_F(RenewLoopback, PiecesAreSentOnceAndTheTransactionNumberCarriesOver)
{
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Responder().ExpectForm("TPiecesCheckOutForm", [](TForm& shown) {
        auto& dialog = dynamic_cast<TPiecesCheckOutForm&>(shown);
        // The dialog opens with the number already filled in, so the operator need only confirm
        // it.
        EXPECT_EQ(dialog.PiecesEdit->GetText(), "2");
        Click(dialog.OKButton);
    });
    Scan(*form, Demo().Pieces);
    Responder().VerifyAndClear();
    auto sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 2u);
    // -1 stands for no number given; the first request cannot know that the item has pieces.
    EXPECT_TRUE(Has(sent[0], "pieces=-1")) << sent[0];
    EXPECT_TRUE(Has(sent[1], "item=" + Demo().Pieces)) << sent[1];
    EXPECT_TRUE(Has(sent[1], "pieces=2")) << sent[1];
    // Two requests but one row: the first reply only asked for the pieces.
    ASSERT_EQ(form->GetResponses().size(), 1u);
    const int reference = form->GetTransactionNumber();
    EXPECT_NE(reference, -1);

    Desk()->SetRenewals(Demo().Plain, 0);
    Scan(*form, Demo().Plain);
    sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The piece count is back at -1 although the window sent 2 just before.
    EXPECT_TRUE(Has(sent[0], "pieces=-1")) << sent[0];
    EXPECT_TRUE(Has(sent[0], "ref=" + std::to_string(reference))) << sent[0];
}

// The window finds out that the item has no holder before the renewal exchange starts, so no
// request is recorded, the box is emptied and no row appears.
TEST_F(RenewLoopback, AnItemNobodyHoldsIsNotSent)
{
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Scan(*form, "NO-SUCH-ITEM");
    EXPECT_TRUE(Desk()->TakeRequests().empty());
    EXPECT_TRUE(form->ItemNumEdit->GetText().empty());
    EXPECT_TRUE(form->GetResponses().empty());
}

TEST_F(RenewLoopback, PatronCommandsNeedARowAndSelectingARowShowsItsPatron)
{
    std::vector<std::string> opened;
    // Stands in for the patron window: it notes the page and the barcode asked for and returns
    // null, so no window opens.
    RegisterWindowFactory("TCircPatInfoForm", [&](ui::TComponent*, const TWindowRequest& request) -> TForm* {
        opened.push_back(std::to_string(request.Kind) + " " + request.Marks.at(0));
        EXPECT_EQ(request.Connection, Connection());
        return nullptr;
    });
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    // With no row there is no patron to open. The command reports this and must not reach the
    // factory, which is why the record holds a single entry at the end.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TCircRenewForm::MakePatronSelection);
    form->PatronMenuItemClick(1);
    Responder().VerifyAndClear();

    Desk()->SetRenewals(Demo().Plain, 0);
    Scan(*form, Demo().Plain);
    // Sara owes: her renewal asks about the fines first.
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    Scan(*form, Demo().OwingItem);
    Responder().VerifyAndClear();
    ASSERT_EQ(form->GetSessionPatrons(), (std::vector<std::string>{Demo().Renewer, Demo().Owing}));
    // After a renewal the totals are those of the patron just served, here the second one.
    EXPECT_EQ(form->FinesData->GetCaption(), "4.00");
    // Going back to the first row must change both the current patron and the totals, and the next
    // command must then open that patron.
    form->ItemsListView->SetItemIndex(0);
    ProcessEvents();
    EXPECT_EQ(form->GetPatronBarcode(), Demo().Renewer);
    EXPECT_EQ(form->FinesData->GetCaption(), "0.00");
    form->PatronMenuItemClick(2);
    // Page 2 arrives as the request's kind, followed by the barcode of the selected row's patron.
    EXPECT_EQ(opened, std::vector<std::string>{"2 " + Demo().Renewer});
    // The factory holds a reference to the local list, so it is removed before that list goes
    // away.
    RegisterWindowFactory("TCircPatInfoForm", nullptr);
}

// A language change builds the items list anew. It must do so on the view of the window's mode:
// 20028 for a group, 20023 for a session.
TEST_F(RenewLoopback, ALanguageChangeKeepsTheModesView)
{
    auto* group = ui::Create<TCircRenewForm>(&ui::Application());
    group->SetConnection(Connection());
    // Group mode is set before the window is shown, and without a patron record. Show does not
    // wait, so the test can go on with the window open.
    group->StartGroupRenewal(nullptr, Demo().Renewer, "0.00", "0", "0", "0", "", "", 6, 0, 0);
    group->Show();
    ProcessEvents();
    EXPECT_EQ(group->GetItemsViewNumber(), 20028);
    group->LanguageChanged();
    EXPECT_EQ(group->GetItemsViewNumber(), 20028);
    EXPECT_EQ(group->GetCaption(), "Group Checkout/Renew");
    TCircRenewForm* session = Open();
    session->LanguageChanged();
    EXPECT_EQ(session->GetItemsViewNumber(), 20023);
}

TEST_F(RenewLoopback, TheWindowKeepsTheConnectionItOpenedOn)
{
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    // Another login becomes current elsewhere: the window's renewals stay on its own.
    server::testing::TLoggedInConnection other(Desk()->Port(), "alice", "secret", "DEFAULT");
    // The window holds on to the connection it was opened with and does not look up the current
    // one for each renewal.
    EXPECT_EQ(form->GetConnection(), Connection());
    Desk()->SetRenewals(Demo().Plain, 0);
    Scan(*form, Demo().Plain);
    EXPECT_EQ(Desk()->Renewals(Demo().Plain), 1);
}

// ------------------------------------------------------------------ Receipts

class RenewReceipts : public RenewLoopback {
protected:
    void SetUp() override
    {
        // The base set-up switches printing off, so it has to run before printing is switched on
        // here.
        RenewLoopback::SetUp();
        TPrintOptions().SetRenewPrintOption(true);
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        // Receipts go to a recorder that keeps each print job, so the tests can count jobs without
        // a real printer.
        SetReceiptPrinter(printer_);
        for (const std::string& item : {Demo().Plain, Demo().Requested})
            if (Desk()->Renewals(item) >= 0) Desk()->SetRenewals(item, 0);
    }
    void TearDown() override
    {
        // The base class tears down first, while the recorder is still in place; only then is it
        // taken out.
        RenewLoopback::TearDown();
        SetReceiptPrinter(nullptr);
    }
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

// Two renewals give two jobs at once. Nothing is left in the buffer, so closing raises no question
// and no answer is queued for one.
TEST_F(RenewReceipts, AfterEachItemPrintsAtOnceAndClosingAsksNothing)
{
    TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptPerItem);
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Scan(*form, Demo().Plain);
    // Puts the loan back to its starting count so that the same item can be renewed a second time
    // under the same conditions.
    Desk()->SetRenewals(Demo().Plain, 0);
    Scan(*form, Demo().Plain);
    EXPECT_EQ(printer_->Jobs.size(), 2u);
    form->Close();
    ProcessEvents();
}

// Two renewals collect into one receipt: no job while scanning, a question on closing, and a
// single job after Yes.
TEST_F(RenewReceipts, CollectedReceiptsAskOnClosingAndPrintOnce)
{
    TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptAfterAll);
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    // Nothing yet: "&Print" says so.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, TCircRenewForm::NoReceipts);
    form->PrintReceiptsButtonClick(nullptr);
    Responder().VerifyAndClear();

    Scan(*form, Demo().Plain);
    Desk()->SetRenewals(Demo().Plain, 0);
    Scan(*form, Demo().Plain);
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_TRUE(form->PrintReceiptsButton->GetEnabled());

    // Cancel keeps the window; Yes prints one receipt and closes.
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtConfirmation, TCircRenewForm::AskReceiptsText);
    form->Close();
    ProcessEvents();
    Responder().VerifyAndClear();
    // Cancel must stop the closing itself, not just the printing, or the collected receipts would
    // be lost with the window.
    EXPECT_TRUE(form->GetVisible());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, TCircRenewForm::AskReceiptsText);
    form->Close();
    ProcessEvents();
    EXPECT_EQ(printer_->Jobs.size(), 1u);
}

// A group window does not print for itself: its lines pass to the opener, which prints them as one
// job.
TEST_F(RenewReceipts, AGroupsReceiptsLandInTheOpener)
{
    TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptPerItem);
    const std::vector<std::string>& group = Demo().Group;
    for (const std::string& item : group) Desk()->SetRenewals(item, 0);
    TCircRenewForm* form = Open();
    ASSERT_NE(form, nullptr);
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    Responder().ExpectForm("TCircRenewForm", [&](TForm& shown) {
        auto& window = dynamic_cast<TCircRenewForm&>(shown);
        // Collected for the opener although the stored choice stays per item.
        EXPECT_TRUE(window.AfterAllCheckoutsRadio->GetChecked());
        // The choice is locked because the opener depends on the receipts being collected.
        EXPECT_FALSE(window.PerItemRadio->GetEnabled());
        Scan(window, group[0]);
        Scan(window, group[2]);
        // One line for each item of the set, including the one first scanned in the opener.
        EXPECT_EQ(window.GetGroupReceiptBuffer()->GetLineCount(), 3);
    }, mrOk);
    Scan(*form, group[1]);
    Responder().VerifyAndClear();
    // The group window shows a different choice without storing it, so the operator's setting
    // survives.
    EXPECT_EQ(TPrintOptions().GetRenewReceiptType(), TPrintOptions::ReceiptPerItem);
    EXPECT_TRUE(printer_->Jobs.empty());
    // The lines wait in the opener's buffer although the stored choice is per item, so they have
    // to be printed from there.
    EXPECT_EQ(form->GetReceiptBuffer()->GetLineCount(), 3);
    form->PrintReceiptsButtonClick(nullptr);
    EXPECT_EQ(printer_->Jobs.size(), 1u);
    // Printing empties the buffer, so the same lines cannot be printed twice or asked about again
    // on closing.
    EXPECT_EQ(form->GetReceiptBuffer()->GetLineCount(), 0);
}

}  // namespace
}  // namespace halvex
