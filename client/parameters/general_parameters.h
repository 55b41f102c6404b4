#pragma once
// Typed answers to the general configuration parameters (kind 0) that many
// windows consult. One set per connection, made by the connection on first
// use and owned by it.
//
//   number  accessor                                 answer when absent or malformed
//    8      IsSymbolEditingEnabled (non-zero)        false
//   13      GetPatronTypeName (cell 0 code, 1 name)  empty
//   14      GetRecordStateName / Class / Names       the number as text / 2 / nullptr
//   16      IsFRBREnabled (integer 1)                false
//   22      IsConsortium (non-zero)                  false
//   36      GetPatronActivityOption                  0
//   51      GetBookingTimes (rows of ten integers)   nullptr
//   63      IsInstitutionAccounting (integer 1)      false
//   73      IsRecordHierarchyEnabled (integer 1)     false
//   74      IsStackRequestEnabled (integer 1)        false
//   84      IsLocationFilterRequired (non-zero)      false
//
// Scalars are read at [0] and count only when the value is an integer. A
// view is fetched at most once while present; one that came back absent is
// asked for again at the next use.

#include <cstdint>
#include <memory>
#include <string>

#include "client/parameters/parameter_manager.h"

namespace halvex {

// Default booking times of the item booking window: one row of general 51.
class TBookingTimes : public TObject {
public:
    int32_t ShelfLocation = 0;  // the row applies to this location's institution (div 10000)
    int32_t ItemClass = 0;
    int32_t PrepTime = 0;
    int32_t PrepTimeUnit = 0;  // 1-based index of the unit list
    int32_t InspectTime = 0;
    int32_t InspectTimeUnit = 0;
    int32_t Duration = 0;
    int32_t DurationUnit = 0;
    int32_t Limit = 0;
    int32_t LimitUnit = 0;
};

class TGeneralParameters : public TObject {
public:
    // Raises "TGeneralParameters must have a valid connection." for nullptr;
    // fetches 22, 13, 14, 16, 74, 73, 36 and 63.
    explicit TGeneralParameters(IParameterSource* connection);
    ~TGeneralParameters() override;

    bool IsSymbolEditingEnabled();
    std::string GetPatronTypeName(const std::string& code);
    // The number as decimal text when it is not listed.
    std::string GetRecordStateName(int32_t number);
    // 2 (the ordinary class) when the number is not listed.
    int32_t GetRecordStateClass(int32_t number);
    // Cell 2 of parameter 14, kept by the set; nullptr while it is absent.
    const TParameterStrings* GetRecordStateNames();
    bool IsFRBREnabled();
    bool IsConsortium();
    int32_t GetPatronActivityOption();
    // The first row whose location is in shelfLocation's institution and whose
    // item class matches; nullptr when none. Raises EVariantError when the
    // row's cells are not integers.
    std::unique_ptr<TBookingTimes> GetBookingTimes(int32_t shelfLocation, int32_t itemClass);
    bool IsInstitutionAccounting();
    bool IsRecordHierarchyEnabled();
    bool IsStackRequestEnabled();
    bool IsLocationFilterRequired();

    // Fetches a fresh view of kind/number from the connection into field.
    TConfigurationParameter* LoadParameter(std::unique_ptr<TConfigurationParameter>& field, int kind, int32_t number);

private:
    TConfigurationParameter* Held(std::unique_ptr<TConfigurationParameter>& field, int32_t number);
    TConfigurationParameter* PatronTypes();
    TConfigurationParameter* RecordStates();
    int32_t ScalarOr(std::unique_ptr<TConfigurationParameter>& field, int32_t number, int32_t fallback);

    IParameterSource* connection_;
    std::unique_ptr<TConfigurationParameter> symbolEditing_;     // 8
    std::unique_ptr<TConfigurationParameter> patronTypes_;       // 13
    std::unique_ptr<TConfigurationParameter> recordStates_;      // 14
    std::unique_ptr<TConfigurationParameter> frbr_;              // 16
    std::unique_ptr<TConfigurationParameter> consortium_;        // 22
    std::unique_ptr<TConfigurationParameter> patronActivity_;    // 36
    std::unique_ptr<TConfigurationParameter> bookingTimes_;      // 51
    std::unique_ptr<TConfigurationParameter> institutionAcct_;   // 63
    std::unique_ptr<TConfigurationParameter> recordHierarchy_;   // 73
    std::unique_ptr<TConfigurationParameter> stackRequests_;     // 74
    std::unique_ptr<TConfigurationParameter> locationFilter_;    // 84
    std::unique_ptr<TParameterStrings> patronTypeNames_;         // cell 1 of 13
    std::unique_ptr<TParameterStrings> recordStateNames_;        // cell 2 of 14
};

}  // namespace halvex
