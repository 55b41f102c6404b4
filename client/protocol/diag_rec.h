#pragma once
// A server diagnostic as a record: made from a decoded DiagRec CHOICE (a
// default-format diagnostic, or an externally defined one that only gives its
// OID), or from an EXTERNAL of the diagnostic format 1.2.840.10003.4.2.

#include <functional>
#include <string>

#include "client/protocol/diagnostic.h"
#include "client/protocol/xar_record.h"

namespace halvex {

class TXarDiagRec : public TXarRecord, public IDiagnostic {
public:
    TXarDiagRec(std::string diagnosticSetId, int condition, std::string addInfo);

    // From a DiagRec CHOICE, which is released afterwards. nullptr raises
    // EInvalidPointer.
    static TPartialPtr<TXarDiagRec> Create(TBERValue* diagRec);
    // The same, leaving the CHOICE where it is (diagnostics of a response
    // stay with the response's record).
    static TPartialPtr<TXarDiagRec> CreateFromRecord(const TBERValue& diagRec);
    // From an EXTERNAL of 1.2.840.10003.4.2 (single ASN.1 type): the first
    // element when it is a default diagnostic; otherwise an empty diagnostic
    // (condition -1).
    static TPartialPtr<TXarDiagRec> CreateFromExternal(const TBERValue& external);
    static TPartialPtr<TXarDiagRec> CreateCopy(const TXarDiagRec& other);

    std::string GetDiagnosticSetId() const override { return diagnosticSetId_; }
    int GetCondition() const override { return condition_; }
    std::string GetAddInfo() const override { return addInfo_; }

    // The diagnostic in words, through the registered message formatter;
    // the additional information while none is registered.
    std::string GetMessage() const;

private:
    std::string diagnosticSetId_;
    int condition_;
    std::string addInfo_;
};

// The diagnostic formatters plug in here.
using TDiagnosticMessageFn = std::function<std::string(const IDiagnostic& diagnostic)>;
void SetDiagnosticMessageFormatter(TDiagnosticMessageFn formatter);

}  // namespace halvex
