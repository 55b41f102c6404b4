// The audit trail and transaction log messages: request fields present and
// absent by index, lines read back from encoded replies, the copies of both
// kinds of line, and the information lines of a transaction by type (the
// overdue text, requests' Yes/No lines, notes, amnesty texts, channels,
// blocks and other diagnostics).

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/translog_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/ovel_request.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Checks the audit trail and transaction log messages by sending them through the real encoder and
// decoder. Requests are encoded, decoded again and inspected field by field. For responses, the
// helpers build a reply body by tag, pass it through the wire form and hand the tests either a
// copied line or its information lines. Most log tests start from one basic line of a given type
// and change it with a fill function, then look up the shown value by its caption. The circulation
// classes are registered once, before the first test runs.
TBERValue TransLogSentBody(TXarPDU& request)
{
    // Static, so the decoded PDU outlives this call; the next call replaces it.
    static TBERValue decoded;
    decoded = DecodePDU(request.Encode());
    return PrivateOperationRecordOf(decoded);
}

// Encodes and decodes the body, so the responses under test read values that came from wire bytes
// and not from the tree built in memory.
TBERValue TransLogReply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

// Returns a reference into seq, so assigning to the result writes the field; seq must outlive it.
TBERValue& TransLogF(TBERValue& seq, const TTagTable& table, int tag) { return CircFieldForWrite(seq, table, tag); }

// Whole seconds only: 5 March 2026, 9:30 becomes "20260305093000", and any fraction of a second is
// lost.
TBERValue TransLogStamp(TDateTime value) { return TBERValue::Text(FormatDateTime("yyyymmddhhnnss", value), TTagKind::TTbString); }

TBERValue TransLogDiag(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    // These slots are filled by position, not by tag. The second and third are read back through
    // GetCondition and GetAddInfo.
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

// Serves as the due date in the overdue test, a little over three days before the transaction date
// that TransLogLine stamps on its lines.
const TDateTime kTransLogMarch1 = EncodeDateTime(2026, 3, 1, 23, 59, 0, 0);
const TDateTime kTransLogMarch5 = EncodeDateTime(2026, 3, 5, 9, 30, 0, 0);

// A line with the required fields, of type t, made on 5 March.
TBERValue TransLogLine(int type)
{
    TBERValue line = TBERValue::Sequence(bt::T183);
    TransLogF(line, bt::T183, 1) = TBERValue::Integer(type);
    TransLogF(line, bt::T183, 2) = TBERValue::Integer(0);
    TransLogF(line, bt::T183, 3) = TransLogStamp(kTransLogMarch5);
    TransLogF(line, bt::T183, 4) = TBERValue::Integer(10000);
    TransLogF(line, bt::T183, 6) = TBERValue::Integer(0);
    // Starting values only: a fill function that writes one of these tags again replaces the 0.
    for (int tag : {16, 17, 18, 24, 36, 40}) TransLogF(line, bt::T183, tag) = TBERValue::Integer(0);
    return line;
}

// fill runs after the basic fields are set, so it can add fields or override them. An empty
// function leaves the basic line as it is.
TXarTransLogData TransLogData(const std::function<void(TBERValue&)>& fill, int type)
{
    TBERValue line = TransLogLine(type);
    if (fill) fill(line);
    TBERValue body = TBERValue::Sequence(bt::T185);
    TransLogF(body, bt::T185, 1) = TBERValue::Integer(1);
    TransLogF(body, bt::T185, 3) = TBERValue::SequenceOf({line});
    TXarTransLogResponse response(nullptr, TransLogReply(coTransLogResponse, std::move(body)));
    // Both the response and the item it hands out end here, so the caller gets a further copy that
    // depends on neither.
    return *response.GetItem(0);
}

// The transaction data is a temporary that is gone before the list is returned, so the tests read
// the lines after their source has ended.
TItemDataList TransLogInfo(const std::function<void(TBERValue&)>& fill, int type)
{
    TItemDataList lines;
    TransLogData(fill, type).GetInfoLines(lines);
    return lines;
}

// Keeps the order of the lines and any repeated captions, so a comparison with the result also
// checks the sequence.
std::vector<std::string> TransLogCaptions(const TItemDataList& lines)
{
    std::vector<std::string> captions;
    for (const auto& line : lines) captions.push_back(line->Caption);
    return captions;
}

std::string TransLogValue(const TItemDataList& lines, const std::string& caption)
{
    for (const auto& line : lines)
        if (line->Caption == caption) return line->Value;
    return "<none>";
}

// Expected dates go through the formatter and are not written out, so the tests compare which date
// is shown and not how it is laid out.
std::string TransLogWhen(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd tt", value); }

class TransLogMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCirculationClasses(); }
};

