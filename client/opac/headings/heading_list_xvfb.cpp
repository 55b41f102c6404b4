// The List of Headings and the Cross References windows on a real X server
// (run under xvfb-run) over the stand-in server: a screenshot of each, and
// their main path by keyboard alone
// with real key events: from the list Down, End, Home and Enter (View of a
// heading with references), then in Cross References Down and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/headings/cross_references_form.h"
#include "client/opac/headings/heading_list_form.h"
#include "client/opac/headings/heading_menus_test_support.h"
#include "client/opac/headings/heading_seams.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Both suites in this file run on this fixture. Tests reach the windows through Open and
// CrossReferences, and read the outcome from Searches, which stands in for the place a heading
// search would otherwise be handed to.
class TRealHeadingTest : public opac_test::TRealOPACTest {
protected:
    TRealHeadingTest() : TRealOPACTest(false, 150) {}
    void BeforeLogIn() override { RegisterTypedTagClasses(); }
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        // When the base is not ready, the two seams below stay unset. TearDown still runs then,
        // and it copes because it resets them regardless.
        if (!Ready()) return;
        SetOPACWindows(windows_);
        // The lambda holds this, so TearDown has to withdraw it before the fixture goes. Only the
        // query text is kept, not the search itself.
        SetHeadingSearchHandOver([this](TAPISearchPtr search, bool) { Searches.push_back(search->GetQueryText()); });
    }
    // The windows go first, while the seams are still installed and before the base takes its own
    // part down, because the list was opened with a pointer to the session's connection. Cross
    // References windows are freed before the list they were opened from.
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TOPACCrossReferencesForm*>(form)) ui::TComponent::Free(form);
        if (THeadingListForm* form = THeadingListForm::Instance()) ui::TComponent::Free(form);
        SetHeadingSearchHandOver(nullptr);
        SetOPACWindows(nullptr);
        TRealOPACTest::TearDown();
    }
    // Builds the search by hand and shows it in the list. A second call returns the same form with
    // one more tab, which the tests check. The result can be null, so callers assert on it before
    // use.
    THeadingListForm* Open(const std::string& term)
    {
        TConnection& connection = session_->Connection();
        TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), "DEFAULT-HEADINGS");
        search->SetWindowCount(10000);
        search->GetSearchRequest().SetInteger(3, 10000);
        auto leaf = TXarAttrTermQueryNode::Create();
        // The value 21 of attribute 1 is passed again to ShowHeadingList below. Change both
        // together.
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 21));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(4, 1));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(3, 1));
        leaf->GetTerm().GetTerm().SetText(term);
        // The leaf is moved into the query here, so its attributes and term must be complete by
        // now.
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search->SetQueryText("Subject: " + term);
        search->GetSearchRequest().SetString(4, "B");
        search->GetPresentRequest().SetElementSetName("B");
        THeadingListForm::ShowHeadingList(&connection, std::move(search), 21, {});
        return THeadingListForm::Instance();
    }
    // Gives nullptr while no such window exists, which lets the key script call it repeatedly
    // until the window appears.
    static TOPACCrossReferencesForm* CrossReferences()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TOPACCrossReferencesForm*>(form)) return window;
        return nullptr;
    }
    static std::string Shot(const std::string& name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name; }

    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
    std::vector<std::string> Searches;
};

// An empty subclass gives the pictures a suite name of their own, so a gtest filter can run them
// apart from the keyboard tests.
class HeadingScreenshot : public TRealHeadingTest {};

