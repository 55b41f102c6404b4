// The circulation "Messages" window: which buttons a list of server
// messages asks for and what each answer returns, the widths, the frame's
// result, a kept instance after the group prompt, the focus that general
// parameter 131 keeps off Close, Show Group and the output commands.

#include "client/circ/desk/circ_message_display.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/windows/windows_support.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_test_support.h"
#include "client/shell/output_service.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using desk_testing::TMessages;
using namespace ui;
using namespace ui::testing;

// The shown buttons from right to left, by name.
std::vector<std::string> ShownButtons(TCircMessageDisplayForm& form)
{
    // Lefts are stored negated, so the ascending sort puts the rightmost button first. Buttons at
    // 300 and 200 become -300 and -200, and the one at 300 leads.
    std::vector<std::pair<int, std::string>> shown;
    for (TButton* button : {form.CloseButton, form.CancelButton, form.AcceptButton, form.AcceptWaiveButton,
                            form.ViewPatronButton, form.ViewItemButton, form.PayButton, form.SessionButton,
                            form.ShowGroupButton})
        if (button->GetVisible()) shown.emplace_back(-button->GetLeft(), button->GetName());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (const auto& entry : shown) names.push_back(entry.second);
    return names;
}

// Both services are set through free functions and outlive a test body, so the teardown clears
// them. Otherwise the next test would meet the recording objects of the previous one.
class CircMessageDisplay : public TUiTest {
protected:
    void TearDown() override
    {
        SetShowGroupManager(nullptr);
        SetOutputService(nullptr);
        TUiTest::TearDown();
    }
    testing_support::TLanguageFixture language_;
};

// Runs each list of codes through the modal window, clicks one named button and compares what was
// offered with what came back.
TEST_F(CircMessageDisplay, MessageCodesChooseTheButtonsAndTheAnswer)
{
    // Rows may stop after Result: aggregate initialization sets the trailing flags to false, so
    // such a row expects no answer flag to be chosen.
    struct TCase {
        const char* Label;
        std::vector<int> Codes;
        bool Pay, Session;
        const char* Click;  // the button the operator clicks
        std::vector<std::string> Buttons;
        TModalResult Result;
        bool ViewPatron, AcceptWaive, PayChosen, Group;
    } cases[] = {
        {"empty", {}, false, false, "CloseButton", {"CloseButton"}, mrOk, false, false, false, false},
        {"informational", {14034, 24500}, false, false, "CloseButton", {"CloseButton"}, mrOk},
        {"a block among them", {14034, 14001}, false, false, "AcceptButton", {"CancelButton", "AcceptButton"}, mrYes},
        {"cancelled", {14001}, false, false, "CancelButton", {"CancelButton", "AcceptButton"}, mrCancel},
        {"view patron", {14029}, false, false, "ViewPatronButton",
         {"CancelButton", "AcceptButton", "ViewPatronButton"}, mrCancel, true},
        {"fines", {14002}, false, false, "AcceptWaiveButton",
         {"CancelButton", "AcceptButton", "AcceptWaiveButton"}, mrYes, false, true},
        {"group prompt", {14045}, false, false, "AcceptButton",
         {"CancelButton", "AcceptButton", "ShowGroupButton"}, mrYes},
        {"payment without session", {24028, 14001}, true, false, "AcceptButton", {"CancelButton", "AcceptButton"}, mrYes},
        {"payment and session", {24028, 14001}, true, true, "PayButton",
         {"CancelButton", "AcceptButton", "PayButton", "SessionButton"}, mrYes, false, false, true},
        {"show group note", {24060}, false, false, "CloseButton", {"CloseButton", "ShowGroupButton"}, mrOk},
    };
    for (const TCase& c : cases) {
        TMessages messages(c.Codes);
        std::vector<std::string> buttons, lines;
        std::string accept, cancel;
        // The callback runs while the window is up, so buttons, lines and captions are copied out
        // there and compared after the call has returned.
        Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
            auto& display = dynamic_cast<TCircMessageDisplayForm&>(form);
            buttons = ShownButtons(display);
            lines = display.GetMessages();
            accept = display.AcceptButton->GetCaption();
            cancel = display.CancelButton->GetCaption();
            // The click itself ends the modal loop, so the responder is given mrNone and not a
            // result of its own.
            Click(dynamic_cast<TButton*>(display.FindComponent(c.Click)));
        }, mrNone);
        // Pay and Session go in as offers and come out as choices. With both true, Pay and Session
        // are shown and clicking Pay returns pay true and session false. With Pay alone neither
        // button is expected, and pay comes back false after Accept All.
        bool viewPatron = false, viewItem = false, acceptWaive = false, pay = c.Pay, session = c.Session, group = false;
        const TModalResult result = ShowCirculationMessagesEx(nullptr, c.Label, MessageRefsOf(messages.List), false, viewPatron,
                                                              viewItem, acceptWaive, pay, session, group, "39001");
        Responder().VerifyAndClear();
        EXPECT_EQ(buttons, c.Buttons) << c.Label;
        EXPECT_EQ(result, c.Result) << c.Label;
        EXPECT_EQ(viewPatron, c.ViewPatron) << c.Label;
        EXPECT_EQ(acceptWaive, c.AcceptWaive) << c.Label;
        EXPECT_EQ(pay, c.PayChosen) << c.Label;
        EXPECT_FALSE(session) << c.Label;
        EXPECT_FALSE(group) << c.Label;
        EXPECT_FALSE(viewItem) << c.Label;
        // The heading first, then one line per message.
        ASSERT_EQ(lines.size(), c.Codes.size() + 1) << c.Label;
        EXPECT_EQ(lines[0], c.Label);
        // The Yes and No captions are expected when 14045 is the one code in the list; the other
        // rows keep Accept All and Cancel.
        const bool prompt = c.Codes == std::vector<int>{14045};
        EXPECT_EQ(accept, prompt ? "Yes" : "Accept All") << c.Label;
        EXPECT_EQ(cancel, prompt ? "No" : "Cancel") << c.Label;
    }
}

