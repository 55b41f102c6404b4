/*
 * Implements the nodes of a doubly linked list and the iterators that walk or extend it. A node
 * observes its item when that is a subject and passes changes on to its list. Iterators never
 * move: stepping returns another position, and a null node stands for the end in both directions.
 */
#include "utilities/list_iterator.h"

#include "utilities/exceptions.h"

namespace halvex {

// ---- TListItem

TListItem::TListItem(TTypedList* list, std::shared_ptr<IInterface> item)
    : item_(std::move(item)), list_(list) {}

// Attaching happens here and not in the constructor, because shared_from_this works only once a
// shared_ptr owns the node.
std::shared_ptr<TListItem> TListItem::Create(TTypedList* list, const std::shared_ptr<IInterface>& item,
                                             const std::shared_ptr<IListItem>& previous,
                                             const std::shared_ptr<IListItem>& next) {
    auto node = std::make_shared<TListItem>(list, item);
    node->previous_ = previous;
    node->next_ = next;
    if (previous) previous->SetNext(node);
    if (next) next->SetPrevious(node);
    node->AttachToItem();
    return node;
}

void TListItem::AttachToItem() {
    if (auto subject = Supports<ISubject>(item_)) subject->Attach(shared_from_this());
}

void TListItem::DetachFromItem() {
    if (auto subject = Supports<ISubject>(item_)) subject->Detach(shared_from_this());
}

// The caller must hold its own reference to the node, since relinking the previous node drops the
// one that the chain held. Unlinking B from A-B-C leaves A-C, and an iterator still on B then
// steps to the end.
void TListItem::Unlink() {
    auto previous = previous_.lock();
    auto next = next_;
    if (previous) previous->SetNext(next);
    if (next) next->SetPrevious(previous);
    next_.reset();
    previous_.reset();
    DetachFromItem();
    // From here on the node no longer notifies the list.
    list_ = nullptr;
}

void TListItem::SetItem(const std::shared_ptr<IInterface>& item) {
    if (item.get() == item_.get()) return;
    // Must precede the assignment, because detaching works on the current item_. The list is
    // notified last, when the new item is in place.
    DetachFromItem();
    item_ = item;
    AttachToItem();
    if (list_) list_->Notify();
}

void TListItem::Update(IInterface* /*source*/) {
    if (list_) list_->Notify();
}

// ---- TStdListIterator

TStdListIterator::TStdListIterator(bool reverse, std::shared_ptr<IListInternals> list,
                                   std::shared_ptr<IListItem> current)
    : reverse_(reverse), list_(std::move(list)), current_(std::move(current)) {}

// Direction is not compared. End positions of the same list are equal, as both nodes are null.
bool TStdListIterator::IsEqual(const IStdIteratorPtr& other) const {
    auto internals = std::dynamic_pointer_cast<IStdIteratorInternals>(other);
    return internals && internals->GetList() == list_ && internals->GetListItem() == current_;
}

IStdIteratorPtr TStdListIterator::Next() const {
    if (!current_) throw ERangeError("Attempt to advance iterator past end");
    auto next = reverse_ ? current_->GetPrevious() : current_->GetNext();
    return std::make_shared<TStdListIterator>(reverse_, list_, std::move(next));
}

// From the end it steps back to the last item of its direction: the tail going forward, the head
// in reverse. In an empty list both are null, so it throws.
IStdIteratorPtr TStdListIterator::Previous() const {
    std::shared_ptr<IListItem> previous;
    if (current_)
        previous = reverse_ ? current_->GetNext() : current_->GetPrevious();
    else if (list_)
        previous = reverse_ ? list_->GetHead() : list_->GetTail();
    if (!previous) throw ERangeError("Attempt to advance iterator past beginning");
    return std::make_shared<TStdListIterator>(reverse_, list_, std::move(previous));
}

void TStdListIterator::SetValue(const std::shared_ptr<IInterface>& item) {
    if (current_) current_->SetItem(item);
}

std::shared_ptr<IInterface> TStdListIterator::GetValue() const {
    return current_ ? current_->GetItem() : nullptr;
}

// ---- TBackInsertIterator

TBackInsertIterator::TBackInsertIterator(std::shared_ptr<IListInternals> list)
    : list_(std::move(list)) {}

bool TBackInsertIterator::IsEqual(const IStdIteratorPtr& other) const {
    auto internals = std::dynamic_pointer_cast<IStdIteratorInternals>(other);
    return internals && internals->GetList() == list_;
}

// Returns itself, so a loop that writes and advances keeps appending. The cast is needed because
// shared_from_this gives a pointer to const in a const method.
IStdIteratorPtr TBackInsertIterator::Next() const {
    return std::const_pointer_cast<TBackInsertIterator>(shared_from_this());
}

IStdIteratorPtr TBackInsertIterator::Previous() const {
    throw ERangeError("Invalid iterator operation");
}

void TBackInsertIterator::SetValue(const std::shared_ptr<IInterface>& item) {
    // The iterator passes itself as the insert position, its null node meaning the end. Append
    // serves lists that do not offer IList.
    if (auto list = std::dynamic_pointer_cast<IList>(list_))
        list->Insert(shared_from_this(), item);
    else if (list_)
        list_->Append(item);
}

// ---- TStdListIteratorFactory

IStdIteratorPtr TStdListIteratorFactory::ForwardIterator(const std::shared_ptr<IListInternals>& list,
                                                         const std::shared_ptr<IListItem>& listItem) {
    return std::make_shared<TStdListIterator>(false, list, listItem);
}

IStdIteratorPtr TStdListIteratorFactory::ReverseIterator(const std::shared_ptr<IListInternals>& list,
                                                         const std::shared_ptr<IListItem>& listItem) {
    return std::make_shared<TStdListIterator>(true, list, listItem);
}

IStdIteratorPtr TStdListIteratorFactory::BackInserter(const std::shared_ptr<IListInternals>& list) {
    return std::make_shared<TBackInsertIterator>(list);
}

}  // namespace halvex
