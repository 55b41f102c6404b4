// Uploading and processing the station's file through the real connection
// to the stand-in's offline service: what is sent, the names the file
// takes, what the server keeps and applies, and what staff are told.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/offline_transaction_managers.h"
#include "client/circ/offline/tarvik_errors_warnings.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/xar_message.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace offline_testing;

// The visible message window's lines; closes it.
std::vector<std::string> TakeMessages()
{
    // Stays empty when no message window is visible, so tests also use an empty result to show
    // that an upload left no report on screen.
    std::vector<std::string> lines;
    for (TForm* form : Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible()) {
            // This assigns and does not append: if several windows were visible, each would be
            // closed but only the lines of the last one in the form list would be returned.
            lines = messages->GetMessages();
            messages->Close();
        }
    // Runs after the loop, so events that follow from the closing are handled when the form list
    // is no longer being walked.
    ProcessEvents();
    return lines;
}

class OfflineUploadLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The managers in these tests are built without arguments, so this global handler is what
        // leads them to the desk's connection.
        SetConnectionHandler(&desk_.Handler());
    }
    void TearDown() override
    {
        // The handler belongs to desk_, which is destroyed after TearDown, so the global pointer
        // is cleared while the handler still exists.
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    // With a failure, `said` is what follows the failure message: where
    // the upload looked.
    bool Upload(bool expectSuccess, const std::string& said = {})
    {
        // The responder goes on collecting texts, and a test may upload several times. Clearing
        // here makes the last text below belong to this upload.
        Responder().ClearMessages();
        // One box is answered with OK and its text is left open here, because the checks below
        // compare it in a way that depends on the expected outcome.
        Responder().ExpectMessage(mrOk, {});
        TOfflineTransactionReceiveManager manager;
        const bool result = manager.ReceiveTransactions();
        Responder().VerifyAndClear();
        // If no box came up, the text is empty and the comparisons below fail with a readable
        // message, where back() on an empty list would be undefined.
        const std::string text = Responder().Messages().empty() ? "" : Responder().Messages().back().text;
        if (expectSuccess) {
            EXPECT_EQ(text, GetNewMessage("UploadOfflineTransactionSuccess"));
        } else {
            const std::string failure = GetNewMessage("UploadOfflineTransactionFailure");
            // A search that may only match at position 0 is a prefix test. Whatever follows the
            // failure message is accepted unless the caller gives `said`.
            EXPECT_EQ(text.rfind(failure, 0), 0u) << text;
            if (!said.empty()) { EXPECT_EQ(text, failure + "\n\n" + said); }
        }
        // The result is handed back unchecked: expectSuccess governs only the text, so callers
        // wrap the call in their own EXPECT_TRUE or EXPECT_FALSE.
        return result;
    }
    std::string Trans() const { return folder_.File("TransA.DAT"); }

    TOfflineFolder folder_{"offlineupload"};
    TOfflineDesk desk_;
    const std::string first_ = Line(0, "20261217090000", 10000, "alice");
    // Members are initialised in the order they are declared. This one asks desk_ for a barcode
    // and second_ builds its line from it, so desk_, item_ and second_ must keep this order.
    const std::string item_ = desk_.ItemBarcodes(1)[0];
    const std::string second_ = Line(2, "20261217090500", 10000, "alice", "P0001;" + item_ + ";1");
};

TEST_F(OfflineUploadLoopback, TwoLinesGoUpWithCrLfAndTheFileTakesItsDatedName)
{
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    EXPECT_TRUE(Upload(true));
    // A single entry means both lines travelled as one file. The lines were appended without line
    // ends, so the CR LF after each, the last one included, is checked here too.
    EXPECT_EQ(desk_.Uploads(), std::vector<std::string>{first_ + "\r\n" + second_ + "\r\n"});
    const std::vector<std::string> names = folder_.Names("TransA");
    ASSERT_EQ(names.size(), 1u);
    // Matches a name such as TransA_20261217.0905.DAT. As it is the one name found, TransA.DAT
    // itself is gone: the file was renamed and not copied.
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(TransA_\d{8}\.\d{4}\.DAT)"))) << names[0];
    EXPECT_EQ(Slurp(folder_.File(names[0])), first_ + "\r\n" + second_ + "\r\n");
    // Nothing left: the next upload sends nothing and says where it looked.
    EXPECT_FALSE(Upload(false, "There is no transaction file " + Trans() + " to upload."));
    // Still the one upload from before, so the failed attempt did not send an empty file.
    EXPECT_EQ(desk_.Uploads().size(), 1u);
}

