/*
 * Turns the rows of one acquisitions parameter into address objects and answers queries over them.
 * Each manager query goes through Read, which builds an address from every readable row and passes
 * on those its filter accepts; Select collects them in a new list and Last keeps one. Nothing is
 * cached between calls, so two queries give separate objects, and changes to one of them reach
 * neither the parameter nor later results. The connection is held as a plain pointer by the
 * manager and its addresses, so it has to outlive both.
 */
#include "client/organisation/acq_addresses.h"

#include <functional>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kAddressesParameter = 10052;
constexpr int32_t kConsortiumParameter = 22;
constexpr int kFirstLocationColumn = 4;

class TAcqAddressLocation : public IAcqAddressLocation {
public:
    explicit TAcqAddressLocation(int32_t id) : id_(id) {}
    int32_t GetLocationId() const override { return id_; }
    void SetLocationId(int32_t id) override { id_ = id; }

private:
    int32_t id_;
};

class TAcqAddress : public IAcqAddress {
public:
    // Tests the member and not the argument, which has already been moved from. A null list
    // becomes an empty one here, so GetLocations hands out a list even for an address that serves
    // no location.
    TAcqAddress(int32_t id, std::string name, IListPtr locations, int32_t institution, bool enabled,
                IParameterSource* connection)
        : id_(id), name_(std::move(name)), locations_(std::move(locations)), institution_(institution),
          enabled_(enabled), connection_(connection)
    {
        if (!locations_) locations_ = TStdTypedListFactory::CreateList<IAcqAddressLocation>();
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsEnabled() const override { return enabled_; }
    int32_t GetInstitutionId() const override { return institution_; }
    std::string GetInstitutionSymbol() const override { return symbol_; }
    // Shares the address's list instead of copying it: what a caller appends or changes is seen by
    // everyone holding this address.
    IListPtr GetLocations() const override { return locations_; }
    // The consortium flag is read when the symbol is set, not when it is fetched. A later change
    // of the flag leaves the stored symbol as it is until the next call.
    void SetInstitutionSymbol(const std::string& symbol) override
    {
        const bool consortium = parameter_flags::ReadFlag(ConnectionOrCurrent(connection_), kConsortiumParameter);
        symbol_ = consortium ? symbol : std::string();
    }

private:
    int32_t id_;
    std::string name_;
    IListPtr locations_;
    int32_t institution_;
    bool enabled_;
    IParameterSource* connection_;
    std::string symbol_;
};

bool Serves(const IAcqAddress& address, int32_t location)
{
    for (const IAcqAddressLocationPtr& served : ListItems<IAcqAddressLocation>(address.GetLocations()))
        if (served->GetLocationId() == location) return true;
    return false;
}

class TAcqAddressManager : public IAcqAddressManager {
public:
    explicit TAcqAddressManager(IParameterSource* connection) : connection_(connection) {}

    IListPtr GetAddresses() override
    {
        return Select([](const IAcqAddress&) { return true; });
    }
    // Disabled addresses are found too, unlike in the three list queries below, so an id stored
    // earlier still resolves after its address was switched off.
    IAcqAddressPtr FindAddress(int32_t id) override
    {
        return Last([id](const IAcqAddress& address) { return address.GetId() == id; });
    }
    IAcqAddressPtr FindAddressByName(const std::string& name) override
    {
        return Last([&name](const IAcqAddress& address) { return address.GetName() == name; });
    }
    IListPtr GetEnabledAddresses() override
    {
        return Select([](const IAcqAddress& address) { return address.IsEnabled(); });
    }
    IListPtr GetInstitutionAddresses(int32_t institution) override
    {
        return Select([institution](const IAcqAddress& address) {
            return address.IsEnabled() && address.GetInstitutionId() == institution;
        });
    }
    IListPtr GetLocationAddresses(int32_t location) override
    {
        return Select(
            [location](const IAcqAddress& address) { return address.IsEnabled() && Serves(address, location); });
    }

private:
    using TFilter = std::function<bool(const IAcqAddress&)>;

    // Runs take synchronously, in row order, for each address the filter accepts. The filter sees
    // a finished address, so even a search for one id builds the objects of all readable rows.
    void Read(const TFilter& filter, const std::function<void(const IAcqAddressPtr&)>& take)
    {
        const auto parameter = ReadParameter(connection_, pkAcquisitions, kAddressesParameter);
        ForEachRow(parameter.get(), "IAcqAddressManager", pkAcquisitions, kAddressesParameter, [&](int row) {
            const int32_t id = parameter->GetValue({row, 0}).AsInteger();
            const std::string name = parameter->GetValue({row, 1}).AsString();
            const bool enabled = parameter->GetValue({row, 2}).AsBoolean();
            const int32_t institution = parameter->GetValue({row, 3}).AsInteger();
            IListPtr locations = TStdTypedListFactory::CreateList<IAcqAddressLocation>();
            const int columns = parameter->GetCountAt({row});
            // A row of six cells gives two locations, from columns 4 and 5; a row of four cells
            // never enters the loop and leaves the list empty.
            for (int column = kFirstLocationColumn; column < columns; ++column)
                locations->Append(TAcqAddressLocationFactory::CreateAddressLocation(
                    parameter->GetValue({row, column, 0}).AsInteger()));
            IAcqAddressPtr address =
                TAcqAddressFactory::CreateAddress(id, name, locations, institution, enabled, connection_);
            if (filter(*address)) take(address);
        });
    }
    IListPtr Select(const TFilter& filter)
    {
        IListPtr list = TStdTypedListFactory::CreateList<IAcqAddress>();
        Read(filter, [&](const IAcqAddressPtr& address) { list->Append(address); });
        return list;
    }
    // Each match overwrites the one before, so with two rows of id 7 the lower row wins. The
    // pointer stays null when nothing matches.
    IAcqAddressPtr Last(const TFilter& filter)
    {
        IAcqAddressPtr found;
        Read(filter, [&](const IAcqAddressPtr& address) { found = address; });
        return found;
    }

    IParameterSource* connection_;
};

}  // namespace

IAcqAddressLocationPtr TAcqAddressLocationFactory::CreateAddressLocation(int32_t locationId)
{
    return std::make_shared<TAcqAddressLocation>(locationId);
}

IAcqAddressPtr TAcqAddressFactory::CreateAddress(int32_t id, const std::string& name, IListPtr locations,
                                                 int32_t institution, bool enabled, IParameterSource* connection)
{
    return std::make_shared<TAcqAddress>(id, name, std::move(locations), institution, enabled, connection);
}

// An item that is not an address is skipped, and the result is true either way. Symbol "ABC" and
// name "Main" give "(ABC) Main"; with no symbol the label is just "Main".
bool TAcqAddressLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    const IAcqAddressPtr address = Supports<IAcqAddress>(item);
    if (!address) return true;
    const std::string symbol = address->GetInstitutionSymbol();
    strings_.AddObject(symbol.empty() ? address->GetName() : "(" + symbol + ") " + address->GetName(),
                       IdObject(address->GetId()));
    return true;
}

// The current connection is resolved here, once: a manager made without a connection stays with
// the one that was current at this moment.
IAcqAddressManagerPtr TAcqAddressManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqAddressManager>(ConnectionOrCurrent(connection));
}

}  // namespace halvex
