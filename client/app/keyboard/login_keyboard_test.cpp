// The first thing a librarian does, by keyboard alone on a real display: the
// real program starts, "Connect to Server" takes Enter, "Halvex Access" takes
// the user name, Tab, the password and Enter, and the main window's caption
// then names the location and the server. A wrong password shows the
// server's refusal and the login dialog again.

#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "client/app/program_start.h"
#include "client/connect/connect_test_support.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "platform/ui/real_display.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The caption ends with the location and the server after a login.
const std::string kLoggedIn = " - Main Library - Library server on this computer";

// The user's program INI file: the one entry, on the test server's port.
void PutIni(int port) {
    std::ofstream(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/HALVEX.INI")
        << "[Servers]\nServer0=Local server\n[Server0]\nName=Local server\n"
           "Info=Library server on this computer\nAddress=127.0.0.1\nPort="
        << port << "\nDefaultDatabase=DEFAULT\nDisabledLogin=1\n";
}

std::string lastCaption;
bool LoggedIn() {
    std::string now = HalvexMainForm ? HalvexMainForm->GetCaption() : "(no main window)";
    lastCaption = now;
    return now.size() > kLoggedIn.size() && now.compare(now.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0;
}

int RunTheProgram() {
    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    return RunProgram(1, argv);
}

class LoginKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window that never goes away must not hang the build.
        alarm(60);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        PutIni(server_.Start());
    }
    void TearDown() override { alarm(0); }

    testing_support::TLanguageFixture language_;
    connect_test::TStandInServer server_;
};

// Alt+X asks before exiting; Enter says Yes.
void Exit(TKeyScript& script) {
    script.Keys("alt+x").WaitForWindow("Confirm").Keys("Return");
}

TEST_F(LoginKeyboard, ChoosesTheServerAndLogsIn) {
    TKeyScript script;
    script.WaitForWindow("Connect to Server")
        .ExpectFocus("ServerListBox")
        .Keys("Return")
        .WaitForWindow("Halvex Access")
        .ExpectFocus("UserIDEdit")
        .Type("alice")
        .Keys("Tab")
        .ExpectFocus("PasswordEdit")
        .Type("secret")
        .Keys("Return")
        .WaitFor("the caption to name the location and server", LoggedIn)
        .WaitForWindow("Halvex");
    Exit(script);
    script.Start();
    EXPECT_EQ(RunTheProgram(), 0);
    EXPECT_TRUE(script.Finish()) << "caption: " << lastCaption;
}

TEST_F(LoginKeyboard, AWrongPasswordIsRefusedAndTheRetryLogsIn) {
    TKeyScript script;
    script.WaitForWindow("Connect to Server")
        .Keys("Return")
        .WaitForWindow("Halvex Access")
        .ExpectFocus("UserIDEdit")
        .Type("alice")
        .Keys("Tab")
        .Type("wrong")
        .Keys("Return")
        .WaitForWindow("Error")
        .Keys("Return")
        // The dialog comes back with the name kept; Tab selects the password.
        .WaitForWindow("Halvex Access")
        .ExpectFocus("UserIDEdit")
        .Keys("Tab")
        .Type("secret")
        .Keys("Return")
        .WaitFor("the caption to name the location and server", LoggedIn);
    Exit(script);
    script.Start();
    EXPECT_EQ(RunTheProgram(), 0);
    EXPECT_TRUE(script.Finish()) << "caption: " << lastCaption;
}

}  // namespace
}  // namespace halvex
