/*
 * Lets the user list, insert, edit and delete fees, working on a rebuilt copy of the fees passed
 * in. The list form loads that copy into FeeCopy and keeps Rows, pointers to the fees in it that
 * are not deleted; the grid asks CellText for its content, which reads Rows. Insert and Edit open
 * the fee dialog on one record, and the list takes over type and amount only after the dialog ends
 * with mrOk. The dialog in turn asks its owning list whether a type is still free. A load must
 * come before any editing, as it sets scope, currency, fee types and SAP codes.
 */
#include "client/acqz/invoices/invoice_fee_forms.h"

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// Without the program's shared controller: one for the process, as the
// edits outlive no controller then.
std::unique_ptr<TCurrencyController>& FeeOwnCurrencies()
{
    // Starts out null and is shared by every fee dialog that passes it on, until the process
    // exits.
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

struct TFeeText {
    const char* Section;
    const char* Key;
    const char* Text;
};

// The English fallbacks for FeeText. Section and key together identify an entry, so both must
// match the strings used at the calls.
constexpr TFeeText kFeeTexts[] = {
    {"TAcqzFeeListForm", "LineFees", "Line Fees"},
    {"TAcqzFeeListForm", "InvoiceFees", "Invoice Fees"},
    {"TAcqzFeeListForm", "Close", "Close"},
    {"TAcqzFeeListForm", "ConfirmDelete", "Do you really want to delete the selected record?"},
    {"TAcqzInvoiceFeeForm", "LineFeeModification", "Line Fee Modification"},
    {"TAcqzInvoiceFeeForm", "InvoiceFeeModification", "Invoice Fee Modification"},
    {"TAcqzInvoiceFeeForm", "InvalidFeeAmount", "Invalid fee amount was entered."},
    {"TAcqzInvoiceFeeForm", "SelectFeeType", "You must first select a fee type prior to saving."},
    {"TAcqzInvoiceFeeForm", "DuplicateFeeType", "Duplicate fee type in the fee list."},
};

// A translation wins, then the table above, and last the key itself, so a missing entry shows up
// as its key and not as an empty caption.
std::string FeeText(const std::string& section, const std::string& key)
{
    const std::string translated = TranslateMessage(section, key);
    if (!translated.empty()) return translated;
    for (const TFeeText& text : kFeeTexts)
        if (section == text.Section && key == text.Key) return text.Text;
    return key;
}

// Without a connection the answer is false, and the parameters are not read at all.
bool FeeSAPOn(IParameterSource* connection, int32_t institution)
{
    return connection && TAcquisitionsParameters(connection).GetMappedValue10058(institution) == 1;
}

// Only scope 1 means line fees; any other value gives the invoice fees.
IListPtr FeeTypesOf(IParameterSource* connection, int32_t scope, int32_t institution)
{
    const IAcqFeeManagerPtr manager = TAcqFeeManagerFactory::GetManager(connection);
    return scope == 1 ? manager->GetInstitutionLineFees(institution) : manager->GetInstitutionInvoiceFees(institution);
}

}  // namespace

// --- the fee list ---

