// The stack-request "Messages" window: its buttons laid out from the right,
// 8 pixels apart and from the edges; the result OK however it closes;
// Override recorded; View Detail through its hook; the output commands
// handing the lines to the program's output, and off without one.

#include "client/circ/asr/asr_message_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/protocol/diag_rec.h"
#include "client/shell/output_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Stands in for the program's output service and keeps what it is handed. Each call goes through
// Add, which appends to Calls and Lines together, so entry i of both describes the same call;
// printing under the title "T" leaves "print: T" in Calls.
class TRecordingOutput : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override { Add("print", lines, title); }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override { Add("save", lines, title); }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override { Add("email", lines, title); }
    void Add(const std::string& what, const std::vector<std::string>& lines, const std::string& title)
    {
        Calls.push_back(what + ": " + title);
        Lines.push_back(lines);
    }
    std::vector<std::string> Calls;
    std::vector<std::vector<std::string>> Lines;
};

// The output service and the ViewDetail hook are reached through global functions and outlive a
// single test, so the fixture clears both after each one.
class ASRMessageDisplay : public TUiTest {
protected:
    void TearDown() override
    {
        SetOutputService(nullptr);
        // One test installs a hook that captures a local counter by reference. Left in place, it
        // would refer to a variable that no longer exists.
        GetASRMessageDisplayHooks().ViewDetail = nullptr;
        TUiTest::TearDown();
    }
};

