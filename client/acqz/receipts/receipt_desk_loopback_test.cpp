// Receipts on the stand-in's receipt desk over the real connection, with the
// client's own receipt record and modify-receipt request: found by order
// number and by id, locked for one session and refused to another until a
// save or a release gives it free, and a new, a changed and a dropped copy
// read back after a save, the slips' names, and both receipts of a shared
// number as yaz-client shows them; the customer's receipt print list of a
// save handed to the receipt print handler, and a waiting request counted
// on its receipt line.
#include <gtest/gtest.h>

#include <string>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/receipts/receipt_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"

namespace halvex {
namespace receipt_desk_loopback {
namespace {

// Runs receipts end to end between the client's own request classes and a test server. Search
// builds and executes a query, Receipt narrows it to one record by id, and Modify sends that
// record's lines back as a save or a release. The editing tests go round the same circle: lock,
// change the record in memory, save, then read it afresh to see what the server kept. Where a test
// needs special data, it writes to the server's catalogue directly. The two constants are values
// of query attribute 7: kLock takes the receipt for the asking session, kRead leaves it free.
constexpr int kLock = 1, kRead = 2;
using receipt_test::Raised;

// Holds one server and alice's session for each test. Further sessions are locals of the test
// body, so they end before TearDown stops the server.
class ReceiptDeskLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Both classes are registered before the first login, so that replies can arrive as the
        // types Receipt and Modify cast to.
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = Login("alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
    }
    void TearDown() override
    {
        // The session goes before the server it is connected to.
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Each call opens a session of its own, which is what lets a second user compete with alice
    // for a lock.
    std::unique_ptr<opac_test::TOPACSession> Login(const std::string& user, const std::string& password)
    {
        return std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
    }
    // Returns the search already executed, whether or not it succeeded; the caller checks Failed
    // or the result count. The use says which field the term is matched against, the order number
    // or the order id.
    static TAPISearchPtr Search(TConnection& connection, int use, const std::string& term, int lock)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kReceiptsDatabase);
        search->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, lock));
        leaf->GetTerm().GetTerm().SetText(term);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        // The receipt syntax is named twice, once for the search and once for the present that
        // fetches further records.
        search->GetSearchRequest().SetString(5, server::kReceiptRecordOid);
        search->GetPresentRequest().SetPreferredRecordSyntax(server::kReceiptRecordOid);
        search->Execute();
        return search;
    }
    // Fetches one receipt by its order id, as alice unless another connection is given. The result
    // is null when the search fails, when it finds anything but one receipt, or when the record is
    // of another type. A lock held by another session therefore shows up as null too.
    TPartialPtr<TXarRecAcqzReceipt> Receipt(int64_t id, int lock = kRead, TConnection* connection = nullptr)
    {
        TAPISearchPtr search = Search(connection ? *connection : alice_->Connection(), server::kUseReceiptOrderId,
                                      std::to_string(id), lock);
        if (search->Failed() || search->GetResultCount() != 1) return nullptr;
        // Records are numbered from 1, unlike the line items and copies, which count from 0.
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        auto* receipt = dynamic_cast<TXarRecAcqzReceipt*>(record.get());
        if (!receipt) return nullptr;
        // Ownership moves only after the cast has succeeded; a record of another type stays with
        // the first pointer and is freed on return.
        record.release();
        return TPartialPtr<TXarRecAcqzReceipt>(receipt);
    }
    // Sends a receipt's lines back with the given operation and returns the server's answer,
    // refusals included. A reply of another type is recorded as a test failure and gives null, so
    // callers can check for null before reading the answer.
    std::unique_ptr<TXarAddResponse> Modify(const TXarRecAcqzReceipt& receipt, int32_t operation,
                                            TConnection* connection = nullptr)
    {
        TConnection& on = connection ? *connection : alice_->Connection();
        TXarAcqzModifyReceiptRequest request(&on);
        request.SetOperation(operation);
        request.SetPOId(receipt.POId);
        request.SetVendorId(receipt.VendorId);
        // The same line items feed all three parts of the request: the received copies, the
        // distribution and the enriched values.
        request.SetReceivedCopies(receipt.GetLineItems());
        request.SetDistribution(receipt.GetLineItems());
        request.SetEnrichedValues(receipt.GetLineItems());
        auto reply = on.SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_NE(added, nullptr);
        if (!added) return nullptr;
        // The reply pointer lets go before the typed pointer takes over; otherwise both would
        // delete the same object.
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after the server, so that even without TearDown the session would be destroyed
    // first.
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

TEST_F(ReceiptDeskLoopbackTest, AReceiptIsFoundByItsOrderNumberOrId)
{
    // A term matches the whole number or the part after the slash, without regard to case. It has
    // to match that part in full: "D-04" finds "AB/D-04", while "D-0" finds nothing.
    const struct {
        int Use;
        const char* Term;
        int Found;
    } cases[] = {
        {server::kUseReceiptOrderNumber, "AB/D-04", 1},
        {server::kUseReceiptOrderNumber, "ab/d-04", 1},
        {server::kUseReceiptOrderNumber, "D-04", 1},  // after the prefix
        {server::kUseReceiptOrderNumber, "100", 2},   // "AB/100" and "100"
        {server::kUseReceiptOrderNumber, "D-0", 0},
        {server::kUseReceiptOrderNumber, "1200", 2},  // "AB / 1200" and "CD / 1200" by their last word
        {server::kUseReceiptOrderNumber, "ab / 1200", 1},
        {server::kUseReceiptOrderId, "5004", 1},
        {server::kUseReceiptOrderId, "4999", 0},
    };
    for (const auto& c : cases) {
        TAPISearchPtr search = Search(alice_->Connection(), c.Use, c.Term, kRead);
        if (c.Found > 0) { ASSERT_FALSE(search->Failed()) << c.Term; }  // no hit counts as failed
        EXPECT_EQ(search->GetResultCount(), c.Found) << c.Term;
    }

    const auto receipt = Receipt(5005);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->PONumber, "AB/D-05");
    ASSERT_EQ(receipt->GetLineItems().GetCount(), 1);
    const TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    EXPECT_EQ(line.Title, "Harbour Lights");
    EXPECT_EQ(line.QuantityOrdered, 2);
    EXPECT_EQ(line.GetQuantityReceived(), 2);
    EXPECT_EQ(line.GetQuantityReturned(), 2);  // one return of two copies

    const auto volumes = Receipt(5015);
    ASSERT_NE(volumes, nullptr);
    // This line is ordered by volume, so its received quantities are kept for each part: one copy
    // of the first is in and none of the second.
    const TXarAcqzReceiptVolumePartList* parts = volumes->GetLineItems().GetItem(0).GetVolumeParts();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->GetCount(), 2);
    EXPECT_EQ(parts->GetPart(0).QuantityReceived, 1);
    EXPECT_EQ(parts->GetPart(1).QuantityReceived, 0);

    TAPISearchPtr five = Search(alice_->Connection(), server::kUseReceiptOrderNumber, "AB / 1200", kRead);
    ASSERT_EQ(five->GetResultCount(), 1);
    TPartialPtr<TXarRecord> fiveRecord = five->ExtractRecord(1);
    // The typed pointer borrows from fiveRecord, which has to stay alive as long as the checks
    // read through it.
    auto* partly = dynamic_cast<TXarRecAcqzReceipt*>(fiveRecord.get());
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(partly->GetLineItems().GetItem(0).QuantityOrdered, 5);
    EXPECT_EQ(partly->GetLineItems().GetItem(0).GetQuantityReceived(), 3);
    // Expected is what is still to come: 5 ordered less 3 received leaves 2.
    EXPECT_EQ(partly->GetLineItems().GetItem(0).GetQuantityExpected(), 2);

    // Two copies each of volumes "10" and "9", one copy of "9" in: the
    // receipt keeps the order's sequence, what is still to come goes "9"
    // before "10".
    TAPISearchPtr numbered = Search(alice_->Connection(), server::kUseReceiptOrderNumber, "VOL / 910", kRead);
    ASSERT_EQ(numbered->GetResultCount(), 1);
    TPartialPtr<TXarRecord> numberedRecord = numbered->ExtractRecord(1);
    auto* byVolume = dynamic_cast<TXarRecAcqzReceipt*>(numberedRecord.get());
    ASSERT_NE(byVolume, nullptr);
    const TXarAcqzReceiptVolumePartList* numberedParts = byVolume->GetLineItems().GetItem(0).GetVolumeParts();
    ASSERT_NE(numberedParts, nullptr);
    ASSERT_EQ(numberedParts->GetCount(), 2);
    EXPECT_EQ(numberedParts->GetPart(0).Designation, "10");
    EXPECT_EQ(numberedParts->GetPart(0).QuantityReceived, 0);
    EXPECT_EQ(numberedParts->GetPart(1).Designation, "9");
    EXPECT_EQ(numberedParts->GetPart(1).QuantityReceived, 1);
    // Both volumes are still open, with 2 copies of "10" and 2 - 1 = 1 of "9" to come, so both are
    // listed. The order is by number: compared as text, "10" would come before "9".
    const auto toCome = TXarAcqzReceiptVolumePartList::CreateUnreceived(numberedParts);
    ASSERT_NE(toCome, nullptr);
    ASSERT_EQ(toCome->GetCount(), 2);
    EXPECT_EQ(toCome->GetPart(0).Designation, "9");
    EXPECT_EQ(toCome->GetPart(1).Designation, "10");

    const auto never = Receipt(5003);
    ASSERT_NE(never, nullptr);
    // An order without any receipt has no list of copies at all, so code reading it has to check
    // for null and not just for a count of 0.
    EXPECT_EQ(never->GetLineItems().GetItem(0).GetReceivedCopies(), nullptr);
}

