// Placing stack requests against the stand-in's demo, as the stacks user
// sam: the new request's checks and what it keeps of the server's answers,
// the "New Stack Request" window from an item and from a holdings record,
// the patron lookup and the remembered patron, and the windows that act on
// a request (cancel, renew, re-route, change item, re-print).

#include <gtest/gtest.h>

#include <cmath>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_manager.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_new_stack_request.h"
#include "client/circ/asr/asr_request_form.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Strings = std::vector<std::string>;

// Plain substring search, case-sensitive and exact about spaces and line breaks; an empty `part`
// is found in any text.
bool MemoHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives each test its own desk, which carries the server, the connection to it and the database
// queries, so rows written by one test are not seen by the next. What does outlive a test is the
// TASRManager singleton and the windows held by the application, so the fixture clears both by
// hand.
class ASRRequestLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        // The manager is one object for the whole process. A patron remembered from an earlier
        // test would bring up the "Continue using Patron" question where a test expects the lookup
        // window.
        TSingleton<TASRManager>::Instance().Forget();
    }
    void TearDown() override
    {
        TSingleton<TASRManager>::Instance().Forget();
        // Windows were given a pointer to the desk's connection, so they are freed while that
        // connection still exists; resetting the desk first would leave them pointing at a dead
        // object.
        Application().FreeComponents();
        desk_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return desk_->Connection(); }
    int64_t Scalar(const std::string& sql, const std::string& key = {}) { return desk_->Scalar(sql, key); }
    std::string Text(const std::string& sql, int64_t id) { return desk_->Text(sql, id); }
    int32_t PatronId(const std::string& barcode) { return desk_->PatronId(barcode); }
    int32_t ItemId(const std::string& barcode) { return desk_->ItemId(barcode); }
    int32_t UnlistedParts() { return desk_->UnlistedParts(); }
    TPartialPtr<TMARCRec> Patron(const std::string& barcode) { return desk_->Patron(barcode); }
    TPartialPtr<TMARCRec> Holdings(int32_t id) { return desk_->Holdings(id); }
    // A missing copy marks the test as failed but does not stop it: ADD_FAILURE goes on to the
    // return, and the caller then receives nullptr. The callers here do not free the pointer.
    TXarOvelItemRecord* Item(const std::string& barcode)
    {
        TXarOvelItemRecord* item = desk_->Item(barcode);
        if (!item) ADD_FAILURE() << "no copy " << barcode;
        return item;
    }
    bool Logged(const std::string& text) { return desk_->Logged(text); }
    // Fills in what an ordinary item request needs. The note, the last useful date, the holdings
    // id and the form inputs keep their defaults, and a test sets the ones it is about before
    // making the request. An `item` of -1 stands for no item.
    TNewStackRequestValues Values(const std::string& patron, int32_t item, int32_t room)
    {
        TNewStackRequestValues values;
        values.PatronId = PatronId(patron);
        values.ItemId = item;
        values.ReadingRoom = room;
        return values;
    }
    // Returns the whole status text as one string, so tests look for parts of it with MemoHas
    // instead of comparing it in full.
    static std::string Memo(const TASRRequestForm& form) { return form.RequestStatusMemo->GetText(); }

    // Held by pointer so that TearDown decides when the server and its connection go, after the
    // windows and before the base class cleans up.
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

// --- the request on its own -----------------------------------------------------------

