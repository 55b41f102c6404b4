/*
 * Checks serial abbreviation records, their language lists and the browse rows against data built
 * in memory, with no server. The record tests go through the setters and then read the element
 * tree itself, because the order of the children matters as well as the values. The language tests
 * feed parameter rows into a fake source, from which the formatter turns the ids held by a record
 * into codes. The browse test builds a scan entry by hand and reads the same kind of fields back
 * from its information units.
 */
#include "client/acqz/issn/serial_abbreviation.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/scan_messages.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using namespace testing_parameters;

// The tags of the root's children in order ("1.1" the schema identifier).
std::vector<std::string> ChildTags(const TXarGenericRecord& record)
{
    // Type and value are joined by a dot, so type 4 with value 2 reads "4.2". Children keep their
    // tree order, which lets the tests see where an element was put and not only that it exists.
    std::vector<std::string> tags;
    const TXarTaggedElement* root = record.GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i)
        tags.push_back(std::to_string(root->GetChild(i)->GetTagType()) + "." +
                       root->GetChild(i)->GetTagValue().AsString());
    return tags;
}

using Tags = std::vector<std::string>;

// The setters write word as 4.2, comment as 4.5 and abbreviation as 4.3, in the order they are
// called. Clearing the comment drops 4.5 altogether, and setting it again puts it behind 4.3 and
// not back in its old place.
TEST(SerialAbbreviationRecord, AnEmptyValueRemovesItsElementAndANewOneGoesLast) {
    auto record = TSerialAbbreviationRecord::Create();
    EXPECT_EQ(GetSchemaClassName(SchemaOid(17)), "TSerialAbbreviationRecord");
    EXPECT_EQ(record->GetSchemaIdentifier(), SchemaOid(17));
    record->SetWord("journal");
    record->SetComment("common");
    record->SetAbbreviation("j.");
    EXPECT_EQ(ChildTags(*record), (Tags{"1.1", "4.2", "4.5", "4.3"}));
    record->SetComment("");
    EXPECT_EQ(ChildTags(*record), (Tags{"1.1", "4.2", "4.3"}));
    EXPECT_EQ(record->GetComment(), "");
    record->SetComment("again");
    EXPECT_EQ(ChildTags(*record), (Tags{"1.1", "4.2", "4.3", "4.5"}));
    EXPECT_EQ(record->GetWord(), "journal");
    EXPECT_EQ(record->GetAbbreviation(), "j.");
}

// A record that was never given an id reads 0, while text that can't be read as an integer stores
// -1, so the two states stay distinct.
TEST(SerialAbbreviationRecord, IdTextThatIsNoIntegerStoresMinusOne) {
    auto record = TSerialAbbreviationRecord::Create();
    EXPECT_EQ(record->GetId(), 0);
    const struct {
        const char* Text;
        int32_t Id;
    } cases[] = {{"42", 42}, {"x", -1}, {"12a", -1}, {"", -1}, {"-7", -7}};
    for (const auto& c : cases) {
        record->SetRecordId(c.Text);
        // The whole text must be a number: "12a" gives -1, not 12. A sign is accepted, as "-7"
        // shows.
        EXPECT_EQ(record->GetId(), c.Id) << c.Text;
        // The text form is made from the stored number, so after "x" it reads back as "-1" and the
        // original text is gone.
        EXPECT_EQ(record->GetRecordId(), std::to_string(c.Id));
    }
}

TEST(SerialAbbreviationRecord, LanguagesAreAppendedAfterTheLastLanguageAndDeletedThroughFreshIterators) {
    auto record = TSerialAbbreviationRecord::Create();
    record->SetWord("revue");
    record->SetAbbreviation("rev.");
    // Each pass takes a new iterator, and SetLanguage writes to the element that Append has just
    // added. The ids therefore come back in the order they were added, 3, 1, 2, unsorted.
    for (int32_t id : {3, 1, 2}) {
        auto languages = record->GetLanguages();
        languages->Append();
        languages->SetLanguage(id);
    }
    // Right after the schema identifier and the languages before them.
    EXPECT_EQ(ChildTags(*record), (Tags{"1.1", "4.4", "4.4", "4.4", "4.2", "4.3"}));
    EXPECT_EQ(record->GetLanguageIds(), (std::vector<int32_t>{3, 1, 2}));

    // The iterator is fetched again after each deletion instead of being advanced, so the loop
    // always deletes the first language left and ends when a new iterator is done at once.
    for (auto languages = record->GetLanguages(); !languages->IsDone(); languages = record->GetLanguages())
        languages->DeleteCurrent();
    EXPECT_EQ(ChildTags(*record), (Tags{"1.1", "4.2", "4.3"}));
    auto done = record->GetLanguages();
    EXPECT_TRUE(done->IsDone());
    // Reading or writing through a finished iterator is an assertion failure; callers have to test
    // IsDone or call Append first.
    EXPECT_THROW(done->GetLanguage(), EAssertionFailed);
    EXPECT_THROW(done->SetLanguage(1), EAssertionFailed);
}

