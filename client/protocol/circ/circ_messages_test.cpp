// The circulation messages on the wire: request field tables (absent, empty,
// default), responses read back from encoded PDUs, the wrong-kind refusals,
// failure reports through message boxes, and the date-time text reader.

#include <gtest/gtest.h>

#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/query.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using ui::mrOk;
using ui::TMsgDlgType;

// What a request puts on the wire: its body after encoding and decoding.
TBERValue SentBody(TXarPDU& request)
{
    // The decoded message is kept in a static so that it outlives the call; the next SentBody
    // replaces it.
    static TBERValue decoded;
    decoded = DecodePDU(request.Encode());
    return PrivateOperationRecordOf(decoded);
}

// A received circulation reply with the given body.
TBERValue Reply(int operation, TBERValue body)
{
    // Encoding and decoding again makes the tests read what a client would receive. It can change
    // a body: a mandatory field left unset arrives as 0.
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

TBERValue Diagnostic(int condition, const std::string& addInfo)
{
    // The diagnostic set, the condition and the added text fill slots 0 to 2 by position, and the
    // choice wraps the finished sequence.
    TBERValue format = TBERValue::Sequence(bt::T5);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    format[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(format));
}

// One expected field. Integer and Text are checked only when given, so {2, true, {}, ""} skips the
// integer and asks for an empty text, while {10, true} asks for presence alone.
struct TFieldExpectation {
    int Tag;
    bool Present;
    std::optional<int64_t> Integer;
    std::optional<std::string> Text;
};

void ExpectFields(const TBERValue& body, const TTagTable& table, const std::vector<TFieldExpectation>& fields,
                  const std::string& label)
{
    // Tags missing from the list are not looked at, so a case proves nothing about fields it does
    // not name.
    for (const TFieldExpectation& f : fields) {
        const TBERValue& value = CircField(body, table, f.Tag);
        EXPECT_EQ(value.IsPresent(), f.Present) << label << " [" << f.Tag << "]";
        // An absent field has no value to compare. If it should have been present, the check above
        // has already reported it.
        if (!value.IsPresent()) continue;
        if (f.Integer) { EXPECT_EQ(value.GetInt(), *f.Integer) << label << " [" << f.Tag << "]"; }
        if (f.Text) { EXPECT_EQ(value.GetText(), *f.Text) << label << " [" << f.Tag << "]"; }
    }
}

class CircMessages : public ::testing::Test {
protected:
    // Runs once for the whole suite, before its first test, so that the tests that go through the
    // message factory find the circulation classes registered.
    static void SetUpTestSuite() { RegisterCirculationClasses(); }
};

// ------------------------------------------------------------ requests

TEST_F(CircMessages, CheckOutRequestFieldsAbsentEmptyAndDefault)
{
    // Each case changes a new request and lists just the fields it is about. The "fresh" case
    // holds the defaults that the other cases start from.
    struct TCase {
        const char* Label;
        std::function<void(TXarCkOutRequest&)> Act;
        std::vector<TFieldExpectation> Fields;
    } cases[] = {
        {"fresh", [](TXarCkOutRequest&) {},
         {{1, false}, {2, true, {}, ""}, {4, true, -1}, {5, false}, {6, true, 0}, {7, false}, {8, false}, {9, false},
          {10, false}, {11, false}, {12, false}, {13, true, 0}, {14, false}, {15, false}}},
        {"empty barcode", [](TXarCkOutRequest& r) { r.SetPatronBarcode(""); }, {{1, true, {}, ""}}},
        {"barcode and item",
         [](TXarCkOutRequest& r) {
             // All five are plain values without a removing mark, and each must arrive under its
             // own tag: the confirmation 14002 under [6], the access mode 2 under [13].
             r.SetPatronBarcode("P0001");
             r.SetItem("39000001");
             r.SetTransactionType(3);
             r.SetConfirmation(14002);
             r.SetPatronAccessMode(2);
         },
         {{1, true, {}, "P0001"}, {2, true, {}, "39000001"}, {4, true, 3}, {6, true, 14002}, {13, true, 2}}},
        {"accept and waive", [](TXarCkOutRequest& r) { r.SetAcceptWaive(1); }, {{10, true}}},
        {"waive other than 1", [](TXarCkOutRequest& r) { r.SetAcceptWaive(2); }, {{10, false}}},
        {"waive taken back",
         [](TXarCkOutRequest& r) {
             // The second call has to remove what the first one wrote, not merely leave the field
             // alone.
             r.SetAcceptWaive(1);
             r.SetAcceptWaive(0);
         },
         {{10, false}}},
        {"pieces set and removed",
         [](TXarCkOutRequest& r) {
             // The removing mark differs by field: -1 for pieces and transaction reference, 0 for
             // the group flag. Pieces and flag are set first, so the test covers removal and not
             // just a field that was never there.
             r.SetPieces(3);
             r.SetPieces(-1);
             r.SetGroupCheckOut(1);
             r.SetGroupCheckOut(0);
             r.SetTransactionRef(-1);
         },
         {{8, false}, {12, false}, {11, false}}},
        {"pieces, reference, flags",
         [](TXarCkOutRequest& r) {
             // The counterpart to the case above: 0 pieces, reference 0 and an empty pieces text
             // are real values and must be sent.
             r.SetPieces(0);
             r.SetPiecesText("");
             r.SetTransactionRef(0);
             r.SetGroupCheckOut(1);
             r.SetFromItemList(1);
             r.SetFromPatronInformation(1);
         },
         {{8, true, 0}, {9, true, {}, ""}, {11, true, 0}, {12, true, 1}, {14, true, 1}, {15, true, 1}}},
        {"due date", [](TXarCkOutRequest& r) { r.SetDueDate(EncodeDateTime(2026, 12, 15, 14, 30, 5, 0)); },
         {{5, true, {}, "20261215143005"}}},
        {"zero due date", [](TXarCkOutRequest& r) { r.SetDueDate(0); }, {{5, false}}},
    };
    for (const TCase& c : cases) {
        // A new request per case keeps fields set by one case out of the next.
        TXarCkOutRequest request(nullptr);
        c.Act(request);
        ExpectFields(SentBody(request), bt::T236, c.Fields, c.Label);
    }
}

TEST_F(CircMessages, RequestsWithoutBodyIgnoreSettersAndReadDefaults)
{
    TXarCkOutRequest out(nullptr);
    // The constructor makes a body, so it is replaced by an absent value here to reach the state
    // in which setters have nothing to write to.
    out.SetOperation(coCkOutRequest, TBERValue());
    // The three calls cover a text, the field without a value and a date. None may create a body,
    // as HasBody shows afterwards.
    out.SetPatronBarcode("P1");
    out.SetAcceptWaive(1);
    out.SetDueDate(EncodeDate(2026, 1, 2));
    EXPECT_FALSE(out.HasBody());
    EXPECT_EQ(out.GetFieldText(1), "");
    // This -1 is the reading of an absent field, not the -1 the constructor wrote, because that
    // body is gone.
    EXPECT_EQ(out.GetFieldInteger(4), -1);
    EXPECT_EQ(out.GetFieldDate(5), 0);

    TXarCkInRequest in(nullptr);
    in.SetOperation(coCkInRequest, TBERValue());
    in.SetText(1, "x");
    in.SetField(6, 1);
    // Neither setter may have brought a body back, and asking for a field without one must give
    // false.
    EXPECT_FALSE(in.IsFieldPresent(1));
}

TEST_F(CircMessages, CheckInRequestFields)
{
    // [1], [3], [4], [5] and [9] are sent without a setter call; the other four tags stay off the
    // wire until set.
    TXarCkInRequest fresh(nullptr);
    ExpectFields(SentBody(fresh), bt::T232,
                 {{1, true, {}, ""}, {2, false}, {3, true, 0}, {4, true, 0}, {5, true, 0}, {6, false}, {7, false},
                  {8, false}, {9, true, 0}},
                 "fresh");
    TXarCkInRequest set(nullptr);
    set.SetText(1, "39000001");
    set.SetText(2, "");
    // 3 is past the last text index. It must not be taken for tag [3], which holds the integer set
    // next.
    set.SetText(3, "ignored");
    set.SetField(1, 1);
    set.SetField(2, 1);
    // Index 4 is tag [6], where -1 means absent; index 5 in the next line is tag [8] and sends 17.
    set.SetField(4, -1);
    set.SetField(5, 17);
    set.SetField(6, 1);
    // Index 7 is out of range and writes nothing: tag [7] keeps the empty text from SetText, which
    // shows that indexes are not tags.
    set.SetField(7, 9);
    set.SetCheckInDate(EncodeDateTime(2026, 12, 1, 9, 15, 0, 0));
    ExpectFields(SentBody(set), bt::T232,
                 {{1, true, {}, "39000001"}, {2, true, {}, "20261201091500"}, {3, true, 1}, {4, true, 1},
                  {6, false}, {7, true, {}, ""}, {8, true, 17}, {9, true, 1}},
                 "set");
}

// ----------------------------------------------------------- responses

TBERValue CheckOutBody()
{
    TBERValue body = TBERValue::Sequence(bt::T235);
    // Gives the field for writing by its tag, so the lines below need not know its position in the
    // sequence.
    auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T235, tag); };
    f(1) = TBERValue::Text("A title", TTagKind::TTbPChar);
    f(5) = TBERValue::Text("20261229235900", TTagKind::TTbString);
    f(4) = TBERValue::Integer(1);
    f(7) = TBERValue::Integer(1);
    f(8) = TBERValue::Text("39000001", TTagKind::TTbPChar);
    // A present 0, so the test can tell it from an absent field, which reads as -1. [19] does the
    // same below.
    f(11) = TBERValue::Integer(0);
    // [17] and [18] are read back as index 6 and index 7 of GetField.
    f(17) = TBERValue::Integer(2);
    f(18) = TBERValue::Integer(-1);
    f(19) = TBERValue::Integer(0);
    // A structured date and time, whereas [5] above is a digit text; the response needs a
    // different reader for each.
    f(21) = CircDateAndTimeValue(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
    // The second message has an empty text, to show that it is kept and counted like the first.
    f(12) = TBERValue::SequenceOf({CircMessageValue(24001, "Item is due soon"), CircMessageValue(24002, "")});
    f(24) = TBERValue::SequenceOf({Diagnostic(14002, "fines")});
    f(28) = TBERValue::Text("2 discs", TTagKind::TTbPChar);
    f(31) = TBERValue::Integer(77);
    // The text ends with a line break, which must not produce a third, empty item.
    f(32) = TBERValue::Text("39000001\r\n39000002\r\n", TTagKind::TTbString);
    return body;
}

