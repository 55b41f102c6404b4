// "Create Group" and "Show Group" on the demo title of the stand-in server,
// headless: a group made from two chosen items with one set as primary, the
// group shown through the show-group manager by barcode (over a connection
// of its own, freed afterwards) and by record id (all groups), and the
// primary separated with its group; the server checked after each step.

#include <gtest/gtest.h>

#include <map>

#include "client/cat/items/groups/item_group_windows.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_test_support.h"
#include "client/opac/item_list_frame.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation.h"
#include "server/client_test_support.h"
#include "server/item_groups_demo.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class GroupWindowsLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        SetSearchUI(searchUI_);
        InstallItemRecordClass();
        server::testing::TClient::Register();
        server_.Catalogue().Circulation().LoadDemo();
        demo_ = server::AddBatchItemDemo(server_.Catalogue());
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, server_.Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
    }
    void TearDown() override
    {
        search_.reset();
        SetConnectionHandler(nullptr);
        UninstallItemRecordClass();
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    TObject* Title(int64_t id)
    {
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 5, 12101, std::to_string(id));
        search_->Execute();
        if (search_->GetResultCount() < 1) return nullptr;
        search_->Refresh(1, "F");
        return dynamic_cast<TObject*>(search_->FindRecord(1));
    }
    std::map<std::string, int32_t> Groups()
    {
        std::map<std::string, int32_t> groups;
        auto* opac = dynamic_cast<IOPACRecord*>(Title(demo_.BookTitle));
        auto items = opac->GetItemIterator();
        for (items->First(); !items->IsDone(); items->Next()) {
            auto* item = dynamic_cast<TItemRecord*>(items->CurrentItem());
            groups[item->GetBarcode()] = item->GetGroupID();
        }
        return groups;
    }
    int32_t IdOf(const std::string& barcode)
    {
        for (const server::TItemCopy& item : server_.Catalogue().GetCopies(demo_.BookTitle).Items)
            if (item.Barcode == barcode) return static_cast<int32_t>(item.Id);
        return -1;
    }
    static void SelectRows(TItemGroupFormBase& form, const std::vector<std::string>& barcodes)
    {
        for (int row = 0; row < form.RowCount(); ++row) {
            const std::string barcode = form.RowItem(row)->GetBarcode();
            form.ItemList->ItemsListView->GetItems().GetItem(row)->SetSelected(
                std::find(barcodes.begin(), barcodes.end(), barcode) != barcodes.end());
        }
    }

    testing_support::TTemporaryUserFolders folders_{"group-windows"};
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    test::TItemUpdateFakes fakes_;
    server::testing::TTestServer server_;
    server::TBatchItemDemo demo_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TAPISearchPtr search_{nullptr, nullptr};
};

TEST_F(GroupWindowsLoopback, CreateShowAndSeparateAGroup)
{
    const std::vector<std::string>& b = demo_.BookItems;
    const int32_t primary = IdOf(b[6]);
    TObject* title = Title(demo_.BookTitle);
    ASSERT_NE(title, nullptr);
    TMARCRec* bib = dynamic_cast<IOPACRecord*>(title)->GetMARCRecord();

    Responder().ExpectForm("TCreateItemGroupForm", [&](TForm& shown) {
        auto& form = dynamic_cast<TCreateItemGroupForm&>(shown);
        if (form.RowCount() == 0) form.FormShow();
        EXPECT_EQ(form.GetCaption().substr(0, 12), "Create Group");
        EXPECT_EQ(form.RowCount(), 8);  // every item: none grouped, none circulating pieces
        SelectRows(form, {b[6], b[7]});
        form.UpdateButtons();
        EXPECT_FALSE(form.SetPrimaryButton->GetEnabled());
        SelectRows(form, {b[6]});
        form.UpdateButtons();
        EXPECT_TRUE(form.SetPrimaryButton->GetEnabled());
        form.SetAsPrimary();
        EXPECT_EQ(form.GetPrimaryID(), primary);
        // The user then picks the other item only; the primary still joins.
        SelectRows(form, {b[7]});
        form.Save();
    });
    TItemGroupWindows(connection_).CreateItemGroup(bib, title, nullptr);
    std::map<std::string, int32_t> groups = Groups();
    EXPECT_EQ(groups[b[6]], primary);
    EXPECT_EQ(groups[b[7]], primary);
    EXPECT_EQ(groups[b[0]], 0);

    // By barcode, over a connection of its own that is freed afterwards.
    TConnectionHandler ownHandler;
    int opened = 0, closed = 0;
    TShowGroupManager byBarcode(
        [&] {
            ++opened;
            return server::testing::LogIn(ownHandler, server_.Port(), "alice", "secret");
        },
        [&](TConnection* connection) {
            ++closed;
            ownHandler.FreeConnection(connection);
        });
    Responder().ExpectForm("TShowItemGroupForm", [&](TForm& shown) {
        auto& form = dynamic_cast<TShowItemGroupForm&>(shown);
        if (form.RowCount() == 0) form.FormShow();
        EXPECT_EQ(form.GetCaption().substr(0, 10), "Show Group");
        EXPECT_FALSE(form.SeparateButton->GetVisible());
        ASSERT_EQ(form.RowCount(), 2);
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(form.ItemList->ItemsListView->GetItems().GetItem(row)->GetChecked(),
                      form.RowItem(row)->GetBarcode() == b[6]);
    }, mrCancel);
    byBarcode.ShowGroupOfBarcode(b[7]);
    EXPECT_EQ(byBarcode.GetGroupID(), primary);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    // All groups of the title; the primary separated takes its group along.
    TShowGroupManager byRecord;
    Responder().ExpectForm("TShowItemGroupForm", [&](TForm& shown) {
        auto& form = dynamic_cast<TShowItemGroupForm&>(shown);
        if (form.RowCount() == 0) form.FormShow();
        EXPECT_EQ(form.GetCaption().substr(0, 15), "Show All Groups");
        EXPECT_EQ(form.GetHelpContext(), 3651);
        ASSERT_EQ(form.RowCount(), 2);
        SelectRows(form, {b[6]});
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                                  TShowItemGroupForm::ConfirmPrimarySeparationMessage);
        form.SeparateItems();
    });
    byRecord.ShowGroupOfRecord(demo_.BookTitle);
    groups = Groups();
    EXPECT_EQ(groups[b[6]], 0);
    EXPECT_EQ(groups[b[7]], 0);
    for (const server::TItemCopy& item : server_.Catalogue().GetCopies(demo_.BookTitle).Items)
        EXPECT_FALSE(server_.Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Item, item.Id));
}

}  // namespace
}  // namespace halvex
