// Items through the record manager against the stand-in server: a new item
// made from the defaults, saved, reopened by its barcode, locked, given a
// status and saved; the last-copy and request questions; batch saves and
// deletes; the check-in the server asks for; a lock refused to a second
// client; and the reference lists of the server's parameters.

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_status_formatter.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/cat/items/item_update_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/search_test_support.h"
#include "server/client_test_support.h"
#include "server/item_records.h"
#include "server/server_test_support.h"
#include "server/circulation/circulation.h"
#include "client/parameters/parameter_manager.h"
#include "server/iso_record.h"

namespace halvex {
namespace {

using server::testing::TClient;
using server::testing::TTestServer;
using TLines = test::TMessageLines;

// Runs a client and a server in one process, so a test can act through a record manager and then
// look straight into the server's catalogue to see what was really stored. Most tests take one
// path: a partial item holding just an id or a barcode goes into a manager, is opened, locked,
// changed, then saved or deleted. The manager's state tells how far that got, while the messages
// and the scripted dialogs tell why. The server and its catalogue last for the whole suite,
// whereas the client, the dialog fakes and the search UI are made anew for each test.
constexpr int kItemLoopbackUnserviceable = 5702;  // "Damaged": general 3 flags it for request cancellation
// The formatter turns this code into a line that starts with "Missing" and a tab, which the first
// test compares.
constexpr int kItemLoopbackMissing = 5701;

// Holds the shared server and the per-test client, with helpers on both sides: Locked, ItemOf and
// AddStatus work on the client's record, while TitleWithItems and StoredStatuses go directly to
// the catalogue. Whatever a test stores stays there for the tests after it, so a test that needs a
// known number of copies makes its own title.
class ItemLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new TTestServer();
        // Loaded once, before the first client connects and asks for its circulation parameters.
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        // Cleared so that a repeated run of the suite starts from a new server and not from a
        // dangling pointer.
        server_ = nullptr;
    }
    void SetUp() override
    {
        SetSearchUI(searchUI_);
        InstallItemRecordClass();
        // The diagnostic lives in the shared server, so it is cleared before the test as well as
        // after it; a value left behind would affect the saves of later tests.
        server::SetItemDiagnostic(Catalogue(), 0);
        // Called before each test, so the ids in titles_ come from this test's own call.
        titles_ = server::AddDemoItemRecords(Catalogue());
        alice_ = std::make_unique<TClient>(server_->Port(), "alice", "secret");
        // A fatal failure here skips the test body, but TearDown still runs and prints the
        // server's log.
        ASSERT_TRUE(alice_->Connection().IsInitialized());
        LoadParameters(*alice_);
    }
    void TearDown() override
    {
        // This check stands before HasFailure, so a search error alone is enough to have the
        // server's log printed.
        EXPECT_TRUE(searchUI_->Errors.empty()) << ::testing::PrintToString(searchUI_->Errors);
        if (HasFailure()) for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
        // Needed for a test that leaves early: a failed ASSERT after the diagnostic was set would
        // skip the test's own reset.
        server::SetItemDiagnostic(Catalogue(), 0);
        // The client goes first, while the record class and the search UI it worked with are still
        // installed.
        alice_.reset();
        UninstallItemRecordClass();
        SetSearchUI(nullptr);
    }

