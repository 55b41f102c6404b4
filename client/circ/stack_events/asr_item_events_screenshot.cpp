// "ASR Event Details by Item" on a real X server against the stand-in's
// closed-stack desk as sam: an item's route to a secondary reader, the issue
// spelled out in the panel; one PNG beside the build output. Runs under
// xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/stack_events/asr_item_events.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

class ASRItemEventsScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        circ_screenshot::TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRItemEventsScreenshot, AnItemsRouteWithTheIssueSpelledOut)
{
    const auto item = static_cast<int32_t>(desk_->Scalar("SELECT item FROM stack_requests WHERE id = 5005"));
    ASSERT_TRUE(ShowASREventsForItem(&desk_->Connection(), item));
    TASREvents* form = nullptr;
    for (ui::TForm* open : ui::Screen().GetForms())
        if (auto* events = dynamic_cast<TASREvents*>(open)) form = events;
    ASSERT_TRUE(form);
    ui::TStringTree* tree = form->EventLogTree;
    for (int i = 0; i < tree->GetRootNodeCount(); ++i)
        if (tree->GetText(tree->GetRoot(i), 0) == "Issued To Reader") {
            tree->ClearSelection();
            tree->SetSelected(tree->GetRoot(i), true);
            tree->SetFocusedNode(tree->GetRoot(i));
        }
    form->ShowEventDetails();
    ASSERT_GT(form->InfoLines->GetControlCount(), 0);
    Shoot(*form, "asr_item_events", 600, 240);
    ExpectTextsWhole({form->CloseBtn});
}

}  // namespace
}  // namespace halvex
