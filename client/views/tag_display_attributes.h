#pragma once
// The selection of a field kept across a rebuild of the MARC display: one
// small attribute object per field, keyed by tag number and occurrence.

#include <memory>

#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class ITagDisplayAttributes : public virtual IInterface {
public:
    virtual int GetTag() const = 0;
    // The field's ordinal among the record's fields with its tag number.
    virtual int GetOccurrence() const = 0;
    virtual bool GetSelected() const = 0;
};
using ITagDisplayAttributesPtr = std::shared_ptr<ITagDisplayAttributes>;

class TTagDisplayAttributes : public ITagDisplayAttributes {
public:
    TTagDisplayAttributes(int tag, int occurrence, bool selected)
        : tag_(tag), occurrence_(occurrence), selected_(selected) {}
    int GetTag() const override { return tag_; }
    int GetOccurrence() const override { return occurrence_; }
    bool GetSelected() const override { return selected_; }

private:
    int tag_;
    int occurrence_;
    bool selected_;
};

class TTagDisplayAttributeFactory {
public:
    TTagDisplayAttributeFactory() = delete;
    static ITagDisplayAttributesPtr CreateAttributes(int tag, int occurrence, bool selected);
};

class TTagDisplay {
public:
    TTagDisplay() = delete;
    // The selected flag of the first item for this tag number and
    // occurrence; items of other kinds are skipped; false when none matches.
    static bool IsSelected(int tag, int occurrence, const IListPtr& attributes);
};

}  // namespace halvex
