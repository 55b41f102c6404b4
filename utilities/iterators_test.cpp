/*
 * Runs the iterators over small lists of numbered tags and checks position, end state and current
 * object after each move. Tags builds the list, the iterator under test works on it by pointer,
 * and CurrentNumber reads the result through the base interface. Objects made by the output
 * iterator get 100 plus their index, so a new one can be told from the originals. The command
 * stack is checked last.
 */
#include "utilities/iterators.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

class TTag : public TObject {
public:
    explicit TTag(int number) : Number(number) {}
    int Number;
};

class TTagIterator : public TOutputListIterator<TTag> {
public:
    using TOutputListIterator<TTag>::TOutputListIterator;
    int Made = 0;

protected:
    std::unique_ptr<TTag> CreateItem(int index) override {
        ++Made;
        // The number shows which index was passed in: 103 was made for index 3.
        return std::make_unique<TTag>(100 + index);
    }
};

std::vector<std::unique_ptr<TTag>> Tags(std::initializer_list<int> numbers) {
    std::vector<std::unique_ptr<TTag>> tags;
    for (int n : numbers) tags.push_back(std::make_unique<TTag>(n));
    return tags;
}

int CurrentNumber(IIterator& it) {
    // -1 stands for no current object, so a failed move shows up as a wrong number and not as a
    // crash.
    auto* tag = dynamic_cast<TTag*>(it.CurrentObject());
    return tag ? tag->Number : -1;
}

TEST(IteratorTest, EmptyListIsDoneAtOnce) {
    auto tags = Tags({});
    TListIterator<TTag> it(&tags);
    it.First();
    EXPECT_TRUE(it.IsDone());
    EXPECT_EQ(it.CurrentObject(), nullptr);
    EXPECT_EQ(it.CurrentInterface(), nullptr);
    it.Next();
    EXPECT_EQ(it.GetPosition(), 0);
    EXPECT_TRUE(it.Skip(5));
}

TEST(IteratorTest, Skip) {
    const struct {
        int Count;
        int Position;
        bool Done;
    } cases[] = {{0, 0, false}, {-1, 0, false}, {2, 2, false}, {3, 3, true}, {99, 3, true}};
    // With three tags, a count of 99 stops at position 3, the same as a count of 3; counts below 1
    // do not move.
    for (const auto& c : cases) {
        auto tags = Tags({1, 2, 3});
        TListIterator<TTag> it(&tags);
        EXPECT_EQ(it.Skip(c.Count), c.Done) << c.Count;
        EXPECT_EQ(it.GetPosition(), c.Position) << c.Count;
    }
}

TEST(IteratorTest, WalksObjectsInOrder) {
    auto tags = Tags({10, 20, 30});
    TListIterator<TTag> it(&tags);
    std::vector<int> seen;
    for (it.First(); !it.IsDone(); it.Next()) seen.push_back(CurrentNumber(it));
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(it.Current(), nullptr);
}

TEST(IteratorTest, NilListFailsTheAssertion) {
    EXPECT_THROW(TListIterator<TTag>(nullptr), EAssertionFailed);
    try {
        TInterfaceListIterator it(nullptr);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "ListIterator: nil list");
    }
}

TEST(IteratorTest, OutputIteratorAppendsInsertsAndDeletes) {
    auto tags = Tags({1, 2, 3});
    TTagIterator it(&tags);
    it.Append();
    EXPECT_EQ(tags.size(), 4u);
    EXPECT_EQ(it.GetPosition(), 3);
    EXPECT_EQ(CurrentNumber(it), 103);
    // The position stays 3 while the count drops to 3, so the iterator is done without having
    // moved.
    it.DeleteCurrent();
    EXPECT_TRUE(it.IsDone());
    EXPECT_EQ(tags.size(), 3u);
    it.DeleteCurrent();  // done: nothing to delete
    EXPECT_EQ(tags.size(), 3u);

    it.First();
    it.Next();
    // Position 1 now holds the new tag 101, and tag 2 waits behind it at index 2.
    it.Insert();
    EXPECT_EQ(CurrentNumber(it), 101);
    it.DeleteCurrent();
    EXPECT_EQ(CurrentNumber(it), 2);  // the next object moved under the position
    EXPECT_EQ(tags.size(), 3u);
}

TEST(IteratorTest, OutputIteratorChecksAPositionTheListShrankPast) {
    auto tags = Tags({1, 2, 3});
    TTagIterator it(&tags);
    it.Skip(3);
    // The position stays 3 with one item left. Insert accepts indexes below count + 1, here 0 and
    // 1, so it throws before an item is made or stored.
    tags.resize(1);
    EXPECT_THROW(it.Insert(), ERangeError);
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(it.CurrentObject(), nullptr);
}

TEST(IteratorTest, InterfaceListIterator) {
    auto a = std::make_shared<IInterface>();
    // The null entry counts as an item, so the end must be told by IsDone and not by a null
    // interface.
    auto list = std::make_shared<TInterfaceList>(TInterfaceList{a, nullptr});
    TInterfaceListIterator it(list);
    EXPECT_EQ(it.GetCount(), 2);
    EXPECT_EQ(it.CurrentInterface(), a);
    // This iterator does not override ObjectAt, so the base answers nullptr even with an item
    // under the position.
    EXPECT_EQ(it.CurrentObject(), nullptr);
    it.Next();
    it.Next();
    EXPECT_TRUE(it.IsDone());
    EXPECT_EQ(it.CurrentInterface(), nullptr);
}

TEST(CommandStackTest, PopsInReverseOrderAndNilWhenEmpty) {
    TStackIterator stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    auto a = std::make_shared<IInterface>(), b = std::make_shared<IInterface>();
    stack.Push(a);
    stack.Push(b);
    EXPECT_EQ(stack.Pop(), b);
    EXPECT_EQ(stack.Pop(), a);
    EXPECT_EQ(stack.Pop(), nullptr);
}

}  // namespace
}  // namespace halvex
