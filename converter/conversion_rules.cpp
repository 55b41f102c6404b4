/*
 * Parses conversion rules from text, applies them to a record and serialises the result as ISO
 * 2709 bytes. The three public functions run in that order and share no state: the rule table from
 * ParseConversionRules goes into ConvertRecord, whose record goes into WriteRecord. The parser is
 * where rules are checked, so ConvertRecord relies on leader positions of 0 to 23 and on
 * two-character indicators without testing them again. Rule errors carry a line number through
 * Refuse, while WriteRecord throws when a length outgrows its digits.
 */
#include "converter/conversion_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace halvex::converter {

namespace {

constexpr char kSubfield = 0x1F;
constexpr char kFieldEnd = 0x1E;
constexpr char kRecordEnd = 0x1D;

// Being noreturn, this lets ReadSubfieldMap end with a call to it instead of a return, and lets
// the parser go on after a check as if the check held.
[[noreturn]] void Refuse(int line, const std::string& why)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

bool IsTag(const std::string& word)
{
    return word.size() == 3 && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Tags beginning "00" hold plain data without indicators or subfields: "001" is one, "010" is not.
bool IsControl(const std::string& tag) { return tag.size() == 3 && tag[0] == '0' && tag[1] == '0'; }

bool IsCode(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

TSubfieldMap ReadSubfieldMap(const std::string& word, int line)
{
    // "a=b" or "a+b=c".
    TSubfieldMap map;
    // The word's length picks the form before its characters are looked at, so "a=" (two
    // characters) and "a+=b" (four) fit neither form and are refused.
    if (word.size() == 3 && IsCode(word[0]) && word[1] == '=' && IsCode(word[2])) {
        map.From = word[0];
        map.To = word[2];
        return map;
    }
    if (word.size() == 5 && IsCode(word[0]) && word[1] == '+' && IsCode(word[2]) && word[3] == '=' && IsCode(word[4])) {
        map.From = word[0];
        map.Joined = word[2];
        map.To = word[4];
        return map;
    }
    Refuse(line, "\"" + word + "\" is no subfield mapping");
}

std::vector<std::pair<char, std::string>> Subfields(const std::string& data)
{
    std::vector<std::pair<char, std::string>> subfields;
    // The search starts at 2 because the first two bytes are the indicators. Data shorter than
    // that makes find return npos, which gives an empty list.
    size_t at = data.find(kSubfield, 2);
    while (at != std::string::npos && at + 1 < data.size()) {
        const size_t next = data.find(kSubfield, at + 1);
        // A code that is the last byte yields an empty text: at + 2 then equals the size, which
        // substr accepts.
        subfields.emplace_back(data[at + 1], data.substr(at + 2, next == std::string::npos ? std::string::npos
                                                                                          : next - at - 2));
        at = next;
    }
    return subfields;
}

std::string MappedField(const TFieldRule& rule, const std::string& data)
{
    // Indicators are settled one position at a time. With the rule "1=" and input indicators "0 ",
    // the first becomes the literal "1" and the second keeps the input's blank. Where the data is
    // too short to have an indicator, "=" gives a blank.
    std::string indicators = "  ";
    for (int i = 0; i < 2; ++i) {
        const char wanted = rule.Indicators[static_cast<size_t>(i)];
        indicators[static_cast<size_t>(i)] =
            wanted == '=' ? (data.size() > static_cast<size_t>(i) ? data[static_cast<size_t>(i)] : ' ')
                          : wanted == '#' ? ' ' : wanted;
    }
    if (rule.AllSubfields) return indicators + (data.size() > 2 ? data.substr(2) : "");
    const auto input = Subfields(data);
    std::string out;
    // The input is the outer loop, so the output follows the input's order and not the rule's. A
    // code that two mappings name, as in "a=a a=b", is written twice.
    for (size_t i = 0; i < input.size(); ++i) {
        for (const TSubfieldMap& map : rule.Subfields) {
            if (map.From != input[i].first) continue;
            std::string text = input[i].second;
            if (map.Joined) {
                // The search for the joined subfield ends at the next From, so a repeated entry
                // does not borrow a later one's text. With "a+b=a", the subfields a
                // "Saint-Exupery" and b "Antoine de" give "Saint-Exupery, Antoine de". The joined
                // subfield is not used up: a mapping of its own would write it as well.
                for (size_t j = i + 1; j < input.size() && input[j].first != map.From; ++j) {
                    if (input[j].first != map.Joined) continue;
                    text += ", " + input[j].second;
                    break;
                }
            }
            out += kSubfield;
            out += map.To;
            out += text;
        }
    }
    // An empty result tells ConvertRecord to leave the field out; indicators alone would look like
    // data.
    return out.empty() ? "" : indicators + out;
}

}  // namespace

TConversionRules ParseConversionRules(std::string_view text)
{
    TConversionRules rules;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> word;
        for (std::string w; words >> w;) word.push_back(w);
        // Tested on the first word, so an indented "#" line is a comment too, while "#" as a later
        // word still stands for a blank.
        if (word.empty() || word[0][0] == '#') continue;
        if (word[0] == "leader") {
            // The digit and length tests come before std::stoi, so it gets one or two digits and
            // cannot throw. "08" is read as 8.
            if (word.size() != 3 || word[2].size() != 1 ||
                !std::all_of(word[1].begin(), word[1].end(), [](unsigned char c) { return std::isdigit(c); }) ||
                word[1].empty() || word[1].size() > 2 || std::stoi(word[1]) > 23)
                Refuse(line, "a leader rule is \"leader <position 0-23> <character>\"");
            // Words are split at blanks, so a blank has to be spelled "#". A later rule for the
            // same position replaces the earlier one.
            rules.Leader[std::stoi(word[1])] = word[2][0] == '#' ? ' ' : word[2][0];
        } else if (word[0] == "field") {
            if (word.size() < 3 || !IsTag(word[1]) || !IsTag(word[2]))
                Refuse(line, "a field rule names the tag it reads and the tag it writes");
            TFieldRule rule;
            rule.From = word[1];
            rule.To = word[2];
            // ConvertRecord takes control data as it stands but treats other data as indicators
            // plus subfields, so a rule may not cross between the two kinds.
            if (IsControl(rule.From) != IsControl(rule.To))
                Refuse(line, "a control field maps only to a control field");
            if (IsControl(rule.From)) {
                if (word.size() != 3) Refuse(line, "a control field's rule takes no indicators or subfields");
            } else {
                if (word.size() < 5) Refuse(line, "a data field's rule gives its indicators and subfields");
                if (word[3].size() != 2) Refuse(line, "\"" + word[3] + "\" are no two indicators");
                rule.Indicators = word[3];
                // "*" counts only as the sole subfield word; beside others it reaches
                // ReadSubfieldMap and is refused.
                if (word.size() == 5 && word[4] == "*") {
                    rule.AllSubfields = true;
                } else {
                    rule.AllSubfields = false;
                    for (size_t i = 4; i < word.size(); ++i) rule.Subfields.push_back(ReadSubfieldMap(word[i], line));
                }
            }
            rules.Fields.push_back(std::move(rule));
        } else if (word[0] == "copy") {
            if (word.size() < 2) Refuse(line, "a copy rule names its tags or \"*\"");
            for (size_t i = 1; i < word.size(); ++i) {
                if (word[i] == "*") {
                    rules.CopyAll = true;
                } else if (IsTag(word[i])) {
                    rules.Copied.insert(word[i]);
                } else {
                    Refuse(line, "\"" + word[i] + "\" is no tag");
                }
            }
        } else {
            Refuse(line, "\"" + word[0] + "\" is no rule");
        }
    }
    return rules;
}

TRecord ConvertRecord(const TConversionRules& rules, const TRecord& record)
{
    TRecord out;
    out.Leader = record.Leader;
    // Brings the leader to 24 characters, so that positions up to 23 can be assigned by index.
    out.Leader.resize(24, ' ');
    for (const auto& [position, c] : rules.Leader) out.Leader[static_cast<size_t>(position)] = c;
    for (const TField& field : record.Fields) {
        bool mapped = false;
        for (const TFieldRule& rule : rules.Fields) {
            if (rule.From != field.Tag) continue;
            // Set before the data is known: a field whose rule yields nothing counts as mapped,
            // and "copy *" does not bring it back. The loop has no break, so several rules for one
            // tag each add a field.
            mapped = true;
            const std::string data = IsControl(rule.From) ? field.Data : MappedField(rule, field.Data);
            if (!data.empty()) out.Fields.push_back({rule.To, data});
        }
        if (!mapped && (rules.CopyAll || rules.Copied.count(field.Tag))) out.Fields.push_back(field);
    }
    std::stable_sort(out.Fields.begin(), out.Fields.end(),
                     [](const TField& a, const TField& b) { return a.Tag < b.Tag; });
    return out;
}

std::string WriteRecord(const TRecord& record)
{
    std::string directory, body;
    for (const TField& field : record.Fields) {
        const std::string data = field.Data + kFieldEnd;
        // The size includes the field terminator, so the data itself may have up to 9998 bytes.
        if (data.size() > 9999) throw std::runtime_error("field " + field.Tag + " is longer than 9999 bytes");
        char entry[16];
        // A directory entry is the tag, four digits of length and five digits of start within the
        // body. A first field 001 holding "FR123" gives "001000600000", and the next one starts at
        // 6. The start is taken before the data is appended.
        std::snprintf(entry, sizeof entry, "%.3s%04zu%05zu", field.Tag.c_str(), data.size(), body.size());
        directory += entry;
        body += data;
    }
    directory += kFieldEnd;
    // The base address counts the leader and the directory with its terminator; the length adds
    // the body and the record terminator. For the single field "FR123" that is 24 + 13 = 37 and 37
    // + 6 + 1 = 44.
    const size_t base = 24 + directory.size();
    const size_t length = base + body.size() + 1;
    if (length > 99999) throw std::runtime_error("the record is longer than 99999 bytes");
    std::string leader = record.Leader;
    leader.resize(24, ' ');
    char number[8];
    std::snprintf(number, sizeof number, "%05zu", length);
    leader.replace(0, 5, number);
    std::snprintf(number, sizeof number, "%05zu", base);
    leader.replace(12, 5, number);
    leader[10] = '2';
    leader[11] = '2';
    // The entry map must agree with the entry format above: four length digits, five start digits
    // and nothing further.
    leader.replace(20, 4, "4500");
    return leader + directory + body + kRecordEnd;
}

}  // namespace halvex::converter
