#pragma once
// The program's services against a server: what the module and currency
// tests share. Each test logs in through the real server choice and login
// windows, answered by the scripted responder.

#include <memory>
#include <string>

#include "client/app/program_services.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/shell/data_modules.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex::app_test {

class TProgramServerTest : public connect_test::TConnectTest {
protected:
    void SetUp() override
    {
        TConnectTest::SetUp();
        InstallProgramServices();
        messages_ = std::make_unique<TOldMessagesModule>(nullptr);
        SetOldMessagesModule(&messages_->GetMessageTable());
    }
    void TearDown() override
    {
        RemoveProgramServices();
        SetOldMessagesModule(nullptr);
        messages_.reset();
        TConnectTest::TearDown();
    }

    // The server choice and login windows of one connection to the server
    // listed as `info`. user empty: the guest, who leaves the server's login
    // prompts blank and confirms the access control window.
    void ExpectLogin(const std::string& info, const std::string& user, const std::string& password)
    {
        using namespace ui::testing;
        Responder().ExpectForm("TServerChoiceForm", [info](ui::TForm& form) {
            auto& choice = static_cast<TServerChoiceForm&>(form);
            choice.ServerListBox->SetItemIndex(choice.ServerListBox->GetItems().IndexOf(info));
            Click(choice.ConnectBtn);
        });
        Responder().ExpectForm("TLoginDlg", [user, password](ui::TForm& form) {
            auto& login = static_cast<TLoginDlg&>(form);
            if (user.empty()) {
                Click(login.GuestRadio);
            } else {
                login.UserIDEdit->SetText(user);
                login.PasswordEdit->SetText(password);
            }
            Click(login.OKBtn);
        });
        if (user.empty())
            Responder().ExpectForm("TAccessControlForm", [](ui::TForm& form) {
                Click(static_cast<TAccessControlForm&>(form).OKBtn);
            });
    }

    // Lists one server on `port` and connects to it.
    TConnection* LogIn(int port, const std::string& user = "alice", const std::string& password = "secret")
    {
        PutIni("[Servers]\nServer0=Halvex Demo\n" + ServerEntry(0, "Halvex Demo", "Halvex demo server", port));
        ExpectLogin("Halvex demo server", user, password);
        return ConnectToServer();
    }

private:
    std::unique_ptr<TOldMessagesModule> messages_;
};

}  // namespace halvex::app_test
