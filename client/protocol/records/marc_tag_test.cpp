/*
 * Checks MARC field tags through their public calls: a data tag holds indicators and an ordered
 * list of coded subfields, a raw tag holds plain text. Most tests build a tag without an owner,
 * change it and compare the raw subfields, since the raw reads show what is stored. Where a record
 * owns the tag, it supplies the delimiter for parsing and display, and its two saved flags must
 * drop when the tag changes. The last test drives the subfield match and collector objects
 * directly over a tag's list.
 */
#include "client/protocol/records/marc_tag.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {
namespace {

// Defaulted equality compares code and data, so whole subfield lists can be checked in one
// expectation, including order and repeated codes.
struct Sub {
    char code;
    std::string data;
    bool operator==(const Sub&) const = default;
};

// Reads through the raw getter, so a comparison also sees non-filing marks that GetSubfieldAt
// would strip.
std::vector<Sub> SubfieldsOf(const TMARCTag& tag) {
    std::vector<Sub> result;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) result.push_back({tag.GetSubfieldCodeAt(i), tag.GetRawSubfieldAt(i)});
    return result;
}

std::string CodesOf(const TMARCTag& tag) {
    std::string codes;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) codes += tag.GetSubfieldCodeAt(i);
    return codes;
}

// Appends each subfield by inserting at the current count. This bypasses the SetData parser, so
// order, duplicates, empty data and delimiter characters in the data arrive as listed. The tag has
// no owner, so no record is needed.
std::unique_ptr<TMARCDataFieldTag> DataTag(int number, const std::vector<Sub>& subfields) {
    auto tag = std::make_unique<TMARCDataFieldTag>(nullptr);
    tag->SetTagNumber(number);
    for (const Sub& s : subfields) tag->InsertSubfieldAt(tag->GetSubfieldCount(), std::string(1, s.code), s.data);
    return tag;
}

// Lets gtest print a Sub in failure messages; it must stay in the same namespace as Sub for
// argument-dependent lookup to find it.
std::ostream& operator<<(std::ostream& os, const Sub& s) { return os << s.code << "='" << s.data << "'"; }

TEST(MARCDataFieldTag, NewTagHasBlankIndicatorsAndNoSubfields) {
    TMARCDataFieldTag tag(nullptr);
    EXPECT_EQ(tag.GetIndicators(), "");
    EXPECT_EQ(tag.GetIndicator1(), "");
    // Unset indicators read as empty strings, yet the prefix keeps its fixed width of three: byte
    // 0x1E and two blanks.
    EXPECT_EQ(tag.GetFieldPrefix(), "\x1E  ");
    EXPECT_EQ(tag.GetSubfieldCount(), 0);
    EXPECT_EQ(tag.GetRawData(), "");
    EXPECT_EQ(tag.GetFieldData(false), "");
}

TEST(MARCDataFieldTag, Indicators) {
    struct Case {
        std::string set;
        std::string ind1, ind2, indicators, prefix;
    };
    // The prefix literals are split after \x1E because a hex escape swallows all hex digits that
    // follow: unsplit, "\x1E10" would be a single escape. GetIndicators drops trailing blanks but
    // keeps a leading one, so "1" stays "1" and " 0" stays " 0"; characters past the second are
    // ignored.
    const Case cases[] = {
        {"1", "1", "", "1", "\x1E" "1 "},
        {" 0", "", "0", " 0", "\x1E" " 0"},
        {"10", "1", "0", "10", "\x1E" "10"},
        {"104", "1", "0", "10", "\x1E" "10"},
        {"", "", "", "", "\x1E  "},
    };
    for (const Case& c : cases) {
        TMARCDataFieldTag tag(nullptr);
        // Fills both positions first, so a short value must blank what it does not cover: after
        // "1" the prefix ends in "1 ", not "19".
        tag.SetIndicators("99");
        tag.SetIndicators(c.set);
        EXPECT_EQ(tag.GetIndicator1(), c.ind1) << c.set;
        EXPECT_EQ(tag.GetIndicator2(), c.ind2) << c.set;
        EXPECT_EQ(tag.GetIndicators(), c.indicators) << c.set;
        EXPECT_EQ(tag.GetFieldPrefix(), c.prefix) << c.set;
    }
    TMARCDataFieldTag tag(nullptr);
    // A single setter uses just the first character, so "47" stores 4, and an empty string blanks
    // its position without touching the other.
    tag.SetIndicator2("47");
    tag.SetIndicator1("");
    EXPECT_EQ(tag.GetFieldPrefix(), "\x1E 4");
}

