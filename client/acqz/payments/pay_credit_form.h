#pragma once
// "Apply Credit": the vendor's credits set against one target of a payment
// being built: the whole payment (mode 0), one invoice (1), the invoice's
// fees (2), one line item (3), a line item's fees (4), the invoice's taxes
// (5) or a line's taxes (6). The window works on its caller's copy of the
// target and never talks to the server; with OK the caller keeps the copy.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyLabel;
class TXarAcqzPaymentAccounts;
class TXarAcqzPaymentCreditRecord;
class TXarAcqzPaymentCredits;
class TXarAcqzPaymentInvoiceRecord;
class TXarAcqzPaymentInvoices;
struct TDecimalAmount;
namespace ui {
class TButton;
class TGroupBox;
}  // namespace ui

class TAcqzPayCreditForm : public THalvexForm {
public:
    explicit TAcqzPayCreditForm(ui::TComponent* owner);
    ~TAcqzPayCreditForm() override;

    // The openers answer false (after "Invalid credit data." and closing)
    // when the target is missing or carries no credits.
    bool ShowPaymentCredits(bool editable, TXarAcqzPaymentInvoices* invoices);
    bool ShowInvoiceCredits(bool editable, TXarAcqzPaymentInvoiceRecord* invoice);
    bool ShowAccountCredits(bool editable, int mode, TXarAcqzPaymentAccounts* accounts);

    int GetCreditMode() const { return CreditMode; }
    bool GetEditable() const { return Editable; }
    std::string FormatCreditRow(const TXarAcqzPaymentCreditRecord& credit) const;
    void ShowTotals();
    void ShowCurrencies();
    void UpdateButtons();
    void UpdateCreditButtons();
    // apply false takes the credits back.
    void ApplyBtnClick(bool apply);
    void AllBtnClick(bool apply);

    ui::TGroupBox* CreditsGroupBox;
    TMultiColumnListBox* CreditMCListBox;
    ui::TButton* ApplyBtn;
    ui::TButton* CancelApplyBtn;
    ui::TButton* ApplyAllBtn;
    ui::TButton* CancelAllBtn;
    ui::TGroupBox* BalanceGroupBox;
    TOvelCurrencyLabel* PaymentLabel;
    TOvelCurrencyLabel* AmountLabel;
    TOvelCurrencyLabel* AppliedHereLabel;
    TOvelCurrencyLabel* TotalAppliedLabel;
    TOvelCurrencyLabel* CreditBalanceLabel;
    TOvelCurrencyLabel* PaymentBalanceLabel;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* ApplyToInvoiceTaxes;
    TMessageString* ApplyToLineTaxes;

private:
    bool Open(bool editable, int mode, bool present);
    TXarAcqzPaymentCredits* Credits() const;
    TDecimalAmount Payment() const;
    TDecimalAmount Applied() const;
    TDecimalAmount AppliedHere(const TXarAcqzPaymentCreditRecord* credit) const;
    std::string CurrencyCode() const;
    void ApplyOne(TXarAcqzPaymentCreditRecord* credit, bool apply);
    void ApplyAll(bool apply);
    void FillList();
    void RecomputePaymentBalance();

    int CreditMode = 2;
    bool Editable = false;
    TXarAcqzPaymentInvoices* Invoices = nullptr;
    TXarAcqzPaymentInvoiceRecord* Invoice = nullptr;
    TXarAcqzPaymentAccounts* Accounts = nullptr;
};

}  // namespace halvex
