// The vendor record over the real connection to the stand-in server: opened
// and locked through the record state machine, changed and saved back with
// its schedules, a second session refused the lock, the vendor list
// following the save, and the FTP password kept out of the trace and the
// server's log. And the vendor search routines on the same connection.
#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/trace_test_support.h"
#include "client/protocol/search_messages.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/server_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kDemoPassword = "demo-not-a-password";

// Every test gets its own server and a session logged in as alice, so saves, locks and log lines
// of one test cannot show up in another.
class VendorRecordLoopbackTest : public ui::testing::TUiTest {
protected:
    // The server comes before the session, which needs its port. A failed login stops here, before
    // a connection is taken from the session.
    void SetUp() override
    {
        TUiTest::SetUp();
        // Registered before any record is fetched: the schema factory makes a fetched record as
        // the class registered for it, and Vendor() relies on getting a TVendorRecord.
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        texts_.emplace();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = SearchConnectionOf(session_->Connection());
        messages_ = std::make_shared<test::TMessageLines>();
    }
    void TearDown() override
    {
        // The logger is global, and a test that stops at a failed ASSERT does not reach its own
        // SetLogger(nullptr); without this line its logger would go on into the next test.
        SetLogger(nullptr);
        // Taken down in the reverse order of SetUp, so the session ends while the server it talks
        // to still runs.
        session_.reset();
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }

    // A manager on the vendor of that id (-1: a new one), closed.
    std::unique_ptr<TRecordManager> Manager(int32_t id, const ISearchConnectionPtr& connection)
    {
        // The id goes in before the manager takes the vendor over, because opening finds the
        // record by it. All managers of a test share messages_, so a test clears the lines before
        // it looks for the message of one particular step.
        auto vendor = MakePartial<TVendorRecord>();
        vendor->SetVendorId(id);
        return std::make_unique<TRecordManager>(connection, std::move(vendor), messages_);
    }
    static TVendorRecord& Vendor(const TRecordManager& manager)
    {
        // The manager keeps ownership; tests ask again after a save instead of trusting an earlier
        // reference. A record of another class throws std::bad_cast.
        return dynamic_cast<TVendorRecord&>(*manager.GetRecord());
    }
    // A schedule with a program and a daily timing.
    static TPartialPtr<TSchedulerRecord> Schedule(const char* program)
    {
        auto schedule = MakePartial<TSchedulerRecord>();
        // Null leaves the program name out altogether, which is how a test builds a job the server
        // refuses.
        if (program) schedule->SetProgramName(program);
        auto timing = TScheduleInformation::CreateNew();
        timing->SetInterval(1);
        timing->SetIntervalUnit(2);
        timing->SetMonday(true);
        schedule->SetScheduleInformation(std::move(timing));
        return schedule;
    }
    // The command line of the scheduler record the server holds; "-" for none.
    std::string StoredArguments(int32_t id)
    {
        // A throwaway vendor whose invoice link (72) is set to the wanted id. It holds no schedule
        // yet, so GetInvoiceSchedule has to fetch the record over the connection. The link is a
        // bare id, so this works for claim and MARC jobs as well.
        TVendorRecord probe;
        acq_grs1::WriteInteger(probe.GetRoot(), 72, id);
        // The schedule found belongs to the probe and ends with it; the text is therefore copied
        // into the returned string.
        const TSchedulerRecord* found = probe.GetInvoiceSchedule(connection_);
        return found ? found->GetArguments() : "-";
    }
    size_t VendorSaveLines()
    {
        size_t count = 0;
        // Each matching line adds true, that is 1. Saves by any session count, since the whole log
        // of this test's server is read.
        for (const std::string& line : server_->Log()) count += line.find(" saved vendor ") != std::string::npos;
        return count;
    }

    // Declared ahead of the session that depends on it; TearDown nevertheless resets both by hand
    // to fix the order.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    ISearchConnectionPtr connection_;
    // Shared with the managers, which write their messages here; also printed with failed checks
    // to show what the server answered.
    std::shared_ptr<test::TMessageLines> messages_;
    std::optional<acq_test::TMessageTexts> texts_;
};

