#pragma once
// Test support of the registration office's windows: a login of the
// office's profile on the test server as the program has it after its
// login, the general parameters loaded and the connection current for the
// handler and the parameter readers.

#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex::regoffice_testing {

inline TConnection* LogInToRegistrationOffice(server::testing::TTestServer& server, TConnectionHandler& handler)
{
    server.Catalogue().SetUser({"regina", server::test_passwords::kRegina, false, "regoffice"});
    server::testing::TClient::Register();
    TConnection* connection = server::testing::LogIn(handler, server.Port(), "regina", "office");
    connection->RequestParameters(pkGeneral, {});
    handler.SetCurrentConnection(connection);
    SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    return connection;
}

}  // namespace halvex::regoffice_testing
