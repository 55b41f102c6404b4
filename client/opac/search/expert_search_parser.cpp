/*
 * Turns the text of a keyword query into a tree of query nodes. ParseQuery first checks
 * parentheses and quotes over the whole text, then TGrammar reads the text into a tree of
 * TExpression, and TTreeBuilder makes the query nodes from that. Errors travel as exceptions that
 * carry a message key: ParseQuery catches them, shows the text and returns false, while the
 * joining methods let them pass to the caller. The handler that shows a message is shared by all
 * parsers of the process. The finished tree rests in root_, where JoinRight and JoinLeft can
 * extend it until the caller takes it.
 */
#include "client/opac/search/expert_search_parser.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "client/parameters/parameter_manager.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr const char* kUnitName = "ExpertSearchParser";

struct TMessageText {
    const char* Key;
    const char* Text;
};
// The keys must be spelled exactly as where they are thrown, the double s of "Missplaced"
// included. Without a translation, a key that has no row here reaches the user as the bare key.
constexpr TMessageText kMessages[] = {
    {"BadSearch", "Invalid search term or expression"},
    {"MissplacedParen", "Misplaced parenthesis."},
    {"NoRightParen", "Missing a right parenthesis."},
    {"MissplacedQuotes", "Misplaced quote"},
    {"MissingQuote", "Quote string missing terminating quote"},
    {"InvalidProxTerm", "Proximity Search can only be performed on two terms."},
    {"InvalidProxCategory", "Proximity Search can only be performed on two terms from the same category."},
    {"ProxUnknown", "Unknown Proximity Search error."},
};

std::string BuiltInText(const std::string& key)
{
    for (const TMessageText& message : kMessages)
        if (key == message.Key) return message.Text;
    return key;
}

// As a local static the handler is created on the first call, whatever the order in which other
// globals are set up. An empty handler selects the message box; passing nullptr to
// SetSyntaxErrorHandler brings that state back.
TExpertSearchParser::TSyntaxErrorHandler& SyntaxErrorHandler()
{
    static TExpertSearchParser::TSyntaxErrorHandler handler;
    return handler;
}

void ShowSyntaxError(const std::string& text)
{
    if (SyntaxErrorHandler()) SyntaxErrorHandler()(text);
    else ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
}

// A query nested beyond kMaxDepth.
struct TTooDeep {};

// The built-in category codes, used without the server's table.
struct TCategory {
    const char* Code;
    int Use;
};
// Codes are compared exactly, case included, so "A:" names no category.
constexpr TCategory kBuiltInCategories[] = {
    {"a", 1003}, {"t", 4},  {"s", 21},  {"g", 1016}, {"n", 1002}, {"pa", 1},
    {"ca", 2},   {"tse", 5}, {"p", 1018}, {"pp", 59},  {"nt", 63},
};

// Without the cast a byte such as 0xC3 would be negative where char is signed, and Trim would cut
// accented letters off the ends of a text.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Cuts spaces alone, while Trim also cuts tabs and other control characters.
std::string_view SkipSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Leading blanks removed; "&", "-" or "+" at the start gets one blank in
// front. The result may need a blank the input does not have, so it is a
// new text.
std::string NormalizeOperator(std::string_view text)
{
    text = SkipSpaces(text);
    // The added blank lets BinaryOperator compare three fixed characters: "& b" and "   & b" both
    // become " & b". "-b" becomes " -b", which is no operator because no blank follows the sign.
    if (!text.empty() && (text.front() == '&' || text.front() == '-' || text.front() == '+'))
        return " " + std::string(text);
    return std::string(text);
}

// Leading digits as a value; digits beyond what an integer holds count as
// too large (INT_MAX) rather than raising. nullopt when there are none.
std::optional<int> ReadDigits(std::string_view& text)
{
    size_t length = 0;
    int64_t value = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        value = value * 10 + (text[length] - '0');
        // Capping at every digit, not once at the end, keeps value * 10 + 9 far inside 64 bits
        // however many digits follow.
        if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
        ++length;
    }
    if (length == 0) return std::nullopt;
    text.remove_prefix(length);
    return static_cast<int>(value);
}

// What a term is: its text, phrase or word, its use (-1 the default) and
// its unary operator (attribute type 0 for none).
struct TLeaf {
    std::string Term;
    bool Phrase = false;
    int Use = -1;
    int UnaryType = 0;
    int UnaryValue = 0;
};

struct TExpression;

