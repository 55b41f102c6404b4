/*
 * Reads postal codes from general parameter 106 and feeds parts of them to string lists. Both
 * lookups of the manager go through Read, which fetches the table, filters its rows and copies the
 * hits into a new list. TPostalCodeLoader is then run on items of such a list and adds the one
 * part it was set up for.
 */
#include "client/circ/patrons/postal_codes.h"

#include "client/circ/patrons/patron_builders.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

class TPostalCode : public IPostalCode {
public:
    TPostalCode(std::string code, std::string city, std::string state, std::string county, std::string country)
        : code_(std::move(code)), city_(std::move(city)), state_(std::move(state)), county_(std::move(county)),
          country_(std::move(country)) {}
    std::string GetPostalCode() const override { return code_; }
    std::string GetCity() const override { return city_; }
    std::string GetState() const override { return state_; }
    std::string GetCounty() const override { return county_; }
    std::string GetCountry() const override { return country_; }

private:
    std::string code_, city_, state_, county_, country_;
};

class TPostalCodeManager : public IPostalCodeManager {
public:
    // The pointer is kept but not owned, so a connection given here must outlive the manager.
    explicit TPostalCodeManager(IParameterSource* connection) : connection_(connection) {}

    IListPtr GetAll() override { return Read(nullptr); }
    // An empty postalCode is still a filter: it finds the rows whose code is empty, whereas the
    // null of GetAll finds all rows with enough cells.
    IListPtr FindByCode(const std::string& postalCode) override { return Read(&postalCode); }

private:
    IListPtr Read(const std::string* wanted) const
    {
        IListPtr list = TStdTypedListFactory::CreateList<IPostalCode>();
        // Resolved at each call and not in the constructor, so a manager made without a connection
        // follows a change of the current one.
        IParameterSource* source = patron_record::ConnectionOr(connection_);
        const auto table = source ? source->GetConfigurationParameter(pkGeneral, 106) : nullptr;
        for (int row = 0, count = parameter_reads::RowCount(table.get()); row < count; ++row) {
            // A row without five texts is not a postal code.
            if (table->GetCountAt({row}) < 5) continue;
            auto text = [&](int column) { return table->GetValue({row, column}).AsString(); };
            // Compared before Create, so rows that do not match cost no object.
            if (wanted && text(0) != *wanted) continue;
            list->Append(TPostalCodeFactory::Create(text(0), text(1), text(2), text(3), text(4)));
        }
        return list;
    }

    IParameterSource* connection_;
};

}  // namespace

IPostalCodePtr TPostalCodeFactory::Create(const std::string& postalCode, const std::string& city,
                                          const std::string& state, const std::string& county,
                                          const std::string& country)
{
    return std::make_shared<TPostalCode>(postalCode, city, state, county, country);
}

IPostalCodeManagerPtr TPostalCodeManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TPostalCodeManager>(connection);
}

// An item that is no postal code is passed over and gives the same true as one that is added, so
// the result does not tell whether items_ grew. Empty and repeated parts are handed to items_
// unchecked.
bool TPostalCodeLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto code = Supports<IPostalCode>(item);
    if (!code) return true;
    switch (part_) {
    case TPart::City: items_.Add(code->GetCity()); break;
    case TPart::State: items_.Add(code->GetState()); break;
    case TPart::County: items_.Add(code->GetCounty()); break;
    case TPart::Country: items_.Add(code->GetCountry()); break;
    }
    return true;
}

}  // namespace halvex
