// The View Record window over the stand-in server on loopback: opening from
// the list of titles and paging the 2,600 generated titles with the keys,
// the position checks, the tabs of a title, a guest's view, deletion
// broadcasts, a client-side record set that loses records, and where the
// window and its tab are remembered.

#include <gtest/gtest.h>

#include "client/opac/opac_loopback_test_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/items/item_record.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_status_frame.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/xml_view.h"
#include "client/opac/record_view/record_view_test_support.h"
#include "client/opac/headings/browse_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_link.h"
#include "components/link_cells.h"
#include "client/views/view_presentation.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/demo_data.h"
#include "server/catalogue/opac_record_extras.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/marc_combiners.h"
#include "utilities/exceptions.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;
using record_view_test::TCountingSearchManager;

// Holds what the tests share: the server and its demo title live for the whole suite, while the
// counting manager, the session and the open window belong to one test. ShowFirst and
// ShowDemoTitle both leave manager_ set, so a test can ask afterwards how often a position was
// fetched.
class RecordViewFormTest : public opac_test::TOPACLoopbackTest {
protected:
    // Runs once, so the added titles and the customer account are there for each test of the
    // suite, in whatever order the tests run.
    static void SetUpTestSuite()
    {
        // The server has to exist first: the next two lines write into its catalogue.
        StartServer(true);
        demoTitle_ = server::AddDemoRecordViewTitles(server_->Catalogue());
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    void SetUp() override
    {
        // The base part is set up first and taken down last, so the session outlives what is built
        // on it here.
        TOPACLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        // The real windows of the module: the list opens the real record view.
        SetOPACWindows(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the manager, the session and the connection it uses are
        // still there. Shared() is null when the test itself made the window close, as the
        // deletion, empty set and unexpected reply tests do.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        // This drops the fixture's reference to a search made on the session, so it has to come
        // before the base class ends.
        manager_.reset();
        UninstallItemRecordClass();
        TOPACLoopbackTest::TearDown();
    }

    // A keyword search, run, behind a counting manager.
    std::shared_ptr<TCountingSearchManager> Search(const std::string& term)
    {
        auto inner = TTitlesSearchManager::Create(session_->Keyword(term), false, -1);
        // The fetch goes to the inner manager before the counting one is wrapped around it, so it
        // does not appear in the counts that the tests check.
        inner->GetMARCRecord(1);
        manager_ = std::make_shared<TCountingSearchManager>(inner);
        return manager_;
    }
    // The title with the most items of a search of its control number.
    TOPACRecordViewForm* ShowFirst(const std::string& term)
    {
        auto manager = Search(term);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        // Positions count from 1, so this is the first record in the order the search gives. The
        // window is not shown here; tests that need events or real geometry call Show themselves.
        form->SetSearch(manager, 1, false);
        return form;
    }
    static void Press(TOPACRecordViewForm* form, ui::TKey key, ui::TShiftState shift = 0)
    {
        // The key goes where a real key press would go, to the control with the focus, and to the
        // form itself when no control is active. Paging must therefore work from a child control
        // too.
        PressKey(form->GetActiveControl() ? form->GetActiveControl() : form, key, shift);
    }

    // The demo title with 50 items in five holdings, by its number, logged in as user.
    TOPACRecordViewForm* ShowDemoTitle()
    {
        auto inner = TTitlesSearchManager::Create(record_view_test::GRS1TitleSearch(*connection_, demoTitle_), false, -1);
        // Fetched past the counter, as in Search. That is why the test of the demo title's tabs
        // finds 0 fetches of "FA" at position 1.
        inner->GetMARCRecord(1);
        manager_ = std::make_shared<TCountingSearchManager>(inner);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        form->SetSearch(manager_, 1, false);
        return form;
    }
    // Has to be called before the title is opened, since a search manager is tied to the
    // connection it was made on.
    void LogInAs(const std::string& user, const std::string& password)
    {
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        ASSERT_TRUE(session_->IsInitialized());
        // connection_ points into the session, so it must be set again whenever session_ is
        // replaced.
        connection_ = &session_->Connection();
    }

    // Static because the suite's set-up fills it, before there is a fixture object; it is -1 until
    // then.
    static inline int64_t demoTitle_ = -1;
    std::shared_ptr<TCountingSearchManager> manager_;
};

// The program's holdings filter: the locations of the user's institution.
class TRecordViewLocationFilter : public IHoldingsLocationFilter {
public:
    bool IsLocationShown(const TMARCRec& holdings, TConnection* connection) override
    {
        // The adapter decides from the holdings record and the connection. The demo title test
        // calls the same function directly to check the row it selected.
        return THoldingsMARCAdapter::IsLocationShown(&holdings, connection);
    }
};

// The list and the window work on one manager. Records the list has already fetched in brief must
// be completed by the window once, and never fetched again when the user pages back.
TEST_F(RecordViewFormTest, PagingTheGeneratedTitlesFromTheListFetchesEachBriefRecordOnceInFull)
{
    auto manager = Search(server::kGeneratedKeyword);
    ASSERT_EQ(manager->GetCount(), server::kGeneratedRecordCount);
    TOPACResultSetForm* list = TOPACResultSetForm::Open();
    list->ShowManager(manager);
    list->Show();
    ProcessEvents();
    // The list counts its rows from 0 and the window its positions from 1, so row 0 opens as "1 /
    // 2600".
    list->OpenRecordAt(0);
    TOPACRecordViewForm* form = TOPACRecordViewForm::Shared();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "1 / 2600");
    EXPECT_FALSE(form->PrevButton->GetEnabled());
    EXPECT_TRUE(form->NextButton->GetEnabled());
    // Past the list's first present window and the next ones.
    const int last = 3 * list->TitlesPerPage() + 2;
    for (int position = 2; position <= last; ++position) {
        Press(form, ui::vk::Next);
        // A fatal check, because after one missed step the later positions would all be wrong as
        // well.
        ASSERT_EQ(form->GetPosition(), position);
    }
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), std::to_string(last) + " / 2600");
    for (int position = 1; position <= last; ++position) {
        // The window must ask for "FA" once and never for "F". A count of 2 would mean that a
        // record already held in full was fetched again.
        EXPECT_EQ(manager->Count(position, "FA"), 1) << position;
        EXPECT_EQ(manager->Count(position, "F"), 0) << position;
        ASSERT_NE(manager->GetRecord(position), nullptr);
        EXPECT_TRUE(manager->GetRecord(position)->GetFullRecord()) << position;
    }
    // Back again: the full records are used as they are.
    Press(form, ui::vk::Prior);
    Press(form, ui::vk::Prior);
    EXPECT_EQ(form->GetPosition(), last - 2);
    // Still 1 after a second visit: going back made no new request.
    EXPECT_EQ(manager->Count(last - 2, "FA"), 1);
    TMARCRec* marc = form->GetCurrentMARCRecord();
    ASSERT_NE(marc, nullptr);
    // The same object, not an equal one: the window shows the manager's record and keeps no copy
    // of its own.
    EXPECT_EQ(marc, manager->GetMARCRecord(last - 2));
    // rfind with start 0 can match only at the beginning, so this is a prefix test; what follows
    // in the caption is left open.
    EXPECT_EQ(form->GetCaption().rfind("View Bibliographic Record", 0), 0u) << form->GetCaption();
    // The fixture frees only the record view, so the list has to be freed here.
    ui::TComponent::Free(list);
}

