#pragma once
// "Invoice": one invoice of a vendor added, viewed, updated or deleted, with
// its header, its line list, its fees, taxes, notes and discount. The
// request window makes it (through InvoiceWindowOpener) and hands it the
// invoice or the values of a new one; every way out of an update or a
// deletion sends the change or releases the server's lock, so no invoice
// stays locked.
//
// A refused save keeps the window in its mode with the user's edits; a
// refused release asks whether to close anyway.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_amounts.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_line_form.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqzStatuses;
class TMessageString;
class TOvelCurrencyLabel;
class TOvelCurrencyEdit;
class TTitlesSearchManager;
class TXarAddResponse;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// Print and Receipt Report hand the invoice on; the invoice print and
// receipt report data sets plug in here.
class IInvoiceOutput {
public:
    virtual ~IInvoiceOutput() = default;
    virtual void PrintInvoice(TConnection* connection, TXarRecAcqzInvoice& invoice,
                              const std::string& templateFile) = 0;
    virtual void PrintReceiptReport(TConnection* connection, TXarRecAcqzInvoice& invoice,
                                    TVendorRecord* vendor) = 0;
};
// After a save or a view: the payment request and the voucher request
// windows plug in here.
class IInvoicePaymentWindows {
public:
    virtual ~IInvoicePaymentWindows() = default;
    virtual void RequestPaymentForInvoice(TConnection* connection, const std::string& invoiceNumber,
                                          int32_t vendorId) = 0;
    virtual void OpenVoucherRequest(TConnection* connection) = 0;
};
// Never null: without one installed each says "This command is not available.".
IInvoiceOutput& InvoiceOutput();
void SetInvoiceOutput(IInvoiceOutput* output);
IInvoicePaymentWindows& InvoicePaymentWindows();
void SetInvoicePaymentWindows(IInvoicePaymentWindows* windows);

class TAcqzInvoiceForm : public THalvexForm, public IAcqzInvoiceWindow, public IInvoiceLineOwner {
public:
    enum : int { kAdd = 0, kView = 1, kUpdate = 2, kDelete = 3, kFinished = 5 };

    explicit TAcqzInvoiceForm(ui::TComponent* owner);
    ~TAcqzInvoiceForm() override;

    // The window the request window's opener makes, shows and fills.
    static TAcqzInvoiceForm* Open(TInvoiceWindowRequest request);
    // The program's opener: request windows open this window.
    static void InstallWindowOpener();

    // mode 0 add, 1 view, 2 update (3: update with DeleteRequested); the
    // window takes the invoice and the order.
    void ShowInvoice(int mode, TPartialPtr<TXarRecAcqzInvoice> invoice, int32_t orderLine,
                     std::unique_ptr<TXarAcqzPOForInvoice> order, int32_t requestOrigin);
    void ShowVendorNotes();

    // The line list.
    void AddOrderLines(TXarAcqzPOForInvoice& order, bool supplemental);
    void InsertClick();
    void EditClick();
    void EditLine(TXarAcqzPOForInvoice& order);
    void ApplyLineEdit(int32_t quantity, const TXarAcqzInvoiceLineItem* working, const TCurrencyUnit& price);
    void DeleteClick();
    void FeesClick(bool isLine);
    void TaxesClick(bool isLine);
    void DiscountClick();
    void LineNotesClick();
    void InvoiceNotesClick();
    void RefreshLines();
    TXarAcqzInvoiceLineItem* SelectedLine() const;
    TXarAcqzInvoiceLineItem* LineToActOn();
    std::string CellText(const TXarAcqzInvoiceLineItem& line, int column) const;
    void SortByColumn(int column);

    // Saving.
    void OKBtnClick();
    bool HasChanges();
    bool CheckAutoPayment();
    void SendInvoice(bool override);
    void HandleAddResponse(TXarAddResponse& response);
    void AfterSave();
    void PrintClick();
    void ReceiptReportClick();

    // IAcqzInvoiceWindow, IInvoiceLineOwner.
    IParameterSource* GetInvoiceConnection() override;
    IParameterSource* GetInvoiceLineConnection() override;
    TConnection* GetInvoiceLineSession() override { return GetConnection(); }
    void ShowAccountManagement() override;

    void LanguageChanged() override;
    void HandleServerMessage(TXarPDU& pdu) override;

    // Window state.
    std::string CurrencyCode;
    TPartialPtr<TXarRecAcqzInvoice> Invoice;
    int Mode = kAdd;
    bool Unlocking = false;
    std::vector<TXarAcqzInvoiceLineItem*> DisplayedLines;
    bool DeleteRequested = false;
    bool OkPressed = false;
    int32_t TaxesEnabled = 0;
    int32_t SapEnabled = 0;
    bool HeaderChanged = false;
    int32_t CurrencyDecimals = 2;
    int32_t RequestOrigin = 0;
    bool InvoiceOnlyReceived = false;
    bool POHeaderNotesAdded = false;
    bool POLineNotesAdded = false;
    bool Supplemental = false;
    bool ByIssue = false;
    int32_t FreightInvoice = 0;
    int32_t InstitutionId = -1;
    std::unique_ptr<TAcqzStatuses> Statuses;
    IListPtr Vendors;
    IListPtr PaymentMethods;
    IListPtr InvoiceSapCodes;
    int32_t LocationId = -1;
    std::string DeletionReason;
    bool DraftViewOnly = false;
    bool Loading = false;
    bool NoIssueCopies = false;
    bool AutoPayment = false;
    std::string AccessionNumber;
    int32_t PaymentSapId = -1;
    bool CustomerMode = false;
    int32_t TrailerValue = -1;
    TPartialPtr<TVendorRecord> VendorRecord;
    // The vendor by id as the request window found it (two vendors may
    // share a name).
    int32_t VendorId = -1;
    TInvoiceAmountsState AmountsState;

