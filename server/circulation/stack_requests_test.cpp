// The stack-request service's rules on loopback, through the client's own
// request class: what each action refuses (task aborted, with its
// diagnostic, nothing changed) and what it changes (the request row and
// one event), in an order where the refusals run on the demo as loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/diag_rec.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"

namespace halvex::server {
namespace {

// The fixed "now" of these tests, which SetUp hands to the circulation clock. TDateTime counts in
// days, so + 7 is a week later at the same time, 2.0 / 24 is two hours, and std::floor gives
// midnight of 15 December. The expected dates below are worked out from this value.
const TDateTime kStacksNow = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

// googletest builds a new fixture for each test, so each starts from a freshly loaded demo.
// Changes made in one test don't reach the next, while those inside a test build on each other.
class StackRequestService : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<testing::TTestServer>();
        // The connection made at the end of SetUp logs in as this user, so the user has to be set
        // before it.
        server_->Catalogue().SetUser({"sam", test_passwords::kSam, false, "stacks"});
        // Set before the demo is loaded; the renewal and placement tests expect demo dates at
        // fixed distances from this clock.
        server_->Catalogue().Circulation().SetClock(kStacksNow);
        server_->Catalogue().Circulation().LoadDemo();
        AddDemoStackRequests(server_->Catalogue());
        link_ = std::make_unique<testing::TLoggedInConnection>(server_->Port(), "sam", "shelves");
    }

    // Runs a query with exactly one placeholder, which takes the id; other values have to be
    // written into the SQL. Gives the first column of the first row, or -1 when there is no row or
    // the value is NULL. A COUNT query always yields a row, so it reads 0 rather than -1 when
    // nothing matches.
    int64_t Scalar(const std::string& sql, int64_t id)
    {
        int64_t value = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement query(db, sql.c_str());
            query.Bind(1, id);
            if (query.Step()) value = query.IsNull(0) ? -1 : query.Int(0);
        });
        return value;
    }
    int64_t Status(int64_t id) { return Scalar("SELECT status FROM stack_requests WHERE id = ?", id); }
    int64_t Events(int64_t id) { return Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ?", id); }

    std::unique_ptr<testing::TTestServer> server_;
    // Declared after the server and so destroyed before it: the client's connection goes away
    // while the server still exists.
    std::unique_ptr<testing::TLoggedInConnection> link_;
};

