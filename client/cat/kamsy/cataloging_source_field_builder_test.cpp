// The archive records' cataloguing source (040).

#include "client/cat/kamsy/cataloging_source_field_builder.h"

#include <gtest/gtest.h>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

TEST(CatalogingSourceField, OnlyARecordWithoutOneGetsTheArchives)
{
    auto record = kamsy_test::MakeRecord("00000ngm a2200000 a 4500", {"001 r1", "008 980101", "245 10 $aReel"});
    TCatalogingSourceFieldBuilder::Build(*record);
    ASSERT_EQ(record->CountTags(40), 1);
    const TMARCTag* tag = record->FindTag(40, 0);
    // Index 2 is the place behind 001 and 008 and before 245, so the new field is inserted in
    // number order and not appended.
    EXPECT_EQ(record->IndexOfTagObject(tag), 2);
    EXPECT_EQ(tag->GetSubfield('a', 0), "XrOmVD");
    EXPECT_EQ(tag->GetSubfield('b', 0), "eng");
    EXPECT_EQ(tag->GetSubfield('c', 0), "XrOmVD");
    EXPECT_EQ(tag->GetSubfield('e', 0), "amim");

    // An existing 040 is not completed either: this one has no "b" or "e", and its "e" still reads
    // as empty after the call.
    auto own = kamsy_test::MakeRecord("00000ngm a2200000 a 4500", {"001 r2", "040    $aDLC$cDLC", "245 10 $aReel"});
    TCatalogingSourceFieldBuilder::Build(*own);
    ASSERT_EQ(own->CountTags(40), 1);
    EXPECT_EQ(own->FindTag(40, 0)->GetSubfield('a', 0), "DLC");
    EXPECT_EQ(own->FindTag(40, 0)->GetSubfield('e', 0), "");
}

}  // namespace
}  // namespace halvex
