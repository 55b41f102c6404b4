// "Receipt/PO By Id -" over a search of the stand-in's receipt desk: rows
// fetched from their own position, the vendor named from the institution's
// vendors, the choice by number when it has a word "/" and by id otherwise,
// and OK without a row refused.
#include "client/acqz/receipts/receipt_by_id_form.h"

#include <gtest/gtest.h>

#include "client/acqz/receipts/receipt_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace receipt_by_id_test {
namespace {

using namespace ui;

// Gives each test its own server, a logged-in session and a form on that session's connection. A
// test calls Find before it uses rows, since the form has no search until then.
class ReceiptByIdTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Done before any search runs, as ReceiptOfRow accepts only records of the receipt class.
        RegisterReceiptRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A fatal failure here ends SetUp with form_ still null; the test body is then skipped,
        // but TearDown still runs.
        ASSERT_TRUE(session_->IsInitialized());
        form_ = ui::Create<TReceiptByIdForm>(&ui::Application());
        form_->SetConnection(&session_->Connection());
    }
    void TearDown() override
    {
        // Freed in the reverse order of creation: the form points to the search and the
        // connection, the search uses the session's connection, and the session talks to the
        // server.
        ui::TComponent::Free(form_);
        search_.reset();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The receipts request window's search by number, its first receipt read with it.
    void Find(const std::string& number)
    {
        search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(session_->Connection()), server::kReceiptsDatabase);
        // Only the first receipt comes with the search, so the later rows have to be fetched by
        // the form.
        search_->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseReceiptOrderNumber));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 2));
        leaf->GetTerm().GetTerm().SetText(number);
        // The term is complete before this line, because the move leaves leaf empty.
        search_->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search_->GetSearchRequest().SetString(5, server::kReceiptRecordOid);
        search_->GetPresentRequest().SetPreferredRecordSyntax(server::kReceiptRecordOid);
        search_->Execute();
        // A failure here returns from Find only, not from the test that called it, and the form
        // keeps the Search it had before.
        ASSERT_FALSE(search_->Failed());
        form_->SearchText = number;
        // The form borrows the pointer; search_ stays the owner and has to outlive the form's use
        // of it.
        form_->Search = search_.get();
        form_->InstitutionId = 1;
    }
    int RowOf(const std::string& number)
    {
        ui::TStringTree& tree = *form_->ReceiptSearchRecordTree;
        // Reading a row's text asks the form for its receipt, so this lookup also fetches rows. It
        // returns the first match, or -1, which callers rule out before they pass the row to
        // GetRoot.
        for (int row = 0; row < tree.GetRootNodeCount(); ++row)
            if (tree.GetText(tree.GetRoot(row), 0) == number) return row;
        return -1;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TAPISearchPtr search_{nullptr, [](TAPISearch* search) { delete search; }};
    TReceiptByIdForm* form_ = nullptr;
};

// "100" finds the receipts of "AB/100" and "100". A receipt not yet read is
// fetched from its own row's position, 30 at most.
TEST_F(ReceiptByIdTest, TheRowsFetchTheReceiptsFromTheirPosition)
{
    Find("100");
    ASSERT_EQ(search_->GetResultCount(), 2);
    // Drops the receipt that came with the search, so the next call has to fetch.
    search_->ClearRecords();
    ASSERT_NE(form_->ReceiptOfRow(1), nullptr);
    // Rows count from 0 and the window from 1, so row 1 starts at position 2.
    EXPECT_EQ(search_->GetWindowStart(), 2u);
    EXPECT_EQ(search_->GetWindowCount(), 30u);
    // Record 1 is row 0, which lies before the window and so was not read.
    EXPECT_EQ(search_->FindRecord(1), nullptr);
    EXPECT_EQ(form_->ReceiptOfRow(2), nullptr) << "no row beyond the result";

    form_->LoadReceipts();
    // The design caption already ends in a dash and LoadReceipts adds " - " before the search
    // text, hence two dashes.
    EXPECT_EQ(form_->GetCaption(), "Receipt/PO By Id - - 100");
    ui::TStringTree& tree = *form_->ReceiptSearchRecordTree;
    const int prefixed = RowOf("AB/100"), plain = RowOf("100");
    ASSERT_GE(prefixed, 0);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(tree.GetText(tree.GetRoot(prefixed), 1), "Demo Books Ltd");
    EXPECT_EQ(tree.GetText(tree.GetRoot(plain), 1), "Acme Library Supply");
}

