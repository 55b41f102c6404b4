// The issue text of the bulk window's entries, and the linking number an
// issue's text gives: blank data, no pattern or a special issue stand as
// they are; a chronology-only pattern has no leading blanks.
#include "client/acqz/serials/bulk_serials_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

// The subfield delimiter as a one-character string. Joining it with + keeps it apart from the
// letter after it; written inside one literal, "\x1fa30" would take the hex digits a30 into the
// escape.
const std::string M(1, '\x1f');

TEST(BulkSerialsEntries, TheIssueDisplayFollowsItsPattern)
{
    // Enumeration captions sit in a and b, chronology in i and j. The captions "v." and "no." are
    // printed before their values, while the bracketed (year) and (month) are not, and month 12
    // becomes "Dec.".
    const std::unique_ptr<TMARCTag> numbered = TSerialsDisplayUtils::MakePatternTag(
        "20" + M + "81" + M + "av." + M + "bno." + M + "u12" + M + "vr" + M + "i(year)" + M + "j(month)" + M + "wm");
    const std::unique_ptr<TMARCTag> chronologyOnly =
        TSerialsDisplayUtils::MakePatternTag("20" + M + "82" + M + "a(year)" + M + "b(month)" + M + "wm");
    // The rows hold plain pointers into the two tags above, so those must outlive the loop. The
    // special row passes a real pattern to show that the flag alone leaves the data untouched.
    const struct {
        const char* name;
        std::string data;
        const TMARCTag* pattern;
        bool special;
        std::string display;
    } cases[] = {
        {"numbered", M + "a30" + M + "b12" + M + "i2025" + M + "j12", numbered.get(), false, "v. 30 no. 12   Dec. 2025"},
        {"chronology only", M + "a2026" + M + "b01", chronologyOnly.get(), false, "Jan. 2026"},
        {"blank", "   ", numbered.get(), false, "   "},
        {"no pattern", M + "a30" + M + "b12", nullptr, false, M + "a30" + M + "b12"},
        {"special", "BULK supplement", numbered.get(), true, "BULK supplement"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSerialsDisplayUtils::GetIssueDisplay(c.data, c.pattern, "English", c.special), c.display) << c.name;
}

TEST(BulkSerialsEntries, LinkingNumbersAndTheReceivedIssueMatch)
{
    // Blanks around a number are ignored, while empty text and text without a number both fall
    // back to 1.
    const struct {
        const char* text;
        int32_t link;
    } cases[] = {{"3", 3}, {" 2 ", 2}, {"", 1}, {"x", 1}};
    for (const auto& c : cases) EXPECT_EQ(BulkSerialsLinkingNumber(c.text), c.link) << "\"" << c.text << "\"";

    std::vector<IBulkSerialsReceivedIssuesPtr> received;
    for (int32_t id : {801, 802, 803})
        received.push_back(TBulkSerialsReceivedIssuesInterfaceFactory::CreateReceivedIssue(
            true, "", "", "5550-1", 140, 3, 1, id, false, 1));
    const auto found = std::find_if(received.begin(), received.end(), TBulkSerialsReceivedIssueIdMatch(802));
    // Stops the test on a miss, so the position is compared only for a real hit: 802 is the second
    // of the three ids, hence index 1.
    ASSERT_NE(found, received.end());
    EXPECT_EQ(found - received.begin(), 1);
    EXPECT_EQ(std::find_if(received.begin(), received.end(), TBulkSerialsReceivedIssueIdMatch(9)), received.end());
}

}  // namespace
}  // namespace halvex
