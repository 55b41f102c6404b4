#pragma once
// "Select Invoice Line Items for Payment" for the customer's shipment
// invoices: the invoice window of the pay list with one row per shipment
// (its id and the line's total, fees, taxes, credits, payment and balance)
// and its texts kept under its own class name.

#include <string>

#include "client/acqz/payments/pay_invoice_form.h"

namespace halvex {

class TShipmentPayInvoiceForm : public TAcqzPayInvoiceForm {
public:
    explicit TShipmentPayInvoiceForm(ui::TComponent* owner);

    std::string FormatLineRow(const TXarAcqzPaymentDetailRecord& line) const override;
};

}  // namespace halvex
