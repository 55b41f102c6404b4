/*
 * Places texts by percent boundaries in a line held in memory and writes that line to a plain file
 * when it is ended. Output may be called several times for one line, in any column order, since
 * each call pads the line as far as it needs. The line is kept as UTF-32, so a column is one code
 * point whatever its length in UTF-8.
 */
#include "client/cat/items/text_report_formatter.h"

#include <cstdio>

#include "utilities/utf8.h"

namespace halvex {

struct TPlainFileReportFormatter::TFile {
    std::FILE* handle = nullptr;
    ~TFile()
    {
        if (handle) std::fclose(handle);
    }
};

TPlainFileReportFormatter::TPlainFileReportFormatter(const std::string& fileName, bool overwrite)
    : file_(std::make_unique<TFile>())
{
    file_->handle = std::fopen(fileName.c_str(), overwrite ? "wb" : "ab");
    if (!file_->handle) throw EFileError("Cannot open file \"" + fileName + "\"");
}

TPlainFileReportFormatter::~TPlainFileReportFormatter()
{
    // A line left open is kept: the report's last line may lack its end.
    if (!line_.empty()) EndLine();
}

void TPlainFileReportFormatter::Output(const std::string& text, int leftPercent, int rightPercent,
                                       TReportAlignment alignment)
{
    if (leftPercent < 0 || rightPercent > PercentWidth || leftPercent >= rightPercent)
        throw Exception("Report boundaries out of range: " + std::to_string(leftPercent) + "-" +
                        std::to_string(rightPercent));
    const size_t left = static_cast<size_t>(Column(leftPercent));
    const size_t right = static_cast<size_t>(Column(rightPercent));
    std::u32string value = UTF8ToUTF32(text);
    // A line break or tab inside a value would upset the columns.
    for (char32_t& ch : value)
        if (ch == U'\r' || ch == U'\n' || ch == U'\t') ch = U' ';
    const size_t width = right - left;
    if (value.size() > width) value.resize(width);
    size_t start = left;
    // For a width of 10 and a value of 5, right starts 5 columns in and centre 2, the odd blank
    // falling on the right.
    if (alignment == TReportAlignment::Right) start = right - value.size();
    else if (alignment == TReportAlignment::Centre) start = left + (width - value.size()) / 2;
    if (line_.size() < right) line_.resize(right, U' ');
    // Only the value's own columns are overwritten; earlier text elsewhere between the boundaries
    // stays.
    line_.replace(start, value.size(), value);
}

void TPlainFileReportFormatter::EndLine()
{
    while (!line_.empty() && line_.back() == U' ') line_.pop_back();
    const std::string text = UTF32ToUTF8(line_) + "\n";
    line_.clear();
    if (std::fwrite(text.data(), 1, text.size(), file_->handle) != text.size())
        throw EFileError("Cannot write the report file");
}

bool TPlainFileReportFormatter::CanContinue() const { return file_->handle && !std::ferror(file_->handle); }

}  // namespace halvex
