/*
 * Pins down how a MARC record finds, orders, moves and deletes its tags, works out its kind and
 * name, and tracks whether it still matches its saved copy. Most tests build a small record from a
 * field list, call one group of operations and compare the compact text that Layout gives for the
 * tags in order. Some results also depend on state held in Globals(), namely the format setting,
 * the message lookup and the connection source. The tests that install a lookup or a source there
 * set it back to null at the end, so that it does not reach later tests.
 */
#include "client/protocol/records/marc_rec.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"

namespace halvex {
namespace {

using test::TSettingsScope;

// Texts as AppendTag takes them: the data has a backslash before each subfield code, or is plain
// text for a control field.
struct Field {
    std::string code, indicators, data;
};

// AppendTag keeps the given order and does not sort, so a test can start from an order of its
// choice. An empty leader text leaves the 24 blanks of a new record.
TPartialPtr<TMARCRec> Build(const std::vector<Field>& fields, const std::string& leader = "") {
    auto record = MakePartial<TMARCRec>();
    if (!leader.empty()) record->SetLeader(leader);
    for (const Field& f : fields) record->AppendTag(f.code, f.indicators, f.data);
    return record;
}

// Tag codes in record order, with subfield a where there is one: "650:x".
std::vector<std::string> Layout(const TMARCRec& record) {
    std::vector<std::string> layout;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        std::string entry = tag->GetTagCode();
        // TRawTag raises an abstract error for subfield calls, so control fields must be ruled out
        // before CountSubfields is asked.
        if (!dynamic_cast<const TRawTag*>(tag) && tag->CountSubfields('a') > 0) entry += ":" + tag->GetSubfield('a', 0);
        if (!dynamic_cast<const TRawTag*>(tag) && tag->CountSubfields('8') > 0) entry += ":" + tag->GetSubfield('8', 0);
        layout.push_back(entry);
    }
    return layout;
}

// A leader whose leader/06 and leader/07 are type and level.
std::string Leader(char type, char level) {
    std::string leader = "00000nam a2200000 a 4500";
    leader[6] = type;
    leader[7] = level;
    return leader;
}

TEST(TagCodes, TagCodeToNumber) {
    struct Case {
        std::string code;
        int number;
    };
    // A pattern number is the code with 0 for each '*', plus one flag for each wildcard place:
    // 8192 for the first, 4096 for the second, 2048 for the third. So "6**" is 600 + 4096 + 2048 =
    // 6744, and "2*5" is 205 + 4096 = 4301.
    const Case cases[] = {{"245", 245}, {"001", 1}, {"6**", 6744}, {"***", 14336}, {"*45", 8237}, {"2*5", 4301}};
    for (const Case& c : cases) EXPECT_EQ(TagCodeToNumber(c.code), c.number) << c.code;
    // A code has exactly three characters, each a digit or '*'; a trailing blank is not trimmed
    // away.
    for (const std::string bad : {"24", "2a5", "2455", "", "24 "}) {
        try {
            TagCodeToNumber(bad);
            ADD_FAILURE() << bad;
        } catch (const EInvalidArgument& e) {
            EXPECT_EQ(e.Message(), "Tag code '" + bad + "' is invalid");
        }
    }
}

TEST(TagCodes, TagMatchesPattern) {
    struct Case {
        int number;
        std::string pattern;
        bool matches;
    };
    const Case cases[] = {
        {600, "6**", true}, {699, "6**", true}, {700, "6**", false}, {245, "***", true}, {1, "***", true},
        {245, "2*5", true}, {255, "2*5", true}, {246, "2*5", false}, {145, "*45", true}, {245, "24*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagMatchesPattern(c.number, TagCodeToNumber(c.pattern)), c.matches) << c.number << " " << c.pattern;
    // Low ten bits of 1000 or more match nothing.
    EXPECT_FALSE(TagMatchesPattern(0, 8192 + 1000));
}

TEST(TagCodes, PadText) {
    // A zero byte as the fill character pads with '0'. The last argument puts the fill on the
    // right when true.
    EXPECT_EQ(PadText("7", '\0', 3, false), "007");
    EXPECT_EQ(PadText("7", ' ', 3, true), "7  ");
    // Text already longer than the width is returned whole, not cut.
    EXPECT_EQ(PadText("12345", '0', 3, false), "12345");
}

TEST(MARCRec, NewRecordIsEmptyAndUnsaved) {
    auto record = MakePartial<TMARCRec>();
    EXPECT_EQ(record->GetLeader(), std::string(24, ' '));
    EXPECT_EQ(record->GetTagCount(), 0);
    EXPECT_EQ(record->GetRecordSyntax(), "1.2.840.10003.5.10");
    EXPECT_FALSE(record->GetSavedToFile());
    // A MARC record answers with itself here; the plain TXarRecord in the last test answers null.
    EXPECT_EQ(record->GetMARCRecord(), record.get());
    EXPECT_EQ(record->GetTag(0), nullptr);
    EXPECT_EQ(record->GetSubfieldDelimiter(), '\\');
    EXPECT_EQ(record->GetStateName(), "New Record");
}

TEST(MARCRec, PatternLookups) {
    auto record = Build({{"100", "1 ", "\\a Smith"}, {"245", "10", "\\a T"}, {"600", "10", "\\a P"},
                         {"650", " 0", "\\a S1"}, {"651", " 0", "\\a G"}, {"700", "1 ", "\\a A"},
                         {"690", "  ", "\\a L"}});
    EXPECT_EQ(record->CountTags(TagCodeToNumber("6**")), 4);
    EXPECT_EQ(record->CountTags(TagCodeToNumber("65*")), 2);
    // Occurrences count from 0 over the matching tags in record order: 600, 650, 651, 690. The 700
    // between the last two is passed over, so occurrence 2 is 651 and occurrence 3 is 690.
    EXPECT_EQ(record->FindTag(TagCodeToNumber("6**"), 2)->GetSubfield('a', 0), "G");
    EXPECT_EQ(record->FindTag(TagCodeToNumber("6**"), 3)->GetSubfield('a', 0), "L");
    EXPECT_EQ(record->FindTag(TagCodeToNumber("6**"), 4), nullptr);
    EXPECT_EQ(record->FindTag(650, -1), nullptr);
    EXPECT_EQ(record->CountTags(TagCodeToNumber("***")), 7);
    EXPECT_EQ(record->IndexOfTag(651, 0), 4);
    // Unlike FindTag and CountTags, IndexOfTag takes an exact number, so a pattern finds nothing.
    EXPECT_EQ(record->IndexOfTag(TagCodeToNumber("6**"), 0), -1);
}

TEST(MARCRec, IndicatorLookups) {
    auto record = Build({{"650", " 0", "\\a A"}, {"650", "  ", "\\a B"}, {"650", "17", "\\a C"},
                         {"650", " 0", "\\a D"}, {"650", "1 ", "\\a E"}});
    // Empty indicator text stands for two blanks and not for any indicators, so the first tag,
    // with " 0", is skipped and B is found.
    EXPECT_EQ(record->FindTagByIndicators(650, "", 0)->GetSubfield('a', 0), "B");
    EXPECT_EQ(record->FindTagByIndicators(650, " 0", 1)->GetSubfield('a', 0), "D");
    // Just the first indicator is compared: C with "17" is occurrence 0 and E with "1 " is
    // occurrence 1.
    EXPECT_EQ(record->FindTagByIndicator1(650, "1", 1)->GetSubfield('a', 0), "E");
    EXPECT_EQ(record->FindTagByIndicator2(650, "0", 0)->GetSubfield('a', 0), "A");
    EXPECT_EQ(record->FindTagByBothIndicators(650, "1", "7", 0)->GetSubfield('a', 0), "C");
    EXPECT_EQ(record->FindTagByBothIndicators(650, "", "", 0)->GetSubfield('a', 0), "B");
    EXPECT_EQ(record->CountTagsWithIndicators(650, " 0"), 2);
    // Translates between two ways of counting: the second 650 with " 0" is D, which is the fourth
    // 650 of the record, hence 3.
    EXPECT_EQ(record->OccurrenceOfTagWithIndicators(650, " 0", 1), 3);
    EXPECT_EQ(record->OccurrenceOfTagWithIndicators(650, " 0", 2), -1);
    EXPECT_EQ(record->GetTagOccurrence(record->GetTag(3)), 3);
    TMARCDataFieldTag stranger(nullptr);
    stranger.SetTagNumber(650);
    // A tag that is not in the record gives 0, the same answer as the first 650, so the result
    // does not tell whether the tag belongs to the record.
    EXPECT_EQ(record->GetTagOccurrence(&stranger), 0);
}

TEST(MARCRec, InsertTagGoesAfterTagsOfItsOwnNumber) {
    auto record = Build({{"100", "1 ", "\\a A"}, {"245", "10", "\\a T"}, {"650", " 0", "\\a first"},
                         {"650", " 0", "\\a second"}, {"700", "1 ", "\\a B"}});
    // The new tag goes behind the last 650 and before 700, which is index 4.
    TMARCTag* tag = record->InsertTag("650", " 0", "\\a new");
    EXPECT_EQ(record->GetTag(4), tag);
    record->InsertTagFromFieldData("001", "ocm1");
    record->InsertTag("999", "  ", "\\a last");
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"001", "100:A", "245:T", "650:first", "650:second",
                                                         "650:new", "700:B", "999:last"}));
    // The code is turned into a number before a tag is added, so a bad code leaves the eight tags
    // as they were. The exception is EConvertError, not the EInvalidArgument of TagCodeToNumber.
    EXPECT_THROW(record->InsertTag("x50", "", ""), EConvertError);
    EXPECT_EQ(record->GetTagCount(), 8);
}

