// Finding stack requests and their details against the stand-in's
// closed-stack desk as sam: the keyword search of every kind and its
// filters, the browse and its pages, the Search Stack Requests window, and
// Stack Request Details with its buttons, tabs, event details, notes and
// actions.

#include <gtest/gtest.h>

#include <set>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_request_browse.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_search_filters_frame.h"
#include "client/circ/asr/asr_searches.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/scan_messages.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace asr_search_loopback_test {

using namespace ui;
using namespace ui::testing;
using Strings = std::vector<std::string>;

// Encodes the request and decodes the bytes again, so the tests index the elements that would go
// over the wire and not the fields of the message object.
TBERValue Sent(const TXarPDU& pdu) { return DecodePDU(pdu.Encode()).GetAlternative(); }

// Fixture that gives each test its own desk and connection. The windows belong to Application, so
// the helpers find them by walking its components, and TearDown frees them the same way.
class ASRRequestSearchLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    // The order matters: the windows work through the desk's connection, so they are freed while
    // the desk still exists, and the UI base goes last.
    void TearDown() override
    {
        // Counts down because freeing a form takes it out of the list being walked. Counting up
        // would move the next form into the freed slot and skip it.
        for (int i = Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<THalvexForm*>(Application().GetComponent(i))) TComponent::Free(form);
        desk_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return desk_->Connection(); }
    int64_t Scalar(const std::string& sql, const std::string& key = {}) { return desk_->Scalar(sql, key); }

    // Fetches a new copy of the request and hands its ownership to the window. Gives null when the
    // fetch finds nothing, so a test that goes on to use the window relies on the id being on the
    // desk.
    TASRRequestDetailsForm* Details(int32_t id)
    {
        auto request = FetchStackRequest(&Connection(), id);
        return request ? ShowStackRequestDetails(std::move(request), &Connection()) : nullptr;
    }
    // The open details windows' request ids.
    std::vector<int32_t> OpenDetails()
    {
        // The ids come in component order. A window that holds no request is left out, so the size
        // counts windows with a request and not details windows as such.
        std::vector<int32_t> ids;
        for (int i = 0; i < Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TASRRequestDetailsForm*>(Application().GetComponent(i)))
                if (form->GetRequest()) ids.push_back(form->GetRequest()->GetRequestID());
        return ids;
    }
    static Strings RowIds(TStringTree* tree)
    {
        // Column 9 is the request id. A row whose record has not been fetched yet gives an empty
        // string, so the size is the number of rows and not the number of loaded records.
        Strings ids;
        for (int i = 0; i < tree->GetRootNodeCount(); ++i) ids.push_back(tree->GetText(tree->GetRoot(i), 9));
        return ids;
    }
    static Strings InfoTexts(TASRRequestDetailsForm& form)
    {
        // Keeps control order but drops empty captions and controls that are not labels. An index
        // into the result therefore counts visible texts: in a label and value list, 0 is the
        // first label, 1 its value and 2 the next label.
        Strings texts;
        for (int i = 0; i < form.InfoLines->GetControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(form.InfoLines->GetControl(i)))
                if (!label->GetCaption().empty()) texts.push_back(label->GetCaption());
        return texts;
    }
    // Opens the window with its type and term filled in but does not search. The test clicks
    // SearchButton itself, after it has set up any dialogs it expects.
    TASRRequestBrowseForm* SearchWindow(const std::string& type, const std::string& term)
    {
        auto* form = new TASRRequestBrowseForm(&Application());
        form->SetConnection(&Connection());
        form->Show();
        form->ChooseSearchType(type);
        form->BrowseTermCombo->SetText(term);
        return form;
    }

    // Held by pointer so that it can be made after the UI base is set up and destroyed before that
    // base is torn down.
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

// ---------------------------------------------------------------- keyword

