// The Activity page's commands against the stand-in's desk over a real
// connection: renewals (one per renewal key, Renew All, "View Patron"
// ending the batch on the Card page), a check-in whose pieces are counted
// first, a dispute with notes required, a due date past another patron's
// request, deactivations with one failure, and a window of a second server
// acting on that server while the first is current.

#include <gtest/gtest.h>

#include <mutex>

#include "client/cat/items/change_date_form.h"
#include "client/cat/items/lost_damaged_form.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/circ/patron_info/request_deactivate_dates_form.h"
#include "client/connect/location_change.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "utilities/settings/print_options.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace patinfo_testing;

// A patron's requests that are switched off.
constexpr const char* kInactiveRequests =
    "SELECT COUNT(*) FROM request_flags f JOIN requests r ON r.id = f.request"
    " JOIN patrons p ON p.id = r.patron WHERE p.barcode = ? AND f.inactive = 1";

// Takes the place of the real note, stack request, reservation and extract windows. Each call is
// appended to Calls as one short line of text, and tests compare the whole vector, so an extra,
// missing or reordered call fails them.
class TRecordingActivityDialogs : public IPatronActivityDialogs {
public:
    // The note is filled in even when NoteGiven is false, so a caller has to go by the return
    // value and not by whether the text is empty. The command is logged as a decimal number.
    bool AskActivityNote(int command, std::string& note) override
    {
        Calls.push_back("note " + std::to_string(command));
        note = Note;
        return NoteGiven;
    }
    void RenewStackRequest(TConnection*, int id) override { Calls.push_back("renew stack " + std::to_string(id)); }
    void CancelStackRequest(TConnection*, int id, const std::string&) override
    {
        Calls.push_back("cancel stack " + std::to_string(id));
    }
    void CancelReservation(TConnection*, int id) override { Calls.push_back("cancel reservation " + std::to_string(id)); }
    // Logs how many items came and for whom, not which ones: three items of P0021 give "extract 3
    // P0021". Nothing is written to disk.
    void ExtractToFile(TConnection*, const std::vector<TXarPatActivItem*>& items, const std::string& patron) override
    {
        Calls.push_back("extract " + std::to_string(items.size()) + " " + patron);
    }
    std::vector<std::string> Calls;
    // Tests change this between clicks to play the user who cancels and then the one who answers.
    bool NoteGiven = true;
    std::string Note = "cover torn";
};

