// The filter dialogs, the industry question, Refine Search, the keyword help
// and the saved-list window on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of each, and each one's main path by
// keyboard alone with real key events from the focus it opens with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/narrowing/filter_form.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/narrowing/keyword_help_form.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/narrowing/refine_search_form.h"
#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/opac/narrowing/saved_list_test_support.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/saved_lists.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;
namespace tp = testing_parameters;

// The windows and hand-over hooks are global to the process, so each test installs them after the
// base set-up and takes them out again. Searches started by a dialog therefore end up in Searches
// as readable text instead of opening a result window.
class TRealNarrowingTest : public opac_test::TRealOPACTest {
protected:
    TRealNarrowingTest() : TRealOPACTest(false, 150) {}
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        // Without a ready display none of the hooks is installed; TearDown still clears them,
        // which is harmless because it only sets them to null.
        if (!Ready()) return;
        SetOPACWindows(windows_);
        // The lambda captures the fixture, so it has to be gone before the fixture is destroyed;
        // TearDown sees to that.
        SetSearchHandOver([this](TAPISearchPtr search, bool) { Searches.push_back(search->GetQueryText()); });
    }
    void TearDown() override
    {
        // The fetcher and the saved-list actions are set by one test alone, but they are cleared
        // here so that a test leaving early through an ASSERT cannot pass them on to the next one.
        TSavedListSearchForm::SetFetcher(nullptr);
        SetSavedListActions(nullptr);
        SetSearchHandOver(nullptr);
        SetOPACWindows(nullptr);
        TRealOPACTest::TearDown();
    }
    static std::string Shot(const std::string& name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name; }
    TAbstractSearchFilter& Filters() { return *connection_->GetSearchFilters(); }

    // A failed ASSERT in here returns from Snap alone, not from the test, so the caller goes on to
    // free the form and photograph the next window.
    void Snap(ui::TForm& form, const std::string& name)
    {
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        ui::testing::PumpFor(200);
        const ui::TBitmap shot = form.Snapshot();
        // The picture is written before it is judged, so a window that came out blank is still on
        // disk to look at.
        ASSERT_TRUE(shot.SaveToFile(Shot(name)));
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
    }

    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
    std::vector<std::string> Searches;
};

class NarrowingScreenshot : public TRealNarrowingTest {};

TEST_F(NarrowingScreenshot, EveryNewWindow)
{
    Filters().SetLanguageSelected(1, true);
    auto* filters = new TOPACFilterForm(&ui::Application(), connection_);
    Snap(*filters, "search_filters.png");
    ui::TComponent::Free(filters);

    auto* heading = new THeadingKWSearchFiltersForm(&ui::Application(), connection_);
    heading->SetUseAttribute(THeadingKWSearchFiltersForm::kPublisherUse);
    Snap(*heading, "heading_search_filters.png");
    ui::TComponent::Free(heading);

    auto* location = new TLocationFilterForm(&ui::Application(), connection_);
    Snap(*location, "location_filter.png");
    ui::TComponent::Free(location);

    auto* industry = new TISBNPrefixIndustryCodeSelectionForm(&ui::Application());
    // The form is built directly here and not through CompleteISBNPrefix, which is given the
    // industries by its caller, so the list needs an entry and a selection by hand.
    industry->IndustryComboBox->GetItems().Add("978 - Books");
    industry->IndustryComboBox->SetItemIndex(0);
    Snap(*industry, "industry_selection.png");
    ui::TComponent::Free(industry);

    auto* refine = new TRefineSearchForm(&ui::Application());
    refine->SetConnection(connection_);
    refine->SetOriginalSearch("(Any Word recording)");
    // Snap shows the form without ShowModalRefine, which would otherwise make this call. Left out,
    // both type lists would stay empty and no operator would be selected. It has to follow
    // SetConnection, since the lists are built from the connection.
    refine->PrepareForConnection();
    Snap(*refine, "refine_search.png");
    ui::TComponent::Free(refine);

    auto* help = new TKeywordSearchHelpForm(&ui::Application());
    help->SetConnection(connection_);
    Snap(*help, "keyword_search_help.png");
    ui::TComponent::Free(help);

    auto* saved = new TSavedListSearchForm(&ui::Application());
    saved->SetConnection(connection_);
    Snap(*saved, "saved_list_search.png");
    ui::TComponent::Free(saved);
}

class NarrowingKeyboard : public TRealNarrowingTest {};

// The script's steps are written down before the form exists, so they capture the pointer by
// reference and read it only once the script runs. The form must be assigned before Start.
TEST_F(NarrowingKeyboard, APublicationYearIsTypedAndAccepted)
{
    TOPACFilterForm* form = nullptr;
    TKeyScript script;
    // The x in 19x84 must be dropped by the edit: the script waits for 1984 before it presses
    // Return, so the dialog cannot close on a half-typed year.
    script.WaitForWindow("Search Filters")
        .ExpectFocus("FormatListBox")
        .Do([&] { form->PubDate1BeginEdit->SetFocus(); })
        .ExpectFocus("PubDate1BeginEdit")
        .Type("19x84")
        .WaitFor("the digits alone", [&] { return form->PubDate1BeginEdit->GetText() == "1984"; })
        .Keys("Return");
    form = new TOPACFilterForm(&ui::Application(), connection_);
    // ShowModal does not return until the dialog closes, so the script has to be started first;
    // its keys are what closes the dialog.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
    // Read from the connection's filters after the form is gone, which shows that accepting the
    // dialog stored the year outside its controls.
    EXPECT_EQ(Filters().PublicationYearFrom, "1984");
}

