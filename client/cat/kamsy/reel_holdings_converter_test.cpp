// The reel holdings record from its model and back: the fields the window
// edits, the 007 and 008 a new record takes from its reel, and what an
// update leaves alone.

#include "client/cat/kamsy/reel_holdings_converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// The reel side needs a bibliographic leader: "g" at 06, where the holdings leader below has "x".
constexpr const char* kReelOfHoldingsLeader = "00000ngm  22000005a 4500";
// Holds the same characters at 05-11 and 17-23 as SetLeader writes, so records built on it stand
// for stored holdings records.
constexpr const char* kHoldingsLeader = "00000nx  a22000001n 4500";

class ReelHoldingsConverterTest : public KamsyTest {
protected:
    // Every value recorded as "?", as the window's lists start.
    static std::shared_ptr<TReelHoldingsFields> Unrecorded()
    {
        auto fields = std::make_shared<TReelHoldingsFields>();
        // These twelve setters share one type, so a single loop can call them through member
        // pointers. Texts not listed, such as the oil, the crinkle and the splices, stay empty as
        // the constructor left them; the condition test uses that to cover empty values beside "?"
        // ones.
        for (auto set : {&IReelHoldingsFields::SetTrack1, &IReelHoldingsFields::SetTrack2,
                         &IReelHoldingsFields::SetTrack3, &IReelHoldingsFields::SetTrack4,
                         &IReelHoldingsFields::SetInspection, &IReelHoldingsFields::SetGeneralCondition,
                         &IReelHoldingsFields::SetBase, &IReelHoldingsFields::SetWind, &IReelHoldingsFields::SetDirt,
                         &IReelHoldingsFields::SetSoundQuality, &IReelHoldingsFields::SetAcquiredCreated,
                         &IReelHoldingsFields::SetPaidFor})
            ((*fields).*set)("?");
        return fields;
    }
    static std::vector<std::string> Fields(const TMARCRec& record, int tag)
    {
        std::vector<std::string> texts;
        // FindTag gives a null pointer past the last field of the tag, which ends the loop. An
        // absent tag therefore gives an empty list, which is how the tests express "not written".
        for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i) texts.push_back(FieldText(*field));
        return texts;
    }
    static std::string Date(TDateTime value) { return TDateFormatter::FormatDate("yyyymmdd", value); }
    static std::string Labs(const IReelHoldingsFields& fields)
    {
        std::string names;
        const IListPtr labs = fields.GetLabsUsed();
        // Each name is closed with ";", so an empty or repeated name still shows in the joined
        // text.
        for (int i = 0; i < labs->Count(); ++i) names += Supports<ILabsUsedFormat>(labs->GetItem(i))->GetName() + ";";
        return names;
    }
};

