// The ISSN list of titles in print form: the cells of register records, the
// further titles, the subset printed as the list (golden lines) and saved
// as an ISO 2709 file that yaz-marcdump reads back, and which generators
// take the whole list and which the subset.

#include "client/acqz/issn/issn_lot_output.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/issn/dynamic_record_set.h"
#include "client/acqz/issn/issn_titles.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/install_generators.h"
#include "client/output/record_commands.h"
#include "platform/ui/dialogs.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/demo_data.h"
#include "server/server_test_support.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::Field;
using output_test::FileLines;

// A register record; fixed: 008 positions 07 to 14, the dates.
TPartialPtr<TMARCRec> Serial(char category, const std::string& dates, bool withIssn, bool with007)
{
    // Builds in memory the record that the tests print and save. The ISSN and medium fields can be
    // left out, so that a caller also gets the empty cells.
    auto record = MakePartial<TMARC21IssnRec>();
    std::string leader = "00000nas a2200000 a 4500";
    // The leader starts as "nas" at positions 05 to 07; the category replaces the "s", so '4'
    // gives "na4". The zero length and base address are filled in only when the record is written
    // out.
    leader[7] = category;
    record->SetLeader(leader);
    record->InsertTagFromFieldData("001", "hxissn0001");
    // "950101c" takes positions 00 to 06, so dates must be exactly eight characters to fill 07 to
    // 14. A shorter text would pull "fr" into the second date.
    record->InsertTagFromFieldData("008", "950101c" + dates + "fr uu p       0   a0eng d");
    if (with007) record->InsertTagFromFieldData("007", "ta");
    // Two $m subfields, so that the cancelled ISSN-Ls are checked for more than the first one.
    if (withIssn) record->InsertTagFromFieldData("022", Field("0 $a0395-2037$l0395-2037$mA111-1111$mB222-2222$2FR"));
    record->InsertTagFromFieldData("044", Field("  $cFR"));
    record->InsertTagFromFieldData("222", Field(" 0$aRevue d'histoire$b(Paris)"));
    record->InsertTagFromFieldData("210", Field("0 $aRev. hist.$b(Paris)"));
    // This second 210 has no $b, which shows how a missing subfield is joined.
    record->InsertTagFromFieldData("210", Field("0 $aRev. hist."));
    record->InsertTagFromFieldData("246", Field("1 $aHistoire"));
    // A 246 without $a, which the further titles must leave out.
    record->InsertTagFromFieldData("246", Field("1 $b"));
    return record;
}

// Runs the cells over the date shapes: both halves, only the second, a half with a trailing blank,
// and none. The categories include '7', which is shown as its own code instead of an abbreviation.
TEST(ISSNTitleCells, ShowsTheRegisterDataOfARecord) {
    const struct {
        char Category;
        const char* Dates;  // 008/07-14
        bool Issn, Medium;
        const char* ExpectedDates;
        const char* Cat;
    } cases[] = {
        {'4', "19959999", true, true, "1995-9999", "reg"},
        {'7', "    2001", true, true, "-2001", "7"},
        {'0', "199     ", false, false, "199 ", "fre"},
        {'5', "        ", true, false, "", "can"},
    };
    // In "199     " the first half is "199 " and the second is blank, so the result keeps its
    // trailing blank and gets no dash. In "    2001" only the second half counts, and the dash
    // stays: "-2001".
    for (const auto& c : cases) {
        TPartialPtr<TMARCRec> record = Serial(c.Category, c.Dates, c.Issn, c.Medium);
        const TISSNTitleCells cells = TISSNTitleCells::Of(*record);
        EXPECT_EQ(cells.Dates, c.ExpectedDates) << c.Dates;
        EXPECT_EQ(cells.Category, c.Cat);
        // The centre and the ISSN-L come from the same 022, so both are empty when the record has
        // none.
        EXPECT_EQ(cells.ISSNL, c.Issn ? "0395-2037" : "");
        EXPECT_EQ(cells.Centre, c.Issn ? "FR" : "");
        EXPECT_EQ(cells.Medium, c.Medium ? "ta" : "");
        EXPECT_EQ(cells.Country, "FR");
        EXPECT_EQ(cells.KeyTitle, "Revue d'histoire (Paris)");
    }
}

// The same record gives different further titles depending on the flag, because 210 and 246 follow
// different rules for a missing subfield.
TEST(ISSNTitleCells, ListsAbbreviatedOrVariantTitlesAndCancelledISSNLs) {
    TPartialPtr<TMARCRec> record = Serial('4', "19959999", true, true);
    // The 210 without $b still gives an entry, ending in the joining blank. The 246 without $a
    // gives none, so only "Histoire" is left in the next check.
    EXPECT_EQ(FurtherTitles(*record, true), (std::vector<std::string>{"Rev. hist. (Paris)", "Rev. hist. "}));
    EXPECT_EQ(FurtherTitles(*record, false), (std::vector<std::string>{"Histoire"}));
    EXPECT_EQ(CancelledISSNLs(*record), (std::vector<std::string>{"A111-1111", "B222-2222"}));
    // The carriage return stands only between entries: none after the last, and an empty list
    // gives an empty text.
    EXPECT_EQ(JoinTitleLines({"one", "two"}), "   one\r   two");
    EXPECT_EQ(JoinTitleLines({}), "");
}

