// The Box Shipment window over the real connection as the customer (dora) on
// the stand-in: boxes moved into a new shipment and saved through a shipper,
// a refused save, a shipped shipment opened for update, and the way from the
// Add Box window's "Add To Shipment".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/participant_list_form.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipping_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/data_modules.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Copies the texts in list order, so one comparison with a Strings checks content, order and
// duplicates together.
Strings ListTexts(ui::TListBox* list)
{
    Strings texts;
    for (int i = 0; i < list->GetItems().GetCount(); ++i) texts.push_back(list->GetItems()[i]);
    return texts;
}

// Gives each test a server, a session and a settings store of its own, so shipments saved and
// locks taken in one test do not show in the next. The tests drive the window's controls directly
// and then check what the server logged and stored.
class BoxShipmentLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        RegisterExtendedServicesClasses();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
        // The program's links, as its start sets them.
        TBoxShipmentForm::RegisterWindow();
    }
    void TearDown() override
    {
        // Windows go first, while the session and server they work with still exist. The name is
        // looked up again after each Free because freeing one window can take another with it, as
        // a shipment window does with its Add Box window.
        for (const char* name : {"TBoxShipmentForm", "TAddBoxForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        shipping_test::CloseShippingMessages();
        SetShippingWindowLinks(nullptr);
        ui::TComponent::Free(QelShipmentStrings);
        // The strings object is a global, so the pointer is cleared to keep it from outliving the
        // object between tests.
        QelShipmentStrings = nullptr;
        // The session ends before its server, the reverse of SetUp, so the client still has its
        // peer while it shuts down.
        session_.reset();
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Counts requests by the end of the log line, not by a search inside it: "action 1" must not
    // also count a line ending in "action 12". The size check comes first because the subtraction
    // would wrap around on a shorter line.
    int ShippingActions(int action)
    {
        const std::string text = "dora sent shipping action " + std::to_string(action);
        const auto log = server_->Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        }));
    }
    // Leaves exactly the given ids selected, whatever was selected before. Each id has to be in
    // the list, since its index is passed on unchecked.
    static void SelectBoxes(ui::TListBox* list, const Strings& ids)
    {
        list->ClearSelection();
        for (const std::string& id : ids) list->SetSelected(list->GetItems().IndexOf(id), true);
        // As the user's selection does.
        list->OnClick(list);
    }
    // Adds the shipper to the selection without clearing it, so a second call would leave two
    // shippers chosen.
    static void SelectShipper(TBoxShipmentForm& form, const std::string& name)
    {
        form.ShipperListBox->SetSelected(form.ShipperListBox->GetItems().IndexOf(name), true);
    }
    // Asks the server with a new search instead of reading the window, so it shows what was really
    // stored. Both a failed search and a missing record give -1, which cannot be mistaken for the
    // expected 0 or 2.
    int32_t StoredReceiptStatus(const std::string& boxId)
    {
        TQelShippingSearchManager search(Connection());
        search.SetBoxId(boxId);
        if (!search.SearchBox()) return -1;
        TPartialPtr<TQelBoxRecord> box = search.GetBox();
        return box ? box->GetReceiptStatus() : -1;
    }

    // The save option the Add Box window keeps: a store of the test's own,
    // which another test program running beside it never rewrites.
    testing_support::TTemporaryUserFolders folders_{"box-shipment"};
    std::unique_ptr<acq_test::TMessageTexts> texts_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_, so it is also destroyed before it when the fixture goes without a
    // full TearDown.
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// Follows one shipment from an empty window through a save refused on the client and a successful
// one, then reads the result back three ways: box by box, in the next new shipment and in view
// mode.
TEST_F(BoxShipmentLoopbackTest, TwoBoxesShipThroughAShipperAndLeaveTheAvailableList)
{
    TBoxShipmentForm* form = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption(), "Add/Update Box Shipment");
    EXPECT_EQ(form->StatusEdit->GetText(), "In Progress");
    EXPECT_EQ(ListTexts(form->ShipperListBox), Strings{"Harbour Freight Forwarding"});
    // The item's object carries the shipper's id, which the visible text does not show.
    EXPECT_EQ(ObjectId(form->ShipperListBox->GetItems().GetObject(0)), 5);
    // Copied now because the window is gone after the save, and the id is needed to view the
    // shipment at the end.
    const std::string shipmentId = form->BoxNumberDataLabel->GetCaption();
    // Only the part from the slash on is compared, so an id such as 2026/3 passes whatever stands
    // before the slash.
    EXPECT_EQ(shipmentId.substr(shipmentId.find('/')), "/3");
    EXPECT_EQ(ListTexts(form->AvailableListBox),
              (Strings{"B30000-0101", "B30000-0102", "B31000-0101", "B10000-0201"}));
    EXPECT_FALSE(form->AddBoxInShipmentBtn->GetEnabled());

    EXPECT_FALSE(form->SavePackingAsCSVAction->GetEnabled());
    // One box chosen may be viewed; two may not.
    SelectBoxes(form->AvailableListBox, {"B30000-0102"});
    EXPECT_TRUE(form->ViewAvailableBoxAction->GetEnabled());
    EXPECT_FALSE(form->ViewAssignedBoxAction->GetEnabled());
    form->ViewAvailableBoxAction->Execute();
    auto* box = dynamic_cast<TAddBoxForm*>(FindOpenWindow("TAddBoxForm"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMode(), TAddBoxForm::kViewMode);
    EXPECT_EQ(box->GetBoxId(), "B30000-0102");
    // Frees only the box window; the shipment window stays open and the test goes on with it.
    ui::TComponent::Free(box);

    // Chosen last to first, they move in the list's order.
    SelectBoxes(form->AvailableListBox, {"B31000-0101", "B30000-0101"});
    EXPECT_TRUE(form->AddBoxInShipmentBtn->GetEnabled());
    EXPECT_FALSE(form->RemoveBoxFromShipmentBtn->GetEnabled());
    // With two boxes selected the add button is on but viewing is off, since viewing takes exactly
    // one box.
    EXPECT_FALSE(form->ViewAvailableBoxAction->GetEnabled());
    form->AddBoxInShipmentBtn->Click();
    EXPECT_EQ(ListTexts(form->AssignedListBox), (Strings{"B30000-0101", "B31000-0101"}));
    EXPECT_EQ(ListTexts(form->AvailableListBox), (Strings{"B30000-0102", "B10000-0201"}));
    EXPECT_EQ(form->AvailableCountDataLabel->GetCaption(), "2");
    EXPECT_EQ(form->AssignedCountDataLabel->GetCaption(), "2");
    // The moved boxes took the selection with them, so there is nothing left to add.
    EXPECT_FALSE(form->AddBoxInShipmentBtn->GetEnabled());

    // The answer has to be queued before the click, because the message appears while Click is
    // still running.
    Responder().ExpectMessage(ui::mrOk, "No shipper has been selected.");
    form->SaveBtn->Click();
    // No request reached the server: the missing shipper is caught in the window itself.
    EXPECT_EQ(ShippingActions(1), 0);
    ASSERT_EQ(FindOpenWindow("TBoxShipmentForm"), form);

    SelectShipper(*form, "Harbour Freight Forwarding");
    form->ShipCheckBox->SetChecked(true);
    // Ticking the box changes the status text at once, before anything is saved.
    EXPECT_EQ(form->StatusEdit->GetText(), "Shipped");
    EXPECT_TRUE(form->InvoiceOnSaveCheckBox->GetEnabled());
    form->TrackingNumberEdit->SetText("1Z-2026-0003");
    Responder().ExpectMessage(ui::mrOk, "Shipment Saved Successfully");
    form->SaveBtn->Click();
    // The window goes away once pending events have run, so form must not be used from here on.
    ui::testing::ProcessEvents();
    // Two messages in all: the missing shipper and the successful save.
    EXPECT_EQ(Responder().Messages().size(), 2u);
    EXPECT_EQ(ShippingActions(1), 1);
    EXPECT_EQ(FindOpenWindow("TBoxShipmentForm"), nullptr);
    EXPECT_TRUE(shipping_test::TakeShippingMessages().empty());
    EXPECT_EQ(StoredReceiptStatus("B30000-0101"), 2);
    EXPECT_EQ(StoredReceiptStatus("B31000-0101"), 2);
    // The box left in the available list keeps its status, so the save touched only the assigned
    // ones.
    EXPECT_EQ(StoredReceiptStatus("B30000-0102"), 0);

    TBoxShipmentForm* next = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(next, nullptr);
    // A new window gets its available boxes afresh: of the first four, the two shipped ones are
    // gone.
    EXPECT_EQ(ListTexts(next->AvailableListBox), (Strings{"B30000-0102", "B10000-0201"}));
    ui::TComponent::Free(next);

    TBoxShipmentForm* view = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kViewMode, shipmentId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCaption(), "View Box Shipment");
    EXPECT_EQ(view->StatusEdit->GetText(), "Shipped");
    EXPECT_EQ(view->TrackingNumberEdit->GetText(), "1Z-2026-0003");
    EXPECT_EQ(ListTexts(view->AssignedListBox), (Strings{"B30000-0101", "B31000-0101"}));
    Strings rows;
    // Joins columns 0, 2 and 3, which are id, pieces and receipt status, so
    // "B30000-0101|2|Shipped" is a shipped box of two pieces. The address in column 1 is left out.
    for (ui::TVirtualNode* n = view->DetailsTree->GetFirst(); n; n = view->DetailsTree->GetNext(n))
        rows.push_back(view->DetailsTree->GetText(n, 0) + "|" + view->DetailsTree->GetText(n, 2) + "|" +
                       view->DetailsTree->GetText(n, 3));
    EXPECT_EQ(rows, (Strings{"B30000-0101|2|Shipped", "B31000-0101|1|Shipped"}));
    EXPECT_TRUE(view->ShipperListBox->GetSelected(0));
    // View mode hides the save button, while a shipped shipment opened for update only has it
    // disabled.
    EXPECT_FALSE(view->SaveBtn->GetVisible());
    EXPECT_TRUE(view->SavePackingAsCSVAction->GetEnabled());
}