TEST_F(CircMessages, CheckOutResponseReadsItsFields)
{
    // Going through the factory also tests that the operation number selects the class; the cast
    // below gives nullptr for another one.
    auto message = CreateServerMessageFromXar(nullptr, Reply(coCkOutResponse, CheckOutBody()));
    auto* response = dynamic_cast<TXarCkOutResponse*>(message.get());
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->IsSuccess());
    EXPECT_EQ(response->TransactionRefNumber(), 77);
    EXPECT_EQ(response->GetText(1), "39000001");
    EXPECT_EQ(response->GetText(2), "A title");
    EXPECT_EQ(response->GetText(3), "");      // absent
    EXPECT_EQ(response->GetText(14), "2 discs");
    // Index 7 has no text assigned, unlike index 3, whose field exists but is absent here. Both
    // give an empty text.
    EXPECT_EQ(response->GetText(7), "");
    EXPECT_EQ(response->GetField(1), 0);
    // GetInteger takes the same indexes as GetField, so 6 reads [17].
    EXPECT_EQ(response->GetInteger(6), 2);
    EXPECT_EQ(response->GetField(7), -1);     // present, negative: no limit
    EXPECT_EQ(response->GetField(8), 0);
    EXPECT_EQ(response->GetField(2), -1);     // absent
    EXPECT_EQ(response->GetField(15), -1);
    EXPECT_EQ(response->GetDate(1), EncodeDateTime(2026, 12, 29, 23, 59, 0, 0));
    // [20] was not filled, and an absent date reads as 0.
    EXPECT_EQ(response->GetDate(2), 0);
    EXPECT_EQ(response->GetDate(3), EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
    EXPECT_TRUE(response->IsFlagSet(1));
    EXPECT_FALSE(response->IsFlagSet(2));
    // The kinds follow the lists in the body: 1 for diagnostics, of which there are none, 2 for
    // the two messages, 3 for the single block. Kinds outside 1 to 3 give -1, which keeps them
    // apart from an empty list.
    EXPECT_EQ(response->GetCount(1), 0);
    EXPECT_EQ(response->GetCount(2), 2);
    EXPECT_EQ(response->GetCount(3), 1);
    EXPECT_EQ(response->GetCount(0), -1);
    EXPECT_EQ(response->GetCount(4), -1);
    EXPECT_EQ(response->GetMessage(0)->GetCode(), 24001);
    EXPECT_EQ(response->GetMessage(1)->GetText(), "");
    EXPECT_EQ(response->GetMessage(1)->GetAddInfo(), "");
    EXPECT_EQ(response->GetBlock(0)->GetCondition(), 14002);
    EXPECT_EQ(response->GetItemList(15), (std::vector<std::string>{"39000001", "39000002"}));
    try {
        // With two messages the valid indexes are 0 and 1, so 2 is the first one refused. The next
        // line runs only if nothing was thrown.
        response->GetMessage(2);
        ADD_FAILURE() << "no range error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarCircResponse: Message out of range");
    }
    try {
        // The body has no diagnostics, so even index 0 is out of range.
        response->GetDiagnostic(0);
        ADD_FAILURE() << "no range error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarCircResponse: Diagnostic out of range");
    }
}

