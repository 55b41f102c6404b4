// Money against the stand-in server: after the login the program's currency
// loading fills the shared controller from the server's currency table, and
// a currency edit lays amounts out, converts them for its hint and switches
// the currency from its button.

#include <gtest/gtest.h>

#include <sstream>

#include "client/app/program_server_test_support.h"
#include "client/cat/fields/fixed_field_file.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/main/command_dispatch.h"
#include "client/shell/data_modules.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

class CurrencyServerTest : public app_test::TProgramServerTest {
protected:
    // The New Connection command, which loads the currencies of the new
    // login; report: the error the loading then shows, if any.
    void NewConnection(int port, const std::string& report = "")
    {
        // A server of its own name each time: one may not connect twice.
        const std::string name = "Demo " + std::to_string(port);
        PutIni("[Servers]\nServer0=" + name + "\n" + ServerEntry(0, name, "Halvex demo server " + name, port));
        ExpectLogin("Halvex demo server " + name, "alice", "secret");
        if (!report.empty()) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, report);
        const TShellCommand* command = FindShellCommand(cmNewConnection);
        ASSERT_NE(command, nullptr);
        (*command)(nullptr);
    }
    // A control joins the shared controller; the codes it then has.
    std::vector<std::string> JoinAndListCodes()
    {
        auto* form = Create<TForm>(&Application());
        auto* edit = new TOvelCurrencyEdit(form);
        edit->SetController(GetSharedCurrencyController());
        std::vector<std::string> codes;
        GetSharedCurrencyController()->GetCurrencyCodes(codes);
        TComponent::Free(form);
        return codes;
    }

};

TEST_F(CurrencyServerTest, AfterTheLoginAmountsTakeTheServersCurrencies)
{
    TStandInServer server;
    ASSERT_NE(LogIn(server.Start()), nullptr);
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
    ASSERT_NE(LogIn(server.Start()), nullptr);
    std::istringstream in("[PATLOC998]\nInstitution@998Pa 0 10 0 1\n PARAMETER_7)\n");
    TFixedFieldFile file(in);
    const TFixedField& element = *file.GetSection("PATLOC998").front();
    EXPECT_EQ(element.GetCodes(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(element.GetDescriptions(), (std::vector<std::string>{"Halvex City Library", "Halvex County Library"}));
}

// Amounts shown as plain text follow the home currency from the login on,
// before any money control has joined.
TEST_F(CurrencyServerTest, TheLoginLoadsTheHomeCurrencyForAmountTexts)
{
    TStandInServer server;
    NewConnection(server.Start());
    Responder().VerifyAndClear();
    EXPECT_EQ(GetSharedCurrencyController()->GetDefaultCurrency(), "EUR");
    EXPECT_EQ(FormatCents(1250), "12,50 €");
}

// Each login's currencies: a New Connection loads the new server's table,
// and the controls joining later do not ask again.
TEST_F(CurrencyServerTest, ALoginToAnotherServerReloadsAtTheNextJoin)
{
    TStandInServer first;
    NewConnection(first.Start());
    EXPECT_EQ(JoinAndListCodes(), (std::vector<std::string>{"EUR", "USD", "SEK"}));
    TStandInServer second("0 5 tree [\"NOK\" 1 0 \"Norwegian krone\" \"kr\" 2 \",\" 3 1 3 1 \" \" 1 1 0]", false);
    NewConnection(second.Start());
    EXPECT_EQ(JoinAndListCodes(), (std::vector<std::string>{"NOK"}));
    EXPECT_EQ(GetSharedCurrencyController()->GetDefaultCurrency(), "NOK");
    EXPECT_TRUE(Responder().Messages().empty());
}

// A server without the table says so at the login (the message's key: the
// tables have no text for it) and the next control asks again; a bad row is
// left out after its own message.
TEST_F(CurrencyServerTest, AMissingOrBadCurrencyTableIsReported)
{
    TStandInServer bare("0 7 tree [\"1\" \"Only\"]", false);
    NewConnection(bare.Start(), "NoCurrency");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "NoCurrency");
    JoinAndListCodes();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "NoCurrency");
    JoinAndListCodes();

    TStandInServer bad("0 5 tree [\"NOK\" 1 0 \"Norwegian krone\" \"kr\" 2 \",\" 3 1 3 1 \" \" 1 1 0] "
                       "[\"DKK\" \"one\" 0 \"Danish krone\" \"kr\" 2 \",\" 3 1 3 1 \".\" 0 1 0]",
                       false);
    NewConnection(bad.Start(), "GettingACurrencyFailed");
    EXPECT_EQ(JoinAndListCodes(), (std::vector<std::string>{"NOK"}));
}

// A foreign server has no currency table of ours, and that is no error.
TEST_F(CurrencyServerTest, AForeignServerWithoutCurrenciesIsNoError)
{
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    NewConnection(ztest.GetPort());
    ASSERT_NE(Handler().GetCurrentConnection(), nullptr);
    JoinAndListCodes();
    EXPECT_TRUE(Responder().Messages().empty());
}

}  // namespace
}  // namespace halvex
