// Patron Information on a real X display: one screenshot per page (the
// card, the masked MARC record, the activity on Checked Out, the account)
// of the demo's activity patron against the stand-in's desk.

#include <gtest/gtest.h>

#include "client/circ/circ_record_extraction_dialog.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"

namespace halvex {
namespace {

class PatInfoScreenshot : public circ_screenshot::TScreenshotTest {};

TEST_F(PatInfoScreenshot, EveryPage)
{
    patinfo_testing::TPatInfoDesk desk;
    auto link = patinfo_testing::PatInfoLogIn(desk.Port());
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link->Connection());
    form->ShowPatronRecord("P0021");
    ASSERT_TRUE(form->GetVisible());
    Shoot(*form, "patron_information_card", 400, 300, false);
    form->PatronInfoPageControl->SetActivePage(form->MARCTabSheet);
    Shoot(*form, "patron_information_marc", 400, 300, false);
    form->PatronInfoPageControl->SetActivePage(form->ActivityTabSheet);
    form->PatronInfoPageControl->OnChange(form->PatronInfoPageControl);
    for (int i = 0; i < form->ItemsTab->GetTabCount(); ++i) {
        form->ItemsTab->SetTabIndex(i);
        if (form->GetCurrentCategory() == 1) break;
    }
    form->ShowActivityCategory(form->ItemsTab->GetTabIndex());
    ASSERT_EQ(form->GetCurrentCategory(), 1);
    Shoot(*form, "patron_information_activity", 400, 300, false);
    form->PatronInfoPageControl->SetActivePage(form->AccountTabSheet);
    form->PatronInfoPageControl->OnChange(form->PatronInfoPageControl);
    Shoot(*form, "patron_information_account", 400, 300, false);
    form->Release();
}

// Extract To File's "Check Out Date Range" for the demo's date-range patron.
TEST_F(PatInfoScreenshot, CheckOutDateRange)
{
    patinfo_testing::TPatInfoDesk desk;
    auto link = patinfo_testing::PatInfoLogIn(desk.Port());
    auto* dialog = ui::Create<TCircRecordExtractionDialog>(&ui::Application());
    dialog->SetConnection(&link->Connection());
    dialog->LoadPatron("P0022");
    dialog->StartDate->SetDate(EncodeDate(2026, 11, 20));
    dialog->EndDate->SetDate(EncodeDate(2026, 12, 13));
    Shoot(*dialog, "check_out_date_range", 150, 60);
    dialog->Release();
}

}  // namespace
}  // namespace halvex
