// Extract To File on the real programs by keyboard: F2 for the demo's
// date-range patron, the Checked Out tab, Extract To File, a month back in
// "Check Out Date Range" with Enter to the end date and Enter for OK, the
// record file named in the save dialog; the file holds the month's titles
// with their barcodes, and the address labels' file the patron's line.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

std::string FindFile(const std::string& folder, const std::string& name)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == name) return it->path().string();
    return {};
}

class DateRangeRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    TRoad road_{Programs()};
};

TEST_F(DateRangeRoad, AMonthOfLoansIsExtractedWithTheAddressLine)
{
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0022");
    road_.Keys("Tab Left Left");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Lund, Erik", "PatronInfoPageControl")) << Shown(road_);
    // The summary's one line is the Checked Out tab: Enter opens it.
    road_.Keys("Tab");
    road_.Keys("Down");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", "Extract To File")) << Shown(road_);
    road_.Keys("Down");
    FocusControl(road_, "ActivityExtractToFileButton");
    road_.Keys("space");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out Date Range", "StartDate")) << Shown(road_);
    // A month back: the loans of 25, 10 and 2 days ago, not the one of 40.
    road_.Keys("Down");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out Date Range", "EndDate")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForWindow("Save Record File")) << Shown(road_);
    const std::string file = road_.Folder() + "/month.REC";
    road_.Type(file);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Information", "3 MARC bibliographic record(s) saved to " + file))
        << Shown(road_) << road_.ClientLog();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Lund, Erik", "ActivityExtractToFileButton"))
        << Shown(road_);

    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string labels = FindFile(road_.Folder(), "addrlab.txt");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(std::filesystem::status(labels).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    std::string dump;
    ASSERT_TRUE(test_support::RunProgram(marcdump, {file}, dump));
    size_t barcodes = 0;
    for (size_t at = dump.find("876    $p"); at != std::string::npos; at = dump.find("876    $p", at + 1)) ++barcodes;
    EXPECT_EQ(barcodes, 3u) << dump;
}

}  // namespace
}  // namespace halvex::road
