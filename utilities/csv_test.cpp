#include "utilities/csv.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(CSVQuoting, QuotesAsRFC4180Asks) {
    struct {
        const char* value;
        const char* expected;
    } const cases[] = {
        {"a,b", "\"a,b\""},
        {"ab", "ab"},
        {"", ""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\r\nbreak", "\"line\r\nbreak\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        std::string v = c.value;
        TCSVQuoting::QuoteIfComma(v);
        EXPECT_EQ(v, c.expected) << c.value;
    }
}

TEST(CSVQuoting, RemoveCommas) {
    std::string v = "1,000,000";
    TCSVQuoting::RemoveCommas(v);
    EXPECT_EQ(v, "1000000");
}

}  // namespace
}  // namespace halvex
