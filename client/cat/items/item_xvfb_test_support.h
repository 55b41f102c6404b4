#pragma once
// The Xvfb fixture of the item windows' programs: a real X display (the
// test skipped without one), an alarm so that a window that never comes
// ends the program instead of hanging it, user folders of the run's own,
// the stand-in server, alice logged in through the program's connection
// handler, the windows freed after each test, and a window saved as a PNG
// beside the build output (HALVEX_SCREENSHOT_DIR).

#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/cat/items/item_record.h"
#include "client/shell/msg_disp_test_support.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/session.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {

class TItemXvfbTest : public ::testing::Test {
protected:
    // folders: whose user folders these are (/tmp/halvex-<folders>-XXXXXX).
    explicit TItemXvfbTest(std::string folders) : folderName_(std::move(folders)) {}

    // A fixture's own SetUp calls this first and returns when IsSkipped().
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);
        folders_.emplace(folderName_);
        // As in the program: the windows go on answering while a request
        // waits for its reply (saving the units' order is many round trips).
        SetMessagePump(ui::pumpMessages);
    }
    void TearDown() override
    {
        if (HasFailure() && server_) {
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
            for (const std::string& line : test::OpenMessageWindowLines()) std::cerr << "messages: " << line << "\n";
        }
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<ui::TForm*>(ui::Application().GetComponent(i))) ui::TComponent::Free(form);
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        connection_ = nullptr;
        server_.reset();
        folders_.reset();
        SetMessagePump(nullptr);
        alarm(0);
    }

    server::TCatalogue& StartServer(const server::TServerOptions& options = {})
    {
        server_.emplace(options);
        return server_->Catalogue();
    }
    // alice's session as the program's current connection, with the
    // parameter sets of those kinds read as the login reads them.
    void LogIn(const std::vector<int>& kinds)
    {
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        for (int kind : kinds) connection_->RequestParameters(kind, {});
        handler_.SetCurrentConnection(connection_);
    }

    static void Shoot(ui::TForm& form, const std::string& name)
    {
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }
    // The first open window of that class; nullptr when none is open.
    template <class T>
    static T* Open()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* found = dynamic_cast<T*>(form)) return found;
        return nullptr;
    }

    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;

private:
    std::string folderName_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

// Over the stand-in's batch item demo, its circulation demo loaded, with the
// item record class installed: the Batch Item Editor's and the item groups'.
class TBatchDemoXvfbTest : public TItemXvfbTest {
protected:
    // kinds: the parameter sets alice's login reads.
    TBatchDemoXvfbTest(std::string folders, std::vector<int> kinds)
        : TItemXvfbTest(std::move(folders)), kinds_(std::move(kinds))
    {
    }
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        if (IsSkipped()) return;
        InstallItemRecordClass();
        server::testing::TClient::Register();
        server::TCatalogue& catalogue = StartServer();
        catalogue.Circulation().LoadDemo();
        demo_ = server::AddBatchItemDemo(catalogue);
        LogIn(kinds_);
    }
    void TearDown() override
    {
        TItemXvfbTest::TearDown();
        UninstallItemRecordClass();
    }

    server::TBatchItemDemo demo_;

private:
    std::vector<int> kinds_;
};

}  // namespace halvex