TAcqzFeeListForm::TAcqzFeeListForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzFeeListForm");
    SetCaption("Line Fees");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    auto* cell = new TWordWrapCell(this);
    cell->SetName("FeeCell");
    cell->SetCanModify(false);
    cell->SetColor(clWindow);
    FeeHalvexGrid = new THalvexGrid(this);
    FeeHalvexGrid->SetName("FeeHalvexGrid");
    cell->SetGrid(FeeHalvexGrid);
    FeeHalvexGrid->GetColumns().Clear();
    const std::pair<const char*, int> columns[] = {{"Fee Type", 150}, {"Amount", 90}, {"SAP", 180}};
    for (const auto& [title, width] : columns) {
        THalvexColumn* column = FeeHalvexGrid->GetColumns().Add();
        column->SetCaption(title);
        column->SetWidth(width);
        column->SetDefaultCell(cell);
    }
    FeeHalvexGrid->SetFixedCols(0);
    FeeHalvexGrid->SetFixedRows(1);
    // The heading and one blank row, the same minimum that ShowRows keeps for an empty list.
    FeeHalvexGrid->SetRowCount(2);
    FeeHalvexGrid->SetOptions(DefaultGridOptions | goRowSelect);
    FeeHalvexGrid->SetMinSize(440, 140);
    FeeHalvexGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) { data = CellText(col, row); };
    InsertButton = acq_controls::Button(this, "InsertButton", "Insert");
    EditButton = acq_controls::Button(this, "EditButton", "Edit");
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete");
    SaveButton = acq_controls::Button(this, "SaveButton", "Save");
    SaveButton->SetDefault(true);
    SaveButton->SetModalResult(mrOk);
    // Nothing to save yet: EditFee and DeleteFee enable the button after a change.
    SaveButton->SetEnabled(false);
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    NoSAPCode = new TMessageString(this, "NoSAPCode", "No SAP Code Specified");
    InsertButton->OnClick = [this](TObject*) { EditFee(true); };
    EditButton->OnClick = [this](TObject*) { EditFee(false); };
    DeleteButton->OnClick = [this](TObject*) { DeleteFee(); };

    auto& column = SetColumnLayout();
    column.Add(FeeHalvexGrid, 1);
    auto& buttons = column.AddRow();
    for (TButton* button : {InsertButton, EditButton, DeleteButton}) buttons.Add(button);
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
}

TAcqzFeeListForm::~TAcqzFeeListForm() = default;

void TAcqzFeeListForm::LoadLineFees(const TXarAcqzInvoiceLineItem& line, int32_t institution)
{
    SetCaption(FeeText("TAcqzFeeListForm", "LineFees"));
    // The scope must be set before Load, which picks the fee types by it. Currency and scale come
    // from the unit price, so a line without fees still knows what to give a new one.
    FeeScope = 1;
    Load(line.Fees.get(), institution, line.UnitPrice->GetCurrencyCode(),
         line.UnitPrice->GetUnitType()->GetScaleFactor());
}

void TAcqzFeeListForm::LoadInvoiceFees(TXarRecAcqzInvoice& invoice, int32_t institution)
{
    SetCaption(FeeText("TAcqzFeeListForm", "InvoiceFees"));
    FeeScope = 0;
    // The invoice total supplies currency and scale here, as the unit price does for a line.
    const TCurrencyUnit& total = invoice.GetTotal();
    Load(invoice.Fees.get(), institution, total.GetCurrencyCode(), total.GetUnitType()->GetScaleFactor());
}

void TAcqzFeeListForm::Load(const TXarAcqzFeeList* fees, int32_t institution, const std::string& currency,
                            int32_t scale)
{
    // An owner that is no invoice window leaves the connection null, which also turns the SAP
    // column off.
    if (auto* window = dynamic_cast<IAcqzInvoiceWindow*>(GetOwner())) connection_ = window->GetInvoiceConnection();
    institution_ = institution;
    currency_ = currency;
    scale_ = scale;
    feeTypes_ = FeeTypesOf(connection_, FeeScope, institution);
    sapEnabled_ = FeeSAPOn(connection_, institution);
    if (sapEnabled_) {
        sapCodes_ = TAcqSAPManagerFactory::GetManager(connection_)->GetInstitutionSAPCodes(institution);
    } else {
        // Without SAP codes the first two columns share the width of all three: 150 + 90 + 180 =
        // 420 becomes 280 for the type and 140 for the amount.
        const int width = FeeHalvexGrid->GetColumns()[0]->GetWidth() + FeeHalvexGrid->GetColumns()[1]->GetWidth() +
                          FeeHalvexGrid->GetColumns()[2]->GetWidth();
        FeeHalvexGrid->GetColumns()[0]->SetWidth(width * 2 / 3);
        FeeHalvexGrid->GetColumns()[1]->SetWidth(width - width * 2 / 3);
    }
    // Rows points into FeeCopy, so the two are always emptied together.
    FeeCopy.reset();
    Rows.clear();
    // Null or empty fees leave FeeCopy null; EditFee creates it with the first inserted fee.
    if (fees && fees->GetCount() > 0) {
        FeeCopy = fees->Rebuild();
        FeeCopy->CurrencyCode = currency;
        // Fees already marked deleted stay in the copy but get no row. A row number therefore
        // indexes Rows and cannot be used as an index into FeeCopy.
        for (int i = 0; i < FeeCopy->GetCount(); ++i)
            if (FeeCopy->GetFee(i).FeeAction != kFeeDeleted) Rows.push_back(&FeeCopy->GetFee(i));
    }
    ShowRows();
    SetActiveControl(FeeHalvexGrid);
}

