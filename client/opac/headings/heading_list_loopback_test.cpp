// The List of Headings and the Cross References windows over the stand-in
// server on loopback (the demo records with their subject authorities): a subject
// heading search with its counts, pictures and blind references; two tabs;
// a refill that meets headings not fetched yet; a see reference opening its
// cross references; titles, browse, authority and notes from both windows.

#include <gtest/gtest.h>

#include "client/opac/headings/cross_references_form.h"
#include "client/opac/headings/heading_list_form.h"
#include "client/opac/headings/heading_manager_test_support.h"
#include "client/opac/headings/heading_menus_test_support.h"
#include "client/opac/headings/heading_seams.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search_messages.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/tab_control.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Runs the List of Headings and Cross References windows against the loopback server. Searches
// that the windows would hand on to another window are caught instead: their text goes into
// Searches and the search itself into Handed, not yet run, so that a test can check the query and
// then execute it. The static helpers read what the list boxes hold at that moment. The
// connection, the recording windows_ object and the Responder come from the base fixture.
class HeadingListLoopbackTest : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite, and the tag classes are registered before the server
        // starts and any record arrives.
        RegisterTypedTagClasses();
        StartServer(false);
    }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        // The callback keeps this fixture's address, so it must not outlive the test; TearDown
        // takes it out again.
        SetHeadingSearchHandOver([this](TAPISearchPtr search, bool) {
            // The entry is built before the move below, which leaves search empty. Its form is the
            // query text, " | " and the query in prefix notation, and the tests look for the part
            // from the bar on.
            Searches.push_back(search->GetQueryText() + " | " +
                               opac_test::Pqf(search->GetSearchRequest().GetQuery().GetRoot()));
            Handed = std::move(search);
        });
    }
    void TearDown() override
    {
        // The windows go first, while the base fixture that supplies their connection is still set
        // up. Tests that close a window themselves are covered too: the loop then finds nothing
        // and Instance gives null.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TOPACCrossReferencesForm*>(form)) ui::TComponent::Free(form);
        if (THeadingListForm* form = THeadingListForm::Instance()) ui::TComponent::Free(form);
        Handed.reset();
        // From here on no search can reach the members of a fixture that is about to be destroyed.
        SetHeadingSearchHandOver(nullptr);
        TOPACLoopbackTest::TearDown();
    }

    // A heading search as the Search window's heading page builds it.
    TAPISearchPtr HeadingSearch(int use, const std::string& term, int window = 10000)
    {
        // The database must be set here, as ShowHeadingList expects a search with database and
        // element set in place.
        TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "DEFAULT-HEADINGS");
        search->SetWindowCount(static_cast<std::uint32_t>(window));
        // The window goes into the search and into the request alike, so both hold the same
        // number. With 3 only the first three headings come with the search and the window has to
        // fetch the others itself.
        search->GetSearchRequest().SetInteger(3, window);
        auto leaf = TXarAttrTermQueryNode::Create();
        std::string text = term;
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        // Only a term ending in # gets this extra attribute, and the # stays in the text.
        // "coloni#" thus finds both Colonisation and Colonization, while "embellishment" goes out
        // without the attribute. The test for empty comes first because back() on an empty string
        // is undefined.
        if (!text.empty() && text.back() == '#') leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(5, 101));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(4, 1));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(3, 1));
        leaf->GetTerm().GetTerm().SetText(text);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        // This is the caption the window shows above the list. It reads "Subject: " for every use
        // attribute, also when a test searches authors with 1003.
        search->SetQueryText("Subject: " + term);
        search->GetSearchRequest().SetString(4, "B");
        search->GetPresentRequest().SetElementSetName("B");
        return search;
    }
    THeadingListForm* List(int use, const std::string& term, int window = 10000)
    {
        // There is one window for the program, so a further ShowHeadingList adds a tab to it and a
        // form pointer got earlier stays good. Flags are left at their defaults.
        THeadingListForm::ShowHeadingList(connection_, HeadingSearch(use, term, window), use, {});
        return THeadingListForm::Instance();
    }
    static std::vector<std::string> Column(THeadingListForm& form, int column)
    {
        // Reads only the lines now in the list box, which belong to the current tab. Column 0 is
        // the hit count, empty for a see reference, and column 1 the heading.
        std::vector<std::string> cells;
        for (int i = 0; i < form.HeadingListBox->GetItems().GetCount(); ++i)
            cells.push_back(form.HeadingListBox->GetCell(i, column));
        return cells;
    }
    static int Row(THeadingListForm& form, const std::string& heading)
    {
        const std::vector<std::string> headings = Column(form, 1);
        const auto at = std::find(headings.begin(), headings.end(), heading);
        return at == headings.end() ? -1 : static_cast<int>(at - headings.begin());
    }
    static void Select(THeadingListForm& form, int row)
    {
        form.HeadingListBox->SetItemIndex(row);
        // The click handler is called by hand after the index is set, because it brings the
        // buttons and menu items in line with the selected heading and the editor state.
        form.HeadingListClick(&form);
    }
    static TOPACCrossReferencesForm* CrossReferences()
    {
        // With several such windows open the last one in the screen's order wins; without one the
        // result is null, which the callers assert on.
        TOPACCrossReferencesForm* last = nullptr;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TOPACCrossReferencesForm*>(form)) last = window;
        return last;
    }
    static std::vector<std::string> XRefLines(TOPACCrossReferencesForm& form)
    {
        std::vector<std::string> lines;
        // Joins the heading and its relation, for example "Embellishment (Vocal music)" and
        // "[narrower]". The count in column 0 is left out and checked separately.
        for (int i = 0; i < form.XRefList->GetItems().GetCount(); ++i)
            lines.push_back(form.XRefList->GetCell(i, 1) + " " + form.XRefList->GetCell(i, 2));
        return lines;
    }

    // One entry for each search handed over, oldest first. The entries stay when Handed is
    // replaced.
    std::vector<std::string> Searches;
    // Holds only the latest search; a new one releases the one before. It needs its deleter from
    // the start, even while it is null.
    TAPISearchPtr Handed{nullptr, ReleaseSearch};
};

