// "Save as CSV" of the acquisitions search results: the heading line of
// each kind, fields quoted only when they must be (so a spreadsheet reads
// the rows back), dates without time, rows without a record left out, and
// the results window's tab saved through the file dialog into a real file.
#include "client/acqz/search/acq_search_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/search/acq_search_response_form.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/generators/circ_output_test_support.h"
#include "client/output/formatters/pse_formatter.h"
#include "client/output/record_commands.h"
#include "client/output/record_output.h"
#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Builds an invoice hit element by element, then sends it through RoundTrip and CreateRecord so
// that it comes back as the class its schema names; CSVFields would leave out a plain generic
// record. Vendor, order id, line number, status and quantity are not set, which is why the
// expected rows hold blanks and zeros there.
TPartialPtr<TXarGenericRecord> InvoiceHit(const std::string& title, TDateTime date, int64_t hundredths)
{
    auto hit = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TXarTaggedElement* root = hit->GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kInvoiceSearchRespSchema)), 1, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue("INV-1"), 4, 14, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(title), 4, 5, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue("EUR"), 4, 19, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(date), 4, 15, -1, false, root);
    TCurrencyUnit amount;
    // The amount is whole units with 2 decimals: 1850 means 18.50.
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode("EUR");
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(int32_t{17}));
    element->SetIntUnitContent(amount.GetIntUnitRecord());
    root->AddElement(std::move(element));
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*root->GetElementList()));
}

std::string ReadFile(const std::string& name)
{
    // Binary mode keeps each CR LF as it is in the file; text mode would turn it into a single LF
    // on Windows, and the comparisons with "\r\n" would fail.
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AcqSearchExportTest : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        TRequestWindowTest::SetUp();
        folders_.emplace("acqsearchexport");
        // The base SetUp has to come first, as it provides server_; the orders are in the
        // catalogue before the session that searches them logs on.
        server::AddDemoAcqSearchOrders(server_->Catalogue());
        LogOn("alice", "secret");
    }
    void TearDown() override
    {
        // Pending events run while the windows still exist. The windows were shown on the
        // session's connection, so they are freed before the base class tears down, and the folder
        // holding the written files goes last.
        ui::testing::ProcessEvents();
        while (ui::TForm* form = FindFormByClass("TAcqSearchResponseForm")) ui::TComponent::Free(form);
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
        SetRecordOutput(nullptr);
        TRequestWindowTest::TearDown();
        folders_.reset();
    }
    std::string Path(const std::string& name) const { return folders_->Root() + "/" + name; }
    // The purchase orders of the bulk order 230's lines, searched and shown.
    TAcqSearchResponseForm* ShowBulkOrders()
    {
        auto manager = std::make_shared<TAcqSearchFiltersManager>();
        manager->SetConnection(&session_->Connection());
        manager->AddKeywordTerm(5057, "230", -1);
        manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
        TAcqSearchResponseForm* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), manager);
        // Lets the events queued while the window opened run before a test looks at its rows.
        ui::testing::ProcessEvents();
        return form;
    }
    // The lines the generator writes into a file of the records.
    std::string Written(int kind, std::vector<TXarRecord*> records, const std::string& name,
                        TWriteMode mode = TWriteMode::wmOverwrite)
    {
        // The generator gets only a raw pointer, so this shared pointer must keep the data set
        // alive for the whole run.
        auto data = std::make_shared<TExportAcqSearchData>(std::move(records), &session_->Connection(), "", kind);
        TAcqSearchCSVGenerator generator;
        generator.SetDataSet(data.get());
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(Path(name), mode, false));
        generator.Generate();
        // Read while the generator still exists, so the text has to be in the file by the time
        // Generate returns, not only once the formatter is destroyed.
        return ReadFile(Path(name));
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