TEST_F(CircMessages, CheckOutResponseWithoutGroupListsNoItems)
{
    // Nothing is filled in, so the values read below come from defaults or from what encoding
    // adds.
    TBERValue body = TBERValue::Sequence(bt::T235);
    TXarCkOutResponse response(nullptr, Reply(coCkOutResponse, std::move(body)));
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_EQ(response.TransactionRefNumber(), 0);  // [31] is mandatory: written as 0
    EXPECT_TRUE(response.GetItemList(15).empty());
    // The returned reference is the response's own list. Index 3 gives it back with the added
    // line, and index 15 then refills it from the reply, which has no lines, so the addition is
    // gone.
    response.GetItemList(15).push_back("kept");
    EXPECT_EQ(response.GetItemList(3).size(), 1u);
    EXPECT_TRUE(response.GetItemList(15).empty());
}

TEST_F(CircMessages, MessageWithoutDataReadsAsNone)
{
    // A message object without data must be usable: numbers read as -1 and texts as empty.
    TXarMessageData none(nullptr);
    EXPECT_EQ(none.GetCode(), -1);
    EXPECT_EQ(none.GetCondition(), -1);
    EXPECT_EQ(none.GetText(), "");
    EXPECT_EQ(none.GetDiagnosticSetId(), "");
}

