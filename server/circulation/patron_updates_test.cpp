// The stand-in's patron updates over the client's own connection: kept
// server fields, hashed secrets with tokens, refusals kept in a record
// state and found again on "IR-Extend-1", locks, permissions and deletes.

#include "server/circulation/patron_updates.h"

#include <gtest/gtest.h>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

using testing::TClient;

// The cast yields null for an empty message or one of another class. The pointer is borrowed, so
// the tests hold each reply in a variable while they read from it.
const TXarPDU* PatronPdu(const std::unique_ptr<TXarMessage>& message)
{
    return dynamic_cast<const TXarPDU*>(message.get());
}

// The stored patron with its fields changed by edit.
std::string EditedPatron(TCatalogue& catalogue, int64_t id, const std::function<void(TIsoRecord&)>& edit)
{
    // Starts from the server's own record, so a test sends a full patron in which only the edited
    // fields differ. A missing patron fails the test here and gives an empty string.
    std::optional<TIsoRecord> record = ParseIso(DemoPatronRecord(catalogue, id));
    EXPECT_TRUE(record) << id;
    if (!record) return {};
    edit(*record);
    return BuildIso(*record);
}

// Removes every field with the tag before setting one, so a repeated field of the stored patron
// cannot stay beside the test's value.
void SetField(TIsoRecord& record, const std::string& tag, const std::string& data)
{
    std::erase_if(record.Fields, [&](const TIsoField& field) { return field.Tag == tag; });
    record.Set(tag, data);
}

// Reads the desk's column itself, since it is written separately from patron_secrets; an unknown
// patron gives an empty hash.
std::string DeskPinHash(TCatalogue& catalogue, int64_t id)
{
    std::string hash;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT pin_hash FROM patrons WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) hash = find.Text(0);
    });
    return hash;
}

// One server serves the whole suite, so changes to its patrons last from test to test. The tests
// therefore edit different patrons: 2 for the replace, 3 for refusals, 4 for state searches, 5 for
// lock and delete, 6 for permissions. A new test that edits a patron does best with another
// number.
class PatronUpdates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCirculationClasses();
        server_ = new testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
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
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too. The refusal lies in the shared server's database, so if
        // left set it would refuse the saves of the tests that follow.
        SetSearchUI(nullptr);
        SetPatronRefusal(Catalogue(), 0);
    }
    static TCatalogue& Catalogue() { return server_->Catalogue(); }

    // The state records a term on "IR-Extend-1" finds.
    static TAPISearchPtr StateSearch(TClient& client, int use, const std::string& term)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(client.Link(), kStateRecordsDatabase, 20, use, term);
        search->Execute();
        return search;
    }

    static testing::TTestServer* server_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
};
testing::TTestServer* PatronUpdates::server_ = nullptr;

