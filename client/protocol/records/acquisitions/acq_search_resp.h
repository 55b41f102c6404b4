#pragma once
// The acquisitions search's other hits (the orders are TPOSearchResp): an
// account (.24.52), a purchase request (.24.53), a receipt (.24.49), an
// invoice line (.24.50) and a payment (.24.51). Every field is a tag type 4
// element under the root; absent numbers read 0, texts empty, dates 0.
//
//   account:  22 fiscal year  23 number  24 name  25 location  31 id
//   request:  26 group  5 title  27 quantity  28 date  29 status
//             30 requesting staff  9 vendor  32 id  37 title sort
//   receipt:  1 id  2 line  5 title  7 bib  9 vendor  11 quantity
//             12 status  13 condition  33 order number  37 title sort
//   invoice:  14 invoice id  2 line  5 title  7 bib  9 vendor  15 date
//             16 status  17 price (amount)  18 quantity  19 currency
//             33 order number  37 title sort
//   payment:  20 voucher id  21 date paid  9 vendor  14 invoice id
//             19 currency

#include <cstdint>
#include <optional>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

inline constexpr int kReceiptSearchRespSchema = 49;
inline constexpr int kInvoiceSearchRespSchema = 50;
inline constexpr int kPaymentSearchRespSchema = 51;
inline constexpr int kAccountSearchRespSchema = 52;
inline constexpr int kPRSearchRespSchema = 53;

// An exact amount in its currency, as a hit carries it.
struct TAcqHitPrice {
    TDecimalAmount Value;
    std::string CurrencyCode;
};

// The shared readers of a hit's tag type 4 elements.
class TAcqSearchHit : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;

protected:
    int32_t Integer(int32_t tag) const;
    std::string Text(int32_t tag) const;
    TDateTime Date(int32_t tag) const;
    // Only an amount element (content with a unit); none otherwise.
    std::optional<TAcqHitPrice> Amount(int32_t tag) const;
    void SetInteger(int32_t tag, int32_t value);
    void SetText(int32_t tag, const std::string& value);
    // A text that is no whole number stores -1.
    void SetIntegerId(int32_t tag, const std::string& text);
};

class TAccountSearchResp : public TAcqSearchHit {
public:
    using TAcqSearchHit::TAcqSearchHit;
    int32_t GetFiscalYearId() const { return Integer(22); }
    std::string GetAccountNumber() const { return Text(23); }
    std::string GetAccountName() const { return Text(24); }
    int32_t GetLocationId() const { return Integer(25); }
    int32_t GetId() const { return Integer(31); }
    void SetId(int32_t id) { SetInteger(31, id); }
    std::string GetRecordId() override { return std::to_string(GetId()); }
    void SetRecordId(const std::string& text) override { SetIntegerId(31, text); }
};

class TPRSearchResp : public TAcqSearchHit {
public:
    using TAcqSearchHit::TAcqSearchHit;
    int32_t GetGroupId() const { return Integer(26); }
    std::string GetTitle() const { return Text(5); }
    int32_t GetQuantity() const { return Integer(27); }
    TDateTime GetDate() const { return Date(28); }
    int32_t GetStatusId() const { return Integer(29); }
    std::string GetRequestingStaff() const { return Text(30); }
    int32_t GetVendorId() const { return Integer(9); }
    int32_t GetId() const { return Integer(32); }
    void SetId(int32_t id) { SetInteger(32, id); }
    std::string GetSortTitle() const { return Text(37); }
    std::string GetRecordId() override { return std::to_string(GetId()); }
    void SetRecordId(const std::string& text) override { SetIntegerId(32, text); }
};

class TReceiptSearchResp : public TAcqSearchHit {
public:
    using TAcqSearchHit::TAcqSearchHit;
    int32_t GetId() const { return Integer(1); }
    void SetId(int32_t id) { SetInteger(1, id); }
    int32_t GetLineNumber() const { return Integer(2); }
    std::string GetTitle() const { return Text(5); }
    int32_t GetBibId() const { return Integer(7); }
    int32_t GetVendorId() const { return Integer(9); }
    int32_t GetQuantity() const { return Integer(11); }
    int32_t GetStatusId() const { return Integer(12); }
    int32_t GetConditionId() const { return Integer(13); }
    std::string GetPOId() const { return Text(33); }
    std::string GetSortTitle() const { return Text(37); }
    std::string GetRecordId() override { return std::to_string(GetId()); }
    void SetRecordId(const std::string& text) override { SetIntegerId(1, text); }
};

class TInvoiceSearchResp : public TAcqSearchHit {
public:
    using TAcqSearchHit::TAcqSearchHit;
    std::string GetInvoiceId() const { return Text(14); }
    void SetInvoiceId(const std::string& id) { SetText(14, id); }
    int32_t GetLineNumber() const { return Integer(2); }
    std::string GetTitle() const { return Text(5); }
    int32_t GetBibId() const { return Integer(7); }
    int32_t GetVendorId() const { return Integer(9); }
    TDateTime GetDate() const { return Date(15); }
    int32_t GetStatusId() const { return Integer(16); }
    // By value: each call is the caller's own.
    std::optional<TAcqHitPrice> GetPrice() const { return Amount(17); }
    int32_t GetQuantity() const { return Integer(18); }
    std::string GetCurrency() const { return Text(19); }
    std::string GetPOId() const { return Text(33); }
    std::string GetSortTitle() const { return Text(37); }
    std::string GetRecordId() override { return GetInvoiceId(); }
    void SetRecordId(const std::string& text) override { SetInvoiceId(text); }
};

class TPaymentSearchResp : public TAcqSearchHit {
public:
    using TAcqSearchHit::TAcqSearchHit;
    std::string GetVoucherId() const { return Text(20); }
    void SetVoucherId(const std::string& id) { SetText(20, id); }
    TDateTime GetDatePaid() const { return Date(21); }
    int32_t GetVendorId() const { return Integer(9); }
    std::string GetInvoiceId() const { return Text(14); }
    std::string GetCurrency() const { return Text(19); }
    std::string GetRecordId() override { return GetVoucherId(); }
    void SetRecordId(const std::string& text) override { SetVoucherId(text); }
};

}  // namespace halvex
