// Patron activity and account messages: request fields present, absent and
// defaulted by index, responses read back from encoded replies (entries in
// wire order, amounts in hundredths), and the wrong-kind refusals.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/ovel_request.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Encodes the request and decodes the bytes again, so a test looks at what went over the wire and
// not at the object's own fields. The result is the operation's record from inside the private
// PDU, ready for CircField. The static holds the decoded PDU beyond the call, and the next call
// replaces it.
TBERValue PatActivSentBody(TXarPDU& request)
{
    static TBERValue decoded;
    decoded = DecodePDU(request.Encode());
    return PrivateOperationRecordOf(decoded);
}

// Wraps a response body in a circulation PDU of the given operation and sends it through the
// encoder and decoder. The response classes are thus built from decoded values, as they would be
// from a real reply. The body is moved from, so a caller has to build a new one for a second
// reply.
TBERValue PatActivReply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

// One expectation about a tag of the body. Integer and Text are compared only when set, so {8,
// true} asks for presence alone, while {1, true, {}, ""} asks for a text that is present and
// empty.
struct TPatActivField {
    int Tag;
    bool Present;
    std::optional<int64_t> Integer;
    std::optional<std::string> Text;
};

// Checks only the tags listed in fields; a tag that a case doesn't name may hold anything. The
// label goes into the failure message, because many cases share this loop.
void ExpectPatActivFields(const TBERValue& body, const TTagTable& table, const std::vector<TPatActivField>& fields,
                          const std::string& label)
{
    for (const TPatActivField& f : fields) {
        const TBERValue& value = CircField(body, table, f.Tag);
        EXPECT_EQ(value.IsPresent(), f.Present) << label << " [" << f.Tag << "]";
        // An absent value has no content to read. If it was expected to be present, the check
        // above has already reported that, so the loop can go on to the next tag.
        if (!value.IsPresent()) continue;
        if (f.Integer) {
            // Tag 7 of the account request is an amount and has to be read with CircAmount, where
            // the other numbers are plain integers. The table is recognised by its address, so
            // callers must pass bt::T206 itself and not a copy. An expected 1250 here means 1250
            // hundredths.
            if (&table == &bt::T206 && f.Tag == 7) EXPECT_EQ(CircAmount(value), *f.Integer) << label;
            else EXPECT_EQ(value.GetInt(), *f.Integer) << label << " [" << f.Tag << "]";
        }
        if (f.Text) { EXPECT_EQ(value.GetText(), *f.Text) << label << " [" << f.Tag << "]"; }
    }
}

class PatronActivityMessages : public ::testing::Test {
protected:
    // Runs once before the first test of this suite, so the tests here share one registration.
    static void SetUpTestSuite() { RegisterCirculationClasses(); }
};

