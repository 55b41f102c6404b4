#pragma once
// The copy of a record for a new editor window, stripped of what the user's
// copy options (registry section "Cataloging") say must not be copied:
//
//   "TagsNotToCopyIntoNewEditorWindow"       words that are tag numbers
//                                            ("001 005 035 039" by default);
//                                            008 keeps only its date entered,
//                                            set to today
//   "SubFieldsNotToCopyIntoNewEditorWindow"  three-digit tag + codes ("245bc"):
//                                            those subfields are left out
//   "DataNotToCopyIntoNewEditorWindow"       the same: those subfields keep
//                                            their place with empty data
//
// Words that do not parse are skipped. The options are read afresh for every
// list, so a change in the options dialog applies to the next copy.

#include <memory>
#include <string>

#include "client/protocol/records/marc_rec.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class TCatalogingRegistryInterface;

// Each list holds IDataField entries: the tag number and, for the two
// subfield lists, subfields with the codes and no data.
class ICatCopyOptionsParser : public virtual IInterface {
public:
    virtual IListPtr GetTagsNotToCopy() = 0;
    virtual IListPtr GetSubfieldsNotToCopy() = 0;
    virtual IListPtr GetDataNotToCopy() = 0;
};

class TCatCopyOptionsParser : public TObject, public ICatCopyOptionsParser {
public:
    TCatCopyOptionsParser();
    ~TCatCopyOptionsParser() override;
    IListPtr GetTagsNotToCopy() override;
    IListPtr GetSubfieldsNotToCopy() override;
    IListPtr GetDataNotToCopy() override;

    static IListPtr ParseTagOptions(const std::string& value);
    static IListPtr ParseSubfieldOptions(const std::string& value);

private:
    std::unique_ptr<TCatalogingRegistryInterface> registry_;
};

class IRecordCopier : public virtual IInterface {
public:
    // A new record the caller owns; the source is not changed.
    virtual TPartialPtr<TMARCRec> CopyRecord(const TMARCRec* source) = 0;
};

class TRecordCopier : public TObject, public IRecordCopier {
public:
    TPartialPtr<TMARCRec> CopyRecord(const TMARCRec* source) override;
};

}  // namespace halvex
