// Claims and the claim job's schedule saved on the stand-in server through
// Update and found again by the uses the claim windows search with; an order
// claim comes back with the order's number and what is still outstanding;
// the schedule store takes only the job programs with a job's command line.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_demo_orders.h"
#include "server/acquisitions/claim_store.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

// Claims are stored through TSimpleRecordManager and looked up again with a separate search, both
// over one connection to a server started for the test.
class ClaimStoreLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Without these classes the answers could not be read as claims, and Found would return
        // -99 for each record.
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = SearchConnectionOf(session_->Connection());
        // Collects what the record managers report. Failed expectations print it, and the schedule
        // test reads the refusals from it.
        messages_ = std::make_shared<test::TMessageLines>();
    }
    void TearDown() override
    {
        // The session closes while its server is still running.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // The claim ids the server finds for the term under the use.
    std::vector<int32_t> Found(const char* database, int use, const std::string& term, int andUse = 0,
                               const std::string& andTerm = "")
    {
        // The term is matched under the given use only; a second pair of use and term can narrow
        // the result.
        TAPISearchPtr search = TAPISearch::CreateTermSearch(connection_, database, 100, use, term);
        // Zero means no second term. With one, both must match: holdings 500 and issue 7 leave out
        // the claim for 500 and 8 as well as the one for 501 and 7.
        if (andUse) {
            TXarAttributesPlusTerm& leaf = search->GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorAnd);
            // Attribute type 1 is the use attribute, which says what the term is compared with.
            leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, andUse));
            leaf.GetTerm().SetText(andTerm);
        }
        // Set on both requests, because records can come with the search answer or through a later
        // present.
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        std::vector<int32_t> ids;
        // Result positions count from 1.
        for (int i = 1; i <= search->GetResultCount(); ++i) {
            auto* claim = dynamic_cast<TClaimRecordBase*>(search->FindRecord(static_cast<uint32_t>(i)));
            // A record that is no claim, such as a diagnostic, becomes -99, so the comparison
            // fails visibly instead of missing an entry.
            ids.push_back(claim ? claim->GetClaimId() : -99);
        }
        return ids;
    }
    // Returns the id the server gave the claim. A failed insert is noted with the server's
    // messages, but the test goes on.
    int32_t InsertSerial(int32_t holdings, int32_t issue, int32_t status, int32_t vendor)
    {
        TSerialClaimRecord claim;
        claim.SetHoldingsId(holdings);
        claim.SetIssueId(issue);
        claim.SetStatus(status);
        claim.SetVendorId(vendor);
        TSimpleRecordManager manager(connection_, kSerialClaimDatabase, messages_);
        EXPECT_TRUE(manager.InsertRecord(&claim)) << messages_->Text();
        return static_cast<int32_t>(manager.GetLastRecordId());
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    ISearchConnectionPtr connection_;
    std::shared_ptr<test::TMessageLines> messages_;
};

TEST_F(ClaimStoreLoopbackTest, SerialClaimsAreFoundByTheirHoldingsIssueStatusVendorAndId)
{
    // The values overlap on purpose: holdings 500 twice, issue 7 twice, status 2 twice and vendor
    // 5 twice, so each term must find its own pair of claims.
    const int32_t first = InsertSerial(500, 7, 2, 2);
    const int32_t second = InsertSerial(500, 8, 3, 5);
    const int32_t other = InsertSerial(501, 7, 2, 5);
    // The server numbers claims one after the other.
    EXPECT_EQ(second, first + 1);

    struct Case {
        int use;
        std::string term;
        std::vector<int32_t> ids;
    };
    // Uses 5104 and 12104 both search by holdings. The last case shows that a term which is no
    // number finds nothing, rather than everything.
    const Case cases[] = {
        {5104, "500", {first, second}},
        {12104, "501", {other}},
        {5103, "7", {first, other}},
        {5102, "2", {first, other}},
        {5057, "5", {second, other}},
        {5100, std::to_string(second), {second}},
        {5104, "abc", {}},
    };
    // The use and term are printed on failure, since the cases share one line of code.
    for (const Case& c : cases)
        EXPECT_EQ(Found(kSerialClaimDatabase, c.use, c.term), c.ids) << c.use << " " << c.term;
    // A claim of one issue: the holdings and the issue together.
    EXPECT_EQ(Found(kSerialClaimDatabase, 12104, "500", 5103, "7"), std::vector<int32_t>{first});
    // The order claims are a database of their own.
    EXPECT_TRUE(Found(kAcqzClaimDatabase, 5100, std::to_string(first)).empty());
}

TEST_F(ClaimStoreLoopbackTest, AReplacedClaimIsFoundByItsNewStatusAndADeletedOneNoMore)
{
    TAcqzClaimRecord claim;
    claim.SetOrderId(42);
    claim.SetStatus(2);
    auto entries = claim.GetClaimInformation();
    // Append makes the new entry the current one, so the line number below goes to it.
    entries->Append();
    entries->GetCurrent()->SetOrderLineNumber(3);
    TSimpleRecordManager manager(connection_, kAcqzClaimDatabase, messages_);
    ASSERT_TRUE(manager.InsertRecord(&claim)) << messages_->Text();
    const auto id = static_cast<int32_t>(manager.GetLastRecordId());
    ASSERT_GT(id, 0);
    // The local record does not yet have the id the server chose. It is set here so that the
    // update and the delete mean the stored claim.
    claim.SetClaimId(id);
    EXPECT_EQ(Found(kAcqzClaimDatabase, 5001, "42"), std::vector<int32_t>{id});
    // An order claim is also found by the number of a line it names, here 3.
    EXPECT_EQ(Found(kAcqzClaimDatabase, 5106, "3"), std::vector<int32_t>{id});

    claim.SetStatus(3);
    ASSERT_TRUE(manager.UpdateRecord(&claim)) << messages_->Text();
    // The old status must stop matching, or a replaced claim would turn up under both.
    EXPECT_TRUE(Found(kAcqzClaimDatabase, 5102, "2").empty());
    EXPECT_EQ(Found(kAcqzClaimDatabase, 5102, "3"), std::vector<int32_t>{id});
    // Read from the store itself: a single row shows that the update replaced the claim and did
    // not add a second one.
    const auto rows = server::ClaimRows(server_->Catalogue(), kAcqzClaimDatabase);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Status, 3);

    ASSERT_TRUE(manager.DeleteRecord(&claim)) << messages_->Text();
    EXPECT_TRUE(Found(kAcqzClaimDatabase, 5001, "42").empty());
}

