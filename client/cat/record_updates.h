#pragma once
// Saving, locking and deleting MARC records on the server from the MARC
// editor and the record views (message section "CatSys"): the Update request
// of a record, the search key that opens a record for modification, reading
// an Update result into a record key and opening that record, the Save To
// Database (304) and Delete Record From Database (340) commands, the XML
// record operations, the checks a record passes before it is sent and the
// local dump of the last record sent.

#include <functional>
#include <string>

namespace halvex {

class ICatEditor;
class TConnection;
class TExtendedServicesValidator;
class TMARCDisplay;
class TMARCRec;
class TObject;
class TXarPDU;

// Receives the reply of a request (the calling window's response handler).
using TUpdateReplyHandler = std::function<void(TObject* connection, TObject& reply)>;

// Sends one Update request for the record: action 1 insert, 2 replace,
// 3 delete, 5 special update under the record's stored key (others pass
// through). The reply reaches handler before this returns. False when
// nothing was sent (no connection, or the request failed to build or go;
// the error box was shown and the record's pending action is 0 again).
bool UpdateRecordOnServer(int action, TMARCRec& record, bool masked, bool markFRBR,
                          const TUpdateReplyHandler& handler);

// The record whose Update request UpdateRecordOnServer is sending: its
// reply handler runs while this is set, so that the reply goes to the record
// it was sent for. nullptr otherwise.
TMARCRec* GetRecordBeingSent();

// The search term and use attribute that open a record of a kind for
// modification; Exception "Cannot modlock record of unsupported type." for
// kinds 3 and 7 and above.
void GetModLockTarget(int recordKind, const std::string& recordId, std::string& term, int& useAttribute);

// The use attribute of a record type code ("101" 12101 ...); 0 for none.
int UseAttributeOfType(const std::string& typeCode);
// The three-digit type code of a record kind; empty for none.
std::string RecordTypeCode(int recordKind);

// 2 without a task result, 0 when the task succeeded, 1 when it failed; key:
// the record id, a blank and the type code (the first word of the note).
int GetUpdateResultKey(const TExtendedServicesValidator& validator, std::string& key);
// Opens the record an Update response names and lists its messages; frees
// nothing of the caller's.
// purchaseOrder travels with the reopened record to its titles search;
// sentAs is the control number the saved record was sent with.
void ShowUpdateResult(TXarPDU& response, bool purchaseOrder = false, const std::string& sentAs = "");
// Searches the record a key ("<id> <type>") names on the connection and shows
// it; a type without use attribute opens nothing. purchaseOrder is handed to
// the titles search manager.
void OpenRecordByKey(TConnection* connection, const std::string& key, bool showFlag, bool purchaseOrder = false);

bool IsAddSymbolOn(TConnection* connection);
void AddDefaultLibrarySymbol(TConnection* connection, const std::string& key);
// The record last copied to a database, to which ShowUpdateResult adds the
// default library symbol when its own reply succeeds.
void SetLastCopiedRecord(TConnection* connection, const std::string& key);

// Tag 304 and Tag 340 for the active editor.
void SaveRecordToDatabase();
void DeleteRecordFromDatabase();

// The record views' XML operations.
bool SendXMLRecord(TMARCRec& record, const std::string& xmlText, const TUpdateReplyHandler& handler);
bool DeleteXMLRecord(TMARCRec& record, const TUpdateReplyHandler& handler);

// Readies the record of an editor display for sending; false when it
// cannot be written.
bool PrepareDisplayRecord(TMARCDisplay* display, bool option, int number, bool refresh);
// Sets the "f" flag of the record's (last) LOADOPT field, adding one.
void MarkLoadOptions(TMARCRec& record);
// Reports (in an error box) the first subfield whose non-sorting markers
// are not proper; true then.
bool HasImproperNonSortingArea(const TMARCRec& record);
// Whether the markers of one subfield's text are proper: none, one end
// marker alone, or one start marker before one end marker. The markers are
// the code points U+0088 and U+0089.
bool IsProperNonSortingText(const std::string& text);

// The dump of the last record sent: the per-user data folder +
// relativePath, written through a temporary file (mode 0600) renamed over
// it; a failure shows the warning "CouldNotWriteToMARCDump" and nothing more.
void WriteMARCDump(const TMARCRec& record, const std::string& relativePath);
// The text of the unit message key of section "CatSys" in the user's
// language; english when the table has none.
std::string CatSysMessage(const std::string& key, const std::string& english);
// Creates the file's folder when needed (Exception "Cannot create <path>")
// and writes the text as the whole file.
void SaveTextToFile(const std::string& path, const std::string& text);

// The unit's shared state.
const std::string& GetDeletionReason();
void SetDeletionReason(const std::string& reason);
bool GetLastDeleteSucceeded();
void SetLastDeleteSucceeded(bool value);
// "BibValidateOnlyOverride" and "BibValidateOnly" are both 1.
bool IsValidateOnlyUpdate();

inline constexpr const char* kMARCDumpFile = "Catalog/MARCDump.rec";

}  // namespace halvex
