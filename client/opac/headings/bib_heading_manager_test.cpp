// Authority headings into the edited record: the field built from the
// heading (tag mappings, subject conversion, publishers, indicator swap),
// the source and language subfields, the Add Tag and Add Field paths and
// replacing the searched heading, against a recording editor.

#include "client/opac/headings/bib_heading_manager.h"

#include <gtest/gtest.h>

#include "client/opac/headings/authority_tag_mapper.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/partial_interface.h"

namespace halvex {
namespace {

using server::DataField;

// 008 with the subject heading system at position 11.
std::string BibHeadingFixed(char system)
{
    // Every position holds the MARC 21 fill character, so the one at 11 is the only coded value a
    // test can be reacting to.
    std::string data(40, '|');
    data[11] = system;
    return data;
}

// Builds an authority through ISO 2709 bytes and the parser, not by setting fields on the object.
// The level overwrites leader position 7, which the tag mapping reads as the bibliographic level;
// the 'z' before it marks an authority record in MARC 21.
TPartialPtr<TMARCRec> BibHeadingAuthority(char level, const std::vector<server::TIsoField>& fields)
{
    server::TIsoRecord iso;
    iso.Leader = "00000nz  a2200000n  4500";
    iso.Leader[7] = level;
    iso.Fields = fields;
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, server::BuildIso(iso));
    return record;
}

// Counterpart of BibHeadingAuthority for the edited record: leader positions 6 and 7 are "am", a
// printed monograph in MARC 21. The caller owns the result and must keep it while the recording
// editor points at it.
TPartialPtr<TMARCRec> BibHeadingBook(const std::vector<server::TIsoField>& fields)
{
    server::TIsoRecord iso;
    iso.Leader = "00000nam a2200000 a 4500";
    iso.Fields = fields;
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, server::BuildIso(iso));
    return record;
}

// Both indicators, a blank for an empty one.
std::string BibHeadingIndicators(const TMARCTag& field)
{
    // The blank keeps the second indicator in its place: an empty first and a "7" give " 7", which
    // can be compared with a two-character expectation.
    const std::string first = field.GetIndicator1(), second = field.GetIndicator2();
    return (first.empty() ? " " : first) + (second.empty() ? " " : second);
}

// One row of the log, shared by both kinds of addition. Rows are filled by position, so the order
// of the members must match the braces in AddTag and AddField.
struct TBibHeadingCall {
    std::string What;  // "tag" or "field"
    std::string TagCode;
    std::string Indicators;
    std::string Data;
    std::string Label;
    char Code = 0;
    bool Associate = false;
    bool Above = false;
    bool Sorted = false;
};

// Stands in for the editor window: the dialogs answer from the public fields a test has set, and
// additions are only logged, leaving Record as it was. Replacing is different, since
// FindSearchedField hands out the field inside Record and the manager changes it there.
class TRecordingBibHeadingEditor : public IBibHeadingEditor {
public:
    // Not owned; the test's book has to outlive the calls made on the manager.
    TMARCRec* Record = nullptr;
    bool Labels = false;
    int SearchedNumber = -1;
    int SearchedOccurrence = -1;
    // False plays Cancel in both dialogs.
    bool Accept = true;
    TAddTagAnswer TagAnswer;
    TAddFieldAnswer FieldAnswer;
    // Stays empty until a dialog is asked, which lets a test prove that none was opened. Both
    // dialogs write the tag code here.
    std::string AskedTagCode, AskedIndicators;
    bool AskedHoldings = false;
    std::vector<TBibHeadingCall> Calls;
    int Changed = 0;

    TMARCRec* GetRecord() override { return Record; }
    bool IsLabelsMode() override { return Labels; }
    int GetSearchedTagNumber() override { return SearchedNumber; }
    int GetSearchedTagOccurrence() override { return SearchedOccurrence; }
    void ClearSearchedTag() override { SearchedNumber = SearchedOccurrence = -1; }
    bool AskAddTag(const std::string& tagCode, const std::string& indicators, bool holdings,
                   TAddTagAnswer& answer) override
    {
        AskedTagCode = tagCode;
        AskedIndicators = indicators;
        AskedHoldings = holdings;
        // The answer is filled in even when Accept is false, so the manager has to go by the
        // returned value and not by what the answer holds.
        answer = TagAnswer;
        return Accept;
    }
    bool AskAddField(const TMARCTag& field, TAddFieldAnswer& answer) override
    {
        AskedTagCode = field.GetTagCode();
        answer = FieldAnswer;
        return Accept;
    }
    void AddTag(const std::string& tagCode, const std::string& indicators, bool sorted,
                const std::string& data) override
    {
        Calls.push_back({"tag", tagCode, indicators, data, "", 0, false, false, sorted});
    }
    void AddField(const std::string& label, const std::string& tagCode, bool associate, bool above,
                  const std::string& data, bool, char code, const std::string& indicators) override
    {
        // The repeatable flag is accepted but not logged, and Sorted is false because placement
        // here is told by Above.
        Calls.push_back({"field", tagCode, indicators, data, label, code, associate, above, false});
    }
    TMARCTag* FindSearchedField() override { return Record ? Record->FindTag(SearchedNumber, SearchedOccurrence) : nullptr; }
    void FieldChanged(TMARCTag&) override { ++Changed; }
};

