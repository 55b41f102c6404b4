// The connection windows on their own: the login dialog's rules, the
// change-password checks, the prompts of "Authentication Required", the
// server choice list and the list of connections.

#include <gtest/gtest.h>

#include "client/connect/access_control_forms.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/protocol/access_control.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/server_entry.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Puts connections into the handler without opening them, so these tests run with no server at
// all.
class ConnectFormsTest : public connect_test::TConnectTest {
protected:
    // Name is the key of the entry and Info the text the windows show. Address and port merely
    // fill the settings, as no test here opens the connection.
    TConnection* AddUnopened(const std::string& name, const std::string& info)
    {
        TConnectionSettings settings;
        settings.Name = name;
        settings.Info = info;
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        return Handler().AddConnection(settings, true);
    }
};

TEST_F(ConnectFormsTest, LoginDialogRefusesAnEmptySystemLoginOnly)
{
    const std::string noPassword = "You must enter a login ID and/or a password \r\nto use the System Login option.";
    struct TCase {
        const char* User;
        const char* Password;
        bool Closes;
    };
    // A name alone or a password alone is enough for a system login; only the pair of empty fields
    // is refused.
    const TCase cases[] = {{"", "", false}, {"alice", "", true}, {"", "secret", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.User) + "/" + c.Password);
        auto* dialog = Create<TLoginDlg>(&Application());
        EXPECT_TRUE(dialog->GuestRadio->GetChecked());  // until shown
        Responder().ExpectForm("TLoginDlg", [&](TForm&) {
            EXPECT_TRUE(dialog->SystemRadio->GetChecked());
            dialog->UserIDEdit->SetText(c.User);
            dialog->PasswordEdit->SetText(c.Password);
            Click(dialog->OKBtn);
        });
        if (!c.Closes) {
            // Refused with the message; Cancel always closes.
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, noPassword);
            // The refused click leaves ShowModal running, so the responder meets the same dialog a
            // second time and has to end it. This step must be queued after the message, in the
            // order the user would see them.
            Responder().ExpectForm("TLoginDlg", mrCancel);
        }
        const TModalResult result = dialog->ShowModal();
        EXPECT_EQ(result, c.Closes ? mrOk : mrCancel);
        if (c.Closes) {
            // The fields are read after the modal loop has ended, which works because closing does
            // not free the dialog; the test does so itself below.
            EXPECT_EQ(dialog->GetUserID(), c.User);
            EXPECT_EQ(dialog->GetPassword(), c.Password);
        }
        TComponent::Free(dialog);
    }
}

TEST_F(ConnectFormsTest, LoginDialogGuestAndClickingIntoTheEdits)
{
    auto* dialog = Create<TLoginDlg>(&Application());
    dialog->Show();
    dialog->UserIDEdit->SetText("alice");
    // Guest hides the typed name without erasing it: GetUserID gives an empty string while the
    // edit still holds "alice".
    Click(dialog->GuestRadio);
    EXPECT_TRUE(dialog->IsGuest());
    EXPECT_EQ(dialog->GetUserID(), "");
    // Clicking into an edit switches back to the system login, and the name typed earlier counts
    // again.
    Click(dialog->PasswordEdit);
    EXPECT_TRUE(dialog->SystemRadio->GetChecked());
    EXPECT_EQ(dialog->GetUserID(), "alice");
    TComponent::Free(dialog);
}

TEST_F(ConnectFormsTest, LoginDialogClosesForAFailureOfItsOwnConnectionOnly)
{
    TConnection* own = AddUnopened("A", "Server A");
    TConnection* other = AddUnopened("B", "Server B");
    // The current connection is what ties the dialog to own; nothing else in this test names it to
    // the dialog.
    Handler().SetCurrentConnection(own);
    auto* dialog = Create<TLoginDlg>(&Application());
    Responder().ExpectForm("TLoginDlg", [&](TForm&) {
        // A failure of the other connection must leave the modal result alone, so the dialog stays
        // open for the second notice.
        NotifyConnectionFailed(other);
        EXPECT_EQ(dialog->GetModalResult(), mrNone);
        NotifyConnectionFailed(own);
    }, mrOk);
    // The scripted step would end with mrOk, so mrCancel shows that the failure notice closed the
    // dialog.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    TComponent::Free(dialog);
}

