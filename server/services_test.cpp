// The OPAC records, Update and the private services of the server, with the
// client's own classes (connection, search, extended services) on loopback
// and with yaz-client.

#include <gtest/gtest.h>

#include <fstream>

#include "client/protocol/cat/cat_task_packages.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/query.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::RunYazClient;
using testing::TTestServer;

// ------------------------------------------------------------ the tables

TEST(ElementSetNames, PartialFetchNames)
{
    // A single number stands for a range of one, so "I3" gives First 3 and Last 3. In "H2 HI3-5"
    // the range counts items and the 2 names the holdings record. Refused are a zero, a reversed
    // or open range, a missing holdings number and a number too big for an int.
    struct TCase {
        const char* Name;
        bool Known;
        TElementSetName::TKind Kind;
        int First, Last, Holdings;
    } cases[] = {
        {"B", true, TElementSetName::Brief, 0, 0, 0},      {"", true, TElementSetName::Full, 0, 0, 0},
        {"FA", true, TElementSetName::Full, 0, 0, 0},      {"I3", true, TElementSetName::Items, 3, 3, 0},
        {"I3-7", true, TElementSetName::Items, 3, 7, 0},   {"H2-4", true, TElementSetName::Holdings, 2, 4, 0},
        {"H2 HI3-5", true, TElementSetName::HoldingsItems, 3, 5, 2},
        {"H2 HI1", true, TElementSetName::HoldingsItems, 1, 1, 2},
        {"I0", false, TElementSetName::Full, 0, 0, 0}, {"I5-3", false, TElementSetName::Full, 0, 0, 0}, {"I3-", false, TElementSetName::Full, 0, 0, 0}, {"H HI1", false, TElementSetName::Full, 0, 0, 0}, {"X", false, TElementSetName::Full, 0, 0, 0}, {"I99999999999", false, TElementSetName::Full, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        const auto set = ParseElementSetName(c.Name);
        ASSERT_EQ(set.has_value(), c.Known) << c.Name;
        // A refused name has no set to compare; the kind and numbers in its row are only fillers.
        if (!set) continue;
        EXPECT_EQ(set->Kind, c.Kind) << c.Name;
        EXPECT_EQ(set->First, c.First) << c.Name;
        EXPECT_EQ(set->Last, c.Last) << c.Name;
        EXPECT_EQ(set->HoldingsNumber, c.Holdings) << c.Name;
    }
}

TEST(CannedReplies, DemoFileLoadsAndBadLinesAreRefused)
{
    TCannedReplies demo;
    demo.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/canned-replies.txt");
    EXPECT_GE(demo.GetPackageCount(), 30u);
    // Starts as the opposite of what the first lookup must report, so the check shows that FindPdu
    // writes it. Operation 1 of family 5 has its own line; 99 has none and gets the family's
    // fallback.
    bool fallback = true;
    EXPECT_NE(demo.FindPdu(5, 1, fallback), nullptr);
    EXPECT_FALSE(fallback);
    EXPECT_NE(demo.FindPdu(5, 99, fallback), nullptr);
    EXPECT_TRUE(fallback);

    const char* bad[] = {
        "es 1.2.3 1",                                   // no such package
        "es 1.2.840.10003.9.1000.24.1 7",               // operation status
        "es 1.2.840.10003.9.1000.24.1 1 9=true",        // no field 9
        "es 1.2.840.10003.9.1000.24.1 1 1=\"yes\"",     // a Boolean is no text
        "pdu 8 1 2",                                    // no family 8
        "pdu 5 1 99",                                   // no operation 99
        "pdu 5 * 2",                                    // fallback without its diagnostic
        "pdu 5 * 2 diag=1",                             // field 1 holds no diagnostic
        "pdu 5 1 2 1=\"open",                           // quote
        "hello",
    };
    for (const char* line : bad) {
        // A fresh table for each line, so that every refusal is due to that line alone and the
        // message names it.
        TCannedReplies table;
        EXPECT_THROW(table.LoadText(line, "t"), ECannedReplyError) << line;
    }
}

// --------------------------------------------------------- the client

using testing::TClient;

// Gives a borrowed view of the reply, or null when the message is not a PDU; the reply keeps the
// ownership.
const TXarPDU* Pdu(const std::unique_ptr<TXarMessage>& message)
{
    return dynamic_cast<const TXarPDU*>(message.get());
}

// The smallest title the tests need: an 008 and a 245 with indicators 1 and 0. It has no 001, so a
// 001 in the stored record must come from the server.
std::string TitleRecord(const std::string& title)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"008", "061215s2026    xx            000 0 eng d"});
    record.Fields.push_back({"245", DataField("10", {{'a', title}})});
    return BuildIso(record);
}

// Counts the titles found under one use. The tests use 4 for title words and 12101 for a record
// number. One record is asked for, but the count covers the whole result set.
int Hits(TClient& client, int use, const std::string& term)
{
    auto search = TAPISearch::CreateTermSearch(client.Link(), "", 1, use, term);
    search->Execute();
    return search->GetResultCount();
}

// One server serves the whole suite, because filling and starting it is slow. Records inserted by
// one test are therefore still there for the next, so each test needs title words of its own and
// must not count on an untouched catalogue.
class ServerServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TTestServer({}, true, true); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        // A new collector for each test, so Errors holds just the messages of the running one.
        // TearDown takes it out again, because the search UI is global and would otherwise outlast
        // the test.
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
    }
    void TearDown() override { SetSearchUI(nullptr); }

    static TTestServer* server_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
};
TTestServer* ServerServices::server_ = nullptr;

