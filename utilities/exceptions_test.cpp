/*
 * Checks the exact wording of a described exception, and that a failed assertion keeps its bare
 * text apart from the full message.
 */
#include "utilities/exceptions.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(Exceptions, DescribeNamesTheClassAndMessage) {
    EConvertError e("'x' is not a valid integer value");
    EXPECT_EQ(DescribeException(e),
              "Exception EConvertError has been raised: 'x' is not a valid integer value");
}

TEST(Exceptions, AssertionCarriesTextUnitAndLine) {
    try {
        HX_ASSERT(1 + 1 == 3, "TSingleton: singleton list is missing");
        FAIL() << "assertion did not fire";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "TSingleton: singleton list is missing");
        // __FILE__ may begin with a directory, so only the file name's end is sought.
        EXPECT_NE(e.Message().find("exceptions_test.cpp, line "), std::string::npos);
    }
}

}  // namespace
}  // namespace halvex
