// "Item Information" and its two small windows on a real X server (run under
// xvfb-run), logged in to the stand-in server as alice: a screenshot of every
// tab and of "Edit Item Status" and "Item Creation Status" beside the build
// output, and the librarian's main path by real keys: a new item from its
// barcode field (barcode, Tab through class, location, shelf location, Alt+S),
// then the saved item edited, the Status tab by Ctrl+Tab, a status added by
// typing its name, and saved.

#include <gtest/gtest.h>

#include "client/cat/items/item_information/edit_item_status_form.h"
#include "client/cat/items/item_information/item_creation_status_form.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture for both tests. SetUp starts the server, fills it with the demo items and logs in, in
// that order; titles_ keeps the ids by which a test finds the demo records again.
class ItemInformationXvfb : public TItemXvfbTest {
protected:
    ItemInformationXvfb() : TItemXvfbTest("iteminfoxvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this test the rest would
        // go on to start a server. TearDown still runs after a skip.
        if (IsSkipped()) return;
        server::testing::TClient::Register();
        InstallItemRecordClass();
        titles_ = server::AddDemoItemRecords(StartServer());
        LogIn({pkGeneral, pkCirculation});
    }
    void TearDown() override
    {
        // The base goes first, while the item record class and the MARC factory are still
        // installed.
        TItemXvfbTest::TearDown();
        UninstallItemRecordClass();
        SetMARCRecordFactory(nullptr);
    }
    // Stores a title with no field but a 245 on the server and returns the id under which its
    // copies are later asked for.
    int64_t NewTitle()
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Keyboard cataloguing /"}})});
        return server_->Catalogue().StoreRecord(-1, server::BuildIso(record));
    }
    // The same title as the client would hold it. It carries the id in 001, because CreateItem
    // takes the parent's id from the record's control number and InsertItem throws when that is 0.
    TPartialPtr<TMARCRec> TitleRecord(int64_t id)
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Set("001", std::to_string(id));
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Keyboard cataloguing /"}})});
        TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
        return TPartialPtr<TMARCRec>(dynamic_cast<TMARCRec*>(parsed.release()));
    }

    server::TDemoItemTitles titles_;
};

using ItemInformationScreenshot = ItemInformationXvfb;
using ItemInformationKeyboard = ItemInformationXvfb;

