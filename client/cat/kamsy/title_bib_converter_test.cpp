// The title record's fields from its model and back: the model's own
// values, the describing builders' house style, the access points and the
// converter's three roads.

#include "client/cat/kamsy/title_bib_converter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/cat/kamsy/title_bib_description_builders.h"
#include "client/cat/kamsy/title_bib_fields.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex::kamsy_test {
namespace {

// Agrees with SetLeader at every position it sets, so records made with it already look like title
// records.
constexpr const char* kTitleLeader = "00000ngm  22000005a 4500";

// Gives each field of the tag in record order, written as the two indicators and then a backslash,
// code and value for each subfield. An empty result means the record has no such field.
std::vector<std::string> Fields(const TMARCRec& record, int tag)
{
    std::vector<std::string> texts;
    for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i) texts.push_back(FieldText(*field));
    return texts;
}

using TModelSetup = std::function<void(ITitleBibFields&)>;

// Builds a record through the whole converter from a model filled by the setup. No reel is passed,
// so these records carry no 787.
TPartialPtr<TMARCRec> Created(const TModelSetup& setup)
{
    // The 008 is a fixed-field tag once the program has registered the tag classes.
    RegisterTypedTagClasses();
    TTitleBibFields fields;
    setup(fields);
    return TTitleBibConverter().CreateRecord(fields, nullptr);
}

// Reads with a converter of its own, so nothing but the record links the written model to the one
// read.
ITitleBibFieldsPtr ReadBack(const TMARCRec& record) { return TTitleBibConverter().ReadRecord(record); }

// ---- the model

TEST(TitleBibFields, StartsEmptyWithTheFirstTranslationType)
{
    TTitleBibFields fields;
    EXPECT_EQ(fields.GetOriginalTitle(), "");
    EXPECT_EQ(fields.GetDistributor(), "");
    EXPECT_FALSE(fields.GetSound());
    EXPECT_EQ(fields.GetWelshTranslationType(), 0);
    // Type 0 is "Official", so a new model already has a translation type before anyone chooses
    // one.
    EXPECT_EQ(fields.GetEnglishTranslationTypeText(), "Official");
    // The lists must exist from the start, since builders and callers use them without a null
    // check.
    for (const IListPtr& list : {fields.GetPlaceInfo(), fields.GetFormsOfTitle(), fields.GetSubjectHeadings(),
                                 fields.GetPlaces(), fields.GetPersonalNames()})
        EXPECT_EQ(list->Count(), 0);
}

TEST(TitleBibFields, TranslationTypesByTextAreCaseSensitive)
{
    TTitleBibFields fields;
    fields.SetWelshTranslationTypeText("KVDRN");
    EXPECT_EQ(fields.GetWelshTranslationType(), 1);
    // An unknown text, here because of its small first letter, leaves the earlier type 1 in place
    // and does not fall back to 0.
    fields.SetWelshTranslationTypeText("official");
    EXPECT_EQ(fields.GetWelshTranslationType(), 1);
    fields.SetWelshTranslationTypeText("Other");
    EXPECT_EQ(fields.GetWelshTranslationTypeText(), "Other");
    // A number outside the known types gives an empty text.
    fields.SetEnglishTranslationType(5);
    EXPECT_EQ(fields.GetEnglishTranslationTypeText(), "");
}

TEST(TitleBibFields, ListsKeepTheirItemsInTheOrderAdded)
{
    TTitleBibFields fields;
    // Fetched before anything is added: the count of 3 below shows that the model hands out its
    // live list and not a copy.
    const IListPtr subjects = fields.GetSubjectHeadings();
    fields.AddSubjectHeading("Harbours", "", true, "");
    // The same heading twice stays twice; the model does not remove duplicates.
    fields.AddSubjectHeading("Harbours", "", true, "");
    fields.AddSubjectHeading("Regattas", "Wales", false, "");
    ASSERT_EQ(subjects->Count(), 3);
    const auto last = Supports<ITitleBibSubjectHeading>(subjects->GetItem(2));
    EXPECT_EQ(last->GetSubheading(), "Wales");
    EXPECT_FALSE(last->IsEditable());
}

// ---- the describing fields, written

struct TWriteCase {
    // Shown when a case fails, since the parameterized tests themselves carry just a number.
    const char* What;
    TModelSetup Setup;
    int Tag;
    // All fields of the tag in their order; an empty list demands that the tag is absent.
    std::vector<std::string> Expected;
};

class TitleBibWrite : public ::testing::TestWithParam<TWriteCase> {};

