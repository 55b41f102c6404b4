#pragma once
// Index iterators: a cursor over an indexed collection with First, Next, Skip
// and IsDone, reading the current object or interface. Concrete iterators of
// records and views derive from these. Also the interface stack in which the
// editor keeps its commands.

#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/exceptions.h"
#include "utilities/list_errors.h"
#include "utilities/object.h"

namespace halvex {

class IIterator : public virtual IInterface {
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    // Steps Next at most count times (none when count < 1); answers IsDone.
    virtual bool Skip(int count) = 0;
    virtual bool IsDone() = 0;
    virtual int GetCount() = 0;
    // nullptr when done.
    virtual TObject* CurrentObject() = 0;
    virtual std::shared_ptr<IInterface> CurrentInterface() = 0;
};

class IOutputIterator : public virtual IIterator {
public:
    virtual void DeleteCurrent() = 0;
    virtual void Append() = 0;
    virtual void Insert() = 0;
};

class TIterator : public virtual IIterator {
public:
    void First() override { position_ = 0; }
    void Next() override;
    bool Skip(int count) override;
    bool IsDone() override { return position_ >= GetCount(); }
    int GetCount() override { return DoGetCount(); }
    TObject* CurrentObject() override { return IsDone() ? nullptr : ObjectAt(position_); }
    std::shared_ptr<IInterface> CurrentInterface() override {
        return IsDone() ? nullptr : InterfaceAt(position_);
    }

    int GetPosition() const { return position_; }

protected:
    virtual int DoGetCount() = 0;
    virtual TObject* ObjectAt(int /*index*/) { return nullptr; }
    virtual std::shared_ptr<IInterface> InterfaceAt(int /*index*/) { return nullptr; }

    std::int32_t position_ = 0;
};

// Walks a list of owned objects that it does not own itself.
template <class T>
class TListIterator : public TIterator {
public:
    using TList = std::vector<std::unique_ptr<T>>;

    explicit TListIterator(TList* list) : list_(list) { HX_ASSERT(list, "ListIterator: nil list"); }

    // The current object in its own type, nullptr when done.
    T* Current() { return IsDone() ? nullptr : (*list_)[static_cast<std::size_t>(position_)].get(); }

protected:
    int DoGetCount() override { return static_cast<int>(list_->size()); }
    TObject* ObjectAt(int index) override {
        CheckIndex("TListIterator", index, DoGetCount());
        return (*list_)[static_cast<std::size_t>(index)].get();
    }

    TList* list_;
};

// A list iterator that also deletes, appends and inserts; a subclass makes the
// objects it stores in CreateItem.
template <class T>
class TOutputListIterator : public TListIterator<T>, public IOutputIterator {
public:
    using typename TListIterator<T>::TList;
    explicit TOutputListIterator(TList* list) : TListIterator<T>(list) {}

    // Frees the current object; the next one moves under the position.
    void DeleteCurrent() override {
        if (this->IsDone()) return;
        this->list_->erase(this->list_->begin() + this->position_);
    }
    // Adds a new object at the end and moves to it.
    void Append() override {
        auto item = CreateItem(this->GetCount());
        this->list_->push_back(std::move(item));
        this->position_ = this->GetCount() - 1;
    }
    // Inserts a new object at the position and stays on it.
    void Insert() override {
        CheckIndex("TOutputListIterator", this->position_, this->GetCount() + 1);
        auto item = CreateItem(this->position_);
        this->list_->insert(this->list_->begin() + this->position_, std::move(item));
    }

protected:
    virtual std::unique_ptr<T> CreateItem(int index) = 0;
};

using TInterfaceList = std::vector<std::shared_ptr<IInterface>>;

// Walks an interface list that it holds a reference to.
class TInterfaceListIterator : public TIterator {
public:
    explicit TInterfaceListIterator(std::shared_ptr<TInterfaceList> list);

protected:
    int DoGetCount() override { return static_cast<int>(list_->size()); }
    std::shared_ptr<IInterface> InterfaceAt(int index) override;

    std::shared_ptr<TInterfaceList> list_;
};

class ICommandStack : public virtual IInterface {
public:
    virtual void Push(const std::shared_ptr<IInterface>& item) = 0;
    // The top item, taken off the stack; nullptr when empty.
    virtual std::shared_ptr<IInterface> Pop() = 0;
};

class TStackIterator : public ICommandStack {
public:
    void Push(const std::shared_ptr<IInterface>& item) override { items_.push_back(item); }
    std::shared_ptr<IInterface> Pop() override;

private:
    TInterfaceList items_;
};

}  // namespace halvex
