// Loan and page requests on the wire: the loan request's fields, the reply
// read back from an encoded PDU, the loans record's lines and their
// information lines.

#include <gtest/gtest.h>

#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Sends the body through the encoder and decoder, so a response under test reads a decoded PDU and
// not the value tree the test built.
TBERValue LoanReplyPdu(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

// One line of the loans record, filled by wire tag. The loan id is 900 + state, so state 1 gives
// 901 and state 2 gives 902, which lets a test tell the lines apart. Tag 19 is left unset, and the
// record test relies on that to see -1.
TBERValue LoanLine(int state, int kind, const std::string& id, int level)
{
    TBERValue line = TBERValue::Sequence(bt::T186);
    const auto text = [&](int tag, const std::string& v, TTagKind k = TTagKind::TTbPChar) {
        CircFieldForWrite(line, bt::T186, tag) = TBERValue::Text(v, k);
    };
    const auto integer = [&](int tag, int64_t v) { CircFieldForWrite(line, bt::T186, tag) = TBERValue::Integer(v); };
    integer(1, state);
    // Only a denied line carries a denying location; the information test checks that the caption
    // stays away for state 1.
    if (state == 2) integer(2, 20000);
    text(4, "Austen, Jane");
    text(5, "Emma");
    text(8, "P0150");
    integer(10, kind);
    text(11, id);
    text(12, "20261201093000", TTagKind::TTbString);
    integer(13, 10001);
    integer(14, level);
    text(15, "20261231235900", TTagKind::TTbString);
    integer(16, 900 + state);
    integer(18, 10002);
    integer(36, 1);
    integer(40, 3);
    return line;
}

// Flattens the information lines to one "caption=value" row each. The newline at the end of a row
// lets a test match a whole value, and also check that two rows are neighbours.
std::string InfoText(const TXarLoanData& data)
{
    TItemDataList lines;
    data.GetInfoLines(lines);
    std::string text;
    for (const auto& line : lines) text += line->Caption + "=" + line->Value + "\n";
    return text;
}

TEST(LoanMessages, RequestSendsItsFixedFieldsAndLeavesTheOptionalOnesOut)
{
    TXarLoanRequest request(nullptr);
    EXPECT_EQ(request.GetField(1), -1);
    EXPECT_EQ(request.GetField(3), -1);
    request.SetField(1, 901);
    request.SetField(2, 10000);
    request.SetField(3, loSatisfy);
    // The optional fields are set to their "absent" values on purpose, so the test covers an
    // explicit -1 and an empty text, not just fields nobody touched.
    request.SetField(4, -1);
    request.SetField(5, 0);
    request.SetText(1, "");
    request.SetText(2, "39430001");
    // From here on the numbers are wire tags, not setter indexes: the barcode set as text 2 comes
    // back under tag 5, and the reference set as integer 5 under tag 7.
    const TBERValue decoded = DecodePDU(request.Encode());
    const TBERValue& body = PrivateOperationRecordOf(decoded);
    EXPECT_EQ(PrivateOperationOf(decoded), coLoanRequest);
    EXPECT_EQ(CircInteger(CircField(body, bt::T188, 1)), 901);
    EXPECT_EQ(CircInteger(CircField(body, bt::T188, 2)), 10000);
    EXPECT_EQ(CircInteger(CircField(body, bt::T188, 3)), 1);
    EXPECT_FALSE(CircField(body, bt::T188, 4).IsPresent());
    EXPECT_EQ(CircText(CircField(body, bt::T188, 5)), "39430001");
    EXPECT_FALSE(CircField(body, bt::T188, 6).IsPresent());
    // A reference of 0 (the first request of an action) is sent.
    EXPECT_EQ(CircInteger(CircField(body, bt::T188, 7)), 0);
}

TEST(LoanMessages, ResponseReadsItsFieldsAndRefusesAnotherOperation)
{
    TBERValue body = TBERValue::Sequence(bt::T189);
    CircFieldForWrite(body, bt::T189, 1) = TBERValue::Integer(902);
    CircFieldForWrite(body, bt::T189, 2) = TBERValue::Integer(10000);
    CircFieldForWrite(body, bt::T189, 3) = TBERValue::Integer(2);
    // Tag 5 decides IsSuccess: 1 here reads as success, 0 in the second reply as refusal.
    CircFieldForWrite(body, bt::T189, 5) = TBERValue::Integer(1);
    CircFieldForWrite(body, bt::T189, 7) = TBERValue::SequenceOf({CircMessageValue(24001, "denied")});
    CircFieldForWrite(body, bt::T189, 8) = TBERValue::Integer(4711);
    TXarLoanResponse response(nullptr, LoanReplyPdu(coLoanResponse, std::move(body)));
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.GetField(1), 902);
    EXPECT_EQ(response.GetField(3), 2);
    EXPECT_EQ(response.GetField(4), 4711);
    // Index 5 is not tag 5. The body holds 1 under that tag, yet the accessor answers -1 because
    // its indexes end at 4.
    EXPECT_EQ(response.GetField(5), -1);
    EXPECT_EQ(response.GetCount(2), 1);

    // This reply has no tag 8, so its transaction reference must read -1 and not 0, which is a
    // valid reference.
    TBERValue failed = TBERValue::Sequence(bt::T189);
    CircFieldForWrite(failed, bt::T189, 5) = TBERValue::Integer(0);
    TXarLoanResponse refused(nullptr, LoanReplyPdu(coLoanResponse, std::move(failed)));
    EXPECT_FALSE(refused.IsSuccess());
    EXPECT_EQ(refused.GetField(4), -1);

    // The message text matters as well as the type, hence the catch block. FAIL covers the case
    // where nothing is thrown.
    try {
        TXarLoanResponse wrong(nullptr, LoanReplyPdu(coHRLPResponse, TBERValue::Sequence(bt::T194)));
        FAIL() << "another operation was read as a loan response";
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ Loan Response");
    }
}