// Each case runs the full CreateRecord and then looks at a single tag, so a case says nothing
// about the other fields it caused.
TEST_P(TitleBibWrite, GivesTheHouseStyle)
{
    const TWriteCase& c = GetParam();
    const auto record = Created(c.Setup);
    EXPECT_EQ(Fields(*record, c.Tag), c.Expected) << c.What;
}

// The expected strings start with both indicators. In titles the second one counts the characters
// to skip when sorting: 4 for "The " with its blank, 0 for no article.
const TWriteCase kWriteCases[] = {
    {"title with an article and a film format",
     [](ITitleBibFields& f) {
         // The full stop typed after the title goes, because $h follows it, and one is put at the
         // end of the field instead.
         f.SetOriginalTitle("The Kestrel Bay regatta.");
         f.SetOriginalFormat("Film - 16mm");
     },
     245, {"04\\aThe Kestrel Bay regatta\\h[motion picture]."}},
    {"no title, no 245", [](ITitleBibFields&) {}, 245, {}},
    {"a sound format", [](ITitleBibFields& f) {
         f.SetOriginalTitle("Songs");
         // The general kind of material in $h is derived from the format text; an audio format
         // gives a sound recording.
         f.SetOriginalFormat("Domestic audio - analogue");
     },
     245, {"00\\aSongs\\h[sound recording]."}},
    {"a format named almost like a film is video", [](ITitleBibFields& f) {
         f.SetOriginalTitle("Songs");
         // The small first letter is the point of this case: the film formats are matched with
         // case, and what is not recognised becomes a videorecording.
         f.SetOriginalFormat("film - 16mm");
     },
     245, {"00\\aSongs\\h[videorecording]."}},
    {"Welsh and English titles", [](ITitleBibFields& f) {
         // The Welsh title comes first, then the English one. "Y " gives the indicator 2 and "The
         // " gives 4; the types 1 and 2 appear in $9 as their texts.
         f.SetWelshTitle("Y Regata");
         f.SetWelshTranslationType(1);
         f.SetEnglishTranslation("The Regatta");
         f.SetEnglishTranslationType(2);
     },
     242, {"12\\aY Regata.\\ywel\\9KVDRN", "14\\aThe Regatta.\\yeng\\9Other"}},
    {"an empty running time", [](ITitleBibFields&) {}, 306, {"  \\a000000"}},
    {"a silent film with nothing else", [](ITitleBibFields&) {}, 500, {"  \\aSilent film."}},
    {"every note", [](ITitleBibFields& f) {
         // Setting everything at once fixes the order of the six notes. "Faded." already ends in a
         // full stop and must not get a second one.
         f.SetArchiveTitle(true);
         f.SetSound(true);
         f.SetTitleSourceNote("Can label");
         f.SetDateSourceNote("Catalogue");
         f.SetOtherNotes("Faded.");
         f.SetBasedOn("A ballad");
     },
     500, {"  \\aTitle supplied by cataloguer.", "  \\aSound film.", "  \\aTitle source: Can label.",
           "  \\aDate source: Catalogue.", "  \\aFaded.", "  \\aBased on: A ballad."}},
    {"company, distributor and date", [](ITitleBibFields& f) {
         // Both names share the repeated $b, so the distributor carries a mark in brackets that
         // lets the reader tell them apart.
         f.SetProductionCompany("Gwynant Films");
         f.SetDistributor("Harbour Pictures");
         f.SetDate("1960");
     },
     260, {"  \\a[S.l.] :\\bGwynant Films :\\bHarbour Pictures [Distributor],\\c1960."}},
    {"a distributor alone with a date", [](ITitleBibFields& f) {
         // With no company in front of it, the mark is all that shows this $b to be a distributor.
         f.SetDistributor("Harbour Pictures");
         f.SetDate("1960");
     },
     260, {"  \\a[S.l.] :\\bHarbour Pictures [Distributor],\\c1960."}},
    {"a company alone with a date", [](ITitleBibFields& f) {
         // The counterpart without the mark: a bare $b is the company.
         f.SetProductionCompany("Gwynant Films");
         f.SetDate("1960");
     },
     260, {"  \\a[S.l.] :\\bGwynant Films,\\c1960."}},
    {"a decade", [](ITitleBibFields& f) { f.SetDate("1960s"); }, 260, {"  \\c[196-]."}},
    {"circa", [](ITitleBibFields& f) { f.SetDate("c 1960"); }, 260, {"  \\cca. [1960]."}},
    {"a range", [](ITitleBibFields& f) { f.SetDate("1960-1965"); }, 260, {"  \\c1960-1965."}},
    {"nothing for the 260", [](ITitleBibFields&) {}, 260, {}},
    {"series with an article", [](ITitleBibFields& f) { f.SetSeriesTitle("Yr Wythnos"); }, 490,
     {" 3\\aYr Wythnos"}},
    {"credits in their fixed order", [](ITitleBibFields& f) {
         // Music is set before the director on purpose; the output follows the builder's order and
         // not that of the calls.
         f.SetMusic("Grace Williams");
         f.SetDirector("Jack Howells");
     },
     508, {"  \\aDirector: Jack Howells ; Music: Grace Williams."}},
    {"other credits second", [](ITitleBibFields& f) {
         // Free credits get a field of their own, so they are not mixed with the labelled ones
         // when read.
         f.SetDesign("Ann Hughes");
         f.SetOtherCredits("Grips: Tom Price");
     },
     508, {"  \\aDesign: Ann Hughes.", "  \\aGrips: Tom Price."}},
    {"summary and synopsis", [](ITitleBibFields& f) {
         // Both texts use the 520; the first indicator, blank or 2, and the label keep them apart.
         f.SetDescription("Boats race");
         f.SetSynopsis("Harbour, boats");
     },
     520, {"  \\aSummary: Boats race.", "2 \\aScope and content: Harbour, boats."}},
    {"the original format", [](ITitleBibFields& f) { f.SetOriginalFormat("Film - 16mm"); }, 534,
     {"  \\eOriginal format: Film - 16mm."}},
    {"no format allocated", [](ITitleBibFields& f) { f.SetOriginalFormat("not allocated"); }, 534, {}},
    {"dubbed from and to", [](ITitleBibFields& f) {
         f.SetDubbedSubtitled("Dubbed");
         f.SetOriginalLanguage("English");
         f.SetNewLanguage("Welsh");
     },
     546, {"  \\aDubbed from English to Welsh."}},
    {"None writes no language note", [](ITitleBibFields& f) {
         // A language is set here to show that "None" outweighs it.
         f.SetDubbedSubtitled("None");
         f.SetOriginalLanguage("English");
     },
     546, {}},
    {"the shot list", [](ITitleBibFields& f) { f.SetShotlistURL("http://shots/1"); }, 505,
     {"8 \\gDescription of shotlist\\uhttp://shots/1"}},
    {"cast and related material", [](ITitleBibFields& f) { f.SetCast("Rachel Thomas"); }, 511,
     {"1 \\aRachel Thomas."}},
    {"a title level", [](ITitleBibFields&) {}, 351, {"  \\cTitle level."}},
};

