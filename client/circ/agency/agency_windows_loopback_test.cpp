// The agency request windows on the stand-in as sam: placing and changing a
// request, the pull lists of Main and the County with their sorting, Deny
// and Copy, the management window's locations and Delete, and the detail of
// Main's five copies before and after a check-in sends one.

#include <gtest/gtest.h>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_request_form.h"
#include "client/circ/agency/agency_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "components/numeric_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using agency_testing::kAgencyNow;
using agency_testing::kBranch;
using agency_testing::kCounty;
using agency_testing::kMain;
using Strings = std::vector<std::string>;

class AgencyWindowsLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<agency_testing::TAgencyDesk>();
    }
    // The order matters: the windows were given the desk's connection, so they are freed before
    // desk_ goes, and the base class finishes last.
    void TearDown() override
    {
        for (TForm* form : forms_) TComponent::Free(form);
        desk_.reset();
        TUiTest::TearDown();
    }
    agency_testing::TAgencyDesk& Desk() { return *desk_; }
    TConnection& Connection() { return desk_->Connection(); }
    // Hands the window to TearDown for freeing and returns it unchanged, so a call can be wrapped
    // around whatever opens it. A kept window must not be freed by the test or kept twice, since
    // TearDown frees each pointer in the list.
    template <class T>
    T* Keep(T* form)
    {
        forms_.push_back(form);
        return form;
    }

    // Builds the request window without showing it modally, so a test can set its fields and call
    // SaveButtonClick itself. The requesting location is Main in each case. The defaults of 0 for
    // copies, date and request id suit a new request; a change passes all three. The connection is
    // set before Initialize runs.
    TCircAgencyRequestForm* RequestWindow(int mode, const std::string& bibId, int total, int copies = 0,
                                          TDateTime expires = 0, int requestId = 0)
    {
        auto* form = Keep(Create<TCircAgencyRequestForm>(&Application()));
        form->SetConnection(&Connection());
        form->Initialize(mode, bibId, "Main Library", kMain, total, "", "Merging catalogue records", "", copies,
                         expires, requestId);
        return form;
    }
    // A title with copies at a location and a request of another library
    // for all of them.
    int TitleWithRequest(const std::string& key, const std::string& author, int location, int copies, int requesting)
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"035", server::DataField("  ", {{'a', key}})});
        record.Fields.push_back({"100", server::DataField("1 ", {{'a', author}})});
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Title " + key}})});
        const int64_t title = Desk().Server().Catalogue().StoreRecord(-1, server::BuildIso(record));
        // Copies count from 1 and the barcode is the key with the copy number behind it: copy 3 of
        // "hxsort09" gets "hxsort093". Keys must be chosen so that these joined barcodes stay
        // distinct.
        for (int n = 1; n <= copies; ++n) {
            server::TItemCopy item;
            item.Copy = n;
            item.Barcode = key + std::to_string(n);
            item.Location = item.ShelfLocation = location;
            item.CallNumber = "CN " + key;
            item.ItemClass = 1;
            item.LoanPeriod = 28;
            Desk().Server().Catalogue().StoreItem(-1, title, item);
        }
        // The request goes straight into the table, past the service, so it adds no service call
        // for tests that count log lines. It asks for as many copies as were just stored and has
        // none sent, which puts the number given as copies into the pull list's copies column.
        Desk().Exec("INSERT INTO agency_requests(requesting, record, copies, sent, requested_at, expires_at) VALUES (" +
                    std::to_string(requesting) + ", " + std::to_string(title) + ", " + std::to_string(copies) +
                    ", 0, '20261214090000', '20270114000000')");
        return static_cast<int>(title);
    }
    // Reads one column from top to bottom as text, so a test can compare content and row order in
    // one step. An empty list gives an empty vector.
    static Strings Column(TListView& list, int column)
    {
        Strings cells;
        for (int i = 0; i < list.GetItems().GetCount(); ++i)
            cells.push_back(agency_lists::CellText(list.GetItems().GetItem(i), column));
        return cells;
    }
    // Picks the entry by its text. A name that is not in the list leaves the selection as it was,
    // and callers press Refresh afterwards to load the chosen location.
    static void SelectLocation(TComboBox& combo, const std::string& name)
    {
        for (int i = 0; i < combo.GetItems().GetCount(); ++i)
            if (combo.GetItems().Get(i) == name) combo.SetItemIndex(i);
    }

    std::unique_ptr<agency_testing::TAgencyDesk> desk_;
    // Holds the windows TearDown frees. The detail test also searches it to tell a newly opened
    // window from one it has already seen.
    std::vector<TForm*> forms_;
};

