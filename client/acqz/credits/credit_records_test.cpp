// The credit as the server sends it, the credit requests as the server
// receives them, and the credit search's filters as its query.

#include "client/acqz/credits/credit_records.h"

#include <functional>

#include <gtest/gtest.h>

#include "client/acqz/credits/credit_search_filters.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace credit_records_fixture {

namespace bt = ber_tables;
using acq_test::Amount;

// CreditData slots.
enum : size_t {
    // The slot names in the implementation are local to its file, so they are repeated here. The
    // numbers must agree with those, from kId at 0 to kFrozen at 18; a slot shifted on one side
    // only makes these tests fail.
    kId = 0, kNumber, kVendor, kType, kExpires, kAmount, kAccount, kYear, kStatus, kCreated, kModified, kOrderId,
    kLine, kNotes, kOrderNumber, kSAP, kOwner, kPairs, kFrozen,
};

// The digits carry two decimals, so "1000" is 10.00 USD and "550" is 5.50.
TBERValue Pair(const char* order, int line, const char* digits)
{
    TBERValue pair = TBERValue::Sequence(bt::T310);
    pair[0] = TBERValue::Text(order);
    pair[1] = TBERValue::Integer(line);
    pair[2] = Amount(digits, "USD", 2);
    return pair;
}

// Gives a small credit with no account, order, vendor, dates, notes or pairs. The change runs
// last, so a test can add slots or replace those set here.
TBERValue Credit(std::function<void(TBERValue&)> change = nullptr)
{
    TBERValue credit = TBERValue::Sequence(bt::T311);
    credit[kId] = TBERValue::Integer(401);
    credit[kNumber] = TBERValue::Text("CR-9401");
    credit[kType] = TBERValue::Integer(1);
    credit[kAmount] = Amount("1250", "USD", 2);
    credit[kStatus] = TBERValue::Integer(1);
    // Calling an empty std::function would throw, so the default is tested for first.
    if (change) change(credit);
    return credit;
}

// Change puts the slots under test into the element; the numbers are the fields expected after
// loading, with -1 for none.
struct TLoadCase {
    const char* Name;
    std::function<void(TBERValue&)> Change;
    int32_t Account, Year, OrderId, Line;
};

class CreditLoad : public ::testing::TestWithParam<TLoadCase> {};

