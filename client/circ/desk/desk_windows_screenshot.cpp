// The desk's dialogs on a real X server, one PNG each beside the build
// output: "Messages" with fines and a patron to look at, "Information" with
// a wrapped note, "Patron Access" for a check-out. Runs under xvfb-run;
// skips without a display.

#include <gtest/gtest.h>

#include "client/app/windows/windows_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/patron_access.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class DeskScreenshot : public circ_screenshot::TScreenshotTest {
};

TEST_F(DeskScreenshot, Messages)
{
    auto* form = ui::Create<TCircMessageDisplayForm>(&ui::Application());
    form->AddMessage("Patron owes 12.50 in fines");
    form->AddMessage("Fay Owing has a message waiting at the desk");
    form->CloseOnly = false;
    form->ShowAcceptWaive = true;
    form->ShowViewPatron = true;
    Shoot(*form, "circ_messages");
}

TEST_F(DeskScreenshot, Information)
{
    TCircInfoForm* form = SharedCircInfoForm(&ui::Application());
    form->SetSubject("Loan");
    TItemDataList lines;
    lines.push_back(std::make_unique<TItemData>("Title", "Emma / Jane Austen"));
    lines.push_back(std::make_unique<TItemData>("Item Barcode", "39000004"));
    lines.push_back(std::make_unique<TItemData>("Due Date", "12/29/2026 11:59:00 PM"));
    lines.push_back(std::make_unique<TItemData>(
        "Note", "Returned with a damaged cover; the patron was told the repair is charged when the item is "
                "checked in again & the bill goes out with the next overdue notice."));
    lines.push_back(std::make_unique<TItemData>("Renewals", "1 of 2"));
    form->Show();
    form->SetItems(lines);
    Shoot(*form, "circ_information");
}

TEST_F(DeskScreenshot, PatronAccess)
{
    windows_test::TCurrentDemoConnection connection({});
    auto* form = ui::Create<TPatronAccessForm>(&ui::Application());
    form->AccessKind = pakCheckOut;
    form->Show();
    ui::testing::Type(form->PatronBarcodeEdit, "P0001");
    Shoot(*form, "circ_patron_access");
}

}  // namespace
}  // namespace halvex
