#pragma once
// The program-wide message module: texts that code outside a window needs
// (protocol errors, status names, receipt labels, shared prompts), looked up
// by component name through the language table like every window text.

#include <string>
#include <string_view>

#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

// Section "NewMessages" of the language table; the components in their
// stored order with their native captions.
class TNewMessages : public TSingletonObject, public TMessageTable {
public:
    TNewMessages();
};

// The module's text Name: the language table's entry, else the component's
// caption, else Name itself.
std::string GetNewMessage(std::string_view name);
std::string GetYesText();
std::string GetNoText();

}  // namespace halvex