TEST_F(RecordViewFormTest, TheEndsOfTheSetStopPagingAndPositionsOutsideAreRefusedBeforeAnythingChanges)
{
    auto manager = Search(server::kGeneratedKeyword);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, 2600, false);
    EXPECT_FALSE(form->NextButton->GetEnabled());
    EXPECT_TRUE(form->PrevButton->GetEnabled());
    // Next on the last record must do nothing at all: no error, no wrap to the first record.
    Press(form, ui::vk::Next);
    EXPECT_EQ(form->GetPosition(), 2600);
    // Kept to show by identity that a refused call left the window on the very same record.
    TXarRecord* shown = form->GetCurrentObject();
    // Zero, a negative number and one past the end: 2601 for a set of 2600.
    for (int position : {0, -1, 2601}) {
        SCOPED_TRACE(position);
        try {
            form->SetSearch(manager, position, false);
            // Reached only when SetSearch returns normally, so a missing exception fails the test
            // rather than passing unnoticed.
            ADD_FAILURE() << "no range error";
        } catch (const ERangeError& e) {
            EXPECT_STREQ(e.what(), "SetSearch: position out of range.");
        }
        // Object and label are both unchanged, which proves the position is checked before the
        // window takes over any new state.
        EXPECT_EQ(form->GetCurrentObject(), shown);
        EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "2600 / 2600");
    }
    form->SetSearch(manager, 1, false);
    Press(form, ui::vk::Prior);
    EXPECT_EQ(form->GetPosition(), 1);
    EXPECT_FALSE(form->PrevButton->GetEnabled());
    // A single record: "1 / 1" and no paging.
    form->ShowRecord(manager->GetRecord(1));
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "1 / 1");
    EXPECT_FALSE(form->PrevButton->GetEnabled());
    EXPECT_FALSE(form->NextButton->GetEnabled());
    // A null record is allowed and empties the window: there is no current object and no tab is
    // left visible.
    form->ShowRecord(nullptr);
    EXPECT_EQ(form->GetCurrentObject(), nullptr);
    for (bool visible : form->VisiblePages()) EXPECT_FALSE(visible);
}

