#pragma once
// The GRS-1 record (1.2.840.10003.5.105): the decoded top-level element list
// (the general record's data) with the tagged-element tree over it, which
// the record owns. The record classes of the modules derive from it and are
// chosen by the schema identifier at element (1, 1) (schema_factory.h).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/grs1_element.h"
#include "client/protocol/xar_record.h"

namespace halvex {

class TXarGenericRecord : public TXarGeneralRecord {
public:
    // Create: the root over the element list; an absent list is an empty one
    // (a new record built on the client).
    explicit TXarGenericRecord(std::string recordSyntax, TBERValue elementList);
    explicit TXarGenericRecord(std::string recordSyntax = GRS1RecordSyntax);
    // CreateWithRoot: adopts a root made over elementList (the same values,
    // moved here) and makes this record the owner of the whole tree.
    TXarGenericRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TXarGenericRecord() override;

    // The schema factory: the record class registered for the schema at
    // (1, 1); a plain generic record for a schema without a class. nullptr
    // when the class's own factory makes nothing.
    static TPartialPtr<TXarGenericRecord> CreateRecord(const std::string& recordSyntax, TBERValue elementList);

    TXarTaggedElement* GetRoot() const { return root_.get(); }
    // The text of (1, 1) under the root; empty when none.
    static std::string GetSchemaIdentifier(const TXarTaggedElement& root);
    std::string GetSchemaIdentifier() const { return GetSchemaIdentifier(*root_); }

    // Moves the elements of otherRecord that the step finds into this
    // record: one of the same own occurrence here is merged into when both
    // are subtrees, else replaced.
    void MergeTags(TXarGenericRecord* otherRecord, const TPathStep& step);
    // For two OPAC records: the item count, holdings count, items and
    // holdings of otherRecord. Otherwise nothing.
    void MergeOPACGroups(TXarGenericRecord* otherRecord);

    // The OPAC record class answers true.
    virtual bool IsOPACRecord() const { return false; }
    // The display-text rules of the tree's tag-type-4 elements.
    virtual TGRS1DisplayRules GetDisplayRules() const { return TGRS1DisplayRules::None; }

private:
    std::unique_ptr<TXarTaggedElement> root_;
};

// Schema .12: implements the record id empty.
class TXarPickRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;

    std::string GetRecordId() override { return ""; }
    void SetRecordId(const std::string&) override {}
};

// Schema .11: the texts of the elements (4, 2) to (4, 5), one list each.
class TXarPatronProfileRecord : public TXarGenericRecord {
public:
    TXarPatronProfileRecord(std::string recordSyntax, TBERValue elementList);
    TXarPatronProfileRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    // List n from 1 to 4; ERangeError outside.
    const std::vector<std::string>& GetList(int n) const;

private:
    void FillLists();

    std::array<std::vector<std::string>, 4> lists_;
};

}  // namespace halvex
