// The acquisitions add response and its result records, read from PDUs that
// went through the codec as a session would hand them on.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/protocol/add_response.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// The language table's texts for the lookups the records make.
class AddResponse : public ::testing::Test {
protected:
    // The translator and the formatter are set through free functions and live outside the fixture
    // object, so whatever is set here has to be undone in TearDown.
    void SetUp() override
    {
        // Keys are pairs of section and message key. The two account texts get their key from
        // GetUnitMessageKey, the others are plain names, so a lookup under the wrong section finds
        // nothing.
        const std::map<std::pair<std::string, std::string>, std::string> texts = {
            {{"OldMessagesModule", GetUnitMessageKey("TXarEncumberExpendRec", "AccountDisabled")}, "Account is disabled."},
            {{"OldMessagesModule", GetUnitMessageKey("TXarEncumberExpendRec", "InsufficientFunds")}, "Not enough money."},
            {{"NewMessages", "LowFunds"}, "Funds are low."},
            {{"NewMessages", "DoYouWantToContinue"}, "Continue?"},
            {{"DiagnosticMessageModule", "Diagnostic18001"}, "Over the limit."},
        };
        // The map is captured by value because the function outlives this local. A key that is not
        // in the table gives an empty text, and the third argument is ignored.
        SetMessageTranslator([texts](const std::string& section, const std::string& key, const std::string&) {
            const auto it = texts.find({section, key});
            return it == texts.end() ? std::string() : it->second;
        });
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) {
            return "condition " + std::to_string(diagnostic.GetCondition()) + ": " + diagnostic.GetAddInfo();
        });
    }
    void TearDown() override
    {
        // FailReasonTexts makes the same call in mid-test to reach the built-in texts, so this may
        // run when no translator is set.
        SetMessageTranslator(nullptr);
        SetDiagnosticMessageFormatter(nullptr);
    }
};

// A private PDU of the subsystem and operation, through the codec.
TBERValue Received(int subsystem, int operation, TBERValue operationRecord)
{
    // Going through the octets gives the constructors a tree as the decoder builds it, with unset
    // slots absent. The record is taken by value, so a caller that passes a named value keeps its
    // own and can change it for a second response.
    return DecodePDU(EncodePDU(NewPrivatePDU(subsystem, operation, std::move(operationRecord))));
}

// Slots count from 0, so the fields tagged [1] and [2] sit in slots 0 and 1.
TBERValue OrderLine(int poid, int line)
{
    TBERValue info = TBERValue::Sequence(bt::AcqzOrderLineInfo);
    info[0] = TBERValue::Integer(poid);
    info[1] = TBERValue::Integer(line);
    return info;
}

