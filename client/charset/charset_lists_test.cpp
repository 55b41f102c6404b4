// The character-set lists of the options dialog and the server setup.

#include "client/charset/charset_lists.h"

#include <gtest/gtest.h>

#include "client/charset/source_charset_loader.h"

#include "platform/ui/strings.h"

namespace halvex {
namespace {

// Position and number part ways early: index 1 holds Big5 (HKSCS), whose number is 30, so a mix-up
// of the two would show here.
TEST(CharSetLists, ServerSetupOffersSevenSetsWithTheirNumbers)
{
    ui::TStringList list;
    // A stale entry, which the fill has to remove for the exact comparison below to hold.
    list.Add("left over");
    TServerSetupCharSetLoader::FillCharacterSetList(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Big5", "Big5 (HKSCS)", "CCCII", "GB18030", "GB2312",
                                                         "MARC-8", "UTF-8"}));
    const int numbers[] = {1, 30, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TServerSetupCharSetLoader::GetEntryNumber(list, i), numbers[i]) << i;
    // Index 7 is one past the last entry and must give -1 instead of reaching into the list.
    EXPECT_EQ(TServerSetupCharSetLoader::GetEntryNumber(list, 7), -1);
}

TEST(CharSetLists, DestinationListFilledTwiceHoldsEachEntryOnce)
{
    ui::TStringList list;
    TDestinationCharSetLoader::FillCharacterSetList(list);
    // Without the clearing in Fill the count would now be 44.
    TDestinationCharSetLoader::FillCharacterSetList(list);
    ASSERT_EQ(list.GetCount(), 22);
    EXPECT_EQ(list[0], "ALA");
    // Position 12 carries number 28, so this checks the order independently of the numbers.
    EXPECT_EQ(list[12], "No mapping");
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(list, list.IndexOf("UTF-8")), 6);
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(list, list.IndexOf("Windows Cataloging")), 26);
    EXPECT_EQ(list.IndexOf("GBK"), -1);
    // An object from elsewhere is no entry of these lists.
    ui::TStringList other;
    // The text equals a real entry's, but no number object comes with it. The number is found
    // through the object and not through the text, so the result is -1.
    other.Add("MARC-8");
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(other, 0), -1);
}

// The record loader's list: 25 sets in their order, each with its client
// number; neither UTF-8 nor GB2312 is one of them.
TEST(CharSetLists, ServerDestinationListHoldsTheLoadersSetsInOrder)
{
    ui::TStringList list;
    TServerDestinationCharSetLoader::FillCharacterSetList(list);
    TServerDestinationCharSetLoader::FillCharacterSetList(list);
    // Numbers and texts are spelled out again here, so that a changed number, text or position in
    // the loader's tables fails the test.
    const std::vector<std::pair<int, const char*>> expected = {
        {7, "ALA"},
        {8, "ANSI-8"},
        {9, "ANSI-8 + Hebrew"},
        {31, "ANSI Z39.47 (ANSI8) Swiss Version"},
        {1, "Big5"},
        {30, "Big5 (HKSCS)"},
        {2, "CCCII"},
        {11, "CP-850"},
        {12, "Europa-3"},
        {3, "GB18030"},
        {32, "GBK"},
        {13, "ISO-5426"},
        {14, "ISO-6937/2"},
        {15, "ISO-6937/2 + Arabic"},
        {16, "ISO6937/2 + Greek"},
        {5, "MARC-8"},
        {28, "No mapping"},
        {18, "PC-8"},
        {19, "TIS620-Classic Thai"},
        {20, "UTF-8 (mapping out separate diacritics)"},
        {21, "Windows Arabic"},
        {22, "Windows Cyrillic"},
        {23, "Windows Hebrew"},
        {24, "Windows Latin 1"},
        {25, "Windows Latin 2"},
    };
    // An assertion that ends the test, because the loop below uses list positions as indexes into
    // the expected entries.
    ASSERT_EQ(list.GetCount(), int(expected.size()));
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list[i], expected[i].second) << i;
        EXPECT_EQ(TServerDestinationCharSetLoader::GetEntryNumber(list, i), expected[i].first) << i;
    }
    // The list does hold a longer text that starts with UTF-8 (number 20), so this also relies on
    // IndexOf matching whole texts.
    for (const char* absent : {"UTF-8", "GB2312"}) EXPECT_EQ(list.IndexOf(absent), -1) << absent;
}

// The source list comes from another loader. Its UTF-8 entry has a text of its own and the number
// 29, which the map behind the other lists does not use.
TEST(CharSetLists, SourceListHoldsNeitherUTF8NorGBKNorNoMapping)
{
    ui::TStringList list;
    TSourceCharSetLoader::FillCharacterSetList(list);
    EXPECT_EQ(list.GetCount(), 25);
    for (const char* absent : {"UTF-8", "GBK", "No mapping"}) EXPECT_EQ(list.IndexOf(absent), -1) << absent;
    EXPECT_EQ(TSourceCharSetLoader::GetEntryNumber(list, list.IndexOf("UTF-8 no mapping")), 29);
}

}  // namespace
}  // namespace halvex