TEST_F(CircMessages, WrongKindsAreRefusedWithTheirClassText)
{
    try {
        // The body fits the operation it is sent with, so the operation number is what the refusal
        // rests on.
        TXarCkOutResponse response(nullptr, Reply(coCkInResponse, TBERValue::Sequence(bt::T231)));
        ADD_FAILURE();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ CkOut Response");
    }
    try {
        TXarCkInResponse response(nullptr, Reply(coCkOutResponse, TBERValue::Sequence(bt::T235)));
        ADD_FAILURE();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ CkIn Response");
    }
    try {
        // This message belongs to another subsystem, so the base class refuses it with its own
        // general text.
        TXarCircResponse response(nullptr, NewPrivatePDU(psAcquisitions, 1, TBERValue::Sequence(3)));
        ADD_FAILURE();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "Create: PDU is not a circ Response");
    }
    // Every response class refuses another operation with its own text.
    const char* texts[] = {"Create: PDU is not a circ PatActiv Response", "Create: PDU is not a circ CkOut Response",
                           "Create: PDU is not a circ CkIn Response",     "Create: PDU is not a circ PatAcct Response",
                           "Create: PDU is not a circ Audit Response",    "Create: PDU is not a circ HRLP Response",
                           "Create: PDU is not a circ Loan Response",     "Create: PDU is not a circ TransLog Response",
                           "Create: PDU is not a circ RsrvDue Response",
                           "TXarReserveResponse: PDU sent to constructor is not a Reserve Response",
                           "Create: PDU is not a circ Reserve On/Off Response"};
    // The response operations are the even numbers from 2 to 22. Operation 2 takes texts[0] and
    // operation 22 takes texts[10], so the order of the array above matters.
    for (int operation = 2; operation <= 22; operation += 2) {
        const char* text = CircWrongKindText(operation);
        ASSERT_NE(text, nullptr) << operation;
        EXPECT_STREQ(text, texts[operation / 2 - 1]);
        // Picks a response operation that differs from the one under test: 4 for operation 2,
        // otherwise 2.
        const int other = operation == 2 ? 4 : 2;
        try {
            TXarCircOperationResponse response(nullptr, NewPrivatePDU(psCirculation, other, TBERValue::Sequence(1)),
                                               operation, text);
            ADD_FAILURE() << operation;
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), text);
        }
        // The factory makes the operation's own class.
        auto made = CreateServerMessageFromXar(nullptr, NewPrivatePDU(psCirculation, operation, TBERValue::Sequence(1)));
        EXPECT_NE(dynamic_cast<TXarCircResponse*>(made.get()), nullptr) << operation;
    }
    // One number below the range, one request number inside it and one past the end. The factory
    // must refuse all three with the same text.
    for (int operation : {0, 3, 23}) {
        try {
            CreateServerMessageFromXar(nullptr, NewPrivatePDU(psCirculation, operation, TBERValue::Sequence(1)));
            ADD_FAILURE() << operation;
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(),
                         "CreateServerMessageFromXar: Cannot create an unknown type of circulation subsystem message.");
        }
    }
}

