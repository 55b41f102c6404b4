// The Batch Item Editor against the stand-in server, headless: twenty
// barcodes saved in one run (one unknown, one locked by another client, one
// the last serviceable copy, with "Notify (and do not update)" on and off),
// the server checked afterwards (elements, statuses, no lock left), the
// report file written once per run; a long-overdue withdrawal list
// deleted; and the checks that stop a run before anything is sent.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/cat/items/batch_item_editor.h"
#include "client/cat/items/item_group_test_support.h"
#include "client/cat/items/item_status_report.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// The status code the server should hold once "Damaged" has been chosen in the status list and
// saved.
constexpr int kBatchDamaged = 5702;

// Adds to the demo-server fixture the steps a librarian would take in the editor. Tests set up
// items directly in the server's catalogue, work through the form's controls, and then check the
// catalogue or reread the item through a client connection.
class BatchEditorLoopback : public test::TBatchItemDemoTest {
protected:
    BatchEditorLoopback() : TBatchItemDemoTest("batch-editor") {}
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own delete of the form. The leftover form is
        // deleted here, ahead of the base class's teardown, so it does not outlive what that
        // teardown takes apart.
        if (TBatchItemEditorForm* open = TBatchItemEditorForm::FindOpen()) delete open;
        TBatchItemDemoTest::TearDown();
    }
    // A title of its own with count items at the main library.
    std::vector<std::pair<int64_t, std::string>> TitleWithItems(int count)
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"245", server::DataField("10", {{'a', "Twenty at once /"}})});
        // The id -1 asks for a new record, and the id returned ties the items below to this title.
        const int64_t title = Catalogue().StoreRecord(-1, server::BuildIso(record));
        std::vector<std::pair<int64_t, std::string>> items;
        for (int n = 1; n <= count; ++n) {
            server::TItemCopy copy;
            // The title's id is part of the barcode, so two calls within one test do not produce
            // the same barcodes. For title 412 and n 3 it is "393041203".
            copy.Barcode = "3930" + std::to_string(title) + "0" + std::to_string(n);
            copy.Location = copy.ShelfLocation = 10000;
            copy.Copy = n;
            // Both values are kept because the tests type barcodes into the form but look items up
            // on the server by id.
            items.emplace_back(Catalogue().StoreItem(-1, title, copy), copy.Barcode);
        }
        return items;
    }
    TBatchItemEditorForm* Editor(TConnection* connection = nullptr)
    {
        return Create<TBatchItemEditorForm>(&Application(), connection ? connection : connection_);
    }
    // Picks an entry by its text and then calls OnChange by hand, so the form reacts as it would
    // to a user's choice. Without that call, linked controls such as the shelf location would not
    // follow.
    static void Choose(TComboBox* combo, const std::string& text)
    {
        const int index = combo->GetItems().IndexOf(text);
        // ASSERT returns from this helper only, not from the calling test, so after a missing
        // entry the test goes on and later checks may fail as well.
        ASSERT_GE(index, 0) << text;
        combo->SetItemIndex(index);
        if (combo->OnChange) combo->OnChange(combo);
    }
    // Adds the barcodes one at a time through the edit box, the route a typed barcode takes, so
    // duplicates and unknown ones reach the list exactly as given.
    static void Enter(TBatchItemEditorForm* form, const std::vector<std::string>& barcodes)
    {
        for (const std::string& barcode : barcodes) {
            form->ItemIdEdit->SetText(barcode);
            form->AddBarcodeFromEdit();
        }
    }
    // Binary reading leaves "\r" in place on every platform, and it is removed here, so the lines
    // compare the same with either line end. A file that cannot be opened gives an empty list,
    // which the caller must check for.
    static std::vector<std::string> FileLines(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

};

