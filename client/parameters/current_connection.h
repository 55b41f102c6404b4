#pragma once
// The connection the small parameter readers work on: the connection
// handler's current one at the moment of the call. The shell installs the
// provider; without one (and in every test that sets none) there is no
// current connection and every reader answers its default.
//
// Malformed permission rows are reported in an error box; the shell installs
// the box (client/permissions InstallPermissionErrorBox), the default drops
// the text.

#include <functional>
#include <memory>
#include <string>

#include "client/parameters/parameter_manager.h"

namespace halvex {

class TCirculationParameters;
class TPermissionParameter;
class TRecordStatesParameter;

// What the readers need of a connection beyond its parameter cache.
class IParameterConnection : public IParameterSource {
public:
    // The user id of the login.
    virtual std::string GetUserID() const = 0;
    // The server entry's description ("Info").
    virtual std::string GetInfo() const = 0;

    // The specialised views of general parameters 1 and 14 (and the like);
    // nullptr while there is no cache or the parameter is absent. The
    // defaults build them over GetConfigurationParameter's tree.
    virtual std::unique_ptr<TPermissionParameter> GetPermissionParameter(int kind, int32_t number);
    virtual std::unique_ptr<TRecordStatesParameter> GetRecordStatesParameter(int kind, int32_t number);
    // The connection's circulation parameter set (location names); nullptr
    // when the connection keeps none.
    virtual TCirculationParameters* GetCirculationParameterSet() { return nullptr; }
};

using TCurrentConnectionProvider = std::function<IParameterConnection*()>;
void SetCurrentConnectionProvider(TCurrentConnectionProvider provider);
// nullptr when there is no provider or no current connection.
IParameterConnection* GetCurrentParameterConnection();

using TParameterErrorHandler = std::function<void(const std::string& text)>;
void SetParameterErrorHandler(TParameterErrorHandler handler);
void ShowParameterError(const std::string& text);

}  // namespace halvex
