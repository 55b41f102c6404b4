#pragma once
// The subset of the ISSN list of titles: an ordered set of records that the
// View Record window pages through and observes. The set keeps its own
// copies of the records, so a refetch, a sort or a refresh of the search
// they came from never leaves it pointing at freed records.

#include <vector>

#include "client/opac/record_view/record_view_record_set.h"
#include "client/protocol/xar_record.h"

namespace halvex {

class IRecordSetSubject {
public:
    virtual ~IRecordSetSubject() = default;
    // Each of the three changes tells the observers, also when nothing
    // changed. AddRecord answers the set's own record.
    virtual TXarRecord* AddRecord(TPartialPtr<TXarRecord> record) = 0;
    virtual void RemoveRecord(const TXarRecord* record) = 0;
    virtual void Clear() = 0;
    virtual bool IsEmpty() const = 0;
};

class TDynamicRecordSet : public IRecordSetSubject, public IDynamicRecordSet {
public:
    TXarRecord* AddRecord(TPartialPtr<TXarRecord> record) override;
    // A record before or at the current position moves the position back by
    // one (-1 when it was the first); a record not in the set changes nothing.
    void RemoveRecord(const TXarRecord* record) override;
    void Clear() override;
    bool IsEmpty() const override { return records_.empty(); }

    // Observers are held once each, told in the order they came.
    void Attach(IRecordSetObserver* observer);
    void Detach(IRecordSetObserver* observer);
    // Each moves only when the target exists; else nullptr and the position
    // stays.
    TXarRecord* Next();
    TXarRecord* Previous();
    TXarRecord* GoTo(int index);
    // The record at index without moving the position (output reads the
    // subset while View Record pages it); nullptr outside.
    TXarRecord* GetRecordAt(int index) const;
    // The current record from 1; 0 before the first.
    int GetPosition() const { return position_ + 1; }

    // The View Record window's side of the set.
    int GetCount() override { return static_cast<int>(records_.size()); }
    TXarRecord* GetItem(int index) override { return GoTo(index); }
    int GetCurrentPosition() override { return GetPosition(); }
    void AddObserver(IRecordSetObserver* observer) override { Attach(observer); }
    void RemoveObserver(IRecordSetObserver* observer) override { Detach(observer); }
    int ObserverCount() const { return static_cast<int>(observers_.size()); }

private:
    void NotifyObservers();

    std::vector<TPartialPtr<TXarRecord>> records_;
    std::vector<IRecordSetObserver*> observers_;
    int position_ = -1;
};

}  // namespace halvex
