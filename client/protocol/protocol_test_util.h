#pragma once
// Helpers of the protocol tests: the captured PDUs of the shared data.

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::testing {

inline std::string ReadCapture(const std::string& name)
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/z3950/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline TBERValue DecodeCapture(const std::string& name)
{
    return DecodePDU(ReadCapture(name));
}

}  // namespace halvex::testing

namespace halvex {

// gtest shows a PDU as the codec's trace; other values by their size.
inline void PrintTo(const TBERValue& value, std::ostream* os)
{
    try {
        *os << "\n" << DumpValue(value, PDUEntry());
    } catch (const std::exception&) {
        *os << "value with " << value.GetCount() << " children";
    }
}

}  // namespace halvex
