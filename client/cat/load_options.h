#pragma once
// The load options that go with a MARC record to the server's record loader:
// the text of the 999 "LOADOPT" field (and of the XML load options), built
// from the user's settings of section "LoadOptions". Each option is the
// delimiter, its letter, a separator (one blank, or nothing in the compact
// form), its value and one blank; the texts are not trimmed.

#include <string>

#include "client/protocol/records/system_fields.h"
#include "utilities/exceptions.h"

namespace halvex {

// A setting value or an options file holds a record or field terminator
// (0x1D, 0x1E), which would end the record or the field early.
HALVEX_EXCEPTION(ELoadOptionsError, Exception);

class TLoadOptionsBuilder : public ILoadOptionsBuilder {
public:
    std::string BuildCommonLoadOptions(char delimiter, int recordKind, bool spaced) override;
    std::string BuildBibLoadOptions(char delimiter, bool spaced) override;
    // actionGiven with action -1: no c option.
    std::string BuildAuthLoadOptions(char delimiter, bool actionGiven, int action) override;
    std::string BuildHoldingsLoadOptions(char delimiter) override;
    std::string BuildPatronLoadOptions(char delimiter) override;
};

// A list setting ("{1}{2}"): every "}" but the last character closes one
// option and a new one of the same letter begins after it.
void AppendListOption(const std::string& text, char letter, char delimiter, std::string& options, bool spaced);
// The delimiter, "#", a blank and the file's text (lines joined by CR LF);
// empty when the file cannot be read.
std::string LoadOptionsFromFile(char delimiter, const std::string& path);

// Makes TLoadOptionsBuilder the builder the records use.
void InstallLoadOptionsBuilder();

}  // namespace halvex
