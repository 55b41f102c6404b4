// Purchase orders on the stand-in's order desk over the real connection, with
// the client's own order record and modify request: an order added under a
// reserved number and refused under a taken one, an update whose deleted
// line stays in the list, a lock held by another session until that session
// ends, an unlock, the encumbrance answers and the confirmed resend, an order
// sent and marked ordered, a sent order cancelled and its cancellation sent,
// and a serial renewed under its renewal number.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"

namespace halvex {
namespace po_desk_loopback {
namespace {

// Values for attribute 7 in Search: kLock asks the server to hold the order for the session, kRead
// leaves it free for others.
constexpr int kLock = 1, kRead = 2;

// Gives each test its own server with alice logged in. Orders are read through searches and
// written through modify requests, while locks and account rows can also be looked up directly in
// the server's catalogue, which lives in the same process.
class PODeskLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Registered before the first login. Send and Order cast what arrives to the concrete
        // response and record classes, so they depend on these registrations.
        RegisterAcquisitionsAddResponse();
        RegisterSendOrdersResponse();
        RegisterPurchaseOrderRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = Login("alice", "secret");
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests can
        // use alice_ without checking it; TearDown still runs.
        ASSERT_TRUE(alice_->IsInitialized());
        alice_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
    }
    void TearDown() override
    {
        // The session goes before the server it is connected to, and the base fixture last, in the
        // reverse of the order in SetUp.
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<opac_test::TOPACSession> Login(const std::string& user, const std::string& password)
    {
        // Each call opens a session of its own, which is what lets one user hold a lock against
        // another.
        return std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
    }

    // "DEFAULT-ORDERS" by number (5001) or id (5012); lock 1 opens it for change.
    static TAPISearchPtr Search(TConnection& connection, int use, const std::string& term, int lock)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kOrdersDatabase);
        search->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        // Attribute 1 says what the term is compared with, the order number or the id; attribute 7
        // carries the lock wish.
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, lock));
        leaf->GetTerm().GetTerm().SetText(term);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search->GetSearchRequest().SetString(5, server::kOrderRecordOid);
        search->GetPresentRequest().SetPreferredRecordSyntax(server::kOrderRecordOid);
        search->Execute();
        // The search is returned after it has run, failed or not, so callers that care about a
        // refusal can read its diagnostics.
        return search;
    }
    // The order of that id, read by alice; nullptr when the search failed.
    TPartialPtr<TXarRecAcqzPO> Order(int64_t id, int lock = kRead, TConnection* connection = nullptr)
    {
        TAPISearchPtr search = Search(connection ? *connection : alice_->Connection(), server::kUseOrderId,
                                      std::to_string(id), lock);
        // A failure, no match and several matches all give nullptr, so callers assert on the
        // pointer before using it.
        if (search->Failed() || search->GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The cast comes before the release: a record of another class still belongs to the first
        // pointer and is freed on the early return. After the release the new pointer is the sole
        // owner.
        auto* order = dynamic_cast<TXarRecAcqzPO*>(record.get());
        if (!order) return nullptr;
        record.release();
        return TPartialPtr<TXarRecAcqzPO>(order);
    }
    std::unique_ptr<TXarAddResponse> Send(TXarPDU& request, TConnection* connection = nullptr)
    {
        auto reply = (connection ? *connection : alice_->Connection()).SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        // A reply of another class is reported as a test failure and comes back as nullptr; it is
        // still owned by reply and freed there. Callers check the pointer before asking Succeeded.
        EXPECT_NE(added, nullptr);
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    // Sends the whole order with its id and one action for the order. What happens to a single
    // line is told by that line's ActionCode, which the tests set beforehand. The request is given
    // the order's address, so the order has to live until the reply is in.
    std::unique_ptr<TXarAddResponse> Modify(const TXarRecAcqzPO& order, int32_t action, bool confirmed = false)
    {
        TXarAcqzModifyPORequest request(&alice_->Connection());
        request.SetOrderId(order.OrderId);
        request.SetAction(action);
        request.SetConfirmed(confirmed);
        request.SetOrder(&order);
        return Send(request);
    }
    // What an account has left, in hundredths, read from the server's own rows and not over the
    // connection. An unknown account gives 0.
    int64_t Free(int64_t account)
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == account) return row.Allocation - row.Encumbrance - row.Expenditure;
        return 0;
    }

    // Declared before alice_, so that even without TearDown the session would be destroyed first.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

