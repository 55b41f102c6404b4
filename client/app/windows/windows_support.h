#pragma once
// What the screenshot and keyboard tests of the shell's windows share: a
// current connection with the general parameters a window reads, installed
// for the test's life.

#include <memory>
#include <vector>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex::windows_test {

class TCurrentDemoConnection {
public:
    explicit TCurrentDemoConnection(std::vector<TBERValue> general)
    {
        SetConnectionHandler(&handler_);
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Info = "Halvex demo server";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        connection_ = handler_.AddConnection(settings, true);
        connection_->StoreParameters(
            testing_parameters::OverTheWire(testing_parameters::Payload(pkGeneral, std::move(general))));
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    ~TCurrentDemoConnection()
    {
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    TConnection* Get() const { return connection_; }

private:
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// The customer's deletion reasons of bibliographic records.
inline std::vector<TBERValue> CustomerReasons()
{
    namespace tp = testing_parameters;
    return {tp::Flat(156, 1), tp::Nested(153, {{"01", "Duplicate record"}, {"03", "Damaged"}, {"04", "Withdrawn"}})};
}

}  // namespace halvex::windows_test