TEST_F(BoxShipmentLoopbackTest, ARefusedSaveKeepsTheAvailableBoxesAndAnEntryWithoutVendorIsNotAShipper)
{
    TBoxShipmentForm* form = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(form, nullptr);
    // An entry standing for no vendor: the server gets a shipment without
    // shippers and refuses it.
    form->ShipperListBox->GetItems().AddObject("(none)", IdObject(-1));
    // A selected entry gets past the window's own check for a shipper, so the refusal has to come
    // from the server.
    SelectShipper(*form, "(none)");
    SelectBoxes(form->AvailableListBox, {"B30000-0102"});
    form->AddBoxInShipmentBtn->Click();
    form->SaveBtn->Click();
    // The log counts requests and not successes, so the refused save is counted too.
    EXPECT_EQ(ShippingActions(1), 1);
    const Strings messages = shipping_test::TakeShippingMessages();
    std::string joined;
    for (const std::string& line : messages) joined += line + "\n";
    EXPECT_NE(joined.find("a shipment needs a shipper"), std::string::npos) << joined;
    ASSERT_EQ(FindOpenWindow("TBoxShipmentForm"), form);
    EXPECT_EQ(ListTexts(form->AvailableListBox), (Strings{"B30000-0101", "B31000-0101", "B10000-0201"}));
    // After the refusal the window keeps the user's work: the box stays assigned and is not moved
    // back.
    EXPECT_EQ(ListTexts(form->AssignedListBox), Strings{"B30000-0102"});
    // Checks the record behind the window as well as the list shown: four available boxes less the
    // one moved leaves 3.
    EXPECT_EQ(form->GetShipment()->GetAvailableBoxes()->GetCount(), 3);
    EXPECT_EQ(StoredReceiptStatus("B30000-0102"), 0);
}

