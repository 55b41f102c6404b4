#pragma once
// The report of status changes that did not apply and of items left alone
// because they are the last serviceable copy: lines collected for the
// batch item editor's whole life and written, all of them, to the text file
// "ItemStatuses.txt" in the user's data folder, in four columns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/status_command.h"
#include "client/output/export/export_data_set.h"
#include "client/output/formatters/pse_formatter.h"

namespace halvex {

class TReportLine : public TObject {
public:
    // The status name comes from the institution that owns location; with
    // no connection it is "Status Code: " and the code.
    TReportLine(const std::string& action, int32_t statusCode, const std::string& lastStatus,
                const std::string& barcode, IItemStatusNames* names, int32_t location);

    std::string Action;
    std::string Status;
    std::string LastStatus;
    std::string Barcode;
};
using TReportLines = std::vector<std::unique_ptr<TReportLine>>;

class IItemStatusReportBuilder : public virtual IInterface {
public:
    // location: the item's location, whose institution names the status.
    virtual void AddLine(const std::string& action, int32_t statusCode, const std::string& lastStatus,
                         const std::string& barcode, int32_t location) = 0;
    // Writes every line collected so far; the file's path.
    virtual std::string WriteReport() = 0;
};

class TItemStatusReportBuilder : public IItemStatusReportBuilder {
public:
    static constexpr const char* FileName = "ItemStatuses.txt";
    // The report file in the user's data folder.
    static std::string DefaultReportPath();

    // names: the window's connection; reportPath empty: DefaultReportPath.
    explicit TItemStatusReportBuilder(IItemStatusNamesPtr names, std::string reportPath = {});

    void AddLine(const std::string& action, int32_t statusCode, const std::string& lastStatus,
                 const std::string& barcode, int32_t location) override;
    // Makes the folder when missing; EFileError when the file cannot be written.
    std::string WriteReport() override;

    const TReportLines& GetLines() const { return lines_; }
    const std::string& GetReportPath() const { return reportPath_; }
    // The connection the report's heading names (the window's).
    void SetConnection(TConnection* connection) { connection_ = connection; }

private:
    IItemStatusNamesPtr names_;
    TConnection* connection_ = nullptr;
    std::string reportPath_;
    TReportLines lines_;
};

// The report's data set: refers to the builder's lines.
class TItemStatusExporter : public TExportDataSet {
public:
    TItemStatusExporter(const TReportLines& lines, TConnection* connection);
    std::string GetFormatName() const override { return "Item Status Update Failures"; }
    std::string GetTitle() const override { return "Halvex Client Batch Item Editor"; }
    TConnection* GetConnection() const override { return connection_; }
    const TReportLines& GetLines() const { return lines_; }

private:
    const TReportLines& lines_;
    TConnection* connection_;
};

class TItemStatusReportGenerator {
public:
    struct TColumn {
        const char* Heading;
        int Left;
        int Right;
    };
    static constexpr TColumn Columns[4] = {{"ACTION", 0, 18},
                                           {"STATUS FOR UPDATE", 20, 43},
                                           {"ITEM LAST STATUS", 45, 73},
                                           {"ITEM BARCODE", 75, 100}};
    static constexpr const char* InvalidDataSet = "Invalid dataset type selected.  Please report this error.";

    std::string GetFormatName() const { return ""; }
    std::string GetFileFilter() const { return "|*.*|"; }
    std::string GetSelectionText() const { return ""; }
    bool SupportsDataSet(const TExportDataSet* dataSet) const;

    void SetDataSet(TExportDataSet* dataSet) { dataSet_ = dataSet; }
    void SetFormatter(IPSEFormatter* formatter) { formatter_ = formatter; }
    // Page headers on; the formatter's heading (source, date, format name
    // and title), then the body, in one document.
    void Generate();
    // Raises Exception InvalidDataSet for a data set of another class.
    void GenerateBody();
    void WriteHeading();
    void WriteLines(const TItemStatusExporter& lines);

    // Called after each output line.
    std::function<void(int line)> OnProgress;

private:
    TExportDataSet* dataSet_ = nullptr;
    IPSEFormatter* formatter_ = nullptr;
};

}  // namespace halvex