// Sets values through the numbered setters and looks for them under the tags of T223. The fresh
// case pins the defaults: tags 1 to 5 are sent even when nothing was set, with empty texts, -1 or
// 0, and tags 6 to 12 are left out.
TEST_F(PatronActivityMessages, ActivityRequestFields)
{
    struct TCase {
        const char* Label;
        std::function<void(TXarPatActivRequest&)> Act;
        std::vector<TPatActivField> Fields;
    } cases[] = {
        {"fresh", [](TXarPatActivRequest&) {},
         {{1, true, {}, ""}, {2, true, -1}, {3, true, {}, ""}, {4, true, -1}, {5, true, 0}, {6, false}, {7, false},
          {8, false}, {9, false}, {10, false}, {11, false}, {12, false}}},
        {"summary tab renews",
         [](TXarPatActivRequest& r) {
             // Setter indexes are not tag numbers. Text 3 lands in tag 1 and text 1 in tag 3,
             // while fields 1, 2 and 3 land in tags 2, 4 and 5. Confusing the two numberings would
             // swap the two barcode-like texts without any error.
             r.SetText(3, "P0001");
             r.SetText(1, "L-7");
             r.SetField(1, 0);
             r.SetField(2, 1);
             r.SetField(3, 1);
         },
         {{1, true, {}, "P0001"}, {2, true, 0}, {3, true, {}, "L-7"}, {4, true, 1}, {5, true, 1}}},
        {"empty note stays absent", [](TXarPatActivRequest& r) { r.SetText(2, ""); }, {{6, false}}},
        {"note", [](TXarPatActivRequest& r) { r.SetText(2, "returned wet"); }, {{6, true, {}, "returned wet"}}},
        {"reference -1 absent", [](TXarPatActivRequest& r) { r.SetField(4, -1); }, {{7, false}}},
        {"reference 0 sent", [](TXarPatActivRequest& r) { r.SetField(4, 0); }, {{7, true, 0}}},
        {"pickup", [](TXarPatActivRequest& r) { r.SetField(5, 10001); }, {{12, true, 10001}}},
        {"pickup -1", [](TXarPatActivRequest& r) { r.SetField(5, -1); }, {{12, false}}},
        {"fees kept", [](TXarPatActivRequest& r) { r.SetDeleteRequestFees(false); }, {{8, true, 0}}},
        {"fees deleted", [](TXarPatActivRequest& r) { r.SetDeleteRequestFees(true); }, {{8, true}}},
        {"dates",
         [](TXarPatActivRequest& r) {
             // Dates 1, 2 and 3 go to tags 9, 10 and 11 as 14 digits: year, month, day, hour,
             // minute, second. A date value of 0 counts as no date and leaves its tag out. Day and
             // time are simply added, so 2 January 2027 plus 10:30 is sent as 20270102103000.
             r.SetDate(1, EncodeDate(2026, 12, 24));
             r.SetDate(2, 0);
             r.SetDate(3, EncodeDate(2027, 1, 2) + EncodeTime(10, 30, 0, 0));
         },
         {{9, true, {}, "20261224000000"}, {10, false}, {11, true, {}, "20270102103000"}}},
    };
    for (const TCase& c : cases) {
        // A new request for each case keeps the values of one case from leaking into the next,
        // which matters for the cases that expect a tag to be absent.
        TXarPatActivRequest request(nullptr);
        c.Act(request);
        ExpectPatActivFields(PatActivSentBody(request), bt::T223, c.Fields, c.Label);
    }
}

// The same scheme for the account request and table T206. A fresh one sends only tags 1, 9 and 10;
// the other tags appear once their setter has been given a value that counts.
TEST_F(PatronActivityMessages, AccountRequestFieldsByIndex)
{
    struct TCase {
        const char* Label;
        std::function<void(TXarPatAcctRequest&)> Act;
        std::vector<TPatActivField> Fields;
    } cases[] = {
        {"fresh", [](TXarPatAcctRequest&) {},
         {{1, true, {}, ""}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}, {8, false},
          {9, true, -1}, {10, true, -1}, {11, false}, {12, false}, {13, false}, {14, false}, {15, false},
          {16, false}}},
        {"payment on a fee",
         [](TXarPatAcctRequest& r) {
             // Here too index and tag differ: text 3, the patron barcode, goes to tag 1, and
             // fields 2 and 3 go to tags 4 and 5. Field 5 is the amount in hundredths and goes to
             // tag 7, so 1250 stands for 12.50.
             r.SetText(3, "P0001");
             r.SetText(2, "39000001");
             r.SetField(2, 77);
             r.SetField(3, 5);
             r.SetField(4, 1);
             r.SetField(5, 1250);
             r.SetField(6, 1);
             r.SetField(7, 1);
         },
         {{1, true, {}, "P0001"}, {2, true, {}, "39000001"}, {4, true, 77}, {5, true, 5}, {9, true, 1},
          {7, true, 1250}, {6, true, 1}, {10, true, 1}}},
        {"empty item barcode absent", [](TXarPatAcctRequest& r) { r.SetText(2, ""); }, {{2, false}}},
        {"empty patron barcode kept", [](TXarPatAcctRequest& r) { r.SetText(3, ""); }, {{1, true, {}, ""}}},
        {"amount 0 absent", [](TXarPatAcctRequest& r) { r.SetField(5, 0); }, {{7, false}}},
        {"-1 absent",
         [](TXarPatAcctRequest& r) {
             // Setting 4 and then -1 shows that -1 takes back a value set earlier, and is not
             // merely ignored. Tag 3 must be absent afterwards. Field 8 gets -1 without an earlier
             // value and tag 11 stays absent as well.
             r.SetField(1, 4);
             r.SetField(1, -1);
             r.SetField(8, -1);
         },
         {{3, false}, {11, false}}},
        {"session",
         [](TXarPatAcctRequest& r) {
             // Texts 4, 5 and 6 go to tags 12, 14 and 16, with fields 9 and 10 between them in
             // tags 13 and 15. Text 1, the note, goes to tag 8.
             r.SetText(4, "R-12");
             r.SetField(9, 33);
             r.SetText(5, "card");
             r.SetField(10, 9);
             r.SetText(6, "card2");
             r.SetText(1, "found it");
         },
         {{12, true, {}, "R-12"}, {13, true, 33}, {14, true, {}, "card"}, {15, true, 9}, {16, true, {}, "card2"},
          {8, true, {}, "found it"}}},
    };
    for (const TCase& c : cases) {
        TXarPatAcctRequest request(nullptr);
        c.Act(request);
        ExpectPatActivFields(PatActivSentBody(request), bt::T206, c.Fields, c.Label);
    }
    // The getters use the same indexes as the setters. An unset amount reads 0 but the other unset
    // fields checked here read -1, so a caller can't test every index against one default.
    TXarPatAcctRequest request(nullptr);
    EXPECT_EQ(request.GetField(5), 0);
    EXPECT_EQ(request.GetField(1), -1);
    EXPECT_EQ(request.GetField(4), -1);
    EXPECT_EQ(request.GetField(11), -1);
    // The amount is read back in the unit it was set in: 300 hundredths stay 300.
    request.SetField(5, 300);
    EXPECT_EQ(request.GetField(5), 300);
    request.SetText(3, "P9");
    EXPECT_EQ(request.GetText(3), "P9");
}