// Call it after each change to Rows. The limit counts the heading, so three fees give 4, and an
// empty list keeps 2 for its blank row. The Insert button's state doubles as the view mode flag:
// while it is disabled, Edit and Delete stay disabled too.
void TAcqzFeeListForm::ShowRows()
{
    FeeHalvexGrid->SetRowLimit(Rows.empty() ? 2 : static_cast<int>(Rows.size()) + 1);
    EditButton->SetEnabled(!Rows.empty() && InsertButton->GetEnabled());
    DeleteButton->SetEnabled(!Rows.empty() && InsertButton->GetEnabled());
    FeeHalvexGrid->Invalidate();
}

// Disabling Insert is what makes the view mode last, because ShowRows consults it before it
// enables Edit and Delete again.
void TAcqzFeeListForm::SetEditable(bool editable)
{
    for (TButton* button : {DeleteButton, InsertButton, EditButton, SaveButton}) button->SetEnabled(editable);
    CancelButton->SetCaption(editable ? "Cancel" : FeeText("TAcqzFeeListForm", "Close"));
}

// The fee itself is skipped by address, so an edited fee may keep its type. Deleted fees are not
// in Rows, which frees their types for a new fee.
bool TAcqzFeeListForm::IsFeeTypeFree(int32_t feeId, const TXarAcqzFeeRecord* fee) const
{
    for (const TXarAcqzFeeRecord* row : Rows)
        if (row != fee && row->FeeId == feeId) return false;
    return true;
}

// Row 0 is the heading and row n shows Rows[n - 1]. The blank row of an empty list falls outside
// Rows and gives an empty text, as does a fee type or SAP code that the loaded lists don't
// contain.
std::string TAcqzFeeListForm::CellText(int col, int row) const
{
    if (row == 0) return FeeHalvexGrid->GetColumns()[col]->GetCaption();
    if (row < 1 || row > static_cast<int>(Rows.size())) return {};
    const TXarAcqzFeeRecord& fee = *Rows[static_cast<size_t>(row - 1)];
    if (col == 0) {
        TAcqFeeIdMatch match(fee.FeeId);
        const IStdIteratorPtr found = FindIf(feeTypes_->BeginIterator(), feeTypes_->EndIterator(), match);
        return found->IsEqual(feeTypes_->EndIterator()) ? std::string() : Supports<IAcqFee>(found->GetValue())->GetName();
    }
    if (col == 1) {
        // At the decimals of the fee's currency.
        int decimals = 2;
        // Two decimals stand when there is no shared controller or it has no format for the
        // currency, so an amount of -5 reads -5.00.
        if (TCurrencyController* controller = GetSharedCurrencyController())
            if (TCurrencyFormat* format = controller->FindFormat(fee.Amount->GetCurrencyCode()))
                decimals = format->GetDecimalDigits();
        return fee.Amount->GetValue().Rescaled(decimals).ToString();
    }
    if (!sapEnabled_) return {};
    if (fee.FeeSAPCode == -1) return GetFormMessage(this, NoSAPCode);
    TAcqSAPIdMatch match(fee.FeeSAPCode);
    const IStdIteratorPtr found = FindIf(sapCodes_->BeginIterator(), sapCodes_->EndIterator(), match);
    if (found->IsEqual(sapCodes_->EndIterator())) return {};
    const auto sap = Supports<IAcqSAP>(found->GetValue());
    return sap->GetCode() + " " + sap->GetDescription();
}