TEST_F(ASRRequestSearchLoopback, EveryKeywordKindFindsItsRequests)
{
    // The record and item ids are looked up by barcode at run time, so the table below does not
    // depend on the numbers the desk's database gives out.
    const int64_t historyTitle = Scalar("SELECT record FROM items WHERE barcode = '39800000000111'");
    const int32_t itemFour = desk_->ItemId("39800000000004");
    // Ids is a set, so the order of the hits is not checked. It can be listed only for small
    // results, because the loop below reads at most ten records.
    struct TCase {
        int Use;
        std::string Term;
        std::set<std::string> Ids;  // empty: count only
        int Count;
    };
    // The rows with 35 hits leave Ids empty and check the count alone. So does the unknown barcode
    // P9999, where the expected size is min(0, 10) = 0.
    const TCase cases[] = {
        {12, "5005", {"5005"}, 1},
        {12127, "39800000000004", {"5005", "5010"}, 2},
        {12128, std::to_string(itemFour), {"5005", "5010"}, 2},
        {12126, "P0104", {"5003", "5007", "5010"}, 3},
        {12105, std::to_string(desk_->PatronId("P0106")), {}, 35},
        {12101, std::to_string(historyTitle), {}, 35},
        {12126, "P9999", {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Use) + " " + c.Term);
        TASRSearchFiltersManager filters;
        TASRKeywordSearch keyword(&Connection());
        keyword.Search(c.Term, c.Use, filters);
        // A search without hits must still give a search object: the P9999 case passes this
        // assertion and then expects a count of 0.
        TAPISearchPtr search = keyword.GetSearch();
        ASSERT_TRUE(search);
        EXPECT_EQ(search->GetResultCount(), c.Count);
        EXPECT_EQ(search->GetSearchRequest().GetString(4), "B");
        EXPECT_EQ(search->GetQueryText(), "stack_request");
        std::set<std::string> ids;
        // Records are numbered from 1. Ten is the limit because the search has fetched only the
        // first records by now; with 35 hits, asking further on would find null. A null record
        // adds nothing to the set, so a missing one shows up as a size that is too small.
        for (int i = 1; i <= std::min(c.Count, 10); ++i)
            if (auto* row = dynamic_cast<TASRRecord*>(search->FindRecord(static_cast<std::uint32_t>(i))))
                ids.insert(row->GetRequestIDText());
        if (!c.Ids.empty()) EXPECT_EQ(ids, c.Ids);
        else EXPECT_EQ(static_cast<int>(ids.size()), std::min(c.Count, 10));
    }
}

TEST_F(ASRRequestSearchLoopback, FiltersNarrowAKeywordSearchAndFilterOnlyNeedsOne)
{
    // One filters object serves the whole test. It keeps its settings between searches, hence the
    // Clear before each new set of filters.
    TASRSearchFiltersManager filters;
    TASRKeywordSearch keyword(&Connection());
    // Both refusals arrive as exceptions that carry a message name, not the text for the user.
    // FAIL ends the test if Search returns normally. With an empty term the kind decides the name:
    // filter only gives NoFilters, any other kind tried here gives NoSearchTerm.
    try {
        keyword.Search("", kUseFilterOnly, filters);
        FAIL();
    } catch (const EASRSearchErrorMessage& e) {
        EXPECT_EQ(e.Message(), "NoFilters");
    }
    try {
        keyword.Search("", 12126, filters);
        FAIL();
    } catch (const EASRSearchErrorMessage& e) {
        EXPECT_EQ(e.Message(), "NoSearchTerm");
    }

    // The reader's requests at Reading Room North, recent ones only.
    filters.SetReadingRoomFilter(true);
    IListPtr rooms = TStdTypedListFactory::CreateList<ILocation>();
    rooms->Append(TLocationFactory::CreateLocation(10007, "Reading Room North", 1));
    filters.SetReadingRooms(rooms);
    filters.SetScope(0);
    // The room and the scope apply together with the barcode. The keyboard test lists four
    // requests for the same reader; here 5004 alone is left.
    keyword.Search("P0101", 12126, filters);
    TAPISearchPtr search = keyword.GetSearch();
    ASSERT_EQ(search->GetResultCount(), 1);
    EXPECT_EQ(dynamic_cast<TASRRecord*>(search->FindRecord(1))->GetRequestID(), 5004);

    // Filter only: the history statuses of the whole desk.
    filters.Clear();
    // The scope alone is enough to count as a filter, as this search does not end in NoFilters.
    // The expected number is read from the table, and BETWEEN includes both ends, so statuses 9,
    // 10 and 11 are counted.
    filters.SetScope(1);
    keyword.Search("", kUseFilterOnly, filters);
    EXPECT_EQ(keyword.GetSearch()->GetResultCount(),
              Scalar("SELECT COUNT(*) FROM stack_requests WHERE status BETWEEN 9 AND 11"));

    // Placed within the last week (the history reader asks every other day).
    filters.Clear();
    // The floor drops the time of day, so the limit is the start of the day six days back. That
    // spans seven calendar days, which hold at most four requests when one is placed every other
    // day.
    filters.SetRequestDateFrom(std::floor(stack_testing::kStacksNow) - 6);
    keyword.Search("P0106", 12126, filters);
    EXPECT_EQ(keyword.GetSearch()->GetResultCount(), 4);
}

// ---------------------------------------------------------------- browse

