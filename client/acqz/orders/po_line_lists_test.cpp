// The six lists of an order line: the one list pattern on every class, what
// each element writes for its "none" values, percents as exact four-decimal
// values on the wire, copies that own their prices, the outstanding copy,
// and the volume list's total and designations. Elements go through the
// real codec so that a wrong kind or slot shows.
#include "client/acqz/orders/po_line_lists.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"

namespace halvex {
namespace {

using acq_test::Amount;

// Builds wire elements slot by slot, makes lists and records from them, and checks what they hold,
// copy and write. Written records that are checked slot by slot go through OverTheWire, which
// encodes and decodes them with the element's own tag table. The behaviour shared by all list
// classes is run from one table of cases, while the other tests cover what a single class adds.
// Raised turns an expected exception into its message so that it can be compared like any other
// value.
TTagEntry SequenceEntry(const TTagTable& table)
{
    // Universal tag 16 is the ASN.1 SEQUENCE. The table describes the fields inside the element,
    // so the codec needs this entry around it.
    return TTagEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &table, nullptr, 0, 0};
}

// The element as the server reads it and as it comes back.
TBERValue OverTheWire(const TBERValue& element, const TTagTable& table)
{
    const TTagEntry entry = SequenceEntry(table);
    return DecodeValue(EncodeValue(element, entry), entry);
}

TBERValue Chain(std::vector<TBERValue> items) { return TBERValue::SequenceOf(std::move(items)); }

// The percent is given in ten-thousandths, as on the wire: 333333 stands for 33.3333 and 1000000
// for 100. A null name leaves slot 4 absent, which differs from an empty name.
TBERValue AccountElement(int id, int64_t percent, int year, const char* name)
{
    TBERValue element = TBERValue::Sequence(ber_tables::T255);
    element[0] = TBERValue::Integer(id);
    element[1] = TBERValue::Integer(percent);
    element[2] = TBERValue::Integer(0);
    element[3] = TBERValue::Integer(year);
    if (name) element[4] = TBERValue::Text(name, TTagKind::TTbPChar);
    return element;
}

// Slots not set here stay absent, so a record made from the element gets its absent values for
// them.
TBERValue LocationElement(int location, int copies, int received, int account)
{
    TBERValue element = TBERValue::Sequence(ber_tables::T258);
    element[1] = TBERValue::Integer(location);
    element[2] = TBERValue::Integer(copies);
    element[3] = TBERValue::Integer(received);
    element[7] = TBERValue::Integer(account);
    element[9] = TBERValue::Boolean(false);
    return element;
}

// The price is a text of digits without a point, scaled by the 2 passed to Amount: "1000" is 10
// EUR.
TBERValue VolumeElement(int quantity, const char* designation, const std::string& price, int account)
{
    TBERValue element = TBERValue::Sequence(ber_tables::T257);
    element[0] = TBERValue::Integer(quantity);
    element[1] = TBERValue::Text(designation);
    element[2] = Amount(price, "EUR", 2);
    element[3] = TBERValue::Integer(0);
    element[8] = TBERValue::Integer(account);
    element[10] = TBERValue::Boolean(false);
    return element;
}

// Only Exception and classes derived from it are caught; anything else leaves the function and
// fails the test. The fixed text for a normal return cannot be mistaken for one of the expected
// messages.
template <class F>
std::string Raised(F run)
{
    try {
        run();
    } catch (const Exception& e) {
        return e.what();
    }
    return "nothing raised";
}

// One row per list class: its count from an empty chain, an index past the
// end, a copy of nothing, Add and Remove through the class's own operations.
struct TListCase {
    const char* name;
    std::function<int()> emptyChainCount;
    std::function<void()> indexPastEnd;
    std::function<void()> copyOfNothing;
    std::function<int()> addTwiceRemoveFirst;  // count afterwards, from a one-element list
};

// The accessor has another name in each class and Add takes different arguments, so both come in
// as callables. They are captured by value because the returned functions run after this call has
// ended.
template <class L, class Get, class Add>
TListCase Case(const char* name, Get get, Add add)
{
    return TListCase{
        name,
        [] { return L(nullptr).Count(); },
        [get] {
            // A list made from nullptr holds one element at index 0, so 1 is the first index out
            // of range.
            L list(nullptr);
            get(list, 1);
        },
        [] { L::CreateCopy(nullptr); },
        [get, add] {
            L list(nullptr);
            // The pointer stays good across both Add calls because the list holds its elements
            // through unique_ptr; growth of the vector moves the pointers and not the elements.
            auto* first = &get(list, 0);
            add(list);
            add(list);
            // The first call frees the element, so the second passes an address that no longer has
            // an object behind it. Remove may therefore look for the address but must not read
            // through it. The count goes 1, 3 after two adds, then 2.
            list.Remove(first);
            list.Remove(first);  // no longer in the list: nothing
            return list.Count();
        },
    };
}

TEST(POLineListsTest, EveryListFollowsTheOnePattern)
{
    // The account and group lists get a null connection, which keeps the cases free of a server:
    // the account's Add then skips the search for a first account.
    const std::vector<TListCase> cases{
        Case<TXarAcqzPOAccountList>(
            "TXarAcqzPOAccountList", [](auto& l, int i) -> auto& { return l.GetAccount(i); },
            [](auto& l) { l.Add(nullptr); }),
        Case<TXarAcqzPOGroupDistList>(
            "TXarAcqzPOGroupDistList", [](auto& l, int i) -> auto& { return l.GetGroup(i); },
            [](auto& l) { l.Add(nullptr); }),
        Case<TXarAcqzEnrichedValueList>(
            "TXarAcqzEnrichedValueList", [](auto& l, int i) -> auto& { return l.GetValue(i); },
            [](auto& l) { l.Add(); }),
        Case<TXarAcqzVolumePartList>(
            "TXarAcqzVolumePartList", [](auto& l, int i) -> auto& { return l.GetVolumePart(i); },
            [](auto& l) { l.Add(); }),
        Case<TXarAcqzMultipleLocationList>(
            "TXarAcqzMultipleLocationList", [](auto& l, int i) -> auto& { return l.GetLocation(i); },
            [](auto& l) { l.Add(); }),
        Case<TXarCreditList>(
            "TXarCreditList", [](auto& l, int i) -> auto& { return l.GetCredit(i); }, [](auto& l) { l.Add(); }),
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.emptyChainCount(), 1);
        EXPECT_EQ(Raised(c.indexPastEnd), std::string(c.name) + ": Data out of range");
        if (std::string(c.name) == "TXarCreditList")
            EXPECT_EQ(Raised(c.copyOfNothing), "nothing raised");  // an empty list instead
        else
            EXPECT_EQ(Raised(c.copyOfNothing), std::string(c.name) + ": Nil Constructor Data");
        EXPECT_EQ(c.addTwiceRemoveFirst(), 2);
    }
    EXPECT_EQ(TXarCreditList::CreateCopy(nullptr)->Count(), 0);
    // A chain that is present but has no items has to give the same single default element as a
    // null chain.
    const TBERValue empty = Chain({});
    EXPECT_EQ(TXarAcqzMultipleLocationList(&empty).Count(), 1);
}