// The digits are the amount without a decimal point and the scale says how many of them are
// decimals: "-12345" with scale 2 reads back as -123.45.
TBERValue Amount(const std::string& digits, const std::string& currency, int scale)
{
    TBERValue amount = TBERValue::Sequence(bt::IntUnit);
    amount[0] = TBERValue::Text(digits, TTagKind::TTbBigInt);
    TBERValue unit = TBERValue::Sequence(bt::Unit);
    unit[0] = TBERValue::Sequence(bt::T2);
    unit[0][0] = TBERValue::Text("z3950", TTagKind::TTbPChar);
    unit[1] = TBERValue::Choice(1, TBERValue::Text("iso4217-1990", TTagKind::TTbPChar));
    // The currency code goes in this slot, and GetCurrencyCode is expected to return it.
    unit[2] = TBERValue::Choice(1, TBERValue::Text(currency, TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(scale);
    amount[1] = std::move(unit);
    return amount;
}

// Slot 5, the amount needed, stays absent unless the caller fills it. With no lines the SEQUENCE
// OF is still present, so the record has an empty order line list and not a nullptr. The texts
// follow from the number: 7 gives "Order 7" and "ACC-7".
TBERValue Encumbrance(std::vector<TBERValue> lines, int number, int reason)
{
    TBERValue entry = TBERValue::Sequence(bt::EncumberExpendRec);
    entry[0] = TBERValue::SequenceOf(std::move(lines));
    entry[1] = TBERValue::Integer(number);
    entry[2] = TBERValue::Text("Order " + std::to_string(number));
    entry[3] = TBERValue::Text("ACC-" + std::to_string(number));
    entry[4] = TBERValue::Integer(reason);
    return entry;
}

// Slot n holds field n+1: slots 0 to 7 are texts 1 to 8, slot 8 the flag, slot 9 the template name
// and slot 10 text 11. The sparse form fills just texts 2, 3 and 6 and the flag, which leaves the
// rest to the defaults.
TBERValue ReceiptPrint(bool full)
{
    TBERValue entry = TBERValue::Sequence(bt::QelReceiptPrintRec);
    // Each text names its field number and not its slot, so slot 5 holds "text6" and a mix-up of
    // the two counts shows in the comparison.
    for (size_t slot : {1u, 2u, 5u}) entry[slot] = TBERValue::Text("text" + std::to_string(slot + 1));
    entry[8] = TBERValue::Boolean(full);
    if (full) {
        for (size_t slot : {0u, 3u, 4u, 6u, 7u}) entry[slot] = TBERValue::Text("text" + std::to_string(slot + 1));
        entry[9] = TBERValue::Text("custom.utf");
        entry[10] = TBERValue::Text("text11");
    }
    return entry;
}

// Slots 2 to 5 stay unset, so every optional part is seen in its absent form: empty text, -1,
// nullptr.
TEST_F(AddResponse, StatusAndIdAlone)
{
    TBERValue add = TBERValue::Sequence(bt::AddResponse);
    add[0] = TBERValue::Integer(0);
    add[1] = TBERValue::Integer(4711);
    TXarAddResponse response(nullptr, Received(psAcquisitions, 1, add));
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(response.GetNewId(), 4711);
    EXPECT_EQ(response.GetText(), "");
    EXPECT_FALSE(response.HasDiagnostic());
    EXPECT_EQ(response.GetDiagnosticCondition(), -1);
    EXPECT_EQ(response.GetDiagnosticText(), "No diagnostic exists for this Add Response.");
    EXPECT_FALSE(response.HasEncumberExpendList());
    EXPECT_EQ(response.GetReceiptPrintList(), nullptr);

    add[0] = TBERValue::Integer(2);
    // Clearing the slot makes the id absent, which is not the same as an id of 0; GetNewId then
    // gives -1. The status 2 stands for a failure other than the 1 used in the full response.
    add[1].Clear();
    TXarAddResponse failed(nullptr, Received(psAcquisitions, 1, add));
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.GetNewId(), -1);
}

// Fills all six slots of the record and lets the factory choose the class, where the other tests
// call the constructor directly.
TEST_F(AddResponse, FullResponseReadsBackThroughTheFactory)
{
    TBERValue add = TBERValue::Sequence(bt::AddResponse);
    add[0] = TBERValue::Integer(1);
    add[1] = TBERValue::Integer(12);
    TBERValue diagnostic = TBERValue::Sequence(bt::DefaultDiagFormat);
    // A diagnostic is its set's object identifier, the condition and the added information, in
    // slots 0 to 2.
    diagnostic[0] = TBERValue::Text("1.2.840.10003.4.1000.24.1", TTagKind::TTbPOID);
    diagnostic[1] = TBERValue::Integer(18001);
    diagnostic[2] = TBERValue::Text("fund 3", TTagKind::TTbPChar);
    add[2] = TBERValue::Choice(-16, diagnostic);
    TBERValue covered = Encumbrance({OrderLine(100, 1), OrderLine(100, 2)}, 7, 1);
    // Just the first entry gets an amount, so the list shows GetAmountNeeded both with a value and
    // as nullptr.
    covered[5] = Amount("-12345", "EUR", 2);
    add[3] = TBERValue::SequenceOf({covered, Encumbrance({}, 8, 3)});
    add[4] = TBERValue::Text("Order saved.");
    add[5] = TBERValue::SequenceOf({ReceiptPrint(true), ReceiptPrint(false)});

    // The registration has to come before CreateFromData, which picks the class by subsystem and
    // operation.
    RegisterAcquisitionsAddResponse();
    std::unique_ptr<TXarPDU> pdu = TXarPDU::CreateFromData(nullptr, Received(psAcquisitions, 1, add));
    auto* response = dynamic_cast<TXarAddResponse*>(pdu.get());
    ASSERT_NE(response, nullptr) << pdu->ClassName();
    EXPECT_FALSE(response->Succeeded());
    EXPECT_EQ(response->GetNewId(), 12);
    EXPECT_EQ(response->GetText(), "Order saved.");
    ASSERT_TRUE(response->HasDiagnostic());
    EXPECT_EQ(response->GetDiagnosticCondition(), 18001);
    EXPECT_EQ(response->GetDiagnostic()->GetDiagnosticSetId(), "1.2.840.10003.4.1000.24.1");
    EXPECT_EQ(response->GetDiagnosticText(), "condition 18001: fund 3");

    ASSERT_TRUE(response->HasEncumberExpendList());
    const TXarEncumberExpendRecList& list = *response->GetEncumberExpendList();
    ASSERT_EQ(list.Count(), 2);
    const TXarEncumberExpendRec& first = *list.Get(0);
    EXPECT_EQ(first.GetNumber(), 7);
    EXPECT_EQ(first.GetDescription(), "Order 7");
    EXPECT_EQ(first.GetAcctId(), "ACC-7");
    EXPECT_EQ(first.GetFailReason(), 1);
    EXPECT_EQ(first.GetFailReasonText(), "Not enough money.");
    ASSERT_NE(first.GetOrderLines(), nullptr);
    ASSERT_EQ(first.GetOrderLines()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(first.GetOrderLines()->Get(i)->GetPOID(), 100);
        EXPECT_EQ(first.GetOrderLines()->Get(i)->GetPOLineNo(), i + 1);
    }
    ASSERT_NE(first.GetAmountNeeded(), nullptr);
    EXPECT_EQ(first.GetAmountNeeded()->GetValue(), TDecimalAmount::Parse("-123.45"));
    EXPECT_EQ(first.GetAmountNeeded()->GetCurrencyCode(), "EUR");
    const TXarEncumberExpendRec& second = *list.Get(1);
    EXPECT_EQ(second.GetOrderLines()->Count(), 0);
    EXPECT_EQ(second.GetAmountNeeded(), nullptr);
    // Reason 3 joins two looked-up texts with a blank line between them.
    EXPECT_EQ(second.GetFailReasonText(), "Over the limit.\r\n\r\nContinue?");

    ASSERT_NE(response->GetReceiptPrintList(), nullptr);
    const TXarQelReceiptPrintList& prints = *response->GetReceiptPrintList();
    ASSERT_EQ(prints.Count(), 2);
    const TXarQelReceiptPrintRec& full = *prints.Get(0);
    // Numbers 9 and 10 are left out because those fields are the flag and the template name, which
    // have their own getters.
    for (int field : {1, 2, 3, 4, 5, 6, 7, 8, 11}) EXPECT_EQ(full.GetString(field), "text" + std::to_string(field));
    EXPECT_TRUE(full.GetFlag());
    EXPECT_EQ(full.GetTemplateName(), "custom.utf");
    const TXarQelReceiptPrintRec& sparse = *prints.Get(1);
    for (int field : {1, 4, 5, 7, 8, 11}) EXPECT_EQ(sparse.GetString(field), "") << field;
    EXPECT_EQ(sparse.GetString(6), "text6");
    EXPECT_FALSE(sparse.GetFlag());
    EXPECT_EQ(sparse.GetTemplateName(), "receiptQel.utf");

    // The objects took their parts: the record no longer holds them.
    const TBERValue& operation = response->GetOperationRecord();
    // Slots 2, 3 and 5 are the diagnostic, the encumbrances and the receipt printouts. The text in
    // slot 4 is not made into an object and stays in the record.
    for (size_t slot : {2u, 3u, 5u}) EXPECT_FALSE(operation[slot].IsPresent()) << slot;
    EXPECT_TRUE(operation[4].IsPresent());

    // A copy of the receipt printouts stands on its own.
    auto copy = TXarQelReceiptPrintList::CreateCopy(prints);
    // This destroys the response along with the lists it owns, so response, list, prints and the
    // references into them must not be used from here on. The copy has to hold its own elements to
    // pass the checks below.
    pdu.reset();
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Get(0)->GetString(11), "text11");
    EXPECT_EQ(copy->Get(1)->GetTemplateName(), "receiptQel.utf");
    // Hands over nullptr for the subsystem and operation registered above, so that the
    // registration does not outlast this test.
    RegisterServerMessageClass(psAcquisitions, 1, nullptr);
}

