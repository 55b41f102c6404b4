/*
 * Checks the text routines with tables of inputs and expected results, and the money texts both
 * with a recording formatter and without one. The formatter and the format settings are
 * process-wide, so the money tests share a fixture that puts both back after each test. Multi-byte
 * characters are spelled as byte escapes, which shows that lengths count characters.
 */
#include "utilities/text_routines.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

// Covers both sides, the '\0' that stands for "0", and widths that are zero, negative, equal to
// the length or below it, where the text must come back unchanged.
TEST(TextRoutinesTest, PadString)
{
    const struct {
        const char* s;
        char pad;
        int width;
        bool atRight;
        const char* padded;
    } cases[] = {
        {"7", '\0', 3, false, "007"},
        {"7", '\0', 3, true, "700"},
        {"ab", '*', 5, true, "ab***"},
        {"ab", ' ', 5, false, "   ab"},
        {"abc", '0', 3, false, "abc"},
        {"abcdef", '0', 3, false, "abcdef"},  // a longer text stays whole
        {"", '-', 2, false, "--"},
        {"x", '0', 0, false, "x"},
        {"x", '0', -4, true, "x"},
        // Width counts characters: "é" is one, not two.
        {"\xc3\xa9", '.', 3, true, "\xc3\xa9.."},
    };
    // The message names text and width, since a failing row is otherwise hard to tell from its
    // neighbours.
    for (const auto& c : cases) EXPECT_EQ(PadString(c.s, c.pad, c.width, c.atRight), c.padded) << c.s << "/" << c.width;
}

TEST(TextRoutinesTest, SplitAtFirstSpace)
{
    const struct {
        const char* s;
        const char* head;
        const char* tail;
    } cases[] = {
        {" ab  cd ", "ab", "cd"},
        {"12345 101", "12345", "101"},
        {"one two three", "one", "two three"},
        {"  single\t", "single", ""},
        {"", "", ""},
        {"   ", "", ""},
        // Only a blank splits; a tab inside stays in the head.
        {"a\tb c", "a\tb", "c"},
    };
    for (const auto& c : cases) {
        // Both start with a value that no row expects, so a routine that leaves head or tail
        // unwritten fails, above all in the rows with an empty tail.
        std::string head = "old";
        std::string tail = "old";
        SplitAtFirstSpace(c.s, head, tail);
        EXPECT_EQ(head, c.head) << '"' << c.s << '"';
        EXPECT_EQ(tail, c.tail) << '"' << c.s << '"';
    }
}

// The limits 5, 6, 8 and 11 on "hello world" walk across its blank at position 6 and its full
// length of 11: cut without a blank, cut at it, cut back to it, and left whole.
TEST(TextRoutinesTest, TruncateAtWordBoundary)
{
    const struct {
        const char* s;
        int maxLen;
        const char* cut;
    } cases[] = {
        {"hello world", 8, "hello "},
        {"abcdefghij", 5, "abcde"},
        {"hello world", 11, "hello world"},
        {"hello world", 6, "hello "},      // a blank right at the limit counts
        {"hello world", 5, "hello"},       // the blank lies beyond the limit
        {"ab\rcdefgh", 6, "ab\r"},
        {"a b c d", 6, "a b c "},          // the last break, not the first
        {" abcdef", 4, " abc"},            // a blank at the first position does not count
        {"ab cdef", 0, ""},
        {"ab cdef", -1, ""},
        {"", 3, ""},
        // Characters, not bytes: nothing splits "é".
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},
        {"\xc3\xa9t\xc3\xa9 long", 6, "\xc3\xa9t\xc3\xa9 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateAtWordBoundary(c.s, c.maxLen), c.cut) << '"' << c.s << "\" " << c.maxLen;
}

// The row with an empty text shows that both surrounding blanks are still written, which gives two
// in a row.
TEST(TextRoutinesTest, ReplaceCaptionSegment)
{
    const struct {
        const char* caption;
        const char* text;
        const char* replaced;
    } cases[] = {
        {"Client - Main Desk - Server", "Branch", "Client - Branch - Server"},
        // Everything between the first and the last "-" goes.
        {"Client - A - B - Server", "Branch", "Client - Branch - Server"},
        // One "-": the location goes in between.
        {"Client - Server", "Branch", "Client - Branch - Server"},
        {"Client-Server", "", "Client-  -Server"},
        {"Client", "Branch", "Client"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceCaptionSegment(c.caption, c.text), c.replaced) << c.caption;
}

// Gives each test an empty record of calls and undoes its changes to the process-wide formatter
// and format settings.
class AmountFormatTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The recording formatter captures this, so it has to be removed before the fixture is
        // destroyed; a later call would reach a dead object.
        SetCurrencyAmountFormatter(nullptr);
        SetFormatSettings(saved);
    }
    // Installs a formatter that notes its arguments and returns a fixed text. Tests that want the
    // fallback simply do not call it.
    void Record()
    {
        SetCurrencyAmountFormatter([this](const std::string& code, std::int64_t amount) {
            codes.push_back(code);
            amounts.push_back(amount);
            return "fmt";
        });
    }

    // Copied when the fixture is constructed, before a test body can change the settings.
    TFormatSettings saved = FormatSettings();
    std::vector<std::string> codes;
    std::vector<std::int64_t> amounts;
};

