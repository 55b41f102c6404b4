// The Check In window: which messages the operator sees, which selected
// times may be sent, and the whole desk over loopback against the stand-in
// server's check-in cases (as alice, the librarian, and bob, the clerk).

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "client/circ/desk/checkin_form.h"
#include "components/multi_column_list_box.h"
#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/checkin_test_support.h"
#include "client/circ/receipts/checkin_slips.h"
#include "client/shell/window_registry.h"
#include "platform/ui/menus.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// ---------------------------------------------------------------------------
// The message filter

struct TCheckInFilterCase {
    // Printed with each expectation, as the cases share one loop and a failure would otherwise not
    // tell which of them broke.
    const char* Name;
    TCheckInMessageOptions Options;
    // Number and text of each message in the order received. The order matters to the filter,
    // since a warning may be dropped or kept according to what follows it.
    std::vector<std::pair<int, std::string>> Messages;
    // Positions in Messages, not message numbers: {1} means that the first message was dropped and
    // the second one shown.
    std::vector<int> Shown;
    bool Group;
};

TEST(CheckInMessageChoice, ShowsWhatTheOptionsLetThrough)
{
    // The flags go by position, so a reordered TCheckInMessageOptions would change the meaning of
    // these rows without a compile error. Against the defaults, quiet flips the first two flags
    // and noTransit only the third.
    const TCheckInMessageOptions defaults{false, true, false};
    const TCheckInMessageOptions quiet{true, false, false};
    const TCheckInMessageOptions noTransit{false, true, true};
    // Three messages share the number 24003 and differ only in their text, so the number alone
    // cannot pick out the transit notice. The blanks around " In transit " are deliberate: the
    // filter gets "In transit" without them and must still find a match.
    const std::pair<int, std::string> note{24031, "note"}, note2{24037, "note"}, notCheckedOut{24012, "not out"},
        transit{24003, " In transit "}, away{24003, "Away"}, other{24003, "Something else"}, group{24055, "group"},
        fines{14002, "fines"};
    // With transit notices suppressed, the fate of the 24012 warning depends on its neighbours.
    // Followed by the transit notice or by "Away", or standing last, it is dropped; followed by
    // the fines message it stays. So {fines, warning} gives {0}, while {warning, fines} gives {0,
    // 1}. "Away" itself is still shown, which is why that row expects {1}.
    const TCheckInFilterCase cases[] = {
        {"notes shown", defaults, {note, note2}, {0, 1}, false},
        {"notes suppressed: nothing", quiet, {note, note2}, {}, false},
        {"24034 is no patron note", quiet, {{24034, "x"}}, {0}, false},
        {"warning shown", defaults, {notCheckedOut}, {0}, false},
        {"warning off", quiet, {notCheckedOut}, {}, false},
        {"transit notice shown", defaults, {transit}, {0}, false},
        {"suppressed transit takes the warning along", noTransit, {notCheckedOut, transit}, {}, false},
        {"suppressed: a last warning drops itself", noTransit, {fines, notCheckedOut}, {0}, false},
        {"suppressed: a last 5720 notice drops the warning", noTransit, {notCheckedOut, away}, {1}, false},
        {"suppressed: a later message keeps the warning", noTransit, {notCheckedOut, fines}, {0, 1}, false},
        {"another 24003 is shown", noTransit, {other}, {0}, false},
        {"group offered", defaults, {group, fines}, {0, 1}, true},
    };
    for (const TCheckInFilterCase& c : cases) {
        // The third argument says whether the item has a title part; it is true for the whole
        // table, and the check after the loop covers false. The last two are the texts that a
        // 24003 message is compared with.
        const TCheckInMessageChoice choice = ChooseCheckInMessages(c.Messages, c.Options, true, "In transit", "Away");
        EXPECT_EQ(choice.Shown, c.Shown) << c.Name;
        EXPECT_EQ(choice.ShowGroup, c.Group) << c.Name;
    }
    // Without a title part no 24003 is an in-transit notice: it is shown.
    EXPECT_EQ(ChooseCheckInMessages({transit}, noTransit, false, "In transit", "Away").Shown, std::vector<int>{0});
}

