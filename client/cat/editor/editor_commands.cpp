/*
 * Carries out the editor's edits so that they can be undone. Execute notes what Undo will need:
 * caret and removed text for cuts and deletions in the edit box, a clone of the row for pastes and
 * typing, and clones with their indexes for deleted rows. Rows are found again by index, so
 * commands have to be undone in the reverse of the order they ran in, which is the order the stack
 * hands them out. An Undo does nothing while the window shows a display other than the command's
 * own. Caret positions count characters and strings count bytes, and the text commands convert
 * between the two.
 */
#include "client/cat/editor/editor_commands.h"

#include <algorithm>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_window.h"
#include "client/parameters/tag_permissions.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The length in the unit the edit box's caret uses; it equals size() for plain ASCII text.
int CharCount(const std::string& text) { return TStringWizard::UTF8CharCount(text); }

// Bytes before the caret counted in characters.
std::size_t BytesBefore(const std::string& text, int chars) {
    // Steps over one lead byte and then its continuation bytes, those of the form 10xxxxxx. In
    // "aéb" two characters take 3 bytes. A count beyond the end stops at the size of the text.
    std::size_t i = 0;
    for (int n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::string CatMessage(const std::string& key, const std::string& english) {
    // The English text stands in when the lookup yields nothing, so the user is not shown an empty
    // message.
    const std::string text = TranslateMessage("CatModule", key);
    return text.empty() ? english : text;
}

// The data part of a row: the whole field's data in tag mode, the element's
// in labels mode.
TElementKind DataPart(const TMARCDisplayRow* row) {
    // Both tests ask for a position above 0; a row that passes neither falls back to its first
    // element, and no row at all gives ekNone.
    if (!row) return ekNone;
    if (row->PositionOfElement(ekFieldData) > 0) return ekFieldData;
    if (row->PositionOfElement(ekSubfieldData) > 0) return ekSubfieldData;
    return row->FirstElement();
}

// The indicators and data that rebuild a copy of the field with InsertTag.
void InsertArguments(const TMARCTag& tag, std::string& indicators, std::string& data) {
    // Tested first because this kind of tag passes its display type, a single character, in the
    // place of the indicators. Neither of the other branches would hand that on to InsertTag.
    if (auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag)) {
        indicators = std::string(1, typed->GetDisplayType());
        data = tag.GetData();
    } else if (IsRawField(&tag)) {
        indicators.clear();
        data = tag.GetData();
    } else {
        indicators = tag.GetIndicators();
        data = tag.GetRawData();
    }
}

}  // namespace

// ---- AdjustRemovedText

std::string TCutTextUtil::AdjustRemovedText(const std::string& textAfter, const std::string& removedText,
                                            int position, char subfieldDelimiter) {
    // `position` is a byte position counted from 1, so the byte looked at is the one just before
    // the caret. Unless that is a blank, the removed text comes back as it was.
    const int length = static_cast<int>(textAfter.size());
    if (position <= 0 || position > length) return removedText;
    if (textAfter[static_cast<std::size_t>(position - 1)] != ' ') return removedText;
    if (position == length) {
        // The caret stands at the end, and the blanks that end the text are put in front of the
        // removed text. With '$' as delimiter, "$aNew " after removing "York" has length 6 and 5
        // bytes without its blank, so the result is " York". A text ending in "$a " is left out of
        // this, as its blank follows the subfield code.
        if (length > 2 && textAfter[static_cast<std::size_t>(length - 3)] != subfieldDelimiter) {
            const std::size_t kept = textAfter.find_last_not_of(' ');
            const int trimmed = kept == std::string::npos ? 0 : static_cast<int>(kept) + 1;
            return std::string(static_cast<std::size_t>(std::max(0, position - trimmed)), ' ') + removedText;
        }
        return removedText;
    }
    // The caret stands right behind an opening such as "$a ". Blanks that follow it are added to
    // the end: with "$a  of Spain" left and "History" removed, one blank is counted and the result
    // is "History ".
    if (position == 3) {
        std::size_t blanks = 0;
        for (std::size_t i = 3; i < textAfter.size() && textAfter[i] == ' '; ++i) ++blanks;
        return removedText + std::string(blanks, ' ');
    }
    return removedText;
}

