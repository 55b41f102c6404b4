#pragma once
// What Print, Save and E-mail of Patron Information produce on its
// Activity and Account pages: one data set per tab (the summary entries on
// the Summary, the items on the others), combined with the index of the
// tab that was shown. The data sets list the window's entries without
// owning them.

#include <functional>
#include <string>
#include <vector>

#include "client/output/export/export_data_sets.h"
#include "utilities/date_time.h"

namespace halvex {

class TXarPatDataItem;

class TExportPatronData : public TExportDataSet {
public:
    // title: the patron's name, "  ID:  " and the barcode.
    TExportPatronData(std::vector<TXarPatDataItem*> items, TConnection* connection, std::string title);

    // "patron record: " and the title.
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<TXarPatDataItem*>& GetItems() const { return items_; }

private:
    std::vector<TXarPatDataItem*> items_;
    TConnection* connection_;
    std::string title_;
};

class TExportPatronActivityData : public TExportPatronData {
public:
    TExportPatronActivityData(std::vector<TXarPatDataItem*> items, TConnection* connection, std::string title,
                              int category);
    // The category's text and "Activity" ("Undefined" for 0, 7, 8, 14 and
    // numbers outside 0-19).
    std::string GetFormatName() const override;
    int GetCategory() const { return category_; }

private:
    int category_;
};

class TExportPatronAccountData : public TExportPatronData {
public:
    TExportPatronAccountData(std::vector<TXarPatDataItem*> items, TConnection* connection, std::string title,
                             int category);
    // The fine code's name and "account information".
    std::string GetFormatName() const override;
    int GetCategory() const { return category_; }

private:
    int category_;
};

class TExportPatronActivitySummaryData : public TExportPatronData {
public:
    using TExportPatronData::TExportPatronData;
    std::string GetFormatName() const override;
};

class TExportPatronAccountSummaryData : public TExportPatronData {
public:
    using TExportPatronData::TExportPatronData;
    std::string GetFormatName() const override;
};

class TExportPatronActivityCombinedData : public TExportCombinedData {
public:
    using TExportCombinedData::TExportCombinedData;
};

class TExportPatronAccountCombinedData : public TExportCombinedData {
public:
    using TExportCombinedData::TExportCombinedData;
};

// The date element a category's items are printed by when its tab is not
// the one shown: due date (151), request expiry (155), dispute date (152),
// waive date (153); 0 for categories kept in the record's order.
int ActivityExportDateElement(int category);
// Orders by an exchange sort, earliest first: for each position every later
// item whose date is not later than the one at the position is swapped in.
// Items with equal dates may change their order.
void ExchangeSortByDate(std::vector<TXarPatDataItem*>& items, const std::function<TDateTime(TXarPatDataItem*)>& date);
// The same by the activity items' date element (0: left as they are).
void SortActivityItemsByDate(std::vector<TXarPatDataItem*>& items, int dateElement);

}  // namespace halvex