// Walks the window's checks in order, then places the request. The total is 2, so 0 is too few, 3
// is too many and 2 passes the copies check and reaches the date check.
TEST_F(AgencyWindowsLoopback, ANewRequestChecksItsInputInOrderThenPlaces)
{
    const std::string title = std::to_string(Desk().Title("hxb50001"));
    TCircAgencyRequestForm* form = RequestWindow(TCircAgencyRequestForm::amNew, title, 2);
    EXPECT_EQ(form->TotalNumberOfCopiesLabel->GetCaption(), "/ 2");
    // The window's own caption (its connection's) follows.
    EXPECT_TRUE(form->GetCaption().starts_with("New Agency Request For Bib ID: " + title)) << form->GetCaption();
    EXPECT_EQ(form->GetHelpContext(), 3617);
    struct Case {
        int Copies;
        TDateTime Expires;
        const char* Box;
    };
    // The picker keeps the date the window opened with, and the third case shows that this date is
    // refused. The first two cases therefore break the date rule as well, and their single box
    // about the copies proves that the copies are checked first.
    for (const Case c : {Case{0, 0, "Please enter a Number of Copies value that is greater than zero."},
                         Case{3, 0, "Please enter a Number of Copies value that is less than the total available."},
                         Case{2, 0, "Please enter an Expiration Date after today."}}) {
        form->NumberOfCopiesOvelNumericEdit->SetAsInteger(c.Copies);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Box);
        form->SaveButtonClick(nullptr);
    }
    // Three refused saves must not have reached the server; the count would show a request sent
    // before the checks were done.
    EXPECT_EQ(Desk().Count("agency request: title"), 0);
    // Equal to the total passes.
    form->NumberOfCopiesOvelNumericEdit->SetAsInteger(2);
    // Ten days ahead satisfies the rule that the date lies after today, which was the last check
    // still failing.
    form->ExpirationDateTimePicker->SetDateTime(Date() + 10);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Your Agency Request has been created successfully.");
    form->SaveButtonClick(nullptr);
    // Looks the request up on the server, so the success box alone is not enough to pass.
    EXPECT_GT(Desk().RequestOf(kMain, Desk().Title("hxb50001")), 0);
}

// One copy of two and a date ten days ahead get past the window's own checks. What is left to fail
// is the placement itself, because "12a" is not a whole number.
TEST_F(AgencyWindowsLoopback, APlacementRefusedWithoutMessagesSaysSoAndTheWindowStays)
{
    TCircAgencyRequestForm* form = RequestWindow(TCircAgencyRequestForm::amNew, "12a", 2);
    form->NumberOfCopiesOvelNumericEdit->SetAsInteger(1);
    form->ExpirationDateTimePicker->SetDateTime(Date() + 10);
    Strings lines;
    // The texts are copied out while the message window is up, since the comparison comes after
    // SaveButtonClick has returned. The handler also has to close the window itself.
    Responder().ExpectForm("TMsgDispForm", [&lines](TForm& shown) {
        lines = dynamic_cast<TMsgDispForm&>(shown).GetMessages();
        shown.Close();
    });
    form->SaveButtonClick(nullptr);
    EXPECT_EQ(lines, Strings{"Sorry, but your Agency Request could not be placed."});
    // After a refusal the window must be usable again: no longer busy, and Save enabled for
    // another try.
    EXPECT_FALSE(form->IsBusy());
    EXPECT_TRUE(form->SaveButton->GetEnabled());
}