// Gives each test a fresh recording editor as the active one, on top of the UI test base whose
// Responder answers message boxes.
class BibHeadingManager : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        editor_ = std::make_shared<TRecordingBibHeadingEditor>();
        // The lambda reads editor_ at each call and captures the fixture itself, so it must not
        // stay installed after the fixture is gone; TearDown takes it out.
        TBibHeadingManager::SetEditorSource([this] { return editor_; });
    }
    void TearDown() override
    {
        TBibHeadingManager::SetEditorSource(nullptr);
        TUiTest::TearDown();
    }
    // MARC 21 with '$' as the subfield delimiter, the sign seen in the expected "$a Cats" texts.
    // As a member it is in force before SetUp and until after TearDown.
    test::TSettingsScope settings_{'$', kFormatMARC21};
    std::shared_ptr<TRecordingBibHeadingEditor> editor_;
};

// One heading with the situation it is built in, and the tag, indicators and subfield codes
// expected of the field. A use attribute or searched tag of -1 means there is none.
struct TBuildCase {
    const char* Name;
    char Level;
    char System;
    const char* HeadingTag;
    const char* Indicators;
    int UseAttribute;
    int SearchedTag;
    int EditedKind;
    bool With160;
    const char* ExpectedTag;
    const char* ExpectedIndicators;
    const char* ExpectedCodes;
};

// Passes the context explicitly, so neither a browse window nor the editor takes part in the
// result.
TEST_F(BibHeadingManager, BuildsTheBibliographicFieldOfAMARC21Heading)
{
    // In the first row, level x and use 21 turn 100 into 600, and system 'a' sets the second
    // indicator to 0: "1 " becomes "10". System 'r' gives 7 even over the heading's own 0, '4'
    // gives 4, and 'q' leaves a blank. Level a, no list window or an open holdings record each
    // keep 100. The publisher's 160 becomes 264 with $a recoded to $b, hence "bd".
    const TBuildCase cases[] = {
        {"subject list, level x, LCSH", 'x', 'a', "100", "1 ", 21, -1, kRecordKindBib, false, "600", "10", "ad"},
        {"subject list, level y, AAT", 'y', 'r', "150", " 0", 1087, -1, kRecordKindBib, false, "650", " 7", "ad"},
        {"subject list, level y, local 4", 'y', '4', "150", "  ", 12210, -1, kRecordKindBib, false, "650", " 4", "ad"},
        {"subject list, unknown system", 'x', 'q', "150", "  ", 25, -1, kRecordKindBib, false, "650", "  ", "ad"},
        {"subject list, level a stays", 'a', 'a', "100", "1 ", 21, -1, kRecordKindBib, false, "100", "1 ", "ad"},
        {"no browse window", 'x', 'a', "100", "1 ", -1, -1, kRecordKindBib, false, "100", "1 ", "ad"},
        {"geographic name on an author list", 'x', 'a', "151", "  ", 1003, -1, kRecordKindBib, false, "110", "  ",
         "ad"},
        {"publisher", 'x', 'a', "160", "  ", -1, -1, kRecordKindBib, true, "264", "  ", "bd"},
        {"uniform title searched in 130", 'x', 'a', "130", "0 ", -1, 130, kRecordKindBib, false, "130", " 0", "ad"},
        {"holdings record open", 'x', 'a', "100", "1 ", 21, -1, kRecordKindHoldings, false, "100", "1 ", "ad"},
    };
    for (const TBuildCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<server::TIsoField> fields = {{"001", "7"}, {"008", BibHeadingFixed(c.System)},
                                                 {c.HeadingTag, DataField(c.Indicators, {{'a', "Heading"}, {'d', "1900-"}})}};
        const auto authority = BibHeadingAuthority(c.Level, fields);
        // The braces follow THeadingBuildContext, with the record kind first, while the table has
        // it last. All three are int, so a wrong order would still compile.
        const std::unique_ptr<TMARCTag> field = TBibHeadingManager::BuildBibField(
            *authority, THeadingBuildContext{c.EditedKind, c.UseAttribute, c.SearchedTag});
        // ASSERT leaves the test here, because the lines below dereference the field.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetTagCode(), c.ExpectedTag);
        EXPECT_EQ(BibHeadingIndicators(*field), c.ExpectedIndicators);
        EXPECT_EQ(field->GetSubfieldCodes(), c.ExpectedCodes);
        // The text has to survive where the code changes, as in the publisher row, whose first
        // subfield is now $b.
        EXPECT_EQ(field->GetSubfieldAt(0), "Heading");
    }
    // A 165 heading goes to 960; an authority without 1XX has no heading.
    const auto other = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"165", DataField("  ", {{'a', "X"}})}});
    // Use attribute and searched tag are both -1, so this mapping depends on neither.
    EXPECT_EQ(TBibHeadingManager::BuildBibField(*other, {kRecordKindBib, -1, -1})->GetTagNumber(), 960);
    const auto none = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"400", DataField("  ", {{'a', "X"}})}});
    // A 400 is a tracing, not a heading, and even a subject list does not make it one.
    EXPECT_EQ(TBibHeadingManager::BuildBibField(*none, {kRecordKindBib, 21, -1}), nullptr);
}

