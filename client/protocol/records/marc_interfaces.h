#pragma once
// The observable model beneath MARC records and tags: a record with a leader
// and two field lists, control fields, data fields with subfields. Every part
// notifies its observers when it changes, so a change anywhere in a record
// reaches the record's observers without the tag classes reporting it.
//
// Lists are the typed lists of utilities/typed_list.h: a list observes the
// items it holds that are subjects and notifies on their changes and on its
// own. Every object also supports ISubject.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/typed_list.h"

namespace halvex {

class IMARCRecord : public virtual IInterface {
public:
    // The lists themselves; callers add and remove fields in them.
    virtual IListPtr GetControlFields() = 0;  // of IControlField
    virtual IListPtr GetDataFields() = 0;     // of IDataField
    virtual std::string GetLeader() const = 0;
    // Cut or padded with blanks to 24 characters; notifies only on a change.
    virtual void SetLeader(const std::string& text) = 0;
    virtual long GetRefCount() const = 0;
};

class IControlField : public virtual IInterface {
public:
    virtual void SetTag(std::int32_t tag) = 0;
    virtual void SetData(const std::string& data) = 0;
    virtual std::int32_t GetTag() const = 0;
    virtual std::string GetData() const = 0;
};

class IDataField : public virtual IInterface {
public:
    virtual char GetIndicator1() const = 0;
    virtual char GetIndicator2() const = 0;
    virtual void SetIndicator1(char value) = 0;
    virtual void SetIndicator2(char value) = 0;
    virtual void SetTag(std::int32_t tag) = 0;
    virtual IListPtr GetSubfields() = 0;  // of ISubfield
    virtual std::int32_t GetTag() const = 0;
    virtual long GetRefCount() const = 0;
};

class ISubfield : public virtual IInterface {
public:
    virtual char GetCode() const = 0;
    virtual void SetCode(char code) = 0;
    virtual void SetData(const std::string& data) = 0;
    virtual std::string GetData() const = 0;
};

// Setters store and notify only when the value differs from the stored one.
class TMARCRecordFactory {
public:
    // Leader of 24 blanks, empty lists.
    static std::shared_ptr<IMARCRecord> CreateRecord();
    static std::shared_ptr<IControlField> CreateControlField(std::int32_t tag, const std::string& data);
    // Indicators 0, no subfields.
    static std::shared_ptr<IDataField> CreateDataField(std::int32_t tag);
    static std::shared_ptr<ISubfield> CreateSubfield(char code, const std::string& data);
};

}  // namespace halvex
