#pragma once
// The arithmetic of the invoice window, without the window: line and
// invoice discounts, the vendor's customer-account rules, tax amounts, fees
// and taxes taken from the dialogs, a change of currency and the spreading
// of a freight invoice's freight cost over its lines. The window owns the
// state below, calls these after its events and shows the labels from the
// invoice's totals.
//
// Amounts stay exact decimals. Rounding to the currency's decimals is half
// to even; the freight shares are cut toward zero.

#include <cstdint>
#include <string>

#include "utilities/int_unit.h"

namespace halvex {

class IParameterSource;
class TCurrencyUnit;
class TXarAcqzFeeList;
class TXarAcqzInvoiceLineItem;
class TXarAcqzTaxList;
class TXarRecAcqzInvoice;

// The invoice window's state that the arithmetic reads and writes.
struct TInvoiceAmountsState {
    std::string CurrencyCode = "USD";
    int32_t CurrencyDecimals = 2;
    TDecimalAmount VendorDiscountPercent;
    int32_t InstitutionId = -1;
    bool ByIssue = false;
    bool FreightInvoice = false;
    int32_t IssueUnits = 1;
    int32_t FreightQuantity = 0;
    TDecimalAmount FreightCost;
    TDecimalAmount FreightPerUnit;
    TDecimalAmount FreightBase;
};

inline constexpr const char* kInvoiceDiscountExceedsCost = "Discount total exceeds cost";

enum class TInvoiceDiscountResult { Applied, ExceedsCost, NoLines };

class TInvoiceAmounts {
public:
    // The vendor record is the invoice's (VendorRecord, may be absent); the
    // connection gives the institution's default fee type.
    TInvoiceAmounts(TXarRecAcqzInvoice& invoice, TInvoiceAmountsState& state, IParameterSource* connection = nullptr);

    // Half to even at the given decimals; cut toward zero.
    static TDecimalAmount RoundTo(const TDecimalAmount& value, int32_t decimals);
    static TDecimalAmount CutTo(const TDecimalAmount& value, int32_t decimals);

    // The line's discount base: its volume-part total, else price x quantity.
    static TDecimalAmount LineBase(const TXarAcqzInvoiceLineItem& line);
    // A line's tax base: its discount base less its Discount, in the
    // currency of its unit price.
    static TDecimalAmount LineTaxBase(const TXarAcqzInvoiceLineItem& line);
    // base x rate (millionths), half to even at the decimals.
    static TDecimalAmount TaxAmount(const TDecimalAmount& base, int32_t rate, int32_t decimals);
    // When lines are loaded (adding false) or a line is added.
    void ComputeLineDiscount(TXarAcqzInvoiceLineItem& line, bool adding);
    // The vendor's customer account of the line: discount, surcharge fee.
    void ApplyCustomerAccount(TXarAcqzInvoiceLineItem& line);
    // The target's discount from the line window's working copy.
    void ApplyLineEditDiscount(TXarAcqzInvoiceLineItem& target, const TXarAcqzInvoiceLineItem& working);
    // The target's taxes after an edit, on its discount base less Discount.
    void RecalculateLineTaxes(TXarAcqzInvoiceLineItem& line);

    // Invoice discount when lines are loaded or added.
    void ComputeInvoiceDiscount();
    // After a line edit or a freight distribution.
    void RecomputeDiscountAfterEdit();
    // After fees or taxes were applied.
    void RecomputeDiscountAfterCharges();
    // The discount dialog's result; the SAP code is taken even when refused.
    TInvoiceDiscountResult ApplyDiscount(const TCurrencyUnit* amount, int32_t sapCode, const TDecimalAmount& percent);

    // Invoice taxes on the invoice's one base: total less taxes less discount.
    TDecimalAmount InvoiceTaxBase();
    void RecalculateInvoiceTaxes();

    // A fee or tax list from the dialogs for the selected line (isLine; none:
    // nothing) or for the invoice.
    void ApplyFees(const TXarAcqzFeeList* fees, bool isLine, TXarAcqzInvoiceLineItem* selected);
    void ApplyTaxes(const TXarAcqzTaxList* taxes, bool isLine, TXarAcqzInvoiceLineItem* selected);

    // Every amount into the currency (decimals from its format, two without one).
    void ConvertToCurrency(const std::string& currencyCode);

    TDecimalAmount ComputeFreightBase() const;
    // The freight edit's value: one of more than 14 whole digits is set back
    // to 0 (false), else the freight is distributed.
    bool ChangeFreightCost(const TDecimalAmount& cost);
    void DistributeFreight(const TDecimalAmount& cost);

private:
    TDecimalAmount LineTotal();
    void MarkLinesChanged();

    TXarRecAcqzInvoice& invoice_;
    TInvoiceAmountsState& state_;
    IParameterSource* connection_;
};

}  // namespace halvex
