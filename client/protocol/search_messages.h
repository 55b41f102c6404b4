#pragma once
// Searching: the search request and its response, and what the search and
// present responses share (their records field).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

class TXarAttributesPlusTerm;
class TXarQuery;

// The connection's default database (the connection layer plugs in here);
// "Default" while none is set or without a connection.
using TDefaultDatabaseFn = std::function<std::string(TObject* connection)>;
void SetDefaultDatabaseProvider(TDefaultDatabaseFn provider);

// APDU 22: result set "default" on the connection's default database, bounds
// 0 / 1 / 0, replace indicator on, a Bib-1 type-1 query without an RPN
// structure yet.
class TXarSearchRequest : public TXarPDU {
public:
    explicit TXarSearchRequest(TObject* connection);
    ~TXarSearchRequest() override;

    // 1 small-set upper bound, 2 large-set lower bound, 3 medium-set present
    // number; the upper bound must stay below the lower bound.
    int GetInteger(int index) const;
    void SetInteger(int index, int value);
    void SetReplaceIndicator(bool value);
    // 1 result-set name, 2 database name (the first), 3 small-set and
    // 4 medium-set element-set names (generic), 5 preferred record syntax.
    std::string GetString(int index) const;
    void SetString(int index, const std::string& text);

    // The attributes-plus-term of a one-operand RPN structure, made on first
    // use; refused with EXarError once the query itself has been used (the
    // simple term is no longer valid then).
    TXarAttributesPlusTerm& GetSimpleTerm();
    TBERValue& GetSimpleTermRecord();
    // The query model's view of the query field, made on first use.
    TXarQuery& GetQuery();
    TBERValue& GetQueryRecord();

private:
    bool complexQueryUsed_ = false;
    std::unique_ptr<TXarAttributesPlusTerm> simpleTerm_;
    std::unique_ptr<TXarQuery> query_;
};

// The records field of a search or present response (Records CHOICE).
std::vector<TPartialPtr<TXarDiagRec>> DiagnosticsOfRecords(const TBERValue& records);
// The record object for element index of a response-records list, bound to
// the connection; nullptr when there is no such element or the field holds
// diagnostics. The response keeps its copy.
TPartialPtr<TXarRecord> RecordOfRecords(const TBERValue& records, int index, TObject* connection);
// The same, the record moved out of the list instead of copied: for a reader
// that takes each record once (a large record is not copied to be read).
TPartialPtr<TXarRecord> TakeRecordOfRecords(TBERValue& records, int index, TObject* connection);

// APDU 23.
class TXarSearchResponse : public TXarPDU {
public:
    TXarSearchResponse(TObject* connection, TBERValue record);
    ~TXarSearchResponse() override;

    // 1 result count, 2 records returned, 3 next result-set position,
    // 4 result-set status (3 when absent), 5 present status (5 when absent).
    int GetInteger(int index) const;
    bool GetSearchStatus() const;
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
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
