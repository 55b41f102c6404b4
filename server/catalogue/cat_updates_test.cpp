// The server's rules for cataloguing updates: type codes, validate-only
// checks, LOADOPT stripping and MARCXML records.

#include "server/catalogue/cat_updates.h"

#include <gtest/gtest.h>

#include "server/iso_record.h"

namespace halvex::server {
namespace {

// Packs a leader and a field list into ISO 2709 text through BuildIso, so each case below can
// state just the parts it varies. An empty list gives a record that is a leader and nothing else.
std::string Iso(const std::string& leader, const std::vector<TIsoField>& fields) {
    TIsoRecord record;
    record.Leader = leader;
    record.Fields = fields;
    return BuildIso(record);
}

// The record has no fields at all, so the expected code can come from the leader alone.
TEST(CatUpdates, TheTypeCodeComesFromLeader06) {
    // Several types share a code: u, v, x and y all give 104. The type w gives 101 just as a does,
    // so the mapping cannot be reversed.
    const std::pair<char, const char*> cases[] = {{'a', "101"}, {'u', "104"}, {'v', "104"}, {'x', "104"},
                                                  {'y', "104"}, {'z', "102"}, {'q', "137"}, {'w', "101"}};
    for (const auto& [type, code] : cases) {
        // Counting from 0, position 5 is the n and position 6 the a that the next line overwrites.
        // For type z the leader becomes "00000nzm a2200000 a 4500".
        std::string leader = "00000nam a2200000 a 4500";
        leader[6] = type;
        EXPECT_EQ(RecordTypeCodeOf(Iso(leader, {})), code) << type;
    }
}

// Each row breaks at most one rule and the exact message is compared, so a reworded message in the
// validator fails here. The leaders with y at position 6 are judged as holdings records and need
// an 004, where those with a need a 245. The field 650 holds two indicators and no subfield, which
// counts as empty, and a # is not accepted as an indicator.
TEST(CatUpdates, ValidateOnlyRules) {
    const std::string title = DataField("10", {{'a', "A title"}});
    struct TCase {
        std::string Iso;
        std::string Broken;  // empty: passes
    } cases[] = {
        {Iso("00000nam a2200000 a 4500", {{"245", title}}), ""},
        {Iso("00000nam a2200000 a 4500", {{"500", DataField("  ", {{'a', "Note"}})}}),
         "a title needs a 245 with subfield a"},
        {Iso("00000ny  a2200000 a 4500", {{"852", DataField("0 ", {{'b', "1"}})}}), "a holdings record needs an 004"},
        {Iso("00000ny  a2200000 a 4500", {{"004", "17"}}), ""},
        {Iso("00000nam a2200000 a 4500", {{"245", title}, {"650", "0 "}}), "field 650 is empty"},
        {Iso("00000nam a2200000 a 4500", {{"245", DataField("1#", {{'a', "T"}})}}),
         "field 245 has an invalid indicator"},
        {"not a record", "the record is no ISO 2709 record"},
    };
    // An expected text that is empty also makes the failure note empty; the passing rows are then
    // told apart by the compared values.
    for (const TCase& c : cases) EXPECT_EQ(ValidateCatRecord(c.Iso), c.Broken) << c.Broken;
}

// The options sit in a 999 whose $a is LOADOPT. The stripped text is parsed again because removing
// a field changes the lengths and offsets in an ISO 2709 directory.
TEST(CatUpdates, LoadOptionsAreStrippedBeforeStoring) {
    const std::string title = DataField("10", {{'a', "A title"}});
    const std::string with = Iso("00000nam a2200000 a 4500",
                                 {{"245", title}, {"999", DataField("  ", {{'a', "LOADOPT"}, {'x', "{1}"}})}});
    const std::optional<TIsoRecord> stripped = ParseIso(StripLoadOptions(with));
    ASSERT_TRUE(stripped);
    ASSERT_EQ(stripped->Fields.size(), 1u);
    EXPECT_EQ(stripped->Fields[0].Tag, "245");
    const std::string without = Iso("00000nam a2200000 a 4500", {{"245", title}});
    // With nothing to strip the text must come back byte for byte, not merely as an equivalent
    // record.
    EXPECT_EQ(StripLoadOptions(without), without);
    // What the log shows of them.
    EXPECT_EQ(LoadOptionsTexts(with), std::vector<std::string>{"$aLOADOPT$x{1}"});
    // A record without options and a text that cannot be parsed both give an empty list, so a
    // caller need not validate first.
    EXPECT_TRUE(LoadOptionsTexts(without).empty());
    EXPECT_TRUE(LoadOptionsTexts("not a record").empty());
}

// Covers the accepted shape, a record inside a collection, and then four inputs that must give no
// record and a reason.
TEST(CatUpdates, MarcXmlBecomesIsoAndDocumentTypesAreRefused) {
    const std::string record =
        "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nam a2200000 a 4500</leader>"
        "<controlfield tag=\"001\">17</controlfield><datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"
        "<subfield code=\"a\">T&#233;st</subfield><subfield code=\"b\">more</subfield></datafield></record>";
    std::string error;
    const std::optional<std::string> iso = MarcXmlToIso("<collection>" + record + "</collection>", error);
    ASSERT_TRUE(iso) << error;
    const std::optional<TIsoRecord> parsed = ParseIso(*iso);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Find("001")->Data, "17");
    // The character reference &#233; is é, which is the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(parsed->Subfield("245", 'a'), "T\xC3\xA9st");
    EXPECT_EQ(parsed->Subfield("245", 'b'), "more");

    // In order: a document type with an external entity, a leader of the wrong length, XML that
    // stops early, and a root element that is no record.
    const char* refused[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><record><leader>"
        "00000nam a2200000 a 4500</leader><controlfield tag=\"001\">&x;</controlfield></record>",
        "<record><leader>short</leader></record>",
        "<record><leader>",
        "<other/>",
    };
    for (const char* text : refused) {
        // Cleared for each row, or a message left by the previous one would satisfy the check that
        // an error was given.
        error.clear();
        EXPECT_FALSE(MarcXmlToIso(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // On Unix systems the file named by the entity usually has a line starting with "root:",
        // so finding it here would mean that the entity had been expanded into the message.
        EXPECT_EQ(error.find("root:"), std::string::npos);
    }
}

}  // namespace
}  // namespace halvex::server