// No name generator is given, so the cases are numbered in table order and a new row in the middle
// renumbers those behind it.
INSTANTIATE_TEST_SUITE_P(Cases, TitleBibWrite, ::testing::ValuesIn(kWriteCases));

// ---- 008

struct TDateCase {
    const char* Date;
    const char* Minutes;
    // Nine characters: one for the type of date, then two dates of four characters each, padded
    // with blanks.
    const char* Dates;  // 008/06-14
    size_t Length;
};

// Checks the 008 by character position, since its values have no subfields to look them up by.
TEST(TitleBibDateField, DatesRunningTimeAndTheFixedTail)
{
    // "1960s" gives the type s, then "196u" and four blanks. An empty date gives the type b, while
    // "60", which cannot be read as a year, leaves even the type blank.
    const TDateCase cases[] = {
        {"1960s", "", "s196u    ", 40},
        {"1960-1965", "12", "m19601965", 40},
        {"", "5", "b        ", 40},
        {"c1960", "", "s1960    ", 40},
        {"60", "", "         ", 40},
        {"1960", "1234", "s1960    ", 40},
    };
    for (const TDateCase& c : cases) {
        const auto record = Created([&](ITitleBibFields& f) {
            f.SetDate(c.Date);
            f.SetMinutes(c.Minutes);
        });
        const std::string data = record->FindTag(8, 0)->GetData();
        // An assert, because the substr calls below rely on the length and would throw on a field
        // that is too short.
        ASSERT_EQ(data.size(), c.Length) << c.Date;
        EXPECT_EQ(data.substr(6, 9), c.Dates) << c.Date;
        EXPECT_EQ(data.substr(15, 3), "xxk");
        // From position 21, twelve blanks and the seven characters of the tail reach exactly 40.
        // Positions 18-20 are left out here because they vary with the running time.
        EXPECT_EQ(data.substr(21), std::string(12, ' ') + "mu||| d");
    }
    const auto timed = Created([](ITitleBibFields& f) { f.SetMinutes("7"); });
    // One digit is padded with zeros to three.
    EXPECT_EQ(timed->FindTag(8, 0)->GetData().substr(18, 3), "007");
    // A running time too long for 008/18-20.
    const auto long_ = Created([](ITitleBibFields& f) { f.SetMinutes("1234"); });
    // Four digits do not fit and must not be cut to "123" or "234", which would look like a real
    // time.
    EXPECT_EQ(long_->FindTag(8, 0)->GetData().substr(18, 3), "000");
}