TEST(MARCRec, ChangingATagNumberMovesTheTag) {
    auto record = Build({{"100", "1 ", "\\a A"}, {"245", "10", "\\a T"}, {"650", " 0", "\\a S"}});
    // Setting the number makes the tag ask its record to reposition it: the former 650 lands
    // between 100 and 245, so indexes taken before the call no longer hold.
    record->GetTag(2)->SetTagCode("110");
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"100:A", "110:S", "245:T"}));
}

TEST(MARCRec, HoldingsOrderBySubfield8) {
    struct Case {
        std::string link;
        int position;
    };
    // Both halves of the link are compared as numbers: 1.10 goes between 1.9 and 1.11, though as
    // text it would sort before 1.9. A link without a second half, or with a first half that is no
    // number, goes in front of the other 863 tags.
    const Case cases[] = {{"1.10", 3}, {"1.2", 2}, {"2.1", 4}, {"1", 1}, {"0.5", 1}, {"x.1", 1}};
    for (const Case& c : cases) {
        // The 863 tags hold indexes 1 to 3, between 852 and 866, so each expected position falls
        // from 1 to 4 and the tag stays within its own number.
        auto record = Build({{"852", "  ", "\\b Main"}, {"863", "  ", "\\8 1.1 \\a 1"}, {"863", "  ", "\\8 1.9 \\a 9"},
                             {"863", "  ", "\\8 1.11 \\a 11"}, {"866", "  ", "\\8 0 \\a text"}},
                            Leader('y', ' '));
        ASSERT_EQ(record->GetRecordKind(), kRecordKindHoldings);
        TMARCTag* tag = record->InsertTag("863", "  ", "\\8 " + c.link + " \\a new");
        EXPECT_EQ(record->IndexOfTagObject(tag), c.position) << c.link;
    }
    // Outside holdings records subfield 8 means nothing to the order.
    auto bib = Build({{"863", "  ", "\\8 2.1"}});
    bib->InsertTag("863", "  ", "\\8 1.1");
    EXPECT_EQ(Layout(*bib), (std::vector<std::string>{"863:2.1", "863:1.1"}));
}

