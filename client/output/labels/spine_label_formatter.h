#pragma once
// The label lines of a spine, property or publisher label, and the token
// words a label template may hold. Tokens are tried in list order at each
// place of a template line, so a longer token stands before its prefix
// (CALLBREAKOUT before CALL); the last one, a single blank, makes every
// blank of a template a piece of its own.

#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

using TLabelLines = std::vector<std::string>;

class ISpineLabelFormatter : public virtual IInterface {
public:
    // Runs of blanks, tabs and line breaks become one blank; the first word
    // goes onto the last line, every further word onto a line of its own.
    virtual void SplitWords(const std::string& text, TLabelLines& lines) = 0;
    // A blank after the leading letters (when something follows them), a
    // blank before every "." up to the next blank (the text's last
    // character left as it is), then SplitWords: "QA76.73 .J38 1999" gives
    // QA, 76, .73, .J38 and 1999.
    virtual void BreakCallNumber(const std::string& text, TLabelLines& lines) = 0;
    // Onto the last line, or the first line of an empty list.
    virtual void AppendToLastLine(TLabelLines& lines, const std::string& text) = 0;
};

class ISpineLabelTokens : public virtual IInterface {
public:
    virtual const std::vector<std::string>& GetTokens() = 0;
};

class TSpineLabelFormatter : public ISpineLabelFormatter, public ISpineLabelTokens {
public:
    // The registration office's fourteen publisher tokens are listed only
    // in its mode (the current connection's).
    TSpineLabelFormatter();
    explicit TSpineLabelFormatter(bool registrationOffice);

    void SplitWords(const std::string& text, TLabelLines& lines) override;
    void BreakCallNumber(const std::string& text, TLabelLines& lines) override;
    void AppendToLastLine(TLabelLines& lines, const std::string& text) override;
    const std::vector<std::string>& GetTokens() override { return tokens_; }

    // The publisher tokens, in their order.
    static const std::vector<std::string>& PublisherTokens();

private:
    std::vector<std::string> tokens_;
};

}  // namespace halvex
