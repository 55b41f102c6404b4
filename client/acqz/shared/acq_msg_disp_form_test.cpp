// The acquisitions message window: its two forms, the reporter side, closing
// with and without keeping it, and the output commands that wait for the
// program's output service; and the fund-failure list shown in it.

#include "client/acqz/shared/acq_msg_disp_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/add_response.h"
#include "client/shell/output_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using acq_test::Failure;
using acq_test::OrderLine;
using Lines = std::vector<std::string>;

// Notes each call as command, title and number of lines, so one comparison checks the calls and
// their order.
class TRecordingOutput : public IOutputService {
public:
    void PrintText(const Lines& lines, const std::string& title) override { Note("print", lines, title); }
    void SaveText(const Lines& lines, const std::string& title) override { Note("save", lines, title); }
    void EmailText(const Lines& lines, const std::string& title) override { Note("email", lines, title); }
    Lines Calls;

private:
    void Note(const char* what, const Lines& lines, const std::string& title)
    {
        Calls.push_back(std::string(what) + " " + title + " " + std::to_string(lines.size()));
    }
};

class AcqMsgDispFormTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The message texts are made after the base set-up and dropped before the base tear-down;
        // the optional allows that, where a plain member would live as long as the fixture.
        texts_.emplace();
    }
    void TearDown() override
    {
        // The output service is global, so it is taken away here; otherwise the next test would
        // start with one installed.
        SetOutputService(nullptr);
        texts_.reset();
        TUiTest::TearDown();
    }

private:
    std::optional<acq_test::TMessageTexts> texts_;
};

// The same button ends both forms but gives mrOk in the plain one and mrCancel in the question, so
// a caller can tell No from a mere Close.
TEST_F(AcqMsgDispFormTest, TheTwoForms)
{
    auto* plain = Create<TAcqMsgDispForm>(&Application(), false);
    EXPECT_EQ(plain->GetCaption(), "Messages");
    EXPECT_FALSE(plain->YesBtn->GetVisible());
    EXPECT_EQ(plain->CloseBtn->GetCaption(), "Close");
    EXPECT_EQ(plain->CloseBtn->GetModalResult(), mrOk);
    EXPECT_TRUE(plain->CloseBtn->GetDefault());
    EXPECT_FALSE(plain->GetKeepOnClose());
    auto* question = Create<TAcqMsgDispForm>(&Application(), true);
    EXPECT_TRUE(question->YesBtn->GetVisible());
    EXPECT_EQ(question->CloseBtn->GetCaption(), "No");
    EXPECT_EQ(question->CloseBtn->GetModalResult(), mrCancel);
    // Neither window was shown, so no closing frees them and the test does it.
    TComponent::Free(plain);
    TComponent::Free(question);
}

TEST_F(AcqMsgDispFormTest, ReportsKeepsAndFrees)
{
    auto* kept = Create<TAcqMsgDispForm>(&Application(), false);
    // Used through the interface, as code that only reports messages would see the window.
    IMessageReporter& reporter = *kept;
    reporter.KeepOnClose();
    reporter.ShowIfNotEmpty();
    // No message has been added yet, so the call above must not show the window.
    EXPECT_FALSE(kept->GetVisible());
    reporter.AddMessage("Account FIC-1 is disabled.");
    reporter.AddMessages({"second", "third"});
    EXPECT_EQ(kept->GetMessages(), (Lines{"Account FIC-1 is disabled.", "second", "third"}));
    EXPECT_EQ(kept->GetActiveControl(), kept->CloseBtn);
    reporter.ShowIfNotEmpty();
    EXPECT_TRUE(kept->GetVisible());
    Click(kept->CloseBtn);
    // Pending events are run before looking, so a window freed only after the click has been
    // handled would be noticed here.
    ProcessEvents();
    ASSERT_TRUE(IsFormOpen(kept));
    EXPECT_FALSE(kept->GetVisible());
    reporter.ClearMessages();
    EXPECT_TRUE(kept->GetMessages().empty());
    // A kept window outlives its closing, so it has to be freed explicitly.
    TComponent::Free(kept);

    // Without KeepOnClose the window frees itself on closing. From then on the pointer is only
    // compared, never followed.
    auto* freed = Create<TAcqMsgDispForm>(&Application(), false);
    freed->AddMessage("one");
    freed->Show();
    Click(freed->CloseBtn);
    ProcessEvents();
    EXPECT_FALSE(IsFormOpen(freed));
}

