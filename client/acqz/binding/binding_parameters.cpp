/*
 * Loads option tables from numbered general parameters and serves them as pick lists, typed
 * objects, names and bare ids. The base constructor does all the reading for a table, so a manager
 * is a snapshot and a changed parameter shows only in a newly made one. The managers differ in
 * parameter number, in how many default columns they read and in what they build from the rows.
 * The vendor adapters near the end make a short-lived manager for each call, and
 * InstallBindingServices registers them.
 */
#include "client/acqz/binding/binding_parameters.h"

#include "client/acqz/binding/binding_records.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "platform/ui/strings.h"

namespace halvex {

// ---------------------------------------------------------------------------

TQelBindingTable::TQelBindingTable(IParameterSource* connection, int32_t number, int flagColumns, const char* list)
{
    // Held until the loop ends, because the lambda reads its cells through this pointer by
    // reference.
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, number);
    ForEachRow(parameter.get(), list, pkGeneral, number, [&](int row) {
        // Every cell is read before the row is kept, so a bad one drops it whole.
        TRow entry{parameter->GetValue({row, 0}).AsInteger(), parameter->GetValue({row, 1}).AsString(), false,
                   false};
        const bool inactive = parameter->GetValue({row, 2}).AsBoolean();
        // Columns 3 and 4 are touched only where the parameter has them: attributes pass 0 and
        // stop at column 2, sizes and colours pass 1, types pass 2.
        if (flagColumns > 0) entry.FirstDefault = parameter->GetValue({row, 3}).AsBoolean();
        if (flagColumns > 1) entry.SecondDefault = parameter->GetValue({row, 4}).AsBoolean();
        // Leaving inactive rows out here keeps positions dense: active ids 1, 2 and 4 sit at 0, 1
        // and 2 although row 3 lay between them.
        if (!inactive) rows_.push_back(std::move(entry));
    });
}

void TQelBindingTable::FillList(ui::TStrings& strings) const
{
    strings.Clear();
    // String i must come from rows_[i], since LastDefault returns positions in rows_ that callers
    // use as list positions.
    for (const TRow& row : rows_) strings.AddObject(row.Name, IdObject(row.Id));
}

void TQelBindingTable::GetName(int32_t id, std::string& name) const
{
    // The fallback is written first, so old text in name is replaced even when no row matches; an
    // inactive id 3 gives "3".
    name = std::to_string(id);
    for (const TRow& row : rows_)
        if (row.Id == id) {
            name = row.Name;
            return;
        }
}

void TQelBindingTable::LastDefault(bool TRow::*flag, int& index) const
{
    // There is no early exit, so a later flagged row overwrites an earlier one: with rows 0 and 1
    // flagged, index ends at 1.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].*flag) index = static_cast<int>(i);
}

// ---------------------------------------------------------------------------

TQelBindingTypeManager::TQelBindingTypeManager(IParameterSource* connection)
    : TQelBindingTable(connection, kBindingTypesParameter, 2, "TQelBindingTypeManager")
{
}

// Set both indexes before the call, for instance to -1, because each one keeps its value when no
// active row carries its flag.
void TQelBindingTypeManager::FillListWithDefaults(ui::TStrings& strings, int& qelDefault, int& participantDefault)
{
    TQelBindingTable::FillList(strings);
    LastDefault(&TRow::FirstDefault, qelDefault);
    LastDefault(&TRow::SecondDefault, participantDefault);
}

// Each call makes new objects with their own copy of the values, so they may outlive the manager.
std::vector<std::shared_ptr<IQelBindingType>> TQelBindingTypeManager::GetTypes() const
{
    std::vector<std::shared_ptr<IQelBindingType>> types;
    for (const TRow& row : Rows())
        types.push_back(std::make_shared<TQelBindingType>(row.Id, row.Name, row.FirstDefault, row.SecondDefault));
    return types;
}

// With 0 flag columns both defaults stay false in every row.
TQelBindingAttributeManager::TQelBindingAttributeManager(IParameterSource* connection)
    : TQelBindingTable(connection, kBindingAttributesParameter, 0, "TQelBindingAttributeManager")
{
}

std::vector<std::shared_ptr<IQelBindingAttribute>> TQelBindingAttributeManager::GetAttributes() const
{
    std::vector<std::shared_ptr<IQelBindingAttribute>> attributes;
    for (const TRow& row : Rows()) attributes.push_back(std::make_shared<TQelBindingAttribute>(row.Id, row.Name));
    return attributes;
}

