// Strings the cataloguer inserts by a key or from "Insert String", the
// Unicode control characters, labels mode for every open record, and F1 in
// the record type and level boxes.

#include <algorithm>

#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/help_service.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/marc_display.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/editor_shortcuts.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

struct TControlCharacter {
    const char* Name;
    const char* Caption;
    char32_t Character;
};

const TControlCharacter kControlCharacters[] = {
    {"LeftToRightMark", "LRM Left-to-Right Mark", 0x200E},
    {"RightToLeftMark", "RLM Right-to-left Mark", 0x200F},
    {"ZeroWidthJoiner", "ZWJ Zero Width Joiner", 0x200D},
    {"ZeroWidthNonJoiner", "ZWNJ Zero Width Non-Joiner", 0x200C},
    {"LeftToRightEmbedding", "LRE Left-to-Right Embedding", 0x202A},
    {"RightToLeftEmbedding", "RLE Right-to-Left Embedding", 0x202B},
    {"StartOfLeftToRightOverride", "LRO Start of Left-to-Right Override", 0x202D},
    {"StartOfRightToLeftOverride", "RLO Start of Right-to-Left Override", 0x202E},
    {"PopDirectionalFormatting", "PDF Pop Directional Formatting", 0x202C},
    {"NationalDigitShapesSubstitution", "NADS National Digit Shapes Substitution", 0x206E},
    {"NominalEuropeanDigitShapes", "NODS Nominal (European) Digit Shapes", 0x206F},
    {"ActivateSymmetricSwapping", "ASS Activate Symmetric Swapping", 0x206B},
    {"InhibitSymmetricSwapping", "ISS Inhibit Symmetric Swapping", 0x206A},
    {"ActivateArabicFormShaping", "AAFS Activate Arabic Form Shaping", 0x206D},
    {"InhibitArabicFormShaping", "IAFS Inhibit Arabic Form Shaping", 0x206C},
};

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::size_t OffsetOfChars(const std::string& text, int chars) {
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n < chars; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

std::string WithoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// The help file and context shown, the previous help file put back.
void ShowHelpFile(const std::string& file, int context) {
    const std::shared_ptr<IHelpService>& help = Globals().GetHelpService();
    if (!help) return;
    const std::string previous = help->GetHelpFile();
    help->SetHelpFile(file);
    try {
        help->ShowHelpContext(context);
    } catch (...) {
        help->SetHelpFile(previous);
        throw;
    }
    help->SetHelpFile(previous);
}

}  // namespace

void TEditorWindow::BuildInsertMenus() {
    InsertStringMenuItem = EditorPopUpMenu->FindItemByName("InsertStringMenuItem");
    if (InsertStringMenuItem) {
        const std::shared_ptr<TShortCutList> list = TCatalogingRegistryInterface().GetEditorShortCuts();
        int index = 0;
        if (list)
            for (const std::shared_ptr<IShortCut>& shortcut : *list) {
                if (!shortcut) continue;
                auto* item = new TMenuItem(this);
                item->SetName("ShtCut" + std::to_string(index++) + "MenuItem");
                item->SetCaption(shortcut->GetText());
                item->SetShortCut(shortcut->GetShortCut());
                item->OnClick = [this, item](TObject*) { InsertTextAtCaret(WithoutAmpersands(item->GetCaption())); };
                InsertStringMenuItem->Add(item);
            }
        InsertStringMenuItem->SetEnabled(index > 0);
    }
    InsertUnicodeControlCharacterMenuItem = EditorPopUpMenu->FindItemByName("InsertUnicodeControlCharacterMenuItem");
    if (InsertUnicodeControlCharacterMenuItem) {
        InsertUnicodeControlCharacterMenuItem->SetEnabled(true);
        for (const TControlCharacter& control : kControlCharacters) {
            auto* item = new TMenuItem(this);
            item->SetName(std::string(control.Name) + "MenuItem");
            item->SetCaption(control.Caption);
            const char32_t character = control.Character;
            item->OnClick = [this, character](TObject*) { InsertControlCharacter(character); };
            InsertUnicodeControlCharacterMenuItem->Add(item);
        }
    }
    TypeComboBox->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { TypeComboBoxKeyDown(key, shift); };
    BibLevelComboBox->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        BibLevelComboBoxKeyDown(key, shift);
    };
}

