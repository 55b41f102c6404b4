// The stack requests of the stand-in's demo through the real connection, as
// the stacks user sam: the request records of "Default-ASR", the reading
// rooms of a placement, and the five services of the managers with the
// server's refusals in the stack-request message window and Override there
// sending the action again.

#include <gtest/gtest.h>

#include <cmath>

#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_services.h"
#include "client/cat/items/item_record.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/query.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Strings = std::vector<std::string>;

using stack_testing::kStacksNow;

// Gives each test a stack desk with a server and a connection to it, and the means to look at the
// outcome from three sides: records fetched by a client search, rows read straight from the
// database, and the server's log.
class ASRServicesLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        // The user interface comes up before the desk and goes down after it, so the desk never
        // outlives what its connection may show messages through.
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        desk_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return desk_->Connection(); }

    TPartialPtr<TASRRecord> Fetch(int id)
    {
        // Searches by request id and returns nullptr unless there is exactly one hit and its
        // record is a stack request. Tests can therefore use nullptr to mean that no such request
        // was found.
        TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(Connection()), "Default-ASR");
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->SetWindowStart(1);
        search->SetWindowCount(1);
        TXarAttributesPlusTerm& leaf = search->GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 12));
        leaf.GetTerm().SetText(std::to_string(id));
        search->Execute();
        if (search->GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The cast only looks at the record; ownership moves to the typed pointer once it has
        // succeeded, so a record of another type is still freed by the first one.
        auto* request = dynamic_cast<TASRRecord*>(record.get());
        if (!request) return nullptr;
        record.release();
        return TPartialPtr<TASRRecord>(request);
    }
    bool Logged(const std::string& text) { return desk_->Logged(text); }
    int64_t Scalar(const std::string& sql, int64_t id)
    {
        // Stays -1 when the statement yields no row, which tells a missing request from a count or
        // status of 0. The statement needs one placeholder for the id, and only its first column
        // is read.
        int64_t value = -1;
        desk_->Server().Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement query(db, sql.c_str());
            query.Bind(1, id);
            if (query.Step()) value = query.Int(0);
        });
        return value;
    }
    // The next message window: its lines and what it offers, then the button to press.
    struct TShown {
        // Filled while the window is open, since the action frees the form before it returns. All
        // four members are overwritten each time, so one TShown can serve several windows in a
        // test.
        Strings Lines;
        bool Override = false, ViewDetail = false;
        int RequestId = 0;
    };
    void ExpectMessages(TShown& shown, const char* press)
    {
        // Must be called before the action, which blocks in the window until the named button is
        // pressed. The callback keeps a reference to shown, so that has to live until the action
        // is over.
        Responder().ExpectForm("TASRMessageDisplayForm", [&shown, press](TForm& form) {
            auto& window = dynamic_cast<TASRMessageDisplayForm&>(form);
            shown.Lines = window.GetMessages();
            shown.Override = window.OverrideButton->GetVisible();
            // Asked for: the button shows once a window can show the request.
            shown.ViewDetail = window.ShowViewDetail;
            shown.RequestId = window.RequestId;
            Click(dynamic_cast<TButton*>(window.FindComponent(press)));
        });
    }

    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRServicesLoopback, TheDemoRequestsReadThroughDefaultASR)
{
    const auto consulted = Fetch(5005);
    ASSERT_NE(consulted, nullptr);
    EXPECT_EQ(consulted->GetRequestID(), 5005);
    EXPECT_EQ(consulted->GetStatusText(), "Out (Other)");
    EXPECT_EQ(consulted->GetFromText(), "Main Closed Stacks");
    EXPECT_EQ(consulted->GetToText(), "Branch Library");
    EXPECT_EQ(consulted->GetTitle(), "Charts of the Vellamo shoals");
    EXPECT_EQ(consulted->GetPublicationDate(), "1923.");
    EXPECT_EQ(consulted->GetConsultantName(), "Sven Vellum");
    EXPECT_EQ(consulted->GetConsultedByBarcode(), "P0104");
    // The floor takes the desk's clock back to midnight; one day and 16 hours later is tomorrow at
    // 16:00, whatever time of day the clock stands at.
    EXPECT_EQ(consulted->GetConsultationDueDate(), std::floor(kStacksNow) + 1 + EncodeTime(16, 0, 0, 0));
    ASSERT_NE(consulted->GetItem(), nullptr);
    EXPECT_EQ(consulted->GetItemBarcode(), "39800000000004");
    const auto events = ListItems<IASREventRecord>(consulted->GetEvents());
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[3]->IsSecondaryConsultation());
    EXPECT_EQ(events[3]->GetPatronBarcode(), "P0104");
    // Every stop left: the last one left is the reading room.
    const auto last = LastStopLeft(consulted->GetRoute());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetLocation(), 10001);

    const auto noted = Fetch(5002);
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->GetNotes(), "Fragile binding: use the cradle.");
    EXPECT_EQ(noted->GetLastNeededDate(), std::floor(kStacksNow) + 30 + EncodeTime(17, 0, 0, 0));
    EXPECT_EQ(noted->GetLapseDate(), std::floor(kStacksNow) + 9 + EncodeTime(17, 0, 0, 0));
    const auto inputs = ListItems<IASRFormInput>(Fetch(5007)->GetFormInputs());
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_TRUE(inputs[1]->GetFlag());
    EXPECT_FALSE(inputs[2]->GetFlag());
    EXPECT_EQ(Fetch(5010)->GetCancelReason(), 2);
    // An id without a request gives no hit, and Fetch turns that into nullptr.
    EXPECT_EQ(Fetch(4242), nullptr);
}

