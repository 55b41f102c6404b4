/*
 * Keeps two replaceable callbacks, one supplying the current connection and one receiving error
 * texts, and builds specialised views from a connection's generic parameters.
 */
#include "client/parameters/current_connection.h"

#include <utility>

#include "client/parameters/permissions.h"

namespace halvex {

// The generic view is destroyed on return, so the new object is given its root and not the view
// itself.
std::unique_ptr<TPermissionParameter> IParameterConnection::GetPermissionParameter(int kind, int32_t number) {
    const auto parameter = GetConfigurationParameter(kind, number);
    return parameter ? std::make_unique<TPermissionParameter>(parameter->GetRoot()) : nullptr;
}

std::unique_ptr<TRecordStatesParameter> IParameterConnection::GetRecordStatesParameter(int kind, int32_t number) {
    const auto parameter = GetConfigurationParameter(kind, number);
    return parameter ? std::make_unique<TRecordStatesParameter>(parameter->GetRoot()) : nullptr;
}

namespace {

// A static inside the function is created on first use, so a provider can be installed even during
// static initialisation.
TCurrentConnectionProvider& Provider() {
    static TCurrentConnectionProvider provider;
    return provider;
}

TParameterErrorHandler& ErrorHandler() {
    static TParameterErrorHandler handler;
    return handler;
}

}  // namespace

void SetCurrentConnectionProvider(TCurrentConnectionProvider provider) { Provider() = std::move(provider); }

IParameterConnection* GetCurrentParameterConnection() { return Provider() ? Provider()() : nullptr; }

void SetParameterErrorHandler(TParameterErrorHandler handler) { ErrorHandler() = std::move(handler); }

void ShowParameterError(const std::string& text) {
    if (ErrorHandler()) ErrorHandler()(text);
}

}  // namespace halvex