TEST_F(TransLogMessages, RequestsSendOnlyTheFieldsGiven)
{
    TXarAuditRequest audit(nullptr);
    // A new audit request sends none of its ten fields; a default that slipped into the encoding
    // would show here.
    for (int tag = 1; tag <= 10; ++tag) EXPECT_FALSE(CircField(TransLogSentBody(audit), bt::T198, tag).IsPresent()) << tag;
    audit.SetText(1, "P1");
    // Empty texts, a date of 0 and an integer of -1 all mean "not given" and must leave their
    // fields absent, not send an empty or zero value.
    audit.SetText(2, "");
    audit.SetText(3, "R7");
    audit.SetText(4, "");
    audit.SetDate(1, EncodeDateTime(2026, 3, 1, 0, 0, 0, 0));
    audit.SetDate(2, 0);
    audit.SetField(1, -1);
    audit.SetField(3, 42);
    auto list = std::make_unique<TCircLocationList>(TCircLocationList{10001, 10000});
    // Taken before the move, because list is null afterwards; the address then shows that the
    // request holds the very same object.
    const TCircLocationList* given = list.get();
    audit.SetLocations(std::move(list));
    EXPECT_EQ(audit.GetLocations(), given);  // taken over, not copied
    TBERValue sent = TransLogSentBody(audit);
    // The setter index is not the tag: SetDate(1) fills [3] and SetField(3) fills [9]. The table
    // covers all ten tags, so a value written to the wrong one fails twice, once as missing and
    // once as unexpected.
    const std::vector<std::pair<int, bool>> presence = {{1, true}, {2, false}, {3, true}, {4, false}, {5, false},
                                                        {6, false}, {7, true}, {8, true}, {9, true}, {10, false}};
    for (const auto& [tag, present] : presence)
        EXPECT_EQ(CircField(sent, bt::T198, tag).IsPresent(), present) << "audit [" << tag << "]";
    // A date without a time is still sent with all fourteen digits, midnight as six zeros.
    EXPECT_EQ(CircText(CircField(sent, bt::T198, 3)), "20260301000000");
    EXPECT_EQ(CircField(sent, bt::T198, 9).GetInt(), 42);
    const TBERValue& locations = CircField(sent, bt::T198, 7);
    ASSERT_EQ(locations.Items().size(), 2u);
    EXPECT_EQ(locations.Items()[0].GetInt(), 10001);
    // A null list takes the locations away again, and the field is absent from the next encoding.
    audit.SetLocations(nullptr);
    EXPECT_FALSE(CircField(TransLogSentBody(audit), bt::T198, 7).IsPresent());

    TXarTransLogRequest log(nullptr);
    TBERValue fresh = TransLogSentBody(log);
    for (int tag = 1; tag <= 6; ++tag) EXPECT_FALSE(CircField(fresh, bt::T184, tag).IsPresent()) << tag;
    // Unlike the audit request, a fresh log request is not empty: its two flags go out as 0.
    EXPECT_EQ(CircField(fresh, bt::T184, 7).GetInt(), 0);
    EXPECT_EQ(CircField(fresh, bt::T184, 8).GetInt(), 0);
    log.SetText(2, "I9");
    // The -1 keeps [6] absent, while the two calls below replace the default zeros in [7] and [8].
    log.SetField(1, -1);
    log.SetField(2, 1);
    log.SetField(3, 1);
    log.SetDate(2, EncodeDateTime(2026, 3, 5, 23, 59, 0, 0));
    TBERValue filled = TransLogSentBody(log);
    EXPECT_FALSE(CircField(filled, bt::T184, 1).IsPresent());
    EXPECT_EQ(CircText(CircField(filled, bt::T184, 2)), "I9");
    EXPECT_FALSE(CircField(filled, bt::T184, 6).IsPresent());
    EXPECT_EQ(CircField(filled, bt::T184, 7).GetInt(), 1);
    EXPECT_EQ(CircField(filled, bt::T184, 8).GetInt(), 1);
    EXPECT_EQ(CircText(CircField(filled, bt::T184, 4)), "20260305235900");
}

