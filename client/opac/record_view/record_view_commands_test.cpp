// The View Record window's commands over the stand-in server on loopback: a
// title request placed through the "New Request" seam and answered through
// HandleServerMessage, holding and merging a duplicate title, holding three
// holdings records and relinking them to another title, the enabling of
// "&Requests" by tab and record, the agency request refusals, and "Add to
// Purchase Order" with no, one and two open orders; items held elsewhere
// relinked to the shown title, the units' order changed from it, and the
// creation commands run into an editor.

#include <gtest/gtest.h>

#include "client/output/export/export_records.h"
#include "client/output/export/export_trees.h"
#include "client/output/record_output_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "client/cat/derive/create_auth_choices_dlg.h"
#include "client/cat/editor_list.h"
#include "client/cat/holdings_relinker.h"
#include "client/cat/items/change_item_order.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/msg_disp_test_support.h"
#include "client/cat/linked/linked_record.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/record_view/record_view_loopback_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_commands.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/actions.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/catalogue/bib_merge.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/catalogue/item_units.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/opac_record_extras.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

// "New Request" as far as the record view needs it: the prepared request
// goes over the real connection and its reply comes back to the window.
class TSendingRequestDialog : public ICircDeskWindowService {
public:
    // Stands in for the dialog and does its whole round trip inside the call. The request is sent,
    // the reply awaited and handed to the window before control returns, so a test can check the
    // outcome right after Click.
    void ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request, TObject* caller,
                              int mode) override
    {
        // Field 2 is read twice, as a number into Target and as text into Identifier, before
        // anything is sent, so the tests see what the window prepared. For the demo title that
        // gives 101 and the title's id as text.
        Target = request->GetField(2);
        Identifier = request->GetText(2);
        Caller = caller;
        Called = true;
        Mode = mode;
        // The librarian names the patron in the dialog.
        request->SetText(1, Patron);
        // The reply is owned here and lent to the window for the length of the call. A reply that
        // is no TXarPDU, or none at all, makes the cast yield null and is dropped. The shared
        // window must exist by then, since its pointer is used unchecked.
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(*request);
        if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) TOPACRecordViewForm::Shared()->HandleServerMessage(*pdu);
    }
    void SearchPatronActivity(TConnection*, const std::string&, const std::string&, const std::string&,
                              const std::string&) override
    {
    }
    // The barcode of the patron added in SetUpTestSuite, so a request is accepted by default. A
    // test sets another barcode here before the click to have the server refuse it.
    std::string Patron = "P0300";
    int64_t Target = 0;
    std::string Identifier;
    TObject* Caller = nullptr;
    bool Called = false;
    // Starts at -1 so that the mode 0 the window passes can be told from a dialog that was not
    // shown.
    int Mode = -1;
};

// Writes the calls a test checks as short texts in the order they came, such as "bib 42" or
// "bookings 39530010", so that one comparison of Calls proves what was asked for, how often, and
// that nothing else was. CheckPlaceResponse passes on the reply's own success flag and shows no
// message itself.
class TFakeRequests : public IRecordRequestService {
public:
    bool CheckPlaceResponse(TXarHRLPResponse& reply, const std::string&) override { return reply.IsSuccess(); }
    void ShowItemRequests(TConnection*, const std::string& barcode) override { Calls.push_back("item " + barcode); }
    void ShowBibRequests(TConnection*, int32_t id) override { Calls.push_back("bib " + std::to_string(id)); }
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection*, const std::string&) override { return Prerequisites; }
    void ShowAgencyRequest(ui::TComponent*, TConnection*, const TAgencyRequestStart& start) override
    {
        // Flattens the start data into one text, for example "agency 42 items 2 at 10000 Main
        // Library", where 42 is the control number, 2 the item count and 10000 the location.
        Calls.push_back("agency " + start.ControlNumber + " items " + std::to_string(start.ItemCount) + " at " +
                        std::to_string(start.Location) + " " + start.LocationName);
        // Keeps the whole structure as well, because the ISBN and the title are not part of the
        // text above and are checked on their own.
        Started = start;
    }
    void ShowStackRequestSearch(TConnection*, const std::string&) override {}
    void ShowItemBookings(TConnection*, const std::string& barcode) override { Calls.push_back("bookings " + barcode); }
    // Handed out for whatever record is asked about, so a test must set it before it calls
    // PlaceAgencyRequest.
    TAgencyPrerequisites Prerequisites;
    TAgencyRequestStart Started;
    std::vector<std::string> Calls;
};

// Plays the list of open purchase orders and the user's choice among them. Calls shows whether the
// user was asked at all ("select of 2") and which order got the record ("add 42 to Order PO-2").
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
        // The order is an index into Orders. at() throws when it is out of range, so passing on
        // the -1 of a cancelled choice would fail the test instead of reading past the list.
        Calls.push_back("add " + TMARCGeneralAdapter::GetControlNumber(&record) + " to " + Orders.at(order));
    }
    std::vector<std::string> Orders;
    // The index SelectPurchaseOrder answers with; -1 means that the user chose none.
    int Choice = -1;
    std::vector<std::string> Calls;
};

