// The lending desk end to end: the client's check-out, check-in and
// circulation-search classes over a real connection to the server on
// loopback, the desk's clock moved on by its hook, and yaz-client finding a
// patron.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::RunYazClient;
using testing::TTestServer;

// Tuesday, 15 December 2026, 10:00. In a TDateTime the whole part is the day and the fraction the
// time, so std::floor(kStart) is midnight of that day and kStart + 0.25 would be 16:00.
const TDateTime kStart = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

// One operator's desk: a logged-in connection with short forms of the requests. Each TDesk is a
// session of its own on the server, which ends with the object, so codes obtained through one desk
// are not valid at another.
class TDesk {
public:
    explicit TDesk(int port) : link_(port, "alice", "secret", "DEFAULT"), connection_(&link_.Connection()) {}
    TConnection& Connection() { return *connection_; }

    // The cast comes before release(): if the reply is of another class, it is still owned by
    // reply and freed there, and the caller gets nullptr. Only a matching reply changes owner.
    std::unique_ptr<TXarCkOutResponse> CheckOut(TXarCkOutRequest& request)
    {
        auto reply = connection_->SendRequest(request);
        auto* response = dynamic_cast<TXarCkOutResponse*>(reply.get());
        if (!response) return nullptr;
        reply.release();
        return std::unique_ptr<TXarCkOutResponse>(response);
    }
    // An empty item makes this a patron-only request. Confirmation 0 asks afresh, a code from an
    // earlier reply's field 8 accepts what that reply asked, and -1 cancels it.
    std::unique_ptr<TXarCkOutResponse> CheckOut(const std::string& patron, const std::string& item, int confirmation = 0,
                                                int type = 0)
    {
        TXarCkOutRequest request(connection_);
        request.SetPatronBarcode(patron);
        request.SetItem(item);
        request.SetTransactionType(type);
        request.SetConfirmation(confirmation);
        return CheckOut(request);
    }
    // A check-out with whatever the operator is asked accepted.
    std::unique_ptr<TXarCkOutResponse> Lend(const std::string& patron, const std::string& item, int type = 0)
    {
        auto first = CheckOut(patron, item, 0, type);
        // Field 8 above 0 is the code of a pending question; -1 means that nothing was asked. A
        // null reply, a refusal or a finished loan is returned as it is. One question is answered,
        // so a second reply that asked again would reach the caller unanswered.
        if (!first || !first->IsSuccess() || first->GetField(8) <= 0) return first;
        return CheckOut(patron, item, first->GetField(8), type);
    }
    std::unique_ptr<TXarCkInResponse> CheckIn(TXarCkInRequest& request)
    {
        auto reply = connection_->SendRequest(request);
        auto* response = dynamic_cast<TXarCkInResponse*>(reply.get());
        if (!response) return nullptr;
        reply.release();
        return std::unique_ptr<TXarCkInResponse>(response);
    }
    std::unique_ptr<TXarCkInResponse> CheckIn(const std::string& item)
    {
        TXarCkInRequest request(connection_);
        request.SetText(1, item);
        return CheckIn(request);
    }
    // The patron's check-out record (":CKOUT"), owned by the caller.
    TPartialPtr<TXarRecord> CheckOutRecord(const std::string& patron)
    {
        // Use 126 searches by the patron's barcode.
        auto search = TCirculationSearch::Create(SearchConnectionOf(*connection_), kCheckOutSuffix, patron, 126,
                                                 kCircCkOutPatSyntax);
        search->Execute();
        // The search object dies at the end of this function, so the record has to be extracted
        // from it. No hit gives null, which callers must check before casting.
        return search->GetResultCount() == 1 ? search->ExtractRecord(1) : nullptr;
    }

private:
    // Must stay declared before connection_: members are built in declaration order, and
    // connection_ is initialised from a call on link_.
    testing::TLoggedInConnection link_;
    TConnection* connection_ = nullptr;
};

// Returns 0 when the reply has no diagnostic, so a comparison with an expected condition fails
// cleanly instead of reading a missing entry.
int FirstDiagnostic(const TXarCircResponse& response)
{
    return response.GetCount(1) ? response.GetDiagnostic(0)->GetCondition() : 0;
}

// In these replies group 1 counts diagnostics, group 2 messages and group 3 patron blocks. A block
// such as 14001 is therefore not found here; tests read it with GetBlock.
bool HasMessage(const TXarCircResponse& response, int code)
{
    for (int i = 0; i < response.GetCount(2); ++i)
        if (response.GetMessage(i)->GetCode() == code) return true;
    return false;
}

