#pragma once
// Connections that never open a session, kept by a connection handler that
// is the program's while the object lives: how the module tests have no
// connection, a guest's or a user's, with general parameters as the
// initialize response brings them.

#include <string>
#include <utility>
#include <vector>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex::connection_testing {

class TUnopenedConnections {
public:
    TUnopenedConnections()
    {
        SetConnectionHandler(&handler_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return handler_.GetCurrentConnection(); });
    }
    ~TUnopenedConnections()
    {
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    TUnopenedConnections(const TUnopenedConnections&) = delete;
    TUnopenedConnections& operator=(const TUnopenedConnections&) = delete;

    // A new current connection named name (also its description).
    TConnection* Connect(const std::string& name, bool guest, std::vector<TBERValue> general = {})
    {
        namespace tp = testing_parameters;
        TConnectionSettings settings;
        settings.Name = name;
        settings.Info = name;
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        settings.LoginKind = guest ? 1 : 3;
        TConnection* connection = handler_.AddConnection(settings, true);
        connection->SetGuest(guest);
        if (!general.empty())
            connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(general))));
        handler_.SetCurrentConnection(connection);
        return connection;
    }
    void DisconnectAll()
    {
        while (TConnection* connection = handler_.GetCurrentConnection()) handler_.FreeConnection(connection);
    }
    TConnectionHandler& Handler() { return handler_; }

private:
    TConnectionHandler handler_;
};

}  // namespace halvex::connection_testing
