#include "client/cat/kamsy_marc_adapter.h"

#include <string>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

bool FirstOrganisationContains(const TMARCRec* record, const char* level)
{
    if (!record) return false;
    const TMARCTag* tag = record->FindTag(351, 0);
    return tag && tag->GetData().find(level) != std::string::npos;
}

}  // namespace

bool TKamsyMARCAdapter::IsAccessionLevel(const TMARCRec* record)
{
    return FirstOrganisationContains(record, "Accession level.");
}

bool TKamsyMARCAdapter::IsReelLevel(const TMARCRec* record) { return FirstOrganisationContains(record, "Reel level."); }

bool TKamsyMARCAdapter::IsTitleLevel(const TMARCRec* record)
{
    return FirstOrganisationContains(record, "Title level.");
}

}  // namespace halvex
