/*
 * Copies the active adjustment reasons out of a general parameter once, at construction, and
 * answers from that copy afterwards. A later change of the parameter shows only in a newly built
 * object.
 */
#include "client/protocol/circ/patron_acct_adjust_reasons.h"

#include <cstdint>
#include <exception>
#include <memory>

#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {
constexpr int kReasonsParameter = 134;
}

TPatronAcctAdjustReasons::TPatronAcctAdjustReasons(IParameterSource* connection)
{
    if (!connection) return;
    const std::unique_ptr<TConfigurationParameter> parameter =
        connection->GetConfigurationParameter(pkGeneral, kReasonsParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        TPatronAcctAdjustReason reason;
        // The row is added only after all three conversions, so one that fails halfway leaves
        // nothing behind.
        try {
            reason.Number = parameter->GetValue({row, 0}).AsInteger();
            reason.Text = parameter->GetValue({row, 1}).AsString();
            reason.Active = parameter->GetValue({row, 2}).AsBoolean();
        } catch (const std::exception&) {
            continue;  // a malformed row is no error: the list goes on without it
        }
        if (reason.Active) reasons_.push_back(std::move(reason));
    }
}

void TPatronAcctAdjustReasons::FillStrings(ui::TStrings& strings) const
{
    // The number itself travels as the pointer value, 12 as address 12, so the strings' objects
    // must never be dereferenced or freed.
    for (const TPatronAcctAdjustReason& reason : reasons_)
        strings.AddObject(reason.Text, reinterpret_cast<TObject*>(static_cast<intptr_t>(reason.Number)));
}

std::string TPatronAcctAdjustReasons::GetReasonText(int number) const
{
    for (const TPatronAcctAdjustReason& reason : reasons_)
        if (reason.Number == number) return reason.Text;
    // An inactive reason ends here too, because the constructor dropped it.
    return {};
}

}  // namespace halvex
