/*
 * Moves taxes between a list box of the institution's taxes and TaxCopy, the working list that the
 * grid shows through callbacks. ShowLineTaxes or ShowInvoiceTaxes must run first: they set scope
 * and institution, then Fill loads the lists, copies the present taxes and drops them from the
 * available ones. The arrow handlers go through AddTax and RemoveTax, which keep one placeholder
 * with TaxId -1 when nothing is chosen. Apply reads the line or invoice again for its tax base, so
 * that object must live until then.
 */
#include "client/acqz/invoices/invoice_taxes_form.h"

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/invoices/invoice_amounts.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "components/combo_cell.h"
#include "components/currency_controller.h"
#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kTaxesColumnWidth = 130;
constexpr int kSapColumnWidth = 180;

// Callers test the result for null, which stands for no match.
template <class I, class M>
std::shared_ptr<I> TaxesFind(const IListPtr& list, M match)
{
    return FirstMatch<I>(list, match);
}

// The amount in the dialog's currency, its value kept.
void TaxesTakeCurrency(TXarAcqzTaxRecord& tax, const std::string& currency)
{
    // A record without an amount gets a zero one, so ComputeAmounts can use tax.Amount without a
    // null test.
    if (!tax.Amount) {
        tax.Amount = invoice_money::Zero(currency);
        return;
    }
    // Read before the currency changes and written back after it, so the number does not depend on
    // what SetCurrencyCode does to it.
    const TDecimalAmount value = tax.Amount->GetValue();
    tax.Amount->SetCurrencyCode(currency);
    tax.Amount->SetValue(value);
}

}  // namespace

