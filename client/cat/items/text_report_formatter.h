#pragma once
// A small output target for the item reports: bold on and off, page
// headers on and off, a text between a left and a right boundary given in
// percent of the line width (0-120), end of line, and whether output may go
// on. The plain-file version lays a line of 158 characters and writes it at
// each end of line; bold and page headers do not show in a text file.

#include <memory>
#include <string>

#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

enum class TReportAlignment { Left = 0, Right = 1, Centre = 2 };

class ITextReportFormatter : public virtual IInterface {
public:
    virtual void SetBold(bool on) = 0;
    virtual void SetPageHeaders(bool on) = 0;
    // Raises Exception for boundaries outside 0-120 or left not below right.
    virtual void Output(const std::string& text, int leftPercent, int rightPercent,
                        TReportAlignment alignment = TReportAlignment::Left) = 0;
    virtual void EndLine() = 0;
    virtual bool CanContinue() const = 0;
};

class TPlainFileReportFormatter : public ITextReportFormatter {
public:
    static constexpr int LineWidth = 158;
    static constexpr int PercentWidth = 120;

    // overwrite false appends. Raises EFileError when the file cannot be opened.
    TPlainFileReportFormatter(const std::string& fileName, bool overwrite);
    ~TPlainFileReportFormatter() override;

    void SetBold(bool on) override { bold_ = on; }
    void SetPageHeaders(bool on) override { pageHeaders_ = on; }
    void Output(const std::string& text, int leftPercent, int rightPercent,
                TReportAlignment alignment = TReportAlignment::Left) override;
    void EndLine() override;
    bool CanContinue() const override;

    // The 0-based character column of a boundary: percent * 158 / 120, truncated.
    static int Column(int percent) { return percent * LineWidth / PercentWidth; }

    bool GetBold() const { return bold_; }
    bool GetPageHeaders() const { return pageHeaders_; }

private:
    struct TFile;
    std::unique_ptr<TFile> file_;
    std::u32string line_;
    bool bold_ = false;
    bool pageHeaders_ = false;
};

}  // namespace halvex
