#include "utilities/concatenator.h"

namespace halvex {

void TSpacedStringConcatenator::Add(const std::string& part) {
    if (part.empty()) return;
    if (!Text.empty()) Text += ' ';
    Text += part;
}

void TStringConcatenate::Add(const std::string& part) {
    std::size_t b = 0, e = part.size();
    while (b < e && static_cast<unsigned char>(part[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(part[e - 1]) <= ' ') --e;
    if (b == e) return;
    if (!result_.empty()) result_ += separator_;
    result_.append(part, b, e - b);
}

}  // namespace halvex
