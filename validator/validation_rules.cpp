/*
 * Turns a rule file into a TRuleSet, splits ISO 2709 data into records and lists where a record
 * breaks the rules. ParseRules throws at the first bad line, while ReadRecords returns the records
 * before a broken one and puts the reason in error. Check reads both results without changing them
 * and gathers all findings instead of stopping at the first, so one rule set can serve many
 * records.
 */
#include "validator/validation_rules.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace halvex::validator {

namespace {

constexpr char kSubfield = 0x1F;
constexpr char kFieldEnd = 0x1E;
constexpr char kRecordEnd = 0x1D;

// The lambda takes unsigned char because std::isalnum is undefined for negative values, which
// bytes above 0x7F would be where char is signed. Letters are accepted as well as digits.
bool IsTag(const std::string& word) {
    return word.size() == 3 && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Tags that begin with 00 have no indicators or subfields, so ParseRules and Check treat them
// apart from data fields.
bool IsControlTag(const std::string& tag) { return tag.size() == 3 && tag[0] == '0' && tag[1] == '0'; }

// Accepts digits alone. A sign is refused, so a rule file can never produce the -1 that marks an
// unset Length.
int Number(const std::string& word, int line) {
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw std::runtime_error("line " + std::to_string(line) + ": \"" + word + "\" is no number");
    return std::stoi(word);
}

// "#" is a blank in indicator and position sets.
std::string Set(const std::string& word) {
    // Rule lines are split at blanks, so a blank cannot be written as itself: "#01" becomes a
    // blank, 0 and 1.
    std::string set = word;
    std::replace(set.begin(), set.end(), '#', ' ');
    return set;
}

// The star is a wildcard only when it is the whole set; in "*a" it is an ordinary character.
bool Allows(const std::string& set, char c) { return set == "*" || set.find(c) != std::string::npos; }

// "blank, 0 or 1" for the message of an indicator set.
std::string Describe(const std::string& set) {
    std::vector<std::string> names;
    for (char c : set) names.push_back(c == ' ' ? "blank" : std::string(1, c));
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name but the first, and the last one gets " or ". Two
        // names therefore have no comma: "a or t".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

// A bad line throws, so the caller never gets a partly filled rule set.
TRuleSet ParseRules(std::string_view text) {
    TRuleSet rules;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A comment needs its "#" in the first column; after a leading blank it would be read as
        // an unknown rule.
        if (raw.empty() || raw[0] == '#') continue;
        std::istringstream line(raw);
        std::vector<std::string> words;
        for (std::string word; line >> word;) words.push_back(word);
        if (words.empty()) continue;
        const std::string& verb = words[0];
        // Throws and so never returns; the code after a failed check can rely on the word count
        // and tags being right.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
        };
        auto tags = [&](std::vector<std::string>& into) {
            if (words.size() < 2) fail(verb + " names no tag");
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (!IsTag(words[i])) fail("\"" + words[i] + "\" is no tag");
                into.push_back(words[i]);
            }
        };
        if (verb == "leader") {
            if (words.size() != 3) fail("leader needs a position and its characters");
            const int position = Number(words[1], lineNumber);
            // Positions count from 0, so 23 is the last. Number has already refused negative
            // values.
            if (position >= 24) fail("the leader has 24 positions");
            rules.LeaderPositions[position] = Set(words[2]);
        } else if (verb == "control") {
            if (words.size() < 4 || !IsTag(words[1]) || !IsControlTag(words[1])) fail("control needs a control tag");
            // Finds or creates the rule, so separate "length" and "position" lines for one tag add
            // up. The same position given twice keeps the later set.
            TControlRule& rule = rules.ControlFields[words[1]];
            if (words[2] == "length" && words.size() == 4) {
                rule.Length = Number(words[3], lineNumber);
            } else if (words[2] == "position" && words.size() == 5) {
                rule.Positions[Number(words[3], lineNumber)] = Set(words[4]);
            } else {
                fail("control takes \"length <n>\" or \"position <p> <characters>\"");
            }
        } else if (verb == "mandatory") {
            tags(rules.Mandatory);
        } else if (verb == "nonrepeatable") {
            tags(rules.NonRepeatable);
        } else if (verb == "field") {
            if (words.size() < 5 || words.size() > 6 || !IsTag(words[1]) || IsControlTag(words[1]))
                fail("field needs a data tag, two indicator sets and the subfield codes");
            // Unlike control rules, a second "field" line for a tag replaces the first, since all
            // four members are assigned.
            TFieldRule& rule = rules.Fields[words[1]];
            rule.Indicator1 = Set(words[2]);
            rule.Indicator2 = Set(words[3]);
            // Subfield codes do not go through Set, so "#" stays a literal code here.
            rule.Subfields = words[4];
            rule.NonRepeatableSubfields = words.size() == 6 ? words[5] : "";
        } else {
            fail("unknown rule \"" + verb + "\"");
        }
    }
    return rules;
}

