// The order window when its connection is lost, over the real connection to
// the stand-in's order desk: a save whose reply never comes keeps the window
// and its order and says it was not saved; after a new connection the save
// goes once; an idle loss keeps an order with changes and asks nothing.
#include "client/acqz/orders/window/po_hdr_form.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/orders/window/po_id_request_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::TMsgDlgType;

const std::string kLostText = "The server has closed the connection.";

// The client's end of every socket of this process connected to the port is
// shut: the server is gone for the client, whatever it did with the request.
void CutClientSockets(int port)
{
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in peer{};
        socklen_t size = sizeof(peer);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET) continue;
        if (ntohs(peer.sin_port) == port) shutdown(fd, SHUT_RDWR);
    }
}

class OrderLostConnectionTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        po_hdr_test::RegisterOrderWindowClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        first_ = Session();
        ASSERT_TRUE(first_->IsInitialized());
        // As the main window installs it: the loss goes round every window.
        first_->Connection().OnNotice = RouteAPINotice;
        SetConnectionHandler(&first_->Handler());
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
        TAcqzSaveOptions(first_->Connection().GetName(), 10000).SetPurchaseOrderSaveOption(0);
    }
    void TearDown() override
    {
        server_->Server().ReleaseReplies();
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TAcqzPO_HdrForm*>(form) || dynamic_cast<TAcqzPOIdRequestForm*>(form)) form->Release();
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        second_.reset();
        first_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<opac_test::TOPACSession> Session()
    {
        auto session = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        if (!session->IsInitialized()) return session;
        po_hdr_test::RequestOrderWindowParameters(session->Connection());
        session->Handler().SetCurrentConnection(&session->Connection());
        TConnection* connection = &session->Connection();
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        return session;
    }
    // A new order of demo order 5001's header and lines under a reserved number.
    TAcqzPO_HdrForm* NewOrder(const std::string& typed, std::string& number)
    {
        TXarAcqzPOIdRequest reserve(&first_->Connection(), -1, typed);
        std::unique_ptr<TXarMessage> reply = first_->Connection().SendRequest(reserve);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_TRUE(added && added->Succeeded());
        number = added ? added->GetText() : std::string();
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(first_->Connection(), 5001, 2);
        EXPECT_NE(order, nullptr);
        if (!order) return nullptr;
        order->OrderId = -1;
        order->OrderNumber = number;
        order->ChangeState = kPOActionNew;
        for (int i = 0; i < order->LineCount(); ++i) order->GetLines()->GetDetail(i).ActionCode = kPOActionNew;
        auto* form = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form->SetConnection(&first_->Connection());
        form->OpenOrder(std::move(order), pmAddOrder);
        if (form->BillMethodCombo->GetItemIndex() < 0) form->BillMethodCombo->SetItemIndex(0);
        TXarRecAcqzPO* shown = form->GetOrder();
        for (int i = 0; i < shown->LineCount(); ++i)
            po_hdr_test::CompleteLine(shown->GetLines()->GetDetail(i), shown->ShipToId, &first_->Connection());
        form->ExitRadio->SetChecked(true);
        return form;
    }
    // The stored orders of that number, as the desk answers a search for it.
    int StoredOrders(TConnection& connection, const std::string& number)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), server::kOrdersDatabase, 1,
                                                            server::kUseOrderNumber, number);
        search->Execute();
        return search->GetResultCount();
    }
    // A new connection, where storedBefore orders of the number are already
    // stored: the save adds the order once and closes the window.
    void SaveOnANewConnection(TAcqzPO_HdrForm* form, const std::string& number, int storedBefore)
    {
        second_ = Session();
        ASSERT_TRUE(second_->IsInitialized());
        SetConnectionHandler(&second_->Handler());
        ASSERT_EQ(StoredOrders(second_->Connection(), number), storedBefore);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase order added: " + number);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        EXPECT_FALSE(IsOpen(form));
        EXPECT_EQ(StoredOrders(second_->Connection(), number), 1);
    }
    static bool IsOpen(const TAcqzPO_HdrForm* form)
    {
        for (ui::TForm* shown : ui::Screen().GetForms())
            if (shown == form) return !form->IsReleased() && form->GetMode() != pmClosing;
        return false;
    }
    void Poll()
    {
        first_->Handler().PollConnections();
        ui::testing::ProcessEvents();
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> first_, second_;
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
};

TEST_F(OrderLostConnectionTest, ASaveWhoseReplyIsLostKeepsTheOrderAndGoesOnceOnANewConnection)
{
    std::string number;
    TAcqzPO_HdrForm* form = NewOrder("5190", number);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(number.empty());
    const int lines = form->GetOrder()->LineCount();
    ASSERT_GT(lines, 0);

    // The desk stores the order and its reply waits; the client's end is
    // cut meanwhile.
    server_->Server().HoldReplies();
    std::atomic<bool> stop{false};
    const int port = server_->Port();
    std::thread cutter([&] {
        while (!stop && server_->Server().GetHeldReplyCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CutClientSockets(port);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Send Order: " + kLostText + "\n\nThe order was not saved.");
    form->OKBtn->Click();
    stop = true;
    cutter.join();
    Responder().VerifyAndClear();
    server_->Server().ReleaseReplies();
    EXPECT_TRUE(form->IsSaveLost());

    // The loss goes round on the next poll: the window stays with its order,
    // unbound, and asks nothing.
    Poll();
    ASSERT_TRUE(IsOpen(form));
    EXPECT_EQ(form->GetConnection(), nullptr);
    EXPECT_EQ(form->GetMode(), pmAddOrder);
    EXPECT_EQ(form->GetOrder()->LineCount(), lines);

    // A new connection: the save finds the order the lost one stored and
    // does not add it again.
    SaveOnANewConnection(form, number, 1);
}

TEST_F(OrderLostConnectionTest, ASaveLostBeforeTheDeskStoredItAddsTheOrderOnceOnANewConnection)
{
    std::string number;
    TAcqzPO_HdrForm* form = NewOrder("5191", number);
    ASSERT_NE(form, nullptr);
    // The server is gone before the save.
    CutClientSockets(server_->Port());
    Responder().ExpectMessage(mrOk);
    form->OKBtn->Click();
    Responder().VerifyAndClear();
    Poll();
    ASSERT_TRUE(IsOpen(form));

    SaveOnANewConnection(form, number, 0);
}

TEST_F(OrderLostConnectionTest, AnIdleLossKeepsAnOrderWithChangesAndClosesOneWithout)
{
    std::string number;
    TAcqzPO_HdrForm* changed = NewOrder("5192", number);
    ASSERT_NE(changed, nullptr);
    TPartialPtr<TXarRecAcqzPO> stored = po_hdr_test::FetchOrder(first_->Connection(), 5001, 2);
    ASSERT_NE(stored, nullptr);
    stored->ChangeState = kPOActionUnchanged;
    auto* viewed = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
    viewed->SetConnection(&first_->Connection());
    viewed->OpenOrder(std::move(stored), pmViewOrder);
    ASSERT_TRUE(IsOpen(viewed));

    CutClientSockets(server_->Port());
    // No question while the loss goes round; the order with changes says,
    // afterwards, that it was not saved.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The order was not saved.");
    for (int i = 0; i < 200 && IsOpen(viewed); ++i) Poll();
    Responder().VerifyAndClear();
    EXPECT_FALSE(IsOpen(viewed));
    ASSERT_TRUE(IsOpen(changed));
    EXPECT_EQ(changed->GetConnection(), nullptr);
    EXPECT_TRUE(changed->IsSaveLost());
}

}  // namespace
}  // namespace halvex
