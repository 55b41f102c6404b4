#pragma once
// Amounts as the protocol's IntUnit (Z39.50): a value held as decimal digits
// with a scale factor, and a unit (unit system, unit type, unit). The records
// are the codec's in-memory form; an absent optional part is an empty
// std::optional. The wrappers read and write the amount exactly, as int64
// digits with a scale: no floating point for money.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace halvex {

// An exact decimal: Digits / 10^Scale. Arithmetic that does not fit raises
// EIntOverflow.
struct TDecimalAmount {
    std::int64_t Digits = 0;
    std::int32_t Scale = 0;

    // "-12.34", "0.5", "100": digits and decimal point only.
    std::string ToString() const;
    // Parses "[+-]digits[.digits]"; anything else raises EConvertError, a
    // value beyond int64 EIntOverflow.
    static TDecimalAmount Parse(const std::string& text);
    // The same value with the given scale; a smaller scale rounds half away
    // from zero.
    TDecimalAmount Rescaled(std::int32_t scale) const;
    // The same value without trailing decimal zeros (scale 0 at least).
    TDecimalAmount Normalized() const;
};

// Compares values, not representations (1.5 equals 1.50).
bool operator==(const TDecimalAmount& a, const TDecimalAmount& b);
bool operator<(const TDecimalAmount& a, const TDecimalAmount& b);

// Number of decimals the value needs (2 for 19.99, 0 for 100).
std::int32_t CountDecimals(const TDecimalAmount& value);

struct TStringOrNumeric {
    enum : std::int32_t { skString = 1, skNumeric = 2 };
    std::int32_t Kind = 0;
    std::string Text;
    std::int32_t Number = 0;

    bool operator==(const TStringOrNumeric&) const = default;
};

struct TUnitRecord {
    std::optional<std::string> UnitSystem;
    std::optional<TStringOrNumeric> UnitType;
    std::optional<TStringOrNumeric> Unit;
    std::optional<std::int32_t> ScaleFactor;

    bool operator==(const TUnitRecord&) const = default;
};

struct TIntUnitRecord {
    // Decimal digits with an optional leading "-".
    std::optional<std::string> Value;
    TUnitRecord Unit;

    bool operator==(const TIntUnitRecord&) const = default;
};

std::unique_ptr<TIntUnitRecord> NewIntUnitRecord();
std::unique_ptr<TUnitRecord> NewUnitRecord();
// Both blank every part (a record owns its parts, so clearing frees them).
void ClearIntUnitRecord(TIntUnitRecord& record);
void ClearUnitRecord(TUnitRecord& record);
void ResetIntUnitRecord(TIntUnitRecord& record);
void ResetUnitRecord(TUnitRecord& record);
// Nothing when either is null; copying a record onto itself changes nothing.
void CopyIntUnitRecord(TIntUnitRecord* target, const TIntUnitRecord* source);
// Target always gets a unit type and a unit: empty string-kind ones when the
// source has none.
void CopyUnitRecord(TUnitRecord* target, const TUnitRecord* source);

TStringOrNumeric NewStringOrNumeric(const std::string& text);
void SetStringOrNumericText(TStringOrNumeric& value, const std::string& text);
void SetStringOrNumericNumber(TStringOrNumeric& value, std::int32_t number);
void CopyStringOrNumeric(TStringOrNumeric& target, const TStringOrNumeric& source);
void ClearStringOrNumeric(TStringOrNumeric& value);

// The unit part of an amount; wraps a record it borrows, or owns one it made.
class TAbstractUnitType {
public:
    explicit TAbstractUnitType(TUnitRecord* record = nullptr);
    virtual ~TAbstractUnitType();
    TAbstractUnitType(const TAbstractUnitType&) = delete;
    TAbstractUnitType& operator=(const TAbstractUnitType&) = delete;

    virtual std::int32_t GetScaleFactor() const;
    virtual void SetScaleFactor(std::int32_t n);
    // Text of the part; a numeric part in decimal; empty when absent.
    std::string GetUnit() const;
    std::string GetUnitType() const;
    void SetUnit(const std::string& text);
    void SetUnitType(const std::string& text);
    // Deep copy of other's record; nothing for null.
    virtual void Assign(const TAbstractUnitType* other);

    TUnitRecord* GetUnitRecord() const { return record_; }

private:
    std::unique_ptr<TUnitRecord> owned_;
    TUnitRecord* record_;
};

class TUnitType : public TAbstractUnitType {
public:
    using TAbstractUnitType::TAbstractUnitType;
};

class TAbstractIntUnit {
public:
    explicit TAbstractIntUnit(TIntUnitRecord* record = nullptr);
    virtual ~TAbstractIntUnit();
    TAbstractIntUnit(const TAbstractIntUnit&) = delete;
    TAbstractIntUnit& operator=(const TAbstractIntUnit&) = delete;

    TUnitType* GetUnitType() const { return &unitType_; }
    TIntUnitRecord* GetIntUnitRecord() const { return record_; }

    // The digits over 10^scale factor (a negative scale multiplies); 0 when
    // the value is absent or empty. A value that is no number raises
    // EConvertError, one beyond int64 EIntOverflow.
    TDecimalAmount GetValue() const;
    // Stores sign, whole digits and decimals ("05" for 0.5, "-005" for -0.05)
    // with the number of decimals as scale factor; trailing decimal zeros are
    // dropped (12.50 is "125", scale 1).
    void SetValue(const TDecimalAmount& value);
    // Copy of other's record; nothing for null or for itself.
    virtual void Assign(const TAbstractIntUnit* other);

protected:
    TIntUnitRecord& Record() const { return *record_; }

private:
    std::unique_ptr<TIntUnitRecord> owned_;
    TIntUnitRecord* record_;
    // Inside the unit, not a block of its own: a large reply makes tens of
    // thousands of amounts, and each unit type was an allocation and a
    // pointer to follow.
    mutable TUnitType unitType_;
};

class TIntUnit : public TAbstractIntUnit {
public:
    using TAbstractIntUnit::TAbstractIntUnit;
};

// An amount of money: unit system "z3950", unit type "iso4217-1990" and the
// ISO 4217 currency code as unit.
class TCurrencyUnit : public TAbstractIntUnit {
public:
    // Fills the missing parts with the defaults (code "USD"); a record with
    // another unit system or unit type fails the assertion "Not a valid currency".
    explicit TCurrencyUnit(TIntUnitRecord* record = nullptr);
    // A unit with its own record, a copy of the given one (null: the defaults).
    static std::unique_ptr<TCurrencyUnit> CreateFrom(const TIntUnitRecord* record);

    std::string GetCurrencyCode() const;
    void SetCurrencyCode(const std::string& code);
    // Copies only from a unit whose unit type is "iso4217-1990" in any case.
    void Assign(const TAbstractIntUnit* other) override;
};

}  // namespace halvex
