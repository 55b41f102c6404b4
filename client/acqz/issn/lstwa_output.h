#pragma once
// Printing chosen title-word abbreviations: the records (the window's, not
// owned) and the generator that lists word, abbreviation, languages and
// comment.

#include <string>
#include <vector>

#include "client/output/export/format_generator.h"

namespace halvex {

class TSerialAbbreviationRecord;

class TLSTWAExporter : public TExportDataSet {
public:
    TLSTWAExporter(std::vector<TSerialAbbreviationRecord*> records, TConnection* connection)
        : records_(std::move(records)), connection_(connection)
    {
    }
    std::string GetFormatName() const override { return {}; }
    std::string GetTitle() const override { return "Serial Title Word Abbreviations"; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<TSerialAbbreviationRecord*>& GetRecords() const { return records_; }

private:
    std::vector<TSerialAbbreviationRecord*> records_;
    TConnection* connection_;
};

class TLSTWAGenerator : public TFormatGenerator {
public:
    // "Serials Title Word Abbreviations".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // "Selected Records".
    std::string GetSelectionText() const override;
    // Page headers on, then the frame's generation.
    void Generate() override;
    void GenerateBody() override;
};

void InstallLSTWAGenerator();

}  // namespace halvex
