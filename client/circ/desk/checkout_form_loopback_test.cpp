// The check-out window against the stand-in's lending desk over loopback,
// through the real connection: opening for a patron by each access kind,
// the patron who is refused, the operator's decisions on messages, blocks
// and group offers with every re-send as the server received it, pieces,
// failures with several diagnostics, and a second patron closing the first
// patron's window.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::Application;
using ui::Create;
using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::Screen;
using ui::TForm;
using ui::TModalResult;
using ui::TMsgDlgType;
using ui::TTabSheet;
using ui::TVirtualNode;
using ui::testing::Click;
using ui::testing::ProcessEvents;
using ui::testing::TUiTest;
namespace bt = ber_tables;

class CkOutLoopback : public ckout_testing::TCkOutLoopbackTest {
protected:
    void SetUp() override
    {
        // Receipts stay out of these tests (their own file has them).
        TPrintOptions().SetCheckOutRenewPrintOption(false);
        links_ = std::make_shared<ckout_testing::TRecordingCkOutWindowLinks>();
        SetCkOutWindowLinks(links_);
        TCkOutLoopbackTest::SetUp();
    }
    void TearDown() override
    {
        TCkOutLoopbackTest::TearDown();
        SetCkOutWindowLinks(nullptr);
    }
    TCircCkOutForm* Open(const std::string& patron, int access = 1)
    {
        TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), patron, access, "");
        ProcessEvents();
        return form;
    }
    static int CheckOutWindows()
    {
        int count = 0;
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircCkOutForm*>(form)) ++count;
        return count;
    }
    // Scans a barcode and presses Enter in the item field.
    static void Scan(TCircCkOutForm& form, const std::string& barcode)
    {
        form.ItemNumEdit->SetText(barcode);
        form.CkOutBtnClick(nullptr);
        ProcessEvents();
    }

    std::shared_ptr<ckout_testing::TRecordingCkOutWindowLinks> links_;
};

std::string PatronOnly(const std::string& patron, int access)
{
    return "patron=" + patron + " item= type=0 confirm=0 pieces=-1 waive=0 ref=-1 access=" + std::to_string(access);
}

TEST_F(CkOutLoopback, EachAccessKindFindsThePatronAndSendsItsKind)
{
    struct TCase {
        int Access;
        std::string Id;
        int Kind;
        std::string Barcode;  // the record's
    };
    const TCase cases[] = {
        {1, "P0001", 1, "P0001"},
        {2, "A0001", 2, "P0001"},
        // "Both": the record's own barcode, or its alternate.
        {-1, "P0001", 1, "P0001"},
        {-1, "A0007", 2, "P0007"},
        // What follows the first colon is not part of the id.
        {1, "P0001:from the card reader", 1, "P0001"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id + " " + std::to_string(c.Access));
        TCircCkOutForm* form = Open(c.Id, c.Access);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->GetVisible());
        EXPECT_EQ(form->GetPatronIdKind(), c.Kind);
        EXPECT_EQ(form->GetPatronBarcode(), c.Barcode);
        const std::string sent = c.Id.substr(0, c.Id.find(':'));
        EXPECT_EQ(Desk()->TakeRequests(), std::vector<std::string>{PatronOnly(sent, c.Kind)});
        EXPECT_NE(form->GetCaption().find(" - " + c.Barcode), std::string::npos) << form->GetCaption();
        form->Close();
        ProcessEvents();
    }
}

