/*
 * Takes a connection from the choice of a server to a finished login, and back down again.
 * Connect, ReconnectCurrent and OpenExtraConnection add a connection to the handler and pass it to
 * OpenAndLogin, which opens the session and calls Login; Login sends the credentials through
 * Initialize, with or without a dialog. When OpenAndLogin answers false the connection has been
 * freed, so its pointer must not be used again. Disconnect clears the pointers kept here to forms,
 * windows and connections before it frees the connection they refer to.
 */
#include "client/protocol/connection/connection_manager.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/xar_message.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Used when the message lookup has no text for a refused login.
const char* const kInitializationFailed =
    "Server initialization has failed.  Try logging in again, or press Cancel and try another server.";

// Sets a flag for the length of a scope.
class TFlagScope {
public:
    // Remembers the former value instead of assuming false. When scopes are nested, the inner one
    // finds true and puts true back, so the flag falls only with the outermost scope.
    explicit TFlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = old_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

TConnectionHandler& Handler()
{
    TConnectionHandler* handler = GetConnectionHandler();
    // Turns a call made before the handler exists into an assertion, instead of a null reference
    // later.
    HX_ASSERT(handler != nullptr, "TConnectionManager: there is no connection handler");
    return *handler;
}

}  // namespace

bool TConnectionManager::OpenAndLogin(TConnection* connection)
{
    IConnectionUI& ui = GetConnectionUI();
    std::unique_ptr<TXarMessage> opened = connection->OpenSession();
    // Only a TXarConnect counts as opened. An error shows its own text; any other reply, or none,
    // shows the general one.
    if (dynamic_cast<TXarConnect*>(opened.get()) == nullptr) {
        auto* error = dynamic_cast<TXarError*>(opened.get());
        ui.ShowError(error != nullptr ? error->GetText() : std::string("Unknown connection error"));
        Handler().FreeConnection(connection);
        return false;
    }
    if (!Login(*connection)) {
        // Login may answer false because a notice already freed the connection. FreeConnection
        // compares addresses and ignores one that is not listed, so this call is harmless then.
        Handler().FreeConnection(connection);
        return false;
    }
    return true;
}

void TConnectionManager::AfterLogin(TConnection& connection, bool takeDefault)
{
    IConnectionUI& ui = GetConnectionUI();
    // Only the system's own server is asked for these parameters. They are loaded before the
    // connection becomes current.
    if (connection.GetServerKind() == skHalvex) ui.LoadOPACParameters(connection);
    lastFormConnection_ = nullptr;
    if (!takeDefault) {
        // The default connection and the menus it sets stay as they were.
        ui.ApplyComputerLocation(connection);
        return;
    }
    ui.EnableModules(connection.GetServerKind() == skHalvex);
    // Making the connection current raises the handler's change event, by which time the modules
    // already match the server kind.
    Handler().SetCurrentConnection(&connection);
    ui.ApplyComputerLocation(connection);
    ui.ShowLocationInCaption(connection);
}

TConnection* TConnectionManager::Connect(const std::string& sessionFile)
{
    IConnectionUI& ui = GetConnectionUI();
    TConnectionSettings server;
    if (!ui.ChooseServer(server)) return nullptr;
    TFlagScope connecting(connecting_);
    TConnection* connection = nullptr;
    try {
        // The duplicate test is on, so choosing a server that is already connected ends in an
        // assertion.
        connection = sessionFile.empty() ? Handler().AddConnection(server, true)
                                         : Handler().AddReplayConnection(server, sessionFile);
    } catch (const EAssertionFailed&) {
        // Assertions are passed on from here, ahead of the general handler, which would show them
        // as an unreadable replay file.
        throw;
    } catch (const Exception& e) {
        // A replay file that cannot be read.
        ui.ShowError(e.Message());
        return nullptr;
    }
    // An outside service opened beside a working connection does not take
    // the default unasked (the Connection List's Set Default does that):
    // the menus and the cataloguing stay with the library's own server.
    TConnection* current = Handler().GetCurrentConnection();
    // Noted before the new login, which can run a dialog and change the connections. An existing
    // connection that never finished its login, or whose session has closed, does not count as
    // working.
    const bool working = current != nullptr && current->IsInitialized();
    if (!OpenAndLogin(connection)) return nullptr;
    // The system's own server takes the default in any case. Another kind takes it only when
    // nothing was working before.
    AfterLogin(*connection, !working || connection->GetServerKind() == skHalvex);
    // The key names the skipping, so a denial means that the update runs. A value of 0 updates the
    // offline settings; 1 or a missing key leaves them alone.
    if (connection->PermissionDenied("circulation.skipTarvikIniUpdate")) ui.UpdateOfflineSettings(*connection);
    return connection;
}

