// The desk's activity and account on loopback, through the client's own
// classes: the activity record's groups for the demo's activity patron, the
// account's fees in hundredths, the confirmation protocol of operations 1
// (14043, 14044) and the patron update service clearing a fee block after a
// payment.

#include <gtest/gtest.h>

#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/circulation/patron_activity.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// The demo loads under this fixed clock and due dates are compared with it, so the results don't
// depend on the day the tests run.
const TDateTime kActivityStart = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

// Each test gets its own server, demo data and logged-in connection, so a payment or deletion in
// one test can't alter the counts another expects.
class PatronActivityDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCirculationClasses();
        RegisterGRS1RecordClass();
        server_ = std::make_unique<testing::TTestServer>();
        // The clock must be set before LoadDemo, so that the demo is loaded under the fixed time.
        server_->Catalogue().Circulation().SetClock(kActivityStart);
        server_->Catalogue().Circulation().LoadDemo();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        link_ = std::make_unique<testing::TLoggedInConnection>(server_->Port(), "alice", "secret", "DEFAULT");
    }
    void TearDown() override
    {
        // The connection closes while the search UI and the server still exist; server_ is
        // destroyed later, with the fixture.
        link_.reset();
        SetSearchUI(nullptr);
    }
    TConnection& Connection() { return link_->Connection(); }

    // Null unless exactly one record is found, so an unknown barcode and an ambiguous one look the
    // same to the caller.
    TPartialPtr<TXarRecord> Fetch(const std::string& suffix, const std::string& term, int use,
                                  const std::string& syntax)
    {
        auto search = TCirculationSearch::Create(SearchConnectionOf(Connection()), suffix, term, use, syntax);
        search->Execute();
        return search->GetResultCount() == 1 ? search->ExtractRecord(1) : nullptr;
    }
    TPartialPtr<TXarRecord> Activity(const std::string& barcode = "P0021")
    {
        return Fetch(":PATACTIV", barcode, 126, GRS1RecordSyntax);
    }
    template <class T>
    std::unique_ptr<T> Send(TXarPDU& request)
    {
        auto reply = Connection().SendRequest(request);
        // The cast is tested before ownership moves: on a reply of another class the function
        // returns null and `reply` still frees the object.
        auto* typed = dynamic_cast<T*>(reply.get());
        if (!typed) return nullptr;
        reply.release();
        return std::unique_ptr<T>(typed);
    }
    // The item number of the first item of a group with a text in element 101.
    static TXarPatActivItem* FirstOf(TXarPatronActivityRecord& record, int group)
    {
        // The pointer returned belongs to the record's list, so callers keep the fetched record
        // alive while they use it. A missing group, an empty one or a first entry of another class
        // gives null.
        TActivityItemList* list = record.GetList(group);
        return list && !list->empty() ? dynamic_cast<TXarPatActivItem*>(list->front().get()) : nullptr;
    }
    // Reads the block flag from the patron record as the desk would fetch it. Position 3 of 007 is
    // index 2 of the data, and '?' stands for a missing record or a short field, so it equals
    // neither '0' nor '1'.
    char FeeBlockFlag(const std::string& barcode)
    {
        auto info = Fetch(kPatronInfoSuffix, barcode, 126, kCircPatronInfoSyntax);
        auto* record = dynamic_cast<TXarRecExt2709*>(info.get());
        if (!record) return '?';
        const auto iso = ParseIso(record->RecordData());
        const TIsoField* field = iso ? iso->Find("007") : nullptr;
        return field && field->Data.size() > 2 ? field->Data[2] : '?';
    }

    std::unique_ptr<testing::TTestServer> server_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<testing::TLoggedInConnection> link_;
};

