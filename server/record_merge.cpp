/*
 * Merges in two stages. The rules text is first parsed into tag and indicator ranges with their
 * codes; then the fields of both records are grouped by the first rule they meet, or the default,
 * and each group's code picks whose fields survive. Survivors are held as pointers into the two
 * input records until they are sorted, and only then copied, so neither input is changed.
 */
#include "server/record_merge.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace halvex::server {

namespace {

struct TCharRange {
    char Low = 0, High = 0;
    // While true the bounds are ignored; a rule without "_f" or "_s" keeps this default and
    // accepts that indicator whatever it is.
    bool Any = true;
    bool Holds(char c) const { return Any || (c >= Low && c <= High); }
};

struct TMergeRule {
    std::string LowTag, HighTag;
    TCharRange First, Second;
    std::string Code;
};

// "3" or "3-4"; the two ends in either order.
TCharRange IndicatorRange(const std::string& text)
{
    TCharRange range;
    if (text.empty()) return range;
    range.Any = false;
    range.Low = text.front();
    // "3-4" gives 3 to 4, a single "3" gives 3 to 3. A blank counts as a character of its own, so
    // " -1" runs from blank to '1' and takes in '0'.
    range.High = text.size() >= 3 && text[1] == '-' ? text[2] : text.front();
    if (range.Low > range.High) std::swap(range.Low, range.High);
    return range;
}

// "T600-699_f1-2/bIE"
TMergeRule RuleOf(const std::string& text)
{
    TMergeRule rule;
    const size_t slash = text.find('/');
    // RulesOf passes only texts with exactly one slash, so the search above does find it.
    rule.Code = text.substr(slash + 1);
    std::string ranges = text.substr(0, slash);
    if (!ranges.empty() && ranges.front() == 'T') ranges.erase(0, 1);
    const size_t underscore = ranges.find('_');
    const std::string tags = ranges.substr(0, underscore);
    const size_t dash = tags.find('-');
    rule.LowTag = tags.substr(0, dash);
    rule.HighTag = dash == std::string::npos ? rule.LowTag : tags.substr(dash + 1);
    if (rule.LowTag > rule.HighTag) std::swap(rule.LowTag, rule.HighTag);
    // In "600-699_f1-2" the underscore is at 7, the letter at 8 and the value "1-2" starts at 9.
    // The test on at + 1 keeps at + 2 within the text's size, where substr still gives an empty
    // string instead of throwing. Letters other than f and s are passed over.
    for (size_t at = underscore; at != std::string::npos && at + 1 < ranges.size(); at = ranges.find('_', at + 1)) {
        const size_t end = ranges.find('_', at + 1);
        const std::string range = ranges.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        if (ranges[at + 1] == 'f') rule.First = IndicatorRange(range);
        if (ranges[at + 1] == 's') rule.Second = IndicatorRange(range);
    }
    return rule;
}

// The range rules and the default code, read as the merge dialog reads them:
// a rule's first "/" belongs to it, its second ends it.
std::pair<std::vector<TMergeRule>, std::string> RulesOf(const std::string& text)
{
    std::vector<TMergeRule> rules;
    const size_t last = text.rfind('/');
    // The default code is whatever follows the last slash: "E" in "T245/I/E", and the whole text
    // when it has no slash. A leading slash, as in "/I", means there are no range rules.
    const std::string fallback = last == std::string::npos ? text : text.substr(last + 1);
    if (text.empty() || text.front() == '/') return {rules, fallback};
    std::string current;
    bool slashed = false;
    for (char c : text) {
        if (c != '/') {
            current += c;
        } else if (!slashed) {
            current += c;
            slashed = true;
        } else {
            rules.push_back(RuleOf(current));
            current.clear();
            slashed = false;
        }
    }
    // What is left in current has no closing slash and makes no rule. For "T245/I/E" that is the
    // "E" already taken as the default.
    return {rules, fallback};
}

bool IsControlTag(const std::string& tag) { return tag < "010"; }

bool Meets(const TMergeRule& rule, const TIsoField& field)
{
    // Tags are compared as text, which agrees with numeric order as long as they have three
    // digits.
    if (field.Tag < rule.LowTag || field.Tag > rule.HighTag) return false;
    if (rule.First.Any && rule.Second.Any) return true;
    // Control fields carry no indicators, so a rule that restricts either indicator cannot apply
    // to them; the length test also guards the two reads below.
    if (IsControlTag(field.Tag) || field.Data.size() < 2) return false;
    return rule.First.Holds(field.Data[0]) && rule.Second.Holds(field.Data[1]);
}

// Leader/17 from the fullest (0) to the least (8) level.
int LevelRank(const TIsoRecord& record)
{
    const char level = record.Leader.size() > 17 ? record.Leader[17] : ' ';
    // Each character's position here picks its entry in ranks, so the two must be changed
    // together. Levels that count as equal share a rank: '5' and 'K' both give 5.
    static const std::string order = " 1I24L35K7M8";
    static const int ranks[] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7};
    const size_t at = order.find(level);
    return at == std::string::npos ? 8 : ranks[at];
}

}  // namespace