// The server and its demo titles are made once for the suite, while the fakes are made anew for
// every test. Changes to the catalogue therefore stay for the tests that follow: the merge test
// deletes merge_.Duplicate and the relink test empties merge_.ThreeHoldings of its holdings. A
// test that alters a title should make its own or use one that no other test counts on.
class RecordViewCommandsTest : public opac_test::TRecordViewLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        // The server must be up before the demo titles are added, as they go straight into its
        // catalogue. The derived creation suite inherits this function, so it runs again there and
        // the static ids are overwritten with those of that run.
        StartServer(false);
        viewTitle_ = server::AddDemoRecordViewTitles(server_->Catalogue());
        merge_ = server::AddDemoMergeTitles(server_->Catalogue());
        work_ = server::AddDemoLinkedRecords(server_->Catalogue()).first;
        // The patron whose barcode TSendingRequestDialog fills in by default; an unknown barcode
        // is refused by the server, so the title request test depends on this one.
        server::TPatronData patron;
        patron.Barcode = "P0300";
        patron.LastName = "Requester";
        patron.FirstName = "Rita";
        patron.Expiry = "20991231";
        server_->Catalogue().Circulation().AddPatron(patron);
    }
    void SetUp() override
    {
        // The base part comes first here and last in TearDown, so the services of this fixture are
        // set and removed while what the base provides still stands.
        TRecordViewLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterCirculationClasses();
        InstallItemRecordClass();
        SetOPACWindows(nullptr);
        SetCircDeskWindowService(dialog_);
        SetRecordRequestService(requests_);
        SetRecordViewModuleService(orders_);
        SetRecordOutput(output_);
        RegisterLinkedRecordClasses();
        // The relinker is one object for the whole process. Holdings still held from another test
        // would change the counts and the enabled states here, so it is emptied before and after
        // each test.
        THoldingsRelinker::Instance().Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the services it calls are still installed. Shared() is null
        // when the test opened no window, hence the check.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        THoldingsRelinker::Instance().Clear();
        SetCircDeskWindowService(nullptr);
        SetRecordRequestService(nullptr);
        SetRecordViewModuleService(nullptr);
        SetRecordOutput(nullptr);
        UninstallItemRecordClass();
        TRecordViewLoopbackTest::TearDown();
    }
    // The title with that number in the shared window, on a tab.
    TOPACRecordViewForm* Show(int64_t id, int tab = rvpFull)
    {
        TOPACRecordViewForm* form = Open(id);
        // A tab that is not visible for this record is left alone and the window stays on the page
        // it opened with. That is why tests that depend on a tab assert GetActivePageIndex() or
        // VisiblePages() before going on.
        if (form->VisiblePages()[tab]) form->RecordViewPage->SetActivePageIndex(tab);
        // Brings the enabled states in line with the new record and tab. A test that switches the
        // tab by itself afterwards has to call this again, or Update() on the one action, before
        // it reads a state.
        form->UpdateCommandActions();
        return form;
    }
    // A title of its own, without holdings or items.
    int64_t NewTitle(const std::string& title)
    {
        // A minimal bibliographic record: the leader has 'a' at position 6 and 'm', a monograph,
        // at position 7, and the title is the sole field. StoreRecord is given -1 in place of an
        // id, and the id the new record gets is returned.
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"245", server::DataField("10", {{'a', title}})});
        return server_->Catalogue().StoreRecord(-1, server::BuildIso(record));
    }
    std::vector<std::string> ItemBarcodes(int64_t title)
    {
        // Read from the server's catalogue and not from the window, so a comparison proves what
        // was stored and not merely what is displayed.
        std::vector<std::string> barcodes;
        for (const server::TItemCopy& item : server_->Catalogue().GetCopies(title).Items)
            barcodes.push_back(item.Barcode);
        return barcodes;
    }

    static inline int64_t viewTitle_ = 0;
    // The ids of the merge titles: First and Duplicate for the merge, Agency for the agency
    // request, ThreeHoldings for the relink. They are static because they belong to the suite's
    // server and not to one test.
    static inline server::TDemoMergeTitles merge_;
    static inline int64_t work_ = 0;
    std::shared_ptr<output_test::TRecordingRecordOutput> output_ =
        std::make_shared<output_test::TRecordingRecordOutput>();
    // Google Test builds a new fixture object for every test, so the fakes begin with empty call
    // lists and default answers. They are shared pointers because SetUp installs them as services
    // while the test keeps reading them.
    std::shared_ptr<TSendingRequestDialog> dialog_ = std::make_shared<TSendingRequestDialog>();
    std::shared_ptr<TFakeRequests> requests_ = std::make_shared<TFakeRequests>();
    std::shared_ptr<TFakeOrders> orders_ = std::make_shared<TFakeOrders>();
};

TEST_F(RecordViewCommandsTest, ATitleRequestComesBackThroughTheWindowAndSaysItWasAdded)
{
    TOPACRecordViewForm* form = Show(viewTitle_);
    ASSERT_TRUE(form->RequestBibButton->GetEnabled());
    // Announced before the click, because the request, the reply and the message all happen inside
    // Click().
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "A new request has been added successfully!");
    form->RequestBibButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(dialog_->Target, 101);
    EXPECT_EQ(dialog_->Identifier, std::to_string(viewTitle_));
    EXPECT_TRUE(dialog_->Called);
    EXPECT_EQ(dialog_->Caller, nullptr);
    EXPECT_EQ(dialog_->Mode, 0);
    ASSERT_EQ(TOPACRecordViewForm::Shared(), form);

    // A refused placement (no such patron) says nothing here and keeps the window.
    dialog_->Patron = "NO-SUCH-PATRON";
    // No message is announced to the responder this time, since the window is to stay silent when
    // the server refuses the placement.
    form->RequestBibButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(TOPACRecordViewForm::Shared(), form);
}