TEST_F(CkOutLoopback, LoadingThePatronShowsCardFinesAndCounts)
{
    // Ben Borrower: two loans, one overdue; nothing owed yet.
    TCircCkOutForm* form = Open("P0002");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetPatronBarcode(), "P0002");
    EXPECT_EQ(form->OverdueData->GetCaption(), "1");
    EXPECT_EQ(form->FinesData->GetCaption(), "0.00");
    EXPECT_NE(form->GetCaption().find("P0002"), std::string::npos);
    EXPECT_NE(form->GetCaption().find("Borrower"), std::string::npos);
    // The card through view 20006: label and text per row.
    ASSERT_GE(form->PatronInformationHeader->GetItems().GetCount(), 3);
    EXPECT_EQ(form->PatronInformationHeader->GetCell(0, 0), "Name:");
    EXPECT_NE(form->PatronInformationHeader->GetCell(0, 1).find("Borrower"), std::string::npos);
    EXPECT_EQ(form->PatronInformationHeader->GetCell(1, 0), "Barcode:");
    EXPECT_EQ(form->PatronInformationHeader->GetCell(1, 1).rfind("P0002", 0), 0u);
    EXPECT_EQ(form->PatronInformationHeader->GetCell(2, 0), "Patron Type:");
    EXPECT_TRUE(form->ItemNumEdit->Focused());
}

// A desk of its own: the waiver changes what the suite's other tests find.
class CkOutWaiveAtOpening : public CkOutLoopback {};

TEST_F(CkOutWaiveAtOpening, FinesWaivedAtThePatronStageLeaveNothingOwedOnTheCard)
{
    // Fay owes fines: Accept All / Waive at opening waives them all.
    Responder().ExpectForm("TCircMessageDisplayForm", [](TForm& shown) {
        Click(dynamic_cast<TCircMessageDisplayForm&>(shown).AcceptWaiveButton);
    });
    TCircCkOutForm* form = Open("P0006");
    ASSERT_NE(form, nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(form->FinesData->GetCaption(), "0.00");
    form->Close();
    ProcessEvents();
}

// The program shows a diagnostic as the message module's text and the
// server's particulars (its start installs this formatter).
struct TProgramDiagnosticTexts {
    TProgramDiagnosticTexts()
    {
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
    }
    ~TProgramDiagnosticTexts() { SetDiagnosticMessageFormatter(nullptr); }
};

TEST_F(CkOutLoopback, APatronTheServerRefusesNeverShows)
{
    const TProgramDiagnosticTexts texts;
    // Dan Blocked: the block is cancelled, the server answers 4024 and the
    // window goes without having been seen.
    Responder().ExpectForm("TBlockDisplayForm", mrCancel);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction canceled ");
    // Found, though refused: "Patron Access" has nothing to try again.
    bool found = false;
    EXPECT_EQ(TCircCkOutForm::CheckOutForPatron(Connection(), "P0004", 1, "", &found), nullptr);
    ProcessEvents();
    EXPECT_TRUE(found);
    const auto sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("confirm=-1"), std::string::npos);
    EXPECT_EQ(CheckOutWindows(), 0);

    // Nobody of that barcode: the search finds none (and says so itself).
    found = true;
    EXPECT_EQ(TCircCkOutForm::CheckOutForPatron(Connection(), "P9999", 1, "", &found), nullptr);
    ProcessEvents();
    EXPECT_FALSE(found);
    // The patron's own barcode looked up as an alternate one finds none either.
    found = true;
    EXPECT_EQ(TCircCkOutForm::CheckOutForPatron(Connection(), "P0001", 2, "", &found), nullptr);
    ProcessEvents();
    EXPECT_FALSE(found);
    EXPECT_TRUE(Desk()->TakeRequests().empty());
    EXPECT_EQ(CheckOutWindows(), 0);
}