TEST_F(BatchEditorLoopback, TwentyItemsChangedInOneRunAndNoLockLeft)
{
    // The notify round must come first. It leaves the demo title's last copy without a status, as
    // both rounds need at their start; the other round gives it one.
    for (const bool notify : {true, false}) {
        SCOPED_TRACE(notify ? "notify" : "no notify");
        // New items in each round, since the first round has already moved its own to the branch
        // library and given them a status.
        const auto items = TitleWithItems(17);
        const int64_t lastCopy = IdOf(demo_.LastCopyTitle, demo_.LastCopy);
        ASSERT_GT(lastCopy, 0);
        // Another librarian holds one of them.
        server::testing::TClient bobClient(server_.Port(), "bob", "builder");
        TConnection* bob = &bobClient.Connection();
        auto held = MakePartial<TItemRecord>();
        // Item 3 is the one bob holds. Its lock has to last through the whole run and the checks,
        // and is released only at the end of the round.
        held->SetItemID(static_cast<int32_t>(items[3].first));
        TRecordManager other(SearchConnectionOf(*bob), std::move(held), std::make_shared<TMessageSink>());
        other.OpenRecord();
        other.LockRecord();
        ASSERT_EQ(other.GetState(), rsLocked);

        TBatchItemEditorForm* form = Editor();
        EXPECT_FALSE(form->NotifyCheckBox->GetChecked());  // general 141 is 0 for the librarian
        form->NotifyCheckBox->SetChecked(notify);
        std::vector<std::string> barcodes;
        for (const auto& [id, barcode] : items) barcodes.push_back(barcode);
        // 17 items, the unknown barcode and the last copy make 19; the repeated first item brings
        // the run to 20. The unknown one goes into the middle, so the items after it prove that a
        // failure does not stop the run. Positions in items stay the same, so items[3] is still
        // the held one.
        barcodes.insert(barcodes.begin() + 5, "NO-SUCH-ITEM");
        barcodes.push_back(demo_.LastCopy);
        ASSERT_EQ(barcodes.size(), 19u);
        barcodes.push_back(items[0].second);  // twice: the second save of the run still applies
        Enter(form, barcodes);
        Choose(form->LocationCombo, "Branch Library");
        // Choosing a location sets the shelf location too, which is why both are expected to be
        // 10001 on the server later.
        EXPECT_EQ(form->ShelfLocationCombo->GetText(), "Branch Library");
        form->PriceEdit->SetText("12.5");
        form->NoteMemos[1]->SetText("Checked in the batch run");
        Choose(form->AddStatusCombo, "Damaged");
        Choose(form->AddLocationCombo, "Main Library");
        form->QueueAddStatus();
        ASSERT_EQ(form->GetQueue().size(), 1u);
        // Must be announced before SaveItems, because the warning appears during that call. Its
        // text is checked afterwards, since it contains the report's path.
        if (notify) Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "");
        form->SaveItems();
        EXPECT_TRUE(form->GetEnabled());
        // Items that failed count as processed too, so the label reaches the full 20 although two
        // could not be saved.
        EXPECT_EQ(form->ProgressLabel->GetCaption(), "20 of 20 records processed");
        // After the run the visible list is empty while the command itself is still in the queue.
        // The two are not in step at this point, so code that needs the commands must read
        // GetQueue and not the list box.
        EXPECT_EQ(form->QueueListBox->GetItems().GetCount(), 0);
        EXPECT_EQ(form->GetQueue().size(), 1u);
        if (notify) {
            ASSERT_EQ(Responder().Messages().size(), 1u);
            const std::string& notice = Responder().Messages()[0].text;
            EXPECT_NE(notice.find("were the last serviceable and were not updated"), std::string::npos) << notice;
            EXPECT_NE(notice.find(form->GetReportBuilder().GetReportPath()), std::string::npos) << notice;
        }

        // The server: every reachable item changed, the held one and the unknown one not.
        for (size_t i = 0; i < items.size(); ++i) {
            const auto stored = Catalogue().GetItem(items[i].first);
            ASSERT_TRUE(stored);
            // The lock was refused, so neither the location nor the status may have been applied,
            // not even in part.
            if (i == 3) {
                EXPECT_EQ(stored->Location, 10000);
                EXPECT_TRUE(Statuses(items[i].first).empty());
                continue;
            }
            EXPECT_EQ(stored->Location, 10001) << items[i].second;
            EXPECT_EQ(stored->ShelfLocation, 10001) << items[i].second;
            // Holds for item 0 as well: it was entered twice, yet it ends with one status and not
            // two.
            EXPECT_EQ(Statuses(items[i].first), std::vector<int>{kBatchDamaged}) << items[i].second;
            EXPECT_FALSE(Locked(items[i].first)) << items[i].second;
        }
        // Price and note are read back through a new record holding only the id, so what is
        // compared comes from the server and not from the form's own copy.
        auto reread = MakePartial<TItemRecord>();
        reread->SetItemID(static_cast<int32_t>(items[0].first));
        TRecordManager reader(SearchConnectionOf(*connection_), std::move(reread), std::make_shared<TMessageSink>());
        reader.OpenRecord();
        // The record was moved into the manager, so it can be reached only through it from here
        // on.
        auto* changed = dynamic_cast<TItemRecord*>(reader.GetRecord());
        ASSERT_NE(changed, nullptr);
        // The typed "12.5" is stored as 1250 hundredths.
        EXPECT_EQ(changed->ReadTag(14).AsInteger(), 1250);
        EXPECT_EQ(changed->GetStaffNote(), "Checked in the batch run");
        // This is where the two rounds differ: with notify the last copy is left without a status,
        // without it the copy gets "Damaged" like the others.
        EXPECT_EQ(Statuses(lastCopy), notify ? std::vector<int>{} : std::vector<int>{kBatchDamaged});
        EXPECT_FALSE(Locked(lastCopy));
        // The run clears its own locks but must leave bob's in place.
        EXPECT_TRUE(Locked(items[3].first));

        // The run's messages: the unknown barcode and the refused lock.
        ASSERT_NE(form->GetRunMessages(), nullptr);
        const std::vector<std::string> messages = form->GetRunMessages()->GetMessages();
        std::string all;
        for (const std::string& line : messages) all += line + "\n";
        EXPECT_NE(all.find("There is a problem with item barcode: NO-SUCH-ITEM. Please verify that the item record "
                           "exists in the database."),
                  std::string::npos)
            << all;
        // The refused lock is recognised by the item's id in the message, whereas the unknown
        // barcode is reported by its barcode.
        EXPECT_NE(all.find(std::to_string(items[3].first)), std::string::npos) << all;

        // The report: the last copy's line when it was left alone.
        std::vector<std::string> report = FileLines(form->GetReportBuilder().GetReportPath());
        ASSERT_FALSE(report.empty());
        // The heading names the window's connection and the report.
        ASSERT_GE(report.size(), 3u);
        // The file starts with a UTF-8 byte order mark, which stays attached to the first line
        // when it is read.
        EXPECT_EQ(report[0], "\xEF\xBB\xBF" + connection_->GetName());
        EXPECT_EQ(report[2], "Item Status Update Failures from Halvex Client Batch Item Editor");
        const auto heading = std::find_if(report.begin(), report.end(),
                                          [](const std::string& line) { return line.rfind("ACTION", 0) == 0; });
        // Must stop the test here: without a heading, heading + 1 below would step past the end of
        // the vector.
        ASSERT_NE(heading, report.end());
        // Drops everything up to and including the column heading, so that only the entries remain
        // to be counted. Without notify the report still has its heading but no entry.
        report.erase(report.begin(), heading + 1);
        ASSERT_EQ(report.size(), notify ? 1u : 0u);
        if (notify) {
            // The entry has fixed columns: the action at 0, the new status at 26, the item's
            // present status at 59 and the barcode from 98 to the end. Changing a column width in
            // the report means changing these offsets.
            EXPECT_EQ(report[0].substr(0, 3), "ADD");
            EXPECT_EQ(report[0].substr(26, 7), "Damaged");
            EXPECT_EQ(report[0].substr(59, 20), "Item has no statuses");
            EXPECT_EQ(report[0].substr(98), demo_.LastCopy);
        }
        other.UnlockRecord();
        delete form;
        // Removed so that the next round cannot pass by reading this round's report.
        std::filesystem::remove(TItemStatusReportBuilder::DefaultReportPath());
    }
}

