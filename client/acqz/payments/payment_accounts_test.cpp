// The payment model's lowest layer: shares of what was paid before, credits
// offered to account entries, and credits applied against payments.

#include "client/acqz/payments/payment_accounts.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace pay_accounts_fixture {

using acq_test::Amount;

// Takes decimal text in whole units, while the element builders below take bare digits at two
// decimals: 7.50 here is the same amount as 750 there.
TDecimalAmount Dec(const char* text) { return TDecimalAmount::Parse(text); }

// A decoded credit: amount and used as two-decimal digits; date 0 absent.
TBERValue CreditElement(int id, const char* amount, const char* used, TDateTime date = 0, int account = -1,
                        const char* currency = "USD")
{
    // Slot n holds wire tag n + 1. A slot that is not set below stays absent, which is how the
    // optional date, used amount and account are left out.
    TBERValue credit = TBERValue::Sequence(6);
    credit[0] = TBERValue::Integer(id);
    credit[1] = TBERValue::Text("CR-" + std::to_string(id));
    if (date != 0) credit[2] = CircZDateTimeValue(date);
    credit[3] = Amount(amount, currency, 2);
    // nullptr leaves the used slot absent and the credit counts as unused, while "0" sends a zero
    // amount that is present. The tests use both forms.
    if (used) credit[4] = Amount(used, currency, 2);
    // -1 is also the record's own default account and means bound to none, so such a credit can be
    // offered to an entry of whatever account.
    if (account != -1) credit[5] = TBERValue::Integer(account);
    return credit;
}

// The fifth slot, payment now, is left absent, so each entry starts with a payment of 0 until
// PayInFull or SetPayment gives it one.
TBERValue AccountElement(int account, const char* amount, const char* currency = "USD",
                         std::vector<TBERValue> credits = {})
{
    TBERValue entry = TBERValue::Sequence(5);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(amount, currency, 2);
    // Without credits the slot must stay absent: credits of the entry's own are attached as they
    // come and rule out offers, so only an entry without them can be offered the possible ones.
    if (!credits.empty()) entry[3] = TBERValue::SequenceOf(std::move(credits));
    return entry;
}

TBERValue List(std::vector<TBERValue> items) { return TBERValue::SequenceOf(std::move(items)); }

std::unique_ptr<TCurrencyUnit> Money(const char* value, const char* currency = "USD")
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(Dec(value));
    return unit;
}

// Shares of a previously paid amount: each the rest over the entries left,
// at the currency's decimals with halves to even; they add up to the whole.
struct TShareCase {
    // Paid and Shares are decimal text. A nullptr share means that the entry holds no previously
    // paid unit at all, which differs from a share of "0", a unit that is there and holds zero.
    const char* Paid;
    int Entries;
    std::vector<const char*> Shares;  // nullptr: no share
};

class PaymentShares : public ::testing::TestWithParam<TShareCase> {};

// Entries are made at 100.00 each, more than the amounts shared out, so a share depends only on
// what is left and on how many entries are still to come.
TEST_P(PaymentShares, AreSharedOutInTurn)
{
    const TShareCase& c = GetParam();
    std::vector<TBERValue> entries;
    for (int i = 0; i < c.Entries; ++i) entries.push_back(AccountElement(i + 1, "10000"));
    const TBERValue list = List(std::move(entries));
    const auto paid = Money(c.Paid);
    TXarAcqzPaymentAccounts accounts(&list, paid.get(), nullptr, nullptr);
    ASSERT_EQ(accounts.GetCount(), c.Entries);
    for (int i = 0; i < c.Entries; ++i) {
        const TCurrencyUnit* share = accounts.GetEntry(i).GetPreviouslyPaid();
        // An amount of zero or below is not shared out, so the entries keep nullptr.
        // GetPreviouslyPaidValue and the sums count that as 0.
        if (!c.Shares[static_cast<size_t>(i)]) {
            EXPECT_EQ(share, nullptr) << "entry " << i;
        } else {
            ASSERT_NE(share, nullptr) << "entry " << i;
            EXPECT_EQ(share->GetValue(), Dec(c.Shares[static_cast<size_t>(i)])) << "entry " << i;
        }
    }
    // For a positive amount the rounded shares must add up to it again with no cent lost.
    // Otherwise nothing was distributed and, as the payments are 0 too, the balance is still the
    // whole total.
    if (payment_money::Positive(Dec(c.Paid)))
        EXPECT_EQ(accounts.GetPreviouslyPaid(), Dec(c.Paid));
    else
        EXPECT_EQ(accounts.GetNewBalance(), accounts.GetTotal());
}