// The same tag goes to different places by level: 210 becomes 710 at x, 601 at y and stays 210 at
// a. A pair without a mapping returns the tag unchanged, as the last three rows show.
TEST_F(BibHeadingManager, MapsUNIMARCAuthorityTagsByBibliographicLevel)
{
    struct {
        char Level;
        int Tag;
        int Expected;
    } const cases[] = {{'t', 230, 410}, {'w', 280, 608}, {'x', 200, 700}, {'x', 210, 710}, {'x', 220, 720},
                       {'y', 200, 600}, {'y', 210, 601}, {'y', 215, 607}, {'y', 220, 602}, {'y', 230, 605},
                       {'y', 250, 606}, {'t', 200, 200}, {'x', 250, 250}, {'a', 210, 210}};
    for (const auto& c : cases) EXPECT_EQ(TAuthorityTagMapper::Map(c.Tag, c.Level), c.Expected) << c.Level << c.Tag;

    // A UNIMARC authority copies its first 2XX-7XX field and maps it for a
    // bibliographic record only.
    test::TSettingsScope unimarc('$', kFormatUNIMARCWithUNIMARCAuth);
    // The 152 comes before the 210 but lies outside 2XX-7XX, so it must be passed over and the 210
    // taken.
    const auto authority =
        BibHeadingAuthority('y', {{"001", "9"}, {"152", DataField("  ", {{'a', "x"}})}, {"210", DataField("02", {{'a', "Body"}})}});
    EXPECT_EQ(TBibHeadingManager::BuildBibField(*authority, {kRecordKindBib, -1, -1})->GetTagNumber(), 601);
    EXPECT_EQ(TBibHeadingManager::BuildBibField(*authority, {kRecordKindHoldings, -1, -1})->GetTagNumber(), 210);
}

