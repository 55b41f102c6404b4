/*
 * Checks the lifetime rules of partially interfaced objects with a small record type whose
 * destructor bumps a global counter. Each test makes an owner through MakePartial, takes or drops
 * interface references, and reads the counter to see at which step the object went.
 */
#include "utilities/partial_interface.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

class IRecordId : public virtual IInterface {
public:
    virtual int GetRecordId() const = 0;
};

class IOther : public virtual IInterface {};

// Counts destructor runs across records; SetUp sets it back to 0, so a test sees its own objects
// only.
int gDestroyed = 0;

class TRecord : public TPartiallyInterfacedObject, public IRecordId {
public:
    explicit TRecord(int id) : id_(id) {}
    ~TRecord() override { ++gDestroyed; }
    int GetRecordId() const override { return id_; }

private:
    int id_;
};

class PartialInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { gDestroyed = 0; }
};

TEST_F(PartialInterfaceTest, OwnerFreesFirstThenTheLastReference) {
    auto owner = MakePartial<TRecord>(7);
    auto id = owner->GetInterface<IRecordId>();
    auto id2 = id;
    // The owner's own hold is left out of the count: id and id2 make 2.
    EXPECT_EQ(owner->GetInterfaceCount(), 2);
    TRecord* raw = owner.get();
    owner.reset();
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_TRUE(raw->IsFreeRequested());
    EXPECT_EQ(id->GetRecordId(), 7);  // still readable
    id.reset();
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(id2->GetRecordId(), 7);
    id2.reset();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(PartialInterfaceTest, LastReferenceFirstDoesNotFree) {
    auto owner = MakePartial<TRecord>(8);
    // The temporary reference goes at once, and the owner's hold must keep the record alive.
    owner->GetInterface<IRecordId>().reset();
    {
        auto id = owner->GetInterface<IRecordId>();
        EXPECT_EQ(owner->GetInterfaceCount(), 1);
    }
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(owner->GetInterfaceCount(), 0);
    EXPECT_EQ(owner->GetRecordId(), 8);
    owner.reset();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(PartialInterfaceTest, FreeingTwiceWhileReferencedRaises) {
    auto owner = MakePartial<TRecord>(9);
    auto id = owner->GetInterface<IRecordId>();
    // release() gives the pointer up without running the deleter, so the test can call Free
    // itself. From here id alone keeps the record alive after the first Free.
    TRecord* raw = owner.release();
    raw->Free();
    try {
        raw->Free();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(), "TXarRecord: attempt to free twice");
    }
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(id->GetRecordId(), 9);
    id.reset();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(PartialInterfaceTest, UnsupportedInterfaceIsNil) {
    auto owner = MakePartial<TRecord>(1);
    EXPECT_EQ(owner->GetInterface<IOther>(), nullptr);
    EXPECT_EQ(owner->GetInterfaceCount(), 0);
}

TEST_F(PartialInterfaceTest, OwnedInAVector) {
    std::vector<TPartialPtr<TRecord>> records;
    records.push_back(MakePartial<TRecord>(1));
    records.push_back(MakePartial<TRecord>(2));
    auto kept = records[1]->GetInterface<IRecordId>();
    // Clearing runs Free on both records: record 1 goes at once, record 2 stays until kept is
    // gone.
    records.clear();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(kept->GetRecordId(), 2);
}

}  // namespace
}  // namespace halvex
