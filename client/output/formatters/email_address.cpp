/*
 * Checks an address in one pass with a small state machine. IsValid skips the outer spaces, then
 * lets each character move the state or end the check; states 0 to 5 cover the local part, 6 to 8
 * the domain. The two helpers decide which characters each part may hold.
 */
#include "client/output/formatters/email_address.h"

namespace halvex {

namespace {

bool IsAtom(unsigned char c)
{
    // Bytes of multi-byte UTF-8 letters. The parameter is unsigned because a signed char would
    // make them negative and miss this test.
    if (c >= 128) return true;
    if (c <= 32 || c == 127) return false;
    switch (c) {
    case '(': case ')': case ',': case '.': case '/': case ':': case ';': case '<': case '>': case '@':
    case '[': case '\\': case ']': case '"':
        return false;
    default:
        return true;
    }
}

bool IsLetterOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool TEmailAddressValidator::IsValid(const std::string& address)
{
    // Only spaces are trimmed; a leading tab reaches state 0 and is refused.
    const size_t first = address.find_first_not_of(' ');
    if (first == std::string::npos) return true;
    const size_t last = address.find_last_not_of(' ');
    int state = 0;
    int labels = 1;
    for (size_t i = first; i <= last; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        switch (state) {
        case 0:  // start
        case 5:  // after a dot of the local part
            if (IsAtom(c)) state = 1;
            else if (c == '"') state = 2;
            else return false;
            break;
        case 1:  // in a local-part atom
            if (c == '@') state = 6;
            else if (c == '.') state = 5;
            else if (!IsAtom(c)) return false;
            break;
        case 2:  // in a quoted string
            if (c == '\\') state = 3;
            else if (c == '"') state = 4;
            else if (c == '\r') return false;
            break;
        case 3:  // after a backslash in a quoted string
            // Whatever follows the backslash is taken as it is, so an escaped quote does not end
            // the string.
            state = 2;
            break;
        case 4:  // after a closing quote
            if (c == '@') state = 6;
            else if (c == '.') state = 5;
            else return false;
            break;
        case 6:  // start of a domain label
            if (IsLetterOrDigit(c)) state = 7;
            else return false;
            break;
        case 7:  // in a domain label
            if (c == '.') {
                state = 6;
                ++labels;
            } else if (c == '-') {
                state = 8;
            } else if (!IsLetterOrDigit(c)) {
                return false;
            }
            break;
        case 8:  // after a hyphen
            if (IsLetterOrDigit(c)) state = 7;
            else if (c != '-') return false;
            break;
        default:
            return false;
        }
    }
    return state == 7 && labels > 1;
}

}  // namespace halvex