    static server::TCatalogue& Catalogue() { return server_->Catalogue(); }
    // What the login does: the general and circulation parameter sets.
    static void LoadParameters(TClient& client)
    {
        // SetUp calls this for alice alone. A test that logs in another client must call it itself
        // if what it checks depends on that client's parameters.
        client.Connection().RequestParameters(pkGeneral, {});
        client.Connection().RequestParameters(pkCirculation, {});
    }
    // A title of its own with count items; their ids.
    std::vector<int64_t> TitleWithItems(int count, int64_t* titleId = nullptr)
    {
        server::TIsoRecord record;
        // An ISO 2709 leader is exactly 24 characters long, so any edit has to keep that length.
        // The record length and base address positions are zeros here.
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Copies counted /"}})});
        // Passing -1 as the id stores a new record, and the id it was given comes back. StoreItem
        // below is used in the same way.
        const int64_t id = Catalogue().StoreRecord(-1, server::BuildIso(record));
        if (titleId) *titleId = id;
        std::vector<int64_t> items;
        for (int n = 1; n <= count; ++n) {
            server::TItemCopy copy;
            // The second copy of title 12 gets 771202. The title's id is part of the barcode,
            // which keeps the copies of different titles apart in the shared catalogue.
            copy.Barcode = "77" + std::to_string(id) + "0" + std::to_string(n);
            copy.Location = copy.ShelfLocation = 10000;
            copy.Copy = n;
            items.push_back(Catalogue().StoreItem(-1, id, copy));
        }
        return items;
    }
    // A manager over an item named by its id, opened and locked.
    std::unique_ptr<TRecordManager> Locked(int64_t id, const std::shared_ptr<TLines>& messages,
                                           TClient* client = nullptr)
    {
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(static_cast<int32_t>(id));
        // Without a client argument the manager works over alice's link; a test passes another
        // client to compete with her for the same item.
        auto manager = std::make_unique<TRecordManager>((client ? client : alice_.get())->Link(), std::move(item),
                                                        messages);
        manager->OpenRecord();
        // The result isn't checked here. The caller looks at the state, since a refused lock
        // leaves the manager in rsOpen and one test wants just that.
        manager->LockRecord();
        return manager;
    }
    // Gives null when the manager's record is not an item. The manager keeps ownership, and the
    // first test calls this again after a save or a lock instead of reusing an earlier pointer.
    static TItemRecord* ItemOf(const TRecordManager& manager) { return dynamic_cast<TItemRecord*>(manager.GetRecord()); }
    // Changes the client's record alone; the server learns of the status when the record is saved.
    // The item takes ownership of the new status.
    static void AddStatus(TItemRecord& item, int code)
    {
        auto status = std::make_unique<TItemSpecialStatus>();
        status->SetCode(code);
        item.AddStatus(std::move(status));
    }
    // Reads the status codes from the server's database and not from a client's record, so it
    // proves what a save stored. An unknown item and an item without details both give an empty
    // list.
    static std::vector<int> StoredStatuses(int64_t id)
    {
        std::vector<int> codes;
        const std::optional<server::TItemCopy> copy = Catalogue().GetItem(id);
        if (!copy) return codes;
        // A copy that can be changed, because ReadItemDetails fills in its Details.
        server::TItemCopy item = *copy;
        Catalogue().WithDatabase([&](sqlite3* db) { server::ReadItemDetails(db, item); });
        if (!item.Details) return codes;
        // A status is an element with tag 5 whose content is a list of children, and the child
        // with tag 47 carries the code. An item saved with the status 5701 has such a child
        // holding 5701, so the result is {5701}; other elements and children are passed over.
        for (const TBERValue& element : item.Details->Elements)
            if (element[1].GetAlternative().GetInt() == 5)
                for (const TBERValue& child : element[3].GetAlternative()[0].Items())
                    if (child[1].GetAlternative().GetInt() == 47) codes.push_back(static_cast<int>(child[3].GetAlternative().GetInt()));
        return codes;
    }

    // Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite, never by a
    // single test.
    static TTestServer* server_;
    // Collects search errors silently; TearDown fails the test if there are any.
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    server::TDemoItemTitles titles_;
    std::unique_ptr<TClient> alice_;
    // Gives the scripted answers to the dialogs and records questions, message windows and
    // checked-in barcodes. GoogleTest makes a new fixture object for each test, so the records
    // start empty, but a test that loops must clear them between rounds.
    test::TItemUpdateFakes fakes_;
};
TTestServer* ItemLoopback::server_ = nullptr;