// The rows share one database and run in order, so a new row must fit the state left by those
// above it. 5001, for example, has its item changed, is then re-routed and is cancelled last; once
// cancelled it could not serve the earlier rows.
TEST_F(StackRequestService, RefusalsChangeNothingAndChangesWriteOneEvent)
{
    using TSet = std::function<void(TXarESASRServicesRequest&)>;
    // An item of a title other than the one 5001 asks for; the row that uses it expects the change
    // to be refused.
    const std::string otherTitle = server_->Catalogue().Circulation().ItemBarcodes(1).front();
    struct TCase {
        const char* Label;
        int Request;
        TSet Set;
        std::vector<int> Conditions;  // empty: done
        // Kept apart from Conditions because a diagnostic does not always mean an abort: the quote
        // for 5004 is answered with 8047, yet its task completes.
        bool Aborted;
        int StatusAfter;  // -1: as before
        int EventsAdded;
    } cases[] = {
        {"renew of a current request", 5001, [](auto& r) { r.SetRenew(false, true, 0); }, {4111}, true, -1, 0},
        {"renew quote of a lapsed one", 5008, [](auto& r) { r.SetRenew(false, false, 0); }, {}, false, -1, 0},
        {"third renewal", 5006, [](auto& r) { r.SetRenew(false, true, 0); }, {8004}, true, -1, 0},
        {"quote under another's reservation", 5004, [](auto& r) { r.SetRenew(false, false, 0); }, {8047}, false, -1, 0},
        {"cancel without a reason", 5001, [](auto& r) { r.SetCancel(-1, ""); }, {4111}, true, -1, 0},
        {"cancel with an unknown reason", 5001, [](auto& r) { r.SetCancel(9, ""); }, {4111}, true, -1, 0},
        {"cancel while out to another", 5005, [](auto& r) { r.SetCancel(1, ""); }, {4111}, true, -1, 0},
        {"re-route to a full room", 5001, [](auto& r) { r.SetReRoute(10007, -1, false); }, {8046}, true, -1, 0},
        {"third re-route", 5009, [](auto& r) { r.SetReRoute(10001, -1, false); }, {8041}, true, -1, 0},
        {"third request at the room", 5013, [](auto& r) { r.SetReRoute(10001, -1, false); }, {8042}, true, -1, 0},
        {"re-route to the stacks", 5001, [](auto& r) { r.SetReRoute(10005, -1, true); }, {4111}, true, -1, 0},
        {"re-route to a taken seat", 5013, [](auto& r) { r.SetReRoute(10007, 1, true); }, {4111}, true, -1, 0},
        {"retain a current request", 5001, [](auto& r) { r.SetRetain(); }, {4111}, true, -1, 0},
        {"change to another title's item", 5001, [&](auto& r) { r.SetChangeItem(otherTitle); }, {4111}, true, -1, 0},
        {"change to no item", 5001, [](auto& r) { r.SetChangeItem("NO-SUCH-ITEM"); }, {4002}, true, -1, 0},
        {"change once dispatched", 5004, [](auto& r) { r.SetChangeItem("39800000000002"); }, {4111}, true, -1, 0},
        {"no such request", 9999, [](auto& r) { r.SetRetain(); }, {14012}, true, -1, 0},
        // The changes.
        {"renew a lapsed request", 5008, [](auto& r) { r.SetRenew(false, true, 0); }, {}, false, 5, 1},
        {"renew overriding the reservation", 5004, [](auto& r) { r.SetRenew(true, true, 0); }, {}, false, 3, 1},
        {"cancel a reservation", 5003, [](auto& r) { r.SetCancel(-1, ""); }, {}, false, 9, 1},
        {"retain", 5004, [](auto& r) { r.SetRetain(); }, {}, false, 5, 1},
        {"change item", 5001, [](auto& r) { r.SetChangeItem("39800000000002"); }, {}, false, 0, 1},
        {"re-route overriding", 5001, [](auto& r) { r.SetReRoute(10007, -1, true); }, {}, false, 0, 1},
        {"cancel with a reason", 5001, [](auto& r) { r.SetCancel(1, "Duplicate"); }, {}, false, 9, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Read anew for each row, as earlier rows may have changed the same request. For 9999 the
        // status reads -1 and the count 0 both before and after, so the comparisons below hold for
        // a missing request too.
        const int64_t statusBefore = Status(c.Request);
        const int64_t eventsBefore = Events(c.Request);
        // A new request object per row, so that no field set for one action can travel with the
        // next.
        TXarESASRServicesRequest request(&link_->Connection());
        request.SetRequestID(c.Request);
        c.Set(request);
        auto reply = link_->Connection().SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        // Has to be an ASSERT, since the lines below dereference the response.
        ASSERT_NE(response, nullptr) << reply->ClassName();
        const TXarTaskPackageRecord* package = response->GetTaskPackage();
        ASSERT_NE(package, nullptr);
        // Task status 2 is complete and 3 is aborted.
        EXPECT_EQ(package->GetTaskStatus(), c.Aborted ? 3 : 2);
        const auto* service = dynamic_cast<const TXarASRServicesResponse*>(package->GetResult());
        ASSERT_NE(service, nullptr);
        std::vector<int> conditions;
        for (int i = 0; i < service->GetDiagnosticCount(); ++i)
            conditions.push_back(service->GetDiagnostic(i)->GetCondition());
        // Compares whole vectors, so an extra, missing or reordered diagnostic fails as well.
        EXPECT_EQ(conditions, c.Conditions);
        // For "renew a lapsed request" this expects 5 whatever 5008 had before; for a refusal with
        // -1 it expects the value read before sending.
        EXPECT_EQ(Status(c.Request), c.StatusAfter < 0 ? statusBefore : c.StatusAfter);
        EXPECT_EQ(Events(c.Request), eventsBefore + c.EventsAdded);
    }
    // What the changes wrote.
    EXPECT_EQ(Scalar("SELECT cancel_reason FROM stack_requests WHERE id = ?", 5001), 1);
    // The re-route's target outlasts the cancel that came after it; cancelling does not clear the
    // location.
    EXPECT_EQ(Scalar("SELECT to_location FROM stack_requests WHERE id = ?", 5001), 10007);
    // An item change is event type 4 and keeps both barcodes, so the old item can still be found
    // although the request now names the new one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 4"
                     " AND old_barcode = '39800000000001' AND new_barcode = '39800000000002'", 5001), 1);
    // A re-route is event type 2 and keeps the route as it was before the change, as location
    // names joined by " - ".
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 2"
                     " AND previous_route = 'Main Closed Stacks - Courtyard Way Station - Branch Library'", 5001), 1);
    // The outward stops (route 1) were rewritten too: the new room appears there exactly once.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_stops WHERE request = ? AND route = 1 AND location = 10007", 5001), 1);
}