TEST_F(ServerServices, OPACRecordWithHoldingsAndItems)
{
    TClient client(server_->Port(), "alice", "secret");
    ASSERT_TRUE(client.Connection().IsInitialized());
    // Use 7 asks for "FA" in both sets: the whole title comes with the search.
    auto search = TAPISearch::CreateTermSearch(client.Link(), "", 10, 1016, "halvexgen");
    search->Execute();
    // The text after a check is evaluated only when the check fails. A search may fail without a
    // message, hence the test for an empty list before the first entry is read.
    ASSERT_EQ(search->GetState(), ssReady) << (ui_->Errors.empty() ? "" : ui_->Errors[0]);
    search->Refresh(2, "F");
    auto* opac = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(2));
    ASSERT_NE(opac, nullptr) << search->FindRecord(2)->ClassName();
    ASSERT_NE(opac->GetMARCRecord(), nullptr);
    // The expected numbers come straight from the catalogue, past the protocol. Its result list
    // counts from 0, so [1] is the record the client calls 2.
    const TTitleCopies copies = server_->Catalogue().GetCopies(
        server_->Catalogue().Search({kUseAny, 3, false, false, false, false, false, "halvexgen"})[1]);
    // Without this a title with no items would pass the count below with 0 on both sides, and
    // GetItem(1) would have nothing to show.
    ASSERT_GT(copies.Items.size(), 0u);
    EXPECT_EQ(opac->GetItemCount(), static_cast<int>(copies.Items.size()));
    ASSERT_EQ(opac->GetHoldingsCount(), static_cast<int>(copies.Holdings.size()));
    EXPECT_FALSE(opac->IsMasked());
    // The client numbers holdings and their items from 1, the catalogue's vector from 0: holdings
    // record h belongs to copies.Holdings[h - 1].
    for (int h = 1; h <= opac->GetHoldingsCount(); ++h) {
        TXarRecord* holdings = opac->GetHoldingsRecord(h);
        ASSERT_NE(holdings, nullptr) << h;
        ASSERT_NE(holdings->GetMARCRecord(), nullptr);
        EXPECT_EQ(opac->GetHoldingsItemCount(h), static_cast<int>(copies.Holdings[h - 1].Items.size()));
        for (int n = 1; n <= opac->GetHoldingsItemCount(h); ++n) EXPECT_NE(opac->GetHoldingsItem(h, n), nullptr);
    }
    TXarOvelItemRecord* item = opac->GetItem(1);
    ASSERT_NE(item, nullptr);
    // Counts alone could agree with the wrong items inside, so the barcode under tag (4,25) of the
    // first item is compared with the stored one.
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 25, -1, false, item->GetElement()), copies.Items[0].Barcode);
}

TEST_F(ServerServices, PartialFetchIsMergedIntoTheBriefRecord)
{
    TClient client(server_->Port(), "alice", "secret");
    // The medium set is "B": the records come without items and holdings.
    auto search = TAPISearch::CreateTermSearch(client.Link(), "", 5, 4, "halvexgen");
    search->Execute();
    ASSERT_EQ(search->GetState(), ssReady);
    // A title with two holdings records (odd numbers have two).
    TXarOvelOPACRecord* opac = nullptr;
    // The loop ends at the first title with two holdings records, which is needed to fetch the
    // items of a second one below. The holdings count is already known from the brief record,
    // before the holdings themselves are sent.
    for (std::uint32_t p = 1; p <= 6 && !opac; ++p) {
        auto* candidate = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(p));
        ASSERT_NE(candidate, nullptr) << p;
        if (candidate->GetHoldingsCount() == 2) opac = candidate;
    }
    ASSERT_NE(opac, nullptr);
    // The item reader shows what has arrived and fetches nothing, unlike GetItem of the record
    // itself, so the test can look without changing the state.
    EXPECT_EQ(opac->GetItemReader().GetItem(1), nullptr);  // not sent yet
    // The element set name that the next fetch would ask for. It begins with item 1; whether a
    // range follows, as in I1-7, is left open here.
    const std::string name = opac->MissingItemsName(1);
    EXPECT_EQ(name.substr(0, 2), "I1");
    TXarOvelItemRecord* first = opac->GetItem(1);  // fetched and merged
    ASSERT_NE(first, nullptr);
    EXPECT_NE(opac->GetItem(opac->GetItemCount()), nullptr);
    // The second holdings record is asked for before the first, so a merge that simply appended
    // what comes in would not get by unnoticed.
    ASSERT_NE(opac->GetHoldingsRecord(2), nullptr);
    EXPECT_NE(opac->GetHoldingsRecord(1), nullptr);
    EXPECT_NE(opac->GetHoldingsItem(2, 1), nullptr);
    // The merged record must be back in its normal state, with no error shown on the way.
    // Errors[0] is read only if the check fails, and then there is an entry.
    EXPECT_EQ(opac->GetRecordState(), 0);
    EXPECT_TRUE(ui_->Errors.empty()) << ui_->Errors[0];
}

TEST_F(ServerServices, PagingThroughThousandsOfHits)
{
    TClient client(server_->Port(), "alice", "secret");
    // Asks for as many records as were generated, so the whole result has to be there after
    // Execute, without later fetches.
    auto search = TAPISearch::CreateTermSearch(client.Link(), "", kGeneratedRecordCount, 21, kGeneratedKeyword);
    search->Execute();
    ASSERT_EQ(search->GetState(), ssReady) << (ui_->Errors.empty() ? "" : ui_->Errors[0]);
    ASSERT_GE(search->GetResultCount(), 2500);
    EXPECT_FALSE(search->HasMissingRecords());
    for (std::uint32_t p = 1; p <= static_cast<std::uint32_t>(search->GetResultCount()); ++p)
        ASSERT_NE(search->FindRecord(p), nullptr) << p;
    // One present request asks for 1000 records at most, so 2500 hits can't come in a single one:
    // the client has to page, and the loop above shows that no page left a gap.
    EXPECT_LE(search->GetPresentRequest().GetInteger(2), 1000);
}

