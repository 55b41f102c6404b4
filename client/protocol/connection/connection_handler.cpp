/*
 * Owns the open connections and decides which one is current. New connections are appended to one
 * list, which starts the poll timer; freeing takes a connection out of that list before destroying
 * it, so callbacks raised meanwhile no longer find it. The constructor also hooks the handler into
 * the settings and the default database lookup, and the destructor has to undo those hooks because
 * they capture the handler's address. The free functions reach the handler through a global
 * pointer that does not own it.
 */
#include "client/protocol/connection/connection_handler.h"

#include <algorithm>
#include <optional>

#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/xar_record.h"
#include "utilities/settings/settings_connection.h"

namespace halvex {

namespace {

// Set through SetConnectionHandler and not owned. The handler's destructor clears it when it
// points to that handler.
TConnectionHandler* globalHandler = nullptr;

// What the settings read of the current connection.
class TSettingsConnection : public ISettingsConnection {
public:
    // Borrows the connection without owning it, so the adapter must not be used after the
    // connection is freed. The handler makes a fresh one each time the settings ask.
    explicit TSettingsConnection(TConnection* connection) : connection_(connection) {}
    int GetServerKind() const override { return connection_->GetServerKind(); }
    std::string GetUserID() const override { return connection_->GetUserID(); }
    bool PermissionDenied(const std::string& key) const override { return connection_->PermissionDenied(key); }
    std::optional<std::int32_t> GetConfigurationInteger(int table, int number) const override
    {
        std::unique_ptr<TConfigurationParameter> parameter = connection_->GetConfigurationParameter(table, number);
        if (!parameter) return std::nullopt;
        TParameterValue value = parameter->GetValue({0, 0});
        // The value is checked against the 32-bit limits before the cast. 2147483648, one above
        // INT32_MAX, gives no value instead of a changed number.
        if (!value.IsInteger() || value.GetInteger() < INT32_MIN || value.GetInteger() > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value.GetInteger());
    }

private:
    TConnection* connection_;
};

}  // namespace

TConnectionHandler* GetConnectionHandler()
{
    return globalHandler;
}

void SetConnectionHandler(TConnectionHandler* handler)
{
    globalHandler = handler;
}

// Climbs from owner to owner until it meets a connection or a PDU. For a holdings record in an
// OPAC record in a response, the first round moves up to the OPAC record and the second finds the
// PDU and returns its connection. A connection passed in itself gives nullptr, since the search
// starts only from PDUs, errors and records.
TConnection* GetObjectConnection(const TObject* object)
{
    // Records nest (a holdings record in an OPAC record): bounded, whatever the chain.
    for (int depth = 0; object != nullptr && depth < 100; ++depth) {
        const TObject* owner = nullptr;
        if (auto* pdu = dynamic_cast<const TXarPDU*>(object))
            owner = pdu->GetConnection();
        else if (auto* error = dynamic_cast<const TXarError*>(object))
            owner = error->GetConnection();
        else if (auto* record = dynamic_cast<const TXarRecord*>(object))
            owner = record->GetOwner();
        else
            return nullptr;
        if (owner == nullptr) return nullptr;
        if (auto* connection = dynamic_cast<const TConnection*>(owner)) return const_cast<TConnection*>(connection);
        if (auto* pdu = dynamic_cast<const TXarPDU*>(owner))
            return dynamic_cast<TConnection*>(pdu->GetConnection());
        if (dynamic_cast<const TXarRecord*>(owner) == nullptr) return nullptr;
        object = owner;
    }
    return nullptr;
}

bool IsNotGuestSession()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler != nullptr ? handler->GetCurrentConnection() : nullptr;
    // With no handler or no current connection the answer is true, so code that asks before a
    // login sees no guest.
    return current == nullptr || !current->GetGuest();
}

TConnectionHandler::TConnectionHandler(std::unique_ptr<IConnectionTimer> timer) : timer_(std::move(timer))
{
    if (!timer_) timer_ = std::make_unique<TManualTimer>();
    timer_->SetInterval(kPollInterval);
    // The timer stays off until the first connection is appended; UpdateTimer switches it from
    // then on.
    timer_->SetEnabled(false);
    timer_->SetOnTimer([this] { PollConnections(); });
    // The -D trace of every connection hides the secrets of patron records.
    TPatronSecrets::InstallTraceMask();
    SetSettingsConnectionSource([this]() -> std::shared_ptr<ISettingsConnection> {
        // The current connection is looked up at each request, so the settings follow a change
        // without being hooked up again.
        if (current_ == nullptr) return nullptr;
        return std::make_shared<TSettingsConnection>(current_);
    });
    SetDefaultDatabaseProvider([this](TObject* object) -> std::string {
        auto* connection = dynamic_cast<TConnection*>(object);
        // "Default" answers for an object that is no connection, for a connection outside this
        // list and for one whose entry names no database.
        if (connection == nullptr || !Contains(connection) || connection->GetDefaultDatabase().empty())
            return "Default";
        return connection->GetDefaultDatabase();
    });
}

TConnectionHandler::~TConnectionHandler()
{
    // The timer and both hooks go first, since each of them would call into a handler that is
    // being taken apart.
    timer_->SetEnabled(false);
    timer_->SetOnTimer(nullptr);
    SetSettingsConnectionSource(nullptr);
    SetDefaultDatabaseProvider(nullptr);
    current_ = nullptr;
    while (!connections_.empty()) {
        // Each connection leaves the list before it is destroyed. Its destructor sends a notice,
        // and a receiver that calls FreeConnection for it then finds nothing and cannot free it
        // twice.
        std::unique_ptr<TConnection> connection = std::move(connections_.back());
        connections_.pop_back();
        connection.reset();
    }
    if (globalHandler == this) globalHandler = nullptr;
}