TEST_F(OfflineUploadLoopback, AStationThatNamesNoFileSendsNothing)
{
    // Settings without a value means that no settings file exists at all, which differs from a
    // file whose station is empty. Said is the exact text expected after the failure message.
    struct TCase {
        const char* What;
        std::optional<std::string> Settings;
        std::string Said;
    };
    // A missing settings file and an empty station are told to staff in the same words, so two
    // cases share this text.
    const std::string noStation = "The settings file " + folder_.File("Tarvik.INI") + " names no station.";
    const TCase cases[] = {
        {"no settings file", std::nullopt, noStation},
        {"an empty station", "[MAIN]\r\nstation=\r\n", noStation},
        {"a station leaving the folder", "[MAIN]\r\nstation=../x\r\n",
         "The station \"../x\" cannot name a transaction file."},
    };
    // A file the bad station would name if it were joined blindly.
    fs::create_directories(folder_.Path() + "/../x");
    WriteFile(folder_.File("Trans../x.DAT"), first_ + "\r\n");
    // This is the name an empty station would give: "Trans" + "" + ".DAT". The check after the
    // loop that its content is unchanged shows that it was not taken for a station's file.
    WriteFile(folder_.File("Trans.DAT"), first_ + "\r\n");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Removes what the previous case wrote, so that the case without settings really runs
        // without a file, wherever it stands in the list.
        fs::remove(folder_.File("Tarvik.INI"));
        if (c.Settings) folder_.WriteSettings(*c.Settings);
        EXPECT_FALSE(Upload(false, c.Said));
        // The list of uploads grows over the whole test, so this also covers the cases that ran
        // before.
        EXPECT_TRUE(desk_.Uploads().empty());
    }
    EXPECT_EQ(Slurp(folder_.File("Trans.DAT")), first_ + "\r\n");
}

