// Search Stack Requests with a reader's requests and the filters, and each
// tab of Stack Request Details, on a real X server against the stand-in's
// closed-stack desk as sam; one PNG each beside the build output. Runs under
// xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_request_browse.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_search_filters_frame.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {
namespace asr_search_screenshot {

// Each test gets its own desk, a fresh server with sam logged in, so nothing one test does to the
// requests reaches the next.
class ASRRequestSearchScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it may mark the test skipped. The return below then
        // leaves desk_ null and no server is started.
        circ_screenshot::TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        // The desk goes last: the windows were handed its connection by address, and resetting the
        // desk first would leave that address dangling during the base teardown.
        circ_screenshot::TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRRequestSearchScreenshot, TheSearchWindowWithAReadersRequests)
{
    auto* form = new TASRRequestBrowseForm(&ui::Application());
    form->SetConnection(&desk_->Connection());
    form->Show();
    form->ChooseSearchType("Patron Barcode");
    form->BrowseTermCombo->SetText("P0106");
    form->SearchFiltersFrame->RequestStatusCheckBox->SetChecked(true);
    // The handler is called by hand with no sender, so its work is done before the status list is
    // read on the next line.
    form->SearchFiltersFrame->RequestStatusCheckBoxClick(nullptr);
    ui::TStrings& statuses = form->SearchFiltersFrame->RequestStatusList->GetItems();
    // The row is found by its text, so the test does not depend on the order of the statuses.
    form->SearchFiltersFrame->RequestStatusList->SetSelected(statuses.IndexOf("Complete"), true);
    form->SearchFiltersFrame->HistoryRadioBtn->SetChecked(true);
    ui::testing::Click(form->SearchButton);
    // This is an assertion because a picture of a nearly empty tree would show nothing worth
    // checking.
    ASSERT_GT(form->RequestTree->GetRootNodeCount(), 20);
    EXPECT_GE(form->GetWidth(), 800);
    EXPECT_GE(form->GetHeight(), 516);
    Shoot(*form, "asr_request_search", 799, 515);
    ExpectTextsWhole({form->SearchButton, form->ViewDetailsButton, form->PageDownButton, form->SkipButton,
                      form->SearchFiltersFrame->ReadingRoomCheckBox, form->SearchFiltersFrame->RequestStatusCheckBox,
                      form->SearchFiltersFrame->CurrentRadioBtn});
}

TEST_F(ASRRequestSearchScreenshot, EachTabOfTheDetails)
{
    struct TShot {
        int32_t Id;
        const char* Tab;
        const char* Name;
    };
    // Request 5004 appears twice, for two different tabs; each row opens its own window.
    const TShot shots[] = {
        {5004, "DetailsTabSheet", "asr_details_details"},
        {5002, "NotesTabSheet", "asr_details_notes"},
        {5005, "SecondaryConsultationTabSheet", "asr_details_consultation"},
        {5010, "CancelReasonTabSheet", "asr_details_cancel_reason"},
        {5004, "EventLogTabSheet", "asr_details_event_log"},
    };
    for (const TShot& shot : shots) {
        SCOPED_TRACE(shot.Name);
        TASRRequestDetailsForm* form = ShowStackRequestDetails(FetchStackRequest(&desk_->Connection(), shot.Id),
                                                               &desk_->Connection());
        ASSERT_TRUE(form);
        // The cast gives null both for an unknown name and for a component that is not a tab
        // sheet, and the assertion then ends the whole test, later shots included.
        auto* tab = dynamic_cast<ui::TTabSheet*>(form->FindComponent(shot.Tab));
        ASSERT_TRUE(tab);
        // Only an expectation, so a hidden tab is reported and its picture is still attempted.
        EXPECT_TRUE(tab->GetTabVisible());
        form->RequestPageControl->SetActivePage(tab);
        form->PrepareEventLog();
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        if (std::string(shot.Tab) == "EventLogTabSheet") {
            // The reprinted slip's details.
            form->EventLogTree->SetFocusedNode(form->EventLogTree->GetRoot(1));
            form->ShowEventDetails();
        }
        EXPECT_GE(form->GetWidth(), 548);
        EXPECT_GE(form->GetHeight(), 500);
        Shoot(*form, shot.Name, 547, 499);
        ExpectTextsWhole({form->CancelRequestBtn, form->RePrintSlipBtn, form->ChangeItemBtn, form->ReRouteBtn});
        // Freed in each round, so windows do not pile up across the five shots.
        ui::TComponent::Free(form);
    }
}

}  // namespace asr_search_screenshot
}  // namespace halvex
