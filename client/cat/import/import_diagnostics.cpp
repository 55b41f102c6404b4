/*
 * Keeps the messages a server gives during an import in a text file and turns them into counts and
 * a report. AppendResponse adds one line per message, with its code, text, ISSN and record number;
 * the counting functions read the file back and search the part before the ISSN. The file is the
 * only state they share, so it has to be cleared before an import whose figures should stand
 * alone. WriteReport joins these counts with the totals kept in the settings and saves the result
 * beside the source file.
 */
#include "client/cat/import/import_diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_set>

#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kDiagnosticsFile = "Catalog/ImportDiagnostics.dat";
constexpr const char* kLineEnd = "\r\n";
// A line that reads as empty in the report.
constexpr const char* kBlankLine = " \r\n";

// One line of the file. "15778 Some text^1234-5678*12" gives the key "15778 Some text", the ISSN
// "1234-5678" and the record number "12". The key includes the code, so equal texts with different
// codes stay apart.
struct TDiagnosticsLine {
    std::string Key;
    std::string ISSN;
    std::string RecordNumber;
};

// Read from the end, so that "^" and "*" in a message text shift nothing.
TDiagnosticsLine ParseLine(const std::string& line)
{
    TDiagnosticsLine parsed;
    const size_t caret = line.rfind('^');
    // A line without "^" comes back with all parts empty. CountIn passes over it, but GroupByKey
    // still counts it under the empty key.
    if (caret == std::string::npos) return parsed;
    parsed.Key = line.substr(0, caret);
    const size_t star = line.rfind('*');
    // A "*" before the last "^" belongs to the message text, so the line has an ISSN and no record
    // number.
    if (star == std::string::npos || star < caret) {
        parsed.ISSN = line.substr(caret + 1);
        return parsed;
    }
    parsed.ISSN = line.substr(caret + 1, star - caret - 1);
    parsed.RecordNumber = line.substr(star + 1);
    return parsed;
}