TEST(LoanMessages, RecordHandsOutItsLinesAndCounts)
{
    // Tag 3 is left out: a missing message list must count as 0, while a missing plain number
    // reads -1.
    TBERValue record = TBERValue::Sequence(bt::T187);
    CircFieldForWrite(record, bt::T187, 1) = TBERValue::Integer(10000);
    CircFieldForWrite(record, bt::T187, 2) =
        TBERValue::SequenceOf({LoanLine(1, 101, "42", 1), LoanLine(2, 127, "39430001", 2)});
    CircFieldForWrite(record, bt::T187, 4) = TBERValue::Integer(3);
    TXarRecCircLoan loans(kCircLoansSyntax, record);
    EXPECT_EQ(loans.GetField(1), 10000);
    EXPECT_EQ(loans.GetField(2), 2);
    EXPECT_EQ(loans.GetField(3), 0);
    EXPECT_EQ(loans.GetField(4), 3);
    // Indexes start at 0, so with two lines index 2 is the first one past the end.
    EXPECT_EQ(loans.GetEntry(2), nullptr);
    const auto denied = loans.GetEntry(1);
    ASSERT_NE(denied, nullptr);
    EXPECT_TRUE(denied->IsDenied());
    EXPECT_EQ(denied->GetField(2), 20000);
    EXPECT_EQ(denied->GetField(6), 902);
    EXPECT_EQ(denied->GetField(8), -1);
    EXPECT_EQ(denied->GetField(10), -1);
    EXPECT_EQ(denied->GetField(11), 3);
    EXPECT_EQ(denied->GetField(14), -1);
    EXPECT_EQ(denied->GetText(8), "P0150");
    EXPECT_EQ(denied->GetText(12), "");
    EXPECT_EQ(denied->GetDate(1), EncodeDateTime(2026, 12, 1, 9, 30, 0, 0));
    EXPECT_EQ(denied->GetDate(3), 0);
}

// Each case names text that must appear and text that must not. Where Present spans two rows it
// also fixes their order, such as the denying location directly after the item barcode.
TEST(LoanMessages, InformationLinesByIdKindStateAndLevel)
{
    struct Case {
        int State, Kind, Level;
        const char* Present;
        const char* Absent;
    };
    const Case cases[] = {
        {1, 101, 1, "Bib Id:=42\n", "Denying Location"},
        {2, 127, 2, "Item Barcode:=42\nDenying Location:=20000\n", "***Unknown"},
        {1, 104, 3, "***Unknown Id:=42\n", "Denying Location"},
        // A level outside the vocabulary shows its number, the list goes on.
        {1, 101, 7, "Request Level:=7\nPickup Location:=10001\n", "Denying Location"},
    };
    for (const Case& c : cases) {
        const TXarLoanData data(nullptr, LoanLine(c.State, c.Kind, "42", c.Level));
        const std::string text = InfoText(data);
        EXPECT_NE(text.find(c.Present), std::string::npos) << text;
        EXPECT_EQ(text.find(c.Absent), std::string::npos) << text;
        // rfind with position 0 can match only at the very start, so this checks that the text
        // begins with these three rows.
        EXPECT_EQ(text.rfind("Author:=Austen, Jane\nTitle:=Emma\nShelf Location:=10002\n", 0), 0u) << text;
        EXPECT_NE(text.find("Group Request:="), std::string::npos);
    }
}

// The sizes inside the ISO record must agree: 24 bytes of leader, 12 of directory entry and 1
// terminator give the base address 37; "123" with its terminator and the record terminator add 5,
// giving the length 42. The "123" is a separate literal because "\x1e123" would read the digits as
// part of the hex escape.
TEST(LoanMessages, UnitsComeFromTheFormatterWhenTheLineHasARecord)
{
    // Leader, one 001 directory entry, "123".
    const std::string iso = std::string("00042nam a2200037   4500") + "001000400000\x1e" + "123\x1e\x1d";
    TBERValue line = LoanLine(1, 101, "123", 1);
    CircFieldForWrite(line, bt::T186, 35) = TBERValue::Text("server units", TTagKind::TTbPChar);
    // With no record under tag 34, the text under tag 35 is used as it stands.
    EXPECT_EQ(TXarLoanData(nullptr, line).GetUnitsText(), "server units");

    CircFieldForWrite(line, bt::T186, 34) = TBERValue::Text(iso, TTagKind::TTbPChar);
    int control = 0;
    // The formatter captures control by reference, so it has to be taken out again before this
    // test ends.
    SetActivityUnitsFormatter([&](const TActivityUnits& units) {
        control = units.ControlNumber;
        return std::string();
    });
    // The units text is settled during construction. The line must therefore be built while the
    // formatter is set; the checks after the reset still see its result.
    const TXarLoanData empty(nullptr, line);
    SetActivityUnitsFormatter(nullptr);
    EXPECT_EQ(control, 123);
    // An empty answer from the formatter stands; the text under tag 35 does not come back in its
    // place.
    EXPECT_EQ(empty.GetUnitsText(), "");
    EXPECT_EQ(InfoText(empty).find("Units"), std::string::npos);
}

}  // namespace
}  // namespace halvex