// The values 4 and -1 lie just outside the known reasons 0 to 3 on either side and have to give an
// empty text, not an error.
TEST_F(AddResponse, FailReasonTexts)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Account is disabled."}, {1, "Not enough money."}, {2, "Funds are low."},
        {3, "Over the limit.\r\n\r\nContinue?"}, {4, ""}, {-1, ""},
    };
    for (const auto& [reason, text] : cases) {
        const TBERValue entry = Encumbrance({}, 1, reason);
        EXPECT_EQ(TXarEncumberExpendRec(&entry).GetFailReasonText(), text) << reason;
    }
    // Without the language table the modules' own texts stand in.
    SetMessageTranslator(nullptr);
    // Reason 3 is the one that needs two lookups, so it shows the fallback for both halves at
    // once.
    const TBERValue entry = Encumbrance({}, 1, 3);
    EXPECT_EQ(TXarEncumberExpendRec(&entry).GetFailReasonText(),
              "The amount exceeds the account's allowance.\r\n\r\nDo you want to continue?");
}

// Turns an exception into "class: message", so one string comparison checks both. Exceptions not
// derived from Exception pass through and fail the test in the framework. "no error" matches none
// of the expected texts, so a call that should have raised and did not is reported as a mismatch.
template <class F>
std::string ErrorOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.what();
    }
    return "no error";
}

