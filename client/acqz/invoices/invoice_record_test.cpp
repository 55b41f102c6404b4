// The invoice record: what a read line carries, totals (deleted lines,
// deleted fees, amounts in another currency, volume parts and issues),
// dropping lines, and the price variance check with its questions.
#include "client/acqz/invoices/invoice_record.h"

#include <functional>

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/protocol_errors.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using namespace invoice_test;
using testing_parameters::Nested;
using testing_parameters::TFakeParameterSource;
using testing_parameters::TItem;

// Every record in these tests that starts from filled data comes through here. The new-invoice
// test passes an empty TBERValue to the constructor instead, and that difference decides the
// starting RecordState.
std::unique_ptr<TXarRecAcqzInvoice> ReadInvoice(TBERValue record)
{
    return std::make_unique<TXarRecAcqzInvoice>(kInvoiceSyntax, std::move(record));
}

TEST(InvoiceRecordTest, AReadInvoiceCarriesItsHeaderAndLines)
{
    // The four lines each show one reading rule and are later found by position: 0 is plain, 1 has
    // volume parts, 2 has a SAP code and 3 has a Bib of -1.
    TLine volume;
    volume.Line = 3;
    volume.Parts = {Part(2, 2, 0, "4000")};
    TLine coded;
    coded.LineSAP = 12;
    TLine deletedBib;
    deletedBib.Bib = -1;
    auto invoice = ReadInvoice(Invoice("INV-7001", {Line(TLine{}), Line(volume), Line(coded), Line(deletedBib)}));
    EXPECT_EQ(invoice->InvoiceNumber, "INV-7001");
    EXPECT_EQ(invoice->VendorId, 101);
    EXPECT_EQ(invoice->ReferenceId, 9001);
    EXPECT_EQ(invoice->TrailerValue, 7);
    EXPECT_EQ(invoice->RecordState, kInvoiceLineUnchanged);
    EXPECT_EQ(invoice->InvoiceSAPCode, -1);
    // An invoice built without fees or taxes has null lists, not empty ones, so code that walks
    // them must test the pointer first.
    EXPECT_EQ(invoice->Fees, nullptr);
    EXPECT_EQ(invoice->Taxes, nullptr);
    EXPECT_TRUE(invoice->AutoPaymentAllowed);
    ASSERT_NE(invoice->LineItems, nullptr);
    ASSERT_EQ(invoice->LineItems->GetCount(), 4);

    const TXarAcqzInvoiceLineItem& plain = invoice->LineItems->GetLine(0);
    EXPECT_EQ(plain.LineAction, kInvoiceLineUnchanged);
    // Sent without SAP codes: 0, not the -1 of a new line.
    EXPECT_EQ(plain.LineSAPCode, 0);
    EXPECT_EQ(plain.DiscountSAPCode, 0);
    EXPECT_EQ(invoice->LineItems->GetLine(2).LineSAPCode, 12);
    EXPECT_EQ(plain.CustomerAccountId, -1);
    EXPECT_EQ(plain.PurchaseRequestId, -1);
    ASSERT_EQ(plain.Accounts->GetCount(), 1);
    EXPECT_EQ(plain.Accounts->GetAccount(0).AccountId, -1);
    EXPECT_EQ(plain.OrderPrice->GetCurrencyCode(), "EUR");
    EXPECT_EQ(plain.UnitPrice->GetValue(), D("24.95"));
    // A volume line reads its unit price as 0: the parts carry the prices.
    EXPECT_EQ(invoice->LineItems->GetLine(1).UnitPrice->GetValue(), D("0"));
    EXPECT_EQ(invoice->LineItems->GetLine(3).BibId, -1);

    // The volume line is copied because its parts are a nested list that the copy has to carry
    // along, down to an invoice quantity of 0. A null source is refused with a different exception
    // by CreateCopy than by the constructor.
    const auto copy = TXarAcqzInvoiceLineItem::CreateCopy(&invoice->LineItems->GetLine(1));
    ASSERT_NE(copy->VolumeParts, nullptr);
    EXPECT_EQ(copy->VolumeParts->GetPart(0).InvoiceQuantity, 0);
    EXPECT_THROW(TXarAcqzInvoiceLineItem::CreateCopy(nullptr), EXarInvalidData);
    EXPECT_THROW(TXarAcqzInvoiceLineItem(nullptr), EInvalidPointer);
}

