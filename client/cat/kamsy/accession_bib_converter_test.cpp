// The accession model as a MARC record and back: the field builders' rules
// and the converter's order, on small records built in place.

#include "client/cat/kamsy/accession_bib_converter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/cat/kamsy/accession_bib_fields.h"
#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// A model with every value stated and nothing written yet.
std::shared_ptr<TAccessionBibFields> Fields()
{
    // Titles, formats, counts and notes stay unset, so a test sees only what it adds itself. The
    // values given here still write fields of their own: Gift a 541 and a 961, the destination a
    // 559, 1952 a 260. The No and question mark values keep the 583 and the 533 out.
    auto fields = std::make_shared<TAccessionBibFields>();
    fields->SetAccessionDate(EncodeDate(2024, 3, 9));
    fields->SetDestination("Film archive");
    fields->SetProcessed("No");
    fields->SetWithdrawn("No");
    fields->SetLoanDeposit("Gift");
    fields->SetCopyRequired("?");
    fields->SetCopyIssued("?");
    fields->SetDates("1952");
    return fields;
}

// Collects every field with this number by asking for occurrence 0, 1, 2 and so on until none is
// found. An empty result therefore means the field is absent, and comparing the whole vector
// checks count and order as well as text. Numbers below 10 are control fields without indicators;
// the others begin with their two indicators, as in 00\aOnly.
std::vector<std::string> Texts(const TMARCRec& record, int number)
{
    std::vector<std::string> texts;
    for (int n = 0; const TMARCTag* tag = record.FindTag(number, n); ++n)
        texts.push_back(number < 10 ? ControlText(*tag) : FieldText(*tag));
    return texts;
}

std::vector<std::string> TitlesOf(const IAccessionBibFields& fields)
{
    std::vector<std::string> titles;
    for (int i = 0; i < fields.GetTitles()->Count(); ++i)
        titles.push_back(Supports<IAccessionBibTitle>(fields.GetTitles()->GetItem(i))->GetText());
    return titles;
}

std::string Numbers(const TMARCRec& record)
{
    std::string numbers;
    for (int i = 0; i < record.GetTagCount(); ++i) numbers += record.GetTag(i)->GetTagCode() + " ";
    return numbers;
}

TEST(AccessionBibConverter, ANewRecordHasTheArchiveLeaderAndItsFieldsInOrder)
{
    auto fields = Fields();
    fields->AddTitle("Kestrel Bay donation");
    fields->AddFormat("FO_16");
    fields->SetReelCount(2);
    fields->SetTitleCount(1);
    fields->SetNotes("Kept cold");
    fields->SetSpecialConditions("No copies");
    fields->SetWithdrawn("Yes");
    fields->SetProcessed("Yes");
    fields->SetCopyIssued("Yes");
    auto record = TAccessionBibConverter().CreateRecord(*fields);
    EXPECT_EQ(record->GetRecordSyntax(), "1.2.840.10003.5.10");
    // This delimiter is why the expected texts below show a backslash before each subfield code.
    EXPECT_EQ(record->GetSubfieldDelimiter(), '\\');
    // The two leader checks cover positions 5 to 11 and 17 to 23. Positions 0 to 4 and 12 to 16
    // hold the record length and the base address, which depend on the data and are left out.
    EXPECT_EQ(record->GetLeader().substr(5, 7), "ngm  22");
    EXPECT_EQ(record->GetLeader().substr(17), "5a 4500");
    // One string settles order, number and absence together: the 583 stands twice because the
    // accession is both withdrawn and processed.
    EXPECT_EQ(Numbers(*record), "007 008 040 245 260 300 340 351 500 520 533 540 541 559 583 583 960 961 ");
    EXPECT_EQ(Texts(*record, 40), (std::vector<std::string>{"  \\aXrOmVD\\beng\\cXrOmVD\\eamim"}));
    EXPECT_EQ(Texts(*record, 351), (std::vector<std::string>{"  \\cAccession level."}));
    EXPECT_EQ(Texts(*record, 960), (std::vector<std::string>{"  \\q20240309"}));
    EXPECT_EQ(Texts(*record, 961), (std::vector<std::string>{"  \\mDONATION"}));
    EXPECT_EQ(Texts(*record, 583), (std::vector<std::string>{"0 \\aWithdrawn.", "1 \\aProcessed."}));
    EXPECT_EQ(Texts(*record, 559), (std::vector<std::string>{"  \\aTo: Film archive"}));
    EXPECT_EQ(Texts(*record, 533), (std::vector<std::string>{"  \\nCopy issued: Yes."}));
    EXPECT_EQ(Texts(*record, 540), (std::vector<std::string>{"  \\aNo copies."}));
}

