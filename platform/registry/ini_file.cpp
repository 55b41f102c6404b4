/*
 * Answers and edits INI files by parsing the whole file anew for a call into a TDocument, a list
 * of lines that keep their original text beside the parsed name and value. Reads use Load, where a
 * file that cannot be opened becomes an empty document, so lookups find nothing and callers get
 * their defaults. Writes pass a change function to Modify, which runs it on the document under a
 * lock and puts the serialized result in the file's place. No parsed state outlives a call.
 */
#include "platform/registry/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <optional>

namespace halvex {

namespace {

const std::string Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Only ASCII letters are folded, so bytes of other characters must match exactly. Folding never
// changes a length, which is why unequal sizes can be refused first.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Serialize writes text alone; name and value are derived from it for lookups. To change an entry,
// put a freshly parsed TLine in its place, since an edit to value would never reach the file.
struct TLine {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string text;   // the line as in the file, without its line end
    std::string name;   // section name or key, trimmed
    std::string value;  // an entry's value, trimmed and unquoted
};

// The first non-blank character decides the kind, so an indented header or comment still counts. "
// Station = 12  " gives the name Station and the value 12, while text keeps the blanks. A line
// without an equals sign stays Other and is carried through a rewrite untouched.
TLine ParseLine(std::string text) {
    TLine line;
    std::string t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        line.kind = TLine::Section;
        auto close = t.find(']');
        // For "[Main]" close is 5, so 4 characters are taken from position 1. Without a closing
        // bracket the rest of the line is the name; text after the bracket is ignored.
        line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        if (eq != std::string::npos) {
            line.kind = TLine::Entry;
            line.name = Trim(t.substr(0, eq));
            line.value = Trim(t.substr(eq + 1));
            // The size test keeps a lone quote from serving as both ends. One pair is removed
            // after trimming, so blanks inside the quotes survive.
            if (line.value.size() >= 2 && (line.value.front() == '"' || line.value.front() == '\'') &&
                line.value.back() == line.value.front())
                line.value = line.value.substr(1, line.value.size() - 2);
        }
    }
    line.text = std::move(text);
    return line;
}

struct TDocument {
    std::vector<TLine> lines;
    std::string newline = "\n";
    bool bom = false;

    void Parse(std::string content) {
        lines.clear();
        if (content.compare(0, Utf8Bom.size(), Utf8Bom) == 0) {
            bom = true;
            content.erase(0, Utf8Bom.size());
        }
        // The first line end sets the style for the whole file; Serialize then uses it for each
        // line, so mixed endings become uniform at the next write.
        auto firstLf = content.find('\n');
        newline = (firstLf != std::string::npos && firstLf > 0 && content[firstLf - 1] == '\r') ? "\r\n" : "\n";
        std::size_t pos = 0;
        while (pos < content.size()) {
            auto lf = content.find('\n', pos);
            std::size_t end = lf == std::string::npos ? content.size() : lf;
            // For "A=1\r\n" end is 4 and textEnd 3, so the carriage return stays out of the text.
            std::size_t textEnd = (end > pos && content[end - 1] == '\r') ? end - 1 : end;
            lines.push_back(ParseLine(content.substr(pos, textEnd - pos)));
            pos = lf == std::string::npos ? content.size() : lf + 1;
        }
    }

    std::string Serialize() const {
        std::string out = bom ? Utf8Bom : std::string();
        for (const auto& line : lines) out += line.text + newline;
        return out;
    }

    // The header line of the first section of that name.
    std::optional<std::size_t> FindSection(const std::string& section) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == TLine::Section && SameName(lines[i].name, section)) return i;
        return std::nullopt;
    }

    // One past the last line of the section whose header is at index.
    std::size_t SectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != TLine::Section) ++i;
        return i;
    }

    std::optional<std::size_t> FindEntry(const std::string& section, const std::string& key) const {
        auto header = FindSection(section);
        if (!header) return std::nullopt;
        for (std::size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i)
            if (lines[i].kind == TLine::Entry && SameName(lines[i].name, key)) return i;
        return std::nullopt;
    }
};

bool ReadAll(int fd, std::string& content) {
    content.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes no lock: Modify swaps in a finished file by rename, so a descriptor opened here keeps
// reading either the old or the new content whole.
TDocument Load(const std::string& fileName) {
    TDocument doc;
    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return doc;
    std::string content;
    if (ReadAll(fd, content)) doc.Parse(std::move(content));
    close(fd);
    return doc;
}

// Reads, changes and replaces the file under an exclusive lock, so that two
// programs writing at once do not lose each other's lines. The new content goes
// to a temporary file first, so a reader never sees half a file.
bool Modify(const std::string& fileName, const std::function<bool(TDocument&)>& change) {
    // Each retry means another writer got through, so this ends.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        if (flock(fd, LOCK_EX) != 0) {
            close(fd);
            return false;
        }
        struct stat locked{}, current{};
        // Example: two writers open the same inode and one gets the lock first. After its rename
        // the name leads to a new inode, while the second writer's lock is on the old one;
        // changing what it reads there would drop the first writer's lines. The inode and device
        // numbers expose this.
        if (fstat(fd, &locked) != 0 || stat(fileName.c_str(), &current) != 0 ||
            locked.st_ino != current.st_ino || locked.st_dev != current.st_dev) {
            // Another writer replaced the file while we waited: lock the new one.
            close(fd);
            continue;
        }
        TDocument doc;
        std::string content;
        bool ok = ReadAll(fd, content);
        if (ok) {
            doc.Parse(std::move(content));
            ok = change(doc);
        }
        if (ok) {
            // The temporary file sits in the same folder because rename cannot cross file systems.
            // The process id keeps programs apart.
            std::string temp = fileName + ".tmp" + std::to_string(getpid());
            int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ok = out >= 0;
            if (ok) {
                // The replacement takes over the old file's permission bits, which would otherwise
                // become 0600. fsync comes before the rename so that the name does not point at
                // content still unwritten if the system stops.
                ok = fchmod(out, locked.st_mode & 07777) == 0 && WriteAll(out, doc.Serialize()) &&
                     fsync(out) == 0;
                ok = close(out) == 0 && ok;
                ok = ok && rename(temp.c_str(), fileName.c_str()) == 0;
                if (!ok) unlink(temp.c_str());
            }
        }
        // Closing releases the lock, which must last past the rename: a waiting writer then wakes
        // to find another inode and starts over.
        close(fd);
        return ok;
    }
    return false;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool ValidSection(const std::string& section) {
    return !HasLineBreak(section) && section.find(']') == std::string::npos;
}