// Runs the deletion twice, first refused and then confirmed, to show that the answer "No" keeps
// both the items and the withdrawal mode.
TEST_F(BatchEditorLoopback, ALongOverdueWithdrawalListIsDeletedAndTheControlsComeBack)
{
    TBatchItemEditorForm* form = Editor();
    // What the saved-list window hands over for "Long overdue December".
    ASSERT_TRUE(TBatchItemEditorForm::StartWithdrawal({demo_.OverdueItems[0], demo_.OverdueItems[1]},
                                                      "Long overdue December", "longOverdue"));
    EXPECT_TRUE(form->InWithdrawalMode());
    EXPECT_EQ(form->GetBarcodes(), form->WithdrawalBarcodes);
    EXPECT_EQ(form->SavedListNameValue->GetCaption(), "Long overdue December");
    // In withdrawal mode only deletion is offered: saving and adding barcodes are disabled, so the
    // list cannot drift from the one handed over.
    EXPECT_FALSE(form->SaveButton->GetEnabled());
    EXPECT_FALSE(form->ItemIdEdit->GetEnabled());
    EXPECT_FALSE(form->NotifyCheckBox->GetChecked());
    EXPECT_TRUE(form->DeleteButton->GetEnabled());
    // The ids are looked up now because a deleted item can no longer be found by its barcode. The
    // third overdue item is not on the list and serves as the control that must survive.
    const int64_t first = IdOf(demo_.OverdueTitle, demo_.OverdueItems[0]);
    const int64_t second = IdOf(demo_.OverdueTitle, demo_.OverdueItems[1]);
    const int64_t kept = IdOf(demo_.OverdueTitle, demo_.OverdueItems[2]);

    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete the specified item records from the database?");
    form->DeleteButtonClick();
    EXPECT_TRUE(form->InWithdrawalMode());
    EXPECT_TRUE(Catalogue().GetItem(first));

    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    form->DeleteButtonClick();
    // Nothing to say: the run's Messages window is gone with the run.
    if (TMsgDispForm* messages = form->GetRunMessages())
        for (const std::string& line : messages->GetMessages()) ADD_FAILURE() << line;
    EXPECT_EQ(form->GetRunMessages(), nullptr);
    EXPECT_FALSE(Catalogue().GetItem(first));
    EXPECT_FALSE(Catalogue().GetItem(second));
    EXPECT_TRUE(Catalogue().GetItem(kept));
    // The list's type "longOverdue" has to reach the server with the deletion; that the item is
    // gone would not show this.
    EXPECT_TRUE(server::WasDeletedLongOverdue(Catalogue(), first));
    EXPECT_TRUE(server::WasDeletedLongOverdue(Catalogue(), second));
    EXPECT_FALSE(form->InWithdrawalMode());
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(form->ItemIdEdit->GetEnabled());
    delete form;
}

