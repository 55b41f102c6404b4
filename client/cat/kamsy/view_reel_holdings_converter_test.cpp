// The viewing-copy record from its model and back: the 007 of each kind of
// carrier, the conservation and condition notes, the reproduction note's
// labelled items, the location, the host and the end-number request.

#include "client/cat/kamsy/view_reel_holdings_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// Position 5 of the leader is the record status (n for new) and position 6 the record type (x, a
// single-part holdings record).
constexpr const char* kViewingLeader = "00000nx   2200000un 4500";
constexpr const char* kViewingTitleLeader = "00000ngm  22000005a 4500";

class ViewReelHoldingsConverterTest : public KamsyTest {
protected:
    // Gathers every field with this tag by asking for occurrence 0, 1, 2 and so on until FindTag
    // gives null. A tag the record lacks gives an empty vector, which is how the cases below say
    // that a field must not be written.
    static std::vector<std::string> Fields(const TMARCRec& record, int tag)
    {
        std::vector<std::string> texts;
        for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i) texts.push_back(FieldText(*field));
        return texts;
    }
    static std::string Date(TDateTime value) { return TDateFormatter::FormatDate("yyyymmdd", value); }
    static TPartialPtr<TMARCRec> Created(const IViewReelHoldingsFields& fields, const TMARCRec* title = nullptr)
    {
        return TViewReelHoldingsConverter().CreateRecord(fields, title);
    }
};

