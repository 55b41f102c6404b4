#pragma once
// The exception root of the system and the exceptions every layer shares.
// A class's ClassName() is printed in messages ("Exception EConvertError has
// been raised: ..."), so it must stay equal to the system's own name.

#include <exception>
#include <string>

namespace halvex {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

// Declares an exception class with its stable class name.
#define HALVEX_EXCEPTION(Name, Base)                                        \
    class Name : public Base {                                              \
    public:                                                                 \
        using Base::Base;                                                   \
        const char* ClassName() const noexcept override { return #Name; }   \
    }

HALVEX_EXCEPTION(ERangeError, Exception);
HALVEX_EXCEPTION(EConvertError, Exception);
HALVEX_EXCEPTION(EInvalidOperation, Exception);
HALVEX_EXCEPTION(EInvalidArgument, Exception);
HALVEX_EXCEPTION(EIntOverflow, Exception);
HALVEX_EXCEPTION(EListError, Exception);
HALVEX_EXCEPTION(EFileError, Exception);
// A value read as a kind it does not hold (grid cells and server parameters).
HALVEX_EXCEPTION(EVariantError, Exception);

// A failed programming assertion. The text is the system's fixed text; the
// source unit and line follow it, as "<text> (<unit>, line <n>)".
class EAssertionFailed : public Exception {
public:
    EAssertionFailed(const std::string& text, const char* unit, int line);
    const char* ClassName() const noexcept override { return "EAssertionFailed"; }
    const std::string& Text() const noexcept { return text_; }

private:
    std::string text_;
};

[[noreturn]] void AssertionFailed(const std::string& text, const char* unit, int line);

// "Exception <class> has been raised: <message>", as window handlers show it.
std::string DescribeException(const std::exception& e);

}  // namespace halvex

// Assertions stay on in every build: they guard data, not just debugging.
#define HX_ASSERT(cond, text)                                               \
    do {                                                                    \
        if (!(cond)) ::halvex::AssertionFailed((text), __FILE__, __LINE__); \
    } while (0)
