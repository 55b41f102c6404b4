/*
 * Exercises creation, lookup, failure and release of singletons with small classes that log their
 * life in gEvents. Tests of release and retry use a local TSingletonList, whose end they can
 * watch; the others go through the global list, where instances stay from one test to the next.
 */
#include "utilities/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

// Shared by the tests, so one that compares it must clear it first.
std::vector<std::string> gEvents;

class TCounter : public TSingletonObject {
public:
    int InitializeCalls = 0;
    int Value = 0;

protected:
    void Initialize() override { ++InitializeCalls; }
};

class TFirst : public TSingletonObject {
protected:
    void Initialize() override { gEvents.push_back("init first"); }
    void Finalize() override { gEvents.push_back("finalize first"); }

public:
    ~TFirst() override { gEvents.push_back("destroy first"); }
};

// Logs before it throws, so the log proves that Finalize was reached.
class TFailingFinalize : public TSingletonObject {
protected:
    // Logs before it throws, so the log proves that Finalize was reached.
    void Finalize() override {
        gEvents.push_back("finalize failing");
        throw Exception("broken");
    }
};

class TSecond : public TSingletonObject {
protected:
    void Initialize() override { gEvents.push_back("init second"); }
    void Finalize() override { gEvents.push_back("finalize second"); }
};

// How many of the coming TFlaky::Initialize calls will throw; each failure counts it down.
int gFailuresLeft = 0;

class TFlaky : public TSingletonObject {
public:
    ~TFlaky() override { gEvents.push_back("destroy flaky"); }

protected:
    void Initialize() override {
        if (gFailuresLeft > 0) {
            --gFailuresLeft;
            throw Exception("not ready");
        }
    }
    void Finalize() override { gEvents.push_back("finalize flaky"); }
};

class TSelfAsking : public TSingletonObject {
protected:
    // The instance joins the list only after Initialize returns, so the inner call does not find
    // it and tries to make another; BeginCreation then sees the type still in creating_ and
    // asserts.
    void Initialize() override { TSingleton<TSelfAsking>::Instance(); }
};

class TUsesCounter : public TSingletonObject {
protected:
    void Initialize() override { TSingleton<TCounter>::Instance().Value = 42; }
};

TEST(SingletonTest, OneInstanceInitializedOnce) {
    TCounter& a = TSingleton<TCounter>::Instance();
    TCounter& b = TSingleton<TCounter>::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.InitializeCalls, 1);
    // The name must match in case too, as the next check shows.
    EXPECT_EQ(TSingletonList::Global()->FindByClassName("TCounter"), &a);
    EXPECT_EQ(TSingletonList::Global()->FindByClassName("tcounter"), nullptr);
    EXPECT_EQ(TSingletonList::Global()->FindByClassName("TNothing"), nullptr);
}

TEST(SingletonTest, InitializeMayUseAnotherSingleton) {
    TSingleton<TUsesCounter>::Instance();
    // Holds whether TCounter was made by this Initialize or by an earlier test, because 42 is
    // assigned either way.
    EXPECT_EQ(TSingleton<TCounter>::Instance().Value, 42);
}

TEST(SingletonTest, ConstructingOutsideInstanceFails) {
    // No list is creating anything here, so gCreationDepth is 0 and the base constructor asserts.
    EXPECT_THROW(TCounter(), EAssertionFailed);
}

TEST(SingletonTest, InitializeAskingForItselfFails) {
    try {
        TSingleton<TSelfAsking>::Instance();
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "TSingleton: recursive creation");
    }
    EXPECT_EQ(TSingletonList::Global()->FindByClassName("TSelfAsking"), nullptr);
}

TEST(SingletonListTest, FailedInitializeDiscardsTheInstanceAndRetries) {
    gEvents.clear();
    TSingletonList list;
    gFailuresLeft = 1;
    EXPECT_THROW(list.InstanceOf<TFlaky>(), Exception);
    // Finalize runs even though Initialize threw, and the instance is destroyed while the
    // exception travels on to the caller.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"finalize flaky", "destroy flaky"}));
    EXPECT_EQ(list.GetCount(), 0);
    // The counter is now 0, so the second attempt succeeds; the failed one left no entry behind.
    TFlaky& made = list.InstanceOf<TFlaky>();
    EXPECT_EQ(&list.InstanceOf<TFlaky>(), &made);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(SingletonListTest, FreedInCreationOrderDespiteFailures) {
    gEvents.clear();
    {
        TSingletonList list;
        list.InstanceOf<TFirst>();
        list.InstanceOf<TFailingFinalize>();
        list.InstanceOf<TSecond>();
        // Finds the existing TFirst, so the count stays 3 and "init first" is logged once.
        list.InstanceOf<TFirst>();
        EXPECT_EQ(list.GetCount(), 3);
    }
    // Compared after the inner block, whose end frees the list. "finalize second" after "finalize
    // failing" shows that the exception did not stop the loop; only TFirst logs its destruction.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"init first", "init second", "finalize first", "destroy first",
                                                 "finalize failing", "finalize second"}));
}

TEST(SingletonListTest, SeparateListsHoldSeparateInstances) {
    TSingletonList one, two;
    EXPECT_NE(&one.InstanceOf<TCounter>(), &two.InstanceOf<TCounter>());
    EXPECT_NE(&one.InstanceOf<TCounter>(), &TSingleton<TCounter>::Instance());
}

}  // namespace
}  // namespace halvex
