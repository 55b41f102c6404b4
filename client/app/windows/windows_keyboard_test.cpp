// The shell's dialogs by keyboard alone on a real display (real key
// events), each from the focus it opens with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "client/app/program_services.h"
#include "client/app/windows/windows_support.h"
#include "client/cat/options_dialog.h"
#include "client/output/formatters/mail_settings.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/server_list.h"
#include "client/connect/login_forms.h"
#include <cstdio>
#include "client/shell/deletion_reasons.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/server_entry.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/singleton.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "components/ovel_combo_box.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class WindowsKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
    }
    testing_support::TLanguageFixture language_;
};

// The reasons' box has the focus; typing the code picks the reason and
// Enter saves it.
TEST_F(WindowsKeyboard, DeletionReasonByTypingItsCode)
{
    windows_test::TCurrentDemoConnection connection(windows_test::CustomerReasons());
    TKeyScript script;
    script.WaitForWindow("Deletion Reason - Halvex demo server")
        .ExpectFocus("DeleteReasonCombo")
        .Type("03")
        .WaitFor("the box to show the reason typed", [] {
            auto* form = dynamic_cast<TDeletionReasonForm*>(ui::Screen().GetActiveForm());
            return form && form->DeleteReasonCombo->GetText() == "03 - Damaged";
        })
        .Keys("Return");
    script.Start();
    std::string reason;
    const bool asked = TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason);
    ASSERT_TRUE(script.Finish());
    EXPECT_TRUE(asked);
    EXPECT_EQ(reason, "03: Damaged");
}

// The options open on their first page; Ctrl+Tab turns to the keystroke
// mappings, Alt+A adds one, Ctrl+F5 is recorded, Tab reaches the text, and
// Enter closes both dialogs with OK.
TEST_F(WindowsKeyboard, CatalogingOptionsRecordAShortcutPressedAsCtrlF5)
{
    TKeyScript script;
    script.WaitForWindow("Cataloging Options")
        .ExpectFocus("OptionsPageControl")
        .Keys("Right Right Right Right")
        .Keys("alt+a")
        .WaitForWindow("Add New Editor Shortcut")
        .ExpectFocus("ShortcutEdit")
        .Keys("ctrl+F5")
        .Keys("Tab")
        .ExpectFocus("TextMemo")
        .Type("See also")
        .Keys("Return")
        .WaitForWindow("Cataloging Options")
        .Keys("Return");
    script.Start();
    const bool ok = ExecuteCatalogingOptions();
    ASSERT_TRUE(script.Finish());
    EXPECT_TRUE(ok);
    auto stored = TCatalogingRegistryInterface().GetEditorShortCuts();
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front()->GetShortCut(), 16500);
    EXPECT_EQ(stored->front()->GetText(), "See also");
}

// The options open on their first page; six Rights turn to Other Options,
// where the mail server's fields are reached by their letters: host, port,
// the security chosen with Down, user, password and time-out; Enter saves.
TEST_F(WindowsKeyboard, CatalogingOptionsMailServerByKeyboard)
{
    TSingleton<THalvexIniFile>::Instance().Open(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/");
    TKeyScript script;
    script.WaitForWindow("Cataloging Options")
        .ExpectFocus("OptionsPageControl")
        .Keys("Right Right Right Right Right Right")
        .Keys("alt+h")
        .ExpectFocus("MailHostEdit")
        .Type("smtp.library.example")
        .Keys("alt+o")
        .ExpectFocus("MailPortEdit")
        .Keys("ctrl+a")
        .Type("465")
        .Keys("alt+t")
        .ExpectFocus("MailSecurityComboBox")
        .Keys("Down")
        .Keys("alt+u")
        .ExpectFocus("MailUserEdit")
        .Type("desk")
        .Keys("Tab")
        .ExpectFocus("MailPasswordEdit")
        .Type("s3cret-pass")
        .Keys("alt+d")
        .ExpectFocus("MailTimeoutEdit")
        .Keys("ctrl+a")
        .Type("30")
        .Keys("Return");
    script.Start();
    const bool ok = ExecuteCatalogingOptions();
    ASSERT_TRUE(script.Finish());
    EXPECT_TRUE(ok);
    const TMailServerSettings mail;
    EXPECT_EQ(mail.GetHost(), "smtp.library.example");
    EXPECT_EQ(mail.GetPort(), 465);
    EXPECT_EQ(mail.GetSecurity(), TSmtpSecurity::ssSmtps);
    EXPECT_EQ(mail.GetUser(), "desk");
    EXPECT_EQ(mail.GetPassword(), "s3cret-pass");
    EXPECT_EQ(mail.GetTimeout(), 30);
}

// From the server choice: Setup (Tab, Space) opens Server Setup on its
// profile list; Alt+N makes a profile whose name, description, address and
// port are typed, Enter saves it; the server choice then lists it and
// connects to it with the login typed.
TEST_F(WindowsKeyboard, ServerSetupMakesAProfileTheServerChoiceConnectsTo)
{
    connect_test::TStandInServer server;
    const int port = server.Start();
    const std::string folder = std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/";
    std::ofstream(folder + THalvexIniFile::FileName)
        << "[Main]\nSrvSetup=1\n[Servers]\nServer0=Elsewhere\n[Server0]\nName=Elsewhere\n"
           "Info=A server elsewhere\nAddress=192.0.2.1\nPort=210\nDefaultDatabase=DEFAULT\nDisabledLogin=1\n";
    TSingleton<THalvexIniFile>::Instance().Open(folder);
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    InstallProgramServices();
    ASSERT_EQ(TServerList().GetCount(), 1);

    TKeyScript script;
    script.WaitForWindow("Connect to Server")
        .ExpectFocus("ServerListBox")
        .Keys("Tab")
        .ExpectFocus("SetupBtn")
        .Keys("space")
        .WaitForWindow("Server Setup")
        .ExpectFocus("ProfileList")
        .Keys("alt+n")
        .ExpectFocus("ProfileEdit")
        .Type("Local")
        .Keys("Tab")
        .Type("Library server on this computer")
        .Keys("Tab Tab")
        .ExpectFocus("AddressEdit")
        .Type("127.0.0.1")
        .Keys("Tab")
        .ExpectFocus("PortEdit")
        .Type(std::to_string(port))
        .Keys("Return")
        .WaitForWindow("Connect to Server")
        .ExpectFocus("ServerListBox")
        .Keys("Home Down Return")
        .WaitForWindow("Halvex Access")
        .ExpectFocus("UserIDEdit")
        .Type("alice")
        .Keys("Tab")
        .Type("secret")
        .Keys("Return");
    script.Start();
    TConnection* connection = ConnectToServer();
    ASSERT_TRUE(script.Finish());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetName(), "Local");
    EXPECT_TRUE(connection->IsInitialized());
    EXPECT_NE(TServerList().FindServer("Local"), nullptr);
    RemoveProgramServices();
    SetConnectionHandler(nullptr);
}

}  // namespace
}  // namespace halvex
