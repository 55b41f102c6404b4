#include "utilities/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

constexpr std::int64_t DayZero = DaysFromCivil(1899, 12, 30);

// The value split into whole days and milliseconds of the day.
void Split(TDateTime value, std::int64_t& days, std::int64_t& msec) {
    if (!(value >= MinDateTime - 1.0 && value <= MaxDateTime + 1.0))
        throw EConvertError("Invalid argument to date decode");
    const std::int64_t total = std::llround(value * static_cast<double>(MSecsPerDay));
    days = total / MSecsPerDay;
    msec = (total < 0 ? -total : total) % MSecsPerDay;
}

TFormatSettings& Settings() {
    static TFormatSettings settings;
    return settings;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    result = static_cast<TDateTime>(DaysFromCivil(year, month, day) - DayZero);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999)
        return false;
    const std::int64_t total = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    result = static_cast<TDateTime>(total) / static_cast<TDateTime>(MSecsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, msec);
    // Before 1899-12-30 the fraction still counts forward in the day.
    return date >= 0 ? date + time : date - time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    std::int64_t days = 0, msec = 0;
    Split(value, days, msec);
    CivilFromDays(days + DayZero, year, month, day);
    if (year < 1 || year > 9999) throw EConvertError("Invalid argument to date decode");
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
    std::int64_t days = 0, ms = 0;
    Split(value, days, ms);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value) {
    std::int64_t days = 0, msec = 0;
    Split(value, days, msec);
    // Day zero, 1899-12-30, was a Saturday.
    std::int64_t d = (days + 6) % 7;
    if (d < 0) d += 7;
    return static_cast<int>(d) + 1;
}

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec,
                          static_cast<int>(ts.tv_nsec / 1000000));
}

TDateTime Date() {
    return std::trunc(Now());
}

const TFormatSettings& FormatSettings() {
    return Settings();
}

void SetFormatSettings(const TFormatSettings& settings) {
    Settings() = settings;
}

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool StartsWithNoCase(const std::string& s, std::size_t pos, const char* what) {
    for (std::size_t i = 0; what[i]; ++i)
        if (pos + i >= s.size() || Upper(s[pos + i]) != Upper(what[i])) return false;
    return true;
}

class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime value, const TFormatSettings& settings)
        : value_(value), settings_(settings) {}

    std::string Run(const std::string& format) {
        Append(format.empty() ? std::string("c") : format, 0);
        return std::move(out_);
    }

