// The lines of the heading list and the cross-references window: heading
// texts by type code and settings, pictures and hit counts; title counts,
// first headings, relationships and browse indexes of authority records.

#include "client/opac/headings/heading_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/opac/headings/cross_references_form.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {
namespace {

// One element of a heading record, by its tag number, so that a case can list just what it needs.
struct THeadingTextElement {
    int Tag;
    ElementValue Value;
};

// Fills a scratch generic record and lets CreateRecord choose the class from its data. The class
// has to be registered first and the schema identifier has to be in the data. The result is null
// when another class was made.
TPartialPtr<TXarHeadingRecord> HeadingForLine(const std::vector<THeadingTextElement>& elements)
{
    RegisterHeadingRecordClass();
    TXarGenericRecord scratch;
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(4)), 1, 1, -1, true, scratch.GetRoot());
    for (const auto& [tag, value] : elements) scratch.GetRoot()->AddElement(test::Element(4, tag, 1, value));
    TPartialPtr<TXarGenericRecord> made = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
    return TPartialPtr<TXarHeadingRecord>(dynamic_cast<TXarHeadingRecord*>(made.release()));
}

// 'x' and 's' stand for codes without a text, and 'A' shows that the match is case-sensitive.
TEST(HeadingText, TypeCodesGiveTheirBracketedTexts)
{
    const std::pair<char, const char*> cases[] = {
        {'a', " [key title]"},   {'b', " [variant title]"}, {'c', " [abbreviated title]"}, {'g', " [series title]"},
        {'t', " [series title]"}, {'h', " [AAP]"},           {'i', " [AAP]"},               {'k', " [AAP]"},
        {'l', " [AAP]"},         {'m', " [AAP]"},           {'u', " [uniform title]"},     {'x', ""},
        {'A', ""},               {'s', ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(TitleTypeText(code), text) << code;
}

TEST(HeadingText, SettingsAndTheSubjectListDecideTheExtras)
{
    // By the texts expected below, element 2 is the heading, 3 its type, 9 the authority source,
    // 10 the subject source and 15 the other language's form.
    auto heading = HeadingForLine({{2, ElementValue("Cats")},
                                   {3, ElementValue("uniform")},
                                   {9, ElementValue("DLC")},
                                   {10, ElementValue("lcsh")},
                                   {15, ElementValue("Chats")}});
    struct TCase {
        THeadingLineSettings Settings;
        int Use;
        const char* Text;
    };
    // The flags stand in the order of THeadingLineSettings: blind references, heading types,
    // authority source, multilingual. The same multilingual setting adds to the line for use 21
    // and not for 1003.
    const TCase cases[] = {
        {{}, 1003, "Cats"},
        {{false, true, false, false}, 1003, "Cats [uniform title]"},
        {{false, false, true, false}, 1003, "Cats [SRC=DLC]"},
        {{false, false, false, false}, 21, "Cats {lcsh}"},
        {{false, false, false, true}, 21, "Cats {lcsh} |Chats|"},
        {{false, false, false, true}, 1003, "Cats"},
        {{false, true, true, true}, 21, "Cats [uniform title] [SRC=DLC] {lcsh} |Chats|"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HeadingText(*heading, cases[i].Use, cases[i].Settings), cases[i].Text) << i;
    // Without a subject source the other language's form is not shown.
    auto plain = HeadingForLine({{2, ElementValue("Dogs")}, {15, ElementValue("Chiens")}});
    // Subject list and multilingual flag are both right here, so only the missing subject source
    // can hold "Chiens" back.
    EXPECT_EQ(HeadingText(*plain, 21, {false, false, false, true}), "Dogs");
}

// Checks picture and hits text on the same record, as both depend on whether the heading is
// see-only.
TEST(HeadingText, PicturesAndHitsFollowTheNotesAndCounts)
{
    struct TCase {
        std::vector<THeadingTextElement> Elements;
        THeadingPicture Picture;
        const char* Hits;
    };
    // Element 4 is the hit count, 6 the references, 7 the notes and 8 the see-also notes. A
    // reference without hits is See with no hits text, while a count of 0 still prints "0". Three
    // blanks in 7 are no note.
    const TCase cases[] = {
        {{{4, ElementValue(3)}}, THeadingPicture::None, "3"},
        {{{4, ElementValue(3)}, {6, ElementValue(2)}}, THeadingPicture::SeeAlso, "3"},
        {{{6, ElementValue(1)}}, THeadingPicture::See, ""},
        {{{4, ElementValue(0)}, {7, ElementValue("a note")}}, THeadingPicture::Notes, "0"},
        {{{4, ElementValue(0)}, {6, ElementValue(1)}, {8, ElementValue("see")}}, THeadingPicture::NotesSeeAlso, "0"},
        {{{4, ElementValue(5)}, {7, ElementValue("   ")}}, THeadingPicture::None, "5"},
        {{{6, ElementValue(1)}, {7, ElementValue("note")}}, THeadingPicture::Notes, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto heading = HeadingForLine(cases[i].Elements);
        EXPECT_EQ(HeadingPictureOf(*heading), cases[i].Picture) << i;
        EXPECT_EQ(HitsText(*heading), cases[i].Hits) << i;
    }
}

// Gives the record a format of its own, so the UNIMARC case needs no change of the shared
// settings.
class TUnimarcAuthorityForLine : public TMARCRec {
public:
    int GetRecordFormat() const override { return 5; }
};

// An authority record of display-text fields ("\" delimiter).
TPartialPtr<TMARCRec> AuthorityForLine(const std::vector<std::vector<std::string>>& fields, bool unimarc = false)
{
    // Done before the first AppendTag, so the typed tag classes are known when the fields are
    // made.
    RegisterTypedTagClasses();
    TPartialPtr<TMARCRec> record = unimarc ? MakePartial<TUnimarcAuthorityForLine>() : MakePartial<TMARCRec>();
    record->SetSubfieldDelimiter('\\');
    record->SetLeaderChar(7, 'z');
    // Each entry needs three texts, tag, indicators and content; a shorter one would be read past
    // its end.
    for (const auto& f : fields) record->AppendTag(f[0], f[1], f[2]);
    return record;
}

// A full nine digits give 17 and a short "12" gives 12. A single letter among the nine makes the
// whole count 0, and so does a missing marker.
TEST(CrossReferenceLines, BibCountReadsTheNineCharactersAfterTheMarker)
{
    const std::pair<const char*, int> cases[] = {
        {"\\aHALVEX           d   BIBCOUNT000000017", 17},
        {"\\aHALVEX           d   BIBCOUNT00000017x", 0},
        {"\\aHALVEX           d   BIBCOUNT12", 12},
        {"\\aHALVEX           d   ", 0},
    };
    for (const auto& [field, count] : cases)
        EXPECT_EQ(BibCount(AuthorityForLine({{"999", "  ", field}}).get()), count) << field;
    // A record without a 999 field counts as 0, and so does no record at all.
    EXPECT_EQ(BibCount(AuthorityForLine({{"150", " 0", "\\aCats"}}).get()), 0);
    EXPECT_EQ(BibCount(nullptr), 0);
}

TEST(CrossReferenceLines, RelationshipComesFromTheFieldPointingAtTheSearchedHeading)
{
    // The first 5XX points elsewhere; the second at the searched heading.
    auto related = AuthorityForLine({{"150", " 0", "\\aGlaucomys"},
                                     {"550", " 0", "\\wh\\aSciuridae"},
                                     {"550", " 0", "\\wg\\aFlying squirrels."}});
    // The field ends in a full stop and the searched heading doesn't, so the comparison must not
    // depend on it. The code g of the second 550 wins over the h of the first.
    EXPECT_EQ(RelationshipText(*related, "Flying squirrels"), "[narrower]");
    // No 5XX points at "Rodents", so the first one decides, and its h gives "[broader]".
    EXPECT_EQ(RelationshipText(*related, "Rodents"), "[broader]");
    const std::pair<const char*, const char*> codes[] = {
        {"\\wa\\aX", "[later]"},     {"\\wb\\aX", "[earlier]"}, {"\\wd\\aX", "[full form]"},
        {"\\wf\\aX", "[Music]"},     {"\\wnnaa\\aX", ""},       {"\\aX", ""},
    };
    // The searched heading "Y" never matches, so these cases all read the code of the single
    // field. One starting with n, or no $w at all, gives no text.
    for (const auto& [field, text] : codes)
        EXPECT_EQ(RelationshipText(*AuthorityForLine({{"550", " 0", field}}), "Y"), text) << field;
    // Without a 5XX there is nothing to take a code from, even when the record's own heading
    // matches.
    EXPECT_EQ(RelationshipText(*AuthorityForLine({{"150", " 0", "\\aX"}}), "X"), "");
    // UNIMARC authorities keep the code in $5.
    EXPECT_EQ(RelationshipText(*AuthorityForLine({{"550", " 0", "\\5g\\wa\\aX"}}, true), "X"), "[narrower]");
}

// Covers how a heading is picked from an authority record and how bibliographic level characters
// map to browse indexes.
TEST(CrossReferenceLines, FirstHeadingAndBrowseIndexes)
{
    // 040 is passed over, and only $a of the 151 is taken, so "History" is left out.
    EXPECT_EQ(FirstHeadingOf(*AuthorityForLine({{"040", "  ", "\\aDLC"}, {"151", " 0", "\\aParis\\xHistory"}})), "Paris");
    // A 450 is a see-from form and doesn't count as the record's heading.
    EXPECT_EQ(FirstHeadingOf(*AuthorityForLine({{"450", " 0", "\\aParis"}})), "");
    // Each text is a set of level characters that share a use attribute; the last set includes the
    // blank and gives 0.
    const std::pair<const char*, int> levels[] = {{"dpwy", 21}, {"efgilox", 1003}, {"hkmntu", 4}, {"z", 2009}, {"qa ", 0}};
    for (const auto& [chars, use] : levels)
        for (const char* c = chars; *c; ++c) EXPECT_EQ(UseAttributeOfBibLevel(*c), use) << *c;
}

}  // namespace
}  // namespace halvex
