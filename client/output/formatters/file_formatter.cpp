/*
 * Writes report lines and ISO 2709 records through a C stdio stream that the formatter owns.
 * BeginDoc opens the file and, with headers on, writes the header lines; WriteLine ends each line
 * with CR LF; EndDoc closes. The MARC formatter shares the stream and the closing code but is
 * driven by Open, WriteRecord and Close. active_ goes with an open stream, and a write error
 * closes the file before it is raised.
 */
#include "client/output/formatters/file_formatter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace halvex {

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TFileFormatter::TFileFormatter(std::string fileName, TWriteMode writeMode)
    : TTextFormatter(false), fileName_(std::move(fileName)), writeMode_(writeMode)
{
}

TFileFormatter::~TFileFormatter()
{
    if (file_) std::fclose(file_);
}

void TFileFormatter::Fail(const std::string& what)
{
    // errno is saved first because fclose may change it. file_ is cleared so that the destructor
    // does not close the stream again.
    const int error = errno;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    active_ = false;
    throw EFileError(what + " \"" + fileName_ + "\": " + std::strerror(error));
}

void TFileFormatter::BeginDoc()
{
    TTextFormatter::BeginDoc();
    if (fileName_.empty()) throw Exception("TFileFormatter: Cannot save without a file name.");
    file_ = std::fopen(fileName_.c_str(), writeMode_ == TWriteMode::wmAppend ? "ab" : "wb");
    if (!file_) Fail("Cannot open file");
    active_ = true;
    if (!printHeaders_) return;
    // The mark belongs at the start of a file only; appended output goes on
    // after what is there.
    struct stat info {};
    // wb has just emptied the file, so its size is 0; ab leaves old content in place, and then no
    // mark is written. A failing fstat counts as not empty.
    const bool empty = ::fstat(fileno(file_), &info) == 0 && info.st_size == 0;
    WriteLine((empty ? kByteOrderMark : "") + serverName_);
    WriteLine(NowText());
    WriteLine(heading_);
    WriteLine(title_);
    WriteLine("");
}

void TFileFormatter::BeginSection()
{
    TTextFormatter::BeginSection();
    WriteLine("");
    WriteLine("");
    WriteLine(heading_);
    WriteLine(title_);
    WriteLine("");
}

void TFileFormatter::WriteLine(const std::string& text)
{
    if (!active_) throw Exception("TFileFormatter: Cannot write line until output begins.");
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
        Fail("Cannot write to file");
}

void TFileFormatter::CloseFile()
{
    // The fields are cleared before fclose, so the formatter is inactive even when the close
    // fails. fclose writes out the buffer, so a full disk may show only here.
    std::FILE* file = file_;
    file_ = nullptr;
    active_ = false;
    if (file && std::fclose(file) != 0) {
        const int error = errno;
        throw EFileError("Cannot close file \"" + fileName_ + "\": " + std::strerror(error));
    }
}

void TFileFormatter::CloseFileQuietly() noexcept
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    active_ = false;
}

void TFileFormatter::EndDoc()
{
    if (!active_)
        throw Exception(
            "TFileFormatter: An attempt was made to close the  file but there is no file being saved.");
    CloseFile();
}

// ---------------------------------------------------------------------------

namespace {

std::string WithRecordExtension(const std::string& fileName)
{
    const std::filesystem::path path(fileName);
    // Only the last part of the path is looked at: out.d/titles becomes out.d/titles.rec, while
    // titles.mrc stays as it is.
    return path.filename().string().find('.') == std::string::npos ? fileName + ".rec" : fileName;
}

}  // namespace

TMARC2709Formatter::TMARC2709Formatter(const std::string& fileName, TWriteMode writeMode)
    : TFileFormatter(WithRecordExtension(fileName), writeMode)
{
}

void TMARC2709Formatter::Open()
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(fileName_, error);
    if (!error) fileName_ = full.string();
    if (file_) std::fclose(file_);
    file_ = std::fopen(fileName_.c_str(), writeMode_ == TWriteMode::wmOverwrite ? "wb" : "ab");
    if (!file_) Fail("Cannot open file");
    active_ = true;
}

void TMARC2709Formatter::WriteRecord(const std::string& bytes)
{
    if (!file_) throw EFileError("Cannot write to file \"" + fileName_ + "\": it is not open");
    // Flushing after each record brings a write error up at that record, not at Close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        Fail("Cannot write to file");
}

void TMARC2709Formatter::Close() { CloseFile(); }

}  // namespace halvex
