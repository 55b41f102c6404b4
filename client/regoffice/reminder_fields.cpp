/*
 * Cuts one numbered line out of a publisher address by counting separators from the start, with no
 * state between calls.
 */
#include "client/regoffice/reminder_fields.h"

namespace halvex {

std::string TDunqZunAddressParser::GetAddressLine(const std::string& address, int lineNo, int lineCount,
                                                  std::uint8_t addressLanguage)
{
    if (lineNo <= 0) return "";
    const char separator = addressLanguage == rlChinese ? ' ' : ',';
    // Start of field lineNo: after the (lineNo - 1)th separator.
    size_t start = 0;
    // In "a,b,c" field 2 starts at 2; too few separators mean an empty line.
    for (int field = 1; field < lineNo; ++field) {
        const size_t at = address.find(separator, start);
        if (at == std::string::npos) return "";
        start = at + 1;
    }
    std::string line;
    if (lineNo < lineCount) {
        const size_t at = address.find(separator, start);
        line = at == std::string::npos ? address.substr(start) : address.substr(start, at - start + 1);
    } else {
        line = address.substr(start);
    }
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace halvex
