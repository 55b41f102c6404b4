// "Patron Information": Print, Save and E-mail. The window builds the data
// set of the page it shows and hands it to the shared record printer, file
// saver or e-mailer; what leaves the window never holds a secret.

#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/patron_info/patron_export_data.h"
#include "client/output/record_output.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_account_rules.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/tab_control.h"

namespace halvex {

using namespace ui;

namespace {

// The items of the rows in the order the list shows them; row n holds the
// number of its item in the category's list.
template <class TItem>
std::vector<TXarPatDataItem*> DisplayedItems(TMultiColumnListBox& list, const std::vector<TItem*>& items)
{
    std::vector<TXarPatDataItem*> shown;
    for (int row = 0; row < list.GetItems().GetCount(); ++row) {
        // The row's object is no address but the item's number stored in the pointer. In a list of
        // three, rows holding 2, 0, 1 give items 2, 0, 1 in that order. A negative number turns
        // into a huge size_t, so the test below drops it just like one past the end.
        const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(list.GetItems().GetObject(row)));
        if (index < items.size()) shown.push_back(items[index]);
    }
    return shown;
}

}  // namespace

// The page on show decides what goes out; card and MARC page give the same data. Null means there
// is nothing to output, and DoOutput then stops.
std::shared_ptr<TExportDataSet> TCircPatInfoForm::CreateExportData()
{
    const int page = PatronInfoPageControl->GetActivePageIndex();
    if (page == piCard || page == piMARC) {
        if (!marc_) return nullptr;
        // The data set refers to a masked copy the window keeps until the next output.
        outputRecord_ = marc_->Clone();
        // Mask changes the record it is given, so it gets the clone; marc_ keeps the values the
        // server sent.
        TPatronSecrets::Mask(*outputRecord_);
        return std::make_shared<TExportSinglePatronMARCRecords>(outputRecord_.get(), Connection);
    }
    if (page == piActivity) return CreateActivityExportData();
    if (page == piAccount) return CreateAccountExportData();
    return nullptr;
}

std::shared_ptr<TExportDataSet> TCircPatInfoForm::CreateActivityExportData()
{
    TXarPatronActivityRecord* record = GetActivityRecord();
    if (!record || activityTabs_.empty()) return nullptr;
    const std::string title = name_ + "  ID:  " + barcode_;
    const int current = ItemsTab->GetTabIndex();
    std::vector<std::shared_ptr<TExportDataSet>> tabs;
    for (size_t i = 0; i < activityTabs_.size(); ++i) {
        const int category = activityTabs_[i]->GetCategory();
        std::vector<TXarPatDataItem*> items;
        // A category without a list still gets a data set, an empty one. Skipping it would shift
        // the later tabs, and current would point at the wrong one.
        if (TActivityItemList* list = record->GetList(category))
            for (const auto& item : *list) items.push_back(item.get());
        if (category == 0) {
            tabs.push_back(std::make_shared<TExportPatronActivitySummaryData>(std::move(items), Connection, title));
            continue;
        }
        // The list box holds the rows of the current tab only, so only that tab can follow the
        // order on screen. The others are sorted by the date element of their category.
        if (static_cast<int>(i) == current) items = DisplayedItems(*ItemsListBox, items);
        else SortActivityItemsByDate(items, ActivityExportDateElement(category));
        tabs.push_back(std::make_shared<TExportPatronActivityData>(std::move(items), Connection, title, category));
    }
    return std::make_shared<TExportPatronActivityCombinedData>(std::move(tabs), Connection, current);
}

// Works like the activity export, one data set per tab in tab order, but the tabs not on show keep
// the order in which the record gives their fees.
std::shared_ptr<TExportDataSet> TCircPatInfoForm::CreateAccountExportData()
{
    TXarPatAccountRecord* record = GetAccountRecord();
    if (!record || accountTabs_.empty()) return nullptr;
    const std::string title = name_ + "  ID:  " + barcode_;
    const int current = FinesTab->GetTabIndex();
    std::vector<std::shared_ptr<TExportDataSet>> tabs;
    for (size_t i = 0; i < accountTabs_.size(); ++i) {
        const int category = accountTabs_[i]->GetCategory();
        if (category == 0) {
            std::vector<TXarPatDataItem*> summaries;
            for (const auto& summary : record->GetSummaries()) summaries.push_back(summary.get());
            tabs.push_back(std::make_shared<TExportPatronAccountSummaryData>(std::move(summaries), Connection, title));
            continue;
        }
        // DisplayedItems takes the row numbers as positions in this vector, so it must have the
        // same order as the one the list was filled from.
        const std::vector<TXarPatAccountItem*> fees = record->GetItemsOfCategory(category);
        std::vector<TXarPatDataItem*> items =
            static_cast<int>(i) == current ? DisplayedItems(*AccountItems, fees)
                                           : std::vector<TXarPatDataItem*>(fees.begin(), fees.end());
        tabs.push_back(std::make_shared<TExportPatronAccountData>(std::move(items), Connection, title, category));
    }
    return std::make_shared<TExportPatronAccountCombinedData>(std::move(tabs), Connection, current);
}

void TCircPatInfoForm::DoOutput(int command)
{
    // Without an installed output the command does nothing, and no data set is built.
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    std::shared_ptr<TExportDataSet> data = CreateExportData();
    if (!data) return;
    // For e-mail the recipient is read from marc_, not from the masked copy; the pointer passed is
    // null while no patron record is loaded.
    if (command == cmPrint) output->Print(std::move(data), false);
    else if (command == cmSave) output->Save(std::move(data), false);
    else if (command == cmEmail) output->EmailTo(std::move(data), PatronEmailRecipient(marc_.get()));
}

void TCircPatInfoForm::DepositAccountSearchActionExecute()
{
    // Does nothing when no account dialogs are installed.
    if (auto dialogs = GetPatronAccountDialogs()) dialogs->SearchDepositAccounts(Connection, barcode_);
}

}  // namespace halvex
