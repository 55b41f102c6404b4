// "ASR Event Details by Item" by keyboard alone on a real display (real key
// events) against the stand-in's closed-stack desk as sam: the list has the
// keyboard, Down walks the item's events and the panel follows, Up goes
// back, Escape closes.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/stack_events/asr_item_events.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/sql_statement.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ASRItemEventsKeyboard : public ::testing::Test {
protected:
    // HALVEX_REQUIRE_REAL_DISPLAY comes first so that neither the timer nor the desk is set up for
    // a test that has no display to run on.
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process by default, so a script that hangs cannot hold up the test run
        // for longer than 150 seconds.
        alarm(150);
        // The table is a heading line without rows, so it holds no translation that could replace
        // the English texts the script waits for.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        // A timer left pending would go off in a later test of the same process.
        alarm(0);
        // The windows go before the desk, because the events form was opened on the desk's
        // connection.
        ui::Application().FreeComponents();
        desk_.reset();
    }
    // Looks the form up afresh at each call, since the script closes it: a kept pointer would
    // dangle, while nullptr here is what the last wait looks for.
    static TASREvents* Open()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* events = dynamic_cast<TASREvents*>(form)) return events;
        return nullptr;
    }
    static std::string FocusedType()
    {
        // No window and no focused row both give an empty text, so a wait that polls too early
        // does not match and polls again.
        TASREvents* form = Open();
        ui::TVirtualNode* node = form ? form->EventLogTree->GetFocusedNode() : nullptr;
        return node ? form->EventLogTree->GetText(node, 0) : std::string();
    }
    static bool PanelShows(const std::string& text)
    {
        TASREvents* form = Open();
        for (int i = 0; form && i < form->InfoLines->GetControlCount(); ++i)
            if (auto* label = dynamic_cast<ui::TLabel*>(form->InfoLines->GetControl(i)))
                if (label->GetCaption() == text) return true;
        return false;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRItemEventsKeyboard, DownShowsEachEventsDetails)
{
    // The item of 5005 alone: placed, dispatched, received, issued to a second reader.
    desk_->Server().Catalogue().WithDatabase(
        [](sqlite3* db) { server::TStatement(db, "DELETE FROM stack_events WHERE request = 5010").Step(); });
    TKeyScript script;
    script.WaitForWindow("ASR Event Details by Item")
        .ExpectFocus("EventLogTree")
        .WaitFor("the first event", [] { return FocusedType() == "Request Placed"; })
        .Keys("Down")
        .WaitFor("the dispatch", [] { return FocusedType() == "Dispatched From Stacks"; })
        .Keys("Down")
        .WaitFor("the arrival", [] { return FocusedType() == "Received From Stacks"; })
        .Keys("Down")
        .WaitFor("the issue's reader in the panel", [] { return PanelShows("Secondary Consultation") && PanelShows("P0104"); })
        .Keys("Up")
        .WaitFor("the arrival, which has no details", [] { return !PanelShows("Secondary Consultation"); })
        .Keys("Escape")
        .WaitFor("the window closed", [] { return Open() == nullptr; });
    script.Start();
    // The window is opened by item, so the request's number is first turned into its item.
    const auto item = static_cast<int32_t>(desk_->Scalar("SELECT item FROM stack_requests WHERE id = 5005"));
    // The window opens without blocking, so control returns here and Finish can see the started
    // script through.
    ASSERT_TRUE(ShowASREventsForItem(&desk_->Connection(), item));
    ASSERT_TRUE(script.Finish(120000));
}

}  // namespace
}  // namespace halvex
