// Sending orders on the wire: each selection builder against the tree the
// codec sends, the response's results and refusals, the set-ordered pairs
// in the list's order, and totals in the default currency.
#include "client/acqz/orders/po_send_orders.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "components/currency_controller.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using acq_test::Amount;

// What the server receives of a request.
TBERValue Sent(const TXarOvelRequest& request)
{
    // Encoding and decoding again gives the tree as it comes off the wire, so a value the codec
    // would drop or change shows up in the tests, which it would not in the request's own record.
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    return wire;
}

// Location is -1 when the element is absent, which looks the same as a sent -1. HasLocation tells
// the two apart.
struct TSelected {
    int64_t Kind;
    int64_t Selection;
    int ValueChoice;
    TBERValue Value;
    bool HasLocation;
    int64_t Location;
};

// Reads the body as kind, then a group of selection code, value choice and optional location.
// Value is held by value because the decoded tree is local and ends with this function.
TSelected Selected(const TXarSendOrdersRequest& request)
{
    const TBERValue wire = Sent(request);
    EXPECT_EQ(PrivateOperationOf(wire), kSendOrdersRequest);
    const TBERValue& body = PrivateOperationRecordOf(wire);
    const TBERValue& chosen = body[1];
    return {body[0].GetInt(), chosen[0].GetInt(), chosen[1].GetChoice(), chosen[1].GetAlternative(),
            chosen[2].IsPresent(), chosen[2].IsPresent() ? chosen[2].GetInt() : -1};
}

TEST(SendOrdersTest, EachSelectionGoesAsItsCodeAndValue)
{
    // One request serves all the builders in turn, so each call also has to replace what the one
    // before it left. No connection is needed, as nothing is sent.
    TXarSendOrdersRequest request(nullptr);
    request.SelectAllOutstanding(kSendCancelled, 10000);
    TSelected s = Selected(request);
    EXPECT_EQ(s.Kind, 1);
    EXPECT_EQ(s.Selection, 1);
    EXPECT_EQ(s.ValueChoice, 1);
    EXPECT_EQ(s.Value.GetInt(), 0);
    EXPECT_EQ(s.Location, 10000);

    // The call before set location 10000, so an absent location here also shows that the old one
    // does not linger.
    request.SelectOrder(kSendOrdered, -1, "AB/100");
    s = Selected(request);
    EXPECT_EQ(s.Selection, 2);
    EXPECT_EQ(s.ValueChoice, 3);
    EXPECT_EQ(s.Value.GetText(), "AB/100");
    EXPECT_FALSE(s.HasLocation);  // -1 is left out

    request.SelectVendor(12, kSendOrdered, 20000);
    s = Selected(request);
    EXPECT_EQ(s.Selection, 3);
    EXPECT_EQ(s.Value.GetInt(), 12);

    request.SelectUser(kSendCancelled, 10001);
    s = Selected(request);
    EXPECT_EQ(s.Selection, 7);
    EXPECT_EQ(s.Kind, 1);

    // Rush orders are always ordered ones.
    request.SelectRushOrders(10000);
    s = Selected(request);
    EXPECT_EQ(s.Selection, 4);
    // SelectUser has just left kind 1 in this request, so the 0 comes from the rush builder
    // itself, which takes no kind.
    EXPECT_EQ(s.Kind, 0);

    request.SelectDateRange(kSendOrdered, 10000, EncodeDate(2026, 11, 2), EncodeDate(2026, 12, 24));
    s = Selected(request);
    EXPECT_EQ(s.Selection, 6);
    EXPECT_EQ(s.ValueChoice, 2);
    // [2].[2].[1] the start, [2].[2].[2] the stop: each a DateTime's date.
    const TBERValue& startDate = s.Value[0][0][0];
    const TBERValue& stopDate = s.Value[1][0][0];
    EXPECT_EQ(startDate[0].GetInt(), 2026);
    // The year is an element of its own, while month and day sit together inside the chosen
    // alternative: 2 November 2026 reads 2026, then 11 and 2.
    EXPECT_EQ(startDate[1].GetAlternative()[0].GetInt(), 11);
    EXPECT_EQ(startDate[1].GetAlternative()[1].GetInt(), 2);
    EXPECT_EQ(stopDate[1].GetAlternative()[1].GetInt(), 24);
}