TEST(InvoiceRecordTest, ANewInvoiceHasTheNewInvoiceValues)
{
    // An empty value stands for an invoice that was not read: ids start at -1, the state is added
    // and there is no line list at all.
    TXarRecAcqzInvoice invoice(kInvoiceSyntax, TBERValue());
    EXPECT_EQ(invoice.VendorId, -1);
    EXPECT_EQ(invoice.StatusId, -1);
    EXPECT_EQ(invoice.InvoiceNumberFixed, -1);
    EXPECT_EQ(invoice.TrailerValue, -1);
    EXPECT_EQ(invoice.RecordState, kInvoiceLineAdded);
    EXPECT_EQ(invoice.LineItems, nullptr);
    EXPECT_TRUE(invoice.AutoPaymentAllowed);
    // Nothing to add up: 0 in the currency the total already had.
    invoice.GetTotal().SetCurrencyCode("SEK");
    EXPECT_EQ(invoice.GetTotal().GetValue(), D("0"));
    EXPECT_EQ(invoice.GetTotal().GetCurrencyCode(), "SEK");
}

TEST(InvoiceRecordTest, TotalsAreExactInOneCurrency)
{
    // The expected figures rest on 1 EUR being 1.25 USD: a fee of 4.00 EUR adds 5.00 USD to a
    // line.
    const TCurrencies currencies;
    // Record builds the invoice afresh for its case and Change, if given, edits it before the
    // totals are taken. Lines is null where the invoice has no lines and so no line total to
    // compare.
    struct TCase {
        const char* Name;
        std::function<TBERValue()> Record;
        std::function<void(TXarRecAcqzInvoice&)> Change;
        const char* Lines;
        const char* Total;
        const char* Currency;
    };
    const TCase cases[] = {
        {"one line", [] { return Invoice("A", {Line(TLine{})}); }, nullptr, "24.95", "24.95", "USD"},
        {"quantity times price",
         [] {
             // Prices are given in hundredths, so "333" is 3.33 and three of them make 9.99.
             TLine l;
             l.Quantity = 3;
             l.Price = "333";
             return Invoice("A", {Line(l)});
         },
         nullptr, "9.99", "9.99", "USD"},
        {"a deleted line adds nothing, neither price nor fees nor taxes",
         [] {
             // Action 2 marks the line as deleted. Its price, the 5.00 fee, the 2.00 tax and the
             // discount of 3 set by Change must all stay out, which leaves the 24.95 of the first
             // line.
             TLine gone;
             gone.Action = 2;
             gone.Fees = {Fee(1, "500", "USD", 0)};
             gone.Taxes = {Tax(1, "200", "USD")};
             return Invoice("A", {Line(TLine{}), Line(gone)});
         },
         [](TXarRecAcqzInvoice& invoice) { invoice.LineItems->GetLine(1).Discount->SetValue(D("3")); }, "24.95",
         "24.95", "USD"},
        {"a deleted fee counts nowhere",
         [] {
             // The last argument of Fee is its action, and 2 takes the fee out: 24.95 + 5.00 =
             // 29.95, without the 7.00 on the line or the 1.00 on the invoice.
             TLine l;
             l.Fees = {Fee(1, "500", "USD", 3), Fee(2, "700", "USD", 2)};
             return Invoice("A", {Line(l)}, {Fee(3, "100", "USD", 2)});
         },
         nullptr, "29.95", "29.95", "USD"},
        {"EUR fees on USD lines are converted and the total stays in USD",
         [] {
             // The line comes to 24.95 + 5.00 = 29.95 USD. The invoice's own 8.00 EUR fee adds
             // 10.00 and the tax 2.00, giving 41.95.
             TLine l;
             l.Fees = {Fee(1, "400", "EUR", 0)};
             return Invoice("A", {Line(l)}, {Fee(2, "800", "EUR", 0)}, {Tax(1, "200", "USD")});
         },
         nullptr, "29.95", "41.95", "USD"},
        {"discounts come off",
         [] { return Invoice("A", {Line(TLine{})}); },
         [](TXarRecAcqzInvoice& invoice) {
             // The line discount already shows in the line total, 24.95 - 2.45 = 22.5. The invoice
             // discount comes off only in the invoice total, 22.5 - 0.5 = 22.
             invoice.LineItems->GetLine(0).Discount->SetValue(D("2.45"));
             invoice.Discount->SetValue(D("0.5"));
         },
         "22.5", "22", "USD"},
        {"volume parts: invoiced parts at their invoiced quantity, others priced by their price",
         [] {
             // The first part counts 1 at 40.00. The second gets a quantity of 2 and a price of
             // 12.5 in Change, so the line is 40 + 25 = 65.
             TLine l;
             l.Parts = {Part(2, 2, 1, "4000"), Part(3, 3, 0, "0")};
             return Invoice("A", {Line(l)});
         },
         [](TXarRecAcqzInvoice& invoice) {
             TXarInvoiceVolumeRecord& unpriced = invoice.LineItems->GetLine(0).VolumeParts->GetPart(1);
             unpriced.InvoiceQuantity = 2;
             unpriced.Price->SetValue(D("12.5"));
         },
         "65", "65", "USD"},
        {"issues: selected issues by their selected copies",
         [] { return Invoice("A", {Line(TLine{})}); },
         [](TXarRecAcqzInvoice& invoice) {
             TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(0);
             TBERValue copy = TBERValue::Sequence(ber_tables::T263);
             TBERValue issue = TBERValue::Sequence(ber_tables::T264);
             issue[0] = TBERValue::Integer(40);
             issue[3] = Amount("750", "USD", 2);
             issue[4] = TBERValue::SequenceOf({copy, copy, copy});
             TBERValue other = issue;
             other[0] = TBERValue::Integer(41);
             const TBERValue chain = TBERValue::SequenceOf({issue, other});
             line.SetIssues(std::make_unique<TXarAcqzInvoiceDetailIssueList>(&chain));
             // Selecting everything comes first, since the two lines below then take away one copy
             // and one whole issue. What remains is two copies at 7.50, so 15, and the line's own
             // price of 24.95 plays no part.
             line.SelectAllIssues();
             line.Issues->GetIssue(0).Copies->GetCopy(2).Selected = false;
             line.Issues->GetIssue(1).Selected = false;
         },
         "15", "15", "USD"},
        {"fees and taxes without lines: the last list's currency",
         [] { return Invoice("A", {}, {Fee(1, "400", "EUR", 0)}, {Tax(1, "100", "USD")}); }, nullptr, nullptr,
         "6", "USD"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto invoice = ReadInvoice(c.Record());
        if (c.Change) c.Change(*invoice);
        if (c.Lines) { EXPECT_EQ(invoice->LineItems->GetTotal().GetValue(), D(c.Lines)); }
        const TCurrencyUnit& total = invoice->GetTotal();
        EXPECT_EQ(total.GetValue(), D(c.Total));
        EXPECT_EQ(total.GetCurrencyCode(), c.Currency);
    }
}

TEST(InvoiceRecordTest, DroppingTheLastLineLeavesNoLineList)
{
    auto invoice = ReadInvoice(Invoice("A", {Line(TLine{}), Line(TLine{})}));
    // Taking a total while both lines are there means the 0 expected at the end can only come from
    // adding up again after the drops.
    invoice->GetTotal();
    TXarAcqzInvoiceLineItem* first = &invoice->LineItems->GetLine(0);
    invoice->DropLine(first);
    EXPECT_EQ(invoice->LineItems->GetCount(), 1);
    // The remaining line has moved up to index 0, so positions taken before a drop no longer hold.
    const TXarAcqzInvoiceLineItem* second = &invoice->LineItems->GetLine(0);
    try {
        invoice->DropLine(first);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Acqz Invoice Line List: Data not found.");
    }
    // Dropping the last line resets LineItems to null. A further drop then fails with another
    // message than a line that is missing from an existing list.
    invoice->DropLine(second);
    EXPECT_EQ(invoice->LineItems, nullptr);
    try {
        invoice->DropLine(second);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Acqz Invoice Line List: Data out of range.");
    }
    EXPECT_EQ(invoice->GetTotal().GetValue(), D("0"));
}

// Stands in for the user: while an instance lives, dialogs are answered with the fixed result and
// recorded in Asked. The destructor clears the responder altogether and does not restore an
// earlier one, so instances must not be nested.
class TAnswers : public ui::IModalResponder {
public:
    explicit TAnswers(ui::TModalResult answer) : answer_(answer) { ui::SetModalResponder(this); }
    ~TAnswers() override { ui::SetModalResponder(nullptr); }
    ui::TModalResult Respond(ui::TDialogRequest& request) override
    {
        Asked.push_back(request);
        return answer_;
    }
    std::vector<ui::TDialogRequest> Asked;

private:
    ui::TModalResult answer_;
};

TEST(InvoiceRecordTest, ThePriceVarianceIsComparedExactly)
{
    // With a Limit of 1000, an order price of 10 allows 11 but not 11.01, and an order price of 0
    // allows 0.1 but not 0.11. Check 0 turns the comparison off. Override 1 turns the notice into
    // a question, where mrYes lets the price through and mrNo refuses it.
    const struct {
        int Check, Override, Limit;
        const char* Order;
        const char* Price;
        ui::TModalResult Answer;
        bool Refused;
        ui::TMsgDlgType Asked;  // mtCustom: nothing shown
    } cases[] = {
        {1, 0, 1000, "10", "11.01", ui::mrOk, true, ui::TMsgDlgType::mtInformation},
        {1, 0, 1000, "10", "11", ui::mrOk, false, ui::TMsgDlgType::mtCustom},
        {1, 0, 1000, "10", "10.5", ui::mrOk, false, ui::TMsgDlgType::mtCustom},
        {1, 1, 1000, "10", "11.01", ui::mrYes, false, ui::TMsgDlgType::mtError},
        {1, 1, 1000, "10", "11.01", ui::mrNo, true, ui::TMsgDlgType::mtError},
        {1, 0, 1000, "0", "0.11", ui::mrOk, true, ui::TMsgDlgType::mtInformation},
        {1, 0, 1000, "0", "0.1", ui::mrOk, false, ui::TMsgDlgType::mtCustom},
        {0, 0, 1000, "10", "50", ui::mrOk, false, ui::TMsgDlgType::mtCustom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Check << c.Override << " " << c.Order << " " << c.Price);
        TFakeParameterSource source;
        // The parameter carries limit, check, override in that order, unlike the fields of the
        // case table.
        source.Arrive(pkAcquisitions, {Nested(10053, {TItem(c.Limit), TItem(c.Check), TItem(c.Override)})});
        TCurrencyUnit price, order;
        price.SetValue(D(c.Price));
        order.SetValue(D(c.Order));
        // Has to be in place before the check runs, and is made anew for each case so that Asked
        // starts empty.
        TAnswers answers(c.Answer);
        EXPECT_EQ(InvoicePriceExceedsVariance(price, order, &source), c.Refused);
        if (c.Asked == ui::TMsgDlgType::mtCustom) {
            EXPECT_TRUE(answers.Asked.empty());
            continue;
        }
        ASSERT_EQ(answers.Asked.size(), 1u);
        EXPECT_EQ(answers.Asked[0].type, c.Asked);
        const std::string first =
            "The invoice price exceeds the purchase order price by more than the acceptable threshold.";
        // The question is the plain notice with a second line added, so both variants share the
        // first sentence.
        EXPECT_EQ(answers.Asked[0].text, c.Override == 1
                                             ? first + "\nChanges will not be saved. Do you wish to override?"
                                             : first);
    }
}

}  // namespace
}  // namespace halvex