std::vector<TDiagnosticsLine> ReadLines()
{
    std::vector<TDiagnosticsLine> lines;
    // A file that is not there cannot be opened, and the result is then an empty list and not an
    // error.
    std::ifstream in(TImportDiagnostics::GetFileName(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, so getline leaves the "\r" of each line end, which
        // would otherwise become part of the record number.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        lines.push_back(ParseLine(line));
    }
    return lines;
}

// Splits a list such as "12 7 12 " into the numbers 12 and 7. Doubled blanks and the blank at the
// end add no empty entry.
std::unordered_set<std::string> SetOf(const std::string& recordSet)
{
    std::unordered_set<std::string> numbers;
    size_t at = 0;
    while (at < recordSet.size()) {
        const size_t blank = recordSet.find(' ', at);
        const size_t end = blank == std::string::npos ? recordSet.size() : blank;
        if (end > at) numbers.insert(recordSet.substr(at, end - at));
        at = end + 1;
    }
    return numbers;
}

// Counts lines whose key holds the search text anywhere, leaving out numbers already in recordSet.
// With add, a number found joins the set, so a record counts once: lines for records 5, 5 and 7
// give 2 and append "5 7 ". Without add the set stays as it was and the same lines give 3.
int CountIn(const std::vector<TDiagnosticsLine>& lines, const std::string& searchText, bool add, std::string& recordSet)
{
    std::unordered_set<std::string> numbers = SetOf(recordSet);
    int count = 0;
    for (const TDiagnosticsLine& line : lines) {
        if (line.RecordNumber.empty() || line.Key.find(searchText) == std::string::npos) continue;
        if (numbers.count(line.RecordNumber)) continue;
        ++count;
        if (add) {
            // The set makes the lookup quick, while the string carries the result on to the
            // caller; both have to grow together.
            numbers.insert(line.RecordNumber);
            recordSet += line.RecordNumber + " ";
        }
    }
    return count;
}

// Has to match the start of the line as AppendResponse writes it. The blank at the end closes the
// code, so "1577 " does not match a key starting with "15778 ". The marker comes from the message
// table, so a search for validation lines works while the table gives the same text as when they
// were written.
std::string SearchTerm(const std::string& code, bool validation)
{
    return code + (validation ? TImportDiagnostics::ValidationMarker() + " " : std::string(" "));
}

int CountCode(const std::vector<TDiagnosticsLine>& lines, const std::string& code, bool validation,
              std::string& recordSet)
{
    return CountIn(lines, SearchTerm(code, validation), true, recordSet);
}

// All rules share one record set, so a record that breaks several of them counts once in the sum.
int CountRules(const std::vector<TDiagnosticsLine>& lines, const std::vector<int>& rules)
{
    std::string recordSet;
    int count = 0;
    for (int rule : rules) count += CountCode(lines, std::to_string(rule), true, recordSet);
    return count;
}

std::vector<int> InvalidISSNRules()
{
    return {220000, 220033, 220066, 220099, 230000, 230033, 230066, 230099, 290187, 290220, 290253, 290286};
}

// 220163 and 220164, and the block-29 rules of the same check.
std::vector<int> SuppressedCancelledRules()
{
    // Four single rules and the thirty from 290400 to 290429, both ends included.
    std::vector<int> rules = {220163, 220164, 290366, 290367};
    for (int rule = 290400; rule <= 290429; ++rule) rules.push_back(rule);
    return rules;
}

std::vector<int> ForbiddenCategorySwitchRules()
{
    std::vector<int> rules = {100460, 100462, 100464, 100466, 100468, 100472, 100473};
    for (int rule = 100000; rule <= 100006; ++rule) rules.push_back(rule);
    return rules;
}

// The four groups don't overlap and add up to the number of records processed.
struct TCategories {
    int New = 0, ErrorSameCategory = 0, SameCategory = 0, Switched = 0;
};

// Sorts records by two facts: a 15778 line marks a changed category, a 000000 line a failed save.
// Both together count as Switched, a change alone as New, a failure alone as ErrorSameCategory,
// and the rest as SameCategory. With 10 processed, changes for 1, 2 and 3 and failures for 3 and
// 4, the results are 1, 2, 1 and 6.
TCategories Categories(const std::vector<TDiagnosticsLine>& lines, int processed)
{
    std::string changed, failedSet;
    CountCode(lines, "15778", false, changed);
    const int failed = CountCode(lines, "000000", false, failedSet);
    const std::unordered_set<std::string> failedNumbers = SetOf(failedSet);
    TCategories result;
    for (const std::string& number : SetOf(changed)) {
        if (failedNumbers.count(number))
            ++result.Switched;
        else
            ++result.New;
    }
    result.ErrorSameCategory = failed - result.Switched;
    // Worked out from the total and not from the file, because a record without messages leaves no
    // line. A processed number that doesn't belong to the same import can make this negative.
    result.SameCategory = processed - failed - result.New;
    return result;
}

int SwitchedToCancelled(const std::vector<TDiagnosticsLine>& lines)
{
    std::string none;
    // Without add this counts lines, not records: two 15779 lines for one record count as 2.
    return CountIn(lines, "15779 ", false, none);
}

// The lines of one key: how many, their ISSNs and record numbers (each
// followed by a blank, the empty ones left out).
struct TKeyLines {
    int Count = 0;
    std::string ISSNs;
    std::string RecordNumbers;
};

// The map keeps the keys sorted, which sets the order of GetKeys and of the report. Repeated ISSNs
// and record numbers stay in, in the order of the lines.
std::map<std::string, TKeyLines> GroupByKey(const std::vector<TDiagnosticsLine>& lines)
{
    std::map<std::string, TKeyLines> keys;
    for (const TDiagnosticsLine& line : lines) {
        TKeyLines& group = keys[line.Key];
        ++group.Count;
        if (!line.ISSN.empty()) group.ISSNs += line.ISSN + " ";
        if (!line.RecordNumber.empty()) group.RecordNumbers += line.RecordNumber + " ";
    }
    return keys;
}

std::string Message(const char* name) { return GetNewMessage(name); }

// A message with line breaks would otherwise fall apart into several lines of the file. "\r\n"
// becomes one blank, not two, and so does a lone "\r" or "\n".
std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += text[i];
        }
    }
    return line;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to start from and gives an empty
    // string.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Counter(const char* name, int64_t number) { return Message(name) + ": " + std::to_string(number) + kLineEnd; }

}  // namespace

