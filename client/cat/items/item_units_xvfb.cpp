// The units windows on a real X server (run under xvfb-run), logged in to
// the stand-in server as alice with its demo serial: screenshots of the
// Units group, the Acquisitions and Barcode History tabs, the units editor
// (also on a serial numbered by volume, number, year and month), both
// search windows and "Change Item Order" beside the build output; the search by typed ranges and opening a
// found item by keys; a title's units reordered by keys; and an issue given
// its volume, number, year and month by keys in the units editor.

#include <gtest/gtest.h>

#include "client/cat/items/change_item_order.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_search_form.h"
#include "client/cat/items/item_search_manager.h"
#include "client/cat/items/item_units_editor.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/holdings_records.h"
#include "server/catalogue/item_units.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ItemUnitsXvfb : public TItemXvfbTest {
protected:
    ItemUnitsXvfb() : TItemXvfbTest("itemunitsxvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        if (IsSkipped()) return;
        server::testing::TClient::Register();
        InstallItemRecordClass();
        serial_ = server::AddDemoUnitsSerial(StartServer());
        LogIn({pkGeneral, pkCirculation});
    }
    void TearDown() override
    {
        search_.reset();
        TItemXvfbTest::TearDown();
        UninstallItemRecordClass();
        SetMARCRecordFactory(nullptr);
    }
    // The title's OPAC record with its holdings and items.
    IOPACRecord* Title()
    {
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 5, 12101,
                                               std::to_string(serial_.Title));
        search_->Execute();
        if (search_->GetResultCount() < 1) return nullptr;
        search_->Refresh(1, "F");
        return dynamic_cast<IOPACRecord*>(search_->FindRecord(1));
    }
    int32_t StoredOrder(int64_t id)
    {
        auto probe = MakePartial<TItemRecord>();
        probe->SetItemID(static_cast<int32_t>(id));
        TRecordManager manager(SearchConnectionOf(*connection_), std::move(probe), std::make_shared<TMessageSink>());
        manager.OpenRecord();
        return dynamic_cast<TItemRecord&>(*manager.GetRecord()).GetDisplayOrder();
    }

    // Item Information on one item of the demo serial numbered by volume,
    // number, year and month.
    TItemInformationForm* ShowSerialIssue(int64_t server::TDemoSerialIssues::*which)
    {
        const server::TDemoSerialIssues issues = server::AddDemoSerialIssues(server_->Catalogue());
        return TItemInformationForm::ShowItem(std::to_string(issues.*which), "128", connection_, nullptr, nullptr);
    }

    server::TDemoUnitsSerial serial_;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
};

using ItemUnitsScreenshot = ItemUnitsXvfb;
using ItemUnitsKeyboard = ItemUnitsXvfb;

