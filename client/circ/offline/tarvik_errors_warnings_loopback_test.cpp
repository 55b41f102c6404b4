// The review of what processing left, against the stand-in: entries as the
// server sends them, the library's and all, the window's rows and details,
// its print title, and the generator's lines.

#include <gtest/gtest.h>

#include "client/circ/circ_modules.h"
#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/tarvik_errors_warnings.h"
#include "client/circ/offline/tarvik_errors_warnings_display.h"
#include "client/circ/offline/tarvik_export.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/output/export/generator_test_support.h"
#include "client/protocol/new_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace offline_testing;

// Runs each test against a desk whose handler is installed as the global connection handler. The
// generator's labels and amounts go through global module pointers, so SetUp makes those modules
// and TearDown has to take them away again before the next test.
class TarvikReviewLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetConnectionHandler(&desk_.Handler());
        // The returned count is not needed. Finding inserts straight into offline_findings, so
        // this call has to come before the first Finding.
        server::OfflineUploadCount(desk_.Catalogue());  // the tables
        // The labels come from the print strings, as program start makes them.
        CircPrintStringsModule = Create<TCircPrintStringsModule>(&Application());
        // WriteEntry leaves out the amount line while this pointer is null, so the generator test
        // depends on it.
        GeneralDataModule = Create<TGeneralDataModule>(&Application());
    }
    void TearDown() override
    {
        // Each module is freed and its pointer cleared at once: PrintLabel and WriteEntry test
        // these pointers for null, and a stale one would pass that test.
        TComponent::Free(CircPrintStringsModule);
        CircPrintStringsModule = nullptr;
        TComponent::Free(GeneralDataModule);
        GeneralDataModule = nullptr;
        // The handler belongs to desk_, which is destroyed only after TearDown, so the global
        // pointer is dropped while the handler still exists.
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    // A finding as processing keeps it; paid < 0: no amount.
    void Finding(const char* kind, int location, int type, const std::string& messages, int64_t paid = -1)
    {
        // The row is inserted directly, without any upload or processing. User 1, patron P0001,
        // the item and the time are the same for every finding; a test varies only kind, location,
        // type, messages and amount.
        desk_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement add(db, "INSERT INTO offline_findings(kind, at, transaction_id, location, user, patron,"
                                       " item, type, messages, paid) VALUES (?, '2026-12-17 09:00:00', '1.1', ?, 1,"
                                       " 'P0001', '31000000000018', ?, ?, ?)");
            // The numbers count the question marks from 1: kind, location, type, messages, paid.
            add.Bind(1, std::string(kind)).Bind(2, int64_t{location}).Bind(3, int64_t{type}).Bind(4, messages);
            // An unbound parameter is NULL in SQLite, which reads back as no amount at all.
            // Binding 0 instead would store an amount of zero.
            if (paid >= 0) add.Bind(5, paid);
            add.Run();
        });
    }

    TOfflineFolder folder_{"tarvikreview"};
    TOfflineDesk desk_;
};

