// The shipping and shipment-invoice searches and the next shipment id: the
// terms as query leaves, a scripted answer of two shipments, and over the
// real connection as the customer (dora) on the stand-in: available boxes,
// a shipment fetched, changed and read back, its lock refused to another
// session, the server's invoice refusals and an outside client's search.
#include "client/acqz/shipments/qel_shipping_search.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "client/acqz/shipments/shipping_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

// A new manager per case keeps the flag of one row out of the next. The lock shows in the query
// text as attribute 7=1 after the term, so 13010 with the flag gives "13010=T+7=1" and without it
// "13010=T"; 13011, 13014 and 5002 stay bare even with the flag set. The managers get no
// connection because AddTerm only builds the query.
TEST(QelShippingTermsTest, OnlyIdTermsCarryTheLockAndOnlyWithTheUpdateFlag)
{
    const struct {
        int Use;
        bool Update;
        const char* Query;
    } cases[] = {
        {13010, true, "13010=T+7=1"}, {13010, false, "13010=T"}, {13009, true, "13009=T+7=1"},
        {13009, false, "13009=T"},    {13011, true, "13011=T"},  {13014, true, "13014=T"},
        {5002, true, "5002=T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Use) + (c.Update ? " with the flag" : " without"));
        TQelShippingSearchManager manager(nullptr);
        manager.SetUpdateFlag(c.Update);
        TXarSearchRequest search(nullptr);
        manager.AddTerm(search.GetQuery(), "T", c.Use);
        EXPECT_EQ(shipping_test::ShippingQueryText(search.GetQuery().GetRoot()), c.Query);
    }
    // Later terms join the first by AND.
    TQelShippingSearchManager manager(nullptr);
    // The nesting grows to the left: the query so far becomes the left operand of each new AND.
    // Terms a, b and c therefore give ((a AND b) AND c), and the expected text fixes that shape as
    // well as the order of the terms.
    TXarSearchRequest search(nullptr);
    manager.AddTerm(search.GetQuery(), "a", 13009);
    manager.AddTerm(search.GetQuery(), "b", 13010);
    manager.AddTerm(search.GetQuery(), "c", 13011);
    EXPECT_EQ(shipping_test::ShippingQueryText(search.GetQuery().GetRoot()), "((13009=a AND 13010=b) AND 13011=c)");
}

// A scripted connection that keeps each query and answers with the given records.
std::shared_ptr<search_test::TFakeConnection> ScriptedShipping(std::vector<std::string>& queries,
                                                               std::vector<TBERValue> records)
{
    // The handlers keep a reference to the caller's queries, so that vector must outlive the
    // connection. The records are copied into the handler instead and can be temporaries.
    auto connection = std::make_shared<search_test::TFakeConnection>();
    // The handlers capture a plain pointer to the connection. A shared_ptr held in the
    // connection's own handlers would be a cycle, and the connection would never be freed.
    TObject* owner = connection.get();
    // The hit count announced by the search answer is the number of records that the present
    // answer carries. An empty vector therefore scripts a search that succeeds with no hits.
    const int hits = static_cast<int>(records.size());
    connection->OnSearch = [&queries, owner, hits](TXarSearchRequest& request) {
        queries.push_back(shipping_test::ShippingQueryText(request.GetQuery().GetRoot()));
        return std::make_unique<TXarSearchResponse>(
            owner, search_test::Received(search_test::SearchResponseRecord(hits, true, {})));
    };
    // The present request is not looked at: whatever range is asked for, the full set of records
    // comes back.
    connection->OnPresent = [owner, records](TXarPresentRequest&) {
        return std::make_unique<TXarPresentResponse>(
            owner, search_test::Received(search_test::PresentResponseRecord(records)));
    };
    return connection;
}

// The shipment is built with the same record class that reads it later, then its element list is
// wrapped as a GRS-1 external. Only the id is set, which is enough to tell one scripted shipment
// from another.
TBERValue ShipmentOnTheWire(const std::string& shipmentId)
{
    TQelShipmentRecord shipment;
    shipment.SetShipmentId(shipmentId);
    return search_test::NamePlusExternal(
        TBERValue::ExternalValue(GRS1RecordSyntax, *shipment.GetRoot()->GetElementList()));
}

// Fixture for tests against scripted answers, with no server. It provides the message texts and
// the global AcqModule for each test and takes them down again afterwards.
class QelShippingScriptedTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        // GRS-1 records come through the schema factory, as in the program.
        RegisterGRS1RecordClass();
        module_ = std::make_unique<TAcqModule>(&ui::Application());
        AcqModule = module_.get();
    }
    void TearDown() override
    {
        // Message windows are closed first, while the module and the texts are still there. The
        // global pointer is then cleared before the module it points to is freed, so nothing can
        // reach a dead module through it.
        shipping_test::CloseShippingMessages();
        AcqModule = nullptr;
        module_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<acq_test::TMessageTexts> texts_;
    std::unique_ptr<TAcqModule> module_;
};

