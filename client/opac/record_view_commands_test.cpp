// The View Record window's commands over the stand-in server on loopback: a
// title request placed through the "New Request" seam and answered through
// HandleServerMessage, holding and merging a duplicate title, holding three
// holdings records and relinking them to another title, the enabling of
// "&Requests" by tab and record, the agency request refusals, and "Add to
// Purchase Order" with no, one and two open orders.

#include <gtest/gtest.h>

#include <set>

#include "client/cat/holdings_relinker.h"
#include "client/cat/linked/linked_record.h"
#include "client/cat/items/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/opac/item_list_frame.h"
#include "client/opac/item_services.h"
#include "client/opac/record_view_loopback_test_support.h"
#include "client/opac/record_view_form.h"
#include "client/opac/record_view_commands.h"
#include "client/opac/record_view_seams.h"
#include "client/opac/titles_search_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/bib_merge.h"
#include "server/circulation.h"
#include "server/iso_record.h"
#include "server/linked_records.h"
#include "server/opac_record_extras.h"

namespace halvex {
namespace {

// "New Request" as far as the record view needs it: the prepared request
// goes over the real connection and its reply comes back to the window.
class TSendingRequestDialog : public ICircDeskWindowService {
public:
    // Works as one synchronous round trip inside the window's call: the prepared values are noted
    // first, then field 1 is filled in, the request is sent, and the reply goes to the shared
    // record view before this returns. The shared view must therefore be open when a reply
    // arrives.
    void ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request, TObject* caller,
                              int mode) override
    {
        // Entry 2 holds two values that are read apart: for a title request GetField gives 101 and
        // GetText the title's number as text.
        Target = request->GetField(2);
        Identifier = request->GetText(2);
        Caller = caller;
        Called = true;
        Mode = mode;
        // The librarian names the patron in the dialog.
        request->SetText(1, Patron);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(*request);
        // The cast gives null for a missing reply or for a message that is no TXarPDU; such a
        // reply is dropped and the window hears nothing.
        if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) TOPACRecordViewForm::Shared()->HandleServerMessage(*pdu);
    }
    void SearchPatronActivity(TConnection*, const std::string&, const std::string&, const std::string&,
                              const std::string&) override
    {
    }
    std::string Patron = "P0300";
    int64_t Target = 0;
    std::string Identifier;
    TObject* Caller = nullptr;
    // Needed because Caller is null both when the window passes no caller and when the dialog was
    // never opened.
    bool Called = false;
    // Starts at -1, so that an expected 0 proves the window really passed a mode.
    int Mode = -1;
};

// Answers the prerequisites question from a member the test sets, and writes the item, title,
// agency and booking calls into Calls as short lines. Comparing the whole vector therefore checks
// number, order and arguments at once, and an empty one shows that the window stopped before any
// of these calls.
class TFakeRequests : public IRecordRequestService {
public:
    bool CheckPlaceResponse(TXarHRLPResponse& reply, const std::string&) override { return reply.IsSuccess(); }
    void ShowItemRequests(TConnection*, const std::string& barcode) override { Calls.push_back("item " + barcode); }
    void ShowBibRequests(TConnection*, int32_t id) override { Calls.push_back("bib " + std::to_string(id)); }
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection*, const std::string&) override { return Prerequisites; }
    void ShowAgencyRequest(ui::TComponent*, TConnection*, const TAgencyRequestStart& start) override
    {
        // For a title numbered 12 with two items this gives "agency 12 items 2 at 10000 Main
        // Library".
        Calls.push_back("agency " + start.ControlNumber + " items " + std::to_string(start.ItemCount) + " at " +
                        std::to_string(start.Location) + " " + start.LocationName);
        // Kept whole as well, since the ISBN and the title are not part of the line in Calls.
        Started = start;
    }
    // Leaves no entry, so Calls proves nothing about stack request searches.
    void ShowStackRequestSearch(TConnection*, const std::string&) override {}
    void ShowItemBookings(TConnection*, const std::string& barcode) override { Calls.push_back("bookings " + barcode); }
    TAgencyPrerequisites Prerequisites;
    TAgencyRequestStart Started;
    std::vector<std::string> Calls;
};