// One stand-in desk with the demo and the test's own patrons and loans.
class TCommandsDesk : public TPatInfoDesk {
public:
    // The hook keeps the text of each check-out request the desk reports, renewals included, and
    // tests search those lines for fields such as "confirm=0". It appends under the mutex because
    // the reader below may run on a different thread.
    TCommandsDesk()
    {
        Circulation().OnCheckOutRequest = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            checkOuts_.push_back(line);
        };
    }
    // Returns a copy made under the lock, so a test can walk the lines while the desk is still
    // able to add more.
    std::vector<std::string> CheckOuts()
    {
        std::lock_guard lock(mutex_);
        return checkOuts_;
    }
    void AddPatron(const std::string& barcode, const std::string& lastName)
    {
        server::TPatronData patron;
        patron.Barcode = barcode;
        patron.LastName = lastName;
        patron.FirstName = "Test";
        patron.Expiry = "20301231";
        Circulation().AddPatron(patron);
    }
    // Lendable items no demo loan, request or status uses.
    std::vector<std::string> FreeItems(int count)
    {
        std::vector<std::string> barcodes;
        Sql([&](sqlite3* db) {
            // A request rules an item out by its record as well as by its own id, since a request
            // on the title could otherwise turn a fresh loan into a recalled one. The loans test
            // has no returned_at condition, so items with a finished loan are skipped too.
            server::TStatement find(db, "SELECT i.barcode FROM items i WHERE i.loan_period > 0"
                                        " AND NOT EXISTS (SELECT 1 FROM loans l WHERE l.item = i.id)"
                                        " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.item = i.id OR r.record = i.record)"
                                        " AND NOT EXISTS (SELECT 1 FROM item_status s WHERE s.item = i.id)"
                                        " AND NOT EXISTS (SELECT 1 FROM stack_requests k WHERE k.item = i.id)"
                                        " ORDER BY i.id DESC LIMIT ?");
            find.Bind(1, int64_t{count});
            while (find.Step()) barcodes.push_back(find.Text(0));
        });
        return barcodes;
    }
    // Writes the loan row directly instead of checking the item out, so CheckOuts() holds nothing
    // from the set-up. A negative dueInDays makes the loan overdue. The row comes from a SELECT,
    // so an unknown item or patron barcode inserts nothing and raises no error here.
    void Lend(const std::string& patron, const std::string& item, double dueInDays, int pieces = 1)
    {
        Sql([&](sqlite3* db) {
            server::TStatement lend(db, "INSERT INTO loans(item, patron, out_at, due_at, pieces)"
                                        " SELECT i.id, p.id, ?, ?, ? FROM items i, patrons p WHERE i.barcode = ? AND p.barcode = ?");
            // TDateTime counts in days, so the loan went out ten days before the test clock and
            // dueInDays is simply added to it. The bind numbers follow the question marks: two
            // stamps and the pieces first, then the item, then the patron.
            lend.Bind(1, Stamp(kPatInfoClock - 10)).Bind(2, Stamp(kPatInfoClock + dueInDays));
            lend.Bind(3, int64_t{pieces}).Bind(4, item).Bind(5, patron);
            lend.Run();
        });
    }
    // -1: no open loan of the item.
    int64_t Renewals(const std::string& item)
    {
        return Int("SELECT l.renewals FROM loans l JOIN items i ON i.id = l.item"
                   " WHERE i.barcode = ? AND l.returned_at IS NULL",
                   item);
    }
    // The first column of the first row of a query with one text bound; -1
    // without a row.
    int64_t Int(const std::string& sql, const std::string& value)
    {
        // Stays -1 when no row matches, which keeps "no such row" apart from a stored or counted
        // 0. A COUNT(*) query always yields a row and so never ends as -1.
        int64_t result = -1;
        Sql([&](sqlite3* db) {
            server::TStatement find(db, sql.c_str());
            find.Bind(1, value);
            if (find.Step()) result = find.Int(0);
        });
        return result;
    }
    std::string Text(const std::string& sql, const std::string& item)
    {
        // A missing row and an empty column both come back as an empty string. Callers that must
        // tell them apart need another query.
        std::string text;
        Sql([&](sqlite3* db) {
            server::TStatement find(db, sql.c_str());
            find.Bind(1, item);
            if (find.Step()) text = find.Text(0);
        });
        return text;
    }
    void Sql(const std::function<void(sqlite3*)>& body) { Server().Catalogue().WithDatabase(body); }
    // Fourteen digits with no separators, the form the tables hold: 20 January 2027 at 18:30
    // becomes 20270120183000.
    static std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

private:
    std::mutex mutex_;
    std::vector<std::string> checkOuts_;
};

// Gives each test a desk, a recording printer, scripted window answers and the recording dialogs.
// Tests put their patrons and loans on the desk first, then log in, open the page, queue the
// expected answers and click. Answers have to be queued before the click, because the windows open
// while the click is being handled.
class PatInfoCommands : public TPatInfoDeskTest<TCommandsDesk> {
protected:
    PatInfoCommands() : TPatInfoDeskTest("patinfo-commands") {}
    void SetUp() override
    {
        TPatInfoDeskTest::SetUp();
        // A new recorder for each test, so Calls starts empty and NoteGiven starts true. It is
        // installed after the base set-up and removed before the base tear-down.
        dialogs_ = std::make_shared<TRecordingActivityDialogs>();
        SetPatronActivityDialogs(dialogs_);
    }
    void TearDown() override
    {
        // The dialogs are set outside the fixture, so without this reset the recorder would stay
        // installed after the test ends.
        SetPatronActivityDialogs(nullptr);
        TPatInfoDeskTest::TearDown();
    }
    void LogIn() { TPatInfoDeskTest::LogIn({142, 20012, 20013, 20014, 20025}); }
    // Without a connection the form belongs to link_, which is dereferenced here, so LogIn() has
    // to come first. The ARenewalFromAWindowOfServerB test passes its second server's connection
    // instead.
    TCircPatInfoForm* Activity(const std::string& barcode, TConnection* connection = nullptr)
    {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(connection ? connection : &link_->Connection());
        form->ShowPatronActivity(barcode);
        return form;
    }
    // Shows the category's tab with every row selected; false without it.
    static bool SelectAll(TCircPatInfoForm& form, int category)
    {
        // The category of a tab can be read only once the tab is current, so the loop switches to
        // each in turn. When none matches, the last tab stays current although its list was never
        // shown.
        for (int i = 0; i < form.ItemsTab->GetTabCount(); ++i) {
            form.ItemsTab->SetTabIndex(i);
            if (form.GetCurrentCategory() != category) continue;
            form.ShowActivityCategory(i);
            for (int r = 0; r < form.ItemsListBox->GetItems().GetCount(); ++r) form.ItemsListBox->SetSelected(r, true);
            return true;
        }
        return false;
    }
    // Shows the category's tab with only the first row whose item is wanted
    // selected; its item number, empty when none is.
    static std::string SelectOnly(TCircPatInfoForm& form, int category,
                                  const std::function<bool(TXarPatActivItem&)>& wanted)
    {
        // SelectAll is used here to bring up the right tab, and its selection is then cleared.
        // Each row is selected by itself before the predicate runs, so front() is that row. The
        // matching row stays selected for the next command; without a match no row is.
        if (!SelectAll(form, category)) return std::string();
        const int rows = form.ItemsListBox->GetItems().GetCount();
        for (int r = 0; r < rows; ++r) form.ItemsListBox->SetSelected(r, false);
        for (int r = 0; r < rows; ++r) {
            form.ItemsListBox->SetSelected(r, true);
            if (wanted(*form.SelectedActivityItems().front())) return form.SelectedActivityItems().front()->GetItemNumber();
            form.ItemsListBox->SetSelected(r, false);
        }
        return std::string();
    }
    // Calls the page's handler directly with the button as sender. A failed ASSERT leaves just
    // this helper, not the test that called it.
    static void Click(TCircPatInfoForm& form, int command)
    {
        ui::TButton* button = form.GetCommandButton(command);
        ASSERT_NE(button, nullptr) << command;
        form.ActivityCommandButtonClick(button);
    }
    // Counts lines that contain the part, not occurrences: a line holding it twice adds 1.
    static int Count(const std::vector<std::string>& lines, const std::string& part)
    {
        int count = 0;
        for (const std::string& line : lines) count += line.find(part) != std::string::npos;
        return count;
    }

