#pragma once
// Boxed values kept as the objects of string-list entries.

#include <cstdint>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TInteger : public TObject {
public:
    explicit TInteger(std::int32_t value) : value_(value) {}
    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }

private:
    std::int32_t value_;
};

class TLongInt : public TObject {
public:
    explicit TLongInt(std::int32_t value) : value_(value) {}
    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }

private:
    std::int32_t value_;
};

// A code whose description is the entry's text ("Individual" with code "I").
class TCode : public TObject {
public:
    explicit TCode(std::string code) : code_(std::move(code)) {}
    const std::string& GetCode() const { return code_; }
    void SetCode(std::string code) { code_ = std::move(code); }

private:
    std::string code_;
};

}  // namespace halvex