// Writes error when a record is broken and does not clear it otherwise, so the caller should pass
// an empty string. Reading stops at a broken record because the start of the next one is found
// from its length.
std::vector<TRecord> ReadRecords(std::string_view octets, std::string& error) {
    std::vector<TRecord> records;
    std::size_t at = 0;
    while (at < octets.size()) {
        // Line ends and blanks between records are not records.
        while (at < octets.size() && static_cast<unsigned char>(octets[at]) <= ' ') ++at;
        // Trailing line ends finish the file here, so they are not reported as a record shorter
        // than a leader.
        if (at >= octets.size()) break;
        const std::string_view rest = octets.substr(at);
        // Sets the reason and returns a copy of the records read so far. The broken record is
        // counted from 1: after one good record it is "record 2".
        auto bad = [&](const std::string& why) {
            error = "record " + std::to_string(records.size() + 1) + ": " + why;
            return records;
        };
        if (rest.size() < 24) return bad("shorter than a leader");
        const std::string_view head = rest.substr(0, 5);
        if (!std::all_of(head.begin(), head.end(), [](unsigned char c) { return std::isdigit(c); }))
            return bad("the record length is not five digits");
        // Five checked digits are at most 99999, so stoul can neither fail nor overflow.
        const std::size_t length = std::stoul(std::string(head));
        const std::string_view baseText = rest.substr(12, 5);
        if (!std::all_of(baseText.begin(), baseText.end(), [](unsigned char c) { return std::isdigit(c); }))
            return bad("the base address is not five digits");
        const std::size_t base = std::stoul(std::string(baseText));
        // The order matters: length is known to lie between 25 and rest.size() before rest[length
        // - 1] is read. 25 is the leader of 24 octets and the directory's end mark.
        if (length < 25 || length > rest.size() || base < 25 || base > length || rest[length - 1] != kRecordEnd)
            return bad("its length does not match its end");
        const std::string_view record = rest.substr(0, length);
        TRecord parsed;
        parsed.Leader = std::string(record.substr(0, 24));
        // Entries of 12 octets fill the space from 24 to the end mark at base - 1. With two fields
        // base is 49: entries start at 24 and 36, and at 48 the loop ends because 60 exceeds 48.
        for (std::size_t entry = 24; entry + 12 <= base - 1; entry += 12) {
            const std::string_view dir = record.substr(entry, 12);
            const std::string tag(dir.substr(0, 3));
            const std::string lengthText(dir.substr(3, 4)), startText(dir.substr(7, 5));
            auto digits = [](const std::string& s) {
                return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
            };
            if (!digits(lengthText) || !digits(startText)) return bad("a directory entry is not numeric");
            // Starts in the directory count from the base address, not from the beginning of the
            // record.
            const std::size_t fieldLength = std::stoul(lengthText), start = base + std::stoul(startText);
            // Without this check substr would throw for a start past the record and silently
            // shorten a field that runs over its end.
            if (fieldLength == 0 || start + fieldLength > length) return bad("field " + tag + " lies outside it");
            std::string data(record.substr(start, fieldLength));
            // The directory's length includes the end mark. Dropping it makes Data.size() the
            // number a "length" rule means: an entry of 41 leaves 40 characters.
            if (!data.empty() && data.back() == kFieldEnd) data.pop_back();
            parsed.Fields.push_back({tag, data});
        }
        records.push_back(std::move(parsed));
        at += length;
    }
    return records;
}

