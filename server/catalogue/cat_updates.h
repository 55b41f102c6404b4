#pragma once
// What the server does with the cataloguing client's Update options:
//
// - The correlation note of every MARC record is "<id> <type> <text>", the
//   type the record's three-digit code from leader/06: 104 holdings (u, v, x,
//   y), 102 authority (z), 137 community information (q), else 101.
// - Special update with the validate-only flag (4, 17) checks the record
//   and stores nothing: a title by the record loader's rules
//   (ValidationFindings), any other record against a small rule set: it
//   must be ISO 2709 (or MARCXML) with a 24-character leader; a holdings
//   record needs an 004; no data field may be empty, and every indicator is
//   a digit, a lower-case letter or a blank.
// - The import file (4, 14) of a saved title is kept (import_sources.h).
// - The deletion reason (4, 32) of a delete is kept in the table
//   deletions(record, reason, user, at).
// - The ISSN range (4, 18) holding (4, 19) and (4, 20) is accepted: the
//   record is stored once.
// - Every 999 field holding "LOADOPT" is stripped before a record is stored.
// - A text record of "Cataloging system XML operation" is MARCXML or MODS:
//   parsed with libxml2 (no network, no entities, no DTD), stored as ISO
//   2709, and its XML kept in xml_records(record, xml).
// - A bibliographic record saved (insert or replace) is validated and
//   loaded as its load options say (TRecordLoadOptions).
// - A title listed in acq_orders(record) is on order: its delete (action 3)
//   fails with diagnostic 15801; action 14 deletes it despite that.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

// The private options of an Update's action qualifier.
struct TCatQualifier {
    std::optional<bool> Masked;
    bool ValidateOnly = false;
    std::optional<std::string> DeletionReason;
    std::optional<std::string> RangeStart;
    std::optional<int64_t> RangeCount;
    // (4, 2): a manifestation is stored as one combined record.
    bool FRBR = false;
    // (4, 34): the record-load options; empty on an XML delete.
    std::optional<std::string> LoadOptions;
    // (4, 14) holding (4, 15) the import file's name and (4, 16) the
    // record's position in it (from 0).
    std::optional<std::string> ImportFile;
    int64_t ImportPosition = -1;
};
TCatQualifier ReadCatQualifier(const TBERValue& qualifier);

// The type code of a record's leader.
std::string RecordTypeCodeOf(const std::string& iso);

// Empty when the record passes the rules; else the first rule it breaks.
std::string ValidateCatRecord(const std::string& iso);

// The record without its LOADOPT 999 fields (the octets unchanged when none
// or when they are no record).
std::string StripLoadOptions(const std::string& iso);
// The text of each LOADOPT 999 field, from its first subfield on, with the
// subfield delimiter shown as "$": for the log, so that a test reads what
// arrived. None when the octets are no record.
std::vector<std::string> LoadOptionsTexts(const std::string& iso);

// ISO 2709 from a MARCXML record (with or without a namespace prefix) or a
// MODS record: titleInfo/title to 245 $a, the first name's nameParts to 100
// and the others' to 700, originInfo's place, publisher and dateIssued to
// 260 $a $b $c, identifiers of type isbn and issn to 020 and 022,
// subject/topic to 650. nullopt with the reason when the text is neither; a
// text that is not well formed gives libxml2's line and message.
std::optional<std::string> MarcXmlToIso(const std::string& xml, std::string& error);

// ---- The record loader's options (docs/server.md, "The record loader")

// What a bibliographic record asks of the loader: the LOADOPT 999 fields of
// an ISO 2709 record (a blank after each letter) or the load options text of
// an XML operation (none). Other letters are only logged.
struct TRecordLoadOptions {
    int Validation = 0;                       // v: 0 validate and save, 1 validate only, 2 do not validate
    std::optional<int> RecordState;           // b
    std::vector<std::string> DuplicateTests;  // x: "020&022{1}", one test each
    std::optional<int> NonDuplicateAction;    // s: 0 not saved, 1 saved as new, 2 saved in the error state
};
// texts: the data of each LOADOPT field or the (4, 34) text, subfields
// delimited by 0x1F.
TRecordLoadOptions ReadRecordLoadOptions(const std::vector<std::string>& texts);
// The data of the record's LOADOPT 999 fields (delimiters kept).
std::vector<std::string> LoadOptionFieldData(const std::string& iso);

// A broken validation rule: the rule's number, the tag it looked at, and
// whether it refuses the record (set .24.1) or only warns (.24.2).
struct TValidationFinding {
    int Rule = 0;
    bool Error = true;
    std::string Tag;
};
inline constexpr const char* kValidationErrorSetOid = "1.2.840.10003.4.1000.24.1";
inline constexpr const char* kValidationWarningSetOid = "1.2.840.10003.4.1000.24.2";
// The rules a bibliographic record is held to when it is saved, in this
// order: 290000 no 245, 290011 more than one 245, 290018 a 245 without $a
// (warning); for each 022 $a the first of 220000 length, 220033 hyphen,
// 220066 digits and 220099 check digit; for each 020 $a (its first word)
// 100012 not an ISBN and 100013 its check digit; 100485 a data field with an
// empty subfield and 100486 a data field without text (warnings).
std::vector<TValidationFinding> ValidationFindings(const std::string& iso);

// The record a duplicate test finds for the incoming record: every tag of
// the test ("020&022") holds the same value in both (001 its data, 010,
// 020, 022 and 035 their $a, compared as the indexes normalise them); the
// lowest such record, -1 when none or when the incoming record lacks a tag.
int64_t FindDuplicate(TCatalogue& catalogue, const std::string& iso, const std::string& tags);

// The record state a record put into the error state is kept in.
inline constexpr int kErrorRecordState = 4;
// The loader's diagnostics (Bib-1): a duplicate (the match's number as
// additional information) and a record kept in the error state.
inline constexpr int kDiagDuplicateMatch = 5710;
inline constexpr int kDiagErrorState = 5711;

// Titles on order: deleting one (action 3) fails with the diagnostic
// 15801 after the failure, which the client may override with action 14.
inline constexpr int kDiagOrderedTitle = 15801;
inline constexpr const char* kOrderedTitleText =
    "Deleting this bib record will remove the Acquisition Status tab. Do you want to continue? ";
void MarkTitleOrdered(TCatalogue& catalogue, int64_t id);
bool IsTitleOnOrder(TCatalogue& catalogue, int64_t id);
// The demo catalogue's title on order (kDemoOrderedTitle).
inline constexpr int64_t kDemoOrderedTitle = 3;
void MarkDemoOrders(TCatalogue& catalogue);

void KeepDeletionReason(TCatalogue& catalogue, int64_t id, const std::string& reason, const std::string& user);
// The reason kept for a record's deletion; nullopt when none.
std::optional<std::string> FindDeletionReason(TCatalogue& catalogue, int64_t id);
void KeepRecordXml(TCatalogue& catalogue, int64_t id, const std::string& xml);
std::optional<std::string> FindRecordXml(TCatalogue& catalogue, int64_t id);

}  // namespace halvex::server
