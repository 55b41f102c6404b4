/*
 * Holds the records a receipt printout is made from and answers lookups on them while it is
 * generated. The notices set does its fetching in the constructor: catalogue records first, then
 * orders with their vendors, then library records keyed by the order ids found. A catalogue record
 * or order already held is not fetched again. Later the Find methods search only what was fetched
 * and give nullptr for the rest. The other sets wrap records handed in or built on the spot, and
 * the enriched-value reader answers from a receipt's two lists by list number and index.
 */
#include "client/output/receipts/receipt_data_sets.h"

#include <charconv>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

constexpr const char* kOrdersDatabase = "DEFAULT-ORDERS";
constexpr int kUseOrderNumber = 5001;

// A whole number that is the whole text; -1 for anything else.
int32_t ReceiptNumberOf(const std::string& text)
{
    int32_t value = -1;
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing
    // characters: "101" gives 101, while "101a" and "" give -1. A number too large for int32_t
    // sets the error and gives -1 too. "-5" does parse, to -5, so the caller tests for a value
    // below zero.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

std::vector<std::unique_ptr<TObject>> OneRecord(std::unique_ptr<TObject> record)
{
    std::vector<std::unique_ptr<TObject>> records;
    // A braced list would have to copy the unique_ptr, so the record is moved in.
    records.push_back(std::move(record));
    return records;
}

const TXarAcqzEnrichedValueList* ListOf(const TXarPrintReceipt& receipt, int list)
{
    return list == 1 ? receipt.OrderValues : list == 2 ? receipt.ReceiveValues : nullptr;
}

}  // namespace

TXarPrintReceipt* TExportReceiptRecord::GetReceipt(int index) const
{
    return dynamic_cast<TXarPrintReceipt*>(GetRecord(index));
}

TExportNotices::TExportNotices(std::vector<std::unique_ptr<TObject>> receipts, TConnection* connection)
    : TExportReceiptRecord(std::move(receipts), connection)
{
    // Without a connection the set still serves its receipts, but the Find methods give nullptr.
    // FetchOrder relies on this return, as it dereferences the connection.
    if (!connection) return;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const TXarPrintReceipt* receipt = GetReceipt(i);
        const int32_t bibId = receipt ? ReceiptNumberOf(receipt->BibId) : -1;
        // Two copies of one title cost one fetch. A fetch that gave nothing is not remembered, so
        // a later receipt with the same id tries again.
        if (bibId < 0 || FindBibRecord(bibId)) continue;
        SetState(dsRetrieving);
        TPartialPtr<TMARCRec> record = FetchLetterBibRecord(*connection, bibId);
        SetState(dsIdle);
        if (record) bibRecords_.emplace_back(bibId, std::move(record));
    }
    for (int i = 0; i < GetRecordCount(); ++i)
        if (const TXarPrintReceipt* receipt = GetReceipt(i)) FetchOrder(*receipt);
    // Has to follow the order loop, because the library records are asked for by the ids of the
    // orders fetched there.
    for (const auto& order : orders_) {
        SetState(dsRetrieving);
        TPartialPtr<TXarRecord> record = FetchLetterLibraryRecord(*connection, order->OrderId);
        SetState(dsIdle);
        if (record) libraryRecords_.push_back(std::make_unique<TLibraryRecordForPO>(order->OrderId, std::move(record)));
    }
}

// Defined here because the header only forward-declares classes the vectors own, and deleting
// those needs the full types.
TExportNotices::~TExportNotices() = default;

void TExportNotices::FetchOrder(const TXarPrintReceipt& receipt)
{
    // The number the user knows finds the order; a receipt without one by
    // the order id.
    const std::string term = !receipt.OrderNumber.empty() ? receipt.OrderNumber : receipt.OrderIdText;
    // Both texts are looked up, so copies of one order share one fetched record whether they name
    // it by id or by number.
    if (term.empty() || FindOrder(receipt.OrderIdText) || FindOrder(term)) return;
    TConnection& connection = *GetConnection();
    SetState(dsRetrieving);
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kOrdersDatabase, 1,
                                                        kUseOrderNumber, term);
    search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search->Execute();
    SetState(dsIdle);
    // Only a single hit counts; with none or several the order is left out.
    if (search->Failed() || search->ShowErrors() || search->GetResultCount() != 1) return;
    // The type is tested while the search still owns the record, so the static_cast on the
    // released pointer below holds.
    if (!dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1))) return;
    TPartialPtr<TXarRecAcqzPO> order(static_cast<TXarRecAcqzPO*>(search->ExtractRecord(1).release()));
    SetState(dsRetrieving);
    TPartialPtr<TXarRecord> vendor = FetchLetterVendor(connection, order->VendorId);
    SetState(dsIdle);
    // A vendor that is missing or of another type does not drop the order; it is kept without this
    // vendor record.
    if (dynamic_cast<TVendorRecord*>(vendor.get()))
        order->SetVendorRecord(TPartialPtr<TVendorRecord>(static_cast<TVendorRecord*>(vendor.release())));
    orders_.push_back(std::move(order));
}

