/*
 * Copies the server's fine codes in the constructor and answers lookups from that copy; the source
 * is not kept, so a later change of the parameter needs a new list.
 */
#include "client/protocol/circ/fine_codes.h"

#include <exception>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "utilities/logger.h"

namespace halvex {

namespace {
constexpr int kFineCodesParameter = 20;
}

TFineCodeList::TFineCodeList(IParameterSource* source)
{
    if (!source) return;
    const std::unique_ptr<TConfigurationParameter> parameter =
        source->GetConfigurationParameter(pkCirculation, kFineCodesParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        // The try is inside the loop, so a row with an unreadable value is logged and dropped
        // while the rows after it still load.
        try {
            TFineCode code{parameter->GetValue({row, 0}).AsInteger(), parameter->GetValue({row, 1}).AsString()};
            // Replaces the name just read from the row: code 23 gets the client's name, code 24
            // keeps the server's.
            if (code.Code >= 0 && code.Code <= 23) code.Name = GetFineCodeName(code.Code);
            codes_.push_back(std::move(code));
        } catch (const std::exception& e) {
            GetLogger().Log("Circulation parameter 20: row %d skipped (%s).\n", row, e.what());
        }
    }
}

std::string TFineCodeList::GetName(int code) const
{
    for (const TFineCode& entry : codes_)
        if (entry.Code == code) return entry.Name;
    return std::to_string(code);
}

std::vector<TFineCode> TFineCodeList::GetStrings(bool adjustableOnly) const
{
    std::vector<TFineCode> result;
    for (const TFineCode& entry : codes_)
        if (!adjustableOnly || (entry.Code != 0 && entry.Code != 1 && entry.Code != 2 && entry.Code != 11))
            result.push_back(entry);
    return result;
}

}  // namespace halvex
