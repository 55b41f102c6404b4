// The record commands and the simple record manager against a scripted
// connection answering with extended-services and search responses.

#include "client/protocol/management/record_commands.h"

#include <gtest/gtest.h>

#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/query.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/search_test_support.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using search_test::TFakeConnection;

// Keeps messages in arrival order so that a test can compare the whole list at once.
// ShowIfNotEmpty only counts its calls and does not look at the messages, so Shows can be 1 while
// Messages is empty.
class TReporter : public IMessageReporter {
public:
    void AddMessage(const std::string& text) override { Messages.push_back(text); }
    void AddMessages(const std::vector<std::string>& lines) override
    {
        Messages.insert(Messages.end(), lines.begin(), lines.end());
    }
    void ClearMessages() override { Messages.clear(); }
    void ShowIfNotEmpty() override { ++Shows; }
    void KeepOnClose() override {}
    std::vector<std::string> Messages;
    int Shows = 0;
};

// A record that carries an identifier, for checking whether a save writes the server's id back. It
// starts at "77", so an unchanged value shows that nothing was written.
class TIdRecord : public TXarGenericRecord, public IRecordId {
public:
    std::string GetRecordId() override { return id; }
    void SetRecordId(const std::string& text) override { id = text; }
    std::string id = "77";
};

// An update answered done for one record whose correlation note is Note.
std::unique_ptr<TXarMessage> UpdateDone(TObject* connection, const std::string& note)
{
    return std::make_unique<TXarExtendedServicesResponse>(
        connection, search_test::Received(testing::ESResponseWithPackage(
                        1, kUpdatePackageOid, testing::UpdateTaskPackage(1, {}, {{1, note, {}}}))));
}

class RecordCommands : public ::testing::Test {
protected:
    // The search UI is set through a free function and would outlive the fixture, so TearDown
    // takes it back to keep one test's UI from reaching the next.
    void SetUp() override { SetSearchUI(std::make_shared<search_test::TSilentSearchUI>()); }
    void TearDown() override { SetSearchUI(nullptr); }

    // GoogleTest builds a fresh fixture for each test, so hit counts, handlers and the busy flag
    // set on this connection last for one test only.
    std::shared_ptr<TFakeConnection> connection = std::make_shared<TFakeConnection>();
    TReporter reporter;
};

// The note "123 replaced" is cut at the first space. The resulting "123" must reach both the
// command's own id and the record, replacing the "77" each started with.
TEST_F(RecordCommands, UpdateStoresTheFirstWordOfTheNoteAsRecordId)
{
    auto record = MakePartial<TIdRecord>();
    connection->OnOther = [this](TXarPDU&) { return UpdateDone(connection.get(), "123 replaced"); };
    TRecordESUpdate command(2, record.get(), "77");
    TCommandRecord out;
    EXPECT_TRUE(command.Execute(connection, reporter, out));
    EXPECT_EQ(command.GetRecordId(), "123");
    EXPECT_EQ(record->id, "123");
    EXPECT_EQ(out.Record, record.get());
    EXPECT_EQ(connection->Others, std::vector<int>{46});
    // The reporter is asked to show itself once even though the save succeeded; whether there is
    // anything to show is left to the reporter.
    EXPECT_EQ(reporter.Shows, 1);
}

