#pragma once
// The circulation side of a connection's parameters: the user's current
// location and its institution, the location lists built from the server's
// locations table, the special item statuses of an institution, and typed
// answers to the circulation parameters (kind 2). One set per connection,
// made by the connection on first use and owned by it.
//
// Locations are numbered so that location n belongs to institution
// n div 10000 and the institution's own row is the multiple of 10000; the
// default location is 10000.
//
//   kind/number  content                                         accessor
//   0/2     locations: 0 number, 1 name, 3 log-on flag,          the location lists
//           4 pickup flag, 5 institution
//   0/3     special item statuses: 0 code, 1 name,               the status lists
//           2 institution, 4 and 5 restriction flags
//   0/4     the user's location, at [0]                          initial location
//   2/11    amnesty indicator [0, 0]                             GetAmnestyIndicator
//   2/12    check-in date text [0] (yyyymmdd[hh[nn[ss]]])        GetCheckInDate
//   2/13    [0] = 1 hides the minimum period                     IsMinimumPeriodShown
//   2/18    item classes: 0 code, 1 name                         GetCodeDescription, GetItemClassNames
//   2/22    audit-trail menus [0, 0]                             GetAuditTrailOption
//   2/35    in-house recall [0, 0]                               GetInHouseRecallOption
//   2/2000  course reserve item type [0, 0], location [0, 1]     GetReserveDefault...
//   2/2001  course reserve begin [0, 0] and end [0, 1] dates     GetReserveBeginDate / EndDate
//   2/2999  reserve item types: 0 code, 1 name                   GetReserveItemType...
//
// Absent parameters read as empty: integers 0, texts empty, dates 0, code
// lookups -1 or empty. Cells of the wrong type in the locations or status
// tables raise EVariantError to the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/parameters/coded_names.h"
#include "client/parameters/parameter_manager.h"
#include "utilities/date_time.h"

namespace halvex {

class TCirculationParameters : public TObject {
public:
    static constexpr int32_t DefaultLocation = 10000;

    // Raises "TCirculationParameters must have a valid connection." for
    // nullptr. Loads nothing yet.
    explicit TCirculationParameters(IParameterSource* connection);
    ~TCirculationParameters() override;

    // Fetches the requested part (2/11, 12, 2000, 2001, 2999) when it is not
    // held, and once the location part (2/22, 18, 35, 13, the current
    // location and the location lists).
    void EnsureLoaded();
    // Releases the requested part's views, then asks the server for them
    // again; the next access fetches the new values.
    void Reload();
    void RebuildLocations();
    // The current location, and its institution from the locations table.
    // The location lists are not rebuilt.
    void SetLocation(int32_t number);

    int32_t GetLocation();
    int32_t GetInstitution();
    const TCodedNames& GetLocationNames();
    int GetLocationCount();
    int32_t GetLocationNumber(const std::string& name);
    std::string GetLocationName(int32_t number);
    // Read from the locations table afresh on every call; 0 when none.
    int32_t GetInstitutionOfLocation(int32_t number);
    const TCodedNames& GetEnabledLocationNames();
    int GetLogonLocationCount();
    // ERangeError "TCirculationParameters: main enabled location index out of bounds".
    int32_t GetLogonLocation(int index);
    const std::vector<std::string>& GetPickupLocationNames();
    const TCodedNames& GetInstitutionLocationNames();
    const std::vector<int32_t>& GetInstitutionLocationNumbers();
    const std::vector<std::string>& GetInstitutionNames();
    const std::vector<std::string>& GetInstitutionOwnNames();
    const std::vector<int32_t>& GetAllLocationNumbers();

    // The status lists of an institution, rebuilt on every call: every
    // assignable status, those whose cell 4 is false and those whose cell 5
    // is false (5710 only in the first).
    const std::vector<std::string>& GetStatusNames(int32_t institution);
    const std::vector<std::string>& GetStatusNamesByCell4(int32_t institution);
    const std::vector<std::string>& GetStatusNamesByCell5(int32_t institution);
    // Among the statuses last loaded; empty / -1 when none.
    std::string GetStatusListName(int32_t code);
    int32_t GetStatusListCode(const std::string& name);
    // The status name for the institution of a location; the code as text when none.
    std::string GetNameForInstitution(int32_t code, int32_t location);
    static bool IsAssignableStatus(int32_t code);

    // The item class name; before loading it reads general 18 instead.
    std::string GetCodeDescription(int32_t code);
    const TParameterStrings* GetItemClassNames();
    int32_t GetAmnestyIndicator();
    TDateTime GetCheckInDate();
    bool IsMinimumPeriodShown();
    int32_t GetAuditTrailOption();
    int32_t GetInHouseRecallOption();
    int32_t GetReserveDefaultItemType();
    int32_t GetReserveDefaultLocation();
    TDateTime GetReserveBeginDate();
    TDateTime GetReserveEndDate();
    const TParameterStrings* GetReserveItemTypeNames();
    std::string GetReserveItemTypeName(int32_t code);
    int32_t GetReserveItemTypeCode(const std::string& name);

    // The date-time of "yyyymmdd" with optional hh, nn and ss; fallback for a
    // text shorter than 8 characters. EConvertError for a part that is no
    // number or a date or time that does not exist.
    static TDateTime OptionalDateTime(const std::string& text, TDateTime fallback);

    // Circulation 35 [0, 0]: 1 when checked-out and in-house items are
    // recallable (their statuses then show the recall date).
    int32_t GetRecallRule();

private:
    void LoadCurrentLocation();
    void LoadLocations();
    void LoadStatuses(int32_t institution);
    void ReleaseRequested();
    TConfigurationParameter* Statuses();

    IParameterSource* connection_;
    bool locationsLoaded_ = false;
    bool requestedLoaded_ = false;
    int32_t location_ = DefaultLocation;
    int32_t institution_ = 0;

    TCodedNames allLocations_;
    TCodedNames institutionLocations_;
    std::vector<std::string> institutionNames_;
    std::vector<std::string> institutionOwnNames_;
    TCodedNames logonLocations_;
    std::vector<std::string> pickupNames_;
    std::vector<int32_t> allNumbers_;
    std::vector<int32_t> institutionNumbers_;
    std::vector<int32_t> logonNumbers_;

    std::vector<std::string> statusNames_;
    std::vector<int32_t> statusCodes_;
    std::vector<std::string> statusNamesA_;
    std::vector<std::string> statusNamesB_;

    std::unique_ptr<TConfigurationParameter> statuses_;       // 0/3
    std::unique_ptr<TConfigurationParameter> amnesty_;        // 2/11
    std::unique_ptr<TConfigurationParameter> checkInDate_;    // 2/12
    std::unique_ptr<TConfigurationParameter> minimumPeriod_;  // 2/13
    std::unique_ptr<TConfigurationParameter> itemClasses_;    // 2/18 (0/18 before loading)
    std::unique_ptr<TConfigurationParameter> auditTrail_;     // 2/22
    std::unique_ptr<TConfigurationParameter> inHouseRecall_;  // 2/35
    std::unique_ptr<TConfigurationParameter> reserveDefaults_;  // 2/2000
    std::unique_ptr<TConfigurationParameter> reservePeriod_;    // 2/2001
    std::unique_ptr<TConfigurationParameter> reserveTypes_;     // 2/2999
    std::unique_ptr<TParameterStrings> itemClassNames_;
    std::unique_ptr<TParameterStrings> reserveTypeNames_;
};

}  // namespace halvex
