#pragma once
// Test support: whether the codec's trace shows some octets. The hex dump
// puts a blank after every octet and breaks its lines, so both sides are
// compared without blanks.

#include <cctype>
#include <string>

namespace halvex::test {

inline std::string TraceHex(const std::string& octets)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : octets) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Whether the trace's hex dumps show the octets.
inline bool TraceShows(const std::string& trace, const std::string& octets)
{
    return WithoutBlanks(trace).find(TraceHex(octets)) != std::string::npos;
}

}  // namespace halvex::test
