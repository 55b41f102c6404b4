// Requests against the stand-in's desk over a real connection: a hold
// through every page of "New Request", a recall confirmed after 14039, a
// title without items refused without a date, the step failure rule; in
// "View Requests" a modification through the wizard, deletion with the fee
// question, moves read back in the server's queue order, dragging across
// queues refused and one window per item.

#include <gtest/gtest.h>

#include "client/circ/requests/circ_item_req_test_support.h"
#include "client/circ/requests/reorder_request_form.h"
#include "client/circ/requests/requests_export_data_set.h"
#include "components/multi_column_list_box.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/place_request.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/list_view_drag.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace request_testing;
using namespace ui;
using namespace ui::testing;

// Drives the request windows through their controls and checks the outcome both on screen and in
// the desk's own database. Set-up starts a desk and logs in on its port; a test then opens a
// wizard or a list window on that connection, clicks and types, and lets ProcessEvents run what is
// pending before it counts windows or rows. Answers to dialogs are queued on the Responder ahead
// of the click that raises them, because the click does not return until they are answered. The
// desk, the link and the Responder are the state shared by a test and the fixture.
class RequestLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<TRequestDesk>();
        link_ = RequestLogIn(desk_->Port());
    }
    void TearDown() override
    {
        // Unmet dialog expectations are reported first, then things go in the reverse order of
        // their use: the windows work on the connection, and the connection is logged in to the
        // desk, so neither may outlive what it stands on.
        Responder().VerifyAndClear();
        ReleaseRequestWindows();
        link_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &link_->Connection(); }
    int64_t RecordOfQueueItem()
    {
        return desk_->Number("SELECT record FROM items WHERE barcode = ?", desk_->QueueItem());
    }
    TCircNewReqDlg* OpenWizard(int target, const std::string& identifier, int level)
    {
        // Builds the request as the list window would hand it over. Field 2 takes both the target
        // number and the identifier text: 101 goes with a record number at level 1, 127 with an
        // item barcode at level 2. The request is moved into the dialog, so it cannot be used here
        // afterwards, and the null callback makes the wizard place the request itself.
        auto request = std::make_unique<TXarHRLPRequest>(Connection());
        request->SetField(2, target);
        request->SetText(2, identifier);
        request->SetField(1, level);
        request->SetField(6, haPlace);
        TCircNewReqDlg* dialog = ShowNewRequestDialog(Connection(), std::move(request), false, nullptr);
        ProcessEvents();
        return dialog;
    }
    // The row of a patron's request in the window.
    static int RowOf(TCircItemReqForm& form, const std::string& patron)
    {
        // Walks the rows from the top and returns the first match. With no match it returns -1,
        // which the deletion test reads as "the row has gone".
        TListItems& items = form.RequestsView->GetItems();
        for (int i = 0; i < items.GetCount(); ++i)
            if (form.RequestOf(items.GetItem(i))->PatronBarcode == patron) return i;
        return -1;
    }
    static int64_t RequestNumberAt(TCircItemReqForm& form, int row)
    {
        return form.RequestOf(form.RequestsView->GetItems().GetItem(row))->RequestNumber;
    }

    // Declared before the link so that the link is destroyed first even if the members go without
    // TearDown.
    std::unique_ptr<TRequestDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

