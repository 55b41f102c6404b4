// The registry's rows as the program fills them, and the view generators
// into real files: brief and card lines left to right and right to left
// (golden lines over the built-in views), the item and holdings column
// arithmetic, a column that cannot be one passed over, and a title's items
// through the stand-in server.

#include "client/output/generators/view_generators.h"

#include <gtest/gtest.h>

#include <fstream>
#include <typeinfo>

#include "client/output/export/browse_generator.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generation_progress.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/export/generator_registry.h"
#include "client/output/generators/install_generators.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue.h"
#include "server/client_test_support.h"
#include "server/item_records.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::Field;
using output_test::FileLines;

// Builds a small MARC 21 title with an author, a title and an imprint. The caller holds the record
// and must keep it alive while a data set made from book.get() is in use.
TPartialPtr<TMARCRec> Book(const std::string& author, const std::string& title)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("100", Field("1 $a" + author));
    record->InsertTagFromFieldData("245", Field("10$a" + title));
    // The $c date is there to be left out: the views below are expected to give "Paris : Hetzel,"
    // without 1864.
    record->InsertTagFromFieldData("260", Field("  $aParis :$bHetzel,$c1864."));
    return record;
}

// Runs the generator into a text file and gives the file's lines.
std::vector<std::string> GenerateToFile(TFormatGenerator& generator, TExportDataSet& dataSet, const std::string& path,
                                        bool columns)
{
    // The data set is passed by address, so it must outlive the run. A generator that is used
    // again gets its new data set here before the next Generate.
    generator.SetDataSet(&dataSet);
    // Each run gets a new formatter in overwrite mode. A second run on the same path therefore
    // replaces the first run's lines and does not add to them.
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, columns));
    generator.Generate();
    return FileLines(path);
}

// Names the generators in list order, so a comparison checks the choice and the order at once. The
// cast is by reference: a generator that is not a TFormatGenerator throws std::bad_cast and fails
// the test.
std::vector<std::string> ClassNames(const std::vector<IFormatGeneratorPtr>& generators)
{
    std::vector<std::string> names;
    for (const auto& generator : generators) names.push_back(dynamic_cast<TFormatGenerator&>(*generator).ClassName());
    return names;
}

// A data set of none of the kinds the generators know. It stands for the unknown case twice: the
// registry finds nothing for it, and a view generator refuses it.
class TOtherData : public TExportDataSet {
public:
    std::string GetFormatName() const override { return ""; }
    std::string GetTitle() const override { return ""; }
    TConnection* GetConnection() const override { return nullptr; }
};

