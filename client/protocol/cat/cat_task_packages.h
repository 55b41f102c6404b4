#pragma once
// Cataloguing task packages: merging headings or records, and the order and
// level of linked child records.

#include <string>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

// 1.2.840.10003.9.1000.24.1. Database "DEFAULT-A" for headings, "DEFAULT"
// for bibliographic records; kind 0 two headings, 1 a record and its
// related records.
class TXarESMergeRequest : public TXarESPackageRequest {
public:
    explicit TXarESMergeRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(1), TPackageShape::Wrapped,
                               "ESMergeRequest: missing Update request")
    {
        SetDatabaseName("");
    }
    void SetDatabaseName(const std::string& name) { SetTextField(0, name, false); }
    void SetMergeKind(int kind) { SetIntField(1, kind); }
    void SetSourceRecordId(int id) { SetIntField(2, id); }
    void SetTargetRecordId(int id) { SetIntField(3, id); }
};

class TXarMergeResponse : public TXarESResult {
public:
    explicit TXarMergeResponse(const TBERValue* data) : TXarESResult(data, "TXarMergeResponse", 1) {}
};

// 1.2.840.10003.9.1000.24.4: the children of a parent in their new order.
class TXarESSetChildOrderRequest : public TXarESPackageRequest {
public:
    explicit TXarESSetChildOrderRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(4), TPackageShape::Wrapped,
                               "ESSetChildOrderRequest: missing Update request")
    {
        SetParentRecordId(-1);
        ClearChildRecordIds();
    }
    void SetParentRecordId(int id) { SetIntField(0, id); }
    void AddChildRecordId(int id) { AppendInt(1, id); }
    void ClearChildRecordIds() { ClearList(1); }
};

// 1.2.840.10003.9.1000.24.9.
class TXarESSetChildDepthRequest : public TXarESPackageRequest {
public:
    explicit TXarESSetChildDepthRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(9), TPackageShape::Wrapped,
                               "ESSetChildDepthRequest: missing Update request")
    {
        SetParentRecordId(-1);
        SetChildRecordId(-1);
        SetLevel(-1);
    }
    void SetParentRecordId(int id) { SetIntField(0, id); }
    void SetChildRecordId(int id) { SetIntField(1, id); }
    void SetLevel(int level) { SetIntField(2, level); }
};

}  // namespace halvex