// Runs the window with each combination of the two optional buttons. A hidden button must leave no
// hole: with Override alone, that button takes the place next to Close.
TEST_F(ASRMessageDisplay, ButtonsAreLaidOutFromTheRightEightPixelsApart)
{
    // An empty hook is enough here. Without one, View Detail is not offered even when a request is
    // known, as the diagnostics test below shows, and two of the cases would fail.
    GetASRMessageDisplayHooks().ViewDetail = [](TASRMessageDisplayForm&) {};
    struct TCase {
        bool ViewDetail, Override;
        std::vector<std::string> RightToLeft;
    } cases[] = {
        {false, false, {"CloseButton"}},
        {true, false, {"CloseButton", "ViewDetailButton"}},
        {false, true, {"CloseButton", "OverrideButton"}},
        {true, true, {"CloseButton", "ViewDetailButton", "OverrideButton"}},
    };
    for (const TCase& c : cases) {
        auto* form = Create<TASRMessageDisplayForm>(&Application());
        form->AddMessage("The reading room is full.");
        form->ShowViewDetail = c.ViewDetail;
        form->ShowOverride = c.Override;
        std::vector<std::string> shown;
        bool closeFocused = false;
        // The handler below writes its measurements into these locals, and they are compared after
        // ShowModal returns. With a single button gap stays 0, which is why it is checked for the
        // longer cases alone.
        int right = 0, bottom = 0, gap = 0;
        // The handler has to be registered before ShowModal, because that call does not return
        // until something closes the window, here the click at the handler's end.
        Responder().ExpectForm("TASRMessageDisplayForm", [&](TForm& f) {
            auto& window = dynamic_cast<TASRMessageDisplayForm&>(f);
            std::vector<TButton*> buttons;
            for (TButton* b : {window.CloseButton, window.ViewDetailButton, window.OverrideButton})
                if (b->GetVisible()) buttons.push_back(b);
            // Sorts by descending left edge, so buttons[0] is the rightmost one and the names come
            // out in the order of RightToLeft.
            std::sort(buttons.begin(), buttons.end(),
                      [](TButton* a, TButton* b) { return a->GetLeft() > b->GetLeft(); });
            for (TButton* b : buttons) shown.push_back(b->GetName());
            // For example, a button at left 317 and 75 wide in a client area of 400 ends at 392
            // and gives 8.
            right = window.GetClientWidth() - (buttons[0]->GetLeft() + buttons[0]->GetWidth());
            bottom = window.GetClientHeight() - (buttons[0]->GetTop() + buttons[0]->GetHeight());
            // Distance from the right edge of the second button to the left edge of the first:
            // with lefts 317 and 234 and a width of 75 it is 317 - 309 = 8.
            if (buttons.size() > 1) gap = buttons[0]->GetLeft() - (buttons[1]->GetLeft() + buttons[1]->GetWidth());
            // Focus is read before the click, while the window is still open as the user would
            // first see it.
            closeFocused = window.GetActiveControl() == window.CloseButton;
            Click(window.CloseButton);
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
        EXPECT_EQ(shown, c.RightToLeft);
        EXPECT_EQ(right, 8);
        EXPECT_EQ(bottom, 8);
        if (c.RightToLeft.size() > 1) {
            EXPECT_EQ(gap, 8);
        }
        EXPECT_TRUE(closeFocused);
        // Closing clears what was offered.
        EXPECT_FALSE(form->ShowViewDetail);
        EXPECT_FALSE(form->ShowOverride);
        // Closing does not free the form: its fields are read after ShowModal, and the test
        // releases it itself.
        TComponent::Free(form);
    }
}

// Closes the window in five ways. The modal result is the same for all of them, so a caller has to
// read OverrideChosen to learn whether the user overrode.
TEST_F(ASRMessageDisplay, TheResultIsOkHoweverItClosesAndOverrideIsRecorded)
{
    // Counts hook calls over all the cases together. Just the Escape case presses View Detail, so
    // the total at the end must be 1.
    int detailed = 0;
    GetASRMessageDisplayHooks().ViewDetail = [&](TASRMessageDisplayForm& window) {
        ++detailed;
        EXPECT_EQ(window.RequestId, 5001);
    };
    struct TCase {
        const char* Label;
        std::function<void(TASRMessageDisplayForm&)> Act;
        bool Override;
    } cases[] = {
        {"Close", [](auto& w) { Click(w.CloseButton); }, false},
        {"Enter", [](auto& w) { PressKey(w.GetActiveControl(), vk::Return); }, false},
        {"the frame", [](auto& w) { w.Close(); }, false},
        {"Override", [](auto& w) { Click(w.OverrideButton); }, true},
        {"Escape presses View Detail, then Close",
         [](auto& w) {
             // View Detail leaves the window open, so the case still needs the click on Close to
             // end the modal loop. OverrideChosen stays false throughout.
             PressKey(w.GetActiveControl(), vk::Escape);
             Click(w.CloseButton);
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        auto* form = Create<TASRMessageDisplayForm>(&Application());
        form->AddMessage("A reservation exists for the item.");
        form->RequestId = 5001;
        form->ShowViewDetail = true;
        form->ShowOverride = true;
        Responder().ExpectForm("TASRMessageDisplayForm", [&](TForm& f) { c.Act(dynamic_cast<TASRMessageDisplayForm&>(f)); });
        EXPECT_EQ(form->ShowModal(), mrOk);
        EXPECT_EQ(form->OverrideChosen, c.Override);
        TComponent::Free(form);
    }
    EXPECT_EQ(detailed, 1);
}

// View Detail needs both a request id and an installed hook. The cases take away one of them at a
// time: id -1 with a hook, then id 5001 without one.
TEST_F(ASRMessageDisplay, ShowASRMessagesListsTheDiagnosticsAndOffersViewDetailForARequest)
{
    const TXarDiagRec full("1.2.840.10003.4.1", 8046, "The reading room is full.");
    const TXarDiagRec limit("1.2.840.10003.4.1", 8041, "The route limit has been reached.");
    struct TCase {
        int RequestId;
        bool DetailsWindow, Offered;
    } cases[] = {{5001, true, true}, {-1, true, false}, {5001, false, false}};
    for (const TCase& c : cases) {
        const int requestId = c.RequestId;
        // Set afresh in every round, since the hook left by the round before would otherwise still
        // count. The third case depends on it being null.
        if (c.DetailsWindow)
            GetASRMessageDisplayHooks().ViewDetail = [](TASRMessageDisplayForm&) {};
        else
            GetASRMessageDisplayHooks().ViewDetail = nullptr;
        // ShowASRMessages makes the window itself and returns just the modal result, so its
        // contents must be copied out while the handler has it.
        std::vector<std::string> lines;
        bool viewDetail = false;
        Responder().ExpectForm("TASRMessageDisplayForm", [&](TForm& f) {
            auto& window = dynamic_cast<TASRMessageDisplayForm&>(f);
            lines = window.GetMessages();
            viewDetail = window.ViewDetailButton->GetVisible();
            EXPECT_EQ(window.ItemBarcode, "39800000000001");
            window.Close();
        });
        EXPECT_EQ(ShowASRMessages(nullptr, {&full, &limit}, "39800000000001", false, requestId), mrOk);
        // Each diagnostic gives one line holding its message alone, in the order passed; neither
        // the condition number nor the set identifier appears.
        EXPECT_EQ(lines, (std::vector<std::string>{"The reading room is full.", "The route limit has been reached."}));
        EXPECT_EQ(viewDetail, c.Offered) << requestId;
    }
}

// The window is never shown here. The popup handler, the menu item and DoOutput are driven
// directly, first with no output service and then with the recording one.
TEST_F(ASRMessageDisplay, OutputHandsTheLinesToTheProgramsOutputAndIsOffWithoutOne)
{
    auto* form = Create<TASRMessageDisplayForm>(&Application());
    form->AddMessage("Maximum number of renewals has been reached.");
    form->AddMessage("A reservation exists for the item.");
    // True although no service is installed yet, so CanOutput alone does not tell whether output
    // will go anywhere.
    EXPECT_TRUE(form->CanOutput());
    // Without the program's output the entries are off and the commands do nothing.
    form->ASRMessageDisplayPopupMenu->SetPopupComponent(form->MessageMemo);
    // The enabled state of the entries is worked out when the menu pops up. That is why the
    // handler is called by hand here, and again after the service has been set.
    form->ASRMessageDisplayPopupMenuPopup(form);
    EXPECT_FALSE(form->PrintMenuItem->GetEnabled());
    EXPECT_FALSE(form->WhatsThisMenuItem->GetEnabled());
    form->DoOutput(cmPrint);

    auto output = std::make_shared<TRecordingOutput>();
    SetOutputService(output);
    form->ASRMessageDisplayPopupMenu->SetPopupComponent(form->MessageMemo);
    form->ASRMessageDisplayPopupMenuPopup(form);
    EXPECT_TRUE(form->PrintMenuItem->GetEnabled());
    EXPECT_TRUE(form->EmailMenuItem->GetEnabled());
    form->DoOutput(cmPrint);
    // Save goes through its menu item while print and email call DoOutput directly, which covers
    // both ways to the service.
    ChooseMenuItem(form->SaveMenuItem);
    form->DoOutput(cmEmail);
    EXPECT_EQ(output->Calls, (std::vector<std::string>{"print: ASR Message Display Window",
                                                       "save: ASR Message Display Window",
                                                       "email: ASR Message Display Window"}));
    // The check on Calls above has already established that there are three entries, so this loop
    // cannot pass by being empty.
    for (const auto& lines : output->Lines) EXPECT_EQ(lines, form->GetMessages());
    EXPECT_EQ(form->GetMessageCount(), 2);
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
