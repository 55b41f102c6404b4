// The heading parts the title editor takes over from an authority record
// or a heading record, and where the heading windows send a heading: the
// active MARC editor first, else the open title editor told the mode.

#include "client/opac/headings/heading_manager.h"

#include <gtest/gtest.h>

#include "client/opac/headings/heading_manager_test_support.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/schema_factory.h"
#include "server/iso_record.h"
#include "utilities/partial_interface.h"

namespace halvex {
namespace {

// Builds the record as ISO 2709 bytes and parses them back, so the heading functions get fields
// that went through the client's own parser.
TPartialPtr<TMARCRec> HeadingManagerRecord(const std::vector<server::TIsoField>& fields)
{
    server::TIsoRecord iso;
    iso.Leader = "00000nz  a2200000n  4500";
    iso.Fields = fields;
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, server::BuildIso(iso));
    return record;
}

// Wraps the two texts as a GRS-1 record. Element 2 comes back as the heading and element 11 as the
// field text, as the checks on DisplayText and FieldData show. The class is registered first,
// because CreateRecord has to yield a TXarHeadingRecord. If it yields another type, the cast gives
// null and the caller's assertion stops the test.
TPartialPtr<TXarHeadingRecord> HeadingManagerHeadingRecord(const std::string& heading, const std::string& field)
{
    RegisterHeadingRecordClass();
    TXarGenericRecord scratch;
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(4)), 1, 1, -1, true, scratch.GetRoot());
    scratch.GetRoot()->AddElement(test::Element(4, 2, 1, ElementValue(heading)));
    scratch.GetRoot()->AddElement(test::Element(4, 11, 1, ElementValue(field)));
    TPartialPtr<TXarGenericRecord> made = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
    return TPartialPtr<TXarHeadingRecord>(dynamic_cast<TXarHeadingRecord*>(made.release()));
}

TEST(KamsyHeadingManager, HeadingAndNamePartsOfAnAuthorityRecord)
{
    const std::string name = server::DataField("1 ", {{'a', "Smith, John,"}, {'c', "Sir,"}, {'d', "1900-1980."}});
    // The 400 field is a decoy: it holds a name too, but lies outside 100 to 199 and must not show
    // up in the result.
    const auto record = HeadingManagerRecord(
        {{"001", "42"}, {"100", name}, {"400", server::DataField("1 ", {{'a', "Smith, J."}})}});
    const THeadingParts heading = TKamsyHeadingManager::GetHeading(*record);
    EXPECT_EQ(heading.DisplayText, "Smith, John, Sir, 1900-1980.");
    // Compared with the field's own raw data and not with a literal, so the test does not fix the
    // exact raw form. The next check makes sure that it holds the name at all.
    EXPECT_EQ(heading.FieldData, TKamsyHeadingManager::FindHeadingField(*record)->GetRawData());
    EXPECT_NE(heading.FieldData.find("Smith, John,"), std::string::npos);
    const TNameParts parts = TKamsyHeadingManager::GetNameParts(*record);
    EXPECT_EQ(parts.Name, "Smith, John,");
    EXPECT_EQ(parts.Titles, "Sir,");
    EXPECT_EQ(parts.Dates, "1900-1980.");
    EXPECT_EQ(parts.FieldData, heading.FieldData);

    // No 1XX: everything empty.
    const auto none = HeadingManagerRecord({{"001", "43"}, {"400", name}});
    EXPECT_EQ(TKamsyHeadingManager::FindHeadingField(*none), nullptr);
    EXPECT_TRUE(TKamsyHeadingManager::GetHeading(*none).DisplayText.empty());
    EXPECT_TRUE(TKamsyHeadingManager::GetNameParts(*none).Name.empty());
}

TEST(KamsyHeadingManager, NamePartsOfAHeadingRecordByTheSubfieldAfterTheName)
{
    struct TCase {
        std::string Field;
        std::string Name, Titles, Dates;
    };
    // The literals are split after each \x1f because the codes a, c and d are hexadecimal digits,
    // which the escape would otherwise swallow. In the first case the c after the name fills
    // Titles and the later d is not read. In the second the d comes first, so Dates takes all the
    // remaining text, delimiter and "cSir" included. The last case has no delimiter and leaves
    // every part empty.
    const TCase cases[] = {
        {"1 \x1f" "aSmith, John,\x1f" "cSir,\x1f" "d1900-1980.", "Smith, John,", "Sir,", ""},
        {"1 \x1f" "aSmith, John,\x1f" "d1900-1980.\x1f" "cSir", "Smith, John,", "", "1900-1980.\x1f" "cSir"},
        {"1 \x1f" "aSmith, John", "Smith, John", "", ""},
        {"", "", "", ""},
    };
    for (const TCase& c : cases) {
        // The heading lacks the comma that the field's name has in the first two cases, so
        // DisplayText can be seen to come from the heading and not from the field.
        const auto record = HeadingManagerHeadingRecord("Smith, John", c.Field);
        ASSERT_NE(record, nullptr);
        const TNameParts parts = TKamsyHeadingManager::GetNamePartsFromHeadingRecord(record.get());
        EXPECT_EQ(parts.Name, c.Name) << c.Field;
        EXPECT_EQ(parts.Titles, c.Titles) << c.Field;
        EXPECT_EQ(parts.Dates, c.Dates) << c.Field;
        EXPECT_EQ(parts.FieldData, c.Field);
        const THeadingParts heading = TKamsyHeadingManager::GetHeadingFromHeadingRecord(record.get());
        EXPECT_EQ(heading.DisplayText, "Smith, John");
        EXPECT_EQ(heading.FieldData, c.Field);
    }
    // A null record is allowed and gives empty parts.
    EXPECT_TRUE(TKamsyHeadingManager::GetNamePartsFromHeadingRecord(nullptr).Name.empty());
    EXPECT_TRUE(TKamsyHeadingManager::GetHeadingFromHeadingRecord(nullptr).DisplayText.empty());
}

TEST(KamsyHeadingManager, TheTitleEditorIsOpenWhileItIsKnown)
{
    // This also shows that no earlier test in the same run left its finder installed.
    EXPECT_EQ(TKamsyHeadingManager::GetTitleEditor(), nullptr);
    {
        // The constructor installs the finder and the destructor withdraws it, so the inner block
        // is the time during which the editor counts as open.
        opac_test::TRecordingTitleEditor editor;
        EXPECT_EQ(TKamsyHeadingManager::GetTitleEditor(), &editor);
    }
    EXPECT_EQ(TKamsyHeadingManager::GetTitleEditor(), nullptr);
}

}  // namespace
}  // namespace halvex
