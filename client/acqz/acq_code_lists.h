#pragma once
// The acquisitions code lists the windows fill their choosers from, each an
// acquisitions parameter of the connection, one row per code:
//
//   list                          number  columns
//   invoice fees                  10009   0 id, 1 name, 2 institution, 3 default
//   invoice line fees             10013   as invoice fees
//   subject codes                 10006   0 id, 1 name, 2 institution
//   condition codes               10003   0 id, 1 name, 2 default, 3 institution
//   SAP codes of invoices         10059   0 id, 1 code, 2 description, 3 default, 4 institution
//   SAP codes of payments/orders  10060   as above
//   SAP codes of credits          10061   as above
//   taxes                         10057   0 id, 1 name, 2 value, 3 institution
//
// A manager holds no data: every call reads the parameter again and makes
// new entries, in row order. The manager reads the connection its factory
// was given, else the current one at each call. A row that cannot be read
// is left out (one log line); a missing column reads as 0, empty or false.
// Institution filters are plain equality: -1 matches only rows of -1.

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

// --- fees (10009, 10013) ---

class IAcqFee : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
    virtual bool IsDefault() const = 0;
};
using IAcqFeePtr = std::shared_ptr<IAcqFee>;

class TAcqFeeFactory {
public:
    static IAcqFeePtr CreateFee(int32_t id, const std::string& name, int32_t institution, bool isDefault);
};

class TAcqFeeIdMatch : public IUnaryFunction {
public:
    explicit TAcqFeeIdMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// Adds the fee's name with its id as object (ObjectId).
class TAcqFeeLoader : public IUnaryFunction {
public:
    explicit TAcqFeeLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IAcqFeeManager : public virtual IInterface {
public:
    virtual IListPtr GetInvoiceFees() = 0;
    virtual IListPtr GetLineFees() = 0;
    virtual IListPtr GetInstitutionInvoiceFees(int32_t institution) = 0;
    virtual IListPtr GetInstitutionLineFees(int32_t institution) = 0;
    // The first line fee of the institution whose default flag is set; -1.
    virtual int32_t GetDefaultLineFeeId(int32_t institution) = 0;
};
using IAcqFeeManagerPtr = std::shared_ptr<IAcqFeeManager>;

class TAcqFeeManagerFactory {
public:
    static IAcqFeeManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// --- subject codes (10006) ---

class IAcqSubjectCode : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IAcqSubjectCodePtr = std::shared_ptr<IAcqSubjectCode>;

class TAcqSubjectCodeFactory {
public:
    static IAcqSubjectCodePtr CreateSubjectCode(int32_t id, const std::string& name, int32_t institution);
};

class TAcqSubjectIdMatch : public IUnaryFunction {
public:
    explicit TAcqSubjectIdMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TAcqSubjectCodeLoader : public IUnaryFunction {
public:
    explicit TAcqSubjectCodeLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IAcqSubjectCodeManager : public virtual IInterface {
public:
    virtual IListPtr GetSubjectCodes() = 0;
    virtual IListPtr GetInstitutionSubjectCodes(int32_t institution) = 0;
};
using IAcqSubjectCodeManagerPtr = std::shared_ptr<IAcqSubjectCodeManager>;

class TAcqSubjectCodeManagerFactory {
public:
    static IAcqSubjectCodeManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// --- condition codes (10003) ---

class IAcqConditionCode : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDefault() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IAcqConditionCodePtr = std::shared_ptr<IAcqConditionCode>;

class TAcqConditionCodeFactory {
public:
    static IAcqConditionCodePtr CreateConditionCode(int32_t id, const std::string& name, int32_t institution,
                                                    bool isDefault);
};

class TAcqConditionCodeMatch : public IUnaryFunction {
public:
    explicit TAcqConditionCodeMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// True for the code whose default flag is set.
class TAcqConditionDefaultMatch : public IUnaryFunction {
public:
    bool Execute(const std::shared_ptr<IInterface>& item) override;
};

class TAcqConditionCodeLoader : public IUnaryFunction {
public:
    explicit TAcqConditionCodeLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IAcqConditionCodeManager : public virtual IInterface {
public:
    virtual IListPtr GetConditionCodes() = 0;
    virtual IListPtr GetInstitutionConditionCodes(int32_t institution) = 0;
    // The first code of the institution with that name exactly; nullptr.
    virtual IAcqConditionCodePtr FindConditionCode(const std::string& name, int32_t institution) = 0;
};
using IAcqConditionCodeManagerPtr = std::shared_ptr<IAcqConditionCodeManager>;

class TAcqConditionCodeManagerFactory {
public:
    static IAcqConditionCodeManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// --- SAP codes (10059 invoices, 10060 payments and orders, 10061 credits) ---

class IAcqSAP : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetCode() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual bool IsDefault() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IAcqSAPPtr = std::shared_ptr<IAcqSAP>;

class TAcqSAPFactory {
public:
    static IAcqSAPPtr CreateSAP(int32_t id, const std::string& code, const std::string& description, bool isDefault,
                                int32_t institution);
};

class TAcqSAPIdMatch : public IUnaryFunction {
public:
    explicit TAcqSAPIdMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// True for the code that is the kept text exactly.
class TAcqSAPCodeMatch : public IUnaryFunction {
public:
    explicit TAcqSAPCodeMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

class TAcqSAPDefault : public IUnaryFunction {
public:
    bool Execute(const std::shared_ptr<IInterface>& item) override;
};

// Adds the code, one blank and the description, with the id as object.
class TAcqSAPLoader : public IUnaryFunction {
public:
    explicit TAcqSAPLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IAcqSAPManager : public virtual IInterface {
public:
    // The first row with that id; nullptr when none.
    virtual IAcqSAPPtr FindSAP(int32_t id) = 0;
    virtual IListPtr GetSAPCodes() = 0;
    virtual IListPtr GetInstitutionSAPCodes(int32_t institution) = 0;
};
using IAcqSAPManagerPtr = std::shared_ptr<IAcqSAPManager>;

class TAcqSAPManagerFactory {
public:
    static IAcqSAPManagerPtr GetInvoiceSAPManager(IParameterSource* connection = nullptr);  // 10059
    static IAcqSAPManagerPtr GetManager(IParameterSource* connection = nullptr);            // 10060
    static IAcqSAPManagerPtr GetCreditSAPManager(IParameterSource* connection = nullptr);   // 10061
};

// --- taxes (10057) ---

class IAcqTax : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    // Taken over by an invoice's tax entry as it stands.
    virtual int32_t GetValue() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
};
using IAcqTaxPtr = std::shared_ptr<IAcqTax>;

class TAcqTaxFactory {
public:
    static IAcqTaxPtr CreateTax(int32_t id, const std::string& name, int32_t value, int32_t institution);
};

class TAcqTaxIdMatch : public IUnaryFunction {
public:
    explicit TAcqTaxIdMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TAcqTaxNameMatch : public IUnaryFunction {
public:
    explicit TAcqTaxNameMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

class TAcqTaxLoader : public IUnaryFunction {
public:
    explicit TAcqTaxLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IAcqTaxManager : public virtual IInterface {
public:
    virtual IListPtr GetTaxes() = 0;
    virtual IListPtr GetInstitutionTaxes(int32_t institution) = 0;
};
using IAcqTaxManagerPtr = std::shared_ptr<IAcqTaxManager>;

class TAcqTaxManagerFactory {
public:
    static IAcqTaxManagerPtr GetManager(IParameterSource* connection = nullptr);
};

}  // namespace halvex