// Both kinds of bad reply must give false, exactly one message and an untouched record id. The
// second case answers with a valid message of the wrong class, and the text then names the
// command's class and the class received.
TEST_F(RecordCommands, UpdateFailuresBecomeMessages)
{
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TXarMessage>(TObject*)> Reply;
        std::string Message;
    };
    const TCase cases[] = {
        {"transport", [](TObject* c) { return std::make_unique<TXarError>("Socket Error # 10054", c); },
         "Socket Error # 10054"},
        {"unexpected class",
         [](TObject* c) {
             return std::make_unique<TXarSearchResponse>(
                 c, search_test::Received(search_test::SearchResponseRecord(1, true, {})));
         },
         "TRecordESUpdate received message from unexpected class TXarSearchResponse"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReporter messages;
        auto record = MakePartial<TIdRecord>();
        // Capturing the loop's case by reference works because Execute calls the handler before
        // the iteration ends, and the next pass installs a new one.
        connection->OnOther = [&](TXarPDU&) { return c.Reply(connection.get()); };
        TRecordESUpdate command(2, record.get(), "77");
        TCommandRecord out;
        EXPECT_FALSE(command.Execute(connection, messages, out));
        EXPECT_EQ(messages.Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(record->id, "77");
    }
}

TEST_F(RecordCommands, BatchExecuteIsRefusedByName)
{
    // The record can live on the stack because the raw-pointer constructors leave ownership with
    // the caller.
    TIdRecord record;
    TRecordESUpdate update(2, &record, "");
    TRecordNew fresh(&record);
    TRecordSearch search("x", false, "", 4);
    const std::pair<IRecordCommand*, const char*> cases[] = {
        {&update, "Unsupported call to TRecordESUpdate.BatchExecute"},
        {&fresh, "Unsupported call to TRecordNew.BatchExecute"},
        {&search, "Unsupported call to TRecordSearch.BatchExecute"},
    };
    for (const auto& [command, text] : cases) {
        try {
            TCommandRecord out;
            command->BatchExecute(connection, reporter, out, false, false);
            // A non-fatal failure, so a command that wrongly accepts the call does not stop the
            // loop from checking the others.
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    TCommandRecord out;
    EXPECT_TRUE(fresh.Execute(connection, reporter, out));
    EXPECT_EQ(out.Record, &record);
    // nullptr converts to a raw pointer by a standard conversion, which beats the conversion to
    // TPartialPtr, so this tests the constructor for a record the caller keeps.
    EXPECT_THROW(TRecordNew(nullptr), EAssertionFailed);
}

// Runs a locking search with hits and then a plain one without. The same handler answers both,
// since it reads connection->Hits at the time of each request.
TEST_F(RecordCommands, RecordSearchAnswersTheFirstHitOrReportsNone)
{
    connection->Hits = 2;
    int attributes = 0;
    connection->OnSearch = [&](TXarSearchRequest& request) -> std::unique_ptr<TXarMessage> {
        attributes = request.GetSimpleTerm().GetAttributes().GetCount();
        std::vector<TBERValue> records;
        // Positions count from 1 and stop at the smaller of the hit count and the number taken
        // from the request. With 2 hits, a request value of 1 returns only "record 1".
        for (int p = 1; p <= std::min(connection->Hits, request.GetInteger(3)); ++p)
            records.push_back(connection->RecordAt(p));
        return std::make_unique<TXarSearchResponse>(
            connection.get(),
            search_test::Received(search_test::SearchResponseRecord(connection->Hits, true, std::move(records))));
    };
    TRecordSearch locking("dinosaurs", true, "", 4);
    TCommandRecord out;
    EXPECT_TRUE(locking.Execute(connection, reporter, out));
    // Fatal on failure, because the next line dereferences Owned. A fetched record has no other
    // keeper, so the command must hand it over here.
    ASSERT_NE(out.Owned, nullptr);
    EXPECT_EQ(dynamic_cast<TXarOctetRecord&>(*out.Owned).GetOctets(), "record 1");
    EXPECT_EQ(out.XarRecord()->GetOwner(), connection.get());
    EXPECT_EQ(attributes, 2);  // use attribute and (7, 1)
    EXPECT_TRUE(reporter.Messages.empty());
    // The search was released and gave its result-set name back.
    EXPECT_EQ(connection->GetResultSetManager().GetCount(), 0);

    connection->Hits = 0;
    TRecordSearch plain("nothing", false, "", 4);
    TCommandRecord none;
    EXPECT_FALSE(plain.Execute(connection, reporter, none));
    // Without modLock only the use attribute is sent, so the plain search does not ask for a lock.
    EXPECT_EQ(attributes, 1);
    EXPECT_EQ(none.Record, nullptr);
    EXPECT_EQ(reporter.Messages, std::vector<std::string>{GetUnitMessage("TAPISearch", "TASNoHits")});
}

// An insert counts as successful only if the id in the note is empty or a number. "4711" becomes
// the last record id and an empty note leaves it at 0, while "abc" fails in the conversion and is
// reported as a failed save, even though the server answered that the update was done.
TEST_F(RecordCommands, ManagerInsertJudgesTheReply)
{
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TXarMessage>(TObject*)> Reply;
        bool Result;
        int64_t LastRecordId;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"new id", [](TObject* c) { return UpdateDone(c, "4711"); }, true, 4711, {}},
        {"no id", [](TObject* c) { return UpdateDone(c, ""); }, true, 0, {}},
        {"id not a number", [](TObject* c) { return UpdateDone(c, "abc"); }, false, 0,
         {"Transmission of save request failed: 'abc' is not a valid integer value"}},
        {"transport", [](TObject* c) { return std::make_unique<TXarError>("timed out", c); }, false, 0,
         {"timed out"}},
        {"unknown", [](TObject*) { return std::make_unique<TXarConnect>(); }, false, 0,
         {"Unknown message: TXarConnect"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto messages = std::make_shared<TReporter>();
        // A new manager for each case starts with a last record id of 0, so the 4711 of the first
        // case cannot show up in a later one.
        TSimpleRecordManager manager(connection, "patrons", messages);
        connection->OnOther = [&](TXarPDU&) { return c.Reply(connection.get()); };
        TXarGenericRecord record;
        EXPECT_EQ(manager.InsertRecord(&record), c.Result);
        EXPECT_EQ(manager.GetLastRecordId(), c.LastRecordId);
        EXPECT_EQ(messages->Messages, c.Messages);
    }
    // With neither connection nor reporter, both calls must return false without touching either
    // pointer.
    TSimpleRecordManager offline(nullptr, "patrons", nullptr);
    TXarGenericRecord record;
    EXPECT_FALSE(offline.InsertRecord(&record));
    EXPECT_FALSE(offline.ListAll([](TXarRecord*) {}));
}

TEST_F(RecordCommands, ManagerOperationsSendTheirActions)
{
    std::vector<int> actions;
    connection->OnOther = [&](TXarPDU& request) {
        // The cast to a reference throws if the manager sends any other kind of request, so the
        // list of actions cannot silently skip one.
        actions.push_back(dynamic_cast<TXarESUpdateRequest&>(request).GetAction());
        // The note has to be numeric, because the manager converts it to an integer after an
        // insert.
        return UpdateDone(connection.get(), "5");
    };
    auto messages = std::make_shared<TReporter>();
    TSimpleRecordManager manager(connection, "patrons", messages);
    auto record = MakePartial<TIdRecord>();
    EXPECT_TRUE(manager.InsertRecord(record.get()));
    EXPECT_TRUE(manager.UpdateRecord(record.get()));
    EXPECT_TRUE(manager.DeleteRecord(record.get()));
    std::vector<std::string> replies;
    TObject form;
    const TSaveHandler handler = [&](TObject* owner, TObject* link, std::unique_ptr<TXarMessage> response) {
        EXPECT_EQ(owner, &form);
        EXPECT_EQ(link, connection.get());
        replies.push_back(response->ClassName());
    };
    EXPECT_TRUE(manager.InsertRecordAsync(record.get(), "", nullptr, handler, &form));
    EXPECT_TRUE(manager.UpdateRecordAsync(record.get(), "", nullptr, handler, &form));
    // The two asynchronous calls add 1 and 2 after the synchronous 1, 2, 3, so both ways of
    // sending use the same action numbers.
    EXPECT_EQ(actions, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(replies, (std::vector<std::string>{"TXarExtendedServicesResponse", "TXarExtendedServicesResponse"}));
    // A busy connection refuses the request before any reply exists. The call returns false, the
    // reason goes to the reporter, and the handler is not run, so replies stays at two entries.
    connection->Busy = true;
    EXPECT_FALSE(manager.InsertRecordAsync(record.get(), "", nullptr, handler, &form));
    EXPECT_EQ(messages->Messages,
              std::vector<std::string>{"Transmission of save request failed: The client is currently busy."});
    EXPECT_EQ(replies.size(), 2u);
}

TEST_F(RecordCommands, ManagerListsEveryRecordInPositionOrder)
{
    connection->Hits = 3;
    // The listing has to work without a reporter as long as nothing fails.
    TSimpleRecordManager manager(connection, "patrons", nullptr);
    std::vector<std::string> seen;
    EXPECT_TRUE(manager.ListAll(
        [&](TXarRecord* record) { seen.push_back(dynamic_cast<TXarOctetRecord&>(*record).GetOctets()); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"record 1", "record 2", "record 3"}));
    // The search behind the listing can still be read after ListAll returns. Its request asked for
    // the GRS-1 record syntax, although the fake connection answers with octet records.
    EXPECT_EQ(manager.GetListSearch()->GetSearchRequest().GetString(5), "1.2.840.10003.5.105");
}

}  // namespace
}  // namespace halvex
