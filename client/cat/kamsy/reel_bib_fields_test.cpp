// The reel level's field model.

#include "client/cat/kamsy/reel_bib_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace halvex {
namespace {

// Flattens a list into "code=description" strings so that one comparison covers content, order and
// length. An item lacking the value interface becomes "?", which fails the comparison instead of
// dereferencing null.
std::vector<std::string> Entries(const IListPtr& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->Count(); ++i) {
        const auto value = Supports<IReelBibListValue>(list->GetItem(i));
        out.push_back(value ? value->GetCode() + "=" + value->GetDescription() : "?");
    }
    return out;
}

TEST(ReelBibFields, ANewModelIsEmptyWithTheReelNumberEditable)
{
    TReelBibFields fields;
    EXPECT_TRUE(fields.GetReelNumberEditable());
    EXPECT_FALSE(fields.GetDerivedFromFootage());
    EXPECT_FALSE(fields.GetApproximate());
    EXPECT_FALSE(fields.GetBurntInTimecode());
    EXPECT_EQ(fields.GetTitle(), "");
    EXPECT_EQ(fields.GetHostReelHoldingsId(), "");
    // Relationships are checked here as well, although the adder table in the next test leaves
    // them out because their adder takes three strings.
    const std::vector<IListPtr> lists = {fields.GetStockTypes(), fields.GetSoundSilent(), fields.GetColourTypes(),
                                         fields.GetBaseTypes(),  fields.GetTintTones(),   fields.GetColourMethods(),
                                         fields.GetRelationships()};
    for (const IListPtr& list : lists) {
        // ASSERT rather than EXPECT, since Count() on a null list would crash the test.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), 0);
    }
}

TEST(ReelBibFields, EachAdderFillsItsOwnListKeepingDuplicatesInOrder)
{
    struct TCase {
        const char* Name;
        // Holds a pointer to a member function; std::function passes the model as its first
        // argument.
        std::function<void(TReelBibFields&, const std::string&, const std::string&)> Add;
        std::function<IListPtr(const TReelBibFields&)> Get;
    };
    const TCase cases[] = {
        {"stock", &TReelBibFields::AddStockType, &TReelBibFields::GetStockTypes},
        {"sound", &TReelBibFields::AddSoundSilent, &TReelBibFields::GetSoundSilent},
        {"colour", &TReelBibFields::AddColourType, &TReelBibFields::GetColourTypes},
        {"base", &TReelBibFields::AddBaseType, &TReelBibFields::GetBaseTypes},
        {"tint", &TReelBibFields::AddTintTone, &TReelBibFields::GetTintTones},
        {"method", &TReelBibFields::AddColourMethod, &TReelBibFields::GetColourMethods},
    };
    for (const TCase& c : cases) {
        TReelBibFields fields;
        // Fetched before anything is added, so the later comparison also proves that the getter
        // hands out the live list and not a snapshot.
        const IListPtr live = c.Get(fields);
        c.Add(fields, "A", "first");
        c.Add(fields, "A", "first");
        // An empty code must not cause the entry to be dropped: it reads back as "=read back".
        c.Add(fields, "", "read back");
        EXPECT_EQ(Entries(live), (std::vector<std::string>{"A=first", "A=first", "=read back"})) << c.Name;
        // Each case is told from the others by its address in the array, so the sum covers the
        // five remaining lists and must stay 0.
        int others = 0;
        for (const TCase& other : cases)
            if (&other != &c) others += other.Get(fields)->Count();
        EXPECT_EQ(others, 0) << c.Name;
    }
}

TEST(ReelBibFields, ValuesAndLinks)
{
    // Starts with an empty code to show that SetCode fills it in later and leaves the description
    // alone.
    auto value = TReelBibListValueFactory::CreateValue("", "Colour");
    value->SetCode("CT_COLOUR");
    EXPECT_EQ(value->GetCode(), "CT_COLOUR");
    EXPECT_EQ(value->GetDescription(), "Colour");

    TReelBibFields fields;
    fields.AddRelationship("Title", "The harbour", "(XrOmVD)812");
    fields.AddRelationship("Accession", "Donation 1998", "(XrOmVD)800");
    const IListPtr links = fields.GetRelationships();
    ASSERT_EQ(links->Count(), 2);
    // Index 1 is the link added last, so links keep the order in which they were added.
    const auto second = Supports<IReelBibRelationshipField>(links->GetItem(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRelationship(), "Accession");
    EXPECT_EQ(second->GetTitle(), "Donation 1998");
    EXPECT_EQ(second->GetControlNumber(), "(XrOmVD)800");
}

}  // namespace
}  // namespace halvex
