/*
 * Reads a blocked order line from a GRS-1 record and makes copies that no longer need that record.
 * The response class searches the element tree again on each call and keeps no values itself.
 * CopyBlock reads a block through the interface, so it can copy a server record or an earlier copy
 * alike.
 */
#include "client/protocol/records/customer/participant_blocks.h"

#include <utility>

#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {

namespace {

constexpr int32_t kBlockTagType = 4;

}  // namespace

// -1 stands for an absent value, which keeps it apart from a real 0, such as the reason
// "inactive".
int32_t TParticipantBlocksResponse::Integer(int32_t tag) const
{
    return TGRS1TagAdapter::GetInteger(-1, kBlockTagType, tag, -1, false, GetRoot());
}

std::string TParticipantBlocksResponse::GetTitle() const
{
    return TGRS1TagAdapter::GetString("", kBlockTagType, 4, -1, false, GetRoot());
}

TDateTime TParticipantBlocksResponse::GetBlockDate() const
{
    return TGRS1TagAdapter::GetFloat(0, kBlockTagType, 2, -1, false, GetRoot());
}

std::unique_ptr<TCurrencyUnit> TParticipantBlocksResponse::GetPrice() const
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kBlockTagType, 7, -1, false, GetRoot());
    // The null test must come first, as it keeps GetContentKind from being called on a missing
    // element.
    if (!element || element->GetContentKind() != ckIntUnit) return nullptr;
    return element->GetCurrencyUnit();
}

std::string TParticipantBlocksResponse::GetOrderNumber() const
{
    return TGRS1TagAdapter::GetString("", kBlockTagType, 8, -1, false, GetRoot());
}

// The price is cloned, so the caller keeps its own unit and may free it afterwards.
TParticipantBlocksRecord::TParticipantBlocksRecord(int32_t participantId, int32_t blockId, std::string orderNumber,
                                                   const TCurrencyUnit* price, int32_t vendorId, TDateTime blockDate,
                                                   int32_t reason, std::string title, int32_t quantityOrdered)
    : participantId_(participantId), quantityOrdered_(quantityOrdered), title_(std::move(title)), reason_(reason),
      blockDate_(blockDate), vendorId_(vendorId),
      price_(price ? TCurrencyUnit::CreateFrom(price->GetIntUnitRecord()) : nullptr),
      orderNumber_(std::move(orderNumber)), blockId_(blockId)
{
}

// Each call makes a new unit; changing it does not touch the kept price.
std::unique_ptr<TCurrencyUnit> TParticipantBlocksRecord::GetPrice() const
{
    return price_ ? TCurrencyUnit::CreateFrom(price_->GetIntUnitRecord()) : nullptr;
}

IParticipantBlocksResponsePtr TParticipantBlocksFactory::CreateBlock(int32_t participantId, int32_t quantityOrdered,
                                                                     int32_t blockId, const std::string& orderNumber,
                                                                     const TCurrencyUnit* price, int32_t vendorId,
                                                                     TDateTime blockDate, int32_t reason,
                                                                     const std::string& title)
{
    // The quantity moves from second to last place here. Most of the numbers are int32_t, so the
    // compiler would not notice two of them swapped.
    return std::make_shared<TParticipantBlocksRecord>(participantId, blockId, orderNumber, price, vendorId, blockDate,
                                                      reason, title, quantityOrdered);
}

IParticipantBlocksResponsePtr TParticipantBlocksFactory::CopyBlock(const IParticipantBlocksResponse& block)
{
    // The local keeps the unit alive while CreateBlock clones it through the bare pointer; without
    // a price that pointer is null and the copy has none either.
    const std::unique_ptr<TCurrencyUnit> price = block.GetPrice();
    return CreateBlock(block.GetParticipantId(), block.GetQuantityOrdered(), block.GetBlockId(), block.GetOrderNumber(),
                       price.get(), block.GetVendorId(), block.GetBlockDate(), block.GetReason(), block.GetTitle());
}

}  // namespace halvex
