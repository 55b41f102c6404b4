#pragma once
// The plain generators: lines of text, MARC records as readable text, and
// MARC records as an ISO 2709 exchange file. A patron record's PIN and
// passwords never leave: the text shows them masked, the file drops them.

#include <string>

#include "client/output/export/format_generator.h"

namespace halvex {

class TMARCRec;

// Every 010 whose $a holds a hyphen rewritten unhyphenated ("n78-890351" ->
// "n  78890351"): the prefix padded with blanks (to 3 before a 2-digit year,
// to 2 before a 4-digit one), the year, the serial padded with zeros to six
// digits, then what followed the serial. Only MARC 21 records (formats 0
// and 1) change.
void NormalizeLCCN(TMARCRec& record);
// One LCCN text as above; unchanged without a hyphen.
std::string NormalizeLCCNText(const std::string& text);

class TTextGenerator : public TFormatGenerator {
public:
    // "Text".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return {}; }
    void GenerateBody() override;
};

// The ISSN register's thank-you letters: their lines as text, without page
// headers.
class TThankYouGenerator : public TTextGenerator {
public:
    std::string GetFormatName() const override { return "Thank You Letter"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

class TMARCTextGenerator : public TFormatGenerator {
public:
    // "MARC".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;
    // One record: the leader row and one row per tag in display order.
    void WriteRecord(const TMARCRec* record);
};

class TMARC2709Generator : public TFormatGenerator {
public:
    // "MARC (Binary)".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.rec|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // Only into a MARC exchange-file formatter (another is a programming
    // error): completes the data set first (a partial set raises the
    // completion text before the file is opened), then one ISO 2709 record
    // per MARC record; 010 hyphens removed unless the user's cataloguing
    // setting keeps them. Works on copies; no progress window, no heading.
    void Generate() override;
    void GenerateBody() override {}
};

}  // namespace halvex