TEST_F(HeadingListLoopbackTest, ASubjectSearchListsCountsPicturesAndHidesBlindReferences)
{
    THeadingListForm* form = List(21, "embellishment");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    // rfind with position 0 can match only at the very start, so this tests for a prefix and
    // leaves the rest of the caption open.
    EXPECT_EQ(form->GetCaption().rfind("List of Headings", 0), 0u);
    EXPECT_EQ(form->SearchLabel->GetCaption(), "Subject: embellishment");
    EXPECT_EQ(Column(*form, 1), (std::vector<std::string>{"Embellishment (Music) {lcsh}", "Embellishment (Vocal music) {lcsh}"}));
    EXPECT_EQ(Column(*form, 0), (std::vector<std::string>{"0", "0"}));
    // Picture returns a reference to a shared bitmap, so comparing addresses tells which picture
    // the line carries.
    EXPECT_EQ(form->HeadingListBox->GetBitmap(0), &THeadingListForm::Picture(THeadingPicture::SeeAlso));
    // The selected line, counted from 1, and the number of headings shown.
    EXPECT_EQ(form->CountLabel->GetCaption(), "1 / 2");
    EXPECT_TRUE(form->ViewBtn->GetEnabled());
    EXPECT_FALSE(form->NotesBtn->GetEnabled());
    EXPECT_TRUE(form->ViewAuthorityItem->GetEnabled());

    // The see-from forms of an authority without titles are blind: hidden
    // and not counted, unless the setting shows them.
    THeadingListForm::ShowHeadingList(connection_, HeadingSearch(21, "coloni#"), 21, {});
    // The new tab is the current one at once, so the checks below read the second search without
    // any switching.
    EXPECT_EQ(form->GetTabCount(), 2);
    EXPECT_EQ(Column(*form, 1), std::vector<std::string>{"Colonization {lcsh}"});
    EXPECT_EQ(form->CountLabel->GetCaption(), "1 / 1");
    // Notes and see also: picture 3; its notes in the Heading Notes dialog.
    EXPECT_EQ(form->HeadingListBox->GetBitmap(0), &THeadingListForm::Picture(THeadingPicture::NotesSeeAlso));
    ASSERT_TRUE(form->NotesBtn->GetEnabled());
    std::string notes;
    // The answer is set up before the click that opens the dialog. The memo's text is copied while
    // the dialog exists, so that it can be checked after the click.
    Responder().ExpectForm("THeadingNotesForm", [&notes](ui::TForm& dialog) {
        notes = dynamic_cast<ui::TMemo*>(dialog.FindComponent("NotesMemo"))->GetText();
    }, ui::mrOk);
    Click(form->NotesBtn);
    EXPECT_NE(notes.find("Here are entered works on the policy"), std::string::npos) << notes;
    EXPECT_NE(notes.find("see also:"), std::string::npos) << notes;

    // The setting is changed before the search is shown, because the list decides on blind lines
    // while it fills. The same term now gives two lines and "1 / 2" instead of one line and "1 /
    // 1".
    TOPACRegistryInterface().SetShowBlindReferences(true);
    THeadingListForm::ShowHeadingList(connection_, HeadingSearch(21, "coloni#"), 21, {});
    EXPECT_EQ(Column(*form, 1), (std::vector<std::string>{"Colonisation {lcsh}", "Colonization {lcsh}"}));
    // An empty count marks the see reference; "0" marks a heading that is listed in its own right
    // but has no titles.
    EXPECT_EQ(Column(*form, 0), (std::vector<std::string>{"", "0"}));
    EXPECT_EQ(form->HeadingListBox->GetBitmap(0), &THeadingListForm::Picture(THeadingPicture::See));
    EXPECT_EQ(form->CountLabel->GetCaption(), "1 / 2");
    // Hidden is what the other tests count on unless they switch the setting themselves.
    TOPACRegistryInterface().SetShowBlindReferences(false);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(HeadingListLoopbackTest, EachTabKeepsItsOwnCountOfShownHeadings)
{
    THeadingListForm* form = List(21, "bztzq");
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> all = Column(*form, 1);
    // The first list must be clearly longer than the second for this test to mean anything: with a
    // count shared between tabs, the 1 from "coloni#" would cut these lines.
    ASSERT_GT(all.size(), 30u);
    const std::string allCount = form->CountLabel->GetCaption();
    THeadingListForm::ShowHeadingList(connection_, HeadingSearch(21, "coloni#"), 21, {});
    EXPECT_EQ(Column(*form, 1), std::vector<std::string>{"Colonization {lcsh}"});
    // Back to the first tab: none of its lines is cut by the other's count.
    form->PreviousSearchActionExecute(form);
    EXPECT_EQ(Column(*form, 1), all);
    EXPECT_EQ(form->CountLabel->GetCaption(), allCount);
    form->NextSearchActionExecute(form);
    EXPECT_EQ(form->CountLabel->GetCaption(), "1 / 1");
    // Delete on the last tab closes the window.
    form->DeleteActionExecute(form);
    // The first Delete removes only the current tab, the second search's. The window stays and
    // fills its list from the remaining tab again.
    ASSERT_EQ(THeadingListForm::Instance(), form);
    EXPECT_EQ(form->GetTabCount(), 1);
    EXPECT_EQ(Column(*form, 1), all);
    form->DeleteActionExecute(form);
    // Lets pending events run before Instance is read, so that a window released from the event
    // queue is gone by then.
    ProcessEvents();
    EXPECT_EQ(THeadingListForm::Instance(), nullptr);
}

// "List of Headings" (group 21) stands in the main window's menu while the
// window lives, its items the window's actions.
TEST_F(HeadingListLoopbackTest, TheListOfHeadingsMenuMergesIntoTheMainWindow)
{
    // The numbers are menu groups. The window's group 21 lies between 0 and 30, so its menu has to
    // appear between File and Window.
    const opac_test::TMergeMainWindow main({{"&File", 0}, {"&Window", 30}});
    // Reads the captions anew at each call, as the same check is needed before and after the
    // window is freed.
    const auto captions = [&main] { return main.Captions(); };

    THeadingListForm* form = List(21, "bztzq");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "List of Headings", "&Window"}));
    ui::TMenuItem* headings = form->GetMergedMenu()->FindItemByName("HeadingsMenu");
    ASSERT_NE(headings, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < headings->GetCount(); ++i) items.push_back(headings->GetItem(i)->GetCaption());
    EXPECT_EQ(items, (std::vector<std::string>{"Next Search", "Previous Search", "-", "New Search", "-", "Copy Heading",
                                               "Merge Heading", "-", "View Authority", "Add Authority to Editor",
                                               "Replace Heading in Editor"}));
    // One tab: the tab commands are off, in the main menu too.
    ui::TMenuItem* next = form->GetMergedMenu()->FindItemByName("HeadingsMenuNextSearchAction");
    // The item is looked up once and its pointer kept, so the later check shows that the same item
    // changes state when a second tab arrives.
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetEnabled());
    THeadingListForm::ShowHeadingList(connection_, HeadingSearch(21, "coloni#"), 21, {});
    EXPECT_TRUE(next->GetEnabled());
    // The second tab is current here, so Next Search wraps round to the first. The line count
    // proves it: "coloni#" has one line, the first search more than thirty.
    ChooseMenuItem(next);
    EXPECT_GT(Column(*form, 1).size(), 30u) << "the first search's tab";

    ui::TComponent::Free(form);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "&Window"}));
}

