#pragma once
// Which locations the user may work with: the rows of general parameter 2
// (locations) whose column 3 equals 1, across every institution. Windows of
// every module keep a user to the records and items of these locations and
// list the institutions that own them. Read once when made; a row that
// cannot be read is left out (one log line).

#include <cstdint>
#include <memory>

#include "client/organisation/locations.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IIterator;
class IParameterSource;
class TMARCRec;

class IConsortiumLocationManager : public virtual IInterface {
public:
    // Clears the list, adds every accessible location's name with its id as
    // object (ObjectId).
    virtual void ListAccessibleLocations(ui::TStrings& strings) const = 0;
    virtual bool IsAccessibleLocation(int32_t id) const = 0;
    // A holdings record: accessible when its first 852 has no usable $b
    // (none, empty, not an integer, -1), else when that location is.
    virtual bool IsRecordAccessible(const TMARCRec& record) const = 0;
    // Both accessible (one test when they are equal).
    virtual bool AreLocationsAccessible(int32_t first, int32_t second) const = 0;
    // The manager's own lists of ILocation (shared: callers do not change
    // them), in row order.
    virtual IListPtr GetAccessibleLocations() const = 0;
    virtual IListPtr GetAllLocations() const = 0;
    // Item records (TXarOvelItemRecord) from the iterator's first on: true
    // while each one's location (item tag 2) and shelf location (tag 4) are
    // accessible; an empty iterator gives true.
    virtual bool AreItemsAccessible(IIterator& items) const = 0;
    // Clears the list, adds the name and id (as object) of every accessible
    // location of the institution.
    virtual void ListInstitutionLocations(int32_t institution, ui::TStrings& strings) const = 0;
    // A new list of new entries, one per location of the institution,
    // accessible or not.
    virtual IListPtr GetInstitutionLocations(int32_t institution) const = 0;
};
using IConsortiumLocationManagerPtr = std::shared_ptr<IConsortiumLocationManager>;

class TConsortiumLocationManager : public IConsortiumLocationManager {
public:
    // No connection or no parameter: no location is accessible.
    explicit TConsortiumLocationManager(IParameterSource* connection);
    static IConsortiumLocationManagerPtr Create(IParameterSource* connection);

    void ListAccessibleLocations(ui::TStrings& strings) const override;
    bool IsAccessibleLocation(int32_t id) const override;
    bool IsRecordAccessible(const TMARCRec& record) const override;
    bool AreLocationsAccessible(int32_t first, int32_t second) const override;
    IListPtr GetAccessibleLocations() const override { return accessible_; }
    IListPtr GetAllLocations() const override { return all_; }
    bool AreItemsAccessible(IIterator& items) const override;
    void ListInstitutionLocations(int32_t institution, ui::TStrings& strings) const override;
    IListPtr GetInstitutionLocations(int32_t institution) const override;

private:
    IListPtr accessible_;
    IListPtr all_;
};

}  // namespace halvex
