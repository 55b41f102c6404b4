#pragma once
// Tarvik's settings: "Tarvik.INI" in its folder (OfflineFolder(), the folder
// the staff client reads too), read once at start and served to the
// windows by small index numbers; the few values Tarvik changes go straight
// back to the file. It also offers to clear the station's files.

#include <cstdint>
#include <string>
#include <vector>

#include "utilities/date_time.h"

namespace halvex::tarvik {

// The version names the program ("Tarvik 16.1") and its about box.
inline constexpr const char* kTarvikVersion = "16.1";
inline constexpr const char* kTarvikTitle = "Tarvik 16.1";
inline constexpr const char* kTarvikBuild = "16.1.SP3-43-g007aa6b";

struct TNumberedName {
    std::string Name;
    std::int32_t Number = -1;
};

struct TCodedName {
    std::string Name;
    std::string Code;
};

// The indexes of GetText and SetText.
enum : int { tiUserName = 1, tiLocation = 2, tiWorkFolder = 3, tiStation = 4 };
// Of GetNumber and SetNumber, and of GetDateTime and SetDateTime.
enum : int { tiLocationNumber = 1, tiSelectedDateTime = 1 };

// The location number until a location is chosen at login.
inline constexpr std::int32_t kNoLocationYet = 10000;

class TTarvikGlobals {
public:
    // Reads the settings file of the folder (missing: every default).
    explicit TTarvikGlobals(std::string programFolder);

    const std::string& GetProgramFolder() const { return programFolder_; }
    const std::string& GetFileName() const { return fileName_; }

    // 1: the current location number; otherwise -1.
    std::int32_t GetNumber(int index) const;
    // 1 the user name, 2 the current location's name, 3 the work folder,
    // 4 the station; otherwise empty.
    std::string GetText(int index) const;
    // 1: the preset check-out and check-in time (0: none); otherwise 0.
    TDateTime GetDateTime(int index) const;

    // 1: the current location number (memory only).
    void SetNumber(int index, std::int32_t value);
    // 1 the user name and 2 the location by its name (memory only); 3 the
    // work folder, stored as "workdir" (removed when empty or the program
    // folder itself; empty means the program folder); 4 the station, stored
    // as "station" (removed when empty); a new station runs ClearStationFiles.
    void SetText(int index, const std::string& value);
    // 1: stored as "selectDateTime" in the form yyyymmddhhnnss (removed for 0).
    void SetDateTime(int index, TDateTime value);

    // In the order of their sections.
    const std::vector<TNumberedName>& GetLocations() const { return locations_; }
    std::vector<std::string> GetLocationNames() const;
    const std::vector<TNumberedName>& GetFeeCategories() const { return feeCategories_; }
    const std::vector<TCodedName>& GetPatronCategories() const { return patronCategories_; }
    const std::vector<std::string>& GetCurrencies() const { return currencies_; }

    // "Dunq" of "CUSTOMER", read from the file now: a whole number other
    // than 0 switches customer mode on.
    bool ReadCustomerMode() const;

    // The station's files in the work folder.
    std::string TransactionFilePath() const;
    std::string NewPatronFilePath() const;

    // Offers to clear the station's new-patron file, then its transaction
    // file, when they exist. Yes moves the file aside as
    // "<name>_cleared_<yyyymmddhhnnss>.DAT", which the staff client's
    // upload offers, so that transactions never uploaded are kept. No is
    // the default.
    void ClearStationFiles();

    // The folder names the program folder (the one the upload reads).
    bool IsProgramFolder(const std::string& folder) const;

private:
    void ReadFile();

    std::string programFolder_;
    std::string fileName_;
    std::int32_t location_ = kNoLocationYet;
    std::string userName_;
    std::string station_;
    TDateTime selectedDateTime_ = 0;
    std::string workFolder_;
    std::vector<TNumberedName> locations_;
    std::vector<TNumberedName> feeCategories_;
    std::vector<TCodedName> patronCategories_;
    std::vector<std::string> currencies_;
};

// yyyymmddhhnnss: the time stamps of the station's files.
std::string FormatTransactionTime(TDateTime value);

// A "selectDateTime" value: yyyymmddhhnnss, or the date and time as the
// locale writes them (short date, a blank, long time; the time may be left
// out); 0 for anything else.
bool ReadSelectDateTime(const std::string& text, TDateTime& value);

}  // namespace halvex::tarvik
