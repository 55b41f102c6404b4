/*
 * Ties authority records in the MARC editor to the ISBN prefix windows, reached through an
 * interface so that the editor also runs with none installed. One process-wide pointer holds the
 * installed windows, and the menu entries are enabled only while it is set and the record is an
 * authority. Both menu actions ask the server for the record's state before opening a window. The
 * create window also gets the editor as its adder, and lines handed to AddPrefixes become 920
 * fields, saved at once with the record left open.
 */
#include "client/cat/editor/editor_isbn_prefixes.h"

#include "client/cat/editor/editor_window.h"
#include "client/cat/record_files.h"
#include "client/cat/record_updates.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

namespace halvex {

namespace {

// A function-local static is built on first use, so windows can be installed even while other
// static objects are being initialised.
std::shared_ptr<IISBNPrefixWindows>& Windows() {
    static std::shared_ptr<IISBNPrefixWindows> windows;
    return windows;
}

}  // namespace

void SetISBNPrefixWindows(std::shared_ptr<IISBNPrefixWindows> windows) { Windows() = std::move(windows); }
bool ISBNPrefixWindowsInstalled() { return Windows() != nullptr; }

// Callers need no null check: with nothing installed they get a base object whose methods do
// nothing. Don't keep the reference, as a later SetISBNPrefixWindows may release the object behind
// it.
IISBNPrefixWindows& ISBNPrefixWindows() {
    static IISBNPrefixWindows standIn;
    return Windows() ? *Windows() : standIn;
}

std::string ISBNPrefixFieldData(char delimiter, const std::string& line, const std::string& today) {
    const std::string d(1, delimiter);
    return d + "a" + line + " " + d + "y" + today;
}

void TEditorWindow::AddPrefixes(const std::vector<std::string>& lines) {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    // Read once, so that all prefixes of one call carry the same date, even across midnight.
    const std::string today = TodayText();
    for (const std::string& line : lines)
        record->InsertTag("920", "  ", ISBNPrefixFieldData(record->GetSubfieldDelimiter(), line, today));
    RefreshDisplay();
    // The record stays open after its save: the office adds more prefixes.
    KeepAfterSave = true;
    // Both flags hold only during the call below and are cleared right after it, so
    // HandleServerReply sees them only when it runs before UpdateRecordOnServer returns.
    Pending.Save = true;
    UpdateRecordOnServer(2, *record, IsMaskedChecked(), false,
                         [this](TObject* connection, TObject& reply) { HandleServerReply(connection, reply); });
    KeepAfterSave = false;
    Pending.Save = false;
    ISBNPrefixWindows().BringCreateISBNPrefixToFront();
}

int TEditorWindow::ISBNRecordState(TMARCRec& record) {
    TConnection* connection = GetObjectConnection(&record);
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    // A record that is new, has lost its connection or has no control number cannot be looked up,
    // so it gives -1 without a search.
    if (!record.IsAuthority() || !record.GetInDatabase() || !connection || number.empty()) return -1;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                            connection->GetDefaultDatabase(), 1, 12102, number);
        search->GetSearchRequest().SetString(3, "B");
        search->GetSearchRequest().SetString(4, "B");
        search->Execute();
        TXarRecord* found = search->GetState() == ssReady ? search->FindRecord(1) : nullptr;
        if (!found) return -1;
        // A found record of neither kind falls through to -1.
        if (IsTaskPackageRecord(found)) return TaskPackageRecordState(found);
        if (auto* opac = dynamic_cast<TXarOvelOPACRecord*>(found)) return opac->GetRecordState();
    } catch (const std::exception&) {
        // Not known: the commands treat the record as in error.
    }
    return -1;
}

void TEditorWindow::UpdateISBNCommands() {
    TMARCRec* record = GetCurrentRecord();
    const bool authority = record && record->IsAuthority();
    const bool windows = ISBNPrefixWindowsInstalled();
    if (ui::TMenuItem* item = EditorPopUpMenu->FindItemByName("CreateISBNPrefixMenuItem"))
        item->SetEnabled(authority && windows);
    // This entry is also hidden for other records, while the create entry is only disabled. On an
    // authority with no windows installed it shows but cannot be chosen.
    if (ui::TMenuItem* item = EditorPopUpMenu->FindItemByName("GenerateISBNLettersMenuItem")) {
        item->SetEnabled(authority && windows);
        item->SetVisible(authority);
    }
}

void TEditorWindow::CreateISBNPrefixActionExecute() {
    TMARCRec* record = GetCurrentRecord();
    if (!record || !record->IsAuthority()) return;
    // The state is passed on even when it is -1; the letters command below refuses that value.
    ISBNPrefixWindows().ShowCreateISBNPrefixForRecord(*record, *this, ISBNRecordState(*record));
}

void TEditorWindow::GenerateISBNLettersActionExecute() {
    TMARCRec* record = GetCurrentRecord();
    if (!record || !record->IsAuthority()) return;
    const int state = ISBNRecordState(*record);
    // A failed search ends here too, since ISBNRecordState turns exceptions into -1.
    if (state == -1 || state == 2) {
        ui::MessageDlg(GetNewMessage("ISBNLettersErrorState"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    ISBNPrefixWindows().ShowCreateISBNPrefix(*record);
}

}  // namespace halvex