TEST_F(ASRServicesLoopback, ReadingRoomsFollowThePatronAndTheItem)
{
    const auto request = Fetch(5001);
    ASSERT_TRUE(request && request->GetItem());
    // The rooms depend on the patron and on the item, so the item is taken from a real request and
    // stays the same for all three patrons.
    const int32_t item = request->GetItem()->GetItemID();
    TASRReadingRoomManager manager(&Connection());
    ui::TStringList adult;
    manager.GetReadingRooms("P0101", item, "128", adult);
    EXPECT_EQ(adult.ToVector(), (Strings{"Branch Library", "Reading Room North"}));
    // The list shows names but carries the location number as the object of each row: row 1,
    // "Reading Room North", is 10007.
    EXPECT_EQ(ObjectId(adult.GetObject(1)), 10007);
    EXPECT_TRUE(manager.IsSeatRequired(10007));
    EXPECT_FALSE(manager.IsSeatRequired(10001));

    ui::TStringList child;
    manager.GetReadingRooms("P0103", item, "128", child);
    EXPECT_EQ(child.ToVector(), (Strings{"Branch Library"}));
    // The same room needed a seat a moment ago. The manager answers from its last list, and this
    // patron's list no longer holds 10007.
    EXPECT_FALSE(manager.IsSeatRequired(10007));

    ui::TStringList nobody;
    manager.GetReadingRooms("P9999", item, "128", nobody);
    EXPECT_EQ(nobody.GetCount(), 0);
    // An unknown patron empties the manager too, so the rooms of the patron before do not linger.
    EXPECT_EQ(manager.GetCount(), 0);
}

TEST_F(ASRServicesLoopback, ARenewalIsQuotedThenCommitted)
{
    TRenewStackRequestManager manager(&Connection());
    // With commit false the server names the date it would grant, seven days from now, and the
    // status in the database stays lapsed.
    manager.Renew(false, 5008, false, 0);
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_DOUBLE_EQ(manager.GetLapseDate(), kStacksNow + 7);
    EXPECT_FALSE(manager.Overridden());
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = ?", 5008), asrLapsed);

    // Ten days instead of the quoted seven, so the check below can tell that the server took the
    // date it was given and not its own.
    const TDateTime chosen = std::floor(kStacksNow) + 10 + EncodeTime(17, 0, 0, 0);
    manager.Renew(false, 5008, true, chosen);
    EXPECT_TRUE(manager.Succeeded());
    // The tolerance is in days: 1e-6 is a little under a tenth of a second.
    EXPECT_NEAR(manager.GetLapseDate(), chosen, 1e-6);
    EXPECT_EQ(Scalar("SELECT status FROM stack_requests WHERE id = ?", 5008), asrAwaitingCollection);
    EXPECT_EQ(Fetch(5008)->GetLapseDate(), chosen);
}

