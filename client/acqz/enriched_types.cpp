/*
 * Reads general parameter 85 once into a flat vector of types and answers lookups by institution,
 * type id and value from it. The receipt handler uses such a manager to turn the (type, value) id
 * pairs of a receipt line into field labels and value descriptions. AddEnrichedFieldItems numbers
 * the fields and GetEnrichedFieldValue resolves those numbers, so both have to keep the same order
 * of the two lists. InstallAcqReferenceServices has to run before a printout can obtain the
 * handler.
 */
#include "client/acqz/enriched_types.h"

#include <algorithm>
#include <vector>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

constexpr int32_t kEnrichedTypesNumber = 85;

// Values are shared objects: a setter called through one institution's type is seen by the other
// types of the same row. The code has no setter and stays as created.
class TValue : public IValue {
public:
    TValue(int32_t id, std::string code, std::string description, bool flag)
        : id_(id), code_(std::move(code)), description_(std::move(description)), flag_(flag)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetCode() const override { return code_; }
    std::string GetDescription() const override { return description_; }
    bool GetFlag() const override { return flag_; }
    void SetId(int32_t id) override { id_ = id; }
    void SetDescription(const std::string& description) override { description_ = description; }
    void SetFlag(bool flag) override { flag_ = flag; }

private:
    int32_t id_;
    std::string code_;
    std::string description_;
    bool flag_;
};

class TEnrichedType : public IEnrichedType {
public:
    // The finds below dereference values_ without a test, so it must not be null;
    // CreateEnrichedType puts an empty list in place of a null one.
    TEnrichedType(int32_t id, std::string name, int32_t institution, IListPtr values, bool required, bool disabled)
        : id_(id), name_(std::move(name)), institution_(institution), values_(std::move(values)),
          required_(required), disabled_(disabled)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsRequired() const override { return required_; }
    bool IsDisabled() const override { return disabled_; }
    IListPtr GetValues() const override { return values_; }
    IValuePtr FindValueById(int32_t valueId) const override
    {
        // Without a match FindIf ends at the end iterator, and what that holds comes through
        // Supports as nullptr, so callers must test the result.
        TValueIDMatch match(valueId);
        return Supports<IValue>(FindIf(values_->BeginIterator(), values_->EndIterator(), match)->GetValue());
    }
    IValuePtr FindValueByDescription(const std::string& description) const override
    {
        TValueDescriptionMatch match(description);
        return Supports<IValue>(FindIf(values_->BeginIterator(), values_->EndIterator(), match)->GetValue());
    }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    int32_t id_;
    std::string name_;
    int32_t institution_;
    IListPtr values_;
    bool required_;
    bool disabled_;
};

class TAcqEnrichedManager : public IAcqEnrichedManager {
public:
    explicit TAcqEnrichedManager(IParameterSource* connection)
    {
        const auto parameter = ReadParameter(ConnectionOrCurrent(connection), pkGeneral, kEnrichedTypesNumber);
        if (!parameter) return;
        // Not ForEachRow: the types a row gave before its failure stay.
        for (int row = 0, count = parameter->GetCount(); row < count; ++row) {
            try {
                // Values are read before the institution settings. An unreadable value therefore
                // leaves the row without types, while an unreadable setting loses only itself and
                // the settings after it.
                const int32_t id = parameter->GetValue({row, 0}).AsInteger();
                const std::string name = parameter->GetValue({row, 1}).AsString();
                IListPtr values = TStdTypedListFactory::CreateList<IValue>();
                for (int j = 0, n = parameter->GetCountAt({row, 3}); j < n; ++j)
                    values->Append(TValueFactory::CreateValue(parameter->GetValue({row, 3, j, 0}).AsInteger(),
                                                              parameter->GetValue({row, 3, j, 1}).AsString(),
                                                              parameter->GetValue({row, 3, j, 2}).AsString(),
                                                              parameter->GetValue({row, 3, j, 3}).AsBoolean()));
                for (int k = 0, n = parameter->GetCountAt({row, 2}); k < n; ++k) {
                    const int32_t institution = parameter->GetValue({row, 2, k, 0}).AsInteger();
                    const bool required = parameter->GetValue({row, 2, k, 1}).AsBoolean();
                    const bool disabled = parameter->GetValue({row, 2, k, 2}).AsBoolean();
                    // Each type is stored as soon as its setting has been read, which is what lets
                    // it survive a later failure in the same row. The same list pointer goes into
                    // every type of the row.
                    types_.push_back(
                        TEnrichedTypeFactory::CreateEnrichedType(id, name, institution, values, required, disabled));
                }
            } catch (const EAssertionFailed&) {
                // This handler stands before the general one so that a failed assertion reaches
                // the caller instead of being logged as a bad row.
                throw;
            } catch (const Exception& e) {
                GetLogger().Log("enriched types: row %d of parameter 0/85 ends there: %s\n", row, e.Message().c_str());
            }
        }
    }