TEST_F(ItemLoopback, ANewItemIsSavedReopenedByBarcodeLockedGivenAStatusAndSaved)
{
    auto messages = std::make_shared<TLines>();
    TRecordManager manager(alice_->Link(), MakePartial<TItemRecord>(), messages);
    manager.NewRecord();
    ASSERT_EQ(manager.GetState(), rsNew) << messages->Text();
    TItemRecord* fresh = ItemOf(manager);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetFlags(), "YNNNN");
    // The id stays 0 until the save, after which the record holds the one it was given.
    EXPECT_EQ(fresh->GetItemID(), 0);
    // Type 101 goes with a title as the parent; an item under a holdings record shows 104, as the
    // patterned issue does further down.
    fresh->SetParentRecordType(101);
    fresh->SetParentRecordID(static_cast<int32_t>(titles_.Destination));
    fresh->SetBarcode("NEW-4711");
    fresh->SetPublicNote("Donated");
    fresh->SetPrice(TDecimalAmount::Parse("19.95"));
    std::vector<std::string> chronology{"7"};
    fresh->SetChronologyValues(chronology);
    fresh->SetSingleItemSave(true);
    manager.SaveRecord();
    // A save ends in rsOpen and not in rsLocked, so another change needs a new LockRecord.
    ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
    const int32_t id = ItemOf(manager)->GetItemID();
    ASSERT_GT(id, 0);
    // The title has no requests: nothing to check in.
    EXPECT_TRUE(fakes_.CheckIns->Barcodes.empty());

    // Nothing but the barcode is set, so the open has to find the item's id by itself.
    auto byBarcode = MakePartial<TItemRecord>();
    byBarcode->SetBarcode("NEW-4711");
    TRecordManager reopened(alice_->Link(), std::move(byBarcode), messages);
    reopened.OpenRecord();
    ASSERT_EQ(reopened.GetState(), rsOpen) << messages->Text();
    TItemRecord* again = ItemOf(reopened);
    EXPECT_EQ(again->GetItemID(), id);
    // Every tag the client wrote came back, and the server's own too.
    EXPECT_EQ(again->GetPublicNote(), "Donated");
    EXPECT_EQ(again->GetPrice(), TDecimalAmount::Parse("19.95"));
    // The value was set as "7" and comes back with two digits, so a comparison with the input as
    // typed would fail.
    EXPECT_EQ(again->GetChronologyValues(), std::vector<std::string>{"07"});
    EXPECT_GT(again->GetCreatedDate(), 0);
    // The title's record id, which Bibliographic Record and Bib Requests use.
    EXPECT_EQ(again->GetBibRecordID(), titles_.Destination);
    EXPECT_EQ(again->GetParentRecordID(), titles_.Destination);
    EXPECT_EQ(again->GetElement()->CountElements({{4, 193, -1}}), 0);

    reopened.LockRecord();
    ASSERT_EQ(reopened.GetState(), rsLocked) << messages->Text();
    AddStatus(*ItemOf(reopened), kItemLoopbackMissing);
    // The barcode changes in the same save as the status, so one save has to store both.
    ItemOf(reopened)->SetBarcode("NEW-4712");
    reopened.SaveRecord();
    ASSERT_EQ(reopened.GetState(), rsOpen) << messages->Text();
    EXPECT_EQ(StoredStatuses(id), std::vector<int>{kItemLoopbackMissing});
    EXPECT_TRUE(fakes_.Dialogs->Questions.empty());

    // The old barcode is kept in the item's history.
    auto history = MakePartial<TItemRecord>();
    // Opened by id, since the item no longer carries its first barcode.
    history->SetItemID(id);
    TRecordManager third(alice_->Link(), std::move(history), messages);
    third.OpenRecord();
    ASSERT_EQ(ItemOf(third)->GetOldBarcodes().size(), 1u);
    EXPECT_EQ(ItemOf(third)->GetOldBarcodes()[0]->GetBarcode(), "NEW-4711");
    // Statuses are counted from 1, unlike the old barcodes, which are indexed from 0. The eight
    // characters compared are the seven of "Missing" and the tab; the rest of the line is left
    // unchecked.
    EXPECT_EQ(TItemStatusFormatter(&alice_->Connection()).FormatStatus(ItemOf(third)->GetStatus(1)).substr(0, 8),
              "Missing\t");
}

