// The record step of the converter: which sets convert, in which direction,
// and what happens to the leader.

#include "client/charset/record_converter.h"

#include <gtest/gtest.h>

#include "client/charset/charset_test_support.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"
#include "utilities/charset_table.h"

namespace halvex {
namespace {

using namespace charset_test;

// Each row converts a fresh record and checks the result flags, the title and leader position 9
// together. A set without a mapping has to leave both the title bytes and the leader as they were.
TEST(RecordConverter, ConvertsOnlySetsWithAMappingInThatDirection) {
    test::TSettingsScope settings('$', kFormatMARC21);
    // The literal is split because a hex escape takes in every hex digit after it, so the e would
    // join \xE2. MARC-8 puts the acute (E2) before its letter and UTF-8 puts it (CC 81) after.
    const std::string marc8 = "Caf\xE2" "e";
    struct {
        int number;
        bool toUTF8;
        bool converted;
        const char* title;
        char leader09;
    } cases[] = {
        {5, true, true, "Cafe\xCC\x81", 'a'},
        {6, true, false, "Caf\xE2" "e", ' '},   // UTF-8
        {28, true, false, "Caf\xE2" "e", ' '},  // "No mapping"
        {29, true, false, "Caf\xE2" "e", ' '},  // no name
        {4, true, false, "Caf\xE2" "e", ' '},   // GB2312: no mapping file
        {9, false, false, "Caf\xE2" "e", ' '},  // no mapping from UTF-8
        {255, true, false, "Caf\xE2" "e", ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TUTF8Converter converter;
        auto record = TMARCRecFactory::CreateRecord(Marc8Record(marc8), kMARC21RecordSyntax);
        const TRecordConversion result = ConvertRecord(converter, c.number, c.toUTF8, record.get());
        EXPECT_EQ(result.Converted, c.converted);
        // A set that has no mapping counts as not converted, not as a failed mapping.
        EXPECT_FALSE(result.MappingFailed);
        EXPECT_EQ(record->FindTag(245, 0)->GetRawSubfield('a', 0), c.title);
        EXPECT_EQ(record->GetLeader()[9], c.leader09);
    }
    TUTF8Converter converter;
    // A null record is answered with Converted false, even for a set that has a mapping.
    EXPECT_FALSE(ConvertRecord(converter, 5, true, nullptr).Converted);
}

TEST(RecordConverter, FromUTF8LeavesTheLeaderToTheCaller) {
    test::TSettingsScope settings('$', kFormatMARC21);
    TUTF8Converter converter;
    auto record = TMARCRecFactory::CreateRecord(Marc8Record("Cafe\xCC\x81"), kMARC21RecordSyntax);
    // SetLeaderChar counts from 1 and the string from GetLeader from 0, so 10 here is the [9]
    // checked below.
    record->SetLeaderChar(10, 'a');
    ASSERT_TRUE(ConvertRecord(converter, 5, false, record.get()).Converted);
    EXPECT_EQ(record->FindTag(245, 0)->GetRawSubfield('a', 0), "Caf\xE2" "e");
    EXPECT_EQ(record->GetLeader()[9], 'a');
}

}  // namespace
}  // namespace halvex
