// The bulk serials search over the real connection to the stand-in's demo
// title: each database gives the title's view with the issues and copies of
// its page; a title without order lines or an unknown key gives no record.
#include "client/acqz/serials/bulk_serials_managers.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/bulk_serials_test_support.h"

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Runs searches through one manager over a live session and checks the records that come back from
// the server's demo title. The fixture base starts the server, fills the demo title and logs in
// before each test, so each test only builds a manager on that connection. A search call takes the
// title's control number, after which the result is read with GetRecord, null standing for nothing
// found. FirstLineIssues boils a record down to pairs of issue id and copy count, so one
// comparison covers which issues came, their order and how many copies each has.
class BulkSerialsSearchLoopback : public TBulkSerialsLoopbackTest {
protected:
    // Issue ids of the record's first order line, with its copy counts.
    static std::vector<std::pair<int32_t, size_t>> FirstLineIssues(IBulkSerialsRecord& record)
    {
        // The at(0) throws when the record has no order lines, so the test fails there instead of
        // reading past the end.
        std::vector<std::pair<int32_t, size_t>> out;
        for (const auto& issue : record.GetOrders().at(0)->GetIssues())
            out.emplace_back(issue->GetIssueId(), issue->GetCopies().size());
        return out;
    }
};

TEST_F(BulkSerialsSearchLoopback, EachPageGetsTheTitleWithItsOwnIssues)
{
    TBulkSerialsSearchManager manager(&session_->Connection());
    manager.SearchExpected(demo_.ControlNumber);
    // Held as a shared pointer because the manager is searched again below, while this record is
    // still needed at the end of the test.
    std::shared_ptr<IBulkSerialsRecord> expected = manager.GetRecord();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(manager.GetErrorCount(), 0);
    EXPECT_EQ(expected->GetTitle(), "BULK Gazette of the realm.");
    EXPECT_EQ(expected->GetLanguage(), TMARCLanguageNamesModule::Default().GetLanguageName("eng"));
    EXPECT_TRUE(expected->IsContinuingResource());
    ASSERT_EQ(expected->GetPatterns().size(), 2u);
    EXPECT_EQ(expected->GetPatterns()[0]->GetLinkingNumber(), "1");
    ASSERT_EQ(expected->GetOrders().size(), 3u);
    const auto& line = expected->GetOrders()[0];
    EXPECT_EQ(line->GetOrderLineId(), 5550);
    EXPECT_EQ(line->GetVendorId(), 140);
    EXPECT_EQ(line->GetHoldingsId(), demo_.Holdings);
    EXPECT_EQ(line->GetPurchaseOrderId(), "5550");
    EXPECT_EQ(expected->GetOrders()[2]->GetIssuesRemaining(), 0);
    // Two issues of the first line in this order: the regular one with three copies, then the
    // special one with a single copy.
    EXPECT_EQ(FirstLineIssues(*expected), (std::vector<std::pair<int32_t, size_t>>{
                                              {static_cast<int32_t>(demo_.ExpectedIssue), 3u},
                                              {static_cast<int32_t>(demo_.SpecialIssue), 1u}}));
    const auto& special = line->GetIssues()[1];
    EXPECT_TRUE(special->IsSpecial());
    EXPECT_EQ(special->GetNote(), "Sent with the January issue");
    EXPECT_EQ(line->GetIssues()[0]->GetCopies()[2]->GetStatus(), kBulkCopyClaimed);
    EXPECT_EQ(line->GetIssues()[0]->GetCopies()[0]->GetTreatment(), 0);
    EXPECT_EQ(line->GetIssues()[0]->GetCopies()[2]->GetTreatment(), -1);
    EXPECT_EQ(expected->GetOrders()[1]->GetIssues().at(0)->GetLinkingNumber(), "2");

    // Both searches must give the same page content, so one loop runs them through member function
    // pointers. The expected issues must be absent here: only the received issue with its three
    // copies is left.
    for (auto search : {&TBulkSerialsSearchManager::SearchReceived, &TBulkSerialsSearchManager::SearchBinding}) {
        (manager.*search)(demo_.ControlNumber);
        std::shared_ptr<IBulkSerialsRecord> received = manager.GetRecord();
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(FirstLineIssues(*received), (std::vector<std::pair<int32_t, size_t>>{
                                                  {static_cast<int32_t>(demo_.ReceivedIssue), 3u}}));
        const auto& copy = received->GetOrders()[0]->GetIssues()[0]->GetCopies()[1];
        EXPECT_EQ(copy->GetStatus(), kBulkCopyReadyForBinding);
        EXPECT_EQ(copy->GetBarcode(), "39100000055502");
        EXPECT_GT(copy->GetReceivedDate(), 0);
    }
    // The record of the first search outlives the manager's next ones.
    EXPECT_EQ(expected->GetOrders()[0]->GetIssues().size(), 2u);
}

TEST_F(BulkSerialsSearchLoopback, NoOrderLinesOrAnUnknownKeyFindNoRecord)
{
    TBulkSerialsSearchManager manager(&session_->Connection());
    manager.SearchExpected(demo_.ControlNumber);
    // A record has to be there first; otherwise the null checks below would pass on a manager that
    // had never found anything.
    ASSERT_NE(manager.GetRecord(), nullptr);
    for (const std::string& key : {std::string("999999"), std::to_string(demo_.Holdings + 100000)}) {
        manager.SearchExpected(key);
        EXPECT_EQ(manager.GetRecord(), nullptr) << key;
        // Finding nothing is a normal result and not an error, so the count stays at zero.
        EXPECT_EQ(manager.GetErrorCount(), 0) << key;
    }
}

}  // namespace
}  // namespace halvex