    ui::TPageControl* PageControl;
    ui::TTabSheet* PrimarySheet;
    ui::TTabSheet* VoucherSheet;
    ui::TEdit* InvoiceEdit;
    ui::TLabel* VendorLabel;
    ui::TComboBox* StatusValueCombo;
    ui::TComboBox* PayMethCombo;
    ui::TDateTimePicker* InvoiceDateTimePicker;
    ui::TComboBox* CurrencyCombo;
    ui::TLabel* InvoiceSAPLabel;
    ui::TComboBox* InvoiceSAPCombo;
    ui::TEdit* VendorDiscountEdit;
    ui::TLabel* FreightCostLabel;
    TOvelCurrencyEdit* FreightCost;
    TOvelCurrencyLabel* LineTotalAmountLabel;
    TOvelCurrencyLabel* InvoiceDiscountAmountLabel;
    TOvelCurrencyLabel* InvoiceFeeAmountLabel;
    ui::TLabel* TotalTaxCaption;
    TOvelCurrencyLabel* TotalTaxAmountLabel;
    TOvelCurrencyLabel* TotalAmountLabel;
    ui::TEdit* AccessionNumberEdit;
    ui::TComboBox* PaymentSAPCombo;
    ui::TCheckBox* AutoPaymentCheckBox;
    ui::TGroupBox* LineGroup;
    ui::TStringTree* LineItemTree;
    ui::TButton* OrderAddBtn;
    ui::TButton* OrderEditBtn;
    ui::TButton* OrderDeleteBtn;
    ui::TButton* LineFeesBtn;
    ui::TButton* LineNotesBtn;
    ui::TButton* LineTaxesButton;
    ui::TButton* InvFeesBtn;
    ui::TButton* InvNotesBtn;
    ui::TButton* InvoiceTaxesButton;
    ui::TButton* InvoiceDiscountBtn;
    ui::TButton* ReceiptReportButton;
    ui::TButton* PrintButton;
    ui::TGroupBox* WhenSavingGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TRadioButton* PayRadioButton;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TMainMenu* InvoiceMainMenu;
    ui::TMenuItem* InvoiceMenuItem;
    ui::TMenuItem* BibRecordMainItem;
    ui::TPopupMenu* InvoicePopupMenu;
    ui::TMenuItem* BibRecordPopupItem;
    ui::TMenuItem* RescindApprovalItem;

    TMessageString* NotesAttachedCaption;
    TMessageString* LineNotesAttachedCaption;
    TMessageString* NoLineNotesAttachedCaption;
    TMessageString* NoNotesAttachedCaption;
    TMessageString* InvalidDiscount;
    TMessageString* Prompt;
    TMessageString* QueryCaption;
    TMessageString* InvoiceNameTooLong;
    TMessageString* NoInvoice;
    TMessageString* ConfirmReceiptDeleteLineItem;
    TMessageString* POInvoiced;
    TMessageString* AddInvoice;
    TMessageString* DeleteInvoice;
    TMessageString* ViewInvoice;
    TMessageString* UpdateInvoice;
    TMessageString* POHeaderNote;
    TMessageString* POLineNote;
    TMessageString* AddSupplementalInvoice;
    TMessageString* UpdateSupplementalInvoice;
    TMessageString* DeleteSupplementalInvoice;
    TMessageString* ViewSupplementalInvoice;
    TMessageString* SupplementalInfo;
    TMessageString* BibDeleted;
    TMessageString* InvalidStatus;
    TMessageString* CannotUpdateDraft;
    TMessageString* InvalidInvoiceType;
    TMessageString* NoIssues;
    TMessageString* AddCopies;
    TMessageString* InvalidAccessionNumber;
    TMessageString* SelectPaymentSAP;
    TMessageString* AddFreightInvoice;

    // A unit message of the window with its own fallback.
    static std::string UnitText(const char* key, const char* english);

protected:
    void BeforeShow() override;

private:
    friend class TInvoiceFormTestAccess;
    TInvoiceAmounts Amounts();
    void BuildControls();
    void LoadReferenceLists();
    void AddSetup();
    void ViewSetup();
    void UpdateSetup();
    void ShowHeader();
    void ShowTotals();
    void TaxAndSapVisibility();
    void AutoPaymentEnablement(int32_t statusType);
    void StatusChange();
    void SelectStatus(int32_t statusId);
    int32_t SelectedStatusType() const;
    int32_t StatusIdFromLines() const;
    void ProcessNewLines(int first);
    void SetCurrency(const std::string& code);
    void ReadSaveChoice();
    void StoreSaveChoice();
    bool AskDeletion();
    void SaveNew();
    void SaveUpdate();
    void DeleteInvoiceNow();
    void CloseViewed();
    void Release();
    bool PromptNewInvoiceId();
    void SuccessMessage(TXarAddResponse& response);
    void ShowBibliographicRecord();
    int32_t SelectedBibId() const;
    int32_t VendorIdOfLabel() const;
    void SetNotesCaption(ui::TButton* button, const TXarAcqzAttachedNotes* notes, bool line);
    void RescindApproval();
    // The selected line for a line's list (go false, and said so, without
    // one), or for the invoice's.
    TXarAcqzInvoiceLineItem* LineForList(bool isLine, bool& go);
    void UpdateFeeAndTaxLabels();
    void Distribute();

    int sortColumn_ = 0;
    bool sortDescending_ = false;
    bool closing_ = false;
    std::shared_ptr<TTitlesSearchManager> bibManager_;
};

}  // namespace halvex
