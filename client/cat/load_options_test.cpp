// The load-option texts built from the user's "LoadOptions" settings.

#include "client/cat/load_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "utilities/charset_table.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {
namespace {

class LoadOptions : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/halvex-loadopt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("HALVEX_CONFIG_DIR", dir_.c_str(), 1);
        settings_ = std::make_unique<TLoadOptionsRegistryInterface>();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
    // Made once the store is the test's own.
    std::unique_ptr<TLoadOptionsRegistryInterface> settings_;
    TLoadOptionsBuilder builder_;
};

TEST_F(LoadOptions, WithEverySettingOffOnlyTheLabelOptionIsWritten) {
    for (int kind : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(builder_.BuildCommonLoadOptions('$', kind, true), "") << kind;
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$L 0 ");
    EXPECT_EQ(builder_.BuildBibLoadOptions('\x1f', false), "\x1fL0 ");
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', false, 0), "");
    EXPECT_EQ(builder_.BuildHoldingsLoadOptions('$'), "");
    EXPECT_EQ(builder_.BuildPatronLoadOptions('$'), "");
}

TEST_F(LoadOptions, OptionsComeInTheirOrderWithTheirSeparator) {
    settings_->SetCharacterSetOverride(true);
    settings_->SetDateEnteredFlagOverride(true);
    settings_->SetDateEnteredFlag(3);
    settings_->SetRecordStateOverride(true);
    settings_->SetRecordState(2);
    settings_->SetLoadOptionsFileOverride(true);
    settings_->SetLoadOptionsFile("general.opt");
    const std::string charset = std::to_string(TCharSetConverter::GetLoadCharacterSetNumber(2));
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "$d " + charset + " $l 3 $@ general.opt $b 2 ");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('\x1f', 2, false),
              "\x1f" "d" + charset + " \x1fl3 \x1f@general.opt \x1f" "b2 ");
    // The kind's own options file takes the general one's place.
    settings_->SetBibLoadOptionsFileOverride(true);
    settings_->SetBibLoadOptionsFile("bib.opt");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "$d " + charset + " $l 3 $b 2 ");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 3, true), "");

    settings_->SetBibHalvex949LabelOverride(true);
    settings_->SetBibDbActionOverride(true);
    settings_->SetBibDbAction(7);
    settings_->SetBibFRBRSplittingOverride(true);
    settings_->SetBibMove880Data(true);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$c 7 $f 1 $@ bib.opt $8 1 ");
    // Authority options always take the blank; a given action replaces the setting.
    settings_->SetAuthorityDbActionOverride(true);
    settings_->SetAuthorityDbAction(5);
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', false, 0), "$c 5 ");
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', true, 9), "$c 9 ");
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', true, -1), "");
}

TEST_F(LoadOptions, AListSettingBecomesOneOptionPerValue) {
    std::string options;
    AppendListOption("{1}{2}", 'x', '$', options, true);
    EXPECT_EQ(options, "$x {1} $x {2} ");
    options.clear();
    AppendListOption("{1}{2}", 'r', '\x1f', options, false);
    EXPECT_EQ(options, "\x1fr{1} \x1fr{2} ");
    settings_->SetPatronDuplicateTestsOverride(true);
    settings_->SetPatronDuplicateTests("{a}{b}{c}");
    EXPECT_EQ(builder_.BuildPatronLoadOptions('$'), "$x {a} $x {b} $x {c} ");
}

TEST_F(LoadOptions, ALocalOptionsFileIsTheWholeText) {
    const std::string file = dir_ + "/bib-local.opt";
    settings_->SetBibLocalOptionsFileOverride(true);
    settings_->SetBibLocalOptionsFile(file);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "");  // no such file
    std::ofstream(file, std::ios::binary) << "c 7\nx {1}\r\n";
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$# c 7\r\nx {1}");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 5, true), "");
}

TEST_F(LoadOptions, ATerminatorInAValueIsRefused) {
    settings_->SetBibShelfLocationOverride(true);
    settings_->SetBibShelfLocation(std::string("Main\x1d") + "Stacks");
    EXPECT_THROW(builder_.BuildBibLoadOptions('$', true), ELoadOptionsError);
    const std::string file = dir_ + "/holdings.opt";
    std::ofstream(file, std::ios::binary) << "c 1\x1e";
    settings_->SetHoldingsLocalOptionsFileOverride(true);
    settings_->SetHoldingsLocalOptionsFile(file);
    EXPECT_THROW(builder_.BuildHoldingsLoadOptions('$'), ELoadOptionsError);
}

}  // namespace
}  // namespace halvex
