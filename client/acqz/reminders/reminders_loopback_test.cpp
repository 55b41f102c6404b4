// Both reminder lists over the real connection to the stand-in and its demo
// reminders: filled by their filters, pushed on by the first reminder's
// shift, deleted, sorted on the server both ways and again on Refresh, the
// claims button by reminder, a partial or failed sort, the user reminders
// added from an order and from a holdings record, and an order cancelled
// after its claims.
#include <gtest/gtest.h>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/claims/claims_form.h"
#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/acqz_remind_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_statuses.h"
#include "client/opac/opac_module.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/serials/ser_obj.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/halvex_server.h"
#include "server/acquisitions/orders.h"
#include "server/serials/reminder_store.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::mrYes;

// Gives each test a server of its own, filled with demo claims and reminders, and a logged-in
// session to it. A test opens a list with AcqList or SerialList, picks rows with Select, calls the
// buttons' handlers directly and then checks the window or the server's catalogue. The windows are
// bare pointers: a test frees them, or processes events when the list has released itself.
class RemindersLoopbackTest : public ui::testing::TUiTest {
protected:
    // StartServer comes last, so the record classes are registered before a session talks to the
    // server.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterPurchaseOrderRecordClass();
        RegisterAcquisitionReminderRecordClass();
        RegisterSerialsRecordClasses();
        RegisterAcquisitionsAddResponse();
        StartServer({});
    }
    // Can be called again within a test. The old session goes first, because it is connected to
    // the server about to be replaced, and the new one is made last, when the demo data is in. The
    // reminders need the holdings ID that AddDemoClaims returned.
    void StartServer(server::TServerOptions options)
    {
        session_.reset();
        server_ = std::make_unique<server::testing::TTestServer>(std::move(options));
        holdings_ = server::AddDemoClaims(server_->Catalogue());
        server::AddDemoOrderClaims(server_->Catalogue());
        server::AddDemoReminders(server_->Catalogue(), holdings_.Claimed);
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    // The server again, answering every sort with this sort status.
    void StartServerSortingWith(int sortStatus)
    {
        server::TServerOptions options;
        // The sort tests use 1 for a partial sort and 2 for a failed one.
        options.Faults.SortStatus = sortStatus;
        StartServer(std::move(options));
    }
    // The lines of the Messages windows shown, which are closed.
    static std::vector<std::string> TakeMessageLines()
    {
        std::vector<std::string> lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form)) {
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
                ui::TComponent::Free(messages);
            }
        return lines;
    }
    void TearDown() override
    {
        // The session ends while its server still runs, and the UI base class is torn down after
        // both.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // The window belongs to the application, so it stays until the test frees it or it releases
    // itself. The connection is set first because ShowReminders needs it to fetch the rows.
    TAcqzRemindForm* AcqList(std::unique_ptr<TRemindersManager> filter)
    {
        auto* window = new TAcqzRemindForm(&ui::Application());
        window->SetConnection(&session_->Connection());
        window->ShowReminders(std::move(filter), "");
        return window;
    }
    TSerialsRemindersForm* SerialList(std::unique_ptr<TRemindersManager> filter)
    {
        auto* window = new TSerialsRemindersForm(&ui::Application());
        window->SetConnection(&session_->Connection());
        window->ShowReminders(std::move(filter));
        return window;
    }
    // A type of -1 asks for every type, as the "All" rows of the request window do.
    static std::unique_ptr<TRemindersManager> Filter(int module, int type = -1)
    {
        auto filter = std::make_unique<TRemindersManager>();
        filter->Module = module;
        filter->ReminderType = type;
        return filter;
    }
    // Selects rows by their position in the tree. The list must not be empty, since its first
    // entry takes the focus. The focus moves before the selection is cleared, so a row selected by
    // that move doesn't stay in, and SelectionChanged is called by hand to bring the buttons into
    // line.
    template <class W>
    static void Select(W& window, std::initializer_list<int> rows)
    {
        window.ReminderTree->SetFocusedNode(window.ReminderTree->GetRoot(*rows.begin()));
        window.ReminderTree->ClearSelection();
        for (int row : rows) window.ReminderTree->SetSelected(window.ReminderTree->GetRoot(row), true);
        window.SelectionChanged();
    }
    template <class W>
    static std::vector<std::string> Column(W& window, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < window.GetRowCount(); ++row) texts.push_back(window.RowTexts(row)[column]);
        return texts;
    }
    // Gives the days in the order of ids, not of the rows, cutting each date to its first eight
    // characters, such as 20260303. An ID that isn't stored adds nothing, so the comparison then
    // fails by its length.
    std::vector<std::string> Days(const std::vector<server::TReminderRow>& rows, std::initializer_list<int64_t> ids)
    {
        std::vector<std::string> days;
        for (int64_t id : ids)
            for (const server::TReminderRow& row : rows)
                if (row.Id == id) days.push_back(row.Date.substr(0, 8));
        return days;
    }
    // Answers the ignore-until dialog with the day.
    void ExpectNewDate(TDateTime day)
    {
        // The day is captured by value, because the handler runs later, when the button under test
        // opens the dialog. It has to differ from the original day, or OKBtnClick would answer
        // with a message and cancel.
        Responder().ExpectForm("TSerialsIgnoreUntilForm", [day](ui::TForm& form) {
            auto& dialog = dynamic_cast<TSerialsIgnoreUntilForm&>(form);
            dialog.NewDateTime->SetDateTime(day);
            dialog.OKBtnClick();
        });
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoClaimHoldings holdings_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(RemindersLoopbackTest, AnAcquisitionListShowsItsFilter)
{
    TAcqzRemindForm* all = AcqList(Filter(1));
    ASSERT_EQ(all->GetRowCount(), 7);
    EXPECT_EQ(all->RowTexts(0)[TAcqzRemindForm::kColumnTitle], "Station Eleven");
    EXPECT_EQ(all->RowTexts(0)[TAcqzRemindForm::kColumnVendor], "Claims Test Supply");
    EXPECT_EQ(all->RowTexts(0)[TAcqzRemindForm::kColumnLocation], "Main Library");
    // The order's own claims are counted.
    EXPECT_EQ(all->RowTexts(0)[TAcqzRemindForm::kColumnClaimCount], "2" + std::string(14, ' '));
    EXPECT_TRUE(all->ClaimsBtn->GetEnabled());
    const auto details = all->DetailTexts();
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front().first, "PO Number - Line:");
    EXPECT_EQ(details.front().second, "AB/CL-5120 - 1");
    // The user reminder without an order cannot be claimed.
    Select(*all, {3});
    EXPECT_FALSE(all->ClaimsBtn->GetEnabled());
    // Three selected rows switch both buttons off, although the first row alone may be claimed.
    Select(*all, {0, 1, 2});
    EXPECT_FALSE(all->ClaimsBtn->GetEnabled());
    EXPECT_FALSE(all->AddReminderBtn->GetEnabled());
    ui::TComponent::Free(all);

    // The range counts both its ends: of the demo's dates, 1 and 5 March fall in it and the next
    // is 7 March, so two rows show that neither end is cut off.
    auto filter = Filter(1, 0);
    filter->LocationId = 10000;
    filter->FromDate = EncodeDate(2026, 3, 1);
    filter->ToDate = EncodeDate(2026, 3, 5);
    TAcqzRemindForm* range = AcqList(std::move(filter));
    EXPECT_EQ(range->GetRowCount(), 2);
    ui::TComponent::Free(range);
}

