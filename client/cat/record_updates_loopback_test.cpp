// Saving, releasing, validating and deleting records on the stand-in server
// from a stand-in editor, over loopback.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/cat_test_support.h"
#include "client/cat/record_updates.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/cat_updates.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {
namespace {

using cat_test::TFakeCatalogueServices;
using cat_test::TFakeCatEditor;
using server::testing::TClient;
using server::testing::TTestServer;
using TLockKind = server::TRecordLocks::TKind;

// Builds the smallest record these tests send: a leader, a 245 with indicators 1 and 0 and one $a,
// and a 001 only when a control number is given. An empty number leaves the field out altogether
// instead of writing an empty 001.
std::string TitleIso(const std::string& title, const std::string& controlNumber = "") {
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    if (!controlNumber.empty()) record.Set("001", controlNumber);
    record.Set("245", server::DataField("10", {{'a', title}}));
    return server::BuildIso(record);
}

// Parses the same bytes into a client record and makes the connection its owner.
// UpdateRecordOnServer takes no connection argument, so a record has to be tied to its client
// before it is sent.
TPartialPtr<TMARCRec> Title(TConnection& connection, const std::string& title, const std::string& controlNumber = "") {
    TPartialPtr<TMARCRec> record = TMARCRecFactory::CreateRecord(TitleIso(title, controlNumber), kMARC21RecordSyntax);
    record->SetOwner(&connection);
    return record;
}

// Sends the insert through the client directly, not through UpdateRecordOnServer, so that setting
// up a test does not rest on the code under test. A refused insert gives -1, which is why callers
// go on only when the id is above 0.
int64_t Insert(TClient& client, const std::string& title) {
    auto reply = client.Update(1, kNewRecordId, TitleIso(title));
    TExtendedServicesValidator validator(dynamic_cast<TXarPDU*>(reply.get()));
    return validator.GetSuccess() ? std::stoll(validator.GetRecordId()) : -1;
}

// A search for the record under 12101 with attribute 7 = 1, as the editor
// manager opens a record for modification.
bool LockBySearch(TConnection& connection, int64_t id) {
    // 12101 is the use attribute UseAttributeOfType gives for type code "101". The term goes in
    // below, once its attributes are set.
    auto request = TAPISearch::BuildSearchRequest(*SearchConnectionOf(connection), 1, 12101, "");
    request->GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 12101));
    request->GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    request->GetSimpleTerm().GetTerm().SetText(std::to_string(id));
    std::unique_ptr<TXarMessage> reply = connection.SendRequest(*request);
    auto* response = dynamic_cast<TXarSearchResponse*>(reply.get());
    // True only for a search response whose integer 1 is exactly 1. A null reply or one of another
    // type fails the cast and counts as not locked, so callers can use the result as "this client
    // got the record".
    return response && response->GetInteger(1) == 1;
}

// Gives each test its own folder, silent search windows and recording catalogue services. These
// and the deletion reason are process-wide, so SetUp sets them afresh and nothing carries over
// from the test before.
class RecordUpdatesLoopback : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // mkdtemp overwrites the X characters with the name it chose, so the pattern must be a
        // writable array and dir_ can be set only after the call.
        char pattern[] = "/tmp/halvex-updates-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        // WriteMARCDump writes under the per-user data folder. Pointing it here keeps the dump out
        // of the real user's files and lets the first test look for it at a known path.
        setenv("HALVEX_DATA_DIR", (dir_ + "/data").c_str(), 1);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        services_ = std::make_shared<TFakeCatalogueServices>();
        SetCatalogueServices(services_);
        // The reason is shared state that stays set until a delete uses it, so one left by a test
        // that stopped early would go out with the next test's delete.
        SetDeletionReason("");
    }
    void TearDown() override {
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        unsetenv("HALVEX_DATA_DIR");
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    std::string dir_;
    // Shared with the unit under test: the test keeps its own reference so that it can read the
    // recorded messages after a command has run.
    std::shared_ptr<TFakeCatalogueServices> services_;
};

