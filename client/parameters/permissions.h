#pragma once
// The server's permissions, all general parameters (kind 0):
//    1  window-control permissions: rows (window name, component name, value);
//       only value 1 shows the component; no row leaves it alone
//    9  named permissions: rows (dotted name, value 0 or 1)
//   14  record states: rows (state number, state class, state name)
//
// The two named-permission tests read the same rows conversely: denied only
// for a listed name with value 0 (an unlisted name is allowed), granted only
// for a listed name with value 1 (an unlisted name is not granted). Features
// the server must switch on use the granted test. A malformed row is shown in
// an error box (ShowParameterError) and never raises.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/parameters/parameter_manager.h"

namespace halvex {

class IParameterConnection;

// A view over general parameter 1 (does not own the tree).
class TPermissionParameter : public TObject {
public:
    explicit TPermissionParameter(std::shared_ptr<const TNode> root = nullptr);

    // Cell 2 of the first row whose cell 1 is the component name and cell 0
    // the window name (0 when it has no cell 2, or a cell 2 that is no
    // number); 1 when no row matches.
    int32_t GetPermission(const std::string& windowName, const std::string& componentName) const;
    // Whether some row names this component of this window.
    bool HasPermissionRow(const std::string& windowName, const std::string& componentName) const;

    const TConfigurationParameter& GetParameter() const { return parameter_; }

private:
    int FindPermissionRow(const std::string& windowName, const std::string& componentName) const;
    TConfigurationParameter parameter_;
};

// A view over general parameter 14 (does not own the tree).
class TRecordStatesParameter : public TObject {
public:
    explicit TRecordStatesParameter(std::shared_ptr<const TNode> root = nullptr);

    // Cell 0 of the first row whose cell 2 is the name; -1 when none.
    int32_t GetStateNumber(const std::string& name) const;
    // Cell 2 of every row, in order, without "Deleted", "Error" and rows
    // without cell 2.
    void GetStateNames(std::vector<std::string>& list) const;
    // Cell 0 of every row as decimal text, in order, without the numbers of
    // "Deleted" and "Error" and rows without cell 0.
    void GetStateNumbers(std::vector<std::string>& list) const;

private:
    TConfigurationParameter parameter_;
};

// The window-control permissions of a connection; nullptr without a
// connection or parameter 1.
std::unique_ptr<TPermissionParameter> GetWindowPermissions(IParameterSource* connection);

// "An improperly formed permission parameter (<message>) was returned"
std::string MalformedGrantedPermissionText(const std::string& message);
// "<info> returned an improperly formed permission parameter (<message>)"
std::string MalformedDeniedPermissionText(const std::string& info, const std::string& message);

// The denied test of a connection: true only when parameter 9 lists the name
// with value 0. A malformed row shows MalformedDeniedPermissionText with the
// given description and answers false. The connection's PermissionDenied is
// this over itself.
bool IsPermissionDenied(IParameterSource& connection, const std::string& info, const std::string& name);
// The granted test: true only when parameter 9 lists the name with value 1.
// A malformed row shows MalformedGrantedPermissionText and answers false.
bool IsPermissionGranted(IParameterSource& connection, const std::string& name);

class TPermissionedControl {
public:
    // The granted test over the current connection; false without one.
    static bool IsPermissionGranted(const std::string& name);
};

// The denied test over the current connection; false without one.
bool CurrentPermissionDenied(const std::string& name);

}  // namespace halvex
