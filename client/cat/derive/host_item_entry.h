#pragma once
// Analytic records: the host item entry (773) that ties a part (an article, a
// chapter, a volume of a set) to its host record, and the level conversion of
// authority records copied to another database.

#include <string>
#include <vector>

#include "client/protocol/records/catalogue/record_transformers.h"

namespace halvex {

class TMARCRec;

// The texts of the 773 subfields, read from one host record (not owned).
// Every text is empty when its source fields are missing.
class THostItemEntryData {
public:
    explicit THostItemEntryData(const TMARCRec* host) : host_(host) {}

    // $7: type of main entry, form of name, type of record, bibliographic level.
    std::string GetControlSubfield() const;
    // $w: by the cataloguing settings "Use001ForAnalyticControlNumberTag"
    // and "Use035ForAnalyticControlNumberTag".
    std::string GetRecordControlNumber() const;
    std::string GetMainEntry() const;      // $a
    std::string GetEdition() const;        // $b
    std::string GetTitle() const;          // $t
    std::string GetPublication() const;    // $d
    std::vector<std::string> GetSeries() const;  // $k, one text each
    std::string GetUniformTitle() const;   // $s
    std::string GetISSN() const;           // $x
    std::string GetISBN() const;           // $z

private:
    const TMARCRec* host_;
};

// Inserts a new 773 built from the host into the analytic record.
class TBibAnalyticTransformer : public TObject, public IRecordTransformer {
public:
    void Transform(TMARCRec* host, TMARCRec* analytic) override;
};

class TAuthorityTransformer {
public:
    TAuthorityTransformer() = delete;
    // Bibliographic level e becomes x, f becomes g; others stay.
    static void ConvertBibLevel(TMARCRec& record);
};

}  // namespace halvex
