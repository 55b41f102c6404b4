/*
 * Shows the connection layer's questions to the user in modal windows and passes its notices to
 * the shell's optional hooks. InstallConnectionUI stores the settings in one TShellConnectionUI,
 * which the layer calls through IConnectionUI; ConnectToServer fetches the installed object again
 * to reach the search hook, so installing comes first. Window answers reach the caller's variables
 * only after mrOk, so a cancelled window leaves them as they were. The menu commands start from
 * the handler's current connection, which may be missing.
 */
#include "client/connect/connect.h"

#include "client/connect/legacy_messages.h"
#include "client/connect/about_box.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/location_change.h"
#include "client/connect/login_forms.h"
#include "client/connect/questions.h"
#include "client/connect/server_list.h"
#include "client/connect/version_info.h"
#include "client/protocol/access_control.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/server_entry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/singleton.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kNoConnectionDefault = "You must open a connection first";

// The main window owns the connection dialogs (the application until there is one).
TComponent* DialogOwner()
{
    TForm* main = Application().GetMainForm();
    // The cast gives the conditional one type, TComponent*, to which the application's pointer
    // converts as well.
    return main != nullptr ? static_cast<TComponent*>(main) : &Application();
}

// A missing handler and a handler without a current connection both give nullptr, so callers need
// a single test.
TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler != nullptr ? handler->GetCurrentConnection() : nullptr;
}

}  // namespace

TShellConnectionUI::TShellConnectionUI(TConnectSettings settings) : settings_(std::move(settings)) {}

void TShellConnectionUI::ShowError(const std::string& text)
{
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

void TShellConnectionUI::ShowWarning(const std::string& text)
{
    MessageDlg(text, TMsgDlgType::mtWarning, mbOK);
}

bool TShellConnectionUI::ChooseServer(TConnectionSettings& server)
{
    TOwnedPtr<TServerChoiceForm> form(Create<TServerChoiceForm>(DialogOwner()));
    bool chosen = false;
    if (form->ShowModal() == mrOk) {
        // OK with no entry selected counts as not chosen, and server keeps its old value. The
        // entry is read while the form it came from is still alive.
        if (const TServer* entry = form->GetSelectedServer()) {
            server = TConnectionSettings::FromServer(*entry);
            chosen = true;
        }
    }
    return chosen;
}

bool TShellConnectionUI::FindServer(const std::string& name, TConnectionSettings& server)
{
    // The list lives only for this call, so the entry is turned into settings here and no pointer
    // to it gets out.
    TServerList servers;
    const TServer* entry = servers.FindServer(name);
    if (entry == nullptr) return false;
    server = TConnectionSettings::FromServer(*entry);
    return true;
}

// The login kind is ignored: the same dialog serves all of them. The dialog is new on each call,
// so a repeated login keeps only the name that the caller passes in presetUserID.
bool TShellConnectionUI::ShowLogin(std::uint8_t, const std::string& presetUserID, TLoginAnswer& answer)
{
    TOwnedPtr<TLoginDlg> dialog(Create<TLoginDlg>(DialogOwner()));
    bool ok = false;
    dialog->UserIDEdit->SetText(presetUserID);
    if (dialog->ShowModal() == mrOk) {
        answer.UserID = dialog->GetUserID();
        answer.Password = dialog->GetPassword();
        answer.Guest = dialog->IsGuest();
        ok = true;
    }
    return ok;
}

bool TShellConnectionUI::AskCredentials(const TXarAccessControlRequest& challenge, std::string& first,
                                        std::string& second)
{
    TOwnedPtr<TAccessControlForm> form(Create<TAccessControlForm>(&Application()));
    bool ok = false;
    // Must come before ShowModal, so that the window opens with the labels and masked edits the
    // challenge asks for.
    form->ShowPrompts(challenge);
    if (form->ShowModal() == mrOk) {
        first = form->GetPrompt1Value();
        second = form->GetPrompt2Value();
        ok = true;
    }
    return ok;
}

bool TShellConnectionUI::ChangePassword(const TXarDiagRec* reason, std::string& oldPassword, std::string& newPassword)
{
    TOwnedPtr<TChangePasswordForm> form(Create<TChangePasswordForm>(&Application()));
    bool ok = false;
    // The form keeps just the pointer and reads it when it shows, so it is set before ShowModal,
    // and reason must stay valid until the window closes.
    form->SetDiagnostic(reason);
    if (form->ShowModal() == mrOk) {
        oldPassword = form->GetOldPassword();
        newPassword = form->GetNewPassword();
        ok = true;
    }
    return ok;
}

std::string TShellConnectionUI::GetClientVersion()
{
    return TVersionInfo::GetVersionString();
}

bool TShellConnectionUI::CheckServerVersion(const std::string& serverVersion, int serverKind)
{
    return TVersionInfo::CheckServerVersion(serverVersion, serverKind != skHalvex);
}

// Either source is enough. The registry is consulted only when the start option is off.
bool TShellConnectionUI::IsCompatibleMode()
{
    return settings_.Compatible || TOPACRegistryInterface().GetHalvexInternal1();
}

void TShellConnectionUI::EnableModules(bool enabled)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test before this and
    // the other hooks.
    if (settings_.EnableModules) settings_.EnableModules(enabled);
}

