/*
 * Keeps a publication pattern's id, name and text as elements of a GRS-1 tree, with no copies in
 * fields of its own. Create registers the class and makes a record that holds just its schema
 * identifier; the getters and setters then go through the same tag adapter on the record's root,
 * and an absent element reads as "".
 */
#include "client/protocol/serials/pattern_record.h"

#include <charconv>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

constexpr int kPatternTagType = 4;
constexpr int kPatternTagId = 1, kPatternTagName = 2, kPatternTagText = 3;
constexpr int kPatternSchema = 9;
constexpr const char* kPatternSyntax = "1.2.840.10003.5.105";

}  // namespace

TPartialPtr<TXarSerialPatternRecord> TXarSerialPatternRecord::Create()
{
    RegisterSerialPatternRecordClass();
    auto record = MakePartial<TXarSerialPatternRecord>(kPatternSyntax, TBERValue::SequenceOf());
    // An empty record has no elements at all, so its schema has to be written here, at (1,1), for
    // it to be recognised as a pattern record.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kPatternSchema)), 1, 1, -1, false, record->GetRoot());
    return record;
}

std::string TXarSerialPatternRecord::GetRecordId()
{
    return TGRS1TagAdapter::GetString("", kPatternTagType, kPatternTagId, -1, false, GetRoot());
}

void TXarSerialPatternRecord::SetRecordId(const std::string& text)
{
    int32_t id = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, id);
    // The whole text must be a number: "42" stores 42, while "42a", " 42", "+42", "" and a number
    // too large for 32 bits all store -1.
    if (error != std::errc() || end != last) id = -1;
    TGRS1TagAdapter::SetValue(ElementValue(id), kPatternTagType, kPatternTagId, -1, false, GetRoot());
}

std::string TXarSerialPatternRecord::GetName() const
{
    return TGRS1TagAdapter::GetString("", kPatternTagType, kPatternTagName, -1, false, GetRoot());
}

void TXarSerialPatternRecord::SetName(const std::string& name)
{
    TGRS1TagAdapter::SetValue(ElementValue(name), kPatternTagType, kPatternTagName, -1, false, GetRoot());
}

std::string TXarSerialPatternRecord::GetPatternText() const { return SerialPatternTextOf(*this); }

void TXarSerialPatternRecord::SetPatternText(const std::string& text)
{
    TGRS1TagAdapter::SetValue(ElementValue(text), kPatternTagType, kPatternTagText, -1, false, GetRoot());
}

std::string SerialPatternTextOf(const TXarGenericRecord& record)
{
    return TGRS1TagAdapter::GetString("", kPatternTagType, kPatternTagText, -1, false, record.GetRoot());
}

void RegisterSerialPatternRecordClass()
{
    // The static's initialiser runs once, so later calls, such as one per Create, cost next to
    // nothing.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TXarSerialPatternRecord>(SchemaOid(kPatternSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
