#pragma once
// Joining parts of a display text, skipping the empty ones.

#include <memory>
#include <string>

namespace halvex {

// Parts joined by single blanks, untrimmed; the caller reads Text.
class TSpacedStringConcatenator {
public:
    void Add(const std::string& part);
    std::string Text;
};

class IStringConcatenate {
public:
    virtual ~IStringConcatenate() = default;
    virtual void Add(const std::string& part) = 0;
    virtual std::string GetResult() const = 0;
};

// Parts trimmed of blanks and control characters, joined by the separator.
class TStringConcatenate : public IStringConcatenate {
public:
    explicit TStringConcatenate(std::string separator) : separator_(std::move(separator)) {}
    void Add(const std::string& part) override;
    std::string GetResult() const override { return result_; }

private:
    std::string result_;
    std::string separator_;
};

}  // namespace halvex
