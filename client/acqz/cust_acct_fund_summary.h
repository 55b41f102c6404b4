#pragma once
// A vendor customer account's fund summary: the server's sums over the fund
// accounts serving the customer account in the chosen fiscal years, read as
// one GRS-1 record (schema .24.44) of "DEFAULT-CUSTOMER_ACCT_FUND". The
// customer-account page of the vendor editor shows it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TCurrencyUnit;

inline constexpr const char* kCustAcctFundDatabase = "DEFAULT-CUSTOMER_ACCT_FUND";

class TCustAcctFundSummary : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // New amounts with their own currency; nullptr when absent.
    std::unique_ptr<TCurrencyUnit> GetTotalAllocation() const;
    std::unique_ptr<TCurrencyUnit> GetTotalEncumbrance() const;
    // Absent: zero in the default currency of the shared currency controller.
    std::unique_ptr<TCurrencyUnit> GetTotalExpenditure() const;
    std::unique_ptr<TCurrencyUnit> GetAccountBalance() const;
};

void RegisterCustAcctFundSummaryClass();

// What a summary search gives: the record, the first diagnostic's message,
// or nothing to show ("No account summary data for this customer account").
struct TCustAcctFundSummaryAnswer {
    TPartialPtr<TCustAcctFundSummary> Summary;
    std::string Diagnostic;
    bool NoData() const { return !Summary && Diagnostic.empty(); }
};

// The customer account's number (-1: a new account, never searched) AND any
// of the fiscal years, one record under result set "pr_request".
TCustAcctFundSummaryAnswer FindCustAcctFundSummary(TConnection& connection, int32_t customerAccount,
                                                   const std::vector<int32_t>& fiscalYears);

}  // namespace halvex
