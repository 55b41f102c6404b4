#pragma once
// The review window's entries on their way to the printer, a file or an
// e-mail: the data sets of the warnings and the failed transactions and the
// generator that lays an entry out as labelled lines.

#include <string>

#include "client/circ/offline/tarvik_errors_warnings.h"
#include "client/output/export/export_data_set.h"
#include "client/output/export/format_generator.h"

namespace halvex {

class TTarvikExportDataSet : public TExportDataSet {
public:
    TTarvikExportDataSet(TTarvikEntries entries, std::string title, TConnection* connection)
        : entries_(std::move(entries)), title_(std::move(title)), connection_(connection)
    {
    }

    std::string GetFormatName() const override { return {}; }
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    bool IsComplete() override { return true; }

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // nullptr outside 0 to GetCount() - 1.
    const TTarvikErrorsWarningsEntry* GetEntry(int index) const;

private:
    TTarvikEntries entries_;
    std::string title_;
    TConnection* connection_;
};

class TTarvikWarningsExportDataSet : public TTarvikExportDataSet {
public:
    using TTarvikExportDataSet::TTarvikExportDataSet;
    std::string GetFormatName() const override;  // "Tarvik Warnings"
};

class TTarvikErrorsExportDataSet : public TTarvikExportDataSet {
public:
    using TTarvikExportDataSet::TTarvikExportDataSet;
    std::string GetFormatName() const override;  // "Tarvik Errors"
};

class TTarvikGenerate : public TFormatGenerator {
public:
    std::string GetFormatName() const override;  // "Tarvik Log File"
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return {}; }
    void GenerateBody() override;

private:
    void WriteEntry(const TTarvikErrorsWarningsEntry* entry);
};

// The generator's row of the registry.
void InstallTarvikGenerator();

}  // namespace halvex
