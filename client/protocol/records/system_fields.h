#pragma once
// The client's own data in 999 fields, each known by the marker that starts
// its subfield a:
//   "HALVEX"   the system tag (THalvexTag): one-character system data elements;
//   "OVELSORT" the display order of the record's fields (TOvelSortTag);
//   "OVELFF"   the export form of the system data, 005 and 039 (plain field);
//   "LOADOPT"  the load options that go with a record sent to the server.
// System data position k (from 1) is subfield a position k + 6. Position 1 is
// the FRBR entity code; position 12 the bibliographic level of authority
// records, whose leader/07 does not carry it.

#include <memory>
#include <string>

#include "client/protocol/records/marc_tag.h"
#include "utilities/object.h"

namespace halvex {

class TMARCRec;

inline constexpr const char* kHalvexMarker = "HALVEX";
inline constexpr const char* kOvelSortMarker = "OVELSORT";
inline constexpr const char* kOvelFFMarker = "OVELFF";
inline constexpr const char* kLoadOptMarker = "LOADOPT";

class THalvexTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    // An empty data field (the factory fills it); use Create for a new system tag.
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // A 999 of the record with 15 blanks of system data; the caller adds it.
    static std::unique_ptr<THalvexTag> Create(TMARCRec* record);

    // Subfield a from position 7 on.
    std::string GetMarkerText() const;
    // Subfield a := "HALVEX" + text, blanks kept.
    void SetMarkerText(const std::string& text);
    // System data position 12; a blank when the data is shorter.
    char GetBibLevel() const;
    void SetBibLevel(char level);
    // System data position 1; a blank when there is none.
    char GetEntityCode() const;
};

class TOvelSortTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // A 999 of the record with an empty sort order; the caller adds it.
    static std::unique_ptr<TOvelSortTag> Create(TMARCRec* record);

    // Subfield a from position 9 on.
    std::string GetSortOrder() const;
    void SetSortOrder(const std::string& text);
};

// Makes the factory choose THalvexTag and TOvelSortTag.
void RegisterSystemFieldClasses();

// The first tag of the record that is a THalvexTag; nullptr when none.
THalvexTag* FindHalvexTag(const TMARCRec& record);
// Authority records: the system tag's level when it has a non-blank one,
// otherwise (and for every other record) leader/07.
char GetRecordBibLevel(const TMARCRec& record);
// Authority records: in the system tag (added when missing); others: leader/07.
void SetRecordBibLevel(TMARCRec& record, char level);

// Adds the system tag at the end when the record has none; the saved flags
// stay as they were.
void EnsureHalvexTag(TMARCRec& record);
// Turns OVELFF fields back into a system tag (the last one feeds it when the
// record has none) and removes them.
void ConvertOvelFFFields(TMARCRec& record);
// Appends a system tag built from an OVELFF field; the saved flags stay.
void AddHalvexFieldFromOvelFF(TMARCRec& record, const TMARCTag& ovelFF);
// The 25-character OVELFF subfield a of the record, trailing blanks cut.
std::string BuildOvelFFText(const TMARCRec& record);
// Appends to target an OVELFF field built from record.
void AddOvelFFField(const TMARCRec& record, TMARCRec& target);
// Replaces the record's sort fields by one new, empty TOvelSortTag at the end.
TOvelSortTag* AddSortTag(TMARCRec& record);
// Remove every 999 whose data contains "OVELSORT", "HALVEX" or "LOADOPT".
void RemoveSortFields(TMARCRec& record);
void RemoveSystem999Fields(TMARCRec& record);
void RemoveLoadOptFields(TMARCRec& record);

// The builders of the load-option texts (record management), from the user's
// load-option settings. Each option is the delimiter, its letter, a blank when
// withBlank is set, its value and a blank; the result is not trimmed (it ends
// in that blank) and is empty when no option applies.
class ILoadOptionsBuilder : public virtual IInterface {
public:
    virtual std::string BuildCommonLoadOptions(char delimiter, int recordKind, bool withBlank) = 0;
    virtual std::string BuildBibLoadOptions(char delimiter, bool withBlank) = 0;
    // headingNumber -1: none chosen.
    virtual std::string BuildAuthLoadOptions(char delimiter, bool headingFlag, int headingNumber) = 0;
    virtual std::string BuildHoldingsLoadOptions(char delimiter) = 0;
    virtual std::string BuildPatronLoadOptions(char delimiter) = 0;
};

// The builder SetLoadOptions uses; nullptr (the start) builds no options.
void SetLoadOptionsBuilder(std::shared_ptr<ILoadOptionsBuilder> builder);
const std::shared_ptr<ILoadOptionsBuilder>& GetLoadOptionsBuilder();

// Replaces the record's LOADOPT fields by one built for its kind; no field
// when no option applies.
void SetLoadOptions(TMARCRec& record, bool authorityFlag, int authorityNumber);

}  // namespace halvex
