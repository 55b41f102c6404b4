#pragma once
// The payment model on the wire: the possible-payments record (what a vendor
// can be paid: { [1] vendor, [2] invoice entries?, [3] credits? }), the
// voucher record ({ [1] voucher record id, [2] payment body?, [3] credits?,
// [4] possible payments?, [5] account classifications? }), the search that
// fetches either, and the add-voucher request (private acquisitions
// operation 4: { [1] action, [2] voucher record id?, [3] confirmed,
// [4] payment body?, [5] deletion reason? }).
//
// Building the request reads the model and changes nothing in it, so the
// resend after the server's question carries the same elements.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/payments/payment_invoices.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class THalvexForm;

inline constexpr const char* kPossiblePaymentsSyntax = "1.2.840.10003.5.1000.24.3";
inline constexpr const char* kVoucherSyntax = "1.2.840.10003.5.1000.24.6";
inline constexpr const char* kVouchersDatabase = "DEFAULT-VOUCHERS";
inline constexpr const char* kInvoicesForPaymentDatabase = "DEFAULT-INVOICE_FOR_PAYMENT";
enum : int { kUseVoucherId = 5010, kUsePaymentVendor = 5057 };

enum : int { kAddVoucherRequest = 4 };
enum : int32_t { kVoucherAdd = 0, kVoucherUpdate = 1, kVoucherDelete = 2, kVoucherRelease = 4 };

class TXarRecAcqzPossiblePayments : public TXarGeneralRecord {
public:
    // EInvalidPointer "TXarRecAcqzPossiblePayments: nil constructor data"
    // for an absent record. Only invoices with a balance above 0 are kept.
    TXarRecAcqzPossiblePayments(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzPossiblePayments() override;
    // Fresh credits of its own; the invoices' applied credits keep
    // referring to the source's credits.
    static TPartialPtr<TXarRecAcqzPossiblePayments> CreateCopy(const TXarRecAcqzPossiblePayments* source);
    // An empty record of the syntax, without a decoded structure.
    explicit TXarRecAcqzPossiblePayments(std::string recordSyntax);

    int32_t GetVendorId() const { return vendorId_; }
    TXarAcqzPaymentInvoices* GetInvoices() const { return invoices_.get(); }
    TXarAcqzPaymentCredits* GetCredits() const { return credits_.get(); }

private:
    int32_t vendorId_ = -1;
    std::unique_ptr<TXarAcqzPaymentCredits> credits_;
    std::unique_ptr<TXarAcqzPaymentInvoices> invoices_;
};

class TXarRecAcqzVoucher : public TXarGeneralRecord, public IXarRecAcqzVoucher {
public:
    // EInvalidPointer "TXarRecAcqzVoucher: nil constructor data".
    TXarRecAcqzVoucher(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzVoucher() override;
    // deepCredits: fresh credits; else the same credit objects.
    static TPartialPtr<TXarRecAcqzVoucher> CreateCopy(const TXarRecAcqzVoucher& source, bool deepCredits);
    explicit TXarRecAcqzVoucher(std::string recordSyntax);

    int32_t GetVoucherRecordId() const { return voucherRecordId_; }
    TXarAcqzPaymentCredits* GetCredits() const { return credits_.get(); }
    TXarAcqzPaymentRecord* GetPaymentRecord() const { return paymentRecord_.get(); }
    TXarRecAcqzPossiblePayments* GetPossiblePayments() const { return possiblePayments_.get(); }
    TXarAccountClassificationList* GetAccountClassifications() const { return classifications_.get(); }
    // The credits' used amounts added; 0 without credits.
    TDecimalAmount GetAppliedCredits() const;

    // What the voucher letters read.
    const IXarAcqzPaymentRecord* GetPrintPayment() const override { return paymentRecord_.get(); }
    std::vector<TPrintCredit> GetPrintCredits() const override;
    std::vector<TPrintClassification> GetPrintClassifications() const override;

private:
    int32_t voucherRecordId_ = 0;
    std::unique_ptr<TXarAcqzPaymentCredits> credits_;
    std::unique_ptr<TXarAcqzPaymentRecord> paymentRecord_;
    TPartialPtr<TXarRecAcqzPossiblePayments> possiblePayments_;
    std::unique_ptr<TXarAccountClassificationList> classifications_;
    // Read from the server: what it applies of each credit, as stored.
    struct TStoredCredit {
        std::string Id;
        TDecimalAmount Applied;
        std::string Currency;
    };
    bool fromServer_ = false;
    std::vector<TStoredCredit> storedApplied_;
    // The applied amounts the printed credits point at.
    mutable std::vector<std::unique_ptr<TCurrencyUnit>> printApplied_;
};

// The two searches: a voucher (one record at first; the use attribute, 5010
// for 0) or a vendor's possible payments (five at first; the vendor id
// under 5057).
class TXarAcqzPaymentRequest {
public:
    static TAPISearchPtr Create(ISearchConnectionPtr connection, int useAttribute, const std::string& term,
                                bool voucherSearch);
};

// A voucher search on the window's connection handed to the window (which
// owns it from then on); view mode 2 asks to keep the voucher for update
// (type 7 = 1), 3 for deletion (7 = 2). False for an empty term or no window.
bool RequestVoucher(const std::string& term, THalvexForm* window, int viewMode, int useAttribute);
// The vendor's possible payments, told to the window while the call runs.
// False for vendor -1 or no window.
bool RequestPossiblePayments(int32_t vendorId, THalvexForm* window);
// The possible-payments record at position 1, taken from the search, when
// it holds an invoice; else nullptr.
TPartialPtr<TXarRecAcqzPossiblePayments> ExtractPossiblePayments(TAPISearch& search);
// The search of RequestVoucher before it runs (the view mode's attribute
// added); exposed for the requests' tests.
TAPISearchPtr MakeVoucherSearch(ISearchConnectionPtr connection, const std::string& term, int viewMode,
                                int useAttribute);

class TXarAcqzAddVoucherRequest : public TXarOvelRequest {
public:
    // Action -1, no voucher record id, not confirmed, no body, no reason.
    explicit TXarAcqzAddVoucherRequest(TObject* connection);

    void SetAction(int32_t action);
    // -1 leaves it absent.
    void SetVoucherId(int32_t voucherRecordId);
    void SetConfirmed(bool confirmed);
    // Empty leaves it absent.
    void SetDeletionReason(const std::string& text);
    // The body from the record, with no invoice entries yet.
    void SetPayment(const TXarAcqzPaymentRecord* record);
    // The entries being paid (payment above 0); needs the body.
    void SetInvoices(const TXarAcqzPaymentInvoices* invoices);
    void SetPaymentWithoutInvoices(const TXarAcqzPayWithoutInvoices* payment, const TXarAcqzAttachedNotes* notes);
    // The notes' own notes as note lines; needs the body.
    void SetNotes(const TXarAcqzAttachedNotes* notes);

    // The elements of one list, as the request writes them; absent when
    // nothing in it is paid (or, for credits, applied at the currency's
    // decimals).
    static TBERValue BuildAccountList(const TXarAcqzPaymentAccounts* accounts);
    static TBERValue BuildCreditList(const TXarAcqzAppliedCredits* credits);
    static TBERValue BuildDetailList(const TXarAcqzPaymentDetails* details);
};

// Joins both records to the record factory.
void RegisterPaymentRecordClasses();

}  // namespace halvex
