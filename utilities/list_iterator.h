#pragma once
// The nodes and positions of the typed list (utilities/typed_list.h).

#include <memory>

#include "utilities/observer.h"
#include "utilities/typed_list.h"

namespace halvex {

// One node of a typed list. A node holds its next node; the previous link is
// weak, so a chain never holds itself alive.
class IListItem : public virtual IInterface {
public:
    virtual std::shared_ptr<IListItem> GetNext() const = 0;
    virtual std::shared_ptr<IListItem> GetPrevious() const = 0;
    virtual std::shared_ptr<IInterface> GetItem() const = 0;
    virtual void SetNext(const std::shared_ptr<IListItem>& item) = 0;
    virtual void SetPrevious(const std::shared_ptr<IListItem>& item) = 0;
    // Takes the node out of its chain and stops observing its item.
    virtual void Unlink() = 0;
    // Replaces the item and notifies the list (nothing for the same reference).
    virtual void SetItem(const std::shared_ptr<IInterface>& item) = 0;
};

class IStdIteratorInternals : public virtual IInterface {
public:
    virtual bool IsReverse() const = 0;
    // The node at the position, nullptr at the end.
    virtual std::shared_ptr<IListItem> GetListItem() const = 0;
    virtual std::shared_ptr<IListInternals> GetList() const = 0;
};

class TListItem : public IListItem,
                  public IObserver,
                  public std::enable_shared_from_this<TListItem> {
public:
    // Links the neighbours to the new node and observes the item when it is
    // a subject. list is not owned: the list owns its nodes.
    static std::shared_ptr<TListItem> Create(TTypedList* list, const std::shared_ptr<IInterface>& item,
                                             const std::shared_ptr<IListItem>& previous,
                                             const std::shared_ptr<IListItem>& next);

    TListItem(TTypedList* list, std::shared_ptr<IInterface> item);

    std::shared_ptr<IListItem> GetNext() const override { return next_; }
    std::shared_ptr<IListItem> GetPrevious() const override { return previous_.lock(); }
    std::shared_ptr<IInterface> GetItem() const override { return item_; }
    void SetNext(const std::shared_ptr<IListItem>& item) override { next_ = item; }
    void SetPrevious(const std::shared_ptr<IListItem>& item) override { previous_ = item; }
    void Unlink() override;
    void SetItem(const std::shared_ptr<IInterface>& item) override;

    // A change inside the item reaches the list's observers.
    void Update(IInterface* source) override;

    // Whether the node is still in that list (an erased node is in none).
    bool BelongsTo(const TTypedList* list) const { return list_ == list; }

private:
    void AttachToItem();
    void DetachFromItem();

    std::shared_ptr<IInterface> item_;
    TTypedList* list_;
    std::shared_ptr<IListItem> next_;
    std::weak_ptr<IListItem> previous_;
};

class TStdListIterator : public IStdIterator, public IStdIteratorInternals {
public:
    TStdListIterator(bool reverse, std::shared_ptr<IListInternals> list,
                     std::shared_ptr<IListItem> current);

    bool IsEqual(const IStdIteratorPtr& other) const override;
    // ERangeError "Attempt to advance iterator past end" at the end.
    IStdIteratorPtr Next() const override;
    // ERangeError "Attempt to advance iterator past beginning" at the first item.
    IStdIteratorPtr Previous() const override;
    // Does nothing at the end.
    void SetValue(const std::shared_ptr<IInterface>& item) override;
    std::shared_ptr<IInterface> GetValue() const override;

    bool IsReverse() const override { return reverse_; }
    std::shared_ptr<IListItem> GetListItem() const override { return current_; }
    std::shared_ptr<IListInternals> GetList() const override { return list_; }

private:
    bool reverse_;
    std::shared_ptr<IListInternals> list_;
    std::shared_ptr<IListItem> current_;
};

// Stands for the end of its list; whatever is written to it is appended.
class TBackInsertIterator : public IStdIterator,
                            public IStdIteratorInternals,
                            public std::enable_shared_from_this<TBackInsertIterator> {
public:
    explicit TBackInsertIterator(std::shared_ptr<IListInternals> list);

    // True for any position of the same list.
    bool IsEqual(const IStdIteratorPtr& other) const override;
    IStdIteratorPtr Next() const override;
    // ERangeError "Invalid iterator operation".
    IStdIteratorPtr Previous() const override;
    void SetValue(const std::shared_ptr<IInterface>& item) override;
    std::shared_ptr<IInterface> GetValue() const override { return nullptr; }

    bool IsReverse() const override { return false; }
    std::shared_ptr<IListItem> GetListItem() const override { return nullptr; }
    std::shared_ptr<IListInternals> GetList() const override { return list_; }

private:
    std::shared_ptr<IListInternals> list_;
};

class TStdListIteratorFactory {
public:
    static IStdIteratorPtr ForwardIterator(const std::shared_ptr<IListInternals>& list,
                                           const std::shared_ptr<IListItem>& listItem);
    static IStdIteratorPtr ReverseIterator(const std::shared_ptr<IListInternals>& list,
                                           const std::shared_ptr<IListItem>& listItem);
    // list is the list as its internals: Supports<IListInternals>(list).
    static IStdIteratorPtr BackInserter(const std::shared_ptr<IListInternals>& list);
};

}  // namespace halvex