TEST_F(RecordViewCommandsTest, HoldingATitleAndMergingTheShownDuplicateMovesItsItemsAndDeletesIt)
{
    // Taken before the merge, because afterwards the duplicate is gone from the catalogue and its
    // items can only be looked for under the title that was kept.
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

    // Opening another title reuses the shared window, and the held id outlasts the change of
    // record. Without that the merge would have no target and its action would stay off.
    form = Show(merge_.Duplicate);
    ASSERT_TRUE(form->MergeBibAction->GetEnabled());
    form->MergeBibAction->Execute();
    EXPECT_FALSE(server_->Catalogue().HasRecord(merge_.Duplicate));
    std::vector<std::string> kept = ItemBarcodes(merge_.First);
    for (const std::string& barcode : duplicateItems)
        EXPECT_NE(std::find(kept.begin(), kept.end(), barcode), kept.end()) << barcode;
    // Two of the four came from the duplicate, so the first title had two of its own and none was
    // lost or doubled in the move.
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(server_->Catalogue().GetCopies(merge_.First).Holdings.size(), 2u);
    // On the other tabs the merge commands are off.
    form = Show(merge_.First, rvpItems);
    EXPECT_FALSE(form->HoldBibAction->GetEnabled());
    EXPECT_FALSE(form->MergeBibAction->GetEnabled());
    // Called directly, as no action needs to be enabled for it; -1 is the answer when no title is
    // held.
    form->ReleaseBib();
    EXPECT_EQ(form->GetHeldBibForMerge(), -1);
}

TEST_F(RecordViewCommandsTest, InTheConsortiumOnlyTitlesWhoseItemsTheUserMayReachAreHeldOrMerged)
{
    // The demo library is a consortium (general 22); location 30000 is none of the user's.
    const int64_t elsewhere = NewTitle("A title kept elsewhere");
    // Its location is what puts the title out of reach; the other values only make it a complete
    // item. StoreItem gets -1 for a new item.
    server::TItemCopy copy;
    copy.Barcode = "39530003";
    copy.Location = copy.ShelfLocation = 30000;
    copy.ItemClass = 1;
    server_->Catalogue().StoreItem(-1, elsewhere, copy);
    // The counterpart: a title within the user's reach can be held. Holding it here also matters
    // below, where a merge would otherwise be off simply because nothing was held.
    TOPACRecordViewForm* form = Show(merge_.Agency);
    EXPECT_TRUE(form->HoldBibAction->GetEnabled());
    form->HoldBibForMerge();
    form = Show(elsewhere);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpFull);
    auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject());
    ASSERT_NE(opac, nullptr);
    // The item must have reached the window, because the commands are refused on account of its
    // location. Without this check the two expectations below could hold for some other reason.
    ASSERT_EQ(opac->GetItemCount(), 1);
    EXPECT_FALSE(form->HoldBibAction->GetEnabled());
    EXPECT_FALSE(form->MergeBibAction->GetEnabled());
    // Releasing needs only the held record.
    EXPECT_TRUE(form->ReleaseBibAction->GetEnabled());
}

TEST_F(RecordViewCommandsTest, TheServerRefusesAMergeOfAnUnknownRecord)
{
    // Calls the server function directly, without the window, whose actions already keep a record
    // from being merged into itself. A refusal comes back as the text that says why.
    EXPECT_EQ(server::MergeBibRecords(server_->Catalogue(), merge_.ThreeHoldings, 999999),
              "record 999999 is no bibliographic record");
    EXPECT_EQ(server::MergeBibRecords(server_->Catalogue(), merge_.ThreeHoldings, merge_.ThreeHoldings),
              "a record cannot be merged into itself");
    // Holds after both refusals: merging a record into itself must not end in deleting it.
    EXPECT_TRUE(server_->Catalogue().HasRecord(merge_.ThreeHoldings));
}

TEST_F(RecordViewCommandsTest, ThreeHeldHoldingsRecordsAreRelinkedToAnotherTitle)
{
    TOPACRecordViewForm* form = Show(merge_.ThreeHoldings, rvpHoldings);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpHoldings);
    ASSERT_EQ(form->HoldingsListBox->GetItems().GetCount(), 3);
    // The holdings to hold are those selected in the list, so all three are marked before the
    // action works out whether it is enabled.
    for (int i = 0; i < 3; ++i) form->HoldingsListBox->GetItems().GetItem(i)->SetSelected(true);
    form->HoldHoldingsAction->Update();
    ASSERT_TRUE(form->HoldHoldingsAction->GetEnabled());
    form->HoldHoldingsAction->Execute();
    EXPECT_EQ(THoldingsRelinker::Instance().GetHoldingsIds().size(), 3u);
    // Released, nothing is held; held again for the relink.
    form->ReleaseHoldingsAction->Update();
    ASSERT_TRUE(form->ReleaseHoldingsAction->GetEnabled());
    form->ReleaseHoldingsAction->Execute();
    EXPECT_FALSE(THoldingsRelinker::Instance().HasHoldings());
    // The selection in the list outlasts the release, so the same three can be held again without
    // marking them anew.
    form->HoldHoldingsAction->Execute();
    EXPECT_EQ(THoldingsRelinker::Instance().GetHoldingsIds().size(), 3u);

    const int64_t destination = NewTitle("Destination of the holdings");
    // The holdings are held by the relinker and not by the window, so they stay held while the
    // window turns to the destination title.
    form = Show(destination, rvpFull);
    form->RelinkHoldingsAction->Update();
    ASSERT_TRUE(form->RelinkHoldingsAction->GetEnabled());
    form->RelinkHoldingsAction->Execute();
    EXPECT_EQ(server_->Catalogue().GetCopies(destination).Holdings.size(), 3u);
    EXPECT_TRUE(server_->Catalogue().GetCopies(merge_.ThreeHoldings).Holdings.empty());
    // A completed relink also releases what was held, so a second run cannot move the same
    // holdings again.
    EXPECT_FALSE(THoldingsRelinker::Instance().HasHoldings());
    // The view was refreshed: it shows the moved holdings.
    EXPECT_EQ(form->HoldingsListBox->GetItems().GetCount(), 3);
}

