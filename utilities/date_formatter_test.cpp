#include "utilities/date_formatter.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(DateFormatter, ValidTextGivesThatDateAtMidnight) {
    const auto d = TDateFormatter::YYYYMMDDToDate("20240229");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, EncodeDate(2024, 2, 29));
    EXPECT_TRUE(TDateFormatter::IsYYYYMMDD("20240229"));
    EXPECT_TRUE(TDateFormatter::IsYYYYMMDD("00010101"));
}

TEST(DateFormatter, InvalidTextsGiveNoDate) {
    const char* const texts[] = {
        "20230229",  // no 29 February in 2023
        "2024022",   // 7 characters
        "        ",  // blank
        "2024a229",  // a letter among the digits
        "20240200",  // day 00
        "00000101",  // year 0
        "20241301",  // month 13
        "20240230",  // 30 February
        "2024-2-9",  // signs are no digits
        "+2024021",
        "202402299",
        "",
    };
    for (const char* t : texts) {
        EXPECT_FALSE(TDateFormatter::YYYYMMDDToDate(t).has_value()) << '"' << t << '"';
        EXPECT_FALSE(TDateFormatter::IsYYYYMMDD(t)) << '"' << t << '"';
    }
}

TEST(DateFormatter, FormatDateUsesTheFormatLetters) {
    EXPECT_EQ(TDateFormatter::FormatDate("yyyymmdd", EncodeDate(1999, 12, 31)), "19991231");
    EXPECT_EQ(TDateFormatter::FormatDate("mmmm d, yyyy", EncodeDate(1999, 12, 31)),
              "December 31, 1999");
}

}  // namespace
}  // namespace halvex
