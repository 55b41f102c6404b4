// Order numbers from the stand-in's order desk over the real connection: the
// next number of a prefix and of no prefix, a typed number reserved once and
// refused the second time, the demo's taken numbers, and a serial order's
// renewal numbers; allocations and transfers between the stand-in's
// accounts; the account search; and the send-orders answer of the demo's
// approved orders.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Gives each test its own server and a session of alice on it, so numbers reserved or money moved
// in one test do not shift what the next one expects. The helpers build a request, pass it to Send
// and return the add response, or null when the reply is of another class.
class OrderNumberLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        // The response classes are registered before the session exists, so that replies can be
        // turned into the types the tests cast to.
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterSendOrdersResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(alice_->IsInitialized());
    }
    void TearDown() override
    {
        // The session goes before the server it is connected to; the base class is torn down last,
        // mirroring SetUp.
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // Ownership moves in two steps. While the cast is unchecked, reply still owns the PDU, so a
    // reply of another class is destroyed on the early return; release() comes only after the cast
    // has succeeded, which leaves exactly one owner.
    std::unique_ptr<TXarAddResponse> Send(TXarPDU& request)
    {
        auto reply = alice_->Connection().SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_NE(added, nullptr);
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    std::unique_ptr<TXarAddResponse> Number(int32_t prefix, const std::string& typed)
    {
        TXarAcqzPOIdRequest request(&alice_->Connection(), prefix, typed);
        return Send(request);
    }
    // The number must not be empty here: SetOrderNumber would skip it and the request could not be
    // encoded.
    std::unique_ptr<TXarAddResponse> Renewal(const std::string& number)
    {
        TXarAcqzSerialPOIdRequest request(&alice_->Connection());
        request.SetOrderNumber(number);
        return Send(request);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

TEST_F(OrderNumberLoopbackTest, TheNextNumberFollowsTheHighestOfItsPrefix)
{
    // Prefix -1 and an empty number leave both optional slots out, which asks for the next number
    // without a prefix.
    auto first = Number(-1, "");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Succeeded());
    EXPECT_EQ(first->GetText(), "101");  // after the demo's "100"
    EXPECT_GT(first->GetNewId(), 0);
    // The first answer already reserved 101, so the same question now yields 102 under a new id.
    auto second = Number(-1, "");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetText(), "102");
    EXPECT_NE(second->GetNewId(), first->GetNewId());

    auto ab = Number(1, "");  // "AB/100" is the demo's
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->GetText(), "101");
    auto xx = Number(2, "");  // a prefix without numbers starts at 1
    ASSERT_TRUE(xx);
    EXPECT_EQ(xx->GetText(), "1");
}

TEST_F(OrderNumberLoopbackTest, ATypedNumberIsReservedOnceAndTakenOnesAreRefused)
{
    // A typed number need not be numeric; it comes back unchanged as the reserved one.
    auto typed = Number(1, "2026-A");
    ASSERT_TRUE(typed);
    ASSERT_TRUE(typed->Succeeded());
    EXPECT_EQ(typed->GetText(), "2026-A");
    auto again = Number(1, "2026-A");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Succeeded());
    EXPECT_EQ(again->GetDiagnosticCondition(), 3101);
    // A refused number gets no id, and the response reports that as -1.
    EXPECT_EQ(again->GetNewId(), -1);
    // The same number under another prefix is another number.
    auto other = Number(3, "2026-A");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->Succeeded());

    // The demo data holds 100 both under prefix 1, as "AB/100", and without a prefix, so both
    // requests meet a taken number.
    for (const int32_t prefix : {1, -1}) {
        auto taken = Number(prefix, "100");
        ASSERT_TRUE(taken);
        EXPECT_FALSE(taken->Succeeded()) << prefix;
        EXPECT_EQ(taken->GetDiagnosticCondition(), 3101);
    }
}

