#pragma once
// The archive windows' X server programs (run under xvfb-run) share their
// surroundings: user folders of their own with value lists copied from the
// source tree, the stand-in holding the archive demo, the archive user
// logged in as the current connection, and each window of the program's
// kind freed at the end. Only these programs include it: they are given
// HALVEX_SOURCE_DIR and HALVEX_SCREENSHOT_DIR.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "server/serials/archive_levels.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::kamsy_test {

// Forms: the window kinds the program opens.
template <class... Forms>
class TArchiveXvfb : public ::testing::Test {
protected:
    // folder: the user folders' name; lists: the files of
    // data/catalog/kamsy the window reads; seconds: the program's alarm.
    TArchiveXvfb(std::string folder, std::vector<std::string> lists, unsigned seconds = 150)
        : folder_(std::move(folder)), lists_(std::move(lists)), seconds_(seconds)
    {
    }

    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(seconds_);
        folders_.emplace(folder_);
        ASSERT_TRUE(folders_->Made());
        const std::string lists = folders_->MakeDataFolder("Catalog/Kamsy");
        for (const std::string& file : lists_)
            std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/" + file,
                                       lists + "/" + file);
        services_ = InstallArchiveTestServices();
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
        server_.emplace();
        demo_ = AddArchiveDemo(*server_);
        BeforeLogIn();
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "maud", "reels");
        ASSERT_TRUE(connection_->IsInitialized());
        connection_->RequestParameters(pkGeneral, {});
        ReadAtLogIn();
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if ((dynamic_cast<Forms*>(form) || ...)) ui::TComponent::Free(form);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        folders_.reset();
        alarm(0);
    }
    // What the program adds before the log-in: records beside the demo,
    // modules its windows read.
    virtual void BeforeLogIn() {}
    // Parameters the window needs beyond the general ones.
    virtual void ReadAtLogIn() {}

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    server::TDemoArchiveLevels demo_;
    std::shared_ptr<TRecordingCatalogueServices> services_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;

private:
    std::string folder_;
    std::vector<std::string> lists_;
    unsigned seconds_;
};

// The window as drawn, beside the build output.
inline void SaveShot(ui::TForm* form, const std::string& name)
{
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
}

}  // namespace halvex::kamsy_test
