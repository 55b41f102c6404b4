// "Search by State" and "Records by State" on a real X server (run under
// xvfb-run) over the stand-in server: a screenshot of each, and their main
// paths by keyboard alone with real key events: in the search window from
// the record-type box Down, Tab to "In state:", Space, Tab, Down and Enter;
// in the results from the list Down, Tab to "Delete", Space and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/state_records/search_state_records_form.h"
#include "client/opac/state_records/state_records_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/opac/state_records/view_state_records_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/search_test_support.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/record_states.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealStateRecordsTest : public opac_test::TRealOPACTest {
protected:
    TRealStateRecordsTest() : TRealOPACTest(false, 150) {}
    void BeforeLogIn() override
    {
        RegisterExtendedServicesClasses();
        SetOPACWindows(windows_);
        SetStateRecordXmlEditor(editor_);
        server::AddDemoStateRecords(server_.Catalogue());
    }
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TOPACViewStateRecordsForm*>(form) || dynamic_cast<TOPACSearchStateRecordsForm*>(form))
                ui::TComponent::Free(form);
        SetStateRecordXmlEditor(nullptr);
        SetOPACWindows(nullptr);
        TRealOPACTest::TearDown();
    }
    static TOPACViewStateRecordsForm* Results()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TOPACViewStateRecordsForm*>(form)) return window;
        return nullptr;
    }
    TOPACSearchStateRecordsForm* NewSearch()
    {
        return ui::Create<TOPACSearchStateRecordsForm>(&ui::Application(), &session_->Connection());
    }
    static std::string Shot(const std::string& name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name; }

    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
    std::shared_ptr<opac_test::TRecordingStateXmlEditor> editor_ =
        std::make_shared<opac_test::TRecordingStateXmlEditor>();
};

class StateRecordsScreenshot : public TRealStateRecordsTest {};

TEST_F(StateRecordsScreenshot, TheSearchWindowAndTheRecordsFound)
{
    TOPACSearchStateRecordsForm* search = NewSearch();
    search->StateCheckbox->SetChecked(true);
    search->UserCheckbox->SetChecked(true);
    search->UserEdit->SetText("alice");
    ASSERT_TRUE(ui::testing::ShowAndWait(*search));
    const ui::TBitmap shot = search->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(Shot("search_by_state.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));

    search->SearchButton->Click();
    ui::testing::ProcessEvents();
    TOPACViewStateRecordsForm* results = Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*results));
    const ui::TBitmap resultsShot = results->Snapshot();
    ASSERT_TRUE(resultsShot.SaveToFile(Shot("records_by_state.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(resultsShot));
}

class StateRecordsKeyboard : public TRealStateRecordsTest {};

TEST_F(StateRecordsKeyboard, SearchByStateFromTheRecordTypeBox)
{
    TOPACSearchStateRecordsForm* search = NewSearch();
    ASSERT_TRUE(ui::testing::ShowAndWait(*search));
    TKeyScript script;
    // The window asks for the focus in the record type box (headless tests
    // check that); a window shown without a modal loop comes up on Xvfb with
    // no widget focused, so the script puts it where the window asked.
    EXPECT_EQ(search->GetActiveControl(), search->RecordTypeCombo);
    script.WaitForWindow("Search by State")
        .Do([search] { search->GetActiveControl()->SetFocus(); })
        .ExpectFocus("RecordTypeCombo")
        .Keys("Down")
        .WaitFor("authority records chosen", [search] { return search->RecordTypeCombo->GetItemIndex() == 1; })
        .Keys("Up")
        .WaitFor("bibliographic records again", [search] { return search->RecordTypeCombo->GetItemIndex() == 0; })
        .Keys("Tab")
        .ExpectFocus("StateCheckbox")
        .Keys("space")
        .WaitFor("the first state chosen", [search] { return search->StateCombo->GetItemIndex() == 0; })
        .Keys("Tab")
        .ExpectFocus("StateCombo")
        .Keys("Down")
        .WaitFor("the second state chosen", [search] { return search->StateCombo->GetItemIndex() == 1; })
        .Keys("Return")
        .WaitForWindow("Records by State")
        .WaitFor("bob's suppressed record found",
                 [] { return Results() && Results()->RecordCountLabel->GetCaption() == "1"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->CellText(3, 1), "bob");
}

TEST_F(StateRecordsKeyboard, RecordsByStateDeletesTheSecondRecord)
{
    TOPACSearchStateRecordsForm* search = NewSearch();
    search->StateCheckbox->SetChecked(true);
    search->UserCheckbox->SetChecked(true);
    search->UserEdit->SetText("alice");
    search->SearchButton->Click();
    ui::testing::ProcessEvents();
    TOPACViewStateRecordsForm* results = Results();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RecordCountLabel->GetCaption(), "2");
    ASSERT_TRUE(ui::testing::ShowAndWait(*results));
    TKeyScript script;
    script.WaitForWindow("Records by State")
        .ExpectFocus("RecordListGrid")
        .Keys("Down")
        .WaitFor("the second record selected", [results] { return results->GetRememberedRow() == 2; })
        .Keys("Tab")
        .ExpectFocus("EditButton")
        .Keys("Tab")
        .ExpectFocus("DeleteButton")
        .Keys("space")
        .WaitForWindow("Warning")
        .Keys("Return")
        .WaitFor("one record left", [results] { return results->RecordCountLabel->GetCaption() == "1"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(results->CellText(1, 1), "900001");
    EXPECT_EQ(server::RecordStateCount(server_.Catalogue()), 5);
}

}  // namespace
}  // namespace halvex