TEST_F(ASRRequestSearchLoopback, TheBrowsePagesJumpsAndReportsAnIndexItLacks)
{
    // Shared, because the test keeps changing the same filters object and passes it to each later
    // Start.
    auto filters = std::make_shared<TASRSearchFiltersManager>();
    TASRBrowseSearch browse(&Connection());
    browse.Start("ostrander", 1003, filters);
    ASSERT_TRUE(browse.Succeeded());
    EXPECT_EQ(Sent(*browse.GetRequest())[1][0].GetText(), Connection().GetDefaultDatabase() + "-ASR");
    auto rows = ListItems<IASRBrowseRecord>(browse.GetRecordManager()->GetRecords());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0]->GetRequestIDText(), "5001");
    EXPECT_EQ(rows[0]->GetFromText(), "Main Closed Stacks");
    EXPECT_EQ(rows[0]->GetToText(), "Branch Library");
    EXPECT_EQ(rows[0]->GetStatusText(), "Current");
    EXPECT_EQ(rows[0]->GetPatronBarcode(), "P0101");
    // Saved before paging, since rows is filled again from the next page.
    const std::string tenth = rows[9]->GetRequestIDText();

    // Page(9): the first entry of the last page at position -8, so the page
    // after overlaps it by one.
    browse.Page(9);
    const TBERValue paged = Sent(*browse.GetRequest());
    // The start entry is put at position -8 and the answer begins at position 1, nine entries
    // further on. Entry 1 + 9 is entry 10, so the new page holds entries 10 to 19 and its first
    // row equals the tenth of the page before.
    EXPECT_EQ(paged[6].GetInt(), -8);
    EXPECT_EQ(paged[5].GetInt(), 10);
    rows = ListItems<IASRBrowseRecord>(browse.GetRecordManager()->GetRecords());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0]->GetRequestIDText(), tenth);

    // The tilde sorts after letters and digits in ASCII, so the jump lands behind the last entry.
    // Position 10 puts that point at the foot of the page, which fills the rows above it with the
    // last entries; position 1 would leave nothing to show after it.
    browse.JumpTo("~");
    EXPECT_EQ(Sent(*browse.GetRequest())[6].GetInt(), 10);
    rows = ListItems<IASRBrowseRecord>(browse.GetRecordManager()->GetRecords());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9]->GetRequestIDText(), "5135");

    // The filters travel in the start term: the reader's room only.
    filters->SetReadingRoomFilter(true);
    IListPtr rooms = TStdTypedListFactory::CreateList<ILocation>();
    rooms->Append(TLocationFactory::CreateLocation(10007, "Reading Room North", 1));
    filters->SetReadingRooms(rooms);
    browse.Start("sigrid", 1, filters);
    ASSERT_TRUE(browse.Succeeded());
    rows = ListItems<IASRBrowseRecord>(browse.GetRecordManager()->GetRecords());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->GetRequestIDText(), "5004");
    EXPECT_EQ(rows[0]->GetToText(), "Reading Room North");

    // An index the server does not keep: status 6 with its diagnostic, the
    // rows of the last page stay.
    filters->Clear();
    // Set before Start, because the message box appears during that call and needs its answer
    // ready.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    browse.Start("x", 12, filters);
    Responder().VerifyAndClear();
    EXPECT_FALSE(browse.Succeeded());
    // 5004 was the first row of the browse for sigrid, so a failed Start must not empty or replace
    // the rows already held.
    EXPECT_EQ(ListItems<IASRBrowseRecord>(browse.GetRecordManager()->GetRecords())[0]->GetRequestIDText(), "5004");
}

// ---------------------------------------------------------------- the search window

TEST_F(ASRRequestSearchLoopback, TheWindowWarnsBeforeSearchingWithoutATermOrAFilter)
{
    TASRRequestBrowseForm* form = SearchWindow("Filter Only", "");
    EXPECT_EQ(form->BrowseTypeCombo->GetItems().GetCount(), 11);
    EXPECT_EQ(form->GetSearchUse(), kUseFilterOnly);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning,
                              "You must specify at least one filter when searching by filter only.");
    Click(form->SearchButton);
    form->ChooseSearchType("Title");
    // Blanks must count as no term. A check for an empty string alone would let this search go to
    // the server.
    form->BrowseTermCombo->SetText("   ");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "You must enter a search term first.");
    Click(form->SearchButton);
    Responder().VerifyAndClear();
    // Neither refused search put rows in the list, so there is nothing to view and no browse to
    // skip through.
    EXPECT_FALSE(form->ViewDetailsButton->GetEnabled());
    EXPECT_FALSE(form->SkipButton->GetEnabled());
}

TEST_F(ASRRequestSearchLoopback, OneHitOpensItsDetails)
{
    TASRRequestBrowseForm* form = SearchWindow("Request Id", "5005");
    Click(form->SearchButton);
    EXPECT_EQ(OpenDetails(), (std::vector<int32_t>{5005}));
    // The hit is listed as well as opened, so the user still has a row to return to after closing
    // the details.
    EXPECT_EQ(form->RequestTree->GetRootNodeCount(), 1);
    EXPECT_TRUE(form->ViewDetailsButton->GetEnabled());
    // Skipping belongs to browsing and stays off after a keyword search even when there are rows.
    // An Author search, which browses, turns it on.
    EXPECT_FALSE(form->SkipButton->GetEnabled());
    EXPECT_EQ(form->BrowseTermCombo->GetItems().Get(0), "5005");
}