TEST(POLineListsTest, ElementCopiesOfNothingNameTheirClass)
{
    EXPECT_EQ(Raised([] { TXarAcqzPOAccount::CreateCopy(nullptr); }), "TXarAcqzPOAccount: Nil Constructor Data");
    EXPECT_EQ(Raised([] { TXarAcqzPOGroupDist::CreateCopy(nullptr); }), "TXarAcqzPOGroupDist: Nil Constructor Data");
    EXPECT_EQ(Raised([] { TXarAcqzEnrichedValue::CreateCopy(nullptr); }),
              "TXarAcqzEnrichedValue: Nil Constructor Data");
    EXPECT_EQ(Raised([] { TXarAcqzVolumeRecord::CreateCopy(nullptr); }), "TXarAcqzVolumeRecord: Nil Constructor Data");
    EXPECT_EQ(Raised([] { TXarAcqzMultipleLocationRecord::CreateCopy(nullptr); }),
              "TXarAcqzMultipleLocationRecord: Nil Constructor Data");
    EXPECT_EQ(Raised([] { TXarCreditRecord::CreateCopy(nullptr); }), "TXarCreditRecord: Nil Constructor Data");
    // The filtering copy checks its source too, and names the list class just as CreateCopy does.
    EXPECT_EQ(Raised([] { TXarAcqzMultipleLocationList::CreateCopyOutstanding(nullptr); }),
              "TXarAcqzMultipleLocationList: Nil Constructor Data");
}

