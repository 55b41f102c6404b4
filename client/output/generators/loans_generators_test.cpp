// The loan and page slips on the stand-in's request lines: the labels of
// the server's layout or of the user's setup, an empty label left out, the
// single line's columns (six of 16, seven of 15 after the warning, none
// without labels), "Selected Records", a title that is not found, a
// holdings line passed over with a log line, and an unknown kind stopping.

#include "client/output/generators/loans_generators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/loans/loan_form.h"
#include "client/output/export/export_loans.h"
#include "client/output/generators/circ_output_test_support.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/loans.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/logger.h"
#include "utilities/settings/loan_pages_setup_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::TPlacingFormatter;

// Each test gets a server of its own holding the demo loans and talks to it through a real login.
// The usual path is LogIn(), then Lines() to read a library's requests, then Place() to turn them
// into text. Server parameters a test wants changed have to be loaded before LogIn(), because that
// is where the client asks for them.
class LoanSlips : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Registration comes before any search, as Lines() relies on the found record being a
        // TXarRecCircLoan and reports no lines at all when the cast fails.
        RegisterCirculationClasses();
        // Titles come as OPAC records with their items, as the program reads them.
        RegisterOPACRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Parameters().LoadText("0 137 tree 1\n0 166 tree 1\n", "loans");
        server_->Catalogue().Circulation().LoadDemo();
    }
    void TearDown() override
    {
        // An expected message that never appeared is reported here. The request lines go next,
        // while the server and the connection they were read with are still there.
        Responder().VerifyAndClear();
        lines_.clear();
        server_.reset();
        TUiTest::TearDown();
    }
    void LogIn()
    {
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret", "DEFAULT");
        // Number 111 in this list is the one two tests overwrite to take the server's loan labels
        // away, so their LoadText() call stands before LogIn().
        connection_->RequestParameters(0, {2, 3, 4, 9, 17, 18, 23, 101, 111, 185});
    }
    // The request lines of a library, kept for the test.
    std::vector<TXarLoanData*> Lines(int library)
    {
        // The returned pointers are borrowed: lines_ owns the entries until TearDown(). A second
        // call adds new entries and leaves the earlier ones in place, since growing lines_ moves
        // the unique_ptrs and not the objects behind them.
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection_), ":LOANS",
                                                          std::to_string(library), 205, kCircLoansSyntax);
        search->Execute();
        std::vector<TXarLoanData*> lines;
        auto* record = dynamic_cast<TXarRecCircLoan*>(search->FindRecord(1));
        // Without a loan record the result is empty, so callers check the size before they index
        // into it.
        if (!record) return lines;
        for (int i = 0; i < record->GetField(2); ++i) {
            lines_.push_back(record->GetEntry(i, connection_));
            lines.push_back(lines_.back().get());
        }
        return lines;
    }
    void AddLine(const server::TNewLoanLine& line)
    {
        // The line goes straight into the server's database. Entries already read do not change,
        // so a test that adds a line after reading has to call Lines() again.
        server_->Catalogue().WithDatabase([&](sqlite3* db) { server::AddLoanLine(db, line, Now()); });
    }
    // Every setup label empty but the first count of the single line's order.
    static void KeepSetupLabels(int count)
    {
        // The position in this list decides what a count means: 6 keeps ShelvingLocation to
        // PatronName, and Title, the fifth, is present from a count of 5 on.
        static const char* kOrder[] = {"ShelvingLocation", "CollectionCode", "CallNumber", "Author", "Title",
                                       "PatronName", "PickUpLocation", "RequestDate", "ItemBarcode", "BibId",
                                       "Units", "Copies", "CopyNumber", "SecondCallNumber", "ItemClass",
                                       "AVAccessionNumber", "NonParameterizedShelfLoc", "Edition",
                                       "GroupRequestIndicator"};
        TLoansPagesSetupRegistryInterface setup;
        // All nineteen labels are written on each call, the empty ones too, so a case with fewer
        // labels does not inherit any from the case before it.
        for (int i = 0; i < 19; ++i) setup.SetLabel(kOrder[i], i < count ? std::string(kOrder[i]) + ":" : "");
    }
    std::vector<std::string> Place(TLoansGenerator& generator, TExportLoanData& data, int option = 0)
    {
        // Option, data set and formatter are all in place before Generate() runs. The call is
        // virtual, so a TLoansCustomGenerator passed by its base reference still prints its single
        // lines. Whether page headers are wanted is read from the formatter afterwards.
        auto formatter = std::make_shared<TPlacingFormatter>();
        generator.SetOption(option);
        generator.SetDataSet(&data);
        generator.SetFormatter(formatter);
        generator.Generate();
        printHeaders_ = formatter->PrintHeaders;
        return formatter->Lines;
    }
    // The slips of the item details: the lines between the empty lines.
    static std::vector<std::vector<std::string>> Slips(const std::vector<std::string>& lines)
    {
        // An empty line opens a new slip unless the last one is still empty, so runs of empty
        // lines count once: "", "A", "B", "", "", "C" gives {A, B} and {C}. The first line must be
        // empty, as text needs an open slip to go into. An empty slip left at the end is dropped.
        std::vector<std::vector<std::string>> slips;
        for (const std::string& line : lines) {
            if (line.empty()) {
                if (slips.empty() || !slips.back().empty()) slips.emplace_back();
            } else {
                slips.back().push_back(line);
            }
        }
        if (!slips.empty() && slips.back().empty()) slips.pop_back();
        return slips;
    }
    static bool Has(const std::vector<std::string>& slip, const std::string& text)
    {
        // Only a match at the start of a line counts. As placed lines end in their extent, such as
        // "@0-100", a text that includes it checks the position as well.
        return std::any_of(slip.begin(), slip.end(), [&](const std::string& l) { return l.find(text) == 0; });
    }

    // Declared first, so the temporary folders exist before the server and the connection handler
    // are built and go away after them.
    testing_support::TTemporaryUserFolders folders_{"loan-slips"};
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::vector<std::unique_ptr<TXarLoanData>> lines_;
    bool printHeaders_ = true;
};

