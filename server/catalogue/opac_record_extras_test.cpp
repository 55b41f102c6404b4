// The View Record demo title on the stand-in: its five holdings and 50
// items, and the extras its OPAC record carries in each element set.

#include "server/catalogue/opac_record_extras.h"

#include <gtest/gtest.h>

#include <map>

#include "server/catalogue.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// Top-level elements of an OPAC record by tag (tag type 4).
std::map<int64_t, int> ExtrasByTag(const TBERValue& list)
{
    std::map<int64_t, int> tags;
    for (const TBERValue& element : list.Items())
        if (element[0].GetInt() == 4) ++tags[element[1].GetAlternative().GetInt()];
    return tags;
}

bool ExtrasArchiveFlag(const TBERValue& list)
{
    for (const TBERValue& element : list.Items())
        if (element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == 60)
            return element[3].GetAlternative().GetBool();
    return false;
}

TEST(OPACRecordExtras, TheDemoTitleCarriesItsExtrasAndOtherTitlesNone)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "extras.db").string());
    const int64_t before = catalogue.GetRecordCount();
    const int64_t title = AddDemoRecordViewTitles(catalogue);
    ASSERT_GT(title, 0);
    EXPECT_EQ(catalogue.GetRecordCount(), before + 3);  // the title, the authority, the note
    const TTitleCopies copies = catalogue.GetCopies(title);
    EXPECT_EQ(copies.Holdings.size(), static_cast<size_t>(kRecordViewDemoHoldings));
    EXPECT_EQ(copies.Items.size(), static_cast<size_t>(kRecordViewDemoItems));

    const struct {
        const char* Set;
        int Xml, Statuses, Circulars, Shipments;
    } cases[] = {{"F", 1, 1, 2, 2}, {"FA", 1, 1, 2, 2}, {"B", 1, 0, 0, 0}, {"I1-5", 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Set);
        const TBERValue list = OPACRecord(catalogue.GetRecord(title), copies, *ParseElementSetName(c.Set));
        std::map<int64_t, int> tags = ExtrasByTag(list);
        EXPECT_EQ(tags[211], c.Xml);
        EXPECT_EQ(tags[100], c.Statuses);
        EXPECT_EQ(tags[203], c.Circulars);
        EXPECT_EQ(tags[217], c.Shipments);
        if (c.Xml) {
            EXPECT_EQ(tags[60], 1);
            EXPECT_TRUE(ExtrasArchiveFlag(list));
        }
    }
    // Any other title: the flag stays false and nothing is added.
    const int64_t other = catalogue.StoreRecord(-1, catalogue.GetRecord(title + 2));
    ASSERT_GT(other, 0);
    const TBERValue plain = OPACRecord(catalogue.GetRecord(other), catalogue.GetCopies(other),
                                       *ParseElementSetName("F"));
    std::map<int64_t, int> tags = ExtrasByTag(plain);
    EXPECT_EQ(tags[211] + tags[100] + tags[203] + tags[217], 0);
    EXPECT_FALSE(ExtrasArchiveFlag(plain));
}

}  // namespace
}  // namespace halvex::server