TEST_F(RequestLoopback, HoldOnATitleThroughEveryPage)
{
    const int64_t record = RecordOfQueueItem();
    // The desk starts with requests of its own, so the test compares with this count plus one and
    // not with a fixed number.
    const int64_t before = desk_->Number("SELECT COUNT(*) FROM requests");
    TCircNewReqDlg* dialog = OpenWizard(101, std::to_string(record), 1);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // 0 means the caption starts with the text, and whatever follows the record number does not
    // matter.
    EXPECT_EQ(dialog->GetCaption().rfind("New Request for Bib: " + std::to_string(record), 0), 0u)
        << dialog->GetCaption();
    ASSERT_EQ(CountWindows<TCircNewReqDlg>(), 1);
    EXPECT_GT(dialog->HeaderGrid->GetItems().GetCount(), 0);
    EXPECT_EQ(dialog->GetCurrentPage(), dialog->PatronTab);
    EXPECT_EQ(dialog->GetActiveControl(), dialog->PatronNumEdit) << dialog->GetActiveControl()->GetName();

    Type(dialog->PatronNumEdit, "P0001");
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqTypeTab);
    Click(dialog->HoldRadio);
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    // The number of items on the title is there on arrival at the page, without pressing
    // Calculate; it must equal the desk's own count for the record. The qualified number stays "?"
    // until Calculate has its answer.
    EXPECT_EQ(dialog->DatabaseItemsEdit->GetText(), std::to_string(desk_->Number(
                                                        ("SELECT COUNT(*) FROM items WHERE record = " +
                                                         std::to_string(record)).c_str())));
    EXPECT_EQ(dialog->QualifiedItemsEdit->GetText(), "?");
    Click(dialog->CalculateBtn);
    EXPECT_NE(dialog->QualifiedItemsEdit->GetText(), "?");
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqSummaryTab);
    // The same button serves every page and only its caption changes, so the next click on NextBtn
    // places the request.
    EXPECT_EQ(dialog->NextBtn->GetCaption(), "Finish");
    // The summary lines are not fields of the dialog and have to be found by component name. The
    // cast gives null if the name is absent or belongs to another kind of control, hence the check
    // before use.
    auto* first = dynamic_cast<TLabel*>(dialog->FindComponent("Label0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCaption(), "Patron Barcode:");
    EXPECT_EQ(dynamic_cast<TLabel*>(dialog->FindComponent("Data0"))->GetCaption(), "P0001");

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A new request has been added successfully!");
    Click(dialog->NextBtn);
    ProcessEvents();
    EXPECT_EQ(CountWindows<TCircNewReqDlg>(), 0);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM requests"), before + 1);
    // Newest first, so the first row is the request just placed even if the patron had others. A
    // hold is stored as type 1; the recall test expects 2.
    EXPECT_EQ(desk_->Number("SELECT q.type FROM requests q JOIN patrons p ON p.id = q.patron WHERE p.barcode = ?"
                            " ORDER BY q.id DESC",
                            "P0001"),
              1);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'AddRequest'"), 1);
}

TEST_F(RequestLoopback, RecallIsPlacedOnceConfirmedAfterTheServersQuestion)
{
    const std::string item = desk_->QueueItem();
    TCircNewReqDlg* dialog = OpenWizard(127, item, 2);
    Type(dialog->PatronNumEdit, "P0002");
    Click(dialog->NextBtn);
    Click(dialog->RecallRadio);
    // The check box must be available once Recall is chosen; the test leaves it as it is and goes
    // on with a plain recall.
    EXPECT_TRUE(dialog->ImmediateRecallCheck->GetEnabled());
    Click(dialog->NextBtn);
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqSummaryTab);
    // Both dialogs come out of the single Finish click, in this order: the server's question is
    // accepted with mrOk, and only then can the success message follow. Swapping the two
    // expectations would no longer describe that sequence.
    Responder()
        .ExpectForm("TCircMessageDisplayForm", [](TForm&) {}, mrOk)
        .ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A new request has been added successfully!");
    Click(dialog->NextBtn);
    ProcessEvents();
    // The item starts with four requests, so five means the recall was added once, although the
    // server had to be asked again after the confirmation. New requests go to the end, which makes
    // back() the recall.
    const std::vector<int64_t> queue = desk_->QueueOf(item);
    ASSERT_EQ(queue.size(), 5u);
    EXPECT_EQ(desk_->Number(("SELECT type FROM requests WHERE id = " + std::to_string(queue.back())).c_str()), 2);
}