TEST_F(RecordViewCommandsTest, RequestsFollowTheTabAndTheRecord)
{
    // One row for each tab tried. A null caption marks the tabs where the action is off and its
    // caption is left unchecked.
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
    // Index -1 clears the selection, which is what makes ShowRequests give the message instead of
    // listing requests.
    form->ItemFrame->ItemsListView->SetItemIndex(-1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "You must first select an item to place a request.");
    form->ShowRequests();
    Responder().VerifyAndClear();
    // An item is selected now, yet the tab changes to the full view before the call. The title's
    // requests are to be shown, which proves that the tab decides and not the selected item.
    form->ItemFrame->ItemsListView->SetItemIndex(0);
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->ShowRequests();
    // One entry in all, so the attempt without a selected item did not reach the service.
    EXPECT_EQ(requests_->Calls, std::vector<std::string>{"bib " + std::to_string(viewTitle_)});
}

TEST_F(RecordViewCommandsTest, ItemBookingsNeedTheItemsTabAndAClassThatOffersThem)
{
    // The demo's classes: 1 books and 2 periodicals without bookings, 3 audio-visual with.
    TOPACRecordViewForm* form = Show(viewTitle_, rvpItems);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
    std::set<int> seen;
    std::string bookable;
    // The demo title has at least six items, and walking through them meets every class. The
    // action is checked anew on each row, as its state depends on the selected item.
    for (int row = 0; row < 6; ++row) {
        form->ItemFrame->ItemsListView->SetItemIndex(row);
        TItemRecord* item = form->ItemFrame->GetSelectedItem(false);
        ASSERT_NE(item, nullptr) << row;
        seen.insert(item->GetItemClass());
        form->UpdateCommandActions();
        EXPECT_EQ(form->ItemBookingsAction->GetEnabled(), item->GetItemClass() == 3) << row;
        // The action is run for the first bookable item alone, so that exactly one call is
        // expected below however many items of class 3 there are.
        if (item->GetItemClass() == 3 && bookable.empty()) {
            bookable = item->GetBarcode();
            form->ItemBookingsAction->Execute();
        }
    }
    // Makes sure that all three classes came up. If no item of class 3 had been met, the
    // comparisons in the loop would have passed without once seeing the action enabled.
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
    // Counts the item windows among all open forms, since the record view tells only whether one
    // is open and not how many.
    const auto itemWindows = [] {
        std::vector<TItemInformationForm*> windows;
        for (ui::TForm* window : ui::Screen().GetForms())
            if (auto* item = dynamic_cast<TItemInformationForm*>(window)) windows.push_back(item);
        return windows;
    };
    form->AddItemButton->Click();
    ASSERT_TRUE(form->AddItemWindowOpen());
    EXPECT_FALSE(form->AddItemButton->GetEnabled());
    // Goes past the disabled button on purpose: the method itself must not open a second window
    // either.
    form->AddItem();
    ASSERT_EQ(itemWindows().size(), 1u);
    // Closing the item window is enough to enable the button again; the test does not update the
    // actions in between.
    ui::TComponent::Free(itemWindows().front());
    EXPECT_FALSE(form->AddItemWindowOpen());
    EXPECT_TRUE(form->AddItemButton->GetEnabled());
}

TEST_F(RecordViewCommandsTest, BulkCheckInStartsFromTheControlNumberWithoutLeadingZeros)
{
    TOPACRecordViewForm* form = Show(viewTitle_, rvpHoldings);
    TMARCRec* record = form->GetCurrentMARCRecord();
    ASSERT_NE(record, nullptr);
    // Changes the record in the window's memory, not on the server. For title 42 the field reads
    // "00042" and the check-in is to start with "42".
    record->FindTag(1, 0)->SetData("000" + std::to_string(viewTitle_));
    form->StartBulkCheckIn();
    // A control number that does not begin with a zero goes through unchanged, letters included:
    // "hx-42" stays "hx-42".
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
        // Set anew for each case, because the fake gives the same answer for any record. The
        // second value says whether an agency request exists, the third is the ISBN that is passed
        // on.
        requests_->Prerequisites = {true, c.Exists, "9780000000000"};
        requests_->Calls.clear();
        TOPACRecordViewForm* form = Show(c.Title);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.Refusal);
        form->PlaceAgencyRequest();
        Responder().VerifyAndClear();
        // The refusal comes before the request window is opened, so the service must have been
        // given nothing.
        EXPECT_TRUE(requests_->Calls.empty());
    }
    requests_->Prerequisites = {true, false, "9780000000000"};
    Show(merge_.Agency)->PlaceAgencyRequest();
    // The desk's own location (the clerk's session is at Main).
    EXPECT_EQ(requests_->Calls,
              std::vector<std::string>{"agency " + std::to_string(merge_.Agency) + " items 2 at 10000 Main Library"});
    EXPECT_EQ(requests_->Started.ISBN, "9780000000000");
    // rfind with position 0 tests for a beginning: the title must start with these words, and
    // whatever follows them is accepted.
    EXPECT_EQ(requests_->Started.Title.rfind("Requesting from another library", 0), 0u) << requests_->Started.Title;
}

