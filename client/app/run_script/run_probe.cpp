// The client that scripts/run.sh starts in its test: the real program start,
// with the user's part played by the scripted responder. It picks the entry
// "Library server on this computer" from the server list the script wrote,
// logs in as a demo user, and ends the run once the main window's caption
// names the server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "client/app/program_start.h"
#include "client/connect/login_forms.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

// Watches the run from the message loop and calls OnEnd when the client is
// connected, or after a minute when it never gets there. The connect road
// goes on after the server choice closes and pumps messages between socket
// reads, so the watch waits until it is over.
class TRunWatch : public ui::TComponent {
public:
    explicit TRunWatch(ui::TComponent* owner) : TComponent(owner), timer_(new ui::TTimer(this)) {
        timer_->SetInterval(100);
        timer_->OnTimer = [this](TObject*) { Tick(); };
        timer_->SetEnabled(true);
    }
    std::function<void()> OnEnd;

private:
    void Tick() {
        if (++ticks_ < 600 && !Connected()) return;
        timer_->SetEnabled(false);
        if (OnEnd) OnEnd();
    }
    // Logged in, with the connect road over: the connection is listed before
    // its login has finished.
    static bool Connected() {
        if (ui::Application().ExchangeDepth() > 0 || TSingleton<TConnectionManager>::Instance().GetConnecting())
            return false;
        TConnectionHandler* handler = HalvexMainForm ? HalvexMainForm->GetConnectionHandler() : nullptr;
        TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
        return connection && connection->IsInitialized();
    }
    ui::TTimer* timer_;
    int ticks_ = 0;
};

// A real run: timers on the real clock, as the program has them.
class RunScriptClient : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        ui::TVirtualClock::Enable(false);
    }
};

TEST_F(RunScriptClient, ConnectsToTheServerTheScriptStarted) {
    const char* config = std::getenv("HALVEX_CONFIG_DIR");
    ASSERT_TRUE(config && *config) << "the script gives the client a configuration folder of its own";

    Responder().ExpectForm("TServerChoiceForm", [](ui::TForm& form) {
        auto& choice = static_cast<TServerChoiceForm&>(form);
        const int index = choice.ServerListBox->GetItems().IndexOf("Library server on this computer");
        ASSERT_GE(index, 0);
        choice.ServerListBox->SetItemIndex(index);
        ui::testing::Click(choice.ConnectBtn);
    });
    Responder().ExpectForm("TLoginDlg", [](ui::TForm& form) {
        auto& login = static_cast<TLoginDlg&>(form);
        login.UserIDEdit->SetText("alice");
        login.PasswordEdit->SetText("secret");
        ui::testing::Click(login.OKBtn);
    });
    // Leaving with a connection open asks first.
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, "");

    std::string caption;
    int connections = -1;
    TStartHooks hooks;
    hooks.OnBeforeRun = [&caption, &connections] {
        auto* watch = new TRunWatch(&ui::Application());
        watch->OnEnd = [&caption, &connections] {
            if (!HalvexMainForm) return;
            caption = HalvexMainForm->GetCaption();
            if (TConnectionHandler* handler = HalvexMainForm->GetConnectionHandler())
                connections = handler->GetConnectionCount();
            HalvexMainForm->Close();
        };
    };
    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(RunProgram(1, argv, hooks), 0);
    EXPECT_EQ(connections, 1);
    // The caption names the location and the server of the connection.
    EXPECT_THAT(caption, ::testing::EndsWith(" - Main Library - Library server on this computer"));
    // A refused connection shows its socket error here.
    for (const ui::testing::TMessageRecord& shown : Responder().Messages())
        EXPECT_EQ(shown.type, ui::TMsgDlgType::mtConfirmation) << shown.text;
}

}  // namespace
}  // namespace halvex

// The script starts this probe as it starts the client, and the probe checks
// what the script gave it: the environment stays as it came
// (run_script_test.sh makes the test's world).
int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
