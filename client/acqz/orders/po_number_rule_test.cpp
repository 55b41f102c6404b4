/*
 * Checks the byte limit at its edges, the cut at a character border and the joining of prefix and
 * number.
 */
#include "client/acqz/orders/po_number_rule.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(OrderNumberRule, PrefixSlashAndNumberAtMost75Bytes)
{
    struct Case {
        std::string prefix;
        size_t length;
        bool fits;
    };
    // A prefix costs its bytes plus the slash, so ABC leaves 71; 75 and 76, like 72 and 73, stand
    // on both sides of the limit.
    const Case cases[] = {{"", 75, true}, {"", 76, false}, {"AB", 72, true}, {"AB", 73, false}, {"ABC", 71, true}};
    for (const Case& c : cases)
        EXPECT_EQ(OrderNumberFits(c.prefix, std::string(c.length, '7')), c.fits) << c.prefix << " " << c.length;
}

TEST(OrderNumberRule, CutNeverSplitsACharacterAndHashIsDropped)
{
    // 71 ASCII bytes and a two-byte letter: 73 bytes after "AB" keep 71.
    const std::string number = std::string(71, '1') + "\xC3\xA9";
    EXPECT_EQ(FitOrderNumber("AB", number), std::string(71, '1'));
    // Without a prefix the 73 bytes fit whole.
    EXPECT_EQ(FitOrderNumber("", number), number);
    EXPECT_EQ(DropOrderNumberHash("#12#3"), "123");
    EXPECT_EQ(JoinOrderNumber("AB", "100"), "AB/100");
    EXPECT_EQ(JoinOrderNumber("", "100"), "100");
}

}  // namespace
}  // namespace halvex
