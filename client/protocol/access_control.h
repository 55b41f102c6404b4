#pragma once
// The access-control exchange: the server's challenge (Prompt-1 of the
// standard, or the private duplicate-barcode and question records) and the
// client's answers.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

// APDU 28, as the server sends it.
class TXarAccessControlRequest : public TXarPDU {
public:
    // Anything else raises EXarInvalidData "Create: PDU is not AccessControlRequest".
    TXarAccessControlRequest(TObject* connection, TBERValue record);
    ~TXarAccessControlRequest() override;

    int GetPromptCount() const;
    // The type of an enumerated prompt (1 user id, 2 password, 3 new
    // password); 1 for a non-enumerated prompt and past the end.
    int GetPromptType(int index) const;
    // The suggested text of an enumerated prompt, the text of another; empty
    // past the end.
    std::string GetPromptText(int index) const;
    // A new diagnostic object for the prompt's diagnostic, owned by the
    // request; nullptr when the prompt or its diagnostic is missing.
    TXarDiagRec* GetPromptDiagnostic(int index);

    bool IsDuplicateBarcodeFormat() const;
    bool IsQuestionFormat() const;
    // The record made from the challenge's external when the class of that
    // format has joined the record class table, else nullptr; the caller
    // owns it.
    TPartialPtr<TXarRecord> GetDuplicateBarcodeRecord() const;
    TPartialPtr<TXarRecord> GetQuestionRecord() const;

private:
    const TBERValue& External() const;
    const TBERValue* Prompt(int index) const;
    TPartialPtr<TXarRecord> RecordOfFormat(const char* oid) const;

    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
};

// APDU 29 answering Prompt-1: a Prompt-1 response of answers in order.
class TXarAccessControlResponse : public TXarPDU {
public:
    explicit TXarAccessControlResponse(TObject* connection);

    void AddPromptResponse(int promptType, const std::string& text);
    // A Bib-1 default-format diagnostic (101 without text: a cancelled challenge).
    void SetDiagnostic(int condition, const std::string& addInfo);
};

// APDU 29 in the simple form; the private challenges are answered with it.
class TXarSimpleAccessControlResponse : public TXarPDU {
public:
    explicit TXarSimpleAccessControlResponse(TObject* connection);

    void SetSimpleForm(const std::string& text);
    void SetDiagnostic(int condition, const std::string& addInfo);
};

}  // namespace halvex