// Insert and Edit share one path. Edit works on the record in Rows; Insert works on a new one that
// joins FeeCopy only after mrOk, so a cancelled insert simply drops it.
void TAcqzFeeListForm::EditFee(bool insert)
{
    const int row = FeeHalvexGrid->GetRow();
    // The grid row counts from 1 below the heading. Without a row that holds a fee, an edit goes
    // on as an insert.
    const bool editing = !insert && !Rows.empty() && row >= 1 && row <= static_cast<int>(Rows.size());
    std::unique_ptr<TXarAcqzFeeRecord> created;
    TXarAcqzFeeRecord* fee = nullptr;
    if (editing) {
        fee = Rows[static_cast<size_t>(row - 1)];
    } else {
        created = TXarAcqzFeeRecord::CreateNew(scale_, currency_);
        fee = created.get();
    }
    auto* dialog = ui::Create<TAcqzInvoiceFeeForm>(this);
    // Frees the dialog on every way out, including the early return. It is declared after created,
    // so it runs first and the dialog is gone before a record that created still owns.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{dialog};
    dialog->LoadFee(*fee, FeeScope, institution_, !editing, connection_);
    if (dialog->ShowModal() != mrOk) return;
    // Only an unchanged fee becomes changed. An added one must stay added, or DeleteFee would keep
    // it with a deletion mark and not drop it.
    if (fee->FeeAction == kFeeUnchanged) fee->FeeAction = kFeeChanged;
    // Type and amount are copied here, while the SAP code is not, since the dialog writes that
    // into the fee itself.
    fee->FeeId = dialog->GetSelectedFeeType();
    fee->Amount->SetCurrencyCode(dialog->AmountEdit->GetCurrencyCode());
    fee->Amount->SetValue(EditAmount(dialog->AmountEdit));
    if (created) {
        // The first fee of an empty list creates the copy, which then needs the list's currency as
        // in Load.
        if (!FeeCopy) {
            FeeCopy = TXarAcqzFeeList::CreateFromFee(created.get());
            FeeCopy->CurrencyCode = currency_;
        } else {
            FeeCopy->AddFee(std::move(created));
        }
        // The row has to point to the fee held by FeeCopy: after CreateFromFee the local record is
        // still destroyed when this method returns.
        Rows.push_back(&FeeCopy->GetFee(FeeCopy->GetCount() - 1));
    }
    ShowRows();
    SaveButton->SetEnabled(true);
    FeeHalvexGrid->SetFocus();
}

// A fee added in this list is removed from FeeCopy, while one that came with the load is only
// marked. Both lose their row.
void TAcqzFeeListForm::DeleteFee()
{
    const int row = FeeHalvexGrid->GetRow();
    if (Rows.empty() || row < 1 || row > static_cast<int>(Rows.size())) return;
    if (MessageDlg(FeeText("TAcqzFeeListForm", "ConfirmDelete"), TMsgDlgType::mtInformation, mbYesNo) != mrYes)
        return;
    TXarAcqzFeeRecord* fee = Rows[static_cast<size_t>(row - 1)];
    // The row goes first, so Rows never holds a pointer to a fee that DeleteFee has removed.
    Rows.erase(Rows.begin() + (row - 1));
    if (fee->FeeAction == kFeeAdded)
        FeeCopy->DeleteFee(fee);
    else
        fee->FeeAction = kFeeDeleted;
    ShowRows();
    SaveButton->SetEnabled(true);
}

