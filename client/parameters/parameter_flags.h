#pragma once
// Single general parameters (kind 0) that switch or tune features, read from
// the current connection at every call: nothing is cached, so a parameter
// response takes effect at the next call. A flag is the value at [0] when it
// is an integer (non-zero = true); no connection, no parameter or a value of
// another type gives the default.
//
//   class                              operation                       number  default
//   TPatronControlledValueValueParameter IsEditable / IsSet            70 / 87 false
//   TQelDatabaseFlag                   IsSet                           156     false
//   TKamsyFlag                         IsSet                           105     false
//   THideRequestButtonFlag             IsSet                           110     false
//   TCanChangePasswordFlag             IsSet                           100     false
//   TOverrideUserLocationFlag          IsSet                           109     false
//   TDisallowNewStatus                 IsSet                           120     false
//   TPatronCkOutLimitFlags             IsPatronType... (five)          114-118 false
//   TItemClassGroupsLoader             Load                            119     nothing
//   TPastedTagPlacementParameters      IsDefaultPlacement / IsPlacementAsked 128 / 129 false
//   TRemoveFocusForCkInCkOut           IsSet                           131     false
//   TAdjustReasonRequiredFlag          IsSet (also a given connection) 133     false
//   TIndexNationalBibNumberFlag        IsSet                           123     false
//   TIndexOtherStandardIdentifierFlag  IsSet                           135     false
//   TIndexPublisherNumberFlag          IsSet                           136     false
//   TAcqUsePrefixesFlag                IsSet                           139     false
//   TRequireNotesFlag                  IsSet                           142     false
//   TAlternateBarcodeFlag              IsSet                           143     false
//   TTramuURL                          GetURL (root text)              145     empty
//   TRequireItemUnits                  IsSet                           161     false
//   TAddItemPrice                      IsSet                           162     false
//   TPriceThreshold                    GetValue                        163     999999999
//   TQelAllowVoucherCreditsFlag        IsSet                           171     false
//   TIndexPublisherForBrowseFlag       IsSet                           172     false
//   TFenraParams                       GetURL / GetUserName / GetPassword 174-176 empty
//   TPatronDepositAccountsFlag         IsSet                           179     false
//   TPatronFormatFlag                  IsSet                           185     false
//   TDefaultShipToAddresses            GetDefault                      182     -1
//   TRoutingListDisplayManager         IsSet                           187     false
//   TCollectionGroupFilterFlag         IsSet                           183     false
//   TItemClassFilterFlag               IsSet                           184     false
//   TOPACHoldingsKeywordFlag           IsSet                           94      false
//   TOPACPatronSearchFlag              IsSet                           95      false
//   TNonNormalizedDiacriticalFlag      IsSet                           90      false
//   TPatronBirthdateRequiredFlag       IsSet (a given connection)      97      false
//   TPatronPhoneNumberFormatFlag       IsSet / GetFormat (a given one) 98 / 165 false / empty

#include <cstdint>
#include <string>

#include "client/parameters/coded_names.h"
#include "client/parameters/parameter_value.h"

namespace halvex {

class IParameterSource;
class TConnection;

namespace parameter_flags {
// The value at [0] of general parameter `number` of the current connection;
// empty without one.
TParameterValue ReadRootValue(int32_t number);
// The flag reading of that value.
bool ReadFlag(int32_t number);
// The same of a given connection; nullptr: the current one.
bool ReadFlag(IParameterSource* connection, int32_t number);
// The value when it is a text, else empty.
std::string ReadRootText(int32_t number);
}  // namespace parameter_flags

class TPatronControlledValueValueParameter {
public:
    // 70: the college, department and course boxes may be edited.
    static bool IsEditable() { return parameter_flags::ReadFlag(70); }
    // 87: alternative controlled values are in use.
    static bool IsSet() { return parameter_flags::ReadFlag(87); }
};

class TQelDatabaseFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(156); }
};

class TKamsyFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(105); }
};

class THideRequestButtonFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(110); }
};

class TCanChangePasswordFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(100); }
};

class TOverrideUserLocationFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(109); }
};

class TDisallowNewStatus {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(120); }
};

