/*
 * Breaks a value into label lines and holds the list of token words that a template line is split
 * by. BreakCallNumber puts blanks into a copy of the text and leaves the breaking to SplitWords,
 * which sets down its first word through AppendToLastLine. These methods keep no state between
 * calls: they work on the caller's list, whose last line is the one still being written. The token
 * list is settled in the constructor.
 */
#include "client/output/labels/spine_label_formatter.h"

#include "client/protocol/records/marc_flavour.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

const std::vector<std::string>& TSpineLabelFormatter::PublisherTokens()
{
    static const std::vector<std::string> tokens{
        "CHINESE_PUBLISHER_NAME", "ENGLISH_PUBLISHER_NAME", "CHINESE_ISBN_CONTACT", "ENGLISH_ISBN_CONTACT",
        "CHINESE_MAIN_CONTACT",   "ENGLISH_MAIN_CONTACT",   "CHINESE_ALT_CONTACT",  "ENGLISH_ALT_CONTACT",
        "CHINESE_ISBN_ADDRESS",   "ENGLISH_ISBN_ADDRESS",   "CHINESE_MAIN_ADDRESS", "ENGLISH_MAIN_ADDRESS",
        "CHINESE_ALT_ADDRESS",    "ENGLISH_ALT_ADDRESS"};
    // A reference to one shared list, so begin() and end() taken from two separate calls belong to
    // the same vector, as insert and std::find need.
    return tokens;
}

TSpineLabelFormatter::TSpineLabelFormatter() : TSpineLabelFormatter(TMARCFlag::IsRegistrationOffice()) {}

TSpineLabelFormatter::TSpineLabelFormatter(bool registrationOffice)
    : tokens_{"AUTHOR",        "BARCODE",        "BIB-ID",
              "NON-PARAMETERIZED", "CALLBREAKOUT", "CALL",
              "CODE",          "COPYZEROPAD",    "COPY",
              "ENUMCHRONBREAKOUT", "LCCALLBREAKOUT", "LOCBREAKOUT",
              "LOC",           "TITLE",          "UNITS",
              "COLLECTIONCODE", "ABBREVLOC",     "NOTECONTENTS",
              "NOTEMISC",      "NOTESTMT",       "NOTETITLE",
              "NOTEURI",       "ITEMCALLBREAKOUT", "ITEMCALL",
              "ACCESSION",     "AV-ACCESSION",   "FULL-AUTHOR",
              "VERBOSE-TITLE", "PREFIXCOLLECTIONCODE", "UNIFORM-TITLE",
              "PHYSICAL-DESCRIPTION-EXTENT"}
{
    if (registrationOffice) tokens_.insert(tokens_.end(), PublisherTokens().begin(), PublisherTokens().end());
    tokens_.push_back(" ");
}

void TSpineLabelFormatter::SplitWords(const std::string& text, TLabelLines& lines)
{
    const std::string collapsed = TStringWizard::CollapseWhitespace(text);
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t blank = collapsed.find(' ', start);
        const std::string word = collapsed.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (first)
            AppendToLastLine(lines, word);
        else
            lines.push_back(word);
        first = false;
        if (blank == std::string::npos) break;
        // At most the length of the text, where substr still gives an empty word instead of
        // throwing.
        start = blank + 1;
    }
}

void TSpineLabelFormatter::BreakCallNumber(const std::string& text, TLabelLines& lines)
{
    std::string broken = text;
    size_t position = 0;
    while (position < broken.size() && IsAsciiLetter(broken[position])) ++position;
    if (position < broken.size()) {
        // With no leading letters the blank goes in front: "813.54" becomes " 813.54", whose first
        // word is empty.
        broken.insert(position, " ");
        ++position;
        // Up to the next blank; the last character is not looked at.
        while (position + 1 < broken.size() && broken[position] != ' ') {
            if (broken[position] == '.') {
                broken.insert(position, " ");
                // Back onto the point that the insertion moved; the step below then passes it.
                // Otherwise the same point would be found again without end.
                ++position;
            }
            ++position;
        }
    }
    SplitWords(broken, lines);
}

void TSpineLabelFormatter::AppendToLastLine(TLabelLines& lines, const std::string& text)
{
    if (lines.empty())
        lines.push_back(text);
    else
        lines.back() += text;
}

}  // namespace halvex
