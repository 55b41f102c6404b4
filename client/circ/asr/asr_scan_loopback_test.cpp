// Scanning requested items as the stacks user sam against the stand-in: what
// a scan sends (the server's log line), the record a reply makes, the
// follow-up a reply's diagnostics choose, and the two managers' searches
// deciding which barcodes are scanned.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/asr/asr_scan.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "platform/ui/ui_testing.h"
#include "server/sql_statement.h"

#include <algorithm>

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Precedence belongs to the codes, not to their position in the reply: 8034 with 8021 gives
// KeepReservation in either order. A code can also lose to another: 8028 alone means
// ReservationActivated, but together with 8039 it means MembershipOverride.
TEST(ASRScanFollowUp, TheFirstCodeInOrderOfPrecedenceDecides)
{
    // The first row is a reply without diagnostics, which needs no follow-up. 4111 alone falls to
    // the general Messages, yet gives way to 8033 when both are present.
    const struct {
        std::vector<int> Conditions;
        TScanFollowUp Expected;
    } cases[] = {
        {{}, TScanFollowUp::None},
        {{8034, 8021}, TScanFollowUp::KeepReservation},
        {{8021, 8034}, TScanFollowUp::KeepReservation},
        {{8019, 8017}, TScanFollowUp::SecondaryConsultation},
        {{8002}, TScanFollowUp::SecondaryConsultation},
        {{8039, 8037}, TScanFollowUp::ScanDiagnostics},
        {{8028, 8039}, TScanFollowUp::MembershipOverride},
        {{8033, 8019}, TScanFollowUp::ReceiveFromRequestor},
        {{8027}, TScanFollowUp::ReservationActivated},
        {{8028}, TScanFollowUp::ReservationActivated},
        {{4111}, TScanFollowUp::Messages},
        {{4111, 8033}, TScanFollowUp::WrongReadingRoom},
    };
    for (const auto& c : cases) {
        // Names the row's codes in a failure, since all rows share the same EXPECT line.
        SCOPED_TRACE(::testing::PrintToString(c.Conditions));
        EXPECT_EQ(ChooseScanFollowUp(c.Conditions), c.Expected);
    }
}

// The whole text has to be a number that fits. "50x3" is refused although it starts with digits, "
// 5003" for its leading blank, and 99999999999 because it exceeds the 32-bit maximum of
// 2147483647. All of them give -1, which stands for no reservation.
TEST(ASRScanFollowUp, AReservationThatIsNoNumberCancelsNothing)
{
    EXPECT_EQ(ReservationToCancel("5003"), 5003);
    for (const char* text : {"", "none", "50x3", " 5003", "99999999999"}) EXPECT_EQ(ReservationToCancel(text), -1) << text;
}

// The replies the managers hand over, as the scan window would take them.
class TScanSink : public IASRScanWindow {
public:
    // Keeps a reference, so the connection has to outlive the sink; the fixture's TearDown
    // therefore drops the sink before the desk.
    explicit TScanSink(TConnection& connection) : connection_(connection) {}
    void ProcessScanResponse(TXarExtendedServicesResponse& response) override
    {
        const TXarASRScanResponse* part = ScanPartOf(response);
        records.push_back(part ? ScanRecordOf(*part, 10001, 2, &connection_) : nullptr);
    }
    TConnection* ScanConnection() const override { return &connection_; }
    std::vector<IASRScanRecordPtr> records;

private:
    TConnection& connection_;
};

class ASRScanLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        sink_ = std::make_unique<TScanSink>(desk_->Connection());
    }
    void TearDown() override
    {
        sink_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Gives the barcode of the item behind a request, so the tests can speak of request numbers
    // and need not repeat barcodes.
    std::string ItemOf(int request)
    {
        return desk_->Text("SELECT i.barcode FROM stack_requests s JOIN items i ON i.id = s.item WHERE s.id = ?",
                           request);
    }
    // Cuts off whatever precedes "stack scan: " in a log line and drops lines without it. The log
    // is not emptied between calls, so the result grows through a test and holds earlier rounds
    // too.
    std::vector<std::string> Scans()
    {
        std::vector<std::string> lines;
        for (const std::string& line : desk_->Server().Log())
            if (const size_t at = line.find("stack scan: "); at != std::string::npos) lines.push_back(line.substr(at));
        return lines;
    }
    // Builds the exact log line for a scan at 10007 with no note and both overrides off. Pass
    // "none" as patron for a scan without a reader.
    std::string Scan(const std::string& item, const std::string& patron, int type)
    {
        return "stack scan: item " + item + ", location 10007, patron " + patron + ", no note, type " +
               std::to_string(type) + ", overrides 0,0";
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
    std::unique_ptr<TScanSink> sink_;
};

// The first scan fills every field and the second leaves reader and note empty, which the log
// shows as "patron none" and "no note". The overrides differ as well, 1,0 against 1,1, so swapped
// or dropped flags would show.
TEST_F(ASRScanLoopback, AScanSendsEveryFieldAndItsReplyMakesTheRecord)
{
    // 5201 waits in the stacks for its dispatch; 39000002 is no item.
    ASSERT_TRUE(SendASRScan({"39800000000201", 10005, "P0102", "Reads at desk 4", kScanToReadingRoom, true, false},
                            *sink_));
    ASSERT_TRUE(SendASRScan({"39000002", 10007, "", "", kScanToStacks, true, true}, *sink_));
    EXPECT_EQ(Scans(), (std::vector<std::string>{
                           "stack scan: item 39800000000201, location 10005, patron P0102, note \"Reads at desk 4\","
                           " type 1, overrides 1,0",
                           "stack scan: item 39000002, location 10007, patron none, no note, type 2, overrides 1,1"}));
    // Has to be an ASSERT, because the lines below index into records.
    ASSERT_EQ(sink_->records.size(), 2u);
    const IASRScanRecordPtr& record = sink_->records[0];
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetLineNumber(), 0);
    EXPECT_EQ(record->GetTitle(), "Soundings of the outer banks");
    EXPECT_EQ(record->GetCallNumber(), "G 1060 .S8");
    EXPECT_EQ(record->GetDestination(), "Reading Room North");
    EXPECT_EQ(record->GetVia(), "Courtyard Way Station");
    EXPECT_EQ(record->GetRequestNumber(), 5201);
    // Location and page are the sink's own 10001 and 2, not the 10005 that was sent, so they come
    // from the taker of the reply.
    EXPECT_EQ(record->GetLocationNumber(), 10001);
    EXPECT_EQ(record->GetPageIndex(), 2);
    ASSERT_TRUE(sink_->records[1]);
    // A barcode that matches no item still makes a record; its request number is -1.
    EXPECT_EQ(sink_->records[1]->GetRequestNumber(), -1);
}