// Sends a forged history, stamp and entry date together with ordinary edits in one save, which
// shows both that the server's fields win and that the client's get through. The second save
// returns the stored record as it is, with tokens only.
TEST_F(PatronUpdates, ReplaceKeepsTheServersFieldsAndHashesNewSecretsIntoTokens)
{
    const std::optional<TIsoRecord> before = ParseIso(DemoPatronRecord(Catalogue(), 2));
    ASSERT_TRUE(before);
    const std::string sent = EditedPatron(Catalogue(), 2, [](TIsoRecord& r) {
        SetField(r, "039", DataField("  ", {{'a', "19990101"}, {'b', "mallory"}}));
        SetField(r, "042", DataField("  ", {{'a', "20240101"}, {'b', "20301231"}, {'e', "199901010000"}}));
        // Changes the date alone and keeps the rest of 008.
        r.Set("008", "19990101" + r.Find("008")->Data.substr(8));
        SetField(r, "019", DataField("  ", {{'a', "4321"}}));
        // The barcode stays the patron's own, which the id test in CheckPatron lets pass; $b is
        // the new secret.
        SetField(r, "015", DataField("  ", {{'a', r.Subfield("015", 'a')}, {'b', "open sesame"}, {'f', "20301231"}}));
        SetField(r, "100", DataField("  ", {{'a', "Renamed"}, {'h', "Ann"}}));
    });
    TClient alice(server_->Port(), "alice", "secret");
    auto reply = alice.Update(2, "2", sent);
    TExtendedServicesValidator saved(PatronPdu(reply));
    ASSERT_TRUE(saved.GetSuccess());
    EXPECT_EQ(saved.GetRecordId(), "2");
    // The server's note is "2 105 Patron replaced". Its first word comes back as the record id, so
    // what is left begins with the type code.
    EXPECT_EQ(saved.GetRecordNote().substr(0, 4), "105 ");

    const std::optional<TIsoRecord> after = ParseIso(DemoPatronRecord(Catalogue(), 2));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Subfield("100", 'a'), "Renamed");
    EXPECT_EQ(after->Find("039")->Data, before->Find("039")->Data);
    EXPECT_EQ(after->Subfield("042", 'e'), before->Subfield("042", 'e'));
    // 042 $b is the client's to change and only $e is restored, so the two subfields of one field
    // are checked apart.
    EXPECT_EQ(after->Subfield("042", 'b'), "20301231");
    EXPECT_EQ(after->Find("008")->Data.substr(0, 8), before->Find("008")->Data.substr(0, 8));
    EXPECT_EQ(after->Find("001")->Data, "2");
    // Only tokens stand for the secrets; their hashes verify the plain values.
    EXPECT_EQ(after->Subfield("019", 'a'), "");
    EXPECT_EQ(after->Subfield("015", 'b'), "");
    const std::string pinToken = after->Subfield("019", 'b');
    const std::string passwordToken = after->Subfield("015", 'c');
    ASSERT_EQ(pinToken.substr(0, 5), "enc2:");
    ASSERT_EQ(passwordToken.substr(0, 5), "enc2:");
    // value_or gives an empty hash for an unknown token, so the check does not read an empty
    // optional.
    EXPECT_TRUE(VerifyPassword("4321", PatronSecretHash(Catalogue(), pinToken).value_or("")));
    EXPECT_TRUE(VerifyPassword("open sesame", PatronSecretHash(Catalogue(), passwordToken).value_or("")));
    // StoreSecrets writes the PIN's hash twice, under its token and in the desk's row; this is the
    // second copy.
    EXPECT_TRUE(VerifyPassword("4321", DeskPinHash(Catalogue(), 2)));
    const std::string stored = DemoPatronRecord(Catalogue(), 2);
    // Searches the raw record, so a plain value left in some other field or subfield would show up
    // too.
    EXPECT_EQ(stored.find("open sesame"), std::string::npos);
    EXPECT_EQ(stored.find("4321"), std::string::npos);

    // Sent back with the tokens alone: the secrets stay as they are.
    auto again = alice.Update(2, "2", stored);
    ASSERT_TRUE(TExtendedServicesValidator(PatronPdu(again)).GetSuccess());
    const std::optional<TIsoRecord> unchanged = ParseIso(DemoPatronRecord(Catalogue(), 2));
    // With no plain subfield in the record ReplaceSecrets makes nothing new, so the very same
    // tokens must come back.
    EXPECT_EQ(unchanged->Subfield("019", 'b'), pinToken);
    EXPECT_EQ(unchanged->Subfield("015", 'c'), passwordToken);
    EXPECT_TRUE(VerifyPassword("4321", DeskPinHash(Catalogue(), 2)));
}

