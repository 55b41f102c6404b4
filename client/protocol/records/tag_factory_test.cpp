#include "client/protocol/records/tag_factory.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/records_test_support.h"

namespace halvex {
namespace {

using test::TSettingsScope;

// The defaulted comparison lets whole vectors of subfields be compared in one EXPECT_EQ.
struct Sub {
    char code;
    std::string data;
    bool operator==(const Sub&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows codes and data in
// readable form.
std::ostream& operator<<(std::ostream& os, const Sub& s) { return os << s.code << "='" << s.data << "'"; }

// Keeps the tag's own order and repeated codes, so a misplaced or doubled subfield fails the
// comparison.
std::vector<Sub> SubfieldsOf(const TMARCTag& tag) {
    std::vector<Sub> result;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) result.push_back({tag.GetSubfieldCodeAt(i), tag.GetRawSubfieldAt(i)});
    return result;
}

TEST(MARCTagFactory, CreateTagFromFieldData) {
    struct Case {
        std::string content;
        std::string indicators;  // as GetFieldPrefix holds them
        std::vector<Sub> subfields;
    };
    const Case cases[] = {
        {"10\x1F" "aTitle\x1F" "cBy X", "10", {{'a', "Title"}, {'c', "By X"}}},
        {"\x1F" "aTitle", "  ", {{'a', "Title"}}},
        {"", "  ", {}},
        {"1 plain text", "1 ", {{'a', "plain text"}}},
        {"00\x1F" "a  padded  \x1F" "b", "00", {{'a', "padded"}, {'b', ""}}},
        {"00\x1F" "a\x1F" "b\x1F" "c", "00", {{'a', ""}, {'b', ""}, {'c', ""}}},
        {"0", "0 ", {}},
        {"00", "00", {}},
        {"00\x1F", "00", {}},
        {"00X", "00", {{'a', "X"}}},  // the one byte is kept as subfield a
        {"00lead\x1F" "bnext", "00", {{'a', "lead"}, {'b', "next"}}},
    };
    for (const Case& c : cases) {
        // No rule names 245, so the plain data field is chosen whatever has been registered.
        auto tag = TMARCTagFactory::CreateTagFromText(nullptr, 245, c.content);
        ASSERT_TRUE(dynamic_cast<TMARCDataFieldTag*>(tag.get()));
        EXPECT_EQ(tag->GetTagNumber(), 245);
        // The prefix is the field mark 0x1E followed by the two indicators, which are blanks when
        // the content has none.
        EXPECT_EQ(tag->GetFieldPrefix(), "\x1E" + c.indicators) << c.content;
        EXPECT_EQ(SubfieldsOf(*tag), c.subfields) << c.content;
    }
}

TEST(MARCTagFactory, ContentRoundTripsThroughFieldData) {
    // Literals are broken after "\x1F" because a hex escape swallows every hex digit that follows,
    // such as the a of a subfield code. The fourth piece is code 6 with data "880-01". In the last
    // one the code is the single byte 0xC2, the first half of a two-byte character, and the bytes
    // must still come back unchanged.
    const std::string content = "14\x1F" "aThe title :\x1F" "bsub /\x1F" "6880-01\x1F" "\xC2\x98x";
    auto tag = TMARCTagFactory::CreateTagFromText(nullptr, 245, content);
    // substr(1) drops the leading 0x1E, which is not part of the content.
    EXPECT_EQ(tag->GetFieldPrefix().substr(1) + tag->GetFieldData(false), content);
}

TEST(MARCTagFactory, ControlFieldsTakeTheContentAsText) {
    auto tag = TMARCTagFactory::CreateTagFromText(nullptr, 1, " ocm 12 ");
    ASSERT_TRUE(dynamic_cast<TRawTag*>(tag.get()));
    // The outer blanks survive: control field text does not go through CleanText.
    EXPECT_EQ(tag->GetData(), " ocm 12 ");
    auto made = TMARCTagFactory::CreateTag(nullptr, 3, "DLC", "ignored");
    EXPECT_EQ(made->GetData(), "DLC");
    EXPECT_EQ(made->GetFieldPrefix(), "\x1E");
}

// A displayed-type class standing in for the typed 007, registered for one test.
class T007StandIn : public TRawTypeDisplayedTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTypeDisplayedTag::TRawTypeDisplayedTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};
// The name does the joining. It must equal the one the table gives for 007, or registering the
// class would change nothing.
const TMARCTagClassInfo T007StandIn::ClassInfo =
    MakeTagClassInfo<T007StandIn>("TSpecialTyped007Tag", &TRawTypeDisplayedTag::ClassInfo);

TEST(MARCTagFactory, DisplayedTypeFieldsAndRegisteredClasses) {
    // Other tests of this program may have joined the typed classes.
    TMARCTagFactory::ClearRegisteredTagClasses();
    // The table already names TSpecialTyped007Tag here, but no such class has joined, so the
    // control field fallback answers.
    EXPECT_EQ(TMARCTagFactory::GetTagClass(nullptr, 7, ""), &TRawTag::ClassInfo);
    TMARCTagFactory::RegisterTagClass(&T007StandIn::ClassInfo);
    EXPECT_EQ(TMARCTagFactory::GetTagClass(nullptr, 7, ""), &T007StandIn::ClassInfo);

    auto empty = TMARCTagFactory::CreateTagFromText(nullptr, 7, "");
    auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(empty.get());
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->GetDisplayType(), 'a');
    EXPECT_EQ(typed->GetData(), "");