// Checks what is sent rather than what is done, by way of the server's log line, which lists the
// optional fields that arrived. -1, an empty string, a zero date and a false override are left
// out, while a renewal's commit flag travels even when false, as [3]=0.
TEST_F(StackRequestService, FieldsAtTheirNoneValuesStayOutAndAnOverrideTravelsAsOne)
{
    using TSet = std::function<void(TXarESASRServicesRequest&)>;
    const TDateTime date = kStacksNow + 3;
    const struct {
        TSet Set;
        // Only the end of the expected log line; the loop puts the common beginning with the
        // request number in front.
        const char* Logged;
    } cases[] = {
        {[](auto& r) { r.SetRenew(false, false, 0); }, "action 1, fields [3]=0"},
        {[&](auto& r) { r.SetRenew(true, true, date); }, "action 1, fields [1]=date-time [2]=1 [3]=1"},
        {[](auto& r) { r.SetCancel(-1, ""); }, "action 2, fields none"},
        {[](auto& r) { r.SetCancel(2, "Found elsewhere"); }, "action 2, fields [1]=2 [2]=\"Found elsewhere\""},
        {[](auto& r) { r.SetReRoute(10007, -1, false); }, "action 3, fields [1]=10007"},
        {[](auto& r) { r.SetReRoute(10007, 2, true); }, "action 3, fields [1]=10007 [2]=2 [3]=1"},
        {[](auto& r) { r.SetRetain(); }, "action 4, fields none"},
        {[](auto& r) { r.SetChangeItem("39800000000003"); }, "action 5, fields [1]=\"39800000000003\""},
    };
    for (const auto& c : cases) {
        TXarESASRServicesRequest request(&link_->Connection());
        // No such request exists, so nothing is changed and the rows don't depend on each other.
        // The service logs the action and its fields all the same.
        request.SetRequestID(9999);
        c.Set(request);
        link_->Connection().SendRequest(request);
        // Fetched after the reply has come back, so the last line belongs to the request just
        // sent.
        const std::vector<std::string> log = server_->Log();
        ASSERT_FALSE(log.empty());
        const std::string expected = std::string("stack request service: request 9999, ") + c.Logged;
        // Compares only the end of the line, whatever stands before it. For "action 4, fields
        // none" the expected text has 58 characters, so a line of 90 is cut at position 32. The
        // min keeps a shorter line whole: without it the subtraction would wrap round and substr
        // would throw instead of the comparison failing.
        EXPECT_EQ(log.back().substr(log.back().size() - std::min(log.back().size(), expected.size())), expected);
    }
}

