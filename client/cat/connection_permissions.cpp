/*
 * Lets the record permission tests run on real connections by wrapping a TConnection as a
 * permission source. The locator fills its list of sources once, in the constructor, and answers
 * later lookups from it by comparing connection pointers. The two free functions do without the
 * locator and test one connection through a temporary source.
 */
#include "client/cat/connection_permissions.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

bool TConnectionPermissions::IsOwnServer() const { return connection_->GetServerKind() == skHalvex; }

bool TConnectionPermissions::PermissionDenied(const std::string& key) const
{
    return connection_->PermissionDenied(key);
}

std::string TConnectionPermissions::GetInfo() const { return connection_->GetInfo(); }

THandlerConnectionLocator::THandlerConnectionLocator(TConnectionHandler* handler)
{
    if (!handler) handler = GetConnectionHandler();
    // The handler test inside the condition leaves the list empty when there is no handler at all.
    for (int i = 0; handler && i < handler->GetConnectionCount(); ++i)
        sources_.push_back(std::make_shared<TConnectionPermissions>(handler->GetConnection(i)));
    current_ = handler ? handler->GetCurrentConnection() : nullptr;
}

TRecordPermissionSourcePtr THandlerConnectionLocator::Find(const TConnection* connection) const
{
    // A null argument matches nothing, so GetCurrentConnection() gives nullptr when there is no
    // current connection.
    for (const auto& source : sources_)
        if (connection && source->Connection() == connection) return source;
    return nullptr;
}

TRecordPermissionSourcePtr THandlerConnectionLocator::GetRecordConnection(const TMARCRec& record) const
{
    return Find(GetObjectConnection(&record));
}

TRecordPermissionSourcePtr THandlerConnectionLocator::GetCurrentConnection() const { return Find(current_); }

std::vector<TRecordPermissionSourcePtr> THandlerConnectionLocator::GetOpenConnections() const
{
    // The new vector shares the same source objects, so its pointers compare equal to those from
    // Find().
    return {sources_.begin(), sources_.end()};
}

bool ConnectionMayEdit(TConnection* connection, const TMARCRec* record)
{
    return connection && CanEditRecord(TConnectionPermissions(connection), record);
}

bool ConnectionMayDelete(TConnection* connection, const TMARCRec* record)
{
    return connection && CanDeleteRecord(TConnectionPermissions(connection), record);
}

}  // namespace halvex
