#pragma once
// A Windows-style INI file: "[Section]" lines followed by "Key=Value" lines,
// ";" comment lines. Sections and keys compare without regard to ASCII case;
// keys and values are trimmed of blanks and a value in matching quotes loses
// them, as the Windows profile functions read. Every read sees the file as it
// is on disk, and every write goes to the file at once, keeping the order of
// the lines, the comments and the line-end style; another program may share
// the file (writers take a lock and replace the file whole).

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& GetFileName() const { return fileName_; }

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names, in file order.
    std::vector<std::string> ReadSections() const;
    // The keys of one section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // The "Key=Value" lines of one section, in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // An integer; nonzero is true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Writes give false when the file cannot be written, and refuse names and
    // values that would break the file's line structure (line breaks, "=" in a
    // key, "]" in a section name).
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    // "1" or "0".
    bool WriteBool(const std::string& section, const std::string& key, bool value);

    bool EraseSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& key);

private:
    std::string fileName_;
};

}  // namespace halvex
