/*
 * Edits the note texts and the sheet price of one serial copy, working on the widgets until Save.
 * Prepare loads the price and notes from the record, the buttons change tree rows, and
 * SaveButtonClick works out what the change costs, checks it against the limit and replaces the
 * record's notes. The Editing flag decides whether the Add button appends a row or rewrites the
 * focused one. Window and copy are held as plain pointers and have to outlive the form.
 */
#include "client/acqz/binding/note_sheet_form.h"

#include <any>
#include <memory>

#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/cat/items/currency_converter.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// A row keeps its note as a string of its own, so rows can change without touching the copy.
std::string NsNoteText(const ui::TVirtualNode* node)
{
    if (!node) return "";
    if (const auto* text = std::any_cast<std::string>(&node->Data)) return *text;
    return "";
}

// Spaces, tabs and line breaks alone count as blank, which keeps the Add button off for them.
bool NsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

TNoteSheetForm::TNoteSheetForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("NoteSheetForm");
    SetCaption("Note Sheet - QEL");
    OK = new TMessageString(this, "OK", "OK");
    ADD = new TMessageString(this, "ADD", "ADD");
    BindingCostExceedsPettyCash = new TMessageString(
        this, "BindingCostExceedsPettyCash",
        "Sorry, your changes for the selected title/copies have caused the estimated binding cost to exceed the "
        "petty cash limit.");
    PriceEdit = new TOvelCurrencyEdit(this);
    PriceEdit->SetName("PriceEdit");
    PriceEdit->SetController(GetSharedCurrencyController());
    NoteEdit = new ui::TEdit(this);
    NoteEdit->SetName("NoteEdit");
    NoteEdit->OnChange = [this](ui::TObject*) { NoteEditChange(); };
    AddButton = acq_controls::Button(this, "AddButton", "Add");
    AddButton->OnClick = [this](ui::TObject*) { AddButtonClick(); };
    EditButton = acq_controls::Button(this, "EditButton", "Edit");
    EditButton->OnClick = [this](ui::TObject*) { EditButtonClick(); };
    RemoveButton = acq_controls::Button(this, "RemoveButton", "Remove");
    RemoveButton->OnClick = [this](ui::TObject*) { RemoveButtonClick(); };
    NoteTree = new ui::TStringTree(this);
    NoteTree->SetName("NoteTree");
    NoteTree->AddColumn("Note", 380);
    NoteTree->SetRowSelect(true);
    NoteTree->SetMinSize(380, 200);
    NoteTree->OnGetText = [](ui::TObject*, ui::TVirtualNode* node, int, std::string& text) { text = NsNoteText(node); };
    SaveButton = acq_controls::Button(this, "SaveButton", "Save");
    SaveButton->OnClick = [this](ui::TObject*) { SaveButtonClick(); };
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);

    auto* priceLabel = new ui::TLabel(this);
    priceLabel->SetName("PriceLabel");
    priceLabel->SetCaption("Price per Note Sheet:");
    priceLabel->SetFocusControl(PriceEdit);
    auto* noteLabel = new ui::TLabel(this);
    noteLabel->SetName("NoteLabel");
    noteLabel->SetCaption("Enter Note:");
    noteLabel->SetFocusControl(NoteEdit);
    auto& column = SetColumnLayout();
    auto& price = column.AddRow();
    price.Add(priceLabel);
    price.Add(PriceEdit);
    price.AddStretch();
    column.Add(noteLabel);
    auto& note = column.AddRow();
    note.Add(NoteEdit, 1);
    note.Add(AddButton);
    note.Add(EditButton);
    note.Add(RemoveButton);
    column.Add(NoteTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(437, 446);
}

TNoteSheetForm::~TNoteSheetForm() = default;

ui::TModalResult TNoteSheetForm::Open(TBindingListForm& window, TQelBoundCopyRecord& copy)
{
    auto* form = new TNoteSheetForm(&ui::Application());
    form->SetConnection(window.GetConnection());
    form->Prepare(window, copy);
    form->SetActiveControl(form->NoteEdit);
    const ui::TModalResult result = form->ShowModal();
    ui::TComponent::Free(form);
    return result;
}

void TNoteSheetForm::Prepare(TBindingListForm& window, TQelBoundCopyRecord& copy)
{
    // The window's own name, whatever the connection added.
    SetCaption("Note Sheet - QEL");
    ListWindow = &window;
    Copy = &copy;
    Editing = false;
    // The button stays off until NoteEditChange sees text that is not blank.
    AddButton->SetEnabled(false);
    // A copy without a price shows 0 and no currency.
    const TQelAmountView* price = copy.GetNoteSheetCost();
    PriceEdit->SetCurrencyCode(price ? price->GetCurrencyCode() : std::string());
    // The edit takes whole digits at CurrencyAmountScale, and SaveButtonClick reads them back at
    // the same scale. At a scale of 2, for example, 1.5 would be held as 150.
    PriceEdit->SetValue(price ? price->GetValue().Rescaled(CurrencyAmountScale).Digits : 0);
    NoteTree->Clear();
    for (auto notes = copy.GetNoteSheets(); !notes->IsDone(); notes->Next())
        NoteTree->AddChild(nullptr, std::any(notes->GetNote()));
}

