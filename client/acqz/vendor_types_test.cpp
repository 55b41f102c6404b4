// The vendor types: the shipped file's fourteen supplier texts in tag
// order, a library's own file in its data folder first, and the system's
// texts without any file.
#include "client/acqz/vendor_types.h"

#include <gtest/gtest.h>

#include <fstream>

#include "utilities/data_path.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

TEST(VendorTypes, TheShippedListNamesTheSuppliersInTagOrder)
{
    const testing_support::TTemporaryUserFolders folders("vendortypes");
    // Read from the program's own data folder.
    ASSERT_TRUE(ResolveDataPath("acqz\\VendorTypes.txt").has_value());
    const std::vector<std::string> types = LoadVendorTypes();
    ASSERT_EQ(types.size(), 14u);
    EXPECT_EQ(types[0], "EDIFACT not supported");
    EXPECT_EQ(types[4], "Baker & Taylor");
    EXPECT_EQ(types[13], "Casalini");
}

TEST(VendorTypes, ALibrarysOwnFileComesFirst)
{
    const testing_support::TTemporaryUserFolders folders("vendortypes");
    // The folder's case need not match.
    std::ofstream(folders.MakeDataFolder("AcqZ") + "/vendortypes.txt")
        << "# ours\r\nNo EDIFACT\r\nStandard EDIFACT\r\nBlackwell's\r\n";
    EXPECT_EQ(LoadVendorTypes(), (std::vector<std::string>{"No EDIFACT", "Standard EDIFACT", "Blackwell's"}));
    std::ofstream(folders.DataFolder() + "/AcqZ/vendortypes.txt") << "# nothing\n";
    EXPECT_EQ(LoadVendorTypes().size(), 14u);
}

}  // namespace
}  // namespace halvex