// Builds one order's result as the server would send it. A result of 0 reads back as transmitted
// and 1 as not; the diagnostic and the total stay absent unless asked for.
TBERValue Result(int id, int result, const char* number, bool withTotal, bool withDiagnostic)
{
    TBERValue order = TBERValue::Sequence(bt::T279);
    order[0] = TBERValue::Integer(id);
    order[1] = TBERValue::Integer(result);
    order[2] = TBERValue::Integer(1);
    if (withDiagnostic) {
        TBERValue diag = TBERValue::Sequence(bt::DefaultDiagFormat);
        diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
        diag[1] = TBERValue::Integer(3207);
        diag[2] = TBERValue::Text("already sent", TTagKind::TTbPChar);
        order[3] = TBERValue::Choice(-16, std::move(diag));
    }
    order[4] = TBERValue::Text(number);
    order[5] = TBERValue::Integer(3);
    if (withTotal) order[6] = Amount("9200", "USD", 2);
    return order;
}

// A missing list and an empty one are different answers: withList false leaves the element out,
// while an empty vector still sends an empty SEQUENCE OF. The record goes through the codec like a
// received one.
TBERValue ResponseRecord(int status, std::vector<TBERValue> orders, bool withList = true)
{
    TBERValue body = TBERValue::Sequence(bt::T280);
    body[0] = TBERValue::Integer(status);
    if (withList) body[1] = TBERValue::SequenceOf(std::move(orders));
    return DecodePDU(EncodePDU(NewPrivatePDU(psAcquisitions, kSendOrdersResponse, std::move(body))));
}

TEST(SendOrdersTest, TheResponseListsOneResultPerOrder)
{
    // The factory can build this response class only after it has been registered, so this comes
    // before the record is turned into a message.
    RegisterSendOrdersResponse();
    auto made = CreateServerMessageFromXar(
        nullptr, ResponseRecord(0, {Result(41, 0, "AB/100", true, false), Result(42, 1, "", false, true)}));
    // The cast pointer only borrows the message; made keeps it alive, and with it the list and
    // entries read below.
    auto* response = dynamic_cast<TXarSendOrdersResponse*>(made.get());
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->Succeeded());
    EXPECT_FALSE(response->HasDiagnostic());
    // Without a diagnostic the condition is -1, so callers can compare it with a condition number
    // without asking HasDiagnostic first.
    EXPECT_EQ(response->GetDiagnosticCondition(), -1);
    TXarOrdersSentDataList* sent = response->OrdersSent();
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->Count(), 2);
    const TXarOrdersSentData* first = sent->GetOrder(0);
    EXPECT_EQ(first->GetOrderId(), 41);
    EXPECT_TRUE(first->IsTransmitted());
    EXPECT_EQ(first->GetOrderNumber(), "AB/100");
    EXPECT_EQ(first->GetVendorId(), 3);
    EXPECT_EQ(first->GetMessage(), "");
    // The total was built from the digits 9200 with two decimals, and it compares equal to a
    // parsed 92: the value counts, not the number of decimals.
    EXPECT_EQ(first->GetOrderTotal()->GetValue(), TDecimalAmount::Parse("92"));
    const TXarOrdersSentData* second = sent->GetOrder(1);
    EXPECT_FALSE(second->IsTransmitted());
    EXPECT_NE(second->GetMessage(), "");
    // Without [7]: 0 in USD, in the default-currency column too.
    EXPECT_EQ(second->GetOrderTotal()->GetCurrencyCode(), "USD");
    EXPECT_EQ(second->GetOrderTotal()->GetValue(), TDecimalAmount{});
    EXPECT_EQ(second->GetOrderTotalInDefaultCurrency()->GetCurrencyCode(), "USD");
    try {
        // With two entries the valid indexes are 0 and 1, so 2 is the first one outside.
        sent->GetOrder(2);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarOrdersSentDataList: Data out of range.");
    }
}

TEST(SendOrdersTest, AFailedSendHasNoListAndTheWrongPDUsAreRefused)
{
    TBERValue body = TBERValue::Sequence(bt::T280);
    body[0] = TBERValue::Integer(1);
    TBERValue diag = TBERValue::Sequence(bt::DefaultDiagFormat);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(3236);
    body[2] = TBERValue::Choice(-16, std::move(diag));
    // Built directly from the record, so this case does not depend on the factory. The body has
    // status 1, a diagnostic and no list.
    const TXarSendOrdersResponse failed(
        nullptr, DecodePDU(EncodePDU(NewPrivatePDU(psAcquisitions, kSendOrdersResponse, std::move(body)))));
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.OrdersSent(), nullptr);
    EXPECT_TRUE(failed.HasDiagnostic());
    EXPECT_EQ(failed.GetDiagnosticCondition(), 3236);

    // Returns the error's text, or a fixed phrase when the record is accepted, so a missing
    // refusal fails the comparison with a readable text.
    auto message = [](const TBERValue& record) {
        try {
            TXarSendOrdersResponse response(nullptr, record);
        } catch (const EXarInvalidData& e) {
            return std::string(e.what());
        }
        return std::string("nothing raised");
    };
    // Status 0 promises a list, so its absence is an error raised by the list class. In the failed
    // answer above the same absence was accepted because the status was 1.
    EXPECT_EQ(message(ResponseRecord(0, {}, false)), "TXarOrdersSendDataList: Invalid pointer");
    EXPECT_EQ(message(NewPrivatePDU(psAcquisitions, kSendOrdersResponse)),
              "TXarSendOrdesrResponse: a nil SendOrdersResponse was supplied to the constructor.");
    EXPECT_EQ(message(NewPrivatePDU(psAcquisitions, 1, TBERValue::Sequence(bt::T270))),
              "TXarSendOrdersResponse: A PDU that is not an SendOrdersResponse was supplied to the constructor.");
    EXPECT_THROW(TXarOrdersSentData(nullptr), EXarInvalidData);
}