TEST_F(RequestLoopback, TitleWithoutItemsNeedsANotNeededAfterDate)
{
    // Picks the lowest-numbered record that has no items. The assertion below stops the test if
    // there is no such record, since the wizard would otherwise be opened on a meaningless number.
    const int64_t bare = desk_->Number("SELECT id FROM records WHERE id NOT IN (SELECT record FROM items) ORDER BY id");
    ASSERT_GT(bare, 0);
    TCircNewReqDlg* dialog = OpenWizard(101, std::to_string(bare), 1);
    Type(dialog->PatronNumEdit, "P0001");
    Click(dialog->NextBtn);
    Click(dialog->HoldRadio);
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    // Zero is a real count here; the dialog holds -1 until it has one. That difference matters
    // because a title known to have no items is what makes the date compulsory.
    EXPECT_EQ(dialog->GetDatabaseItems(), 0);
    // The date box is still unticked, so Next is refused before the page changes. Ticking it below
    // offers today, which gets the same message, and a later date is what finally lets the wizard
    // through.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Enter a valid \" Not needed after:\" date");
    Click(dialog->NextBtn);
    EXPECT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    // Today is not after today either.
    Click(dialog->LastNeedCheck);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Enter a valid \" Not needed after:\" date");
    Click(dialog->NextBtn);
    EXPECT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    dialog->LastNeedEdit->SetDateTime(Date() + 20);
    Click(dialog->NextBtn);
    EXPECT_EQ(dialog->GetCurrentPage(), dialog->ReqSummaryTab);
}

TEST_F(RequestLoopback, AFailedStepGoesOnStaysOrEnds)
{
    // Pointers to members let the table name a radio button and a page before any dialog exists;
    // they are applied to the dialog opened for the case. A null Type means the case ends on the
    // patron page and the second click is skipped.
    struct Case {
        const char* Name;
        const char* Patron;
        TRadioButton* TCircNewReqDlg::*Type;
        bool Open;
        TTabSheet* TCircNewReqDlg::*Page;
    };
    // An unknown patron (one diagnostic, the type not yet set) keeps the
    // patron page; a refused page request (14014) goes on to the options.
    const Case cases[] = {
        {"unknown patron", "NOPE", nullptr, true, &TCircNewReqDlg::PatronTab},
        {"refused type", "P0001", &TCircNewReqDlg::PageRadio, true, &TCircNewReqDlg::ReqOptionsTab},
    };
    for (const Case& c : cases) {
        TCircNewReqDlg* dialog = OpenWizard(127, desk_->QueueItem(), 2);
        Type(dialog->PatronNumEdit, c.Patron);
        Responder().ExpectMessage(mrOk, "");
        Click(dialog->NextBtn);
        if (c.Type) {
            Click(dialog->*c.Type);
            Click(dialog->NextBtn);
        }
        ProcessEvents();
        EXPECT_EQ(CountWindows<TCircNewReqDlg>() == 1, c.Open) << c.Name;
        if (c.Open) { EXPECT_EQ(dialog->GetCurrentPage(), dialog->*c.Page) << c.Name; }
        // A failed step must also release the wizard: if the step still counted as under way, Next
        // would stay blocked and the operator could neither correct the patron nor go on.
        EXPECT_FALSE(dialog->IsStepUnderWay()) << c.Name;
        EXPECT_TRUE(dialog->NextBtn->GetEnabled()) << c.Name;
        // Done inside the loop so that a message that never came is reported for its own case, and
        // so that the window count of 1 holds again for the next case.
        Responder().VerifyAndClear();
        ReleaseRequestWindows();
    }
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'DenyRequest'"), 1);
}