// Each row: the patron, the item, the operator's answers in order, and the
// re-send's confirmation ("code": the reply's override code; "" none).
TEST_F(CkOutLoopback, TheOperatorsDecisionGoesBackToTheServer)
{
    struct TCase {
        const char* Name;
        std::string Patron;
        int Item;  // index into the demo items
        std::vector<std::pair<const char*, TModalResult>> Answers;
        const char* Confirm;  // "code", "-1" or "" (no re-send)
        const char* Waive;
        bool Lent;
    };
    const TCase cases[] = {
        {"fines accepted", "P0006", 3, {{"TCircMessageDisplayForm", mrYes}}, "code", "0", true},
        {"messages cancelled", "P0006", 5, {{"TCircMessageDisplayForm", mrCancel}}, "-1", "0", false},
        {"fines waived", "P0006", 13, {{"waive", mrYes}}, "code", "1", true},
        // Dan Blocked and an item another patron waits for: messages and
        // blocks; cancelled messages leave the blocks unasked.
        {"messages cancelled before blocks", "P0004", 2, {{"TCircMessageDisplayForm", mrCancel}}, "-1", "0", false},
        // The patron's block, overridden at opening, is not asked again;
        // cancelling it is the opening's (APatronTheServerRefusesNeverShows).
        {"accepted and overridden", "P0004", 2, {{"TCircMessageDisplayForm", mrYes}}, "code", "0", true},
        // The loose group's offer: No lends the single item.
        {"group offer declined", "P0001", 6, {{"TCircMessageDisplayForm", mrCancel}}, "code", "0", true},
        {"group offer taken", "P0001", 7, {{"TCircMessageDisplayForm", mrYes}}, "-1", "0", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Opening accepts what the patron-only request asks.
        if (c.Patron == "P0006") Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
        // The patron's block is asked once, at opening.
        if (c.Patron == "P0004") Responder().ExpectForm("TBlockDisplayForm", mrOk);
        TCircCkOutForm* form = Open(c.Patron);
        ASSERT_NE(form, nullptr);
        Desk()->TakeRequests();
        for (const auto& [window, answer] : c.Answers) {
            if (std::string(window) == "waive")
                Responder().ExpectForm("TCircMessageDisplayForm", [](TForm& shown) {
                    Click(dynamic_cast<TCircMessageDisplayForm&>(shown).AcceptWaiveButton);
                });
            else
                Responder().ExpectForm(window, answer);
        }
        // The server's 4024 for a cancelled check-out; a group taken shows none.
        const bool groupTaken = std::string(c.Name) == "group offer taken";
        if (std::string(c.Confirm) == "-1" && !groupTaken)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
        const size_t before = form->GetItems().size();
        Scan(*form, Desk()->Items.at(static_cast<size_t>(c.Item)));
        Responder().VerifyAndClear();
        const auto sent = Desk()->TakeRequests();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_NE(sent[0].find("confirm=0"), std::string::npos) << sent[0];
        const std::string& again = sent[1];
        if (std::string(c.Confirm) == "-1")
            EXPECT_NE(again.find("confirm=-1 "), std::string::npos) << again;
        else
            EXPECT_NE(again.find("confirm=1"), std::string::npos) << again;  // the desk's codes start at 1000
        EXPECT_NE(again.find(std::string("waive=") + c.Waive), std::string::npos) << again;
        // The reply's transaction number rides along.
        EXPECT_EQ(again.find("ref=-1"), std::string::npos) << again;
        EXPECT_EQ(form->GetItems().size(), before + (c.Lent ? 1 : 0));
        EXPECT_EQ(Desk()->Circulation().Borrower(Desk()->Items.at(static_cast<size_t>(c.Item))),
                  c.Lent ? c.Patron : std::string());
        EXPECT_EQ(links_->Calls.size(), groupTaken ? 1u : 0u);
        links_->Calls.clear();
        form->Close();
        ProcessEvents();
    }
}

// Dan's block overridden at opening holds for the whole transaction: an
// item cancelled on the way, the next ones are lent without the block asked
// again and every request names the transaction opening began.
TEST_F(CkOutLoopback, ACancelledItemKeepsTheTransactionAndItsOverride)
{
    Responder().ExpectForm("TBlockDisplayForm", mrOk);
    TCircCkOutForm* form = Open("P0004");
    ASSERT_NE(form, nullptr);
    Responder().VerifyAndClear();
    const int reference = form->GetTransactionRef();
    ASSERT_GT(reference, 0);
    Desk()->TakeRequests();
    // Another patron waits for the item: cancelled.
    Desk()->Circulation().AddRequest("P0020", Desk()->Items.at(26), 10000);
    Responder().ExpectForm("TCircMessageDisplayForm", mrCancel);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    Scan(*form, Desk()->Items.at(26));
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetTransactionRef(), reference);
    // An unknown item: refused, still the same transaction.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    Scan(*form, "NO-SUCH-ITEM");
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetTransactionRef(), reference);
    // No block asked: nothing expected answers one.
    for (size_t item : {24u, 25u}) {
        Scan(*form, Desk()->Items.at(item));
        Responder().VerifyAndClear();
        EXPECT_EQ(Desk()->Circulation().Borrower(Desk()->Items.at(item)), "P0004");
    }
    const auto sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 5u);
    for (const std::string& line : sent)
        EXPECT_NE(line.find(" ref=" + std::to_string(reference) + " "), std::string::npos) << line;
    EXPECT_EQ(form->GetTransactionRef(), reference);
    form->Close();
    ProcessEvents();
}

