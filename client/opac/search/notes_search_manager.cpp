/*
 * Finds, shows or starts the note of one item or holdings record. The CreateFor methods build or
 * extract the note's key and pass it to Create, which wraps a term search for it in a manager.
 * ShowResults then runs the search and picks an outcome: an error message, the note found, the
 * editor for a new note, or an information message. The editor is a process-wide plug-in, set
 * through SetNoteEditorManager and looked up at the moment it is needed.
 */
#include "client/opac/search/notes_search_manager.h"

#include <cstdio>

#include "client/opac/opac_module.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

constexpr int kNoteKeyUse = 12;
constexpr int kPresentCount = 5;

// A function-local static exists from its first use, so the editor module can plug itself in
// during static initialization too.
std::shared_ptr<INoteEditorManager>& EditorManager()
{
    static std::shared_ptr<INoteEditorManager> manager;
    return manager;
}

}  // namespace

TConnection* CurrentNotesConnection();

void SetNoteEditorManager(std::shared_ptr<INoteEditorManager> manager) { EditorManager() = std::move(manager); }
INoteEditorManager* GetNoteEditorManager() { return EditorManager().get(); }

std::string TNotesSearchManager::NoteKey(const std::string& prefix, int id)
{
    char digits[32];
    // The precision pads with zeros but never cuts: 42 gives 000000042, and 1234567890 keeps its
    // ten digits.
    std::snprintf(digits, sizeof digits, "%.9d", id);
    return prefix + digits;
}

int TNotesSearchManager::IdOfKey(const std::string& key)
{
    std::string rest;
    // The item prefix is tried first and only the first match is removed, so OVELNOTEI000000042
    // leaves 000000042.
    for (const char* prefix : {kItemNotePrefix, kHoldingsNotePrefix}) {
        const size_t at = key.find(prefix);
        if (at == std::string::npos) continue;
        rest = key;
        rest.erase(at, std::string(prefix).size());
        break;
    }
    // A key whose rest is no number has no id (rather than an exception).
    if (rest.empty() || rest.size() > 10) return -1;
    // Ten digits at most fit easily in 64 bits, so the int range can be tested after the loop:
    // 2147483648 passes the length test but gives -1 below.
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value > 0x7fffffff ? -1 : static_cast<int>(value);
}

TNotesSearchManager::TNotesSearchManager(TAPISearchPtr search, TMARCRec* templateRecord, bool mayEdit, int id,
                                         bool itemNote, bool holdingsNote)
    : TTitlesSearchManager(std::move(search), false, -1),
      template_(templateRecord),
      id_(id),
      itemNote_(itemNote),
      holdingsNote_(holdingsNote),
      mayEdit_(mayEdit)
{
}

TConnection* CurrentNotesConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::Create(TConnection* connection, const std::string& key,
                                                                 TMARCRec* templateRecord, bool mayEdit, int id,
                                                                 bool itemNote, bool holdingsNote)
{
    if (!connection) return nullptr;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", kPresentCount, kNoteKeyUse, key);
    return std::make_shared<TNotesSearchManager>(std::move(search), templateRecord, mayEdit, id, itemNote,
                                                 holdingsNote);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForItem(TMARCRec* templateRecord, bool mayEdit,
                                                                        int itemId)
{
    return CreateForItem(CurrentNotesConnection(), templateRecord, mayEdit, itemId);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForHoldings(TMARCRec* templateRecord, bool mayEdit,
                                                                            int holdingsId)
{
    return CreateForHoldings(CurrentNotesConnection(), templateRecord, mayEdit, holdingsId);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForNote(const TMARCRec& noteRecord)
{
    return CreateForNote(CurrentNotesConnection(), noteRecord);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForItem(TConnection* connection,
                                                                        TMARCRec* templateRecord, bool mayEdit,
                                                                        int itemId)
{
    return Create(connection, NoteKey(kItemNotePrefix, itemId), templateRecord, mayEdit, itemId, true, false);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForHoldings(TConnection* connection,
                                                                            TMARCRec* templateRecord, bool mayEdit,
                                                                            int holdingsId)
{
    return Create(connection, NoteKey(kHoldingsNotePrefix, holdingsId), templateRecord, mayEdit, holdingsId, false,
                  true);
}

std::shared_ptr<TNotesSearchManager> TNotesSearchManager::CreateForNote(TConnection* connection,
                                                                        const TMARCRec& noteRecord)
{
    std::string key;
    for (int i = 0; i < noteRecord.GetTagCount(); ++i) {
        const TMARCTag* tag = noteRecord.GetTag(i);
        if (tag && tag->GetTagNumber() == 35) {
            // Only the first 035 counts, even when a later one would hold a key.
            key = tag->GetSubfield('a', 0);
            break;
        }
    }
    if (key.empty())
        throw Exception("TNotesSearchManager constructor: received invalid note record. Cannot show the record.");
    const bool item = key.find(kItemNotePrefix) != std::string::npos;
    const bool holdings = key.find(kHoldingsNotePrefix) != std::string::npos;
    // The note exists already, so there is no template and no edit right; ShowResults therefore
    // never hands the editor a null template from here. A key with neither prefix gives id -1 and
    // both flags false.
    return Create(connection, key, nullptr, false, IdOfKey(key), item, holdings);
}

void TNotesSearchManager::ShowResults(bool)
{
    EnsureExecuted();
    // The order of these tests matters: a count of zero means a missing note only once diagnostics
    // and transport failures are ruled out.
    if (search_->GetDiagnosticCount() > 0) {
        Report(search_->GetDiagnostic(0)->GetMessage());
        return;
    }
    // A transport failure is reported through the connection; it is no
    // proof that the note is missing.
    if (!search_->GetSearchResponse() && search_->InErrorState()) return;
    if (GetCount() > 0) {
        ShowSingle();
        return;
    }
    if (mayEdit_) {
        if (INoteEditorManager* editor = GetNoteEditorManager()) {
            // The CreateFor methods that pass on an edit right set exactly one of the two flags,
            // so testing the item flag is enough.
            if (itemNote_)
                editor->CreateItemNoteRecord(template_, id_);
            else
                editor->CreateHoldingsNoteRecord(template_, id_);
        }
        return;
    }
    ui::MessageDlg(GetOPACMessage("NoEditPermissionForNotes"), ui::TMsgDlgType::mtInformation, ui::mbOK);
}

void TNotesSearchManager::ShowSingle()
{
    if (!GetRecord(1)) return;
    // shared_from_this needs a manager that a shared_ptr already owns, which make_shared in Create
    // provides. For a holdings note the item id is passed as -1.
    GetOPACWindows().ShowNoteRecord(shared_from_this(), holdingsNote_, itemNote_ ? id_ : -1);
}

}  // namespace halvex
