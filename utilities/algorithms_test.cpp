/*
 * Checks the range algorithms on small integer lists whose items carry a value to compare by and a
 * tag that records insertion order. MakeList builds a list, an algorithm runs over its begin and
 * end positions, and Values or IndexOf turn the outcome into plain vectors and indexes that can be
 * compared. The predicates count their calls, so a test can also see how often an algorithm asked.
 * The tests of RemoveIf and Unique erase from the returned position to the end before comparing,
 * since those two leave the list's length alone.
 */
#include "utilities/algorithms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "utilities/list_iterator.h"

namespace halvex {
namespace {

// The lists are created for this interface and Supports asks for it, so the helpers never need to
// know TValue.
class IValue : public virtual IInterface {
public:
    virtual int Get() const = 0;
    // Tells items of equal value apart, which the values alone cannot do.
    virtual int Tag() const = 0;
};

class TValue : public IValue {
public:
    TValue(int value, int tag) : value_(value), tag_(tag) {}
    int Get() const override { return value_; }
    int Tag() const override { return tag_; }

private:
    int value_;
    int tag_;
};

// The item must implement IValue, because the result of Supports is used at once.
int ValueOf(const std::shared_ptr<IInterface>& item) { return Supports<IValue>(item)->Get(); }

IListPtr MakeList(const std::vector<int>& values) {
    auto list = TStdTypedListFactory::CreateList<IValue>();
    int tag = 0;
    // Tags follow insertion order: the values 2, 1, 2 give items (2, 0), (1, 1) and (2, 2).
    for (int v : values) list->Append(std::make_shared<TValue>(v, tag++));
    return list;
}

std::vector<int> Values(IList& list) {
    std::vector<int> out;
    // Positions are objects behind pointers, so the end is recognised by IsEqual and not by
    // comparing the pointers.
    for (auto it = list.BeginIterator(); !it->IsEqual(list.EndIterator()); it = it->Next())
        out.push_back(ValueOf(it->GetValue()));
    return out;
}

// Finds the index by walking from the start: in a list of three, the second item's position gives
// 1 and the end position gives 3.
int IndexOf(IList& list, const IStdIteratorPtr& position) {
    int i = 0;
    for (auto it = list.BeginIterator(); !it->IsEqual(list.EndIterator()); it = it->Next(), ++i)
        if (it->IsEqual(position)) return i;
    return i;  // the end
}

class TIsValue : public IUnaryFunction {
public:
    explicit TIsValue(int v) : v_(v) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override {
        ++Calls;
        return ValueOf(item) == v_;
    }
    // Goes up on each call whatever the answer, so a test can tell that an item was visited.
    int Calls = 0;

private:
    int v_;
};

class TCompare : public IBinaryPredicate {
public:
    // LessOrEqual, GreaterOrEqual and Always answer true both ways round for equal items, which
    // puts the sort's strict form of the comparison to the test.
    enum TKind { Less, LessOrEqual, Equal, Greater, GreaterOrEqual, Always };
    explicit TCompare(TKind kind) : kind_(kind) {}
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override {
        ++Calls;
        const int x = ValueOf(a), y = ValueOf(b);
        switch (kind_) {
            case Less: return x < y;
            case LessOrEqual: return x <= y;
            case Equal: return x == y;
            case Greater: return x > y;
            case GreaterOrEqual: return x >= y;
            case Always: return true;
        }
        return false;
    }
    int Calls = 0;

private:
    TKind kind_;
};

TEST(AlgorithmsTest, FindIfWithConstants) {
    auto list = MakeList({1, 2, 3});
    TUnaryConstant no(false), yes(true);
    // A predicate that never matches must give the end position, and one that matches at once must
    // give the first.
    EXPECT_TRUE(FindIf(list->BeginIterator(), list->EndIterator(), no)->IsEqual(list->EndIterator()));
    EXPECT_TRUE(FindIf(list->BeginIterator(), list->EndIterator(), yes)->IsEqual(list->BeginIterator()));
    TIsValue is2(2);
    EXPECT_EQ(IndexOf(*list, FindIf(list->BeginIterator(), list->EndIterator(), is2)), 1);
}

TEST(AlgorithmsTest, ForEachVisitsEveryItemAndReturnsTheFunction) {
    auto list = MakeList({1, 2, 1});
    auto fn = std::make_shared<TIsValue>(1);
    auto returned = ForEach(list->BeginIterator(), list->EndIterator(), fn);
    EXPECT_EQ(returned, fn);
    // The answers true, false, true must not end the walk, so all three items are counted.
    EXPECT_EQ(fn->Calls, 3);
}

TEST(AlgorithmsTest, CopyItemsThroughABackInserterAppends) {
    auto from = MakeList({1, 2, 3});
    // Starts with one item, so the result shows whether the copies land after the 9 or replace it.
    auto to = MakeList({9});
    auto stop = CopyItems(from->BeginIterator(), from->EndIterator(),
                          TStdListIteratorFactory::BackInserter(Supports<IListInternals>(to)));
    // The returned position belongs to the source range, not to the output.
    EXPECT_TRUE(stop->IsEqual(from->EndIterator()));
    EXPECT_EQ(Values(*to), (std::vector<int>{9, 1, 2, 3}));
    // Copying onto positions overwrites; running out of them is the position's error.
    auto shorter = MakeList({0, 0});
    EXPECT_THROW(CopyItems(from->BeginIterator(), from->EndIterator(), shorter->BeginIterator()), ERangeError);
}

TEST(AlgorithmsTest, RemoveIf) {
    // In the first case, taking the ones out of 1, 2, 1, 3 moves 2 and 3 to the front, so the new
    // end is index 2 of a list that still has four items.
    const struct {
        std::vector<int> Input;
        int Removed;
        std::vector<int> Kept;
        int NewEnd;
    } cases[] = {
        {{1, 2, 1, 3}, 1, {2, 3}, 2},
        {{2, 3}, 1, {2, 3}, 2},
        {{1, 1}, 1, {}, 0},
        {{}, 1, {}, 0},
        {{2, 1, 1, 1}, 1, {2}, 1},
    };
    for (const auto& c : cases) {
        auto list = MakeList(c.Input);
        TIsValue pred(c.Removed);
        auto newEnd = RemoveIf(list->BeginIterator(), list->EndIterator(), pred);
        EXPECT_EQ(IndexOf(*list, newEnd), c.NewEnd);
        // Without this, Values would also return whatever stands past the new end.
        list->EraseRange(newEnd, list->EndIterator());
        EXPECT_EQ(Values(*list), c.Kept);
    }
}

TEST(AlgorithmsTest, Unique) {
    // Only the last kept item is compared with the next, so 1, 1, 2, 2, 1 keeps its final 1: the
    // item kept before it is a 2.
    const struct {
        std::vector<int> Input;
        std::vector<int> Kept;
    } cases[] = {
        {{1, 1, 2, 2, 1}, {1, 2, 1}},
        {{5}, {5}},
        {{}, {}},
        {{3, 3, 3}, {3}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        auto list = MakeList(c.Input);
        TCompare equal(TCompare::Equal);
        auto newEnd = Unique(list->BeginIterator(), list->EndIterator(), equal);
        // The new end lies right after the kept items, so its index equals their number.
        EXPECT_EQ(IndexOf(*list, newEnd), static_cast<int>(c.Kept.size()));
        list->EraseRange(newEnd, list->EndIterator());
        EXPECT_EQ(Values(*list), c.Kept);
    }
}

TEST(AlgorithmsTest, MaxElementGivesTheFirstOfEqualMaxima) {
    auto list = MakeList({3, 7, 7, 2});
    TCompare less(TCompare::Less);
    // Index 1 is the first 7; index 2 would mean that a later equal item had taken its place.
    EXPECT_EQ(IndexOf(*list, MaxElement(list->BeginIterator(), list->EndIterator(), less)), 1);
    auto empty = MakeList({});
    EXPECT_TRUE(MaxElement(empty->BeginIterator(), empty->EndIterator(), less)->IsEqual(empty->EndIterator()));
}

TEST(AlgorithmsTest, SortOfEmptyAndSingleRanges) {
    auto empty = MakeList({});
    TCompare less(TCompare::Less);
    Sort(empty->BeginIterator(), empty->EndIterator(), less);
    EXPECT_EQ(less.Calls, 0);
    auto one = MakeList({4});
    // Remembers the item and not its value, so the check after the sort sees whether the same item
    // is still there.
    auto item = one->First();
    Sort(one->BeginIterator(), one->EndIterator(), less);
    EXPECT_EQ(one->First(), item);
}

TEST(AlgorithmsTest, SortWithStrictAndNonStrictComparisons) {
    const struct {
        const char* Name;
        std::vector<int> Input;
        TCompare::TKind Kind;
    } cases[] = {
        {"ascending, random", {5, 3, 9, 1, 4, 8, 2, 7, 6, 0}, TCompare::Less},
        {"equal keys", {2, 1, 2, 1, 2, 1, 2}, TCompare::Less},
        {"all equal, strict", {4, 4, 4, 4, 4}, TCompare::Less},
        {"all equal, non-strict", {4, 4, 4, 4, 4}, TCompare::LessOrEqual},
        {"non-strict, largest last", {2, 3, 1}, TCompare::LessOrEqual},
        {"non-strict, smallest first", {1, 3, 2, 3}, TCompare::LessOrEqual},
        {"non-strict, sorted", {1, 2, 3, 4, 5}, TCompare::LessOrEqual},
        {"non-strict, reversed", {5, 4, 3, 2, 1}, TCompare::LessOrEqual},
        {"non-strict descending", {1, 5, 5, 2, 5, 1}, TCompare::GreaterOrEqual},
        {"two items, non-strict", {2, 1}, TCompare::LessOrEqual},
        {"always true", {3, 1, 2, 5, 4}, TCompare::Always},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto list = MakeList(c.Input);
        TCompare compare(c.Kind);
        Sort(list->BeginIterator(), list->EndIterator(), compare);
        auto sorted = Values(*list);
        // The expected order comes from std::sort on the plain numbers, reversed for the
        // descending kinds, so it does not rest on the code under test.
        auto expected = c.Input;
        std::sort(expected.begin(), expected.end());
        if (c.Kind == TCompare::Greater || c.Kind == TCompare::GreaterOrEqual)
            std::reverse(expected.begin(), expected.end());
        // Always answers true for a, b and for b, a, so its strict form is false for each pair and
        // no particular order is due.
        if (c.Kind == TCompare::Always) {
            std::sort(sorted.begin(), sorted.end());  // no order: still a permutation
        }
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(list->Count(), static_cast<int>(c.Input.size()));
    }
}

TEST(AlgorithmsTest, SortKeepsEveryItemWithEqualKeys) {
    // The fixed seed makes each run sort the same values, and only five distinct values over 300
    // items force many equal keys.
    std::mt19937 random(7);
    std::vector<int> values(300);
    for (auto& v : values) v = static_cast<int>(random() % 5);
    for (auto kind : {TCompare::Less, TCompare::LessOrEqual}) {
        auto list = MakeList(values);
        TCompare compare(kind);
        Sort(list->BeginIterator(), list->EndIterator(), compare);
        std::vector<int> keys, tags;
        for (int i = 0; i < list->Count(); ++i) {
            auto v = Supports<IValue>(list->GetItem(i));
            keys.push_back(v->Get());
            tags.push_back(v->Tag());
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        // Sorted, the tags must read 0 to 299. A lost or doubled item breaks that row, while the
        // keys could still look sorted.
        std::sort(tags.begin(), tags.end());
        for (int i = 0; i < static_cast<int>(tags.size()); ++i) ASSERT_EQ(tags[i], i);  // each item once
    }
}

TEST(AlgorithmsTest, QuickSortChecksItsBounds) {
    TInterfaceList items{std::make_shared<TValue>(2, 0), std::make_shared<TValue>(1, 1)};
    TCompare less(TCompare::Less);
    try {
        // The right bound is inclusive, so 2 is already one past the last index of a two-item
        // list.
        QuickSort(items, 0, 2, less);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(QuickSort(items, -1, 1, less), EListError);
    QuickSort(items, 0, 1, less);
    EXPECT_EQ(ValueOf(items[0]), 1);
}

}  // namespace
}  // namespace halvex
