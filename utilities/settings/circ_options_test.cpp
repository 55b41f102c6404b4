// The access options under the names the offline program reads.

#include "utilities/settings/circ_options.h"

#include <gtest/gtest.h>

#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

class CircOptionsTest : public testing_support::SettingsTest {};

TEST_F(CircOptionsTest, DefaultsAndTheStoredNames)
{
    TCircOptions options;
    EXPECT_TRUE(options.GetAccessByPrimaryPatronIDOption());
    EXPECT_FALSE(options.GetAccessByBothPatronIDsOption());
    EXPECT_FALSE(options.GetCkOutAccessByPrimaryPatronIdOption());
    EXPECT_FALSE(options.GetCkOutAccessByBothPatronIdsOption());
    EXPECT_FALSE(options.GetSkipZirpClientCheck());

    options.SetAccessByPrimaryPatronIDOption(false);
    options.SetAccessByBothPatronIDsOption(true);
    options.SetCkOutAccessByPrimaryPatronIdOption(true);
    options.SetCkOutAccessByBothPatronIdsOption(true);
    options.SetSkipZirpClientCheck(true);
    auto raw = Raw("CirculationOptions");
    for (const char* name : {"AccessByPrimaryPatonIDOption", "AccessByBothPatronIDsOption",
                             "CkOutAccessByPrimaryPatronIdOption", "CkOutAccessByBothPatronIdsOption",
                             "SkipZirpClientCheck"})
        EXPECT_TRUE(raw->ValueExists(name)) << name;
    EXPECT_TRUE(TCircOptions().GetAccessByBothPatronIDsOption());
    EXPECT_TRUE(TCircOptions().GetCkOutAccessByPrimaryPatronIdOption());
    EXPECT_FALSE(TCircOptions().GetAccessByPrimaryPatronIDOption());
    EXPECT_TRUE(TCircOptions().GetSkipZirpClientCheck());
}

}  // namespace
}  // namespace halvex
