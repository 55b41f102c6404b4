// The agency request windows on a real X server, one PNG each beside the
// build output, against the stand-in's agency demo as sam: a new request
// for a Main title, Main's pull list, "Manage Agency Requests" of Main and
// the County, and the detail of Main's five copies. Runs under xvfb-run;
// skips without a display.

#include <gtest/gtest.h>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_request_form.h"
#include "client/circ/agency/agency_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "components/numeric_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

class AgencyWindowsScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        // A skip in the base class only returns from the base class's SetUp. Without this check
        // the desk would still be built on a machine that has no display.
        if (IsSkipped()) return;
        desk_ = std::make_unique<agency_testing::TAgencyDesk>();
    }
    // The desk goes last, because the windows the test opened work on its connection.
    void TearDown() override
    {
        circ_screenshot::TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<agency_testing::TAgencyDesk> desk_;
};

TEST_F(AgencyWindowsScreenshot, TheFourWindows)
{
    TConnection* connection = &desk_->Connection();
    // The application owns this window, so the test does not free it.
    auto* request = new TCircAgencyRequestForm(&ui::Application());
    request->SetConnection(connection);
    request->Initialize(TCircAgencyRequestForm::amNew, std::to_string(desk_->Title("hxb50001")), "Main Library",
                        agency_testing::kMain, 2, "", "Merging catalogue records", "", 0, 0, 0);
    request->NumberOfCopiesOvelNumericEdit->SetAsInteger(1);
    Shoot(*request, "agency_request", 400, 380);
    // Sizes are checked as lower bounds, so a window that comes out larger still passes.
    EXPECT_GE(request->GetWidth(), 425);
    EXPECT_GE(request->GetHeight(), 405);
    ExpectTextsWhole({request->RequestingLocationLabel, request->NumberOfCopiesLabel, request->ExpirationDateLabel,
                      request->TotalNumberOfCopiesLabel, request->SaveButton, request->CancelButton});

    TCircAgencyRequestPullListForm* pull = ShowAgencyRequestPullList(connection);
    // Checked before the picture is taken, so that a list without its row fails here and is not
    // shot empty.
    ASSERT_EQ(pull->PullListView->GetItems().GetCount(), 1);
    Shoot(*pull, "agency_pull_list", 800, 580, false);
    EXPECT_GE(pull->GetWidth(), 827);
    EXPECT_GE(pull->GetHeight(), 600);
    ExpectTextsWhole({pull->LocationLabel, pull->DenyButton, pull->RefreshButton, pull->CloseButton});

    TCircAgencyRequestManageForm* manage = ShowAgencyRequestManage(connection);
    ui::TStrings& names = manage->LocationListBox->GetItems();
    // Adds the County to the selection the window opened with. Main stays selected, which is why
    // four rows are expected after the refresh: two of each location.
    for (int i = 0; i < names.GetCount(); ++i)
        if (names.Get(i) == "County Library") manage->LocationListBox->SetSelected(i, true);
    manage->Refresh();
    ASSERT_EQ(manage->ManageListView->GetItems().GetCount(), 4);
    Shoot(*manage, "agency_manage", 1000, 600, false);
    EXPECT_GE(manage->GetWidth(), 1016);
    EXPECT_GE(manage->GetHeight(), 631);
    ExpectTextsWhole({manage->LocationLabel, manage->SelectAllButton, manage->DeleteButton, manage->ModifyButton,
                      manage->DetailsButton, manage->RefreshButton, manage->CloseButton});

    const int request5 = desk_->RequestOf(agency_testing::kMain, desk_->Title("hxb50005"));
    // The detail window needs the request's row object. The test fetches it through a manager of
    // its own, loading Main's requests and matching on the request id, so it depends on neither
    // the row order nor the selection in the management window.
    std::shared_ptr<IAgencyRequestManageRecordType> row;
    TAgencyRequestManager manager(connection);
    ASSERT_TRUE(manager.LoadManageList({"10000"}));
    for (const auto& r : manager.GetManageList())
        if (r->GetRequestId() == request5) row = r;
    // Stays null when no loaded row has the id, and the test stops before the detail window is
    // opened with it.
    ASSERT_NE(row, nullptr);
    TCircAgencyRequestDetailForm* detail = ShowAgencyRequestDetail(connection, row);
    ASSERT_EQ(detail->DetailGridList->GetItems().GetCount(), 3);
    Shoot(*detail, "agency_detail", 880, 640, false);
    EXPECT_GE(detail->GetWidth(), 910);
    EXPECT_GE(detail->GetHeight(), 666);
    ExpectTextsWhole({detail->DetailGridListLabel, detail->CloseButton});
}

}  // namespace
}  // namespace halvex
