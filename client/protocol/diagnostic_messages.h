#pragma once
// The diagnostic message module (a condition's text is the component
// "Diagnostic" + its number) and the record-type names that the record-lock
// text uses. Both are read through the language table first.

#include <string>
#include <string_view>

#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

// Section "DiagnosticMessageModule": "Diagnostic<condition>" for every
// condition with a text, the set prefixes "Error" ("Error: ") and "Warning"
// ("Warning: "), and "UntilText" ("until").
class TDiagnosticMessageModule : public TSingletonObject, public TMessageTable {
public:
    TDiagnosticMessageModule();
};

// Section "RecordIdTypeModule": "RecordType<record type code>".
class TRecordIdTypeModule : public TSingletonObject, public TMessageTable {
public:
    TRecordIdTypeModule();
};

// GetDataModuleMessage on the diagnostic message module.
std::string GetDiagnosticMessage(std::string_view name);

}  // namespace halvex
