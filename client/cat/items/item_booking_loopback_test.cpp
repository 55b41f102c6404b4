// Item bookings over the stand-in server on loopback: the booking record
// through the simple record manager on "DEFAULT-ITEMBOOKING" - added,
// found by the item's id, updated, refused where it overlaps another, and
// deleted - with the item's booking count (167) and next booked start (199)
// kept current by the server.

#include <gtest/gtest.h>

#include <cmath>

#include "client/cat/items/item_booking_record.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/circ/booking/booking_plan.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/lost_damaged.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Runs the booking record's add, find, update and delete against one in-process server, through a
// record manager that writes and a term search that reads back. The server and the one item booked
// are shared by the whole suite, while the login, message list and manager are made anew for each
// test. The tests compare three views of a change: the manager's result and messages, a new
// search, and the item's tags read straight from the catalogue. Because the item is shared and
// bookings are counted exactly, each test has to delete what it stored.
class ItemBookingLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        barcode_ = server::AddDemoLostDamagedItems(server_->Catalogue())[0];
        itemId_ = StoredItemId(server_->Catalogue(), barcode_);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        // The search UI is installed and the record class registered before a search runs; the
        // tests cast what they find to TItemBookingRecord. The manager writes into the same
        // message list the tests read, so a refusal's text can be checked.
        SetSearchUI(searchUI_);
        RegisterItemBookingRecordClass();
        client_ = std::make_unique<server::testing::TClient>(server_->Port(), "alice", "secret");
        messages_ = std::make_shared<test::TMessageLines>();
        manager_ = std::make_unique<TSimpleRecordManager>(client_->Link(), kItemBookingDatabase, messages_);
    }
    void TearDown() override
    {
        // Printed while the server is still up, and just for a failed test, so that a refusal can
        // be traced from the server's side.
        if (HasFailure())
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
        // The manager was built on the client's link, so it goes before the client.
        manager_.reset();
        client_.reset();
        SetSearchUI(nullptr);
    }
    // Builds an unsent booking with an hour of preparation before the start and half an hour of
    // inspection after the end. A start at 10:00 on day 10 for 2 days gives preparation from
    // 09:00, the booked period until 10:00 on day 12, and inspection until 10:30.
    static TPartialPtr<TItemBookingRecord> Booking(const std::string& patron, TDateTime start, double days)
    {
        auto record = TItemBookingRecord::Create();
        record->SetItemBarcode(barcode_);
        record->SetPatronBarcode(patron);
        record->SetPrepStart(start - 1.0 / 24);
        record->SetBookedStart(start);
        record->SetBookedEnd(start + days);
        record->SetInspectEnd(start + days + 0.5 / 24);
        record->SetPickupLocation(10000);
        return record;
    }
    // Searches by the item's id, not its barcode, and runs a new search at each call, so the
    // result reflects the server's present state. Keep the returned pointer as long as records
    // found through it are in use.
    TAPISearchPtr Bookings()
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(client_->Link(), kItemBookingDatabase, 1000, 12, std::to_string(itemId_));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        return search;
    }
    // The item's (4, tag) as the server keeps it; empty when absent.
    static std::string ItemTag(int tag) { return StoredItemTag(server_->Catalogue(), itemId_, tag); }

    static server::testing::TTestServer* server_;
    static std::string barcode_;
    static int64_t itemId_;
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    std::unique_ptr<server::testing::TClient> client_;
    std::shared_ptr<test::TMessageLines> messages_;
    std::unique_ptr<TSimpleRecordManager> manager_;
};

server::testing::TTestServer* ItemBookingLoopback::server_ = nullptr;
std::string ItemBookingLoopback::barcode_;
int64_t ItemBookingLoopback::itemId_ = -1;