TEST_F(TransLogMessages, AnAuditLineAndItsCopyCarryAllTwentySixFields)
{
    TBERValue line = TBERValue::Sequence(bt::T197);
    // Ten texts, twelve integers and three amounts, with the date in [4], make up the 26 fields,
    // each tag once.
    const std::vector<int> texts = {1, 11, 12, 14, 19, 20, 22, 23, 25, 26};
    const std::vector<int> integers = {2, 7, 8, 9, 10, 13, 15, 16, 17, 18, 21, 24};
    const std::vector<int> amounts = {3, 5, 6};
    // Each value is derived from its tag, so a field read from the wrong place shows up: text [11]
    // starts with "t11", integer [7] is 107 and amount [3] is 1003.
    for (int tag : texts) TransLogF(line, bt::T197, tag) = TBERValue::Text("t" + std::to_string(tag) + "\r\nx", TTagKind::TTbPChar);
    for (int tag : integers) TransLogF(line, bt::T197, tag) = TBERValue::Integer(100 + tag);
    for (int tag : amounts) TransLogF(line, bt::T197, tag) = CircAmountValue(1000 + tag);
    TransLogF(line, bt::T197, 4) = TransLogStamp(kTransLogMarch5);
    TBERValue body = TBERValue::Sequence(bt::T199);
    TransLogF(body, bt::T199, 1) = TBERValue::Integer(1);
    // The second line has no fields set and serves for the absent values checked further down.
    TransLogF(body, bt::T199, 3) = TBERValue::SequenceOf({line, TBERValue::Sequence(bt::T197)});
    TXarAuditResponse response(nullptr, TransLogReply(coAuditResponse, std::move(body)));
    ASSERT_EQ(response.GetCount(1), 2);
    EXPECT_EQ(response.GetCount(3), -1);
    const TXarAuditData copy(*response.GetItem(0));
    // The same checks run on the line held by the response and on its copy, so a field left out of
    // the copy constructor fails here.
    for (const TXarAuditData* data : std::vector<const TXarAuditData*>{response.GetItem(0), &copy}) {
        for (int tag : texts) {
            // Line breaks of [12] and [23] become blanks.
            const bool blanked = tag == 12 || tag == 23;
            // Each of the two line break characters becomes its own blank, so "t12\r\nx" reads as
            // "t12" and "x" with two blanks between them.
            EXPECT_EQ(data->GetText(tag), "t" + std::to_string(tag) + (blanked ? "  x" : "\r\nx")) << tag;
        }
        for (int tag : integers) EXPECT_EQ(data->GetInteger(tag), 100 + tag) << tag;
        for (int tag : amounts) EXPECT_EQ(data->GetAmount(tag), 1000 + tag) << tag;
        // One second of tolerance, as a TDateTime is a fraction of days and the wire form holds
        // whole seconds.
        EXPECT_NEAR(data->GetDateTime(), kTransLogMarch5, 1.0 / 86400);
        // The named accessors are views of numbered fields: fine code [2], action code [10] and
        // payment method [16].
        EXPECT_EQ(data->GetFineCode(), 102);
        EXPECT_EQ(data->GetActionCode(), 110);
        EXPECT_EQ(data->GetPaymentMethod(), 116);
    }
    // Another kind's accessor reads the absent value; an empty line reads absent values.
    EXPECT_EQ(copy.GetText(2), "");
    EXPECT_EQ(copy.GetInteger(3), -1);
    EXPECT_EQ(copy.GetAmount(2), 0);
    const TXarAuditData* empty = response.GetItem(1);
    EXPECT_EQ(empty->GetFineCode(), -1);
    EXPECT_EQ(empty->GetAmount(6), 0);
    EXPECT_EQ(empty->GetText(11), "");
    EXPECT_EQ(empty->GetDateTime(), 0);
    // The audit response throws for an index just outside its two lines, whereas the log response
    // returns nullptr.
    for (int index : {-1, 2}) EXPECT_THROW(response.GetItem(index), ERangeError) << index;
}

