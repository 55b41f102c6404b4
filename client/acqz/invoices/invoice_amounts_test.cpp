// The invoice arithmetic as one table: each case builds a small invoice,
// runs the window's step and reads back the amounts it must leave.
#include "client/acqz/invoices/invoice_amounts.h"

#include <functional>

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "components/currency_controller.h"

namespace halvex {
namespace {

using namespace invoice_test;

// USD, EUR at 1.25, SEK at 0.10 (two decimals each) and JPY at 0.01 without decimals.
class TAmountCurrencies {
public:
    // Installing the controller registers the address of controller_ as the shared one, so the
    // rates exist just as long as this object does. That is also why copying is deleted below: a
    // copy's destructor would uninstall the controller while the first object still needs it.
    TAmountCurrencies() : controller_(nullptr)
    {
        // Value and scale together form the rate: 125 at scale 2 is 1.25, 1 at scale 2 is 0.01.
        // The last argument is the number of decimals amounts have in that currency.
        Add("USD", 1, 0, 2);
        Add("EUR", 125, 2, 2);
        Add("SEK", 10, 2, 2);
        Add("JPY", 1, 2, 0);
        InstallSharedCurrencyController(&controller_);
    }
    // The body runs before controller_ is destroyed, so the shared pointer is cleared while its
    // target is still alive.
    ~TAmountCurrencies() { InstallSharedCurrencyController(nullptr); }
    TAmountCurrencies(const TAmountCurrencies&) = delete;
    TAmountCurrencies& operator=(const TAmountCurrencies&) = delete;

private:
    void Add(const char* code, int32_t value, int32_t scale, int decimals)
    {
        TCurrencyFormat* format = controller_.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(value);
        format->SetConversionScale(scale);
        format->SetDecimalDigits(decimals);
    }
    TCurrencyController controller_;
};

// Normalizing drops trailing zeros, so the expected texts read "20" or "2.5", not "20.00" or
// "2.50".
std::string Text(const TDecimalAmount& value) { return value.Normalized().ToString(); }
std::string Text(const TCurrencyUnit* amount)
{
    // A missing amount prints as "none", which keeps it apart from a zero amount such as "0 USD".
    return amount ? Text(amount->GetValue()) + " " + amount->GetCurrencyCode() : "none";
}

std::unique_ptr<TCurrencyUnit> Money(const char* value, const char* currency)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(D(value));
    return unit;
}

// One invoice with its state and vendor, built afresh by each case. currencies has to stay the
// first member: members are built in order and destroyed in reverse, so the rates are installed
// before the invoice is made and removed after it is gone.
struct TWorld {
    TAmountCurrencies currencies;
    std::unique_ptr<TXarRecAcqzInvoice> invoice;
    TInvoiceAmountsState state;
    TVendorRecord vendor;