// An optional binary operator and the expression after it.
struct TContinuation {
    int Operator = kOperatorAnd;
    std::unique_ptr<TExpression> Right;
};

struct TExpression {
    enum class TKind { Group, Proximity, Term } Kind = TKind::Term;
    std::unique_ptr<TExpression> Inner;  // Group
    TLeaf Left, Right;                   // Term uses Left
    int Distance = 0;                    // Proximity
    // Empty at the end of a chain. Chains hang to the right: "a - b - c" is a, whose Next holds
    // AND NOT and b, whose Next holds AND NOT and c. That makes the operators right-associative.
    std::optional<TContinuation> Next;
};

// The grammar over a text that shrinks as it is recognised. Every rule works
// on a copy and commits it only on success, which is the backtracking.
class TGrammar {
public:
    // The table is borrowed and must outlive the grammar. A null pointer selects the built-in
    // codes.
    TGrammar(const TConfigurationParameter* categories) : categories_(categories) {}

    // Tries a group, then two terms with a proximity operator, then a single term. Proximity has
    // to come before the single term, which would otherwise take "cat" from "cat &5 dog" and leave
    // "&5" to be read as a word. On nullptr the caller's text is unchanged.
    std::unique_ptr<TExpression> Expression(std::string& text, int depth)
    {
        // Tested before the empty-text check, so the look for a continuation after the last term
        // counts too. A chain of 500 terms ends at depth 499 and looks on at depth 500, which
        // passes; with 501 terms the last look is at depth 501 and throws.
        if (depth > TExpertSearchParser::kMaxDepth) throw TTooDeep{};
        const std::string_view trimmed = Trim(text);
        if (trimmed.empty()) return nullptr;
        // Each reading below starts again from this trimmed copy.
        const std::string input(trimmed);
        if (auto group = Group(input, text, depth)) return group;
        {
            std::string rest = input;
            TLeaf left, right;
            int distance = 0;
            // The steps shrink rest one after the other, and a failure in any of them drops the
            // whole attempt. The operator binds exactly two terms: in "a &5 b &3 c" the "&3" is
            // read as a word joined by AND.
            if (SubTerm(rest, left) && ProximityOperator(rest, distance) && SubTerm(rest, right)) {
                auto expression = std::make_unique<TExpression>();
                expression->Kind = TExpression::TKind::Proximity;
                expression->Left = std::move(left);
                expression->Right = std::move(right);
                expression->Distance = distance;
                expression->Next = Continuation(rest, depth);
                text = std::move(rest);
                return expression;
            }
        }
        std::string rest = input;
        TLeaf leaf;
        if (!SubTerm(rest, leaf)) return nullptr;
        auto expression = std::make_unique<TExpression>();
        expression->Left = std::move(leaf);
        // Finding no continuation is not a failure here. Whatever is left stays in the text, and
        // Group or ParseQuery further up refuses it unless it is blank.
        expression->Next = Continuation(rest, depth);
        text = std::move(rest);
        return expression;
    }

private:
    // Reads input but writes text only on success. In "(a + b) & c" the match for the first
    // parenthesis is at index 6, "a + b" is parsed on its own, and " & c" becomes Next.
    std::unique_ptr<TExpression> Group(const std::string& input, std::string& text, int depth)
    {
        if (input.front() != '(') return nullptr;
        int nesting = 0;
        size_t close = std::string::npos;
        for (size_t i = 0; i < input.size(); ++i) {
            if (input[i] == '(') ++nesting;
            else if (input[i] == ')' && --nesting == 0) {
                close = i;
                break;
            }
        }
        if (close == std::string::npos) return nullptr;
        std::string inner = input.substr(1, close - 1);
        auto innerTree = Expression(inner, depth + 1);
        // The inside must be used up completely. "()" is no group, since its empty inside gives no
        // tree.
        if (!innerTree || !Trim(inner).empty()) return nullptr;
        auto group = std::make_unique<TExpression>();
        group->Kind = TExpression::TKind::Group;
        group->Inner = std::move(innerTree);
        std::string rest = input.substr(close + 1);
        if (Trim(rest).empty()) {
            text.clear();
            return group;
        }
        rest = NormalizeOperator(rest);
        group->Next = Continuation(rest, depth);
        // Stricter than after a term: text that follows a group must form a continuation, or the
        // group itself fails.
        if (!group->Next) return nullptr;
        text = std::move(rest);
        return group;
    }

