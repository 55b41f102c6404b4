// "Item Information" over the stand-in server on loopback, as alice (a
// librarian) and bob (a clerk): a new item under a title saved, three copies
// in a row, Save and Repeat, viewing by barcode, editing, statuses, masking,
// deleting the only item, the checks before a save, the rules of the next
// barcode, the menu entries and the locks left on the server.

#include <gtest/gtest.h>

#include "client/output/export/export_item_data.h"
#include "client/output/record_output_test_support.h"
#include "client/shell/msg_disp_test_support.h"
#include "client/cat/items/item_information/edit_item_status_form.h"
#include "client/cat/items/item_information/item_creation_status_form.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/search_test_support.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::Application;
using ui::testing::ChooseMenuItem;
using ui::Create;
using ui::MessageDlg;
using ui::TComponent;
using ui::TControl;
using ui::TForm;
using ui::TMsgDlgType;
using ui::mbOK;
using ui::mbYesNo;
using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::testing::ProcessEvents;
using server::testing::TClient;

// Every link the window used, as "name argument".
class TRecordingItemLinks : public TNoItemWindowLinks {
public:
    // Calls are stored in order as one word and an argument, for example "checkin 8800001", so a
    // test can compare the whole vector and catch a missing, repeated or unexpected call at once.
    // The connection is ignored.
    void ShowPatronActivity(TConnection*, int32_t id) override { Calls.push_back("activity " + std::to_string(id)); }
    void CheckOut(TConnection*, const std::string& barcode) override { Calls.push_back("checkout " + barcode); }
    void CheckIn(TConnection*, const std::string& barcode) override { Calls.push_back("checkin " + barcode); }
    void ShowAuditTrail(TConnection*, const std::string& barcode) override { Calls.push_back("audit " + barcode); }
    void ShowBookings(TConnection*, const std::string& barcode) override { Calls.push_back("bookings " + barcode); }
    // The address is recorded and not opened, so a test can tell an address that was let through
    // from one the window stopped before reaching the links.
    void OpenURL(const std::string& url) override { Calls.push_back("url " + url); }
    std::vector<std::string> Calls;
};

// The shell's questions for item saves, answered by the scripted responder.
class TItemInfoDialogs : public IItemUpdateDialogs {
public:
    // Going through MessageDlg is what lets the scripted responder answer. Consent is mrYes alone;
    // any other result counts as a refusal.
    bool Confirm(const std::string& text) override
    {
        return MessageDlg(text, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    }
    // This differs from Confirm in the dialog type, and the tests match on that type: the price
    // threshold question is expected as mtWarning, the closing and deleting questions as
    // mtConfirmation.
    bool Warn(const std::string& text) override { return MessageDlg(text, TMsgDlgType::mtWarning, mbYesNo) == mrYes; }
    void ShowError(const std::string& text) override { MessageDlg(text, TMsgDlgType::mtError, mbOK); }
    std::shared_ptr<IMessageReporter> NewMessageWindow() override { return nullptr; }
};

// The fixture joins three views of the same data: the form under test, the server's own catalogue
// for checking what was really stored, and a second client for checking locks. The helpers create
// titles and items straight in the catalogue, so a test starts from a known state without using
// the window it is testing.
class ItemInformationLoopback : public TItemLoopbackTest {
protected:
    void SetUp() override
    {
        // The base is set up first because the catalogue and the logins used below come from it.
        // The record class, links and dialogs are installed before alice logs in, so they are in
        // place before a test opens its first window.
        TItemLoopbackTest::SetUp();
        InstallItemRecordClass();
        SetItemWindowLinks(links_);
        SetItemUpdateDialogs(std::make_shared<TItemInfoDialogs>());
        titles_ = server::AddDemoItemRecords(Catalogue());
        alice_ = Login("alice");
    }
    void TearDown() override
    {
        // The base goes down before the installed pieces are removed, so whatever still runs
        // during its teardown finds the dialogs, links and record class in place. Turning the
        // order round would take them away too early.
        TItemLoopbackTest::TearDown();
        SetItemUpdateDialogs(nullptr);
        SetItemWindowLinks(nullptr);
        UninstallItemRecordClass();
    }
    // A title of its own, with a 020 $c price, and count items at location.
    int64_t TitleWithItems(int count, std::vector<int64_t>* items = nullptr, int location = 10000)
    {
        // This is the record the server keeps. It has no 001 field; the id comes back from
        // StoreRecord and TitleRecord puts it into the client's version.
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"020", server::DataField("  ", {{'a', "9780000000002"}, {'c', "24.50"}})});
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Item window review /"}})});
        const int64_t id = Catalogue().StoreRecord(-1, server::BuildIso(record));
        for (int n = 1; n <= count; ++n) {
            server::TItemCopy copy;
            // The barcode is "81", the title's id, "0" and the copy number: title 57, copy 2 gives
            // "815702". Including the id keeps the items of different titles apart, and digits
            // alone keep the barcode one that can be incremented.
            copy.Barcode = "81" + std::to_string(id) + "0" + std::to_string(n);
            // Both locations get the same number, so passing one location, such as 10002, moves
            // the item completely.
            copy.Location = copy.ShelfLocation = location;
            copy.Copy = n;
            copy.ItemClass = 1;
            const int64_t item = Catalogue().StoreItem(-1, id, copy);
            // Ids are added in the order of the copy numbers, so items[0] is copy 1. Callers that
            // need the title alone leave the pointer null.
            if (items) items->push_back(item);
        }
        return id;
    }
    // The title's record as the window's caller holds it.
    TPartialPtr<TMARCRec> TitleRecord(int64_t id)
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        // The 001 field carries the server's id. The new item's parent record id is expected to
        // equal it, so a title record built with another id would put the item under the wrong
        // title. The 020 and 245 fields repeat those in TitleWithItems and have to be changed
        // together with them.
        record.Set("001", std::to_string(id));
        record.Fields.push_back({"020", server::DataField("  ", {{'a', "9780000000002"}, {'c', "24.50"}})});
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Item window review /"}})});
        TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
        // The factory returns the general record type. release() gives up its ownership and the
        // new pointer takes the same object over as a TMARCRec, so it has one owner throughout.
        return TPartialPtr<TMARCRec>(dynamic_cast<TMARCRec*>(parsed.release()));
    }
    // This reads the server's catalogue directly and not through a client, so it shows what was
    // stored whatever a window still displays.
    std::vector<server::TItemCopy> ItemsOf(int64_t title) { return Catalogue().GetCopies(title).Items; }
    // The item opened and locked by another client (no lock may be left).
    std::unique_ptr<TRecordManager> LockedBy(TClient& client, int64_t id, const std::shared_ptr<test::TMessageLines>& lines)
    {
        // The probe carries nothing but the id; the rest is fetched by OpenRecord. The caller
        // judges the result by the state: rsLocked means that no other client held the item. The
        // manager is returned with its lock still held, so a caller that got the lock also has to
        // release it.
        auto probe = MakePartial<TItemRecord>();
        probe->SetItemID(static_cast<int32_t>(id));
        auto manager = std::make_unique<TRecordManager>(client.Link(), std::move(probe), lines);
        manager->OpenRecord();
        // Locking is tried only after a successful open. If opening fails, its state is left for
        // the caller to see, and the texts gathered in lines say why.
        if (manager->GetState() == rsOpen) manager->LockRecord();
        return manager;
    }
    TItemInformationForm* NewItemWindow(int64_t title, TClient& client)
    {
        // The title record belongs to this function and ends when it returns, so the tests that
        // use this helper work on a window whose caller no longer holds the record.
        TPartialPtr<TMARCRec> record = TitleRecord(title);
        return TItemInformationForm::CreateItem(*record, nullptr, nullptr, &client.Connection());
    }
    // Fills what every new item needs and the barcode.
    static void FillNewItem(TItemInformationForm& form, const std::string& barcode)
    {
        form.BarcodeEdit->SetText(barcode);
        form.ItemClassCombo->SetItemIndex(0);
        // The location is found by name, so the test does not depend on its place in the list.
        // LocationChanged is then called directly to let the form react. This helper does not set
        // a shelf location itself, although CheckBeforeSave refuses an item without one.
        form.LocationCombo->SetItemIndex(form.LocationCombo->GetItems().IndexOf("Main Library"));
        form.LocationChanged();
        // The price equals the title's 020 $c and lies below the threshold of 500, so saving a
        // filled item raises no price question.
        form.PriceEdit->SetText("24.50");
    }
    // The fixture shares this object with the installed links, so a test can read Calls after the
    // window has used them.
    std::shared_ptr<TRecordingItemLinks> links_ = std::make_shared<TRecordingItemLinks>();
    server::TDemoItemTitles titles_;
};

