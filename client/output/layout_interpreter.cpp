/*
 * Parses a layout text into lines of typed values and prints that tree as label lines.
 * LayoutOperators gives the tokenizer the strings to split at, the TLayout and TLayoutLine
 * constructors consume the tokens in turn, and TLayoutPrintingVisitor fills in the variables. The
 * parsers share one tokenizer, and each leaves it at the first token it has not used. With an
 * empty $STATE, "$CITY, $STATE  $ZIP_CODE" gives "Oslo, 0150": the comma and blank before the
 * variable stay, the two blanks after it go.
 */
#include "client/output/layout_interpreter.h"

#include <algorithm>

#include "utilities/string_wizard.h"
#include "utilities/tokenizer.h"

namespace halvex {

namespace {

bool IsListed(const std::vector<std::string>& list, const std::string& token)
{
    return std::find(list.begin(), list.end(), token) != list.end();
}

// One value from the current token; the line end takes a following LF too.
std::unique_ptr<TLayoutValue> ParseLayoutValue(TTokenizer& tokenizer, const IVariableTokenValues& values)
{
    static const std::vector<std::string> whitespace = TStringWizard::CreateWhitespaceList();
    static const std::vector<std::string> punctuation = TStringWizard::CreatePunctuationList();
    const std::string token = tokenizer.GetCurrent();
    // Tested before the whitespace list, which also holds the CR; otherwise no line would end
    // here. An LF without a CR before it is plain whitespace and does not end the line.
    if (token == "\r") {
        tokenizer.Next();
        // The CR may be the last token, so the end is checked before the current token is read.
        if (!tokenizer.IsDone() && tokenizer.GetCurrent() == "\n") tokenizer.Next();
        return std::make_unique<TLayoutLineEnd>();
    }
    std::unique_ptr<TLayoutValue> value;
    // The first match decides: whitespace, then punctuation, then variable names, and whatever is
    // left is static text.
    if (IsListed(whitespace, token))
        value = std::make_unique<TLayoutWhitespace>(token);
    else if (IsListed(punctuation, token))
        value = std::make_unique<TLayoutPunctuation>(token);
    else if (IsListed(values.GetTokenNames(), token))
        value = std::make_unique<TLayoutVariableToken>(token);
    else
        value = std::make_unique<TLayoutStaticText>(token);
    // Each path moves the tokenizer on; the loops in TLayoutLine and TLayout rely on that to
    // finish.
    tokenizer.Next();
    return value;
}

}  // namespace

// Each node calls the visit method for its own type, so a visitor needs no casts.
void TLayoutStaticText::Accept(TLayoutVisitor& visitor) { visitor.VisitStaticText(*this); }
void TLayoutPunctuation::Accept(TLayoutVisitor& visitor) { visitor.VisitPunctuation(*this); }
void TLayoutWhitespace::Accept(TLayoutVisitor& visitor) { visitor.VisitWhitespace(*this); }
void TLayoutVariableToken::Accept(TLayoutVisitor& visitor) { visitor.VisitVariableToken(*this); }
void TLayoutLineEnd::Accept(TLayoutVisitor& visitor) { visitor.VisitLineEnd(*this); }

TLayoutLine::TLayoutLine(TTokenizer& tokenizer, const IVariableTokenValues& values)
{
    while (!tokenizer.IsDone()) {
        values_.push_back(ParseLayoutValue(tokenizer, values));
        // The tokenizer now stands at the first token of the next line.
        if (dynamic_cast<TLayoutLineEnd*>(values_.back().get())) return;
    }
    // The text ended without a line break: the line still ends.
    values_.push_back(std::make_unique<TLayoutLineEnd>());
}

void TLayoutLine::Accept(TLayoutVisitor& visitor)
{
    for (const auto& value : values_) value->Accept(visitor);
}

// A closing line break adds no empty line: "A\r" gives one line, "A\r\r" gives two, the second
// empty.
TLayout::TLayout(TTokenizer& tokenizer, const IVariableTokenValues& values)
{
    while (!tokenizer.IsDone()) lines_.push_back(std::make_unique<TLayoutLine>(tokenizer, values));
}

void TLayout::Accept(TLayoutVisitor& visitor)
{
    for (const auto& line : lines_) line->Accept(visitor);
}

void TLayoutPrintingVisitor::VisitStaticText(TLayoutStaticText& node)
{
    current_ += node.GetText();
    // Written text ends the suppression, so punctuation after it is printed again.
    suppress_ = false;
}

void TLayoutPrintingVisitor::VisitPunctuation(TLayoutPunctuation& node)
{
    if (!suppress_) current_ += node.GetText();
}

void TLayoutPrintingVisitor::VisitWhitespace(TLayoutWhitespace& node)
{
    if (!suppress_) current_ += node.GetText();
}

void TLayoutPrintingVisitor::VisitVariableToken(TLayoutVariableToken& node)
{
    const std::string value = values_.GetTokenValue(node.GetText());
    if (value.empty()) {
        // Stays set over any run of blanks and punctuation, until text, a filled variable or the
        // line end.
        suppress_ = true;
        return;
    }
    current_ += value;
    suppress_ = false;
}

void TLayoutPrintingVisitor::VisitLineEnd(TLayoutLineEnd&)
{
    // Lines are stored only here; nothing is lost at the end because each parsed line closes with
    // a line end.
    lines_.push_back(current_);
    current_.clear();
    // An empty variable at the end of one line must not swallow the punctuation that starts the
    // next.
    suppress_ = false;
}

std::vector<std::string> LayoutOperators(const IVariableTokenValues& values)
{
    std::vector<std::string> operators = values.GetTokenNames();
    for (const auto& list : {TStringWizard::CreateWhitespaceList(), TStringWizard::CreatePunctuationList()})
        operators.insert(operators.end(), list.begin(), list.end());
    operators.push_back("\r");
    operators.push_back("\n");
    return operators;
}

std::vector<std::string> InterpretLayout(const std::string& layout, const IVariableTokenValues& values)
{
    // The same provider names the tokens here and fills them in the visitor, which keeps only a
    // reference to it.
    TTokenizer tokenizer(layout, LayoutOperators(values));
    TLayout tree(tokenizer, values);
    TLayoutPrintingVisitor visitor(values);
    tree.Accept(visitor);
    return visitor.GetLines();
}

}  // namespace halvex
