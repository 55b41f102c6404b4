// Money against the stand-in server: after the login the program's currency
// loading fills the shared controller from the server's currency table, and
// a currency edit lays amounts out, converts them for its hint and switches
// the currency from its button.

#include <gtest/gtest.h>

#include <sstream>

#include "client/app/program_services.h"
#include "client/cat/fields/fixed_field_file.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/data_modules.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

class CurrencyServerTest : public connect_test::TConnectTest {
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
    void LogIn(int port)
    {
        PutIni("[Servers]\nServer0=Halvex Demo\n" + ServerEntry(0, "Halvex Demo", "Halvex demo server", port));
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
    }

    std::unique_ptr<TOldMessagesModule> messages_;
};

TEST_F(CurrencyServerTest, AfterTheLoginAmountsTakeTheServersCurrencies)
{
    TStandInServer server;
    LogIn(server.Start());
    TCurrencyController* controller = GetSharedCurrencyController();
    ASSERT_NE(controller, nullptr);

    auto* form = Create<TForm>(&Application());
    auto* edit = new TOvelCurrencyEdit(form);
    auto* picker = new TOvelCurrencyComboBox(form);
    form->SetColumnLayout().Add(edit);
    edit->SetShowButton(true);
    edit->SetController(controller);  // joining loads the server's formats

    std::vector<std::string> codes;
    controller->GetCurrencyCodes(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"EUR", "USD", "SEK"}));
    EXPECT_EQ(controller->GetDefaultCurrency(), "EUR");
    EXPECT_EQ(controller->FindFormat("USD")->GetConversionFactor(), (TDecimalAmount{92, 2}));
    EXPECT_EQ(controller->FindFormat("USD")->GetAltConversionFactor(), (TDecimalAmount{90, 2}));
    EXPECT_EQ(controller->FormatAmount("SEK", 12345000), "1.234,50 kr");

    edit->SetValue(125000);
    form->Show();
    ProcessEvents();
    EXPECT_EQ(edit->GetText(), "12,50 €");
    edit->MouseMove(0, 1, 1);
    EXPECT_EQ(edit->GetHint(), "Home Currency Value: 12,50 € EUR");
    EXPECT_EQ(edit->GetButton()->GetCaption(), "EUR");

    Responder().ExpectPopup("US dollar\tUSD");
    Click(edit->GetButton());
    EXPECT_EQ(edit->GetCurrencyCode(), "USD");
    EXPECT_EQ(edit->GetText(), "$12.50");
    EXPECT_EQ(edit->GetHint(), "Home Currency Value: 11,50 € EUR");

    // A second control: the formats are there already, the picker lists them.
    picker->SetController(controller);
    EXPECT_EQ(picker->GetItems().GetCount(), 3);
    EXPECT_EQ(picker->GetCurrencyCode(), "EUR");
    TComponent::Free(form);
}

// The same login: a template's PARAMETER_7 list holds the server's
// institutions (general parameter 7).
TEST_F(CurrencyServerTest, AfterTheLoginTemplatesListTheServersInstitutions)
{
    TStandInServer server;
    LogIn(server.Start());
    std::istringstream in("[PATLOC998]\nInstitution@998Pa 0 10 0 1\n PARAMETER_7)\n");
    TFixedFieldFile file(in);
    const TFixedField& element = *file.GetSection("PATLOC998").front();
    EXPECT_EQ(element.GetCodes(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(element.GetDescriptions(), (std::vector<std::string>{"Halvex City Library", "Halvex County Library"}));
}

}  // namespace
}  // namespace halvex
