#pragma once
// Which locations the user may work with: the rows of general parameter 2
// (locations) whose column 3 equals 1. Windows keep a user to the items and
// records of these locations. Read once when made.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class IParameterSource;
class TMARCRec;

// A location of general parameter 2 (named apart from the connection's TLocationEntry).
struct TConsortiumLocation {
    int32_t Id = 0;
    std::string Name;
    int32_t InstitutionId = 0;
};

class TConsortiumLocationManager {
public:
    // No connection or no parameter: no location is accessible.
    explicit TConsortiumLocationManager(IParameterSource* connection);

    bool IsAccessibleLocation(int32_t id) const;
    // Both accessible (one test when they are equal).
    bool AreLocationsAccessible(int32_t first, int32_t second) const;
    // A holdings record: accessible when it names no usable location in its
    // first 852 $b (none, empty, not a number, -1), else when that one is.
    bool IsRecordAccessible(const TMARCRec& record) const;
    const std::vector<TConsortiumLocation>& GetAccessibleLocations() const { return accessible_; }
    const std::vector<TConsortiumLocation>& GetAllLocations() const { return all_; }

private:
    std::vector<TConsortiumLocation> accessible_;
    std::vector<TConsortiumLocation> all_;
};

}  // namespace halvex
