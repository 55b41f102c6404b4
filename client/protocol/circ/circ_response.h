#pragma once
// The circulation family (private PDU 200, subsystem 5): one server message
// (TXarMessageData), the common base of the circulation responses with its
// diagnostics, messages, blocks, success flag and transaction reference
// number, and the family's branch of the response factory.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_record.h"

namespace halvex {

// Operation numbers of the circulation choice: requests odd, responses the
// next even number.
enum TCircOperation : int {
    coPatActivRequest = 1, coPatActivResponse = 2,
    coCkOutRequest = 3, coCkOutResponse = 4,
    coCkInRequest = 5, coCkInResponse = 6,
    coPatAcctRequest = 7, coPatAcctResponse = 8,
    coAuditRequest = 9, coAuditResponse = 10,
    coHRLPRequest = 11, coHRLPResponse = 12,
    coLoanRequest = 13, coLoanResponse = 14,
    coTransLogRequest = 15, coTransLogResponse = 16,
    coRsrvDueRequest = 17, coRsrvDueResponse = 18,
    coReserveRequest = 19, coReserveResponse = 20,
    coRsrvOnOffRequest = 21, coRsrvOnOffResponse = 22,
};

// One server message { [1] code, [2] text }, read as a diagnostic by the
// formatters. It points into the decoded structure of its response or
// record, which must outlive it.
class TXarMessageData : public TXarRecord, public IDiagnostic {
public:
    // nullptr or an absent value: a message without data.
    explicit TXarMessageData(const TBERValue* messageData);

    // -1 without data.
    int GetCode() const;
    // Empty without data or text.
    std::string GetText() const;
    // The display text through the diagnostic formatters.
    std::string GetMessage() const;

    std::string GetDiagnosticSetId() const override { return std::string(); }
    int GetCondition() const override { return GetCode(); }
    std::string GetAddInfo() const override { return GetText(); }

private:
    const TBERValue* data_;
};

using TXarMessageDataList = std::vector<TPartialPtr<TXarMessageData>>;
// One wrapper per element of a decoded SEQUENCE OF Message, in wire order.
TXarMessageDataList MessagesOf(const TBERValue& list);

class TXarCircResponse : public TXarOvelResponse {
public:
    // PDU 200 of subsystem 5, else EXarInvalidData "Create: PDU is not a
    // circ Response"; empty lists, not successful, reference number -1.
    TXarCircResponse(TObject* connection, TBERValue record);
    ~TXarCircResponse() override;

    // 1 diagnostics, 2 messages, 3 blocks; -1 for any other kind.
    int GetCount(int kind) const;
    // ERangeError "TXarCircResponse: Diagnostic out of range".
    TXarDiagRec* GetDiagnostic(int index) const;
    // ERangeError "TXarCircResponse: Message out of range".
    TXarMessageData* GetMessage(int index) const;
    // The blocks; nullptr outside 0..count-1.
    TXarDiagRec* GetBlock(int index) const;

    // False when the response succeeded. Otherwise reports why and returns
    // true: text in an error box when there is no diagnostic; else each
    // diagnostic in turn, 4024 as information, others as errors, until 4999,
    // which ends the walk unshown.
    bool ReportFailure(const std::string& text) const;

    bool IsSuccess() const { return success_; }
    int TransactionRefNumber() const { return transactionRef_; }

    // The decoded body of the operation.
    const TBERValue& GetOperationBody() const { return GetOperationRecord(); }

protected:
    // For the subclasses: raises EXarInvalidData with error unless the PDU
    // is that operation (with its record).
    void RequireCircOperation(int operation, const char* error) const;
    int SetMessages(const TBERValue& list);
    int SetDiagnostics(const TBERValue& list);
    int SetBlocks(const TBERValue& list);
    void SetSuccess(bool success) { success_ = success; }
    void SetTransactionRef(int value) { transactionRef_ = value; }

private:
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    TXarMessageDataList messages_;
    std::vector<TPartialPtr<TXarDiagRec>> blocks_;
    bool success_ = false;
    int transactionRef_ = -1;
};

// A response of an operation whose own class has not joined yet: the
// operation is checked with its class's text and the body kept; no fields
// are read.
class TXarCircOperationResponse : public TXarCircResponse {
public:
    TXarCircOperationResponse(TObject* connection, TBERValue record, int operation, const char* wrongKindText);
};

// The wrong-kind text of the response class of an even operation number;
// nullptr for other numbers.
const char* CircWrongKindText(int operation);

// The circulation branch of the response factory (subsystem 5, every
// operation), the record classes of the circulation syntaxes. The program
// calls it once at start.
void RegisterCirculationClasses();

}  // namespace halvex
