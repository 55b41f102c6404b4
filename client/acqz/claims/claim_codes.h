#pragma once
// The three fixed code tables of claims: statuses (claim tag 3), reasons
// (tag 39) and transmit methods (tag 6). Names are the acquisitions module's
// texts, looked up once when a manager is made; every user makes its own
// manager. The status list leaves out the statuses whose permission the
// connection denies ("acquisitions.statuses.claims." and the status); a
// permission the server does not list hides nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class TConnection;

enum TClaimStatus : int32_t {
    csNone = 0,
    csWaiting = 1,
    csCreated = 2,
    csSent = 3,
    csFilled = 4,
    csCanceled = 5,
    csCannotFill = 6,
    csSeekOther = 7,
    csDraft = 8,
    csDeleted = 9,
};

enum TClaimTransmitMethod : int32_t {
    ctmPrint = 0,
    ctmEmail = 1,
    ctmEdifact = 2,
    ctmEdifactPrint = 3,
};

// --- one entry of a table ---
class IClaimsCodeEntry : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetCode() const = 0;
};

class IClaimsStatus : public IClaimsCodeEntry {};
class IClaimsReason : public IClaimsCodeEntry {};
class IClaimsTransmitMethod : public IClaimsCodeEntry {};

template <class I>
class TClaimsCodeEntry : public I {
public:
    TClaimsCodeEntry(std::string name, int32_t code) : Name(std::move(name)), Code(code) {}
    std::string GetName() const override { return Name; }
    int32_t GetCode() const override { return Code; }

    std::string Name;
    int32_t Code;
};

using TClaimsStatus = TClaimsCodeEntry<IClaimsStatus>;
using TClaimsReason = TClaimsCodeEntry<IClaimsReason>;
using TClaimsTransmitMethod = TClaimsCodeEntry<IClaimsTransmitMethod>;

// --- the matches: the exact name (case counts), or the code ---
template <class I>
class TClaimsNameMatch : public IUnaryFunction {
public:
    explicit TClaimsNameMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override
    {
        auto entry = Supports<I>(item);
        return entry && entry->GetName() == name_;
    }

private:
    std::string name_;
};

template <class I>
class TClaimsCodeMatch : public IUnaryFunction {
public:
    explicit TClaimsCodeMatch(int32_t code) : code_(code) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override
    {
        auto entry = Supports<I>(item);
        return entry && entry->GetCode() == code_;
    }

private:
    int32_t code_;
};

using TStatusMatch = TClaimsNameMatch<IClaimsStatus>;
using TStatusCodeMatch = TClaimsCodeMatch<IClaimsStatus>;
using TReasonMatch = TClaimsNameMatch<IClaimsReason>;
using TReasonCodeMatch = TClaimsCodeMatch<IClaimsReason>;
using TMethodMatch = TClaimsNameMatch<IClaimsTransmitMethod>;
using TMethodCodeMatch = TClaimsCodeMatch<IClaimsTransmitMethod>;

// --- the managers ---
template <class I>
class IClaimsCodeManager : public virtual IInterface {
public:
    virtual std::shared_ptr<I> CreateEntry(const std::string& name, int32_t code) = 0;
    // The code of the first entry named exactly so; -1 when none.
    virtual int32_t FindCode(const std::string& name) = 0;
    // Empty when none.
    virtual std::string FindName(int32_t code) = 0;
};

class IClaimsStatusManager : public IClaimsCodeManager<IClaimsStatus> {
public:
    // Clears strings; without a connection nothing more.
    virtual void FillStrings(ui::TStrings& strings, TConnection* connection) = 0;
};
class IClaimsReasonManager : public IClaimsCodeManager<IClaimsReason> {
public:
    virtual void FillStrings(ui::TStrings& strings) = 0;
};
class IClaimsTransmitMethodManager : public IClaimsCodeManager<IClaimsTransmitMethod> {
public:
    virtual void FillStrings(ui::TStrings& strings) = 0;
};

class TClaimsStatusesManager : public IClaimsStatusManager {
public:
    TClaimsStatusesManager();
    std::shared_ptr<IClaimsStatus> CreateEntry(const std::string& name, int32_t code) override;
    void FillStrings(ui::TStrings& strings, TConnection* connection) override;
    int32_t FindCode(const std::string& name) override;
    std::string FindName(int32_t code) override;

private:
    IListPtr entries_;
};

class TClaimsReasonsManager : public IClaimsReasonManager {
public:
    TClaimsReasonsManager();
    std::shared_ptr<IClaimsReason> CreateEntry(const std::string& name, int32_t code) override;
    void FillStrings(ui::TStrings& strings) override;
    int32_t FindCode(const std::string& name) override;
    std::string FindName(int32_t code) override;

private:
    IListPtr entries_;
};

class TClaimsTransmitMethodsManager : public IClaimsTransmitMethodManager {
public:
    TClaimsTransmitMethodsManager();
    std::shared_ptr<IClaimsTransmitMethod> CreateEntry(const std::string& name, int32_t code) override;
    void FillStrings(ui::TStrings& strings) override;
    int32_t FindCode(const std::string& name) override;
    std::string FindName(int32_t code) override;

private:
    IListPtr entries_;
};

// The permission that hides a status from the choices; empty outside 0-9.
std::string ClaimStatusPermission(int32_t status);

}  // namespace halvex