TEST_F(RemindersLoopbackTest, ThePopupMenuSelectsAllAndRenewsOnlyWhatAllowsRenewal)
{
    TAcqzRemindForm* all = AcqList(Filter(1));
    all->ReminderPopup->Prepare();
    std::vector<std::string> captions;
    for (int i = 0; i < all->ReminderPopup->GetItems()->GetCount(); ++i)
        captions.push_back(all->ReminderPopup->GetItems()->GetItem(i)->GetCaption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&What's This?", "-", "Renew", "Select All"}));
    // Renew only in a list of renewal reminders.
    EXPECT_FALSE(all->RenewMenuItem->GetEnabled());
    Responder().ExpectPopup("Select All");
    all->ReminderPopup->Popup(0, 0);
    Responder().VerifyAndClear();
    EXPECT_EQ(ReminderSelectedRows(*all->ReminderTree).size(), 7u);
    ui::TComponent::Free(all);

    // A renewal reminder whose order may not be renewed is left out.
    server::TDemoAcqReminder closed;
    // Adds a second renewal next to the demo's own. The list then has two rows, and the single
    // order in RenewableSelection shows that this one was left out.
    closed.Type = 3;
    closed.Order = 5002;
    closed.Line = 2;
    closed.Date = "20260313";
    ASSERT_GT(server::AddAcqReminder(server_->Catalogue(), closed), 0);
    TAcqzRemindForm* renewals = AcqList(Filter(1, 3));
    ASSERT_EQ(renewals->GetRowCount(), 2);
    renewals->SelectAll();
    renewals->ReminderPopup->Prepare();
    EXPECT_TRUE(renewals->RenewMenuItem->GetEnabled());
    const auto orders = renewals->RenewableSelection();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].second, 1);
    EXPECT_NE(orders[0].first.find("100"), std::string::npos) << orders[0].first;
    // Renew hands the renewable order, fetched from the server, to the
    // batch renewal window.
    auto links = std::make_shared<order_test::TRecordingOrderWindowLinks>();
    // The recorder takes the place of the batch renewal window and keeps the orders it is handed.
    // The test holds a shared pointer of its own, so it can still read them after the links are
    // taken away.
    SetOrderWindowLinks(links);
    Responder().ExpectPopup("Renew");
    renewals->ReminderPopup->Popup(0, 0);
    Responder().VerifyAndClear();
    // Taken back before the assertions, since a failing ASSERT leaves the function and would keep
    // the recorder installed for later tests.
    SetOrderWindowLinks(nullptr);
    ASSERT_EQ(links->RenewalOrders.size(), 1u);
    EXPECT_EQ(links->RenewalOrders[0]->GetOrderNumber(), orders[0].first);
    ASSERT_FALSE(links->RenewalEntries.empty());
    EXPECT_EQ(links->RenewalEntries[0]->GetNumber(), orders[0].first);
    ui::TComponent::Free(renewals);
}