// The tests share one server and its data: loans, fines, requests and log entries of one test are
// still there in the next, and only the clock and the search UI are set anew. Tests therefore take
// fresh items from FreeItems, compare amounts with a value read beforehand, and give back items
// where a leftover loan could matter.
class LendingDesk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCirculationClasses();
        server_ = new TTestServer();
        Desk().SetClock(kStart);
        Desk().LoadDemo();
        // Twelve, because tests pick demo items by position up to demoItems_[11]. The list must be
        // filled before the first FreeItems call, which leaves these barcodes out.
        demoItems_ = Desk().ItemBarcodes(12);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        // A test may have moved the clock by weeks; without this reset the due dates expected from
        // kStart would be wrong in the test after it.
        Desk().SetClock(kStart);
    }
    void TearDown() override { SetSearchUI(nullptr); }

    static TCirculation& Desk() { return server_->Catalogue().Circulation(); }
    // Items not used by the demo nor lent yet, of an item class (0: any),
    // at a location (0: any).
    static std::vector<TItemCopy> FreeItems(size_t count, int itemClass = 0, int location = 0)
    {
        std::vector<TItemCopy> found;
        // Gives fewer items than asked for when the ids below 5000 run out. Many callers index [0]
        // straight away, so the test catalogue must hold enough items of each class and location
        // used.
        for (int64_t id = 1; id < 5000 && found.size() < count; ++id) {
            const auto item = server_->Catalogue().GetItem(id);
            // Ids need not be contiguous, so a missing one is skipped. An item with loan period 0
            // is passed over too.
            if (!item || item->LoanPeriod == 0) continue;
            if (itemClass && item->ItemClass != itemClass) continue;
            if (location && item->Location != location) continue;
            if (std::find(demoItems_.begin(), demoItems_.end(), item->Barcode) != demoItems_.end()) continue;
            // Both checks are needed: Borrower sees loans that are open now, while used_ also
            // remembers items that were handed out and have since been checked in, or were never
            // lent at all.
            if (!Desk().Borrower(item->Barcode).empty() || used_.count(item->Barcode)) continue;
            used_.insert(item->Barcode);
            found.push_back(*item);
        }
        return found;
    }

    // The operator and the blocks the last check-out of an item records.
    static std::pair<int, std::string> LastCheckOutOverride(int64_t item)
    {
        // -2 stays when the item has no check-out in the log. That keeps it apart from the -1
        // recorded for a check-out without an override.
        std::pair<int, std::string> found{-2, ""};
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT f.override_user, f.conditions FROM translog_facts f JOIN translog t"
                               " ON t.id = f.log WHERE t.action = 'checkout' AND t.item = ? ORDER BY t.id DESC LIMIT 1",
                               -1, &statement, nullptr);
            sqlite3_bind_int64(statement, 1, item);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                found.first = sqlite3_column_int(statement, 0);
                // The text belongs to the statement and is gone after sqlite3_finalize, so it is
                // copied into the string first.
                found.second = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            }
            sqlite3_finalize(statement);
        });
        return found;
    }

    static TTestServer* server_;
    static std::vector<std::string> demoItems_;
    static std::set<std::string> used_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
};
TTestServer* LendingDesk::server_ = nullptr;
std::vector<std::string> LendingDesk::demoItems_;
std::set<std::string> LendingDesk::used_;

TEST_F(LendingDesk, PatronOnlyRequestValidatesThePatron)
{
    TDesk desk(server_->Port());
    // No item is named, so nothing is lent: the reply gives the patron's name in text 5 and leaves
    // the item text empty.
    auto ada = desk.CheckOut("P0001", "");
    ASSERT_NE(ada, nullptr);
    EXPECT_TRUE(ada->IsSuccess());
    EXPECT_EQ(ada->GetText(5), "Ada Reader");
    EXPECT_EQ(ada->GetText(1), "");
    EXPECT_EQ(ada->GetCount(3), 0);
    // -1: no question is pending, so there is no code to send back.
    EXPECT_EQ(ada->GetField(8), -1);
    // By the alternate barcode.
    TXarCkOutRequest alternate(&desk.Connection());
    alternate.SetPatronBarcode("A0001");
    // Mode 2 has the barcode looked up as the alternate one; "A0001" belongs to the same patron as
    // "P0001".
    alternate.SetPatronAccessMode(2);
    EXPECT_TRUE(desk.CheckOut(alternate)->IsSuccess());
    auto nobody = desk.CheckOut("P9999", "");
    EXPECT_FALSE(nobody->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*nobody), 4001);
    // A blocked patron: the operator overrides.
    auto dan = desk.CheckOut("P0004", "");
    // A block is a question and not a refusal: the reply succeeds, lists the block and brings a
    // code in field 8. An unknown patron, as above, fails with a diagnostic.
    ASSERT_TRUE(dan->IsSuccess());
    ASSERT_EQ(dan->GetCount(3), 1);
    EXPECT_EQ(dan->GetBlock(0)->GetCondition(), 14001);
    const int code = dan->GetField(8);
    EXPECT_GT(code, 0);
    // Sending the code back with the same patron and, again, no item is the override.
    EXPECT_TRUE(desk.CheckOut("P0004", "", code)->IsSuccess());
    auto eve = desk.CheckOut("P0005", "");
    ASSERT_EQ(eve->GetCount(3), 1);
    EXPECT_EQ(eve->GetBlock(0)->GetCondition(), 14003);
}

TEST_F(LendingDesk, FinesMessageCancelledThenAcceptedWithWaive)
{
    TDesk desk(server_->Port());
    const std::string item = FreeItems(1)[0].Barcode;
    auto before = desk.CheckOutRecord("P0006");
    auto* record = dynamic_cast<TXarRecCircCkOutPat*>(before.get());
    ASSERT_NE(record, nullptr);
    // P0006 comes with 1250 owing from the demo data. This holds because no other test touches
    // that patron.
    EXPECT_EQ(record->GetField(3), 1250);
    ASSERT_NE(record->PatronRecord(), nullptr);
    EXPECT_NE(FindHalvexTag(*record->PatronRecord()), nullptr);

    auto first = desk.CheckOut("P0006", item);
    ASSERT_TRUE(first->IsSuccess());
    EXPECT_TRUE(HasMessage(*first, 14002));
    const int code = first->GetField(8);
    // Cancelling is answered as a failure with condition 4024, lends nothing and uses up the
    // pending code. That is why the old code gets 4109 afterwards.
    auto cancelled = desk.CheckOut("P0006", item, -1);
    EXPECT_FALSE(cancelled->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*cancelled), 4024);
    EXPECT_EQ(Desk().OpenLoans("P0006"), 0);
    // The cancelled code is gone.
    EXPECT_EQ(FirstDiagnostic(*desk.CheckOut("P0006", item, code)), 4109);

    // A new question is needed, since the first one was cancelled. Its reply supplies the item,
    // type, due date, code and reference that the acceptance sends back.
    auto again = desk.CheckOut("P0006", item);
    TXarCkOutRequest accept(&desk.Connection());
    accept.SetPatronBarcode("P0006");
    accept.SetItem(again->GetText(1));
    accept.SetTransactionType(again->GetField(1));
    accept.SetDueDate(again->GetDate(1));
    accept.SetConfirmation(again->GetField(8));
    // Accepts the question and waives the fines in the same step; the patron's record further down
    // goes from 1250 to 0.
    accept.SetAcceptWaive(1);
    accept.SetTransactionRef(again->TransactionRefNumber());
    // Read just before the acceptance, so that the difference counts this one request and not what
    // earlier tests have logged.
    const int64_t logged = Desk().LogCount();
    auto lent = desk.CheckOut(accept);
    ASSERT_TRUE(lent->IsSuccess()) << FirstDiagnostic(*lent);
    EXPECT_EQ(lent->GetCount(2), 0);
    EXPECT_EQ(lent->TransactionRefNumber(), again->TransactionRefNumber());
    EXPECT_EQ(Desk().OpenLoans("P0006"), 1);
    EXPECT_EQ(Desk().LogCount(), logged + 2);  // the waiver and the loan
    auto after = desk.CheckOutRecord("P0006");
    EXPECT_EQ(dynamic_cast<TXarRecCircCkOutPat*>(after.get())->GetField(3), 0);
}