// Holds a subset of two records, one with ISSN and medium and one without, and a temporary folder
// for the files that the tests write.
class ISSNLOTOutputTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("issnlot");
        subset_ = std::make_shared<TDynamicRecordSet>();
        subset_->AddRecord(Serial('4', "19959999", true, true));
        subset_->AddRecord(Serial('7', "    2001", false, false));
    }
    void TearDown() override
    {
        // The generator registry is reached through static calls and outlives the fixture, so what
        // one test installs must be cleared before the next one runs.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        folders_.reset();
        TUiTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folders_->Root() + "/" + name; }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::shared_ptr<TDynamicRecordSet> subset_;
};

TEST_F(ISSNLOTOutputTest, TheSubsetPrintsAsTheListWithItsFurtherTitlesAndKeepsThePosition)
{
    // Moves off the first record, so that the last check can tell whether the output moved the
    // subset: index 1 is read back there as position 2.
    subset_->GoTo(1);
    // No search and no connection are given: the cells come from the records alone, and without a
    // search the further titles are the 246 ones, hence "Histoire" and not "Rev. hist." below.
    TExportISSNLOTSubsetData data(subset_, nullptr, nullptr);
    TISSNLOTSubsetGenerator generator;
    const std::string path = Path("subset.txt");
    generator.SetDataSet(&data);
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
    generator.Generate();
    std::vector<std::string> lines = FileLines(path);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Selected Records");
    lines.erase(lines.begin(), lines.begin() + 6);  // the file's heading block
    // The key title column starts at 94, and JoinTitleLines puts three more blanks before a
    // further title: 94 + 3 = 97.
    const std::string further(97, ' ');
    // The second record has neither 022 nor 007, so its ISSN, ISSN-L, centre and medium columns
    // stay blank while country and dates keep their places.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Cat      ISSN               ISSN-L              Ct      Ctry     Med       Dates              "
                         "Key Title",
                         "reg      0395-2037          0395-2037           FR      FR       ta        1995-9999          "
                         "Revue d'histoire (Paris)",
                         further + "Histoire",
                         "7                                                       FR                 -2001              "
                         "Revue d'histoire (Paris)",
                         further + "Histoire",
                     }));
    // Output reads the subset without paging it.
    EXPECT_EQ(subset_->GetPosition(), 2);
}

// Checks the saved bytes first and then has a separate program read them, so that an error shared
// by this program's writer and reader would still show.
TEST_F(ISSNLOTOutputTest, TheSubsetSavedInExchangeFormHoldsOnlyItsRecords)
{
    TExportISSNLOTSubsetData data(subset_, nullptr, nullptr);
    const std::string path = Path("subset.rec");
    TMARC2709SubsetGenerator generator;
    EXPECT_EQ(generator.GetFileFilter(), "|*.rec|");
    generator.SetDataSet(&data);
    generator.SetFormatter(TFormatterFactory::CreateMARC2709Formatter(path, TWriteMode::wmOverwrite));
    generator.Generate();
    const std::string bytes = output_test::FileBytes(path);
    // Hex 1D is the ISO 2709 record terminator, one at the end of a record, so the count is the
    // number of records in the file.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1D'), 2) << "two records and nothing else";
    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    // Without the tool the rest is skipped; the count of records above has been checked by then.
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    std::string dump;
    ASSERT_TRUE(test_support::RunProgram(marcdump, {path}, dump));
    // The leader of the first record with its zeros filled in. The base address 145 is 24 for the
    // leader, 12 for each of the ten fields in the directory, and 1 for the terminator.
    EXPECT_NE(dump.find("00346na4 a2200145 a 4500"), std::string::npos) << dump;
    // Both $m subfields must come back, in their order.
    EXPECT_NE(dump.find("022 0  $a 0395-2037 $l 0395-2037 $m A111-1111 $m B222-2222 $2 FR"), std::string::npos);
    // The second record's blank first date must keep its four blanks, or the later 008 positions
    // would shift.
    EXPECT_NE(dump.find("008 950101c    2001fr"), std::string::npos) << dump;
}

