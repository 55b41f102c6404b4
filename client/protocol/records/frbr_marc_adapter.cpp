/*
 * Each test gets one letter from the record's 999 fields through EntityCode and compares it. A
 * blank stands for a null record, a missing marker and a missing letter alike, so all three answer
 * false. Nothing is cached: each call scans the fields again.
 */
#include "client/protocol/records/frbr_marc_adapter.h"

#include <cctype>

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
        const std::string data = record->FindTag(999, n)->GetRawSubfield('a', 0);
        if (data.compare(0, marker.size(), marker) != 0) continue;
        // A bare marker ends the search with a blank; later 999 fields are not tried. The cast
        // keeps toupper defined for negative chars.
        return data.size() > marker.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(data[marker.size()])))
                                           : ' ';
    }
    return ' ';
}

}  // namespace

bool TFRBRMARCAdapter::IsWork(const TMARCRec* record) { return EntityCode(record) == 'W'; }
bool TFRBRMARCAdapter::IsExpression(const TMARCRec* record) { return EntityCode(record) == 'E'; }
bool TFRBRMARCAdapter::IsManifestation(const TMARCRec* record) { return EntityCode(record) == 'M'; }

bool TFRBRMARCAdapter::IsFRBRRecord(const TMARCRec* record)
{
    const char code = EntityCode(record);
    return code == 'W' || code == 'E' || code == 'M';
}

}  // namespace halvex