// Each refused row breaks one condition: the system has no source code, 040 $f is absent, the
// second indicator is not 7, the tag is not 6xx, or the record is not bibliographic. System 'z'
// takes its code from 040 $f itself, here "rvm".
TEST_F(BibHeadingManager, AddsASourceSubfieldOnlyForAKnownSubjectHeadingSystem)
{
    struct {
        const char* Name;
        char System;
        const char* Source040f;
        int Tag;
        char Indicator2;
        int Kind;
        const char* Expected;  // the $2 code; empty: no $2
    } const cases[] = {
        {"Sears", 's', "sears", 650, '7', kRecordKindBib, "sears"},
        {"AAT", 'r', "aat", 650, '7', kRecordKindBib, "aat"},
        {"other source from 040 $f", 'z', "rvm", 651, '7', kRecordKindBib, "rvm"},
        {"LCSH with a 040 $f gets no empty $2", 'a', "lcsh", 650, '7', kRecordKindBib, ""},
        {"no 040 $f", 's', "", 650, '7', kRecordKindBib, ""},
        {"second indicator 0", 's', "sears", 650, '0', kRecordKindBib, ""},
        {"not a subject tag", 's', "sears", 700, '7', kRecordKindBib, ""},
        {"authority record edited", 's', "sears", 650, '7', kRecordKindAuthority, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<server::TIsoField> fields = {{"008", BibHeadingFixed(c.System)}, {"150", DataField("  ", {{'a', "Cats"}})}};
        // An empty source means no 040 field at all, not a 040 with an empty $f.
        if (*c.Source040f) fields.insert(fields.begin(), {"040", DataField("  ", {{'a', "DLC"}, {'f', c.Source040f}})});
        const auto authority = BibHeadingAuthority('x', fields);
        const bool needed = TBibHeadingManager::NeedsSourceSubfield(c.Kind, c.Tag, *authority, c.Indicator2);
        EXPECT_EQ(needed, *c.Expected != 0);
        // The code is compared only when a $2 is due. The "second indicator 0" row has the same
        // authority as "Sears", so SourceCode gives "sears" there too, although no $2 is expected.
        if (needed) { EXPECT_EQ(TBibHeadingManager::SourceCode(*authority), c.Expected); }
    }
}

TEST_F(BibHeadingManager, AddTagPathPutsTheHeadingWithItsSourceIntoTheRecord)
{
    const auto book = BibHeadingBook({{"001", "1"}, {"245", DataField("10", {{'a', "Title"}})}});
    // AddAuthority does nothing unless a record is open.
    editor_->Record = book.get();
    const auto authority = BibHeadingAuthority(
        'x', {{"040", DataField("  ", {{'a', "DLC"}, {'f', "sears"}})}, {"008", BibHeadingFixed('s')},
              {"150", DataField(" 0", {{'a', "Cats"}})}});
    // The source is decided on what the dialog returns, not on the built field: 150 with " 0"
    // would get no $2, but the answered 650 with " 7" does.
    editor_->TagAnswer = {"650", " 7", true};
    TBibHeadingManager::AddAuthority(*authority, true);
    EXPECT_EQ(editor_->AskedTagCode, "150");  // no browse window: the heading as it is
    ASSERT_EQ(editor_->Calls.size(), 1u);
    const TBibHeadingCall& call = editor_->Calls[0];
    EXPECT_EQ(call.TagCode, "650");
    EXPECT_EQ(call.Indicators, " 7");
    EXPECT_TRUE(call.Sorted);
    EXPECT_EQ(call.Data, "$a Cats $2 sears ");

    // Second indicator 0: no source; Cancel adds nothing.
    editor_->Calls.clear();
    // The authority still names "sears" in 040 $f; only the answered indicator differs from the
    // first add.
    editor_->TagAnswer = {"650", " 0", false};
    TBibHeadingManager::AddAuthority(*authority, true);
    ASSERT_EQ(editor_->Calls.size(), 1u);
    // Compared exactly: without a $2 the heading text ends in two blanks.
    EXPECT_EQ(editor_->Calls[0].Data, "$a Cats  ");
    EXPECT_FALSE(editor_->Calls[0].Sorted);
    editor_->Calls.clear();
    editor_->Accept = false;
    TBibHeadingManager::AddAuthority(*authority, true);
    EXPECT_TRUE(editor_->Calls.empty());
}

TEST_F(BibHeadingManager, AddFieldPathAddsTheSourceRowThenOneRowPerSubfield)
{
    const auto book = BibHeadingBook({{"001", "1"}, {"245", DataField("10", {{'a', "Title"}})}});
    editor_->Record = book.get();
    // Labels mode sends AddAuthority to the Add Field dialog instead of Add Tag.
    editor_->Labels = true;
    const auto authority = BibHeadingAuthority(
        'x', {{"040", DataField("  ", {{'a', "DLC"}, {'f', "aat"}})}, {"008", BibHeadingFixed('r')},
              {"150", DataField(" 7", {{'a', "Chairs"}, {'x', "Design"}})}});
    // This answer carries no indicators, so the heading's own " 7" stands. Together with the
    // answered 650 it calls for the $2.
    editor_->FieldAnswer.TagCode = "650";
    editor_->FieldAnswer.Above = true;
    editor_->FieldAnswer.Associate = false;
    // Labels are matched to the heading's subfields by position. The source row uses none of them,
    // so "Topical term" still goes to $a in the second call.
    editor_->FieldAnswer.SubfieldLabels = {{"Topical term", false}, {"General subdivision", true}};
    TBibHeadingManager::AddAuthority(*authority, false);
    ASSERT_EQ(editor_->Calls.size(), 3u);
    EXPECT_EQ(editor_->Calls[0].Code, '2');
    EXPECT_EQ(editor_->Calls[0].Data, "aat");
    // Only the first row added takes the dialog's Above and Associate, whichever row that is. The
    // rows after it get false and true.
    EXPECT_TRUE(editor_->Calls[0].Above);
    EXPECT_FALSE(editor_->Calls[0].Associate);
    EXPECT_EQ(editor_->Calls[1].Code, 'a');
    EXPECT_EQ(editor_->Calls[1].Label, "Topical term");
    EXPECT_EQ(editor_->Calls[1].Data, "Chairs");
    EXPECT_FALSE(editor_->Calls[1].Above);
    EXPECT_TRUE(editor_->Calls[1].Associate);
    EXPECT_EQ(editor_->Calls[2].Code, 'x');
    EXPECT_EQ(editor_->Calls[2].Indicators, " 7");

    // Without a source row the first subfield row takes the dialog's choices.
    editor_->Calls.clear();
    // System 'a', no 040 and second indicator 0: no source row, so $a is the first one.
    const auto plain = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"150", DataField(" 0", {{'a', "Dogs"}})}});
    editor_->FieldAnswer.SubfieldLabels = {{"Topical term", false}};
    TBibHeadingManager::AddAuthority(*plain, false);
    ASSERT_EQ(editor_->Calls.size(), 1u);
    EXPECT_TRUE(editor_->Calls[0].Above);
    EXPECT_FALSE(editor_->Calls[0].Associate);
}