// Each share is worked out from the rest, not from the whole. With 0.02 over four entries: 0.02 /
// 4 = 0.005 gives 0.00, 0.02 / 3 gives 0.01, then 0.01 / 2 = 0.005 gives 0.00 and the last entry
// takes the remaining 0.01. Dividing the whole each time would give four shares of 0.00.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentShares,
    ::testing::Values(TShareCase{"10.00", 4, {"2.5", "2.5", "2.5", "2.5"}},
                      TShareCase{"7.50", 2, {"3.75", "3.75"}}, TShareCase{"3.00", 3, {"1", "1", "1"}},
                      // 6.67 / 2 = 3.335: half to even gives 3.34, the last gets 3.33.
                      TShareCase{"10.00", 3, {"3.33", "3.34", "3.33"}},
                      // Half a cent rounds to even (0), so the cents go to later
                      // entries and nothing is lost.
                      TShareCase{"0.02", 4, {"0", "0.01", "0", "0.01"}},
                      TShareCase{"0", 3, {nullptr, nullptr, nullptr}},
                      TShareCase{"-5", 2, {nullptr, nullptr}}));

TEST(PaymentCredits, OfferedOnlyToTheirCurrencyAndAccountWhileSomethingIsUnused)
{
    // Each credit tries one condition: 1 is bound to account 7, 2 is partly used, 3 is used up, 4
    // is in another currency, and 5 has trailing blanks in its code, which must not keep it from
    // matching USD.
    const TBERValue wire = List({CreditElement(1, "5000", nullptr, 0, 7), CreditElement(2, "5000", "1000"),
                                 CreditElement(3, "5000", "5000"), CreditElement(4, "5000", nullptr, 0, -1, "EUR"),
                                 CreditElement(5, "5000", nullptr, 0, -1, "USD  ")});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(7, "10000"), AccountElement(8, "10000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);

    // An entry without credits hands out nullptr, not an empty list, so the pointer is tested
    // before the ids are gathered.
    auto offered = [&](int entry) {
        std::vector<int> ids;
        if (const TXarAcqzAppliedCredits* applied = accounts.GetEntry(entry).GetAppliedCredits())
            for (int i = 0; i < applied->GetCount(); ++i) ids.push_back(applied->GetEntry(i).GetCredit()->GetRecordId());
        return ids;
    };
    // Credits 3 and 4 drop out for both entries. Credit 1 goes to account 7 alone, while 2 and 5
    // are bound to no account and go to both.
    EXPECT_EQ(offered(0), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(offered(1), (std::vector<int>{2, 5}));
    ASSERT_NE(accounts.GetCreditList(), nullptr);
    // The list collects the credits of all entries by identity, so 2 and 5 count once although
    // both entries refer to them: 1, 2 and 5 make three, not five.
    EXPECT_EQ(accounts.GetCreditList()->GetCount(), 3);
    // An offer applies nothing: what credit 2 used so far is another voucher's.
    EXPECT_EQ(accounts.GetCredits(), TDecimalAmount{});
}

TEST(PaymentCredits, AVendorWithManyCreditsOffersEachMatchingOneInDateOrder)
{
    // Far more credits than a vendor mostly has, every third in another
    // currency or used up; dated newest first, so each offer is put before
    // the ones already there.
    std::vector<TBERValue> items;
    std::vector<int> expected;
    for (int id = 1; id <= 150; ++id) {
        // A higher id gives an earlier date: id 1 falls 199 days after the first of January, id
        // 150 only 50 days after it.
        const TDateTime date = EncodeDate(2026, 1, 1) + (200 - id);
        if (id % 3 == 1)
            items.push_back(CreditElement(id, "5000", nullptr, date, -1, "EUR"));
        else if (id % 3 == 2)
            items.push_back(CreditElement(id, "5000", "5000", date));
        else {
            items.push_back(CreditElement(id, "5000", nullptr, date));
            // Inserting at the front mirrors the date order, because every later id is older. The
            // expected row runs 150, 147 and so on down to 3, fifty ids in all.
            expected.insert(expected.begin(), id);
        }
    }
    const TBERValue wire = List(std::move(items));
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(7, "10000"), AccountElement(8, "10000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    for (int entry = 0; entry < accounts.GetCount(); ++entry) {
        const TXarAcqzAppliedCredits* applied = accounts.GetEntry(entry).GetAppliedCredits();
        ASSERT_NE(applied, nullptr);
        std::vector<int> ids;
        for (int i = 0; i < applied->GetCount(); ++i) {
            ids.push_back(applied->GetEntry(i).GetCredit()->GetRecordId());
            // An offer starts at 0 but already carries the currency, so the applied amount is a
            // complete unit before anything is set against it.
            EXPECT_EQ(applied->GetEntry(i).GetApplied().GetValue(), TDecimalAmount{});
            EXPECT_EQ(applied->GetEntry(i).GetApplied().GetCurrencyCode(), "USD");
        }
        EXPECT_EQ(ids, expected) << "entry " << entry;
    }
    ASSERT_NE(accounts.GetCreditList(), nullptr);
    // Both entries refer to the same fifty credit objects, so the credit list holds fifty and not
    // a hundred.
    EXPECT_EQ(accounts.GetCreditList()->GetCount(), static_cast<int>(expected.size()));
}

TEST(PaymentCredits, UsedEqualToTheAmountAtTheCurrencyDecimalsIsNotOffered)
{
    TBERValue nearlyUsed = CreditElement(1, "5000", nullptr);
    // The slot is set by hand because CreditElement writes two decimals only. Exactly 0.001 is
    // left unused here, so a plain test for more than zero would still offer this credit. At the
    // two decimals of the currency nothing is left.
    nearlyUsed[4] = Amount("49999", "USD", 3);  // 49.999 rounds to 50.00
    const TBERValue wire = List({std::move(nearlyUsed)});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(7, "10000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    EXPECT_EQ(accounts.GetEntry(0).GetAppliedCredits(), nullptr);
    // Possible credits were passed in, yet the list stays nullptr because no entry got one.
    // Callers have to test GetCreditList even after building with possible credits.
    EXPECT_EQ(accounts.GetCreditList(), nullptr);
}

TEST(PaymentCredits, OwnCreditsGoWholeToTheFirstEntryAndStopOffers)
{
    const TBERValue possibleWire = List({CreditElement(9, "5000", nullptr)});
    const auto possible = TXarAcqzPaymentCredits::Create(&possibleWire);
    const TBERValue ownWire = List({CreditElement(1, "2000", "500"), CreditElement(2, "3000", nullptr)});
    const auto own = TXarAcqzPaymentCredits::Create(&ownWire);
    const TBERValue list = List({AccountElement(7, "10000"), AccountElement(8, "10000")});
    // Attaching an own credit marks it as assigned, so the first entry takes both and the second
    // finds none free. The second is not offered credit 9 either: the presence of own credits
    // rules out offers, even once they have all been given away.
    TXarAcqzPaymentAccounts accounts(&list, nullptr, possible.get(), own.get());
    ASSERT_NE(accounts.GetEntry(0).GetAppliedCredits(), nullptr);
    EXPECT_EQ(accounts.GetEntry(0).GetAppliedCredits()->GetCount(), 2);
    EXPECT_EQ(accounts.GetEntry(1).GetAppliedCredits(), nullptr);
    // A credit that came with the invoice counts its use as this entry's.
    EXPECT_EQ(accounts.GetAppliedAmount(own->GetCredit(0).get()), Dec("5"));
}

TEST(PaymentCredits, OneCreditOfferedToThreeEntriesCountsItsUseOnce)
{
    // The credit holds 100.00, of which 20.00 is already used outside these entries. That part
    // must survive whatever is applied and unapplied below.
    const TBERValue wire = List({CreditElement(1, "10000", "2000")});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(1, "1000"), AccountElement(2, "1000"), AccountElement(3, "1000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    const TXarAcqzCreditPtr credit = credits->GetCredit(0);
    EXPECT_EQ(accounts.GetAppliedAmount(credit.get()), TDecimalAmount{});
    // Unapplying gives back only what the entries hold, here three times 0. Had each offer started
    // at the used amount, the entries would give back 60.00 and wipe out the use made elsewhere.
    accounts.UnapplyCredits();
    EXPECT_EQ(credit->GetUsed().GetValue(), Dec("20"));

    accounts.PayInFull();
    accounts.ApplyCredits();
    EXPECT_EQ(accounts.GetAppliedAmount(credit.get()), Dec("30"));
    // The 20.00 from before plus 10.00 for each of the three entries.
    EXPECT_EQ(credit->GetUsed().GetValue(), Dec("50"));
    // Clearing the payments also gives the applied credits back, so the credit returns to its
    // earlier 20.00 without a separate UnapplyCredits.
    accounts.ClearPayments();
    EXPECT_EQ(credit->GetUsed().GetValue(), Dec("20"));
    EXPECT_EQ(accounts.GetCredits(), TDecimalAmount{});
}

TEST(PaymentCredits, TheOldestCreditIsUsedFirst)
{
    // The older credit stands second on the wire, so the result shows that the dates decide and
    // not the order of arrival.
    const TBERValue wire = List({CreditElement(1, "2000", nullptr, EncodeDate(2026, 5, 1)),
                                 CreditElement(2, "5000", nullptr, EncodeDate(2026, 4, 1))});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(7, "3000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    accounts.PayInFull();
    accounts.ApplyCredits();
    // The April credit covers the whole 30.00 and keeps 20.00 of its 50.00, so the May credit is
    // not touched.
    EXPECT_EQ(accounts.GetAppliedAmount(credits->GetCredit(1).get()), Dec("30"));
    EXPECT_EQ(accounts.GetAppliedAmount(credits->GetCredit(0).get()), TDecimalAmount{});
    EXPECT_EQ(credits->GetCredit(0)->GetAvailable(), Dec("20"));
    EXPECT_EQ(credits->GetCredit(1)->GetAvailable(), Dec("20"));
    // The balance is total minus payment minus previously paid: 30 - 30 - 0. Applied credits are a
    // way of covering the payment and are not subtracted a second time.
    EXPECT_EQ(accounts.GetNewBalance(), TDecimalAmount{});
}

TEST(PaymentCredits, ACreditUsedUpOnEarlierEntriesLeavesTheLaterOnesUnpaidByIt)
{
    const TBERValue wire = List({CreditElement(1, "1500", "0")});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(1, "1000"), AccountElement(2, "1000"), AccountElement(3, "1000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    const TXarAcqzPaymentCreditRecord* credit = credits->GetCredit(0).get();
    accounts.PayInFull();
    // The second round starts from what UnapplyCredits left behind, so it gives the same result
    // only if both the credit and the entries went back to zero.
    for (int round = 0; round < 2; ++round) {
        // Applying again without unapplying finds nothing left to use.
        accounts.ApplyCredits();
        // The credit stands at 15.00 of 15.00 by now, so this call must neither add to the entries
        // nor push the used amount further.
        if (round == 1) accounts.ApplyCredits();
        std::vector<std::string> applied;
        for (int i = 0; i < accounts.GetCount(); ++i)
            applied.push_back(accounts.GetEntry(i).GetAppliedTotal().ToString());
        // The 15.00 is spent in the order of the entries: 10.00 on the first, the remaining 5.00
        // on the second, nothing on the third.
        EXPECT_EQ(applied, (std::vector<std::string>{"10", "5", "0"})) << round;
        EXPECT_EQ(credit->GetUsed().GetValue(), Dec("15"));
        EXPECT_EQ(accounts.GetAppliedAmount(credit), Dec("15"));
        accounts.UnapplyCredits();
        EXPECT_EQ(credit->GetUsed().GetValue(), TDecimalAmount{});
    }
}

TEST(PaymentCredits, AppliedCreditsStandInDateOrderUndatedLast)
{
    const TBERValue wire = List({CreditElement(1, "100", nullptr), CreditElement(2, "100", nullptr, EncodeDate(2026, 5, 1)),
                                 CreditElement(3, "100", nullptr, EncodeDate(2026, 4, 1)),
                                 CreditElement(4, "100", nullptr, EncodeDate(2026, 5, 1)),
                                 CreditElement(5, "100", nullptr)});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    // The list is made with an undated credit, so the dated ones must be inserted before it. The
    // order grows as 1, then 2 1, then 3 2 1, then 3 2 4 1, and credit 5 goes to the end. Credits
    // 2 and 4 share a date, so 4 comes after 2.
    TXarAcqzAppliedCredits applied(credits->GetCredit(0), false);
    for (int i = 1; i < credits->GetCount(); ++i) applied.Add(credits->GetCredit(i), false);
    applied.Add(nullptr, false);
    std::vector<int> order;
    for (int i = 0; i < applied.GetCount(); ++i) order.push_back(applied.GetEntry(i).GetCredit()->GetRecordId());
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1, 5}));
}

TEST(PaymentCredits, ApplyCreditIsCappedByTheOpenPaymentAndRemoveRestores)
{
    const TBERValue wire = List({CreditElement(1, "10000", nullptr), CreditElement(2, "500", nullptr)});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(1, "3000"), AccountElement(2, "4000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    accounts.GetEntry(0).SetPayment(Dec("30"));
    // This payment is below the entry's amount of 40.00, which shows that the cap is the payment
    // and not the amount owed.
    accounts.GetEntry(1).SetPayment(Dec("25"));
    TXarAcqzPaymentCreditRecord* small = credits->GetCredit(1).get();
    TXarAcqzPaymentCreditRecord* big = credits->GetCredit(0).get();
    // The small credit goes first and puts its whole 5.00 on the first entry, leaving 30 - 5 = 25
    // open there for the big one.
    accounts.ApplyCredit(small);
    accounts.ApplyCredit(big);
    auto applied = [&](int entry, TXarAcqzPaymentCreditRecord* credit) {
        const TXarAcqzAppliedCredits* list = accounts.GetEntry(entry).GetAppliedCredits();
        // Both credits are offered to both entries, so IndexOf finds them. For a credit that is
        // not there it returns -1 and GetEntry would raise ERangeError.
        return list->GetEntry(list->IndexOf(credit)).GetApplied().GetValue();
    };
    EXPECT_EQ(applied(0, small), Dec("5"));
    EXPECT_EQ(applied(0, big), Dec("25"));
    EXPECT_EQ(applied(1, big), Dec("25"));
    // The sum over both entries, 25 + 25. The credit still has 50.00 left, so it is the open
    // payments that stop it.
    EXPECT_EQ(big->GetUsed().GetValue(), Dec("50"));
    // Nothing is open any more: a second application changes nothing.
    accounts.ApplyCredit(big);
    EXPECT_EQ(big->GetUsed().GetValue(), Dec("50"));

    // Only the big credit's amounts go back. The small one's 5.00 stays on the first entry, which
    // is why applying the big one again finds 25.00 open there and not 30.00.
    accounts.RemoveCredit(big);
    EXPECT_EQ(big->GetUsed().GetValue(), TDecimalAmount{});
    EXPECT_EQ(applied(0, big), TDecimalAmount{});
    accounts.ApplyCredit(big);
    EXPECT_EQ(applied(0, big), Dec("25"));
    EXPECT_EQ(applied(1, big), Dec("25"));
    EXPECT_EQ(accounts.GetCredits(), Dec("55"));
}

TEST(PaymentCredits, UsedStaysWithinNothingAndTheAmount)
{
    const TBERValue wire = List({CreditElement(1, "1000", "400")});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    TXarAcqzPaymentCreditRecord& credit = *credits->GetCredit(0);
    // 4.00 minus 9.00 would be below zero and stops at 0. The addition that follows would reach
    // 25.00 and stops at the amount, 10.00, so the available amount cannot turn negative.
    credit.SubtractUsed(Dec("9"));
    EXPECT_EQ(credit.GetUsed().GetValue(), TDecimalAmount{});
    credit.AddUsed(Dec("25"));
    EXPECT_EQ(credit.GetUsed().GetValue(), Dec("10"));
    EXPECT_EQ(credit.GetAvailable(), TDecimalAmount{});
}

TEST(PaymentCredits, CopiesShareTheCreditsAndOutliveTheirLists)
{
    const TBERValue list = List({AccountElement(1, "3000", "USD", {CreditElement(1, "1000", nullptr)})});
    // The list is empty but not nullptr. That is enough for the credit list to be built, here from
    // the entry's own credit, and ApplyCredits needs that list.
    auto possible = std::make_unique<TXarAcqzPaymentCredits>();
    auto accounts = std::make_unique<TXarAcqzPaymentAccounts>(&list, nullptr, possible.get(), nullptr);
    // The payment is set before copying because the copy takes it over, and without a payment
    // ApplyCredits would have nothing to cover.
    accounts->PayInFull();
    auto copy = TXarAcqzPaymentAccounts::CreateCopy(accounts.get());
    const TXarAcqzCreditPtr credit = accounts->GetEntry(0).GetAppliedCredits()->GetEntry(0).GetCredit();
    copy->ApplyCredits();
    // Applied in the copy, seen by the source's credit.
    EXPECT_EQ(credit->GetUsed().GetValue(), Dec("10"));
    // GetApplied of a credit list adds up the used amounts of its credits. The credit is shared,
    // so the source's list shows 10.00 although the applying was done through the copy.
    EXPECT_EQ(accounts->GetCreditList()->GetApplied(), Dec("10"));
    // The source and the possible list go away while the copy goes on using the credit. Its shared
    // pointer keeps the credit alive, so no list has to outlive another.
    accounts.reset();
    possible.reset();
    EXPECT_EQ(copy->GetCredits(), Dec("10"));
    EXPECT_EQ(copy->GetCreditList()->GetCredit(0)->GetCreditId(), "CR-1");
    copy->UnapplyCredits();
    EXPECT_EQ(credit->GetUsed().GetValue(), TDecimalAmount{});
}

TEST(PaymentCredits, DeepCopiesAreFreshAndNotAssigned)
{
    const TBERValue wire = List({CreditElement(1, "1000", "300", EncodeDate(2026, 4, 1), 7, "EUR")});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    // The flag is set on the source so that the check below proves that a deep copy does not take
    // it over. A fresh copy can therefore be attached to an entry again.
    credits->GetCredit(0)->SetAssigned(true);
    const auto copy = TXarAcqzPaymentCredits::CreateCopy(credits.get());
    const auto shared = TXarAcqzPaymentCredits::CreateShared(credits.get());
    EXPECT_TRUE(copy->IsOwning());
    EXPECT_FALSE(shared->IsOwning());
    // This compares the pointers: the shared list refers to the very same object, whereas the deep
    // copy below must have another address.
    EXPECT_EQ(shared->GetCredit(0), credits->GetCredit(0));
    const TXarAcqzPaymentCreditRecord& fresh = *copy->GetCredit(0);
    EXPECT_NE(&fresh, credits->GetCredit(0).get());
    EXPECT_FALSE(fresh.GetAssigned());
    EXPECT_EQ(fresh.GetAccountId(), 7);
    EXPECT_EQ(fresh.GetDate(), EncodeDate(2026, 4, 1));
    EXPECT_EQ(fresh.GetAvailable(), Dec("7"));
    EXPECT_EQ(copy->GetCurrencyCodes(), (std::vector<std::string>{"EUR"}));
    EXPECT_EQ(TXarAcqzPaymentCredits::CreateCopy(nullptr)->GetCount(), 0);
}

TEST(PaymentCredits, TheLedgerPutsUsedAmountsBack)
{
    const TBERValue wire = List({CreditElement(1, "5000", "1000"), CreditElement(2, "5000", nullptr)});
    const auto credits = TXarAcqzPaymentCredits::Create(&wire);
    const TBERValue list = List({AccountElement(7, "6000")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, credits.get(), nullptr);
    {
        auto editing = TXarAcqzPaymentAccounts::CreateCopy(&accounts);
        // The ledger notes the used amounts, 10.00 and 0, when it is made, so it has to be made
        // before anything is applied. Made after ApplyCredits, it would put the changed amounts
        // back.
        TXarAcqzCreditLedger ledger(credits.get());
        editing->PayInFull();
        editing->ApplyCredits();
        // Undated credits are used in arrival order: the first gives its remaining 40.00 and the
        // second 20.00 towards the 60.00. The sum of the used amounts is then 50 + 20, with the
        // earlier 10.00 included.
        EXPECT_EQ(credits->GetApplied(), Dec("70"));
    }  // cancelled: the copy and the ledger go
    EXPECT_EQ(credits->GetCredit(0)->GetUsed().GetValue(), Dec("10"));
    EXPECT_EQ(credits->GetCredit(1)->GetUsed().GetValue(), TDecimalAmount{});
    {
        TXarAcqzCreditLedger ledger(credits.get());
        // The entries themselves are worked on now. Their applied amounts are still 0, since the
        // cancelled edit had records of its own in the copy.
        accounts.PayInFull();
        accounts.ApplyCredits();
        // Keep empties the record, so the ledger's destructor has nothing to put back and the
        // 70.00 stays.
        ledger.Keep();
    }
    EXPECT_EQ(credits->GetApplied(), Dec("70"));
}

// Sums of one scale or with a zero take a short way, others rescale: the
// sum, its scale and its overflow are the same either way.
TEST(PaymentMoney, AddIsExactAtAnyPairOfScales)
{
    // Builds digits and scale as given, also in forms that are not normalised: 1250 at scale 2 is
    // 12.5, and 5 at scale -2 is 500.
    const auto D = [](int64_t digits, int32_t scale) { return TDecimalAmount{digits, scale}; };
    struct {
        TDecimalAmount a, b;
        const char* sum;  // nullptr: EIntOverflow
    } const cases[] = {
        {D(1999, 2), D(1, 2), "20"},
        {D(0, 0), D(1999, 2), "19.99"},
        {D(1999, 2), D(0, 0), "19.99"},
        {D(0, 1), D(5, 3), "0.005"},
        {D(5, 3), D(0, 5), "0.005"},
        {D(125, 1), D(-1250, 2), "0"},
        {D(1, 1), D(1, 3), "0.101"},
        {D(5, -2), D(1, 0), "501"},
        {D(0, 0), D(5, 18), "0.000000000000000005"},
        {D(INT64_MAX, 0), D(1, 0), nullptr},
        {D(-INT64_MAX, 2), D(-1, 2), nullptr},
        {D(0, 0), D(5, 30), nullptr},
        {D(5, 30), D(0, 0), nullptr},
    };
    for (const auto& c : cases) {
        // The range is symmetric: -INT64_MAX minus 1 would still fit 64 bits, yet it must raise. A
        // zero operand does not get round the limit on scales either, so 0 plus 5 at scale 30
        // raises in both orders, while scale 18 still works.
        if (!c.sum) {
            EXPECT_THROW(payment_money::Add(c.a, c.b), EIntOverflow) << c.a.ToString() << " + " << c.b.ToString();
            continue;
        }
        const TDecimalAmount sum = payment_money::Add(c.a, c.b);
        EXPECT_EQ(sum.ToString(), c.sum);
        // Normalised, whichever way it came.
        EXPECT_EQ(sum.Scale, CountDecimals(sum)) << c.sum;
    }
}

// Rounding takes a short way when the value has no more decimals than
// asked: the result, its scale and its overflow are those of the division.
TEST(PaymentMoney, RoundHalfEvenIsTheDivisionByOne)
{
    const auto D = [](int64_t digits, int32_t scale) { return TDecimalAmount{digits, scale}; };
    const struct {
        TDecimalAmount Value;
        int32_t Decimals;
    } cases[] = {
        {D(1999, 2), 2},          {D(1250, 2), 2},           {D(125, 3), 2},   {D(135, 3), 2},
        {D(-125, 3), 2},          {D(5, 0), 0},              {D(5, 1), 0},     {D(15, 1), 0},
        {D(0, 4), 2},             {D(7, -2), 2},             {D(-1999, 1), 3}, {D(INT64_MAX / 100, 0), 2},
        {D(INT64_MAX / 100 + 1, 0), 2}, {D(-INT64_MAX / 10 - 1, 1), 2}, {D(1, 0), 18}, {D(1, 0), 19},
    };
    // Ties go to the even digit on both sides of zero: 0.125 gives 0.12, 0.135 gives 0.14 and
    // -0.125 gives -0.12. The large values stand on either side of what fits 64 bits once scaled
    // up, such as 1 at 18 and at 19 decimals.
    for (const auto& c : cases) {
        const std::string name = c.Value.ToString() + " at " + std::to_string(c.Decimals);
        TDecimalAmount divided{};
        bool overflow = false;
        try {
            // The division is the reference and decides what is expected, so the table lists no
            // results. If it overflows, the rounding must raise the same exception instead of
            // returning a value.
            divided = payment_money::DivideHalfEven(c.Value, 1, c.Decimals);
        } catch (const EIntOverflow&) {
            overflow = true;
        }
        if (overflow) {
            EXPECT_THROW(payment_money::RoundHalfEven(c.Value, c.Decimals), EIntOverflow) << name;
            continue;
        }
        const TDecimalAmount rounded = payment_money::RoundHalfEven(c.Value, c.Decimals);
        // Digits and scale are compared one by one, which is stricter than comparing values: 125
        // at scale 1 and 1250 at scale 2 are the same amount but would fail here.
        EXPECT_EQ(rounded.Digits, divided.Digits) << name;
        EXPECT_EQ(rounded.Scale, divided.Scale) << name;
    }
}

TEST(PaymentLists, BadIndexesAndEmptyLists)
{
    const TBERValue list = List({AccountElement(1, "100")});
    TXarAcqzPaymentAccounts accounts(&list, nullptr, nullptr, nullptr);
    TXarAcqzAccountAmounts amounts(&list, true);
    const auto credits = TXarAcqzPaymentCredits::Create(nullptr);
    // With one entry, -1 and 1 are the nearest indexes outside the list. The credit list is empty,
    // so index - 1 tries -2 and 0 there, and 0 is already out of range.
    for (int index : {-1, 1}) {
        EXPECT_THROW(accounts.GetEntry(index), ERangeError);
        EXPECT_THROW(amounts.GetEntry(index), ERangeError);
        EXPECT_THROW(amounts.Delete(index), ERangeError);
        EXPECT_THROW(credits->GetCredit(index - 1), ERangeError);
    }
    // An empty list answers with an empty code and does not raise, so callers have to be ready for
    // a list without a currency.
    EXPECT_EQ(TXarAcqzPaymentAccounts().GetCurrencyCode(), "");
    EXPECT_EQ(TXarAcqzAccountAmounts().GetCurrencyCode(), "");
    EXPECT_EQ(credits->GetCurrencyCode(), "");
    EXPECT_EQ(TXarAcqzPaymentAccounts::CreateCopy(nullptr)->GetCount(), 0);
    EXPECT_THROW(TXarAcqzPaymentAccountRecord(nullptr, nullptr, nullptr), EInvalidPointer);
    // The two lists differ on nullptr: copying payment accounts gives an empty list, as checked
    // above, while copying account amounts raises.
    EXPECT_THROW(TXarAcqzAccountAmounts::CreateCopy(nullptr), EInvalidPointer);
    EXPECT_THROW(TXarAcqzAppliedCredits(nullptr, false), EInvalidPointer);
}

TEST(PaymentLists, AccountAmountsOfAVoucherWithoutInvoices)
{
    const TBERValue list = List({AccountElement(1, "1250", "EUR", {CreditElement(1, "500", nullptr)}),
                                 AccountElement(2, "250", "EUR")});
    TXarAcqzAccountAmounts amounts(&list, true);
    EXPECT_EQ(amounts.GetTotal(), Dec("15"));
    ASSERT_NE(amounts.GetEntry(0).GetCredits(), nullptr);
    EXPECT_EQ(amounts.GetEntry(0).GetCredits()->GetCount(), 1);
    // The new entry takes its currency from the list and starts at 0. Its credit list is there but
    // empty, unlike the nullptr of an entry read without credits.
    amounts.AddAccount(3, 2027);
    EXPECT_EQ(amounts.GetEntry(2).GetAmountUnit().GetCurrencyCode(), "EUR");
    EXPECT_EQ(amounts.GetEntry(2).GetCredits()->GetCount(), 0);
    amounts.GetEntry(2).SetAmount(Dec("0.75"));
    // The copy is made before the changes that follow. It keeps its three entries, 12.50 + 2.50 +
    // 0.75 = 15.75, and its EUR code, so neither the new code nor the deletion reaches it.
    const auto copy = TXarAcqzAccountAmounts::CreateCopy(&amounts);
    amounts.SetCurrencyCode("SEK");
    amounts.Delete(0);
    EXPECT_EQ(copy->GetCount(), 3);
    EXPECT_EQ(copy->GetTotal(), Dec("15.75"));
    EXPECT_EQ(copy->GetCurrencyCode(), "EUR");
    EXPECT_EQ(amounts.GetCurrencyCode(), "SEK");
    // The element does carry a credit, but without withCredits it is not read and the entry has no
    // credit list at all.
    EXPECT_EQ(TXarAcqzAccountAmounts(&list, false).GetEntry(0).GetCredits(), nullptr);
}

}  // namespace pay_accounts_fixture
}  // namespace halvex
