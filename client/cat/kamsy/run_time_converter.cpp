/*
 * Turns typed minutes and seconds into a six-digit playing time and back. Both directions read
 * numbers through WholeNumber, so unreadable digits become 0 instead of an error. Writing pads
 * each part with TwoDigits; reading trims the text and cuts it by position with Piece, so short
 * texts yield empty parts.
 */
#include "client/cat/kamsy/run_time_converter.h"

#include <charconv>
#include <cstdio>

namespace halvex {

namespace {

// A whole number of digits only; 0 for anything else.
long long WholeNumber(const std::string& text)
{
    long long value = 0;
    if (text.empty()) return 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character that is no digit, hence the check against last:
    // "95a" gives 0. It accepts a minus sign, so that is ruled out separately; an overflow sets
    // error.
    return error == std::errc() && end == last && text.front() != '-' ? value : 0;
}

std::string TwoDigits(long long value)
{
    // The width is a minimum: 7 gives "07", 75 stays "75".
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

std::string Piece(const std::string& text, size_t start, size_t length)
{
    // substr throws when start lies past the end, which a text such as "0" would cause for the
    // minutes.
    return start < text.size() ? text.substr(start, length) : std::string();
}

}  // namespace

std::string TRunTimeConverter::ToPlayingTime(const std::string& minutes, const std::string& seconds)
{
    const long long total = WholeNumber(minutes);
    // "95" and "7" give 95 / 60 = 1, 95 % 60 = 35 and 7, joined to "013507".
    return TwoDigits(total / 60) + TwoDigits(total % 60) + TwoDigits(WholeNumber(seconds));
}

void TRunTimeConverter::FromPlayingTime(const std::string& playingTime, std::string& minutes, std::string& seconds)
{
    const std::string text = Trimmed(playingTime);
    const long long hours = WholeNumber(Piece(text, 0, 2));
    long long count = WholeNumber(Piece(text, 2, 2));
    if (hours > 0) count += hours * 60;
    minutes = std::to_string(count);
    seconds = Piece(text, 4, 2);
}

}  // namespace halvex