TEST(MARCRec, RecordKind) {
    struct Case {
        char type, level;
        int format;
        bool with852;
        int kind;
    };
    // For type 'x' the leader is not enough: under format 5 it means authority unless the record
    // has an 852 tag, which makes it holdings, while under formats 0 and 4 it is holdings either
    // way. For type 'l' leader/07 decides: 'l' gives a note, 'm' a bibliographic record.
    const Case cases[] = {
        {'a', 'm', 0, false, kRecordKindBib},      {' ', 'm', 0, false, kRecordKindBib},
        {'z', 'n', 0, false, kRecordKindAuthority}, {'x', ' ', 0, false, kRecordKindHoldings},
        {'x', ' ', 5, false, kRecordKindAuthority}, {'x', ' ', 5, true, kRecordKindHoldings},
        {'x', ' ', 4, false, kRecordKindHoldings},  {'v', ' ', 0, false, kRecordKindHoldings},
        {'y', ' ', 0, false, kRecordKindHoldings},  {'w', ' ', 0, false, kRecordKindItem},
        {'P', ' ', 0, false, kRecordKindPatron},    {'q', ' ', 0, false, kRecordKindCommunity},
        {'l', 'l', 0, false, kRecordKindNote},      {'l', 'm', 0, false, kRecordKindBib},
        {'u', 'm', 0, false, kRecordKindBib},
    };
    for (const Case& c : cases) {
        // A plain TMARCRec takes its format from the settings, so each case sets the format before
        // it builds its record.
        TSettingsScope settings('\\', c.format);
        auto record = Build(c.with852 ? std::vector<Field>{{"852", "  ", "\\b x"}} : std::vector<Field>{},
                            Leader(c.type, c.level));
        EXPECT_EQ(record->GetRecordFormat(), c.format);
        EXPECT_EQ(record->GetRecordKind(), c.kind) << c.type << c.level << " format " << c.format;
        EXPECT_EQ(record->IsAuthority(), c.kind == kRecordKindAuthority) << c.type;
    }
}