// The script answers any search with both shipments, although the query names only 2026/7. The id
// 2026/8 in the result therefore shows that the last record received is the one kept, not the one
// whose id matches the term.
TEST_F(QelShippingScriptedTest, OfTwoShipmentsTheSecondIsTheResult)
{
    std::vector<std::string> queries;
    TQelShippingSearchManager manager(nullptr);
    manager.SetSearchConnection(ScriptedShipping(queries, {ShipmentOnTheWire("2026/7"), ShipmentOnTheWire("2026/8")}));
    manager.SetShipmentId("2026/7");
    manager.SetUpdateFlag(true);
    ASSERT_TRUE(manager.SearchShipment());
    EXPECT_EQ(queries, (std::vector<std::string>{"13010=2026/7+7=1"}));
    // GetShipment hands the record over to the caller, which is why a second call returns null
    // until another search has run.
    TPartialPtr<TQelShipmentRecord> shipment = manager.GetShipment();
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(shipment->GetShipmentId(), "2026/8");
    // Taken: the manager holds no more.
    EXPECT_EQ(manager.GetShipment(), nullptr);
    // One not taken goes with the next search (ASan tells when it does not).
    ASSERT_TRUE(manager.SearchShipment());
    ASSERT_TRUE(manager.SearchShipment());
}

// The order of the terms is part of what is checked: invoice id, then shipper, then either the
// flag (13015) or the shipment id (13010). SearchInvoice sends just the first two, so its query is
// "(5002=INV-9 AND 13011=5)".
TEST_F(QelShippingScriptedTest, TheInvoiceSearchesSendTheirTermsInOrder)
{
    std::vector<std::string> queries;
    TQelShipmentInvoiceSearchManager manager(nullptr);
    manager.SetSearchConnection(ScriptedShipping(queries, {}));
    manager.SearchUninvoiced("INV-9", 5, 0);
    manager.SearchUninvoicedShipment("INV-9", 5, "2026/2");
    // The expectation has to be in place before the call, since the dialog is answered while
    // SearchInvoice runs. This search reports an empty answer in a dialog, unlike the two before
    // it, which use the Messages window.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "No records were found.");
    manager.SearchInvoice("INV-9", 5);
    Responder().VerifyAndClear();
    // The first two had no hits either: each said so in a Messages window.
    EXPECT_EQ(shipping_test::TakeShippingMessages(),
              (std::vector<std::string>{"Search complete: no records were found that meet your search criteria."}));
    EXPECT_EQ(queries, (std::vector<std::string>{"((5002=INV-9 AND 13011=5) AND 13015=0)",
                                                 "((5002=INV-9 AND 13011=5) AND 13010=2026/2)",
                                                 "(5002=INV-9 AND 13011=5)"}));
    EXPECT_EQ(manager.GetRecord(), nullptr);
}

TBERValue BoxOnTheWire(const std::string& boxId)
{
    // Same wrapping as for a shipment: the box's element list goes out as a GRS-1 external, with
    // nothing but the id filled in.
    TQelBoxRecord box;
    box.SetBoxId(boxId);
    return search_test::NamePlusExternal(TBERValue::ExternalValue(GRS1RecordSyntax, *box.GetRoot()->GetElementList()));
}