TEST(MARCDataFieldTag, SetDataParsesDisplayText) {
    struct Case {
        char delimiter;
        std::string text;
        std::vector<Sub> subfields;
    };
    const Case cases[] = {
        {'\\', "  \\a A \\a B \\b C", {{'a', "A"}, {'a', "B"}, {'b', "C"}}},
        {'\\', "Smith, John", {{'a', "Smith, John"}}},
        {'\\', "\\a Smith \\d 1900-", {{'a', "Smith"}, {'d', "1900-"}}},
        {'\\', "\\aSmith   \\d    1900-  ", {{'a', "Smith"}, {'d', "1900-"}}},
        {'\\', "\\a x \\ \\b y", {{'a', "x"}, {'b', "y"}}},
        {'\\', "x \\b y", {{'a', "x"}, {'b', "y"}}},
        {'\\', "", {}},
        {'\\', "   ", {}},
        {'\\', "$a not split", {{'a', "$a not split"}}},
        {'$', "$a Title $c By X", {{'a', "Title"}, {'c', "By X"}}},
        {'$', "$a C:\\dir \\b kept", {{'a', "C:\\dir \\b kept"}}},
    };
    for (const Case& c : cases) {
        // Declared before the tag, which holds a bare pointer to it, so the record outlives the
        // tag.
        auto record = MakePartial<TMARCRec>();
        record->SetSubfieldDelimiter(c.delimiter);
        TMARCDataFieldTag tag(record.get());
        // Contains both delimiters, so under either one the tag starts with content that the next
        // SetData must replace, even with empty text.
        tag.SetData("\\z old $z old");
        // The flags are raised after the first SetData, which would otherwise have cleared them
        // already, and the checks below would prove nothing about the second call.
        record->SetSavedToFile(true);
        record->SetSavedToDatabase(true);
        tag.SetData(c.text);
        EXPECT_EQ(SubfieldsOf(tag), c.subfields) << c.text;
        EXPECT_FALSE(record->GetSavedToFile()) << c.text;
        EXPECT_FALSE(record->GetSavedToDatabase()) << c.text;
    }
}

TEST(MARCDataFieldTag, SubfieldLookupsOfRepeatedCodes) {
    TMARCDataFieldTag tag(nullptr);
    // Positions are a=0, a=1, b=2. Occurrences count from zero within one code, so position 1 is
    // occurrence 1 of a, while position 2 is occurrence 0 of b.
    tag.SetData("  \\a A \\a B \\b C");
    EXPECT_EQ(tag.GetSubfield('a', 1), "B");
    EXPECT_EQ(tag.GetSubfield('a', 2), "");
    EXPECT_EQ(tag.GetSubfield('a', -1), "");
    EXPECT_EQ(tag.GetSubfieldOccurrence(2), 0);
    EXPECT_EQ(tag.GetSubfieldOccurrence(1), 1);
    EXPECT_EQ(tag.CountSubfields('a'), 2);
    EXPECT_EQ(tag.GetSubfieldCodes(), "ab");
    EXPECT_EQ(tag.IndexOfSubfield('b', 0), 2);
    EXPECT_EQ(tag.IndexOfSubfield('b', 1), -1);
}