TEST_F(LendingDesk, LendAndRenewWithTheServersDueDates)
{
    TDesk desk(server_->Port());
    const TItemCopy item = FreeItems(1, 1)[0];  // a book: adults have it 28 days, renewed twice
    auto lent = desk.CheckOut("P0001", item.Barcode);
    ASSERT_TRUE(lent->IsSuccess()) << FirstDiagnostic(*lent);
    EXPECT_EQ(lent->GetField(8), -1);
    // The loan is made at 10:00 but falls due at the end of a day: 15 December plus 28 days is 12
    // January 2027, 23:59.
    EXPECT_EQ(lent->GetDate(1), std::floor(kStart) + 28 + EncodeTime(23, 59, 0, 0));
    EXPECT_EQ(lent->GetDate(2), kStart);
    EXPECT_EQ(lent->GetField(1), 0);
    EXPECT_FALSE(lent->GetText(2).empty());  // the title
    // The renewal is made on 25 December.
    Desk().AdvanceClock(10);
    auto renewed = desk.CheckOut("P0001", item.Barcode);
    ASSERT_TRUE(renewed->IsSuccess());
    // The request was an ordinary check-out of type 0. Because the borrower already has the item,
    // the server turns it into a renewal and reports type 6.
    EXPECT_EQ(renewed->GetField(1), 6);
    // The new period counts from the day of renewal and not from the old due date: 10 + 28 = 38
    // days after the start, 22 January 2027. Adding to the old date would give 56.
    EXPECT_EQ(renewed->GetDate(1), std::floor(kStart) + 38 + EncodeTime(23, 59, 0, 0));
    // Renewals so far against those the rule allows, for the lists' type column.
    EXPECT_EQ(renewed->GetField(2), 1);
    EXPECT_EQ(renewed->GetField(3), 2);
    // The first loan is no renewal, so its count is -1 and not 0.
    EXPECT_EQ(lent->GetField(2), -1);
    // This line also uses up the second and last renewal; the refusal with 4107 below depends on
    // it.
    EXPECT_EQ(desk.CheckOut("P0001", item.Barcode)->GetField(2), 2);
    auto third = desk.CheckOut("P0001", item.Barcode);
    EXPECT_FALSE(third->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*third), 4107);
    // The borrower through ":RENEW" by the item.
    auto search = TCirculationSearch::Create(SearchConnectionOf(desk.Connection()), kRenewSuffix, item.Barcode, 127,
                                             kCircCkOutPatSyntax);
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 1);
    // Nothing but the item's barcode is sent; the server goes from the item to its open loan and
    // from there to the patron.
    EXPECT_EQ(dynamic_cast<TXarRecCircCkOutPat*>(search->FindRecord(1))->GetText(1), "P0001");
}

// A blocked patron is asked about once a transaction: overridden at the
// patron-only request, the items of that transaction are lent without the
// block again; a new transaction (no reference) asks again. The check-out
// record leaves the block to that request.
TEST_F(LendingDesk, APatronBlockOverriddenOnceHoldsForItsTransaction)
{
    TDesk desk(server_->Port());
    const std::vector<TItemCopy> items = FreeItems(2, 1);
    auto record = desk.CheckOutRecord("P0004");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dynamic_cast<TXarRecCircCkOutPat*>(record.get())->GetField(4), 0);

    auto asked = desk.CheckOut("P0004", "");
    ASSERT_EQ(asked->GetCount(3), 1);
    // The reference ties later requests to this transaction. The confirmation code answers one
    // question, while the reference is sent again with each item.
    const int reference = asked->TransactionRefNumber();
    TXarCkOutRequest overridden(&desk.Connection());
    overridden.SetPatronBarcode("P0004");
    overridden.SetConfirmation(asked->GetField(8));
    overridden.SetTransactionRef(reference);
    ASSERT_TRUE(desk.CheckOut(overridden)->IsSuccess());
    for (const TItemCopy& item : items) {
        // No confirmation is set: the reference alone has to carry the override.
        TXarCkOutRequest lend(&desk.Connection());
        lend.SetPatronBarcode("P0004");
        lend.SetItem(item.Barcode);
        lend.SetTransactionType(0);
        lend.SetTransactionRef(reference);
        auto lent = desk.CheckOut(lend);
        ASSERT_TRUE(lent->IsSuccess());
        // Checked apart from success, because a reply that asks about a block is successful too.
        EXPECT_EQ(lent->GetCount(3), 0) << item.Barcode;
        EXPECT_EQ(Desk().Borrower(item.Barcode), "P0004");
    }
    // Another transaction is asked again.
    EXPECT_EQ(desk.CheckOut("P0004", "")->GetCount(3), 1);
    // And so is another patron in that transaction.
    TXarCkOutRequest other(&desk.Connection());
    other.SetPatronBarcode("P0005");
    other.SetTransactionRef(reference);
    EXPECT_EQ(desk.CheckOut(other)->GetCount(3), 1);
    // Given back so that P0004 does not carry these loans into later tests.
    for (const TItemCopy& item : items) desk.CheckIn(item.Barcode);
}

