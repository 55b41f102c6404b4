#pragma once
// The user-facing procedures over the connection handler: connect through
// the server choice and login windows, initialize, switch user or refresh,
// open an extra connection for background work, disconnect.

#include <string>

#include "utilities/singleton.h"

namespace halvex {

class TConnection;

class TConnectionManager : public TSingletonObject {
public:
    // The connection logged in, nullptr when the user gave up or it failed
    // (the connection is freed then). sessionFile names a replay file.
    TConnection* Connect(const std::string& sessionFile = "");
    bool Login(TConnection& connection);
    bool Initialize(const std::string& userID, const std::string& password, TConnection& connection);
    // Switch User (true: the login window with empty fields) or Refresh
    // Connection (false: the same user and password, no window).
    TConnection* ReconnectCurrent(bool askForLogin);
    // A second connection to the current connection's server; nullptr on failure.
    TConnection* OpenExtraConnection();
    void Disconnect(TConnection* connection);

    bool GetConnecting() const { return connecting_; }
    // The active child window and the last record window, with the
    // connection each works on (kept by the main window).
    void SetCurrentForm(TObject* form, TConnection* connection)
    {
        currentForm_ = form;
        currentFormConnection_ = connection;
    }
    TObject* GetCurrentForm() const { return currentForm_; }
    void SetRecordWindow(TObject* window, TConnection* connection)
    {
        recordWindow_ = window;
        recordWindowConnection_ = connection;
    }
    TObject* GetRecordWindow() const { return recordWindow_; }
    TConnection* GetCatalogingConnection() const { return catalogingConnection_; }
    void SetCatalogingConnection(TConnection* connection) { catalogingConnection_ = connection; }
    TConnection* GetLastMainConnection() const { return lastMainConnection_; }
    void SetLastMainConnection(TConnection* connection) { lastMainConnection_ = connection; }
    TConnection* GetLastFormConnection() const { return lastFormConnection_; }
    void SetLastFormConnection(TConnection* connection) { lastFormConnection_ = connection; }

private:
    // Open, log in and set up the connection; frees it on failure.
    bool OpenAndLogin(TConnection* connection);
    // takeDefault: the connection becomes the current one, and the menus
    // follow its server's kind.
    void AfterLogin(TConnection& connection, bool takeDefault);

    bool connecting_ = false;
    TObject* currentForm_ = nullptr;
    TConnection* currentFormConnection_ = nullptr;
    TObject* recordWindow_ = nullptr;
    TConnection* recordWindowConnection_ = nullptr;
    TConnection* catalogingConnection_ = nullptr;
    TConnection* lastMainConnection_ = nullptr;
    TConnection* lastFormConnection_ = nullptr;
};

}  // namespace halvex