TEST_F(StackRequestService, RenewalsGrantSevenDaysOrTheDateSent)
{
    // Sends a renewal without override and gives the date in the answer. A reply of another kind,
    // or one without a service result, gives -1, which equals none of the dates expected below.
    auto renew = [&](int id, bool commit, TDateTime date) {
        TXarESASRServicesRequest request(&link_->Connection());
        request.SetRequestID(id);
        request.SetRenew(false, commit, date);
        auto reply = link_->Connection().SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        const auto* service = response && response->GetTaskPackage()
                                  ? dynamic_cast<const TXarASRServicesResponse*>(response->GetTaskPackage()->GetResult())
                                  : nullptr;
        return service ? service->GetDateTime() : -1.0;
    };
    // A lapsed request runs on from today, one awaiting collection from its lapse date.
    EXPECT_DOUBLE_EQ(renew(5008, false, 0), kStacksNow + 7);
    // 5005 lapses three days ahead at 17:00, on 18 December, so seven more days make 25 December
    // at 17:00. Counted from the clock it would be 22 December at 10:00.
    EXPECT_NEAR(renew(5005, false, 0), std::floor(kStacksNow) + 3 + EncodeTime(17, 0, 0, 0) + 7, 1e-6);
    // A quote ignores the date; a commit keeps it.
    const TDateTime chosen = std::floor(kStacksNow) + 20 + EncodeTime(12, 0, 0, 0);
    // Quotes first, commits second: the quote must leave 5008 lapsed, or the next call would not
    // be renewing a lapsed request. The tolerance of 1e-6 days is just under a tenth of a second.
    EXPECT_NEAR(renew(5008, false, chosen), kStacksNow + 7, 1e-6);
    EXPECT_NEAR(renew(5008, true, chosen), chosen, 1e-6);
    // Dates are stored as 14 digits, here 20270104120000 for 4 January 2027 at noon. The date is
    // part of the SQL text because Scalar binds only the id.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_requests WHERE id = ? AND lapses_at = '" +
                         FormatDateTime("yyyymmddhhnnss", chosen) + "'",
                     5008),
              1);
}

// --- placing requests and reprinting slips -------------------------------------------

class StackRequestPlacement : public StackRequestService {
protected:
    // The table name is joined into the SQL because a placeholder can stand only for a value, so
    // pass literals as the callers here do. An unknown barcode gives -1.
    int64_t IdOf(const char* table, const std::string& barcode)
    {
        int64_t id = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement find(db, (std::string("SELECT id FROM ") + table + " WHERE barcode = ?").c_str());
            find.Bind(1, barcode);
            if (find.Step()) id = find.Int(0);
        });
        return id;
    }
    int64_t Patron(const std::string& barcode) { return IdOf("patrons", barcode); }
    int64_t Item(const std::string& barcode) { return IdOf("items", barcode); }
    // Scalar always binds one id, so the condition id > 0 is there to use it up; ids are positive,
    // and all rows are counted.
    int64_t Requests() { return Scalar("SELECT COUNT(*) FROM stack_requests WHERE id > ?", 0); }
    int64_t UnlistedParts()
    {
        // Finds the holdings record by a piece of text in its title's MARC data, so the tests need
        // no fixed id. Gives -1 if the demo has no such title.
        return Scalar("SELECT h.id FROM holdings h JOIN records r ON r.id = h.record"
                      " WHERE instr(r.marc, 'Vellamo shoals') > 0 AND h.id > ?", 0);
    }

    // The parts of a reply the tests look at, in one flat value. The defaults mean "not told": -1
    // for an id, 0 for a date.
    struct TPlaced {
        int TaskStatus = -1;
        bool Placed = false;
        int NewId = -1, Location = -1, Reservations = 0;
        std::string Text;
        TDateTime Due = 0, Lapse = 0, Arrived = 0, ReturningBy = 0;
        std::vector<int> Conditions;
    };
    // Sends either kind of request, a new stack request or a slip reprint, and copies the answer
    // out so that the reply can be released. A reply of the wrong kind is recorded as a failure
    // and the defaults come back; ASSERT can't be used here because the method returns a value.
    TPlaced Send(TXarPDU& request)
    {
        TPlaced placed;
        auto reply = link_->Connection().SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (!response || !response->GetTaskPackage()) {
            ADD_FAILURE() << (reply ? reply->ClassName() : "no reply");
            return placed;
        }
        placed.TaskStatus = response->GetTaskPackage()->GetTaskStatus();
        const TXarESResult* result = response->GetTaskPackage()->GetResult();
        // Without a result only the task status is known, and the other fields keep their
        // defaults.
        if (!result) return placed;
        for (int i = 0; i < result->GetDiagnosticCount(); ++i)
            placed.Conditions.push_back(result->GetDiagnostic(i)->GetCondition());
        placed.Placed = result->GetSuccess();
        // These fields belong to the answer to a new request. For any other result class they stay
        // at their defaults, and only the status, success and conditions are filled in.
        if (const auto* part = dynamic_cast<const TXarASRStackRequestResponse*>(result)) {
            placed.NewId = part->GetNewRequestId();
            placed.Text = part->GetTemporaryItemBarcode();
            placed.Due = part->GetDueDate();
            placed.Location = part->GetLocation();
            placed.Lapse = part->GetLapseDate();
            placed.Reservations = part->GetReservationCount();
            placed.Arrived = part->GetArrived();
            placed.ReturningBy = part->GetReturningBy();
        }
        return placed;
    }
    // A request of the patron for the item (barcode) or the holdings record.
    std::unique_ptr<TXarESASRStackRequest> Request(const std::string& patron, int64_t item, int64_t room,
                                                   int64_t seat = -1, int64_t holdings = -1)
    {
        // Commit is not set here, so what comes back asks for a quote until the caller sets it. An
        // item or holdings of -1 means none is named.
        auto request = std::make_unique<TXarESASRStackRequest>(&link_->Connection());
        request->SetPatronId(static_cast<int>(Patron(patron)));
        request->SetItem(static_cast<int>(item));
        request->SetReadingRoomId(static_cast<int>(room));
        request->SetSeat(static_cast<int>(seat));
        request->SetHoldings(static_cast<int>(holdings));
        return request;
    }
};