TEST_F(OfflineUploadLoopback, AnUnreadableLineIsListedAsFailedAndTheGoodLinesAreApplied)
{
    folder_.SetStation("A");
    const std::vector<std::string> items = desk_.ItemBarcodes(2);
    // The time has 10 digits where a full one, such as 20261217090500, has 14. That alone makes
    // the line unreadable as a transaction.
    const std::string damaged = "2;2026121709;10000;alice;P0001";
    const std::string third = Line(2, "20261217091000", 10000, "alice", "P0001;" + items[1] + ";1");
    const std::string lent = Line(2, "20261217090500", 10000, "alice", "P0001;" + items[0] + ";1");
    // The bad lines are the third and fourth of five, with a good line after them. This shows that
    // reading goes on past a bad line, and that the reported numbers count from 1 over good and
    // bad lines alike.
    WriteFile(Trans(), first_ + "\r\n" + lent + "\r\n" + damaged + "\r\nnot a transaction\r\n" + third + "\r\n");
    const std::string success = GetNewMessage("UploadOfflineTransactionSuccess");
    Responder().ExpectMessage(mrOk, {});
    TOfflineTransactionReceiveManager manager;
    // Called directly because Upload(true) wants the bare success message, while here the box also
    // carries remarks on the unread lines.
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    // Taken: the success box alone, saying which lines were not read.
    ASSERT_EQ(Responder().Messages().size(), 1u);
    const std::string said = Responder().Messages()[0].text;
    const std::string listed = ". It is listed under View Failed Transactions.";
    EXPECT_EQ(said, success + "\n\nLine 3 from station A could not be read as a transaction and was not applied: " +
                        damaged + listed +
                        "\n\nLine 4 from station A could not be read as a transaction and was not applied: "
                        "not a transaction" + listed);
    EXPECT_TRUE(TakeMessages().empty());
    // The station's file is done with: what Tarvik writes next starts anew.
    EXPECT_FALSE(fs::exists(Trans()));

    TOfflineTransactionProcessManager process;
    // A location of -1 takes the lines of all locations.
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    // The two loans come from the second and fifth lines, one on each side of the damaged ones.
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[0]), "P0001");
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[1]), "P0001");
    TTarvikErrorsWarningsManager errors;
    ASSERT_TRUE(errors.LoadErrors(desk_.Connection()));
    const TTarvikEntries failed = errors.GetErrors(false);
    ASSERT_EQ(failed.size(), 2u);
    ASSERT_EQ(failed[0]->GetMessages().size(), 1u);
    EXPECT_NE(failed[0]->GetMessages()[0].find("Line 3"), std::string::npos);
    EXPECT_NE(failed[0]->GetMessages()[0].find(damaged), std::string::npos);
    // Location and transaction type are still read from the damaged line, since only its time is
    // cut short.
    EXPECT_EQ(failed[0]->GetLocation(), 10000);
    EXPECT_EQ(failed[0]->GetTransactionType(), 2);
    EXPECT_NE(failed[1]->GetMessages()[0].find("not a transaction"), std::string::npos);
    // Found near its neighbours: listed with the library's failures.
    EXPECT_EQ(failed[1]->GetLocation(), 10000);
}

// A damaged line lists what of it can be read: the patron, the item and
// the time it was written, not the upload's.
TEST_F(OfflineUploadLoopback, AFailedLineKeepsItsReadableFields)
{
    folder_.SetStation("A");
    // The time has 12 digits, so the seconds are missing. It is listed as 2026-12-17 09:15:00,
    // with the seconds filled in as zero.
    const std::string damaged = "2;202612170915;10000;alice;P0015;39500001030;1";
    // The good first line is needed: a file without a single transaction is refused as a whole,
    // and then no failed line would be listed.
    WriteFile(Trans(), first_ + "\r\n" + damaged + "\r\n");
    Responder().ExpectMessage(mrOk, {});
    TOfflineTransactionReceiveManager manager;
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    // Nothing has been processed at this point. A line that cannot be read is listed as soon as
    // the file is received.
    TTarvikErrorsWarningsManager errors;
    ASSERT_TRUE(errors.LoadErrors(desk_.Connection()));
    const TTarvikEntries failed = errors.GetErrors(false);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->GetPatronBarcode(), "P0015");
    EXPECT_EQ(failed[0]->GetItemBarcode(), "39500001030");
    EXPECT_EQ(failed[0]->GetTimestamp(), "2026-12-17 09:15:00");
}

TEST_F(OfflineUploadLoopback, AFileWithoutOneTransactionIsRefusedAndStays)
{
    folder_.SetStation("A");
    const std::string text = "not a transaction\r\n2;2026121709;10000;alice;P0001\r\n";
    WriteFile(Trans(), text);
    TOfflineTransactionReceiveManager manager;
    EXPECT_FALSE(manager.ReceiveTransactions());  // no failure box: the diagnostics say it
    const std::vector<std::string> messages = TakeMessages();
    // One message for each of the two lines and one that sums up.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("Line 1 could not be read"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Line 2 could not be read"), std::string::npos) << messages[1];
    EXPECT_EQ(messages[2], "None of the file's lines is a transaction, so nothing of it was kept.");
    // The refused file is back under its own name with the same bytes, so staff can look at it and
    // Tarvik can go on appending to it.
    EXPECT_EQ(Slurp(Trans()), text);
    EXPECT_EQ(folder_.Names("TransA"), std::vector<std::string>{"TransA.DAT"});
    EXPECT_TRUE(desk_.Uploads().empty());
}

