#pragma once
// The transaction log on the wire: the request (circulation operation 15)
// and its response (16) with one line per circulation transaction of a
// patron or an item, and the caption/value lines of one transaction that the
// transaction log window shows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/diag_rec.h"

namespace halvex {

class TXarTransLogRequest : public TXarCircHistoryRequest {
public:
    // Denied [7] and patron-initiated [8] 0; the rest absent.
    explicit TXarTransLogRequest(TObject* connection);

    // 1 patron barcode [1], 2 item barcode [2]; absent when empty.
    void SetText(int index, const std::string& text);
    // 1 transaction reference [6] (absent for -1), 2 denied only [7], 3
    // patron-initiated only [8].
    void SetField(int index, int value);
    // SetDate and SetLocations ([5]) as the base has them.
};

// One transaction line, its values copied out of the reply: empty texts,
// -1 for absent optional integers (0 for group request and fee exemption),
// 0 for absent amounts and dates. The diagnostics are its own.
class TXarTransLogData : public TObject {
public:
    TXarTransLogData(TObject* connection, const TBERValue& line);
    TXarTransLogData(const TXarTransLogData& other);
    ~TXarTransLogData() override;

    TObject* GetConnection() const { return connection_; }

    int TransactionType = 0;
    int ReserveFlag = 0;
    TDateTime TransactionDate = 0;
    int TransactionLocation = 0;
    int Operator = -1;
    int BibId = 0;
    std::string Text8, Text10;
    std::string PatronClass, CallNumber;
    TDateTime FirstDate = 0, SecondDate = 0, ThirdDate = 0;
    int FirstNumber = 0, SecondNumber = 0, ThirdNumber = 0, FourthNumber = -1;
    int64_t FineAmount = 0;
    std::string FirstText, RequestLevel, Units;
    bool Denied = false;
    int TransactionRef = -1;
    std::string HostName;
    TDateTime PreviousDueDate = 0;
    int Channel = -1;
    std::string Notes;
    int OverrideOperator = -1;
    std::string NewItemCheckinStatus;
    int PatronBarcodeType = -1;
    int GroupRequest = 0;
    int RequestFeeExempt = 0;
    bool RolledBack = false;
    int ItemClass = -1, OwningLocation = -1, ShelfLocation = -1;
    int PatronId = -1;
    std::string CollectionCode;
    // Set by the transaction log window when it marks the line as blocked.
    bool Blocked = false;

    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    // nullptr outside 0..count-1.
    TXarDiagRec* GetDiagnostic(int index) const;

    // Appends the transaction's information lines and returns the list.
    TItemDataList& GetInfoLines(TItemDataList& list) const;

private:
    TObject* connection_;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
};

class TXarTransLogResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ TransLog
    // Response".
    TXarTransLogResponse(TObject* connection, TBERValue record);
    ~TXarTransLogResponse() override;

    // 1: the number of lines; -1 for other kinds.
    int GetCount(int kind) const;
    // A new copy of line index, which the caller owns; nullptr outside the lines.
    std::unique_ptr<TXarTransLogData> GetItem(int index) const;
    // The line itself, owned by the response; nullptr outside the lines.
    const TXarTransLogData* Line(int index) const;

private:
    std::vector<std::unique_ptr<TXarTransLogData>> lines_;
};

}  // namespace halvex
