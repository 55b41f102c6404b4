// The film archive's end numbers: a holdings record that asks gets the next
// number of its status, format and location, and stops asking.

#include "server/serials/archive_end_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "server/serials/archive_levels.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

std::string Copy(int64_t title, const std::string& shelfMark, bool asks)
{
    TIsoRecord record;
    record.Leader = "00000nx   2200000un 4500";
    record.Fields.push_back({"004", std::to_string(title)});
    record.Fields.push_back({"852", DataField("41", {{'3', "Reel 1"}, {'a', "XrOmVD"}, {'j', shelfMark}, {'x', "Desk"}})});
    if (asks) record.Fields.push_back({"999", DataField("  ", {{'a', kEndNumberNeeded}})});
    return BuildIso(record);
}

TEST(ArchiveEndNumbers, EachStatusFormatAndLocationCountsOnItsOwn)
{
    testing::TTestServer server;
    TCatalogue& catalogue = server.Catalogue();
    const TDemoArchiveLevels demo = AddDemoArchiveLevels(catalogue);
    const auto assigned = [&](const std::string& shelfMark, bool asks = true) {
        const std::string iso = AssignArchiveEndNumber(catalogue, Copy(demo.Title, shelfMark, asks));
        catalogue.StoreHoldings(-1, iso);
        const auto record = ParseIso(iso);
        EXPECT_TRUE(record && !record->Find("999")) << shelfMark;
        return record ? record->Subfield("852", 'j') : std::string();
    };
    // The demo's viewing copy has "V___/VHS/Viewing room/" (no number yet).
    EXPECT_EQ(assigned("V___/VHS/Viewing room"), "V___/VHS/Viewing room/1");
    EXPECT_EQ(assigned("V___/VHS/Viewing room"), "V___/VHS/Viewing room/2");
    EXPECT_EQ(assigned("V___/VHS/Vault A"), "V___/VHS/Vault A/1");
    EXPECT_EQ(assigned("V___/VHS/Viewing room/9", false), "V___/VHS/Viewing room/9");
    EXPECT_EQ(assigned("V___/VHS/Viewing room"), "V___/VHS/Viewing room/10");
    // The other subfields stay as they were.
    const auto record = ParseIso(AssignArchiveEndNumber(catalogue, Copy(demo.Title, "V___/16_/Vault A", true)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Find("852")->Data, DataField("41", {{'3', "Reel 1"}, {'a', "XrOmVD"}, {'j', "V___/16_/Vault A/1"},
                                                          {'x', "Desk"}}));
    // A record that does not ask is stored as it came.
    const std::string plain = Copy(demo.Title, "V___/16_/Vault A", false);
    EXPECT_EQ(AssignArchiveEndNumber(catalogue, plain), plain);
}

}  // namespace
}  // namespace halvex::server