TEST(MARCRec, SetCharacterCoding) {
    struct Case {
        std::string name;
        char coding;
    };
    // Names are compared with regard to case and only in the listed spellings: "utf8" is known but
    // "utf-8" is not, and "MARC-8" is known but "marc" is not. An unknown name gives '9', not an
    // error.
    const Case cases[] = {{"UTF-8", 'a'},  {"utf8", 'a'},   {"UNICODE", 'a'}, {"UTF-8 (no mapping)", 'a'},
                          {"6", 'a'},      {"28", 'a'},     {"utf-8", '9'},   {"MARC-8", ' '},
                          {"ASCII", ' '},  {"5", ' '},      {"marc", '9'},    {"ISO-8859-1", '9'}};
    for (const Case& c : cases) {
        // Leader/09 starts as 'x', which none of the names produces, so a call that wrote nothing
        // would show up.
        auto record = Build({}, "00000nam x2200000 a 4500");
        record->SetCharacterCoding(c.name);
        EXPECT_EQ(record->GetLeader()[9], c.coding) << c.name;
        EXPECT_EQ(record->GetLeader().size(), 24u);
    }
    // Under this format leader/09 is left alone, whatever the name, so the 'x' stays.
    TSettingsScope unimarc('\\', kFormatUNIMARCWithMARC21Auth);
    auto record = Build({}, "00000nam x2200000 a 4500");
    record->SetCharacterCoding("UTF-8");
    EXPECT_EQ(record->GetLeader()[9], 'x');
}

TEST(MARCRec, CloneIsIndependentAndItsOwnEditsMarkItChanged) {
    TObject ownerStandIn;
    auto source = Build({{"001", "", "ocm1"}, {"245", "10", "\\a Title"}}, Leader('a', 'm'));
    source->SetOwner(&ownerStandIn);
    source->SetFileName("/tmp/records.mrc");
    source->SetSourceFileName("/tmp/in.mrc");
    source->SetFileOffset(1234);
    source->SetFileLength(99);
    source->SetRecordNumberInFile(7);
    source->SetInFile(true);
    source->SetRecordId("rec-1");
    source->SetUpdateAction(2);
    source->SetSubfieldDelimiter('$');
    source->SetSavedToFile(true);
    source->SetSavedToDatabase(true);

    auto copy = source->Clone();
    EXPECT_EQ(copy->GetOwner(), &ownerStandIn);
    EXPECT_EQ(copy->GetLeader(), source->GetLeader());
    EXPECT_EQ(copy->GetFileName(), "/tmp/records.mrc");
    EXPECT_EQ(copy->GetSourceFileName(), "/tmp/in.mrc");
    EXPECT_EQ(copy->GetFileOffset(), 1234);
    EXPECT_EQ(copy->GetFileLength(), 99);
    EXPECT_EQ(copy->GetRecordNumberInFile(), 7);
    EXPECT_TRUE(copy->GetInFile());
    EXPECT_TRUE(copy->GetSavedToFile());
    EXPECT_TRUE(copy->GetSavedToDatabase());
    // The record id and the update action are not carried over, though the file position and the
    // saved flags are.
    EXPECT_EQ(copy->GetRecordId(), "");
    EXPECT_EQ(copy->GetUpdateAction(), 0);
    EXPECT_EQ(copy->GetSubfieldDelimiter(), '$');
    ASSERT_EQ(copy->GetTagCount(), 2);
    for (int i = 0; i < copy->GetTagCount(); ++i) EXPECT_EQ(copy->GetTag(i)->GetOwner(), copy.get());
    // The delimiter is applied when the text is composed and is not stored in the tag: the title
    // was read with a backslash and comes out with the '$' that the copy took over.
    EXPECT_EQ(copy->GetTag(1)->GetRawData(), "$a Title");

    // An edit through a copied tag reaches the copy's flags, not the source's.
    copy->GetTag(1)->SetSubfield('a', 0, "Changed");
    EXPECT_FALSE(copy->GetSavedToFile());
    EXPECT_FALSE(copy->GetSavedToDatabase());
    EXPECT_TRUE(source->GetSavedToFile());
    EXPECT_EQ(source->GetTag(1)->GetSubfield('a', 0), "Title");

    // The flag is raised again because the edit above cleared it; this time the edit goes through
    // a control field, which must report its changes as well.
    copy->SetSavedToFile(true);
    copy->GetTag(0)->SetData("ocm2");
    EXPECT_FALSE(copy->GetSavedToFile());
    EXPECT_EQ(source->GetTag(0)->GetData(), "ocm1");

    // Freeing the source leaves the copy whole.
    source.reset();
    EXPECT_EQ(copy->GetTag(1)->GetSubfield('a', 0), "Changed");
}