TEST(MARCDataFieldTag, DisplayTexts) {
    auto tag = DataTag(245, {{'a', "Main title"}, {'b', "subtitle"}, {'6', "880-01"}, {'c', ""}, {'Z', "cap"}});
    EXPECT_EQ(tag->GetRawData(), "\\a Main title \\b subtitle \\6 880-01 \\c  \\Z cap");
    EXPECT_EQ(tag->GetSubfieldsText("b6"), "\\b subtitle \\6 880-01");
    EXPECT_EQ(tag->GetSubfieldsText("x"), "");
    // Leaves out the digit code 6 but includes the capital Z. The empty c still brings its
    // separator, hence two blanks between "subtitle" and "cap".
    EXPECT_EQ(tag->GetLetterSubfieldsText(), "Main title subtitle  cap");
    EXPECT_EQ(tag->GetAllSubfieldsText(), "Main title subtitle 880-01  cap");
    // Transport form: byte 0x1F, the code and the data, with no blanks between. The literals are
    // split because codes such as a, b and 6 are hex digits and would join the escape.
    EXPECT_EQ(tag->GetFieldData(false), "\x1F" "aMain title\x1F" "bsubtitle\x1F" "6880-01\x1F" "c\x1F" "Zcap");

    auto record = MakePartial<TMARCRec>();
    record->SetSubfieldDelimiter('$');
    // With an owner, both parsing and display use the record's delimiter.
    TMARCDataFieldTag owned(record.get());
    owned.SetData("$a Main title $b subtitle");
    EXPECT_EQ(owned.GetRawData(), "$a Main title $b subtitle");
}

TEST(MARCDataFieldTag, FieldDataWithDummyData) {
    auto tag = DataTag(245, {{'a', "x"}, {'b', ""}});
    // The flag replaces the data of filled and empty subfields alike; codes and their order stay.
    EXPECT_EQ(tag->GetFieldData(true), "\x1F" "aDUMMY DATA\x1F" "bDUMMY DATA");
}

TEST(MARCDataFieldTag, NonFilingMarksAreStrippedOnlyFromSortSafeReads) {
    const std::string title = "\xC2\x98The \xC2\x9C" "title";
    // The marks are two-byte UTF-8 sequences, C2 98 and C2 9C in the first subfield, C2 88 and C2
    // 89 in the second. Plain reads drop them and raw reads return them, in both single subfields
    // and the display text.
    auto tag = DataTag(245, {{'a', title}, {'b', "\xC2\x88x\xC2\x89y"}});
    EXPECT_EQ(tag->GetSubfield('a', 0), "The title");
    EXPECT_EQ(tag->GetRawSubfield('a', 0), title);
    EXPECT_EQ(tag->GetSubfieldAt(1), "xy");
    EXPECT_EQ(tag->GetRawSubfieldAt(1), "\xC2\x88x\xC2\x89y");
    EXPECT_EQ(tag->GetData(), "\\a The title \\b xy");
    EXPECT_EQ(tag->GetRawData(), "\\a " + title + " \\b \xC2\x88x\xC2\x89y");
}

TEST(MARCTagText, RemoveNonFilingMarks) {
    struct Case {
        std::string text, stripped;
    };
    // Only the full two-byte sequence counts, so a lone C2 is left in place. In C2 C2 88 98,
    // taking out the middle pair leaves C2 98, which must go too; a single pass that never looks
    // back would miss it.
    const Case cases[] = {
        {"\xC2\x88" "a\xC2\x89" "b\xC2\x98" "c\xC2\x9C", "abc"},
        {"\xC2\xA9 1999", "\xC2\xA9 1999"},   // the copyright sign is not a mark
        {"\xC2\x98\xC2\x98", ""},
        {"\xC2", "\xC2"},
        {"\xC2\xC2\x88\x98", ""},             // removing one mark can form the next
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveNonFilingMarks(c.text), c.stripped);
}

TEST(MARCDataFieldTag, SetSubfieldCleansExceptInLocalSystemFields) {
    struct Case {
        int tagNumber;
        std::string stored;
    };
    // Pins the boundary: 900 is trimmed like 245, while 901 and 999 keep their surrounding blanks.
    const Case cases[] = {{245, "x y"}, {999, "  x y "}, {901, "  x y "}, {900, "x y"}};
    for (const Case& c : cases) {
        auto tag = DataTag(c.tagNumber, {{'a', "old"}});
        tag->SetSubfield('a', 0, "  x y ");
        EXPECT_EQ(tag->GetRawSubfield('a', 0), c.stored) << c.tagNumber;
        // Occurrence 3 of b does not exist, so the call adds one b at the end and does not pad
        // with the missing occurrences.
        tag->SetSubfield('b', 3, " new ");
        EXPECT_EQ(CodesOf(*tag), "ab") << c.tagNumber;
    }
}

