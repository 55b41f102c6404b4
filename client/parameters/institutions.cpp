/*
 * Copies the rows of one parameter into two parallel vectors at construction, so later lookups
 * need no connection.
 */
#include "client/parameters/institutions.h"

#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"

namespace halvex {

namespace {
constexpr int kInstitutionsParameter = 7;
}

TInstitutions::TInstitutions(IParameterSource* connection)
{
    if (!connection) return;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, kInstitutionsParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        // Index i must mean the same row in both vectors, so each row adds to both.
        codes_.push_back(parameter->GetValue({row, 0}).AsString());
        names_.push_back(parameter->GetValue({row, 1}).AsString());
    }
}

std::string TInstitutions::FindName(const std::string& code) const
{
    // With duplicate codes the first row wins.
    for (size_t i = 0; i < codes_.size(); ++i)
        if (codes_[i] == code) return names_[i];
    return {};
}

}  // namespace halvex
