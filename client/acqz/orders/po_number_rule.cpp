/*
 * Measures and cuts order numbers in bytes, with OrderNumberRoom as the one place that applies the
 * limit.
 */
#include "client/acqz/orders/po_number_rule.h"

#include <algorithm>

namespace halvex {

std::string DropOrderNumberHash(std::string_view text)
{
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '#'), out.end());
    return out;
}

size_t OrderNumberRoom(std::string_view prefix)
{
    const size_t taken = prefix.empty() ? 0 : prefix.size() + 1;
    // The comparison comes before the subtraction because size_t would wrap: a 75-byte prefix
    // takes 76 and leaves 0.
    return taken >= kOrderNumberMaxBytes ? 0 : kOrderNumberMaxBytes - taken;
}

bool OrderNumberFits(std::string_view prefix, std::string_view number)
{
    return number.size() <= OrderNumberRoom(prefix);
}

std::string FitOrderNumber(std::string_view prefix, std::string_view number)
{
    size_t end = OrderNumberRoom(prefix);
    // After this return number[end] exists; a continuation byte there means the cut would split a
    // character, so end moves back.
    if (number.size() <= end) return std::string(number);
    while (end > 0 && (static_cast<unsigned char>(number[end]) & 0xC0) == 0x80) --end;
    return std::string(number.substr(0, end));
}

std::string JoinOrderNumber(std::string_view prefix, std::string_view number)
{
    if (prefix.empty()) return std::string(number);
    std::string out(prefix);
    out += '/';
    out += number;
    return out;
}

}  // namespace halvex
