#include "utilities/typed_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/list_iterator.h"

namespace halvex {
namespace {

class IName : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
};

class TName : public IName {
public:
    explicit TName(std::string name) : name_(std::move(name)) {}
    std::string GetName() const override { return name_; }

private:
    std::string name_;
};

class IOther : public virtual IInterface {};
class TOther : public IOther {};

// A name that notifies when it changes.
class TObservableName : public IName, public ISubject {
public:
    explicit TObservableName(std::string name) : name_(std::move(name)), subject_(this) {}
    std::string GetName() const override { return name_; }
    void Rename(std::string name) {
        name_ = std::move(name);
        Notify();
    }
    void Attach(const std::shared_ptr<IObserver>& o) override { subject_.Attach(o); }
    void Detach(const std::shared_ptr<IObserver>& o) override { subject_.Detach(o); }
    void Notify() override { subject_.Notify(); }
    int ObserverCount() const { return subject_.GetObserverCount(); }

private:
    std::string name_;
    TSubject subject_;
};

class TCountingObserver : public IObserver {
public:
    void Update(IInterface* source) override {
        ++Count;
        LastSource = source;
    }
    int Count = 0;
    IInterface* LastSource = nullptr;
};

std::shared_ptr<IInterface> Name(const std::string& n) { return std::make_shared<TName>(n); }

std::string NameOf(const std::shared_ptr<IInterface>& item) {
    auto name = Supports<IName>(item);
    return name ? name->GetName() : "<nil>";
}

std::string Forward(IList& list) {
    std::string out;
    for (auto it = list.BeginIterator(); !it->IsEqual(list.EndIterator()); it = it->Next()) out += NameOf(it->GetValue());
    return out;
}

std::string Backward(IList& list) {
    std::string out;
    for (auto it = list.ReverseBeginIterator(); !it->IsEqual(list.ReverseEndIterator()); it = it->Next())
        out += NameOf(it->GetValue());
    return out;
}

template <class F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "no error";
}

class TypedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = TStdTypedListFactory::CreateList<IName>();
        observer = std::make_shared<TCountingObserver>();
        Supports<ISubject>(list)->Attach(observer);
    }
    void AppendABC() {
        for (const char* n : {"A", "B", "C"}) list->Append(Name(n));
        observer->Count = 0;
    }

    IListPtr list;
    std::shared_ptr<TCountingObserver> observer;
};

TEST_F(TypedListTest, EmptyList) {
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->First(), nullptr);
    EXPECT_EQ(list->Last(), nullptr);
    EXPECT_TRUE(list->BeginIterator()->IsEqual(list->EndIterator()));
    EXPECT_TRUE(list->ReverseBeginIterator()->IsEqual(list->ReverseEndIterator()));
    EXPECT_EQ(list->EndIterator()->GetValue(), nullptr);
}

