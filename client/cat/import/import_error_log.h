#pragma once
// The error log of an import run: every record the server said something
// about, beside the import's source file (its suffix replaced by "err", or
// "errv" for a validate-only outside-service run). The log is written anew
// by each run and opened with its first entry: a run without messages
// leaves an older log untouched.
//
// An entry: "ISSN: " and the record's ISSN (only when the run has the
// record), "Record Number: " and the number, "Diagnostics:", one line per
// message (the condition as six digits, "(Validation)" for a validation
// diagnostic, ": " and the text), the record's dump (when the run has it),
// 80 hyphens and a line of one blank.

#include <fstream>
#include <string>
#include <vector>

namespace halvex {

class TExtendedServicesValidator;
class TMARCRec;

class TImportErrorLog {
public:
    explicit TImportErrorLog(bool isXMLImport) : IsXMLImport(isXMLImport) {}
    ~TImportErrorLog();
    TImportErrorLog(const TImportErrorLog&) = delete;
    TImportErrorLog& operator=(const TImportErrorLog&) = delete;

    // One entry; the log is opened first when it is not. A log that cannot
    // be opened raises once (the run shows it) and is then left off.
    void LogResponse(const TExtendedServicesValidator& validator, const TMARCRec* record, int recordNumber);
    // An entry for a record that could not be read or converted: the reason
    // as a message of condition 000000; record may be nullptr.
    void LogRecordProblem(const std::string& reason, const TMARCRec* record, int recordNumber);
    void CloseLog();
    // An empty file at GetFileName() with the header.
    void Open();

    std::string GetFileName() const;
    bool IsOpened() const { return Opened; }
    // The leader line ("LDR", six blanks, the leader) and one line per field
    // in display order: the tag as three digits, a blank, each indicator
    // right-aligned in two places, a blank, and the field's data (a raw
    // field with a display type: the type and a blank first).
    static std::vector<std::string> DumpRecord(const TMARCRec& record);
    static std::string GetISSN(const TMARCRec* record);

private:
    void LogEntry(const TMARCRec* record, int recordNumber, const std::vector<std::string>& lines);
    void Write(const std::string& text);

    bool Opened = false;
    bool Failed = false;
    bool IsXMLImport;
    std::ofstream File;
};

}  // namespace halvex