// Orders is what the window is told is open, and Choice is the answer to its question which one to
// take: an index into Orders counted from 0, or -1 for none chosen.
class TFakeOrders : public IRecordViewModuleService {
public:
    void StartBulkCheckIn(TConnection*, const std::string& id) override { Calls.push_back("bulk " + id); }
    std::vector<std::string> OpenPurchaseOrders() override { return Orders; }
    int SelectPurchaseOrder(const std::vector<std::string>& orders) override
    {
        Calls.push_back("select of " + std::to_string(orders.size()));
        return Choice;
    }
    void AddToPurchaseOrder(int order, TConnection*, const TMARCRec& record) override
    {
        // at() throws for an index outside Orders, so a choice of -1 that the window passed on
        // would fail the test instead of going unnoticed.
        Calls.push_back("add " + TMARCGeneralAdapter::GetControlNumber(&record) + " to " + Orders.at(order));
    }
    std::vector<std::string> Orders;
    int Choice = -1;
    std::vector<std::string> Calls;
};

// Both vectors grow by one entry per call, so entry i of each belongs to the same output as long
// as neither is cleared alone.
class TRecordingOutput : public IRecordOutputService {
public:
    void Output(TRecordOutput output, TConnection*, const TRecordExport& data) override
    {
        Outputs.push_back(output);
        Data.push_back(data);
    }
    std::vector<TRecordOutput> Outputs;
    std::vector<TRecordExport> Data;
};

// One server and catalogue serve the whole suite, so what a test stores, merges or relinks stays
// changed for the tests after it. A new test should use a title that no other test alters, or make
// its own with NewTitle.
class RecordViewCommandsTest : public opac_test::TRecordViewLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        StartServer(false);
        viewTitle_ = server::AddDemoRecordViewTitles(server_->Catalogue());
        merge_ = server::AddDemoMergeTitles(server_->Catalogue());
        work_ = server::AddDemoLinkedRecords(server_->Catalogue()).first;
        server::TPatronData patron;
        // Must be the same as the default Patron in TSendingRequestDialog; otherwise the server
        // refuses the title request that is expected to succeed.
        patron.Barcode = "P0300";
        patron.LastName = "Requester";
        patron.FirstName = "Rita";
        patron.Expiry = "20991231";
        server_->Catalogue().Circulation().AddPatron(patron);
    }
    void SetUp() override
    {
        TRecordViewLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterCirculationClasses();
        InstallItemRecordClass();
        SetOPACWindows(nullptr);
        // These services are set process-wide, not per window. TearDown sets them back to null, so
        // that a window opened later does not reach the fakes of a finished test.
        SetCircDeskWindowService(dialog_);
        SetRecordRequestService(requests_);
        SetRecordViewModuleService(orders_);
        SetRecordOutputService(output_);
        RegisterLinkedRecordClasses();
        // The relinker is a singleton that outlives the window and the test; ids left in it would
        // enable relinking and upset the expected count of three.
        THoldingsRelinker::Instance().Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the services and the item record class it was opened with
        // are still in place.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        THoldingsRelinker::Instance().Clear();
        SetCircDeskWindowService(nullptr);
        SetRecordRequestService(nullptr);
        SetRecordViewModuleService(nullptr);
        SetRecordOutputService(nullptr);
        UninstallItemRecordClass();
        TRecordViewLoopbackTest::TearDown();
    }
    // The title with that number in the shared window, on a tab.
    TOPACRecordViewForm* Show(int64_t id, int tab = rvpFull)
    {
        TOPACRecordViewForm* form = Open(id);
        // A tab the title does not offer is skipped without a failure and the window stays where
        // it was, so tests that depend on the tab check the active page or VisiblePages
        // themselves.
        if (form->VisiblePages()[tab]) form->RecordViewPage->SetActivePageIndex(tab);
        // Works out the enabled states for the tab just chosen. Tests that change the tab or the
        // selected item later call it again before they read an action's state.
        form->UpdateCommandActions();
        return form;
    }
    // A title of its own, without holdings or items.
    int64_t NewTitle(const std::string& title)
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"245", server::DataField("10", {{'a', title}})});
        // With -1 for the number the record is stored as a new one, and the number the catalogue
        // gave it is returned. Two calls with the same title text make two records.
        return server_->Catalogue().StoreRecord(-1, server::BuildIso(record));
    }
    std::vector<std::string> ItemBarcodes(int64_t title)
    {
        std::vector<std::string> barcodes;
        for (const server::TItemCopy& item : server_->Catalogue().GetCopies(title).Items)
            barcodes.push_back(item.Barcode);
        return barcodes;
    }

    // Static because they are filled once in SetUpTestSuite, when the catalogue has numbered the
    // titles; the fakes below are made anew for each test and start empty.
    static inline int64_t viewTitle_ = 0;
    static inline server::TDemoMergeTitles merge_;
    static inline int64_t work_ = 0;
    std::shared_ptr<TRecordingOutput> output_ = std::make_shared<TRecordingOutput>();
    std::shared_ptr<TSendingRequestDialog> dialog_ = std::make_shared<TSendingRequestDialog>();
    std::shared_ptr<TFakeRequests> requests_ = std::make_shared<TFakeRequests>();
    std::shared_ptr<TFakeOrders> orders_ = std::make_shared<TFakeOrders>();
};