TEST_F(ItemUnitsScreenshot, UnitsGroupEditorSearchResultsAndChangeItemOrder)
{
    TItemInformationForm* item =
        TItemInformationForm::ShowItem(std::to_string(serial_.Items[0]), "128", connection_, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    item->EditItem();
    IOPACRecord* title = Title();
    ASSERT_NE(title, nullptr);
    TKeyScript script;
    script.WaitForWindow("Item Information").Pause(300).Do([item] { Shoot(*item, "item_units_group"); });
    for (ui::TTabSheet* sheet : {item->AcquisitionsTabSheet, item->BarcodeHistoryTabSheet})
        script.Do([item, sheet] { item->ItemPageControl->SetActivePage(sheet); })
            .Pause(200)
            .Do([item, sheet] { Shoot(*item, "item_" + sheet->GetName()); });
    script.Do([item] {
        auto* editor = ui::Create<TItemUnitsEditor>(item);
        editor->SetHoldingsRecord(item->GetHoldingsRecord());
        editor->SelectPatternByLink(1);
        editor->SetEnumerationValues({"1"});
        editor->SetChronologyValues({"2023"});
        editor->Show();
        Shoot(*editor, "item_units_editor");
        ui::TComponent::Free(editor);
    });
    script.Do([this] {
        auto* search = ui::Create<TItemSearchForm>(&ui::Application(), connection_);
        search->SetRecordId(std::to_string(serial_.Title));
        search->MinEnumEdit->SetText("1");
        search->MaxEnumEdit->SetText("2");
        search->MinChronoEdit->SetText("2024");
        search->Show();
        Shoot(*search, "item_units_search");
        search->RunSearch();
        ASSERT_NE(search->GetResultsForm(), nullptr);
        Shoot(*search->GetResultsForm(), "item_units_search_results");
    });
    script.Do([this, title] {
        auto manager = std::make_shared<TChangeItemOrderManager>(connection_, *title, nullptr);
        auto* order = ui::Create<TChangeItemOrderForm>(&ui::Application(), manager->GetSets(), manager);
        order->Show();
        Shoot(*order, "change_item_order");
        ui::TComponent::Free(order);
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// The frames of pattern v., no., (year), (month): two enumeration boxes, the
// year with its arrows and the month list.
TEST_F(ItemUnitsScreenshot, TheEditorOfASerialByVolumeNumberYearAndMonth)
{
    TItemInformationForm* item = ShowSerialIssue(&server::TDemoSerialIssues::Issue);
    ASSERT_NE(item, nullptr);
    TKeyScript script;
    script.WaitForWindow("Item Information").Do([item] {
        auto* editor = ui::Create<TItemUnitsEditor>(item);
        editor->SetHoldingsRecord(item->GetHoldingsRecord());
        editor->SelectPatternByLink(1);
        editor->SetEnumerationValues({"12", "3"});
        editor->SetChronologyValues({"2005", "03"});
        editor->Show();
        EXPECT_EQ(editor->ChronologyFrame->SecondLevelChronologyCombo->GetText(), "Mar.");
        Shoot(*editor, "item_units_editor_issues");
        ui::TComponent::Free(editor);
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the editor's first focus: Tab to the volume, "12", Tab, "3", Tab,
// "2005" over the current year, Tab to the month list, Down to March and
// Enter saves the item's lists.
TEST_F(ItemUnitsKeyboard, AnIssuesVolumeNumberYearAndMonthAreGivenByKeys)
{
    TItemInformationForm* item = ShowSerialIssue(&server::TDemoSerialIssues::Blank);
    ASSERT_NE(item, nullptr);
    item->EditItem();
    ASSERT_TRUE(item->UnitsEditBtn->GetEnabled());
    TKeyScript script;
    script.WaitForWindow("Item Units Editor")
        .ExpectFocus("PatternCombo")
        .Keys("Tab")
        .ExpectFocus("FirstLevelEnumerationCombo")
        .Type("12")
        .Keys("Tab")
        .ExpectFocus("SecondLevelEnumerationCombo")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("FirstLevelChronologyCombo")
        .Type("2005")
        .Keys("Tab")
        .ExpectFocus("SecondLevelChronologyCombo")
        .Keys("Down")
        .Keys("Down")
        .Keys("Return");
    script.Start();
    item->EditUnitsClick();
    EXPECT_TRUE(script.Finish());
    TItemRecord& record = item->GetItemRecord();
    EXPECT_EQ(record.GetPatternLink(), 1);
    EXPECT_EQ(record.GetEnumerationValues(), (std::vector<std::string>{"12", "3"}));
    // The editor hands back month 3; the item stores its chronology padded.
    EXPECT_EQ(record.GetChronologyValues(), (std::vector<std::string>{"2005", "03"}));
}

TEST_F(ItemUnitsKeyboard, RangesTypedFindTheItemsAndDownEnterOpensOne)
{
    auto marc = MakePartial<TMARCRec>();
    marc->AppendTag("001", "", std::to_string(serial_.Title));
    TItemSearchResultsForm* results = nullptr;
    TKeyScript script;
    script.WaitForWindow("Item Units Search")
        .ExpectFocus("MinEnumEdit")
        .Type("1")
        .Keys("Tab")
        .ExpectFocus("MaxEnumEdit")
        .Type("2")
        .Keys("Return")
        .WaitForWindow("Item Units Search Results")
        .ExpectFocus("ItemTree")
        .Do([&] {
            for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
                if (auto* form = dynamic_cast<TItemSearchResultsForm*>(ui::Application().GetComponent(i))) results = form;
        })
        .WaitFor("the rows", [&] { return results && results->GetResults().size() == 30; })
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Item Information")
        .WaitFor("the second row's item",
                 [&] { return TItemInformationForm::FindItemWindow(std::to_string(serial_.Items[1]), "128") != nullptr; });
    script.Start();
    ShowItemUnitsSearch(&ui::Application(), connection_, marc.get());
    EXPECT_TRUE(script.Finish());
}

TEST_F(ItemUnitsKeyboard, TheFirstUnitsMoveDownAndApplyByKeys)
{
    IOPACRecord* title = Title();
    ASSERT_NE(title, nullptr);
    int refreshed = 0;
    TKeyScript script;
    script.WaitForWindow("Change Item Order")
        .ExpectFocus("UnitsTree")
        .Keys("ctrl+Down")
        .Keys("Tab")
        .ExpectFocus("ApplyButton")
        .Keys("Return")
        .WaitFor("the items refreshed", [&] { return refreshed == 1; });
    script.Start();
    ShowChangeItemOrder(connection_, *title, [&] { ++refreshed; });
    EXPECT_TRUE(script.Finish());
    // Volume 1 2024 first, 2023 second.
    EXPECT_EQ(StoredOrder(serial_.Items[5]), 0);
    EXPECT_EQ(StoredOrder(serial_.Items[0]), 1);
    EXPECT_EQ(StoredOrder(serial_.Items[10]), 2);
}

}  // namespace
}  // namespace halvex
