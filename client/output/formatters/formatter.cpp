/*
 * Strips trailing spaces, though not tabs or line ends, from output text and gives the present
 * time as text for header lines.
 */
#include "client/output/formatters/formatter.h"

#include "utilities/date_formatter.h"
#include "utilities/date_time.h"

namespace halvex {

std::string TFormatter::WithoutTrailingBlanks(const std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TFormatter::NowText() { return TDateFormatter::FormatDate("c", Now()); }

}  // namespace halvex