TEST_F(AddResponse, Refusals)
{
    TBERValue add = TBERValue::Sequence(bt::AddResponse);
    const std::string notAdd = "EXarInvalidData: TXarAddResponse: A PDU that is not an AddResponse was supplied to the constructor.";
    // This PDU goes to the constructor as built, without the codec.
    TBERValue noRecord = NewPrivatePDU(psAcquisitions, 1);
    TBERValue sendOrders = TBERValue::Sequence(bt::T280);
    sendOrders[0] = TBERValue::Integer(0);
    // The four cases are another operation of the same subsystem, another subsystem, the right
    // operation with no record, and a PDU that is not a private one. The base class refuses the
    // last, so its message carries the base class's name.
    const struct {
        TBERValue Record;
        std::string Error;
    } constructors[] = {
        {Received(psAcquisitions, 14, sendOrders), notAdd},
        {Received(psSerials, 20, [] {
             TBERValue claim = TBERValue::Sequence(bt::T386);
             claim[0] = TBERValue::Integer(0);
             return claim;
         }()),
         notAdd},
        {noRecord, "EXarInvalidData: TXarAddResponse: a nil AddResponse  was supplied to the constructor."},
        {TBERValue::Choice(21, TBERValue::Sequence(bt::InitializeResponse)),
         "EXarInvalidData: TXarOvelResponse: PDU is not Ovel Response"},
    };
    for (const auto& c : constructors)
        EXPECT_EQ(ErrorOf([&] { TXarAddResponse response(nullptr, c.Record); }), c.Error);

    // Four groups: records made from nullptr, an index into an empty list, a list that was never
    // built, and a text number that does not exist. Messages are compared whole, and their prefix
    // is not in every case the name of the class that raises, so changing a prefix breaks a case
    // here.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { TXarEncumberExpendRec rec(nullptr); }, "EInvalidPointer: TXarEncumberExpendRec: nil constructor data"},
        {[] { TXarQelReceiptPrintRec rec(nullptr); }, "EInvalidPointer: TXarQelReceiptPrintRec: nil constructor data"},
        {[] { TXarAcqzOrderLineInfo info(nullptr); }, "EInvalidPointer: TXarAcqzOrderLineInfo: nil constructor data"},
        {[] { TXarEncumberExpendRecList(nullptr).Get(0); }, "ERangeError: TXarEncumberExpendRec: Data out of range"},
        {[] { TXarQelReceiptPrintList(nullptr).Get(-1); }, "ERangeError: TXarQelReceiptPrintList: Data out of range"},
        {[] { TXarAcqzOrderLineInfoList(nullptr).Get(0); }, "ERangeError: TTXarAcqzOrderLineInfoList: Data out of range"},
        {[] { TXarEncumberExpendRecList().Count(); },
         "EInvalidOperation: TXarEncumberExpendRec: EncumberExpendRec list is not initialized."},
        {[] { TXarQelReceiptPrintList().Count(); },
         "EInvalidOperation: TXarQelReceiptPrintList: QelReceiptPrintRec list is not initialized."},
        {[] { TXarAcqzOrderLineInfoList().Get(0); },
         "EInvalidOperation: TXarEncumberExpendRec: OrderLineInfo list is not initialized."},
        {[] {
             // Even a full entry refuses number 9: that field is the flag, not a text.
             const TBERValue entry = ReceiptPrint(true);
             TXarQelReceiptPrintRec(&entry).GetString(9);
         },
         "ERangeError: TXarQelReceiptPrintRec: Invalid string range (9)"},
    };
    for (const auto& [call, error] : cases) EXPECT_EQ(ErrorOf(call), error);

    // A list of one entry: index 1 is past its end.
    const TBERValue one = TBERValue::SequenceOf({Encumbrance({OrderLine(1, 1)}, 1, 0)});
    // The list takes the SEQUENCE OF value itself, not a pointer to its first item.
    const TXarEncumberExpendRecList list(&one);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ErrorOf([&] { list.Get(1); }), "ERangeError: TXarEncumberExpendRec: Data out of range");
    EXPECT_EQ(ErrorOf([&] { list.Get(0)->GetOrderLines()->Get(1); }),
              "ERangeError: TTXarAcqzOrderLineInfoList: Data out of range");
}

}  // namespace
}  // namespace halvex
