#pragma once
// What the label tests share: a current connection, never opened, whose
// general parameter 141 has a value (the label files' byte order mark and
// padding follow it), and a label file read whole.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex::label_test {

class TParameter141Connection {
public:
    explicit TParameter141Connection(int value)
    {
        namespace tp = testing_parameters;
        SetConnectionHandler(&handler_);
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        TConnection* connection = handler_.AddConnection(settings, true);
        connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, {tp::Flat(141, value)})));
        handler_.SetCurrentConnection(connection);
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }
    ~TParameter141Connection()
    {
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    TParameter141Connection(const TParameter141Connection&) = delete;
    TParameter141Connection& operator=(const TParameter141Connection&) = delete;

private:
    TConnectionHandler handler_;
};

inline std::string ReadLabelFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace halvex::label_test