// Builds a reply by hand, lets the factory choose the class for it, and reads it through the
// numbered getters. Tags 2 and 6 are never written, which covers the defaults for missing fields.
TEST_F(PatronActivityMessages, ActivityResponseReadsItsFields)
{
    TBERValue body = TBERValue::Sequence(bt::T222);
    CircFieldForWrite(body, bt::T222, 1) = TBERValue::Text("P0001", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T222, 3) = TBERValue::Text("L-7", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T222, 4) = TBERValue::Integer(3);
    // Tag 5 is sent as 0, and the response is expected to report no success below.
    CircFieldForWrite(body, bt::T222, 5) = TBERValue::Integer(0);
    // One message inside a sequence. GetCount(2) must report 1 for it, and GetMessage(0) must give
    // back its code.
    CircFieldForWrite(body, bt::T222, 7) = TBERValue::SequenceOf({CircMessageValue(14043, "fees?")});
    CircFieldForWrite(body, bt::T222, 8) = TBERValue::Integer(91);
    auto pdu = CreateServerMessageFromXar(nullptr, PatActivReply(coPatActivResponse, std::move(body)));
    // The cast is the check that the operation number in the PDU led the factory to this class.
    // The ASSERT after it ends the test on a null pointer before the getters use it.
    auto* response = dynamic_cast<TXarPatActivResponse*>(pdu.get());
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->IsSuccess());
    EXPECT_EQ(response->GetText(1), "P0001");
    EXPECT_EQ(response->GetText(2), "L-7");
    EXPECT_EQ(response->GetField(1), 3);
    EXPECT_EQ(response->GetField(2), 0);  // category absent
    EXPECT_EQ(response->GetField(3), 91);
    EXPECT_EQ(response->GetField(4), -1);
    ASSERT_EQ(response->GetCount(2), 1);
    EXPECT_EQ(response->GetMessage(0)->GetCode(), 14043);

    // Passes an account reply straight to the activity response's constructor, which must refuse
    // it. ADD_FAILURE is reached only if nothing was thrown, and the message text is compared in
    // full, so rewording it breaks this test.
    try {
        TXarPatActivResponse wrong(nullptr, PatActivReply(coPatAcctResponse, TBERValue::Sequence(bt::T207)));
        ADD_FAILURE();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ PatActiv Response");
    }
}

