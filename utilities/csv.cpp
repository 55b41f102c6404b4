#include "utilities/csv.h"

namespace halvex {

void TCSVQuoting::QuoteIfComma(std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    value = std::move(quoted);
}

void TCSVQuoting::RemoveCommas(std::string& value) {
    std::string out;
    for (char c : value)
        if (c != ',') out += c;
    value = std::move(out);
}

}  // namespace halvex
