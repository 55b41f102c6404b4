#include "utilities/tokenizer.h"

namespace halvex {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameNoCase(const std::string& a, std::size_t pos, const std::string& b) {
    if (a.size() - pos < b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (LowerAscii(a[pos + i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

TTokenizer::TTokenizer(const std::string& text, const std::vector<std::string>& operators) {
    std::size_t pos = 0;
    std::string token;
    while (ReadToken(operators, text, pos, token)) tokens_.push_back(token);
}

std::string TTokenizer::GetCurrent() const {
    return IsDone() ? std::string() : tokens_[position_];
}

bool TTokenizer::CurrentIs(const std::string& s) const {
    if (IsDone()) return false;
    const std::string& t = tokens_[position_];
    return t.size() == s.size() && SameNoCase(t, 0, s);
}

bool TTokenizer::MatchSequence(const std::vector<std::string>& values) {
    Mark();
    for (const std::string& v : values) {
        if (!CurrentIs(v)) {
            RestoreMark();
            return false;
        }
        Next();
    }
    return true;
}

void TTokenizer::Accept(const std::function<void(const std::string& token)>& visit) {
    for (First(); !IsDone(); Next()) visit(tokens_[position_]);
}

bool TTokenizer::IsSeparator(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32 && u != 13;
}

std::size_t TTokenizer::StartsWithOperator(const std::string& text, std::size_t pos,
                                           const std::vector<std::string>& operators) {
    for (const std::string& op : operators)
        if (!op.empty() && SameNoCase(text, pos, op)) return op.size();
    return 0;
}

bool TTokenizer::ReadToken(const std::vector<std::string>& operators, const std::string& rest,
                           std::size_t& pos, std::string& token) {
    token.clear();
    while (pos < rest.size()) {
        if (const std::size_t len = StartsWithOperator(rest, pos, operators)) {
            if (token.empty()) {
                token = rest.substr(pos, len);
                pos += len;
            }
            break;
        }
        if (!IsSeparator(rest[pos])) {
            token += rest[pos++];
        } else if (token.empty()) {
            ++pos;
        } else {
            break;
        }
    }
    return !token.empty();
}

}  // namespace halvex
