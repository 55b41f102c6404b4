#pragma once
// The filters of a credit search, the type-1 query they make, and the
// search on "DEFAULT-CREDITS" (result set "credit_search", at most 10000
// credits) that keeps copies of the credits found. It searches on the
// connection the manager was made for: the window's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TXarQuery;
class TXarQueryNode;
class TXarRecAcqzCredit;

inline constexpr const char* kCreditSearchResultSet = "credit_search";
inline constexpr int kCreditSearchMaxRecords = 10000;

class ICreditSearchFiltersManager {
public:
    virtual ~ICreditSearchFiltersManager() = default;
    // Each node ANDed to what the query holds: the credit number (5004),
    // the order number (5001), the vendors ORed (5057; -1 skipped), the
    // statuses ORed (5080), the create dates (5078) and the expiration
    // dates (5079), "yyyymmdd" from (relation 4) and up to (relation 2).
    virtual void BuildQuery(TXarQuery& query) const = 0;
    virtual bool GetUseStatuses() const = 0;
    virtual bool GetUseVendors() const = 0;
    virtual bool GetUseCreateDate() const = 0;
    virtual bool GetUseExpirationDate() const = 0;
    virtual void SetUseStatuses(bool value) = 0;
    virtual void SetUseVendors(bool value) = 0;
    virtual void SetUseCreateDate(bool value) = 0;
    virtual void SetUseExpirationDate(bool value) = 0;
    virtual void SetCreditNumber(const std::string& text) = 0;
    virtual void SetOrderNumber(const std::string& text) = 0;
    virtual void SetVendorIds(const std::vector<int32_t>& ids) = 0;
    virtual void SetStatusIds(const std::vector<int32_t>& ids) = 0;
    // 0: not set.
    virtual void SetCreateStart(TDateTime date) = 0;
    virtual void SetCreateStop(TDateTime date) = 0;
    virtual void SetExpirationStart(TDateTime date) = 0;
    virtual void SetExpirationStop(TDateTime date) = 0;
    // True when credits came back. Nothing is sent without a filter; a
    // diagnostic is shown in a Messages window.
    virtual bool Search() = 0;
    // The credits of the last search; the manager keeps them.
    virtual const std::vector<TPartialPtr<TXarRecAcqzCredit>>& GetResults() const = 0;
};
using ICreditSearchFiltersManagerPtr = std::shared_ptr<ICreditSearchFiltersManager>;

class TCreditSearchFiltersManager : public ICreditSearchFiltersManager {
public:
    static ICreditSearchFiltersManagerPtr Create(TConnection* connection);
    explicit TCreditSearchFiltersManager(TConnection* connection);
    ~TCreditSearchFiltersManager() override;

    void BuildQuery(TXarQuery& query) const override;
    bool GetUseStatuses() const override { return UseStatuses; }
    bool GetUseVendors() const override { return UseVendors; }
    bool GetUseCreateDate() const override { return UseCreateDate; }
    bool GetUseExpirationDate() const override { return UseExpirationDate; }
    void SetUseStatuses(bool value) override { UseStatuses = value; }
    void SetUseVendors(bool value) override { UseVendors = value; }
    void SetUseCreateDate(bool value) override { UseCreateDate = value; }
    void SetUseExpirationDate(bool value) override { UseExpirationDate = value; }
    void SetCreditNumber(const std::string& text) override { CreditNumber = text; }
    void SetOrderNumber(const std::string& text) override { OrderNumber = text; }
    void SetVendorIds(const std::vector<int32_t>& ids) override { VendorIds = ids; }
    void SetStatusIds(const std::vector<int32_t>& ids) override { StatusIds = ids; }
    void SetCreateStart(TDateTime date) override { CreateStart = date; }
    void SetCreateStop(TDateTime date) override { CreateStop = date; }
    void SetExpirationStart(TDateTime date) override { ExpirationStart = date; }
    void SetExpirationStop(TDateTime date) override { ExpirationStop = date; }
    bool Search() override;
    const std::vector<TPartialPtr<TXarRecAcqzCredit>>& GetResults() const override { return Results; }

private:
    TConnection* connection_;
    bool UseStatuses = false;
    bool UseVendors = false;
    bool UseCreateDate = false;
    bool UseExpirationDate = false;
    std::string CreditNumber;
    std::string OrderNumber;
    std::vector<int32_t> VendorIds;
    std::vector<int32_t> StatusIds;
    TDateTime CreateStart = 0;
    TDateTime CreateStop = 0;
    TDateTime ExpirationStart = 0;
    TDateTime ExpirationStop = 0;
    std::vector<TPartialPtr<TXarRecAcqzCredit>> Results;
};

}  // namespace halvex
