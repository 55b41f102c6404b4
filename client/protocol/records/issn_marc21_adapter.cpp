/*
 * Answers whether the register owns a tag: the record holding the tag must be of the ISSN format,
 * and only then does the tag number decide.
 */
#include "client/protocol/records/issn_marc21_adapter.h"

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

bool TISSNMARC21Adapter::IsProtectedTag(const TMARCTag* tag) {
    if (!tag || !tag->GetOwner() || tag->GetOwner()->GetRecordFormat() != kFormatMARC21ISSN) return false;
    switch (tag->GetTagNumber()) {
        case 1: case 3: case 5: case 35: case 39: case 699: return true;
        default: return false;
    }
}

}  // namespace halvex