TEST_F(ASRServicesLoopback, UsedUpRenewalsOfferOverrideAndWithoutItTheDateIsNone)
{
    TRenewStackRequestManager manager(&Connection());
    TShown shown;
    // First round: the operator closes the window. The refusal stands, so the manager must give no
    // date that a caller could go on to commit.
    ExpectMessages(shown, "CloseButton");
    manager.Renew(false, 5006, false, 0);
    Responder().VerifyAndClear();
    EXPECT_EQ(shown.Lines, (Strings{"Maximum number of renewals has been reached. "}));
    EXPECT_TRUE(shown.Override);
    EXPECT_FALSE(shown.ViewDetail);
    EXPECT_EQ(shown.RequestId, 5006);
    EXPECT_EQ(manager.GetLapseDate(), 0);
    EXPECT_FALSE(manager.Overridden());

    // Overridden, the renewal goes through with the override the window gave.
    ExpectMessages(shown, "OverrideButton");
    manager.Renew(false, 5006, false, 0);
    Responder().VerifyAndClear();
    EXPECT_TRUE(manager.Overridden());
    // The call had the same arguments as the first one. Only the button differs, and now the date
    // is kept for the commit.
    EXPECT_NE(manager.GetLapseDate(), 0);
    // Counted after both quotes and before the commit, so the difference of one belongs to the
    // commit alone.
    const int64_t renewals = Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 6", 5006);
    // Sent with override true, the request meets no refusal and no window is expected. Both
    // arguments are read from the manager before Renew resets them.
    manager.Renew(manager.Overridden(), 5006, true, manager.GetLapseDate());
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_FALSE(manager.Overridden());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 6", 5006), renewals + 1);
}

TEST_F(ASRServicesLoopback, AFullReadingRoomIsOverriddenAndTheReRouteSentAgain)
{
    TReRouteStackRequestManager manager(&Connection());
    TShown shown;
    ExpectMessages(shown, "OverrideButton");
    manager.ReRoute(5001, 10007, -1, false);
    Responder().VerifyAndClear();
    EXPECT_EQ(shown.Lines, (Strings{"The reading room is full. "}));
    EXPECT_TRUE(shown.Override);
    // A re-route does not give the window its request id, so the form still has the value it
    // starts with.
    EXPECT_EQ(shown.RequestId, -1);
    // Pressing Override does not carry out the re-route. The call has failed, and Overridden tells
    // the caller to send it again.
    EXPECT_FALSE(manager.Succeeded());
    ASSERT_TRUE(manager.Overridden());

    // The argument is passed by value before ReRoute clears the flag, so reading it from the same
    // manager works.
    manager.ReRoute(5001, 10007, -1, manager.Overridden());
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_FALSE(manager.Overridden());
    EXPECT_EQ(Fetch(5001)->GetReadingRoom(), 10007);
}

