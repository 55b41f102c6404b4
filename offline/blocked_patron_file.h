#pragma once
// The patrons the library has blocked, as two text files prepared outside
// Tarvik and read once (at the start and again after the work folder
// changes): "ptrnblok", one line per patron
//     barcode ";" balance in hundredths [";" block code ...] [";"]
// and its definitions file, the same name with ".txt",
//     block code ";" description
// Before a check-out or renewal a blocked patron is shown a warning with
// the balance and the reasons, and the operator decides.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halvex::tarvik {

struct TBlockedPatron {
    std::string Barcode;
    // In hundredths of the currency unit, as the file gives it.
    std::int64_t Balance = 0;
    std::vector<std::string> Codes;
};

struct TBlockDefinition {
    std::string Code;
    std::string Description;
};

class TBlockedPatronFile {
public:
    // The files of the work folder, their names matched without regard to
    // case as on the desks' Windows shares. Missing files give empty lists.
    TBlockedPatronFile(const std::string& workFolder, const std::string& name);

    // The path read, or where the file was looked for when there is none.
    const std::string& GetFileName() const { return fileName_; }
    size_t GetPatronCount() const { return patrons_.size(); }
    // The numbers (from 1) of the lines skipped because their balance is not
    // a whole number of hundredths.
    const std::vector<int>& GetSkippedLines() const { return skippedLines_; }

    // By barcode without regard to case; the first line of a barcode wins.
    const TBlockedPatron* FindPatron(const std::string& barcode) const;
    // The first definition of the code without regard to case, else the code.
    std::string GetBlockDescription(const std::string& code) const;
    // "Account Balance:     12.34.  This patron is blocked for the following
    // reason(s) -- ..." for the patron.
    std::string BlockMessage(const TBlockedPatron& patron) const;
    // True when the patron may go on: not blocked, or the operator chose OK
    // in the warning.
    bool CheckPatron(const std::string& patron) const;

private:
    void ReadPatrons(const std::string& text);
    void ReadDefinitions(const std::string& text);

    std::string fileName_;
    // Sorted by the upper-case barcode (Key), for the binary search.
    struct TEntry {
        std::string Key;
        std::unique_ptr<TBlockedPatron> Patron;
    };
    std::vector<TEntry> patrons_;
    std::vector<TBlockDefinition> definitions_;
    std::vector<int> skippedLines_;
};

// The balance with two decimals, right-aligned in nine characters:
// 1234 -> "    12.34", -5 -> "    -0.05".
std::string FormatBlockBalance(std::int64_t hundredths);

// What the start says when lines were skipped (empty when none were).
std::string SkippedLinesWarning(const TBlockedPatronFile& file);

}  // namespace halvex::tarvik
