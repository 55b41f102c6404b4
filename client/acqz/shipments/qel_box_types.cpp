/*
 * Reads the box types from a general parameter once, in the constructor, and answers all later
 * calls from that list in row order. A parameter that changes afterwards shows only in a new
 * manager.
 */
#include "client/acqz/shipments/qel_box_types.h"

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kBoxTypesNumber = 10026;

}  // namespace

TQelBoxTypeManager::TQelBoxTypeManager(IParameterSource* connection)
{
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, kBoxTypesNumber);
    ForEachRow(parameter.get(), "TQelBoxTypeManager", pkGeneral, kBoxTypesNumber, [&](int row) {
        // All three conversions come before the push_back, so a row that fails in one of them adds
        // no half-read type.
        const int32_t id = parameter->GetValue({row, 0}).AsInteger();
        const std::string name = parameter->GetValue({row, 1}).AsString();
        const bool isDefault = parameter->GetValue({row, 2}).AsBoolean();
        types_.push_back(std::make_shared<TQelBoxType>(id, name, isDefault));
    });
}

void TQelBoxTypeManager::FillList(ui::TStrings& strings)
{
    int ignored = -1;
    FillListWithDefault(strings, ignored);
}

void TQelBoxTypeManager::FillListWithDefault(ui::TStrings& strings, int& defaultIndex)
{
    strings.Clear();
    for (const auto& type : types_) {
        const int index = strings.AddObject(type->GetName(), IdObject(type->GetId()));
        // There is no break, so with defaults at 0 and 1 the index ends as 1.
        if (type->IsDefault()) defaultIndex = index;
    }
}

void TQelBoxTypeManager::GetName(int32_t id, std::string& name)
{
    for (const auto& type : types_) {
        if (type->GetId() == id) {
            name = type->GetName();
            return;
        }
    }
    name = std::to_string(id);
}

}  // namespace halvex