// The transaction of an overridden patron outlives a cancelled item and a
// refused one: each reply names it, and each loan of it records the block
// and who overrode it.
TEST_F(LendingDesk, AnOverriddenTransactionIsNamedByEveryReplyAndRecordedOnItsLoans)
{
    TDesk desk(server_->Port());
    const std::vector<TItemCopy> items = FreeItems(2, 1);
    auto asked = desk.CheckOut("P0004", "");
    ASSERT_EQ(asked->GetCount(3), 1);
    const int reference = asked->TransactionRefNumber();
    // Zero or less would make the comparisons below meaningless, as a reply without a reference
    // could then match.
    ASSERT_GT(reference, 0);
    TXarCkOutRequest overridden(&desk.Connection());
    overridden.SetPatronBarcode("P0004");
    overridden.SetConfirmation(asked->GetField(8));
    overridden.SetTransactionRef(reference);
    ASSERT_TRUE(desk.CheckOut(overridden)->IsSuccess());
    // Every item of this transaction goes through here with the same reference, so the calls
    // differ in item and confirmation alone.
    const auto send = [&](const std::string& item, int confirmation) {
        TXarCkOutRequest request(&desk.Connection());
        request.SetPatronBarcode("P0004");
        request.SetItem(item);
        request.SetTransactionType(0);
        request.SetConfirmation(confirmation);
        request.SetTransactionRef(reference);
        return desk.CheckOut(request);
    };
    // Cancelled and refused: still this transaction.
    auto cancelled = send(items[0].Barcode, -1);
    EXPECT_EQ(FirstDiagnostic(*cancelled), 4024);
    EXPECT_EQ(cancelled->TransactionRefNumber(), reference);
    auto unknown = send("NO-SUCH-ITEM", 0);
    EXPECT_FALSE(unknown->IsSuccess());
    EXPECT_EQ(unknown->TransactionRefNumber(), reference);
    // The loop includes items[0], whose check-out was cancelled above: giving up the item did not
    // give up the patron's override.
    for (const TItemCopy& item : items) {
        auto lent = send(item.Barcode, 0);
        ASSERT_TRUE(lent->IsSuccess()) << item.Barcode;
        EXPECT_EQ(lent->GetCount(3), 0) << item.Barcode;
        EXPECT_EQ(lent->TransactionRefNumber(), reference);
    }
    for (const TItemCopy& item : items) {
        // Read from the server's own log tables, since the replies do not show who overrode a
        // block.
        const auto [user, conditions] = LastCheckOutOverride(item.Id);
        EXPECT_EQ(user, 1) << item.Barcode;  // alice
        EXPECT_NE(conditions.find("Card reported lost"), std::string::npos) << conditions;
    }
    // A patron never blocked: no override on record.
    const std::vector<TItemCopy> plain = FreeItems(1, 1);
    ASSERT_TRUE(desk.Lend("P0001", plain[0].Barcode)->IsSuccess());
    // -1 and not -2: the check-out is in the log, but it records no override.
    EXPECT_EQ(LastCheckOutOverride(plain[0].Id).first, -1);
    for (const TItemCopy& item : items) desk.CheckIn(item.Barcode);
    desk.CheckIn(plain[0].Barcode);
}

// Every demo patron's phone has four digits after the exchange: Hana
// Hill's record says what her request's slip says.
TEST_F(LendingDesk, TheDemoPatronsPhonesHaveFourDigits)
{
    for (const auto& [patron, phone] : {std::pair{"P0007", "555-0107"}, std::pair{"P0008", "555-0108"},
                                        std::pair{"P0009", "555-0109"}, std::pair{"P0010", "555-0110"}}) {
        // Stays empty if the patron is missing, so the comparison fails for that too. Being a
        // std::string, it also makes EXPECT_EQ compare the text and not two pointers.
        std::string stored;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT phone FROM patrons WHERE barcode = ?", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, patron, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                stored = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
        });
        EXPECT_EQ(stored, phone) << patron;
    }
}

// A check-in after a partial one proposes the pieces still out.
TEST_F(LendingDesk, TheSecondCheckInOfAPartlyReturnedItemProposesWhatIsStillOut)
{
    TDesk desk(server_->Port());
    const std::string item = FreeItems(1, 1)[0].Barcode;
    // The item's own record says three pieces; the loan below has to confirm that number before it
    // goes through.
    Desk().SetItemPieces(item, 3, "1 book, 2 discs");
    TXarCkOutRequest lend(&desk.Connection());
    lend.SetPatronBarcode("P0007");
    lend.SetItem(item);
    lend.SetPieces(3);
    lend.SetPiecesText("1 book, 2 discs");
    ASSERT_TRUE(desk.CheckOut(lend)->IsSuccess());
    // A negative count leaves field 4 unset. The check-in then does not complete, and its reply
    // proposes a number of pieces.
    const auto checkIn = [&](int pieces) {
        TXarCkInRequest request(&desk.Connection());
        request.SetText(1, item);
        if (pieces >= 0) request.SetField(4, pieces);
        return desk.CheckIn(request);
    };
    // Asks only: all three pieces are still out afterwards, which the partial check-in on the next
    // line relies on.
    EXPECT_EQ(checkIn(-1)->GetPieces(), 3);
    ASSERT_TRUE(checkIn(2)->IsSuccess());
    // Two of three pieces are back, and the loan stays open in the patron's name until the last
    // one.
    EXPECT_EQ(Desk().Borrower(item), "P0007");
    const auto again = checkIn(-1);
    EXPECT_FALSE(again->IsSuccess());
    // 3 lent less 2 returned leaves 1. Proposing 3 again would mean that the partial check-in was
    // forgotten.
    EXPECT_EQ(again->GetPieces(), 1);
    ASSERT_TRUE(checkIn(1)->IsSuccess());
    // The last piece closes the loan, and Borrower gives an empty string for an item that is not
    // on loan.
    EXPECT_EQ(Desk().Borrower(item), "");
}

