#pragma once
// The label layout interpreter: a layout text ("$CITY, $STATE  $ZIP_CODE")
// parsed once into a tree of lines and values, and a visitor that walks the
// tree into the label's text lines with the variables filled from a values
// provider. An empty variable suppresses the punctuation and blanks after
// it, so a label without a state shows neither a stray comma nor a double
// blank. The patron address labels lay out their labels with it.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TTokenizer;

// The caller's variables: their names and values.
class IVariableTokenValues : public virtual IInterface {
public:
    // The names, in their order.
    virtual std::vector<std::string> GetTokenNames() const = 0;
    // Empty when the data is absent or the name unknown (names compare exactly).
    virtual std::string GetTokenValue(const std::string& name) const = 0;
};

class TLayoutVisitor;

class TLayoutInterpreterNode : public TObject {
public:
    virtual void Accept(TLayoutVisitor& visitor) = 0;
};

class TLayoutValue : public TLayoutInterpreterNode {
public:
    explicit TLayoutValue(std::string text) : text_(std::move(text)) {}
    const std::string& GetText() const { return text_; }

private:
    std::string text_;
};

class TLayoutStaticText : public TLayoutValue {
public:
    using TLayoutValue::TLayoutValue;
    void Accept(TLayoutVisitor& visitor) override;
};

class TLayoutPunctuation : public TLayoutValue {
public:
    using TLayoutValue::TLayoutValue;
    void Accept(TLayoutVisitor& visitor) override;
};

// A blank, tab, line feed or carriage return that does not end the line.
class TLayoutWhitespace : public TLayoutValue {
public:
    using TLayoutValue::TLayoutValue;
    void Accept(TLayoutVisitor& visitor) override;
};

class TLayoutVariableToken : public TLayoutValue {
public:
    using TLayoutValue::TLayoutValue;
    void Accept(TLayoutVisitor& visitor) override;
};

// Its text is the carriage return.
class TLayoutLineEnd : public TLayoutValue {
public:
    TLayoutLineEnd() : TLayoutValue("\r") {}
    void Accept(TLayoutVisitor& visitor) override;
};

// The values of one line, always ending with a line end.
class TLayoutLine : public TLayoutInterpreterNode {
public:
    // Parses values from the tokenizer's current token up to and including
    // the next line end (one is added when the text ends first).
    TLayoutLine(TTokenizer& tokenizer, const IVariableTokenValues& values);
    void Accept(TLayoutVisitor& visitor) override;
    int GetCount() const { return static_cast<int>(values_.size()); }
    const TLayoutValue& GetValue(int index) const { return *values_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TLayoutValue>> values_;
};

class TLayout : public TLayoutInterpreterNode {
public:
    // Parses the whole text of the tokenizer.
    TLayout(TTokenizer& tokenizer, const IVariableTokenValues& values);
    void Accept(TLayoutVisitor& visitor) override;
    int GetCount() const { return static_cast<int>(lines_.size()); }
    const TLayoutLine& GetLine(int index) const { return *lines_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TLayoutLine>> lines_;
};

class TLayoutVisitor {
public:
    virtual ~TLayoutVisitor() = default;
    virtual void VisitStaticText(TLayoutStaticText& node) = 0;
    virtual void VisitPunctuation(TLayoutPunctuation& node) = 0;
    virtual void VisitWhitespace(TLayoutWhitespace& node) = 0;
    virtual void VisitVariableToken(TLayoutVariableToken& node) = 0;
    virtual void VisitLineEnd(TLayoutLineEnd& node) = 0;
};

// The label's lines: static text and values are written; punctuation and
// whitespace too, unless an empty variable came before them on the line
// with nothing written since.
class TLayoutPrintingVisitor : public TLayoutVisitor {
public:
    explicit TLayoutPrintingVisitor(const IVariableTokenValues& values) : values_(values) {}
    void VisitStaticText(TLayoutStaticText& node) override;
    void VisitPunctuation(TLayoutPunctuation& node) override;
    void VisitWhitespace(TLayoutWhitespace& node) override;
    void VisitVariableToken(TLayoutVariableToken& node) override;
    void VisitLineEnd(TLayoutLineEnd& node) override;
    const std::vector<std::string>& GetLines() const { return lines_; }

private:
    const IVariableTokenValues& values_;
    std::vector<std::string> lines_;
    std::string current_;
    bool suppress_ = false;
};

// The tokenizer's operators for a layout: the provider's names, the
// whitespace list (CR, LF, tab, blank), every ASCII punctuation character,
// then CR and LF.
std::vector<std::string> LayoutOperators(const IVariableTokenValues& values);
// The layout text's label lines.
std::vector<std::string> InterpretLayout(const std::string& layout, const IVariableTokenValues& values);

}  // namespace halvex
