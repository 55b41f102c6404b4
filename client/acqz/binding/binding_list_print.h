#pragma once
// Turns one binding-list record, its titles and their bound copies, into the
// summary model and hands that to the list's document. A copy counts on the
// customer's side when its location carries the customer-library flag;
// every other copy, one at a location the list does not know included,
// counts for the participants. The record is read, never changed.

#include <cstdint>
#include <memory>

#include "client/acqz/binding/binding_summary.h"
#include "utilities/object.h"

namespace halvex {

class IParameterSource;
class TQelBindingListRecord;

// Prints the model of one list (list type 1 serial, else monograph).
class IBindingListOutput : public virtual IInterface {
public:
    virtual void OutputBindingList(int32_t listType, const IBindingListFieldsPtr& fields) = 0;
};

class IQelBindingListBuilder : public virtual IInterface {
public:
    virtual void PrintBindingList(TQelBindingListRecord& record) = 0;
};

class TQelBindingListBuilder : public IQelBindingListBuilder {
public:
    // The locations and names are read on connection (nullptr: the current one).
    TQelBindingListBuilder(std::shared_ptr<IBindingListOutput> output, IParameterSource* connection = nullptr);
    void PrintBindingList(TQelBindingListRecord& record) override;
    void BuildFields();
    void OutputFields();
    const IBindingListFieldsPtr& GetFields() const { return fields_; }
    // Builds the model of record without printing it.
    IBindingListFieldsPtr BuildFields(TQelBindingListRecord& record);

private:
    std::shared_ptr<IBindingListOutput> output_;
    IParameterSource* connection_;
    TQelBindingListRecord* record_ = nullptr;
    IBindingListFieldsPtr fields_;
};

}  // namespace halvex
