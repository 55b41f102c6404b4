// Requests by keyboard alone on a real display (real key events), against
// the stand-in's desk: in "View Requests" Enter on Add opens "New Request"
// with the focus in PatronNumEdit; a barcode and Enter through the pages to
// Finish place the hold, which the window shows; Ctrl+Up moves it up its
// queue on the server, and Enter on Modify opens the wizard on it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/requests/circ_item_req_test_support.h"
#include "client/protocol/circ/place_request.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class RequestKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<request_testing::TRequestDesk>();
        link_ = request_testing::RequestLogIn(desk_->Port());
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        link_.reset();
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<request_testing::TRequestDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

TEST_F(RequestKeyboard, HoldPlacedMovedAndOpenedForModify)
{
    const std::string item = desk_->QueueItem();
    TCircItemReqForm* form = ShowItemRequests(&link_->Connection(), item);
    ASSERT_NE(form, nullptr);
    const auto wizard = [] { return request_testing::OpenWindow<TCircNewReqDlg>(); };
    TKeyScript script;
    script.WaitForWindow("View Requests for Item: " + item)
        .ExpectFocus("RequestsView")
        .Keys("Return")
        .WaitForWindow("New Request for Item: " + item)
        .ExpectFocus("PatronNumEdit")
        .Type("P0002")
        .Keys("Return")
        .WaitFor("the type page", [wizard] { return wizard() && wizard()->GetCurrentPage() == wizard()->ReqTypeTab; })
        .Keys("Down")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("Hold chosen", [wizard] { return wizard()->HoldRadio->GetChecked(); })
        .Keys("Return")
        .WaitFor("the options page",
                 [wizard] { return wizard()->GetCurrentPage() == wizard()->ReqOptionsTab; })
        .Keys("Return")
        .WaitFor("the summary", [wizard] { return wizard()->GetCurrentPage() == wizard()->ReqSummaryTab; })
        .Keys("Return")
        .WaitFor("the hold in the list",
                 [form] { return !request_testing::OpenWindow<TCircNewReqDlg>() && form->GetRequests().size() == 6; })
        // Without a window manager nothing gives the focus back.
        .Do([form] { form->RequestsView->SetFocus(); })
        .WaitForWindow("View Requests for Item: " + item)
        .Do([this, form, item] {
            // The new hold is selected, at the end of the item's queue.
            ASSERT_NE(form->RequestsView->GetSelected(), nullptr);
            EXPECT_EQ(form->RequestOf(form->RequestsView->GetSelected())->RequestNumber,
                      desk_->QueueOf(item).back());
        })
        .Keys("ctrl+Up")
        .WaitFor("the hold one place up", [this, item] {
            const std::vector<int64_t> queue = desk_->QueueOf(item);
            return queue.size() == 5 && queue[3] > queue[4];
        })
        .Do([form] { form->ModifyBtn->SetFocus(); })
        .ExpectFocus("ModifyBtn")
        .Keys("Return")
        .WaitFor("the wizard on the hold", [wizard] {
            return wizard() && wizard()->GetCaption().rfind("Modify Request for Item:", 0) == 0;
        })
        .Keys("Escape")
        .WaitFor("the wizard closed", [wizard] { return !wizard(); });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
}

}  // namespace
}  // namespace halvex
