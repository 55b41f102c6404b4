#pragma once
// Scanning an index: the scan request, its response and one scan entry.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

class TXarAttributeList;
class TXarAttributesPlusTerm;
class TXarTerm;

// APDU 35: database "default", Bib-1, an empty general term without
// attributes, one term requested.
class TXarScanRequest : public TXarPDU {
public:
    explicit TXarScanRequest(TObject* connection);
    ~TXarScanRequest() override;

    // 1 step size, 2 number of terms requested, 3 preferred position.
    void SetInteger(int index, int value);
    // 1 database name, 2 attribute-set OID; empty makes the value absent.
    void SetString(int index, const std::string& text);
    // The start term: the query model's attributes-plus-term over it, and
    // the record itself.
    TXarAttributesPlusTerm& GetTerm();
    TBERValue& GetTermRecord();

private:
    std::unique_ptr<TXarAttributesPlusTerm> term_;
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
    // Whether the server sent a count at all: an entry without one that has
    // cross references is a see-only line, one with a count of 0 is not.
    bool HasOccurrences() const;
    bool IsSeeOnly() const { return !HasOccurrences() && referenceCount_ > 0; }
    // The title kind of the heading details (4 a multi-volume title), -1
    // when the server sent none.
    int GetTitleKind() const { return titleKindPresent_ ? headingTypeNumber2_ : -1; }

    bool IsDiagnostic() const { return diagnostic_ != nullptr; }
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }
    // The query model's term of a term-info entry (nullptr otherwise) and
    // its suggested attributes (nullptr when it has none).
    TXarTerm* GetTerm() const { return term_.get(); }
    TXarAttributeList* GetSuggestedAttributes() const { return suggestedAttributes_.get(); }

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
    // Every other-information unit with a category and a text, as (category
    // type OID, text) in the order sent: what module indexes say of a term.
    const std::vector<std::pair<std::string, std::string>>& GetInformation() const { return information_; }

private:
    void ReadOtherInformation(const TBERValue& info);

    std::unique_ptr<TBERValue> entry_;
    TPartialPtr<TXarDiagRec> diagnostic_;
    std::unique_ptr<TXarTerm> term_;
    std::unique_ptr<TXarAttributeList> suggestedAttributes_;
    int referenceCount_ = 0;
    int entryNumber_ = 0;
    bool suppressed_ = false;
    char headingType_ = ' ';
    std::string source_;
    int headingTypeNumber_ = -1;
    int headingTypeNumber2_ = 0;
    bool titleKindPresent_ = false;
    bool marked_ = false;
    std::string displayPrefix_;
    std::string displaySuffix_;
    std::vector<std::pair<std::string, std::string>> information_;
};

// One other-information unit of a scan entry: the category (type OID and
// value) and a character text; the stand-in server and the tests build
// entries with it.
TBERValue ScanEntryInfo(const std::string& typeOid, int value, const std::string& text = "");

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