// Each pass goes through the whole life of a lock: alice takes it, bob is refused both the lock
// and a save, alice frees it in one of the two ways, and bob can then take it.
TEST_F(ReceiptDeskLoopbackTest, TheLockIsRefusedToASecondSessionUntilASaveOrAReleaseFreesIt)
{
    auto bob = Login("bob", "builder");
    ASSERT_TRUE(bob->IsInitialized());
    for (const int32_t freeing : {kReceiptRelease, kReceiptSave}) {
        const auto mine = Receipt(5004, kLock);
        ASSERT_NE(mine, nullptr) << freeing;
        EXPECT_EQ(Receipt(5004, kLock, &bob->Connection()), nullptr) << freeing;  // diagnostic 2
        // Bob sends the very record alice has locked, so the data is in order and it is the
        // missing lock that makes the server refuse.
        const auto refused = Modify(*mine, kReceiptSave, &bob->Connection());
        ASSERT_NE(refused, nullptr);
        EXPECT_FALSE(refused->Succeeded()) << freeing;
        const auto freed = Modify(*mine, freeing);
        ASSERT_TRUE(freed && freed->Succeeded()) << freeing << " " << (freed ? freed->GetDiagnosticText() : "");
        const auto bobs = Receipt(5004, kLock, &bob->Connection());
        ASSERT_NE(bobs, nullptr) << freeing;
        // Bob gives the lock back so that alice can take it at the start of the next pass.
        ASSERT_TRUE(Modify(*bobs, kReceiptRelease, &bob->Connection())->Succeeded());
    }
    // A lock search finding two receipts locks neither.
    TAPISearchPtr both = Search(alice_->Connection(), server::kUseReceiptOrderNumber, "100", kLock);
    // "100" matches both "AB/100" and "100". Had this search locked what it found, bob's lock on
    // 5001 below would be refused.
    ASSERT_EQ(both->GetResultCount(), 2);
    const auto first = Receipt(5001, kLock, &bob->Connection());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Modify(*first, kReceiptRelease, &bob->Connection())->Succeeded());
    // Nothing to release without the lock.
    const auto unlocked = Receipt(5004);
    ASSERT_NE(unlocked, nullptr);
    // The default read mode took no lock, so the release has nothing to act on and is answered
    // with a failure.
    EXPECT_FALSE(Modify(*unlocked, kReceiptRelease)->Succeeded());
}

