// The host item entry (773) of an analytic record, the workform merger and
// the level conversion of copied authority records.

#include "client/cat/derive/host_item_entry.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/cat/derive/derive_test_support.h"
#include "client/cat/derive/workform_merger.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/records/system_fields.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using derive_test::FieldText;
using derive_test::MakeRecord;

// Position 6 of this leader is "a" and position 7 is "m"; they give the last two letters of the $7
// texts expected below, as in "p1am".
constexpr const char* kBook = "00000nam a2200000 a 4500";

// Runs each test with its own temporary user folders and a record format that can be switched
// midway. SetUp starts in MARC 21; a test for another format calls Format itself.
class HostItemEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders_.emplace("hostentry");
        ASSERT_TRUE(folders_->Made());
        Format(kFormatMARC21);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the settings scope ends while the folders still
        // exist.
        scope_.reset();
        folders_.reset();
    }
    // The format belongs to the scope and not to a record, so a host made before the switch
    // answers by the new format afterwards. The control number test relies on this.
    void Format(int format)
    {
        scope_.reset();
        scope_.emplace('\\', format);
    }
    // The 773 that the transformer gives an empty analytic.
    std::string EntryOf(const TMARCRec& host)
    {
        TPartialPtr<TMARCRec> analytic = MakeRecord("00000naa a2200000 a 4500", "245 10 \\a Part");
        // Transform takes a non-const host but only reads it, hence the cast. The analytic starts
        // with just a 245, so the 773 found afterwards is the one that was added.
        TBibAnalyticTransformer().Transform(const_cast<TMARCRec*>(&host), analytic.get());
        return FieldText(analytic->FindTag(773, 0));
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<test::TSettingsScope> scope_;
};

// Compares whole 773 fields, so the order of the subfields and the absence of empty ones are
// checked along with the texts. No setting is written here: the $w values show that the 001 is
// used by default. The serial has a 245 with first indicator 0 and so gets no $t.
TEST_F(HostItemEntry, SubfieldsFollowTheHostsFieldsInTheirOrder)
{
    struct TCase {
        const char* Name;
        const char* Leader;
        const char* Fields;
        const char* Entry;
    } cases[] = {
        {"a full monograph", kBook,
         "001 ovel123\n003 XYZ\n020    \\a 0471123456\n100 1  \\a Smith, John.\n245 10 \\a Title : \\b subtitle\n"
         "250    \\a 2nd ed. \\e rev.\n260    \\a New York : \\b Wiley, \\c 1999\n440  0 \\a Studies \\v 3\n"
         "830  0 \\a Studies \\v 4",
         "773 __ \\7 p1am \\w (XYZ)123 \\a Smith, John. \\b 2nd ed., rev. \\t Title : subtitle "
         "\\d New York : Wiley, 1999 \\k Studies; 3 \\k Studies; 4 \\z 0471123456"},
        {"a corporate author, a serial", "00000nas a2200000 a 4500",
         "001 77\n022    \\a 1234-5678\n110 2  \\a Acme \\b Research.\n245 00 \\a Annual report",
         "773 __ \\7 c2as \\w 77 \\a Acme Research. \\x 1234-5678"},
        {"a meeting and a blank record type", "00000 am a2200000 a 4500", "001 9\n111 2  \\a Congress",
         "773 __ \\7 m2am \\w 9 \\a Congress"},
        {"a uniform title main entry", kBook, "001 9\n130 0  \\a Bible.", "773 __ \\7 unam \\w 9 \\a Bible."},
        {"a 240 under indicator 3 and its joined subfields", kBook,
         "001 9\n240 3  \\a Works. \\k Selections", "773 __ \\7 unam \\w 9 \\s Works. Selections"},
        {"a 240 under another indicator", kBook, "001 9\n240 1  \\a Works", "773 __ \\7 nnam \\w 9 \\s Works"},
        {"no main entry at all", kBook, "001 9\n245 10 \\a Only a title", "773 __ \\7 nnam \\w 9 \\t Only a title"},
        {"the edition remainder alone", kBook, "001 9\n250    \\e revised", "773 __ \\7 nnam \\w 9 \\b revised"},
        {"a 440 responsibility and a volume already closed by ;", kBook,
         "001 9\n440  0 \\a Papers \\e Society \\v 2;\n440  0 \\a Notes ; \\v 7",
         "773 __ \\7 nnam \\w 9 \\k Papers/ Society; 2; \\k Notes ; 7"},
    };
    // For "Papers", $e "Society", $v "2;" the steps are "Papers", "Papers/ Society", "Papers/
    // Society; 2;". The closing ";" comes from the volume itself, while the one in "Notes ;"
    // stands before the volume and keeps a second from being added.
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> host = MakeRecord(c.Leader, c.Fields);
        EXPECT_EQ(EntryOf(*host), c.Entry) << c.Name;
    }
}

