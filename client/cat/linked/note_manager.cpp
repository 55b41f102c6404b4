/*
 * Runs its tests from cheap to costly and remembers the outcome. CanEditNote looks for a kept
 * answer first; failing that, Check asks the connection's permissions, reads the record number out
 * of the note's key and lets the item or holdings helper fetch that record and put it to the
 * installed functions. Those functions, the kept answers and the reports are function-local
 * statics shared by all TNoteManager objects, so installing new functions must also drop the
 * answers.
 */
#include "client/cat/linked/note_manager.h"

#include <cctype>
#include <map>
#include <tuple>

#include "client/opac/search/search_start.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_permissions.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace {

constexpr const char* kItemKey = "OVELNOTEI";
constexpr const char* kHoldingsKey = "OVELNOTEH";
constexpr int kHoldingsUse = 12104;
constexpr std::uint8_t kSessionBusy = 2;

TNoteAccess& Access()
{
    static TNoteAccess access;
    return access;
}

std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

// (note, its 035 $a, connection) to the answer.
using TNoteKey = std::tuple<const TMARCRec*, std::string, const TConnection*>;
// The text is part of the key, so a changed 035 misses the old entry and is checked anew. The two
// pointers serve as identities only and are not followed from here.
std::map<TNoteKey, bool>& Cache()
{
    static std::map<TNoteKey, bool> cache;
    return cache;
}

class TNoteConnectionPermissions : public IRecordPermissionSource {
public:
    explicit TNoteConnectionPermissions(TConnection& connection) : connection_(connection) {}
    bool IsOwnServer() const override { return connection_.GetServerKind() == 0; }
    bool PermissionDenied(const std::string& key) const override { return connection_.PermissionDenied(key); }
    std::string GetInfo() const override { return connection_.GetInfo(); }

private:
    TConnection& connection_;
};

TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

std::string NoteText(const TMARCRec* note)
{
    const TMARCTag* field = note ? note->FindTag(35, 0) : nullptr;
    return field ? field->GetRawSubfield('a', 0) : "";
}

// The number after the key; nullopt when the rest is no number.
std::optional<int64_t> NumberAfter(const std::string& text, size_t keyEnd)
{
    std::string digits = text.substr(keyEnd);
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
    // Eighteen digits fit in int64_t, whose largest value has nineteen, so stoll cannot overflow.
    // The digit test that follows also refuses signs and inner blanks: "000000007 " gives 7, "7x"
    // gives nothing.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoll(digits);
}

bool HoldingsAccessible(TConnection& connection, int64_t number)
{
    TAPISearchPtr search = TAPIHoldingsSearch::CreateSearch(connection, std::to_string(number), kHoldingsUse, 1);
    search->Execute();
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    search.reset();
    // An OPAC record carries the holdings record inside.
    TMARCRec* holdings = nullptr;
    // A dynamic_cast of null gives null, so an empty search result passes both branches and ends
    // in the report. An OPAC record with no holdings is judged by its own MARC record.
    if (auto* opac = dynamic_cast<IOPACRecord*>(found.get()); opac && opac->GetHoldingsCount() > 0) {
        TXarRecord* inner = opac->GetHoldingsRecord(1);
        holdings = inner ? inner->GetMARCRecord() : nullptr;
    } else if (found) {
        holdings = found->GetMARCRecord();
    }
    if (!holdings) {
        Reports().push_back("holdings record " + std::to_string(number) + " was not found");
        return false;
    }
    return !Access().IsRecordAccessible || Access().IsRecordAccessible(connection, *holdings);
}

bool ItemAccessible(TConnection& connection, int64_t number)
{
    // Without OpenItem the item counts as one that cannot be opened: the answer is no and a report
    // is left. Without AreLocationsAccessible an opened item is accepted.
    const std::optional<TNoteItemLocations> item = Access().OpenItem ? Access().OpenItem(connection, number)
                                                                      : std::nullopt;
    if (!item) {
        Reports().push_back("item " + std::to_string(number) + " could not be opened");
        return false;
    }
    return !Access().AreLocationsAccessible ||
           Access().AreLocationsAccessible(connection, item->Location, item->ShelfLocation);
}

}  // namespace

void SetNoteAccess(TNoteAccess access)
{
    // The whole set is replaced, so a function left empty also loses its earlier setting.
    Access() = std::move(access);
    TNoteManager::ClearCache();
}

TNoteManager::TNoteManager(const TMARCRec* note) : note_(note) {}

const std::vector<std::string>& TNoteManager::GetReports() { return Reports(); }

void TNoteManager::ClearCache() { Cache().clear(); }

bool TNoteManager::CanEditNote()
{
    TConnection* connection = CurrentConnection();
    if (!note_ || !connection) return false;
    const TNoteKey key{note_, NoteText(note_), connection};
    // Returns before the reports are cleared, so they still belong to the last check that was
    // begun.
    if (const auto found = Cache().find(key); found != Cache().end()) return found->second;
    Reports().clear();
    // Nothing is fetched while the connection is busy; the next pass asks again.
    if (connection->GetSessionState() == kSessionBusy) return false;
    const bool answer = Check();
    Cache()[key] = answer;
    return answer;
}

bool TNoteManager::Check()
{
    // Relies on CanEditNote, the sole caller, having just found both a note and a connection.
    TConnection& connection = *CurrentConnection();
    if (!CanEditRecord(TNoteConnectionPermissions(connection), note_)) return false;
    const std::string text = NoteText(note_);
    // The key may stand anywhere in the text, and the item key is tried first. In
    // "OVELNOTEI000000007" it is found at 0, its nine characters are skipped and the rest gives
    // item 7. An unreadable number means false, with no report.
    if (const size_t at = text.find(kItemKey); at != std::string::npos) {
        const std::optional<int64_t> number = NumberAfter(text, at + std::string(kItemKey).size());
        return number && ItemAccessible(connection, *number);
    }
    if (const size_t at = text.find(kHoldingsKey); at != std::string::npos) {
        const std::optional<int64_t> number = NumberAfter(text, at + std::string(kHoldingsKey).size());
        return number && HoldingsAccessible(connection, *number);
    }
    return false;
}

}  // namespace halvex