TEST_F(ReceiptDeskLoopbackTest, ANewAChangedAndADroppedCopyAreReadBackAfterASave)
{
    auto receipt = Receipt(5005, kLock);
    ASSERT_NE(receipt, nullptr);
    TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    ASSERT_EQ(line.GetReceivedCopies()->GetCount(), 2);
    // The reference identifies a copy across saves. It is noted before the edit, to show later
    // that the changed copy was updated in place and not replaced by a new one.
    const int32_t keptRef = line.GetReceivedCopies()->GetCopy(0).CopyRef;
    line.GetReceivedCopies()->GetCopy(0).Quantity = 1;  // changed
    // Copy 1 is removed after copy 0 has been edited; index 0 stays valid because the removal is
    // behind it.
    line.DeleteReceivedCopy(1);                         // the return dropped
    auto fresh = std::make_unique<TXarReceivedCopyRec>();
    fresh->Quantity = 1;
    fresh->StatusId = 1;
    fresh->ConditionId = 2;
    fresh->ReceiptDate = EncodeDateTime(2026, 12, 1, 0, 0, 0, 0);
    fresh->Volume = "copy 2";
    // The line takes ownership of the copy, so fresh is empty from here on.
    ASSERT_TRUE(line.AddReceivedCopy(std::move(fresh), true));
    const auto saved = Modify(*receipt, kReceiptSave);
    ASSERT_TRUE(saved && saved->Succeeded()) << (saved ? saved->GetDiagnosticText() : "");

    // The receipt is fetched anew, since the local record would show the edits even if the server
    // had kept none of them.
    const auto again = Receipt(5005);
    ASSERT_NE(again, nullptr);
    const TXarReceivedCopies* copies = again->GetLineItems().GetItem(0).GetReceivedCopies();
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->GetCount(), 2);
    EXPECT_EQ(copies->GetCopy(0).CopyRef, keptRef);
    EXPECT_EQ(copies->GetCopy(0).Quantity, 1);
    // The added copy comes back with a reference other than -1, so a later save can address it.
    EXPECT_NE(copies->GetCopy(1).CopyRef, -1);
    EXPECT_EQ(copies->GetCopy(1).Volume, "copy 2");
    EXPECT_EQ(copies->GetCopy(1).ConditionId, 2);
    EXPECT_EQ(copies->GetCopy(1).ReceiptDate, EncodeDateTime(2026, 12, 1, 0, 0, 0, 0));
    // The dropped entry was the return of two copies, so the returned quantity falls from 2 to 0.
    EXPECT_EQ(again->GetLineItems().GetItem(0).GetQuantityReturned(), 0);
}

