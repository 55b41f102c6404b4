#pragma once
// A test of OPAC windows over the stand-in server on loopback, the server made
// once per test suite: a user folder, the silent search UI, the old messages
// module, recording OPAC windows and alice's session.

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "client/shell/data_modules.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex::opac_test {

class TOPACLoopbackTest : public ui::testing::TUiTest {
protected:
    // generated: the synthetic titles too.
    static void StartServer(bool generated) { server_ = new server::testing::TTestServer({}, true, generated); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        TUiTest::SetUp();
        config_ = std::make_unique<server::testing::TTempDir>();
        setenv("HALVEX_CONFIG_DIR", config_->Path().c_str(), 1);
        // The data folder too: test programs run side by side must not see
        // each other's files (the outside editor's XML among them).
        setenv("HALVEX_DATA_DIR", (config_->Path() / "data").c_str(), 1);
        SetSearchUI(ui_);
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
        windows_ = std::make_shared<TRecordingOPACWindows>();
        SetOPACWindows(windows_);
        session_ = std::make_unique<TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
    }
    void TearDown() override
    {
        SetOldMessagesModule(nullptr);
        ui::TComponent::Free(old_);
        TUiTest::TearDown();
        SetOPACWindows(nullptr);
        SetSearchUI(nullptr);
        session_.reset();
        unsetenv("HALVEX_CONFIG_DIR");
        unsetenv("HALVEX_DATA_DIR");
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<server::testing::TTempDir> config_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    TOldMessagesModule* old_ = nullptr;
    std::shared_ptr<TRecordingOPACWindows> windows_;
    std::unique_ptr<TOPACSession> session_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::opac_test