// The first search fills the list with two boxes so that the second, with no hits, has something
// to clear. Starting from an empty list, the test could not tell a cleared list from one never
// touched.
TEST_F(QelShippingScriptedTest, NoAvailableBoxesEmptyTheListWithoutAWord)
{
    std::vector<std::string> queries;
    TQelShippingSearchManager manager(nullptr);
    manager.SetSearchConnection(ScriptedShipping(queries, {BoxOnTheWire("B1"), BoxOnTheWire("B2")}));
    ASSERT_TRUE(manager.SearchAvailableBoxes());
    EXPECT_EQ(manager.GetAvailableBoxes().size(), 2u);
    // The second script appends to the same queries vector, so the check further down sees the
    // searches of both connections in the order they were sent.
    manager.SetSearchConnection(ScriptedShipping(queries, {}));
    EXPECT_FALSE(manager.SearchAvailableBoxes());
    EXPECT_TRUE(manager.GetAvailableBoxes().empty());
    EXPECT_TRUE(shipping_test::TakeShippingMessages().empty());
    // The empty term goes as the protocol's null term.
    EXPECT_EQ(queries, (std::vector<std::string>{"13014=No term", "13014=No term"}));

    // An empty list leaves the iterator where it was.
    auto shipment = MakePartial<TQelShipmentRecord>();
    // After two appends the iterator stands on the second box, position 1 counted from 0. Copying
    // from the empty list must neither add a box nor rewind, so count 2 and position 1 are
    // expected to remain.
    auto boxes = shipment->GetAvailableBoxes();
    boxes->Append();
    boxes->Append();
    manager.CopyAvailableBoxesTo(*boxes);
    EXPECT_EQ(boxes->GetCount(), 2);
    EXPECT_EQ(boxes->GetPosition(), 1);
}

// Fixture for tests that talk to a server in this process over a real connection. The session is
// logged in as dora, and other_ stays empty unless a test opens a second session for itself.
class QelShippingLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        module_ = std::make_unique<TAcqModule>(&ui::Application());
        AcqModule = module_.get();
        // The order matters here: the server must run before a session can use its port, and the
        // user has to be in the catalogue before the session logs in with that name.
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        CloseMessages();
        // Sessions go before the server they are connected to, and the module goes after both.
        // Resetting other_ does nothing in the tests that never opened it.
        other_.reset();
        session_.reset();
        server_.reset();
        AcqModule = nullptr;
        module_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    std::vector<std::string> TakeMessages() { return shipping_test::TakeShippingMessages(); }
    void CloseMessages() { shipping_test::CloseShippingMessages(); }

    std::unique_ptr<acq_test::TMessageTexts> texts_;
    std::unique_ptr<TAcqModule> module_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::unique_ptr<opac_test::TOPACSession> other_;
};

std::vector<std::string> ShippingBoxIds(const TQelBoxRecords& boxes)
{
    // The ids keep the order of the list, so a comparison with the result checks the server's
    // order as well as the set of boxes.
    std::vector<std::string> ids;
    for (const auto& box : boxes) ids.push_back(box->GetBoxId());
    return ids;
}

