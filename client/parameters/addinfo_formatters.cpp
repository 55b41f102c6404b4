/*
 * Turns the additional information of a diagnostic condition into text for the user. Handles says
 * which condition numbers a formatter takes; Format parses the text strictly and gives it back as
 * it came when the parse fails, except that the patron block formatter leaves out an end date it
 * can't read. ReadNumber and TryCompactDateTime report failure by return value. The formatters
 * hold no state of their own; what they share is the block-code describer, which
 * SetBlockCodeDescriber can replace before or after registration.
 */
#include "client/parameters/addinfo_formatters.h"

#include <algorithm>
#include <array>
#include <vector>

#include "client/protocol/diagnostic_messages.h"
#include "utilities/date_time.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// Accepts digits alone, so a sign or a space inside a fixed-width part fails the parse. After a
// false return, value may hold the digits read so far, so callers use it only on success.
bool ReadNumber(const std::string& text, size_t from, size_t count, int& value) {
    if (from + count > text.size()) return false;
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The user's short date and long time.
std::string FormatUserDateTime(TDateTime value) {
    return FormatDateTime(FormatSettings().ShortDateFormat + " " + FormatSettings().LongTimeFormat, value);
}

// The static inside the function is built on first use, so it exists whichever start-up code asks
// for it first. The reference lets SetBlockCodeDescriber assign through it.
TBlockCodeDescriber& Describer() {
    static TBlockCodeDescriber describer;
    return describer;
}

}  // namespace

bool TryCompactDateTime(const std::string& text, TDateTime& value) {
    if (text.size() < 8) return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 4, 2, month) || !ReadNumber(text, 6, 2, day)) return false;
    // A lone character after a whole pair is ignored: nine characters give just the date, eleven
    // the date and hour. A pair that is present but no number fails the whole text.
    if (text.size() > 9 && !ReadNumber(text, 8, 2, hour)) return false;
    if (text.size() >= 12 && !ReadNumber(text, 10, 2, minute)) return false;
    if (text.size() >= 14 && !ReadNumber(text, 12, 2, second)) return false;
    TDateTime date = 0, time = 0;
    // Ranges are checked here, not in ReadNumber: "2024013125" reads hour 25, which TryEncodeTime
    // refuses. The result is written after both calls succeed, so a failed parse leaves the
    // caller's value alone.
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time)) return false;
    value = date + time;
    return true;
}

bool TDateTimeAddInfoFormatter::Handles(int condition) const {
    static constexpr std::array conditions{4098,  4105,  8002,  8017,  14015, 14016, 14020, 14022,
                                           14023, 14029, 14033, 14034, 14035, 14036, 24026, 24040};
    return std::find(conditions.begin(), conditions.end(), condition) != conditions.end();
}

std::string TDateTimeAddInfoFormatter::Format(const std::string& addInfo) const {
    TDateTime value = 0;
    // Day zero of TDateTime is 1899-12-30, so "18991230" parses well yet yields 0 and is shown
    // unformatted.
    if (!TryCompactDateTime(addInfo, value) || value == 0) return addInfo;
    return FormatUserDateTime(value);
}

bool TPatronBlockAddInfoFormatter::Handles(int condition) const { return condition == 4004; }

std::string TPatronBlockAddInfoFormatter::Format(const std::string& addInfo) const {
    std::vector<std::string> lines = SplitLines(addInfo);
    // A block may come with its code alone; the padding makes lines[1] and lines[2] valid to read,
    // as empty strings. Lines after the third are not shown.
    lines.resize(std::max<size_t>(lines.size(), 3));
    std::string text = Describer() ? Describer()(lines[0]) : lines[0];
    TDateTime until = 0;
    if (TryCompactDateTime(lines[1], until) && until != 0)
        text += " - " + GetDiagnosticMessage("UntilText") + " " + FormatUserDateTime(until);
    if (!lines[2].empty()) text += " - " + lines[2];
    return text;
}

bool TReadableParticularsAddInfoFormatter::Handles(int condition) const {
    return condition == 14002 || condition == 14003;
}

std::string TReadableParticularsAddInfoFormatter::Format(const std::string& addInfo) const {
    const size_t first = addInfo.find_first_not_of(' ');
    const std::string text = first == std::string::npos ? std::string()
                                                        : addInfo.substr(first, addInfo.find_last_not_of(' ') - first + 1);
    int year = 0, month = 0, day = 0;
    TDateTime date = 0;
    // "2020-02-30" passes the shape test but fails TryEncodeDate; it then has no point for the
    // amount branch and comes back as it was.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && ReadNumber(text, 0, 4, year) &&
        ReadNumber(text, 5, 2, month) && ReadNumber(text, 8, 2, day) && TryEncodeDate(year, month, day, date))
        return FormatDateTime(FormatSettings().ShortDateFormat, date);
    // An amount as 12.50 (a sign, units, a point, two decimals).
    const bool negative = !text.empty() && text.front() == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const size_t point = digits.find('.');
    int64_t cents = 0;
    // Demands a digit place before the point and exactly two after it, so ".50" and "12.5" stay
    // text.
    if (point != std::string::npos && point > 0 && digits.size() == point + 3) {
        bool number = true;
        for (size_t i = 0; i < digits.size(); ++i)
            if (i != point && (digits[i] < '0' || digits[i] > '9')) number = false;
        // Fifteen digits before the point and two after make 17, which int64_t can hold. "-3.00"
        // is scanned as 3.00, gives 300 and is negated to -300.
        if (number && point <= 15) {
            for (size_t i = 0; i < digits.size(); ++i)
                if (i != point) cents = cents * 10 + (digits[i] - '0');
            return FormatCents(negative ? -cents : cents);
        }
    }
    return addInfo;
}

void SetBlockCodeDescriber(TBlockCodeDescriber describer) { Describer() = std::move(describer); }

void RegisterAddInfoFormatters() {
    static bool registered = false;
    // The flag is never cleared, so the factory gets one set of formatters for the life of the
    // process.
    if (registered) return;
    registered = true;
    auto& factory = TSingleton<TAddInfoFormatterFactory>::Instance();
    factory.Register(std::make_shared<TDateTimeAddInfoFormatter>());
    factory.Register(std::make_shared<TPatronBlockAddInfoFormatter>());
    factory.Register(std::make_shared<TReadableParticularsAddInfoFormatter>());
}

}  // namespace halvex
