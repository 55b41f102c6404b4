#pragma once
// What the server may send of its own claim syntax: claim records of record
// syntax 1.2.840.10003.5.1000.24.4, held and encoded again as they came
// (the client reads no field of them), and the answer of the serials claim
// operation (private PDU 200, subsystem 7, operation 20) with its
// diagnostic. The client sends no claim operation: claims travel as GRS-1
// records through Update.

#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarDiagRec;

inline constexpr const char* kClaimRecordSyntax = "1.2.840.10003.5.1000.24.4";
inline constexpr int kClaimOperationResponse = 20;

class TXarRecClaim : public TXarGeneralRecord {
public:
    // An absent body is a new one (-1 throughout, [4] 2, [5] empty). Another
    // syntax shows the warning "TXarRecClaim: Bad record syntax !" and keeps
    // no body.
    TXarRecClaim(std::string recordSyntax, TBERValue body);

    bool HasBody() const { return GetData().IsPresent(); }
    // The body as the EXTERNAL's content encodes it.
    std::string EncodeBody() const;
};

class TXarClaimOperationResponse : public TXarOvelResponse {
public:
    // EXarInvalidData for another operation or a missing body. The
    // diagnostic is taken out of the record.
    TXarClaimOperationResponse(TObject* connection, TBERValue record);
    ~TXarClaimOperationResponse() override;

    // nullptr when the answer carries none.
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
};

// Joins both to the record and private-answer factories (once).
void RegisterClaimMessageClasses();

}  // namespace halvex
