// The order window on a real X server (run under xvfb-run) over the
// stand-in's order desk: a screenshot in the add, view and cancel modes and
// of the order number window, and by keyboard alone from the focused grid:
// Down to a line, Space to edit it (the line window is the recording
// stand-in), Alt+D and Enter on Yes to delete it; Enter saves a new order
// and Enter takes "Purchase order added: ..."; the last line deleted and
// saved deletes the order; a refused number, and Enter on the blank number
// field takes the server's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/orders/window/po_id_request_form.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/protocol/add_response.h"
#include "platform/ui/com_ctrls.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/orders.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives each test its own server on a port, a logged-in connection, recording links in place of
// the real neighbouring windows, and at most one order window in form_. A test gets its window
// from Make or MakeNew, then either shows it and leaves it for TearDown, or passes it to Run,
// which forgets it because closing frees it. The two aliases after the class share this fixture
// and only give the screenshot and keyboard tests separate suite names.
class AcqzPOHdrXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script or a wait that hangs would block the whole run; SIGALRM ends the process
        // after 120 seconds instead. TearDown cancels the alarm, so each test starts with the full
        // time.
        alarm(120);
        folders_.emplace("po-hdr-xvfb");
        po_hdr_test::RegisterOrderWindowClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        po_hdr_test::RequestOrderWindowParameters(*connection_);
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        links_->LineWindowOpens = false;
        SetOrderWindowLinks(links_);
    }
    void TearDown() override
    {
        // The windows go first, while the connection and the links they were given still exist.
        // OrderNumberWindow is the test that leaves a number window open for this loop.
        for (ui::TForm* shown : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPOIdRequestForm*>(shown)) ui::TComponent::Free(window);
        // A window that closed has freed itself, so form_ is looked up among the screen's forms
        // before it is used.
        if (form_ && IsLive(form_)) ui::TComponent::Free(form_);
        SetOrderWindowLinks(nullptr);
        SetConnectionHandler(nullptr);
        // The connection is freed while the server at its other end still runs.
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Takes over the order; the record stays the caller's and may be null. The window is not shown
    // yet. Only the last window made is remembered, so a second call in one test would leave the
    // first one out of TearDown's reach.
    TAcqzPO_HdrForm* Make(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode, const TMARCRec* record = nullptr)
    {
        form_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form_->SetConnection(connection_);
        form_->OpenOrder(std::move(order), mode, record);
        return form_;
    }
    // Compares addresses and never looks into the form, so a pointer to a window already freed may
    // be passed.
    static bool IsLive(const ui::TForm* form)
    {
        for (ui::TForm* shown : ui::Screen().GetForms())
            if (shown == form) return true;
        return false;
    }
    // Null when no number window exists, which the blank number test relies on to see that it has
    // gone.
    static TAcqzPOIdRequestForm* NumberWindow()
    {
        for (ui::TForm* shown : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPOIdRequestForm*>(shown)) return window;
        return nullptr;
    }
    // A new order of a demo order's lines under the number (empty: none
    // reserved), as the request window hands it over; the lines as the line
    // window leaves them, the billing method chosen.
    TAcqzPO_HdrForm* MakeNew(const std::string& number)
    {
        // The order is read without a hold, as it only serves as a pattern. Lines carry an action
        // code of their own, so marking the order alone as new would leave them as they were read.
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(*connection_, 5001);
        order->OrderId = -1;
        order->OrderNumber = number;
        order->PrefixId = -1;
        order->ChangeState = kPOActionNew;
        for (int i = 0; i < order->LineCount(); ++i) order->GetLines()->GetDetail(i).ActionCode = kPOActionNew;
        TAcqzPO_HdrForm* form = Make(std::move(order), pmAddOrder);
        Complete(*form);
        return form;
    }
    // Runs after Make, because the combo and the order are reached through the window. A billing
    // method already chosen is kept; the first one is taken only when the index is below 0.
    void Complete(TAcqzPO_HdrForm& form)
    {
        if (form.BillMethodCombo->GetItemIndex() < 0) form.BillMethodCombo->SetItemIndex(0);
        TXarRecAcqzPO* order = form.GetOrder();
        for (int i = 0; i < order->LineCount(); ++i)
            po_hdr_test::CompleteLine(order->GetLines()->GetDetail(i), order->ShipToId, connection_);
    }
    // Returns the number from the desk's reply, such as "5111" for "5111", or an empty string when
    // the reply is missing, of another type or a refusal.
    std::string Reserve(const std::string& number)
    {
        TXarAcqzPOIdRequest request(connection_, -1, number);
        std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        return added && added->Succeeded() ? added->GetText() : std::string();
    }
    // Shows the window, runs the script on it and lets the window go (it
    // frees itself when it closes).
    void Run(TAcqzPO_HdrForm& form, TKeyScript& script)
    {
        // The script starts before the window is shown, so it is already waiting for windows that
        // come up during the showing.
        script.Start();
        // A failed assertion here leaves only Run, with form_ still set, so TearDown frees the
        // window that did not come up.
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        EXPECT_TRUE(script.Finish());
        // Cleared because the window frees itself; the events that follow let one that is still
        // closing finish.
        form_ = nullptr;
        ui::testing::ProcessEvents();
    }
    void Shoot(uint8_t mode, const std::string& name)
    {
        const ui::TBitmap shot = form_->Snapshot();
        // The mode is printed as an int, since a uint8_t would come out as a character.
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << int(mode);
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }

    // Optional, so that SetUp and TearDown decide when the folders and the server come and go.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // Shared with the registered links, so a test can read the recorded calls.
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
    TAcqzPO_HdrForm* form_ = nullptr;
};

