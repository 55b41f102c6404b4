/*
 * Cuts the compact texts of a view row into their parts and runs the lookups that use them. A
 * format object keeps only its text and parses it anew for each specifier, so the subfield search
 * parses one format per step. A fixed-field format that cannot be read throws EConvertError, while
 * a tag specification or subfield format falls back to -1, '\0' or empty parts.
 */
#include "client/views/view_tag_formats.h"

#include <cctype>

#include "client/protocol/records/marc_tag.h"
#include "utilities/exceptions.h"
#include "utilities/utf8.h"

namespace halvex {

namespace view_text {

// Empty items are kept: "a,,b" gives "a", "", "b", and "a," gives "a", "". Translate relies on
// this, as it pairs codes and texts by index.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// value is written only on success, so a caller's default survives a refused text such as "", "-"
// or "12x".
bool ParseWholeNumber(const std::string& text, int& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long long result = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        result = result * 10 + (text[i] - '0');
        // Testing after each digit stops a long text before result can overflow. The bound applies
        // before the sign, so -2147483647 is the lowest number accepted.
        if (result > 2147483647LL) return false;
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

std::string TrimControls(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// index counts characters while i counts bytes. With start 1 and end 2, "aéb" skips "a" and
// returns the 3 bytes of "éb".
std::string Characters(const std::string& text, int start, int end) {
    std::string out;
    int index = 0;
    for (std::size_t i = 0; i < text.size() && index <= end; ++index) {
        std::size_t length = static_cast<std::size_t>(UTF8LeadByteLength(static_cast<std::uint8_t>(text[i])));
        // At least one byte is taken so that the loop always moves on; a character cut off by the
        // end of the text is taken as far as it goes.
        if (length < 1) length = 1;
        if (i + length > text.size()) length = text.size() - i;
        if (index >= start) out.append(text, i, length);
        i += length;
    }
    return out;
}

}  // namespace view_text

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A blank or missing indicator reads as the empty text.
std::string IndicatorOf(const std::string& text) { return text == " " ? std::string() : text; }

}  // namespace

TViewMARCTagInformation::TViewMARCTagInformation(std::string spec) : spec_(std::move(spec)), tagNumber_(-1) {
    int number = 0;
    const std::string digits = Part(0, 3);
    bool allDigits = !digits.empty();
    // Keeps out signs, which ParseWholeNumber would allow: "+24" and "24*" leave -1, while
    // "245****" gives 245.
    for (char c : digits) allDigits = allDigits && IsDigit(c);
    if (allDigits && view_text::ParseWholeNumber(digits, number)) tagNumber_ = number;
}

std::string TViewMARCTagInformation::Part(std::size_t start, std::size_t length) const {
    // substr throws when start lies past the end, so a short specification such as "245" yields
    // empty parts here instead.
    return start >= spec_.size() ? std::string() : spec_.substr(start, length);
}

bool TViewMARCTagInformation::MatchesIndicators(const TMARCTag& tag) {
    const std::string s1 = IndicatorOf(GetIndicator1());
    const std::string s2 = IndicatorOf(GetIndicator2());
    const std::string t1 = tag.GetIndicator1();
    const std::string t2 = tag.GetIndicator2();
    // "245*0" accepts any first indicator but only "0" as the second. A blank in the specification
    // has become empty above, so it matches a tag's empty indicator.
    return (s1 == "*" && s2 == "*") || (t1 == s1 && t2 == s2) || (s1 == "*" && t2 == s2) || (s2 == "*" && t1 == s1);
}

TViewMARCFixedFieldSpecifier::TViewMARCFixedFieldSpecifier(const std::string& format) {
    const std::size_t p = format.find('%');
    if (p == std::string::npos) throw EConvertError("'" + format + "' is not a valid fixed-field format");
    const std::size_t d = format.find('.', p);
    const std::string start = format.substr(p + 1, d == std::string::npos ? std::string::npos : d - p - 1);
    if (!view_text::ParseWholeNumber(start, start_))
        throw EConvertError("'" + start + "' is not a valid integer value");
    prefix_ = format.substr(0, p);
    // Without a dot, end_ stays 0 and the suffix stays empty.
    if (d == std::string::npos) return;
    const std::string rest = format.substr(d + 1);
    std::string digits;
    for (std::size_t i = 0; i < rest.size() && i < 4 && IsDigit(rest[i]); ++i) digits += rest[i];
    if (!digits.empty()) view_text::ParseWholeNumber(digits, end_);
    const std::string endText = std::to_string(end_);
    if (rest != endText) {
        // Searching for the number as printed also steps over leading zeros: in "%0.05x" the
        // digits "05" give 5, found at index 1, and the suffix is "x".
        const std::size_t at = rest.find(endText);
        suffix_ = at == std::string::npos ? rest : rest.substr(at + endText.size());
    }
}

TViewMARCSubfieldSpecifier::TViewMARCSubfieldSpecifier(const std::string& format) {
    const std::size_t p = format.find('%');
    if (p == std::string::npos) return;
    prefix_ = format.substr(0, p);
    if (p + 1 >= format.size()) return;
    code_ = format[p + 1];
    const std::string rest = format.substr(p + 2);
    if (!rest.empty() && rest[0] == '*') {
        occurrence_ = "*";
    } else {
        bool allDigits = !rest.empty();
        for (std::size_t i = 0; i < rest.size() && i < 4; ++i) allDigits = allDigits && IsDigit(rest[i]);
        if (allDigits) {
            occurrence_ = rest;
        } else {
            // "%a2, " takes "2" as the occurrence and leaves ", " as the suffix.
            for (std::size_t i = 0; i < rest.size() && i < 4 && IsDigit(rest[i]); ++i) occurrence_ += rest[i];
        }
    }
    // An empty occurrence_ is found at 0, so for "%a; " the whole rest, "; ", becomes the suffix.
    const std::size_t at = rest.find(occurrence_);
    suffix_ = at == std::string::npos ? rest : rest.substr(at + occurrence_.size());
}

std::shared_ptr<IViewMARCFixedFieldSpecifier> TViewMARCFieldFormatInfo::AsFixedFieldSpecifier() {
    return std::make_shared<TViewMARCFixedFieldSpecifier>(format_);
}

std::shared_ptr<IViewMARCSubfieldSpecifier> TViewMARCFieldFormatInfo::AsSubfieldSpecifier() {
    return std::make_shared<TViewMARCSubfieldSpecifier>(format_);
}

std::string TViewTranslationFinder::Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) {
    const std::string codeList = formatInfo.GetCodeList();
    if (codeList.empty()) return text;
    const std::string wanted = view_text::TrimControls(text);
    const std::vector<std::string> codes = view_text::SplitCommas(codeList);
    // The first equal code wins. Codes are not trimmed, so with the list "a, b" the text "b" finds
    // nothing and is returned as it came.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != wanted) continue;
        const std::vector<std::string> texts = view_text::SplitCommas(formatInfo.GetTranslationList());
        // With codes "a,b,c" and texts "One,Two", "b" gives "Two", and "c", which has no partner,
        // gives the empty text.
        return i < texts.size() ? texts[i] : std::string();
    }
    return text;
}

std::shared_ptr<IViewMARCFieldFormatInfo> TViewSubfieldFormatFinder::Find(
    char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) {
    for (formatInfos.First(); !formatInfos.IsDone(); formatInfos.Next()) {
        std::shared_ptr<IViewMARCFieldFormatInfo> info = formatInfos.Current();
        if (!info) continue;
        std::shared_ptr<IViewMARCSubfieldSpecifier> spec = info->AsSubfieldSpecifier();
        // Occurrences are compared as text, so "1" does not match "01". The first fitting format
        // wins, so a "*" format placed before a numbered one for the same code hides it.
        if (spec->GetCode() == code && (spec->IsAllOccurrences() || spec->GetOccurrence() == occurrence)) return info;
    }
    return nullptr;
}

}  // namespace halvex