TEST_F(ItemBookingLoopback, AddedUpdatedRefusedForOverlapAndDeleted)
{
    const TDateTime monday = std::floor(Now()) + 10 + 10.0 / 24;  // ten days ahead, 10:00
    auto first = Booking("P0001", monday, 2);
    ASSERT_TRUE(manager_->InsertRecord(first.get())) << messages_->Text();
    // Taken before the next insert, which would replace the manager's last id; the search result
    // is matched against it below.
    const int64_t firstId = manager_->GetLastRecordId();
    EXPECT_GT(firstId, 0);
    EXPECT_EQ(ItemTag(167), "1");
    // The tag holds the booked start, 10:00, and not the start of the preparation at 09:00.
    EXPECT_EQ(ItemTag(199), FormatDateTime("yyyymmddhhnnss", monday));

    // A second booking inside the first one's period is refused.
    auto clash = Booking("P0002", monday + 1, 1);
    // The clash would take the item from 09:00 on day 11, while the first booking holds it until
    // 10:30 on day 12.
    EXPECT_FALSE(manager_->InsertRecord(clash.get()));
    ASSERT_FALSE(messages_->Lines.empty());
    EXPECT_NE(messages_->Text().find("the item is booked from"), std::string::npos) << messages_->Text();
    // Right after the first one's inspection it fits.
    auto later = Booking("P0002", monday + 3, 1);
    // The first inspection ends at 10:30 on day 12 and this preparation begins at 09:00 on day 13,
    // so the two periods do not touch.
    ASSERT_TRUE(manager_->InsertRecord(later.get())) << messages_->Text();
    EXPECT_EQ(ItemTag(167), "2");

    // The bookings come back in order, as the plan reads them.
    TAPISearchPtr search = Bookings();
    ASSERT_EQ(search->GetResultCount(), 2);
    auto* found = dynamic_cast<TItemBookingRecord*>(search->FindRecord(1));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetBookingId(), firstId);
    EXPECT_EQ(found->GetPatronBarcode(), "P0001");
    EXPECT_EQ(found->GetItemBarcode(), barcode_);
    // Times are doubles counted in days, so the comparison allows one second (1/86400) of
    // rounding.
    EXPECT_NEAR(found->GetBookedStart(), monday, 1.0 / 86400);
    EXPECT_EQ(found->GetPickupLocation(), 10000);
    TBookingPlanner planner;
    for (int p = 1; p <= search->GetResultCount(); ++p) {
        auto* each = dynamic_cast<TItemBookingRecord*>(search->FindRecord(static_cast<std::uint32_t>(p)));
        planner.Bookings.push_back(
            {each->GetPrepStart(), each->GetBookedStart(), each->GetBookedEnd(), each->GetInspectEnd()});
    }
    // Day 11 lies wholly inside the first booking's booked period, day 10 at 10:00 to day 12 at
    // 10:00, so its plan opens with a booked entry and not with preparation.
    EXPECT_EQ(planner.BuildPlan(monday + 1).at(0).at(0).Kind, TPlanKind::Booked);

    // Moving the first booking onto the second is refused; a day earlier is taken.
    messages_->Lines.clear();
    // The new booked period, day 12 at 22:00 to day 13 at 22:00, runs into the second booking,
    // whose preparation starts at 09:00 on day 13. The messages were cleared first, or the earlier
    // clash would satisfy the text check.
    found->SetBookedStart(monday + 2.5);
    found->SetPrepStart(monday + 2.5 - 1.0 / 24);
    found->SetBookedEnd(monday + 3.5);
    found->SetInspectEnd(monday + 3.6);
    EXPECT_FALSE(manager_->UpdateRecord(found));
    EXPECT_NE(messages_->Text().find("the item is booked from"), std::string::npos) << messages_->Text();
    // The refused times are still in the local record, so all four are set again before the retry.
    found->SetPrepStart(monday - 1 - 1.0 / 24);
    found->SetBookedStart(monday - 1);
    found->SetBookedEnd(monday);
    found->SetInspectEnd(monday + 0.5 / 24);
    found->SetNotes("Collect at the desk");
    ASSERT_TRUE(manager_->UpdateRecord(found)) << messages_->Text();
    EXPECT_EQ(ItemTag(199), FormatDateTime("yyyymmddhhnnss", monday - 1));
    // Replaces the search that found came from, so found must not be used after this.
    search = Bookings();
    ASSERT_EQ(search->GetResultCount(), 2);
    EXPECT_EQ(dynamic_cast<TItemBookingRecord*>(search->FindRecord(1))->GetNotes(), "Collect at the desk");

    // Deleting both leaves the item without a booking.
    for (int p = 1; p <= 2; ++p)
        ASSERT_TRUE(manager_->DeleteRecord(search->FindRecord(static_cast<std::uint32_t>(p)))) << messages_->Text();
    // A new search, so the zero comes from the server and not from the result already held.
    EXPECT_EQ(Bookings()->GetResultCount(), 0);
    EXPECT_EQ(ItemTag(167), "");
    EXPECT_EQ(ItemTag(199), "");
}

TEST_F(ItemBookingLoopback, NoBookingStartsInThePast)
{
    // The server's clock at 12:49 on a day of its own.
    const TDateTime noon = EncodeDateTime(2027, 3, 1, 12, 49, 0, 0);
    // A fixed clock makes the one-minute margin below independent of when the test runs.
    server_->Catalogue().Circulation().SetClock(noon);
    struct TCase {
        const char* Name;
        TDateTime Start;  // the preparation starts an hour before
        bool Stored;
    };
    // The limit applies to the preparation, not the booked start. With the clock at 12:49, the
    // second case starts at 13:48, which is still ahead, but its preparation at 12:48 is a minute
    // late. The third prepares from 13:49 and is stored.
    const TCase cases[] = {
        {"the morning of the day", std::floor(noon) + 1.0 / 24, false},
        {"a minute too early", noon + 59.0 / 1440, false},
        {"an hour from now", noon + 2.0 / 24, true},
    };
    for (const TCase& c : cases) {
        // Cleared for each case, so that "before now" cannot be found in the previous case's text.
        messages_->Lines.clear();
        auto booking = Booking("P0003", c.Start, 1);
        EXPECT_EQ(manager_->InsertRecord(booking.get()), c.Stored) << c.Name << ": " << messages_->Text();
        if (!c.Stored) {
            EXPECT_NE(messages_->Text().find("before now"), std::string::npos) << c.Name;
        }
    }
    TAPISearchPtr search = Bookings();
    // One booking for three attempts shows that the two refusals stored nothing.
    ASSERT_EQ(search->GetResultCount(), 1);
    auto* stored = dynamic_cast<TItemBookingRecord*>(search->FindRecord(1));
    ASSERT_NE(stored, nullptr);

    // Under way by the next day: its notes may change, its start may not move back.
    server_->Catalogue().Circulation().SetClock(noon + 1);
    // The clock now reads 12:49 on 2 March, past the preparation start of 13:49 on 1 March. A
    // change that leaves that start alone is still accepted.
    stored->SetNotes("Returned early");
    EXPECT_TRUE(manager_->UpdateRecord(stored)) << messages_->Text();
    // Moves the preparation from 13:49 to 14:49 on 1 March, which is later than before but still
    // 22 hours behind the clock.
    stored->SetPrepStart(stored->GetPrepStart() + 1.0 / 24);
    EXPECT_FALSE(manager_->UpdateRecord(stored));
    ASSERT_TRUE(manager_->DeleteRecord(stored)) << messages_->Text();
    // The server outlives this test, so the fixed clock must not stay set for others in the suite.
    server_->Catalogue().Circulation().SetClock(0);
}

}  // namespace
}  // namespace halvex