TEST_F(RecordUpdatesLoopback, ANewRecordIsInsertedAndReopensUnderItsNewId) {
    // Server, client, editor: locals are destroyed in reverse, so the editor lets go of its record
    // before the connection that owns it ends, and the client goes before its server. The other
    // tests keep this order too.
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    TFakeCatEditor editor;
    editor.Hold(Title(alice.Connection(), "Qqzinsertedtitle"));
    // A leftover options field in the record, there to show that it does not reach the stored
    // copy.
    editor.record->AppendTag("999", "  ", "\\a LOADOPT \\x stale");
    const size_t before = server.Catalogue().AllRecords().size();

    SaveRecordToDatabase();

    EXPECT_EQ(editor.connection, &alice.Connection());
    EXPECT_FALSE(editor.sentToDatabase);
    // Fatal when it fails, because the next line reads element 0.
    ASSERT_EQ(editor.reopened.size(), 1u);
    const int64_t id = std::stoll(editor.reopened[0]);
    // Exactly one more record: the save neither failed quietly nor stored the title twice.
    EXPECT_EQ(server.Catalogue().AllRecords().size(), before + 1);
    ASSERT_TRUE(server.Catalogue().HasRecord(id));
    // The record reopened from the server is the stored one, without the
    // loader's options.
    EXPECT_TRUE(editor.record->GetInDatabase());
    EXPECT_EQ(editor.record->FindTag(245, 0)->GetSubfield('a', 0), "Qqzinsertedtitle");
    const std::optional<server::TIsoRecord> stored = server::ParseIso(server.Catalogue().GetRecord(id));
    ASSERT_TRUE(stored);
    // Looks through the data of every stored field, not just 999, so the options would be found
    // under another tag as well.
    for (const server::TIsoField& field : stored->Fields) EXPECT_EQ(field.Data.find("LOADOPT"), std::string::npos);
    EXPECT_TRUE(services_->messages.empty());

    // The dump of the record sent: private, in the user's data folder.
    const std::string dump = dir_ + "/data/Catalog/MARCDump.rec";
    struct stat info {};
    ASSERT_EQ(stat(dump.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::stringstream text;
    text << std::ifstream(dump, std::ios::binary).rdbuf();
    EXPECT_NE(text.str().find("Qqzinsertedtitle"), std::string::npos);
    // 0x1D is the ISO 2709 record terminator, so the dump ends where the record ends and was not
    // cut short.
    EXPECT_EQ(text.str().back(), '\x1d');
}

// A record made from a workform keeps the form's empty fields until it is
// saved: the server stores none of them, as a save to a file writes none,
// and 008 stays whatever it holds.
TEST_F(RecordUpdatesLoopback, EmptyFieldsOfAWorkformAreNotStored) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    TFakeCatEditor editor;
    auto record = Title(alice.Connection(), "Qqzworkformtitle");
    // Holds nothing but blanks, yet must survive: blanks are meaningful in a fixed field, unlike
    // in the data fields below.
    record->AppendTag("008", "", "                                        ");
    record->AppendTag("020", "  ", "\\a ");
    record->AppendTag("040", "  ", "\\a \\c ");
    // Blanks and a comma only. Punctuation left by the form does not count as content, so this
    // field has to go like the truly empty ones.
    record->AppendTag("100", "1 ", "\\a  ,  ");
    // Mixed case: $a has text and $5 has none, so the field stays and loses only its $5.
    record->AppendTag("500", "  ", "\\a A note. \\5 ");
    editor.Hold(std::move(record));

    SaveRecordToDatabase();

    ASSERT_EQ(editor.reopened.size(), 1u);
    const std::optional<server::TIsoRecord> stored =
        server::ParseIso(server.Catalogue().GetRecord(std::stoll(editor.reopened[0])));
    ASSERT_TRUE(stored);
    std::vector<std::string> tags;
    for (const server::TIsoField& field : stored->Fields) tags.push_back(field.Tag);
    for (const char* gone : {"020", "040", "100"})
        EXPECT_EQ(std::count(tags.begin(), tags.end(), gone), 0) << gone;
    // Exactly one of each, so a field that was kept must not have been doubled either.
    for (const char* kept : {"008", "245", "500"})
        EXPECT_EQ(std::count(tags.begin(), tags.end(), kept), 1) << kept;
    for (const server::TIsoField& field : stored->Fields)
        if (field.Tag == "500") {
            // 0x1F is the ISO 2709 subfield delimiter. The literal is split because a hex escape
            // takes in every hex digit after it: "\x1f5" would be read as one character, not as
            // the delimiter and a 5.
            EXPECT_EQ(field.Data.find("\x1f" "5"), std::string::npos) << field.Data;
        }
}

TEST_F(RecordUpdatesLoopback, ASpecialUpdateUnderTheStoredKeyReleasesTheLock) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    TClient bob(server.Port(), "bob", "builder");
    const int64_t id = Insert(alice, "Lockreleasetitle");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(LockBySearch(alice.Connection(), id));
    ASSERT_TRUE(server.Catalogue().GetLocks().IsLocked(TLockKind::Record, id));
    // Bob's search fails while Alice holds the lock. This is what gives his successful search at
    // the end its meaning.
    EXPECT_FALSE(LockBySearch(bob.Connection(), id));

    // The stored key names the record, whatever its 001 says now.
    auto record = Title(alice.Connection(), "Lockreleasetitle", "424242");
    // The stored key is set apart from the 001, so the two now differ: the request must go out
    // under id, not under 424242.
    record->SetRecordId(std::to_string(id));
    std::vector<std::string> replies;
    // The handler may capture locals by reference because it runs before UpdateRecordOnServer
    // returns.
    ASSERT_TRUE(UpdateRecordOnServer(5, *record, false, false, [&](TObject*, TObject& reply) {
        TExtendedServicesValidator validator(dynamic_cast<TXarPDU*>(&reply));
        // A refusal puts its first message in the list instead of the id, so the comparison below
        // shows the server's reason when it fails.
        replies.push_back(validator.GetSuccess() ? validator.GetRecordId() : validator.GetMessages().at(0));
    }));
    EXPECT_EQ(replies, std::vector<std::string>{std::to_string(id)});
    EXPECT_FALSE(server.Catalogue().GetLocks().IsLocked(TLockKind::Record, id));
    EXPECT_TRUE(LockBySearch(bob.Connection(), id));
}