// The dialog's day applies to the first selected reminder, and the others move by the same number
// of days. From 1 to 3 March is two days, so 5 becomes 7 and 9 becomes 11 March.
TEST_F(RemindersLoopbackTest, IgnoreUntilShiftsEverySelectedAcquisitionReminder)
{
    auto filter = Filter(1);
    filter->LocationId = 10000;
    TAcqzRemindForm* window = AcqList(std::move(filter));
    ASSERT_GE(window->GetRowCount(), 3);
    // Rows 0-2: 1, 5 and 9 March.
    Select(*window, {0, 1, 2});
    ExpectNewDate(EncodeDate(2026, 3, 3));
    Responder().ExpectMessage(mrOk, "The Ignore Until date has been changed successfully.");
    window->IgnoreUntilBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Days(server::AcqReminderRows(server_->Catalogue()), {1, 2, 3}),
              (std::vector<std::string>{"20260303", "20260307", "20260311"}));
    ui::TComponent::Free(window);
}

// The deletion is checked in the server's store and in the window. Both go from seven to six, the
// window without a Refresh by the test.
TEST_F(RemindersLoopbackTest, AnAcquisitionReminderIsDeleted)
{
    TAcqzRemindForm* window = AcqList(Filter(1));
    Select(*window, {3});
    Responder().ExpectMessage(mrYes, "Do you really want to delete this reminder?");
    window->DeleteBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(server::AcqReminderRows(server_->Catalogue()).size(), 6u);
    EXPECT_EQ(window->GetRowCount(), 6);
    ui::TComponent::Free(window);
}

// A first click on the header sorts upwards, a second on the same header downwards. The exact
// mirror image can be expected because the seven dates are all different; with equal dates the
// order among them would be open.
TEST_F(RemindersLoopbackTest, DateSortsUpThenDownAndRefreshKeepsIt)
{
    TAcqzRemindForm* window = AcqList(Filter(1));
    window->HeaderClick(TAcqzRemindForm::kColumnDate);
    std::vector<std::string> up = Column(*window, TAcqzRemindForm::kColumnDate);
    ASSERT_EQ(up.size(), 7u);
    EXPECT_EQ(up.front(), FormatDateTime("ddddd", EncodeDate(2026, 3, 1)));
    EXPECT_EQ(up.back(), FormatDateTime("ddddd", EncodeDate(2026, 4, 2)));
    window->HeaderClick(TAcqzRemindForm::kColumnDate);
    std::vector<std::string> down = Column(*window, TAcqzRemindForm::kColumnDate);
    EXPECT_EQ(down, std::vector<std::string>(up.rbegin(), up.rend()));
    window->RefreshBtnClick();
    EXPECT_EQ(Column(*window, TAcqzRemindForm::kColumnDate), down);
    EXPECT_FALSE(window->GetAscending());
    ui::TComponent::Free(window);
}

