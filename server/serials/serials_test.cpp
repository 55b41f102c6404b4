// Serial issues on the stand-in: the prediction of the next issue, and the
// issue requests' changes, refusals and the pull count of a check-in.

#include "server/serials/serials.h"

#include <gtest/gtest.h>

#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// Turns the readable "$" form into the stored form: "$a30 $b4 " becomes 0x1F a30 0x1F b4 with
// nothing added between the pairs. The tests use it for patterns and expected texts, so both pass
// through IssueSubfields first.
std::string Marked(const std::string& dollarForm)
{
    std::string out;
    for (const auto& [code, value] : IssueSubfields(dollarForm)) out += std::string(1, '\x1F') + code + value;
    return out;
}

// Each pattern goes in as 0x1F form and each current issue in "$" form, so one pass covers both
// input forms. The answer is compared in 0x1F form, the one the predictor gives back.
TEST(SerialIssuePrediction, Table)
{
    // Twelve numbers make a volume ($u12) and the numbers restart ($vr). After $a30 $b12 the next
    // issue is therefore $a31 $b1, while after $b3 it is plainly $b4.
    const std::string monthly = "$81 $av. $bno. $u12 $vr $i(year) $j(month) $wm ";
    // Days is the distance between the two issue dates, not a fixed length per frequency: April to
    // July gives 30 + 31 + 30 = 91, and a week gives 7. The last case has no date in its text and
    // expects 30 for a month.
    const struct {
        std::string Pattern, Current, Next;
        int Days;
    } cases[] = {
        {monthly, "$a30 $b3 $i2026 $j03 ", "$a30 $b4 $i2026 $j04 ", 31},
        // The twelfth number restarts and carries into the volume; the year turns.
        {monthly, "$a30 $b12 $i2026 $j12 ", "$a31 $b1 $i2027 $j01 ", 31},
        // A combined issue counts on from its last part.
        {monthly, "$a30 $b4/5 $i2026 $j04/05 ", "$a30 $b6 $i2026 $j06 ", 31},
        {"$81 $av. $bno. $u4 $vr $i(year) $j(season) $wq ", "$a8 $b4 $i2026 $j24 ", "$a9 $b1 $i2027 $j21 ", 92},
        // Published in months 1, 4, 7 and 10 only.
        {"$81 $ano. $i(year) $j(month) $wm $ypm01,04,07,10 ", "$a5 $i2026 $j04 ", "$a6 $i2026 $j07 ", 91},
        {"$81 $ano. $i(year) $j(month) $k(day) $ww ", "$a101 $i2026 $j01 $k26 ", "$a102 $i2026 $j02 $k02 ", 7},
        {"$81 $i(year) $j(month) $wm ", "$i2026 $j12 ", "$i2027 $j01 ", 31},
        // The calendar change in January restarts the numbers without $u.
        {"$81 $av. $bno. $vr $i(year) $j(month) $wm $x01 ", "$a3 $b40 $i2026 $j12 ", "$a4 $b1 $i2027 $j01 ", 31},
        // Continuous numbering never restarts.
        {"$81 $av. $bno. $u12 $vc $wm ", "$a2 $b12 ", "$a2 $b13 ", 30},
    };
    for (const auto& c : cases) {
        const TPredictedIssue next = PredictNextIssue(Marked(c.Pattern), c.Current);
        // Stops the test at the first case without a prediction, since Text and Days say nothing
        // when Valid is false.
        ASSERT_TRUE(next.Valid) << c.Current;
        EXPECT_EQ(next.Text, Marked(c.Next)) << c.Current;
        EXPECT_EQ(next.Days, c.Days) << c.Current;
    }
    // A number that is not one, a month 13 and an empty text must each give an invalid prediction
    // rather than a guessed issue.
    for (const char* current : {"$a30 $bx $i2026 $j03 ", "$a30 $b3 $i2026 $j13 ", ""})
        EXPECT_FALSE(PredictNextIssue(Marked(monthly), current).Valid) << current;
}

// The list of issue ids that the check-in, delete and uncheck requests carry as their first field.
TBERValue Ids(std::initializer_list<int64_t> ids)
{
    TBERValue list = TBERValue::SequenceOf();
    for (int64_t id : ids) list.Items().push_back(TBERValue::Integer(id));
    return list;
}

// Fills only field 0 of the body. The tag table has to fit the operation: T362 goes with 3, T363
// with 4, T364 with 5 and T365 with 6.
TBERValue Request(int operation, const TTagTable& table, TBERValue first)
{
    TBERValue body = TBERValue::Sequence(table);
    body[0] = std::move(first);
    return NewPrivatePDU(psSerials, operation, std::move(body));
}

class SerialIssueRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo_ = AddDemoSerialCheckIn(server_.Catalogue());
        // Location 10002 is listed with the flag 0, which still makes it one of the user's rows.
        // The location "x" of demo_.UnknownLocation has no row here, and that is what gets its
        // issues refused.
        parameters_.LoadText("0 2 tree [10000 \"Main Library\" \"MAIN\" 1] [10002 \"Rare Books Room\" \"RARE\" 0]\n",
                             "test");
    }
    // Calls the reply function directly, so no request of these tests crosses the network. The
    // parameters are the two locations above and the profile is empty.
    TBERValue Reply(const TBERValue& pdu)
    {
        return SerialIssueReply(server_.Catalogue(), &parameters_, "", pdu);
    }
    std::vector<TSerialIssueRow> Rows(int64_t holdings) { return SerialIssueRows(server_.Catalogue(), holdings); }
    // Rows come in id order, so this is the lowest id with that status among the issues that are
    // not special, or -1 when there is none.
    int64_t IdOf(int64_t holdings, int status)
    {
        for (const TSerialIssueRow& row : Rows(holdings))
            if (row.Status == status && !row.Special) return row.Id;
        return -1;
    }

    testing::TTestServer server_;
    TParameterTable parameters_;
    TDemoSerialIssueHoldings demo_;
};