// Walks one vendor through open, lock, refusal of a second session, save and reopening. The steps
// build on each other: the clerk's manager opened early is used again at the end.
TEST_F(VendorRecordLoopbackTest, ADemoVendorOpensLocksAndSavesBackWithItsSchedules)
{
    auto manager = Manager(1, connection_);
    manager->OpenRecord();
    ASSERT_EQ(manager->GetState(), rsOpen) << messages_->Text();
    // A record is locked out of rsOpen; the two asserts keep the later changes from running on a
    // record this session may not save.
    manager->LockRecord();
    ASSERT_EQ(manager->GetState(), rsLocked) << messages_->Text();
    TVendorRecord& vendor = Vendor(*manager);
    EXPECT_EQ(vendor.GetName(), "Acme Library Supply");
    EXPECT_TRUE(vendor.IsContract());

    // Its two accounts: one disabled, one in use.
    auto accounts = vendor.GetCustomerAccounts();
    ASSERT_EQ(accounts->GetCount(), 2);
    // The search goes forward from the current item and leaves the iterator on the account it
    // finds, which GetCurrentAccount then reads.
    ASSERT_TRUE(accounts->FindAccountId("ACME-001"));
    EXPECT_FALSE(accounts->GetCurrentAccount()->IsDeletable());
    // Back to the start first, as ACME-OLD might stand before ACME-001 and would then be missed.
    accounts->First();
    ASSERT_TRUE(accounts->FindAccountId("ACME-OLD"));
    EXPECT_TRUE(accounts->GetCurrentAccount()->IsDisabled());

    // A second session may read it, not lock it.
    opac_test::TOPACSession clerk(server_->Port(), "bob", "builder");
    ASSERT_TRUE(clerk.IsInitialized());
    // The clerk needs a connection of his own: through connection_ the server would see alice
    // again and have no reason to refuse.
    auto other = Manager(1, SearchConnectionOf(clerk.Connection()));
    other->OpenRecord();
    ASSERT_EQ(other->GetState(), rsOpen);
    // Both managers write to the same lines; cleared, a mention of alice can come from nothing but
    // the refused lock.
    messages_->Lines.clear();
    other->LockRecord();
    // A refusal leaves the record open and readable, so the same manager can try again later, as
    // it does at the end of this test.
    EXPECT_EQ(other->GetState(), rsOpen);
    EXPECT_NE(messages_->Text().find("alice"), std::string::npos) << messages_->Text();

    // New addresses, notes, an account and two schedules.
    vendor.SetName("Acme Library Supply Group");
    auto addresses = vendor.GetAddresses();
    // Append makes the new item the current one, so the setters that follow write to it and not to
    // an address already there.
    addresses->Append();
    addresses->GetCurrentAddress()->SetAddressType(vaClaim);
    addresses->GetCurrentAddress()->SetCity("Shelbyville");
    addresses->Append();
    addresses->GetCurrentAddress()->SetAddressType(vaPayment);
    auto notes = vendor.GetNotes();
    notes->Append();
    notes->GetCurrentNote()->SetNoteType(2);
    notes->GetCurrentNote()->SetText("Claim by e-mail only.");
    // The iterator taken before the clerk's attempt is still good; the new account goes behind the
    // two counted above.
    accounts->Append();
    accounts->GetCurrentAccount()->SetAccountId("ACME-NEW");
    // -1 means no number yet. With two accounts ahead of it, this one reads 3 once the vendor is
    // saved and opened again.
    accounts->GetCurrentAccount()->SetAccountNumber(-1);
    // The vendor takes the schedules over and holds them until the save; neither has an id so far,
    // so there is nothing to link yet.
    vendor.SetClaimSchedule(Schedule(kClaimTransmissionProgram));
    vendor.SetMARCOrderSchedule(Schedule(kMARCRetrievalProgram));
    messages_->Lines.clear();
    // A complete save ends in rsOpen, not rsLocked: it also gives up the lock, so a further change
    // would need LockRecord again.
    manager->SaveRecord();
    ASSERT_EQ(manager->GetState(), rsOpen) << messages_->Text();

    // The schedules got ids, command lines and links.
    TVendorRecord& saved = Vendor(*manager);
    // GetScheduleId reads the link in the vendor, -1 when there is none; the held schedule below
    // must have received the same id.
    const int32_t claimId = saved.GetScheduleId(vsClaim);
    const int32_t marcId = saved.GetScheduleId(vsMARCOrder);
    ASSERT_GT(claimId, 0);
    ASSERT_GT(marcId, 0);
    EXPECT_NE(claimId, marcId);
    EXPECT_EQ(saved.GetHeldSchedule(vsClaim)->GetId(), claimId);
    // Read back from the server. The command line names the vendor by id, here 1, and a MARC order
    // job adds "-p 0".
    EXPECT_EQ(StoredArguments(claimId), "-v 1");
    EXPECT_EQ(StoredArguments(marcId), "-v 1 -p 0");
    // The vendor, then its links: two saves of the vendor.
    EXPECT_EQ(VendorSaveLines(), 2u);

    // The list of vendors follows at once.
    session_->Connection().GetAcquisitionsParameters().RequestVendors();
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(&session_->Connection());
    // Just the first entry is compared, which is where vendor 1 stands; the names of the other
    // demo vendors do not matter here.
    EXPECT_EQ(organisation_test::ListTexts<IVendor>(vendors->GetVendors(), [](const IVendor& v) {
                  return v.GetName();
              }).front(),
              "Acme Library Supply Group");

    // Opened again: what was saved, the new account numbered after the others.
    auto again = Manager(1, connection_);
    again->OpenRecord();
    ASSERT_EQ(again->GetState(), rsOpen);
    TVendorRecord& reopened = Vendor(*again);
    // The two addresses it had and the two appended above.
    EXPECT_EQ(reopened.GetAddresses()->GetCount(), 4);
    auto reopenedNotes = reopened.GetNotes();
    EXPECT_TRUE(reopenedNotes->FindNoteType(2));
    auto reopenedAccounts = reopened.GetCustomerAccounts();
    ASSERT_TRUE(reopenedAccounts->FindAccountId("ACME-NEW"));
    EXPECT_EQ(reopenedAccounts->GetCurrentAccount()->GetAccountNumber(), 3);
    // Unlike ACME-001 the new account is not in use yet, so it may be deleted.
    EXPECT_TRUE(reopenedAccounts->GetCurrentAccount()->IsDeletable());
    EXPECT_EQ(reopened.GetScheduleId(vsClaim), claimId);
    // The reopened record holds the link alone; passing the connection lets it fetch the schedule
    // behind it.
    ASSERT_NE(reopened.GetClaimSchedule(connection_), nullptr);
    EXPECT_NE(reopened.GetClaimSchedule(connection_)->GetScheduleInformation(), nullptr);

    // The save gave the lock free: the clerk may lock it now.
    other->LockRecord();
    EXPECT_EQ(other->GetState(), rsLocked) << messages_->Text();
    other->UnlockRecord();
}