TEST(MARCDataFieldTag, InsertSubfieldInOrder) {
    struct Case {
        std::string codes;
        char code;
        int expectedIndex;
    };
    // With an equal code present, the new subfield goes behind it: b into "acb" lands at 3,
    // although c at 1 is greater. Otherwise it goes before the first greater code: b into "aac"
    // lands at 2. In the last case E9 exceeds z, giving 0; a signed comparison would make E9
    // negative, find no greater code and append at 2.
    const Case cases[] = {
        {"aac", 'b', 2}, {"acb", 'b', 3}, {"cd", 'b', 0},  {"ab", '1', 0},
        {"ab", 'C', 0},  {"", 'a', 0},    {"ab", 'z', 2},  {"19b", '8', 1},
        {"\xE9" "a", 'z', 0},  // code bytes compare unsigned
    };
    for (const Case& c : cases) {
        TMARCDataFieldTag tag(nullptr);
        for (char code : c.codes) tag.InsertSubfieldAt(tag.GetSubfieldCount(), std::string(1, code), "old");
        tag.InsertSubfieldInOrder(c.code, "x");
        // Asserted, not merely expected, because the reads below would have no meaning if nothing
        // had been inserted.
        ASSERT_EQ(tag.GetSubfieldCount(), static_cast<int>(c.codes.size()) + 1) << c.codes;
        EXPECT_EQ(tag.GetSubfieldCodeAt(c.expectedIndex), c.code) << c.codes << " + " << c.code;
        EXPECT_EQ(tag.GetRawSubfieldAt(c.expectedIndex), "x") << c.codes << " + " << c.code;
    }
}

TEST(MARCDataFieldTag, InsertDeleteAndMoveSubfields) {
    auto tag = DataTag(650, {{'a', "a1"}, {'b', "b"}, {'a', "a2"}, {'a', "a3"}});
    tag->MoveSubfield('a', 0, 2);  // no third a after taking it out: to the end
    EXPECT_EQ(SubfieldsOf(*tag), (std::vector<Sub>{{'b', "b"}, {'a', "a2"}, {'a', "a3"}, {'a', "a1"}}));
    // The target occurrence is also counted after removal: taking out a1 leaves b, a2, a3, and a1
    // then goes before the first a, at position 1.
    tag->MoveSubfield('a', 2, 0);
    EXPECT_EQ(SubfieldsOf(*tag), (std::vector<Sub>{{'b', "b"}, {'a', "a1"}, {'a', "a2"}, {'a', "a3"}}));
    // An unknown code or a missing occurrence leaves the list as it was.
    tag->MoveSubfield('x', 0, 0);
    tag->MoveSubfield('a', 5, 0);
    EXPECT_EQ(CodesOf(*tag), "baaa");

    // An empty code falls back to a, only the first character of "zq" is used, and position 99 is
    // clamped to the end.
    tag->InsertSubfieldAt(1, "", "new");
    tag->InsertSubfieldAt(99, "zq", "last");
    EXPECT_EQ(CodesOf(*tag), "baaaaz");
    EXPECT_EQ(tag->GetRawSubfieldAt(1), "new");

    // The list is now b, new, a1, a2, a3, z. Occurrence 1 of a is a1, so its removal moves a2 to
    // position 2.
    tag->DeleteSubfield('a', 1);
    EXPECT_EQ(tag->GetRawSubfieldAt(2), "a2");
    tag->DeleteSubfieldAt(-1);
    tag->DeleteSubfieldAt(99);
    tag->DeleteSubfield('a', 9);
    EXPECT_EQ(CodesOf(*tag), "baaaz");
    tag->DeleteSubfields('a');
    EXPECT_EQ(CodesOf(*tag), "bz");
    tag->DeleteSubfieldAt(0);
    EXPECT_EQ(CodesOf(*tag), "z");
}