std::string TCutTextUtil::AdjustRemovedText(const std::string& textAfter, const std::string& removedText,
                                            int position) {
    // Takes the delimiter from the settings at each call, since the user's choice of character
    // decides what counts as the start of a subfield.
    return AdjustRemovedText(textAfter, removedText, position,
                             TCatalogingRegistryInterface().GetMARCEditorSubfieldDelimiter());
}

// ---- base

TCommand::TCommand(TEditorWindow& window) : window_(window), display_(window.GetCurrentDisplay()) {}

// ---- cut, Delete, Backspace

void TCutTextCommand::Remember() {
    // Keeps the index instead of a pointer, because a refresh between Execute and Undo makes the
    // row objects anew. Without a current row the index is -1.
    TMARCDisplayRow* row = display_ ? display_->CurrentRow : nullptr;
    RowIndex = row ? display_->IndexOfRow(row) : -1;
    Part = row ? row->CurrentElement : TElementKind(ekNone);
}

// Brings the remembered part back into the edit box, where the Undo methods then work. On false
// nothing was changed and the undo has to stop.
bool TCutTextCommand::Reopen() {
    if (!display_ || window_.GetCurrentDisplay() != display_ || !window_.EditBox) return false;
    TMARCDisplayRow* row = display_->RowAt(RowIndex);
    if (!row) return false;
    window_.SetCurrentRow(row);
    window_.EditPart(Part, row);
    return true;
}

void TCutTextCommand::Execute() {
    TMemo* box = window_.EditBox;
    if (!display_ || !box) return;
    // Caret and selection are read before the text goes, because the removal changes both.
    Caret = box->GetSelStart();
    SelectionLength = box->GetSelLength();
    RemovedText = box->GetSelText();
    if (SelectionLength > 0) {
        // A read-only box still gives its selection to the clipboard, but its text stays and
        // nothing counts as removed from it.
        SetClipboardText(RemovedText);
        if (!box->GetReadOnly()) box->SetSelText("");
        else RemovedText.clear();
    }
    // Read after the removal: the adjustment looks at what is left around the caret. The caret
    // counts characters and is turned into a byte position for it.
    const std::string text = box->GetText();
    RemovedText = TCutTextUtil::AdjustRemovedText(text, RemovedText, TStringWizard::UTF8CharIndex(text, Caret));
    Remember();
}

void TCutTextCommand::Undo() {
    // Has to come before the box is used, since the box may be showing another part by now.
    if (!Reopen()) return;
    TMemo* box = window_.EditBox;
    box->SetSelStart(Caret);
    box->SetSelLength(0);
    if (!RemovedText.empty()) box->SetSelText(RemovedText);
    // Inserting moved the caret behind the text; it goes back to the start so that the old
    // selection can be set from there.
    box->SetSelStart(Caret);
    box->SetSelLength(SelectionLength);
    window_.ScrollToRow(window_.GetCurrentRow());
}

// With a selection the text is removed here; without one the command just notes the character that
// the box is about to delete. swallows_ tells the two apart, so that the key does not delete
// twice.
void TDeleteTextCommand::Execute() {
    TMemo* box = window_.EditBox;
    if (!display_ || !box) return;
    Caret = box->GetSelStart();
    SelectionLength = box->GetSelLength();
    if (SelectionLength <= 0) {
        // The box removes the character after the caret when it handles the key.
        box->SetSelLength(1);
        RemovedText = box->GetSelText();
        swallows_ = false;
    } else {
        RemovedText = box->GetSelText();
        if (!box->GetReadOnly()) box->SetSelText("");
        else RemovedText.clear();
        const std::string text = box->GetText();
        RemovedText = TCutTextUtil::AdjustRemovedText(text, RemovedText, TStringWizard::UTF8CharIndex(text, Caret));
        swallows_ = true;
    }
    // Comes after the adjustment, which may have added blanks to a text that was not removed at
    // all.
    if (box->GetReadOnly()) RemovedText.clear();
    Remember();
}

