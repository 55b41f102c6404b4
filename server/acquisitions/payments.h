#pragma once
// The payment desk: vouchers (record syntax 1.2.840.10003.5.1000.24.6) kept in
// table `vouchers` (voucher id unique, the search columns, the payment body
// as its encoded element), what each voucher paid per invoice in
// `voucher_payments`, and the vendors' credits in `credits`.
//
//   "DEFAULT-VOUCHERS" use 5010 the voucher id, 5002 an invoice it
//                      pays, 5057 the vendor, 5081 the accession
//                      number, 5083 the status, 5084 the payer's
//                      month, 5082 the day made (relations 4, 2).
//                      Attribute 7 = 1 or 2 locks a single hit.
//   "DEFAULT-INVOICE_FOR_PAYMENT" use 5057 the vendor: one record (.24.3)
//                      of its invoices vouchers have not paid in full and
//                      its credits.
//
// Private acquisitions request 4 adds (3101 for a voucher id in use),
// updates, deletes (refused for a voucher whose status is approved, paid or
// cancelled) and releases a voucher; it is answered with the add response.
// The rules and the demo are in docs/server.md ("The payment desk").

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kVouchersDatabase = "DEFAULT-VOUCHERS";
inline constexpr const char* kInvoicesForPaymentDatabase = "DEFAULT-INVOICE_FOR_PAYMENT";

TRecordIds SearchVouchers(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentVoucher(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                         const std::string& elementSetName);
// The vouchers of a present, each as PresentVoucher gives it, read in one
// read transaction and each encoded as it is made.
std::vector<TBERValue> PresentVouchers(TCatalogue& catalogue, std::span<const int64_t> ids, const std::string& syntax,
                                       const std::string& elementSetName);

TRecordIds SearchInvoicesForPayment(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentInvoicesForPayment(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                    const std::string& elementSetName);

struct TPaymentDeskCaller {
    const void* Session = nullptr;  // the lock owner
    std::string User;
};

// The reply to private acquisitions request 4; absent for any other request.
TBERValue PaymentDeskReply(TCatalogue& catalogue, const TPaymentDeskCaller& caller, const TBERValue& privatePdu);

}  // namespace halvex::server