TEST_F(QelShippingLoopbackTest, AvailableBoxesLeaveOutTheShippedOnesAndCopyIntoAShipment)
{
    TQelShippingSearchManager manager(Connection());
    ASSERT_TRUE(manager.SearchAvailableBoxes());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(ShippingBoxIds(manager.GetAvailableBoxes()),
              (std::vector<std::string>{"B30000-0101", "B30000-0102", "B31000-0101", "B10000-0201"}));
    EXPECT_EQ(manager.GetAvailableBoxes()[2]->GetParticipantId(), 31000);

    auto shipment = MakePartial<TQelShipmentRecord>();
    auto boxes = shipment->GetAvailableBoxes();
    manager.CopyAvailableBoxesTo(*boxes);
    EXPECT_EQ(boxes->GetCount(), 4);
    // Counting the elements with tag (4,26) in the shipment itself shows that the copies landed in
    // the record's own tree. The iterator's count alone would not prove that.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 26, shipment->GetShipmentElement()), 4);
    // The copy may leave the iterator on any box, so it is put on the first one before the
    // contents are read. The items are checked too, because the nested part of a box has to be
    // copied along with its id.
    boxes->First();
    EXPECT_EQ(boxes->GetCurrent().GetBoxId(), "B30000-0101");
    EXPECT_EQ(boxes->GetCurrent().GetPieceCount(), 2);
    auto items = boxes->GetCurrent().GetItems();
    ASSERT_EQ(items->GetCount(), 2);
    EXPECT_EQ(items->CurrentItem().GetBarcode(), "39100000000501");

    // A box assigned meanwhile is gone from the next answer; the list is new.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "UPDATE shipping_boxes SET shipment = 2 WHERE box_id = 'B30000-0102'").Run();
    });
    ASSERT_TRUE(manager.SearchAvailableBoxes());
    EXPECT_EQ(ShippingBoxIds(manager.GetAvailableBoxes()),
              (std::vector<std::string>{"B30000-0101", "B31000-0101", "B10000-0201"}));
}

// The record is fetched without the update flag, so no lock is taken. The changes that follow are
// never sent: the test is about the record's accessors writing to the element tree and reading the
// same values out of it again.
TEST_F(QelShippingLoopbackTest, AShipmentIsFetchedChangedAndReadBack)
{
    TQelShippingSearchManager manager(Connection());
    manager.SetShipmentId("2026/1");
    ASSERT_TRUE(manager.SearchShipment());
    TPartialPtr<TQelShipmentRecord> shipment = manager.GetShipment();
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(shipment->GetRecordNumber(), 1);
    EXPECT_EQ(shipment->GetStatus(), 1);
    EXPECT_EQ(shipment->GetTrackingNumber(), "1Z-2026-0001");
    EXPECT_NE(shipment->GetShipmentDate(), 0);
    auto shippers = shipment->GetShippers();
    ASSERT_EQ(shippers->GetCount(), 1);
    EXPECT_EQ(shippers->GetShipperId(), 5);
    std::vector<std::string> boxIds;
    // The iterator begins on the first box, so the loop needs no First. Each box carries the id of
    // its shipment as well, and the pair is compared as one text.
    for (auto boxes = shipment->GetAssignedBoxes(); !boxes->IsDone(); boxes->Next())
        boxIds.push_back(boxes->GetCurrent().GetBoxId() + " " + boxes->GetCurrent().GetShipmentId());
    EXPECT_EQ(boxIds, (std::vector<std::string>{"B30000-0091 2026/1", "B32000-0091 2026/1"}));

    // Changed in memory: another shipper, a new tracking number, one box less.
    shippers->Append();
    shippers->SetShipperId(145);
    shipment->SetTrackingNumber("1Z-2026-0009");
    {
        // A fresh iterator stands on the first box, B30000-0091, and that is the one deleted. The
        // iterator taken after this block then finds only B32000-0091, so the deletion was made in
        // the record and not just in this iterator.
        auto boxes = shipment->GetAssignedBoxes();
        boxes->DeleteCurrent();
    }
    EXPECT_TRUE(shipment->GetShippers()->FindShipper(145));
    EXPECT_EQ(shipment->GetTrackingNumber(), "1Z-2026-0009");
    auto boxes = shipment->GetAssignedBoxes();
    ASSERT_EQ(boxes->GetCount(), 1);
    EXPECT_EQ(boxes->GetCurrent().GetBoxId(), "B32000-0091");
    // The tree must hold a single element with tag (4,27) now; an element left behind would still
    // be sent with the record.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 27, shipment->GetShipmentElement()), 1);

    // A box by its id.
    manager.SetBoxId("B31000-0091");
    ASSERT_TRUE(manager.SearchBox());
    TPartialPtr<TQelBoxRecord> box = manager.GetBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetShipmentId(), "2026/2");
    EXPECT_EQ(box->GetParticipantId(), 31000);
}

