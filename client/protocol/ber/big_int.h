#pragma once
// An INTEGER of any size: magnitude octets (big-endian, normalised) and sign.

#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

class TBigInt {
public:
    TBigInt();

    void Add(int value);
    void Multiply(int value);
    // Returns the remainder.
    int Divide(int value);
    void AssignDecimal(std::string_view text);
    void AssignRaw(std::string_view octets);
    std::string GetDecimal() const;
    std::string GetRaw() const;
    void Normalize();
    void Negate();

    const std::string& GetData() const { return data_; }
    bool IsNegative() const { return negative_; }

private:
    bool IsZero() const;
    std::string data_;
    bool negative_ = false;
};

}  // namespace halvex
