#pragma once
// Texts of the desk's windows that lists and records show outside the
// windows themselves: the old messages module's entry (section plus key),
// else the desk's own English text. The module holds few of them until the
// language table is loaded, so a missing entry never shows its bare key.

#include <string>

namespace halvex {

// The old messages module's text named key ("CircObjBill").
std::string OldMessageText(const std::string& key);
// The text of key in the section of a unit or window ("TCircCkOutForm",
// "Regular"): the module's text named section + key.
std::string DeskUnitText(const std::string& section, const std::string& key);
// A typed or scanned id without the blanks and control characters around it.
std::string TrimDeskInput(const std::string& text);

}  // namespace halvex
