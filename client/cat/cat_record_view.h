#pragma once
// What the cataloguing commands use of an OPAC record view (a window of the
// OPAC, which builds on this layer): its record, the record's special state,
// the marks while a copy or a save is on the way, and the modification lock
// of its record. The view's form implements it beside its window class.

namespace halvex {

class TMARCRec;
class TObject;

class ICatRecordView {
public:
    virtual ~ICatRecordView() = default;
    // The displayed MARC record; nullptr when none.
    virtual TMARCRec* GetViewRecord() = 0;
    // The OPAC record's record state, or for an Update task-package record
    // the state in its description; -1 when it has none.
    virtual int GetSpecialState() { return -1; }
    virtual void SetCopying(bool /*value*/) {}
    virtual void SetSaving(bool /*value*/) {}
    // The view asks the server for its record's modification lock.
    virtual void RequestModLock() {}
    // A reply to a request sent for the view.
    virtual void HandleViewReply(TObject* /*connection*/, TObject& /*reply*/) {}
};

}  // namespace halvex