TEST_F(PODeskLoopbackTest, AnOrderIsAddedUnderAReservedNumberAndRefusedUnderATakenOne)
{
    // The order takes its number in two steps: this request reserves T-1 under prefix 1, and the
    // add below uses it in the full form AB/T-1.
    TXarAcqzPOIdRequest reserve(&alice_->Connection(), 1, "T-1");
    const auto reserved = Send(reserve);
    ASSERT_TRUE(reserved && reserved->Succeeded());

    // Order 5002 serves as the template. The request still carries its id, but the add stores a
    // separate order under the reserved id.
    TPartialPtr<TXarRecAcqzPO> order = Order(5002);
    ASSERT_NE(order, nullptr);
    order->OrderNumber = "AB/T-1";
    order->PrefixId = 1;
    // The line was read from an existing order, so it is marked as new for the order being added.
    order->GetLines()->GetDetail(0).ActionCode = kPOActionNew;
    const auto added = Modify(*order, kModifyOrderAdd);
    ASSERT_TRUE(added && added->Succeeded()) << (added ? added->GetDiagnosticText() : "");
    // The id was settled by the reservation; the add takes it over and does not draw another.
    EXPECT_EQ(added->GetNewId(), reserved->GetNewId());
    EXPECT_EQ(added->GetText(), "AB/T-1");
    TPartialPtr<TXarRecAcqzPO> stored = Order(added->GetNewId());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->OrderNumber, "AB/T-1");
    ASSERT_EQ(stored->LineCount(), 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Title, "Collected Poems");

    // The same order sent a second time: its reservation has been used up, and the number now
    // belongs to a stored order.
    const auto again = Modify(*order, kModifyOrderAdd);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Succeeded());
    EXPECT_EQ(again->GetDiagnosticCondition(), 3101);
    order->OrderNumber = "AB/T-2";  // never reserved
    const auto unreserved = Modify(*order, kModifyOrderAdd);
    ASSERT_NE(unreserved, nullptr);
    // A number that was never reserved gets the same condition as one already taken, so 3101 alone
    // does not tell the two cases apart.
    EXPECT_EQ(unreserved->GetDiagnosticCondition(), 3101);
}

TEST_F(PODeskLoopbackTest, AnUpdateDropsTheLineSentAsDeletedAndFreesTheLock)
{
    TPartialPtr<TXarRecAcqzPO> order = Order(5001, kLock);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->LineCount(), 2);
    EXPECT_TRUE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
    order->DiscardLine(1);  // from the server: only marked deleted, still in the list
    ASSERT_EQ(order->LineCount(), 2);
    EXPECT_EQ(order->GetLines()->GetDetail(1).ActionCode, kPOActionDeleted);
    order->GetLines()->GetDetail(0).Quantity = 3;
    order->GetLines()->GetDetail(0).ActionCode = kPOActionModified;
    const auto saved = Modify(*order, kModifyOrderUpdate);
    ASSERT_TRUE(saved && saved->Succeeded()) << (saved ? saved->GetDiagnosticText() : "");
    // The save itself gives the lock back; no unlock request is sent.
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
    TPartialPtr<TXarRecAcqzPO> stored = Order(5001);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Title, "Dune");
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Quantity, 3);
}

// What the letters print of a line and an order is kept by a save: the
// added author, the binding, the set-price flag and the approval copy.
TEST_F(PODeskLoopbackTest, AnUpdateKeepsTheLinesAddedAuthorBindingSetPriceAndTheApprovalCopy)
{
    TPartialPtr<TXarRecAcqzPO> order = Order(5015, kLock);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->LineCount(), 1);
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    // Starts out false, so the true read back at the end can only come from the save.
    EXPECT_FALSE(line.SetPriceFlag);
    line.AddedAuthor = "Sturluson, Snorri";
    line.Binding = "Half leather";
    line.SetPriceFlag = true;
    line.ActionCode = kPOActionModified;
    // This is the field behind the approval copy: set here, it is what IsApprovalCopy answers for
    // the stored order.
    order->ExchangeOrder = true;
    const auto saved = Modify(*order, kModifyOrderUpdate);
    ASSERT_TRUE(saved && saved->Succeeded()) << (saved ? saved->GetDiagnosticText() : "");
    TPartialPtr<TXarRecAcqzPO> stored = Order(5015);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 1);
    const IXarAcqzPODetail& printed = stored->GetLines()->GetDetail(0);
    EXPECT_EQ(printed.GetAddedAuthor(), "Sturluson, Snorri");
    EXPECT_EQ(printed.GetBinding(), "Half leather");
    EXPECT_TRUE(stored->GetLines()->GetDetail(0).SetPriceFlag);
    EXPECT_TRUE(stored->IsApprovalCopy());
}

