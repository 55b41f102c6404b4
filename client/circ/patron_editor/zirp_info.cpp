/*
 * Splits a card reader's input into the holder's details, which stay in the handler until the next
 * read. The reader's configuration file, whose path is a stored setting, affects only a log line
 * and never the name handed out.
 */
#include "client/circ/patron_editor/zirp_info.h"

#include <fstream>

#include "platform/registry/user_folders.h"
#include "utilities/logger.h"
#include "utilities/patron_ids/card_line.h"
#include "utilities/settings/registry_interface.h"

namespace halvex::zirp {

namespace {

constexpr const char* kSection = "ZirpReader";
constexpr const char* kConfigValue = "ConfigFile";

}  // namespace

bool TZirpInfoHandler::Parse(const std::string& input)
{
    // Every read starts empty: a name of the card before must not stay.
    const std::optional<patron_ids::TCardLine> card = patron_ids::ParseCardLine(input);
    // Input that can't be parsed becomes an empty card, so the assignments below clear every
    // field.
    const patron_ids::TCardLine read = card.value_or(patron_ids::TCardLine{});
    remaining_ = read.Remaining;
    hkid_ = read.CardNumber;
    dateOfIssue_ = read.DateOfIssue;
    chineseName_ = read.ChineseName;
    englishName_ = read.EnglishName;
    dateOfBirth_ = read.DateOfBirth;
    error_ = read.Error;
    return card.has_value();
}

void TZirpInfoHandler::GetChineseName(std::string& text) const
{
    text = chineseName_;
    if (!text.empty() && ReaderAsksForMultiBytes(ZirpReaderConfigFile()))
        GetLogger().Log("Card reader asks for UnicodeToMultiBytes; the name is kept in UTF-8\n");
}

std::string ZirpReaderConfigFile()
{
    // The folder and the default name are joined as they are, so the folder has to end in a slash.
    return TRegistryInterface(kSection).ReadString(kConfigValue, GetUserConfigFolder() + "zirp/config.ini");
}

void SetZirpReaderConfigFile(const std::string& path) { TRegistryInterface(kSection).WriteString(kConfigValue, path); }

bool ReaderAsksForMultiBytes(const std::string& configFile)
{
    std::ifstream file(configFile);
    std::string line;
    while (std::getline(file, line)) {
        // With a Windows line end, "=no" would otherwise end in "o\r" and the two-letter
        // comparison would miss it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line with this prefix decides; a missing file yields no lines and so false.
        if (line.compare(0, 19, "UnicodeToMultiBytes") != 0) continue;
        if (line.size() < 2) return false;
        std::string tail = line.substr(line.size() - 2);
        for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return tail == "NO";
    }
    return false;
}

}  // namespace halvex::zirp