TEST_F(ConnectFormsTest, ChangePasswordChecksWhatItSends)
{
    auto* form = Create<TChangePasswordForm>(&Application());
    Responder().ExpectForm("TChangePasswordForm", [&](TForm&) {
        // Types both fields, presses OK and returns the modal result; mrNone means that the window
        // refused and stays open for the next try.
        auto tryOk = [&](const char* newPassword, const char* confirmation) {
            form->NewPasswordEdit->SetText(newPassword);
            form->ConfirmPasswordEdit->SetText(confirmation);
            Click(form->OKButton);
            return form->GetModalResult();
        };
        // Blanks alone count as no password. The two fields differ here as well, yet the message
        // expected first is "You must enter a new password.", so the empty check runs before the
        // comparison.
        EXPECT_EQ(tryOk("  ", "x"), mrNone);
        EXPECT_EQ(tryOk("new", ""), mrNone);
        // Sent as typed, so a blank only in one of them is a mismatch.
        EXPECT_EQ(tryOk("new ", "new"), mrNone);
        EXPECT_EQ(tryOk(" new ", " new "), mrOk);
    });
    // One message for each refused try, in the order of the tries; the fourth try passes without a
    // message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must enter a new password.");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must confirm a new password.");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Password and Confirm Password do not match.");
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->GetNewPassword(), " new ");
    EXPECT_EQ(form->GetOldPassword(), "");  // may be empty
    TComponent::Free(form);
}

// Builds one prompt of a challenge. An empty text leaves the second element absent instead of
// sending an empty string.
TBERValue Prompt(int type, const std::string& text)
{
    TBERValue prompt = TBERValue::Sequence(2);
    prompt[0] = TBERValue::Integer(type);
    if (!text.empty()) prompt[1] = TBERValue::Text(text);
    TBERValue item = TBERValue::Sequence(9);
    item[0] = TBERValue::Choice(1, prompt);
    return item;
}

TBERValue Prompt1Challenge(std::vector<TBERValue> prompts)
{
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = TBERValue::ExternalValue("1.2.840.10003.8.1", TBERValue::Choice(1, TBERValue::SequenceOf(prompts)));
    TBERValue request = TBERValue::Sequence(3);
    request[1] = TBERValue::Choice(0, std::move(wrapper));
    // Encoding and decoding again gives the form the value as it would arrive from the wire, not
    // the tree built by hand.
    return DecodePDU(EncodePDU(TBERValue::Choice(28, std::move(request))));
}

TEST_F(ConnectFormsTest, AuthenticationRequiredShowsThePrompts)
{
    struct TCase {
        std::vector<TBERValue> Prompts;
        const char* Label1;
        const char* Label2;
        bool Visible2;
        bool Masked2;
    };
    // The text "User ID" is shown as "Username", while the other texts appear as sent. Masking
    // follows the prompt's type and not its position: type 2 in second place is masked, type 1 in
    // second place is not. With a single prompt the second edit is hidden and its label empty.
    const TCase cases[] = {
        {{Prompt(1, "User ID"), Prompt(2, "Password")}, "Username", "Password", true, true},
        {{Prompt(1, "Patron Barcode"), Prompt(1, "Library card")}, "Patron Barcode", "Library card", true, false},
        {{Prompt(1, "User ID")}, "Username", "", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label1);
        TXarAccessControlRequest request(nullptr, Prompt1Challenge(c.Prompts));
        auto* form = Create<TAccessControlForm>(&Application());
        form->ShowPrompts(request);
        EXPECT_EQ(form->Prompt1Label->GetCaption(), c.Label1);
        EXPECT_EQ(form->Prompt2Label->GetCaption(), c.Label2);
        EXPECT_TRUE(form->Prompt1Edit->GetVisible());
        EXPECT_EQ(form->Prompt1Edit->GetPasswordChar(), 0u);
        EXPECT_EQ(form->Prompt2Edit->GetVisible(), c.Visible2);
        EXPECT_EQ(form->Prompt2Edit->GetPasswordChar() != 0, c.Masked2);
        TComponent::Free(form);
    }
}

