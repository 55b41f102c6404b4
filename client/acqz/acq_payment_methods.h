#pragma once
// How invoices and orders are paid: acquisitions parameter 10014, one row
// per method (0 id, 1 name, 2 default of its institution, 3 institution).
// The manager keeps nothing: every call reads the parameter again. It reads
// the connection its factory was given (a window's own), else the current
// one at each call. A row that cannot be read is left out (one log line, no
// message); no connection or no parameter gives an empty list.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

class IAcqPaymentMethod : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDefault() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IAcqPaymentMethodPtr = std::shared_ptr<IAcqPaymentMethod>;

class TAcqPaymentMethod : public IAcqPaymentMethod {
public:
    TAcqPaymentMethod(int32_t id, std::string name, bool isDefault, int32_t institution)
        : id_(id), name_(std::move(name)), default_(isDefault), institution_(institution)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDefault() const override { return default_; }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    const int32_t id_;
    const std::string name_;
    const bool default_;
    const int32_t institution_;
};

class TAcqPaymentMethodFactory {
public:
    static IAcqPaymentMethodPtr CreatePaymentMethod(int32_t id, const std::string& name, bool isDefault,
                                                    int32_t institution);
};

class IAcqPaymentMethodManager : public virtual IInterface {
public:
    // A new list of IAcqPaymentMethod in row order.
    virtual IListPtr GetPaymentMethods() = 0;
    // The same, only the rows of the institution (plain equality).
    virtual IListPtr GetInstitutionPaymentMethods(int32_t institution) = 0;
};
using IAcqPaymentMethodManagerPtr = std::shared_ptr<IAcqPaymentMethodManager>;

class TAcqPaymentMethodManager : public IAcqPaymentMethodManager {
public:
    explicit TAcqPaymentMethodManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetPaymentMethods() override;
    IListPtr GetInstitutionPaymentMethods(int32_t institution) override;

private:
    IListPtr Read(const int32_t* institution);

    IParameterSource* connection_;
};

class TAcqPaymentMethodManagerFactory {
public:
    // nullptr: the current connection at each call.
    static IAcqPaymentMethodManagerPtr GetManager(IParameterSource* connection = nullptr);
};

class TAcqPaymentMethodMatch : public IUnaryFunction {
public:
    explicit TAcqPaymentMethodMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TAcqPaymentMethodDefaultMatch : public IUnaryFunction {
public:
    bool Execute(const std::shared_ptr<IInterface>& item) override;
};

// Appends each method's name with its id as the object (ObjectId); the
// strings are not cleared and not owned.
class TAcqPaymentMethodLoader : public IUnaryFunction {
public:
    explicit TAcqPaymentMethodLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

}  // namespace halvex
