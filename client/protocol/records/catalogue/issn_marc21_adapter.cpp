/*
 * Answers three separate questions about the ISSN variant, without any state of its own: the
 * protection of a field depends on its record's format, the variant of a connection on its MARC
 * flag, and the category on one leader character.
 */
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"

#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/issn_categories.h"
#include "client/protocol/records/marc_flavour.h"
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

bool TISSNMARC21Adapter::IsISSNMARC21(const std::shared_ptr<IMARCFlagConnection>& connection) {
    return connection && TMARCFlag(connection).GetRecordFormat() == kMARCFlagFormatMARC21ISSN;
}

std::string TISSNMARC21Adapter::GetCategory(const TMARCRec& record) {
    const std::string leader = record.GetLeader();
    // leader[7] needs eight characters; a shorter leader gives an empty category.
    if (leader.size() < 8) return {};
    const char c = leader[7];
    // '4' becomes 4 and finds "reg"; a non-digit becomes -1, which no category has, and so comes
    // back as itself.
    const int code = c >= '0' && c <= '9' ? c - '0' : -1;
    if (const TISSNCategory* category = TISSNCategoryList::FindByCode(code)) return category->Abbreviation;
    return std::string(1, c);
}

}  // namespace halvex