// A save meets the order desk's account rules for the accounts the order
// charges: a disabled one refuses it and keeps the lock, a low one lets it
// go on and is named with the order's line.
TEST_F(ReceiptDeskLoopbackTest, ASaveIsRefusedByADisabledAccountAndWarnsOfALowOne)
{
    constexpr int64_t kBooks = 2;  // the account 5004's line charges
    server::TAccountRow books;
    // Looks for the account's row in the catalogue; the check after the loop fails the test if no
    // row has that id.
    for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
        if (row.Id == kBooks) books = row;
    ASSERT_EQ(books.Id, kBooks);
    // With 1200.00 encumbered, an allocation of 20000.00 leaves 18800.00 free and no warning,
    // while 1300.00 leaves 100.00 and brings one. The low case shows that an answer can succeed
    // and still carry a condition and a failure list.
    const struct {
        const char* Name;
        int64_t Status;
        int64_t Allocation;  // hundredths; the account has 1200.00 encumbered
        bool Saved;
        int Condition;  // -1: none
        int FailReason;  // -1: no failure list
    } cases[] = {
        {"plenty", 1, 2000000, true, -1, -1},
        {"low", 1, 130000, true, 17003, 2},  // 100.00 of 1300.00 free
        {"disabled", 0, 2000000, false, 3216, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the row as first read, so a status or allocation set by one case
        // does not carry over into the next.
        server::TAccountRow account = books;
        account.Status = c.Status;
        account.Allocation = c.Allocation;
        // The account is changed before the receipt is locked and saved, so the save meets the new
        // status and allocation.
        server::SaveAccount(server_->Catalogue(), account);
        auto receipt = Receipt(5004, kLock);
        ASSERT_NE(receipt, nullptr) << c.Name;
        TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
        // Counted afresh in each case, because a copy saved by an earlier case is still on the
        // receipt.
        const int before = line.GetReceivedCopies()->GetCount();
        auto fresh = std::make_unique<TXarReceivedCopyRec>();
        fresh->Quantity = 1;
        fresh->StatusId = 1;
        fresh->ReceiptDate = EncodeDateTime(2026, 12, 2, 0, 0, 0, 0);
        fresh->Volume = c.Name;
        ASSERT_TRUE(line.AddReceivedCopy(std::move(fresh), true));
        const auto saved = Modify(*receipt, kReceiptSave);
        ASSERT_NE(saved, nullptr) << c.Name;
        EXPECT_EQ(saved->Succeeded(), c.Saved) << c.Name;
        EXPECT_EQ(saved->GetDiagnosticCondition(), c.Condition) << c.Name;
        const TXarEncumberExpendRecList* failures = saved->GetEncumberExpendList();
        // No failures may come as a missing list or as an empty one; both are accepted.
        if (c.FailReason < 0) {
            EXPECT_TRUE(failures == nullptr || failures->Count() == 0) << c.Name;
        } else {
            ASSERT_NE(failures, nullptr) << c.Name;
            ASSERT_EQ(failures->Count(), 1) << c.Name;
            EXPECT_EQ(failures->Get(0)->GetNumber(), kBooks) << c.Name;
            EXPECT_EQ(failures->Get(0)->GetFailReason(), c.FailReason) << c.Name;
            ASSERT_NE(failures->Get(0)->GetOrderLines(), nullptr) << c.Name;
            // The entry leads back to the order whose line charges the account, here the one being
            // saved.
            EXPECT_EQ(failures->Get(0)->GetOrderLines()->Get(0)->GetPOID(), 5004) << c.Name;
        }
        const auto again = Receipt(5004);
        ASSERT_NE(again, nullptr) << c.Name;
        // A saved case has one copy more than before. The refused one has the same number, so
        // nothing of the failed save was stored.
        EXPECT_EQ(again->GetLineItems().GetItem(0).GetReceivedCopies()->GetCount(), before + (c.Saved ? 1 : 0))
            << c.Name;
        // A refused save keeps the lock for the librarian to release.
        if (!c.Saved) { EXPECT_TRUE(Modify(*again, kReceiptRelease)->Succeeded()) << c.Name; }
    }
}

// The slip of the Branch's copy of a line over two locations names what the
// connection's reference lists call the ids; a vendor of another
// institution is still named.
TEST_F(ReceiptDeskLoopbackTest, ACopysSlipNamesItsVendorPlaceConditionAndStatus)
{
    // The slip takes its names from the connection's reference lists, so these are requested
    // before a slip is made.
    alice_->Connection().RequestParameters(pkAcquisitions, {10003, 10004, 10052, 10055});
    const auto receipt = Receipt(5016);
    ASSERT_NE(receipt, nullptr);
    const TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    ASSERT_NE(line.GetLocations(), nullptr);
    // The slip is made from the line in memory, the connection, and the order's id, number and
    // vendor, without any save.
    const auto print =
        TXarPrintReceipt::Create(receipt->POId, &alice_->Connection(), receipt->PONumber, "", 0, &line, receipt->VendorId);
    EXPECT_EQ(print->VendorName, "Demo Books Ltd");
    EXPECT_EQ(print->OrderNumber, "AB/L-16");
    EXPECT_EQ(print->Location, "Main Library Acquisitions");
    EXPECT_EQ(print->LocationName, "Branch Library");
    EXPECT_EQ(print->LocationAddress, "Main Library Acquisitions");
    EXPECT_EQ(print->Condition, "Good");
    EXPECT_EQ(print->Status, "Received");
    EXPECT_EQ(print->OrderQuantity, "1");
    EXPECT_EQ(print->ReceivedQuantity, "1");
    EXPECT_EQ(print->OnNBL, "False");

    // A distribution's slip names its groups.
    const auto shared = Receipt(5001);
    ASSERT_NE(shared, nullptr);
    TXarReceiptLineItemRec& dune = shared->GetLineItems().GetItem(0);
    ASSERT_NE(dune.GetDistribution(), nullptr);
    ASSERT_EQ(dune.GetDistribution()->GetCount(), 2);
    EXPECT_EQ(dune.GetDistribution()->GetDist(1).LibraryCode, 10001);
    EXPECT_EQ(dune.GetDistribution()->GetDist(1).OrderedQuantity, 1);
    // A distribution slip needs at least one received copy on the line. Without one the call
    // raises, and the message is compared here.
    EXPECT_EQ(Raised([&] { TXarPrintReceipt::CreateForDistribution("AB/100", &alice_->Connection(), "", &dune, 101); }),
              "Acqz Print Receipt: Data out of range");  // nothing received yet
    // Even a copy with none of its fields set is enough to get past that check. It has to be added
    // after the raising call, which relies on the line having no copy.
    dune.AddReceivedCopy(std::make_unique<TXarReceivedCopyRec>(), false);
    const auto slip = TXarPrintReceipt::CreateForDistribution("AB/100", &alice_->Connection(), "", &dune, 101);
    EXPECT_EQ(slip->OrderIdText, "AB/100");
    // The pointers are compared, so the slip must refer to the line's own distribution and not to
    // a duplicate. The group name checked next is read from that same object.
    EXPECT_EQ(slip->Distribution, dune.GetDistribution());
    EXPECT_EQ(dune.GetDistribution()->GetDist(0).GroupName, "City Libraries");

    // The line is the one from the first slip and only the vendor id differs, so the name must
    // follow the id passed in and not the order's own vendor.
    const auto other = TXarPrintReceipt::Create(receipt->POId, &alice_->Connection(), "", "", 0, &line, 3);
    EXPECT_EQ(other->VendorName, "Baltic Book Distributors");
}

TEST_F(ReceiptDeskLoopbackTest, YazClientFindsBothReceiptsOfASharedNumber)
{
    // Runs a client that shares none of the receipt classes, so what goes over the wire is checked
    // apart from the client's own encoding. The login is set before the connection is opened,
    // because it goes out with the opening request. "show 1+2" asks for two records from the first
    // on.
    const auto result = server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                                      "\nbase DEFAULT-RECEIPTS\nformat 1.2.840.10003.5.1000.24.7\n"
                                                      "find @attr 1=5003 1200\nshow 1+2\n");
    EXPECT_NE(result.Output.find("Number of hits: 2"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Records: 2"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Record type: 1.2.840.10003.5.1000.24.7"), std::string::npos) << result.Output;
}