// Covers a list with one good and one bad barcode: the good item is deleted all the same, and the
// failure is reported by barcode.
TEST_F(BatchEditorLoopback, OtherWithdrawalTypesAndFailuresNameTheBarcode)
{
    TBatchItemEditorForm* form = Editor();
    // Sets the list and its type directly and starts the mode with the button, the other way in
    // besides StartWithdrawal.
    form->WithdrawalBarcodes = {demo_.OverdueItems[2], "NO-SUCH-ITEM"};
    form->WithdrawalType = "discard";
    form->ProcessWithdrawalsButtonClick();
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    form->DeleteButtonClick();
    const int64_t kept = IdOf(demo_.OverdueTitle, demo_.OverdueItems[2]);
    // -1 means that the barcode no longer leads to an item, so the deletion went through.
    EXPECT_EQ(kept, -1);
    // The messages window is still there because the run had something to report; after a run
    // without messages GetRunMessages returns null.
    std::vector<std::string> lines = form->GetRunMessages()->GetMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " - Item barcode: NO-SUCH-ITEM");
    delete form;
}

// Each expected message is announced just before the click that should raise it, so the order of
// these steps also fixes the order in which the form makes its checks.
TEST_F(BatchEditorLoopback, ChecksBeforeARunAndTheQueueRules)
{
    TBatchItemEditorForm* form = Editor();
    EXPECT_EQ(form->GetCallNumberMode(), 2);
    // The code check comes first, even with an empty list.
    form->PACCodeCheckBox->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "If the Preservation and Conservation box is checked, you must select a code. ");
    form->SaveButtonClick();
    // The box is cleared again, otherwise the code check would keep hiding the check for an empty
    // list.
    form->PACCodeCheckBox->SetChecked(false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must first specify at least one item record for updating.");
    form->SaveButtonClick();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must first specify at least one item record for updating.");
    form->DeleteButtonClick();
    // Refused clicks must end before a run begins, and a run would have created this window.
    EXPECT_EQ(form->GetRunMessages(), nullptr);

    // Adding needs a status and a location, while deleting needs only a status, so the two
    // messages differ.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must select a status and location first!");
    form->QueueAddStatus();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must select a status!");
    form->QueueDeleteStatus();
    Choose(form->AddStatusCombo, "Missing");
    Choose(form->AddLocationCombo, "Main Library");
    form->QueueAddStatus();
    Choose(form->ModifyStatusCombo, "Damaged");
    Choose(form->ModifyLocationCombo, "Main Library");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Sorry, the selected status has already been added to the queue for updating!");
    form->QueueModifyStatus();
    Choose(form->DeleteStatusCombo, "Damaged");
    form->DeleteLatestCheckBox->SetChecked(true);
    form->QueueDeleteStatus();
    // The refused change leaves nothing behind: the list holds just the addition and the deletion,
    // in the order they were queued.
    ASSERT_EQ(form->QueueListBox->GetItems().GetCount(), 2);
    EXPECT_EQ(form->QueueListBox->GetItems()[0], "ADD\rNEW STATUS: Missing\rNEW LOCATION: Main Library");
    EXPECT_EQ(form->QueueListBox->GetItems()[1], "DELETE\rEXISTING STATUS: Damaged\rDELETE ONLY IF LATEST");
    form->QueueListBox->SetSelected(0, true);
    form->RemoveSelectedCommands();
    ASSERT_EQ(form->GetQueue().size(), 1u);
    EXPECT_EQ(form->GetQueue()[0]->GetName(), "DELETE");

    // An item URL opens only as a web or mail address.
    std::vector<std::string> opened;
    // Replaces the real shell call, so nothing is opened on the test machine and the addresses
    // passed on can be compared.
    SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A file address is dropped without a message: none is announced here, and it must not appear
    // in the opened list.
    form->ItemURLEdit->SetText("file:///etc/passwd");
    form->OpenItemURL();
    form->ItemURLEdit->SetText("https://catalogue.example.org/items/1");
    form->OpenItemURL();
    form->ItemURLEdit->SetText("");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "No item URL has been specified.");
    form->OpenItemURL();
    // The handler refers to the local list, so it has to be removed before the test ends and that
    // list is gone.
    SetShellOpenHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://catalogue.example.org/items/1"});
    delete form;
}