TEST_F(LendingDesk, ABlockedPatronsSetMemberIsLentByItsConfirmation)
{
    TDesk desk(server_->Port());
    // The boxed set's member, sent from the group without the transaction
    // whose block was overridden: the block is asked again.
    TXarCkOutRequest member(&desk.Connection());
    member.SetPatronBarcode("P0004");
    member.SetItem(demoItems_[10]);
    member.SetTransactionType(0);
    // Marks the item as picked from the group's list. Without the mark, a member of a boxed set is
    // refused with 4156.
    member.SetFromItemList(1);
    auto asked = desk.CheckOut(member);
    ASSERT_TRUE(asked->IsSuccess());
    ASSERT_EQ(asked->GetCount(3), 1);
    // The override's re-send answers that question: no set message again.
    TXarCkOutRequest confirmed(&desk.Connection());
    confirmed.SetPatronBarcode("P0004");
    confirmed.SetItem(demoItems_[10]);
    confirmed.SetTransactionType(0);
    // The list mark is deliberately absent from this request: the code has to stand for the whole
    // question, including that the item came from the list.
    confirmed.SetConfirmation(asked->GetField(8));
    confirmed.SetTransactionRef(asked->TransactionRefNumber());
    auto lent = desk.CheckOut(confirmed);
    EXPECT_NE(FirstDiagnostic(*lent), 4156);
    EXPECT_TRUE(lent->IsSuccess());
    EXPECT_EQ(Desk().Borrower(demoItems_[10]), "P0004");
    // A code that answers nothing is still no way round the set.
    TXarCkOutRequest guessed(&desk.Connection());
    guessed.SetPatronBarcode("P0004");
    guessed.SetItem(demoItems_[11]);
    // Any number other than the code just given would do; adding 1000 keeps it clear of codes
    // issued near it.
    guessed.SetConfirmation(asked->GetField(8) + 1000);
    EXPECT_NE(Desk().Borrower(demoItems_[11]), "P0004");
    EXPECT_FALSE(desk.CheckOut(guessed)->IsSuccess());
    // LimitInHousePastTimePiecesAndGroups lends from this same set.
    desk.CheckIn(demoItems_[10]);
}

TEST_F(LendingDesk, ItemOutToAnotherPatronAndRequestedByAnother)
{
    TDesk desk(server_->Port());
    // The demo's first item is Ben's.
    auto taken = desk.CheckOut("P0001", demoItems_[0]);
    ASSERT_TRUE(taken->IsSuccess());
    EXPECT_TRUE(HasMessage(*taken, 14020));
    // The question alone moves nothing: the item is still Ben's until the code comes back.
    EXPECT_EQ(Desk().Borrower(demoItems_[0]), "P0002");
    // Accepting moves the loan from P0002 to P0001 in one request, with no separate check-in.
    ASSERT_TRUE(desk.CheckOut("P0001", demoItems_[0], taken->GetField(8))->IsSuccess());
    EXPECT_EQ(Desk().Borrower(demoItems_[0]), "P0001");
    // The third is waited for by Hana.
    auto requested = desk.CheckOut("P0001", demoItems_[2]);
    EXPECT_TRUE(HasMessage(*requested, 14021));
    // Withdraws the question about the requested item, so that it does not stay pending. Only the
    // arrival of a reply is checked.
    EXPECT_TRUE(desk.CheckOut("P0001", demoItems_[2], -1) != nullptr);
}

TEST_F(LendingDesk, LimitInHousePastTimePiecesAndGroups)
{
    TDesk desk(server_->Port());
    TPatronData tess;
    tess.Barcode = "T0001";
    tess.LastName = "Tester";
    tess.FirstName = "Tess";
    tess.Type = "T";
    tess.Expiry = "20991231";
    Desk().AddPatron(tess);
    // The rule is for type "T", which Tess alone is given here, so the limit does not reach the
    // demo's patrons. With it she can hold one item: the first book is lent and the second runs
    // into block 14010.
    Desk().SetRule({"T", 0, 7, 1, 0, 30, 300});
    const std::vector<TItemCopy> books = FreeItems(2, 1);
    ASSERT_EQ(books.size(), 2u);
    ASSERT_TRUE(desk.CheckOut("T0001", books[0].Barcode)->IsSuccess());
    auto limited = desk.CheckOut("T0001", books[1].Barcode);
    ASSERT_TRUE(limited->IsSuccess());
    ASSERT_EQ(limited->GetCount(3), 1);
    // Reaching the limit is a patron block and can be overridden, like a lost card; it comes with
    // a code and not as a failure.
    EXPECT_EQ(limited->GetBlock(0)->GetCondition(), 14010);
    EXPECT_EQ(limited->GetField(5), 1);
    EXPECT_EQ(limited->GetField(6), 1);
    EXPECT_EQ(limited->GetField(7), 1);
    auto overridden = desk.CheckOut("T0001", books[1].Barcode, limited->GetField(8));
    ASSERT_TRUE(overridden->IsSuccess());
    // Field 6 read 1 while the second loan was only being asked about, and reads 2 now that the
    // override has made it.
    EXPECT_EQ(overridden->GetField(6), 2);

    // In-house: due at 23:59 today; a selected time must lie ahead.
    const TItemCopy other = FreeItems(1)[0];
    // The last argument, 1, is the in-house type. The day count of the rule plays no part: the
    // item is due tonight.
    auto inHouse = desk.CheckOut("P0007", other.Barcode, 0, 1);
    ASSERT_TRUE(inHouse->IsSuccess());
    EXPECT_EQ(inHouse->GetDate(1), std::floor(kStart) + EncodeTime(23, 59, 0, 0));
    const TItemCopy timed = FreeItems(1)[0];
    TXarCkOutRequest past(&desk.Connection());
    past.SetPatronBarcode("P0007");
    past.SetItem(timed.Barcode);
    past.SetTransactionType(3);
    // Half a day back from 10:00 is 22:00 on 14 December, which is refused with 4105.
    past.SetDueDate(kStart - 0.5);
    EXPECT_EQ(FirstDiagnostic(*desk.CheckOut(past)), 4105);
    // The same request is sent again with a new date: 2.25 days ahead is 17 December, 16:00.
    past.SetDueDate(kStart + 2.25);
    auto selected = desk.CheckOut(past);
    ASSERT_TRUE(selected->IsSuccess());
    // A selected time is kept to the minute and is not moved to 23:59 as the rule's due dates are.
    EXPECT_EQ(selected->GetDate(1), kStart + 2.25);

    // Pieces: the fifth demo item has three.
    auto pieces = desk.CheckOut("P0007", demoItems_[4]);
    EXPECT_FALSE(pieces->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*pieces), 4104);
    // The refusal names the expected number and their description, which the second request then
    // sends back to get the item lent.
    EXPECT_EQ(pieces->GetField(13), 3);
    EXPECT_EQ(pieces->GetText(14), "1 book, 2 discs");
    TXarCkOutRequest counted(&desk.Connection());
    counted.SetPatronBarcode("P0007");
    counted.SetItem(demoItems_[4]);
    counted.SetPieces(3);
    counted.SetPiecesText("1 book, 2 discs");
    EXPECT_TRUE(desk.CheckOut(counted)->IsSuccess());

    // A boxed set is lent only together; a loose group is offered.
    auto boxed = desk.CheckOut("P0007", demoItems_[9]);
    EXPECT_EQ(FirstDiagnostic(*boxed), 4156);
    // The list holds the whole set in order, the item that was asked for included.
    EXPECT_EQ(boxed->GetItemList(15), (std::vector<std::string>{demoItems_[9], demoItems_[10], demoItems_[11]}));
    TXarCkOutRequest member(&desk.Connection());
    member.SetPatronBarcode("P0007");
    member.SetItem(demoItems_[9]);
    // With the list mark the member is lent at once, although it goes out in a request of its own.
    member.SetFromItemList(1);
    EXPECT_TRUE(desk.CheckOut(member)->IsSuccess());
    // Unlike the boxed set, a loose group gives a successful reply with message 14045 and the list
    // of members. Nothing is lent until that is answered, hence the empty borrower.
    auto offered = desk.CheckOut("P0007", demoItems_[6]);
    ASSERT_TRUE(offered->IsSuccess());
    EXPECT_TRUE(HasMessage(*offered, 14045));
    EXPECT_EQ(offered->GetItemList(15).size(), 3u);
    EXPECT_EQ(Desk().Borrower(demoItems_[6]), "");
}

