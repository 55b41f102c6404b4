#pragma once
// The customer's voucher letters from two word-processor templates
// ("QelVoucherPrint.dot" for the first page, "QelVoucherPrintContinuation.dot"
// for the rest; ".dot" names mean the ".odt" beside them in the data
// folders): the first page carries the vendor's address, the voucher's
// totals and 7 rows, each continuation page 16; a row is an invoice the
// voucher pays or a credit applied to it. The pages are joined with page
// breaks and printed without a word processor on screen (TDocumentPrinter).
// The files of a run live in a private folder of that run, removed in every
// case.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TOdfTextDocument;
class TVendorRecord;
class TXarRecAcqzVoucher;

// What a letter shows of a voucher; amounts in ten-thousandths.
struct TQelLetterCredit {
    std::string CreditId;
    int64_t Amount = 0;
    std::string Currency;
};
struct TQelLetterInvoice {
    std::string InvoiceId;
    TDateTime Date = 0;
    int32_t Quantity = -1;
    int64_t Payment = 0;
    std::string Currency;
    std::vector<TQelLetterCredit> Credits;
};
struct TQelLetterVoucher {
    std::string CurrencyCode;
    std::string VoucherId;
    TDateTime VoucherDate = 0;
    std::string AccountClass;
    int64_t TotalAmount = 0;
    std::string TotalCurrency;
    std::vector<TQelLetterInvoice> Invoices;
    bool HasVendor = false;
    std::string VendorName;
    // The payment address's lines 1 to 3 (blank ones left out) and
    // "city, state  postal code"; empty without a payment address.
    std::vector<std::string> VendorAddress;
    bool HasVendorAddress = false;
};

class TQelVoucherManager {
public:
    virtual ~TQelVoucherManager() = default;
    // Prints the saved document; false after the message of why not.
    bool PrintAndClose(const std::string& documentPath);

    // The program's time limit for soffice and lp; tests shorten it.
    int TimeLimitMs = 120000;
};

class IQelVoucherLetterManager : public virtual IInterface {
public:
    virtual void PrintVoucherLetter(const TXarRecAcqzVoucher& voucher, TConnection* connection) = 0;
};

class TQelVoucherLetterManager : public TQelVoucherManager, public IQelVoucherLetterManager {
public:
    void PrintVoucherLetter(const TXarRecAcqzVoucher& voucher, TConnection* connection) override;

    // The letter's data from the voucher and its vendor (nullptr: none).
    static TQelLetterVoucher LetterData(const TXarRecAcqzVoucher& voucher, TVendorRecord* vendor);
    // Continuation pages for that many rows.
    static int ContinuationPages(int rows);
    // The whole letter, its pages joined; nullptr after the message of why
    // not. Each page is saved in the folder as it is made.
    std::unique_ptr<TOdfTextDocument> BuildLetter(const TQelLetterVoucher& letter, const std::string& folder);
    // Prints the letter's data in a private folder of the run.
    void PrintLetter(const TQelLetterVoucher& letter);

    // The private folder of the last run (gone once the run is over).
    const std::string& LastRunFolder() const { return lastRun_; }

private:
    std::unique_ptr<TOdfTextDocument> OpenTemplate(const char* name);
    // Fills rows 1.. of the page up to capacity, from where the last page
    // stopped; false when a bookmark is missing.
    bool FillRows(TOdfTextDocument& page, const TQelLetterVoucher& letter, int capacity);

    size_t nextInvoice_ = 0;
    size_t nextCredit_ = 0;
    bool insideCredits_ = false;
    std::string lastRun_;
};

}  // namespace halvex