TEST_F(ServerServices, KeywordSearchWithPiggyBackedRecordsAndReleaseInCallback)
{
    TClient client(server_->Port(), "alice", "secret");
    // The search gives up its unique_ptr here, since the callback releases it. After
    // ExecuteAndNotify this pointer must not be used again.
    TAPISearch* search = TAPISearch::CreateTermSearch(client.Link(), "", 20, 1016, kGeneratedKeyword).release();
    int calls = 0;
    search->ExecuteAndNotify(
        [&](TObject*, TObject*, TAPISearch* s) {
            ++calls;
            EXPECT_GE(s->GetResultCount(), 2500);
            // The medium-set present number came with the search response, the rest by a present.
            ASSERT_NE(s->GetSearchResponse(), nullptr);
            // The response itself brought the 20 records asked for at creation; record 21 is the
            // first that had to come by a present.
            EXPECT_EQ(s->GetSearchResponse()->GetInteger(2), 20);
            EXPECT_NE(s->FindRecord(21), nullptr);
            s->Release();
            // The released search can still be asked for its state inside the callback, so it is
            // destroyed only after the callback has returned.
            EXPECT_EQ(s->GetState(), ssReleased);
        },
        nullptr);
    EXPECT_EQ(calls, 1);  // and the search is gone (ASan would say otherwise)
}

TEST_F(ServerServices, UpdateRoundTrips)
{
    TClient alice(server_->Port(), "alice", "secret");
    const std::string title = "Zyxwvutsrq inserted through update";
    // The actions used in these tests are 1 to insert, 2 to replace, 3 to delete and 5 for a
    // special update. An insert passes kNewRecordId, and the server's answer tells the number it
    // gave.
    auto reply = alice.Update(1, kNewRecordId, TitleRecord(title));
    TExtendedServicesValidator inserted(Pdu(reply));
    ASSERT_TRUE(inserted.GetSuccess()) << (inserted.GetMessages().empty() ? "" : inserted.GetMessages()[0]);
    const std::string id = inserted.GetRecordId();
    ASSERT_GT(std::stoll(id), 0);
    EXPECT_EQ(inserted.GetRecordNote(), "101 Record inserted");
    // Found both by a title word and by its number, so the insert has reached the index as well as
    // the table.
    EXPECT_EQ(Hits(alice, 4, "zyxwvutsrq"), 1);
    EXPECT_EQ(Hits(alice, 12101, id), 1);
    const std::optional<TIsoRecord> stored = ParseIso(server_->Catalogue().GetRecord(std::stoll(id)));
    ASSERT_TRUE(stored && stored->Find("001"));
    // The record was sent without a 001; the server wrote the new number into it.
    EXPECT_EQ(stored->Find("001")->Data, id);

    reply = alice.Update(2, id, TitleRecord("Qwertyuiop replaced"));
    TExtendedServicesValidator replaced(Pdu(reply));
    EXPECT_TRUE(replaced.GetSuccess());
    EXPECT_EQ(replaced.GetRecordId(), id);
    // The old word has to leave the index together with the old text. Checking only the new word
    // would miss an entry left behind.
    EXPECT_EQ(Hits(alice, 4, "zyxwvutsrq"), 0);
    EXPECT_EQ(Hits(alice, 4, "qwertyuiop"), 1);

    // A clerk may not delete: diagnostic 223, nothing changes.
    TClient bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.Connection().IsInitialized());
    reply = bob.Update(3, id, "");
    TExtendedServicesValidator refused(Pdu(reply));
    EXPECT_FALSE(refused.GetSuccess());
    EXPECT_TRUE(refused.HasDiagnostic(223));
    // Asked through alice's session, so the answer shows the catalogue and not something bob's
    // refused session holds.
    EXPECT_EQ(Hits(alice, 4, "qwertyuiop"), 1);

    reply = alice.Update(3, id, "");
    TExtendedServicesValidator deleted(Pdu(reply));
    EXPECT_TRUE(deleted.GetSuccess());
    EXPECT_EQ(Hits(alice, 4, "qwertyuiop"), 0);
    EXPECT_FALSE(server_->Catalogue().HasRecord(std::stoll(id)));

    // A record that is not there: the task package says so per record.
    reply = alice.Update(2, id, TitleRecord("Nothing"));
    // The number was deleted just above, so this replace meets no record. A response with a task
    // package still comes, which is why the package is looked at before the validator is.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    ASSERT_NE(response, nullptr);
    ASSERT_NE(response->GetTaskPackage(), nullptr);
    const TXarUpdateTaskPackage& update = response->GetTaskPackage()->AsUpdate();
    // Two levels of status: 3 for the update as a whole and 4 for the one record in it. The
    // validator has to find diagnostic 224 down at the record, not in the response itself.
    EXPECT_EQ(update.GetUpdateStatus(), 3);
    ASSERT_EQ(update.GetRecordCount(), 1);
    EXPECT_EQ(update.GetRecord(0).GetRecordStatus(), 4);
    TExtendedServicesValidator missing(Pdu(reply));
    EXPECT_FALSE(missing.GetSuccess());
    EXPECT_TRUE(missing.HasDiagnostic(224));
}