TEST_F(OrderNumberLoopbackTest, ARenewalGetsTheFirstFreeSuffix)
{
    // The suffix is added to the whole number, prefix included, and each renewal reserves its
    // result: -1 is gone when the second request arrives.
    auto first = Renewal("AB/100");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Succeeded());
    EXPECT_EQ(first->GetText(), "AB/100-1");
    auto second = Renewal("AB/100");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetText(), "AB/100-2");
    // Reserving "S-9-1" as a plain typed number uses up the first suffix of "S-9", so the renewal
    // has to move on to 2. It shows that typed and renewal numbers are checked against each other.
    auto typed = Number(-1, "S-9-1");
    ASSERT_TRUE(typed);
    auto skipped = Renewal("S-9");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->GetText(), "S-9-2");
}

// Reads the allocation straight from the server's catalogue, in hundredths of the currency unit,
// so the tests check what was stored and not just what was answered. An unknown id gives -1.
int64_t AllocationOf(server::TCatalogue& catalogue, int64_t id)
{
    for (const server::TAccountRow& row : server::AccountRows(catalogue))
        if (row.Id == id) return row.Allocation;
    return -1;
}

TEST_F(OrderNumberLoopbackTest, MoneyIsAllocatedAndMovedBetweenAccounts)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    // The starting values are read, not written out, and the checks below compare differences from
    // them.
    const int64_t branch = AllocationOf(catalogue, 7);    // 6000.00
    const int64_t fiction = AllocationOf(catalogue, 3);   // 5000.00, 450.50 spent
    auto transfer = [&](int32_t source, int32_t target, const char* amount) {
        TXarAcqzFundTransferRequest request(&alice_->Connection());
        request.SetTransfer(source, target, "USD", TDecimalAmount::Parse(amount));
        return Send(request);
    };

    // Source -1 makes this an allocation: 100 becomes 10000 hundredths on account 7, and no other
    // account has to pay for it. The answer's new id is the target account.
    auto allocated = transfer(-1, 7, "100");
    ASSERT_TRUE(allocated);
    ASSERT_TRUE(allocated->Succeeded()) << allocated->GetDiagnosticText();
    EXPECT_EQ(allocated->GetNewId(), 7);
    EXPECT_EQ(AllocationOf(catalogue, 7), branch + 10000);

    auto moved = transfer(7, 3, "50.255");  // hundredths, cut toward zero
    ASSERT_TRUE(moved);
    ASSERT_TRUE(moved->Succeeded()) << moved->GetDiagnosticText();
    // 50.255 is 5025.5 hundredths and is cut to 5025. Source and target must change by the same
    // cut amount, or money would appear or vanish.
    EXPECT_EQ(AllocationOf(catalogue, 7), branch + 10000 - 5025);
    EXPECT_EQ(AllocationOf(catalogue, 3), fiction + 5025);

    // Fiction's free balance is 5050.25 - 450.50 now: 5000 is more than it has.
    auto tooMuch = transfer(3, 7, "5000");
    ASSERT_TRUE(tooMuch);
    EXPECT_FALSE(tooMuch->Succeeded());
    EXPECT_EQ(tooMuch->GetDiagnosticCondition(), 3209);
    // The refused transfer must leave the source's allocation as the previous step left it.
    EXPECT_EQ(AllocationOf(catalogue, 3), fiction + 5025);

    for (const int32_t closed : {4, 99}) {  // disabled, unknown
        auto refused = transfer(-1, closed, "1");
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->Succeeded()) << closed;
        EXPECT_EQ(refused->GetDiagnosticCondition(), 3216);
    }
    // A zero amount is refused with the same condition as a transfer beyond the free balance.
    auto nothing = transfer(-1, 7, "0");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->GetDiagnosticCondition(), 3209);
}