// The search layer's window of ten from a position reaches the position ten
// on, so the search brings records 1-11; the next ten come only when the
// first row without its record, row 12, is reached.
TEST_F(ASRRequestSearchLoopback, FurtherRowsComeOnlyWhenTheListReachesThem)
{
    TASRRequestBrowseForm* form = SearchWindow("Patron Barcode", "P0106");
    Click(form->SearchButton);
    // The search belongs to the window. The test asks it directly which records have arrived, as
    // the list has all 35 rows from the start.
    TAPISearch* search = form->GetKeywordSearch();
    ASSERT_TRUE(search);
    TStringTree* tree = form->RequestTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 35);
    EXPECT_NE(search->FindRecord(11), nullptr);
    EXPECT_EQ(search->FindRecord(12), nullptr);
    // Rows count from 0 and records from 1, so row 11 stands for record 12, the first one not
    // fetched yet.
    EXPECT_TRUE(tree->GetText(tree->GetRoot(11), 9).empty());
    // Row 10 is record 11, which is already here, so moving to it must not cause a fetch.
    tree->SetFocusedNode(tree->GetRoot(10));
    EXPECT_EQ(search->FindRecord(12), nullptr);
    // Row 11 is record 12 and is missing, so this move fetches from 12 up to 12 + 10 = 22. Record
    // 21 is then present and 23 is not, which is why row 20 has text and row 22 is still blank.
    tree->SetFocusedNode(tree->GetRoot(11));
    EXPECT_NE(search->FindRecord(12), nullptr);
    EXPECT_NE(search->FindRecord(21), nullptr);
    EXPECT_EQ(search->FindRecord(23), nullptr);
    EXPECT_EQ(tree->GetText(tree->GetRoot(11), 8), "P0106");
    EXPECT_FALSE(tree->GetText(tree->GetRoot(20), 9).empty());
    EXPECT_TRUE(tree->GetText(tree->GetRoot(22), 9).empty());
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(ASRRequestSearchLoopback, SortingByDueRunsOnTheServerBothWays)
{
    TASRRequestBrowseForm* form = SearchWindow("Patron Barcode", "P0106");
    Click(form->SearchButton);
    ASSERT_EQ(RowIds(form->RequestTree).front(), "5101");
    // The first click sorts upwards and the second downwards. After the second the first ten run
    // from 5135 to 5135 - 9 = 5126. Turning round just the rows already loaded could not bring
    // 5135 to the top, so the server must have sorted all 35.
    form->RequestTreeHeaderClick(1);
    Strings ids = RowIds(form->RequestTree);
    EXPECT_EQ(ids.front(), "5101");
    EXPECT_EQ(ids[9], "5110");
    form->RequestTreeHeaderClick(1);
    ids = RowIds(form->RequestTree);
    EXPECT_EQ(ids.front(), "5135");
    EXPECT_EQ(ids[9], "5126");
    // Rows after the first ten still come in the sorted order.
    form->RequestTree->SetFocusedNode(form->RequestTree->GetRoot(34));
    // Row 34 is the last of the 35, and 5135 - 34 = 5101. Moving straight to it also shows that a
    // fetch can start far beyond the records loaded so far.
    EXPECT_EQ(form->RequestTree->GetText(form->RequestTree->GetRoot(34), 9), "5101");
}

TEST_F(ASRRequestSearchLoopback, AnItemBarcodeSearchesRecentRequestsOnly)
{
    // 5005 (out) and 5010 (canceled) hold the item; recent leaves 5005.
    TASRRequestBrowseForm* form = ShowStackRequestSearchForBarcode(&Connection(), "39800000000004");
    // The call searches by itself, without a click on SearchButton. It must also set the visible
    // controls to match, so that the user can see which type and filter gave the result.
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->IsKeywordMode());
    EXPECT_EQ(form->BrowseTypeCombo->GetText(), "Item Barcode");
    EXPECT_TRUE(form->SearchFiltersFrame->CurrentRadioBtn->GetChecked());
    ASSERT_TRUE(form->GetKeywordSearch());
    // The keyword test finds two requests for this barcode. With the filter there is one, and a
    // single hit is what opens its details.
    EXPECT_EQ(form->GetKeywordSearch()->GetResultCount(), 1);
    EXPECT_EQ(OpenDetails(), (std::vector<int32_t>{5005}));
}