TEST_F(RecordViewCommandsTest, ATitleRequestComesBackThroughTheWindowAndSaysItWasAdded)
{
    TOPACRecordViewForm* form = Show(viewTitle_);
    ASSERT_TRUE(form->RequestBibButton->GetEnabled());
    // Has to be set before the click: sending, reply and message all happen inside Click, so the
    // box is already answered when it returns.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "A new request has been added successfully!");
    form->RequestBibButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(dialog_->Target, 101);
    EXPECT_EQ(dialog_->Identifier, std::to_string(viewTitle_));
    EXPECT_TRUE(dialog_->Called);
    // Means something only together with Called, as null is also the starting value.
    EXPECT_EQ(dialog_->Caller, nullptr);
    EXPECT_EQ(dialog_->Mode, 0);
    ASSERT_EQ(TOPACRecordViewForm::Shared(), form);

    // A refused placement (no such patron) says nothing here and keeps the window.
    dialog_->Patron = "NO-SUCH-PATRON";
    form->RequestBibButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(TOPACRecordViewForm::Shared(), form);
}

TEST_F(RecordViewCommandsTest, HoldingATitleAndMergingTheShownDuplicateMovesItsItemsAndDeletesIt)
{
    // Read before the merge, because the duplicate is gone afterwards and its items can no longer
    // be looked up through it.
    const std::vector<std::string> duplicateItems = ItemBarcodes(merge_.Duplicate);
    ASSERT_EQ(duplicateItems.size(), 2u);
    TOPACRecordViewForm* form = Show(merge_.First);
    ASSERT_TRUE(form->HoldBibAction->GetEnabled());
    EXPECT_FALSE(form->ReleaseBibAction->GetEnabled());
    form->HoldBibAction->Execute();
    form->UpdateCommandActions();
    EXPECT_EQ(form->GetHeldBibForMerge(), merge_.First);
    // The held record itself cannot be merged into itself.
    EXPECT_FALSE(form->MergeBibAction->GetEnabled());
    EXPECT_TRUE(form->ReleaseBibAction->GetEnabled());

    // The hold lasts while another title is shown: First stays held, and the record now in the
    // window is the one to be merged into it and deleted.
    form = Show(merge_.Duplicate);
    ASSERT_TRUE(form->MergeBibAction->GetEnabled());
    form->MergeBibAction->Execute();
    EXPECT_FALSE(server_->Catalogue().HasRecord(merge_.Duplicate));
    std::vector<std::string> kept = ItemBarcodes(merge_.First);
    for (const std::string& barcode : duplicateItems)
        EXPECT_NE(std::find(kept.begin(), kept.end(), barcode), kept.end()) << barcode;
    // The two items moved from the duplicate plus the two that First had before.
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(server_->Catalogue().GetCopies(merge_.First).Holdings.size(), 2u);
    // On the other tabs the merge commands are off.
    form = Show(merge_.First, rvpItems);
    EXPECT_FALSE(form->HoldBibAction->GetEnabled());
    EXPECT_FALSE(form->MergeBibAction->GetEnabled());
    // Called directly and not through its action, so it does not depend on the state the action
    // has on this tab; -1 then stands for no held record.
    form->ReleaseBib();
    EXPECT_EQ(form->GetHeldBibForMerge(), -1);
}

