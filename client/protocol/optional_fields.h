#pragma once
// Optional fields of protocol records: a getter takes the default for the
// absent case, a setter makes the field absent when the value equals the
// default. A field is either a std::optional or a codec value (TBERValue,
// absent when not present). The protocol's DateTime structure and its
// conversions to and from the system's day count.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

namespace halvex {

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};
template <class F>
concept StdOptional = IsStdOptional<F>::value;

// Integers and characters.
template <StdOptional F>
int64_t GetOptionalInteger(const F& field, int64_t defaultValue) {
    return field ? int64_t(*field) : defaultValue;
}
inline int64_t GetOptionalInteger(const TBERValue& field, int64_t defaultValue) {
    return field.IsPresent() ? field.GetInt() : defaultValue;
}
template <StdOptional F>
void SetOptionalInteger(F& field, int64_t value, int64_t defaultValue) {
    if (value == defaultValue) field.reset();
    else field = static_cast<typename F::value_type>(value);
}
inline void SetOptionalInteger(TBERValue& field, int64_t value, int64_t defaultValue) {
    if (value == defaultValue) field.Clear();
    else if (field.IsPresent()) field.SetInt(value);   // keeps its kind
    else field = TBERValue::Integer(value);
}
template <class F>
char GetOptionalChar(const F& field, char defaultValue) {
    return char(GetOptionalInteger(field, defaultValue));
}
template <class F>
void SetOptionalChar(F& field, char value, char defaultValue) {
    SetOptionalInteger(field, value, defaultValue);
}
// Source absent: target absent; else target takes source's value.
template <class S, class T>
void AssignOptionalInteger(const S& source, T& target) {
    bool present;
    if constexpr (StdOptional<S>) present = source.has_value();
    else present = source.IsPresent();
    if (!present) {
        if constexpr (StdOptional<T>) target.reset();
        else target.Clear();
        return;
    }
    int64_t value = GetOptionalInteger(source, 0);
    if constexpr (StdOptional<T>) target = static_cast<typename T::value_type>(value);
    else if (target.IsPresent()) target.SetInt(value);
    else target = TBERValue::Integer(value);
}

// The two-word integer field: marker -1 and the value.
struct TTaggedInteger {
    int32_t Marker = -1;
    int32_t Value = 0;
    bool operator==(const TTaggedInteger&) const = default;
};
inline int32_t GetOptionalTaggedInteger(const std::optional<TTaggedInteger>& field, int32_t defaultValue) {
    return field ? field->Value : defaultValue;
}
inline void SetOptionalTaggedInteger(std::optional<TTaggedInteger>& field, int32_t value, int32_t defaultValue) {
    if (value == defaultValue) field.reset();
    else field = TTaggedInteger{-1, value};
}

// Texts and octet strings.
inline bool IsFieldPresent(const std::optional<std::string>& field) { return field.has_value(); }
inline bool IsFieldPresent(const TBERValue& field) { return field.IsPresent(); }
inline const std::string& FieldText(const std::optional<std::string>& field) { return *field; }
inline const std::string& FieldText(const TBERValue& field) { return field.GetText(); }
inline void SetFieldText(std::optional<std::string>& field, std::string text) { field = std::move(text); }
inline void SetFieldText(TBERValue& field, std::string text) {
    if (field.IsPresent()) field.SetText(std::move(text));
    else field = TBERValue::Text(std::move(text));
}
inline void ClearField(std::optional<std::string>& field) { field.reset(); }
inline void ClearField(TBERValue& field) { field.Clear(); }