TEST_F(PODeskLoopbackTest, ALockHeldByAnotherSessionIsFreedWhenThatSessionEnds)
{
    auto bob = Login("bob", "builder");
    ASSERT_TRUE(bob->IsInitialized());
    // "100" names two orders ("AB/100" and "100"): neither is locked.
    EXPECT_EQ(Search(alice_->Connection(), server::kUseOrderNumber, "100", kLock)->GetResultCount(), 2);
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5002));
    // The returned order is dropped at once, yet the lock stays, because it belongs to alice's
    // session and not to the record in the client.
    ASSERT_NE(Order(5003, kLock), nullptr);
    // Uses Search directly, since Order would turn the refusal into nullptr and lose the
    // diagnostic.
    TAPISearchPtr refused = Search(bob->Connection(), server::kUseOrderId, "5003", kLock);
    ASSERT_TRUE(refused->Failed());
    ASSERT_GE(refused->GetDiagnosticCount(), 1);
    // The lock's own diagnostic, read as the lock it is.
    EXPECT_EQ(refused->GetDiagnostic(0)->GetCondition(), 1026);
    EXPECT_NE(refused->GetDiagnostic(0)->GetMessage().find("alice"), std::string::npos);
    const std::string line = FormatDiagnostic(*refused->GetDiagnostic(0));
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix;
    // the user's name is looked for anywhere in the line.
    EXPECT_EQ(line.rfind("Record locked: purchase order ", 0), 0u) << line;
    EXPECT_NE(line.find(" - alice "), std::string::npos) << line;
    EXPECT_EQ(line.find("Temporary system error"), std::string::npos) << line;
    // Reading without a lock is not refused.
    EXPECT_NE(Order(5003, kRead, &bob->Connection()), nullptr);
    // An order with a line at the Rare Books Room, which the clerk may not use.
    TPartialPtr<TXarRecAcqzPO> rare = Order(5016, kRead, &bob->Connection());
    ASSERT_NE(rare, nullptr);
    EXPECT_TRUE(rare->AccessRestricted);
    // The same order is unrestricted for alice, so the flag depends on who reads and not on the
    // order alone.
    EXPECT_FALSE(Order(5016)->AccessRestricted);

    // Ends the session without an unlock, leaving the lock for the server to clear.
    alice_.reset();
    // The server lets go once it has seen the connection end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(server::testing::kHangGuardMs);
    // Looks at the server's lock table every 10 ms. The time limit turns a lock that is never
    // freed into a failure of the expectation below instead of a hang.
    while (server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5003) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Bob asks for the lock, not just for the record, so a leftover lock would give nullptr here.
    EXPECT_NE(Order(5003, kLock, &bob->Connection()), nullptr);
}