TTaxesForm::TTaxesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("TaxesForm");
    SetCaption("Taxes");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    // An owner that is no invoice window leaves connection_ null for ConnectionOrCurrent to fill.
    // It can still be null afterwards, which LoadTaxes and ComputeAmounts allow for.
    if (auto* window = dynamic_cast<IAcqzInvoiceWindow*>(owner)) connection_ = window->GetInvoiceConnection();
    connection_ = ConnectionOrCurrent(connection_);

    AllTaxesLabel = new TLabel(this);
    AllTaxesLabel->SetName("AllTaxesLabel");
    AllTaxesLabel->SetCaption("All Available Taxes:");
    AllTaxesListBox = new TListBox(this);
    AllTaxesListBox->SetName("AllTaxesListBox");
    AllTaxesListBox->SetMultiSelect(true);
    AllTaxesListBox->SetExtendedSelect(true);
    AllTaxesListBox->SetMinSize(170, 140);
    AllTaxesLabel->SetFocusControl(AllTaxesListBox);

    SelectButton = acq_controls::Button(this, "SelectButton", ">");
    SelectAllButton = acq_controls::Button(this, "SelectAllButton", ">>");
    NonSelectButton = acq_controls::Button(this, "NonSelectButton", "<");
    NonSelectAllButton = acq_controls::Button(this, "NonSelectAllButton", "<<");

    SelectedTaxesLabel = new TLabel(this);
    SelectedTaxesLabel->SetName("SelectedTaxesLabel");
    SelectedTaxesLabel->SetCaption("Selected Taxes:");
    auto* taxCell = new TWordWrapCell(this);
    taxCell->SetName("TaxCell");
    taxCell->SetCanModify(false);
    taxCell->SetColor(clWindow);
    SAPComboCell = new TComboCell(this);
    SAPComboCell->SetName("SAPComboCell");
    SAPComboCell->SetDataType(TEditDataType::edString);
    SelectedTaxesGrid = new THalvexGrid(this);
    SelectedTaxesGrid->SetName("SelectedTaxesGrid");
    taxCell->SetGrid(SelectedTaxesGrid);
    SAPComboCell->SetGrid(SelectedTaxesGrid);
    SelectedTaxesGrid->GetColumns().Clear();
    THalvexColumn* taxColumn = SelectedTaxesGrid->GetColumns().Add();
    taxColumn->SetCaption("Taxes");
    taxColumn->SetWidth(kTaxesColumnWidth);
    taxColumn->SetDefaultCell(taxCell);
    THalvexColumn* sapColumn = SelectedTaxesGrid->GetColumns().Add();
    sapColumn->SetCaption("SAP");
    sapColumn->SetWidth(kSapColumnWidth);
    sapColumn->SetDefaultCell(SAPComboCell);
    SelectedTaxesGrid->SetFixedCols(0);
    SelectedTaxesGrid->SetFixedRows(1);
    // The heading and one row for the placeholder; ShowRows later sets the limit from TaxCopy.
    SelectedTaxesGrid->SetRowCount(2);
    SelectedTaxesGrid->SetOptions(DefaultGridOptions | goEditing);
    SelectedTaxesGrid->SetMinSize(kTaxesColumnWidth + kSapColumnWidth + 24, 140);
    // Cell texts are worked out from TaxCopy on request, so a change to TaxCopy shows once the
    // grid is invalidated.
    SelectedTaxesGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
        data = CellText(col, row);
    };
    SelectedTaxesGrid->OnSetEditData = [this](TObject*, int col, int row, const TVariant& data) {
        // Only the SAP column writes back; the tax itself changes through the arrow buttons.
        if (col == 1) SetSapCellText(row, data.AsString());
    };
    SelectedTaxesLabel->SetFocusControl(SelectedTaxesGrid);

    ApplyButton = acq_controls::Button(this, "ApplyButton", "Apply");
    // Apply gets no fixed modal result, unlike Cancel, because ApplyClick picks mrOk or mrCancel
    // after the amounts are computed.
    ApplyButton->SetDefault(true);
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    InvoiceTaxes = new TMessageString(this, "InvoiceTaxes", "Invoice Taxes");
    InvoiceLineTaxes = new TMessageString(this, "InvoiceLineTaxes", "Invoice Line Taxes");
    NoConnection = new TMessageString(this, "NoConnection", "No Connection");
    NoSAPCode = new TMessageString(this, "NoSAPCode", "No SAP Code Specified");

    SelectButton->OnClick = [this](TObject*) { SelectClick(); };
    SelectAllButton->OnClick = [this](TObject*) { SelectAllClick(); };
    NonSelectButton->OnClick = [this](TObject*) { NonSelectClick(); };
    NonSelectAllButton->OnClick = [this](TObject*) { NonSelectAllClick(); };
    ApplyButton->OnClick = [this](TObject*) { ApplyClick(); };

    auto& column = SetColumnLayout();
    auto& lists = column.AddRow();
    auto& left = lists.AddColumn();
    left.Add(AllTaxesLabel);
    left.Add(AllTaxesListBox, 1);
    auto& arrows = lists.AddColumn();
    arrows.AddStretch();
    for (TButton* button : {SelectButton, SelectAllButton, NonSelectButton, NonSelectAllButton}) arrows.Add(button);
    arrows.AddStretch();
    auto& right = lists.AddColumn();
    right.Add(SelectedTaxesLabel);
    right.Add(SelectedTaxesGrid, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ApplyButton);
    buttons.Add(CancelButton);
    SetActiveControl(AllTaxesListBox);
}

// Defined here and not in the header, where TXarAcqzTaxList is only declared: the unique_ptr in
// TaxCopy needs the complete type to delete it.
TTaxesForm::~TTaxesForm() = default;

// Keeps a pointer to the line, not a copy, for ComputeAmounts. UnitPrice must be set, as the
// currency is read from it without a null test. Clearing invoice_ keeps a form used before from
// holding on to an earlier invoice.
void TTaxesForm::ShowLineTaxes(const TXarAcqzInvoiceLineItem& line, int32_t institution)
{
    TaxScope = 1;
    SetCaption(GetFormMessage(this, InvoiceLineTaxes));
    line_ = &line;
    invoice_ = nullptr;
    institution_ = institution;
    Fill(line.Taxes.get(), line.UnitPrice->GetCurrencyCode());
}

void TTaxesForm::ShowInvoiceTaxes(TXarRecAcqzInvoice& invoice, int32_t institution)
{
    TaxScope = 0;
    SetCaption(GetFormMessage(this, InvoiceTaxes));
    invoice_ = &invoice;
    line_ = nullptr;
    // Must be set before Fill, because LoadTaxes picks taxes and SAP codes by it.
    institution_ = institution;
    Fill(invoice.Taxes.get(), invoice.GetTotal().GetCurrencyCode());
}

