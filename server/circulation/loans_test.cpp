// The stand-in's loans and pages over a real connection with the client's
// message classes: ":LOANS" per library, the four loan operations with
// their translog rows and chained references, and the refusals.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

using testing::TTestServer;

// Each test starts its own server, loads the demo lines into it and talks to it through a
// logged-in connection. The tests change lines and count translog rows, so they rely on starting
// from the untouched demo.
class LoansDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message classes and the silent UI are in place before any connection exists, and the
        // demo is loaded before the login, so a test body can search at once.
        RegisterCirculationClasses();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        server_ = std::make_unique<TTestServer>();
        server_->Catalogue().Circulation().LoadDemo();
        link_ = std::make_unique<testing::TLoggedInConnection>(server_->Port(), "alice", "secret", "DEFAULT");
    }
    void TearDown() override
    {
        // The connection goes first, while the server it talks to still exists. The UI is unset
        // last, when nothing is left that could search.
        link_.reset();
        server_.reset();
        SetSearchUI(nullptr);
    }
    // Gives null unless the search finds exactly one record. The caller's dynamic_cast then also
    // yields null and its ASSERT_NE stops the test.
    TPartialPtr<TXarRecord> Loans(int library)
    {
        auto search = TCirculationSearch::Create(SearchConnectionOf(link_->Connection()), ":LOANS",
                                                 std::to_string(library), 205, kCircLoansSyntax);
        search->Execute();
        return search->GetResultCount() == 1 ? search->ExtractRecord(1) : nullptr;
    }
    // Sends one loan operation and waits for its reply. The defaults stand for no item, no request
    // group (-1) and no earlier reference (0).
    std::unique_ptr<TXarLoanResponse> Send(int loan, int library, int operation, const std::string& item = "",
                                           int group = -1, int reference = 0)
    {
        TXarLoanRequest request(&link_->Connection());
        request.SetField(1, loan);
        request.SetField(2, library);
        request.SetField(3, operation);
        // Texts and numbers are numbered apart: text 2 is the item barcode, while field 2 is the
        // library.
        request.SetText(2, item);
        request.SetField(4, group);
        request.SetField(5, reference);
        auto reply = link_->Connection().SendRequest(request);
        // The cast comes before the release, so a reply of another class stays owned by reply and
        // is freed there while the caller gets null. After the release, the returned pointer is
        // the sole owner.
        auto* response = dynamic_cast<TXarLoanResponse*>(reply.get());
        if (!response) return nullptr;
        reply.release();
        return std::unique_ptr<TXarLoanResponse>(response);
    }
    // Reads the first column of each row straight from the server's database, past the protocol.
    // Values come back as text, so numbers are compared as strings such as "2".
    std::vector<std::string> Column(const std::string& sql)
    {
        std::vector<std::string> values;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement s(db, sql.c_str());
            while (s.Step()) values.push_back(s.Text(0));
        });
        return values;
    }
    // The first diagnostic's condition, or 0 when the response has none; the count is checked
    // first so that entry 0 is not asked of an empty list.
    static int Condition(const TXarCircResponse& response)
    {
        return response.GetCount(1) ? response.GetDiagnostic(0)->GetCondition() : 0;
    }

    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<TTestServer> server_;
    std::unique_ptr<testing::TLoggedInConnection> link_;
};

TEST_F(LoansDesk, EachLibraryGetsItsOwnLines)
{
    struct Case {
        int Library, Outstanding, Denied, Agency;
    };
    // 10001 has no lines, yet it must still answer with one record whose counts are all 0. The
    // outstanding column adds up to 4 + 1 + 0 + 1 = 6, the total that the refusal test expects to
    // find unchanged.
    for (const Case c : {Case{10000, 4, 2, 0}, Case{20000, 1, 1, 2}, Case{10001, 0, 0, 0}, Case{10002, 1, 0, 0}}) {
        auto record = Loans(c.Library);
        auto* loans = dynamic_cast<TXarRecCircLoan*>(record.get());
        ASSERT_NE(loans, nullptr) << c.Library;
        EXPECT_EQ(loans->GetField(1), c.Library);
        EXPECT_EQ(loans->GetField(4), c.Agency);
        int outstanding = 0, denied = 0, kinds104 = 0, flagged = 0, ungrouped = 0;
        // GetEntry ends the loop by returning null past the last line.
        for (int i = 0; auto line = loans->GetEntry(i); ++i) {
            (line->IsDenied() ? denied : outstanding)++;
            // Field 3 is the identifier kind. Fields 12 and 8 hold the flagged item and the
            // request group, with -1 for none.
            kinds104 += line->GetField(3) == 104;
            flagged += line->GetField(12) != -1;
            ungrouped += line->IsDenied() && line->GetField(8) == -1;
            EXPECT_NE(line->GetDate(1), 0);
        }
        EXPECT_EQ(outstanding, c.Outstanding) << c.Library;
        EXPECT_EQ(denied, c.Denied) << c.Library;
        if (c.Library == 10000) {
            EXPECT_EQ(kinds104, 1);
            EXPECT_EQ(flagged, 1);
            EXPECT_EQ(ungrouped, 1);
        }
    }
}