TEST_F(LoanSlips, ItemDetailsWithTheServersLabelsKeepEachSlipOnItsOwnTitle)
{
    LogIn();
    // The title that is not found first, then the Main Library's lines (one
    // of them names a holdings record).
    std::vector<TXarLoanData*> lines = Lines(10002);
    // The checks on slips[0] further down depend on this library giving exactly one line, which
    // then stays at the front.
    ASSERT_EQ(lines.size(), 1u);
    for (TXarLoanData* line : Lines(10000)) lines.push_back(line);
    auto logger = std::make_shared<TMemoryLogger>();
    // The logger is global, so it is set only around the generation and taken back before the
    // checks, which read the text from the test's own pointer.
    SetLogger(logger);
    TExportLoanData data(lines, connection_, "Outstanding Loans/Pages - Main Library");
    TLoansGenerator generator;
    const std::vector<std::string> placed = Place(generator, data);
    SetLogger(nullptr);
    EXPECT_FALSE(printHeaders_);
    EXPECT_NE(logger->GetText().find("names a holdings record"), std::string::npos) << logger->GetText();
    const auto slips = Slips(placed);
    // The line without a title and the one naming a holdings record still get a slip each, which
    // is why the two lists can be compared by index.
    ASSERT_EQ(slips.size(), lines.size());
    for (size_t i = 0; i < slips.size(); ++i) {
        // The server's labels ("Title:"), each slip with its own request's title.
        EXPECT_TRUE(Has(slips[i], "Title: " + lines[i]->GetText(3) + "@0-100")) << i;
        EXPECT_TRUE(Has(slips[i], "Author: " + lines[i]->GetText(2) + "@0-100")) << i;
    }
    // No title, so no item: no barcode or copy; its number as the record's.
    EXPECT_FALSE(Has(slips[0], "Item "));
    EXPECT_TRUE(Has(slips[0], "Record  999999@0-100"));
    // "Patron Name: " begins the line that the user's setup would print, so its absence shows that
    // the setup's labels were not mixed in with the server's.
    for (const auto& slip : slips) EXPECT_FALSE(Has(slip, "Patron Name: "));
}