    IListPtr GetTypes(int32_t institution) const override
    {
        return TypesOf(institution, [](const IEnrichedType&) { return true; });
    }
    IListPtr GetEnabledTypes(int32_t institution) const override
    {
        return TypesOf(institution, [](const IEnrichedType& type) { return !type.IsDisabled(); });
    }
    IEnrichedTypePtr FindType(int32_t typeId) const override
    {
        // The types of one row share name and values, so any of them serves for labels and
        // descriptions. The required and disabled flags belong to the institution of the first
        // match; for a given institution use GetTypes instead.
        for (const auto& type : types_)
            if (type->GetId() == typeId) return type;
        return nullptr;
    }
    bool HasRequiredTypes(int32_t institution) const override
    {
        for (const auto& type : types_)
            if (type->GetInstitutionId() == institution && !type->IsDisabled() && type->IsRequired()) return true;
        return false;
    }

private:
    template <class F>
    IListPtr TypesOf(int32_t institution, F take) const
    {
        // The result keeps the parameter's order and is an empty list, not null, when nothing
        // fits. The entries are shared pointers to the manager's own types.
        IListPtr list = TStdTypedListFactory::CreateList<IEnrichedType>();
        for (const auto& type : types_)
            if (type->GetInstitutionId() == institution && take(*type)) list->Append(type);
        return list;
    }

    std::vector<IEnrichedTypePtr> types_;
};

// The pairs the receipt's fields are numbered over: the second list when the
// line has one, else the first.
int ListedList(const IXarPrintReceipt& receipt) { return receipt.GetEnrichedValueCount(2) >= 0 ? 2 : 1; }

}  // namespace

IValuePtr TValueFactory::CreateValue(int32_t id, const std::string& code, const std::string& description, bool flag)
{
    return std::make_shared<TValue>(id, code, description, flag);
}

IEnrichedTypePtr TEnrichedTypeFactory::CreateEnrichedType(int32_t id, const std::string& name, int32_t institution,
                                                          IListPtr values, bool required, bool disabled)
{
    if (!values) values = TStdTypedListFactory::CreateList<IValue>();
    return std::make_shared<TEnrichedType>(id, name, institution, std::move(values), required, disabled);
}

bool TValueIDMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    // An item that is not an IValue gives a null pointer here and counts as no match.
    const auto value = Supports<IValue>(item);
    return value && value->GetId() == id_;
}

bool TValueDescriptionMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto value = Supports<IValue>(item);
    return value && value->GetDescription() == description_;
}

IAcqEnrichedManagerPtr TAcqEnrichedManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqEnrichedManager>(connection);
}

TReceiptEnrichedFieldsHandler::TReceiptEnrichedFieldsHandler(IAcqEnrichedManagerPtr manager)
    : manager_(std::move(manager))
{
}

std::shared_ptr<TReceiptEnrichedFieldsHandler> TReceiptEnrichedFieldsHandler::Create()
{
    return std::make_shared<TReceiptEnrichedFieldsHandler>(TAcqEnrichedManagerFactory::GetManager());
}

void TReceiptEnrichedFieldsHandler::AddEnrichedFieldItems(const IXarPrintReceipt* receipt, TParseItemList& list,
                                                          const std::string& rest)
{
    if (!receipt) return;
    // An absent list has the count -1 and an empty one 0. An empty second list is thus still the
    // chosen one and adds no items, and with neither list present the loop does not run.
    const int from = ListedList(*receipt);
    for (int i = 0, count = receipt->GetEnrichedValueCount(from); i < count; ++i) {
        const int32_t typeId = receipt->GetEnrichedTypeId(from, i);
        const IEnrichedTypePtr type = manager_ ? manager_->FindType(typeId) : nullptr;
        // A type missing from the parameter is labelled with its number, such as "99:", so the
        // field still appears.
        const std::string label = (type ? type->GetName() : std::to_string(typeId)) + ":";
        // Field numbers start at 1, matching the number that GetEnrichedFieldValue expects.
        list.push_back(
            std::make_unique<TParseItem>("EnrichedFields" + std::to_string(i + 1) + "=" + label + rest, false));
    }
}

std::string TReceiptEnrichedFieldsHandler::GetEnrichedFieldValue(const IXarPrintReceipt* receipt, int number)
{
    if (!receipt || number < 1) return {};
    // An absent second list counts as 0 here. With its -1 left in, number 1 would come out as
    // index 1 of the first list instead of index 0.
    const int second = std::max(receipt->GetEnrichedValueCount(2), 0);
    int list = 2;
    int index = number - 1;
    // Numbers run through the second list and on into the first. With two pairs in the second and
    // one in the first, number 3 gives index 3 - 2 - 1 = 0 of the first list and number 4 is past
    // the end.
    if (number > second) {
        list = 1;
        index = number - second - 1;
        if (index >= receipt->GetEnrichedValueCount(1)) return {};
    }
    const IEnrichedTypePtr type = manager_ ? manager_->FindType(receipt->GetEnrichedTypeId(list, index)) : nullptr;
    // An unknown type gives an empty text, although its field was listed with a numeric label.
    if (!type) return {};
    const IValuePtr value = type->FindValueById(receipt->GetEnrichedValueId(list, index));
    return value ? value->GetDescription() : std::string();
}

void InstallAcqReferenceServices()
{
    // The manager is made when the factory is called, not here, so the definitions come from the
    // connection that is current at that moment.
    SetReceiptEnrichedFieldsHandlerFactory(
        []() -> IReceiptEnrichedFieldsHandlerPtr { return TReceiptEnrichedFieldsHandler::Create(); });
}

}  // namespace halvex