// Gives each test an application and a temporary folder for its output file, and puts back the
// state that outlives a test.
class ViewGeneratorsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("viewgen");
    }
    void TearDown() override
    {
        // The reading direction belongs to the application, not to a form. Resetting it here keeps
        // a test that stops while mirrored from turning the next one's lines around.
        ui::Application().SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
        // The registry is shared by the whole program, and the registry test leaves a null creator
        // in it. Clearing it gives the next test an empty table.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        folders_.reset();
        TUiTest::TearDown();
    }
    // Every run in a test writes the same out.txt. The lines come back by value, so earlier
    // results stay valid after the file is overwritten.
    std::vector<std::string> Generate(TFormatGenerator& generator, TExportDataSet& dataSet, bool columns = false)
    {
        return GenerateToFile(generator, dataSet, folders_->Root() + "/out.txt", columns);
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

TEST_F(ViewGeneratorsTest, TheRegistryGivesNewGeneratorsInRowOrder)
{
    InstallOutputGenerators();
    // This counts the rows of the whole table. A data set gets only the few rows that suit it,
    // four for the titles below.
    EXPECT_EQ(TPSEGeneratorFactory::RowNames().size(), 48u);
    TPartialPtr<TMARCRec> book = Book("Verne, Jules.", "Voyage");
    TExportSingleBibRecords bib(book.get(), nullptr);
    // The first list stays alive while the second is made. Otherwise a new generator could be
    // given a freed one's address and the pointer comparison would prove nothing.
    const std::vector<IFormatGeneratorPtr> first = TPSEGeneratorFactory::GetRegisteredGenerators(bib);
    EXPECT_EQ(ClassNames(first), (std::vector<std::string>{"TBriefBibliographicGenerator", "TCardGenerator",
                                                           "TMARC2709Generator", "TMARCTextGenerator"}));
    std::vector<std::string> formats;
    // Name and filter are joined into one string for each generator, so one comparison covers both
    // along with the row order.
    for (const auto& generator : first) formats.push_back(generator->GetFormatName() + generator->GetFileFilter());
    EXPECT_EQ(formats, (std::vector<std::string>{"List of Titles|*.txt|", "Full|*.txt|", "MARC (Binary)|*.rec|",
                                                 "MARC|*.txt|"}));
    // A print of the selection leaves nothing behind for the next command.
    first[0]->SetDataSet(&bib);
    // The data set and this option change the first generator only. The second list must show no
    // trace of them.
    first[0]->SetOption(1);
    const std::vector<IFormatGeneratorPtr> second = TPSEGeneratorFactory::GetRegisteredGenerators(bib);
    // The loop reads both lists at the same index, so a shorter second list has to stop the test
    // here.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << i;
    // A null data set shows that the second lookup made a new generator and did not hand out the
    // one given data above.
    EXPECT_EQ(dynamic_cast<TFormatGenerator&>(*second[0]).GetDataSet(), nullptr);

    // The record is the same book as before, yet the list is a different one: the kind of data set
    // decides, not the record in it.
    TExportBibRecordWithChildren children(book.get(), nullptr);
    EXPECT_EQ(ClassNames(TPSEGeneratorFactory::GetRegisteredGenerators(children)),
              (std::vector<std::string>{"TBriefHoldingsGenerator", "TBriefItemGenerator"}));
    TExportText text({"x"}, "t");
    EXPECT_EQ(ClassNames(TPSEGeneratorFactory::GetRegisteredGenerators(text)), (std::vector<std::string>{"TTextGenerator"}));
    // Even with a bibliographic record inside, the authority data set gets the two MARC generators
    // and neither of the title views.
    TExportSingleAuthorityRecords authority(book.get(), nullptr);
    EXPECT_EQ(ClassNames(TPSEGeneratorFactory::GetRegisteredGenerators(authority)),
              (std::vector<std::string>{"TMARC2709Generator", "TMARCTextGenerator"}));
    // The last argument is a function from name to name. Returning the name unchanged is enough
    // here, since only the choice of generator is checked and nothing is generated.
    TBrowseExportDataSet browse("x", nullptr, nullptr, [](std::string_view name) { return std::string(name); });
    EXPECT_EQ(ClassNames(TPSEGeneratorFactory::GetRegisteredGenerators(browse)), (std::vector<std::string>{"TBrowseGenerator"}));
    // An unknown kind of data set gives an empty list and no exception, so a caller has to be
    // ready for having no format to offer.
    EXPECT_TRUE(TPSEGeneratorFactory::GetRegisteredGenerators(TOtherData()).empty());

    // A name without a row is refused with an exception, even when the creator is null.
    EXPECT_THROW(TPSEGeneratorFactory::RegisterGenerator("TNoSuchGenerator", nullptr), EInvalidArgument);
    // A null creator under a known name switches that row off. The lookup then passes over it: the
    // four generators for titles become three, and the others keep their order.
    TPSEGeneratorFactory::RegisterGenerator("TCardGenerator", nullptr);
    EXPECT_EQ(ClassNames(TPSEGeneratorFactory::GetRegisteredGenerators(bib)),
              (std::vector<std::string>{"TBriefBibliographicGenerator", "TMARC2709Generator", "TMARCTextGenerator"}));
}

// Runs the same title through both views, then mirrors first by the application's mode and then by
// the title's own script. All the lines are collected before the first comparison, with the mode
// already set back.
TEST_F(ViewGeneratorsTest, BriefAndCardLinesBothWays)
{
    TPartialPtr<TMARCRec> book = Book("Verne, Jules.", "Voyage au centre de la terre /");
    TExportSingleBibRecords data(book.get(), nullptr);
    TBriefBibliographicGenerator brief;
    TCardGenerator card;
    const std::vector<std::string> briefLines = Generate(brief, data);
    const std::vector<std::string> cardLines = Generate(card, data);
    // The mode is on for this one run only. The Hebrew case below must run left to right, or it
    // would not show that the text alone can turn a line.
    ui::Application().SetBiDiMode(ui::TBiDiMode::bdRightToLeft);
    // The three values are expected to end at the same right edge, whatever their length: 79 + 13,
    // 62 + 30 and 77 + 15 characters all make 92.
    const std::vector<std::string> cardMirrored = Generate(card, data);
    ui::Application().SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
    // The title is eight characters of Hebrew with its space, while the author stays in Latin
    // letters. One record thus holds a line of each direction.
    TPartialPtr<TMARCRec> hebrew = Book("Verne, Jules.", "\u05de\u05e1\u05e2 \u05dc\u05d1\u05d8\u05df");
    TExportSingleBibRecords rtl(hebrew.get(), nullptr);
    const std::vector<std::string> briefHebrew = Generate(brief, rtl);
    // Label and value share a line, with the values aligned below each other. The empty string at
    // the end is the blank line that closes the title.
    EXPECT_EQ(briefLines, (std::vector<std::string>{
                              "Author:                     Verne, Jules.",
                              "Title:                      Voyage au centre de la terre /",
                              "Publication:                Paris : Hetzel,",
                              "",
                          }));
    EXPECT_EQ(cardLines, (std::vector<std::string>{
                             "Author:                                   Verne, Jules.",
                             "Title:                                    Voyage au centre de la terre /",
                             "Publication:                              Paris : Hetzel,",
                             "",
                         }));
    // Mirrored, the label is placed first at the right and the value then at
    // the left; a text line keeps what was placed last from its column on,
    // so in a file the value stands alone (on paper both are printed).
    EXPECT_EQ(cardMirrored, (std::vector<std::string>{
                                std::string(79, ' ') + "Verne, Jules.",
                                std::string(62, ' ') + "Voyage au centre de la terre /",
                                std::string(77, ' ') + "Paris : Hetzel,",
                                "",
                            }));
    // The next two checks index into the lines, so a wrong count stops the test before they can
    // read past the end.
    ASSERT_EQ(briefHebrew.size(), 4u);
    EXPECT_EQ(briefHebrew[0], "Author:                     Verne, Jules.");
    // Only the Hebrew line is turned: 90 spaces and 8 characters put its end at 98. As in the
    // mirrored card, its label does not remain in the file, while the author line above keeps its
    // own.
    EXPECT_EQ(briefHebrew[1], std::string(90, ' ') + "\u05de\u05e1\u05e2 \u05dc\u05d1\u05d8\u05df");
}

// Checks two ways of laying out columns on a scale of 0 to 100. Item columns are given a position
// and a width, while holdings columns are given widths only and follow one another.
TEST_F(ViewGeneratorsTest, ItemColumnsAndHoldingsColumns)
{
    struct TCase {
        int Position, Width, Left, Right;
    };
    // The right edge is position plus width, less a gap of 2 when the width is more than 2, and at
    // most 100. So 30 and 20 give 48, 90 and 30 give 118 cut to 100, and 10 and 2 keep the full
    // 12.
    for (const TCase c : {TCase{0, 30, 0, 28}, TCase{30, 20, 30, 48}, TCase{50, 50, 50, 98}, TCase{90, 30, 90, 100},
                          TCase{10, 2, 10, 12}, TCase{10, 1, 10, 11}, TCase{40, 0, 40, 40}, TCase{100, 10, 100, 100}}) {
        const TListColumn column = TListViewFormatGenerator::ItemColumn(c.Position, c.Width);
        EXPECT_EQ(column.Left, c.Left) << c.Position << "/" << c.Width;
        EXPECT_EQ(column.Right, c.Right) << c.Position << "/" << c.Width;
        // A column is shown only if some width is left. Width 0 (40 to 40) and a start at the
        // right edge (100 to 100) both drop out.
        EXPECT_EQ(column.Shown(), c.Left < c.Right);
    }

    const std::string path = folders_->Root() + "/holdings.txt";
    TBriefHoldingsGenerator holdings;
    // The generator is driven by hand here and Generate is not called. The formatter, the progress
    // form and the start of the document therefore have to be set up in the test.
    holdings.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
    auto* progress = new TGenerationProgressForm(&ui::Application());
    holdings.SetProgressForm(progress);
    holdings.GetFormatter()->BeginDoc();
    // Each column starts where the one before ended, gap already taken off: 0 + 30 - 2 = 28, then
    // 28 + 20 - 2 = 46. The empty column stays at 46, and the last runs to 46 + 50 - 2 = 94.
    holdings.AddColumn("Location", 30);
    holdings.AddColumn("Call Number", 20);
    // A column of width 0 keeps its place in the numbering, so Holdings is still column 3, but
    // neither its caption nor its cells reach the file.
    holdings.AddColumn("Empty", 0);
    holdings.AddColumn("Holdings", 50);
    // Two rows of four cells. The third cell of each falls in the empty column, so "never shown"
    // must be missing from the file.
    const char* cells[] = {"Main", "823 VER", "never shown", "v.1-3", "Branch", "823 V", "", "v.2"};
    // The column number runs 0 to 3 and starts again. "Branch" at index 4 is column 0, which puts
    // it on a new line without a NewLine call from here.
    for (int i = 0; i < 8; ++i) holdings.AddCell(cells[i], i % 4);
    // No further cell in column 0 follows the last row, so its line is ended by hand before the
    // document is closed.
    holdings.GetFormatter()->NewLine();
    holdings.GetFormatter()->EndDoc();
    std::vector<std::pair<int, int>> pairs;
    // The edges are copied into plain pairs, which gtest can compare and print.
    for (const TListColumn& column : holdings.GetColumns()) pairs.emplace_back(column.Left, column.Right);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 28}, {28, 46}, {46, 46}, {46, 94}}));
    // The captions on the first line, each row of cells on a line of its own.
    EXPECT_EQ(FileLines(path), (std::vector<std::string>{
                                   "Location                            Call Number             Holdings",
                                   "Main                                823 VER                 v.1-3",
                                   "Branch                              823 V                   v.2",
                               }));
    // The form was made with new and belongs to the application, so it is freed here and does not
    // stay until the application ends.
    ui::TComponent::Free(progress);
}


