/*
 * Copies two parameter tables into entries the lists own, then answers lookups and fills windows'
 * lists from those copies, so a parameter that arrives later is not seen by an existing object.
 * Lookups walk the entries in row order and stop at the first hit. The string fills hand out bare
 * pointers to the entries, so the list object has to live as long as those pointers are used. The
 * switch test keeps nothing and reads its parameter at each call.
 */
#include "client/acqz/acq_reference_lists.h"

#include <limits>

#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kShippingMethodsNumber = 10065;
constexpr int32_t kPrefixesNumber = 140;

}  // namespace

TShippingMethodManager::TShippingMethodManager(IParameterSource* connection)
{
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkAcquisitions, kShippingMethodsNumber);
    ForEachRow(parameter.get(), "TShippingMethodManager", pkAcquisitions, kShippingMethodsNumber, [&](int row) {
        auto method = std::make_unique<TShippingMethod>();
        method->Id = parameter->GetValue({row, 0}).AsInteger();
        method->Name = parameter->GetValue({row, 1}).AsString();
        method->Flag = EqualsOne(parameter->GetValue({row, 2}));
        // Added only after all three columns have converted, so a row that fails at its flag
        // leaves no half-filled method behind.
        methods_.push_back(std::move(method));
    });
}

// The pointer is borrowed; methods_ does not change after the constructor, so it holds as long as
// the manager does.
const TShippingMethod* TShippingMethodManager::FindShippingMethod(int32_t id) const
{
    for (const auto& method : methods_)
        if (method->Id == id) return method.get();
    return nullptr;
}

// An unknown id and a method with an empty name look the same here; FindShippingMethod tells them
// apart.
std::string TShippingMethodManager::GetShippingMethodName(int32_t id) const
{
    const TShippingMethod* method = FindShippingMethod(id);
    return method ? method->Name : std::string();
}

int32_t TShippingMethodManager::GetShippingMethodId(const std::string& name) const
{
    for (const auto& method : methods_)
        if (method->Name == name) return method->Id;
    return -1;
}

void TShippingMethodManager::ListShippingMethods(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& method : methods_) strings.AddObject(method->Name, method.get());
}

void TShippingMethodManager::FillAvailableShippingMethods(ui::TListView& view, TVendorRecord& vendor) const
{
    for (const auto& method : methods_) {
        // Each search from the vendor's first method.
        if (vendor.GetShippingMethods()->FindMethodId(method->Id)) continue;
        ui::TListItem* item = view.GetItems().Add();
        item->SetCaption(method->Name);
        // Carries the id, where ListShippingMethods hands out the method itself, so the item does
        // not point into this manager.
        item->SetData(IdObject(method->Id));
    }
}

TPOPrefixList::TPOPrefixList(IParameterSource* connection)
{
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, kPrefixesNumber);
    ForEachRow(parameter.get(), "TPOPrefixList", pkGeneral, kPrefixesNumber, [&](int row) {
        auto prefix = std::make_unique<TPOPrefixesManager>();
        prefix->Id = parameter->GetValue({row, 0}).AsInteger();
        prefix->Prefix = parameter->GetValue({row, 1}).AsString();
        prefix->IsHidden = parameter->GetValue({row, 2}).AsBoolean();
        prefix->InstitutionId = parameter->GetValue({row, 3}).AsInteger();
        prefixes_.push_back(std::move(prefix));
    });
}

void TPOPrefixList::ListVisiblePrefixes(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& prefix : prefixes_)
        if (!prefix->IsHidden) strings.AddObject(prefix->Prefix, prefix.get());
}

// Without a clear, one list can gather several institutions, each under its own label: "(HCL) "
// and "AB" give "(HCL) AB".
void TPOPrefixList::ListPrefixes(ui::TStrings& strings, int32_t institution, const std::string& label) const
{
    for (const auto& prefix : prefixes_)
        if (!prefix->IsHidden && prefix->InstitutionId == institution)
            strings.AddObject(label + prefix->Prefix, prefix.get());
}

void TPOPrefixList::ListAllInstitutionPrefixes(ui::TStrings& strings, int32_t institution,
                                               const std::string& label) const
{
    for (const auto& prefix : prefixes_)
        if (prefix->InstitutionId == institution) strings.AddObject(label + prefix->Prefix, prefix.get());
}

// Hidden prefixes are found too, whatever their institution.
const TPOPrefixesManager* TPOPrefixList::FindPrefix(int32_t id) const
{
    for (const auto& prefix : prefixes_)
        if (prefix->Id == id) return prefix.get();
    return nullptr;
}

namespace acq_switches {

bool IsSwitchOn(IParameterSource* connection, int32_t number)
{
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, number);
    if (!parameter) return false;
    const TParameterValue value = parameter->GetValue({0});
    // Asked before GetInteger, so a value of another type is off without being converted.
    if (!value.IsInteger()) return false;
    const int64_t integer = value.GetInteger();
    // The range is checked on the 64-bit value. Narrowed first, 4294967297 would become 1 and
    // count as on; here it is out of range and off.
    return integer >= std::numeric_limits<int32_t>::min() && integer <= std::numeric_limits<int32_t>::max() &&
           integer != 0;
}

}  // namespace acq_switches

}  // namespace halvex
