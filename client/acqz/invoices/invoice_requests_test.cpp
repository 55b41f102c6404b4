// The modify-invoice request as the server receives it: which lines go
// out, every element's presence and value for a read line, a new one, a
// deleted one, a volume line, an unlock and cleared receipts; and the
// orders offered for invoicing turned into invoice lines.
#include "client/acqz/invoices/invoice_requests.h"

#include <functional>

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using namespace invoice_test;
using testing_parameters::Flat;
using testing_parameters::Nested;
using testing_parameters::TFakeParameterSource;
using testing_parameters::TItem;

// The request's body as the server decodes it.
TBERValue InvoiceRequestSent(const TXarOvelRequest& request)
{
    // The PDU is encoded and decoded again, so the tests look at what survives the wire: an
    // element that was left out is absent here too, whatever the client's own record held.
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    EXPECT_EQ(PrivateOperationOf(wire), kModifyInvoiceRequest);
    return PrivateOperationRecordOf(wire);
}

// The invoice every scenario starts from: a read line, a line of a deleted
// title with quantity 0 marked deleted, a line of quantity 0, a volume line
// and a line with locations.
std::unique_ptr<TXarRecAcqzInvoice> Scenario()
{
    TLine read;
    TLine deleted;
    deleted.Action = kInvoiceLineDeleted;
    deleted.Bib = -1;
    deleted.Quantity = 0;
    deleted.Line = 4;
    // The one line with no reason to be sent: quantity 0, not deleted, no parts and no locations.
    TLine nothing;
    nothing.Quantity = 0;
    nothing.Line = 5;
    TLine volume;
    volume.Line = 6;
    volume.Quantity = 0;
    volume.Parts = {Part(2, 2, 0, "4000")};
    TLine located;
    located.Line = 7;
    located.Quantity = 0;
    TBERValue locatedLine = Line(located);
    locatedLine[26] = TBERValue::SequenceOf({Location(2, 1, 0)});
    return std::make_unique<TXarRecAcqzInvoice>(
        kInvoiceSyntax, Invoice("INV-7001", {Line(read), Line(deleted), Line(nothing), Line(volume), locatedLine}));
}

TEST(ModifyInvoiceRequestTest, ANewRequestIsEmpty)
{
    // Not sendable as it is: the number is set with the invoice.
    TXarAcqzModifyInvoiceRequest request(nullptr);
    const TBERValue& body = request.GetOperationRecord();
    EXPECT_FALSE(body[0].IsPresent());
    EXPECT_FALSE(body[1].IsPresent());
    EXPECT_FALSE(body[2].IsPresent());
    EXPECT_EQ(body[3].GetInt(), -1);
    EXPECT_FALSE(body[4].GetBool());
    ASSERT_TRUE(body[5].IsPresent());  // the deletion reason, even empty
    EXPECT_EQ(body[5].GetText(), "");
    EXPECT_FALSE(body[7].IsPresent());
    EXPECT_FALSE(body[8].IsPresent());
    EXPECT_EQ(body[9].GetInt(), -1);
}