// Runs the generators on records fetched through a connection. One server and its demo titles
// serve the whole suite, while each test has its own output folder.
class ViewGeneratorsServerTest : public output_test::TStandInTest {
protected:
    static void SetUpTestSuite()
    {
        StartServer();
        // The server must be running first, since the records go into its catalogue. The ids that
        // come back are the tests' only way to find the titles.
        titles_ = server::AddDemoItemRecords(server_->Catalogue());
    }
    static void TearDownTestSuite() { StopServer(); }
    void SetUp() override
    {
        TStandInTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("viewgenserver");
    }
    void TearDown() override
    {
        folders_.reset();
        TStandInTest::TearDown();
    }
    std::vector<std::string> Generate(TFormatGenerator& generator, TExportDataSet& dataSet, bool columns = false)
    {
        return GenerateToFile(generator, dataSet, folders_->Root() + "/out.txt", columns);
    }
    // Finds one title by its id and runs the search before returning it. Callers check the count
    // first, then take record 1, as results are counted from 1.
    TAPISearchPtr Title(int64_t id)
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "Default", 1, 12101, std::to_string(id));
        search->Execute();
        return search;
    }

    // Static because it is filled once in SetUpTestSuite, before any fixture object exists.
    static server::TDemoItemTitles titles_;
    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};
