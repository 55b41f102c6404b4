/*
 * Converts byte strings between character encodings by rules read from mapping files, and tidies
 * the escapes of MARC-8 output. LoadRules parses the lines with TCharMappingRule::Create and then
 * builds a trie and a first-byte table, which Map consults at each position to pick a rule. The
 * index refers to rules by number and by pointer, so it must be rebuilt whenever the rules change.
 * An ALT rule hands the rest of the text to another mapper of the same family, loaded on first use
 * and kept there. The functions that create mappers report failures through OnError and return
 * null.
 */
#include "utilities/char_mapper.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "utilities/data_path.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr char kMappingsFolder[] = "catalog\\mappings\\";

// Takes in the carriage return that splitting at line feeds leaves behind. The parameter is
// unsigned because bytes from 0x80 up would be negative in a signed char and count as blanks.
bool IsTrimmed(unsigned char c) { return c <= ' '; }

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Tokens separated by runs of blanks.
std::vector<std::string_view> SplitRuns(std::string_view s) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t b = i;
        while (i < s.size() && s[i] != ' ') ++i;
        // Blanks at the end of the text leave nothing between b and i, and no empty token is added
        // for them.
        if (i > b) tokens.push_back(s.substr(b, i - b));
    }
    return tokens;
}

// Fields separated by single blanks: doubled blanks give empty fields.
std::vector<std::string_view> SplitSingle(std::string_view s) {
    std::vector<std::string_view> fields;
    size_t b = 0;
    // Runs one step past the last character so that the final field is closed like the others. An
    // empty text gives one empty field.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ' ') {
            fields.push_back(s.substr(b, i - b));
            b = i + 1;
        }
    }
    return fields;
}

// Internal signal for a malformed line: Create catches it and throws an Exception that quotes the
// rule, so callers never meet this type.
struct BadToken {};