// Findings come in a fixed order: leader, missing fields, repeated fields, then the contents of
// each field as the record lists them.
std::vector<std::string> Check(const TRuleSet& rules, const TRecord& record) {
    std::vector<std::string> findings;
    for (const auto& [position, allowed] : rules.LeaderPositions) {
        // ReadRecords delivers 24 characters; for a shorter leader from elsewhere '\0' is used
        // instead of reading past the end.
        const char c = position < static_cast<int>(record.Leader.size()) ? record.Leader[position] : '\0';
        if (!Allows(allowed, c))
            findings.push_back("LDR: Position " + std::to_string(position) + " must be " + Describe(allowed) +
                               " but it's \"" + std::string(1, c) + "\"");
    }
    std::map<std::string, int> counts;
    for (const TField& field : record.Fields) ++counts[field.Tag];
    for (const std::string& tag : rules.Mandatory)
        if (!counts.count(tag)) findings.push_back(tag + ": Field is mandatory but missing.");
    // One finding for each listed tag, however often the field occurs. The test for presence comes
    // first so that counts[tag] does not insert an absent tag.
    for (const std::string& tag : rules.NonRepeatable)
        if (counts.count(tag) && counts[tag] > 1) findings.push_back(tag + ": Field is not repeatable.");

    for (const TField& field : record.Fields) {
        if (IsControlTag(field.Tag)) {
            const auto rule = rules.ControlFields.find(field.Tag);
            if (rule == rules.ControlFields.end()) continue;
            // -1 means no length rule, while 0 is a real length that demands an empty field.
            if (rule->second.Length >= 0 && static_cast<int>(field.Data.size()) != rule->second.Length)
                findings.push_back(field.Tag + ": Length must be " + std::to_string(rule->second.Length) +
                                   " but it is " + std::to_string(field.Data.size()));
            for (const auto& [position, allowed] : rule->second.Positions) {
                // Characters the field does not have are passed over; a field that is too short is
                // reported by its length rule, if it has one.
                if (position >= static_cast<int>(field.Data.size())) continue;
                if (!Allows(allowed, field.Data[position]))
                    findings.push_back(field.Tag + ": Position " + std::to_string(position) + " must be " +
                                       Describe(allowed) + " but it's \"" + field.Data.substr(position, 1) + "\"");
            }
            continue;
        }
        const auto rule = rules.Fields.find(field.Tag);
        if (rule == rules.Fields.end()) continue;
        const TFieldRule& fieldRule = rule->second;
        const std::string& data = field.Data;
        for (int i = 0; i < 2; ++i) {
            const std::string& allowed = i == 0 ? fieldRule.Indicator1 : fieldRule.Indicator2;
            // A missing indicator, or a delimiter in its place, counts as blank: data "1" followed
            // directly by 0x1F has indicators 1 and blank.
            const char c = static_cast<std::size_t>(i) < data.size() && data[i] != kSubfield ? data[i] : ' ';
            if (!Allows(allowed, c))
                findings.push_back(field.Tag + ": Indicator " + std::to_string(i + 1) + " must be " +
                                   Describe(allowed) + " but it's \"" + std::string(1, c) + "\"");
        }
        std::map<char, int> seen;
        for (std::size_t at = data.find(kSubfield); at != std::string::npos; at = data.find(kSubfield, at + 1)) {
            // A delimiter at the very end has no code after it, so there is nothing to check.
            if (at + 1 >= data.size()) break;
            const char code = data[at + 1];
            // A code that is not allowed is reported at each occurrence and skips the count below,
            // so it is never also called not repeatable.
            if (!Allows(fieldRule.Subfields, code)) {
                findings.push_back(field.Tag + ": Subfield _" + std::string(1, code) + " is not allowed.");
                continue;
            }
            // The count rises before the list is consulted. Each occurrence after the first is
            // reported, so three of a listed code give two findings.
            if (++seen[code] > 1 && fieldRule.NonRepeatableSubfields.find(code) != std::string::npos)
                findings.push_back(field.Tag + ": Subfield _" + std::string(1, code) + " is not repeatable.");
        }
    }
    return findings;
}

}  // namespace halvex::validator
