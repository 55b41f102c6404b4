#pragma once
// The keyword query language of the keyword, holdings-keyword and patron
// pages: category codes ("a:", "t:"), the unary operators "<n:", ">n:",
// "^:" and "=:", phrases in double quotes, "*" truncation, the binary
// operators " & ", " + ", " - " (equal precedence, right-associative, a
// missing operator is " & "), proximity "&N" between two terms and
// parentheses. The text is parsed by recursive descent with backtracking
// into a query tree with Bib-1 attributes.
//
//   TExpertSearchParser parser(connection, 11);
//   if (parser.ParseQuery("a:twain & t:huck*", 1016)) query.AddNode(kOperatorAnd, parser.ReleaseRoot());

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "client/protocol/query.h"
#include "utilities/exceptions.h"

namespace halvex {

class IParameterSource;

// The parser's errors carry the message key of unit "ExpertSearchParser";
// what() is the English text.
class ESearchParserError : public Exception {
public:
    explicit ESearchParserError(const std::string& key);
    const std::string& GetKey() const { return key_; }
    const char* ClassName() const noexcept override { return "ESearchParserError"; }

private:
    std::string key_;
};

HALVEX_EXCEPTION(ESearchSyntax, ESearchParserError);
HALVEX_EXCEPTION(ESearchProximity, ESearchParserError);

// The text of a message key of the parser: the language table's, else the
// built-in English one.
std::string ExpertSearchParserMessage(const std::string& key);

class TExpertSearchParser : public TObject {
public:
    // The category codes come from general parameter categoryParameter of the
    // connection (11 keyword, 93 holdings keyword, 96 patron); without a
    // connection or that parameter, from the eleven built-in codes.
    TExpertSearchParser(IParameterSource* connection, int32_t categoryParameter);
    ~TExpertSearchParser() override;

    // Parses Text; terms without a code search defaultUse, and every leaf
    // gets a copy of each extra attribute after its own. A syntax error is
    // shown (SyntaxErrorHandler) and gives false with no root.
    bool ParseQuery(const std::string& text, int defaultUse,
                    const std::vector<std::unique_ptr<TXarAttribute>>* extraAttributes = nullptr);

    // The tree built or joined; nullptr before a successful ParseQuery.
    TXarQueryNode* GetRoot() const { return root_.get(); }
    // Hands the tree to the caller (a query takes it with AddNode).
    std::unique_ptr<TXarQueryNode> ReleaseRoot() { return std::move(root_); }

    // Root becomes (Root op Node) or (Node op Root). For proximity (3) the
    // distance text must hold the distance and both sides must be terms of
    // one use attribute: ESearchProximity otherwise, which passes on.
    void JoinRight(std::unique_ptr<TXarQueryNode> node, int op, const std::string& distance);
    void JoinLeft(std::unique_ptr<TXarQueryNode> node, int op, const std::string& distance);

    static std::unique_ptr<TXarQueryNode> CombineNodes(std::unique_ptr<TXarQueryNode> left,
                                                       std::unique_ptr<TXarQueryNode> right, int op,
                                                       const std::string& distance);

    // How far expressions may nest (each further term of a chain and each
    // group is one level); a deeper query is refused as invalid rather than
    // exhausting the stack (1000 levels take under 2 MB of stack in a
    // sanitizer build; the main thread has 8 MB).
    static constexpr int kMaxDepth = 500;

    // Shows a syntax error; the default is an error box with OK. Tests
    // collect the texts instead.
    using TSyntaxErrorHandler = std::function<void(const std::string& text)>;
    static void SetSyntaxErrorHandler(TSyntaxErrorHandler handler);  // test hook

private:
    IParameterSource* connection_;
    int32_t categoryParameter_;
    std::unique_ptr<TXarQueryNode> root_;
};

}  // namespace halvex

namespace halvex {

// The category codes used without the server's table, with their use
// attributes, in order ("a" 1003 ... "nt" 63).
std::vector<std::pair<std::string, int>> BuiltInKeywordCategories();

}  // namespace halvex