TEST_F(CkOutLoopback, PiecesAreAskedAndTooManyAreRefused)
{
    TCircCkOutForm* form = Open("P0007");
    ASSERT_NE(form, nullptr);
    const std::string item = Desk()->Items.at(4);  // three pieces
    Desk()->TakeRequests();

    // Cancel drops the check-out: nothing more is sent.
    Responder().ExpectForm("TPiecesCheckOutForm", mrCancel);
    Scan(*form, item);
    EXPECT_EQ(Desk()->TakeRequests().size(), 1u);
    EXPECT_TRUE(form->GetItems().empty());

    // Five of three is refused in the dialog; two are lent.
    Responder().ExpectForm("TPiecesCheckOutForm", [this](TForm& shown) {
        auto& dialog = dynamic_cast<TPiecesCheckOutForm&>(shown);
        EXPECT_EQ(dialog.PiecesEdit->GetText(), "3");
        EXPECT_NE(dialog.ItemNotesMemo->GetText().find("2 discs"), std::string::npos);
        dialog.PiecesEdit->SetText("5");
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, TPiecesCheckOutForm::NumberExceeds);
        Click(dialog.OKButton);
        EXPECT_EQ(dialog.GetModalResult(), mrNone);
        dialog.PiecesEdit->SetText("2");
        Click(dialog.OKButton);
    });
    Scan(*form, item);
    const auto sent = Desk()->TakeRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("pieces=2"), std::string::npos) << sent[1];
    ASSERT_EQ(form->GetItems().size(), 1u);
    EXPECT_EQ(Desk()->Circulation().Borrower(item), "P0007");
}

TCircCkOutForm::TResponsePtr FailedReply(std::vector<std::pair<int, std::string>> diagnostics)
{
    std::vector<TBERValue> list;
    for (const auto& [condition, text] : diagnostics) {
        TBERValue format = TBERValue::Sequence(bt::T5);
        format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
        format[1] = TBERValue::Integer(condition);
        format[2] = TBERValue::Text(text, TTagKind::TTbPChar);
        list.push_back(TBERValue::Choice(-16, std::move(format)));
    }
    TBERValue body = TBERValue::Sequence(bt::T235);
    CircFieldForWrite(body, bt::T235, 8) = TBERValue::Text("39000010", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T235, 32) = TBERValue::Text("39000010\n39000011", TTagKind::TTbString);
    if (!list.empty()) CircFieldForWrite(body, bt::T235, 6) = TBERValue::SequenceOf(std::move(list));
    return std::make_shared<TXarCkOutResponse>(
        nullptr, DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, coCkOutResponse, std::move(body)))));
}

TEST_F(CkOutLoopback, AFailureShowsItsDiagnosticsInTurn)
{
    TCircCkOutForm* form = Open("P0001");
    ASSERT_NE(form, nullptr);

    // 4024 is information, another condition an error.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    form->HandleCheckOutResponse(FailedReply({{4024, "cancelled"}, {7000, "something else"}}));
    Responder().VerifyAndClear();
    EXPECT_TRUE(links_->Calls.empty());

    // After a 4156 the group window opens and the 4024 is not shown.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    form->HandleCheckOutResponse(FailedReply({{4156, "group"}, {4024, "cancelled"}}));
    Responder().VerifyAndClear();
    EXPECT_EQ(links_->Calls, std::vector<std::string>{"group 39000010 [39000010 39000011]"});

    // No diagnostics at all.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The check-out was not successful.");
    form->HandleCheckOutResponse(FailedReply({}));
}