TEST(MARCDataFieldTag, OutOfRangeIndexesReadEmptyAndChangeNothing) {
    auto tag = DataTag(245, {{'a', "x"}});
    // Index 1 equals the count and is thus the first invalid position. A missing code reads as a
    // blank, not as a null character.
    for (int index : {-1, 1, 100}) {
        EXPECT_EQ(tag->GetRawSubfieldAt(index), "");
        EXPECT_EQ(tag->GetSubfieldAt(index), "");
        EXPECT_EQ(tag->GetSubfieldCodeAt(index), ' ');
        EXPECT_EQ(tag->GetSubfieldOccurrence(index), 0);
        EXPECT_FALSE(tag->SubfieldHasTextAt(index));
        tag->SetSubfieldAt(index, "y");
        tag->SetSubfieldCodeAt(index, 'q');
    }
    EXPECT_EQ(SubfieldsOf(*tag), (std::vector<Sub>{{'a', "x"}}));
    // The same setters at a valid index do take effect: the data is trimmed, and changing the code
    // keeps the data.
    tag->SetSubfieldAt(0, "  y  ");
    tag->SetSubfieldCodeAt(0, 'q');
    EXPECT_EQ(SubfieldsOf(*tag), (std::vector<Sub>{{'q', "y"}}));
}

TEST(MARCDataFieldTag, SubfieldText) {
    struct Case {
        std::string data;
        bool hasText;
    };
    // Blanks, commas, slashes, colons and semicolons do not count as text, but a full stop does.
    const Case cases[] = {{"", false}, {" , / : ;", false}, {"a", true}, {" .", true}, {";;x", true}};
    for (const Case& c : cases) {
        auto tag = DataTag(245, {{'a', c.data}});
        EXPECT_EQ(tag->SubfieldHasTextAt(0), c.hasText) << c.data;
        EXPECT_EQ(tag->SubfieldIsEmpty('a', 0), !c.hasText) << c.data;
    }
    // A subfield that does not exist is reported as empty too.
    EXPECT_TRUE(DataTag(245, {})->SubfieldIsEmpty('a', 0));
}

TEST(MARCDataFieldTag, SubfieldParts) {
    struct Case {
        std::string text;
        int count;
        std::string first, second;
    };
    // Parts are numbered from 1 and consist of code plus text, without the delimiter and
    // untrimmed. Leading text gets "a " put before it, so "  plain" becomes "a   plain". A lone
    // delimiter counts as one part whose text is empty, so a count above zero does not promise
    // content.
    const Case cases[] = {
        {"\\a x \\b y", 2, "a x ", "b y"},
        {"  plain", 1, "a   plain", ""},
        {"lead \\b y", 2, "a lead ", "b y"},
        {"", 0, "", ""},
        {"\\", 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMARCDataFieldTag::CountSubfieldParts(c.text, '\\'), c.count) << c.text;
        EXPECT_EQ(TMARCDataFieldTag::GetSubfieldPart(c.text, '\\', 1), c.first) << c.text;
        EXPECT_EQ(TMARCDataFieldTag::GetSubfieldPart(c.text, '\\', 2), c.second) << c.text;
    }
}

TEST(MARCDataFieldTag, CloneKeepsClassAndContentAndSharesNothing) {
    auto record = MakePartial<TMARCRec>();
    TMARCDataFieldTag source(record.get());
    source.SetTagNumber(245);
    source.SetIndicators("14");
    source.SetData("\\a The title \\c By X");
    auto copy = source.Clone();
    ASSERT_TRUE(dynamic_cast<TMARCDataFieldTag*>(copy.get()));
    // The copy is detached even though the source has an owner, so its caller must not expect a
    // record behind it.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->GetTagNumber(), 245);
    EXPECT_EQ(copy->GetIndicators(), "14");
    EXPECT_EQ(copy->GetRawData(), source.GetRawData());

    // Changes the copy and then reads the source: a shared subfield list or indicator buffer would
    // show up here.
    copy->SetSubfield('a', 0, "Changed");
    copy->SetIndicators("00");
    EXPECT_EQ(source.GetRawSubfield('a', 0), "The title");
    EXPECT_EQ(source.GetIndicators(), "14");
}

