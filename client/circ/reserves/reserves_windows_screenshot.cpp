// The reserves windows on a real X display: "Reserve Items" of the Main
// Library, its Active and its Scheduled page; "Reserves Due" with the lent
// item's entry and its details; "View Reserves" of HIST-101 and "Reserves
// Access"; "Create Reserve List" with two instructors and "Create Reserve
// Item" adding one barcode after the other and changing several items.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/rsrv_access_form.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/circ/reserves/rsrv_dialogs.h"
#include "client/circ/reserves/rsrv_due_form.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/reserve_messages.h"
#include "components/halvex_list_view.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Adds nothing to the base fixture but its name, which groups the tests below. They call handlers
// directly instead of sending keys, and check the contents before a shot so that a picture of an
// empty window cannot pass.
class ReservesScreenshot : public circ_screenshot::TScreenshotTest {};

TEST_F(ReservesScreenshot, ReserveItemsBothPages)
{
    reserves_testing::TReservesDesk desk;
    TCircRsrvActivateForm* form = ShowReserveItems(desk.Connection(), TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ActiveItems->GetItems().GetCount(), 3);
    Shoot(*form, "reserve_items_active", 400, 250, false);
    ExpectTextsWhole({form->ArchiveBtn, form->DeleteBtn, form->ActiveItemNumLabel, form->ActiveLabel});
    // The window is already open, so this call reuses it and turns the page. That is why form can
    // still be used afterwards and is released once.
    ShowReserveItems(desk.Connection(), TCircRsrvActivateForm::kScheduledPage);
    ASSERT_EQ(form->ScheduledItems->GetItems().GetCount(), 4);
    Shoot(*form, "reserve_items_scheduled", 400, 250, false);
    ExpectTextsWhole({form->ActivateBtn, form->DeActiveItemNumLabel, form->DeActiveLabel});
    form->Release();
}

TEST_F(ReservesScreenshot, ReservesDueWithResults)
{
    reserves_testing::TReservesDesk desk;
    TCircRsrvDueForm* form = ShowReservesDue(desk.Connection());
    ASSERT_NE(form, nullptr);
    // Taken before the search, to show the window with its result area still empty.
    Shoot(*form, "reserves_due_search", 300, 60, false);
    form->ItemNumEdit->SetText(desk.LentBarcode());
    // Calls the button's handler directly. The entry is counted on the next line without any wait,
    // so the search has to be finished when the handler returns.
    form->SearchBtnClick(nullptr);
    ASSERT_EQ(form->Entries().size(), 1u);
    Shoot(*form, "reserves_due_results", 400, 250, false);
    ExpectTextsWhole({form->SearchBtn, form->CancelBtn, form->ItemBarcodeLabel, form->SearchTime, form->SearchDate});
    form->Release();
}

TEST_F(ReservesScreenshot, ViewReservesAndReservesAccess)
{
    reserves_testing::TReservesDesk desk;
    // 210 is the number the access window uses for a course number, and false asks for the current
    // lists.
    TCircReservesForm* form = ShowReserves(desk.Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ItemsListView->GetItems().GetCount(), 4);
    Shoot(*form, "view_reserves", 480, 400, false);
    ExpectTextsWhole({form->CourseDeleteBtn, form->CourseArchiveBtn, form->ItemDeleteBtn, form->ItemArchiveBtn,
                      form->SelectAllBtn});
    TCircRsrvAccessForm* access = ShowReservesAccess(desk.Connection());
    // Set after the window is shown, because FormShow empties the edit.
    access->NumberEdit->SetText("HIST-101");
    Shoot(*access, "reserves_access", 200, 100, false);
    ExpectTextsWhole({access->NumberLabel, access->CurrentRadio, access->ArchivedRadio, access->ItemRadio,
                      access->InstructorRadio, access->CourseRadio, access->OKBtn, access->CancelBtn});
    access->Release();
    form->Release();
}

TEST_F(ReservesScreenshot, TheListAndItemDialogs)
{
    reserves_testing::TReservesDesk desk;
    // Created by hand and shown with Show, so control comes back here for the shot while the
    // dialog is open.
    auto* list = ui::Create<TCircRsrvAddForm>(&ui::Application());
    list->SetConnection(desk.Connection());
    list->LoadHeader(nullptr);
    // Each barcode goes through the edit and the Add handler, as a user would enter it, so the
    // picture has two instructors in the list.
    for (const char* barcode : {"P0001", "P0002"}) {
        list->InstructorEdit->SetText(barcode);
        list->AddButtonClick(nullptr);
    }
    list->CourseEdit->SetText("GEO-300");
    list->SectionEdit->SetText("A");
    list->TitleEdit->SetText("Maps and Places");
    // Called outright so that the check on the next line does not depend on the edits' change
    // events.
    list->UpdateOK();
    ASSERT_TRUE(list->OKBtn->GetEnabled());
    list->Show();
    Shoot(*list, "create_reserve_list", 300, 200, false);
    ExpectTextsWhole({list->InstructorLabel, list->AddButton, list->DeleteButton, list->CourseLabel,
                      list->SectionLabel, list->TitleLabel, list->OKBtn, list->CancelBtn});
    list->Release();

    TCircReservesForm* form = ShowReserves(desk.Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    // Opens the item dialog and returns with it still up, which lets the next line fetch it.
    form->ItemAddBtnClick(nullptr);
    TCircRsrvItemForm* add = CurrentAddReserveItemForm();
    ASSERT_NE(add, nullptr);
    // A selected entry in the combo shows that the dialog was filled before its picture is taken.
    ASSERT_GE(add->ItemCombo->GetItemIndex(), 0);
    add->ItemNumEdit->SetText(desk.FreeActiveBarcode());
    Shoot(*add, "create_reserve_item", 300, 180, false);
    ExpectTextsWhole({add->ItemNumLabel, add->ItemLabel, add->LocationLabel, add->PeriodLabel, add->ToLabel,
                      add->AllowReqCheck, add->OKBtn, add->CancelBtn});
    add->Release();

    // The same form class in its mode for several items. It gets a blank entry, and both entry and
    // mode are set before Show so that the window appears in its final state. The entry is a local
    // that stays in scope until the form has been released.
    auto* several = ui::Create<TCircRsrvItemForm>(&ui::Application());
    several->SetConnection(desk.Connection());
    TXarReserveReqItemData entry;
    several->SetEntry(&entry);
    several->SetMode(TCircRsrvItemForm::kModifySeveral);
    several->Show();
    Shoot(*several, "modify_reserve_items", 300, 180, false);
    several->Release();
    form->Release();
}

}  // namespace
}  // namespace halvex
