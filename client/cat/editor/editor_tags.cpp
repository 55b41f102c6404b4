// The tag, field and fixed-field commands of the MARC editor window: adding
// fields and their rows, the tag clipboard's menu commands, the fixed-field
// editors, and the record type and bibliographic-level boxes.

#include <algorithm>
#include <cctype>
#include <optional>

#include "client/cat/editor/bib_level_generator.h"
#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_commands.h"
#include "client/cat/editor/editor_record_area.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/fixedfield/bi_editor.h"
#include "client/cat/fixedfield/fixed_field_editor.h"
#include "client/cat/fixedfield/patron_type_editor.h"
#include "client/cat/fixedfield/patron_types.h"
#include "client/shell/data_modules.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/tag_permissions.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

// A drop-down box's frame and arrow beside its text.
constexpr int kComboChrome = 40;

// At least as wide as the widest of the texts in the control's font, with
// room for a box's frame and arrow: the type or level shown is never cut
// ("(a) Langu").
void FitToTexts(TControl* control, const std::vector<std::string>& texts, int chrome) {
    // The bitmap is never drawn on. Its canvas serves to measure text in the control's own font,
    // so the font must be set before the loop.
    TBitmap measure(8, 8);
    measure.GetCanvas().SetFont(control->GetFont());
    int width = 0;
    for (const std::string& text : texts) width = std::max(width, measure.GetCanvas().TextWidth(text));
    // Each call replaces the former minimum, so a shorter text lets the box shrink again. A widest
    // text of 90 pixels with a chrome of 40 gives 130. The height is left without a minimum.
    control->SetMinSize(width + chrome, 0);
}


// Leading zeros are dropped, so "007" gives 7. Text that does not start with a number, or is
// empty, makes stoi throw and gives -1, which callers test as below zero. Digits followed by other
// characters still count: "24x" gives 24.
int TagNumberOf(const std::string& code) {
    try {
        return std::stoi(code);
    } catch (const std::exception&) {
        return -1;
    }
}

// A null tag gives false, because dynamic_cast of a null pointer is null.
bool IsCoded1xx(const TMARCTag* tag) { return dynamic_cast<const TUNIMARC1xxTag*>(tag) != nullptr; }

// Only the first character is used. An empty type, or a field that does not show a type, is left
// as it is, so callers can pass their argument on without checking.
void SetSpecialType(TMARCTag* field, const std::string& specialType) {
    if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(field); typed && !specialType.empty())
        typed->SetDisplayType(specialType[0]);
}

// The rows' fixed-field rules for a new row.
void ApplyNewRowFlags(TMARCDisplayRow& row) {
    const TMARCTag* tag = row.GetTag();
    if (!tag) return;
    const int number = tag->GetTagNumber();
    // For 006 and 007 a setting decides whether the row may be typed in directly. 008 and the
    // coded UNIMARC fields can be changed only through the fixed-field editor. Rows of other tags
    // keep the flags they were created with.
    if (number == 6 || number == 7) {
        row.Editable = TCatalogingRegistryInterface().GetEdit008InMARCEditor();
        row.UsesFixedFieldEditor = true;
    } else if (number == 8 || IsCoded1xx(tag)) {
        row.Editable = false;
        row.UsesFixedFieldEditor = true;
    }
}

// The format number whose type names a registry format name uses.
int NameFormat(const std::string& registryFormat) {
    // Both UNIMARC variants share one set of type names. A name not listed here falls back to MARC
    // 21.
    if (registryFormat == "CATMARC") return kFormatCATMARC;
    if (registryFormat == "SWEMARC") return kFormatSWEMARC;
    if (registryFormat == "UNIMARC (w/MARC21 Auth)" || registryFormat == "UNIMARC (w/UNIMARC Auth)")
        return kFormatUNIMARCWithMARC21Auth;
    return kFormatMARC21;
}

// One character for each bibliographic type of the format. Their order here is the order of the
// entries in the type box.
std::string BibTypeCodes(int nameFormat) {
    switch (nameFormat) {
        case kFormatCATMARC: return "abcdefghijklor";
        case kFormatSWEMARC: return "acdefgijklmoprtu";
        case kFormatUNIMARCWithMARC21Auth: return "abcdefgijklmr";
        default: return "acdefgijkmoprt";
    }
}

