// The lines "ThankYou.dat" keeps for a gift (golden lines for MARC,
// UNIMARC and ISSN records), their grouping by recipient and the letters
// built from a template.

#include "client/acqz/issn/thank_you_lines.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/output/export/generator_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::Field;
using Lines = std::vector<std::string>;

// The line's fields up to the last filled one, then the carets it has.
std::pair<std::string, long> Shape(const std::string& line)
{
    // Trailing carets are cut so that the golden strings stay short; those between filled fields
    // remain, so "a^^b^^^" becomes "a^^b" and a shifted field still shows. The carets are counted
    // on the whole line.
    std::string head = line;
    while (!head.empty() && head.back() == '^') head.pop_back();
    return {head, std::count(line.begin(), line.end(), '^')};
}

TEST(ThankYouLines, AMARCRecordGivesOneLineWithoutCaretsInItsValues) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("100", Field("1 $aVerne, Jules."));
    record->InsertTagFromFieldData("245", Field("10$aVoyage au centre de la terre"));
    record->InsertTagFromFieldData("260", Field("  $aParis :$bHetzel,$c1864.$6x"));
    // The carets inside $a and $b are there to be dropped. Left in, "Ada ^Reader" would take two
    // fields and move the address and what follows one place on.
    record->InsertTagFromFieldData("541", Field("  $aAda ^Reader$b12 High St^, Springfield , IL$cGift$d20260301"));
    const auto [head, carets] = Shape(BuildThankYouLine(*record));
    // $b is cut at its first comma and the blanks around the cut go: "12 High St" is field 2 and
    // "Springfield , IL" field 3, with its own comma kept. The 260 becomes one value without its
    // $6.
    EXPECT_EQ(head, "Ada Reader^12 High St^Springfield , IL^Gift^20260301^Voyage au centre de la terre^Verne, Jules.^"
                    "Paris : Hetzel, 1864.");
    EXPECT_EQ(carets, kThankYouCarets);

    auto bare = MakePartial<TMARCRec>();
    bare->SetLeader("00000nam a2200000 a 4500");
    EXPECT_EQ(BuildThankYouLine(*bare), std::string(kThankYouCarets, '^'));
}

// A UNIMARC record whatever the connection's format.
class TUNIMARCTitle : public TMARCRec {
public:
    int GetRecordFormat() const override { return kFormatUNIMARCWithUNIMARCAuth; }
};

TEST(ThankYouLines, AUNIMARCRecordReadsItsDonorFrom345) {
    auto record = MakePartial<TUNIMARCTitle>();
    record->SetLeader("00000nam  2200000   4500");
    record->InsertTagFromFieldData("200", Field("1 $aLe tour du monde"));
    record->InsertTagFromFieldData("210", Field("  $aParis$cHetzel$d1873"));
    // Name and address share $a here: the first comma ends the name, the second the street, and
    // the rest, "Lyon, France", stays whole in field 3. $e and $f fill fields 4 and 5.
    record->InsertTagFromFieldData("345", Field("  $aLibrairie Dupont, 3 rue Haute ,Lyon, France$eDon$f1999"));
    record->InsertTagFromFieldData("700", Field(" 1$aVerne,$bJules"));
    const auto [head, carets] = Shape(BuildThankYouLine(*record));
    EXPECT_EQ(head, "Librairie Dupont^3 rue Haute^Lyon, France^Don^1999^Le tour du monde^Verne, Jules^Paris Hetzel 1873");
    EXPECT_EQ(carets, kThankYouCarets);
}