TEST_F(OfflineUploadLoopback, TheUploadsReportOutlivesALossOfTheConnectionToldMeanwhile)
{
    // The loss is told from the message loop of any box the upload shows; a
    // report bound to the connection was closed and freed under the upload.
    folder_.SetStation("A");
    WriteFile(Trans(), "not a transaction\r\n");
    TOfflineTransactionReceiveManager manager;
    EXPECT_FALSE(manager.ReceiveTransactions());
    TMsgDispForm* report = nullptr;
    for (TForm* form : Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible()) report = messages;
    ASSERT_NE(report, nullptr);
    // The report is tied to no connection, which is why the loss handed out below has no claim on
    // it.
    EXPECT_EQ(report->GetConnection(), nullptr);
    // Plays the loss by hand: the error names the desk's connection and is given to each
    // THalvexForm on screen, the report included if it is one.
    TXarCloseError lost("The server has closed the connection.", desk_.Connection());
    for (TForm* form : Screen().GetForms())
        if (auto* window = dynamic_cast<THalvexForm*>(form)) window->APIErrorHandler(lost);
    // Lets a close or release that was put off take place now, so that it cannot slip past the
    // checks that follow.
    ProcessEvents();
    const auto forms = Screen().GetForms();
    // The address is looked up in a fresh list before the report is used again. Had the window
    // been freed, the pointer would dangle, so the ASSERT must come before GetVisible.
    ASSERT_NE(std::find(forms.begin(), forms.end(), report), forms.end());
    EXPECT_TRUE(report->GetVisible());
    // One message for the unreadable line and one for the refusal of the file, both still there to
    // be read.
    EXPECT_EQ(TakeMessages().size(), 2u);
}

TEST_F(OfflineUploadLoopback, AFileSentAgainWithNewLinesAppliesOnlyTheNewOnes)
{
    // A processed file put back (a backup restored) with two lines added:
    // the payment is booked once, the new loans go in.
    folder_.SetStation("A");
    const std::vector<std::string> items = desk_.ItemBarcodes(2);
    const std::string pay = Line(5, "20261217090000", 10000, "alice", "P0006;100");
    // Three transactions: first_ and the same payment twice. This is the number the second upload
    // must report as received before.
    const std::string old = first_ + "\r\n" + pay + "\r\n" + pay + "\r\n";
    WriteFile(Trans(), old);
    EXPECT_TRUE(Upload(true));
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    // Runs the query anew at each call, so the sums before and after the second processing can be
    // compared. IFNULL turns a patron without payments into 0.
    const auto paid = [&] {
        return desk_.Texts("SELECT IFNULL(SUM(amount), 0) FROM account_tx WHERE kind = 'payment' AND patron ="
                           " (SELECT id FROM patrons WHERE barcode = 'P0006')");
    };
    // Two equal lines are two payments.
    EXPECT_EQ(paid(), std::vector<std::string>{"200"});

    const std::string added = Line(2, "20261217091000", 10000, "alice", "P0001;" + items[0] + ";1") + "\r\n" +
                              Line(2, "20261217091100", 10000, "alice", "P0001;" + items[1] + ";1") + "\r\n";
    // The old three lines come first and unchanged, followed by the two loans, so the server has
    // to tell known lines from new ones within one file.
    WriteFile(Trans(), old + added);
    // Drops the box of the first upload, so that the count of one below is about this upload
    // alone.
    Responder().ClearMessages();
    Responder().ExpectMessage(mrOk, {});
    TOfflineTransactionReceiveManager manager;
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("3 transactions of this file were received before"),
              std::string::npos)
        << Responder().Messages()[0].text;
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    // Booking the old lines again would have made this 400.
    EXPECT_EQ(paid(), std::vector<std::string>{"200"});
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[0]), "P0001");
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[1]), "P0001");
    // Three lines from the first processing and two from the second, 3 + 2 = 5. Applying the whole
    // second file would have given 8.
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 5);
}

