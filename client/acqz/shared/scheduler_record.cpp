/*
 * Wraps GRS-1 elements of scheduler and vendor records in typed objects. A wrapper either sits on
 * an element already in a tree (the raw pointer constructors) or holds a new subtree of its own
 * (CreateNew) until a setter puts it into a record. Getters look up the child element on first use
 * and keep its wrapper; setters run that same lookup first and then leave the exchange to
 * ReplaceSubElement. Pointers from the getters stay the property of the record or configuration.
 */
#include "client/acqz/shared/scheduler_record.h"

#include <charconv>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

// Used both to make a timing element and to find it, so the two cannot drift apart.
constexpr int32_t kTimingTag = 18;

}  // namespace

int32_t AcqRecordIdNumber(const std::string& text)
{
    int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text has to be consumed: "12" gives 12, while "12a", " 12", "+12", the empty text
    // and "2147483648" (too large for int32) give -1. A minus sign is accepted, so "-5" gives -5.
    return error == std::errc() && end == last && !text.empty() ? value : -1;
}

// ---------------------------------------------------------------------------

TScheduleInformation::TScheduleInformation(TXarTaggedElement* element)
    : TAcqElementHolder(element, "ScheduleInformation")
{
}

TScheduleInformation::TScheduleInformation(std::unique_ptr<TXarTaggedElement> element)
    : TAcqElementHolder(std::move(element))
{
}

std::unique_ptr<TScheduleInformation> TScheduleInformation::CreateNew()
{
    // The owning constructor is private and out of make_unique's reach, hence the plain new,
    // wrapped at once. The other CreateNew methods do the same.
    return std::unique_ptr<TScheduleInformation>(new TScheduleInformation(acq_grs1::NewSubtree(kTimingTag)));
}

// ---------------------------------------------------------------------------

TSchedulerRecord::TSchedulerRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // Only the schema is written. The id and the timing stay absent, so GetId answers -1 and
    // GetScheduleInformation nullptr until they are set.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(18)), 1, 1, -1, false, GetRoot());
}

TSchedulerRecord::TSchedulerRecord(std::string recordSyntax, TBERValue elementList,
                                   std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TSchedulerRecord::~TSchedulerRecord() = default;

// Only a found element is cached. After a nullptr the next call searches the tree again, so a
// timing added in between is found.
TScheduleInformation* TSchedulerRecord::GetScheduleInformation()
{
    if (!information_)
        if (TXarTaggedElement* element = acq_grs1::Child(GetRoot(), kTimingTag, 1))
            information_ = std::make_unique<TScheduleInformation>(element);
    return information_.get();
}

void TSchedulerRecord::SetScheduleInformation(std::unique_ptr<TScheduleInformation> information)
{
    HX_ASSERT(information != nullptr, "TSchedulerRecord.SetScheduleInformation: no timing");
    GetScheduleInformation();  // the cached one, so that the same is recognised
    ReplaceSubElement(GetRoot(), kTimingTag, information_, std::move(information));
}

// A text such as "abc" raises nothing: the id becomes -1, as in a record not stored yet, and
// GetRecordId then returns "-1".
void TSchedulerRecord::SetRecordId(const std::string& text) { SetId(AcqRecordIdNumber(text)); }

// ---------------------------------------------------------------------------

TFieldMappingRecord::TFieldMappingRecord(TXarTaggedElement* element)
    : TAcqElementHolder(element, "TFieldMappingRecord")
{
}

TFieldMappingRecord::TFieldMappingRecord(std::unique_ptr<TXarTaggedElement> element)
    : TAcqElementHolder(std::move(element))
{
}

// The tag names the mapped field, so it should be the one of the setter the mapping goes to, such
// as 86 for SetPONumberMapping: Mapping later looks the element up by that tag.
std::unique_ptr<TFieldMappingRecord> TFieldMappingRecord::CreateNew(int32_t tag)
{
    return std::unique_ptr<TFieldMappingRecord>(new TFieldMappingRecord(acq_grs1::NewSubtree(tag)));
}

// ---------------------------------------------------------------------------

TVendorMARCConfig::TVendorMARCConfig(TXarTaggedElement* element, const std::string& name)
    : TAcqElementHolder(element, name)
{
}

TVendorMARCConfig::TVendorMARCConfig(std::unique_ptr<TXarTaggedElement> element)
    : TAcqElementHolder(std::move(element))
{
}

TVendorMARCConfig::~TVendorMARCConfig() = default;

TFieldMappingRecord* TVendorMARCConfig::Mapping(int32_t tag)
{
    // The tag must lie between 86 and 96: 86 is slot 0 and 96 is slot 10, the last of the eleven.
    std::unique_ptr<TFieldMappingRecord>& cached = mappings_[static_cast<size_t>(tag - kFirstMapping)];
    if (!cached)
        if (TXarTaggedElement* element = acq_grs1::Child(GetElement(), tag, 1))
            cached = std::make_unique<TFieldMappingRecord>(element);
    return cached.get();
}

void TVendorMARCConfig::SetMapping(int32_t tag, std::unique_ptr<TFieldMappingRecord> mapping)
{
    HX_ASSERT(mapping != nullptr, "TVendorMARCConfig: a mapping is set, not cleared");
    // Called for its effect on the cache: if the tree already has this mapping, its wrapper is in
    // the slot before ReplaceSubElement compares and exchanges it.
    Mapping(tag);
    ReplaceSubElement(GetElement(), tag, mappings_[static_cast<size_t>(tag - kFirstMapping)], std::move(mapping));
}

TVendorMARCOrder::TVendorMARCOrder(TXarTaggedElement* element) : TVendorMARCConfig(element, "MARCOrder") {}

TVendorMARCOrder::TVendorMARCOrder(std::unique_ptr<TXarTaggedElement> element)
    : TVendorMARCConfig(std::move(element))
{
}

std::unique_ptr<TVendorMARCOrder> TVendorMARCOrder::CreateNew()
{
    return std::unique_ptr<TVendorMARCOrder>(new TVendorMARCOrder(acq_grs1::NewSubtree(kVendorMARCOrderTag)));
}

TVendorMARCRequest::TVendorMARCRequest(TXarTaggedElement* element) : TVendorMARCConfig(element, "MARCRequest") {}

TVendorMARCRequest::TVendorMARCRequest(std::unique_ptr<TXarTaggedElement> element)
    : TVendorMARCConfig(std::move(element))
{
}

std::unique_ptr<TVendorMARCRequest> TVendorMARCRequest::CreateNew()
{
    return std::unique_ptr<TVendorMARCRequest>(new TVendorMARCRequest(acq_grs1::NewSubtree(kVendorMARCRequestTag)));
}

// Has neither CreateNew nor an owning constructor, so it can only be put on an element that
// already exists.
TVendorEnrichedConfig::TVendorEnrichedConfig(TXarTaggedElement* element)
    : TAcqElementHolder(element, "VendorEnrichedConfig")
{
}

}  // namespace halvex