// A vendor with nothing to link needs no second save, and the server must hold one row more
// afterwards.
TEST_F(VendorRecordLoopbackTest, ANewVendorWithoutSchedulesIsOneInsert)
{
    const size_t before = server::VendorRows(server_->Catalogue()).size();
    auto manager = Manager(-1, connection_);
    // Goes straight to rsNew: there is no stored record to open or lock.
    manager->NewRecord();
    ASSERT_EQ(manager->GetState(), rsNew);
    TVendorRecord& vendor = Vendor(*manager);
    vendor.SetName("Riverside Books");
    vendor.SetActive(true);
    vendor.SetInstitutionId(2);
    manager->SaveRecord();
    ASSERT_EQ(manager->GetState(), rsOpen) << messages_->Text();
    // The id the server gave is written back into the held record, which started at -1.
    EXPECT_GT(Vendor(*manager).GetVendorId(), 102);
    EXPECT_EQ(server::VendorRows(server_->Catalogue()).size(), before + 1);
    EXPECT_EQ(VendorSaveLines(), 1u);
    // New rows go to the end, so the last one is this vendor; comparing its id with the client's
    // makes sure of it.
    const server::TVendorRow row = server::VendorRows(server_->Catalogue()).back();
    EXPECT_EQ(row.Id, Vendor(*manager).GetVendorId());
    EXPECT_EQ(row.Name, "Riverside Books");
    EXPECT_EQ(row.Institution, 2);
}