// The first six characters hold the date the record was entered and have to outlive every update.
TEST(TitleBibDateField, KeepsTheDateEnteredOfTheRecord)
{
    // The model is left empty, so the old type and date, s and 1950, must give way to b.
    auto record = MakeRecord(kTitleLeader, {"008 991231s1950    xxk"});
    TTitleBibFields fields;
    TTitleBibDateFieldBuilder::WriteField(*record, fields);
    // Exactly one 008 shows that the field was replaced and not added a second time.
    ASSERT_EQ(record->CountTags(8), 1);
    EXPECT_EQ(record->FindTag(8, 0)->GetData().substr(0, 7), "991231b");
}

// ---- read back

struct TRoundTrip {
    const char* What;
    TModelSetup Setup;
    // Gets the model read back from the record, never the one that was filled by the setup.
    std::function<void(const ITitleBibFields&)> Check;
};

TEST(TitleBibRead, WhatIsWrittenReadsBack)
{
    // What comes back is not always what was set: "1960s" is written as "[196-]." and reads as
    // "196-", and "c 1960" reads as "ca. 1960". The checks therefore name the expected text and do
    // not compare two models.
    const TRoundTrip cases[] = {
        {"company, distributor, date",
         [](ITitleBibFields& f) {
             f.SetProductionCompany("Gwynant Films");
             f.SetDistributor("Harbour Pictures");
             f.SetDate("1960");
         },
         [](const ITitleBibFields& f) {
             EXPECT_EQ(f.GetProductionCompany(), "Gwynant Films");
             EXPECT_EQ(f.GetDistributor(), "Harbour Pictures");
             EXPECT_EQ(f.GetDate(), "1960");
         }},
        {"a distributor alone",
         [](ITitleBibFields& f) {
             f.SetDistributor("Harbour Pictures");
             f.SetDate("1960");
         },
         [](const ITitleBibFields& f) {
             // The distributor stands in the first $b, where a reader going by position would take
             // it for the company.
             EXPECT_EQ(f.GetProductionCompany(), "");
             EXPECT_EQ(f.GetDistributor(), "Harbour Pictures");
         }},
        {"a company alone",
         [](ITitleBibFields& f) {
             f.SetProductionCompany("Gwynant Films");
             f.SetDate("1960");
         },
         [](const ITitleBibFields& f) { EXPECT_EQ(f.GetProductionCompany(), "Gwynant Films"); }},
        {"a decade", [](ITitleBibFields& f) { f.SetDate("1960s"); },
         [](const ITitleBibFields& f) { EXPECT_EQ(f.GetDate(), "196-"); }},
        {"circa", [](ITitleBibFields& f) { f.SetDate("c 1960"); },
         [](const ITitleBibFields& f) { EXPECT_EQ(f.GetDate(), "ca. 1960"); }},
        {"Design, Sound and Based On",
         [](ITitleBibFields& f) {
             f.SetDesign("Ann Hughes");
             // The sound credit is a name in the credits and is separate from SetSound, which
             // chooses between the silent and the sound film note.
             f.SetSoundCredit("Huw Lewis");
             f.SetBasedOn("A ballad");
         },
         [](const ITitleBibFields& f) {
             EXPECT_EQ(f.GetDesign(), "Ann Hughes");
             EXPECT_EQ(f.GetSoundCredit(), "Huw Lewis");
             EXPECT_EQ(f.GetBasedOn(), "A ballad");
             // Empty here proves that the labels were recognised; a label the reader did not know
             // would end up in the other credits, and likewise for the notes below.
             EXPECT_EQ(f.GetOtherCredits(), "");
             EXPECT_EQ(f.GetOtherNotes(), "");
         }},
        {"every fixed credit and others",
         [](ITitleBibFields& f) {
             f.SetDirector("D");
             f.SetProducer("P");
             f.SetPhotography("Ph");
             f.SetEditor("E");
             f.SetScreenplay("Sc");
             // Looks like a labelled credit, yet "Grips" is not one of the fixed labels, so it has
             // to stay whole with the others.
             f.SetOtherCredits("Grips: Tom");
         },
         [](const ITitleBibFields& f) {
             EXPECT_EQ(f.GetDirector(), "D");
             EXPECT_EQ(f.GetProducer(), "P");
             EXPECT_EQ(f.GetPhotography(), "Ph");
             EXPECT_EQ(f.GetEditor(), "E");
             EXPECT_EQ(f.GetScreenplay(), "Sc");
             EXPECT_EQ(f.GetOtherCredits(), "Grips: Tom");
         }},
        {"dubbed",
         [](ITitleBibFields& f) {
             f.SetDubbedSubtitled("Dubbed");
             f.SetOriginalLanguage("English");
             f.SetNewLanguage("Welsh");
         },
         [](const ITitleBibFields& f) {
             EXPECT_EQ(f.GetDubbedSubtitled(), "Dubbed");
             EXPECT_EQ(f.GetOriginalLanguage(), "English");
             EXPECT_EQ(f.GetNewLanguage(), "Welsh");
         }},
        {"subtitled into a language only",
         [](ITitleBibFields& f) {
             // The original language is left out, so the reader must cope with a note that names a
             // target and no source.
             f.SetDubbedSubtitled("Subtitled");
             f.SetNewLanguage("Welsh");
         },
         [](const ITitleBibFields& f) {
             EXPECT_EQ(f.GetDubbedSubtitled(), "Subtitled");
             EXPECT_EQ(f.GetOriginalLanguage(), "");
             EXPECT_EQ(f.GetNewLanguage(), "Welsh");
         }},
        {"no language note", [](ITitleBibFields&) {},
         [](const ITitleBibFields& f) { EXPECT_EQ(f.GetDubbedSubtitled(), "None"); }},
        {"a synopsis alone", [](ITitleBibFields& f) { f.SetSynopsis("Harbour, boats"); },
         [](const ITitleBibFields& f) {
             // The synopsis is the first 520 here and must still not be taken for the description.
             EXPECT_EQ(f.GetDescription(), "");
             EXPECT_EQ(f.GetSynopsis(), "Harbour, boats");
         }},
        {"the notes with gaps in their run",
         [](ITitleBibFields& f) {
             // Leaves out the notes that would stand before and between these three, so the reader
             // has to know each one by its wording and not by its place.
             f.SetSound(true);
             f.SetDateSourceNote("Catalogue");
             f.SetOtherNotes("Faded");
         },
         [](const ITitleBibFields& f) {
             EXPECT_FALSE(f.GetArchiveTitle());
             EXPECT_TRUE(f.GetSound());
             EXPECT_EQ(f.GetTitleSourceNote(), "");
             EXPECT_EQ(f.GetDateSourceNote(), "Catalogue");
             EXPECT_EQ(f.GetOtherNotes(), "Faded");
         }},
        {"titles, format, time, series",
         [](ITitleBibFields& f) {
             f.SetOriginalTitle("The Regatta");
             f.SetWelshTitle("Y Regata");
             f.SetWelshTranslationType(2);
             // The 245 would only give back "motion picture"; the exact format has to come from
             // the 534.
             f.SetOriginalFormat("Film - 16mm");
             f.SetMinutes("75");
             f.SetSeconds("30");
             f.SetSeriesTitle("Yr Wythnos");
             f.SetVersion("Short");
             f.SetCast("Rachel Thomas");
             f.SetRelatedMaterial("Stills");
             f.SetShotlistURL("http://shots/1");
         },
         [](const ITitleBibFields& f) {
             // The full stop and the $h added on writing must be gone again.
             EXPECT_EQ(f.GetOriginalTitle(), "The Regatta");
             EXPECT_EQ(f.GetWelshTitle(), "Y Regata");
             EXPECT_EQ(f.GetWelshTranslationTypeText(), "Other");
             EXPECT_EQ(f.GetOriginalFormat(), "Film - 16mm");
             EXPECT_EQ(f.GetMinutes(), "75");
             EXPECT_EQ(f.GetSeconds(), "30");
             EXPECT_EQ(f.GetSeriesTitle(), "Yr Wythnos");
             EXPECT_EQ(f.GetVersion(), "Short");
             EXPECT_EQ(f.GetCast(), "Rachel Thomas");
             EXPECT_EQ(f.GetRelatedMaterial(), "Stills");
             EXPECT_EQ(f.GetShotlistURL(), "http://shots/1");
         }},
    };
    // Each case gets its own record and model, so the order of the cases does not matter.
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(c.What);
        // The temporary record and model live until the end of the full expression, long enough
        // for the check that uses them by reference.
        c.Check(*ReadBack(*Created(c.Setup)));
    }
}