// Asks the registry which generators accept a data set. Format name and selection text are joined
// because the two sets share format names and differ in the selection.
TEST_F(ISSNLOTOutputTest, TheWholeListAndTheSubsetReachTheirOwnGenerators)
{
    InstallOutputGenerators();
    InstallISSNLOTGenerators();
    const auto names = [](const TExportDataSet& data) {
        std::vector<std::string> found;
        for (const IFormatGeneratorPtr& generator : TPSEGeneratorFactory::GetRegisteredGenerators(data))
            found.push_back(generator->GetFormatName() + "/" + generator->GetSelectionText());
        return found;
    };
    // Null search and connection are enough here, since the test only asks for names and generates
    // nothing.
    TExportISSNLOTSubsetData subset(subset_, nullptr, nullptr);
    TExportISSNLOTData whole(nullptr);
    // The comparison covers the order as well as the names. "List of Titles" is absent here, as
    // that generator takes the whole list but not the subset.
    EXPECT_EQ(names(subset), (std::vector<std::string>{"Full/Selected Records", "ISSN List of Titles/Selected Records",
                                                       "MARC (Binary)/Selected Records", "MARC/Selected Records"}));
    EXPECT_EQ(names(whole), (std::vector<std::string>{"List of Titles/All Records", "Full/All Records",
                                                      "ISSN List of Titles/All Records", "MARC (Binary)/All Records",
                                                      "MARC/All Records"}));
}

// The ISSN register's user on the stand-in server, whose demo serials the
// keyword "register" finds (six of them).
class ISSNLOTLoopbackTest : public ui::testing::TUiTest {
protected:
    // One server with its records serves the whole suite, while the login is made anew for each
    // test.
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().LoadRecords(server::IssnRegisterRecords());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("issnlotloop");
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register", "Default");
        // A fatal failure in SetUp keeps the test body from running, and the bodies dereference
        // connection_ unchecked.
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        folders_.reset();
        TUiTest::TearDown();
    }
    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// Starts with a search that knows its six hits but holds no records, and expects the output to
// fetch them before it writes the rows.
TEST_F(ISSNLOTLoopbackTest, OutputOfTheWholeListFetchesTheTitlesItLacksFirst)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 2, 1016, "register");
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 6);
    // As after a sort or a refresh of the list: nothing fetched.
    search->ClearRecords();
    // Proves the starting point: without it the test could pass on records that Execute had
    // already fetched.
    ASSERT_EQ(search->FindRecord(1), nullptr);
    TExportISSNLOTData data(search.get());
    const std::string path = folders_->Root() + "/list.txt";
    TISSNLOTGenerator generator;
    generator.SetDataSet(&data);
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
    generator.Generate();
    // Positions in a search count from 1, unlike the subset's indexes.
    for (std::uint32_t position = 1; position <= 6; ++position) EXPECT_NE(search->FindRecord(position), nullptr);
    EXPECT_EQ(search->GetWindowCount(), 2u) << "the list's own window stays";
    const std::vector<std::string> lines = FileLines(path);
    // Counts title rows by their end date, "-9999" or "-2020". The "ISSN register" test belongs to
    // the "-9999" half only, because && binds tighter than ||. A demo serial with another end date
    // would not be counted.
    const auto titleRows = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return (line.find("ISSN register") == std::string::npos && line.find("-9999") != std::string::npos) ||
               line.find("-2020") != std::string::npos;
    });
    EXPECT_EQ(titleRows, 6) << lines.size();
    // rfind with start 0 matches only at the beginning of the line, so this finds the row by its
    // category and by the ISSN in column 9.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("cnd      2000-0055", 0) == 0; }),
              lines.end());
}

// Checks which format the save dialog offers first when several generators accept the data, and
// that the file is then written in it.
TEST_F(ISSNLOTLoopbackTest, SaveStartsOnTheRegistersOwnListWithItsISSNs)
{
    InstallOutputGenerators();
    InstallISSNLOTGenerators();
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 30, 1016, "register");
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 6);
    const std::string path = folders_->Root() + "/saved.txt";
    std::string chosen;
    // The expected answer must be set before Export opens the dialog. The callback looks at the
    // dialog and the path is the reply.
    Responder().ExpectSaveFile(path, [&chosen](ui::TOpenDialog& dialog) {
        // "name|*.txt|" pairs: the name of the entry the dialog starts on.
        std::vector<std::string> names;
        // Each turn takes the name up to the first bar and drops the pattern up to the second:
        // "A|*.txt|B|*.rec|" gives "A" and leaves "B|*.rec|". A missing second bar ends the loop.
        std::string rest = dialog.Filter;
        while (!rest.empty()) {
            const size_t bar = rest.find('|');
            names.push_back(rest.substr(0, bar));
            const size_t next = bar == std::string::npos ? std::string::npos : rest.find('|', bar + 1);
            rest = next == std::string::npos ? "" : rest.substr(next + 1);
        }
        // FilterIndex counts from 1, hence the minus one. An index outside the list leaves chosen
        // empty, and the check on the name then fails.
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= static_cast<int>(names.size()))
            chosen = names[static_cast<size_t>(dialog.FilterIndex - 1)];
    });
    TRecordFileSaver().Export(std::make_shared<TExportISSNLOTData>(search.get()), false);
    // This fixture's TearDown does not clear the registry, so the test does it, before its checks.
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    EXPECT_EQ(chosen, "ISSN List of Titles");
    const std::vector<std::string> lines = FileLines(path);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("2000-0055") != std::string::npos; }),
              lines.end())
        << lines.size();
}

}  // namespace
}  // namespace halvex