// The lock belongs to a session and to one record. Each of the steps changes one thing: first no
// flag on either side, then the flag on both, then the holder again, then another record.
TEST_F(QelShippingLoopbackTest, TheLockOfAShipmentIsRefusedToAnotherSession)
{
    other_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
    ASSERT_TRUE(other_->IsInitialized());
    TQelShippingSearchManager mine(Connection());
    TQelShippingSearchManager theirs(&other_->Connection());
    mine.SetShipmentId("2026/1");
    theirs.SetShipmentId("2026/1");
    // Without the flag both read it.
    ASSERT_TRUE(mine.SearchShipment());
    ASSERT_TRUE(theirs.SearchShipment());
    mine.SetUpdateFlag(true);
    theirs.SetUpdateFlag(true);
    ASSERT_TRUE(mine.SearchShipment());
    // Checked before the second session asks, so that the one message expected below can only come
    // from the refusal.
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(theirs.SearchShipment());
    // The read without the flag had left a shipment in this manager that nobody took. Null here
    // shows that a refused search drops the earlier result instead of leaving it to be mistaken
    // for a locked one.
    EXPECT_EQ(theirs.GetShipment(), nullptr);
    const std::vector<std::string> lines = TakeMessages();
    ASSERT_EQ(lines.size(), 1u);
    // The message has to name the user who holds the lock; the rest of its wording is left open.
    EXPECT_NE(lines[0].find("dora"), std::string::npos) << lines[0];
    // The holder's own search again, and another record for the other session.
    EXPECT_TRUE(mine.SearchShipment());
    theirs.SetShipmentId("2026/2");
    EXPECT_TRUE(theirs.SearchShipment());
}