bool TConnectionManager::Login(TConnection& connection)
{
    IConnectionUI& ui = GetConnectionUI();
    const bool compatible = ui.IsCompatibleMode();
    const std::uint8_t kind = connection.GetLoginKind();
    // Kinds 1 and 2 log in without a dialog, and kind 3 does so when a password is stored. Kind 3
    // with an empty password goes on to the dialog, as does kind 0.
    if (kind == 1 || kind == 2 || (kind == 3 && !connection.GetPassword().empty())) {
        bool ok = Initialize(connection.GetUserID(), connection.GetPassword(), connection);
        // The check runs only after a successful login, and a generic entry or the compatible mode
        // skips it.
        if (ok && !connection.GetGenericZ3950() && !compatible)
            ok = ui.CheckServerVersion(connection.GetImplementationVersion(), connection.GetServerKind());
        return ok;
    }
    try {
        bool ok = false;
        bool givenUp = false;
        TLoginAnswer answer;
        TConnection* const self = &connection;
        // A retry shows the name the user typed, as the one dialog would.
        std::string userID = connection.GetUserID();
        // Ends on a granted login, on cancel or when the session has closed. A refusal that leaves
        // the session open shows the dialog again.
        while (!ok && !givenUp) {
            answer = TLoginAnswer();
            if (!ui.ShowLogin(kind, userID, answer)) {
                givenUp = true;
                break;
            }
            ok = Initialize(answer.UserID, answer.Password, connection);
            // Contains compares addresses without reading the object, so it may be asked about a
            // freed connection.
            userID = answer.UserID;
            // A notice may have freed the connection meanwhile: test before touching it.
            if (!Handler().Contains(self)) return false;
            connection.SetPassword(answer.Password);
            // A closed session cannot carry another attempt. It also turns a login that was just
            // granted into a failure.
            if (connection.GetSessionState() == ssClosed) givenUp = true;
        }
        if (ok && !givenUp && !compatible)
            ok = ui.CheckServerVersion(connection.GetImplementationVersion(), connection.GetServerKind());
        if (!ok || givenUp) return false;
        // Guest state and user name are taken over only once the version check has passed; the
        // password was stored after each attempt.
        connection.SetGuest(answer.Guest);
        connection.SetUserID(answer.UserID);
        return true;
    } catch (const std::exception& e) {
        ui.ShowError(DescribeException(e));
        return false;
    }
}

// Sends one initialize request and judges the reply, but does not store it in the connection. The
// server kind and version that Login checks afterwards are set by SetInitializeResponse.
bool TConnectionManager::Initialize(const std::string& userID, const std::string& password, TConnection& connection)
{
    IConnectionUI& ui = GetConnectionUI();
    TXarInitializeRequest request(&connection);
    request.SetString(4, userID);
    request.SetString(5, password);
    // These are the options asked for. What the server granted is read from its reply with
    // SupportsOption.
    for (int bit : {0, 1, 7, 10, 8, 6}) request.SetBit(bit, 2, true);
    const std::string version = ui.GetClientVersion();
    if (!version.empty()) request.SetString(3, version);

    std::unique_ptr<TXarMessage> response = connection.SendRequest(request);
    auto* init = dynamic_cast<TXarInitializeResponse*>(response.get());
    if (init == nullptr) {
        ui.ShowError("Invalid response to InitializeRequest: " + (response ? response->ClassName() : std::string("nil")));
        return false;
    }
    if (init->GetResult()) {
        // Diagnostics on a granted login are warnings and do not stop it; on a refused one they
        // are shown as errors.
        for (int i = 0; i < init->GetDiagnosticCount(); ++i) ui.ShowWarning(init->GetDiagnostic(i)->GetMessage());
        // Parameters sent along with the reply go into the cache here, so no separate request is
        // needed for them.
        if (init->Parameters() != nullptr) connection.HandleParameterResponse(*init->Parameters());
        return true;
    }
    for (int i = 0; i < init->GetDiagnosticCount(); ++i) ui.ShowError(init->GetDiagnostic(i)->GetMessage());
    // A refusal without diagnostics would leave the user with no message, so a general text is
    // shown.
    if (init->GetDiagnosticCount() == 0) {
        std::string text = TranslateMessage("THalvexMainForm", "InitializationFailed");
        ui.ShowError(text.empty() ? kInitializationFailed : text);
    }
    return false;
}