TEST_F(RecordViewCommandsTest, InTheConsortiumOnlyTitlesWhoseItemsTheUserMayReachAreHeldOrMerged)
{
    // The demo library is a consortium (general 22); location 30000 is none of the user's.
    const int64_t elsewhere = NewTitle("A title kept elsewhere");
    server::TItemCopy copy;
    copy.Barcode = "39530003";
    // Both locations are set to the foreign one, so no part of the item's placing lies within the
    // user's reach.
    copy.Location = copy.ShelfLocation = 30000;
    copy.ItemClass = 1;
    server_->Catalogue().StoreItem(-1, elsewhere, copy);
    TOPACRecordViewForm* form = Show(merge_.Agency);
    EXPECT_TRUE(form->HoldBibAction->GetEnabled());
    // Holds a title the user may reach, so that a merge command that is off on the next title
    // cannot be explained by nothing being held.
    form->HoldBibForMerge();
    form = Show(elsewhere);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpFull);
    auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject());
    ASSERT_NE(opac, nullptr);
    // Makes sure the foreign item has reached the window; for a title shown without items the
    // checks below would prove nothing about locations.
    ASSERT_EQ(opac->GetItemCount(), 1);
    EXPECT_FALSE(form->HoldBibAction->GetEnabled());
    EXPECT_FALSE(form->MergeBibAction->GetEnabled());
    // Releasing needs only the held record.
    EXPECT_TRUE(form->ReleaseBibAction->GetEnabled());
}

TEST_F(RecordViewCommandsTest, TheServerRefusesAMergeOfAnUnknownRecord)
{
    // Goes straight to the server, past the window, whose merge command is already off for the
    // held record itself. The refusal comes back as text, and the record named first must survive
    // both attempts.
    EXPECT_EQ(server::MergeBibRecords(server_->Catalogue(), merge_.ThreeHoldings, 999999),
              "record 999999 is no bibliographic record");
    EXPECT_EQ(server::MergeBibRecords(server_->Catalogue(), merge_.ThreeHoldings, merge_.ThreeHoldings),
              "a record cannot be merged into itself");
    EXPECT_TRUE(server_->Catalogue().HasRecord(merge_.ThreeHoldings));
}

TEST_F(RecordViewCommandsTest, ThreeHeldHoldingsRecordsAreRelinkedToAnotherTitle)
{
    TOPACRecordViewForm* form = Show(merge_.ThreeHoldings, rvpHoldings);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpHoldings);
    ASSERT_EQ(form->HoldingsListBox->GetItems().GetCount(), 3);
    // The hold takes the selected rows, so all three must be selected for three ids to arrive in
    // the relinker.
    for (int i = 0; i < 3; ++i) form->HoldingsListBox->GetItems().GetItem(i)->SetSelected(true);
    // Lets the action judge the selection just made before its state is read.
    form->HoldHoldingsAction->Update();
    ASSERT_TRUE(form->HoldHoldingsAction->GetEnabled());
    form->HoldHoldingsAction->Execute();
    EXPECT_EQ(THoldingsRelinker::Instance().GetHoldingsIds().size(), 3u);
    // Released, nothing is held; held again for the relink.
    form->ReleaseHoldingsAction->Update();
    ASSERT_TRUE(form->ReleaseHoldingsAction->GetEnabled());
    form->ReleaseHoldingsAction->Execute();
    EXPECT_FALSE(THoldingsRelinker::Instance().HasHoldings());
    // The rows are still selected after the release, so the same three records are taken again
    // without touching the list.
    form->HoldHoldingsAction->Execute();
    EXPECT_EQ(THoldingsRelinker::Instance().GetHoldingsIds().size(), 3u);

    // Starts without holdings, so the count of three further down can only come from the move.
    const int64_t destination = NewTitle("Destination of the holdings");
    form = Show(destination, rvpFull);
    // Opening another title does not empty the relinker; the ids held from the first title are
    // what enables the command here.
    form->RelinkHoldingsAction->Update();
    ASSERT_TRUE(form->RelinkHoldingsAction->GetEnabled());
    form->RelinkHoldingsAction->Execute();
    EXPECT_EQ(server_->Catalogue().GetCopies(destination).Holdings.size(), 3u);
    EXPECT_TRUE(server_->Catalogue().GetCopies(merge_.ThreeHoldings).Holdings.empty());
    // A completed relink lets go of the ids, so a second one cannot move the same records again.
    EXPECT_FALSE(THoldingsRelinker::Instance().HasHoldings());
    // The view was refreshed: it shows the moved holdings.
    EXPECT_EQ(form->HoldingsListBox->GetItems().GetCount(), 3);
}

