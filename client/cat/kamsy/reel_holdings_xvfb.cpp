// "Edit Reel Holdings" on a real X server (run under xvfb-run) as the
// archive user against the stand-in: a screenshot of each of its three
// pages beside the build output, and new holdings of the demo reel made by
// real keys from the archive-status combo box the window opens on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/kamsy_xvfb_support.h"
#include "client/cat/kamsy/reel_holdings_form.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/serials/archive_levels.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ReelHoldingsXvfb : public kamsy_test::TArchiveXvfb<TReelHoldingsForm> {
protected:
    ReelHoldingsXvfb() : TArchiveXvfb("reelholdingsxvfb", {"REELBIB.TXT", "REELHOLD.TXT", "ACCBIB.TXT"}) {}
    std::vector<server::TIsoRecord> HoldingsOf(int64_t title)
    {
        std::vector<server::TIsoRecord> records;
        for (const server::THoldingsCopy& copy : server_->Catalogue().GetCopies(title).Holdings)
            if (const auto record = server::ParseIso(copy.Marc)) records.push_back(*record);
        return records;
    }
};

using ReelHoldingsScreenshot = ReelHoldingsXvfb;
using ReelHoldingsKeyboard = ReelHoldingsXvfb;

using kamsy_test::SaveShot;

// The demo reel's stored holdings, page by page; the review date is
// requested, the reinspection not (its date dimmed).
TEST_F(ReelHoldingsScreenshot, TheThreePages)
{
    TReelHoldingsForm* form = TReelHoldingsForm::EditRecord(kamsy_test::FoundRecord(connection_, demo_.ReelHoldings, true));
    ASSERT_NE(form, nullptr);
    form->ReviewDateTimePicker->SetChecked(true);
    TKeyScript script;
    script.WaitForWindow("Edit Reel Holdings").Pause(300).Do([form] { SaveShot(form, "reel_holdings_screen1.png"); });
    for (int page = 1; page < 3; ++page)
        script.Keys("ctrl+Tab")
            .WaitFor("page " + std::to_string(page + 1),
                     [form, page] { return form->ReelHoldingsPageControl->GetActivePageIndex() == page; })
            .Pause(300)
            .Do([form, page] { SaveShot(form, "reel_holdings_screen" + std::to_string(page + 1) + ".png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the archive-status combo box the window opens on: another status
// and format picked, Tab to the laboratories and two of them picked with
// Space; Ctrl+Tab to the second page, a track picked, the reinspection
// date ticked with Space and typed; Ctrl+Tab to the third, the reason for
// the copy typed, and Save.
TEST_F(ReelHoldingsKeyboard, NewHoldingsOfTheDemoReelAreMadeByKeys)
{
    auto reel = kamsy_test::FoundRecord(connection_, demo_.ReelForHoldings);
    ASSERT_NE(reel, nullptr);
    TReelHoldingsForm* form = nullptr;
    TKeyScript script;
    script.WaitForWindow("Edit Reel Holdings")
        .ExpectFocus("ArchiveStatusCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("ReelFormatCombo")
        .Keys("Down")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("LabsUsedListBox")
        .Keys("space Down Down space")
        .WaitFor("two laboratories", [&form] { return form->LabsUsedListBox->GetSelCount() == 2; })
        .Keys("ctrl+Tab")
        .ExpectFocus("Track1Combo")
        .Keys("Down")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("ReinspectionDateTimePicker")
        .Keys("space")
        .WaitFor("the reinspection ticked", [&form] { return form->ReinspectionDateTimePicker->GetChecked(); })
        // Month, day and year, each section full moving on to the next.
        .Type("11032025")
        .WaitFor("the reinspection date",
                 [&form] { return form->ReinspectionDateTimePicker->GetDate() == EncodeDate(2025, 11, 3); })
        // The third page: the reason for the copy, then past Masked and
        // Delete to Save.
        .Keys("ctrl+Tab")
        .ExpectFocus("OtherTechnicalNotesMemo")
        .Keys("Tab")
        .ExpectFocus("ReasonforArchiveDuplicationMemo")
        .Type("Shrinkage")
        .Keys("Tab")
        .ExpectFocus("MaskedCheckBox")
        .Keys("Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the saved holdings", [this] { return !HoldingsOf(demo_.ReelForHoldings).empty(); });
    script.Start();
    form = TReelHoldingsForm::NewFromReelBib(*reel, connection_);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(script.Finish());

    const auto holdings = HoldingsOf(demo_.ReelForHoldings);
    ASSERT_EQ(holdings.size(), 1u);
    const server::TIsoRecord& saved = holdings.front();
    // "Master sound optical" and "16mm film" moved one entry down each.
    EXPECT_EQ(saved.Subfield("852", 'j'), "M___/35_/Vault B/2");
    EXPECT_EQ(saved.Subfield("843", 'c'), "Rank Film Laboratories");
    EXPECT_NE(server_->Catalogue().GetCopies(demo_.ReelForHoldings).Holdings.front().Marc.find("Kays Laboratories"),
              std::string::npos);
    EXPECT_EQ(saved.Subfield("562", 'c'), "Optical mono.");
    EXPECT_EQ(saved.Subfield("843", 'n'), "Shrinkage.");
    EXPECT_NE(saved.Subfield("583", 'c').find("Examined: "), std::string::npos);
    const std::string marc = server_->Catalogue().GetCopies(demo_.ReelForHoldings).Holdings.front().Marc;
    EXPECT_NE(marc.find("Re-inspected: 20251103"), std::string::npos);
    EXPECT_NE(marc.find("zdc||||202511"), std::string::npos);
    // The reel number moved off the reel.
    const auto stored = server::ParseIso(server_->Catalogue().GetRecord(demo_.ReelForHoldings));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Find("852"), nullptr);
}

}  // namespace
}  // namespace halvex
