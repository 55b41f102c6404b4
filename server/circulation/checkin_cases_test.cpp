// The check-in cases over a real connection: each "CIN-" barcode answers
// with its status, parts and messages every time; the pieces item wants
// its number of pieces, the lent item refuses an in-house use, and a
// check-in date ahead of the desk's clock is refused as for any item.

#include <gtest/gtest.h>

#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/connection/connection.h"
#include "server/circulation/checkin_cases.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// One server serves the whole suite, while link_ logs in anew for each test. SetUpTestSuite runs
// before the first fixture is constructed, and link_ depends on that: its initializer already asks
// server_ for the port.
class CheckInCases : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCirculationClasses();
        server_ = new testing::TTestServer();
        // Sets the desk's clock to 10:00 on 15 December 2026, the moment against which the last
        // test picks a date an hour ahead and one on the day before.
        server_->Catalogue().Circulation().SetClock(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    std::unique_ptr<TXarCkInResponse> Send(TXarCkInRequest& request)
    {
        auto reply = link_.Connection().SendRequest(request);
        // The cast comes before the release: if the reply is of another type, reply still owns and
        // frees it, and the caller gets null. After a successful cast, release keeps two pointers
        // from owning one object.
        auto* response = dynamic_cast<TXarCkInResponse*>(reply.get());
        if (!response) return nullptr;
        reply.release();
        return std::unique_ptr<TXarCkInResponse>(response);
    }
    // The defaults leave their fields out of the request. For pieces that is -1, since 0 is a
    // count that can be sent, and the server treats an absent count as a reason to ask.
    std::unique_ptr<TXarCkInResponse> CheckIn(const std::string& item, int inHouse = 0, int pieces = -1,
                                              TDateTime when = 0)
    {
        TXarCkInRequest request(&link_.Connection());
        request.SetText(1, item);
        // These are the request class's own field numbers, not the server's tags: 2 arrives as tag
        // 4 of T232, and the 4 below as tag 6.
        if (inHouse) request.SetField(2, 1);
        if (pieces >= 0) request.SetField(4, pieces);
        if (when != 0) request.SetCheckInDate(when);
        return Send(request);
    }
    static std::vector<int> Codes(const TXarCircResponse& reply)
    {
        std::vector<int> codes;
        for (int i = 0; i < reply.GetCount(2); ++i) codes.push_back(reply.GetMessage(i)->GetCode());
        return codes;
    }
    // Gives -1 when there is no diagnostic, so an unexpected success fails the comparison instead
    // of indexing an empty list.
    static int FirstDiagnostic(const TXarCircResponse& reply)
    {
        return reply.GetCount(1) > 0 ? reply.GetDiagnostic(0)->GetCondition() : -1;
    }

    static testing::TTestServer* server_;
    testing::TLoggedInConnection link_{server_->Port(), "alice", "secret", "DEFAULT"};
};
testing::TTestServer* CheckInCases::server_ = nullptr;