TEST_F(BoxShipmentLoopbackTest, PrintOnSaveOpensTheParticipantListWhichClosesTheShipmentWindow)
{
    TBoxShipmentForm* form = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(form, nullptr);
    SelectBoxes(form->AvailableListBox, {"B30000-0101"});
    form->AddBoxInShipmentBtn->Click();
    SelectShipper(*form, "Harbour Freight Forwarding");
    form->PrintOnSaveCheckBox->SetChecked(true);
    Strings participants;
    Responder().ExpectMessage(ui::mrOk, "Shipment Saved Successfully");
    // The names are copied out while the list window is up, since it is closed with mrCancel right
    // after the callback. It is expected second because the saved message comes first.
    Responder().ExpectForm("TPrintParticipantListForm", [&](ui::TForm& window) {
        auto& list = dynamic_cast<TPrintParticipantListForm&>(window);
        participants = ListTexts(list.ParticipantListBox);
    }, ui::mrCancel);
    form->SaveBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(ShippingActions(1), 1);
    EXPECT_EQ(participants.size(), 1u);
    // The shipment window closes even though the participant list was cancelled.
    EXPECT_EQ(FindOpenWindow("TBoxShipmentForm"), nullptr);
}

TEST_F(BoxShipmentLoopbackTest, AShippedShipmentOpensForUpdateReadOnlyAndItsCloseReleasesTheLockOnce)
{
    TBoxShipmentForm* form = TBoxShipmentForm::OpenShipment(Connection(), TBoxShipmentForm::kUpdateMode, "2026/1");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->StatusEdit->GetText(), "Shipped");
    EXPECT_TRUE(form->ShipCheckBox->GetChecked());
    // The controls are of different classes, so they are checked through their common base, and
    // the name is printed to tell which one failed.
    for (ui::TControl* control :
         std::vector<ui::TControl*>{form->ShipCheckBox, form->InvoiceOnSaveCheckBox, form->PrintOnSaveCheckBox,
                                    form->AvailableListBox, form->AssignedListBox, form->AddBoxInShipmentBtn,
                                    form->RemoveBoxFromShipmentBtn, form->SaveBtn, form->ShipperListBox})
        EXPECT_FALSE(control->GetEnabled()) << control->GetName();
    EXPECT_EQ(ListTexts(form->AssignedListBox), (Strings{"B30000-0091", "B32000-0091"}));
    EXPECT_TRUE(form->ShipperListBox->GetSelected(0));
    form->CancelBtn->Click();
    ui::testing::ProcessEvents();
    // Zero would mean that the lock was kept, and two that closing released it twice.
    EXPECT_EQ(ShippingActions(5), 1);
    EXPECT_EQ(ShippingActions(2), 0);
    EXPECT_EQ(FindOpenWindow("TBoxShipmentForm"), nullptr);
    shipping_test::CloseShippingMessages();
    // The lock is gone: another session takes the shipment for update.
    opac_test::TOPACSession other(server_->Port(), "dora", "reasons");
    TQelShippingSearchManager search(&other.Connection());
    // Has to be set before the search, as it makes the search ask for the shipment for update.
    search.SetUpdateFlag(true);
    search.SetShipmentId("2026/1");
    EXPECT_TRUE(search.SearchShipment());
}