TEST_F(BatchEditorLoopback, PiecesAndPricesNoItemCanHoldAreRefusedAndAPriceReadsBackAsTyped)
{
    const auto items = TitleWithItems(2);
    TBatchItemEditorForm* form = Editor();
    Enter(form, {items[0].second, items[1].second});
    struct TCase {
        const char* Pieces;
        const char* Price;
        const char* Message;
    };
    // "-3.00" reads as an amount but is below 0, while "abc" is no amount at all; both lead to the
    // same message.
    const TCase refused[] = {
        {"-5", "", "Please enter a number of pieces from 1 to 9999."},
        {"two", "", "Please enter a number of pieces from 1 to 9999."},
        {"", "abc", "Please enter a price from 0 to 21474836.47."},
        {"", "-3.00", "Please enter a price from 0 to 21474836.47."},
    };
    for (const TCase& c : refused) {
        SCOPED_TRACE(std::string(c.Pieces) + " / " + c.Price);
        // Both edits are set in every round, so a bad value from the round before cannot cause the
        // refusal.
        form->PiecesEdit->SetText(c.Pieces);
        form->PriceEdit->SetText(c.Price);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Message);
        form->SaveButtonClick();
        // Checks in each round that the message really appeared, so a missing one is reported for
        // its own case.
        Responder().VerifyAndClear();
        EXPECT_EQ(form->GetRunMessages(), nullptr);  // no run began
        EXPECT_NE(form->ProgressLabel->GetCaption(), "2 of 2 records processed");
    }

    form->PiecesEdit->SetText("3");
    form->PriceEdit->SetText("7.25");
    form->SaveButtonClick();
    // The two barcodes were entered once, before the refusals, so a count of 2 also shows that a
    // refused save keeps the list.
    EXPECT_EQ(form->ProgressLabel->GetCaption(), "2 of 2 records processed");
    for (const auto& [id, barcode] : items) {
        auto reread = MakePartial<TItemRecord>();
        reread->SetItemID(static_cast<int32_t>(id));
        TRecordManager reader(SearchConnectionOf(*connection_), std::move(reread), std::make_shared<TMessageSink>());
        reader.OpenRecord();
        auto* changed = dynamic_cast<TItemRecord*>(reader.GetRecord());
        ASSERT_NE(changed, nullptr);
        // What "Item Information" shows: the price as it was typed.
        EXPECT_EQ(changed->GetPrice().Rescaled(2).ToString(), "7.25") << barcode;
        EXPECT_EQ(changed->GetPieceCount(), 3) << barcode;
    }
    delete form;
}

