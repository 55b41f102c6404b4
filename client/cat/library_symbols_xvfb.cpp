// "Add/Delete Library Symbol" on a real X server (run under xvfb-run): a
// screenshot beside the build output, and a symbol added by real keys from
// the focused SymbolCombo (Down picks the first symbol, Enter the default
// "&Add", Enter again closes the success message).

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/cat/library_symbols.h"
#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/library_symbols.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The same form driven by real keys. The folders and the server are optional members so that SetUp
// chooses when they are made, after the display check, and TearDown chooses the order in which
// they go.
class SymbolsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key that gets lost would leave the modal window waiting for good. The alarm signal
        // ends the process after 90 seconds, and TearDown cancels it with alarm(0).
        alarm(90);
        folders_.emplace("symbolsxvfb");
        RegisterModifyLibrarySymbolResponse();
        SetConnectionHandler(&handler_);
        server_.emplace();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        record_ = server_->Catalogue().AllRecords().front();
    }
    void TearDown() override
    {
        SetConnectionHandler(nullptr);
        // The connection is freed while its server still runs, and the folders go after both.
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Nothing here sets a default symbol, which is what lets Execute show the window in add mode.
    TModifyLibrarySymbolForm* Window()
    {
        auto* form = ui::Create<TModifyLibrarySymbolForm>(&ui::Application(), connection_);
        form->SetMode(lsmAdd);
        form->SetRecordKey(std::to_string(record_));
        return form;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    int64_t record_ = 0;
};

using SymbolsScreenshot = SymbolsXvfb;
using SymbolsKeyboard = SymbolsXvfb;

TEST_F(SymbolsScreenshot, TheWindow)
{
    auto* form = Window();
    TKeyScript script;
    script.WaitForWindow("Add/Delete Library Symbol")
        .Pause(300)
        .Do([form] {
            const ui::TBitmap shot = form->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            // The picture is written to the directory given at build time.
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/library_symbols.png"));
        })
        .Keys("Escape");
    // Started before Execute, which does not return until the window is closed.
    script.Start();
    // Escape triggers the Cancel button. No add was tried, so result_ is still mrNone and the
    // modal result gives false.
    EXPECT_FALSE(form->Execute());
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
}

// Nothing is chosen at first, so Down picks the first sorted symbol, HBR. Return presses the
// default Add button, and the second Return answers the success message.
TEST_F(SymbolsKeyboard, DownAndEnterAddTheFirstSymbol)
{
    auto* form = Window();
    TKeyScript script;
    script.WaitForWindow("Add/Delete Library Symbol")
        .ExpectFocus("SymbolCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return");
    script.Start();
    EXPECT_TRUE(form->Execute());
    // Tells whether the script got through its steps, which Execute's result alone would not show.
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
    EXPECT_EQ(server::LibrarySymbolsOf(server_->Catalogue(), record_), std::vector<std::string>{"HBR"});
}

}  // namespace
}  // namespace halvex
