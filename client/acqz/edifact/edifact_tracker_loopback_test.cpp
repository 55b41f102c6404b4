// The tracker's entries over the real connection: the stand-in's demo
// entries, read from its vendors' files, come back through the record
// factory as the tracker's records with their notes and descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/acqz/edifact/edifact_tracker_records.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Each test gets a fresh fixture, so each runs against its own server with newly loaded tracker
// entries and its own session.
class EdifactTrackerLoopback : public ::testing::Test {
protected:
    // Classes are registered and entries loaded before the session opens, so both are in place
    // before a test can search. A failed ASSERT here keeps the test body from running, so the
    // tests may use session_ without checking it.
    void SetUp() override
    {
        RegisterEdifactTrackerRecordClasses();
        server::LoadDemoEdiTracker(server_.Catalogue(), std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi");
        session_ = std::make_unique<opac_test::TOPACSession>(server_.Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }

    // The vendor's entries of one tracker database, ten at a time.
    TAPISearchPtr Entries(const std::string& database, int vendor)
    {
        TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(session_->Connection()), database);
        // The query is a single term: attribute 5057 with the vendor id written as text, such as
        // "235".
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 5057));
        leaf->GetTerm().GetTerm().SetText(std::to_string(vendor));
        search->GetSearchRequest().GetQuery().AddNode(0, std::move(leaf));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetElementSetName("B");
        // The tracker classes are joined to the GRS-1 factory, so the records are asked for in
        // that syntax; the casts in the tests depend on it.
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->SetWindowStart(1);
        // The window covers positions 1 to 10. The largest result expected below is 5 entries, so
        // every position the tests fetch lies inside it.
        search->SetWindowCount(10);
        search->Execute();
        return search;
    }

    // Declared before session_ because members are destroyed in reverse order: the session goes
    // first, while its server still exists.
    server::testing::TTestServer server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(EdifactTrackerLoopback, OrderResponseLinesWithNotesAndTheUnmatchedLine)
{
    TAPISearchPtr search = Entries("DEFAULT-EDIORDERRESPONSE", 235);
    // ASSERT rather than EXPECT, because positions 3 and 4 are fetched next.
    ASSERT_EQ(search->GetResultCount(), 4);
    auto* backordered = dynamic_cast<TEdifactOrderResponseRecord*>(search->FindRecord(3));
    ASSERT_NE(backordered, nullptr);
    EXPECT_EQ(backordered->GetTitle(), "O'Brien: a life");
    EXPECT_EQ(backordered->GetQuantityBackordered(), 3);
    // -1 means the vendor reported no such quantity; a reported zero would read 0.
    EXPECT_EQ(backordered->GetQuantityDispatched(), -1);
    EXPECT_EQ(backordered->GetQuantityOrdered(), 3);
    EXPECT_EQ(backordered->GetNotes(), (std::vector<std::string>{"Back ordered", "Reprint due in March"}));
    EXPECT_EQ(backordered->GetVendorId(), 235);
    // The id's exact value is left open. Being above 0 is enough to show that the element arrived,
    // since an absent one reads -1.
    EXPECT_GT(backordered->GetTrackerId(), 0);
    auto* unmatched = dynamic_cast<TEdifactOrderResponseRecord*>(search->FindRecord(4));
    ASSERT_NE(unmatched, nullptr);
    EXPECT_EQ(unmatched->GetStatus(), 4);
    // This is the text of "OrderResponse17", then ": " and the entry's own detail, "99999-1".
    EXPECT_EQ(unmatched->GetErrorDescription(), "Unable to match order response with a po: 99999-1");
    EXPECT_EQ(unmatched->GetOrderId(), 0);
}

TEST_F(EdifactTrackerLoopback, EveryKindComesAsItsRecord)
{
    const struct {
        const char* database;
        int vendor;
        int count;
        // Compared for the invoice rows only. The first is the text of "Invoice3" with the detail
        // "55001", the second that of "Invoice2" with a longer detail.
        std::string firstDescription;
    } cases[] = {
        {"DEFAULT-EDIINVOICE", 235, 5, "Missing '-' in order reference number: 55001"},
        {"DEFAULT-EDIINVOICE", 236, 2,
         "Unexpected segment: Segment 5 (UNT): the message has 4 segments, UNT says \"9\""},
        {"DEFAULT-EDIORDER", 235, 3, ""},
        {"DEFAULT-EDIPRINT", 235, 1, ""},
        {"DEFAULT-EDIMARCORDER", 235, 5, ""},
        {"DEFAULT-EDICLAIM", 235, 2, ""},
        {"DEFAULT-EDIPRINTCLAIM", 235, 1, ""},
        {"DEFAULT-EDICLAIM", 239, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.database) + " " + std::to_string(c.vendor));
        TAPISearchPtr search = Entries(c.database, c.vendor);
        ASSERT_EQ(search->GetResultCount(), c.count);
        // Vendor 239 has no claims, so there is no first record to fetch; the empty result is
        // itself what that row checks.
        if (c.count == 0) continue;
        auto* entry = dynamic_cast<TEdifactTrackerRecord*>(search->FindRecord(1));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetVendorId(), c.vendor);
        // This cast yields null for the other kinds, which end their checks with the vendor id.
        if (auto* invoice = dynamic_cast<TEdifactInvoiceRecord*>(entry)) {
            EXPECT_EQ(invoice->GetErrorDescription(), c.firstDescription);
        }
    }
    // The failed MARC order lost its record: no bibliographic id, code 24's text.
    TAPISearchPtr marc = Entries("DEFAULT-EDIMARCORDER", 235);
    auto* failed = dynamic_cast<TEdifactMARCOrderRecord*>(marc->FindRecord(5));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetBibId(), -1);
    // Without a detail the text stands alone, with no ": " after it.
    EXPECT_EQ(failed->GetErrorDescription(), "Error loading Bib record");
    EXPECT_GT(failed->GetDate(), 0.0);
}

}  // namespace
}  // namespace halvex
