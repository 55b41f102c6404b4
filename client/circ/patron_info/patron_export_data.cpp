/*
 * Supplies the titles, format names and date order of the data sets that patron information hands
 * to its output commands. The base class holds the items, connection and title, and the activity
 * and account classes add a category that selects the format name. For activity,
 * ActivityExportDateElement turns a category into a date element, which SortActivityItemsByDate
 * uses to reorder the list in place through ExchangeSortByDate.
 */
#include "client/circ/patron_info/patron_export_data.h"

#include <utility>

#include "client/circ/patron_info/categ_info.h"
#include "client/circ/circ_modules.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/new_messages.h"

namespace halvex {

TExportPatronData::TExportPatronData(std::vector<TXarPatDataItem*> items, TConnection* connection, std::string title)
    : items_(std::move(items)), connection_(connection), title_(std::move(title))
{
}

std::string TExportPatronData::GetTitle() const { return GetCircModuleText("PatronRecord") + ": " + title_; }

TExportPatronActivityData::TExportPatronActivityData(std::vector<TXarPatDataItem*> items, TConnection* connection,
                                                     std::string title, int category)
    : TExportPatronData(std::move(items), connection, std::move(title)), category_(category)
{
}

std::string TExportPatronActivityData::GetFormatName() const
{
    std::string text;
    switch (category_) {
    case 15: text = GetNewMessage("PatronActivityLost"); break;
    case 16: text = GetNewMessage("PatronActivityDamaged"); break;
    case 19: text = GetNewMessage("PatronActivityInTransit"); break;
    case 0:
    case 7:
    case 8:
    case 14: text = "Undefined"; break;
    // The range check lets only 1 to 19 reach the category lookup, so 20 or a negative number
    // reads as undefined. Category 1 takes its tab name and becomes "Checked Out Activity".
    default: text = category_ > 0 && category_ < 20 ? TActivCategInfo(nullptr, category_).GetTabName() : "Undefined";
    }
    return text + " " + GetCircModuleText("PatronActivity");
}

TExportPatronAccountData::TExportPatronAccountData(std::vector<TXarPatDataItem*> items, TConnection* connection,
                                                   std::string title, int category)
    : TExportPatronData(std::move(items), connection, std::move(title)), category_(category)
{
}

std::string TExportPatronAccountData::GetFormatName() const
{
    return GetFineCodeName(category_) + " " + GetPSEText("PSEAccountInformation");
}

std::string TExportPatronActivitySummaryData::GetFormatName() const
{
    return GetCircModuleText("PatronActivity") + " " + GetCircModuleText("PatronSummary");
}

std::string TExportPatronAccountSummaryData::GetFormatName() const
{
    return GetCircModuleText("PatronAccount") + " " + GetCircModuleText("PatronSummary");
}

int ActivityExportDateElement(int category)
{
    switch (category) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
    case 17:
    case 18: return 151;
    case 5:
    case 6: return 155;
    case 9: return 152;
    case 10: return 153;
    default: return 0;
    }
}

void ExchangeSortByDate(std::vector<TXarPatDataItem*>& items, const std::function<TDateTime(TXarPatDataItem*)>& date)
{
    // After pass i the earliest remaining date stands at i. Because <= also swaps equal dates, the
    // sort is not stable: two items of the same date come out reversed. Empty and single-item
    // lists stay as they are.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (date(items[j]) <= date(items[i])) std::swap(items[i], items[j]);
}

void SortActivityItemsByDate(std::vector<TXarPatDataItem*>& items, int dateElement)
{
    // Categories without an export date keep the order they came in.
    if (dateElement == 0) return;
    ExchangeSortByDate(items, [dateElement](TXarPatDataItem* item) {
        // An item of another type counts as date 0 instead of being dereferenced as null.
        const auto* activity = dynamic_cast<TXarPatActivItem*>(item);
        return activity ? activity->DateOf(dateElement) : TDateTime(0);
    });
}

}  // namespace halvex