// A new item is followed from its defaults to the server. The title starts without items, so a
// single item afterwards proves that one save stored one item.
TEST_F(ItemInformationLoopback, ANewItemUnderATitleTakesItsDefaultsAndIsSavedOnce)
{
    const int64_t title = TitleWithItems(0);
    std::vector<int32_t> saved;
    TPartialPtr<TMARCRec> record = TitleRecord(title);
    TItemInformationForm* form = TItemInformationForm::CreateItem(
        *record, nullptr, [&](TItemInformationForm*, int32_t id) { saved.push_back(id); }, &alice_->Connection());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetState(), rsNew);
    EXPECT_TRUE(form->IsEditing());
    // Parent 101, today's dates, the 020 price under general 162.
    EXPECT_EQ(form->GetItemRecord().GetParentRecordType(), 101);
    EXPECT_EQ(form->GetItemRecord().GetParentRecordID(), title);
    EXPECT_EQ(form->GetItemRecord().GetCreatedDate(), Date());
    // With a point and two decimals, this is the form ItemPriceText gives when it finds no
    // currency format.
    EXPECT_EQ(form->PriceEdit->GetText(), "24.50");
    EXPECT_FALSE(form->StatisticsTabSheet->GetTabVisible());
    EXPECT_TRUE(form->StatusTabSheet->GetTabVisible());
    EXPECT_TRUE(form->CreateMultipleCheckBox->GetVisible());
    // A new item is not on the server yet, so there is nothing to delete.
    EXPECT_FALSE(form->DeleteBtn->GetEnabled());
    EXPECT_FALSE(form->FindMenuItem("More Notes")->GetEnabled());
    // The title's brief lines.
    ASSERT_GT(form->BibInfoGrid->GetItems().GetCount(), 0);
    EXPECT_LE(form->BibInfoGrid->GetItems().GetCount(), 3);

    FillNewItem(*form, "8800001");
    form->SaveItem();
    const std::vector<server::TItemCopy> items = ItemsOf(title);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Barcode, "8800001");
    // Comparing the whole vector checks three things together: the callback ran, it ran once, and
    // it was given the id the server assigned.
    EXPECT_EQ(saved, std::vector<int32_t>{static_cast<int32_t>(items[0].Id)});
    // The form is still read here because no events have been processed since the save. Wherever a
    // test processes events after a release, it no longer uses the old pointer.
    EXPECT_TRUE(form->IsReleased());
}