TEST_F(HostItemEntry, TheTitleNeedsAnAddedEntryIndicatorAndKeepsTheNonFilingMarks)
{
    TPartialPtr<TMARCRec> host = MakeRecord(kBook, "245 00 \\a Untraced");
    EXPECT_EQ(THostItemEntryData(host.get()).GetTitle(), "");
    // Without $a the text starts directly with $b, with no blank or mark before it.
    host = MakeRecord(kBook, "245 14 \\b only the rest \\l Latin");
    EXPECT_EQ(THostItemEntryData(host.get()).GetTitle(), "only the rest Latin");
    host = MakeRecord(kBook, "245 10 \\a x");
    // The marks are set through the raw accessor and must come back unchanged, which holds only as
    // long as GetTitle reads $a raw too.
    host->FindTag(245, 0)->SetRawSubfield('a', 0, "\xC2\x88The\xC2\x89 title");
    EXPECT_EQ(THostItemEntryData(host.get()).GetTitle(), "\xC2\x88The\xC2\x89 title");
}

// Covers each part alone and the pairs with and without a mark of their own. "London, " before a
// date keeps its comma, while "Methuen" without one gets "; ".
TEST_F(HostItemEntry, PublicationSeparatorsGoOnlyBeforeAPartThatFollows)
{
    struct TCase {
        const char* Imprint;
        const char* Publication;
    } cases[] = {
        {"\\a London", "London"},
        {"\\a London \\b Methuen", "London; Methuen"},
        {"\\a London : \\b Methuen", "London : Methuen"},
        {"\\a London \\c 1960", "London; 1960"},
        {"\\a London, \\c 1960", "London, 1960"},
        {"\\b Methuen \\c 1960", "Methuen; 1960"},
        {"\\c 1960", "1960"},
        {"\\a New York : \\b Wiley, \\c 1999", "New York : Wiley, 1999"},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> host = MakeRecord(kBook, std::string("260    ") + c.Imprint);
        EXPECT_EQ(THostItemEntryData(host.get()).GetPublication(), c.Publication) << c.Imprint;
    }
}

// The 800 gives "Doe, Jane." and "Tales" joined by a blank, then "; 1" for the volume. The 852,
// 856 and 880 lie above the 830 limit, so exactly one text may come back.
TEST_F(HostItemEntry, OnlySeriesAddedEntriesOfThe8xxBlockAreSeries)
{
    TPartialPtr<TMARCRec> host = MakeRecord(kBook,
                                            "800 1  \\a Doe, Jane. \\t Tales \\v 1\n852    \\a Main library\n"
                                            "856 40 \\u http://example.org\n880 00 \\a Alternate");
    EXPECT_EQ(THostItemEntryData(host.get()).GetSeries(), std::vector<std::string>{"Doe, Jane. Tales; 1"});
}

TEST_F(HostItemEntry, TheControlNumberFollowsTheSettings)
{
    TPartialPtr<TMARCRec> host = MakeRecord(kBook, "001 ovel123\n003 XYZ\n035    \\a (OCoLC)42");
    // GetRecordControlNumber makes a settings object of its own at each call, so a change through
    // this one has to be stored at once to show in the next check.
    TCatalogingRegistryInterface settings;
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "(XYZ)123");
    host->DeleteTags(3);
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "123");
    // With the 001 switched off nothing takes its place: the 035 in the host is used only after
    // its own setting is turned on.
    settings.SetUse001ForAnalyticControlNumberTag(false);
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "");
    settings.SetUse035ForAnalyticControlNumberTag(true);
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "(OCoLC)42");
    // Another format has none; CATMARC always takes the 035.
    Format(kFormatUNIMARCWithUNIMARCAuth);
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "");
    Format(kFormatCATMARC);
    // Both settings are turned against the expected result, so the 035 can come only from the
    // CATMARC rule.
    settings.SetUse035ForAnalyticControlNumberTag(false);
    settings.SetUse001ForAnalyticControlNumberTag(true);
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "(OCoLC)42");
    // A host without a 001 gives no $w rather than the organization alone.
    Format(kFormatMARC21);
    host = MakeRecord(kBook, "003 XYZ");
    EXPECT_EQ(THostItemEntryData(host.get()).GetRecordControlNumber(), "");
}