    // A binary operator and an expression; without an operator the
    // expression alone, joined by AND.
    std::optional<TContinuation> Continuation(std::string& text, int depth)
    {
        std::string rest = text;
        TContinuation continuation;
        // In "a &" the sign has no blank after it, so it does not match as an operator and is read
        // as a word: a AND "&".
        if (!BinaryOperator(rest, continuation.Operator)) {
            rest = text;
            continuation.Operator = kOperatorAnd;
        }
        continuation.Right = Expression(rest, depth + 1);
        if (!continuation.Right) return std::nullopt;
        text = std::move(rest);
        return continuation;
    }

    static bool BinaryOperator(std::string& text, int& op)
    {
        std::string rest = NormalizeOperator(text);
        static constexpr struct {
            const char* Symbol;
            int Operator;
        } kOperators[] = {{" & ", kOperatorAnd}, {" + ", kOperatorOr}, {" - ", kOperatorAndNot}};
        for (const auto& candidate : kOperators) {
            // When rest is shorter than three characters, compare takes what there is and simply
            // finds no match.
            if (rest.compare(0, 3, candidate.Symbol) == 0) {
                op = candidate.Operator;
                text = rest.substr(3);
                return true;
            }
        }
        return false;
    }

    static bool ProximityOperator(std::string& text, int& distance)
    {
        const std::string normalized = NormalizeOperator(text);
        if (normalized.compare(0, 2, " &") != 0) return false;
        // Blanks may stand between the sign and the number, so "cat & 5 dog" is a proximity search
        // with distance 5 as well.
        std::string_view rest = SkipSpaces(std::string_view(normalized).substr(2));
        const std::optional<int> value = ReadDigits(rest);
        // Zero is accepted. A distance above 100 is not reported as an error but makes this no
        // operator: "cat &101 dog" becomes cat AND "&101" AND dog.
        if (!value || *value > 100) return false;
        distance = *value;
        text = std::string(rest);
        return true;
    }

    // The order is fixed: category, unary operator, term. From t:=:"Little Women" come use 4, then
    // type 6 with value 3, then the phrase. The first two parts may be absent and then leave rest
    // as it is; a missing term alone makes the rule fail.
    bool SubTerm(std::string& text, TLeaf& leaf)
    {
        std::string rest(Trim(text));
        TLeaf result;
        CategoryCode(rest, result.Use);
        UnaryOperator(rest, result.UnaryType, result.UnaryValue);
        if (!Term(rest, result)) return false;
        leaf = std::move(result);
        text = std::move(rest);
        return true;
    }

