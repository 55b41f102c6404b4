#pragma once
// A participant block: an order line the server held back for one
// participant (a location of the customer's programme) because it is
// inactive or its funds are used up. The server sends blocks as GRS-1
// records of schema .24.58 from "DEFAULT-BLOCKED_PARTICIPANTS", every value
// a direct child of tag type 4:
//
//   1 participant   2 date blocked   3 quantity ordered   4 title
//   5 reason (0 inactive, 1 funds depleted)   6 vendor   7 price (amount)
//   8 order number   9 block id
//
// Absent numbers read -1, the date 0, texts empty; only an amount content
// at 7 is a price. The search keeps plain copies, which own their price and
// outlive the server records.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

inline constexpr int kParticipantBlocksSchema = 58;
inline constexpr const char* kBlockedParticipantsDatabase = "DEFAULT-BLOCKED_PARTICIPANTS";

class IParticipantBlocksResponse : public virtual IInterface {
public:
    virtual int32_t GetParticipantId() const = 0;
    virtual int32_t GetQuantityOrdered() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual int32_t GetReason() const = 0;
    virtual TDateTime GetBlockDate() const = 0;
    virtual int32_t GetVendorId() const = 0;
    // nullptr when the block has no price. The server record hands out a
    // new unit each time (the caller's); a copy keeps its own.
    virtual std::unique_ptr<TCurrencyUnit> GetPrice() const = 0;
    virtual std::string GetOrderNumber() const = 0;
    virtual int32_t GetBlockId() const = 0;
};
using IParticipantBlocksResponsePtr = std::shared_ptr<IParticipantBlocksResponse>;

class TParticipantBlocksResponse : public TXarGenericRecord, public IParticipantBlocksResponse {
public:
    using TXarGenericRecord::TXarGenericRecord;

    int32_t GetParticipantId() const override { return Integer(1); }
    int32_t GetQuantityOrdered() const override { return Integer(3); }
    std::string GetTitle() const override;
    int32_t GetReason() const override { return Integer(5); }
    TDateTime GetBlockDate() const override;
    int32_t GetVendorId() const override { return Integer(6); }
    std::unique_ptr<TCurrencyUnit> GetPrice() const override;
    std::string GetOrderNumber() const override;
    int32_t GetBlockId() const override { return Integer(9); }

private:
    int32_t Integer(int32_t tag) const;
};

// The in-memory copy.
class TParticipantBlocksRecord : public TObject, public IParticipantBlocksResponse {
public:
    // The price is copied (nullptr: none).
    TParticipantBlocksRecord(int32_t participantId, int32_t blockId, std::string orderNumber, const TCurrencyUnit* price,
                             int32_t vendorId, TDateTime blockDate, int32_t reason, std::string title,
                             int32_t quantityOrdered);

    int32_t GetParticipantId() const override { return participantId_; }
    int32_t GetQuantityOrdered() const override { return quantityOrdered_; }
    std::string GetTitle() const override { return title_; }
    int32_t GetReason() const override { return reason_; }
    TDateTime GetBlockDate() const override { return blockDate_; }
    int32_t GetVendorId() const override { return vendorId_; }
    // A copy of the kept price.
    std::unique_ptr<TCurrencyUnit> GetPrice() const override;
    std::string GetOrderNumber() const override { return orderNumber_; }
    int32_t GetBlockId() const override { return blockId_; }
    // The kept price itself; nullptr when none.
    const TCurrencyUnit* Price() const { return price_.get(); }

private:
    int32_t participantId_;
    int32_t quantityOrdered_;
    std::string title_;
    int32_t reason_;
    TDateTime blockDate_;
    int32_t vendorId_;
    std::unique_ptr<TCurrencyUnit> price_;
    std::string orderNumber_;
    int32_t blockId_;
};

class TParticipantBlocksFactory {
public:
    // Note the order: it differs from the copy's constructor.
    static IParticipantBlocksResponsePtr CreateBlock(int32_t participantId, int32_t quantityOrdered, int32_t blockId,
                                                     const std::string& orderNumber, const TCurrencyUnit* price,
                                                     int32_t vendorId, TDateTime blockDate, int32_t reason,
                                                     const std::string& title);
    // A copy of any block's nine values.
    static IParticipantBlocksResponsePtr CopyBlock(const IParticipantBlocksResponse& block);
};

}  // namespace halvex
