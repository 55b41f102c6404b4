// Publication patterns of holdings records from the MARC editor: the
// serials module's pattern editor over a new pattern or the current 853,
// and the pattern store's Save, Load and Delete windows, reached through
// ISerialPatterns.

#include <algorithm>
#include <memory>
#include <string>

#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

namespace halvex {

using namespace ui;

namespace {

std::shared_ptr<ISerialPatterns>& Patterns() {
    static std::shared_ptr<ISerialPatterns> patterns = std::make_shared<ISerialPatterns>();
    return patterns;
}

struct TPatternItem {
    const char* Name;
    const char* Caption;
    bool On853;
    void (TEditorWindow::*Click)();
};

const TPatternItem kPatternItems[] = {
    {"AddNewSerialsPattern", "Add New Serials Pattern", false, &TEditorWindow::AddNewSerialsPatternClick},
    {"Edit853TagPattern", "Edit 853 Tag Pattern", true, &TEditorWindow::Edit853TagPatternClick},
    {"SavePattern", "Save Pattern to Database...", true, &TEditorWindow::SavePatternMenuItemClick},
    {"LoadPattern", "Load Pattern from Database...", false, &TEditorWindow::LoadPatternMenuItemClick},
    {"DeletePattern", "Delete Pattern from Database...", false, &TEditorWindow::DeletePatternMenuItemClick},
};

// Every 853 of the record, to tell whether the pattern editor changed any.
std::string PatternFields(const TMARCRec& record) {
    std::string text;
    for (int i = 0; const TMARCTag* field = record.FindTag(853, i); ++i)
        text += TEditorWindow::PatternText(*field) + '\n';
    return text;
}

bool IsHoldings(const TMARCRec* record) { return record && record->GetRecordKind() == kRecordKindHoldings; }

}  // namespace

void SetSerialPatterns(std::shared_ptr<ISerialPatterns> patterns) {
    Patterns() = patterns ? std::move(patterns) : std::make_shared<ISerialPatterns>();
}
ISerialPatterns& SerialPatterns() { return *Patterns(); }

std::string TEditorWindow::PatternText(const TMARCTag& field) {
    const std::string first = field.GetIndicator1();
    const std::string second = field.GetIndicator2();
    return (first.empty() ? " " : first.substr(0, 1)) + (second.empty() ? " " : second.substr(0, 1)) + field.GetData();
}

bool TEditorWindow::PassesPatternTest(const TMARCTag& field) {
    // The pattern's captions, units, continuity, frequency, calendar change
    // and regularity, and what the pattern editor carries over unchanged.
    static const std::string kept = "abcdefghijklmuvwxy368otz";
    for (int i = 0; i < field.GetSubfieldCount(); ++i)
        if (kept.find(field.GetSubfieldCodeAt(i)) == std::string::npos) return false;
    return true;
}

// ---- menus

void TEditorWindow::BuildSerialPatternMenus() {
    for (const TPatternItem& entry : kPatternItems) {
        auto click = entry.Click;
        if (TMenuItem* item = EditorPopUpMenu->FindItemByName(std::string(entry.Name) + "MenuItem"))
            item->OnClick = [this, click](TObject*) { (this->*click)(); };
        auto* item = new TMenuItem(this);
        item->SetName(std::string(entry.Name) + "MainMenuItem");
        item->SetCaption(entry.Caption);
        item->OnClick = [this, click](TObject*) { (this->*click)(); };
        MARCEditorMenu->Add(item);
    }
    UpdateSerialPatternItems();
}

void TEditorWindow::UpdateSerialPatternItems() {
    const bool holdings = IsHoldings(GetCurrentRecord());
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    const bool on853 = holdings && field && field->GetTagNumber() == 853;
    for (const TPatternItem& entry : kPatternItems) {
        const bool enabled = entry.On853 ? on853 : holdings;
        if (TMenuItem* item = EditorPopUpMenu->FindItemByName(std::string(entry.Name) + "MenuItem"))
            item->SetEnabled(enabled);
        if (TMenuItem* item = MARCEditorMainMenu->FindItemByName(std::string(entry.Name) + "MainMenuItem"))
            item->SetEnabled(enabled);
    }
}

// ---- the pattern editor

void TEditorWindow::EditSerialsPattern(TMARCTag* field) {
    TMARCRec* record = GetCurrentRecord();
    if (!IsHoldings(record)) return;
    CloseTypingRun();
    patternFieldsBefore_ = PatternFields(*record);
    SerialPatterns().EditPattern(*this, *record, field, [this] { HandleUpdateEvent(); });
}

void TEditorWindow::AddNewSerialsPatternClick() { EditSerialsPattern(nullptr); }

void TEditorWindow::Edit853TagPatternClick() {
    TMARCDisplayRow* row = GetCurrentRow();
    TMARCTag* field = row ? row->GetTag() : nullptr;
    if (!IsHoldings(GetCurrentRecord()) || !field || field->GetTagNumber() != 853) return;
    if (!PassesPatternTest(*field) &&
        MessageDlg(FormMessage("UnsupportedPattern",
                               "Some data from the existing 853 tag cannot be displayed in the Pattern Editor - "
                               "data may be lost from the 853 tag if you proceed.  Continue?"),
                   TMsgDlgType::mtWarning, mbYesNo) != mrYes)
        return;
    EditSerialsPattern(field);
}

void TEditorWindow::HandleUpdateEvent() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    // The editor's commands find their rows by index: after a change to
    // the fields they can no longer be undone.
    const std::string now = PatternFields(*record);
    if (now != patternFieldsBefore_) {
        patternFieldsBefore_ = now;
        DropCommandsOf(current_);
        record->SetSavedToFile(false);
        record->SetSavedToDatabase(false);
    }
    RefreshDisplay();
    RefreshModifiedPanel();
}

// ---- the pattern store

TConnection* TEditorWindow::PatternConnection() {
    if (TConnection* connection = GetObjectConnection(GetCurrentRecord())) return connection;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

void TEditorWindow::SavePatternMenuItemClick() {
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    if (!IsHoldings(GetCurrentRecord()) || !field || field->GetTagNumber() != 853) return;
    SerialPatterns().SavePattern(PatternConnection(), PatternText(*field));
}

void TEditorWindow::LoadPatternMenuItemClick() {
    TMARCRec* record = GetCurrentRecord();
    if (!IsHoldings(record)) return;
    const std::string text = SerialPatterns().LoadPattern(PatternConnection());
    if (text.empty()) return;
    CloseTypingRun();
    // The record's 853 takes the pattern: indicators, then the data text.
    const std::string indicators = text.substr(0, std::min<std::size_t>(2, text.size()));
    const std::string data = text.size() > 2 ? text.substr(2) : std::string();
    if (TMARCTag* field = record->FindTag(853, 0)) {
        field->SetIndicator1(indicators.substr(0, 1));
        field->SetIndicator2(indicators.size() > 1 ? indicators.substr(1, 1) : std::string(" "));
        field->SetData(data);
    } else {
        record->InsertTag("853", indicators.size() == 2 ? indicators : indicators + " ", data);
    }
    DropCommandsOf(current_);
    record->SetSavedToFile(false);
    record->SetSavedToDatabase(false);
    RefreshDisplay();
    RefreshModifiedPanel();
}

void TEditorWindow::DeletePatternMenuItemClick() {
    if (IsHoldings(GetCurrentRecord())) SerialPatterns().DeletePattern(PatternConnection());
}

}  // namespace halvex