TEST_F(TransLogMessages, WrongOperationsAreRefused)
{
    // Each class is given the other's reply. Construction sits in a lambda so that it happens
    // inside the try block below.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { TXarAuditResponse r(nullptr, TransLogReply(coTransLogResponse, TBERValue::Sequence(bt::T185))); },
         "Create: PDU is not a circ Audit Response"},
        {[] { TXarTransLogResponse r(nullptr, TransLogReply(coAuditResponse, TBERValue::Sequence(bt::T199))); },
         "Create: PDU is not a circ TransLog Response"},
    };
    for (const auto& [make, text] : cases) {
        try {
            make();
            // Reached only when the constructor accepted the wrong operation.
            ADD_FAILURE() << text;
        } catch (const EXarInvalidData& e) {
            EXPECT_EQ(e.what(), text);
        }
    }
}

TEST_F(TransLogMessages, TheLogHandsOutCopiesThatOwnTheirDiagnostics)
{
    TBERValue line = TransLogLine(1);
    TransLogF(line, bt::T183, 31) = TBERValue::SequenceOf({TransLogDiag(4004, "Unpaid fines")});
    TBERValue body = TBERValue::Sequence(bt::T185);
    TransLogF(body, bt::T185, 1) = TBERValue::Integer(1);
    TransLogF(body, bt::T185, 3) = TBERValue::SequenceOf({line});
    // Declared outside the block so that the copy outlives the response it came from.
    std::unique_ptr<TXarTransLogData> copy;
    {
        TXarTransLogResponse response(nullptr, TransLogReply(coTransLogResponse, std::move(body)));
        ASSERT_EQ(response.GetCount(1), 1);
        EXPECT_EQ(response.GetCount(2), -1);
        copy = response.GetItem(0);
        EXPECT_EQ(response.GetItem(1), nullptr);
        EXPECT_EQ(response.GetItem(-1), nullptr);
        // Different addresses show that the diagnostic itself was copied and is not shared with
        // the response's line.
        EXPECT_NE(copy->GetDiagnostic(0), response.Line(0)->GetDiagnostic(0));
        copy->Blocked = true;
        EXPECT_FALSE(response.Line(0)->Blocked);
    }
    // The response is gone; the copy's diagnostics are its own.
    ASSERT_EQ(copy->GetDiagnosticCount(), 1);
    EXPECT_EQ(copy->GetDiagnostic(0)->GetCondition(), 4004);
    EXPECT_EQ(copy->GetDiagnostic(0)->GetAddInfo(), "Unpaid fines");
    // Copying a copy must carry the diagnostics along as well.
    EXPECT_EQ(TXarTransLogData(*copy).GetDiagnostic(0)->GetAddInfo(), "Unpaid fines");
}

// One row of the overdue table: the transaction type, the date for [15] with 0 for none, and
// whether the due date should carry the overdue text.
struct TTransLogOverdueCase {
    int Type;
    TDateTime Third;
    bool Overdue;
};

TEST_F(TransLogMessages, CheckInsShowTheOverdueTextAfterTheDueDate)
{
    const TDateTime backdatedLate = EncodeDateTime(2026, 3, 4, 12, 0, 0, 0);
    const TDateTime backdatedEarly = EncodeDateTime(2026, 2, 27, 12, 0, 0, 0);
    // A check-in is judged by its backdated time if there is one, otherwise by the transaction
    // time. With a due date of 1 March 23:59, 4 March is overdue and 27 February is not, although
    // both lines were made on 5 March.
    const std::vector<TTransLogOverdueCase> cases = {
        {11, 0, true},               // no third date: due before the transaction
        {12, backdatedLate, true},   // returned (backdated) after the due date
        {12, backdatedEarly, false}, // backdated before it
        {38, 0, true},
        {49, 0, true},
        {1, 0, false},               // a check-out is never overdue
        {6, backdatedLate, false},
    };
    for (const TTransLogOverdueCase& c : cases) {
        TItemDataList lines = TransLogInfo(
            [&](TBERValue& line) {
                TransLogF(line, bt::T183, 13) = TransLogStamp(kTransLogMarch1);
                // For 0 the field is left out altogether, not sent as a zero date.
                if (c.Third != 0) TransLogF(line, bt::T183, 15) = TransLogStamp(c.Third);
            },
            c.Type);
        const std::string due = TransLogWhen(kTransLogMarch1) + (c.Overdue ? " (Overdue)" : "");
        EXPECT_EQ(TransLogValue(lines, CircObjText("DueDateTime")), due) << c.Type;
        // The type also decides the caption for [15]: type 12 shows a backdated check-in, type 6 a
        // backdated check-out.
        const bool checkIn = c.Type == 11 || c.Type == 12 || c.Type == 38 || c.Type == 49;
        if (c.Third != 0) {
            EXPECT_EQ(TransLogValue(lines, CircObjText(checkIn ? "BackdatedCheckIn" : "BackdatedCheckOut")),
                      TransLogWhen(c.Third))
                << c.Type;
        }
    }
}