    auto read = TMARCTagFactory::CreateTagFromText(nullptr, 7, "cr |||");
    EXPECT_EQ(dynamic_cast<TRawTypeDisplayedTag&>(*read).GetDisplayType(), 'c');
    EXPECT_EQ(read->GetData(), "r |||");
    // The type character counts as field data again on output, so splitting it off loses nothing.
    EXPECT_EQ(read->GetFieldPrefix() + read->GetFieldData(false), "\x1E" "cr |||");

    // Empty indicators give a blank type, whereas empty field content gave an a above.
    auto blank = TMARCTagFactory::CreateTag(nullptr, 7, "r |||", "");
    EXPECT_EQ(dynamic_cast<TRawTypeDisplayedTag&>(*blank).GetDisplayType(), ' ');
    auto typedByIndicators = TMARCTagFactory::CreateTag(nullptr, 7, "r |||", "c");
    EXPECT_EQ(dynamic_cast<TRawTypeDisplayedTag&>(*typedByIndicators).GetDisplayType(), 'c');
    // The stand-in stays registered: it behaves as its displayed-type parent,
    // which the other tests of this program allow for.
}

// The reader's answers per tag number are kept between records: a class
// that joins later must still reach the next record read.
TEST(MARCTagFactory, ClassesJoiningAfterAReadReachTheNextRecord) {
    TMARCTagFactory::ClearRegisteredTagClasses();
    auto record = MakePartial<TMARCRec>();
    // SetLeaderChar counts from 1, so this is the character GetTagClassContext reads as [6]. As it
    // is not x, the kind is fixed and the answers go through the number cache, which is what this
    // test is about.
    record->SetLeaderChar(7, 'a');
    const TTagClassContext context = TMARCTagFactory::GetTagClassContext(record.get());
    // Fills the cached slot for 007. The context stays the same from here on, so only the
    // generation raised by registering or clearing can make the next calls look again.
    EXPECT_EQ(TMARCTagFactory::GetTagClass(context, 7, "cr"), &TRawTag::ClassInfo);
    TMARCTagFactory::RegisterTagClass(&T007StandIn::ClassInfo);
    EXPECT_EQ(TMARCTagFactory::GetTagClass(context, 7, "cr"), &T007StandIn::ClassInfo);
    TMARCTagFactory::ClearRegisteredTagClasses();
    EXPECT_EQ(TMARCTagFactory::GetTagClass(context, 7, "cr"), &TRawTag::ClassInfo);
    // As DisplayedTypeFieldsAndRegisteredClasses leaves it.
    TMARCTagFactory::RegisterTagClass(&T007StandIn::ClassInfo);
}

TEST(MARCTagFactory, ClassTable) {
    struct Case {
        int format;
        int kind;  // -1: no record
        int tagNumber;
        std::string content;
        std::string className;
    };
    const std::string fenra = "1 \x1F" "iFENRA\x1F" "w42";
    // Neighbouring rows often differ in one input, to show which one decides: 123 with kind 1
    // changes class between formats 5 and 4, and 856 with the same link content changes when there
    // is no record.
    const Case cases[] = {
        {0, -1, 1, "", "TRawTag"},
        {0, 0, 4, "", "TParentBibIdTag"},
        {0, -1, 6, "", "TSpecialTyped006Tag"},
        {0, 0, 6, "", "TSpecialTyped006Tag"},
        {2, 0, 6, "", "TRawTag"},
        {0, 1, 6, "", "TRawTag"},
        {0, -1, 7, "", "TSpecialTyped007Tag"},
        {0, 2, 7, "", "TSpecialTyped007Tag"},
        {2, 0, 7, "", "TRawTag"},
        {4, 0, 7, "", "TRawTag"},
        {4, 2, 7, "", "TSpecialTyped007Tag"},
        {0, 1, 7, "", "TRawTag"},
        {0, -1, 8, "", "T008Tag"},
        {4, 0, 8, "", "TRawTag"},
        {5, 1, 8, "", "TRawTag"},
        {0, 4, 8, "", "T008PatronTag"},
        {4, 4, 8, "", "T008PatronTag"},
        {1, 0, 22, "", "TISSNTag"},
        {0, 0, 22, "", "TMARCDataFieldTag"},
        {4, 0, 317, "", "TElectronicLocationTag"},
        {0, 0, 317, "", "TMARCDataFieldTag"},
        {4, 0, 100, "", "TUNIMARC1xxTag"},
        {4, 0, 123, "", "TMARCDataFieldTag"},
        {5, 1, 123, "", "TUNIMARCAuthTag"},
        {4, 1, 123, "", "TMARCDataFieldTag"},
        {5, 1, 105, "", "TUNIMARC1xxTag"},
        {5, 1, 150, "", "TUNIMARCAuthTag"},
        {0, 0, 100, "", "TMARCDataFieldTag"},
        {0, -1, 271, "", "TMARCDataFieldTag"},
        {0, 4, 271, "", "TElectronicLocationTag"},
        {0, 0, 520, "", "TElectronicLocationTag"},
        {0, 1, 520, "", "TMARCDataFieldTag"},
        {0, 2, 583, "", "TElectronicLocationTag"},
        {0, 1, 670, "", "TElectronicLocationTag"},
        {0, 0, 856, fenra, "TFenraDigitalContentTag"},
        {0, 0, 856, "40\x1F" "uhttp://x", "TElectronicLocationTag"},
        {0, 5, 856, "", "TMARCDataFieldTag"},
        {0, -1, 856, fenra, "TMARCDataFieldTag"},
        {0, -1, 880, "", "TAltGraphicsTag"},
        {0, 0, 999, "  \x1F" "aOVELSORT HALVEX", "TOvelSortTag"},
        {0, 0, 999, "  \x1F" "aHALVEX", "THalvexTag"},
        {0, 0, 999, "  \x1F" "alocal", "TMARCDataFieldTag"},
        {0, 0, 245, "", "TMARCDataFieldTag"},
    };
    // A leader/06 for each kind the table asks about.
    const char typeOfKind[] = {'a', 'z', 'y', 'w', 'P', 'q'};
    for (const Case& c : cases) {
        // Set up before the record is made and kept until the end of the case, so the record is
        // asked for its format while the setting holds.
        TSettingsScope settings('\\', c.format);
        TPartialPtr<TMARCRec> record;
        if (c.kind >= 0) {
            record = MakePartial<TMARCRec>();
            record->SetLeaderChar(7, typeOfKind[c.kind]);
            // Guards the typeOfKind table: kind 4 is made with P, for example. A wrong letter
            // stops the test here instead of checking a row against another kind.
            ASSERT_EQ(record->GetRecordKind(), c.kind);
        }
        EXPECT_EQ(TMARCTagFactory::GetTagClassName(record.get(), c.tagNumber, c.content), c.className)
            << c.tagNumber << " format " << c.format << " kind " << c.kind;
        // Classes that have not joined fall back to the plain ones.
        const TMARCTagClass cls = TMARCTagFactory::GetTagClass(record.get(), c.tagNumber, c.content);
        const TMARCTagClass expected = TMARCTagFactory::FindTagClass(c.className);
        EXPECT_EQ(cls, expected ? expected : c.tagNumber < 10 ? &TRawTag::ClassInfo : &TMARCDataFieldTag::ClassInfo);
    }
}

TEST(MARCTagFactory, SecondDigitalContentLinkIsAnElectronicLocation) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeaderChar(7, 'a');
    const std::string fenra = "1 \x1F" "iFENRA\x1F" "w42";
    EXPECT_EQ(TMARCTagFactory::GetTagClassName(record.get(), 856, fenra), "TFenraDigitalContentTag");
    // The rule looks only at fields already in the record, so the tag has to be appended before it
    // counts. Whatever class it got, its subfields i and w are what HasFenraObject reads.
    record->AppendTagObject(TMARCTagFactory::CreateTagFromText(record.get(), 856, fenra));
    // The same number and content now give another class, which is why 856 cannot be cached by
    // number.
    EXPECT_EQ(TMARCTagFactory::GetTagClassName(record.get(), 856, fenra), "TElectronicLocationTag");
}

TEST(MARCTagFactory, CreateTagFromDisplayText) {
    auto record = MakePartial<TMARCRec>();
    // Display text is split at the record's own delimiter, so it has to be set before "$a" can be
    // read as a subfield code.
    record->SetSubfieldDelimiter('$');
    auto tag = TMARCTagFactory::CreateTag(record.get(), 245, "$a Title $c By X", "14");
    EXPECT_EQ(tag->GetOwner(), record.get());
    EXPECT_EQ(record->GetTagCount(), 0);  // the caller adds it
    EXPECT_EQ(tag->GetIndicators(), "14");
    // The blanks around each value belong to the display form and are gone from the stored data.
    EXPECT_EQ(SubfieldsOf(*tag), (std::vector<Sub>{{'a', "Title"}, {'c', "By X"}}));
}

}  // namespace
}  // namespace halvex