TEST_F(ASRRequestLoopback, ChecksRefuseInOrderBeforeAnythingIsSent)
{
    // A null list and a list without elements are different input here: for a holdings request the
    // first is refused and the second is accepted.
    IListPtr none;
    IListPtr empty = TStdTypedListFactory::CreateList<IASRFormInput>();
    const struct {
        const char* Label;
        int32_t Patron, Item, Holdings, Room;
        IListPtr Inputs;
        const char* Error;  // nullptr: passes
    } cases[] = {
        {"no patron, nothing else either", -1, -1, -1, -1, none, "Patron is required to place a stack request"},
        {"no reading room", 7, 5, -1, -1, none, "Reading room is required to place a stack request"},
        {"neither item nor holdings", 7, -1, -1, 10001, empty,
         "An item or holdings ID is required to place a stack request"},
        {"holdings without an input list", 7, -1, 12, 10001, none,
         "Form input is required for unlisted part stack requests"},
    };
    // The log length is taken before the loop and compared after it; equal lengths show that the
    // four refusals came from the client's own checks, with no request reaching the server.
    const size_t before = desk_->Server().Log().size();
    // The rows also fix the order of the checks: patron, reading room, item or holdings, input
    // list. The first row lacks everything, yet must name the patron, and each later row satisfies
    // the checks before its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TNewStackRequestValues values;
        values.PatronId = c.Patron;
        values.ItemId = c.Item;
        values.HoldingsId = c.Holdings;
        values.ReadingRoom = c.Room;
        values.FormInputs = c.Inputs;
        // The constructor itself runs the checks and throws, so the line after it is reached when
        // nothing was refused. ADD_FAILURE does not throw, which lets the remaining rows run.
        try {
            TNewStackRequest request(values, &Connection());
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.what()), c.Error);
        }
    }
    EXPECT_EQ(desk_->Server().Log().size(), before);

    // An empty (not a missing) list passes and sends no input.
    TNewStackRequestValues unlisted = Values("P0104", -1, 10001);
    // Turns the values into a request by holdings record: the item id stays -1 and the holdings id
    // takes its place. The expected log line goes straight from the room to "no note", where a
    // request with two details has "inputs 2" in between.
    unlisted.HoldingsId = UnlistedParts();
    unlisted.FormInputs = empty;
    TNewStackRequest request(unlisted, &Connection());
    EXPECT_TRUE(Logged("new stack request: patron " + std::to_string(unlisted.PatronId) + ", holdings " +
                       std::to_string(unlisted.HoldingsId) + ", room 10001, no note, check"));
}

TEST_F(ASRRequestLoopback, ChecksKeepTheDatesRoomAndReservationsOfTheAnswer)
{
    // 5004 holds the third copy with one reservation (5003) waiting: 8009
    // marks the reservation and stays out of the messages.
    TNewStackRequest held(Values("P0102", ItemId("39800000000003"), 10001), &Connection());
    // Not placeable and reservable at once is the state of a copy held for someone else: the
    // request is turned down, but a reservation could wait for it.
    EXPECT_FALSE(held.IsPlaced());
    EXPECT_TRUE(held.IsReservation());
    EXPECT_EQ(held.GetReservationCount(), 1);
    EXPECT_TRUE(held.GetMessages().empty());
    EXPECT_EQ(held.GetReadingRoomName(), "Reading Room North");
    // A TDateTime counts days, with the time of day as the fraction. Cutting the server's time to
    // midnight, adding 4 and then 17/24 gives five in the afternoon four days later.
    const TDateTime lapse = std::floor(stack_testing::kStacksNow) + 4 + EncodeTime(17, 0, 0, 0);
    EXPECT_EQ(held.GetLapseDateText(), FormatDateTime("c", lapse));
    EXPECT_EQ(held.GetDueDateText(), FormatDateTime("c", lapse));
    // The date is compared with a tolerance because it is a floating-point sum; 1e-6 of a day is
    // just under a tenth of a second.
    EXPECT_NEAR(held.GetDueDate(), lapse, 1e-6);
    EXPECT_FALSE(held.GetArrivedDateText().empty());
    EXPECT_TRUE(held.GetReturningByText().empty());

    // A second reservation makes the count 2, which marks it alone.
    TNewStackRequestValues reserve = Values("P0102", ItemId("39800000000003"), 10001);
    // The last useful date is what makes the difference: the same patron, copy and room were not
    // placeable above, and with this date the server accepts them as a reservation.
    reserve.LastNeededDate = std::floor(stack_testing::kStacksNow) + 30;
    TNewStackRequest reservation(reserve, &Connection());
    // Stops the test here if the check failed, so that Confirm is not called on a refused request.
    ASSERT_TRUE(reservation.IsPlaced());
    reservation.Confirm();
    ASSERT_GT(reservation.GetNewRequestID(), 0);
    // Asked for another patron, so the count covers the reservations on the copy whoever made
    // them: 5003 and the one just confirmed.
    TNewStackRequest counted(Values("P0104", ItemId("39800000000003"), 10001), &Connection());
    EXPECT_EQ(counted.GetReservationCount(), 2);
    EXPECT_TRUE(counted.IsReservation());

    // A refusal carries no dates: every text stays empty, its reason listed.
    TNewStackRequest refused(Values("P0105", ItemId("39800000000007"), 10001), &Connection());
    EXPECT_FALSE(refused.IsPlaced());
    EXPECT_FALSE(refused.IsReservation());
    for (const std::string& text : {refused.GetDueDateText(), refused.GetLapseDateText(),
                                    refused.GetArrivedDateText(), refused.GetReturningByText(),
                                    refused.GetReadingRoomName()})
        EXPECT_EQ(text, "");
    // A real refusal comes with its reason, unlike the held copy above, whose message list was
    // empty.
    EXPECT_EQ(refused.GetMessages().size(), 1u);
}