// 150 orders share the number's last word: every one is found, and a
// present gives at most 100 of them, the rest on the next.
TEST_F(ReceiptDeskLoopbackTest, APresentGivesAtMostAHundredReceipts)
{
    // The desks' tables have to exist before rows can be inserted into them, and a first receipt
    // search brings them about.
    ASSERT_NE(Receipt(5003), nullptr);  // the desks' tables
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        server::TTransaction transaction(db);
        for (int i = 0; i < 150; ++i) {
            // The ids run from 90000 to 90149 and the numbers from "B0 / 77" to "B149 / 77". All
            // differ, yet share the last word that the search is for.
            const int64_t id = 90000 + i;
            server::TStatement(db, "INSERT INTO orders(id, number, created_by, states, header) "
                                   "SELECT ?, ?, created_by, states, header FROM orders WHERE id = 5003")
                .Bind(1, id)
                .Bind(2, "B" + std::to_string(i) + " / 77")
                .Run();
            // An order's lines are in a table of their own, so they are copied under the new id as
            // well.
            server::TStatement(db, "INSERT INTO order_lines(order_id, position, line) "
                                   "SELECT ?, position, line FROM order_lines WHERE order_id = 5003")
                .Bind(1, id)
                .Run();
        }
        // All 150 orders become visible together; the search below runs after this commit.
        transaction.Commit();
    });
    // The first show asks for 150 records and gets 1 to 100. The second starts at 101 and gets the
    // other 50, so a client has to go on from where the last answer stopped.
    const auto result = server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                                      "\nbase DEFAULT-RECEIPTS\nformat 1.2.840.10003.5.1000.24.7\n"
                                                      "find @attr 1=5003 77\nshow 1+150\nshow 101+50\n");
    EXPECT_NE(result.Output.find("Number of hits: 150"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Records: 100"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Records: 50"), std::string::npos) << result.Output;
}

