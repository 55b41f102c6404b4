/*
 * Checks the helpers that read and write optional protocol fields, in which a value equal to the
 * given default can be stored as an absent field. Strings, date-time strings and integers run on
 * std::optional and on TBERValue, so both kinds must behave alike, while the date, time and Z
 * date-time records are std::optional fields only. Most tests carry one field through a series of
 * writes, so an expectation rests on the state left by the lines before it.
 */
#include "client/protocol/optional_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// The same rules hold for a std::optional field and a codec value.
template <class F>
class OptionalFieldTest : public ::testing::Test {};
using FieldKinds = ::testing::Types<std::optional<std::string>, TBERValue>;
TYPED_TEST_SUITE(OptionalFieldTest, FieldKinds);

TYPED_TEST(OptionalFieldTest, StringsFollowTheirDefault) {
    TypeParam field{};
    EXPECT_EQ(GetOptionalString(field, "dflt"), "dflt");
    SetOptionalString(field, "x", "dflt", true);
    EXPECT_TRUE(IsFieldPresent(field));
    EXPECT_EQ(GetOptionalString(field, "dflt"), "x");
    // The last argument decides what writing the default does: false keeps the field present with
    // empty text, while true, in the same call further down, removes it.
    SetOptionalString(field, "dflt", "dflt", false);   // present and empty
    EXPECT_TRUE(IsFieldPresent(field));
    EXPECT_EQ(GetOptionalString(field, "dflt"), "");
    EXPECT_EQ(GetOctetString(field, "d", true), "d");   // empty octets: the default
    EXPECT_EQ(GetOctetString(field, "d", false), "");
    SetOptionalString(field, "dflt", "dflt", true);    // absent
    EXPECT_FALSE(IsFieldPresent(field));
}

TYPED_TEST(OptionalFieldTest, DateTimeStrings) {
    TypeParam field{};
    const TDateTime day = EncodeDate(2024, 3, 9);
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"20240309", day},
        {"2024030914", day + EncodeTime(14, 0, 0, 0)},
        {"20240309143005", day + EncodeTime(14, 30, 5, 0)},
        {"2024030", -1},   // too short: the default
    };
    // The length selects the parts read: 8 digits give the day, 10 add the hour, 14 add minutes
    // and seconds. Seven characters are no error and give the default -1.
    for (const auto& c : cases) {
        SetFieldText(field, c.text);
        EXPECT_DOUBLE_EQ(GetOptionalDateTimeString(field, -1), c.expected) << c.text;
    }
    // These have a valid length, so a letter in the month or month 13 throws instead of falling
    // back to -1.
    for (const char* bad : {"2024x309", "20241309"}) {
        SetFieldText(field, bad);
        EXPECT_THROW(GetOptionalDateTimeString(field, -1), EConvertError) << bad;
    }
    SetOptionalDateTimeString(field, day + EncodeTime(8, 5, 0, 0), 0, true);
    EXPECT_EQ(GetOptionalString(field, ""), "20240309080500");
    SetOptionalDateTimeString(field, 0, 0, true);
    EXPECT_FALSE(IsFieldPresent(field));
}