// These failures are told in a dialog and not in the Messages window, so the test expects the
// dialog and then checks that no message was left. An empty id gets the same text as an unknown
// one.
TEST_F(QelShippingLoopbackTest, WhatIsNotFoundShowsItsMessage)
{
    const struct {
        const char* Name;
        bool Box;
        const char* Id;
        const char* Text;
    } cases[] = {
        {"an unknown box", true, "B99999-0001", "Please enter a valid Box ID."},
        {"an empty box id", true, "", "Please enter a valid Box ID."},
        {"an unknown shipment", false, "2019/4",
         "No records were found that meet the search criteria. Please enter a valid Shipment Id. Blank values not "
         "allowed."},
        {"an empty shipment id", false, "",
         "No records were found that meet the search criteria. Please enter a valid Shipment Id. Blank values not "
         "allowed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelShippingSearchManager manager(Connection());
        // Set before the search, because the dialog opens inside the search call and needs its
        // answer ready.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, c.Text);
        if (c.Box) {
            manager.SetBoxId(c.Id);
            EXPECT_FALSE(manager.SearchBox());
            EXPECT_EQ(manager.GetBox(), nullptr);
        } else {
            manager.SetShipmentId(c.Id);
            EXPECT_FALSE(manager.SearchShipment());
        }
        Responder().VerifyAndClear();
        EXPECT_TRUE(TakeMessages().empty());
    }
}

// One manager runs through offers, refusals and a stored invoice in turn. Each GetRecord takes its
// result away, so a record seen after a later search belongs to that search.
TEST_F(QelShippingLoopbackTest, UninvoicedShipmentsAndTheServersRefusals)
{
    TQelShipmentInvoiceSearchManager manager(Connection());
    manager.SearchUninvoiced("INV-S-2", 5, 0);
    EXPECT_TRUE(TakeMessages().empty());
    TPartialPtr<TQelShipmentInvoiceRecord> offer = manager.GetRecord();
    ASSERT_NE(offer, nullptr);
    // The number -1 marks an invoice that has not been stored. The invoice window decides by it
    // whether Save inserts or replaces.
    EXPECT_EQ(offer->GetRecordNumber(), -1);
    EXPECT_EQ(offer->GetShipperId(), 5);
    EXPECT_EQ(offer->GetInvoiceId(), "INV-S-2");
    // 2026/2 and last year's two, in the server's order.
    ASSERT_EQ(offer->GetLines().size(), 3u);
    EXPECT_EQ(offer->GetLines()[1]->GetShipmentId(), "2025/41");
    EXPECT_EQ(offer->GetLines()[2]->GetShipmentId(), "2025/42");
    EXPECT_EQ(offer->GetLines()[2]->GetPieces(), 2);
    EXPECT_EQ(offer->GetLines()[0]->GetShipmentId(), "2026/2");
    EXPECT_EQ(offer->GetLines()[0]->GetPieces(), 1);
    EXPECT_EQ(offer->GetLines()[0]->GetTrackingNumber(), "1Z-2026-0002");

    const struct {
        const char* Name;
        const char* InvoiceId;
        const char* ShipmentId;  // nullptr: the insert flag 0
        const char* Text;
    } refusals[] = {
        {"an invoice id the shipper has", "INV-S-1", nullptr, "Error: Duplicate Invoice ID."},
        {"a shipment already invoiced", "INV-S-2", "2026/1",
         "Invalid shipment Id/ No uninvoiced shipment found for this shipper  "},
        {"an unknown shipment", "INV-S-2", "2019/9",
         "Invalid shipment Id/ No uninvoiced shipment found for this shipper  "},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.Name);
        // A null shipment id selects the search over all open shipments of the shipper; any other
        // value asks for that one shipment.
        if (c.ShipmentId) manager.SearchUninvoicedShipment(c.InvoiceId, 5, c.ShipmentId);
        else manager.SearchUninvoiced(c.InvoiceId, 5, 0);
        EXPECT_EQ(manager.GetRecord(), nullptr);
        // The texts are compared exactly, including the two blanks at the end of the longer one.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{c.Text}));
    }
    // A shipper with nothing left to invoice.
    manager.SearchUninvoiced("INV-S-3", 1, 0);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Invalid shipment Id/ No uninvoiced shipment found for this shipper  "}));

    manager.SearchInvoice("INV-S-1", 5);
    TPartialPtr<TQelShipmentInvoiceRecord> stored = manager.GetRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetRecordNumber(), 1);
    EXPECT_EQ(stored->GetRecordId(), "1");
    // Amounts are compared as parsed decimals, so the expectation is written as "45" in plain
    // units and not in the record's inner digits.
    EXPECT_EQ(stored->GetTotal().GetValue(), TDecimalAmount::Parse("45"));
    EXPECT_EQ(stored->GetTotal().GetCurrencyCode(), "EUR");
    EXPECT_TRUE(stored->GetAutoPaymentAllowed());
    ASSERT_EQ(stored->GetLines().size(), 1u);
    EXPECT_EQ(stored->GetLines()[0]->GetShipmentId(), "2026/1");
    EXPECT_EQ(stored->GetLines()[0]->GetPieces(), 2);
}

// The ids are compared with each other and not with fixed values, because the part before the
// slash need not be known here. For "2026/3" followed by "2026/4" the first five characters agree
// and the numbers after the slash differ by one.
TEST_F(QelShippingLoopbackTest, ShipmentIdsComeInARowOnTheCallersConnection)
{
    std::string first, second;
    TQelNextShipmentId::GetNextShipmentId(Connection(), first);
    TQelNextShipmentId::GetNextShipmentId(Connection(), second);
    EXPECT_TRUE(TakeMessages().empty());
    const auto slash = first.find('/');
    ASSERT_NE(slash, std::string::npos) << first;
    EXPECT_EQ(second.substr(0, slash + 1), first.substr(0, slash + 1));
    EXPECT_EQ(std::stoi(second.substr(slash + 1)), std::stoi(first.substr(slash + 1)) + 1) << first << " " << second;
    // The text starts non-empty on purpose: without a connection the call must clear it, so that a
    // caller cannot go on with an old id.
    std::string none = "left over";
    TQelNextShipmentId::GetNextShipmentId(nullptr, none);
    EXPECT_EQ(none, "");
}