TEST(ThankYouLines, AnISSNRecordGivesALinePerUnprocessed541) {
    auto record = MakePartial<TMARC21IssnRec>();
    record->SetLeader("00000nas a2200000 a 4500");
    record->InsertTagFromFieldData("001", "hxis0395");
    record->InsertTagFromFieldData("022", Field("0 $a0395-2037"));
    record->InsertTagFromFieldData("222", Field(" 0$aRevue$b(Paris)"));
    record->InsertTagFromFieldData("245", Field("00$aRevue d'histoire"));
    // Already thanked, so it gives no line, yet it still counts as occurrence 0, which makes the
    // next 541 number 1.
    record->InsertTagFromFieldData("541", Field("1 $aOld Press$kold@example.org"));
    record->InsertTagFromFieldData(
        "541", Field("  $aEditions ^Sud$b1 quai^ Est~ Marseille~France$cGift$d2026$eTwo$iThe Review$jDurand, "
                     "Marie$kdurand@example.org"));
    const Lines lines = BuildISSNThankYouLines(*record);
    ASSERT_EQ(lines.size(), 1u);
    const auto [head, carets] = Shape(lines[0]);
    // $b is cut at "~", not at commas, and the blank before "Marseille" stays. "Durand, Marie" is
    // turned round to " Marie Durand", with a leading blank. Field 21 is the 001 without its first
    // four characters, field 22 the occurrence of the 541 counted from 0; MarkProcessed finds the
    // gift again by these two.
    EXPECT_EQ(head, "Editions Sud^1 quai Est^ Marseille^France^^^Gift^2026^Two^The Review^ Marie Durand^"
                    "durand@example.org^Revue d'histoire^0395-2037^Revue(Paris)^^^^^^0395^1");
    EXPECT_EQ(carets, kThankYouCarets);

    auto none = MakePartial<TMARC21IssnRec>();
    none->SetLeader("00000nas a2200000 a 4500");
    EXPECT_TRUE(BuildISSNThankYouLines(*none).empty());
}

TEST(ThankYouLetters, GroupsByRecipientAndListsEveryGiftOfOne) {
    testing_support::TTemporaryUserFolders folders("thankyou");
    const std::string path = folders.Root() + "/ThankYou.dat";
    {
        std::ofstream out(path, std::ios::binary);
        // Zeta stands first in the file, so Ada as group 1 shows the sorting. The third line is
        // the second in capitals and folds into it: four lines, three keys.
        out << "Zeta^z^^^^Last^^\r\n"
            << "Ada^12 High St^Springfield^Gift^2026^First book^Author A^Place A\r\n"
            << "ADA^12 HIGH ST^SPRINGFIELD^GIFT^2026^FIRST BOOK^AUTHOR A^PLACE A\r\n"
            << "Ada^12 High St^Springfield^Gift^2026^Second book^^\r\n";
    }
    const Lines keys = ReadThankYouKeys(path);
    ASSERT_EQ(keys.size(), 3u);
    const Lines ada = GetThankYouGroup(keys, 1);
    ASSERT_EQ(ada.size(), 2u);
    EXPECT_EQ(GetThankYouGroup(keys, 2).size(), 1u);
    EXPECT_TRUE(GetThankYouGroup(keys, 3).empty());
    EXPECT_TRUE(ReadThankYouKeys(folders.Root() + "/missing.dat").empty());

    const Lines letter = BuildThankYouLetter(
        ada, {"[CURRENT_DATE]", "Dear [NAME],", "[METHOD]", "", "    [GIFT]Title: ,Author: ,Place: ", "[ADDRESS_LINE_2]"},
        false, "March 1, 2026");
    // The second gift has no author or place, so those labels are left out, and a line of one
    // blank parts the two gifts.
    EXPECT_EQ(letter, (Lines{"March 1, 2026", "Dear Ada,", "Gift", " ", "    Title: First book", "    Author: Author A",
                             "    Place: Place A", " ", "    Title: Second book", "Springfield"}));
}

TEST(ThankYouLetters, TheISSNLetterNamesTheCompanyAndItsContact) {
    // The contact in field 11 begins with a blank, which is why the template writes "Dear[NAME],"
    // without one. [TITLE] is filled from field 10, the gift's own title from field 13.
    std::string line = "Editions Sud^1 quai^  Marseille^^^^Gift^2026^^The Review^ Marie Durand^d@example.org^"
                       "Revue^0395-2037";
    const Lines letter = BuildThankYouLetter({line},
                                             {"[COMPANY_NAME]", "[ADDRESS_LINE_2]", "[ADDRESS_LINE_3],", "Dear[NAME],",
                                              "About [TITLE].", "", "[GIFT]Title: ,ISSN: "},
                                             true, "May 2, 2026");
    EXPECT_EQ(letter, (Lines{"Editions Sud", "Marseille", ",", "Dear Marie Durand,", "About The Review", "",
                             "Title: Revue", "ISSN: 0395-2037"}));
}

}  // namespace
}  // namespace halvex
