/*
 * Moves whole display rows between records by way of a program-wide store of cloned rows. Copying
 * fills the store from the active display; pasting reads it and hands each field's code,
 * indicators and text to the editor window, which builds the new row. The mode of the target
 * display picks the kind of paste, and the type of the first stored row has to fit it. Targets are
 * looked up through the active editor, so pasting into another window means making that window
 * active first, as the paste into all open records does.
 */
#include "client/cat/editor/editor_clipboard.h"

#include <algorithm>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_commands.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/cat/fixedfield/patron_types.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

// Null when no editor is active and also when the active one is some other kind of ICatEditor, so
// callers test one pointer for both.
TEditorWindow* ActiveWindow() { return dynamic_cast<TEditorWindow*>(GetActiveEditor()); }

TMARCDisplay* ActiveDisplay() {
    TEditorWindow* window = ActiveWindow();
    return window ? window->GetCurrentDisplay() : nullptr;
}

// Returned by reference so that the setter can replace it. It starts as an empty function, which
// tests false and lets the connection's own institution be used.
TPatronInstitutionSource& InstitutionSource() {
    static TPatronInstitutionSource source;
    return source;
}

// False means that there is no institution to check against, which the caller takes as "nothing to
// object to", not as a failed check.
bool CirculationInstitution(TEditorWindow& window, std::string& institution) {
    TConnection* connection = window.GetConnection();
    if (!connection) return false;
    institution = std::to_string(connection->GetCirculationParameters().GetInstitution());
    return true;
}

// The tag's data as the editor shows it.
std::string EditorText(const TMARCDisplayRow& row) {
    // A row that shows the whole field gives the field's data; a row for one element gives that
    // element's data. A standard row counts as a whole field even when its field data is not found
    // at a position above 0.
    const TElementKind part =
        row.PositionOfElement(ekFieldData) > 0 || dynamic_cast<const TStandardDisplayRow*>(&row) ? ekFieldData
                                                                                                : ekSubfieldData;
    return row.GetText(part);
}

}  // namespace

// Shows why not when a stored 030 names a patron type of another institution.
static bool PatronTypeAllowsPaste() {
    // Asked before the first row is pasted, so a refusal leaves the record as it was.
    if (TEditorHelper::IsPastedPatronTypeValid()) return true;
    MessageDlg(GetNewMessage("InvalidPatronType"), TMsgDlgType::mtWarning, mbOK);
    return false;
}

// ---- the store

TStoredRowManager& TStoredRowManager::Instance() { return TSingleton<TStoredRowManager>::Instance(); }

// A null row is ignored and does not set the flag, so it cannot make a later Paste believe that
// something was copied.
void TStoredRowManager::Add(std::unique_ptr<TMARCDisplayRow> row) {
    if (!row) return;
    rows_.push_back(std::move(row));
    hasStoredRows_ = true;
}

// Unlike Clear, this takes the flag back too, so the next Paste raises its exception again.
void TStoredRowManager::Reset() {
    rows_.clear();
    hasStoredRows_ = false;
}

// ---- copy

void TEditorHelper::CopyRows() {
    TMARCDisplay* display = ActiveDisplay();
    if (!display || !display->CurrentRow) return;
    TStoredRowManager& store = TStoredRowManager::Instance();
    // Emptied only after a current row was found: a copy with nothing to copy leaves the earlier
    // rows in the store.
    store.Clear();
    TMARCDisplayRow* current = display->CurrentRow;
    // For such a row the selection is not consulted; the one current element is stored.
    if (auto* attached = dynamic_cast<TAttachedFieldDisplayRow*>(current)) {
        // An element of a field is stored as a field's first row; the clone
        // keeps its own copy of the field.
        auto row = display->CreateFieldRow(attached->GetTag(), attached->Label,
                                           TCatalogingRegistryInterface().GetLabelLayout() != 0, nullptr,
                                           attached->Occurrence, attached->Repeatable, attached->SubfieldCode);
        store.Add(row->Clone());
        return;
    }
    // Without a selection the current row stands for it. The store gets clones, so the rows on
    // display can be edited or deleted afterwards without touching what was copied.
    std::vector<TMARCDisplayRow*> rows = display->GetSelectedRows();
    if (rows.empty()) rows.push_back(current);
    for (TMARCDisplayRow* row : rows) store.Add(row->Clone());
}

// ---- paste

