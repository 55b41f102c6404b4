/*
 * Fills the ISSN centre and country lists from two configuration parameters and decides from the
 * centres whether a record may be edited. Both constructors hand ReadRows a lambda that turns one
 * row into one entry; Cell makes an empty value throw, which ReadRows turns into a skipped row.
 * The lists are read at construction and not refreshed afterwards.
 */
#include "client/opac/search/issn_lists.h"

#include <stdexcept>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

constexpr int32_t kCentersParameter = 10067;
constexpr int32_t kCountriesParameter = 10068;

template <typename TRead>
void ReadRows(IParameterSource* connection, int32_t number, TRead read)
{
    if (!connection) return;
    // Only the rows are guarded: an exception from fetching the parameter itself reaches the
    // constructor's caller.
    const std::unique_ptr<TConfigurationParameter> parameter = connection->GetConfigurationParameter(0, number);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        try {
            read(*parameter, row);
        } catch (const std::exception&) {
            // A row that does not read is left out.
        }
    }
}

// A cell that must be there.
TParameterValue Cell(const TConfigurationParameter& parameter, int row, int column)
{
    const TParameterValue value = parameter.GetValue({row, column});
    if (value.IsEmpty()) throw std::runtime_error("missing cell");
    return value;
}

}  // namespace

TISSNCenters::TISSNCenters(IParameterSource* connection)
{
    ReadRows(connection, kCentersParameter, [this](const TConfigurationParameter& parameter, int row) {
        auto center = std::make_unique<TISSNCenter>();
        center->Id = Cell(parameter, row, 0).AsInteger();
        center->Code = Cell(parameter, row, 1).AsString();
        center->Name = Cell(parameter, row, 2).AsString();
        center->CanEdit = Cell(parameter, row, 3).AsBoolean();
        // Added last, so a row that throws at any cell leaves no half-filled centre behind.
        centers_.push_back(std::move(center));
    });
}

// The reference points into this object, so it must not outlive the lists.
const TISSNCenter& TISSNCenters::FindCenter(const std::string& code) const
{
    for (const auto& center : centers_)
        if (center->Code == code) return *center;
    return default_;
}

bool TISSNCenters::CanEditRecord(const TMARCRec& record) const
{
    const TMARCTag* issn = record.FindTag(22, 0);
    if (!issn) return false;
    const TISSNCenter& all = FindCenter("_0");
    // The id test tells a real "_0" row from the default centre FindCenter returns when there is
    // none.
    if (all.Id != -1 && all.CanEdit) return true;
    return FindCenter(issn->GetSubfield('2', 0)).CanEdit;
}

TISSNCountries::TISSNCountries(IParameterSource* connection)
{
    ReadRows(connection, kCountriesParameter, [this](const TConfigurationParameter& parameter, int row) {
        auto country = std::make_unique<TISSNCountry>();
        country->Id = Cell(parameter, row, 0).AsInteger();
        country->Code = Cell(parameter, row, 1).AsString();
        country->Name = Cell(parameter, row, 2).AsString();
        countries_.push_back(std::move(country));
    });
}

}  // namespace halvex
