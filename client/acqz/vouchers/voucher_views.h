#pragma once
// Two read-only views of a saved voucher's parts: what it paid on one
// invoice, line by line ("Voucher Invoice Information"), and the credits it
// applied ("Voucher Credits List"). They refer to the voucher window's
// objects and never change or free them.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class THalvexGrid;
class TOvelCurrencyLabel;
class TXarAcqzPaymentCredits;
class TXarAcqzPaymentInvoiceRecord;
namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TAcqzVoucherInvoiceForm : public THalvexForm {
public:
    explicit TAcqzVoucherInvoiceForm(ui::TComponent* owner);
    ~TAcqzVoucherInvoiceForm() override;

    // Fills the window for the entry; the caller shows it modally.
    void ShowInvoice(const std::string& voucherId, const TXarAcqzPaymentInvoiceRecord* entry);
    // The text of a cell below the header row (row 1 is detail 0).
    std::string OrderGridText(int column, int row);

    const TXarAcqzPaymentInvoiceRecord* GetShownInvoice() const { return shown_; }

    ui::TLabel* LabelForTotalLabel;
    TOvelCurrencyLabel* TotalLabel;
    ui::TLabel* LabelForInvFeesAmountLabel;
    TOvelCurrencyLabel* InvFeesTotalLabel;
    ui::TLabel* LabelForInvoiceTaxLabel;
    TOvelCurrencyLabel* InvoiceTaxLabel;
    THalvexGrid* OrderGrid;
    ui::TButton* OKBtn;

private:
    const TXarAcqzPaymentInvoiceRecord* shown_ = nullptr;
};

class TAcqzVoucherCreditsForm : public THalvexForm {
public:
    explicit TAcqzVoucherCreditsForm(ui::TComponent* owner);
    ~TAcqzVoucherCreditsForm() override;

    void ShowCredits(const TXarAcqzPaymentCredits* credits);
    std::string CreditGridText(int column, int row);

    const TXarAcqzPaymentCredits* GetShownCredits() const { return shown_; }

    THalvexGrid* CreditGrid;
    ui::TLabel* LabelForTotalAppliedLabel;
    TOvelCurrencyLabel* TotalAppliedLabel;
    ui::TButton* OKBtn;

private:
    const TXarAcqzPaymentCredits* shown_ = nullptr;
};

}  // namespace halvex