TEST_F(PatronActivityDesk, ActivityRecordHoldsTheDemoPatronsGroups)
{
    auto held = Activity();
    auto* record = dynamic_cast<TXarPatronActivityRecord*>(held.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPatronBarcode(), "P0021");
    struct TCase {
        int Group, Count;
    } cases[] = {{1, 3}, {2, 1}, {3, 0}, {5, 2}, {6, 0}, {9, 1}, {10, 1}, {11, 2}, {14, 1}, {19, 0}};
    for (const TCase& c : cases) EXPECT_EQ(record->GetCount(c.Group), c.Count) << c.Group;
    std::vector<int> summary;
    for (int i = 0; i < record->GetSummaryCount(); ++i) summary.push_back(record->GetSummaryGroup(i));
    // The summary lists just the groups that hold items: 3, 6 and 19, counted as 0 above, are
    // absent. Group 4 isn't in the cases, but its absence here shows that no loan starts out
    // recalled.
    EXPECT_EQ(summary, (std::vector<int>{1, 2, 5, 9, 10, 11, 14}));

    TXarPatActivItem* loan = FirstOf(*record, 1);
    ASSERT_NE(loan, nullptr);
    EXPECT_EQ(loan->GetItemNumber().substr(0, 1), "L");
    EXPECT_GT(loan->GetDueDate(), kActivityStart);
    EXPECT_FALSE(loan->GetItemBarcode().empty());
    ASSERT_NE(loan->GetBibRecord(), nullptr);
    EXPECT_GT(loan->GetBibId(), 0);
    // One pending request is inactive.
    int inactive = 0;
    for (const auto& item : *record->GetList(5))
        inactive += static_cast<TXarPatActivItem*>(item.get())->GetRequestStatus() == 2;
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(FirstOf(*record, 14)->GetStackRequestStatus(), 3);

    // Another patron's activity is empty but answered.
    auto other = Activity("P0003");
    auto* empty = dynamic_cast<TXarPatronActivityRecord*>(other.get());
    ASSERT_NE(empty, nullptr);
    // A known patron without activity gets a record with no groups, while an unknown barcode gets
    // no record.
    EXPECT_EQ(empty->GetSummaryCount(), 0);
    EXPECT_EQ(Activity("P9999"), nullptr);
}

TEST_F(PatronActivityDesk, PatronFoundByBarcodeAlternateAndRecordNumber)
{
    struct TCase {
        const char* Term;
        int Use;
    } cases[] = {{"P0001", 126}, {"A0001", 125}, {"A0001", 121}};
    // Whichever number found the patron, the record must carry the barcode: A0001 under use 125 or
    // 121 leads to P0001.
    for (const TCase& c : cases) {
        auto record = Fetch(kPatronInfoSuffix, c.Term, c.Use, kCircPatronInfoSyntax);
        auto* info = dynamic_cast<TXarRecExt2709*>(record.get());
        ASSERT_NE(info, nullptr) << c.Term;
        EXPECT_EQ(info->PatronBarcode(), "P0001") << c.Term;
    }
}

TEST_F(PatronActivityDesk, DeletingARequestWithFeesAsksFirstAndChangesNothingUntilAnswered)
{
    auto held = Activity();
    auto* record = dynamic_cast<TXarPatronActivityRecord*>(held.get());
    ASSERT_NE(record, nullptr);
    std::string withFee;
    // Of the two requests in group 5 one has status 2, inactive, and is passed over. The other is
    // the one whose deletion raises the question.
    for (const auto& item : *record->GetList(5))
        if (static_cast<TXarPatActivItem*>(item.get())->GetRequestStatus() != 2)
            withFee = static_cast<TXarPatActivItem*>(item.get())->GetItemNumber();
    ASSERT_FALSE(withFee.empty());

    TXarPatActivRequest first(&Connection());
    first.SetText(3, "P0021");
    // Field 1 carries the item's group and field 2 the command, here 3 to delete; the answer about
    // fees is left unset, which makes the desk ask.
    first.SetField(1, 5);
    first.SetText(1, withFee);
    first.SetField(2, 3);
    auto asked = Send<TXarPatActivResponse>(first);
    ASSERT_NE(asked, nullptr);
    // A question is no failure: the desk asks the operator and sends the answer.
    EXPECT_TRUE(asked->IsSuccess());
    // Count 1 is for refusals and count 2 for questions, so a question shows as 0 and 1.
    EXPECT_EQ(asked->GetCount(1), 0);
    ASSERT_EQ(asked->GetCount(2), 1);
    EXPECT_EQ(asked->GetMessage(0)->GetCode(), 14043);
    EXPECT_EQ(asked->GetText(2), withFee);
    // The temporary record lives to the end of the full expression, so the cast pointer is still
    // valid when GetCount runs. Both requests must still be there.
    EXPECT_EQ(dynamic_cast<TXarPatronActivityRecord*>(Activity().get())->GetCount(5), 2);

    TXarPatActivRequest again(&Connection());
    // The reply numbers its elements differently from the request, so they can't be copied
    // straight across: reply text 1 goes to text 3, text 2 to text 1, field 2 to field 1, field 1
    // to field 2 and field 3 to field 4.
    again.SetText(3, asked->GetText(1));
    again.SetField(1, asked->GetField(2));
    again.SetText(1, asked->GetText(2));
    again.SetField(2, asked->GetField(1));
    // This is the answer to 14043, and without it the desk would have no reply to its question.
    again.SetDeleteRequestFees(true);
    again.SetField(4, asked->GetField(3));
    auto done = Send<TXarPatActivResponse>(again);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSuccess());
    EXPECT_GT(done->GetField(3), 0);
    EXPECT_EQ(dynamic_cast<TXarPatronActivityRecord*>(Activity().get())->GetCount(5), 1);
}

