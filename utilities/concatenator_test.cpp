#include "utilities/concatenator.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(StringConcatenate, TrimsAndSkipsEmptyParts) {
    std::shared_ptr<IStringConcatenate> c = std::make_shared<TStringConcatenate>("; ");
    for (const char* part : {" x ", "", "\t\r\n", "y"}) c->Add(part);
    EXPECT_EQ(c->GetResult(), "x; y");
}

TEST(SpacedStringConcatenator, KeepsPartsUntrimmed) {
    TSpacedStringConcatenator c;
    for (const char* part : {"a", "", " b"}) c.Add(part);
    EXPECT_EQ(c.Text, "a  b");
}

}  // namespace
}  // namespace halvex