// Each case saves patron 3 and must leave it as it was. A refusal replaces the copy kept by the
// case before, so the search for "3 105" has to find exactly one record every time.
TEST_F(PatronUpdates, RefusedSavesStoreNothingAndAreKeptInState2)
{
    // Taken from patron 1's record, so the case does not depend on the barcodes the demo happens
    // to use.
    const std::string otherBarcode = ParseIso(DemoPatronRecord(Catalogue(), 1))->Subfield("015", 'a');
    // Each edit but the last breaks one rule: "12" has 2 digits where 4 are needed, "123456789"
    // has 9 where 8 are allowed, and "12a4" has a fitting length but a letter. The last is refused
    // by Forced alone, which is 0 in the others.
    struct TCase {
        const char* Name;
        std::function<void(TIsoRecord&)> Edit;
        int Forced;
        int Condition;
    } cases[] = {
        {"short PIN", [](TIsoRecord& r) { SetField(r, "019", DataField("  ", {{'a', "12"}})); }, 0, 5395},
        {"long PIN", [](TIsoRecord& r) { SetField(r, "019", DataField("  ", {{'a', "123456789"}})); }, 0, 5396},
        {"letters in the PIN", [](TIsoRecord& r) { SetField(r, "019", DataField("  ", {{'a', "12a4"}})); }, 0, 5397},
        {"another's barcode",
         [&](TIsoRecord& r) { SetField(r, "015", DataField("  ", {{'a', otherBarcode}, {'f', "20301231"}})); }, 0,
         5311},
        {"another's reading program",
         [](TIsoRecord& r) { SetField(r, "303", DataField("  ", {{'a', "SUM"}, {'c', "RP-0001"}})); }, 0, 5400},
        {"the refusal switch", [](TIsoRecord& r) { SetField(r, "100", DataField("  ", {{'a', "Kept"}})); }, 5311,
         5311},
    };
    TClient alice(server_->Port(), "alice", "secret");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set in each round, also to 0, so a forced code holds for its own case only.
        SetPatronRefusal(Catalogue(), c.Forced);
        const std::string before = DemoPatronRecord(Catalogue(), 3);
        auto reply = alice.Update(2, "3", EditedPatron(Catalogue(), 3, c.Edit));
        TExtendedServicesValidator refused(PatronPdu(reply));
        EXPECT_FALSE(refused.GetSuccess());
        EXPECT_TRUE(refused.HasDiagnostic(c.Condition));
        // The answer names the kept record, so the client can find it.
        EXPECT_EQ(refused.GetRecordId(), "3");
        EXPECT_EQ(refused.GetRecordNote().substr(0, 4), "105 ");
        // Compares the whole serialized record, so a change in whichever field would show.
        EXPECT_EQ(DemoPatronRecord(Catalogue(), 3), before);

        TAPISearchPtr state = StateSearch(alice, 7, "3 105");
        ASSERT_EQ(state->GetResultCount(), 1);
        auto* package = dynamic_cast<TXarTaskPackageRecord*>(state->FindRecord(1));
        ASSERT_NE(package, nullptr) << state->FindRecord(1)->ClassName();
        EXPECT_EQ(package->GetRecordState(), 2);
        EXPECT_EQ(package->GetUserId(), "alice");
        const TXarUpdateRecordStructure& kept = package->AsUpdate().GetRecord(0);
        ASSERT_GT(kept.GetDiagnosticCount(), 0);
        // The code comes back from the condition column of patron_states, so this covers its way
        // into the table and out again.
        EXPECT_EQ(kept.GetDiagnostic(0)->GetCondition(), c.Condition);
    }
    // The PIN refused never reached the kept record.
    Catalogue().WithDatabase([&](sqlite3* db) {
        TStatement kept(db, "SELECT marc FROM patron_states");
        int rows = 0;
        for (; kept.Step(); ++rows) EXPECT_EQ(kept.Text(0).find("123456789"), std::string::npos);
        // Without a row the loop above would check nothing and still pass.
        EXPECT_GT(rows, 0);
    });
}

