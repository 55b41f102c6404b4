// "Select Institution To Copy To" on a real X server (run under xvfb-run)
// over the stand-in server: a screenshot of the chooser, and choosing the
// County library by keyboard alone from its first focus (Down, then Enter
// for the default OK).

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/select_institution_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives both suites a logged-in connection on a real display. The global handler points at a
// member, so it is withdrawn in TearDown before the fixture goes.
class SelectInstitutionXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Ends the process by SIGALRM if a modal window or script is still waiting after 90
        // seconds.
        alarm(90);
        folders_.emplace("selectinstitutionxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        // As the program does after the login.
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // Only the screenshot test sets form_. The keyboard test goes through ChooseInstitution,
        // which frees its own form.
        if (form_) ui::TComponent::Free(form_);
        SetConnectionHandler(nullptr);
        // The connection is released before the server it is logged in to is stopped.
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TSelectInstitutionForm* form_ = nullptr;
};

using SelectInstitutionScreenshot = SelectInstitutionXvfb;
using SelectInstitutionKeyboard = SelectInstitutionXvfb;

TEST_F(SelectInstitutionScreenshot, TheChooser)
{
    form_ = ui::Create<TSelectInstitutionForm>(&ui::Application());
    form_->Setup(connection_, "Baltic Book Distributors", 2, 1);
    // Shown without a modal loop, so the test goes on to start the script, and the script's step
    // can still reach the form through form_.
    form_->Show();
    TKeyScript script;
    script.WaitForWindow("Select Institution To Copy To")
        .Pause(300)
        .Do([this] {
            // Taken after the pause, so that the window has had time to paint. IsDrawn checks the
            // picture itself, apart from whether it could be saved.
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/select_institution.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(SelectInstitutionKeyboard, DownAndEnterChooseTheCountyLibrary)
{
    TKeyScript script;
    // The connection's institution 1 is preselected at position 0, so one Down reaches position 1,
    // institution 2. The vendor is at 1, so Enter on the default OK raises no question that would
    // need another key.
    script.WaitForWindow("Select Institution To Copy To")
        .ExpectFocus("InstitutionComboBox")
        .Keys("Down")
        .Keys("Return");
    // Started before the chooser opens, because ChooseInstitution does not return until the
    // script's Enter has closed the window. Finish then reports whether each step was met.
    script.Start();
    EXPECT_EQ(TSelectInstitutionForm::ChooseInstitution(connection_, "Acme Library Supply", 1, 1), 2);
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