// A saved price shows in the home currency's layout, the form the window
// opened with and Item Information shows, not as it was typed.
TEST_F(BatchEditorLoopback, ASavedPriceShowsInTheHomeCurrencysLayout)
{
    TCurrencyController controller;
    TCurrencyFormat* euro = controller.GetFormats().Add();
    euro->SetCurrencyCode("EUR");
    euro->SetCurrencySymbol("€");
    euro->SetDecimalSeparator(",");
    euro->SetThousandSeparator(".");
    euro->SetDecimalDigits(2);
    euro->SetGroupingSize(3);
    euro->SetLeadingZero(true);
    euro->SetCurrencyFormat(3);
    euro->SetNegativeCurrencyFormat(8);
    controller.SetDefaultCurrency("EUR");
    // Has to be installed before the editor is created, because the window already shows its zero
    // price in this layout when it opens.
    InstallSharedCurrencyController(&controller);
    // Takes the controller out again however the test ends. It is declared after the controller
    // and therefore destroyed first, so the shared pointer does not outlast the object it points
    // to.
    struct TUninstall {
        ~TUninstall() { InstallSharedCurrencyController(nullptr); }
    } uninstall;
    const auto items = TitleWithItems(1);
    TBatchItemEditorForm* form = Editor();
    EXPECT_EQ(form->PriceEdit->GetText(), "0,00 €");
    Enter(form, {items[0].second});
    // Typed with a point although the layout uses a comma and has the point between thousands; it
    // must still be read as twelve and a half, not as 125.
    form->PriceEdit->SetText("12.5");
    form->SaveButtonClick();
    EXPECT_EQ(form->ProgressLabel->GetCaption(), "1 of 1 records processed");
    EXPECT_EQ(form->PriceEdit->GetText(), "12,50 €");
    delete form;
}

