#pragma once
// The options every formatter keeps alike (headers, page line, bold, italic
// and the three header texts), and the checks and texts the formatters
// share.

#include <string>

#include "client/output/formatters/pse_formatter.h"

namespace halvex {

class TFormatter : public virtual IPSEFormatter {
public:
    void SetPrintHeaders(bool printHeaders) override { printHeaders_ = printHeaders; }
    void SetOmitPageLine(bool omitPageLine) override { omitPageLine_ = omitPageLine; }
    void SetHeading(const std::string& heading) override { heading_ = heading; }
    void SetBold(bool bold) override { bold_ = bold; }
    void SetItalic(bool italic) override { italic_ = italic; }
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetServerName(const std::string& serverName) override { serverName_ = serverName; }

    bool GetPrintHeaders() const { return printHeaders_; }
    bool GetOmitPageLine() const { return omitPageLine_; }
    bool GetBold() const { return bold_; }
    bool GetItalic() const { return italic_; }
    const std::string& GetHeading() const { return heading_; }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetServerName() const { return serverName_; }

    // 0 <= left < right <= 120.
    static bool ValidPercents(int left, int right) { return left >= 0 && left < right && right <= 120; }
    static std::string WithoutTrailingBlanks(const std::string& text);
    // Now in the format "c": the system's short date and long time.
    static std::string NowText();

protected:
    explicit TFormatter(bool printHeaders) : printHeaders_(printHeaders) {}

    bool printHeaders_;
    bool omitPageLine_ = false;
    bool bold_ = false;
    bool italic_ = false;
    std::string heading_;
    std::string title_;
    std::string serverName_;
};

}  // namespace halvex
