/*
 * Answers typed questions from general parameters, keeping each fetched view in a member for later
 * calls. Getters go through Held, which asks the connection only while the member is empty, and
 * turn the cells into a flag, number, text or row. Parameters 13 and 14 also get a column list
 * that is built together with its view.
 */
#include "client/parameters/general_parameters.h"

#include "client/parameters/parameter_reads.h"

namespace halvex {

using namespace parameter_reads;

TGeneralParameters::TGeneralParameters(IParameterSource* connection) : connection_(connection) {
    if (!connection_) throw Exception("TGeneralParameters must have a valid connection.");
    // The results are ignored on purpose of the fetch alone: an absent parameter is no error here
    // and leaves its member empty for a later try.
    Held(consortium_, 22);
    PatronTypes();
    RecordStates();
    Held(frbr_, 16);
    Held(stackRequests_, 74);
    Held(recordHierarchy_, 73);
    Held(patronActivity_, 36);
    Held(institutionAcct_, 63);
}

// The column lists go before the views they read.
TGeneralParameters::~TGeneralParameters() {
    patronTypeNames_.reset();
    recordStateNames_.reset();
}

TConfigurationParameter* TGeneralParameters::LoadParameter(std::unique_ptr<TConfigurationParameter>& field, int kind,
                                                           int32_t number) {
    field = connection_->GetConfigurationParameter(kind, number);
    return field.get();
}

TConfigurationParameter* TGeneralParameters::Held(std::unique_ptr<TConfigurationParameter>& field, int32_t number) {
    return field ? field.get() : LoadParameter(field, pkGeneral, number);
}

TConfigurationParameter* TGeneralParameters::PatronTypes() {
    // The list is made only when the view has just arrived, and it reads through a raw pointer to
    // it. Replacing patronTypes_ without rebuilding the list would leave that pointer dangling.
    if (!patronTypes_ && Held(patronTypes_, 13)) patronTypeNames_ = std::make_unique<TParameterStrings>(patronTypes_.get(), 1);
    return patronTypes_.get();
}

TConfigurationParameter* TGeneralParameters::RecordStates() {
    if (!recordStates_ && Held(recordStates_, 14))
        recordStateNames_ = std::make_unique<TParameterStrings>(recordStates_.get(), 2);
    return recordStates_.get();
}

int32_t TGeneralParameters::ScalarOr(std::unique_ptr<TConfigurationParameter>& field, int32_t number, int32_t fallback) {
    return IntegerOr(ValueAt(Held(field, number), {0}), fallback);
}

bool TGeneralParameters::IsSymbolEditingEnabled() { return ScalarOr(symbolEditing_, 8, 0) != 0; }

std::string TGeneralParameters::GetPatronTypeName(const std::string& code) {
    TConfigurationParameter* p = PatronTypes();
    const int row = FindRow(p, 0, TParameterValue(code));
    return row < 0 ? std::string() : p->GetValue({row, 1}).AsString();
}

std::string TGeneralParameters::GetRecordStateName(int32_t number) {
    TConfigurationParameter* p = RecordStates();
    const int row = FindRow(p, 0, Number(number));
    // recordStateNames_ needs no null check here, because a found row means the view is present
    // and RecordStates creates the two together.
    return row < 0 ? std::to_string(number) : recordStateNames_->Get(row);
}

int32_t TGeneralParameters::GetRecordStateClass(int32_t number) {
    TConfigurationParameter* p = RecordStates();
    const int row = FindRow(p, 0, Number(number));
    return row < 0 ? 2 : p->GetValue({row, 1}).AsInteger();
}

const TParameterStrings* TGeneralParameters::GetRecordStateNames() {
    // Called for its side effect: it fetches the view and builds the list if that has not happened
    // yet.
    RecordStates();
    return recordStateNames_.get();
}

// Compares with 1, whereas IsConsortium accepts any non-zero value: a 2 means false here and true
// there.
bool TGeneralParameters::IsFRBREnabled() { return ScalarOr(frbr_, 16, 0) == 1; }

bool TGeneralParameters::IsConsortium() { return ScalarOr(consortium_, 22, 0) != 0; }

int32_t TGeneralParameters::GetPatronActivityOption() { return ScalarOr(patronActivity_, 36, 0); }

std::unique_ptr<TBookingTimes> TGeneralParameters::GetBookingTimes(int32_t shelfLocation, int32_t itemClass) {
    const TConfigurationParameter* p = Held(bookingTimes_, 51);
    // Integer division gives the institution: 20005 becomes 2, so a row for 20000 applies to it
    // and a row for 10001 does not.
    const int32_t institution = shelfLocation / 10000;
    for (int row = 0; row < RowCount(p); ++row) {
        if (p->GetValue({row, 0}).AsInteger() / 10000 != institution) continue;
        if (!p->GetValue({row, 1}).Equals(Number(itemClass))) continue;
        auto times = std::make_unique<TBookingTimes>();
        // The order must follow cells 0 to 9 of the row, since the loop below pairs them by index
        // alone.
        int32_t* fields[] = {&times->ShelfLocation, &times->ItemClass,   &times->PrepTime,
                             &times->PrepTimeUnit,  &times->InspectTime, &times->InspectTimeUnit,
                             &times->Duration,      &times->DurationUnit, &times->Limit,
                             &times->LimitUnit};
        for (int cell = 0; cell < 10; ++cell) *fields[cell] = p->GetValue({row, cell}).AsInteger();
        return times;
    }
    return nullptr;
}

bool TGeneralParameters::IsInstitutionAccounting() { return ScalarOr(institutionAcct_, 63, 0) == 1; }

bool TGeneralParameters::IsRecordHierarchyEnabled() { return ScalarOr(recordHierarchy_, 73, 0) == 1; }

bool TGeneralParameters::IsStackRequestEnabled() { return ScalarOr(stackRequests_, 74, 0) == 1; }

// Parameter 84 is not fetched by the constructor but on the first call, as are 8 and 51.
bool TGeneralParameters::IsLocationFilterRequired() { return ScalarOr(locationFilter_, 84, 0) != 0; }

}  // namespace halvex
