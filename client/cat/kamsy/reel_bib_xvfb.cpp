// "Edit Reel Bib" on a real X server (run under xvfb-run) as the archive
// user against the stand-in: a screenshot of each of its four pages beside
// the build output, a new reel of the demo accession made by real keys from
// the title edit it opens on, and a title dragged with the real mouse from
// the List of Titles onto its Linked Titles grid.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "client/cat/kamsy/reel_bib_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/data_modules.h"
#include "components/halvex_grid.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/serials/archive_levels.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ReelXvfb : public kamsy_test::TArchiveXvfb<TReelBibForm, TOPACResultSetForm> {
protected:
    ReelXvfb() : TArchiveXvfb("reelxvfb", {"REELBIB.TXT"}) {}
    // The list of titles words its captions through the old messages.
    void BeforeLogIn() override
    {
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
    }
    void TearDown() override
    {
        TArchiveXvfb::TearDown();
        SetOldMessagesModule(nullptr);
        if (old_) ui::TComponent::Free(old_);
    }
    TReelBibForm* NewReel()
    {
        auto accession = kamsy_test::FoundRecord(connection_, demo_.Accession);
        return accession ? TReelBibForm::NewFromAccession(*accession, connection_) : nullptr;
    }
    server::TIsoRecord Stored(int64_t id)
    {
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? *record : server::TIsoRecord{};
    }
    // The 787 $w of each link of a stored record.
    std::vector<std::string> LinkIds(int64_t id)
    {
        std::vector<std::string> ids;
        for (const server::TIsoField& field : Stored(id).Fields)
            if (field.Tag == "787") {
                server::TIsoRecord one;
                one.Fields.push_back(field);
                ids.push_back(one.Subfield("787", 'w'));
            }
        return ids;
    }

    TOldMessagesModule* old_ = nullptr;
};

using ReelScreenshot = ReelXvfb;
using ReelKeyboard = ReelXvfb;
using ReelDrag = ReelXvfb;

using kamsy_test::SaveShot;

// The demo film reel, with its accession and title linked, page by page.
TEST_F(ReelScreenshot, TheFourPages)
{
    TReelBibForm* form = TReelBibForm::EditRecord(kamsy_test::FoundRecord(connection_, demo_.Reel));
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Edit Reel Bib").Pause(300).Do([form] { SaveShot(form, "reel_bib_screen1.png"); });
    for (int page = 1; page < 4; ++page)
        script.Keys("ctrl+Tab")
            .WaitFor("page " + std::to_string(page + 1),
                     [form, page] { return form->PageControl->GetActivePageIndex() == page; })
            .Pause(300)
            .Do([form, page] { SaveShot(form, "reel_bib_screen" + std::to_string(page + 1) + ".png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the title edit the window opens on: a title, then Tab to the
// footage; Ctrl+Tab to the second page, a stock type and a colour picked,
// the frame rate typed; Ctrl+Shift+Tab back, Space on Calculate Running
// Time, and Save.
TEST_F(ReelKeyboard, ANewReelIsMadeByKeysWithItsRunningTimeFromTheFootage)
{
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    TReelBibForm* form = NewReel();
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Edit Reel Bib")
        .ExpectFocus("TitleEdit")
        .Type("Kestrel Bay harbour by night")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("FootageEdit")
        .Type("1200")
        .Keys("ctrl+Tab")
        .ExpectFocus("StockTypeListBox")
        // Each list starts on its first entry: Kodak, and Black and white.
        .Keys("ctrl+space")
        .Keys("Tab Tab")
        .ExpectFocus("ColorTypeListBox")
        .Keys("ctrl+space")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("FrameRateEdit")
        .Type("24")
        .Keys("ctrl+shift+Tab")
        .ExpectFocus("TitleEdit")
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("CalculateRunTimeButton")
        .Keys("space")
        .WaitFor("the running time", [form] { return form->MinutesEdit->GetText() == "33"; })
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the saved reel",
                 [this, before] { return server_->Catalogue().AllRecords().size() == before.size() + 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());

    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1);
    const int64_t id = after.back();
    const server::TIsoRecord reel = Stored(id);
    EXPECT_EQ(reel.Subfield("245", 'a'), "Kestrel Bay harbour by night");
    EXPECT_EQ(reel.Subfield("306", 'a'), "003320");
    EXPECT_EQ(reel.Subfield("260", 'b'), "Kodak [Manufacturer]");
    EXPECT_EQ(reel.Subfield("300", 'b'), "Black and white.");
    const std::string stored = server_->Catalogue().GetRecord(id);
    for (const char* text : {"Frame rate: 24 fps", "Running time derived from footage.", "1 film reel [1200] :"})
        EXPECT_NE(stored.find(text), std::string::npos) << text;
    EXPECT_EQ(LinkIds(id), std::vector<std::string>{"(XrOmVD)" + std::to_string(demo_.Accession)});
    const auto back = LinkIds(demo_.Accession);
    EXPECT_EQ(std::count(back.begin(), back.end(), "(XrOmVD)" + std::to_string(id)), 1);
}

// The new reel's fourth page at the top, the List of Titles below it over a
// search for a demo title: the title dragged from the list onto the
// grid is listed at once, and after Save title and reel are linked.
TEST_F(ReelDrag, ATitleDraggedFromTheListOfTitlesIsLinkedToTheReel)
{
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, 12101,
                                               std::to_string(demo_.PierOpeningTitle));
    auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
    ASSERT_NE(manager->GetMARCRecord(1), nullptr);
    TReelBibForm* form = NewReel();
    ASSERT_NE(form, nullptr);
    form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
    TOPACResultSetForm* list = TOPACResultSetForm::Open();
    list->ShowManager(manager);
    list->SetBounds(0, form->GetHeight() + 60, 600, 300);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    form->TitleEdit->SetText("Kestrel Bay pier, reel one");
    form->PageControl->SetActivePageIndex(3);
    const size_t before = server_->Catalogue().AllRecords().size();
    TKeyScript script;
    script.WaitForWindow("List of Titles")
        .Pause(200)
        .Drag(list->RightLabel(0), form->LinkedTitlesGrid, 20)
        .WaitFor("the dropped title", [form] { return form->GetAddedTitles().size() == 1; })
        .Do([form] { SaveShot(form, "reel_bib_dropped_title.png"); })
        .Click(form->SaveButton)
        .WaitFor("the saved reel",
                 [this, before] { return server_->Catalogue().AllRecords().size() == before + 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());

    const int64_t id = server_->Catalogue().AllRecords().back();
    EXPECT_EQ(LinkIds(demo_.PierOpeningTitle), std::vector<std::string>{"(XrOmVD)" + std::to_string(id)});
    EXPECT_EQ(LinkIds(id), (std::vector<std::string>{"(XrOmVD)" + std::to_string(demo_.PierOpeningTitle),
                                                     "(XrOmVD)" + std::to_string(demo_.Accession)}));
}

}  // namespace
}  // namespace halvex