class TPatronCkOutLimitFlags {
public:
    static bool IsPatronTypeLimit() { return parameter_flags::ReadFlag(116); }
    static bool IsPatronTypeItemLimit() { return parameter_flags::ReadFlag(117); }
    static bool IsPatronTypeLocationLimit() { return parameter_flags::ReadFlag(114); }
    static bool IsPatronTypeItemLocationLimit() { return parameter_flags::ReadFlag(115); }
    static bool IsPatronTypeItemGroupLimit() { return parameter_flags::ReadFlag(118); }
};

class TItemClassGroupsLoader {
public:
    // Appends (cell 1 name, cell 0 code) of every row of 119 in order; a row
    // whose cells do not convert is skipped.
    static void Load(TCodedNames& strings);
};

class TPastedTagPlacementParameters {
public:
    static bool IsDefaultPlacement() { return parameter_flags::ReadFlag(128); }
    static bool IsPlacementAsked() { return parameter_flags::ReadFlag(129); }
};

class TRemoveFocusForCkInCkOut {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(131); }
};

// The server indexes national bibliography numbers (015), other standard
// identifiers (024) and publisher numbers (028): the duplicate tests may use
// them as dominant tags.
class TIndexNationalBibNumberFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(123); }
};

class TIndexOtherStandardIdentifierFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(135); }
    static bool IsSet(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 135); }
};

class TIndexPublisherNumberFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(136); }
    static bool IsSet(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 136); }
};

class TAcqUsePrefixesFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(139); }
};

class TRequireNotesFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(142); }
};

// A hand-made change of a patron's account needs a reason (133); the
// account windows ask their own connection.
class TAdjustReasonRequiredFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(133); }
    static bool IsSet(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 133); }
};

class TAlternateBarcodeFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(143); }
};

class TTramuURL {
public:
    // The discovery interface's base address as the server gives it (the
    // saved-list search adds the missing "/").
    static std::string GetURL() { return parameter_flags::ReadRootText(145); }
    // The same of a given connection, "" when not configured (the saved-list
    // search's own reading, client/opac/narrowing).
    static std::string GetBaseURL(TConnection* connection);
};

class TRequireItemUnits {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(161); }
};

class TAddItemPrice {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(162); }
};

class TPriceThreshold {
public:
    static constexpr int32_t DefaultThreshold = 999999999;
    static int32_t GetValue();
};

class TQelAllowVoucherCreditsFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(171); }
};

class TIndexPublisherForBrowseFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(172); }
};

class TFenraParams {
public:
    // The repository address as the server gives it (the repository client
    // adds the missing "/").
    static std::string GetURL() { return parameter_flags::ReadRootText(174); }
    static std::string GetUserName() { return parameter_flags::ReadRootText(175); }
    static std::string GetPassword() { return parameter_flags::ReadRootText(176); }
    // All three texts non-empty.
    static bool IsConfigured();
};

class TPatronDepositAccountsFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(179); }
};

// The catalogue holds patron records in the patron format: patron searches,
// requests and new patron records leave the catalogue's windows.
class TPatronFormatFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(185); }
};

class TDefaultShipToAddresses {
public:
    // Cell 1 of the first row of 182 whose cell 0 is the order type and cell
    // 2 the key; -1 when none. Cells that are no integers count as no match.
    static int32_t GetDefault(int32_t orderType, int32_t key);
};

class TRoutingListDisplayManager {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(187); }
    // The same on a window's own connection (nullptr: the current one).
    static bool IsSet(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 187); }
};

// The search window's optional parts: the collection-group and item-class
// filters, the holdings-keyword and patron pages, and the keyword page's
// normalisation box.
class TCollectionGroupFilterFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(183); }
};

class TItemClassFilterFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(184); }
};

class TOPACHoldingsKeywordFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(94); }
};

class TOPACPatronSearchFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(95); }
};

class TNonNormalizedDiacriticalFlag {
public:
    static bool IsSet() { return parameter_flags::ReadFlag(90); }
};

// The patron's birth date is a date (true) or free text; read from the
// window's own connection, the current one without.
class TPatronBirthdateRequiredFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr) { return parameter_flags::ReadFlag(connection, 97); }
};

// Patron phone numbers are searched by their digits only.
class TPatronPhoneNumberFormatFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr) { return parameter_flags::ReadFlag(connection, 98); }
    // While set: the pattern of 165 when it is a text ("9" one digit, other
    // characters shown as they stand); empty otherwise.
    static std::string GetFormat(IParameterSource* connection = nullptr);
};

}  // namespace halvex
