#pragma once
// The general export data sets windows hand to Print, Save and E-mail:
// several data sets as one (the tabs of a page, with the tab that was
// active), lines of text, and a list of records a module fetched. A data set
// owns what it copies and what it is given as a list, and refers to what
// the window shows.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "client/output/export/export_records.h"
#include "client/output/pse_module.h"

namespace halvex {

class TExportCombinedData : public TExportDataSet {
public:
    TExportCombinedData(std::vector<std::shared_ptr<TExportDataSet>> dataSets, TConnection* connection, int tabIndex);

    std::string GetFormatName() const override { return {}; }
    std::string GetTitle() const override { return {}; }
    TConnection* GetConnection() const override { return connection_; }
    int GetCount() const { return static_cast<int>(dataSets_.size()); }
    // nullptr outside 0 .. count - 1.
    TExportDataSet* GetDataSet(int index) const;
    int GetTabIndex() const { return tabIndex_; }

private:
    std::vector<std::shared_ptr<TExportDataSet>> dataSets_;
    TConnection* connection_;
    int tabIndex_;
};

// Lines of text of the data set's own, with a title.
class TExportStrings : public TExportDataSet {
public:
    TExportStrings(std::vector<std::string> lines, std::string title)
        : lines_(std::move(lines)), title_(std::move(title))
    {
    }
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return nullptr; }
    const std::vector<std::string>& GetLines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::string title_;
};

class TExportText : public TExportStrings {
public:
    using TExportStrings::TExportStrings;
    // "Text".
    std::string GetFormatName() const override { return GetPSEText("PSETextFormat"); }
};

// The thank-you letters of the ISSN register, one text line an entry.
class TExportThankYouData : public TExportStrings {
public:
    using TExportStrings::TExportStrings;
    std::string GetFormatName() const override { return "Thank You Letter"; }
};

// Records a module fetched, owned by the data set.
class TExportRecordList : public TExportDataSet {
public:
    TExportRecordList(std::vector<std::unique_ptr<TObject>> records, TConnection* connection)
        : records_(std::move(records)), connection_(connection)
    {
    }
    std::string GetFormatName() const override { return {}; }
    std::string GetTitle() const override { return {}; }
    TConnection* GetConnection() const override { return connection_; }
    // The Print command moves the data set to another connection.
    void SetConnection(TConnection* connection) { connection_ = connection; }
    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    // ERangeError "Acqz Export Records: Data out of range" outside 0 .. count - 1.
    TObject* GetRecord(int index) const;

private:
    std::vector<std::unique_ptr<TObject>> records_;
    TConnection* connection_;
};

}  // namespace halvex