TEST(CheckInTimes, OnlyAMomentAfterNowIsRefused)
{
    // A fixed moment on a whole second lets the table test the exact border: 10:00:00 is still
    // accepted and 10:00:01 is refused.
    const TDateTime now = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);
    const TDateTime today = EncodeDate(2026, 12, 15);
    struct {
        const char* Name;
        // Date and time come apart, as the window's two fields give them, and have to be joined
        // before comparing. By time of day alone, yesterday at 23:00 would look later than 10:00,
        // and tomorrow at 00:01 would look earlier.
        TDateTime Date, Time;
        bool Future;
    } cases[] = {
        {"earlier today", today, EncodeTime(9, 30, 0, 0), false},
        {"this very second", today, EncodeTime(10, 0, 0, 0), false},
        {"a second later", today, EncodeTime(10, 0, 1, 0), true},
        {"later today", today, EncodeTime(17, 0, 0, 0), true},
        {"yesterday, late", today - 1, EncodeTime(23, 0, 0, 0), false},
        {"tomorrow, early", today + 1, EncodeTime(0, 1, 0, 0), true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCheckInTimeInFuture(c.Date, c.Time, now), c.Future) << c.Name;
}

// ---------------------------------------------------------------------------
// The desk over loopback

class TCheckInOutcomes : public ICheckInOutcomeReporter {
public:
    // Kept in the order the scans end, with repeats. A scan that reported its end twice would
    // therefore show up as an extra entry.
    void CheckInEnded(const std::string& item, TCheckInOutcome outcome) override { Ends.emplace_back(item, outcome); }
    std::vector<std::pair<std::string, TCheckInOutcome>> Ends;
};
class TCheckInPayments : public ISessionPayment {
public:
    // Each call keeps a list of its own, so one call for two patrons can be told from two calls
    // for one patron each.
    void ShowSessionPayment(const std::vector<std::string>& patrons) override { Calls.push_back(patrons); }
    std::vector<std::vector<std::string>> Calls;
};

// What the server saw of each check-in request.
struct TSeenCheckIn {
    std::string Item;
    // The defaults stand for a field the request did not carry. For Pieces that is -1, so that
    // "not sent" differs from a sent count of 0; for the two flags an absent field and a sent 0
    // read the same.
    int64_t InHouse = 0, Pieces = -1, SkipFines = 0;
    std::string Date;
};