TEST_F(ASRRequestLoopback, AnEmptyNoteBeforeConfirmLeavesTheNoteOut)
{
    TNewStackRequestValues values = Values("P0101", ItemId("39800000000008"), 10001);
    values.Note = "Bring the magnifier";
    TNewStackRequest request(values, &Connection());
    // IsPlaced is already true after the constructor's check, when it means that the server would
    // accept the request. The request is committed by Confirm, and the new id is read after that.
    ASSERT_TRUE(request.IsPlaced());
    EXPECT_TRUE(Logged(", note \"Bring the magnifier\", check"));
    // The note may change between check and commit. Clearing it must drop it from the commit, not
    // send the text that went out with the check.
    request.SetNote("");
    request.Confirm();
    ASSERT_TRUE(request.IsPlaced());
    EXPECT_TRUE(Logged(", no note, commit"));
    // IFNULL makes a NULL column and an empty text look the same, so the row may hold either one.
    EXPECT_EQ(Text("SELECT IFNULL(notes, '') FROM stack_requests WHERE id = ?", request.GetNewRequestID()), "");
}

// --- the New Stack Request window -------------------------------------------------------

TEST_F(ASRRequestLoopback, AFreeItemIsQuotedInWordsAndPlaced)
{
    auto patron = Patron("P0101");
    ASSERT_NE(patron, nullptr);
    // The window is not modal: the call returns while it is open, and the test then works its
    // buttons directly. The patron record stays in a local variable that outlives those clicks.
    TASRRequestForm* form = ShowNewStackRequestForm("P0101", patron.get(), Item("39800000000007"), nullptr,
                                                    &Connection());
    ASSERT_NE(form, nullptr);
    // rfind with position 0 looks at the start of the string alone, so this is a "begins with"
    // test and the caption may go on after the name.
    EXPECT_EQ(form->GetCaption().rfind("New Stack Request For Stackwell", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->GetPatronId(), PatronId("P0101"));
    EXPECT_EQ(form->BarcodeFieldLabel->GetCaption(), "39800000000007");
    EXPECT_EQ(form->LocationFieldLabel->GetCaption(), "Main Closed Stacks");
    EXPECT_EQ(form->ReadingRoomComboBox->GetItems().ToVector(), (Strings{"Branch Library", "Reading Room North"}));
    // Confirm stays disabled until Continue has run a check that allows a request or a
    // reservation.
    EXPECT_FALSE(form->ConfirmRequestButton->GetEnabled());

    // No room is picked before this click, so the check goes out for the entry the box opens with,
    // Branch Library, as the quoted text below shows.
    Click(form->ContinueButton);
    const std::string quoted = Memo(*form);
    EXPECT_TRUE(MemoHas(quoted, "The system can place your request, active as of")) << quoted;
    EXPECT_TRUE(MemoHas(quoted, "The item will be delivered to Branch Library ")) << quoted;
    // 2.0 / 24 is two hours as a part of a day. The decimal point matters: 2 / 24 would be an
    // integer division and add nothing.
    EXPECT_TRUE(MemoHas(quoted, "You can collect it from there on " +
                                     FormatDateTime("c", stack_testing::kStacksNow + 2.0 / 24) + "."))
        << quoted;
    ASSERT_TRUE(form->ConfirmRequestButton->GetEnabled());

    Click(form->ConfirmRequestButton);
    // The highest id is the row just written, since nothing else adds requests between the click
    // and the query; the memo has to name the same number.
    const int64_t id = Scalar("SELECT MAX(id) FROM stack_requests");
    EXPECT_TRUE(MemoHas(Memo(*form), "Request " + std::to_string(id) + " has been placed.")) << Memo(*form);
    // Both buttons go off after success, so the same window cannot place the request a second
    // time.
    EXPECT_FALSE(form->ConfirmRequestButton->GetEnabled());
    EXPECT_FALSE(form->ContinueButton->GetEnabled());
    // Status 0 is what a request placed at once gets here; the reservation in the next test is
    // stored with 2.
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = " + std::to_string(id)), 0);
}

TEST_F(ASRRequestLoopback, AHeldItemOffersAReservationUntilTodayPlusThirty)
{
    auto patron = Patron("P0102");
    TASRRequestForm* form = ShowNewStackRequestForm("P0102", patron.get(), Item("39800000000003"), nullptr,
                                                    &Connection());
    ASSERT_NE(form, nullptr);
    Click(form->ContinueButton);
    const std::string memo = Memo(*form);
    EXPECT_TRUE(MemoHas(memo, "A request cannot be placed.  This item has been requested by another reader.\r\n"
                               "Reading room: Reading Room North\r\n"))
        << memo;
    EXPECT_TRUE(MemoHas(memo, "Arrived: ")) << memo;
    EXPECT_TRUE(MemoHas(memo, "\tLapse date: ")) << memo;
    EXPECT_TRUE(MemoHas(memo, "Current reservations: 1")) << memo;
    EXPECT_TRUE(MemoHas(memo, "A reservation can be placed.")) << memo;
    // Confirm is enabled although the memo says that a request cannot be placed, because the same
    // button places the reservation.
    ASSERT_TRUE(form->ConfirmRequestButton->GetEnabled());

    TDateTime offered = 0;
    // The handler is registered before the click because the date window opens and closes inside
    // it. It reads the date the window offers before pressing OK, so the value is the default and
    // not something the test typed.
    Responder().ExpectForm("TLastNeededDateForm", [&offered](TForm& window) {
        auto& dates = dynamic_cast<TLastNeededDateForm&>(window);
        offered = GetLastNeededDate(dates);
        Click(dates.OKButton);
    });
    Click(form->ConfirmRequestButton);
    Responder().VerifyAndClear();
    // Measured from the client's own clock, not from the fixed kStacksNow that the server's dates
    // are checked against. The offer is a whole day without a time.
    EXPECT_EQ(offered, std::floor(Now()) + 30);
    const int64_t id = Scalar("SELECT MAX(id) FROM stack_requests");
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = " + std::to_string(id)), 2);
    // The column holds fourteen digits, year to second; "nn" stands for minutes because "mm" is
    // the month. A date without a time ends in 000000.
    EXPECT_EQ(Text("SELECT last_needed FROM stack_requests WHERE id = ?", id),
              FormatDateTime("yyyymmddhhnnss", std::floor(Now()) + 30));
    EXPECT_TRUE(MemoHas(Memo(*form), "has been placed.")) << Memo(*form);
}

TEST_F(ASRRequestLoopback, AnEntryOfManyPiecesAsksForDetailsFirst)
{
    auto patron = Patron("P0101");
    TASRRequestForm* form = ShowNewStackRequestForm("P0101", patron.get(), Item("39800000000010"), nullptr,
                                                    &Connection());
    ASSERT_NE(form, nullptr);
    std::string instructions;
    // Expectations are listed in the order in which the windows appear: first the details window,
    // then the error that its first OK raises while it is still open.
    Responder().ExpectForm("TASRAddInfoForm", [&instructions](TForm& window) {
        auto& details = dynamic_cast<TASRAddInfoForm&>(window);
        instructions = details.UserInstructions->GetCaption();
        Click(details.OKButton);  // nothing typed: refused
        // Two of the fields get text, and fields left empty produce no input, which is why the log
        // line below says "inputs 2".
        details.VolumeEdit->SetText("4");
        details.OtherEdit->SetText("Sheet 7");
        Click(details.OKButton);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must enter text in at least one field.");
    Click(form->ContinueButton);
    Responder().VerifyAndClear();
    EXPECT_EQ(instructions.rfind("This entry has been identified as consisting of multiple items.", 0), 0u);
    EXPECT_TRUE(form->ConfirmRequestButton->GetEnabled()) << Memo(*form);
    EXPECT_TRUE(Logged("room 10001, inputs 2, no note, check"));
}

TEST_F(ASRRequestLoopback, AnUnlistedPartGoesByItsHoldingsRecordAndGetsATemporaryItem)
{
    auto patron = Patron("P0104");
    const int32_t holdingsId = UnlistedParts();
    auto holdings = Holdings(holdingsId);
    ASSERT_NE(holdings, nullptr);
    // Without an item the holdings record identifies the request. The window takes the holdings id
    // from it and leaves the item id at -1.
    TASRRequestForm* form = ShowNewStackRequestForm("P0104", patron.get(), nullptr, holdings.get(), &Connection());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetHoldingsId(), holdingsId);
    EXPECT_EQ(form->GetItemId(), -1);
    EXPECT_EQ(form->ReadingRoomComboBox->GetItems().ToVector(), (Strings{"Branch Library", "Reading Room North"}));
    // A request by holdings record asks for the details as well, and a single filled field is
    // enough to get past the window.
    Responder().ExpectForm("TASRAddInfoForm", [](TForm& window) {
        auto& details = dynamic_cast<TASRAddInfoForm&>(window);
        details.YearDateEdit->SetText("1931");
        Click(details.OKButton);
    });
    Click(form->ContinueButton);
    Responder().VerifyAndClear();
    ASSERT_TRUE(form->ConfirmRequestButton->GetEnabled()) << Memo(*form);
    Click(form->ConfirmRequestButton);
    const std::string memo = Memo(*form);
    const std::string marker = "A temporary item has been created with a barcode of T";
    ASSERT_TRUE(MemoHas(memo, marker)) << memo;
    // The marker includes the first letter of the barcode, hence the step back by one: the marker
    // has 53 characters, so a match at position p puts the barcode at p + 52. Ten characters are
    // taken from there, T included.
    const std::string barcode = memo.substr(memo.find(marker) + marker.size() - 1, 10);
    // Looks the new item up by the barcode shown to the user, which proves that the item exists
    // and hangs on the right holdings record.
    EXPECT_EQ(Scalar("SELECT holdings FROM items WHERE barcode = ?", barcode), holdingsId);
}

TEST_F(ASRRequestLoopback, AHoldingsRecordWithoutANumberGivesAMessageAndNoWindow)
{
    auto patron = Patron("P0104");
    auto holdings = Holdings(UnlistedParts());
    // Tag 001 is the MARC control number, from which the holdings id is read. Letters cannot be
    // turned into an id, so the call has to stop before it makes a request.
    holdings->FindTag(1, 0)->SetData("hxhold");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    EXPECT_EQ(ShowNewStackRequestForm("P0104", patron.get(), nullptr, holdings.get(), &Connection()), nullptr);
    Responder().VerifyAndClear();
}

TEST_F(ASRRequestLoopback, APreCheckThatPlacesNothingShowsWhyAndNoWindow)
{
    auto patron = Patron("P0105");
    Strings shown;
    Responder().ExpectForm("TMsgDispForm", [&shown](TForm& window) {
        shown = dynamic_cast<TMsgDispForm&>(window).GetMessages();
        window.SetModalResult(mrOk);
    });
    // The window's PreCheck finds nothing to place or reserve. The reasons appear in the message
    // window, the unshown form is freed and the caller gets nullptr, so callers must test the
    // result before using it.
    EXPECT_EQ(ShowNewStackRequestForm("P0105", patron.get(), Item("39800000000007"), nullptr, &Connection()),
              nullptr);
    Responder().VerifyAndClear();
    ASSERT_EQ(shown.size(), 1u);
}

// --- the entry point --------------------------------------------------------------------

TEST_F(ASRRequestLoopback, ThePatronIsLookedUpThenRememberedForThisLoginOnly)
{
    TASRManager& manager = TSingleton<TASRManager>::Instance();
    TXarOvelItemRecord* item = Item("39800000000007");
    // An unknown barcode: the search's own errors, and the window stays until cancelled.
    Responder().ExpectForm("TASRRequestPatronInfoForm", [](TForm& window) {
        auto& lookup = dynamic_cast<TASRRequestPatronInfoForm&>(window);
        Click(lookup.OKButton);
        lookup.BarcodeEdit->SetText("P9999");
        Click(lookup.OKButton);
        EXPECT_EQ(lookup.GetPatronRecord(), nullptr);
        Click(lookup.CancelBtn);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter a valid patron barcode");
    manager.RequestForItem(nullptr, item, &Connection());
    Responder().VerifyAndClear();
    // A cancelled lookup leaves no trace: no patron is remembered and no request window opens.
    EXPECT_EQ(manager.GetPatronName(&Connection()), "");
    EXPECT_EQ(FindFormByClass("TASRRequestForm"), nullptr);

    // Prepares the answer to the next lookup window and opens nothing itself, so it has to be
    // called before RequestForItem.
    auto lookUp = [this](const char* barcode) {
        Responder().ExpectForm("TASRRequestPatronInfoForm", [barcode](TForm& window) {
            auto& lookup = dynamic_cast<TASRRequestPatronInfoForm&>(window);
            lookup.BarcodeEdit->SetText(barcode);
            Click(lookup.OKButton);
        });
    };
    lookUp("P0101");
    manager.RequestForItem(nullptr, item, &Connection());
    Responder().VerifyAndClear();
    EXPECT_EQ(manager.GetPatronName(&Connection()), "Stackwell");
    // The item's title was fetched for the window.
    auto* form = dynamic_cast<TASRRequestForm*>(FindFormByClass("TASRRequestForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TitleFieldLabel->GetCaption(), "Charts of the Vellamo shoals /");
    form->Close();

    // Yes keeps the patron; No asks for another.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Continue using Patron Stackwell");
    // Yes reuses the remembered patron. No lookup window is expected here, in contrast to the No
    // below, where the question is followed by one.
    manager.RequestForItem(nullptr, item, &Connection());
    Responder().VerifyAndClear();
    EXPECT_EQ(manager.GetPatronBarcode(&Connection()), "P0101");
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Continue using Patron Stackwell");
    lookUp("P0102");
    manager.RequestForItem(nullptr, item, &Connection());
    Responder().VerifyAndClear();
    EXPECT_EQ(manager.GetPatronName(&Connection()), "Folio");

    // Another login asks again, without a word of the last patron.
    server::testing::TLoggedInConnection other(desk_->Port(), "sam", "shelves");
    other.Connection().RequestParameters(pkGeneral, {2});
    EXPECT_EQ(manager.GetPatronName(&other.Connection()), "");
    Responder().ExpectForm("TASRRequestPatronInfoForm", mrCancel);
    manager.RequestForItem(nullptr, item, &other.Connection());
    Responder().VerifyAndClear();
    // The second connection is a local variable and is gone before TearDown runs, so windows are
    // freed here, while it is still alive.
    Application().FreeComponents();
}

// --- the windows acting on a request ------------------------------------------------

TEST_F(ASRRequestLoopback, CancelWithoutReasonsOffersOnlyTheNoReasonsEntry)
{
    // Alice's profile has no parameter 75.
    server::testing::TLoggedInConnection alice(desk_->Port(), "alice", "secret");
    alice.Connection().RequestParameters(pkGeneral, {75});
    Strings entries;
    // The flags start as true and must all end as false, so the test also fails if the handler did
    // not run.
    bool reason = true, note = true, ok = true;
    Responder().ExpectForm("TASRCancelForm", [&](TForm& window) {
        auto& cancel = dynamic_cast<TASRCancelForm&>(window);
        entries = cancel.ReasonCombo->GetItems().ToVector();
        reason = cancel.ReasonCombo->GetEnabled();
        note = cancel.NoteMemo->GetEnabled();
        ok = cancel.OKButton->GetEnabled();
        EXPECT_EQ(cancel.RequestIdEdit->GetText(), "5001");
        Click(cancel.CancelButton);
    });
    EXPECT_EQ(ShowCancelForm(5001, "Charts", false, &alice.Connection()), mrCancel);
    Responder().VerifyAndClear();
    EXPECT_EQ(entries, Strings{"NO CANCELLATION REASONS IN DATABASE!"});
    EXPECT_FALSE(reason || note || ok);
}

TEST_F(ASRRequestLoopback, CancelSendsTheChosenReasonAndARefusalKeepsTheWindow)
{
    Responder().ExpectForm("TASRCancelForm", [](TForm& window) {
        auto& cancel = dynamic_cast<TASRCancelForm&>(window);
        ASSERT_GT(cancel.ReasonCombo->GetItems().GetCount(), 0);
        cancel.NoteMemo->SetText("Reader left");
        // The refusal is played out inside this click: the server's messages and then
        // "Cancellation Failed" open on top of the cancel window. A modal result of mrNone
        // afterwards means that the window is still open and can be tried again.
        Click(cancel.OKButton);  // refused: the window stays
        EXPECT_EQ(window.GetModalResult(), mrNone);
        Click(cancel.CancelButton);
    });
    Responder().ExpectForm("TASRMessageDisplayForm", mrOk);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cancellation Failed");
    EXPECT_EQ(ShowCancelForm(5005, "Charts", true, &Connection()), mrCancel);
    Responder().VerifyAndClear();

    // OK is pressed without touching the reason or the note, and the cancellation must still go
    // through.
    Responder().ExpectForm("TASRCancelForm", [](TForm& window) {
        Click(dynamic_cast<TASRCancelForm&>(window).OKButton);
    });
    EXPECT_EQ(ShowCancelForm(5001, "Charts", false, &Connection()), mrOk);
    Responder().VerifyAndClear();
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = 5001"), asrCanceled);
}

TEST_F(ASRRequestLoopback, ARefusedRenewalNeverShowsItsWindowAndAPickedDateIsSent)
{
    // Renewals used up (8004), not overridden: only the server's reasons.
    Responder().ExpectForm("TASRMessageDisplayForm", [](TForm& window) {
        Click(dynamic_cast<TASRMessageDisplayForm&>(window).CloseButton);
    });
    // The renewal is checked before its window is shown. The message display is the one window
    // expected here, and the caller sees mrCancel just as if the user had backed out.
    EXPECT_EQ(ShowRenewForm(5006, &Connection()), mrCancel);
    Responder().VerifyAndClear();

    const TDateTime picked = std::floor(stack_testing::kStacksNow) + 12;
    std::string caption;
    Responder().ExpectForm("TASRRenewForm", [&](TForm& window) {
        auto& renew = dynamic_cast<TASRRenewForm&>(window);
        caption = renew.GetCaption();
        EXPECT_FALSE(renew.SelectLapseDateDateTimePicker->GetEnabled());
        // The date picker is tied to this radio button and stays disabled until it is checked, so
        // the button comes before the date.
        renew.SelectLapseDateRadioButton->SetChecked(true);
        EXPECT_TRUE(renew.SelectLapseDateDateTimePicker->GetEnabled());
        renew.SelectLapseDateDateTimePicker->SetDate(picked);
        Click(renew.OKButton);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Request has been renewed until " + FormatDateTime("ddddd", picked));
    EXPECT_EQ(ShowRenewForm(5008, &Connection()), mrOk);
    Responder().VerifyAndClear();
    EXPECT_EQ(caption.rfind("Renew Stack Request - 5008", 0), 0u) << caption;
    // The first eight digits of the stored stamp are the day. The time is left out of the
    // comparison because the picked value has none.
    EXPECT_EQ(Text("SELECT lapses_at FROM stack_requests WHERE id = ?", 5008).substr(0, 8),
              FormatDateTime("yyyymmdd", picked));
}

TEST_F(ASRRequestLoopback, AReRouteThatNeedsASeatStaysWhenTheSeatIsNotChosen)
{
    // Owned by the application, so it outlives ShowModal, and its room and seat can be read after
    // it has closed.
    auto* form = new TASRReRouteForm(&Application(), &Connection());
    form->PatronBarcode = "P0101";
    form->ItemId = ItemId("39800000000001");
    // The first OK opens the seat window, which is cancelled, and leads to the error; the form
    // must stay open with the room still selected. The second OK opens the seat window again, and
    // this time a seat is accepted. The expectations below follow that sequence.
    Responder().ExpectForm("TASRReRouteForm", [](TForm& window) {
        auto& reRoute = dynamic_cast<TASRReRouteForm&>(window);
        ASSERT_EQ(reRoute.ReadingRoomCombo->GetItems().GetCount(), 2);
        reRoute.ReadingRoomCombo->SetItemIndex(1);  // Reading Room North: seats
        Click(reRoute.OKButton);
        EXPECT_EQ(window.GetModalResult(), mrNone);
        EXPECT_EQ(reRoute.ReadingRoomCombo->GetItemIndex(), 1);
        Click(reRoute.OKButton);
    });
    Responder().ExpectForm("TASRSeatRequestForm", mrCancel);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "A seat selection is required for this reading room");
    Responder().ExpectForm("TASRSeatRequestForm", [](TForm& window) {
        auto& seats = dynamic_cast<TASRSeatRequestForm&>(window);
        EXPECT_GT(seats.SeatSelectionCombo->GetItems().GetCount(), 0);
        // The seat list is not touched, so the seat it opens with is taken; below, a Seat other
        // than -1 shows that one was passed back.
        Click(seats.OK);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    Responder().VerifyAndClear();
    EXPECT_EQ(form->ReadingRoom, 10007);
    EXPECT_NE(form->Seat, -1);
}

TEST_F(ASRRequestLoopback, ChangeItemNeedsABarcodeAndACleanReprintClosesSilently)
{
    auto* change = new TASRRequestItemChangeInfoForm(&Application());
    Responder().ExpectForm("TASRRequestItemChangeInfoForm", [](TForm& window) {
        auto& item = dynamic_cast<TASRRequestItemChangeInfoForm&>(window);
        // With the barcode still empty, Save shows the message and leaves the window open.
        Click(item.SaveBtn);
        EXPECT_EQ(window.GetModalResult(), mrNone);
        item.ItemBarcodeEdit->SetText("39800000000002");
        Click(item.SaveBtn);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Please enter an Item barcode.");
    EXPECT_EQ(change->ShowModal(), mrOk);
    Responder().VerifyAndClear();
    EXPECT_EQ(change->GetBarcode(), "39800000000002");
    EXPECT_EQ(change->ItemBarcodeEdit->GetMaxLength(), 50);

    auto* reprint = new TRePrintSlipForm(&Application(), &Connection());
    reprint->RequestId = 5001;
    reprint->Show();
    ASSERT_TRUE(reprint->PrintButton->GetEnabled());
    // Counted beforehand because the request may already have such events; the click must add
    // exactly one.
    const int64_t slips = Scalar("SELECT COUNT(*) FROM stack_events WHERE request = 5001 AND type = 5");
    Click(reprint->PrintButton);
    // On success the window hides itself without a message. It is hidden, not destroyed, which is
    // why the next step can give it another request id and show it again.
    EXPECT_FALSE(reprint->GetVisible());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = 5001 AND type = 5"), slips + 1);

    // An unknown request is named in the message window and the window stays.
    reprint->RequestId = 4242;
    reprint->Show();
    Strings lines;
    Responder().ExpectForm("TASRMessageDisplayForm", [&lines](TForm& window) {
        lines = dynamic_cast<TASRMessageDisplayForm&>(window).GetMessages();
        window.SetModalResult(mrOk);
    });
    Click(reprint->PrintButton);
    Responder().VerifyAndClear();
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(reprint->GetVisible());
}

}  // namespace
}  // namespace halvex