TEST(MARCRec, LeaderChangesClearSavedFlags) {
    auto record = Build({}, Leader('a', 'm'));
    record->SetSavedToFile(true);
    record->SetSavedToDatabase(true);
    // Setting the leader to the text it already has is not a change and keeps the flags.
    record->SetLeader(Leader('a', 'm'));
    EXPECT_TRUE(record->GetSavedToFile());
    // Positions count from 1 to 24, so 0 and 25 are both outside and are ignored without an error.
    record->SetLeaderChar(0, 'x');
    record->SetLeaderChar(25, 'x');
    EXPECT_TRUE(record->GetSavedToFile());
    EXPECT_EQ(record->GetLeader(), Leader('a', 'm'));
    // Position 7 is index 6 of the leader text, the record type.
    record->SetLeaderChar(7, 'c');
    EXPECT_FALSE(record->GetSavedToFile());
    EXPECT_FALSE(record->GetSavedToDatabase());
    EXPECT_EQ(record->GetLeader()[6], 'c');
}

TEST(MARCRec, MoveTag) {
    auto make = [] {
        return Build({{"650", " 0", "\\a A"}, {"650", "  ", "\\a x"}, {"650", " 0", "\\a B"}, {"650", " 0", "\\a C"}});
    };
    auto record = make();
    // Occurrences count only the 650 tags with the given indicators, here A, B and C; x is not
    // counted. Moving 2 to 0 puts C in front of A.
    record->MoveTag(650, " 0", 2, 0);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"650:C", "650:A", "650:x", "650:B"}));
    record = make();
    // The target is the tag that held occurrence 2 before the move, which is C. A goes in front of
    // it, so A ends up between B and C and not last.
    record->MoveTag(650, " 0", 0, 2);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"650:x", "650:B", "650:A", "650:C"}));
    // The target must be an existing occurrence: 3 equals the number of matching tags and is
    // already too high. A bad source or target changes nothing.
    for (auto [from, to] : {std::pair{0, 3}, std::pair{5, 0}, std::pair{-1, 0}}) {
        record = make();
        record->MoveTag(650, " 0", from, to);
        EXPECT_EQ(Layout(*record), (std::vector<std::string>{"650:A", "650:x", "650:B", "650:C"}));
    }
}

