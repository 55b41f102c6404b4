#include "offline/tarvik_globals.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/registry/ini_file.h"
#include "platform/ui/dialogs.h"
#include "utilities/station_files.h"

namespace halvex::tarvik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMain = "MAIN";

void LogSettingsProblem(const std::string& text) { std::fprintf(stderr, "tarvik: %s\n", text.c_str()); }

// A whole number in decimal; -1 for anything else.
std::int32_t NumberOrMinusOne(const std::string& text) {
    if (text.empty()) return -1;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return -1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) return -1;
    }
    return static_cast<std::int32_t>(text[0] == '-' ? -value : value);
}

// "key=value" at its first "=".
std::pair<std::string, std::string> SplitEntry(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return {line, {}};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

// A folder without its trailing separators, for comparing.
std::string Comparable(const std::string& folder) {
    std::string text = fs::path(folder).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool ReadDigits(const std::string& text, size_t from, size_t count, int& value) {
    if (from + count > text.size()) return false;
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool ReadCompactDateTime(const std::string& text, TDateTime& value) {
    int y, mo, d, h, mi, s;
    if (text.size() != 14 || !ReadDigits(text, 0, 4, y) || !ReadDigits(text, 4, 2, mo) || !ReadDigits(text, 6, 2, d) ||
        !ReadDigits(text, 8, 2, h) || !ReadDigits(text, 10, 2, mi) || !ReadDigits(text, 12, 2, s))
        return false;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, 0, time)) return false;
    value = date + time;
    return true;
}

bool SameTextNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The parts of a text split at `separator`, each 1 to 4 digits; false
// when a part is no such number.
bool NumberParts(const std::string& text, char separator, std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        int ignored = 0;
        if (parts.back().empty() || parts.back().size() > 4 || !ReadDigits(parts.back(), 0, parts.back().size(), ignored))
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

int PartNumber(const std::string& digits) { return std::stoi(digits); }

// The date and time as the locale's short date and long time write them.
bool ReadLocaleDateTime(const std::string& text, TDateTime& value) {
    const TFormatSettings& settings = FormatSettings();
    const size_t blank = text.find(' ');
    const std::string datePart = text.substr(0, blank);
    std::string timePart = blank == std::string::npos ? std::string() : text.substr(blank + 1);

    // The order of day, month and year in the short date.
    std::string order;
    for (const char c : settings.ShortDateFormat) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((letter == 'd' || letter == 'm' || letter == 'y') && order.find(letter) == std::string::npos)
            order += letter;
    }
    std::vector<std::string> parts;
    if (order.size() != 3 || !NumberParts(datePart, settings.DateSeparator, parts) || parts.size() != 3) return false;
    const int day = PartNumber(parts[order.find('d')]), month = PartNumber(parts[order.find('m')]);
    const std::string& yearText = parts[order.find('y')];
    int year = PartNumber(yearText);
    if (yearText.size() <= 2) year += year < 50 ? 2000 : 1900;
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) return false;

    TDateTime time = 0;
    if (!timePart.empty()) {
        // An AM or PM after the time, as the locale writes it or in English.
        int shift = -1;
        for (const auto& [word, pm] : {std::pair{settings.TimeAMString, false}, std::pair{settings.TimePMString, true},
                                       std::pair{std::string("AM"), false}, std::pair{std::string("PM"), true}}) {
            if (word.empty() || timePart.size() < word.size()) continue;
            if (!SameTextNoCase(timePart.substr(timePart.size() - word.size()), word)) continue;
            timePart.erase(timePart.size() - word.size());
            while (!timePart.empty() && timePart.back() == ' ') timePart.pop_back();
            shift = pm ? 12 : 0;
            break;
        }
        if (!NumberParts(timePart, settings.TimeSeparator, parts) || parts.size() < 2 || parts.size() > 3)
            return false;
        int hour = PartNumber(parts[0]);
        if (shift >= 0) {
            if (hour < 1 || hour > 12) return false;
            hour = hour % 12 + shift;
        }
        if (!TryEncodeTime(hour, PartNumber(parts[1]), parts.size() == 3 ? PartNumber(parts[2]) : 0, 0, time))
            return false;
    }
    value = date + time;
    return true;
}

// Moves a station's file aside under its lock; false with the reason.
bool MoveAside(const std::string& file, std::string& why) {
    TStationFileLock lock(file);
    if (!lock.IsLocked()) {
        why = lock.GetError();
        return false;
    }
    const fs::path path(file);
    const std::string stem = path.stem().string();
    const std::string stamp = FormatTransactionTime(Now());
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string suffix = attempt == 1 ? "" : "_" + std::to_string(attempt);
        const fs::path target = path.parent_path() / (stem + "_cleared_" + stamp + suffix + ".DAT");
        // A link fails when the name is taken: nothing is ever overwritten.
        if (link(file.c_str(), target.c_str()) == 0) {
            if (unlink(file.c_str()) == 0) return true;
            why = std::strerror(errno);
            unlink(target.c_str());
            return false;
        }
        if (errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
    }
    why = "no free name";
    return false;
}

}  // namespace

TTarvikGlobals::TTarvikGlobals(std::string programFolder)
    : programFolder_(std::move(programFolder)), fileName_(OfflineSettingsPath(programFolder_)) {
    ReadFile();
}