// The barcode "00999" is chosen so that the first step carries through three nines: "00999",
// "01000", "01001". Treating it as a plain number would lose the leading zero and give "1000".
TEST_F(ItemInformationLoopback, SaveCopiesSavesThreeNumberedItemsWithRisingBarcodes)
{
    const int64_t title = TitleWithItems(0);
    TItemInformationForm* form = NewItemWindow(title, *alice_);
    ASSERT_NE(form, nullptr);
    FillNewItem(*form, "00999");
    form->CopyEdit->SetText("1");
    form->CreateMultipleCheckBox->SetChecked(true);
    // This choice decides what the checked box means. With it, one SaveItem stores the whole run
    // and releases the window; the Save and Repeat test leaves the radio button alone and the
    // window stays open on the next item.
    form->SaveCopiesRadio->SetChecked(true);
    // The count includes the first item: 3 gives copies 1, 2 and 3, not three more after the
    // first. CheckBeforeSave accepts one to three digits here.
    form->CopiesCountEdit->SetText("3");
    form->SaveItem();
    std::vector<std::string> barcodes;
    std::vector<int> copies;
    for (const server::TItemCopy& item : ItemsOf(title)) {
        barcodes.push_back(item.Barcode);
        copies.push_back(item.Copy);
    }
    EXPECT_EQ(barcodes, (std::vector<std::string>{"00999", "01000", "01001"}));
    EXPECT_EQ(copies, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(form->IsReleased());
}

// After a repeated save the window holds a fresh unsaved item, with the barcode raised from "7700"
// to "7701" and the copy from 4 to 5. Both are raised together, so neither has to be typed again.
TEST_F(ItemInformationLoopback, SaveAndRepeatKeepsTheWindowOnTheNextNewItem)
{
    const int64_t title = TitleWithItems(0);
    TItemInformationForm* form = NewItemWindow(title, *alice_);
    ASSERT_NE(form, nullptr);
    FillNewItem(*form, "7700");
    form->CopyEdit->SetText("4");
    form->CreateMultipleCheckBox->SetChecked(true);
    form->SaveItem();
    ASSERT_EQ(ItemsOf(title).size(), 1u);
    EXPECT_EQ(form->GetState(), rsNew);
    // The counter shows the saves done so far, so it is 1 after the first save and not 2 for the
    // item now being entered.
    EXPECT_EQ(form->GetCreationCounter(), 1);
    EXPECT_EQ(form->CreatingRecordLabel->GetCaption(), "Creating Record 1");
    EXPECT_EQ(form->BarcodeEdit->GetText(), "7701");
    EXPECT_EQ(form->CopyEdit->GetText(), "5");
    // Nothing is filled in again before this save. It succeeds only if the item class and
    // locations were carried over from the first item.
    form->SaveItem();
    ASSERT_EQ(ItemsOf(title).size(), 2u);
    EXPECT_EQ(ItemsOf(title)[1].Barcode, "7701");
    // Closing the next new item asks first.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you wish to quit without saving your changes?");
    // The item that follows a save counts as unsaved work even though the user typed nothing after
    // it. The answer has to be scripted before Close, because the question comes up during that
    // call.
    form->Close();
}

// This follows one item through view, lock, change and save. The second argument names the kind of
// number given: in these tests "127" goes with a barcode and "128" with an item id.
TEST_F(ItemInformationLoopback, AViewedItemIsEditedGivenAStatusAndSavedWithNoLockLeft)
{
    std::vector<int64_t> items;
    const int64_t title = TitleWithItems(2, &items);
    const std::string barcode = ItemsOf(title)[0].Barcode;
    TItemInformationForm* form = TItemInformationForm::ShowItem(barcode, "127", &alice_->Connection(), nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetState(), rsOpen);
    EXPECT_FALSE(form->IsEditing());
    EXPECT_EQ(form->GetItemIdText(), std::to_string(items[0]));
    EXPECT_FALSE(form->StatusTabSheet->GetTabVisible());  // no statuses
    EXPECT_TRUE(form->EditBtn->GetEnabled());
    EXPECT_FALSE(form->SaveBtn->GetEnabled());
    // The same barcode brings this window forward; an EPN always opens anew.
    EXPECT_EQ(TItemInformationForm::ShowItem(barcode, "127", &alice_->Connection(), nullptr, nullptr), form);
    // The window was opened by barcode and is found here by item id, so the search goes by the
    // item and not by the text that opened it.
    EXPECT_EQ(TItemInformationForm::FindItemWindow(std::to_string(items[0]), "128"), form);
    EXPECT_EQ(TItemInformationForm::FindItemWindow(barcode, "131"), nullptr);

    // EditItem takes the lock on the server, which moves the state from rsOpen to rsLocked. The
    // fields become editable on the strength of that lock.
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    EXPECT_TRUE(form->IsEditing());
    EXPECT_FALSE(form->IsStatusOnly());
    EXPECT_TRUE(form->BarcodeEdit->GetEnabled());
    EXPECT_TRUE(form->AddStatusBtn->GetEnabled());
    // Add a status by the dialog.
    Responder().ExpectForm("TEditItemStatusForm", [](TForm& dialog) {
        auto& status = dynamic_cast<TEditItemStatusForm&>(dialog);
        EXPECT_EQ(status.GetCaption(), "Add New Status");
        status.StatusCombo->SetItemIndex(status.StatusCombo->GetItems().IndexOf("Missing"));
        status.LocationCombo->SetItemIndex(status.LocationCombo->GetItems().IndexOf("Main Library"));
        status.OKBtnClick();
    }, mrOk);
    // The dialog is modal, so its script has to be waiting before this call. The handler above
    // fills the dialog in, and its mrOk is what makes the window add the status to the item.
    form->AddStatusClick();
    ASSERT_EQ(form->GetItemRecord().GetStatusCount(), 1);
    // Statuses count from 1, so the first one is GetStatus(1). The user chose the name "Missing"
    // and the item holds its code, 5701.
    EXPECT_EQ(form->GetItemRecord().GetStatus(1)->GetCode(), 5701);
    EXPECT_EQ(form->StatusList->GetItems().GetCount(), 1);
    form->CallNumberEdit->SetText("QA 76 .E1");
    form->SaveItem();
    EXPECT_TRUE(form->IsReleased());
    ProcessEvents();
    // Saved, and a second client gets the lock (none was left).
    bob_ = Login("bob", "builder");
    auto lines = std::make_shared<test::TMessageLines>();
    std::unique_ptr<TRecordManager> other = LockedBy(*bob_, items[0], lines);
    // This has to be an assertion that stops the test, because the lines below read the opened
    // record and release the lock without checking again.
    ASSERT_EQ(other->GetState(), rsLocked) << lines->Text();
    TRecordManager& manager = *other;
    // The record was fetched by bob's own connection, so the call number and status are what the
    // server holds and not what alice's window remembered.
    EXPECT_EQ(dynamic_cast<TItemRecord*>(manager.GetRecord())->GetCallNumber(), "QA 76 .E1");
    EXPECT_TRUE(dynamic_cast<TItemRecord*>(manager.GetRecord())->HasStatus(5701));
    manager.UnlockRecord();
}

// Print, Save and E-mail hand the item with its title to the record output.
TEST_F(ItemInformationLoopback, TheOutputCommandsTakeTheItemWithItsTitle)
{
    const int64_t title = TitleWithItems(1);
    const std::string barcode = ItemsOf(title)[0].Barcode;
    TItemInformationForm* form = TItemInformationForm::ShowItem(barcode, "127", &alice_->Connection(), nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    output_test::TRecordOutputScope output;
    // The three command numbers give print, save and e-mail in this order, as the list of kinds
    // checked next shows.
    for (int command : {30, 31, 32}) form->DoOutput(command);
    ASSERT_EQ(output->Kinds(), (std::vector<std::string>{"print", "save", "email"}));
    for (const auto& call : output->Calls) {
        EXPECT_EQ(call.Class, "TExportItemData");
        EXPECT_EQ(call.FormatName, "Item record");
        EXPECT_EQ(call.Title, "Item Information for Barcode: " + barcode);
        auto& data = static_cast<TExportItemData&>(*call.Data);
        // The addresses are compared, not the contents: the output data points at the form's own
        // records. The form therefore has to stay alive while the output data is in use.
        EXPECT_EQ(data.GetItem(), &form->GetItemRecord());
        EXPECT_EQ(data.GetBibRecord(), form->GetBibRecord());
    }
}

// A lock left behind would shut other users out of the item, so the test asks the server and not
// the window. Closing twice, with No and then Yes, covers both answers.
TEST_F(ItemInformationLoopback, ClosingALockedItemUnlocksItOnTheServer)
{
    std::vector<int64_t> items;
    TitleWithItems(1, &items);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    // No keeps the window in edit mode; Yes unlocks and closes.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Do you wish to quit without saving your changes?");
    form->Close();
    EXPECT_FALSE(form->IsReleased());
    EXPECT_EQ(form->GetState(), rsLocked);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you wish to quit without saving your changes?");
    form->Close();
    // Pending events are run first so that the closing is complete before another client tries the
    // item.
    ProcessEvents();
    bob_ = Login("bob", "builder");
    auto lines = std::make_shared<test::TMessageLines>();
    std::unique_ptr<TRecordManager> other = LockedBy(*bob_, items[0], lines);
    EXPECT_EQ(other->GetState(), rsLocked) << lines->Text();
    // The check above lets the test go on after a failure, so the lock is released only if it was
    // really obtained.
    if (other->GetState() == rsLocked) other->UnlockRecord();
}

// Two questions come in a fixed order: the window's own about the last item of the title, then the
// server's. With both answered Yes the item is gone from the catalogue and the window is released,
// having nothing left to show.
TEST_F(ItemInformationLoopback, DeletingTheOnlyItemAsksTheLastItemQuestion)
{
    std::vector<int64_t> items;
    const int64_t title = TitleWithItems(1, &items);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                              "This is the last item record associated with the corresponding parent record.\r\n"
                              " Are you sure you want to delete this item record from the database?");
    // The server asks once more about the last serviceable copy.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    form->DeleteItem();
    EXPECT_TRUE(ItemsOf(title).empty());
    EXPECT_TRUE(form->IsReleased());
}

// The second item makes the difference: because the title keeps another copy, the plain question
// is asked. Answering No has to leave both the server's items and the window as they were.
TEST_F(ItemInformationLoopback, DeletingOneOfTwoAsksThePlainQuestionAndNoKeepsIt)
{
    std::vector<int64_t> items;
    const int64_t title = TitleWithItems(2, &items);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[1]), "128", &alice_->Connection(), nullptr, nullptr);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "This record will be deleted from the database!\r\n"
                              "Are you sure you want to delete this record?");
    form->DeleteItem();
    EXPECT_EQ(ItemsOf(title).size(), 2u);
    EXPECT_FALSE(form->IsReleased());
}

