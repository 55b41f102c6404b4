#pragma once
// One logged-in conversation with one server: a copy of the server entry's
// settings, the session, what the server granted at initialization, the
// parameter cache and sets (loaded on first use) and the permission test.
// Connections are owned by the connection handler (connection_handler.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/connection/undelivered_periodical_title.h"

namespace halvex {

class TConnectionHandler;
class TXarParamManager;
class TGeneralParameters;
class TCirculationParameters;
class TAcquisitionsParameters;
class TResultSetManager;
class TXarInitializeResponse;

// Server kinds.
enum : std::uint8_t {
    skHalvex = 0,         // the system's own server
    skZ3950 = 1,          // another Z39.50 server
    skZ3950Version3 = 2,  // another one that granted protocol version 3
};

class TConnection : public TObject, public ISessionConnection, public IParameterConnection {
public:
    // The socket session to the entry's address; with a session file, the
    // replay session of that file instead (which raises when the file cannot
    // be read). Asserts "TConnection must be created with an owner".
    TConnection(TConnectionHandler* handler, const TConnectionSettings& server, const std::string& sessionFile = "");
    // Sends OnNotice a TXarDestroy, frees what it holds, closes the session.
    ~TConnection() override;
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    TConnectionHandler* GetHandler() const { return handler_; }
    const IZ3950SessionPtr& GetSession() const { return session_; }

    // TXarConnect or a TXarError.
    std::unique_ptr<TXarMessage> OpenSession();
    // The response belongs to the caller; EClientIsBusy passes on.
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override;
    // An exception raised meanwhile is shown in an error box.
    void SendWithCallback(TXarPDU& request, TResponseHandler handler);
    // Refused with EClientIsBusy unless the session is open and idle; then as
    // SendWithCallback.
    void SendAsync(TXarPDU& request, TResponseHandler handler);
    std::uint8_t GetSessionState() const;
    bool IsInitialized() const;
    bool SupportsOption(int bit) const;

    // ISessionConnection.
    TObject* GetConnectionObject() override { return this; }
    void SetInitializeResponse(const TXarInitializeResponse& response) override;
    void HandleParameterResponse(const TXarParameterResponse& response) override;
    void Notice(std::unique_ptr<TXarMessage> notice) override;

    // IParameterSource.
    std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) override;
    void RequestParameters(int kind, const std::vector<int32_t>& numbers) override;
    // Stores a parameter payload (the parameter-set structure) in the cache.
    void StoreParameters(const TBERValue& payload);
    TXarParamManager* GetParameterCache() const { return parameterCache_.get(); }

    // IParameterConnection: the readers' view of the current connection.
    // The specialised views answer nullptr while there is no cache.
    std::unique_ptr<TPermissionParameter> GetPermissionParameter(int kind, int32_t number) override;
    std::unique_ptr<TRecordStatesParameter> GetRecordStatesParameter(int kind, int32_t number) override;
    TCirculationParameters* GetCirculationParameterSet() override { return &GetCirculationParameters(); }

    TGeneralParameters& GetGeneralParameters();
    TCirculationParameters& GetCirculationParameters();
    TAcquisitionsParameters& GetAcquisitionsParameters();
    TResultSetManager& GetResultSetManager();

    // True only when general parameter 9 lists the dotted key with the value 0.
    bool PermissionDenied(const std::string& key);

    // The kept initialize response (nullptr before one arrived).
    const TXarInitializeResponse* GetInitializeResponse() const { return initializeResponse_.get(); }

    const std::string& GetName() const { return name_; }
    // Which login of the run this is: a new connection and every new login
    // on one get a new number, so what was kept for one login (a connection
    // made later at a freed one's address included) is told apart.
    std::uint64_t GetLoginSerial() const { return serial_; }
    std::string GetInfo() const override { return info_; }
    const std::string& GetDefaultDatabase() const { return defaultDatabase_; }
    const std::string& GetPreferredRecordSyntax() const { return preferredRecordSyntax_; }
    std::uint32_t GetColor() const { return color_; }
    std::uint8_t GetServerKind() const { return serverKind_; }
    const std::string& GetImplementationVersion() const { return implementationVersion_; }
    const std::string& GetDefaultCharacterSet() const { return defaultCharacterSet_; }
    std::uint8_t GetLoginKind() const { return loginKind_; }
    void SetLoginKind(std::uint8_t kind) { loginKind_ = kind; }
    const std::string& GetPassword() const { return password_; }
    void SetPassword(const std::string& password) { password_ = password; }
    bool GetParametersLoaded() const { return parametersLoaded_; }
    void SetParametersLoaded(bool loaded) { parametersLoaded_ = loaded; }
    bool GetGenericZ3950() const { return genericZ3950_; }
    bool GetGuest() const { return guest_; }
    void SetGuest(bool guest) { guest_ = guest; }
    std::string GetUserID() const override { return userID_; }
    void SetUserID(const std::string& userID) { userID_ = userID; }
    std::vector<std::string>& GetHeldItems() { return heldItems_; }
    std::int32_t HeldItemOrigin[2] = {0, 0};
    // Undelivered periodical titles waiting for their publisher's letter.
    TPendingPeriodicalTitles& GetPendingPeriodicalTitles() { return pendingPeriodicalTitles_; }

    // The search filters made with the connection (nullptr without a filter
    // factory); they follow each store of parameters.
    TAbstractSearchFilter* GetSearchFilters() const { return searchFilters_.get(); }

    // Receives the notices of the session (the receiver takes them over).
    std::function<void(TConnection* connection, std::unique_ptr<TXarMessage> notice)> OnNotice;

private:
    TConnectionHandler* handler_;
    IZ3950SessionPtr session_;
    std::string name_;
    std::string info_;
    std::uint64_t serial_;
    std::string defaultDatabase_;
    std::string preferredRecordSyntax_;
    std::uint32_t color_;
    std::uint8_t serverKind_ = skHalvex;
    std::string implementationVersion_;
    std::string defaultCharacterSet_;
    std::uint8_t loginKind_;
    std::string password_;
    bool parametersLoaded_ = false;
    bool genericZ3950_;
    std::unique_ptr<TXarInitializeResponse> initializeResponse_;
    bool guest_;
    std::string userID_;
    std::unique_ptr<TXarParamManager> parameterCache_;
    std::unique_ptr<TCirculationParameters> circulationParameters_;
    std::unique_ptr<TAcquisitionsParameters> acquisitionsParameters_;
    std::unique_ptr<TGeneralParameters> generalParameters_;
    TResultSetManager* resultSetManager_ = nullptr;  // released, not deleted
    std::vector<std::string> heldItems_;
    TPendingPeriodicalTitles pendingPeriodicalTitles_;
    std::unique_ptr<TAbstractSearchFilter> searchFilters_;
};

}  // namespace halvex