// A byte value: decimal, or hexadecimal after "$" or "0x"; the low byte counts.
char ParseByte(std::string_view token) {
    // The tokens "27" and "$1B" both give byte 27, "-1" gives 0xFF and "0x141" gives 0x41.
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    int base = 10;
    if (i < token.size() && token[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses an empty token as well as a sign or base prefix with no digit after it.
    if (i >= token.size()) throw BadToken{};
    long long value = 0;
    for (; i < token.size(); ++i) {
        char c = token[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else throw BadToken{};
        value = value * base + digit;
        // Tested after each digit, so value is small enough that the next multiplication cannot
        // overflow.
        if (value > 0xFFFFFFFFLL) throw BadToken{};
    }
    if (negative) value = -value;
    return static_cast<char>(static_cast<unsigned long long>(value) & 0xFF);
}

bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle) {
    // Folds ASCII letters only, so the result does not depend on the locale.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != haystack.end();
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other one would throw.
    return std::filesystem::is_regular_file(path, ec);
}

// ok tells a file that could not be opened from an empty one, as both give an empty string.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream too, so an open stream alone does not prove
    // that there is a file.
    ok = IsFile(path) && static_cast<bool>(in);
    if (!ok) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteToStandardError(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

const Exception MissingFile(const std::string& path) {
    return Exception("Mapping file does not exist: " + path);
}

}  // namespace

// ---------------------------------------------------------------------------
// TCharMappingRule

std::unique_ptr<TCharMappingRule> TCharMappingRule::Create(std::string_view line) {
    // The line "$41 . -> PUT . $42" gives source 0x41, source wildcard 2, action Put, target 0x42
    // and target wildcard 1. Wildcard positions count from 1, so 0 means that there is none.
    std::string_view trimmed = Trim(line);
    // Null means a line without a rule, which is no error; a malformed line throws.
    if (trimmed.empty() || trimmed.front() == '#') return nullptr;
    std::unique_ptr<TCharMappingRule> rule(new TCharMappingRule());
    try {
        int position = 0;
        for (std::string_view token : SplitRuns(trimmed)) {
            if (token == "->") break;
            ++position;
            if (token == ".") rule->sourceWildcard_ = position;
            else rule->source_ += ParseByte(token);
        }
        // A rule that consumes nothing would never let the text move on.
        if (rule->source_.empty() && rule->sourceWildcard_ == 0) throw BadToken{};

        if (trimmed.find("PUT") != std::string_view::npos) rule->action_ = TCharMapAction::Put;
        else if (trimmed.find("ALT") != std::string_view::npos) rule->action_ = TCharMapAction::Alt;
        else rule->action_ = TCharMapAction::Skip;

        if (rule->action_ != TCharMapAction::Skip) {
            // Unlike on the source side, doubled blanks matter here: they are restored in an ALT
            // name, and in a PUT they count towards the wildcard's position.
            std::vector<std::string_view> fields = SplitSingle(trimmed);
            auto arrow = std::find(fields.begin(), fields.end(), std::string_view("->"));
            // Operands begin two fields after the arrow, past the action word. Without an arrow
            // the start is the number of fields, so the loop reads none.
            size_t first = arrow == fields.end() ? fields.size()
                                                 : static_cast<size_t>(arrow - fields.begin()) + 2;
            std::string altName;
            int operand = 0;
            for (size_t i = first; i < fields.size(); ++i) {
                std::string_view field = fields[i];
                // A # anywhere in a field starts a comment, so this field and those after it are
                // left out.
                if (field.find('#') != std::string_view::npos) break;
                if (rule->action_ == TCharMapAction::Put) {
                    ++operand;
                    if (field == ".") rule->targetWildcard_ = operand;
                    else if (!field.empty()) rule->target_ += ParseByte(field);
                } else {
                    altName.append(field);
                    // Puts back the blank that the split removed; the one after the last field is
                    // trimmed off below.
                    altName += ' ';
                }
            }
            if (rule->action_ == TCharMapAction::Alt) rule->altName_ = std::string(Trim(altName));
        }
    } catch (const BadToken&) {
        throw Exception("Error in character mapping rule: " + std::string(trimmed));
    }
    return rule;
}

bool TCharMappingRule::Matches(std::string_view window) const {
    // The wildcard byte must be there: a rule never reaches past the text.
    if (static_cast<int>(window.size()) < RequiredLength()) return false;
    // Takes the wildcard's byte out so that the rest lines up with source_, which holds fixed
    // bytes only. With source "AB" and wildcard 2, the window "AxB" reduces to "AB" and matches.
    std::string reduced(window);
    if (sourceWildcard_ > 0) reduced.erase(static_cast<size_t>(sourceWildcard_ - 1), 1);
    if (reduced.size() < source_.size()) return false;
    for (size_t i = 0; i < source_.size(); ++i) {
        if (reduced[i] != source_[i]) return false;
        if (source_[i] == '\0') return true;  // the comparison ends at a byte 0
    }
    return true;
}

std::string TCharMappingRule::GetTarget(std::string_view window) const {
    if (targetWildcard_ == 0) return target_;
    // Create accepts a target wildcard without a source wildcard, so such a rule fails only when
    // it is applied.
    if (sourceWildcard_ == 0 || static_cast<size_t>(sourceWildcard_) > window.size())
        throw Exception("Character mapping rule specified without matching wildcards (.)");
    std::string result = target_;
    // Target "B" with target wildcard 1, source wildcard 2 and window "Az" gives "zB". A position
    // beyond the fixed bytes is limited to their end, where insert appends.
    size_t at = std::min(static_cast<size_t>(targetWildcard_ - 1), result.size());
    result.insert(at, 1, window[static_cast<size_t>(sourceWildcard_ - 1)]);
    return result;
}

std::string TCharMappingRule::GetAltName(std::string_view window) const {
    std::string name = altName_;
    // Only the first dot is filled in: the name "x ." with source wildcard 2 and window "A6" gives
    // "x 6". Without a source wildcard the dot stays.
    size_t dot = name.find('.');
    if (dot != std::string::npos && sourceWildcard_ > 0 && static_cast<size_t>(sourceWildcard_) <= window.size())
        name[dot] = window[static_cast<size_t>(sourceWildcard_ - 1)];
    return name;
}

// ---------------------------------------------------------------------------
// The rule index: a trie over the rules' byte patterns, a wildcard position
// being an edge that any byte takes. It finds the same rule as comparing the
// window with every rule, without doing so.

struct TCharMapper::TIndex {
    // Edges and rules are slices of the arrays below, so a node owns no heap memory. Node
    // references are indexes into nodes, with -1 for an absent edge.
    struct Node {
        int32_t any = -1;
        uint32_t edgeBegin = 0;
        uint32_t edgeCount = 0;
        uint32_t ruleBegin = 0;
        uint32_t ruleCount = 0;
    };
    // Node 0 is the root, where no byte has been taken yet.
    std::vector<Node> nodes;
    // Parallel to edgeNodes. Within one node the bytes ascend, which the binary search in Child
    // relies on.
    std::vector<uint8_t> edgeBytes;
    std::vector<int32_t> edgeNodes;
    std::vector<uint32_t> terminals;  // rule indexes
    // The root's child for each byte value, which saves the first step of a search the lookup in
    // Child.
    int32_t root[256];
    // The longest RequiredLength of the rules, and so the farthest that a search looks ahead.
    size_t maxLen = 0;

    // A first byte whose rule no longer rule can override is looked up here
    // instead of in the trie: kDirect (directRule, nullptr when no rule
    // covers the byte) or kIdentity (PUT of the byte itself, so a run of them
    // is copied at once).
    enum : uint8_t { kTrie = 0, kDirect = 1, kIdentity = 2 };
    uint8_t directKind[256];
    // Points to rules that rules_ owns, so the entries are valid only until those are replaced.
    const TCharMappingRule* directRule[256];

    // Follows fixed-byte edges only; the caller takes the any edge itself.
    int32_t Child(const Node& node, uint8_t byte) const {
        const uint8_t* b = edgeBytes.data() + node.edgeBegin;
        const uint8_t* e = b + node.edgeCount;
        if (node.edgeCount <= 8) {
            for (const uint8_t* p = b; p != e; ++p)
                if (*p == byte) return edgeNodes[node.edgeBegin + static_cast<uint32_t>(p - b)];
            return -1;
        }
        const uint8_t* p = std::lower_bound(b, e, byte);
        return (p != e && *p == byte) ? edgeNodes[node.edgeBegin + static_cast<uint32_t>(p - b)] : -1;
    }
};

namespace {

// A node while the trie grows. The map accepts edges in whatever order the rules bring them and
// hands them out sorted by byte, as TIndex needs them.
struct BuildNode {
    std::map<uint8_t, int32_t> children;
    int32_t any = -1;
    std::vector<uint32_t> rules;
};

// Whether candidate beats best: the longer source wins; of equal length, a
// rule without wildcard wins (the first in file order), and among wildcard
// rules the last in file order.
bool Better(const TCharMappingRule& candidate, uint32_t candidateIndex, const TCharMappingRule* best,
            uint32_t bestIndex) {
    // The outcome does not depend on the order in which candidates are met, and FindRule needs
    // that, because the trie yields rules out of file order.
    if (!best) return true;
    if (candidate.SourceLength() != best->SourceLength()) return candidate.SourceLength() > best->SourceLength();
    if (candidate.HasWildcard() != best->HasWildcard()) return !candidate.HasWildcard();
    // Of two equally long plain rules at indexes 3 and 7, rule 3 wins; if both have a wildcard,
    // rule 7 does.
    if (!candidate.HasWildcard()) return candidateIndex < bestIndex;
    return candidateIndex > bestIndex;
}

}  // namespace

// Works in two stages: each rule is threaded into a tree of BuildNode, then the tree is copied
// into flat arrays. A rule with A, a wildcard and B takes the edges A, any and B and ends three
// nodes deep.
void TCharMapper::BuildIndex() {
    auto index = std::make_unique<TIndex>();
    std::vector<BuildNode> build(1);
    for (uint32_t r = 0; r < rules_.size(); ++r) {
        const TCharMappingRule& rule = *rules_[r];
        const std::string& source = rule.GetSource();
        const int wildcard = rule.GetSourceWildcard();
        const int length = rule.RequiredLength();
        index->maxLen = std::max(index->maxLen, static_cast<size_t>(length));
        int32_t node = 0;
        for (int p = 1; p <= length; ++p) {
            // Turns a position in the rule into an index in source, leaving out the wildcard. With
            // A, a wildcard and B, position 1 gives index 0 and position 3 gives index 1.
            int sourceIndex = (wildcard == 0 || p < wildcard) ? p - 1 : p - 2;
            bool fixed = p != wildcard && sourceIndex < static_cast<int>(source.size());
            int32_t next;
            if (fixed) {
                uint8_t byte = static_cast<uint8_t>(source[static_cast<size_t>(sourceIndex)]);
                auto it = build[static_cast<size_t>(node)].children.find(byte);
                if (it == build[static_cast<size_t>(node)].children.end()) {
                    // The number is taken before the node is added. Nodes are addressed through
                    // build each time and not by a kept reference, since emplace_back can move
                    // them.
                    next = static_cast<int32_t>(build.size());
                    build[static_cast<size_t>(node)].children.emplace(byte, next);
                    build.emplace_back();
                } else {
                    next = it->second;
                }
                node = next;
                if (byte == 0) break;  // the comparison ends at a byte 0
            } else {
                next = build[static_cast<size_t>(node)].any;
                if (next < 0) {
                    next = static_cast<int32_t>(build.size());
                    build[static_cast<size_t>(node)].any = next;
                    build.emplace_back();
                }
                node = next;
            }
        }
        build[static_cast<size_t>(node)].rules.push_back(r);
    }

    // Nodes keep their numbers from the first stage, so child indexes can be copied as they are.
    index->nodes.resize(build.size());
    for (size_t i = 0; i < build.size(); ++i) {
        TIndex::Node& node = index->nodes[i];
        node.any = build[i].any;
        node.edgeBegin = static_cast<uint32_t>(index->edgeBytes.size());
        node.edgeCount = static_cast<uint32_t>(build[i].children.size());
        for (const auto& [byte, child] : build[i].children) {
            index->edgeBytes.push_back(byte);
            index->edgeNodes.push_back(child);
        }
        node.ruleBegin = static_cast<uint32_t>(index->terminals.size());
        node.ruleCount = static_cast<uint32_t>(build[i].rules.size());
        index->terminals.insert(index->terminals.end(), build[i].rules.begin(), build[i].rules.end());
    }
    // Has to wait until the edge arrays are filled, because Child reads them.
    for (int b = 0; b < 256; ++b) index->root[b] = index->Child(index->nodes[0], static_cast<uint8_t>(b));
    // Needs root and the flat arrays complete, and comes before the assignment so that index_ only
    // ever receives a finished index.
    BuildDirectTable(*index);
    index_ = std::move(index);
}

void TCharMapper::BuildDirectTable(TIndex& index) const {
    // A node one byte deep decides alone when nothing leads on from it and
    // all its rules need that one byte only.
    auto decides = [&](int32_t n) {
        // An absent edge brings no rule, so it cannot stand in the way of a direct answer.
        if (n < 0) return true;
        const TIndex::Node& node = index.nodes[static_cast<size_t>(n)];
        if (node.edgeCount != 0 || node.any >= 0) return false;
        for (uint32_t i = 0; i < node.ruleCount; ++i)
            if (rules_[index.terminals[node.ruleBegin + i]]->RequiredLength() != 1) return false;
        return true;
    };
    const int32_t any = index.nodes[0].any;
    // The root's any edge competes for each first byte. If it leads further or holds longer rules,
    // no byte gets a direct entry and all go through FindRule.
    const bool anyDecides = decides(any);
    for (int b = 0; b < 256; ++b) {
        index.directKind[b] = TIndex::kTrie;
        index.directRule[b] = nullptr;
        // The digit runs of a reversing mapping take the general way.
        if (!anyDecides || !decides(index.root[b]) || (reversesDigits_ && b >= '0' && b <= '9')) continue;
        const TCharMappingRule* best = nullptr;
        uint32_t bestIndex = 0;
        // Both nodes can hold rules for the byte, and Better chooses between them just as it does
        // in FindRule.
        for (int32_t n : {index.root[b], any}) {
            if (n < 0) continue;
            const TIndex::Node& node = index.nodes[static_cast<size_t>(n)];
            for (uint32_t i = 0; i < node.ruleCount; ++i) {
                const uint32_t r = index.terminals[node.ruleBegin + i];
                if (Better(*rules_[r], r, best, bestIndex)) {
                    best = rules_[r].get();
                    bestIndex = r;
                }
            }
        }
        // ALT switches and PUTs of the matched byte keep the general way.
        if (best && (best->IsAlt() || best->GetTargetWildcard() != 0)) continue;
        const bool identity = best && best->GetAction() == TCharMapAction::Put &&
                              best->GetTargetBytes().size() == 1 &&
                              static_cast<uint8_t>(best->GetTargetBytes()[0]) == b;
        index.directKind[b] = identity ? TIndex::kIdentity : TIndex::kDirect;
        index.directRule[b] = best;
    }
}

// Follows each path that the bytes at pos allow, through fixed and any edges alike, and keeps the
// best rule met on the way; null when none fits. pos must not lie past the end of text, or the
// subtraction below would wrap round.
const TCharMappingRule* TCharMapper::FindRule(std::string_view text, std::size_t pos) const {
    const TIndex& index = *index_;
    const size_t window = std::min(index.maxLen, text.size() - pos);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const TCharMappingRule* best = nullptr;
    uint32_t bestIndex = 0;

    struct Step {
        int32_t node;
        uint32_t depth;
    };
    // Each level pushes at most one entry more than it pops, so the stack
    // never holds more than maxLen + 1 entries.
    Step fixedStack[64];
    // Used only when the rules are too long for the fixed array, so a search normally needs no
    // heap memory.
    std::vector<Step> largeStack;
    Step* stack = fixedStack;
    if (index.maxLen + 2 > std::size(fixedStack)) {
        largeStack.resize(index.maxLen + 2);
        stack = largeStack.data();
    }
    size_t top = 0;
    // Ignores the index -1, so absent edges can be passed in without a test.
    auto push = [&](int32_t node, uint32_t depth) {
        if (node >= 0) stack[top++] = {node, depth};
    };
    if (window > 0) {
        push(index.root[bytes[0]], 1);
        push(index.nodes[0].any, 1);
    }
    while (top > 0) {
        Step step = stack[--top];
        const TIndex::Node& node = index.nodes[static_cast<size_t>(step.node)];
        for (uint32_t i = 0; i < node.ruleCount; ++i) {
            uint32_t r = index.terminals[node.ruleBegin + i];
            const TCharMappingRule& rule = *rules_[r];
            // A rule cut short at a byte 0 sits higher in the trie than its length says, so the
            // full length is checked against the window here.
            if (static_cast<size_t>(rule.RequiredLength()) <= window && Better(rule, r, best, bestIndex)) {
                best = &rule;
                bestIndex = r;
            }
        }
        // depth is the number of bytes taken, which makes bytes[depth] the next one; when depth
        // reaches window there is none left to read.
        if (step.depth < window) {
            push(index.Child(node, bytes[step.depth]), step.depth + 1);
            push(node.any, step.depth + 1);
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// TCharMapper

std::function<void(const std::string& text)> TCharMapper::OnError = WriteToStandardError;

TCharMapper::TCharMapper() = default;
TCharMapper::~TCharMapper() = default;

void TCharMapper::ReportError(const std::exception& e) {
    // An empty OnError drops the message; calling it would throw.
    if (OnError) OnError(DescribeException(e));
}

const TCharMappingRule& TCharMapper::GetRule(std::size_t index) const {
    if (index >= rules_.size()) throw ERangeError("TCharMapper: rule index out of range");
    return *rules_[index];
}

void TCharMapper::LoadRules(const std::string& filePath) {
    bool ok = false;
    std::string content = ReadFile(filePath, ok);
    if (!ok) throw MissingFile(filePath);
    // Rules are gathered aside first, so a malformed line throws before the current rules and
    // index are touched.
    std::vector<std::unique_ptr<TCharMappingRule>> rules;
    size_t b = 0;
    while (b < content.size()) {
        size_t e = content.find('\n', b);
        // The last line may come without a line feed.
        if (e == std::string::npos) e = content.size();
        if (auto rule = TCharMappingRule::Create(std::string_view(content).substr(b, e - b)))
            rules.push_back(std::move(rule));
        b = e + 1;
    }
    rules_ = std::move(rules);
    BuildIndex();
}

std::string TCharMapper::MappingFileName(const std::string& name) {
    // The name "10 2 6" leads to the file 10-2-6.map in the mappings folder.
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '-');
    return kMappingsFolder + file + ".map";
}

std::string TCharMapper::FindMappingFile(const std::string& name) {
    // The name comes from record bytes (an escape's final byte): it may only
    // name a file directly in the mappings folder.
    if (name.empty()) return {};
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // A separator or a colon could lead out of the folder. Such a name is treated as not found
        // and raises no error.
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return {};
    }
    auto found = ResolveDataPath(MappingFileName(name));
    // An unresolved path and one that is no regular file both end as the empty string that callers
    // test for.
    if (!found || !IsFile(*found)) return {};
    return *found;
}

std::unique_ptr<TCharMapper> TCharMapper::CreateFromFile(const std::string& filePath) {
    try {
        std::unique_ptr<TCharMapper> mapper(new TCharMapper());
        // The first mapper owns the family, and the family owns the members that SwitchTo loads
        // later. Those members therefore live only as long as this mapper.
        mapper->ownedFamily_ = std::make_unique<TCharMapperFamily>();
        mapper->family_ = mapper->ownedFamily_.get();
        mapper->family_->owner = mapper.get();
        // No name is recorded, so this mapper is not entered in byName and SwitchTo has no base
        // mapping to fall back on.
        mapper->filePath_ = filePath;
        mapper->collapses_ = ContainsIgnoreCase(filePath, "UTF8ToMARC21.map");
        mapper->LoadRules(filePath);
        return mapper;
    } catch (const std::exception& e) {
        ReportError(e);
        return nullptr;
    }
}

std::unique_ptr<TCharMapper> TCharMapper::CreateByName(const std::string& name, const std::string& baseName) {
    try {
        std::string path = FindMappingFile(name);
        // Thrown to reach the handler below, so that a missing file is reported like other load
        // failures.
        if (path.empty()) throw MissingFile(DescribeDataPath(MappingFileName(name)));
        std::unique_ptr<TCharMapper> mapper(new TCharMapper());
        mapper->ownedFamily_ = std::make_unique<TCharMapperFamily>();
        mapper->family_ = mapper->ownedFamily_.get();
        mapper->family_->owner = mapper.get();
        mapper->name_ = name;
        mapper->baseName_ = baseName;
        // Makes Map write runs of digits backwards, so 123 comes out as 321. It must be set before
        // LoadRules, because BuildDirectTable reads it to keep digits off the direct path.
        mapper->reversesDigits_ = name == "10 2 6";
        mapper->LoadRules(path);
        // Entered only once the rules have loaded. The entry lets a later ALT return to this
        // mapper without loading its file again.
        mapper->family_->byName[name] = mapper.get();
        return mapper;
    } catch (const std::exception& e) {
        ReportError(e);
        return nullptr;
    }
}

TCharMapper* TCharMapper::CreateInFamily(const std::string& name, const std::string& baseName,
                                         TCharMapperFamily& family) {
    try {
        std::string path = FindMappingFile(name);
        if (path.empty()) throw MissingFile(DescribeDataPath(MappingFileName(name)));
        std::unique_ptr<TCharMapper> mapper(new TCharMapper());
        mapper->family_ = &family;
        mapper->name_ = name;
        mapper->baseName_ = baseName;
        mapper->reversesDigits_ = name == "10 2 6";
        mapper->LoadRules(path);
        // Taken before the move, which leaves mapper empty.
        TCharMapper* member = mapper.get();
        family.members.push_back(std::move(mapper));
        family.byName[name] = member;
        return member;
    } catch (const std::exception& e) {
        ReportError(e);
        return nullptr;
    }
}

// Tries the members already loaded, then the file of that name, then the base mapping, and gives
// null when all of them fail.
TCharMapper* TCharMapper::SwitchTo(const std::string& name) {
    TCharMapperFamily& family = *family_;
    auto it = family.byName.find(name);
    if (it != family.byName.end()) return it->second;
    // Looks for the file first because a missing one is ordinary here and moves on to the base
    // mapping, while CreateInFamily would report it as an error.
    if (!FindMappingFile(name).empty())
        if (TCharMapper* member = CreateInFamily(name, baseName_, family)) return member;
    // The base mapping has no further fallback: a name it cannot find gives null.
    if (name_ != baseName_ && !baseName_.empty()) {
        auto base = family.byName.find(baseName_);
        if (base != family.byName.end()) return base->second;
        if (!FindMappingFile(baseName_).empty()) return CreateInFamily(baseName_, baseName_, family);
    }
    return nullptr;
}

// Bytes that no rule covers are copied unchanged and counted. After an ALT, current stands for
// another mapper, and its rules and index apply to the rest of the text.
std::string TCharMapper::Map(std::string_view text, TCharMapStats* stats) {
    // Collected here because stats may be null; it is copied out at the end.
    TCharMapStats local;
    std::string output;
    output.reserve(text.size() + text.size() / 2);
    auto keepUnmapped = [&](size_t from, size_t to) {
        if (from >= to) return;
        // Set by the first gap only. The offset counts in the input, not in the output.
        if (local.firstUnmapped == std::string::npos) local.firstUnmapped = from;
        local.unmappedBytes += to - from;
        output.append(text.substr(from, to - from));
    };

    TCharMapper* current = this;
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n) {
        // Without rules there can be no ALT either, so the whole rest is kept in one go.
        if (current->rules_.empty()) {
            keepUnmapped(pos, n);
            break;
        }
        // Fetched anew in each round, as an ALT may have changed current.
        const TIndex& index = *current->index_;
        const uint8_t first = static_cast<uint8_t>(text[pos]);
        if (index.directKind[first] == TIndex::kIdentity) {
            size_t end = pos + 1;
            while (end < n && index.directKind[static_cast<uint8_t>(text[end])] == TIndex::kIdentity) ++end;
            output.append(text.data() + pos, end - pos);
            pos = end;
            continue;
        }
        if (index.directKind[first] == TIndex::kDirect) {
            const TCharMappingRule* rule = index.directRule[first];
            // A Skip rule enters neither branch, so its byte is dropped and not counted as
            // unmapped.
            if (!rule) {
                keepUnmapped(pos, pos + 1);
            } else if (rule->GetAction() == TCharMapAction::Put) {
                output.append(rule->GetTargetBytes());
            }
            ++pos;
            continue;
        }
        const TCharMappingRule* rule = current->FindRule(text, pos);
        std::string_view window = text.substr(pos, std::min(current->index_->maxLen, n - pos));
        if (rule && rule->IsAlt()) {
            // Switch the rest of the text to the named mapping; a loop, not a
            // recursion, so a text full of escapes cannot exhaust the stack.
            std::string name = rule->GetAltName(window);
            // The escape is used up here and does not reach the output, even when the switch fails
            // and the rest is kept.
            pos += static_cast<size_t>(rule->SourceLength());
            TCharMapper* next = current->SwitchTo(name);
            if (!next) {
                ++local.failedSwitches;
                keepUnmapped(pos, n);
                break;
            }
            current = next;
            continue;
        }
        // Stands after the ALT test so that a switch still takes effect, and before the rule's own
        // action, so digits are written as they are: 2024 gives 4202. A digit that is the last
        // byte of the text goes by its rule instead.
        if (current->reversesDigits_ && pos + 1 < n && text[pos] >= '0' && text[pos] <= '9') {
            size_t end = pos;
            while (end < n && text[end] >= '0' && text[end] <= '9') ++end;
            for (size_t i = end; i > pos; --i) output += text[i - 1];
            pos = end;
            continue;
        }
        if (!rule) {
            keepUnmapped(pos, pos + 1);
            ++pos;
            continue;
        }
        if (rule->GetAction() == TCharMapAction::Put) {
            // GetTarget builds a new string, so it is called only when the wildcard's byte has to
            // be inserted.
            if (rule->GetTargetWildcard() == 0) output.append(rule->GetTargetBytes());
            else output.append(rule->GetTarget(window));
        }
        // PUT and Skip both arrive here; Skip moves on without writing.
        pos += static_cast<size_t>(rule->SourceLength());
    }

    // Asks the mapper that Map was called on and not current, so a switch along the way does not
    // change whether the output is collapsed.
    if (collapses_) {
        TMARC21CollapsedString collapsed;
        collapsed.SetText(output);
        output = collapsed.GetText();
    }
    if (stats) *stats = local;
    return output;
}

// An unknown character set or a mapping that fails to load gives the text back unchanged. The
// mapping is loaded again on each call, since the mapper lives only for one conversion.
std::string TCharMapper::ConvertFromUTF8(const std::string& charSetName, const std::string& text) {
    static const std::pair<const char*, const char*> kFiles[] = {
        {"MARC-8", "UTF8ToMARC21.map"},
        {"GB18030", "UTF8ToGB18030.map"},
        {"CCCII", "UTF8ToCCCII.map"},
        {"Big5", "UTF8ToBig5-tamkang.map"},
    };
    for (const auto& [name, file] : kFiles) {
        if (charSetName != name) continue;
        std::string relative = std::string(kMappingsFolder) + file;
        auto path = ResolveDataPath(relative);
        auto mapper = CreateFromFile(path ? *path : DescribeDataPath(relative));
        if (!mapper) return text;
        return mapper->Map(text);
    }
    return text;
}

// ---------------------------------------------------------------------------
// TMARC21CollapsedString

namespace {

constexpr char ESC = 27;
constexpr char kDelimiter = 31;

// A MARC-8 graphic set as an escape designates it: the final byte, with a
// flag for multibyte sets and one for the single-byte escapes (ESC g, b, p).
constexpr int kMultibyte = 0x100;
// Both flags lie above the low byte, so set & 0xFF gives back the final byte: '1' in a multibyte
// set is 0x131.
constexpr int kTechnique1 = 0x200;
// Equal to no set that an escape can designate, so a register holding it makes the next graphic
// byte write its escape.
constexpr int kUnknown = -1;
constexpr int kBasicLatin = 'B';
constexpr int kExtendedLatin = 'E';

std::string G0Escape(int set) {
    // Tested first because these escapes have no intermediate byte, only ESC and the final byte.
    if (set & kTechnique1) return std::string{ESC, static_cast<char>(set & 0xFF)};
    if (set & kMultibyte) return std::string{ESC, '$', static_cast<char>(set & 0xFF)};
    return std::string{ESC, '(', static_cast<char>(set)};
}

std::string G1Escape(int set) {
    // Only the multibyte flag matters here, as SetText assigns the sets of ESC g, b and p to G0.
    if (set & kMultibyte) return std::string{ESC, '$', ')', static_cast<char>(set & 0xFF)};
    return std::string{ESC, ')', static_cast<char>(set)};
}

bool IsFinal(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace

// Escapes in the input only change inG0 and inG1, which is how redundant ones vanish: ESC ( B
// before an A leaves just the A, since the output is already in that set.
void TMARC21CollapsedString::SetText(const std::string& text) {
    // What the input has designated (the meaning of its bytes) and what the
    // output has designated so far; escapes are written lazily, just before
    // a graphic byte that needs them.
    int inG0 = kBasicLatin, inG1 = kExtendedLatin;
    int outG0 = kBasicLatin, outG1 = kExtendedLatin;
    bool firstDelimiter = true;
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ESC) {
            // Read one designation: ESC [$] ( , ) - F, or ESC s g b p.
            size_t j = i + 1;
            bool multibyte = false;
            int reg = 0;  // 0 G0, 1 G1
            int set = kUnknown;
            if (j < n && (text[j] == 's' || text[j] == 'g' || text[j] == 'b' || text[j] == 'p')) {
                // ESC s returns to Basic Latin, so it is stored as that plain set. With the
                // technique flag it would differ from the default and cause a needless escape.
                set = text[j] == 's' ? kBasicLatin : (kTechnique1 | text[j]);
                ++j;
            } else {
                // After $ the intermediate byte may be absent: ESC $ 1 designates a multibyte set
                // in G0.
                if (j < n && text[j] == '$') {
                    multibyte = true;
                    ++j;
                }
                char intermediate = j < n ? text[j] : '\0';
                if (intermediate == '(' || intermediate == ',') {
                    ++j;
                } else if (intermediate == ')' || intermediate == '-') {
                    reg = 1;
                    ++j;
                } else if (!multibyte) {
                    // Lies past the end of the text, so the test for a final byte below fails and
                    // set stays unknown.
                    j = n + 1;  // not a designation
                }
                if (j < n && IsFinal(static_cast<unsigned char>(text[j]))) {
                    set = static_cast<unsigned char>(text[j]) | (multibyte ? kMultibyte : 0);
                    ++j;
                }
            }
            if (set == kUnknown) {
                // Not an escape of MARC-8: copy it as it stands (ESC, its
                // intermediate bytes and final byte) and forget what the
                // output holds, so that the next set needed is written.
                size_t end = i + 1;
                while (end < n && text[end] >= 0x20 && text[end] <= 0x2F) ++end;
                if (end < n && text[end] >= 0x30 && text[end] <= 0x7E) ++end;
                out.append(text, i, end - i);
                outG0 = outG1 = kUnknown;
                i = end;
                continue;
            }
            (reg == 0 ? inG0 : inG1) = set;
            i = j;
            continue;
        }
        if (c == kDelimiter) {
            if (firstDelimiter) {
                firstDelimiter = false;
            } else {
                // Every later subfield starts in the default sets.
                if (outG0 != kBasicLatin) out += G0Escape(kBasicLatin);
                if (outG1 != kExtendedLatin) out += G1Escape(kExtendedLatin);
                // The input side is reset as well, so a set designated before the delimiter no
                // longer applies to the bytes after it.
                inG0 = outG0 = kBasicLatin;
                inG1 = outG1 = kExtendedLatin;
            }
        } else if (c >= 0x21 && c <= 0x7E) {
            // Blanks and control bytes do not come here, so they never cause an escape to be
            // written.
            if (outG0 != inG0) {
                out += G0Escape(inG0);
                outG0 = inG0;
            }
        } else if (c >= 0xA1 && c <= 0xFE) {
            if (outG1 != inG1) {
                out += G1Escape(inG1);
                outG1 = inG1;
            }
        }
        out += static_cast<char>(c);
        ++i;
    }
    // A text made up of designations alone leaves nothing. It is then returned as it was, and an
    // empty text becomes one blank, so the result is never empty.
    if (out.empty()) {
        out = text.empty() ? std::string(" ") : text;
    } else {
        // A set left in force would also govern whatever follows this text. kUnknown differs from
        // the defaults too, so after a foreign escape a register not set since is also restored.
        if (outG0 != kBasicLatin) out += G0Escape(kBasicLatin);
        if (outG1 != kExtendedLatin) out += G1Escape(kExtendedLatin);
    }
    output_ = std::move(out);
}

}  // namespace halvex