void TTaxesForm::Fill(const TXarAcqzTaxList* taxes, const std::string& currencyCode)
{
    // The order matters: CopyTaxFromSource looks up names and rates in the loaded taxes and uses
    // currencyCode_, and RemoveChosenTaxes needs both the filled list box and the finished copy.
    LoadTaxes();
    currencyCode_ = currencyCode;
    const bool hasTaxes = taxes && taxes->GetCount() > 0;
    TaxCopy = hasTaxes ? TXarAcqzTaxList::CreateCopy(taxes) : std::make_unique<TXarAcqzTaxList>(nullptr);
    if (hasTaxes) {
        // One index serves both lists, so this relies on the copy having the same entries in the
        // same order as the source.
        for (int i = 0; i < taxes->GetCount(); ++i) CopyTaxFromSource(taxes->GetTax(i), i);
        RemoveChosenTaxes();
    }
    ShowRows();
}

void TTaxesForm::LoadTaxes()
{
    AllTaxesListBox->GetItems().Clear();
    institutionTaxes_ = TAcqTaxManagerFactory::GetManager(connection_)->GetInstitutionTaxes(institution_);
    ForEach(institutionTaxes_->BeginIterator(), institutionTaxes_->EndIterator(),
            std::make_shared<TAcqTaxLoader>(AllTaxesListBox->GetItems()));
    // A null connection ends the test early, so the parameters are not read and SAP codes are off.
    // Any mapped value other than 1 turns them off too.
    SapEnabled = connection_ && TAcquisitionsParameters(connection_).GetMappedValue10058(institution_) == 1;
    if (SapEnabled) {
        LoadSapCodes();
    } else {
        // The tax column takes over the SAP column's width, 130 + 180 = 310, so the hidden column
        // leaves no gap.
        SelectedTaxesGrid->GetColumns()[0]->SetWidth(kTaxesColumnWidth + kSapColumnWidth);
        SelectedTaxesGrid->GetColumns()[1]->SetWidth(0);
    }
}

void TTaxesForm::LoadSapCodes()
{
    if (!SapEnabled) return;
    institutionSapCodes_ = TAcqSAPManagerFactory::GetInvoiceSAPManager(connection_)->GetInstitutionSAPCodes(institution_);
    SAPComboCell->GetItems().Clear();
    ForEach(institutionSapCodes_->BeginIterator(), institutionSapCodes_->EndIterator(),
            std::make_shared<TAcqSAPLoader>(SAPComboCell->GetItems()));
    // From here 0 means that codes are in use but none is the default; -1 remains only while no
    // codes have been loaded.
    DefaultSapId = 0;
    if (const auto sap = TaxesFind<IAcqSAP>(institutionSapCodes_, TAcqSAPDefault())) DefaultSapId = sap->GetId();
}

void TTaxesForm::CopyTaxFromSource(const TXarAcqzTaxRecord& source, int index)
{
    TXarAcqzTaxRecord& tax = TaxCopy->GetTax(index);
    tax.TaxId = source.TaxId;
    // A tax the institution still has takes its present rate and name, so Apply can give another
    // amount than the stored one. For an unknown id the rate and name already in the copy stay.
    if (const auto known = TaxesFind<IAcqTax>(institutionTaxes_, TAcqTaxIdMatch(source.TaxId))) {
        tax.Rate = known->GetValue();
        tax.TaxName = known->GetName();
    }
    tax.TaxSAPCode = source.TaxSAPCode;
    TaxesTakeCurrency(tax, currencyCode_);
    ShowRows();
}

void TTaxesForm::RemoveChosenTaxes()
{
    if (IsTaxCopyEmpty()) return;
    TStrings& items = AllTaxesListBox->GetItems();
    // Runs from the end, because deleting an entry moves the later ones down and a forward loop
    // would skip the next one.
    for (int i = items.GetCount() - 1; i >= 0; --i) {
        const int32_t id = ObjectId(items.GetObject(i));
        for (int t = 0; t < TaxCopy->GetCount(); ++t)
            if (TaxCopy->GetTax(t).TaxId == id) {
                items.Delete(i);
                break;
            }
    }
}

