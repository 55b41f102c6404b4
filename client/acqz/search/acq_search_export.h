#pragma once
// "Save as CSV" of the acquisitions search results: the data set of one
// tab's hits and the generator that writes them as a comma-separated file,
// a heading line and a line per hit with the names the window shows.

#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "client/output/export/format_generator.h"

namespace halvex {

class TXarRecord;

// The hits in output order (read, not owned; nullptr entries are skipped)
// and their kind (0 accounts ... 5 payments, as the tabs).
class TExportAcqSearchData : public TExportDataSet {
public:
    TExportAcqSearchData(std::vector<TXarRecord*> records, TConnection* connection, std::string name, int kind);
    // "Acquisitions Searches".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return name_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<TXarRecord*>& GetRecords() const { return records_; }
    int GetKind() const { return kind_; }

private:
    std::vector<TXarRecord*> records_;
    TConnection* connection_;
    std::string name_;
    int kind_;
};

// Only into a file formatter's lines; without the title block. Fields with
// a comma, double quote or line break are quoted (their quotes doubled).
class TAcqSearchCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return {}; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;

    // The heading line of a kind, in the user's language.
    static std::string HeadingLine(int kind);
};

}  // namespace halvex
