// The item report through the stand-in server: the demo item that carries
// every element as the librarian and as the clerk (who may not see the
// acquisitions block), a bare item, and the flag string's table.

#include "client/output/generators/item_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/item_acquisitions_names.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_record.h"
#include "client/output/export/export_item_data.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_test_support.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "server/catalogue.h"
#include "server/item_records.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// The server and the demo report are made once for the suite, since both are costly to share
// wrongly but only read by the tests. The item record class, the acquisitions look-up and the
// temporary folder are set up again for each test. DemoReport fetches the item over a connection
// and hands it to Report; a test without a server record builds a TItemRecord and calls Report
// directly.
class ItemGeneratorTest : public output_test::TStandInTest {
protected:
    static void SetUpTestSuite()
    {
        // The server must run first, because the next line adds the demo item to its catalogue.
        // The returned numbers go to report_, where DemoReport takes the title for its search and
        // the first test takes the item for its expected lines.
        StartServer();
        report_ = server::AddDemoItemReport(server_->Catalogue());
    }
    static void TearDownTestSuite() { StopServer(); }
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, which undoes the four steps in
        // exactly the reverse order. Keep the two methods mirrored when adding a step.
        TStandInTest::SetUp();
        InstallItemRecordClass();
        // The look-up is set through a free function, not held by the fixture, so TearDown has to
        // pass nullptr or it would stay in force after the test.
        SetItemAcquisitionsLookup(std::make_shared<TAcqItemAcquisitionsLookup>());
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("itemgen");
    }
    void TearDown() override
    {
        folders_.reset();
        SetItemAcquisitionsLookup(nullptr);
        UninstallItemRecordClass();
        TStandInTest::TearDown();
    }
    // The report of the demo item as the connection's user reads it.
    std::vector<std::string> DemoReport(TConnection* connection)
    {
        // The parameters are requested here and not in SetUp because the connection differs: the
        // clerk logs in during the test itself and has to ask for its own.
        for (int kind : {pkGeneral, pkAcquisitions, pkCirculation}) connection->RequestParameters(kind, {});
        // The title is looked up by its number written as text, so exactly one hit is expected,
        // and that hit is record 1 further down.
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "Default", 1, 12101,
                                                            std::to_string(report_.Title));
        search->Execute();
        // EXPECT is used because the ASSERT macros of GoogleTest return without a value and so do
        // not compile in a method that returns a vector. Steps that would use a null pointer are
        // guarded by hand instead.
        EXPECT_EQ(search->GetResultCount(), 1);
        TXarRecord* title = search->FindRecord(1);
        // A missing title gives a null opac, and that gives a null item, so the single check on
        // item below covers the whole chain. It also means that title can be used without a check
        // once item is known to be set.
        std::shared_ptr<IOPACRecord> opac = title ? title->GetInterface<IOPACRecord>() : nullptr;
        auto* item = opac ? dynamic_cast<TItemRecord*>(opac->GetItem(1)) : nullptr;
        EXPECT_NE(item, nullptr);
        // The empty result also makes the caller's comparison fail, so a missing item can't pass
        // as a correct report.
        if (!item) return {};
        // The item and the MARC record are plain pointers reached through search, which stays in
        // scope until Report has returned. Don't move the search into a narrower block.
        TExportItemData data(item, connection, title->GetMARCRecord());
        EXPECT_EQ(data.GetTitle(), std::string("Item Information for Barcode: ") + server::kDemoItemReportBarcode);
        return Report(data);
    }
    // The report makes the full trip through the file formatter and is read back from disk, so the
    // column positions and cuts in the expected lines are those of a real text export.
    std::vector<std::string> Report(TExportItemData& data)
    {
        TItemDataGenerator generator;
        generator.SetDataSet(&data);
        const std::string path = folders_->Root() + "/item.txt";
        // Overwriting matters when one test calls Report several times, as the flag test does: the
        // path is the same each time, and with older text left in the file the heading search
        // below could stop at an earlier report.
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
        generator.Generate();
        std::vector<std::string> lines = output_test::FileLines(path);
        // For "ab  " the last non-blank is at 1, so erasing starts at 2 and leaves "ab". A line of
        // blanks gives npos, and npos + 1 wraps to 0, which empties the line as wanted.
        for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
        // The page header (the server, the time and the heading) is on:
        // the report starts after the heading and its two empty lines.
        std::string title = "Item record from " + data.GetTitle();
        // The heading is trimmed like the lines it is compared with; a title ending in a blank
        // would otherwise never equal its own line.
        title.erase(title.find_last_not_of(' ') + 1);
        const auto heading = std::find(lines.begin(), lines.end(), title);
        EXPECT_NE(heading, lines.end());
        // At least three lines must remain from the heading on, or heading + 3 would point past
        // the end. With exactly three the result is an empty vector, which is still valid.
        if (heading == lines.end() || lines.end() - heading < 3) return {};
        return std::vector<std::string>(heading + 3, lines.end());
    }

    // Static because SetUpTestSuite, itself static, fills it before a fixture object exists;
    // inline lets it be defined inside the class.
    static inline server::TDemoItemReport report_;
    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