TEST_F(RecordViewCommandsTest, AddToPurchaseOrderWithNoneOneAndTwoOpenOrders)
{
    const std::string id = std::to_string(merge_.First);
    // No open order does nothing. A single order is taken without asking, so Choice stays unused
    // there. With two the user is asked, and index 1 picks the second while -1 adds nothing.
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
    TOPACRecordViewForm* form = Show(merge_.First);
    for (const auto& c : cases) {
        orders_->Orders = c.Orders;
        orders_->Choice = c.Choice;
        // The list grows from call to call, so it is emptied to compare each case by itself.
        orders_->Calls.clear();
        form->AddToPurchaseOrderAction->Execute();
        EXPECT_EQ(orders_->Calls, c.Calls) << c.Orders.size() << " " << c.Choice;
    }
}

TEST_F(RecordViewCommandsTest, PrintingTakesTheTreeWhenOneIsShownElseTheRecordWithItsItemsOrHoldings)
{
    TOPACRecordViewForm* form = Show(viewTitle_, rvpItems);
    ASSERT_FALSE(form->TreePanelShown());
    // The three command numbers are recorded as "print", "save" and "email" in this order, and the
    // tab shown at each call decides which children go with the record.
    form->DoOutput(30);
    form->RecordViewPage->SetActivePageIndex(rvpHoldings);
    form->DoOutput(31);
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->DoOutput(32);
    ASSERT_EQ(output_->Kinds(), (std::vector<std::string>{"print", "save", "email"}));
    // A reference and not a copy: after Calls is cleared further down, the same name shows the new
    // entries, counted from 0 again.
    const auto& calls = output_->Calls;
    EXPECT_EQ(calls[0].Class, "TExportBibRecordWithChildren");
    EXPECT_EQ(static_cast<TExportBibRecordWithChildren&>(*calls[0].Data).GetChildKind(), "I");
    EXPECT_TRUE(calls[0].Columns);
    EXPECT_EQ(calls[1].Class, "TExportBibRecordWithChildren");
    EXPECT_EQ(static_cast<TExportBibRecordWithChildren&>(*calls[1].Data).GetChildKind(), "H");
    EXPECT_FALSE(calls[1].Columns);
    EXPECT_EQ(calls[1].FormatName, "Holdings Menu");
    EXPECT_EQ(calls[2].Class, "TExportSingleBibRecords");

    // A manifestation with its work's group in the tree: printing prints the tree as it is shown.
    output_->Calls.clear();
    // Two steps down from the work: its second child is an expression, and the first child of that
    // is the manifestation shown. Only a record with such relatives brings up the tree panel.
    const int64_t english = server::ChildrenOf(server_->Catalogue(), work_).at(1);
    form = Show(server::ChildrenOf(server_->Catalogue(), english).at(0), rvpItems);
    ASSERT_TRUE(form->TreePanelShown());
    form->DoOutput(30);
    // Two different prints: DoOutput(30) prints the tree as displayed, this command prints the
    // data of the linked records' tree, which is why the classes and the checks below differ.
    form->OutputRecord(TOPACRecordViewForm::kOutputPrintTree);
    form->DoOutput(31);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Class, "TExportBibTreeViewData");
    EXPECT_FALSE(calls[0].Columns);
    EXPECT_EQ(calls[0].Title, "View Record");
    auto& shown = static_cast<TExportBibTreeViewData&>(*calls[0].Data);
    ASSERT_TRUE(shown.IsComplete());
    EXPECT_GT(shown.GetRecordCount(), 0);
    EXPECT_EQ(calls[1].Class, "TExportBibTreeData");
    EXPECT_EQ(static_cast<TExportBibTreeData&>(*calls[1].Data).GetTree(), form->LinkedBibStringTree);
    // Saving is no printing: the record, not the tree.
    EXPECT_NE(calls[2].Class, "TExportBibTreeViewData");
}

TEST(RecordViewCreationTest, TheCreationCommandsFollowTheRecordsKindLevelAndFormat)
{
    enum TEntity { None, Work, Expression };
    // One row for each rule or exception. Position 7 of the leader is the level: 'm', 's' and 'M'
    // allow an analytic in a format below 3, 'a' does not. A 'z' at position 6 marks an authority
    // record, for which everything is off. The two last rows differ from the first only in being a
    // work or an expression, and each turns on one more command.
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
        // A work is marked by a field 999 whose subfield a holds the marker followed by "W". The
        // record's own delimiter is used, so that the subfield is found when the field is read
        // back.
        if (c.Entity == Work)
            record->AppendTag("999", "  ", std::string(1, record->GetSubfieldDelimiter()) + "a" + kHalvexMarker + "W");
        if (c.Entity == Expression) TFRBRMARCAdapter::MakeExpression(record.get());
        const TRecordCreationStates states = RecordCreationStates(record.get(), c.Format);
        // Printed when an expectation fails, to tell which row of the table it was.
        const std::string what = std::string(c.Leader) + " format " + std::to_string(c.Format);
        EXPECT_EQ(states.Holdings, c.Holdings) << what;
        EXPECT_EQ(states.Expression, c.ExpressionCmd) << what;
        EXPECT_EQ(states.Manifestation, c.Manifestation) << what;
        EXPECT_EQ(states.Analytic, c.Analytic) << what;
        EXPECT_EQ(states.Authority, c.Authority) << what;
    }
    // No record is allowed input and yields the default states, which are all false.
    EXPECT_FALSE(RecordCreationStates(nullptr, kFormatMARC21).Holdings);
}