// A save that stops halfway: the vendor is stored, one of its schedules is not. The manager must
// remember the id it got, or saving again would insert the vendor a second time.
TEST_F(VendorRecordLoopbackTest, AFailingScheduleSaysSoAndTheNextSaveReplaces)
{
    auto manager = Manager(-1, connection_);
    manager->NewRecord();
    TVendorRecord& vendor = Vendor(*manager);
    vendor.SetName("Fjord Periodicals");
    vendor.SetInvoiceSchedule(Schedule(kInvoiceRetrievalProgram));
    vendor.SetClaimSchedule(Schedule(nullptr));  // the server refuses a job without a program
    manager->SaveRecord();
    // Still rsNew although the vendor is already on the server, so that the user can mend the
    // schedule and save again.
    EXPECT_EQ(manager->GetState(), rsNew);
    const int32_t id = Vendor(*manager).GetVendorId();
    ASSERT_GT(id, 0) << messages_->Text();
    EXPECT_NE(messages_->Text().find("claim schedule"), std::string::npos) << messages_->Text();
    // The message gives the id, so the user learns that the vendor itself was stored.
    EXPECT_NE(messages_->Text().find("(id " + std::to_string(id) + ")"), std::string::npos) << messages_->Text();
    // The failed schedule took no id; the invoice schedule did.
    EXPECT_EQ(Vendor(*manager).GetHeldSchedule(vsClaim)->GetId(), -1);
    EXPECT_GT(Vendor(*manager).GetHeldSchedule(vsInvoice)->GetId(), 0);

    // Counted after the first save and so including this vendor; the same count after the second
    // save shows it replaced the row.
    const size_t rows = server::VendorRows(server_->Catalogue()).size();
    // Mended in place on the schedule the vendor still holds; with its id at -1 the next save
    // stores it as a new one.
    Vendor(*manager).GetHeldSchedule(vsClaim)->SetProgramName(kClaimTransmissionProgram);
    manager->SaveRecord();
    ASSERT_EQ(manager->GetState(), rsOpen) << messages_->Text();
    EXPECT_EQ(Vendor(*manager).GetVendorId(), id);
    EXPECT_EQ(server::VendorRows(server_->Catalogue()).size(), rows);
    EXPECT_GT(Vendor(*manager).GetScheduleId(vsClaim), 0);
    // The command line carries the id from the first save: had that been 103, it would read "-v
    // 103".
    EXPECT_EQ(StoredArguments(Vendor(*manager).GetScheduleId(vsClaim)), "-v " + std::to_string(id));
}