TEST_F(HeadingListLoopbackTest, ARefillFetchesWhatIsMissingWithoutAGap)
{
    // Only three headings come with the search; the rest on the first fill.
    THeadingListForm* form = List(21, "bztzq", 3);
    ASSERT_NE(form, nullptr);
    TResultSetContainer* container = form->CurrentContainer();
    // The count of the whole result, not of the headings fetched so far, which were three at most
    // when the search came back.
    const int count = container->Search->GetResultCount();
    ASSERT_GT(count, 10);
    // Result set positions count from 1. If two neighbouring lines stand at 4 and 7, for example,
    // the records at 5 and 6 must both be blind; otherwise the refill has skipped a heading.
    std::vector<int> positions;
    for (int i = 0; i < form->HeadingListBox->GetItems().GetCount(); ++i)
        positions.push_back(static_cast<int>(
            dynamic_cast<TXarHeadingRecord*>(form->HeadingListBox->GetItems().GetObject(i))->GetResultSetPosition()));
    ASSERT_GT(positions.size(), 10u);
    // Only blind headings may be missing between two lines.
    for (size_t i = 1; i < positions.size(); ++i)
        for (int p = positions[i - 1] + 1; p < positions[i]; ++p)
            EXPECT_TRUE(dynamic_cast<TXarHeadingRecord*>(container->Search->FindRecord(p))->IsBlind()) << p;

    // Scrolling refills from the scroll bar's position; Home and End.
    form->HeadingScrollBarScroll(form->HeadingScrollBar, 5);
    // TopPosition counts from 0, so 5 puts the sixth result at the top.
    EXPECT_EQ(container->TopPosition, 5);
    EXPECT_GE(positions.size(), 6u);
    // The handler takes the key by reference, so it needs a variable; a key set to 0 shows that
    // the handler has dealt with it.
    ui::TKey end = ui::vk::End;
    form->HeadingListBoxKeyDown(form, end, 0);
    EXPECT_EQ(end, 0);
    ASSERT_NE(form->SelectedHeading(), nullptr);
    // End has to land on the last line of the first fill, which therefore already reached the last
    // heading that is shown.
    EXPECT_EQ(static_cast<int>(form->SelectedHeading()->GetResultSetPosition()), positions.back());
    ui::TKey home = ui::vk::Home;
    form->HeadingListBoxKeyDown(form, home, 0);
    EXPECT_EQ(container->TopPosition, 0);
    EXPECT_EQ(form->HeadingListBox->GetItemIndex(), 0);
    EXPECT_EQ(form->CountLabel->GetCaption().rfind("1 / ", 0), 0u);
}

