// The record handler against the stand-in server over the real connection:
// a patron sent by SubmitRecord and each answer read by HandleSaveResponse
// (saved, refused with the kept state record found again), the PIN hashed
// and its token kept, the lock released, the delete confirmed and the
// clerk refused it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/cat/catalogue_services.h"
#include "client/cat/record_updates.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_fields.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/iso_record.h"
#include "server/password.h"
#include "server/circulation/patron_updates.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

// Validation passes; opened records are counted.
class TPatronSaveServices : public ICatalogueServices {
public:
    bool ValidateRecord(TMARCRec&) override { return true; }
    void ShowTitlesSearch(TAPISearchPtr, bool, bool) override { ++Opened; }
    void ShowMessages(const std::vector<std::string>& lines) override { Messages = lines; }
    int Opened = 0;
    std::vector<std::string> Messages;
};

// One server with the demo patrons serves the whole suite, while the data folder, services and
// client session are new for each test. Changes to patrons therefore outlive a test, and the tests
// keep apart by using different ids: 2 for the PIN, 3 for the refusals, 4 for the lock and the
// delete.
class PatronSaveLoopback : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        // The data folder and both service hooks are in place before the client connects. mkdtemp
        // rewrites the X's of pattern in place, so dir_ is copied only after the call.
        TUiTest::SetUp();
        char pattern[] = "/tmp/halvex-patronsave-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("HALVEX_DATA_DIR", (dir_ + "/data").c_str(), 1);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        services_ = std::make_shared<TPatronSaveServices>();
        SetCatalogueServices(services_);
        client_ = std::make_unique<server::testing::TClient>(server_->Port(), "alice", "secret");
    }
    void TearDown() override
    {
        // The session ends while its services are still set. The refusal switch lives in the
        // shared server, so it goes back to 0 here, or a test that stopped early would leave the
        // next one's saves refused.
        client_.reset();
        server::SetPatronRefusal(Catalogue(), 0);
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        unsetenv("HALVEX_DATA_DIR");
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    static server::TCatalogue& Catalogue() { return server_->Catalogue(); }

    // Patron id as the editors open it: "105:" and the id under use 12, locked.
    TPartialPtr<TMARCRec> OpenPatron(server::testing::TClient& client, int64_t id)
    {
        // GetModLockTarget fills both term and use, so the search asks with the same target the
        // program builds for locking. Anything but exactly one hit gives a null pointer, which the
        // tests use to tell that a patron is locked or deleted.
        std::string term;
        int use = 0;
        GetModLockTarget(kRecordKindPatron, std::to_string(id), term, use);
        TAPISearchPtr search = TAPISearch::CreateTermSearch(client.Link(), "Default", 1, use, term);
        search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
        search->Execute();
        TXarRecord* found = search->GetResultCount() == 1 ? search->FindRecord(1) : nullptr;
        if (!found || !found->GetMARCRecord()) return nullptr;
        // The search ends with this function, so the caller gets a clone of its own. The owner
        // ties that clone to a session: ReleaseLock and ConfirmDelete are handed the record
        // without a connection.
        TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
        record->SetOwner(&client.Connection());
        return record;
    }

    // SubmitRecord of the record's patron fields as edit leaves them; the
    // answer read as the editor window reads it.
    int Submit(TMARCRec& record, const std::function<void(IPatronFields&)>& edit, int& stateRecords,
               int& stateOfFirst)
    {
        // The state outputs are written only if HandleSaveResponse starts a state search, so a
        // caller that passes -1 can tell "no search" from "no records". The answer likewise stays
        // -1 when no usable reply comes.
        TPatronConverter converter(&client_->Connection());
        IPatronFieldsPtr fields = converter.FromMARC(record, 0);
        edit(*fields);
        TObject window;
        int answer = -1;
        // The callbacks capture locals by reference, and answer is read right after the call, so
        // the reply has to arrive before SubmitRecord returns. Its own result tells only that the
        // record was sent; a refusal by the server shows up in answer.
        const int sent = TPatronEditorMARCHandler::SubmitRecord(
            false, &client_->Connection(), &record, false, *fields, [&](TObject*, TObject& reply) {
                auto* pdu = dynamic_cast<TXarPDU*>(&reply);
                // A failed ASSERT leaves just this lambda, not the test; answer then keeps its -1
                // and the caller's comparison fails too.
                ASSERT_NE(pdu, nullptr);
                answer = TPatronEditorMARCHandler::HandleSaveResponse(
                    *pdu, &window, [&](TObject*, TObject*, TAPISearch* ran) {
                        // The callback receives a raw pointer and takes the search over;
                        // ReleaseSearch as the deleter gives it back on every way out.
                        TAPISearchPtr search(ran, ReleaseSearch);
                        stateRecords = search->GetResultCount();
                        if (auto* package = dynamic_cast<TXarTaskPackageRecord*>(search->FindRecord(1)))
                            stateOfFirst = package->GetRecordState();
                    });
            });
        EXPECT_EQ(sent, psSaved);
        return answer;
    }

    // Reads the hash straight from the table, past the record and its converter, so a test sees
    // what the desk would check. No row gives an empty string.
    static std::string DeskPinHash(int64_t id)
    {
        std::string hash;
        Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement find(db, "SELECT pin_hash FROM patrons WHERE id = ?");
            find.Bind(1, id);
            if (find.Step()) hash = find.Text(0);
        });
        return hash;
    }

    static server::testing::TTestServer* server_;
    std::string dir_;
    std::shared_ptr<TPatronSaveServices> services_;
    std::unique_ptr<server::testing::TClient> client_;
};
server::testing::TTestServer* PatronSaveLoopback::server_ = nullptr;