TEST(MARCRec, DeletingTags) {
    auto record = Build({{"020", "  ", "\\a 1 \\c 9"}, {"650", " 0", "\\a A \\x y"}, {"650", "  ", "\\a B \\x z"},
                         {"650", " 0", "\\a C"}, {"700", "1 ", "\\a D"}, {"900", "  ", "\\a E"}, {"999", "  ", "\\a F"}});
    // Indexes outside the record are ignored.
    record->DeleteTagAt(-1);
    record->DeleteTagAt(99);
    // DeleteTag takes an exact number, so the pattern matches nothing and all seven tags remain;
    // DeleteTags below does accept patterns.
    record->DeleteTag(TagCodeToNumber("6**"), 0);
    EXPECT_EQ(record->GetTagCount(), 7);
    record->DeleteSubfieldsInTags('x', 650);
    EXPECT_EQ(record->FindTag(650, 1)->GetSubfieldCodes(), "a");
    // Occurrence 1 among the 650 tags with " 0" is C, since B has blank indicators and is not
    // counted.
    record->DeleteTagWithIndicators(650, " 0", 1);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"020:1", "650:A", "650:B", "700:D", "900:E", "999:F"}));
    record->DeleteTag(650, 1);
    // Takes out 900 and 999, both of them ordinary data field tags here.
    record->DeleteLocalFields();
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"020:1", "650:A", "700:D"}));
    record->DeleteTagObject(record->GetTag(2));
    record->DeleteTags(TagCodeToNumber("0**"));
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"650:A"}));
}

// Stand-ins with the names of the special classes these operations spare.
class TSystemTagStandIn : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};
// InheritsFrom compares this name along the Parent links, so the name text, not the C++ class
// name, makes the tag count as a THalvexTag.
const TMARCTagClassInfo TSystemTagStandIn::ClassInfo =
    MakeTagClassInfo<TSystemTagStandIn>("THalvexTag", &TMARCDataFieldTag::ClassInfo);

class T008StandIn : public TRawTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTag::TRawTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};
const TMARCTagClassInfo T008StandIn::ClassInfo = MakeTagClassInfo<T008StandIn>("T008Tag", &TRawTag::ClassInfo);

class T008PatronStandIn : public T008StandIn {
public:
    static const TMARCTagClassInfo ClassInfo;
    using T008StandIn::T008StandIn;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};
// With T008Tag as parent, a check for "T008Tag" also accepts this class, while its own name
// differs.
const TMARCTagClassInfo T008PatronStandIn::ClassInfo =
    MakeTagClassInfo<T008PatronStandIn>("T008PatronTag", &T008StandIn::ClassInfo);

TEST(MARCRec, DeleteLocalFieldsKeepsTheSystemTag) {
    auto record = Build({{"245", "10", "\\a T"}, {"910", "  ", "\\a local"}});
    auto system = std::make_unique<TSystemTagStandIn>(record.get());
    system->SetTagNumber(999);
    system->SetData("\\a HALVEX");
    record->AppendTagObject(std::move(system));
    // Both 910 and 999 are in the local range, so the class, not the number, must be what saves
    // the 999.
    record->DeleteLocalFields();
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"245:T", "999:HALVEX"}));
    // A clone keeps the class.
    auto copy = record->Clone();
    // Cloning creates the new tag through the class info of the source tag, so the copy is spared
    // by DeleteLocalFields too.
    EXPECT_TRUE(InheritsFrom(copy->GetTag(1)->GetClass(), "THalvexTag"));
}

TEST(MARCRec, RemoveEmptyFields) {
    // Blanks and the characters , / : ; alone do not count as text. The blank 001 goes, 245 loses
    // subfields b and c but stays for its title, and 500 goes because neither of its subfields has
    // text.
    auto record = Build({{"001", "", "   "}, {"003", "", "DLC"}, {"245", "10", "\\a Title \\b  / \\c ;"},
                         {"500", "  ", "\\a , \\b :"}, {"650", " 0", "\\a ok"}});
    // This 008 has empty data and would be removed like the blank 001 if its class did not descend
    // from T008Tag.
    auto fixed = std::make_unique<T008PatronStandIn>(record.get());
    fixed->SetTagNumber(8);
    record->InsertTagObject(std::move(fixed));
    record->RemoveEmptyFields();
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"003", "008", "245:Title", "650:ok"}));
    EXPECT_EQ(record->FindTag(245, 0)->GetSubfieldCodes(), "a");
}