void TBackspaceTextCommand::Execute() {
    TMemo* box = window_.EditBox;
    if (!display_ || !box) return;
    // StartCaret keeps the position in characters. Caret may turn into the byte position, counted
    // from 1, at which the removed character started, and Undo uses both.
    Caret = StartCaret = box->GetSelStart();
    SelectionLength = box->GetSelLength();
    const std::string text = box->GetText();
    if (SelectionLength <= 0) {
        RemovedText.clear();
        // At position 0 there is nothing before the caret to remove, and RemovedText stays empty.
        if (CharCount(text) >= Caret && Caret > 0) {
            // As many bytes as characters means plain ASCII, and the caret itself is the position
            // of the character before it.
            if (static_cast<int>(text.size()) == CharCount(text)) {
                RemovedText = text.substr(static_cast<std::size_t>(Caret - 1), 1);
            } else {
                // In "aéb" with the caret at 2, the é starts at byte 2 counted from 1, so `start`
                // is 1 and its two bytes are taken together.
                Caret = TStringWizard::UTF8CharIndex(text, Caret);
                const auto start = static_cast<std::size_t>(Caret - 1);
                RemovedText =
                    text.substr(start, TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[start])));
            }
        }
        swallows_ = false;
    } else {
        RemovedText = box->GetSelText();
        if (!box->GetReadOnly()) box->SetSelText("");
        else RemovedText.clear();
        const std::string after = box->GetText();
        RemovedText =
            TCutTextUtil::AdjustRemovedText(after, RemovedText, TStringWizard::UTF8CharIndex(after, Caret));
        // Undo puts a single character back by byte position, so the caret is converted here too.
        // With the b of "aéb" selected, StartCaret is 2, three bytes lie before it and Caret
        // becomes 4.
        if (SelectionLength == 1) Caret = static_cast<int>(BytesBefore(text, StartCaret)) + 1;
        swallows_ = true;
    }
    if (box->GetReadOnly()) RemovedText.clear();
    Remember();
}

void TBackspaceTextCommand::Undo() {
    // The box is read after the part is open again: it may have shown
    // another record's part when the undo began.
    if (!Reopen()) return;
    TMemo* box = window_.EditBox;
    const std::string text = box->GetText();
    // A single character is spliced into the text at its byte position; longer text goes in
    // through the selection at the character position. An empty RemovedText changes no text and
    // just sets the caret.
    if (CharCount(RemovedText) <= 1) {
        if (!RemovedText.empty() && Caret >= 1) {
            // Held to the size of the text, since substr throws when it starts beyond the end.
            const std::size_t at = std::min(text.size(), static_cast<std::size_t>(Caret - 1));
            box->SetText(text.substr(0, at) + RemovedText + text.substr(at));
        }
        // Set after SetText, which replaces the whole text of the box. StartCaret is the position
        // from before the key.
        box->SetSelStart(StartCaret);
        box->SetSelLength(0);
    } else {
        box->SetSelStart(StartCaret);
        box->SetSelLength(0);
        box->SetSelText(RemovedText);
        box->SetSelStart(StartCaret);
        box->SetSelLength(SelectionLength);
    }
    window_.ScrollToRow(window_.GetCurrentRow());
}

// ---- paste and typing runs

void TRowCopyCommand::CopyCurrentRow() {
    // Has to run before the edit, for the clone is the state Undo goes back to. With no current
    // row RowCopy stays as it is, and a null one makes Undo return at once.
    TMARCDisplayRow* row = display_ ? display_->CurrentRow : nullptr;
    if (!row) return;
    RowCopy = row->Clone();
    RowIndex = display_->IndexOfRow(row);
    Part = row->CurrentElement;
}