TEST_F(ServerServices, TheLogShowsTheLoadOptionsARecordCameWith)
{
    TClient alice(server_->Port(), "alice", "secret");
    std::optional<TIsoRecord> record = ParseIso(TitleRecord("Loadoptionstitle"));
    ASSERT_TRUE(record);
    // Longer than the log's limit of 200 characters, to see the cut.
    const std::string longShelf(300, 'S');
    // The values carry blanks on purpose: the log must show them trimmed, as "$a LOADOPT $d 15 $L
    // 0".
    record->Fields.push_back({"999", DataField("  ", {{'a', " LOADOPT "}, {'d', " 15 "}, {'L', " 0"}})});
    record->Fields.push_back({"999", DataField("  ", {{'a', " LOADOPT "}, {'s', " " + longShelf}})});
    auto reply = alice.Update(1, kNewRecordId, BuildIso(*record));
    TExtendedServicesValidator inserted(Pdu(reply));
    ASSERT_TRUE(inserted.GetSuccess());
    std::vector<std::string> lines;
    // The log is shared by the suite, so the lines are picked by their text. What stands before
    // the first ": " is dropped, since it can't be foretold.
    for (const std::string& line : server_->Log())
        if (line.find("sent load options") != std::string::npos) lines.push_back(line.substr(line.find(": ") + 2));
    // The lead "$a LOADOPT $s " has 14 characters, so of the 314 in this text the log keeps the
    // first 200, with 186 of the 300 letters S.
    const std::string second = "$a LOADOPT $s " + longShelf;
    EXPECT_EQ(lines, (std::vector<std::string>{"alice sent load options: $a LOADOPT $d 15 $L 0",
                                               "alice sent load options: " + second.substr(0, 200)}));
    // The stored record keeps none of them.
    const std::optional<TIsoRecord> stored =
        ParseIso(server_->Catalogue().GetRecord(std::stoll(inserted.GetRecordId())));
    ASSERT_TRUE(stored);
    // Both 999 fields are instructions for loading, not part of the title, and must be gone from
    // what was stored.
    EXPECT_EQ(stored->Find("999"), nullptr);
}

TEST_F(ServerServices, MaskingQualifierReachesTheOPACRecord)
{
    TClient alice(server_->Port(), "alice", "secret");
    // A title of its own, because masking it would change what the other tests see of a shared
    // one.
    auto inserted = alice.Update(1, kNewRecordId, TitleRecord("Maskedtitleword"));
    TExtendedServicesValidator validator(Pdu(inserted));
    ASSERT_TRUE(validator.GetSuccess());
    const std::string id = validator.GetRecordId();
    {
        TXarESUpdateRequest request(&alice.Connection(), "Default");
        // A special update with a masking part. The title has to be sent along, although its text
        // is the same as the one stored.
        request.SetAction(5);
        request.SetMasking(true, 0, [](const std::string&) { return false; });
        request.AddSuppliedRecord(id, TMARCRecFactory::CreateRecord(TitleRecord("Maskedtitleword"),
                                                                    "1.2.840.10003.5.10").get());
        auto reply = alice.Connection().SendRequest(request);
        EXPECT_TRUE(TExtendedServicesValidator(Pdu(reply)).GetSuccess());
    }
    // A new search by number, so that the mask is read from the server's record and not from
    // anything the update request still holds.
    auto search = TAPISearch::CreateTermSearch(alice.Link(), "", 1, 12101, id);
    search->Execute();
    auto* opac = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(1));
    ASSERT_NE(opac, nullptr);
    EXPECT_TRUE(opac->IsMasked());
}

TEST_F(ServerServices, PrivatePackagesAnswerFromTheCannedTable)
{
    TClient alice(server_->Port(), "alice", "secret");
    TConnection& connection = alice.Connection();
    // An ASSERT in here leaves only the lambda: the test goes on with the next package, and the
    // name tells which one failed.
    auto check = [&](TXarPDU& request, const char* name) {
        auto reply = connection.SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        ASSERT_NE(response, nullptr) << name << " " << reply->ClassName();
        EXPECT_EQ(response->GetOperationStatus(), 1) << name;
        ASSERT_NE(response->GetTaskPackage(), nullptr) << name;
        ASSERT_NE(response->GetTaskPackage()->GetResult(), nullptr) << name;
    };
    TXarESMergeRequest merge(&connection);
    merge.SetDatabaseName("DEFAULT-A");
    check(merge, "merge");
    EXPECT_TRUE(merge.GetPackageType().size() > 0);
    TXarESPasswordChangeRequest password(&connection);
    check(password, "password");
    TXarESChangeLocationRequest location(&connection);
    location.SetInteger(1, 10001);
    auto reply = connection.SendRequest(location);
    auto* changed = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetOperationStatus(), 1);

    // An unknown package: diagnostic 221.
    TBERValue unknown = merge.GetPDURecord();
    // The merge request is reused with a package type that ends in 99. The rest stays well formed,
    // so the refusal can only be about the type.
    unknown.GetAlternative()[2] = TBERValue::Text("1.2.840.10003.9.1000.24.99", TTagKind::TTbPOID);
    testing::TTestClient raw(server_->Port());
    TXarInitializeRequest init(nullptr);
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    // The raw client is a new connection and has to log in first. Fields 4 and 5 of the Init
    // request take the user and the password.
    raw.Exchange(init.GetPDURecord());
    const TBERValue answer = raw.Exchange(unknown);
    // 47 is the protocol's tag of an extended services response, and status 3 in it means failure:
    // an unknown package is answered in the normal way and does not end the connection.
    ASSERT_EQ(answer.GetChoice(), 47);
    EXPECT_EQ(answer.GetAlternative()[1].GetInt(), 3);
    ASSERT_EQ(answer.GetAlternative()[2].GetCount(), 1u);
    EXPECT_EQ(answer.GetAlternative()[2][0].GetAlternative()[1].GetInt(), 221);
}

TEST_F(ServerServices, TheAssignAccountPackageAnswersTheParticipantsAccountForATitle)
{
    TClient alice(server_->Port(), "alice", "secret");
    TConnection& connection = alice.Connection();
    // Shows which row wins. Title 1 has a row of its own and gets account 3. Title 2 has none, so
    // the participant's row for every title gives account 1, and -1 goes to that row directly.
    // Participant 20000 has no row: no success, account -1 and one diagnostic.
    struct TCase {
        const char* What;
        int Bib, Location;
        bool Success;
        int Account, Treatment, ShipMethod;
        int Diagnostics;
    } cases[] = {
        {"the title's own row", 1, 10001, true, 3, 0, 1, 0},
        {"the participant's row for every title", 2, 10001, true, 1, 6, 2, 0},
        {"a record id of -1 takes the row for every title", -1, 10001, true, 1, 6, 2, 0},
        {"a participant without a row", 1, 20000, false, -1, 6, 0, 1},
    };
    for (const TCase& c : cases) {
        TXarESQelAssignAccountRequest request(&connection);
        request.SetObjectId(c.Bib);
        request.SetAccountId(c.Location);
        auto reply = connection.SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        ASSERT_NE(response, nullptr) << c.What;
        const TXarTaskPackageRecord* package = response->GetTaskPackage();
        ASSERT_NE(package, nullptr) << c.What;
        const TXarQelAssignAccountResponse& answer = package->AsQelAssignAccount();
        EXPECT_EQ(answer.GetSuccess(), c.Success) << c.What;
        EXPECT_EQ(answer.GetField3(), c.Account) << c.What;
        EXPECT_EQ(answer.GetField4(), c.Treatment) << c.What;
        EXPECT_EQ(answer.GetField5(), c.ShipMethod) << c.What;
        // An ASSERT, because the next line reads the first diagnostic and must not do so in an
        // empty list.
        ASSERT_EQ(answer.GetDiagnosticCount(), c.Diagnostics) << c.What;
        if (c.Diagnostics) { EXPECT_EQ(answer.GetDiagnostic(0)->GetCondition(), 3278) << c.What; }
    }
}

TEST_F(ServerServices, PrivateFamiliesAnswerEveryOperation)
{
    TClient alice(server_->Port(), "alice", "secret");
    // A row holds the family, the operation sent and the operation expected back. The reply's
    // number follows no rule: operation 2 of family 4 is answered by 1, and 12 by 14.
    struct TCase {
        int Subsystem, Operation, Reply;
    } cases[] = {{4, 2, 1}, {4, 12, 14}, {5, 1, 2}, {5, 21, 22}, {6, 0, 1}, {7, 19, 15}, {7, 11, 16}, {5, 2, 2}};
    // {5, 2, 2}: a reply operation sent as a request has no line: the fallback with a diagnostic.
    for (const TCase& c : cases) {
        // Each row has its own connection and login, so a reply left over from one row can't be
        // taken for the answer to the next.
        testing::TTestClient raw(server_->Port());
        TXarInitializeRequest init(nullptr);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        raw.Exchange(init.GetPDURecord());
        // The request of the family's table with its mandatory fields.
        TBERValue request = NewPrivatePDU(c.Subsystem);
        // The tables are searched by tag number, because a position in them need not equal the
        // tag. A row with an operation the table lacks stops the test instead of sending something
        // else.
        const TTagEntry* subsystem = nullptr;
        const TTagTable& choices = ber_tables::PrivateSubsystem;
        for (size_t i = 0; i < choices.Count; ++i)
            if (choices[i].TagNumber == c.Subsystem) subsystem = &choices[i];
        ASSERT_NE(subsystem, nullptr);
        const TTagEntry* operation = nullptr;
        for (size_t i = 0; i < subsystem->Table->Count; ++i)
            if ((*subsystem->Table)[i].TagNumber == c.Operation) operation = &(*subsystem->Table)[i];
        ASSERT_NE(operation, nullptr);
        // Two choices, one inside the other: the family first, then its operation with the default
        // values of its fields. For {4, 12} that is choice 4 holding choice 12.
        request.GetAlternative()[1] =
            TBERValue::Choice(c.Subsystem, TBERValue::Choice(c.Operation, DefaultValue(*operation)));
        const TBERValue answer = raw.Exchange(request);
        ASSERT_EQ(answer.GetChoice(), 200) << c.Subsystem << "/" << c.Operation;
        EXPECT_EQ(PrivateSubsystemOf(answer), c.Subsystem);
        EXPECT_EQ(PrivateOperationOf(answer), c.Reply) << c.Subsystem << "/" << c.Operation;
        if (c.Subsystem == 5 && c.Operation == 2) {  // the fallback's diagnostic (field [6])
            // The record's fields count from 0 here, so [5] is the field with tag 6.
            EXPECT_EQ(PrivateOperationRecordOf(answer)[5].GetCount(), 1u);
        }
        // The client makes its message object of it.
        EXPECT_NO_THROW(CreateServerMessageFromXar(nullptr, answer)) << c.Subsystem << "/" << c.Operation;
    }
}