// --- one fee ---

TAcqzInvoiceFeeForm::TAcqzInvoiceFeeForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzInvoiceFeeForm");
    SetCaption("Invoice Fee");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    FeeTypeLabel = new TLabel(this);
    FeeTypeLabel->SetName("FeeTypeLabel");
    FeeTypeLabel->SetCaption("Line Fee Type:");
    FeeTypeCombo = new TComboBox(this);
    FeeTypeCombo->SetName("FeeTypeCombo");
    FeeTypeCombo->SetStyle(TComboBoxStyle::csDropDownList);
    FeeTypeCombo->SetMinSize(220, 0);
    FeeTypeLabel->SetFocusControl(FeeTypeCombo);
    AmountLabel = new TLabel(this);
    AmountLabel->SetName("AmountLabel");
    AmountLabel->SetCaption("Amount:");
    AmountEdit = new TOvelCurrencyEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountEdit->SetController(&AccountCurrencyController(FeeOwnCurrencies()));
    AmountEdit->SetPrecision(10);
    AmountLabel->SetFocusControl(AmountEdit);
    FeeSAPLabel = new TLabel(this);
    FeeSAPLabel->SetName("FeeSAPLabel");
    FeeSAPLabel->SetCaption("Fee SAP:");
    FeeSAPCombo = new TComboBox(this);
    FeeSAPCombo->SetName("FeeSAPCombo");
    FeeSAPCombo->SetStyle(TComboBoxStyle::csDropDownList);
    FeeSAPLabel->SetFocusControl(FeeSAPCombo);
    PostButton = acq_controls::Button(this, "PostButton", "Post");
    // Unlike Cancel, Post gets no modal result of its own: PostButtonClick sets mrOk once its
    // checks have passed, so a refusal leaves the dialog open.
    PostButton->SetDefault(true);
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    InvoiceFeeType = new TMessageString(this, "InvoiceFeeType", "Invoice Fee Type:");
    PostButton->OnClick = [this](TObject*) { PostButtonClick(); };
    FeeSAPCombo->OnChange = [this](TObject*) {
        const int index = FeeSAPCombo->GetItemIndex();
        // The choice goes straight into the loaded fee; no selection is stored as -1, the value
        // for no code.
        if (fee_) fee_->FeeSAPCode = index < 0 ? -1 : ObjectId(FeeSAPCombo->GetItems().GetObject(index));
    };

    auto& column = SetColumnLayout();
    column.Add(FeeTypeLabel);
    column.Add(FeeTypeCombo);
    column.Add(AmountLabel);
    column.Add(AmountEdit);
    column.Add(FeeSAPLabel);
    column.Add(FeeSAPCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PostButton);
    buttons.Add(CancelButton);
}

TAcqzInvoiceFeeForm::~TAcqzInvoiceFeeForm() = default;