TEST(POLineListsTest, NoneValuesAreLeftOutAndZeroIsWritten)
{
    TXarAcqzMultipleLocationRecord location;
    // Treatment says "none" with 6 as well as with -1, while the other fields set here use -1
    // only. A received count of 0 is a real value and has to reach the wire.
    location.Treatment = 6;
    location.ReceivedCopies = 0;
    location.CancelledCopies = -1;
    location.ShipMethodId = -1;
    // The slots follow the order of the record's fields, from ship-to in slot 0 to Value11 in slot
    // 10.
    const TBERValue written = OverTheWire(location.Write(), ber_tables::T258);
    EXPECT_FALSE(written[0].IsPresent());  // ship-to -1
    EXPECT_FALSE(written[1].IsPresent());  // location -1
    EXPECT_EQ(written[2].GetInt(), 1);
    ASSERT_TRUE(written[3].IsPresent());  // received copies 0 is written
    EXPECT_EQ(written[3].GetInt(), 0);
    EXPECT_FALSE(written[4].IsPresent());
    EXPECT_FALSE(written[5].IsPresent());  // treatment 6: none
    EXPECT_FALSE(written[6].IsPresent());
    EXPECT_TRUE(written[8].IsPresent());   // notes, even empty
    EXPECT_FALSE(written[10].IsPresent());  // value 11 -1

    TXarAcqzVolumeRecord part;
    // 6 and -1 both leave slot 6 absent; 0 is a treatment of its own and is written.
    for (const int32_t treatment : {6, -1, 0}) {
        part.Treatment = treatment;
        const TBERValue wire = OverTheWire(part.Write(), ber_tables::T257);
        EXPECT_EQ(wire[6].IsPresent(), treatment == 0) << treatment;
    }
    part.AccountId = 7;
    part.CancelledQuantity = 0;
    const TBERValue wire = OverTheWire(part.Write(), ber_tables::T257);
    EXPECT_EQ(wire[8].GetInt(), 7);
    EXPECT_TRUE(wire[11].IsPresent());
    EXPECT_EQ(wire[7].GetInt(), 0);  // the default part's shipping method 0

    // What is read back is what was written; absent optionals read as their absent value.
    const TXarAcqzMultipleLocationRecord back(&written);
    // The 6 set above does not survive the trip: it was left out, and an absent treatment reads as
    // -1. Code that looks for "none" has to accept both values.
    EXPECT_EQ(back.Treatment, -1);
    // An absent shipping method reads as -1, although a record made from nothing starts with 0.
    EXPECT_EQ(back.ShipMethodId, -1);
    EXPECT_EQ(back.ReceivedCopies, 0);
    EXPECT_EQ(back.Value11, -1);
}

TEST(POLineListsTest, PercentsAreExactFourDecimalValues)
{
    const TBERValue read = AccountElement(3, 333333, 1, "Fiction");
    const TXarAcqzPOAccount account(&read);
    EXPECT_EQ(account.GetPercent().ToString(), "33.3333");
    EXPECT_EQ(account.GetAccountName(), "Fiction");

    struct Case {
        const char* percent;
        int64_t wire;
    };
    // Digits after the fourth decimal are cut towards zero, not rounded: 33.33339 gives 333333,
    // and -0.00019 gives -1 where rounding down would give -2. 0.57 and 2.01 guard against binary
    // floating point, in which 0.57 times 10000 falls just below 5700 and would be cut to 5699.
    for (const Case& c : {Case{"33.33339", 333333}, Case{"0.57", 5700}, Case{"2.01", 20100}, Case{"100", 1000000},
                          Case{"-0.00019", -1}}) {
        TXarAcqzPOAccount written;
        written.SetPercent(TDecimalAmount::Parse(c.percent));
        const TBERValue wire = OverTheWire(written.Write(), ber_tables::T255);
        EXPECT_EQ(wire[1].GetInt(), c.wire) << c.percent;
        EXPECT_EQ(wire[2].GetInt(), 0);
        EXPECT_TRUE(wire[4].IsPresent());  // the name, even empty
    }
    // Without a name element the name reads empty.
    const TBERValue nameless = AccountElement(3, 1000000, 1, nullptr);
    EXPECT_EQ(TXarAcqzPOAccount(&nameless).GetAccountName(), "");
}