// Mirrors ParseLine: a key beginning with a bracket or semicolon would be read as a header or
// comment, and "A=B" written with the value x would come back as key A with the value "B=x".
bool ValidKey(const std::string& key) {
    std::string t = Trim(key);
    return !t.empty() && !HasLineBreak(key) && key.find('=') == std::string::npos && t.front() != '[' &&
           t.front() != ';';
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

bool TIniFile::SectionExists(const std::string& section) const {
    return Load(fileName_).FindSection(section).has_value();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Load(fileName_).FindEntry(section, key).has_value();
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    // The loop's reference to the lines member keeps the temporary document alive until the loop
    // ends.
    for (const auto& line : Load(fileName_).lines) {
        if (line.kind != TLine::Section) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || SameName(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    TDocument doc = Load(fileName_);
    if (auto header = doc.FindSection(section))
        for (std::size_t i = *header + 1, end = doc.SectionEnd(*header); i < end; ++i)
            if (doc.lines[i].kind == TLine::Entry) keys.push_back(doc.lines[i].name);
    return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> values;
    TDocument doc = Load(fileName_);
    if (auto header = doc.FindSection(section))
        for (std::size_t i = *header + 1, end = doc.SectionEnd(*header); i < end; ++i)
            if (doc.lines[i].kind == TLine::Entry) values.push_back(doc.lines[i].name + "=" + doc.lines[i].value);
    return values;
}

// An entry with nothing after the equals sign gives the empty string; the default stands in only
// for a missing entry.
std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    TDocument doc = Load(fileName_);
    auto entry = doc.FindEntry(section, key);
    return entry ? doc.lines[*entry].value : defaultValue;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    std::string text = ReadString(section, key, "");
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16, ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16, i += 2;
    }
    if (i >= text.size()) return defaultValue;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return defaultValue;
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL) return defaultValue;
    }
    if (base == 16) {
        // Hexadecimal gives the 32 bits as written, so "$FFFFFFFF" is -1.
        auto bits = static_cast<std::uint32_t>(value);
        auto result = static_cast<std::int32_t>(bits);
        // Unsigned subtraction wraps: "-$10" has bits 16 and gives -16.
        return negative ? static_cast<std::int32_t>(0u - bits) : result;
    }
    if (negative) value = -value;
    // The digit loop's limit is wider than a signed 32-bit number, so 4294967295 gets here and
    // gives the default, while -2147483648 is accepted.
    if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
    return static_cast<std::int32_t>(value);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) return false;
    return Modify(fileName_, [&](TDocument& doc) {
        std::string line = Trim(key) + "=" + value;
        if (auto entry = doc.FindEntry(section, key)) {
            // Keeps the spelling of the key already in the file; the line is rebuilt, so blanks
            // around the old entry go.
            doc.lines[*entry] = ParseLine(Trim(doc.lines[*entry].name) + "=" + value);
            return true;
        }
        if (auto header = doc.FindSection(section)) {
            // After the section's last entry, so that trailing blank lines and
            // comments stay where they are.
            std::size_t at = *header + 1;
            // With the header at 1, an entry at 2 and a blank line at 3, at becomes 3, ahead of
            // the blank. A section without entries gets its first one right below the header.
            for (std::size_t i = at, end = doc.SectionEnd(*header); i < end; ++i)
                if (doc.lines[i].kind == TLine::Entry) at = i + 1;
            doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(line));
            return true;
        }
        doc.lines.push_back(ParseLine("[" + section + "]"));
        doc.lines.push_back(ParseLine(line));
        return true;
    });
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::EraseSection(const std::string& section) {
    // Modify would create a missing file and rewrite an unchanged one, so it is called only if
    // there is something to remove. The lambda searches again because another program may have
    // changed the file in between.
    if (!SectionExists(section)) return true;
    return Modify(fileName_, [&](TDocument& doc) {
        // Every section of that name goes, with its lines.
        while (auto header = doc.FindSection(section)) {
            auto end = doc.SectionEnd(*header);
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*header),
                            doc.lines.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return true;
    });
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (!ValueExists(section, key)) return true;
    return Modify(fileName_, [&](TDocument& doc) {
        if (auto entry = doc.FindEntry(section, key))
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*entry));
        return true;
    });
}

}  // namespace halvex
