// Holdings records through the record manager against the stand-in server,
// two users at once: open, lock, change and save, a lock refused while the
// other user holds it, masking, deleting and a new record saved.

#include <gtest/gtest.h>

#include "client/protocol/management/management_test_support.h"

#include "client/protocol/management/holdings_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/ber/ber_codec.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using server::testing::TClient;
using server::testing::TTestServer;

using TLines = test::TMessageLines;

// A wrapper that names a holdings record by its number only, as callers
// that know no more make it.
TPartialPtr<TPartiallyInterfacedObject> HoldingsNamed(int64_t id)
{
    // A number of 0 or below leaves 001 out, which gives a record without a control number; 42
    // gives a record with just a 001 of "42".
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    if (id > 0) record->InsertTag("001", "", std::to_string(id));
    return MakePartial<THoldingsWrapper>(std::move(record));
}

// Null when the manager holds no record or one that is no THoldingsWrapper. Ask again after each
// command: a successful lock, save or unlock puts another wrapper in the state, and a pointer kept
// from before may be freed.
TMARCRec* MarcOf(TRecordManager& manager)
{
    auto* wrapper = dynamic_cast<THoldingsWrapper*>(manager.GetRecord());
    return wrapper ? wrapper->GetRecord() : nullptr;
}

// Reads the stored record straight from the server's catalogue, so a test sees what was saved and
// not the client's copy. An unknown id gives an empty string, in which the search for the expected
// text fails.
std::string StoredHoldings(server::TCatalogue& catalogue, int64_t id)
{
    for (const server::THoldingsCopy& h : catalogue.GetCopies(catalogue.TitleOfHoldings(id)).Holdings)
        if (h.Id == id) return h.Marc;
    return "";
}

// One server serves the whole suite, so what a test changes in the catalogue stays for the next.
// SetUp therefore looks for a title with exactly two holdings records and adds one; a title that
// already has its third no longer matches, and the next test takes another.
class HoldingsLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        // A title with three holdings records.
        server::TCatalogue& catalogue = server_->Catalogue();
        for (int64_t id : catalogue.AllRecords()) {
            if (catalogue.GetCopies(id).Holdings.size() == 2) {
                title_ = id;
                break;
            }
        }
        ASSERT_GT(title_, 0);
        server::TIsoRecord third;
        third.Leader = "00000nx  a2200000un 4500";
        // Field 004 carries the title's number and ties the holdings record to it. There is no 001
        // and the record is stored under -1, so its number comes back from the catalogue and must
        // be above 0.
        third.Set("004", std::to_string(title_));
        third.Fields.push_back({"852", server::DataField("0 ", {{'a', "1"}, {'b', "10001"}, {'h', "THIRD"}})});
        ASSERT_GT(catalogue.StoreHoldings(-1, server::BuildIso(third)), 0);
        for (const server::THoldingsCopy& h : catalogue.GetCopies(title_).Holdings) holdings_.push_back(h.Id);
        ASSERT_GE(holdings_.size(), 3u);
    }
    void TearDown() override { SetSearchUI(nullptr); }

    static TTestServer* server_;
    int64_t title_ = -1;
    std::vector<int64_t> holdings_;
};
TTestServer* HoldingsLoopback::server_ = nullptr;