// A price and nothing else: every copy keeps its own request and loan rules
// (and so its circulation status) as they were.
TEST_F(BatchEditorLoopback, APriceAloneLeavesEachCopysCirculationRules)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"245", server::DataField("10", {{'a', "Three rules /"}})});
    const int64_t title = Catalogue().StoreRecord(-1, server::BuildIso(record));
    struct TCopy {
        const char* Flags;
        int LoanPeriod;
    };
    // The copies are one under the general loan rules, one with its own period of 0 and one with
    // its own period of 14 days. If the form's unset controls were written as defaults, at least
    // one of them would change.
    const TCopy copies[] = {{"YNNNN", 0}, {"NNYNN", 0}, {"NNYNN", 14}};
    std::vector<std::pair<int64_t, std::string>> items;
    for (int n = 0; n < 3; ++n) {
        server::TItemCopy copy;
        copy.Barcode = "3931" + std::to_string(title) + "0" + std::to_string(n);
        copy.Location = copy.ShelfLocation = 10000;
        copy.Copy = n + 1;
        copy.Flags = copies[n].Flags;
        copy.LoanPeriod = copies[n].LoanPeriod;
        items.emplace_back(Catalogue().StoreItem(-1, title, copy), copy.Barcode);
    }
    TBatchItemEditorForm* form = Editor();
    // Nothing of the circulation rules is chosen when the window opens.
    EXPECT_FALSE(form->UseMatrixRadio->GetChecked());
    EXPECT_FALSE(form->UseLoanPeriodRadio->GetChecked());
    EXPECT_EQ(form->AllowRequestCheckBox->GetState(), TCheckBoxState::cbGrayed);
    Enter(form, {items[0].second, items[1].second, items[2].second});
    form->PriceEdit->SetText("12.50");
    form->SaveButtonClick();
    EXPECT_EQ(form->ProgressLabel->GetCaption(), "3 of 3 records processed");
    // The price must have changed on every copy while flags and loan period match the values
    // stored at the start, which shows that the save did happen and still left the rules alone.
    for (int n = 0; n < 3; ++n) {
        auto reread = MakePartial<TItemRecord>();
        reread->SetItemID(static_cast<int32_t>(items[n].first));
        TRecordManager reader(SearchConnectionOf(*connection_), std::move(reread), std::make_shared<TMessageSink>());
        reader.OpenRecord();
        auto* changed = dynamic_cast<TItemRecord*>(reader.GetRecord());
        ASSERT_NE(changed, nullptr);
        SCOPED_TRACE(items[n].second);
        EXPECT_EQ(changed->GetPrice().Rescaled(2).ToString(), "12.50");
        EXPECT_EQ(changed->GetFlags(), copies[n].Flags);
        EXPECT_EQ(changed->GetLoanPeriod(), copies[n].LoanPeriod);
    }
    delete form;
}

// The editor keeps one Messages window hidden on purpose: no lookup of open
// windows hands it out, closed once shown it is hidden again (not freed),
// and it goes with the editor.
TEST_F(BatchEditorLoopback, ItsHiddenMessagesWindowIsKeptOnPurposeAndGoesWithIt)
{
    // Counts all of the application's forms, hidden ones included, which FindFormByClass leaves
    // out. That tells a hidden window from one that was freed.
    const auto messageWindows = [] {
        int count = 0;
        for (TForm* window : Application().Forms()) count += dynamic_cast<TMsgDispForm*>(window) != nullptr;
        return count;
    };
    TBatchItemEditorForm* form = Editor();
    form->Show();
    TMsgDispForm* sink = form->GetMessageSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_FALSE(sink->GetVisible());
    EXPECT_TRUE(sink->IsKeptHidden());
    EXPECT_EQ(FindFormByClass("TMsgDispForm"), nullptr);
    sink->Show();
    sink->Close();
    // Closing may finish its work only when events are processed, so the count below is taken
    // afterwards; a freed window would make it 0.
    ProcessEvents();
    ASSERT_EQ(messageWindows(), 1);
    EXPECT_FALSE(sink->GetVisible());
    EXPECT_EQ(FindFormByClass("TMsgDispForm"), nullptr);
    // Closing frees the editor and its messages window once events have run, so neither form nor
    // sink may be used below and there is no delete.
    form->Close();
    ProcessEvents();
    EXPECT_EQ(TBatchItemEditorForm::FindOpen(), nullptr);
    EXPECT_EQ(messageWindows(), 0);
}

TEST_F(BatchEditorLoopback, NotifyStartsCheckedWhereGeneral141IsOne)
{
    server::testing::TClient irisClient(server_.Port(), "iris", "register");
    TConnection* iris = &irisClient.Connection();
    // The parameters must be there before the editor is created, because the box gets its starting
    // state from them at that moment.
    iris->RequestParameters(pkGeneral, {});
    TBatchItemEditorForm* form = Editor(iris);
    EXPECT_TRUE(form->NotifyCheckBox->GetChecked());
    delete form;
    // A deleted editor must also drop out of FindOpen, or the next lookup would return a dead
    // window.
    EXPECT_EQ(TBatchItemEditorForm::FindOpen(), nullptr);
}

}  // namespace
}  // namespace halvex