TEST(TitleBibRead, RecordsMadeElsewhereReadAsFarAsTheyFollowTheHouseStyle)
{
    // The first 242 is marked as English in $y and is still not read as the English title: the
    // reader goes by position.
    const auto record = MakeRecord(kTitleLeader, {"242 10 $aThe Regatta.$yeng$9KVDRN", "242 10 $aRegata.$9Other",
                                                  "440  0 $aOld series", "508    $aCamera by Tom Price.",
                                                  "546    $aIn English.", "534    $eOriginal format: "});
    const auto fields = ReadBack(*record);
    // The second 242 is always the English title.
    EXPECT_EQ(fields->GetEnglishTranslation(), "Regata");
    EXPECT_EQ(fields->GetEnglishTranslationTypeText(), "Other");
    // The older 440 serves as the series when it is the one the record has.
    EXPECT_EQ(fields->GetSeriesTitle(), "Old series");
    // Text without a known label is kept as other credits, less its full stop.
    EXPECT_EQ(fields->GetOtherCredits(), "Camera by Tom Price");
    // "In English." names neither dubbing nor subtitling, so it counts as no language note and
    // sets no original language.
    EXPECT_EQ(fields->GetDubbedSubtitled(), "None");
    EXPECT_EQ(fields->GetOriginalLanguage(), "");
    // A label with nothing behind it reads as "not allocated", the value for which the writer
    // leaves the 534 out.
    EXPECT_EQ(fields->GetOriginalFormat(), "not allocated");
}

