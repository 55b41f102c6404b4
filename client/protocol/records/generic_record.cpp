/*
 * Binds a decoded GRS-1 element list to the tree over it, picks the record class and merges
 * records. CreateRecord builds the tree first, because the schema that decides the class is read
 * through it, then hands list and tree together to the creator or to the constructor that takes a
 * root. That constructor points the tree to its new list and owner. MergeTags moves elements
 * between two such trees, and the patron profile copies its texts out once, during construction.
 */
#include "client/protocol/records/generic_record.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

// The root needs a sequence to stand over, so an absent value becomes a present, empty one.
TBERValue ListOrEmpty(TBERValue elementList)
{
    if (!elementList.IsPresent()) return TBERValue::SequenceOf();
    return elementList;
}

}  // namespace

TXarGenericRecord::TXarGenericRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGeneralRecord(std::move(recordSyntax), ListOrEmpty(std::move(elementList)))
{
    root_ = TXarTaggedElement::CreateRoot(&GetData(), this);
}

TXarGenericRecord::TXarGenericRecord(std::string recordSyntax) : TXarGenericRecord(std::move(recordSyntax), TBERValue())
{
}

TXarGenericRecord::TXarGenericRecord(std::string recordSyntax, TBERValue elementList,
                                     std::unique_ptr<TXarTaggedElement> root)
    : TXarGeneralRecord(std::move(recordSyntax), ListOrEmpty(std::move(elementList)))
{
    if (!root) {
        root_ = TXarTaggedElement::CreateRoot(&GetData(), this);
        return;
    }
    HX_ASSERT(root->IsRoot(), "TXarGenericRecord.CreateWithRoot: element is not a root");
    HX_ASSERT(static_cast<size_t>(root->GetChildCount()) == GetData().GetCount(),
              "TXarGenericRecord.CreateWithRoot: root does not match the element list");
    root_ = std::move(root);
    // The root still refers to the list it was made over; it has to follow the values into this
    // record's list before the old one goes.
    root_->AdoptList(&GetData());
    root_->SetRecord(this);
}

TXarGenericRecord::~TXarGenericRecord()
{
    // The tree first; the base then frees the element list.
    root_.reset();
}

std::string TXarGenericRecord::GetSchemaIdentifier(const TXarTaggedElement& root)
{
    const TXarTaggedElement* schema = root.FindElementByOccurrence({{1, 1, -1}});
    if (!schema) return "";
    try {
        return schema->GetContent().AsString();
    } catch (const EConvertError&) {
        // A (1, 1) whose content has no text form is treated like a missing one.
        return "";
    }
}

TPartialPtr<TXarGenericRecord> TXarGenericRecord::CreateRecord(const std::string& recordSyntax, TBERValue elementList)
{
    // The root is made over the list where it stands; moving the list into
    // the record keeps its values where they are.
    auto list = std::make_unique<TBERValue>(ListOrEmpty(std::move(elementList)));
    auto root = TXarTaggedElement::CreateRoot(list.get(), nullptr);
    const std::string schema = GetSchemaIdentifier(*root);
    if (const TSchemaRecordCreator* creator = FindSchemaRecordClass(schema))
        return (*creator)(recordSyntax, std::move(*list), std::move(root));
    return MakePartial<TXarGenericRecord>(recordSyntax, std::move(*list), std::move(root));
}

void TXarGenericRecord::MergeTags(TXarGenericRecord* otherRecord, const TPathStep& step)
{
    HX_ASSERT(root_ != nullptr, "TXarGenericRecord.MergeTags: target record has no root");
    HX_ASSERT(otherRecord != nullptr, "TXarGenericRecord.MergeTags: root tag to merge is nil");
    TXarTaggedElement* otherRoot = otherRecord->GetRoot();
    HX_ASSERT(otherRoot != nullptr, "TXarGenericRecord.MergeTags: root tag to merge has no element list");
    // Each pass takes the found element out of the other tree, so the loop ends once nothing there
    // matches. Occurrence -1 in a step matches any occurrence.
    while (TXarTaggedElement* element = otherRoot->FindElementByOccurrence({step})) {
        std::unique_ptr<TXarTaggedElement> taken = otherRoot->RemoveElement(element);
        // The lookup uses the taken element's own occurrence, not the step's: with the step {4,
        // 82, -1}, a taken item 2 is looked for here as (4, 82, 2).
        TXarTaggedElement* found =
            root_->FindElementByOccurrence({{step.TagType, step.TagNumber, taken->GetTagOccurrence()}});
        if (found && found->GetContentKind() == ckSubtree && taken->GetContentKind() == ckSubtree &&
            taken->HasChildList()) {
            found->MergeTag(taken.get());
            continue;  // the emptied element goes
        }
        if (found) root_->RemoveElement(found);
        root_->AddElement(std::move(taken));
    }
}

void TXarGenericRecord::MergeOPACGroups(TXarGenericRecord* otherRecord)
{
    if (!otherRecord || !IsOPACRecord() || !otherRecord->IsOPACRecord()) return;
    for (int32_t tag : {85, 86, 82, 83}) MergeTags(otherRecord, {4, tag, -1});
}

TXarPatronProfileRecord::TXarPatronProfileRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
    FillLists();
}

TXarPatronProfileRecord::TXarPatronProfileRecord(std::string recordSyntax, TBERValue elementList,
                                                 std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    FillLists();
}

void TXarPatronProfileRecord::FillLists()
{
    // List n comes from tag n + 1 and is stored at n - 1: list 1 is (4, 2) at index 0, list 4 is
    // (4, 5) at index 3. The false makes i count the matches instead of naming their own
    // occurrence. The lists are not refreshed when the tree changes later.
    for (int n = 1; n <= 4; ++n) {
        const int count = TGRS1TagAdapter::CountElements(4, n + 1, GetRoot());
        for (int i = 1; i <= count; ++i)
            lists_[n - 1].push_back(TGRS1TagAdapter::GetString("", 4, n + 1, i, false, GetRoot()));
    }
}

const std::vector<std::string>& TXarPatronProfileRecord::GetList(int n) const
{
    if (n < 1 || n > 4) throw ERangeError("TXarPatronProfileRecord: Data out of range");
    return lists_[n - 1];
}

}  // namespace halvex