TEST_F(HoldingsLoopback, OpenLockChangeAndSaveWhileASecondUserIsRefused)
{
    TClient alice(server_->Port(), "alice", "secret");
    TClient bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(alice.Connection().IsInitialized());
    ASSERT_TRUE(bob.Connection().IsInitialized());
    const int64_t second = holdings_[1];
    auto aliceMessages = std::make_shared<TLines>();
    auto bobMessages = std::make_shared<TLines>();
    TRecordManager mine(alice.Link(), HoldingsNamed(second), aliceMessages);
    TRecordManager theirs(bob.Link(), HoldingsNamed(second), bobMessages);

    mine.OpenRecord();
    ASSERT_EQ(mine.GetState(), rsOpen) << aliceMessages->Text();
    // The second holdings record of the title, not its first.
    ASSERT_NE(MarcOf(mine), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(MarcOf(mine)), std::to_string(second));
    ASSERT_NE(MarcOf(mine)->FindTag(852, 0), nullptr);

    mine.LockRecord();
    ASSERT_EQ(mine.GetState(), rsLocked) << aliceMessages->Text();
    // A lock held by one user does not stop the other from opening the record; what is refused is
    // the second lock. The refusal must leave the state open with the very same record object,
    // which the pointer comparison checks.
    theirs.OpenRecord();
    ASSERT_EQ(theirs.GetState(), rsOpen);
    TPartiallyInterfacedObject* before = theirs.GetRecord();
    theirs.LockRecord();
    EXPECT_EQ(theirs.GetState(), rsOpen);
    EXPECT_EQ(theirs.GetRecord(), before);
    EXPECT_NE(bobMessages->Text().find("record " + std::to_string(second) + " is locked by alice"), std::string::npos)
        << bobMessages->Text();

    MarcOf(mine)->FindTag(852, 0)->SetSubfield('h', 0, "CHANGED 1");
    mine.SaveRecord();
    ASSERT_EQ(mine.GetState(), rsOpen) << aliceMessages->Text();
    EXPECT_NE(StoredHoldings(server_->Catalogue(), second).find("CHANGED 1"), std::string::npos);

    // Saved, the record is free for the other user.
    bobMessages->ClearMessages();
    // The second user's copy was opened before the save. Locking searches for the record again, so
    // the state now holds the saved "CHANGED 1" and not the text first opened.
    theirs.LockRecord();
    EXPECT_EQ(theirs.GetState(), rsLocked) << bobMessages->Text();
    ASSERT_NE(MarcOf(theirs)->FindTag(852, 0), nullptr);
    EXPECT_EQ(MarcOf(theirs)->FindTag(852, 0)->GetSubfield('h', 0), "CHANGED 1");
    theirs.UnlockRecord();
    EXPECT_EQ(theirs.GetState(), rsOpen) << bobMessages->Text();
    // This succeeds only if the unlock above released the record on the server, not just in the
    // other manager's state.
    mine.LockRecord();
    EXPECT_EQ(mine.GetState(), rsLocked) << aliceMessages->Text();
    mine.UnlockRecord();
    EXPECT_EQ(mine.GetState(), rsOpen);
}

TEST_F(HoldingsLoopback, MaskDeleteAndANewRecordSavedWithItsNumber)
{
    TClient alice(server_->Port(), "alice", "secret");
    server::TCatalogue& catalogue = server_->Catalogue();
    auto messages = std::make_shared<TLines>();
    const int64_t third = holdings_[2];

    TRecordManager masking(alice.Link(), HoldingsNamed(third), messages);
    masking.OpenRecord();
    ASSERT_EQ(masking.GetState(), rsOpen) << messages->Text();
    // Masking is no state change: the state object must be the same one afterwards, which a look
    // at rsOpen alone would not show.
    const TRecordState* open = masking.GetStateObject();
    masking.MaskRecord(true);
    EXPECT_EQ(masking.GetStateObject(), open);
    // Starts false, so the check also fails when the record is gone from the title.
    bool masked = false;
    for (const server::THoldingsCopy& h : catalogue.GetCopies(title_).Holdings)
        if (h.Id == third) masked = h.Masked;
    EXPECT_TRUE(masked) << messages->Text();

    masking.LockRecord();
    ASSERT_EQ(masking.GetState(), rsLocked) << messages->Text();
    masking.DeleteRecord();
    EXPECT_EQ(masking.GetState(), rsClosed) << messages->Text();
    EXPECT_EQ(catalogue.TitleOfHoldings(third), -1);

    // Number 0 gives a wrapper without 001, so the save goes out as an insert under "000000000"
    // and the number the server returns lands in 001.
    TRecordManager fresh(alice.Link(), HoldingsNamed(0), messages);
    fresh.NewRecord();
    ASSERT_EQ(fresh.GetState(), rsNew);
    TMARCRec* record = MarcOf(fresh);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetRecordSyntax(), kMARC21RecordSyntax);
    record->SetLeader("00000nx  a2200000un 4500");
    record->InsertTag("004", "", std::to_string(title_));
    record->InsertTag("852", "0 ", "\\a 1 \\b 10000 \\h NEW ONE");
    fresh.SaveRecord();
    ASSERT_EQ(fresh.GetState(), rsOpen) << messages->Text();
    // Taken from the manager again, since the save replaced the wrapper and `record` belongs to
    // the old one. The number must not be empty, as std::stoll throws on an empty string.
    const std::string id = TMARCGeneralAdapter::GetControlNumber(MarcOf(fresh));
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(catalogue.TitleOfHoldings(std::stoll(id)), title_);
    EXPECT_NE(StoredHoldings(catalogue, std::stoll(id)).find("NEW ONE"), std::string::npos);
}

