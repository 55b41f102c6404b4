#pragma once
// The setup dialogs of the circulation options menu by the name of the
// action that opens them: the eight receipt and slip setups, the patron
// address labels and the loan and page slips.

#include <string>

namespace halvex {

// Whether an action opens one of these dialogs.
bool IsCircSetupDialog(const std::string& actionName);
// Shows it modally; false for any other action.
bool ShowCircSetupDialog(const std::string& actionName);

}  // namespace halvex