// The amounts are digits with a scale: {1250, 2} is 12.50 and arrives as 125000. {123456, 5} is
// 1.23456, or 12345.6 ten-thousandths, and arrives as 12346; {-123455, 5} is an exact half and
// goes to -12346.
TEST_F(AmountFormatTest, ControllerGetsFourDecimalFixedPoint)
{
    Record();
    const struct {
        TDecimalAmount amount;
        std::int64_t fixed;
    } cases[] = {
        {{1250, 2}, 125000},  {{5, 0}, 50000},         {{-199, 2}, -19900},
        {{123456, 5}, 12346}, {{-123455, 5}, -12346},  // rounded half away from zero
        {{4, 5}, 0},          {{0, 0}, 0},
    };
    for (const auto& c : cases) {
        amounts.clear();
        EXPECT_EQ(FormatCurrencyAmount(c.amount), "fmt");
        // ASSERT rather than EXPECT: without exactly one recorded call, reading amounts[0] below
        // could go past the end.
        ASSERT_EQ(amounts.size(), 1u);
        EXPECT_EQ(amounts[0], c.fixed) << c.amount.ToString();
    }
    amounts.clear();
    EXPECT_EQ(FormatCents(250), "fmt");
    EXPECT_EQ(FormatCents(-7), "fmt");
    // Hundredths become ten-thousandths by a factor of 100, so 250 arrives as 25000 and -7 as
    // -700.
    EXPECT_EQ(amounts, (std::vector<std::int64_t>{25000, -700}));
    // Always the default currency.
    for (const std::string& code : codes) EXPECT_EQ(code, "");
}

// The largest int64 times 100 and the smallest times 10000 do not fit in 64 bits.
TEST_F(AmountFormatTest, BeyondFixedPointRangeRaises)
{
    Record();
    EXPECT_THROW(FormatCents(std::numeric_limits<std::int64_t>::max()), EIntOverflow);
    EXPECT_THROW(FormatCurrencyAmount({std::numeric_limits<std::int64_t>::min(), 0}), EIntOverflow);
    // The error must come from the rescaling, before the controller is called with a wrapped
    // amount.
    EXPECT_TRUE(amounts.empty());
}

TEST_F(AmountFormatTest, WithoutControllerTwoDecimals)
{
    TFormatSettings comma = saved;
    // A comma makes the expected texts independent of the separator in force and proves that the
    // setting is used.
    comma.DecimalSeparator = ',';
    SetFormatSettings(comma);
    // {1005, 3} is 1.005, a half at the third decimal, and goes away from zero to 1,01; its
    // negative gives -1,01. {-99, 2} checks that the sign survives a whole part of zero.
    const struct {
        TDecimalAmount amount;
        const char* text;
    } cases[] = {
        {{1250, 2}, "12,50"}, {{5, 0}, "5,00"},     {{-99, 2}, "-0,99"},
        {{1005, 3}, "1,01"},  {{-1005, 3}, "-1,01"}, {{0, 0}, "0,00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCurrencyAmount(c.amount), c.text) << c.amount.ToString();

    // The smallest int64 has no positive counterpart in its own type, so this row fails if the
    // magnitude is taken with signed arithmetic. The 5 checks the zero put before a single digit.
    const struct {
        std::int64_t cents;
        const char* text;
    } cents[] = {
        {0, "0,00"}, {5, "0,05"}, {-250, "-2,50"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758,08"},
    };
    for (const auto& c : cents) EXPECT_EQ(FormatCents(c.cents), c.text) << c.cents;
}

}  // namespace
}  // namespace halvex
