#pragma once
// "Voucher Invoice Information" for the customer's shipment invoices: what a
// saved voucher paid on each shipment line (its items, fees and taxes) and on
// the invoice's own fees and taxes. The entry is the voucher window's: the
// window never changes or frees it and lets it go when it closes.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class THalvexGrid;
class TOvelCurrencyLabel;
class TXarAcqzPaymentInvoiceRecord;
namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TAcqzQelVoucherInvoiceForm : public THalvexForm {
public:
    explicit TAcqzQelVoucherInvoiceForm(ui::TComponent* owner);
    ~TAcqzQelVoucherInvoiceForm() override;

    // The caption is the prefix, "Invoice:" and the invoice id as they
    // stand; without an entry "Invalid Invoice Record" and the window closes.
    void ShowInvoice(const std::string& captionPrefix, const TXarAcqzPaymentInvoiceRecord* entry);
    // A cell below the header row (row 1 is line 0).
    std::string OrderGridText(int column, int row) const;
    const TXarAcqzPaymentInvoiceRecord* GetShownInvoice() const { return shown_; }

    ui::TLabel* TotalPaidCaption;
    TOvelCurrencyLabel* TotalLabel;
    ui::TLabel* InvFeesCaption;
    TOvelCurrencyLabel* InvFeesTotalLabel;
    ui::TLabel* InvoiceTaxCaption;
    TOvelCurrencyLabel* InvoiceTaxLabel;
    THalvexGrid* OrderGrid;
    ui::TButton* OKBtn;

private:
    std::string CurrencyCode() const;

    const TXarAcqzPaymentInvoiceRecord* shown_ = nullptr;
};

}  // namespace halvex
