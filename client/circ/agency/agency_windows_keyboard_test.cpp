// The agency request windows by keyboard alone on a real display (real key
// events), against the stand-in's agency demo as sam, each from the focus
// it opens with: the pull list (the next location, Refresh, a request
// denied), "Manage Agency Requests" (every location, a request's detail)
// and the agency request window changing a request's copies. What the keys
// did is checked where it lands: the server's tables and log, or the window
// that opened.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_request_form.h"
#include "client/circ/agency/agency_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class AgencyKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<agency_testing::TAgencyDesk>();
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        desk_.reset();
    }
    TConnection* Connection() { return &desk_->Connection(); }
    template <class T>
    static T* Shown()
    {
        for (int i = 0; i < ui::Screen().GetFormCount(); ++i)
            if (auto* form = dynamic_cast<T*>(ui::Screen().GetForm(i)); form && form->GetVisible()) return form;
        return nullptr;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<agency_testing::TAgencyDesk> desk_;
};

// At the Branch, which has nothing to pull: Down to the County, Refresh,
// the list, Deny. The County denies Main's request for its title.
TEST_F(AgencyKeyboard, PullListDeny)
{
    ASSERT_TRUE(desk_->MoveTo(agency_testing::kBranch));
    const int request = desk_->RequestOf(agency_testing::kMain, desk_->Title("hxb50005"));
    TKeyScript script;
    script.WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Agency Request Pull List")
        .ExpectFocus("LocationCombo")
        .Keys("Down")
        .WaitFor("the County chosen",
                 [] { return Shown<TCircAgencyRequestPullListForm>()->LocationCombo->GetText() == "County Library"; })
        .Keys("Tab")
        .ExpectFocus("RefreshButton")
        .Keys("space")
        .WaitFor("the County's list", [] { return Shown<TCircAgencyRequestPullListForm>()->PullListView->GetItems().GetCount() == 1; })
        .Keys("Tab")
        .ExpectFocus("PullListView")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("DenyButton")
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return");
    script.Start();
    ShowAgencyRequestPullList(Connection());
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(desk_->Scalar("SELECT library FROM agency_denials WHERE request = ?", request), agency_testing::kCounty);
    EXPECT_EQ(Shown<TCircAgencyRequestPullListForm>()->PullListView->GetItems().GetCount(), 0);
}

// Select All, the list, the second request, Details.
TEST_F(AgencyKeyboard, ManageDetails)
{
    TKeyScript script;
    script.WaitForWindow("Manage Agency Requests")
        .ExpectFocus("LocationListBox")
        .Keys("Tab")
        .ExpectFocus("SelectAllButton")
        .Keys("space")
        .Keys("Tab")
        .ExpectFocus("ManageListView")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("DetailsButton")
        .Keys("space")
        .WaitForWindow("Agency Request Detail");
    script.Start();
    TCircAgencyRequestManageForm* manage = ShowAgencyRequestManage(Connection());
    ASSERT_TRUE(script.Finish(120000));
    ui::TStrings& names = manage->LocationListBox->GetItems();
    for (int i = 0; i < names.GetCount(); ++i) EXPECT_TRUE(manage->LocationListBox->GetSelected(i)) << names.Get(i);
    auto* detail = Shown<TCircAgencyRequestDetailForm>();
    ASSERT_NE(detail, nullptr);
    // Main's second request: the expired one for a title of Main's own.
    EXPECT_EQ(agency_lists::CellText(detail->DetailsView->GetItems().GetItem(3), 2),
              std::to_string(desk_->Title("hxb50002")));
}

// The copies typed, past the date to Save: the request asks for one copy.
TEST_F(AgencyKeyboard, ChangeRequest)
{
    const int title = desk_->Title("hxb50004");
    const int request = desk_->RequestOf(agency_testing::kCounty, title);
    TKeyScript script;
    script.WaitForWindow("Modify Agency Request For Bib ID: " + std::to_string(title) + " - ")
        .ExpectFocus("NumberOfCopiesOvelNumericEdit")
        .Keys("ctrl+a")
        .Type("1")
        .Keys("Tab")
        .ExpectFocus("ExpirationDateTimePicker")
        // Past the picker's day, month and year.
        .Keys("Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return");
    script.Start();
    ShowAgencyRequestWindow(nullptr, Connection(), TCircAgencyRequestForm::amChange, std::to_string(title),
                            "County Library", agency_testing::kCounty, 2, "", "Requesting from another library", "",
                            2, Date() + 30, request);
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(desk_->Scalar("SELECT copies FROM agency_requests WHERE id = ?", request), 1);
}

}  // namespace
}  // namespace halvex