TEST_F(RecordUpdatesLoopback, ValidateOnlyChecksWithoutStoring) {
    TLoadOptionsRegistryInterface settings;
    // Validate-only needs both settings at 1; IsValidateOnlyUpdate is false with either one alone.
    settings.SetBibValidateOnlyOverride(true);
    settings.SetBibValidateOnly(1);
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    const size_t before = server.Catalogue().AllRecords().size();
    TFakeCatEditor editor;
    editor.Hold(Title(alice.Connection(), "Validonlytitle"));
    SaveRecordToDatabase();
    EXPECT_EQ(editor.replies.size(), 1u);
    EXPECT_TRUE(editor.success);
    EXPECT_FALSE(editor.sentToDatabase);
    EXPECT_FALSE(editor.validateOnlySent);
    // Nothing was stored, so there is no new id to reopen, although the reply was a success.
    EXPECT_TRUE(editor.reopened.empty());
    EXPECT_EQ(server.Catalogue().AllRecords().size(), before);

    // A title without 245 $a breaks the server's rules.
    TPartialPtr<TMARCRec> untitled = editor.record->Clone();
    untitled->DeleteTag(245, 0);
    untitled->AppendTag("500", "  ", "\\a A note.");
    editor.Hold(std::move(untitled));
    SaveRecordToDatabase();
    // The editor's replies add up over both saves. The second makes two, which shows that the
    // refused record was really sent and not stopped on the client.
    EXPECT_EQ(editor.replies.size(), 2u);
    EXPECT_FALSE(editor.success);
    EXPECT_EQ(server.Catalogue().AllRecords().size(), before);
    // Turning off the override is enough to end validate-only, since both settings must be 1.
    settings.SetBibValidateOnlyOverride(false);
}

TEST_F(RecordUpdatesLoopback, TheDeletionReasonGoesWithItsDeleteOnly) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    const int64_t first = Insert(alice, "Firstdeletedtitle");
    const int64_t second = Insert(alice, "Seconddeletedtitle");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto noReply = [](TObject*, TObject&) {};

    // A replace leaves the reason for the delete it was asked for.
    SetDeletionReason("03: Damaged");
    // A replace under the number of the record to be deleted next: only the action differs, so the
    // action alone must decide whether the reason is used.
    auto kept = Title(alice.Connection(), "Firstdeletedtitle again", std::to_string(first));
    ASSERT_TRUE(UpdateRecordOnServer(2, *kept, false, false, noReply));
    EXPECT_EQ(GetDeletionReason(), "03: Damaged");

    auto record = Title(alice.Connection(), "Firstdeletedtitle", std::to_string(first));
    ASSERT_TRUE(UpdateRecordOnServer(3, *record, false, false, noReply));
    EXPECT_FALSE(server.Catalogue().HasRecord(first));
    EXPECT_EQ(server::FindDeletionReason(server.Catalogue(), first), std::optional<std::string>("03: Damaged"));
    // The delete used up the reason. The second delete below sets none and must therefore leave
    // none on the server, which would fail if the first one's were still held.
    EXPECT_EQ(GetDeletionReason(), "");

    record = Title(alice.Connection(), "Seconddeletedtitle", std::to_string(second));
    ASSERT_TRUE(UpdateRecordOnServer(3, *record, false, false, noReply));
    EXPECT_FALSE(server.Catalogue().HasRecord(second));
    EXPECT_EQ(server::FindDeletionReason(server.Catalogue(), second), std::nullopt);
}