// Saves twice. The first save finds copies and date equal to what Initialize was given and sends
// nothing. The second differs only in the date, 35 days ahead instead of 30, and is sent while the
// copies on the server stay at 2.
TEST_F(AgencyWindowsLoopback, AChangeWithNothingChangedSendsNothingAndOnlyTheDateIsSentAsItStands)
{
    const int request = Desk().RequestOf(kCounty, Desk().Title("hxb50004"));
    const TDateTime expires = Date() + 30;
    TCircAgencyRequestForm* form = RequestWindow(TCircAgencyRequestForm::amChange,
                                                 std::to_string(Desk().Title("hxb50004")), 2, 2, expires, request);
    EXPECT_TRUE(form->GetCaption().starts_with("Modify Agency Request For Bib ID: " +
                                               std::to_string(Desk().Title("hxb50004"))));
    EXPECT_EQ(form->GetHelpContext(), 2307);
    form->SaveButtonClick(nullptr);
    // No box was announced for this save, and the service must not have been called at all.
    EXPECT_EQ(Desk().Count("agency request service"), 0);
    form->ExpirationDateTimePicker->SetDateTime(expires + 5);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Your Agency Request has been updated successfully.");
    form->SaveButtonClick(nullptr);
    // The log line carries the request's id and the action. A change appears as action 1, where
    // the tests below count action 2 for deletes and action 3 for denials.
    EXPECT_TRUE(Desk().Logged("agency request service: request " + std::to_string(request) + ", action 1"));
    EXPECT_EQ(Desk().Scalar("SELECT copies FROM agency_requests WHERE id = ?", request), 2);
}

// Main's list is loaded as soon as the window opens, without Refresh. The other two locations need
// the combo changed and Refresh pressed, and the Branch ends with a box and a list emptied of the
// County's row.
TEST_F(AgencyWindowsLoopback, ThePullListsOfMainAndTheCountyAndAnEmptyLocation)
{
    TCircAgencyRequestPullListForm* form = Keep(ShowAgencyRequestPullList(&Connection()));
    EXPECT_EQ(form->LocationCombo->GetText(), "Main Library");
    EXPECT_EQ(Column(*form->PullListView, 3), Strings{std::to_string(Desk().Title("hxb50004"))});
    EXPECT_EQ(Column(*form->PullListView, 6), Strings{"2"});
    // Loading leaves the first row selected. Tests that need a particular selection have to allow
    // for this row.
    EXPECT_TRUE(form->PullListView->GetItems().GetItem(0)->GetSelected());
    SelectLocation(*form->LocationCombo, "County Library");
    Click(form->RefreshButton);
    EXPECT_EQ(Column(*form->PullListView, 2), Strings{"Lending across the county"});
    EXPECT_EQ(form->GetLoadedLocation(), kCounty);
    SelectLocation(*form->LocationCombo, "Branch Library");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "No items at the selected location can satisfy any Agency Request.");
    Click(form->RefreshButton);
    EXPECT_EQ(form->PullListView->GetItems().GetCount(), 0);
}