TEST_F(AcqSearchExportTest, EachKindsHeadingLine)
{
    // Spelled out instead of taken from HeadingLine, so that a moved or missing key fails here.
    const char* const expected[] = {
        "Fiscal Year,Account Number,Account Name,Location",
        "Group,Title,Quantity,Date,Status,Requesting Staff,Vendor",
        "PO ID,PO Line Number,Title,Date,Status,Vendor,Quantity,Price,Currency",
        "PO ID,PO Line Number,Title,Vendor,Quantity,Status,Condition",
        "Vendor,Invoice ID,PO ID,PO Line Number,Title,Date,Status,Price,Quantity,Currency",
        "Voucher ID,Date,Invoice ID,Vendor,Currency",
    };
    // All six kinds write to the same file name. The default mode overwrites, so nothing of the
    // kind before is left in the comparison.
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(TAcqSearchCSVGenerator::HeadingLine(kind), expected[kind]) << kind;
        // An empty list: the heading alone.
        EXPECT_EQ(Written(kind, {}, "empty.csv"), std::string(expected[kind]) + "\r\n") << kind;
    }
}

TEST_F(AcqSearchExportTest, AppendingPutsASecondHeadingAfterTheRowsThere)
{
    TDateTime day = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 3, 4, day));
    auto hit = InvoiceHit("Plain", day, 100);
    const std::string first = Written(4, {hit.get()}, "twice.csv");
    const std::string both = Written(4, {hit.get()}, "twice.csv", TWriteMode::wmAppend);
    // The generator writes its heading on every run without looking at what the file holds, so an
    // appended file is the same text twice.
    EXPECT_EQ(both, first + first);
}

TEST_F(AcqSearchExportTest, FieldsAreQuotedOnlyWhenTheyMustBeAndDatesHaveNoTime)
{
    TDateTime day = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 3, 4, day));
    // The title and price put into the hit, then the two fields as the file must show them.
    struct TCase {
        const char* title;
        int64_t hundredths;
        const char* titleField;
        const char* priceField;
    };
    // Each reason for quotes appears once: a comma, a double quote (doubled inside) and a line
    // break in the title, and in the last case the thousands separator, as 123450 hundredths print
    // as "EUR 1,234.50".
    const TCase cases[] = {
        {"Plain", 1850, "Plain", "EUR 18.50"},
        {"War, and Peace", 1850, "\"War, and Peace\"", "EUR 18.50"},
        {"The \"Sea\"", 1850, "\"The \"\"Sea\"\"\"", "EUR 18.50"},
        {"Two\r\nlines", 1850, "\"Two\r\nlines\"", "EUR 18.50"},
        {"Dear", 123450, "Dear", "\"EUR 1,234.50\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Adding 0.75 makes the time 18:00. The expected text is formatted from the bare day, so a
        // time in the file would fail the test.
        auto hit = InvoiceHit(c.title, day + 0.75, c.hundredths);
        // The null entry must leave no trace: the check below compares everything after the
        // heading, so even a blank line for it would show.
        const std::string file = Written(4, {hit.get(), nullptr}, "invoices.csv");
        const std::string heading = TAcqSearchCSVGenerator::HeadingLine(4) + "\r\n";
        // Stops the test here on a wrong heading; substr below would throw if the file were
        // shorter than the heading.
        ASSERT_EQ(file.rfind(heading, 0), 0u) << file;
        EXPECT_EQ(file.substr(heading.size()), std::string(",INV-1,,0,") + c.titleField + "," +
                                                   FormatDateTime(FormatSettings().ShortDateFormat, day) + ",," +
                                                   c.priceField + ",0,EUR\r\n");
    }
}

