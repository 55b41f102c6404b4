#pragma once
// "Select Invoices for Payment - Qel", the customer's pay list: a voucher
// built from a vendor's payable invoices by moving whole invoices from the
// "Invoices" list onto the "Voucher" list, paying shipment invoices line by
// line, applying credits, choosing the voucher's status under fixed rules
// and filling the customer's payment data (payer's fiscal month, total in
// US dollars, accounting classification). The add-voucher request goes out
// without waiting and its reply comes back through the window's server
// messages; the saved voucher is fetched back for its voucher letter.
//
// A window opened on a stored voucher (mode 2) holds the server's lock on
// it: closing it sends the cancel action once, and the reply closes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TAcqzStatuses;
class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class TVendorRecord;
class TXarAddResponse;
class TXarMessage;
namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TRadioButton;
}  // namespace ui

enum : int { kPayListNew = 0, kPayListOpened = 2, kPayListUnderWay = 5 };

class TAcqzPossiblePayQelForm : public THalvexForm {
public:
    explicit TAcqzPossiblePayQelForm(ui::TComponent* owner);
    ~TAcqzPossiblePayQelForm() override;

    // The statuses and the "When Saving..." choice; needs the connection.
    void FormCreate();
    // A new voucher on the record (the window's from now on); an invoice id
    // puts that invoice on the voucher at once.
    void LoadPossiblePayments(TPartialPtr<TXarRecAcqzPossiblePayments> record, const std::string& invoiceId,
                              int mode = kPayListNew);
    // A stored voucher opened for update; the window owns it.
    void LoadVoucher(TPartialPtr<TXarRecAcqzVoucher> voucher, int mode = kPayListOpened);

    bool IsAllCurrencies() const;
    void CurrencyComboChange();
    void AddToVoucherBtnClick();
    void RemoveFromVoucherBtnClick();
    void ExpandInvoiceBtnClick();
    void InvoiceExpandCreditsBtnClick();
    void InvoiceCreditsBtnClick(bool apply);
    void CreditsBtnClick(bool apply);
    void ExpandCreditsBtnClick();
    void StatusComboChange();
    void RescindApprovalBtnClick();
    void NotesBtnClick();
    void TotalInUSDEditExit();
    void InvoiceTreeClick();
    void PaymentTreeClick();
    void UpdateButtons();
    void ShowTotals();
    void ApplyStatusRules();
    // The checks before saving, in their order; false when one failed (it
    // has said why and focused its control).
    bool CheckVoucher();
    void SaveBtnClick() { SendVoucher(false); }
    void CancelBtnClick();
    void SendVoucher(bool confirmed);
    void PrintMenuClick(bool fromSave);

    bool CanOutput() override { return Voucher != nullptr; }
    void DoOutput(int command) override;

    int GetMode() const { return Mode; }
    bool GetRequestUnderWay() const { return Mode == kPayListUnderWay; }
    bool GetLetterWanted() const { return LetterWanted; }
    bool GetCancelling() const { return Cancelling; }
    const TXarRecAcqzPossiblePayments* GetPossiblePayments() const { return PossiblePayments.get(); }
    TXarAcqzPaymentInvoices* GetInvoiceList() const { return InvoiceList.get(); }
    TXarAcqzPaymentInvoices* GetVoucherList() const { return VoucherList.get(); }
    TXarAcqzPaymentRecord* GetPaymentRecord() const { return PaymentRecord.get(); }
    TXarRecAcqzVoucher* GetVoucher() const { return Voucher.get(); }
    const std::string& GetPaymentNote() const { return PaymentNote; }
    // The status type now chosen (-1 none).
    int32_t CurrentStatusType() const;
    // Whether the change of status type is one the window allows.
    static bool StatusChangeAllowed(int32_t from, int32_t to);
    // The computed US-dollar total in ten-thousandths.
    int64_t GetComputedUSDTotal() const { return ComputedUSD; }

