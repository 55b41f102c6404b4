// The member libraries of parameter 86: symbols and names in row order, the
// exact name lookup (the first of two equal symbols wins) and the tags.

#include "client/cat/library_members.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;

TEST(LibraryMembers, SymbolsNamesAndTagsOfTheParameterRows)
{
    tp::TFakeParameterSource source;
    source.Arrive(pkGeneral, {tp::Nested(kLibraryMembersParameter,
                                         {{"A1", "Alpha", 950}, {"B2", "Beta", 951}, {"B2", "Second Beta", 953}})});
    TLibraryMembersManager members(&source);
    ui::TStringList symbols, names;
    members.GetSymbols(symbols);
    members.GetNames(names);
    EXPECT_EQ(symbols.ToVector(), (std::vector<std::string>{"A1", "B2", "B2"}));
    EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"Alpha", "Beta", "Second Beta"}));
    const std::pair<const char*, const char*> lookups[] = {
        {"B2", "Beta"}, {"A1", "Alpha"}, {"b2", "b2"}, {"C3", "C3"}, {"", ""}};
    for (const auto& [symbol, name] : lookups) EXPECT_EQ(members.GetNameOfSymbol(symbol), name) << symbol;
    EXPECT_TRUE(members.HasTag(951));
    EXPECT_TRUE(members.HasTag(953));
    EXPECT_FALSE(members.HasTag(952));
}

TEST(LibraryMembers, WithoutTheParameterTheListIsEmpty)
{
    tp::TFakeParameterSource source;
    TLibraryMembersManager members(&source);
    ui::TStringList symbols;
    members.GetSymbols(symbols);
    EXPECT_EQ(symbols.GetCount(), 0);
    EXPECT_EQ(members.GetNameOfSymbol("A1"), "A1");
    EXPECT_FALSE(members.HasTag(0));
    // The list is read once: a parameter arriving later changes nothing.
    source.Arrive(pkGeneral, {tp::Nested(kLibraryMembersParameter, {{"A1", "Alpha", 950}})});
    EXPECT_EQ(members.GetNameOfSymbol("A1"), "A1");
    EXPECT_EQ(TLibraryMembersManager(&source).GetNameOfSymbol("A1"), "Alpha");
}

}  // namespace
}  // namespace halvex