TEST_F(AcqSearchExportTest, TheResultsTabIsSavedIntoTheChosenFile)
{
    InstallRecordCommands();
    auto manager = std::make_shared<TAcqSearchFiltersManager>();
    manager->SetConnection(&session_->Connection());
    manager->AddKeywordTerm(4, "sea", -1);
    manager->AddKeywordTerm(4, "peace", 1);
    manager->SetFlag(TAcqSearchFlag::SearchPurchaseOrders, true);
    TAcqSearchResponseForm* form = TAcqSearchResponseForm::ShowResults(&session_->Connection(), manager);
    ui::testing::ProcessEvents();
    // The save takes the hits of the active tab, so the orders' tab has to be in front before
    // anything else is worth checking.
    ASSERT_EQ(form->ResultsPageControl->GetActivePage(), form->PurchaseOrdersSheet);
    // The order numbers' column sorted the other way first: the file keeps the shown order.
    form->PurchaseOrderTree->OnHeaderClick(form->PurchaseOrderTree, 0);
    form->PurchaseOrderTree->OnHeaderClick(form->PurchaseOrderTree, 0);
    // The answer to the dialog must be ready before the action opens it. The name has no
    // extension, yet the file is read back as orders.csv, so the save has to add it.
    ui::testing::Responder().ExpectSaveFile(Path("orders"));
    form->SaveAsCSVActionExecute();
    ui::testing::Responder().VerifyAndClear();
    const std::string file = ReadFile(Path("orders.csv"));
    std::vector<std::string> lines;
    // Takes only text that ends in CR LF, so a last line without one would be missing from the
    // count. The search goes on 2 characters after each match, past the line end.
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u) << file;
    EXPECT_EQ(lines[0], TAcqSearchCSVGenerator::HeadingLine(2));
    // Descending by order number: ED comes before AB, and AB/PF before AB/100 because letters sort
    // after digits here.
    EXPECT_EQ(lines[1].rfind("ED / 5500,1,War and Peace,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("AB/PF-5301,1,", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("AB/100,2,", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(",EUR 18.50,EUR"), std::string::npos) << lines[3];
}

TEST_F(AcqSearchExportTest, TheHeadingIsInTheUsersLanguage)
{
    std::vector<std::string> sections;
    // An empty answer means no translation, so the other headings keep their English text. The
    // section names are kept to check where the texts are looked up.
    SetMessageTranslator([&](const std::string& section, const std::string& key, const std::string&) -> std::string {
        sections.push_back(section);
        return key == "Title" ? "Titel" : key == "InvoiceID" ? "Rechnung, Nr." : "";
    });
    const std::string heading = TAcqSearchCSVGenerator::HeadingLine(4);
    // Removed before the checks, because the translator refers to the local list of sections and
    // must not outlive this test.
    SetMessageTranslator(nullptr);
    // A comma in a translation is quoted, so the heading keeps its columns.
    EXPECT_EQ(heading, "Vendor,\"Rechnung, Nr.\",PO ID,PO Line Number,Titel,Date,Status,Price,Quantity,Currency");
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front(), "AcqSearchStrings");
}

// Lines as a file formatter takes them; it stops, as Abort does, after a number of them.
class TStoppingLines : public output_test::TPlacingFormatter, public IFileFormatter {
public:
    // The line is stored before the abort, so the one that reaches the limit still counts as
    // written. Aborting makes the formatter inactive, which the generator notices before its next
    // record. A StopAfter of 0 never aborts.
    void WriteLine(const std::string& text) override
    {
        Written.push_back(text);
        if (StopAfter > 0 && static_cast<int>(Written.size()) >= StopAfter) Abort();
    }
    std::vector<std::string> Written;
    int StopAfter = 0;
};

TEST_F(AcqSearchExportTest, AnAbortStopsAfterTheRowsWrittenAndOnlyFileFormattersTakeRows)
{
    TDateTime day = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 3, 4, day));
    // This list owns the hits while the next one holds bare pointers to them for the data set, so
    // it has to outlive every run below.
    std::vector<TPartialPtr<TXarGenericRecord>> hits;
    std::vector<TXarRecord*> records;
    for (const char* title : {"One", "Two", "Three", "Four"}) {
        hits.push_back(InvoiceHit(title, day, 100));
        records.push_back(hits.back().get());
    }
    // Makes a new data set and generator each time, so an abort in one run cannot carry over to
    // the next.
    const auto run = [&](IPSEFormatterPtr formatter) {
        auto data = std::make_shared<TExportAcqSearchData>(records, &session_->Connection(), "", 4);
        TAcqSearchCSVGenerator generator;
        generator.SetDataSet(data.get());
        generator.SetFormatter(std::move(formatter));
        generator.Generate();
    };
    struct TCase {
        int stopAfter;
        size_t written;
    };
    // Without a stop there are 5 lines, the heading and four hits. A stop after 3 leaves the
    // heading, "One" and "Two"; a stop after 1 leaves the heading alone, as the abort comes before
    // the first record is taken.
    for (const TCase& c : {TCase{0, 5}, TCase{3, 3}, TCase{1, 1}}) {
        auto lines = std::make_shared<TStoppingLines>();
        lines->StopAfter = c.stopAfter;
        run(lines);
        ASSERT_EQ(lines->Written.size(), c.written) << c.stopAfter;
        EXPECT_EQ(lines->Written[0], TAcqSearchCSVGenerator::HeadingLine(4));
        if (c.written > 2) { EXPECT_NE(lines->Written[2].find(",Two,"), std::string::npos) << lines->Written[2]; }
        EXPECT_TRUE(lines->Lines.empty());
    }
    // A formatter that writes no lines of a file gets nothing.
    auto placing = std::make_shared<output_test::TPlacingFormatter>();
    // This formatter is no IFileFormatter, so the body ends at the cast, before even the heading
    // is written.
    run(placing);
    EXPECT_TRUE(placing->Lines.empty());
}