using AcqzPOHdrScreenshot = AcqzPOHdrXvfb;
using AcqzPOHdrKeyboard = AcqzPOHdrXvfb;

TEST_F(AcqzPOHdrScreenshot, AddMode)
{
    auto order = TXarRecAcqzPO::CreateNew();
    order->VendorId = 101;
    order->OrderType = 0;
    order->Location = 10000;
    order->CurrencyCode = "EUR";
    auto book = MakePartial<TMARCRec>();
    book->SetLeader("00000nam a2200000 a 4500");
    book->InsertTagFromFieldData("001", "4711");
    // "10" holds the field's two indicators, and the title follows in subfield a. Starting from a
    // std::string makes + join text instead of working on a bare literal.
    book->InsertTagFromFieldData("245", std::string("10") + kSubfieldMark + "aSolaris");
    Make(std::move(order), pmAddOrder, book.get());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    // Events run on for a moment so that late painting gets into the picture.
    ui::testing::PumpFor(300);
    Shoot(pmAddOrder, "po_hdr_add.png");
}

TEST_F(AcqzPOHdrScreenshot, ViewMode)
{
    Make(po_hdr_test::FetchOrder(*connection_, 5001), pmViewOrder);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    ui::testing::PumpFor(300);
    Shoot(pmViewOrder, "po_hdr_view.png");
}

TEST_F(AcqzPOHdrScreenshot, CancelMode)
{
    Make(po_hdr_test::FetchOrder(*connection_, 5003), pmCancelOrder);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    ui::testing::PumpFor(300);
    Shoot(pmCancelOrder, "po_hdr_cancel.png");
}

