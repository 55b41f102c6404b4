#pragma once
// "Binding Invoice - QEL": one binder's invoice, the proposal for a list
// (add mode), a stored invoice to correct (update) or to read (view). Lines
// come in pages, 100 first and 50 on each "More Records"; the invoice total
// keeps what the server counted for the lines not yet fetched. Save sends
// the whole invoice (every page fetched first) and releases the window
// only once the server took it. "Edit Binding Invoice Line - QEL" corrects
// one line's charges.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/int_unit.h"

namespace halvex {

class TAcqzStatuses;
class TLocationList;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class TQelBindingAttributeManager;
class TQelBindingColorManager;
class TQelBindingSizeManager;
class TQelBindingTypeManager;
class TXarAddResponse;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TStringTree;
}  // namespace ui

inline constexpr int kBindingInvoiceAddMode = 0;
inline constexpr int kBindingInvoiceViewMode = 1;
inline constexpr int kBindingInvoiceUpdateMode = 2;
inline constexpr int kBindingInvoiceFirstPage = 100;
inline constexpr int kBindingInvoiceMorePage = 50;
inline constexpr int kBindingInvoiceStatuses = 10015;

// An amount as the windows and the document show it.
std::string BindingInvoiceMoneyText(const TDecimalAmount& value, const std::string& currency);

class TBindingInvoiceForm : public THalvexForm {
public:
    explicit TBindingInvoiceForm(ui::TComponent* owner);
    ~TBindingInvoiceForm() override;

    void SetMode(int mode) { Mode = mode; }
    int GetMode() const { return Mode; }
    // Takes the first page, fills the window and shows it.
    void LoadInvoice(TPartialPtr<TQelBindingInvoiceRecord> page);
    void RecalculateAndRefresh();

    void EditButtonClick();
    void DeleteButtonClick();
    void MoreRecordsButtonClick();
    void PrintButtonClick();
    void SaveButtonClick();
    void StatusComboChange();
    void AutoPaymentClick();

    // Lines next line .. last; nothing in add mode or once all are here.
    void FetchTo(int32_t lastLine);
    void FetchAll();
    // True when the server took the invoice (after any resend with override).
    bool SaveInvoice(bool withOverride);

    TQelBindingInvoiceRecord* GetWorkingRecord() const { return WorkingRecord.get(); }
    int32_t GetNextLine() const { return NextLine; }
    std::string LineText(int row, int column) const;
    // The line of the focused row; nullptr when none is focused.
    std::shared_ptr<TQelBindingInvoiceLine> FocusedLine() const;

    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TLabel* BinderValue;
    ui::TLabel* ListValue;
    ui::TLabel* InvoiceIdValue;
    ui::TLabel* CurrencyValue;
    TOvelCurrencyLabel* TotalLabel;
    ui::TComboBox* StatusCombo;
    ui::TCheckBox* AutoPaymentCheckBox;
    ui::TStringTree* LineTree;
    ui::TButton* EditButton;
    ui::TButton* DeleteButton;
    ui::TButton* MoreRecordsButton;
    ui::TButton* PrintButton;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    void MergePage(TQelBindingInvoiceRecord& page);
    void ShowLines();
    void ShowTotal();
    void TakeAddResponse(TXarAddResponse& response);
    void RenumberAll();

    int Mode = kBindingInvoiceAddMode;
    TPartialPtr<TQelBindingInvoiceRecord> WorkingRecord;
    TPartialPtr<TQelBindingInvoiceRecord> LastPage;
    int32_t NextLine = 1;
    TDecimalAmount ReceivedTotal{0, 0};
    TDecimalAmount ReceivedLineSum{0, 0};
    std::unique_ptr<TLocationList> Locations;
    std::unique_ptr<TAcqzStatuses> Statuses;
    std::unique_ptr<TQelBindingTypeManager> Types;
    std::unique_ptr<TQelBindingSizeManager> Sizes;
    bool saved_ = false;
};

class TBindingInvoiceDetailForm : public THalvexForm {
public:
    TBindingInvoiceDetailForm(ui::TComponent* owner, std::shared_ptr<TQelBindingInvoiceLine> line,
                              TBindingInvoiceForm* invoiceWindow);
    ~TBindingInvoiceDetailForm() override;

    // Fills the window and shows it modally.
    static ui::TModalResult Open(std::shared_ptr<TQelBindingInvoiceLine> line, TBindingInvoiceForm& invoiceWindow);

    void Fill();
    void SaveButtonClick();

    ui::TLabel* TitleValue;
    ui::TLabel* ParticipantValue;
    ui::TLabel* BindingTypeValue;
    ui::TLabel* CountryValue;
    ui::TLabel* SizeValue;
    ui::TLabel* ColorValue;
    ui::TLabel* CopyValue;
    ui::TLabel* NoteSheetsValue;
    TOvelCurrencyEdit* BindingChargeEdit;
    TOvelCurrencyEdit* CorrectionChargeEdit;
    ui::TStringTree* AttributeTree;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    std::shared_ptr<TQelBindingInvoiceLine> Line;
    TBindingInvoiceForm* InvoiceWindow;
    // The window's own copies of the two charges until Save.
    TQelBindingMoney BindingCharge;
    TQelBindingMoney CorrectionCharge;
};

}  // namespace halvex
