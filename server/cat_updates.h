#pragma once
// What the server does with the cataloguing client's Update options:
//
// - The correlation note of every MARC record is "<id> <type> <text>", the
//   type the record's three-digit code from leader/06: 104 holdings (u, v, x,
//   y), 102 authority (z), 137 community information (q), else 101.
// - Special update with the validate-only flag (4, 17) checks the record
//   against a small rule set and stores nothing: the record must be ISO 2709
//   (or MARCXML) with a 24-character leader; a title needs a 245 with a
//   subfield a; a holdings record an 004; no data field may be empty, and
//   every indicator is a digit, a lower-case letter or a blank.
// - The deletion reason (4, 32) of a delete is kept in the table
//   deletions(record, reason, user, at).
// - The ISSN range (4, 18) holding (4, 19) and (4, 20) is accepted: the
//   record is stored once.
// - Every 999 field holding "LOADOPT" is stripped before a record is stored.
// - A text record of "Cataloging system XML operation" is MARCXML: parsed
//   with libxml2 (no network, no entities, no DTD), stored as ISO 2709, and
//   its XML kept in xml_records(record, xml).
// - A title listed in acq_orders(record) is on order: its delete (action 3)
//   fails with diagnostic 15801; action 14 deletes it despite that.

#include <cstdint>
#include <optional>
#include <string>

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
};
TCatQualifier ReadCatQualifier(const TBERValue& qualifier);

// The type code of a record's leader.
std::string RecordTypeCodeOf(const std::string& iso);

// Empty when the record passes the rules; else the first rule it breaks.
std::string ValidateCatRecord(const std::string& iso);

// The record without its LOADOPT 999 fields (the octets unchanged when none
// or when they are no record).
std::string StripLoadOptions(const std::string& iso);

// ISO 2709 from a MARCXML record; nullopt with the reason when the text is
// not one.
std::optional<std::string> MarcXmlToIso(const std::string& xml, std::string& error);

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