const TMARCRec* TExportNotices::FindBibRecord(int32_t bibId) const
{
    // The id a record was asked for goes first; only then is the id inside each record compared.
    for (const auto& [fetchedFor, record] : bibRecords_)
        if (fetchedFor == bibId) return record.get();
    for (const auto& entry : bibRecords_)
        if (LetterBibIdOf(*entry.second) == bibId) return entry.second.get();
    return nullptr;
}

TXarRecAcqzPO* TExportNotices::FindOrder(const std::string& orderText) const
{
    // An empty text would otherwise match an order that has no number.
    if (orderText.empty()) return nullptr;
    // The first match in fetch order wins: "5001" finds an order with the id 5001 as well as one
    // numbered "5001".
    for (const auto& order : orders_)
        if (std::to_string(order->OrderId) == orderText || order->OrderNumber == orderText) return order.get();
    return nullptr;
}

const IXarRecLibraryBillShip* TExportNotices::FindLibraryRecord(int32_t poId) const
{
    for (const auto& entry : libraryRecords_)
        if (entry->GetPONumber() == poId) return entry->GetRecord();
    return nullptr;
}

TXarQelPrintReceipt* TExportQelReceiptRecord::GetReceipt(int index) const
{
    return dynamic_cast<TXarQelPrintReceipt*>(GetRecord(index));
}

TExportDistributionRecord::TExportDistributionRecord(TXarReceiptLineItemRec* line, TConnection* connection,
                                                     const std::string& poText, int32_t vendorId,
                                                     const std::string& vendorNotes)
    : TExportRecordList(
          [&] {
              // Checked inside the base initializer so that the exception comes before the line is
              // used.
              if (!line) throw ERangeError("Acqz Export Receipt: Data out of range");
              return OneRecord(TXarPrintReceipt::CreateForDistribution(poText, connection, vendorNotes, line, vendorId));
          }(),
          connection)
{
}

TXarPrintReceipt* TExportDistributionRecord::GetDistribution() const
{
    return dynamic_cast<TXarPrintReceipt*>(GetRecord(0));
}

TExportReceiptReportDataSet::TExportReceiptReportDataSet(TXarRecAcqzInvoice* invoice, TConnection* connection,
                                                         TVendorRecord* vendor)
    : TExportRecordList(
          [&] {
              if (!invoice) throw ERangeError("Acqz Export Receipt Report: Data out of range");
              return OneRecord(std::make_unique<TObject>());
          }(),
          connection),
      invoice_(invoice), vendor_(vendor)
{
}

int TPrintReceiptEnrichedValues::GetEnrichedValueCount(int list) const
{
    const TXarAcqzEnrichedValueList* values = ListOf(receipt_, list);
    // -1 means there is no such list, 0 a list without values.
    return values ? values->Count() : -1;
}

int32_t TPrintReceiptEnrichedValues::GetEnrichedTypeId(int list, int index) const
{
    const TXarAcqzEnrichedValueList* values = ListOf(receipt_, list);
    // The index counts from 0: with three values 0 to 2 are answered, while -1 and 3 give -1, as a
    // missing list does.
    return values && index >= 0 && index < values->Count() ? values->GetValue(index).TypeId : -1;
}

int32_t TPrintReceiptEnrichedValues::GetEnrichedValueId(int list, int index) const
{
    const TXarAcqzEnrichedValueList* values = ListOf(receipt_, list);
    return values && index >= 0 && index < values->Count() ? values->GetValue(index).ValueId : -1;
}

}  // namespace halvex
