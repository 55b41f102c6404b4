/*
 * Writes the error log of an import run, one block of text per record. LogResponse and
 * LogRecordProblem turn their input into message lines and hand them to LogEntry, which opens the
 * log on first use, adds the record's dump and passes the finished block to Write. The settings
 * supply the source file, from which the log's name is derived, and the start time for the header.
 * Opened and Failed carry the state between calls: after a failed opening, later entries are
 * dropped silently.
 */
#include "client/cat/import/import_error_log.h"

#include <cstdio>

#include "client/cat/import/import_diagnostics.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kLogLineEnd = "\r\n";

// Pads on the left with blanks, so "1" in width 2 becomes " 1". Longer text comes back uncut, and
// testing the size first keeps the unsigned subtraction from wrapping.
std::string RightAligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

TImportErrorLog::~TImportErrorLog() { CloseLog(); }

// The name is worked out from the current settings at each call, for example records.xml gives
// records.err. The open stream does not follow a later change of the settings.
std::string TImportErrorLog::GetFileName() const
{
    const TCatalogingRegistryInterface settings;
    if (IsXMLImport) return ImportSideFileName(settings.GetXMLImportFile(), "err");
    return ImportSideFileName(settings.GetOCLCImportExportFile(),
                              settings.GetImportValidateWithDatabaseOnly() ? "errv" : "err");
}

std::string TImportErrorLog::GetISSN(const TMARCRec* record) { return TImportDiagnostics::GetISSN(record); }

void TImportErrorLog::Open()
{
    const TCatalogingRegistryInterface settings;
    const std::string path = GetFileName();
    // Emptying the file first removes the entries of an earlier run, since the append mode below
    // would keep them.
    SaveTextToFile(path, "");
    File.open(path, std::ios::binary | std::ios::app);
    if (!File) throw EFileError("Cannot open " + path);
    Opened = true;
    Write(GetNewMessage("ImportSourceFileMessage") + ": " +
          (IsXMLImport ? settings.GetXMLImportFile() : settings.GetOCLCImportExportFile()) + kLogLineEnd +
          GetNewMessage("DateTimeImportStartedMessage") + ": " +
          (IsXMLImport ? settings.GetXMLImportDateTime() : settings.GetImportDateTime()) + kLogLineEnd + " " + kLogLineEnd);
}

// Opened stays true, so a later entry would not reopen the file and its Write would throw. Close
// only after the last entry.
void TImportErrorLog::CloseLog()
{
    if (File.is_open()) File.close();
}

void TImportErrorLog::Write(const std::string& text)
{
    File.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing after each block brings a write error to light at the entry that caused it and
    // leaves little in the buffer if the program ends early.
    File.flush();
    if (!File) throw EFileError("Cannot write " + GetFileName());
}

void TImportErrorLog::LogResponse(const TExtendedServicesValidator& validator, const TMARCRec* record,
                                  int recordNumber)
{
    std::vector<std::string> lines;
    const std::vector<std::string>& messages = validator.GetMessages();
    const std::vector<std::string>& codes = validator.GetMessageCodes();
    // Messages and diagnostics share their index from 0, but there may be more messages than
    // diagnostics. With three messages and two diagnostics, the third gets a null diagnostic and
    // therefore no validation marker.
    for (size_t i = 0; i < messages.size(); ++i) {
        const TXarDiagRec* diagnostic =
            static_cast<int>(i) < validator.GetDiagnosticCount() ? validator.GetDiagnostic(static_cast<int>(i)) : nullptr;
        const bool validation = diagnostic && TValidationDiagnosticFormatter::IsValidationDiagnostic(*diagnostic);
        // A message without a code of its own falls back to 000000, the condition used for text
        // that is no diagnostic.
        lines.push_back((i < codes.size() ? codes[i] : std::string("000000")) +
                        (validation ? TImportDiagnostics::ValidationMarker() : "") + ": " + messages[i]);
    }
    LogEntry(record, recordNumber, lines);
}

void TImportErrorLog::LogRecordProblem(const std::string& reason, const TMARCRec* record, int recordNumber)
{
    LogEntry(record, recordNumber, {"000000: " + reason});
}

void TImportErrorLog::LogEntry(const TMARCRec* record, int recordNumber, const std::vector<std::string>& lines)
{
    if (Failed) return;
    if (!Opened) {
        try {
            Open();
        } catch (...) {
            // Set before the exception goes on, so the caller sees the failure once and the check
            // at the top turns every later entry into a no-op.
            Failed = true;
            CloseLog();
            throw;
        }
    }
    std::string entry;
    if (!IsXMLImport) entry += "ISSN: " + GetISSN(record) + kLogLineEnd;
    entry += "Record Number: " + std::to_string(recordNumber) + kLogLineEnd;
    entry += std::string("Diagnostics:") + kLogLineEnd;
    for (const std::string& line : lines) entry += line + kLogLineEnd;
    if (!IsXMLImport && record)
        for (const std::string& line : DumpRecord(*record)) entry += line + kLogLineEnd;
    entry += std::string(80, '-') + kLogLineEnd + " " + kLogLineEnd;
    // The block goes out in one call, after the dump has been built, so an exception while dumping
    // leaves no half entry in the log.
    Write(entry);
}

std::vector<std::string> TImportErrorLog::DumpRecord(const TMARCRec& record)
{
    std::vector<std::string> lines;
    lines.push_back(TMARCRec::GetLeaderAbbreviation() + "      " + record.GetLeader());
    std::vector<TMARCTag*> tags;
    TOvelSortAdapter::GetTagsInSortOrder(record, tags);
    for (const TMARCTag* tag : tags) {
        char number[16];
        // Zero padding keeps the tags in one column: 22 is written as "022".
        std::snprintf(number, sizeof number, "%03d", tag->GetTagNumber());
        // For tag 245 with the indicators "0" and "0" this gives "245  0 0 ", and the data
        // follows.
        std::string line = std::string(number) + " " + RightAligned(tag->GetIndicator1(), 2) +
                           RightAligned(tag->GetIndicator2(), 2) + " ";
        // Only fields of this class have a display type; for the others the cast yields null and
        // the data follows the indicators directly.
        if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag)) line += std::string(1, typed->GetDisplayType()) + " ";
        line += tag->GetData();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace halvex
