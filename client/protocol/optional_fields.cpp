/*
 * Converts between the day count used by the program and three protocol forms: small optional
 * records, digit strings and the nested DateTime structure. Failures are handled differently by
 * group: the record getters show an error box and return the default, the string parser lets the
 * exception out, and the structure conversions fall back quietly to 0 or an empty structure. The
 * setters compare with a default first and decode only a value that differs.
 */
#include "client/protocol/optional_fields.h"

#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Runs the encoder at once, so the lambdas can safely capture the field by reference. Only
// Exception and its descendants become an error box; other exception types pass through.
template <class Encode>
TDateTime Converted(const char* prefix, TDateTime defaultValue, Encode encode) {
    try {
        return encode();
    } catch (const Exception& e) {
        ShowErrorBox(std::string(prefix) + e.what());
        return defaultValue;
    }
}

// Reads exactly count characters and accepts digits only, so signs and blanks raise as well. The
// caller must make sure that at + count lies within the text, since text[i] is unchecked. For "03"
// the value goes 0, then 0 * 10 + 3 = 3.
int Digits(const std::string& text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            throw EConvertError("'" + text.substr(at, count) + "' is not a valid integer value");
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

TDateTime GetOptionalDate(const std::optional<TProtocolDate>& field, TDateTime defaultValue) {
    if (!field) return defaultValue;
    return Converted("DateConvertError: ", defaultValue,
                     [&] { return EncodeDate(field->Year, field->Month, field->Day); });
}

TDateTime GetOptionalTime(const std::optional<TProtocolTime>& field, TDateTime defaultValue) {
    if (!field) return defaultValue;
    return Converted("TimeConvertError: ", defaultValue, [&] { return EncodeTime(field->Hour, field->Minute, 0, 0); });
}

TDateTime GetOptionalDateAndTime(const std::optional<TProtocolDateAndTime>& field, TDateTime defaultValue) {
    if (!field) return defaultValue;
    return Converted("DateConvertError: ", defaultValue, [&] {
        return EncodeDateTime(field->Year, field->Month, field->Day, field->Hour, field->Minute, 0, 0);
    });
}

void SetOptionalDate(std::optional<TProtocolDate>& field, TDateTime value, TDateTime defaultValue) {
    // An absent field reads back as whatever default the getter is given, so reader and writer
    // must use the same one to round-trip.
    if (value == defaultValue) {
        field.reset();
        return;
    }
    int y, m, d;
    DecodeDate(value, y, m, d);
    field = TProtocolDate{y, m, d};
}

void SetOptionalTime(std::optional<TProtocolTime>& field, TDateTime value, TDateTime defaultValue) {
    if (value == defaultValue) {
        field.reset();
        return;
    }
    int h, n, s, ms;
    DecodeTime(value, h, n, s, ms);
    // Seconds and milliseconds are dropped: 14:30:45 is stored as 14 and 30 and reads back as
    // 14:30:00.
    field = TProtocolTime{h, n};
}

void SetOptionalDateAndTime(std::optional<TProtocolDateAndTime>& field, TDateTime value, TDateTime defaultValue) {
    if (value == defaultValue) {
        field.reset();
        return;
    }
    int y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    field = TProtocolDateAndTime{y, m, d, h, n};
}

TDateTime DateTimeStringToDateTime(const std::string& text, TDateTime defaultValue) {
    if (text.size() < 8) return defaultValue;
    // Each part counts only when both its digits are there. "202403151430" has 12 characters,
    // giving 14:30:00; with 9 characters the lone hour digit is ignored and the time is midnight.
    int hour = text.size() >= 10 ? Digits(text, 8, 2) : 0;
    int minute = text.size() >= 12 ? Digits(text, 10, 2) : 0;
    int second = text.size() >= 14 ? Digits(text, 12, 2) : 0;
    return EncodeDateTime(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2), hour, minute, second, 0);
}

std::string DateTimeToDateTimeString(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

TZDateTime DateTimeToZDateTime(TDateTime value) {
    TZDateTime result;
    // Zero stands for "no value" here, so it never gets decoded into a real date.
    if (value == 0) return result;
    try {
        int y, m, d, h, n, s, ms;
        DecodeDate(value, y, m, d);
        DecodeTime(value, h, n, s, ms);
        TZDate date;
        date.Year = y;
        date.PartOfYear = TZPartOfYear{1, m, d};
        TZTime time;
        time.Hour = h;
        time.Minute = n;
        time.Second = s;
        result.Date = date;
        result.Time = time;
    } catch (const Exception&) {
        // Starts again from an empty structure, so a failed conversion never returns one part
        // without the other.
        result = TZDateTime();
    }
    return result;
}

TDateTime ZDateToDate(const std::optional<TZDateTime>& dateTime) {
    if (!dateTime || !dateTime->Date) return 0;
    const TZDate& date = *dateTime->Date;
    int month = 1, day = 1;
    if (date.PartOfYear && date.PartOfYear->Kind == 1) {
        month = date.PartOfYear->Month;
        day = date.PartOfYear->Day.value_or(1);
    }
    TDateTime result = 0;
    // The Try form reports bad parts by its result instead of raising, so no error box appears.
    // Year 2024 with month 5 and no day gives 1 May 2024; month 13 gives 0.
    return TryEncodeDate(date.Year, month, day, result) ? result : 0;
}

TDateTime ZTimeToTime(const std::optional<TZDateTime>& dateTime) {
    if (!dateTime || !dateTime->Time) return 0;
    const TZTime& time = *dateTime->Time;
    TDateTime result = 0;
    // A result of 0 can mean midnight as well as an absent or invalid time.
    return TryEncodeTime(time.Hour, time.Minute.value_or(0), time.Second.value_or(0), 0, result) ? result : 0;
}

TDateTime ZDateTimeToDateTime(const std::optional<TZDateTime>& dateTime) {
    if (!dateTime) return 0;
    // The date is the whole part of the day count and the time its fraction, so a missing part
    // simply adds 0.
    return ZDateToDate(dateTime) + ZTimeToTime(dateTime);
}

void SetOptionalZDateTime(std::optional<TZDateTime>& field, TDateTime value) {
    if (value == 0) field.reset();
    else field = DateTimeToZDateTime(value);
}

}  // namespace halvex
