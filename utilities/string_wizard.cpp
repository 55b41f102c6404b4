#include "utilities/string_wizard.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace halvex {

namespace {

struct TSpan {
    std::size_t pos;
    std::size_t len;
};

// The fields of s as byte spans; always at least one.
std::vector<TSpan> Fields(const std::string& s, char d) {
    std::vector<TSpan> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == d) {
            out.push_back({start, i - start});
            start = i + 1;
        }
    }
    out.push_back({start, s.size() - start});
    return out;
}

std::string Join(const std::vector<std::string>& parts, char d) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += d;
        out += parts[i];
    }
    return out;
}

std::vector<std::string> SplitFields(const std::string& s, char d) {
    std::vector<std::string> out;
    for (const TSpan& f : Fields(s, d)) out.push_back(s.substr(f.pos, f.len));
    return out;
}

bool InRange(int index, std::size_t count) {
    return index >= 1 && static_cast<std::size_t>(index) <= count;
}

// Byte offset just behind the first count characters, or npos when s has fewer.
std::size_t OffsetAfterChars(const std::string& s, int count) {
    std::size_t pos = 0;
    for (int n = 0; n < count; ++n) {
        if (pos >= s.size()) return std::string::npos;
        pos += TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(s[pos]));
        if (pos > s.size()) pos = s.size();
    }
    return pos;
}

// One code point of s at pos (advancing pos); a malformed byte stands for
// itself, kept apart from the code points.
long DecodeAt(const std::string& s, std::size_t& pos) {
    const unsigned char b = static_cast<unsigned char>(s[pos]);
    int len = 1;
    long cp = b;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else if (b >= 0x80) {
        ++pos;
        return -static_cast<long>(b);
    }
    if (pos + len > s.size()) {
        ++pos;
        return -static_cast<long>(b);
    }
    for (int i = 1; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return -static_cast<long>(b);
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += len;
    return cp;
}

// Simple upper-case mapping of the Latin, Greek and Cyrillic letters.
long SimpleUpper(long c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x39C;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & 1 ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c : c - 1;
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

// Length in s of a case-blind match of pattern at pos, 0 when none.
std::size_t MatchNoCase(const std::string& s, std::size_t pos, const std::string& pattern) {
    std::size_t i = pos, j = 0;
    while (j < pattern.size()) {
        if (i >= s.size()) return 0;
        if (SimpleUpper(DecodeAt(s, i)) != SimpleUpper(DecodeAt(pattern, j))) return 0;
    }
    return i - pos;
}

bool IsBlankOrControl(unsigned char c) {
    return c <= ' ';
}

}  // namespace

int TStringWizard::FieldCount(const std::string& s, char delimiter) {
    return CountChar(s, delimiter) + 1;
}

std::string TStringWizard::GetField(const std::string& s, char delimiter, int index) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return {};
    const TSpan& f = fields[index - 1];
    return s.substr(f.pos, f.len);
}

std::string TStringWizard::GetFieldWithDelimiter(const std::string& s, char delimiter,
                                                 int index) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return {};
    const TSpan& f = fields[index - 1];
    const bool last = static_cast<std::size_t>(index) == fields.size();
    return s.substr(f.pos, f.len + (last ? 0 : 1));
}

std::string TStringWizard::GetWord(const std::string& s, char delimiter, int index) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != delimiter) {
            words.back() += s[i];
        } else if (i + 1 == s.size() || s[i + 1] != delimiter) {
            words.emplace_back();
        }
    }
    if (!InRange(index, words.size())) return {};
    return words[index - 1];
}

std::string TStringWizard::GetFieldsFrom(const std::string& s, char delimiter, int index) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return {};
    return s.substr(fields[index - 1].pos);
}

std::string TStringWizard::GetFieldsThrough(const std::string& s, char delimiter, int index) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return {};
    const TSpan& f = fields[index - 1];
    return s.substr(0, f.pos + f.len);
}

std::string TStringWizard::GetFirstField(const std::string& s, char delimiter) {
    return GetField(s, delimiter, 1);
}

std::string TStringWizard::GetLastField(const std::string& s, char delimiter) {
    return GetField(s, delimiter, FieldCount(s, delimiter));
}