TEST_F(RecordViewCommandsTest, CreatingFromARecordWithoutAControlNumberIsRefused)
{
    TOPACRecordViewForm* form = Show(merge_.First);
    // The record as it would be before it was saved: no control number.
    TMARCRec* record = form->GetCurrentMARCRecord();
    ASSERT_NE(record, nullptr);
    while (record->CountTags(1) > 0) record->DeleteTagObject(record->FindTag(1, 0));
    // Confirms that removing the fields 001 also empties what the adapter reports, since the
    // refusal turns on that.
    ASSERT_TRUE(TMARCGeneralAdapter::GetControlNumber(record).empty());
    // The message is the same for all four commands, though two of them create an expression or a
    // manifestation and not holdings.
    for (int command : {TOPACRecordViewForm::kCreateHoldings, TOPACRecordViewForm::kCreateHoldingsFromWorkform,
                        TOPACRecordViewForm::kCreateExpression, TOPACRecordViewForm::kCreateManifestation}) {
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Cannot create holdings record from the bib record because it has no control number.");
        form->CreateRecord(command);
        Responder().VerifyAndClear();
    }
}

TEST_F(RecordViewCommandsTest, ItemsHeldFromAnotherTitleAreRelinkedToTheShownOneAndReleasedEitherWay)
{
    // Makes a title with one item at location 10000, the desk's own, so that the item is within
    // the user's reach.
    const auto titleWithItem = [this](const std::string& title, const std::string& barcode) {
        const int64_t id = NewTitle(title);
        server::TItemCopy copy;
        copy.Barcode = barcode;
        copy.Location = copy.ShelfLocation = 10000;
        copy.ItemClass = 1;
        server_->Catalogue().StoreItem(-1, id, copy);
        return id;
    };
    // Holds through the same steps as a user: select the row, let the frame take note of the
    // selection, run the action. The title must have an item, as the first row is used unchecked.
    const auto holdFirstItem = [this](int64_t title) {
        TOPACRecordViewForm* form = Show(title, rvpItems);
        EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
        form->ItemFrame->ItemsListView->GetItems().GetItem(0)->SetSelected(true);
        form->ItemFrame->UpdateSelection();
        form->ItemFrame->HoldItemsAction->Execute();
        EXPECT_EQ(connection_->GetHeldItems().size(), 1u);
        return form;
    };
    const int64_t source = titleWithItem("Items to move", "39530010");
    const int64_t destination = NewTitle("Where the items go");
    // Held items belong to the connection and not to the window. They survive the change to
    // another title, which relinking needs, but anything left over would also spoil the check that
    // the action is off at first.
    connection_->GetHeldItems().clear();
    TOPACRecordViewForm* form = Show(destination);
    form->RelinkItemsAction->Update();
    EXPECT_FALSE(form->RelinkItemsAction->GetEnabled());

    holdFirstItem(source);
    form = Show(destination);
    form->RelinkItemsAction->Update();
    ASSERT_TRUE(form->RelinkItemsAction->GetEnabled());
    form->RelinkItemsAction->Execute();
    EXPECT_TRUE(connection_->GetHeldItems().empty());
    EXPECT_EQ(ItemBarcodes(destination), std::vector<std::string>{"39530010"});
    EXPECT_TRUE(ItemBarcodes(source).empty());
    // The view was refreshed: it shows the moved item.
    auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject());
    ASSERT_NE(opac, nullptr);
    EXPECT_EQ(opac->GetItemCount(), 1);
    // Looks for the text anywhere in a line of the open message windows, so lines from an earlier
    // step would be found too.
    const auto said = [](const std::string& text) {
        for (const std::string& line : test::OpenMessageWindowLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("Relink of the selected items has been completed."));
    // Counts down because freeing a window takes it out of the application's list and would shift
    // the places of those behind it.
    const auto freeMessages = [] {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                ui::TComponent::Free(window);
    };
    // Clears the first outcome away, so that the search after the refused relink sees its own
    // messages.
    freeMessages();

    // Held where the user may not go (location 30000): refused, and released all the same.
    const int64_t other = titleWithItem("Items kept", "39530011");
    holdFirstItem(other);
    // The item is stored at 10000 within reach; overwriting the origin after it was held makes the
    // relink believe that it came from 30000. Set any earlier, the values could be replaced by the
    // hold itself.
    connection_->HeldItemOrigin[0] = connection_->HeldItemOrigin[1] = 30000;
    form = Show(destination);
    form->RelinkItemsAction->Execute();
    // The held list is emptied after a failure as well, so the user has to hold the items again
    // for another try.
    EXPECT_TRUE(connection_->GetHeldItems().empty());
    EXPECT_EQ(ItemBarcodes(other), std::vector<std::string>{"39530011"});
    EXPECT_TRUE(said("Relink failed."));
    freeMessages();
}