// What the receipt print handler is given.
class TRecordingReceiptPrints : public IReceiptPrintHandler {
public:
    // Keeps copies of the strings and not pointers into the receipt, so a call can be checked
    // after the receipt has changed or gone.
    struct TCall {
        int PrintListCount = -1;  // -1: the receipt has no print list
        std::string FirstTitle, FirstVolume, FirstParticipant;
        bool PrintAll = true;
    };
    std::vector<TCall> Calls;
    void HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll) override
    {
        TCall call;
        call.PrintAll = printAll;
        // A missing list leaves the count at -1, which keeps it apart from a list that is there
        // but empty, with a count of 0.
        if (const TXarQelReceiptPrintList* list = receipt.GetPrintList()) {
            call.PrintListCount = list->Count();
            if (list->Count() > 0) {
                // In a print record, field 2 holds the title, 6 the participant and 11 the volume.
                call.FirstTitle = list->Get(0)->GetString(2);
                call.FirstParticipant = list->Get(0)->GetString(6);
                call.FirstVolume = list->Get(0)->GetString(11);
            }
        }
        Calls.push_back(call);
    }
    // The interface asks for this method, but the tests here print no distribution through the
    // handler, so it records nothing.
    void PrintDistribution(TXarReceiptLineItemRec&, TConnection*, const std::string&, int32_t,
                           const std::string&) override
    {
    }
};