TIsoRecord MergeRecords(const TIsoRecord& held, const TIsoRecord& incoming, const std::string& rulesText)
{
    const auto [rules, fallback] = RulesOf(rulesText);
    // The index of the first rule the field meets, or rules.size() for the default group.
    const auto groupOf = [&rules](const TIsoField& field) {
        for (size_t n = 0; n < rules.size(); ++n)
            if (Meets(rules[n], field)) return n;
        return rules.size();
    };
    const int heldRank = LevelRank(held), incomingRank = LevelRank(incoming);
    // Which record's fields a code keeps: 'I', 'E', 'b' both, 'D' neither, '1' one and what the other adds.
    const auto resolve = [&](const std::string& code) -> std::pair<char, bool> {  // (kind, incoming first)
        if (code == "I") return {'I', true};
        if (code == "1IE") return {'1', true};
        if (code == "1EI") return {'1', false};
        if (code == "bIE") return {'b', true};
        if (code == "bEI") return {'b', false};
        if (code == "D") return {'D', false};
        if (!code.empty() && (code[0] == 'S' || code[0] == 'W')) {
            // A lower rank is the stronger level. With held blank (0) and incoming '7' (6), S
            // keeps the held fields and W the incoming ones. The second letter counts only on a
            // tie, where anything but 'I' leaves the held record.
            const bool incomingWins = heldRank == incomingRank ? code.size() > 1 && code[1] == 'I'
                                      : code[0] == 'S'        ? incomingRank < heldRank
                                                              : incomingRank > heldRank;
            return {incomingWins ? 'I' : 'E', incomingWins};
        }
        return {'E', false};
    };

    struct TKept {
        std::string Tag;
        int Rank;
        size_t Index;
        const TIsoField* Field;
    };
    std::vector<TKept> kept;
    // The extra last pass handles the default group. A field belongs to exactly one group, so no
    // two codes can both keep it.
    for (size_t group = 0; group <= rules.size(); ++group) {
        const auto [kind, incomingFirst] = resolve(group < rules.size() ? rules[group].Code : fallback);
        std::vector<const TIsoField*> fromHeld, fromIncoming;
        for (const TIsoField& f : held.Fields)
            if (groupOf(f) == group) fromHeld.push_back(&f);
        for (const TIsoField& f : incoming.Fields)
            if (groupOf(f) == group) fromIncoming.push_back(&f);
        const auto holds = [](const std::vector<const TIsoField*>& fields, const TIsoField& f) {
            return std::any_of(fields.begin(), fields.end(),
                               [&f](const TIsoField* g) { return g->Tag == f.Tag && g->Data == f.Data; });
        };
        const auto keep = [&](const std::vector<const TIsoField*>& fields, bool isIncoming,
                              const std::vector<const TIsoField*>* unlessIn) {
            for (size_t n = 0; n < fields.size(); ++n)
                if (!unlessIn || !holds(*unlessIn, *fields[n]))
                    kept.push_back({fields[n]->Tag, isIncoming == incomingFirst ? 0 : 1,
                                    static_cast<size_t>(fields[n] - (isIncoming ? incoming : held).Fields.data()),
                                    fields[n]});
        };
        switch (kind) {
        case 'I': keep(fromIncoming, true, nullptr); break;
        case 'E': keep(fromHeld, false, nullptr); break;
        // Identical fields of the two records both stay. The order of the calls does not set the
        // output order; Rank does.
        case 'b':
            keep(fromHeld, false, nullptr);
            keep(fromIncoming, true, nullptr);
            break;
        case '1':
            keep(incomingFirst ? fromIncoming : fromHeld, incomingFirst, nullptr);
            // For 1IE on 650, all incoming fields stay with rank 0, then the held ones follow with
            // rank 1 unless the same tag and data, indicators included, occur among the incoming
            // fields of this group.
            keep(incomingFirst ? fromHeld : fromIncoming, !incomingFirst, incomingFirst ? &fromIncoming : &fromHeld);
            break;
        default: break;
        }
    }
    // One tag can come from several groups, since rules may split it by indicators. With
    // "T600-699_s7/I/E" all kept 650 fields have rank 0, so their positions in their own records
    // decide: held 3 and 4, then incoming 5. Keys can tie across the two records, and the stable
    // sort then leaves them in rule order.
    std::stable_sort(kept.begin(), kept.end(), [](const TKept& a, const TKept& b) {
        return std::tie(a.Tag, a.Rank, a.Index) < std::tie(b.Tag, b.Rank, b.Index);
    });
    TIsoRecord merged;
    merged.Leader = held.Leader;
    for (const TKept& k : kept) merged.Fields.push_back(*k.Field);
    return merged;
}

}  // namespace halvex::server