// Two threads meet in this fixture: the window and the test body run on one, Watch on the
// server's. What they share is seen_, under mutex_, and delayMs_, which is atomic.
class CheckInDeskLoopback : public receipts_test::TReceiptTest {
protected:
    void SetUp() override
    {
        TReceiptTest::SetUp();
        // Watch is handed over here and may run as soon as the desk has traffic, so it may use
        // only what is ready by now, such as the plain members of the fixture.
        desk_ = std::make_unique<checkin_testing::TCheckInDesk>([this](const TBERValue& pdu) { Watch(pdu); });
        items_ = desk_->Desk().ItemBarcodes(12);
        // The clock is read through the fixture at each call. A test moves the window's time by
        // assigning clock_, without setting the hook again; the server keeps a clock of its own.
        SetCheckInClock([this] { return clock_; });
        // The fixture keeps a share of the reporter it hands over, so a test can read Ends while
        // the window goes on reporting to the same object.
        outcomes_ = std::make_shared<TCheckInOutcomes>();
        SetCheckInOutcomeReporter(outcomes_);
        payments_ = std::make_shared<TCheckInPayments>();
        SetSessionPayment(payments_);
    }
    void TearDown() override
    {
        // The window goes first, while the desk whose connection it uses still exists. It is null
        // if a test ended before OpenWindow.
        if (window_) TComponent::Free(window_);
        desk_.reset();
        // The hooks outlive the fixture unless they are cleared, and the clock's lambda holds a
        // pointer to this fixture, which would dangle in the next test.
        SetCheckInClock(nullptr);
        SetCheckInOutcomeReporter(nullptr);
        SetSessionPayment(nullptr);
        TReceiptTest::TearDown();
    }
    // Runs on the server's thread before the session answers.
    void Watch(const TBERValue& pdu)
    {
        namespace bt = ber_tables;
        // Only check-in requests pass. The desk also carries other traffic, such as the search for
        // a patron's counts, which would spoil the tests that compare the number of requests with
        // the number of scans.
        if (pdu.GetChoice() != 200 || PrivateSubsystemOf(pdu) != 5 || PrivateOperationOf(pdu) != 5) return;
        const TBERValue& body = PrivateOperationRecordOf(pdu);
        TSeenCheckIn seen;
        const TBERValue& item = FieldOfTag(body, bt::T232, 1);
        // Each field is optional in the request, so its presence is tested before its value is
        // read.
        seen.Item = item.IsPresent() ? item.GetText() : std::string();
        const TBERValue& inHouse = FieldOfTag(body, bt::T232, 4);
        seen.InHouse = inHouse.IsPresent() ? inHouse.GetInt() : 0;
        const TBERValue& pieces = FieldOfTag(body, bt::T232, 6);
        // -1 keeps "no pieces field" visible to the tests: the first request for a multi-piece
        // item must not carry a count, while the repeated one must.
        seen.Pieces = pieces.IsPresent() ? pieces.GetInt() : -1;
        const TBERValue& skip = FieldOfTag(body, bt::T232, 3);
        seen.SkipFines = skip.IsPresent() ? skip.GetInt() : 0;
        const TBERValue& date = FieldOfTag(body, bt::T232, 2);
        seen.Date = date.IsPresent() ? date.GetText() : std::string();
        {
            // The lock ends with this block, before the delay below. Held through the sleep, it
            // would make Seen() on the test's thread wait as well.
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(seen);
        }
        // Sleeping here holds back the server's answer, as the session replies only after Watch
        // returns. The request is already recorded by then.
        if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
    }
    std::vector<TSeenCheckIn> Seen()
    {
        // Returns a copy, so the caller can walk through it without the lock while the server's
        // thread goes on appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    // Goes before OpenWindow in the tests that need a connection; a window opened without it has
    // none to send on.
    void LogIn(const std::string& user, const std::string& password) { ASSERT_TRUE(desk_->LogIn(user, password)); }
    TCircCkInForm& OpenWindow()
    {
        // Application is the owner, and window_ is only a pointer to reach the window by. TearDown
        // frees it between tests instead of leaving it to the owner.
        window_ = Create<TCircCkInForm>(&Application());
        window_->Show();
        ProcessEvents();
        return *window_;
    }
    // A scan as the scanner makes it: the barcode, then Enter.
    void Scan(const std::string& barcode)
    {
        Type(window_->ItemNumEdit, barcode);
        PressKey(window_->ItemNumEdit, vk::Return);
        // Lets the events of the scan run out, so the tests can look at rows, requests and
        // outcomes as soon as Scan returns. Dialogs come up during this call, hence their answers
        // have to be registered before it.
        ProcessEvents();
    }
    void ExpectMessagesWindow(TModalResult answer = mrOk)
    {
        // Only registers the answer; the window itself appears during the next Scan.
        // VerifyAndClear afterwards tells whether it really came.
        Responder().ExpectForm("TCircMessageDisplayForm", answer);
    }

    TDateTime clock_ = checkin_testing::kDeskNow;
    std::unique_ptr<checkin_testing::TCheckInDesk> desk_;
    TCircCkInForm* window_ = nullptr;
    std::vector<std::string> items_;
    std::shared_ptr<TCheckInOutcomes> outcomes_;
    std::shared_ptr<TCheckInPayments> payments_;
    std::mutex mutex_;
    std::vector<TSeenCheckIn> seen_;
    std::atomic<int> delayMs_{0};
};

TEST_F(CheckInDeskLoopback, EachCaseListsItsRowRoutesTheItemAndPrintsItsSlips)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    // The table relies on the full desk: the restricted one prints no receipt, so the counts in
    // Jobs would not hold there.
    ASSERT_FALSE(w.IsRestricted());
    struct {
        const char* Item;
        bool Messages;
        const char* RequestedBy;
        const char* RouteTo;
        bool InTransit;
        const char* Patron;
        // One job is the receipt alone, two are the receipt and one slip. CIN-HELD thus expects 2,
        // and CIN-NOTES, which is not routed anywhere, expects 1.
        size_t Jobs;  // the receipt and the slips
    } cases[] = {
        {"CIN-HELD", false, "Hana Hill", "Main Library", false, "P0001", 2},
        {"CIN-BOOKING", false, "Hana Hill", "Main Library", false, "", 2},
        {"CIN-ELSEWHERE", false, "Hana Hill", "Branch Library", false, "P0001", 2},
        {"CIN-HOME", true, "", "Branch Library", true, "P0001", 2},
        {"CIN-BILLED", false, "", "", false, "P0001", 2},
        // The agency slip is off at first start.
        {"CIN-AGENCY", false, "", "", false, "", 1},
        {"CIN-NOTES", true, "", "", false, "P0001", 1},
        {"CIN-AVAILABLE", true, "", "", false, "", 1},
        {"CIN-GROUP", true, "", "", false, "P0001", 1},
    };
    size_t row = 0;
    for (const auto& c : cases) {
        // Jobs and beeps add up over the whole loop, so each case compares with the count taken
        // just before its scan.
        const size_t jobs = printer->Jobs.size();
        const int beeps = GetBeepCount();
        if (c.Messages) ExpectMessagesWindow();
        Scan(c.Item);
        Responder().VerifyAndClear();
        // Must stop the test on a mismatch, because back() below needs a row and would otherwise
        // describe the previous item.
        ASSERT_EQ(w.Rows().size(), row + 1) << c.Item;
        const TCheckInRowInfo& info = w.Rows().back();
        EXPECT_EQ(info.RequestedBy, c.RequestedBy) << c.Item;
        EXPECT_EQ(info.RouteTo, c.RouteTo) << c.Item;
        EXPECT_EQ(info.InTransit, c.InTransit) << c.Item;
        EXPECT_EQ(info.PatronBarcode, c.Patron) << c.Item;
        EXPECT_EQ(w.ReqByData->GetCaption(), c.RequestedBy) << c.Item;
        EXPECT_EQ(w.ReqAtData->GetCaption(), c.RouteTo) << c.Item;
        EXPECT_EQ(printer->Jobs.size() - jobs, c.Jobs) << c.Item;
        // Without a "Messages" window the default beep tells of the row.
        if (!c.Messages) {
            EXPECT_GT(GetBeepCount(), beeps) << c.Item;
        }
        // The visible list and Rows() are kept separately and have to grow together, one line for
        // each row.
        EXPECT_EQ(w.ItemListView->GetItems().GetCount(), static_cast<int>(row + 1));
        // The item's status by its name (general parameter 3), never its code.
        {
            TListItem* shown = w.ItemListView->GetItems().GetItem(static_cast<int>(row));
            std::string cells = shown->GetCaption();
            // The bar in front of each cell lets a search be tied to the beginning of a cell. "|In
            // transit" matches a cell that starts with these words, but not one reading "Requested
            // - in transit".
            for (int i = 0; i < shown->GetSubItems().GetCount(); ++i) cells += "|" + shown->GetSubItems().Get(i);
            const std::string item = c.Item;
            if (item == "CIN-HOME") { EXPECT_NE(cells.find("|In transit"), std::string::npos) << cells; }
            if (item == "CIN-ELSEWHERE") {
                EXPECT_NE(cells.find("|Requested - in transit"), std::string::npos) << cells;
            }
            EXPECT_EQ(cells.find("5700"), std::string::npos) << cells;
            EXPECT_EQ(cells.find("5705"), std::string::npos) << cells;
        }
        // A row without a patron shows none; with one, the patron's counts.
        const std::string fines = std::string(c.Patron).empty() ? "-----" : FormatCents(0);
        // Dashes mean that there is no patron, which is not the same as a patron who owes nothing
        // and is shown with a formatted zero.
        EXPECT_EQ(w.FinesData->GetCaption(), fines) << c.Item;
        // The patron card through the card view: its barcode row, or nothing.
        const std::vector<std::string> card = w.PatronInformationHeader->GetItems().ToVector();
        if (std::string(c.Patron).empty())
            EXPECT_TRUE(card.empty()) << c.Item;
        else
            EXPECT_NE(std::find(card.begin(), card.end(), std::string("Barcode:\t") + c.Patron + " \t"), card.end())
                << c.Item << ": " << ::testing::PrintToString(card);
        ++row;
    }
    // Nine scans must give nine ends. The check of the outcomes alone would pass with some
    // missing.
    EXPECT_EQ(outcomes_->Ends.size(), std::size(cases));
    for (const auto& end : outcomes_->Ends) EXPECT_EQ(end.second, TCheckInOutcome::CheckedIn) << end.first;
}

