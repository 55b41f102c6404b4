#pragma once
// "Merge Record with Workform...": the workform's fields go into the target
// record. A workform field pairs with the target's field of the same tag and
// the same ordinal among the fields of that tag (control fields, the system
// tag and the sort field take no part). Without a counterpart the field is
// copied in at its place; with one, each workform subfield the counterpart
// lacks is added, and a subfield whose value differs from the counterpart's
// goes into one new field of the workform's tag (the counterpart keeps its
// value).

#include "utilities/object.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

class TRecordWorkformMerger : public TObject {
public:
    // Neither record is owned.
    TRecordWorkformMerger(const TMARCRec* workform, TMARCRec* target) : workform_(workform), target_(target) {}

    // The first field added or changed; nullptr when nothing was or a record
    // is missing. copyLevel: the target first takes the workform's
    // bibliographic level.
    TMARCTag* Merge(bool copyLevel);

private:
    const TMARCRec* workform_;
    TMARCRec* target_;
};

}  // namespace halvex
