// The field formatters: subfield pieces with prefix, translation and suffix,
// the rules of 950-998, 852 $b, 270 and patron barcodes, fixed-field and
// leader positions, and the error texts of formats that cannot be read.

#include "client/views/marc_field_formatters.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/view_combiner_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace view_testing;

// Formats the field as the only one in a new record of the given type. The record has to stay in
// scope while FormatTag runs, since the tag belongs to it.
std::string DataField(const std::vector<std::string>& formats, const TViewRow& field,
                      std::shared_ptr<IViewConnection> connection = nullptr, char type = 'a') {
    auto record = Record({field}, type);
    TMARCSubfieldFormatter formatter(Row("Label", {field.Tag + "****"}, formats), std::move(connection));
    return formatter.FormatTag(*record->FindTag(ParseTagNumber(field.Tag), 0));
}

TEST(MARCSubfieldFormatter, PiecesByFormat) {
    const TViewRow publication{"260", "  ", {{'a', "London"}, {'b', "Faber"}, {'c', "1999"}}};
    // Code lists pair by position: b is second in a,b and gives Beta, while c is not listed and
    // stays c. With no formats at all the field shows nothing.
    struct Case {
        std::vector<std::string> formats;
        TViewRow field;
        std::string text;
    } cases[] = {
        {{"%a*", "%b*"}, publication, "London Faber "},
        {{"(%c*)"}, publication, "(1999) "},
        {{"%a*|a,b|Alpha,Beta"}, {"245", "00", {{'a', "b"}}}, "Beta "},
        {{"%a*|a,b|Alpha,Beta"}, {"245", "00", {{'a', "c"}}}, "c "},
        {{"%a*\\n"}, {"500", "  ", {{'a', "One"}, {'a', "Two"}}}, "One\r\n Two\r\n "},
        // Occurrence formats: the second $a only.
        {{"%a1"}, {"500", "  ", {{'a', "One"}, {'a', "Two"}}}, "Two "},
        {{}, publication, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DataField(c.formats, c.field), c.text) << c.formats.size();
}

TEST(MARCSubfieldFormatter, LocationNumbersIn852b) {
    auto connection = std::make_shared<TFakeViewConnection>();
    connection->Locations[12] = "Main Library";
    const TViewRow holdings{"852", "  ", {{'b', "12"}, {'h', "QA 76"}}};
    EXPECT_EQ(DataField({"%b*", "%h*"}, holdings, connection), "Main LibraryQA 76 ");
    // With text before the number the piece is no whole number: it stays.
    EXPECT_EQ(DataField({"Loc %b*"}, holdings, connection), "Loc 12 ");
    // Without a connection the number stays.
    EXPECT_EQ(DataField({"%b*"}, holdings), "12 ");
    // For an unknown location the missing blank after 99 shows that the lookup ran and replaced
    // the piece; without a connection, 12 kept its blank.
    EXPECT_EQ(DataField({"%b*"}, {"852", "  ", {{'b', "99"}}}, connection), "99");
}

TEST(MARCSubfieldFormatter, TelephoneNumbersIn270WhenTheRowShowsThem) {
    SetPhoneNumberFormatter([](const std::string& text) { return "(" + text.substr(0, 3) + ") " + text.substr(3); });
    const TViewRow address{"270", "  ", {{'a', "1 Main St"}, {'k', "5551234"}}};
    // The mask gets only 5551234, which is why neither the prefix Tel. nor a closing blank is in
    // the expected text.
    EXPECT_EQ(DataField({"%a*", "Tel. %k*"}, address), "1 Main St (555) 1234");
    EXPECT_EQ(DataField({"%a*"}, address), "1 Main St ");
    EXPECT_EQ(DataField({"%k*"}, {"500", "  ", {{'k', "5551234"}}}), "5551234 ");
    // The formatter is process-wide, so it is removed before other tests run.
    SetPhoneNumberFormatter(nullptr);
}

TEST(MARCSubfieldFormatter, MemberSymbolsOfBibliographicRecordsWhenSymbolEditingIsOn) {
    auto connection = std::make_shared<TFakeViewConnection>();
    connection->SymbolEditing = true;
    connection->Members->Names = {{"MN", "Main"}, {"BR", "Branch"}};
    connection->Members->Tags = {950};
    const TViewRow symbols{"950", "  ", {{'a', "MN BR XX"}}};
    // XX has no member library and stays as it is. Two blanks end the text: one from expanding the
    // last symbol, one from the piece.
    EXPECT_EQ(DataField({"%a*"}, symbols, connection), "Main \r\nBranch \r\nXX  ");
    EXPECT_EQ(DataField({"%a*"}, {"951", "  ", {{'a', "MN BR"}}}, connection), "MN BR ");
    connection->SymbolEditing = false;
    EXPECT_EQ(DataField({"%a*"}, symbols, connection), "MN BR XX ");
}

// The row formats only $a, yet $f decides the expiry, because FormatTag reads it from the tag and
// not from the displayed text. The word needs a past date, the patron editor switched on and a
// patron record, all three together.
TEST(MARCSubfieldFormatter, ExpiredPatronBarcodes) {
    auto connection = std::make_shared<TFakeViewConnection>();
    connection->PatronEditor = true;
    struct Case {
        std::string expiry;  // "-" for none
        bool patronEditor;
        char recordType;
        bool expired;
    } cases[] = {
        {"20000101", true, 'P', true},
        {"29991231", true, 'P', false},
        {"-", true, 'P', false},
        // Not an eight-digit date: no expiry.
        {"2000", true, 'P', false},
        {"2000-01-01", true, 'P', false},
        {"20000101", false, 'P', false},
        {"20000101", true, 'a', false},
    };
    for (const Case& c : cases) {
        connection->PatronEditor = c.patronEditor;
        TViewRow barcode{"015", "  ", {{'a', "21234"}}};
        if (c.expiry != "-") barcode.Subfields.push_back({'f', c.expiry});
        const std::string text = DataField({"%a*"}, barcode, connection, c.recordType);
        EXPECT_EQ(text, c.expired ? "21234  Expired" : "21234 ") << c.expiry << " " << c.recordType;
    }
}

// A patron's registration, expiry and barcode dates show as dates; the same
// digits elsewhere, or what is no date, stay as they are.
TEST(MARCSubfieldFormatter, PatronDatesShowAsDates) {
    // The expected text comes from the same formatting call as the code under test, so the cases
    // do not depend on how a date is written.
    const std::string date = FormatDateTime("ddddd", EncodeDate(2028, 12, 16));
    // Each unchanged case breaks one condition of the rule: the record type, the tag, a value that
    // is a date, or the subfield code.
    struct Case {
        TViewRow field;
        std::string format;
        char recordType;
        std::string text;
    } cases[] = {
        {{"042", "  ", {{'a', "20261217"}, {'b', "20281216"}}}, "%b*", 'P', date + " "},
        {{"042", "  ", {{'b', "20281216093000"}}}, "%b*", 'P', date + " "},
        {{"015", "  ", {{'a', "P0001"}, {'f', "20281216"}}}, "%f*", 'P', date + " "},
        {{"042", "  ", {{'b', "20281216"}}}, "%b*", 'a', "20281216 "},
        {{"043", "  ", {{'b', "20281216"}}}, "%b*", 'P', "20281216 "},
        {{"042", "  ", {{'b', "unknown"}}}, "%b*", 'P', "unknown "},
        {{"015", "  ", {{'a', "20281216"}}}, "%a*", 'P', "20281216 "},
    };
    // No connection is passed: the date rule works without one, unlike the rules for members,
    // locations and barcode expiry.
    for (const Case& c : cases)
        EXPECT_EQ(DataField({c.format}, c.field, nullptr, c.recordType), c.text) << c.field.Tag << " " << c.format;
}

TEST(MARCSubfieldFormatter, ExpandMemberSymbolsKeepsEmptyPieces) {
    TMARCSubfieldFormatter formatter(Row("L", {"950****"}, {"%a*"}), nullptr);
    // Without a connection each symbol is its own name. The empty symbol between the two blanks
    // still gets its blank and its line break.
    EXPECT_EQ(formatter.ExpandMemberSymbols("A  B"), "A \r\n \r\nB ");
}

std::string Fixed(const std::string& tagCode, const std::string& data, const std::vector<std::string>& formats) {
    auto record = Record({{tagCode, "  ", {{'a', data}}}});
    // The formatter keeps a reference to this tag, so the record must live until FormatTag
    // returns.
    const TMARCTag* tag = record->FindTag(ParseTagNumber(tagCode), 0);
    return TMARCFixedFieldTagsFormatter(*tag, Row("L", {tagCode + "****"}, formats)).FormatTag();
}

TEST(MARCFixedFieldTagsFormatter, PositionsPrefixesAndErrors) {
    const std::string book008 = "850101s1999    xxu           000 0 eng d";
    // In this 008, positions 35 to 37 are eng and 7 to 10 are 1999. A range may run past the end,
    // as 0 to 9 does on the five characters of 12345, but one that starts past it gives no piece.
    // After a bad format the next one still runs.
    struct Case {
        std::string tag, data;
        std::vector<std::string> formats;
        std::string text;
    } cases[] = {
        {"008", book008, {"%35.37"}, "eng "},
        {"008", book008, {"Lang: %35.37;", "%07.10"}, "Lang: eng; 1999 "},
        {"008", book008.substr(0, 30), {"%35.37"}, ""},
        {"008", book008, {"%35.37|eng,fre|English,French"}, "English "},
        {"008", book008, {"no percent", "%35.37"}, std::string(kFixedFieldFormatError) + "eng "},
        {"001", "12345", {"%0.9"}, "12345 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed(c.tag, c.data, c.formats), c.text) << c.formats.front();
}

TEST(MARCFixedFieldTagsFormatter, DisplayTypedFieldsTakeFormatsNamingTheirType) {
    // Registration comes before the record is built, because the cast below needs the 007 to be
    // created as the typed class.
    RegisterTypedTagClasses();
    auto record = Record({{"007", "  ", {{'a', "ta"}}}});
    auto* tag = dynamic_cast<TRawTypeDisplayedTag*>(record->FindTag(7, 0));
    ASSERT_NE(tag, nullptr);
    tag->SetDisplayType('a');
    tag->SetData("bcdef");
    const auto format = [&](const std::vector<std::string>& formats) {
        return TMARCFixedFieldTagsFormatter(*tag, Row("L", {"007****"}, formats)).FormatTag();
    };
    // The leading a matches the display type, and 0 to 1 of bcdef is bc. A format that names type
    // t, or no type, gives nothing, not even an error text.
    EXPECT_EQ(format({"aMap: %0.1"}), "Map: bc ");
    EXPECT_EQ(format({"tText: %0.1"}), "");
    EXPECT_EQ(format({"%0.1"}), "");
}

TEST(MARCLeaderFormatter, PositionsAndErrors) {
    const std::string leader = "01234cam a2200289 a 4500";
    const auto format = [&](const std::vector<std::string>& formats) {
        return TMARCLeaderFormatter(leader, Row("Leader", {"000****"}, formats)).FormatLeader();
    };
    // Position 5 of the leader is c, so 6 to 7 is am, which the code list turns into Book. The
    // leader has 24 characters, so 30 to 31 finds none, while x names no positions and gives the
    // error text.
    EXPECT_EQ(format({"%06.07|am|Book"}), "Book ");
    EXPECT_EQ(format({"Type %06.06|a,c|Text,Music"}), "Type Text ");
    EXPECT_EQ(format({"%30.31"}), "");
    EXPECT_EQ(format({"x"}), kLeaderFormatError);
}

}  // namespace
}  // namespace halvex