TEST_F(PODeskLoopbackTest, EncumbranceAnswersAndTheConfirmedResend)
{
    // Read before any case saves, because the second case builds its price from it: 10000
    // hundredths, or 100.00, more than account 1 has left.
    const int64_t generalFree = Free(1);
    // Condition and Kind describe the first answer. Saved separates a refusal, which needs a
    // confirmed resend, from a warning that arrives with an order already stored.
    const struct TCase {
        int64_t Order;
        int32_t Account;
        std::string Price;
        int Condition;  // of the first answer
        int Kind;
        bool Saved;     // by the first answer
    } cases[] = {
        {5002, 3, "5000", 3209, 1, false},                                 // 450.50 short
        {5003, 1, TDecimalAmount{generalFree + 10000, 2}.ToString(), 18001, 3, false},  // within 10 % over
        {5004, 2, "17000", 17003, 2, true},  // leaves Books less than 2000.00 free
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Condition);
        TPartialPtr<TXarRecAcqzPO> order = Order(c.Order);
        ASSERT_NE(order, nullptr);
        TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
        line.ActionCode = kPOActionModified;
        // One copy, so that the price alone decides the amount asked of the account.
        line.Quantity = 1;
        line.GetUnitPrice()->SetValue(TDecimalAmount::Parse(c.Price));
        line.GetAccounts()->GetAccount(0).SetAccountId(c.Account);
        // The order was read without a lock; an update does not require one.
        const auto first = Modify(*order, kModifyOrderUpdate);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Succeeded(), c.Saved);
        EXPECT_EQ(first->GetDiagnosticCondition(), c.Condition);
        // The list comes with all three answers, also with the one that saved the order.
        ASSERT_TRUE(first->HasEncumberExpendList());
        const TXarEncumberExpendRec* failure = first->GetEncumberExpendList()->Get(0);
        EXPECT_EQ(failure->GetFailReason(), c.Kind);
        // Just the first case has a fixed shortfall: of the 5000 asked, 4549.50 can be covered and
        // 450.50 is missing.
        if (c.Kind == 1) { EXPECT_EQ(failure->GetAmountNeeded()->GetValue(), TDecimalAmount::Parse("450.50")); }
        if (c.Saved) continue;
        // The same order goes out again with nothing but the confirmed flag changed, so the flag
        // is what makes the difference.
        const auto resent = Modify(*order, kModifyOrderUpdate, true);
        ASSERT_TRUE(resent && resent->Succeeded()) << (resent ? resent->GetDiagnosticText() : "");
    }
    // A disabled account is refused even confirmed.
    TPartialPtr<TXarRecAcqzPO> order = Order(5005);
    ASSERT_NE(order, nullptr);
    order->GetLines()->GetDetail(0).ActionCode = kPOActionModified;
    order->GetLines()->GetDetail(0).GetAccounts()->GetAccount(0).SetAccountId(4);
    // Confirmed from the start, so the refusal cannot be for want of a confirmation.
    const auto disabled = Modify(*order, kModifyOrderUpdate, true);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->GetDiagnosticCondition(), 3216);
}

TEST_F(PODeskLoopbackTest, AnOrderSentAndMarkedOrderedReadsBackOrdered)
{
    // Sending takes two requests: this one selects the order and gets back what was sent, and the
    // later one marks it as ordered.
    TXarSendOrdersRequest send(&alice_->Connection());
    send.SelectOrder(kSendOrdered, -1, "AB/100");
    auto reply = alice_->Connection().SendRequest(send);
    // The cast leaves ownership with reply, so sent is valid only as long as reply lives.
    auto* sent = dynamic_cast<TXarSendOrdersResponse*>(reply.get());
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(sent->Succeeded());
    ASSERT_EQ(sent->OrdersSent()->Count(), 1);
    EXPECT_EQ(sent->OrdersSent()->GetOrder(0)->GetOrderId(), 5001);

    TXarOrdersToSetData mark(5001, 0);
    // The vector holds plain pointers to a local object, so mark has to stay alive until the
    // request has been sent.
    std::vector<TXarOrdersToSetData*> pairs = {&mark};
    TXarSetOrderedPORequest setOrdered(&alice_->Connection(), kSendOrdered, pairs);
    const auto marked = Send(setOrdered);
    ASSERT_TRUE(marked && marked->Succeeded());
    TPartialPtr<TXarRecAcqzPO> order = Order(5001);
    ASSERT_NE(order, nullptr);
    ASSERT_NE(order->GetProcessStates(), nullptr);
    EXPECT_TRUE(order->GetProcessStates()->Contains(0));   // Ordered
    EXPECT_FALSE(order->GetProcessStates()->Contains(11));  // no longer only approved
    EXPECT_EQ(order->StatusId, 2);                          // On Order
    // Marking reaches the lines too, not just the order's own status.
    EXPECT_EQ(order->GetLines()->GetDetail(0).StatusId, 2);

    TXarSendOrdersRequest again(&alice_->Connection());
    again.SelectOrder(kSendOrdered, -1, "AB/100");
    auto second = alice_->Connection().SendRequest(again);
    auto* refused = dynamic_cast<TXarSendOrdersResponse*>(second.get());
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->Succeeded());
    // The order has been marked as ordered, so choosing the same number again for the same kind of
    // sending is refused.
    EXPECT_EQ(refused->GetDiagnosticCondition(), 3207);
}

TEST_F(PODeskLoopbackTest, AnUnlockCarriesOnlyTheOrderAndFreesIt)
{
    ASSERT_NE(Order(5001, kLock), nullptr);
    ASSERT_TRUE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
    TXarAcqzModifyPORequest unlock(&alice_->Connection());
    unlock.SetOrderId(5001);
    // Unlike Modify, no order is attached; id and action are enough for an unlock.
    unlock.SetAction(kModifyOrderUnlock);
    const auto freed = Send(unlock);
    ASSERT_TRUE(freed && freed->Succeeded());
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5001));
}