TEST_F(RequestLoopback, ModifyThroughTheWizardChangesThePickupLocation)
{
    const std::string item = desk_->QueueItem();
    TCircItemReqForm* form = ShowItemRequests(Connection(), item);
    ASSERT_NE(form, nullptr);
    const int row = RowOf(*form, "P0031");
    form->RequestsView->SetItemIndex(row);
    // Taken before the wizard opens, because the list is filled again after the change and the row
    // alone would not prove that it is still the same request.
    const int64_t number = RequestNumberAt(*form, row);
    const TCodedNames& locations = Connection()->GetCirculationParameters().GetLocationNames();
    ASSERT_GE(locations.size(), 2u);
    Click(form->ModifyBtn);
    auto* dialog = request_testing::OpenWindow<TCircNewReqDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption().rfind("Modify Request for Item: " + item, 0), 0u) << dialog->GetCaption();
    // A modification keeps its patron: the field is locked, yet the patron page is still the first
    // one and takes its own Next.
    EXPECT_FALSE(dialog->PatronNumEdit->GetEnabled());
    Click(dialog->NextBtn);
    EXPECT_TRUE(dialog->HoldRadio->GetChecked());
    Click(dialog->NextBtn);
    ASSERT_EQ(dialog->GetCurrentPage(), dialog->ReqOptionsTab);
    const int64_t old = desk_->Number(("SELECT pickup FROM requests WHERE id = " + std::to_string(number)).c_str());
    // Finds a location that differs from the stored one. If the request has the first location's
    // code, the index moves on to 1; otherwise it stays 0. At least two locations are needed for
    // this, which is asserted above.
    int other = 0;
    while (locations[static_cast<size_t>(other)].Code == old) ++other;
    // The combo is searched by name because its positions need not match those of the location
    // list.
    dialog->PickupCombo->SetItemIndex(dialog->PickupCombo->GetItems().IndexOf(locations[static_cast<size_t>(other)].Name));
    Click(dialog->NextBtn);
    Click(dialog->NextBtn);
    ProcessEvents();
    EXPECT_EQ(CountWindows<TCircNewReqDlg>(), 0);
    EXPECT_EQ(desk_->Number(("SELECT pickup FROM requests WHERE id = " + std::to_string(number)).c_str()),
              locations[static_cast<size_t>(other)].Code);
    // The window searched again and kept the modified request selected.
    EXPECT_EQ(form->RequestOf(form->RequestsView->GetSelected())->RequestNumber, number);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'ModifyRequest'"), 1);
}

TEST_F(RequestLoopback, DeletingARequestWithFeesAsksAboutThem)
{
    struct Case {
        TModalResult Answer;
        bool Deleted;
        int64_t FeeState;
    };
    // Yes deletes the request and puts its fee in state 4; No deletes the request and leaves the
    // fee at 0; Cancel calls off the whole deletion, although the first question was already
    // answered with Yes.
    const Case cases[] = {{mrYes, true, 4}, {mrNo, true, 0}, {mrCancel, false, 0}};
    for (const Case& c : cases) {
        // Every case needs the P0033 request and its fee untouched, and the case before may have
        // deleted them, so a new desk and login replace those from SetUp.
        desk_ = std::make_unique<TRequestDesk>();
        link_ = RequestLogIn(desk_->Port());
        TCircItemReqForm* form = ShowItemRequests(Connection(), desk_->QueueItem());
        ASSERT_NE(form, nullptr);
        const int row = RowOf(*form, "P0033");
        form->RequestsView->SetItemIndex(row);
        const int64_t number = RequestNumberAt(*form, row);
        Responder()
            .ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Are you sure you want to delete this request?")
            .ExpectMessage(c.Answer, TMsgDlgType::mtConfirmation,
                           "Do you wish to delete all fees associated with this request?");
        Click(form->DeleteBtn);
        ProcessEvents();
        Responder().VerifyAndClear();
        const std::string id = std::to_string(number);
        EXPECT_EQ(desk_->Number(("SELECT COUNT(*) FROM requests WHERE id = " + id).c_str()) == 0, c.Deleted)
            << c.Answer;
        // The fee is tied to its request only by the reason text: request 12 would have "Request
        // R12". The fee can therefore still be looked up after the request itself is gone.
        EXPECT_EQ(desk_->Number("SELECT state FROM fines WHERE reason = ?", "Request R" + id), c.FeeState) << c.Answer;
        EXPECT_EQ(RowOf(*form, "P0033") == -1, c.Deleted) << c.Answer;
        ReleaseRequestWindows();
    }
}