TEST_F(PatronSaveLoopback, ANewPinIsHashedAndItsTokenSurvivesTheNextSave)
{
    TPartialPtr<TMARCRec> record = OpenPatron(*client_, 2);
    ASSERT_TRUE(record);
    int states = -1, state = -1;
    // One PIN is followed through the desk's hash, the dump and the stored record, then through a
    // second save that leaves the fields alone.
    EXPECT_EQ(Submit(*record, [](IPatronFields& f) { f.SetPIN("2468"); }, states, state), psSaved);
    EXPECT_EQ(states, -1);  // no state search after a save
    EXPECT_EQ(services_->Opened, 1);  // the saved record is shown
    EXPECT_TRUE(server::VerifyPassword("2468", DeskPinHash(2)));
    // The dump beside the program holds no PIN either.
    std::ifstream dump(dir_ + "/data/Catalog/NewPatronRecord.rec", std::ios::binary);
    // The inner parentheses keep this from being parsed as a function declaration. The search for
    // the patron's 015 comes first because a missing or empty dump would also contain no "2468".
    const std::string dumped((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(dumped.find(server::ParseIso(server::DemoPatronRecord(Catalogue(), 2))->Subfield("015", 'a')),
              std::string::npos);
    EXPECT_EQ(dumped.find("2468"), std::string::npos);

    // Opened again: only the token came back; saved unchanged it stays.
    TPartialPtr<TMARCRec> reopened = OpenPatron(*client_, 2);
    ASSERT_TRUE(reopened);
    const std::optional<server::TIsoRecord> stored = server::ParseIso(server::DemoPatronRecord(Catalogue(), 2));
    const std::string token = stored->Subfield("019", 'b');
    // rfind with position 0 can match only at the start, so this tests the prefix: 0 when the
    // token begins with "enc2:", npos otherwise.
    ASSERT_EQ(token.rfind("enc2:", 0), 0u);
    TPatronConverter converter(&client_->Connection());
    IPatronFieldsPtr fields = converter.FromMARC(*reopened, 0);
    EXPECT_EQ(fields->GetPIN(), "");
    EXPECT_EQ(fields->GetEncryptedPIN(), token);
    // The empty edit sends GetPIN() as "" beside the token. The save must not take that for a
    // cleared PIN: the same token and a hash that still verifies "2468" prove it.
    EXPECT_EQ(Submit(*reopened, [](IPatronFields&) {}, states, state), psSaved);
    EXPECT_EQ(server::ParseIso(server::DemoPatronRecord(Catalogue(), 2))->Subfield("019", 'b'), token);
    EXPECT_TRUE(server::VerifyPassword("2468", DeskPinHash(2)));
}

TEST_F(PatronSaveLoopback, ARefusedSaveGives100AndFindsTheKeptRecord)
{
    // Forced goes to the server's refusal switch. In the "short PIN" row it is 0, so the refusal
    // has to come from the edit itself, the two-digit "12".
    const struct {
        const char* Name;
        int Forced;
        std::function<void(IPatronFields&)> Edit;
        int Result;
    } cases[] = {
        {"switch 5311", 5311, [](IPatronFields& f) { f.SetLastName("Kept"); }, psCorrectPatron},
        {"short PIN", 0, [](IPatronFields& f) { f.SetPIN("12"); }, psCorrectPatron},
        {"switch 5400", 5400, [](IPatronFields&) {}, psCorrectReading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        server::SetPatronRefusal(Catalogue(), c.Forced);
        // The stored record is taken before the save and compared whole afterwards, so a refused
        // save that changed even one field would be noticed.
        const std::string before = server::DemoPatronRecord(Catalogue(), 3);
        TPartialPtr<TMARCRec> record = OpenPatron(*client_, 3);
        ASSERT_TRUE(record);
        // Both start at -1, a value that no count gives; the 1 expected in states thus proves that
        // the state search ran and found a single kept record.
        int states = -1, state = -1;
        EXPECT_EQ(Submit(*record, c.Edit, states, state), c.Result);
        EXPECT_EQ(states, 1);
        EXPECT_EQ(state, 2);
        EXPECT_EQ(server::DemoPatronRecord(Catalogue(), 3), before);
        EXPECT_FALSE(services_->Messages.empty());
        // Each case opens patron 3 anew, so the lock is given back before the next round.
        TPatronEditorMARCHandler::ReleaseLock(*record);
    }
}

TEST_F(PatronSaveLoopback, ReleaseFreesTheLockAndAConfirmedDeleteDeletes)
{
    // A second session of the same user: the refusal to open patron 4 follows from the session
    // holding the lock, not from the user's name.
    server::testing::TClient other(server_->Port(), "alice", "secret");
    TPartialPtr<TMARCRec> record = OpenPatron(*client_, 4);
    ASSERT_TRUE(record);
    EXPECT_TRUE(Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Patron, 4));
    // Another session can neither open nor delete it meanwhile.
    EXPECT_FALSE(OpenPatron(other, 4));
    TPatronEditorMARCHandler::ReleaseLock(*record);
    EXPECT_FALSE(Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Patron, 4));
    EXPECT_TRUE(OpenPatron(other, 4));
    // The open just above left the lock with this session but dropped its record. Patron 4 is
    // opened once more to have a record to release, so that the deletes below meet no foreign
    // lock.
    TPatronEditorMARCHandler::ReleaseLock(*OpenPatron(other, 4));

    // The clerk is asked, answers Yes and is refused: the patron stays.
    {
        server::testing::TClient clerk(server_->Port(), "bob", "builder");
        // The delete goes out on the record's owner, so swapping it makes the clerk the one who
        // asks.
        record->SetOwner(&clerk.Connection());
        // The answer is queued before ConfirmDelete, which puts its question during the call.
        Responder().ExpectMessage(ui::mrYes, "Are you sure you want to delete this record from the database?");
        bool refused = false;
        TPatronEditorMARCHandler::ConfirmDelete(record.get(), [&](TObject*, TObject& reply) {
            refused = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).HasDiagnostic(223);
        });
        Responder().VerifyAndClear();
        EXPECT_TRUE(refused);
        EXPECT_FALSE(server::DemoPatronRecord(Catalogue(), 4).empty());
        // The clerk's connection ends with this block, so the record is handed back to the first
        // session before that.
        record->SetOwner(&client_->Connection());
    }
    // No: nothing is sent.
    Responder().ExpectMessage(ui::mrNo, "Are you sure you want to delete this record from the database?");
    // The callback runs on a reply from the server, so a flag still false after No shows that no
    // request was answered.
    bool answered = false;
    TPatronEditorMARCHandler::ConfirmDelete(record.get(), [&](TObject*, TObject&) { answered = true; });
    Responder().VerifyAndClear();
    EXPECT_FALSE(answered);
    // Yes: the patron is gone.
    Responder().ExpectMessage(ui::mrYes, "Are you sure you want to delete this record from the database?");
    bool deleted = false;
    TPatronEditorMARCHandler::ConfirmDelete(record.get(), [&](TObject*, TObject& reply) {
        deleted = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).GetSuccess();
    });
    Responder().VerifyAndClear();
    EXPECT_TRUE(deleted);
    // The deletion is checked twice, in the server's store and through a client search that no
    // longer finds the patron.
    EXPECT_TRUE(server::DemoPatronRecord(Catalogue(), 4).empty());
    EXPECT_FALSE(OpenPatron(*client_, 4));
}

}  // namespace
}  // namespace halvex