TEST_F(PODeskLoopbackTest, ACancelledSentOrderWaitsUntilItsCancellationIsSent)
{
    TPartialPtr<TXarRecAcqzPO> order = Order(5003, kLock);
    ASSERT_NE(order, nullptr);
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    line.StatusId = 7;  // "Cancelled", type 6
    line.ActionCode = kPOActionModified;
    // The line's new status says what is cancelled, and the request's action tells the server to
    // treat the save as a cancellation.
    const auto cancelled = Modify(*order, kModifyOrderCancel);
    ASSERT_TRUE(cancelled && cancelled->Succeeded()) << (cancelled ? cancelled->GetDiagnosticText() : "");
    TPartialPtr<TXarRecAcqzPO> waiting = Order(5003);
    ASSERT_NE(waiting, nullptr);
    // The order had already been sent, so it is not cancelled at once: state 6 holds until the
    // cancellation has gone out, and state 5 then replaces it.
    EXPECT_TRUE(waiting->GetProcessStates()->Contains(6));  // To Be Canceled
    EXPECT_EQ(waiting->GetLines()->GetDetail(0).StatusId, 7);

    TXarSendOrdersRequest send(&alice_->Connection());
    send.SelectOrder(kSendCancelled, -1, "AB/D-03");
    auto reply = alice_->Connection().SendRequest(send);
    auto* sent = dynamic_cast<TXarSendOrdersResponse*>(reply.get());
    ASSERT_TRUE(sent && sent->Succeeded());
    ASSERT_EQ(sent->OrdersSent()->Count(), 1);
    EXPECT_EQ(sent->OrdersSent()->GetOrder(0)->GetOrderTotal()->GetValue(), TDecimalAmount::Parse("22"));

    // The same two steps as for an ordinary sending, with kSendCancelled in both requests.
    TXarOrdersToSetData mark(5003, 0);
    std::vector<TXarOrdersToSetData*> pairs = {&mark};
    TXarSetOrderedPORequest setCancelled(&alice_->Connection(), kSendCancelled, pairs);
    ASSERT_TRUE(Send(setCancelled)->Succeeded());
    TPartialPtr<TXarRecAcqzPO> done = Order(5003);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->GetProcessStates()->Contains(5));  // Canceled
    EXPECT_FALSE(done->GetProcessStates()->Contains(6));
    // The order's own status follows the line to 7 once the cancellation is marked as sent.
    EXPECT_EQ(done->StatusId, 7);
}

TEST_F(PODeskLoopbackTest, ASerialIsRenewedUnderItsRenewalNumber)
{
    TXarAcqzSerialPOIdRequest number(&alice_->Connection());
    // Takes the number of the serial being renewed; the answer is that number with -1 added,
    // together with a reserved id.
    number.SetOrderNumber("AB/S-13");
    const auto renewal = Send(number);
    ASSERT_TRUE(renewal && renewal->Succeeded());
    EXPECT_EQ(renewal->GetText(), "AB/S-13-1");

    TPartialPtr<TXarRecAcqzPO> order = Order(5013, kLock);
    ASSERT_NE(order, nullptr);
    order->PrepareRenewal(&alice_->Connection());
    // PrepareRenewal works on the record in place, and the reserved number then replaces the old
    // one before the order is sent.
    order->OrderNumber = renewal->GetText();
    const auto renewed = Modify(*order, kModifyOrderRenew);
    ASSERT_TRUE(renewed && renewed->Succeeded()) << (renewed ? renewed->GetDiagnosticText() : "");
    EXPECT_EQ(renewed->GetNewId(), renewal->GetNewId());
    // The lock let go is the one on 5013, the order that was renewed; the renewal is stored under
    // a different id.
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, 5013));
    TAPISearchPtr found = Search(alice_->Connection(), server::kUseOrderNumber, "AB/S-13-1", kRead);
    // The renewal can be found by its new number, and by that number alone there is exactly one
    // order.
    EXPECT_EQ(found->GetResultCount(), 1);
    TPartialPtr<TXarRecAcqzPO> stored = Order(renewed->GetNewId());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->OrderType, 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Title, "Library Journal");
}

}  // namespace
}  // namespace po_desk_loopback
}  // namespace halvex
