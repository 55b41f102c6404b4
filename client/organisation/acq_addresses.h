#pragma once
// The acquisitions bill-to and ship-to addresses (acquisitions parameter
// 10052, one row per address: 0 id, 1 name, 2 enabled, 3 institution, and
// from column 4 on one sub-list per location the address serves, whose
// first cell is the location id). A row of four columns or fewer serves no
// location. The manager reads its connection's parameter at every call; a
// row that cannot be read is left out (one log line).

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

class IAcqAddressLocation : public virtual IInterface {
public:
    virtual int32_t GetLocationId() const = 0;
    virtual void SetLocationId(int32_t id) = 0;
};
using IAcqAddressLocationPtr = std::shared_ptr<IAcqAddressLocation>;

class TAcqAddressLocationFactory {
public:
    static IAcqAddressLocationPtr CreateAddressLocation(int32_t locationId);
};

class IAcqAddress : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
    // Empty until set.
    virtual std::string GetInstitutionSymbol() const = 0;
    // The address's own list of IAcqAddressLocation, in column order.
    virtual IListPtr GetLocations() const = 0;
    // Kept only while the address's connection is in consortium mode
    // (general parameter 22); otherwise the symbol is cleared.
    virtual void SetInstitutionSymbol(const std::string& symbol) = 0;
};
using IAcqAddressPtr = std::shared_ptr<IAcqAddress>;

class TAcqAddressFactory {
public:
    // connection: the one whose consortium mode SetInstitutionSymbol asks
    // (the current one when nullptr). locations may be nullptr: none.
    static IAcqAddressPtr CreateAddress(int32_t id, const std::string& name, IListPtr locations, int32_t institution,
                                        bool enabled, IParameterSource* connection = nullptr);
};

// Adds an address's label with its id as object (ObjectId): the name,
// preceded by "(", the institution symbol and ") " when there is a symbol.
class TAcqAddressLoader : public IUnaryFunction {
public:
    explicit TAcqAddressLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

// Every Get returns a new typed list of IAcqAddress in row order; the finds
// give the last row that matches (ids and names are unique in practice),
// nullptr when none.
class IAcqAddressManager : public virtual IInterface {
public:
    virtual IListPtr GetAddresses() = 0;
    virtual IAcqAddressPtr FindAddress(int32_t id) = 0;
    virtual IAcqAddressPtr FindAddressByName(const std::string& name) = 0;
    // Enabled addresses; of one institution; serving one location.
    virtual IListPtr GetEnabledAddresses() = 0;
    virtual IListPtr GetInstitutionAddresses(int32_t institution) = 0;
    virtual IListPtr GetLocationAddresses(int32_t location) = 0;
};
using IAcqAddressManagerPtr = std::shared_ptr<IAcqAddressManager>;

class TAcqAddressManagerFactory {
public:
    // The connection's addresses; the current connection without one.
    static IAcqAddressManagerPtr GetManager(IParameterSource* connection = nullptr);
};

}  // namespace halvex
