/*
 * Checks which uses TSearchListBuilder offers for each kind, and in what order, when they come
 * from the built-in tables, the server's parameters or the INI attributes. The fixture feeds a
 * fake attribute manager and the test connection into a TSearchListSource. Each test sets
 * parameters or attributes first and then builds a new list, because a builder reads its sources
 * only while it is constructed.
 */
#include "client/opac/search/search_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/connection/connection.h"
#include "utilities/language/utility_routines.h"
#include "utilities/typed_list.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
using tp::TItem;

// Makes a new list from Attributes on every call, so a test can fill the vector after the fixture
// has been set up. Saving and deleting do nothing.
class TFakeAttributes : public IAttributeManager {
public:
    IListPtr GetAttributes() override
    {
        IListPtr list = TStdTypedListFactory::CreateList<IServerAttribute>();
        for (const auto& a : Attributes) list->Append(TServerAttributeFactory::CreateAttribute(a.Name, a.Value, a.Type));
        return list;
    }
    void SaveAttributes(const IListPtr&) override {}
    void DeleteAttributes() override {}

    struct TAttribute {
        std::string Name;
        int32_t Value;
        int32_t Type;
    };
    std::vector<TAttribute> Attributes;
};

// The lists read the builder's connection; the patron-format flag reads the
// current one, here the same server.
class SearchListsTest : public tp::TCurrentConnectionTest {
protected:
    // The INI attributes go in for every server kind, the system's own included, so it is the
    // builder's check of the kind that has to keep them out.
    TSearchListSource Source(std::uint8_t serverKind = 0)
    {
        TSearchListSource source;
        source.Parameters = &Connection;
        source.ServerKind = serverKind;
        source.Attributes = Ini;
        return source;
    }
    std::vector<int32_t> Uses(std::uint8_t kind, std::uint8_t serverKind = 0)
    {
        std::vector<int32_t> uses;
        // The builder needs a name here: GetItems returns a reference into it, and a temporary
        // would be destroyed before the loop reads the items.
        const TSearchListBuilder builder(Source(serverKind), kind);
        for (const TCodedName& item : builder.GetItems()) uses.push_back(item.Code);
        return uses;
    }
    // The built-in table's uses as a list offers them: a use the table has
    // twice (captioned alike by its use) once.
    static std::vector<int32_t> BuiltIn(int kind)
    {
        std::vector<int32_t> uses;
        for (const SearchTypeData& entry : GetSearchTypeTable(kind))
            if (std::find(uses.begin(), uses.end(), entry.Attribute) == uses.end()) uses.push_back(entry.Attribute);
        return uses;
    }

    std::shared_ptr<TFakeAttributes> Ini = std::make_shared<TFakeAttributes>();
};

TEST_F(SearchListsTest, WithoutTheServersTableTheBuiltInTablesAreListed)
{
    const TCodedNames keyword = TSearchListBuilder(Source(), skKeyword).GetItems();
    ASSERT_EQ(keyword.size(), 11u);
    // The expected caption joins a prefix for the kind with the use. Together with the size of 11,
    // the first and last entries pin both ends of the list.
    EXPECT_EQ(keyword[0], (TCodedName{"SearchAttributesKeyword1003", 1003}));
    EXPECT_EQ(keyword[10].Code, 63);
    for (int kind : {0, 2, 3}) EXPECT_EQ(Uses(static_cast<std::uint8_t>(kind)), BuiltIn(kind)) << kind;
    // The control numbers' "OCLC Number" and "Local Number" are both use 12,
    // captioned alike by their use: one entry.
    const std::vector<int32_t> control = Uses(skControlNumber);
    EXPECT_EQ(std::count(control.begin(), control.end(), 12), 1);
    EXPECT_TRUE(Uses(skHoldingsKeyword).empty());
    EXPECT_TRUE(Uses(skPatronKeyword).empty());
    // A parameter without rows counts as none.
    Connection.General({tp::Nested(10, {})});
    EXPECT_EQ(Uses(skBrowse), BuiltIn(0));
    // No connection at all.
    EXPECT_EQ(TSearchListBuilder(static_cast<TConnection*>(nullptr), skHeading).GetItems().size(), 6u);
}