TEST_F(CheckInDeskLoopback, AnOverdueReturnIsFinedAndItsLoanClosed)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    server::TCirculation& desk = desk_->Desk();
    // The starting count makes the later check meaningful: going from two loans to one shows that
    // the return closed its own loan and left the patron's other one open.
    ASSERT_EQ(desk.OpenLoans("P0002"), 2);
    // The fine's note, with "Skip fines notification" (checked by default) off.
    w.AutoFineBox->SetChecked(false);
    ExpectMessagesWindow();
    Scan(items_.at(1));
    Responder().VerifyAndClear();
    ASSERT_EQ(w.Rows().size(), 1u);
    EXPECT_EQ(w.Rows()[0].PatronBarcode, "P0002");
    EXPECT_EQ(desk.OpenLoans("P0002"), 1);
    // Three days at the audio-visual rate.
    EXPECT_EQ(desk.FinesOwed("P0002"), 300);
    // With "Skip fines notification" off the request asks for the note.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].SkipFines, 0);
    // The ":CKOUT" search of the row's patron shows the fine posted.
    EXPECT_EQ(w.FinesData->GetCaption(), FormatCents(300));
    // The patron's counts are fetched after the check-in, so the item just returned no longer
    // counts as overdue, and the loan that remains is not overdue.
    EXPECT_EQ(w.OverdueData->GetCaption(), "0");
}