    // Lines of quantity and price ("1000" is 10.00), in the currency.
    explicit TWorld(std::vector<std::pair<int, const char*>> lines, const char* currency = "USD",
                    std::vector<TBERValue> fees = {}, std::vector<TBERValue> taxes = {})
    {
        // Fees and taxes passed in go to the invoice alone; a case that needs them on a line
        // copies them there itself. The state gets the currency code but not its decimals, which
        // stay 2 unless the case sets them.
        std::vector<TBERValue> encoded;
        for (const auto& [quantity, price] : lines) {
            TLine line;
            line.Quantity = quantity;
            line.Price = price;
            line.Currency = currency;
            encoded.push_back(Line(line));
        }
        invoice = std::make_unique<TXarRecAcqzInvoice>(kInvoiceSyntax,
                                                       Invoice("INV-1", std::move(encoded), std::move(fees),
                                                               std::move(taxes)));
        // The invoice points at this world's own vendor, so an account added later through
        // AddAccount is visible to the arithmetic.
        invoice->VendorRecord = &vendor;
        state.CurrencyCode = currency;
        state.InstitutionId = 1;
    }
    TXarAcqzInvoiceLineItem& LineAt(int index) { return invoice->LineItems->GetLine(index); }
    // A new calculator per call loses nothing, because results are kept in the invoice and the
    // state it refers to. Repeated calls therefore show whether a step builds on its own earlier
    // result.
    TInvoiceAmounts Amounts() { return TInvoiceAmounts(*invoice, state); }
    // Returns the issue prices in line order. The last line takes what cutting leaves over: 10.00
    // over three lines gives 3.33, 3.33 and then 10.00 - 6.66 = 3.34; 2.00 gives 0.66, 0.66 and
    // 0.68.
    std::string Freight(const char* cost)
    {
        Amounts().DistributeFreight(D(cost));
        std::string text;
        for (int i = 0; i < invoice->LineItems->GetCount(); ++i)
            text += (i ? " " : "") + Text(LineAt(i).IssuePrice->GetValue());
        return text;
    }
    // A customer account numbered 7 with a fixed discount of 6.00 and a 2 % surcharge.
    void AddAccount()
    {
        // GetCurrentAccount is relied on to return the account just appended, so Append has to
        // come first.
        auto accounts = vendor.GetCustomerAccounts();
        accounts->Append();
        TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
        account.SetAccountNumber(7);
        account.SetDiscountAmount(Money("6.00", "USD").get());
        account.SetSurchargePercent(D("2"));
    }
};

// Run packs the amounts a case checks into one text, so a single comparison covers them all. It
// builds its world only when called, which keeps the cases independent and the shared currencies
// installed only while one runs.
struct TAmountCase {
    const char* Name;
    std::function<std::string()> Run;
    const char* Expected;
};

const TAmountCase kAmountCases[] = {
    {"invoice discount of 10 % on 200.00, loaded and added alike",
     [] {
         TWorld world({{1, "10000"}, {1, "10000"}});
         world.invoice->DiscountPercent = D("10");
         world.Amounts().ComputeInvoiceDiscount();
         std::string loaded = Text(world.invoice->Discount.get());
         // Adding the lines and computing again must start from the full 200.00. Taking 10 % of
         // the already discounted 180.00 would give 18.
         for (int i = 0; i < 2; ++i) world.Amounts().ComputeLineDiscount(world.LineAt(i), true);
         world.Amounts().ComputeInvoiceDiscount();
         return loaded + " / " + Text(world.invoice->Discount.get());
     },
     "20 USD / 20 USD"},
    {"line of 3 x 10.00 at 5 % plus 1.00",
     [] {
         TWorld world({{3, "1000"}});
         world.LineAt(0).DiscountPercent = D("5");
         world.LineAt(0).DiscountAmount = Money("1.00", "USD");
         // 3 x 10.00 is 30.00; 5 % of it is 1.50, and the fixed 1.00 makes 2.50.
         world.Amounts().ComputeLineDiscount(world.LineAt(0), false);
         return Text(world.LineAt(0).Discount.get());
     },
     "2.5 USD"},
    {"invoice tax of 5 % with fees 10.00, lines 100.00, discount 5.00; applied twice",
     [] {
         TWorld world({{1, "10000"}}, "USD", {Fee(1, "1000", "USD", 3)}, {Tax(4, "0", "USD")});
         // Rates are in millionths, so 50000 is 5 %.
         world.invoice->Taxes->GetTax(0).Rate = 50000;
         world.invoice->Discount = Money("5.00", "USD");
         world.Amounts().RecalculateInvoiceTaxes();
         std::string first = Text(world.invoice->Taxes->GetTax(0).Amount.get());
         // The second run shows that the tax stays out of its own base: with the first 5.00
         // counted in, 5 % of 105.00 would give 5.25.
         world.Amounts().RecalculateInvoiceTaxes();
         return first + " / " + Text(world.invoice->Taxes->GetTax(0).Amount.get());
     },
     "5 USD / 5 USD"},
    {"an edit's discount and line tax round half to even: 12.5 % of 1.00, tax 5 %",
     [] {
         TWorld world({{1, "100"}}, "USD", {}, {Tax(4, "0", "USD")});
         world.LineAt(0).Taxes = TXarAcqzTaxList::CreateCopy(world.invoice->Taxes.get());
         world.LineAt(0).Taxes->GetTax(0).Rate = 50000;
         // The copy is taken before the percentage is set, so the target can get its new discount
         // only through ApplyLineEditDiscount.
         auto working = TXarAcqzInvoiceLineItem::CreateCopy(&world.LineAt(0));
         working->DiscountPercent = D("12.5");
         working->DiscountAmount = Money("0", "USD");
         // The discount has to come first, since the tax base is what it leaves. 12.5 % of 1.00 is
         // 0.125, a tie that goes to the even 0.12; 5 % of the remaining 0.88 is 0.044, which
         // becomes 0.04.
         world.Amounts().ApplyLineEditDiscount(world.LineAt(0), *working);
         world.Amounts().RecalculateLineTaxes(world.LineAt(0));
         return Text(world.LineAt(0).Discount.get()) + " tax " + Text(world.LineAt(0).Taxes->GetTax(0).Amount.get());
     },
     "0.12 USD tax 0.04 USD"},
    {"freight 10.00 over three lines", [] { return TWorld({{1, "0"}, {1, "0"}, {1, "0"}}).Freight("10.00"); },
     "3.33 3.33 3.34"},
    {"freight 2.00 over three lines", [] { return TWorld({{1, "0"}, {1, "0"}, {1, "0"}}).Freight("2.00"); },
     "0.66 0.66 0.68"},
    {"freight shares follow quantities: 10.00 over 1 and 2 copies",
     [] { return TWorld({{1, "0"}, {2, "0"}}).Freight("10.00"); }, "3.33 6.67"},
    {"freight 10 yen over three lines, no decimals",
     [] {
         TWorld world({{1, "0"}, {1, "0"}, {1, "0"}}, "JPY");
         // Needed because the world leaves the decimals at 2, which would cut the shares to 3.33
         // instead of 3.
         world.state.CurrencyDecimals = 0;
         return world.Freight("10");
     },
     "3 3 4"},
    {"freight discount at 10 % is rounded to the currency and repeats unchanged",
     [] {
         TWorld world({{1, "0"}, {1, "0"}, {1, "0"}});
         world.LineAt(0).DiscountPercent = D("10");
         world.LineAt(0).DiscountAmount = Money("0.50", "USD");
         world.Freight("10.00");
         // The first line's share is 3.33, so its discount is 0.333 + 0.50 = 0.833, rounded to
         // 0.83. Distributing again must reach the same figure, not add to it.
         world.Freight("10.00");
         return Text(world.LineAt(0).Discount.get());
     },
     "0.83 USD"},
    {"fixed 6.00 over 2 of 3 ordered copies, 2 % surcharge as one fee",
     [] {
         TWorld world({{2, "2500"}});
         world.AddAccount();
         // The fixed discount is shared by copies: 6.00 x 2 / 3 = 4.00. The surcharge is 2 % of
         // the full 2 x 25.00 = 50.00, so 1.00; taken after the discount it would be 0.92.
         world.LineAt(0).OrderedQuantity = 3;
         world.LineAt(0).CustomerAccountId = 7;
         world.Amounts().ApplyCustomerAccount(world.LineAt(0));
         TXarAcqzFeeList* fees = world.LineAt(0).Fees.get();
         // Exactly one fee is accepted; a second one would print "none" and fail the case.
         return Text(world.LineAt(0).DiscountAmount.get()) + " fee " +
                (fees && fees->GetCount() == 1 ? Text(fees->GetFee(0).Amount.get()) : "none");
     },
     "4 USD fee 1 USD"},
    {"a customer account on a line ordered 0 gives no fixed share",
     [] {
         TWorld world({{2, "2500"}});
         world.AddAccount();
         world.LineAt(0).OrderedQuantity = 0;
         world.LineAt(0).CustomerAccountId = 7;
         // Preset so that the expected text is an amount: with nothing ordered there is no
         // quantity to divide by, and this zero must remain.
         world.LineAt(0).DiscountAmount = Money("0", "USD");
         world.Amounts().ApplyCustomerAccount(world.LineAt(0));
         return Text(world.LineAt(0).DiscountAmount.get());
     },
     "0 USD"},
    {"a discount above the lines is refused, its SAP code kept",
     [] {
         TWorld world({{1, "10000"}});
         auto amount = Money("150.00", "USD");
         const TInvoiceDiscountResult result = world.Amounts().ApplyDiscount(amount.get(), 44, D("0"));
         return std::string(result == TInvoiceDiscountResult::ExceedsCost ? "refused" : "taken") + " sap " +
                std::to_string(world.invoice->DiscountSAPCode) + " " + Text(world.invoice->Discount.get());
     },
     "refused sap 44 0 USD"},
    {"a discount of 10.00 and 5 % on 100.00 is taken and marks the invoice changed",
     [] {
         TWorld world({{1, "10000"}});
         // Cleared first so that the state 1 read back must come from ApplyDiscount. The discount
         // is 10.00 + 5 % of 100.00 = 15.00, which leaves a total of 85.00.
         world.invoice->RecordState = kInvoiceLineUnchanged;
         auto amount = Money("10.00", "USD");
         world.Amounts().ApplyDiscount(amount.get(), 44, D("5"));
         return Text(world.invoice->Discount.get()) + " state " + std::to_string(world.invoice->RecordState) +
                " line " + std::to_string(world.LineAt(0).LineAction) + " total " +
                Text(world.invoice->GetTotal().GetValue());
     },
     "15 USD state 1 line 1 total 85"},
    {"EUR to SEK converts prices, fees, taxes and discounts",
     [] {
         TWorld world({{1, "1000"}}, "EUR", {Fee(1, "200", "EUR", 3)}, {Tax(4, "80", "EUR")});
         world.invoice->DiscountAmount = Money("2.00", "EUR");
         world.invoice->Discount = Money("2.00", "EUR");
         // The line gets its own copy of the fee, so the fee counts twice in the total. One EUR is
         // 1.25 / 0.10 = 12.5 SEK: price 125, two fees of 25 and tax 10, less discount 25, make
         // 160.
         world.LineAt(0).Fees = TXarAcqzFeeList::CreateCopy(world.invoice->Fees.get());
         world.Amounts().ConvertToCurrency("SEK");
         TXarAcqzInvoiceLineItem& line = world.LineAt(0);
         return Text(line.UnitPrice.get()) + ", " + Text(line.Fees->GetFee(0).Amount.get()) + " action " +
                std::to_string(line.Fees->GetFee(0).FeeAction) + ", " +
                Text(world.invoice->Taxes->GetTax(0).Amount.get()) + ", " +
                Text(world.invoice->Discount.get()) + ", total " + Text(&world.invoice->GetTotal()) + ", line " +
                std::to_string(line.LineAction) + ", decimals " + std::to_string(world.state.CurrencyDecimals);
     },
     "125 SEK, 25 SEK action 1, 10 SEK, 25 SEK, total 160 SEK, line 1, decimals 2"},
    {"a freight cost of 15 whole digits is set back to 0; 14 are distributed",
     [] {
         TWorld world({{1, "0"}, {1, "0"}});
         const bool fifteen = world.Amounts().ChangeFreightCost(D("123456789012345.00"));
         std::string text = (fifteen ? "kept " : "reset ") + Text(world.state.FreightCost);
         // Runs on the same world to show that a refused cost does not block the next one; half of
         // 12345678901234 is 6172839450617.
         const bool fourteen = world.Amounts().ChangeFreightCost(D("12345678901234.00"));
         return text + (fourteen ? " / kept " : " / reset ") + Text(world.LineAt(1).IssuePrice->GetValue());
     },
     "reset 0 / kept 6172839450617"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TAmountCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const TAmountCase& c, std::ostream* os) { *os << c.Name; }

class InvoiceAmountsTest : public ::testing::TestWithParam<TAmountCase> {};

TEST_P(InvoiceAmountsTest, ComesOutExact) { EXPECT_EQ(GetParam().Run(), GetParam().Expected) << GetParam().Name; }

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceAmountsTest, ::testing::ValuesIn(kAmountCases));

TEST(InvoiceAmountsRounding, HalvesGoToTheEvenNeighbourAndCutsGoTowardZero)
{
    // The two ties lie on either side of an even digit: always rounding halves up would turn 2.345
    // into 2.35, always down would turn 2.355 into 2.35.
    EXPECT_EQ(Text(TInvoiceAmounts::RoundTo(D("2.345"), 2)), "2.34");
    EXPECT_EQ(Text(TInvoiceAmounts::RoundTo(D("2.355"), 2)), "2.36");
    EXPECT_EQ(Text(TInvoiceAmounts::RoundTo(D("-2.5"), 0)), "-2");
    EXPECT_EQ(Text(TInvoiceAmounts::CutTo(D("0.666"), 2)), "0.66");
    // The negative value tells cutting from rounding down, which would give -0.67.
    EXPECT_EQ(Text(TInvoiceAmounts::CutTo(D("-0.666"), 2)), "-0.66");
}

}  // namespace
}  // namespace halvex
