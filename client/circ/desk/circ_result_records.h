#pragma once
// The local records a check-out or check-in reply becomes before a server
// view lays it out as a row: a reply is a protocol message, a view addresses
// GRS-1 elements by tag, so each reply is first copied into a small GRS-1
// record whose tag numbers are the contract with views 20023, 20028 (check-
// out) and 20024 (check-in). Every value is a tag-type-4 element; an empty
// text, a negative number or a zero date writes none.

#include <cstdint>
#include <string>

#include "client/protocol/records/generic_record.h"

namespace halvex {

class TXarCkOutResponse;
class TXarCkInResponse;

inline constexpr const char* kCircCheckOutSchema = "1.2.840.10003.13.1000.24.30";
inline constexpr const char* kCircCheckInSchema = "1.2.840.10003.13.1000.24.31";

// Built only here, never through the schema table: rows 30 and 31 of that
// table belong to other records, so these two schemas stay unregistered.
class TCircCheckOutRecord : public TXarGenericRecord {
public:
    // The reply stays the caller's and must outlive the record.
    explicit TCircCheckOutRecord(const TXarCkOutResponse& response);

    const TXarCkOutResponse& GetResponse() const { return response_; }
    // Tag 5.
    std::string GetItemBarcode() const;

private:
    const TXarCkOutResponse& response_;
};

class TCircCheckInRecord : public TXarGenericRecord {
public:
    explicit TCircCheckInRecord(const TXarCkInResponse& response);

    const TXarCkInResponse& GetResponse() const { return response_; }
    // Tag 8.
    std::string GetItemBarcode() const;
    // Tag 18; 0 when absent.
    int32_t GetBibRecordNumber() const;
    // Tag 17.
    void SetRowNumber(int32_t row);
    // The fine in hundredths (tag 7; 0 when none).
    int64_t GetFineCents() const { return fineCents_; }

private:
    const TXarCkInResponse& response_;
    int64_t fineCents_ = 0;
};

// Letter type numbers as the old messages name them: 0-3 and 6-10; every
// other type is an empty text.
class TCircLetterTypeTranslator {
public:
    TCircLetterTypeTranslator() = delete;
    static std::string GetLetterTypeName(int32_t letterType);
};

}  // namespace halvex