server::TDemoItemTitles ViewGeneratorsServerTest::titles_;

TEST_F(ViewGeneratorsServerTest, ATitleWithItsItemsAndItsHoldings)
{
    TAPISearchPtr search = Title(titles_.Monograph);
    // Without exactly one hit there is no sound record to ask for next, so the test ends here.
    ASSERT_EQ(search->GetResultCount(), 1);
    TExportBibRecordWithChildren items(search->FindRecord(1), connection_);
    // The child kind chooses what is listed under the title, "I" for items here and "H" for
    // holdings below. It is set before the run that fetches them.
    items.SetChildKind("I");
    TBriefItemGenerator itemGenerator;
    // The title through the item view, then one row per item under the
    // item view's captions.
    EXPECT_EQ(Generate(itemGenerator, items),
              (std::vector<std::string>{
                  "Author:                     Nordin, Alma",
                  "Title:                      Item lists in practice /",
                  "",
                  "",
                  "Call Number        Location                         Copy   Status              Item Number               Units",
                  "Z 678.9 .N67 2019  10000                            1      Available           395000019901",
                  "Z 678.9 .N67 2019  10000                            2      Available           395000019902              v.2",
                  "Z 678.9 .N67 2019  10001                            3      Available           395000019903              v.3",
                  "Z 678.9 .N67 2019  10002                            4      Available           395000019904              v.4",
                  "Z 678.9 .N67 2019  10000                            5      Available           395000019905              v.5",
                  "Z 678.9 .N67 2019  10001                            6      Non-circulating     395000019906              v.6",
              }));
    // A second title serves the holdings view, and its search is kept in a local of its own beside
    // the first.
    TAPISearchPtr serial = Title(titles_.Patterned);
    ASSERT_EQ(serial->GetResultCount(), 1);
    TExportBibRecordWithChildren holdings(serial->FindRecord(1), connection_);
    holdings.SetChildKind("H");
    TBriefHoldingsGenerator holdingsGenerator;
    // This run asks the file formatter for columns, which the other runs leave off. The holding
    // has no copy number, so that stretch stays blank and the call number keeps its place.
    EXPECT_EQ(Generate(holdingsGenerator, holdings, true),
              (std::vector<std::string>{
                  "Title:                      Caption and pattern review.",
                  "",
                  "Location                                          Copy Number            Call Number",
                  "10000                                                                    Z 671 .C37",
              }));
    TOtherData other;
    // A view generator checks the kind of data when it is set. A wrong kind fails here with an
    // exception, before any file is opened.
    EXPECT_THROW(itemGenerator.SetDataSet(&other), Exception);
}

}  // namespace
}  // namespace halvex