TEST_F(RecordViewCommandsTest, RequestsFollowTheTabAndTheRecord)
{
    // A null caption marks the tabs where the command is off and its caption is therefore not
    // checked.
    const struct {
        int Tab;
        bool Enabled;
        const char* Caption;
    } cases[] = {
        {rvpItems, true, "Item Requests"}, {rvpFull, true, "Bib Requests"}, {rvpMARC, true, "Bib Requests"},
        {rvpHoldings, false, nullptr},     {rvpStatuses, false, nullptr},
    };
    TOPACRecordViewForm* form = Show(viewTitle_);
    for (const auto& c : cases) {
        ASSERT_TRUE(form->VisiblePages()[c.Tab]) << c.Tab;
        form->RecordViewPage->SetActivePageIndex(c.Tab);
        form->UpdateCommandActions();
        EXPECT_EQ(form->RequestsAction->GetEnabled(), c.Enabled) << c.Tab;
        if (c.Caption) {
            EXPECT_EQ(form->RequestsAction->GetCaption(), c.Caption) << c.Tab;
        }
    }
    // On Items without a selected item the user is told to choose one.
    form->RecordViewPage->SetActivePageIndex(rvpItems);
    // Clears the selection; on the Items tab the request concerns the selected item, and without
    // one there is nothing to ask for.
    form->ItemFrame->ItemsListView->SetItemIndex(-1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "You must first select an item to place a request.");
    form->ShowRequests();
    Responder().VerifyAndClear();
    // An item is selected again, yet on the Full tab the request concerns the title. The single
    // expected entry also shows that the refused attempt above opened no request window.
    form->ItemFrame->ItemsListView->SetItemIndex(0);
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->ShowRequests();
    EXPECT_EQ(requests_->Calls, std::vector<std::string>{"bib " + std::to_string(viewTitle_)});
}

