/*
 * Decides whether a record may be edited, deleted or copied by turning its kind into a dotted key
 * and asking a connection whether that key is denied. CanEditRecord and CanDeleteRecord share
 * RecordAllowed, which tests the server first and passes authority records on to AuthorityAllowed
 * and, for subjects, to SubjectAllowed. Those two try the broad key first and go to a narrower one
 * when it is denied. CanEdit, CanDelete and CanCopyToAnotherConnection pick the connection through
 * the locator and then ask the same questions.
 */
#include "client/protocol/records/catalogue/record_permissions.h"

#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {

// Both prefixes end in a dot because a name is appended directly: with "genreForm" this one gives
// "recordAccess.authority.edit.genreForm".
constexpr const char* kEditPrefix = "recordAccess.authority.edit.";
constexpr const char* kDeletePrefix = "recordAccess.authority.delete.";

bool Allowed(const IRecordPermissionSource& connection, const std::string& key) {
    return !connection.PermissionDenied(key);
}

// The key of the record's own kind; nullptr for the kinds tested by the
// bibliographic key.
const char* KindKey(int kind, bool edit) {
    switch (kind) {
        case kRecordKindHoldings: return edit ? "recordAccess.holdings.edit" : "recordAccess.holdings.delete";
        case kRecordKindPatron: return edit ? "recordAccess.patron.edit" : "recordAccess.patron.delete";
        case kRecordKindNote:
            return edit ? "recordAccess.copySpecificNote.edit" : "recordAccess.copySpecificNote.delete";
        // Kinds without a case of their own share the bibliographic key, so a key comes back for
        // any kind.
        default: return edit ? "recordAccess.bibliographic.edit" : "recordAccess.bibliographic.delete";
    }
}

// Gives the last part of the key for an authority's kind letter, or nullptr when the letter has
// none. The letter 'y' is missing because AuthorityAllowed sends it to SubjectAllowed before
// asking here.
const char* AuthorityKindName(char letter) {
    switch (letter) {
        case 'd': return "subdivision";
        case 'e': return "authorTitle";
        case 'f': return "authorNameSeries";
        case 'g': return "authorTitleSeries";
        case 't': return "r-titleSeries";
        case 'u': return "r-titleUniform";
        case 'w': return "genreForm";
        case 'x': return "authorName";
        case 'z': return "r-userDefined";
        default: return nullptr;
    }
}

const char* SubjectSystemName(char code) {
    switch (code) {
        case ' ': return "subjectBlank";
        case '4': return "subjectSourceNotSpecified";
        case '8': return "subjectLocal1";
        case '9': return "subjectLocal2";
        case 'a': return "subjectLC";
        case 'b': return "subjectLCChildrensLit";
        case 'c': return "subjectMedical";
        case 'd': return "subjectNatAgriLibFile";
        case 'k': return "subjectCanadian";
        case 'n': return "subjectNotApplicable";
        case 'r': return "subjectArtAndLitThesaurus";
        case 's': return "subjectSearsList";
        case 'v': return "subjectRepertoireDeVedettesMatiere";
        case 'z': return "subjectOther";
        case '|': return "subjectNoAttemptToCode";
        default: return nullptr;
    }
}

// Refuses only when both the general subject key and the key of the record's own subject system
// are denied. A record whose system cannot be told, for want of an 008 tag, enough data or a known
// code, is allowed.
bool SubjectAllowed(const IRecordPermissionSource& connection, const TMARCRec* record, const std::string& prefix) {
    if (!record || Allowed(connection, prefix + "subject")) return true;
    const TMARCTag* tag = record->FindTag(8, 0);
    if (!tag) return true;
    // The code is found by its position, so marks have to be out of the text before characters are
    // counted.
    const std::string data = RemoveNonFilingMarks(tag->GetData());
    // Index 11 needs at least 12 characters. In "860211n| aaannaab" it holds 'a', which leads to
    // subjectLC.
    if (data.size() < 12) return true;
    const char* name = SubjectSystemName(data[11]);
    return !name || Allowed(connection, prefix + name);
}

