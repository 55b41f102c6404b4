/*
 * Turns three general parameters into typed lists of publisher codes and prefix ranges, and turns
 * items of those lists into display rows. The TISBNPublisherPrefixParameters constructor does all
 * the reading, so a later change of connection or parameter is seen only by a new object. The two
 * loaders work on list items alone: each asks an item for the interface it needs and appends to
 * the caller's TCodedNames, which must outlive the loader because it is held by reference.
 */
#include "client/parameters/isbn_prefix_parameters.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_reads.h"

namespace halvex {

namespace {

class TISBNPublisherCodes : public IISBNPublisherCodes {
public:
    TISBNPublisherCodes(int32_t code, std::string name) : code_(code), name_(std::move(name)) {}
    int32_t GetCode() const override { return code_; }
    std::string GetName() const override { return name_; }

private:
    int32_t code_;
    std::string name_;
};

class TISBNPublisherPrefixRanges : public IISBNPublisherPrefixRanges {
public:
    TISBNPublisherPrefixRanges(int32_t id, int32_t start, int32_t end, int32_t industry, int32_t country)
        : id_(id), start_(start), end_(end), industry_(industry), country_(country) {}
    int32_t GetId() const override { return id_; }
    int32_t GetRangeStart() const override { return start_; }
    int32_t GetRangeEnd() const override { return end_; }
    int32_t GetIndustryCode() const override { return industry_; }
    int32_t GetCountryCode() const override { return country_; }

private:
    int32_t id_, start_, end_, industry_, country_;
};

// Pads but never cuts: with width 3, "7" becomes "007" while "1234" stays whole.
std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void LoadCodes(IParameterSource& connection, int32_t number, IList& list) {
    const auto parameter = connection.GetConfigurationParameter(pkGeneral, number);
    // The parameter may be null here; it is dereferenced only inside the loop, for rows that
    // RowCount reported.
    for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
        // The try sits inside the loop so that one unreadable row is dropped and the next still
        // loads. Both cells convert before Append runs, so no half-read item enters the list.
        try {
            list.Append(TISBNPublisherCodesFactory::Create(parameter->GetValue({row, 0}).AsInteger(),
                                                           parameter->GetValue({row, 1}).AsString()));
        } catch (const EVariantError&) {
        }
    }
}

}  // namespace

std::shared_ptr<IISBNPublisherCodes> TISBNPublisherCodesFactory::Create(int32_t code, const std::string& name) {
    return std::make_shared<TISBNPublisherCodes>(code, name);
}

std::shared_ptr<IISBNPublisherPrefixRanges> TISBNPublisherRangeFactory::Create(int32_t id, int32_t rangeStart,
                                                                               int32_t rangeEnd, int32_t industryCode,
                                                                               int32_t countryCode) {
    return std::make_shared<TISBNPublisherPrefixRanges>(id, rangeStart, rangeEnd, industryCode, countryCode);
}

// The lists are created before the connection is looked at, so without one the getters still
// return lists, just empty ones.
TISBNPublisherPrefixParameters::TISBNPublisherPrefixParameters()
    : industryCodes_(TStdTypedListFactory::CreateList<IISBNPublisherCodes>()),
      countryCodes_(TStdTypedListFactory::CreateList<IISBNPublisherCodes>()),
      ranges_(TStdTypedListFactory::CreateList<IISBNPublisherPrefixRanges>()) {
    IParameterConnection* connection = GetCurrentParameterConnection();
    if (!connection) return;
    LoadCodes(*connection, 169, *industryCodes_);
    LoadCodes(*connection, 170, *countryCodes_);
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 173);
    for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
        try {
            // All five cells must read as integers, or the whole range is left out.
            ranges_->Append(TISBNPublisherRangeFactory::Create(
                parameter->GetValue({row, 0}).AsInteger(), parameter->GetValue({row, 1}).AsInteger(),
                parameter->GetValue({row, 2}).AsInteger(), parameter->GetValue({row, 3}).AsInteger(),
                parameter->GetValue({row, 4}).AsInteger()));
        } catch (const EVariantError&) {
        }
    }
}

bool TISBNPublisherPrefixLoader::Execute(const std::shared_ptr<IInterface>& item) {
    const auto code = Supports<IISBNPublisherCodes>(item);
    // An item of another type adds no row but still reports true.
    if (!code) return true;
    std::string text = PadLeft(std::to_string(code->GetCode()), 3);
    if (!code->GetName().empty()) text += " - " + code->GetName();
    strings_.push_back({text, code->GetCode()});
    return true;
}

bool TISBNPublisherRangeLoader::Execute(const std::shared_ptr<IInterface>& item) {
    const auto range = Supports<IISBNPublisherPrefixRanges>(item);
    // Here false covers both an item that is no range and a range of another industry or country.
    if (!range || range->GetIndustryCode() != industryCode_ || range->GetCountryCode() != countryCode_) return false;
    // Bounds are padded to two digits: 5 and 49 give "05 - 49", while 50 and 699 give "50 - 699".
    strings_.push_back({PadLeft(std::to_string(range->GetRangeStart()), 2) + " - " +
                            PadLeft(std::to_string(range->GetRangeEnd()), 2),
                        range->GetId()});
    return true;
}

}  // namespace halvex