// In the customer database mode (dora's profile) a save answers with one
// print entry for each copy it asks to print, and that list becomes the
// receipt's before the handler prints without print-all; another profile's
// save carries none.
TEST_F(ReceiptDeskLoopbackTest, TheCustomersSaveAnswersWithAPrintListThatGoesToThePrinter)
{
    // The profile is stored before dora logs in, so her session starts with the customer's
    // database mode.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    auto dora = Login("dora", "reasons");
    ASSERT_TRUE(dora->IsInitialized());
    // Shared between the test and the global handler slot, so the recorded calls can still be read
    // here after the handler is handed over.
    const auto prints = std::make_shared<TRecordingReceiptPrints>();
    SetReceiptPrintHandler(prints);
    // The first two rows show the fallbacks. Without a print file the template is
    // "receiptQel.utf", and without a place the participant is 10000; given values are used as
    // they stand. The last two rows get no list, one because the copy asks for no print and the
    // other because alice has another profile.
    const struct {
        TConnection* Connection;
        bool Requested;
        std::string PrintFile;
        int32_t Location;
        int Entries;  // -1: no print list
        std::string Participant, Template;
    } cases[] = {
        // The copy names no place: the order's library takes part.
        {&dora->Connection(), true, "", -1, 1, "10000", "receiptQel.utf"},
        {&dora->Connection(), true, "receiptQelBranch.utf", 10001, 1, "10001", "receiptQelBranch.utf"},
        {&dora->Connection(), false, "", -1, -1, "", ""},
        {&alice_->Connection(), true, "", -1, -1, "", ""},
    };
    for (const auto& c : cases) {
        // The provider refers to the loop's current row, so it is set again for each case and
        // taken out after the loop, before the table goes out of scope.
        SetCurrentConnectionProvider([&c]() -> IParameterConnection* { return c.Connection; });
        auto receipt = Receipt(5004, kLock, c.Connection);
        ASSERT_NE(receipt, nullptr);
        TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
        auto fresh = std::make_unique<TXarReceivedCopyRec>();
        fresh->Quantity = 1;
        fresh->StatusId = 1;
        fresh->ConditionId = 1;
        fresh->ReceiptDate = EncodeDateTime(2026, 12, 2, 0, 0, 0, 0);
        // Earlier cases have left their copies on the order, so the count gives each new copy a
        // label of its own: with 3 copies there, the new one is "copy 4".
        fresh->Volume = "copy " + std::to_string(line.GetReceivedCopies()->GetCount() + 1);
        fresh->PrintReceipt = true;
        // PrintReceipt is set in each case while this flag varies, so the third row shows that
        // PrintReceipt alone brings no print entry.
        fresh->PrintRequested = c.Requested;
        fresh->PrintFile = c.PrintFile;
        fresh->LocationId = c.Location;
        // Copied before the move below, after which fresh no longer points to the record.
        const std::string volume = fresh->Volume;
        ASSERT_TRUE(line.AddReceivedCopy(std::move(fresh), true));
        const auto saved = Modify(*receipt, kReceiptSave, c.Connection);
        ASSERT_TRUE(saved && saved->Succeeded()) << (saved ? saved->GetDiagnosticText() : "");
        ASSERT_EQ(saved->GetReceiptPrintList() != nullptr, c.Entries >= 0) << c.Entries;
        // Calls of earlier cases are dropped, so the size check proves that this save led to
        // exactly one call.
        prints->Calls.clear();
        PrintSavedReceipt(*receipt, *saved);
        ASSERT_EQ(prints->Calls.size(), 1u);
        const TRecordingReceiptPrints::TCall& call = prints->Calls[0];
        // The handler is called without print-all even when the answer has no list; it then finds
        // none on the receipt.
        EXPECT_FALSE(call.PrintAll);
        EXPECT_EQ(call.PrintListCount, c.Entries);
        if (c.Entries > 0) {
            EXPECT_EQ(call.FirstTitle, "A Field Guide to Lichens");
            EXPECT_EQ(call.FirstParticipant, c.Participant);
            EXPECT_EQ(call.FirstVolume, volume);
            EXPECT_EQ(saved->GetReceiptPrintList()->Get(0)->GetTemplateName(), c.Template);
        }
    }
    // Both slots are global and would otherwise outlive this test, the provider with a reference
    // to a row that is gone.
    SetCurrentConnectionProvider(nullptr);
    SetReceiptPrintHandler(nullptr);
}