TEST_F(LendingDesk, CheckInFiveDaysLateChargesFiveDaysOfTheRate)
{
    TDesk desk(server_->Port());
    struct TRate {
        int ItemClass, Days;
        int64_t PerDay;
    } rates[] = {{1, 28, 20}, {2, 7, 50}, {3, 14, 100}};  // adults (docs/server.md)
    for (const TRate& rate : rates) {
        // The previous round left the clock at its return date, 12 days or more ahead.
        Desk().SetClock(kStart);
        const TItemCopy item = FreeItems(1, rate.ItemClass)[0];
        // Lend and not CheckOut, because Ben collects fines from round to round and the server may
        // ask about them before it lends.
        ASSERT_TRUE(desk.Lend("P0002", item.Barcode)->IsSuccess());
        ASSERT_EQ(Desk().Borrower(item.Barcode), "P0002");
        // Ben's debt grows with each round, so the fine is checked as a difference.
        const int64_t owed = Desk().FinesOwed("P0002");
        // For class 2 that is 7 + 5 = 12 days. The loan fell due on day 7 at 23:59 and comes back
        // on day 12 at 10:00, not quite four and a half days later, yet five days are charged: the
        // count goes by calendar days.
        Desk().AdvanceClock(rate.Days + 5);
        auto back = desk.CheckIn(item.Barcode);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->IsSuccess()) << FirstDiagnostic(*back);
        // 5 x 20 = 100, 5 x 50 = 250 and 5 x 100 = 500 for the three classes.
        EXPECT_EQ(back->GetFineAmount(), 5 * rate.PerDay) << rate.ItemClass;
        EXPECT_TRUE(HasMessage(*back, 24028));
        EXPECT_FALSE(HasMessage(*back, 24012));
        EXPECT_EQ(back->GetPatronBarcode(), "P0002");
        EXPECT_EQ(back->GetPatronName(), "Ben Borrower");
        // The date of the loan and not of the return, though the clock has moved on since.
        EXPECT_EQ(back->GetCheckOutDate(), kStart);
        ASSERT_NE(back->BibInfo(), nullptr);
        EXPECT_EQ(back->BibInfo()->GetItemClass(), rate.ItemClass);
        EXPECT_EQ(Desk().FinesOwed("P0002"), owed + 5 * rate.PerDay);
    }
    // Backdated to the due date: no fine; the future is refused; twice is a
    // check-in of an item not on loan: the warning 24012, no fine, no borrower.
    Desk().SetClock(kStart);
    const TItemCopy item = FreeItems(1, 1)[0];
    auto lent = desk.Lend("P0002", item.Barcode);
    ASSERT_EQ(Desk().Borrower(item.Barcode), "P0002");
    Desk().AdvanceClock(40);
    TXarCkInRequest future(&desk.Connection());
    future.SetText(1, item.Barcode);
    // One day ahead of the desk's moved clock, not of kStart. The refusal leaves the loan open for
    // the backdated check-in that follows.
    future.SetCheckInDate(Desk().Now() + 1);
    EXPECT_EQ(FirstDiagnostic(*desk.CheckIn(future)), 4108);
    TXarCkInRequest backdated(&desk.Connection());
    backdated.SetText(1, item.Barcode);
    // The clock stands 12 days past the 28-day period, so a check-in without this date would be
    // fined. With it, lateness is measured at the given date and comes to zero.
    backdated.SetCheckInDate(lent->GetDate(1));
    auto back = desk.CheckIn(backdated);
    ASSERT_TRUE(back->IsSuccess());
    EXPECT_EQ(back->GetFineAmount(), 0);
    EXPECT_EQ(back->GetCheckInDate(), lent->GetDate(1));
    // Read after the backdated return, as the base for both the repeated check-in and the quiet
    // one below.
    const int64_t owed = Desk().FinesOwed("P0002");
    auto twice = desk.CheckIn(item.Barcode);
    // An item that is not on loan is still accepted; the warning is what tells the two cases
    // apart.
    ASSERT_TRUE(twice->IsSuccess());
    EXPECT_TRUE(HasMessage(*twice, 24012));
    EXPECT_EQ(twice->GetPatronBarcode(), "");
    EXPECT_EQ(twice->GetFineAmount(), 0);
    EXPECT_EQ(Desk().FinesOwed("P0002"), owed);
    // A late check-in with "Skip fines notification": the fine, without its message.
    Desk().SetClock(kStart);
    // The same book again, which is possible because it was returned above.
    ASSERT_TRUE(desk.Lend("P0002", item.Barcode)->IsSuccess());
    Desk().AdvanceClock(40);
    TXarCkInRequest quiet(&desk.Connection());
    quiet.SetText(1, item.Barcode);
    // Field 1 silences the message and nothing else: the fine is still worked out, returned in the
    // reply and added to the patron's debt.
    quiet.SetField(1, 1);
    auto skipped = desk.CheckIn(quiet);
    ASSERT_TRUE(skipped->IsSuccess());
    EXPECT_GT(skipped->GetFineAmount(), 0);
    EXPECT_FALSE(HasMessage(*skipped, 24028));
    EXPECT_EQ(Desk().FinesOwed("P0002"), owed + skipped->GetFineAmount());
}

