#pragma once
// UTF-8 is the text of the whole program; UTF-16 and UTF-32 exist only at the
// edges (widgets, fonts, code tables). The conversions are strict: every
// ill-formed part of the input (a stray continuation byte, a truncated or
// overlong sequence, an encoded surrogate, a value above U+10FFFF, an
// unpaired surrogate unit) becomes one U+FFFD, so no caller ever sees a
// failure or invalid output.

#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u16string UTF8ToWide(std::string_view text);
std::string WideToUTF8(std::u16string_view text);
std::u32string UTF8ToUTF32(std::string_view text);
std::string UTF32ToUTF8(std::u32string_view text);

// The system's narrow code page. On this platform it is UTF-8, so these only
// repair ill-formed input; callers keep using them where text crosses to or
// from the operating system's narrow form.
std::string UTF8ToAnsi(std::string_view text);
std::string AnsiToUTF8(std::string_view text);

// Bytes of the UTF-8 sequence that begins with byte B, judged from the lead
// byte alone: 2 for 192-223, 3 for 224-239, 4 for 240-248, 1 otherwise.
int UTF8LeadByteLength(std::uint8_t b);

// Appends the UTF-8 form of one code point; surrogates and values above
// U+10FFFF are written as U+FFFD.
void AppendUTF8(std::string& out, char32_t codePoint);

// Decodes the code point at text[pos] and advances pos past it (past the
// maximal ill-formed part, giving U+FFFD, when the sequence is broken).
// At or past the end it gives U+FFFD and leaves pos alone.
char32_t DecodeUTF8(std::string_view text, std::size_t& pos);

}  // namespace halvex