TEST_F(HoldingsLoopback, AHoldingsNumberWithoutRecordLeavesTheManagerClosed)
{
    TClient alice(server_->Port(), "alice", "secret");
    auto messages = std::make_shared<TLines>();
    TRecordManager manager(alice.Link(), HoldingsNamed(987654321), messages);
    manager.OpenRecord();
    EXPECT_EQ(manager.GetState(), rsClosed);
    EXPECT_FALSE(messages->Lines.empty());
    // BuildBatchSave must throw; coming back from it runs into ADD_FAILURE. It needs no connection
    // or manager, so a temporary wrapper will do.
    try {
        THoldingsWrapper().BuildBatchSave();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Unsupported call to THoldingsWrapper.BuildBatchSave");
    }
    EXPECT_EQ(THoldingsWrapper().GetRecord()->GetRecordSyntax(), "1.2.840.10003.5.10");
}

TEST(HoldingsRecordSearch, AnOPACRecordWithoutThatHoldingsRecordIsRefused)
{
    // There is no fixture here, so the test sets the search UI and the MARC factory itself. Its
    // checks are EXPECTs, so a failed one does not skip the clearing of both at the end.
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    RegisterOPACRecordClass();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    auto connection = std::make_shared<search_test::TFakeConnection>();
    connection->Hits = 1;
    server::THoldingsCopy other;
    other.Id = 8;
    server::TIsoRecord marc;
    marc.Leader = "00000nx  a2200000un 4500";
    marc.Set("001", "8");
    other.Marc = server::BuildIso(marc);
    // Both replies are successful searches with one hit; what has to be refused is the content, as
    // neither holds holdings record 7 and the second holds just 8.
    const std::pair<const char*, server::TTitleCopies> replies[] = {
        {"no holdings", server::TTitleCopies{}},
        {"only another holdings record", server::TTitleCopies{false, {other}, {}}},
    };
    auto answerWith = [&](const server::TTitleCopies& copies) {
        const TBERValue elements = server::OPACRecord("", copies, server::TElementSetName{});
        // The closure is stored in the connection and runs after answerWith has returned, so
        // `elements` is copied in. `link` is a plain pointer because a shared_ptr kept inside its
        // own connection would form a cycle and keep it alive.
        connection->OnSearch = [link = connection.get(), elements](TXarSearchRequest&) -> std::unique_ptr<TXarMessage> {
            std::vector<TBERValue> records;
            records.push_back(search_test::NamePlusExternal(TBERValue::ExternalValue(server::kGRS1Oid, elements)));
            return std::make_unique<TXarSearchResponse>(
                link, search_test::Received(search_test::SearchResponseRecord(1, true, std::move(records))));
        };
    };
    for (const auto& [name, copies] : replies) {
        SCOPED_TRACE(name);
        answerWith(copies);
        auto messages = std::make_shared<TLines>();
        TRecordManager manager(connection, HoldingsNamed(7), messages);
        manager.OpenRecord();
        EXPECT_EQ(manager.GetState(), rsClosed);
        EXPECT_EQ(messages->Lines, std::vector<std::string>{"HoldingsRecordSearch: search result was not a holdings"});
        // Asked of DEFAULT-H under 12104, as a GRS-1 record.
        EXPECT_NE(EncodePDU(connection->SearchSent).find("DEFAULT-H"), std::string::npos);
    }
    // The holdings record asked for is taken.
    answerWith(replies[1].second);
    auto messages = std::make_shared<TLines>();
    TRecordManager manager(connection, HoldingsNamed(8), messages);
    manager.OpenRecord();
    EXPECT_EQ(manager.GetState(), rsOpen) << messages->Text();
    SetMARCRecordFactory(nullptr);
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex
