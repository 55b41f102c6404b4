// Agency requests through the real connection: the switch, the records of
// the four searches, placing, changing and the check-in's sending, against
// the stand-in as the stacks user sam (and, where the reply must say what
// the stand-in never says, with its reply rewritten on the server's side).

#include <gtest/gtest.h>

#include "client/circ/agency/agency_services.h"
#include "client/circ/agency/agency_test_support.h"
#include "client/connect/connect_test_support.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/bib_merge.h"
#include "server/opac_records.h"

namespace halvex {
namespace {

using namespace ui::testing;
using agency_testing::kAgencyNow;
using agency_testing::kBranch;
using agency_testing::kCounty;
using agency_testing::kMain;

class AgencyServicesLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<agency_testing::TAgencyDesk>();
    }
    // The desk goes before the base fixture is torn down, because its destructor still has global
    // hooks to clear and sam's connection to close.
    void TearDown() override
    {
        desk_.reset();
        TUiTest::TearDown();
    }
    agency_testing::TAgencyDesk& Desk() { return *desk_; }
    TConnection& Connection() { return desk_->Connection(); }

    std::unique_ptr<agency_testing::TAgencyDesk> desk_;
};

// Parameter lines are read when a server is built, so each case starts a server of its own and
// logs in anew. The parameter has to be requested first, since the check reads what the connection
// holds.
TEST(AgencySwitch, OnlyAnIntegerOtherThanZeroTurnsAgencyRequestsOn)
{
    server::testing::TClient::Register();
    struct Case {
        const char* Line;
        bool On;
    };
    // The cases are no value at all, a text, the integer zero, and 2. Using 2 rather than 1 shows
    // that the test is for other than zero, not for equality with one.
    for (const Case c : {Case{"", false}, Case{"0 137 tree \"yes\"\n", false}, Case{"0 137 tree 0\n", false},
                         Case{"0 137 tree 2\n", true}}) {
        connect_test::TStandInServer stand(c.Line, false);
        const int port = stand.Start();
        server::testing::TLoggedInConnection alice(port, "alice", "secret");
        alice.Connection().RequestParameters(pkGeneral, {137});
        EXPECT_EQ(TAgencyRequestParameters::AgencyRequestsEnabled(&alice.Connection()), c.On) << c.Line;
    }
}

// The records are built in memory and need no server. A missing element reads as 0, false or an
// empty string, while a missing entry, given as null, is an error.
TEST(AgencyRecords, AbsentElementsReadNeutralAndAPullListWithoutEntriesHasNone)
{
    RegisterAgencyRequestRecordClasses();
    const auto record = [](const char* schema, std::vector<TBERValue> elements) {
        // The schema goes in front of whatever elements the case supplies. It decides which
        // registered class CreateRecord makes, which the casts below check: .24.42 gives the pull
        // list, .24.41 the detail and .24.39 the prerequisites.
        elements.insert(elements.begin(), server::GrsElement(1, 1, server::GrsText(schema), 1));
        return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
    };
    const auto pull = record("1.2.840.10003.13.1000.24.42", {});
    auto* list = dynamic_cast<TAgencyRequestPullListRecord*>(pull.get());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetEntries().empty());

    // One entry is a subtree within an element of the record, and this one holds nothing but a
    // barcode. The date, call number and state asked for below are thus all absent.
    std::vector<TBERValue> item;
    item.push_back(server::GrsElement(2, 1, server::GrsText("39550001")));
    std::vector<TBERValue> items;
    items.push_back(server::GrsElement(7, 1, server::GrsSubtree(std::move(item))));
    const auto detail = record("1.2.840.10003.13.1000.24.41", std::move(items));
    auto* entries = dynamic_cast<TAgencyRequestDetailRecord*>(detail.get());
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->GetEntries().size(), 1u);
    const IAgencyRequestDetailRecord& entry = *entries->GetEntries()[0];
    EXPECT_EQ(entry.GetBarcode(), "39550001");
    EXPECT_EQ(entry.GetDateSent(), 0);
    EXPECT_EQ(entry.GetCallNumber(), "");
    EXPECT_EQ(entry.GetState(), 0);
    EXPECT_THROW(TAgencyRequestDetailFactory::CreateEntry(nullptr), EXarInvalidData);
    EXPECT_THROW(TAgencyRequestPullListFactory::CreateEntry(nullptr), EXarInvalidData);

    const auto prerequisites = record("1.2.840.10003.13.1000.24.39", {});
    auto* before = dynamic_cast<TAgencyRequestPrerequisiteRecord*>(prerequisites.get());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetItemCount(), 0);
    EXPECT_FALSE(before->IsAlreadyRequested());
    EXPECT_EQ(before->GetISBN(), "");
}

// The three titles cover both answers to whether a request is open, and both an absent and a
// present ISBN.
TEST_F(AgencyServicesLoopback, PrerequisitesNameTheItemsAnOpenRequestAndTheISBN)
{
    struct Case {
        std::string Title;
        bool Found;
        int Items;
        bool Requested;
        std::string ISBN;
    };
    for (const Case& c : {Case{"hxb50004", true, 2, true, ""}, Case{"hxb50001", true, 2, false, ""},
                          Case{"hxb50005", true, 5, true, "9789520000053"}}) {
        // A new manager for each title keeps the values of the title before from passing for this
        // one's. The assertion on the result ends the test early, as the values mean something
        // only after a hit.
        TAgencyRequestManager manager(&Connection());
        ASSERT_EQ(manager.CheckPrerequisites(std::to_string(Desk().Title(c.Title))), c.Found) << c.Title;
        EXPECT_EQ(manager.GetItemCount(), c.Items) << c.Title;
        EXPECT_EQ(manager.IsAlreadyRequested(), c.Requested) << c.Title;
        EXPECT_EQ(manager.GetISBN(), c.ISBN) << c.Title;
    }
    // No such title: no hit, and the values stay a new manager's.
    TAgencyRequestManager manager(&Connection());
    EXPECT_FALSE(manager.CheckPrerequisites("999999"));
    EXPECT_EQ(manager.GetItemCount(), 0);
}

// The rows must come from the records the search holds, not from its hit count: with 4 hits and a
// window of two, the manager has to skip the gaps and keep the order of positions.
TEST_F(AgencyServicesLoopback, ManagementRowsAreTheFetchedPositionsInOrderAndAnotherClassIsNamed)
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(Connection()), "DEFAULT-AGENCYREQUEST");
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    // The first run fetches a single record, just enough to learn that there are 4 hits. Clearing
    // the records afterwards makes position 1 a gap again, which the check for null confirms.
    search->SetWindowStart(1);
    search->SetWindowCount(1);
    for (const char* location : {"10000", "20000"}) {
        TXarAttributesPlusTerm& leaf = search->GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorOr);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 12));
        leaf.GetTerm().SetText(location);
    }
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 4);
    // Only positions 2 and 3 fetched.
    search->ClearRecords();
    search->SetWindowStart(2);
    search->SetWindowCount(2);
    search->Update();
    ASSERT_EQ(search->FindRecord(1), nullptr);
    // The expected ids are gathered by asking for every position from 1 to 4 and leaving out those
    // that give null. The bounds below require at least one record but fewer than 4, so the
    // comparison can be neither empty nor without a gap.
    std::vector<int> fetched;
    for (uint32_t position = 1; position <= 4; ++position)
        if (auto* record = dynamic_cast<TAgencyRequestManageRecord*>(search->FindRecord(position)))
            fetched.push_back(record->GetRequestId());
    ASSERT_FALSE(fetched.empty());
    ASSERT_LT(fetched.size(), 4u);
    std::vector<int> rows;
    const TAgencyRequestManageRecordManager manager(*search);
    for (const auto& row : manager.GetRows()) rows.push_back(row->GetRequestId());
    EXPECT_EQ(rows, fetched);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));

    // This search is valid and has one hit, but its record is of the prerequisite class. The row
    // manager must throw on it instead of leaving it out, as an omission would look like a shorter
    // list.
    TAPISearchPtr other = TAPISearch::CreateTermSearch(SearchConnectionOf(Connection()), "DEFAULT-AR_PREREQ", 1,
                                                       12101, std::to_string(Desk().Title("hxb50001")));
    other->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    other->Execute();
    ASSERT_EQ(other->GetResultCount(), 1);
    EXPECT_THROW(TAgencyRequestManageRecordManager{*other}, EXarInvalidData);
}

// The log shows the query as the server understood it, with the terms in the order given, and the
// count of 1 rules out a search per location.
TEST_F(AgencyServicesLoopback, ThreeLocationsGoAsOneQueryOfThreeORedLeaves)
{
    TAgencyRequestManager manager(&Connection());
    ASSERT_TRUE(manager.LoadManageList({"10000", "20000", "10001"}));
    EXPECT_TRUE(Desk().Logged("agency search DEFAULT-AGENCYREQUEST: 10000 OR 20000 OR 10001"));
    EXPECT_EQ(Desk().Count("agency search"), 1);
    const TAgencyRequestManageRows& rows = manager.GetManageList();
    // The branch, 10001, adds no row: the other two locations alone already give 4 hits in the
    // test above.
    ASSERT_EQ(rows.size(), 4u);
    // Main's five copies of the County title: two sent.
    EXPECT_EQ(rows[2]->GetTitle(), "Lending across the county");
    EXPECT_EQ(rows[2]->GetAuthor(), "Moorland, Agnes");
    EXPECT_EQ(rows[2]->GetNumberRequested(), 5);
    EXPECT_EQ(rows[2]->GetNumberSent(), 2);
    EXPECT_EQ(rows[2]->GetBibId(), Desk().Title("hxb50005"));
    EXPECT_GT(rows[2]->GetExpirationDate(), kAgencyNow);
}

// A load that finds nothing returns false and leaves the old entries in place, so a caller must go
// by the result and not by whether the list is empty.
TEST_F(AgencyServicesLoopback, APullListThatFindsNothingKeepsThePreviousEntries)
{
    TAgencyRequestManager manager(&Connection());
    ASSERT_TRUE(manager.LoadPullList(&Connection(), "10000"));
    // The County's request Main denied is not Main's to pull.
    ASSERT_EQ(manager.GetPullList().size(), 1u);
    EXPECT_EQ(manager.GetPullList()[0]->GetBibId(), Desk().Title("hxb50004"));
    EXPECT_EQ(manager.GetPullList()[0]->GetNumberToPull(), 2);
    // The branch has nothing to pull. The entry checked after this call is still Main's, with its
    // 2 copies.
    EXPECT_FALSE(manager.LoadPullList(&Connection(), std::to_string(kBranch)));
    ASSERT_EQ(manager.GetPullList().size(), 1u);
    EXPECT_EQ(manager.GetPullList()[0]->GetNumberToPull(), 2);
    // The County pulls what Main still needs of its five: two free copies.
    ASSERT_TRUE(manager.LoadPullList(&Connection(), std::to_string(kCounty)));
    ASSERT_EQ(manager.GetPullList().size(), 1u);
    EXPECT_EQ(manager.GetPullList()[0]->GetNumberToPull(), 2);
}

// The id begins with digits on purpose: a lenient conversion would read 12 and send a request for
// a wrong title. The id stays 0, and the server's log has no placement.
TEST_F(AgencyServicesLoopback, ABibIdThatIsNoNumberIsRefusedBeforeAnythingIsSent)
{
    const TNewAgencyRequest placement("12a", 1, kAgencyNow + 10, &Connection());
    EXPECT_FALSE(placement.Succeeded());
    EXPECT_EQ(placement.GetBibId(), 0);
    EXPECT_EQ(Desk().Count("agency request: title"), 0);
}

TEST_F(AgencyServicesLoopback, APlacementIsRefusedWithItsReasonOrPlacedForTheSessionsLocation)
{
    const int free = Desk().Title("hxb50001");
    const int open = Desk().Title("hxb50004");
    struct Case {
        int Title, Copies;
        TDateTime Expires;
        bool Placed;
    };
    // The title has 2 items, so 0 copies is too few and 3 too many. The third case expires at the
    // very moment of the clock, and the fourth title already has an open request. The valid case
    // must come last, because once it is placed the title has an open request itself.
    for (const Case c : {Case{free, 0, kAgencyNow + 10, false}, Case{free, 3, kAgencyNow + 10, false},
                         Case{free, 1, kAgencyNow, false}, Case{open, 1, kAgencyNow + 10, false},
                         Case{free, 2, kAgencyNow + 10, true}}) {
        const TNewAgencyRequest placement(std::to_string(c.Title), c.Copies, c.Expires, &Connection());
        EXPECT_EQ(placement.Succeeded(), c.Placed) << c.Title << " " << c.Copies;
        // Messages and success exclude each other: a refusal carries at least one text, a
        // placement none.
        EXPECT_EQ(placement.GetMessages().empty(), c.Placed) << c.Title << " " << c.Copies;
    }
    // All five attempts are in the log, so these refusals are the server's, unlike that of an id
    // that is no number.
    EXPECT_EQ(Desk().Count("agency request: title"), 5);
    ASSERT_TRUE(Desk().MoveTo(kCounty));
    const TNewAgencyRequest again(std::to_string(free), 1, kAgencyNow + 10, &Connection());
    EXPECT_FALSE(again.Succeeded());
    // The request is stored under Main, where sam was when placing it, although the session has
    // moved since. The 2 copies show that the County's attempt for 1 changed nothing.
    EXPECT_EQ(Desk().RequestOf(kMain, free) > 0, true);
    EXPECT_EQ(Desk().Scalar("SELECT copies FROM agency_requests WHERE record = ?", free), 2);
}

// The steps build on each other: the request is reduced, then denied by Main, then deleted, each
// time with a look into the database besides the result.
TEST_F(AgencyServicesLoopback, ModifyDenyAndDeleteEachChangeOneRequest)
{
    const int title = Desk().Title("hxb50004");
    const int request = Desk().RequestOf(kCounty, title);
    ASSERT_GT(request, 0);
    // The title has 2 items, so a change to 3 copies is refused, while the change to 1 goes
    // through.
    EXPECT_FALSE(TModifyAgencyRequestManager(&Connection()).Modify(request, 3, kAgencyNow + 20));
    EXPECT_TRUE(TModifyAgencyRequestManager(&Connection()).Modify(request, 1, kAgencyNow + 20));
    EXPECT_EQ(Desk().Scalar("SELECT copies FROM agency_requests WHERE id = ?", request), 1);
    // A denial is a row of its own and leaves the request standing, which is why it can still be
    // deleted below. It does take the title off Main's pull list, so that load finds nothing.
    EXPECT_TRUE(TDenyAgencyRequestManager(&Connection()).Deny(request, kMain));
    EXPECT_EQ(Desk().Scalar("SELECT COUNT(*) FROM agency_denials WHERE request = ?", request), 1);
    TAgencyRequestManager manager(&Connection());
    EXPECT_FALSE(manager.LoadPullList(&Connection(), "10000"));
    EXPECT_TRUE(TDeleteAgencyRequestManager(&Connection()).Delete(request));
    EXPECT_EQ(Desk().Scalar("SELECT COUNT(*) FROM agency_requests WHERE id = ?", request), 0);
    // The second deletion names a request that is gone and must fail rather than pass as already
    // done.
    EXPECT_FALSE(TDeleteAgencyRequestManager(&Connection()).Delete(request));
    EXPECT_TRUE(Desk().Logged("agency request service: request " + std::to_string(request) + ", action 2"));
}

// The states are followed through a whole journey: 0 is an item still to be sent, 1 one on its
// way, and 2 one received.
TEST_F(AgencyServicesLoopback, ACheckInSendsThePendingItemAndTheRequestingLibraryReceivesIt)
{
    const int request = Desk().RequestOf(kMain, Desk().Title("hxb50005"));
    // A new manager for each look means that a failed load yields an empty list, not the entries
    // of the look before.
    const auto states = [&] {
        TAgencyRequestManager manager(&Connection());
        std::vector<int> found;
        if (manager.LoadDetail(&Connection(), request))
            for (const auto& entry : manager.GetDetail()) found.push_back(entry->GetState());
        return found;
    };
    // One item received, one on its way and one pending agree with the 2 sent copies of the
    // request.
    EXPECT_EQ(states(), (std::vector<int>{2, 1, 0}));
    ASSERT_TRUE(Desk().MoveTo(kCounty));
    // This is the pending item. Checked in at the County it turns from 0 to 1, and the reply names
    // the location it has to go to.
    const auto sent = Desk().CheckIn("39550003");
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(sent->AgencyRequestInfo(), nullptr);
    EXPECT_EQ(sent->AgencyRequestInfo()->GetRequestingLocation(), kMain);
    EXPECT_EQ(states(), (std::vector<int>{2, 1, 1}));
    // A free copy at the County goes for what Main still needs.
    const auto more = Desk().CheckIn("39550004");
    ASSERT_NE(more->AgencyRequestInfo(), nullptr);
    // Two items were sent before, the pending one made it 3, and the free copy makes it 4 of the 5
    // requested.
    EXPECT_EQ(Desk().Scalar("SELECT sent FROM agency_requests WHERE id = ?", request), 4);
    ASSERT_TRUE(Desk().MoveTo(kMain));
    // The item has reached the location that asked for it, so the reply names no further
    // destination. Its state turns from 1 to 2, and the free copy sent above now shows as a fourth
    // entry.
    const auto arrived = Desk().CheckIn("39550002");
    EXPECT_EQ(arrived->AgencyRequestInfo(), nullptr);
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 1, 1}));
}

