/*
 * Answers questions about locations, item statuses and circulation settings from parameters
 * fetched through the connection. EnsureLoaded fills two groups, each with its own flag: one that
 * Reload drops and asks for again, and one, with the location lists, that is loaded once.
 * Accessors that depend on these groups call it first. The status lists work apart from it: they
 * are rebuilt for one institution at each request, and GetStatusListName and GetStatusListCode
 * search whichever was loaded last. Returned references and pointers lead to members, so a later
 * rebuild or reload affects callers that keep them.
 */
#include "client/parameters/circulation_parameters.h"

#include "client/parameters/parameter_reads.h"
#include "utilities/node.h"

namespace halvex {

using namespace parameter_reads;

namespace {

// The first three numbers are read under pkGeneral, the others under pkCirculation;
// itemClassNumber is read under both.
constexpr int32_t locationsTable = 2;
constexpr int32_t statusTable = 3;
constexpr int32_t userLocation = 4;
constexpr int32_t amnestyNumber = 11;
constexpr int32_t checkInDateNumber = 12;
constexpr int32_t minimumPeriodNumber = 13;
constexpr int32_t itemClassNumber = 18;
constexpr int32_t auditTrailNumber = 22;
constexpr int32_t inHouseRecallNumber = 35;
constexpr int32_t reserveDefaultsNumber = 2000;
constexpr int32_t reservePeriodNumber = 2001;
constexpr int32_t reserveTypesNumber = 2999;

// A status that behaves as available but is never offered in the restricted lists.
constexpr int32_t unrestrictedOnlyStatus = 5710;

// The characters are read without a bounds check, so the caller must make sure that pos + length
// lies within the text. The error quotes the whole part: the month of "2024AB31" raises "'AB' is
// not a valid integer value".
int ParsePart(const std::string& text, size_t pos, size_t length) {
    int value = 0;
    for (size_t i = pos; i < pos + length; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw EConvertError("'" + text.substr(pos, length) + "' is not a valid integer value");
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

TCirculationParameters::TCirculationParameters(IParameterSource* connection) : connection_(connection) {
    // The raw pointer is kept and never deleted here, so the connection has to outlive this
    // object.
    if (!connection_) throw Exception("TCirculationParameters must have a valid connection.");
}

TCirculationParameters::~TCirculationParameters() {
    // Both name lists were built on raw pointers to itemClasses_ and reserveTypes_, so they go
    // before those parameters do.
    itemClassNames_.reset();
    reserveTypeNames_.reset();
}

// --- loading ---

void TCirculationParameters::EnsureLoaded() {
    // The two groups are tested separately because Reload clears this flag alone; the next access
    // then refetches these five and leaves the current location and its lists as they are.
    if (!requestedLoaded_) {
        amnesty_ = connection_->GetConfigurationParameter(pkCirculation, amnestyNumber);
        checkInDate_ = connection_->GetConfigurationParameter(pkCirculation, checkInDateNumber);
        reserveDefaults_ = connection_->GetConfigurationParameter(pkCirculation, reserveDefaultsNumber);
        reservePeriod_ = connection_->GetConfigurationParameter(pkCirculation, reservePeriodNumber);
        reserveTypes_ = connection_->GetConfigurationParameter(pkCirculation, reserveTypesNumber);
        reserveTypeNames_ = std::make_unique<TParameterStrings>(reserveTypes_.get(), 1);
        // Set last, like locationsLoaded_ below: if a fetch raises, the flag stays false and the
        // next access starts the group again.
        requestedLoaded_ = true;
    }
    if (locationsLoaded_) return;
    auditTrail_ = connection_->GetConfigurationParameter(pkCirculation, auditTrailNumber);
    // Replaces the pkGeneral table that GetCodeDescription may have put here earlier. The name
    // list is built after this, on the circulation table.
    itemClasses_ = connection_->GetConfigurationParameter(pkCirculation, itemClassNumber);
    inHouseRecall_ = connection_->GetConfigurationParameter(pkCirculation, inHouseRecallNumber);
    minimumPeriod_ = connection_->GetConfigurationParameter(pkCirculation, minimumPeriodNumber);
    itemClassNames_ = std::make_unique<TParameterStrings>(itemClasses_.get(), 1);
    // Has to run before LoadLocations, which compares each row with the institution_ that this
    // call finds.
    LoadCurrentLocation();
    LoadLocations();
    locationsLoaded_ = true;
}

// Frees the list behind GetReserveItemTypeNames, so a pointer from there must not be kept across a
// Reload. The list is reset before reserveTypes_, on which it was built.
void TCirculationParameters::ReleaseRequested() {
    reserveTypeNames_.reset();
    amnesty_.reset();
    checkInDate_.reset();
    reserveDefaults_.reset();
    reservePeriod_.reset();
    reserveTypes_.reset();
    requestedLoaded_ = false;
}

void TCirculationParameters::Reload() {
    // Views go first: the reply replaces their trees while the request pumps.
    ReleaseRequested();
    // These numbers must stay the same five that ReleaseRequested drops and EnsureLoaded fetches;
    // one left out would be dropped without being asked for again.
    connection_->RequestParameters(
        pkCirculation, {amnestyNumber, checkInDateNumber, reserveDefaultsNumber, reservePeriodNumber, reserveTypesNumber});
}

void TCirculationParameters::LoadCurrentLocation() {
    const auto p = connection_->GetConfigurationParameter(pkGeneral, userLocation);
    const TParameterValue value = ValueAt(p.get(), {0});
    int32_t number = DefaultLocation;
    // An empty value, or one that can't be read as an integer, leaves the user at DefaultLocation.
    // Errors of other types go on to the caller.
    if (!value.IsEmpty()) {
        try {
            number = value.AsInteger();
        } catch (const EVariantError&) {
            number = DefaultLocation;
        }
    }
    SetLocation(number);
}

// Takes the institution from cell 5 of the matching row instead of working it out from the number.
// A number without a row is still kept as the location, with institution 0. The first load of the
// location group calls this with the server's number, which replaces a location set before then.
void TCirculationParameters::SetLocation(int32_t number) {
    location_ = number;
    institution_ = 0;
    const auto p = connection_->GetConfigurationParameter(pkGeneral, locationsTable);
    // Zero doubles as "not found yet": a matching row whose cell 5 is 0 does not end the search.
    for (int row = 0; row < RowCount(p.get()) && institution_ == 0; ++row)
        if (p->GetValue({row, 0}).Equals(Number(number))) institution_ = p->GetValue({row, 5}).AsInteger();
}

// Needed after SetLocation moves to another institution, since the institution's lists still hold
// the rows of the previous one until they are rebuilt. It uses the present institution_ and does
// not load it.
void TCirculationParameters::RebuildLocations() { LoadLocations(); }

// Fills all the lists in one pass, in table order. With institution_ 2, a row numbered 20000 with
// log-on flag 1, pickup flag 0 and institution 2 enters every list but pickupNames_; a row 20003
// with the same cells also misses the two lists of institution names.
void TCirculationParameters::LoadLocations() {
    // The lists are emptied first because a rebuild would otherwise append each location a second
    // time.
    allLocations_.clear();
    institutionLocations_.clear();
    institutionNames_.clear();
    institutionOwnNames_.clear();
    logonLocations_.clear();
    pickupNames_.clear();
    allNumbers_.clear();
    institutionNumbers_.clear();
    logonNumbers_.clear();
    const auto p = connection_->GetConfigurationParameter(pkGeneral, locationsTable);
    const TParameterValue one = Number(1);
    for (int row = 0; row < RowCount(p.get()); ++row) {
        const int32_t n = p->GetValue({row, 0}).AsInteger();
        const std::string name = p->GetValue({row, 1}).AsString();
        allNumbers_.push_back(n);
        allLocations_.push_back({name, n});
        if (p->GetValue({row, 5}).Equals(Number(institution_))) {
            institutionLocations_.push_back({name, n});
            institutionNumbers_.push_back(n);
            // True for an institution's own row: 20000 leaves remainder 0, 20003 leaves 3.
            if (n % 10000 == 0) institutionOwnNames_.push_back(name);
        }
        if (p->GetValue({row, 3}).Equals(one)) {
            // The number and the name are added together, so index i of GetLogonLocation matches
            // entry i of GetEnabledLocationNames.
            logonNumbers_.push_back(n);
            logonLocations_.push_back({name, n});
        }
        if (n % 10000 == 0) institutionNames_.push_back(name);
        if (p->GetValue({row, 4}).Equals(one)) pickupNames_.push_back(name);
    }
}

// --- locations ---

int32_t TCirculationParameters::GetLocation() {
    EnsureLoaded();
    return location_;
}

int32_t TCirculationParameters::GetInstitution() {
    EnsureLoaded();
    return institution_;
}

const TCodedNames& TCirculationParameters::GetLocationNames() {
    EnsureLoaded();
    return allLocations_;
}

int TCirculationParameters::GetLocationCount() {
    EnsureLoaded();
    return static_cast<int>(allLocations_.size());
}

int32_t TCirculationParameters::GetLocationNumber(const std::string& name) {
    EnsureLoaded();
    const int index = IndexOfName(allLocations_, name);
    // -1 stands for an unknown name, so callers have to test for it before using the result as a
    // location.
    return index < 0 ? -1 : allLocations_[static_cast<size_t>(index)].Code;
}

std::string TCirculationParameters::GetLocationName(int32_t number) {
    EnsureLoaded();
    const int index = IndexOfCode(allLocations_, number);
    // An unknown location is shown by its number, so 20003 without a row gives "20003".
    return index < 0 ? std::to_string(number) : allLocations_[static_cast<size_t>(index)].Name;
}

// Works without EnsureLoaded and leaves the current location alone, so it can be asked about a
// location other than the user's.
int32_t TCirculationParameters::GetInstitutionOfLocation(int32_t number) {
    const auto p = connection_->GetConfigurationParameter(pkGeneral, locationsTable);
    for (int row = 0; row < RowCount(p.get()); ++row) {
        if (!p->GetValue({row, 0}).Equals(Number(number))) continue;
        const int32_t institution = p->GetValue({row, 5}).AsInteger();
        // A matching row with institution 0 is passed over in case a later row with the same
        // number names one.
        if (institution != 0) return institution;
    }
    return 0;
}

const TCodedNames& TCirculationParameters::GetEnabledLocationNames() {
    EnsureLoaded();
    return logonLocations_;
}

int TCirculationParameters::GetLogonLocationCount() {
    EnsureLoaded();
    return static_cast<int>(logonNumbers_.size());
}

int32_t TCirculationParameters::GetLogonLocation(int index) {
    EnsureLoaded();
    // The signed test comes before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(logonNumbers_.size()))
        throw ERangeError("TCirculationParameters: main enabled location index out of bounds");
    return logonNumbers_[static_cast<size_t>(index)];
}

const std::vector<std::string>& TCirculationParameters::GetPickupLocationNames() {
    EnsureLoaded();
    return pickupNames_;
}

const TCodedNames& TCirculationParameters::GetInstitutionLocationNames() {
    EnsureLoaded();
    return institutionLocations_;
}

const std::vector<int32_t>& TCirculationParameters::GetInstitutionLocationNumbers() {
    EnsureLoaded();
    return institutionNumbers_;
}

const std::vector<std::string>& TCirculationParameters::GetInstitutionNames() {
    EnsureLoaded();
    return institutionNames_;
}

const std::vector<std::string>& TCirculationParameters::GetInstitutionOwnNames() {
    EnsureLoaded();
    return institutionOwnNames_;
}

const std::vector<int32_t>& TCirculationParameters::GetAllLocationNumbers() {
    EnsureLoaded();
    return allNumbers_;
}

// --- statuses ---

bool TCirculationParameters::IsAssignableStatus(int32_t code) {
    // circulation statuses (1 and 2, 4, 9903) and 2700 are set by the system only
    return code >= 0 && code != 1 && code != 2 && code != 4 && code != 9903 && code != 2700;
}

// Keeps the table once it has been fetched; Reload does not touch it. A null result is not
// remembered, so the next call asks the connection again.
TConfigurationParameter* TCirculationParameters::Statuses() {
    if (!statuses_) statuses_ = connection_->GetConfigurationParameter(pkGeneral, statusTable);
    return statuses_.get();
}

// Rebuilds the lists shared by the three status getters, so a reference returned for one
// institution shows another's statuses after the next call. statusCodes_ and statusNames_ run in
// step, index for index; the A and B lists skip rows, so their positions can't be used to look up
// a code.
void TCirculationParameters::LoadStatuses(int32_t institution) {
    const TConfigurationParameter* p = Statuses();
    // Cleared before the null test, so without a table the code lookups find nothing even though
    // the names remain.
    statusCodes_.clear();
    if (!p) return;  // the name lists keep what they had
    statusNames_.clear();
    statusNamesA_.clear();
    statusNamesB_.clear();
    for (int row = 0; row < p->GetCount(); ++row) {
        if (!p->GetValue({row, 2}).Equals(Number(institution))) continue;
        const int32_t code = p->GetValue({row, 0}).AsInteger();
        if (!IsAssignableStatus(code)) continue;
        const std::string name = p->GetValue({row, 1}).AsString();
        statusCodes_.push_back(code);
        statusNames_.push_back(name);
        // A true flag keeps the name out. A row with cell 4 true and cell 5 false is therefore in
        // the full list and the B list, but not in the A list.
        if (!p->GetValue({row, 4}).AsBoolean() && code != unrestrictedOnlyStatus) statusNamesA_.push_back(name);
        if (!p->GetValue({row, 5}).AsBoolean() && code != unrestrictedOnlyStatus) statusNamesB_.push_back(name);
    }
}

const std::vector<std::string>& TCirculationParameters::GetStatusNames(int32_t institution) {
    LoadStatuses(institution);
    return statusNames_;
}

const std::vector<std::string>& TCirculationParameters::GetStatusNamesByCell4(int32_t institution) {
    LoadStatuses(institution);
    return statusNamesA_;
}

const std::vector<std::string>& TCirculationParameters::GetStatusNamesByCell5(int32_t institution) {
    LoadStatuses(institution);
    return statusNamesB_;
}

std::string TCirculationParameters::GetStatusListName(int32_t code) {
    // Both sizes are tested because the two lists differ in length after a load that found no
    // table.
    for (size_t i = 0; i < statusCodes_.size() && i < statusNames_.size(); ++i)
        if (statusCodes_[i] == code) return statusNames_[i];
    return {};
}

int32_t TCirculationParameters::GetStatusListCode(const std::string& name) {
    const int index = IndexOfName(statusNames_, name);
    // The name may be found among names left from an earlier load while statusCodes_ is empty; the
    // size test then gives -1 instead of reading past the end.
    return index < 0 || static_cast<size_t>(index) >= statusCodes_.size() ? -1 : statusCodes_[static_cast<size_t>(index)];
}

// Searches the table directly, so it leaves the status lists alone and also finds names of
// statuses that IsAssignableStatus rejects. For code 2700 at a location whose institution is 2, it
// needs a row with 2700 in cell 0 and 2 in cell 2.
std::string TCirculationParameters::GetNameForInstitution(int32_t code, int32_t location) {
    const int32_t institution = GetInstitutionOfLocation(location);
    const TConfigurationParameter* p = Statuses();
    for (int row = 0; row < RowCount(p); ++row)
        if (p->GetValue({row, 0}).Equals(Number(code)) && p->GetValue({row, 2}).Equals(Number(institution)))
            return p->GetValue({row, 1}).AsString();
    return std::to_string(code);
}

// --- other answers ---

std::string TCirculationParameters::GetCodeDescription(int32_t code) {
    // Avoids a full load for a single name. The table read here stays until EnsureLoaded replaces
    // it, so the same code may be described differently before and after loading.
    if (!locationsLoaded_ && !itemClasses_)
        itemClasses_ = connection_->GetConfigurationParameter(pkGeneral, itemClassNumber);
    const TConfigurationParameter* p = itemClasses_.get();
    const int row = FindRow(p, 0, Number(code));
    return row < 0 ? std::string() : p->GetValue({row, 1}).AsString();
}

const TParameterStrings* TCirculationParameters::GetItemClassNames() {
    EnsureLoaded();
    return itemClassNames_.get();
}

int32_t TCirculationParameters::GetAmnestyIndicator() {
    EnsureLoaded();
    return AsInteger(amnesty_.get(), {0, 0});
}

TDateTime TCirculationParameters::GetCheckInDate() {
    EnsureLoaded();
    // Missing or short text gives 0, but eight or more characters that form no date raise
    // EConvertError to the caller.
    return OptionalDateTime(ValueAt(checkInDate_.get(), {0}).AsString(), 0);
}

bool TCirculationParameters::IsMinimumPeriodShown() {
    EnsureLoaded();
    const TParameterValue value = ValueAt(minimumPeriod_.get(), {0});
    // Just the value 1 hides the period; an absent parameter counts as shown.
    return value.IsEmpty() || !value.Equals(Number(1));
}

int32_t TCirculationParameters::GetAuditTrailOption() {
    EnsureLoaded();
    return AsInteger(auditTrail_.get(), {0, 0});
}

int32_t TCirculationParameters::GetInHouseRecallOption() {
    EnsureLoaded();
    return AsInteger(inHouseRecall_.get(), {0, 0});
}

int32_t TCirculationParameters::GetReserveDefaultItemType() {
    EnsureLoaded();
    return AsInteger(reserveDefaults_.get(), {0, 0});
}

int32_t TCirculationParameters::GetReserveDefaultLocation() {
    EnsureLoaded();
    return AsInteger(reserveDefaults_.get(), {0, 1});
}

TDateTime TCirculationParameters::GetReserveBeginDate() {
    EnsureLoaded();
    // Begin and end share row 0 of one parameter, in cells 0 and 1, and each may be missing
    // without affecting the other.
    return OptionalDateTime(ValueAt(reservePeriod_.get(), {0, 0}).AsString(), 0);
}

TDateTime TCirculationParameters::GetReserveEndDate() {
    EnsureLoaded();
    return OptionalDateTime(ValueAt(reservePeriod_.get(), {0, 1}).AsString(), 0);
}

const TParameterStrings* TCirculationParameters::GetReserveItemTypeNames() {
    EnsureLoaded();
    return reserveTypeNames_.get();
}

std::string TCirculationParameters::GetReserveItemTypeName(int32_t code) {
    EnsureLoaded();
    const TConfigurationParameter* p = reserveTypes_.get();
    const int row = FindRow(p, 0, Number(code));
    return row < 0 ? std::string() : p->GetValue({row, 1}).AsString();
}

int32_t TCirculationParameters::GetReserveItemTypeCode(const std::string& name) {
    EnsureLoaded();
    const TConfigurationParameter* p = reserveTypes_.get();
    // The reverse of GetReserveItemTypeName: it searches the names in cell 1 and answers with the
    // code in cell 0.
    const int row = FindRow(p, 1, TParameterValue(name));
    return row < 0 ? -1 : p->GetValue({row, 0}).AsInteger();
}

// The fallback covers short text alone; a longer text with a bad part raises an error instead.
// "202401311405" gives 14:05:00 on 31 January 2024.
TDateTime TCirculationParameters::OptionalDateTime(const std::string& text, TDateTime fallback) {
    if (text.size() < 8) return fallback;
    const int year = ParsePart(text, 0, 4), month = ParsePart(text, 4, 2), day = ParsePart(text, 6, 2);
    // Each length test guarantees the characters that ParsePart reads unchecked. A lone ninth,
    // eleventh or thirteenth character is ignored, and a part that is not there counts as 0.
    const int hour = text.size() > 9 ? ParsePart(text, 8, 2) : 0;
    const int minute = text.size() >= 12 ? ParsePart(text, 10, 2) : 0;
    const int second = text.size() >= 14 ? ParsePart(text, 12, 2) : 0;
    return EncodeDateTime(year, month, day, hour, minute, second, 0);
}

// Gives the same value as GetInHouseRecallOption, which also does the loading, so a change there
// changes the recall rule too.
int32_t TCirculationParameters::GetRecallRule() { return GetInHouseRecallOption(); }

}  // namespace halvex