std::string ImportSideFileName(const std::string& source, const std::string& extension)
{
    const size_t slash = source.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = source.rfind('.');
    // The last dot counts as an extension only if it stands inside the file name and not at its
    // start. With "log", "in/a.dat" gives "in/a.log", "in.d/a" gives "in.d/a.log" and ".dat" gives
    // ".dat.log".
    std::string name = dot != std::string::npos && dot > nameStart ? source.substr(0, dot + 1) + extension
                                                                    : source + "." + extension;
    // A source that already has this extension would be overwritten by its own side file, so
    // "a.log" becomes "a.log.log".
    if (name == source) name += "." + extension;
    return name;
}

// ---------------------------------------------------------------------------
// TImportDiagnostics

std::string TImportDiagnostics::GetFileName()
{
    return (std::filesystem::path(GetUserDataFolder()) / kDiagnosticsFile).string();
}

void TImportDiagnostics::Clear() { SaveTextToFile(GetFileName(), ""); }

std::string TImportDiagnostics::ValidationMarker() { return Message("ValidationMessageString"); }

std::string TImportDiagnostics::GetISSN(const TMARCRec* record)
{
    // Other kinds of record, and no record at all, give an empty ISSN; the line is then written
    // with nothing between "^" and "*".
    if (!record || record->GetRecordKind() != kRecordKindBib) return "";
    const TMARCTag* tag = record->FindTag(22, 0);
    return tag ? tag->GetSubfield('a', 0) : "";
}

// Writes nothing for a response without messages. The layout of the line has to stay in step with
// ParseLine and SearchTerm, which take it apart and look for its code.
void TImportDiagnostics::AppendResponse(const TExtendedServicesValidator& validator, const TMARCRec* record,
                                        int recordNumber)
{
    const std::vector<std::string>& messages = validator.GetMessages();
    if (messages.empty()) return;
    const std::vector<std::string>& codes = validator.GetMessageCodes();
    const std::string issn = OneLine(GetISSN(record));
    std::string text;
    for (size_t i = 0; i < messages.size(); ++i) {
        // Messages, codes and diagnostics are matched by index, but there may be more messages
        // than either of the others. A message without a diagnostic gets no marker, and one
        // without a code gets "000000", the code that Categories counts as a failure.
        const TXarDiagRec* diagnostic =
            static_cast<int>(i) < validator.GetDiagnosticCount() ? validator.GetDiagnostic(static_cast<int>(i)) : nullptr;
        const bool validation = diagnostic && TValidationDiagnosticFormatter::IsValidationDiagnostic(*diagnostic);
        text += (i < codes.size() ? codes[i] : std::string("000000")) + (validation ? ValidationMarker() : "") + " " +
                OneLine(messages[i]) + "^" + issn + "*" + std::to_string(recordNumber) + kLineEnd;
    }
    const std::string path = GetFileName();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) Clear();
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the check, so that an error while the last bytes are written out is noticed
    // too and ends in the exception.
    out.close();
    if (!out) throw EFileError("Cannot write " + path);
}

// Gives text for the caller to use and writes no file. Condition 5711 is picked for error states
// and 5710 otherwise; diagnostics with another condition are left out, so the result may be empty.
std::string TImportDiagnostics::FormatNotices(const TExtendedServicesValidator& validator, int recordNumber,
                                              const std::string* recordId, bool errorState)
{
    std::string text;
    const std::vector<std::string>& messages = validator.GetMessages();
    for (int i = 0; i < validator.GetDiagnosticCount() && i < static_cast<int>(messages.size()); ++i) {
        const TXarDiagRec* diagnostic = validator.GetDiagnostic(i);
        if (!diagnostic || diagnostic->GetCondition() != (errorState ? 5711 : 5710)) continue;
        const bool validation = TValidationDiagnosticFormatter::IsValidationDiagnostic(*diagnostic);
        text += (validation ? ValidationMarker() : "") + " " + messages[static_cast<size_t>(i)] + " " +
                Message("RecordNumberMessageString") + std::to_string(recordNumber) + " ";
        // A null recordId leaves the identifier out, but the line still ends properly.
        if (recordId) text += Message("BibIdMessage") + ": " + *recordId;
        text += kLineEnd;
    }
    return text;
}