// Builds one fee line: the transaction data (T202) sits in tag 6 of the fee (T203), which is
// alternative 1 of the entry. Amounts are given in hundredths. The month can be chosen so that a
// test can send a date that doesn't exist.
TBERValue FeeEntry(const std::string& barcode, int64_t original, int64_t balance, bool withDue, int month = 3)
{
    // Fills the first three positions of the date with year, month and day. The numbers go in
    // unchecked, so month 13 reaches the reader as it is.
    auto date = [](int y, int m, int d) {
        TBERValue v = TBERValue::Sequence(bt::T51);
        v[0] = TBERValue::Integer(y);
        v[1] = TBERValue::Integer(m);
        v[2] = TBERValue::Integer(d);
        return v;
    };
    // Only hour and minute are written; the later positions of the time stay unset.
    auto time = [](int h, int n) {
        TBERValue v = TBERValue::Sequence(bt::T50);
        v[0] = TBERValue::Integer(h);
        v[1] = TBERValue::Integer(n);
        return v;
    };
    TBERValue data = TBERValue::Sequence(bt::T202);
    CircFieldForWrite(data, bt::T202, 1) = TBERValue::Text(barcode, TTagKind::TTbPChar);
    // Without these two tags the fee has no due date, and the reader is expected to leave out the
    // whole DueDateTime line, not to show an empty one.
    if (withDue) {
        CircFieldForWrite(data, bt::T202, 3) = date(2026, 11, 30);
        CircFieldForWrite(data, bt::T202, 4) = time(23, 59);
    }
    CircFieldForWrite(data, bt::T202, 7) = date(2026, month, 5);
    CircFieldForWrite(data, bt::T202, 8) = time(9, 15);
    CircFieldForWrite(data, bt::T202, 9) = TBERValue::Integer(1);
    CircFieldForWrite(data, bt::T202, 10) = TBERValue::Integer(10000);
    CircFieldForWrite(data, bt::T202, 11) = CircAmountValue(original);
    CircFieldForWrite(data, bt::T202, 12) = CircAmountValue(balance);
    // The outer fee carries the title in tag 2 and the number that GetField4 returns in tag 4.
    TBERValue fee = TBERValue::Sequence(bt::T203);
    CircFieldForWrite(fee, bt::T203, 2) = TBERValue::Text("Kevade", TTagKind::TTbPChar);
    CircFieldForWrite(fee, bt::T203, 4) = TBERValue::Integer(4);
    CircFieldForWrite(fee, bt::T203, 5) = TBERValue::Integer(5);
    CircFieldForWrite(fee, bt::T203, 6) = std::move(data);
    // Alternative 1 is what GetItemKind later returns for a fee, and it makes the reader create a
    // TXarPatAcctItems.
    return TBERValue::Choice(1, std::move(fee));
}

// Builds a total for one fee code. It is alternative 0, so the reader reports kind 0 and creates a
// TXarPatAcctSummary.
TBERValue SummaryEntry(int code, int64_t total)
{
    TBERValue summary = TBERValue::Sequence(bt::T201);
    CircFieldForWrite(summary, bt::T201, 1) = TBERValue::Integer(code);
    CircFieldForWrite(summary, bt::T201, 2) = CircAmountValue(total);
    return TBERValue::Choice(0, std::move(summary));
}

