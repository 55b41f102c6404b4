#pragma once
// The record permission tests (record_permissions.h) over real connections:
// a connection as a permission source, and the connection handler's
// connections as a locator (one source per connection, so that identity
// stands for the connection).

#include <memory>
#include <vector>

#include "client/protocol/records/catalogue/record_permissions.h"

namespace halvex {

class TConnection;
class TConnectionHandler;

class TConnectionPermissions : public IRecordPermissionSource {
public:
    explicit TConnectionPermissions(TConnection* connection) : connection_(connection) {}
    bool IsOwnServer() const override;
    bool PermissionDenied(const std::string& key) const override;
    std::string GetInfo() const override;
    TConnection* Connection() const { return connection_; }

private:
    TConnection* connection_;
};

class THandlerConnectionLocator : public IRecordConnectionLocator {
public:
    // nullptr: the program's handler.
    explicit THandlerConnectionLocator(TConnectionHandler* handler = nullptr);
    TRecordPermissionSourcePtr GetRecordConnection(const TMARCRec& record) const override;
    TRecordPermissionSourcePtr GetCurrentConnection() const override;
    std::vector<TRecordPermissionSourcePtr> GetOpenConnections() const override;
    const std::vector<std::shared_ptr<TConnectionPermissions>>& Sources() const { return sources_; }
    // nullptr for a connection the handler does not list.
    TRecordPermissionSourcePtr Find(const TConnection* connection) const;

private:
    std::vector<std::shared_ptr<TConnectionPermissions>> sources_;
    TConnection* current_ = nullptr;
};

// The record may be edited on this connection (nullptr: nothing may).
bool ConnectionMayEdit(TConnection* connection, const TMARCRec* record);
bool ConnectionMayDelete(TConnection* connection, const TMARCRec* record);

}  // namespace halvex
