#pragma once
// Text comparison by the user's locale and Unicode letter case, for sorting
// lists and completing typed text. The locale is the application's (en_US
// under the test harness).

#include <memory>
#include <string>
#include <string_view>

namespace halvex::ui {

// The locale-aware, case-sensitive comparison of two texts (the system's
// AnsiCompareStr): negative, 0 or positive.
int AnsiCompareStr(std::string_view a, std::string_view b);

// A text prepared for many comparisons: comparing two keys answers what
// AnsiCompareStr answers for their texts, without converting them again.
class TLocaleSortKey {
public:
    explicit TLocaleSortKey(std::string_view text);
    ~TLocaleSortKey();
    TLocaleSortKey(TLocaleSortKey&&) noexcept;
    TLocaleSortKey& operator=(TLocaleSortKey&&) noexcept;
    int Compare(const TLocaleSortKey& other) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Every code point by its Unicode simple upper-case mapping (one code point
// for one, so character counts stay as they are: "straße" gives "STRAßE").
std::string UpperCaseSimple(std::string_view text);

}  // namespace halvex::ui