void TTarvikGlobals::ReadFile() {
    const TIniFile ini(fileName_);
    station_ = ini.ReadString(kMain, "station", "");
    const std::string preset = ini.ReadString(kMain, "selectDateTime", "");
    if (!preset.empty() && !ReadSelectDateTime(preset, selectedDateTime_)) {
        selectedDateTime_ = 0;
        LogSettingsProblem("\"selectDateTime=" + preset + "\" of " + fileName_ +
                           " is no date and time; no preset time is used");
    }
    workFolder_ = ini.ReadString(kMain, "workdir", programFolder_);
    if (workFolder_.empty()) workFolder_ = programFolder_;

    for (const std::string& line : ini.ReadSectionValues("LOCATIONS")) {
        const auto [number, name] = SplitEntry(line);
        locations_.push_back({name, NumberOrMinusOne(number)});
    }
    if (locations_.empty()) {
        location_ = -1;
        locations_.push_back({"<Unknown>", -1});
    }
    for (const std::string& line : ini.ReadSectionValues("FINES")) {
        const auto [number, name] = SplitEntry(line);
        feeCategories_.push_back({name, NumberOrMinusOne(number)});
    }
    if (feeCategories_.empty()) feeCategories_.push_back({"<Unknown>", -1});
    for (const std::string& line : ini.ReadSectionValues("PATRONS")) {
        const auto [code, name] = SplitEntry(line);
        patronCategories_.push_back({name, code});
    }
    if (patronCategories_.empty()) patronCategories_.push_back({"<Unknown>", "**"});
    for (const std::string& line : ini.ReadSectionValues("CURRENCY")) currencies_.push_back(SplitEntry(line).second);
    if (currencies_.empty()) currencies_.push_back("USD");
}

std::int32_t TTarvikGlobals::GetNumber(int index) const { return index == tiLocationNumber ? location_ : -1; }

std::string TTarvikGlobals::GetText(int index) const {
    switch (index) {
        case tiUserName:
            return userName_;
        case tiLocation:
            for (const TNumberedName& location : locations_)
                if (location.Number == location_) return location.Name;
            return {};
        case tiWorkFolder:
            return workFolder_;
        case tiStation:
            return station_;
        default:
            return {};
    }
}

TDateTime TTarvikGlobals::GetDateTime(int index) const { return index == tiSelectedDateTime ? selectedDateTime_ : 0; }

void TTarvikGlobals::SetNumber(int index, std::int32_t value) {
    if (index == tiLocationNumber) location_ = value;
}

bool TTarvikGlobals::IsProgramFolder(const std::string& folder) const {
    return Comparable(folder) == Comparable(programFolder_);
}

void TTarvikGlobals::SetText(int index, const std::string& value) {
    TIniFile ini(fileName_);
    switch (index) {
        case tiUserName:
            userName_ = value;
            break;
        case tiLocation:
            for (const TNumberedName& location : locations_)
                if (location.Name == value) {
                    location_ = location.Number;
                    break;
                }
            break;
        case tiWorkFolder:
            if (value.empty() || IsProgramFolder(value)) {
                workFolder_ = programFolder_;
                ini.DeleteKey(kMain, "workdir");
            } else {
                workFolder_ = value;
                ini.WriteString(kMain, "workdir", value);
            }
            break;
        case tiStation: {
            const bool changed = value != station_;
            station_ = value;
            if (value.empty()) ini.DeleteKey(kMain, "station");
            else ini.WriteString(kMain, "station", value);
            if (changed) ClearStationFiles();
            break;
        }
        default:
            break;
    }
}

void TTarvikGlobals::SetDateTime(int index, TDateTime value) {
    if (index != tiSelectedDateTime) return;
    selectedDateTime_ = value;
    TIniFile ini(fileName_);
    if (value == 0) ini.DeleteKey(kMain, "selectDateTime");
    else ini.WriteString(kMain, "selectDateTime", FormatTransactionTime(value));
}

std::vector<std::string> TTarvikGlobals::GetLocationNames() const {
    std::vector<std::string> names;
    for (const TNumberedName& location : locations_) names.push_back(location.Name);
    return names;
}

bool TTarvikGlobals::ReadCustomerMode() const { return TIniFile(fileName_).ReadInteger("CUSTOMER", "Dunq", 0) != 0; }

std::string TTarvikGlobals::TransactionFilePath() const {
    return StationFilePath(workFolder_, TransactionFileName(station_));
}

std::string TTarvikGlobals::NewPatronFilePath() const {
    return StationFilePath(workFolder_, NewPatronFileName(station_));
}

void TTarvikGlobals::ClearStationFiles() {
    const std::pair<std::string, const char*> files[] = {
        {NewPatronFilePath(), "New Patron file already exists. Clear the file?"},
        {TransactionFilePath(), "Transaction file already exists. Clear the file?"},
    };
    for (const auto& [file, question] : files) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(file, error))) continue;
        // No is the default: a second Return by habit keeps the file.
        if (ui::MessageDlgDefault(question, ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo, ui::mbNo) != ui::mrYes)
            continue;
        // As before, a file that cannot be cleared is kept without a word:
        // its lines stay and the new ones follow them.
        std::string why;
        if (!MoveAside(file, why)) LogSettingsProblem(file + " could not be cleared: " + why);
    }
}

std::string FormatTransactionTime(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

bool ReadSelectDateTime(const std::string& text, TDateTime& value) {
    return ReadCompactDateTime(text, value) || ReadLocaleDateTime(text, value);
}

}  // namespace halvex::tarvik