TEST(AccessionBibConverter, TitlesGoIntoTheFirst245AndComeBack)
{
    struct TCase {
        std::vector<std::string> Titles;
        std::string Field;
        std::vector<std::string> ReadBack;
    };
    // The first title goes to $a and the rest to $b, joined by semicolons, with a full stop at the
    // end. The second indicator counts the characters of a leading article: The and its blank give
    // 4, A and its blank give 2. A first title that itself ends in a semicolon is closed by a full
    // stop instead of the usual separator, so reading can give the semicolon back as part of the
    // title.
    const TCase cases[] = {
        {{"Regatta", "Lifeboat launch", "Carnival"}, "00\\aRegatta ;\\bLifeboat launch ; Carnival.",
         {"Regatta", "Lifeboat launch", "Carnival"}},
        {{"The harbour works"}, "04\\aThe harbour works.", {"The harbour works"}},
        {{"A pier;", "An opening"}, "02\\aA pier;.\\bAn opening.", {"A pier;", "An opening"}},
        // Duplicates stay; an empty later title adds no separator of its own.
        {{"Regatta", "", "Regatta"}, "00\\aRegatta ;\\bRegatta.", {"Regatta", "Regatta"}},
        {{}, "", {}},
    };
    for (const TCase& c : cases) {
        auto fields = Fields();
        for (const std::string& title : c.Titles) fields->AddTitle(title);
        auto record = TAccessionBibConverter().CreateRecord(*fields);
        // An empty Field stands for no 245 at all, which is an empty vector and not a vector with
        // one empty text.
        EXPECT_EQ(Texts(*record, 245), c.Field.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Field})
            << c.Field;
        EXPECT_EQ(TitlesOf(*TAccessionBibConverter().ReadRecord(*record)), c.ReadBack) << c.Field;
    }
    // Only the first 245 is read; every 245 goes on a write.
    auto record = MakeRecord("00000ngm  22000005a 4500", {"245 00 $aFirst.", "245 00 $aSecond."});
    // The closing full stop belongs to the field, so First. is read as First.
    EXPECT_EQ(TitlesOf(*TAccessionBibConverter().ReadRecord(*record)), (std::vector<std::string>{"First"}));
    auto fields = Fields();
    fields->AddTitle("Only");
    TAccessionBibConverter().UpdateRecord(*record, *fields);
    EXPECT_EQ(Texts(*record, 245), (std::vector<std::string>{"00\\aOnly."}));
}

