#pragma once
// A connection of the client's own classes to a test server, logged in:
// the tests and benchmarks that drive the server through the real client.

#include <string>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"

namespace halvex::server::testing {

class TLoggedInConnection {
public:
    TLoggedInConnection(int port, const std::string& user, const std::string& password,
                        const std::string& database = "Default")
    {
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = port;
        entry.DefaultDatabase = database;
        connection_ = handler_.AddConnection(entry, true);
        connection_->OpenSession();
        TXarInitializeRequest init(connection_);
        init.SetString(4, user);
        init.SetString(5, password);
        init.SetBit(10, 2, true);  // extended services
        connection_->SendRequest(init);
    }
    TConnection& Connection() { return *connection_; }

private:
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::server::testing
