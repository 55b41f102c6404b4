#pragma once
// What the check-out window's tests share: a recording stand-in for the
// windows it links to, and the stand-in server's lending desk with the demo
// patrons and items, whose check-out requests are written down as they
// arrive (the re-sends' confirmation, waive flag and transaction number).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/circ/desk/checkout_form.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"

namespace halvex::ckout_testing {

class TRecordingCkOutWindowLinks : public ICkOutWindowLinks {
public:
    void ShowPatron(TConnection*, int page, const std::string& patronBarcode) override
    {
        Calls.push_back("patron " + std::to_string(page) + " " + patronBarcode);
    }
    void ShowItem(TConnection*, const std::string& itemBarcode) override { Calls.push_back("item " + itemBarcode); }
    void ShowItemRequests(TConnection*, const std::string& itemBarcode) override
    {
        Calls.push_back("requests " + itemBarcode);
    }
    void OpenGroupWindow(TCircCkOutForm&, const TXarCkOutResponse& reply,
                         const std::vector<std::string>& groupItems) override
    {
        std::string line = "group " + reply.GetText(1) + " [";
        for (size_t i = 0; i < groupItems.size(); ++i) line += (i ? " " : "") + groupItems[i];
        Calls.push_back(line + "]");
    }
    void OpenRenewSession(TCircCkOutForm&, const TXarCkOutResponse& reply) override
    {
        Calls.push_back("session " + reply.GetText(1));
    }
    std::vector<std::string> Calls;
};

// The stand-in with the demo desk at 15 December 2026, 10:00.
class TCkOutDesk {
public:
    TCkOutDesk()
    {
        RegisterCirculationClasses();
        server_.Catalogue().Circulation().SetClock(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
        server_.Catalogue().Circulation().OnCheckOutRequest = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            requests_.push_back(line);
        };
        server_.Catalogue().Circulation().LoadDemo();
        Items = server_.Catalogue().Circulation().ItemBarcodes(30);
    }
    ~TCkOutDesk() { server_.Catalogue().Circulation().OnCheckOutRequest = nullptr; }

    int Port() const { return server_.Port(); }
    // Every client connection ends at once, as when the server is killed.
    void StopServer() { server_.Server().Stop(); }
    server::TCirculation& Circulation() { return server_.Catalogue().Circulation(); }
    // The requests since the last call.
    std::vector<std::string> TakeRequests()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(requests_);
        return taken;
    }
    // The first 30 lendable items in id order: 0-11 are the demo desk's items 1-12.
    std::vector<std::string> Items;

private:
    server::testing::TTestServer server_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A suite against one desk, each test on a fresh login with the locations,
// item classes and circulation parameters the window names; whatever
// check-out windows a test leaves are released after it.
class TCkOutLoopbackTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { Desk() = std::make_unique<TCkOutDesk>(); }
    static void TearDownTestSuite() { Desk().reset(); }
    void SetUp() override
    {
        TUiTest::SetUp();
        link_ = std::make_unique<server::testing::TLoggedInConnection>(Desk()->Port(), "alice", "secret", "DEFAULT");
        link_->Connection().RequestParameters(0, {2, 3, 18});
        link_->Connection().RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
        Desk()->TakeRequests();
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TCircCkOutForm*>(form)) window->Release();
        ui::testing::ProcessEvents();
        link_.reset();
        TUiTest::TearDown();
    }
    static std::unique_ptr<TCkOutDesk>& Desk()
    {
        static std::unique_ptr<TCkOutDesk> desk;
        return desk;
    }
    TConnection* Connection() { return &link_->Connection(); }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

}  // namespace halvex::ckout_testing