// The report of the demo item as alice reads it, from the title's lines to
// the old barcodes.
const std::vector<std::string> kDemoReport = {
    "Author:               Halloran, Edith",
    "Title:                Ledgers of the acquisitions desk /",
    "Publication:          Cork : Quayside Press,",
    "",
    "Barcode Type:               RFID",
    "Item Class:                 Book",
    "Reserves Item Class:        Periodical",
    "Item URL:                   https://catalogue.example.org/items/ledgers",
    "Location:                   Main Library",
    "Shelf Location:             Branch Library",
    "Number of Pieces:           2",
    "Circulate Pieces:           yes",
    "Price:                      12.50",
    "EPN Number:                 EPN-88120",
    "Accession Number:           ACC-2021-0417",
    "Lamination:                 Plastic",
    "Collection Code:            Reference collection",
    "Copy:                       2",
    "Call Number:                Z 689 .H35 2021",
    "2nd Call Number:            HAL 2021",
    "Units:                      v.2",
    "PAC Code:                   Reference",
    "Loan Period:                21",
    "Allow Requests:             yes",
    "Floats:                     yes",
    "Non-Parameterized Shelf Lo  Oversize shelf",
    "",
    "",
    "Staff Notes",
    "",
    "Spine re-glued in 2024.",
    "",
    "Public Notes",
    "",
    "Ask at the desk for the map supplement.",
    "",
    "Check Out Alerts",
    "",
    "Check the map supplement is inside.",
    "",
    "Check In Alerts",
    "",
    "Count the supplement before shelving.",
    "",
    "Record Information",
    "",
    "Item ID:                    ITEMID                         Last Modified:                                1/12/2026",
    "Barcode Date:               3/5/2021                       By Operator ID:                               4711",
    "Date Created:               3/4/2021",
    "",
    "Circulation Statistics",
    "",
    "Circ Ct:                    14                             In House Circ Ct:                             6",
    "Temp Circ Ct:               3                              Temp In House Circ Ct:                        2",
    "Since:                      1/1/2025                       Since:                                        3/1/2025",
    "Reserve Ct:                 5                              Last Inv Date:                                11/15/2025",
    "Temp Reserve Ct:            1                              Last Circ Date:                               12/20/2025",
    "Since:                      2/1/2025",
    "",
    "ASR Statistics",
    "",
    "Stack Request Ct:           4                              Issued To Reader Ct:                          3",
    "Stack Reservation Ct:       2                              Secondary Consultation Ct:                    1",
    "",
    "Statuses",
    "",
    "Status                Date Added/Checked Out             Location/DueDate             To Location                  Report Number",
    // A circulation status has three pieces, the special one five; each
    // piece is cut at its column.
    "Due: 12/22/2026 11:59:00 P  12/1/2026                    12/22/2026",
    "5700                        12/3/2026                    Main Library                 Branch Library               88",
    "",
    "Acquisitions Information",
    "",
    "Purchase Order Id:          PO-2021-0042",
    "Purchase Order Line Number  3",
    "Receipt Date:               3/2/2021",
    "Vendor:                     Acme Library Supply",
    "Invoice Number:             INV-7781",
    "Invoice Unit Price:         24.50",
    "Invoice Unit Discount:      2.45",
    "Invoice Unit Fee:           1.50",
    "Original Purchase Price:    20.99 GBP",
    "",
    "Barcode History",
    "",
    "Old Barcode           First Used Date                    Last Used Date",
    "31234000000101        3/5/2021 10:00:00 AM               6/1/2023 12:00:00 PM",
    "31234000000202        6/1/2023 12:00:00 PM               1/10/2025 9:30:00 AM",
};

// The item's number is known only at run time, so the expected lines carry a six-character mark
// that is replaced by the number padded to the same width. Item 57 becomes "57" and four blanks,
// which keeps the right-hand pair in its column. The lines are taken by value, so kDemoReport
// itself stays unchanged.
std::vector<std::string> WithItemId(std::vector<std::string> lines, int64_t id)
{
    // The min keeps the unsigned subtraction from wrapping: a number of seven digits gets no
    // padding instead of a huge count.
    for (std::string& line : lines)
        if (const size_t at = line.find("ITEMID"); at != std::string::npos)
            line.replace(at, 6, std::to_string(id) + std::string(6 - std::min<size_t>(6, std::to_string(id).size()), ' '));
    return lines;
}