TEST_F(ASRServicesLoopback, CancelsSendOnlyWhatIsGivenAndShowRefusals)
{
    TCancelStackRequestManager manager(&Connection());
    manager.Cancel(-1, "", true, 5003);
    EXPECT_TRUE(manager.Succeeded());
    // The server's log shows what really arrived: a reason of -1 and an empty note are left out of
    // the request instead of being sent as values.
    EXPECT_TRUE(Logged("stack request service: request 5003, action 2, fields none"));
    EXPECT_EQ(Fetch(5003)->GetStatus(), asrCanceled);

    // Refused: the window names the request and offers View Detail.
    TShown shown;
    ExpectMessages(shown, "CloseButton");
    manager.Cancel(1, "Duplicate", true, 5005);
    Responder().VerifyAndClear();
    EXPECT_FALSE(manager.Succeeded());
    ASSERT_EQ(shown.Lines.size(), 1u);
    // Only the start of the line is compared; rfind with position 0 matches nowhere but at the
    // beginning. The rest of the text is left open.
    EXPECT_EQ(shown.Lines[0].rfind("The command does not apply here:", 0), 0u) << shown.Lines[0];
    EXPECT_TRUE(shown.ViewDetail);
    EXPECT_EQ(shown.RequestId, 5005);
    EXPECT_TRUE(Logged("stack request service: request 5005, action 2, fields [1]=1 [2]=\"Duplicate\""));

    // A refusal after a success reports no success.
    manager.Cancel(2, "", false, 5001);
    EXPECT_TRUE(manager.Succeeded());
    ExpectMessages(shown, "CloseButton");
    // The request was cancelled just before, so the server refuses. A success flag that was not
    // reset would still read true here.
    manager.Cancel(2, "", false, 5001);
    Responder().VerifyAndClear();
    EXPECT_FALSE(manager.Succeeded());
    // The earlier window had set this to true in the same TShown; false shows that the value comes
    // from this call's showDetail.
    EXPECT_FALSE(shown.ViewDetail);
}

TEST_F(ASRServicesLoopback, ItemChangesNeedABarcodeAndRetainShowsNothing)
{
    TChangeItemRequestManager change(&Connection());
    // The reply is no extended-services response. The box therefore comes from Send, and the
    // action ends before the message window could open, which is why a message is expected and not
    // a form.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    change.ChangeItem(5001, "");
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text.rfind("Receieved TXar", 0), 0u) << Responder().Messages()[0].text;
    EXPECT_NE(Responder().Messages()[0].text.find(" instead of a ASR Service response"), std::string::npos);
    EXPECT_FALSE(change.Succeeded());

    // The same manager succeeds after its failure, so a failed exchange leaves nothing behind that
    // blocks the next one.
    change.ChangeItem(5001, "39800000000002");
    EXPECT_TRUE(change.Succeeded());
    EXPECT_EQ(Fetch(5001)->GetItemBarcode(), "39800000000002");

    // Diagnostics of a retain are not shown: the responder fails any window.
    TRetainStackRequestManager retain(&Connection());
    // The refusal is visible only in the return value, so a caller of Retain has to tell the
    // operator itself.
    EXPECT_FALSE(retain.Retain(5001));
    EXPECT_TRUE(retain.Retain(5004));
    EXPECT_EQ(Fetch(5004)->GetStatus(), asrAwaitingCollection);
}

TEST_F(ASRServicesLoopback, AReplyOfAnotherKindIsNamedAndFails)
{
    TRenewStackRequestManager renew(&Connection());
    // Succeeds first, leaving a success and a date in the manager. Otherwise the checks after the
    // second call would pass on the initial values alone.
    renew.Renew(false, 5008, false, 0);
    ASSERT_TRUE(renew.Succeeded());
    // With the server stopped the connection hands back a TXarCloseError as the reply, so the
    // failure runs through Send like any other reply of the wrong class.
    desk_->Server().Server().Stop();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Receieved TXarCloseError instead of a ASR Service response");
    renew.Renew(false, 5008, false, 0);
    Responder().VerifyAndClear();
    EXPECT_FALSE(renew.Succeeded());
    // The date quoted by the first call is gone, so nobody can commit it after a failed exchange.
    EXPECT_EQ(renew.GetLapseDate(), 0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    // Retain shows no diagnostics, but the box about a wrong reply comes from Send and appears for
    // it as well.
    EXPECT_FALSE(TRetainStackRequestManager(&Connection()).Retain(5004));
}

}  // namespace
}  // namespace halvex