TEST_F(RecordViewCommandsTest, ItemBookingsNeedTheItemsTabAndAClassThatOffersThem)
{
    // The demo's classes: 1 books and 2 periodicals without bookings, 3 audio-visual with.
    TOPACRecordViewForm* form = Show(viewTitle_, rvpItems);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
    // Collects the classes met, so the loop cannot pass without having seen items both with and
    // without bookings.
    std::set<int> seen;
    std::string bookable;
    for (int row = 0; row < 6; ++row) {
        form->ItemFrame->ItemsListView->SetItemIndex(row);
        TItemRecord* item = form->ItemFrame->GetSelectedItem(false);
        // Also guards the row count: with fewer than six items the selection would yield no item
        // and the test would stop here.
        ASSERT_NE(item, nullptr) << row;
        seen.insert(item->GetItemClass());
        form->UpdateCommandActions();
        EXPECT_EQ(form->ItemBookingsAction->GetEnabled(), item->GetItemClass() == 3) << row;
        // Only the first bookable item is executed, so Calls holds exactly one entry however many
        // items of class 3 the title has.
        if (item->GetItemClass() == 3 && bookable.empty()) {
            bookable = item->GetBarcode();
            form->ItemBookingsAction->Execute();
        }
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(requests_->Calls, std::vector<std::string>{"bookings " + bookable});
    // Elsewhere than on the Items tab there is no item to book.
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->UpdateCommandActions();
    EXPECT_FALSE(form->ItemBookingsAction->GetEnabled());
}

TEST_F(RecordViewCommandsTest, AddItemStaysOffWhileTheItemWindowItOpenedIsOpen)
{
    TOPACRecordViewForm* form = Show(viewTitle_, rvpItems);
    ASSERT_TRUE(form->AddItemButton->GetEnabled());
    // Counts the item windows actually on the screen, which shows a second window even if the
    // form's own flag did not. It is called anew each time, as the pointers go stale once a window
    // is freed.
    const auto itemWindows = [] {
        std::vector<TItemInformationForm*> windows;
        for (ui::TForm* window : ui::Screen().GetForms())
            if (auto* item = dynamic_cast<TItemInformationForm*>(window)) windows.push_back(item);
        return windows;
    };
    form->AddItemButton->Click();
    ASSERT_TRUE(form->AddItemWindowOpen());
    EXPECT_FALSE(form->AddItemButton->GetEnabled());
    // Goes round the disabled button: the method itself must also refuse to open a second window.
    form->AddItem();
    ASSERT_EQ(itemWindows().size(), 1u);
    // The window is freed from outside, not closed through the record view; the view must notice
    // this by itself and offer the button again.
    ui::TComponent::Free(itemWindows().front());
    EXPECT_FALSE(form->AddItemWindowOpen());
    EXPECT_TRUE(form->AddItemButton->GetEnabled());
}

TEST_F(RecordViewCommandsTest, BulkCheckInStartsFromTheControlNumberWithoutLeadingZeros)
{
    TOPACRecordViewForm* form = Show(viewTitle_, rvpHoldings);
    TMARCRec* record = form->GetCurrentMARCRecord();
    ASSERT_NE(record, nullptr);
    // Changes only the record held in the window, not the one on the server. For a title numbered
    // 57 the field becomes "00057", and the check-in must start with "57".
    record->FindTag(1, 0)->SetData("000" + std::to_string(viewTitle_));
    form->StartBulkCheckIn();
    // A control number that does not begin with zeros has nothing to strip and goes through
    // unchanged, prefix included.
    record->FindTag(1, 0)->SetData("hx-" + std::to_string(viewTitle_));
    form->StartBulkCheckIn();
    EXPECT_EQ(orders_->Calls, (std::vector<std::string>{"bulk " + std::to_string(viewTitle_),
                                                         "bulk hx-" + std::to_string(viewTitle_)}));
}

TEST_F(RecordViewCommandsTest, AnAgencyRequestIsRefusedWhenOneExistsOrTheTitleHasNoItems)
{
    const int64_t bare = NewTitle("A title without items");
    const struct {
        int64_t Title;
        bool Exists;
        const char* Refusal;
    } cases[] = {
        {merge_.Agency, true, "An agency request cannot be placed because another agency request exists for this title."},
        {bare, false,
         "An agency request cannot be placed because there are no items attached to this bibliographic record."},
    };
    for (const auto& c : cases) {
        // The middle value says whether another agency request exists. The first is true in every
        // case, so it cannot be the reason for a refusal, and the bare title has no existing
        // request, which leaves the lack of items as its only reason.
        requests_->Prerequisites = {true, c.Exists, "9780000000000"};
        requests_->Calls.clear();
        TOPACRecordViewForm* form = Show(c.Title);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.Refusal);
        form->PlaceAgencyRequest();
        Responder().VerifyAndClear();
        EXPECT_TRUE(requests_->Calls.empty());
    }
    requests_->Prerequisites = {true, false, "9780000000000"};
    // The title refused in the first case, now without an existing request: it goes through, so
    // the earlier refusal came from that flag alone.
    Show(merge_.Agency)->PlaceAgencyRequest();
    // The desk's own location (the clerk's session is at Main).
    EXPECT_EQ(requests_->Calls,
              std::vector<std::string>{"agency " + std::to_string(merge_.Agency) + " items 2 at 10000 Main Library"});
    EXPECT_EQ(requests_->Started.ISBN, "9780000000000");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // title begins with these words; more may follow them.
    EXPECT_EQ(requests_->Started.Title.rfind("Requesting from another library", 0), 0u) << requests_->Started.Title;
}