TEST(AccessionBibConverter, CountsAndDatesWriteOnlyWhatIsGiven)
{
    struct TCase {
        const char* Name;
        std::function<void(TAccessionBibFields&)> Set;
        int Field;
        std::vector<std::string> Expected;
    };
    // An approximate flag without a count writes nothing. The 300 closes with a full stop even
    // after (approx.), the title count in the 520 does not. For the copies an empty text differs
    // from a question mark: the empty one still writes the bare label Copy required:, the question
    // mark leaves the copy out.
    const TCase cases[] = {
        {"no reels", [](TAccessionBibFields& f) { f.SetReelCountApprox(true); }, 300, {}},
        {"reels", [](TAccessionBibFields& f) { f.SetReelCount(12); }, 300, {"  \\a12 reel(s)."}},
        {"about 3 reels",
         [](TAccessionBibFields& f) {
             f.SetReelCount(3);
             f.SetReelCountApprox(true);
         },
         300, {"  \\a3 reel(s) (approx.)."}},
        {"about 3 titles",
         [](TAccessionBibFields& f) {
             f.SetTitleCount(3);
             f.SetTitleCountApprox(true);
         },
         520, {"  \\a3 title(s) (approx.)"}},
        {"no titles", [](TAccessionBibFields&) {}, 520, {}},
        {"a description", [](TAccessionBibFields& f) { f.SetDescription("Home movies"); }, 520, {"  \\bHome movies."}},
        {"no dates", [](TAccessionBibFields& f) { f.SetDates(""); }, 260, {}},
        {"dates", [](TAccessionBibFields& f) { f.SetDates("1950-1960"); }, 260, {"  \\c1950-1960."}},
        {"no notes", [](TAccessionBibFields& f) { f.SetNotes(""); }, 500, {}},
        {"not stated", [](TAccessionBibFields& f) { f.SetDestination("?"); }, 559, {}},
        {"a shelf", [](TAccessionBibFields& f) {
             f.SetDestination("?");
             f.SetTempLocation("Bay 4");
         },
         559, {"  \\bBay 4"}},
        {"lower-case yes", [](TAccessionBibFields& f) { f.SetWithdrawn("yes"); }, 583, {}},
        {"copy required", [](TAccessionBibFields& f) { f.SetCopyRequired(""); }, 533, {"  \\nCopy required:"}},
        {"both copies",
         [](TAccessionBibFields& f) {
             f.SetCopyRequired("Yes");
             f.SetCopyIssued("yes(note)");
         },
         533, {"  \\nCopy required: Yes\\nCopy issued: yes(note)."}},
        {"rights only", [](TAccessionBibFields& f) { f.SetOwnersRights("Society") ; }, 540, {"  \\bSociety."}},
        {"both terms",
         [](TAccessionBibFields& f) {
             f.SetSpecialConditions("On site");
             f.SetOwnersRights("Society");
         },
         540, {"  \\aOn site\\bSociety."}},
    };
    for (const TCase& c : cases) {
        auto fields = Fields();
        c.Set(*fields);
        auto record = TAccessionBibConverter().CreateRecord(*fields);
        EXPECT_EQ(Texts(*record, c.Field), c.Expected) << c.Name;
    }
}

// The checks split the 40 characters into three stretches without a gap: 0 to 5 the date entered,
// 6 to 14 the type of date with both dates, and 15 to 39 the fixed rest of 3 + 17 + 5 characters.
TEST(AccessionBibConverter, The008IsFortyCharactersWithTheTypeOfDate)
{
    struct TCase {
        std::string Dates;
        std::string Positions6To14;
    };
    // One run of digits gives type s and one date, two runs give m, an empty text gives b. Only a
    // run of four digits counts as a date: in no. 12 of 1960 the 12 is dropped and 1960 moves to
    // the first date, while the type stays m. A text whose only run is too short, like c. 195, or
    // that has no digits leaves all nine positions blank.
    const TCase cases[] = {
        {"1952", "s1952    "},       {"1950-1960", "m19501960"}, {"", "b        "},
        {"1950abc", "s1950    "},    {"about then", "         "}, {"c. 195", "         "},
        {"1940s to 1960", "m19401960"}, {"no. 12 of 1960", "m1960    "},
    };
    for (const TCase& c : cases) {
        auto fields = Fields();
        fields->SetDates(c.Dates);
        auto record = TAccessionBibConverter().CreateRecord(*fields);
        const std::vector<std::string> fixed = Texts(*record, 8);
        // Stops the test here if the 008 is missing or doubled, since the lines below index the
        // first one.
        ASSERT_EQ(fixed.size(), 1u);
        EXPECT_EQ(fixed[0].size(), 40u) << c.Dates;
        EXPECT_EQ(fixed[0].substr(0, 6), FormatDateTime("yymmdd", Now()));
        EXPECT_EQ(fixed[0].substr(6, 9), c.Positions6To14) << c.Dates;
        EXPECT_EQ(fixed[0].substr(15), "xxk" + std::string(17, ' ') + "||| d") << c.Dates;
    }
    // The date entered stays.
    auto record = MakeRecord("00000ngm  22000005a 4500", {"008 980514s1952    xxk022            m|"});
    TAccessionBibConverter().UpdateRecord(*record, *Fields());
    // The date entered, 980514, comes from the old field; s and 1952 are written anew from the
    // model.
    EXPECT_EQ(Texts(*record, 8)[0].substr(0, 15), "980514s1952    ");
}