TEST_F(RecordViewFormTest, ATitleWithItemsOpensOnItemsAndShowsItsMARCWithTheLeaderFirst)
{
    auto manager = Search(server::kGeneratedKeyword);
    ASSERT_GT(manager->GetCount(), 0);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    // -1 means not found yet; it both keeps the loop going and lets the check below tell that no
    // title had items.
    int withItems = -1;
    for (int position = 1; position <= manager->GetCount() && withItems < 0; ++position) {
        form->SetSearch(manager, position, false);
        // The cast gives null for a record that is not an IOPACRecord as well as for no record,
        // and the search then moves on to the next position.
        if (auto* opac = dynamic_cast<IOPACRecord*>(form->GetCurrentObject()); opac && opac->GetItemCount() > 0)
            withItems = position;
    }
    ASSERT_GT(withItems, 0) << "no demo title with items";
    const auto visible = form->VisiblePages();
    EXPECT_TRUE(visible[rvpFull]);
    EXPECT_TRUE(visible[rvpItems]);
    EXPECT_TRUE(visible[rvpMARC]);
    EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
    TMARCRec* marc = form->GetCurrentMARCRecord();
    ASSERT_NE(marc, nullptr);
    // One row more than there are tags, because row 0 is the leader. Row r therefore shows tag r -
    // 1: row 1 is compared with GetTag(0) below.
    EXPECT_EQ(form->MARCRowCount(), marc->GetTagCount() + 1);
    EXPECT_EQ(form->MARCText(0, 0), "LDR");
    EXPECT_EQ(form->MARCText(0, 3), marc->GetLeader());
    EXPECT_EQ(form->MARCText(1, 0), marc->GetTag(0)->GetTagCode());
    // The Full grid shows the record through its view.
    TVariant value;
    bool any = false;
    for (int row = 0; row < form->FullGrid->GetRowCount(); ++row) {
        // Column 1 holds the data and column 0 the label, so a grid with labels alone would not
        // pass.
        form->FullGrid->GetValue(1, row, value);
        // Empty and null are ruled out before the value is read as text.
        any = any || (!value.IsEmpty() && !value.IsNull() && !value.AsString().empty());
    }
    EXPECT_TRUE(any);
    EXPECT_TRUE(form->EditButton->GetEnabled());
    EXPECT_TRUE(form->AddItemButton->GetEnabled());
    EXPECT_TRUE(form->RequestBibButton->GetEnabled());

    // Copy on the MARC tab: the selected row's field text, nothing for the leader.
    form->RecordViewPage->SetActivePageIndex(rvpMARC);
    // Root 1 is the row below the leader, that is, the record's first tag.
    ui::TVirtualNode* second = form->MARCTree->GetRoot(1);
    ASSERT_NE(second, nullptr);
    form->MARCTree->SetSelected(second, true);
    form->CopyToClipboard();
    EXPECT_EQ(ui::GetClipboardText(), form->MARCText(1, 3));
    // 0xC2 is the UTF-8 lead byte of U+0080 to U+00BF, so no character from that range may be left
    // in the field text.
    EXPECT_EQ(form->MARCText(1, 3).find('\xC2'), std::string::npos);
}

// The bottom buttons keep to the window's right edge as it is widened and
// narrowed, not where the width it opened with put them.
TEST_F(RecordViewFormTest, TheButtonsKeepToTheRightEdgeWhateverTheWidth)
{
    TOPACRecordViewForm* form = ShowDemoTitle();
    form->Show();
    ProcessEvents();
    // Wider, wider still, then narrower than the first: buttons placed once from an earlier width
    // would fail at a later one.
    for (const int width : {1300, 1500, 1250}) {
        SCOPED_TRACE(width);
        form->SetBounds(100, 100, width, 600);
        ProcessEvents();
        ProcessEvents();
        // Left plus width is the button's right edge, which must stay 8 pixels inside the panel.
        EXPECT_EQ(form->CloseButton->GetLeft() + form->CloseButton->GetWidth(), form->ButtonPanel->GetWidth() - 8);
        // The buttons are chained: Refresh is placed from the left edge of Close, by a gap that
        // goes through the form's scaling.
        EXPECT_EQ(form->RefreshButton->GetLeft(), form->CloseButton->GetLeft() - form->ScaleValue(form->kButtonGap));
    }
}

TEST_F(RecordViewFormTest, AGuestSeesNoMARCTabAndCannotEditOrAddItems)
{
    // Set before the window opens, because tabs and buttons are worked out when a record is shown.
    connection_->SetGuest(true);
    TOPACRecordViewForm* form = ShowFirst(server::kGeneratedKeyword);
    EXPECT_TRUE(form->IsGuestView());
    EXPECT_FALSE(form->VisiblePages()[rvpMARC]);
    EXPECT_TRUE(form->VisiblePages()[rvpFull]);
    EXPECT_FALSE(form->EditButton->GetEnabled());
    EXPECT_FALSE(form->AddItemButton->GetEnabled());
    connection_->SetGuest(false);
    // The flag is changed on the connection, behind the window's back. The refresh makes the
    // window work out its tabs and buttons again for the same record.
    form->RefreshRecord();
    EXPECT_TRUE(form->VisiblePages()[rvpMARC]);
    EXPECT_TRUE(form->EditButton->GetEnabled());
}

