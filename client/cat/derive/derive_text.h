#pragma once
// Small text and field helpers of the record-deriving code.

#include <string>
#include <string_view>

namespace halvex {

class TMARCRec;
class TMARCTag;

namespace derive {

// Without leading and trailing blanks.
std::string TrimBlanks(std::string_view text);
bool EndsWithAny(std::string_view text, std::string_view characters);
// The data of a subfield occurrence, "" when the tag or subfield is missing
// or the tag is a control field.
std::string Subfield(const TMARCTag* tag, char code, int occurrence = 0);
// A data field, not a control field.
bool IsDataField(const TMARCTag* tag);
// The first field numbered first..last; nullptr when none.
TMARCTag* FirstTagIn(const TMARCRec& record, int first, int last);
// Adds the subfield at the end of the field.
void AppendSubfield(TMARCTag& tag, char code, const std::string& data);
// The first occurrence of the code gets the data; added in code order when
// the field has none.
void SetFirstSubfield(TMARCTag& tag, char code, const std::string& data);

}  // namespace derive
}  // namespace halvex
