// Item Information's "View ASR Events..." in the program: the item's
// closed-stack events from the stand-in open "ASR Event Details by Item";
// an item without any opens nothing, so the window says so.

#include <gtest/gtest.h>

#include "client/app/program_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/stack_events/asr_item_events.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class StackEventsProgramServices : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallProgramServices();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        // Windows opened by the test work on the desk's connection, so they are freed before the
        // desk goes away.
        ui::Application().FreeComponents();
        desk_.reset();
        RemoveProgramServices();
        TUiTest::TearDown();
    }
    // Returns the first open form of this class, or null when the screen has none.
    static TASREvents* Open()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* events = dynamic_cast<TASREvents*>(form)) return events;
        return nullptr;
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(StackEventsProgramServices, ViewASREventsOpensTheItemsEventsOrNothing)
{
    // An item without events has to give false and also leave no form behind.
    EXPECT_FALSE(GetItemWindowLinks().ShowASREvents(&desk_->Connection(), 999999));
    EXPECT_EQ(Open(), nullptr);

    const auto item = static_cast<int32_t>(desk_->Scalar("SELECT item FROM stack_requests WHERE id = 5005"));
    // The count joins through the item, not the request. Events of other requests for the same
    // item are expected in the tree as well as those of request 5005.
    const int64_t events = desk_->Scalar(
        "SELECT COUNT(*) FROM stack_events e JOIN stack_requests s ON s.id = e.request WHERE s.item = " +
        std::to_string(item));
    ASSERT_TRUE(GetItemWindowLinks().ShowASREvents(&desk_->Connection(), item));
    TASREvents* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetItemId(), item);
    EXPECT_EQ(form->EventLogTree->GetRootNodeCount(), events);
}

}  // namespace
}  // namespace halvex