TEST(TitleBibLanguageNote, AnotherLanguageNoteStaysWhenTheRecordIsWritten)
{
    // Two notes with the same tag, of which the builder owns just the second, recognised by its
    // wording.
    auto record = MakeRecord(kTitleLeader, {"546    $aIn English.", "546    $aSubtitled from French."});
    const auto fields = ReadBack(*record);
    EXPECT_EQ(fields->GetDubbedSubtitled(), "Subtitled");
    EXPECT_EQ(fields->GetOriginalLanguage(), "French");
    // Changes the kind and keeps the language, so the result shows both the new value and the one
    // that was read.
    fields->SetDubbedSubtitled("Dubbed");
    TTitleBibLanguageNoteFieldBuilder::WriteField(*record, *fields);
    EXPECT_EQ(Fields(*record, 546), (std::vector<std::string>{"  \\aIn English.", "  \\aDubbed from French."}));
}

TEST(TitleBibSeriesField, EveryOldSeriesStatementGoes)
{
    // Mixes both series tags and a repeated 490, since old records may hold any of these. All
    // three must give way to the single new field.
    auto record = MakeRecord(kTitleLeader, {"440  0 $aOld", "490 0  $aOlder", "490 0  $aOldest"});
    TTitleBibFields fields;
    fields.SetSeriesTitle("New");
    TTitleBibSeriesFieldBuilder::WriteField(*record, fields);
    EXPECT_EQ(record->CountTags(440), 0);
    EXPECT_EQ(Fields(*record, 490), std::vector<std::string>{" 0\\aNew"});
}

TEST(TitleBibOrganizationField, AnExistingLevelStays)
{
    // The level differs from the one the builder writes for titles, so an overwrite would show.
    auto record = MakeRecord(kTitleLeader, {"351    $cReel level."});
    TTitleBibOrganizationFieldBuilder::WriteField(*record);
    EXPECT_EQ(Fields(*record, 351), std::vector<std::string>{"  \\cReel level."});
}

// ---- access points

TEST(TitleBibAccessPoints, SubjectsFromAnAuthorityOrTypedAndIndexTerms)
{
    // Four kinds of subject: with field data, typed as text, an index term, and a row left empty
    // that must leave no trace.
    TTitleBibFields fields;
    fields.AddSubjectHeading("Regattas Wales", "", true, "\\a Regattas \\x Wales");
    fields.AddSubjectHeading("Harbours", "", true, "");
    fields.AddSubjectHeading("Kestrel Bay", "Boats", false, "");
    fields.AddSubjectHeading("", "", true, "");
    const auto record = TTitleBibConverter().CreateRecord(fields, nullptr);
    // The blanks around the values in the data are gone, and the subfields come from the data and
    // not from the heading text.
    EXPECT_EQ(Fields(*record, 650), (std::vector<std::string>{" 0\\aRegattas\\xWales", " 0\\aHarbours"}));
    // Index terms are written back by an update only.
    EXPECT_EQ(record->CountTags(653), 0);
    // The same model and the same record as before, so any new field is due to the update alone.
    TTitleBibConverter().UpdateRecord(*record, fields);
    EXPECT_EQ(Fields(*record, 653), std::vector<std::string>{"  \\aKestrel Bay\\aBoats"});
    // Still 2 and not 4, because the update removes the old 650 fields before it writes.
    EXPECT_EQ(record->CountTags(650), 2);
}

