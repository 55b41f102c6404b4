// The character-set lists of the options dialog and the server setup.

#include "client/charset/charset_lists.h"

#include <gtest/gtest.h>

#include "platform/ui/strings.h"

namespace halvex {
namespace {

TEST(CharSetLists, ServerSetupOffersSevenSetsWithTheirNumbers)
{
    ui::TStringList list;
    list.Add("left over");
    TServerSetupCharSetLoader::FillCharacterSetList(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Big5", "Big5 (HKSCS)", "CCCII", "GB18030", "GB2312",
                                                         "MARC-8", "UTF-8"}));
    const int numbers[] = {1, 30, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TServerSetupCharSetLoader::GetEntryNumber(list, i), numbers[i]) << i;
    EXPECT_EQ(TServerSetupCharSetLoader::GetEntryNumber(list, 7), -1);
}

TEST(CharSetLists, DestinationListFilledTwiceHoldsEachEntryOnce)
{
    ui::TStringList list;
    TDestinationCharSetLoader::FillCharacterSetList(list);
    TDestinationCharSetLoader::FillCharacterSetList(list);
    ASSERT_EQ(list.GetCount(), 22);
    EXPECT_EQ(list[0], "ALA");
    EXPECT_EQ(list[12], "No mapping");
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(list, list.IndexOf("UTF-8")), 6);
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(list, list.IndexOf("Windows Cataloging")), 26);
    EXPECT_EQ(list.IndexOf("GBK"), -1);
    // An object from elsewhere is no entry of these lists.
    ui::TStringList other;
    other.Add("MARC-8");
    EXPECT_EQ(TDestinationCharSetLoader::GetEntryNumber(other, 0), -1);
}

}  // namespace
}  // namespace halvex
