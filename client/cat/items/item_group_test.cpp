// Item groups: the primary's barcode a staff note names, and book and
// audio-visual groups made from the demo titles on the stand-in server,
// checked on the server afterwards, a primary separated again, and the runs
// that stop with their message.

#include <gtest/gtest.h>

#include <map>

#include "client/cat/items/item_group_creator.h"
#include "client/cat/items/item_group_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

TEST(ItemGroupNotes, PrimaryBarcodeOfAStaffNote)
{
    struct TCase {
        const char* Note;
        std::optional<std::string> Barcode;
    };
    const TCase cases[] = {
        {"BK 1001", "1001"},
        {"BK1001", "1001"},
        {"ML 123", "123"},
        {"BK-1001\r\nwith CD", "1001"},
        {"See BK 1001 ", "1001"},
        {"ML 77\nsecond line", "77"},
        {"Main volume", std::nullopt},
        {"Main volume\r\nBK 1001", std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(BookGroupPrimaryBarcode(c.Note), c.Barcode) << c.Note;
}

class ItemGroupLoopback : public test::TBatchItemDemoTest {
protected:
    ItemGroupLoopback() : TBatchItemDemoTest("item-groups") {}
};

TEST_F(ItemGroupLoopback, BookGroupsFromStaffNotesAndOneSeparatedAgain)
{
    TItemBookGroupCreator creator(connection_, messages_);
    creator.CreateGroups(Title(demo_.BookTitle));
    EXPECT_TRUE(messages_->Lines.empty()) << messages_->Text();
    EXPECT_EQ(creator.GetGroupCount(), 2);
    const std::vector<std::string>& b = demo_.BookItems;
    const int32_t first = IdOf(demo_.BookTitle, b[0]);
    const int32_t second = IdOf(demo_.BookTitle, b[3]);
    std::map<std::string, int32_t> groups = Groups(demo_.BookTitle);
    const std::map<std::string, int32_t> expected{{b[0], first}, {b[1], first},  {b[2], first}, {b[3], second},
                                                  {b[4], second}, {b[5], second}, {b[6], 0},     {b[7], 0}};
    EXPECT_EQ(groups, expected);
    EXPECT_FALSE(AnyLocked(demo_.BookTitle));

    // Grouped items take no part in a second run.
    TItemBookGroupCreator again(connection_, messages_);
    again.CreateGroups(Title(demo_.BookTitle));
    EXPECT_EQ(again.GetGroupCount(), 0);
    EXPECT_TRUE(again.GetPrimaryItems().empty());

    // Separating the second primary's group.
    const auto locked = SaveItemGroup(connection_, messages_, {{second, ""}, {0, b[4]}, {0, b[5]}}, 0);
    EXPECT_EQ(locked.size(), 3u);
    groups = Groups(demo_.BookTitle);
    EXPECT_EQ(groups[b[3]], 0);
    EXPECT_EQ(groups[b[4]], 0);
    EXPECT_EQ(groups[b[5]], 0);
    EXPECT_EQ(groups[b[1]], first);
    EXPECT_FALSE(AnyLocked(demo_.BookTitle));
}

TEST_F(ItemGroupLoopback, AnAudioVisualSetFormsOneGroupOfThree)
{
    TItemAVGroupCreator creator(connection_, messages_);
    creator.CreateGroups(Title(demo_.AVTitle));
    EXPECT_EQ(creator.GetGroupCount(), 1);
    const int32_t primary = IdOf(demo_.AVTitle, demo_.AVItems[0]);
    const std::map<std::string, int32_t> expected{
        {demo_.AVItems[0], primary}, {demo_.AVItems[1], primary}, {demo_.AVItems[2], primary}};
    EXPECT_EQ(Groups(demo_.AVTitle), expected);
}

TEST_F(ItemGroupLoopback, RunsWithoutTheirPrimaryStopWithTheirMessage)
{
    // The AV set without its A100, and a book part whose primary is not on the title.
    SaveItemGroup(connection_, messages_, {{0, demo_.AVItems[0]}}, IdOf(demo_.AVTitle, demo_.AVItems[0]));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TItemGroupCreator::CannotGroupAVItems);
    TItemAVGroupCreator av(connection_, messages_);
    av.CreateGroups(Title(demo_.AVTitle));
    EXPECT_EQ(av.GetGroupCount(), 0);

    const int32_t first = IdOf(demo_.BookTitle, demo_.BookItems[0]);
    SaveItemGroup(connection_, messages_, {{first, ""}}, first);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, TItemGroupCreator::CannotGroupBookItems);
    TItemBookGroupCreator book(connection_, messages_);
    book.CreateGroups(Title(demo_.BookTitle));
    // The group run stops at the first entry without its primary: nothing after it is saved.
    EXPECT_EQ(book.GetGroupCount(), 0);
    EXPECT_EQ(Groups(demo_.BookTitle)[demo_.BookItems[3]], 0);
    EXPECT_TRUE(Responder().Messages().size() == 2u);
}

}  // namespace
}  // namespace halvex
