// The institutions of a template's PARAMETER_7 list come from the server the
// user logged in to: general parameter 7 of the stand-in server.

#include <gtest/gtest.h>

#include <sstream>

#include "client/app/program_services.h"
#include "client/cat/fields/fixed_field_file.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/data_modules.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

// Logs in through the real dialogs with the program services installed, so the field file finds
// its institutions the way it does in the running program.
class FixedFieldInstitutionsTest : public connect_test::TConnectTest {
protected:
    void SetUp() override
    {
        TConnectTest::SetUp();
        InstallProgramServices();
        // The module owns the table whose address is registered on the next line, so it must
        // outlive that registration. TearDown therefore clears the pointer first and frees the
        // module afterwards.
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
    std::unique_ptr<TOldMessagesModule> messages_;
};

TEST_F(FixedFieldInstitutionsTest, Parameter7ListsTheServersInstitutions)
{
    TStandInServer server;
    const int port = server.Start();
    PutIni("[Servers]\nServer0=Halvex Demo\n" + ServerEntry(0, "Halvex Demo", "Halvex demo server", port));
    // Both dialog answers are registered before ConnectToServer, because that call brings the
    // dialogs up and cannot return until they are answered.
    Responder().ExpectForm("TServerChoiceForm", [](TForm& form) {
        auto& choice = static_cast<TServerChoiceForm&>(form);
        choice.ServerListBox->SetItemIndex(choice.ServerListBox->GetItems().IndexOf("Halvex demo server"));
        Click(choice.ConnectBtn);
    });
    Responder().ExpectForm("TLoginDlg", [](TForm& form) {
        auto& login = static_cast<TLoginDlg&>(form);
        login.UserIDEdit->SetText("alice");
        login.PasswordEdit->SetText("secret");
        Click(login.OKBtn);
    });
    ASSERT_NE(ConnectToServer(), nullptr);

    std::istringstream in("[PATLOC998]\nInstitution@998Pa 0 10 0 1\n PARAMETER_7)\n");
    // No connection is handed to the file, so the list can only come from the login above.
    TFixedFieldFile file(in);
    const TFixedField& element = *file.GetSection("PATLOC998").front();
    // Codes and descriptions match by position: code 1 is Halvex City Library and code 2 is Halvex
    // County Library.
    EXPECT_EQ(element.GetCodes(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(element.GetDescriptions(), (std::vector<std::string>{"Halvex City Library", "Halvex County Library"}));
}

}  // namespace
}  // namespace halvex
