#include "utilities/date_formatter.h"

#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// A part of the text as a decimal whole number; 0 when it is not one.
int PartValue(const std::string& text, std::size_t pos, std::size_t len) {
    int n = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

}  // namespace

std::string TDateFormatter::FormatDate(const std::string& format, TDateTime value) {
    return TStringWizard::FormatDateTimeUTF8(format, value);
}

std::optional<TDateTime> TDateFormatter::YYYYMMDDToDate(const std::string& text) {
    if (text.size() != 8 || TStringWizard::TrimSpaces(text).empty()) return std::nullopt;
    const int year = PartValue(text, 0, 4);
    const int month = PartValue(text, 4, 2);
    const int day = PartValue(text, 6, 2);
    TDateTime result = 0;
    if (year == 0 || month == 0 || day == 0 || !TryEncodeDate(year, month, day, result))
        return std::nullopt;
    return result;
}

bool TDateFormatter::IsYYYYMMDD(const std::string& text) {
    return YYYYMMDDToDate(text).has_value();
}

}  // namespace halvex