TEST(TitleBibAccessPoints, IndexTermsReadAsFixedSubjectsAndGoBackAs653)
{
    // The second 653 has a single $a, to show what becomes of a missing subheading.
    auto record = MakeRecord(kTitleLeader, {"650  0 $aRegattas$xWales", "653    $aKestrel Bay$aBoats", "653    $aFerries"});
    const auto fields = ReadBack(*record);
    const IListPtr subjects = fields->GetSubjectHeadings();
    // One list holds both kinds; the subject from the 650 comes first because that tag is read
    // first.
    ASSERT_EQ(subjects->Count(), 3);
    const auto first = Supports<ITitleBibSubjectHeading>(subjects->GetItem(0));
    EXPECT_EQ(first->GetHeading(), "Regattas Wales");
    EXPECT_TRUE(first->IsEditable());
    const auto term = Supports<ITitleBibSubjectHeading>(subjects->GetItem(1));
    EXPECT_EQ(term->GetHeading() + "|" + term->GetSubheading(), "Kestrel Bay|Boats");
    EXPECT_FALSE(term->IsEditable());
    TTitleBibConverter().UpdateRecord(*record, *fields);
    // The $x survives although the heading reads as one text, because the field data went through
    // the model with it.
    EXPECT_EQ(Fields(*record, 650), std::vector<std::string>{" 0\\aRegattas\\xWales"});
    // "Ferries" comes back with an empty second $a, the written form of its empty subheading.
    EXPECT_EQ(Fields(*record, 653), (std::vector<std::string>{"  \\aKestrel Bay\\aBoats", "  \\aFerries\\a"}));
}

TEST(TitleBibAccessPoints, FormsPlacesAndPeople)
{
    TTitleBibFields fields;
    fields.AddFormOfTitle("Non-specific");
    fields.AddFormOfTitle("Documentary");
    fields.AddPlace("Aberystwyth", "");
    // Text and data differ in form: the $z in the result can come from nothing but the data.
    fields.AddPlace("Cardiff Wales", "\\a Cardiff \\z Wales");
    fields.AddPlace("", "");
    fields.AddPersonalName("Howells, Jack", "", "1913-1990", "");
    // A row with all parts empty, like the empty place above, must not produce a field.
    fields.AddPersonalName("", "", "", "");
    const auto record = TTitleBibConverter().CreateRecord(fields, nullptr);
    EXPECT_EQ(Fields(*record, 655), std::vector<std::string>{" 0\\aDocumentary."});
    EXPECT_EQ(Fields(*record, 651), (std::vector<std::string>{" 0\\aAberystwyth", " 0\\aCardiff\\zWales"}));
    // The missing title leaves an empty $c between the name and the dates.
    EXPECT_EQ(Fields(*record, 700), std::vector<std::string>{"1 \\aHowells, Jack\\c\\d1913-1990"});

    const auto back = ReadBack(*record);
    // One form and not two: "Non-specific" was never written, so reading cannot bring it back.
    ASSERT_EQ(back->GetFormsOfTitle()->Count(), 1);
    EXPECT_EQ(Supports<ITitleBibListValue>(back->GetFormsOfTitle()->GetItem(0))->GetValue(), "Documentary");
    ASSERT_EQ(back->GetPlaces()->Count(), 2);
    // The subfields of the field are joined with a blank, which gives the text that was first
    // entered.
    EXPECT_EQ(Supports<ITitleBibIndexedValue>(back->GetPlaces()->GetItem(1))->GetText(), "Cardiff Wales");
}

TEST(TitleBibAccessPoints, APersonReadAndWrittenKeepsTheField)
{
    // The $4 has no counterpart among the name, title and dates of the model, so it tests whether
    // the field data is carried along.
    auto record = MakeRecord(kTitleLeader, {"700 1  $aThomas, Rachel$cDame$d1905-1995$4act"});
    const auto fields = ReadBack(*record);
    ASSERT_EQ(fields->GetPersonalNames()->Count(), 1);
    const auto person = Supports<ITitleBibPersonalNameEntry>(fields->GetPersonalNames()->GetItem(0));
    EXPECT_EQ(person->GetName() + "|" + person->GetTitle() + "|" + person->GetDates(), "Thomas, Rachel|Dame|1905-1995");
    // Writes to a new record, so the $4 can come from the model only and not from a field left in
    // place.
    const auto written = TTitleBibConverter().CreateRecord(*fields, nullptr);
    EXPECT_EQ(Fields(*written, 700), std::vector<std::string>{"1 \\aThomas, Rachel\\cDame\\d1905-1995\\4act"});
}

