/*
 * Turns the rows of one acquisitions parameter into a typed list of payment method objects, and
 * supplies the function objects that search such a list or copy it into strings. Both queries of
 * the manager end in the same private read, which differs only in whether it is given an
 * institution to filter by. The matches and the loader ask each item for the payment method
 * interface and pass over one that lacks it.
 */
#include "client/acqz/acq_payment_methods.h"

#include "client/organisation/reference_rows.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kPaymentMethodsNumber = 10014;

}  // namespace

IAcqPaymentMethodPtr TAcqPaymentMethodFactory::CreatePaymentMethod(int32_t id, const std::string& name,
                                                                   bool isDefault, int32_t institution)
{
    return std::make_shared<TAcqPaymentMethod>(id, name, isDefault, institution);
}

// A null pointer means no filter, so no institution number is reserved for that: 0 and -1 are
// compared like any other.
IListPtr TAcqPaymentMethodManager::GetPaymentMethods() { return Read(nullptr); }

IListPtr TAcqPaymentMethodManager::GetInstitutionPaymentMethods(int32_t institution) { return Read(&institution); }

IListPtr TAcqPaymentMethodManager::Read(const int32_t* institution)
{
    IListPtr result = TStdTypedListFactory::CreateList<IAcqPaymentMethod>();
    const auto parameter = ReadParameter(ConnectionOrCurrent(connection_), pkAcquisitions, kPaymentMethodsNumber);
    ForEachRow(parameter.get(), "TAcqPaymentMethodManager", pkAcquisitions, kPaymentMethodsNumber, [&](int row) {
        // Every column is read before the filter, so a row that does not
        // convert is left out of both lists alike.
        const int32_t id = parameter->GetValue({row, 0}).AsInteger();
        const std::string name = parameter->GetValue({row, 1}).AsString();
        const bool isDefault = parameter->GetValue({row, 2}).AsBoolean();
        const int32_t rowInstitution = parameter->GetValue({row, 3}).AsInteger();
        // Leaves the lambda, not Read: only this row is skipped and the walk goes on.
        if (institution && rowInstitution != *institution) return;
        result->Append(TAcqPaymentMethodFactory::CreatePaymentMethod(id, name, isDefault, rowInstitution));
    });
    return result;
}

IAcqPaymentMethodManagerPtr TAcqPaymentMethodManagerFactory::GetManager(IParameterSource* connection)
{
    // The manager holds the bare pointer and uses it at each call, so a connection given here has
    // to outlive it.
    return std::make_shared<TAcqPaymentMethodManager>(connection);
}

bool TAcqPaymentMethodMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const IAcqPaymentMethodPtr method = Supports<IAcqPaymentMethod>(item);
    return method && method->GetId() == id_;
}

bool TAcqPaymentMethodDefaultMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const IAcqPaymentMethodPtr method = Supports<IAcqPaymentMethod>(item);
    return method && method->IsDefault();
}

bool TAcqPaymentMethodLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    if (const IAcqPaymentMethodPtr method = Supports<IAcqPaymentMethod>(item))
        strings_.AddObject(method->GetName(), IdObject(method->GetId()));
    // The answer does not depend on the item: one that added nothing gives true as well.
    return true;
}

}  // namespace halvex
