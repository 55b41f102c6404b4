/*
 * Finds records in a growing ISO 2709 file by their terminators and turns one at a time into a
 * MARC 21 record. FindRecordPosition, CountRecords and DescribeDamage share one index of record
 * bounds, which ScanTo extends and EndChunk fills; it serves one path at a time. ReadRecord takes
 * a position from that index, has DescribeDamage check the bytes, then loads the record directly
 * or by way of the external converter. Character set conversion is a separate call on the record
 * read.
 */
#include "client/cat/import/export_file_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "client/cat/editor/record_validation.h"
#include "client/cat/record_updates.h"
#include "client/charset/record_converter.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/charset_table.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/private_folder.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr char kRecordTerminator = '\x1D';
constexpr const char* kShippedConverter = "halvex-convert";

// Record stays empty in what this builds, also for roRead: ConvertWithUSEMARCON leaves its result
// in the output file, and ReadRecord loads it from there.
TExportRecord Outcome(TReadOutcome outcome, std::string reason = "")
{
    TExportRecord result;
    result.Outcome = outcome;
    result.Reason = std::move(reason);
    return result;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

TExportFileReader::TExportFileReader(TMessageText text) : text_(std::move(text)) {}

// Defaulted here, where TPrivateFolder and TUTF8Converter are complete types; the header only
// declares them, and unique_ptr cannot delete an incomplete type.
TExportFileReader::~TExportFileReader() = default;

std::int64_t TExportFileReader::GetFileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

namespace {

// The number that count digits at offset give; -1 when they are not all
// digits or the bytes end first.
std::int64_t Digits(const std::string& bytes, size_t offset, size_t count)
{
    if (offset + count > bytes.size()) return -1;
    std::int64_t number = 0;
    for (size_t i = offset; i < offset + count; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return -1;
        number = number * 10 + (bytes[i] - '0');
    }
    return number;
}

// The record length that a leader at offset gives.
std::int64_t LeaderLength(const std::string& bytes, size_t offset) { return Digits(bytes, offset, 5); }

// A whole record begins at offset and ends with the chunk's terminator: its
// leader gives that length and its directory ends where its base address
// says.
bool IsRecordToTheEnd(const std::string& chunk, size_t offset)
{
    const std::int64_t length = LeaderLength(chunk, offset);
    if (length < 25 || offset + static_cast<size_t>(length) != chunk.size()) return false;
    // With one 12-byte directory entry the base address is 24 + 12 + 1 = 37, and the byte before
    // it, at 36, must be the 0x1E that closes the directory. The test base < length keeps that
    // look inside the chunk.
    const std::int64_t base = Digits(chunk, offset + 12, 5);
    return base > 24 && base < length && chunk[offset + static_cast<size_t>(base) - 1] == '\x1E';
}

// Counts the control bytes and spaces at the front, such as line breaks between records:
// "\r\n00123" gives 2. Without the cast a byte above 0x7F could be negative and pass as fill. A
// string of nothing else gives its whole size.
size_t LeadingFill(const std::string& bytes)
{
    size_t skip = 0;
    while (skip < bytes.size() && static_cast<unsigned char>(bytes[skip]) < '!') ++skip;
    return skip;
}

}  // namespace

// Called with chunk_ holding the bytes from chunkStart_ to scanned_. It keeps starts_ and ends_ at
// the same length, each record beginning where the one before it ended.
void TExportFileReader::EndChunk()
{
    // A record cut short loses its terminator, so its chunk runs on through
    // the next record: that record is found by its own leader, whose length
    // ends exactly at the terminator, and the cut one ends where it begins.
    const size_t skip = LeadingFill(chunk_);
    if (!IsRecordToTheEnd(chunk_, skip))
        for (size_t p = skip + 1; p + 25 <= chunk_.size(); ++p)
            if (chunk_[p] >= '0' && chunk_[p] <= '9' && IsRecordToTheEnd(chunk_, p)) {
                // With chunkStart_ 1000 and a chunk of 800 bytes whose leader at 300 gives 500,
                // 300 + 500 = 800 fits: the cut record becomes 1000 to 1300, and the lines after
                // the loop add 1300 to 1800.
                starts_.push_back(chunkStart_);
                ends_.push_back(chunkStart_ + static_cast<std::int64_t>(p));
                chunkStart_ += static_cast<std::int64_t>(p);
                break;
            }
    starts_.push_back(chunkStart_);
    ends_.push_back(scanned_);
    chunkStart_ = scanned_;
    chunk_.clear();
}

void TExportFileReader::ScanTo(const std::string& path, std::int64_t n, std::int64_t size)
{
    if (path != path_ || size < scanned_) {
        path_ = path;
        starts_.clear();
        ends_.clear();
        chunk_.clear();
        chunkStart_ = 0;
        scanned_ = 0;
    }
    if (static_cast<std::int64_t>(ends_.size()) >= n || scanned_ >= size) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.seekg(scanned_);
    std::vector<char> buffer(1 << 16);
    while (static_cast<std::int64_t>(ends_.size()) < n) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read of a file usually comes up short and sets the stream's fail state, but
        // gcount still gives its bytes; the read after that gives 0 and ends the loop.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        const char* from = buffer.data();
        const char* const last = buffer.data() + got;
        while (from < last) {
            const void* found = std::memchr(from, kRecordTerminator, static_cast<size_t>(last - from));
            const char* to = found ? static_cast<const char*>(found) + 1 : last;
            chunk_.append(from, to);
            // Moves on before EndChunk, which takes scanned_ as the end of the record. Bytes after
            // the last terminator stay in chunk_, and the next scan goes on behind them.
            scanned_ += to - from;
            if (found) EndChunk();
            from = to;
        }
    }
}