// The width is 100 per shown button with a floor of 388. Code 14002 shows three buttons, and 300
// is raised to 388. Codes 14002, 14029 and 14045 together show five and give 500. The empty list
// shows Close alone and stays at 388.
TEST_F(CircMessageDisplay, TheWindowIsAHundredPixelsPerButtonAndNeverBelowItsMinimum)
{
    struct TCase {
        std::vector<int> Codes;
        int Width;
    } cases[] = {{{14002}, 388}, {{14002, 14029, 14045}, 500}, {{}, 388}};
    for (const TCase& c : cases) {
        TMessages messages(c.Codes);
        int width = 0, rightmost = 0, top = 0, height = 0;
        Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
            auto& display = dynamic_cast<TCircMessageDisplayForm&>(form);
            width = form.GetWidth();
            height = form.GetClientHeight();
            // The row starts at the right edge with Close when it is shown and with Cancel
            // otherwise, so this button's right side is the one to measure.
            TButton* first = display.CloseButton->GetVisible() ? display.CloseButton : display.CancelButton;
            rightmost = first->GetLeft() + first->GetWidth();
            top = first->GetTop() + first->GetHeight();
        }, mrCancel);
        ShowCirculationMessages(nullptr, MessageRefsOf(messages.List), false);
        EXPECT_EQ(width, c.Width) << c.Codes.size();
        // 8 pixels from the right and bottom edges.
        EXPECT_EQ(rightmost, width - TCircMessageDisplayForm::kGap) << c.Codes.size();
        EXPECT_EQ(top, height - TCircMessageDisplayForm::kGap) << c.Codes.size();
    }
}

// Closing by the frame clicks no button, so the result has to come from the kind of window: mrOk
// for 24500, which offers Close, and mrCancel for 14001, which offers a choice.
TEST_F(CircMessageDisplay, ClosingTheFrameReportsCloseForAnInformationalWindowElseCancel)
{
    for (const auto& [codes, expected] : std::vector<std::pair<std::vector<int>, TModalResult>>{
             {{24500}, mrOk}, {{14001}, mrCancel}}) {
        TMessages messages(codes);
        Responder().ExpectForm("TCircMessageDisplayForm", [](TForm& form) { form.Close(); }, mrNone);
        EXPECT_EQ(ShowCirculationMessages(nullptr, MessageRefsOf(messages.List), false), expected) << codes[0];
    }
}

TEST_F(CircMessageDisplay, AKeptInstanceIsResetWhenItCloses)
{
    // The instance is created here and not by ShowCirculationMessages, so it can be inspected
    // after ShowModal and shown a second time.
    auto* form = Create<TCircMessageDisplayForm>(&Application());
    form->CloseOnly = false;
    form->ShowAcceptWaive = true;
    form->ShowViewItem = true;
    form->SetGroupCheckOutPrompt();
    form->AddMessage("The item belongs to a group");
    Responder().ExpectForm("TCircMessageDisplayForm", [](TForm& shown) {
        auto& display = dynamic_cast<TCircMessageDisplayForm&>(shown);
        EXPECT_EQ(display.AcceptButton->GetCaption(), "Yes");
        EXPECT_EQ(display.AcceptButton->GetHelpContext(), 0);
        Click(display.ViewItemButton);
    }, mrNone);
    // View Item ends the window with mrCancel. The choice itself is read from ViewItemChosen,
    // which must survive the closing while the opener's settings are reset.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(form->ViewItemChosen);
    // Filled and shown again: only Close, and the buttons read as designed.
    EXPECT_TRUE(form->CloseOnly);
    EXPECT_FALSE(form->ShowAcceptWaive);
    EXPECT_FALSE(form->ShowViewItem);
    EXPECT_EQ(form->AcceptButton->GetCaption(), "Accept All");
    EXPECT_EQ(form->CancelButton->GetCaption(), "Cancel");
    // The prompt had set the help context to 0, so the designed numbers must return together with
    // the captions.
    EXPECT_EQ(form->AcceptButton->GetHelpContext(), 2111);
    EXPECT_EQ(form->CancelButton->GetHelpContext(), 2112);
    // The text is emptied by the test before the second showing, the way an opener of a kept
    // instance fills it anew.
    form->ClearMessages();
    form->AddMessage("Item checked in");
    std::vector<std::string> buttons;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& shown) {
        buttons = ShownButtons(dynamic_cast<TCircMessageDisplayForm&>(shown));
    }, mrOk);
    form->ShowModal();
    EXPECT_EQ(buttons, std::vector<std::string>{"CloseButton"});
}