// Delivers the rows to the source as one nested general parameter. Each row holds an id, a code
// and a display name, in that order.
void Languages(TFakeParameterSource& source, std::vector<TItem> rows)
{
    source.Arrive(pkGeneral, {Nested(8120, std::move(rows))});
}

TEST(SerialAbbreviationLanguages, FormatsCodesAndLeavesOutUnreadableRows) {
    TFakeParameterSource source;
    Languages(source,
              {TItem{1, "eng", "English"}, TItem{"x", "bad", "Broken"}, TItem{2, "fre", "French"}, TItem{3, "ger"}});
    TLanguageFormatter formatter(&source);
    // Two of the four rows survive: "x" is no integer id, and the row for 3 has no display name.
    ASSERT_EQ(formatter.GetLanguages().GetLanguages().size(), 2u);
    // An unknown id yields an entry whose Id is -1, so callers test the Id.
    EXPECT_EQ(formatter.GetLanguages().FindLanguage(9).Id, -1);

    auto record = TSerialAbbreviationRecord::Create();
    for (int32_t id : {2, 9, 1}) {
        auto languages = record->GetLanguages();
        languages->Append();
        languages->SetLanguage(id);
    }
    auto languages = record->GetLanguages();
    // Id 9 has no row and gives an empty code, but its separator stays. Formatting also runs the
    // iterator to its end, so a second use needs a new one.
    EXPECT_EQ(formatter.FormatLanguages(*languages), "fre, , eng");
    EXPECT_TRUE(languages->IsDone());

    ui::TStringList names;
    formatter.GetLanguages().AddDisplayNames(names);
    EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"English (eng)", "French (fre)"}));
    EXPECT_EQ(static_cast<TLanguage*>(names.GetObject(1))->Id, 2);

    EXPECT_TRUE(TDBLanguages(nullptr).GetLanguages().empty());
    TFakeParameterSource none;
    EXPECT_TRUE(TDBLanguages(&none).GetLanguages().empty());
}

// A scan entry whose term carries the information units of the
// abbreviation index.
TBERValue BrowseEntry(const std::string& term, const std::vector<std::pair<std::string, std::string>>& info)
{
    // Slot 0 takes the term and slot 6 the units. One unit is added per pair, so an oid given
    // twice keeps both values in order.
    TBERValue termInfo = TBERValue::Sequence(ber_tables::T94);
    termInfo[0] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
    TBERValue units = TBERValue::SequenceOf();
    for (const auto& [oid, text] : info) units.Items().push_back(ScanEntryInfo(oid, 0, text));
    termInfo[6] = std::move(units);
    return TBERValue::Choice(1, std::move(termInfo));
}

TEST(LSTWABrowseRecord, ReadsItsFieldsFromTheTermInformation) {
    TFakeParameterSource source;
    Languages(source, {TItem{1, "eng", "English"}, TItem{2, "fre", "French"}});
    const TBERValue full = BrowseEntry("journal", {{"1.2.840.10003.1.1000.24.2", "17"},
                                                   {"1.2.840.10003.1.1000.24.5", "journal"},
                                                   {"1.2.840.10003.1.1000.24.6", "j."},
                                                   {"1.2.840.10003.1.1000.24.7", "2"},
                                                   {"1.2.840.10003.1.1000.24.7", "1"},
                                                   {"1.2.840.10003.1.1000.24.9", "ignored"},
                                                   {"1.2.840.10003.1.1000.24.8", "common word"}});
    TLSTWABrowseRecord row{TXarEntry(&full)};
    EXPECT_EQ(row.GetKey(), "17");
    EXPECT_EQ(row.GetWord(), "journal");
    EXPECT_EQ(row.GetAbbreviation(), "j.");
    EXPECT_EQ(row.GetComment(), "common word");
    // The two language units arrive as 2 and then 1 and are shown in that order, not sorted by id
    // or code.
    EXPECT_EQ(row.GetLanguages(&source), "fre, eng");

    // No key: nothing to find it by; an id that is no integer shows as sent.
    const TBERValue keyless = BrowseEntry("revue", {{"1.2.840.10003.1.1000.24.5", "revue"},
                                                    {"1.2.840.10003.1.1000.24.7", "fr"},
                                                    {"1.2.840.10003.1.1000.24.7", "9"}});
    TLSTWABrowseRecord bare{TXarEntry(&keyless)};
    EXPECT_EQ(bare.GetKey(), "");
    // "fr" is no integer and is kept as sent, while 9 is an integer without a row and becomes
    // empty, which leaves the trailing separator.
    EXPECT_EQ(bare.GetLanguages(&source), "fr, ");
    EXPECT_EQ(bare.GetRecord(nullptr), nullptr);
}

}  // namespace
}  // namespace halvex
