/*
 * Checks the filters' query trees as prefix-notation text. The fixture installs the filter
 * factory, opens a connection in a handler and takes the filter object that the connection
 * received; parameters stored in the connection then feed the bibliographic filters. Applied() is
 * the common path: it builds a query holding one leaf, lets an operation add its nodes and returns
 * the whole tree as text, so a test sees both what was added and where. A second fixture at the
 * end covers the loaders, which read the current connection instead of a filter object.
 */
#include "client/opac/search/search_filters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "client/opac/opac_test_support.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/query.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
namespace bt = ber_tables;
using opac_test::Pqf;
using tp::TItem;

// An ISO 2709 record of data fields: (tag, indicators and subfields with
// "$" for the subfield mark).
std::string Iso2709(const std::vector<std::pair<std::string, std::string>>& fields)
{
    // The four format fields stored further down give data of 10, 17, 16 and 6 bytes, 49 in all,
    // and a directory of 4 * 12 + 1 = 49 bytes. The base address is then 24 + 49 = 73 and the
    // record length 73 + 49 + 1 = 123.
    std::string directory, data;
    for (const auto& [tag, text] : fields) {
        std::string field = text;
        for (char& c : field)
            if (c == '$') c = '\x1F';
        field += '\x1E';
        // Three characters of tag, four of field length and five of start offset make 12, and the
        // thirteenth holds the terminating zero. A longer tag would be cut off by snprintf and
        // shift the entry's digits.
        char entry[13];
        // The offset is the size of the data so far, so the entry has to be written before the
        // field is appended. The length counts the field terminator: the second field above
        // becomes "245001700010".
        std::snprintf(entry, sizeof entry, "%s%04zu%05zu", tag.c_str(), field.size(), data.size());
        directory += entry;
        data += field;
    }
    directory += '\x1E';
    // The base address counts the 24-byte leader and the directory with its terminator; the final
    // 1 in the length below is the record terminator.
    const size_t base = 24 + directory.size();
    const size_t length = base + data.size() + 1;
    char leader[25];
    std::snprintf(leader, sizeof leader, "%05zunam a22%05zu   4500", length, base);
    return std::string(leader) + directory + data + '\x1D';
}

// The filters of a real connection: the OPAC's factory gives them to it, and
// the parameters it stores reach them.
class SearchFiltersTest : public ::testing::Test {
protected:
    // The factory has to be installed before AddConnection, because a connection gets its filter
    // object when it is made.
    SearchFiltersTest()
    {
        InstallSearchFilters();
        TConnectionSettings server;
        server.Name = "main";
        server.Address = "127.0.0.1";
        server.Port = 210;
        Connection = Handler.AddConnection(server, true);
        // The cast gives nullptr if the connection carries some other filter class; the first test
        // asserts on that before using the pointer.
        Filters = dynamic_cast<TSearchFilters*>(Connection->GetSearchFilters());
    }
    // The factory is global state, so it is taken out again here and does not reach the
    // connections of later tests.
    ~SearchFiltersTest() override { SetSearchFilterFactory(nullptr); }

    void Store(std::vector<TBERValue> entries)
    {
        Connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(entries))));
    }

    // What an operation adds to a query of one leaf "x".
    template <typename TApply>
    std::string Applied(const TApply& apply)
    {
        // The query works on this value through a pointer, so the value is declared first and
        // outlives it. The tree slot is empty at this point: the first leaf becomes the root, and
        // its AND has nothing to join.
        TBERValue rpn = TBERValue::Sequence(bt::RPNQuery);
        rpn[0] = TBERValue::Text(kBib1AttributeSet, TTagKind::TTbPOID);
        TBERValue data = TBERValue::Choice(1, std::move(rpn));
        TXarQuery query(&data);
        TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
        leaf.GetTerm().SetText("x");
        apply(query);
        return Pqf(query.GetRoot());
    }

    TConnectionHandler Handler;
    TConnection* Connection = nullptr;
    TSearchFilters* Filters = nullptr;
};