// Without parts the body holds just the success mark and the transaction reference, so one builder
// serves both the test of the defaults and the test of the parts.
TBERValue CheckInBody(bool withParts)
{
    TBERValue body = TBERValue::Sequence(bt::T231);
    auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T231, tag); };
    f(10) = TBERValue::Boolean(true);
    f(19) = TBERValue::Integer(12);
    if (!withParts) return body;
    f(1) = TBERValue::Integer(kCkInRequestedInTransit);
    TBERValue transit = TBERValue::Sequence(bt::T225);
    // Written by position: slot 0 is what the response reads as tag [1], the location.
    transit[0] = TBERValue::Integer(10001);
    f(2) = std::move(transit);
    // Built from the inside out: the booking is moved into the request and the request into the
    // body, so each has to be complete before its move.
    TBERValue booking = TBERValue::Sequence(bt::T226);
    CircFieldForWrite(booking, bt::T226, 1) = CircZDateTimeValue(EncodeDateTime(2026, 12, 20, 8, 0, 0, 0));
    CircFieldForWrite(booking, bt::T226, 5) = TBERValue::Text("projector", TTagKind::TTbString);
    TBERValue request = TBERValue::Sequence(bt::T227);
    CircFieldForWrite(request, bt::T227, 1) = TBERValue::Text("Ada Reader", TTagKind::TTbString);
    CircFieldForWrite(request, bt::T227, 3) = TBERValue::Integer(10001);
    CircFieldForWrite(request, bt::T227, 4) = TBERValue::Text("P0002", TTagKind::TTbString);
    // Eight digits and no time; the test expects the plain date 22 December 2026.
    CircFieldForWrite(request, bt::T227, 8) = TBERValue::Text("20261222", TTagKind::TTbString);
    CircFieldForWrite(request, bt::T227, 9) = std::move(booking);
    f(3) = std::move(request);
    TBERValue bib = TBERValue::Sequence(bt::T229);
    CircFieldForWrite(bib, bt::T229, 2) = TBERValue::Text("A title", TTagKind::TTbString);
    CircFieldForWrite(bib, bt::T229, 9) = TBERValue::Integer(3);
    f(4) = std::move(bib);
    // 250 hundredths, read back as 250 by GetFineAmount.
    f(8) = CircAmountValue(250);
    f(16) = TBERValue::Integer(2);
    return body;
}