TEST_F(ASRRequestSearchLoopback, SkipToTheBottomAfterPagingShowsTheLastPage)
{
    TASRRequestBrowseForm* form = SearchWindow("Author", "ostrander");
    Click(form->SearchButton);
    EXPECT_FALSE(form->IsKeywordMode());
    EXPECT_TRUE(form->SkipButton->GetEnabled());
    ASSERT_EQ(RowIds(form->RequestTree).size(), 10u);
    // Moves off the first page so that the skip starts from the middle of the browse and not from
    // its starting point.
    Click(form->PageDownButton);
    const Strings paged = RowIds(form->RequestTree);
    ASSERT_EQ(paged.size(), 10u);
    // The handler runs while the skip window is open and has to close it, here through OK; it is
    // registered before the click that opens the window.
    Responder().ExpectForm("TOPACScanSkipForm", [](TForm& window) {
        auto& skip = dynamic_cast<TOPACScanSkipForm&>(window);
        skip.BottomRadio->SetChecked(true);
        Click(skip.OKBtn);
    });
    Click(form->SkipButton);
    Responder().VerifyAndClear();
    const Strings bottom = RowIds(form->RequestTree);
    ASSERT_EQ(bottom.size(), 10u);
    EXPECT_EQ(bottom.back(), "5135");
    // Guards against a skip that does nothing and leaves the second page on show.
    EXPECT_NE(bottom, paged);
    // A header click in browse mode sorts nothing.
    form->RequestTreeHeaderClick(1);
    EXPECT_EQ(RowIds(form->RequestTree), bottom);
}

// ---------------------------------------------------------------- the details window

TEST_F(ASRRequestSearchLoopback, TheButtonsFollowTheRequestStatus)
{
    struct TCase {
        int32_t Id;
        bool Renew, Cancel, ReRoute, ChangeItem;
    };
    // One row for each request, in the order renew, cancel, re-route, change item. 5001, still
    // current with its first stop untouched, is the only one here whose item can be changed, while
    // 5010, already canceled, allows nothing.
    const TCase cases[] = {
        {5001, false, true, true, true},    {5002, false, true, false, false}, {5003, false, true, false, false},
        {5004, true, true, false, false},   {5005, true, false, false, false}, {5006, true, true, false, false},
        {5007, false, false, false, false}, {5008, true, true, false, false},  {5009, false, true, true, false},
        {5010, false, false, false, false}, {5011, false, false, false, false}, {5012, false, false, false, false},
        {5013, false, true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        TASRRequestDetailsForm* form = Details(c.Id);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->RenewRequestBtn->GetEnabled(), c.Renew);
        EXPECT_EQ(form->CancelRequestBtn->GetEnabled(), c.Cancel);
        EXPECT_EQ(form->ReRouteBtn->GetEnabled(), c.ReRoute);
        EXPECT_EQ(form->ChangeItemBtn->GetEnabled(), c.ChangeItem);
        EXPECT_EQ(form->RequestPageControl->GetActivePage(), form->DetailsTabSheet);
        // Freed in each round so that the next window is checked without the earlier ones still
        // open.
        TComponent::Free(form);
    }
}

