#pragma once
// The locations of the library system (general parameter 2, one row per
// location). A location id that is a multiple of 10000 is a library; its
// locations share its block of 10000 ids (library 30000, locations 30001 to
// 39999).
//
//   column  type      meaning
//   0       integer   id
//   1       text      name
//   3       equals 1  selectable: the workstation's location, acquisitions choosers
//   4       equals 1  pickup location of requests
//   5       integer   institution
//   6       integer   closed-stack role: 0 none, 1 bookstack, 2 reading room, 3 way station
//   8       text      heading of receipts and slips printed here (empty: the setup's own)
//   9       text      workstation name prefix
//   10      integer   default request group (negative: none)
//   11      equals 1  pickup location of item bookings
//   12      text      abbreviated name
//   13      Boolean   customer flag, read only in the customer database mode
//
// Columns 2 and 7 are not read. "Equals 1" compares as variants (1 and "1"
// are true); a flag column the row does not have reads as false, so that
// servers whose rows end before the later columns keep their locations.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

// One row of general parameter 2.
class TLocationItem : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    int32_t InstitutionId = 0;
    bool IsLibrary = false;
    bool IsSelectable = false;
    bool IsPickup = false;
    int32_t StackRole = 0;
    std::string SlipHeading;
    std::string WorkstationPrefix;
    int32_t RequestGroupId = 0;
    bool IsBookingPickup = false;
    std::string Abbreviation;
    bool CustomerFlag = false;
};

// The locations of one institution, or of all; read once when made. A row
// that cannot be read is left out (one log line).
class TLocationList : public TObject {
public:
    // Institution -1 keeps every row, another the rows of that institution.
    // nullptr or no parameter: an empty list.
    TLocationList(IParameterSource* connection, int32_t institution);
    TLocationList(IParameterSource& connection, int32_t institution) : TLocationList(&connection, institution) {}

    int GetCount() const { return static_cast<int>(items_.size()); }
    const TLocationItem& GetEntry(int index) const { return *items_.at(static_cast<size_t>(index)); }

    // Each clears the list first. ListAll adds every name with its id as
    // object (ObjectId); the others with the item as object.
    void ListAll(ui::TStrings& strings) const;
    void ListEntries(ui::TStrings& strings) const;
    void ListLibraries(ui::TStrings& strings) const;
    void ListAccessibleLocations(ui::TStrings& strings) const;
    void ListPickupLocations(ui::TStrings& strings) const;
    void ListBookingPickupLocations(ui::TStrings& strings) const;
    // Every location whose stack role is not 0; those of one role.
    void ListStackLocations(ui::TStrings& strings) const;
    void ListStackLocationsOfRole(ui::TStrings& strings, int32_t role) const;
    // The library and the locations of its block; nothing for an id that is
    // no library (callers add a plain location themselves).
    void ListLocationsOfLibrary(int32_t libraryId, ui::TStrings& strings) const;

    // nullptr when none.
    const TLocationItem* FindLocation(int32_t id) const;
    const TLocationItem* FindLocationByName(const std::string& name) const;
    // The item whose non-empty workstation prefix begins the computer name,
    // both in upper case; the longest prefix wins, the later row on a tie.
    const TLocationItem* FindLocationByWorkstation(const std::string& computerName) const;
    // The abbreviation of the first item with that id; empty when none.
    std::string GetAbbreviation(int32_t id) const;

private:
    std::vector<std::unique_ptr<TLocationItem>> items_;
};

class ILocation : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using ILocationPtr = std::shared_ptr<ILocation>;

class TLocationFactory {
public:
    static ILocationPtr CreateLocation(int32_t id, const std::string& name, int32_t institution);
};

// True for the location with the kept id.
class TLocationMatch : public IUnaryFunction {
public:
    explicit TLocationMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// Whether the location id is a library's (a multiple of 10000).
inline bool IsLibraryId(int32_t id) { return id % 10000 == 0; }

}  // namespace halvex
