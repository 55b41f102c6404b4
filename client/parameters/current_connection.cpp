#include "client/parameters/current_connection.h"

#include <utility>

namespace halvex {

namespace {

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