void TPasteTextCommand::Execute() {
    TMemo* box = window_.EditBox;
    if (!display_ || !box || !display_->CurrentRow) return;
    CopyCurrentRow();
    // Taken before the paste: whether the part was empty decides below where the caret goes.
    const std::string oldText = display_->CurrentRow->GetText(Part);
    std::string text = GetClipboardText();
    // Tabs from a source without Unicode text go; the clipboard stays as the
    // user left it.
    if (text.find('\t') != std::string::npos && !ClipboardOffersUnicodeText())
        text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    const int oldCaret = box->GetSelStart();
    if (!box->GetReadOnly()) box->SetSelText(text);
    // Read after the insertion, so it stands behind the pasted text.
    Caret = box->GetSelStart();
    if (RowIndex == -1) return;
    // The row is fetched by index again and its part opened anew, which moves the caret; that is
    // why the caret is set last.
    TMARCDisplayRow* row = display_->RowAt(RowIndex);
    window_.SetCurrentRow(row);
    window_.ScrollToRow(row);
    window_.EditPart(Part, row);
    // In a part that had text, a paste at the very start puts the caret three positions further:
    // four pasted characters give a Caret of 4 and a position of 7. Elsewhere it stays behind the
    // pasted text.
    if (!oldText.empty()) box->SetSelStart(oldCaret == 0 ? Caret + 3 : Caret);
    else box->SetSelStart(static_cast<int>(row->GetText(Part).size()));
}

// Changes nothing itself. It takes the row as it is before the typing starts, and the undo of the
// whole run goes back to that.
void TUpdateTextCommand::Execute() {
    if (!display_ || !window_.EditBox) return;
    CopyCurrentRow();
    Caret = window_.EditBox->GetSelStart();
}

// Restores the field from the clone in one of two ways: an element row gets its field's old
// content written back, any other row is replaced together with its field.
void TRowCopyCommand::Undo() {
    if (!display_ || !RowCopy || window_.GetCurrentDisplay() != display_) return;
    TMARCDisplayRow* row = display_->RowAt(RowIndex);
    if (!row) return;
    TMARCRec* record = display_->GetRecord();
    TMARCDisplayRow* restored = nullptr;
    const TMARCTag* copy = RowCopy->GetTag();
    if (IsSubfieldRow(row) && row->GetTag() && copy) {
        // A labels-mode row shows one element: the field takes its old
        // content back, once, and the rows are made anew from it.
        TMARCTag* field = row->GetTag();
        field->SetIndicators(copy->GetIndicators());
        field->SetData(copy->GetRawData());
        display_->Refresh();
        restored = display_->RowAt(RowIndex);
    } else if (copy && record) {
        // `row` must not be used from here on; the replacement is reached through `restored`.
        display_->DeleteRow(row);
        std::string indicators;
        std::string data;
        InsertArguments(*copy, indicators, data);
        // The record gets a field of its own, built from the copy, and the new row is pointed at
        // it. Otherwise the row would go on showing the clone's private copy, and edits would miss
        // the record.
        TMARCTag* field = record->InsertTag(copy->GetTagCode(), indicators, data);
        std::unique_ptr<TMARCDisplayRow> clone = RowCopy->Clone();
        clone->SetTag(field);
        restored = display_->InsertRow(RowIndex, std::move(clone));
        // Follows the insertion so that the saved order includes the row at its old index.
        display_->SaveTagOrder();
    }
    if (IsTypingRun()) window_.CloseTypingRun();
    // Covers the case in which neither branch produced a row, for instance when the clone has no
    // field.
    if (!restored) restored = display_->RowAt(RowIndex);
    window_.SetCurrentRow(restored);
    if (!restored) return;
    // The restored row may lack the element that was being edited; its first element is opened
    // then, or none when it has no elements.
    const TElementKind part = restored->PositionOfElement(Part) > 0 ? Part : restored->FirstElement();
    if (part != ekNone) {
        window_.EditPart(part, restored);
        window_.EditBox->SetSelStart(Caret);
    }
    window_.ScrollToRow(restored);
}