TEST_F(CircMessages, CheckInResponseWithoutPartsReadsDefaults)
{
    auto message = CreateServerMessageFromXar(nullptr, Reply(coCkInResponse, CheckInBody(false)));
    auto* response = dynamic_cast<TXarCkInResponse*>(message.get());
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->IsSuccess());
    EXPECT_EQ(response->TransactionRefNumber(), 12);
    EXPECT_EQ(response->GetStatus(), -1);
    EXPECT_EQ(response->GetPieces(), -1);
    // Absent amounts and dates read as 0, while the absent status and pieces above read as -1.
    EXPECT_EQ(response->GetFineAmount(), 0);
    EXPECT_EQ(response->GetDueDate(), 0);
    EXPECT_EQ(response->GetPatronName(), "");
    // Absent parts are nullptr, not empty objects, so callers have to test the pointer before
    // using a part.
    EXPECT_EQ(response->TransitInfo(), nullptr);
    EXPECT_EQ(response->RequestInfo(), nullptr);
    EXPECT_EQ(response->BibInfo(), nullptr);
    EXPECT_EQ(response->BillInfo(), nullptr);
    EXPECT_EQ(response->AgencyRequestInfo(), nullptr);
}

TEST_F(CircMessages, CheckInResponseParts)
{
    // The response is a local that lives to the end of the test, which the parts need because they
    // point into its body.
    TXarCkInResponse response(nullptr, Reply(coCkInResponse, CheckInBody(true)));
    EXPECT_EQ(response.GetStatus(), kCkInRequestedInTransit);
    // ASSERT instead of EXPECT, because the next line would dereference a null pointer. The same
    // holds for the parts below.
    ASSERT_NE(response.TransitInfo(), nullptr);
    EXPECT_EQ(response.TransitInfo()->GetLocation(), 10001);
    ASSERT_NE(response.RequestInfo(), nullptr);
    EXPECT_EQ(response.RequestInfo()->GetPatronName(), "Ada Reader");
    EXPECT_EQ(response.RequestInfo()->GetPatronBarcode(), "P0002");
    EXPECT_EQ(response.RequestInfo()->GetPickupLocation(), 10001);
    EXPECT_EQ(response.RequestInfo()->GetExpireDate(), EncodeDate(2026, 12, 22));
    EXPECT_EQ(response.RequestInfo()->GetAddress1(), "");
    ASSERT_NE(response.RequestInfo()->BookingInfo(), nullptr);
    EXPECT_EQ(response.RequestInfo()->BookingInfo()->GetPrepStart(), EncodeDateTime(2026, 12, 20, 8, 0, 0, 0));
    EXPECT_EQ(response.RequestInfo()->BookingInfo()->GetStart(), 0);  // absent
    EXPECT_EQ(response.RequestInfo()->BookingInfo()->GetNotes(), "projector");
    ASSERT_NE(response.BibInfo(), nullptr);
    EXPECT_EQ(response.BibInfo()->GetTitle(), "A title");
    EXPECT_EQ(response.BibInfo()->GetItemClass(), 3);
    // The copy number is the one integer of this part whose absent value is 0; absent locations
    // read as -1.
    EXPECT_EQ(response.BibInfo()->GetCopyNumber(), 0);
    EXPECT_EQ(response.BibInfo()->GetLocation1(), -1);
    // The body was given no bill, so this part stays nullptr although others are present.
    EXPECT_EQ(response.BillInfo(), nullptr);
    EXPECT_EQ(response.GetFineAmount(), 250);
    EXPECT_EQ(response.GetPieces(), 2);
}