TEST_F(ASRRequestSearchLoopback, RouteDetailsAndTheTabsAsTheRequestHasThem)
{
    TASRRequestDetailsForm* out = Details(5004);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetCaption(), "Stack Request Details - Request ID 5004");
    EXPECT_EQ(out->ViaEdit->GetText(), StackLocationName(&Connection(), 10006));
    EXPECT_EQ(out->LastStopEdit->GetText(), "Reading Room North");
    EXPECT_FALSE(out->LastStopDateEdit->GetText().empty());
    EXPECT_EQ(out->RequestStatusEdit->GetText(), "Out (Requester)");
    EXPECT_EQ(out->SatisfiedEdit->GetText(), "No");
    EXPECT_EQ(out->DetailsSeatMemo->GetText(), "A1");
    // Both tab captions are built from the request's own locations. The return tab names its
    // destination although the return route has no rows yet.
    EXPECT_EQ(out->StackToReadingRoomTabSheet->GetCaption(), "To Reading Room North");
    EXPECT_EQ(out->ReadingRoomToStackTabSheet->GetCaption(), "Return To Main Closed Stacks");
    EXPECT_EQ(out->RouteTree->GetRootNodeCount(), 3);
    EXPECT_EQ(out->RouteTree->GetText(out->RouteTree->GetRoot(2), 0), "Reading Room North");
    // Column 2 is filled for the stop the request has reached. For 5001, which has not left, the
    // same column is empty in the first row, and so are the two last stop fields.
    EXPECT_FALSE(out->RouteTree->GetText(out->RouteTree->GetRoot(2), 2).empty());
    EXPECT_EQ(out->ReturnRouteTree->GetRootNodeCount(), 0);
    EXPECT_EQ(out->TitleMemo->GetText(), "Charts of the Vellamo shoals");
    EXPECT_EQ(out->PatronBarcodeEdit->GetText(), "P0101");

    // Nothing left yet and no return route: no last stop.
    TASRRequestDetailsForm* current = Details(5001);
    EXPECT_EQ(current->LastStopEdit->GetText(), "");
    EXPECT_EQ(current->LastStopDateEdit->GetText(), "");
    EXPECT_EQ(current->RouteTree->GetText(current->RouteTree->GetRoot(0), 2), "");
    EXPECT_FALSE(current->SecondaryConsultationTabSheet->GetTabVisible());
    EXPECT_FALSE(current->CancelReasonTabSheet->GetTabVisible());
    EXPECT_EQ(current->NotesTabSheet->GetCaption(), "Notes");

    TASRRequestDetailsForm* noted = Details(5002);
    // The asterisk tells the user that there are notes without opening the tab; 5001 has none and
    // shows the plain caption.
    EXPECT_EQ(noted->NotesTabSheet->GetCaption(), "Notes*");
    EXPECT_EQ(noted->NotesMemo->GetText(), "Fragile binding: use the cradle.");
    EXPECT_FALSE(noted->LastNeededDateEdit->GetText().empty());

    TASRRequestDetailsForm* consulted = Details(5005);
    EXPECT_TRUE(consulted->SecondaryConsultationTabSheet->GetTabVisible());
    EXPECT_EQ(consulted->NameEdit->GetText(), "Sven Vellum");
    EXPECT_EQ(consulted->ConsultedByBarcodeEdit->GetText(), "P0104");
    EXPECT_EQ(consulted->SecondaryConsultNoteMemo->GetText(), "Comparing the 1923 soundings");
    EXPECT_FALSE(consulted->CancelReasonTabSheet->GetTabVisible());

    TASRRequestDetailsForm* canceled = Details(5010);
    EXPECT_TRUE(canceled->CancelReasonTabSheet->GetTabVisible());
    const TASRCancelReasonParameters reasons(&Connection());
    // Checked first because the next line dereferences the result. The expected text comes from
    // the desk's list of reasons, so rewording a reason there does not break the test.
    ASSERT_TRUE(reasons.FindReason(2));
    EXPECT_EQ(canceled->CancelReasonDataLabel->GetCaption(), reasons.FindReason(2)->Description);
    EXPECT_EQ(canceled->CancelNotesMemo->GetText(), "Reader found a copy elsewhere");
}

TEST_F(ASRRequestSearchLoopback, EventDetailsByType)
{
    // Opens a new window on each call, finds the first event whose name matches the type, focuses
    // it and returns the texts shown for it. The name comes from the window's own messages, so the
    // match follows their wording.
    const auto detailsOf = [this](int32_t id, int type) {
        TASRRequestDetailsForm* form = Details(id);
        form->RequestPageControl->SetActivePage(form->EventLogTabSheet);
        form->PrepareEventLog();
        TStringTree* tree = form->EventLogTree;
        const std::string name = GetComponentMessage(form, "EventType" + std::to_string(type));
        for (int i = 0; i < tree->GetRootNodeCount(); ++i)
            if (tree->GetText(tree->GetRoot(i), 0) == name) {
                tree->SetFocusedNode(tree->GetRoot(i));
                form->ShowEventDetails();
                return InfoTexts(*form);
            }
        // The lambda returns a value, so FAIL, which returns nothing, cannot be used here.
        // ADD_FAILURE records the error and lets the empty list go back.
        ADD_FAILURE() << "no event " << type << " in " << id;
        return Strings{};
    };
    EXPECT_EQ(detailsOf(5009, 2)[0], "Reading Room: ");
    EXPECT_EQ(detailsOf(5009, 2)[2], "Previous Route: ");
    EXPECT_EQ(detailsOf(5001, 5), (Strings{"Location Name: ", "Main Closed Stacks"}));
    // The same event type as for 5001 just above, with one more text: a reprinted slip adds its
    // mark after the location.
    EXPECT_EQ(detailsOf(5004, 5), (Strings{"Location Name: ", "Main Closed Stacks", "REPRINT"}));
    // Type 11 has two forms. When another reader consulted the item, as in 5005, that person's
    // details follow the heading; a primary consultation shows the heading alone.
    EXPECT_EQ(detailsOf(5005, 11), (Strings{"Secondary Consultation", "Patron Barcode: ", "P0104", "Patron Name: ",
                                            "Sven Vellum", "Patron Type: ", "A"}));
    EXPECT_EQ(detailsOf(5004, 11), (Strings{"Primary Consultation"}));
    EXPECT_EQ(detailsOf(5012, 4), (Strings{"Old Item Barcode: ", "39800000000006", "New Item Barcode: ",
                                           "39800000000001"}));
    EXPECT_EQ(detailsOf(5003, 1).size(), 2u);
    // An event without details gives an empty list. It cannot be mistaken for a missing event,
    // which would also have recorded a failure.
    EXPECT_EQ(detailsOf(5012, 7), Strings{});
}

