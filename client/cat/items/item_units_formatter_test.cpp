// The units text of an item and of list values, with a display that shows
// which 853 field it was given.

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

// Writes the pattern's $8 with the values, so that a test sees the field used.
class TItemUnitsTestDisplay : public ISerialsUnitsDisplay {
public:
    // Joins the values with dots and puts the $8 in front: "12" and "3" under link 1 give
    // "1:12.3". No values give no prefix either, so the formatter sees an empty enumeration.
    std::string EnumerationText(const TMARCTag& pattern, const std::vector<std::string>& enumeration,
                                const std::vector<std::string>&, const std::string& language) override
    {
        Language = language;
        std::string text;
        for (const std::string& value : enumeration) text += (text.empty() ? "" : ".") + value;
        return text.empty() ? "" : pattern.GetSubfield('8', 0) + ":" + text;
    }
    std::string ChronologyText(const TMARCTag&, const std::vector<std::string>& chronology,
                               const std::vector<std::string>&, const std::string&) override
    {
        return chronology.empty() ? "" : "(" + chronology[0] + ")";
    }
    // The language name last passed to EnumerationText; ChronologyText does not record its own.
    std::string Language;
};

// Adds one 853 per link in the order given, alike but for $8; an empty list gives a record without
// any 853.
TPartialPtr<TMARCRec> ItemUnitsHoldings(const std::vector<std::string>& links)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    for (const std::string& link : links) record->InsertTag("853", "20", "\\8 " + link + " \\a v. \\b no.");
    return record;
}

class ItemUnitsFormatter : public ::testing::Test {
protected:
    void SetUp() override { SetSerialsUnitsDisplay(display_); }
    // The display is shared by the whole program, so without this later tests would still format
    // with the test's one.
    void TearDown() override { SetSerialsUnitsDisplay(nullptr); }
    // Starting from "kept" shows whether GetUnitsText wrote at all; an empty start would look the
    // same as a cleared text.
    std::string Text(TItemUnitsFormatter& formatter, std::string before = "kept")
    {
        formatter.GetUnitsText(before);
        return before;
    }
    std::shared_ptr<TItemUnitsTestDisplay> display_ = std::make_shared<TItemUnitsTestDisplay>();
};

TEST_F(ItemUnitsFormatter, ItemModeByUnitsType)
{
    // Link 1 is neither first nor last, so finding it takes a real match, and "x" shows that a $8
    // without a number is passed over.
    const TPartialPtr<TMARCRec> holdings = ItemUnitsHoldings({"x", "2", "1", "3"});
    const struct {
        const char* Name;
        int Type;
        int Link;
        std::vector<std::string> Enumeration, Chronology;
        std::string Text;
    } cases[] = {
        {"none, whatever the values", 0, 1, {"12"}, {"2024"}, ""},
        {"free text", 2, 1, {"12"}, {}, "Index volume"},
        {"the matching field", 1, 1, {"12", "3"}, {"2024"}, "1:12.3   (2024)"},
        {"no match: the last field", 1, 9, {"12"}, {"2024"}, "3:12   (2024)"},
        {"no enumeration: no leading blanks", 1, 1, {}, {"2024"}, "(2024)"},
        {"another type leaves the text", 7, 1, {"12"}, {}, "kept"},
    };
    for (const auto& c : cases) {
        TItemRecord item;
        item.SetUnitsType(c.Type);
        item.SetPatternLink(c.Link);
        // Set in every case, so the free text must show up only where the type asks for it.
        item.SetUnits("Index volume");
        item.SetEnumerationValues(c.Enumeration);
        std::vector<std::string> chronology = c.Chronology;
        item.SetChronologyValues(chronology);
        // With the record given no fetch is tried, so the connection can be nullptr.
        TItemUnitsFormatter formatter(&item, nullptr, holdings.get());
        EXPECT_EQ(Text(formatter), c.Text) << c.Name;
    }
}

TEST_F(ItemUnitsFormatter, WithoutAPatternTheTextIsEmpty)
{
    TItemRecord item;
    item.SetUnitsType(1);
    item.SetEnumerationValues({"12"});
    // Under a title nothing is fetched; under a holdings record there is no connection.
    for (const int parentType : {101, 104}) {
        item.SetParentRecordType(parentType);
        item.SetParentRecordID(5);
        TItemUnitsFormatter formatter(&item, nullptr, nullptr);
        EXPECT_EQ(Text(formatter), "") << parentType;
    }
    // The item still has parent type 104 from the loop, but a given record rules out a fetch.
    // Without an 853 in it there is no last field to fall back on.
    const TPartialPtr<TMARCRec> no853 = ItemUnitsHoldings({});
    TItemUnitsFormatter formatter(&item, nullptr, no853.get());
    EXPECT_EQ(Text(formatter), "");
}

TEST_F(ItemUnitsFormatter, ListModeUsesTheGivenValuesAndLanguage)
{
    const TPartialPtr<TMARCRec> holdings = ItemUnitsHoldings({"1", "2"});
    // Link 2 picks the second field. The holdings id 0 plays no part, because the record is given.
    auto formatter = TItemUnitsFormatter::CreateForList({"4"}, {}, {"1999"}, {}, holdings.get(), nullptr, 0, 2);
    formatter->SetLanguage("Swedish");
    EXPECT_EQ(Text(*formatter), "2:4   (1999)");
    EXPECT_EQ(display_->Language, "Swedish");
}

TEST(ItemUnitsPlainDisplay, CaptionsBeforeTheirValues)
{
    // This test runs outside the fixture, so it selects the plain display itself.
    SetSerialsUnitsDisplay(nullptr);
    const TPartialPtr<TMARCRec> holdings = ItemUnitsHoldings({"1"});
    TItemRecord item;
    item.SetUnitsType(1);
    item.SetPatternLink(1);
    item.SetEnumerationValues({"12", "3"});
    std::vector<std::string> chronology{"2024", "5"};
    item.SetChronologyValues(chronology);
    TItemUnitsFormatter formatter(&item, nullptr, holdings.get());
    std::string text;
    formatter.GetUnitsText(text);
    // Level 0 takes "v." from $a and level 1 "no." from $b. The plain display joins chronology
    // values unchanged, so the 05 expected for 5 has to come from the item's own list.
    EXPECT_EQ(text, "v. 12 no. 3   2024 05");
}

}  // namespace
}  // namespace halvex