// The one refused save of patron 4 is what the cases look for. Other tests may have left kept
// records in the same table, so the cases ask whether patron 4's is among the results and not how
// many there are.
TEST_F(PatronUpdates, StateSearchTerms)
{
    TClient alice(server_->Port(), "alice", "secret");
    // A forced code refuses even a record that breaks no rule, which is why the edit below can be
    // empty.
    SetPatronRefusal(Catalogue(), 5369);
    alice.Update(2, "4", EditedPatron(Catalogue(), 4, [](TIsoRecord&) {}));
    SetPatronRefusal(Catalogue(), 0);
    const std::string today = UtcTimestamp().substr(0, 8);
    // Found tells whether patron 4's record is expected. "4 101" has the right number but another
    // type code, so the comparison of the whole key fails; 2002 and 2005 are accepted uses that
    // find nothing.
    struct TCase {
        int Use;
        std::string Term;
        bool Found;
    } cases[] = {
        {7, "4 105", true},   {7, "105", true},       {7, "4 101", false}, {1, "alice", true},
        {1, "bob", false},    {2001, "2", true},      {2001, "3", false},  {2003, "Patron", true},
        {2003, "Bib", false}, {2002, "a", false},     {2005, "7", false},
    };
    for (const TCase& c : cases) {
        TAPISearchPtr search = StateSearch(alice, c.Use, c.Term);
        bool found = false;
        // Records count from 1. The note starts with the kept key, and rfind with position 0
        // matches at the front only, so "14 105" does not pass for "4 105".
        for (int i = 1; i <= search->GetResultCount(); ++i)
            if (auto* p = dynamic_cast<TXarTaskPackageRecord*>(search->FindRecord(i)))
                found = found || p->AsUpdate().GetRecord(0).GetCorrelationNote().rfind("4 105", 0) == 0;
        EXPECT_EQ(found, c.Found) << c.Use << " " << c.Term;
    }
    // Dates: from today on, and up to yesterday.
    TTermQuery from;
    // Calls the server's function directly, because StateSearch takes no relation. Relation 4
    // becomes ">=", which includes today's own records.
    from.Use = 3;
    from.Relation = 4;
    from.Term = today;
    EXPECT_FALSE(SearchStateRecords(Catalogue(), from).empty());
    TTermQuery until;
    until.Use = 3;
    // Relation 2 becomes "<="; the date in 2000 lies before anything this server has kept, so the
    // result is empty.
    until.Relation = 2;
    until.Term = "20000101";
    EXPECT_TRUE(SearchStateRecords(Catalogue(), until).empty());
}