TEST_F(BoxShipmentLoopbackTest, AddToShipmentFromTheAddBoxWindowStartsAShipmentWithTheBox)
{
    // Written before the Add Box window opens, so that it starts with its "Add To Shipment" choice
    // already checked. The section depends on the connection's name and location, so both are
    // taken from the live connection.
    TRegistryInterface(TAcqzSaveOptions::SectionName(Connection()->GetName(),
                                                    Connection()->GetCirculationParameters().GetLocation()))
        .WriteInteger("BoxSaveOption", 2);
    TAddBoxForm* box = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kUpdateMode, "B10000-0201");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->AddToShipmentRadioBtn->GetChecked());
    box->SaveBtn->Click();
    auto* form = dynamic_cast<TBoxShipmentForm*>(FindOpenWindow("TBoxShipmentForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ListTexts(form->AssignedListBox), Strings{"B10000-0201"});
    // The box was available too: it is listed once, and the assigned copy has its record id.
    const Strings available = ListTexts(form->AvailableListBox);
    EXPECT_EQ(std::count(available.begin(), available.end(), "B10000-0201"), 0);
    EXPECT_EQ(form->GetShipment()->GetAssignedBoxes()->GetCurrent().GetRecordId(), 11);
    // The Add Box window is only hidden here and still exists; it goes when the shipment window
    // closes.
    EXPECT_FALSE(box->GetVisible());
    // The shipment window takes the Add Box window with it.
    form->Close();
    ui::testing::ProcessEvents();
    // Looks through all the application's forms, since a hidden window must be really gone and not
    // just out of sight.
    const auto& forms = ui::Application().Forms();
    EXPECT_TRUE(std::none_of(forms.begin(), forms.end(), [](ui::TForm* f) { return f->ClassName() == "TAddBoxForm"; }));
    // The count covers the closing of both windows, which together send one such request.
    EXPECT_EQ(ShippingActions(5), 1);
}

}  // namespace
}  // namespace halvex