// ------------------------------------------------------ failure reports

class CircReportFailure : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The classes are registered here too, since this
        // fixture does not derive from CircMessages.
        TUiTest::SetUp();
        RegisterCirculationClasses();
    }
    static TBERValue Failed(std::vector<TBERValue> diagnostics)
    {
        TBERValue body = TBERValue::Sequence(bt::T235);
        // [7] is left unset, which makes the reply a failure. Without diagnostics [6] stays absent
        // instead of being sent as an empty list.
        if (!diagnostics.empty()) CircFieldForWrite(body, bt::T235, 6) = TBERValue::SequenceOf(std::move(diagnostics));
        return Reply(coCkOutResponse, std::move(body));
    }
};

TEST_F(CircReportFailure, WalksTheDiagnosticsUntil4999)
{
    // Four diagnostics, two boxes: 4024 is shown as information, 5 as an error, 4999 ends the walk
    // without a box, and 7 after it is not reached.
    TXarCkOutResponse response(nullptr, Failed({Diagnostic(4024, "cancelled"), Diagnostic(5, "five"),
                                                Diagnostic(4999, "end"), Diagnostic(7, "seven")}));
    // The expected boxes are registered before the call, since ReportFailure waits for their
    // answers while it runs.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "cancelled");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "five");
    EXPECT_TRUE(response.ReportFailure("Check-out failed"));
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(CircReportFailure, WithoutDiagnosticsShowsTheCallersText)
{
    TXarCkOutResponse response(nullptr, Failed({}));
    // With no diagnostic to show, the text passed by the caller appears as an error, so a failure
    // is not silent.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Check-out failed");
    EXPECT_TRUE(response.ReportFailure("Check-out failed"));
}

TEST_F(CircReportFailure, SuccessShowsNothing)
{
    // This body has [7] set to 1 but also carries messages and a block. They must not lead to a
    // box as long as the reply is a success.
    TXarCkOutResponse response(nullptr, Reply(coCkOutResponse, CheckOutBody()));
    EXPECT_FALSE(response.ReportFailure("Check-out failed"));
    EXPECT_TRUE(Responder().Messages().empty());
}

// ------------------------------------------------------ shared wire types

TEST(CircWire, DateTimeTextLengthsAndMalformedDigits)
{
    std::vector<std::string> boxes;
    // Collects the error texts instead of showing them, so the test can tell a silent 0 from a
    // reported one.
    SetErrorBoxHandler([&](const std::string& text) { boxes.push_back(text); });
    // The length decides how much is read. Seven digits are too few for a date and give 0; ten add
    // the hour; the eleventh is half a minute value and is dropped, so "20261215143" reads as
    // 14:00; fourteen give the full time.
    struct TCase {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"2026121", 0},
        {"2026121514", EncodeDateTime(2026, 12, 15, 14, 0, 0, 0)},
        {"20261215143", EncodeDateTime(2026, 12, 15, 14, 0, 0, 0)},
        {"20261215143059", EncodeDateTime(2026, 12, 15, 14, 30, 59, 0)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CircDateTimeText(TBERValue::Text(c.Text, TTagKind::TTbString)), c.Expected) << c.Text;
    // A text that is too short reads as 0 without a report, unlike the malformed ones below.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CircDateTimeText(TBERValue()), 0);
    // A malformed text reads 0 and says why, like the Date readers.
    EXPECT_EQ(CircDateTimeText(TBERValue::Text("2026ab15", TTagKind::TTbString)), 0);
    // All digits, but month 13 does not exist, so this is reported like the letters above. The
    // count of two then covers both texts and shows that the absent value added none.
    EXPECT_EQ(CircDateTimeText(TBERValue::Text("20261345", TTagKind::TTbString)), 0);
    ASSERT_EQ(boxes.size(), 2u);
    // rfind with position 0 tests whether the text starts with this prefix, leaving the wording
    // after it open.
    EXPECT_EQ(boxes[0].rfind("DateConvertError: ", 0), 0u) << boxes[0];
    // The handler refers to the local list, so it has to be removed before that list goes out of
    // scope.
    SetErrorBoxHandler(nullptr);
}

TEST(CircWire, AmountAndZDateTimeRoundTrip)
{
    EXPECT_EQ(CircAmount(CircAmountValue(1250)), 1250);
    // An absent amount gives the default passed by the caller, here 7.
    EXPECT_EQ(CircAmount(TBERValue(), 7), 7);
    const TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    // The time is a whole second, and writing and reading it back must give exactly the same
    // value.
    EXPECT_EQ(CircZDateTime(CircZDateTimeValue(when)), when);
    EXPECT_EQ(CircZDateTime(TBERValue()), 0);
}

// --------------------------------------------------------------- search

TEST(CirculationSearch, TermDatabaseAndSyntax)
{
    auto connection = std::make_shared<search_test::TFakeConnection>();
    auto search = TCirculationSearch::Create(connection, ":VIEWREQ", "42", 101, "1.2.840.10003.5.1000.24.34");
    TXarSearchRequest& request = search->GetSearchRequest();
    // The database was passed as ":VIEWREQ", with nothing before the colon; the request must carry
    // "Default" there.
    EXPECT_EQ(request.GetString(2), "Default:VIEWREQ");
    EXPECT_EQ(request.GetString(3), "FA");
    EXPECT_EQ(request.GetString(4), "FA");
    EXPECT_EQ(request.GetString(5), "1.2.840.10003.5.1000.24.34");
    // The term joins the number and the text with a colon, number first: 101 and "42" give
    // "101:42".
    EXPECT_EQ(request.GetSimpleTerm().GetTerm().GetText(), "101:42");
    TXarAttribute* use = request.GetSimpleTerm().GetAttributes().FindByType(1);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetNumericValue(), 12);
    EXPECT_EQ(search->GetWindowCount(), 1u);
    // The third argument appends ":ignoreRecalls" to the same form of term.
    EXPECT_EQ(CirculationSearchTerm(127, "42", true), "127:42:ignoreRecalls");
}