TEST(ModifyInvoiceRequestTest, EveryElementAsTheServerReceivesIt)
{
    // Keeps the decoded body together with the invoice it came from, so that a test can check
    // afterwards that writing the request left the invoice's own values alone.
    struct TSent {
        TBERValue Body;
        std::unique_ptr<TXarRecAcqzInvoice> Invoice;
    };
    // Every request starts from a fresh invoice, so a change one of them makes cannot leak into
    // the next. The request itself is gone when build returns; only the decoded body and the
    // invoice live on.
    auto build = [](const std::function<void(TXarRecAcqzInvoice&, TXarAcqzModifyInvoiceRequest&)>& prepare) {
        TSent sent{{}, Scenario()};
        TXarAcqzModifyInvoiceRequest request(nullptr);
        prepare(*sent.Invoice, request);
        sent.Body = InvoiceRequestSent(request);
        return sent;
    };
    const TSent update = build([](TXarRecAcqzInvoice& invoice, TXarAcqzModifyInvoiceRequest& request) {
        // Percentages travel as whole numbers of 1/10000 percent: 0.29 becomes 2900, 12.5 becomes
        // 125000 and the placeholder account's 100 becomes 1000000.
        invoice.DiscountPercent = D("0.29");
        TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(0);
        line.DiscountPercent = D("12.5");
        // 0 and -1 differ here: a customer account of 0 is left out, while the -1 the line was
        // read with, kept in the added request, goes out as -1.
        line.CustomerAccountId = 0;
        // The volume line keeps its own price; only the request says 0.
        invoice.LineItems->GetLine(3).UnitPrice->SetValue(D("5"));
        request.SetInvoice(invoice);
        request.SetAction(kModifyInvoiceUpdate);
        request.SetLines(invoice, false);
        request.SetAutoPayment(true);
        request.SetAccessionNumber("ACC-1");
        request.SetPaymentSAPCode(0);
        request.SetTrailerValue(3);
    });
    const TSent added = build([](TXarRecAcqzInvoice& invoice, TXarAcqzModifyInvoiceRequest& request) {
        TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(0);
        line.LineAction = kInvoiceLineAdded;
        line.LineSAPCode = -1;
        line.DiscountSAPCode = -1;
        // A list made from null already holds an entry 0 that can be filled in, so nothing is
        // appended.
        TXarAcqzInvoiceAccountList accounts(nullptr);
        accounts.GetAccount(0).AccountId = 2;
        accounts.GetAccount(0).Percent = D("50");
        accounts.GetAccount(0).FiscalYearId = 1;
        accounts.GetAccount(0).AccountName = "Books";
        line.SetAccounts(accounts);
        // Goes with SetAccounts: the line in update, whose accounts were not touched, sends a
        // single placeholder account (id -1, fiscal year -1), and this one sends account 2.
        line.AccountsChanged = true;
        request.SetInvoice(invoice);
        request.SetAction(kModifyInvoiceAdd);
        request.SetLines(invoice, false);
        request.SetAccessionNumber("");
        request.SetPaymentSAPCode(-1);
    });
    const TSent unlock = build([](TXarRecAcqzInvoice& invoice, TXarAcqzModifyInvoiceRequest& request) {
        request.SetInvoice(invoice);
        request.SetAction(kModifyInvoiceUnlock);
    });
    const TSent cleared = build([](TXarRecAcqzInvoice& invoice, TXarAcqzModifyInvoiceRequest& request) {
        request.SetInvoice(invoice);
        request.SetAction(kModifyInvoiceDelete);
        request.SetDeletionReason("Duplicate");
        // The true clears the received counts on the wire: 1 for the read line, 2 for the volume
        // part and 1 for the location each become 0.
        request.SetLines(invoice, true);
    });

    // Lines of quantity 0 go out only when deleted or with parts or locations.
    for (const TSent* sent : {&update, &added, &cleared}) {
        ASSERT_TRUE(sent->Body[2].IsPresent());
        std::vector<int64_t> numbers;
        for (const TBERValue& line : sent->Body[2].Items()) numbers.push_back(line[2].GetInt());
        EXPECT_EQ(numbers, (std::vector<int64_t>{2, 4, 6, 7}));
    }
    EXPECT_FALSE(unlock.Body[2].IsPresent());

    auto line = [](const TSent& sent, size_t index) -> const TBERValue& { return sent.Body[2].Items()[index]; };
    // Returned in place of the account list when it does not hold exactly one entry, so that the
    // row fails on presence. It has to outlive the rows, since they hand out a reference to it.
    const TBERValue absent;
    struct TRow {
        const char* What;
        // Each lambda spells out its reference return type: left to deduction it would return a
        // copy, and the reference handed back by std::function would point to a dead temporary.
        // Looking the element up lazily also puts it inside the row's own trace.
        std::function<const TBERValue&()> Element;
        bool Present;
        // Compared only when the element is an integer or a boolean, where true counts as 1; for
        // texts, lists and amounts the 0 is a mere filler and just the presence is checked.
        int64_t Value;  // integers and booleans
    };
    // Line actions appear here as sent: 0 for an added line, 2 for a deleted one and 3 for a line
    // as read. Zeros are not treated alike: a discount of 0 is left out, whereas SAP code 0,
    // quantity 0 and a cleared received count are written.
    const TRow rows[] = {
        {"number", [&]() -> const TBERValue& { return unlock.Body[0]; }, true, 0},
        {"unlock: header", [&]() -> const TBERValue& { return unlock.Body[1]; }, true, 0},
        {"unlock: action", [&]() -> const TBERValue& { return unlock.Body[3]; }, true, 4},
        {"header discount 0.29 %", [&]() -> const TBERValue& { return update.Body[1][12]; }, true, 2900},
        {"header discount 0 %", [&]() -> const TBERValue& { return added.Body[1][12]; }, false, 0},
        {"header reference", [&]() -> const TBERValue& { return update.Body[1][5]; }, true, 9001},
        {"header SAP code -1", [&]() -> const TBERValue& { return update.Body[1][10]; }, false, 0},
        {"header text", [&]() -> const TBERValue& { return update.Body[1][16]; }, true, 0},
        {"header unused string", [&]() -> const TBERValue& { return update.Body[1][1]; }, false, 0},
        {"auto payment", [&]() -> const TBERValue& { return update.Body[6]; }, true, 1},
        {"accession number", [&]() -> const TBERValue& { return update.Body[7]; }, true, 0},
        {"accession number empty", [&]() -> const TBERValue& { return added.Body[7]; }, false, 0},
        {"payment SAP code 0", [&]() -> const TBERValue& { return update.Body[8]; }, true, 0},
        {"payment SAP code -1", [&]() -> const TBERValue& { return added.Body[8]; }, false, 0},
        {"trailer value", [&]() -> const TBERValue& { return update.Body[9]; }, true, 3},
        {"trailer value of the invoice", [&]() -> const TBERValue& { return added.Body[9]; }, true, -1},
        {"deletion reason", [&]() -> const TBERValue& { return cleared.Body[5]; }, true, 0},
        {"read line: action", [&]() -> const TBERValue& { return line(update, 0)[0]; }, true, 3},
        {"read line: discount 12.5 %", [&]() -> const TBERValue& { return line(update, 0)[16]; }, true, 125000},
        {"read line: SAP code 0", [&]() -> const TBERValue& { return line(update, 0)[17]; }, true, 0},
        {"read line: customer account 0", [&]() -> const TBERValue& { return line(update, 0)[25]; }, false, 0},
        {"read line: customer account -1", [&]() -> const TBERValue& { return line(added, 0)[25]; }, true, -1},
        {"read line: vendor title id", [&]() -> const TBERValue& { return line(update, 0)[13]; }, false, 0},
        {"read line: branch reference", [&]() -> const TBERValue& { return line(update, 0)[31]; }, false, 0},
        {"read line: issue price", [&]() -> const TBERValue& { return line(update, 0)[32]; }, true, 0},
        {"read line: received", [&]() -> const TBERValue& { return line(update, 0)[20]; }, true, 1},
        {"read line: one placeholder account",
         [&]() -> const TBERValue& { return line(update, 0)[19].Items().size() == 1 ? line(update, 0)[19] : absent; },
         true, 0},
        {"placeholder account id", [&]() -> const TBERValue& { return line(update, 0)[19].Items()[0][0]; }, true, -1},
        {"placeholder account percent", [&]() -> const TBERValue& { return line(update, 0)[19].Items()[0][1]; }, true,
         1000000},
        {"placeholder fiscal year", [&]() -> const TBERValue& { return line(update, 0)[19].Items()[0][3]; }, true,
         -1},
        {"placeholder name", [&]() -> const TBERValue& { return line(update, 0)[19].Items()[0][4]; }, true, 0},
        {"new line: action", [&]() -> const TBERValue& { return line(added, 0)[0]; }, true, 0},
        {"new line: SAP code -1", [&]() -> const TBERValue& { return line(added, 0)[17]; }, false, 0},
        {"new line: discount SAP code -1", [&]() -> const TBERValue& { return line(added, 0)[18]; }, false, 0},
        {"new line: discount 0 %", [&]() -> const TBERValue& { return line(added, 0)[16]; }, false, 0},
        {"changed accounts: id", [&]() -> const TBERValue& { return line(added, 0)[19].Items()[0][0]; }, true, 2},
        {"changed accounts: 50 %", [&]() -> const TBERValue& { return line(added, 0)[19].Items()[0][1]; }, true,
         500000},
        {"changed accounts: fiscal year", [&]() -> const TBERValue& { return line(added, 0)[19].Items()[0][3]; }, true,
         1},
        {"deleted line: action", [&]() -> const TBERValue& { return line(update, 1)[0]; }, true, 2},
        {"deleted line: quantity", [&]() -> const TBERValue& { return line(update, 1)[6]; }, true, 0},
        {"deleted line: no catalogue record", [&]() -> const TBERValue& { return line(update, 1)[3]; }, false, 0},
        {"volume line: parts", [&]() -> const TBERValue& { return line(update, 2)[24]; }, true, 0},
        {"volume part: received", [&]() -> const TBERValue& { return line(update, 2)[24].Items()[0][2]; }, true, 2},
        {"volume part: ship-to -1", [&]() -> const TBERValue& { return line(update, 2)[24].Items()[0][6]; }, false, 0},
        {"cleared: line received", [&]() -> const TBERValue& { return line(cleared, 0)[20]; }, true, 0},
        {"cleared: part received", [&]() -> const TBERValue& { return line(cleared, 2)[24].Items()[0][2]; }, true, 0},
        {"cleared: location received", [&]() -> const TBERValue& { return line(cleared, 3)[26].Items()[0][3]; }, true,
         0},
        {"location received", [&]() -> const TBERValue& { return line(update, 3)[26].Items()[0][3]; }, true, 1},
        {"location invoiced: what it invoices now", [&]() -> const TBERValue& { return line(update, 3)[26].Items()[0][4]; },
         true, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        const TBERValue& element = row.Element();
        EXPECT_EQ(element.IsPresent(), row.Present);
        // An absent element has no value to look at, so an expected absence ends the row here.
        if (!row.Present) continue;
        if (element.GetKind() == TTagKind::TTbInt || element.GetKind() == TTagKind::TTbBool) {
            EXPECT_EQ(element.GetInt(), row.Value);
        }
    }
    EXPECT_EQ(update.Body[0].GetText(), "INV-7001");
    EXPECT_EQ(update.Body[7].GetText(), "ACC-1");
    EXPECT_EQ(cleared.Body[5].GetText(), "Duplicate");

    // The volume line goes out at unit price 0 and keeps its own price.
    const TIntUnitRecord price = IntUnitFromBER(line(update, 2)[9]);
    EXPECT_EQ(TCurrencyUnit::CreateFrom(&price)->GetValue(), D("0"));
    EXPECT_EQ(update.Invoice->LineItems->GetLine(3).UnitPrice->GetValue(), D("5"));
    // The header's total is the invoice's, recomputed.
    EXPECT_EQ(IntUnitFromBER(update.Body[1][3]).Value, "2495");
}

// --- orders offered for invoicing ---

struct TPOLine {
    int Number = 1;
    int Ordered = 2;
    int Received = 0;
    int Invoiced = 0;
    int Status = 3;
    bool WithIssues = false;
    int CopiesPerIssue = -2;  // -2: absent
    // Digits in the smallest unit, with two decimals: "1000" is a discount of 10 EUR. Null leaves
    // the element out.
    const char* Discount = nullptr;
};

TBERValue InvPOLine(const TPOLine& l)
{
    TBERValue line = TBERValue::Sequence(bt::T265);
    line[0] = TBERValue::Integer(l.Number);
    line[1] = TBERValue::Text("Dune");
    line[2] = TBERValue::Integer(l.Ordered);
    line[3] = TBERValue::Integer(l.Received);
    line[4] = TBERValue::Integer(l.Invoiced);
    // 2500 with two decimals, so 25 EUR a unit, which the tests expect back as the price.
    line[5] = Amount("2500", "EUR", 2);
    line[6] = TBERValue::Integer(1);
    line[7] = TBERValue::Integer(l.Status);
    line[10] = TBERValue::SequenceOf({});
    line[13] = TBERValue::Boolean(false);
    if (l.WithIssues) {
        TBERValue issue = TBERValue::Sequence(bt::T264);
        issue[0] = TBERValue::Integer(40);
        issue[3] = Amount("750", "EUR", 2);
        issue[4] = TBERValue::SequenceOf({TBERValue::Sequence(bt::T263)});
        // The same issue twice. The number of issues does not multiply the quantity: with one copy
        // ordered and no copies per issue given, the cases expect 1 to invoice.
        line[20] = TBERValue::SequenceOf({issue, issue});
    }
    if (l.CopiesPerIssue != -2) line[21] = TBERValue::Integer(l.CopiesPerIssue);
    if (l.Discount) line[22] = Amount(l.Discount, "EUR", 2);
    return line;
}

std::unique_ptr<TXarAcqzPOForInvoice> InvOrder(int orderType, int paymentType, std::vector<TBERValue> lines,
                                            IParameterSource* source)
{
    TBERValue order = TBERValue::Sequence(bt::T266);
    order[0] = TBERValue::Integer(5001);
    order[1] = TBERValue::Integer(101);
    order[2] = TBERValue::SequenceOf(std::move(lines));
    order[3] = TBERValue::Text("AB/100");
    order[5] = TBERValue::Integer(paymentType);
    // Payment type is element 5 and order type element 7, the reverse of the parameter order; two
    // plain ints swapped by mistake would still compile.
    order[6] = TBERValue::Integer(10000);
    order[7] = TBERValue::Integer(orderType);
    return std::make_unique<TXarAcqzPOForInvoice>(kPOForInvoiceSyntax, std::move(order), source);
}

// Holds the parameters for turning order lines into invoice lines. The test of the order lines
// themselves does not use them and fills a source of its own for each case.
class POForInvoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order-line statuses of institution 1: 3 of type 1, 6 of type 6, 7 of type 7.
        Source.Arrive(pkAcquisitions,
                      {Nested(10002, {TItem{3, "Approved", 1, 1, 0, 1, 1}, TItem{6, "Cancelled", 2, 0, 0, 6, 1},
                                      TItem{7, "Closed", 3, 0, 0, 7, 1}}),
                       Nested(10015, {TItem{21, "Open", 1, 1, 0, 1, 1}})});
    }
    TFakeParameterSource Source;
};

