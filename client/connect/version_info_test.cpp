#include "client/connect/version_info.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;

TEST(VersionInfo, CompatibilityNumberIsTheLastOfAtLeastThreeTokens)
{
    struct TCase {
        const char* Version;
        const char* Number;
    };
    const TCase cases[] = {
        {"10.0-2-188", "188"},
        {"10.0-188", "188"},   // 10.0, "-", 188
        {"10.0 SP 188", "188"},
        {"188", ""},
        {"10.0-x-18a", ""},
        {"10.0-188-", ""},     // the last token is "-"
        {"", ""},
        {"16.1 SP4(16.1.SP3-43-g007aa6b)-188", "188"},
        {"16.1-187", "187"},
        {"10.0\t-\t42", "42"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Version);
        EXPECT_EQ(TVersionInfo::ExtractCompatibilityNumber(c.Version), c.Number);
    }
    EXPECT_EQ(TVersionInfo::GetVersionString(), "16.1 SP4(16.1.SP3-43-g007aa6b)-188");
    EXPECT_TRUE(TVersionInfo::IsCompatible(TVersionInfo::GetVersionString()));
}

class VersionCheckTest : public testing::TUiTest {
protected:
    testing_support::TLanguageFixture fixture;  // a settings store of its own
};

TEST_F(VersionCheckTest, MismatchWarnsAndRefusesAndForeignServersPass)
{
    const std::string warning =
        "You are using client version 16.1 SP4(16.1.SP3-43-g007aa6b)-188 and server version 16.1-187.  A version "
        "mismatch can possibly damage the database.";
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, warning);
    EXPECT_FALSE(TVersionInfo::CheckServerVersion("16.1-187", false));
    EXPECT_TRUE(TVersionInfo::CheckServerVersion("16.1-187", true));
    EXPECT_TRUE(TVersionInfo::CheckServerVersion("whatever", true));
    EXPECT_TRUE(TVersionInfo::CheckServerVersion("10.0-2-188", false));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].buttons, mbOK);
}

TEST_F(VersionCheckTest, ServerWithoutNumberFollowsTheVersionPromptSetting)
{
    // Missing counts as true: refused with the warning.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "");
    EXPECT_FALSE(TVersionInfo::CheckServerVersion("Halvex (none)", false));
    TVersionPromptRegistryInterface().SetVersionPrompt(false);
    EXPECT_TRUE(TVersionInfo::CheckServerVersion("Halvex (none)", false));
    TVersionPromptRegistryInterface().SetVersionPrompt(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "");
    EXPECT_FALSE(TVersionInfo::CheckServerVersion("Halvex (none)", false));
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

}  // namespace
}  // namespace halvex