void TShellConnectionUI::LoadOPACParameters(TConnection& connection)
{
    if (settings_.LoadOPACParameters) settings_.LoadOPACParameters(connection);
}

void TShellConnectionUI::ApplyComputerLocation(TConnection& connection)
{
    TLocationChanger::ApplyWorkstationLocation(connection);
}

// The halvex:: prefix is required: inside this method the plain name finds the method itself,
// which would call itself without end.
void TShellConnectionUI::ShowLocationInCaption(TConnection& connection)
{
    // Other servers keep no circulation location.
    if (connection.GetServerKind() == skHalvex) halvex::ShowLocationInCaption(connection);
}

void TShellConnectionUI::UpdateOfflineSettings(TConnection& connection)
{
    if (settings_.UpdateOfflineSettings) settings_.UpdateOfflineSettings(connection);
}

void TShellConnectionUI::CloseAllWindows()
{
    if (settings_.CloseAllWindows) settings_.CloseAllWindows();
}

void TShellConnectionUI::CirculationParametersChanged(TConnection& connection)
{
    if (settings_.CirculationParametersChanged) settings_.CirculationParametersChanged(connection);
}

// ---------------------------------------------------------------------------

void InstallConnectionUI(TConnectSettings settings)
{
    RegisterQuestionRecordClass();
    RegisterExtendedServicesClasses();
    // Copied before the next line moves settings away; in the reverse order the list window could
    // be left without its hook.
    TConnectionListForm::OnEnableModules = settings.EnableModules;
    SetConnectionUI(std::make_shared<TShellConnectionUI>(std::move(settings)));
}

TConnection* ConnectToServer(const std::string& sessionFile)
{
    TConnection* connection = TSingleton<TConnectionManager>::Instance().Connect(sessionFile);
    TConnectionHandler* handler = GetConnectionHandler();
    // Goes on only for a connection that the handler holds but that is not the current one. With A
    // as default and B opened beside it, B gets the search; a first connection is itself current
    // and returns here.
    if (!connection || !handler || !handler->Contains(connection) || handler->GetCurrentConnection() == connection)
        return connection;
    // The cast gives nullptr when another IConnectionUI is installed; the hook is then skipped and
    // the connection still returned.
    auto* shell = dynamic_cast<TShellConnectionUI*>(&GetConnectionUI());
    if (shell && shell->GetSettings().SearchOnConnection) shell->GetSettings().SearchOnConnection(*connection);
    return connection;
}

void ShowConnectionList()
{
    // Show returns while the window is open, so a TOwnedPtr here would free it at once; the
    // application owns it instead.
    Create<TConnectionListForm>(&Application())->Show();
}

void ChangeLocation()
{
    TConnection* connection = CurrentConnection();
    if (connection == nullptr) {
        MessageDlg(LegacyMessage("OPACCmd", "NoConnection", kNoConnectionDefault), TMsgDlgType::mtError, mbOK);
        return;
    }
    TOwnedPtr<TLocationChangeForm> form(TLocationChangeForm::Create(connection));
    if (form->ShowModal() == mrOk) {
        const std::int32_t location = form->GetSelectedLocation();
        // A result of -1 counts as no choice: OK then sends no change.
        if (location != -1) TLocationChanger::ChangeLocation(connection, location);
    }
}

void ShowAboutBox()
{
    // With no connection open the About box is still shown and receives nullptr.
    TOwnedPtr<TAboutBoxDlg> form(Create<TAboutBoxDlg>(DialogOwner(), CurrentConnection()));
    form->ShowModal();
}

// The windows are locals of the methods above and nobody keeps a pointer to them, so they are
// looked up among the screen's forms. Each one decides for itself whether the connection is its
// own.
void NotifyConnectionFailed(const TConnection* connection)
{
    for (TForm* form : Screen().GetForms()) {
        if (auto* login = dynamic_cast<TLoginDlg*>(form)) login->ConnectionFailed(connection);
        if (auto* access = dynamic_cast<TAccessControlForm*>(form)) access->ConnectionFailed(connection);
    }
}

}  // namespace halvex
