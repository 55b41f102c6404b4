#pragma once
// The server's validation findings in words. When the server checks a MARC
// record that is saved (or only validated) it names each broken rule as a
// diagnostic of set .24.1 (an error: the record is not stored) or .24.2 (a
// warning): the condition is the rule's number (100000 to 290430), the
// additional information what the rule looked at (a tag). The formatter
// maps the rule to a message of the diagnostic message module through one
// fixed table and writes "Error: " or "Warning: ", the message, one blank
// and the additional information (the blank also when that is empty). A
// rule without a message reads "Validation rule: " and its number.
//
// The table is one static array shared by every formatter, so the import
// runs may make one per diagnostic at no cost.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/diagnostic_formatter.h"

namespace halvex {

inline constexpr const char* kValidationErrorSet = "1.2.840.10003.4.1000.24.1";
inline constexpr const char* kValidationWarningSet = "1.2.840.10003.4.1000.24.2";

// One row of the table: a rule and the number of its message.
struct TIdPair {
    TIdPair(int32_t ruleId, int32_t diagnosticId) : RuleId(ruleId), DiagnosticId(diagnosticId) {}
    int32_t RuleId;
    int32_t DiagnosticId;
};

class TValidationDiagnosticFormatter : public IDiagnosticFormatter {
public:
    // The diagnostic's set is one of the two validation sets.
    bool Handles(const IDiagnostic& diagnostic) const override;
    bool CanFormat(const IDiagnostic& diagnostic) const { return Handles(diagnostic); }
    std::string Format(const IDiagnostic& diagnostic) const override;

    static bool IsValidationDiagnostic(const IDiagnostic& diagnostic);
    // The message number of a rule; -1 for a rule without one.
    static int FindDiagnosticId(int32_t ruleId);
    // The whole table, one pair per rule in rule order.
    static std::vector<TIdPair> GetPairs();
    static int GetRuleCount();
};

// Adds one formatter to the diagnostic formatter factory (once per run):
// from then on every validation diagnostic shown is worded by it.
void RegisterValidationDiagnosticFormatter();

}  // namespace halvex