bool TTaxesForm::IsTaxCopyEmpty() const
{
    // The placeholder counts as empty only when it stands alone; a null TaxCopy, as ComputeAmounts
    // leaves it when nothing is chosen, is empty as well.
    return !TaxCopy || TaxCopy->GetCount() == 0 || (TaxCopy->GetCount() == 1 && TaxCopy->GetTax(0).TaxId == -1);
}

void TTaxesForm::AddTax(int32_t taxId)
{
    // The first tax takes over the lone placeholder and later ones are appended, so choosing two
    // taxes gives two entries, not three. TaxCopy must not be null here.
    TXarAcqzTaxRecord& tax = IsTaxCopyEmpty() && TaxCopy->GetCount() == 1 ? TaxCopy->GetTax(0) : TaxCopy->AddPlaceholder();
    if (const auto known = TaxesFind<IAcqTax>(institutionTaxes_, TAcqTaxIdMatch(taxId))) {
        tax.TaxId = known->GetId();
        tax.Rate = known->GetValue();
        tax.TaxName = known->GetName();
    }
    // Both "codes not loaded" (-1) and "no default" (0) are stored as 0, which CellText shows as
    // no code when SAP is on.
    tax.TaxSAPCode = DefaultSapId == -1 ? 0 : DefaultSapId;
    TaxesTakeCurrency(tax, currencyCode_);
    ShowRows();
}

void TTaxesForm::RemoveTax(int index)
{
    TaxCopy->DeleteTax(&TaxCopy->GetTax(index));
    // Puts the placeholder back after the last tax goes, so the list is not left without an entry
    // and AddTax can reuse it.
    if (TaxCopy->GetCount() == 0) TaxCopy->AddPlaceholder();
    ShowRows();
}

void TTaxesForm::ShowRows()
{
    // One row more than the entries, for the heading: two taxes give a limit of 3, the lone
    // placeholder gives 2.
    SelectedTaxesGrid->SetRowLimit(TaxCopy ? TaxCopy->GetCount() + 1 : 2);
    SelectedTaxesGrid->Invalidate();
}

// Grid rows start at 1 below the heading, so row r shows entry r - 1. Rows outside the list give
// an empty text.
std::string TTaxesForm::CellText(int col, int row) const
{
    if (row == 0) return SelectedTaxesGrid->GetColumns()[col]->GetCaption();
    if (!TaxCopy || row < 1 || row > TaxCopy->GetCount()) return {};
    const TXarAcqzTaxRecord& tax = TaxCopy->GetTax(row - 1);
    if (col == 0) return tax.TaxName;
    // Tested before the code: otherwise the placeholder, or a tax without SAP in use, would show
    // the "no code" message. A code the institution does not have gives an empty cell.
    if (!SapEnabled || tax.TaxId == -1) return {};
    if (tax.TaxSAPCode == 0) return GetFormMessage(this, NoSAPCode);
    const auto sap = TaxesFind<IAcqSAP>(institutionSapCodes_, TAcqSAPIdMatch(tax.TaxSAPCode));
    return sap ? sap->GetDescription() : std::string();
}

void TTaxesForm::SetSapCellText(int row, const std::string& text)
{
    if (!SapEnabled || !TaxCopy || row < 1 || row > TaxCopy->GetCount()) return;
    // Codes are matched on the part before the first space: "INV-STD Standard invoice" is looked
    // up as "INV-STD".
    const std::string code = TStringWizard::GetFirstField(text, ' ');
    if (const auto sap = TaxesFind<IAcqSAP>(institutionSapCodes_, TAcqSAPCodeMatch(code)))
        TaxCopy->GetTax(row - 1).TaxSAPCode = sap->GetId();
    // Repaints without a match as well, so the cell goes back to the code that is still stored.
    SelectedTaxesGrid->Invalidate();
}