// Masking does not wait for Edit and Save. Ticking the box while viewing changes the item on the
// server, and the state stays rsOpen, so no lock is taken for the user to release.
TEST_F(ItemInformationLoopback, MaskingWhileViewingGoesToTheServerAndTheClerkMayNot)
{
    std::vector<int64_t> items;
    const int64_t title = TitleWithItems(1, &items);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    ASSERT_TRUE(form->MaskedCheckBox->GetEnabled());
    form->MaskedCheckBox->SetChecked(true);
    EXPECT_TRUE(form->GetItemRecord().IsMasked());
    EXPECT_EQ(form->GetState(), rsOpen);
    // ShowItem with the same id returns the window already open, and that one is closed. No
    // question is scripted, since the mask is already stored and nothing is unsaved.
    TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr)->Close();
    ProcessEvents();
    // Reopened: the server kept it.
    form = TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    form->Close();
    ProcessEvents();

    bob_ = Login("bob", "builder");
    form = TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &bob_->Connection(), nullptr, nullptr);
    EXPECT_FALSE(form->MaskedCheckBox->GetEnabled());
    // Getting the lock does not open every field. The window also weighs what this user may do,
    // field by field, so the call number is open to bob while the barcode and location stay
    // closed.
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    // The clerk may change neither the barcode nor the owning location.
    EXPECT_FALSE(form->BarcodeEdit->GetEnabled());
    EXPECT_FALSE(form->LocationCombo->GetEnabled());
    EXPECT_TRUE(form->CallNumberEdit->GetEnabled());
    (void)title;
}