// The title has several copies, so comparing both the id and the copy number shows that the
// barcode picked the item, and not merely its title.
TEST_F(ItemLoopback, OpeningByBarcodeTakesThatCopyOfTheTitle)
{
    for (const server::TItemCopy& copy : Catalogue().GetCopies(titles_.Monograph).Items) {
        if (copy.Copy != 3 && copy.Copy != 5) continue;
        auto item = MakePartial<TItemRecord>();
        item->SetBarcode(copy.Barcode);
        auto messages = std::make_shared<TLines>();
        TRecordManager manager(alice_->Link(), std::move(item), messages);
        manager.OpenRecord();
        ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
        EXPECT_EQ(ItemOf(manager)->GetItemID(), copy.Id);
        EXPECT_EQ(ItemOf(manager)->GetCopyNumber(), copy.Copy);
    }
}

TEST_F(ItemLoopback, MaskingNeedsTheMaskingRight)
{
    const std::vector<int64_t> items = TitleWithItems(1);
    TClient bob(server_->Port(), "bob", "builder");
    LoadParameters(bob);
    // Both clients try the same item and differ in their rights, so the outcome must come from who
    // is logged in.
    const struct {
        TClient* Client;
        bool Refused;
    } cases[] = {{&bob, true}, {alice_.get(), false}};
    for (const auto& c : cases) {
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(static_cast<int32_t>(items[0]));
        // New for each case, so bob's refusal can't be found in alice's messages.
        auto messages = std::make_shared<TLines>();
        TRecordManager manager(c.Client->Link(), std::move(item), messages);
        manager.OpenRecord();
        ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
        manager.MaskRecord(true);
        // Works in both directions: for bob the text must be found, and for alice find gives npos,
        // so the left side is false and equals Refused.
        EXPECT_EQ(messages->Text().find("not allowed to change the masking") != std::string::npos, c.Refused)
            << messages->Text();
    }
}

TEST_F(ItemLoopback, ASecondClientIsRefusedTheLock)
{
    const std::vector<int64_t> items = TitleWithItems(2);
    auto mine = std::make_shared<TLines>();
    auto theirs = std::make_shared<TLines>();
    const auto locked = Locked(items[0], mine);
    ASSERT_EQ(locked->GetState(), rsLocked) << mine->Text();
    TClient bob(server_->Port(), "bob", "builder");
    const auto refused = Locked(items[0], theirs, &bob);
    // Opening needs no lock, so bob still has the record open and loses just the right to change
    // it.
    EXPECT_EQ(refused->GetState(), rsOpen);
    EXPECT_NE(theirs->Text().find("is locked by alice"), std::string::npos) << theirs->Text();
    locked->UnlockRecord();
    EXPECT_EQ(locked->GetState(), rsOpen) << mine->Text();
    // The same manager can try again without reopening the record once alice has let go.
    refused->LockRecord();
    EXPECT_EQ(refused->GetState(), rsLocked) << theirs->Text();
    refused->UnlockRecord();
}

TEST_F(ItemLoopback, DeletingTheLastCopyAsksAndAYesSendsTheConfirmation)
{
    for (const bool yes : {true, false}) {
        // Each round gets a title with a single item, which makes that item the last copy. The Yes
        // round deletes its item, so the No round needs another.
        const std::vector<int64_t> items = TitleWithItems(1);
        auto messages = std::make_shared<TLines>();
        const auto manager = Locked(items[0], messages);
        ASSERT_EQ(manager->GetState(), rsLocked) << messages->Text();
        fakes_.Dialogs->Answers = {yes};
        // The fakes serve both rounds; without clearing them the second round would count two
        // questions and see the first round's windows.
        fakes_.Dialogs->Questions.clear();
        fakes_.Dialogs->Windows.clear();
        manager->DeleteRecord();
        ASSERT_EQ(fakes_.Dialogs->Questions.size(), 1u);
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means that
        // the question begins with these words.
        EXPECT_EQ(fakes_.Dialogs->Questions[0].rfind("confirm: This is the last serviceable item record", 0), 0u)
            << fakes_.Dialogs->Questions[0];
        if (yes) {
            EXPECT_EQ(manager->GetState(), rsClosed) << messages->Text();
            EXPECT_FALSE(Catalogue().GetItem(items[0]));
        } else {
            // A No says nothing more and keeps the item.
            EXPECT_EQ(manager->GetState(), rsLocked);
            EXPECT_TRUE(fakes_.Dialogs->WindowLines().empty()) << ::testing::PrintToString(fakes_.Dialogs->WindowLines());
            EXPECT_TRUE(messages->Lines.empty()) << messages->Text();
            EXPECT_TRUE(Catalogue().GetItem(items[0]));
            // Needed after a No alone, where the item is still locked; after a Yes the record is
            // closed and the item gone.
            manager->UnlockRecord();
        }
    }
}

