/*
 * Looks up the row of a printout kind in the server parameter and turns it into a configuration
 * object. GetConfig scans the rows in order, converts the kind's positions by their declared
 * types, trims some labels and hands the array to the factory. Failures to convert are logged and
 * end in nullptr, so callers see no exception from them.
 */
#include "client/circ/receipts/circ_printout_config_manager.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

// The log messages below spell this number out, so they must change with it.
constexpr int32_t kPrintoutParameter = 111;

// Covers all text of the loan page, but only positions 1, 2 and 21 of the deposit account receipt.
bool StripsNumberSign(std::int32_t kind, int position)
{
    if (kind == pkLoanPage) return true;
    return kind == pkDepositAccountReceipt && (position == 1 || position == 2 || position == 21);
}

}  // namespace

TCircPrintoutConfigManager::TCircPrintoutConfigManager(IParameterSource* connection) : connection_(connection) {}

std::string TCircPrintoutConfigManager::StripTrailingNumberSign(const std::string& text) const
{
    // The blank stays: "Patron #" becomes "Patron ". The size test comes first because size() - 2
    // would wrap around for shorter text.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, " #") == 0) return text.substr(0, text.size() - 1);
    return text;
}

ICircPrintoutConfigPtr TCircPrintoutConfigManager::GetConfig(std::int32_t kind)
{
    if (!connection_) return nullptr;
    const std::unique_ptr<TConfigurationParameter> parameter =
        connection_->GetConfigurationParameter(pkGeneral, kPrintoutParameter);
    if (!parameter) return nullptr;
    const std::vector<int> positions = TCircPrintoutConfigFactory::PositionsOf(kind);
    for (int row = 0; row < parameter->GetCount(); ++row) {
        std::int32_t rowKind = 0;
        try {
            // A missing kind reads as 0.
            rowKind = parameter->GetValue({row, 0}).AsInteger();
        } catch (const std::exception&) {
            GetLogger().Log("General parameter 111: row %d has the kind \"%s\", which is no number; rows after it "
                            "are not read.\n",
                            row, parameter->GetValue({row, 0}).AsString().c_str());
            return nullptr;
        }
        // Rows of other kinds are skipped before their remaining values are converted, so a bad
        // value there does no harm.
        if (rowKind != kind) continue;
        try {
            TPrintoutValues values;
            values[0].Integer = rowKind;
            for (int position : positions) {
                const TParameterValue value = parameter->GetValue({row, position});
                TPrintoutValue& slot = values[static_cast<size_t>(position)];
                switch (PrintoutValueType(position)) {
                case TPrintoutValueType::Integer: slot.Integer = value.AsInteger(); break;
                case TPrintoutValueType::Boolean: slot.Boolean = value.AsBoolean(); break;
                case TPrintoutValueType::Text:
                    slot.Text = value.AsString();
                    if (StripsNumberSign(kind, position)) slot.Text = StripTrailingNumberSign(slot.Text);
                    break;
                }
            }
            return TCircPrintoutConfigFactory::Create(kind, values);
        } catch (const std::exception& e) {
            GetLogger().Log("General parameter 111: row %d of kind %d has a value of the wrong type (%s).\n", row,
                            kind, e.what());
            // Gives up here even if a later row of the same kind would convert.
            return nullptr;
        }
    }
    return nullptr;
}

ICircPrintoutConfigManagerPtr TCircPrintoutConfigManagerFactory::GetManager(IParameterSource* connection)
{
    // Resolved once: the manager keeps this pointer even if the current connection changes later.
    if (!connection) connection = GetCurrentParameterConnection();
    return std::make_shared<TCircPrintoutConfigManager>(connection);
}

}  // namespace halvex
