/*
 * Computes the money side of an invoice: line and invoice discounts, taxes, fees, currency
 * conversion and the spreading of a freight cost over the lines. Amounts are exact decimals,
 * multiplied without loss and rounded or cut only where a result is stored or compared. The
 * methods change the invoice in place and share a state that holds the currency, its decimals and
 * the freight figures. Order matters: line discounts come before line taxes, and the invoice
 * discount before the invoice taxes, because each tax base has the discount already taken off.
 * Records that were unchanged are marked changed as they are touched, while added and deleted ones
 * keep their mark.
 */
#include "client/acqz/invoices/invoice_amounts.h"

#include <algorithm>
#include <type_traits>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/shared/vendor_record.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

using AmtWide = __int128;

// Exponents up to 38 fit in the 128-bit result. Zero or a negative exponent gives 1, so callers
// pass the difference of scales with the right sign.
AmtWide AmtTenTo(int32_t exponent)
{
    AmtWide result = 1;
    for (int32_t i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// The way back from 128-bit work to a 64-bit amount; a result that does not fit throws instead of
// wrapping. The limits are symmetric, so the lowest 64-bit value is refused too and a stored
// amount can always be negated.
TDecimalAmount AmtFromWide(AmtWide digits, int32_t scale)
{
    if (digits > AmtWide(INT64_MAX) || digits < -AmtWide(INT64_MAX)) throw EIntOverflow("Integer overflow");
    return TDecimalAmount{static_cast<int64_t>(digits), scale}.Normalized();
}

bool AmtIsZero(const TDecimalAmount& value) { return value.Digits == 0; }

// value x percent / 100 and value x rate / 1000000 (a tax rate in
// millionths), exact: the division only moves the decimal point.
TDecimalAmount AmtShifted(const TDecimalAmount& product, int32_t places)
{
    return TDecimalAmount{product.Digits, product.Scale + places}.Normalized();
}

// 50.00 at 5 per cent: the product is 250.00, and moving the point two places gives 2.50 with
// nothing rounded.
TDecimalAmount AmtPercentOf(const TDecimalAmount& value, const TDecimalAmount& percent)
{
    return AmtShifted(po_decimal::Multiply(value, percent), 2);
}

// A rate of 75000 stands for 7.5 per cent: 20.00 x 75000 is 1500000, and six places make it 1.50.
TDecimalAmount AmtRateOf(const TDecimalAmount& value, int32_t rate)
{
    return AmtShifted(po_decimal::Multiply(value, TDecimalAmount{rate, 0}), 6);
}

// A missing amount counts as zero, which lets callers add optional discounts without testing for
// null.
TDecimalAmount AmtValue(const TCurrencyUnit* amount, const std::string& currency)
{
    return amount ? invoice_money::ValueIn(*amount, currency) : TDecimalAmount{};
}

// Creates the amount when the slot is empty. The currency code is simply replaced, not converted,
// so the value passed in must already be in that currency; AmtConvert is the one that exchanges.
void AmtSet(std::unique_ptr<TCurrencyUnit>& slot, const TDecimalAmount& value, const std::string& currency)
{
    if (!slot) slot = invoice_money::Zero(currency);
    slot->SetCurrencyCode(currency);
    slot->SetValue(value);
}

// Puts a new object in the slot, so a pointer taken to the old amount is no longer valid
// afterwards. An empty slot stays empty.
void AmtConvert(std::unique_ptr<TCurrencyUnit>& slot, const std::string& currency)
{
    if (slot) slot = ConvertCurrencyUnit(*slot, currency);
}

// Only the unchanged state moves on. An added or deleted record must keep its state, or the change
// would hide that it is new or to be removed.
void AmtMarkChanged(int32_t& state)
{
    if (state == kInvoiceLineUnchanged) state = kInvoiceLineChanged;
}

bool AmtDeleted(const TXarAcqzInvoiceLineItem& line) { return line.LineAction == kInvoiceLineDeleted; }

// The units a line's freight share is counted in: its parts' quantities
// (as the volume-part total counts them), its selected copies, else its
// quantity.
int64_t AmtFreightUnits(const TXarAcqzInvoiceLineItem& line)
{
    int64_t units = 0;
    if (line.VolumeParts) {
        for (int i = 0; i < line.VolumeParts->GetCount(); ++i) {
            const TXarInvoiceVolumeRecord& part = line.VolumeParts->GetPart(i);
            // A part of a line that already exists counts its InvoicedQuantity when that is not
            // zero; a part of an added line, or one with zero there, counts InvoiceQuantity.
            units += part.InvoicedQuantity != 0 && line.LineAction != kInvoiceLineAdded ? part.InvoicedQuantity
                                                                                        : part.InvoiceQuantity;
        }
        return units;
    }
    if (line.Issues) {
        for (int i = 0; i < line.Issues->GetCount(); ++i) {
            const TXarAcqzInvoiceDetailIssueRecord& issue = line.Issues->GetIssue(i);
            // Copies marked under an issue that is not itself selected do not count.
            if (issue.Selected) units += issue.Copies->CountSelected();
        }
        return units;
    }
    return line.Quantity;
}

// cost x units / total, cut toward zero at the decimals, from the exact quotient.
TDecimalAmount AmtCutShare(const TDecimalAmount& cost, int64_t units, int64_t total, int32_t decimals)
{
    // Multiplied in 128 bits before the one division, so the cut happens once. For 10.00 over
    // three units with two decimals, one unit gives 1000 / 3 = 333, that is 3.33. The total must
    // not be zero; DistributeFreight tests that before calling.
    AmtWide numerator = AmtWide(cost.Digits) * units;
    AmtWide denominator = total;
    // Brings the quotient to the wanted decimals by scaling one side of the division: a cost of 10
    // with no decimals has its numerator multiplied by 100 to yield hundredths, and a cost with
    // more decimals than wanted has its denominator enlarged instead.
    const int32_t shift = decimals - cost.Scale;
    if (shift >= 0)
        numerator *= AmtTenTo(shift);
    else
        denominator *= AmtTenTo(-shift);
    return AmtFromWide(numerator / denominator, decimals);
}

// Serves fee and tax lists alike; the compile-time branch is needed because the two have different
// accessors and field names. The list's own currency is set along with its entries so that they
// agree, and taxes use the same state constants as fees.
template <class List>
void AmtConvertCharges(List* list, const std::string& currency)
{
    if (!list) return;
    list->CurrencyCode = currency;
    for (int i = 0; i < list->GetCount(); ++i) {
        if constexpr (std::is_same_v<List, TXarAcqzFeeList>) {
            TXarAcqzFeeRecord& fee = list->GetFee(i);
            AmtConvert(fee.Amount, currency);
            if (fee.FeeAction == kFeeUnchanged) fee.FeeAction = kFeeChanged;
        } else {
            TXarAcqzTaxRecord& tax = list->GetTax(i);
            AmtConvert(tax.Amount, currency);
            if (tax.TaxAction == kFeeUnchanged) tax.TaxAction = kFeeChanged;
        }
    }
}

}  // namespace

// The invoice and the state are taken by reference and must outlive this object. The connection is
// used only to be handed to SetSingleFee when an account's surcharge becomes a fee.
TInvoiceAmounts::TInvoiceAmounts(TXarRecAcqzInvoice& invoice, TInvoiceAmountsState& state,
                                 IParameterSource* connection)
    : invoice_(invoice), state_(state), connection_(connection)
{
}

// Rounds halves to the even neighbour. To two decimals 2.345 gives quotient 234 and remainder 5,
// an exact half with an even quotient, so 2.34; 2.355 gives 235, which is odd, so 2.36. Division
// cuts toward zero, so a negative value is stepped down: -2.355 becomes -2.36. A value with no
// more decimals than asked for comes back unchanged.
TDecimalAmount TInvoiceAmounts::RoundTo(const TDecimalAmount& value, int32_t decimals)
{
    if (value.Scale <= decimals) return value;
    const AmtWide divisor = AmtTenTo(value.Scale - decimals);
    AmtWide quotient = AmtWide(value.Digits) / divisor;
    const AmtWide remainder = AmtWide(value.Digits) % divisor;
    const AmtWide twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += value.Digits < 0 ? -1 : 1;
    return AmtFromWide(quotient, decimals);
}

// Drops the extra decimals toward zero: 2.349 and -2.349 become 2.34 and -2.34.
TDecimalAmount TInvoiceAmounts::CutTo(const TDecimalAmount& value, int32_t decimals)
{
    if (value.Scale <= decimals) return value;
    return AmtFromWide(AmtWide(value.Digits) / AmtTenTo(value.Scale - decimals), decimals);
}

// For a line with volume parts the unit price plays no role, since the parts carry their own
// prices and quantities. Any other line must have a unit price.
TDecimalAmount TInvoiceAmounts::LineBase(const TXarAcqzInvoiceLineItem& line)
{
    if (line.VolumeParts) return TXarAcqzInvoiceLineItemList::GetVolumePartsTotal(line);
    return po_decimal::Multiply(line.UnitPrice->GetValue(), line.Quantity);
}

// The discount is read in the unit price's currency so that both sides of the subtraction match.
// UnitPrice is therefore needed here even on a line with volume parts.
TDecimalAmount TInvoiceAmounts::LineTaxBase(const TXarAcqzInvoiceLineItem& line)
{
    return po_decimal::Subtract(LineBase(line), AmtValue(line.Discount.get(), line.UnitPrice->GetCurrencyCode()));
}

// Rounds once, at the end: 19.99 at a rate of 75000 is exactly 1.49925 and becomes 1.50.
TDecimalAmount TInvoiceAmounts::TaxAmount(const TDecimalAmount& base, int32_t rate, int32_t decimals)
{
    return RoundTo(AmtRateOf(base, rate), decimals);
}

void TInvoiceAmounts::ComputeLineDiscount(TXarAcqzInvoiceLineItem& line, bool adding)
{
    if (adding) {
        if (line.CustomerAccountId != -1) ApplyCustomerAccount(line);
        line.DiscountPercent = po_decimal::Add(line.DiscountPercent, state_.VendorDiscountPercent);
    }
    const TDecimalAmount discount = po_decimal::Add(AmtPercentOf(LineBase(line), line.DiscountPercent),
                                                    AmtValue(line.DiscountAmount.get(), state_.CurrencyCode));
    AmtSet(line.Discount, discount, state_.CurrencyCode);
}

// Turns the terms of the line's customer account into a discount and a surcharge fee. Without a
// vendor record, an account number or a matching account, the line is left as it was.
void TInvoiceAmounts::ApplyCustomerAccount(TXarAcqzInvoiceLineItem& line)
{
    TVendorRecord* vendor = invoice_.VendorRecord;
    if (!vendor || line.CustomerAccountId == -1) return;
    auto accounts = vendor->GetCustomerAccounts();
    // The search also has to come first because it selects the account that GetCurrentAccount
    // returns.
    if (!accounts->FindAccountNumber(line.CustomerAccountId)) return;
    TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
    const std::string& currency = state_.CurrencyCode;
    // Capped at the ordered quantity, so a fixed amount is never charged more than once over. With
    // 4 ordered and 8.00 fixed, invoicing 1 copy takes 2.00, and invoicing 6 takes 8.00, not
    // 12.00.
    const int64_t q = std::min(line.OrderedQuantity, line.Quantity);
    // A line ordered 0 has no share of a fixed amount: nothing to divide by.
    const bool shares = line.OrderedQuantity > 0;

    bool discounted = false;
    const auto fixed = account.GetDiscountAmount();
    if (shares && fixed && !AmtIsZero(fixed->GetValue())) {
        const TDecimalAmount value = invoice_money::ValueIn(*fixed, currency);
        AmtSet(line.DiscountAmount, invoice_money::Share(value, q, line.OrderedQuantity), currency);
        discounted = true;
    }
    const TDecimalAmount percent = account.GetDiscountPercent();
    if (!AmtIsZero(percent)) {
        if (!line.DiscountAmount) line.DiscountAmount = invoice_money::Zero(currency);
        line.DiscountPercent = percent;
        discounted = true;
    }
    // The vendor's general order discount is a fallback, used when the account has neither a fixed
    // amount nor a percentage.
    if (!discounted) line.DiscountPercent = vendor->GetPODiscount();

    TDecimalAmount surcharge;
    const auto fixedSurcharge = account.GetSurchargeAmount();
    if (shares && fixedSurcharge && !AmtIsZero(fixedSurcharge->GetValue()))
        surcharge = invoice_money::Share(invoice_money::ValueIn(*fixedSurcharge, currency), q, line.OrderedQuantity);
    const TDecimalAmount surchargePercent = account.GetSurchargePercent();
    // The percentage is taken of the line base before any discount, then added to the shared fixed
    // part.
    if (!AmtIsZero(surchargePercent)) surcharge = po_decimal::Add(AmtPercentOf(LineBase(line), surchargePercent), surcharge);
    // A surcharge of zero leaves the line's existing fees alone.
    if (!AmtIsZero(surcharge)) {
        auto fee = invoice_money::Zero(currency);
        fee->SetValue(surcharge);
        line.SetSingleFee(*fee, state_.InstitutionId, connection_);
    }
}

// Carries the values entered on the working copy over to the invoice line. For a contract vendor
// the account is applied first, which may add a surcharge fee. After that the entered percentage
// always wins, while the entered fixed amount wins only when there is one.
void TInvoiceAmounts::ApplyLineEditDiscount(TXarAcqzInvoiceLineItem& target, const TXarAcqzInvoiceLineItem& working)
{
    if (invoice_.VendorRecord && invoice_.VendorRecord->IsContract() && target.CustomerAccountId != -1) {
        ApplyCustomerAccount(target);
        target.DiscountPercent = po_decimal::Add(target.DiscountPercent, state_.VendorDiscountPercent);
    }
    if (working.DiscountAmount) target.DiscountAmount = invoice_money::Copy(working.DiscountAmount.get());
    target.DiscountPercent = working.DiscountPercent;

    TDecimalAmount discount;
    const TDecimalAmount& percent = working.DiscountPercent;
    const TDecimalAmount price = target.UnitPrice->GetValue();
    // What the price covers decides the base. Take 30.00 at 10 per cent and a quantity of 4: with
    // volume parts the price is already the line's total, so 3.00; by issue it covers IssueUnits,
    // so with 12 units the share is 3.00 x 4 / 12 = 1.00; otherwise it is per copy, so 12.00. The
    // test on IssueUnits also keeps the division away from zero.
    if (!AmtIsZero(percent)) {
        if (target.VolumeParts)
            discount = AmtPercentOf(price, percent);
        else if (state_.ByIssue && state_.IssueUnits > 0)
            discount = invoice_money::Share(AmtPercentOf(price, percent), target.Quantity, state_.IssueUnits);
        else
            discount = AmtPercentOf(po_decimal::Multiply(price, target.Quantity), percent);
    }
    if (working.DiscountAmount) discount = po_decimal::Add(discount, working.DiscountAmount->GetValue());
    const std::string currency =
        target.DiscountAmount ? target.DiscountAmount->GetCurrencyCode() : state_.CurrencyCode;
    // Rounded to the currency's decimals here, unlike the result of ComputeLineDiscount.
    AmtSet(target.Discount, RoundTo(discount, state_.CurrencyDecimals), currency);
}

// Needs the line's discount to be up to date, because the base subtracts it. A tax that already
// has an amount keeps its currency code.
void TInvoiceAmounts::RecalculateLineTaxes(TXarAcqzInvoiceLineItem& line)
{
    if (!line.Taxes) return;
    const TDecimalAmount base = LineTaxBase(line);
    for (int i = 0; i < line.Taxes->GetCount(); ++i) {
        TXarAcqzTaxRecord& tax = line.Taxes->GetTax(i);
        const std::string currency = tax.Amount ? tax.Amount->GetCurrencyCode() : state_.CurrencyCode;
        AmtSet(tax.Amount, TaxAmount(base, tax.Rate, state_.CurrencyDecimals), currency);
    }
}

TDecimalAmount TInvoiceAmounts::LineTotal()
{
    if (!invoice_.LineItems || invoice_.LineItems->GetCount() == 0) return {};
    return invoice_money::ValueIn(invoice_.LineItems->GetTotal(), state_.CurrencyCode);
}

void TInvoiceAmounts::MarkLinesChanged()
{
    if (!invoice_.LineItems) return;
    for (int i = 0; i < invoice_.LineItems->GetCount(); ++i) AmtMarkChanged(invoice_.LineItems->GetLine(i).LineAction);
}

// Leaves the discount unrounded; both recompute methods round it right after calling this.
void TInvoiceAmounts::ComputeInvoiceDiscount()
{
    const TDecimalAmount discount = po_decimal::Add(AmtPercentOf(LineTotal(), invoice_.DiscountPercent),
                                                    AmtValue(invoice_.DiscountAmount.get(), state_.CurrencyCode));
    AmtSet(invoice_.Discount, discount, state_.CurrencyCode);
}

// For use after lines have changed. Once the lines total zero, the fixed amount and the percentage
// are cleared together with the discount, so lines that come later do not bring the old terms
// back.
void TInvoiceAmounts::RecomputeDiscountAfterEdit()
{
    if (AmtIsZero(LineTotal())) {
        AmtSet(invoice_.DiscountAmount, {}, state_.CurrencyCode);
        invoice_.DiscountPercent = {};
        AmtSet(invoice_.Discount, {}, state_.CurrencyCode);
        return;
    }
    // Strictly positive only: with a missing, zero or negative discount nothing is recomputed and
    // no line is marked.
    if (!(TDecimalAmount{} < AmtValue(invoice_.Discount.get(), state_.CurrencyCode))) return;
    ComputeInvoiceDiscount();
    invoice_.Discount->SetValue(RoundTo(invoice_.Discount->GetValue(), state_.CurrencyDecimals));
    MarkLinesChanged();
}

// Differs from the version after an edit in that a line total of zero does not clear the discount
// terms.
void TInvoiceAmounts::RecomputeDiscountAfterCharges()
{
    if (!(TDecimalAmount{} < AmtValue(invoice_.Discount.get(), state_.CurrencyCode))) return;
    ComputeInvoiceDiscount();
    MarkLinesChanged();
    invoice_.Discount->SetValue(RoundTo(invoice_.Discount->GetValue(), state_.CurrencyDecimals));
}

// Works out the discount in local values first, so a refusal leaves the amounts and the change
// marks as they were. The SAP code is the exception, stored before either check. With lines of
// 100.00, an amount of 10.00 and 5 per cent give 15.00.
TInvoiceDiscountResult TInvoiceAmounts::ApplyDiscount(const TCurrencyUnit* amount, int32_t sapCode,
                                                      const TDecimalAmount& percent)
{
    invoice_.DiscountSAPCode = sapCode;
    if (!invoice_.LineItems || invoice_.LineItems->GetCount() == 0) return TInvoiceDiscountResult::NoLines;
    const TDecimalAmount lines = LineTotal();
    const TDecimalAmount a = AmtValue(amount, state_.CurrencyCode);
    const TDecimalAmount p = AmtIsZero(percent) ? TDecimalAmount{} : AmtPercentOf(lines, percent);
    const TDecimalAmount discount = RoundTo(po_decimal::Add(a, p), state_.CurrencyDecimals);
    // Compared after rounding. A discount equal to the line total is accepted.
    if (lines < discount) return TInvoiceDiscountResult::ExceedsCost;
    AmtSet(invoice_.DiscountAmount, a, state_.CurrencyCode);
    invoice_.DiscountPercent = percent;
    AmtMarkChanged(invoice_.RecordState);
    MarkLinesChanged();
    AmtSet(invoice_.Discount, discount, state_.CurrencyCode);
    return TInvoiceDiscountResult::Applied;
}

// Takes the invoice's own taxes back out of its total, so that new taxes are not computed on top
// of the old ones, and then takes off the discount.
TDecimalAmount TInvoiceAmounts::InvoiceTaxBase()
{
    const std::string& currency = state_.CurrencyCode;
    const TDecimalAmount total = invoice_money::ValueIn(invoice_.GetTotal(), currency);
    const TDecimalAmount taxes = invoice_.Taxes ? AmtValue(invoice_.Taxes->GetTotal().get(), currency) : TDecimalAmount{};
    return po_decimal::Subtract(po_decimal::Subtract(total, taxes), AmtValue(invoice_.Discount.get(), currency));
}

void TInvoiceAmounts::RecalculateInvoiceTaxes()
{
    if (!invoice_.Taxes) return;
    // Read once, before the loop rewrites the tax amounts, so every tax is computed from the same
    // base.
    const TDecimalAmount base = InvoiceTaxBase();
    for (int i = 0; i < invoice_.Taxes->GetCount(); ++i) {
        TXarAcqzTaxRecord& tax = invoice_.Taxes->GetTax(i);
        const std::string currency = tax.Amount ? tax.Amount->GetCurrencyCode() : state_.CurrencyCode;
        AmtSet(tax.Amount, TaxAmount(base, tax.Rate, state_.CurrencyDecimals), currency);
    }
}

// A line request without a selected line returns at once and does not touch the invoice discount
// either. Otherwise the discount is recomputed last, when the new fees are in place. Tax amounts
// are not recalculated here.
void TInvoiceAmounts::ApplyFees(const TXarAcqzFeeList* fees, bool isLine, TXarAcqzInvoiceLineItem* selected)
{
    if (isLine) {
        if (!selected) return;
        AmtMarkChanged(selected->LineAction);
        selected->ReplaceFees(fees);
    } else {
        invoice_.ReplaceFees(fees);
        AmtMarkChanged(invoice_.RecordState);
    }
    RecomputeDiscountAfterCharges();
}

// Follows the same course as ApplyFees, with the invoice discount recomputed after the taxes have
// been replaced.
void TInvoiceAmounts::ApplyTaxes(const TXarAcqzTaxList* taxes, bool isLine, TXarAcqzInvoiceLineItem* selected)
{
    if (isLine) {
        if (!selected) return;
        AmtMarkChanged(selected->LineAction);
        selected->ReplaceTaxes(taxes);
    } else {
        invoice_.ReplaceTaxes(taxes);
        AmtMarkChanged(invoice_.RecordState);
    }
    RecomputeDiscountAfterCharges();
}

void TInvoiceAmounts::ConvertToCurrency(const std::string& currencyCode)
{
    // Set before anything else because the freight base below is read in the state's currency.
    state_.CurrencyCode = currencyCode;
    // Stays at two decimals when there is no shared controller or it has no format for the
    // currency.
    state_.CurrencyDecimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (TCurrencyFormat* format = controller->FindFormat(currencyCode))
            state_.CurrencyDecimals = format->GetDecimalDigits();
    AmtMarkChanged(invoice_.RecordState);
    if (invoice_.LineItems) {
        for (int i = 0; i < invoice_.LineItems->GetCount(); ++i) {
            TXarAcqzInvoiceLineItem& line = invoice_.LineItems->GetLine(i);
            AmtConvert(line.UnitPrice, currencyCode);
            AmtConvert(line.DiscountAmount, currencyCode);
            AmtConvert(line.Discount, currencyCode);
            AmtConvert(line.IssuePrice, currencyCode);
            AmtMarkChanged(line.LineAction);
            AmtConvertCharges(line.Fees.get(), currencyCode);
            AmtConvertCharges(line.Taxes.get(), currencyCode);
            // The line total reads part and issue prices in the unit price's
            // currency, so they follow it.
            if (line.VolumeParts)
                for (int p = 0; p < line.VolumeParts->GetCount(); ++p) {
                    AmtConvert(line.VolumeParts->GetPart(p).InvoicePrice, currencyCode);
                    AmtConvert(line.VolumeParts->GetPart(p).Price, currencyCode);
                }
            if (line.Issues)
                for (int s = 0; s < line.Issues->GetCount(); ++s)
                    AmtConvert(line.Issues->GetIssue(s).PricePerCopy, currencyCode);
        }
    }
    // Comes after the loop so that it is summed from prices already converted.
    if (state_.FreightInvoice) state_.FreightBase = ComputeFreightBase();
    AmtConvertCharges(invoice_.Fees.get(), currencyCode);
    AmtConvertCharges(invoice_.Taxes.get(), currencyCode);
    AmtConvert(invoice_.DiscountAmount, currencyCode);
    AmtConvert(invoice_.Discount, currencyCode);
}

// Adds up price times quantity over the lines not deleted. A line with volume parts is priced by
// its first part, which fits the equal price DistributeFreight gives every part. A line with
// issues is not multiplied, since its unit price is already the total of its issues.
TDecimalAmount TInvoiceAmounts::ComputeFreightBase() const
{
    TDecimalAmount base;
    if (!invoice_.LineItems) return base;
    for (int i = 0; i < invoice_.LineItems->GetCount(); ++i) {
        const TXarAcqzInvoiceLineItem& line = invoice_.LineItems->GetLine(i);
        if (AmtDeleted(line)) continue;
        const TCurrencyUnit* price = line.UnitPrice.get();
        if (line.VolumeParts && line.VolumeParts->GetCount() > 0) price = line.VolumeParts->GetPart(0).InvoicePrice.get();
        TDecimalAmount amount = AmtValue(price, state_.CurrencyCode);
        if (!line.Issues) amount = po_decimal::Multiply(amount, line.Quantity);
        base = po_decimal::Add(base, amount);
    }
    return base;
}

bool TInvoiceAmounts::ChangeFreightCost(const TDecimalAmount& cost)
{
    AmtWide whole = AmtWide(cost.Digits);
    if (cost.Scale > 0) whole /= AmtTenTo(cost.Scale);
    if (cost.Scale < 0) whole *= AmtTenTo(-cost.Scale);
    // Its text: sign and whole digits.
    int characters = whole < 0 ? 2 : 1;
    for (AmtWide rest = whole < 0 ? -whole : whole; rest >= 10; rest /= 10) ++characters;
    if (characters > 14) {
        state_.FreightCost = {};
        return false;
    }
    DistributeFreight(cost);
    return true;
}

// Replaces the lines' prices by shares of the freight cost in two passes, first prices and shares,
// then discounts and taxes. Without a line list only the cost and a zero quantity are recorded.
void TInvoiceAmounts::DistributeFreight(const TDecimalAmount& cost)
{
    const std::string& currency = state_.CurrencyCode;
    const int32_t decimals = state_.CurrencyDecimals;
    state_.FreightCost = cost;
    state_.FreightQuantity = 0;
    if (!invoice_.LineItems) return;
    TXarAcqzInvoiceLineItemList& lines = *invoice_.LineItems;
    for (int i = 0; i < lines.GetCount(); ++i)
        if (!AmtDeleted(lines.GetLine(i))) state_.FreightQuantity += lines.GetLine(i).Quantity;
    const int64_t total = state_.FreightQuantity;
    // With no units there is nothing to divide by, so the price per unit is zero. Each line's
    // share is then zero as well, and a positive cost ends up entirely on the last line.
    state_.FreightPerUnit = total == 0 ? TDecimalAmount{} : invoice_money::Share(cost, 1, total);

    TDecimalAmount shared;
    TXarAcqzInvoiceLineItem* last = nullptr;
    for (int i = 0; i < lines.GetCount(); ++i) {
        TXarAcqzInvoiceLineItem& line = lines.GetLine(i);
        if (AmtDeleted(line)) continue;
        AmtSet(line.UnitPrice, state_.FreightPerUnit, currency);
        if (line.VolumeParts) {
            for (int p = 0; p < line.VolumeParts->GetCount(); ++p)
                AmtSet(line.VolumeParts->GetPart(p).InvoicePrice, state_.FreightPerUnit, currency);
        } else if (line.Issues) {
            for (int s = 0; s < line.Issues->GetCount(); ++s)
                AmtSet(line.Issues->GetIssue(s).PricePerCopy, state_.FreightPerUnit, currency);
            // Must follow the loop above, because the total is built from the issue prices just
            // set.
            line.UnitPrice->SetValue(line.GetIssuesTotal());
        }
        const TDecimalAmount share =
            total == 0 ? TDecimalAmount{} : AmtCutShare(cost, AmtFreightUnits(line), total, decimals);
        AmtSet(line.IssuePrice, share, currency);
        AmtMarkChanged(line.LineAction);
        shared = po_decimal::Add(shared, share);
        // Remembers the last line that is not deleted, as a deleted one must not receive the
        // remainder.
        last = &line;
    }
    // Cut shares can fall short of the cost, and the last line takes the difference. With 10.00
    // over three single copies each share is 3.33, together 9.99, so the last becomes 3.34.
    if (last && shared < cost)
        last->IssuePrice->SetValue(po_decimal::Add(last->IssuePrice->GetValue(), po_decimal::Subtract(cost, shared)));

    for (int i = 0; i < lines.GetCount(); ++i) {
        TXarAcqzInvoiceLineItem& line = lines.GetLine(i);
        if (AmtDeleted(line)) continue;
        // Every line, one with issues while by issue too, follows the percentage.
        const TDecimalAmount exact = total == 0 ? TDecimalAmount{} : invoice_money::Share(cost, line.Quantity, total);
        TDecimalAmount discount = AmtPercentOf(exact, line.DiscountPercent);
        if (line.DiscountAmount) discount = po_decimal::Add(discount, line.DiscountAmount->GetValue());
        AmtSet(line.Discount, RoundTo(discount, decimals),
               line.DiscountAmount ? line.DiscountAmount->GetCurrencyCode() : currency);
        RecalculateLineTaxes(line);
    }
    // Runs once the line figures are final, and before the invoice taxes, whose base subtracts the
    // discount set here.
    RecomputeDiscountAfterEdit();
    RecalculateInvoiceTaxes();
}

}  // namespace halvex