TEST_F(CheckInCases, EachCaseAnswersWithItsStatusPartsAndMessages)
{
    struct {
        const char* Item;
        // -1 is what GetStatus gives for a reply without a status, as in the cases that put
        // nothing at tag 1.
        int Status;
        bool Request, Booking, Transit, Bill, Agency;
        std::vector<int> Messages;
        const char* Patron;
    } cases[] = {
        {"CIN-NOTES", -1, false, false, false, false, false, {24031, 24035}, "P0001"},
        {"CIN-PAYMENT", -1, false, false, false, false, false, {24028}, "P0001"},
        {"CIN-AVAILABLE", -1, false, false, false, false, false, {24012}, ""},
        {"CIN-HELD", 4705, true, false, false, false, false, {}, "P0001"},
        {"CIN-BOOKING", 4705, true, true, false, false, false, {}, ""},
        {"CIN-ELSEWHERE", 5705, true, false, true, false, false, {}, "P0001"},
        {"CIN-HOME", 5700, false, false, true, false, false, {24003}, "P0001"},
        {"CIN-BILLED", -1, false, false, false, true, false, {}, "P0001"},
        {"CIN-AGENCY", -1, false, false, false, false, true, {}, ""},
        {"CIN-GROUP", -1, false, false, false, false, false, {24055}, "P0001"},
    };
    // Ten rows plus two make the twelve cases, so a case added to the table fails here until it
    // gets a row.
    EXPECT_EQ(CheckInCaseBarcodes().size(), std::size(cases) + 2);  // and the pieces and lent items
    // The second round shows that a scan leaves nothing behind: a case that used up its loan or
    // request would now answer differently.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const auto reply = CheckIn(c.Item);
            ASSERT_NE(reply, nullptr) << c.Item;
            ASSERT_TRUE(reply->IsSuccess()) << c.Item;
            EXPECT_EQ(reply->GetItemBarcode(), c.Item);
            EXPECT_EQ(reply->GetStatus(), c.Status) << c.Item;
            EXPECT_EQ(reply->RequestInfo() != nullptr, c.Request) << c.Item;
            // The pointer is tested first because rows without a request give null here.
            EXPECT_EQ(reply->RequestInfo() && reply->RequestInfo()->BookingInfo(), c.Booking) << c.Item;
            EXPECT_EQ(reply->TransitInfo() != nullptr, c.Transit) << c.Item;
            EXPECT_EQ(reply->BillInfo() != nullptr, c.Bill) << c.Item;
            EXPECT_EQ(reply->AgencyRequestInfo() != nullptr, c.Agency) << c.Item;
            EXPECT_EQ(Codes(*reply), c.Messages) << c.Item;
            EXPECT_EQ(reply->GetPatronBarcode(), c.Patron) << c.Item;
            ASSERT_NE(reply->BibInfo(), nullptr) << c.Item;
        }
    }
    // The item going home carries the branch's in-transit status name.
    const auto home = CheckIn("CIN-HOME");
    EXPECT_EQ(home->GetMessage(0)->GetText(), "In transit");
    EXPECT_EQ(home->BibInfo()->GetLocation2(), 10001);
    EXPECT_EQ(home->TransitInfo()->GetLocation(), 10001);
}

TEST_F(CheckInCases, PiecesInHouseUseAndFutureDates)
{
    // No count is sent, so the server refuses with a question that still carries the number and
    // text of the pieces.
    const auto asked = CheckIn("CIN-PIECES");
    ASSERT_NE(asked, nullptr);
    EXPECT_FALSE(asked->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*asked), 4104);
    EXPECT_EQ(asked->GetPieces(), 2);
    EXPECT_EQ(asked->GetPiecesText(), "1 book, 1 disc");
    // Both pieces back: no count, so the list reads "Available"; one back: a partial check-in.
    const auto whole = CheckIn("CIN-PIECES", 0, 2);
    ASSERT_TRUE(whole->IsSuccess());
    EXPECT_LT(whole->GetPieces(), 0);
    const auto part = CheckIn("CIN-PIECES", 0, 1);
    ASSERT_TRUE(part->IsSuccess());
    EXPECT_EQ(part->GetPieces(), 2);

    const auto inHouse = CheckIn("CIN-LENT", 1);
    EXPECT_FALSE(inHouse->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*inHouse), 4103);
    EXPECT_TRUE(CheckIn("CIN-LENT")->IsSuccess());

    // One hour past the clock. The date is checked before the case's Fill runs, so another case
    // item would be refused alike.
    EXPECT_EQ(FirstDiagnostic(*CheckIn("CIN-HELD", 0, -1, EncodeDateTime(2026, 12, 15, 11, 0, 0, 0))), 4108);
    const auto backdated = CheckIn("CIN-HELD", 0, -1, EncodeDateTime(2026, 12, 14, 18, 0, 0, 0));
    ASSERT_TRUE(backdated->IsSuccess());
    // Exact equality can be asked for because the time has whole seconds, which a yyyymmddhhnnss
    // stamp keeps.
    EXPECT_EQ(backdated->GetCheckInDate(), EncodeDateTime(2026, 12, 14, 18, 0, 0, 0));
}

}  // namespace
}  // namespace halvex::server