TEST_F(HeadingListLoopbackTest, ASeeReferenceOpensItsCrossReferences)
{
    // The setting is needed only while List fills the window; the blind line stays in the list
    // afterwards. It is switched back before the first ASSERT, since a failing ASSERT leaves the
    // test at once and would leave the setting on.
    TOPACRegistryInterface().SetShowBlindReferences(true);
    THeadingListForm* form = List(21, "ornaments");
    TOPACRegistryInterface().SetShowBlindReferences(false);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Column(*form, 1), std::vector<std::string>{"Ornaments (Music) {lcsh}"});
    EXPECT_EQ(Column(*form, 0), std::vector<std::string>{""});
    // A see-only heading takes no Add or Replace.
    windows_->HeadingTarget = true;
    // An editor is ready to take a heading at this point, so a disabled Add can only come from the
    // heading itself. The click makes the window work out the state again.
    Select(*form, 0);
    EXPECT_FALSE(form->AddAuthorityItem->GetEnabled());
    form->ViewActionExecute(form);

    TOPACCrossReferencesForm* xref = CrossReferences();
    ASSERT_NE(xref, nullptr);
    EXPECT_TRUE(xref->GetVisible());
    // The window is headed by the form the reference points to, not by "Ornaments (Music)" from
    // which it was opened.
    EXPECT_EQ(xref->HeadingLabel->GetCaption(), "Embellishment (Music)");
    EXPECT_EQ(xref->RefTypeLabel->GetCaption(), "No titles are available for this term.  Related terms are:");
    EXPECT_FALSE(xref->ViewHeadingBtn->GetEnabled());
    EXPECT_EQ(XRefLines(*xref), std::vector<std::string>{"Embellishment (Vocal music) [narrower]"});
    EXPECT_EQ(xref->XRefList->GetCell(0, 0), "0");
    // The related heading has a count of 0, so there are no titles to view, while browsing from it
    // is still possible.
    EXPECT_FALSE(xref->ViewBtn->GetEnabled());
    EXPECT_TRUE(xref->BrowseBtn->GetEnabled());
    EXPECT_EQ(xref->GetSearch()->GetSearchRequest().GetString(1).rfind("XREF", 0), 0u);

    // Browse by the authority's level (d: subject), View Authority by its id.
    const std::string id = TMARCGeneralAdapter::GetControlNumber(xref->SelectedRecord());
    xref->BrowseBtnClick(xref);
    // The id is appended to the literal rather than written into it: a hex escape takes in all hex
    // digits that follow, so digits straight after \x01 would change the character. The control
    // character tells this call apart from a browse by heading text.
    EXPECT_EQ(windows_->Calls.back(), "OpenBrowse \x01" + id + " 21");
    xref->ViewAuthorityClick(xref);
    // Stops the test here if nothing was handed over, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(Searches.empty());
    EXPECT_NE(Searches.back().find("| @attr 1=12102 " + id), std::string::npos) << Searches.back();
    ASSERT_TRUE(Handed);
    // The window only builds the search; running it here shows that the authority's id finds
    // exactly one record on the server.
    Handed->Execute();
    EXPECT_EQ(Handed->GetResultCount(), 1);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(HeadingListLoopbackTest, TheCrossReferencesMenuMergesIntoTheMainWindow)
{
    const opac_test::TMergeMainWindow main({{"&File", 0}, {"&Window", 30}});
    TOPACRegistryInterface().SetShowBlindReferences(true);
    THeadingListForm* form = List(21, "ornaments");
    TOPACRegistryInterface().SetShowBlindReferences(false);
    ASSERT_NE(form, nullptr);
    Select(*form, 0);
    form->ViewActionExecute(form);
    TOPACCrossReferencesForm* xref = CrossReferences();
    ASSERT_NE(xref, nullptr);
    // Both windows' menus stand between File and Window, the list's before the one opened from it.
    EXPECT_EQ(main.Captions(), (std::vector<std::string>{"&File", "List of Headings", "Cross References", "&Window"}));

    ui::TMenuItem* entry = xref->GetMergedMenu()->FindItemByName("CrossReferencesMenu");
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < entry->GetCount(); ++i) items.push_back(entry->GetItem(i)->GetCaption());
    EXPECT_EQ(items, (std::vector<std::string>{"View Authority...", "Add Authority to Editor",
                                               "Replace Heading in Editor"}));
    // The main menu's items follow the window's line and editor state.
    ui::TMenuItem* view = entry->GetItem(0);
    ui::TMenuItem* add = entry->GetItem(1);
    windows_->HeadingTarget = false;
    // Changing HeadingTarget does not tell the window anything, so the state is refreshed by hand
    // each time. View Authority does not depend on an editor, Add does.
    xref->UpdateButtons();
    EXPECT_TRUE(view->GetEnabled());
    EXPECT_FALSE(add->GetEnabled());
    windows_->HeadingTarget = true;
    xref->UpdateButtons();
    EXPECT_TRUE(add->GetEnabled());
    const std::string id = TMARCGeneralAdapter::GetControlNumber(xref->SelectedRecord());
    // Goes through the merged menu item instead of the window's handler and must lead to the same
    // search by authority id.
    ChooseMenuItem(view);
    ASSERT_FALSE(Searches.empty());
    EXPECT_NE(Searches.back().find("| @attr 1=12102 " + id), std::string::npos) << Searches.back();

    ui::TComponent::Free(xref);
    // Freeing the Cross References window takes out its own menu only; that of the list, which is
    // still open, stays.
    EXPECT_EQ(main.Captions(), (std::vector<std::string>{"&File", "List of Headings", "&Window"}));
}