    std::shared_ptr<TRecordingActivityDialogs> dialogs_;
};

TEST_F(PatInfoCommands, RenewingTwoItemsThatShareARenewalKeySendsOneRenewalAndPrintsOneReceipt)
{
    desk_->AddPatron("P0100", "Keyholder");
    const auto items = desk_->FreeItems(3);
    ASSERT_EQ(items.size(), 3u);
    // The first two items share key 9101 and the third is left out of it, so three selected loans
    // should lead to two requests.
    desk_->Circulation().SetItemGroup(items[0], 9101, false);
    desk_->Circulation().SetItemGroup(items[1], 9101, false);
    for (const std::string& item : items) desk_->Lend("P0100", item, 5);
    LogIn();
    TCircPatInfoForm* form = Activity("P0100");
    ASSERT_TRUE(SelectAll(*form, 1));
    ASSERT_EQ(form->SelectedActivityItems().size(), 3u);
    form->PrintReceiptCheckBox->SetChecked(true);
    Click(*form, acRenew);

    const auto sent = desk_->CheckOuts();
    ASSERT_EQ(sent.size(), 2u);
    for (const std::string& line : sent) {
        EXPECT_NE(line.find("patron=P0100 "), std::string::npos) << line;
        EXPECT_NE(line.find(" type=0 confirm=0 "), std::string::npos) << line;
        EXPECT_NE(line.find(" access=1"), std::string::npos) << line;
    }
    // The trailing space keeps a barcode from matching a longer one that starts with the same
    // digits.
    EXPECT_EQ(Count(sent, "item=" + items[2] + " "), 1);
    // Either partner may stand for the shared key, so the two counts are added: 1 + 0 and 0 + 1
    // both pass, while 1 + 1 would mean the key was sent twice.
    EXPECT_EQ(Count(sent, "item=" + items[0] + " ") + Count(sent, "item=" + items[1] + " "), 1);
    // The server renewed the key's partner with it.
    for (const std::string& item : items) EXPECT_EQ(desk_->Renewals(item), 1) << item;
    // One job for the batch, although two requests were sent and three loans renewed.
    EXPECT_EQ(printer_->Jobs.size(), 1u);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, RenewAllRenewsEveryLoanEvenBeforeTheActivityIsLoaded)
{
    desk_->AddPatron("P0101", "Renewer");
    desk_->AddPatron("P0102", "Empty");
    const auto items = desk_->FreeItems(2);
    ASSERT_EQ(items.size(), 2u);
    desk_->Lend("P0101", items[0], 5);
    // Three days overdue, so the two loans differ in state and Renew All has to reach beyond the
    // loans that are not yet due.
    desk_->Lend("P0101", items[1], -3);
    LogIn();
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    // Opens the patron's record instead of the activity, so the button is pressed before any loans
    // were listed. Line by line, the checks below show that both are renewed and the Activity page
    // ends up in front.
    form->ShowPatronRecord("P0101");
    ASSERT_TRUE(form->GetVisible());
    form->PrintReceiptCheckBox->SetChecked(false);
    form->RenewAllButtonClick(nullptr);
    EXPECT_EQ(desk_->CheckOuts().size(), 2u);
    EXPECT_EQ(desk_->Renewals(items[0]), 1);
    EXPECT_EQ(desk_->Renewals(items[1]), 1);
    // The counter is back at -1 once the batch is over.
    EXPECT_EQ(form->GetRenewAllCounter(), -1);
    // "Print Receipt" unchecked: no receipt.
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->ActivityTabSheet);

    TCircPatInfoForm* empty = Activity("P0102");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "There are no items eligible for renewal.");
    empty->RenewAllButtonClick(nullptr);
    // Still the two requests of P0101: the patron without loans gets the message and nothing is
    // sent.
    EXPECT_EQ(desk_->CheckOuts().size(), 2u);
}

