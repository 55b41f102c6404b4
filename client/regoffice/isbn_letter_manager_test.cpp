// The ISBN letters' contents: the first ISBN's worksheet for the two ISBN
// forms and an "X" check digit, the publisher identifiers, and the list
// letter's cells between prefixes.

#include "client/regoffice/isbn_letter_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "utilities/isbn.h"

namespace halvex {
namespace {

using TCells = std::map<std::pair<int, int>, std::string>;

// Row 2 (digits), 3 (weights) and 4 (products) of the given columns.
TCells Column(int column, const std::string& digit, const std::string& weight, const std::string& product)
{
    return {{{2, column}, digit}, {{3, column}, weight}, {{4, column}, product}};
}

TCells Joined(std::initializer_list<TCells> parts)
{
    TCells all;
    for (const TCells& part : parts) all.insert(part.begin(), part.end());
    return all;
}

struct TWorksheetCase {
    const char* Name;
    const char* Prefix;
    const char* FirstISBN;
    const char* Aligned;
    int Total;
    const char* Divisor;
    TCells Cells;
};

class ISBNWorksheet : public ::testing::TestWithParam<TWorksheetCase> {};

TEST_P(ISBNWorksheet, PlacesEachDigitItsWeightAndProductUnderOneColumn)
{
    const TWorksheetCase& c = GetParam();
    const std::string first = TISBNUtils::GetFirstISBN(c.Prefix);
    ASSERT_EQ(first, c.FirstISBN);
    const TISBNWorksheet sheet = TDunqZunISBNLetterManager::BuildCheckDigitWorksheet(first);
    EXPECT_EQ(sheet.Aligned, c.Aligned);
    EXPECT_EQ(sheet.Total, c.Total);
    EXPECT_EQ(TDunqZunISBNLetterManager::CheckDigitDivisor(first), c.Divisor);
    EXPECT_EQ(sheet.Cells, c.Cells);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ISBNWorksheet,
    ::testing::Values(
        // A three-digit group and a four-digit publisher: the group in
        // columns 6-8, the publisher in 11-14, the title number in 18-19.
        TWorksheetCase{"Isbn10", "962-7001", "962-7001-00-7", "962- 7001-  00-7", 220, "11",
                       Joined({Column(6, "9", "10", "+90"), Column(7, "6", "9", "+54"), Column(8, "2", "8", "+16"),
                               Column(11, "7", "7", "+49"), Column(12, "0", "6", "+0"), Column(13, "0", "5", "+0"),
                               Column(14, "1", "4", "+4"), Column(18, "0", "3", "+0"), Column(19, "0", "2", "+0"),
                               {{{4, 21}, "+7"}}})},
        // "X" counts 10 and shows as itself.
        TWorksheetCase{"Isbn10CheckX", "962-7003", "962-7003-00-X", "962- 7003-  00-X", 231, "11",
                       Joined({Column(6, "9", "10", "+90"), Column(7, "6", "9", "+54"), Column(8, "2", "8", "+16"),
                               Column(11, "7", "7", "+49"), Column(12, "0", "6", "+0"), Column(13, "0", "5", "+0"),
                               Column(14, "3", "4", "+12"), Column(18, "0", "3", "+0"), Column(19, "0", "2", "+0"),
                               {{{4, 21}, "+X"}}})},
        // A five-digit publisher: one title digit, in column 19; the check
        // digit counts with weight 1 in the total.
        TWorksheetCase{"Isbn13", "978-962-12345", "978-962-12345-0-6", "978-962-12345-   0-6", 110, "10",
                       Joined({Column(2, "9", "1", "+9"), Column(3, "7", "3", "+21"), Column(4, "8", "1", "+8"),
                               Column(6, "9", "3", "+27"), Column(7, "6", "1", "+6"), Column(8, "2", "3", "+6"),
                               Column(10, "1", "1", "+1"), Column(11, "2", "3", "+6"), Column(12, "3", "1", "+3"),
                               Column(13, "4", "3", "+12"), Column(14, "5", "1", "+5"), Column(19, "0", "3", "+0"),
                               {{{4, 21}, "+6"}}})}),
    [](const ::testing::TestParamInfo<TWorksheetCase>& info) { return std::string(info.param.Name); });

// The title number's digits stay in place when the publisher's digits
// repeat them.
TEST(ISBNWorksheetAlignment, PartsArePaddedByTheirPlaces)
{
    EXPECT_EQ(TDunqZunISBNLetterManager::AlignedISBN("962-7000-00-4"), "962- 7000-  00-4");
    EXPECT_EQ(TDunqZunISBNLetterManager::AlignedISBN("978-0-306-00000-3"), "978-0-  306-00000-3");
}

TEST(ISBNLetterText, PublisherIdentifiersAreThePrefixesLastParts)
{
    EXPECT_EQ(TDunqZunISBNLetterManager::PublisherIdentifiers({"962-7001", "978-962-12345", "962-04"}),
              "7001, 12345, 04");
    EXPECT_EQ(TDunqZunISBNLetterManager::PublisherIdentifiers({}), "");
}

// Two prefixes of ten ISBNs: the first's last row closed by two empty
// cells, then an empty row of four, then the second's ISBNs.
TEST(ISBNLetterText, TheListLeavesAnEmptyRowBetweenPrefixes)
{
    const TISBNListText list = TDunqZunISBNLetterManager::BuildListText({"978-962-12345", "978-962-12346"});
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
        const size_t bar = list.Text.find('|', from);
        cells.push_back(list.Text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    ASSERT_EQ(cells.size(), 26u) << list.Text;
    EXPECT_EQ(cells[0], "978-962-12345-0-6");
    EXPECT_EQ(cells[9], "978-962-12345-9-" + TISBNUtils::CheckDigit("978-962-12345-9"));
    EXPECT_TRUE(std::all_of(cells.begin() + 10, cells.begin() + 16, [](const std::string& c) { return c.empty(); }));
    EXPECT_EQ(cells[16], "978-962-12346-0-" + TISBNUtils::CheckDigit("978-962-12346-0"));
    EXPECT_EQ(cells[25], "978-962-12346-9-" + TISBNUtils::CheckDigit("978-962-12346-9"));
    EXPECT_EQ(list.RowCount, 4);
    EXPECT_TRUE(list.Refused.empty());

    // A hundred ISBNs fill whole rows: only the empty row follows them.
    const TISBNListText hundred = TDunqZunISBNLetterManager::BuildListText({"962-7001", "962-7002"});
    EXPECT_NE(hundred.Text.find("962-7001-99-" + TISBNUtils::CheckDigit("962-7001-99") + "|||||962-7002-00-"),
              std::string::npos);
    EXPECT_EQ(hundred.RowCount, 50);
    // One prefix alone ends with its last ISBN.
    const TISBNListText one = TDunqZunISBNLetterManager::BuildListText({"978-962-12345"});
    EXPECT_EQ(one.Text.substr(one.Text.size() - 17), "978-962-12345-9-" + TISBNUtils::CheckDigit("978-962-12345-9"));
}

// A prefix leaving five title digits would list a hundred thousand ISBNs:
// it is named instead, and the others are listed.
TEST(ISBNLetterText, APrefixOfTooManyTitlesIsNamedNotListed)
{
    const TISBNListText list = TDunqZunISBNLetterManager::BuildListText({"962-7", "978-962-12345"});
    EXPECT_EQ(list.Refused, std::vector<std::string>{"962-7"});
    EXPECT_EQ(list.Text.rfind("978-962-12345-0-6", 0), 0u) << list.Text.substr(0, 40);
    EXPECT_EQ(list.Text.find("962-7-"), std::string::npos);
}

}  // namespace
}  // namespace halvex