TEST_F(PatronUpdates, NewPatronsGetANumberDatesAndTheirRefusalAKeyOfItsOwn)
{
    // Has neither 042 nor 015 $f, so the stamp and the expiry found later can only be the
    // server's. The date in 008 is there to be overwritten.
    TIsoRecord fresh;
    fresh.Leader = "00000nPa  2200000   4500";
    fresh.Fields = {{"008", "20000101" + std::string("0a0000010101")},
                    {"015", DataField("  ", {{'a', "29999000000017"}})},
                    {"019", DataField("  ", {{'a', "9876"}})},
                    {"030", DataField("  ", {{'a', "A"}})},
                    {"100", DataField("  ", {{'a', "Newcomer"}, {'h', "Nell"}})}};
    TClient alice(server_->Port(), "alice", "secret");
    // For action 1 the server ignores the id sent and assigns a number, which the reply then
    // carries.
    auto reply = alice.Update(1, kNewRecordId, BuildIso(fresh));
    TExtendedServicesValidator inserted(PatronPdu(reply));
    ASSERT_TRUE(inserted.GetSuccess());
    const int64_t id = std::stoll(inserted.GetRecordId());
    const std::optional<TIsoRecord> stored = ParseIso(DemoPatronRecord(Catalogue(), id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Find("001")->Data, std::to_string(id));
    // Twelve characters are yyyymmddhhnn, the time to the minute; the expiry below is a plain date
    // of eight.
    EXPECT_EQ(stored->Subfield("042", 'e').size(), 12u);
    EXPECT_EQ(stored->Subfield("015", 'f').size(), 8u);
    EXPECT_NE(stored->Find("008")->Data.substr(0, 8), "20000101");
    EXPECT_TRUE(VerifyPassword("9876", DeskPinHash(Catalogue(), id)));
    Catalogue().WithDatabase([&](sqlite3* db) {
        // Finds the patron by barcode, to show that the desk row and the record carry the same
        // number.
        TStatement desk(db, "SELECT id FROM patrons WHERE barcode = '29999000000017'");
        ASSERT_TRUE(desk.Step());
        EXPECT_EQ(desk.Int(0), id);
    });

    // The same barcode again: refused and kept under a key of its own.
    auto again = alice.Update(1, kNewRecordId, BuildIso(fresh));
    // The first insert gave the barcode to a patron, and with id -1 CheckPatron excludes nobody,
    // so the same record now counts as a duplicate.
    TExtendedServicesValidator refused(PatronPdu(again));
    EXPECT_FALSE(refused.GetSuccess());
    EXPECT_TRUE(refused.HasDiagnostic(5311));
    ASSERT_EQ(refused.GetRecordId().substr(0, 1), "S");
    EXPECT_EQ(StateSearch(alice, 7, refused.GetRecordId() + " 105")->GetResultCount(), 1);
}

// The desk's name of a new patron: the workform's one 100 $a ("Reader, Ann")
// as typed, a first name in $h before the last.
TEST_F(PatronUpdates, ANewPatronsDeskNameHasNoBlankInFront)
{
    struct TCase {
        const char* Barcode;
        std::vector<std::pair<char, std::string>> Name;
        const char* Desk;
    } cases[] = {
        {"29999000000025", {{'a', "Reader, Ann"}}, "Reader, Ann"},
        {"29999000000033", {{'a', "Newcomer"}, {'h', "Nell"}}, "Nell Newcomer"},
    };
    TClient alice(server_->Port(), "alice", "secret");
    for (const TCase& c : cases) {
        TIsoRecord fresh;
        fresh.Leader = "00000nPa  2200000   4500";
        fresh.Fields = {{"015", DataField("  ", {{'a', c.Barcode}})},
                        {"030", DataField("  ", {{'a', "A"}})},
                        {"100", DataField("  ", c.Name)},
                        {"270", DataField("1 ", {{'a', "1 Lane"}, {'b', "Town"}})}};
        auto reply = alice.Update(1, kNewRecordId, BuildIso(fresh));
        TExtendedServicesValidator inserted(PatronPdu(reply));
        ASSERT_TRUE(inserted.GetSuccess()) << c.Desk;
        Catalogue().WithDatabase([&](sqlite3* db) {
            // Insert hands AddPatron no address, so street shows that UpdateDeskRow ran on the
            // saved record.
            TStatement desk(db, "SELECT name, street, marc FROM patrons WHERE barcode = ?");
            desk.Bind(1, std::string(c.Barcode));
            ASSERT_TRUE(desk.Step());
            EXPECT_EQ(desk.Text(0), c.Desk);
            // The desk's record is the one saved, with its address.
            EXPECT_EQ(desk.Text(1), "1 Lane");
            // The literal is split because a hex escape takes all hex digits that follow: in one
            // piece, "\x1fa1" would be read as a single character code.
            EXPECT_NE(desk.Text(2).find("\x1f" "a1 Lane"), std::string::npos) << c.Desk;
        });
        const std::optional<TIsoRecord> stored = ParseIso(DemoPatronRecord(Catalogue(), std::stoll(inserted.GetRecordId())));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Subfield("270", 'a'), "1 Lane") << c.Desk;
        // The catalogue opens the saved patron by its number, as after a save
        // from the editor.
        TAPISearchPtr opened = TAPISearch::CreateTermSearch(alice.Link(), "Default", 1, 12105, inserted.GetRecordId());
        opened->Execute();
        ASSERT_EQ(opened->GetResultCount(), 1) << c.Desk;
        ASSERT_NE(opened->FindRecord(1), nullptr);
        // A patron information record: the Patron Information window shows it.
        auto* information = dynamic_cast<TXarRecExt2709*>(opened->FindRecord(1));
        ASSERT_NE(information, nullptr) << c.Desk;
        EXPECT_EQ(information->PatronBarcode(), c.Barcode);
    }
}

