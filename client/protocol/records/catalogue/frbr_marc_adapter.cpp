/*
 * Keeps the entity mark of a record in its 999 fields. The queries and the name lookup share one
 * reader, which gives the upper-cased code letter or a blank, so a missing record, field or code
 * all look alike to them. The two Make methods share one writer, which clears the old marks before
 * it appends the new one, so a record can change from expression to manifestation without carrying
 * both.
 */
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"

#include <cctype>

#include "client/protocol/new_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"

namespace halvex {

namespace {

// The first 999 whose $a starts with the system marker: the character after it.
char EntityCode(const TMARCRec* record)
{
    if (!record) return ' ';
    const std::string marker = kHalvexMarker;
    for (int n = 0; n < record->CountTags(999); ++n) {
        // A $a shorter than the marker compares as unequal, so it is skipped like a foreign 999.
        const std::string data = record->FindTag(999, n)->GetRawSubfield('a', 0);
        if (data.compare(0, marker.size(), marker) != 0) continue;
        // The first marked 999 ends the search even when no code follows the marker. The cast to
        // unsigned char is needed because toupper is undefined for negative char values.
        return data.size() > marker.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(data[marker.size()])))
                                           : ' ';
    }
    return ' ';
}

// The record's system 999s (those whose $a starts with the marker) go; a
// single one holding the marker and the entity code takes their place.
void MarkEntity(TMARCRec* record, char code)
{
    if (!record) return;
    const std::string marker = kHalvexMarker;
    // Backwards, because a deletion moves the later 999s down by one and a forward loop would step
    // over the next.
    for (int n = record->CountTags(999) - 1; n >= 0; --n) {
        const TMARCTag* tag = record->FindTag(999, n);
        if (tag->GetRawSubfield('a', 0).compare(0, marker.size(), marker) == 0) record->DeleteTagObject(tag);
    }
    const char delimiter = record->GetSubfieldDelimiter();
    record->AppendTag("999", "  ", std::string(1, delimiter) + "a" + marker + code);
}

}  // namespace

std::string TFRBRMARCAdapter::GetEntityName(const TMARCRec* record)
{
    if (IsWork(record)) return GetNewMessage("MARCUnitWork");
    if (IsExpression(record)) return GetNewMessage("MARCUnitExpression");
    if (IsManifestation(record)) return GetNewMessage("MARCUnitManifestation");
    return "";
}

void TFRBRMARCAdapter::MakeExpression(TMARCRec* record) { MarkEntity(record, 'E'); }
void TFRBRMARCAdapter::MakeManifestation(TMARCRec* record) { MarkEntity(record, 'M'); }

bool TFRBRMARCAdapter::IsWork(const TMARCRec* record) { return EntityCode(record) == 'W'; }
bool TFRBRMARCAdapter::IsExpression(const TMARCRec* record) { return EntityCode(record) == 'E'; }
bool TFRBRMARCAdapter::IsManifestation(const TMARCRec* record) { return EntityCode(record) == 'M'; }

bool TFRBRMARCAdapter::IsFRBRRecord(const TMARCRec* record)
{
    const char code = EntityCode(record);
    return code == 'W' || code == 'E' || code == 'M';
}

}  // namespace halvex
