/*
 * Drives the message window directly, through its IMessageReporter interface and through simulated
 * clicks, and checks its lines, focus, position and lifetime. A reporter is obtained in two ways:
 * GetReporter ties one to an existing form, while NewRunReporter gives one that has no window
 * until a message arrives. Where a test checks that a window is freed after a click or a dropped
 * reporter, ProcessEvents runs first, so the outcome is judged once pending events are handled.
 * The installed output service is shared by the whole process, so the fixture removes it after
 * each test.
 */
#include "client/shell/msg_disp_form.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/shell/output_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Turns each call into one string of verb, title and line count, so a single vector comparison
// checks the calls, their order and their arguments. Only the number of lines is kept, not their
// text.
class TRecordingOutput : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("print " + title + " " + std::to_string(lines.size()));
    }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("save " + title + " " + std::to_string(lines.size()));
    }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("email " + title + " " + std::to_string(lines.size()));
    }
    std::vector<std::string> Calls;
};

class MsgDispFormTest : public testing::TUiTest {
protected:
    void TearDown() override {
        // The service sits in a static slot that outlives the test. Left installed, it would break
        // the later check that output commands do nothing without a service.
        SetOutputService(nullptr);
        TUiTest::TearDown();
    }
};

TEST_F(MsgDispFormTest, AddsRewritesAndClearsLines) {
    auto* form = Create<TMsgDispForm>(&Application());
    IMessageReporter& reporter = *form;
    // With no lines yet, this call must leave the window hidden; the same call after three
    // messages shows it.
    reporter.ShowIfNotEmpty();
    EXPECT_FALSE(form->GetVisible());

    reporter.AddMessage("Record 1 saved.");
    reporter.AddMessages({"Record 2: locked", "Record 3 saved."});
    EXPECT_EQ(form->GetMessages(), (std::vector<std::string>{"Record 1 saved.", "Record 2: locked", "Record 3 saved."}));
    form->SetMessage(1, "Record 2 saved.");
    // Valid indexes are 0 to 2 here, so 3 is the first one past the end. Writes at 3 and -1 must
    // be ignored: they neither append a line nor change the count.
    form->SetMessage(3, "past the end");
    form->SetMessage(-1, "before the start");
    EXPECT_EQ(form->GetMessageCount(), 3);
    EXPECT_EQ(form->GetMessages()[1], "Record 2 saved.");

    reporter.ShowIfNotEmpty();
    EXPECT_TRUE(form->GetVisible());
    // Once it can take the focus, Close is where Enter goes.
    reporter.AddMessage("Record 4 saved.");
    EXPECT_EQ(form->GetActiveControl(), form->CloseBtn);
    EXPECT_TRUE(form->CanOutput());
    reporter.ClearMessages();
    EXPECT_EQ(form->GetMessageCount(), 0);
    EXPECT_FALSE(form->CanOutput());
}

TEST_F(MsgDispFormTest, FilledBeforeShowingEnterGoesToClose) {
    auto* form = Create<TMsgDispForm>(&Application());
    std::shared_ptr<IMessageReporter> reporter = form->GetReporter();
    reporter->AddMessage("The receipt could not be printed.");
    // All lines arrive while the window is still hidden, so the focus has to be settled by the
    // showing itself and not by a later AddMessage.
    reporter->ShowIfNotEmpty();
    ProcessEvents();
    EXPECT_EQ(form->GetActiveControl(), form->CloseBtn);
    EXPECT_TRUE(form->CloseBtn->Focused());
}

TEST_F(MsgDispFormTest, ClosingFreesUnlessKeptAndTheSharedReporterOutlivesIt) {
    auto* kept = Create<TMsgDispForm>(&Application());
    // After this call the Close button only hides the window, so the pointer stays valid and the
    // lines can be shown again.
    kept->KeepOnClose();
    kept->AddMessage("Upload finished.");
    kept->Show();
    Click(kept->CloseBtn);
    ProcessEvents();
    ASSERT_TRUE(IsFormOpen(kept));
    EXPECT_FALSE(kept->GetVisible());
    kept->ShowIfNotEmpty();
    EXPECT_EQ(kept->GetMessages(), std::vector<std::string>{"Upload finished."});

    auto* freed = Create<TMsgDispForm>(&Application());
    // The shared pointer is held beyond the life of the form, which is what the last two calls of
    // this test rely on.
    std::shared_ptr<IMessageReporter> reporter = freed->GetReporter();
    reporter->AddMessage("one");
    freed->Show();
    Click(freed->CloseBtn);
    ProcessEvents();
    // The pointer serves only to look the form up here; after the close it must not be
    // dereferenced.
    EXPECT_FALSE(IsFormOpen(freed));
    // The window is gone: messages are dropped, nothing crashes.
    reporter->AddMessage("two");
    reporter->ShowIfNotEmpty();
}

int MessageWindowsAlive() {
    int count = 0;
    // A successful cast adds 1 and a failed one 0. Hidden windows count too, since visibility is
    // not looked at.
    for (TForm* form : Application().Forms()) count += dynamic_cast<TMsgDispForm*>(form) != nullptr;
    return count;
}