// The item is placed at 10002 and not at the usual 10000. EditItem still obtains the lock, but the
// window limits it to statuses and turns to the status page, the one that can be worked on.
TEST_F(ItemInformationLoopback, AnItemOfARoomTheLibrarianMayNotReachIsLockedForStatusesOnly)
{
    std::vector<int64_t> items;
    TitleWithItems(1, &items, 10002);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    EXPECT_TRUE(form->IsStatusOnly());
    EXPECT_FALSE(form->ItemElementsTabSheet->GetEnabled());
    EXPECT_TRUE(form->AddStatusBtn->GetEnabled());
    EXPECT_FALSE(form->MaskedCheckBox->GetEnabled());
    EXPECT_EQ(form->ItemPageControl->GetActivePage(), form->StatusTabSheet);
    // Delete still refuses.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Sorry, you are not allowed to edit or delete items at this record's location.");
    form->DeleteItem();
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    // The question comes even though nothing was changed, because a lock for statuses alone is
    // still edit mode.
    form->Close();
}

TEST_F(ItemInformationLoopback, CheckBeforeSaveRefusesEachRowAloneWithItsTextAndFocus)
{
    const int64_t title = TitleWithItems(0);
    // Each row spoils one thing in an otherwise acceptable form and names the message and the
    // control that must then have the focus. The name appears in the trace when a row fails.
    struct TCase {
        const char* name;
        std::function<void(TItemInformationForm&)> change;
        const char* text;
        const char* focus;
    };
    // The combo boxes are cleared by index and by text, so that neither a chosen entry nor a typed
    // one is left to satisfy the check.
    const std::vector<TCase> cases = {
        {"no item class", [](TItemInformationForm& f) { f.ItemClassCombo->SetItemIndex(-1); f.ItemClassCombo->SetText(""); },
         "Please select an item class for this item.", "ItemClassCombo"},
        {"no location", [](TItemInformationForm& f) { f.LocationCombo->SetItemIndex(-1); f.LocationCombo->SetText(""); },
         "Please select a location for this item.", "LocationCombo"},
        {"no shelf location",
         [](TItemInformationForm& f) { f.ShelfLocationCombo->SetItemIndex(-1); f.ShelfLocationCombo->SetText(""); },
         "Please select a shelf location for this item.", "ShelfLocationCombo"},
        {"copy 12a", [](TItemInformationForm& f) { f.CopyEdit->SetText("12a"); },
         "You must leave the copy number blank or specify a numerical copy number.", "CopyEdit"},
        {"multiple with an empty copy",
         [](TItemInformationForm& f) { f.CreateMultipleCheckBox->SetChecked(true); f.CopyEdit->SetText(""); },
         "If you want to have the copy number incremented for each\r\nitem, then you must specify a valid copy "
         "number for the first item.",
         "CopyEdit"},
        {"multiple with a letter in the barcode",
         [](TItemInformationForm& f) { f.CreateMultipleCheckBox->SetChecked(true); f.BarcodeEdit->SetText("88A1"); },
         "If you want to have the barcode incremented for each\r\nitem, then you must specify a valid numeric "
         "barcode for the first item.",
         "BarcodeEdit"},
        {"1000 copies",
         [](TItemInformationForm& f) {
             // The count matters only for a run of copies, so the box and the radio button are
             // both set first. The value 1000 is the smallest number with four digits, one past
             // what is allowed.
             f.CreateMultipleCheckBox->SetChecked(true);
             f.SaveCopiesRadio->SetChecked(true);
             f.CopiesCountEdit->SetText("1000");
         },
         "You must first enter a one to three digit number of items to save.", "CopiesCountEdit"},
        {"PAC without a code", [](TItemInformationForm& f) { f.PACCheckBox->SetChecked(true); f.PACCombo->SetItemIndex(-1); },
         "If the Preservation and Conservation box is checked, you must select a code. ", "PACCombo"},
        {"727 bytes of units",
         [](TItemInformationForm& f) {
             // The limit is 726 bytes and 727 is the first length refused. The letter 'u' takes
             // one byte, so characters and bytes agree here.
             f.UnitsFreeTextRadio->SetChecked(true);
             f.UnitsEdit->SetText(std::string(727, 'u'));
         },
         "Free text units must not exceed 726 bytes, please correct.", "UnitsEdit"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each row gets a window of its own, so a control spoiled by one row cannot cause the
        // refusal of the next.
        TItemInformationForm* form = NewItemWindow(title, *alice_);
        ASSERT_NE(form, nullptr);
        FillNewItem(*form, "8800100");
        // A valid copy number comes before the change. Without it the rows for multiple items
        // could be refused for the empty copy number and not for the fault they mean to test.
        form->CopyEdit->SetText("1");
        test.change(*form);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, test.text);
        EXPECT_FALSE(form->CheckBeforeSave());
        ProcessEvents();
        if (form->GetVisible()) {
            const TControl* focused = form->GetActiveControl();
            // A missing active control becomes an empty name, so the row fails with a readable
            // comparison instead of reading through a null pointer.
            EXPECT_EQ(focused ? focused->GetName() : std::string(), test.focus);
        }
        EXPECT_EQ(form->GetState(), rsNew);
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
        form->Close();
        ProcessEvents();
    }
    EXPECT_TRUE(ItemsOf(title).empty());
}