// The three rounds share one log. Since the last check expects exactly one line, it also proves
// that the first two rounds sent nothing, even belatedly.
TEST_F(ASRScanLoopback, ScanAllIssuesWhatTheReaderMayCollectAtTheRoomOnly)
{
    // 5006 awaits P0102 at Reading Room North; P0101 has an item out there
    // but nothing awaiting.
    TASRScanManager("P0101", *sink_, 10007).ScanAll();
    EXPECT_TRUE(Scans().empty());
    TASRScanManager("P0102", *sink_, 10001).ScanAll();
    EXPECT_TRUE(Scans().empty()) << "awaiting at another room";
    TASRScanManager("P0102", *sink_, 10007).ScanAll();
    EXPECT_EQ(Scans(), (std::vector<std::string>{Scan(ItemOf(5006), "P0102", kScanToReader)}));
    EXPECT_EQ(sink_->records.size(), 1u);
}

// With 5001, 5004 and 5008 out, scanning 5004 leaves 2 others, the number in the question. Cancel
// receives the scanned item alone, OK receives all three.
TEST_F(ASRScanLoopback, ReceiveFromReaderAsksAboutTheOtherItemsOut)
{
    // P0101 has 5004 out and, for this test, 5001 and 5008 as well.
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "UPDATE stack_requests SET status = 3 WHERE id IN (5001, 5008)").Step();
    });
    const std::string question =
        "This patron has 2 other item(s) currently issued to them.  Do you wish to receive them all back?";
    // The answer is arranged before Run, because the question comes up while Run is working.
    Responder().ExpectMessage(mrCancel, question);
    TASRScanFromReaderManager(ItemOf(5004), *sink_, 10007).Run();
    EXPECT_EQ(Scans(), (std::vector<std::string>{Scan(ItemOf(5004), "P0101", kScanFromReader)}));

    // The item came back; out again for the second round.
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        server::TStatement(db, "UPDATE stack_requests SET status = 3 WHERE id = 5004").Step();
    });
    Responder().ExpectMessage(mrOk, question);
    TASRScanFromReaderManager(ItemOf(5004), *sink_, 10007).Run();
    std::vector<std::string> all = Scans();
    // Drops the line of the first round, which is still at the head of the log, leaving the three
    // of the second.
    all.erase(all.begin());
    std::vector<std::string> expected{Scan(ItemOf(5001), "P0101", kScanFromReader),
                                      Scan(ItemOf(5004), "P0101", kScanFromReader),
                                      Scan(ItemOf(5008), "P0101", kScanFromReader)};
    // Both sides are sorted, so the test does not depend on the order in which the items are sent.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_EQ(Responder().Messages().size(), 2u);
    // One reply from the first round and three from the second.
    EXPECT_EQ(sink_->records.size(), 4u);
}

// An item nobody has out is still sent with the from-reader type, only without a patron. For 5004
// the reader is found, but there are 0 other items out, so neither round may raise the question.
TEST_F(ASRScanLoopback, ReceiveFromReaderOfAnItemNotOutScansItAloneWithoutReader)
{
    // 5006 awaits collection: nobody has it out. 5004 is P0101's one item out.
    TASRScanFromReaderManager(ItemOf(5006), *sink_, 10007).Run();
    TASRScanFromReaderManager(ItemOf(5004), *sink_, 10007).Run();
    EXPECT_EQ(Scans(), (std::vector<std::string>{Scan(ItemOf(5006), "none", kScanFromReader),
                                                 Scan(ItemOf(5004), "P0101", kScanFromReader)}));
    EXPECT_TRUE(Responder().Messages().empty()) << "one item out asks nothing";
}

}  // namespace
}  // namespace halvex