TEST_F(ItemLoopback, MakingTheOnlyRequestedCopyUnserviceableAsksBothQuestions)
{
    // The request has to be in place before the save, because the second question is about the
    // requests in the queue.
    server::AddDemoItemRequest(Catalogue());
    const std::vector<server::TItemCopy> copies = Catalogue().GetCopies(titles_.Requested).Items;
    // With another copy under the title, this item would not be the last one and the first
    // question would have no cause.
    ASSERT_EQ(copies.size(), 1u);
    auto messages = std::make_shared<TLines>();
    const auto manager = Locked(copies[0].Id, messages);
    ASSERT_EQ(manager->GetState(), rsLocked) << messages->Text();
    AddStatus(*ItemOf(*manager), kItemLoopbackUnserviceable);
    // One answer for each question, in the order they are asked: the last copy first, then the
    // requests.
    fakes_.Dialogs->Answers = {true, true};
    manager->SaveRecord();
    EXPECT_EQ(manager->GetState(), rsOpen) << messages->Text() << ::testing::PrintToString(fakes_.Dialogs->WindowLines());
    ASSERT_EQ(fakes_.Dialogs->Questions.size(), 2u) << ::testing::PrintToString(fakes_.Dialogs->Questions);
    EXPECT_EQ(fakes_.Dialogs->Questions[0].rfind("confirm: Your changes will make the last serviceable", 0), 0u);
    EXPECT_EQ(fakes_.Dialogs->Questions[1],
              "warn: Warning: Adding this status will qualify some or all requests in the request queue to be cleared "
              "by the use of the Unsatisfied Request Cancellation report.  Do you want to proceed?");
    // The server took it only because both flags came in the one request.
    EXPECT_EQ(StoredStatuses(copies[0].Id), std::vector<int>{kItemLoopbackUnserviceable});
}

TEST_F(ItemLoopback, ARefusalThatReturnsAfterItsFlagEndsTheSave)
{
    // Two copies, so the item is not really the last one and the question can come from the
    // diagnostic alone.
    const std::vector<int64_t> items = TitleWithItems(2);
    auto messages = std::make_shared<TLines>();
    const auto manager = Locked(items[0], messages);
    ASSERT_EQ(manager->GetState(), rsLocked) << messages->Text();
    server::SetItemDiagnostic(Catalogue(), 5020);
    // More answers than should be used. The first Yes sends the save again with its flag and the
    // same refusal returns; if the client went on asking, the spare answers would let it, and the
    // count of questions below would exceed one.
    fakes_.Dialogs->Answers = {true, true, true};
    ItemOf(*manager)->SetPublicNote("never stored");
    manager->SaveRecord();
    EXPECT_EQ(manager->GetState(), rsLocked);
    EXPECT_EQ(fakes_.Dialogs->Questions.size(), 1u);
    // Two exchanges, the second with the server's refusal.
    ASSERT_EQ(fakes_.Dialogs->Windows.size(), 2u);
    // The first refusal became a question, so its window has no lines. The second was not asked
    // about again and is shown as an error.
    EXPECT_TRUE(fakes_.Dialogs->Windows[0]->Lines.empty());
    EXPECT_FALSE(fakes_.Dialogs->Windows[1]->Lines.empty());
    server::SetItemDiagnostic(Catalogue(), 0);
    manager->UnlockRecord();
}

