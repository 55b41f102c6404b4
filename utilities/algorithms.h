#pragma once
// Generic algorithms over the positions of typed lists (utilities/typed_list.h),
// driven by function objects. A range is [first, last): last is not part of
// it; two positions are the same when IsEqual says so. Stepping past the end
// of a list raises the position's own error.

#include <memory>

#include "utilities/iterators.h"
#include "utilities/typed_list.h"

namespace halvex {

class IUnaryFunction : public virtual IInterface {
public:
    virtual bool Execute(const std::shared_ptr<IInterface>& item) = 0;
};

class IBinaryPredicate : public virtual IInterface {
public:
    // True when a comes before b.
    virtual bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) = 0;
};

// Answers the same value for any item.
class TUnaryConstant : public IUnaryFunction {
public:
    explicit TUnaryConstant(bool value) : value_(value) {}
    bool Execute(const std::shared_ptr<IInterface>& /*item*/) override { return value_; }

private:
    bool value_;
};

// The first position whose item pred answers true for; last when none.
IStdIteratorPtr FindIf(IStdIteratorPtr first, const IStdIteratorPtr& last, IUnaryFunction& pred);

// The first item of list that match answers true for, as I; nullptr when
// there is none, no list, or the item is no I.
template <class I>
std::shared_ptr<I> FirstMatch(const IListPtr& list, IUnaryFunction& match)
{
    if (!list) return nullptr;
    const IStdIteratorPtr found = FindIf(list->BeginIterator(), list->EndIterator(), match);
    if (found->IsEqual(list->EndIterator())) return nullptr;
    return Supports<I>(found->GetValue());
}

// Calls fn on every item in order; returns fn.
std::shared_ptr<IUnaryFunction> ForEach(IStdIteratorPtr first, const IStdIteratorPtr& last,
                                        std::shared_ptr<IUnaryFunction> fn);

// Writes every item through out (stepping it after each); returns last.
// A back inserter as out appends the items to its list.
IStdIteratorPtr CopyItems(IStdIteratorPtr first, const IStdIteratorPtr& last, IStdIteratorPtr out);

// Moves the items pred answers false for to the front, in order; returns the
// new end. The items from there to last keep whatever values they had; erase
// that range (IList::EraseRange) to drop them.
IStdIteratorPtr RemoveIf(IStdIteratorPtr first, const IStdIteratorPtr& last, IUnaryFunction& pred);

// Drops each item for which pred(last kept item, item) is true; the first item
// is always kept. Returns the position after the last kept item.
IStdIteratorPtr Unique(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& pred);

// The position of the item that compare ranks last; with a less-than compare,
// the first of equal maxima. last for an empty range.
IStdIteratorPtr MaxElement(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& compare);

// Sorts the range (not stably) through a copy in an interface list.
void Sort(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& compare);

// Sorts list[l..r], both included. The scans stay inside l..r and compare
// is made strict (a before b only when not also b before a), so a
// comparison that answers true for equal items sorts as well and never runs
// off the ends. Raises EListError "List index out of bounds (n)" for bounds
// outside the list.
void QuickSort(TInterfaceList& list, int l, int r, IBinaryPredicate& compare);

}  // namespace halvex