TEST_F(OfflineUploadLoopback, TwoUploadsInOneMinuteKeepTwoFiles)
{
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    EXPECT_TRUE(Upload(true));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    EXPECT_TRUE(Upload(true));
    const std::vector<std::string> names = folder_.Names("TransA");
    ASSERT_EQ(names.size(), 2u);
    // Joined because the order in which the two names are listed does not matter here, only that
    // neither upload overwrote the other.
    std::string both = Slurp(folder_.File(names[0])) + Slurp(folder_.File(names[1]));
    EXPECT_NE(both.find(first_), std::string::npos);
    EXPECT_NE(both.find(second_), std::string::npos);
    // In one minute one of the names carries "-2".
    if (names[0].substr(0, 20) == names[1].substr(0, 20)) {
        // The 20 characters compared are "TransA_" (7), the date (8), the dot (1) and the time
        // (4), so equal ones mean the same minute. If the minute turned between the uploads, the
        // names differ by themselves and no suffix is looked for.
        const std::regex second(R"(TransA_\d{8}\.\d{4}-2\.DAT)");
        EXPECT_TRUE(std::regex_match(names[0], second) || std::regex_match(names[1], second))
            << names[0] << " " << names[1];
    }
}

TEST_F(OfflineUploadLoopback, AFileLeftStagedGoesFirstAndCountsOnce)
{
    // The server took the file, then the client died before its rename: the
    // staged copy is all that is left, and Tarvik has started a new file.
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    EXPECT_TRUE(Upload(true));
    // The dated name goes on with the year after the underscore, hence the "2" in the prefix.
    const std::string dated = folder_.Names("TransA_2")[0];
    // Giving the kept file its staged name again recreates the state in which the client died.
    fs::rename(folder_.File(dated), TOfflineTransactionReceiveManager::StagedName(Trans()));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));

    TOfflineTransactionReceiveManager manager;
    Responder().ClearMessages();
    Responder().ExpectMessage(mrOk, {});
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    // Taken both times: the success box says what was had before, and no
    // message window stands beside it.
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text.rfind(GetNewMessage("UploadOfflineTransactionSuccess"), 0), 0u);
    EXPECT_NE(Responder().Messages()[0].text.find("received before"), std::string::npos);
    // Two files went: the remark names the one had before.
    EXPECT_NE(Responder().Messages()[0].text.find(TOfflineTransactionReceiveManager::StagedName(Trans()) +
                                                  ": This transaction file was received before"),
              std::string::npos)
        << Responder().Messages()[0].text;
    EXPECT_TRUE(TakeMessages().empty());
    // The staged file was sent twice but appears once: the server did not keep a second copy of
    // what it already held.
    EXPECT_EQ(desk_.Uploads(), (std::vector<std::string>{first_ + "\r\n", second_ + "\r\n"}));
    // Both files have ended under dated names of their own, the staged one included.
    EXPECT_EQ(folder_.Names("TransA").size(), 2u);
    EXPECT_FALSE(fs::exists(TOfflineTransactionReceiveManager::StagedName(Trans())));

    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    // Counts open loans of the item, to show in the loan table itself that the line was applied
    // one time.
    EXPECT_EQ(desk_.Texts("SELECT COUNT(*) FROM loans WHERE returned_at IS NULL AND item = "
                          "(SELECT id FROM items WHERE barcode = '" +
                          item_ + "')"),
              std::vector<std::string>{"1"});
}

TEST_F(OfflineUploadLoopback, ProcessingALocationLeavesTheOthersAndAllLocationsTakesThem)
{
    folder_.SetStation("A");
    const std::vector<std::string> items = desk_.ItemBarcodes(2);
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261217090000", 10000, "alice", "P0001;" + items[0] + ";1")));
    // One station's file may hold lines of several locations. This one belongs to 20000 and the
    // line before it to 10000.
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261217090100", 20000, "alice", "P0002;" + items[1] + ";1")));
    EXPECT_TRUE(Upload(true));
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(20000, true, 30, 9, false));
    // One of the two lines has been applied. The other stays with the server and is taken by the
    // later run over all locations.
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 1);
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[1]), "P0002");
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[0]), "P0001");
    // Each line once: a second run finds nothing new.
    const std::vector<std::string> loans = desk_.Texts("SELECT COUNT(*) FROM loans");
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Texts("SELECT COUNT(*) FROM loans"), loans);
}