// A scanner ends a barcode with Return, which would press a focused Close. With parameter 131 set
// and the opener asking for it, the focus goes to MessageEdit, where Return ends nothing.
TEST_F(CircMessageDisplay, WithParameter131AScannersEnterDoesNotCloseTheWindow)
{
    namespace tp = testing_parameters;
    for (bool parameter : {false, true}) {
        windows_test::TCurrentDemoConnection connection({tp::Flat(131, parameter ? 1 : 0)});
        TMessages messages({24500});
        std::string focused;
        bool closedByEnter = false;
        Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
            auto& display = dynamic_cast<TCircMessageDisplayForm&>(form);
            TControl* active = form.GetActiveControl();
            focused = active ? active->GetName() : "";
            if (active) PressKey(active, vk::Return);
            // A modal result still at mrNone means that Return was swallowed. The callback then
            // has to click Close itself, or the modal call would not come back.
            closedByEnter = form.GetModalResult() != mrNone;
            if (!closedByEnter) Click(display.CloseButton);
        }, mrNone);
        EXPECT_EQ(ShowCirculationMessages(connection.Get(), MessageRefsOf(messages.List), false, true), mrOk);
        EXPECT_EQ(focused, parameter ? "MessageEdit" : "CloseButton") << parameter;
        EXPECT_EQ(closedByEnter, !parameter) << parameter;
    }
    // Without the opener's wish the parameter changes nothing.
    windows_test::TCurrentDemoConnection connection({tp::Flat(131, 1)});
    TMessages messages({24500});
    std::string focused;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
        focused = form.GetActiveControl() ? form.GetActiveControl()->GetName() : "";
    }, mrOk);
    ShowCirculationMessages(connection.Get(), MessageRefsOf(messages.List), false, false);
    EXPECT_EQ(focused, "CloseButton");
}

// Records the barcodes that Show Group passes on, in the order of the calls.
class TRecordingGroups : public IDeskItemGroup {
public:
    void ShowItemGroup(const std::string& barcode) override { Shown.push_back(barcode); }
    std::vector<std::string> Shown;
};

// Folds each output call into one string of command, title and line count, for instance "print the
// Message Display Window 1", so a whole sequence is compared at once.
class TRecordingOutput : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override { Add("print", lines, title); }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override { Add("save", lines, title); }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override { Add("email", lines, title); }
    void Add(const std::string& what, const std::vector<std::string>& lines, const std::string& title)
    {
        Calls.push_back(what + " " + title + " " + std::to_string(lines.size()));
    }
    std::vector<std::string> Calls;
};

TEST_F(CircMessageDisplay, ShowGroupAsksTheGroupManagerAndStaysOpen)
{
    // The test keeps its own shared pointer beside the registered one, to read the recorded calls
    // after the window has closed.
    auto groups = std::make_shared<TRecordingGroups>();
    SetShowGroupManager(groups);
    auto output = std::make_shared<TRecordingOutput>();
    SetOutputService(output);
    TMessages messages({14045});
    bool stillOpen = false;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& form) {
        auto& display = dynamic_cast<TCircMessageDisplayForm&>(form);
        Click(display.ShowGroupButton);
        // Show Group must leave the modal result at mrNone: the operator looks at the group and
        // still has to answer the question.
        stillOpen = form.GetModalResult() == mrNone;
        EXPECT_TRUE(display.CanOutput());
        display.DoOutput(cmPrint);
        display.DoOutput(cmSave);
        display.DoOutput(cmEmail);
        Click(display.CancelButton);
    }, mrNone);
    bool viewPatron = false, viewItem = false, acceptWaive = false, pay = false, session = false, group = false;
    // The heading is empty and adds no line, so the one message gives the line count 1 in the
    // recorded calls. The barcode 39007 goes in here and is what the group manager must receive.
    EXPECT_EQ(ShowCirculationMessagesEx(nullptr, "", MessageRefsOf(messages.List), true, viewPatron, viewItem, acceptWaive, pay,
                                        session, group, "39007"),
              mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(groups->Shown, std::vector<std::string>{"39007"});
    EXPECT_EQ(output->Calls, (std::vector<std::string>{"print the Message Display Window 1",
                                                       "save the Message Display Window 1",
                                                       "email the Message Display Window 1"}));
}

}  // namespace
}  // namespace halvex