TEST_F(RecordViewFormTest, ADeletionOfTheShownRecordClosesTheWindowAnUpdateDoesNot)
{
    TOPACRecordViewForm* form = ShowDemoTitle();
    form->Show();
    // A notice is the control number, a space and a type number, so the cases are built from the
    // shown record's own number.
    const std::string control = TMARCGeneralAdapter::GetControlNumber(form->GetCurrentMARCRecord());
    ASSERT_FALSE(control.empty());
    // Each of the first three cases differs from the closing one in a single point: the updated
    // flag, the type or the record. The closing case has to stay last, since no window is left
    // after it.
    const struct {
        std::string Notice;
        bool Updated;
        bool Closes;
    } cases[] = {
        {control + " 101", true, false},   // saved, not deleted
        {control + " 102", false, false},  // another record type
        {"999999 101", false, false},      // another record
        {control + " 101", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Notice + (c.Updated ? " updated" : " deleted"));
        BroadcastToForms(connection_, c.Notice, c.Updated);
        // Pending events are run before the check, so a close that is only posted by the broadcast
        // is seen too.
        ProcessEvents();
        EXPECT_EQ(TOPACRecordViewForm::Shared() == nullptr, c.Closes);
    }
}

TEST_F(RecordViewFormTest, ARecordSetThatLosesTheShownRecordMovesToItsLastAndAnEmptySetClosesTheWindow)
{
    TAPISearchPtr search = session_->Keyword(server::kGeneratedKeyword);
    search->Execute();
    // The set belongs to the test and the window only observes it. The final check of
    // ObserverCount shows that the closed window has let go of it before the set is destroyed.
    TListRecordSet set;
    for (int position = 1; position <= 4; ++position) {
        search->Refresh(static_cast<std::uint32_t>(position), "F");
        // The search counts from 1 and the set from 0: position 1 of the search becomes item 0 of
        // the set.
        set.Add(search->ExtractRecord(static_cast<std::uint32_t>(position)));
    }
    ASSERT_EQ(set.GetCount(), 4);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    // Position 2 is item 1 of the set.
    form->SetRecordSet(&set, 2);
    EXPECT_EQ(set.ObserverCount(), 1);
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "2 / 4");
    EXPECT_TRUE(form->PrevButton->GetEnabled());
    TXarRecord* second = form->GetCurrentObject();
    ASSERT_NE(second, nullptr);
    // Another record goes: the window stays on its record.
    set.Remove(0);
    EXPECT_EQ(form->GetCurrentObject(), second);
    // The record is the same but has moved up: it was 2 of 4, and with item 0 gone it is 1 of 3.
    // The label and the Prev button have to follow although the shown object did not change.
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "1 / 3");
    EXPECT_FALSE(form->PrevButton->GetEnabled());
    // The shown record goes: the last record of the set is shown.
    TXarRecord* lastRecord = set.GetItem(2);
    set.GetItem(0);
    // The window is at position 1, which is item 0, so this takes away the shown record. The
    // window goes to the end, "2 / 2", and not to the record that moved into the freed place.
    set.Remove(0);
    EXPECT_EQ(form->GetCurrentObject(), lastRecord);
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "2 / 2");
    form->GoToPosition(1);
    EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "1 / 2");
    // With nothing left to show the window closes itself, and it is gone once the pending events
    // have run.
    set.Clear();
    ProcessEvents();
    EXPECT_EQ(TOPACRecordViewForm::Shared(), nullptr);
    EXPECT_EQ(set.ObserverCount(), 0);
}

TEST_F(RecordViewFormTest, ThePlaceAndTabAreRememberedPerRecordKind)
{
    TOPACRecordViewForm* form = ShowFirst(server::kGeneratedKeyword);
    form->Show();
    form->MoveTo(140, 120);
    form->RecordViewPage->SetActivePageIndex(rvpMARC);
    // Writes the place and the tab as they are now. The later moves are not saved, so they must
    // not turn up when a title is opened anew.
    form->SavePlacement();
    {
        TRecDispTabPositionRegistry registry;
        // Compared with where the window is, not with the 140 and 120 that were asked for.
        EXPECT_EQ(registry.GetBibLeft(), form->GetLeft());
        EXPECT_EQ(registry.GetBibTop(), form->GetTop());
        EXPECT_EQ(registry.GetBibTab(), "MARCSheet");
        // Places are kept for each record kind: saving one for a bibliographic record leaves the
        // authority place unset.
        EXPECT_EQ(registry.GetAuthTop(), kNoStoredPlace);
    }
    const int left = form->GetLeft();
    const int top = form->GetTop();
    // Away from the saved place and tab, so that the checks at the end can tell restoring from
    // simply staying put.
    form->MoveTo(300, 260);
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    // Paging keeps the tab; a title opened anew goes back to where the
    // window was left, on its Items tab when it has one, else the stored tab.
    form->GoToPosition(2);
    EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpFull);
    // The manager is the same one, yet SetSearch counts as opening anew, unlike GoToPosition
    // above.
    form->SetSearch(form->GetSearchManager(), 3, false);
    EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), form->VisiblePages()[rvpItems] ? rvpItems : rvpMARC);
    EXPECT_EQ(form->GetLeft(), left);
    EXPECT_EQ(form->GetTop(), top);
}

