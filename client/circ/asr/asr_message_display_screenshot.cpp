// The stack-request "Messages" window on a real X server, one PNG beside the
// build output: a refused re-route with Close, View Detail and Override.
// Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_message_display.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

class ASRScreenshot : public circ_screenshot::TScreenshotTest {
};

TEST_F(ASRScreenshot, MessagesWithThreeButtons)
{
    auto* form = ui::Create<TASRMessageDisplayForm>(&ui::Application());
    form->AddMessage("The reading room is full.");
    form->AddMessage("The patron has reached their limit of requests at this reading room.");
    form->RequestId = 5001;
    form->ShowViewDetail = true;
    GetASRMessageDisplayHooks().ViewDetail = [](TASRMessageDisplayForm&) {};
    form->ShowOverride = true;
    form->Show();
    ExpectTextsWhole({form->CloseButton, form->ViewDetailButton, form->OverrideButton});
    Shoot(*form, "asr_messages");
}

}  // namespace
}  // namespace halvex
