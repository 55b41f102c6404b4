/*
 * Sets up and takes down what a request window needs to run in a test: message texts, a shared
 * currency controller, a server and a logged-in session. SetUp makes all but the session; a test
 * calls LogOn for that and passes the returned connection to the window it opens. TearDown goes
 * the other way, windows first and the server after the session, since each part uses the ones
 * made before it. Requests asks the server directly, so a test can compare its data with what a
 * window shows.
 */
#pragma once
// The request windows' tests over the stand-in server: euros as the home
// currency, a fresh server, a user logged in as the current connection, and
// the requests as the server keeps them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/shared/acq_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex::request_test {

// Holds one server and one session at a time.
class TRequestWindowTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        texts_.emplace();
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        // The shared pointer is a plain one and controller_ stays the owner, so it must be
        // uninstalled before controller_ is reset, as TearDown does.
        InstallSharedCurrencyController(controller_.get());
        NewServer();
    }
    void TearDown() override
    {
        ui::testing::ProcessEvents();
        for (const char* name : {"TPurchaseRequestManagementForm", "TAcqzPORequestForm", "TPurchaseRequestForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        // The provider reads session_, so it is removed before the session goes.
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        controller_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    // A fresh server, with dora of the customer profile.
    void NewServer()
    {
        // The session ends before the server it is connected to is replaced.
        session_.reset();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    // The returned connection belongs to session_ and is valid until the next LogOn, NewServer or
    // TearDown.
    TConnection* LogOn(const char* user, const char* password)
    {
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        // Does not stop the test, as a fatal assertion can't be used in a function that returns a
        // value.
        EXPECT_TRUE(session_->IsInitialized());
        // The flags read the current connection, as after a real login.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        return &session_->Connection();
    }
    // The requests a search finds: every one (use 1016), or that id (use 12).
    std::vector<TPartialPtr<TPurchaseRequestRecord>> Requests(int use, const std::string& term)
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), kPurchaseRequestDatabase, 100, use, term);
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        std::vector<TPartialPtr<TPurchaseRequestRecord>> found;
        // Records are numbered from 1, so the last one is GetResultCount itself.
        for (int i = 1; i <= search->GetResultCount(); ++i) {
            TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(i));
            auto* request = dynamic_cast<TPurchaseRequestRecord*>(record.get());
            // A record of another class is skipped and freed by its own pointer.
            if (!request) continue;
            // Ownership is given up here and taken over by the entry in found, so the record has
            // one owner and is freed once.
            record.release();
            found.emplace_back(request);
        }
        return found;
    }

    // Members are destroyed in reverse order, so the session goes before the server here too.
    std::unique_ptr<TCurrencyController> controller_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::optional<acq_test::TMessageTexts> texts_;
};

}  // namespace halvex::request_test