TEST_F(ItemGeneratorTest, TheDemoItemPrintsEveryBlockAndTheClerkNoAcquisitions)
{
    const std::vector<std::string> expected = WithItemId(kDemoReport, report_.Item);
    EXPECT_EQ(DemoReport(connection_), expected);

    // The clerk's profile denies the acquisitions tab: the block is left out.
    TConnectionHandler other;
    // The clerk's connection comes from its own handler, declared before it and in scope to the
    // end of the test, so alice's connection is left as it was.
    TConnection* clerk = server::testing::LogIn(other, server_->Port(), "bob", "builder");
    std::vector<std::string> withoutAcquisitions;
    const auto acquisitions = std::find(expected.begin(), expected.end(), "Acquisitions Information");
    // Both cuts are placed one line before a heading. The first drops the empty line above the
    // acquisitions heading, the second keeps the one above the barcode history, so exactly one
    // empty line is left between the statuses and the old barcodes.
    withoutAcquisitions.assign(expected.begin(), acquisitions - 1);
    withoutAcquisitions.insert(withoutAcquisitions.end(), std::find(expected.begin(), expected.end(), "Barcode History") - 1,
                               expected.end());
    EXPECT_EQ(DemoReport(clerk), withoutAcquisitions);
}

TEST_F(ItemGeneratorTest, ABareItemWithoutTitleStartsWithTheEmptyLineAndHasNoOptionalBlocks)
{
    TItemRecord item;
    item.SetBarcode("31234000009999");
    // Neither a connection nor a MARC record is given, so this also checks that the generator
    // copes with both being null.
    TExportItemData data(&item, nullptr, nullptr);
    const std::vector<std::string> lines = Report(data);
    ASSERT_FALSE(lines.empty());
    // In the demo report three title lines come before this empty line; without a title it is the
    // first line left after the page heading.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Barcode Type:               Regular");
    // With a start position of 0, rfind can match only at the beginning of a line. The texts
    // listed therefore have to be headings or labels of the left-hand column; one in the
    // right-hand column would go unnoticed.
    for (const char* absent : {"Reserves Item Class:", "Item URL:", "EPN Number:", "Collection Code:", "PAC Code:",
                               "Staff Notes", "Statuses", "Barcode History", "Vendor:", "Invoice Number:"})
        for (const std::string& line : lines) EXPECT_EQ(line.rfind(absent, 0), std::string::npos) << line;
    // Without a connection nothing denies the acquisitions block: its heading stays.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Acquisitions Information"), lines.end());
}

// The cases show a Y in the third place giving the item's own loan period and a Y in the first
// place allowing requests, each without the other. "YNY" has both letters in place but is too
// short to count, so it gives the same answers as an empty string.
TEST_F(ItemGeneratorTest, TheFlagStringGivesTheLoanPeriodAndWhetherRequestsAreAllowed)
{
    struct TCase {
        const char* Flags;
        const char* LoanPeriod;
        const char* Requests;
    };
    const TCase cases[] = {
        {"", "Use Matrix", "no"},
        {"NNYN", "14", "no"},
        {"YNNN", "Use Matrix", "yes"},
        // Shorter than four: neither, whatever it holds.
        {"YNY", "Use Matrix", "no"},
    };
    for (const TCase& c : cases) {
        TItemRecord item;
        item.SetFlags(c.Flags);
        // The period is set in each case, so "Use Matrix" can come only from the flags and not
        // from a period that was never given.
        item.SetLoanPeriod(14);
        TExportItemData data(&item, nullptr, nullptr);
        const std::vector<std::string> lines = Report(data);
        // Values of the item's data lines start at column 28, after the label and its padding, so
        // the lambda cuts there. The label has to start the line; the first such line is used.
        const auto value = [&](const std::string& label) {
            for (const std::string& line : lines)
                if (line.rfind(label, 0) == 0) return line.substr(28);
            // A std::string and not a literal, because the lambda's return type is deduced and
            // must agree with that of substr. A label that is missing then shows up as "(none)" in
            // the failure message.
            return std::string("(none)");
        };
        // The flags are added to the message because the failing line is the same for each row of
        // the table.
        EXPECT_EQ(value("Loan Period:"), c.LoanPeriod) << c.Flags;
        EXPECT_EQ(value("Allow Requests:"), c.Requests) << c.Flags;
    }
}

}  // namespace
}  // namespace halvex
