/*
 * Loads a list of blocked patrons and the descriptions of their block codes, then answers from
 * memory whether a patron may go on. The constructor does the reading: ReadPatrons leaves its
 * entries sorted by key, and FindPatron's binary search depends on that order. CheckPatron looks a
 * barcode up and, on a match, shows the text BlockMessage puts together and lets the user decide.
 * Lines without a usable balance are set aside by number, for SkippedLinesWarning to report.
 */
#include "offline/blocked_patron_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/ui/dialogs.h"
#include "platform/ui/text_compare.h"
#include "utilities/data_path.h"
#include "utilities/station_files.h"

namespace halvex::tarvik {

namespace {

// The file's text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines without their CR LF or LF.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end runs to the end of the text. Empty lines are kept, so
        // that an index plus one is the line's number in the file.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Gives one field more than there are semicolons: "123;-250;A;" yields "123", "-250", "A" and "".
// The result has at least one element, even for an empty line.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// A whole number, blanks around it allowed; none when it is not one or
// does not fit.
std::optional<std::int64_t> WholeNumber(std::string text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // Refuses a sign on its own, and more than 18 digits: the largest value left is below 10^18,
    // which fits in 64 bits, so the loop cannot overflow. Leading zeros count as digits too.
    if (i == text.size() || text.size() - i > 18) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Folds case for comparison. Stored and searched texts must both pass through here, or a lookup
// would miss.
std::string Key(const std::string& text) { return ui::UpperCaseSimple(text); }

}  // namespace

TBlockedPatronFile::TBlockedPatronFile(const std::string& workFolder, const std::string& name) {
    const std::optional<std::string> found = ResolveCaseInsensitive(workFolder, name);
    fileName_ = found ? *found : StationFilePath(workFolder, name);
    if (found) ReadPatrons(ReadWholeFile(*found));
    // Built on the name as found on disk: if "blocked.dat" is found as "BLOCKED.DAT", the
    // definitions are looked for as "BLOCKED.DAT.txt", again in any case. They are read even when
    // there is no patron file.
    const std::string definitionsName = (found ? std::filesystem::path(*found).filename().string() : name) + ".txt";
    if (const auto definitions = ResolveCaseInsensitive(workFolder, definitionsName))
        ReadDefinitions(ReadWholeFile(*definitions));
}

void TBlockedPatronFile::ReadPatrons(const std::string& text) {
    const std::vector<std::string> lines = TextLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        // Lines of blanks are passed over silently and not reported as skipped.
        if (lines[n].find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<std::string> fields = SplitFields(lines[n]);
        const std::optional<std::int64_t> balance = fields.size() > 1 ? WholeNumber(fields[1]) : std::nullopt;
        if (!balance) {
            // Counted from 1, as the user sees the lines in an editor.
            skippedLines_.push_back(static_cast<int>(n + 1));
            continue;
        }
        auto patron = std::make_unique<TBlockedPatron>();
        patron->Barcode = fields[0];
        patron->Balance = *balance;
        // The ";" after the last code is optional; an empty field is no code.
        for (size_t i = 2; i < fields.size(); ++i)
            if (!fields[i].empty()) patron->Codes.push_back(fields[i]);
        // The braces fix the order of evaluation from left to right, so the key is taken from the
        // barcode before the pointer is moved away.
        patrons_.push_back({Key(patron->Barcode), std::move(patron)});
    }
    // Stable: of the lines of one barcode the first stays first.
    std::stable_sort(patrons_.begin(), patrons_.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
}

void TBlockedPatronFile::ReadDefinitions(const std::string& text) {
    for (const std::string& line : TextLines(text)) {
        if (line.empty()) continue;
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) {
            definitions_.push_back({line, ""});
        } else {
            // Only the first semicolon divides, so "A;Lost; see desk" has the description "Lost;
            // see desk".
            definitions_.push_back({line.substr(0, semicolon), line.substr(semicolon + 1)});
        }
    }
}

// Returns null for a patron who is not listed. For a repeated barcode lower_bound lands on the
// entry that came first in the file. The patron stays owned by this object, so the pointer must
// not outlive it.
const TBlockedPatron* TBlockedPatronFile::FindPatron(const std::string& barcode) const {
    const std::string key = Key(barcode);
    const auto at = std::lower_bound(patrons_.begin(), patrons_.end(), key,
                                     [](const TEntry& entry, const std::string& k) { return entry.Key < k; });
    return at != patrons_.end() && at->Key == key ? at->Patron.get() : nullptr;
}

// The first definition of a code wins. An unknown code is returned as it is, so the message still
// shows something for it, while a code defined without a description gives an empty text.
std::string TBlockedPatronFile::GetBlockDescription(const std::string& code) const {
    const std::string key = Key(code);
    for (const TBlockDefinition& definition : definitions_)
        if (Key(definition.Code) == key) return definition.Description;
    return code;
}

std::string TBlockedPatronFile::BlockMessage(const TBlockedPatron& patron) const {
    std::string text = "Account Balance: " + FormatBlockBalance(patron.Balance) +
                       ".  This patron is blocked for the following reason(s)";
    for (const std::string& code : patron.Codes) text += " -- " + GetBlockDescription(code);
    return text;
}

// True means the patron may go on: either the barcode is not listed, or the user answered the
// warning with OK.
bool TBlockedPatronFile::CheckPatron(const std::string& patron) const {
    const TBlockedPatron* blocked = FindPatron(patron);
    if (!blocked) return true;
    // Cancel is the default and a scan's keys answer nothing: the next
    // barcode a scanner sends never lets a blocked patron through.
    return ui::MessageDlgDefault(BlockMessage(*blocked), ui::TMsgDlgType::mtWarning, ui::mbOKCancel, ui::mbCancel,
                                 true) == ui::mrOk;
}

std::string FormatBlockBalance(std::int64_t hundredths) {
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit in the signed type.
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2) cents.insert(0, 1, '0');
    // The sign comes from the input because the whole part can be 0: -5 gives "-0.05". The text is
    // padded on the left to nine characters, so -250 becomes "-2.50" after four blanks; longer
    // texts are not cut.
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    return text;
}

// An empty result means there is nothing to warn about.
std::string SkippedLinesWarning(const TBlockedPatronFile& file) {
    const std::vector<int>& lines = file.GetSkippedLines();
    if (lines.empty()) return {};
    constexpr size_t kListed = 10;
    std::string list;
    for (size_t i = 0; i < lines.size() && i < kListed; ++i) list += (i ? ", " : "") + std::to_string(lines[i]);
    // At most ten numbers are spelled out: with 12 skipped lines the list ends in " and 2 more".
    if (lines.size() > kListed) list += " and " + std::to_string(lines.size() - kListed) + " more";
    return "Tarvik skipped " + std::string(lines.size() == 1 ? "a line" : "lines") + " of the blocked-patron file " +
           file.GetFileName() + " whose balance is not a whole number of hundredths, so " +
           (lines.size() == 1 ? "that patron is" : "those patrons are") + " not warned about: line" +
           (lines.size() == 1 ? " " : "s ") + list + ".";
}

}  // namespace halvex::tarvik