// A new patron saved from the workform, which has no 030: the desk lends
// to it as an adult, and its record says so; a type given stays.
TEST_F(PatronUpdates, ANewPatronsRecordNamesTheTypeTheDeskGivesIt)
{
    // The first case must end with the default type of TPatronData; the second shows that this
    // default does not replace a type the client sent.
    struct TCase {
        const char* Barcode;
        const char* Type;  // "" for no 030
        const char* Stored;
    } cases[] = {{"29999000000041", "", "A"}, {"29999000000058", "C", "C"}};
    TClient alice(server_->Port(), "alice", "secret");
    for (const TCase& c : cases) {
        TIsoRecord fresh;
        fresh.Leader = "00000nPa  2200000   4500";
        fresh.Fields = {{"015", DataField("  ", {{'a', c.Barcode}})}, {"100", DataField("  ", {{'a', "Typeless, Tom"}})}};
        if (*c.Type) fresh.Set("030", DataField("  ", {{'a', c.Type}}));
        auto reply = alice.Update(1, kNewRecordId, BuildIso(fresh));
        TExtendedServicesValidator inserted(PatronPdu(reply));
        ASSERT_TRUE(inserted.GetSuccess()) << c.Barcode;
        const std::optional<TIsoRecord> stored = ParseIso(DemoPatronRecord(Catalogue(), std::stoll(inserted.GetRecordId())));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Subfield("030", 'a'), c.Stored) << c.Barcode;
        Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement desk(db, "SELECT type, marc FROM patrons WHERE barcode = ?");
            desk.Bind(1, std::string(c.Barcode));
            ASSERT_TRUE(desk.Step());
            EXPECT_EQ(desk.Text(0), c.Stored);
            // The desk row holds its own copy of the record, so the type is checked in three
            // places: the stored record, the type column and this copy.
            const std::optional<TIsoRecord> shown = ParseIso(desk.Text(1));
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->Subfield("030", 'a'), c.Stored) << c.Barcode;
        });
    }
}

// Follows one lock through its life: taken by a search, in the way of another session, then given
// up by its holder. The steps build on each other, as the second client's delete works only once
// the first has released the patron.
TEST_F(PatronUpdates, LockReleaseAndDelete)
{
    // Both clients log in as the same user, so the lock has to tell sessions apart and not names.
    TClient alice(server_->Port(), "alice", "secret");
    TClient librarian(server_->Port(), "alice", "secret");
    // Opened for modification from the catalogue's database, as the editors do.
    TAPISearchPtr open = TAPISearch::CreateTermSearch(alice.Link(), "Default", 1, 12, "105:5");
    // Attribute 7 with value 1 asks for the lock, so it has to be in the request before Execute.
    open->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    open->Execute();
    ASSERT_EQ(open->GetResultCount(), 1);
    ASSERT_NE(open->FindRecord(1), nullptr);
    ASSERT_NE(open->FindRecord(1)->GetMARCRecord(), nullptr);
    EXPECT_TRUE(Catalogue().GetLocks().IsLocked(TRecordLocks::TKind::Patron, 5));

    const std::string record = DemoPatronRecord(Catalogue(), 5);
    auto blocked = librarian.Update(2, "5", record);
    TExtendedServicesValidator locked(PatronPdu(blocked));
    EXPECT_FALSE(locked.GetSuccess());
    EXPECT_TRUE(locked.HasDiagnostic(2));
    auto deleteBlocked = librarian.Update(3, "5", record);
    // Delete meets the same lock check as replace, before Delete looks at the patron or its loans.
    EXPECT_TRUE(TExtendedServicesValidator(PatronPdu(deleteBlocked)).HasDiagnostic(2));

    // The holder's release gives it free.
    auto released = alice.Update(5, "5", record);
    EXPECT_TRUE(TExtendedServicesValidator(PatronPdu(released)).GetSuccess());
    // Asks the lock table itself, as a successful answer alone would not prove the release.
    EXPECT_FALSE(Catalogue().GetLocks().IsLocked(TRecordLocks::TKind::Patron, 5));

    // The clerk may edit patrons but not delete them.
    TClient clerk(server_->Port(), "bob", "builder");
    auto refused = clerk.Update(3, "5", record);
    // The patron is no longer locked, so the permission alone explains this refusal.
    EXPECT_TRUE(TExtendedServicesValidator(PatronPdu(refused)).HasDiagnostic(223));
    EXPECT_FALSE(DemoPatronRecord(Catalogue(), 5).empty());

    auto deleted = librarian.Update(3, "5", record);
    ASSERT_TRUE(TExtendedServicesValidator(PatronPdu(deleted)).GetSuccess());
    EXPECT_TRUE(DemoPatronRecord(Catalogue(), 5).empty());
    // The key query on the patrons' database must come back empty as well, so the delete shows in
    // searches and not only in the record.
    TAPISearchPtr gone = TAPISearch::CreateTermSearch(alice.Link(), "DEFAULT-P", 1, 12, "105:5");
    gone->Execute();
    EXPECT_EQ(gone->GetResultCount(), 0);
}