TEST_F(PatInfoCommands, ACheckInWithAMissingPieceAsksForTheCountResendsAndPrintsOnce)
{
    desk_->AddPatron("P0103", "Pieces");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    // The item has three pieces but the loan is for two, so the window's preset count shows which
    // number it was given: 2 comes from the loan, 3 would come from the item.
    desk_->Circulation().SetItemPieces(items[0], 3, "1 book, 2 discs");
    desk_->Lend("P0103", items[0], 5, 2);
    LogIn();
    TCircPatInfoForm* form = Activity("P0103");
    ASSERT_TRUE(SelectAll(*form, 1));
    form->PrintReceiptCheckBox->SetChecked(true);
    int asked = 0;
    Responder().ExpectForm("TPiecesCheckInForm", [&](ui::TForm& window) {
        auto& pieces = dynamic_cast<TPiecesCheckInForm&>(window);
        ++asked;
        EXPECT_EQ(pieces.PatronBarcode, "P0103");
        EXPECT_EQ(pieces.Pieces, 2);  // the pieces lent
        pieces.PiecesEdit->SetText("2");
        pieces.OKButton->Click();
    });
    Click(*form, acCheckIn);
    // A second question would mean the count was lost when the check-in was sent again.
    EXPECT_EQ(asked, 1);
    // An empty borrower means the loan has ended.
    EXPECT_EQ(desk_->Circulation().Borrower(items[0]), "");
    EXPECT_EQ(printer_->Jobs.size(), 1u);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ADisputeWithNotesRequiredTakesTheNoteOrIsCancelled)
{
    // Loaded before LogIn(), so the setting is in place when the session starts.
    desk_->Server().Parameters().LoadText("0 142 tree 1", "test");
    desk_->AddPatron("P0104", "Disputer");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    desk_->Lend("P0104", items[0], 5);
    LogIn();
    const std::string disputed =
        "SELECT IFNULL(f.disputed_at, '') FROM loan_flags f JOIN loans l ON l.id = f.loan JOIN items i ON i.id = l.item"
        " WHERE i.barcode = ?";
    TCircPatInfoForm* form = Activity("P0104");
    ASSERT_TRUE(SelectAll(*form, 1));
    // First pass: the note is refused, so the error must appear and the loan must stay undisputed.
    dialogs_->NoteGiven = false;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Transaction canceled.  Notes are required to complete this transaction.");
    Click(*form, acDispute);
    EXPECT_EQ(desk_->Text(disputed, items[0]), "");

    // Second pass with the same selection. Rows are not selected again, so this also relies on a
    // cancelled dispute leaving the list as it was.
    dialogs_->NoteGiven = true;
    Click(*form, acDispute);
    EXPECT_NE(desk_->Text(disputed, items[0]), "");
    // Both passes reach the note dialog once each; the 2 is the value of acDispute.
    EXPECT_EQ(dialogs_->Calls, (std::vector<std::string>{"note 2", "note 2"}));
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ADueDatePastAnotherPatronsRequestAsksOnceAndResendsTheSameDate)
{
    desk_->AddPatron("P0105", "Keeper");
    desk_->AddPatron("P0106", "Waiter");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    desk_->Lend("P0105", items[0], 5);
    desk_->Circulation().AddRequest("P0106", items[0], 10000);
    LogIn();
    TCircPatInfoForm* form = Activity("P0105");
    // Another patron waits: the loan shows as recalled.
    ASSERT_TRUE(SelectAll(*form, 4));
    // The time of day is part of the check. A resend that kept the date but dropped 18:30 would
    // store a different stamp.
    const TDateTime due = EncodeDateTime(2027, 1, 20, 18, 30, 0, 0);
    Responder().ExpectMessage(ui::mrOk, "The new due date you have selected conflicts with another patron's "
                                         "request for this item.  Do you want to continue?");
    // Sends the command directly rather than through the button, so the date window does not open
    // and the due date is exactly the one given here.
    form->SendActivityCommand(form->SelectedActivityItems(), acChangeDueDate, -1, 0, 0, due);
    // One message in total: a resend that did not carry the user's consent would bring the
    // question up again.
    EXPECT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(desk_->Text("SELECT l.due_at FROM loans l JOIN items i ON i.id = l.item WHERE i.barcode = ?", items[0]),
              TCommandsDesk::Stamp(due));
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, DeactivatingThreeRequestsWithOneFailingShowsOneFailuresWindow)
{
    desk_->AddPatron("P0107", "Suspender");
    const auto items = desk_->FreeItems(3);
    ASSERT_EQ(items.size(), 3u);
    for (const std::string& item : items) desk_->Circulation().AddRequest("P0107", item, 10000);
    LogIn();
    TCircPatInfoForm* form = Activity("P0107");
    ASSERT_TRUE(SelectAll(*form, 5));
    const auto selected = form->SelectedActivityItems();
    ASSERT_EQ(selected.size(), 3u);
    // The middle of the three is chosen, so the batch has to go on after a failure to reach the
    // last one. Barcode and title are copied now because the command may replace the page's items.
    const std::string gone = selected[1]->GetItemBarcode(), goneTitle = selected[1]->GetTitle();
    // Another desk deletes one of them meanwhile.
    desk_->Sql([&](sqlite3* db) {
        // The row goes from the desk's table while the page still lists the request, so its
        // deactivation is sent and fails there.
        server::TStatement drop(db, "DELETE FROM requests WHERE item = (SELECT id FROM items WHERE barcode = ?)");
        drop.Bind(1, gone);
        drop.Run();
    });
    Responder().ExpectForm("TRequestDeactivateDatesForm",
                           [](ui::TForm& window) { dynamic_cast<TRequestDeactivateDatesForm&>(window).SaveBtn->Click(); });
    std::vector<std::string> failures;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](ui::TForm& window) {
        failures = dynamic_cast<TCircMessageDisplayForm&>(window).GetMessages();
    }, ui::mrOk);
    Click(*form, acInactive);
    // At least the heading, the title line and one line below it.
    ASSERT_GE(failures.size(), 3u);
    EXPECT_EQ(failures[0], "The following items failed:");
    EXPECT_EQ(failures[1], "Title: " + goneTitle + ":");
    // Exactly one title is listed, and the count of 2 below shows that the other two requests were
    // switched off.
    EXPECT_EQ(Count(failures, "Title: "), 1);
    EXPECT_EQ(desk_->Int(kInactiveRequests, "P0107"), 2);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ViewPatronInARenewalsMessagesStopsTheBatchOnTheCardPage)
{
    desk_->AddPatron("P0108", "Viewed");
    desk_->AddPatron("P0109", "Waiting");
    const auto items = desk_->FreeItems(2);
    ASSERT_EQ(items.size(), 2u);
    for (const std::string& item : items) {
        desk_->Lend("P0108", item, 5);
        // Another patron waits for both items, so the first renewal already brings up messages and
        // the second would too if the batch went on.
        desk_->Circulation().AddRequest("P0109", item, 10000);
    }
    LogIn();
    TCircPatInfoForm* form = Activity("P0108");
    ASSERT_TRUE(SelectAll(*form, 4));
    ASSERT_EQ(form->SelectedActivityItems().size(), 2u);
    // Two windows of the same class are expected and answered in the order queued: first the
    // messages offering View Patron, then the list of failures.
    Responder().ExpectForm("TCircMessageDisplayForm", [](ui::TForm& window) {
        auto& messages = dynamic_cast<TCircMessageDisplayForm&>(window);
        ASSERT_TRUE(messages.ShowViewPatron);
        messages.ViewPatronButton->Click();
    });
    // The cancelled renewal is the batch's one failure.
    std::vector<std::string> failures;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](ui::TForm& window) {
        failures = dynamic_cast<TCircMessageDisplayForm&>(window).GetMessages();
    }, ui::mrOk);
    Click(*form, acRenew);
    const auto sent = desk_->CheckOuts();
    // Two lines, but for one loan: the first asks with confirm=0 and the second withdraws it with
    // confirm=-1. A batch that carried on would have sent a further line for the other loan.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find(" confirm=0 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find(" confirm=-1 "), std::string::npos) << sent[1];
    EXPECT_EQ(sent[0].substr(0, sent[0].find(" type=")), sent[1].substr(0, sent[1].find(" type=")));
    // 0 and not -1: both loans are still open and neither was renewed.
    for (const std::string& item : items) EXPECT_EQ(desk_->Renewals(item), 0) << item;
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0], "The following items failed:");
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->CardTabSheet);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, DeletingARequestWithAFeeAsksAboutTheFeesAndResendsTheAnswer)
{
    LogIn();
    TCircPatInfoForm* form = Activity("P0021");
    // The active request (the one with the request fee) alone.
    const std::string number = SelectOnly(*form, 5, [](TXarPatActivItem& item) { return item.GetRequestStatus() != 2; });
    ASSERT_FALSE(number.empty());
    ASSERT_EQ(form->SelectedActivityItems().size(), 1u);
    // The answers are queued in the order the questions come, first the deletion and then the
    // fees.
    Responder().ExpectMessage(ui::mrYes, "Do you want to delete the selected item?");
    Responder().ExpectMessage(ui::mrYes, "Do you wish to delete all fees associated with this request?");
    Click(*form, acDelete);
    EXPECT_EQ(Responder().Messages().size(), 2u);
    // The item number has a one-character prefix before the id, which substr(1) removes. The rest
    // is bound as text, hence the CAST.
    EXPECT_EQ(desk_->Int("SELECT COUNT(*) FROM requests WHERE id = CAST(? AS INTEGER)", number.substr(1)), 0);
    // The fine is found by its reason, which uses the number with its prefix. Its row remains and
    // changes to state 4; a deleted row would give -1.
    EXPECT_EQ(desk_->Int("SELECT state FROM fines WHERE reason = ?", "Request " + number), 4);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, NewDatesComeFromChangeDateAndANewExpiryWarns)
{
    LogIn();
    TCircPatInfoForm* form = Activity("P0021");
    // Queues the answer to one date window. Mode and date are captured by value because the inner
    // function runs later, during the click, when pick has already returned.
    auto pick = [this](int mode, TDateTime date) {
        Responder().ExpectForm("TChangeDateForm", [mode, date](ui::TForm& window) {
            auto& change = dynamic_cast<TChangeDateForm&>(window);
            EXPECT_EQ(change.GetMode(), mode);
            change.DatePicker->SetDateTime(date);
            change.SaveButton->Click();
        });
    };
    // Keeps the first eight digits, so the day is compared and the time is not: a stamp of
    // 20270201 followed by any time gives "20270201". The number must not be empty, since
    // substr(1) would throw; the ASSERT after each selection sees to that.
    auto stored = [this](const char* sql, const std::string& number) {
        return desk_->Text(sql, number.substr(1)).substr(0, 8);
    };

    // The predicate accepts anything, so this selects the first loan in the list.
    const std::string loan = SelectOnly(*form, 1, [](TXarPatActivItem&) { return true; });
    ASSERT_FALSE(loan.empty());
    pick(acChangeDueDate, EncodeDate(2027, 2, 1));
    Click(*form, acChangeDueDate);
    EXPECT_EQ(stored("SELECT due_at FROM loans WHERE id = ?", loan), "20270201");

    const std::string request = SelectOnly(*form, 5, [](TXarPatActivItem& item) { return item.GetRequestStatus() != 2; });
    ASSERT_FALSE(request.empty());
    pick(acChangeRequestExpireDate, EncodeDate(2027, 3, 1));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "Please note that the request expiration date may be changed if an availability notice "
                              "is sent.");
    Click(*form, acChangeRequestExpireDate);
    EXPECT_EQ(stored("SELECT expires FROM requests WHERE id = ?", request), "20270301");

    ASSERT_TRUE(SelectAll(*form, 1));
    Click(*form, acExtractToFile);
    // The extract is the single entry, so neither date change went through the recorded dialogs.
    EXPECT_EQ(dialogs_->Calls, (std::vector<std::string>{"extract 3 P0021"}));
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, LostAndDamagedOpenProcessLostDamagedItemForTheFirstSelectedItem)
{
    LogIn();
    TCircPatInfoForm* form = Activity("P0021");
    for (const int command : {acLost, acDamaged}) {
        // Selected anew for each command, since the first one may have refreshed the list. The
        // barcode is read before the click for the same reason.
        ASSERT_TRUE(SelectAll(*form, 1));
        const std::string barcode = form->SelectedActivityItems().front()->GetItemBarcode();
        Click(*form, command);
        // The window made for the item, open or, when it finds the item
        // cannot be charged, already closing.
        TLostDamagedForm* window = nullptr;
        // Looks through all forms of the application and keeps the last match, as a window that is
        // already closing still counts.
        for (ui::TForm* made : ui::Application().Forms())
            if (auto* lostDamaged = dynamic_cast<TLostDamagedForm*>(made)) window = lostDamaged;
        ASSERT_NE(window, nullptr) << command;
        EXPECT_EQ(window->GetBarcode(), barcode);
        EXPECT_EQ(window->IsLost(), command == acLost);
        // Release puts off the destruction until events are processed. Both steps are needed
        // before the next round, or the window for acLost could be found again when looking for
        // the one for acDamaged.
        window->Release();
        ui::testing::ProcessEvents();
    }
}

