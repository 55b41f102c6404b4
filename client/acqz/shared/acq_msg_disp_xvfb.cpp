// The acquisitions message window on a real X server (run under xvfb-run):
// a screenshot of three fund failures written as a PNG, and answering it by
// keyboard alone from its first focus with real key events: Enter closes,
// and in the Yes/No form Tab reaches Yes and Space answers Yes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/acq_msg_disp_form.h"
#include "client/protocol/add_response.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using acq_test::Failure;
using acq_test::OrderLine;
using ui::testing::TKeyScript;

class TRealAcqMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("acq-messages-xvfb");
        ASSERT_TRUE(folders_->Made());
        texts_.emplace();
    }
    void TearDown() override
    {
        texts_.reset();
        alarm(0);
        folders_.reset();
    }

    // Three failures: one over two order lines with the amount needed, a
    // disabled account, low funds.
    const TBERValue list_ = TBERValue::SequenceOf({
        Failure("FIC-ADULT-2024", 1, {OrderLine(4711, 1), OrderLine(4711, 2)}, true),
        Failure("REF-OLD", 0, {}, false),
        Failure("PER-SERIALS", 2, {OrderLine(4712, 3)}, true),
    });
    const TXarEncumberExpendRecList failures_{&list_};

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<acq_test::TMessageTexts> texts_;
};

class AcqMessagesScreenshot : public TRealAcqMessagesTest {};

TEST_F(AcqMessagesScreenshot, ThreeFundFailures)
{
    auto* form = ui::Create<TAcqMsgDispForm>(&ui::Application(), false);
    form->AddMessages(EncumbranceFailureLines(failures_));
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/acq_msg_disp.png"));
    EXPECT_GE(shot.GetWidth(), 366);
    EXPECT_GE(shot.GetHeight(), 200);
    form->Close();
}

class AcqMessagesKeyboard : public TRealAcqMessagesTest {};

TEST_F(AcqMessagesKeyboard, EnterCloses)
{
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("CloseBtn").Keys("Return");
    script.Start();
    EXPECT_EQ(ShowEncumbranceFailures(&failures_, false), ui::mrOk);
    ASSERT_TRUE(script.Finish());
}

TEST_F(AcqMessagesKeyboard, TabReachesYesAndSpaceAnswersIt)
{
    TKeyScript script;
    script.WaitForWindow("Messages").ExpectFocus("CloseBtn").Keys("Tab").ExpectFocus("YesBtn").Keys("space");
    script.Start();
    EXPECT_EQ(ShowEncumbranceFailures(&failures_, true), ui::mrYes);
    ASSERT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
