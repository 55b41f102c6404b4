/*
 * Reads general parameters afresh at each call and turns missing or mistyped values into defaults.
 * Most readings go through CurrentGeneral, which asks for the current connection; the overloads
 * taking a connection use that one and fall back to the current one on nullptr.
 */
#include "client/parameters/parameter_flags.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_reads.h"

namespace halvex {

namespace {

// Null means no connection or no parameter; callers pass it on to parameter_reads without telling
// the two apart.
std::unique_ptr<TConfigurationParameter> CurrentGeneral(int32_t number) {
    IParameterConnection* connection = GetCurrentParameterConnection();
    return connection ? connection->GetConfigurationParameter(pkGeneral, number) : nullptr;
}

// A cell read as an integer; false when it does not convert.
bool TryInteger(const TParameterValue& value, int32_t& out) {
    // Turns a failed conversion into a result, so row loops can skip one bad row; out then keeps
    // its value.
    try {
        out = value.AsInteger();
        return true;
    } catch (const EVariantError&) {
        return false;
    }
}

}  // namespace

namespace parameter_flags {

TParameterValue ReadRootValue(int32_t number) {
    const auto parameter = CurrentGeneral(number);
    return parameter_reads::ValueAt(parameter.get(), {0});
}

bool ReadFlag(int32_t number) {
    const TParameterValue value = ReadRootValue(number);
    // The type is tested first: a text "1" does not convert and reads as false.
    return value.IsInteger() && value.GetInteger() != 0;
}

bool ReadFlag(IParameterSource* connection, int32_t number) {
    if (!connection) return ReadFlag(number);
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, number);
    const TParameterValue value = parameter_reads::ValueAt(parameter.get(), {0});
    return value.IsInteger() && value.GetInteger() != 0;
}

std::string ReadRootText(int32_t number) {
    const TParameterValue value = ReadRootValue(number);
    return value.IsText() ? value.GetText() : std::string();
}

}  // namespace parameter_flags

void TItemClassGroupsLoader::Load(TCodedNames& strings) {
    const auto parameter = CurrentGeneral(119);
    for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
        int32_t code = 0;
        // The code is checked before the name is read, so a row without a usable code adds
        // nothing.
        if (!TryInteger(parameter->GetValue({row, 0}), code)) continue;
        strings.push_back({parameter->GetValue({row, 1}).AsString(), code});
    }
}

int32_t TPriceThreshold::GetValue() {
    return parameter_reads::IntegerOr(parameter_flags::ReadRootValue(163), DefaultThreshold);
}

bool TFenraParams::IsConfigured() { return !GetURL().empty() && !GetUserName().empty() && !GetPassword().empty(); }

int32_t TDefaultShipToAddresses::GetDefault(int32_t orderType, int32_t key) {
    const auto parameter = CurrentGeneral(182);
    for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
        int32_t type = 0, address = 0, rowKey = 0;
        // One unreadable cell rules out the whole row, even if the other two would match.
        if (!TryInteger(parameter->GetValue({row, 0}), type) || !TryInteger(parameter->GetValue({row, 1}), address) ||
            !TryInteger(parameter->GetValue({row, 2}), rowKey))
            continue;
        // The first match wins: for order type 1 and key 5, rows (1, 20, 4), (1, 30, 5), (1, 40,
        // 5) give 30.
        if (type == orderType && rowKey == key) return address;
    }
    return -1;
}

std::string TPatronPhoneNumberFormatFlag::GetFormat(IParameterSource* connection)
{
    // The switch is read from the same connection as the pattern; while it is off, 165 is not
    // fetched at all.
    if (!IsSet(connection)) return {};
    if (!connection) return parameter_flags::ReadRootText(165);
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 165);
    const TParameterValue value = parameter_reads::ValueAt(parameter.get(), {0});
    return value.IsText() ? value.GetText() : std::string();
}

}  // namespace halvex
