#pragma once
// "Taxes": the taxes of one invoice line or of the whole invoice, chosen
// from the institution's taxes, each with an SAP code, and their amounts
// worked out on Apply. The dialog edits a copy (TaxCopy) that the invoice
// window hands to TInvoiceAmounts::ApplyTaxes after OK; it never changes the
// line or the invoice.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TComboCell;
class THalvexGrid;
class TMessageString;
class TXarAcqzInvoiceLineItem;
class TXarAcqzTaxList;
class TXarAcqzTaxRecord;
class TXarRecAcqzInvoice;
namespace ui {
class TButton;
class TLabel;
class TListBox;
}  // namespace ui

class TTaxesForm : public THalvexForm {
public:
    // The connection is the opening invoice window's (IAcqzInvoiceWindow),
    // else the current one.
    explicit TTaxesForm(ui::TComponent* owner);
    ~TTaxesForm() override;

    void ShowLineTaxes(const TXarAcqzInvoiceLineItem& line, int32_t institution);
    void ShowInvoiceTaxes(TXarRecAcqzInvoice& invoice, int32_t institution);
    // Apply only; Cancel stays.
    void SetEditable(bool editable);

    void LoadSapCodes();
    // Entry i of TaxCopy from entry i of the source list.
    void CopyTaxFromSource(const TXarAcqzTaxRecord& source, int index);
    // The institution's tax of that id (the available list carries ids, so
    // two taxes of one name stay apart).
    void AddTax(int32_t taxId);
    void RemoveTax(int index);
    // Only the placeholder (or nothing) is chosen.
    bool IsTaxCopyEmpty() const;
    std::string CellText(int col, int row) const;
    // The SAP cell's text: its first word picks the code; no match, no change.
    void SetSapCellText(int row, const std::string& text);
    // The amounts on Apply. Without a connection "No Connection", and the
    // dialog closes with Cancel so nothing is applied.
    void ComputeAmounts();

    // 1 line taxes, 0 invoice taxes, -1 before filling.
    int32_t TaxScope = -1;
    // After Apply: none when no tax was chosen.
    std::unique_ptr<TXarAcqzTaxList> TaxCopy;
    int32_t DefaultSapId = -1;
    bool SapEnabled = false;

    ui::TLabel* AllTaxesLabel;
    ui::TListBox* AllTaxesListBox;
    ui::TLabel* SelectedTaxesLabel;
    THalvexGrid* SelectedTaxesGrid;
    TComboCell* SAPComboCell;
    ui::TButton* SelectButton;
    ui::TButton* SelectAllButton;
    ui::TButton* NonSelectButton;
    ui::TButton* NonSelectAllButton;
    ui::TButton* ApplyButton;
    ui::TButton* CancelButton;
    TMessageString* InvoiceTaxes;
    TMessageString* InvoiceLineTaxes;
    TMessageString* NoConnection;
    TMessageString* NoSAPCode;

private:
    // The institution's lists, then a copy of the taxes (a placeholder when
    // there are none) without the chosen ones in the available list.
    void Fill(const TXarAcqzTaxList* taxes, const std::string& currencyCode);
    void LoadTaxes();
    void RemoveChosenTaxes();
    void ShowRows();
    void ReturnToList(const TXarAcqzTaxRecord& tax);
    void SelectClick();
    void SelectAllClick();
    void NonSelectClick();
    void NonSelectAllClick();
    void ApplyClick();

    IParameterSource* connection_ = nullptr;
    const TXarAcqzInvoiceLineItem* line_ = nullptr;
    TXarRecAcqzInvoice* invoice_ = nullptr;
    int32_t institution_ = -1;
    std::string currencyCode_;
    IListPtr institutionTaxes_;
    IListPtr institutionSapCodes_;
};

}  // namespace halvex