std::vector<std::string> TImportDiagnostics::GetKeys()
{
    std::vector<std::string> keys;
    for (const auto& [key, group] : GroupByKey(ReadLines())) keys.push_back(key);
    return keys;
}

// The key has to match in full, unlike the search in CountRecords. What is found is added to the
// end of both strings, so a caller wanting one key alone passes empty ones. An unknown key returns
// 0 and leaves them unchanged.
int TImportDiagnostics::CollectByKey(const std::string& key, std::string& issns, std::string& recordNumbers)
{
    const std::map<std::string, TKeyLines> keys = GroupByKey(ReadLines());
    const auto found = keys.find(key);
    if (found == keys.end()) return 0;
    issns += found->second.ISSNs;
    recordNumbers += found->second.RecordNumbers;
    return found->second.Count;
}

// A set passed on from one call to the next with add keeps a record from being counted again under
// a second search text.
int TImportDiagnostics::CountRecords(const std::string& searchText, bool add, std::string& recordSet)
{
    return CountIn(ReadLines(), searchText, add, recordSet);
}

// ---------------------------------------------------------------------------
// TImportStatistics

int TImportStatistics::CountByNumber(int number, bool validation, std::string& recordSet)
{
    // A number loses its leading zeros on the way to text: 0 would search for "0" and not
    // "000000". Codes like that go through CountByCode.
    return CountCode(ReadLines(), std::to_string(number), validation, recordSet);
}

int TImportStatistics::CountByCode(const std::string& code, bool validation, std::string& recordSet)
{
    return CountCode(ReadLines(), code, validation, recordSet);
}

// This and the next three read the file anew at each call, so the result follows lines added since
// the last one.
int TImportStatistics::CountInvalidISSN() { return CountRules(ReadLines(), InvalidISSNRules()); }
int TImportStatistics::CountSuppressedCancelled() { return CountRules(ReadLines(), SuppressedCancelledRules()); }
int TImportStatistics::CountForbiddenCategorySwitch() { return CountRules(ReadLines(), ForbiddenCategorySwitchRules()); }
int TImportStatistics::CountSwitchedToCancelled() { return SwitchedToCancelled(ReadLines()); }

void TImportStatistics::CountCategories(int processed, int& newCount, int& errorSameCategory, int& sameCategory,
                                        int& switched)
{
    const TCategories categories = Categories(ReadLines(), processed);
    newCount = categories.New;
    errorSameCategory = categories.ErrorSameCategory;
    sameCategory = categories.SameCategory;
    switched = categories.Switched;
}

std::string TImportStatistics::GetReportFileName(bool isXMLImport)
{
    const TCatalogingRegistryInterface settings;
    // The two kinds of import keep their source file in separate settings. For the other kind, a
    // run that only validates gets "logv", so its report does not replace that of a real import.
    if (isXMLImport) return ImportSideFileName(settings.GetXMLImportFile(), "log");
    return ImportSideFileName(settings.GetOCLCImportExportFile(),
                              settings.GetImportValidateWithDatabaseOnly() ? "logv" : "log");
}