TEST_F(RequestLoopback, MovesFollowTheServersQueueOrder)
{
    const std::string item = desk_->QueueItem();
    const std::vector<int64_t> start = desk_->QueueOf(item);
    ASSERT_EQ(start.size(), 4u);
    TCircItemReqForm* form = ShowItemRequests(Connection(), item);
    ASSERT_NE(form, nullptr);
    // Four item requests, then the title's own queue.
    ASSERT_EQ(form->RequestsView->GetItems().GetCount(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RequestNumberAt(*form, i), start[static_cast<size_t>(i)]);

    // Row 2 moves above row 1, so 0,1,2,3 becomes 0,2,1,3. The selection must follow the request
    // to row 1, or a second Ctrl+Up would move a different one.
    form->RequestsView->SetItemIndex(2);
    PressKey(form->RequestsView, vk::Up, ssCtrl);
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[0], start[2], start[1], start[3]}));
    EXPECT_EQ(form->RequestsView->GetItemIndex(), 1);

    form->RequestsView->SetItemIndex(0);
    Click(form->DownButton);
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[2], start[0], start[1], start[3]}));

    // To the end of its queue through "Reorder Request" (a position beyond
    // the list stops at the last row, which is another queue's).
    form->RequestsView->SetItemIndex(0);
    // Positions typed here count from 1. Row 0 now holds start[2], and position 4 is the last
    // place of the item's queue, giving 0,1,3,2.
    Responder().ExpectForm(
        "TReorderRequestForm", [](TForm& f) { static_cast<TReorderRequestForm&>(f).PositionEdit->SetText("4"); }, mrOk);
    form->ReorderRequestActionExecute(nullptr);
    ProcessEvents();
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[0], start[1], start[3], start[2]}));
    Responder().ExpectForm(
        "TReorderRequestForm", [](TForm& f) { static_cast<TReorderRequestForm&>(f).PositionEdit->SetText("9"); }, mrOk);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Sorry, the selected request cannot be moved to that position. A request can only be "
                              "moved within its group. Request queue priorities are set in the Wemble.");
    form->RequestsView->SetItemIndex(0);
    form->ReorderRequestActionExecute(nullptr);
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[0], start[1], start[3], start[2]}));
    // Up, Down and the move to position 4 make three entries; the refused move to position 9
    // leaves none.
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'ResubmitRequest'"), 3);
}

TEST_F(RequestLoopback, DraggingStaysInsideAQueueAndAnItemHasOneWindow)
{
    const std::string item = desk_->QueueItem();
    const std::vector<int64_t> start = desk_->QueueOf(item);
    TCircItemReqForm* first = ShowItemRequests(Connection(), item);
    TCircItemReqForm* form = ShowItemRequests(Connection(), item);
    ProcessEvents();
    ASSERT_NE(form, nullptr);
    // Opening the item again gives a new window and the earlier one goes away, which is why events
    // are processed before counting. From here on the first pointer may only be compared, not
    // followed.
    EXPECT_NE(first, form);
    EXPECT_EQ(CountWindows<TCircItemReqForm>(), 1);

    TListItems& rows = form->RequestsView->GetItems();
    // The title-level request is another queue.
    EXPECT_FALSE(DropListViewRow(form->RequestsView, rows.GetItem(0), rows.GetItem(4)));
    EXPECT_EQ(desk_->QueueOf(item), start);
    // The last of the queue dropped on the first takes half its priority.
    EXPECT_TRUE(DropListViewRow(form->RequestsView, form->RequestsView->GetItems().GetItem(3),
                                form->RequestsView->GetItems().GetItem(0)));
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[3], start[0], start[1], start[2]}));
    // The first request had priority 10000, so the one dropped before it gets 10000 / 2 = 5000 and
    // sorts ahead of it.
    EXPECT_EQ(form->RequestOf(form->RequestsView->GetItems().GetItem(0))->Priority, 5000);

    // The export reads the entry's own fields.
    TCircRequestsExportDataSet data(form->GetTarget(), Connection(), &form->GetRequests(), "", "", item);
    EXPECT_EQ(data.GetTitle(), "Item: " + item);
    EXPECT_EQ(data.GetRequestCount(), 5);
    EXPECT_EQ(data.GetItemBarcode(0), item);
    EXPECT_FALSE(data.GetExpirationDate(0).empty());
    // Indexes count from 0 but the order shown counts from 1, so index 4 reads "5". Index 5 is one
    // past the last request and yields an empty text instead of failing.
    EXPECT_EQ(data.GetOrder(4), "5");
    EXPECT_EQ(data.GetPatronBarcode(5), "");
}

