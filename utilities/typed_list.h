#pragma once
// The typed list: a doubly linked list of interfaces that all support one item
// interface, with STL-style positions (IStdIterator) that walk both ways,
// insert before a position and erase at it, and with change notification
// (the list is an ISubject whose notifications carry the list as source).
//
//   auto vendors = TStdTypedListFactory::CreateList<IVendor>();
//   vendors->Append(vendor);
//   for (auto it = vendors->BeginIterator(); !it->IsEqual(vendors->EndIterator()); it = it->Next())
//       Supports<IVendor>(it->GetValue())->...;

#include <cstdint>
#include <memory>

#include "utilities/observer.h"

namespace halvex {

class IListItem;
class IListInternals;

// A position in a list. Positions never change: Next and Previous give new ones.
class IStdIterator : public virtual IInterface {
public:
    // Same list and same list item (the direction does not count).
    virtual bool IsEqual(const std::shared_ptr<IStdIterator>& other) const = 0;
    virtual std::shared_ptr<IStdIterator> Next() const = 0;
    virtual std::shared_ptr<IStdIterator> Previous() const = 0;
    virtual void SetValue(const std::shared_ptr<IInterface>& item) = 0;
    // The item at the position, nullptr at the end.
    virtual std::shared_ptr<IInterface> GetValue() const = 0;
};

using IStdIteratorPtr = std::shared_ptr<IStdIterator>;

class IList : public virtual IInterface {
public:
    // Raises EIntfCastError "Invalid type appended to list" for an item that
    // lacks the list's item interface (nullptr included).
    virtual void Append(const std::shared_ptr<IInterface>& item) = 0;
    void Add(const std::shared_ptr<IInterface>& item) { Append(item); }
    virtual IStdIteratorPtr BeginIterator() = 0;
    virtual std::shared_ptr<IInterface> First() const = 0;
    virtual std::shared_ptr<IInterface> Last() const = 0;
    // Empties the list without notifying.
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    // Does nothing for a position of another kind or another list, or the end.
    virtual void Erase(const IStdIteratorPtr& position) = 0;
    virtual IStdIteratorPtr EndIterator() = 0;
    // Erases from firstPos up to, not including, lastPos.
    virtual void EraseRange(IStdIteratorPtr firstPos, const IStdIteratorPtr& lastPos) = 0;
    // Inserts before the position in the position's own direction. Raises
    // ERangeError "Invalid iterator for insertion in list" for a position of
    // another kind or another list. The item's type is not checked.
    virtual void Insert(const IStdIteratorPtr& position, const std::shared_ptr<IInterface>& item) = 0;
    // A forward position at the index-th item from 0; the end position for
    // an index outside 0..Count-1.
    virtual IStdIteratorPtr IteratorAt(int index) = 0;
    virtual IStdIteratorPtr ReverseBeginIterator() = 0;
    virtual IStdIteratorPtr ReverseEndIterator() = 0;
    // Removes every occurrence of this very reference; notifies once if any.
    virtual void Remove(const std::shared_ptr<IInterface>& item) = 0;
    // The item at a 0-based index; ERangeError "TTypedList: Data out of range"
    // outside 0..Count-1.
    virtual std::shared_ptr<IInterface> GetItem(int index) const = 0;
};

using IListPtr = std::shared_ptr<IList>;

// Tests whether an item supports the list's item interface.
using TItemTypeTest = bool (*)(const IInterface* item);

class TStdTypedListFactory {
public:
    static IListPtr CreateList(TItemTypeTest itemType);
    template <class I>
    static IListPtr CreateList() {
        return CreateList(&SupportsInterface<I>);
    }
};

// What positions and list items need of their list.
class IListInternals : public virtual IInterface {
public:
    virtual void Append(const std::shared_ptr<IInterface>& item) = 0;
    virtual std::shared_ptr<IListItem> GetHead() const = 0;
    virtual std::shared_ptr<IListItem> GetTail() const = 0;
};

class TTypedList : public IList,
                   public IListInternals,
                   public ISubject,
                   public std::enable_shared_from_this<TTypedList> {
public:
    // Made by TStdTypedListFactory: positions need the list held by a shared_ptr.
    explicit TTypedList(TItemTypeTest itemType);
    ~TTypedList() override;
    TTypedList(const TTypedList&) = delete;
    TTypedList& operator=(const TTypedList&) = delete;

    void Append(const std::shared_ptr<IInterface>& item) override;
    IStdIteratorPtr BeginIterator() override;
    std::shared_ptr<IInterface> First() const override;
    std::shared_ptr<IInterface> Last() const override;
    void Clear() override;
    int Count() const override { return count_; }
    void Erase(const IStdIteratorPtr& position) override;
    IStdIteratorPtr EndIterator() override;
    void EraseRange(IStdIteratorPtr firstPos, const IStdIteratorPtr& lastPos) override;
    void Insert(const IStdIteratorPtr& position, const std::shared_ptr<IInterface>& item) override;
    IStdIteratorPtr IteratorAt(int index) override;
    IStdIteratorPtr ReverseBeginIterator() override;
    IStdIteratorPtr ReverseEndIterator() override;
    void Remove(const std::shared_ptr<IInterface>& item) override;
    std::shared_ptr<IInterface> GetItem(int index) const override;

    std::shared_ptr<IListItem> GetHead() const override;
    std::shared_ptr<IListItem> GetTail() const override;

    // The list's subject; observers get the list as source.
    void Attach(const std::shared_ptr<IObserver>& observer) override;
    void Detach(const std::shared_ptr<IObserver>& observer) override;
    void Notify() override;

private:
    std::shared_ptr<IListInternals> Self();
    // The node of a position of this list, nullptr for another kind of
    // position, another list, the end or a node no longer in the list.
    std::shared_ptr<IListItem> NodeOf(const IStdIteratorPtr& position, bool& ours) const;
    void EraseNode(const std::shared_ptr<IListItem>& node);

    std::shared_ptr<IListItem> head_;
    std::shared_ptr<IListItem> tail_;
    std::int32_t count_ = 0;
    TItemTypeTest itemType_;
    std::unique_ptr<TSubject> subject_;
};

}  // namespace halvex