// The code must stay the second character, as in "(a) ...": FindEntry and the change handlers of
// both boxes read it from position 1.
std::string TypeEntry(char code, const std::string& name) { return std::string("(") + code + ") " + name; }

// The entry whose code (second character) is the code or its upper case.
int FindEntry(TComboBox& box, char code) {
    // Only the upper case of the code is tried as well, so 'p' can match "(P)" but 'P' does not
    // match "(p)". The first hit wins, which makes the order of the entries matter. The cast is
    // needed because toupper is undefined for negative char values.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(code)));
    for (int i = 0; i < box.GetItems().GetCount(); ++i) {
        const std::string text = box.GetItems().Get(i);
        if (text.size() > 1 && (text[1] == code || text[1] == upper)) return i;
    }
    return -1;
}

}  // namespace

// ---- adding fields and rows

bool TEditorWindow::AddTag(const std::string& tagCode, const std::string& indicators, bool restricted699Option,
                           bool sorted, const std::string& data, const std::string& specialType) {
    // Permission and number are checked before anything is touched, so a false result leaves the
    // record and the display unchanged.
    if (!current_ || !CanAddTag(tagCode, restricted699Option)) return false;
    const int number = TagNumberOf(tagCode);
    if (number < 0) return false;
    TMARCRec* record = current_->GetRecord();
    // Tag numbers below 10 are control fields, which have no indicators, so those passed in are
    // dropped. The field starts empty and gets its data through the row below.
    TMARCTag* field = record->InsertTag(tagCode, number < 10 ? std::string() : indicators, "");
    // The type is set before the row is made from the field.
    SetSpecialType(field, specialType);
    std::unique_ptr<TMARCDisplayRow> row = TDisplayRowFactory::CreateRow(field);
    if (!data.empty()) row->SetText(ekFieldData, data);
    ApplyNewRowFlags(*row);
    // Runs after ApplyNewRowFlags, so a missing permission overrides whatever the tag's own rules
    // allowed. It only takes editing away. Without an applier there is no such limit.
    if (applier_ && !applier_->CanEditTag(static_cast<std::uint8_t>(record->GetRecordKind()), number))
        row->Editable = false;
    TMARCDisplayRow* currentRow = current_->CurrentRow;
    // Sorted places the row by its number. Otherwise it goes right below the current row, so with
    // row 4 current the index is 5, or to the end when no row is current.
    const int index = sorted ? TMARCDisplay::GetInsertionIndex(number, current_->GetRows())
                             : (currentRow ? current_->IndexOfRow(currentRow) + 1 : current_->GetRowCount());
    current_->InsertRow(index, std::move(row));
    // The order is saved once the new row is in the list, so its place is part of it.
    current_->SaveTagOrder();
    // The new row is in place: the rows are laid out again, not made anew.
    LayoutRows();
    SetUpScrollBar();
    // Selecting comes after the layout, because placing the edit box needs the new row's position.
    SelectTag(field);
    RefreshModifiedPanel();
    return true;
}

// Asks no CanAddTag, so the caller must have settled that the tag may be added. Null means nothing
// was inserted. Otherwise the display owns the row and the pointer serves only for access.
TMARCDisplayRow* TEditorWindow::InsertTagRow(const std::string& tagCode, const std::string& indicators,
                                             const std::string& data, const std::string& specialType) {
    if (!current_) return nullptr;
    const int number = TagNumberOf(tagCode);
    if (number < 0) return nullptr;
    int index = current_->GetRowCount();
    if (TMARCDisplayRow* currentRow = current_->CurrentRow) {
        // With the same number current, the new row follows it directly. Otherwise it goes before
        // the first row with an equal or higher number: among 245, 500 and 650 with 245 current, a
        // new 500 gets index 1 and a 700 goes to the end. Rows without a tag are passed over.
        if (currentRow->GetTag() && currentRow->GetTag()->GetTagNumber() == number) {
            index = current_->IndexOfRow(currentRow) + 1;
        } else {
            for (int i = 0; i < current_->GetRowCount(); ++i) {
                const TMARCTag* tag = current_->RowAt(i)->GetTag();
                if (tag && tag->GetTagNumber() >= number) {
                    index = i;
                    break;
                }
            }
        }
    }
    TMARCRec* record = current_->GetRecord();
    TMARCTag* field = record->InsertTag(tagCode, number < 10 ? std::string() : indicators, "");
    SetSpecialType(field, specialType);
    std::unique_ptr<TMARCDisplayRow> made = TDisplayRowFactory::CreateRow(field);
    if (!data.empty()) made->SetText(ekFieldData, data);
    // The display takes the row over here and made is empty afterwards, so the returned pointer is
    // used from now on.
    TMARCDisplayRow* row = current_->InsertRow(index, std::move(made));
    current_->SaveTagOrder();
    LayoutRows();
    // Positions count from 1, so a value above 0 means the row has this part. A row without one
    // keeps the edit box where it was, which is then placed again after the layout.
    if (row->PositionOfElement(ekFieldData) > 0) EditPart(ekFieldData, row);
    else ShowCurrentPart();
    RefreshModifiedPanel();
    return row;
}

