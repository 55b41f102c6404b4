/*
 * Builds one special update request that carries a single record and its masking flag, sends it
 * over the connection and returns the reply.
 */
#include "client/opac/holdings/masking_request.h"

#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/xar_message.h"

namespace halvex {

std::unique_ptr<TXarMessage> SendMaskingRequest(TConnection& connection, TMARCRec& record, bool masked)
{
    TXarESUpdateRequest request(&connection, connection.GetDefaultDatabase());
    request.SetString(2, "");
    request.SetString(3, "Record masking operation");
    request.SetInteger(2, 1);
    request.SetAction(TXarESUpdateRequest::uaSpecialUpdate);
    request.AddSuppliedRecord(TMARCGeneralAdapter::GetControlNumber(&record), &record);
    // The callback lets the request ask for permissions by key. It holds the connection by
    // reference, so it must not be used after the connection is gone.
    request.SetMasking(masked, record.GetRecordKind(),
                       [&connection](const std::string& key) { return connection.PermissionDenied(key); });
    return connection.SendRequest(request);
}

}  // namespace halvex