std::int64_t TExportFileReader::FindRecordPosition(const std::string& path, std::int64_t n)
{
    const std::int64_t size = GetFileSize(path);
    if (size < 0 || n < 0) return -1;
    ScanTo(path, n, size);
    // Record n begins where the n records before it end, so n known ends are enough. With three
    // ended records, 0 to 2 come from starts_, 3 is the unfinished tail if there are bytes there,
    // and 4 gives -1.
    const auto known = static_cast<std::int64_t>(ends_.size());
    if (n < known) return starts_[static_cast<size_t>(n)];
    if (n > known) return -1;
    // Nothing after the last terminator: no record n.
    return chunkStart_ < std::max(size, scanned_) ? chunkStart_ : -1;
}

std::string TExportFileReader::DescribeDamage(const std::string& path, std::int64_t position)
{
    const std::int64_t size = GetFileSize(path);
    if (size < 0) return "";
    // Scans only when no known end lies beyond position; the unreachable count makes ScanTo go on
    // to the end of the file.
    if (path != path_ || ends_.empty() || ends_.back() <= position) ScanTo(path, std::numeric_limits<std::int64_t>::max(), size);
    const auto at = std::lower_bound(starts_.begin(), starts_.end(), position);
    // The record after the last terminator is still being written.
    if (at == starts_.end() || *at != position) return "";
    const std::int64_t end = ends_[static_cast<size_t>(at - starts_.begin())];
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(end - position), '\0');
    in.seekg(position);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    const size_t skip = LeadingFill(bytes);
    const std::int64_t length = LeaderLength(bytes, skip);
    // The record's own bytes: what fills the gap to the next record (line
    // breaks, a terminator) is not the record's.
    size_t own = bytes.size();
    while (own > skip && static_cast<unsigned char>(bytes[own - 1]) < '!') --own;
    const auto held = static_cast<std::int64_t>(own - skip);
    // A leader that is no number is the record reader's to describe; a
    // record shorter than the bytes held is read by its own length.
    if (length <= static_cast<std::int64_t>(bytes.size() - skip)) return "";
    std::string reason = text_("DamagedRecordMessageString") + " its leader gives " + std::to_string(length) +
                         " bytes, " + std::to_string(held) + " come before the next record";
    // Where the directory's entries point: past the bytes held, or the
    // directory itself cut short.
    const std::int64_t base = Digits(bytes, skip + 12, 5);
    bool pastData = base > held;
    // A directory entry is 12 bytes: tag 3, length 4, start 5, the start counted from the base
    // address. With 300 bytes held and base 61, an entry of length 100 at start 200 ends at 361
    // and so points past the data. The loop ends at 0x1E or at the first such entry; running off
    // the bytes held counts as one, so it cannot go on for ever.
    for (size_t entry = skip + 24; !pastData && base > 0; entry += 12) {
        if (entry < own && bytes[entry] == '\x1E') break;
        const std::int64_t fieldLength = Digits(bytes, entry + 3, 4);
        const std::int64_t fieldStart = Digits(bytes, entry + 7, 5);
        pastData = entry + 12 > own || fieldLength < 0 || fieldStart < 0 || base + fieldStart + fieldLength > held;
    }
    if (pastData) reason += "; its directory points past its data";
    return reason + ".";
}

std::int64_t TExportFileReader::CountRecords(const std::string& path)
{
    const std::int64_t size = GetFileSize(path);
    if (size < 0) return 0;
    ScanTo(path, std::numeric_limits<std::int64_t>::max(), size);
    return static_cast<std::int64_t>(ends_.size());
}

std::string TExportFileReader::GetConverterPath() const
{
    const std::string configured = TCatalogingRegistryInterface().GetUSEMARCONLocation();
    return configured.empty() ? FindShippedProgram(kShippedConverter, "converter") : configured;
}

std::string TExportFileReader::GetRuleFileName(int format)
{
    switch (format) {
    case kImportFormatUNIMARC: return "USEMARCON/UnimarcToMARC21/UnimarcToMARC21.ini";
    case kImportFormatISSN: return "USEMARCON/ISSNMARCToMARC21/ISSNMARCToMARC21.ini";
    default: return "";
    }
}