// Each row breaks one rule only, so exactly one condition is expected. To add a row, keep
// everything else in it acceptable, or a different refusal may answer first.
TEST_F(StackRequestPlacement, RefusalsAreAbortedWithTheirConditionAndPlaceNothing)
{
    const int64_t free = Item("39800000000007");
    const struct {
        const char* Label;
        std::string Patron;
        int64_t Item, Room, Seat;
        int Condition;
    } cases[] = {
        {"an unknown patron", "P9999", free, 10001, -1, 14018},
        {"a blocked patron", "P0105", free, 10001, -1, 14001},
        {"a child at the reading room", "P0103", free, 10007, -1, 8039},
        {"the stacks as reading room", "P0101", free, 10005, -1, 8039},
        {"a room that needs a seat", "P0101", free, 10007, -1, 8046},
        {"a taken seat", "P0101", free, 10007, 1, 8046},
        {"a seat of no room", "P0101", free, 10001, 1, 4111},
        {"an unknown item", "P0101", 987654, 10001, -1, 4002},
        {"neither item nor holdings", "P0101", -1, 10001, -1, 4111},
        {"an item not for stack requests", "P0101", Item(server_->Catalogue().Circulation().ItemBarcodes(1).front()),
         10001, -1, 4111},
    };
    const int64_t before = Requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        auto request = Request(c.Patron, c.Item, c.Room, c.Seat);
        // With commit set, it is the refusal and not mere quoting that keeps the table unchanged.
        request->SetCommit(true);
        const TPlaced placed = Send(*request);
        EXPECT_EQ(placed.TaskStatus, 3);
        EXPECT_FALSE(placed.Placed);
        EXPECT_EQ(placed.Conditions, std::vector<int>{c.Condition});
        EXPECT_EQ(placed.NewId, -1);
    }
    EXPECT_EQ(Requests(), before);
}

