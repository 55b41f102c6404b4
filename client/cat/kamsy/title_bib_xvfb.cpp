// "Edit Title Bib" on a real X server (run under xvfb-run) as the archive
// user against the stand-in: a screenshot of each of its four pages beside
// the build output, and a new title of the demo reel made by real keys from
// the Original Title edit it opens on: a format picked, a subject added and
// typed on the fourth page, its pop-up menu opened with the menu key, and
// the title saved and linked to the reel.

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
#include "client/cat/kamsy/title_bib_form.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/data_modules.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/archive_levels.h"
#include "server/serials/archive_title_work.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TitleXvfb : public kamsy_test::TArchiveXvfb<TTitleBibForm> {
protected:
    TitleXvfb() : TArchiveXvfb("titlexvfb", {"TITLEBIB.TXT"}) {}
    void BeforeLogIn() override { work_ = server::AddDemoArchiveTitleWork(server_->Catalogue(), demo_); }
    server::TIsoRecord Stored(int64_t id)
    {
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? *record : server::TIsoRecord{};
    }

    server::TDemoArchiveTitleWork work_;
};

using TitleScreenshot = TitleXvfb;
using TitleKeyboard = TitleXvfb;

using kamsy_test::SaveShot;

// The demo title with its credits, index terms, place pair and person.
TEST_F(TitleScreenshot, TheFourPages)
{
    TTitleBibForm* form = TTitleBibForm::EditRecord(kamsy_test::FoundRecord(connection_, work_.Title));
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->GetWidth(), 631);
    EXPECT_GE(form->GetHeight(), 600);
    TKeyScript script;
    script.WaitForWindow("Edit Title Bib").Pause(300).Do([form] { SaveShot(form, "title_bib_screen1.png"); });
    for (int page = 1; page < 4; ++page)
        script.Keys("ctrl+Tab")
            .WaitFor("page " + std::to_string(page + 1),
                     [form, page] { return form->PageControl->GetActivePageIndex() == page; })
            .Pause(300)
            .Do([form, page] { SaveShot(form, "title_bib_screen" + std::to_string(page + 1) + ".png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the Original Title edit: a title typed, eight Tabs to the original
// format and Down to the next entry; Ctrl+Tab three times to the fourth
// page, Tabs to the subjects' Add, Space and a subject typed into the new
// row; the menu key opens the lists' pop-up on it (Escape closes it); Tabs
// to Save and Space.
TEST_F(TitleKeyboard, ANewTitleOfTheReelIsMadeByKeysWithASubject)
{
    auto reel = kamsy_test::FoundRecord(connection_, demo_.Reel);
    ASSERT_NE(reel, nullptr);
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    TTitleBibForm* form = TTitleBibForm::NewForReel(*reel, connection_);
    TKeyScript script;
    script.WaitForWindow("Edit Title Bib")
        .ExpectFocus("OriginalTitleEdit")
        .Type("Kestrel Bay ferry crossing")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("OriginalFormatCombo")
        .Keys("Down")
        .WaitFor("the format", [form] { return form->OriginalFormatCombo->GetText() == "Film - 35mm or better"; })
        .Keys("ctrl+Tab ctrl+Tab ctrl+Tab")
        .ExpectFocus("PlaceTree")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("SubjectAddButton")
        .Keys("space")
        .WaitFor("the new row", [form] { return form->SubjectTree->IsEditing(); })
        .Type("Harbours")
        .Keys("Return")
        .ExpectFocus("SubjectTree")
        .Keys("Menu")
        .WaitFor("the lists' menu", [] { return ui::testing::PopupMenuOpen(); })
        .Do([form] {
            EXPECT_EQ(form->ListsMenu->GetPopupComponent(), form->SubjectTree);
            EXPECT_TRUE(form->SearchSubjectItem->GetEnabled());
            EXPECT_FALSE(form->SearchPeopleItem->GetEnabled());
        })
        .Keys("Escape")
        .WaitFor("the menu closed", [] { return !ui::testing::PopupMenuOpen(); })
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the saved title",
                 [this, before] { return server_->Catalogue().AllRecords().size() == before.size() + 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());

    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1);
    const int64_t id = after.back();
    const server::TIsoRecord title = Stored(id);
    EXPECT_EQ(title.Subfield("245", 'a'), "Kestrel Bay ferry crossing");
    EXPECT_EQ(title.Subfield("245", 'h'), "[motion picture].");
    EXPECT_EQ(title.Subfield("534", 'e'), "Original format: Film - 35mm or better.");
    EXPECT_EQ(title.Subfield("650", 'a'), "Harbours");
    EXPECT_EQ(title.Subfield("787", 'g'), "Reel");
    // The reel has its link to the new title.
    const std::string stored = server_->Catalogue().GetRecord(demo_.Reel);
    EXPECT_NE(stored.find("(XrOmVD)" + std::to_string(id)), std::string::npos);
}

}  // namespace
}  // namespace halvex