bool AuthorityAllowed(const IRecordPermissionSource& connection, const TMARCRec* record, bool edit) {
    const std::string prefix = edit ? kEditPrefix : kDeletePrefix;
    // The "all" key is enough by itself: while it is not denied, the narrower keys are not looked
    // at, even if they are denied.
    if (!record || Allowed(connection, prefix + "all")) return true;
    const char letter = TMARCGeneralAdapter::GetBibLevel(*record);
    if (letter == 'y') return SubjectAllowed(connection, record, prefix);
    const char* name = AuthorityKindName(letter);
    // A letter without a name has no key that could refuse it, so it passes even with "all"
    // denied.
    return !name || Allowed(connection, prefix + name);
}

bool RecordAllowed(const IRecordPermissionSource& connection, const TMARCRec* record, bool edit) {
    // Records of another server are that server's business: neither edits
    // nor deletions go there from this client.
    if (!connection.IsOwnServer()) return false;
    // Comes after the server test, so a null record is still refused on another server.
    if (!record) return true;
    const int kind = record->GetRecordKind();
    if (kind == kRecordKindAuthority) return AuthorityAllowed(connection, record, edit);
    // The key becomes a std::string here, which must not be built from a null pointer, so KindKey
    // has to return text for any new kind too.
    return Allowed(connection, KindKey(kind, edit));
}

}  // namespace

bool CanEditRecord(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return RecordAllowed(connection, record, true);
}

bool CanDeleteRecord(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return RecordAllowed(connection, record, false);
}

bool CanEditAuthority(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return AuthorityAllowed(connection, record, true);
}

bool CanDeleteAuthority(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return AuthorityAllowed(connection, record, false);
}

bool CanEditSubjectAuthority(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return SubjectAllowed(connection, record, kEditPrefix);
}

bool CanDeleteSubjectAuthority(const IRecordPermissionSource& connection, const TMARCRec* record) {
    return SubjectAllowed(connection, record, kDeletePrefix);
}

std::string GetEditDeniedServers(const std::vector<TRecordPermissionSourcePtr>& connections,
                                 const TMARCRec* record) {
    std::string servers;
    for (const auto& connection : connections) {
        // Null entries are passed over and do not show up as denied.
        if (!connection || CanEditRecord(*connection, record)) continue;
        if (!servers.empty()) servers += ", ";
        servers += connection->GetInfo();
    }
    return servers;
}

bool CanEdit(const IRecordConnectionLocator& locator, const TMARCRec& record) {
    // The answer of the record's own connection is final: a refusal there does not fall through to
    // the current connection.
    if (const auto own = locator.GetRecordConnection(record)) return CanEditRecord(*own, &record);
    const auto current = locator.GetCurrentConnection();
    // Workforms are turned down just on this fallback; one with a connection of its own is judged
    // by its permissions above.
    return current && !record.GetIsWorkform() && CanEditRecord(*current, &record);
}

bool CanDelete(const IRecordConnectionLocator& locator, const TMARCRec& record) {
    // Unlike CanEdit, there is no fallback to the current connection.
    const auto own = locator.GetRecordConnection(record);
    return own && CanDeleteRecord(*own, &record);
}

bool CanCopyToAnotherConnection(const IRecordConnectionLocator& locator, const TMARCRec& record) {
    if (record.GetIsWorkform()) return false;
    const auto open = locator.GetOpenConnections();
    // With fewer than two connections open the answer is yes without looking at any permission.
    if (open.size() < 2) return true;
    const auto own = locator.GetRecordConnection(record);
    // The pointers are compared, so the record's own connection is left out by identity. Without
    // one, any non-null open connection may qualify.
    for (const auto& connection : open)
        if (connection && connection != own && CanEditRecord(*connection, &record)) return true;
    return false;
}

}  // namespace halvex
