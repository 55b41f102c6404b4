/*
 * Runs texts through the formatter that the factory finds for a condition, so registration and
 * Handles are tested along with Format. The expected dates rely on a month/day/year short date and
 * a twelve-hour long time in FormatSettings. The describer and the currency formatter outlive a
 * single test, so both are reset: TearDown does it for the describer, the currency test for its
 * own.
 */
#include "client/parameters/addinfo_formatters.h"

#include <gtest/gtest.h>

#include "utilities/text_routines.h"

namespace halvex {
namespace {

class AddInfoFormattersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAddInfoFormatters(); }
    void TearDown() override { SetBlockCodeDescriber(nullptr); }

    static std::string Formatted(int condition, const std::string& addInfo) {
        return TSingleton<TAddInfoFormatterFactory>::Instance().FindFormatter(condition)->Format(addInfo);
    }
};

// The first four cases add one part at a time: date, hour, minute, second. The others stop at the
// length, digit, calendar, clock and zero checks.
TEST_F(AddInfoFormattersTest, DatesOfTheServerBecomeTheUsersDateTime) {
    struct {
        const char* AddInfo;
        const char* Shown;
    } cases[] = {
        {"20240131", "1/31/2024 12:00:00 AM"},
        {"2024013114", "1/31/2024 2:00:00 PM"},
        {"202401311405", "1/31/2024 2:05:00 PM"},
        {"20240131140509", "1/31/2024 2:05:09 PM"},
        {"ABC", "ABC"},
        {"2024013", "2024013"},
        {"2024AB31", "2024AB31"},              // no number: shown as it came
        {"20240231", "20240231"},              // no such day
        {"2024013125", "2024013125"},          // no such hour
        {"18991230", "18991230"},              // the zero date-time
    };
    for (const auto& c : cases) EXPECT_EQ(Formatted(4098, c.AddInfo), c.Shown) << c.AddInfo;
    for (int condition : {4105, 8002, 14015, 14036, 24026, 24040}) EXPECT_EQ(Formatted(condition, "20240131"), "1/31/2024 12:00:00 AM");
}

TEST_F(AddInfoFormattersTest, PatronBlockShowsDescriptionUntilDateAndNote) {
    SetBlockCodeDescriber([](const std::string& code) { return code == "17" ? "Overdue items" : code; });
    // A text of one line depends on Format padding the list to three.
    EXPECT_EQ(Formatted(4004, "17"), "Overdue items");
    EXPECT_EQ(Formatted(4004, "17\r\n20240131\r\nCall the desk"),
              "Overdue items - until 1/31/2024 12:00:00 AM - Call the desk");
    // The empty second line drops the end date but keeps the note in third place. This case also
    // splits at a bare line feed, the one before at CR LF.
    EXPECT_EQ(Formatted(4004, "18\n\nLost card"), "18 - Lost card");
    EXPECT_EQ(Formatted(4004, "17\nnot a date"), "Overdue items");
    SetBlockCodeDescriber(nullptr);
    EXPECT_EQ(Formatted(4004, "17"), "17");
}

TEST_F(AddInfoFormattersTest, TheDesksReadableParticularsTakeTheUsersFormats) {
    // The home currency as the user writes it.
    SetCurrencyAmountFormatter([](const std::string&, std::int64_t amount) {
        // The amount carries four decimals: 12.50 arrives as 125000, and dividing by 100 gives
        // 1250 cents, written 12,50. The remainder of a negative number is negative in C++, so the
        // part after the comma is taken from the absolute value.
        const std::int64_t cents = amount / 100;
        const std::int64_t part = (cents < 0 ? -cents : cents) % 100;
        return std::to_string(cents / 100) + "," + (part < 10 ? "0" : "") + std::to_string(part) + " \u20ac";
    });
    struct {
        int Condition;
        const char* AddInfo;
        const char* Shown;
    } cases[] = {
        {14003, "2020-01-01", "1/1/2020"},
        {14003, "2028-12-27", "12/27/2028"},
        {14002, "12.50", "12,50 \u20ac"},
        {14002, "1234.05", "1234,05 \u20ac"},
        {14002, "-3.00", "-3,00 \u20ac"},
        {14003, "2020-02-30", "2020-02-30"},  // no such day
        {14003, "20200101", "20200101"},
        {14002, "12.5", "12.5"},
        {14002, "twelve", "twelve"},
        {14002, ".50", ".50"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatted(c.Condition, c.AddInfo), c.Shown) << c.AddInfo;
    // EXPECT_EQ does not end the test on a mismatch, so this reset is reached even then.
    SetCurrencyAmountFormatter(nullptr);
}

TEST_F(AddInfoFormattersTest, OtherConditionsKeepTheirFormatters) {
    RegisterAddInfoFormatters();  // a second call adds nothing
    // 9999 and 4099 are in none of the three Handles lists, so the date must come back untouched,
    // even next door to 4098.
    EXPECT_EQ(Formatted(9999, "20240131"), "20240131");
    EXPECT_EQ(Formatted(4099, "20240131"), "20240131");
}

}  // namespace
}  // namespace halvex