    void CategoryCode(std::string& text, int& use) const
    {
        // This is the first colon of all the remaining text, even one that belongs to a later
        // term. In "cat t:dog" the candidate is "cat t", which matches no code, so cat keeps the
        // default use. An unknown code stays in the word in the same way: "x:cat" is searched as
        // it stands.
        const size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0) return;
        const int found = FindCategory(text.substr(0, colon));
        if (found < 0) return;
        use = found;
        text.erase(0, colon + 1);
    }

    int FindCategory(const std::string& code) const
    {
        // The two sources are never mixed: once there is a table, a built-in code that it lacks is
        // no category.
        if (!categories_) {
            for (const TCategory& category : kBuiltInCategories)
                if (code == category.Code) return category.Use;
            return -1;
        }
        // Column 1 holds the code and column 0 the use attribute. The first row with the code
        // decides, even when its attribute cannot be used.
        for (int row = 0; row < categories_->GetCount(); ++row) {
            const TParameterValue cell = categories_->GetValue({row, 1});
            if (cell.IsEmpty() || cell.AsString() != code) continue;
            try {
                return categories_->GetValue({row, 0}).AsInteger();
            } catch (const EVariantError&) {
                return -1;  // a row without a usable attribute names no category
            }
        }
        return -1;
    }

    // Reads at most one operator, and only if a colon closes it; otherwise text, type and value
    // stay untouched and "^cat" is a plain word. In "^:=:x" the "^:" is taken and "=:x" is left
    // for the term.
    static void UnaryOperator(std::string& text, int& type, int& value)
    {
        std::string_view rest = SkipSpaces(text);
        if (rest.empty()) return;
        int foundType = 0;
        int foundValue = 0;
        switch (rest.front()) {
        case '<':
        case '>': {
            foundType = rest.front() == '<' ? 8 : 9;
            rest = SkipSpaces(rest.substr(1));
            // A second view moves over the number, so rest can stay in front of it until the range
            // is accepted. Without a number the value is 0, as in "<:science".
            std::string_view digits = rest;
            const std::optional<int> levels = ReadDigits(digits);
            // Levels above 999 stay in the text, and the colon test fails.
            if (levels && *levels <= 999) {
                foundValue = *levels;
                rest = digits;
            }
            break;
        }
        case '^':
            foundType = 3;
            foundValue = 1;
            rest.remove_prefix(1);
            break;
        case '=':
            foundType = 6;
            foundValue = 3;
            rest.remove_prefix(1);
            break;
        default:
            return;
        }
        rest = SkipSpaces(rest);
        if (rest.empty() || rest.front() != ':') return;
        rest.remove_prefix(1);
        type = foundType;
        value = foundValue;
        // The new string is complete before it replaces text, whose characters rest still views.
        text = std::string(rest);
    }

    static bool Term(std::string& text, TLeaf& leaf)
    {
        std::string_view rest = SkipSpaces(text);
        if (!rest.empty() && rest.front() == '"') {
            const size_t close = rest.find('"', 1);
            if (close != std::string_view::npos) {
                // A phrase is taken as it stands, with its blanks, colons and parentheses. Two
                // quotes with nothing between them give an empty phrase, which is a valid term.
                leaf.Term = std::string(rest.substr(1, close - 1));
                leaf.Phrase = true;
                text = std::string(rest.substr(close + 1));
                return true;
            }
        }
        rest = Trim(text);
        if (rest.empty() || rest.front() == '"') return false;
        // A word ends at a space or a parenthesis, so "a(b)" gives "a" and leaves "(b)". The word
        // is empty when the text starts with a parenthesis, and then there is no term.
        const size_t end = rest.find_first_of(" ()");
        const std::string_view word = rest.substr(0, end);
        if (word.empty()) return false;
        leaf.Term = std::string(word);
        leaf.Phrase = false;
        text = end == std::string_view::npos ? std::string() : std::string(rest.substr(end));
        return true;
    }

    const TConfigurationParameter* categories_;
};

// The whole-text checks that come before the grammar.
// The deepest nesting of parentheses outside quotes.
int CheckParentheses(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    bool quoted = false;
    for (char c : text) {
        if (!quoted && c == '(') deepest = std::max(deepest, ++depth);
        else if (!quoted && c == ')') --depth;
        // Tested at every character, because the final sum alone would accept ")cat(".
        if (depth < 0) throw ESearchSyntax("MissplacedParen");
        if (c == '"') quoted = !quoted;
    }
    if (depth > 0) throw ESearchSyntax("NoRightParen");
    return deepest;
}

// A quote must stand at either end of the text or have a separator on at least one side: the colon
// is enough in t:"big cat", while don"t fails. Position is judged before number, so don"t is
// reported as misplaced although its quote has no partner either.
void CheckQuotes(const std::string& text)
{
    auto allowed = [](char c) { return c == ' ' || c == '"' || c == '(' || c == ')' || c == ':'; };
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        ++count;
        if (i == 0 || i + 1 == text.size()) continue;
        if (!allowed(text[i - 1]) && !allowed(text[i + 1])) throw ESearchSyntax("MissplacedQuotes");
    }
    if (count % 2 != 0) throw ESearchSyntax("MissingQuote");
}

// Two leaves without a use attribute both give -1 and so count as the same category.
int UseOf(const TXarAttrTermQueryNode& leaf)
{
    const TXarAttribute* use = leaf.GetTerm().GetAttributes().FindByType(1);
    return use ? use->GetNumericValue() : -1;
}

// A boolean node on either side is not a term and is refused, so proximity cannot be applied to a
// tree that is already combined. Only the distance varies between the operators made here.
TProximityOperator ProximityFor(const TXarQueryNode& left, const TXarQueryNode& right, int distance)
{
    const auto* leftLeaf = dynamic_cast<const TXarAttrTermQueryNode*>(&left);
    const auto* rightLeaf = dynamic_cast<const TXarAttrTermQueryNode*>(&right);
    if (!leftLeaf || !rightLeaf) throw ESearchProximity("InvalidProxTerm");
    if (UseOf(*leftLeaf) != UseOf(*rightLeaf)) throw ESearchProximity("InvalidProxCategory");
    TProximityOperator prox;
    prox.Exclusion = false;
    prox.Distance = distance;
    prox.Ordered = false;
    prox.RelationType = 2;
    prox.UnitKind = 1;
    prox.UnitValue = 2;
    return prox;
}

