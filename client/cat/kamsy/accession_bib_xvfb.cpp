// "Edit Accession Bib" on a real X server (run under xvfb-run) as the
// archive user against the stand-in: a screenshot of each of its three
// pages beside the build output, and a new accession made by real keys from
// the depositor list the window opens on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/accession_bib_edit_form.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/kamsy_xvfb_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/archive_levels.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class AccessionXvfb : public kamsy_test::TArchiveXvfb<TAccessionBibEditForm> {
protected:
    AccessionXvfb() : TArchiveXvfb("accessionxvfb", {"ACCBIB.TXT"}, 120) {}
    // What the program reads at login beside the general parameters: the vendors.
    void ReadAtLogIn() override { connection_->RequestParameters(pkAcquisitions, {10050}); }
};

using AccessionScreenshot = AccessionXvfb;
using AccessionKeyboard = AccessionXvfb;

using kamsy_test::SaveShot;

// The demo deposit's first two pages, and the third of the accession whose
// reels link to it.
TEST_F(AccessionScreenshot, TheThreePages)
{
    TAccessionBibEditForm* deposit =
        TAccessionBibEditForm::EditRecord(kamsy_test::FoundRecord(connection_, demo_.Deposit));
    ASSERT_NE(deposit, nullptr);
    TAccessionBibEditForm* linked = nullptr;
    TKeyScript script;
    script.WaitForWindow("Edit Accession Bib")
        .Pause(300)
        .Do([deposit] { SaveShot(deposit, "accession_bib_screen1.png"); })
        .Keys("ctrl+Tab")
        .WaitFor("the second page", [deposit] { return deposit->PageControl->GetActivePageIndex() == 1; })
        .Pause(300)
        .Do([deposit] { SaveShot(deposit, "accession_bib_screen2.png"); })
        .Do([&] {
            deposit->Close();
            linked = TAccessionBibEditForm::EditRecord(kamsy_test::FoundRecord(connection_, demo_.Accession));
        })
        .WaitFor("the linked accession", [&] { return linked && ui::Screen().GetActiveForm() == linked; })
        .Keys("ctrl+Tab ctrl+Tab")
        .WaitFor("the third page", [&] { return linked->PageControl->GetActivePageIndex() == 2; })
        .Pause(300)
        .Do([&] { SaveShot(linked, "accession_bib_screen3.png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From the depositor list the window opens on: the second depositor, the
// date, a location, the counts and a description on the first page; on
// the second two formats, the dates and a title typed into a new row; then
// Save.
TEST_F(AccessionKeyboard, ANewAccessionIsMadeAndSavedByKeys)
{
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    TAccessionBibEditForm* form = TAccessionBibEditForm::ShowNew(connection_);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Edit Accession Bib")
        .ExpectFocus("DepositorList")
        .Keys("Down")
        .WaitFor("the second depositor",
                 [form] { return form->DepositorList->GetText() == "Kestrel Bay Film Society"; })
        .Keys("Tab Tab")
        .ExpectFocus("AccessionDate")
        // Each part moves on to the next once it is full; the last part's
        // Tab leaves the picker.
        .Type("05172023")
        .WaitFor("the typed date",
                 [form] { return FormatDateTime("yyyymmdd", form->AccessionDate->GetDate()) == "20230517"; })
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("LocationEdit")
        .Type("Vault 2")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("ReelCountEdit")
        .Type("3")
        .Keys("Tab space Tab")
        .ExpectFocus("TitleCountEdit")
        .Type("1")
        .Keys("Tab Tab")
        .ExpectFocus("DescriptionMemo")
        .Type("Regatta footage")
        .Keys("ctrl+Tab")
        .ExpectFocus("FormatList")
        // The list starts on its first format: that one, then the third
        // added to it.
        .Keys("ctrl+space ctrl+Down ctrl+Down ctrl+space")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("DateEdit")
        .Type("1960-1962")
        .Keys("Tab")
        .ExpectFocus("TitleAddButton")
        .Keys("space")
        .WaitFor("a title row in edit", [form] { return form->TitleTree->IsEditing(); })
        .Keys("ctrl+a")
        .Type("The harbour regatta")
        .Keys("Return")
        .WaitFor("the title kept", [form] { return !form->TitleTree->IsEditing(); })
        .Keys("Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the saved accession", [this, before] {
            return server_->Catalogue().AllRecords().size() == before.size() + 1;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());

    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1);
    const int64_t id = after.back();
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), id), 301);
    const std::string stored = server_->Catalogue().GetRecord(id);
    for (const char* text : {"The harbour regatta.", "Vault 2", "3 reel(s) (approx.)", "1 title(s)",
                             "Regatta footage", "1960-1962", "16mm", "35mm", "Accession level.", "20230517"})
        EXPECT_NE(stored.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace halvex
