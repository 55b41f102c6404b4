#pragma once
// "Voucher Without Invoices": a voucher that pays a vendor straight from
// acquisitions accounts. The header is filled, one or more accounts of a
// fiscal year get an amount each, and the voucher is saved; once saved it
// is fetched back by its id and printed, and the window closes or opens a
// new payment request.
//
// The vendor, the save and the fetch-back are separate exchanges, so an
// answer is never taken for another's.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/payments/payment_records.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class THalvexGrid;
class TMessageString;
class TOvelCurrencyComboBox;
class TOvelCurrencyEdit;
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

class TAcqzPayWithoutInvoicesForm : public THalvexForm {
public:
    explicit TAcqzPayWithoutInvoicesForm(ui::TComponent* owner);
    ~TAcqzPayWithoutInvoicesForm() override;

    // The payment request window's opener: false (after saying why) when
    // no accounts are offered.
    bool ShowVendor(int32_t vendorId);

    bool CheckVoucher();
    void FillFiscalYears();
    void FillAccounts(int32_t fiscalYearId);
    std::string GridText(int column, int row) const;
    void GridSelectedCell(int row);
    void AddAccountBtnClick();
    void DeleteAccountBtnClick();
    void FiscalComboChange();
    void AccountComboChange();
    void AmountCurrencyEditChange();
    void CurrencyComboChange();
    bool ValidateVoucher();
    void FillinStatus();
    void SaveBtnClick() { SaveVoucher(false); }
    void SaveVoucher(bool confirmed);
    void CancelBtnClick();
    void NotesBtnClick();
    void PrintMenuClick(ui::TObject* sender);

    bool CanOutput() override { return SavedVoucher != nullptr; }
    void DoOutput(int command) override;

    TXarAcqzPayWithoutInvoices* GetVoucher() const { return Voucher.get(); }
    int32_t GetCurrentLocation() const { return CurrentLocation; }

    ui::TLabel* VoucherIDLabelsLabel;
    ui::TEdit* VoucherEdit;
    ui::TLabel* VendorLabel;
    ui::TDateTimePicker* PayDatePicker;
    ui::TComboBox* PrintFileCombo;
    ui::TEdit* AccessionNumberEdit;
    TOvelCurrencyComboBox* CurrencyCombo;
    TOvelCurrencyLabel* TotalLabel;
    ui::TLabel* PaymentSAPLabel;
    ui::TComboBox* PaymentSAPCombo;
    ui::TGroupBox* AccountGroupBox;
    ui::TComboBox* FiscalCombo;
    ui::TComboBox* AccountCombo;
    TOvelCurrencyEdit* AmountCurrencyEdit;
    ui::TButton* AddAccountBtn;
    ui::TButton* DeleteAccountBtn;
    THalvexGrid* AccountHalvexGrid;
    ui::TGroupBox* SavingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TButton* NotesBtn;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;

private:
    void FillPrintFiles();
    void FillPaymentSAPs();
    void DisplayVendorNotes();
    void HandleAddResponse(TXarAddResponse& response);
    void FetchSavedVoucher();
    void RedrawGrid();
    // The account row of the grid's current row; -1 (after telling the
    // user) on the title row.
    int CurrentAccountRow();
    int32_t SelectedFiscalYear() const;
    IAccountPtr AccountAt(int index) const;

    std::unique_ptr<TXarAcqzPayWithoutInvoices> Voucher;
    std::unique_ptr<TXarAcqzAttachedNotes> PaymentNotes;
    TPartialPtr<TVendorRecord> VendorRecord;
    TPartialPtr<TXarRecAcqzVoucher> SavedVoucher;
    int32_t CurrentLocation = -1;
    int32_t LocationScope = 0;
    int32_t VendorInstitutionId = -1;
    std::unique_ptr<TFiscalYearManager> FiscalYears;
    std::shared_ptr<IAcqzAccountFiscalYearManager> AccountManager;
    IListPtr AccountFiscalYears;
    std::shared_ptr<IAccountFiscalYear> FiscalYearAccounts;
    bool filling_ = false;
};

// Installs the opener in the payment request window.
void RegisterPayWithoutInvoicesWindow();

}  // namespace halvex