TEST_F(RecordUpdatesLoopback, TheDeleteCommandAsksAndDeletes) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    const int64_t id = Insert(alice, "Commanddeletedtitle");
    ASSERT_GT(id, 0);
    TFakeCatEditor editor;
    auto record = Title(alice.Connection(), "Commanddeletedtitle", std::to_string(id));
    record->SetInDatabase(true);
    // $w holds the object's id, "obj:17", the value the command has to hand to
    // WithdrawRepositoryObject once the server has deleted the record.
    record->AppendTag("856", "1 ", "\\i FENRA \\w obj:17");
    editor.Hold(std::move(record));
    struct TWithdrawals : TFakeCatalogueServices {
        void WithdrawRepositoryObject(const std::string& pid) override { withdrawn.push_back(pid); }
        std::vector<std::string> withdrawn;
    };
    auto services = std::make_shared<TWithdrawals>();
    // Takes the place of the fixture's services for this test; TearDown clears whichever are set.
    SetCatalogueServices(services);
    const std::string question = "Are you sure you want to delete this record from the database?";

    // The answer must be queued before the command runs, because the question comes up inside the
    // call.
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, question);
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_TRUE(server.Catalogue().HasRecord(id));
    // No ends the command before any request: the record is still there and the editor has heard
    // no reply.
    EXPECT_TRUE(editor.replies.empty());

    SetLastDeleteSucceeded(true);  // from an earlier delete
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, question);
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(server.Catalogue().HasRecord(id));
    EXPECT_TRUE(GetLastDeleteSucceeded());
    EXPECT_EQ(services->withdrawn, std::vector<std::string>{"obj:17"});

    // A delete the server refuses (the record is gone) withdraws nothing.
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, question);
    // The editor still holds the deleted record, so the same command sends a second delete for an
    // id the server no longer has.
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(GetLastDeleteSucceeded());
    EXPECT_EQ(services->withdrawn.size(), 1u);
}

TEST_F(RecordUpdatesLoopback, AnXMLRecordReplacesTheStoredOneAndIsKept) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    const int64_t id = Insert(alice, "Xmlbeforetitle");
    ASSERT_GT(id, 0);
    const std::string xml =
        "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nam a2200000 a 4500</leader>"
        "<controlfield tag=\"001\">" + std::to_string(id) + "</controlfield>"
        "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">Xmlaftertitle &amp; more</subfield>"
        "</datafield></record>";
    auto record = Title(alice.Connection(), "Xmlbeforetitle", std::to_string(id));
    bool success = false;
    ASSERT_TRUE(SendXMLRecord(*record, xml, [&](TObject*, TObject& reply) {
        success = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).GetSuccess();
    }));
    EXPECT_TRUE(success);
    // The caller gives no action; sending the XML leaves the record marked as a replace (2).
    EXPECT_EQ(record->GetUpdateAction(), 2);
    const std::optional<server::TIsoRecord> stored = server::ParseIso(server.Catalogue().GetRecord(id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Subfield("245", 'a'), "Xmlaftertitle & more");
    // The XML is kept as it was sent, with "&amp;" still escaped and a line end added, while the
    // MARC record made from it holds the plain "&".
    EXPECT_EQ(server::FindRecordXml(server.Catalogue(), id), std::optional<std::string>(xml + "\r\n"));

    // An entity declared in a document type is refused, and nothing changes.
    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE record [<!ENTITY e \"Xmlentitytitle\">]>" +
                               xml.substr(0, xml.find("Xmlaftertitle")) + "&e;</subfield></datafield></record>";
    // True even though the server refuses the text: the result says that the request went out, and
    // only the reply says whether it was accepted.
    ASSERT_TRUE(SendXMLRecord(*record, entity, [&](TObject*, TObject& reply) {
        success = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).GetSuccess();
    }));
    EXPECT_FALSE(success);
    EXPECT_EQ(server::ParseIso(server.Catalogue().GetRecord(id))->Subfield("245", 'a'), "Xmlaftertitle & more");

    // Deleting it asks first; only Yes deletes.
    const std::string question = "Are you sure you want to delete this XML record from the database?";
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, question);
    EXPECT_FALSE(DeleteXMLRecord(*record, nullptr));
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, question);
    // success is still false from the refused entity, so it can become true only through this
    // reply.
    EXPECT_TRUE(DeleteXMLRecord(*record, [&](TObject*, TObject& reply) {
        success = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).GetSuccess();
    }));
    Responder().VerifyAndClear();
    EXPECT_TRUE(success);
    // The XML version goes; the record stays.
    EXPECT_FALSE(server::FindRecordXml(server.Catalogue(), id).has_value());
    EXPECT_TRUE(server.Catalogue().HasRecord(id));
    EXPECT_EQ(server::ParseIso(server.Catalogue().GetRecord(id))->Subfield("245", 'a'), "Xmlaftertitle & more");
}

