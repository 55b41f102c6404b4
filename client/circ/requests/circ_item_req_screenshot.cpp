// The request windows on a real X display: "View Requests" of the demo's
// queue of four, and "New Request" on its options and summary pages.

#include <gtest/gtest.h>

#include "client/circ/requests/circ_item_req_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/protocol/circ/place_request.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Runs the list window and the wizard against a demo desk that the test logs in to through its
// port. The list is opened and captured first, then the wizard is opened with that list's form and
// clicked forward page by page to its two captures.
class RequestScreenshot : public circ_screenshot::TScreenshotTest {};

TEST_F(RequestScreenshot, ViewRequestsAndTheWizard)
{
    request_testing::TRequestDesk desk;
    auto link = request_testing::RequestLogIn(desk.Port());
    TCircItemReqForm* form = ShowItemRequests(&link->Connection(), desk.QueueItem());
    ASSERT_NE(form, nullptr);
    // Row indexes start at 0, so this selects the second request.
    form->RequestsView->SetItemIndex(1);
    Shoot(*form, "view_requests", 400, 300, false);

    auto request = std::make_unique<TXarHRLPRequest>(&link->Connection());
    // Field 2 is given both a number and a text: 127, one of the targets the list's Search takes,
    // and the item barcode the list was opened with.
    request->SetField(2, 127);
    request->SetText(2, desk.QueueItem());
    request->SetField(1, 2);
    request->SetField(6, haPlace);
    TCircNewReqDlg* dialog = ShowNewRequestDialog(&link->Connection(), std::move(request), false, form);
    ui::testing::PumpFor(300);
    ui::testing::Type(dialog->PatronNumEdit, "P0002");
    ui::testing::Click(dialog->NextBtn);
    ui::testing::Click(dialog->HoldRadio);
    ui::testing::Click(dialog->NextBtn);
    // A fatal assertion stops the test here if the wizard is on another page, so no picture is
    // taken under the wrong name.
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    Shoot(*dialog, "new_request_options", 300, 250, false);
    ui::testing::Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqSummaryTab);
    Shoot(*dialog, "new_request_summary", 300, 250, false);
    // The wizard was given the list's form, so it is released first.
    dialog->Release();
    form->Release();
}

}  // namespace
}  // namespace halvex
