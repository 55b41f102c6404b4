#include "client/cat/items/item_search_record.h"

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {
constexpr int32_t kValueTag = 7;
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";
}  // namespace

int32_t TItemUnitsSearchRecord::GetItemId() const { return TGRS1TagAdapter::GetInteger(0, 4, 1, 1, false, GetRoot()); }

std::string TItemUnitsSearchRecord::GetBarcode() const
{
    return TGRS1TagAdapter::GetString("", 4, 2, 1, false, GetRoot());
}

std::vector<std::string> TItemUnitsSearchRecord::GetValueList(int32_t element) const
{
    std::vector<std::string> values;
    const TXarTaggedElement* list = TGRS1TagAdapter::FindElement(4, element, 1, false, GetRoot());
    if (!list) return values;
    for (int i = 0; i < list->GetChildCount(); ++i) {
        const TXarTaggedElement* child = list->GetChild(i);
        if (child && child->GetTagType() == 4 && TGRS1TagAdapter::VariantToInteger(-1, child->GetTagValue()) == kValueTag)
            values.push_back(grs1::TextOf(child));
    }
    return values;
}

int32_t TItemUnitsSearchRecord::GetPatternLink() const
{
    return TGRS1TagAdapter::GetInteger(0, 4, 8, 1, false, GetRoot());
}

TPartialPtr<TMARCRec> TItemUnitsSearchRecord::GetHoldingsRecord() const
{
    const std::string iso = TGRS1TagAdapter::GetString("", 4, 9, 1, false, GetRoot());
    if (iso.empty()) return MakePartial<TMARCRec>();
    TPartialPtr<TMARCRec> record = TMARCRecFactory::CreateRecord(iso, kMARC21Syntax);
    return record ? std::move(record) : MakePartial<TMARCRec>();
}

void RegisterItemUnitsSearchRecordClass()
{
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TItemUnitsSearchRecord>(SchemaOid(54));
        return true;
    }();
    (void)registered;
}

TItemUnitsSearchRecordType::TItemUnitsSearchRecordType(int32_t itemId, std::string barcode,
                                                       std::vector<std::string> enumeration,
                                                       std::vector<std::string> enumeration2,
                                                       std::vector<std::string> chronology,
                                                       std::vector<std::string> chronology2, int32_t patternLink,
                                                       TPartialPtr<TMARCRec> holdingsRecord)
    : itemId_(itemId), barcode_(std::move(barcode)), enumeration_(std::move(enumeration)),
      enumeration2_(std::move(enumeration2)), chronology_(std::move(chronology)), chronology2_(std::move(chronology2)),
      patternLink_(patternLink), holdingsRecord_(std::move(holdingsRecord))
{
}

TItemUnitsSearchRecordType::~TItemUnitsSearchRecordType() = default;

IItemUnitsSearchRecordPtr TItemUnitsSearchRecordFactory::CreateRow(
    int32_t itemId, std::string barcode, std::vector<std::string> enumeration, std::vector<std::string> enumeration2,
    std::vector<std::string> chronology, std::vector<std::string> chronology2, int32_t patternLink,
    TPartialPtr<TMARCRec> holdingsRecord)
{
    return std::make_shared<TItemUnitsSearchRecordType>(itemId, std::move(barcode), std::move(enumeration),
                                                        std::move(enumeration2), std::move(chronology),
                                                        std::move(chronology2), patternLink, std::move(holdingsRecord));
}

IItemUnitsSearchRecordPtr TItemUnitsSearchRecordFactory::CreateRow(const TItemUnitsSearchRecord& record)
{
    return CreateRow(record.GetItemId(), record.GetBarcode(), record.GetEnumerationValues(),
                     record.GetSecondEnumerationValues(), record.GetChronologyValues(),
                     record.GetSecondChronologyValues(), record.GetPatternLink(), record.GetHoldingsRecord());
}

}  // namespace halvex