TEST_F(RecordViewFormTest, TheDemoTitleShowsItsItemsHoldingsStatusesAndXMLAndHidesTheOtherInstitutionsHoldings)
{
    // The user filters the holdings by the institution of the workstation's location.
    TOPACRegistryInterface().SetFilterHoldingsFlag(true);
    // The filter is needed only while the title opens. It is taken away right after, before any
    // check can end the test early, and the hidden row stays hidden without it.
    SetHoldingsLocationFilter(std::make_shared<TRecordViewLocationFilter>());
    TOPACRecordViewForm* form = ShowDemoTitle();
    SetHoldingsLocationFilter(nullptr);
    ASSERT_NE(form->GetCurrentMARCRecord(), nullptr);
    const auto visible = form->VisiblePages();
    for (int page : {rvpFull, rvpItems, rvpHoldings, rvpMARC, rvpStatuses, rvpXML}) EXPECT_TRUE(visible[page]) << page;
    // Circulars and shipments belong to the customer database mode.
    EXPECT_FALSE(visible[rvpCirculars]);
    EXPECT_FALSE(visible[rvpShipment]);
    EXPECT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpItems);
    EXPECT_EQ(form->ItemFrame->ItemsListView->GetItems().GetCount(), server::kRecordViewDemoItems);
    // Four of the five holdings may be shown; the third is the county library's.
    EXPECT_EQ(form->HoldingsListBox->GetItems().GetCount(), 4);
    // The label counts all five holdings, although the list box has four rows.
    EXPECT_EQ(form->HoldingsSelectionLabel->GetCaption(), "1 / 5");
    const struct {
        int Row, Holdings;
    } rows[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}};
    // Rows and holdings both count from 1 here. Holdings 3 is hidden, so rows 1 and 2 map to
    // themselves, row 3 to holdings 4 and row 4 to holdings 5.
    for (const auto& r : rows) EXPECT_EQ(form->MapHoldingsRow(r.Row), r.Holdings) << r.Row;
    // The list box counts from 0, so index 2 is row 3 and the record selected is holdings 4.
    form->HoldingsListBox->SetItemIndex(2);
    TMARCRec* holdings = form->GetSelectedHoldingsRecord();
    ASSERT_NE(holdings, nullptr);
    EXPECT_EQ(holdings->GetRecordKind(), kRecordKindHoldings);
    EXPECT_TRUE(THoldingsMARCAdapter::IsLocationShown(holdings, connection_));
    EXPECT_EQ(form->StatusFrame->GetStatusCount(), 2);
    EXPECT_TRUE(form->ViewArchiveButton->GetEnabled());
    // A line break and two spaces before the element show that the XML is laid out with indents
    // and not on a single line.
    EXPECT_NE(form->XMLView->GetText().find("\n  <datafield"), std::string::npos) << form->XMLView->GetText();
    EXPECT_EQ(manager_->Count(1, "FA"), 0);  // the search fetched it in full already
    EXPECT_EQ(form->XMLView->GetPopupMenu(), form->XMLPopupMenu);
    EXPECT_FALSE(form->WhatsThisItem->GetVisible());
    EXPECT_TRUE(form->DeleteXMLItem->GetVisible());
}