// Of the three errors, 10001 and 10002 belong to library 10000 and 20001 to library 20000, so the
// full list has three entries and the library list two.
TEST_F(TarvikReviewLoopback, TheLibraryOfTheLoginLocationAndAllLocations)
{
    Finding("E", 10001, 2, "Patron barcode P9 is not known");
    Finding("E", 10002, 7, "first\nsecond");
    Finding("E", 20001, 5, "The payment of 12.00 is more than the 0.00 owed", 1200);
    TTarvikErrorsWarningsManager manager(desk_.Connection());
    ASSERT_TRUE(manager.LoadErrors(desk_.Connection()));
    const TTarvikEntries all = manager.GetErrors(false);
    // An ASSERT and not an EXPECT, because the lines below index into the list.
    ASSERT_EQ(all.size(), 3u);
    // alice logs in at 10000: the library 10000 to 19999.
    const TTarvikEntries library = manager.GetLibraryErrors(false);
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(library[0]->GetLocation(), 10001);
    EXPECT_EQ(library[1]->GetLocation(), 10002);
    // The stored text is split at the line break: "first\nsecond" becomes two messages.
    EXPECT_EQ(all[1]->GetMessages(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(all[0]->GetAmountPaid(), nullptr);
    ASSERT_NE(all[2]->GetAmountPaid(), nullptr);
    // The finding holds 1200 and the entry reports 12. Both sides are normalized so that a
    // different number of decimals cannot make equal amounts differ.
    EXPECT_EQ(all[2]->GetAmountPaid()->GetValue().Normalized(), TDecimalAmount::Parse("12").Normalized());
    EXPECT_EQ(all[0]->GetTimestamp(), "2026-12-17 09:00:00");
    EXPECT_EQ(all[0]->GetPatronBarcode(), "P0001");
    // No warnings: nothing found and nothing to report.
    EXPECT_FALSE(manager.LoadWarnings(desk_.Connection()));
    // The three rows of kind E are still in the table and were loaded before, yet they do not
    // count as warnings.
    EXPECT_EQ(manager.GetDiagnosticCount(), 0);
}

TEST_F(TarvikReviewLoopback, EntriesAndTextsByTheirRules)
{
    EXPECT_THROW(TTarvikErrorsWarningsFactory::CreateEntry(nullptr), EXarInvalidData);
    struct TCase {
        std::int32_t Location, Library;
    };
    // The library is the location rounded down to a multiple of 10000: 19999 gives 10000, 20001
    // gives 20000, and 10000 is its own library.
    for (const TCase c : {TCase{10005, 10000}, TCase{10000, 10000}, TCase{19999, 10000}, TCase{20001, 20000}})
        EXPECT_EQ(LibraryOfLocation(c.Location), c.Library) << c.Location;
    EXPECT_EQ(TTarvikTransactionTypeTranslator::GetTypeText(1), "Check-in");
    EXPECT_EQ(TTarvikTransactionTypeTranslator::GetTypeText(2), "Check-out");
    // A type without a text of its own is shown as its number.
    EXPECT_EQ(TTarvikTransactionTypeTranslator::GetTypeText(7), "7");
    EXPECT_EQ(TTarvikDiagnosticFormatter::FormatMessages({"one"}), "one");
    // A single message stays bare, but with two or more each one ends in a line break, the last
    // included. No messages give an empty text.
    EXPECT_EQ(TTarvikDiagnosticFormatter::FormatMessages({"one", "two"}), "one\r\ntwo\r\n");
    EXPECT_EQ(TTarvikDiagnosticFormatter::FormatMessages({}), "");
}

// The three warnings lie in two libraries, so the row count tells which list is shown: two for the
// library of the login location, three for all.
TEST_F(TarvikReviewLoopback, TheWindowListsTheLibraryThenAllAndShowsTheDetails)
{
    Finding("W", 10001, 1, "Item 31000000000018 came back 3 days late (due 2026-12-14)");
    Finding("W", 10000, 7, "first\nsecond");
    Finding("W", 20000, 2, "Item 31000000000026 was checked out to patron P0002; that loan was ended");
    TTarvikErrorsWarningsManager manager(desk_.Connection());
    ASSERT_TRUE(manager.LoadWarnings(desk_.Connection()));
    auto* window = Create<TTarvikErrorsWarningsDisplay>(&Application());
    window->SetConnection(desk_.Connection());
    window->SetLists(manager.GetWarnings(false), manager.GetLibraryWarnings(false), false);
    window->Show();
    ProcessEvents();
    ASSERT_EQ(window->PrintTree->GetTotalCount(), 2);
    // Until a header is clicked the rows keep the order of the findings, so the second row is the
    // one at 10000 with two messages.
    TVirtualNode* second = window->PrintTree->GetNext(window->PrintTree->GetFirst());
    EXPECT_EQ(window->PrintTree->GetText(second, 0), "Main Library");
    EXPECT_EQ(window->PrintTree->GetText(second, 1), "Archer, Alice");
    EXPECT_EQ(window->PrintTree->GetText(second, 5), "7");
    // Column 6 is the amount, empty because this finding was stored without one.
    EXPECT_EQ(window->PrintTree->GetText(second, 6), "");
    // Moving the focus fills the details below, one item for each message of the row.
    window->PrintTree->SetFocusedNode(second);
    ASSERT_EQ(window->DiagnosticsView->GetItems().GetCount(), 2);
    EXPECT_EQ(window->DiagnosticsView->GetItems().GetItem(1)->GetSubItems()[0], "second");
    EXPECT_EQ(window->PrintTitle(), "Main Library and sublocations");

    // The login location is the same: the radio button only switches lists.
    window->ViewAllEntriesRadioButton->SetChecked(true);
    ProcessEvents();
    // The finding at 20000 joins the two of the library.
    EXPECT_EQ(window->PrintTree->GetTotalCount(), 3);
    EXPECT_EQ(window->PrintTitle(), "all locations");
    // Sorting by Location, again reversed; printing follows the tree.
    window->PrintTree->OnHeaderClick(window->PrintTree, 0);
    // The sort goes by the shown name and not by the number: Branch, County, Main puts 10001 ahead
    // of 10000.
    EXPECT_EQ(window->EntriesInOrder().front()->GetLocation(), 10001);  // "Branch Library"
    // A second click on the same header turns the order round, which brings "Main Library" to the
    // front.
    window->PrintTree->OnHeaderClick(window->PrintTree, 0);
    EXPECT_EQ(window->EntriesInOrder().front()->GetLocation(), 10000);  // "Main Library"
    // Another column starts ascending again. Types are compared as shown texts, and a digit sorts
    // before a letter.
    window->PrintTree->OnHeaderClick(window->PrintTree, 5);
    EXPECT_EQ(window->EntriesInOrder().front()->GetTransactionType(), 7);  // "7" before "Check-in"
    window->Close();
    ProcessEvents();
}

TEST_F(TarvikReviewLoopback, TheGeneratorWritesEachEntryAsLabelledLines)
{
    Finding("E", 10000, 7, "first\nsecond");
    Finding("E", 10000, 5, "paid too much", 1250);
    TTarvikErrorsWarningsManager manager(desk_.Connection());
    ASSERT_TRUE(manager.LoadErrors(desk_.Connection()));
    TTarvikErrorsExportDataSet data(manager.GetErrors(false), "Main Library and sublocations", desk_.Connection());
    EXPECT_EQ(data.GetFormatName(), "Tarvik Errors");
    // Two entries have the indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(data.GetEntry(2), nullptr);
    TTarvikGenerate generator;
    EXPECT_EQ(generator.GetFormatName(), "Tarvik Log File");
    EXPECT_TRUE(generator.SupportsDataSet(data));
    const std::string path = folder_.File("log.txt");
    generator.SetDataSet(&data);
    // Data set and formatter must both be in place before Generate: GenerateBody throws without
    // the one and WriteEntry writes nothing without the other.
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
    generator.Generate();
    const std::string text = Slurp(path);
    const auto has = [&](const std::string& piece) { return text.find(piece) != std::string::npos; };
    EXPECT_EQ(TFormatGenerator::HeadingOf(data), "Tarvik Errors from Main Library and sublocations");
    EXPECT_TRUE(has("Location:")) << text;
    EXPECT_TRUE(has("Diagnostic Codes:")) << text;
    EXPECT_TRUE(has("first")) << text;
    EXPECT_TRUE(has("second")) << text;
    // Only the payment has an amount line.
    const size_t amount = text.find("Amount Paid:");
    ASSERT_NE(amount, std::string::npos) << text;
    EXPECT_EQ(text.find("Amount Paid:", amount + 1), std::string::npos) << text;
    // Entries are written in list order, so the amount of the second one stands after the messages
    // of the first.
    EXPECT_GT(amount, text.find("first"));

    // TExportText is a data set of another type. The generator says that it does not support it
    // and also refuses to take it.
    TExportText other(std::vector<std::string>{}, "not mine");
    EXPECT_FALSE(generator.SupportsDataSet(other));
    EXPECT_ANY_THROW(generator.SetDataSet(&other));
}

}  // namespace
}  // namespace halvex
