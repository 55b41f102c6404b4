#pragma once
// An OPAC window on a real X server over a stand-in server of the test's own:
// a user folder, the silent search UI, the old messages and search-types
// modules as program start makes them, and alice's session. A fixture adds what its window needs before the login in
// BeforeLogIn and after it in its own SetUp.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "client/acqz/acqz_modules.h"
#include "client/shell/data_modules.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/real_display.h"
#include "server/server_test_support.h"

namespace halvex::opac_test {

class TRealOPACTest : public ::testing::Test {
protected:
    // generated: the synthetic titles too; seconds: how long one test may run.
    explicit TRealOPACTest(bool generated = false, unsigned seconds = 120)
        : server_({}, true, generated), seconds_(seconds)
    {
    }
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(seconds_);
        setenv("HALVEX_CONFIG_DIR", config_.Path().c_str(), 1);
        SetSearchUI(ui_);
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
        types_ = ui::Create<TSearchTypesDataModule>(&ui::Application());
        SetSearchTypesModule(&types_->GetMessageTable());
        BeforeLogIn();
        session_ = std::make_unique<TOPACSession>(server_.Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
    }
    // A fixture frees its windows first, then calls this.
    void TearDown() override
    {
        alarm(0);
        SetSearchUI(nullptr);
        SetOldMessagesModule(nullptr);
        if (old_) ui::TComponent::Free(old_);
        old_ = nullptr;
        SetSearchTypesModule(nullptr);
        if (types_) ui::TComponent::Free(types_);
        types_ = nullptr;
        session_.reset();
        connection_ = nullptr;
    }
    // Demo records, parameters and record classes the login or the window
    // reads; the server runs, nobody is logged in yet.
    virtual void BeforeLogIn() {}
    // SetUp went all the way: a real display and alice logged in.
    bool Ready() const { return connection_ != nullptr; }

    server::testing::TTestServer server_;
    server::testing::TTempDir config_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    TOldMessagesModule* old_ = nullptr;
    TSearchTypesDataModule* types_ = nullptr;
    std::unique_ptr<TOPACSession> session_;
    TConnection* connection_ = nullptr;

private:
    unsigned seconds_;
};

}  // namespace halvex::opac_test
