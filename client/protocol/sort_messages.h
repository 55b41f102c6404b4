#pragma once
// Sorting a result set on the server.

#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

// APDU 43, empty when made.
class TXarSortRequest : public TXarPDU {
public:
    explicit TXarSortRequest(TObject* connection);

    // Absent when empty.
    void SetReferenceId(const std::string& text);
    void AddInputResultSet(const std::string& name);
    void SetSortedResultSetName(const std::string& name);
    // Appends a SortKeySpec (ascending 0 or descending 1,
    // case-insensitive, no missing-value action) and returns its sort element
    // for filling; the reference holds until the next sequence is added.
    TBERValue& AddNewSortSequence(bool ascending);
    // A sequence whose element is a generic key of sort attributes: the set
    // and one use attribute (type 1) of value useValue.
    void AddSortKey(const std::string& attributeSetOid, int useValue, bool ascending);
};

// APDU 44.
class TXarSortResponse : public TXarPDU {
public:
    // Anything else raises EXarInvalidData "Sort response: PDU is not a sort response".
    TXarSortResponse(TObject* connection, TBERValue record);
    ~TXarSortResponse() override;

    // 0 success, 1 partial, 2 failure.
    int GetSortStatus() const;
    // 1 empty, 2 interim, 3 unchanged, 4 none (also when absent).
    int GetResultSetStatus() const;
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    // ERangeError outside 0 to count-1.
    TXarDiagRec* GetDiagnostic(int index) const;

private:
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
};

}  // namespace halvex
