// "Reserve Items" by keyboard alone on a real display (real key events)
// against the stand-in's desk, from the focus the window gives: the Active
// page's barcode edit. A barcode typed and Enter archives it; Ctrl+Tab turns
// to the Scheduled page, a barcode on three lists and Enter ask, and All
// activates it on every list. In "Reserves Due" the lent item's barcode and
// Enter list its loan, the focus on the grid. In "Reserves Access"
// "HIST-101" and Enter open "View Reserves" of the course.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/rsrv_access_form.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/circ/reserves/rsrv_due_form.h"
#include "components/halvex_list_view.h"
#include "components/ovel_grid.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/circ_response.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ReservesKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<reserves_testing::TReservesDesk>();
        SetConnectionHandler(&desk_->Handler());
        desk_->Handler().SetCurrentConnection(desk_->Connection());
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return desk_->Connection(); });
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        desk_.reset();
    }
    // The edit holds the selected row's barcode: select it all so typing replaces it.
    static void ClearAndType(TKeyScript& script, const std::string& text)
    {
        script.Keys("End").Keys("shift+Home").Type(text);
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<reserves_testing::TReservesDesk> desk_;
};

TEST_F(ReservesKeyboard, ArchiveByEnter)
{
    TCircRsrvActivateForm* form = ShowReserveItems(desk_->Connection(), TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    const std::string item = desk_->FreeActiveBarcode();
    TKeyScript script;
    script.WaitForWindow("Reserve Items").ExpectFocus("ActiveItemNumEdit");
    ClearAndType(script, item);
    script.WaitFor("Archive enabled for the typed barcode",
                   [form, item] { return form->ActiveItemNumEdit->GetText() == item && form->ArchiveBtn->GetEnabled(); })
        .Keys("Return")
        .WaitFor("the item archived at the server", [this, item] {
            const auto rows = desk_->Rows(item);
            return rows.size() == 1 && rows.front().back() == '1';
        })
        .WaitFor("its row gone", [form] { return form->ActiveItems->GetItems().GetCount() == 2; });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
}

TEST_F(ReservesKeyboard, ActivateAllOnTheScheduledPage)
{
    TCircRsrvActivateForm* form = ShowReserveItems(desk_->Connection(), TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    const std::string item = desk_->ThreeListBarcode();
    const std::string today = FormatDateTime("yyyymmdd", Now());
    TKeyScript script;
    script.WaitForWindow("Reserve Items")
        .ExpectFocus("ActiveItemNumEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the scheduled items", [form] { return form->ScheduledItems->GetItems().GetCount() == 4; })
        .ExpectFocus("ScheduledItemBarcodeEdit");
    ClearAndType(script, item);
    script.WaitFor("Activate enabled", [form] { return form->ActivateBtn->GetEnabled(); })
        .Keys("Return")
        .WaitForWindow("Warning")
        .Keys("alt+a")
        .WaitFor("every list's entry active at the server", [this, item, today] {
            const auto rows = desk_->Rows(item);
            return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [&](const std::string& row) {
                       return row.find(":" + today + ":") != std::string::npos;
                   });
        })
        .WaitFor("the three rows on the Active page", [form] {
            return form->ScheduledItems->GetItems().GetCount() == 1 && form->ActiveEntries().size() == 6;
        });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
}

TEST_F(ReservesKeyboard, DueByItemBarcode)
{
    TCircRsrvDueForm* form = ShowReservesDue(desk_->Connection());
    ASSERT_NE(form, nullptr);
    const std::string item = desk_->LentBarcode();
    TKeyScript script;
    script.WaitForWindow("Reserves Due")
        .ExpectFocus("ItemNumEdit")
        .Type(item)
        .Keys("Return")
        .WaitFor("the lent item's loan listed", [form] { return form->Entries().size() == 1; })
        .ExpectFocus("LogGrid");
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    EXPECT_EQ(form->LogGrid->GetCells(1, 0), "P0092");
}

TEST_F(ReservesKeyboard, AccessByCourseNumber)
{
    ASSERT_NE(ShowReservesAccess(desk_->Connection()), nullptr);
    const auto view = [] {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* w = dynamic_cast<TCircReservesForm*>(form); w && w->GetVisible()) return w;
        return static_cast<TCircReservesForm*>(nullptr);
    };
    TKeyScript script;
    script.WaitForWindow("Reserves Access")
        .ExpectFocus("NumberEdit")
        .Type("HIST-101")
        .Keys("Return")
        .WaitFor("View Reserves of HIST-101", [view] { return view() && view()->ItemsListView->GetItems().GetCount() == 4; })
        .WaitForWindow("View Reserves - Course: HIST-101");
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    EXPECT_EQ(CurrentReservesAccessForm(), nullptr);
}

}  // namespace
}  // namespace halvex