bool TStringWizard::IsFieldOf(const std::string& value, const std::string& list,
                              char delimiter) {
    for (const TSpan& f : Fields(list, delimiter))
        if (list.compare(f.pos, f.len, value) == 0) return true;
    return false;
}

std::string TStringWizard::GetFieldEndingWith(const std::string& s, char delimiter, int index,
                                              const std::string& suffix) {
    std::string field = GetField(s, delimiter, index);
    if (!field.empty() && std::string(".,-;:/").find(field.back()) != std::string::npos)
        field.pop_back();
    if (field.size() >= suffix.size() &&
        field.compare(field.size() - suffix.size(), suffix.size(), suffix) == 0)
        return field;
    return {};
}

std::string TStringWizard::ReplaceField(const std::string& s, char delimiter, int index,
                                        const std::string& value) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return s;
    const TSpan& f = fields[index - 1];
    std::string out = s;
    out.replace(f.pos, f.len, value);
    return out;
}

std::string TStringWizard::ReplaceLastField(const std::string& s, char delimiter,
                                            const std::string& value) {
    return ReplaceField(s, delimiter, FieldCount(s, delimiter), value);
}

std::string TStringWizard::InsertField(const std::string& s, char delimiter, int index,
                                       const std::string& value, bool after) {
    auto parts = SplitFields(s, delimiter);
    if (value.empty() || !InRange(index, parts.size())) return s;
    if (parts[index - 1].empty()) {
        parts[index - 1] = value;
    } else {
        parts.insert(parts.begin() + (after ? index : index - 1), value);
    }
    return Join(parts, delimiter);
}

std::string TStringWizard::MoveField(const std::string& s, char delimiter, int toIndex,
                                     int fromIndex) {
    auto parts = SplitFields(s, delimiter);
    if (toIndex == fromIndex || !InRange(toIndex, parts.size()) ||
        !InRange(fromIndex, parts.size()))
        return s;
    std::string moved = std::move(parts[fromIndex - 1]);
    parts.erase(parts.begin() + (fromIndex - 1));
    parts.insert(parts.begin() + (toIndex - 1), std::move(moved));
    return Join(parts, delimiter);
}

std::string TStringWizard::DeleteField(const std::string& s, char delimiter, int index) {
    const auto fields = Fields(s, delimiter);
    if (!InRange(index, fields.size())) return s;
    const TSpan& f = fields[index - 1];
    std::string out = s;
    if (fields.size() == 1) return {};
    if (index == 1) out.erase(0, f.len + 1);
    else out.erase(f.pos - 1, f.len + 1);
    return out;
}

int TStringWizard::CountDigits(const std::string& s) {
    int n = 0;
    for (char c : s) n += IsDigit(c);
    return n;
}

int TStringWizard::CountChar(const std::string& s, char c) {
    int n = 0;
    for (char x : s) n += x == c;
    return n;
}

bool TStringWizard::ContainsChar(const std::string& s, char c) {
    return s.find(c) != std::string::npos;
}