TEST_F(TransLogMessages, AnAmnestyTextOutsideOnAndOffIsShownAsItStands)
{
    // Pairs of the text sent and the value shown. Only "0" and "1" are translated; the empty text
    // stands for a field that is not sent, which gives no line.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", CircObjText(CircOnOffKey(0))}, {"1", CircObjText(CircOnOffKey(1))}, {"2", "2"}, {"x", "x"}, {"", "<none>"}};
    for (const auto& [text, shown] : cases) {
        TItemDataList lines = TransLogInfo(
            [&](TBERValue& line) {
                if (!text.empty()) TransLogF(line, bt::T183, 21) = TBERValue::Text(text, TTagKind::TTbPChar);
            },
            11);
        EXPECT_EQ(TransLogValue(lines, CircObjText("AmnestyFlag")), shown) << text;
    }
    // A notice's first text is its operator's name.
    TItemDataList notice = TransLogInfo(
        [](TBERValue& line) { TransLogF(line, bt::T183, 21) = TBERValue::Text("x", TTagKind::TTbPChar); }, 29);
    EXPECT_EQ(TransLogValue(notice, CircObjText("OperatorName")), "x");
    EXPECT_EQ(TransLogValue(notice, CircObjText("AmnestyFlag")), "<none>");
}

TEST_F(TransLogMessages, ARequestShowsGroupAndFeeExemptionAsNoWhenTheServerSentNeither)
{
    // With no fill function, [34] and [35] are absent from the reply, and both still show as No.
    TItemDataList lines = TransLogInfo(nullptr, 15);
    EXPECT_EQ(TransLogValue(lines, CircObjText("GroupRequest")), GetNoText());
    EXPECT_EQ(TransLogValue(lines, GetNewMessage("RequestFeeExempt")), GetNoText());
    TItemDataList sent = TransLogInfo(
        [](TBERValue& line) {
            TransLogF(line, bt::T183, 34) = TBERValue::Integer(1);
            // An explicit -1 hides the fee exemption line, which an absent field does not do; the
            // two cases must stay apart.
            TransLogF(line, bt::T183, 35) = TBERValue::Integer(-1);
            // The meaning of [21] depends on the type: here it is the request type, for a check-in
            // the amnesty flag and for a notice the operator's name.
            TransLogF(line, bt::T183, 21) = TBERValue::Text("2", TTagKind::TTbPChar);
            TransLogF(line, bt::T183, 22) = TBERValue::Text("1", TTagKind::TTbPChar);
            // For this type [15] is the start of the deactivation, not a backdated time.
            TransLogF(line, bt::T183, 15) = TransLogStamp(kTransLogMarch1);
        },
        13);
    EXPECT_EQ(TransLogValue(sent, CircObjText("GroupRequest")), GetYesText());
    EXPECT_EQ(TransLogValue(sent, GetNewMessage("RequestFeeExempt")), "<none>");
    EXPECT_EQ(TransLogValue(sent, CircObjText("RequestType")), CircObjText(CircRequestTypeKey(2)));
    EXPECT_EQ(TransLogValue(sent, CircObjText("RequestLevel")), CircObjText(CircRequestLevelKey(1)));
    EXPECT_EQ(TransLogValue(sent, GetNewMessage("DeactivationStartDate")), TransLogWhen(kTransLogMarch1));
    // Not a request: neither line.
    TItemDataList loan = TransLogInfo(nullptr, 1);
    EXPECT_EQ(TransLogValue(loan, CircObjText("GroupRequest")), "<none>");
}

