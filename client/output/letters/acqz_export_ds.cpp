/*
 * Searches the server for the catalogue, library and vendor records that letters need and keeps
 * them beside the records being printed. The order data set fetches in IsComplete; its Find
 * methods then look through what was stored and send nothing. The invoice data set waits until
 * GetInvoice meets an invoice without a vendor. The fetch functions run a term search and return
 * an owned record, or nullptr on failure, in which case the data sets store nothing.
 */
#include "client/output/letters/acqz_export_ds.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include <charconv>

#include "utilities/string_wizard.h"

namespace halvex {
namespace {

constexpr int kUseBibNumber = 12101;
constexpr int kUseOrderNumber = 5001;
constexpr int kUseVendorNumber = 12;
constexpr const char* kLibraryInfoDatabase = "DEFAULT-ACQLIBINFO";
constexpr const char* kLibraryInfoAttributeSet = "1.2.840.10003.3.1000.24.1";
constexpr const char* kLibraryInfoSyntax = "1.2.840.10003.5.1000.24.23";
constexpr const char* kLetterVendorDatabase = "DEFAULT-VENDOR";

// The control number read as a whole number; -1 when it is none.
int32_t BibIdOf(const TMARCRec& record)
{
    // from_chars takes no leading blanks, and a trailing one would fail the test that the whole
    // text was read, so the text is trimmed first. "123" gives 123; "12a" stops at the a and gives
    // -1, as do an empty text and a number too large for int32_t.
    const std::string text = TStringWizard::TrimSpaces(TMARCGeneralAdapter::GetControlNumber(&record));
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

TLibraryRecordForPO::TLibraryRecordForPO(int32_t poNumber, TPartialPtr<TXarRecord> record)
    : poNumber_(poNumber), record_(std::move(record))
{
}

TLibraryRecordForPO::~TLibraryRecordForPO() = default;

const IXarRecLibraryBillShip* TLibraryRecordForPO::GetRecord() const
{
    return dynamic_cast<const IXarRecLibraryBillShip*>(record_.get());
}

TExportOrderRecord::TExportOrderRecord(std::vector<std::unique_ptr<TObject>> orders, TConnection* connection)
    : TExportRecordList(std::move(orders), connection)
{
}

TExportOrderRecord::~TExportOrderRecord() = default;

IXarRecAcqzPO* TExportOrderRecord::GetOrder(int index) const
{
    return dynamic_cast<IXarRecAcqzPO*>(GetRecord(index));
}

const TMARCRec* TExportOrderRecord::FindBibRecord(int32_t bibId) const
{
    // The id a record was fetched for goes first, since its control number may differ. A record
    // fetched for 7 with control number 70 answers both 7 and 70, but one fetched for 70 is
    // preferred for 70.
    for (const auto& [fetchedFor, record] : bibRecords_)
        if (fetchedFor == bibId) return record.get();
    for (const auto& entry : bibRecords_)
        if (BibIdOf(*entry.second) == bibId) return entry.second.get();
    return nullptr;
}

const IXarRecLibraryBillShip* TExportOrderRecord::FindLibraryRecord(int32_t poNumber) const
{
    for (const auto& entry : libraryRecords_)
        if (entry->GetPONumber() == poNumber) return entry->GetRecord();
    return nullptr;
}

bool TExportOrderRecord::IsComplete()
{
    // A fetch in progress has set another state, so a call made meanwhile answers false and starts
    // no second round. True means the fetches were tried: the Find methods can still answer
    // nullptr.
    if (GetState() != dsIdle) return false;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const IXarRecAcqzPO* order = GetOrder(i);
        if (!order) continue;
        // A count of 0 takes this branch too and fetches nothing; a negative count sends the order
        // to its own description record.
        if (order->GetPrintLineCount() >= 0) {
            for (int l = 0; l < order->GetPrintLineCount(); ++l)
                if (const IXarAcqzPODetail* line = order->GetPrintLine(l)) FetchBibRecord(line->GetBibId());
        } else {
            FetchBibRecord(order->GetDescriptionBibId());
        }
    }
    for (int i = 0; i < GetRecordCount(); ++i)
        if (const IXarRecAcqzPO* order = GetOrder(i)) FetchLibraryRecord(order->GetOrderId());
    return true;
}

void TExportOrderRecord::FetchBibRecord(int32_t bibId)
{
    TConnection* connection = GetConnection();
    // Looking the id up first makes several lines with one title cost one search. A failed fetch
    // leaves no entry, so the next line with that id searches again.
    if (!connection || bibId < 0 || FindBibRecord(bibId)) return;
    SetState(dsRetrieving);
    TPartialPtr<TMARCRec> record = FetchLetterBibRecord(*connection, bibId);
    SetState(dsIdle);
    if (record) bibRecords_.emplace_back(bibId, std::move(record));
}

void TExportOrderRecord::FetchLibraryRecord(int32_t poNumber)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    SetState(dsRetrieving);
    TPartialPtr<TXarRecord> record = FetchLetterLibraryRecord(*connection, poNumber);
    SetState(dsIdle);
    if (record) libraryRecords_.push_back(std::make_unique<TLibraryRecordForPO>(poNumber, std::move(record)));
}

TPartialPtr<TMARCRec> FetchLetterBibRecord(TConnection& connection, int32_t bibId)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), connection.GetDefaultDatabase(),
                                                        1, kUseBibNumber, std::to_string(bibId));
    search->Execute();
    if (!TSearchValidator(search.get()).GetValid() || search->GetResultCount() < 1) return nullptr;
    TXarRecord* first = search->FindRecord(1);
    TMARCRec* marc = first ? first->GetMARCRecord() : nullptr;
    // The MARC record is reached through the local search, so the caller gets a clone that
    // outlives it.
    return marc ? marc->Clone() : nullptr;
}

