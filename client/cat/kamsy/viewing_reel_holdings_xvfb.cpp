// "Edit Viewing Reel Holdings" on a real X server (run under xvfb-run) as
// the archive user against the stand-in: a screenshot of each of its three
// pages beside the build output, and a new viewing copy of the demo title
// made by real keys from the archive-status combo box the window opens on.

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
#include "client/cat/kamsy/viewing_reel_holdings_form.h"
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

class ViewingXvfb : public kamsy_test::TArchiveXvfb<TViewingReelHoldingsForm> {
protected:
    ViewingXvfb() : TArchiveXvfb("viewingxvfb", {"VIEWHOLD.TXT"}) {}
    std::vector<server::TIsoRecord> HoldingsOf(int64_t title)
    {
        std::vector<server::TIsoRecord> records;
        for (const server::THoldingsCopy& copy : server_->Catalogue().GetCopies(title).Holdings)
            if (const auto record = server::ParseIso(copy.Marc)) records.push_back(*record);
        return records;
    }
};

using ViewingScreenshot = ViewingXvfb;
using ViewingKeyboard = ViewingXvfb;

using kamsy_test::SaveShot;

// The demo's bound viewing copy, page by page, its review requested.
TEST_F(ViewingScreenshot, TheThreePages)
{
    TViewingReelHoldingsForm* form =
        TViewingReelHoldingsForm::EditRecord(kamsy_test::FoundRecord(connection_, demo_.BoundViewingCopy, true));
    ASSERT_NE(form, nullptr);
    form->ReviewDateTimePicker->SetChecked(true);
    TKeyScript script;
    script.WaitForWindow("Edit Viewing Reel Holdings").Pause(300).Do([form] { SaveShot(form, "viewing_holdings_screen1.png"); });
    for (int page = 1; page < 3; ++page)
        script.Keys("ctrl+Tab")
            .WaitFor("page " + std::to_string(page + 1),
                     [form, page] { return form->ViewReelHoldingsPageControl->GetActivePageIndex() == page; })
            .Pause(300)
            .Do([form, page] { SaveShot(form, "viewing_holdings_screen" + std::to_string(page + 1) + ".png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the archive-status combo box the window opens on: Tab, the format
// picked, on to the footage and the running time, typed; Ctrl+Tab twice,
// notes typed, and Save.
TEST_F(ViewingKeyboard, ANewViewingCopyOfTheDemoTitleIsMadeByKeys)
{
    auto title = kamsy_test::FoundRecord(connection_, demo_.Title);
    ASSERT_NE(title, nullptr);
    const size_t before = HoldingsOf(demo_.Title).size();
    TKeyScript script;
    script.WaitForWindow("Edit Viewing Reel Holdings")
        // With no window manager the program's only window can miss the
        // activation it asked for before it was mapped; the focus is given
        // to the control the window holds once more, as it stands.
        .Do([] {
            if (ui::TControl* control = ui::Screen().GetActiveControl()) control->SetFocus();
        })
        .ExpectFocus("ArchiveStatusCombo")
        .Keys("Tab")
        .ExpectFocus("ReelFormatCombo")
        .Keys("Down")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("FootageEdit")
        .Type("600")
        .Keys("Tab Tab")
        .ExpectFocus("MinEdit")
        .Type("22")
        .Keys("Tab")
        .ExpectFocus("SecEdit")
        .Type("13")
        .Keys("ctrl+Tab ctrl+Tab")
        .ExpectFocus("ReasonForArchiveDupMemo")
        .Keys("Tab")
        .ExpectFocus("NotesMemo")
        .Type("Viewing print for the pier exhibition")
        .Keys("Tab Tab Tab")
        .ExpectFocus("DeleteButton")
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the saved copy", [this, before] { return HoldingsOf(demo_.Title).size() == before + 1; });
    script.Start();
    TViewingReelHoldingsForm* form = TViewingReelHoldingsForm::NewFromTitle(*title, connection_);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(script.Finish());

    const auto copies = HoldingsOf(demo_.Title);
    ASSERT_EQ(copies.size(), before + 1);
    const server::TIsoRecord& saved = copies.back();
    // "35mm film" follows "16mm film"; numbered by the stand-in.
    EXPECT_EQ(saved.Subfield("852", 'j'), "V___/35_/Viewing room/1");
    EXPECT_EQ(saved.Subfield("843", 'e'), "Footage: 600, Running Time: 002213,");
    const auto& all = server_->Catalogue().GetCopies(demo_.Title);
    EXPECT_NE(all.Holdings.back().Marc.find("Note: Viewing print for the pier exhibition"), std::string::npos);
    int items = 0;
    for (const server::TItemCopy& item : all.Items) items += item.Holdings == all.Holdings.back().Id;
    EXPECT_EQ(items, 1);
}

}  // namespace
}  // namespace halvex