// The customer's print entry names the copy's barcodes (the order line's
// barcodes, as many as the copy has copies, after those of the copies
// before it) and the LCCN, MARC format and country of the title's record.
TEST_F(ReceiptDeskLoopbackTest, TheCustomersPrintEntryNamesItsBarcodesAndTheTitlesLccnFormatAndCountry)
{
    server::TIsoRecord title;
    // Characters 6 and 7 of the leader, counted from 0, are "am", the format expected on the slip.
    // In field 008 the country is at 15 to 17, here "nyu".
    title.Leader = "00000cam a2200000 a 4500";
    title.Fields = {{"008", "961015s1996    nyua          001 0 eng  "},
                    {"010", server::DataField("  ", {{'a', "   96012345 "}})},
                    {"245", server::DataField("10", {{'a', "Printed lichens"}})}};
    const int64_t bib = server_->Catalogue().StoreRecord(-1, server::BuildIso(title));
    ASSERT_GT(bib, 0);
    // Describes how a stored order line is encoded. The same description serves to decode and to
    // encode, so the fields that are not touched go back as they were.
    const TTagEntry lineEntry{16, 0, false, TTagKind::TTbSeq, false, &ber_tables::T276, nullptr, 0, 0};
    ASSERT_NE(Receipt(5004), nullptr);  // the desks make their tables
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement read(db, "SELECT line FROM order_lines WHERE order_id = 5004 AND position = 1");
        ASSERT_TRUE(read.Step());
        TBERValue line = DecodeValue(read.Text(0), lineEntry);
        // Slots count from 0 and tags from 1, so tag 10 is at index 9 and tag 54 at index 53.
        line[9] = TBERValue::Integer(bib);                  // [10] the title's record
        line[53] = TBERValue::Text("3001, 3002,3003,3004,3005,3006,3007,3008");  // [54] the customer's barcodes
        // The line is stored as one blob, so changing two fields means writing the whole value
        // back.
        server::TStatement(db, "UPDATE order_lines SET line = ? WHERE order_id = 5004 AND position = 1")
            .BindBlob(1, EncodeValue(line, lineEntry))
            .Run();
    });
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    auto dora = Login("dora", "reasons");
    ASSERT_TRUE(dora->IsInitialized());
    // The order line was changed in the database beforehand, so this read already brings the
    // title's record and the barcodes.
    auto receipt = Receipt(5004, kLock, &dora->Connection());
    ASSERT_NE(receipt, nullptr);
    TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    // Two copies not printed, then one of two copies printed.
    for (const auto& [quantity, printed] : std::vector<std::pair<int32_t, bool>>{{1, false}, {2, true}}) {
        auto fresh = std::make_unique<TXarReceivedCopyRec>();
        fresh->Quantity = quantity;
        fresh->StatusId = 1;
        fresh->ConditionId = 1;
        fresh->ReceiptDate = EncodeDateTime(2026, 12, 2, 0, 0, 0, 0);
        fresh->Volume = "copy " + std::to_string(quantity);
        fresh->PrintRequested = printed;
        ASSERT_TRUE(line.AddReceivedCopy(std::move(fresh), true));
    }
    int32_t before = 0;
    // Adds up the quantities of the copies that were on the receipt earlier; the two entries just
    // added are at the end and are left out.
    for (int i = 0; i < line.GetReceivedCopies()->GetCount() - 2; ++i) before += line.GetReceivedCopies()->GetCopy(i).Quantity;
    const auto saved = Modify(*receipt, kReceiptSave, &dora->Connection());
    ASSERT_TRUE(saved && saved->Succeeded()) << (saved ? saved->GetDiagnosticText() : "");
    const TXarQelReceiptPrintList* list = saved->GetReceiptPrintList();
    ASSERT_NE(list, nullptr);
    // Two entries were added but only one asks to be printed, so there is one print record, though
    // it stands for two copies.
    ASSERT_EQ(list->Count(), 1);
    const auto print = TXarQelPrintReceipt::CreateFromPrintRecord(*list->Get(0), 5004);
    // The copies received before take the first barcodes, the unprinted copy the next.
    ASSERT_LE(before, 5);
    // With nothing received earlier, 3001 goes to the unprinted copy and the slip reads
    // "3002,3003"; with one copy earlier it reads "3003,3004". The blank after the first comma of
    // the stored list does not matter.
    EXPECT_EQ(print->BarcodeNumber, std::to_string(3002 + before) + "," + std::to_string(3003 + before));
    EXPECT_EQ(print->Title, "A Field Guide to Lichens");
    EXPECT_EQ(print->BibId, std::to_string(bib));
    // The blanks around the number in field 010 are gone on the slip.
    EXPECT_EQ(print->Lccn, "96012345");
    EXPECT_EQ(print->MarcFormat, "am");
    EXPECT_EQ(print->Country, "nyu");
}

// A waiting title-level request of the title ordered by 5122 shows on its
// receipt line and its copy's slip; a title nobody waits for counts none.
TEST_F(ReceiptDeskLoopbackTest, AWaitingRequestIsCountedOnTheReceiptLine)
{
    // The demo circulation is loaded before the requested receipt is added. Both calls must report
    // more than 0, or the counts below would have nothing to rest on.
    ASSERT_GT(server_->Catalogue().Circulation().LoadDemo(), 0);
    ASSERT_GT(server::AddDemoRequestedReceipt(server_->Catalogue()), 0);
    const auto requested = Receipt(server::kDemoRequestedOrder);
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->PONumber, std::string("AB/") + server::kDemoRequestedNumber);
    const TXarReceiptLineItemRec& line = requested->GetLineItems().GetItem(0);
    EXPECT_EQ(line.RequestCount, 1);
    EXPECT_EQ(line.QuantityOrdered, 5);
    EXPECT_EQ(line.GetQuantityReceived(), 3);
    // The slip of the received copy says so too.
    const auto slip = TXarPrintReceipt::Create(requested->POId, &alice_->Connection(), requested->PONumber, "", 0, &line,
                                               requested->VendorId);
    ASSERT_NE(slip, nullptr);
    // The slip carries the count as text, while the receipt line holds a number.
    EXPECT_EQ(slip->RequestCount, "1");
    const auto plain = Receipt(5004);
    ASSERT_NE(plain, nullptr);
    // The count belongs to the title: with the same demo data loaded, a receipt for another title
    // shows 0.
    EXPECT_EQ(plain->GetLineItems().GetItem(0).RequestCount, 0);
}

}  // namespace
}  // namespace receipt_desk_loopback
}  // namespace halvex