// Takes the general totals from the settings, so they have to be stored there before this is
// called. The whole text is built first and saved once at the end.
void TImportStatistics::WriteReport(bool isISSNRegister, const std::vector<std::string>& successes, bool isXMLImport,
                                    const std::vector<std::string>& duplicates,
                                    const std::vector<std::string>& errorStates)
{
    const TCatalogingRegistryInterface settings;
    // Read once for the whole report, so that all its counts rest on the same lines.
    const std::vector<TDiagnosticsLine> lines = ReadLines();
    std::string text;
    // The header.
    text += Message("ImportSourceFileMessage") + ": " +
            (isXMLImport ? settings.GetXMLImportFile() : settings.GetOCLCImportExportFile()) + kLineEnd;
    text += Message("DateTimeImportStartedMessage") + ": " +
            (isXMLImport ? settings.GetXMLImportDateTime() : settings.GetImportDateTime()) + kLineEnd;
    text += kBlankLine;
    // The counters.
    const int processed = isXMLImport ? settings.GetXMLImportRecordCount() : settings.GetOCLCImportRecordCount();
    text += Message("GlobalStatisticsMessage") + ":" + kLineEnd + kBlankLine;
    text += Counter("NumberOfRecordsProcessedMessage", processed);
    text += Counter("NumberOfRecordsSuccessfullySavedMessage",
                    isXMLImport ? settings.GetXMLImportSuccessCount() : settings.GetOCLCImportSuccessCount());
    text += Counter("NumberOfRecordsFailedByTessumMessage", isXMLImport ? settings.GetXMLImportFailedValidationCount()
                                                                        : settings.GetOCLCImportFailedValidationCount());
    text += Counter("NumberOfRecordsNotSavedMessage",
                    isXMLImport ? settings.GetXMLImportDatabaseErrorsCount() : settings.GetOCLCImportDatabaseErrorsCount());
    text += Counter("NumberOfRecordsWithoutDiagsMessage", isXMLImport ? settings.GetXMLImportSaveWithoutDiagnosticsCount()
                                                                      : settings.GetImportSaveWithoutDiagnosticsCount());
    text += Counter("NumberOfRecordsGoodWarning",
                    isXMLImport ? settings.GetXMLImportSuccessWarningCount() : settings.GetOCLCImportSuccessWarningCount());
    // These figures are counted from the diagnostics lines, apart from
    // NumberOfRecordsBadAndSuppressed, which comes from the settings.
    if (isISSNRegister) {
        const TCategories categories = Categories(lines, processed);
        // Starts with an empty set at each call, so a record can count under several of these
        // rules, unlike in CountRules.
        auto single = [&](int rule) {
            std::string recordSet;
            return CountCode(lines, std::to_string(rule), true, recordSet);
        };
        std::string notMapped;
        text += Counter("NumberOfRecordsNewCategory", categories.New);
        text += Counter("NumberOfRecordsSameCategory", categories.SameCategory);
        text += Counter("NumberOfRecordsErrorSameCategory", categories.ErrorSameCategory);
        text += Counter("NumberOfRecordsErrorNewCategory", categories.Switched);
        text += Counter("NumberOfRecordsInvalidISSN", CountRules(lines, InvalidISSNRules()));
        text += Counter("NumberOfRecords022NotInDB", CountCode(lines, "15763", false, notMapped));
        text += Counter("NumberOfRecordsSuppressedCancelled", CountRules(lines, SuppressedCancelledRules()));
        text += Counter("NumberOfRecordsBadAndSuppressed", settings.GetISSNImportDBErrorsSuppressed());
        text += "Number of records from the DB switched to cancelled due to 022$z: " +
                std::to_string(SwitchedToCancelled(lines)) + kLineEnd;
        text += Counter("NumberOfRecordsCenterDiscrepancy", single(290381));
        text += Counter("NumberOfRecordsCenterCountryBad", single(290377));
        text += Counter("NumberOfRecords222InDB", single(290374));
        text += Counter("NumberOfRecordsBadCatSwitch", CountRules(lines, ForbiddenCategorySwitchRules()));
    }
    text += kBlankLine;
    // The three lists.
    const std::pair<const std::vector<std::string>*, const char*> sections[] = {
        {&successes, "ImportSuccessfulHeader"}, {&errorStates, "ImportErrorStateHeader"}, {&duplicates, "ImportDuplicateHeader"}};
    // The heading is written for an empty list too, so the report has the same sections after each
    // import.
    for (const auto& [list, heading] : sections) {
        text += Message(heading) + ":" + kLineEnd + kBlankLine;
        // Entries may bring their own line end; trimming it first avoids a doubled one.
        for (const std::string& entry : *list) text += Trimmed(entry) + kLineEnd;
        text += kBlankLine;
    }
    // Every key, with its lines' ISSNs and record numbers.
    text += Message("DiagnosticsReceivedMessage") + ":" + kLineEnd;
    // Each group counts lines, so a record with the same message twice adds 2 and its number is
    // listed twice.
    for (const auto& [key, group] : GroupByKey(lines)) {
        text += kBlankLine;
        text += key + ": " + std::to_string(group.Count) + kLineEnd;
        text += Message("ISSNsMessage") + ": " + group.ISSNs + kLineEnd;
        text += Message("RecordNumbers") + ": " + group.RecordNumbers + kLineEnd;
    }
    SaveTextToFile(GetReportFileName(isXMLImport), text);
}

}  // namespace halvex
