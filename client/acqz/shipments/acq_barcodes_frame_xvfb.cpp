// The barcodes frame on a real X server (run under xvfb-run), on a window
// of its own: a screenshot with a few barcodes, and its main path by
// keyboard alone from the barcode edit: a barcode and Enter, Tab to the
// range, 7 and 9 and Enter, Tab to the list, Down, Tab to Remove, Space.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealBarcodesFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("barcodes-frame-xvfb");
        ASSERT_TRUE(folders_->Made());
        window_ = ui::Create<ui::TForm>(&ui::Application());
        window_->SetCaption("Barcodes");
        frame_ = new TAcqBarcodesFrame(window_);
        window_->SetColumnLayout().Add(frame_, 1);
        window_->SetActiveControl(frame_->NewBarcodeEdit);
    }
    void TearDown() override
    {
        ui::TComponent::Free(window_);
        alarm(0);
        folders_.reset();
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    ui::TForm* window_ = nullptr;
    TAcqBarcodesFrame* frame_ = nullptr;
};

class BarcodesFrameScreenshot : public TRealBarcodesFrameTest {};

TEST_F(BarcodesFrameScreenshot, AFewBarcodes)
{
    frame_->SetBarcodes("39100000000101,39100000000102,7,8,9");
    frame_->BarcodeList->SetItemIndex(1);
    frame_->BeginBarcodeEdit->SetText("39100000000110");
    frame_->EndBarcodeEdit->SetText("39100000000119");
    frame_->UpdateBarcodeActions();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window_));
    const ui::TBitmap shot = window_->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/acq_barcodes_frame.png"));
    EXPECT_GE(shot.GetWidth(), 200);
    EXPECT_GE(shot.GetHeight(), 150);
    window_->Close();
}

class BarcodesFrameKeyboard : public TRealBarcodesFrameTest {};

TEST_F(BarcodesFrameKeyboard, ABarcodeARangeAndARemoval)
{
    auto count = [this] { return frame_->BarcodeList->GetItems().GetCount(); };
    TKeyScript script;
    script.WaitForWindow("Barcodes")
        .ExpectFocus("NewBarcodeEdit")
        .Type("39100000000101")
        .Keys("Return")
        .WaitFor("the barcode listed", [&] { return count() == 1; })
        .Keys("Tab")
        .ExpectFocus("BeginBarcodeEdit")
        .Type("7")
        .Keys("Tab")
        .ExpectFocus("EndBarcodeEdit")
        .Type("9")
        .Keys("Return")
        .WaitFor("the range listed", [&] { return count() == 4; })
        .Keys("Tab")
        .ExpectFocus("BarcodeList")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("RemoveBarcodeBtn")
        .Keys("space")
        .WaitFor("one barcode removed", [&] { return count() == 3; })
        .Do([this] { window_->Close(); });
    script.Start();
    window_->ShowModal();
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(frame_->Barcodes(), "39100000000101,8,9");
}

}  // namespace
}  // namespace halvex