private:
    void Number(int n, int digits) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, n);
        out_ += buf;
    }

    void GetDate() {
        if (!haveDate_) DecodeDate(value_, year_, month_, day_);
        haveDate_ = true;
    }

    void GetTime() {
        if (!haveTime_) DecodeTime(value_, hour_, minute_, second_, msec_);
        haveTime_ = true;
    }

    // Whether an am/pm group follows before the next hour letter.
    static bool Uses12Hour(const std::string& f, std::size_t pos) {
        bool quoted = false;
        char quote = 0;
        for (; pos < f.size(); ++pos) {
            const char c = f[pos];
            if (quoted) {
                if (c == quote) quoted = false;
                continue;
            }
            if (c == '\'' || c == '"') {
                quoted = true;
                quote = c;
            } else if (c == 'A' || c == 'a') {
                return StartsWithNoCase(f, pos, "AM/PM") || StartsWithNoCase(f, pos, "A/P") ||
                       StartsWithNoCase(f, pos, "AMPM");
            } else if (c == 'H' || c == 'h') {
                return false;
            }
        }
        return false;
    }

    void Append(const std::string& f, int level) {
        // Nested formats (ddddd inside c inside ...) stop two levels down.
        if (level >= 2) return;
        char lastToken = ' ';
        std::size_t i = 0;
        while (i < f.size()) {
            const std::size_t start = i;
            const char c = f[i];
            char token = Upper(c);
            ++i;
            if (token >= 'A' && token <= 'Z') {
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            auto count = [&]() {
                int n = 1;
                while (i < f.size() && f[i] == c) {
                    ++i;
                    ++n;
                }
                return n;
            };
            switch (token) {
            case 'Y': {
                const int n = count();
                GetDate();
                if (n <= 2) Number(year_ % 100, 2);
                else Number(year_, 4);
                break;
            }
            case 'M': {
                const int n = count();
                GetDate();
                if (n <= 2) Number(month_, n);
                else if (n == 3) out_ += settings_.ShortMonthNames[month_ - 1];
                else out_ += settings_.LongMonthNames[month_ - 1];
                break;
            }
            case 'D': {
                const int n = count();
                if (n <= 2) {
                    GetDate();
                    Number(day_, n);
                } else if (n == 3) {
                    out_ += settings_.ShortDayNames[DayOfWeek(value_) - 1];
                } else if (n == 4) {
                    out_ += settings_.LongDayNames[DayOfWeek(value_) - 1];
                } else if (n == 5) {
                    Append(settings_.ShortDateFormat, level + 1);
                } else {
                    Append(settings_.LongDateFormat, level + 1);
                }
                break;
            }
            case 'H': {
                int n = count();
                GetTime();
                int h = hour_;
                if (Uses12Hour(f, i)) {
                    if (h == 0) h = 12;
                    else if (h > 12) h -= 12;
                }
                Number(h, n > 2 ? 2 : n);
                break;
            }
            case 'N': {
                const int n = count();
                GetTime();
                Number(minute_, n > 2 ? 2 : n);
                break;
            }
            case 'S': {
                const int n = count();
                GetTime();
                Number(second_, n > 2 ? 2 : n);
                break;
            }
            case 'Z': {
                const int n = count();
                GetTime();
                if (n >= 3) Number(msec_, 3);
                else Number(msec_, n);
                break;
            }
            case 'T': {
                const int n = count();
                Append(n == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, level + 1);
                break;
            }
            case 'C': {
                count();
                Append(settings_.ShortDateFormat, level + 1);
                GetTime();
                if (hour_ != 0 || minute_ != 0 || second_ != 0) {
                    out_ += ' ';
                    Append(settings_.LongTimeFormat, level + 1);
                }
                break;
            }
            case 'A': {
                GetTime();
                const bool pm = hour_ >= 12;
                if (StartsWithNoCase(f, start, "AM/PM")) {
                    out_.append(f, pm ? start + 3 : start, 2);
                    i = start + 5;
                } else if (StartsWithNoCase(f, start, "A/P")) {
                    out_ += pm ? f[start + 2] : f[start];
                    i = start + 3;
                } else if (StartsWithNoCase(f, start, "AMPM")) {
                    out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
                    i = start + 4;
                } else if (StartsWithNoCase(f, start, "AAAA")) {
                    out_ += settings_.LongDayNames[DayOfWeek(value_) - 1];
                    i = start + 4;
                } else if (StartsWithNoCase(f, start, "AAA")) {
                    out_ += settings_.ShortDayNames[DayOfWeek(value_) - 1];
                    i = start + 3;
                } else {
                    out_ += c;
                }
                break;
            }
            case '/':
                if (settings_.DateSeparator) out_ += settings_.DateSeparator;
                break;
            case ':':
                if (settings_.TimeSeparator) out_ += settings_.TimeSeparator;
                break;
            case '\'':
            case '"': {
                while (i < f.size() && f[i] != c) out_ += f[i++];
                if (i < f.size()) ++i;
                break;
            }
            default:
                out_ += c;
                break;
            }
        }
    }

    TDateTime value_;
    const TFormatSettings& settings_;
    std::string out_;
    bool haveDate_ = false, haveTime_ = false;
    int year_ = 0, month_ = 0, day_ = 0;
    int hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
};

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings());
}

std::string FormatDateTime(const std::string& format, TDateTime value,
                           const TFormatSettings& settings) {
    return TDateTimeWriter(value, settings).Run(format);
}

}  // namespace halvex