// The threshold is exclusive: 500 passes and 500.01 asks. No stops the save with the item still
// new and nothing stored; Yes lets the same values through.
TEST_F(ItemInformationLoopback, APriceAboveTheThresholdAsksAndNoKeepsEditing)
{
    const int64_t title = TitleWithItems(0);
    const std::string question =
        "The item price entered is greater than the price threshold set in the Wemble. Are you sure you want to "
        "continue?";
    TItemInformationForm* form = NewItemWindow(title, *alice_);
    FillNewItem(*form, "8800200");
    // Equal to the threshold (500) passes without a question.
    form->PriceEdit->SetText("500");
    EXPECT_TRUE(form->CheckBeforeSave());
    form->PriceEdit->SetText("500.01");
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, question);
    form->SaveItem();
    EXPECT_EQ(form->GetState(), rsNew);
    EXPECT_TRUE(ItemsOf(title).empty());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, question);
    // The same question is scripted again because an earlier answer is not remembered; each save
    // checks the price anew.
    form->SaveItem();
    ASSERT_EQ(ItemsOf(title).size(), 1u);
    ProcessEvents();

    // The stored price unchanged: no question even above the threshold.
    form = TItemInformationForm::ShowItem(std::to_string(ItemsOf(title)[0].Id), "128", &alice_->Connection(), nullptr,
                                          nullptr);
    form->EditItem();
    EXPECT_EQ(form->PriceEdit->GetText(), "500.01");
    // No question is scripted, so the check has to pass in silence. What counts is that the price
    // equals the stored one, not that it lies below the threshold.
    EXPECT_TRUE(form->CheckBeforeSave());
    // A price beyond the item's range is refused.
    form->PriceEdit->SetText("99999999999");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    EXPECT_FALSE(form->CheckBeforeSave());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    // The refused price is still in the field and the item is still locked, so closing asks about
    // unsaved changes.
    form->Close();
}

// The price in the home currency's layout, the form the Batch Item Editor's
// price shows, whichever way it was typed.
TEST_F(ItemInformationLoopback, ThePriceShowsInTheHomeCurrencysLayoutHoweverItWasTyped)
{
    // The layout is entered by hand so that the expected texts are known exactly: a comma before
    // two decimals and the symbol after the amount.
    TCurrencyController controller;
    TCurrencyFormat* euro = controller.GetFormats().Add();
    euro->SetCurrencyCode("EUR");
    euro->SetCurrencySymbol("€");
    euro->SetDecimalSeparator(",");
    euro->SetThousandSeparator(".");
    euro->SetDecimalDigits(2);
    euro->SetGroupingSize(3);
    euro->SetLeadingZero(true);
    euro->SetCurrencyFormat(3);
    euro->SetNegativeCurrencyFormat(8);
    controller.SetDefaultCurrency("EUR");
    // From here on ItemPriceFormat can find a format, so prices take the currency's layout and not
    // the plain text with a point.
    InstallSharedCurrencyController(&controller);
    // A local object does the removal so that it also happens when an assertion leaves the test
    // early. It is declared after the controller and so destroyed before it; the other way round,
    // the shared pointer would for a moment refer to a destroyed controller.
    struct TUninstall {
        ~TUninstall() { InstallSharedCurrencyController(nullptr); }
    } uninstall;
    const int64_t title = TitleWithItems(1);
    const std::string barcode = ItemsOf(title)[0].Barcode;
    // The pairs cover a point, a comma with one decimal, the full layout with its symbol, and
    // blanks around the amount. For example, "7,5" is read as 7.50 and shown as "7,50 €".
    const std::pair<const char*, const char*> cases[] = {
        {"7.25", "7,25 €"}, {"7,5", "7,50 €"}, {"12,50 €", "12,50 €"}, {" 0,99 ", "0,99 €"}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        TItemInformationForm* form =
            TItemInformationForm::ShowItem(barcode, "127", &alice_->Connection(), nullptr, nullptr);
        ASSERT_NE(form, nullptr);
        form->EditItem();
        ASSERT_EQ(form->GetState(), rsLocked);
        form->PriceEdit->SetText(typed);
        form->SaveItem();
        // The window must be gone before the item is shown again. Otherwise ShowItem would bring
        // the same window forward and the price read below could be the typed text, not the stored
        // one.
        ASSERT_TRUE(form->IsReleased());
        ProcessEvents();
        form = TItemInformationForm::ShowItem(barcode, "127", &alice_->Connection(), nullptr, nullptr);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->PriceEdit->GetText(), shown);
        form->Close();
        ProcessEvents();
    }
}

// A refusal by the server must cost the user nothing: the lock, the edited call number and the
// Save button all stay, and the callback is not run. The second save then succeeds without any
// retyping.
TEST_F(ItemInformationLoopback, ARefusedSaveKeepsTheUsersValuesAndEditMode)
{
    std::vector<int64_t> items;
    TitleWithItems(2, &items);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    form->CallNumberEdit->SetText("QA 1 .F4");
    int saved = 0;
    form->OnItemSaved = [&](TItemInformationForm*, int32_t) { ++saved; };
    // The server refuses again after the confirmation.
    server::SetItemDiagnostic(Catalogue(), 5020);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    form->SaveItem();
    // The refusal is switched off before the second try; while it is set, the server would refuse
    // that save as well.
    server::SetItemDiagnostic(Catalogue(), 0);
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(form->IsReleased());
    EXPECT_EQ(form->GetState(), rsLocked);
    EXPECT_TRUE(form->SaveBtn->GetEnabled());
    EXPECT_EQ(form->CallNumberEdit->GetText(), "QA 1 .F4");
    EXPECT_FALSE(MessageLines().empty());
    // Saved at the second try.
    form->SaveItem();
    EXPECT_EQ(saved, 1);
    // The catalogue is asked directly, so this proves that the value kept through the refusal is
    // the one finally stored.
    EXPECT_EQ(Catalogue().GetItem(items[0])->CallNumber, "QA 1 .F4");
}