// Keeps a pointer to the fee, so the record must outlive the dialog. EditFee sees to that by its
// order of declarations.
void TAcqzInvoiceFeeForm::LoadFee(TXarAcqzFeeRecord& fee, int32_t feeScope, int32_t institution, bool isNew,
                                  IParameterSource* connection)
{
    fee_ = &fee;
    // The type can be chosen only for a new fee; an existing one keeps the type it has.
    FeeTypeCombo->SetEnabled(isNew);
    if (feeScope == 1) {
        SetCaption(FeeText("TAcqzInvoiceFeeForm", "LineFeeModification"));
    } else {
        FeeTypeLabel->SetCaption(GetFormMessage(this, InvoiceFeeType));
        SetCaption(FeeText("TAcqzInvoiceFeeForm", "InvoiceFeeModification"));
    }
    const IListPtr types = FeeTypesOf(connection, feeScope, institution);
    TStrings& items = FeeTypeCombo->GetItems();
    items.Clear();
    ForEach(types->BeginIterator(), types->EndIterator(), std::make_shared<TAcqFeeLoader>(items));
    // A type that the institution's list lacks selects nothing, and a new fee likewise starts
    // without a type unless its id is in the list.
    for (int i = 0; i < items.GetCount(); ++i)
        if (ObjectId(items.GetObject(i)) == fee.FeeId) FeeTypeCombo->SetItemIndex(i);
    ShowAmount(AmountEdit, fee.Amount->GetValue(), fee.Amount->GetCurrencyCode());
    FeeSAPCombo->GetItems().Clear();
    if (FeeSAPOn(connection, institution)) {
        const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(institution);
        ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TAcqSAPLoader>(FeeSAPCombo->GetItems()));
        // A fee without a code takes the institution's default, or the first code if none is
        // marked as default. This must happen before the loop below, which selects the combo entry
        // by the fee's code. With no codes at all the fee stays at -1.
        if (fee.FeeSAPCode == -1 && codes->Count() > 0) {
            TAcqSAPDefault isDefault;
            const IStdIteratorPtr found = FindIf(codes->BeginIterator(), codes->EndIterator(), isDefault);
            const IStdIteratorPtr chosen = found->IsEqual(codes->EndIterator()) ? codes->BeginIterator() : found;
            fee.FeeSAPCode = Supports<IAcqSAP>(chosen->GetValue())->GetId();
        }
        TStrings& codesShown = FeeSAPCombo->GetItems();
        for (int i = 0; i < codesShown.GetCount(); ++i)
            if (ObjectId(codesShown.GetObject(i)) == fee.FeeSAPCode) FeeSAPCombo->SetItemIndex(i);
    } else if (!sapHidden_) {
        // The flag lets the form shrink only once, however often a fee is loaded.
        sapHidden_ = true;
        FeeSAPLabel->Hide();
        FeeSAPCombo->Hide();
        SetHeight(GetHeight() - FeeSAPLabel->GetHeight() - FeeSAPCombo->GetHeight() - 4);
    }
    // The focus starts on the first field the user can change: the type for a new fee, the amount
    // for an existing one, whose type combo is disabled. The cast gives both branches a common
    // pointer type.
    SetActiveControl(isNew ? static_cast<TControl*>(FeeTypeCombo) : AmountEdit);
}

// Returns the id stored with the combo entry, not its position.
int32_t TAcqzInvoiceFeeForm::GetSelectedFeeType() const
{
    const int index = FeeTypeCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(FeeTypeCombo->GetItems().GetObject(index));
}

// The checks run in order and stop at the first refusal, which shows one message and puts the
// focus on the field to correct. mrOk is set only after all have passed.
void TAcqzInvoiceFeeForm::PostButtonClick()
{
    // Only zero is refused, so a negative amount such as -5 passes.
    if (EditAmount(AmountEdit) == TDecimalAmount{}) {
        MessageDlg(FeeText("TAcqzInvoiceFeeForm", "InvalidFeeAmount"), TMsgDlgType::mtError, mbOK);
        AmountEdit->SetFocus();
        return;
    }
    if (GetSelectedFeeType() == -1) {
        MessageDlg(FeeText("TAcqzInvoiceFeeForm", "SelectFeeType"), TMsgDlgType::mtError, mbOK);
        FeeTypeCombo->SetFocus();
        return;
    }
    auto* list = dynamic_cast<TAcqzFeeListForm*>(GetOwner());
    // Passing fee_ leaves the edited fee's own row out of the comparison. A new fee is not in Rows
    // yet, so it is compared with every row. Under an owner that is no fee list this check is left
    // out.
    if (list && !list->IsFeeTypeFree(GetSelectedFeeType(), fee_)) {
        MessageDlg(FeeText("TAcqzInvoiceFeeForm", "DuplicateFeeType"), TMsgDlgType::mtError, mbOK);
        FeeTypeCombo->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
