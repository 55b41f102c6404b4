#pragma once
// The saved voucher's windows: "View Voucher Request" asks for a voucher id,
// fetches the voucher and its vendor and hands the voucher to the display
// that fits what it pays; "Display Voucher" shows a voucher of invoices (its
// invoices, totals, credits and notes; printing; deleting when opened for
// it); "Display Voucher Without Invoices" shows one that pays accounts.
//
// A voucher opened for update or deletion is locked by the server; the
// window that took it releases it once, and a lock no window took is
// released by the request window when it closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/acqz/payments/payment_records.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyLabel;
class TXarAddResponse;
class TAcqzVoucherCreditsForm;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TStringTree;
}  // namespace ui

enum : int { kVoucherViewMode = 1, kVoucherUpdateMode = 2, kVoucherDeleteMode = 3, kVoucherReleased = 5 };

class TVoucherRequestForm : public THalvexForm {
public:
    explicit TVoucherRequestForm(ui::TComponent* owner);
    ~TVoucherRequestForm() override;

    // The module's "&View...", "Update..." and "Delete...".
    static void RegisterWindow();
    // Closes an open request window and shows a new one in the mode, its
    // voucher id focused.
    static TVoucherRequestForm* OpenRequest(TConnection* connection, int mode);
    // Reuses an open request window (else makes one) and requests the voucher.
    static void RequestVoucherById(TConnection* connection, const std::string& voucherId, int mode);

    void SetMode(int mode);
    int GetMode() const { return Mode; }
    void RequestBtnClick();
    void OpenVoucher();

    TXarRecAcqzVoucher* GetVoucher() const { return Voucher.get(); }
    bool GetVoucherFound() const { return VoucherFound; }
    bool GetVendorFound() const { return VendorFound; }

    ui::TLabel* VoucherIDLabel;
    ui::TEdit* VoucherIDEdit;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;
    TMessageString* UpdateVoucher;
    TMessageString* DeleteVoucher;

private:
    void HandleVoucherSearch(TAPISearch& search);
    void ReleaseUntaken();

    int Mode = 0;
    TPartialPtr<TXarRecAcqzVoucher> Voucher;
    bool VoucherFound = false;
    bool VendorFound = false;
    // The voucher went to a display window (which holds its lock now).
    bool handedOver_ = false;
};

class TAcqzVoucherForm : public THalvexForm {
public:
    explicit TAcqzVoucherForm(ui::TComponent* owner);
    ~TAcqzVoucherForm() override;

    void ShowVoucher(const TXarRecAcqzVoucher* voucher, int mode);
    void FillWindow();
    void ShowTotals();
    std::string InvoiceTreeText(int row, int column) const;
    void ExpandInvoiceBtnClick();
    void ExpandCreditsBtnClick();
    void NotesBtnClick();
    void DeleteBtnClick();
    void SendVoucherAction();
    void OKBtnClick();
    // The Print button: a template chosen in "Choose Template".
    void PrintVoucher();
    // The main window's Print: the default template.
    void PrintMenuClick();
    // Invoice Amount Paid of an entry: what was paid less its fees and taxes.
    static TDecimalAmount GetInvoiceAmountPaid(const TXarAcqzPaymentInvoiceRecord& entry);

    bool CanOutput() override { return Voucher != nullptr; }
    void DoOutput(int command) override;

    TXarRecAcqzVoucher* GetVoucher() const { return Voucher.get(); }
    int GetMode() const { return Mode; }
    TAcqzVoucherCreditsForm* GetCreditsView() const { return creditsView_; }

    ui::TLabel* VoucherIDLabel;
    ui::TLabel* VendorLabel;
    ui::TLabel* PayDateLabel;
    ui::TLabel* PrintFileLabel;
    ui::TLabel* AccessionNumberLabel;
    ui::TLabel* PaymentSAPCaption;
    ui::TLabel* PaymentSAPLabel;
    ui::TLabel* StatusLabel;
    ui::TLabel* StatusValueLabel;
    ui::TGroupBox* PaymentGroupBox;
    TOvelCurrencyLabel* TotalLabel;
    TOvelCurrencyLabel* CreditsLabel;
    TOvelCurrencyLabel* PaymentLabel;
    ui::TStringTree* InvoiceTree;
    ui::TGroupBox* ClosingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TButton* OKBtn;
    ui::TButton* ExpandCreditsBtn;
    ui::TButton* ExpandInvoiceBtn;
    ui::TButton* NotesBtn;
    ui::TButton* PrintBtn;
    ui::TButton* DeleteBtn;

private:
    void HandleAddResponse(TXarAddResponse* response);
    void Print(const std::string& templateName);

    TPartialPtr<TXarRecAcqzVoucher> Voucher;
    int Mode = 0;
    int32_t Institution = -1;
    bool Releasing = false;
    std::string DeletionReason;
    TAcqzVoucherCreditsForm* creditsView_ = nullptr;
};

class TAcqzVoucherWithoutInvoicesForm : public THalvexForm {
public:
    explicit TAcqzVoucherWithoutInvoicesForm(ui::TComponent* owner);
    ~TAcqzVoucherWithoutInvoicesForm() override;

    void ShowVoucher(const TXarRecAcqzVoucher* voucher);
    void CloseBtnClick();
    void NotesBtnClick();
    void PrintMenuClick();

    bool CanOutput() override { return Voucher != nullptr; }
    void DoOutput(int command) override;

    TXarRecAcqzVoucher* GetVoucher() const { return Voucher.get(); }

    ui::TLabel* VoucherIDLabel;
    ui::TLabel* VendorLabel;
    ui::TLabel* PaymentDateLabel;
    ui::TLabel* PrintPrefixLabel;
    ui::TLabel* AccessionNumberLabel;
    ui::TLabel* CurrencyLabel;
    TOvelCurrencyLabel* TotalLabel;
    ui::TLabel* PaymentSAPCaption;
    ui::TLabel* PaymentSAPLabel;
    ui::TGroupBox* AccountGroupBox;
    TMultiColumnListBox* AccountMCListBox;
    ui::TGroupBox* ClosingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TButton* CloseBtn;
    ui::TButton* NotesBtn;

private:
    TPartialPtr<TXarRecAcqzVoucher> Voucher;
};

// The customer database mode's windows the voucher windows hand over to,
// registered by the program; unregistered, the user is told "This command
// is not available.".
struct TCustomerVoucherWindows {
    // The customer pay list on the voucher for update; it takes the voucher
    // (and the server's lock on it) over. False when it could not open.
    std::function<bool(TConnection* connection, TPartialPtr<TXarRecAcqzVoucher> voucher)> OpenPayList;
    // "Voucher Invoice Information" for a shipment invoice, shown modally.
    std::function<void(TConnection* connection, const std::string& captionPrefix,
                       const TXarAcqzPaymentInvoiceRecord& entry)>
        ShowShipmentInvoice;
    // The customer's voucher letter.
    std::function<void(TConnection* connection, const TXarRecAcqzVoucher& voucher)> PrintLetter;
};
void RegisterCustomerVoucherWindows(TCustomerVoucherWindows windows);

}  // namespace halvex
