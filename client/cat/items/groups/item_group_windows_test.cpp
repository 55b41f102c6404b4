// "Create Group" and "Show Group" on the demo title of the stand-in server,
// headless: a group made from two chosen items with one set as primary, the
// group shown through the show-group manager by barcode (over a connection
// of its own, freed afterwards) and by record id (all groups), and the
// primary separated with its group; the server checked after each step.

#include <gtest/gtest.h>

#include <map>

#include "client/cat/items/groups/item_group_windows.h"
#include "client/cat/items/item_group_test_support.h"
#include "client/opac/holdings/item_list_frame.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class GroupWindowsLoopback : public test::TBatchItemDemoTest {
protected:
    GroupWindowsLoopback() : TBatchItemDemoTest("group-windows") {}
    std::map<std::string, int32_t> Groups() { return TBatchItemDemoTest::Groups(demo_.BookTitle); }
    int32_t IdOf(const std::string& barcode) { return TBatchItemDemoTest::IdOf(demo_.BookTitle, barcode); }
    static void SelectRows(TItemGroupFormBase& form, const std::vector<std::string>& barcodes)
    {
        for (int row = 0; row < form.RowCount(); ++row) {
            const std::string barcode = form.RowItem(row)->GetBarcode();
            form.ItemList->ItemsListView->GetItems().GetItem(row)->SetSelected(
                std::find(barcodes.begin(), barcodes.end(), barcode) != barcodes.end());
        }
    }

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
    EXPECT_FALSE(AnyLocked(demo_.BookTitle));
}

}  // namespace
}  // namespace halvex