void TEditorHelper::Paste(bool alwaysSorted) {
    TEditorWindow* window = ActiveWindow();
    TMARCDisplay* display = ActiveDisplay();
    if (!window || !display) return;
    TStoredRowManager& store = TStoredRowManager::Instance();
    // The flag, not the number of rows, decides here. A store that was filled once and then
    // cleared passes this test, `first` is null, and the user gets one of the messages below
    // instead of the exception.
    if (!store.HasStoredRows()) throw Exception("Paste was allowed to be called prior to cut/copy.");
    const TMARCDisplayRow* first = store.GetStoredRows().empty() ? nullptr : store.GetStoredRows().front().get();
    // The type of the first stored row tells which mode the rows were copied in. Labeled rows go
    // into labels mode and standard rows into tag mode; a mismatch, or a null `first`, ends in a
    // message.
    if (display->GetMode() == TMARCDisplay::dmLabels) {
        if (dynamic_cast<const TLabeledDisplayRow*>(first)) PasteField();
        else MessageDlg(GetNewMessage("PasteFieldOnlyIntoField"), TMsgDlgType::mtInformation, mbOK);
    } else {
        if (dynamic_cast<const TStandardDisplayRow*>(first)) PasteTags(alwaysSorted);
        else MessageDlg(GetNewMessage("PasteTagOnlyIntoTag"), TMsgDlgType::mtInformation, mbOK);
    }
    // The pasted rows are in place: laid out again, not made anew.
    window->RedrawRows();
}

// Adds the stored rows one after another in the order they were copied. The placement is settled
// at the first row and holds for the rest.
void TEditorHelper::PasteTags(bool alwaysSorted) {
    TEditorWindow* window = ActiveWindow();
    TMARCDisplay* display = ActiveDisplay();
    if (!window || !display || !PatronTypeAllowsPaste()) return;
    TStoredRowManager& store = TStoredRowManager::Instance();
    if (!store.HasStoredRows()) return;
    const bool holdings = display->GetRecord()->GetRecordKind() == kRecordKindHoldings;
    // These live outside the loop on purpose. With three stored rows, OK and "after current
    // cursor" at the first row leave `sorted` false for all three; Cancel leaves `proceed` false,
    // so none of the three is added.
    bool proceed = true;
    bool sorted = TPastedTagPlacementParameters::IsDefaultPlacement();
    bool changed = false;
    int number = 0;
    for (const auto& stored : store.GetStoredRows()) {
        ++number;
        const TMARCTag* tag = stored->GetTag();
        if (!tag) continue;
        const std::string specialType = stored->GetText(ekDisplayType);
        const int tagNumber = tag->GetTagNumber();
        // The question comes up at the first row at most. Holdings rows go in through
        // InsertTagRow, which takes no placement, and a paste that is always sorted has its answer
        // already.
        if (TPastedTagPlacementParameters::IsPlacementAsked() && !holdings && number == 1 && !alwaysSorted) {
            // The row a sorted insertion would follow. With an insertion index of 5 this is row 4;
            // if the cursor is on row 4, both answers put the tag in the same place.
            const int place = TMARCDisplay::GetInsertionIndex(tagNumber, display->GetRows()) - 1;
            TMARCDisplayRow* current = display->CurrentRow;
            const bool samePlace = current && (display->IndexOfRow(current) == place ||
                                               (current->GetTag() && current->GetTag()->GetTagNumber() == tagNumber));
            // A single row whose two places coincide needs no question. Several rows are asked
            // about in any case, since the test above looked at the first one's number alone.
            if (!(samePlace && store.GetStoredRows().size() == 1)) {
                auto* dialog = Create<TPasteTagDlg>(window);
                dialog->SetAfterCursor(!TPastedTagPlacementParameters::IsDefaultPlacement());
                // A fixed dialog is not shown, and `proceed` and `sorted` keep the values they
                // had.
                if (!dialog->Fixed) {
                    proceed = dialog->ShowModal() == mrOk;
                    if (proceed) sorted = !dialog->GetAfterCursor();
                }
                TComponent::Free(dialog);
            }
        } else if (alwaysSorted) {
            // Overrides the default placement from the settings.
            sorted = true;
        }
        // A raw field has no indicators to pass on.
        const std::string indicators = IsRawField(tag) ? std::string() : tag->GetIndicators();
        if (holdings) {
            // The call stands before `|| changed` so that it runs for each row. The other way
            // round, the first success would short-circuit the rest and leave their rows out.
            changed = window->InsertTagRow(tag->GetTagCode(), indicators, EditorText(*stored), specialType) || changed;
        } else if (proceed) {
            changed = window->AddTag(tag->GetTagCode(), indicators, false, sorted, EditorText(*stored), specialType) ||
                      changed;
        }
    }
    // A paste is no command: undos by row index would now miss their rows.
    if (changed) window->DropCommandsOf(display);
}

