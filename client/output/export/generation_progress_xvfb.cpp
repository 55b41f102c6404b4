// The generation's progress window on a real X server (run under xvfb-run):
// a screenshot beside the build output while a long print runs, and that
// print aborted by real keys: Space on the focused Abort button.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/output/export/export_data_sets.h"
#include "client/output/export/marc_generators.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/formatters/text_formatter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

constexpr int kLines = 400000;

class ProgressXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        std::vector<std::string> lines;
        for (int i = 0; i < kLines; ++i) lines.push_back("Line " + std::to_string(i + 1));
        text_ = std::make_unique<TExportText>(std::move(lines), "A long list");
        formatter_ = std::make_shared<TTextLinesFormatter>();
        generator_.SetDataSet(text_.get());
        generator_.SetFormatter(formatter_);
    }
    void TearDown() override { alarm(0); }

    std::unique_ptr<TExportText> text_;
    std::shared_ptr<TTextLinesFormatter> formatter_;
    TTextGenerator generator_;
};

using ProgressScreenshot = ProgressXvfb;
using ProgressKeyboard = ProgressXvfb;

TEST_F(ProgressScreenshot, TheWindowDuringASave)
{
    testing_support::TTemporaryUserFolders folders("progressxvfb");
    generator_.SetFormatter(
        TFormatterFactory::CreateFileFormatter(folders.Root() + "/list.txt", TWriteMode::wmOverwrite, false));
    TKeyScript script;
    script.WaitForWindow("Information")
        .Pause(300)
        .Do([this] {
            ui::TForm* form = generator_.GetProgressForm();
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->FindComponent("Message")->GetName(), "Message");
            EXPECT_EQ(dynamic_cast<ui::TLabel*>(form->FindComponent("Message"))->GetCaption(), "Saving...");
            const ui::TBitmap shot = form->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/generation_progress.png"));
        })
        .Keys("space");
    script.Start();
    generator_.Generate();
    EXPECT_TRUE(script.Finish());
}

TEST_F(ProgressKeyboard, SpaceOnAbortStopsALongPrint)
{
    TKeyScript script;
    script.WaitForWindow("Information").ExpectFocus("Abort").Keys("space");
    script.Start();
    generator_.Generate();
    EXPECT_TRUE(script.Finish());
    EXPECT_TRUE(generator_.GetAbortRequested());
    EXPECT_FALSE(formatter_->IsActive());
    // Stopped at the first record after the key, long before the end.
    EXPECT_LT(formatter_->GetLines().size(), static_cast<size_t>(kLines));
    EXPECT_EQ(generator_.GetProgressForm(), nullptr);
}

}  // namespace
}  // namespace halvex