TEST_F(ViewReelHoldingsConverterTest, ANewModelIsEmptyWithEveryDateAtItsMaking)
{
    // The constructor reads the clock itself, so its dates can only be bounded, by one reading
    // before and one after.
    const TDateTime before = Now();
    TViewReelHoldingsFields fields;
    const TDateTime after = Now();
    for (TDateTime date : {fields.GetReinspectionDate(), fields.GetDateExamined(), fields.GetReviewDate()}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
    EXPECT_FALSE(fields.GetApprox() || fields.GetReinspected() || fields.GetReviewRequested());
    EXPECT_EQ(fields.GetArchiveStatus() + fields.GetFootage() + fields.GetHostReelItemBarcode(), "");
    fields.SetPreserved("?");
    EXPECT_EQ(fields.GetPreserved(), "?");
}

TEST_F(ViewReelHoldingsConverterTest, The007FollowsTheFormatAndGivesBackItsSound)
{
    struct TCase {
        std::string Format, PlaySpeed, StereoMono;
        std::string F007;      // "" for none
        std::string ReadBack;  // StereoMono as read
    };
    // The first character follows the carrier: m for 16_, v for VHS, s for CD, c for CDRO.
    // Counting from 0, the sound is at position 8 for film and video (m or s) but at position 4
    // for the CD. The CDRO field has only fill characters there, so an empty sound comes back as a
    // question mark.
    const TCase cases[] = {
        {"16_", "", "Mono", "mr u|||dm|urc||||", "Mono"},
        {"VHS", "", "Stereo", "vf ub||os", "Stereo"},
        {"CD", "3.75", "Stereo", "sd msn|||||nuu", "Stereo"},
        {"CDRO", "", "", "co |||||||||||", "?"},
    };
    for (const TCase& c : cases) {
        TViewReelHoldingsFields fields;
        fields.SetReelFormat(c.Format);
        fields.SetPlaySpeed(c.PlaySpeed);
        fields.SetStereoMono(c.StereoMono);
        fields.SetArchiveStatus("V___");
        const auto record = Created(fields);
        const TMARCTag* tag = record->FindTag(7, 0);
        EXPECT_EQ(tag ? ControlText(*tag) : "", c.F007) << c.Format;
        EXPECT_EQ(TViewReelHoldingsConverter().ReadRecord(*record)->GetStereoMono(), c.ReadBack) << c.Format;
    }
}

TEST_F(ViewReelHoldingsConverterTest, ConservationConditionAndReviewNotes)
{
    TViewReelHoldingsFields fields;
    // This choice is written as Will conserve and takes its $x from the required action, so Rewash
    // appears in the expected note and Cleaned does not.
    fields.SetPreserved("No(but intended)");
    fields.SetActionTaken("Cleaned");
    fields.SetActionRequired("Rewash");
    fields.SetDateExamined(EncodeDate(2024, 3, 9));
    fields.SetReinspected(true);
    fields.SetReinspectionDate(EncodeDate(2025, 1, 10));
    fields.SetReviewRequested(true);
    fields.SetReviewDate(EncodeDate(2026, 1, 15));
    // The two stored notes differ in their first indicator. The one with 0 survives the update and
    // stays in front; the one with 1 gives way to the three notes built from the fields.
    auto record = MakeRecord(kViewingLeader, {"583 0  $aWithdrawn$xNo", "583 1  $aOld"});
    TViewReelHoldingsConverter().UpdateRecord(*record, fields);
    // The order counts: conservation, condition, review request. Both dates sit in the condition
    // note as separate $c subfields told apart by their prefixes, and an empty sound quality still
    // leaves its label.
    EXPECT_EQ(Fields(*record, 583), (std::vector<std::string>{
                                        "0 \\aWithdrawn\\xNo", "1 \\aWill conserve\\xRewash",
                                        "1 \\aCondition reviewed\\cExamined: 20240309\\cRe-inspected: 20250110"
                                        "\\lSound quality:",
                                        "1 \\aRequest review\\c20260115"}));
    const auto read = TViewReelHoldingsConverter().ReadRecord(*record);
    EXPECT_EQ(read->GetPreserved(), "No(but intended)");
    EXPECT_EQ(read->GetActionRequired(), "Rewash");
    EXPECT_EQ(Date(read->GetDateExamined()), "20240309");
    EXPECT_TRUE(read->GetReinspected());
    EXPECT_EQ(Date(read->GetReinspectionDate()), "20250110");
    EXPECT_TRUE(read->GetReviewRequested());
    EXPECT_EQ(Date(read->GetReviewDate()), "20260115");

    // Values without an action write a bare conservation note; reading
    // matches "Will conserve" ignoring case, "Conserved" only exactly.
    struct TCase {
        std::string Written;  // $a of a stored conservation note
        std::string Preserved;
    };
    // Lower-case conserved matches no known phrase and falls to No(see notes), so the table also
    // fixes the fallback for unfamiliar wording. A note without $a is a separate case and reads as
    // a question mark.
    const TCase reads[] = {{"will conserve", "No(but intended)"}, {"conserved", "No(see notes)"},
                           {"Conserved", "Yes"},                  {"WILL NOT CONSERVE", "No(no intention)"},
                           {"", "?"}};
    for (const TCase& c : reads) {
        auto stored = MakeRecord(kViewingLeader, {"583 1  $a" + c.Written + "$xDone", "583 1  $aCondition reviewed"});
        // Concatenation would give a $a that is present but blank; this case needs the subfield to
        // be absent.
        if (c.Written.empty()) stored = MakeRecord(kViewingLeader, {"583 1  $xDone", "583 1  $aCondition reviewed"});
        EXPECT_EQ(TViewReelHoldingsConverter().ReadRecord(*stored)->GetPreserved(), c.Preserved) << c.Written;
    }
    TViewReelHoldingsFields unknown;
    unknown.SetPreserved("?");
    unknown.SetSoundQuality("Good");
    unknown.SetOtherTechnicalNotes("Scratched");
    const auto bare = Created(unknown);
    // Without a conservation state the note is reduced to its indicators but still comes first.
    // The sound quality travels in the condition note, so it reads back regardless.
    EXPECT_EQ(Fields(*bare, 583).front(), "1 ");
    EXPECT_EQ(TViewReelHoldingsConverter().ReadRecord(*bare)->GetSoundQuality(), "Good");
}

TEST_F(ViewReelHoldingsConverterTest, TheReproductionNotesLabelledItems)
{
    struct TCase {
        std::string Footage;
        bool Approx;
        std::string Minutes, Seconds, PlaySpeed, Dolby, Aspect, Reason, Notes;
        std::string F843;
    };
    // Minutes are a running total split into hours: 75 minutes and 5 seconds become 011505, and 10
    // minutes without seconds become 001000. The running time is written even when blank, as
    // 000000, while an empty footage or a question mark for speed or Dolby leaves its item out.
    const TCase cases[] = {
        {"", false, "", "", "?", "?", "", "", "", "  \\eRunning Time: 000000,"},
        {"1200", true, "75", "5", "7.5", "B", "1.33:1", "Worn", "Kept dry",
         "  \\eFootage: 1200 [approx.], Running Time: 011505, Play speed: 7.5 ips, Dolby: B, Aspect Ratio: 1.33:1"
         "\\nWorn\\nNote: Kept dry"},
        {"400", false, "10", "", "", "", "", "", "Kept dry", "  \\eFootage: 400, Running Time: 001000,\\nNote: Kept dry"},
    };
    for (const TCase& c : cases) {
        TViewReelHoldingsFields fields;
        fields.SetFootage(c.Footage);
        fields.SetApprox(c.Approx);
        fields.SetRunMinutes(c.Minutes);
        fields.SetRunSeconds(c.Seconds);
        fields.SetPlaySpeed(c.PlaySpeed);
        fields.SetDolby(c.Dolby);
        fields.SetAspectRatio(c.Aspect);
        fields.SetReasonForArchiveDup(c.Reason);
        fields.SetNotes(c.Notes);
        const auto record = Created(fields);
        EXPECT_EQ(Fields(*record, 843), std::vector<std::string>{c.F843}) << c.Footage;
        const auto read = TViewReelHoldingsConverter().ReadRecord(*record);
        EXPECT_EQ(read->GetFootage(), c.Footage);
        EXPECT_EQ(read->GetApprox(), c.Approx) << c.Footage;
        // An empty value and a question mark are both written by leaving the item out, so reading
        // cannot tell them apart and gives a question mark for either.
        EXPECT_EQ(read->GetPlaySpeed(), c.PlaySpeed.empty() ? "?" : c.PlaySpeed);
        EXPECT_EQ(read->GetDolby(), c.Dolby.empty() ? "?" : c.Dolby);
        EXPECT_EQ(read->GetAspectRatio(), c.Aspect);
        // In the last case the only $n is the note, so reading must go by the Note: prefix and not
        // by position to keep the reason empty.
        EXPECT_EQ(read->GetReasonForArchiveDup(), c.Reason);
        EXPECT_EQ(read->GetNotes(), c.Notes);
    }
    // Without its running-time item the rest still reads.
    auto stored = MakeRecord(kViewingLeader, {"843    $eFootage: 800, Play speed: 15 ips, Dolby: SR, Aspect Ratio: 16:9"});
    // A missing item must not shift the ones after it, and the minutes stay empty instead of
    // turning into zero.
    const auto read = TViewReelHoldingsConverter().ReadRecord(*stored);
    EXPECT_EQ(read->GetFootage() + "|" + read->GetPlaySpeed() + "|" + read->GetDolby() + "|" + read->GetAspectRatio(),
              "800|15|SR|16:9");
    EXPECT_EQ(read->GetRunMinutes(), "");
    EXPECT_FALSE(read->GetApprox());
}

TEST_F(ViewReelHoldingsConverterTest, LocationHostAndTheEndNumberRequestedOnce)
{
    struct TCase {
        std::string EndNumber, HostBibId, HostBarcode;
        std::string F852;
        std::vector<std::string> F901, F999;
    };
    // The request in 999 is expected only where the end number and both host values are empty. A
    // host id of 200 alone already suppresses it, but the barcode is needed too before a 901 is
    // written. An end number of 7 becomes the last part of $j, after status, format and room.
    const TCase cases[] = {
        {"", "", "", "41\\3Reel 1\\aXrOmVD\\b15000000\\cVault A\\jV___/VHS/Viewing room\\xDesk", {},
         {"  \\aHALVEXENDNUMBERNEEDED"}},
        {"7", "", "", "41\\3Reel 1\\aXrOmVD\\b15000000\\cVault A\\jV___/VHS/Viewing room/7\\xDesk", {}, {}},
        {"", "200", "", "41\\3Reel 1\\aXrOmVD\\b15000000\\cVault A\\jV___/VHS/Viewing room\\xDesk", {}, {}},
        {"", "200", "39000", "41\\3Reel 1\\aXrOmVD\\b15000000\\cVault A\\jV___/VHS/Viewing room\\xDesk",
         {"  \\a200\\b39000"}, {}},
    };
    for (const TCase& c : cases) {
        TViewReelHoldingsFields fields;
        fields.SetPartNumber("Reel 1");
        fields.SetPermanentLocation("Vault A");
        fields.SetTemporaryLocation("Desk");
        fields.SetArchiveStatus("V___");
        fields.SetReelFormat("VHS");
        fields.SetLocation("Viewing room");
        fields.SetEndNumber(c.EndNumber);
        fields.SetHostBibId(c.HostBibId);
        fields.SetHostReelItemBarcode(c.HostBarcode);
        auto record = Created(fields);
        EXPECT_EQ(Fields(*record, 852), std::vector<std::string>{c.F852});
        EXPECT_EQ(Fields(*record, 901), c.F901);
        // Two updates more still ask once.
        TViewReelHoldingsConverter().UpdateRecord(*record, fields);
        TViewReelHoldingsConverter().UpdateRecord(*record, fields);
        EXPECT_EQ(Fields(*record, 999), c.F999) << c.EndNumber << c.HostBibId << c.HostBarcode;
        const auto read = TViewReelHoldingsConverter().ReadRecord(*record);
        EXPECT_EQ(read->GetArchiveStatus() + "|" + read->GetReelFormat() + "|" + read->GetLocation() + "|" +
                      read->GetEndNumber() + "|" + read->GetPartNumber() + "|" + read->GetTemporaryLocation(),
                  "V___|VHS|Viewing room|" + c.EndNumber + "|Reel 1|Desk");
        // A host id without a barcode was not stored, so the third case reads back empty although
        // the model held 200.
        EXPECT_EQ(read->GetHostBibId(), c.F901.empty() ? "" : c.HostBibId);
    }
}

TEST_F(ViewReelHoldingsConverterTest, ANewRecordLinksTheTitleAndAnUpdateKeepsLeaderLinkAndDateEntered)
{
    auto title = MakeRecord(kViewingTitleLeader, {"001 300"});
    TViewReelHoldingsFields fields;
    fields.SetReelFormat("VHS");
    const auto record = Created(fields, title.get());
    EXPECT_EQ(record->GetLeader().substr(5, 19), "nx   22     un 4500");
    EXPECT_EQ(record->FindTag(4, 0)->GetData(), "ovel300");
    const std::string today = FormatDateTime("yymmdd", Now());
    // The 008 carries the date twice: as the date entered in positions 0 to 5 and again in its
    // last six characters.
    EXPECT_EQ(record->FindTag(8, 0)->GetData(), today + "2z    8   4001lu   0" + today);

    // The status c, the link ovel9 and the date 980514 all differ from what a new record would
    // get, so a lost value shows. The coded middle of the 008 is rewritten (0u becomes 2z), and
    // the closing date repeats the stored 980514, not today's.
    auto stored = MakeRecord("00000cx   2200000un 4500", {"004 ovel9", "008 9805140u    8   4001uueng0000000"});
    TViewReelHoldingsConverter().UpdateRecord(*stored, fields);
    EXPECT_EQ(stored->GetLeader().substr(5, 1), "c");
    EXPECT_EQ(stored->FindTag(4, 0)->GetData(), "ovel9");
    EXPECT_EQ(stored->FindTag(8, 0)->GetData(), "9805142z    8   4001lu   0980514");
}

}  // namespace
}  // namespace halvex::kamsy_test