void TTaxesForm::ReturnToList(const TXarAcqzTaxRecord& tax)
{
    // The id travels with the name, so the entry can be chosen again by AddTax. It goes in through
    // AddObject and not at its former place.
    AllTaxesListBox->GetItems().AddObject(tax.TaxName, IdObject(tax.TaxId));
}

void TTaxesForm::SelectClick()
{
    TStrings& items = AllTaxesListBox->GetItems();
    if (items.GetCount() == 0) return;
    // Adding and deleting are separate passes: AddTax leaves the list box alone, so indices and
    // selection hold until all chosen taxes are copied. The second pass then deletes from the end.
    for (int i = 0; i < items.GetCount(); ++i)
        if (AllTaxesListBox->GetSelected(i)) AddTax(ObjectId(items.GetObject(i)));
    for (int i = items.GetCount() - 1; i >= 0; --i)
        if (AllTaxesListBox->GetSelected(i)) items.Delete(i);
}

void TTaxesForm::SelectAllClick()
{
    TStrings& items = AllTaxesListBox->GetItems();
    if (items.GetCount() == 0) return;
    for (int i = 0; i < items.GetCount(); ++i) AddTax(ObjectId(items.GetObject(i)));
    items.Clear();
}

void TTaxesForm::NonSelectClick()
{
    if (IsTaxCopyEmpty()) return;
    // Grid row 1 is entry 0, so a selection on the heading gives -1 and is refused below.
    const int index = SelectedTaxesGrid->GetSelection().Top - 1;
    if (index < 0 || index >= TaxCopy->GetCount()) return;
    // Must come before RemoveTax, which deletes the record that the name and id are read from.
    ReturnToList(TaxCopy->GetTax(index));
    RemoveTax(index);
}

void TTaxesForm::NonSelectAllClick()
{
    if (IsTaxCopyEmpty()) return;
    // Backwards, so the remaining indices stay valid. The placeholder that RemoveTax adds after
    // the last tax appears when i is 0, and the loop ends before reaching it.
    for (int i = TaxCopy->GetCount() - 1; i >= 0; --i) {
        ReturnToList(TaxCopy->GetTax(i));
        RemoveTax(i);
    }
}

void TTaxesForm::ComputeAmounts()
{
    // Two decimals unless the currency has a format of its own; the tax amounts are computed with
    // this number.
    int32_t decimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (TCurrencyFormat* format = controller->FindFormat(currencyCode_)) decimals = format->GetDecimalDigits();
    if (!connection_) {
        MessageDlg(GetFormMessage(this, NoConnection), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (IsTaxCopyEmpty()) {
        // A null TaxCopy together with mrOk tells the caller that the taxes were all taken away,
        // which differs from Cancel.
        TaxCopy.reset();
        return;
    }
    TDecimalAmount base;
    if (TaxScope == 1 && line_) {
        // The base the line list uses after an edit: a volume line's
        // invoiced parts, so the tax stays when the line is next edited.
        base = TInvoiceAmounts::LineTaxBase(*line_);
    } else if (invoice_) {
        TInvoiceAmountsState state;
        state.CurrencyCode = currencyCode_;
        state.CurrencyDecimals = decimals;
        base = TInvoiceAmounts(*invoice_, state, connection_).InvoiceTaxBase();
    }
    for (int i = 0; i < TaxCopy->GetCount(); ++i) {
        TXarAcqzTaxRecord& tax = TaxCopy->GetTax(i);
        // Rates are held as 10000 per percent: 50000 is 5 %, so a base of 24.00 gives 1.20. The
        // same base serves all entries, so no tax is charged on another.
        const TDecimalAmount amount = TInvoiceAmounts::TaxAmount(base, tax.Rate, decimals);
        TaxesTakeCurrency(tax, currencyCode_);
        tax.Amount->SetValue(amount);
    }
}

void TTaxesForm::ApplyClick()
{
    const bool connected = connection_ != nullptr;
    // ComputeAmounts returns nothing, so the connection decides the result: without one, TaxCopy
    // keeps its entries but mrCancel tells the caller not to use them.
    ComputeAmounts();
    SetModalResult(connected ? mrOk : mrCancel);
}

void TTaxesForm::SetEditable(bool editable) { ApplyButton->SetEnabled(editable); }

}  // namespace halvex
