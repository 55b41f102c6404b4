/*
 * Checks how the ISBN prefix parameters are read and how the loaders word their rows. Each test
 * sets the fixture's Connection and only then builds TISBNPublisherPrefixParameters, since the
 * constructor is where the parameters are read.
 */
#include "client/parameters/isbn_prefix_parameters.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

class ISBNPrefixParametersTest : public testing_parameters::TCurrentConnectionTest {};

TEST_F(ISBNPrefixParametersTest, CodeRowsArePaddedAndNamed) {
    Connection.General({Nested(169, {TItem{7, "Books"}, TItem{1234, ""}, TItem{"x", "Broken"}}),
                        Nested(170, {TItem{2, "Estonia"}})});
    const TISBNPublisherPrefixParameters parameters;
    TCodedNames industries, countries;
    ForEach(parameters.GetIndustryCodes()->BeginIterator(), parameters.GetIndustryCodes()->EndIterator(),
            std::make_shared<TISBNPublisherPrefixLoader>(industries));
    ForEach(parameters.GetCountryCodes()->BeginIterator(), parameters.GetCountryCodes()->EndIterator(),
            std::make_shared<TISBNPublisherPrefixLoader>(countries));
    // The row with "x" as its code is gone, and 1234 with its empty name shows no " - ".
    EXPECT_EQ(industries, (TCodedNames{{"007 - Books", 7}, {"1234", 1234}}));
    EXPECT_EQ(countries, (TCodedNames{{"002 - Estonia", 2}}));
    // Parameter 173 was not supplied, which gives an empty list.
    EXPECT_EQ(parameters.GetRanges()->Count(), 0);
}

TEST_F(ISBNPrefixParametersTest, RangesOfTheChosenIndustryAndCountry) {
    Connection.General({Nested(173, {TItem{31, 5, 49, 7, 2}, TItem{32, 50, 699, 7, 2}, TItem{33, 1, 9, 7, 3},
                                     TItem{34, "a", 9, 7, 2}})});
    const TISBNPublisherPrefixParameters parameters;
    // Four rows went in; the one starting at "a" does not convert, so indexes 0 to 2 are the
    // remaining three in order.
    ASSERT_EQ(parameters.GetRanges()->Count(), 3);
    TCodedNames rows;
    TISBNPublisherRangeLoader loader(rows, 7, 2);
    EXPECT_TRUE(loader.Execute(parameters.GetRanges()->GetItem(0)));
    EXPECT_TRUE(loader.Execute(parameters.GetRanges()->GetItem(1)));
    EXPECT_FALSE(loader.Execute(parameters.GetRanges()->GetItem(2)));
    EXPECT_EQ(rows, (TCodedNames{{"05 - 49", 31}, {"50 - 699", 32}}));
    // Range 31 has the right industry, 7, but country 2 instead of 3, so nothing is added.
    TCodedNames other;
    TISBNPublisherRangeLoader(other, 7, 3).Execute(parameters.GetRanges()->GetItem(0));
    EXPECT_TRUE(other.empty());
}

TEST_F(ISBNPrefixParametersTest, NoConnectionGivesEmptyLists) {
    Connection.General({Nested(169, {TItem{7, "Books"}})});
    // The parameter itself is present, so the empty lists come from the missing connection alone.
    Connected = false;
    const TISBNPublisherPrefixParameters parameters;
    EXPECT_EQ(parameters.GetIndustryCodes()->Count(), 0);
    EXPECT_EQ(parameters.GetCountryCodes()->Count(), 0);
}

}  // namespace
}  // namespace halvex
