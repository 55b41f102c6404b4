// Print, Save and E-mail of Patron Information against the stand-in's desk:
// one data set per tab of the Activity and Account pages (the current tab in
// the order shown, the others by their date or in the record's order), the
// titles, the masked patron record of the card and MARC pages with its
// e-mail recipient, and the exchange sort of the other tabs.

#include <gtest/gtest.h>

#include <map>

#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/patron_info/patron_export_data.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_account_rules.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/tab_control.h"

namespace halvex {
namespace {

using namespace patinfo_testing;

// Fixture that puts a recorder in place of the program's record output, so a test can look into
// the data set a command hands over. The base class builds a new desk for each test. output_ is
// kept here as well as in the global hook, because the tests read its Calls directly.
class PatInfoOutput : public TPatInfoDeskTest<> {
protected:
    PatInfoOutput() : TPatInfoDeskTest("patinfo-output") {}
    void SetUp() override
    {
        // The desk has to exist before LogIn, which connects to its port. The general parameters
        // listed here are requested on top of those PatInfoLogIn already asks for.
        TPatInfoDeskTest::SetUp();
        LogIn({20012, 20013, 20014, 20019, 20025});
        output_ = std::make_shared<TRecordingRecordOutput>();
        SetRecordOutput(output_);
    }
    void TearDown() override
    {
        // The recorder leaves the global hook first, so it cannot collect output from a later
        // test; the base class then releases the windows, the login and the desk.
        SetRecordOutput(nullptr);
        TPatInfoDeskTest::TearDown();
    }
    // The one data set handed over by the command.
    template <class TData>
    TData* Handed(TCircPatInfoForm& form, int command)
    {
        // Clearing first means only this command's calls count. No call, several calls or a data
        // set of another type all give nullptr. The returned pointer is borrowed from the entry in
        // Calls, so use it before the next Handed or clear.
        output_->Calls.clear();
        form.DoOutput(command);
        if (output_->Calls.size() != 1) return nullptr;
        return dynamic_cast<TData*>(output_->Calls[0].Data.get());
    }
    // The name comes from the loaded activity record, so the form must already have one; the
    // barcode is fixed, which ties this helper to P0021.
    static std::string Title(TCircPatInfoForm& form)
    {
        return "patron record: " + form.GetActivityRecord()->GetPatronName() + "  ID:  P0021";
    }

    std::shared_ptr<TRecordingRecordOutput> output_;
};

TEST_F(PatInfoOutput, ActivityGivesEveryTabTheCurrentInItsShownOrderTheOthersByDate)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->ShowPatronActivity("P0021");
    ASSERT_TRUE(form->GetVisible());
    // The tab is looked up by its category instead of a fixed position. The loop stops at the
    // first match and leaves that tab selected.
    int current = -1;
    for (int i = 0; i < form->ItemsTab->GetTabCount() && current < 0; ++i) {
        form->ItemsTab->SetTabIndex(i);
        if (form->GetCurrentCategory() == 1) current = i;
    }
    ASSERT_GE(current, 0);
    form->ShowActivityCategory(current);
    // With fewer than two rows the comparison of the order below would pass whatever the order
    // was.
    ASSERT_GE(form->ItemsListBox->GetItems().GetCount(), 2);
    // The user's own order: the first column, the other way round.
    form->ItemsListBox->SetSortOrder(TSortOrder::SortOrderDescending);
    form->SortByColumn(0);
    std::vector<TXarPatActivItem*> shown;
    // Selecting every row makes SelectedActivityItems return the whole list, which then serves as
    // the expected order of the current tab.
    for (int r = 0; r < form->ItemsListBox->GetItems().GetCount(); ++r) {
        form->ItemsListBox->SetSelected(r, true);
    }
    shown = form->SelectedActivityItems();

