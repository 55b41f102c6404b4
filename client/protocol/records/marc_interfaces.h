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
#include <string_view>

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

// Direct access to the objects TMARCRecordFactory makes, for the tag and
// record classes and the ISO 2709 reader. The model holds fields and
// subfields in a compact form until someone asks for a list
// (GetControlFields, GetDataFields, GetSubfields); from then on the list is
// the content. Changes made here notify exactly as the same change made
// through the lists would.

// One of the model's own field objects (opaque outside the model).
class TMARCFieldNode;

// The subfields of a data field by index, while IsListed is false; once it
// is true, work through GetSubfields instead.
class IMARCSubfieldStore {
public:
    virtual bool IsListed() const = 0;
    virtual int Count() const = 0;
    // Index in 0..Count-1.
    virtual char CodeAt(int index) const = 0;
    virtual std::string_view DataAt(int index) const = 0;
    // Notify only on a change, as ISubfield's setters.
    virtual void SetCodeAt(int index, char code) = 0;
    virtual void SetDataAt(int index, std::string_view data) = 0;
    // index in 0..Count; notifies once, as a list insertion.
    virtual void InsertAt(int index, char code, std::string_view data) = 0;
    // Notifies once, as a list erasure.
    virtual void EraseAt(int index) = 0;
    // Without notifying, as IList::Clear.
    virtual void Clear() = 0;
    // Bulk filling (the ISO 2709 reader): Clear, then keep text as the
    // backing of the subfields that AppendSpan adds (each notifies as an
    // append) from byte ranges of it.
    virtual void AssignText(std::string text, int expectedCount) = 0;
    // The same without a copy: the subfields are read from length bytes of
    // text at offset, kept while the field needs them; the field takes a
    // text of its own when it changes.
    virtual void AssignSharedText(std::shared_ptr<const std::string> text, std::size_t offset, std::size_t length,
                                  int expectedCount) = 0;
    // offset counts from the start of the assigned text (or range).
    virtual void AppendSpan(char code, std::size_t offset, std::size_t length) = 0;

protected:
    ~IMARCSubfieldStore() = default;
};

// The field lists of a record, for the tags that enter and leave it.
class IMARCRecordStore {
public:
    // As Append / Remove on the list of the field's kind.
    virtual void AddField(TMARCFieldNode* field) = 0;
    virtual void RemoveField(TMARCFieldNode* field) = 0;
    // Room for that many more fields of each kind.
    virtual void ReserveFields(int count) = 0;
    // A bulk load into a record nobody else observes: while it lasts the
    // record does not notify its observers (only the TMARCRec it belongs to,
    // which the loader resets itself). BeginQuietLoad answers false, and
    // changes nothing, when the load could be seen (another observer of the
    // record, or lists handed out); EndQuietLoad after a true answer. The
    // fields added meanwhile are observed by the record from its end on
    // (nothing but the record can have observed them before).
    virtual bool BeginQuietLoad(const std::shared_ptr<IObserver>& owner) = 0;
    virtual void EndQuietLoad() = 0;
    // The record is about to be freed with its holders (holders: how many
    // shared owners the caller knows of): from now on RemoveField does
    // nothing, as the fields go with the record. False, and nothing changes,
    // when the removals could be seen (an observer, lists handed out, another
    // owner).
    virtual bool BeginRelease(long holders) = 0;
    // The record as a subject (what Supports<ISubject> on it answers).
    virtual ISubject& GetSubject() = 0;

protected:
    ~IMARCRecordStore() = default;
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

    // The same, with the direct access to the new object (valid while it lives).
    static std::shared_ptr<IMARCRecord> CreateRecord(IMARCRecordStore*& store);
    static std::shared_ptr<IControlField> CreateControlField(std::int32_t tag, const std::string& data,
                                                             TMARCFieldNode*& node);
    static std::shared_ptr<IDataField> CreateDataField(std::int32_t tag, TMARCFieldNode*& node,
                                                       IMARCSubfieldStore*& store);
    // SetData on the control field of node with length bytes of text at
    // offset, which the field reads from text (kept, not copied) until its
    // data is set again.
    static void AssignSharedControlData(TMARCFieldNode* node, const std::shared_ptr<const std::string>& text,
                                        std::size_t offset, std::size_t length);
};

}  // namespace halvex
