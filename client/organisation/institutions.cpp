/*
 * Reads institutions from one general parameter in two ways. TInstitutions copies the rows into
 * its own items when made and searches those, while the manager keeps the parameter itself and
 * walks its rows again at each call, handing out new entries. The two comparison classes look at
 * the id alone, so entries that differ only in name or symbol count as the same institution.
 */
#include "client/organisation/institutions.h"

#include <charconv>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kInstitutionsParameter = 7;

// A plain holder of values: the setters change this entry only, and nothing is written back to the
// parameter.
class TInstitution : public IInstitution {
public:
    TInstitution(int32_t id, std::string name, std::string symbol)
        : id_(id), name_(std::move(name)), symbol_(std::move(symbol))
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    std::string GetSymbol() const override { return symbol_; }
    void SetId(int32_t id) override { id_ = id; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetSymbol(const std::string& symbol) override { symbol_ = symbol; }

private:
    int32_t id_;
    std::string name_;
    std::string symbol_;
};

// An item that is not an institution counts as id -1, so it sorts before ids from 0 up and
// compares equal to another such item.
int32_t IdOf(const std::shared_ptr<IInterface>& item)
{
    const IInstitutionPtr institution = Supports<IInstitution>(item);
    return institution ? institution->GetId() : -1;
}

// Owns the parameter for its whole life. Since entries are made afresh from the rows, a caller
// that changes one through its setters does not affect later answers.
class TInstitutionManager : public IInstitutionManager {
public:
    explicit TInstitutionManager(std::unique_ptr<TConfigurationParameter> parameter) : parameter_(std::move(parameter))
    {
    }

    IInstitutionPtr FindInstitution(int32_t id) override
    {
        IInstitutionPtr found;
        ForEachRow(parameter_.get(), "institutions", pkGeneral, kInstitutionsParameter, [&](int row) {
            // The walk is not stopped after a match; the test of found makes the remaining rows
            // return at once, so the first of several rows with the same id wins.
            if (found || !parameter_->GetValue({row, 0}).Equals(TParameterValue(int64_t{id}))) return;
            found = Entry(row);
        });
        return found;
    }

    IListPtr GetInstitutions() override
    {
        IListPtr list = TStdTypedListFactory::CreateList<IInstitution>();
        ForEachRow(parameter_.get(), "institutions", pkGeneral, kInstitutionsParameter,
                   [&](int row) { list->Append(Entry(row)); });
        return list;
    }

private:
    IInstitutionPtr Entry(int row) const
    {
        const int32_t id = parameter_->GetValue({row, 0}).AsInteger();
        const std::string symbol = parameter_->GetValue({row, 1}).AsString();
        const std::string name = parameter_->GetValue({row, 2}).AsString();
        // The row holds the symbol before the name, but the factory takes the name first. Both are
        // strings, so the compiler would not notice a swap.
        return TInstitutionFactory::CreateInstitution(id, name, symbol);
    }

    std::unique_ptr<TConfigurationParameter> parameter_;
};

}  // namespace

TInstitutions::TInstitutions(IParameterSource* connection)
{
    const auto parameter = ReadParameter(connection, pkGeneral, kInstitutionsParameter);
    ForEachRow(parameter.get(), "TInstitutions", pkGeneral, kInstitutionsParameter, [&](int row) {
        // The item joins the list only after its three columns are read, so a row that fails
        // midway leaves no half-filled item.
        auto item = std::make_unique<TInstitutionItem>();
        item->Id = parameter->GetValue({row, 0}).AsInteger();
        item->Symbol = parameter->GetValue({row, 1}).AsString();
        item->Name = parameter->GetValue({row, 2}).AsString();
        items_.push_back(std::move(item));
    });
}

const TInstitutionItem& TInstitutions::FindInstitution(int32_t id) const
{
    for (const auto& item : items_)
        if (item->Id == id) return *item;
    // The result is a reference to an item or to this member, so it must not be kept longer than
    // the TInstitutions object.
    return placeholder_;
}

const TInstitutionItem& TInstitutions::FindInstitutionBySymbol(const std::string& symbol) const
{
    for (const auto& item : items_)
        if (item->Symbol == symbol) return *item;
    return placeholder_;
}

std::string TInstitutions::FindNameOfIdText(const std::string& text) const
{
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be the number: "7" is looked up, while "7 " stops before the blank and
    // gives an empty name. An unlisted id also gives an empty name, through the placeholder.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return FindInstitution(id).Name;
}

void TInstitutions::ListNames(ui::TStrings& strings) const
{
    // The objects are the list's own items, so they may be used only while this TInstitutions
    // exists.
    for (const auto& item : items_) strings.AddObject(item->Name, item.get());
}

void TInstitutions::ListSymbols(ui::TStrings& strings) const
{
    for (const auto& item : items_) strings.Add(item->Symbol);
}

std::string TInstitutionHandler::GetInstitutionSymbol(int32_t id)
{
    // Each call reads the parameter again into a temporary list; the symbol is copied into the
    // result before that list goes away.
    return TInstitutions(ConnectionOrCurrent(nullptr)).FindInstitution(id).Symbol;
}

IInstitutionPtr TInstitutionFactory::CreateInstitution(int32_t id, const std::string& name, const std::string& symbol)
{
    return std::make_shared<TInstitution>(id, name, symbol);
}

bool TInstitutionLess::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    return IdOf(a) < IdOf(b);
}

bool TInstitutionEqual::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    return IdOf(a) == IdOf(b);
}

IInstitutionManagerPtr TInstitutionManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TInstitutionManager>(
        ReadParameter(ConnectionOrCurrent(connection), pkGeneral, kInstitutionsParameter));
}

}  // namespace halvex