TEST_F(HeadingListLoopbackTest, NotesOfTheSearchedHeadingShowOnTheNotesPage)
{
    THeadingListForm* form = List(21, "colonization");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Column(*form, 1), std::vector<std::string>{"Colonization {lcsh}"});
    form->ViewActionExecute(form);
    TOPACCrossReferencesForm* xref = CrossReferences();
    ASSERT_NE(xref, nullptr);
    ASSERT_TRUE(xref->HeadingNotesBtn->GetEnabled());
    // The same button switches both ways, and its caption names the page it leads to: "View List"
    // while the notes show, "Notes" while the list does.
    xref->HeadingNotesBtnClick(xref);
    EXPECT_TRUE(xref->IsNotesPageShown());
    EXPECT_EQ(xref->NotesHeadingLabel->GetCaption(), "Notes for heading: Colonization");
    EXPECT_EQ(xref->HeadingNotesBtn->GetCaption(), "View List");
    const std::string memo = xref->NotesMemo->GetText();
    EXPECT_NE(memo.find("(see also) subdivision Colonization"), std::string::npos) << memo;
    // An empty line between two notes.
    ui::TStrings& lines = xref->NotesMemo->GetLines();
    ASSERT_GE(lines.GetCount(), 3);
    EXPECT_EQ(lines.Get(1), "");
    EXPECT_EQ(lines.Get(2).rfind("Here are entered works", 0), 0u) << memo;
    xref->HeadingNotesBtnClick(xref);
    EXPECT_FALSE(xref->IsNotesPageShown());
    EXPECT_EQ(xref->HeadingNotesBtn->GetCaption(), "Notes");
}