TEST(MARCTag, TagCode) {
    struct Case {
        int number;
        std::string code;
    };
    // Codes are padded with zeros to three digits, and longer numbers are not cut.
    const Case cases[] = {{1, "001"}, {45, "045"}, {245, "245"}, {1234, "1234"}, {0, "000"}};
    for (const Case& c : cases) {
        TMARCDataFieldTag tag(nullptr);
        tag.SetTagNumber(c.number);
        EXPECT_EQ(tag.GetTagCode(), c.code);
    }
    TRawTag tag(nullptr);
    tag.SetTagCode("008");
    EXPECT_EQ(tag.GetTagNumber(), 8);
    tag.SetTagCode("");
    EXPECT_EQ(tag.GetTagNumber(), 0);
    // Gives the tag a known number, so the loop can show that a rejected code leaves it at 5. The
    // bad codes include partly numeric text and a value too large for a 32-bit integer.
    tag.SetTagCode("5");
    for (const char* bad : {"abc", "24a", "2 4", "99999999999"}) {
        EXPECT_THROW(tag.SetTagCode(bad), EConvertError) << bad;
        EXPECT_EQ(tag.GetTagNumber(), 5);
    }
}

TEST(RawTag, ControlFieldReadsItsTextAndRefusesSubfieldsAndIndicators) {
    TRawTag tag(nullptr);
    tag.SetTagNumber(1);
    tag.SetData("  ocm123 ");
    EXPECT_EQ(tag.GetData(), "  ocm123 ");
    EXPECT_EQ(tag.GetRawData(), "  ocm123 ");
    // Only this joined text is trimmed; the data getters keep the blanks.
    EXPECT_EQ(tag.GetAllSubfieldsText(), "ocm123");
    // The dummy-data flag has no effect on a control field, which returns its real text.
    EXPECT_EQ(tag.GetFieldData(true), "  ocm123 ");
    EXPECT_EQ(tag.GetFieldPrefix(), "\x1E");
    EXPECT_EQ(tag.GetIndicators(), "");
    EXPECT_EQ(tag.GetSubfieldCount(), 0);
    EXPECT_EQ(tag.GetMaterialTypeCode(), "");
    EXPECT_EQ(tag.GetSubfieldCodes(), "");

    // Calls through pointers to the base class members still dispatch virtually, so the control
    // field's own refusal is reached.
    for (auto set : {&TMARCTag::SetIndicator1, &TMARCTag::SetIndicators, &TMARCTag::SetIndicator2}) {
        try {
            (tag.*set)("1");
            ADD_FAILURE() << "indicators set on a control field";
        } catch (const Exception& e) {
            // The catch clause would also accept derived exceptions, so the class name is compared
            // to pin the exact type.
            EXPECT_STREQ(e.ClassName(), "Exception");
            EXPECT_EQ(e.Message(), "Illegal attempt to set indicators in a fixed field");
        }
    }
    // Subfield counts and code lists answer with zero or empty, but these calls throw. Code that
    // handles tags of either kind must therefore tell them apart before using subfields.
    EXPECT_THROW(tag.GetSubfield('a', 0), EAbstractError);
    EXPECT_THROW(tag.SetSubfield('a', 0, "x"), EAbstractError);
    EXPECT_THROW(tag.InsertSubfieldInOrder('a', "x"), EAbstractError);
    EXPECT_THROW(tag.CleanText("x"), EAbstractError);
    EXPECT_THROW(tag.SubfieldHasTextAt(0), EAbstractError);
    EXPECT_EQ(tag.GetData(), "  ocm123 ");
}

TEST(RawTag, IsBlank) {
    for (const auto& [text, blank] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"    ", true}, {" x ", false}, {"|", false}}) {
        TRawTag tag(nullptr);
        tag.SetData(text);
        EXPECT_EQ(tag.IsBlank(), blank) << "'" << text << "'";
    }
}