// An edit must not disturb what the accession window does not own. The record therefore carries
// its own 040 and 351, a second 500, an extra subfield in the 961 and an older 960, and each has
// to survive the update.
TEST(AccessionBibConverter, AnUpdateReplacesTheFirstNotesAndKeepsItsOwnFields)
{
    auto record = MakeRecord("00000ngm  22000005a 4500",
                             {"040    $aOTHER$beng", "351    $cArranged by the donor.", "500    $aFirst note.",
                              "500    $aSecond note.", "541    $cGift.", "961    $mDONATION$xkept",
                              "960    $q19980514"});
    const std::string leader = record->GetLeader();
    auto fields = TAccessionBibConverter().ReadRecord(*record);
    EXPECT_EQ(fields->GetNotes(), "First note");
    EXPECT_EQ(fields->GetLoanDeposit(), "Gift");
    fields->SetNotes("Changed");
    fields->SetAccessionDate(EncodeDate(2024, 1, 2));
    fields->SetLoanDeposit("Purchased at auction");
    TAccessionBibConverter().UpdateRecord(*record, *fields);
    EXPECT_EQ(record->GetLeader(), leader);
    EXPECT_EQ(Texts(*record, 500), (std::vector<std::string>{"  \\aChanged.", "  \\aSecond note."}));
    EXPECT_EQ(Texts(*record, 40), (std::vector<std::string>{"  \\aOTHER\\beng"}));
    EXPECT_EQ(Texts(*record, 351), (std::vector<std::string>{"  \\cArranged by the donor."}));
    EXPECT_EQ(Texts(*record, 960), (std::vector<std::string>{"  \\q19980514"}));
    EXPECT_EQ(Texts(*record, 541), (std::vector<std::string>{"  \\cPurchased at auction."}));
    // A purchase turns $m from DONATION to PURCHASE inside the existing 961, which keeps its $x.
    EXPECT_EQ(Texts(*record, 961), (std::vector<std::string>{"  \\mPURCHASE\\xkept"}));

    // "?" takes the 541 away and leaves the 961 as it was.
    fields->SetLoanDeposit("?");
    TAccessionBibConverter().UpdateRecord(*record, *fields);
    EXPECT_TRUE(Texts(*record, 541).empty());
    EXPECT_EQ(Texts(*record, 961), (std::vector<std::string>{"  \\mPURCHASE\\xkept"}));
    // The 961 still says PURCHASE, but without a 541 the value reads as not stated.
    EXPECT_EQ(TAccessionBibConverter().ReadRecord(*record)->GetLoanDeposit(), "?");
}

TEST(AccessionBibConverter, ReadingTellsTheStatesAndTheCopyNotes)
{
    struct TCase {
        std::vector<std::string> Fields;
        std::string Withdrawn, Processed, CopyRequired, CopyIssued;
    };
    // Without a 583 both states are No; with one of another text the state is empty, neither Yes
    // nor No. Without a 533 both copies are a question mark; once a 533 exists, a missing copy
    // required is empty but a missing copy issued stays a question mark. Blanks around a value are
    // dropped, and yes or no followed by a remark about a note is shortened to yes(note) or
    // no(note).
    const TCase cases[] = {
        {{}, "No", "No", "?", "?"},
        {{"583 0  $a Withdrawn. ", "583 1  $aProcessed."}, "Yes", "Yes", "?", "?"},
        // A 583 of another text says nothing; "Processed." is compared as it stands.
        {{"583 0  $aWithdrawn for repair", "583 1  $aprocessed."}, "", "", "?", "?"},
        {{"533    $nCopy required: Yes$nCopy issued: No."}, "No", "No", "Yes", "No"},
        {{"533    $nCopy required:  Maybe $nCopy issued: yes, see note."}, "No", "No", "Maybe", "yes(note)"},
        {{"533    $nCopy issued: no (see note)."}, "No", "No", "", "no(note)"},
        {{"533    $nCopy issued: Yes."}, "No", "No", "", "Yes"},
        {{"533    $nCopy required: Yes"}, "No", "No", "Yes", "?"},
        {{"533    $nOther copy note"}, "No", "No", "", "?"},
    };
    for (const TCase& c : cases) {
        auto record = MakeRecord("00000ngm  22000005a 4500", {});
        for (const std::string& field : c.Fields) {
            // The case texts have fixed places: 0 to 2 the number, 4 and 5 the indicators, from 7
            // on the data. The dollar signs are exchanged for the record's own delimiter, so that
            // they mark subfields there.
            std::string data = field.substr(7);
            for (char& ch : data)
                if (ch == '$') ch = record->GetSubfieldDelimiter();
            record->AppendTag(field.substr(0, 3), field.substr(4, 2), data);
        }
        auto fields = TAccessionBibConverter().ReadRecord(*record);
        const std::string name = ::testing::PrintToString(c.Fields);
        EXPECT_EQ(fields->GetWithdrawn(), c.Withdrawn) << name;
        EXPECT_EQ(fields->GetProcessed(), c.Processed) << name;
        EXPECT_EQ(fields->GetCopyRequired(), c.CopyRequired) << name;
        EXPECT_EQ(fields->GetCopyIssued(), c.CopyIssued) << name;
        EXPECT_EQ(fields->GetDestination(), "?") << name;
        EXPECT_EQ(fields->GetLoanDeposit(), "?") << name;
    }
}