TEST_F(ServerServices, MalformedExtendedServicesNeverStopTheServer)
{
    TXarESUpdateRequest update(nullptr, "Default");
    // The request is well formed but its record is not, so the server has to get through the
    // decoding before it can refuse the record.
    update.AddSuppliedText("", "1.2.840.10003.5.10", "not a record");
    const std::string valid = update.Encode();
    // Tries about 40 places spread over the request. For 200 octets the step is 5, giving 1, 6, 11
    // and so on up to 196. The maximum keeps the step from being 0 with fewer than 40 octets,
    // which would loop for ever.
    for (size_t cut = 1; cut < valid.size(); cut += std::max<size_t>(1, valid.size() / 40)) {
        testing::TTestClient raw(server_->Port());
        TXarInitializeRequest init(nullptr);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        raw.Exchange(init.GetPDURecord());
        std::string octets = valid;
        // The mask is not 0, so the octet always changes. One is altered at a time, which reaches
        // tags, lengths and contents in turn.
        octets[cut] = static_cast<char>(octets[cut] ^ 0x5A);
        raw.SendOctets(octets);
        try {
            // Both a reply and a closed connection will do here, so the outcome is dropped. What
            // counts is that the server still answers the next client.
            raw.Receive();
        } catch (const Exception&) {
        }
    }
    // Still serving, and the record that is no record was refused.
    TClient alice(server_->Port(), "alice", "secret");
    // The undamaged request, from a new session: the server must refuse it for its record, with
    // diagnostic 224, and not for what went before.
    auto reply = alice.Connection().SendRequest(update);
    TExtendedServicesValidator validator(Pdu(reply));
    EXPECT_FALSE(validator.GetSuccess());
    EXPECT_TRUE(validator.HasDiagnostic(224));
}

TEST(ServerRestart, UpdatesSurviveARestart)
{
    // Has a catalogue file of its own outside the shared server, as the test must stop the server
    // and open the same file again. The folder is declared first and so outlives both catalogues.
    testing::TTempDir dir;
    const std::string file = (dir.Path() / "catalogue.db").string();
    std::string id;
    {
        TCatalogue catalogue(file);
        testing::FillCatalogue(catalogue);
        TParameterTable parameters;
        parameters.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
        TServerOptions options;
        options.Port = 0;
        // Declared after the catalogue and the parameters it uses, so it is destroyed before them.
        THalvexServer server(catalogue, &parameters, options);
        server.OnLog = [](const std::string&) {};
        server.Start();
        TClient client(server.GetPort(), "alice", "secret");
        auto reply = client.Update(1, kNewRecordId, TitleRecord("Persistentword"));
        TExtendedServicesValidator validator(Pdu(reply));
        ASSERT_TRUE(validator.GetSuccess());
        // Copied out of the block, which destroys the server and closes the catalogue before the
        // file is opened a second time.
        id = validator.GetRecordId();
        server.Stop();
    }
    // Not filled again: the titles, the new record and even alice's login below have to come from
    // the file.
    TCatalogue catalogue(file);
    TServerOptions options;
    options.Port = 0;
    THalvexServer server(catalogue, nullptr, options);
    server.OnLog = [](const std::string&) {};
    server.Start();
    // This test has no fixture, so it sets a search UI itself and takes it out at the end, after
    // the client's block is over.
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    {
        TClient client(server.GetPort(), "alice", "secret");
        EXPECT_EQ(Hits(client, 4, "persistentword"), 1);
        EXPECT_EQ(Hits(client, 12101, id), 1);
    }
    SetSearchUI(nullptr);
}

// ------------------------------------------------------ record locks

// A holdings record of a title: its number.
int64_t SomeHoldings(TCatalogue& catalogue, int skip = 0)
{
    for (int64_t title : catalogue.AllRecords()) {
        // A title without holdings does not use up skip, because the count goes down only when the
        // first condition holds. With skip 1 the result is from the second title that has
        // holdings. Tests that lock pass different values to keep off each other's records; -1
        // means there were too few.
        const TTitleCopies copies = catalogue.GetCopies(title);
        if (!copies.Holdings.empty() && skip-- == 0) return copies.Holdings[0].Id;
    }
    return -1;
}

// What is left of a search after it has gone. Condition 0 means no diagnostic, otherwise it is
// that of the first one; Record is null when there were no hits.
struct TSearchOutcome {
    int Hits = 0;
    int Condition = 0;
    std::string AddInfo;
    TPartialPtr<TXarRecord> Record;
};

// A one-term search, opened for modification when lock is set.
TSearchOutcome Find(TClient& client, const std::string& database, int use, const std::string& term, bool lock,
                    const std::string& syntax = "")
{
    auto search = TAPISearch::CreateTermSearch(client.Link(), database, 1, use, term);
    // Attribute type 7 with value 1 on the term is what asks the server for the lock. Without it
    // the same search only reads.
    if (lock) search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    if (!syntax.empty()) {
        // The syntax goes into both requests, since the record may come with the search response
        // or by a present.
        search->GetSearchRequest().SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    }
    search->Execute();
    TSearchOutcome outcome;
    outcome.Hits = search->GetResultCount();
    if (search->GetDiagnosticCount() > 0) {
        outcome.Condition = search->GetDiagnostic(0)->GetCondition();
        outcome.AddInfo = search->GetDiagnostic(0)->GetAddInfo();
    }
    // The record is taken out of the search, which ends with this function; a pointer from
    // FindRecord would be left without its owner.
    if (outcome.Hits > 0) outcome.Record = search->ExtractRecord(1);
    return outcome;
}

std::unique_ptr<TXarMessage> SendHoldingsUpdate(TClient& client, int action, int64_t id, TCatalogue& catalogue,
                                                std::optional<bool> masked = std::nullopt)
{
    const int64_t title = catalogue.TitleOfHoldings(id);
    std::string marc;
    // Sends back the record as it is stored, so an update changes nothing in the text and a test
    // sees only its effect on the lock or the mask. A number that isn't found would send an empty
    // record.
    for (const THoldingsCopy& h : catalogue.GetCopies(title).Holdings)
        if (h.Id == id) marc = h.Marc;
    TXarESUpdateRequest request(&client.Connection(), "Default");
    request.SetAction(action);
    // Three cases: true and false send a masking part, while no value leaves it out. That
    // difference decides whether a special update keeps the lock or releases it.
    if (masked) request.SetMasking(*masked, 2, [](const std::string&) { return false; });
    request.AddSuppliedRecord(std::to_string(id), TMARCRecFactory::CreateRecord(marc, "1.2.840.10003.5.10").get());
    return client.Connection().SendRequest(request);
}

