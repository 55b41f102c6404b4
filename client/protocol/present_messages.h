#pragma once
// Presenting records of a result set.

#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

// APDU 24: result set "default", start point 0, one record, no composition
// and no syntax.
class TXarPresentRequest : public TXarPDU {
public:
    explicit TXarPresentRequest(TObject* connection);

    // 1 start point, 2 number of records requested.
    int GetInteger(int index) const;
    void SetInteger(int index, int value);
    void SetResultSetId(const std::string& name);
    // An empty OID makes the syntax absent.
    void SetPreferredRecordSyntax(const std::string& oid);
    // Replaces any composition by a simple generic one; empty leaves none.
    void SetElementSetName(const std::string& name);
    // The generic name of a simple composition, else empty.
    std::string GetElementSetName() const;
};

// APDU 25.
class TXarPresentResponse : public TXarPDU {
public:
    TXarPresentResponse(TObject* connection, TBERValue record);
    ~TXarPresentResponse() override;

    // 1 records returned, 2 next result-set position, 3 present status,
    // 4 number of diagnostics.
    int GetInteger(int index) const;
    TXarDiagRec* GetDiagnostic(int index) const;
    // The caller owns the record.
    TPartialPtr<TXarRecord> GetRecord(int index) const;
    // The record moved out of the response: a later GetRecord(index) does
    // not find it.
    TPartialPtr<TXarRecord> TakeRecord(int index);

private:
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
};

}  // namespace halvex
