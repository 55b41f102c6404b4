// The loans and tree data sets through the stand-in server: each loan's
// title record at the loan's own index (a missing one leaves only its slip
// empty), the holdings lines of the demo passed over with a log line, an
// unknown id kind stopping the searches; the three scopes of a tree.

#include "client/output/export/export_loans.h"
#include "client/output/export/export_trees.h"

#include <gtest/gtest.h>

#include "client/output/export/generator_test_support.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/loans.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

constexpr int kLibrary = 10000;

// Server and demo data are set up once for the suite, while the loan lines are read afresh for
// each test. The lines belong to the fixture; the data sets under test get plain pointers to them.
class ExportLoansTest : public output_test::TStandInTest {
protected:
    static void SetUpTestSuite()
    {
        StartServer();
        server_->Catalogue().Circulation().LoadDemo();
        server_->Catalogue().WithDatabase([](sqlite3* db) {
            // Takes a barcode that the catalogue really has, so that the item line added below
            // leads to a title.
            server::TStatement item(db, "SELECT barcode FROM items ORDER BY barcode LIMIT 1");
            if (item.Step()) barcode_ = item.Text(0);
            // Adds one line per case the tests need: a bibliographic number that finds no title,
            // an id kind the exporter refuses, and an item barcode.
            for (const auto& [kind, identifier] : std::vector<std::pair<int, std::string>>{
                     {101, "99999999"}, {555, "X1"}, {127, barcode_}}) {
                server::TNewLoanLine line;
                line.PatronBarcode = "P0199";
                line.IdKind = kind;
                line.Identifier = identifier;
                server::AddLoanLine(db, line, Now());
            }
        });
    }
    static void TearDownTestSuite() { StopServer(); }
    std::string Database() const override { return "DEFAULT"; }
    void SetUp() override
    {
        TStandInTest::SetUp();
        RegisterCirculationClasses();
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection_), ":LOANS",
                                                          std::to_string(kLibrary), 205, kCircLoansSyntax);
        search->Execute();
        // The cast gives nullptr for a missing record as well as for one of another class, so the
        // single check covers both. When it fails, the test body doesn't run.
        auto* record = dynamic_cast<TXarRecCircLoan*>(search->FindRecord(1));
        ASSERT_NE(record, nullptr);
        // All lines sit in the one record found; an empty entry marks the end.
        for (int i = 0; auto line = record->GetEntry(i, connection_); ++i) lines_.push_back(std::move(line));
    }
    // The first line of that id kind (and identifier, when given).
    TXarLoanData* Line(int kind, const std::string& identifier = "")
    {
        // Field 9 is the identifier the exporter searches by, so a test can pick exactly the line
        // whose search it wants to see.
        for (const auto& line : lines_)
            if (line->GetField(3) == kind && (identifier.empty() || line->GetText(9) == identifier)) return line.get();
        ADD_FAILURE() << "no loan line of kind " << kind << " " << identifier;
        return nullptr;
    }
    static std::string NumberOf(TXarRecord* record)
    {
        // Answers "(none)" both for no record and for a record without a MARC form, so callers can
        // compare texts without checking for nullptr.
        TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
        return marc ? TMARCGeneralAdapter::GetControlNumber(marc) : "(none)";
    }
    // The control number of the title with that record number.
    std::string Title(const std::string& number)
    {
        // Asks the server directly with the use attribute the exporter takes for kind 101. The
        // expected control numbers thus come from the same catalogue and aren't written into the
        // tests.
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT", 1, 12101, number);
        search->Execute();
        return search->GetResultCount() > 0 ? NumberOf(search->FindRecord(1)) : "(none)";
    }

    static std::string barcode_;
    std::vector<std::unique_ptr<TXarLoanData>> lines_;
};
std::string ExportLoansTest::barcode_;

TEST_F(ExportLoansTest, AMissingTitleLeavesTheOtherSlipsOnTheirOwn)
{
    // The second loan has no title. Its slot must stay empty while the third keeps its own record,
    // which would fail if records were simply appended.
    std::vector<TXarLoanData*> loans = {Line(101, "1"), Line(101, "99999999"), Line(101, "2"), Line(127, barcode_)};
    TExportLoanData data(loans, connection_, "Loans");
    EXPECT_EQ(data.GetFormatName(), "Loan Item Details");
    // The loans are known already, but no slot exists before completion.
    EXPECT_EQ(data.GetLoanRecord(0), nullptr);
    EXPECT_TRUE(data.IsComplete());
    // The search without a hit counts too: four loans, four answers.
    EXPECT_EQ(data.GetResponseCount(), 4);
    EXPECT_EQ(NumberOf(data.GetLoanRecord(0)), Title("1"));
    EXPECT_EQ(data.GetLoanRecord(1), nullptr);
    EXPECT_EQ(NumberOf(data.GetLoanRecord(2)), Title("2"));
    EXPECT_NE(data.GetLoanRecord(3), nullptr);
    EXPECT_EQ(data.GetLoanRecord(4), nullptr);
    TExportCustomLoanData single(loans, connection_, "Loans");
    EXPECT_EQ(single.GetFormatName(), "Loan Item Single Line Details");
}