TEST_F(TypedListTest, ErrorTexts) {
    AppendABC();
    auto other = TStdTypedListFactory::CreateList<IName>();
    const struct {
        const char* Name;
        std::function<void()> Op;
        std::string Expected;
    } cases[] = {
        {"next at end", [&] { list->EndIterator()->Next(); }, "ERangeError: Attempt to advance iterator past end"},
        {"next at reverse end", [&] { list->ReverseEndIterator()->Next(); },
         "ERangeError: Attempt to advance iterator past end"},
        {"previous at begin", [&] { list->BeginIterator()->Previous(); },
         "ERangeError: Attempt to advance iterator past beginning"},
        {"previous at reverse begin", [&] { list->ReverseBeginIterator()->Previous(); },
         "ERangeError: Attempt to advance iterator past beginning"},
        {"previous at end of empty list", [&] { other->EndIterator()->Previous(); },
         "ERangeError: Attempt to advance iterator past beginning"},
        {"append of another type", [&] { list->Append(std::make_shared<TOther>()); },
         "EIntfCastError: Invalid type appended to list"},
        {"append of nil", [&] { list->Append(nullptr); }, "EIntfCastError: Invalid type appended to list"},
        {"insert at another list's position", [&] { list->Insert(other->EndIterator(), Name("X")); },
         "ERangeError: Invalid iterator for insertion in list"},
        {"insert at nil position", [&] { list->Insert(nullptr, Name("X")); },
         "ERangeError: Invalid iterator for insertion in list"},
        {"index past the end", [&] { list->GetItem(3); }, "ERangeError: TTypedList: Data out of range"},
        {"negative index", [&] { list->GetItem(-1); }, "ERangeError: TTypedList: Data out of range"},
        {"previous of back inserter",
         [&] { TStdListIteratorFactory::BackInserter(Supports<IListInternals>(list))->Previous(); },
         "ERangeError: Invalid iterator operation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorText(c.Op), c.Expected);
        // A failed operation leaves the list as it was.
        EXPECT_EQ(Forward(*list), "ABC");
        EXPECT_EQ(observer->Count, 0);
    }
}

TEST_F(TypedListTest, PositionsAfterAppend) {
    AppendABC();
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(NameOf(list->First()), "A");
    EXPECT_EQ(NameOf(list->Last()), "C");
    EXPECT_EQ(NameOf(list->IteratorAt(1)->GetValue()), "B");
    EXPECT_EQ(NameOf(list->GetItem(2)), "C");
    EXPECT_TRUE(list->IteratorAt(3)->IsEqual(list->EndIterator()));
    EXPECT_TRUE(list->IteratorAt(-1)->IsEqual(list->EndIterator()));
    EXPECT_EQ(NameOf(list->EndIterator()->Previous()->GetValue()), "C");
    EXPECT_EQ(NameOf(list->ReverseEndIterator()->Previous()->GetValue()), "A");
    EXPECT_EQ(NameOf(list->IteratorAt(2)->Previous()->GetValue()), "B");
    EXPECT_EQ(Backward(*list), "CBA");
    // Direction does not count for equality.
    EXPECT_TRUE(list->ReverseBeginIterator()->IsEqual(list->IteratorAt(2)));
}

TEST_F(TypedListTest, InsertGoesBeforeThePositionInItsDirection) {
    const struct {
        const char* Name;
        std::function<IStdIteratorPtr(IList&)> Position;
        std::string Expected;
    } cases[] = {
        {"forward end", [](IList& l) { return l.EndIterator(); }, "ABCX"},
        {"forward begin", [](IList& l) { return l.BeginIterator(); }, "XABC"},
        {"forward at B", [](IList& l) { return l.IteratorAt(1); }, "AXBC"},
        {"reverse end", [](IList& l) { return l.ReverseEndIterator(); }, "XABC"},
        {"reverse begin", [](IList& l) { return l.ReverseBeginIterator(); }, "ABCX"},
        {"reverse at B", [](IList& l) { return l.ReverseBeginIterator()->Next(); }, "ABXC"},
        {"back inserter",
         [this](IList&) { return TStdListIteratorFactory::BackInserter(Supports<IListInternals>(list)); },
         "ABCX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        AppendABC();
        list->Insert(c.Position(*list), Name("X"));
        EXPECT_EQ(Forward(*list), c.Expected);
        EXPECT_EQ(Backward(*list), std::string(c.Expected.rbegin(), c.Expected.rend()));
        EXPECT_EQ(list->Count(), 4);
        EXPECT_EQ(NameOf(list->First()), c.Expected.substr(0, 1));
        EXPECT_EQ(NameOf(list->Last()), c.Expected.substr(3, 1));
        EXPECT_EQ(observer->Count, 1);
    }
}

TEST_F(TypedListTest, InsertIntoEmptyListFromEitherEnd) {
    list->Insert(list->ReverseEndIterator(), Name("Y"));
    list->Insert(list->EndIterator(), Name("Z"));
    EXPECT_EQ(Forward(*list), "YZ");
    EXPECT_EQ(Backward(*list), "ZY");
}

TEST_F(TypedListTest, BackInserterAppendsAndEqualsAnyPositionOfItsList) {
    auto inserter = TStdListIteratorFactory::BackInserter(Supports<IListInternals>(list));
    inserter->SetValue(Name("A"));
    inserter = inserter->Next();
    inserter->SetValue(Name("B"));
    EXPECT_EQ(Forward(*list), "AB");
    EXPECT_TRUE(inserter->IsEqual(list->BeginIterator()));
    EXPECT_TRUE(inserter->IsEqual(list->EndIterator()));
    EXPECT_FALSE(inserter->IsEqual(TStdTypedListFactory::CreateList<IName>()->EndIterator()));
    EXPECT_EQ(inserter->GetValue(), nullptr);
}

TEST_F(TypedListTest, EraseMovesHeadAndTail) {
    const struct {
        int Index;
        std::string Expected;
    } cases[] = {{0, "BC"}, {1, "AC"}, {2, "AB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        SetUp();
        AppendABC();
        list->Erase(list->IteratorAt(c.Index));
        EXPECT_EQ(Forward(*list), c.Expected);
        EXPECT_EQ(Backward(*list), std::string(c.Expected.rbegin(), c.Expected.rend()));
        EXPECT_EQ(list->Count(), 2);
        EXPECT_EQ(observer->Count, 1);
    }
}

TEST_F(TypedListTest, EraseIgnoresForeignEndAndStalePositions) {
    AppendABC();
    auto other = TStdTypedListFactory::CreateList<IName>();
    other->Append(Name("Q"));
    auto b = list->IteratorAt(1);
    list->Erase(b);
    observer->Count = 0;
    list->Erase(other->BeginIterator());
    list->Erase(list->EndIterator());
    list->Erase(b);  // already erased
    list->Erase(nullptr);
    EXPECT_EQ(Forward(*list), "AC");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(other->Count(), 1);
    EXPECT_EQ(observer->Count, 0);
    // Inserting at an erased position would corrupt the chain: refused.
    EXPECT_EQ(ErrorText([&] { list->Insert(b, Name("X")); }),
              "ERangeError: Invalid iterator for insertion in list");
}

TEST_F(TypedListTest, EraseRangeLeavesTheLastPosition) {
    for (const char* n : {"A", "B", "C", "D"}) list->Append(Name(n));
    observer->Count = 0;
    list->EraseRange(list->IteratorAt(1), list->IteratorAt(3));
    EXPECT_EQ(Forward(*list), "AD");
    EXPECT_EQ(observer->Count, 2);  // one per erase
    list->EraseRange(list->BeginIterator(), list->EndIterator());
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->First(), nullptr);
}

TEST_F(TypedListTest, RemoveComparesReferencesAndNotifiesOnce) {
    auto x = Name("X");
    list->Append(x);
    list->Append(Name("X"));  // same content, another reference
    list->Append(x);
    observer->Count = 0;
    list->Remove(x);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_NE(list->First(), x);
    EXPECT_EQ(observer->Count, 1);
    list->Remove(x);
    list->Remove(Name("X"));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(observer->Count, 1);
}

TEST_F(TypedListTest, NotificationsCarryTheListAsSource) {
    list->Append(Name("A"));
    EXPECT_EQ(observer->Count, 1);
    EXPECT_EQ(observer->LastSource, list.get());
    list->BeginIterator()->SetValue(Name("B"));
    EXPECT_EQ(observer->Count, 2);
    EXPECT_EQ(Forward(*list), "B");
    // Setting the same reference again is no change.
    list->BeginIterator()->SetValue(list->First());
    EXPECT_EQ(observer->Count, 2);
    list->Clear();
    EXPECT_EQ(observer->Count, 2);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(list->BeginIterator()->IsEqual(list->EndIterator()));
}

TEST_F(TypedListTest, ItemChangesReachTheListUntilTheItemLeaves) {
    auto item = std::make_shared<TObservableName>("A");
    list->Append(item);
    observer->Count = 0;
    observer->LastSource = nullptr;
    item->Rename("B");
    EXPECT_EQ(observer->Count, 1);
    EXPECT_EQ(observer->LastSource, list.get());

    list->Erase(list->BeginIterator());
    EXPECT_EQ(item->ObserverCount(), 0);
    observer->Count = 0;
    item->Rename("C");
    EXPECT_EQ(observer->Count, 0);
}

TEST_F(TypedListTest, ReplacingASubjectItemMovesTheObservation) {
    auto first = std::make_shared<TObservableName>("A");
    auto second = std::make_shared<TObservableName>("B");
    list->Append(first);
    list->BeginIterator()->SetValue(second);
    EXPECT_EQ(first->ObserverCount(), 0);
    EXPECT_EQ(second->ObserverCount(), 1);
    observer->Count = 0;
    first->Rename("x");
    EXPECT_EQ(observer->Count, 0);
    second->Rename("y");
    EXPECT_EQ(observer->Count, 1);
}

TEST(TypedListLifetimeTest, ReleasingTheListFreesItsNodesAndStopsObserving) {
    auto item = std::make_shared<TObservableName>("A");
    std::weak_ptr<IInterface> plain;
    {
        auto list = TStdTypedListFactory::CreateList<IName>();
        list->Append(item);
        list->Append(item);
        auto p = Name("P");
        plain = p;
        list->Append(p);
        EXPECT_EQ(item->ObserverCount(), 2);
    }
    EXPECT_EQ(item->ObserverCount(), 0);
    EXPECT_TRUE(plain.expired());
}

TEST(TypedListLifetimeTest, LongListIsFreedWithoutDeepRecursion) {
    auto list = TStdTypedListFactory::CreateList<IName>();
    auto item = Name("A");
    for (int i = 0; i < 200000; ++i) list->Append(item);
    EXPECT_EQ(list->Count(), 200000);
    list.reset();
    EXPECT_EQ(item.use_count(), 1);
}

TEST(SubjectTest, AttachTwiceNotifiesTwiceAndDetachRemovesOne) {
    TName source("S");
    TSubject subject(&source);
    auto observer = std::make_shared<TCountingObserver>();
    subject.Attach(observer);
    subject.Attach(observer);
    subject.Notify();
    EXPECT_EQ(observer->Count, 2);
    EXPECT_EQ(observer->LastSource, static_cast<IInterface*>(&source));
    subject.Detach(observer);
    subject.Notify();
    EXPECT_EQ(observer->Count, 3);
}

TEST(SubjectTest, ObserverMayDetachDuringNotification) {
    TSubject subject(nullptr);
    struct TDetacher : IObserver {
        TSubject* Subject = nullptr;
        std::shared_ptr<IObserver> Other;
        void Update(IInterface*) override {
            Subject->Detach(Other);
            Other.reset();
        }
    };
    auto detacher = std::make_shared<TDetacher>();
    auto counter = std::make_shared<TCountingObserver>();
    detacher->Subject = &subject;
    detacher->Other = counter;
    subject.Attach(detacher);
    subject.Attach(counter);
    counter.reset();
    // The counter leaves mid-round, dropping its last holder, and is still
    // called safely in this round.
    subject.Notify();
    EXPECT_EQ(subject.GetObserverCount(), 1);
}

TEST(SubjectTest, NonCyclicObserverForwardsToItsTarget) {
    TCountingObserver target;
    auto forwarder = std::make_shared<TNonCyclicObserver>(&target);
    TName source("S");
    forwarder->Update(&source);
    EXPECT_EQ(target.Count, 1);
    EXPECT_EQ(target.LastSource, static_cast<IInterface*>(&source));
}

}  // namespace
}  // namespace halvex
