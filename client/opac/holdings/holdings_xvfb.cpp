// The holdings view and the holdings list on a real X server (run under
// xvfb-run) over the stand-in server: a screenshot of each, and each one's
// main path by keyboard alone with real key events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/cat/fields/task_package_reader.h"
#include "client/cat/items/item_record.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/holdings_link_test_support.h"
#include "client/opac/holdings/holdings_result_set_form.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/holdings_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Shared fixture for the screenshot and keyboard tests. BeforeLogIn prepares the record classes
// and the demo data, the two Open helpers bring up a form through the program's own entry
// functions, and TearDown frees the forms before it takes the hooks away again.
class TRealHoldingsTest : public opac_test::TRealOPACTest {
protected:
    void BeforeLogIn() override
    {
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        InstallTaskPackageRecordReader();
        SetOPACWindows(std::make_shared<TNoOPACWindows>());
        demo_ = server::AddDemoHoldingsRecords(server_.Catalogue());
    }
    void TearDown() override
    {
        // Counts down so that freeing a component cannot shift the ones still to be visited. The
        // forms go first because they were opened on the session's connection, while the hooks
        // below and the base class's TearDown remove what they work with.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TOPACHoldingsViewForm*>(component) || dynamic_cast<THoldingsResultSetForm*>(component) ||
                dynamic_cast<TMsgDispForm*>(component))
                ui::TComponent::Free(component);
        }
        SetOPACWindows(nullptr);
        SetTaskPackageRecordReader(nullptr);
        UninstallItemRecordClass();
        TRealOPACTest::TearDown();
    }
    // Shows the record with this catalogue id and returns the view form's current instance. The
    // result can be null, so the tests assert on it before they touch a page or a control.
    TOPACHoldingsViewForm* OpenHoldings(int64_t id)
    {
        ShowHoldingsRecord(session_->Connection(), std::to_string(id), false);
        return TOPACHoldingsViewForm::Instance();
    }
    // Puts the given number of holdings under one ASN of the demo serial, then searches for that
    // ASN. The number seeded and the text searched for must stay the same, or the search finds
    // none of the new records. Returns null if no list form came up.
    THoldingsResultSetForm* OpenASNList(int count)
    {
        server::AddHoldingsUnderASN(server_.Catalogue(), demo_.Serial, 7900000, count);
        StartASNSearch(session_->Connection(), "7900000");
        // Looks from the end of the component list, so if there were several list forms the one
        // furthest back would be returned.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<THoldingsResultSetForm*>(ui::Application().GetComponent(i))) return form;
        return nullptr;
    }

    // Ids of the demo records, filled in BeforeLogIn; Main is opened in the view and Serial is
    // what the tests hang further holdings on.
    server::TDemoHoldings demo_;
};

class HoldingsScreenshot : public TRealHoldingsTest {};

TEST_F(HoldingsScreenshot, TheHoldingsViewWithItsStatement)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    // This record opens on its Items page, as the refresh test below asserts, so the Full page has
    // to be brought forward before the picture is taken.
    form->ViewHoldingsRecordPageControl->SetActivePage(form->FullTabSheet);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Gives outstanding paint events time to run; a snapshot taken at once could catch controls
    // that are not painted yet.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    // Saved before the drawn check, so the picture is there to look at even when that check fails.
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/holdings_view.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
}

TEST_F(HoldingsScreenshot, TheHoldingsListOfAnASN)
{
    THoldingsResultSetForm* list = OpenASNList(20);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = list->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/holdings_list.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
}

class HoldingsKeyboard : public TRealHoldingsTest {};

