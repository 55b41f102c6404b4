#pragma once
// One length rule for an order's number, shared by the request window, the
// order window and the order number window: the number as the server keeps
// it, prefix "/" number (the number alone without a prefix), is at most 75
// bytes, and a typed "#" is never part of it.

#include <cstddef>
#include <string>
#include <string_view>

namespace halvex {

inline constexpr size_t kOrderNumberMaxBytes = 75;

// The text with every "#" taken out.
std::string DropOrderNumberHash(std::string_view text);
// Bytes the number may take after the prefix ("AB" leaves 72).
size_t OrderNumberRoom(std::string_view prefix);
// The number fits after the prefix.
bool OrderNumberFits(std::string_view prefix, std::string_view number);
// The number cut back to fit after the prefix, never inside a UTF-8 character.
std::string FitOrderNumber(std::string_view prefix, std::string_view number);
// The number as the server writes it.
std::string JoinOrderNumber(std::string_view prefix, std::string_view number);

}  // namespace halvex
