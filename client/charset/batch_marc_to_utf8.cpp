/*
 * Converts a list of ISO 2709 files one after another. Execute first checks that the set has a
 * mapping that loads; ConvertFile then indexes an input, picks a free output name and takes each
 * record through loading and conversion into a temporary file. The claimed list lasts for the
 * whole batch: it starts as the inputs, grows with each output and decides which names are free. A
 * result is added only after its file is in place, so GetReport covers the finished files even
 * when Execute threw.
 */
#include "client/charset/batch_marc_to_utf8.h"
#include "client/protocol/records/catalogue/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/charset/record_converter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/charset_table.h"

namespace halvex {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kLeaderLength = 24;

std::string ReadWholeFile(const std::string& fileName) {
    std::error_code ec;
    std::ifstream in(fileName, std::ios::binary);
    // On POSIX systems a directory can be opened for reading, so the stream's state alone would
    // not refuse one.
    if (!fs::is_regular_file(fileName, ec) || !in)
        throw EBatchConversionError("The file \"" + fileName + "\" cannot be read.");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EBatchConversionError("The file \"" + fileName + "\" cannot be read.");
    return data;
}

// One spelling per file, so that two names of one file compare equal.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return path;
    // weakly_canonical resolves links in the part of the path that exists and only normalises the
    // rest, so an output not yet written can be compared too.
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : canonical).string();
}

// Spelling alone misses hard links, so two existing files are also compared by identity. An error
// in these checks counts as different files.
bool SameFile(const std::string& a, const std::string& b) {
    if (Canonical(a) == Canonical(b)) return true;
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec;
}

bool Claimed(const std::vector<std::string>& claimed, const std::string& path) {
    for (const std::string& other : claimed)
        if (SameFile(other, path)) return true;
    return false;
}

std::string SetName(int number) {
    std::string name = TCharSetConverter::GetCharacterSetName(number);
    return name.empty() ? std::to_string(number) : name;
}