// The stand-in behind a hook that rewrites its extended-services replies.
class AgencyRewrittenReplies : public TUiTest {
protected:
    // The set-up follows that of the desk, but starts the server with a hook on its replies. The
    // users, the clock and the demo data must be in place before sam logs in.
    void SetUp() override
    {
        TUiTest::SetUp();
        server::testing::TClient::Register();
        RegisterAgencyRequestRecordClasses();
        server::testing::FillCatalogue(stand_.Catalogue());
        server::AddDemoMergeTitles(stand_.Catalogue());
        stand_.Catalogue().SetUser({"sam", server::test_passwords::kSam, false, "stacks"});
        stand_.Catalogue().Circulation().SetClock(kAgencyNow);
        stand_.Catalogue().Circulation().LoadDemo();
        server::AddDemoAgencyRequests(stand_.Catalogue());
        // The hook looks at rewrite_ anew for each reply, so a test can set or clear it between
        // two requests on the same connection. While it is empty, as during the login, replies
        // pass unchanged.
        const int port = stand_.StartScripted(nullptr, [this](TBERValue& reply) {
            if (reply.GetChoice() != 47 || !rewrite_) return;
            // The task package is the reply's element 3, and a reply may come without one. The
            // content is copied out, changed and wrapped again under the same reference, so that
            // only what the test touches differs.
            TBERValue& external = reply.GetAlternative()[3];
            if (!external.IsPresent()) return;
            TBERValue package = external.GetContent();
            rewrite_(package);
            external = TBERValue::ExternalValue(external.GetDirectReference(), std::move(package));
        });
        sam_ = std::make_unique<server::testing::TLoggedInConnection>(port, "sam", "shelves");
    }
    void TearDown() override
    {
        sam_.reset();
        TUiTest::TearDown();
    }
    connect_test::TStandInServer stand_;
    std::function<void(TBERValue& package)> rewrite_;
    std::unique_ptr<server::testing::TLoggedInConnection> sam_;
};

// Only the reply is altered, to show an aborted task. A placement goes by its agency part, whereas
// modifying, denying and deleting fail on an aborted package.
TEST_F(AgencyRewrittenReplies, AnAbortedTaskWhoseAgencyPartSaysPlacedCountsAsPlaced)
{
    rewrite_ = [](TBERValue& package) { package[8] = TBERValue::Integer(3); };
    int title = -1;
    stand_.Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement find(db, "SELECT id FROM records WHERE instr(marc, 'hxb50001') > 0");
        if (find.Step()) title = static_cast<int>(find.Int(0));
    });
    const TNewAgencyRequest placement(std::to_string(title), 1, kAgencyNow + 10, &sam_->Connection());
    EXPECT_TRUE(placement.Succeeded());
}

// The reply is well formed and differs only in the type of its package, which alone must make the
// call fail.
TEST_F(AgencyRewrittenReplies, AModifyAnsweredWithAnotherPackageTypeFails)
{
    rewrite_ = [](TBERValue& package) { package[0] = TBERValue::Text("1.2.840.10003.9.1000.24.8", TTagKind::TTbOID); };
    EXPECT_FALSE(TModifyAgencyRequestManager(&sam_->Connection()).Modify(1, 1, kAgencyNow + 10));
    // The same change without the rewriting succeeds, so the failure above came from the package
    // type and not from the request or its values.
    rewrite_ = nullptr;
    EXPECT_TRUE(TModifyAgencyRequestManager(&sam_->Connection()).Modify(1, 1, kAgencyNow + 10));
}

}  // namespace
}  // namespace halvex