// ---- rows

void TDeleteTagBatchCommand::Execute() {
    if (!display_ || !display_->CurrentRow) return;
    // The selected rows, or the current one when nothing is selected.
    std::vector<TMARCDisplayRow*> rows = display_->GetSelectedRows();
    if (rows.empty()) rows.push_back(display_->CurrentRow);
    for (TMARCDisplayRow* row : rows) {
        // Cloned before anything is deleted. If the user declines below, the clones remain but
        // RowIndexes is empty, and Undo sees the difference in size and does nothing.
        RowCopies.push_back(row->Clone());
        // The undo's rows lay out without measuring every text again.
        RowCopies.back()->TakeMeasuredHeights(*row);
    }
    TMARCRec* record = display_->GetRecord();
    const auto kind = static_cast<std::uint8_t>(record->GetRecordKind());
    // The whole batch is checked before the first deletion, so one tag that may not be deleted
    // keeps the others in place too. Without an applier there is no check.
    if (const auto& applier = window_.GetTagPermissionApplier()) {
        for (const auto& copy : RowCopies) {
            if (!copy->GetTag() || applier->CanDeleteTag(kind, copy->GetTag()->GetTagNumber())) continue;
            MessageDlg(CatMessage("TagLevelNoDeletePermission",
                                  "Sorry, the current user does not have permission to delete tags with this number"),
                       TMsgDlgType::mtInformation, mbOK);
            return;
        }
    }
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings()) {
        const std::string question =
            rows.size() == 1
                ? EditorMessage("ConfirmRowDeletion", "Are you sure you want to delete this row?")
                : EditorMessage("ConfirmDeletionOfRows", "Are you sure you want to delete these rows?");
        if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes) return;
    }
    for (TMARCDisplayRow* row : rows) {
        // Each index is the one valid at the moment of deletion. Deleting the neighbouring rows 3,
        // 4 and 5 records 3, 3, 3, because the later ones move up.
        RowIndexes.push_back(display_->IndexOfRow(row));
        // Has to be read while the row is still on display. The value of the last row remains, and
        // Undo uses it to return to the same column.
        PartLeft = row->GetElementRect(row->CurrentElement).Left;
        // A labels-mode field left without elements stays until the record
        // drops its empty fields: the undo gives it its content back.
        Fields.push_back(IsSubfieldRow(row) ? row->GetTag() : nullptr);
        display_->DeleteRow(row);
        record->SetSavedToFile(false);
        record->SetSavedToDatabase(false);
    }
    display_->SaveTagOrder();
    // The rows are the record's already: laid out again, not made anew.
    window_.RedrawRows();
}