TEST_F(ItemLoopback, BatchSaveOfTheLastCopyNotifiesOrConfirmsWithoutAsking)
{
    for (const bool notify : {true, false}) {
        const std::vector<int64_t> items = TitleWithItems(1);
        auto messages = std::make_shared<TLines>();
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(static_cast<int32_t>(items[0]));
        TBatchItemRecordManager manager(alice_->Link(), std::move(item), messages);
        // Decides what happens at the last copy. When true, the save stops, sets
        // LastServiceableNotified, and leaves the item locked with nothing stored. When false, it
        // goes through as if confirmed, so the record ends in rsOpen with one stored status.
        // Neither way opens a dialog.
        manager.NotifyLastServiceable = notify;
        manager.OpenRecord();
        manager.LockRecord();
        ASSERT_EQ(manager.GetState(), rsLocked) << messages->Text();
        AddStatus(*ItemOf(manager), kItemLoopbackUnserviceable);
        manager.BatchSave();
        EXPECT_TRUE(fakes_.Dialogs->Questions.empty());
        EXPECT_TRUE(messages->Lines.empty()) << messages->Text();
        EXPECT_EQ(manager.LastServiceableNotified, notify);
        EXPECT_EQ(manager.GetState(), notify ? rsLocked : rsOpen);
        EXPECT_EQ(StoredStatuses(items[0]).size(), notify ? 0u : 1u);
        if (notify) manager.UnlockRecord();
    }
}

TEST_F(ItemLoopback, BatchDeleteOfALongOverdueItemGoesByBarcode)
{
    const std::vector<int64_t> items = TitleWithItems(2);
    auto messages = std::make_shared<TLines>();
    auto item = MakePartial<TItemRecord>();
    item->SetItemID(static_cast<int32_t>(items[0]));
    TBatchItemRecordManager manager(alice_->Link(), std::move(item), messages);
    // Has the server record the item as deleted long overdue, which WasDeletedLongOverdue checks
    // below.
    manager.LongOverdue = true;
    // The item was named by its id, so opening it is what supplies the barcode that the deletion
    // uses. No lock is taken.
    manager.OpenRecord();
    ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
    manager.BatchDelete();
    EXPECT_EQ(manager.GetState(), rsClosed) << messages->Text();
    EXPECT_FALSE(Catalogue().GetItem(items[0]));
    EXPECT_TRUE(server::WasDeletedLongOverdue(Catalogue(), items[0]));

    // Without a barcode nothing is sent.
    auto nameless = MakePartial<TItemRecord>();
    nameless->SetItemID(static_cast<int32_t>(items[1]));
    TBatchItemRecordManager second(alice_->Link(), std::move(nameless), messages);
    // This manager was never opened, so its record still has no barcode, although the stored item
    // has one.
    second.BatchDelete();
    // A manager that was never opened is closed as well, so the state can't tell a deletion from a
    // refusal; the catalogue and the message do.
    EXPECT_EQ(second.GetState(), rsClosed);
    EXPECT_TRUE(Catalogue().GetItem(items[1]));
    EXPECT_NE(messages->Text().find("has no barcode"), std::string::npos) << messages->Text();
}

TEST_F(ItemLoopback, AnInsertUnderARequestedTitleChecksTheNewItemIn)
{
    server::AddDemoItemRequest(Catalogue());
    auto messages = std::make_shared<TLines>();
    TRecordManager manager(alice_->Link(), MakePartial<TItemRecord>(), messages);
    manager.NewRecord();
    ASSERT_EQ(manager.GetState(), rsNew) << messages->Text();
    ItemOf(manager)->SetParentRecordType(101);
    ItemOf(manager)->SetParentRecordID(static_cast<int32_t>(titles_.Requested));
    ItemOf(manager)->SetBarcode("WAITED-2");
    manager.SaveRecord();
    ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
    // The server asks for the check-in because the title has a waiting request. The first test
    // inserts under a title without requests and expects this list to be empty.
    EXPECT_EQ(fakes_.CheckIns->Barcodes, std::vector<std::string>{"WAITED-2"});
    // The title's own copy and the new one.
    EXPECT_EQ(Catalogue().GetCopies(titles_.Requested).Items.size(), 2u);
}

