#pragma once
// The filters of a voucher search, the type-1 query they make, and the
// search on "DEFAULT-VOUCHERS" that keeps the vouchers found. The search
// runs on the connection the manager was made for (the window's), not on
// whichever connection happens to be current.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TXarQuery;
class TXarRecAcqzVoucher;

inline constexpr const char* kVoucherSearchResultSet = "Voucher_search";
inline constexpr int kVoucherSearchMaxRecords = 10000;

class IVoucherSearchFiltersManager {
public:
    virtual ~IVoucherSearchFiltersManager() = default;
    // Adds the filters' nodes to the query, each ANDed to what is there:
    // voucher id (5010), invoice number (5002), accession number (5081),
    // embassy fiscal year and month (5084), the vendors ORed (5057, when
    // the vendor filter is on; -1 skipped), the statuses ORed (5083, when
    // the status filter is on), and the create dates "yyyymmdd" under 5082
    // (start with relation 4, stop with relation 2).
    virtual void BuildQuery(TXarQuery& query) const = 0;
    virtual bool GetUseStatus() const = 0;
    virtual bool GetUseVendor() const = 0;
    virtual bool GetUseCreateDate() const = 0;
    virtual void SetUseStatus(bool value) = 0;
    virtual void SetUseVendor(bool value) = 0;
    // Kept for the caller; the dates alone decide the date node.
    virtual void SetUseCreateDate(bool value) = 0;
    virtual void SetVoucherId(const std::string& text) = 0;
    virtual void SetInvoiceNumber(const std::string& text) = 0;
    virtual void SetAccessionNumber(const std::string& text) = 0;
    virtual void SetEmbassyFiscalYearMonth(const std::string& text) = 0;
    virtual void SetVendorIds(const std::vector<int32_t>& ids) = 0;
    virtual void SetStatusIds(const std::vector<int32_t>& ids) = 0;
    // 0: none.
    virtual void SetStartDate(TDateTime date) = 0;
    virtual void SetStopDate(TDateTime date) = 0;
    // True when the search ran without diagnostics and found a record.
    // Nothing is sent without a filter; diagnostics are shown in a Messages
    // window and the previous vouchers stay.
    virtual bool Search() = 0;
    // The vouchers of the last search; the manager keeps them.
    virtual const std::vector<TPartialPtr<TXarRecAcqzVoucher>>& GetVouchers() const = 0;
};

using IVoucherSearchFiltersManagerPtr = std::shared_ptr<IVoucherSearchFiltersManager>;

class TVoucherSearchFiltersManager : public IVoucherSearchFiltersManager {
public:
    static IVoucherSearchFiltersManagerPtr Create(TConnection* connection);
    explicit TVoucherSearchFiltersManager(TConnection* connection);
    ~TVoucherSearchFiltersManager() override;

    void BuildQuery(TXarQuery& query) const override;
    bool GetUseStatus() const override { return UseStatus; }
    bool GetUseVendor() const override { return UseVendor; }
    bool GetUseCreateDate() const override { return UseCreateDate; }
    void SetUseStatus(bool value) override { UseStatus = value; }
    void SetUseVendor(bool value) override { UseVendor = value; }
    void SetUseCreateDate(bool value) override { UseCreateDate = value; }
    void SetVoucherId(const std::string& text) override { VoucherIdFilter = text; }
    void SetInvoiceNumber(const std::string& text) override { InvoiceNumberFilter = text; }
    void SetAccessionNumber(const std::string& text) override { AccessionNumberFilter = text; }
    void SetEmbassyFiscalYearMonth(const std::string& text) override { EmbassyFiscalYearMonthFilter = text; }
    void SetVendorIds(const std::vector<int32_t>& ids) override { VendorIds = ids; }
    void SetStatusIds(const std::vector<int32_t>& ids) override { StatusIds = ids; }
    void SetStartDate(TDateTime date) override { StartDate = date; }
    void SetStopDate(TDateTime date) override { StopDate = date; }
    bool Search() override;
    const std::vector<TPartialPtr<TXarRecAcqzVoucher>>& GetVouchers() const override { return Vouchers; }

private:
    TConnection* connection_;
    bool UseStatus = false;
    bool UseVendor = false;
    bool UseCreateDate = false;
    std::string VoucherIdFilter;
    std::string InvoiceNumberFilter;
    std::string AccessionNumberFilter;
    std::string EmbassyFiscalYearMonthFilter;
    std::vector<int32_t> VendorIds;
    std::vector<int32_t> StatusIds;
    TDateTime StartDate = 0;
    TDateTime StopDate = 0;
    std::vector<TPartialPtr<TXarRecAcqzVoucher>> Vouchers;
};

}  // namespace halvex