// A tab of 12,000 hits holds the window the search fetched (10,000 and the
// one after) when it is shown; a row beyond it comes with its record when
// it is scrolled into view, and no further records with it.
TEST_F(AcqSearchExportTest, TwelveThousandHitsFetchTheRowsBeyondTheWindowWhenTheyAreShown)
{
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 230, 12000);
    TAcqSearchResponseForm* form = ShowBulkOrders();
    TAPISearch* search = form->SearchOf(TAcqHitKind::PurchaseOrder);
    ASSERT_EQ(search->GetResultCount(), 12000);
    // Counts the positions whose record is held. This works only while FindRecord looks without
    // fetching. Positions start at 1 and tree nodes at 0, so node 11999 is position 12000.
    const auto held = [search] {
        uint32_t count = 0;
        for (uint32_t position = 1; position <= 12000; ++position) count += search->FindRecord(position) ? 1 : 0;
        return count;
    };
    EXPECT_LE(held(), 10001u);
    TStringTree* tree = form->PurchaseOrderTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 12000);
    TVirtualNode* last = tree->GetRoot(11999);
    // The last row must start without its record, or the scrolling below would prove nothing.
    EXPECT_EQ(TAcqSearchResponseForm::RecordOf(last), nullptr);
    tree->SetFocusedNode(last);
    tree->ScrollIntoView(last);
    // The record arrives while the events run, so the checks on it have to come after this call.
    ui::testing::ProcessEvents();
    ASSERT_NE(TAcqSearchResponseForm::RecordOf(last), nullptr);
    EXPECT_NE(search->FindRecord(12000), nullptr);
    EXPECT_EQ(held(), 12000u);  // the records up to the row shown
    EXPECT_NE(tree->GetText(last, 2).find("Bulk line 12000"), std::string::npos) << tree->GetText(last, 2);
}

TEST_F(AcqSearchExportTest, TwelveThousandHitsAreFetchedAsTheyAreSavedAndARefusedOneIsLeftOut)
{
    // The fault is an option given when a server is made, so the one from SetUp has to be
    // replaced. The old session is dropped before its server, and the new server gets its orders
    // before the new log on.
    session_.reset();
    server::TServerOptions options;
    options.Faults.Diag16Position = 10500;
    server_ = std::make_unique<server::testing::TTestServer>(options);
    server::AddAcqSearchBulkOrderLines(server_->Catalogue(), 230, 12000);
    LogOn("alice", "secret");
    TAcqSearchResponseForm* form = ShowBulkOrders();
    TAPISearch* search = form->SearchOf(TAcqHitKind::PurchaseOrder);
    ASSERT_EQ(search->GetResultCount(), 12000);
    // Collecting fetches the rows not held yet: 12,000 hits less the refused one at 10500 give
    // 11,999. Position 12000 is held afterwards, so the refusal does not end the fetching.
    std::vector<TXarRecord*> records = form->CollectActivePageRecords();
    EXPECT_EQ(records.size(), 11999u);
    EXPECT_NE(search->FindRecord(12000), nullptr);
    // The cast allows for either outcome at the refused position, no record at all or one that is
    // not an order hit.
    EXPECT_EQ(dynamic_cast<TPOSearchResp*>(search->FindRecord(10500)), nullptr);
    const std::string file = Written(2, records, "bulk.csv");
    size_t lines = 0;
    for (size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 12000u);  // the heading and 11,999 rows
    // The next row and the last one are present, so just the refused row is left out and not those
    // after it. The commas on both sides make the title match as a whole field.
    EXPECT_EQ(file.find(",Bulk line 10500,"), std::string::npos);
    EXPECT_NE(file.find(",Bulk line 10501,"), std::string::npos);
    EXPECT_NE(file.find(",Bulk line 12000,"), std::string::npos);
}

}  // namespace
}  // namespace halvex
