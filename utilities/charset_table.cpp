/*
 * Client set numbers, names, record-load numbers and mapping file names live in one constant
 * table, which most of the lookups here scan from the top. Converting a text goes from number to
 * name, from name back to a number, and from there to a file and a mapper. Two sets that share a
 * name therefore share a mapper: set 10 is called "Big5", so it is converted through entry 1. The
 * lookups hold no state; the converter owns its mappers and adds up counts over the texts it
 * converts.
 */
#include "utilities/charset_table.h"

#include "utilities/char_mapper.h"
#include "utilities/data_path.h"

namespace halvex {

namespace {

// One row of the table. Numbers must be unique, because FindEntry stops at the first match; names
// and load numbers may repeat.
struct TCharSetEntry {
    int number;
    const char* name;  // nullptr: no name
    int load;
    const char* toUTF8;    // nullptr: no mapping
    const char* fromUTF8;  // nullptr: no mapping
};

// Load numbers are not unique: 2 stands in the rows of 6, 10, 26, 28 and 29. The way back
// therefore can't be derived from this table and has its own list below.
constexpr TCharSetEntry kCharSets[] = {
    {1, "Big5", 24, "Big5-TamkangToUTF8.map", "UTF8ToBig5-Tamkang.map"},
    {2, "CCCII", 33, "ccciitoutf8.map", "UTF8ToCCCII.map"},
    {3, "GB18030", 34, "gb18030toutf8.map", "UTF8ToGB18030.map"},
    {4, "GB2312", 30, nullptr, nullptr},
    {5, "MARC-8", 10, "10-2-1.map", "UTF8ToMARC21.map"},
    {6, "UTF8", 2, nullptr, nullptr},
    {7, "ALA", 15, "AlaToUTF8.map", "UTF8ToAla.map"},
    {8, "ANSI-8", 11, "Ansi8ToUTF8.map", "UTF8ToAnsi8.map"},
    {9, "ANSI-8 + Hebrew", 25, "25-2-1.map", nullptr},
    {10, "Big5", 2, "Big5-TamkangToUTF8.map", "UTF8ToBig5-Tamkang.map"},
    {11, "CP-850", 21, "Cp850ToUTF8.map", nullptr},
    {12, "Europa-3", 12, "EuropaToUTF8.map", "UTF8ToEuropa.map"},
    {13, "ISO-5426", 32, "iso5426toutf8.map", nullptr},
    {14, "ISO-6937/2", 20, "Iso6937-2ToUTF8.map", "UTF8ToIso6937-2.map"},
    {15, "ISO-6937/2 + Arabic", 22, "22-2-1.map", nullptr},
    {16, "ISO-6937/2 + Greek", 23, "23-2-1.map", nullptr},
    {17, "OCLC", 10, "OCLCToUTF8.map", nullptr},
    {18, "PC-8", 14, "Pc8ToUTF8.map", nullptr},
    {19, "TIS620 - Classic Thai", 31, "tis620toutf8.map", "utf8totis620.map"},
    {20, "UTF-8 (mapping out separate diacritics)", 26, "CombineUTF8Diacritics.map", nullptr},
    {21, "Windows Arabic", 16, "ArabicToUTF8.map", "UTF8ToArabic.map"},
    {22, "Windows Cyrillic", 18, "CyrillicToUTF8.map", "UTF8ToCyrillic.map"},
    {23, "Windows Hebrew", 17, "HebrewToUTF8.map", "UTF8ToHebrew.map"},
    {24, "Windows Latin 1", 13, "Latin1ToUTF8.map", "UTF8ToLatin1.map"},
    {25, "Windows Latin 2", 19, "Latin2ToUTF8.map", "UTF8ToLatin2.map"},
    {26, "Windows Cataloging", 2, nullptr, "UTF8ToCataloging.map"},
    {27, "Windows East Europe", 19, nullptr, "UTF8ToEastEurope.map"},
    {28, "No mapping", 2, nullptr, nullptr},
    {29, nullptr, 2, nullptr, nullptr},
    {30, "Big5(HKSCS)", 35, "Big5-HKSCSToUTF8.map", "UTF8ToBig5-HKSCS.map"},
    {31, nullptr, 28, nullptr, nullptr},
    {32, nullptr, 30, nullptr, nullptr},
};

// Record-load number to client number; every other load number gives 2.
constexpr std::pair<int, int> kLoadToClient[] = {
    {2, 29},  {10, 5},  {11, 8},  {12, 12}, {13, 24}, {14, 18}, {15, 7},  {16, 21},
    {17, 23}, {18, 22}, {19, 25}, {20, 14}, {21, 11}, {22, 15}, {23, 16}, {24, 1},
    {25, 9},  {26, 20}, {28, 31}, {30, 32}, {31, 19}, {32, 13}, {34, 3},  {35, 30},
};

const TCharSetEntry* FindEntry(int number) {
    for (const TCharSetEntry& entry : kCharSets)
        if (entry.number == number) return &entry;
    return nullptr;
}

// Written with backslashes and a capital C, while the tests create "catalog/Mappings"; the path is
// used only after ResolveDataPath has turned it into a real one.
constexpr char kMappingsFolder[] = "Catalog\\Mappings\\";

}  // namespace

std::string TCharSetConverter::GetCharacterSetName(int number) {
    const TCharSetEntry* entry = FindEntry(number);
    // The name is tested as well as the entry, since building a std::string from a null pointer is
    // undefined.
    return entry && entry->name ? entry->name : "";
}

int TCharSetConverter::GetCharacterSetNumber(const std::string& name) {
    if (name == "Big5(Tamkang)") return 1;
    for (const TCharSetEntry& entry : kCharSets)
        if (entry.name && name == entry.name) return entry.number;  // "Big5" finds 1 before 10
    return kUnknownName;
}

int TCharSetConverter::GetLoadCharacterSetNumber(int clientNumber) {
    const TCharSetEntry* entry = FindEntry(clientNumber);
    return entry ? entry->load : 2;
}

// Load number 33 has no pair but still comes back as CCCII, because the fallback 2 is that set's
// own client number.
int TCharSetConverter::GetClientCharacterSetNumber(int loadNumber) {
    for (const auto& [load, client] : kLoadToClient)
        if (load == loadNumber) return client;
    return 2;
}

std::string TCharSetConverter::GetMappingFile(int number, bool toUTF8) {
    const TCharSetEntry* entry = FindEntry(number);
    if (!entry) return {};
    const char* file = toUTF8 ? entry->toUTF8 : entry->fromUTF8;
    return file ? file : "";
}

// Folder and extension are cut off first, so "Catalog\Mappings\25-2-1.map" is judged by "25-2-1".
// At least one digit is required, so a stem that is empty or holds only dashes doesn't count.
bool TCharSetConverter::IsNumberedMapping(const std::string& fileName) {
    std::string stem = fileName;
    size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    bool digits = false;
    for (char c : stem) {
        if (c == '-') continue;
        if (c < '0' || c > '9') return false;
        digits = true;
    }
    return digits;
}

// Both are defined here, not in the header, because destroying the cached unique_ptrs needs the
// complete TCharMapper, which the header only declares.
TUTF8Converter::TUTF8Converter() = default;
TUTF8Converter::~TUTF8Converter() = default;

TCharMapper* TUTF8Converter::GetMapper(const std::string& name, bool toUTF8) {
    // The direction is part of the key, so the two mappers of one set don't replace each other.
    std::string key = (toUTF8 ? "TO_UTF8" : "FROM_UTF8") + name;
    auto cached = cache_.find(key);
    if (cached != cache_.end()) return cached->second.get();

    std::string file = TCharSetConverter::GetMappingFile(TCharSetConverter::GetCharacterSetNumber(name), toUTF8);
    // An unknown name arrives as 255, finds no entry and ends here too, without an error report.
    if (file.empty()) return nullptr;

    std::unique_ptr<TCharMapper> mapper;
    if (TCharSetConverter::IsNumberedMapping(file)) {
        // The file name becomes a mapping name: "10-2-1.map" gives "10 2 1", the same form as the
        // base name passed with it.
        std::string mappingName = file.substr(0, file.rfind('.'));
        for (char& c : mappingName)
            if (c == '-') c = ' ';
        mapper = TCharMapper::CreateByName(mappingName, TCharSetConverter::kNumberedBaseName);
    } else {
        std::string relative = kMappingsFolder + file;
        auto path = ResolveDataPath(relative);
        // An unresolved path still goes to CreateFromFile, so that the missing file is reported
        // like other load errors.
        mapper = TCharMapper::CreateFromFile(path ? *path : DescribeDataPath(relative));
    }
    if (!mapper) return nullptr;
    // Taken before the move empties the unique_ptr. The mapper itself stays in place when the map
    // grows, so callers may keep the pointer as long as the converter lives.
    TCharMapper* result = mapper.get();
    cache_.emplace(std::move(key), std::move(mapper));
    return result;
}

std::string TUTF8Converter::ConvertText(int number, bool toUTF8, std::string_view text) {
    if (number == TCharSetConverter::kUTF8) return std::string(text);
    std::string name = TCharSetConverter::GetCharacterSetName(number);
    if (name.empty()) return std::string(text);
    TCharMapper* mapper = GetMapper(name, toUTF8);
    if (!mapper) return std::string(text);
    TCharMapStats stats;
    std::string result = mapper->Map(text, &stats);
    // Added up per call, so the totals run on across sets and directions until ResetCounts.
    unmapped_ += stats.unmappedBytes;
    failedSwitches_ += stats.failedSwitches;
    return result;
}

}  // namespace halvex