TEST_F(CkOutLoopback, TheCategoryLimitShowsNAWithoutALimit)
{
    TCircCkOutForm* form = Open("P0001");
    ASSERT_NE(form, nullptr);
    struct TCase {
        int Count;
        int Limit;
        const char* Shown;
    };
    for (const TCase& c : {TCase{3, -1, "3/ NA"}, TCase{2, 5, "2/5"}, TCase{0, 0, "0/0"}}) {
        TBERValue body = TBERValue::Sequence(bt::T235);
        CircFieldForWrite(body, bt::T235, 7) = TBERValue::Integer(1);
        CircFieldForWrite(body, bt::T235, 8) = TBERValue::Text("39000099", TTagKind::TTbPChar);
        CircFieldForWrite(body, bt::T235, 16) = TBERValue::Integer(1);
        CircFieldForWrite(body, bt::T235, 17) = TBERValue::Integer(c.Count);
        CircFieldForWrite(body, bt::T235, 18) = TBERValue::Integer(c.Limit);
        auto reply = std::make_shared<TXarCkOutResponse>(
            Connection(), DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, coCkOutResponse, std::move(body)))));
        form->AddCheckedOutItem(*form, reply, true);
        EXPECT_EQ(form->LimitData->GetCaption(), c.Shown);
    }
    EXPECT_EQ(form->CategoryData->GetCaption(), "Book");
}

TEST_F(CkOutLoopback, ASecondPatronClosesTheFirstWindowUnlessItsReceiptsAreKept)
{
    TPrintOptions().SetCheckOutRenewPrintOption(true);
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
    auto printer = std::make_shared<TRecordingReceiptPrinter>();
    SetReceiptPrinter(printer);
    TCircCkOutForm* first = Open("P0001");
    ASSERT_NE(first, nullptr);
    Scan(*first, Desk()->Items.at(14));
    ASSERT_EQ(first->GetItems().size(), 1u);

    // Cancel keeps the first window with its receipt.
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtConfirmation,
                              "There are receipts remaining to print.  Do you want to print them?");
    TCircCkOutForm* second = Open("P0003");
    ASSERT_NE(second, nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(CheckOutWindows(), 2);
    EXPECT_TRUE(first->GetVisible());

    // No closes it without printing.
    second->Close();
    ProcessEvents();
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "");
    TCircCkOutForm* third = Open("P0007");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(CheckOutWindows(), 1);
    EXPECT_TRUE(printer->Jobs.empty());
    SetReceiptPrinter(nullptr);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// A click on a check-out type always stores it; the next window opens with
// it only when "Remember Last Check-out Type" is on.
TEST_F(CkOutLoopback, TheCheckOutTypeIsStoredAndRememberedOnlyWhenAsked)
{
    struct TCase {
        bool Remember;
        int Opens;
    };
    for (const TCase& c : {TCase{false, 0}, TCase{true, 3}}) {
        TCIRCRegistryInterface().SetRememberCheckoutType(c.Remember);
        auto* first = Create<TCircCkOutForm>(&Application());
        Click(first->SelRadio);
        EXPECT_EQ(TCIRCRegistryInterface().GetDefaultCheckoutType(), 3);
        EXPECT_TRUE(first->DateEdit->GetEnabled());
        first->Release();
        auto* next = Create<TCircCkOutForm>(&Application());
        EXPECT_EQ(next->GetCheckOutType(), c.Opens);
        EXPECT_EQ(next->SelRadio->GetChecked(), c.Opens == 3);
        next->Release();
        ProcessEvents();
    }
}

}  // namespace
}  // namespace halvex