TEST_F(CheckInDeskLoopback, TwoPiecesAreConfirmedOnceAndAnInHouseUseOfALentItemBecomesANormalCheckIn)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    // This handler runs while the dialog is open inside Scan. It makes one refused try and one
    // accepted try before the dialog closes.
    Responder().ExpectForm("TPiecesCheckInForm", [this](TForm& form) {
        auto& dialog = dynamic_cast<TPiecesCheckInForm&>(form);
        EXPECT_EQ(dialog.ItemNotesMemo->GetText(), "1 book, 1 disc");
        // More than were lent is refused, and the dialog stays.
        dialog.PiecesEdit->SetText("3");
        Responder().ExpectMessage(mrOk, "Number of pieces being checked in exceeds the number of pieces checked out.");
        dialog.OKButton->Click();
        // mrNone means the refused click set no result, so the dialog stays open for the second
        // number.
        EXPECT_EQ(dialog.GetModalResult(), mrNone);
        dialog.PiecesEdit->SetText("2");
        dialog.OKButton->Click();
    });
    Scan("CIN-PIECES");
    Responder().VerifyAndClear();
    std::vector<TSeenCheckIn> seen = Seen();
    // One scan, two requests: the first goes without a count, the server's answer brings up the
    // dialog, and the same item is sent again with 2. Still only one row is listed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Pieces, -1);
    EXPECT_EQ(seen[1].Pieces, 2);
    ASSERT_EQ(w.Rows().size(), 1u);

    // The next scan sends no pieces again.
    w.InHouseUsageBox->SetChecked(true);
    Responder().ExpectMessage(mrYes, "The item has already been checked out.  Do you wish to perform a normal "
                                     "check-in for it?");
    Scan("CIN-LENT");
    Responder().VerifyAndClear();
    seen = Seen();
    // The two requests for CIN-PIECES and two for CIN-LENT. After the Yes, the lent item goes out
    // again with the in-house flag taken off.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].InHouse, 1);
    EXPECT_EQ(seen[3].InHouse, 0);
    EXPECT_EQ(seen[2].Pieces, -1);
    EXPECT_EQ(seen[3].Pieces, -1);
    EXPECT_EQ(w.Rows().size(), 2u);
    // Only the repeated request drops the in-house flag. The operator's choice in the box stays
    // for the next item.
    EXPECT_TRUE(w.InHouseUsageBox->GetChecked());

    // Cancelled pieces end the scan without a row.
    Responder().ExpectForm("TPiecesCheckInForm", mrCancel);
    Scan("CIN-PIECES");
    Responder().VerifyAndClear();
    EXPECT_EQ(w.Rows().size(), 2u);
    // One end for each scan, not for each request: the first two scans took two requests each and
    // still appear once.
    const std::vector<std::pair<std::string, TCheckInOutcome>> ends = {
        {"CIN-PIECES", TCheckInOutcome::CheckedIn},
        {"CIN-LENT", TCheckInOutcome::CheckedIn},
        {"CIN-PIECES", TCheckInOutcome::PiecesCancelled}};
    EXPECT_EQ(outcomes_->Ends, ends);
}

