/*
 * Does arithmetic on a magnitude of base 256 digits, with the sign kept apart in negative_.
 * Decimal text enters through Multiply and Add and leaves through repeated Divide; these three
 * ignore the sign. Two's complement exists only at the raw boundary, where AssignRaw and GetRaw
 * convert through Negate. data_ always holds at least one octet.
 */
#include "client/protocol/ber/big_int.h"

#include "utilities/exceptions.h"

#include <algorithm>

namespace halvex {

TBigInt::TBigInt() : data_(1, '\0') {}

bool TBigInt::IsZero() const
{
    return std::all_of(data_.begin(), data_.end(), [](char c) { return c == 0; });
}

void TBigInt::Add(int value)
{
    if (value < 0 || value > 255) throw EIntOverflow("BigInt.Add: value must be in range 0-255");
    unsigned carry = static_cast<unsigned>(value);
    for (size_t i = data_.size(); i-- > 0 && carry;) {
        const unsigned t = static_cast<uint8_t>(data_[i]) + carry;
        data_[i] = static_cast<char>(t & 0xFF);
        carry = t >> 8;
    }
    // The carry is at most 1 here, since 255 + 255 = 510, so one new octet is enough.
    if (carry) data_.insert(data_.begin(), static_cast<char>(carry));
}

void TBigInt::Multiply(int value)
{
    if (value < 0 || value > 255) throw EIntOverflow("BigInt.Multiply: value must be in range 0-255");
    unsigned carry = 0;
    for (size_t i = data_.size(); i-- > 0;) {
        // At most 254 + 255 * 255 = 65279, so the carry always fits one octet.
        const unsigned t = carry + static_cast<unsigned>(value) * static_cast<uint8_t>(data_[i]);
        data_[i] = static_cast<char>(t & 0xFF);
        carry = t >> 8;
    }
    if (carry) data_.insert(data_.begin(), static_cast<char>(carry));
    Normalize();
}

int TBigInt::Divide(int value)
{
    if (value < 0 || value > 255) throw EIntOverflow("BigInt.Divide: value must be in range 0-255");
    if (value == 0) throw EIntOverflow("BigInt.Divide: division by zero");
    unsigned remainder = 0;
    for (char& c : data_) {
        // The remainder stays below value, so each quotient fits one octet. 03 E8 (1000) by 7
        // gives 0 remainder 3, then 1000 / 7 = 142 remainder 6.
        const unsigned t = remainder * 256 + static_cast<uint8_t>(c);
        c = static_cast<char>(t / static_cast<unsigned>(value));
        remainder = t % static_cast<unsigned>(value);
    }
    Normalize();
    return static_cast<int>(remainder);
}

void TBigInt::AssignDecimal(std::string_view text)
{
    data_.assign(1, '\0');
    negative_ = false;
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    for (char c : text) {
        if (c < '0' || c > '9') throw EInvalidArgument("AssignDecimal: Invalid decimal string");
        Multiply(10);
        Add(c - '0');
    }
    // Add does not normalise: "128" ends as 80 and needs this call to become 00 80.
    Normalize();
    // The sign is set last so that "-0" stays non-negative.
    negative_ = negative && !IsZero();
}

void TBigInt::AssignRaw(std::string_view octets)
{
    if (octets.empty()) throw EInvalidArgument("AssignRaw: Invalid string (zero length)");
    data_.assign(octets);
    negative_ = false;
    if (static_cast<uint8_t>(data_[0]) & 0x80) {
        negative_ = true;
        Negate();
    }
    Normalize();
    if (IsZero()) negative_ = false;
}

std::string TBigInt::GetDecimal() const
{
    if (IsZero()) return "0";
    // Divide consumes its number, so the digits, lowest first, are taken from a copy.
    TBigInt copy = *this;
    std::string digits;
    while (!copy.IsZero()) digits.push_back(static_cast<char>('0' + copy.Divide(10)));
    if (negative_) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string TBigInt::GetRaw() const
{
    if (!negative_) return data_;
    TBigInt copy = *this;
    copy.Negate();
    std::string& d = copy.data_;
    size_t start = 0;
    // Drops an FF only while the next octet still shows the sign: FF 80 becomes 80, but FF 7F
    // stays.
    while (start + 1 < d.size() && static_cast<uint8_t>(d[start]) == 0xFF && (static_cast<uint8_t>(d[start + 1]) & 0x80))
        ++start;
    return d.substr(start);
}

void TBigInt::Normalize()
{
    size_t start = 0;
    while (start + 1 < data_.size() && data_[start] == 0) ++start;
    if (start) data_.erase(0, start);
    // Keeps a positive magnitude readable as two's complement, which lets GetRaw return it
    // unchanged.
    if (static_cast<uint8_t>(data_[0]) & 0x80) data_.insert(data_.begin(), '\0');
}

// Works on the octets at their present width and leaves negative_ to the caller: 05 becomes FB.
void TBigInt::Negate()
{
    for (char& c : data_) c = static_cast<char>(~c);
    // Add 1 with the carry rippling towards the first octet; a carry out of
    // the first octet is dropped (two's complement of the given width).
    for (size_t i = data_.size(); i-- > 0;) {
        data_[i] = static_cast<char>(static_cast<uint8_t>(data_[i]) + 1);
        if (data_[i] != 0) break;
    }
}

}  // namespace halvex