TEST_F(StackRequestPlacement, AFreeItemIsQuotedThenPlacedWithBothRoutes)
{
    // A copy no one holds at the start; the last step of the test relies on the placed request
    // holding it from then on.
    const int64_t item = Item("39800000000008");
    auto request = Request("P0101", item, 10001);
    request->SetNote("Bring the magnifier");
    const int64_t before = Requests();
    const TPlaced quoted = Send(*request);
    EXPECT_EQ(quoted.TaskStatus, 2);
    // For a quote, success means that the request could be placed. The missing id and the
    // unchanged row count show that nothing was.
    EXPECT_TRUE(quoted.Placed);
    // A free item is due two hours from now, here at 12:00.
    EXPECT_NEAR(quoted.Due, kStacksNow + 2.0 / 24, 1e-6);
    EXPECT_EQ(quoted.NewId, -1);
    EXPECT_EQ(Requests(), before);

    // The same object is sent again with only commit added, so quote and placing are asked on
    // equal terms.
    request->SetCommit(true);
    const TPlaced placed = Send(*request);
    ASSERT_TRUE(placed.Placed);
    ASSERT_GT(placed.NewId, 5013);
    // The temporary barcode is only for parts without an item record; this item has its own.
    EXPECT_TRUE(placed.Text.empty());
    EXPECT_EQ(Requests(), before + 1);
    EXPECT_EQ(Status(placed.NewId), 0);
    EXPECT_EQ(Scalar("SELECT item FROM stack_requests WHERE id = ?", placed.NewId), item);
    EXPECT_EQ(Scalar("SELECT to_location FROM stack_requests WHERE id = ?", placed.NewId), 10001);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_requests WHERE id = ? AND notes = 'Bring the magnifier'",
                     placed.NewId), 1);
    // Stacks, way station, room; and back.
    std::string route;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        TStatement stops(db, "SELECT route, location FROM stack_stops WHERE request = ? ORDER BY route, position");
        stops.Bind(1, placed.NewId);
        while (stops.Step()) route += std::to_string(stops.Int(0)) + ":" + std::to_string(stops.Int(1)) + " ";
    });
    // Route 1 leads out from the stacks (10005) by the way station (10006) to the room (10001),
    // and route 2 is the same path reversed. Ordering by route and then position makes the string
    // predictable.
    EXPECT_EQ(route, "1:10005 1:10006 1:10001 2:10001 2:10006 2:10005 ");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 0", placed.NewId), 1);
    // The item is held now: the next reader only gets a reservation.
    const TPlaced second = Send(*Request("P0102", item, 10001));
    // No date of last need is sent here, so the held item is only reported, with 8009, and nothing
    // is placed.
    EXPECT_FALSE(second.Placed);
    EXPECT_EQ(second.Conditions, std::vector<int>{8009});
}

TEST_F(StackRequestPlacement, AHeldItemAnswersItsHolderAndTakesAReservationWithALastUsefulDate)
{
    // 5004 (out to P0101 at Reading Room North) holds the third copy; 5003 waits for it.
    const int64_t item = Item("39800000000003");
    // One request sent three times: without a date it is told who has the item, with a date it
    // could become a reservation, and with commit it does.
    auto request = Request("P0102", item, 10001);
    const TPlaced held = Send(*request);
    // Being held is an answer and not an error: the task completes, though success is false.
    EXPECT_EQ(held.TaskStatus, 2);
    EXPECT_FALSE(held.Placed);
    EXPECT_EQ(held.Conditions, std::vector<int>{8009});
    EXPECT_EQ(held.Location, 10007);
    EXPECT_EQ(held.Reservations, 1);
    // Four days after the clock's date at 17:00, so 19 December. Both the lapse date and the due
    // date are expected to be that of the request holding the item.
    const TDateTime lapse = std::floor(kStacksNow) + 4 + EncodeTime(17, 0, 0, 0);
    EXPECT_NEAR(held.Lapse, lapse, 1e-6);
    EXPECT_NEAR(held.Due, lapse, 1e-6);
    EXPECT_GT(held.Arrived, 0);
    EXPECT_LT(held.Arrived, kStacksNow);
    EXPECT_EQ(held.ReturningBy, 0);

    // Midnight at the start of 14 January 2027. Sending this date is what turns the 8009 answer
    // into a possible reservation.
    const TDateTime lastNeeded = std::floor(kStacksNow) + 30;
    request->SetLastNeededDate(lastNeeded);
    const TPlaced reservable = Send(*request);
    EXPECT_TRUE(reservable.Placed);
    EXPECT_TRUE(reservable.Conditions.empty());
    request->SetCommit(true);
    const TPlaced reserved = Send(*request);
    ASSERT_TRUE(reserved.Placed);
    ASSERT_GT(reserved.NewId, 0);
    // A reservation has status 2 and writes event type 1, where a request for a free item has
    // status 0 and event type 0.
    EXPECT_EQ(Status(reserved.NewId), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 1", reserved.NewId), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_requests WHERE id = ? AND last_needed = '" +
                         FormatDateTime("yyyymmddhhnnss", lastNeeded) + "'", reserved.NewId), 1);
    // 5003 and the reservation just placed. This request is itself only a quote and does not
    // count.
    EXPECT_EQ(Send(*Request("P0104", item, 10001)).Reservations, 2);

    // A copy on its way back to the stacks (5011, once 5006 is gone) names when it could be had.
    server_->Catalogue().WithDatabase([](sqlite3* db) { DeskExec(db, "UPDATE stack_requests SET status = 9 WHERE id = 5006"); });
    const TPlaced returning = Send(*Request("P0102", Item("39800000000005"), 10001));
    EXPECT_FALSE(returning.Placed);
    EXPECT_EQ(returning.Arrived, 0);
    // Eight days before the clock's date at 03:00, so 7 December. Arrived stays 0, as this copy is
    // not waiting in a room.
    EXPECT_NEAR(returning.ReturningBy, std::floor(kStacksNow) - 8 + EncodeTime(3, 0, 0, 0), 1e-6);
}

