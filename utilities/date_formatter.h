#pragma once
// Date-times to text through the system's format letters, and 8-character
// year-month-day texts to dates.

#include <optional>
#include <string>

#include "utilities/date_time.h"

namespace halvex {

class TDateFormatter {
public:
    // The date-time formatted with the format letters of FormatDateTime
    // (utilities/date_time.h), in UTF-8.
    static std::string FormatDate(const std::string& format, TDateTime value);

    // "yyyymmdd" to that date at midnight. A text of other than 8 characters,
    // a blank one, one with a non-digit or one naming no date (month 13,
    // 30 February, day 00) gives no value: the caller decides what stands in.
    // Never raises.
    static std::optional<TDateTime> YYYYMMDDToDate(const std::string& text);

    // Whether YYYYMMDDToDate gives a date.
    static bool IsYYYYMMDD(const std::string& text);
};

}  // namespace halvex
