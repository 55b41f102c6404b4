/*
 * Checks decimal amounts held as integer digits plus a scale, and the unit classes that keep such
 * an amount in a record as digit text plus a scale factor. Several tests give a unit the address
 * of a local record, then change the record and read through the unit, or write through the unit
 * and look at the record. Amounts compare by value, so tests of the stored form look at digits and
 * scale separately. Record copying is tested for the fields it fills or clears.
 */
#include "utilities/int_unit.h"

#include <gtest/gtest.h>

#include "utilities/exceptions.h"

namespace halvex {
namespace {

TDecimalAmount D(std::int64_t digits, std::int32_t scale) {
    return {digits, scale};
}

TEST(DecimalAmount, ParseAndPrint) {
    struct {
        const char* text;
        std::int64_t digits;
        std::int32_t scale;
        const char* printed;
    } const cases[] = {
        {"19.99", 1999, 2, "19.99"},   {"-0.05", -5, 2, "-0.05"},
        {"100", 100, 0, "100"},        {"12.50", 1250, 2, "12.50"},
        {"+.5", 5, 1, "0.5"},          {"7.", 7, 0, "7"},
        {"-9223372036854775808", INT64_MIN, 0, "-9223372036854775808"},
        {"0.0000001", 1, 7, "0.0000001"},
    };
    // Parse keeps trailing zeros, so "12.50" gives 1250 at scale 2 and prints back unchanged,
    // while "+.5" prints as "0.5".
    for (const auto& c : cases) {
        const TDecimalAmount a = TDecimalAmount::Parse(c.text);
        EXPECT_EQ(a.Digits, c.digits) << c.text;
        EXPECT_EQ(a.Scale, c.scale) << c.text;
        EXPECT_EQ(a.ToString(), c.printed) << c.text;
    }
    for (const char* bad : {"", "-", ".", "1,5", "1.2.3", "abc", " 1", "1e5"})
        EXPECT_THROW(TDecimalAmount::Parse(bad), EConvertError) << bad;
    // One past INT64_MAX, though the same digits with a minus sign fit. The limit applies to the
    // digits without the point, so the smaller amount on the next line overflows as well.
    EXPECT_THROW(TDecimalAmount::Parse("9223372036854775808"), EIntOverflow);
    EXPECT_THROW(TDecimalAmount::Parse("92233720368547758.08"), EIntOverflow);
}

TEST(DecimalAmount, RescaleRoundsHalfAwayFromZeroAndChecksOverflow) {
    // 12.345 to two decimals leaves 1234.5 hundredths; the half goes up to 1235, and for the
    // negative amount down to -1235.
    EXPECT_EQ(D(12345, 3).Rescaled(2).Digits, 1235);
    EXPECT_EQ(D(-12345, 3).Rescaled(2).Digits, -1235);
    EXPECT_EQ(D(12344, 3).Rescaled(2).Digits, 1234);
    EXPECT_EQ(D(1999, 2).Rescaled(4).Digits, 199900);
    // Going from scale 30 to 4 drops 26 digits, more than the 19 of INT64_MAX, so the result is
    // zero and not an error.
    EXPECT_EQ(D(INT64_MAX, 30).Rescaled(4).Digits, 0);
    EXPECT_EQ(D(5, 1).Rescaled(0).Digits, 1);
    // The smallest number that cannot gain a decimal: 922337203685477581 times 10 is
    // 9223372036854775810, just past INT64_MAX.
    EXPECT_THROW(D(INT64_MAX / 10 + 1, 0).Rescaled(1), EIntOverflow);
    EXPECT_THROW(D(1, 0).Rescaled(40), EIntOverflow);
    EXPECT_EQ(D(0, 0).Rescaled(40).Digits, 0);
}

TEST(DecimalAmount, ComparesValues) {
    EXPECT_EQ(D(15, 1), D(150, 2));
    EXPECT_FALSE(D(15, 1) == D(15, 2));
    EXPECT_TRUE(D(-1, 0) < D(1, 5));
    EXPECT_TRUE(D(1, 2) < D(1, 1));
    EXPECT_TRUE(D(-1, 1) < D(-1, 2));
    EXPECT_TRUE(D(1, 25) < D(1, 0));  // scale gap beyond int64 digits
    EXPECT_FALSE(D(1, 0) < D(1, 25));
    EXPECT_TRUE(D(-1, 0) < D(-1, 25));
    EXPECT_TRUE(D(0, 0) < D(1, 25));
    EXPECT_EQ(CountDecimals(D(1250, 2)), 1);
}

TEST(CurrencyUnit, NewUnitHasTheDefaults) {
    TCurrencyUnit u;
    const TUnitRecord& r = u.GetIntUnitRecord()->Unit;
    EXPECT_EQ(r.UnitSystem.value_or("?"), "z3950");
    EXPECT_EQ(u.GetUnitType()->GetUnitType(), "iso4217-1990");
    EXPECT_EQ(u.GetCurrencyCode(), "USD");
    // ASSERT ends the test here if the value is absent, before the next line dereferences it.
    ASSERT_TRUE(u.GetIntUnitRecord()->Value.has_value());
    EXPECT_EQ(*u.GetIntUnitRecord()->Value, "");
    EXPECT_EQ(u.GetValue(), D(0, 0));
}

TEST(CurrencyUnit, SetValueStoresDigitsAndScale) {
    struct {
        TDecimalAmount value;
        const char* digits;
        std::int32_t scale;
    } const cases[] = {
        {D(1999, 2), "1999", 2}, {D(100, 0), "100", 0},  {D(5, 1), "05", 1},
        {D(-5, 2), "-005", 2},   {D(1250, 2), "125", 1}, {D(0, 3), "0", 0},
        {D(1, 7), "00000001", 7}, {D(INT64_MIN, 0), "-9223372036854775808", 0},
    };
    // SetValue drops trailing zeros of the fraction, so 12.50 is stored as "125" at scale 1. It
    // pads with zeros until one digit stands before the point: scale 2 needs three digits, hence
    // "-005" for -0.05.
    for (const auto& c : cases) {
        TCurrencyUnit u;
        u.SetValue(c.value);
        EXPECT_EQ(u.GetIntUnitRecord()->Value.value_or("?"), c.digits);
        EXPECT_EQ(u.GetUnitType()->GetScaleFactor(), c.scale) << c.digits;
        EXPECT_EQ(u.GetValue(), c.value) << c.digits;
    }
}

TEST(CurrencyUnit, GetValueReadsDigitsOverScale) {
    TIntUnitRecord r;
    r.Value = "-1234";
    // The unit works on r itself, so later changes to r show in GetValue without a new unit.
    TCurrencyUnit u(&r);
    EXPECT_EQ(u.GetValue().ToString(), "-1234");
    r.Unit.ScaleFactor = 2;
    EXPECT_EQ(u.GetValue().ToString(), "-12.34");
    // A negative scale factor multiplies: -1234 with -2 is -1234 * 100.
    r.Unit.ScaleFactor = -2;
    EXPECT_EQ(u.GetValue().ToString(), "-123400");
    r.Value = "12a";
    EXPECT_THROW(u.GetValue(), EConvertError);
    r.Value = "-";
    EXPECT_THROW(u.GetValue(), EConvertError);
    r.Value = "99999999999999999999";
    EXPECT_THROW(u.GetValue(), EIntOverflow);
    r.Value = "9223372036854775807";
    r.Unit.ScaleFactor = -1;
    EXPECT_THROW(u.GetValue(), EIntOverflow);
}

// Short values are read and written without wide arithmetic, long ones
// with it: both give the same values, signs, zeros and errors.
TEST(CurrencyUnit, ShortAndLongValuesReadAndWriteAlike) {
    struct {
        const char* text;
        std::int32_t scale;
        const char* value;  // nullptr: EConvertError; "": EIntOverflow
    } const reads[] = {
        {"999999999999999999", 0, "999999999999999999"},
        {"-999999999999999999", 2, "-9999999999999999.99"},
        {"1234567890123456789", 0, "1234567890123456789"},
        {"-9223372036854775808", 0, "-9223372036854775808"},
        {"9223372036854775808", 0, ""},
        {"000000000000000000000042", 1, "4.2"},
        {"12345678901234567x", 0, nullptr},
        {"1234567890123456789x", 0, nullptr},
        {"-", 0, nullptr},
        {"+5", 0, nullptr},
    };
    // 18 digits fit int64 whatever they are, 19 may not, so the rows lie around that length.
    // Leading zeros lengthen the text but not the value. A stray letter is a convert error at
    // either length, and a plus sign is refused here though Parse accepts it.
    for (const auto& c : reads) {
        TIntUnitRecord r;
        r.Value = c.text;
        r.Unit.ScaleFactor = c.scale;
        const TIntUnit u(&r);
        if (!c.value)
            EXPECT_THROW(u.GetValue(), EConvertError) << c.text;
        else if (!*c.value)
            EXPECT_THROW(u.GetValue(), EIntOverflow) << c.text;
        else
            EXPECT_EQ(u.GetValue().ToString(), c.value) << c.text;
    }

    struct {
        TDecimalAmount value;
        const char* digits;
    } const writes[] = {
        {D(1, 18), "0000000000000000001"},   {D(-1, 18), "-0000000000000000001"},
        {D(1, 19), "00000000000000000001"},  {D(-7, 25), "-00000000000000000000000007"},
        {D(INT64_MAX, 18), "9223372036854775807"},
    };
    // The text needs scale plus one digits, to have a zero before the point: 1 at scale 18 takes
    // 19 digits, at scale 19 it takes 20. INT64_MAX has 19 already and gets no padding.
    for (const auto& c : writes) {
        // A record without a value, and one whose longer value is replaced.
        for (const char* before : {static_cast<const char*>(nullptr), "123456789012345678901234567890"}) {
            TIntUnitRecord r;
            if (before) r.Value = before;
            TIntUnit u(&r);
            u.SetValue(c.value);
            EXPECT_EQ(r.Value.value_or("?"), c.digits);
            EXPECT_EQ(u.GetValue(), c.value) << c.digits;
        }
    }
}

TEST(CurrencyUnit, BorrowedRecordIsFilledAndChecked) {
    TIntUnitRecord r;
    r.Unit.Unit = NewStringOrNumeric(" EUR ");
    {
        TCurrencyUnit u(&r);
        EXPECT_EQ(u.GetCurrencyCode(), "EUR");
    }
    // The record outlives the unit that borrowed it, filled in.
    EXPECT_EQ(r.Unit.UnitSystem.value_or("?"), "z3950");

    // The system is right but the type is not iso4217-1990: fields already set are checked, not
    // overwritten.
    TIntUnitRecord other;
    other.Unit.UnitSystem = "z3950";
    other.Unit.UnitType = NewStringOrNumeric("iso4217");
    try {
        TCurrencyUnit u(&other);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "Not a valid currency");
    }
    TIntUnitRecord foreign;
    foreign.Unit.UnitSystem = "si";
    EXPECT_THROW(TCurrencyUnit{&foreign}, EAssertionFailed);
}

TEST(CurrencyUnit, AssignCopiesOnlyCurrencies) {
    TCurrencyUnit target;
    target.SetValue(D(1, 0));

    // The type is matched without regard to case, so this unit counts as a currency and replaces
    // the target's code and value.
    TIntUnit upper;
    upper.GetUnitType()->SetUnitType("ISO4217-1990");
    upper.GetUnitType()->SetUnit("SEK");
    upper.SetValue(D(250, 2));
    target.Assign(&upper);
    EXPECT_EQ(target.GetCurrencyCode(), "SEK");
    EXPECT_EQ(target.GetValue(), D(25, 1));

    TIntUnit wrongType;
    wrongType.GetUnitType()->SetUnitType("iso4217");
    wrongType.GetUnitType()->SetUnit("NOK");
    // Neither another type nor a missing one is copied, and null is ignored, so SEK must survive
    // all three calls.
    target.Assign(&wrongType);
    TIntUnit noType;
    noType.GetUnitType()->SetUnit("DKK");
    target.Assign(&noType);
    target.Assign(nullptr);
    EXPECT_EQ(target.GetCurrencyCode(), "SEK");

    target.Assign(&target);  // onto itself
    EXPECT_EQ(target.GetCurrencyCode(), "SEK");
    EXPECT_EQ(target.GetValue(), D(25, 1));
}

TEST(CurrencyUnit, CreateFromCopiesTheRecord) {
    TIntUnitRecord r;
    r.Value = "1999";
    r.Unit.ScaleFactor = 2;
    r.Unit.UnitSystem = "z3950";
    r.Unit.UnitType = NewStringOrNumeric("iso4217-1990");
    auto u = TCurrencyUnit::CreateFrom(&r);
    // Changed after the copy: a unit still tied to r would now read 0 instead of 19.99.
    r.Value = "0";
    EXPECT_EQ(u->GetValue(), D(1999, 2));
    // The copy replaced the default unit: no unit, no code.
    EXPECT_EQ(u->GetCurrencyCode(), "");
    auto d = TCurrencyUnit::CreateFrom(nullptr);
    EXPECT_EQ(d->GetCurrencyCode(), "USD");
}

TEST(IntUnitRecord, CopyUnitRecordAlwaysGivesTypeAndUnit) {
    TUnitRecord source;
    source.ScaleFactor = 3;
    TUnitRecord target;
    target.UnitSystem = "old";
    target.UnitType = NewStringOrNumeric("x");
    // The old system is cleared because the source has none, while the type and unit missing in
    // the source become empty strings instead of absent ones.
    CopyUnitRecord(&target, &source);
    EXPECT_FALSE(target.UnitSystem.has_value());
    ASSERT_TRUE(target.UnitType.has_value());
    EXPECT_EQ(target.UnitType->Kind, TStringOrNumeric::skString);
    EXPECT_EQ(target.UnitType->Text, "");
    ASSERT_TRUE(target.Unit.has_value());
    EXPECT_EQ(target.ScaleFactor.value_or(0), 3);

    // A null on either side leaves the target as it was, and copying a record onto itself must not
    // clear it.
    CopyUnitRecord(&target, nullptr);
    CopyUnitRecord(nullptr, &source);
    CopyUnitRecord(&target, &target);
    EXPECT_EQ(target.ScaleFactor.value_or(0), 3);

    TIntUnitRecord a;
    a.Value = "5";
    CopyIntUnitRecord(&a, &a);
    EXPECT_EQ(a.Value.value_or("?"), "5");
}

TEST(IntUnitRecord, NumericPartsReadAsDecimalText) {
    TUnitType t;
    TStringOrNumeric n;
    SetStringOrNumericNumber(n, -42);
    t.GetUnitRecord()->Unit = n;
    EXPECT_EQ(t.GetUnit(), "-42");
    EXPECT_EQ(t.GetUnitType(), "");
    EXPECT_EQ(t.GetScaleFactor(), 0);
    TUnitType copy;
    copy.Assign(&t);
    EXPECT_EQ(copy.GetUnit(), "-42");
    EXPECT_EQ(copy.GetUnitRecord()->UnitType->Kind, TStringOrNumeric::skString);
}

}  // namespace
}  // namespace halvex