// 148 more orders numbered "100" (copies of 5002): 150 receipts, read in
// blocks of 30 from the first row not yet read as the rows come into view.
TEST_F(ReceiptByIdTest, AHundredAndFiftyReceiptsComeThirtyAtATimeAsTheirRowsAreShown)
{
    (void)server::OrderSummary(server_->Catalogue(), -1);  // the desk's tables
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        // Ids 6001 to 6148 make 148 copies; with the two orders that "100" already finds, the
        // result is 150.
        for (int64_t id = 6001; id <= 6148; ++id) {
            server::TStatement(db, "INSERT INTO orders(id, number, created_by, states, header) "
                                   "SELECT ?, number, created_by, states, header FROM orders WHERE id = 5002")
                .Bind(1, id)
                .Run();
            // The order's lines are copied as well, so each new order has the same lines as 5002.
            server::TStatement(db, "INSERT INTO order_lines(order_id, position, line) "
                                   "SELECT ?, position, line FROM order_lines WHERE order_id = 5002")
                .Bind(1, id)
                .Run();
        }
    });
    Find("100");
    ASSERT_EQ(search_->GetResultCount(), 150);
    // Row 31 has to start at 32, which shows that windows begin at the row asked for and not at a
    // fixed block of 30. Row 149 is the last: its window starts at 150 and still asks for 30,
    // though one receipt is left.
    for (const int row : {1, 31, 100, 149}) {
        SCOPED_TRACE(row);
        search_->ClearRecords();
        ASSERT_NE(form_->ReceiptOfRow(row), nullptr);
        EXPECT_EQ(search_->GetWindowStart(), static_cast<uint32_t>(row + 1));
        EXPECT_EQ(search_->GetWindowCount(), 30u);
        // Counted from 1, record number row is the row just before the one asked for: for row 31
        // it is record 31, which is row 30.
        EXPECT_EQ(search_->FindRecord(static_cast<uint32_t>(row)), nullptr) << "nothing before the row";
    }
    // Cleared again so that reading the rows in order has to bring in all 150 receipts, starting
    // from none.
    search_->ClearRecords();
    form_->LoadReceipts();
    ui::TStringTree& tree = *form_->ReceiptSearchRecordTree;
    ASSERT_EQ(tree.GetRootNodeCount(), 150);
    for (int row = 0; row < 150; ++row) EXPECT_FALSE(tree.GetText(tree.GetRoot(row), 0).empty()) << row;
}

TEST_F(ReceiptByIdTest, ANumberWithASlashWordIsSearchedAgainAsItStandsAnyOtherByItsId)
{
    Find("100");
    form_->LoadReceipts();
    // The answer is set up before the click, because the message is shown while Click runs. No row
    // has been focused yet, so Choose refuses and the modal result stays mrNone.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A PO must be selected.");
    form_->OKButton->Click();
    EXPECT_EQ(form_->GetModalResult(), mrNone);

    const struct {
        const char* Number;  // the receipt's number as the row shows it
        std::string Chosen;
        int Use;
    } cases[] = {
        {"AB / 1200", "AB / 1200", 5003},
        {"AB/1200", "5001", 5012},
        {"A/B 1200", "5001", 5012},
        {"100 /", "100 /", 5003},
    };
    const int row = RowOf("AB/100");
    ASSERT_GE(row, 0);
    auto* receipt = form_->ReceiptOfRow(row);
    ASSERT_NE(receipt, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        // Only the number changes on the receipt the search holds; its id stays 5001, which is why
        // both numbers without a slash word give "5001". Choose sees the new number because the
        // row's receipt is already there and is not fetched again.
        receipt->PONumber = c.Number;
        // Reset for each case, so an mrOk left by the case before cannot pass for this one.
        form_->SetModalResult(mrNone);
        form_->ReceiptSearchRecordTree->SetFocusedNode(form_->ReceiptSearchRecordTree->GetRoot(row));
        form_->ReceiptSearchRecordTree->OnDblClick(form_->ReceiptSearchRecordTree);  // as OK
        EXPECT_EQ(form_->GetModalResult(), mrOk);
        EXPECT_EQ(form_->ChosenText, c.Chosen);
        EXPECT_EQ(form_->ChosenUse, c.Use);
    }
}

}  // namespace
}  // namespace receipt_by_id_test
}  // namespace halvex