TEST_F(RecordUpdatesLoopback, ADroppedConnectionSendsNothing) {
    server::TServerOptions options;
    options.Faults.CloseMidPduAt = 2;  // the login's reply, then the update's is cut
    TTestServer server(options);
    TClient alice(server.Port(), "alice", "secret");
    // The login must have had its whole reply. Otherwise the cut, which is counted in replies,
    // would not fall on the update.
    ASSERT_TRUE(alice.Connection().IsInitialized());
    auto record = Title(alice.Connection(), "Droppedtitle");
    int replies = 0;
    EXPECT_FALSE(UpdateRecordOnServer(1, *record, false, false, [&](TObject*, TObject&) { ++replies; }));
    EXPECT_EQ(record->GetUpdateAction(), 0);
    EXPECT_EQ(replies, 1);  // the window still hears of the failure

    // Sent on a connection that is gone: refused before anything goes out.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    EXPECT_FALSE(UpdateRecordOnServer(1, *record, false, false, [&](TObject*, TObject&) { ++replies; }));
    Responder().VerifyAndClear();
    EXPECT_EQ(record->GetUpdateAction(), 0);
}

TEST_F(RecordUpdatesLoopback, AResultWithoutTaskPackageOrRecordIdOpensNothing) {
    TTestServer server;
    TClient alice(server.Port(), "alice", "secret");
    // Holds no record; it is there so that a reopening would be noticed.
    TFakeCatEditor editor;
    // Wait action 4: the server sends no task package back.
    TXarESUpdateRequest request(&alice.Connection(), "Default");
    request.SetString(3, "Cataloging system bib operation");
    request.SetInteger(2, 4);
    request.SetAction(1);
    auto record = Title(alice.Connection(), "Nopackagetitle");
    request.AddSuppliedRecord(kNewRecordId, record.get());
    std::unique_ptr<TXarMessage> reply = alice.Connection().SendRequest(request);
    auto* pdu = dynamic_cast<TXarPDU*>(reply.get());
    ASSERT_NE(pdu, nullptr);
    std::string key;
    // 2 means no task result at all, as opposed to 1 for a task that failed.
    EXPECT_EQ(GetUpdateResultKey(TExtendedServicesValidator(pdu), key), 2);
    ShowUpdateResult(*pdu);
    EXPECT_TRUE(editor.reopened.empty());
    EXPECT_EQ(services_->messages, std::vector<std::string>{"ES Response was missing a task package"});

    // A failed replace of a record without number: a result, but no id.
    services_->messages.clear();
    // Assigning frees the first reply, and pdu pointed into it, so pdu has to be taken again
    // before it is used.
    reply = alice.Update(2, "", TitleIso("Nonumbertitle"));
    pdu = dynamic_cast<TXarPDU*>(reply.get());
    ASSERT_NE(pdu, nullptr);
    EXPECT_EQ(GetUpdateResultKey(TExtendedServicesValidator(pdu), key), 1);
    // Refused: only the server's reason, no word of a missing id first.
    ShowUpdateResult(*pdu);
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_TRUE(editor.reopened.empty());
    EXPECT_FALSE(services_->messages.empty());
}

}  // namespace
}  // namespace halvex
