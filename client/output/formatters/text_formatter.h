#pragma once
// The text formatters' layout: a line buffer of 159 bytes, blank when a line
// begins, into which each column's text is placed. A percentage maps onto the
// buffer with 120 % at column 158: a column runs from left * 158 / 120 + 1 to
// right * 158 / 120 (0-100 % is columns 1-131). Columns of one line are
// placed from left to right: placing one blanks everything after it.
//
// Texts are UTF-8 bytes. A text with multi-byte characters may run past its
// column's end by the bytes its characters take beyond one each, but never
// past the buffer, and the buffer always holds whole characters (ill-formed
// input is written as U+FFFD).

#include <string>
#include <vector>

#include "client/output/formatters/column_data.h"
#include "client/output/formatters/formatter.h"

namespace halvex {

class TTextFormatter : public TFormatter {
public:
    static constexpr int kBufferSize = 159;

    static int StartColumn(int left) { return left * 158 / 120 + 1; }
    static int EndColumn(int right) { return right * 158 / 120; }

    // Raises when output is already active.
    void BeginDoc() override;
    void BeginSection() override;
    // The buffer without its trailing blanks goes to WriteLine. Raises when
    // output is not active.
    void NewLine() override;
    // The longest prefix (bytes) that ends after a blank, or the whole text,
    // within the column's (right - left) * 158 / 120 bytes; a first word
    // longer than that is cut. At least one whole character, cut only
    // between characters.
    int MaxWordExtent(const std::string& text, int left, int right) override;
    void OutputLine(const std::string& text, int alignment, int left, int right) override;
    // Line breaks read as blanks; a right-to-left text is right-aligned
    // whatever was asked.
    void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) override;

    // A finished line for the output.
    virtual void WriteLine(const std::string& text) = 0;

    // The line as placed so far.
    const std::string& GetBuffer() const { return buffer_; }

protected:
    explicit TTextFormatter(bool printHeaders);
    void ClearBuffer();
    // Places the first line of text and takes it off; on a right-to-left
    // text alignment becomes right.
    void PlaceFirstLine(std::string& text, int& alignment, int left, int right);

    std::string buffer_;
    bool lastMultiByte_ = false;
};

// The column variants' wrapping: only a cell's first line is placed; the rest
// waits for FlushColumns.
template <class Base>
class TColumnTextFormatter : public Base, public IColumnFormatter {
public:
    using Base::Base;
    void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) override
    {
        std::string rest = text;
        if (rest.empty()) return;
        this->PlaceFirstLine(rest, alignment, left, right);
        if (!rest.empty()) pieces_.Store(rest, alignment, left, right);
    }
    bool FlushColumns() override { return pieces_.Flush(*this); }
    const TColumnPieces& GetPieces() const { return pieces_; }

private:
    TColumnPieces pieces_;
};

// Lines kept in memory: the output of a window that shows or hands on plain
// lines. Headers are not written.
class TTextLinesFormatter : public TTextFormatter {
public:
    TTextLinesFormatter() : TTextFormatter(false) {}
    void BeginDoc() override;
    void EndDoc() override { active_ = false; }
    void Abort() override { active_ = false; }
    void NewPage() override {}
    std::string GetProgressText() override { return {}; }
    bool IsActive() override { return active_; }
    void WriteLine(const std::string& text) override { lines_.push_back(text); }

    const std::vector<std::string>& GetLines() const { return lines_; }

private:
    bool active_ = false;
    std::vector<std::string> lines_;
};

}  // namespace halvex
