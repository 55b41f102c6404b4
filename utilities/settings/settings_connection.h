#pragma once
// What the settings need of the current server connection: the server kind,
// the user who logged in, the permission keys and the general configuration
// parameters. The connection layer implements it and installs the source of
// the current connection; without a source there is no connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace halvex {

class ISettingsConnection {
public:
    virtual ~ISettingsConnection() = default;
    // 0 for the system's own server.
    virtual int GetServerKind() const = 0;
    // The user id typed at login.
    virtual std::string GetUserID() const = 0;
    // True only when the server lists the dotted key with the value 0.
    virtual bool PermissionDenied(const std::string& key) const = 0;
    // The value at the path (0, 0) of configuration parameter (table, number)
    // when the server has that parameter and the value is a 32-bit integer.
    virtual std::optional<std::int32_t> GetConfigurationInteger(int table, int number) const = 0;
};

using TSettingsConnectionSource = std::function<std::shared_ptr<ISettingsConnection>()>;

// Installs the source of the current connection (nullptr removes it).
void SetSettingsConnectionSource(TSettingsConnectionSource source);
// The current connection, nullptr when there is none.
std::shared_ptr<ISettingsConnection> GetCurrentSettingsConnection();

}  // namespace halvex