void TEditorWindow::InsertTextAtCaret(const std::string& text) {
    TMARCDisplayRow* row = GetCurrentRow();
    if (!EditBox || !current_ || !row || EditBox->GetReadOnly()) return;
    const int caret = EditBox->GetSelStart();
    // One undoable step of its own.
    CloseTypingRun();
    typingRunDisplay_ = current_;
    typingRunRow_ = current_->IndexOfRow(row);
    typingRunCaret_ = caret;
    if (const auto& factory = GetTextCommandFactory())
        if (ICommandPtr command = factory(*this, TTextCommandKind::tcUpdate)) {
            command->Execute();
            PushCommand(std::move(command));
        }
    CloseTypingRun();
    const std::string now = EditBox->GetText();
    const std::size_t at = OffsetOfChars(now, caret);
    const std::size_t end = OffsetOfChars(now, caret + EditBox->GetSelLength());
    EditBox->SetText(now.substr(0, at) + text + now.substr(end));
    EditBox->SetSelStart(caret + TStringWizard::UTF8CharCount(text));
    EditBox->SetSelLength(0);
    RefreshModifiedPanel();
}

void TEditorWindow::InsertControlCharacter(char32_t character) { InsertTextAtCaret(Utf8Of(character)); }

bool TEditorWindow::HandleShortCutKey(TKey key, TShiftState shift) {
    if (!(shift & (ssShift | ssAlt | ssCtrl))) return false;
    const TElementKind part = GetCurrentPart();
    if (part != ekFieldData && part != ekSubfieldData) return false;
    if (!InsertStringMenuItem) return false;
    const TShortCut value = ShortCut(key, shift & (ssShift | ssAlt | ssCtrl));
    for (int i = 0; i < InsertStringMenuItem->GetCount(); ++i) {
        TMenuItem* item = InsertStringMenuItem->GetItem(i);
        if (item->GetShortCut() != value) continue;
        InsertTextAtCaret(WithoutAmpersands(item->GetCaption()));
        return true;
    }
    return false;
}

void TEditorWindow::SetLabelsMode(bool on) {
    CloseTypingRun();
    for (int i = 0; i < GetDisplayCount(); ++i)
        GetDisplay(i)->SetMode(on ? TMARCDisplay::dmLabels : TMARCDisplay::dmTags);
    if (!current_) return;
    SetMenuCaptionsForMode();
    LayoutRows();
    SetUpScrollBar();
    if (TMARCDisplayRow* first = current_->RowAt(0)) EditPart(first->FirstElement(), first);
    else ShowCurrentPart();
}

void TEditorWindow::TypeComboBoxKeyDown(TKey& key, TShiftState) {
    if (key != vk::F1) return;
    key = 0;
    const TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    if (record->GetIsWorkform()) {
        const std::string name = record->GetRecordFormat() == 2 ? "Help/CatLeader06.hlp" : "Help/Leader06.hlp";
        ShowHelpFile(Globals().GetProgramFolder() + name, 1);
        return;
    }
    Globals().ShowHelp(record->GetRecordFormat(), record->GetRecordKind(),
                       Globals().GetEditorHelpContext(record->GetRecordKind()));
}

void TEditorWindow::BibLevelComboBoxKeyDown(TKey& key, TShiftState) {
    if (key != vk::F1) return;
    key = 0;
    const TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    Globals().ShowHelp(record->GetRecordFormat(), record->GetRecordKind(),
                       Globals().GetBibLevelHelpContext(record->GetRecordKind()));
}

}  // namespace halvex