TEST_F(PatInfoCommands, AStackRequestIsRenewedAndCancelledThroughItsWindows)
{
    LogIn();
    TCircPatInfoForm* form = Activity("P0021");
    ASSERT_TRUE(SelectAll(*form, 14));
    ASSERT_EQ(form->SelectedActivityItems().size(), 1u);
    const TXarPatActivItem& stack = *form->SelectedActivityItems().front();
    // The id and the question are built before the first click, because stack refers to an item of
    // the page and may not outlive a refresh.
    const std::string id = std::to_string(stack.GetStackRequestId());
    const std::string question = "Cancel stack request " + id + " - " + stack.GetTitle();
    Click(*form, acRenew);
    ASSERT_TRUE(SelectAll(*form, 14));
    // Answering No must stop the command before the dialog is called: Calls at the end holds one
    // cancellation, from the Yes below.
    Responder().ExpectMessage(ui::mrNo, question);
    Click(*form, acCancel);
    ASSERT_TRUE(SelectAll(*form, 14));
    Responder().ExpectMessage(ui::mrYes, question);
    Click(*form, acCancel);
    EXPECT_EQ(dialogs_->Calls, (std::vector<std::string>{"renew stack " + id, "cancel stack " + id}));
}

TEST_F(PatInfoCommands, BillChargesTheLoanAndMovesItToBilled)
{
    desk_->AddPatron("P0111", "Billed");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    // Forty days overdue, which places the loan in category 2; the loans due in five days
    // elsewhere are found in category 1.
    desk_->Lend("P0111", items[0], -40);
    LogIn();
    TCircPatInfoForm* form = Activity("P0111");
    ASSERT_TRUE(SelectAll(*form, 2));
    Click(*form, acBill);
    EXPECT_EQ(desk_->Int("SELECT COUNT(*) FROM fines f JOIN items i ON i.id = f.item"
                         " WHERE i.barcode = ? AND f.reason = 'Billed'",
                         items[0]),
              1);
    // The refreshed page shows the loan as billed.
    EXPECT_TRUE(SelectAll(*form, 3));
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ActivateSwitchesEverySelectedRequestOnAgain)
{
    desk_->AddPatron("P0112", "Suspended");
    const auto items = desk_->FreeItems(2);
    ASSERT_EQ(items.size(), 2u);
    for (const std::string& item : items) {
        const int64_t request = desk_->Circulation().AddRequest("P0112", item, 10000);
        // Switches the request off directly in the table, so the set-up does not depend on the
        // deactivate command.
        desk_->Sql([request](sqlite3* db) {
            server::TStatement off(db, "INSERT INTO request_flags(request, inactive) VALUES (?, 1)");
            off.Bind(1, request);
            off.Run();
        });
    }
    // Checks the starting point. Without it, the 0 expected at the end would also pass if no
    // request had ever been switched off.
    ASSERT_EQ(desk_->Int(kInactiveRequests, "P0112"), 2);
    LogIn();
    TCircPatInfoForm* form = Activity("P0112");
    ASSERT_TRUE(SelectAll(*form, 5));
    ASSERT_EQ(form->SelectedActivityItems().size(), 2u);
    Click(*form, acActive);
    EXPECT_EQ(desk_->Int(kInactiveRequests, "P0112"), 0);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ChangePickupLocSendsTheChosenLocationAndCancelSendsNothing)
{
    desk_->AddPatron("P0113", "Mover");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    desk_->Circulation().AddRequest("P0113", items[0], 10000);
    const std::string pickup = "SELECT r.pickup FROM requests r JOIN items i ON i.id = r.item WHERE i.barcode = ?";
    LogIn();
    TCircPatInfoForm* form = Activity("P0113");
    ASSERT_TRUE(SelectAll(*form, 5));
    Responder().ExpectForm("TLocationChangeForm", [](ui::TForm& window) {
        dynamic_cast<TLocationChangeForm&>(window).CancelBtn->Click();
    });
    Click(*form, acChangeRequestPkupLocation);
    // Cancel leaves the pickup at the 10000 the request was made with.
    EXPECT_EQ(desk_->Int(pickup, items[0]), 10000);

    ASSERT_TRUE(SelectAll(*form, 5));
    // Doubles as the loop's stop sign: the first location other than 10000 replaces the -1 and
    // ends the search. If the list offers no other, it stays -1 and the ASSERT_GT below fails
    // instead of the test passing on an unchanged pickup.
    int32_t chosen = -1;
    Responder().ExpectForm("TLocationChangeForm", [&chosen](ui::TForm& window) {
        auto& choose = dynamic_cast<TLocationChangeForm&>(window);
        // Preset with the request's own; another one is chosen.
        ASSERT_EQ(choose.GetSelectedLocation(), 10000);
        for (int i = 0; i < choose.LocationComboBox->GetItems().GetCount() && chosen < 0; ++i) {
            choose.LocationComboBox->SetItemIndex(i);
            if (choose.GetSelectedLocation() != 10000) chosen = choose.GetSelectedLocation();
        }
        choose.OKBtn->Click();
    });
    Click(*form, acChangeRequestPkupLocation);
    ASSERT_GT(chosen, 0);
    EXPECT_EQ(desk_->Int(pickup, items[0]), chosen);
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, NotesSaysItIsNotImplementedAndSendsNothing)
{
    LogIn();
    TCircPatInfoForm* form = Activity("P0021");
    ASSERT_TRUE(SelectAll(*form, 1));
    // The condition exists to give Int its one bound text. With "x" it is true for each row, so
    // this is the size of the whole log.
    const int64_t before = desk_->Int("SELECT COUNT(*) FROM translog WHERE ? <> ''", "x");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Modify notes not implemented.");
    // No category places the button; placed, it carries its command.
    ui::TButton* notes = form->GetCommandButton(acNotes);
    ASSERT_NE(notes, nullptr);
    // The handler takes the command from the button's tag, which this button would otherwise not
    // have.
    notes->SetTag(acNotes);
    form->ActivityCommandButtonClick(notes);
    // An unchanged log, together with no check-out lines, shows that the command stopped at the
    // message.
    EXPECT_EQ(desk_->Int("SELECT COUNT(*) FROM translog WHERE ? <> ''", "x"), before);
    EXPECT_TRUE(desk_->CheckOuts().empty());
    EXPECT_TRUE(form->GetEnabled());
}