// The copies 2, 9 and 10 are chosen because sorting them as text would give 10, 2, 9. The expected
// 2, 9, 10 can only come from comparing numbers.
TEST_F(AgencyWindowsLoopback, PullListSortingDenyAndCopy)
{
    TitleWithRequest("hxsort10", "abbot, ann", kMain, 10, kCounty);
    TitleWithRequest("hxsort09", "Zed, Zoe", kMain, 9, kBranch);
    TCircAgencyRequestPullListForm* form = Keep(ShowAgencyRequestPullList(&Connection()));
    ASSERT_EQ(form->PullListView->GetItems().GetCount(), 3);
    form->PullListViewColumnClick(6);
    EXPECT_EQ(Column(*form->PullListView, 6), (Strings{"2", "9", "10"}));
    // A second click on the same column turns the order round.
    form->PullListViewColumnClick(6);
    EXPECT_EQ(Column(*form->PullListView, 6), (Strings{"10", "9", "2"}));
    // Moving to another column starts ascending again. The empty author comes first, and capital
    // "Z" sorts before small "a", so the comparison is by character code and not by dictionary
    // order.
    form->PullListViewColumnClick(1);
    EXPECT_EQ(Column(*form->PullListView, 1), (Strings{"", "Zed, Zoe", "abbot, ann"}));

    // Two selected: the single-entry box, nothing sent.
    TListItems& items = form->PullListView->GetItems();
    items.GetItem(0)->SetSelected(true);
    items.GetItem(1)->SetSelected(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Sorry, this operation can only be performed on a single entry.");
    Click(form->DenyButton);
    EXPECT_EQ(Desk().Count("action 3"), 0);

    // The last item not selected: every line ends with CR LF.
    form->CopyMenyItemClick(nullptr);
    const std::string copied = GetClipboardText();
    // Two of the three rows are selected, so the copied text holds two lines.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 2);
    EXPECT_TRUE(copied.ends_with("\r\n"));
    EXPECT_TRUE(copied.starts_with(form->PullListView->GetItems().GetItem(0)->GetCaption() + " "));

    // One selected: denied by Main, and the list loads again without it.
    items.GetItem(1)->SetSelected(false);
    const std::string denied = items.GetItem(0)->GetSubItems().Get(2);
    Click(form->DenyButton);
    EXPECT_EQ(Desk().Count("action 3"), 1);
    // The three rows become two without a Refresh click, so Deny reloads the list itself.
    EXPECT_EQ(form->PullListView->GetItems().GetCount(), 2);
    for (const std::string& title : Column(*form->PullListView, 2)) EXPECT_NE(title, denied);
}

// Print hands every row in the list's order (after a sort) to the record
// output; Manage's Print, Save and Email hand its rows as they stand.
TEST_F(AgencyWindowsLoopback, ThePullListAndManageHandTheirRowsToTheRecordOutput)
{
    // A second title is needed for the order to show; Main's own list has one row.
    TitleWithRequest("hxsort10", "abbot, ann", kMain, 10, kCounty);
    TCircAgencyRequestPullListForm* pull = Keep(ShowAgencyRequestPullList(&Connection()));
    pull->PullListViewColumnClick(6);
    // The second click makes the order descending, so the row of ten copies stands before the row
    // of two. Output in ascending order would fail the comparison below.
    pull->PullListViewColumnClick(6);
    const Strings bibIds = Column(*pull->PullListView, 3);
    ASSERT_EQ(bibIds.size(), 2u);
    // Must exist before the first Print click, since the calls checked below are read from it.
    output_test::TRecordOutputScope printed;
    pull->PrintMenuItem->Click();
    ASSERT_EQ(printed->Kinds(), Strings{"print"});
    EXPECT_EQ(printed->Calls[0].Title, "Agency Requests Pull List");
    // The cast gives null when the output was handed another kind of data, and the assertion stops
    // the test before the rows are read.
    auto* pulled = dynamic_cast<TExportCircARPullListData*>(printed->Calls[0].Data.get());
    ASSERT_NE(pulled, nullptr);
    Strings printedIds;
    // The rows hold the id as a number, while the list's cells are text, so it is converted for
    // the comparison.
    for (const TAgencyRequestPullListRecordType* row : pulled->GetRows()) printedIds.push_back(std::to_string(row->GetBibID()));
    EXPECT_EQ(printedIds, bibIds);
    EXPECT_EQ(pulled->GetConnection(), &Connection());

    TCircAgencyRequestManageForm* manage = Keep(ShowAgencyRequestManage(&Connection()));
    manage->PrintMenuItem->Click();
    manage->SaveMenuItem->Click();
    manage->EmailMenuItem->Click();
    ASSERT_EQ(printed->Kinds(), (Strings{"print", "print", "save", "email"}));
    // Starts at 1 because call 0 is the pull list's print, checked above. The remaining three come
    // from the management window and must carry the same title and rows.
    for (size_t i = 1; i < printed->Calls.size(); ++i) {
        EXPECT_EQ(printed->Calls[i].Title, "Agency Requests");
        auto* rows = dynamic_cast<TExportCircAgencyRequestData*>(printed->Calls[i].Data.get());
        ASSERT_NE(rows, nullptr);
        Strings titles;
        for (const IAgencyRequestManageRow* row : rows->GetRows()) titles.push_back(row->GetTitle());
        EXPECT_EQ(titles, Column(*manage->ManageListView, 3));
    }
}

// Follows the list through three states: Main's two rows on opening, four rows with the County
// added, and one row after three deletes. It also counts searches, to show how often the list is
// loaded.
TEST_F(AgencyWindowsLoopback, ManageTwoLocationsDeleteThreeAndACancelledDeleteStillRefreshes)
{
    TCircAgencyRequestManageForm* form = Keep(ShowAgencyRequestManage(&Connection()));
    EXPECT_EQ(Column(*form->ManageListView, 0), (Strings{"Main Library", "Main Library"}));
    // Nothing selected: only the box, the rows stay.
    for (int i = 0; i < form->LocationListBox->GetItems().GetCount(); ++i) form->LocationListBox->SetSelected(i, false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select at least one location.");
    Click(form->RefreshButton);
    EXPECT_EQ(form->ManageListView->GetItems().GetCount(), 2);
    TStrings& names = form->LocationListBox->GetItems();
    for (int i = 0; i < names.GetCount(); ++i)
        if (names.Get(i) == "Main Library" || names.Get(i) == "County Library") form->LocationListBox->SetSelected(i, true);
    Click(form->RefreshButton);
    // Both chosen locations travel in one search, joined by OR, and not in one search each.
    EXPECT_TRUE(Desk().Logged("agency search DEFAULT-AGENCYREQUEST: 10000 OR 20000"));
    ASSERT_EQ(form->ManageListView->GetItems().GetCount(), 4);
    EXPECT_EQ(Column(*form->ManageListView, 4), (Strings{"2", "1", "5", "1"}));

    // Opening the window and pressing Refresh have already searched, so later counts are measured
    // from this number.
    const int searches = Desk().Count("agency search");
    TListItems& items = form->ManageListView->GetItems();
    for (int i = 0; i < 3; ++i) items.GetItem(i)->SetSelected(true);
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete the selected agency request(s)?");
    Click(form->DeleteButton);
    // Cancelling the question sends no delete, yet the list is searched once more.
    EXPECT_EQ(Desk().Count("action 2"), 0);
    EXPECT_EQ(Desk().Count("agency search"), searches + 1);
    // The search after the cancelled delete loaded the list again, so the test selects its three
    // rows anew and does not rely on the old selection.
    for (int i = 0; i < 3; ++i) items.GetItem(i)->SetSelected(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete the selected agency request(s)?");
    Click(form->DeleteButton);
    EXPECT_EQ(Desk().Count("action 2"), 3);
    // Three deletes cost one search together: one for the cancelled try and one for this one make
    // two more than the starting count.
    EXPECT_EQ(Desk().Count("agency search"), searches + 2);
    EXPECT_EQ(form->ManageListView->GetItems().GetCount(), 1);
}

TEST_F(AgencyWindowsLoopback, TheDetailOfFiveCopiesWithTwoSentThenACheckInAtTheOwningLibrary)
{
    TCircAgencyRequestManageForm* manage = Keep(ShowAgencyRequestManage(&Connection()));
    TListItems& rows = manage->ManageListView->GetItems();
    // Finds the row by its copies, so the test does not depend on where the list puts it. The -1
    // remains when no row asks for five.
    int five = -1;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (agency_lists::CellText(rows.GetItem(i), 4) == "5") five = i;
    ASSERT_GE(five, 0);
    // The first row is unselected before the wanted one is selected. In this order the wanted row
    // ends up selected even if it is the first.
    rows.GetItem(0)->SetSelected(false);
    rows.GetItem(five)->SetSelected(true);
    // Presses Details and returns the detail window that is not yet in forms_. Keep then adds it,
    // so a second call skips the first window, which is still open, and finds the new one. Null
    // means that no new window appeared.
    const auto details = [&]() -> TCircAgencyRequestDetailForm* {
        Click(manage->DetailsButton);
        for (int i = 0; i < Screen().GetFormCount(); ++i)
            if (auto* found = dynamic_cast<TCircAgencyRequestDetailForm*>(Screen().GetForm(i)))
                if (std::find(forms_.begin(), forms_.end(), found) == forms_.end()) return Keep(found);
        return nullptr;
    };
    TCircAgencyRequestDetailForm* detail = details();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(agency_lists::CellText(detail->DetailsView->GetItems().GetItem(7), 1), "Number of Items Still Needed:");
    // Five copies asked for less two sent leaves three still needed; the next row shows the two.
    EXPECT_EQ(agency_lists::CellText(detail->DetailsView->GetItems().GetItem(7), 2), "3");
    EXPECT_EQ(agency_lists::CellText(detail->DetailsView->GetItems().GetItem(8), 2), "2");
    EXPECT_EQ(Column(*detail->DetailGridList, 4), (Strings{"Satisfying", "In Transit", "Pending - (Main Library)"}));
    EXPECT_EQ(Column(*detail->DetailGridList, 2), (Strings{"County Library", "County Library", "County Library"}));
    EXPECT_EQ(Column(*detail->DetailGridList, 3)[2], "");

    // The copy is checked in at the County, the location the detail lists for it, and the desk
    // then returns to Main, whose request is being viewed.
    ASSERT_TRUE(Desk().MoveTo(kCounty));
    ASSERT_NE(Desk().CheckIn("39550003"), nullptr);
    ASSERT_TRUE(Desk().MoveTo(kMain));
    detail = details();
    // The third line has moved from pending to in transit, while the other two stay as they were.
    EXPECT_EQ(Column(*detail->DetailGridList, 4), (Strings{"Satisfying", "In Transit", "In Transit"}));
}

}  // namespace
}  // namespace halvex