    auto* data = Handed<TExportPatronActivityCombinedData>(*form, cmPrint);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(output_->Calls[0].Kind, "print");
    ASSERT_EQ(data->GetCount(), form->ItemsTab->GetTabCount());
    EXPECT_EQ(data->GetTabIndex(), current);
    // Set 0 is the summary and has its own type, which is why the loop over the remaining tabs
    // starts at 1.
    auto* summary = dynamic_cast<TExportPatronActivitySummaryData*>(data->GetDataSet(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(static_cast<int>(summary->GetItems().size()), form->GetActivityRecord()->GetSummaryCount());
    EXPECT_EQ(summary->GetFormatName(), "Activity Summary");
    EXPECT_EQ(summary->GetTitle(), Title(*form));

    auto* tab = dynamic_cast<TExportPatronActivityData*>(data->GetDataSet(current));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCategory(), 1);
    EXPECT_EQ(tab->GetFormatName(), "Checked Out Activity");
    ASSERT_EQ(tab->GetItems().size(), shown.size());
    // The two vectors hold different pointer types, so they are compared one by one. Equal
    // pointers mean the export refers to the very items the list shows, not to copies.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(tab->GetItems()[i], shown[i]) << i;
    // Every other tab: all its items, earliest date first.
    for (int t = 1; t < data->GetCount(); ++t) {
        if (t == current) continue;
        auto* other = dynamic_cast<TExportPatronActivityData*>(data->GetDataSet(t));
        ASSERT_NE(other, nullptr) << t;
        EXPECT_EQ(other->GetItems().size(), form->GetActivityRecord()->GetList(other->GetCategory())->size());
        // An element of 0 means the category has no export date, so its order goes unchecked.
        // Starting at 1 keeps i - 1 in range and skips lists with fewer than two items. Equal
        // neighbours are accepted.
        const int element = ActivityExportDateElement(other->GetCategory());
        for (size_t i = 1; element != 0 && i < other->GetItems().size(); ++i)
            EXPECT_LE(dynamic_cast<TXarPatActivItem*>(other->GetItems()[i - 1])->DateOf(element),
                      dynamic_cast<TXarPatActivItem*>(other->GetItems()[i])->DateOf(element))
                << other->GetCategory();
    }
    // The page goes on working on its own tab.
    EXPECT_EQ(form->GetCurrentCategory(), 1);
    EXPECT_EQ(form->SelectedActivityItems(), shown);
}

TEST_F(PatInfoOutput, AccountGivesTheSummaryTheShownTabAndTheOthersInRecordOrder)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->ShowPatronAccount("P0021", false);
    ASSERT_TRUE(form->GetVisible());
    TXarPatAccountRecord* record = form->GetAccountRecord();
    ASSERT_NE(record, nullptr);
    int current = -1;
    for (int i = 0; i < form->FinesTab->GetTabCount() && current < 0; ++i) {
        form->FinesTab->SetTabIndex(i);
        if (form->GetAccountCategory() == 6) current = i;
    }
    ASSERT_GE(current, 0);
    // The click handler is called directly, since the loop above has only moved the tab index.
    form->FinesTabClick(current);