TEST_F(OfflineUploadLoopback, ARenewalNeverShortensALoan)
{
    folder_.SetStation("A");
    const std::string item = desk_.ItemBarcodes(1)[0];
    // Lent until a chosen day far off, then renewed: the later date stays.
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261217090000", 10000, "alice",
                                                "P0001;" + item + ";3;20270301180000")));
    ASSERT_TRUE(AppendStationLine(Trans(), Line(3, "20261218090000", 10000, "alice", "P0001;" + item + ";1")));
    EXPECT_TRUE(Upload(true));
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    const std::string loan = "SELECT %s FROM loans WHERE returned_at IS NULL AND item = (SELECT id FROM items"
                             " WHERE barcode = '" + item + "')";
    const auto column = [&](const std::string& name) {
        // Works on a copy, so that the placeholder is still in `loan` for the next column.
        std::string sql = loan;
        sql.replace(sql.find("%s"), 2, name);
        return desk_.Texts(sql);
    };
    // Shows that the renewal was really applied. Without this, a renewal that was simply skipped
    // would also leave the later date in place.
    ASSERT_EQ(column("renewals"), std::vector<std::string>{"1"});
    ASSERT_EQ(column("due_at").size(), 1u);
    // Only the date is compared, the first eight characters of 20270301180000. The time of day is
    // left open.
    EXPECT_EQ(column("due_at")[0].substr(0, 8), "20270301") << column("due_at")[0];
}

TEST_F(OfflineUploadLoopback, ACheckOutThatEndsAnOverdueLoanChargesWhatACheckInWould)
{
    folder_.SetStation("A");
    const std::string item = desk_.ItemBarcodes(1)[0];
    // Lent to P0002 twice for the same 44 days: the first loan ends with a
    // check-in, the second with a check-out to P0001.
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261101090000", 10000, "alice", "P0002;" + item + ";1")));
    // 1 November to 15 December is 44 days, as is 16 December to 29 January for the second loan,
    // so the two fines have to come out equal.
    ASSERT_TRUE(AppendStationLine(Trans(), Line(1, "20261215090000", 10000, "alice", item)));
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261216090000", 10000, "alice", "P0002;" + item + ";1")));
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20270129090000", 10000, "alice", "P0001;" + item + ";1")));
    EXPECT_TRUE(Upload(true));
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    // Ordered by id, so the fine from the check-in comes first and the one from the check-out
    // second.
    const std::vector<std::string> fines =
        desk_.Texts("SELECT p.barcode || ' ' || f.amount FROM fines f JOIN patrons p ON p.id = f.patron"
                    " WHERE f.item = (SELECT id FROM items WHERE barcode = '" + item + "') ORDER BY f.id");
    ASSERT_EQ(fines.size(), 2u);
    EXPECT_EQ(fines[0].rfind("P0002 ", 0), 0u) << fines[0];
    // Without this, two fines of zero would satisfy the comparison below.
    EXPECT_NE(fines[0], "P0002 0");
    // Patron and amount are compared together: the second fine falls on P0002, who had the item,
    // and not on P0001, who takes it next.
    EXPECT_EQ(fines[1], fines[0]);
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(item), "P0001");
}