TEST_F(PatronActivityDesk, DueDateConflictIsConfirmedBeforeTheDateChanges)
{
    auto held = Activity();
    auto* record = dynamic_cast<TXarPatronActivityRecord*>(held.get());
    ASSERT_NE(record, nullptr);
    TXarPatActivItem* loan = FirstOf(*record, 1);
    ASSERT_NE(loan, nullptr);
    const std::string number = loan->GetItemNumber();
    // P0003's request for the lent item creates the conflict that 14044 asks about.
    server_->Catalogue().Circulation().AddRequest("P0003", loan->GetItemBarcode(), 10000);
    const TDateTime newDue = EncodeDateTime(2027, 1, 20, 23, 59, 0, 0);

    // Sends the same change twice, differing only in field 3: 0 brings the question, 1 confirms
    // it.
    auto send = [&](int confirmation) {
        TXarPatActivRequest request(&Connection());
        request.SetText(3, "P0021");
        // The loan was read from group 1, but the new request has made it a recalled one, so the
        // command names group 4.
        request.SetField(1, 4);
        request.SetText(1, number);
        request.SetField(2, 15);
        request.SetField(3, confirmation);
        request.SetDate(1, newDue);
        return Send<TXarPatActivResponse>(request);
    };
    auto asked = send(0);
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(asked->GetCount(2), 1);
    EXPECT_EQ(asked->GetMessage(0)->GetCode(), 14044);
    auto done = send(1);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSuccess());
    auto after = Activity();
    auto* changed = dynamic_cast<TXarPatronActivityRecord*>(after.get());
    ASSERT_NE(changed, nullptr);
    bool found = false;
    // Both groups are searched, so a loan left in group 1 fails on its group and not just as
    // missing.
    for (int group : {1, 4})
        for (const auto& item : *changed->GetList(group))
            if (auto* a = static_cast<TXarPatActivItem*>(item.get()); a->GetItemNumber() == number) {
                found = true;
                // TDateTime counts days, so 1.0 / 86400 allows a difference of one second.
                EXPECT_NEAR(a->GetDueDate(), newDue, 1.0 / 86400);
                EXPECT_EQ(group, 4);  // recalled: another patron waits
            }
    EXPECT_TRUE(found);
}

TEST_F(PatronActivityDesk, UpdateAfterAPaymentClearsTheFeeBlock)
{
    // The patron starts with 1300 hundredths owed, above the limit of 1000, so the flag is set.
    EXPECT_EQ(FeeBlockFlag("P0021"), '1');
    TXarPatAcctRequest pay(&Connection());
    pay.SetText(3, "P0021");
    pay.SetField(4, 1);
    pay.SetField(7, 0);
    // The payment is 13.00, exactly the sum of the two unpaid fees, which leaves the balance in
    // field 4 at 0.
    pay.SetField(5, 1300);
    pay.SetField(6, 1);
    auto paid = Send<TXarPatAcctResponse>(pay);
    ASSERT_NE(paid, nullptr);
    ASSERT_TRUE(paid->IsSuccess());
    EXPECT_EQ(paid->GetField(3), 1300);  // the request fee and the overdue fee
    EXPECT_EQ(paid->GetField(4), 0);
    // One entry per fee paid, the paid part negative.
    ASSERT_EQ(paid->GetField(1), 2);
    int64_t entries = 0;
    for (int i = 0; i < 2; ++i)
        if (auto* fee = dynamic_cast<TXarPatAcctItems*>(paid->GetItem(i))) entries -= fee->GetField5();
    EXPECT_EQ(entries, 1300);
    EXPECT_FALSE(paid->GetText(5).empty());
    // The block stays until the patron record is updated.
    EXPECT_EQ(FeeBlockFlag("P0021"), '1');

    TXarESPatronUpdateRequest update(&Connection());
    update.SetPatronId("P0021");
    update.SetUpdateKind(0);
    auto reply = Connection().SendRequest(update);
    ASSERT_NE(reply, nullptr);
    // With 0 owed, below the limit of 1000, the recomputed flag turns from '1' to '0'.
    EXPECT_EQ(FeeBlockFlag("P0021"), '0');

    // A payment with nothing owed is refused.
    TXarPatAcctRequest again(&Connection());
    again.SetText(3, "P0021");
    again.SetField(4, 1);
    again.SetField(7, 0);
    // Even 1.00 is too much once nothing is owed; the refusal arrives as one message under count
    // 1.
    again.SetField(5, 100);
    auto refused = Send<TXarPatAcctResponse>(again);
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->IsSuccess());
    EXPECT_EQ(refused->GetCount(1), 1);
}

}  // namespace
}  // namespace halvex::server