TEST_F(ReelHoldingsConverterTest, ANewModelIsEmptyWithEveryDateAtItsMaking)
{
    // The clock is read on both sides of the construction, so each date has to fall between the
    // two readings and no fixed time is assumed.
    const TDateTime before = Now();
    TReelHoldingsFields fields;
    const TDateTime after = Now();
    for (TDateTime date : {fields.GetReinspectionDate(), fields.GetDateExamined(), fields.GetReviewDate()}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
    EXPECT_FALSE(fields.GetReinspected());
    EXPECT_FALSE(fields.GetReviewRequested());
    EXPECT_EQ(fields.GetArchiveStatus() + fields.GetTrack1() + fields.GetReasonForArchiveDuplication(), "");
    EXPECT_EQ(fields.GetLabsUsed()->Count(), 0);
    // The same laboratory twice is two entries, in order; the list is the
    // model's own.
    const IListPtr labs = fields.GetLabsUsed();
    // The list was fetched before these two calls, so the count of 2 also shows that GetLabsUsed
    // hands out the live list.
    fields.AddLabUsed("Kays Laboratories");
    fields.AddLabUsed("Kays Laboratories");
    EXPECT_EQ(labs->Count(), 2);
    EXPECT_EQ(TLabsUsedFactory::Create("Rank")->GetName(), "Rank");
}

TEST_F(ReelHoldingsConverterTest, TracksAndSourcesWriteOnlyWhatIsRecorded)
{
    struct TCase {
        std::string Tracks[4];
        std::string AcquiredCreated, PaidFor;
        std::vector<std::string> F562, F541;
    };
    // A track is left out only for "?", while an empty one still gets an empty $c; a source is
    // left out for both. In the last row "None", "", "?" and "Magnetic stripe." give three $c: the
    // empty second track keeps its place, the third is dropped, and the full stop already present
    // is not doubled.
    const TCase cases[] = {
        {{"?", "?", "?", "?"}, "", "?", {}, {}},
        // Only the third track: one $c; an empty and an unrecorded source: no 541.
        {{"?", "?", "Optical mono", "?"}, "?", "", {"  \\3Sound\\cOptical mono."}, {}},
        {{"?", "?", "Optical mono", "?"}, "Created by the archive", "Grant", {"  \\3Sound\\cOptical mono."},
         {" 1\\cCreated by the archive.", " 0\\cPurchased: Grant."}},
        {{"None", "", "?", "Magnetic stripe."}, "?", "Donor", {"  \\3Sound\\cNone\\c\\cMagnetic stripe."},
         {" 0\\cPurchased: Donor."}},
    };
    for (const TCase& c : cases) {
        auto fields = Unrecorded();
        fields->SetTrack1(c.Tracks[0]);
        fields->SetTrack2(c.Tracks[1]);
        fields->SetTrack3(c.Tracks[2]);
        fields->SetTrack4(c.Tracks[3]);
        fields->SetAcquiredCreated(c.AcquiredCreated);
        fields->SetPaidFor(c.PaidFor);
        const auto record = TReelHoldingsConverter().CreateRecord(*fields, nullptr);
        EXPECT_EQ(Fields(*record, 562), c.F562) << c.Tracks[2];
        EXPECT_EQ(Fields(*record, 541), c.F541) << c.AcquiredCreated;
    }
    // Read back: a missing $c is "?"; only the first 562 goes on an update.
    auto stored = MakeRecord(kHoldingsLeader, {"541  0 $cPurchased: Archive funds.", "541  1 $cAcquired from the maker.",
                                               "562    $3Sound$cOptical mono$cNone.", "562    $aOther"});
    // The " 0" source is stored before the " 1" one, so the reader has to go by the second
    // indicator and not by position. It also takes off the "Purchased: " label and the closing
    // full stop that writing puts on.
    const auto read = TReelHoldingsConverter().ReadRecord(*stored);
    EXPECT_EQ(read->GetPaidFor(), "Archive funds");
    EXPECT_EQ(read->GetAcquiredCreated(), "Acquired from the maker");
    // The $c fill the tracks from the first onwards, and what is left over becomes "?". The track
    // number itself is not stored: "Optical mono" written above for track 3 alone would read back
    // as track 1.
    EXPECT_EQ(read->GetTrack1() + "|" + read->GetTrack2() + "|" + read->GetTrack3() + "|" + read->GetTrack4(),
              "Optical mono|None|?|?");
    // With no fields at all the two kinds of blank differ: the sources read "?", but the first
    // track is empty.
    const auto none = TReelHoldingsConverter().ReadRecord(*MakeRecord(kHoldingsLeader, {}));
    EXPECT_EQ(none->GetAcquiredCreated() + none->GetPaidFor(), "??");
    EXPECT_EQ(none->GetTrack1(), "");
    auto tracks = Unrecorded();
    // All four tracks are "?", so the update takes out the first 562 and writes none in its place.
    TReelHoldingsConverter().UpdateRecord(*stored, *tracks);
    EXPECT_EQ(Fields(*stored, 562), std::vector<std::string>{"  \\aOther"});
}

TEST_F(ReelHoldingsConverterTest, TheConditionNoteReadsBackByItsLabelsInOrder)
{
    auto fields = Unrecorded();
    fields->SetDateExamined(EncodeDate(2024, 3, 9));
    fields->SetReinspected(false);
    fields->SetReviewRequested(true);
    fields->SetReviewDate(EncodeDate(2026, 1, 15));
    fields->SetGeneralCondition("Fair");
    fields->SetWind("");
    fields->SetDropout("Occasional");
    fields->SetOtherTechnicalNotes("Head spliced");
    const auto record = TReelHoldingsConverter().CreateRecord(*fields, nullptr);
    // Each recorded value becomes a labelled $l and the technical notes go to $x. There is no
    // "Re-inspected" $c because the flag is false, although the model does hold a reinspection
    // date; the flag decides, not the date. The requested review is a 583 of its own.
    EXPECT_EQ(Fields(*record, 583),
              (std::vector<std::string>{"1 \\aCondition reviewed\\cExamined: 20240309\\lGeneral condition: Fair"
                                        "\\lDropout: Occasional\\xHead spliced",
                                        "1 \\aRequest review\\c20260115"}));
    const auto read = TReelHoldingsConverter().ReadRecord(*record);
    // Neither flag is stored as such: a "Re-inspected" date in the first 583 gives one, the
    // presence of a "Request review" 583 the other.
    EXPECT_FALSE(read->GetReinspected());
    EXPECT_TRUE(read->GetReviewRequested());
    EXPECT_EQ(Date(read->GetReviewDate()), "20260115");
    EXPECT_EQ(Date(read->GetDateExamined()), "20240309");
    EXPECT_EQ(read->GetGeneralCondition(), "Fair");
    EXPECT_EQ(read->GetDropout(), "Occasional");
    // Unrecorded and empty values alike come back "?", the splices empty.
    EXPECT_EQ(read->GetWind() + read->GetBase() + read->GetCrinkle() + read->GetInspection(), "????");
    EXPECT_EQ(read->GetApproxNo(), "");
    EXPECT_EQ(read->GetOtherTechnicalNotes(), "Head spliced");

    // Re-inspected, with an inspection; labels out of the order read only
    // what follows the order.
    auto stored = MakeRecord(kHoldingsLeader, {"583 1  $aCondition reviewed$cExamined: 20240309$cRe-inspected: 20250110"
                                               "$iInspection: Full$lWind: Tight$lBase: Good$lNo. of splices: 12"});
    const auto later = TReelHoldingsConverter().ReadRecord(*stored);
    EXPECT_TRUE(later->GetReinspected());
    EXPECT_EQ(Date(later->GetReinspectionDate()), "20250110");
    EXPECT_EQ(later->GetInspection(), "Full");
    EXPECT_EQ(later->GetWind(), "Tight");
    // Base comes before Wind in the expected order, so a Base standing after Wind is passed over.
    // The splices behind it are not read either, though their label is last as it should be.
    EXPECT_EQ(later->GetBase(), "?");
    EXPECT_EQ(later->GetApproxNo(), "");
    EXPECT_FALSE(later->GetReviewRequested());
}

TEST_F(ReelHoldingsConverterTest, LabsAndLocation)
{
    auto fields = Unrecorded();
    fields->AddLabUsed("Rank Film Laboratories");
    fields->AddLabUsed("Kays Laboratories");
    fields->SetReasonForArchiveDuplication("Vinegar syndrome");
    const auto record = TReelHoldingsConverter().CreateRecord(*fields, nullptr);
    // The laboratories get one $c each, in the order added and without a full stop; only the
    // reason in $n is closed with one.
    EXPECT_EQ(Fields(*record, 843), std::vector<std::string>{
                                        "  \\cRank Film Laboratories\\cKays Laboratories\\nVinegar syndrome."});
    // All four reel-number parts empty still make four.
    EXPECT_EQ(Fields(*record, 852), std::vector<std::string>{"41\\3\\aXrOmVD\\b15000000\\c\\x\\j///"});
    // Unlike the 541 and 562, the 843 is written even when there is nothing to record: an empty
    // $n, with no full stop added to the empty text.
    const auto none = TReelHoldingsConverter().CreateRecord(*Unrecorded(), nullptr);
    EXPECT_EQ(Fields(*none, 843), std::vector<std::string>{"  \\n"});

    auto stored = MakeRecord(kHoldingsLeader, {"843    $cKays Laboratories$cElsewhere$nWorn.",
                                               "852 41 $3Part 2$aXrOmVD$cVault A$xOut on loan$jPOSN/35_/Vault A/7"});
    const auto read = TReelHoldingsConverter().ReadRecord(*stored);
    EXPECT_EQ(Labs(*read), "Kays Laboratories;Elsewhere;");
    EXPECT_EQ(read->GetReasonForArchiveDuplication(), "Worn");
    EXPECT_EQ(read->GetPartNumber() + "|" + read->GetPermanentLocation() + "|" + read->GetTemporaryLocation(),
              "Part 2|Vault A|Out on loan");
    // $j is cut at its slashes, "POSN/35_/Vault A/7" giving four values. The location in it is a
    // different property from the permanent location in $c, though both are "Vault A" here.
    EXPECT_EQ(read->GetArchiveStatus() + "|" + read->GetReelFormat() + "|" + read->GetLocation() + "|" +
                  read->GetEndNumber(),
              "POSN|35_|Vault A|7");
}

TEST_F(ReelHoldingsConverterTest, ANewRecordTakesItsLinkAndFilmDescriptionFromTheReel)
{
    // The first 007 is 17 characters long, 00-16, so the month 202511 lands at 17-22 without any
    // filling. The second 007 is there to show that only the first is copied.
    auto reel = MakeRecord(kReelOfHoldingsLeader, {"001 77", "007 mr c|||fm|zdc||||", "007 vf cb||os"});
    auto fields = Unrecorded();
    fields->SetReinspectionDate(EncodeDate(2025, 11, 3));
    const auto record = TReelHoldingsConverter().CreateRecord(*fields, reel.get());
    // This is the Z39.50 object identifier of the MARC 21 record syntax.
    EXPECT_EQ(record->GetRecordSyntax(), "1.2.840.10003.5.10");
    // The comparison starts at 05 and so leaves out the record length at 00-04. The five blanks
    // after "22" are 12-16, the base address, which SetLeader does not set.
    EXPECT_EQ(record->GetLeader().substr(5, 19), "nx  a22     1n 4500");
    ASSERT_NE(record->FindTag(4, 0), nullptr);
    EXPECT_EQ(record->FindTag(4, 0)->GetData(), "ovel77");
    ASSERT_EQ(record->CountTags(7), 1);
    EXPECT_EQ(ControlText(*record->FindTag(7, 0)), "mr c|||fm|zdc||||202511");

    // An update replaces the inspection date at 17-22, the length kept.
    fields->SetReinspectionDate(EncodeDate(2026, 2, 1));
    TReelHoldingsConverter().UpdateRecord(*record, *fields);
    EXPECT_EQ(ControlText(*record->FindTag(7, 0)), "mr c|||fm|zdc||||202602");
    EXPECT_EQ(record->FindTag(4, 0)->GetData(), "ovel77");

    // A film 007 shorter than a reel's is filled out first; other kinds are
    // copied and never updated.
    auto shortFilm = MakeRecord(kHoldingsLeader, {"007 mr c|||"});
    // The stored 007 has 7 characters; ten "|" bring it to 17, and the month then fills 17-22.
    TReelHoldingsConverter().UpdateRecord(*shortFilm, *fields);
    EXPECT_EQ(ControlText(*shortFilm->FindTag(7, 0)), "mr c|||||||||||||202602");
    // A reel 007 that already holds a date there has it replaced.
    auto dated = MakeRecord(kReelOfHoldingsLeader, {"001 79", "007 mr c|||d||||c||||199901||"});
    EXPECT_EQ(ControlText(*TReelHoldingsConverter().CreateRecord(*fields, dated.get())->FindTag(7, 0)),
              "mr c|||d||||c||||202602||");
    // A 007 beginning with "v" is not a film, so the month is added neither at creation nor by the
    // update.
    auto video = MakeRecord(kReelOfHoldingsLeader, {"001 78", "007 vf cb||os"});
    const auto copy = TReelHoldingsConverter().CreateRecord(*fields, video.get());
    EXPECT_EQ(ControlText(*copy->FindTag(7, 0)), "vf cb||os");
    TReelHoldingsConverter().UpdateRecord(*copy, *fields);
    EXPECT_EQ(ControlText(*copy->FindTag(7, 0)), "vf cb||os");
    // No reel: no 004, no 007.
    const auto alone = TReelHoldingsConverter().CreateRecord(*fields, nullptr);
    EXPECT_EQ(alone->FindTag(4, 0), nullptr);
    EXPECT_EQ(alone->FindTag(7, 0), nullptr);
}

TEST_F(ReelHoldingsConverterTest, The008KeepsItsDateEnteredAndHasNoAcquisitionWithoutALink)
{
    const std::string today = FormatDateTime("yymmdd", Now());
    // A reel without an accession link, or without a connection, gives "z".
    auto reel = MakeRecord(kReelOfHoldingsLeader, {"001 77", "787 1 $7nngc$gAccession$w(XrOmVD)5"});
    // Both sources must give the same 008. The reel does name an accession in its 787, but has no
    // connection to fetch it over.
    for (const TMARCRec* from : std::vector<const TMARCRec*>{nullptr, reel.get()}) {
        const auto record = TReelHoldingsConverter().CreateRecord(*Unrecorded(), from);
        ASSERT_NE(record->FindTag(8, 0), nullptr);
        const std::string data = record->FindTag(8, 0)->GetData();
        EXPECT_EQ(data, today + "2z    8   4001bu   0" + today);
        // Six characters of date, twenty of holdings data and the date again make 32, with the "z"
        // at 07.
        EXPECT_EQ(data.size(), 32u);
    }
    EXPECT_EQ(TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(reel.get()), 'z');

    // A stored 008's date entered stays in both places, and an update
    // leaves the 008 as it is.
    auto stored = MakeRecord(kHoldingsLeader, {"008 9805140u    8   4001uueng0000000"});
    // Called directly because UpdateRecord does not touch the 008. All but the date entered is
    // rebuilt: "0u" at 06-07 becomes "2z", "eng" is blanked, and the six zeros at the end become
    // 980514, taken from the front of the same field and not from today.
    TReelHoldingsDateFieldBuilder::WriteField(*stored, *Unrecorded(), nullptr);
    EXPECT_EQ(stored->FindTag(8, 0)->GetData(), "9805142z    8   4001bu   0980514");
    TReelHoldingsConverter().UpdateRecord(*stored, *Unrecorded());
    EXPECT_EQ(stored->FindTag(8, 0)->GetData(), "9805142z    8   4001bu   0980514");
}

}  // namespace
}  // namespace halvex::kamsy_test