TEST_F(RecordViewCommandsTest, AddToPurchaseOrderWithNoneOneAndTwoOpenOrders)
{
    const std::string id = std::to_string(merge_.First);
    // No open order does nothing, a single one is used without asking, and two lead to the
    // question. Index 1 then picks "Order PO-2", and -1 adds nothing. With a single order Choice
    // is -1 as well, so it would show if the window used it.
    const struct {
        std::vector<std::string> Orders;
        int Choice;
        std::vector<std::string> Calls;
    } cases[] = {
        {{}, -1, {}},
        {{"Order PO-1"}, -1, {"add " + id + " to Order PO-1"}},
        {{"Order PO-1", "Order PO-2"}, 1, {"select of 2", "add " + id + " to Order PO-2"}},
        {{"Order PO-1", "Order PO-2"}, -1, {"select of 2"}},
    };
    // Opened once for all cases: the open orders are asked for at each execution, not when the
    // window opens.
    TOPACRecordViewForm* form = Show(merge_.First);
    for (const auto& c : cases) {
        orders_->Orders = c.Orders;
        orders_->Choice = c.Choice;
        orders_->Calls.clear();
        form->AddToPurchaseOrderAction->Execute();
        EXPECT_EQ(orders_->Calls, c.Calls) << c.Orders.size() << " " << c.Choice;
    }
}

TEST_F(RecordViewCommandsTest, PrintingTakesTheTreeWhenOneIsShownElseTheRecordWithItsItemsOrHoldings)
{
    TOPACRecordViewForm* form = Show(viewTitle_, rvpItems);
    // The first half rests on this, since a shown tree would be printed in place of the record.
    ASSERT_FALSE(form->TreePanelShown());
    // The numbers 30, 31 and 32 arrive at the service as Print, Save and Email, and the active tab
    // decides which children go along: "I" on Items, "H" on Holdings, none on Full.
    form->DoOutput(30);
    form->RecordViewPage->SetActivePageIndex(rvpHoldings);
    form->DoOutput(31);
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->DoOutput(32);
    ASSERT_EQ(output_->Data.size(), 3u);
    EXPECT_EQ(output_->Outputs, (std::vector<TRecordOutput>{TRecordOutput::Print, TRecordOutput::Save,
                                                             TRecordOutput::Email}));
    EXPECT_EQ(output_->Data[0].Kind, TRecordExportKind::RecordWithChildren);
    EXPECT_EQ(output_->Data[0].Children, "I");
    EXPECT_TRUE(output_->Data[0].ItemsFlag);
    EXPECT_EQ(output_->Data[1].Kind, TRecordExportKind::RecordWithChildren);
    EXPECT_EQ(output_->Data[1].Children, "H");
    EXPECT_FALSE(output_->Data[1].ItemsFlag);
    EXPECT_EQ(output_->Data[2].Kind, TRecordExportKind::SingleRecord);

    // A manifestation with its work's group in the tree: printing prints the tree as it is shown.
    output_->Data.clear();
    // Walks down two levels from the work: its second child, then the first child of that one,
    // which is the title shown.
    const int64_t english = server::ChildrenOf(server_->Catalogue(), work_).at(1);
    form = Show(server::ChildrenOf(server_->Catalogue(), english).at(0), rvpItems);
    ASSERT_TRUE(form->TreePanelShown());
    form->DoOutput(30);
    // Asks for the tree itself and not for the view of it, so it may have more lines than the
    // shown tree but not fewer.
    form->OutputRecord(TOPACRecordViewForm::kOutputPrintTree);
    form->DoOutput(31);
    // Only Data was cleared above, so these indexes count from the tree outputs while Outputs
    // still begins with the first three.
    ASSERT_EQ(output_->Data.size(), 3u);
    EXPECT_EQ(output_->Data[0].Kind, TRecordExportKind::TreeView);
    EXPECT_FALSE(output_->Data[0].ItemsFlag);
    EXPECT_EQ(output_->Data[0].Title, "View Record");
    ASSERT_FALSE(output_->Data[0].TreeLines.empty());
    EXPECT_EQ(output_->Data[1].Kind, TRecordExportKind::Tree);
    EXPECT_GE(output_->Data[1].TreeLines.size(), output_->Data[0].TreeLines.size());
    // Saving is no printing: the record itself.
    EXPECT_NE(output_->Data[2].Kind, TRecordExportKind::TreeView);
}