// A run's reporter: a window only once there is a message, and one never
// shown does not outlive the run.
TEST_F(MsgDispFormTest, ARunWithNothingToSayLeavesNoWindow) {
    {
        std::shared_ptr<IMessageReporter> run = TMsgDispForm::NewRunReporter();
        // An empty list is not a message, so even this call must not bring a window into being.
        run->AddMessages({});
        run->ShowIfNotEmpty();
        EXPECT_EQ(MessageWindowsAlive(), 0);
    }
    {
        std::shared_ptr<IMessageReporter> run = TMsgDispForm::NewRunReporter();
        // The first message creates the window. Clearing it again leaves nothing to show, so the
        // window exists but stays hidden, and the count is 1 while the reporter lives.
        run->AddMessage("Password not changed.");
        run->ClearMessages();
        run->ShowIfNotEmpty();
        EXPECT_EQ(MessageWindowsAlive(), 1);
    }
    // The reporter went out of scope above, and its window was never shown, so it has to be gone
    // once events are processed.
    ProcessEvents();
    EXPECT_EQ(MessageWindowsAlive(), 0);

    std::shared_ptr<IMessageReporter> shown = TMsgDispForm::NewRunReporter();
    shown->AddMessage("Password changed.");
    shown->ShowIfNotEmpty();
    // Here the window is already on screen, so dropping the last reporter must not take it away;
    // it stays until the user closes it.
    shown.reset();
    ProcessEvents();
    ASSERT_EQ(MessageWindowsAlive(), 1);
    TMsgDispForm* window = nullptr;
    // The reporter is gone and never handed out its form, so the window is found by its type among
    // the open forms. The count of 1 checked before makes the match unambiguous.
    for (TForm* form : Application().Forms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form)) window = messages;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(window->GetMessages(), std::vector<std::string>{"Password changed."});
    Click(window->CloseBtn);
    ProcessEvents();
    EXPECT_EQ(MessageWindowsAlive(), 0);
}

TEST_F(MsgDispFormTest, OutputCommandsHandTheLinesOn) {
    auto output = std::make_shared<TRecordingOutput>();
    auto* form = Create<TMsgDispForm>(&Application());
    form->AddMessages({"a", "b"});
    // Without a service the commands do nothing.
    form->DoOutput(cmPrint);
    SetOutputService(output);
    form->DoOutput(cmPrint);
    form->DoOutput(cmSave);
    form->DoOutput(cmEmail);
    // Five commands are given with the service installed, counting the menu click, but four
    // entries are expected: 33 must leave no trace.
    form->DoOutput(33);
    ChooseMenuItem(form->SaveMenuItem);
    EXPECT_EQ(output->Calls, (std::vector<std::string>{"print the Message Display Window 2",
                                                       "save the Message Display Window 2",
                                                       "email the Message Display Window 2",
                                                       "save the Message Display Window 2"}));
}

TEST_F(MsgDispFormTest, ALongLineWrapsAndASecondWindowLiesBesideTheFirst) {
    auto* summary = Create<TMsgDispForm>(&Application());
    summary->AddMessage("Account Balance Due: 12,50");
    EXPECT_TRUE(summary->MessageMemo->GetWordWrap());
    summary->Show();
    ProcessEvents();
    // The same size, both centred: the second moves off the first.
    auto* refusal = Create<TMsgDispForm>(&Application());
    refusal->AddMessage(std::string("The receipt could not be printed: no printer is installed. ") +
                        "Choose a printer in the printer settings and print the receipt again.");
    refusal->Show();
    ProcessEvents();
    EXPECT_TRUE(summary->GetVisible());
    EXPECT_TRUE(refusal->GetVisible());
    // Adds the horizontal and vertical distance, so a shift of 16 right and 16 down just passes
    // with 32, as does 32 in one direction alone. The positions are printed on failure.
    EXPECT_GE(std::abs(refusal->GetLeft() - summary->GetLeft()) + std::abs(refusal->GetTop() - summary->GetTop()), 32)
        << summary->GetLeft() << "," << summary->GetTop() << " " << refusal->GetLeft() << "," << refusal->GetTop();
    // A third goes off both.
    auto* third = Create<TMsgDispForm>(&Application());
    third->AddMessage("Record 1 saved.");
    third->Show();
    ProcessEvents();
    // Checking against both windows matters: a third one moved only off the second could land back
    // on the first.
    for (TMsgDispForm* other : {summary, refusal})
        EXPECT_GE(std::abs(third->GetLeft() - other->GetLeft()) + std::abs(third->GetTop() - other->GetTop()), 32);
    for (TMsgDispForm* form : {summary, refusal, third}) form->Close();
    ProcessEvents();
}

TEST_F(MsgDispFormTest, ShowMessageListReplacesTheLines) {
    auto* form = Create<TMsgDispForm>(&Application());
    EXPECT_EQ(form->GetCaption(), "Messages");
    form->AddMessage("old");
    // Replaces the old line instead of appending to it and also shows the window, with no separate
    // Show call.
    form->ShowMessageList({"new 1", "new 2"});
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->GetMessages(), (std::vector<std::string>{"new 1", "new 2"}));
}

}  // namespace
}  // namespace halvex
