// "Thank You Letter Choice" on a real X server (run under xvfb-run): a
// screenshot beside the build output, and the choice made by real keys from
// the focused template list (Down takes the second template, Tab and Space
// clear "Use Same Letter for Other Recipients", Enter is OK).

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "client/acqz/issn/thank_you_secretary.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ThankYouChoiceXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("thankyouxvfb");
        std::ofstream(folders_->MakeDataFolder("thankyou") + "/Donors.tyl") << "Dear [NAME],\r\n";
    }
    void TearDown() override
    {
        folders_.reset();
        alarm(0);
    }
    TThankYouLetterChoice* Window()
    {
        auto* choice = new TThankYouLetterChoice(&ui::Application(), false);
        choice->SetRecipient("Ada Reader");
        return choice;
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

using ThankYouChoiceScreenshot = ThankYouChoiceXvfb;
using ThankYouChoiceKeyboard = ThankYouChoiceXvfb;

TEST_F(ThankYouChoiceScreenshot, TheDialog)
{
    auto* choice = Window();
    TKeyScript script;
    script.WaitForWindow("Thank You Letter Choice")
        .Pause(300)
        .Do([choice] {
            const ui::TBitmap shot = choice->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/thank_you_letter_choice.png"));
        })
        .Keys("Escape");
    script.Start();
    EXPECT_EQ(choice->ShowModal(), ui::mrCancel);
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(choice);
}

TEST_F(ThankYouChoiceKeyboard, DownTabSpaceAndEnterChooseTheSecondLetterForOneRecipient)
{
    auto* choice = Window();
    TKeyScript script;
    script.WaitForWindow("Thank You Letter Choice")
        .ExpectFocus("LetterFileListBox")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("UseSameLetterCheckBox")
        .Keys("space")
        .Keys("Return");
    script.Start();
    EXPECT_EQ(choice->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(choice->GetLetterFile().substr(choice->GetLetterFile().rfind('/') + 1), "ThankYou.tyl");
    EXPECT_FALSE(choice->UseSameLetter());
    ui::TComponent::Free(choice);
}

}  // namespace
}  // namespace halvex
