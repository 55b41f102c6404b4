#pragma once
// The heading record of a heading search (database "DEFAULT-HEADINGS",
// schema 1.2.840.10003.13.1000.24.4): a heading with its authority record
// id, its title and cross-reference counts, its type code, its notes and
// what the lists show beside it. Every element sits at the first level with
// tag type 4; what is absent or unreadable reads as -1, empty or false.

#include <string>

#include "client/protocol/records/generic_record.h"

namespace halvex {

class TXarHeadingRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;

    // The content of the first (4, tagValue) element, any occurrence; an
    // unassigned value when there is none.
    ElementValue GetElementValue(int tagValue) const;
    std::string GetText(int tagValue) const;
    int GetInteger(int tagValue) const;
    bool GetBoolean(int tagValue) const;
    // Every occurrence's text in order, an empty line between two.
    std::string GetAllOccurrences(int tagValue) const;

    int GetHeadingId() const { return GetInteger(1); }
    std::string GetHeading() const { return GetText(2); }
    std::string GetHeadingType() const { return GetText(3); }
    int GetHitCount() const { return GetInteger(4); }
    bool IsBlind() const { return GetBoolean(5); }
    int GetReferenceCount() const { return GetInteger(6); }
    std::string GetNotes() const { return GetAllOccurrences(7); }
    std::string GetSeeAlsoNotes() const { return GetAllOccurrences(8); }
    std::string GetSource() const { return GetText(9); }
    std::string GetSubjectSource() const { return GetText(10); }
    std::string GetFieldText() const { return GetText(11); }
    std::string GetMultilingualHeading() const { return GetText(15); }

    // A reference from a form not in use: no hit count, but references.
    bool IsSeeOnly() const { return GetHitCount() == -1 && GetReferenceCount() != -1; }
    bool HasHitsAndReferences() const { return GetHitCount() != -1 && GetReferenceCount() != -1; }
};

// Gives schema .4 its class and GRS-1 records their factory. Idempotent.
void RegisterHeadingRecordClass();

}  // namespace halvex
