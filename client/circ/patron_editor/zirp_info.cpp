#include "client/circ/patron_editor/zirp_info.h"

#include <fstream>

#include "platform/registry/user_folders.h"
#include "utilities/logger.h"
#include "utilities/settings/registry_interface.h"

namespace halvex::zirp {

namespace {

constexpr const char* kSection = "ZirpReader";
constexpr const char* kConfigValue = "ConfigFile";

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool TZirpInfoHandler::Parse(const std::string& input)
{
    remaining_.clear();
    hkid_.clear();
    dateOfIssue_.clear();
    error_.clear();
    const std::string line = Trim(input);
    // The character in front of "END" is the last separator, whatever it is.
    if (line.size() < 4 || line.compare(line.size() - 3, 3, "END") != 0) return false;
    remaining_ = line.substr(0, line.size() - 4);
    bool stopped = false;
    while (remaining_.size() >= 2 && !stopped) {
        const size_t plus = remaining_.rfind('+');
        std::string field;
        if (plus == std::string::npos) {
            field = remaining_;
            remaining_.clear();
        } else {
            field = remaining_.substr(plus + 1);
            remaining_.erase(plus);
        }
        if (StartsWith(field, "ERR-")) {
            error_ = field.substr(4);
            stopped = true;
        } else if (StartsWith(field, "DOB-")) {
            dateOfBirth_ = field.substr(4);
        } else if (StartsWith(field, "ENG-")) {
            englishName_ = field.substr(4);
        } else if (StartsWith(field, "CHI-")) {
            if (chineseName_.empty()) chineseName_ = field.substr(4);
        } else if (StartsWith(field, "DOI-")) {
            dateOfIssue_ = field.substr(4);
        } else if (StartsWith(field, "HKID-")) {
            hkid_ = field.substr(5);
            stopped = true;
        }
    }
    return true;
}

void TZirpInfoHandler::GetChineseName(std::string& text) const
{
    text = chineseName_;
    if (!text.empty() && ReaderAsksForMultiBytes(ZirpReaderConfigFile()))
        GetLogger().Log("Card reader asks for UnicodeToMultiBytes; the name is kept in UTF-8\n");
}

std::string ZirpReaderConfigFile()
{
    return TRegistryInterface(kSection).ReadString(kConfigValue, GetUserConfigFolder() + "zirp/config.ini");
}

void SetZirpReaderConfigFile(const std::string& path) { TRegistryInterface(kSection).WriteString(kConfigValue, path); }

bool ReaderAsksForMultiBytes(const std::string& configFile)
{
    std::ifstream file(configFile);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 19, "UnicodeToMultiBytes") != 0) continue;
        if (line.size() < 2) return false;
        std::string tail = line.substr(line.size() - 2);
        for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return tail == "NO";
    }
    return false;
}

}  // namespace halvex::zirp
