#pragma once
// The file formatters: text into a file (lines end in CR LF, text is its
// UTF-8 bytes, as CSV and label readers expect), the column variant, and the
// MARC exchange file of ISO 2709 records. File formatters start with headers
// off; with headers on a new or empty file begins with the UTF-8 byte-order
// mark.

#include <cstdio>
#include <string>

#include "client/output/formatters/text_formatter.h"

namespace halvex {

class TFileFormatter : public TTextFormatter, public IFileFormatter {
public:
    TFileFormatter(std::string fileName, TWriteMode writeMode);
    ~TFileFormatter() override;

    // Opens the file (appending for wmAppend, else made anew); with headers
    // on, five lines: server name, date and time, heading, title, blank.
    void BeginDoc() override;
    // Two blank lines, heading, title and a blank line, headers or not.
    void BeginSection() override;
    void EndDoc() override;
    void Abort() override { EndDoc(); }
    void NewPage() override {}
    std::string GetProgressText() override { return active_ ? "Saving..." : "Not saving."; }
    bool IsActive() override { return active_; }
    // The text and CR LF. Raises when no file is open.
    void WriteLine(const std::string& text) override;

    const std::string& GetFileName() const { return fileName_; }
    TWriteMode GetWriteMode() const { return writeMode_; }

protected:
    // Closes the file; an input/output error leaves the formatter inactive
    // and is raised.
    void CloseFile();
    // Closes the file, whatever the close says.
    void CloseFileQuietly() noexcept;
    void Fail(const std::string& what);

    std::string fileName_;
    TWriteMode writeMode_;
    std::FILE* file_ = nullptr;
    bool active_ = false;
};

using TColumnFileFormatter = TColumnTextFormatter<TFileFormatter>;

class TMARC2709Formatter : public TFileFormatter, public IMARC2709Formatter {
public:
    // A file name (not its folder) without a "." gets ".rec".
    TMARC2709Formatter(const std::string& fileName, TWriteMode writeMode);

    // The full path; made anew for wmOverwrite, else appended to.
    void Open() override;
    void WriteRecord(const std::string& bytes) override;
    void Close() override;
};

}  // namespace halvex
