/*
 * Answers what general parameters 1, 9 and 14 say about a window control, a named permission or a
 * record state. The two view classes wrap a parameter's tree and scan its rows from the top on
 * each call. The named tests share FindNamedPermission, which may raise; they catch EVariantError,
 * show it through ShowParameterError and answer false. The variants that take only a name fetch
 * the current connection at each call.
 */
#include "client/parameters/permissions.h"

#include <algorithm>

#include "client/parameters/current_connection.h"
#include "utilities/node.h"

namespace halvex {

namespace {

bool IsSystemState(const std::string& name) { return name == "Deleted" || name == "Error"; }

// A cell compared with a name as text: a value of any kind reads as its
// text, so a row the server got wrong matches nothing instead of raising.
bool CellIs(const TConfigurationParameter& p, int row, int column, const std::string& text) {
    const TParameterValue value = p.GetValue({row, column});
    return !value.IsEmpty() && value.AsString() == text;
}

bool HasCell(const TConfigurationParameter& p, int row, int column) { return !p.GetValue({row, column}).IsEmpty(); }

// Cell 1 of the row of parameter 9 that lists the name, converted to an
// integer; false when the parameter or the row is missing. A cell that does
// not convert raises EVariantError.
bool FindNamedPermission(IParameterSource& connection, const std::string& name, int32_t& value) {
    const auto parameter = connection.GetConfigurationParameter(pkGeneral, 9);
    if (!parameter) return false;
    // This search follows the variant rules, unlike CellIs: an integer in the name column meets
    // the name as a number, so 5 against "a.b" raises and the callers report it.
    const int row = parameter->FindRow(0, TParameterValue(name));
    if (row < 0) return false;
    const TParameterValue cell = parameter->GetValue({row, 1});
    // Must come before AsInteger, which reads an empty cell as 0 and would turn a row without a
    // value into a denial.
    if (cell.IsEmpty()) return false;  // a row without a value grants and denies nothing
    value = cell.AsInteger();
    return true;
}

}  // namespace

// --- TPermissionParameter ---

TPermissionParameter::TPermissionParameter(std::shared_ptr<const TNode> root) : parameter_(std::move(root)) {}

int TPermissionParameter::FindPermissionRow(const std::string& windowName, const std::string& componentName) const {
    for (int row = 0, n = parameter_.GetCount(); row < n; ++row) {
        if (!CellIs(parameter_, row, 1, componentName)) continue;
        if (!CellIs(parameter_, row, 0, windowName)) continue;
        return row;
    }
    return -1;
}

int32_t TPermissionParameter::GetPermission(const std::string& windowName, const std::string& componentName) const {
    const int row = FindPermissionRow(windowName, componentName);
    if (row < 0) return 1;
    // An empty cell 2 raises nothing, since AsInteger reads it as 0. The catch covers both a text
    // that is no number and an integer beyond 32 bits.
    try {
        return parameter_.GetValue({row, 2}).AsInteger();
    } catch (const EVariantError&) {
        return 0;  // not a number: not "1", so hidden
    }
}

bool TPermissionParameter::HasPermissionRow(const std::string& windowName, const std::string& componentName) const {
    return FindPermissionRow(windowName, componentName) >= 0;
}

// --- TRecordStatesParameter ---

TRecordStatesParameter::TRecordStatesParameter(std::shared_ptr<const TNode> root) : parameter_(std::move(root)) {}

int32_t TRecordStatesParameter::GetStateNumber(const std::string& name) const {
    for (int row = 0, n = parameter_.GetCount(); row < n; ++row) {
        // An empty cell 0 would convert to 0 and pass for state number 0, so such a row is
        // skipped.
        if (!HasCell(parameter_, row, 0) || !CellIs(parameter_, row, 2, name)) continue;
        try {
            return parameter_.GetValue({row, 0}).AsInteger();
        } catch (const EVariantError&) {
            // Goes on instead of giving up, so a later row with the same name and a usable number
            // can still answer.
            continue;
        }
    }
    return -1;
}

// Appends without clearing, so entries already in the list stay in front.
void TRecordStatesParameter::GetStateNames(std::vector<std::string>& list) const {
    for (int row = 0, n = parameter_.GetCount(); row < n; ++row) {
        if (!HasCell(parameter_, row, 2)) continue;
        const std::string name = parameter_.GetValue({row, 2}).AsString();
        if (!IsSystemState(name)) list.push_back(name);
    }
}

void TRecordStatesParameter::GetStateNumbers(std::vector<std::string>& list) const {
    for (int row = 0, n = parameter_.GetCount(); row < n; ++row) {
        if (!HasCell(parameter_, row, 0)) continue;
        // A row without a name reads as "" here, which is no system state, so its number is listed
        // although GetStateNames skips the row. The two lists can differ in length and must not be
        // paired by index.
        if (IsSystemState(parameter_.GetValue({row, 2}).AsString())) continue;
        list.push_back(parameter_.GetValue({row, 0}).AsString());
    }
}

// --- tests of named permissions ---

std::unique_ptr<TPermissionParameter> GetWindowPermissions(IParameterSource* connection) {
    if (!connection) return nullptr;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 1);
    if (!parameter) return nullptr;
    return std::make_unique<TPermissionParameter>(parameter->GetRoot());
}

std::string MalformedGrantedPermissionText(const std::string& message) {
    return "An improperly formed permission parameter (" + message + ") was returned";
}

std::string MalformedDeniedPermissionText(const std::string& info, const std::string& message) {
    return info + " returned an improperly formed permission parameter (" + message + ")";
}

bool IsPermissionDenied(IParameterSource& connection, const std::string& info, const std::string& name) {
    try {
        int32_t value = 0;
        // The found test comes first because value starts as 0: without it an unlisted name would
        // count as denied.
        return FindNamedPermission(connection, name, value) && value == 0;
    } catch (const EVariantError& e) {
        ShowParameterError(MalformedDeniedPermissionText(info, e.what()));
        return false;
    }
}

bool IsPermissionGranted(IParameterSource& connection, const std::string& name) {
    try {
        int32_t value = 0;
        return FindNamedPermission(connection, name, value) && value == 1;
    } catch (const EVariantError& e) {
        ShowParameterError(MalformedGrantedPermissionText(e.what()));
        return false;
    }
}

bool TPermissionedControl::IsPermissionGranted(const std::string& name) {
    IParameterConnection* connection = GetCurrentParameterConnection();
    // The qualifier is needed: inside the class the plain name finds this one-argument member, not
    // the free function.
    return connection && halvex::IsPermissionGranted(*connection, name);
}

bool CurrentPermissionDenied(const std::string& name) {
    IParameterConnection* connection = GetCurrentParameterConnection();
    return connection && IsPermissionDenied(*connection, connection->GetInfo(), name);
}

}  // namespace halvex