// The tree of the parsed expression, bottom-up.
class TTreeBuilder {
public:
    TTreeBuilder(int defaultUse, const std::vector<std::unique_ptr<TXarAttribute>>* extra)
        : defaultUse_(defaultUse), extra_(extra)
    {
    }

    // A group adds no node of its own; it shows only in the shape of the tree. The recursion goes
    // one level down for each group and each Next, so the depth limit of the grammar bounds it
    // too.
    std::unique_ptr<TXarQueryNode> Build(const TExpression& expression) const
    {
        std::unique_ptr<TXarQueryNode> node;
        switch (expression.Kind) {
        case TExpression::TKind::Group:
            node = Build(*expression.Inner);
            break;
        case TExpression::TKind::Term:
            node = Leaf(expression.Left);
            break;
        case TExpression::TKind::Proximity: {
            auto left = Leaf(expression.Left);
            auto right = Leaf(expression.Right);
            // Leaf has already put in the default use, so the comparison sees final values. With
            // default 1016, "cat &5 g:dog" passes because both sides search 1016.
            const TProximityOperator prox = ProximityFor(*left, *right, expression.Distance);
            node = TXarBooleanQueryNode::Create(std::move(left), &prox, kOperatorProximity, std::move(right));
            break;
        }
        }
        if (!expression.Next) return node;
        return TXarBooleanQueryNode::Create(std::move(node), nullptr, expression.Next->Operator,
                                            Build(*expression.Next->Right));
    }

private:
    std::unique_ptr<TXarQueryNode> Leaf(const TLeaf& leaf) const
    {
        auto node = TXarAttrTermQueryNode::Create();
        std::string term = leaf.Term;
        std::vector<std::pair<int, int>> attributes = {{4, leaf.Phrase ? 1 : 2},
                                                       {1, leaf.Use >= 0 ? leaf.Use : defaultUse_}};
        if (leaf.UnaryType) attributes.emplace_back(leaf.UnaryType, leaf.UnaryValue);
        // Words and phrases are treated alike: "lib**ary*" becomes "lib#ary#" and gains attribute
        // 5=101.
        if (term.find('*') != std::string::npos) {
            term = CollapseStars(leaf.Term);
            attributes.emplace_back(5, 101);
        }
        TXarAttributeList& list = node->GetTerm().GetAttributes();
        // Add puts an attribute in front of the chain: the last one goes first.
        if (extra_) {
            for (auto it = extra_->rbegin(); it != extra_->rend(); ++it) {
                // The list takes ownership of what it is given, while the extras stay with the
                // caller and are needed again for the next leaf.
                auto copy = TXarAttribute::CreateNumeric(0, 0);
                copy->Assign(**it);
                list.Add(std::move(copy));
            }
        }
        // Added after the extras, the leaf's own attributes end up in front of them. For "t:war*"
        // with extras 11 and 2 the types read 4, 1, 5, 11, 2.
        for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
            list.Add(TXarAttribute::CreateNumeric(it->first, it->second));
        node->GetTerm().GetTerm().SetText(term);
        return node;
    }

    // Every run of "*" becomes one "#".
    static std::string CollapseStars(const std::string& term)
    {
        std::string out;
        bool inRun = false;
        for (char c : term) {
            if (c == '*') {
                if (!inRun) out += '#';
                inRun = true;
            } else {
                out += c;
                inRun = false;
            }
        }
        return out;
    }

    int defaultUse_;
    const std::vector<std::unique_ptr<TXarAttribute>>* extra_;
};

// The text may have blanks around it but must otherwise be digits throughout: "5x" and "-1" are
// refused. The limit of 100 belongs to the query language and is not applied here.
int DistanceOf(const std::string& text)
{
    std::string_view digits = Trim(text);
    const std::optional<int> value = ReadDigits(digits);
    if (!value || !digits.empty()) throw ESearchProximity("ProxUnknown");
    return *value;
}

}  // namespace

// The base gets the built-in English text without a lookup; the translation is fetched from the
// key when the message is shown.
ESearchParserError::ESearchParserError(const std::string& key) : Exception(BuiltInText(key)), key_(key) {}

std::string ExpertSearchParserMessage(const std::string& key)
{
    const std::string text = GetUnitMessage(kUnitName, key);
    // An empty text, the bare key and the full message key all count as no translation.
    if (text.empty() || text == key || text == GetUnitMessageKey(kUnitName, key)) return BuiltInText(key);
    return text;
}