TEST_F(ASRRequestSearchLoopback, TheEventLogSortsByAHeaderAndTurnsOnTheSecondClick)
{
    // 5009: placed, then re-routed twice.
    TASRRequestDetailsForm* form = Details(5009);
    TStringTree* tree = form->EventLogTree;
    // Reads the tree again on each call, so it gives the order after the latest click.
    const auto types = [tree] {
        Strings texts;
        for (int i = 0; i < tree->GetRootNodeCount(); ++i) texts.push_back(tree->GetText(tree->GetRoot(i), 0));
        return texts;
    };
    // By date at first.
    EXPECT_EQ(types(), (Strings{"Request Placed", "Re-Routed", "Re-Routed"}));
    form->EventLogTreeHeaderClick(0);
    // Upwards puts Request Placed before Re-Routed, although the hyphen comes before q in ASCII.
    // The column is therefore not in plain byte order of the names, and a change to the comparison
    // would show here.
    EXPECT_EQ(types(), (Strings{"Request Placed", "Re-Routed", "Re-Routed"}));
    form->EventLogTreeHeaderClick(0);
    EXPECT_EQ(types(), (Strings{"Re-Routed", "Re-Routed", "Request Placed"}));
}

TEST_F(ASRRequestSearchLoopback, UpdateSavesTheNotesAndNothingElse)
{
    TASRRequestDetailsForm* form = Details(5002);
    // The status and the lapse time are read before the update, to be compared with the stored row
    // afterwards. Saving notes must not move the request on or extend its time.
    const int64_t status = Scalar("SELECT status FROM stack_requests WHERE id = 5002");
    const std::string lapse = desk_->Text("SELECT lapses_at FROM stack_requests WHERE id = ?", 5002);
    form->NotesMemo->SetText("Cradle and gloves at the desk.");
    Click(form->UpdateButton);
    EXPECT_EQ(desk_->Text("SELECT notes FROM stack_requests WHERE id = ?", 5002), "Cradle and gloves at the desk.");
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = 5002"), status);
    EXPECT_EQ(desk_->Text("SELECT lapses_at FROM stack_requests WHERE id = ?", 5002), lapse);
    // The window keeps what it shows; a new copy says the same.
    EXPECT_EQ(FetchStackRequest(&Connection(), 5002)->GetNotes(), "Cradle and gloves at the desk.");
}

TEST_F(ASRRequestSearchLoopback, AReservationIsCancelledAtOnceAfterItsQuestion)
{
    TASRRequestDetailsForm* form = Details(5003);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Please confirm removal of reservation.");
    Click(form->CancelRequestBtn);
    Responder().VerifyAndClear();
    // The logged call carries no extra fields: a reservation goes from the question straight to
    // the service, without the cancel window that could supply them.
    EXPECT_TRUE(desk_->Logged("stack request service: request 5003, action 2, fields none"));
    // The window takes over the new status by itself; the test does not call RefreshRequest.
    EXPECT_EQ(form->RequestStatusEdit->GetText(), "Canceled");
    EXPECT_FALSE(form->CancelRequestBtn->GetEnabled());

    // Another request asks by id and title and opens the cancel window.
    TASRRequestDetailsForm* other = Details(5001);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Cancel request 5001 - Charts of the Vellamo shoals");
    // Yes to the question only leads to this window. Leaving it with mrCancel must send nothing,
    // so the request stays current.
    Responder().ExpectForm("TASRCancelForm", mrCancel);
    Click(other->CancelRequestBtn);
    Responder().VerifyAndClear();
    EXPECT_EQ(other->GetRequest()->GetStatus(), asrCurrent);
}