TEST_F(PatInfoCommands, ARenewalFromAWindowOfServerBIsRenewedAtBWhileAIsCurrent)
{
    TCommandsDesk other;
    for (TCommandsDesk* desk : {desk_.get(), &other}) desk->AddPatron("P0110", "Twice");
    const auto items = desk_->FreeItems(1);
    ASSERT_EQ(items.size(), 1u);
    // The item was picked at the first desk and is lent by the same barcode at both, so a renewal
    // sent to the wrong server would succeed there and be noticed.
    for (TCommandsDesk* desk : {desk_.get(), &other}) desk->Lend("P0110", items[0], 5);
    LogIn();
    auto linkB = PatInfoLogIn(other.Port());
    // Makes the first server the current one while the form is opened on the second. Code that
    // asked for the current connection instead of the form's own would renew at the first.
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &link_->Connection(); });
    TCircPatInfoForm* form = Activity("P0110", &linkB->Connection());
    ASSERT_TRUE(SelectAll(*form, 1));
    Click(*form, acRenew);
    EXPECT_EQ(other.Renewals(items[0]), 1);
    // 0 means the loan exists here and was left alone; -1 would mean it had never been lent.
    EXPECT_EQ(desk_->Renewals(items[0]), 0);
    EXPECT_EQ(other.CheckOuts().size(), 1u);
    EXPECT_TRUE(desk_->CheckOuts().empty());
    // The form uses linkB's connection, and linkB and other are locals destroyed when the test
    // returns, before TearDown runs. The windows therefore have to go first.
    ReleasePatInfoWindows();
}

}  // namespace
}  // namespace halvex