TEST_F(ItemLoopback, TheUnitsOfAPatternedIssueUnderItsHoldingsRecord)
{
    const std::vector<server::TItemCopy> copies = Catalogue().GetCopies(titles_.Patterned).Items;
    ASSERT_EQ(copies.size(), 1u);
    auto item = MakePartial<TItemRecord>();
    item->SetItemID(static_cast<int32_t>(copies[0].Id));
    auto messages = std::make_shared<TLines>();
    TRecordManager manager(alice_->Link(), std::move(item), messages);
    manager.OpenRecord();
    ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
    EXPECT_EQ(ItemOf(manager)->GetParentRecordType(), 104);
    // The formatter fetches the holdings record: the captions of 853 $8 1.
    TItemUnitsFormatter formatter(ItemOf(manager), alice_->Link(), nullptr);
    std::string text;
    formatter.GetUnitsText(text);
    // The three spaces before the year are part of the expected text.
    EXPECT_EQ(text, "v. 12 no. 3   2024");
}

TEST_F(ItemLoopback, ReferenceListsOfTheServersParameters)
{
    TConnection& connection = alice_->Connection();
    const TPACCodeList pac(&connection);
    TNamedEntries<const TPACCode*> pacNames;
    pac.GetNames(pacNames);
    ASSERT_EQ(pacNames.size(), 3u);
    EXPECT_EQ(pac.FindByCode(2).Name, "Juvenile");
    // An unknown code gives an entry that carries the code asked for and an empty name, so a
    // caller can use the result without testing for a missing one.
    EXPECT_EQ(pac.FindByCode(-1).Code, -1);
    EXPECT_TRUE(pac.FindByCode(-1).Name.empty());

    const TItemClasses classes(&connection);
    EXPECT_EQ(classes.FindByCode(3).Booking, 2);
    TNamedEntries<const TItemClass*> own;
    classes.GetNames(own, -1);  // the workstation's institution (1)
    EXPECT_EQ(own.size(), 2u);
    TNamedEntries<const TItemClass*> none;
    // Without a connection the list is simply empty, and asking it for names is still allowed.
    TItemClasses(nullptr).GetNames(none, -1);
    EXPECT_TRUE(none.empty());

    TNamedEntries<const TCollectionCode*> collections;
    // The list is a temporary that ends with this statement, so the checks below read the count
    // and a name but don't follow the entries' pointers.
    TCollectionCodeList(&connection).GetNames(collections);
    ASSERT_FALSE(collections.empty());
    EXPECT_EQ(collections[0].first, "Reference collection");

    TNonParamShelfLocationManager shelves(&connection);
    EXPECT_EQ(shelves.GetName(2), "Oversize shelf");
    // A location without a name is shown as its number, so 77 becomes "77".
    EXPECT_EQ(shelves.GetName(77), "77");
}

TEST_F(ItemLoopback, RecallableStatusesUnderTheRecallRule)
{
    // Stays -1 if the title has no copy 2, and the check after the loop then stops the test before
    // anything is opened.
    int64_t out = -1;
    for (const server::TItemCopy& copy : Catalogue().GetCopies(titles_.Monograph).Items)
        if (copy.Copy == 2) out = copy.Id;
    ASSERT_GT(out, 0);
    // The ISSN profile's circulation 35 is 1: a checked-out item is recallable.
    TClient iris(server_->Port(), "iris", "register");
    ASSERT_TRUE(iris.Connection().IsInitialized());
    LoadParameters(iris);
    // Both clients open the same copy. The text starts with "Due: " for alice and with "Recallable
    // by: " for iris, so it follows from the parameters of the client that reads the item, not
    // from the item alone.
    const struct {
        TClient* Client;
        const char* Prefix;
    } cases[] = {{alice_.get(), "Due: "}, {&iris, "Recallable by: "}};
    for (const auto& c : cases) {
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(static_cast<int32_t>(out));
        auto messages = std::make_shared<TLines>();
        TRecordManager manager(c.Client->Link(), std::move(item), messages);
        manager.OpenRecord();
        ASSERT_EQ(manager.GetState(), rsOpen) << messages->Text();
        // Makes sure there is a first status before its text is read, and that the recall wording
        // replaces the due date instead of standing beside it.
        ASSERT_EQ(ItemOf(manager)->GetStatusCount(), 1);
        EXPECT_EQ(ItemOf(manager)->GetStatus(1)->GetText().rfind(c.Prefix, 0), 0u)
            << ItemOf(manager)->GetStatus(1)->GetText();
    }
}

}  // namespace
}  // namespace halvex
