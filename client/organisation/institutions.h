#pragma once
// The institutions of the library system (general parameter 7, one row per
// institution: 0 id, 1 symbol, 2 name). A consortium holds several; the
// symbol is the short code that labels an institution in choosers and in
// MARC subfields. Two forms: the plain list TInstitutions with a
// placeholder for ids it does not know, and interfaced entries with their
// manager for the windows that sort and merge institutions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

// One row of general parameter 7.
class TInstitutionItem : public TObject {
public:
    int32_t Id = -1;
    std::string Symbol;
    std::string Name;
};

// Read once when made; a row that cannot be read is left out.
class TInstitutions : public TObject {
public:
    // nullptr or no parameter: only the placeholder.
    explicit TInstitutions(IParameterSource* connection);

    int GetCount() const { return static_cast<int>(items_.size()); }
    const TInstitutionItem& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // The first item with that id, else the placeholder (id -1, empty
    // texts); never fails.
    const TInstitutionItem& FindInstitution(int32_t id) const;
    // The first item whose symbol is the text exactly, else the placeholder.
    const TInstitutionItem& FindInstitutionBySymbol(const std::string& symbol) const;
    // The name of the institution whose id the text spells in decimal
    // digits (as holdings and item texts name institutions); empty when none.
    std::string FindNameOfIdText(const std::string& text) const;
    // Append (without clearing) each name with its item as object, each
    // symbol without object.
    void ListNames(ui::TStrings& strings) const;
    void ListSymbols(ui::TStrings& strings) const;

private:
    std::vector<std::unique_ptr<TInstitutionItem>> items_;
    TInstitutionItem placeholder_;
};

class TInstitutionHandler {
public:
    // The symbol of the institution of the current connection; empty for
    // an id it does not list.
    static std::string GetInstitutionSymbol(int32_t id);
};

class IInstitution : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetSymbol() const = 0;
    virtual void SetId(int32_t id) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetSymbol(const std::string& symbol) = 0;
};
using IInstitutionPtr = std::shared_ptr<IInstitution>;

class TInstitutionFactory {
public:
    static IInstitutionPtr CreateInstitution(int32_t id, const std::string& name = "", const std::string& symbol = "");
};

// By id: with Sort and Unique a list of institutions taken from many
// locations becomes the distinct institutions in ascending id order.
class TInstitutionLess : public IBinaryPredicate {
public:
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};
class TInstitutionEqual : public IBinaryPredicate {
public:
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};

// Over the parameter as the connection held it when the manager was made.
class IInstitutionManager : public virtual IInterface {
public:
    // A new entry of the first row with that id; nullptr when none.
    virtual IInstitutionPtr FindInstitution(int32_t id) = 0;
    // A new typed list of IInstitution, one per row, in row order.
    virtual IListPtr GetInstitutions() = 0;
};
using IInstitutionManagerPtr = std::shared_ptr<IInstitutionManager>;

class TInstitutionManagerFactory {
public:
    // The connection's institutions; the current connection without one.
    static IInstitutionManagerPtr GetManager(IParameterSource* connection = nullptr);
};

}  // namespace halvex