TEST_F(LoanSlips, WithoutTheServersLayoutTheSetupsLabelsAndAnEmptyOneLeftOut)
{
    server_->Parameters().LoadText("0 111 tree [1 \"Patron:\"]\n", "no loan layout");
    LogIn();
    TLoansPagesSetupRegistryInterface().SetLabel("Author", "");
    std::vector<TXarLoanData*> lines = Lines(10000);
    ASSERT_FALSE(lines.empty());
    // Shortening the vector drops only borrowed pointers; lines_ still owns the other entries.
    lines.resize(1);
    TExportLoanData data(lines, connection_, "Outstanding Loans/Pages - Main Library");
    TLoansGenerator generator;
    const auto slips = Slips(Place(generator, data));
    ASSERT_EQ(slips.size(), 1u);
    EXPECT_TRUE(Has(slips[0], "Title:  " + lines[0]->GetText(3) + "@0-100"));
    EXPECT_TRUE(Has(slips[0], "Patron Name:  " + lines[0]->GetText(5) + "@0-100"));
    // The colon is left out on purpose of the match, so an Author line is caught whatever spacing
    // follows its label.
    EXPECT_FALSE(Has(slips[0], "Author"));
}

TEST_F(LoanSlips, TheSingleLineDividesTheLineAmongTheLabels)
{
    server_->Parameters().LoadText("0 111 tree [1 \"Patron:\"]\n", "no loan layout");
    LogIn();
    std::vector<TXarLoanData*> lines = Lines(20000);
    ASSERT_FALSE(lines.empty());
    struct TCase {
        int Labels;
        bool Warning;
        std::string Header;
    };
    // With six columns, column i starts at 16 * i and ends 14 further: Title, i = 4, takes 64-78.
    // With seven, the step is 15 and the end 13 further: PickUpLocation, i = 6, takes 90-103.
    // Eight labels give the same header as seven, because the eighth is not shown.
    const std::vector<TCase> cases{
        {6, false,
         "*ShelvingLocation:@0-14 | *CollectionCode:@16-30 | *CallNumber:@32-46 | *Author:@48-62 | "
         "*Title:@64-78 | *PatronName:@80-94"},
        {7, true,
         "*ShelvingLocation:@0-13 | *CollectionCode:@15-28 | *CallNumber:@30-43 | *Author:@45-58 | "
         "*Title:@60-73 | *PatronName:@75-88 | *PickUpLocation:@90-103"},
        {8, true,
         "*ShelvingLocation:@0-13 | *CollectionCode:@15-28 | *CallNumber:@30-43 | *Author:@45-58 | "
         "*Title:@60-73 | *PatronName:@75-88 | *PickUpLocation:@90-103"},
        // No label at all: no columns, and no division by zero.
        {0, false, ""},
    };
    for (const TCase& c : cases) {
        KeepSetupLabels(c.Labels);
        if (c.Warning)
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                                      "All of the fields configured for loans/pages output cannot be displayed. In "
                                      "order to show as much data as possible, only the first 7 fields will be "
                                      "displayed.");
        // Data set and generator are new for each case, so columns built for one label count
        // cannot reach the next.
        TExportCustomLoanData data(lines, connection_, "Outstanding Loans/Pages - County Library");
        TLoansCustomGenerator generator;
        const std::vector<std::string> placed = Place(generator, data);
        // Verifying inside the loop ties a missing warning to the case that should have shown it.
        Responder().VerifyAndClear();
        EXPECT_TRUE(printHeaders_);
        // One header row and one row per request are written even with no labels; in that case
        // they are empty lines.
        ASSERT_EQ(placed.size(), 1 + lines.size()) << c.Labels;
        EXPECT_EQ(placed[0], c.Header) << c.Labels;
        const std::string title = lines[0]->GetText(3);
        if (c.Labels >= 5) { EXPECT_NE(placed[1].find(" | " + title + "@"), std::string::npos) << placed[1]; }
        if (c.Labels == 0) { EXPECT_EQ(placed[1], ""); }
        // Each placed cell carries one "@", so seven of them in a row show that the eighth field
        // is left out of the data too, not just out of the header.
        if (c.Labels == 8) { EXPECT_EQ(std::count(placed[1].begin(), placed[1].end(), '@'), 7) << placed[1]; }
    }
}