TPartialPtr<TXarRecord> FetchLetterLibraryRecord(TConnection& connection, int32_t poNumber)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kLibraryInfoDatabase, 1,
                                                        kUseOrderNumber, std::to_string(poNumber));
    // Attribute set and syntax have to be in place before Execute runs the search; the search and
    // the present request name the same syntax.
    search->GetSearchRequest().GetQuery().SetAttributeSet(kLibraryInfoAttributeSet);
    search->GetSearchRequest().SetString(5, kLibraryInfoSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kLibraryInfoSyntax);
    search->Execute();
    if (!TSearchValidator(search.get()).GetValid() || search->GetResultCount() < 1) return nullptr;
    if (!dynamic_cast<IXarRecLibraryBillShip*>(search->FindRecord(1))) return nullptr;
    return search->ExtractRecord(1);
}

int32_t LetterBibIdOf(const TMARCRec& record) { return BibIdOf(record); }

TPartialPtr<TXarRecord> FetchLetterVendor(TConnection& connection, int32_t vendorId)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kLetterVendorDatabase, 1,
                                                        kUseVendorNumber, std::to_string(vendorId));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    // Stricter than the other two fetches: two hits count as no vendor.
    if (search->Failed() || search->ShowErrors() || search->GetResultCount() != 1) return nullptr;
    if (!dynamic_cast<IVendorRecord*>(search->FindRecord(1))) return nullptr;
    return search->ExtractRecord(1);
}

TExportInvoiceRecord::TExportInvoiceRecord(std::vector<std::unique_ptr<TObject>> invoices, std::string templateName,
                                           TConnection* connection)
    : TExportRecordList(std::move(invoices), connection), templateName_(std::move(templateName))
{
}

TExportInvoiceRecord::~TExportInvoiceRecord() = default;

IXarRecAcqzInvoice* TExportInvoiceRecord::InvoiceAt(int index) const
{
    return dynamic_cast<IXarRecAcqzInvoice*>(GetRecord(index));
}

IXarRecAcqzInvoice* TExportInvoiceRecord::GetInvoice(int index)
{
    // The count and InvoiceAt are both virtual. A data set that keeps its invoices elsewhere has
    // to override them together, or this range check will not fit its list.
    if (index < 0 || index >= GetInvoiceCount()) return nullptr;
    IXarRecAcqzInvoice* invoice = InvoiceAt(index);
    if (!invoice || invoice->GetPrintVendor() || !GetConnection()) return invoice;
    SetState(dsRetrieving);
    TPartialPtr<TXarRecord> vendor = FetchLetterVendor(*GetConnection(), invoice->GetInvoiceVendorId());
    SetState(dsIdle);
    if (vendor) {
        // The plain pointer is taken before the move. Moving the owner into vendors_ leaves the
        // record where it is, so the pointer holds as long as this data set keeps it.
        invoice->SetPrintVendor(dynamic_cast<IVendorRecord*>(vendor.get()));
        vendors_.push_back(std::move(vendor));
    }
    return invoice;
}

TExportVoucherRecord::TExportVoucherRecord(std::unique_ptr<TObject> voucher, std::string templateName,
                                           TConnection* connection)
    : TExportRecordList(
          [&] {
              // A null voucher leaves the list empty, which GetVoucher reports as nullptr. The
              // list is filled by push_back because a braced initializer would have to copy the
              // unique_ptr.
              std::vector<std::unique_ptr<TObject>> records;
              if (voucher) records.push_back(std::move(voucher));
              return records;
          }(),
          connection),
      templateName_(std::move(templateName))
{
}

TExportVoucherRecord::TExportVoucherRecord(TPartialPtr<TPartiallyInterfacedObject> voucher, std::string templateName,
                                           TConnection* connection)
    : TExportRecordList({}, connection), searched_(std::move(voucher)), templateName_(std::move(templateName))
{
}

TObject* TExportVoucherRecord::GetVoucher() const
{
    // A voucher from a search sits in searched_ while the base list stays empty; one given as a
    // plain object is the list's record 0.
    if (searched_) return searched_.get();
    return GetRecordCount() ? GetRecord(0) : nullptr;
}

IQelBindingSlip* TExportQelBindingSlipRecord::GetBindingSlip(int index) const
{
    return dynamic_cast<IQelBindingSlip*>(GetRecord(index));
}

}  // namespace halvex
