#pragma once
// "Select Invoice Line Items for Payment": one invoice of a payment paid in
// detail, line by line, its fees and taxes and each line's, with credits
// applied at each level through the Apply Credit window. The window works
// on its caller's copy of the invoice entry, which it holds; with OK the
// caller takes it back (TakeInvoice). It never talks to the server.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMultiColumnListBox;
class TOvelCurrencyLabel;
class TXarAcqzPaymentAccounts;
class TXarAcqzPaymentDetailRecord;
class TXarAcqzPaymentInvoiceRecord;
namespace ui {
class TButton;
class TGroupBox;
class TPageControl;
class TTabSheet;
}  // namespace ui

class TAcqzPayInvoiceForm : public THalvexForm {
public:
    explicit TAcqzPayInvoiceForm(ui::TComponent* owner);
    ~TAcqzPayInvoiceForm() override;

    // Holds the entry; without one "Invalid Invoice Record", the window
    // closes and the answer is false.
    bool ShowInvoice(bool editable, const std::string& vendorName, std::unique_ptr<TXarAcqzPaymentInvoiceRecord> invoice);
    TXarAcqzPaymentInvoiceRecord* GetInvoice() const { return Invoice.get(); }
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> TakeInvoice();
    bool GetEditable() const { return Editable; }

    virtual std::string FormatLineRow(const TXarAcqzPaymentDetailRecord& line) const;
    void ShowTotals();
    void UpdateButtons();
    void UpdateLineButtons();
    // pay false cancels; apply false takes the credits back.
    void PayInvoiceBtnClick(bool pay);
    void CreditsBtnClick(bool apply);
    void ExpandCreditsBtnClick();
    void LineItemPayBtnClick(bool pay);
    void LineItemCreditsBtnClick(bool apply);
    void LineItemExpandCreditsBtnClick();
    void OrderMCListBoxClick();
    void InvFeesPayBtnClick(bool pay);
    void InvFeesCreditsBtnClick(bool apply);
    void InvFeesExpandCreditsBtnClick();
    void LineFeesPayBtnClick(bool pay);
    void LineFeesCreditsBtnClick(bool apply);
    void LineFeesExpandCreditsBtnClick();
    void InvoiceTaxPayBtnClick(bool pay);
    void LineTaxPayBtnClick(bool pay);

    // One tab's labels and buttons; taxes have no credit labels or buttons.
    struct TAccountsTab {
        ui::TTabSheet* Sheet = nullptr;
        TOvelCurrencyLabel* Total = nullptr;
        TOvelCurrencyLabel* PreviousPaid = nullptr;
        TOvelCurrencyLabel* Payment = nullptr;
        TOvelCurrencyLabel* Credits = nullptr;
        TOvelCurrencyLabel* Balance = nullptr;
        ui::TButton* Pay = nullptr;
        ui::TButton* PayCancel = nullptr;
        ui::TButton* ApplyCredits = nullptr;
        ui::TButton* UnapplyCredits = nullptr;
        ui::TButton* ExpandCredits = nullptr;
    };

    ui::TGroupBox* LineItemGroup;
    TMultiColumnListBox* OrderMCListBox;
    ui::TButton* LineItemPayBtn;
    ui::TButton* LineItemCancelPayBtn;
    ui::TButton* LineItemApplyCreditsBtn;
    ui::TButton* LineItemUnapplyCreditsBtn;
    ui::TButton* LineItemExpandCreditsBtn;
    ui::TButton* PayInvoiceBtn;
    ui::TButton* PayCancelBtn;
    ui::TButton* ApplyCreditsBtn;
    ui::TButton* UnapplyCreditsBtn;
    ui::TButton* ExpandCreditsBtn;
    ui::TGroupBox* BalanceGroupBox;
    TOvelCurrencyLabel* TotalLabel;
    TOvelCurrencyLabel* PreviousPaidLabel;
    TOvelCurrencyLabel* BalanceLabel;
    TOvelCurrencyLabel* PaymentLabel;
    TOvelCurrencyLabel* CreditsLabel;
    TOvelCurrencyLabel* NewBalanceLabel;
    ui::TPageControl* FeesPageControl;
    TAccountsTab InvFees;
    TAccountsTab LineFees;
    TAccountsTab InvoiceTax;
    TAccountsTab LineTax;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

protected:
    // A window of the same kind: its keyed texts under messageClass + key,
    // its line list under those sections.
    TAcqzPayInvoiceForm(ui::TComponent* owner, std::string messageClass, const std::vector<std::string>& sections);

private:
    TAccountsTab MakeTab(const char* prefix, const char* caption, bool fees);
    void FillList();
    void RewriteRows();
    void ShowCurrencies();
    void ShowAccounts(const TAccountsTab& tab, const TXarAcqzPaymentAccounts* accounts);
    void UpdateAccountButtons(const TAccountsTab& tab, const TXarAcqzPaymentAccounts* accounts);
    TXarAcqzPaymentDetailRecord* CaretLine() const;
    bool DetailsCarryCredits() const;
    // The caret line when one row is selected, else every selected row.
    std::vector<int> ChangedRows() const;
    void ChangeLines(const std::function<void(TXarAcqzPaymentDetailRecord&)>& change);
    void AfterCaretLineChange();
    // A copy of the accounts in the Apply Credit window; with OK it is
    // handed to adopt.
    void ExpandAccountCredits(int mode, const TXarAcqzPaymentAccounts& accounts,
                              const std::function<void(std::unique_ptr<TXarAcqzPaymentAccounts>)>& adopt);
    void Refresh();

    bool Editable = false;
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> Invoice;
    std::string messageClass_;
};

}  // namespace halvex