// CanOutput needs both lines and a service. The test starts with lines only, then installs the
// service, and at the end takes the lines away while the service stays.
TEST_F(AcqMsgDispFormTest, OutputCommandsWaitForTheOutputService)
{
    auto* form = Create<TAcqMsgDispForm>(&Application(), false);
    form->AddMessages({"a", "b"});
    EXPECT_FALSE(form->CanOutput());
    // An empty name opens the menu without choosing an item; further down, a name makes the
    // responder choose that one.
    Responder().ExpectPopup("");
    OpenPopup(form->MessageMemo);
    EXPECT_FALSE(form->PrintMenuItem->GetEnabled());
    EXPECT_FALSE(form->EmailMenuItem->GetEnabled());
    // The help item does not depend on the service and stays enabled.
    EXPECT_TRUE(form->WhatsThisMenuItem->GetEnabled());

    auto output = std::make_shared<TRecordingOutput>();
    SetOutputService(output);
    EXPECT_TRUE(form->CanOutput());
    form->DoOutput(cmPrint);
    form->DoOutput(cmSave);
    form->DoOutput(cmEmail);
    // Not one of the three output commands, so it must leave no call behind.
    form->DoOutput(33);
    Responder().ExpectPopup("SaveMenuItem");
    // Opening the menu again is what refreshes the items after the service was installed.
    OpenPopup(form->MessageMemo);
    EXPECT_TRUE(form->PrintMenuItem->GetEnabled());
    // Four calls: print, save and e-mail from DoOutput, and the second save from the menu item
    // chosen in the pop-up. The 2 is the number of lines.
    EXPECT_EQ(output->Calls, (Lines{"print the Message Display Window 2", "save the Message Display Window 2",
                                    "email the Message Display Window 2", "save the Message Display Window 2"}));
    form->ClearMessages();
    EXPECT_FALSE(form->CanOutput());
    TComponent::Free(form);
}

// --- the fund failures -------------------------------------------------------

TEST_F(AcqMsgDispFormTest, FailureLinesWithAndWithoutOrderLinesAndAmount)
{
    // The first failure has neither order lines nor an amount, the second has two order lines and
    // an amount, so each optional part is seen both present and absent.
    const TBERValue list = TBERValue::SequenceOf({
        Failure("FIC-1", 0, {}, false),
        Failure("REF-2", 1, {OrderLine(100, 1), OrderLine(101, 3)}, true),
    });
    const TXarEncumberExpendRecList failures(&list);
    const TXarEncumberExpendRec& second = *failures.Get(1);
    // Order lines come before the account they belong to, and an empty line closes each failure,
    // the last one too. The reasons are read from the records, so the test does not fix their
    // wording.
    const Lines lines = EncumbranceFailureLines(failures);
    const Lines expected = {
        "Account:FIC-1",
        "Reason For Failure:" + failures.Get(0)->GetFailReasonText(),
        "",
        "Order ID:100",
        "Line No.:1",
        "Order ID:101",
        "Line No.:3",
        "Account:REF-2",
        "Reason For Failure:" + second.GetFailReasonText(),
        // Without the general data module the amount reads plainly.
        "Amount Needed:123.45 EUR",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(AcqMsgDispFormTest, ShowEncumbranceFailuresAnswersWithTheButton)
{
    // A null list answers -1; no form is announced to the responder, as no window should open.
    EXPECT_EQ(ShowEncumbranceFailures(nullptr, true), -1);
    const TBERValue list = TBERValue::SequenceOf({Failure("FIC-1", 1, {}, false)});
    const TXarEncumberExpendRecList failures(&list);
    struct Case {
        bool withYesNo;
        bool yes;
        int result;
    };
    // The plain form can only be closed, while the question form is answered both ways; the result
    // is the modal result of the button clicked.
    for (const Case c : {Case{false, false, mrOk}, Case{true, true, mrYes}, Case{true, false, mrCancel}}) {
        Lines shown;
        Responder().ExpectForm("TAcqMsgDispForm", [&](TForm& form) {
            auto& window = dynamic_cast<TAcqMsgDispForm&>(form);
            // Copied while the window is open, because it is gone once the call returns.
            shown = window.GetMessages();
            Click(c.yes ? window.YesBtn : window.CloseBtn);
        });
        EXPECT_EQ(ShowEncumbranceFailures(&failures, c.withYesNo), c.result) << c.withYesNo << c.yes;
        // One failure gives three lines: account, reason and the closing empty line. Asserted so
        // that shown[0] exists.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0], "Account:FIC-1");
    }
    // Each window went when it closed.
    ProcessEvents();
    // The cast gives null for any form of another type, so just a leftover message window fails
    // the check.
    for (TForm* form : Screen().GetForms()) EXPECT_EQ(dynamic_cast<TAcqMsgDispForm*>(form), nullptr);
}

}  // namespace
}  // namespace halvex