// Field 0 of the add response: 0 when the request was carried out, 1 when it was refused.
int StatusOf(const TBERValue& reply) { return static_cast<int>(PrivateOperationRecordOf(reply)[0].GetInt()); }

TEST_F(SerialIssueRequests, CheckInReportsThePullCountOfNotBoundIssues)
{
    // The demo holdings reach 7 with this one check-in. Raising the count to 8 and checking in one
    // more issue must reach it again, so the test depends on how many received issues the demo
    // data holds.
    SetSerialIssueOptions(server_.Catalogue(), 7, false);
    const int64_t expected = IdOf(demo_.Monthly, 0);
    const TBERValue reply = Reply(Request(4, ber_tables::T363, Ids({expected})));
    ASSERT_EQ(PrivateOperationOf(reply), 15);
    const TBERValue& body = PrivateOperationRecordOf(reply);
    EXPECT_EQ(body[0].GetInt(), 0);
    EXPECT_TRUE(body[1].GetBool());
    EXPECT_EQ(body[2].GetInt(), 7);
    SetSerialIssueOptions(server_.Catalogue(), 8, false);
    // The first issue is no longer expected, so IdOf now finds the next one.
    const TBERValue again = Reply(Request(4, ber_tables::T363, Ids({IdOf(demo_.Monthly, 0)})));
    EXPECT_EQ(PrivateOperationRecordOf(again)[2].GetInt(), 8);
    EXPECT_TRUE(PrivateOperationRecordOf(again)[1].GetBool());
    // Unchecked, an issue is expected again and no longer counts.
    EXPECT_EQ(StatusOf(Reply(Request(5, ber_tables::T364, Ids({expected})))), 0);
    // Looks the row up by its id, because IdOf would return whichever expected issue comes first.
    for (const TSerialIssueRow& row : Rows(demo_.Monthly))
        if (row.Id == expected) {
            EXPECT_EQ(row.Status, 0);
        }
}

TEST_F(SerialIssueRequests, UnknownIssuesAndUnreachedLocationsAreRefusedAndChangeNothing)
{
    const int64_t reachable = IdOf(demo_.Monthly, 0);
    // The good id stands before the unknown one on purpose: the first issue is already changed
    // when the second fails, so only a rollback of the whole request leaves it expected.
    const TBERValue unknown = Reply(Request(4, ber_tables::T363, Ids({reachable, 999999})));
    EXPECT_NE(PrivateOperationRecordOf(unknown)[0].GetInt(), 0);
    EXPECT_EQ(IdOf(demo_.Monthly, 0), reachable) << "the first issue was rolled back";
    const TBERValue foreign = Reply(Request(3, ber_tables::T362, Ids({IdOf(demo_.UnknownLocation, 0)})));
    // A refused delete still comes as the acquisitions add response, hence the check of the
    // subsystem before the status.
    EXPECT_EQ(PrivateSubsystemOf(foreign), 4);
    EXPECT_EQ(StatusOf(foreign), 1);
    EXPECT_EQ(Rows(demo_.UnknownLocation).size(), 1u);
    // The closed location is the user's, so its issues may change.
    EXPECT_EQ(StatusOf(Reply(Request(3, ber_tables::T362, Ids({IdOf(demo_.ClosedLocation, 0)})))), 0);
    EXPECT_TRUE(Rows(demo_.ClosedLocation).empty());
}

TEST_F(SerialIssueRequests, PredictAndAddFollowsTheLatestIssue)
{
    const size_t before = Rows(demo_.Quarterly).size();
    const TBERValue reply = Reply(Request(6, ber_tables::T365, TBERValue::Integer(demo_.Quarterly)));
    EXPECT_EQ(StatusOf(reply), 0);
    const std::vector<TSerialIssueRow> rows = Rows(demo_.Quarterly);
    ASSERT_EQ(rows.size(), before + 1);
    // The new row is last because rows come in id order. Its season code is 23 and its number 3,
    // one step after the latest issue of the quarterly.
    EXPECT_EQ(rows.back().Data863, Marked("$a8 $b3 $i2026 $j23 "));
    // Only the yyyymmdd part is compared; the stored date goes on with the time.
    EXPECT_EQ(rows.back().Expected.substr(0, 8), "20260919");
    // With the predictor made to fail, the request must answer status 1 and leave the number of
    // rows as the first prediction left it.
    SetSerialIssueOptions(server_.Catalogue(), 5, true);
    EXPECT_EQ(StatusOf(Reply(Request(6, ber_tables::T365, TBERValue::Integer(demo_.Quarterly)))), 1);
    EXPECT_EQ(Rows(demo_.Quarterly).size(), before + 1);
}

}  // namespace
}  // namespace halvex::server
