/*
 * Holds records in order with one current position and tells observers about changes. Next,
 * Previous and GetItem all move through GoTo, which alone checks the range; AddRecord,
 * RemoveRecord and Clear end by notifying, after the list and position already agree.
 */
#include "client/acqz/issn/dynamic_record_set.h"

#include <algorithm>

namespace halvex {

TXarRecord* TDynamicRecordSet::AddRecord(TPartialPtr<TXarRecord> record)
{
    // The pointer is taken before the move empties record. A null record is not stored, yet
    // observers are told and null is returned.
    TXarRecord* added = record.get();
    if (record) records_.push_back(std::move(record));
    NotifyObservers();
    return added;
}

void TDynamicRecordSet::RemoveRecord(const TXarRecord* record)
{
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [record](const TPartialPtr<TXarRecord>& held) { return held.get() == record; });
    if (record && found != records_.end()) {
        const int index = static_cast<int>(found - records_.begin());
        // With the position at index 2, removing index 0 makes it 1, which is the same record
        // after the shift.
        if (position_ >= index) --position_;
        records_.erase(found);
    }
    NotifyObservers();
}

void TDynamicRecordSet::Clear()
{
    records_.clear();
    position_ = -1;
    NotifyObservers();
}

void TDynamicRecordSet::Attach(IRecordSetObserver* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TDynamicRecordSet::Detach(IRecordSetObserver* observer) { std::erase(observers_, observer); }

TXarRecord* TDynamicRecordSet::Next() { return GoTo(position_ + 1); }

TXarRecord* TDynamicRecordSet::Previous() { return GoTo(position_ - 1); }

TXarRecord* TDynamicRecordSet::GoTo(int index)
{
    if (index < 0 || index >= GetCount()) return nullptr;
    position_ = index;
    return records_[static_cast<size_t>(index)].get();
}

TXarRecord* TDynamicRecordSet::GetRecordAt(int index) const
{
    return index >= 0 && index < static_cast<int>(records_.size()) ? records_[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

void TDynamicRecordSet::NotifyObservers()
{
    // An observer may detach itself while it is told.
    const std::vector<IRecordSetObserver*> observers = observers_;
    // The second lookup skips an observer that an earlier one detached; one attached meanwhile
    // waits for the next change.
    for (IRecordSetObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) observer->RecordSetChanged();
}

}  // namespace halvex
