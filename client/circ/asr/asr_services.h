#pragma once
// The five actions on an existing stack request: renew, cancel, re-route,
// retain and change item. Each travels as the stack-request service
// (1.2.840.10003.9.1000.24.8) with its action number; the manager sends it,
// judges the reply and shows the server's diagnostics in the stack-request
// message window (retain shows none).
//
// A manager works on the connection it was made with, the window's that
// uses it (nullptr: the connection handler's current one), so that a window
// on one server never acts on another. Every call starts from a clean state:
// a reply without the service's package leaves the call unsuccessful, never
// the outcome of the call before it.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TASRMessageDisplayForm;
class TXarExtendedServicesResponse;
class TXarESASRServicesRequest;

// The given connection, else the connection handler's current one.
TConnection* StackConnection(TConnection* connection);

class ICancelStackRequestManager : public virtual IInterface {
public:
    // reason -1 and an empty note stay out. showDetail: the message window
    // offers View Detail.
    virtual void Cancel(int32_t reason, const std::string& note, bool showDetail, int32_t requestId) = 0;
    virtual bool Succeeded() const = 0;
};

class IRenewStackRequestManager : public virtual IInterface {
public:
    // commit false asks only what the server would grant; date 0 stays out.
    virtual void Renew(bool override, int32_t requestId, bool commit, TDateTime lapseDate) = 0;
    virtual bool Succeeded() const = 0;
    // The lapse date of the last reply; 0 when the server refused with 8004
    // or 8047 and the operator did not press Override.
    virtual TDateTime GetLapseDate() const = 0;
    // Whether Override was pressed in the last message window.
    virtual bool Overridden() const = 0;
};

class IReRouteStackRequestManager : public virtual IInterface {
public:
    // seat -1 stays out.
    virtual void ReRoute(int32_t requestId, int32_t readingRoom, int32_t seat, bool override) = 0;
    virtual bool Succeeded() const = 0;
    virtual bool Overridden() const = 0;
};

class IRetainStackRequestManager : public virtual IInterface {
public:
    // Shows no diagnostics.
    virtual bool Retain(int32_t requestId) = 0;
};

class IChangeItemRequestManager : public virtual IInterface {
public:
    virtual void ChangeItem(int32_t requestId, const std::string& newItemBarcode) = 0;
    virtual bool Succeeded() const = 0;
};

// What the managers share: the connection, the exchange and the judging of
// the reply.
class TStackRequestServiceManager {
protected:
    explicit TStackRequestServiceManager(TConnection* connection) : connection_(connection) {}
    TConnection* Connection() const { return StackConnection(connection_); }
    // Sends the request; the reply when it is an extended-services response,
    // else nullptr after the error box naming the reply's class ("Receieved
    // ... instead of a ASR Service response").
    std::unique_ptr<TXarExtendedServicesResponse> Send(TXarESASRServicesRequest& request) const;
    // Adds each diagnostic of the reply's service part to the window.
    static void AddDiagnostics(const TXarExtendedServicesResponse& response, TASRMessageDisplayForm& window);
    // Whether a diagnostic of the service part has the condition.
    static bool HasCondition(const TXarExtendedServicesResponse& response, std::initializer_list<int> conditions);

private:
    TConnection* connection_;
};

class TCancelStackRequestManager : public ICancelStackRequestManager, private TStackRequestServiceManager {
public:
    explicit TCancelStackRequestManager(TConnection* connection = nullptr) : TStackRequestServiceManager(connection) {}
    void Cancel(int32_t reason, const std::string& note, bool showDetail, int32_t requestId) override;
    bool Succeeded() const override { return succeeded_; }

private:
    bool succeeded_ = false;
};

class TRenewStackRequestManager : public IRenewStackRequestManager, private TStackRequestServiceManager {
public:
    explicit TRenewStackRequestManager(TConnection* connection = nullptr) : TStackRequestServiceManager(connection) {}
    void Renew(bool override, int32_t requestId, bool commit, TDateTime lapseDate) override;
    bool Succeeded() const override { return succeeded_; }
    TDateTime GetLapseDate() const override { return lapseDate_; }
    bool Overridden() const override { return overridden_; }

private:
    bool succeeded_ = false;
    TDateTime lapseDate_ = 0;
    bool overridden_ = false;
};

class TReRouteStackRequestManager : public IReRouteStackRequestManager, private TStackRequestServiceManager {
public:
    explicit TReRouteStackRequestManager(TConnection* connection = nullptr) : TStackRequestServiceManager(connection) {}
    void ReRoute(int32_t requestId, int32_t readingRoom, int32_t seat, bool override) override;
    bool Succeeded() const override { return succeeded_; }
    bool Overridden() const override { return overridden_; }

private:
    bool succeeded_ = false;
    bool overridden_ = false;
};

class TRetainStackRequestManager : public IRetainStackRequestManager, private TStackRequestServiceManager {
public:
    explicit TRetainStackRequestManager(TConnection* connection = nullptr) : TStackRequestServiceManager(connection) {}
    bool Retain(int32_t requestId) override;
};

class TChangeItemRequestManager : public IChangeItemRequestManager, private TStackRequestServiceManager {
public:
    explicit TChangeItemRequestManager(TConnection* connection = nullptr) : TStackRequestServiceManager(connection) {}
    void ChangeItem(int32_t requestId, const std::string& newItemBarcode) override;
    bool Succeeded() const override { return succeeded_; }

private:
    bool succeeded_ = false;
};

}  // namespace halvex