TEST_F(ExportLoansTest, AHoldingsLineIsPassedOverAnUnknownKindStops)
{
    auto logger = std::make_shared<TMemoryLogger>();
    // The logger is global, so it is swapped just for the completion; the local pointer keeps the
    // text readable after the swap back.
    SetLogger(logger);
    std::vector<TXarLoanData*> loans = {Line(101, "1"), Line(104), Line(101, "2")};
    TExportLoanData data(loans, connection_, "Loans");
    EXPECT_TRUE(data.IsComplete());
    SetLogger(nullptr);
    EXPECT_EQ(NumberOf(data.GetLoanRecord(0)), Title("1"));
    EXPECT_EQ(data.GetLoanRecord(1), nullptr);
    EXPECT_EQ(NumberOf(data.GetLoanRecord(2)), Title("2"));
    EXPECT_NE(logger->GetText().find("names a holdings record"), std::string::npos) << logger->GetText();

    // The unknown kind stands in the middle: the first loan is searched, which makes one response,
    // and the third is never reached.
    TExportLoanData unknown({Line(101, "1"), Line(555), Line(101, "2")}, connection_, "Loans");
    // Has to be announced before IsComplete, which shows the message while it runs. Nothing
    // pending afterwards proves that it appeared.
    Responder().ExpectMessage(ui::mrOk, "A loan item request has an unknown id number: X1");
    EXPECT_FALSE(unknown.IsComplete());
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(unknown.GetResponseCount(), 1);
    EXPECT_EQ(unknown.GetLoanRecord(2), nullptr);
    EXPECT_EQ(unknown.GetState(), TExportDataSet::dsIdle);
}

TEST_F(ExportLoansTest, TheListViewGivesAllOrTheSelectedLoans)
{
    auto* view = new ui::TListView(&ui::Application());
    view->SetMultiSelect(true);
    for (TXarLoanData* loan : {Line(101, "1"), Line(101, "2")}) view->GetItems().Add()->SetData(loan);
    // Has no effect on the first completion, which takes both loans because selected-only is off.
    view->GetItems().GetItem(1)->SetSelected(true);
    TExportLoanData data(view, connection_, "Loans");
    EXPECT_TRUE(data.IsComplete());
    EXPECT_EQ(data.GetLoanCount(), 2);
    // The same data set is completed again and rereads the view, so the count drops from 2 to 1.
    // Indexes follow the loans collected, not the rows: title 2 is now at index 0.
    data.SetSelectedOnly(true);
    EXPECT_TRUE(data.IsComplete());
    ASSERT_EQ(data.GetLoanCount(), 1);
    EXPECT_EQ(NumberOf(data.GetLoanRecord(0)), Title("2"));
    ui::TComponent::Free(view);
}

TEST_F(ExportLoansTest, TheTreeScopesFetchTheirNodesRecords)
{
    auto* tree = new ui::TStringTree(&ui::Application());
    tree->SetMultiSelect(true);
    // The tree holds node 1 with two children, 2 and an empty one, and node 3 beside it at the
    // top.
    ui::TVirtualNode* first = tree->AddChild(nullptr, std::string("1"));
    ui::TVirtualNode* child = tree->AddChild(first, std::string("2"));
    tree->AddChild(first, std::string());  // a node of no record of its own
    ui::TVirtualNode* last = tree->AddChild(nullptr, std::string("3"));
    // The callback turns a node into its record number; an empty text means there is nothing to
    // fetch for it.
    TExportBibTreeViewData data(tree, connection_, "Tree", [](ui::TVirtualNode* node) {
        return std::any_cast<std::string>(node->Data);
    });
    EXPECT_EQ(data.GetFormatName(), "Tree Contents");
    EXPECT_EQ(data.GetRecord(0), nullptr);
    const auto numbers = [&] {
        std::vector<std::string> found;
        for (int i = 0; i < data.GetRecordCount(); ++i) found.push_back(TMARCGeneralAdapter::GetControlNumber(data.GetRecord(i)));
        return found;
    };
    EXPECT_TRUE(data.IsComplete());
    // Three records for four nodes: the empty node takes no index, and a parent comes before its
    // child.
    EXPECT_EQ(numbers(), (std::vector<std::string>{Title("1"), Title("2"), Title("3")}));

    data.SetScope(TExportBibTreeViewData::tsSelectedNodes);
    EXPECT_TRUE(data.IsComplete());
    EXPECT_EQ(data.GetRecordCount(), 0);  // nothing selected

    // Selected in the order 3, 2 but expected as 2, 3: the records follow the tree, not the order
    // of selection.
    tree->SetSelected(last, true);
    tree->SetSelected(child, true);
    EXPECT_TRUE(data.IsComplete());
    EXPECT_EQ(numbers(), (std::vector<std::string>{Title("2"), Title("3")}));

    tree->ClearSelection();
    tree->SetSelected(first, true);
    tree->SetSelected(last, true);
    // Nodes 1 and 3 are both selected, yet only the first counts. It brings its child 2 along, and
    // 3 stays out.
    data.SetScope(TExportBibTreeViewData::tsFirstSelectedWithDescendants);
    EXPECT_TRUE(data.IsComplete());
    EXPECT_EQ(numbers(), (std::vector<std::string>{Title("1"), Title("2")}));
    EXPECT_EQ(data.GetRecord(2), nullptr);
    ui::TComponent::Free(tree);
}

}  // namespace
}  // namespace halvex