TEST_F(OrderNumberLoopbackTest, TheAccountSearchFindsOneAccountByIdOrNumber)
{
    // "2" is the account's id and "gen-books" its number in lower case; both must find the account
    // stored as "GEN-BOOKS". "99" matches nothing, which is still a successful search, with a
    // count of 0.
    for (const auto& [term, forUpdate, count] :
         std::vector<std::tuple<std::string, bool, int>>{{"2", false, 1}, {"gen-books", true, 1}, {"99", false, 0}}) {
        TXarAcqzAccountRequest request(&alice_->Connection(), term, forUpdate);
        auto reply = alice_->Connection().SendRequest(request);
        auto* found = dynamic_cast<TXarSearchResponse*>(reply.get());
        ASSERT_NE(found, nullptr) << term;
        EXPECT_TRUE(found->GetSearchStatus()) << term;
        EXPECT_EQ(found->GetInteger(1), count) << term;
        EXPECT_EQ(found->GetInteger(2), count) << term;  // the one account comes with the answer
        // Without a hit there is no record to take apart.
        if (count == 0) continue;
        const TPartialPtr<TXarRecord> record = found->GetRecord(0);
        const auto* account = dynamic_cast<const TXarGeneralRecord*>(record.get());
        ASSERT_NE(account, nullptr) << term;
        const TBERValue& data = account->GetData();
        EXPECT_EQ(data[0].GetInt(), 2);           // Books
        EXPECT_EQ(data[1].GetText(), "GEN-BOOKS");
        EXPECT_EQ(data[4].GetInt(), 1);           // under the General Fund
        ASSERT_TRUE(data[5].IsPresent());         // Fiction and Old Stock
        EXPECT_EQ(data[5].GetCount(), 2u);
        TCurrencyUnit free;
        *free.GetIntUnitRecord() = IntUnitFromBER(data[13]);
        EXPECT_EQ(free.GetValue(), TDecimalAmount::Parse("18800"));  // 20000 less 1200 encumbered
        // 1200 of 20000 is 6 %, and the field holds 60000, so one percent counts as 10000.
        EXPECT_EQ(data[23].GetInt(), 60000);      // 6 % encumbered
    }
}

// All outstanding orders are the demo's approved ones, each with its number,
// vendor and total.
TEST_F(OrderNumberLoopbackTest, SendingOrdersIsAnsweredByASendOrdersResponse)
{
    TXarSendOrdersRequest request(&alice_->Connection());
    // Location -1 leaves the location out of the selection.
    request.SelectAllOutstanding(kSendOrdered, -1);
    auto reply = alice_->Connection().SendRequest(request);
    auto* sent = dynamic_cast<TXarSendOrdersResponse*>(reply.get());
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->Succeeded());
    // The response builds its list only when the status is success, so this pointer is null after
    // a failure.
    ASSERT_NE(sent->OrdersSent(), nullptr);
    // 5001, 5016, 5023, the acquisitions day's 5302 and the send-orders
    // demo's 5400 to 5403.
    ASSERT_EQ(sent->OrdersSent()->Count(), 8);
    // The entry belongs to the list inside the response, so sent must stay alive while it is used.
    TXarOrdersSentData* first = sent->OrdersSent()->GetOrder(0);
    EXPECT_EQ(first->GetOrderId(), 5001);
    EXPECT_EQ(first->GetOrderNumber(), "AB/100");
    EXPECT_EQ(first->GetVendorId(), 101);
    EXPECT_TRUE(first->IsTransmitted());
    EXPECT_EQ(first->GetOrderTotal()->GetValue(), TDecimalAmount::Parse("68.50"));
    EXPECT_EQ(sent->OrdersSent()->GetOrder(1)->GetOrderId(), 5016);
    EXPECT_EQ(sent->OrdersSent()->GetOrder(2)->GetOrderId(), 5023);
    EXPECT_EQ(sent->OrdersSent()->GetOrder(3)->GetOrderId(), 5302);
    // The eight orders have indexes 0 to 7: 5302 is at 3, and 5400 to 5403 follow at 4 to 7.
    EXPECT_EQ(sent->OrdersSent()->GetOrder(7)->GetOrderId(), 5403);
}

}  // namespace
}  // namespace halvex