TEST_F(BibHeadingManager, NoHeadingIsAnErrorAndNoEditorDoesNothing)
{
    const auto authority = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"400", DataField("  ", {{'a', "X"}})}});
    // No record open: nothing at all.
    TBibHeadingManager::AddAuthority(*authority, false);
    // The open record is checked before the heading, so an authority without a heading raises no
    // message yet.
    EXPECT_TRUE(Responder().Messages().empty());

    const auto book = BibHeadingBook({{"001", "1"}});
    editor_->Record = book.get();
    // Has to be set before the call, since the message box is answered while AddAuthority runs.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "No appropriate heading found!");
    TBibHeadingManager::AddAuthority(*authority, false);
    Responder().VerifyAndClear();
    EXPECT_TRUE(editor_->Calls.empty());
    // The heading is checked before any dialog opens.
    EXPECT_TRUE(editor_->AskedTagCode.empty());
}

TEST_F(BibHeadingManager, ReplacingAPublisherChangesOnlySubfieldB)
{
    const auto book = BibHeadingBook({{"001", "1"},
                                      {"264", DataField(" 1", {{'a', "London :"}, {'b', "Old Press,"}, {'c', "1999."}})},
                                      {"650", DataField(" 0", {{'a', "Old heading"}})}});
    editor_->Record = book.get();
    // The 160 $a is built as 264 $b, the only subfield taken over into the imprint.
    const auto publisher = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"160", DataField("  ", {{'a', "New Press"}})}});
    editor_->SearchedNumber = 264;
    editor_->SearchedOccurrence = 0;
    TBibHeadingManager::ReplaceHeading(*publisher);
    const TMARCTag* imprint = book->FindTag(264, 0);
    EXPECT_EQ(imprint->GetSubfield('a', 0), "London :");
    // The old comma goes with the old data; the new text is put in as the authority has it.
    EXPECT_EQ(imprint->GetSubfield('b', 0), "New Press");
    EXPECT_EQ(imprint->GetSubfield('c', 0), "1999.");
    EXPECT_EQ(editor_->Changed, 1);
    // A replace uses up the searched tag, so the next one has no target until a test sets the pair
    // again.
    EXPECT_EQ(editor_->SearchedNumber, -1);

    // Without a searched tag replacing does nothing.
    const auto subject = BibHeadingAuthority('x', {{"008", BibHeadingFixed('a')}, {"150", DataField(" 0", {{'a', "Cats"}})}});
    TBibHeadingManager::ReplaceHeading(*subject);
    EXPECT_EQ(book->FindTag(650, 0)->GetSubfield('a', 0), "Old heading");
    // With one the whole data of the field is replaced.
    editor_->SearchedNumber = 650;
    editor_->SearchedOccurrence = 0;
    TBibHeadingManager::ReplaceHeading(*subject);
    EXPECT_EQ(book->FindTag(650, 0)->GetSubfield('a', 0), "Cats");
    // From 1 to 2: the replace without a searched tag in between reported no change.
    EXPECT_EQ(editor_->Changed, 2);
}

}  // namespace
}  // namespace halvex