// Pastes the first stored row alone, after asking for the label, the element and the place. Cancel
// leaves the record unchanged.
void TEditorHelper::PasteField() {
    TEditorWindow* window = ActiveWindow();
    TMARCDisplay* display = ActiveDisplay();
    if (!window || !display || !PatronTypeAllowsPaste()) return;
    TStoredRowManager& store = TStoredRowManager::Instance();
    if (store.GetStoredRows().empty()) return;
    const TMARCDisplayRow& stored = *store.GetStoredRows().front();
    auto* dialog = Create<TAddFieldDlg>(window);
    dialog->SetConnection(GetObjectConnection(display->GetRecord()));
    const bool ok = dialog->ShowForPaste(display->CurrentRow, stored) == mrOk;
    // The answers are read out before the dialog is freed; nothing of it may be used after that.
    const TAddFieldDlg::TAnswer answer = dialog->GetAnswer();
    const bool associate = dialog->GetFieldAssociation() == 1;
    const bool above = dialog->GetFieldPlacement() == 1;
    TComponent::Free(dialog);
    if (!ok) return;
    const TMARCTag* tag = stored.GetTag();
    const std::string indicators = tag && !IsRawField(tag) ? tag->GetIndicators() : std::string();
    if (window->AddField(answer.Label, answer.TagCode, associate, above, stored.GetText(ekSubfieldData),
                         answer.Repeatable, answer.SubfieldCode, stored.GetText(ekDisplayType), indicators))
        window->DropCommandsOf(display);
}

// Visits the open records in turn and runs the ordinary Paste on each. Active editor, current
// display and current row all serve as its arguments, so they are set before each call and the
// source is brought back at the end.
void TEditorHelper::PasteToAll(TMARCDisplay* sourceDisplay) {
    TStoredRowManager& store = TStoredRowManager::Instance();
    if (!store.HasStoredRows() || store.GetStoredRows().empty()) return;
    const TMARCTag* last = store.GetStoredRows().back()->GetTag();
    // Fields are placed by number, so the last copied one decides where the cursor goes in each
    // record. A row without a field counts as 0.
    const int lastNumber = last ? last->GetTagNumber() : 0;
    // Every record of every window: the tabs are visited from the first, and
    // each window shows the tab it showed before.
    const std::vector<ICatEditor*> editors = GetOpenEditors();
    for (ICatEditor* editor : editors) {
        auto* window = dynamic_cast<TEditorWindow*>(editor);
        if (!window) continue;
        // Paste looks for its target through the active editor, so the window has to be active
        // before its displays are visited.
        SetActiveEditor(window);
        const int shown = window->TabSet->GetTabIndex();
        for (int i = 0; i < window->GetDisplayCount(); ++i) {
            TMARCDisplay* display = window->GetDisplay(i);
            if (display == sourceDisplay) continue;
            // The rows of every display follow its record: a visit only lays
            // them out (making 20 large records' rows anew costs seconds).
            window->SelectDisplay(i, false);
            if (display->GetRowCount() > 0) {
                // The cursor goes to the row before the insertion place: index 4 gives row 3.
                // Index 0 has no row before it and gives row 0.
                const int place = TMARCDisplay::GetInsertionIndex(lastNumber, display->GetRows());
                TMARCDisplayRow* row = display->RowAt(place > 0 ? place - 1 : 0);
                window->SetCurrentRow(row);
                if (row) row->CurrentElement = row->FirstElement();
            }
            // Passing true keeps the tag placement question from coming up again for each record.
            Paste(true);
        }
        if (shown >= 0 && shown < window->GetDisplayCount()) window->SelectDisplay(shown, false);
    }
    // A display that no open window holds gives null here, and the last visited window then stays
    // active.
    if (TEditorWindow* source = FindEditorForDisplay(sourceDisplay)) {
        for (int i = 0; i < source->GetDisplayCount(); ++i)
            if (source->GetDisplay(i) == sourceDisplay) source->SelectDisplay(i, false);
        SetActiveEditor(source);
        source->BringToFront();
    }
}

