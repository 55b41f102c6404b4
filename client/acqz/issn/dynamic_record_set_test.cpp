#include "client/acqz/issn/dynamic_record_set.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec.h"

namespace halvex {
namespace {

struct TCountingObserver : IRecordSetObserver {
    int Told = 0;
    void RecordSetChanged() override { ++Told; }
};

// A set of n records, the position moved to current (-1: none).
struct TFilledSet {
    TDynamicRecordSet Set;
    std::vector<TXarRecord*> Records;
    TFilledSet(int n, int current)
    {
        for (int i = 0; i < n; ++i) Records.push_back(Set.AddRecord(MakePartial<TMARCRec>()));
        if (current >= 0) Set.GoTo(current);
    }
};

TEST(DynamicRecordSet, RemovingMovesThePositionBackOnlyForRecordsAtOrBeforeIt) {
    const struct {
        int Count, Current, Removed;  // Removed -1: a record from elsewhere
        int Position;                 // GetPosition afterwards
        int CountAfter;
    } cases[] = {
        {3, 1, 1, 1, 2},    // the current record: back to the one before
        {3, 0, 0, 0, 2},    // the first and current: before the first
        {3, 0, 2, 1, 2},    // after the current: unchanged
        {3, 2, 0, 2, 2},    // before the current: follows its record
        {3, 1, -1, 2, 3},   // not in the set: nothing changes
        {2, -1, 0, 0, 1},   // nothing current yet
    };
    for (const auto& c : cases) {
        TFilledSet filled(c.Count, c.Current);
        TCountingObserver observer;
        filled.Set.Attach(&observer);
        auto stranger = MakePartial<TMARCRec>();
        filled.Set.RemoveRecord(c.Removed < 0 ? stranger.get() : filled.Records[static_cast<size_t>(c.Removed)]);
        EXPECT_EQ(filled.Set.GetPosition(), c.Position) << c.Current << " " << c.Removed;
        EXPECT_EQ(filled.Set.GetCount(), c.CountAfter);
        EXPECT_EQ(observer.Told, 1) << "every removal notifies";
    }
}

TEST(DynamicRecordSet, MovesOnlyToRecordsThatExist) {
    TFilledSet filled(2, -1);
    EXPECT_EQ(filled.Set.GetPosition(), 0);
    EXPECT_EQ(filled.Set.Previous(), nullptr);
    EXPECT_EQ(filled.Set.Next(), filled.Records[0]);
    EXPECT_EQ(filled.Set.Next(), filled.Records[1]);
    EXPECT_EQ(filled.Set.Next(), nullptr);
    EXPECT_EQ(filled.Set.GetPosition(), 2);
    EXPECT_EQ(filled.Set.GoTo(2), nullptr);
    EXPECT_EQ(filled.Set.GoTo(-1), nullptr);
    EXPECT_EQ(filled.Set.GetPosition(), 2);
    EXPECT_EQ(filled.Set.Previous(), filled.Records[0]);
    EXPECT_EQ(filled.Set.GetCurrentPosition(), 1);
}

TEST(DynamicRecordSet, TellsEachObserverOnceForEveryChangeAndNotForReading) {
    TDynamicRecordSet set;
    TCountingObserver first, second;
    set.Attach(&first);
    set.Attach(&first);
    set.Attach(&second);
    EXPECT_EQ(set.ObserverCount(), 2);
    set.Clear();  // already empty: told all the same
    set.AddRecord(MakePartial<TMARCRec>());
    set.GoTo(0);
    set.Next();
    EXPECT_EQ(first.Told, 2);
    set.Detach(&first);
    set.Detach(&first);
    set.Clear();
    EXPECT_EQ(first.Told, 2);
    EXPECT_EQ(second.Told, 3);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.GetPosition(), 0);
}

}  // namespace
}  // namespace halvex