// The name cases show the separators depending on the neighbours: $k "1991" before $j "Girona"
// opens the parenthesis that $j closes, and $i "Reus" alone closes its own. With $d first, "1900"
// gets no comma in front. The control texts show the form of name: the first indicator for names,
// 3 for a 130.
TEST_F(HostItemEntry, CATMARCMainEntriesArePunctuatedByCode)
{
    Format(kFormatCATMARC);
    struct TCase {
        const char* Field;
        const char* MainEntry;
        const char* Control;
    } cases[] = {
        {"100 1  \\a Puig, Joan \\d 1900-1980 \\k pseud.", "Puig, Joan, 1900-1980 (pseud.)", "p1am"},
        {"100 0  \\d 1900 \\a Joan", "1900 Joan", "p0am"},
        {"110 2  \\a Congres \\e 3 \\i Barcelona \\k 1990 \\j Catalunya", "Congres (3) (Barcelona : 1990 : Catalunya)",
         "c2am"},
        {"111 2  \\a Jornades \\k 1991 \\j Girona", "Jornades (1991 : Girona)", "m2am"},
        {"111 2  \\a Jornades \\i Reus", "Jornades (Reus)", "m2am"},
        {"130 0  \\a Biblia \\l Catala", "Biblia Catala", "u3am"},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> host = MakeRecord(kBook, c.Field);
        EXPECT_EQ(THostItemEntryData(host.get()).GetMainEntry(), c.MainEntry) << c.Field;
        EXPECT_EQ(THostItemEntryData(host.get()).GetControlSubfield(), c.Control) << c.Field;
    }
    // Both numbers are present, so the check tells the 021 from the 020.
    TPartialPtr<TMARCRec> host = MakeRecord(kBook, "020    \\a 84-1\n021    \\a 84-2");
    EXPECT_EQ(THostItemEntryData(host.get()).GetISBN(), "84-2");
}

TEST_F(HostItemEntry, NothingHappensWithoutBothRecords)
{
    TPartialPtr<TMARCRec> host = MakeRecord(kBook, "001 1");
    TBibAnalyticTransformer transformer;
    transformer.Transform(host.get(), nullptr);
    // The record stands in the analytic's place here, so a 773 made without a host would show up
    // in it.
    transformer.Transform(nullptr, host.get());
    EXPECT_EQ(host->FindTag(773, 0), nullptr);
}

TEST_F(HostItemEntry, CopiedAuthoritiesChangeOnlyLevelsEAndF)
{
    RegisterSystemFieldClasses();
    // The pair x to x shows that an already converted level stays, and a to a that other levels
    // are not touched. The level is both set and read through the adapter, so the test does not
    // depend on where the record keeps it.
    for (const auto& [from, to] : {std::pair{'e', 'x'}, {'f', 'g'}, {'a', 'a'}, {'x', 'x'}}) {
        TPartialPtr<TMARCRec> authority = MakeRecord("00000nz  a2200000n  4500", "008 000000");
        TMARCGeneralAdapter::SetBibLevel(*authority, from);
        TAuthorityTransformer::ConvertBibLevel(*authority);
        EXPECT_EQ(TMARCGeneralAdapter::GetBibLevel(*authority), to) << from;
    }
}

// ---- the workform merger

std::string FieldsOf(const TMARCRec& record)
{
    // One line per field in record order, so a comparison also catches a field put in the wrong
    // place.
    std::string text;
    for (int i = 0; i < record.GetTagCount(); ++i) text += FieldText(record.GetTag(i)) + "\n";
    return text;
}

