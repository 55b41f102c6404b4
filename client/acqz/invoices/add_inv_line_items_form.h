#pragma once
// "Add Invoice Line Items": the invoice window's Insert. The user types an
// order number (and perhaps a line number); the order comes as the server
// offers it for invoicing, its invoiceable lines are listed, and per line
// the invoice price, quantities, status and inclusion are set. After OK the
// opener takes Order and puts its included lines on the invoice.
//
// A typed price of a line with volume parts is the line's total: it is
// spread over the parts by their invoice quantities, so the shown sum reads
// back as typed. The "receive quantity entered" mark goes to the line whose
// edit got the keys, not to every line shown afterwards.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_po.h"
#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class THalvexGrid;
class TMessageString;
class TAcqzStatuses;
class IKeyRedirector;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

class TAcqzAddInvLineItemsForm : public THalvexForm {
public:
    // The connection is the opening invoice window's (IAcqzInvoiceWindow),
    // else the current one.
    explicit TAcqzAddInvLineItemsForm(ui::TComponent* owner);
    ~TAcqzAddInvLineItemsForm() override;

    // Set by the opener before ShowModal.
    std::string CurrencyCode;
    int32_t InstitutionId = -1;
    bool ByIssue = false;
    // 1 for a freight invoice.
    int32_t FreightInvoice = 0;
    int32_t VendorId = -1;
    bool Supplemental = false;

    // After OK: the order with its lines; those with Include go on the invoice.
    std::unique_ptr<TXarAcqzPOForInvoice> Order;

    // Set by any key typed into the invoice or receive quantity edit.
    bool QuantityTyped = false;

    void RequestPO(const std::string& text);
    void LoadPO();
    void ShowLine(int row);
    bool ValidateSelection();
    void FindByStandardNumber(const std::string& text);
    // The order line shown on a grid row (row 0 is the header); nullptr when none.
    TXarAcqzPOLineForInvoiceRecord* LineOfRow(int row) const;
    std::string CellText(int col, int row) const;

    ui::TLabel* POIdLabel;
    ui::TEdit* POIdEdit;
    ui::TLabel* LineNumberLabel;
    ui::TEdit* LineNumberEdit;
    ui::TButton* FindBtn;
    ui::TButton* SearchISBNBtn;
    THalvexGrid* LineItemsHalvexGrid;
    ui::TGroupBox* LineInfoGroup;
    ui::TLabel* QtyOrderedValue;
    ui::TLabel* QtyReceivedValue;
    ui::TLabel* QtyInvoicedValue;
    ui::TLabel* QtyNotInvoicedValue;
    ui::TLabel* QtyReceivedLessInvoicedValue;
    ui::TLabel* POLineStatusValue;
    TOvelCurrencyLabel* POLinePriceLabel;
    ui::TLabel* POLineCurrencyValue;
    ui::TGroupBox* InvoiceInfoGroup;
    ui::TLabel* InvoicePriceLabel;
    TOvelCurrencyEdit* InvoicePriceEdit;
    ui::TLabel* InvoiceQuantityLabel;
    ui::TEdit* InvoiceQuantityEdit;
    ui::TLabel* InvoiceStatusLabel;
    ui::TComboBox* InvoiceStatusCombo;
    ui::TLabel* InvoiceCurrencyValue;
    ui::TLabel* ReceiveQtyLabel;
    ui::TEdit* ReceiveQtyEdit;
    ui::TCheckBox* IncludeCheckBox;
    ui::TCheckBox* IncludeAllCheckBox;
    ui::TLabel* LocationsMessage1;
    ui::TLabel* LocationsMessage2;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* ISBNNotFound;
    TMessageString* InvoicedExceedsOrdered;
    TMessageString* Continue;
    TMessageString* ReceivedExceedsOrdered;
    TMessageString* POInvoiced;
    TMessageString* NoRecords;

    void FindBtnClick();
    void SearchISBNBtnClick();
    void OKBtnClick();

protected:
    void BeforeShow() override;

private:
    static std::string UnitText(const char* key);
    void ReceivePO(TAPISearch& search);
    void InvoicePriceChange();
    void InvoicePriceExit();
    void InvoiceQuantityChange();
    void ReceiveQtyChange();
    void InvoiceStatusChange();
    void IncludeClick();
    void IncludeAllClick();
    void QuantityKeyPress(char32_t& key);
    int SelectedRow() const;
    TXarAcqzPOLineForInvoiceRecord* SelectedLine() const;

    TConnection* connection_ = nullptr;
    std::unique_ptr<TAcqzStatuses> lineStatuses_;
    std::unique_ptr<TAcqzStatuses> invoiceStatuses_;
    std::shared_ptr<IKeyRedirector> keys_;
    bool priceChangeAttached_ = false;
    bool showing_ = false;
    // Keys reached a quantity edit since the line was shown.
    bool keysSinceShown_ = false;
};

}  // namespace halvex
