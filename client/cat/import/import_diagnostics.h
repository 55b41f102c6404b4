#pragma once
// What the server said about each record of an import run, and the run's
// statistics report.
//
// The diagnostics file (the user's data folder, Catalog/ImportDiagnostics.dat)
// holds one line per message of every answer: the condition as six digits
// (000000 for a message that is no diagnostic), "(Validation)" for a
// validation diagnostic, a blank, the message text (line breaks as blanks),
// "^", the record's ISSN, "*" and the record's number in the run. A line is
// read from its end: the number after the last "*", the ISSN between the
// last "^" and it, the key all before that "^", so that a "^" or "*" in a
// message shifts nothing.
//
// The report is written beside the import's source file (its suffix
// replaced by "log", or "logv" for a validate-only outside-service run):
// the source and start time, the run's counters (with thirteen counters of
// the ISSN register for its record format), the records saved, put into the
// error state and found duplicate, and every distinct key with its count,
// ISSNs and record numbers.

#include <string>
#include <vector>

namespace halvex {

class TExtendedServicesValidator;
class TMARCRec;

// The file beside source that a run writes: source with the file name's
// suffix replaced by extension (added when it has none; a dot in a folder
// is never taken for one), and a further suffix when that would be source
// itself.
std::string ImportSideFileName(const std::string& source, const std::string& extension);

class TImportDiagnostics {
public:
    static std::string GetFileName();
    // An empty file (its folder made when missing).
    static void Clear();
    // The lines of one answer; nothing when it holds no message. record may
    // be nullptr (the XML import has none).
    static void AppendResponse(const TExtendedServicesValidator& validator, const TMARCRec* record, int recordNumber);
    // One notice per diagnostic 5711 (errorState) or 5710: the validation
    // marker, a blank, the message, a blank, "Record Number: ", the number, a
    // blank, then "Bib ID: " and the id when one is given; CR LF after each.
    static std::string FormatNotices(const TExtendedServicesValidator& validator, int recordNumber,
                                     const std::string* recordId, bool errorState);
    // The distinct keys of the file, sorted.
    static std::vector<std::string> GetKeys();
    // The lines of exactly that key: their count, and their ISSNs and record
    // numbers (the empty ones left out), each followed by a blank.
    static int CollectByKey(const std::string& key, std::string& issns, std::string& recordNumbers);
    // The records of the lines whose key holds searchText: each number not
    // yet in recordSet ("12 112 ", blank-delimited) counts once and, with
    // add, joins it; without add every such line counts.
    static int CountRecords(const std::string& searchText, bool add, std::string& recordSet);
    // 022 $a of a bibliographic record; empty otherwise.
    static std::string GetISSN(const TMARCRec* record);
    // The marker of validation diagnostics ("(Validation)").
    static std::string ValidationMarker();
};

class TImportStatistics {
public:
    // The report of the last run; the lists belong to the caller.
    static void WriteReport(bool isISSNRegister, const std::vector<std::string>& successes, bool isXMLImport,
                            const std::vector<std::string>& duplicates, const std::vector<std::string>& errorStates);
    static std::string GetReportFileName(bool isXMLImport);

    // The counting of the report, over the diagnostics file: the records of
    // every key that holds the code (a rule's number, or "000000") followed
    // by the validation marker or, without validation, a blank; recordSet
    // gathers their record numbers. The rule lists share one set, so that a
    // record counts once.
    static int CountByNumber(int number, bool validation, std::string& recordSet);
    static int CountByCode(const std::string& code, bool validation, std::string& recordSet);
    static int CountInvalidISSN();
    static int CountSuppressedCancelled();
    static int CountForbiddenCategorySwitch();
    // From the records whose category changed (15778) and those that failed
    // (000000): New, Failed - Switched, processed - Failed - New, Switched.
    static void CountCategories(int processed, int& newCount, int& errorSameCategory, int& sameCategory,
                                int& switched);
    // Every line of 15779 with a record number, repeats included.
    static int CountSwitchedToCancelled();
};

}  // namespace halvex
