#pragma once
// What the connection layer asks of the application shell: the server choice
// and login windows, the access-control windows, message boxes, the version
// check and the main window's menus. The shell installs its own; the default
// shows nothing and cancels every dialog.

#include <cstdint>
#include <memory>
#include <string>

namespace halvex {

class TConnection;
class TXarAccessControlRequest;
class TXarDiagRec;
class TServer;

// A server entry as a connection copies it.
struct TConnectionSettings {
    std::string Name;
    std::string Info;
    std::string Address;
    std::int32_t Port = 210;
    bool SSL = false;
    std::string DefaultDatabase;
    std::string PreferredRecordSyntax;
    std::uint32_t Color = 0x8000000F;
    std::string DefaultCharacterSet;
    std::uint8_t LoginKind = 0;  // 0 ask, 1 guest, 2 user name, 3 user name and password
    std::string UserID;
    std::string Password;
    bool GenericZ3950 = false;

    static TConnectionSettings FromServer(const TServer& server);
};

// What the login window returned.
struct TLoginAnswer {
    std::string UserID;
    std::string Password;
    bool Guest = false;
};

class IConnectionUI {
public:
    virtual ~IConnectionUI() = default;

    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;

    // "Connect to Server": false unless closed with OK and an entry chosen.
    virtual bool ChooseServer(TConnectionSettings& server) = 0;
    // The entry named so in a freshly read server list (the last of that name).
    virtual bool FindServer(const std::string& name, TConnectionSettings& server) = 0;
    // The login window ("Halvex Access") in its mode; false on Cancel.
    virtual bool ShowLogin(std::uint8_t loginKind, const std::string& presetUserID, TLoginAnswer& answer) = 0;

    // "Authentication Required": filled from the challenge; false on Cancel.
    virtual bool AskCredentials(const TXarAccessControlRequest& challenge, std::string& first,
                                std::string& second) = 0;
    // "Change Password" with the reason to show (may be nullptr); false on Cancel.
    virtual bool ChangePassword(const TXarDiagRec* reason, std::string& oldPassword, std::string& newPassword) = 0;

    // The client's version text for the initialize request.
    virtual std::string GetClientVersion() = 0;
    // The client/server version check (shows its own warning).
    virtual bool CheckServerVersion(const std::string& serverVersion, int serverKind) = 0;
    // The "compatible" start option: no version check.
    virtual bool IsCompatibleMode() = 0;

    // After a login: the Acquisitions, Circulation and Cataloguing menus.
    virtual void EnableModules(bool enabled) = 0;
    virtual void LoadOPACParameters(TConnection& connection) = 0;
    virtual void ApplyComputerLocation(TConnection& connection) = 0;
    // The current location's name in the main window's caption.
    virtual void ShowLocationInCaption(TConnection& connection) = 0;
    // The offline program's settings file rewritten from the server.
    virtual void UpdateOfflineSettings(TConnection& connection) = 0;
    // Every window but the main window.
    virtual void CloseAllWindows() = 0;
    // Circulation parameters arrived: open check-in and stack-request scan windows refresh.
    virtual void CirculationParametersChanged(TConnection& connection) = 0;
};

// Shows nothing, cancels every dialog, passes the version check.
class TSilentConnectionUI : public IConnectionUI {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    bool ChooseServer(TConnectionSettings&) override { return false; }
    bool FindServer(const std::string&, TConnectionSettings&) override { return false; }
    bool ShowLogin(std::uint8_t, const std::string&, TLoginAnswer&) override { return false; }
    bool AskCredentials(const TXarAccessControlRequest&, std::string&, std::string&) override { return false; }
    bool ChangePassword(const TXarDiagRec*, std::string&, std::string&) override { return false; }
    std::string GetClientVersion() override { return {}; }
    bool CheckServerVersion(const std::string&, int) override { return true; }
    bool IsCompatibleMode() override { return false; }
    void EnableModules(bool) override {}
    void LoadOPACParameters(TConnection&) override {}
    void ApplyComputerLocation(TConnection&) override {}
    void ShowLocationInCaption(TConnection&) override {}
    void UpdateOfflineSettings(TConnection&) override {}
    void CloseAllWindows() override {}
    void CirculationParametersChanged(TConnection&) override {}
};

// Never null: the silent one until the shell installs its own.
IConnectionUI& GetConnectionUI();
void SetConnectionUI(std::shared_ptr<IConnectionUI> ui);

}  // namespace halvex