TEST_F(RequestLoopback, AMoveOntoAnotherPriorityRenumbersTheQueue)
{
    const std::string item = desk_->QueueItem();
    const std::vector<int64_t> start = desk_->QueueOf(item);
    // The last request given the first one's priority goes right after it.
    TXarHRLPRequest move(Connection());
    // Sends the move directly, without a window, to choose a priority that is already taken: field
    // 7 names the request to move, field 8 its new priority. The first request holds 10000 too,
    // and on a tie the moved one comes second.
    move.SetField(2, 127);
    move.SetText(2, item);
    move.SetField(7, start[3]);
    move.SetField(8, 10000);
    move.SetField(6, haMove);
    std::unique_ptr<TXarMessage> reply = Connection()->SendRequest(move);
    auto* moved = dynamic_cast<TXarHRLPResponse*>(reply.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->IsSuccess());
    EXPECT_EQ(desk_->QueueOf(item), (std::vector<int64_t>{start[0], start[3], start[1], start[2]}));
    std::vector<int64_t> priorities;
    desk_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement s(db, "SELECT priority FROM request_queue WHERE queue = (SELECT id FROM items WHERE barcode = ?)"
                                 " ORDER BY priority");
        s.Bind(1, item);
        while (s.Step()) priorities.push_back(s.Int(0));
    });
    // Two requests cannot keep 10000, so the whole queue is numbered afresh in steps of 10000,
    // which leaves room between neighbours for later moves.
    EXPECT_EQ(priorities, (std::vector<int64_t>{10000, 20000, 30000, 40000}));
}

TEST_F(RequestLoopback, AnItemWithoutRequestsOffersOnlyAdd)
{
    std::string item;
    desk_->Catalogue().WithDatabase([&](sqlite3* db) {
        // Looks for an item whose whole record has no requests, not just the item itself, because
        // the window also lists the title's own queue and would not be empty otherwise.
        server::TStatement s(db, "SELECT barcode FROM items WHERE record NOT IN (SELECT record FROM requests)"
                                 " ORDER BY id LIMIT 1");
        if (s.Step()) item = s.Text(0);
    });
    ASSERT_FALSE(item.empty());
    TCircItemReqForm* form = ShowItemRequests(Connection(), item);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RequestsView->GetItems().GetCount(), 0);
    EXPECT_FALSE(form->ModifyBtn->GetEnabled());
    EXPECT_FALSE(form->DeleteBtn->GetEnabled());
    // With Modify and Delete disabled, the focus has to start on Add, so that Enter alone opens
    // the wizard.
    EXPECT_EQ(form->GetActiveControl(), form->AddBtn);
    EXPECT_EQ(form->GetCaption().rfind("View Requests for Item: " + item, 0), 0u) << form->GetCaption();
}

TEST_F(RequestLoopback, AWizardOutlivingItsWindowPlacesTheRequestItself)
{
    const std::string item = desk_->QueueItem();
    TCircItemReqForm* form = ShowItemRequests(Connection(), item);
    ASSERT_NE(form, nullptr);
    Click(form->AddBtn);
    auto* dialog = request_testing::OpenWindow<TCircNewReqDlg>();
    ASSERT_NE(dialog, nullptr);
    // The window is the wizard's callback and closes first. The wizard belongs to the application,
    // so it stays open, but it has to drop the callback; otherwise Finish would hand the request
    // to a window that no longer exists.
    form->Close();
    ProcessEvents();
    EXPECT_EQ(CountWindows<TCircItemReqForm>(), 0);
    Type(dialog->PatronNumEdit, "P0002");
    Click(dialog->NextBtn);
    Click(dialog->HoldRadio);
    Click(dialog->NextBtn);
    Click(dialog->NextBtn);
    // This message shows that the wizard placed the request itself, and the queue growing from
    // four to five confirms it on the desk.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A new request has been added successfully!");
    Click(dialog->NextBtn);
    ProcessEvents();
    EXPECT_EQ(desk_->QueueOf(item).size(), 5u);
}

}  // namespace
}  // namespace halvex
