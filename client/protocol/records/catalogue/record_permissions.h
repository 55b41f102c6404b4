#pragma once
// Whether a MARC record may be edited, deleted or copied on a connection: the
// server kind and the dotted permission keys the server grants decide. A key
// is denied only when the server lists it with the value 0.
//
// The connections answer through IRecordPermissionSource; the record-level
// questions find the record's own, the current and the open connections
// through IRecordConnectionLocator.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TMARCRec;

// What a connection gives the permission tests.
class IRecordPermissionSource : public virtual IInterface {
public:
    // The system's own server (server kind 0).
    virtual bool IsOwnServer() const = 0;
    virtual bool PermissionDenied(const std::string& key) const = 0;
    // The connection's description in lists of servers.
    virtual std::string GetInfo() const = 0;
};

using TRecordPermissionSourcePtr = std::shared_ptr<IRecordPermissionSource>;

// What the connection handler gives the record-level tests.
class IRecordConnectionLocator : public virtual IInterface {
public:
    // The connection the record came from or belongs to; nullptr for none.
    virtual TRecordPermissionSourcePtr GetRecordConnection(const TMARCRec& record) const = 0;
    virtual TRecordPermissionSourcePtr GetCurrentConnection() const = 0;
    // In the handler's list order.
    virtual std::vector<TRecordPermissionSourcePtr> GetOpenConnections() const = 0;
};

// A nil record may always be edited and deleted (on a server that allows
// editing at all). Off the system's own server nothing may be edited or
// deleted.
bool CanEditRecord(const IRecordPermissionSource& connection, const TMARCRec* record);
bool CanDeleteRecord(const IRecordPermissionSource& connection, const TMARCRec* record);
bool CanEditAuthority(const IRecordPermissionSource& connection, const TMARCRec* record);
bool CanDeleteAuthority(const IRecordPermissionSource& connection, const TMARCRec* record);
bool CanEditSubjectAuthority(const IRecordPermissionSource& connection, const TMARCRec* record);
bool CanDeleteSubjectAuthority(const IRecordPermissionSource& connection, const TMARCRec* record);

// The Info texts of the connections that may not edit the record, joined by ", ".
std::string GetEditDeniedServers(const std::vector<TRecordPermissionSourcePtr>& connections,
                                 const TMARCRec* record);

// The record's own connection decides; without one the current connection,
// and a workform may not be edited.
bool CanEdit(const IRecordConnectionLocator& locator, const TMARCRec& record);
// False without a connection of the record's own.
bool CanDelete(const IRecordConnectionLocator& locator, const TMARCRec& record);
// Whether another open connection could take the record; always with fewer
// than two open; never for a workform.
bool CanCopyToAnotherConnection(const IRecordConnectionLocator& locator, const TMARCRec& record);

}  // namespace halvex