TEST_F(StackRequestPlacement, AnUnlistedPartGetsATemporaryItemUnderItsHoldingsRecord)
{
    const int64_t holdings = UnlistedParts();
    ASSERT_GT(holdings, 0);
    // No item, only the holdings record: the part wanted is described by the form inputs below.
    auto request = Request("P0104", -1, 10001, -1, holdings);
    request->AddFormInput("Year/Date:", "1931", true);
    request->AddFormInput("Other Info.:", "Sheet 7", false);
    const TPlaced quoted = Send(*request);
    EXPECT_TRUE(quoted.Placed);
    // The quote names no barcode; the temporary item is made on commit.
    EXPECT_TRUE(quoted.Text.empty());
    request->SetCommit(true);
    const TPlaced placed = Send(*request);
    ASSERT_TRUE(placed.Placed);
    // A T and nine digits. The length is asserted first because the next lines index into the
    // text.
    ASSERT_EQ(placed.Text.size(), 10u);
    EXPECT_EQ(placed.Text[0], 'T');
    EXPECT_TRUE(std::all_of(placed.Text.begin() + 1, placed.Text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const int64_t item = Item(placed.Text);
    // The new item hangs on the holdings record that was asked for, starts in the stacks (10005),
    // and is the one the request points to.
    EXPECT_EQ(Scalar("SELECT holdings FROM items WHERE id = ?", item), holdings);
    EXPECT_EQ(Scalar("SELECT location FROM items WHERE id = ?", item), 10005);
    EXPECT_EQ(Scalar("SELECT item FROM stack_requests WHERE id = ?", placed.NewId), item);
    // Both inputs are stored, and the third argument of AddFormInput ends up in the flag column: 1
    // for the year, not for the sheet.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_inputs WHERE request = ? AND flag = 1", placed.NewId), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_inputs WHERE request = ?", placed.NewId), 2);
    const std::vector<std::string> log = server_->Log();
    // Searches the whole log and compares line ends only. The closing "commit" ties the match to
    // the second sending and not to the quote.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.ends_with("new stack request: patron " + std::to_string(Patron("P0104")) + ", holdings " +
                              std::to_string(holdings) + ", room 10001, inputs 2, no note, commit");
    }));
}

TEST_F(StackRequestPlacement, AReprintNamesWhatIsUnknownElseWritesItsEvent)
{
    auto reprint = [&](int request, int location, int slip) {
        TXarESASRSlipReprintRequest slipReprint(&link_->Connection());
        slipReprint.SetStackRequestId(request);
        slipReprint.SetLocationId(location);
        slipReprint.SetSlipCode(slip);
        return Send(slipReprint);
    };
    const int64_t events = Events(5001);
    const TPlaced unknown = reprint(9999, 4242, 7);
    EXPECT_EQ(unknown.TaskStatus, 3);
    // All three values are checked and reported together, in the order request, location, slip
    // code; the first error does not end the checking.
    EXPECT_EQ(unknown.Conditions, (std::vector<int>{14012, 4111, 4111}));
    // With a known request and location only the slip code is left to refuse, which shows that 7
    // alone is enough to abort.
    EXPECT_EQ(reprint(5001, 10005, 7).Conditions, std::vector<int>{4111});
    EXPECT_EQ(Events(5001), events);
    const TPlaced done = reprint(5001, 10006, 2);
    EXPECT_EQ(done.TaskStatus, 2);
    EXPECT_TRUE(done.Placed);
    EXPECT_TRUE(done.Conditions.empty());
    // The event keeps the location by name and not by id: 10006 was sent and 'Courtyard Way
    // Station' is stored. Event type 5 with reprint = 1 marks it as a reprint.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 5 AND reprint = 1"
                     " AND slip_location = 'Courtyard Way Station'", 5001), 1);
}

}  // namespace
}  // namespace halvex::server
