// The check-in window's assistant against the stand-in's desk: a marker is
// checked in and answered "<id>.1.1", a refused one "<id>.1.0", one at a
// time however many wait, and nothing is touched with the integration off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/checkin_test_support.h"
#include "client/circ/desk/fca_checkin.h"
#include "client/circ/desk/fca_utils.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using ui::mrOk;
using ui::TMsgDlgType;
using ui::testing::ProcessEvents;

class TCheckInAssistantEnds : public ICheckInOutcomeReporter {
public:
    void CheckInEnded(const std::string& item, TCheckInOutcome) override { Items.push_back(item); }
    std::vector<std::string> Items;
};

class CheckInMarkers : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        TPrintOptions().SetCheckInPrintOption(false);
        desk_ = std::make_unique<checkin_testing::TCheckInDesk>();
        ASSERT_TRUE(desk_->LogIn("alice", "secret"));
        items_ = desk_->Desk().ItemBarcodes(12);
        char pattern[] = "/tmp/halvex-ckin-fca-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = (root_ / "fca").string();
        TCIRCRegistryInterface().SetFCAFolder(folder_);
        ASSERT_TRUE(TFCAUtils::CheckFolder(folder_));
        earlier_ = std::make_shared<TCheckInAssistantEnds>();
        SetCheckInOutcomeReporter(earlier_);
        window_ = ui::Create<TCircCkInForm>(&ui::Application());
        assistant_ = TFCACheckInAssistant::Attach(*window_);
        window_->Show();
        window_->BringToFront();
        ui::Application().FormActivated(window_);
        ProcessEvents();
        ASSERT_EQ(ui::Screen().GetActiveForm(), window_);
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        ui::TComponent::Free(window_);
        SetCheckInOutcomeReporter(nullptr);
        assistant_.reset();
        desk_.reset();
        TCIRCRegistryInterface().SetFCAFolder("");
        TCIRCRegistryInterface().SetZavoDavizezidIntegration(false);
        fs::remove_all(root_);
        TUiTest::TearDown();
    }
    void Drop(const std::string& id) { std::ofstream(fs::path(folder_) / (id + ".fca")) << ""; }
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Turns the loop until the marker in hand has its answer.
    void WaitForAnswer()
    {
        for (int round = 0; round < 2000 && !assistant_->InHand().empty(); ++round) ProcessEvents();
        ASSERT_TRUE(assistant_->InHand().empty());
    }

    std::unique_ptr<checkin_testing::TCheckInDesk> desk_;
    std::vector<std::string> items_;
    fs::path root_;
    std::string folder_;
    std::shared_ptr<TCheckInAssistantEnds> earlier_;
    TCircCkInForm* window_ = nullptr;
    std::shared_ptr<TFCACheckInAssistant> assistant_;
};

TEST_F(CheckInMarkers, EachMarkerIsCheckedInInTurnAndAnswered)
{
    TCIRCRegistryInterface().SetZavoDavizezidIntegration(true);
    // Ben's first loan comes back; an unknown barcode is refused.
    Drop(items_[0]);
    Drop("NO-SUCH-ITEM");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    for (int tick = 0; tick < 3; ++tick) {
        assistant_->Tick();
        // One at a time: a second tick while a reply is awaited sends nothing.
        assistant_->Tick();
        WaitForAnswer();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{items_[0] + ".1.1", "NO-SUCH-ITEM.1.0"}));
    EXPECT_EQ(desk_->Desk().Borrower(items_[0]), "");
    EXPECT_TRUE(assistant_->Queue().empty());
    // The reporter installed before still hears every end, once each.
    EXPECT_EQ(earlier_->Items.size(), 2u);
}

TEST_F(CheckInMarkers, WithTheIntegrationOffNothingIsTouched)
{
    Drop(items_[0]);
    assistant_->Tick();
    ProcessEvents();
    EXPECT_EQ(Files(), std::vector<std::string>{items_[0] + ".fca"});
    EXPECT_EQ(desk_->Desk().Borrower(items_[0]), "P0002");
}

}  // namespace
}  // namespace halvex