TEST_F(RecordViewCommandsTest, ChangeItemOrderRunsItsDialogWithTheWindowDisabledAndShowsTheNewOrder)
{
    const server::TDemoUnitsSerial serial = server::AddDemoUnitsSerial(server_->Catalogue());
    TOPACRecordViewForm* form = Show(serial.Title, rvpItems);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
    form->ChangeItemOrderAction->Update();
    ASSERT_TRUE(form->ChangeItemOrderAction->GetEnabled());
    // Takes the current object anew on every call, because a refresh may replace the record. Items
    // are counted from 1, and -1 means that no item has the id, which no expected order equals.
    const auto orderOf = [form](int64_t id) {
        auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject());
        for (int n = 1; opac && n <= opac->GetItemCount(); ++n)
            if (auto* item = dynamic_cast<TItemRecord*>(opac->GetItem(n)); item && item->GetItemID() == id)
                return item->GetDisplayOrder();
        return -1;
    };
    ASSERT_EQ(orderOf(serial.Items[0]), 0);
    // Must be noted while the dialog is up, as the window is enabled again by the time Execute
    // returns.
    bool disabled = false;
    // The first units set moved below the second and applied.
    Responder().ExpectForm("TChangeItemOrderForm", [&](ui::TForm& shown) {
        disabled = !form->GetEnabled();
        auto& dialog = dynamic_cast<TChangeItemOrderForm&>(shown);
        // MoveDown works on the focused node, so the first set has to be focused before it;
        // ApplyClick then stores the order, without which the refresh would show the old one.
        dialog.UnitsTree->SetFocusedNode(dialog.UnitsTree->GetRoot(0));
        dialog.MoveDown();
        dialog.ApplyClick();
    });
    form->ChangeItemOrderAction->Execute();
    Responder().VerifyAndClear();
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(form->GetEnabled());
    // Refreshed from the server: volume 1 of 2023 now comes second.
    EXPECT_EQ(orderOf(serial.Items[0]), 1);
    // Off the Items and Holdings tabs there is nothing to order.
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    form->ChangeItemOrderAction->Update();
    EXPECT_FALSE(form->ChangeItemOrderAction->GetEnabled());
}

// An editor that opens the files it is given and keeps every record opened in it.
class TCreationEditor : public ICatEditor {
public:
    ui::TForm* GetEditorForm() override { return nullptr; }
    // The record opened last, or null when nothing was opened. The editor keeps ownership, so the
    // pointer is good until Records is emptied.
    TMARCRec* GetCurrentRecord() override { return Records.empty() ? nullptr : Records.back().get(); }
    bool OpenRecordFile(const std::string& fileName) override { return Load(fileName); }
    bool OpenWorkformFile(const std::string& fileName) override { return Load(fileName); }
    void OpenDatabaseRecord(TPartialPtr<TMARCRec> record) override { Records.push_back(std::move(record)); }
    void OpenRecord(TPartialPtr<TMARCRec> record, bool) override { Records.push_back(std::move(record)); }
    void RefreshDisplay() override {}
    void RefreshTabCaptions() override {}
    // Answers that nothing is open, so no command is held up by a record from an earlier run.
    bool IsRecordOpen(const std::string&, TConnection*) override { return false; }
    int CountOpenRecordsOfFile(const std::string&) override { return 0; }
    void CloseCurrentRecord() override {}
    bool Load(const std::string& fileName)
    {
        // The name is noted before the file is read, so a file that cannot be loaded is listed
        // too. The folder is dropped, which lets a test compare with "AnalyticA.wfm" wherever the
        // data folder lies.
        Opened.push_back(std::filesystem::path(fileName).filename().string());
        TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(fileName, 0);
        if (!record) return false;
        Records.push_back(std::move(record));
        return true;
    }
    std::vector<TPartialPtr<TMARCRec>> Records;
    std::vector<std::string> Opened;
};

// The cataloguing settings' MARC format, by name.
class TFormatSettings : public ICatalogingSettingsSource {
public:
    char GetMARCEditorSubfieldDelimiter() override { return '\\'; }
    // Read through Globals when a format is asked for, so changing Name takes effect at once, even
    // for a record already shown.
    std::string GetBibliographicMARCFormatName() override { return Name; }
    std::string Name;
};

// Adds to the command fixture an editor that collects records and a data folder with small
// workforms, so a creation command can run from the window to the finished record without a real
// editor form.
class RecordViewCreationCommandsTest : public RecordViewCommandsTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the data folder is placed under the path of the base's config_.
        RecordViewCommandsTest::SetUp();
        // The program's data folder with the workforms the commands start from.
        data_ = std::filesystem::path(config_->Path()) / "data";
        std::filesystem::create_directories(data_ / "Catalog");
        // Points the program at this folder for the length of the test; TearDown removes the
        // variable again.
        setenv("HALVEX_DATA_DIR", data_.c_str(), 1);
        Workform("Catalog/AnalyticA.wfm", "00000naa a2200000 a 4500");
        Workform("Catalog/frbrexpr.wfm", "00000nam a2200000 a 4500");
        Workform("Catalog/frbrmanifest.wfm", "00000nam a2200000 a 4500");
        holdings_ = Workform("holdings.wfm", "00000nx  a2200000un 4500");
        // Stands for opening an editor window: the fixture's own editor is entered as open and
        // active, then returned. The function keeps a pointer to the fixture, so TearDown must
        // take it out before the fixture is destroyed.
        RegisterEditorWindowFactory([this]() -> ICatEditor* {
            AddOpenEditor(&editor_);
            SetActiveEditor(&editor_);
            return &editor_;
        });
    }
    void TearDown() override
    {
        // The list of open editors holds a plain pointer to a member of this fixture, so it has to
        // be taken off while the member still exists.
        RemoveOpenEditor(&editor_);
        RegisterEditorWindowFactory(nullptr);
        Globals().SetSettingsSource(nullptr);
        unsetenv("HALVEX_DATA_DIR");
        RecordViewCommandsTest::TearDown();
    }
    std::string Workform(const std::string& name, const std::string& leader)
    {
        server::TIsoRecord record;
        record.Leader = leader;
        record.Fields.push_back({"245", server::DataField("00", {{'a', "Workform"}})});
        const std::string path = (data_ / name).string();
        // Written in binary because the ISO form counts bytes, which a translation of line ends
        // would upset. The temporary stream closes at the end of the statement, so the file is
        // complete when the path is returned.
        std::ofstream(path, std::ios::binary) << server::BuildIso(record);
        return path;
    }
    // What the editor got from one command, the editor emptied before.
    TMARCRec* Run(TOPACRecordViewForm* form, int command)
    {
        // Emptying first makes a null result mean that the command opened nothing. It also
        // destroys the records of the run before, so a pointer from an earlier Run must not be
        // used any more. Opened is left as it is, hence the tests look at its last entry.
        editor_.Records.clear();
        form->CreateRecord(command);
        return editor_.GetCurrentRecord();
    }
    static std::string Field(const TMARCRec* record, int tag, char code = 0)
    {
        // A missing record and a missing field both give "(none)", so a failed comparison shows
        // text instead of crashing. Without a code the whole data of the field is returned, with
        // one its first such subfield.
        const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
        if (!field) return "(none)";
        return code ? field->GetSubfield(code, 0) : field->GetData();
    }

    std::filesystem::path data_;
    std::string holdings_;
    TCreationEditor editor_;
};