template <class F>
std::string GetOptionalString(const F& field, const std::string& defaultValue) {
    return IsFieldPresent(field) ? FieldText(field) : defaultValue;
}
// Value equal to Default: absent when omitDefault, else present and empty.
template <class F>
void SetOptionalString(F& field, const std::string& value, const std::string& defaultValue, bool omitDefault) {
    if (value != defaultValue) SetFieldText(field, value);
    else if (omitDefault) ClearField(field);
    else SetFieldText(field, std::string());
}
// The bytes when present and not empty; else Default when useDefault, else
// empty.
template <class F>
std::string GetOctetString(const F& field, const std::string& defaultValue, bool useDefault) {
    if (IsFieldPresent(field) && !FieldText(field).empty()) return FieldText(field);
    return useDefault ? defaultValue : std::string();
}

// Date, time and date-and-time fields.
struct TProtocolDate {
    int32_t Year = 0, Month = 0, Day = 0;
};
struct TProtocolTime {
    int32_t Hour = 0, Minute = 0;
};
struct TProtocolDateAndTime {
    int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
};
// Default when absent; parts that make no date or time show an error box
// ("DateConvertError: ..." / "TimeConvertError: ...") and give Default.
TDateTime GetOptionalDate(const std::optional<TProtocolDate>& field, TDateTime defaultValue);
TDateTime GetOptionalTime(const std::optional<TProtocolTime>& field, TDateTime defaultValue);
TDateTime GetOptionalDateAndTime(const std::optional<TProtocolDateAndTime>& field, TDateTime defaultValue);
void SetOptionalDate(std::optional<TProtocolDate>& field, TDateTime value, TDateTime defaultValue);
void SetOptionalTime(std::optional<TProtocolTime>& field, TDateTime value, TDateTime defaultValue);
void SetOptionalDateAndTime(std::optional<TProtocolDateAndTime>& field, TDateTime value, TDateTime defaultValue);

// "yyyymmdd" with optional "hh", "nn", "ss"; Default when absent or shorter
// than 8 characters. Non-digits or an invalid date raise EConvertError.
TDateTime DateTimeStringToDateTime(const std::string& text, TDateTime defaultValue);
std::string DateTimeToDateTimeString(TDateTime value);
template <class F>
TDateTime GetOptionalDateTimeString(const F& field, TDateTime defaultValue) {
    if (!IsFieldPresent(field)) return defaultValue;
    return DateTimeStringToDateTime(FieldText(field), defaultValue);
}
template <class F>
void SetOptionalDateTimeString(F& field, TDateTime value, TDateTime defaultValue, bool omitDefault) {
    SetOptionalString(field, DateTimeToDateTimeString(value), DateTimeToDateTimeString(defaultValue), omitDefault);
}

// The protocol's DateTime structure.
struct TZIntUnit {
    int64_t Value = 0;
    int32_t Scale = 0;
};
struct TZPartOfYear {
    int32_t Kind = 1;   // 1: MonthAndDay
    int32_t Month = 0;
    std::optional<int32_t> Day;
};
struct TZDate {
    int32_t Year = 0;
    std::optional<TZPartOfYear> PartOfYear;
    std::optional<int32_t> Era;
};
struct TZTime {
    int32_t Hour = 0;
    std::optional<int32_t> Minute;
    std::optional<int32_t> Second;
    std::optional<TZIntUnit> PartOfSecond;
    int32_t Zone = 1;   // 1: local
};
struct TZDateTime {
    std::optional<TZDate> Date;
    std::optional<TZTime> Time;
};

// Value 0 (or one that does not convert) has neither part.
TZDateTime DateTimeToZDateTime(TDateTime value);
// 0 when absent or invalid; 1 January when the part of year is absent or of
// another kind, day 1 when the day is absent.
TDateTime ZDateToDate(const std::optional<TZDateTime>& dateTime);
// 0 when absent or invalid; part of second and zone are ignored.
TDateTime ZTimeToTime(const std::optional<TZDateTime>& dateTime);
TDateTime ZDateTimeToDateTime(const std::optional<TZDateTime>& dateTime);
// Value 0: absent; otherwise DateTimeToZDateTime(Value).
void SetOptionalZDateTime(std::optional<TZDateTime>& field, TDateTime value);

}  // namespace halvex