// Has two ways: a new subfield in the current field, or a new field with a labelled row of its
// own. The first returns from inside its block, and everything after it deals with the second.
bool TEditorWindow::AddField(const std::string& label, const std::string& tagCode, bool toCurrentField,
                             bool beforeCurrent, const std::string& data, bool repeatable, char elementCode,
                             const std::string& specialType, const std::string& indicators) {
    if (!current_ || !CanAddTag(tagCode, false)) return false;
    const int number = TagNumberOf(tagCode);
    if (number < 0) return false;
    TMARCRec* record = current_->GetRecord();
    TMARCDisplayRow* currentRow = current_->CurrentRow;
    const int currentIndex = currentRow ? current_->IndexOfRow(currentRow) : -1;
    TMARCTag* currentField = currentRow ? currentRow->GetTag() : nullptr;
    const bool vertical = TCatalogingRegistryInterface().GetLabelLayout() != 0;
    // Control fields, numbered up to 9, have no subfields. With one of them current, the request
    // becomes a new field.
    if (toCurrentField && currentField && currentField->GetTagNumber() > 9) {
        // A new element of the current field, above or below the current one.
        const std::vector<TMARCDisplayRow*> rows = current_->GetRowsOfField(currentField);
        // The row's place among the field's rows serves as the subfield position. With the second
        // of three rows current this is 1, so the new subfield goes to 1 when placed before it and
        // to 2 when placed after. The clamp keeps the position within the subfields the field has.
        const int among = static_cast<int>(std::find(rows.begin(), rows.end(), currentRow) - rows.begin());
        const int position = std::clamp(beforeCurrent ? among : among + 1, 0, currentField->GetSubfieldCount());
        currentField->InsertSubfieldAt(position, std::string(1, elementCode), data);
        // The field's rows are made again from it: the first one always
        // shows the indicators, and the later occurrences move up.
        current_->SaveTagOrder();
        current_->Refresh();
        // Refresh has replaced the rows, so currentRow and the earlier list must not be used any
        // more. The new row is found by its position in a fresh list.
        const std::vector<TMARCDisplayRow*> now = current_->GetRowsOfField(currentField);
        TMARCDisplayRow* row = position < static_cast<int>(now.size()) ? now[static_cast<std::size_t>(position)] : nullptr;
        current_->CurrentRow = row;
        LayoutRows();
        if (row) EditPart(row->PositionOfElement(ekSubfieldData) > 0 ? TElementKind(ekSubfieldData) : row->FirstElement(), row);
        RefreshModifiedPanel();
        return row != nullptr;
    }
    const char delimiter = record->GetSubfieldDelimiter();
    // A data field needs the delimiter and the subfield code in front: code a with "Note" becomes
    // the delimiter followed by "aNote". A control field takes the text as it is.
    const std::string fieldData = number < 10 ? data : std::string(1, delimiter) + elementCode + data;
    // The data goes in with the field here, before the labelled row is built from it.
    TMARCTag* field = record->InsertTag(tagCode, number < 10 ? std::string() : indicators, fieldData);
    SetSpecialType(field, specialType);
    std::unique_ptr<TMARCDisplayRow> row;
    const std::string rowLabel = label;
    // Fields with a type come first because a 007 is also below 10 and would otherwise get the
    // plain control field row, without its type part.
    if (IsTypeDisplayedField(field)) {
        if (vertical) row = std::make_unique<TTypeFixedFieldDisplayRow>(field, rowLabel);
        else row = std::make_unique<THorizontalTypeFixedFieldDisplayRow>(field, rowLabel);
    } else if (number < 10) {
        if (vertical) row = std::make_unique<TFixedFieldDisplayRow>(field, rowLabel);
        else row = std::make_unique<THorizontalFixedFieldDisplayRow>(field, rowLabel);
    } else {
        row = current_->CreateFieldRow(field, rowLabel, vertical, nullptr, 0, repeatable, elementCode);
    }
    ApplyNewRowFlags(*row);
    int index = current_->GetRowCount();
    if (currentIndex >= 0) {
        // The place is taken from the bounds of the whole current field and not from its row. A
        // field with several subfield rows is therefore not split by the new one. An index below 0
        // means no bound was found, and the row goes to the end.
        index = beforeCurrent ? current_->FieldStartIndex(currentIndex) : current_->FieldEndIndex(currentIndex);
        if (index < 0) index = current_->GetRowCount();
    }
    TMARCDisplayRow* inserted = current_->InsertRow(index, std::move(row));
    current_->SaveTagOrder();
    LayoutRows();
    const TElementKind part =
        inserted->PositionOfElement(ekSubfieldData) > 0 ? TElementKind(ekSubfieldData) : inserted->FirstElement();
    // A row without a part to edit is still inserted and counts as success. It just does not get
    // the edit box.
    if (part != ekNone) EditPart(part, inserted);
    RefreshModifiedPanel();
    return true;
}