TConnection* TConnectionManager::ReconnectCurrent(bool askForLogin)
{
    TConnectionHandler& handler = Handler();
    TConnection* current = handler.GetCurrentConnection();
    if (current == nullptr) return nullptr;
    IConnectionUI& ui = GetConnectionUI();
    // Copied by value, because Disconnect frees the connection these strings belong to.
    const std::string name = current->GetName();
    const std::string userID = current->GetUserID();
    const std::string password = current->GetPassword();
    TFlagScope connecting(connecting_);
    ui.CloseAllWindows();
    // Must come before AddConnection, whose duplicate test would otherwise meet the old connection
    // under the same name. If the server entry is gone afterwards, the old connection stays
    // closed.
    Disconnect(current);
    TConnectionSettings server;
    if (!ui.FindServer(name, server)) {
        ui.ShowError("The server \"" + name + "\" is no longer in the server list.");
        return nullptr;
    }
    // Kind 0 leads to an empty login dialog. Kind 3 reuses the copied credentials, or asks with
    // the old user name when the password is empty.
    server.LoginKind = askForLogin ? 0 : 3;
    server.UserID = askForLogin ? std::string() : userID;
    server.Password = askForLogin ? std::string() : password;
    TConnection* connection = handler.AddConnection(server, true);
    if (!OpenAndLogin(connection)) return nullptr;
    AfterLogin(*connection, true);
    return connection;
}

TConnection* TConnectionManager::OpenExtraConnection()
{
    TConnectionHandler& handler = Handler();
    TConnection* current = handler.GetCurrentConnection();
    if (current == nullptr) return nullptr;
    IConnectionUI& ui = GetConnectionUI();
    TFlagScope connecting(connecting_);
    TConnectionSettings server;
    if (!ui.FindServer(current->GetName(), server)) return nullptr;
    server.UserID = current->GetUserID();
    server.Password = current->GetPassword();
    // The duplicate test is off, since this is meant to be a second connection to the current
    // server.
    TConnection* connection = handler.AddConnection(server, false);
    // With a user name or a password the kind is 3; with neither it is 1, which logs in without a
    // dialog. A user name alone gives 3, and Login then asks for the password.
    connection->SetLoginKind(!server.UserID.empty() || !server.Password.empty() ? 3 : 1);
    if (!OpenAndLogin(connection)) return nullptr;
    // AfterLogin is not called, so the current connection stays as it was and only the parameters
    // and modules are set.
    if (connection->GetServerKind() != skHalvex) {
        ui.EnableModules(false);
    } else {
        ui.LoadOPACParameters(*connection);
        ui.EnableModules(true);
    }
    return connection;
}

void TConnectionManager::Disconnect(TConnection* connection)
{
    if (connection == nullptr) return;
    TConnectionHandler& handler = Handler();
    try {
        // The successor becomes current while the old connection is still alive. FreeConnection
        // then finds it no longer current and raises no second change event; with no other
        // connection the successor is nullptr.
        handler.SetCurrentConnection(handler.FindOtherConnection(connection));
        if (currentFormConnection_ == connection) {
            currentForm_ = nullptr;
            currentFormConnection_ = nullptr;
        }
        if (recordWindowConnection_ == connection) {
            recordWindow_ = nullptr;
            recordWindowConnection_ = nullptr;
        }
        if (catalogingConnection_ == connection) catalogingConnection_ = nullptr;
        lastMainConnection_ = nullptr;
        lastFormConnection_ = nullptr;
    } catch (...) {
        // A listener that throws during the switch does not keep the connection open: it is freed
        // and the exception passed on.
        handler.FreeConnection(connection);
        throw;
    }
    handler.FreeConnection(connection);
}

}  // namespace halvex