TEST_F(CheckInDeskLoopback, SelectedTimesAreSentBackdatedButNeverAhead)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    w.SelTimeBox->SetChecked(true);
    EXPECT_TRUE(w.TimeEdit->GetEnabled());
    w.DateEdit->SetDate(EncodeDate(2026, 12, 15));
    // The fixture's clock has to stand between 9:15 and 11:00 on this day, for the first time to
    // pass and the second to be refused.
    w.TimeEdit->SetTime(EncodeTime(9, 15, 0, 0));
    Scan("CIN-HELD");
    w.TimeEdit->SetTime(EncodeTime(11, 0, 0, 0));
    Responder().ExpectMessage(mrOk, "Check in time cannot be in the future, please correct.");
    Scan("CIN-HELD");
    Responder().VerifyAndClear();
    // 23:00 is later in the day than the refused 11:00, but on the day before. It is accepted
    // because date and time are judged together.
    w.DateEdit->SetDate(EncodeDate(2026, 12, 14));
    w.TimeEdit->SetTime(EncodeTime(23, 0, 0, 0));
    Scan("CIN-HELD");
    // After midnight the new day may be chosen.
    clock_ = EncodeDateTime(2026, 12, 16, 0, 30, 0, 0);
    // Window and server have separate clocks, and both must pass midnight. Otherwise one of them
    // would still take 16 December for tomorrow.
    desk_->Desk().SetClock(clock_);
    w.SelTimeBox->SetChecked(false);
    w.SelTimeBox->SetChecked(true);
    w.DateEdit->SetDate(EncodeDate(2026, 12, 16));
    w.TimeEdit->SetTime(EncodeTime(0, 10, 0, 0));
    Scan("CIN-HELD");
    const std::vector<TSeenCheckIn> seen = Seen();
    // Four scans but three requests: the future time is stopped in the window and never reaches
    // the server.
    ASSERT_EQ(seen.size(), 3u);
    // Year, month, day, hour, minute and second without separators: 15 December 2026, 9:15:00
    // becomes 20261215091500.
    EXPECT_EQ(seen[0].Date, "20261215091500");
    EXPECT_EQ(seen[1].Date, "20261214230000");
    EXPECT_EQ(seen[2].Date, "20261216001000");
    ASSERT_GE(outcomes_->Ends.size(), 2u);
    EXPECT_EQ(outcomes_->Ends[1], std::make_pair(std::string("CIN-HELD"), TCheckInOutcome::FutureTime));
}

TEST_F(CheckInDeskLoopback, ChoosingSessionMovesTheRowAndPayHandsOverItsPatrons)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    std::vector<TCheckInRowInfo> sessionRows;
    std::string caption;
    // Both answers are registered before the scan, because the message window and the session
    // window it leads to open one after the other inside the same Scan call.
    Responder().ExpectForm("TCircMessageDisplayForm", [](TForm& form) {
        auto* session = dynamic_cast<TButton*>(form.FindComponent("SessionButton"));
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->GetVisible());
        session->Click();
    });
    Responder().ExpectForm("TCircCkInForm", [&](TForm& form) {
        auto& session = dynamic_cast<TCircCkInForm&>(form);
        // Copied out here, since the session window is at hand only inside this handler and the
        // checks come after the scan.
        sessionRows = session.Rows();
        caption = session.GetCaption();
        EXPECT_TRUE(session.IsSession());
        EXPECT_TRUE(session.PayButton->GetVisible());
        EXPECT_FALSE(session.AutoFineBox->GetEnabled());
        session.PayButton->Click();
    });
    Scan("CIN-PAYMENT");
    Responder().VerifyAndClear();
    // The row has moved, not been copied: the desk's own list is empty, while the session held the
    // one row.
    EXPECT_TRUE(w.Rows().empty());
    EXPECT_EQ(w.ItemListView->GetItems().GetCount(), 0);
    ASSERT_EQ(sessionRows.size(), 1u);
    // rfind from position 0 gives 0 only if the caption starts with these words, so whatever
    // follows them is left open.
    EXPECT_EQ(caption.rfind("Check In Session", 0), 0u) << caption;
    ASSERT_EQ(payments_->Calls.size(), 1u);
    EXPECT_EQ(payments_->Calls[0], std::vector<std::string>{"P0001"});
    ASSERT_EQ(outcomes_->Ends.size(), 1u);
    // The scan ends as moved and is not reported as checked in as well, hence the single entry
    // above.
    EXPECT_EQ(outcomes_->Ends[0].second, TCheckInOutcome::MovedToSession);
}

// A window that, when the loop gets to its message, scans two more items:
// with the server slow to answer, that is while the first reply is awaited.
class TLateScanner : public TForm {
public:
    TLateScanner(TComponent* owner, TCircCkInForm& window) : TForm(owner), window_(window) {}
    void MessageHandler(TMessage& message) override
    {
        if (message.Msg != kScanMessage) return TForm::MessageHandler(message);
        // Types the keys directly instead of using Scan, whose ProcessEvents would start another
        // round of events in the middle of the wait.
        for (const char* item : {"CIN-BILLED", "CIN-AGENCY"}) {
            Type(window_.ItemNumEdit, item);
            PressKey(window_.ItemNumEdit, vk::Return);
        }
        // Has to be counted at this moment. By the time the outer Scan returns, the queue has been
        // worked off and would show 0.
        QueuedWhileBusy = window_.QueuedScans().size();
    }
    static constexpr unsigned kScanMessage = 0x8400;
    size_t QueuedWhileBusy = 0;

private:
    TCircCkInForm& window_;
};