TEST_F(ItemInformationLoopback, MenuEntriesFollowTheItemsStatusesAndReachTheLinks)
{
    // The monograph's checked-out copy and its available copy with an address.
    const std::vector<server::TItemCopy> items = ItemsOf(titles_.Monograph);
    // In the monograph's list, items[1] is the checked-out copy and items[0] the available one.
    // Their menus have to be opposites: Check In for the one, Check Out for the other.
    TItemInformationForm* out =
        TItemInformationForm::ShowItem(std::to_string(items[1].Id), "128", &alice_->Connection(), nullptr, nullptr);
    out->UpdateMenus();
    EXPECT_TRUE(out->FindMenuItem("Check In...")->GetEnabled());
    EXPECT_TRUE(out->FindMenuItem("Patron Activity")->GetEnabled());
    EXPECT_FALSE(out->FindMenuItem("Check Out...")->GetEnabled());
    EXPECT_FALSE(out->FindMenuItem("Requesting Patron")->GetEnabled());
    EXPECT_FALSE(out->FindMenuItem("Item Bookings")->GetEnabled());  // a book is not booked
    ChooseMenuItem(out->FindMenuItem("Check In..."));
    ChooseMenuItem(out->FindMenuItem("Audit Trail..."));
    // The two entries chosen give two calls, each with the item's barcode. Comparing the full list
    // also shows that testing the other entries for being enabled called nothing.
    EXPECT_EQ(links_->Calls, (std::vector<std::string>{"checkin " + items[1].Barcode, "audit " + items[1].Barcode}));
    // No new status on a checked-out item (general 120).
    out->EditItem();
    EXPECT_FALSE(out->AddStatusBtn->GetEnabled());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    out->Close();

    TItemInformationForm* available =
        TItemInformationForm::ShowItem(items[0].Barcode, "127", &alice_->Connection(), nullptr, nullptr);
    available->UpdateMenus();
    EXPECT_TRUE(available->FindMenuItem("Check Out...")->GetEnabled());
    EXPECT_FALSE(available->FindMenuItem("Check In...")->GetEnabled());
    // The calls of the first window are dropped, so the last comparison covers this window alone.
    links_->Calls.clear();
    available->OpenItemURL();
    // Only web, ftp and mail addresses reach the shell.
    available->URLEdit->SetText("file:///etc/passwd");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Only http, https, ftp and mailto addresses can be opened.");
    available->OpenItemURL();
    available->URLEdit->SetText("");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "No item URL has been specified.");
    available->OpenItemURL();
    // OpenItemURL ran three times but left one call: the stored address got through, while the
    // file address and the empty text each ended in their error message.
    EXPECT_EQ(links_->Calls, std::vector<std::string>{"url https://catalogue.example.org/items/available"});
}

// The dialog has to hand back codes, not names, because names do not identify a status by
// themselves. It also has to leave the status object alone unless OK succeeds.
TEST_F(ItemInformationLoopback, TheStatusDialogKeepsTheCodeOfEachOfTwoStatusesOfOneName)
{
    // Both institutions call 5701 "Missing"; the County's list also has 5703.
    TItemSpecialStatus status;
    status.SetCode(5703);
    status.SetLocation(20000);
    auto* dialog = Create<TEditItemStatusForm>(&Application());
    dialog->SetConnection(&alice_->Connection());
    // The connection and the item's location are given before SetStatus, since the lists read
    // right after it depend on both.
    dialog->ItemLocation = 20000;
    dialog->SetStatus(&status);
    EXPECT_EQ(dialog->StatusCombo->GetItems().ToVector(),
              (std::vector<std::string>{"At the binder", "In transit", "Missing"}));
    // Names and codes are parallel lists: index 0 is "At the binder" with 5703, index 1 "In
    // transit" with 5700 and index 2 "Missing" with 5701. The order follows the names, so an index
    // cannot be worked out from a code. "Missing" appears once although both institutions use it.
    EXPECT_EQ(dialog->GetStatusCodes(), (std::vector<int32_t>{5703, 5700, 5701}));
    EXPECT_EQ(dialog->StatusCombo->GetText(), "At the binder");
    EXPECT_EQ(dialog->LocationCombo->GetText(), "County Library");
    dialog->StatusCombo->SetItemIndex(2);
    dialog->OKBtnClick();
    EXPECT_EQ(status.GetCode(), 5701);
    EXPECT_EQ(status.GetLocation(), 20000);
    TComponent::Free(dialog);

    // An unknown code warns first, then OK refuses until a status is chosen.
    TItemSpecialStatus unknown;
    unknown.SetCode(4242);
    dialog = Create<TEditItemStatusForm>(&Application());
    dialog->SetConnection(&alice_->Connection());
    dialog->ItemLocation = 10000;
    dialog->SetStatus(&unknown);
    // A code outside the list leaves nothing selected, so the dialog does not quietly offer some
    // other status in its place.
    EXPECT_EQ(dialog->StatusCombo->GetItemIndex(), -1);
    // The script follows the run of ShowModal: the warning comes first, then the form appears, and
    // pressing OK inside its handler brings up the error. The dialog stays open after that refusal
    // and is ended by mrCancel.
    Responder()
        .ExpectMessage(mrOk, TMsgDlgType::mtWarning,
                       "This status is not in the list of valid statuses.  \r\n If you edit it, you must choose a new "
                       "status.")
        .ExpectForm("TEditItemStatusForm", [](TForm& form) {
            auto& edit = dynamic_cast<TEditItemStatusForm&>(form);
            edit.OKBtnClick();
        }, mrCancel)
        .ExpectMessage(mrOk, TMsgDlgType::mtError, "You must select a status from the list.");
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // After the refusal and the cancel the status still has its old code, so an unknown status
    // survives being looked at.
    EXPECT_EQ(unknown.GetCode(), 4242);
    TComponent::Free(dialog);
    // Without a status the dialog does not open.
    dialog = Create<TEditItemStatusForm>(&Application());
    EXPECT_THROW(dialog->ShowModal(), Exception);
    TComponent::Free(dialog);
}

