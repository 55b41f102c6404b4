#pragma once
// The system's date-time: days since 1899-12-30, the time of day as the fraction.
// Files, the registry and the wire keep this form.
//
// Conversions follow the system's run time: EncodeDate/EncodeTime raise
// EConvertError for values that are no date or time, the Try forms answer false.
// Decoding rounds to the millisecond; for a negative day count the time of day
// is taken from the absolute fraction (-1.25 is 1899-12-29 06:00).

#include <array>
#include <cstdint>
#include <string>

namespace halvex {

using TDateTime = double;

// The date-time at 0001-01-01 and just before 10000-01-01: the range that
// encodes and decodes.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.99999999;

bool IsLeapYear(int year);
// Days of the month; 0 for a month outside 1-12.
int DaysInMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

// Out of MinDateTime..MaxDateTime (or NaN) they raise EConvertError.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
// 1 for Sunday ... 7 for Saturday, as the system counts.
int DayOfWeek(TDateTime value);

// Local time of the machine.
TDateTime Now();
TDateTime Date();

// The user's date, time and number conventions, as the system's format letters
// read them. The defaults are the US English ones; the platform layer may set
// the user's own once at start-up. Texts are UTF-8.
struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
    // Sunday first.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// The settings every formatting call without explicit settings uses.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// The system's date-time format letters (case does not matter unless noted):
//   c       short date, then a blank and the long time unless the time is midnight
//   d dd    day;  ddd dddd  short/long day name;  ddddd short date;  dddddd long date
//   m mm    month (minutes right after an h or hh);  mmm mmmm  short/long month name
//   yy      two-digit year (y too);  yyyy  four-digit year (any run of 3 or more)
//   h hh    hour (12-hour when an am/pm letter group follows before the next h)
//   n nn    minute;  s ss  second;  z zzz  milliseconds
//   t tt    short/long time;  am/pm a/p  as written;  ampm  the locale's AM/PM text
//   aaa aaaa  short/long day name
//   /  :    the locale's date/time separator;  "..." '...'  literal text
// Every other character is copied. An empty format is "c".
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string FormatDateTime(const std::string& format, TDateTime value,
                           const TFormatSettings& settings);

}  // namespace halvex