// Needs neither server nor window: the states are worked out from the record and the format number
// alone.
TEST(RecordViewCreationTest, TheCreationCommandsFollowTheRecordsKindLevelAndFormat)
{
    enum TEntity { None, Work, Expression };
    // Counted from 0, leader position 6 tells the kind and position 7 the level. In "00000naa" the
    // level a switches analytic records off, "00000naM" shows that a capital M counts like m in
    // CATMARC, and the z in "00000nz" marks an authority record, for which every command is off.
    const struct {
        const char* Leader;
        TEntity Entity;
        int Format;
        bool Holdings, ExpressionCmd, Manifestation, Analytic, Authority;
    } cases[] = {
        {"00000nam a2200000 a 4500", None, kFormatMARC21, true, false, false, true, true},
        {"00000nas a2200000 a 4500", None, kFormatMARC21ISSN, true, false, false, true, true},
        {"00000naa a2200000 a 4500", None, kFormatMARC21, true, false, false, false, true},
        {"00000naM a2200000 a 4500", None, kFormatCATMARC, true, false, false, true, true},
        // UNIMARC: no analytic records even at level m.
        {"00000nam a2200000 a 4500", None, kFormatUNIMARCWithUNIMARCAuth, true, false, false, false, true},
        {"00000nam a2200000 a 4500", None, kFormatSWEMARC, true, false, false, false, true},
        {"00000nz  a2200000n  4500", None, kFormatMARC21, false, false, false, false, false},
        {"00000nam a2200000 a 4500", Work, kFormatMARC21, true, true, false, true, true},
        {"00000nam a2200000 a 4500", Expression, kFormatMARC21, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader(c.Leader);
        // A work is recognised by a 999 field whose subfield a holds the marker followed by W; the
        // delimiter is taken from the record itself. Such a record gains the expression command,
        // while an expression gains the manifestation command.
        if (c.Entity == Work)
            record->AppendTag("999", "  ", std::string(1, record->GetSubfieldDelimiter()) + "a" + kHalvexMarker + "W");
        if (c.Entity == Expression) TFRBRMARCAdapter::MakeExpression(record.get());
        const TRecordCreationStates states = RecordCreationStates(record.get(), c.Format);
        const std::string what = std::string(c.Leader) + " format " + std::to_string(c.Format);
        EXPECT_EQ(states.Holdings, c.Holdings) << what;
        EXPECT_EQ(states.Expression, c.ExpressionCmd) << what;
        EXPECT_EQ(states.Manifestation, c.Manifestation) << what;
        EXPECT_EQ(states.Analytic, c.Analytic) << what;
        EXPECT_EQ(states.Authority, c.Authority) << what;
    }
    // A null record is accepted and offers no holdings command, so callers may ask before a record
    // is loaded.
    EXPECT_FALSE(RecordCreationStates(nullptr, kFormatMARC21).Holdings);
}

TEST_F(RecordViewCommandsTest, CreatingFromARecordWithoutAControlNumberIsRefused)
{
    TOPACRecordViewForm* form = Show(merge_.First);
    // The record as it would be before it was saved: no control number.
    TMARCRec* record = form->GetCurrentMARCRecord();
    // The number is removed only from the copy in the window, in a loop because the tag could
    // occur more than once. The stored title keeps its number and stays usable for other tests.
    ASSERT_NE(record, nullptr);
    while (record->CountTags(1) > 0) record->DeleteTagObject(record->FindTag(1, 0));
    ASSERT_TRUE(TMARCGeneralAdapter::GetControlNumber(record).empty());
    // The four commands share one check and one wording, and the expectation is set anew for each
    // because it is cleared after every round.
    for (int command : {TOPACRecordViewForm::kCreateHoldings, TOPACRecordViewForm::kCreateHoldingsFromWorkform,
                        TOPACRecordViewForm::kCreateExpression, TOPACRecordViewForm::kCreateManifestation}) {
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Cannot create holdings record from the bib record because it has no control number.");
        form->CreateRecord(command);
        Responder().VerifyAndClear();
    }
}

}  // namespace
}  // namespace halvex