TEST_F(ItemInformationLoopback, WithdrawalFieldsShowTheirQuarterAndAnUnknownTypeAsStored)
{
    std::vector<int64_t> items;
    TitleWithItems(1, &items);
    // One call writes the date, type, location and authority together. The second call changes the
    // type alone in effect, because the other values are written again unchanged.
    const auto withdraw = [&](const std::string& type) {
        const TBERValue date = TBERValue::Choice(-24, TBERValue::Text("20040815000000"));
        server::SetItemDetails(Catalogue(), items[0],
                               {server::GrsElement(189, 1, date), server::GrsElement(190, 1, server::GrsText(type)),
                                server::GrsElement(191, 1, server::GrsNumber(10001)),
                                server::GrsElement(181, 1, server::GrsText("Board of review"))});
    };
    withdraw("lostPaid");
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[0]), "128", &alice_->Connection(), nullptr, nullptr);
    // The stored day is 15 August 2004 and the label gives the quarter: month 8 lies in July to
    // September, so "2004 Q3".
    EXPECT_EQ(form->WithdrawalDateLabel->GetCaption(), "2004 Q3");
    EXPECT_EQ(form->WithdrawalTypeLabel->GetCaption(), "Lost Paid");
    EXPECT_EQ(form->WithdrawalLocationLabel->GetCaption(), "Branch Library");
    EXPECT_EQ(form->WithdrawalAuthorityLabel->GetCaption(), "Board of review");
    // A type of no known kind is shown as it is, not the label of the last one.
    withdraw("lost");
    // The window holds what it read when it opened. Without this refresh it would still show "Lost
    // Paid". The new type "lost" is the beginning of "lostPaid", so the test also shows that a
    // type has to match as a whole.
    form->RefreshItem();
    EXPECT_EQ(form->WithdrawalTypeLabel->GetCaption(), "lost");
}

TEST_F(ItemInformationLoopback, WhatMayBeChangedFollowsTheModeTheBookingAndTheGroup)
{
    // Items the stand-in's demo decorations leave plain (no demo booking for
    // ids ending in 5, no demo group for multiples of 6).
    std::vector<int64_t> pool, items;
    // Twelve items are made to find three that pass the filter below. An id such as 1205 is
    // skipped for its last digit and 1206 as a multiple of 6.
    TitleWithItems(12, &pool);
    for (int64_t id : pool)
        if (id % 10 != 5 && id % 6 != 0 && items.size() < 3) items.push_back(id);
    // The rows below use items[0] to items[2], so the test stops here if fewer were found.
    ASSERT_EQ(items.size(), 3u);
    const TBERValue booked = TBERValue::Choice(-24, TBERValue::Text("20261220100000"));
    // Group 0 keeps the first two out of the stand-in's demo groups, whatever their ids.
    server::SetItemDetails(Catalogue(), items[0], {server::GrsElement(194, 1, server::GrsNumber(0))});
    server::SetItemDetails(Catalogue(), items[1],
                           {server::GrsElement(199, 1, booked), server::GrsElement(194, 1, server::GrsNumber(0))});
    // A group number other than 0 makes this item grouped. It gets no booking, so a field closed
    // for it is closed by the group alone.
    server::SetItemDetails(Catalogue(), items[2], {server::GrsElement(194, 1, server::GrsNumber(7))});
    // Each row gives the item, whether Edit is pressed, and which controls must then be enabled. A
    // booking closes the barcode and leaves the pieces box open; a group does the reverse. Delete
    // stays enabled in all four rows.
    const struct {
        const char* name;
        int64_t item;
        bool edit;
        bool barcode, pieces, price, saveButton, editButton, deleteButton;
    } cases[] = {
        {"viewing", items[0], false, false, false, false, false, true, true},
        {"editing", items[0], true, true, true, true, true, false, true},
        {"booked", items[1], true, false, true, true, true, false, true},
        {"grouped", items[2], true, true, false, true, true, false, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TItemInformationForm* form =
            TItemInformationForm::ShowItem(std::to_string(test.item), "128", &alice_->Connection(), nullptr, nullptr);
        ASSERT_NE(form, nullptr);
        if (test.edit) form->EditItem();
        EXPECT_EQ(form->BarcodeEdit->GetEnabled(), test.barcode);
        EXPECT_EQ(form->CirculatePiecesCheckBox->GetEnabled(), test.pieces);
        EXPECT_EQ(form->PriceEdit->GetEnabled(), test.price);
        EXPECT_EQ(form->SaveBtn->GetEnabled(), test.saveButton);
        EXPECT_EQ(form->EditBtn->GetEnabled(), test.editButton);
        EXPECT_EQ(form->DeleteBtn->GetEnabled(), test.deleteButton);
        EXPECT_EQ(form->RefreshBtn->GetEnabled(), !test.edit);
        // The closing question is scripted for the edited rows only; a window that was just viewed
        // closes without asking.
        if (test.edit) Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
        form->Close();
        ProcessEvents();
    }
}

TEST(ItemInformationBarcodes, TheNextBarcodeKeepsItsWidthForAnyLength)
{
    // The increment works on the text: "00999" carries to "01000", and "999" grows to "1000" when
    // no digit is left to take the carry. The rows of 25 and 26 digits exceed a 64-bit integer.
    // Letters, an empty text and 51 digits, one more than kMaxBarcodeLength, give an empty result.
    const struct {
        std::string barcode, next;
    } cases[] = {
        {"00999", "01000"},
        {"999", "1000"},
        {"0", "1"},
        {"1234567890123456789012345", "1234567890123456789012346"},
        {"99999999999999999999999999", "100000000000000000000000000"},
        {"12a", ""},
        {"", ""},
        {std::string(51, '1'), ""},
    };
    for (const auto& test : cases) EXPECT_EQ(IncrementBarcodeText(test.barcode), test.next) << test.barcode;
}

TEST(ItemInformationFlags, TheFlagStringIsPaddedBeforeItsPositionsAreWritten)
{
    // The first position holds the request flag and the third the period flag, and both are
    // overwritten whether set or not. Shorter strings are first filled with N to four positions:
    // "" with request becomes "YNNN". Other positions are kept, as the X in "NNNNNX" becoming
    // "YNYNNX" shows.
    const struct {
        std::string flags;
        bool request, period;
        std::string result;
    } cases[] = {
        {"YNNNN", false, true, "NNYNN"},
        {"", true, false, "YNNN"},
        {"Y", false, false, "NNNN"},
        {"NNNNNX", true, true, "YNYNNX"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ItemFlagString(test.flags, test.request, test.period), test.result) << test.flags;
}

}  // namespace
}  // namespace halvex