TEST_F(PatronUpdates, APatronWithLoansIsNotDeleted)
{
    // Ben's loans (the demo's) keep him.
    std::optional<int64_t> ben;
    // Any loan still out will do. The demo has to contain one; the ASSERT below ends the test if
    // it does not.
    Catalogue().WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT patron FROM loans WHERE returned_at IS NULL LIMIT 1");
        if (find.Step()) ben = find.Int(0);
    });
    ASSERT_TRUE(ben);
    TClient alice(server_->Port(), "alice", "secret");
    auto reply = alice.Update(3, std::to_string(*ben), DemoPatronRecord(Catalogue(), *ben));
    EXPECT_FALSE(TExtendedServicesValidator(PatronPdu(reply)).GetSuccess());
    // Delete returns before its first DELETE statement when a loan is open, so the record must
    // still be there.
    EXPECT_FALSE(DemoPatronRecord(Catalogue(), *ben).empty());
}

TEST_F(PatronUpdates, ThePatronPermissionsDecide)
{
    TParameterTable parameters;
    // The adjacent literals form one text of two lines, one for each profile: desk may edit but
    // not delete, reader may not edit.
    parameters.LoadText("0 9/desk tree [\"recordAccess.patron.edit\" 1] [\"recordAccess.patron.delete\" 0]\n"
                        "0 9/reader tree [\"recordAccess.patron.edit\" 0]\n",
                        "permissions");
    const std::string record = DemoPatronRecord(Catalogue(), 6);
    TServiceUser desk{"dora", "desk"};
    TServiceUser reader{"rita", "reader"};
    // Calls UpdatePatron directly to hand in these parameters. Action 3 is judged by the delete
    // permission and action 2 by the edit one, so the same profile is refused the first and
    // granted the second.
    EXPECT_EQ(UpdatePatron(Catalogue(), &parameters, desk, 3, "6", record, false).Condition, 223);
    EXPECT_EQ(UpdatePatron(Catalogue(), &parameters, reader, 2, "6", record, false).Condition, 223);
    EXPECT_TRUE(UpdatePatron(Catalogue(), &parameters, desk, 2, "6", record, false).Success);
    EXPECT_FALSE(DemoPatronRecord(Catalogue(), 6).empty());
}

TEST(PatronUpdatesProgram, TheRefusalSwitchTakesACode)
{
    // "x" is no code, so the program has to end with exit code 2 and name the switch in its
    // output.
    const auto usage = testing::RunProcess({HALVEX_SERVER_EXE, "--patron-diag", "x"}, 10000);
    EXPECT_EQ(usage.ExitCode, 2) << usage.Output;
    EXPECT_NE(usage.Output.find("--patron-diag"), std::string::npos) << usage.Output;
}

}  // namespace
// The demo's PINs are stored hashed beforehand: each must verify against
// its plain PIN and only that.
TEST(DemoPins, EachDemoPatronsStoredPinVerifies)
{
    // A server of its own, because the suite's shared one may hold PINs that its tests have
    // changed.
    testing::TTestServer server;
    server.Catalogue().Circulation().LoadDemo();
    for (char digit = '1'; digit <= '7'; ++digit) {
        // Digit '3' gives the barcode "P0003", and std::string(4, digit) below gives a PIN of four
        // 3s.
        const std::string barcode = std::string("P000") + digit;
        std::string hash;
        server.Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement find(db, "SELECT pin_hash FROM patrons WHERE barcode = ?");
            find.Bind(1, barcode);
            if (find.Step()) hash = find.Text(0);
        });
        EXPECT_TRUE(VerifyPassword(std::string(4, digit), hash)) << barcode;
        // A check that accepted every PIN would pass the line above; four zeros belong to none of
        // the seven patrons and must fail.
        EXPECT_FALSE(VerifyPassword("0000", hash)) << barcode;
    }
}

}  // namespace halvex::server