TEST_F(ClaimStoreLoopbackTest, AnOrderClaimNamesTheOrdersNumberAndClaimsOnlyWhatIsOutstanding)
{
    // Two lines: the first's one copy received, one of the second's three
    // received and one more received and sent back.
    server::TDemoDeskOrder order;
    order.Number = "CLM-7";
    // Prefix 1 appears as "AB/" before the order number in the expected texts below.
    order.Prefix = 1;
    order.Source = 5003;
    order.Free = true;
    order.SourceStates = true;
    // The last value of each line is the number of copies ordered: 1 and 3.
    order.Lines = {{-1, "Came in full", 1}, {-1, "Came in part", 3}};
    const int64_t orderId = server::AddDemoDeskOrder(server_->Catalogue(), order);
    ASSERT_GT(orderId, 0);
    // Comes before the direct inserts, which write into the receipts.
    server::EnsureReceiptDesk(server_->Catalogue());
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        for (const auto& [line, quantity, status] : {std::tuple{1, 1, 1}, {2, 2, 1}, {2, 1, 7}})
            server::TStatement(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, new_book_list, "
                                   "condition, order_quantity, direct) VALUES(?, ?, ?, ?, 0, 1, 0, 0)")
                .Bind(1, orderId)
                .Bind(2, int64_t{line})
                .Bind(3, int64_t{quantity})
                .Bind(4, int64_t{status})
                .Run();
    });
    // Stores a claim for the order, fetches it back by its new id, and returns the order number
    // followed by one text for each claimed line.
    const auto presented = [&](bool lineClaim) {
        TAcqzClaimRecord claim;
        claim.SetOrderId(static_cast<int32_t>(orderId));
        // A claim of the whole order is sent without entries, so the lines that come back were
        // worked out by the server.
        if (lineClaim) {
            claim.SetLineClaim(true);
            auto entries = claim.GetClaimInformation();
            entries->Append();
            entries->GetCurrent()->SetOrderLineNumber(1);
        }
        TSimpleRecordManager manager(connection_, kAcqzClaimDatabase, messages_);
        EXPECT_TRUE(manager.InsertRecord(&claim)) << messages_->Text();
        TAPISearchPtr search = TAPISearch::CreateTermSearch(connection_, kAcqzClaimDatabase, 100, 5100,
                                                            std::to_string(manager.GetLastRecordId()));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        std::vector<std::string> seen;
        auto* found = dynamic_cast<TAcqzClaimRecord*>(search->FindRecord(1));
        // An empty list, when no order claim came back, fails the comparison instead of ending in
        // a null pointer.
        if (!found) return seen;
        seen.push_back(found->GetOrderNumber());
        for (IClaimInfo* entry : found->GetClaimEntries())
            seen.push_back(std::to_string(entry->GetOrderLineNumber()) + " " + entry->GetTitle() + " x" +
                           std::to_string(entry->GetCopyNumber()));
        return seen;
    };
    EXPECT_EQ(presented(false), (std::vector<std::string>{"AB/CLM-7", "2 Came in part x2"}));
    // A claim of one line names it, outstanding or not.
    EXPECT_EQ(presented(true), (std::vector<std::string>{"AB/CLM-7", "1 Came in full x1"}));
}

TEST_F(ClaimStoreLoopbackTest, TheScheduleStoreTakesOnlyTheJobsCommandLines)
{
    struct Case {
        const char* program;
        const char* arguments;
        bool stored;
        const char* refusal;
    };
    // The first four are accepted forms, one for each job program. The others have text after the
    // claim number, an option the claim job does not take, an unknown program, and a known program
    // without a command line.
    const Case cases[] = {
        {kClaimTransmissionProgram, "-v 12 -i345", true, ""},
        {kOrderTransmissionProgram, "-v 12 -o 10 11", true, ""},
        {kMARCRetrievalProgram, "-v 3 -p 1", true, ""},
        {kInvoiceRetrievalProgram, "-v 3", true, ""},
        {kClaimTransmissionProgram, "-v 12 -i345; rm -rf /", false, "is not a job's"},
        {kClaimTransmissionProgram, "-v 12 -p 2", false, "is not a job's"},
        {"cmd.exe", "-v 12", false, "names no job program: cmd.exe"},
        {kOrderResponseProgram, "", false, "is not a job's"},
    };
    for (const Case& c : cases) {
        TSchedulerRecord schedule;
        schedule.SetProgramName(c.program);
        schedule.SetArguments(c.arguments);
        TSimpleRecordManager manager(connection_, kSchedulerDatabase, messages_);
        // Cleared for each case, so that a refusal from an earlier one cannot satisfy the check
        // below.
        messages_->ClearMessages();
        EXPECT_EQ(manager.InsertRecord(&schedule), c.stored) << c.program << " " << c.arguments;
        EXPECT_NE(messages_->Text().find(c.refusal), std::string::npos) << messages_->Text();
    }
}

}  // namespace
}  // namespace halvex