TEST_F(LendingDesk, CheckInSendsItemsInTransitAndTrapsRequests)
{
    TDesk desk(server_->Port());
    // Requested for the branch: in transit there with the request.
    ASSERT_TRUE(desk.Lend("P0003", demoItems_[3])->IsSuccess());
    ASSERT_EQ(Desk().Borrower(demoItems_[3]), "P0003");
    // The last argument is the pickup location. This desk is at 10000, so a pickup at 10001 means
    // that the item has to travel.
    Desk().AddRequest("P0008", demoItems_[3], 10001);
    auto requested = desk.CheckIn(demoItems_[3]);
    ASSERT_TRUE(requested->IsSuccess());
    // 5705 is travelling for a request, 4705 below is held here for one, and 5700 at the end is
    // travelling home without one.
    EXPECT_EQ(requested->GetStatus(), 5705);
    ASSERT_NE(requested->TransitInfo(), nullptr);
    EXPECT_EQ(requested->TransitInfo()->GetLocation(), 10001);
    ASSERT_NE(requested->RequestInfo(), nullptr);
    EXPECT_EQ(requested->RequestInfo()->GetPatronBarcode(), "P0008");
    EXPECT_EQ(requested->RequestInfo()->GetPickupLocation(), 10001);
    // The request is a plain one, so its booking part stays empty.
    EXPECT_EQ(requested->RequestInfo()->BookingInfo(), nullptr);

    // Requested here: trapped for pickup.
    const TItemCopy here = FreeItems(1, 0, 10000)[0];
    ASSERT_TRUE(desk.Lend("P0003", here.Barcode)->IsSuccess());
    Desk().AddRequest("P0009", here.Barcode, 10000);
    auto trapped = desk.CheckIn(here.Barcode);
    EXPECT_EQ(trapped->GetStatus(), 4705);
    // Pickup is at this very desk, so there is nowhere to send the item.
    EXPECT_EQ(trapped->TransitInfo(), nullptr);
    EXPECT_EQ(trapped->RequestInfo()->GetPatronName(), "Ivo Ives");

    // A branch item without a request goes home; "delete next request" drops the request.
    const TItemCopy branch = FreeItems(1, 0, 10001)[0];
    ASSERT_TRUE(desk.Lend("P0003", branch.Barcode)->IsSuccess());
    // Pickup here would have trapped the item, as in the case before. That makes the branch item's
    // trip home proof that the request was dropped.
    Desk().AddRequest("P0010", branch.Barcode, 10000);
    TXarCkInRequest dropping(&desk.Connection());
    dropping.SetText(1, branch.Barcode);
    // Field 6 set to 1 is the "delete next request" choice of the check-in.
    dropping.SetField(6, 1);
    auto home = desk.CheckIn(dropping);
    EXPECT_EQ(home->GetStatus(), 5700);
    EXPECT_EQ(home->RequestInfo(), nullptr);
    ASSERT_NE(home->TransitInfo(), nullptr);
    EXPECT_EQ(home->TransitInfo()->GetLocation(), 10001);
}