TEST_F(CheckInDeskLoopback, FastScansWhileTheServerIsSlowAreQueuedAndSentInOrder)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    // Half a second for each answer keeps the window waiting long enough for the posted message to
    // be handled before the first reply comes.
    delayMs_ = 500;
    auto* scanner = Create<TLateScanner>(&Application(), w);
    // The two scans come once the first request is on its way. Posted once by a
    // flag of its own: the server may not have read the first request yet when
    // the late scans click, and asking it would post them again and again.
    auto send = w.CkInBtn->OnClick;
    bool posted = false;
    w.CkInBtn->OnClick = [&, send](TObject* sender) {
        if (!posted) {
            posted = true;
            // Posted before send, because send does not come back until the reply is there.
            // Posting only queues the message; the window's wait for the reply then picks it up.
            scanner->PostMessage(TLateScanner::kScanMessage);
        }
        send(sender);
    };
    Scan("CIN-HELD");
    delayMs_ = 0;
    const std::vector<TSeenCheckIn> seen = Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Item, "CIN-HELD");
    EXPECT_EQ(seen[1].Item, "CIN-BILLED");
    EXPECT_EQ(seen[2].Item, "CIN-AGENCY");
    EXPECT_EQ(scanner->QueuedWhileBusy, 2u);
    // The first Scan also works off the queue: both late items are sent, listed and reported
    // before it returns.
    EXPECT_TRUE(w.QueuedScans().empty());
    EXPECT_EQ(w.Rows().size(), 3u);
    EXPECT_EQ(outcomes_->Ends.size(), 3u);
    // The scanner holds a reference to the window, so it goes before TearDown frees that window.
    TComponent::Free(scanner);
}

TEST_F(CheckInDeskLoopback, ARefusalAndADeleteNextRequestEachEndTheirScan)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    // Ben's item, its fine's note skipped (the default); a second check-in
    // finds it not on loan: checked in with the warning "Warn if item is
    // not checked out" (checked by default) shows, no in-house question and
    // no error.
    Scan(items_.at(1));
    Responder().VerifyAndClear();
    ExpectMessagesWindow();
    Scan(items_.at(1));
    Responder().VerifyAndClear();
    EXPECT_EQ(w.Rows().size(), 2u);
    // An unknown barcode is refused.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    Scan("CIN-NO-SUCH-ITEM");
    Responder().VerifyAndClear();
    EXPECT_EQ(w.Rows().size(), 2u);
    w.DeleteNextRequest->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    Scan("CIN-NOTHING-AT-ALL");
    Responder().VerifyAndClear();
    // The box applies to one scan and clears itself even when that scan is refused, so the
    // following item is not affected by it.
    EXPECT_FALSE(w.DeleteNextRequest->GetChecked());
    // Four scans, four ends: a refusal adds no row but still reports its outcome.
    ASSERT_EQ(outcomes_->Ends.size(), 4u);
    EXPECT_EQ(outcomes_->Ends[1].second, TCheckInOutcome::CheckedIn);
    EXPECT_EQ(outcomes_->Ends[2].second, TCheckInOutcome::Refused);
    EXPECT_EQ(outcomes_->Ends[3].second, TCheckInOutcome::Refused);
}

TEST_F(CheckInDeskLoopback, ThePopUpMenuOpensTheRowsWindowsThroughTheRegistry)
{
    LogIn("alice", "secret");
    TCircCkInForm& w = OpenWindow();
    Scan("CIN-HELD");
    // Calls the menu's popup handler directly; it decides which entries are visible for the row,
    // so it has to run before they are checked or chosen.
    w.CheckInPopupPopup(nullptr);
    EXPECT_TRUE(w.PatRecPopUp->GetVisible());
    EXPECT_TRUE(w.PatAcctPopUp->GetVisible());
    EXPECT_TRUE(w.ItemRecPopUp->GetVisible());
    EXPECT_TRUE(w.ItemReqPopUp->GetVisible());
    // The case's title part names no bibliographic record.
    EXPECT_FALSE(w.BibRecPopUp->GetVisible());
    // No factory is registered for the item's window at this point, so the choice ends in a
    // message instead of a window.
    Responder().ExpectMessage(mrOk, kWindowNotAvailable);
    ChooseMenuItem(w.ItemRecPopUp);
    Responder().VerifyAndClear();

    std::vector<TWindowRequest> opened;
    // Records the request and returns no window, so the test sees what was asked for without
    // building the real form.
    RegisterWindowFactory("TCircPatInfoForm", [&](TComponent*, const TWindowRequest& request) -> TForm* {
        opened.push_back(request);
        return nullptr;
    });
    ChooseMenuItem(w.PatAcctPopUp);
    // The factory refers to the local vector, so it is taken out of the registry before that
    // vector goes out of scope.
    RegisterWindowFactory("TCircPatInfoForm", nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Kind, 3);
    EXPECT_EQ(opened[0].Marks, std::vector<std::string>{"P0001"});
    // The window's own connection.
    EXPECT_EQ(opened[0].Connection, desk_->Connection());
    // The desk must stay usable although the factory gave back no window.
    EXPECT_TRUE(w.GetEnabled());
}

