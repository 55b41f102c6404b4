#pragma once
// "Select Invoices for Payment", the pay list: one voucher built from a
// vendor's unpaid invoices. Invoices of one currency are paid whole or
// row by row, the vendor's credits applied, the header filled and the
// voucher saved; once saved it is fetched back by its id and printed
// through the voucher print template, and the window closes or opens a new
// payment request.
//
// A voucher pays one currency: with invoices in several, the chooser shows
// "All" first and nothing may be paid until one currency is chosen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyLabel;
class TVendorRecord;
class TXarAddResponse;
namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
}  // namespace ui

class TAcqzPossiblePayForm : public THalvexForm {
public:
    explicit TAcqzPossiblePayForm(ui::TComponent* owner);
    ~TAcqzPossiblePayForm() override;

    // The opener: the record is the window's from now on; an invoice id
    // pays that invoice straight away.
    void LoadPossiblePayments(TPartialPtr<TXarRecAcqzPossiblePayments> record, const std::string& invoiceId);

    bool IsAllCurrencies() const;
    std::string FormatInvoiceRow(const TXarAcqzPaymentInvoiceRecord& entry) const;
    void ShowTotals();
    void UpdateButtons();
    void UpdateInvoiceButtons();
    void CurrencyComboChange();
    // pay false cancels the rows' payments.
    void InvoicePayBtnClick(bool pay);
    void InvoiceCreditsBtnClick(bool apply);
    void PayBtnClick(bool pay);
    void CreditsBtnClick(bool apply);
    // The pay invoice window on a copy of the caret entry; the Apply Credit
    // window on a copy of the caret entry or of the whole list. With OK the
    // copy takes the place of what it copied.
    void ExpandInvoiceBtnClick();
    void InvoiceExpandCreditsBtnClick();
    void ExpandCreditsBtnClick();
    void SaveBtnClick() { SaveVoucher(false); }
    bool ValidateVoucher();
    void SaveVoucher(bool confirmed);
    void PrintMenuClick(ui::TObject* sender);
    void DisplayVendorNotes();
    void NotesBtnClick();

    bool CanOutput() override { return SavedVoucher != nullptr; }
    void DoOutput(int command) override;

    TXarRecAcqzPossiblePayments* GetPossiblePayments() const { return PossiblePayments.get(); }
    TXarAcqzPaymentInvoices* GetWorkingInvoices() const { return WorkingInvoices.get(); }
    TXarAcqzPaymentRecord* GetPaymentHeader() const { return PaymentHeader.get(); }
    bool GetPrintVoucher() const { return PrintVoucher; }
    const std::string& GetPaymentNoteText() const { return PaymentNoteText; }

    ui::TLabel* VoucherIDLabelsLabel;
    ui::TEdit* VoucherEdit;
    ui::TLabel* VendorLabelsLabel;
    ui::TLabel* VendorLabel;
    ui::TLabel* PaymentDateLabelsLabel;
    ui::TDateTimePicker* PayDatePicker;
    ui::TLabel* AccessionNumberLabelsLabel;
    ui::TEdit* AccessionNumberEdit;
    ui::TLabel* CurrencyLabelsLabel;
    ui::TComboBox* CurrencyCombo;
    ui::TLabel* CurrencyLabel;
    ui::TLabel* PrintFileLabelsLabel;
    ui::TComboBox* PrintFileCombo;
    ui::TLabel* PaymentSAPLabel;
    ui::TComboBox* PaymentSAPCombo;
    ui::TGroupBox* InvoiceGroup;
    TMultiColumnListBox* InvoiceMCListBox;
    ui::TButton* ExpandInvoiceBtn;
    ui::TButton* PayInvoiceBtn;
    ui::TButton* PayInvoiceCancelBtn;
    ui::TButton* InvoiceApplyCreditsBtn;
    ui::TButton* InvoiceUnapplyCreditsBtn;
    ui::TButton* InvoiceExpandCreditsBtn;
    ui::TButton* PayAllBtn;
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
    ui::TGroupBox* SavingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TButton* NotesBtn;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    TMessageString* DuplicateVoucherID;
    TMessageString* NoPrintFile;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;

protected:
    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearchResult(TAPISearch& search) override;

private:
    bool SelectInvoices(const std::string& invoiceId);
    bool FillPrintFiles();
    void RequestVendorRecord();
    void HandleVendorRecord(TAPISearch& search);
    void SetDefaultStatus();
    void FillWindow();
    void FillSAPCodes();
    void SelectDefaultPrintFile();
    void FillList();
    void RewriteRow(int row);
    // The caret row to expand: a row selected, and with several the user
    // agreed to the caret one only.
    bool CaretOfOneExpanded(const char* key, const char* question, int& caret);
    void AdoptAtCaret(int caret, std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry);
    // The caret row when one row is selected, else every selected row.
    std::vector<int> ChangedRows() const;
    // Each row change answers whether it changed the entry.
    void ChangeRows(bool caretInList, const std::function<bool(TXarAcqzPaymentInvoiceRecord&)>& change);
    std::string CurrentCode() const;
    void HandleAddResponse(TXarAddResponse& response);
    void HandleSavedVoucher(TAPISearch& search);
    void StoreSaveOption();
    void ReadSaveOption();

    TPartialPtr<TXarRecAcqzPossiblePayments> PossiblePayments;
    // The credits' used amounts as the working list found them: a discarded
    // list gives back what it used.
    std::unique_ptr<TXarAcqzCreditLedger> creditLedger_;
    std::unique_ptr<TXarAcqzPaymentInvoices> WorkingInvoices;
    std::unique_ptr<TXarAcqzPaymentRecord> PaymentHeader;
    std::unique_ptr<TXarAcqzAttachedNotes> PaymentNotes;
    TPartialPtr<TVendorRecord> VendorRecord;
    TPartialPtr<TXarRecAcqzVoucher> SavedVoucher;
    bool PrintVoucher = true;
    std::string PaymentNoteText;
    int32_t VendorInstitutionId = -1;
    int LastCurrencyIndex = 0;
    bool closing_ = false;
};

}  // namespace halvex