// ------------------------------------------------------------ vocabulary

TEST(CircObjects, KeysAndBaseItem)
{
    // Keys are compared letter by letter, so the capital V is part of the expected key and must
    // not be tidied up.
    EXPECT_EQ(CircActivityGroupKey(18), "RequestedOVerdue");
    EXPECT_EQ(CircActivityGroupKey(14), "Stack Requests");
    // A number without a key gives an empty text and no error, as level 0 does below.
    EXPECT_EQ(CircActivityGroupKey(20), "");
    EXPECT_EQ(CircRequestTypeKey(8), "MatBooking");
    EXPECT_EQ(CircRequestLevelKey(0), "");
    EXPECT_EQ(CircRequestLevelKey(5), "Holdings");
    EXPECT_EQ(CircRequestStatusKey(4), "Denied");
    EXPECT_EQ(CircOnOffKey(1), "On");
    EXPECT_EQ(CircRequestActivityKey(false), "Inactive");
    // Only the inactive state has a key; the active one gives an empty text.
    EXPECT_EQ(CircRequestActivityKey(true), "");
    // The base item, made without data, has kind -1. Its three list functions throw instead of
    // returning nothing, so a derived item that lacks one shows up at the first call.
    TXarPatDataItem item(nullptr);
    EXPECT_EQ(item.GetItemKind(), -1);
    std::vector<std::string> list;
    TItemDataList lines;
    try {
        item.GetTableInfo(list);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "GetTableInfo - Undeclared function in object");
    }
    // For these two only the exception type is checked, not its text.
    EXPECT_THROW(item.GetMoreInfo(lines), Exception);
    EXPECT_THROW(item.GetNotes(list), Exception);
}

}  // namespace
}  // namespace halvex