TEST_F(HeadingListLoopbackTest, TitlesBrowseAndAuthorityFromTheList)
{
    // An author heading with titles and no authority: View lists its titles.
    THeadingListForm* form = List(1003, "bztzq");
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> hits = Column(*form, 0);
    // Looks for the first heading that has titles and no references: a count that is neither empty
    // nor "0", and no picture. With a picture, View could open the cross references instead of
    // handing over a title search.
    int row = -1;
    for (size_t i = 0; i < hits.size() && row < 0; ++i)
        if (!hits[i].empty() && hits[i] != "0" && !form->HeadingListBox->GetBitmap(static_cast<int>(i)))
            row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    Select(*form, row);
    TXarHeadingRecord* heading = form->SelectedHeading();
    ASSERT_NE(heading, nullptr);
    // No authority: no View Authority.
    EXPECT_FALSE(form->ViewAuthorityItem->GetEnabled());
    form->ViewActionExecute(form);
    ASSERT_EQ(Searches.size(), 1u);
    // The titles are searched by the heading's id behind the control character, not by its text.
    EXPECT_NE(Searches[0].find("@attr 1=2000 \x01" + std::to_string(heading->GetHeadingId())), std::string::npos)
        << Searches[0];
    ASSERT_TRUE(Handed);
    Handed->Execute();
    // The count shown in the list must agree with what the title search really finds.
    EXPECT_EQ(Handed->GetResultCount(), heading->GetHitCount());

    form->BrowseActionExecute(form);
    // A heading without an authority is browsed by its text, with the tab's own use attribute.
    EXPECT_EQ(windows_->Calls.back(), "OpenBrowse " + heading->GetHeading() + " 1003");

    // Copy and merge headings; add one to the record being edited.
    windows_->HeadingTarget = true;
    // Copy must come first, as the merge takes the copied id, which is -1 until then. The same
    // heading is copied and selected here, so its id stands twice in the call.
    form->CopyHeadingActionExecute(form);
    EXPECT_EQ(form->GetCopiedHeadingId(), heading->GetHeadingId());
    form->MergeHeadingActionExecute(form);
    EXPECT_EQ(windows_->Calls.back(), "MergeHeadings DEFAULT-A " + std::to_string(heading->GetHeadingId()) + " 0 " +
                                          std::to_string(heading->GetHeadingId()));
    form->AddHeadingToEditor(true);
    EXPECT_EQ(windows_->Calls.back(), "SendHeadingToTarget replace DEFAULT-HEADINGS 1003");
    form->AddHeadingToEditor(false);
    EXPECT_EQ(windows_->Calls.back().rfind("SendHeadingToTarget add ", 0), 0u);
    // Without a MARC editor the open title editor takes it, told the mode.
    windows_->HeadingTarget = false;
    {
        // The editor counts as open for the length of this block only. With HeadingTarget off it
        // is the one thing that can enable Add, and once it is destroyed the next click finds Add
        // disabled again.
        opac_test::TRecordingTitleEditor editor;
        form->HeadingListClick(form);
        EXPECT_TRUE(form->AddAuthorityItem->GetEnabled());
        form->AddHeadingToEditor(false);
        // The order matters: the editor has to know whether to add or replace before the search
        // reaches it.
        EXPECT_EQ(editor.Calls, (std::vector<std::string>{"mode add", "search DEFAULT 1.2.840.10003.5.10"}));
    }
    form->HeadingListClick(form);
    EXPECT_FALSE(form->AddAuthorityItem->GetEnabled());

    // A heading without titles or references says so.
    THeadingListForm::ShowHeadingList(connection_, HeadingSearch(21, "buddhism"), 21, {});
    ASSERT_EQ(Column(*form, 1), std::vector<std::string>{"Buddhism--Sacred books--Preservation {lcsh}"});
    EXPECT_EQ(form->HeadingListBox->GetBitmap(0), nullptr);
    // The expected message is set up before View, which would otherwise raise a message nobody has
    // an answer for.
    Responder().ExpectMessage(ui::mrOk, "This term has no records.  Please select a term with records to view");
    form->ViewActionExecute(form);
}

}  // namespace
}  // namespace halvex
