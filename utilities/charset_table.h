#pragma once
// The character sets of the client and their mapping files, and the per-
// connection cache of mappers that converts texts to and from UTF-8.
//
// The client numbers its character sets in its own numbering and in that of
// the server's record-load program (load option "-d<number>").

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace halvex {

class TCharMapper;

class TCharSetConverter {
public:
    // Empty for a number without name.
    static std::string GetCharacterSetName(int number);
    // 255 for a name not in the table; names are compared exactly.
    static int GetCharacterSetNumber(const std::string& name);
    static int GetLoadCharacterSetNumber(int clientNumber);
    static int GetClientCharacterSetNumber(int loadNumber);

    // The mapping file of a set for one direction ("10-2-1.map"); empty for
    // none (a dash in the table, or no conversion).
    static std::string GetMappingFile(int number, bool toUTF8);
    // A file whose name, without extension and with every "-" removed, is
    // digits only ("10-2-1.map"): loaded by name so its ALT rules can switch
    // among the numbered mappings.
    static bool IsNumberedMapping(const std::string& fileName);
    // The base mapping of the numbered family.
    static constexpr const char* kNumberedBaseName = "10 2 0";

    static constexpr int kUTF8 = 6;
    static constexpr int kUnknownName = 255;
};

// Keeps one mapper per character set and direction for its lifetime: a
// connection (or a batch) keeps one converter, so a mapping file is read once
// for all the records that pass through it. A mapping that fails to load is
// not cached: the next text tries again (and reports again).
class TUTF8Converter {
public:
    TUTF8Converter();
    ~TUTF8Converter();
    TUTF8Converter(const TUTF8Converter&) = delete;
    TUTF8Converter& operator=(const TUTF8Converter&) = delete;

    // The cached mapper for a set name and direction, made on first use;
    // nullptr when the set has no mapping or its mapping failed to load.
    TCharMapper* GetMapper(const std::string& name, bool toUTF8);

    // Converts one text (a subfield, say) of set number into or out of
    // UTF-8. The text comes back unchanged for UTF-8 (6), for a number
    // without name or mapping, and when the mapping fails to load. This is
    // the step a record converter runs for every subfield of every tag.
    std::string ConvertText(int number, bool toUTF8, std::string_view text);

    // Bytes that no rule covered (kept in the output unchanged) and ALT
    // switches that found no mapping, over every text converted so far.
    std::size_t GetUnmappedCount() const { return unmapped_; }
    std::size_t GetFailedSwitchCount() const { return failedSwitches_; }
    void ResetCounts() { unmapped_ = failedSwitches_ = 0; }

    std::size_t GetCachedCount() const { return cache_.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<TCharMapper>> cache_;
    std::size_t unmapped_ = 0;
    std::size_t failedSwitches_ = 0;
};

}  // namespace halvex