TValidatorRun TExportFileReader::RunAndWait(const std::vector<std::string>& argv) const
{
    return RunValidator(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()), timeLimitMs_);
}

TExportRecord TExportFileReader::ConvertWithUSEMARCON(int format, const std::string& input, const std::string& output)
{
    const std::string rules = GetRuleFileName(format);
    if (rules.empty()) return Outcome(TReadOutcome::roStopped);
    const std::string missing = text_("FileMissingMessageString") + " ";
    const std::string program = GetConverterPath();
    // What is missing here would be missing for the next record too, so the outcome is roStopped
    // and not a skip repeated for one record after another.
    if (!IsRegularFile(program)) return Outcome(TReadOutcome::roStopped, missing + (program.empty() ? kShippedConverter : program));
    const std::optional<std::string> ruleFile =
        ruleFolder_.empty() ? ResolveDataPath(rules) : ResolveCaseInsensitive(ruleFolder_, rules);
    if (!ruleFile || !IsRegularFile(*ruleFile))
        return Outcome(TReadOutcome::roStopped,
                       missing + (ruleFolder_.empty() ? DescribeDataPath(rules) : ruleFolder_ + "/" + rules));
    const TValidatorRun run = RunAndWait({program, *ruleFile, input, output});
    if (!run.Started) return Outcome(TReadOutcome::roStopped, program + ": " + run.Error);
    // Tested before Signalled, so that a converter killed at the time limit is reported as timed
    // out and not as failed with -1.
    if (run.TimedOut) return Outcome(TReadOutcome::roSkipped, text_("ConverterTimedOutMessageString"));
    if (run.Signalled || run.ExitCode != 0)
        return Outcome(TReadOutcome::roSkipped,
                       text_("ConverterFailedMessageString") + " " + std::to_string(run.Signalled ? -1 : run.ExitCode));
    if (!IsRegularFile(output)) return Outcome(TReadOutcome::roSkipped, text_("ConverterNoOutputMessageString"));
    return Outcome(TReadOutcome::roRead);
}

TExportRecord TExportFileReader::ReadRecord(const std::string& path, std::int64_t position, int format)
{
    TExportRecord result;
    try {
        const std::string damage = DescribeDamage(path, position);
        if (!damage.empty()) return Outcome(TReadOutcome::roSkipped, damage);
        if (format == kImportFormatMARC21) {
            result.Record = TMARCRecFactory::LoadRecordFromFile(path, position);
        } else {
            if (GetRuleFileName(format).empty()) return Outcome(TReadOutcome::roStopped);
            const std::string raw = TMARCRecFactory::ReadRawRecord(path, position);
            if (!folder_) folder_ = std::make_unique<TPrivateFolder>("halvex-convert");
            if (folder_->Path().empty()) {
                // errno is read before the folder object is destroyed, which could change it.
                // Dropping the object lets the next call try again.
                const std::string why = std::strerror(errno);
                folder_.reset();
                return Outcome(TReadOutcome::roStopped, "Cannot create a folder for the record converter: " + why);
            }
            const std::string input = folder_->Path() + "/Input.rec";
            const std::string output = folder_->Path() + "/Output.rec";
            SaveTextToFile(input, raw);
            std::error_code error;
            std::filesystem::remove(output, error);
            TExportRecord converted = ConvertWithUSEMARCON(format, input, output);
            if (converted.Outcome != TReadOutcome::roRead) return converted;
            result.Record = TMARCRecFactory::LoadRecordFromFile(output, 0);
        }
    } catch (const EAssertionFailed&) {
        // Handlers are tried in order, so this one has to come first: a failed assertion is passed
        // on to the caller and does not become a skipped record.
        throw;
    } catch (const std::exception& e) {
        return Outcome(TReadOutcome::roSkipped, e.what());
    }
    TMARCRec& record = *result.Record;
    // For a converted record too the source is the file the user named, not Output.rec, from which
    // it was loaded.
    record.SetSourceFileName(path);
    // The record goes to the server or an editor, never back into the file
    // it came from.
    record.SetFileName("");
    record.SetInFile(false);
    record.SetSavedToFile(false);
    if (record.GetRecordKind() == kRecordKindPatron && TPatronFormatFlag::IsSet())
        return Outcome(TReadOutcome::roSkipped, text_("CannotImportPatronRecords"));
    result.Outcome = TReadOutcome::roRead;
    return result;
}

void TExportFileReader::ConvertCharacterSet(TMARCRec& record, int code)
{
    if (!converter_) converter_ = std::make_unique<TUTF8Converter>();
    ConvertRecord(*converter_, code, true, &record);
}

// The index and the character set converter stay. A later conversion makes a new folder, since
// ReadRecord creates one whenever folder_ is null.
void TExportFileReader::EndRun() { folder_.reset(); }

}  // namespace halvex
