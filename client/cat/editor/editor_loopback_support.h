#pragma once
// A logged-in connection of a handler to the stand-in server on loopback,
// for the editor's tests against it.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/xar_message.h"

namespace halvex::editor_test {

// fieldSearches: the session asks for option 7 too (heading searches from
// the editor's fields).
inline TConnection* LogInToStandIn(TConnectionHandler& handler, int port, const std::string& user,
                                   const std::string& password, bool fieldSearches = false) {
    TConnectionSettings entry;
    entry.Name = "halvex";
    entry.Address = "127.0.0.1";
    entry.Port = port;
    entry.DefaultDatabase = "Default";
    TConnection* connection = handler.AddConnection(entry, true);
    connection->OnNotice = [](TConnection* from, std::unique_ptr<TXarMessage> notice) {
        RouteAPINotice(from, std::move(notice));
    };
    connection->OpenSession();
    TXarInitializeRequest init(connection);
    init.SetString(4, user);
    init.SetString(5, password);
    if (fieldSearches) init.SetBit(7, 2, true);
    init.SetBit(10, 2, true);
    connection->SendRequest(init);
    return connection;
}

}  // namespace halvex::editor_test
