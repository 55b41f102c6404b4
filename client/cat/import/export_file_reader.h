#pragma once
// Reading the records of an outside cataloguing service's export file, which
// the service's client keeps appending to: records by their number in the
// file (from 0), read one at a time, UNIMARC and ISSN MARC records turned
// into MARC 21 by the record converter first.
//
// Record positions are kept from one look to the next: the file is read as
// bytes from where the last look ended, the offset after each record
// terminator (0x1D) noted; a file shorter than what was read (cleared or
// replaced) is read again from its start. A record cut short (its leader
// gives more bytes than come before the next terminator) is a record of its
// own when a whole record follows it before that terminator: the cut one is
// reported as damaged and the next one read, not lost with it.
//
// The converter is the program of the setting "USEMARCONLocation", else the
// halvex-convert installed with the client, started as CONVERTER RULES
// INPUT OUTPUT from an argument vector (no shell). The input and output
// records lie in a private folder of the run (mode 0700, made at the first
// conversion, removed by EndRun); the output is removed before each record;
// a converter still running after the time limit (60 seconds) is killed;
// one that ends with a non-zero status or writes no record fails that
// record with the reason, so a failed conversion never hands on the record
// before it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;
class TPrivateFolder;
class TUTF8Converter;
struct TValidatorRun;

// "ImportRecordFormat".
inline constexpr int kImportFormatISSN = 0;
inline constexpr int kImportFormatMARC21 = 1;
inline constexpr int kImportFormatUNIMARC = 2;

// What reading one record gave.
enum class TReadOutcome {
    roRead,
    // This record cannot be imported (a broken record, a conversion that
    // failed for it, a refused patron record): Reason says why; the next
    // records may be.
    roSkipped,
    // No record can be (no converter or rule file, no format that has
    // rules): Reason is the message to show, empty for none.
    roStopped,
};
struct TExportRecord {
    TReadOutcome Outcome = TReadOutcome::roStopped;
    TPartialPtr<TMARCRec> Record;
    std::string Reason;
};

class TExportFileReader {
public:
    // The import window's texts by message name: "FileMissingMessageString",
    // "CannotImportPatronRecords" and the converter's failures
    // ("ConverterFailedMessageString", "ConverterTimedOutMessageString",
    // "ConverterNoOutputMessageString").
    using TMessageText = std::function<std::string(const char* name)>;
    explicit TExportFileReader(TMessageText text);
    ~TExportFileReader();
    TExportFileReader(const TExportFileReader&) = delete;
    TExportFileReader& operator=(const TExportFileReader&) = delete;

    // The byte position where record n begins; -1 when the file is missing,
    // ends before n records or right after the n-th (there is no record n).
    std::int64_t FindRecordPosition(const std::string& path, std::int64_t n);
    // The records in the file that have their terminator, a cut one
    // counted on its own (0 when it is missing).
    std::int64_t CountRecords(const std::string& path);
    // Its size in bytes; -1 when it is missing.
    static std::int64_t GetFileSize(const std::string& path);

    // The record at position as a MARC 21 record the caller owns, converted
    // first for format 0 or 2; its source file is path. A patron record is
    // refused while the server keeps patrons in its own format (general
    // parameter 185).
    TExportRecord ReadRecord(const std::string& path, std::int64_t position, int format);
    // Converts input to output by the rules of format (0 or 2). roRead when
    // output holds the converted record.
    TExportRecord ConvertWithUSEMARCON(int format, const std::string& input, const std::string& output);
    // Runs argv under the time limit; the run's outcome.
    TValidatorRun RunAndWait(const std::vector<std::string>& argv) const;
    // The record's text converted to UTF-8 from the character set code.
    void ConvertCharacterSet(TMARCRec& record, int code);

    // The run ended: its private folder goes.
    void EndRun();

    // The converter's path (empty when none is found) and a format's rule
    // file (empty when it has none or the file is missing).
    std::string GetConverterPath() const;
    static std::string GetRuleFileName(int format);
    // Rule files looked up below folder alone, not in the data folders
    // (empty: the data folders again).
    void SetRuleFolder(const std::string& folder) { ruleFolder_ = folder; }
    int GetTimeLimit() const { return timeLimitMs_; }
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }

private:
    // Reads on until n records are known or the file ends.
    void ScanTo(const std::string& path, std::int64_t n, std::int64_t size);
    // The bytes up to a terminator are read: their records are known.
    void EndChunk();
    // Why the record at position cannot be read as it stands: its leader
    // gives more bytes than come before the next record. Empty when it can.
    std::string DescribeDamage(const std::string& path, std::int64_t position);

    TMessageText text_;
    std::string path_;
    // Where each record whose end is known begins and ends.
    std::vector<std::int64_t> starts_;
    std::vector<std::int64_t> ends_;
    std::string chunk_;  // the bytes read since the last terminator
    std::int64_t chunkStart_ = 0;
    std::int64_t scanned_ = 0;
    std::unique_ptr<TPrivateFolder> folder_;
    std::unique_ptr<TUTF8Converter> converter_;
    std::string ruleFolder_;
    int timeLimitMs_ = 60000;
};

}  // namespace halvex
