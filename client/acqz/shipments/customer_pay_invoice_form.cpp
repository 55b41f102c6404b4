/*
 * Fits the payment invoice window to shipment lines by giving the base class its own column titles
 * and the text of each row.
 */
#include "client/acqz/shipments/customer_pay_invoice_form.h"

#include <iterator>

#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_texts.h"

namespace halvex {

// The titles must keep the order of the fields in FormatLineRow, since cells are matched to them
// by position alone.
TShipmentPayInvoiceForm::TShipmentPayInvoiceForm(ui::TComponent* owner)
    : TAcqzPayInvoiceForm(owner, "TShipmentPayInvoiceForm",
                          {"Shipment Id", "Line Total", "Line Fees", "LineTaxes", "Credits", "Payment", "Balance"})
{
}

std::string TShipmentPayInvoiceForm::FormatLineRow(const TXarAcqzPaymentDetailRecord& line) const
{
    const std::string code = payment_money::TrimTrailingBlanks(line.GetCurrencyCode());
    // A line without fee or tax accounts shows a zero amount, so the later columns do not shift to
    // the left.
    const TDecimalAmount zero;
    const std::string fields[] = {
        line.GetShipmentId(),
        payment_texts::Money(code, line.GetTotal()),
        payment_texts::Money(code, line.GetFeeAccounts() ? line.GetFeeAccounts()->GetTotal() : zero),
        payment_texts::Money(code, line.GetTaxAccounts() ? line.GetTaxAccounts()->GetTotal() : zero),
        payment_texts::Money(code, line.GetCredits()),
        payment_texts::Money(code, line.GetPayment()),
        payment_texts::Money(code, line.GetNewBalance()),
    };
    // Tabs stand between the cells only: seven fields, six tabs.
    std::string row = fields[0];
    for (size_t i = 1; i < std::size(fields); ++i) row += "\t" + fields[i];
    return row;
}

}  // namespace halvex
