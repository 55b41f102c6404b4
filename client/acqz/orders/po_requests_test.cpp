// The small order requests against the tree the codec sends: the order
// number with and without its number and prefix, the serial renewal number,
// a transfer and an allocation, and the account search with and without
// the lock.
#include "client/acqz/orders/po_requests.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/records/int_unit_ber.h"

namespace halvex {
namespace {

// Encodes the request and decodes it again, so the tests read what the codec puts on the wire and
// not the tree the request holds in memory. It checks subsystem and operation on the way and
// returns the operation's own record by value, which may therefore outlive the request.
TBERValue Sent(const TXarOvelRequest& request, int operation)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    EXPECT_EQ(PrivateOperationOf(wire), operation);
    return PrivateOperationRecordOf(wire);
}

TEST(OrderRequestsTest, AnOrderNumberRequestLeavesOutAnEmptyNumberAndPrefixMinusOne)
{
    const TBERValue bare = Sent(TXarAcqzPOIdRequest(nullptr, -1, ""), kOrderNumberRequest);
    EXPECT_EQ(bare[0].GetInt(), 1);
    EXPECT_FALSE(bare[1].IsPresent());
    EXPECT_FALSE(bare[2].IsPresent());

    const TBERValue typed = Sent(TXarAcqzPOIdRequest(nullptr, 3, "AB/100"), kOrderNumberRequest);
    EXPECT_EQ(typed[0].GetInt(), 1);
    EXPECT_EQ(typed[1].GetText(), "AB/100");
    EXPECT_EQ(typed[2].GetInt(), 3);

    // Prefix 0 must reach the wire: a test for "not positive" in place of -1 would lose it.
    const TBERValue prefixOnly = Sent(TXarAcqzPOIdRequest(nullptr, 0, ""), kOrderNumberRequest);
    EXPECT_FALSE(prefixOnly[1].IsPresent());
    EXPECT_EQ(prefixOnly[2].GetInt(), 0);
}

TEST(OrderRequestsTest, TheRenewalNumberRequestCarriesTheSerialOrdersNumber)
{
    TXarAcqzSerialPOIdRequest request(nullptr);
    request.SetOrderNumber("S/7");
    request.SetOrderNumber("");  // an empty number keeps the one set
    const TBERValue body = Sent(request, kRenewalOrderNumberRequest);
    EXPECT_EQ(body[0].GetText(), "S/7");

    // Without a number the request cannot be sent: the number is not optional.
    const TXarAcqzSerialPOIdRequest none(nullptr);
    // Construction without a number succeeds; it is the encoding that throws, because slot 0 is
    // still absent.
    EXPECT_ANY_THROW((void)EncodePDU(none.GetPDURecord()));
}

TEST(OrderRequestsTest, AnAllocationHasNoSourceAndATransferHasOne)
{
    TXarAcqzFundTransferRequest request(nullptr);
    // Source -1 must show up twice: as 0 in the first slot and as an absent source inside the
    // transfer record.
    request.SetTransfer(-1, 12, "USD", TDecimalAmount::Parse("100"));
    TBERValue body = Sent(request, kFundTransferRequest);
    EXPECT_EQ(body[0].GetInt(), 0);
    ASSERT_TRUE(body[1].IsPresent());
    EXPECT_FALSE(body[1][0].IsPresent());
    EXPECT_EQ(body[1][1].GetInt(), 12);
    // The amount is turned back from its wire form into a currency unit, so code and value can be
    // compared without knowing how the record stores them.
    TCurrencyUnit amount;
    *amount.GetIntUnitRecord() = IntUnitFromBER(body[1][2]);
    EXPECT_EQ(amount.GetCurrencyCode(), "USD");
    EXPECT_EQ(amount.GetValue(), TDecimalAmount::Parse("100"));

    // A second call replaces the first.
    request.SetTransfer(7, 12, "EUR", TDecimalAmount::Parse("25.50"));
    body = Sent(request, kFundTransferRequest);
    EXPECT_EQ(body[0].GetInt(), 1);
    // The source slot was absent after the first call and is filled now, so no part of the
    // allocation is left over.
    EXPECT_EQ(body[1][0].GetInt(), 7);
    EXPECT_EQ(body[1][1].GetInt(), 12);
    *amount.GetIntUnitRecord() = IntUnitFromBER(body[1][2]);
    EXPECT_EQ(amount.GetCurrencyCode(), "EUR");
    // 25.50 and 25.5 must compare equal; trailing zeros carry no meaning here.
    EXPECT_EQ(amount.GetValue(), TDecimalAmount::Parse("25.5"));
}

TEST(OrderRequestsTest, TheAccountSearchAsksForTheLockOnlyForAnUpdate)
{
    for (const bool forUpdate : {false, true}) {
        TXarAcqzAccountRequest request(nullptr, "12", forUpdate);
        EXPECT_EQ(request.GetString(1), "ACQ-TMP-ACCOUNT");
        // The request's constructor does not set this field; the name comes from the search
        // message it derives from, here without a connection.
        EXPECT_EQ(request.GetString(2), "Default");
        EXPECT_EQ(request.GetString(5), "1.2.840.10003.5.1000.24.8");
        EXPECT_EQ(request.GetInteger(1), 1);
        EXPECT_EQ(request.GetInteger(2), 2);
        TXarAttributesPlusTerm& simple = request.GetSimpleTerm();
        EXPECT_EQ(simple.GetTerm().GetText(), "12");
        ASSERT_NE(simple.GetAttributes().FindByType(1), nullptr);
        EXPECT_EQ(simple.GetAttributes().FindByType(1)->GetNumericValue(), 5009);
        // The count is checked besides the types, so a stray extra attribute would fail the test
        // even if both lookups succeeded.
        EXPECT_EQ(simple.GetAttributes().GetCount(), forUpdate ? 2 : 1);
        if (forUpdate) {
            ASSERT_NE(simple.GetAttributes().FindByType(7), nullptr);
            EXPECT_EQ(simple.GetAttributes().FindByType(7)->GetNumericValue(), 1);
        } else {
            // A lookup of a type that was not added gives null.
            EXPECT_EQ(simple.GetAttributes().FindByType(7), nullptr);
        }
        // The wire has the replace indicator on and both bounds.
        const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
        // The decoded PDU is a choice; its alternative holds the search request's fields, where
        // slot n again carries tag n + 1 of the sequence.
        const TBERValue& apdu = wire.GetAlternative();
        EXPECT_EQ(apdu[1].GetInt(), 1);
        EXPECT_EQ(apdu[2].GetInt(), 2);
        EXPECT_EQ(apdu[4].GetInt(), 1);
    }
}

}  // namespace
}  // namespace halvex
