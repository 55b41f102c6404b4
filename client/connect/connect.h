#pragma once
// The shell's side of the connection layer: the windows it shows while a
// connection is made and used (server choice, login, access control, change
// password, version warning), and the plain commands that program start
// binds to the menu: connect, list of connections, choose location, about.
//
//   TConnectSettings settings;
//   settings.Compatible = commandLine.Compatible;   // "-C compatible": no version check
//   settings.EnableModules = [main](bool on) { main->EnableModules(on); };
//   InstallConnectionUI(settings);
//   ...
//   ConnectToServer();   // command 15

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/protocol/connection/connection_ui.h"

namespace halvex {

class TConnection;

// What the shell tells the connection windows, and what they leave to the
// main window and the modules. Unset hooks do nothing.
struct TConnectSettings {
    // The "compatible" start option: no client/server version check. The
    // per-user OPAC value "HalvexInternal-1" counts too.
    bool Compatible = false;
    std::function<void(bool enabled)> EnableModules;
    std::function<void(TConnection& connection)> LoadOPACParameters;
    std::function<void(TConnection& connection)> UpdateOfflineSettings;
    std::function<void()> CloseAllWindows;
    std::function<void(TConnection& connection)> CirculationParametersChanged;
    // An outside service opened beside the default connection, which stays
    // the default: the catalogue search is offered on the new one.
    std::function<void(TConnection& connection)> SearchOnConnection;
};

class TShellConnectionUI : public IConnectionUI {
public:
    explicit TShellConnectionUI(TConnectSettings settings);

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    bool ChooseServer(TConnectionSettings& server) override;
    bool FindServer(const std::string& name, TConnectionSettings& server) override;
    bool ShowLogin(std::uint8_t loginKind, const std::string& presetUserID, TLoginAnswer& answer) override;
    bool AskCredentials(const TXarAccessControlRequest& challenge, std::string& first, std::string& second) override;
    bool ChangePassword(const TXarDiagRec* reason, std::string& oldPassword, std::string& newPassword) override;
    std::string GetClientVersion() override;
    bool CheckServerVersion(const std::string& serverVersion, int serverKind) override;
    bool IsCompatibleMode() override;
    void EnableModules(bool enabled) override;
    void LoadOPACParameters(TConnection& connection) override;
    void ApplyComputerLocation(TConnection& connection) override;
    void ShowLocationInCaption(TConnection& connection) override;
    void UpdateOfflineSettings(TConnection& connection) override;
    void CloseAllWindows() override;
    void CirculationParametersChanged(TConnection& connection) override;

    const TConnectSettings& GetSettings() const { return settings_; }

private:
    TConnectSettings settings_;
};

// Installs TShellConnectionUI and joins the record and PDU classes the
// connection windows need (question challenges, extended-services replies).
void InstallConnectionUI(TConnectSettings settings);

// Command 15: "Connect to Server", the login and what follows it; the new
// connection, nullptr when none was made. It becomes the current one unless
// it is an outside service opened beside another; then the search is
// offered on it.
TConnection* ConnectToServer(const std::string& sessionFile = "");
// Command 17: the modeless "List of Connections".
void ShowConnectionList();
// Command 163: "Choose Location" for the current connection, then the change
// through the server.
void ChangeLocation();
// Command 11: the About window for the current connection.
void ShowAboutBox();
// An error notice for a connection: the login and access-control windows of
// that connection close as cancelled.
void NotifyConnectionFailed(const TConnection* connection);

}  // namespace halvex