TEST_F(HoldingsKeyboard, RefreshFromTheItemsPage)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // The key walk below counts its Tab presses from the Items page, so a different starting page
    // should fail here and not halfway through the script.
    ASSERT_EQ(form->ViewHoldingsRecordPageControl->GetActivePage(), form->ItemsTabSheet);
    form->ViewHoldingsRecordPageControl->SetFocus();
    ui::TListView* list = form->ItemFrame->ItemsListView;
    // Kept to tell the reload apart from the old state: Refresh counts as done when the form holds
    // a different search object. The pointer is only compared, never followed, as the old search
    // may be gone by then.
    const TAPISearch* before = form->GetSearch();
    TKeyScript script;
    // The calls only line up the steps; the keys are sent once the script is started. Every key
    // that changes something is followed by a wait or a focus check, so the next key does not
    // arrive too early.
    script.WaitForWindow("View Holdings Record")
        .ExpectFocus("ViewHoldingsRecordPageControl")
        .Keys("Tab")
        .ExpectFocus("ItemsListView")
        .Keys("Down")
        .WaitFor("the second item", [list] { return list->GetItemIndex() == 1; })
        // Claims is off while no serials windows are there: Tab passes it by.
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("RefreshBtn")
        .Keys("space")
        .WaitFor("the record reloaded on the Items page", [form, before] {
            return form->GetSearch() != before && form->GetHoldingsRecord() &&
                   form->ViewHoldingsRecordPageControl->GetActivePage() == form->ItemsTabSheet;
        });
    script.Start();
    script.Finish();
}

TEST_F(HoldingsKeyboard, EnterOnTheMARCPagesLinkOpensItsAddress)
{
    RegisterTypedTagClasses();   // as the program does: 856 is an electronic location
    // One link only, so exactly one address is expected at the end and the same text must appear
    // in both places.
    const int64_t id =
        holdings_link_test::AddHoldingsWithLinks(server_.Catalogue(), demo_.Serial, {"https://serials.example.org/hqr"});
    std::vector<std::string> opened;
    // Takes the place of the shell's opening of an address: it notes the address and reports
    // success, so no browser is started. The script's last wait watches the same vector.
    ui::SetShellOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TOPACHoldingsViewForm* form = OpenHoldings(id);
    ASSERT_NE(form, nullptr);
    // A holdings record without items opens on its Full page; the walk
    // starts on the MARC tab.
    form->ViewHoldingsRecordPageControl->SetActivePage(form->MARCTabSheet);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->ViewHoldingsRecordPageControl->SetFocus();
    // End moves to the last row of the tree, and the wait then confirms that this row is the 856
    // field before Return is pressed on it.
    ui::TStringTree* tree = form->RecordTree;
    TKeyScript script;
    script.WaitForWindow("View Holdings Record")
        .ExpectFocus("ViewHoldingsRecordPageControl")
        .Keys("Tab Tab")
        .ExpectFocus("RecordTree")
        .Keys("End")
        .WaitFor("the 856 row", [tree] { return tree->GetText(tree->GetFocusedNode(), 0) == "856"; })
        .Keys("Return")
        .WaitFor("the address opened", [&opened] { return !opened.empty(); });
    script.Start();
    script.Finish();
    ui::SetShellOpenHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://serials.example.org/hqr"});
}

TEST_F(HoldingsKeyboard, TheListOpensTheHoldingsView)
{
    THoldingsResultSetForm* list = OpenASNList(6);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    list->RecordTree->SetFocus();
    ui::TStringTree* tree = list->RecordTree;
    TKeyScript script;
    // Down moves the focus to root 1, the second row, and shift+Down stretches the selection by
    // one more row. View is therefore pressed with two rows selected, not one.
    script.WaitForWindow("Holdings List")
        .ExpectFocus("RecordTree")
        .Keys("Down")
        .WaitFor("the second row", [tree] { return tree->GetFocusedNode() == tree->GetRoot(1); })
        .Keys("shift+Down")
        .WaitFor("two rows selected", [tree] { return tree->GetSelectedNodes().size() == 2; })
        .Keys("Tab")
        .ExpectFocus("ViewBtn")
        .Keys("space")
        .WaitForWindow("View Holdings Record");
    script.Start();
    script.Finish();
    TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
    ASSERT_NE(view, nullptr);
    // The control number is read from this record next, so a view without a record must end the
    // test here. Comparing control numbers, not pointers, lets the view hold a record object of
    // its own.
    ASSERT_NE(view->GetHoldingsRecord(), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(view->GetHoldingsRecord()),
              TMARCGeneralAdapter::GetControlNumber(list->GetHoldingsRecord(2)));
}

}  // namespace
}  // namespace halvex