TEST_F(LoansDesk, OperationsChangeTheLinesAndChainTheirReferences)
{
    const std::string item = Column("SELECT barcode FROM items ORDER BY barcode LIMIT 1").at(0);
    // The ids are read before any operation, since satisfying, denying and resubmitting would
    // change what these queries select.
    const auto ids = Column("SELECT id FROM loan_lines WHERE library = 10000 AND state = 1 ORDER BY id");
    const auto denied = Column("SELECT id FROM loan_lines WHERE library = 10000 AND state = 2 ORDER BY id");
    ASSERT_EQ(ids.size(), 4u);
    ASSERT_EQ(denied.size(), 2u);

    auto satisfied = Send(std::stoi(ids[0]), 10000, loSatisfy, item);
    ASSERT_NE(satisfied, nullptr);
    ASSERT_TRUE(satisfied->IsSuccess());
    EXPECT_EQ(satisfied->GetField(1), std::stoi(ids[0]));
    EXPECT_EQ(satisfied->GetField(3), loSatisfy);
    // The reference returned here is sent with the denial, and the denial's with the resubmission,
    // so each detail row can be matched to the step before it.
    const int first = satisfied->GetField(4);
    EXPECT_GT(first, 0);

    auto deny = Send(std::stoi(ids[1]), 10000, loDeny, "", -1, first);
    ASSERT_TRUE(deny && deny->IsSuccess());
    EXPECT_GT(deny->GetField(4), first);
    auto resubmit = Send(std::stoi(denied[0]), 10000, loResubmit, "", 1, deny->GetField(4));
    ASSERT_TRUE(resubmit && resubmit->IsSuccess());
    // No reference is passed, so this request carries 0 and stands outside the chain.
    auto drop = Send(std::stoi(denied[1]), 10000, loDelete);
    ASSERT_TRUE(drop && drop->IsSuccess());

    // A denial keeps the line and moves it to state 2. A resubmission moves it back to state 1
    // with the group sent, hence "1:1". Satisfied and deleted lines are gone from the table.
    EXPECT_EQ(Column("SELECT state FROM loan_lines WHERE id = " + ids[1]), std::vector<std::string>{"2"});
    EXPECT_EQ(Column("SELECT state || ':' || group_key FROM loan_lines WHERE id = " + denied[0]),
              std::vector<std::string>{"1:1"});
    EXPECT_TRUE(Column("SELECT id FROM loan_lines WHERE id IN (" + ids[0] + ", " + denied[1] + ")").empty());
    const auto details = Column("SELECT action || ' ' || detail FROM translog WHERE action LIKE 'Loan%' ORDER BY id");
    ASSERT_EQ(details.size(), 4u);
    // The ref is the one the request carried, not the one its reply returned, so the first row
    // shows 0. The item is appended for a satisfy and the group for a resubmission.
    EXPECT_EQ(details[0], "LoanSatisfied loan=" + ids[0] + " library=10000 ref=0 item=" + item);
    EXPECT_EQ(details[1], "LoanDenied loan=" + ids[1] + " library=10000 ref=" + std::to_string(first));
    EXPECT_EQ(details[2], "LoanResubmitted loan=" + denied[0] + " library=10000 ref=" +
                              std::to_string(deny->GetField(4)) + " group=1");
}

TEST_F(LoansDesk, RefusalsLeaveTheLinesAsTheyWere)
{
    const auto outstanding = Column("SELECT id FROM loan_lines WHERE library = 10000 AND state = 1 ORDER BY id");
    const auto county = Column("SELECT id FROM loan_lines WHERE library = 20000 AND state = 1");
    struct Case {
        int Loan, Library, Operation;
        std::string Item;
        int Condition;
    };
    // The first three cases aim at the same outstanding line, which works only because each
    // refusal leaves it in state 1 for the next.
    const Case cases[] = {
        {std::stoi(outstanding[0]), 10000, loSatisfy, "no-such-item", 4002},
        {std::stoi(outstanding[0]), 10000, loSatisfy, "", 4002},
        {std::stoi(outstanding[0]), 10000, loDelete, "", 14012},   // not denied
        {std::stoi(county[0]), 10000, loDeny, "", 14012},          // another library's line
        {999999, 10000, loDeny, "", 14012},
    };
    for (const Case& c : cases) {
        auto reply = Send(c.Loan, c.Library, c.Operation, c.Item);
        ASSERT_NE(reply, nullptr);
        EXPECT_FALSE(reply->IsSuccess());
        EXPECT_EQ(Condition(*reply), c.Condition) << c.Loan << " " << c.Operation;
    }
    // The demo's outstanding lines: four at the Main Library, one at the County
    // Library and the Rare Books Room's title that is not found.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM loan_lines WHERE state = 1"), std::vector<std::string>{"6"});
    // A refused operation must leave no translog row either.
    EXPECT_TRUE(Column("SELECT id FROM translog WHERE action LIKE 'Loan%'").empty());
}

}  // namespace
}  // namespace halvex::server