void TDeleteTagBatchCommand::Undo() {
    if (RowIndexes.size() != RowCopies.size() || RowIndexes.empty() || !display_) return;
    if (window_.GetCurrentDisplay() != display_) return;
    TMARCRec* record = display_->GetRecord();
    const bool labels = display_->GetMode() == TMARCDisplay::dmLabels;
    if (labels) {
        // Rows of one element: each field takes back the content it had
        // before the deletion, once (every copy holds the whole field).
        std::vector<const TMARCTag*> done;
        // `done` holds the fields already restored. Entries without a field pointer are not put
        // there, so each of those is inserted on its own.
        for (std::size_t i = RowCopies.size(); i-- > 0;) {
            const TMARCTag* copy = RowCopies[i]->GetTag();
            if (!copy) continue;
            const TMARCTag* field = i < Fields.size() ? Fields[i] : nullptr;
            // -1 when the record no longer holds the field, which is then built anew from the copy
            // instead of being written to.
            const int at = field ? record->IndexOfTagObject(field) : -1;
            if (std::find(done.begin(), done.end(), field) != done.end()) continue;
            if (at >= 0 && IsSubfieldRow(RowCopies[i].get())) {
                record->GetTag(at)->SetIndicators(copy->GetIndicators());
                record->GetTag(at)->SetData(copy->GetRawData());
            } else {
                std::string indicators;
                std::string data;
                InsertArguments(*copy, indicators, data);
                record->InsertTag(copy->GetTagCode(), indicators, data);
            }
            if (field) done.push_back(field);
        }
        display_->Refresh();
    } else {
        // Runs backwards because the indexes were taken during the deletion. For 3, 3, 3 the last
        // row goes in at 3 first and each earlier one pushes it down, which gives the old order.
        for (std::size_t i = RowCopies.size(); i-- > 0;)
            if (TMARCDisplayRow* restored = display_->InsertFieldCopy(RowCopies[i]->GetTag(), RowIndexes[i]))
                restored->TakeMeasuredHeights(*RowCopies[i]);
        display_->SaveTagOrder();
    }
    // The index of the row deleted last becomes the current row; it is looked up after the
    // restoring, when the index is valid again.
    TMARCDisplayRow* row = display_->RowAt(RowIndexes.back());
    window_.SetCurrentRow(row);
    if (!row) {
        window_.ShowCurrentPart();
        return;
    }
    window_.MoveToColumn(row, PartLeft);
    // Scrolls to the row after the current one where there is one, so that the restored row does
    // not end up as the last thing looked at.
    TMARCDisplayRow* after = display_->NextRow(row);
    window_.ScrollToRow(after ? after : row);
}

void TAddTagCommand::Execute() {
    if (!display_) return;
    const bool added = display_->GetMode() == TMARCDisplay::dmLabels ? AddFieldWithDialog() : AddTagWithDialog();
    // Taken only when a row was really added. Undo reads -1 as nothing to undo.
    if (added && display_->CurrentRow) RowIndex = display_->IndexOfRow(display_->CurrentRow);
}

bool TAddTagCommand::AddTagWithDialog() {
    TMARCDisplayRow* current = display_->CurrentRow;
    const TMARCTag* tag = current ? current->GetTag() : nullptr;
    TMARCRec* record = display_->GetRecord();
    auto* dialog = Create<TAddTagDlg>(&window_);
    dialog->SetConnection(GetObjectConnection(record));
    dialog->SetRecordKind(record->GetRecordKind(), window_.GetTagPermissionApplier());
    dialog->SetTagNumber(tag ? tag->GetTagCode() : std::string());
    dialog->SetIndicators(tag && !IsRawField(tag) ? tag->GetIndicators() : std::string());
    if (record->GetRecordKind() == kRecordKindHoldings) {
        // Holdings mode gets the number of the next row's tag, or of the current one when no tag
        // follows, or -1 in a display without either. With the cursor on an 852 and an 866 below
        // it, that is 866.
        TMARCDisplayRow* next = current ? display_->NextRow(current) : nullptr;
        const TMARCTag* upper = next && next->GetTag() ? next->GetTag() : tag;
        dialog->SetHoldingsMode(upper ? upper->GetTagNumber() : -1);
    }
    const bool ok = dialog->ShowModal() == mrOk;
    const std::string number = dialog->GetTagNumber();
    const std::string indicators = dialog->GetIndicators();
    // The dialog's position answer means "after the cursor", so it is turned round for AddTag.
    const bool sorted = !dialog->GetTagPosition();
    TComponent::Free(dialog);
    if (!ok) return false;
    std::string code = number;
    // Fills up to three digits: "20" becomes "020". The test above keeps the unsigned subtraction
    // from wrapping round for longer input.
    if (code.size() < 3) code = std::string(3 - code.size(), '0') + code;
    return window_.AddTag(code, indicators, false, sorted, "", "");
}

