#pragma once
// A formatter that keeps what a generator placed where: each line as its
// pieces "text@left-right" ("*" before a bold piece) joined by " | ", with
// the heading of each document or section and whether page headers were
// on. It can stop itself after a number of lines, as Abort would. Header
// only: for *_test.cpp files.

#include <string>
#include <vector>

#include "client/output/formatters/pse_formatter.h"

namespace halvex::output_test {

class TPlacingFormatter : public IPSEFormatter {
public:
    void Abort() override { active_ = false; }
    void NewLine() override
    {
        Lines.push_back(current_);
        current_.clear();
        if (StopAfterLines > 0 && static_cast<int>(Lines.size()) >= StopAfterLines) active_ = false;
    }
    void BeginDoc() override
    {
        active_ = true;
        Sections.push_back(heading_);
    }
    void BeginSection() override { Sections.push_back(heading_); }
    void EndDoc() override
    {
        if (!current_.empty()) NewLine();
        active_ = false;
        Ended = true;
    }
    int MaxWordExtent(const std::string& text, int, int) override { return static_cast<int>(text.size()); }
    void OutputLine(const std::string& text, int, int left, int right) override { Place(text, left, right); }
    void OutputStringWithWrap(const std::string& text, int, int left, int right) override
    {
        Place(text, left, right);
    }
    void SetPrintHeaders(bool on) override { PrintHeaders = on; }
    void SetOmitPageLine(bool) override {}
    void SetHeading(const std::string& heading) override { heading_ = heading; }
    void SetBold(bool bold) override { bold_ = bold; }
    void SetItalic(bool) override {}
    void SetTitle(const std::string&) override {}
    void SetServerName(const std::string&) override {}
    void NewPage() override {}
    std::string GetProgressText() override { return "Line " + std::to_string(Lines.size()); }
    bool IsActive() override { return active_; }

    std::vector<std::string> Lines;
    std::vector<std::string> Sections;
    bool PrintHeaders = false;
    bool Ended = false;
    int StopAfterLines = 0;

private:
    void Place(const std::string& text, int left, int right)
    {
        if (!current_.empty()) current_ += " | ";
        current_ += (bold_ ? "*" : "") + text + "@" + std::to_string(left) + "-" + std::to_string(right);
    }
    std::string current_;
    std::string heading_;
    bool bold_ = false;
    bool active_ = false;
};

}  // namespace halvex::output_test