// What Applied() returns when an operation adds nothing.
constexpr const char* kX = "@attr 1=4 x";

TEST_F(SearchFiltersTest, NothingSelectedBuildsNothingAndAppliesNothing)
{
    ASSERT_NE(Filters, nullptr);
    EXPECT_EQ(Filters->BuildLocationNode(), nullptr);
    EXPECT_EQ(Filters->BuildCollectionGroupNode(), nullptr);
    EXPECT_EQ(Filters->BuildHeadingLanguageNode(), nullptr);
    EXPECT_EQ(Filters->BuildCircularStatusNode(), nullptr);
    EXPECT_EQ(Filters->BuildItemClassNode(), nullptr);
    EXPECT_FALSE(Filters->HasBibliographicFilters());
    EXPECT_FALSE(Filters->HasLocationFilter());
    Filters->SetLocationId(3, 7);  // an id alone selects nothing
    EXPECT_FALSE(Filters->HasLocationFilter());
    // The overall operations take the query by reference and share one signature, so they can be
    // listed as member pointers. An unselected filter has to leave the tree untouched, not AND an
    // empty node to it.
    for (auto apply : {&TSearchFilters::ApplyLocationFilter, &TSearchFilters::ApplyCollectionGroupFilter,
                       &TSearchFilters::ApplyHeadingLanguageFilter, &TSearchFilters::ApplyCircularStatusFilter,
                       &TSearchFilters::ApplyItemClassFilter, &TSearchFilters::ApplyBibliographicFilters})
        EXPECT_EQ(Applied([&](TXarQuery& q) { std::invoke(apply, *Filters, q); }), kX);
    // 12163 is the type that also brings in the publisher prefix date; with no date range in use
    // even that adds nothing.
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyHeadingFilters(q, 12163); }), kX);
    // Getters beyond the lists answer false and 0.
    EXPECT_FALSE(Filters->IsFormatSelected(99));
    EXPECT_EQ(Filters->GetItemClassId(99), 0);
    EXPECT_EQ(Filters->GetLocationId(-1), 0);
    // Setting an entry past the end grows the list up to it and returns its index: entry 4 in an
    // empty list makes five entries, the first four unselected.
    EXPECT_EQ(Filters->SetItemClassSelected(4, true), 4);
    EXPECT_EQ(Filters->GetItemClassCount(), 5);
}