TEST_F(NarrowingKeyboard, TheLocationFilterTakesTheCurrentLocationOnReturn)
{
    TKeyScript script;
    // Return is the only key sent, so the filter checked at the end can come only from the entry
    // that was current when the dialog opened.
    script.WaitForWindow("Location Filter").ExpectFocus("LocationListbox").Keys("Return");
    auto* form = new TLocationFilterForm(&ui::Application(), connection_);
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
    EXPECT_TRUE(Filters().HasLocationFilter());
}

TEST_F(NarrowingKeyboard, AHeadingCreateDateIsSwitchedOnAndAccepted)
{
    TKeyScript script;
    // Space switches on the focused box and Return ends the dialog with mrOk; the box alone would
    // leave the filter unconfirmed.
    script.WaitForWindow("Search Filters").ExpectFocus("UseCreateDateCheckbox").Keys("space").Keys("Return");
    auto* form = new THeadingKWSearchFiltersForm(&ui::Application(), connection_);
    form->SetUseAttribute(1003);
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
    EXPECT_TRUE(Filters().HeadingCreateDate.Use);
}

TEST_F(NarrowingKeyboard, TheIndustryIsChosenFromTheList)
{
    TKeyScript script;
    script.WaitForWindow("Industry Selection").ExpectFocus("IndustryComboBox").Keys("Down").Keys("Return");
    script.Start();
    std::string prefix = "12345";
    // The call builds and runs the dialog itself. Down moves from Books (978) to Music (979), and
    // Return accepts it, so 12345 comes back in the same string as 979-123-45.
    EXPECT_TRUE(TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(prefix, {{"Books", 978}, {"Music", 979}}));
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(prefix, "979-123-45");
}

TEST_F(NarrowingKeyboard, ARefiningTermIsTypedAndSearched)
{
    TKeyScript script;
    script.WaitForWindow("Refine Search").ExpectFocus("FirstTermEdit").Type("verdi").Keys("Return");
    script.Start();
    // Execute creates, shows and frees the dialog in one blocking call. Return in the first term
    // box triggers the default Search button, and the finished search arrives in Searches through
    // the fixture's hook.
    TRefineSearchForm::Execute(connection_, "(Any Word recording)", "DEFAULT");
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(Searches.size(), 1u);
    EXPECT_NE(Searches[0].find("verdi"), std::string::npos);
}

TEST_F(NarrowingKeyboard, TheHelpTopicsAreTurnedByKeyboard)
{
    TKeywordSearchHelpForm* help = nullptr;
    TKeyScript script;
    script.WaitForWindow("Keyword Search Help")
        .ExpectFocus("HintsMemo")
        .Keys("ctrl+Tab")
        .WaitFor("the examples", [&] { return help->TopicPageControl->GetActivePage() == help->ExamplesTabSheet; })
        .Keys("ctrl+Tab")
        .WaitFor("the categories", [&] { return help->TopicPageControl->GetActivePage() == help->CategoriesTabSheet; });
    // Open returns while the help window stays up, so the script can start afterwards; help must
    // be assigned by then because the waiting steps dereference it.
    help = TKeywordSearchHelpForm::Open(&ui::Application(), connection_);
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The built-in category list begins with a, so a first line of g shows that the categories
    // came from the connection.
    EXPECT_EQ(help->CategoriesMemo->GetLines().Get(0).substr(0, 2), "g\t");
    ui::TComponent::Free(help);
}

TEST_F(NarrowingKeyboard, ASavedListIsNamedAndItsLabelsPrinted)
{
    server::TSavedListService service;
    service.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/saved-lists.txt");
    // Answers the form's request in-process: the address is cut from /service/ onwards and given
    // to the demo service. An address without that part would make substr throw, as find would
    // return npos.
    TSavedListSearchForm::SetFetcher([&](const std::string& url, std::string& body) {
        body = service.Answer(url.substr(url.find("/service/"))).second;
        return true;
    });
    const std::string labels = config_.Path().string() + "/spine.lbl";
    // The temporary stream closes at the end of the statement, so the template is complete on disk
    // before its path goes into the registry.
    std::ofstream(labels) << "label template\n";
    TCatalogingRegistryInterface().SetSpineLabelTemplate(labels);
    auto actions = std::make_shared<opac_test::TRecordingSavedListActions>();
    SetSavedListActions(actions);
    TKeyScript script;
    script.WaitForWindow("Search for Saved List")
        .ExpectFocus("SavedListNameEdit")
        .Type("New books spine labels")
        .Keys("Return")
        .WaitFor("the labels printed", [&] { return actions->Calls.size() == 1; });
    auto* form = new TSavedListSearchForm(&ui::Application());
    form->SetConnection(connection_);
    form->SetListKind(0);
    // Shown without a modal loop, so Show returns at once and the script is started after it.
    form->Show();
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