bool TAddTagCommand::AddFieldWithDialog() {
    TMARCRec* record = display_->GetRecord();
    auto* dialog = Create<TAddFieldDlg>(&window_);
    dialog->SetConnection(GetObjectConnection(record));
    const bool ok = dialog->ShowForNewField(display_->CurrentRow, LanguageTable().LanguageName) == mrOk;
    // Copied out before the dialog is freed, as are the two placement answers.
    const TAddFieldDlg::TAnswer answer = dialog->GetAnswer();
    const bool associate = dialog->GetFieldAssociation() == 1;
    const bool above = dialog->GetFieldPlacement() == 1;
    TComponent::Free(dialog);
    // OK without a tag code adds nothing and counts as a cancelled dialog.
    if (!ok || answer.TagCode.empty()) return false;
    return window_.AddField(answer.Label, answer.TagCode, associate, above, "", answer.Repeatable,
                            answer.SubfieldCode, "", "");
}

void TAddTagCommand::Undo() {
    if (RowIndex == -1 || !display_ || window_.GetCurrentDisplay() != display_) return;
    TMARCDisplayRow* row = display_->RowAt(RowIndex);
    if (!row) return;
    // Chosen before the deletion, while the row can still be asked for its neighbours: the next
    // row, else the one before, else none.
    TMARCDisplayRow* neighbour = display_->NextRow(row);
    if (!neighbour) neighbour = display_->PreviousRow(row);
    // Field and kind of row are also read now, because the row cannot be asked after DeleteRow.
    TMARCTag* field = row->GetTag();
    const bool element = IsSubfieldRow(row);
    display_->DeleteRow(row);
    TMARCRec* record = display_->GetRecord();
    // Deleting an element row can leave its field behind empty. The field goes only if no subfield
    // and no other row of it is left, so adding an element to an existing field does not cost that
    // field on undo.
    if (element && field && field->GetSubfieldCount() == 0 && display_->GetRowsOfField(field).empty())
        record->DeleteTagObject(field);
    display_->SaveTagOrder();
    window_.SetCurrentRow(neighbour);
    if (neighbour) {
        const TElementKind part = DataPart(neighbour);
        if (part != ekNone) window_.EditPart(part, neighbour);
        window_.ScrollToRow(neighbour);
    } else {
        window_.ShowCurrentPart();
    }
    window_.Invalidate();
}

// ---- the stack

void TEditorCommandStack::Push(const std::shared_ptr<IInterface>& item) {
    // Null items are dropped here, so a null from Pop can mean just one thing: the stack is empty.
    if (item) items_.push_back(item);
}

std::shared_ptr<IInterface> TEditorCommandStack::Pop() {
    if (items_.empty()) return nullptr;
    // Moved out before pop_back, which destroys the slot. The caller gets the item added last.
    std::shared_ptr<IInterface> item = std::move(items_.back());
    items_.pop_back();
    return item;
}

// Needed after changes that are no command, which shift rows under the remembered indexes.
// Commands of other displays stay in their order; an item that is no ICommand goes as well, since
// its display cannot be told.
void TEditorCommandStack::DropCommandsOf(const TMARCDisplay* display) {
    std::erase_if(items_, [display](const std::shared_ptr<IInterface>& item) {
        auto command = std::dynamic_pointer_cast<ICommand>(item);
        return !command || command->GetDisplay() == display;
    });
}

ICommandPtr MakeStandardTextCommand(TEditorWindow& window, TTextCommandKind kind) {
    // Building a command just ties it to the window and its current display; nothing is recorded
    // until Execute. A value outside the five kinds falls through to null.
    switch (kind) {
        case TTextCommandKind::tcUpdate: return std::make_shared<TUpdateTextCommand>(window);
        case TTextCommandKind::tcCut: return std::make_shared<TCutTextCommand>(window);
        case TTextCommandKind::tcPaste: return std::make_shared<TPasteTextCommand>(window);
        case TTextCommandKind::tcDelete: return std::make_shared<TDeleteTextCommand>(window);
        case TTextCommandKind::tcBackspace: return std::make_shared<TBackspaceTextCommand>(window);
    }
    return nullptr;
}

}  // namespace halvex
