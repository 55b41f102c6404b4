#pragma once
// The older acquisitions lists, read once in their constructor from the
// connection they are given (the current one for nullptr): the shipping
// methods (acquisitions parameter 10065: 0 id, 1 name, 2 flag equal to 1)
// and the order-number prefixes (general parameter 140: 0 id, 1 prefix,
// 2 hidden, 3 institution). A row that cannot be read is left out (one
// log line). And the acquisitions switches of general parameters: on only
// for a 32-bit integer other than 0 at their first row (a text "1" is off).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
class TListView;
}  // namespace ui
class IParameterSource;
class TVendorRecord;

class TShippingMethod : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    // Carried for the windows; the list does not use it.
    bool Flag = false;
};

class TShippingMethodManager : public TObject {
public:
    explicit TShippingMethodManager(IParameterSource* connection);

    int GetCount() const { return static_cast<int>(methods_.size()); }
    // nullptr when none.
    const TShippingMethod* FindShippingMethod(int32_t id) const;
    // Empty when none.
    std::string GetShippingMethodName(int32_t id) const;
    // The first method whose name is the text exactly; -1 when none.
    int32_t GetShippingMethodId(const std::string& name) const;
    // Clears the list, adds every name with its method as object.
    void ListShippingMethods(ui::TStrings& strings) const;
    // Appends an item (caption the name, data IdObject of the id) for every
    // method the vendor does not name among its shipping methods; the view
    // is not cleared.
    void FillAvailableShippingMethods(ui::TListView& view, TVendorRecord& vendor) const;

private:
    std::vector<std::unique_ptr<TShippingMethod>> methods_;
};

// One order-number prefix (the system names the entry class so).
class TPOPrefixesManager : public TObject {
public:
    int32_t Id = -1;
    std::string Prefix;
    bool IsHidden = false;
    int32_t InstitutionId = 0;
};

class TPOPrefixList : public TObject {
public:
    explicit TPOPrefixList(IParameterSource* connection);

    int GetCount() const { return static_cast<int>(prefixes_.size()); }
    // Clears the list, adds every prefix that is not hidden, of any
    // institution, with its entry as object.
    void ListVisiblePrefixes(ui::TStrings& strings) const;
    // Append label + prefix, with the entry as object, for every prefix of
    // the institution that is not hidden; the second, hidden ones too.
    void ListPrefixes(ui::TStrings& strings, int32_t institution, const std::string& label) const;
    void ListAllInstitutionPrefixes(ui::TStrings& strings, int32_t institution, const std::string& label) const;
    // nullptr when none.
    const TPOPrefixesManager* FindPrefix(int32_t id) const;

private:
    std::vector<std::unique_ptr<TPOPrefixesManager>> prefixes_;
};

namespace acq_switches {
// The switch reading of general parameter `number` of the connection (the
// current one for nullptr).
bool IsSwitchOn(IParameterSource* connection, int32_t number);
}  // namespace acq_switches

// 92: an acquisitions super user sees the data of every institution.
class TAcqSuperUserFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr) { return acq_switches::IsSwitchOn(connection, 92); }
};

// 148: an order line may be spread over several locations.
class TAcqAllowMultipleLocationsFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr) { return acq_switches::IsSwitchOn(connection, 148); }
};

// 149: receipt windows warn when the quantity received differs from the
// quantity ordered.
class TAcqAlertsParameter {
public:
    static bool IsSet(IParameterSource* connection = nullptr) { return acq_switches::IsSwitchOn(connection, 149); }
};

}  // namespace halvex
