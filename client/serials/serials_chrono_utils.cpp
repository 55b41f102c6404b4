/*
 * Reads captions, frequency codes and issue texts for the serials code. Captions are normalised
 * and matched against fixed word lists, and the resulting kind decides where a pattern keeps its
 * chronology and how many days a level spans. Numbers go through one strict integer reader, used
 * both for frequencies and for comparing issues. The functions share no changing state of their
 * own, so they can be called in any order.
 */
#include "client/serials/serials_chrono_utils.h"

#include <charconv>
#include <string_view>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_value_strings.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The caption as the word tests see it: without its first and last
// characters when it holds one of the brackets, lower-cased.
std::string NormalisedCaption(const std::string& caption, const char* brackets)
{
    std::string text = caption;
    // One bracket anywhere is enough to take off both ends, whether or not they are brackets:
    // "(year" becomes "yea" and "x(y)" becomes "(y", and neither is a word.
    if (text.find_first_of(brackets) != std::string::npos) {
        const int first = TStringWizard::FirstCharLength(text);
        text.erase(0, static_cast<size_t>(first));
        // A caption of "(" alone is empty by now, and size() - 1 would wrap around to a huge
        // index.
        if (!text.empty()) {
            // Steps back over UTF-8 continuation bytes, so that a last character of several bytes
            // is removed whole.
            size_t last = text.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
            text.erase(last);
        }
    }
    // Changes ASCII letters alone; bytes of other characters stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

template <size_t N>
bool IsWord(const std::string& text, const std::string_view (&words)[N])
{
    for (const std::string_view word : words)
        if (text == word) return true;
    return false;
}

template <size_t N>
bool IsOneOf(const std::string& caption, const char* brackets, const std::string_view (&words)[N])
{
    return IsWord(NormalisedCaption(caption, brackets), words);
}

constexpr const char* kBrackets = "([";
constexpr const char* kParenthesis = "(";

constexpr std::string_view kYearWords[] = {"year", "yr", "y"};
constexpr std::string_view kMonthWords[] = {"month", "mo", "m"};
constexpr std::string_view kSeasonWords[] = {"season", "s"};
constexpr std::string_view kDayWords[] = {"day", "dy", "d"};
constexpr std::string_view kQuarterWords[] = {"quarter", "qtr", "q"};
constexpr std::string_view kWeekWords[] = {"week", "w"};

}  // namespace

bool ReadSerialsInteger(const std::string& text, long long& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading "-" but no "+", so the plus is skipped here; a lone "+" then
    // fails the next test.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Both tests are needed: a number too large for long long sets the error, and "12a" stops
    // before the end. In the second case value already holds 12, so callers must look at the
    // result before using it.
    return error == std::errc() && stop == end;
}

