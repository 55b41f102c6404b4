/*
 * Gives a record its missing 040 by inserting an empty tag with blank indicators and filling it
 * through the returned pointer; a second call finds that tag and changes nothing.
 */
#include "client/cat/kamsy/cataloging_source_field_builder.h"

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

void TCatalogingSourceFieldBuilder::Build(TMARCRec& record)
{
    if (record.FindTag(40, 0)) return;
    TMARCTag* tag = record.InsertTag("040", "  ", "");
    tag->SetSubfield('a', 0, kArchiveOrganisationCode);
    tag->SetSubfield('b', 0, "eng");
    tag->SetSubfield('c', 0, kArchiveOrganisationCode);
    tag->SetSubfield('e', 0, "amim");
}

}  // namespace halvex
