#include "utilities/typed_list.h"

#include "utilities/exceptions.h"
#include "utilities/list_errors.h"
#include "utilities/list_iterator.h"

namespace halvex {

IListPtr TStdTypedListFactory::CreateList(TItemTypeTest itemType) {
    return std::make_shared<TTypedList>(itemType);
}

TTypedList::TTypedList(TItemTypeTest itemType)
    : itemType_(itemType), subject_(std::make_unique<TSubject>(static_cast<IList*>(this))) {}

// Clearing unlinks every node, which also stops them observing their items.
TTypedList::~TTypedList() { Clear(); }

std::shared_ptr<IListInternals> TTypedList::Self() { return shared_from_this(); }

std::shared_ptr<IListItem> TTypedList::NodeOf(const IStdIteratorPtr& position, bool& ours) const {
    ours = false;
    auto internals = std::dynamic_pointer_cast<IStdIteratorInternals>(position);
    if (!internals || internals->GetList().get() != static_cast<const IListInternals*>(this))
        return nullptr;
    auto node = internals->GetListItem();
    if (node) {
        // A position whose node was erased meanwhile belongs to no list.
        auto* listItem = dynamic_cast<TListItem*>(node.get());
        if (!listItem || !listItem->BelongsTo(this)) return nullptr;
    }
    ours = true;
    return node;
}

void TTypedList::Append(const std::shared_ptr<IInterface>& item) {
    if (!itemType_ || !itemType_(item.get())) throw EIntfCastError("Invalid type appended to list");
    if ((head_ == nullptr) != (tail_ == nullptr))
        throw ERangeError("List corrupt: head and tail are out of sync");
    auto node = TListItem::Create(this, item, tail_, nullptr);
    if (!head_) head_ = node;
    tail_ = node;
    ++count_;
    Notify();
}

IStdIteratorPtr TTypedList::BeginIterator() {
    return TStdListIteratorFactory::ForwardIterator(Self(), head_);
}

IStdIteratorPtr TTypedList::EndIterator() {
    return TStdListIteratorFactory::ForwardIterator(Self(), nullptr);
}

IStdIteratorPtr TTypedList::ReverseBeginIterator() {
    return TStdListIteratorFactory::ReverseIterator(Self(), tail_);
}

IStdIteratorPtr TTypedList::ReverseEndIterator() {
    return TStdListIteratorFactory::ReverseIterator(Self(), nullptr);
}

std::shared_ptr<IInterface> TTypedList::First() const { return head_ ? head_->GetItem() : nullptr; }

std::shared_ptr<IInterface> TTypedList::Last() const { return tail_ ? tail_->GetItem() : nullptr; }

void TTypedList::Clear() {
    auto node = std::move(head_);
    head_.reset();
    tail_.reset();
    count_ = 0;
    while (node) {
        auto next = node->GetNext();
        node->Unlink();
        node = std::move(next);
    }
}

void TTypedList::EraseNode(const std::shared_ptr<IListItem>& node) {
    if (head_ == node) head_ = node->GetNext();
    if (tail_ == node) tail_ = node->GetPrevious();
    node->Unlink();
    --count_;
}

void TTypedList::Erase(const IStdIteratorPtr& position) {
    bool ours = false;
    auto node = NodeOf(position, ours);
    if (!node) return;
    EraseNode(node);
    Notify();
}

void TTypedList::EraseRange(IStdIteratorPtr firstPos, const IStdIteratorPtr& lastPos) {
    while (!firstPos->IsEqual(lastPos)) {
        auto next = firstPos->Next();
        Erase(firstPos);
        firstPos = std::move(next);
    }
}

void TTypedList::Insert(const IStdIteratorPtr& position, const std::shared_ptr<IInterface>& item) {
    bool ours = false;
    auto current = NodeOf(position, ours);
    if (!ours) throw ERangeError("Invalid iterator for insertion in list");
    const bool reverse = std::dynamic_pointer_cast<IStdIteratorInternals>(position)->IsReverse();
    std::shared_ptr<IListItem> previous, next;
    if (!reverse) {
        previous = current ? current->GetPrevious() : tail_;
        next = current;
    } else {
        previous = current;
        next = current ? current->GetNext() : head_;
    }
    auto node = TListItem::Create(this, item, previous, next);
    if (!next) tail_ = node;
    if (!previous) head_ = node;
    ++count_;
    Notify();
}

IStdIteratorPtr TTypedList::IteratorAt(int index) {
    if (index < 0 || index >= count_) return EndIterator();
    auto node = head_;
    for (int i = 0; i < index && node; ++i) node = node->GetNext();
    return TStdListIteratorFactory::ForwardIterator(Self(), node);
}

void TTypedList::Remove(const std::shared_ptr<IInterface>& item) {
    bool removed = false;
    for (auto node = head_; node;) {
        auto next = node->GetNext();
        if (node->GetItem().get() == item.get()) {
            EraseNode(node);
            removed = true;
        }
        node = std::move(next);
    }
    if (removed) Notify();
}

std::shared_ptr<IInterface> TTypedList::GetItem(int index) const {
    CheckIndex("TTypedList", index, count_);
    auto node = head_;
    for (int i = 0; i < index && node; ++i) node = node->GetNext();
    return node ? node->GetItem() : nullptr;
}

std::shared_ptr<IListItem> TTypedList::GetHead() const { return head_; }

std::shared_ptr<IListItem> TTypedList::GetTail() const { return tail_; }

void TTypedList::Attach(const std::shared_ptr<IObserver>& observer) { subject_->Attach(observer); }

void TTypedList::Detach(const std::shared_ptr<IObserver>& observer) { subject_->Detach(observer); }

void TTypedList::Notify() { subject_->Notify(); }

}  // namespace halvex