TEST_F(ServerServices, DefaultHAnswersOneHoldingsRecordByItsNumber)
{
    TClient alice(server_->Port(), "alice", "secret");
    TCatalogue& catalogue = server_->Catalogue();
    const int64_t id = SomeHoldings(catalogue);
    ASSERT_GT(id, 0);
    const TSearchOutcome marc = Find(alice, "DEFAULT-H", 12104, std::to_string(id), false, "1.2.840.10003.5.10");
    ASSERT_EQ(marc.Hits, 1);
    ASSERT_NE(marc.Record, nullptr);
    ASSERT_NE(marc.Record->GetMARCRecord(), nullptr);
    // Kind 2 is a holdings record, so the search did not bring the title it belongs to.
    EXPECT_EQ(marc.Record->GetMARCRecord()->GetRecordKind(), 2);

    // The same number in another record syntax: now the answer is an OPAC record, with just the
    // one holdings record inside and not its title's others.
    const TSearchOutcome opac = Find(alice, "DEFAULT-H", 12104, std::to_string(id), false, "1.2.840.10003.5.105");
    auto* record = dynamic_cast<TXarOvelOPACRecord*>(opac.Record.get());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetHoldingsCount(), 1);
    const TMARCRec* holdings = record->GetHoldingsRecord(1)->GetMARCRecord();
    ASSERT_NE(holdings, nullptr);
    // Tag 001 of the holdings record holds its own number, the one that was searched for.
    EXPECT_EQ(holdings->FindTag(1, 0)->GetData(), std::to_string(id));

    // A number nobody has gives no hits, which is not an error.
    EXPECT_EQ(Find(alice, "DEFAULT-H", 12104, "999999999", false).Hits, 0);
    // Title words find holdings records; a use outside the holdings
    // keyword indexes is refused.
    EXPECT_GT(Find(alice, "default-h", 4, "computer", false).Hits, 0);
    // The name in small letters reaches the same database as DEFAULT-H above.
    EXPECT_EQ(Find(alice, "default-h", 21, "anything", false).Condition, 114);
}

TEST_F(ServerServices, ALockSearchHoldsTheRecordForItsSessionUntilReleased)
{
    TCatalogue& catalogue = server_->Catalogue();
    const int64_t id = SomeHoldings(catalogue, 1);
    const std::string term = std::to_string(id);
    const std::string refusal = "record " + term + " is locked by alice";
    // Held by pointer, so that the connection can be ended in the middle of the test while bob's
    // goes on.
    auto alice = std::make_unique<TClient>(server_->Port(), "alice", "secret");
    TClient bob(server_->Port(), "bob", "builder");

    ASSERT_EQ(Find(*alice, "DEFAULT-H", 12104, term, true).Hits, 1);
    EXPECT_EQ(Find(*alice, "DEFAULT-H", 12104, term, true).Hits, 1);  // the holder may search it again
    const TSearchOutcome refused = Find(bob, "DEFAULT-H", 12104, term, true);
    EXPECT_EQ(refused.Hits, 0);
    // A refused lock comes as a diagnostic with no hits, and its text names the record and the
    // holder, so the user knows whom to ask.
    EXPECT_EQ(refused.Condition, 2);
    EXPECT_EQ(refused.AddInfo, refusal);
    EXPECT_EQ(Find(bob, "DEFAULT-H", 12104, term, false).Hits, 1);  // reading is free

    // Its replace is refused alike; a masking by the holder keeps the lock.
    TExtendedServicesValidator replace(Pdu(SendHoldingsUpdate(bob, 2, id, catalogue)));
    EXPECT_FALSE(replace.GetSuccess());
    EXPECT_TRUE(replace.HasDiagnostic(2));
    // The messages are joined because the refusal may stand in any of them; the whole text is
    // shown if it is missing.
    std::string lines;
    for (const std::string& line : replace.GetMessages()) lines += line + "\n";
    EXPECT_NE(lines.find(refusal), std::string::npos) << lines;
    EXPECT_TRUE(TExtendedServicesValidator(Pdu(SendHoldingsUpdate(*alice, 5, id, catalogue, true))).GetSuccess());
    // A lock search as a probe: it is refused as long as alice holds the record. Had the masking
    // given it free, bob would have got the lock here.
    EXPECT_EQ(Find(bob, "DEFAULT-H", 12104, term, true).Condition, 2);
    // Bob reads without asking for the lock, so he sees alice's mask although the record is still
    // hers.
    const TSearchOutcome masked = Find(bob, "DEFAULT-H", 12104, term, false, "1.2.840.10003.5.105");
    auto* opac = dynamic_cast<TXarOvelOPACRecord*>(masked.Record.get());
    ASSERT_NE(opac, nullptr);
    ASSERT_EQ(opac->GetHoldingsCount(), 1);
    const auto holdings = opac->GetHoldingsIterator();
    holdings->First();
    ASSERT_FALSE(holdings->IsDone());
    EXPECT_TRUE(holdings->CurrentHoldings()->IsMasked());

    // A plain special update releases it: the other session may lock it now.
    EXPECT_TRUE(TExtendedServicesValidator(Pdu(SendHoldingsUpdate(*alice, 5, id, catalogue))).GetSuccess());
    EXPECT_EQ(Find(bob, "DEFAULT-H", 12104, term, true).Hits, 1);
    // The roles have changed: the lock is bob's now and the former holder is refused like anyone
    // else.
    EXPECT_EQ(Find(*alice, "DEFAULT-H", 12104, term, true).Condition, 2);
    // Bob's save gives it free.
    EXPECT_TRUE(TExtendedServicesValidator(Pdu(SendHoldingsUpdate(bob, 2, id, catalogue))).GetSuccess());
    // Alice takes the lock again, so that the end of her connection below has a holdings lock to
    // free, and the title lock after it.
    ASSERT_EQ(Find(*alice, "DEFAULT-H", 12104, term, true).Hits, 1);

    // Titles lock under 12101; the end of a connection frees its locks.
    const int64_t title = catalogue.TitleOfHoldings(id);
    ASSERT_EQ(Find(*alice, "", 12101, std::to_string(title), true).Hits, 1);
    EXPECT_EQ(Find(bob, "", 12101, std::to_string(title), true).AddInfo,
              "record " + std::to_string(title) + " is locked by alice");
    alice.reset();
    // The server notices the closed connection on its own thread: wait for it.
    for (int n = 0; n < 100000 && catalogue.GetLocks().IsLocked(TRecordLocks::TKind::Holdings, id); ++n)
        std::this_thread::yield();
    EXPECT_EQ(Find(bob, "DEFAULT-H", 12104, term, true).Hits, 1);
    EXPECT_EQ(Find(bob, "", 12101, std::to_string(title), true).Hits, 1);
}