TEST_F(ItemInformationScreenshot, EveryTabAndBothSmallWindows)
{
    // The monograph's reserve copy: two statuses.
    const std::vector<server::TItemCopy> items = server_->Catalogue().GetCopies(titles_.Monograph).Items;
    // Index 4 is the fifth copy, so this depends on the order in which the demo items were added.
    // "128" looks the item up by its id, where "127" would take a barcode.
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(items[4].Id), "128", connection_, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    // ShowNotes hides this tab when all four notes are empty and nothing is being edited, so it is
    // made visible for its screenshot.
    form->NotesTabSheet->SetTabVisible(true);
    TKeyScript script;
    script.WaitForWindow("Item Information").Pause(300);
    // The steps run later, from Start, so each one captures its sheet by value; the loop variable
    // is gone by then.
    for (ui::TTabSheet* sheet : {form->ItemElementsTabSheet, form->OtherElementsTabSheet, form->NotesTabSheet,
                                 form->StatisticsTabSheet, form->StatusTabSheet}) {
        script.Do([form, sheet] { form->ItemPageControl->SetActivePage(sheet); })
            .Pause(200)
            .Do([form, sheet] { Shoot(*form, "item_information_" + sheet->GetName()); });
    }
    // Both windows are opened with Show and not ShowModal, so the step can go on to take the
    // picture. The dialog gets a bare pointer to the status and is freed before the unique_ptr
    // lets the status go.
    script.Do([this] {
        auto status = std::make_unique<TItemSpecialStatus>();
        status->SetCode(5702);
        status->SetLocation(10000);
        auto* dialog = ui::Create<TEditItemStatusForm>(&ui::Application());
        dialog->SetConnection(connection_);
        dialog->SetAddMode(true);
        dialog->ItemLocation = 10000;
        dialog->SetStatus(status.get());
        dialog->Show();
        Shoot(*dialog, "edit_item_status");
        ui::TComponent::Free(dialog);
        auto* progress = ui::Create<TItemCreationStatusForm>(&ui::Application());
        progress->SetRecordNumber(1);
        progress->Show();
        Shoot(*progress, "item_creation_status");
        ui::TComponent::Free(progress);
    });
    script.Do([form] { form->Close(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(ItemInformationKeyboard, ANewItemIsSavedThenEditedAndGivenAStatusByKeys)
{
    const int64_t title = NewTitle();
    TPartialPtr<TMARCRec> record = TitleRecord(title);
    TItemInformationForm* form = TItemInformationForm::CreateItem(*record, nullptr, nullptr, connection_);
    ASSERT_NE(form, nullptr);
    TItemInformationForm* reopened = nullptr;
    // Asks the server afresh at every call, so that WaitFor can poll it until the save arrives.
    const auto storedItems = [this, title] { return server_->Catalogue().GetCopies(title).Items; };
    TKeyScript script;
    // Shelf Location is not typed, because LocationChanged has already copied the location into
    // it. The four Ctrl+Tab presses walk from Item Elements over Other Elements, Notes and
    // Statistics to Status; this works because a locked item shows Notes and Statistics even when
    // they are empty. The steps capture by reference, which holds because Finish returns before
    // the locals go.
    script.WaitForWindow("Item Information")
        .ExpectFocus("BarcodeEdit")
        .Type("5500123")
        .Keys("Tab")
        .ExpectFocus("ItemClassCombo")
        .Type("Book")
        .Keys("Tab")
        .ExpectFocus("LocationCombo")
        .Type("Main Library")
        .Keys("Tab")
        .ExpectFocus("ShelfLocationCombo")
        .Keys("alt+s")
        .WaitFor("the item saved", [&] { return storedItems().size() == 1; })
        .Do([&] {
            // Opened by barcode, since the test does not know the new item's id. FindItemWindow
            // passes over a released window, so the one that has just saved is not picked up
            // again.
            reopened = TItemInformationForm::ShowItem("5500123", "127", connection_, nullptr, nullptr);
        })
        .WaitForWindow("Item Information")
        .WaitFor("the item shown", [&] { return reopened && reopened->GetState() == 1 && reopened->EditBtn->GetEnabled(); })
        .Keys("alt+e")
        .WaitFor("the item locked", [&] { return reopened->GetState() == 3; })
        .ExpectFocus("BarcodeEdit")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .WaitFor("the Status tab", [&] { return reopened->ItemPageControl->GetActivePage() == reopened->StatusTabSheet; })
        .Keys("alt+a")
        .WaitForWindow("Add New Status")
        .ExpectFocus("StatusCombo")
        .Type("Missing")
        .Keys("Return")
        .WaitFor("the status listed", [&] { return reopened->StatusList->GetItems().GetCount() == 1; })
        .Keys("alt+s")
        // A saved window releases itself and may be gone by the next look:
        // asked for by its barcode, never through the pointer.
        .WaitFor("the status saved", [] {
            TItemInformationForm* window = TItemInformationForm::FindItemWindow("5500123", "127");
            return !window || window->IsReleased();
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::vector<server::TItemCopy> items = storedItems();
    // Stops here on a wrong count, before items[0] is read.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Barcode, "5500123");
    EXPECT_EQ(items[0].Location, 10000);
    EXPECT_EQ(items[0].ItemClass, 1);
    // Reads the item back through a manager of its own, so the check sees what the server stored
    // and not what the window still holds. Only the id is set on the probe; OpenRecord brings the
    // rest.
    auto probe = MakePartial<TItemRecord>();
    probe->SetItemID(static_cast<int32_t>(items[0].Id));
    TRecordManager manager(SearchConnectionOf(*connection_), std::move(probe), std::make_shared<TMessageSink>());
    manager.OpenRecord();
    ASSERT_EQ(manager.GetState(), rsOpen);
    // The status chosen by typing "Missing" is looked for by its code, 5701.
    EXPECT_TRUE(dynamic_cast<TItemRecord*>(manager.GetRecord())->HasStatus(5701));
}

}  // namespace
}  // namespace halvex
