// The box windows on a real X server (run under xvfb-run) over the stand-in
// as dora: screenshots of Add Box in its three modes, Insert Box Title,
// Print Participant List, the request window and Search Shipments; and by
// keyboard alone from the focus each window gives: a participant chosen and
// printed; a box id requested; a shipment searched and opened. (Packing a
// box by keys is the road test's, on the real program.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_insert_title_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/participant_list_form.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/view_request_form.h"
#include "client/opac/opac_commands.h"
#include "client/output/record_commands.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/data_modules.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Notes what the windows ask of the Box Shipment window in place of opening it. The keyboard tests
// wait on these lists and counts to see that a key press took effect.
class TShipmentAsks : public IShippingWindowLinks {
public:
    void OpenWithBox(TConnection*, TQelBoxRecord& box, ui::TForm*) override { Boxes.push_back(box.GetBoxId()); }
    void OpenShipment(TConnection*, int mode, const std::string& id) override
    {
        Shipments.push_back(std::to_string(mode) + " " + id);
    }
    void CloseShipmentWindow() override { ++Closed; }
    std::vector<std::string> Boxes;
    std::vector<std::string> Shipments;
    int Closed = 0;
};

// Runs a real server, login and display for each test. Members that need the display check first
// are optional or start as null, so TearDown can also run after a SetUp that ended early.
class BoxWindowsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands first so that nothing else is made when there is no display to draw on.
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a test hangs, waiting for a window or a key that has no effect, SIGALRM ends the
        // process after 180 seconds. TearDown cancels it with alarm(0), so the time counts for one
        // test.
        alarm(180);
        folders_.emplace("box-windows-xvfb");
        RegisterExtendedServicesClasses();
        // The handler has to be in place before the login, which makes its connection through it.
        SetConnectionHandler(&handler_);
        server_.emplace();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
        asks_ = std::make_shared<TShipmentAsks>();
        SetShippingWindowLinks(asks_);
        InstallRecordCommands();
    }
    void TearDown() override
    {
        // A failed key script can leave a modal window or a message open, so these classes are
        // cleared too. Each window is hidden before it is freed.
        for (const char* name : {"TInsertBoxTitleForm", "TAddBoxForm", "TViewUpdateRequestForm", "TSearchShipmentsForm",
                                 "TPrintParticipantListForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Handles the events left over from closing the windows while the connection and the
        // server still exist.
        ui::testing::ProcessEvents();
        RemoveRecordCommands();
        SetShippingWindowLinks(nullptr);
        if (QelShipmentStrings) ui::TComponent::Free(QelShipmentStrings);
        QelShipmentStrings = nullptr;
        // The shared pointer is cleared first; the connection is then freed through the member
        // itself, and before the server it talks to is stopped.
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Shows the form, lets it paint, and saves it under the name given: "box_add" becomes
    // box_add.png. The assertion returns from this helper alone, so after a failure the calling
    // test goes on to its next step.
    static void Shot(ui::TForm& form, const std::string& name)
    {
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        // A window can be shown before its contents are painted; the extra event time keeps the
        // picture from being half drawn.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"));
    }
    // Null when no such window is open, so a wait condition has to test it before using it.
    static TAddBoxForm* AddBox() { return dynamic_cast<TAddBoxForm*>(FindOpenWindow("TAddBoxForm")); }
    // Gives null when the search fails, which the tests assert against before they hand the record
    // to a window.
    TPartialPtr<TQelShipmentRecord> Shipment(const std::string& id)
    {
        TQelShippingSearchManager manager(connection_);
        manager.SetShipmentId(id);
        return manager.SearchShipment() ? manager.GetShipment() : nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TShipmentAsks> asks_;
};

using BoxWindowsScreenshot = BoxWindowsXvfb;
using BoxWindowsKeyboard = BoxWindowsXvfb;

TEST_F(BoxWindowsScreenshot, AddBoxInItsThreeModes)
{
    TAddBoxForm* add = TAddBoxForm::OpenBox(connection_, TAddBoxForm::kAddMode, "");
    ASSERT_NE(add, nullptr);
    add->ParticipantCombo->SetItemIndex(add->ParticipantCombo->GetItems().IndexOf("Main Library"));
    add->ParticipantCombo->OnChange(add->ParticipantCombo);
    // Two copies of one title and one copy of another, so the picture shows two overview rows with
    // different counts.
    for (const char* barcode : {"39100000000651", "39100000000652", "39100000000661"}) {
        add->BarcodeEdit->SetText(barcode);
        add->AddBtnClick();
    }
    Shot(*add, "box_add");
    ui::TComponent::Free(add);
    TAddBoxForm* update = TAddBoxForm::OpenBox(connection_, TAddBoxForm::kUpdateMode, "B10000-0201");
    ASSERT_NE(update, nullptr);
    Shot(*update, "box_update");
    // The window is removed before the next mode opens, so the pictures do not overlap; the last
    // one is left to TearDown.
    update->SetVisible(false);
    ui::TComponent::Free(update);
    TAddBoxForm* view = TAddBoxForm::OpenBox(connection_, TAddBoxForm::kViewMode, "B10000-0191");
    ASSERT_NE(view, nullptr);
    Shot(*view, "box_view");
}

TEST_F(BoxWindowsScreenshot, InsertBoxTitle)
{
    TAddBoxForm* add = TAddBoxForm::OpenBox(connection_, TAddBoxForm::kAddMode, "");
    ASSERT_NE(add, nullptr);
    add->ParticipantCombo->SetItemIndex(add->ParticipantCombo->GetItems().IndexOf("Main Library"));
    add->ParticipantCombo->OnChange(add->ParticipantCombo);
    add->BarcodeEdit->SetText("39100000000651");
    add->AddBtnClick();
    TKeyScript script;
    // The picture has to be taken from inside the script, because the window is modal and exists
    // just while InsertItemsBtnClick is running. Escape then closes it, which lets that call
    // return.
    script.WaitForWindow("Insert Box Title - Main Library")
        .Do([] {
            auto* window = dynamic_cast<TInsertBoxTitleForm*>(FindOpenWindow("TInsertBoxTitleForm"));
            ASSERT_NE(window, nullptr);
            ui::testing::PumpFor(300);
            const ui::TBitmap shot = window->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/box_insert_title.png"));
        })
        .Keys("Escape");
    // Started before the click below: that click does not return until the window closes, so a
    // script started after it would come too late.
    script.Start();
    add->InsertItemsBtnClick();
    EXPECT_TRUE(script.Finish());
}

TEST_F(BoxWindowsScreenshot, PrintParticipantList)
{
    TPartialPtr<TQelShipmentRecord> shipment = Shipment("2026/1");
    ASSERT_NE(shipment, nullptr);
    auto* list = ui::Create<TPrintParticipantListForm>(&ui::Application());
    list->SetConnection(connection_);
    list->SetShipment(shipment.get());
    // Fills the list without FormShow, which would run the window through to its end; here it has
    // to stay still for the picture. One row is chosen so that the list shows a selection.
    list->FillParticipants();
    list->ParticipantListBox->SetSelected(0, true);
    Shot(*list, "print_participant_list");
    list->SetVisible(false);
    ui::TComponent::Free(list);
}

TEST_F(BoxWindowsScreenshot, RequestAndSearchShipments)
{
    TViewUpdateRequestForm* request = TViewUpdateRequestForm::OpenRequest(connection_, 2, 0);
    request->IDEdit->SetText("B10000-0201");
    Shot(*request, "view_update_request");
    auto* search = ui::Create<TSearchShipmentsForm>(&ui::Application());
    search->SetConnection(connection_);
    search->ShipmentIDEdit->SetText("2026/1");
    // The search really runs, so the picture shows a found shipment and not an empty tree.
    search->SearchBtnClick();
    Shot(*search, "search_shipments");
}

TEST_F(BoxWindowsKeyboard, AParticipantChosenAndPrinted)
{
    TPartialPtr<TQelShipmentRecord> shipment = Shipment("2026/1");
    ASSERT_NE(shipment, nullptr);
    // The file goes into the test's own folder, so a list from an earlier run cannot satisfy the
    // wait for the saved file.
    const std::string file = folders_->Root() + "/north.csv";
    TKeyScript script;
    // Space chooses the focused first row, North. The script then waits until Print is enabled,
    // because Tab would pass over a button that is still disabled.
    script.WaitForWindow("Print Participant List")
        .ExpectFocus("ParticipantListBox")
        .Keys("space")
        .WaitFor("Print enabled",
                 [] {
                     // Asked repeatedly while events run, so a window that is not there yet gives
                     // false and not a crash.
                     auto* w = dynamic_cast<TPrintParticipantListForm*>(FindOpenWindow("TPrintParticipantListForm"));
                     return w && w->PrintBtn->GetEnabled();
                 })
        .Keys("Tab")
        .ExpectFocus("PrintBtn")
        .Keys("space")
        .WaitForWindow("Save Records")
        .Type(file)
        .Keys("Return")
        .WaitFor("the list saved", [file] { return std::ifstream(file).good(); });
    script.Start();
    auto* list = ui::Create<TPrintParticipantListForm>(&ui::Application());
    list->SetConnection(connection_);
    list->SetShipment(shipment.get());
    // Blocks until the window is done, with the script already running; the file is read after it
    // has returned, not as soon as it exists.
    list->FormShow();
    EXPECT_TRUE(script.Finish());
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    // getline cuts at the LF, so the CR of the line end is still part of the text.
    EXPECT_EQ(first, "Participant Name :,North Participant Library\r");
    EXPECT_EQ(asks_->Closed, 1);
}

TEST_F(BoxWindowsKeyboard, ABoxRequestedByItsId)
{
    // This window is not modal and the call returns at once, so here the window opens first and
    // the script starts after it.
    TViewUpdateRequestForm::OpenRequest(connection_, 1, TViewUpdateRequestForm::kBoxKind);
    TKeyScript script;
    script.WaitForWindow("View/Update Box Request")
        .ExpectFocus("IDEdit")
        .Type("B10000-0201")
        .Keys("Return")
        .WaitFor("the box open to view", [] { return AddBox() && AddBox()->GetBoxId() == "B10000-0201"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The request was opened with 1, which gives a box in view mode although this one could be
    // updated.
    EXPECT_EQ(AddBox()->GetMode(), TAddBoxForm::kViewMode);
}

TEST_F(BoxWindowsKeyboard, AShipmentSearchedAndOpened)
{
    // The class has to be registered first, because OpenModuleWindow finds the window by the class
    // name in the request.
    TSearchShipmentsForm::RegisterWindow();
    TWindowRequest open;
    open.ClassName = "TSearchShipmentsForm";
    open.Pattern = 'R';
    open.Connection = connection_;
    ASSERT_NE(OpenModuleWindow(open), nullptr);
    TKeyScript script;
    script.WaitForWindow("Search Shipments")
        .ExpectFocus("ShipmentIDEdit")
        .Type("2026/1")
        .Keys("Return")
        .WaitFor("the shipment listed",
                 [] {
                     // Waits for the answer of the search, so the keys that follow do not reach a
                     // tree that is still empty.
                     auto* w = dynamic_cast<TSearchShipmentsForm*>(FindOpenWindow("TSearchShipmentsForm"));
                     return w && w->GetFoundShipmentId() == "2026/1";
                 })
        .Keys("Tab Tab Tab")
        .ExpectFocus("ShipmentsTree")
        .Keys("Down Return")
        .WaitFor("the shipment opened", [this] { return !asks_->Shipments.empty(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Return on the chosen row opens it with mode 1, the same as OpenChosen does when called
    // directly.
    EXPECT_EQ(asks_->Shipments, (std::vector<std::string>{"1 2026/1"}));
}

}  // namespace
}  // namespace halvex
