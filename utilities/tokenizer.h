#pragma once
// Splits a text into tokens at blanks and control characters, with operator
// strings that are tokens of their own; a cursor with mark and restore
// matches sequences of tokens.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace halvex {

class TTokenizer {
public:
    // Operators are tried in list order, ignoring ASCII case; the first that
    // begins the rest of the text wins.
    TTokenizer(const std::string& text, const std::vector<std::string>& operators);

    int GetCount() const { return static_cast<int>(tokens_.size()); }
    bool IsDone() const { return position_ >= tokens_.size(); }
    // Empty when done.
    std::string GetCurrent() const;
    void First() { position_ = 0; }
    void Next() { ++position_; }
    void Mark() { mark_ = position_; }
    void RestoreMark() { position_ = mark_; }
    // The current token equals s, ignoring ASCII case.
    bool CurrentIs(const std::string& s) const;
    // Consumes the values when all match in order; else the position stays.
    bool MatchSequence(const std::vector<std::string>& values);
    // Every token in order, from the first.
    void Accept(const std::function<void(const std::string& token)>& visit);

    const std::vector<std::string>& GetTokens() const { return tokens_; }

    // Characters 1-12 and 14-32; carriage return and NUL belong to tokens.
    static bool IsSeparator(char c);
    // The length of the first operator that begins text at pos, or 0.
    static std::size_t StartsWithOperator(const std::string& text, std::size_t pos,
                                          const std::vector<std::string>& operators);
    // The next token from rest[pos...], advancing pos; false when none remains.
    static bool ReadToken(const std::vector<std::string>& operators, const std::string& rest,
                          std::size_t& pos, std::string& token);

private:
    std::vector<std::string> tokens_;
    std::size_t position_ = 0;
    std::size_t mark_ = 0;
};

}  // namespace halvex