TEST_F(ConnectFormsTest, ServerChoiceListsByInfoKeepsTheSelectionAndRefusesADuplicate)
{
    // A and B share one text on purpose: both must stay in the list, so a row is told apart by its
    // index and not by its text.
    PutIni("[Servers]\nServer0=A\nServer1=B\nServer2=C\n" + ServerEntry(0, "A", "Same text", 1) +
           ServerEntry(1, "B", "Same text", 2) + ServerEntry(2, "C", "Third", 3));
    auto* form = Create<TServerChoiceForm>(&Application());
    ASSERT_EQ(form->ServerListBox->GetItems().GetCount(), 3);
    EXPECT_EQ(form->ServerListBox->GetItems()[1], "Same text");
    EXPECT_EQ(form->ServerListBox->GetItemIndex(), 0);
    EXPECT_FALSE(form->SetupBtn->GetEnabled());
    form->ServerListBox->SetItemIndex(2);
    // Reloading fills the list again; row 2 must still be selected afterwards, not the first row
    // as on creation.
    form->LoadServers();
    EXPECT_EQ(form->ServerListBox->GetItemIndex(), 2);
    EXPECT_EQ(form->GetSelectedServer()->GetName(), "C");
    // Port 1 here differs from port 3 in the entry, and the server still counts as already
    // connected.
    AddUnopened("C", "Third");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You are already connected to Third.");
    form->TryConnect();
    EXPECT_EQ(form->GetModalResult(), mrNone);
    TComponent::Free(form);

    // The new settings list no servers but allow setup, which turns both buttons round: Connect is
    // disabled and Setup enabled.
    PutIni("[Main]\nSrvSetup=1\n");
    form = Create<TServerChoiceForm>(&Application());
    EXPECT_EQ(form->ServerListBox->GetItems().GetCount(), 0);
    EXPECT_FALSE(form->ConnectBtn->GetEnabled());
    EXPECT_TRUE(form->SetupBtn->GetEnabled());
    EXPECT_EQ(form->GetSelectedServer(), nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must close all connections before entering server setup.");
    // The connection C added above is still in the handler. Making it current is enough for setup
    // to be refused, although it was never opened.
    Handler().SetCurrentConnection(Handler().GetConnection(0));
    form->SetupBtnClick();
    TComponent::Free(form);
}

TEST_F(ConnectFormsTest, ConnectionListMarksTheDefaultAndSetsAnother)
{
    TConnection* first = AddUnopened("A", "Server A");
    TConnection* second = AddUnopened("B", "Server B");
    Handler().SetCurrentConnection(first);
    std::vector<bool> enabled;
    // The hook is static and the lambda refers to a local vector, so it is reset below before the
    // vector goes out of scope.
    TConnectionListForm::OnEnableModules = [&](bool on) { enabled.push_back(on); };
    auto* form = Create<TConnectionListForm>(&Application());
    EXPECT_EQ(form->ConnectionListBox->GetItems().ToVector(),
              (std::vector<std::string>{"Server A (DEFAULT)", "Server B"}));
    EXPECT_EQ(form->ConnectionListBox->GetItemIndex(), 0);
    // Choosing the connection that is already the default must not call the hook, so the menus are
    // not switched needlessly.
    form->SetDefaultBtnClick();  // already the current one
    EXPECT_TRUE(enabled.empty());
    form->ConnectionListBox->SetItemIndex(1);
    form->SetDefaultBtnClick();
    EXPECT_EQ(Handler().GetCurrentConnection(), second);
    EXPECT_EQ(form->ConnectionListBox->GetItems()[1], "Server B (DEFAULT)");
    EXPECT_EQ(enabled, std::vector<bool>{true});
    TConnectionListForm::OnEnableModules = nullptr;
    form->Close();
    ProcessEvents();
}

}  // namespace
}  // namespace halvex
