#pragma once
// The stand-in record converter's rules: a record of one MARC format turned
// into MARC 21 field by field. A rule file is text, one rule a line; a line
// starting with "#" is a comment.
//
//   leader <position> <character>            sets a leader position (from 0)
//   field <from> <to>                        a control field, its data as it stands
//   field <from> <to> <indicators> <subfields>
//   copy <tag>... | copy *                   these fields (or all) unchanged
//
// Indicators are two characters: "#" a blank, "=" the input field's own.
// Subfields are "*" (all of them as they stand) or a list of <in>=<out>:
// every subfield <in> becomes <out>, in the input's order; <in>+<more>=<out>
// also adds ", " and the text of the first subfield <more> after it (before
// the next <in>), as UNIMARC's entry element and rest of a name join. Subfields a list does not name are left out, and so is a
// field left without subfields. A field that no rule names is left out,
// unless a copy rule names it; the written record holds its fields in tag
// order (the order among equal tags kept).

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "validator/validation_rules.h"

namespace halvex::converter {

using validator::TField;
using validator::TRecord;

struct TSubfieldMap {
    char From = 'a';
    char Joined = 0;  // 0: none
    char To = 'a';
};

struct TFieldRule {
    std::string From;
    std::string To;
    std::string Indicators = "==";
    bool AllSubfields = true;
    std::vector<TSubfieldMap> Subfields;
};

struct TConversionRules {
    std::map<int, char> Leader;
    std::vector<TFieldRule> Fields;
    std::set<std::string> Copied;
    bool CopyAll = false;
};

// Raises std::runtime_error "line N: ..." for a line it cannot read.
TConversionRules ParseConversionRules(std::string_view text);

TRecord ConvertRecord(const TConversionRules& rules, const TRecord& record);

// The record in ISO 2709: the leader's length, base address, indicator and
// subfield counts and entry map made to fit. Raises std::runtime_error for a
// field or record too long for the format.
std::string WriteRecord(const TRecord& record);

}  // namespace halvex::converter