TEST(SendOrdersTest, SetOrderedPairsKeepTheListsOrder)
{
    // The pairs live on the stack, so the request may take the pointers out of the list but must
    // not delete what they point to.
    TXarOrdersToSetData a(41, 0), b(42, 1), c(43, 0);
    std::vector<TXarOrdersToSetData*> list{&a, &b, &c};
    const TXarSetOrderedPORequest request(nullptr, kSendCancelled, list);
    EXPECT_TRUE(list.empty());
    const TBERValue wire = Sent(request);
    EXPECT_EQ(PrivateOperationOf(wire), kSetOrderedRequest);
    const TBERValue& body = PrivateOperationRecordOf(wire);
    EXPECT_EQ(body[0].GetInt(), 1);
    ASSERT_EQ(body[1].Items().size(), 3u);
    // The picks cover both elements and the order: id 41 from the first pair, flag 1 from the
    // second, id 43 from the third.
    EXPECT_EQ(body[1].Items()[0][0].GetInt(), 41);
    EXPECT_EQ(body[1].Items()[1][1].GetInt(), 1);
    EXPECT_EQ(body[1].Items()[2][0].GetInt(), 43);

    std::vector<TXarOrdersToSetData*> none;
    // Held as a value and not as a reference, because the decoded PDU it is read from is a
    // temporary that ends with this statement.
    const TBERValue empty = PrivateOperationRecordOf(Sent(TXarSetOrderedPORequest(nullptr, kSendOrdered, none)));
    ASSERT_TRUE(empty[1].IsPresent());
    EXPECT_TRUE(empty[1].Items().empty());
}

TEST(CurrencyConversionTest, TheFactorRatioThenHalfToEvenAtTheTargetsDecimals)
{
    TCurrencyController controller(nullptr);
    auto add = [&controller](const char* code, int64_t value, int32_t scale, int decimals) {
        TCurrencyFormat* format = controller.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(static_cast<int32_t>(value));
        format->SetConversionScale(scale);
        format->SetDecimalDigits(decimals);
    };
    // EUR and ONE share the factor 1, so converting between them changes nothing but the rounding.
    add("EUR", 1, 0, 2);
    add("ONE", 1, 0, 2);
    add("TWO", 2, 0, 2);
    // Value and scale give the factor: 92 with scale 2 is 0.92.
    add("USD", 92, 2, 2);
    auto convert = [&controller](const char* value, const char* from, const char* to) {
        TCurrencyUnit amount;
        amount.SetCurrencyCode(from);
        amount.SetValue(TDecimalAmount::Parse(value));
        auto result = ConvertCurrencyUnit(amount, to, &controller);
        EXPECT_EQ(result->GetCurrencyCode(), to);
        return result->GetValue().ToString();
    };
    // 2.125 lies exactly between 2.12 and 2.13 and goes to the even last digit, 2.12. In the same
    // way 2.375 goes to 2.38, and the sign makes no difference to the rule.
    EXPECT_EQ(convert("2.125", "ONE", "EUR"), "2.12");
    EXPECT_EQ(convert("2.375", "ONE", "EUR"), "2.38");
    EXPECT_EQ(convert("2.125", "TWO", "EUR"), "4.25");
    EXPECT_EQ(convert("-2.125", "ONE", "EUR"), "-2.12");
    // The amount is multiplied by the source's factor and divided by the target's: 100 * 0.92 / 1
    // is 92, and the way back, 92 * 1 / 0.92, is 100.
    EXPECT_EQ(convert("100", "USD", "EUR"), "92");
    EXPECT_EQ(convert("92", "EUR", "USD"), "100");
}

}  // namespace
}  // namespace halvex
