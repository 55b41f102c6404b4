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

TPartialPtr<TXarGenericRecord> TEDIMARCImportQualifier::Create(std::int32_t depositor, std::int32_t b, bool masked,
                                                               std::int32_t d) {
    auto record = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
    auto import = Element(21);
    import->AddElement(Value(22, ElementValue(depositor)));
    import->AddElement(Value(23, ElementValue(d)));
    import->AddElement(Value(24, ElementValue(masked)));
    import->AddElement(Value(25, ElementValue(b)));
    record->GetRoot()->AddElement(std::move(import));
    return record;
}

}  // namespace halvex