TEST(TitleBibAccessPoints, PlaceHalvesPairByTheirCode)
{
    // The halves are interleaved: pair 1 is completed by the third field and pair 2 by the fifth,
    // with the Welsh half first. One field has no code and one has no partner.
    auto record = MakeRecord(kTitleLeader, {"659    $aCardiff$91E", "659    $aAberteifi$92W", "659    $aCaerdydd$91W",
                                            "659    $aNowhere", "659    $aCardigan$92E", "659    $aLone$93W"});
    const auto fields = ReadBack(*record);
    const IListPtr pairs = fields->GetPlaceInfo();
    // The two unpaired fields give no pair of their own.
    ASSERT_EQ(pairs->Count(), 2);
    const auto first = Supports<ITitleBibPlaceInfo>(pairs->GetItem(0));
    EXPECT_EQ(first->GetEnglishName() + "|" + first->GetWelshName(), "Cardiff|Caerdydd");
    const auto second = Supports<ITitleBibPlaceInfo>(pairs->GetItem(1));
    EXPECT_EQ(second->GetEnglishName() + "|" + second->GetWelshName(), "Cardigan|Aberteifi");
    // "2E" and not "2W": the pair takes the code of the half that completed it.
    EXPECT_EQ(second->GetCode(), "2E");

    // The first pair has the code "1W", which is shortened to "1" and so matches both of its
    // halves.
    TTitleBibIndexTermLocalFieldBuilder::DeletePairs(*record, {PlacePairCode(first->GetCode())});
    // The unpaired fields stay too, even the one without a code, and the order of the rest is
    // unchanged.
    EXPECT_EQ(Fields(*record, 659), (std::vector<std::string>{"  \\aAberteifi\\92W", "  \\aNowhere",
                                                              "  \\aCardigan\\92E", "  \\aLone\\93W"}));
}

// ---- the converter

TEST(TitleBibConverter, CreatesWithItsLeaderAndTheReelLinkLast)
{
    // A reel with a number, a title and a level, from which the link is built.
    const auto reel = MakeRecord(kTitleLeader, {"001 XRVD200", "245 00 $aKestrel Bay reel 1", "351    $cReel level."});
    TTitleBibFields fields;
    fields.SetOriginalTitle("The Regatta");
    const auto record = TTitleBibConverter().CreateRecord(fields, reel.get());
    const std::string leader = record->GetLeader();
    // The leader is checked in pieces, so the lengths that depend on the record's content play no
    // part.
    EXPECT_EQ(leader.substr(5, 3), "ngm");
    EXPECT_EQ(leader.substr(10, 2), "22");
    EXPECT_EQ(leader.substr(17, 2), "5a");
    EXPECT_EQ(leader.substr(20, 4), "4500");
    ASSERT_EQ(record->CountTags(787), 1);
    // Compares the first 25 characters, which end inside the title; what follows is not tested
    // here.
    EXPECT_EQ(FieldText(*record->FindTag(787, 0)).substr(0, 25), "1 \\7nngm\\gReel\\tKestrel B");
    EXPECT_EQ(record->GetTag(record->GetTagCount() - 1)->GetTagNumber(), 787);
    // Shows that CreateRecord adds a cataloguing source without anything being set in the model.
    EXPECT_EQ(record->CountTags(40), 1);
}

TEST(TitleBibConverter, AnUpdateKeepsLinksPlacesAndOtherFields)
{
    // Mixes fields the update rewrites, such as the 245 and 500, with ones it has to leave alone.
    auto record = MakeRecord(kTitleLeader, {"008 991231s1950    xxk", "245 00 $aOld", "500    $aSilent film.",
                                            "546    $aIn English.", "659    $aCardiff$91E", "659    $aCaerdydd$91W",
                                            "787 1  $7nngm$gReel$tReel$w(XrOmVD)200", "856 40 $uhttp://x"});
    // The update must start from the record's own values; an empty model would wipe the fields
    // that the builders replace.
    const auto fields = ReadBack(*record);
    fields->SetOriginalTitle("New");
    TTitleBibConverter().UpdateRecord(*record, *fields);
    EXPECT_EQ(Fields(*record, 245), std::vector<std::string>{"00\\aNew\\h[motion picture]."});
    EXPECT_EQ(record->CountTags(659), 2);
    EXPECT_EQ(record->CountTags(787), 1);
    // No builder here deals with the 856, so it stands for any tag the converter does not know.
    EXPECT_EQ(record->CountTags(856), 1);
    EXPECT_EQ(Fields(*record, 546), std::vector<std::string>{"  \\aIn English."});
    // The date of entry also survives when the 008 is rewritten as part of a whole update.
    EXPECT_EQ(record->FindTag(8, 0)->GetData().substr(0, 6), "991231");
}

}  // namespace
}  // namespace halvex::kamsy_test