// A field can have several rows, of which the first is taken. A field without rows in this display
// is ignored.
void TEditorWindow::SelectTag(TMARCTag* field) {
    if (!current_ || !field) return;
    const std::vector<TMARCDisplayRow*> rows = current_->GetRowsOfField(field);
    if (rows.empty()) return;
    TMARCDisplayRow* row = rows.front();
    // Set before the part is checked, so the row becomes the current one even when none of its
    // parts can be edited.
    current_->CurrentRow = row;
    // A 007 opens at its second part and other fields at their last one, which is normally their
    // data.
    TElementKind part = field->GetTagNumber() == 7 ? row->ElementAtPosition(2) : row->LastElement();
    // A part that cannot take the focus gets no edit box, but the row is still brought into view.
    if (part == ekNone || !row->CanFocusElement(part)) {
        ScrollToRow(row);
        return;
    }
    EditPart(part, row);
}

// ---- fixed fields

void TEditorWindow::EditFixedField(TMARCTag* field) {
    if (!current_ || !field) return;
    TMARCRec* record = current_->GetRecord();
    // Without the permission the command ends silently, before any editor opens.
    if (applier_ && !applier_->CanEditTag(static_cast<std::uint8_t>(record->GetRecordKind()), field->GetTagNumber()))
        return;
    const int number = field->GetTagNumber();
    // A blank stands for a type not chosen yet. The user has to give one before the field can be
    // edited.
    if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(field); typed && typed->GetDisplayType() == ' ') {
        MessageDlg(EditorMessage("SpecialTypeCharNeeded", "You must specify the special type of this tag first"),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // The editors write straight into the field, so its state is kept here to tell afterwards
    // whether they changed it.
    const std::string before = field->GetIndicators() + field->GetRawData();
    const std::string secondIndicator = field->GetIndicator2();
    bool biProfile = false;
    try {
        // Installed services take over for all tags. The choice of an editor by tag number below
        // applies only without them.
        if (FixedFieldServicesInstalled()) {
            FixedFieldServices().EditFixedField(*this, *record, *field);
        } else if (number == 30 && Connection && TGeneralParameters(Connection).IsConsortium()) {
            TPatronTypeEditorForm::Execute(std::to_string(Connection->GetCirculationParameters().GetInstitution()),
                                           *field);
        } else if ((number == 998 && secondIndicator == "9") || (number == 697 && secondIndicator == "8") ||
                   (number == 698 && secondIndicator == "9")) {
            // Three pairs of tag and second indicator lead to this editor: 998 with 9, 697 with 8
            // and 698 with 9. Only the last two set the flag, which keeps the edit box from being
            // reloaded further down.
            biProfile = number != 998;
            TBIEditor::Execute(*record, *field);
        } else {
            // Made on first use with the window as its owner, then used again for later fields.
            if (!fixedFieldEditor_) fixedFieldEditor_ = Create<TFixedFieldEditor>(this);
            fixedFieldEditor_->Edit(*record, *field);
        }
    } catch (const std::exception& e) {
        MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The editors change the field without a command.
    if (field->GetIndicators() + field->GetRawData() != before) DropCommandsOf(current_);
    TMARCDisplayRow* row = current_->CurrentRow;
    // The box holds its own copy of the text, which is now old if it stands on this field's data.
    // On another field or another part, such as an indicator, it is left alone.
    if (!biProfile && row && row->GetTag() == field && EditBox &&
        (GetCurrentPart() == ekFieldData || GetCurrentPart() == ekSubfieldData)) {
        SetEditText(row->GetText(GetCurrentPart()));
        // The new text can change the row's height, so the rows are laid out before the box is
        // fitted to them.
        LayoutRows();
        FitEditBox();
    }
    RefreshStatusLine();
    RecordArea->Invalidate();
}

void TEditorWindow::EditorEdit008Click() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    const int kind = record->GetRecordKind();
    const bool unimarc = record->GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth &&
                         (kind == kRecordKindBib || kind == kRecordKindAuthority);
    // UNIMARC bibliographic and authority records keep their coded data in field 100, where the
    // other records have an 008.
    const int number = unimarc ? 100 : 8;
    const std::vector<TMARCDisplayRow*> rows = current_->GetRowsOfTag(number, 0);
    if (!rows.empty()) {
        TMARCDisplayRow* row = rows.front();
        const TElementKind part = row->PositionOfElement(ekFieldData) > 0 ? ekFieldData : ekSubfieldData;
        // The edit box is moved to the field first. EditFixedField reloads the box only when it
        // stands on the edited field, so the result then shows at once.
        EditPart(part, row);
        EditFixedField(row->GetTag());
        return;
    }
    // The field can be in the record without having a row. It is then edited directly and the
    // display is built again. A record without the field is left unchanged.
    if (TMARCTag* field = record->FindTag(number, 0)) {
        EditFixedField(field);
        RefreshDisplay();
    }
}

// ---- menu commands

void TEditorWindow::AddTagOrFieldMenuItemClick() {
    // Ends the current run of typing, so later keys start a new step for undo and do not join one
    // from before this command.
    CloseTypingRun();
    SetActiveEditor(this);
    // The command is carried out first and then handed to the window's list, which shares its
    // ownership.
    auto command = std::make_shared<TAddTagCommand>(*this);
    command->Execute();
    PushCommand(command);
}

void TEditorWindow::CopyTagOrFieldMenuItemClick() {
    SetActiveEditor(this);
    TEditorHelper::CopyRows();
    // Remembers which display the rows came from, because PasteToAll is given that display as its
    // source. Copying changes no field, so the typing run may stay open.
    tagClipboardSource_ = current_;
    RefreshMainCommands();
}

void TEditorWindow::PasteTagOrFieldMenuItemClick() {
    CloseTypingRun();
    SetActiveEditor(this);
    try {
        TEditorHelper::Paste(false);
    } catch (const std::exception& e) {
        MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
    }
    // Also reached after a failed paste, so the panel shows the record's state in both cases.
    RefreshModifiedPanel();
}

// This window's own source comes first, then the first open editor window that has one. Rows
// copied in one window can thus be pasted from another. The list also holds editors of other
// kinds, which the cast skips. Null means no window has copied.
TMARCDisplay* TEditorWindow::GetTagClipboardSource() const {
    if (tagClipboardSource_) return tagClipboardSource_;
    for (ICatEditor* editor : GetOpenEditors())
        if (auto* window = dynamic_cast<TEditorWindow*>(editor); window && window->tagClipboardSource_)
            return window->tagClipboardSource_;
    return nullptr;
}

void TEditorWindow::PasteTagOrFieldToAllMenuItemClick() {
    CloseTypingRun();
    TEditorHelper::PasteToAll(GetTagClipboardSource());
    RefreshModifiedPanel();
}

void TEditorWindow::PasteTagMenuItemClick() {
    CloseTypingRun();
    SetActiveEditor(this);
    TEditorHelper::PasteTags(false);
}

void TEditorWindow::PasteFieldMenuItemClick() {
    CloseTypingRun();
    SetActiveEditor(this);
    TEditorHelper::PasteField();
}

void TEditorWindow::DeleteTagOrFieldMenuItemClick() {
    CloseTypingRun();
    SetActiveEditor(this);
    TEditorHelper::DeleteRows(*commands_);
    RefreshModifiedPanel();
}

// ---- record type and level

void TEditorWindow::FillTypeBoxes() {
    // Both boxes are emptied before the record is looked at, so without a record no entries of the
    // previous one remain.
    TypeComboBox->Clear();
    BibLevelComboBox->Clear();
    TMARCRec* record = GetCurrentRecord();
    if (!record) {
        UpdateCreateMultiplePanel();
        return;
    }
    // Without the program's module, one of this call's own: a module kept
    // for later stays registered with the application after the program ends.
    std::optional<TMARCLeaderFieldNamesModule> fallback;
    // The reference below may point into this object, so it has to live until the boxes are
    // filled. It is made only when the shared module is absent.
    if (!MARCLeaderFieldNamesModule) fallback.emplace(nullptr);
    const TMARCLeaderFieldNamesModule& names = MARCLeaderFieldNamesModule ? *MARCLeaderFieldNamesModule : *fallback;
    // The names follow the format chosen in the settings and not the format of the record.
    const int nameFormat = NameFormat(TCatalogingRegistryInterface().GetBibliographicMARCFormatName());
    TStrings& items = TypeComboBox->GetItems();
    auto addBib = [&] {
        for (const char code : BibTypeCodes(nameFormat)) items.Add(TypeEntry(code, names.GetRecordTypeName(nameFormat, code)));
    };
    auto addAuthority = [&] {
        // UNIMARC authority records use type x, the other formats z.
        const char code = record->GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth ? 'x' : 'z';
        items.Add(TypeEntry(code, names.GetAuthorityTypeName(code)));
    };
    auto addHoldings = [&] {
        for (const char code : std::string("vxy")) items.Add(TypeEntry(code, names.GetHoldingsTypeName(code)));
    };
    auto addCommunity = [&] { items.Add(TypeEntry('q', names.GetCommunityInfoTypeName('q'))); };
    auto addPatron = [&] { items.Add(TypeEntry('P', names.GetPatronTypeName('P'))); };
    auto addNote = [&] { items.Add(TypeEntry('l', names.GetNoteTypeName('l'))); };
    auto addAll = [&] {
        addBib();
        addCommunity();
        addHoldings();
        addAuthority();
        addPatron();
        addNote();
    };
    const char code = TMARCGeneralAdapter::GetRecordType(*record);
    const TGlobals& globals = Globals();
    // A workform can become a record of any kind, so it gets every group. For other records the
    // first matching set decides. Type l is also a bibliographic code in CATMARC, so a note record
    // is recognised only by type and level l together. A code that fits nowhere gets every group
    // too.
    if (record->GetIsWorkform()) addAll();
    else if (InCharSet(globals.GetBibTypes(), code)) addBib();
    else if (InCharSet(globals.GetCommunityTypes(), code)) addCommunity();
    else if (InCharSet(globals.GetAuthorityTypes(), code) && record->IsAuthority()) addAuthority();
    else if (InCharSet(globals.GetHoldingsTypes(), code)) addHoldings();
    else if (InCharSet(globals.GetPatronTypes(), code)) addPatron();
    else if (InCharSet(globals.GetNoteTypes(), code) && TMARCGeneralAdapter::GetBibLevel(*record) == 'l') addNote();
    else addAll();
    // A code without an entry gets one of its own at the end, so the box shows the record's real
    // type and not a neighbouring one.
    int index = FindEntry(*TypeComboBox, code);
    if (index < 0) index = items.Add(TypeEntry(code, EditorMessage("UnknownType", "Unknown type")));
    TypeComboBox->SetItemIndex(index);
    FitToTexts(TypeComboBox, {TypeComboBox->GetText()}, kComboChrome);
    // Comes last because the levels on offer depend on the record's type.
    FillBibLevelBox();
}

void TEditorWindow::FillBibLevelBox() {
    BibLevelComboBox->Clear();
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    TLevelItems levels;
    // The generator works out which levels suit this record. The list may come back empty, which
    // is handled below.
    TBibLevelGenerator(*record, GetObjectConnection(record)).Generate(levels);
    TStrings& items = BibLevelComboBox->GetItems();
    for (const TLevelItem& level : levels) items.Add(level.Text);
    const char level = GetRecordBibLevel(*record);
    const std::string unknown =
        TypeEntry(level, EditorMessage("UnknownOrInappropriateBibLevel", "Unknown or inappropriate bib level"));
    // A holdings record without levels keeps an empty box with nothing selected. For other records
    // the level found is shown as unknown, so the user can still see its code.
    if (levels.empty()) {
        if (record->GetRecordKind() != kRecordKindHoldings) BibLevelComboBox->SetItemIndex(items.Add(unknown));
        FitToTexts(BibLevelComboBox, {BibLevelComboBox->GetText()}, kComboChrome);
        UpdateCreateMultiplePanel();
        return;
    }
    int index = FindEntry(*BibLevelComboBox, level);
    // A level outside the list is added at the end, so filling the box never changes the level
    // stored in the record.
    if (index < 0) index = items.Add(unknown);
    BibLevelComboBox->SetItemIndex(index);
    FitToTexts(BibLevelComboBox, {BibLevelComboBox->GetText()}, kComboChrome);
    UpdateCreateMultiplePanel();
}

void TEditorWindow::TypeComboBoxChange() {
    TMARCRec* record = GetCurrentRecord();
    const int index = TypeComboBox->GetItemIndex();
    if (!record || index < 0) return;
    const std::string text = TypeComboBox->GetItems().Get(index);
    // The code is read from position 1, so a shorter text has none and is ignored.
    if (text.size() < 2) return;
    TMARCGeneralAdapter::SetRecordType(*record, text[1]);
    FitToTexts(TypeComboBox, {text}, kComboChrome);
    // The type is changed without a command, so the steps recorded before it are dropped and
    // cannot be undone across the change.
    DropCommandsOf(current_);
    // The new type must already be in the record here, because the list of levels is worked out
    // from it.
    FillBibLevelBox();
    // Labels depend on the record type, so the rows are made anew in labels mode. In tags mode
    // they stay as they are.
    if (current_->GetMode() == TMARCDisplay::dmLabels) RefreshDisplay();
    // The choices for a 007 also follow the type: type q has a single entry and type z has none.
    BuildFF007PopupMenu();
    RefreshStatusLine();
    RefreshModifiedPanel();
}

void TEditorWindow::BibLevelComboBoxChange() {
    TMARCRec* record = GetCurrentRecord();
    const int index = BibLevelComboBox->GetItemIndex();
    if (!record || index < 0) return;
    const std::string text = BibLevelComboBox->GetItems().Get(index);
    if (text.size() < 2) return;
    FitToTexts(BibLevelComboBox, {text}, kComboChrome);
    // Read before the level is stored, because the new level can turn the record into another
    // kind. The comparison below needs the old value.
    const int kind = record->GetRecordKind();
    // Authority records store their level by a way of their own, and the tag it needs is ensured
    // first. The other records take it through the general adapter.
    if (InCharSet(Globals().GetAuthorityTypes(), TMARCGeneralAdapter::GetRecordType(*record))) {
        EnsureHalvexTag(*record);
        SetRecordBibLevel(*record, text[1]);
    } else {
        TMARCGeneralAdapter::SetBibLevel(*record, text[1]);
    }
    DropCommandsOf(current_);
    // Unlike a change of type, a new level calls for new labels only when it has changed the kind
    // of record.
    if (record->GetRecordKind() != kind && current_->GetMode() == TMARCDisplay::dmLabels) RefreshDisplay();
    UpdateCreateMultiplePanel();
    RefreshStatusLine();
    RefreshModifiedPanel();
}

}  // namespace halvex