TEST(POLineListsTest, PercentTextIsTheWholeOrTheCurrencysDecimals)
{
    TXarAcqzPOAccount whole;
    // The whole line needs no currency: this account has no amount object and still gives "100".
    EXPECT_EQ(whole.GetPercentText(), "100");

    TXarAcqzPOAccount part;
    part.SetPercent(TDecimalAmount::Parse("33.3333"));
    // Below 100 percent the text depends on the currency: EUR has two decimals, so 33.3333 is
    // shown as 33.33. Without a currency code there would be no text.
    part.EnsureAmount().SetCurrencyCode("EUR");
    EXPECT_EQ(part.GetPercentText(), "33.33");
    // Kept once made, until the percent changes.
    part.GetAmount()->SetCurrencyCode("");
    EXPECT_EQ(part.GetPercentText(), "33.33");
    // SetPercent drops the kept text, so the next call makes it anew. The currency code is empty
    // by now and 50 is not the whole line, hence the empty text.
    part.SetPercent(TDecimalAmount::Parse("50"));
    EXPECT_EQ(part.GetPercentText(), "");
}

TEST(POLineListsTest, ACopiedPartsPriceIsItsOwn)
{
    const TBERValue chain = Chain({VolumeElement(3, "v.1", "1000", 7)});
    TXarAcqzVolumePartList parts(&chain);
    auto copy = TXarAcqzVolumePartList::CreateCopy(&parts);
    // The change is made through the copy. If both parts shared one price object, the original's
    // 10 would turn into 12.5 as well.
    copy->GetVolumePart(0).GetUnitPrice().SetValue(TDecimalAmount::Parse("12.5"));
    EXPECT_EQ(parts.GetVolumePart(0).GetUnitPrice().GetValue(), TDecimalAmount::Parse("10"));
    EXPECT_EQ(copy->GetVolumePart(0).GetUnitPrice().GetValue().ToString(), "12.5");
    EXPECT_EQ(copy->GetVolumePart(0).GetUnitPrice().GetCurrencyCode(), "EUR");

    TXarAcqzPOAccountList accounts(nullptr);
    // A default account has no amount object, so EnsureAmount has to make one before there is
    // anything to copy.
    accounts.GetAccount(0).EnsureAmount().SetValue(TDecimalAmount::Parse("4"));
    auto accountCopy = TXarAcqzPOAccountList::CreateCopy(&accounts);
    accountCopy->GetAccount(0).GetAmount()->SetValue(TDecimalAmount::Parse("9"));
    EXPECT_EQ(accounts.GetAccount(0).GetAmount()->GetValue().ToString(), "4");
}

TEST(POLineListsTest, TheOutstandingCopyLeavesOutReceivedEntries)
{
    // The second entry has 3 copies received for 1 ordered; more than ordered counts as received
    // too. With both entries left out the result stays empty and gets no default element, unlike a
    // list made from an empty chain.
    const TBERValue all = Chain({LocationElement(10000, 2, 2, 4), LocationElement(10001, 1, 3, 4)});
    const TXarAcqzMultipleLocationList received(&all);
    EXPECT_EQ(TXarAcqzMultipleLocationList::CreateCopyOutstanding(&received)->Count(), 0);

    // Only the second entry, with 1 of 3 received, is still outstanding.
    const TBERValue mixed = Chain({LocationElement(10000, 2, 2, 4), LocationElement(10001, 3, 1, 5)});
    const TXarAcqzMultipleLocationList some(&mixed);
    auto outstanding = TXarAcqzMultipleLocationList::CreateCopyOutstanding(&some);
    ASSERT_EQ(outstanding->Count(), 1);
    EXPECT_EQ(outstanding->GetLocation(0).LocationId, 10001);
    // The sum takes the ordered copies whatever has been received: account 4 still counts 2
    // although its entry is complete. An account no entry uses gives 0.
    EXPECT_EQ(some.SumCopiesForAccount(4), 2);
    EXPECT_EQ(some.SumCopiesForAccount(9), 0);
}