TEST_F(CheckInDeskLoopback, AScanThatCannotBeSentIsToldAndEndsOnce)
{
    // No login: the window has no connection to send on.
    TCircCkInForm& w = OpenWindow();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "CkIn: no connection");
    Scan("CIN-HELD");
    Responder().VerifyAndClear();
    EXPECT_TRUE(w.Rows().empty());
    // The field is emptied even though nothing was sent, ready for the next scan. The barcode is
    // not lost, as F5 below shows.
    EXPECT_TRUE(w.ItemNumEdit->GetText().empty());
    const std::vector<std::pair<std::string, TCheckInOutcome>> ends = {{"CIN-HELD", TCheckInOutcome::Failed}};
    EXPECT_EQ(outcomes_->Ends, ends);
    // F5 brings the barcode back for another try.
    PressKey(w.ItemNumEdit, vk::F5);
    EXPECT_EQ(w.ItemNumEdit->GetText(), "CIN-HELD");
}

TEST_F(CheckInDeskLoopback, TheClerkGetsTheRestrictedDeskThatStoresNothing)
{
    LogIn("bob", "builder");
    auto stored = [] {
        // Built anew at each call, so that every comparison asks the settings again instead of an
        // object made earlier.
        TCIRCRegistryInterface circ;
        TPrintOptions print;
        return std::vector<bool>{circ.GetCheckInSkipFinesNotificationOption(), circ.GetCheckInInHouseUsageOption(),
                                 circ.GetCheckInWarnIfAvailableOption(), circ.GetSuppressNotesAtCheckin(),
                                 circ.GetSkipCheckinRequestedActivityInfo(), circ.GetSuppressInTransit(),
                                 print.GetCheckInPrintOption(), print.GetCheckInRequestedPrintOption(),
                                 print.GetCheckInInTransitPrintOption(), print.GetCheckInBilledMaterialPrintOption(),
                                 print.GetCheckInRequestedInTransitPrintOption(), print.GetPrintRequestWrapper(),
                                 print.GetPrintAgencyRequestedSlip(),
                                 print.GetPrintRequestWrapperAtAnyCheckInLocation()};
    };
    const std::vector<bool> before = stored();
    TCircCkInForm& w = OpenWindow();
    ASSERT_TRUE(w.IsRestricted());
    EXPECT_FALSE(w.PrintOptionsGroupBox->GetVisible());
    EXPECT_FALSE(w.ActivityGroupBox->GetVisible());
    EXPECT_FALSE(w.PatronInformationHeader->GetVisible());
    EXPECT_FALSE(w.PayButton->GetVisible());
    EXPECT_TRUE(w.SelTimeBox->GetVisible());
    EXPECT_TRUE(w.AutoFineBox->GetChecked());
    EXPECT_FALSE(w.PrintReceiptCheckBox->GetChecked());
    for (TCheckBox* box : {w.AutoFineBox, w.InHouseUsageBox, w.WarnIfAvailableCheckBox, w.SuppressPatronNotesCheckBox,
                           w.SkipRequestedCheckBox, w.SuppressInTransitCheckBox, w.PrintReceiptCheckBox,
                           w.RequestedSlipCheckBox, w.InTransitSlipCheckBox, w.BilledMaterialCheckBox,
                           w.RequestedInTransitSlipCheckBox, w.PrintWrapperCheckbox, w.AgencyRequestedSlipCheckBox,
                           w.PrintWrapperAtAnyCheckinLocCheckBox}) {
        // Two clicks try both directions and leave each box as it was found, so the scan below
        // still runs with the options the desk opened with.
        for (int i = 0; i < 2; ++i) {
            box->SetChecked(!box->GetChecked());
            EXPECT_EQ(stored(), before) << box->GetName();
        }
    }
    // A check-in prints no receipt (and here no slip) on the restricted desk.
    Scan("CIN-AGENCY");
    EXPECT_EQ(w.Rows().size(), 1u);
    // The librarian's desk prints one job for this same item, its receipt. Here even that one is
    // left out.
    EXPECT_TRUE(printer->Jobs.empty());
}

}  // namespace
}  // namespace halvex