int TStringWizard::LastCharPos(const std::string& s, char c) {
    const std::size_t p = s.rfind(c);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int TStringWizard::CountOccurrences(const std::string& sub, const std::string& s) {
    if (sub.empty()) return 0;
    int n = 0;
    for (std::size_t p = s.find(sub); p != std::string::npos; p = s.find(sub, p + sub.size()))
        ++n;
    return n;
}

bool TStringWizard::SubstringAt(const std::string& sub, const std::string& s, int pos) {
    if (sub.empty() || pos < 1 || static_cast<std::size_t>(pos) > s.size()) return false;
    return s.compare(pos - 1, sub.size(), sub) == 0;
}

bool TStringWizard::IsNumeric(const std::string& s) {
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

bool TStringWizard::IsAlphabetic(const std::string& s) {
    for (char c : s)
        if (!IsLetter(c)) return false;
    return true;
}

bool TStringWizard::IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool TStringWizard::IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool TStringWizard::IsLetterOrDigit(char c) {
    return IsDigit(c) || IsLetter(c);
}

std::string TStringWizard::ExtractFirstNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && !IsDigit(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && IsDigit(s[j])) ++j;
    return s.substr(i, j - i);
}

std::string TStringWizard::ExtractLastNumber(const std::string& s) {
    std::size_t j = s.size();
    while (j > 0 && !IsDigit(s[j - 1])) --j;
    std::size_t i = j;
    while (i > 0 && IsDigit(s[i - 1])) --i;
    return s.substr(i, j - i);
}

std::string TStringWizard::KeepNumberChars(const std::string& s) {
    const char sep = FormatSettings().DecimalSeparator;
    std::string out;
    for (char c : s)
        if (IsDigit(c) || c == sep) out += c;
    return out;
}

std::string TStringWizard::RemoveChar(const std::string& s, char c) {
    std::string out;
    for (char x : s)
        if (x != c) out += x;
    return out;
}

std::string TStringWizard::ExtractAfterDelimiter(const std::string& s, int count, char stop,
                                                 char counted) {
    std::size_t start = 0;
    for (int n = 0; n < count; ++n) {
        const std::size_t p = s.find(counted, start);
        if (p == std::string::npos) return {};
        start = p + 1;
    }
    const std::size_t end = s.find(stop, start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TStringWizard::TrimSpaces(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string TStringWizard::CollapseWhitespace(const std::string& s) {
    std::string out;
    bool inRun = false;
    for (char c : s) {
        const bool white = c == '\t' || c == '\n' || c == '\r' || c == ' ';
        if (!white) out += c;
        else if (!inRun) out += ' ';
        inRun = white;
    }
    return out;
}

std::string TStringWizard::LineBreaksToSpaces(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string TStringWizard::TrimTrailingPunctuation(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && IsBlankOrControl(static_cast<unsigned char>(s[end - 1]))) --end;
    std::string out = s.substr(0, end);
    if (!out.empty() && std::string(",./:;").find(out.back()) != std::string::npos)
        out.pop_back();
    return out;
}

std::string TStringWizard::StripUTF8BOM(const std::string& s) {
    return s.rfind("\xEF\xBB\xBF", 0) == 0 ? s.substr(3) : s;
}

std::vector<std::string> TStringWizard::CreateWhitespaceList() {
    return {"\r", "\n", "\t", " "};
}

std::vector<std::string> TStringWizard::CreatePunctuationList() {
    const std::string chars = "`~!@#$%^&*()_-+={}[]:;\"'<>,.?/|\\";
    std::vector<std::string> out;
    for (char c : chars) out.emplace_back(1, c);
    return out;
}

std::vector<std::string> TStringWizard::WrapText(const std::string& s, int width) {
    std::vector<std::string> lines;
    std::string line, word;
    const auto endWord = [&]() {
        if (line.empty()) {
            line = word;
        } else if (static_cast<long>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line += ' ';
            line += word;
        }
        word.clear();
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i + 1 == s.size()) {
            word += s[i];
            endWord();
        } else if (s[i] == ' ') {
            endWord();
        } else {
            word += s[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string TStringWizard::PadLeft(const std::string& s, int width, char c) {
    if (static_cast<long>(s.size()) >= width) return s;
    return std::string(width - s.size(), c) + s;
}

std::string TStringWizard::ReplaceText(const std::string& s, const std::string& oldText,
                                       const std::string& newText, int flags) {
    if (oldText.empty()) return s;
    const bool all = flags & rfReplaceAll;
    const bool noCase = flags & rfIgnoreCase;
    std::string out;
    std::size_t rest = 0;
    while (rest < s.size()) {
        std::size_t at = std::string::npos, len = 0;
        if (noCase) {
            for (std::size_t p = rest; p < s.size();) {
                len = MatchNoCase(s, p, oldText);
                if (len) {
                    at = p;
                    break;
                }
                DecodeAt(s, p);
            }
        } else {
            at = s.find(oldText, rest);
            len = oldText.size();
        }
        if (at == std::string::npos) break;
        out.append(s, rest, at - rest);
        out += newText;
        rest = at + len;
        if (!all) break;
    }
    out.append(s, rest, std::string::npos);
    return out;
}

int TStringWizard::UTF8SequenceLength(unsigned char lead) {
    if (lead >= 192 && lead <= 223) return 2;
    if (lead >= 224 && lead <= 239) return 3;
    if (lead >= 240 && lead <= 248) return 4;
    return 1;
}

int TStringWizard::FirstCharLength(const std::string& s) {
    if (s.empty()) return 0;
    const int len = UTF8SequenceLength(static_cast<unsigned char>(s[0]));
    return static_cast<std::size_t>(len) > s.size() ? 1 : len;
}

int TStringWizard::UTF8CharCount(const std::string& s) {
    int n = 0;
    for (std::size_t pos = 0; pos < s.size();
         pos += UTF8SequenceLength(static_cast<unsigned char>(s[pos])))
        ++n;
    return n;
}

int TStringWizard::UTF8CharIndex(const std::string& s, int n) {
    std::size_t pos = 0;
    for (int c = 1; c < n && pos + 1 < s.size(); ++c) {
        pos += UTF8SequenceLength(static_cast<unsigned char>(s[pos]));
        if (pos > s.size()) pos = s.size();
    }
    return static_cast<int>(pos) + 1;
}

std::string TStringWizard::UTF8LeftChars(const std::string& s, int count, bool ellipsis) {
    std::size_t end = count < 1 ? 0 : OffsetAfterChars(s, count);
    if (end == std::string::npos) end = s.size();
    std::string out = s.substr(0, end);
    if (ellipsis && end < s.size()) out += "...";
    return out;
}

std::string TStringWizard::UTF8LeftBytes(const std::string& s, int maxBytes) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t next = pos + UTF8SequenceLength(static_cast<unsigned char>(s[pos]));
        if (next > s.size() || maxBytes < 0 || next > static_cast<std::size_t>(maxBytes)) break;
        pos = next;
    }
    return s.substr(0, pos);
}

std::string TStringWizard::UTF8RestAfter(const std::string& s, int count) {
    if (count < 1) return {};
    const std::size_t end = OffsetAfterChars(s, count);
    if (end == std::string::npos) return {};
    return s.substr(end);
}

std::string TStringWizard::UTF8CopyTo(const std::string& s, int count) {
    if (count < 1) return {};
    const std::size_t end = OffsetAfterChars(s, count);
    if (end == std::string::npos) return {};
    return s.substr(0, end);
}

std::string TStringWizard::URLEncode(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0) break;
        if (IsLetter(ch) || ch == '*' || ch == '-' || ch == '.' || ch == '_' || ch == '@') {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%.2x", c);
            out += buf;
        }
    }
    return out;
}

std::vector<std::string> TStringWizard::SplitCommaText(const std::string& s) {
    std::vector<std::string> entries;
    const auto blank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && blank(s[i])) ++i;
    while (i < n) {
        std::string entry;
        if (s[i] == '"') {
            ++i;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        entry += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += s[i++];
            }
        } else {
            const size_t start = i;
            while (i < n && !blank(s[i]) && s[i] != ',') ++i;
            entry = s.substr(start, i - start);
        }
        entries.push_back(std::move(entry));
        while (i < n && blank(s[i])) ++i;
        if (i < n && s[i] == ',') {
            if (i + 1 == n) entries.emplace_back();
            do {
                ++i;
            } while (i < n && blank(s[i]));
        }
    }
    return entries;
}

std::string TStringWizard::ValueOfName(const std::vector<std::string>& lines, const std::string& name) {
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < eq && same; ++i) same = lower(line[i]) == lower(name[i]);
        if (same) return line.substr(eq + 1);
    }
    return {};
}

std::string TStringWizard::FormatDateTimeUTF8(const std::string& format, TDateTime value) {
    return FormatDateTime(format, value);
}

std::string TStringWizard::GetQuarter(TDateTime value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return std::to_string((m - 1) / 3 + 1);
}

std::string TStringWizard::MonthName(int n) {
    static const char* const names[12] = {"January", "February", "March",     "April",
                                          "May",     "June",     "July",      "August",
                                          "September", "October", "November", "December"};
    return n >= 1 && n <= 12 ? names[n - 1] : std::string();
}

int TStringWizard::GetCharWidthPadding(int averageCharWidth) {
    return 3 * (averageCharWidth - 2);
}

}  // namespace halvex