TEST_F(POForInvoiceTest, OrderLinesReadTheirQuantitiesSharesAndIssues)
{
    // ToInvoice and Include are separate results: a serial of payment type 3 has 1 left to invoice
    // and is still not included, while the same line with its issues read is.
    const struct {
        const char* Name;
        int OrderType, PaymentType;
        TPOLine Line;
        int Customer, PatronSwitch;
        bool Issues;
        // With something received it is received less invoiced, so 2 - 1 = 1; with nothing
        // received it is what was ordered. Copies per issue multiply it: 2 ordered at 2 copies
        // gives 4.
        int ToInvoice;
        bool Include;
        // Outside customer mode the discount stays as sent, 10 for "1000", and none is worked out
        // per unit. In customer mode it is shared out: 10 over 3 ordered gives 3.3333 per unit,
        // and 1 received copy gets 3.3333; 10 over 4 copies gives 2.5, and the line gets 5 for 2
        // of them.
        const char* Discount;
        const char* PerUnit;
    } cases[] = {
        {"nothing received: the whole order", 0, 0, {1, 2, 0, 0}, 0, 0, false, 2, true, "0", "0"},
        {"received less invoiced", 0, 0, {1, 3, 2, 1}, 0, 0, false, 1, true, "0", "0"},
        {"all invoiced", 0, 0, {1, 2, 2, 2}, 0, 0, false, 0, false, "0", "0"},
        {"a serial paid by payment type 3 never reads its issues", 1, 3, {1, 1, 0, 1, 3, true}, 0, 0, false, 1,
         false, "0", "0"},
        {"a serial's issues make it included", 1, 0, {1, 1, 0, 1, 3, true}, 0, 0, true, 1, true, "0", "0"},
        {"the discount as sent", 0, 0, {1, 3, 1, 0, 3, false, -2, "1000"}, 0, 0, false, 1, true, "10", "0"},
        {"customer mode: the share of the received copy, four decimals", 0, 0, {1, 3, 1, 0, 3, false, -2, "1000"},
         1, 0, false, 1, true, "3.3333", "3.3333"},
        {"customer mode: the share of copies per issue", 1, 0, {1, 2, 0, 0, 3, true, 2, "1000"}, 1, 0, true, 4,
         true, "5", "2.5"},
        {"the patron editor's switch drops the discount", 0, 0, {1, 3, 1, 0, 3, false, -2, "1000"}, 1, 1, false, 1,
         true, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeParameterSource source;
        // Parameter 156 carries the customer mode and 141 the patron editor's switch. Both have to
        // be there before InvOrder runs, because the order works out its quantities and discounts
        // while it is built.
        source.Arrive(pkGeneral, {Flat(156, c.Customer), Flat(141, c.PatronSwitch)});
        const auto po = InvOrder(c.OrderType, c.PaymentType, {InvPOLine(c.Line)}, &source);
        const TXarAcqzPOLineForInvoiceRecord& line = po->Lines->GetLine(0);
        EXPECT_EQ(line.Issues != nullptr, c.Issues);
        EXPECT_EQ(line.QuantityToInvoice, c.ToInvoice);
        EXPECT_EQ(line.Include, c.Include);
        EXPECT_EQ(line.LineDiscount->GetValue(), D(c.Discount));
        EXPECT_EQ(line.DiscountPerUnit, D(c.PerUnit));
        EXPECT_EQ(line.InvoicePrice->GetValue(), D("25"));
        EXPECT_EQ(line.InvoiceStatusId, -1);
    }
    // An order cannot be built from an absent value. The invoice record is more lenient: the next
    // test builds an empty one that way.
    EXPECT_THROW(TXarAcqzPOForInvoice(kPOForInvoiceSyntax, TBERValue(), nullptr), EInvalidPointer);
}

TEST_F(POForInvoiceTest, IncludedOrderLinesBecomeNewInvoiceLines)
{
    const struct {
        const char* Name;
        std::vector<TPOLine> Lines;
        // Supplemental bills all that was ordered, 3 even when 1 has arrived. ReceivedOnly bills
        // what was received less what was invoiced, 2 - 1 = 1, and leaves out a line with nothing
        // received, unless the payment type is 3.
        bool Supplemental, ReceivedOnly;
        int PaymentType;
        std::vector<int> Numbers;
        std::vector<int> Quantities;
    } cases[] = {
        {"cancelled and closed lines stay out", {{1, 2}, {2, 2, 0, 0, 6}, {3, 2, 0, 0, 7}}, false, false, 0, {1}, {2}},
        {"supplemental: the whole ordered quantity", {{1, 3, 1, 0}}, true, false, 0, {1}, {3}},
        {"received only: nothing received stays out", {{1, 2, 0, 0}, {2, 3, 2, 1}}, false, true, 0, {2}, {1}},
        {"received only, payment type 3: every line", {{1, 2, 0, 0}}, false, true, 3, {1}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TBERValue> lines;
        for (const TPOLine& l : c.Lines) lines.push_back(InvPOLine(l));
        const auto po = InvOrder(0, c.PaymentType, std::move(lines), &Source);
        // Built from an absent value, so the lines it has afterwards come from AddPOLines; the
        // assert guards the loop against a list that was not made.
        TXarRecAcqzInvoice invoice(kInvoiceSyntax, TBERValue());
        invoice.AddPOLines(po.get(), -1, 1, false, c.Supplemental, &Source, c.ReceivedOnly);
        ASSERT_NE(invoice.LineItems, nullptr);
        std::vector<int> numbers, quantities;
        for (int i = 0; i < invoice.LineItems->GetCount(); ++i) {
            const TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(i);
            numbers.push_back(line.POLineNumber);
            quantities.push_back(line.Quantity);
            EXPECT_EQ(line.LineAction, kInvoiceLineAdded);
            EXPECT_EQ(line.LineSAPCode, -1);
            EXPECT_EQ(line.DiscountSAPCode, -1);
            EXPECT_EQ(line.StatusId, 21);  // the institution's default invoice status
            EXPECT_EQ(line.PONumber, "AB/100");
            EXPECT_EQ(line.UnitPrice->GetValue(), D("25"));
        }
        EXPECT_EQ(numbers, c.Numbers);
        EXPECT_EQ(quantities, c.Quantities);
        EXPECT_EQ(invoice.GetTotal().GetCurrencyCode(), "EUR");
    }
}

// An order line whose volume list is the placeholder of an empty list (its
// single entry ordering -1 copies) has no part to invoice: the invoice line
// bills its unit price, its total counts it and the save sends it.
TEST_F(POForInvoiceTest, AnEmptyVolumeListBillsTheLinesUnitPrice)
{
    TBERValue line = InvPOLine({1, 2});
    line[16] = TBERValue::SequenceOf({invoice_test::Part(-1, 0, 0, "0")});
    const auto po = InvOrder(0, 0, {line}, &Source);
    // The order line keeps the placeholder list, so it is AddPOLines that drops it: the invoice
    // line ends up with no parts at all, and so its own price counts.
    ASSERT_NE(po->Lines->GetLine(0).VolumeParts, nullptr);
    TXarRecAcqzInvoice invoice(kInvoiceSyntax, TBERValue());
    invoice.AddPOLines(po.get(), -1, 1, false, false, &Source, false);
    ASSERT_NE(invoice.LineItems, nullptr);
    const TXarAcqzInvoiceLineItem& item = invoice.LineItems->GetLine(0);
    EXPECT_EQ(item.VolumeParts, nullptr);
    EXPECT_EQ(item.UnitPrice->GetValue(), D("25"));
    // 2 copies ordered at 25 EUR each.
    EXPECT_EQ(invoice.LineItems->GetTotal().GetValue(), D("50"));
    const TBERValue written = item.Write(false);
    // Checked on the written line as well, since a line with volume parts sends 0 here and keeps
    // its price to itself.
    ASSERT_TRUE(written[9].IsPresent());
    TIntUnitRecord price = IntUnitFromBER(written[9]);
    EXPECT_EQ(TCurrencyUnit(&price).GetValue(), D("25"));
}

}  // namespace
}  // namespace halvex