TEST_F(RecordViewFormTest, ASubjectLinkOnTheFullTabBrowsesTheSubjectOnTheWindowsConnection)
{
    InstallSearchLinks();
    TOPACRecordViewForm* form = ShowDemoTitle();
    // The link cells are made while the title is shown, so the factory can be taken away again
    // before the click.
    SetSearchLinkFactory(nullptr);
    int subjectRow = -1;
    // Stops at the first row whose label begins with "Subject"; labels that are empty or null are
    // passed over.
    for (int row = 0; row < form->FullGrid->GetRowCount() && subjectRow < 0; ++row) {
        TVariant label;
        form->FullGrid->GetValue(0, row, label);
        if (!label.IsEmpty() && !label.IsNull() && label.AsString().rfind("Subject", 0) == 0) subjectRow = row;
    }
    // All labels are joined only for the failure message, where "-" stands for a row without one.
    std::string labels;
    for (int row = 0; row < form->FullGrid->GetRowCount(); ++row) {
        TVariant label;
        form->FullGrid->GetValue(0, row, label);
        labels += (label.IsEmpty() || label.IsNull() ? std::string("-") : label.AsString()) + "|";
    }
    ASSERT_GE(subjectRow, 0) << labels;
    ASSERT_NE(dynamic_cast<TSearchCell*>(form->FullGrid->GetCell(1, subjectRow)), nullptr);
    ASSERT_TRUE(form->FullGrid->OnCellClick);
    // The handler is called directly with column and row, so the test needs neither a painted grid
    // nor mouse coordinates.
    form->FullGrid->OnCellClick(form->FullGrid, 1, subjectRow);
    TOPACBrowseForm* browse = TOPACBrowseForm::Instance();
    ASSERT_NE(browse, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors[0]);
    EXPECT_EQ(browse->GetConnection(), connection_);
    // A browse window run as a modal dialog would have left this one disabled.
    EXPECT_TRUE(form->GetEnabled());
    // Copy on the Full tab: the data of the current row.
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    // Copy takes the grid's current row, which the direct call of the click handler is not relied
    // on to set.
    form->FullGrid->SetRow(subjectRow);
    form->CopyToClipboard();
    EXPECT_EQ(ui::GetClipboardText().rfind("Cataloging", 0), 0u) << ui::GetClipboardText();
    ui::TComponent::Free(browse);
}

// The MARC tab paints the 856 address as a link in the user's link colour;
// a click on its data opens it, a click elsewhere or on another row does not.
TEST_F(RecordViewFormTest, TheMARCTabPaintsTheElectronicLocationAsALinkAndAClickOnItsDataOpensIt)
{
    RegisterTypedTagClasses();   // as the program does: 856 is an electronic location
    std::vector<std::string> opened;
    // Catches the address instead of starting a browser. The handler refers to the local vector,
    // so it has to be removed before the test ends.
    ui::SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TOPACRecordViewForm* form = ShowDemoTitle();
    form->Show();
    form->RecordViewPage->SetActivePageIndex(rvpMARC);
    ProcessEvents();
    ui::TVirtualNode* link = nullptr;
    ui::TVirtualNode* title = nullptr;
    // The rows are looked up by the tag code in column 0, since their numbers depend on the fields
    // of the demo title.
    for (ui::TVirtualNode* node = form->MARCTree->GetFirst(); node; node = form->MARCTree->GetNext(node)) {
        if (form->MARCTree->GetText(node, 0) == "856") link = node;
        if (form->MARCTree->GetText(node, 0) == "245") title = node;
    }
    ASSERT_NE(link, nullptr);
    ASSERT_NE(title, nullptr);
    // Column 3 holds the field's data. Only that cell of the 856 row is a link; its tag cell, the
    // 245 row and the leader must have the plain default style.
    const ui::TStringTreeCellStyle linkStyle = form->MARCTree->GetCellStyle(link, 3);
    EXPECT_EQ(linkStyle.Color, ui::clBlue);
    EXPECT_TRUE(linkStyle.Underline);
    EXPECT_EQ(form->MARCTree->GetCellStyle(link, 0), ui::TStringTreeCellStyle{});
    EXPECT_EQ(form->MARCTree->GetCellStyle(title, 3), ui::TStringTreeCellStyle{});
    EXPECT_EQ(form->MARCTree->GetCellStyle(form->MARCTree->GetRoot(0), 3), ui::TStringTreeCellStyle{});

    const auto clickCell = [&](ui::TVirtualNode* node, int column) {
        // The rectangle gives the place of the cell on display, so the row has to be scrolled into
        // view before it is asked for.
        form->MARCTree->ScrollIntoView(node);
        const ui::TRect cell = form->MARCTree->GetDisplayRect(node, column);
        // Just inside the left edge, where even a short text is hit, and halfway down the row: Top
        // 40 and Bottom 60 give 50.
        ClickAt(form->MARCTree, cell.Left + 4, (cell.Top + cell.Bottom) / 2);
    };
    // The clicks that must do nothing come first, on the wrong column and on the wrong row. The
    // full list is compared after the last click, so it also shows that the link opened exactly
    // once.
    clickCell(link, 0);
    clickCell(title, 3);
    EXPECT_TRUE(opened.empty());
    clickCell(link, 3);
    EXPECT_EQ(opened, std::vector<std::string>{"https://catalogue.example.org/view-demo"});
    ui::SetShellOpenHandler(nullptr);
}