TEST_F(LendingDesk, AnIntentDiesWithItsSession)
{
    const std::string item = FreeItems(1)[0].Barcode;
    // A count to compare with, as questions from other sessions may still be pending on the shared
    // server.
    const size_t before = Desk().PendingIntents();
    int code = 0;
    {
        TDesk first(server_->Port());
        // P0004 is blocked, so this check-out stops at a question and leaves an intent on the
        // server.
        auto waiting = first.CheckOut("P0004", item);
        ASSERT_TRUE(waiting->IsSuccess());
        code = waiting->GetField(8);
        EXPECT_EQ(Desk().PendingIntents(), before + 1);
    }
    // The server's thread for that connection ends its session when the
    // connection closes: wait for that (bounded only against a hang).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::kHangGuardMs);
    while (Desk().PendingIntents() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Tells a session that really ended from a wait that merely ran into its deadline.
    EXPECT_EQ(Desk().PendingIntents(), before);
    TDesk second(server_->Port());
    // Even the right code for the right patron and item is refused in another session, with the
    // same 4109 as a cancelled one.
    auto late = second.CheckOut("P0004", item, code);
    EXPECT_FALSE(late->IsSuccess());
    EXPECT_EQ(FirstDiagnostic(*late), 4109);
    EXPECT_EQ(Desk().Borrower(item), "");
}

TEST_F(LendingDesk, TwoDesksLendingOneItemAtOnce)
{
    const std::string item = FreeItems(1)[0].Barcode;
    // Sized before the threads start: each writes its own element and nothing resizes the vector,
    // so no lock is needed.
    std::vector<TBERValue> replies(2);
    std::vector<std::thread> desks;
    const char* patrons[] = {"P0011", "P0012"};
    for (int d = 0; d < 2; ++d)
        desks.emplace_back([&, d] {
            // d is captured by value, since the loop goes on changing its variable while the
            // threads run. Each thread has its own raw client and connection, and the requests are
            // built without a TConnection.
            testing::TTestClient raw(server_->Port());
            TXarInitializeRequest init(nullptr);
            init.SetString(4, "alice");
            init.SetString(5, "secret");
            // The login has to be exchanged first on each connection; the check-out follows in the
            // same session.
            raw.Exchange(init.GetPDURecord());
            TXarCkOutRequest request(nullptr);
            request.SetPatronBarcode(patrons[d]);
            request.SetItem(item);
            request.SetTransactionType(0);
            replies[d] = raw.Exchange(request.GetPDURecord());
        });
    // Joined before the first assertion: an ASSERT that left the test with a thread still running
    // would end the whole program, and the replies are complete only now.
    for (auto& t : desks) t.join();
    int lent = 0, asked = 0;
    for (const TBERValue& reply : replies) {
        TXarCkOutResponse response(nullptr, reply);
        // The slower desk is not refused. Its reply succeeds too, but asks about an item that is
        // now out to another patron (14020).
        ASSERT_TRUE(response.IsSuccess());
        if (HasMessage(response, 14020)) ++asked;
        else ++lent;
    }
    // Two loans here would mean that the server checked the item and lent it in separate steps,
    // with the other desk in between.
    EXPECT_EQ(lent, 1);
    EXPECT_EQ(asked, 1);
    const std::string borrower = Desk().Borrower(item);
    // Which desk is first is up to the threads, so either patron is right.
    EXPECT_TRUE(borrower == "P0011" || borrower == "P0012") << borrower;
}

TEST_F(LendingDesk, PatronInformationRecordsAndTheLog)
{
    TDesk desk(server_->Port());
    struct TCase {
        int Use;
        const char* Term;
        // nullptr marks a term that should find nobody; the search must then end with zero results
        // and not fail.
        const char* Barcode;
    } cases[] = {{126, "P0001", "P0001"}, {125, "A0007", "P0007"}, {126, "P0404", nullptr}};
    for (const TCase& c : cases) {
        auto search = TCirculationSearch::Create(SearchConnectionOf(desk.Connection()), kPatronInfoSuffix, c.Term,
                                                 c.Use, kCircPatronInfoSyntax);
        search->Execute();
        ASSERT_EQ(search->GetResultCount(), c.Barcode ? 1 : 0) << c.Term;
        if (!c.Barcode) continue;
        auto* record = dynamic_cast<TXarRecExt2709*>(search->FindRecord(1));
        ASSERT_NE(record, nullptr) << search->FindRecord(1)->ClassName();
        EXPECT_EQ(record->PatronBarcode(), c.Barcode);
        EXPECT_EQ(record->GetState(), 0);
        // 24 bytes is the length of an ISO 2709 leader, so a longer record has more than its
        // header.
        EXPECT_GT(record->RecordLength(), 24u);
        EXPECT_EQ(record->RecordData().find("7777"), std::string::npos);  // PINs are never sent
    }
    auto blocked = TCirculationSearch::Create(SearchConnectionOf(desk.Connection()), kPatronInfoSuffix, "P0004", 126,
                                              kCircPatronInfoSyntax);
    blocked->Execute();
    auto* dan = dynamic_cast<TXarRecExt2709*>(blocked->FindRecord(1));
    ASSERT_NE(dan, nullptr);
    ASSERT_EQ(dan->GetMessageCount(), 1);
    // The override is not involved here: patron information shows the block's text each time,
    // unlike the check-out record, which leaves it out.
    EXPECT_EQ(dan->Messages()[0]->GetText(), "Card reported lost");
    // The check-out records' counts: Ben's overdue loan, a request (or -1 when skipped).
    Desk().AddRequest("P0020", FreeItems(1)[0].Barcode, 10000);
    // Needed for the two P0020 rows: without the flag the request is counted as 1, with it the
    // server skips the count and sends -1.
    struct TCountCase {
        const char* Patron;
        bool IgnoreRecalls;
        // Field counts the record's numbers from the client's side: 1 is overdue loans, 2 open
        // requests and 3 the amount owed.
        int Field, Expected;
    } counts[] = {{"P0002", false, 1, 1}, {"P0020", false, 2, 1}, {"P0020", true, 2, -1}, {"P0001", false, 3, 0}};
    for (const TCountCase& c : counts) {
        auto search = TCirculationSearch::Create(SearchConnectionOf(desk.Connection()), kCheckOutSuffix, c.Patron, 126,
                                                 kCircCkOutPatSyntax, c.IgnoreRecalls);
        search->Execute();
        auto* record = dynamic_cast<TXarRecCircCkOutPat*>(search->FindRecord(1));
        ASSERT_NE(record, nullptr) << c.Patron;
        EXPECT_EQ(record->GetField(c.Field), c.Expected) << c.Patron << " " << c.Field;
        EXPECT_EQ(record->GetText(1), c.Patron);
    }
    // The title of an item barcode, on the default database.
    auto title = TAPISearch::CreateTermSearch(SearchConnectionOf(desk.Connection()), "", 1, 12127, demoItems_[0]);
    title->Execute();
    EXPECT_EQ(title->GetResultCount(), 1);
}

TEST_F(LendingDesk, YazClientFindsAPatron)
{
    // An outside client cannot use the library's own search classes, so it sends use 12 and puts
    // the real use into the term: "126:P0001" is split at the first colon into use 126 and barcode
    // P0001.
    const auto found = RunYazClient("auth alice/secret\n" + server_->OpenCommand() +
                                    "\nbase DEFAULT:PATINFO\nfind @attr 1=12 126:P0001\nclose\n");
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    EXPECT_NE(found.Output.find("Number of hits: 1"), std::string::npos) << found.Output;
    const auto none = RunYazClient("auth alice/secret\n" + server_->OpenCommand() +
                                   "\nbase DEFAULT:PATINFO\nfind @attr 1=12 126:P0404\nclose\n");
    // An unknown patron is an ordinary empty result for such a client, not a diagnostic.
    EXPECT_NE(none.Output.find("Number of hits: 0"), std::string::npos) << none.Output;
}

}  // namespace
}  // namespace halvex::server
