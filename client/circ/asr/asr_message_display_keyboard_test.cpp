// The stack-request "Messages" window by keyboard alone on a real display
// (real key events), from the focus it opens with on Close: Enter closes
// it, and Escape presses View Detail when it is offered.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/asr/asr_message_display.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ASRMessagesKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override
    {
        alarm(0);
        GetASRMessageDisplayHooks().ViewDetail = nullptr;
        ui::Application().FreeComponents();
    }
    testing_support::TLanguageFixture language_;
};

TEST_F(ASRMessagesKeyboard, EnterCloses)
{
    const TXarDiagRec full("1.2.840.10003.4.1", 8046, "The reading room is full.");
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("CloseButton").Keys("Return");
    script.Start();
    const ui::TModalResult result = ShowASRMessages(nullptr, {&full}, "", false, -1);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
}

TEST_F(ASRMessagesKeyboard, EscapePressesViewDetail)
{
    const TXarDiagRec refused("1.2.840.10003.4.1", 4111, "The command does not apply here:");
    std::vector<int> detailed;
    GetASRMessageDisplayHooks().ViewDetail = [&](TASRMessageDisplayForm& window) {
        detailed.push_back(window.RequestId);
        window.Close();
    };
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("CloseButton").Keys("Escape");
    script.Start();
    const ui::TModalResult result = ShowASRMessages(nullptr, {&refused}, "", false, 5005);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(detailed, std::vector<int>{5005});
}

}  // namespace
}  // namespace halvex
