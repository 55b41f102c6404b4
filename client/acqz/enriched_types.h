#pragma once
// Enriched data: typed values a library attaches to order, invoice and
// receipt lines, defined per institution by general parameter 85, one row
// per type:
//
//   0 type id, 1 name,
//   2 institution settings: (0 institution, 1 required, 2 disabled) each,
//   3 allowed values: (0 id, 1 code, 2 description, 3 flag) each
//
// A row gives one type per institution setting, all sharing the row's value
// list. The manager reads the parameter once, when made; a row that cannot
// be read ends there (the types it already gave stay).

#include <cstdint>
#include <memory>
#include <string>

#include "client/output/letters/acqz_file_parser.h"
#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;

class IValue : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetCode() const = 0;
    virtual std::string GetDescription() const = 0;
    // Carried with the value; never tested.
    virtual bool GetFlag() const = 0;
    virtual void SetId(int32_t id) = 0;
    virtual void SetDescription(const std::string& description) = 0;
    virtual void SetFlag(bool flag) = 0;
};
using IValuePtr = std::shared_ptr<IValue>;

class TValueFactory {
public:
    static IValuePtr CreateValue(int32_t id, const std::string& code, const std::string& description, bool flag);
};

// One type as one institution sees it.
class IEnrichedType : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsRequired() const = 0;
    virtual bool IsDisabled() const = 0;
    // The shared list of IValue, not a copy.
    virtual IListPtr GetValues() const = 0;
    // nullptr when none.
    virtual IValuePtr FindValueById(int32_t valueId) const = 0;
    // The description compared exactly, case included.
    virtual IValuePtr FindValueByDescription(const std::string& description) const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IEnrichedTypePtr = std::shared_ptr<IEnrichedType>;

class TEnrichedTypeFactory {
public:
    static IEnrichedTypePtr CreateEnrichedType(int32_t id, const std::string& name, int32_t institution,
                                               IListPtr values, bool required, bool disabled);
};

class TValueIDMatch : public IUnaryFunction {
public:
    explicit TValueIDMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TValueDescriptionMatch : public IUnaryFunction {
public:
    explicit TValueDescriptionMatch(std::string description) : description_(std::move(description)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string description_;
};

class IAcqEnrichedManager : public virtual IInterface {
public:
    // New lists of the manager's own entries.
    virtual IListPtr GetTypes(int32_t institution) const = 0;
    virtual IListPtr GetEnabledTypes(int32_t institution) const = 0;
    // The first type with the id, of any institution; nullptr when none.
    virtual IEnrichedTypePtr FindType(int32_t typeId) const = 0;
    // Some type of the institution is required and not disabled.
    virtual bool HasRequiredTypes(int32_t institution) const = 0;
};
using IAcqEnrichedManagerPtr = std::shared_ptr<IAcqEnrichedManager>;

class TAcqEnrichedManagerFactory {
public:
    // A new manager over parameter 85 of the connection (the current one for
    // nullptr); no connection or no parameter gives no types.
    static IAcqEnrichedManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// The receipt template's enriched fields. A receipt line carries two lists
// of (type, value) pairs; the second is listed first.
class TReceiptEnrichedFieldsHandler : public IReceiptEnrichedFieldsHandler {
public:
    explicit TReceiptEnrichedFieldsHandler(IAcqEnrichedManagerPtr manager);
    // Over the current connection's definitions.
    static std::shared_ptr<TReceiptEnrichedFieldsHandler> Create();

    void AddEnrichedFieldItems(const IXarPrintReceipt* receipt, TParseItemList& list,
                               const std::string& rest) override;
    std::string GetEnrichedFieldValue(const IXarPrintReceipt* receipt, int number) override;

private:
    IAcqEnrichedManagerPtr manager_;
};

// Program start: the receipt printouts take their enriched fields from the
// handler above.
void InstallAcqReferenceServices();

}  // namespace halvex
