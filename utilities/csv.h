#pragma once
// Quoting for comma-separated output (RFC 4180).

#include <string>

namespace halvex {

class TCSVQuoting {
public:
    TCSVQuoting() = delete;
    // A value holding a comma, a double quote, a carriage return or a line
    // feed is enclosed in double quotes, its own double quotes doubled.
    static void QuoteIfComma(std::string& value);
    // Every comma deleted.
    static void RemoveCommas(std::string& value);
};

}  // namespace halvex
