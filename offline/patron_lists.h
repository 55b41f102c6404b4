#pragma once
// The customer library's two patron lists, prepared outside Tarvik as text
// files in its folder and rebuilt into keyed tables in memory at every start
// in customer mode: "PatronWhitelist", the identity card numbers (HKIDs) of
// the patrons who opted in to borrowing with the card,
//     HKID ";" disabled date (yyyymmdd or empty) [";" ...]
// and "PatronBlacklist", the patron barcodes that may make no offline
// transaction, one a line. Lookups match the text exactly, letter case
// included; a table not rebuilt in this run finds nothing.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace halvex::tarvik {

inline constexpr const char* kWhitelistFileName = "PatronWhitelist";
inline constexpr const char* kBlacklistFileName = "PatronBlacklist";

// What a table takes of a line, in characters.
inline constexpr size_t kHkidWidth = 12;
inline constexpr size_t kDisabledDateWidth = 8;
inline constexpr size_t kBlacklistBarcodeWidth = 50;

class TMainDM {
public:
    // The folder the two files lie in: the program's own.
    explicit TMainDM(std::string folder);

    // The list file of that name in the folder (any letter case), or none.
    std::optional<std::string> FindListFile(const std::string& name) const;

    // Each empties its table and fills it from its file. True when every
    // line went in; false when the file is missing or a line could not be
    // stored: an empty or repeated key (the first line of a key stays) or a
    // value wider than its column. The other lines are in the table. Empty
    // lines hold nothing and are passed over.
    bool RebuildWhitelist();
    bool RebuildBlacklist();

    // True when the HKID is in the allow-list; `disabledDate` is its date,
    // empty when it has none.
    bool LookupWhitelist(const std::string& hkid, std::string& disabledDate) const;
    bool IsBlacklisted(const std::string& patron) const;

private:
    // Each line that is not empty goes to `store`, false when it could not.
    bool Rebuild(const std::string& name, const std::function<bool(const std::string&)>& store) const;

    std::string folder_;
    std::map<std::string, std::string> whitelist_;
    std::set<std::string> blacklist_;
};

}  // namespace halvex::tarvik