// YearWithoutAccount and LineWithoutOrder are the telling cases: the slot is present in the
// element, yet the field must still read -1.
TEST_P(CreditLoad, ReadsAYearOnlyWithItsAccountAndALineOnlyWithItsOrder)
{
    TXarRecAcqzCredit credit(kCreditSyntax, Credit(GetParam().Change));
    EXPECT_EQ(credit.AccountId, GetParam().Account);
    EXPECT_EQ(credit.FiscalYearId, GetParam().Year);
    EXPECT_EQ(credit.POId, GetParam().OrderId);
    EXPECT_EQ(credit.POLineNumber, GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreditLoad,
    ::testing::Values(
        TLoadCase{"AccountAndYear", [](TBERValue& c) { c[kAccount] = TBERValue::Integer(3), c[kYear] = TBERValue::Integer(1); }, 3, 1, -1, -1},
        TLoadCase{"AccountWithoutYear", [](TBERValue& c) { c[kAccount] = TBERValue::Integer(3); }, 3, -1, -1, -1},
        TLoadCase{"YearWithoutAccount", [](TBERValue& c) { c[kYear] = TBERValue::Integer(1); }, -1, -1, -1, -1},
        TLoadCase{"OrderAndLine", [](TBERValue& c) { c[kOrderId] = TBERValue::Integer(5001), c[kLine] = TBERValue::Integer(2); }, -1, -1, 5001, 2},
        TLoadCase{"LineWithoutOrder", [](TBERValue& c) { c[kLine] = TBERValue::Integer(2); }, -1, -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CreditRecord, ReadsEveryFieldAndCopiesDeep)
{
    const TDateTime created = EncodeDate(2026, 4, 2);
    // The lambda runs inside the call to Credit, so capturing the local date by reference is
    // sound.
    TXarRecAcqzCredit credit(kCreditSyntax, Credit([&](TBERValue& c) {
        c[kVendor] = TBERValue::Integer(101);
        c[kCreated] = CircZDateTimeValue(created);
        c[kExpires] = CircZDateTimeValue(EncodeDate(2026, 12, 31));
        c[kOrderNumber] = TBERValue::Text("AB/100");
        c[kOwner] = TBERValue::Text("alice");
        c[kSAP] = TBERValue::Integer(1);
        c[kPairs] = TBERValue::SequenceOf({Pair("AB/100", 1, "1000"), Pair("AB/100", 2, "550")});
        c[kFrozen] = TBERValue::Boolean(true);
    }));
    EXPECT_EQ(credit.CreditId, 401);
    EXPECT_EQ(credit.CreditNumber, "CR-9401");
    EXPECT_EQ(credit.VendorId, 101);
    EXPECT_EQ(credit.CreateDate, created);
    // The modified slot was not filled, and an absent date reads as 0.
    EXPECT_EQ(credit.ModifyDate, 0);
    EXPECT_EQ(credit.ExpirationDate, EncodeDate(2026, 12, 31));
    // The digits "1250" with two decimals make 12.50.
    EXPECT_EQ(credit.Amount->GetValue(), TDecimalAmount::Parse("12.50"));
    EXPECT_EQ(credit.PONumber, "AB/100");
    EXPECT_EQ(credit.OwnerUserId, "alice");
    EXPECT_EQ(credit.SAPCodeId, 1);
    EXPECT_TRUE(credit.Frozen);
    // Absent notes give a null pointer, not an empty notes object.
    EXPECT_EQ(credit.Notes, nullptr);
    ASSERT_NE(credit.OrderLinePairs, nullptr);
    ASSERT_EQ(credit.OrderLinePairs->Count(), 2);
    // Index 1 is the second element of the chain, which shows that the order is kept.
    EXPECT_EQ(credit.OrderLinePairs->GetPair(1).GetLineNumber(), 2);

    TPartialPtr<TXarRecAcqzCredit> copy = TXarRecAcqzCredit::CreateCopy(credit);
    EXPECT_TRUE(copy->Frozen);
    ASSERT_EQ(copy->OrderLinePairs->Count(), 2);
    // Different addresses show that the copy has its own pairs and does not share the source's.
    EXPECT_NE(&copy->OrderLinePairs->GetPair(0), &credit.OrderLinePairs->GetPair(0));
    EXPECT_NE(copy->Amount.get(), credit.Amount.get());
    // The source is changed after copying; the copy must still hold 12.50.
    credit.Amount->SetValue(TDecimalAmount::Parse("1"));
    EXPECT_EQ(copy->Amount->GetValue(), TDecimalAmount::Parse("12.50"));
    // The search's rows: no pairs, never frozen.
    TPartialPtr<TXarRecAcqzCredit> row = TXarRecAcqzCredit::CreateFromValues(
        1, "", -1, "", nullptr, -1, -1, 0, 0, 1, -1, -1, *copy->Amount, 0, 1, 101, "CR-1");
    // The pairs stay null here, unlike a list built from an empty chain, which holds one blank
    // pair.
    EXPECT_EQ(row->OrderLinePairs, nullptr);
    EXPECT_FALSE(row->Frozen);
}

TEST(CreditRecord, AnEmptyCreditHasNoIds)
{
    // An absent element takes the constructor through Clear instead of LoadFromData.
    TXarRecAcqzCredit credit(kCreditSyntax, TBERValue());
    for (int32_t id : {credit.CreditId, credit.VendorId, credit.CreditType, credit.AccountId, credit.FiscalYearId,
                       credit.StatusId, credit.POId, credit.POLineNumber, credit.SAPCodeId})
        EXPECT_EQ(id, -1);
    // The amount must exist even here: a blank unit in USD with value zero, not a null pointer.
    EXPECT_EQ(credit.Amount->GetCurrencyCode(), "USD");
    EXPECT_EQ(credit.Amount->GetValue(), TDecimalAmount{});
}

TEST(CreditPairs, AnEmptyChainGivesOneBlankPairAndItsCopyNone)
{
    TXarPOOrderLinePairsList fromEmpty(nullptr);
    ASSERT_EQ(fromEmpty.Count(), 1);
    EXPECT_EQ(fromEmpty.GetPair(0).GetLineNumber(), -1);
    EXPECT_EQ(fromEmpty.GetPair(0).GetPONumber(), "");
    // This chain is present but has no elements, which is another path than the null chain above:
    // the loop runs zero times and the blank pair is added after it.
    const TBERValue chain = TBERValue::SequenceOf({});
    EXPECT_EQ(TXarPOOrderLinePairsList(&chain).Count(), 1);

    TXarPOOrderLinePairsRecord& only = fromEmpty.GetPair(0);
    // Removing the last pair is how a list gets to a Count of 0. The reference is dead after this
    // call.
    fromEmpty.Remove(&only);
    EXPECT_EQ(fromEmpty.Count(), 0);
    // The copy must not get the blank pair that the public constructor adds.
    EXPECT_EQ(TXarPOOrderLinePairsList::CreateCopy(fromEmpty)->Count(), 0);
    try {
        fromEmpty.GetPair(0);
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarPOOrderLinePairsList: Data out of range");
    }
    try {
        TXarPOOrderLinePairsRecord::CreateCopy(nullptr);
        FAIL();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "TXarPOOrderLinePairsRecord: Nil Constructor Data");
    }
    // A pair not in the list is left alone.
    TXarPOOrderLinePairsRecord stranger;
    TXarPOOrderLinePairsList list(nullptr);
    // The stranger has the same blank content as the one pair in the list, so the Count of 1 below
    // shows that Remove goes by address and not by value.
    list.Remove(&stranger);
    EXPECT_EQ(list.Count(), 1);
}

// Slot 1 of the operation body is the credit and slot 0 the operation number. The result refers
// into the request, so it must be fetched again after another SetCredit.
const TBERValue& SentCredit(TXarAcqzAddOrModifyCreditRequest& request) { return request.GetOperationRecord()[1]; }

// AccountSent speaks for the fiscal year too, since both slots are sent or left out together.
struct TSendCase {
    const char* Name;
    int32_t Type;
    bool AccountSent;
};

class CreditSend : public ::testing::TestWithParam<TSendCase> {};

TEST_P(CreditSend, AnInternalOrderCreditGoesWithoutAccountTheRestAsHeld)
{
    TXarRecAcqzCredit credit(kCreditSyntax, Credit([&](TBERValue& c) {
        c[kType] = TBERValue::Integer(GetParam().Type);
        c[kAccount] = TBERValue::Integer(3);
        c[kYear] = TBERValue::Integer(1);
        // Set on the loaded credit, so that its absence from the sent one shows that SetCredit
        // leaves it out.
        c[kFrozen] = TBERValue::Boolean(true);
    }));
    // The request is only built here and not sent, so it gets no connection.
    TXarAcqzAddOrModifyCreditRequest request(nullptr);
    request.SetOperation(kCreditModify);
    request.SetCredit(credit);
    EXPECT_EQ(request.GetOperationRecord()[0].GetInt(), kCreditModify);
    const TBERValue& sent = SentCredit(request);
    EXPECT_EQ(SlotOf(sent, kAccount).IsPresent(), GetParam().AccountSent);
    EXPECT_EQ(SlotOf(sent, kYear).IsPresent(), GetParam().AccountSent);
    // The frozen flag is the server's; empty texts go as empty texts.
    EXPECT_FALSE(SlotOf(sent, kFrozen).IsPresent());
    ASSERT_TRUE(SlotOf(sent, kOrderNumber).IsPresent());
    EXPECT_EQ(SlotOf(sent, kOrderNumber).GetText(), "");
    ASSERT_TRUE(SlotOf(sent, kOwner).IsPresent());
    // The matching fields hold -1, 0 or null in this credit, and each such value must leave its
    // slot absent. The slot number is printed on failure, as the loop would otherwise not tell
    // which one it was.
    for (size_t absent : {kVendor, kSAP, kOrderId, kLine, kExpires, kNotes, kPairs, kCreated, kModified})
        EXPECT_FALSE(SlotOf(sent, absent).IsPresent()) << absent;
    EXPECT_EQ(invoice_wire::Money(&sent, kAmount)->GetValue(), TDecimalAmount::Parse("12.50"));
}

// The types run from 0 to 3, and only 3, the Internal Order credit, loses its account.
INSTANTIATE_TEST_SUITE_P(Cases, CreditSend,
                         ::testing::Values(TSendCase{"Internal", 0, true}, TSendCase{"Specific", 1, true},
                                           TSendCase{"Prepaid", 2, true}, TSendCase{"InternalOrder", 3, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CreditSend, PairsGoInOrderAndAnEmptyListAsAnEmptyChain)
{
    TXarRecAcqzCredit credit(kCreditSyntax, Credit([](TBERValue& c) {
        c[kPairs] = TBERValue::SequenceOf({Pair("AB/100", 1, "1000"), Pair("", 2, "550")});
    }));
    TXarAcqzAddOrModifyCreditRequest request(nullptr);
    request.SetCredit(credit);
    const TBERValue& pairs = SlotOf(SentCredit(request), kPairs);
    ASSERT_EQ(pairs.Items().size(), 2u);
    EXPECT_EQ(pairs.Items()[0][0].GetText(), "AB/100");
    EXPECT_EQ(pairs.Items()[1][0].GetText(), "");
    EXPECT_EQ(pairs.Items()[1][1].GetInt(), 2);
    // Index 0 is right both times, because the second pair moves down once the first is gone.
    credit.OrderLinePairs->Remove(&credit.OrderLinePairs->GetPair(0));
    credit.OrderLinePairs->Remove(&credit.OrderLinePairs->GetPair(0));
    // Setting the credit again replaces the whole element, so the reference to the earlier pairs
    // must not be used after this.
    request.SetCredit(credit);
    // The slot has to be present and empty; an absent slot is what a credit with no list at all
    // sends.
    EXPECT_TRUE(SlotOf(SentCredit(request), kPairs).IsPresent());
    EXPECT_TRUE(SlotOf(SentCredit(request), kPairs).Items().empty());
    request.FreeCredit();
    EXPECT_FALSE(SentCredit(request).IsPresent());
}

TEST(CreditSend, TheCancelCarriesTheNumberAndNothingOptional)
{
    std::unique_ptr<TXarAcqzAddOrModifyCreditRequest> cancel =
        TXarAcqzAddOrModifyCreditRequest::CreateCancel(nullptr, "CR-9401");
    EXPECT_EQ(cancel->GetOperationRecord()[0].GetInt(), kCreditCancel);
    const TBERValue& sent = SentCredit(*cancel);
    EXPECT_EQ(sent[kId].GetInt(), -1);
    EXPECT_EQ(sent[kNumber].GetText(), "CR-9401");
    EXPECT_EQ(sent[kType].GetInt(), -1);
    EXPECT_EQ(sent[kStatus].GetInt(), -1);
    EXPECT_EQ(invoice_wire::Money(&sent, kAmount)->GetCurrencyCode(), "USD");
    // These fourteen slots and the five checked above make up all nineteen. The order number and
    // owner matter most, since SetCredit would have written them as empty texts.
    for (size_t slot : {kVendor, kExpires, kAccount, kYear, kCreated, kModified, kOrderId, kLine, kNotes,
                        kOrderNumber, kSAP, kOwner, kPairs, kFrozen})
        EXPECT_FALSE(SlotOf(sent, slot).IsPresent()) << slot;
}

// "use:term", "use>=term", "use<=term", "(left AND right)", "(left OR right)".
std::string Render(const TXarQueryNode* node)
{
    // A query without conditions has no root and renders as an empty string, which NothingSet
    // relies on.
    if (!node) return "";
    // Each join gets its own parentheses, so the text shows how the tree nests and not just the
    // order of its terms. An operator of 0 prints as AND, any other as OR.
    if (const auto* join = dynamic_cast<const TXarBooleanQueryNode*>(node))
        return "(" + Render(&join->GetLeft()) + (join->GetOperator() == 0 ? " AND " : " OR ") +
               Render(&join->GetRight()) + ")";
    // Casting to a reference throws std::bad_cast for any other kind of node, so an unexpected one
    // fails the test.
    const auto& leaf = dynamic_cast<const TXarAttrTermQueryNode&>(*node).GetTerm();
    int use = 0;
    std::string relation = ":";
    for (int i = 0; i < leaf.GetAttributes().GetCount(); ++i) {
        const TXarAttribute& attribute = leaf.GetAttributes().GetItem(i);
        // Attribute type 1 gives the use number and type 2 the relation. Use 5078 with relation 4
        // and the term 20260402 prints as "5078>=20260402"; a term without a relation keeps the
        // colon, and an unknown relation shows as a question mark.
        if (attribute.GetType() == 1) use = attribute.GetNumericValue();
        if (attribute.GetType() == 2)
            relation = attribute.GetNumericValue() == 4 ? ">=" : attribute.GetNumericValue() == 2 ? "<=" : "?";
    }
    return std::to_string(use) + relation + leaf.GetTerm().GetText();
}

struct TFilterCase {
    const char* Name;
    std::function<void(ICreditSearchFiltersManager&)> Set;
    const char* Query;
};

class CreditSearchQuery : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(CreditSearchQuery, FollowsTheFilters)
{
    const ICreditSearchFiltersManagerPtr manager = TCreditSearchFiltersManager::Create(nullptr);
    GetParam().Set(*manager);
    TBERValue rpn = TBERValue::Sequence(ber_tables::RPNQuery);
    // The query is made from an element, so a minimal one is built with only its first slot
    // filled. It holds no condition yet, and what Render shows comes from BuildQuery.
    rpn[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
    TBERValue data = TBERValue::Choice(1, std::move(rpn));
    TXarQuery query(&data);
    manager->BuildQuery(query);
    EXPECT_EQ(Render(query.GetRoot()), GetParam().Query);
}

const TDateTime kDay = EncodeDate(2026, 4, 2);

// The expected texts fix the nesting as well as the terms: conditions are joined from the left.
// StatusesOffAreNoCondition gives the ids 1 and 2 without SetUseStatuses, so they must not appear
// in the query.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreditSearchQuery,
    ::testing::Values(
        TFilterCase{"CreditIdAlone", [](auto& m) { m.SetCreditNumber("CR-9001"); }, "5004:CR-9001"},
        TFilterCase{"OneDayTwice",
                    [](auto& m) { m.SetUseCreateDate(true), m.SetCreateStart(kDay), m.SetCreateStop(kDay); },
                    "(5078>=20260402 AND 5078<=20260402)"},
        TFilterCase{"ThreeVendorsAndANumber",
                    [](auto& m) {
                        m.SetCreditNumber("CR-1");
                        m.SetUseVendors(true);
                        // The -1 must be dropped, leaving 101, 102 and 250. They are joined with
                        // OR in their own group before the AND with the number.
                        m.SetVendorIds({101, -1, 102, 250});
                    },
                    "(5004:CR-1 AND ((5057:101 OR 5057:102) OR 5057:250))"},
        TFilterCase{"StatusesOffAreNoCondition",
                    [](auto& m) { m.SetStatusIds({1, 2}), m.SetOrderNumber("AB/100"); }, "5001:AB/100"},
        TFilterCase{"AllInOrder",
                    [](auto& m) {
                        // The order number is set before the credit number, yet 5004 is expected
                        // ahead of 5001: the order of the conditions does not follow the order of
                        // the calls.
                        m.SetOrderNumber("AB/100");
                        m.SetCreditNumber("CR-1");
                        m.SetUseStatuses(true);
                        m.SetStatusIds({9});
                        // One bound alone gives one condition: only a stop for 5079 and only a
                        // start for 5078. No SetUseCreateDate call is made here, and the start
                        // date is still expected in the query.
                        m.SetExpirationStop(kDay);
                        m.SetCreateStart(kDay);
                    },
                    "((((5004:CR-1 AND 5001:AB/100) AND 5080:9) AND 5078>=20260402) AND 5079<=20260402)"},
        TFilterCase{"NothingSet", [](auto&) {}, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace credit_records_fixture
}  // namespace halvex