TEST_F(RecordViewFormTest, TheCustomerDatabaseShowsCircularsAndShipments)
{
    // The account has to be changed before the title is opened, because the connection's user
    // decides which tabs there are.
    LogInAs("dora", "reasons");
    TOPACRecordViewForm* form = ShowDemoTitle();
    const auto visible = form->VisiblePages();
    ASSERT_TRUE(visible[rvpCirculars]);
    ASSERT_TRUE(visible[rvpShipment]);
    EXPECT_EQ(form->CircularsTree->GetRootNodeCount(), 2);
    EXPECT_EQ(form->CircularText(0, 0), "71");
    EXPECT_EQ(form->CircularText(0, 2), "Spring acquisitions");
    // Only a colon is looked for, as a sign that a time is shown, so the test does not depend on
    // the date itself.
    EXPECT_NE(form->CircularText(0, 3).find(':'), std::string::npos) << "date and time: " << form->CircularText(0, 3);
    EXPECT_EQ(form->ShipmentTree->GetRootNodeCount(), 2);
    EXPECT_EQ(form->ShipmentText(0, 0), "B30000-0001");
    EXPECT_EQ(form->ShipmentText(0, 1), "North Participant Library");
    EXPECT_EQ(form->ShipmentText(0, 2), "2026/1");
    EXPECT_FALSE(form->ShipmentText(0, 3).empty());
    // Without the program's code tables the codes read in decimal.
    EXPECT_EQ(form->CircularText(0, 6), "3");
    EXPECT_EQ(form->ShipmentText(0, 4), "2");
    // An unknown location and no shipping date show nothing.
    EXPECT_EQ(form->ShipmentText(1, 1), "");
    EXPECT_EQ(form->ShipmentText(1, 3), "");
}

TEST_F(RecordViewFormTest, TheClerkSeesNoStatusesAndMayNotChangeTheMask)
{
    LogInAs("bob", "builder");
    TOPACRecordViewForm* form = ShowDemoTitle();
    form->Show();
    ProcessEvents();
    EXPECT_FALSE(form->VisiblePages()[rvpStatuses]);
    EXPECT_FALSE(form->VisiblePages()[rvpShipment]);
    // The clerk can see whether the title is masked but not change it, so visible and enabled are
    // checked apart.
    EXPECT_TRUE(form->MaskedCheckBox->GetVisible());
    EXPECT_FALSE(form->MaskedCheckBox->GetEnabled());
}

// The main window's side: which window its cataloguing commands work on.
class TRecordViewEditorHost : public IEditorHost {
public:
    // A plain pointer that owns nothing, so Current may be used only while the window exists.
    void SetCurrentRecordWindow(ui::TForm* window) override { Current = window; }
    ui::TForm* Current = nullptr;
};

TEST_F(RecordViewFormTest, TheCataloguingCommandsReadTheViewAndItsRepliesAreRoutedByTheAwaitingFlags)
{
    auto host = std::make_shared<TRecordViewEditorHost>();
    SetEditorHost(host);
    TOPACRecordViewForm* form = ShowDemoTitle();
    ASSERT_TRUE(form->OnActivate);
    // Called directly in place of a real activation; it is what reports the window to the host.
    form->OnActivate(form);
    SetEditorHost(nullptr);
    EXPECT_EQ(host->Current, form);
    // A form and ICatRecordView are separate types to the compiler, so getting from one to the
    // other needs a cast at run time. The window itself has to implement the interface.
    ICatRecordView* view = dynamic_cast<ICatRecordView*>(host->Current);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewRecord(), form->GetCurrentMARCRecord());
    EXPECT_EQ(view->GetSpecialState(), 0);
    // A reply while a copy is on the way is taken; an unexpected one is an
    // internal error that closes the window.
    view->SetCopying(true);
    TXarPDU reply(connection_);
    view->HandleViewReply(connection_, reply);
    EXPECT_FALSE(form->GetAwaitingSaveCopy());
    EXPECT_TRUE(Responder().Messages().empty());
    // The answer to the message box is set up beforehand, since the box appears during the next
    // call.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    view->HandleViewReply(connection_, reply);
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text.rfind("Record View: internal error.  A ", 0), 0u);
    // The window closes through its events. After this point form and view point to a window that
    // is gone and must not be used.
    ProcessEvents();
    EXPECT_EQ(TOPACRecordViewForm::Shared(), nullptr);
    // Without a record the commands find none.
    TOPACRecordViewForm* empty = TOPACRecordViewForm::OpenShared();
    EXPECT_EQ(static_cast<ICatRecordView*>(empty)->GetViewRecord(), nullptr);
    // With a record the state was 0; -1 tells the commands that there is none.
    EXPECT_EQ(static_cast<ICatRecordView*>(empty)->GetSpecialState(), -1);
}

// ---------------------------------------------------------------------------

