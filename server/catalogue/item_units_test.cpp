// The item units search database as yaz-client sees it, and the value
// comparison its ranges use.

#include <gtest/gtest.h>

#include "server/item_records.h"
#include "server/catalogue/item_units.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::TTestServer;

// The tests share one server and one demo serial, built once for the suite. They only search, so
// they can run in any order; a test that stored items would change the hit counts of the others.
class ItemUnitsYaz : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new TTestServer();
        serial_ = AddDemoUnitsSerial(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // Each call is a new yaz-client session and returns what it printed. The auth command precedes
    // the open because the client sends the login in its Init request, and the base and record
    // syntax must be set before the search.
    static std::string Run(const std::string& commands)
    {
        return testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                     "\nbase DEFAULT-UNITS_SEARCH\nformat 1.2.840.10003.5.105\n" + commands)
            .Output;
    }
    static std::string Title() { return std::to_string(serial_.Title); }
    static inline TTestServer* server_ = nullptr;
    static inline TDemoUnitsSerial serial_;
};

// Volume 1 has three years of five copies, hence 15 hits. The first record shown is the first item
// stored, from 2023.
TEST_F(ItemUnitsYaz, ATitleAndAnEnumerationFindThatVolumesItems)
{
    const std::string found = Run("find @and @attr 1=12101 " + Title() + " @attr 1=12150 @attr 2=3 1\nshow 1");
    EXPECT_NE(found.find("Number of hits: 15"), std::string::npos) << found;
    EXPECT_NE(found.find("(4,1) " + std::to_string(serial_.Items[0])), std::string::npos) << found;
    EXPECT_NE(found.find("(4,7) 2023"), std::string::npos) << found;
    EXPECT_NE(found.find("(4,8) 1"), std::string::npos) << found;
}

TEST_F(ItemUnitsYaz, RangesAndRelationsOfTheChronology)
{
    struct TCase {
        std::string Query;
        int Hits;
    };
    // Each year has ten items, five copies in two volumes. Two years match 2024 or later and two
    // match 2024 or earlier; both conditions together leave 2024 alone.
    const TCase cases[] = {
        {"@attr 1=12151 @attr 2=4 2024", 20},
        {"@attr 1=12151 @attr 2=2 2024", 20},
        {"@and @attr 1=12151 @attr 2=4 2024 @attr 1=12151 @attr 2=2 2024", 10},
        {"@attr 1=12151 @attr 2=3 1999", 0},
    };
    for (const TCase& c : cases) {
        const std::string found = Run("find @and @attr 1=12101 " + Title() + " " + c.Query);
        EXPECT_NE(found.find("Number of hits: " + std::to_string(c.Hits)), std::string::npos) << c.Query << found;
    }
    // The word "none" gives no title number, so the search ends in condition 108 instead of zero
    // hits.
    const std::string refused = Run("find @and @attr 1=12101 none @attr 1=12150 1");
    EXPECT_NE(refused.find("108"), std::string::npos) << refused;
}

TEST(ItemUnitsCompare, DigitsCompareAsNumbersAndTextWithoutCase)
{
    EXPECT_LT(CompareUnitsValue("9", "10"), 0);
    EXPECT_EQ(CompareUnitsValue("007", "7"), 0);
    // By bytes the capital S would sort before the small a; lower case turns that round.
    EXPECT_GT(CompareUnitsValue("Spring", "autumn"), 0);
    EXPECT_EQ(CompareUnitsValue("Index", "index"), 0);
    EXPECT_LT(CompareUnitsValue("10a", "9"), 0);  // not all digits: as text
}

}  // namespace
}  // namespace halvex::server
