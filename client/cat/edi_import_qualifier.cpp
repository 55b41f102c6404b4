#include "client/cat/edi_import_qualifier.h"

#include <memory>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/records/grs1_element.h"

namespace halvex {

namespace {

std::unique_ptr<TXarTaggedElement> Element(std::int32_t tag) {
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    return element;
}

std::unique_ptr<TXarTaggedElement> Value(std::int32_t tag, const ElementValue& value) {
    auto element = Element(tag);
    element->SetContent(value);
    return element;
}

}  // namespace

TPartialPtr<TXarGenericRecord> TEDIMARCImportQualifier::Create(std::int32_t vendor, std::int32_t destination,
                                                               bool masked, std::int32_t workflow) {
    auto record = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
    auto import = Element(21);
    import->AddElement(Value(22, ElementValue(vendor)));
    import->AddElement(Value(23, ElementValue(workflow)));
    import->AddElement(Value(24, ElementValue(masked)));
    import->AddElement(Value(25, ElementValue(destination)));
    record->GetRoot()->AddElement(std::move(import));
    return record;
}

}  // namespace halvex
