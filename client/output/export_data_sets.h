#pragma once
// The general export data sets windows hand to Print, Save and E-mail:
// several data sets as one (the tabs of a page, with the tab that was
// active) and one displayed patron record. A data set owns what it copies
// and refers to what it lists.

#include <memory>
#include <string>
#include <vector>

#include "client/output/browse_generator.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

// An output text by key (the "PSE" format names), with its English text.
std::string GetPSEText(const std::string& key);

class TExportCombinedData : public TExportDataSet {
public:
    TExportCombinedData(std::vector<std::shared_ptr<TExportDataSet>> dataSets, TConnection* connection, int tabIndex);

    std::string GetFormatName() const { return {}; }
    std::string GetTitle() const override { return {}; }
    std::string GetDescription() const override { return {}; }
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

// One patron MARC record as the window shows it (its own copy).
class TExportSinglePatronMARCRecords : public TExportDataSet {
public:
    TExportSinglePatronMARCRecords(TPartialPtr<TMARCRec> record, TConnection* connection);
    ~TExportSinglePatronMARCRecords() override;

    // "Patron MARC Records".
    std::string GetFormatName() const { return GetPSEText("PSEPatronMARCRecordsFormat"); }
    std::string GetTitle() const override { return "Single Record (see below)"; }
    std::string GetDescription() const override { return GetFormatName(); }
    TConnection* GetConnection() const override { return connection_; }
    int GetRecordCount() const { return 1; }
    const TMARCRec* GetRecord() const { return record_.get(); }

private:
    TPartialPtr<TMARCRec> record_;
    TConnection* connection_;
};

}  // namespace halvex