TEST(RecordViewPlacement, TheStartTabFollowsTheSearchKindTheStoredTabAndTheVisibleTabs)
{
    using V = std::array<bool, rvpPageCount>;
    // One flag for each tab, indexed by the rvp constants. The three sets have items, lack items,
    // or have the MARC tab alone.
    const V itemsToo = {true, true, true, true, false, false, false, false};
    const V noItems = {true, false, true, true, false, false, false, false};
    const V marcOnly = {false, false, false, true, false, false, false, false};
    // Each expected tab is the result of two steps: a choice from the facts, then the stored tab,
    // which may replace it. With search kind 1 and no items the first step gives Holdings, and a
    // stored "MARCSheet" turns that into MARC. A stored tab does not replace Items, nor does one
    // that is hidden or has no known name.
    const struct {
        const char* Name;
        bool Manager;
        int Kind;
        V Visible;
        int Active, LastUser;
        TPlacementKind Record;
        const char* Stored;
        int Expected;
    } cases[] = {
        {"ordinary with items", true, 0, itemsToo, rvpFull, -1, TPlacementKind::Bibliographic, "", rvpItems},
        {"items win over a stored tab", true, 0, itemsToo, rvpFull, -1, TPlacementKind::Bibliographic, "MARCSheet",
         rvpItems},
        {"module line uses the last tab", true, 3, itemsToo, rvpFull, rvpMARC, TPlacementKind::Other, "", rvpMARC},
        {"ISSN search without items", true, 1, noItems, rvpFull, -1, TPlacementKind::Bibliographic, "", rvpHoldings},
        {"stored tab without items", true, 1, noItems, rvpFull, -1, TPlacementKind::Bibliographic, "MARCSheet",
         rvpMARC},
        {"hidden stored tab", true, 0, noItems, rvpFull, -1, TPlacementKind::Bibliographic, "StatusSheet", rvpFull},
        {"other search kind keeps the tab", true, 5, noItems, rvpHoldings, -1, TPlacementKind::Other, "",
         rvpHoldings},
        {"no manager: first visible", false, 0, marcOnly, rvpFull, -1, TPlacementKind::Other, "", rvpMARC},
        {"authority's stored tab", false, 0, marcOnly, rvpMARC, -1, TPlacementKind::Authority, "FullSheet", rvpMARC},
        {"circulars never stored", false, 0, noItems, rvpFull, -1, TPlacementKind::Bibliographic, "CircularsSheet",
         rvpFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStartTabFacts facts;
        facts.HasSearchManager = c.Manager;
        facts.SearchKind = c.Kind;
        facts.Visible = c.Visible;
        facts.ActivePage = c.Active;
        facts.LastUserPage = c.LastUser;
        // Works from plain facts, so the rules can be tested without a window or a server.
        const TStartTabChoice choice = ChooseStartTab(facts);
        EXPECT_EQ(RestoredPage(c.Record, c.Stored, c.Visible, choice.Page), c.Expected);
    }
}

TEST(RecordViewPlacement, TheStoredTabNamesFollowTheRecordKind)
{
    // An empty name means that the tab is not stored. Which tabs are stored depends on the kind:
    // shipments for bibliographic records, statuses for authorities, and not the Full tab for
    // other kinds.
    EXPECT_EQ(PlacementTabToStore(TPlacementKind::Bibliographic, rvpShipment), "ShipmentSheet");
    EXPECT_EQ(PlacementTabToStore(TPlacementKind::Bibliographic, rvpCirculars), "");
    EXPECT_EQ(PlacementTabToStore(TPlacementKind::Authority, rvpStatuses), "StatusSheet");
    EXPECT_EQ(PlacementTabToStore(TPlacementKind::Authority, rvpXML), "");
    EXPECT_EQ(PlacementTabToStore(TPlacementKind::Other, rvpFull), "");
    EXPECT_EQ(RecordViewPageOfName("XMLTabSheet"), rvpXML);
    // The circulars tab is not found by name, so such a value in the registry leaves the chosen
    // tab as it is.
    EXPECT_EQ(RecordViewPageOfName("CircularsSheet"), -1);
}

TEST(RecordViewPlacement, HiddenHoldingsAreSkippedWhenARowIsMapped)
{
    // Holdings 2 is hidden, so the shown ones are 1, 3, 4 and 5: row 2 is holdings 3 and row 4 is
    // holdings 5.
    const std::vector<bool> secondHidden = {true, false, true, true, true};
    // When there is no such shown row, the row number comes back unchanged: row 5 of four shown,
    // any row when all are hidden, and any row when there are no flags at all.
    const struct {
        std::vector<bool> Shown;
        int Row, Holdings;
    } cases[] = {
        {secondHidden, 1, 1}, {secondHidden, 2, 3}, {secondHidden, 4, 5},
        {secondHidden, 5, 5},  // fewer shown: the row itself
        {{false, false}, 1, 1}, {{}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(MapHoldingsRow(c.Row, c.Shown), c.Holdings);
    }
}

}  // namespace
}  // namespace halvex