TConnection* TConnectionHandler::GetConnection(int index) const
{
    // A negative index is caught before the cast to size_t, which would turn it into a huge
    // number.
    if (index < 0 || index >= GetConnectionCount())
        throw ERangeError("Connection index " + std::to_string(index) + " is out of bounds.");
    return connections_[static_cast<size_t>(index)].get();
}

// The list takes ownership; the returned pointer is valid until FreeConnection or the handler's
// end. The new connection is not made current here, that is left to the caller.
TConnection* TConnectionHandler::Append(std::unique_ptr<TConnection> connection)
{
    TConnection* raw = connection.get();
    connections_.push_back(std::move(connection));
    UpdateTimer();
    return raw;
}

TConnection* TConnectionHandler::AddConnection(const TConnectionSettings& server, bool checkDuplicate)
{
    // Connections are compared by server name, not by address. Passing false allows a second
    // connection to the same server.
    HX_ASSERT(!(checkDuplicate && IsServerConnected(server.Name)), "Server already connected");
    return Append(std::make_unique<TConnection>(this, server));
}

TConnection* TConnectionHandler::AddReplayConnection(const TConnectionSettings& server, const std::string& fileName)
{
    HX_ASSERT(!IsServerConnected(server.Name), "Server already connected");
    return Append(std::make_unique<TConnection>(this, server, fileName));
}

void TConnectionHandler::FreeConnection(TConnection* connection)
{
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [&](const std::unique_ptr<TConnection>& c) { return c.get() == connection; });
    // A null pointer or a connection already freed is not in the list, and the call then does
    // nothing. Login code relies on this when a notice freed the connection before it.
    if (it == connections_.end()) return;
    std::unique_ptr<TConnection> owned = std::move(*it);
    connections_.erase(it);
    if (current_ == connection) {
        // Clearing current_ first makes the switch below count as a change. If A was current and B
        // remains, SetCurrentConnection raises the event with B. If none remains, it returns early
        // because nullptr equals nullptr, so the event with nullptr is raised here.
        current_ = nullptr;
        SetCurrentConnection(connections_.empty() ? nullptr : connections_.front().get());
        if (current_ == nullptr && OnCurrentChanged) OnCurrentChanged(nullptr);
    }
    UpdateTimer();
    // Destruction comes last, after the successor is in place and the timer set, so listeners of
    // the change run while the old object still exists.
    owned.reset();
}

void TConnectionHandler::SetCurrentConnection(TConnection* connection)
{
    if (connection == current_) return;
    HX_ASSERT(connection == nullptr || Contains(connection), "ConnectionHandler: tried to activate a bad connection.");
    // Set before the event, so a listener that asks for the current connection gets the new one.
    // Choosing the same connection again raises no event.
    current_ = connection;
    if (OnCurrentChanged) OnCurrentChanged(connection);
}

void TConnectionHandler::UpdateTimer()
{
    timer_->SetEnabled(!connections_.empty());
}

bool TConnectionHandler::IsServerConnected(const std::string& serverName) const
{
    return std::any_of(connections_.begin(), connections_.end(),
                       [&](const std::unique_ptr<TConnection>& c) { return c->GetName() == serverName; });
}

bool TConnectionHandler::Contains(const TConnection* connection) const
{
    return connection != nullptr &&
           std::any_of(connections_.begin(), connections_.end(),
                       [&](const std::unique_ptr<TConnection>& c) { return c.get() == connection; });
}

TConnection* TConnectionHandler::FindOtherConnection(const TConnection* connection) const
{
    // Takes the first other one in order of opening; nullptr as argument gives the first of all.
    for (const auto& c : connections_)
        if (c.get() != connection) return c.get();
    return nullptr;
}

void TConnectionHandler::NotifyWindowConnectionChanged()
{
    if (OnWindowConnectionChanged) OnWindowConnectionChanged(this);
}

void TConnectionHandler::NotifyCatalogingConnectionChanged()
{
    if (OnCatalogingConnectionChanged) OnCatalogingConnectionChanged(this);
}

bool TConnectionHandler::AnyFRBREnabled() const
{
    // Asking makes the general parameter set of a connection that has none yet, although this
    // method is const.
    for (const auto& c : connections_)
        if (c->GetGeneralParameters().IsFRBREnabled()) return true;
    return false;
}

bool TConnectionHandler::IsStackRequestEnabled(TConnection* connection) const
{
    return connection != nullptr && connection->GetGeneralParameters().IsStackRequestEnabled();
}

void TConnectionHandler::PollConnections()
{
    bool busy = false;
    // From the last to the first: a notice may free the connection being polled.
    for (size_t i = connections_.size(); i-- > 0;) {
        // The size is read again because a notice may have shortened the list. With three
        // connections, if polling index 2 frees two of them, index 1 is skipped and index 0 is
        // still polled.
        if (i >= connections_.size()) continue;
        IZ3950SessionPtr session = connections_[i]->GetSession();  // kept alive through a notice
        const std::uint8_t state = session->GetState();
        // A closed session may hold a loss its last exchange found.
        if (state == ssIdle || state == ssClosed)
            session->CheckConnection();
        else
            busy = busy || state == ssBusy;
    }
    // Raised on every tick, also with false, so a listener sees the end of a busy time without a
    // separate event. Only the state ssBusy counts as busy.
    if (OnBusy) OnBusy(busy);
}

}  // namespace halvex
