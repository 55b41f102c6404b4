#pragma once
// A client-side set of records that the View Record window can page
// through and observe: module windows (serials, purchase requests) hand
// theirs over; tests use the list-backed set below.

#include <algorithm>
#include <memory>
#include <vector>

#include "client/protocol/xar_record.h"

namespace halvex {

class IRecordSetObserver {
public:
    virtual ~IRecordSetObserver() = default;
    // Called by the set after each change.
    virtual void RecordSetChanged() = 0;
};

class IDynamicRecordSet {
public:
    virtual ~IDynamicRecordSet() = default;
    virtual int GetCount() = 0;
    // Item index from 0 (nullptr outside); asking for it makes it current.
    virtual TXarRecord* GetItem(int index) = 0;
    // The current item's position from 1; 0 when none is current.
    virtual int GetCurrentPosition() = 0;
    virtual void AddObserver(IRecordSetObserver* observer) = 0;
    virtual void RemoveObserver(IRecordSetObserver* observer) = 0;
};

// Records kept in a list, owned by the set; changes tell the observers.
class TListRecordSet : public IDynamicRecordSet {
public:
    void Add(TPartialPtr<TXarRecord> record)
    {
        records_.push_back(std::move(record));
        Notify();
    }
    void Remove(int index)
    {
        if (index < 0 || index >= static_cast<int>(records_.size())) return;
        records_.erase(records_.begin() + index);
        current_ = std::min(current_, static_cast<int>(records_.size()) - 1);
        Notify();
    }
    void Clear()
    {
        records_.clear();
        current_ = -1;
        Notify();
    }

    int GetCount() override { return static_cast<int>(records_.size()); }
    TXarRecord* GetItem(int index) override
    {
        if (index < 0 || index >= GetCount()) return nullptr;
        current_ = index;
        return records_[static_cast<size_t>(index)].get();
    }
    int GetCurrentPosition() override { return current_ + 1; }
    void AddObserver(IRecordSetObserver* observer) override
    {
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            observers_.push_back(observer);
    }
    void RemoveObserver(IRecordSetObserver* observer) override { std::erase(observers_, observer); }
    int ObserverCount() const { return static_cast<int>(observers_.size()); }

private:
    void Notify()
    {
        // An observer may leave while it is told.
        const std::vector<IRecordSetObserver*> observers = observers_;
        for (IRecordSetObserver* observer : observers)
            if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
                observer->RecordSetChanged();
    }

    std::vector<TPartialPtr<TXarRecord>> records_;
    std::vector<IRecordSetObserver*> observers_;
    int current_ = -1;
};

}  // namespace halvex