// A partial sort makes the list ask before it shows the result. Refusing leaves the rows as they
// were, accepting shows them sorted, and in both cases the window stays open and usable, with no
// Messages window.
TEST_F(RemindersLoopbackTest, APartialSortIsShownOnlyWhenTheUserSaysSo)
{
    StartServerSortingWith(1);
    const std::string question = GetOPACMessage("PartialSortMessage");
    std::vector<std::string> ascending;
    // The seven demo dates are written out in order, so the expectation doesn't come from the list
    // itself.
    for (const auto& [month, day] :
         std::vector<std::pair<int, int>>{{3, 1}, {3, 5}, {3, 7}, {3, 9}, {3, 10}, {3, 12}, {4, 2}})
        ascending.push_back(FormatDateTime("ddddd", EncodeDate(2026, month, day)));
    for (const ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(answer == ui::mrYes ? "shown" : "refused");
        TAcqzRemindForm* window = AcqList(Filter(1));
        const std::vector<std::string> before = Column(*window, TAcqzRemindForm::kColumnDate);
        ASSERT_EQ(before.size(), 7u);
        // If the rows were in date order from the start, the two answers could not be told apart.
        ASSERT_NE(before, ascending);
        Responder().ExpectMessage(answer, ui::TMsgDlgType::mtConfirmation, question);
        window->HeaderClick(TAcqzRemindForm::kColumnDate);
        Responder().VerifyAndClear();
        EXPECT_FALSE(window->IsReleased());
        EXPECT_TRUE(window->GetEnabled());
        if (answer == ui::mrNo) {
            EXPECT_EQ(Column(*window, TAcqzRemindForm::kColumnDate), before);
            // The server sorted the set all the same: the next fetch shows it.
            window->Refresh();
        }
        EXPECT_EQ(Column(*window, TAcqzRemindForm::kColumnDate), ascending);
        EXPECT_TRUE(TakeMessageLines().empty());
        ui::TComponent::Free(window);
    }
}

// After a failed sort the window leaves one line in a Messages window and releases itself. The
// lambda is generic because the two lists are different types with their own column constants.
TEST_F(RemindersLoopbackTest, AFailedSortWithoutDiagnosticsClosesEitherList)
{
    StartServerSortingWith(2);
    const std::vector<std::string> lost = {GetOPACMessage("NoSortResultsMessage")};
    const auto sortClosing = [&](auto* window, int dateColumn, const char* which) {
        SCOPED_TRACE(which);
        ASSERT_GT(window->GetRowCount(), 0);
        window->HeaderClick(dateColumn);
        // Released is not yet destroyed: the object can still be asked here, and the ProcessEvents
        // call at the end lets it go, which is why no Free follows.
        EXPECT_TRUE(window->IsReleased());
        EXPECT_EQ(TakeMessageLines(), lost);
    };
    sortClosing(AcqList(Filter(1)), TAcqzRemindForm::kColumnDate, "acquisitions");
    sortClosing(SerialList(Filter(0)), TSerialsRemindersForm::kColumnDate, "serials");
    ui::testing::ProcessEvents();
}

// The form handler presses OK, and the expected message appears inside that click. Its text
// belongs to AddAcquisitionReminder; the serial way says "The reminder has been added." instead,
// so the message also tells which way was taken.
TEST_F(RemindersLoopbackTest, AUserReminderOfAnOrderIsStored)
{
    auto filter = Filter(1);
    filter->PurchaseOrderId = 5120;
    TAcqzRemindForm* window = AcqList(std::move(filter));
    ASSERT_EQ(window->GetRowCount(), 2);
    Select(*window, {0});
    Responder().ExpectForm("TSerialsAddRemindersForm", [](ui::TForm& form) {
        auto& add = dynamic_cast<TSerialsAddRemindersForm&>(form);
        add.RemarkEdit->SetText("Ask for a new date");
        add.OKBtnClick();
    });
    Responder().ExpectMessage(mrOk, "The user defined reminder has been added.");
    window->AddReminderBtnClick();
    Responder().VerifyAndClear();
    // Two reminders become three without a Refresh by the test, so the button has to reload the
    // list itself.
    ASSERT_EQ(window->GetRowCount(), 3);
    // The new one names the order's title and vendor, as the demo's do.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(window->RowTexts(row)[TAcqzRemindForm::kColumnTitle], "Station Eleven") << row;
        EXPECT_EQ(window->RowTexts(row)[TAcqzRemindForm::kColumnVendor], "Claims Test Supply") << row;
    }
    ui::TComponent::Free(window);
}