// Mixes fees and a summary in one reply and checks that the items keep the order fee, summary,
// fee. Numeric getters stay in hundredths, while the table texts show money with two decimals.
TEST_F(PatronActivityMessages, AccountResponseKeepsWireOrderAndShowsHundredthsAsMoney)
{
    TBERValue body = TBERValue::Sequence(bt::T207);
    CircFieldForWrite(body, bt::T207, 1) = TBERValue::Text("Tamm, Mari", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T207, 2) = TBERValue::Text("P0001", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T207, 3) = TBERValue::Integer(1);
    // 700 hundredths, which GetField(4) must return as 700 and not as 7.
    CircFieldForWrite(body, bt::T207, 6) = CircAmountValue(700);
    CircFieldForWrite(body, bt::T207, 8) = TBERValue::SequenceOf(
        {FeeEntry("39000001", 1250, 500, true), SummaryEntry(5, 1750), FeeEntry("39000002", 300, 300, false)});
    CircFieldForWrite(body, bt::T207, 10) = TBERValue::Text("R-12", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T207, 11) = TBERValue::Integer(44);
    auto pdu = CreateServerMessageFromXar(nullptr, PatActivReply(coPatAcctResponse, std::move(body)));
    auto* response = dynamic_cast<TXarPatAcctResponse*>(pdu.get());
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->IsSuccess());
    EXPECT_EQ(response->GetText(1), "P0001");
    EXPECT_EQ(response->GetText(2), "Tamm, Mari");
    EXPECT_EQ(response->GetText(5), "R-12");
    // Field 1 is the number of entries in tag 8, with fees and summaries counted together.
    EXPECT_EQ(response->GetField(1), 3);
    EXPECT_EQ(response->GetField(2), -1);
    EXPECT_EQ(response->GetField(3), -1);
    EXPECT_EQ(response->GetField(4), 700);
    EXPECT_EQ(response->GetField(6), 44);
    EXPECT_EQ(response->GetItem(0)->GetItemKind(), 1);
    EXPECT_EQ(response->GetItem(1)->GetItemKind(), 0);
    EXPECT_EQ(response->GetItem(2)->GetItemKind(), 1);
    // With three entries the valid indexes are 0 to 2. The first index past the end and a negative
    // one must both throw.
    EXPECT_THROW(response->GetItem(3), ERangeError);
    EXPECT_THROW(response->GetItem(-1), ERangeError);

    auto* fee = dynamic_cast<TXarPatAcctItems*>(response->GetItem(0));
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(fee->GetField4(), 4);
    std::vector<std::string> cells;
    fee->GetTableInfo(cells);
    // An ASSERT, because the lines below index into the vector and would read past its end if
    // there were fewer cells.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], "39000001");
    EXPECT_EQ(cells[1], "Kevade");
    // 1250 hundredths are twelve and a half, not 1250 or 125000.
    EXPECT_NE(cells[3].find("12.50"), std::string::npos) << cells[3];
    EXPECT_NE(cells[4].find("5.00"), std::string::npos) << cells[4];

    // Collects the captions of an item's detail lines in the order given, so one comparison checks
    // both which lines exist and how they are sorted.
    auto keys = [](TXarPatAcctItems* item) {
        TItemDataList lines;
        item->GetMoreInfo(lines);
        std::vector<std::string> captions;
        for (const auto& line : lines) captions.push_back(line->Caption);
        return captions;
    };
    EXPECT_EQ(keys(fee), (std::vector<std::string>{"ItemNumber", "Title", "DueDateTime", "TransactionDateTime",
                                                   "PostedAtLocation", "BilledCount", "OriginalAmount", "Balance"}));
    // The third entry was built without a due date. Its lines must be the same as above less
    // DueDateTime, seven in place of eight, with the rest in unchanged order.
    auto* noDue = dynamic_cast<TXarPatAcctItems*>(response->GetItem(2));
    ASSERT_NE(noDue, nullptr);
    EXPECT_EQ(keys(noDue), (std::vector<std::string>{"ItemNumber", "Title", "TransactionDateTime",
                                                     "PostedAtLocation", "BilledCount", "OriginalAmount", "Balance"}));
    auto* summary = dynamic_cast<TXarPatAcctSummary*>(response->GetItem(1));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetFeeCode(), 5);
    EXPECT_EQ(summary->GetTotal(), 1750);

    // The reverse of the refusal in the activity test: an activity reply given to the account
    // response must throw that class's own message.
    try {
        TXarPatAcctResponse wrong(nullptr, PatActivReply(coPatActivResponse, TBERValue::Sequence(bt::T222)));
        ADD_FAILURE();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ PatAcct Response");
    }
}

// A fee whose date has month 13 must still be read as an item. The bad date becomes 0 and leaves a
// log entry, so one odd value doesn't cost the whole reply.
TEST_F(PatronActivityMessages, FeeDateThatMakesNoDateReadsZeroAndIsLogged)
{
    // Log output is collected in memory so that the text can be searched at the end of the test.
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);
    TBERValue body = TBERValue::Sequence(bt::T207);
    CircFieldForWrite(body, bt::T207, 2) = TBERValue::Text("P0001", TTagKind::TTbPChar);
    CircFieldForWrite(body, bt::T207, 3) = TBERValue::Integer(1);
    CircFieldForWrite(body, bt::T207, 8) = TBERValue::SequenceOf({FeeEntry("39000001", 100, 100, false, 13)});
    auto pdu = CreateServerMessageFromXar(nullptr, PatActivReply(coPatAcctResponse, std::move(body)));
    auto* response = dynamic_cast<TXarPatAcctResponse*>(pdu.get());
    ASSERT_NE(response, nullptr);
    auto* fee = dynamic_cast<TXarPatAcctItems*>(response->GetItem(0));
    ASSERT_NE(fee, nullptr);
    // The entry also carries the time 9:15, about 0.385 of a day. Expecting exactly 0 means the
    // time must not be left over when the date part fails.
    EXPECT_DOUBLE_EQ(fee->GetData()->GetTransactionDateTime(), 0);
    EXPECT_NE(logger->GetText().find("does not convert"), std::string::npos);
    // Takes the memory logger out again, so later tests don't write into it.
    SetLogger(nullptr);
}

}  // namespace
}  // namespace halvex