std::string TrimSerialsText(const std::string& text)
{
    // The casts to unsigned char below matter where char is signed: UTF-8 bytes would be negative
    // there and be trimmed as blanks.
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

void CheckSerialsLevel(int level, int last, const char* text)
{
    if (level < 1 || level > last) throw ERangeError(text);
}

bool IsYearCaption(const std::string& caption) { return IsOneOf(caption, kBrackets, kYearWords); }
bool IsMonthCaption(const std::string& caption) { return IsOneOf(caption, kBrackets, kMonthWords); }
bool IsSeasonCaption(const std::string& caption) { return IsOneOf(caption, kBrackets, kSeasonWords); }
bool IsDayCaption(const std::string& caption) { return IsOneOf(caption, kBrackets, kDayWords); }
bool IsQuarterCaption(const std::string& caption) { return IsOneOf(caption, kParenthesis, kQuarterWords); }
bool IsWeekCaption(const std::string& caption) { return IsOneOf(caption, kParenthesis, kWeekWords); }

int ChronologyCaptionKind(const std::string& caption)
{
    // Every field asks this of each of its pattern's captions: the caption
    // is normalised once for the words taking either bracket, and again for
    // quarter and week only when a "[" without a "(" makes that differ.
    const std::string text = NormalisedCaption(caption, kBrackets);
    if (IsWord(text, kYearWords)) return ckYear;
    if (IsWord(text, kMonthWords)) return ckMonth;
    if (IsWord(text, kSeasonWords)) return ckSeason;
    if (IsWord(text, kDayWords)) return ckDay;
    // For "[week]" the two forms differ: the first is "week", the second keeps its brackets and
    // matches nothing. With a "(" present, or no bracket at all, both calls would give the same
    // text.
    const bool same = caption.find('(') != std::string::npos || caption.find('[') == std::string::npos;
    const std::string parenthesised = same ? text : NormalisedCaption(caption, kParenthesis);
    if (IsWord(parenthesised, kQuarterWords)) return ckQuarter;
    if (IsWord(parenthesised, kWeekWords)) return ckWeek;
    return ckNone;
}

bool IsChineseChronologyCaption(const std::string& text)
{
    // A word the table lacks reads empty; an empty caption is no word.
    if (text.empty()) return false;
    for (const char* key : {"SerialsYear", "SerialsMonth", "SerialsDay", "SerialsSeason"})
        if (text == SerialsValueTranslation(key, "ChineseTrad")) return true;
    return false;
}

bool HasEnumeration(const TMARCTag& pattern)
{
    // Text in $i settles it, even when $a holds a chronology word.
    if (!pattern.GetSubfield('i', 0).empty()) return true;
    for (char code : {'a', 'b', 'c', 'd', 'g'}) {
        const std::string caption = pattern.GetSubfield(code, 0);
        // An empty caption also has the kind ckNone, so it is ruled out first; otherwise a pattern
        // without captions would seem to have an enumeration.
        if (!caption.empty() && ChronologyCaptionKind(caption) == ckNone) return true;
    }
    return false;
}

char LowestChronologyCode(const TMARCTag& pattern)
{
    // Both lists run from the lowest level up, so the first code found is the finest one.
    const char* codes = HasEnumeration(pattern) ? "lkji" : "dcba";
    for (const char* code = codes; *code; ++code) {
        if (pattern.CountSubfields(*code) == 0) continue;
        // The first code present decides and the search ends: with "(year)" in $i and "part" in $j
        // the answer is a blank, not 'i'.
        return ChronologyCaptionKind(pattern.GetSubfield(*code, 0)) != ckNone ? *code : ' ';
    }
    return ' ';
}

int DaysPerChronologyLevel(const std::string& caption)
{
    switch (ChronologyCaptionKind(caption)) {
    case ckMonth: return 30;
    case ckSeason:
    case ckQuarter: return 92;
    case ckYear: return 365;
    case ckWeek: return 7;
    default: return 1;
    }
}

int DaysPerFrequency(const std::string& code)
{
    static const struct {
        const char* Code;
        int Days;
    } kDays[] = {{"a", 365}, {"b", 62}, {"c", 3},  {"d", 1},  {"e", 14}, {"f", 183}, {"g", 730}, {"h", 1095},
                 {"i", 2},   {"j", 10}, {"m", 30}, {"q", 92}, {"s", 15}, {"t", 122}, {"w", 7}};
    for (const auto& entry : kDays)
        if (code == entry.Code) return entry.Days;
    long long issues = 0;
    // Keeps the division below from dividing by zero; the replacement 365 gives 1 day. For a
    // number such as "52" the result is 365 / 52 = 7, and one above 365 gives 0 days.
    if (!ReadSerialsInteger(code, issues) || issues <= 0) issues = 365;
    return static_cast<int>(365 / issues);
}

bool IsFrequencyShorterThanLevel(const std::string& caption, const std::string& code)
{
    // Strictly shorter: a monthly frequency against a month level is 30 < 30, so false.
    return DaysPerFrequency(code) < DaysPerChronologyLevel(caption);
}

int CompareIssueTexts(const std::string& first, const std::string& second)
{
    const std::unique_ptr<TMARCTag> a = TMARCTagFactory::CreateTagFromText(nullptr, 863, first);
    const std::unique_ptr<TMARCTag> b = TMARCTagFactory::CreateTagFromText(nullptr, 863, second);
    const auto number = [](const TMARCTag& field, char code) {
        std::string text = field.GetSubfield(code, 0);
        const size_t slash = text.find('/');
        // When neither sign is there, find returns npos and substr keeps the whole text. "3/4" and
        // "3-4" both give 3; a text starting with "-" is cut to nothing and counts as -1.
        text = text.substr(0, slash != std::string::npos ? slash : text.find('-'));
        long long value = 0;
        return ReadSerialsInteger(text, value) ? value : -1;
    };
    for (char code = 'a'; code <= 'm'; ++code) {
        const long long x = number(*a, code);
        const long long y = number(*b, code);
        // The first level that differs decides. Since a missing number is -1, an issue without $b
        // comes before one with $b 1, and two levels without numbers are equal, leaving the next
        // level to decide.
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace halvex
