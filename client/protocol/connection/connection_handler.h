#pragma once
// The open connections: which one is current, a 25 ms poll of the idle
// sessions (from the last connection to the first, running only while a
// connection exists) for a close by the server, and the events the main
// window listens to.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;
struct TConnectionSettings;

// The timer of the poll; the shell gives one over the UI layer's timer.
class IConnectionTimer {
public:
    virtual ~IConnectionTimer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetOnTimer(std::function<void()> handler) = 0;
};

// A timer that ticks only when told to (tests, and the default until the shell gives one).
class TManualTimer : public IConnectionTimer {
public:
    void SetInterval(int milliseconds) override { interval_ = milliseconds; }
    int GetInterval() const { return interval_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsEnabled() const override { return enabled_; }
    void SetOnTimer(std::function<void()> handler) override { handler_ = std::move(handler); }
    // One tick, when enabled.
    void Fire()
    {
        if (enabled_ && handler_) handler_();
    }

private:
    int interval_ = 0;
    bool enabled_ = false;
    std::function<void()> handler_;
};

class TConnectionHandler : public TObject {
public:
    static constexpr int kPollInterval = 25;

    // Without a timer, a TManualTimer. Installs the current connection as the
    // settings' connection and the connections' default databases.
    explicit TConnectionHandler(std::unique_ptr<IConnectionTimer> timer = nullptr);
    // Frees every connection left.
    ~TConnectionHandler() override;
    TConnectionHandler(const TConnectionHandler&) = delete;
    TConnectionHandler& operator=(const TConnectionHandler&) = delete;

    int GetConnectionCount() const { return static_cast<int>(connections_.size()); }
    // ERangeError "Connection index <n> is out of bounds."
    TConnection* GetConnection(int index) const;
    // Asserts "Server already connected" when checkDuplicate and the server is.
    TConnection* AddConnection(const TConnectionSettings& server, bool checkDuplicate);
    // The replay session of fileName; asserts "Server already connected".
    TConnection* AddReplayConnection(const TConnectionSettings& server, const std::string& fileName);
    // Takes the connection out and frees it; when it was current, the first
    // remaining one becomes current (or none).
    void FreeConnection(TConnection* connection);
    // Asserts "ConnectionHandler: tried to activate a bad connection." for
    // one that is not listed; nullptr is allowed.
    void SetCurrentConnection(TConnection* connection);
    TConnection* GetCurrentConnection() const { return current_; }

    bool IsServerConnected(const std::string& serverName) const;
    bool Contains(const TConnection* connection) const;
    TConnection* FindOtherConnection(const TConnection* connection) const;
    void NotifyWindowConnectionChanged();
    void NotifyCatalogingConnectionChanged();
    bool AnyFRBREnabled() const;
    bool IsStackRequestEnabled(TConnection* connection) const;

    // The 25 ms tick.
    void PollConnections();
    IConnectionTimer& GetTimer() const { return *timer_; }

    std::function<void(TConnectionHandler*)> OnWindowConnectionChanged;
    std::function<void(TConnectionHandler*)> OnCatalogingConnectionChanged;
    std::function<void(bool busy)> OnBusy;
    std::function<void(TConnection*)> OnCurrentChanged;

private:
    void UpdateTimer();
    TConnection* Append(std::unique_ptr<TConnection> connection);

    std::unique_ptr<IConnectionTimer> timer_;
    std::vector<std::unique_ptr<TConnection>> connections_;
    TConnection* current_ = nullptr;
};

// The program's one handler (made by the main window); nullptr when none.
TConnectionHandler* GetConnectionHandler();
void SetConnectionHandler(TConnectionHandler* handler);

// The connection a message or record belongs to, through its owner: a PDU's
// or error's connection, a record's owner (a connection, a PDU, or a record
// whose connection is found the same way); nullptr otherwise.
TConnection* GetObjectConnection(const TObject* object);
// False only when there is a current connection and it is a guest's.
bool IsNotGuestSession();

}  // namespace halvex