// The temporary output: created beside the final file, so the rename that
// puts it in place never crosses a file system.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& finalPath) {
        fs::path target(finalPath);
        fs::path folder = target.parent_path();
        // For "/data/a.UTF" the pattern is "/data/.a.UTF.XXXXXX"; mkstemp replaces the X's in
        // place, so pattern holds the real name afterwards.
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw EBatchConversionError("The file \"" + finalPath + "\" cannot be written.");
        ::close(fd);
        path_ = pattern;
        out_.open(path_, std::ios::binary | std::ios::trunc);
        if (!out_) throw EBatchConversionError("The file \"" + finalPath + "\" cannot be written.");
    }
    // Commit clears path_, so only a file that was not put in place is removed here.
    ~TTemporaryFile() {
        if (path_.empty()) return;
        out_.close();
        std::error_code ec;
        fs::remove(path_, ec);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    void Write(const std::string& text) { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }

    // Puts the file in place with the permissions a new file gets.
    void Commit(const std::string& finalPath) {
        out_.close();
        // Write checks nothing itself: a failed write or a failed flush on closing leaves its mark
        // on the stream, and this one test catches both before the rename.
        if (out_.fail()) throw EBatchConversionError("The file \"" + finalPath + "\" cannot be written.");
        // The mask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 the file goes from mkstemp's 0600 to 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(path_.c_str(), 0666 & ~mask);
        std::error_code ec;
        fs::rename(path_, finalPath, ec);
        if (ec) throw EBatchConversionError("The file \"" + finalPath + "\" cannot be written.");
        path_.clear();
    }

private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace

TBatchMARCToUTF8::TBatchMARCToUTF8() : converter_(std::make_unique<TUTF8Converter>()) {}
// Defined here because deleting the converter needs its complete type, which the header only
// declares forward.
TBatchMARCToUTF8::~TBatchMARCToUTF8() = default;

bool TBatchMARCToUTF8::IsUTF8Set(int number) { return number == 6 || number == 28 || number == 29; }

std::vector<std::int64_t> TBatchMARCToUTF8::IndexRecords(std::string_view data) {
    std::vector<std::int64_t> offsets;
    const std::int64_t size = static_cast<std::int64_t>(data.size());
    std::int64_t pos = 0;
    while (pos < size) {
        // Blanks, line ends and stray terminators between records are skipped,
        // as the record reader skips them.
        while (pos < size && static_cast<unsigned char>(data[static_cast<size_t>(pos)]) <= ' ') ++pos;
        if (pos >= size) break;
        const std::string_view head = data.substr(static_cast<size_t>(pos), 5);
        const std::int64_t length = LeaderRecordLength(head);
        // A length that does not move past a leader would never let the index
        // end; one past the end means a cut record.
        if (length < kLeaderLength)
            throw ReadError("The record at offset " + std::to_string(pos) + " gives the length " +
                            std::string(head) + ", which is shorter than a leader.");
        if (length > size - pos)
            throw ReadError("The record at offset " + std::to_string(pos) + " runs past the end of the file.");
        offsets.push_back(pos);
        pos += length;
    }
    return offsets;
}

std::string TBatchMARCToUTF8::OutputFileName(const std::string& inputFile) {
    fs::path input(inputFile);
    std::string name = input.filename().string();
    name = name.substr(0, name.find('.')) + ".UTF";
    return (input.parent_path() / name).string();
}

void TBatchMARCToUTF8::Execute() {
    results_.clear();
    const int number = characterSet_;
    if (!IsUTF8Set(number)) {
        const std::string name = TCharSetConverter::GetCharacterSetName(number);
        // A set without a name or a mapping file in the table is refused first, so GetMapper is
        // called only where there is something to load.
        if (name.empty() || TCharSetConverter::GetMappingFile(number, true).empty())
            throw EBatchConversionError("The character set \"" + SetName(number) +
                                        "\" has no mapping to UTF-8; no file was converted.");
        if (!converter_->GetMapper(name, true))
            throw EBatchConversionError("The mapping from \"" + name +
                                        "\" to UTF-8 could not be loaded; no file was converted.");
    }
    // No output may take the place of an input, whether converted yet or not.
    std::vector<std::string> claimed(files_.begin(), files_.end());
    for (const std::string& file : files_) ConvertFile(file, claimed);
}

void TBatchMARCToUTF8::ConvertFile(const std::string& inputFile, std::vector<std::string>& claimed) {
    std::vector<std::int64_t> offsets;
    {
        // The contents serve only the index and are freed at the end of this block; the records
        // are then loaded from the file by offset. A bad length raises here, before an output is
        // chosen or created.
        const std::string data = ReadWholeFile(inputFile);
        offsets = IndexRecords(data);
    }

    TBatchFileResult result;
    result.InputFile = inputFile;
    const std::string planned = OutputFileName(inputFile);
    std::string output = planned;
    // Only inputs and this batch's outputs block a name; a file left by an earlier batch is
    // replaced. With a.UTF and a_2.UTF claimed, n stops at 3 and the output is a_3.UTF.
    if (Claimed(claimed, output)) {
        fs::path plannedPath(planned);
        const std::string stem = plannedPath.stem().string();
        for (int n = 2; Claimed(claimed, output); ++n)
            output = (plannedPath.parent_path() / (stem + "_" + std::to_string(n) + ".UTF")).string();
        result.PlannedOutputFile = planned;
    }
    result.OutputFile = output;

    // From here on an exception takes the temporary file with it. An input without records gets an
    // empty output.
    TTemporaryFile temporary(output);
    for (std::int64_t offset : offsets) {
        TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(inputFile, offset);
        if (!record) throw ReadError("The record at offset " + std::to_string(offset) + " cannot be read.");
        if (IsUTF8Set(characterSet_)) {
            record->SetCharacterCoding("UTF-8");
        } else {
            const TRecordConversion conversion = ConvertRecord(*converter_, characterSet_, true, record.get());
            if (!conversion.Converted)
                throw EBatchConversionError("The mapping from \"" + SetName(characterSet_) +
                                            "\" to UTF-8 could not be loaded.");
            if (conversion.UnmappedBytes > 0) {
                ++result.RecordsWithUnmappedBytes;
                result.UnmappedBytes += conversion.UnmappedBytes;
            }
        }
        temporary.Write(BuildRecordText(*record, false));
        ++result.Records;
    }
    // The name is claimed and the result listed only once the rename has succeeded, so a failed
    // commit leaves no trace in either.
    temporary.Commit(output);
    claimed.push_back(output);
    results_.push_back(std::move(result));
}

// A file can give both lines, one or none. The set's name is looked up at this point, so call this
// before choosing another set.
std::string TBatchMARCToUTF8::GetReport() const {
    std::string report;
    for (const TBatchFileResult& result : results_) {
        if (result.UnmappedBytes > 0)
            report += result.InputFile + ": " + std::to_string(result.UnmappedBytes) + " bytes in " +
                      std::to_string(result.RecordsWithUnmappedBytes) + " of " + std::to_string(result.Records) +
                      " records had no mapping from " + SetName(characterSet_) + " and were kept unchanged.\n";
        if (!result.PlannedOutputFile.empty())
            report += result.InputFile + " was written to " + result.OutputFile + ", since " +
                      result.PlannedOutputFile + " belongs to another file of the batch.\n";
    }
    return report;
}

}  // namespace halvex