TEST_F(LoanSlips, SelectedRecordsPrintsOnlyTheWindowsSelectedRequests)
{
    LogIn();
    TCircLoansForm* form = ShowLoansForLibrary(connection_, 10000);
    ASSERT_NE(form, nullptr);
    ui::TListItems& rows = form->OutstandingListView->GetItems();
    ASSERT_GE(rows.GetCount(), 3);
    // Exactly the third row is selected. The selection stays as it is for both options, so option
    // 0 has to ignore it to print every row.
    for (int i = 0; i < rows.GetCount(); ++i) rows.GetItem(i)->SetSelected(i == 2);
    for (const auto& [option, slips] : {std::pair{1, 1}, std::pair{0, rows.GetCount()}}) {
        // This data set is built from the list view instead of a vector of lines, which gives it a
        // selection to read.
        TExportLoanData data(form->OutstandingListView, connection_, "Outstanding Loans/Pages - Main Library");
        TLoansGenerator generator;
        const auto placed = Slips(Place(generator, data, option));
        EXPECT_EQ(static_cast<int>(placed.size()), slips) << option;
        if (option == 1) {
            EXPECT_TRUE(Has(placed[0], "Title: " + form->LineOf(rows.GetItem(2))->GetText(3) + "@0-100"));
        }
    }
    form->Release();
    // The window's pending events run here, while the server is still up.
    ui::testing::ProcessEvents();
}

TEST_F(LoanSlips, ARequestNamesItsOwnItemOneWithoutItemSaysSoAndAnUnknownKindStops)
{
    // The second copy of a title of several, by its barcode.
    std::string second;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        // The inner query takes the lowest record with more than one item, the outer one its
        // second item by id. The second matters: LoanItem() falls back to the first item, so a
        // first copy's barcode would pass even if the barcode were ignored.
        server::TStatement s(db, "SELECT barcode FROM items WHERE record = (SELECT record FROM items GROUP BY record"
                                 " HAVING COUNT(*) > 1 ORDER BY record LIMIT 1) ORDER BY id LIMIT 1 OFFSET 1");
        if (s.Step()) second = s.Text(0);
    });
    ASSERT_FALSE(second.empty());
    server::TNewLoanLine copy;
    copy.Library = 20000;
    copy.Title = "Record view demonstration title";
    copy.PatronBarcode = "P0156";
    copy.IdKind = 127;
    copy.Identifier = second;
    copy.Expires = "20991231000000";
    AddLine(copy);
    server::TNewLoanLine missing;
    missing.Library = 20000;
    missing.Title = "Never catalogued";
    missing.PatronBarcode = "P0156";
    missing.IdKind = 101;
    missing.Identifier = "888888";
    missing.Level = 2;
    missing.Expires = "20991231000000";
    AddLine(missing);
    LogIn();
    std::vector<TXarLoanData*> lines = Lines(20000);
    // The library also has its demo requests, so the two added ones are picked out by their
    // identifier, text 9.
    TXarLoanData *added = nullptr, *byCopy = nullptr;
    for (TXarLoanData* line : lines) {
        if (line->GetText(9) == "888888") added = line;
        if (line->GetText(9) == second) byCopy = line;
    }
    ASSERT_NE(added, nullptr);
    ASSERT_NE(byCopy, nullptr);
    {
        TExportLoanData data({byCopy}, connection_, "Outstanding Loans/Pages - County Library");
        TLoansGenerator generator;
        const auto slips = Slips(Place(generator, data));
        ASSERT_EQ(slips.size(), 1u);
        EXPECT_TRUE(Has(slips[0], "Item  " + second + "@0-100")) << ::testing::PrintToString(slips[0]);
    }
    {
        TExportLoanData data({added}, connection_, "Outstanding Loans/Pages - County Library");
        TLoansGenerator generator;
        const auto slips = Slips(Place(generator, data));
        ASSERT_EQ(slips.size(), 1u);
        EXPECT_TRUE(Has(slips[0], "An item record was not found for this Bib-id: 888888@0-100"))
            << ::testing::PrintToString(slips[0]);
    }
    server::TNewLoanLine odd = missing;
    odd.IdKind = 105;
    odd.Identifier = "777";
    AddLine(odd);
    // The new line is in the database only, hence the second read. The whole library's list is
    // then generated, and the one line of unknown kind is enough to stop it.
    lines = Lines(20000);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "A loan item request has an unknown id number: 777");
    TExportLoanData data(lines, connection_, "Outstanding Loans/Pages - County Library");
    TLoansGenerator generator;
    // Both signs are required: the exception here, and the error message, which TearDown()
    // verifies.
    EXPECT_THROW(Place(generator, data), Exception);
}

}  // namespace
}  // namespace halvex