    ui::TLabel* VoucherIDLabel;
    ui::TEdit* VoucherEdit;
    ui::TLabel* VendorCaption;
    ui::TLabel* VendorLabel;
    ui::TLabel* PayDateCaption;
    ui::TDateTimePicker* PayDatePicker;
    ui::TLabel* AccessionCaption;
    ui::TEdit* AccessionNumberEdit;
    ui::TLabel* CurrencyCaption;
    ui::TComboBox* CurrencyCombo;
    ui::TLabel* CurrencyLabel;
    ui::TLabel* PaymentSAPCaption;
    ui::TComboBox* PaymentSAPCombo;
    ui::TLabel* StatusCaption;
    ui::TComboBox* StatusCombo;
    ui::TLabel* PayerPayDateCaption;
    ui::TEdit* PayerPayDateEdit;
    ui::TLabel* TotalInUSDCaption;
    TOvelCurrencyEdit* TotalInUSDEdit;
    ui::TLabel* AccountClassCaption;
    ui::TMemo* AccountClassMemo;
    ui::TGroupBox* BalanceGroupBox;
    TOvelCurrencyLabel* TotalLabel;
    TOvelCurrencyLabel* PreviousPaidLabel;
    TOvelCurrencyLabel* CreditsLabel;
    TOvelCurrencyLabel* NetPaymentLabel;
    TOvelCurrencyLabel* BalanceLabel;
    TOvelCurrencyLabel* NewBalanceLabel;
    ui::TGroupBox* InvoiceGroup;
    TMultiColumnListBox* InvoiceTree;
    ui::TButton* AddToVoucherBtn;
    ui::TGroupBox* VoucherGroupBox;
    TMultiColumnListBox* PaymentTree;
    ui::TButton* ExpandInvoiceBtn;
    ui::TButton* RemoveFromVoucherBtn;
    ui::TButton* InvoiceExpandCreditsBtn;
    ui::TButton* InvoiceApplyCreditsBtn;
    ui::TButton* InvoiceUnapplyCreditsBtn;
    ui::TButton* ExpandCreditsBtn;
    ui::TButton* ApplyCreditsBtn;
    ui::TButton* UnapplyCreditsBtn;
    ui::TButton* RescindApprovalBtn;
    ui::TButton* NotesBtn;
    ui::TGroupBox* SavingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    TMessageString* DuplicateVoucherID;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;

protected:
    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearchResult(TAPISearch& search) override;

private:
    std::string Text(const char* key, const char* english) const;
    int PreviousModeOrMode() const;
    int32_t PayeeId() const;
    // The voucher row to expand: one selected, or the first of several when
    // the user agrees; -1 after the message of why not.
    int OneVoucherRow(const char* key, const char* question);
    void SetUpHeader();
    void FillSAPCodes();
    void LookUpVendor();
    void TakeVendorRecord(TAPISearch& search);
    void ReadVendorNotes();
    void RebuildInvoiceTree();
    void RebuildPaymentTree();
    std::string RowText(const TXarAcqzPaymentInvoiceRecord& entry) const;
    std::vector<int> SelectedRows(TMultiColumnListBox* tree) const;
    std::string ShownCurrency() const;
    void SelectStatus(int32_t statusId);
    void UpdateInvoiceButtons();
    void SetLocked(bool locked, int32_t type);
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    void HandleAddResponse(TXarAddResponse& response);
    void TakeSavedVoucher(TAPISearch& search);
    void RepeatStep();
    void ReadSaveOption();
    void StoreSaveOption();
    void CloseAfterReply();

    TPartialPtr<TXarRecAcqzPossiblePayments> PossiblePayments;
    // The used amounts of the credits as the lists found them: a list that
    // is thrown away gives back what it used.
    std::unique_ptr<TXarAcqzCreditLedger> creditLedger_;
    std::unique_ptr<TXarAcqzPaymentInvoices> InvoiceList;
    std::unique_ptr<TXarAcqzPaymentInvoices> VoucherList;
    std::unique_ptr<TXarAcqzPaymentRecord> PaymentRecord;
    TPartialPtr<TXarRecAcqzVoucher> Voucher;
    TPartialPtr<TVendorRecord> VendorRecord;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    std::unique_ptr<TAcqzStatuses> Statuses;
    int32_t VendorInstitutionId = -1;
    int Mode = kPayListNew;
    int PreviousMode = kPayListNew;
    bool Cancelling = false;
    bool LetterWanted = true;
    bool USDChanged = false;
    int64_t ComputedUSD = 0;
    int LastCurrencyIndex = 0;
    int32_t CurrentStatusId = -1;
    bool CancelSent = false;
    bool Closing = false;
    std::string PaymentNote;
    std::shared_ptr<bool> alive_;
};

// A new voucher's pay list on the possible payments (the window's from now
// on), shown; the payment request's customer opener.
TAcqzPossiblePayQelForm* OpenCustomerPayList(TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                             const std::string& invoiceId);

}  // namespace halvex