TEST(POLineListsTest, TheVolumeListKeepsItsTotalAndDistinctDesignations)
{
    // The quantities add up to 3 + 1 + 2 = 6, and account 7 has 3 + 2 = 5 of them. "vol. 1"
    // differs from "Vol. 1" only in case, so it adds no designation and the first spelling stays.
    const TBERValue chain = Chain({VolumeElement(3, "Vol. 1", "1000", 7), VolumeElement(1, "vol. 1", "2000", 9),
                                   VolumeElement(2, "Vol. 2", "2000", 7)});
    const TXarAcqzVolumePartList parts(&chain);
    EXPECT_EQ(parts.Count(), 3);
    EXPECT_EQ(parts.GetTotalQuantity(), 6);
    EXPECT_EQ(parts.GetVolumeDesignations(), (std::vector<std::string>{"Vol. 1", "Vol. 2"}));
    EXPECT_EQ(parts.SumQuantityForAccount(7), 5);
    // The total and the designations are gathered only while a chain is read, so a caller that
    // needs them has to ask the list made from the chain and not its copy.
    auto copy = TXarAcqzVolumePartList::CreateCopy(&parts);
    EXPECT_EQ(copy->GetTotalQuantity(), 0);
    EXPECT_EQ(copy->VolumeDesignationCount(), 0);
    // This list does hold one default part with quantity 1, but the total stays 0 because that
    // part did not come from a chain.
    const TXarAcqzVolumePartList empty(nullptr);
    EXPECT_EQ(empty.GetTotalQuantity(), 0);
    EXPECT_EQ(empty.VolumeDesignationCount(), 0);
    // A new part is reset: quantity -1 and every id -1.
    TXarAcqzVolumePartList list(nullptr);
    // Add differs from the constructor's default part: after Reset the quantity is -1 instead of 1
    // and the shipping method -1 instead of 0. A caller has to fill in the quantity itself.
    const TXarAcqzVolumeRecord& added = list.Add();
    EXPECT_EQ(added.Quantity, -1);
    EXPECT_EQ(added.ShipMethodId, -1);
    EXPECT_EQ(list.GetVolumePart(0).Quantity, 1);  // the default element
}

TEST(POLineListsTest, AListWritesItsElementsInOrder)
{
    const TBERValue chain = Chain({AccountElement(3, 500000, 1, "Fiction"), AccountElement(5, 500000, 1, "Serials")});
    const TXarAcqzPOAccountList accounts(&chain);
    const TBERValue written = accounts.Write();
    ASSERT_EQ(written.Items().size(), 2u);
    // Reading the second item back as an account shows that the order was kept: id 5 came second
    // in the chain.
    EXPECT_EQ(TXarAcqzPOAccount(&written.Items()[1]).GetAccountId(), 5);

    // Credits are read only and TXarCreditRecord has no Write of its own, so the element is put
    // together by hand.
    TBERValue credit = TBERValue::Sequence(ber_tables::T275);
    credit[0] = TBERValue::Text("CR-1");
    credit[1] = TBERValue::Integer(2);
    credit[2] = Amount("2500", "EUR", 2);
    const TBERValue credits = Chain({credit});
    const TXarCreditList list(&credits);
    EXPECT_EQ(list.GetCredit(0).GetCreditId(), "CR-1");
    // "2500" with two decimals is 25.
    EXPECT_EQ(list.GetCredit(0).GetAmount()->GetValue(), TDecimalAmount::Parse("25"));
    // A credit made from nothing has no amount object, so callers have to test the pointer before
    // they use it.
    EXPECT_EQ(TXarCreditRecord().GetAmount(), nullptr);
}

}  // namespace
}  // namespace halvex