// The command is pushed after it ran, even if the user declined or a permission was missing. In
// that case it holds no row indexes and its Undo returns at once.
void TEditorHelper::DeleteRows(TEditorCommandStack& commandStack) {
    TEditorWindow* window = ActiveWindow();
    if (!window) return;
    auto command = std::make_shared<TDeleteTagBatchCommand>(*window);
    command->Execute();
    commandStack.Push(command);
}

// True wherever the check does not apply: no active display, a record that is not a patron, no
// institution, or nothing stored yet. Otherwise $a of a stored 030 has to be among the codes of
// the institution's patron types.
bool TEditorHelper::IsPastedPatronTypeValid() {
    TEditorWindow* window = ActiveWindow();
    TMARCDisplay* display = ActiveDisplay();
    if (!window || !display || display->GetRecord()->GetRecordKind() != kRecordKindPatron) return true;
    std::string institution;
    const TPatronInstitutionSource& source = InstitutionSource();
    // A source that was set replaces the connection's institution altogether; the connection is
    // not asked when the source says false.
    if (!(source ? source(*window, institution) : CirculationInstitution(*window, institution))) return true;
    TStoredRowManager& store = TStoredRowManager::Instance();
    if (!store.HasStoredRows()) return true;
    const std::vector<TPatronType> types = TPatronTypeManagerFactory::GetManager().GetPatronTypes(institution);
    // Stays true when the store holds no 030.
    bool valid = true;
    for (const auto& row : store.GetStoredRows()) {
        const TMARCTag* tag = row->GetTag();
        if (!tag || tag->GetTagCode() != "030") continue;
        const std::string code = tag->GetSubfield('a', 0);
        valid = std::any_of(types.begin(), types.end(), [&](const TPatronType& type) { return type.Code == code; });
    }
    return valid;
}

// Compares addresses and does not look into the display, so a pointer to a display that has since
// been closed is simply not found.
TEditorWindow* TEditorHelper::FindEditorForDisplay(const TMARCDisplay* display) {
    if (!display) return nullptr;
    for (ICatEditor* editor : GetOpenEditors()) {
        auto* window = dynamic_cast<TEditorWindow*>(editor);
        if (!window) continue;
        for (int i = 0; i < window->GetDisplayCount(); ++i)
            if (window->GetDisplay(i) == display) return window;
    }
    return nullptr;
}

void TEditorHelper::SetPatronInstitutionSource(TPatronInstitutionSource source) {
    InstitutionSource() = std::move(source);
}

// ---- Paste Tag

TPasteTagDlg::TPasteTagDlg(TComponent* owner) : THalvexForm(owner) {
    SetUniqueName("PasteTagDlg");
    SetCaption("Paste Tag");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    TagPositionRadioGroup = new TRadioGroup(this);
    TagPositionRadioGroup->SetName("TagPositionRadioGroup");
    TagPositionRadioGroup->SetCaption("Tag Position:");
    // The order is part of the contract: index 0 is sorted and index 1 is after the cursor, and
    // SetAfterCursor, GetAfterCursor and Fix rely on these numbers.
    TagPositionRadioGroup->GetItems().Add("Place in sorted order");
    TagPositionRadioGroup->GetItems().Add("Place after current cursor");
    TagPositionRadioGroup->SetItemIndex(0);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    auto& column = SetColumnLayout();
    column.Add(TagPositionRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(TagPositionRadioGroup);
    OnShow = [this](TObject*) {
        // The arrows move between the two places from the chosen one.
        const int index = std::max(0, TagPositionRadioGroup->GetItemIndex());
        if (TControl* button = TagPositionRadioGroup->GetButton(index)) button->SetFocus();
    };
    // Done at the end because Fix works on the radio group made above. The dialog is thus fixed
    // before PasteTags passes it the default placement.
    if (TCatalogingRegistryInterface().GetIgnoreOvelSORTTag()) Fix();
}

// Without effect once the dialog is fixed, so the sorted place stays chosen.
void TPasteTagDlg::SetAfterCursor(bool afterCursor) {
    if (Fixed) return;
    TagPositionRadioGroup->SetItemIndex(afterCursor ? 1 : 0);
}
bool TPasteTagDlg::GetAfterCursor() const { return TagPositionRadioGroup->GetItemIndex() == 1; }

// Holds the dialog on "Place in sorted order" and greys out the choice. Callers read Fixed to find
// out that showing the dialog is pointless.
void TPasteTagDlg::Fix() {
    TagPositionRadioGroup->SetItemIndex(0);
    TagPositionRadioGroup->SetEnabled(false);
    Fixed = true;
}

}  // namespace halvex
