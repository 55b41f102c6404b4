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

TExportFileReader::~TExportFileReader() = default;

std::int64_t TExportFileReader::GetFileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

void TExportFileReader::ScanTo(const std::string& path, std::int64_t n, std::int64_t size)
{
    if (path != path_ || size < scanned_) {
        path_ = path;
        ends_.clear();
        scanned_ = 0;
    }
    if (static_cast<std::int64_t>(ends_.size()) >= n || scanned_ >= size) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.seekg(scanned_);
    std::vector<char> buffer(1 << 16);
    while (static_cast<std::int64_t>(ends_.size()) < n) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        for (std::streamsize i = 0; i < got; ++i)
            if (buffer[static_cast<size_t>(i)] == kRecordTerminator) ends_.push_back(scanned_ + i + 1);
        scanned_ += got;
    }
}

std::int64_t TExportFileReader::FindRecordPosition(const std::string& path, std::int64_t n)
{
    const std::int64_t size = GetFileSize(path);
    if (size < 0 || n < 0) return -1;
    ScanTo(path, n, size);
    if (static_cast<std::int64_t>(ends_.size()) < n) return -1;
    const std::int64_t position = n == 0 ? 0 : ends_[static_cast<size_t>(n - 1)];
    // Nothing after the n-th terminator: no record n.
    return position < std::max(size, scanned_) ? position : -1;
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
    if (!IsRegularFile(program)) return Outcome(TReadOutcome::roStopped, missing + (program.empty() ? kShippedConverter : program));
    const std::optional<std::string> ruleFile =
        ruleFolder_.empty() ? ResolveDataPath(rules) : ResolveCaseInsensitive(ruleFolder_, rules);
    if (!ruleFile || !IsRegularFile(*ruleFile))
        return Outcome(TReadOutcome::roStopped,
                       missing + (ruleFolder_.empty() ? DescribeDataPath(rules) : ruleFolder_ + "/" + rules));
    const TValidatorRun run = RunAndWait({program, *ruleFile, input, output});
    if (!run.Started) return Outcome(TReadOutcome::roStopped, program + ": " + run.Error);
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
        if (format == kImportFormatMARC21) {
            result.Record = TMARCRecFactory::LoadRecordFromFile(path, position);
        } else {
            if (GetRuleFileName(format).empty()) return Outcome(TReadOutcome::roStopped);
            const std::string raw = TMARCRecFactory::ReadRawRecord(path, position);
            if (!folder_) folder_ = std::make_unique<TPrivateFolder>("halvex-convert");
            if (folder_->Path().empty()) {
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
        throw;
    } catch (const std::exception& e) {
        return Outcome(TReadOutcome::roSkipped, e.what());
    }
    TMARCRec& record = *result.Record;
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

void TExportFileReader::EndRun() { folder_.reset(); }

}  // namespace halvex