TEST_F(TransLogMessages, ANoteDeletionShowsOnlyTheNoteAndTheGeneralLines)
{
    // One set of fields is shown under three types, so the differences between the results come
    // from the type alone, apart from [16] in the last case.
    auto fill = [](TBERValue& line) {
        TransLogF(line, bt::T183, 6) = TBERValue::Integer(77);
        TransLogF(line, bt::T183, 11) = TBERValue::Text("A", TTagKind::TTbPChar);
        TransLogF(line, bt::T183, 16) = TBERValue::Integer(-1);
        TransLogF(line, bt::T183, 26) = TBERValue::Text("desk-3", TTagKind::TTbPChar);
        TransLogF(line, bt::T183, 29) = TBERValue::Text("Moved\r\naway", TTagKind::TTbPChar);
        TransLogF(line, bt::T183, 38) = TBERValue::Integer(10001);
    };
    TItemDataList lines = TransLogInfo(fill, 57);
    // Compares the whole list in order, so an extra line such as a block override would fail. The
    // transaction location and patron ID lines come from values that TransLogLine has already set.
    EXPECT_EQ(TransLogCaptions(lines),
              (std::vector<std::string>{CircObjText("BibId"), CircObjText("PatronClass"), CircObjText("TransLocation"),
                                        GetNewMessage("PatronNote"), GetNewMessage("HostnameLabel"),
                                        CircObjText("OwningLocation"), GetNewMessage("TransLogPatronIDLabel")}));
    EXPECT_EQ(TransLogValue(lines, GetNewMessage("PatronNote")), "Moved  away");
    // The same line as a check-out shows its block override and its notes.
    TItemDataList loan = TransLogInfo(fill, 1);
    // No override operator was sent in [30], and a check-out then shows No instead of leaving the
    // line out.
    EXPECT_EQ(TransLogValue(loan, "Block Override"), GetNoText());
    EXPECT_EQ(TransLogValue(loan, GetNewMessage("Notes")), "Moved  away");
    EXPECT_EQ(TransLogValue(loan, CircObjText("ReserveItem")), GetNoText());
    // A note type names its type.
    TItemDataList typed = TransLogInfo(
        [&](TBERValue& line) {
            fill(line);
            // Must come after fill, which writes -1 to the same field.
            TransLogF(line, bt::T183, 16) = TBERValue::Integer(0);
        },
        56);
    // Checks only that the line is there, not which type name it shows.
    EXPECT_NE(TransLogValue(typed, GetNewMessage("PatronNoteType")), "<none>");
}

TEST_F(TransLogMessages, ChannelsAndDiagnosticsHaveTheirLines)
{
    const char* channels[] = {"Internet", "Phone", "OPAC", "SelfCheck", "Counter", "Bookdrop"};
    // Channels 1 to 6 map to entries 0 to 5, so channel 4 is "SelfCheck". The values 0 and 7 lie
    // just outside and must give no channel line.
    for (int channel = 0; channel <= 7; ++channel) {
        TItemDataList lines =
            TransLogInfo([&](TBERValue& line) { TransLogF(line, bt::T183, 28) = TBERValue::Integer(channel); }, 1);
        const std::string expected = channel >= 1 && channel <= 6 ? GetNewMessage(channels[channel - 1]) : "<none>";
        EXPECT_EQ(TransLogValue(lines, GetNewMessage("ChannelLabel")), expected) << channel;
    }
    TItemDataList lines = TransLogInfo(
        [](TBERValue& line) {
            // This one number gives two lines: the override turns to Yes and the operator is shown
            // as 7.
            TransLogF(line, bt::T183, 30) = TBERValue::Integer(7);
            // Condition 4004 with a text becomes the block details. Without a text it falls back
            // to a plain diagnostic line, as does the other condition.
            TransLogF(line, bt::T183, 31) = TBERValue::SequenceOf(
                {TransLogDiag(4004, "Unpaid fines"), TransLogDiag(4004, ""),
                 TransLogDiag(14010, "Limit reached")});
        },
        1);
    EXPECT_EQ(TransLogValue(lines, "Block Override"), GetYesText());
    EXPECT_EQ(TransLogValue(lines, "Override Operator"), "7");
    EXPECT_EQ(TransLogValue(lines, "Block Details"), "Unpaid fines");
    int diagnostics = 0;
    // Counted by hand because TransLogValue would stop at the first "Diagnostic" line; each match
    // adds 1.
    for (const auto& line : lines) diagnostics += line->Caption == "Diagnostic";
    EXPECT_EQ(diagnostics, 2);  // the 4004 without details and the limit
}

}  // namespace
}  // namespace halvex
