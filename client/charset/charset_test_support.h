/*
 * Builds small MARC records, runs outside tools on files and splits ISO 2709 data back into fields
 * for comparison. Digits writes the zero-padded lengths and offsets of Marc8Record, and
 * DecodeISO2709 reads such numbers back from the same fixed positions. RunTool gives empty text
 * for a program it cannot find, so HaveYaz is the way to tell a missing tool from empty output.
 */
#pragma once
// Test support: a temporary folder, yaz-marcdump and yaz-iconv as oracles,
// and an ISO 2709 decoder of the tests' own (directory and fields only), so
// that outputs are compared field by field without the reader under test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "utilities/testing/process.h"

namespace halvex::charset_test {

// Owns one new folder for its lifetime and deletes it with its contents at the end. Copying is off
// because two owners would delete the same folder.
class TTempFolder {
public:
    TTempFolder() {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/halvex-charset-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TTempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a tool is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string SharedMarc(const std::string& name) { return std::string(HALVEX_SHARED_DATA) + "/marc/" + name; }

// The program's standard output; empty (and a test failure) when it fails.
inline std::string RunTool(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = test_support::FindProgram(name);
    if (program.empty()) return {};
    std::string output;
    EXPECT_TRUE(test_support::RunProgram(program, args, output)) << name;
    return output;
}

inline bool HaveYaz() {
    return !test_support::FindProgram("yaz-marcdump").empty() && !test_support::FindProgram("yaz-iconv").empty();
}

// MARC-8 text as yaz-iconv reads it, in UTF-8.
inline std::string YazMARC8ToUTF8(const std::string& text, const TTempFolder& folder) {
    // Each call overwrites the same file; the result is captured in memory and does not depend on
    // it afterwards.
    const std::string input = folder / "iconv-input";
    WriteFile(input, text);
    return RunTool("yaz-iconv", {"-f", "MARC8", "-t", "UTF8", input});
}

inline std::string Digits(size_t value, size_t width) {
    std::string text = std::to_string(value);
    // Digits(7, 5) gives 00007. The value has to fit the width: a longer one comes back whole and
    // would shift everything after it.
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// A small record: leader/09 blank, an 001 and a 245 $a with the text.
inline std::string Marc8Record(const std::string& title) {
    const std::string control = "rec1\x1E";
    // Indicators 1 and 0, then the subfield delimiter. The literal is split because the hex escape
    // would otherwise take the letter a as another digit.
    const std::string field = std::string("10\x1F" "a") + title + "\x1E";
    const std::string directory =
        "001" + Digits(control.size(), 4) + "00000" + "245" + Digits(field.size(), 4) + Digits(control.size(), 5) + "\x1E";
    // For the title "abc" the control field has 5 bytes, the 245 has 8 and the directory 25, so
    // the base is 24 + 25 = 49 and the length 49 + 5 + 8 + 1 = 63, the last byte being the record
    // terminator.
    const size_t base = 24 + directory.size();
    const size_t length = base + control.size() + field.size() + 1;
    return Digits(length, 5) + "nam  22" + Digits(base, 5) + "   4500" + directory + control + field + "\x1D";
}

struct TDecodedField {
    std::string Tag;
    std::string Data;  // control field text, or indicators and subfields
    bool operator==(const TDecodedField&) const = default;
};

// The length and base address are left out because a conversion changes them: an accented letter
// of two bytes in MARC-8 can take three in UTF-8.
struct TDecodedRecord {
    std::string Leader;  // without the length and base address
    std::vector<TDecodedField> Fields;
};

inline std::vector<TDecodedRecord> DecodeISO2709(const std::string& data) {
    std::vector<TDecodedRecord> records;
    size_t pos = 0;
    while (pos + 24 <= data.size()) {
        const size_t length = std::stoul(data.substr(pos, 5));
        const size_t base = std::stoul(data.substr(pos + 12, 5));
        // A length below 24 must stop the loop, since a length of 0 would leave the position where
        // it is for ever.
        if (length < 24 || pos + length > data.size()) {
            ADD_FAILURE() << "bad record at " << pos;
            break;
        }
        const std::string record = data.substr(pos, length);
        TDecodedRecord decoded;
        // Bytes 5 to 11 and 17 to 23 are joined, so leader/09 is at index 4 of this text.
        decoded.Leader = record.substr(5, 7) + record.substr(17, 7);
        // An entry has 12 bytes: 3 for the tag, 4 for the field length and 5 for the start, which
        // counts from the base address.
        for (size_t entry = 24; entry + 12 <= base && record[entry] != '\x1E'; entry += 12) {
            const std::string tag = record.substr(entry, 3);
            const size_t fieldLength = std::stoul(record.substr(entry + 3, 4));
            const size_t start = std::stoul(record.substr(entry + 7, 5));
            std::string field = record.substr(base + start, fieldLength);
            if (!field.empty() && field.back() == '\x1E') field.pop_back();
            decoded.Fields.push_back({tag, field});
        }
        records.push_back(std::move(decoded));
        pos += length;
    }
    return records;
}

}  // namespace halvex::charset_test
