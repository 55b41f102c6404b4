#include "offline/patron_lists.h"

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <utility>

#include "utilities/data_path.h"
#include "utilities/text_routines.h"

namespace halvex::tarvik {

namespace {

// The lines of a list file; none when it cannot be read.
std::optional<std::vector<std::string>> ListLines(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    return SplitLines(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

size_t CharacterCount(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TMainDM::TMainDM(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> TMainDM::FindListFile(const std::string& name) const {
    return ResolveCaseInsensitive(folder_, name);
}

bool TMainDM::Rebuild(const std::string& name, const std::function<bool(const std::string&)>& store) const {
    const auto lines = ListLines(FindListFile(name));
    if (!lines) return false;
    bool all = true;
    for (const std::string& line : *lines)
        if (!line.empty() && !store(line)) all = false;
    return all;
}

bool TMainDM::RebuildWhitelist() {
    whitelist_.clear();
    return Rebuild(kWhitelistFileName, [this](const std::string& line) {
        const size_t first = line.find(';');
        const std::string hkid = line.substr(0, first);
        std::string date;
        if (first != std::string::npos) date = line.substr(first + 1, line.find(';', first + 1) - first - 1);
        const bool fits = !hkid.empty() && CharacterCount(hkid) <= kHkidWidth && CharacterCount(date) <= kDisabledDateWidth;
        return fits && whitelist_.emplace(hkid, date).second;
    });
}

bool TMainDM::RebuildBlacklist() {
    blacklist_.clear();
    return Rebuild(kBlacklistFileName, [this](const std::string& barcode) {
        return CharacterCount(barcode) <= kBlacklistBarcodeWidth && blacklist_.insert(barcode).second;
    });
}

bool TMainDM::LookupWhitelist(const std::string& hkid, std::string& disabledDate) const {
    disabledDate.clear();
    const auto found = whitelist_.find(hkid);
    if (found == whitelist_.end()) return false;
    disabledDate = found->second;
    return true;
}

bool TMainDM::IsBlacklisted(const std::string& patron) const { return blacklist_.count(patron) > 0; }

}  // namespace halvex::tarvik