TEST_F(HeadingScreenshot, TheListOfHeadingsAndItsCrossReferences)
{
    THeadingListForm* form = Open("bztzq");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    // The picture is saved before it is judged, so a window that came out undrawn still leaves its
    // file to look at.
    ASSERT_TRUE(shot.SaveToFile(Shot("heading_list.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));

    // A second tab, whose heading has references.
    ASSERT_EQ(Open("embellishment music"), form);
    ASSERT_EQ(form->GetTabCount(), 2);
    form->ViewActionExecute(form);
    TOPACCrossReferencesForm* xref = CrossReferences();
    ASSERT_NE(xref, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*xref));
    const ui::TBitmap xrefShot = xref->Snapshot();
    ASSERT_TRUE(xrefShot.SaveToFile(Shot("cross_references.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(xrefShot));
}

class HeadingKeyboard : public TRealHeadingTest {};

TEST_F(HeadingKeyboard, FromTheListToTheCrossReferencesAndOn)
{
    // A title under the narrower heading, so that its line has a count.
    server::TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields.push_back({"245", server::DataField("10", {{'a', "Ornaments in song"}})});
    title.Fields.push_back({"650", server::DataField(" 0", {{'a', "Embellishment (Vocal music)"}})});
    ASSERT_EQ(server_.Catalogue().LoadRecords(server::BuildIso(title)), 1);
    THeadingListForm* form = Open("embellishment");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->HeadingListBox->GetItems().GetCount(), 2);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Gives an empty string while no heading is chosen, so a wait on it goes on instead of reading
    // through a null pointer. The script's conditions hold this lambda by reference, so it must
    // stay in scope until Finish returns.
    const auto selected = [form] {
        TXarHeadingRecord* heading = form->SelectedHeading();
        return heading ? heading->GetHeading() : std::string();
    };
    // Each key goes to a real window, so its effect is awaited before the next one in the list.
    // With only two rows, Down and End reach the same row. The Home between them puts the choice
    // back on the first, so that End has to move it again. The later waits read the label instead,
    // going from "2 / 2" to "1 / 2", and so cover the count display too.
    TKeyScript script;
    script.WaitForWindow("List of Headings")
        .WaitFor("the focus on the list",
                 [form] { return ui::testing::FocusedControl() == &form->HeadingListBox->GetList(); })
        .Keys("Down")
        .WaitFor("the second heading chosen", [&] { return selected() == "Embellishment (Vocal music)"; })
        .Keys("Home")
        .WaitFor("the first heading again", [&] { return selected() == "Embellishment (Music)"; })
        .Keys("End")
        .WaitFor("the last heading chosen", [&] { return form->CountLabel->GetCaption() == "2 / 2"; })
        .Keys("Home")
        .WaitFor("the first heading again", [&] { return form->CountLabel->GetCaption() == "1 / 2"; })
        .Keys("Return")
        .WaitForWindow("Cross References")
        .WaitFor("the related heading listed and focused",
                 [] {
                     TOPACCrossReferencesForm* xref = CrossReferences();
                     return xref && xref->XRefList->GetItems().GetCount() == 1 &&
                            ui::testing::FocusedControl() == &xref->XRefList->GetList();
                 })
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the titles of the related heading searched", [this] { return Searches.size() == 1; });
    script.Start();
    script.Finish();
    // A script that stopped early leaves Searches empty, so this must be fatal to protect the
    // index below.
    ASSERT_EQ(Searches.size(), 1u);
    // Return was pressed in the list on "Embellishment (Music)". Finding the vocal heading here
    // shows that the search came from the Cross References row and not from the heading viewed.
    EXPECT_NE(Searches[0].find("Embellishment (Vocal music)"), std::string::npos) << Searches[0];
}

// "List of Headings" merged into the main window answers there: Ctrl+Tab
// typed in the main window turns to the list's other search.
TEST_F(HeadingKeyboard, TheMergedMenuAnswersInTheMainWindow)
{
    opac_test::TMergeMainWindow main({{"&File", 0}});
    ui::TMainMenu* mainMenu = main.Menu;
    ui::TEdit* edit = main.Edit;

    THeadingListForm* form = Open("bztzq");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Open("embellishment"), form);
    ASSERT_EQ(form->GetTabCount(), 2);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // One item is the window's own "&File", the other came from the list's menu by merging.
    ASSERT_EQ(mainMenu->GetShownItems().size(), 2u);
    ASSERT_TRUE(ui::testing::ShowAndWait(*main.Form));
    // The second Open leaves tab 1 in front. With two tabs, Ctrl+Tab goes from 1 round to 0, and
    // Ctrl+Shift+Tab from 0 back round to 1.
    const auto tab = [form] { return form->HeadingTabControl->GetTabIndex(); };
    TKeyScript script;
    script.WaitForWindow("Halvex")
        .Do([edit] { edit->SetFocus(); })
        .ExpectFocus("MainEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the list's first search", [&] { return tab() == 0; })
        .Keys("ctrl+shift+Tab")
        .WaitFor("its second search again", [&] { return tab() == 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The main window is a local and is gone before TearDown runs, so the list is freed here,
    // while the menu it was merged into still exists.
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