// Each case gives the whole target after the merge and the field that Merge returns, which is the
// first one it added or changed. Fields pair by tag and occurrence: the second workform 650 has no
// partner in a target with one 650, so it is added. Where values differ, only those go into the
// new field: Paris and Gallimard are carried over, but the $c 1990 that both records share is not.
TEST_F(HostItemEntry, MergingAWorkformIntoARecord)
{
    struct TCase {
        const char* Name;
        const char* Workform;
        const char* Target;
        const char* Result;
        const char* First;
    } cases[] = {
        {"a field without counterpart goes to its place", "650  0 \\a Cats", "100 1  \\a Smith\n700 1  \\a Doe",
         "100 1_ \\a Smith\n650 _0 \\a Cats\n700 1_ \\a Doe\n", "650 _0 \\a Cats"},
        {"the second 650 has no counterpart", "650  0 \\a Dogs\n650  0 \\a Cats", "650  0 \\a Dogs\n700 1  \\a Doe",
         "650 _0 \\a Dogs\n650 _0 \\a Cats\n700 1_ \\a Doe\n", "650 _0 \\a Cats"},
        {"a missing subfield goes before the first that sorts after it", "245 10 \\a Title \\c by me",
         "245 10 \\a Title \\h [text] \\p Part", "245 10 \\a Title \\c by me \\h [text] \\p Part\n",
         "245 10 \\a Title \\c by me \\h [text] \\p Part"},
        {"a further occurrence goes before the first of its code", "500    \\a One \\a Two", "500    \\a One",
         "500 __ \\a Two \\a One\n", "500 __ \\a Two \\a One"},
        {"differences go to one new field; the counterpart keeps its values",
         "260    \\a Paris \\b Gallimard \\c 1990", "260    \\a London \\b Methuen \\c 1990",
         "260 __ \\a London \\b Methuen \\c 1990\n260 __ \\a Paris \\b Gallimard\n", "260 __ \\a Paris \\b Gallimard"},
        {"an empty workform value changes nothing", "245 10 \\a", "245 10 \\a Kept", "245 10 \\a Kept\n", "(none)"},
        {"control fields, the system tag and the sort field take no part",
         "001 wf\n008 workform\n999    \\a HALVEXm\n999    \\a OVELSORT245", "001 rec\n245 10 \\a Kept",
         "001 rec\n245 10 \\a Kept\n", "(none)"},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> workform = MakeRecord(kBook, c.Workform);
        TPartialPtr<TMARCRec> target = MakeRecord(kBook, c.Target);
        // With false the level is left out, so only the fields can differ. A merge that changes
        // nothing returns nullptr, which FieldText shows as "(none)".
        TMARCTag* first = TRecordWorkformMerger(workform.get(), target.get()).Merge(false);
        EXPECT_EQ(FieldText(first), c.First) << c.Name;
        EXPECT_EQ(FieldsOf(*target), c.Result) << c.Name;
    }
}

// The first workform 650 lists $x before $a, yet its new field must read $a One $x Two. Both
// differences share that one field instead of making one each.
TEST_F(HostItemEntry, LaterDifferencesOfOneFieldGoToItsNewFieldInCodeOrder)
{
    TPartialPtr<TMARCRec> workform = MakeRecord(kBook, "650  0 \\x Two \\a One\n650  0 \\a Other");
    TPartialPtr<TMARCRec> target = MakeRecord(kBook, "650  0 \\a Uno \\x Dos\n650  0 \\a Altro");
    TMARCTag* first = TRecordWorkformMerger(workform.get(), target.get()).Merge(false);
    // Counterparts are the target's own fields: the second workform 650
    // pairs with "Altro", not with the field the first one added.
    EXPECT_EQ(FieldsOf(*target),
              "650 _0 \\a Uno \\x Dos\n650 _0 \\a Altro\n650 _0 \\a One \\x Two\n650 _0 \\a Other\n");
    // Two fields were added, and the earlier one is returned.
    EXPECT_EQ(FieldText(first), "650 _0 \\a One \\x Two");
}

TEST_F(HostItemEntry, TheLevelIsCopiedOnlyWhenAsked)
{
    TPartialPtr<TMARCRec> workform = MakeRecord("00000nas a2200000 a 4500", "245 10 \\a T");
    TPartialPtr<TMARCRec> target = MakeRecord(kBook, "245 10 \\a T");
    // The 245s are equal, so there is no field to return, and the level stays m although the
    // workform has s.
    EXPECT_EQ(TRecordWorkformMerger(workform.get(), target.get()).Merge(false), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetBibLevel(*target), 'm');
    TRecordWorkformMerger(workform.get(), target.get()).Merge(true);
    EXPECT_EQ(TMARCGeneralAdapter::GetBibLevel(*target), 's');
    // Without both records nothing is merged, even when the level is asked for.
    EXPECT_EQ(TRecordWorkformMerger(nullptr, target.get()).Merge(true), nullptr);
    EXPECT_EQ(TRecordWorkformMerger(workform.get(), nullptr).Merge(true), nullptr);
}

}  // namespace
}  // namespace halvex