TQelBindingSizeManager::TQelBindingSizeManager(IParameterSource* connection)
    : TQelBindingTable(connection, kBindingSizesParameter, 1, "TQelBindingSizeManager")
{
}

void TQelBindingSizeManager::FillListWithDefault(ui::TStrings& strings, int& defaultIndex)
{
    TQelBindingTable::FillList(strings);
    LastDefault(&TRow::FirstDefault, defaultIndex);
}

std::vector<std::shared_ptr<IQelBindingSize>> TQelBindingSizeManager::GetSizes() const
{
    std::vector<std::shared_ptr<IQelBindingSize>> sizes;
    for (const TRow& row : Rows()) sizes.push_back(std::make_shared<TQelBindingSize>(row.Id, row.Name, row.FirstDefault));
    return sizes;
}

TQelBindingColorManager::TQelBindingColorManager(IParameterSource* connection)
    : TQelBindingTable(connection, kBindingColorsParameter, 1, "TQelBindingColorManager")
{
}

// Without rows the strings still end up cleared while defaultIndex keeps the caller's value.
void TQelBindingColorManager::FillListWithDefault(ui::TStrings& strings, int& defaultIndex)
{
    TQelBindingTable::FillList(strings);
    LastDefault(&TRow::FirstDefault, defaultIndex);
}

std::vector<std::shared_ptr<IQelBindingColor>> TQelBindingColorManager::GetColors() const
{
    std::vector<std::shared_ptr<IQelBindingColor>> colors;
    for (const TRow& row : Rows())
        colors.push_back(std::make_shared<TQelBindingColor>(row.Id, row.Name, row.FirstDefault));
    return colors;
}

// ---------------------------------------------------------------------------

bool TQelBindingPrintReceipts::IsOn(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, kBindingPrintReceiptsParameter);
}

TDecimalAmount TQelBindingPettyCashLimit::GetLimit(IParameterSource* connection)
{
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, kBindingPettyCashParameter);
    const TParameterValue value = parameter_reads::ValueAt(parameter.get(), {0});
    // Text is not converted: "500" yields 0, just as a missing value does.
    if (!value.IsInteger()) return TDecimalAmount{0, 0};
    // The integer is kept as it is with a scale of 2, so no rounding occurs; -5 becomes -0.05.
    return TDecimalAmount{value.GetInteger(), 2};
}

// ---------------------------------------------------------------------------

namespace {

// Copies the ids out, since the callers pass a temporary manager that is gone once their return
// statement ends.
std::vector<int32_t> TableIds(const TQelBindingTable& table)
{
    std::vector<int32_t> ids;
    for (const auto& row : table.Rows()) ids.push_back(row.Id);
    return ids;
}

}  // namespace

// The order matters to the vendor record, which pairs types (outer) with sizes (inner): types 1,
// 2, 4 and sizes 1, 2 give six rates, from 1/1 to 4/2.
std::vector<int32_t> TQelVendorBindingCodes::GetBindingTypeIds() const
{
    return TableIds(TQelBindingTypeManager(connection_));
}

std::vector<int32_t> TQelVendorBindingCodes::GetBindingSizeIds() const
{
    return TableIds(TQelBindingSizeManager(connection_));
}

std::vector<int32_t> TQelVendorBindingCodes::GetBindingAttributeIds() const
{
    return TableIds(TQelBindingAttributeManager(connection_));
}

// Reads the table anew over the current connection at each call; an id that is unknown or inactive
// comes back as its number.
std::string TQelVendorBindingNames::BindingTypeName(int32_t id) const
{
    std::string name;
    TQelBindingTypeManager().GetName(id, name);
    return name;
}

std::string TQelVendorBindingNames::BindingSizeName(int32_t id) const
{
    std::string name;
    TQelBindingSizeManager().GetName(id, name);
    return name;
}

std::string TQelVendorBindingNames::BindingAttributeName(int32_t id) const
{
    std::string name;
    TQelBindingAttributeManager().GetName(id, name);
    return name;
}

void InstallBindingServices()
{
    RegisterBindingRecordClasses();
    SetVendorBindingNames(std::make_shared<TQelVendorBindingNames>());
    // Made without a connection, so the current one is looked up at each call and none is needed
    // at installation.
    SetVendorBindingCodes(std::make_shared<TQelVendorBindingCodes>());
}

}  // namespace halvex