TEST_F(AcqzPOHdrKeyboard, EditAndDeleteALineFromTheGrid)
{
    // Read without a hold, which is enough here: nothing is saved, and the deletion is checked in
    // the window's own order.
    TAcqzPO_HdrForm* form = Make(po_hdr_test::FetchOrder(*connection_, 5001), pmUpdateOrder);
    TKeyScript script;
    // Each key is followed by a wait for its effect, so the next one cannot arrive early; Alt+D in
    // particular waits until the order window is enabled again.
    script.WaitForWindow("Update Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Down")
        .WaitFor("a line focused", [form] { return form->LineItemsTree->GetFocusedNode() != nullptr; })
        .Keys("Down")
        .WaitFor("the second line focused",
                 [form] {
                     ui::TVirtualNode* node = form->LineItemsTree->GetFocusedNode();
                     return node && node->Index() == 1;
                 })
        .Keys("space")
        .WaitFor("the line window asked for", [this] { return !links_->Calls.empty(); })
        .WaitFor("the order window back", [form] { return form->GetEnabled(); })
        .Keys("alt+d")
        .WaitForWindow("Warning")
        .Keys("Return")
        .WaitFor("the line deleted", [form] { return form->LineItemsTree->GetRootNodeCount() == 1; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    ASSERT_FALSE(links_->Calls.empty());
    EXPECT_EQ(links_->Calls[0], "line 2 mode 2");
    // A deleted line leaves the grid but stays in the order, marked as deleted: the grid shows 1
    // line while the order still counts 2.
    ASSERT_EQ(form->GetOrder()->LineCount(), 2);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(1).ActionCode, kPOActionDeleted);
    EXPECT_EQ(form->LineItemsTree->GetText(form->LineItemsTree->GetFirst(), 4), "Dune");
}

TEST_F(AcqzPOHdrScreenshot, OrderNumberWindow)
{
    MakeNew("5110");  // never reserved: the desk asks for another number
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    form_->OKBtn->Click();
    // Looked up as soon as Click returns, so the click must open the window without waiting for it
    // to close.
    TAcqzPOIdRequestForm* window = NumberWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = window->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/po_id_request.png"));
}

TEST_F(AcqzPOHdrKeyboard, EnterSavesANewOrderAndEnterTakesTheMessage)
{
    // With the number reserved beforehand, the save goes straight to the message and no number
    // window comes between.
    const std::string number = Reserve("5111");
    ASSERT_EQ(number, "5111");
    TAcqzPO_HdrForm* form = MakeNew(number);
    TKeyScript script;
    // The last wait asks IsLive before GetMode, because the window may already be freed by then.
    script.WaitForWindow("Add Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !IsLive(form) || form->GetMode() == pmClosing; });
    Run(*form, script);
}

TEST_F(AcqzPOHdrKeyboard, TheLastLineDeletedAndSavedDeletesTheOrder)
{
    // Lock 1, as this test really saves: the desk has to hold the order for the change.
    TAcqzPO_HdrForm* form = Make(po_hdr_test::FetchOrder(*connection_, 5002, 1), pmUpdateOrder);
    // With the order itself marked unchanged, the deleted line is the one change the test brings
    // in.
    form->GetOrder()->ChangeState = kPOActionUnchanged;
    TKeyScript script;
    // The vendor's Orders Note comes once the order window is on screen, above
    // it; Return closes it and the order window has the keyboard again.
    script.WaitForWindow("Messages")
        .Keys("Return")
        .WaitForWindow("Update Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Down")
        .WaitFor("the line focused", [form] { return form->LineItemsTree->GetFocusedNode() != nullptr; })
        .Keys("alt+d")
        .WaitForWindow("Warning")
        .Keys("Return")
        .WaitFor("the line deleted", [form] { return form->LineItemsTree->GetRootNodeCount() == 0; })
        .Keys("alt+s")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !IsLive(form) || form->GetMode() == pmClosing; });
    Run(*form, script);
    // Asks the server's catalogue rather than the window; an Id of -1 means the order is no longer
    // there.
    EXPECT_EQ(server::OrderSummary(server_->Catalogue(), 5002).Id, -1);
}

TEST_F(AcqzPOHdrKeyboard, ATitleAddedFromAnotherWindowLeavesTheKeyboardOnItsLine)
{
    TAcqzPO_HdrForm* form = MakeNew("5113");
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    auto* other = ui::Create<ui::TForm>(&ui::Application());
    other->SetCaption("Record");
    other->SetWidth(300);
    other->SetHeight(200);
    ASSERT_TRUE(ui::testing::ShowAndWait(*other));
    // Without this wait the order window might never have lost the keyboard, and the last check
    // would prove nothing.
    ASSERT_TRUE(ui::testing::WaitUntil([other] { return other->IsActive(); }));
    auto book = MakePartial<TMARCRec>();
    book->SetLeader("00000nam a2200000 a 4500");
    book->InsertTagFromFieldData("001", "4711");
    book->InsertTagFromFieldData("245", std::string("10") + kSubfieldMark + "aSolaris");
    const int before = form->GetOrder()->LineCount();
    form->AddRecord(book.get());
    ASSERT_EQ(form->GetOrder()->LineCount(), before + 1);
    // Activation goes through the X server and arrives later, so it is waited for and not read at
    // once.
    EXPECT_TRUE(ui::testing::WaitUntil([form] { return form->IsActive() && form->LineItemsTree->Focused(); }));
    // TearDown does not know this window, so the test frees it.
    ui::TComponent::Free(other);
}

TEST_F(AcqzPOHdrKeyboard, EnterOnABlankNumberTakesTheServers)
{
    TAcqzPO_HdrForm* form = MakeNew("5112");  // never reserved
    TKeyScript script;
    script.WaitForWindow("Add Order")
        .ExpectFocus("LineItemsTree")
        .Keys("Return")
        .WaitForWindow("Order Number Request")
        .ExpectFocus("PONumberEdit")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !IsLive(form) || form->GetMode() == pmClosing; });
    Run(*form, script);
    // Run has already processed the remaining events, so a number window still found here was
    // really left behind.
    EXPECT_EQ(NumberWindow(), nullptr);
}

}  // namespace
}  // namespace halvex