TEST(RawTypeDisplayedTag, CloneKeepsDisplayTypeAndIsIndependent) {
    auto record = MakePartial<TMARCRec>();
    TRawTypeDisplayedTag source(record.get());
    source.SetTagNumber(6);
    source.SetDisplayType('m');
    source.SetData("     o  d        ");
    EXPECT_EQ(source.GetFieldPrefix(), "\x1Em");
    // The display type travels in the prefix, not in the data, so prefix and field data must be
    // joined to get the complete field.
    EXPECT_EQ(source.GetFieldPrefix() + source.GetFieldData(false), "\x1Em     o  d        ");

    auto copy = source.Clone();
    auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(copy.get());
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->GetDisplayType(), 'm');
    EXPECT_EQ(typed->GetTagNumber(), 6);
    EXPECT_EQ(typed->GetData(), "     o  d        ");
    typed->SetDisplayType('a');
    typed->SetData("changed");
    EXPECT_EQ(source.GetDisplayType(), 'm');
    EXPECT_EQ(source.GetData(), "     o  d        ");

    // The source still has type m, so setting c is a real change and must clear the flag.
    record->SetSavedToFile(true);
    source.SetDisplayType('c');
    EXPECT_FALSE(record->GetSavedToFile());
}

TEST(MARCTag, ChangesThroughTagsClearTheOwnersSavedFlags) {
    auto record = MakePartial<TMARCRec>();
    TMARCDataFieldTag data(record.get());
    TRawTag control(record.get());
    // The order matters, as later edits build on earlier ones: the second creates the subfield
    // that the third recodes and the fifth deletes. Each must really change something, because an
    // edit without effect keeps the flags.
    const std::vector<std::function<void()>> edits = {
        [&] { data.SetIndicator1("1"); },
        [&] { data.SetSubfield('a', 0, "x"); },
        [&] { data.SetSubfieldCodeAt(0, 'b'); },
        [&] { data.InsertSubfieldInOrder('c', "y"); },
        [&] { data.DeleteSubfieldAt(0); },
        [&] { data.SetTagNumber(500); },
        [&] { control.SetData("x"); },
        [&] { control.SetTagNumber(5); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Both flags are raised again for each edit, so one edit's clearing cannot stand in for
        // another's.
        record->SetSavedToFile(true);
        record->SetSavedToDatabase(true);
        edits[i]();
        EXPECT_FALSE(record->GetSavedToFile()) << "edit " << i;
        EXPECT_FALSE(record->GetSavedToDatabase()) << "edit " << i;
    }
    // Setting a value a field already has is no change.
    record->SetSavedToFile(true);
    // Indicator 1 and the control text already have these values from edits 0 and 6, so the flag
    // must survive.
    data.SetIndicator1("1");
    control.SetData("x");
    EXPECT_TRUE(record->GetSavedToFile());
}

TEST(SubfieldFunctors, MatchCountsOnePassAndCollectorsJoin) {
    auto tag = DataTag(245, {{'a', ""}, {'b', "x"}, {'a', "y"}});
    auto list = tag->GetField()->GetSubfields();
    // The matcher keeps a running count of a subfields between calls: occurrence 1 is the second
    // a, at position 2. Its answers depend on visiting the list in order, from the start, with a
    // fresh object.
    TSubfieldMatch match('a', 1);
    std::vector<bool> answers;
    for (int i = 0; i < list->Count(); ++i) answers.push_back(match.Execute(list->GetItem(i)));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));

    auto text = std::make_shared<TTextSubfieldCollector>(std::make_shared<TSubfieldSetMatch>("a"), '$', false, "; ");
    // The collector gathers text while the loop runs, so it is read only afterwards; b is skipped
    // because the set holds just a.
    ForEach(list->BeginIterator(), list->EndIterator(), text);
    EXPECT_EQ(text->GetText(), "y");  // the empty first a leaves the text empty: no separator yet

    auto iso = std::make_shared<TSubfieldCollector>(std::make_shared<TSubfieldSetMatch>("b"), false);
    ForEach(list->BeginIterator(), list->EndIterator(), iso);
    EXPECT_EQ(iso->GetText(), "\x1F" "bx");
}

}  // namespace
}  // namespace halvex