// The saver and the search managers share one connection. That is what makes the last part work:
// the lock taken by a search is the one the server looks for when the saver sends the replace.
TEST_F(QelShippingLoopbackTest, ANewShipmentIsStoredAndAReplaceNeedsTheLock)
{
    auto messages = std::make_shared<test::TMessageLines>();
    TSimpleRecordManager saver(SearchConnectionOf(*Connection()), kQelShippingDatabase, messages);
    auto shipment = MakePartial<TQelShipmentRecord>();
    // -1 stands for a record without a number yet; the server assigns one on insert, and the saver
    // reports it through GetLastRecordId.
    shipment->SetRecordNumber(-1);
    shipment->SetShipmentId("2026/9");
    shipment->SetTrackingNumber("1Z-NEW");
    {
        auto shippers = shipment->GetShippers();
        shippers->Append();
        shippers->SetShipperId(5);
        TQelShippingSearchManager boxes(Connection());
        ASSERT_TRUE(boxes.SearchAvailableBoxes());
        auto assigned = shipment->GetAssignedBoxes();
        assigned->Append();
        // The whole box is copied into the entry just appended, items included. The check of two
        // items after reading back relies on that.
        boxes.GetAvailableBoxes()[0]->CopyTo(assigned->GetCurrent());
    }
    ASSERT_TRUE(saver.InsertRecord(shipment.get())) << messages->Text();
    EXPECT_GT(saver.GetLastRecordId(), 2);

    // Its box left the available ones; the shipment reads back with it.
    TQelShippingSearchManager manager(Connection());
    ASSERT_TRUE(manager.SearchAvailableBoxes());
    EXPECT_EQ(ShippingBoxIds(manager.GetAvailableBoxes()),
              (std::vector<std::string>{"B30000-0102", "B31000-0101", "B10000-0201"}));
    manager.SetShipmentId("2026/9");
    ASSERT_TRUE(manager.SearchShipment());
    TPartialPtr<TQelShipmentRecord> stored = manager.GetShipment();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetTrackingNumber(), "1Z-NEW");
    auto storedBoxes = stored->GetAssignedBoxes();
    ASSERT_EQ(storedBoxes->GetCount(), 1);
    EXPECT_EQ(storedBoxes->GetCurrent().GetBoxId(), "B30000-0101");
    EXPECT_EQ(storedBoxes->GetCurrent().GetItems()->GetCount(), 2);

    // A replace without the lock is refused; with it the change is kept.
    stored->SetTrackingNumber("1Z-CHANGED");
    // Messages from the insert are dropped first, so that "not locked" can only come from the
    // replace that follows.
    messages->ClearMessages();
    EXPECT_FALSE(saver.UpdateRecord(stored.get()));
    EXPECT_NE(messages->Text().find("not locked"), std::string::npos) << messages->Text();
    // Searching with the flag takes the lock. The shipment this search returns is left in the
    // manager, since the record to be sent is the changed one in stored.
    manager.SetUpdateFlag(true);
    ASSERT_TRUE(manager.SearchShipment());
    ASSERT_TRUE(saver.UpdateRecord(stored.get())) << messages->Text();
    // The last search goes without the flag and replaces the result left over from the locked one,
    // so the tracking number checked here has come back from the server.
    manager.SetUpdateFlag(false);
    ASSERT_TRUE(manager.SearchShipment());
    EXPECT_EQ(manager.GetShipment()->GetTrackingNumber(), "1Z-CHANGED");
}

// yaz-client, an outside client, reads a shipment by its id.
TEST_F(QelShippingLoopbackTest, YazClientFindsAShipment)
{
    // The query uses the same attribute, 13010, that the manager sends for a shipment id, but
    // without the lock attribute. One hit must come back, and show fetches it.
    const server::testing::TProcessResult run =
        shipping_test::RunYazAsCustomer(*server_, "DEFAULT-QEL_SHIPPING", "find @attr 1=13010 2026/1\nshow 1\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Number of hits: 1"), std::string::npos) << run.Output;
    // In the client's output each element appears as its tag type and value in brackets. Tag (1,1)
    // carries the schema identifier, (4,21) the shipment id, and (4,2) the id of a box nested in
    // the shipment.
    EXPECT_NE(run.Output.find("(1,1) 1.2.840.10003.13.1000.24.64"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(4,21) 2026/1"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(4,2) B32000-0091"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace halvex
