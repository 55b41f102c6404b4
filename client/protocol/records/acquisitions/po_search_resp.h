#pragma once
// One purchase-order line found by the acquisitions search (GRS-1 schema
// .24.48): key, line number, status, quantity, title, order date, the
// bibliographic record, price, vendor, currency, the order number users
// see, the merge line id, order type, whether the line may be updated and
// the title's sort form, all tag type 4:
//
//   1 key   2 line   3 status   4 quantity   5 title   6 order date
//   7 bib id   8 price (amount)   9 vendor   10 currency   33 order number
//   34 merge line id   35 order type   36 may update (true)   37 title sort
//
// Absent numbers read 0, absent texts empty. The price comes as a unit of
// the caller's own (nullptr without an amount at 8).

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

inline constexpr int kPOSearchRespSchema = 48;

class TPOSearchResp : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;

    int32_t GetOrderLineKey() const { return Integer(1); }
    int32_t GetLineNumber() const { return Integer(2); }
    int32_t GetStatusId() const { return Integer(3); }
    int32_t GetQuantity() const { return Integer(4); }
    std::string GetTitle() const { return Text(5); }
    TDateTime GetOrderDate() const;
    int32_t GetBibId() const { return Integer(7); }
    int32_t GetVendorId() const { return Integer(9); }
    std::string GetCurrencyCode() const { return Text(10); }
    std::string GetOrderNumber() const { return Text(33); }
    int32_t GetMergeLineId() const { return Integer(34); }
    int32_t GetOrderType() const { return Integer(35); }
    bool CanUpdate() const;
    std::string GetTitleSortKey() const { return Text(37); }
    std::unique_ptr<TCurrencyUnit> GetPrice() const;

    void SetOrderLineKey(int32_t value);

    // The key as decimal text; a text that is no whole number sets -1.
    std::string GetRecordId() override { return std::to_string(GetOrderLineKey()); }
    void SetRecordId(const std::string& text) override;

private:
    int32_t Integer(int32_t tag) const;
    std::string Text(int32_t tag) const;
};

// A whole decimal number (optional sign) that fits 32 bits; false otherwise.
bool ParseRecordIdInteger(const std::string& text, int32_t& value);

}  // namespace halvex