// The values written return unchanged, except that the description and the owner's rights keep the
// full stop that the write added.
TEST(AccessionBibConverter, AWholeAccessionComesBackAsItWasWritten)
{
    auto fields = Fields();
    for (const char* title : {"Regatta", "Lifeboat launch", "Carnival"}) fields->AddTitle(title);
    fields->AddFormat("FO_16");
    fields->AddFormat("FO_VHS");
    fields->SetColour("b");
    fields->SetNitrate("i");
    fields->SetReelCount(4);
    fields->SetReelCountApprox(true);
    fields->SetTitleCount(3);
    fields->SetDescription("Regatta films");
    fields->SetTempLocation("Bay 4");
    fields->SetCopyRequired("Yes");
    fields->SetCopyIssued("yes(note)");
    fields->SetOwnersRights("Kestrel Bay Film Society");
    fields->SetNotes("Cans rusted");
    fields->SetProcessed("Yes");
    auto record = TAccessionBibConverter().CreateRecord(*fields);
    auto read = TAccessionBibConverter().ReadRecord(*record);
    EXPECT_EQ(TitlesOf(*read), TitlesOf(*fields));
    EXPECT_EQ(read->GetFormats()->Count(), 2);
    EXPECT_EQ(read->GetColour(), "b");
    EXPECT_EQ(read->GetNitrate(), "i");
    EXPECT_EQ(read->GetReelCount(), 4);
    EXPECT_TRUE(read->GetReelCountApprox());
    EXPECT_EQ(read->GetTitleCount(), 3);
    // Only the reel count was marked approximate, so this shows that the two flags do not mix.
    EXPECT_FALSE(read->GetTitleCountApprox());
    EXPECT_EQ(read->GetDescription(), "Regatta films.");
    EXPECT_EQ(read->GetDates(), "1952");
    EXPECT_EQ(read->GetDestination(), "Film archive");
    EXPECT_EQ(read->GetTempLocation(), "Bay 4");
    EXPECT_EQ(read->GetLoanDeposit(), "Gift");
    EXPECT_EQ(read->GetCopyRequired(), "Yes");
    EXPECT_EQ(read->GetCopyIssued(), "yes(note)");
    EXPECT_EQ(read->GetOwnersRights(), "Kestrel Bay Film Society.");
    EXPECT_EQ(read->GetNotes(), "Cans rusted");
    EXPECT_EQ(read->GetProcessed(), "Yes");
    // The 583 written for Processed does not make Withdrawn empty, so the two states are told
    // apart within the repeated field.
    EXPECT_EQ(read->GetWithdrawn(), "No");
    // The depositor and the accession number are not part of the record.
    EXPECT_EQ(read->GetDepositorId(), "");
    EXPECT_EQ(read->GetAccessionNumber(), "");
}

}  // namespace
}  // namespace halvex::kamsy_test