void TNoteSheetForm::NoteEditChange() { AddButton->SetEnabled(!NsBlank(NoteEdit->GetText())); }

void TNoteSheetForm::AddButtonClick()
{
    if (Editing) {
        if (ui::TVirtualNode* node = NoteTree->GetFocusedNode()) {
            node->Data = std::any(NoteEdit->GetText());
            NoteTree->Refresh();
        }
    } else {
        NoteTree->AddChild(nullptr, std::any(NoteEdit->GetText()));
    }
    // Whichever way the text went, the form returns to adding: the box is cleared and the button
    // gets its ADD caption back.
    Editing = false;
    NoteEdit->SetText("");
    AddButton->SetEnabled(false);
    AddButton->SetCaption(ADD->GetCaption());
}

void TNoteSheetForm::EditButtonClick()
{
    Editing = true;
    if (ui::TVirtualNode* node = NoteTree->GetFocusedNode()) {
        NoteEdit->SetText(NsNoteText(node));
        // Until the edit is confirmed the Add button reads OK, and AddButtonClick rewrites the row
        // instead of appending one.
        AddButton->SetCaption(OK->GetCaption());
    }
}

void TNoteSheetForm::RemoveButtonClick()
{
    const std::vector<ui::TVirtualNode*> selected = NoteTree->GetSelectedNodes();
    // The first selected row goes, or the focused one when nothing is selected; with neither,
    // nothing happens.
    ui::TVirtualNode* node = selected.empty() ? NoteTree->GetFocusedNode() : selected.front();
    if (node) NoteTree->DeleteNode(node);
}

std::vector<std::string> TNoteSheetForm::Rows() const
{
    std::vector<std::string> rows;
    for (ui::TVirtualNode* node = NoteTree->GetFirst(); node; node = NoteTree->GetNext(node))
        rows.push_back(NsNoteText(node));
    return rows;
}

// Adds just the difference between new and old sheet cost to the list's estimate. With 2 sheets at
// 1.00 stored and 3 at 1.50 entered, the old cost is 2.00, the new 4.50 and the change 2.50, so an
// estimate of 40.00 is checked as 42.50. Fewer sheets at the same price give a negative change.
void TNoteSheetForm::SaveButtonClick()
{
    if (!Copy || !ListWindow) return;
    PettyCashLimit = TQelBindingPettyCashLimit::GetLimit(GetConnection());
    const std::vector<std::string> rows = Rows();
    const TQelAmountView* stored = Copy->GetNoteSheetCost();
    // A copy without a price counts as 0, so its whole new cost is the change.
    const TDecimalAmount storedPrice = stored ? stored->GetValue() : TDecimalAmount{0, 0};
    const std::string currency = stored ? stored->GetCurrencyCode() : PriceEdit->GetCurrencyCode();
    const TDecimalAmount price{PriceEdit->GetValue(), CurrencyAmountScale};
    const TDecimalAmount oldCost = MultiplyBindingAmount(storedPrice, Copy->GetNoteSheets()->GetCount());
    const TDecimalAmount newCost = MultiplyBindingAmount(price, static_cast<int64_t>(rows.size()));
    const TDecimalAmount change = AddBindingAmounts(newCost, MultiplyBindingAmount(oldCost, -1));
    TDecimalAmount total = AddBindingAmounts(ListWindow->GetEstimatedCost(), change);
    // The converter runs for a currency other than USD when a controller is there; a total in USD
    // or an unnamed currency goes to the limit check as it stands.
    if (TCurrencyController* controller = GetSharedCurrencyController();
        controller && !currency.empty() && currency != "USD")
        total = TDecimalAmount{
            TCurrencyConverter::Convert(*controller, currency, total.Rescaled(CurrencyAmountScale).Digits),
            CurrencyAmountScale};
    // Nothing has been written to the copy yet, so a refusal leaves it as it was and the window
    // open for another try.
    if (!TBindingListForm::WithinPettyCash(total, PettyCashLimit)) {
        ShowFormMessage(this, BindingCostExceedsPettyCash, ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    TCurrencyUnit unit;
    // A stored price with an empty currency code falls back to the code in the edit.
    unit.SetCurrencyCode(currency.empty() ? PriceEdit->GetCurrencyCode() : currency);
    unit.SetValue(price.Normalized());
    Copy->SetNoteSheetCost(&unit);
    // The old notes are emptied out before the rows go in, in tree order. The loop has no Next of
    // its own: it relies on DeleteCurrent bringing up the following note.
    auto notes = Copy->GetNoteSheets();
    while (!notes->IsDone()) notes->DeleteCurrent();
    for (const std::string& row : rows) {
        notes->Append();
        notes->SetNote(row);
    }
    ListWindow->RefreshCopies();
    // Closing a modal window would answer Cancel.
    SetModalResult(ui::mrOk);
    if (!IsModal()) Close();
}

}  // namespace halvex