TEST_F(OfflineUploadLoopback, FilesTarvikClearedAreOfferedAndUploadedOnce)
{
    folder_.SetStation("A");
    const std::string cleared = folder_.File("TransA_cleared_20261217080000.DAT");
    WriteFile(cleared, first_ + "\r\n");
    // Has the same form of name except for the station letter. Neither the question nor the list
    // of uploads below has room for it.
    WriteFile(folder_.File("TransB_cleared_20261217080000.DAT"), first_ + "\r\n");  // another station's
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    Responder().ClearMessages();
    Responder()
        .ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                       "Tarvik cleared a transaction file of this station that was never uploaded:\n" + cleared +
                           "\n\nUpload it now?")
        .ExpectMessage(mrOk, GetNewMessage("UploadOfflineTransactionSuccess"));
    TOfflineTransactionReceiveManager manager;
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    // The station's current file goes first and the cleared one after it, although the cleared one
    // holds the earlier line.
    EXPECT_EQ(desk_.Uploads(), (std::vector<std::string>{second_ + "\r\n", first_ + "\r\n"}));
    EXPECT_FALSE(fs::exists(cleared));
    // The cleared file keeps its content and gets "_uploaded" in front of the extension, which
    // tells it apart from one still to be offered.
    EXPECT_EQ(Slurp(folder_.File("TransA_cleared_20261217080000_uploaded.DAT")), first_ + "\r\n");
    // Offered once: the next upload finds nothing of it.
    EXPECT_FALSE(Upload(false));
    EXPECT_EQ(desk_.Uploads().size(), 2u);
}

TEST_F(OfflineUploadLoopback, AServerGoneDuringAnUploadEndsTheConnectionAndTheFileGoesUpOnceAfterReconnecting)
{
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    TConnection* lost = desk_.Connection();
    std::vector<std::string> notices;
    // Stands in for the main window: it notes the text of an error and then frees the connection.
    // TXarDestroy is passed over first, so that notice is not recorded and frees nothing.
    lost->OnNotice = [&](TConnection* connection, std::unique_ptr<TXarMessage> notice) {
        if (dynamic_cast<TXarDestroy*>(notice.get())) return;
        if (auto* error = dynamic_cast<TXarError*>(notice.get())) notices.push_back(error->GetText());
        desk_.Handler().FreeConnection(connection);  // as the main window does
    };
    // Stopped before the upload starts and without any polling in between, so it is the upload
    // itself that first meets the loss.
    desk_.Server().Server().Stop();
    TOfflineTransactionReceiveManager manager;
    Responder().ClearMessages();
    // Two boxes are expected: first what came in place of the service's answer, then the general
    // failure message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Receieved TXarCloseError instead of an Offline Transaction Service response");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, GetNewMessage("UploadOfflineTransactionFailure"));
    EXPECT_FALSE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    // The next poll tells of the loss and the connection ends: no later
    // upload meets a dead connection that still counts as live.
    desk_.Handler().PollConnections();
    EXPECT_EQ(notices, std::vector<std::string>{"The server has closed the connection."});
    // The freed connection must also stop being the current one, or the next upload would reach
    // for an object that is gone.
    EXPECT_EQ(desk_.Handler().GetConnectionCount(), 0);
    EXPECT_EQ(desk_.Handler().GetCurrentConnection(), nullptr);

    // The server back, a new connection: the lines go up and are applied once.
    desk_.Server().Server().Start();
    // The port is asked for after the restart, so the login follows the server even if the port
    // has changed.
    TConnection* again = server::testing::LogIn(desk_.Handler(), desk_.Server().Port(), "alice", "secret", "DEFAULT");
    desk_.Handler().SetCurrentConnection(again);
    // Wants the plain success message without a remark on lines received before, so nothing of the
    // failed attempt had been kept by the server.
    EXPECT_TRUE(Upload(true));
    // Both lines are in the one upload, which shows that the failed attempt left the station's
    // lines complete and in order.
    EXPECT_EQ(desk_.Uploads(), std::vector<std::string>{first_ + "\r\n" + second_ + "\r\n"});
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Texts("SELECT COUNT(*) FROM loans WHERE item = (SELECT id FROM items WHERE barcode = '" + item_ +
                          "')"),
              std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace halvex
