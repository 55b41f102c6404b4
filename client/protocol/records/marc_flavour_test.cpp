// The MARC flavour from a connection's parameters 48 and 49, with a fake
// connection standing in for the server's configuration.

#include "client/protocol/records/marc_flavour.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace halvex {
namespace {

// Answers from a fixed map, so a number missing from the map plays a server without that
// parameter, and an empty string plays one that has it without a usable value.
class TFakeConnection : public IMARCFlagConnection {
public:
    TFakeConnection(std::map<int, std::string> parameters, std::string syntax)
        : parameters_(std::move(parameters)), syntax_(std::move(syntax)) {}
    bool GetConfigurationParameter(int number, std::string& value) override {
        auto found = parameters_.find(number);
        if (found == parameters_.end()) return false;
        value = found->second;
        return true;
    }
    std::string GetPreferredRecordSyntax() override { return syntax_; }

private:
    std::map<int, std::string> parameters_;
    std::string syntax_;
};

// One row: what the fake connection holds, then the flag, sub-flag, format code and multi-format
// answer expected from it.
struct TFlagCase {
    const char* name;
    std::map<int, std::string> parameters;
    std::string syntax;
    int flag, subFlag, format;
    bool multi;
};

// The rows pin the precedence: with {48, "0"} the UNIMARC syntax is ignored and the flag stays 0,
// and "x1" counts as present too, giving 0 and not 1. A sub-flag of 6 without parameter 48 still
// yields format 6, since the syntax there leaves the flag at 0.
const TFlagCase kCases[] = {
    {"UnimarcBySyntax", {}, "1.2.840.10003.5.1", 1, 0, 7, false},
    {"CatmarcBySyntax", {}, "1.2.840.10003.5.22", 5, 0, 8, false},
    {"OtherSyntax", {}, "1.2.840.10003.5.10", 0, 0, 0, false},
    {"ParameterBeatsSyntax", {{48, "0"}}, "1.2.840.10003.5.1", 0, 0, 0, false},
    {"UnimarcWithUnimarcAuthorities", {{48, "1"}, {49, "7"}}, "", 1, 7, 9, false},
    {"UnimarcWithMARC21Authorities", {{48, "1"}, {49, "6"}}, "", 1, 6, 7, false},
    {"IssnRegister", {{48, "0"}, {49, "6"}}, "", 0, 6, 6, false},
    {"Catmarc", {{48, "5"}, {49, "6"}}, "", 5, 6, 8, false},
    {"MultiFormat", {{48, "9"}}, "", 9, 0, 0, true},
    {"SubFlagWithoutFlag", {{49, "6"}}, "1.2.840.10003.5.25", 0, 6, 6, false},
    {"NotANumber", {{48, "x1"}, {49, ""}}, "1.2.840.10003.5.1", 0, 0, 0, false},
};

class MARCFlag : public ::testing::TestWithParam<TFlagCase> {};

TEST_P(MARCFlag, FlagSubFlagAndFormat) {
    const TFlagCase& c = GetParam();
    const TMARCFlag flag(std::make_shared<TFakeConnection>(c.parameters, c.syntax));
    EXPECT_EQ(flag.GetMARCFlag(), c.flag);
    EXPECT_EQ(flag.GetSubFlag(), c.subFlag);
    EXPECT_EQ(flag.GetRecordFormat(), c.format);
    EXPECT_EQ(flag.IsMultiFormat(), c.multi);
}

// The name column becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MARCFlag, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MARCFlagConnection, NilConnectionAndRegistrationOffice) {
    const TMARCFlag none(nullptr);
    EXPECT_EQ(none.GetMARCFlag(), 0);
    EXPECT_EQ(none.GetRecordFormat(), 0);

    // Holds only while no source is set, so this check has to precede the registration below.
    EXPECT_FALSE(TMARCFlag::IsRegistrationOffice());
    std::shared_ptr<IMARCFlagConnection> current;
    // The lambda captures current by reference, so later assignments take effect without
    // registering again.
    TMARCFlag::SetCurrentConnectionSource([&] { return current; });
    EXPECT_FALSE(TMARCFlag::IsRegistrationOffice());
    current = std::make_shared<TFakeConnection>(std::map<int, std::string>{{48, "0"}, {49, "8"}}, "");
    EXPECT_TRUE(TMARCFlag::IsRegistrationOffice());
    current = std::make_shared<TFakeConnection>(std::map<int, std::string>{{48, "1"}, {49, "8"}}, "");
    EXPECT_FALSE(TMARCFlag::IsRegistrationOffice());
    // The source outlives this test, so it is removed before the captured local goes out of scope.
    TMARCFlag::SetCurrentConnectionSource(nullptr);
}

// Plain numbers hold both numberings fixed: code 6 is format 1, and code 7 is format 4.
TEST(MARCFlagConnection, FormatCodesTurnIntoFormatNumbers) {
    EXPECT_EQ(TMARCFlag::FormatCodeToFormatNumber(0), 0);
    EXPECT_EQ(TMARCFlag::FormatCodeToFormatNumber(6), 1);
    EXPECT_EQ(TMARCFlag::FormatCodeToFormatNumber(7), 4);
    EXPECT_EQ(TMARCFlag::FormatCodeToFormatNumber(8), 2);
    EXPECT_EQ(TMARCFlag::FormatCodeToFormatNumber(9), 5);
}

}  // namespace
}  // namespace halvex