TEST_F(ASRRequestSearchLoopback, AReRouteRefusedIsSentAgainWithOverride)
{
    // 5013 has the reader's two other requests at the Branch: 8042.
    TASRRequestDetailsForm* form = Details(5013);
    ASSERT_TRUE(form->ReRouteBtn->GetEnabled());
    // The three expectations follow the order in which the dialogs appear: the choice of room, the
    // refusal with its override, then the confirmation. One click on ReRouteBtn runs through them
    // all.
    Responder().ExpectForm("TASRReRouteForm", [](TForm& window) {
        auto& reRoute = dynamic_cast<TASRReRouteForm&>(window);
        reRoute.ReadingRoomCombo->SetItemIndex(reRoute.ReadingRoomCombo->GetItems().IndexOf("Branch Library"));
        Click(reRoute.OKButton);
    });
    // Noted inside the handler, while the message window is open, and checked after the whole
    // exchange is over.
    bool offered = false;
    Responder().ExpectForm("TASRMessageDisplayForm", [&offered](TForm& window) {
        auto& messages = dynamic_cast<TASRMessageDisplayForm&>(window);
        offered = messages.OverrideButton->GetVisible();
        Click(messages.OverrideButton);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Request has been re-routed.");
    Click(form->ReRouteBtn);
    Responder().VerifyAndClear();
    EXPECT_TRUE(offered);
    EXPECT_EQ(Scalar("SELECT to_location FROM stack_requests WHERE id = 5013"), 10001);
    // The window's own copy must follow the database, or its buttons and fields would go on
    // describing the old room.
    EXPECT_EQ(form->GetRequest()->GetReadingRoom(), 10001);
    // Two attempts were sent but one event is stored, so the refused attempt leaves no trace in
    // the log.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = 5013 AND type = 2"), 1);
}

TEST_F(ASRRequestSearchLoopback, ChangeItemTakesAnotherCopyOfTheTitle)
{
    // 5001 is current with its first stop untouched.
    TASRRequestDetailsForm* form = Details(5001);
    ASSERT_TRUE(form->ChangeItemBtn->GetEnabled());
    const int64_t before = Scalar("SELECT item FROM stack_requests WHERE id = 5001");
    // Picks the lowest item id other than the present one, so the change is a real one. The
    // pattern fixes the first 13 digits: 39800000000004 matches and 39800000000111 does not.
    const int64_t other = Scalar("SELECT MIN(id) FROM items WHERE barcode LIKE '3980000000000%' AND id <> " +
                                   std::to_string(before));
    const std::string barcode = desk_->Text("SELECT barcode FROM items WHERE id = ?", other);
    ASSERT_FALSE(barcode.empty());
    Responder().ExpectForm("TASRRequestItemChangeInfoForm", [&barcode](TForm& window) {
        auto& change = dynamic_cast<TASRRequestItemChangeInfoForm&>(window);
        change.ItemBarcodeEdit->SetText(barcode);
        Click(change.SaveBtn);
    });
    Click(form->ChangeItemBtn);
    Responder().VerifyAndClear();
    EXPECT_EQ(Scalar("SELECT item FROM stack_requests WHERE id = 5001"), other);
    // Type 4 is the event whose details list the old and the new barcode, so a change must log it
    // exactly once.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = 5001 AND type = 4"), 1);
    EXPECT_EQ(form->GetRequest()->GetItemBarcode(), barcode);
}

TEST_F(ASRRequestSearchLoopback, ARefreshThatFindsNothingKeepsTheWindow)
{
    TASRRequestDetailsForm* form = Details(5002);
    // Deletes the row directly in the server's database, so the open window does not learn of it
    // until it refreshes.
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "DELETE FROM stack_requests WHERE id = 5002").Run();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No Request To View");
    EXPECT_FALSE(form->RefreshRequest());
    Responder().VerifyAndClear();
    // The old copy is kept and not replaced by null. Code that reads GetRequest after a failed
    // refresh depends on this.
    ASSERT_TRUE(form->GetRequest());
    EXPECT_EQ(form->GetRequest()->GetRequestID(), 5002);
    EXPECT_EQ(form->PatronBarcodeEdit->GetText(), "P0102");
    EXPECT_EQ(form->RouteTree->GetRootNodeCount(), 3);
}

TEST_F(ASRRequestSearchLoopback, ViewDetailOfTheMessagesOpensTheSearchOrTheRequest)
{
    // Sets a hook that is global and outlives this test, which is why the last line clears it
    // again.
    InstallStackRequestViewDetail();
    auto* messages = new TASRMessageDisplayForm(&Application());
    messages->SetConnection(&Connection());
    messages->RequestId = 5001;
    messages->ItemBarcode = "39800000000004";
    messages->ViewDetailButtonClick(nullptr);
    // The barcode wins: the search window, which opens its one recent hit.
    EXPECT_EQ(OpenDetails(), (std::vector<int32_t>{5005}));
    // Without a barcode the request id decides, so 5001 opens beside 5005, which is still open,
    // and makes two.
    messages->ItemBarcode.clear();
    messages->ViewDetailButtonClick(nullptr);
    EXPECT_EQ(OpenDetails().size(), 2u);
    // Two ways to have nothing to view, an id of -1 and an id the desk does not hold. Both must
    // end in the same message and not in an empty window.
    messages->RequestId = -1;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No Requests To View");
    messages->ViewDetailButtonClick(nullptr);
    messages->RequestId = 4242;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No Requests To View");
    messages->ViewDetailButtonClick(nullptr);
    Responder().VerifyAndClear();
    GetASRMessageDisplayHooks().ViewDetail = nullptr;
}

}  // namespace asr_search_loopback_test
}  // namespace halvex
