#pragma once
// Scanning an index: the scan request, its response and one scan entry.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

// APDU 35: database "default", Bib-1, an empty general term without
// attributes, one term requested.
class TXarScanRequest : public TXarPDU {
public:
    explicit TXarScanRequest(TObject* connection);

    // 1 step size, 2 number of terms requested, 3 preferred position.
    void SetInteger(int index, int value);
    // 1 database name, 2 attribute-set OID; empty makes the value absent.
    void SetString(int index, const std::string& text);
    // The start term's attributes-plus-term, for the query model.
    TBERValue& GetTermRecord();
};

// One entry of a scan response: a term with what the server says of it, or
// a surrogate diagnostic.
class TXarEntry : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarEntry: nil constructor data".
    explicit TXarEntry(const TBERValue* entry);
    ~TXarEntry() override;

    // The display term, else the term's text, trimmed; a diagnostic's message.
    std::string GetText() const;
    // 0 when absent, -1 for a diagnostic entry.
    int GetGlobalOccurrences() const;
    bool IsReferenceOnly() const;

    bool IsDiagnostic() const { return diagnostic_ != nullptr; }
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }
    // The term CHOICE and suggested attributes of a term-info entry.
    const TBERValue& GetTerm() const;
    const TBERValue& GetSuggestedAttributes() const;

    int GetReferenceCount() const { return referenceCount_; }
    int GetEntryNumber() const { return entryNumber_; }
    bool GetSuppressed() const { return suppressed_; }
    char GetHeadingType() const { return headingType_; }
    const std::string& GetSource() const { return source_; }
    int GetHeadingTypeNumber() const { return headingTypeNumber_; }
    int GetHeadingTypeNumber2() const { return headingTypeNumber2_; }
    bool GetMarked() const { return marked_; }
    const std::string& GetDisplayPrefix() const { return displayPrefix_; }
    const std::string& GetDisplaySuffix() const { return displaySuffix_; }

private:
    void ReadOtherInformation(const TBERValue& info);

    std::unique_ptr<TBERValue> entry_;
    TPartialPtr<TXarDiagRec> diagnostic_;
    int referenceCount_ = 0;
    int entryNumber_ = 0;
    bool suppressed_ = false;
    char headingType_ = ' ';
    std::string source_;
    int headingTypeNumber_ = -1;
    int headingTypeNumber2_ = 0;
    bool marked_ = false;
    std::string displayPrefix_;
    std::string displaySuffix_;
};

// APDU 36.
class TXarScanResponse : public TXarPDU {
public:
    // Refuses a response whose entry count differs from what it states.
    TXarScanResponse(TObject* connection, TBERValue record);
    ~TXarScanResponse() override;

    int GetScanStatus() const;
    int GetStepSize() const;
    int GetNumberOfEntriesReturned() const;
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    TXarEntry* GetEntry(int index) const;
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;

private:
    std::vector<std::unique_ptr<TXarEntry>> entries_;
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
};

}  // namespace halvex
