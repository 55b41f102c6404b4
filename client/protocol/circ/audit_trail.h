#pragma once
// The fines audit trail on the wire: the request (circulation operation 9)
// and its response (10) with one line per account transaction of a patron,
// an item, a receipt or a transaction reference.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/checkout_messages.h"
#include "utilities/date_time.h"

namespace halvex {

// Location numbers of a search, in the order of the selection.
using TCircLocationList = std::vector<int>;

// The base of the two history searches: their optional texts, the period
// (tags 3 and 4 in both) and the location list, which the request takes
// over from the caller, keeps and sends; nullptr removes it.
class TXarCircHistoryRequest : public TXarCircRequest {
public:
    // 1 from [3], 2 to [4]; absent for 0.
    void SetDate(int index, TDateTime value);
    void SetLocations(std::unique_ptr<TCircLocationList> list);
    const TCircLocationList* GetLocations() const { return locations_.get(); }

protected:
    TXarCircHistoryRequest(TObject* connection, int operation, const TTagTable& table, int locationsTag);
    // Absent when empty.
    void SetOptionalText(int tag, const std::string& text);

private:
    int locationsTag_;
    std::unique_ptr<TCircLocationList> locations_;
};

class TXarAuditRequest : public TXarCircHistoryRequest {
public:
    // Every field absent.
    explicit TXarAuditRequest(TObject* connection);

    // 1 patron barcode [1], 2 item barcode [2], 3 receipt number [8], 4
    // electronic reference [10]; absent when empty.
    void SetText(int index, const std::string& text);
    // 1 [5], 2 [6], 3 transaction reference [9]; absent for -1.
    void SetField(int index, int value);
    // SetDate and SetLocations ([7]) as the base has them.
};

// One audit line, its values copied out of the reply: empty texts, -1 for
// absent integers, 0 for absent amounts (hundredths) and dates.
class TXarAuditData : public TObject {
public:
    static constexpr int kFieldCount = 26;

    explicit TXarAuditData(const TBERValue& line);
    TXarAuditData(const TXarAuditData& other) = default;
    TXarAuditData& operator=(const TXarAuditData& other) = default;

    // By wire tag 1-26 of the field's kind; "" / -1 / 0 for other tags.
    std::string GetText(int tag) const;
    int64_t GetInteger(int tag) const;
    int64_t GetAmount(int tag) const;
    // [4].
    TDateTime GetDateTime() const { return dateTime_; }

    int GetFineCode() const { return static_cast<int>(GetInteger(2)); }
    int GetActionCode() const { return static_cast<int>(GetInteger(10)); }
    int GetPaymentMethod() const { return static_cast<int>(GetInteger(16)); }
    // A card payment's terminal: device [20], card number [21] (-1 none),
    // its receipt [22]; the electronic transaction reference [25].
    std::string GetOctopusDeviceId() const { return GetText(20); }
    int64_t GetOctopusCardNumber() const { return GetInteger(21); }
    std::string GetOctopusReceiptNumber() const { return GetText(22); }
    std::string GetETRN() const { return GetText(25); }

private:
    std::array<std::string, kFieldCount + 1> texts_;
    std::array<int64_t, kFieldCount + 1> numbers_{};
    TDateTime dateTime_ = 0;
};

class TXarAuditResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ Audit
    // Response".
    TXarAuditResponse(TObject* connection, TBERValue record);
    ~TXarAuditResponse() override;

    // 1: the number of lines; -1 for other kinds.
    int GetCount(int kind) const;
    // ERangeError "TXarAuditResponse: Item Index out of range".
    TXarAuditData* GetItem(int index) const;

private:
    std::vector<std::unique_ptr<TXarAuditData>> lines_;
};

// The wire form of a location list: SEQUENCE OF INTEGER.
TBERValue CircLocationListValue(const TCircLocationList& list);
// A text with its line breaks turned into blanks.
std::string CircBlankedText(std::string text);

}  // namespace halvex