TEST_F(SearchListsTest, TheServersTableListsItsRowsAndTheListedFlagOfTheKeywordKinds)
{
    // One row for each case of the listed flag: 1 is listed, 0 and a missing cell are not, the
    // text "1" counts as 1, and the use "x" does not convert, so that row drops out of every kind.
    const std::vector<TItem> rows = {TItem{1003, "a", 1}, TItem{4, "t", 0},  TItem{21, "s"},
                                     TItem{"x", "bad", 1}, TItem{1016, "g", "1"}, TItem{63, "nt", 1}};
    Connection.General({tp::Nested(10, rows), tp::Nested(11, rows), tp::Nested(12, rows), tp::Nested(15, rows),
                        tp::Nested(93, rows), tp::Nested(96, rows)});
    const std::vector<int32_t> listed = {1003, 1016, 63};
    // The keyword kinds lose 4 and 21 through the flag; the other kinds ignore column 2 and lose
    // only the row with "x".
    const std::vector<int32_t> all = {1003, 4, 21, 1016, 63};
    EXPECT_EQ(Uses(skBrowse), all);
    EXPECT_EQ(Uses(skKeyword), listed);
    EXPECT_EQ(Uses(skControlNumber), all);
    EXPECT_EQ(Uses(skHeading), all);
    EXPECT_EQ(Uses(skHoldingsKeyword), listed);
    EXPECT_EQ(Uses(skPatronKeyword), listed);
    EXPECT_EQ(TSearchListBuilder(Source(), skPatronKeyword).GetItems()[0].Name, "SearchAttributesPatronKeyword1003");
}

// Patron searches leave the lists in the patron format, from the server's
// table and from the built-in one alike.
TEST_F(SearchListsTest, ThePatronFormatTakesThePatronSearchesOut)
{
    auto without = [](std::vector<int32_t> uses, std::initializer_list<int32_t> gone) {
        for (int32_t use : gone) uses.erase(std::remove(uses.begin(), uses.end(), use), uses.end());
        return uses;
    };
    Connection.General({tp::Flat(185, 1)});
    EXPECT_EQ(Uses(skBrowse), without(BuiltIn(0), {2004}));
    // Use 12105 is not among those removed, so this line also holds that the built-in control
    // numbers do not contain it. The server's table below does.
    EXPECT_EQ(Uses(skControlNumber), without(BuiltIn(2), {12126, 12138}));
    EXPECT_EQ(Uses(skHeading), BuiltIn(3));
    // Calls of General add up: flag 185 is still on from the call above, and these two tables
    // still stand when the flag is cleared below.
    Connection.General({tp::Nested(10, {TItem{2004}, TItem{4}}), tp::Nested(12, {TItem{12105}, TItem{12126},
                                                                                 TItem{12138}, TItem{7}})});
    EXPECT_EQ(Uses(skBrowse), (std::vector<int32_t>{4}));
    EXPECT_EQ(Uses(skControlNumber), (std::vector<int32_t>{7}));
    Connection.General({tp::Flat(185, 0)});
    // With the flag off 2004 is back in its row's place, ahead of 4.
    EXPECT_EQ(Uses(skBrowse), (std::vector<int32_t>{2004, 4}));
}

TEST_F(SearchListsTest, AForeignServersIniAttributesFollowTheBrowseAndKeywordLists)
{
    // One attribute for each search type: 1 is keyword, 2 both, 0 browse, and -1 belongs to
    // neither list.
    Ini->Attributes = {{"Title (INI)", 4, 1}, {"Any (INI)", 1016, 2}, {"Call (INI)", 20, 0}, {"Odd", 7, -1}};
    EXPECT_EQ(Uses(skBrowse, skZ3950), [&] { auto u = BuiltIn(0); u.push_back(1016); u.push_back(20); return u; }());
    const TCodedNames keyword = TSearchListBuilder(Source(skZ3950), skKeyword).GetItems();
    // The 11 built-in entries and the two INI attributes of type 1 and 2.
    ASSERT_EQ(keyword.size(), 13u);
    EXPECT_EQ(keyword[11], (TCodedName{"Title (INI)", 4}));
    EXPECT_EQ(keyword[12], (TCodedName{"Any (INI)", 1016}));
    EXPECT_EQ(Uses(skControlNumber, skZ3950), BuiltIn(2));
    EXPECT_EQ(Uses(skHeading, skZ3950), BuiltIn(3));
    // The system's own server has no INI attributes.
    EXPECT_EQ(Uses(skKeyword), BuiltIn(1));
    // Asked directly, the builder returns only the INI part, without the built-in entries in
    // front. It also shows that a second foreign server kind is served.
    TNonStandardSearchBuilder builder(Source(skZ3950Version3), skKeyword);
    const TSearchConfigurations configurations = builder.GetConfigurations();
    ASSERT_EQ(configurations.size(), 2u);
    // The index is the place in the INI list, where "Any (INI)" is second after "Title (INI)".
    EXPECT_EQ(configurations[1]->GetIndex(), 1);
    EXPECT_EQ(configurations[1]->GetKind(), skKeyword);
}

}  // namespace
}  // namespace halvex