TEST_F(VendorRecordLoopbackTest, TheFTPPasswordStaysOutOfTheTraceAndTheServersLog)
{
    auto logger = std::make_shared<TMemoryLogger>();
    // Set before the record is opened, so the trace covers the password both on its way to the
    // client and on its way back.
    SetLogger(logger);
    auto manager = Manager(2, connection_);
    manager->OpenRecord();
    manager->LockRecord();
    ASSERT_EQ(manager->GetState(), rsLocked) << messages_->Text();
    TVendorRecord& vendor = Vendor(*manager);
    EXPECT_EQ(vendor.GetSANAgency(), "31B");
    EXPECT_EQ(vendor.GetEdifactVendorType(), 1);
    auto accounts = vendor.GetCustomerAccounts();
    ASSERT_EQ(accounts->GetCount(), 1);
    // The record itself must carry the real password; hiding it is a matter for the logs, and a
    // masked value here would be saved back as the password.
    EXPECT_EQ(accounts->GetCurrentAccount()->GetPassword(), kDemoPassword);
    // A second secret, which travels from client to server and so tests the outgoing side.
    accounts->GetCurrentAccount()->SetPassword("changed-s3cret");
    // Its two demo jobs come with it.
    ASSERT_NE(vendor.GetInvoiceSchedule(connection_), nullptr);
    ASSERT_NE(vendor.GetOrderSchedule(connection_), nullptr);
    EXPECT_NE(vendor.GetOrderSchedule(connection_)->GetScheduleInformation(), nullptr);
    manager->SaveRecord();
    ASSERT_EQ(manager->GetState(), rsOpen) << messages_->Text();
    SetLogger(nullptr);

    const std::string trace = logger->GetText();
    // Proof that the trace shows field values at all; without it the searches for the passwords
    // would also pass on an empty trace.
    EXPECT_TRUE(test::TraceShows(trace, "31B"));
    for (const char* secret : {kDemoPassword, "changed-s3cret"}) {
        EXPECT_FALSE(test::TraceShows(trace, secret)) << secret;
        // Searched as plain text too, besides the way TraceShows reads the trace.
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
        for (const std::string& line : server_->Log()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // The save must be in the server's log with 59 masked; otherwise a server that logged nothing
    // would pass the loop above.
    bool logged = false;
    for (const std::string& line : server_->Log())
        logged = logged || (line.find("alice saved vendor 2") != std::string::npos &&
                            line.find("59=*****") != std::string::npos);
    EXPECT_TRUE(logged);
    for (const std::string& line : messages_->Lines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(VendorRecordLoopbackTest, TheShippingMethodsAVendorDoesNotNameAreOffered)
{
    // A local vendor is enough, as the routine compares its methods with the list known to the
    // session's connection.
    TVendorRecord vendor;
    auto named = vendor.GetShippingMethods();
    named->Append();
    named->SetCurrentMethodId(2);
    auto* form = ui::Create<ui::TForm>(&ui::Application());
    auto* view = new ui::TListView(form);
    // An item put in beforehand shows that filling adds to the list and does not empty it.
    view->GetItems().Add()->SetCaption("kept");
    TShippingMethodManager(&session_->Connection()).FillAvailableShippingMethods(*view, vendor);
    Strings captions;
    std::vector<int32_t> ids;
    for (int i = 0; i < view->GetItems().GetCount(); ++i) {
        captions.push_back(view->GetItems().GetItem(i)->GetCaption());
        // Item 0 is the one put in by hand and has no method behind it. The others carry their
        // method id in the data pointer, and 2 must be missing as the vendor names it.
        if (i > 0) ids.push_back(ObjectId(static_cast<const TObject*>(view->GetItems().GetItem(i)->GetData())));
    }
    EXPECT_EQ(captions, (Strings{"kept", "Post", "Freight"}));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    ui::TComponent::Free(form);
}

// --- the vendor search routines ----------------------------------------------

class TVendorWindow : public THalvexForm {
public:
    using THalvexForm::THalvexForm;
    // Takes the record out of the search, so the window owns it and it outlives the search. A
    // result without a vendor sets Found to null, replacing the one before.
    void HandleSearchResult(TAPISearch& search) override { Found = TakeVendorRecordFromSearch(&search); }
    TPartialPtr<TVendorRecord> Found;
};

TEST_F(VendorRecordLoopbackTest, VendorSearchesAnswerTheWindowOrNothing)
{
    auto* window = ui::Create<TVendorWindow>(&ui::Application());
    // Three refusals, each answered with false and no message box: a window without a connection,
    // an empty id, and no window to answer.
    EXPECT_FALSE(StartVendorSearch("1", window));  // no connection yet
    window->SetConnection(&session_->Connection());
    EXPECT_FALSE(StartVendorSearch("", window));
    EXPECT_FALSE(StartVendorSearch("1", nullptr));
    ASSERT_TRUE(StartVendorSearch("101", window));
    // The answer is already there on return: the search has run and called HandleSearchResult
    // within StartVendorSearch.
    ASSERT_NE(window->Found, nullptr);
    EXPECT_EQ(window->Found->GetName(), "Demo Books Ltd");
    auto addresses = window->Found->GetAddresses();
    ASSERT_EQ(addresses->GetCount(), 1);
    EXPECT_EQ(addresses->GetCurrentAddress()->GetAddressType(), vaReturns);
    // An unknown vendor: the box, and nothing.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Vendor record not returned.");
    // True says that the search ran, not that it found anything; the window learns that from
    // Found.
    ASSERT_TRUE(StartVendorSearch("999", window));
    EXPECT_EQ(window->Found, nullptr);
    ui::TComponent::Free(window);

    // Another class at the first position: nothing said, the search freed.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(connection_, kSchedulerDatabase, 1, 12, "1");
    // Set for the search and the present request alike, so that the record arrives as GRS-1
    // whichever of them brings it.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    // Makes sure a record stands at position 1, so the null below is due to its class and not to
    // an empty result.
    ASSERT_NE(search->FindRecord(1), nullptr);
    EXPECT_EQ(GetVendorRecordFromSearch(search, false), nullptr);
    // The search is passed by reference and reset, so the caller must not use it after a null
    // answer.
    EXPECT_EQ(search, nullptr);
    // A vendor stays with the search.
    TAPISearchPtr vendorSearch = TAPISearch::CreateTermSearch(connection_, kVendorDatabase, 1, 12, "4");
    vendorSearch->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    vendorSearch->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    vendorSearch->Execute();
    // A plain pointer to a record the search still owns: it is good for as long as vendorSearch
    // lives, unlike the one TakeVendorRecordFromSearch hands over.
    TVendorRecord* binder = GetVendorRecordFromSearch(vendorSearch, true);
    ASSERT_NE(binder, nullptr);
    EXPECT_TRUE(binder->IsBinder());
    EXPECT_NE(vendorSearch, nullptr);
    // The one box is that of vendor 999; the calls to GetVendorRecordFromSearch added none.
    EXPECT_TRUE(Responder().Messages().size() == 1u);
}

}  // namespace
}  // namespace halvex