TEST_F(ServerServices, AnOrderHeldElsewhereIsRefusedByItsNumber)
{
    TClient alice(server_->Port(), "alice", "secret");
    TClient bob(server_->Port(), "bob", "builder");
    // Alice's client lives to the end of the test, and the order stays locked as long as her
    // session does.
    ASSERT_EQ(Find(alice, "DEFAULT-ORDERS", 5012, "5001", true).Hits, 1);
    const TSearchOutcome refused = Find(bob, "DEFAULT-ORDERS", 5012, "5001", true);
    // The lock's own diagnostic: the order's number, record type 207
    // (purchase order), the holder and since when.
    EXPECT_EQ(refused.Condition, 1026);
    // The order was searched as 5001 but is named by its own number, AB/100. rfind from position 0
    // compares the beginning alone.
    EXPECT_EQ(refused.AddInfo.rfind("AB/100\n207\nalice\n", 0), 0u) << refused.AddInfo;
    // The time can't be foretold, so its length is checked: 17 characters for the three lines
    // above and 14 for the time, 31 in all.
    EXPECT_EQ(refused.AddInfo.size(), std::string("AB/100\n207\nalice\n").size() + 14) << refused.AddInfo;
}

// ------------------------------------------------------------ yaz-client

TEST_F(ServerServices, YazClientReadsOPACRecordsAndInsertsThroughUpdate)
{
    // The login has to be given before open, because yaz-client sends it with the Init request.
    // Elements F asks for the full record, with its items and holdings.
    const auto grs = RunYazClient("auth alice/secret\n" + server_->OpenCommand() + "\nformat grs-1\nelements F\n"
                                                           "find @attr 1=4 halvexgen\nshow 1\nclose\n");
    ASSERT_EQ(grs.ExitCode, 0) << grs.Output;
    EXPECT_NE(grs.Output.find("1.2.840.10003.13.1000.24.1"), std::string::npos) << grs.Output;
    EXPECT_NE(grs.Output.find("(4,83)"), std::string::npos) << grs.Output;

    testing::TTempDir dir;
    const std::string file = (dir.Path() / "new.mrc").string();
    // Written as binary, since the record holds lengths that a changed octet would upset, and
    // closed at the end of the statement, before yaz-client reads it.
    std::ofstream(file, std::ios::binary) << TitleRecord("Yazinsertedword");
    // The record number is all zeros, as the server has yet to give one. The search in the same
    // session then has to find the new title at once.
    const auto update = RunYazClient("auth alice/secret\n" + server_->OpenCommand() + "\nupdate insert 000000000 <" + file +
                                     "\nformat usmarc\nfind @attr 1=4 yazinsertedword\nclose\n");
    ASSERT_EQ(update.ExitCode, 0) << update.Output;
    EXPECT_NE(update.Output.find("Number of hits: 1"), std::string::npos) << update.Output;
}

TEST_F(ServerServices, YazClientIsRefusedAHoldingsRecordLockedElsewhere)
{
    const int64_t id = SomeHoldings(server_->Catalogue(), 2);
    TClient alice(server_->Port(), "alice", "secret");
    // The lock must be held before yaz-client starts, and alice stays connected while it runs.
    ASSERT_EQ(Find(alice, "DEFAULT-H", 12104, std::to_string(id), true).Hits, 1);
    // The same number is searched twice, first plainly and then with attribute 7=1. The hit comes
    // from the first and the refusal from the second, so one output shows that reading stays open
    // while the lock is denied.
    const auto yaz = RunYazClient("auth bob/builder\n" + server_->OpenCommand() +
                                  "\nbase DEFAULT-H\nfind @attr 1=12104 " + std::to_string(id) +
                                  "\nfind @attr 1=12104 @attr 7=1 " + std::to_string(id) + "\nclose\n");
    ASSERT_EQ(yaz.ExitCode, 0) << yaz.Output;
    EXPECT_NE(yaz.Output.find("Number of hits: 1"), std::string::npos) << yaz.Output;
    EXPECT_NE(yaz.Output.find("record " + std::to_string(id) + " is locked by alice"), std::string::npos)
        << yaz.Output;
}

}  // namespace
}  // namespace halvex::server