TEST_F(RemindersLoopbackTest, CancellingAfterTheClaimsCancelsTheUnreceivedLine)
{
    // The receiving demo's order: line 1 five on order, nothing received.
    server::TDemoAcqReminder reminder;
    reminder.Order = 5260;
    reminder.Line = 1;
    reminder.Date = "20260301";
    ASSERT_GT(server::AddAcqReminder(server_->Catalogue(), reminder), 0);
    const server::TOrderSummary before = server::OrderSummary(server_->Catalogue(), 5260);
    ASSERT_EQ(before.LineStatuses.size(), 2u);
    auto filter = Filter(1);
    filter->PurchaseOrderId = 5260;
    TAcqzRemindForm* window = AcqList(std::move(filter));
    ASSERT_EQ(window->GetRowCount(), 1);
    Select(*window, {0});
    window->CancelFromClaims(nullptr);
    const server::TOrderSummary after = server::OrderSummary(server_->Catalogue(), 5260);
    ASSERT_EQ(after.LineStatuses.size(), 2u);
    EXPECT_EQ(after.LineStatuses[0], 7);  // the cancel status
    EXPECT_EQ(after.LineStatuses[1], before.LineStatuses[1]);
    ui::TComponent::Free(window);
}

// Cancelling may touch only the copies that haven't come. Of five ordered, two are received: the
// first line shrinks to 2 and stays uncancelled, and a new line takes 5 - 2 = 3 with the cancel
// status. The quantity and the copies by location have to be split alike.
TEST_F(RemindersLoopbackTest, CancellingAfterTheClaimsSplitsAPartlyReceivedLine)
{
    // The demo's order 5440: line 1 five on order, two received, with its reminder.
    auto filter = Filter(1);
    filter->PurchaseOrderId = 5440;
    TAcqzRemindForm* window = AcqList(std::move(filter));
    ASSERT_EQ(window->GetRowCount(), 1);
    Select(*window, {0});
    window->CancelFromClaims(nullptr);
    // Fetched from the server again, so the stored order is checked and not what the window holds.
    TPartialPtr<TXarRecAcqzPO> stored = po_hdr_test::FetchOrder(session_->Connection(), 5440);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 2);
    // The ID is looked up by status type, so the comparison doesn't rest on a fixed number.
    const int32_t cancelled = TAcqzStatuses(&session_->Connection(), 1, 10002).FindStatusByType(6).Id;
    const TXarAcqzPODetail& kept = stored->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& split = stored->GetLines()->GetDetail(1);
    EXPECT_EQ(kept.Quantity, 2);
    EXPECT_EQ(kept.ReceivedQuantity, 2);
    EXPECT_NE(kept.StatusId, cancelled);
    EXPECT_EQ(split.Quantity, 3);
    EXPECT_EQ(split.ReceivedQuantity, 0);
    EXPECT_EQ(split.StatusId, cancelled);
    EXPECT_EQ(split.SplitReference, "1-5440");
    // Main's five copies are shared out too: two stay, three are cancelled.
    ASSERT_NE(kept.GetMultipleLocations(), nullptr);
    ASSERT_NE(split.GetMultipleLocations(), nullptr);
    EXPECT_EQ(kept.GetMultipleLocations()->GetLocation(0).Copies, 2);
    EXPECT_EQ(split.GetMultipleLocations()->GetLocation(0).Copies, 3);
    EXPECT_EQ(split.GetMultipleLocations()->GetLocation(0).ReceivedCopies, 0);
    ui::TComponent::Free(window);
}

// Status 3 leaves the list open, and 4 makes it release itself without any click by the user.
TEST_F(RemindersLoopbackTest, ALostResultSetClosesTheList)
{
    TSerialsRemindersForm* window = SerialList(Filter(0));
    ASSERT_GT(window->GetRowCount(), 0);
    window->ResultSetStatusChanged(3);
    EXPECT_FALSE(window->IsReleased());
    window->ResultSetStatusChanged(4);
    EXPECT_TRUE(window->IsReleased());
    ui::testing::ProcessEvents();
}