TEST(MARCRec, StateName) {
    struct Case {
        bool inDatabase, inFile, workform;
        std::string name;
    };
    // The order of the checks shows where several flags are set: database together with file wins,
    // then database alone, then workform, and the local file comes last. For a workform the file
    // flag only chooses between "Workform" and "New Workform".
    const Case cases[] = {
        {true, true, false, "OPAC and Local File"}, {true, true, true, "OPAC and Local File"},
        {true, false, true, "OPAC"},                {false, true, true, "Workform"},
        {false, false, true, "New Workform"},       {false, true, false, "Local File"},
        {false, false, false, "New Record"},
    };
    for (const Case& c : cases) {
        auto record = Build({});
        record->SetInDatabase(c.inDatabase);
        record->SetInFile(c.inFile);
        record->SetIsWorkform(c.workform);
        EXPECT_EQ(record->GetStateName(), c.name);
    }
}

TEST(MARCRec, MessagesComeThroughTheLookup) {
    // The lookup receives the section, the key and the built-in text; handing that text back means
    // there is no translation.
    Globals().SetMessageLookup([](const std::string& section, const std::string& key, const std::string& text) {
        if (section == "TMARCRec" && key == "NewRecord") return std::string("Neuer Satz");
        if (key == "ThreeCharLeaderAbbreviation") return std::string("Leader");
        return text;
    });
    EXPECT_EQ(Build({})->GetStateName(), "Neuer Satz");
    // The abbreviation must have three characters, so the six letters of "Leader" are refused and
    // the built-in text is used; "Ldr" below fits and is taken.
    EXPECT_EQ(TMARCRec::GetLeaderAbbreviation(), "LDR");
    Globals().SetMessageLookup([](const std::string&, const std::string&, const std::string&) {
        return std::string("Ldr");
    });
    EXPECT_EQ(TMARCRec::GetLeaderAbbreviation(), "Ldr");
    Globals().SetMessageLookup(nullptr);
    EXPECT_EQ(TMARCRec::GetLeaderAbbreviation(), "LDR");
}

TEST(MARCRec, FindViewTag) {
    struct Case {
        int mode;
        bool multiFormat, foreign;
        std::string found;  // subfield a of occurrence 0, "" for none
    };
    // Mode 0 finds tags without a subfield 9, whatever the connection is. Mode 1 does the same
    // until either connection flag is set, and then also accepts a tag with one subfield 9. Mode 2
    // finds nothing in this record.
    const Case cases[] = {
        {0, false, false, "plain"}, {0, true, true, "plain"},  {1, false, false, "plain"},
        {1, true, false, "one9"},   {1, false, true, "one9"},  {2, false, false, ""},
    };
    // The first tag is out by its indicators and the second by its two subfields 9, so just the
    // last two can be found.
    auto record = Build({{"650", " 0", "\\a other"}, {"650", "  ", "\\a two9 \\9 x \\9 y"}, {"650", "  ", "\\a one9 \\9 x"},
                         {"650", "  ", "\\a plain"}});
    for (const Case& c : cases) {
        // The lambda refers to the loop variable, so it may be called only during this pass; the
        // next pass or the call after the loop replaces it.
        Globals().SetCurrentConnectionSource([&] { return TCurrentConnectionState{c.multiFormat, c.foreign}; });
        const TMARCTag* tag = record->FindViewTag(650, "", c.mode, 0);
        EXPECT_EQ(tag ? tag->GetSubfield('a', 0) : "", c.found) << c.mode << c.multiFormat << c.foreign;
    }
    Globals().SetCurrentConnectionSource([] { return TCurrentConnectionState{false, true}; });
    // With a flag set, both remaining tags count in record order: one9 is occurrence 0 and plain
    // is occurrence 1.
    EXPECT_EQ(record->FindViewTag(650, "", 1, 1)->GetSubfield('a', 0), "plain");
    Globals().SetCurrentConnectionSource(nullptr);
}

TEST(XarRecord, ChangingOwnerClearsResultSetPosition) {
    // Declared before the record, so both owners outlive the record that points to them.
    TObject search, connection;
    auto record = MakePartial<TMARCRec>();
    record->SetOwner(&search);
    record->SetResultSetPosition(5);
    // Setting the same owner again is not a change, so the position stays 5. Only a different
    // owner resets it to 0, as the position belongs to the result set of the former one.
    record->SetOwner(&search);
    EXPECT_EQ(record->GetResultSetPosition(), 5u);
    record->SetOwner(&connection);
    EXPECT_EQ(record->GetResultSetPosition(), 0u);
    auto plain = MakePartial<TXarRecord>("FRAGMENT");
    EXPECT_EQ(plain->GetMARCRecord(), nullptr);
}

}  // namespace
}  // namespace halvex
