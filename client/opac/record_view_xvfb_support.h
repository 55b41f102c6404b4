/*
 * Gives each test its own server, configuration directory and logged-in session on a real display.
 * SetUp installs the process-wide hooks before it opens the session, and TearDown frees the
 * windows before it takes the hooks away, with the session last. Titles supplies a search to open
 * a window on, and Save writes a form's picture to a file.
 */
#pragma once
// View Record on a real X server over the stand-in server, alice logged in:
// the fixture of the window's screenshot and keyboard programs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/data_modules.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view_form.h"
#include "client/opac/result_set_form.h"
#include "client/opac/titles_search_manager.h"
#include "client/opac/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/demo_data.h"
#include "server/server_test_support.h"

namespace halvex::opac_test {

class TRealRecordViewTest : public ::testing::Test {
protected:
    // generated: the synthetic titles too.
    explicit TRealRecordViewTest(bool generated = true) : server_({}, true, generated) {}
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Ends the process after 120 seconds, so a window waiting for input that never comes
        // cannot hang the run; TearDown cancels it.
        alarm(120);
        setenv("HALVEX_CONFIG_DIR", config_.Path().c_str(), 1);
        SetSearchUI(ui_);
        SetOPACWindows(nullptr);
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
        session_ = std::make_unique<opac_test::TOPACSession>(server_.Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        alarm(0);
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        if (TOPACResultSetForm* list = TOPACResultSetForm::Instance()) ui::TComponent::Free(list);
        UninstallItemRecordClass();
        SetSearchUI(nullptr);
        SetOldMessagesModule(nullptr);
        // Still null when SetUp stopped before creating it, since TearDown runs in that case too.
        if (old_) ui::TComponent::Free(old_);
        session_.reset();
    }
    std::shared_ptr<ISearchManager> Titles()
    {
        auto manager = TTitlesSearchManager::Create(session_->Keyword(server::kGeneratedKeyword), false, -1);
        // The result is not used; the call has the manager fetch the first record before a window
        // is opened on it.
        manager->GetMARCRecord(1);
        return manager;
    }
    void Save(ui::TForm& form, const char* name)
    {
        const ui::TBitmap shot = form.Snapshot();
        // A failure here leaves only Save; the calling test goes on.
        ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
    }

    server::testing::TTestServer server_;
    server::testing::TTempDir config_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    TOldMessagesModule* old_ = nullptr;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

}  // namespace halvex::opac_test