// Unlike the acquisition list, this one shows no message after a plain shift but does show one
// after a deletion. A warning from the server is shown after a shift as well.
TEST_F(RemindersLoopbackTest, SerialListShiftsDeletesAndRefusesClaims)
{
    auto filter = Filter(0);
    filter->LocationId = 10000;
    TSerialsRemindersForm* window = SerialList(std::move(filter));
    ASSERT_EQ(window->GetRowCount(), 6);
    EXPECT_EQ(window->RowTexts(0)[TSerialsRemindersForm::kColumnType], "Expected");
    EXPECT_EQ(window->RowTexts(0)[TSerialsRemindersForm::kColumnTitle], "Claims monthly.");
    // The time shows unless it is midnight.
    EXPECT_EQ(window->RowTexts(3)[TSerialsRemindersForm::kColumnDate],
              FormatDateTime("ddddd", EncodeDate(2026, 3, 11)) + " " +
                  FormatDateTime("tt", EncodeDateTime(2026, 3, 11, 14, 30, 0, 0)));
    Select(*window, {3});
    EXPECT_FALSE(window->ClaimsBtn->GetEnabled());
    Select(*window, {0, 1, 2});
    ExpectNewDate(EncodeDate(2026, 3, 8));
    window->IgnoreUntilBtnClick();
    Responder().VerifyAndClear();
    // The first reminder goes to 8 March, and the others move along with it instead of taking the
    // same day.
    EXPECT_EQ(Days(server::SerialReminderRows(server_->Catalogue()), {1, 2, 3}),
              (std::vector<std::string>{"20260308", "20260312", "20260316"}));

    // The bindery reminder's ignore comes back with a warning.
    Select(*window, {4});
    ExpectNewDate(EncodeDate(2026, 3, 27));
    Responder().ExpectMessage(mrOk, "The volume is still at the bindery.");
    window->IgnoreUntilBtnClick();
    Responder().VerifyAndClear();

    Select(*window, {5});
    Responder().ExpectMessage(mrYes, "Do you really want to delete this reminder?");
    Responder().ExpectMessage(mrOk, "The reminder has been deleted.");
    window->DeleteBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetRowCount(), 5);
    ui::TComponent::Free(window);
}

TEST_F(RemindersLoopbackTest, SerialRequestsOfUnknownRemindersFail)
{
    // Sent straight over the connection, without a list or its buttons. The server still answers
    // with an add response, one that failed and whose diagnostic names the ID 999.
    TXarSerialsDeleteRemindersRequest request(&session_->Connection(), 999);
    std::unique_ptr<TXarMessage> reply = session_->Connection().SendRequest(request);
    auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->Succeeded());
    EXPECT_EQ(added->GetDiagnosticText().find("999") != std::string::npos, true) << added->GetDiagnosticText();
}

// Takes the add dialog's serial way with nothing but a holdings record: Module and IssueId stay at
// -1, and the record alone gets past the target check in OKBtnClick.
TEST_F(RemindersLoopbackTest, AHoldingsReminderCarriesNoIssue)
{
    auto filter = std::make_unique<TRemindersManager>();
    filter->HoldingsId = static_cast<int32_t>(holdings_.Claimed);
    TSerialsRemindersForm* window = SerialList(std::move(filter));
    const int before = window->GetRowCount();
    ASSERT_EQ(before, 7);
    auto holdings = MakePartial<TMARCRec>();
    holdings->SetLeader("00000ny  a2200000   4500");
    // Tag 001 is the control number, which AddSerialReminder turns into the holdings ID, so it
    // must be a plain integer.
    holdings->AppendTag("001", "", std::to_string(holdings_.Claimed));
    TSerialsAddRemindersForm* add = TSerialsAddRemindersForm::GetAddReminderForm(window);
    add->SetHoldingsRecord(holdings.get());
    // Released before OK, so the dialog has to work from its own copy.
    holdings.reset();
    add->RemarkEdit->SetText("Ask about the index");
    Responder().ExpectMessage(mrOk, "The reminder has been added.");
    add->OKBtnClick();
    Responder().VerifyAndClear();
    // The reminder was added without the list's own button, so the list has to be told to fetch
    // again.
    window->RefreshBtnClick();
    EXPECT_EQ(window->GetRowCount(), before + 1);
    ui::TComponent::Free(window);
}

}  // namespace
}  // namespace halvex