TEST(OptionalIntegerTest, AbsentAtTheDefaultOnBothKinds) {
    std::optional<int32_t> plain;
    TBERValue value;
    // The zeros come after 7 and after -3, so clearing a filled field is tested as well. Reading
    // uses 99 as default: a stored 0 is absent and therefore reads back as 99, not 0.
    for (int64_t v : {7, 0, -3, 0}) {
        SetOptionalInteger(plain, v, 0);
        SetOptionalInteger(value, v, 0);
        EXPECT_EQ(plain.has_value(), v != 0);
        EXPECT_EQ(value.IsPresent(), v != 0);
        EXPECT_EQ(GetOptionalInteger(plain, 99), v ? v : 99);
        EXPECT_EQ(GetOptionalInteger(value, 99), v ? v : 99);
    }
    SetOptionalInteger(value, 5, 0);
    // The loop ended on 0, so plain is absent here and the assignment has to create it. The next
    // assignment goes the other way and lets an absent source clear a filled target.
    AssignOptionalInteger(value, plain);
    EXPECT_EQ(plain, 5);
    AssignOptionalInteger(std::optional<int32_t>(), value);
    EXPECT_FALSE(value.IsPresent());

    std::optional<TTaggedInteger> tagged;
    SetOptionalTaggedInteger(tagged, 4, 0);
    EXPECT_EQ(tagged, (TTaggedInteger{-1, 4}));
    EXPECT_EQ(GetOptionalTaggedInteger(tagged, 9), 4);
    SetOptionalTaggedInteger(tagged, 0, 0);
    EXPECT_FALSE(tagged);
}

TEST(OptionalDateTest, InvalidPartsShowTheErrorAndGiveTheDefault) {
    std::vector<std::string> boxes;
    // Collects the error texts so they can be counted: month 13 and hour 25 add one each, the
    // absent date adds none.
    SetErrorBoxHandler([&](const std::string& text) { boxes.push_back(text); });
    std::optional<TProtocolDate> date;
    EXPECT_DOUBLE_EQ(GetOptionalDate(date, 5), 5);
    SetOptionalDate(date, EncodeDate(2023, 12, 31), 0);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->Month, 12);
    EXPECT_DOUBLE_EQ(GetOptionalDate(date, 5), EncodeDate(2023, 12, 31));
    date->Month = 13;
    EXPECT_DOUBLE_EQ(GetOptionalDate(date, 5), 5);
    std::optional<TProtocolTime> time = TProtocolTime{25, 0};
    EXPECT_DOUBLE_EQ(GetOptionalTime(time, 0.5), 0.5);
    SetErrorBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("DateConvertError: ", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1].rfind("TimeConvertError: ", 0), 0u) << boxes[1];
}

TEST(ZDateTimeTest, RoundTripsAndFallsBack) {
    TZDateTime zero = DateTimeToZDateTime(0);
    EXPECT_FALSE(zero.Date);
    EXPECT_FALSE(zero.Time);
    EXPECT_EQ(ZDateTimeToDateTime(zero), 0);

    const TDateTime when = EncodeDateTime(2021, 7, 4, 13, 45, 10, 0);
    std::optional<TZDateTime> field;
    SetOptionalZDateTime(field, when);
    ASSERT_TRUE(field && field->Date && field->Time);
    EXPECT_EQ(field->Date->PartOfYear->Month, 7);
    EXPECT_FALSE(field->Time->PartOfSecond);
    EXPECT_NEAR(ZDateTimeToDateTime(field), when, 1e-9);

    field->Date->PartOfYear->Day.reset();   // day 1
    EXPECT_DOUBLE_EQ(ZDateToDate(field), EncodeDate(2021, 7, 1));
    // Month is still 7, but it no longer counts once Kind is 2.
    field->Date->PartOfYear->Kind = 2;      // another kind: 1 January
    EXPECT_DOUBLE_EQ(ZDateToDate(field), EncodeDate(2021, 1, 1));
    field->Date->PartOfYear.reset();
    EXPECT_DOUBLE_EQ(ZDateToDate(field), EncodeDate(2021, 1, 1));
    field->Date->Year = 0;                  // invalid: 0
    EXPECT_EQ(ZDateToDate(field), 0);
    // Missing minutes and seconds count as zero, so 13:45:10 reads as 13:00:00.
    field->Time->Minute.reset();
    field->Time->Second.reset();
    EXPECT_DOUBLE_EQ(ZTimeToTime(field), EncodeTime(13, 0, 0, 0));
    SetOptionalZDateTime(field, 0);
    EXPECT_FALSE(field);
    EXPECT_EQ(ZDateTimeToDateTime(field), 0);
}

}  // namespace
}  // namespace halvex