    auto* data = Handed<TExportPatronAccountCombinedData>(*form, cmSave);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(output_->Calls[0].Kind, "save");
    ASSERT_EQ(data->GetCount(), form->FinesTab->GetTabCount());
    EXPECT_EQ(data->GetTabIndex(), current);
    auto* summary = dynamic_cast<TExportPatronAccountSummaryData*>(data->GetDataSet(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetItems().size(), record->GetSummaries().size());
    EXPECT_EQ(summary->GetFormatName(), "Account Summary");
    EXPECT_EQ(summary->GetTitle(), "patron record: " + record->GetPatronName() + "  ID:  P0021");
    for (int t = 1; t < data->GetCount(); ++t) {
        auto* tab = dynamic_cast<TExportPatronAccountData*>(data->GetDataSet(t));
        ASSERT_NE(tab, nullptr) << t;
        // The current tab is checked here too: no other sort was chosen on this page, so its shown
        // order is expected to match the record's. Copying the fees into base pointers lets one
        // comparison cover number, identity and order.
        const std::vector<TXarPatAccountItem*> fees = record->GetItemsOfCategory(tab->GetCategory());
        EXPECT_EQ(tab->GetItems(), std::vector<TXarPatDataItem*>(fees.begin(), fees.end())) << t;
        EXPECT_EQ(tab->GetFormatName(), GetFineCodeName(tab->GetCategory()) + " account information");
    }
    EXPECT_EQ(form->GetAccountCategory(), 6);
}

TEST_F(PatInfoOutput, TheCardPageMailsTheMaskedRecordToThePrimaryAddress)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->ShowPatronRecord("P0021");
    ASSERT_NE(form->GetMARCRecord(), nullptr);
    // A PIN, and a second address before the primary one.
    TMARCRec& record = *form->GetMARCRecord();
    record.AppendTag("019", "  ", "\\a 4321");
    record.AppendTag("271", "2 ", "\\a second@example.org");
    record.AppendTag("271", "1 ", "\\a first@example.org");
    // Counted after the append, so the added PIN is expected at index pins - 1: with two such
    // fields it is index 1.
    const int pins = record.CountTags(19);
    auto* data = Handed<TExportSinglePatronMARCRecords>(*form, cmEmail);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(output_->Calls[0].Recipient, PatronEmailRecipient(&record));
    // The literal address is checked only if the record has no further field with these
    // indicators; a patron who came with a primary address of their own may be mailed there
    // instead.
    if (!record.FindTagByIndicators(271, "1 ", 1)) { EXPECT_EQ(output_->Calls[0].Recipient, "first@example.org"); }
    ASSERT_NE(data->GetRecord(0)->GetMARCRecord(), nullptr);
    for (int i = 0; i < pins; ++i)
        EXPECT_EQ(data->GetRecord(0)->GetMARCRecord()->FindTag(19, i)->GetSubfield('a', 0).find("4321"), std::string::npos) << i;
    // Masking must touch the handed-over copy alone, so the window's own record still holds the
    // PIN in clear.
    EXPECT_EQ(record.FindTag(19, pins - 1)->GetSubfield('a', 0), "4321");
    EXPECT_EQ(data->GetFormatName(), "Patron MARC Records");
    // The popup's entries reach the same commands.
    output_->Calls.clear();
    form->PrintMenuItem->Click();
    form->SaveMenuItem->Click();
    ASSERT_EQ(output_->Calls.size(), 2u);
    EXPECT_EQ(output_->Calls[0].Kind, "print");
    EXPECT_EQ(output_->Calls[1].Kind, "save");
}

TEST(PatronExportData, TheExchangeSortPutsTheEarliestFirstAndMayTurnEqualDates)
{
    struct TCase {
        std::vector<int> Dates;
        std::vector<int> Expected;  // indexes into the input
    } cases[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{2, 1, 1}, {2, 1, 0}},
        {{1, 1}, {1, 0}},
        {{}, {}},
    };
    // Dates 2, 1, 1 show the turn: the first 1 moves ahead of the 2, then the second 1 replaces it
    // because equal dates swap too, and the last pass puts the 2 at the end, giving input indexes
    // 2, 1, 0.
    for (const TCase& c : cases) {
        std::vector<std::unique_ptr<TXarPatActivSummary>> owned;
        std::vector<TXarPatDataItem*> items;
        std::map<TXarPatDataItem*, int> dates;
        for (size_t i = 0; i < c.Dates.size(); ++i) {
            owned.push_back(std::make_unique<TXarPatActivSummary>(nullptr, static_cast<int>(i), 0));
            // The input index is stored as the group, so the order can be read back after sorting.
            // owned keeps the objects alive while the sort moves only raw pointers.
            items.push_back(owned.back().get());
            dates[owned.back().get()] = c.Dates[i];
        }
        ExchangeSortByDate(items, [&dates](TXarPatDataItem* item) { return TDateTime(dates[item]); });
        std::vector<int> order;
        for (TXarPatDataItem* item : items) order.push_back(dynamic_cast<TXarPatActivSummary*>(item)->GetGroup());
        EXPECT_EQ(order, c.Expected);
    }
    EXPECT_EQ(ActivityExportDateElement(1), 151);
    EXPECT_EQ(ActivityExportDateElement(5), 155);
    EXPECT_EQ(ActivityExportDateElement(9), 152);
    EXPECT_EQ(ActivityExportDateElement(10), 153);
    EXPECT_EQ(ActivityExportDateElement(13), 0);
    // Category 15 has a message of its own, while 14 falls under the undefined ones; neither needs
    // a connection or items to build its name.
    EXPECT_EQ(TExportPatronActivityData({}, nullptr, "", 15).GetFormatName(), "Lost Activity");
    EXPECT_EQ(TExportPatronActivityData({}, nullptr, "", 14).GetFormatName(), "Undefined Activity");
}

}  // namespace
}  // namespace halvex
