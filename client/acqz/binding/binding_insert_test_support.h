/*
 * Builds a candidate record from a plain description and passes it through encoding and decoding,
 * so the insertion code meets the typed record it would get from a server. A caller fills a
 * TCandidate with its TGroup entries and hands it to Received, which lays the values out as tagged
 * elements. The binding record classes have to be registered beforehand, as the fixture and the
 * benchmark both do.
 */
#pragma once
// Candidate titles for the insertion's tests and benchmark, made as the
// server's come: through the codec and the schema factory.


#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex::binding_insert_test {

using TElements = std::vector<std::unique_ptr<TXarTaggedElement>>;

constexpr int32_t kOwnLibrary = 10000;
constexpr int32_t kParticipant = 30000;

inline std::unique_ptr<TXarTaggedElement> IValue(int tag, const ElementValue& value)
{
    return test::Element(4, tag, 1, value);
}

struct TGroup {
    int32_t Location = kOwnLibrary;
    // Nothing here ties the piece count to the id lists. The serial tests give one id per piece,
    // and monograph groups leave both lists empty.
    int32_t Pieces = 1;
    int32_t CopyKey = 0;
    int32_t VolumeCopyKey = 0;
    std::vector<int> Issues;
    std::vector<int> Holdings;
};

struct TCandidate {
    int32_t BibId = 31;
    std::string OrderId = "2013-77";
    int32_t Line = 3;
    int32_t OrderPart = 2;
    std::string Volume;
    int32_t Capacity = 0;
    std::vector<TGroup> Groups;
};

// The values go under the tags the typed record reads, with the schema identifier first. Gives
// null when the decoded record is not of the expected class.
inline TPartialPtr<TQelInsertBindingTitleRecord> Received(const TCandidate& c)
{
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TXarTaggedElement* root = record->GetRoot();
    root->AddElement(test::Element(1, 1, 1, ElementValue(SchemaOid(kInsertBindingTitleSchema))));
    root->AddElement(IValue(1, ElementValue(c.BibId)));
    root->AddElement(IValue(2, ElementValue("Title " + std::to_string(c.BibId))));
    root->AddElement(IValue(3, ElementValue(c.OrderId)));
    root->AddElement(IValue(4, ElementValue(c.Line)));
    root->AddElement(IValue(6, ElementValue(c.Volume)));
    root->AddElement(IValue(7, ElementValue("v.1 no.1-5")));
    root->AddElement(IValue(15, ElementValue(c.Capacity)));
    root->AddElement(IValue(16, ElementValue(c.OrderPart)));
    for (const TGroup& g : c.Groups) {
        auto group = test::Element(4, 8, 1);
        group->AddElement(IValue(9, ElementValue(g.Location)));
        group->AddElement(IValue(10, ElementValue(g.Pieces)));
        group->AddElement(IValue(12, ElementValue(g.CopyKey)));
        // A key of 0 writes no element, so the typed record sees the key as absent and not as
        // zero.
        if (g.VolumeCopyKey != 0) group->AddElement(IValue(13, ElementValue(g.VolumeCopyKey)));
        for (int id : g.Issues) group->AddElement(IValue(11, ElementValue(id)));
        for (int id : g.Holdings) group->AddElement(IValue(17, ElementValue(id)));
        root->AddElement(std::move(group));
    }
    TPartialPtr<TXarGenericRecord> made =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*root->GetElementList()));
    // Ownership is released only after the cast succeeds; until then the generic pointer still
    // frees the record.
    auto* typed = dynamic_cast<TQelInsertBindingTitleRecord*>(made.get());
    if (!typed) return nullptr;
    made.release();
    return TPartialPtr<TQelInsertBindingTitleRecord>(typed);
}

}  // namespace halvex::binding_insert_test
