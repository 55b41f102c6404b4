#pragma once
// The stand-in validator's rules and checks. A rule file is text, one rule a
// line; a line starting with "#" is a comment, and a file without rules
// passes every record.
//
//   leader <position> <allowed characters>     e.g. "leader 06 acdefgijkmoprt"
//   control <tag> length <n>                   the control field has n characters
//   control <tag> position <p> <allowed>       its character p is one of these
//   mandatory <tag>...                         each tag must be present
//   nonrepeatable <tag>...                     each tag at most once
//   field <tag> <ind1> <ind2> <subfields> [<non-repeatable subfields>]
//
// In indicator sets "#" stands for a blank and "*" allows anything; in
// subfield lists "*" allows any code. A data field without a "field" rule is
// not checked. Findings are lines of the form "<tag>: <text>"; a record with
// none gives the single line "No errors".

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::validator {

struct TFieldRule {
    std::string Indicator1 = "*";
    std::string Indicator2 = "*";
    std::string Subfields = "*";
    std::string NonRepeatableSubfields;
};

struct TControlRule {
    int Length = -1;
    std::map<int, std::string> Positions;
};

struct TRuleSet {
    std::map<int, std::string> LeaderPositions;
    std::map<std::string, TControlRule> ControlFields;
    std::vector<std::string> Mandatory;
    std::vector<std::string> NonRepeatable;
    std::map<std::string, TFieldRule> Fields;
};

// Raises std::runtime_error "line N: ..." for a line it cannot read.
TRuleSet ParseRules(std::string_view text);

struct TField {
    std::string Tag;
    std::string Data;  // control fields: the data; data fields: indicators and subfields
};
struct TRecord {
    std::string Leader;
    std::vector<TField> Fields;
};

// The records of an ISO 2709 file, one after another. A record that cannot
// be read ends the list with the reason in error.
std::vector<TRecord> ReadRecords(std::string_view octets, std::string& error);

// The findings for one record, in field order.
std::vector<std::string> Check(const TRuleSet& rules, const TRecord& record);

}  // namespace halvex::validator