// Every id filter: the selected entries' ids ORed, the tree so far on the
// left, ANDed to the query.
TEST_F(SearchFiltersTest, IdFiltersAreOrChainsOfTheSelectedEntries)
{
    // Member pointers let one loop put the five id filters through the same steps.
    struct TIdFilter {
        int Use;
        int (TSearchFilters::*Select)(int, bool);
        int (TSearchFilters::*SetId)(int, int32_t);
        void (TSearchFilters::*Apply)(TXarQuery&);
        bool (TSearchFilters::*Has)() const;
    };
    const TIdFilter filters[] = {
        {8999, &TSearchFilters::SetLocationSelected, &TSearchFilters::SetLocationId,
         &TSearchFilters::ApplyLocationFilter, &TSearchFilters::HasLocationFilter},
        {1037, &TSearchFilters::SetCollectionGroupSelected, &TSearchFilters::SetCollectionGroupId,
         &TSearchFilters::ApplyCollectionGroupFilter, &TSearchFilters::HasCollectionGroupFilter},
        {12157, &TSearchFilters::SetHeadingLanguageSelected, &TSearchFilters::SetHeadingLanguageId,
         &TSearchFilters::ApplyHeadingLanguageFilter, &TSearchFilters::HasHeadingLanguageFilter},
        {12155, &TSearchFilters::SetCircularStatusSelected, &TSearchFilters::SetCircularStatusCode,
         &TSearchFilters::ApplyCircularStatusFilter, &TSearchFilters::HasCircularStatusFilter},
        {1038, &TSearchFilters::SetItemClassSelected, &TSearchFilters::SetItemClassId,
         &TSearchFilters::ApplyItemClassFilter, &TSearchFilters::HasItemClassFilter},
    };
    // The filter object is shared by the rounds and entry 2 stays selected after each, so a filter
    // that also applied another one's selection would show up in the expected text.
    for (const TIdFilter& f : filters) {
        SCOPED_TRACE(f.Use);
        const std::string use = "@attr 1=" + std::to_string(f.Use) + " ";
        (Filters->*f.SetId)(0, 5);
        (Filters->*f.SetId)(1, 6);
        (Filters->*f.SetId)(2, 9);
        (Filters->*f.SetId)(3, 11);
        (Filters->*f.Select)(0, true);
        (Filters->*f.Select)(2, true);
        (Filters->*f.Select)(3, true);
        EXPECT_TRUE((Filters->*f.Has)());
        // Id 6 has a value but is not selected, so it is missing. In prefix notation "@or @or 5 9
        // 11" reads ((5 or 9) or 11).
        EXPECT_EQ(Applied([&](TXarQuery& q) { std::invoke(f.Apply, *Filters, q); }),
                  "@and " + std::string(kX) + " @or @or " + use + "5 " + use + "9 " + use + "11");
        (Filters->*f.Select)(0, false);
        (Filters->*f.Select)(3, false);
        // A single selected entry is joined as a bare leaf, without an "@or" around it.
        EXPECT_EQ(Applied([&](TXarQuery& q) { std::invoke(f.Apply, *Filters, q); }), "@and " + std::string(kX) + " " + use + "9");
    }
}

TEST_F(SearchFiltersTest, FlagLeavesAreAddedWheneverAsked)
{
    // These operations do not look at the switches: none has been set here and the leaves still
    // appear. Deciding whether a flag applies is the caller's part.
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyNoOrdersFilter(q); }), "@and @attr 1=4 x @attr 1=12156 1");
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyNoCircularsFilter(q); }), "@and @attr 1=4 x @attr 1=12154 1");
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyFondsFilter(q); }), "@and @attr 1=4 x @attr 1=12134 1");
    // The return value is the state just set, and FondsFilterOn follows it.
    EXPECT_TRUE(Filters->SetFondsFilter(true));
    EXPECT_TRUE(Filters->FondsFilterOn);
    EXPECT_FALSE(Filters->SetFondsFilter(false));
    EXPECT_FALSE(Filters->FondsFilterOn);
}