TEST_F(RecordViewCreationCommandsTest, EachCreationCommandStartsItsRecordInTheEditorFromTheShownOne)
{
    const std::string id = std::to_string(viewTitle_);
    TOPACRecordViewForm* form = Show(viewTitle_);

    // Holdings: from the workform the user chooses, and from the default one.
    Responder().ExpectOpenFile(holdings_);
    TMARCRec* made = Run(form, TOPACRecordViewForm::kCreateHoldingsFromWorkform);
    Responder().VerifyAndClear();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRecordKind(), kRecordKindHoldings);
    // Field 004 links the holdings to the title. It is compared as a number, so blanks around the
    // control number do not matter, and a text that is no number gives -1 and fails.
    EXPECT_EQ(NumberOrNone(Field(made, 4)), viewTitle_);
    // The plain command asks for no file and takes its workform from this setting, which therefore
    // has to be in place before it runs.
    TCatalogingRegistryInterface().SetMARCEditorDefaultHoldingsWorkform(holdings_);
    made = Run(form, TOPACRecordViewForm::kCreateHoldings);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(NumberOrNone(Field(made, 4)), viewTitle_);

    // An analytic of the monograph, its host entry naming the title.
    made = Run(form, TOPACRecordViewForm::kCreateAnalytic);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(editor_.Opened.back(), "AnalyticA.wfm");
    // The 'a' at position 7 is the level of an analytic, taken from the workform, while the
    // monograph it is made from has 'm' there.
    EXPECT_EQ(made->GetLeader()[7], 'a');
    EXPECT_EQ(Field(made, 773, 'w'), id);

    // Authority records from the headings ticked in the dialog: the 100 and the 650.
    Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& shown) {
        auto& dialog = dynamic_cast<TCreateAuthChoicesDlg&>(shown);
        EXPECT_EQ(dialog.HeadingsCheckListBox->GetItems().GetCount(), 2);
        dialog.CheckAllButton->Click();
        dialog.OKButton->Click();
    });
    // The result is ignored because one run opens two records here and Run returns just the last;
    // both are checked through editor_.Records.
    Run(form, TOPACRecordViewForm::kCreateAuthority);
    Responder().VerifyAndClear();
    ASSERT_EQ(editor_.Records.size(), 2u);
    for (const auto& authority : editor_.Records) EXPECT_EQ(authority->GetRecordKind(), kRecordKindAuthority);
    EXPECT_EQ(Field(editor_.Records[0].get(), 100, 'a').rfind("Lindqvist, Maja", 0), 0u);
    // A subject heading changes its tag on the way: field 650 of the title becomes field 150 of
    // the authority record, while the name in 100 keeps its tag.
    EXPECT_EQ(Field(editor_.Records[1].get(), 150, 'a').rfind("Cataloging", 0), 0u);

    // An expression of the work, a manifestation of the expression, each from its default workform.
    const int64_t expression = server::ChildrenOf(server_->Catalogue(), work_).at(1);
    // The window has to show the work first, as an expression is created from a work and a
    // manifestation from an expression.
    made = Run(Show(work_), TOPACRecordViewForm::kCreateExpression);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(TFRBRMARCAdapter::IsExpression(made));
    made = Run(Show(expression), TOPACRecordViewForm::kCreateManifestation);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(TFRBRMARCAdapter::IsManifestation(made));
    // From a workform the user chooses.
    Responder().ExpectOpenFile((data_ / "Catalog/frbrexpr.wfm").string());
    made = Run(Show(work_), TOPACRecordViewForm::kCreateExpressionFromWorkform);
    Responder().VerifyAndClear();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(TFRBRMARCAdapter::IsExpression(made));
}

TEST_F(RecordViewCreationCommandsTest, AuthorityRecordsComeOnlyFromMARC21AndUNIMARCRecords)
{
    auto settings = std::make_shared<TFormatSettings>();
    Globals().SetSettingsSource(settings);
    TOPACRecordViewForm* form = Show(viewTitle_);
    for (int format : {kFormatCATMARC, kFormatSWEMARC, kFormatUNIMARCWithMARC21Auth}) {
        // The format is set by its name, and the check that follows proves that the record already
        // shown reports the new format. Without it the loop could test the same format three
        // times.
        settings->Name = Globals().GetFormatName(format);
        ASSERT_EQ(form->GetCurrentMARCRecord()->GetRecordFormat(), format);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                  "This feature is only available for MARC21 and UNIMARC records.");
        // Null means that no record reached the editor: the command stops at the message, before
        // any heading is offered.
        EXPECT_EQ(Run(form, TOPACRecordViewForm::kCreateAuthority), nullptr) << format;
        Responder().VerifyAndClear();
    }
}

}  // namespace
}  // namespace halvex