TExpertSearchParser::TExpertSearchParser(IParameterSource* connection, int32_t categoryParameter)
    : connection_(connection), categoryParameter_(categoryParameter)
{
}

TExpertSearchParser::~TExpertSearchParser() = default;

void TExpertSearchParser::SetSyntaxErrorHandler(TSyntaxErrorHandler handler)
{
    SyntaxErrorHandler() = std::move(handler);
}

bool TExpertSearchParser::ParseQuery(const std::string& text, int defaultUse,
                                     const std::vector<std::unique_ptr<TXarAttribute>>* extraAttributes)
{
    // The previous tree is dropped even if the new text turns out to be invalid. Only the parser's
    // own errors are caught below; any other exception passes on and finds root_ empty.
    root_.reset();
    try {
        // With both kinds of fault in a text the parenthesis is reported: ("cat gives the missing
        // parenthesis, not the missing quote.
        const int nesting = CheckParentheses(text);
        CheckQuotes(text);
        // Deeper groups than the grammar may nest need not be walked first.
        if (nesting > kMaxDepth) throw ESearchSyntax("BadSearch");
        std::unique_ptr<TConfigurationParameter> categories;
        // Owns the table that the grammar points to, so it has to be declared before the grammar.
        if (connection_) categories = connection_->GetConfigurationParameter(pkGeneral, categoryParameter_);
        TGrammar grammar(categories.get());
        std::string rest = text;
        std::unique_ptr<TExpression> expression;
        try {
            expression = grammar.Expression(rest, 0);
        } catch (const TTooDeep&) {
            // TTooDeep is no ESearchParserError and would escape the outer catch. It is thrown
            // rather than returned as nullptr, which the rules would take for an ordinary
            // mismatch.
            throw ESearchSyntax("BadSearch");
        }
        if (!expression || !Trim(rest).empty()) throw ESearchSyntax("BadSearch");
        auto tree = TTreeBuilder(defaultUse, extraAttributes).Build(*expression);
        if (!tree) throw ESearchSyntax("BadSearch");
        root_ = std::move(tree);
        return true;
    } catch (const ESearchParserError& e) {
        ShowSyntaxError(ExpertSearchParserMessage(e.GetKey()));
    }
    root_.reset();
    return false;
}

std::unique_ptr<TXarQueryNode> TExpertSearchParser::CombineNodes(std::unique_ptr<TXarQueryNode> left,
                                                                 std::unique_ptr<TXarQueryNode> right, int op,
                                                                 const std::string& distance)
{
    // For the other operators the distance is ignored and the two sides are not checked.
    if (op != kOperatorProximity) return TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right));
    if (Trim(distance).empty()) throw ESearchProximity("ProxUnknown");
    if (!left || !right) throw ESearchProximity("InvalidProxTerm");
    // DistanceOf runs before the checks inside ProximityFor, so a bad distance is reported ahead
    // of unsuitable terms.
    const TProximityOperator prox = ProximityFor(*left, *right, DistanceOf(distance));
    return TXarBooleanQueryNode::Create(std::move(left), &prox, kOperatorProximity, std::move(right));
}

// Joining onto no tree leaves the node alone as the tree.
void TExpertSearchParser::JoinRight(std::unique_ptr<TXarQueryNode> node, int op, const std::string& distance)
{
    if (!root_ || !node) {
        if (!root_) root_ = std::move(node);
        return;
    }
    // Both trees are moved into CombineNodes. If it throws, they are destroyed with its parameters
    // and GetRoot gives nullptr afterwards.
    root_ = CombineNodes(std::move(root_), std::move(node), op, distance);
}

void TExpertSearchParser::JoinLeft(std::unique_ptr<TXarQueryNode> node, int op, const std::string& distance)
{
    if (!root_ || !node) {
        if (!root_) root_ = std::move(node);
        return;
    }
    // The order of the operands matters for AND NOT: here the new node is the side that is kept
    // and the old root the one excluded.
    root_ = CombineNodes(std::move(node), std::move(root_), op, distance);
}

}  // namespace halvex

namespace halvex {

std::vector<std::pair<std::string, int>> BuiltInKeywordCategories()
{
    std::vector<std::pair<std::string, int>> categories;
    for (const TCategory& category : kBuiltInCategories) categories.emplace_back(category.Code, category.Use);
    return categories;
}

}  // namespace halvex