// The bibliographic filters from the connection's parameters, in their order:
// formats, languages, natures, places (AND or AND NOT), context years,
// publication years, create and modify dates.
TEST_F(SearchFiltersTest, BibliographicFiltersComeFromTheConnectionsParameters)
{
    // The 245 field takes no format index: format 0 is the first 100 field, format 1 the second
    // and format 2 the one holding just "*".
    Store({tp::TextParam(8000, Iso2709({{"100", "  $aam$b*"},
                                        {"245", "00$aNot a format"},
                                        {"100", "  $a*$bd$cx$dst"},
                                        {"100", "  $a*"}})
                                   .c_str()),
           tp::Nested(8120, {TItem{1, "eng", "English"}, TItem{2, "fre", "French"}}),
           tp::Nested(8201, {TItem{"b", "Bibliographies"}, TItem{"d", "Dictionaries"}}),
           tp::Nested(8130, {TItem{"nyu", "New York"}, TItem{"enk", "England"}})});
    Filters->LoadParameters();
    ASSERT_NE(Filters->GetFormatRecord(), nullptr);
    EXPECT_EQ(Pqf(Filters->BuildFormatNode(0).get()), "@or @attr 1=1001 a @attr 1=1001 m");
    // Subfield a is "*" and gives no node; b, c and d are ANDed from left to right, and the two
    // codes of d are ORed inside their own node.
    EXPECT_EQ(Pqf(Filters->BuildFormatNode(1).get()),
              "@and @and @attr 1=1021 d @attr 1=8100 x @or @attr 1=1031 s @attr 1=1031 t");
    // Format 2 has no code but "*", and format 3 lies past the last field; both give no node.
    EXPECT_EQ(Filters->BuildFormatNode(2), nullptr);
    EXPECT_EQ(Filters->BuildFormatNode(3), nullptr);

    // Has and Added are separate because they can disagree: a selected entry that has no row in
    // its parameter still counts as a filter but adds no leaf.
    struct TCase {
        const char* Name;
        std::function<void(TSearchFilters&)> Set;
        bool Has;
        const char* Added;
    };
    // The expected terms keep the date down to the minute: this one becomes 202403051407.
    const TDateTime created = EncodeDateTime(2024, 3, 5, 14, 7, 0, 0);
    const TDateTime modified = EncodeDateTime(2025, 11, 30, 9, 45, 0, 0);
    const TCase cases[] = {
        {"two formats", [](TSearchFilters& f) { f.SetFormatSelected(0, true), f.SetFormatSelected(1, true); },
         true, "@and @attr 1=4 x @or @or @attr 1=1001 a @attr 1=1001 m "
         "@and @and @attr 1=1021 d @attr 1=8100 x @or @attr 1=1031 s @attr 1=1031 t"},
        {"a format beyond the record", [](TSearchFilters& f) { f.SetFormatSelected(7, true); }, true, kX},
        {"languages", [](TSearchFilters& f) { f.SetLanguageSelected(1, true); }, true, "@and @attr 1=4 x @attr 1=54 fre"},
        {"excluded languages",
         [](TSearchFilters& f) { f.SetLanguageSelected(0, true), f.SetLanguageSelected(1, true), f.IncludeLanguage = false; },
         true, "@not @attr 1=4 x @or @attr 1=54 eng @attr 1=54 fre"},
        {"natures", [](TSearchFilters& f) { f.SetNatureSelected(1, true); }, true, "@and @attr 1=4 x @attr 1=1034 d"},
        {"a language the parameter lacks", [](TSearchFilters& f) { f.SetLanguageSelected(5, true), f.IncludeLanguage = false; },
         true, kX},
        {"places", [](TSearchFilters& f) { f.SetPlaceSelected(0, true); }, true, "@and @attr 1=4 x @attr 1=59 nyu"},
        {"publication year from", [](TSearchFilters& f) { f.PublicationYearFrom = "1990"; },
         true, "@and @attr 1=4 x @attr 1=31 @attr 2=3 1990"},
        {"publication years", [](TSearchFilters& f) { f.PublicationYearFrom = "1990", f.PublicationYearThrough = "1999"; },
         true, "@and @attr 1=4 x @and @attr 1=31 @attr 2=4 1990 @attr 1=31 @attr 2=2 1999"},
        {"blank years", [](TSearchFilters& f) { f.PublicationYearFrom = "    ", f.ContextYearThrough = "    "; }, false, kX},
        {"context year through", [](TSearchFilters& f) { f.ContextYearThrough = "1850"; },
         true, "@and @attr 1=4 x @attr 1=8777 @attr 2=2 1850"},
        {"create dates",
         [&](TSearchFilters& f) { f.BibCreateDate = {true, created, modified}; },
         true, "@and @attr 1=4 x @and @attr 1=12165 @attr 2=4 202403051407 @attr 1=12165 @attr 2=2 202511300945"},
        {"modify date from", [&](TSearchFilters& f) { f.BibModifyDate = {true, modified, 0}; },
         true, "@and @attr 1=4 x @attr 1=12166 @attr 2=3 202511300945"},
        {"an unused date range", [&](TSearchFilters& f) { f.BibModifyDate = {false, modified, 0}; }, false, kX},
        {"all in order",
         [&](TSearchFilters& f) {
             // The settings are made in the reverse of the expected order, which shows that the
             // tree's order comes from the apply step and not from the order of the calls.
             f.BibModifyDate = {true, 0, modified};
             f.PublicationYearThrough = "2000";
             f.ContextYearFrom = "1900";
             f.SetPlaceSelected(1, true);
             f.IncludePlace = false;
             f.SetNatureSelected(0, true);
             f.SetLanguageSelected(0, true);
             f.SetFormatSelected(0, true);
         },
         true, "@and @and @and @not @and @and @and @attr 1=4 x @or @attr 1=1001 a @attr 1=1001 m @attr 1=54 eng "
         "@attr 1=1034 b @attr 1=59 enk @attr 1=8777 @attr 2=3 1900 @attr 1=31 @attr 2=2 2000 "
         "@attr 1=12166 @attr 2=2 202511300945"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh object for each case keeps selections from leaking into the next. LoadParameters
        // is not called here: setting the connection and applying must be enough to reach the
        // stored parameters.
        TSearchFilters filters;
        filters.SetConnection(Connection);
        c.Set(filters);
        EXPECT_EQ(filters.HasBibliographicFilters(), c.Has);
        EXPECT_EQ(Applied([&](TXarQuery& q) { filters.ApplyBibliographicFilters(q); }), c.Added);
    }
}

TEST_F(SearchFiltersTest, HeadingFiltersAddThePublisherPrefixDateOnlyForPublishers)
{
    const TDateTime day = EncodeDateTime(2026, 1, 2, 3, 4, 0, 0);
    // A range with one end gives a single leaf, "=" for from and "<=" for through; the publisher
    // prefix range has both ends and gives an ANDed pair.
    Filters->HeadingCreateDate = {true, day, 0};
    Filters->HeadingModifyDate = {true, 0, day};
    Filters->PublisherPrefixCreateDate = {true, day, day};
    const std::string both =
        "@and @and @attr 1=4 x @attr 1=12165 @attr 2=3 202601020304 @attr 1=12166 @attr 2=2 202601020304";
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyHeadingFilters(q, 1003); }), both);
    // The pair for 12169 is joined as one node to the right of the two other dates, and its type,
    // 12163, is what brings it in.
    EXPECT_EQ(Applied([&](TXarQuery& q) { Filters->ApplyHeadingFilters(q, 12163); }),
              "@and " + both +
                  " @and @attr 1=12169 @attr 2=4 202601020304 @attr 1=12169 @attr 2=2 202601020304");
}

// The loaders of the filter dialogs read the current connection.
class FilterLoadersTest : public tp::TCurrentConnectionTest {};

TEST_F(FilterLoadersTest, CollectionGroupsAndHeadingLanguages)
{
    TCodedNames groups, languages;
    TCollectionCodeGroupsLoader::Load(groups);
    TMLSHLanguages::Load(languages);
    // Without the parameters the lists stay empty and nothing is thrown.
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(languages.empty());
    // The rows with "x" and "?" have no integer in cell 0, so they give no code and must be
    // skipped without ending the list.
    Connection.General({tp::Nested(26, {TItem{3, "Rare books"}, TItem{"x", "Broken"}, TItem{7, "Maps"}}),
                        tp::Nested(8202, {TItem{1, "eng", "English"}, TItem{"?", "fre", "French"},
                                          TItem{2, "ger", "German"}})});
    TCollectionCodeGroupsLoader::Load(groups);
    TMLSHLanguages::Load(languages);
    EXPECT_EQ(groups, (TCodedNames{{"Rare books", 3}, {"Maps", 7}}));
    EXPECT_EQ(languages, (TCodedNames{{"English (eng)", 1}, {"German (ger)", 2}}));
}

}  // namespace
}  // namespace halvex
