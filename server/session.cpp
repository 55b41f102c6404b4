#include "server/session.h"

#include "server/scan_service.h"

#include <algorithm>
#include <cctype>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/acq_library_info.h"
#include "server/acq_search_databases.h"
#include "server/binding.h"
#include "server/box_titles.h"
#include "server/participant_blocks.h"
#include "server/shipments.h"
#include "server/acq_audit.h"
#include "server/edi_tracker.h"
#include "server/circulation.h"
#include "server/demo_patrons.h"
#include "server/patron_updates.h"
#include "server/record_states.h"
#include "server/extended_services.h"
#include "server/frbr_records.h"
#include "server/archive_records.h"
#include "server/checkout_limits.h"
#include "server/item_units.h"
#include "server/heading_service.h"
#include "server/holdings_records.h"
#include "server/item_records.h"
#include "server/library_symbols.h"
#include "server/linked_records.h"
#include "server/record_masking.h"
#include "server/title_states.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/lost_damaged.h"
#include "server/item_bookings.h"
#include "server/dup_barcode.h"
#include "server/acq_funds.h"
#include "server/acq_vendors.h"
#include "server/acq_vendor_records.h"
#include "server/abbreviations.h"
#include "server/purchase_requests.h"
#include "server/order_numbers.h"
#include "server/account_desk.h"
#include "server/account_records.h"
#include "server/fund_transfers.h"
#include "server/orders.h"
#include "server/invoices.h"
#include "server/payments.h"
#include "server/credits.h"
#include "server/receipts.h"
#include "server/issn_family.h"
#include "server/issn_register_sort.h"
#include "server/depositor_saves.h"
#include "server/deposit_accounts.h"
#include "server/offline_transactions.h"

#include "server/agency_requests.h"
#include "server/stack_requests.h"
#include "server/stack_request_search.h"
#include "server/claim_store.h"
#include "server/reminder_store.h"
#include "server/serial_patterns.h"
#include "server/serial_routing.h"
#include "server/serials.h"
#include "server/bulk_serials.h"
#include "server/zun_reminders.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

constexpr int kAdjustReasonParameter = 133;

// A general flag as the client reads it: the first value an integer other than 0.
bool IsFlagValue(const TBERValue* value)
{
    if (!value || !value->IsPresent() || value->GetChoice() != 7) return false;
    const TBERValue& items = value->GetAlternative();
    if (items.GetCount() == 0) return false;
    const TBERValue& first = items[0];
    return first.GetChoice() == 1 && first.GetAlternative().GetInt() != 0;
}

constexpr const char* kBib1DiagnosticSet = "1.2.840.10003.4.1";
constexpr const char* kDiagnosticFormatOid = "1.2.840.10003.4.2";
constexpr const char* kParametersOid = "1.2.840.10003.10.1000.24.1";
constexpr const char* kPrompt1Oid = "1.2.840.10003.8.1";
constexpr const char* kQuestionOid = "1.2.840.10003.8.1000.24.3";
constexpr const char* kChangeLocationOid = "1.2.840.10003.9.1000.24.2";
constexpr int kUserLocationParameter = 4;
constexpr const char* kMarc21Oid = "1.2.840.10003.5.10";
constexpr const char* kSutrsOid = "1.2.840.10003.5.101";
constexpr const char* kDatabaseName = "Default";
// The titles of an item barcode (the desks' "Bib Record" commands).
constexpr int kUseTitleOfItem = 12127;

enum : int {
    kInitRequest = 20,
    kInitResponse = 21,
    kSearchRequest = 22,
    kSearchResponse = 23,
    kPresentRequest = 24,
    kPresentResponse = 25,
    kDeleteRequest = 26,
    kDeleteResponse = 27,
    kAccessControlRequest = 28,
    kAccessControlResponse = 29,
    kScanRequest = 35,
    kScanResponse = 36,
    kSortRequest = 43,
    kSortResponse = 44,
    kExtendedServicesRequest = 46,
    kClose = 48,
    kPrivate = 200,
};

// Close reasons.
enum : int { kCloseFinished = 0, kCloseProtocolError = 6 };

// Delete statuses.
enum : int { kDeleteSuccess = 0, kDeleteNoSuchSet = 1, kDeleteNotAll = 9 };

// Sort statuses, and the result-set status of a failed sort that made no set.
enum : int { kSortPartial = 1, kSortFailed = 2, kSortSetNone = 4 };

// The option bits this server grants when asked: search, present, delete
// result set, access control, scan, sort, extended services.
constexpr int kGrantedOptions[] = {0, 1, 2, 6, 7, 8, 10};
constexpr int kMaxQueryDepth = 64;
constexpr int kMaxScanTerms = 200;
constexpr int kMessageSize = 1048576;

// A record's octets; under element set "UF" a manifestation combined.
std::string UnFRBRizedOr(TCatalogue& catalogue, int64_t id, const std::string& elementSetName)
{
    return elementSetName == kUnFRBRizedElementSet ? UnFRBRizedRecord(catalogue, id) : catalogue.GetRecord(id);
}

TBERValue Apdu(int tag, const TTagTable& table) { return TBERValue::Choice(tag, TBERValue::Sequence(table)); }

TBERValue DefaultDiagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text(kBib1DiagnosticSet, TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    if (!addInfo.empty()) diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return diag;
}

// DiagRec CHOICE: the default format.
TBERValue DiagRec(int condition, const std::string& addInfo)
{
    return TBERValue::Choice(-16, DefaultDiagnostic(condition, addInfo));
}

TBERValue CloseRequest(int reason, const std::string& text)
{
    TBERValue pdu = Apdu(kClose, bt::T141);
    pdu.GetAlternative()[1] = TBERValue::Integer(reason);
    if (!text.empty()) pdu.GetAlternative()[2] = TBERValue::Text(text);
    return pdu;
}

TBERValue OtherInformationExternal(TBERValue external)
{
    TBERValue unit = TBERValue::Sequence(bt::T71);
    unit[1] = TBERValue::Choice(4, std::move(external));
    return unit;
}

void CopyReferenceId(const TBERValue& request, TBERValue& response)
{
    if (SlotOf(request, 0).IsPresent()) response[0] = request[0];
}

std::string Bits(const std::string& requested, const int* granted, size_t count, size_t length)
{
    std::string bits(length, 'n');
    for (size_t i = 0; i < count; ++i) {
        const size_t position = static_cast<size_t>(granted[i]);
        if (position < bits.size() && position < requested.size() && requested[position] == 'y') bits[position] = 'y';
    }
    return bits;
}

std::string TermText(const TBERValue& term) { return StartTermText(term); }

TRecordIds Intersect(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

TRecordIds Union(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

TRecordIds Difference(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The attributes of an attribute list by type (1 use ... 6 completeness); 0 when absent.
std::map<int, int> Attributes(const TBERValue& list)
{
    std::map<int, int> attributes;
    for (const TBERValue& element : list.Items()) {
        const int type = static_cast<int>(SlotOf(element, 1).GetInt());
        const TBERValue& value = SlotOf(element, 2);
        if (!value.IsPresent()) continue;
        if (value.GetChoice() != 121) throw ESearchError(123, std::to_string(type));
        attributes[type] = static_cast<int>(value.GetAlternative().GetInt());
    }
    return attributes;
}

// A search request for one term under the patron-number use (12105).
bool IsPatronNumberQuery(const TBERValue& searchRequest)
{
    const TBERValue* apt = SingleTerm(searchRequest);
    if (!apt) return false;
    try {
        const std::map<int, int> attributes = Attributes(SlotOf(*apt, 0));
        const auto use = attributes.find(1);
        return use != attributes.end() && use->second == kUsePatronRecordId;
    } catch (const ESearchError&) {
        return false;  // the search itself reports it
    }
}

// A numbered server question: a GRS-1 element list whose (4, 1) is the number as text.
TBERValue QuestionChallenge(int number)
{
    TBERValue element = TBERValue::Sequence(bt::TaggedElement);
    element[0] = TBERValue::Integer(4);
    element[1] = TBERValue::Choice(2, TBERValue::Integer(1));
    element[3] = TBERValue::Choice(-27, TBERValue::Text(std::to_string(number)));
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kQuestionOid, TBERValue::SequenceOf({std::move(element)}));
    TBERValue pdu = Apdu(kAccessControlRequest, bt::T139);
    pdu.GetAlternative()[1] = TBERValue::Choice(0, std::move(external));
    return pdu;
}

// A search response that found nothing for the diagnostic.
void FailSearch(TBERValue& response, const ESearchError& e)
{
    for (size_t slot : {1, 2, 3, 4}) response[slot] = TBERValue::Integer(0);
    response[5] = TBERValue::Integer(3);
    response[7] = TBERValue::Choice(130, DefaultDiagnostic(e.GetCondition(), e.GetAddInfo()));
}

// ElementSetNames: the generic name; empty for none or database-specific names.
std::string GenericName(const TBERValue& names)
{
    return names.IsPresent() && names.GetChoice() == 0 ? names.GetAlternative().GetText() : "";
}

// The number at the end of a record-id term ("ocm4711" is 4711); -1 when none.
int64_t TrailingNumber(const std::string& term)
{
    size_t start = term.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(term[start - 1]))) --start;
    const std::string digits = term.substr(start);
    return digits.empty() || digits.size() > 18 ? -1 : std::stoll(digits);
}

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "DEFAULT-H": a holdings record by its number (use 12104), or those of an
// ASN (use 5107). Presented
// as MARC it is the holdings record itself; as GRS-1 the OPAC record of its
// title holding only this holdings record and its items.
TRecordIds SearchHoldings(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use == kUseASN) return HoldingsOfASN(catalogue, TrailingNumber(query.Term));
    // The holdings keyword indexes (any word, title, author, call number):
    // the holdings records of the titles the catalogue's index finds.
    if (query.Use == kUseAny || query.Use == 4 || query.Use == 1003 || query.Use == 20) {
        TRecordIds holdings;
        for (int64_t title : catalogue.Search(query))
            for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings) holdings.push_back(copy.Id);
        std::sort(holdings.begin(), holdings.end());
        holdings.erase(std::unique(holdings.begin(), holdings.end()), holdings.end());
        return holdings;
    }
    if (query.Use != kUseHoldingsId) throw ESearchError(114, std::to_string(query.Use));
    const int64_t id = TrailingNumber(query.Term);
    if (id < 0 || catalogue.TitleOfHoldings(id) < 0) return {};
    return {id};
}

TBERValue PresentHoldings(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                          const std::string& elementSetName)
{
    const int64_t title = catalogue.TitleOfHoldings(id);
    if (title < 0) return TBERValue::Choice(2, DiagRec(14, "holdings record " + std::to_string(id) + " was deleted"));
    TTitleCopies copies = catalogue.GetCopies(title);
    std::erase_if(copies.Holdings, [&](const THoldingsCopy& h) { return h.Id != id; });
    std::erase_if(copies.Items, [&](const TItemCopy& item) { return item.Holdings != id; });
    TBERValue record = TBERValue::Sequence(bt::T68);
    if (syntax == kGRS1Oid) {
        const std::optional<TElementSetName> set = ParseElementSetName(elementSetName);
        if (!set) return TBERValue::Choice(2, DiagRec(25, elementSetName));
        TBERValue elements = OPACRecord(catalogue.GetRecord(title), copies, *set);
        MarkArchivedTitle(catalogue, title, elements);
        record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(elements));
    } else if (syntax.empty() || syntax == kMarc21Oid) {
        record[0] = TBERValue::ExternalOctets(kMarc21Oid, copies.Holdings.empty() ? "" : copies.Holdings[0].Marc);
    } else {
        return TBERValue::Choice(2, DiagRec(239, syntax));
    }
    return TBERValue::Choice(1, std::move(record));
}

// "DEFAULT-P": the demo patrons (server/demo_patrons.h); a patron is a MARC
// record whatever syntax was asked for.
TBERValue PresentPatron(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    const std::string marc = DemoPatronRecord(catalogue, id);
    if (marc.empty()) return TBERValue::Choice(2, DiagRec(14, "patron " + std::to_string(id) + " was deleted"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalOctets(kMarc21Oid, marc);
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace

const TDatabaseRoute* FindDatabaseRoute(const std::string& databaseName)
{
    static const std::map<std::string, TDatabaseRoute> routes = {
        {"DEFAULT-H", {SearchHoldings, PresentHoldings}},
        {"DEFAULT-P", {SearchDemoPatrons, PresentPatron}},
        {"DEFAULT-ITEMDEFAULTS", {SearchItemDefaults, PresentItemDefaults, true}},
        {"IR-EXTEND-1", {SearchKeptStateRecords, PresentKeptStateRecord, true}},  // kStateRecordsDatabase
        {"DEFAULT-LINKED", {SearchLinked, PresentLinked, true}},
        {"DEFAULT-REVERSEFRBR", {SearchReverseFRBR, PresentReverseFRBR, true}},
        {kHeadingsDatabase, {SearchHeadings, PresentHeading, true, HeadingProximity}},
        {kCheckOutLimitsDatabase, {SearchCheckOutLimits, PresentCheckOutLimit, true}},
        {kArchiveDatabase, {SearchArchive, PresentArchive, true}},
        {kDepositAccountDatabase, {SearchDepositTransactions, PresentDepositTransaction, true}},
        {"DEFAULT-LOST", {SearchLostDamaged, PresentLostDamaged, true}},
        {"DEFAULT-DAMAGED", {SearchLostDamaged, PresentLostDamaged, true}},
        {kItemBookingDatabase, {SearchItemBookings, PresentItemBooking, true}},
        {kItemUnitsDatabase, {SearchItemUnits, PresentItemUnits, true}},
        {kOfflineErrorsDatabase, {SearchOfflineErrors, PresentOfflineErrors, true}},
        {kOfflineWarningsDatabase, {SearchOfflineWarnings, PresentOfflineWarnings, true}},
        {"DEFAULT-ASR", {SearchStackRequests, PresentStackRequest, true, nullptr, SortStackRequests}},
        {"DEFAULT-ASREVENTS", {SearchStackEvents, PresentStackEvents, true}},
        // Acquisitions vendors and their job schedules: locked by use 12.
        {kVendorDatabase, {SearchVendorRecords, PresentVendorRecord}},
        {kSchedulerDatabase, {SearchSchedulerRecords, PresentSchedulerRecord}},
        {kSerialClaimsDatabase, {SearchSerialClaims, PresentSerialClaim, true}},
        {kAcqClaimsDatabase, {SearchAcqClaims, PresentAcqClaim, true}},
        {kAcqRemindersDatabase, {SearchAcqReminders, PresentAcqReminder, true, nullptr, SortAcqReminders}},
        {kSerialRemindersDatabase, {SearchSerialReminders, PresentSerialReminder, true, nullptr, SortSerialReminders}},
        // The expected and received issues of a holdings record (serials.h).
        {kSerialIssuesRoute, {SearchSerialIssues, PresentSerialIssue, true}},
        // Routing lists by holdings, by issue and by patron (serial_routing.h).
        {kSerialRoutingRoute, {SearchSerialRouting, PresentSerialRouting, true}},
        {kAbbreviationDatabase, {SearchAbbreviations, PresentAbbreviation, true, nullptr, SortAbbreviations}},
        {kPurchaseRequestsDatabase, {SearchPurchaseRequests, nullptr, true, nullptr, nullptr, PresentPurchaseRequest}},
        // Account records: the account search's use in the catalogue's database moves here.
        {kAccountRecordsRoute, {SearchAccountRecords, PresentAccountRecord}},
        // Purchase orders: locked on a single hit.
        {kOrdersDatabase, {SearchOrders, nullptr, false, nullptr, nullptr, PresentOrder}},
        // Order lines merged into one new order, never locked.
        {kMergeOrdersDatabase, {SearchMergeLines, PresentMergedOrder, true, nullptr, nullptr, nullptr, FinishMergeLines}},
        // Invoices: locked on a single hit; the orders offered for invoicing, one id per order or line.
        {kInvoicesDatabase, {SearchInvoices, PresentInvoice}},
        {kInvoicePOsDatabase, {SearchInvoicePOs, PresentInvoicePO, true, nullptr, nullptr, nullptr, FinishInvoicePOs}},
        // Vouchers: locked on a single hit by 7 = 1 or 7 = 2.
        {kVouchersDatabase, {SearchVouchers, PresentVoucher}},
        {kInvoicesForPaymentDatabase, {SearchInvoicesForPayment, PresentInvoicesForPayment, true}},
        // Credits: locked on a single hit by 7 = 1.
        {kCreditsDatabase, {SearchCredits, PresentCredit}},
        // Receipts of purchase orders: the order locked on a single hit.
        {kReceiptsDatabase, {SearchReceipts, PresentReceipt}},
        // The bill-to and ship-to libraries of an order, for its letter.
        {kLibraryInfoDatabase, {SearchLibraryInfo, PresentLibraryInfo, true}},
        // The stored publication patterns of the MARC editor and the pattern editor.
        {kSerialPatternDatabase, {SearchSerialPatterns, PresentSerialPattern, true}},
        // The acquisitions search: one database per record kind, built from the desks' tables.
        {kAcqSearchPODatabase, {SearchAcqPOHits, PresentAcqPOHit, true}},
        {kAcqSearchReceiptDatabase, {SearchAcqReceiptHits, PresentAcqReceiptHit, true}},
        {kAcqSearchInvoiceDatabase, {SearchAcqInvoiceHits, PresentAcqInvoiceHit, true}},
        {kAcqSearchPaymentDatabase, {SearchAcqPaymentHits, PresentAcqPaymentHit, true}},
        {kAcqSearchAccountDatabase, {SearchAcqAccountHits, PresentAcqAccountHit, true}},
        {kAcqSearchRequestDatabase, {SearchAcqRequestHits, PresentAcqRequestHit, true}},
        // The customer's titles waiting to be boxed, a title or one scanned copy.
        {kBoxTitlesDatabase, {SearchBoxTitles, PresentBoxTitle, true, nullptr, nullptr, nullptr, FinishBoxTitles}},
        // The customer's participant blocks: all, by participant, by day.
        {kBlockedParticipantsRoute, {SearchParticipantBlocks, PresentParticipantBlock, true}},
        // The customer's boxes and shipments: a box or shipment locked by its id.
        {kShippingDatabase, {SearchShipping, PresentShipping}},
        // A shipper's uninvoiced shipments as one new invoice, and its stored invoices.
        {kAddShipmentInvoiceDatabase,
         {SearchAddShipmentInvoice, PresentAddShipmentInvoice, true, nullptr, nullptr, nullptr,
          FinishAddShipmentInvoice}},
        {kShipmentInvoiceDatabase, {SearchShipmentInvoices, PresentShipmentInvoice, true}},
        // The EDIFACT tracker: one table, a database per kind of entry, searched by vendor.
        {kEdiInvoiceDatabase, {SearchEdiInvoices, PresentEdiTrackerEntry, true}},
        {kEdiOrderDatabase, {SearchEdiOrders, PresentEdiTrackerEntry, true}},
        {kEdiPrintOrderDatabase, {SearchEdiPrintOrders, PresentEdiTrackerEntry, true}},
        {kEdiMARCOrderDatabase, {SearchEdiMARCOrders, PresentEdiTrackerEntry, true}},
        {kEdiClaimDatabase, {SearchEdiClaims, PresentEdiTrackerEntry, true}},
        {kEdiPrintClaimDatabase, {SearchEdiPrintClaims, PresentEdiTrackerEntry, true}},
        {kEdiOrderResponseDatabase, {SearchEdiOrderResponses, PresentEdiTrackerEntry, true}},
        // The bulk serials view of a title, one database per page (bulk_serials.h).
        {"DEFAULT-BULK_EXPECTED", {SearchBulkExpected, PresentBulkSerials, true}},
        {"DEFAULT-BULK_RECEIVED", {SearchBulkReceived, PresentBulkSerials, true}},
        {"DEFAULT-BULK_BINDING", {SearchBulkBinding, PresentBulkSerials, true}},
        {"DEFAULT-BULK_CLAIM", {SearchBulkClaims, PresentSerialClaim, true}},
        // The acquisitions audit trail and transaction log, searched by their time stamps.
        {kAcqAuditDatabase, {SearchAcqAudit, PresentAcqAudit, true}},
        {kAcqTransLogDatabase, {SearchAcqTransLog, PresentAcqTransLog, true}},
        // The registration office's batch reminders: one record over the rows found.
        {kZunReminderDatabase,
         {SearchZunReminders, PresentZunReminders, true, nullptr, nullptr, nullptr, FinishZunReminders}},
    };
    const auto found = routes.find(Upper(databaseName));
    return found == routes.end() ? nullptr : &found->second;
}

TServerSession::TServerSession(TCatalogue& catalogue, const TParameterTable* parameters, TServerIdentity identity,
                               TFaultOptions faults, const TCannedReplies* canned)
    : catalogue_(catalogue), parameters_(parameters), canned_(canned), identity_(std::move(identity)),
      faults_(faults)
{
}

TServerSession::~TServerSession()
{
    // Check-outs waiting for this session's operator die with it, and the
    // end of the connection gives its records free.
    catalogue_.Circulation().EndSession(this);
    catalogue_.GetLocks().ReleaseAll(this);
}

TSessionReply TServerSession::Handle(const TBERValue& pdu)
{
    const int kind = pdu.GetChoice();
    const TBERValue& body = pdu.GetAlternative();
    if (kind == kClose) {
        TSessionReply reply;
        reply.Pdus.push_back(CloseRequest(kCloseFinished, "Close acknowledged"));
        reply.CloseConnection = true;
        return reply;
    }
    if (kind == kInitRequest) return HandleInit(body);
    if (kind == kAccessControlResponse)
        return pending_ == TPending::Question           ? HandleQuestionAnswer(body)
               : pending_ == TPending::DuplicateBarcode ? HandleDuplicateBarcodeAnswer(body)
               : pending_ == TPending::DuplicatePatron  ? HandleDuplicatePatronAnswer(body)
                                                        : HandleAccessControlResponse(body);
    if (!initialized_ || pending_ != TPending::None) {
        TSessionReply reply;
        reply.Pdus.push_back(CloseRequest(kCloseProtocolError, "The session is not initialized"));
        reply.CloseConnection = true;
        return reply;
    }
    TSessionReply reply;
    switch (kind) {
    case kSearchRequest:
        if (faults_.QuestionNumber > 0 && !questionAsked_) {
            // The search waits for the answer.
            questionAsked_ = true;
            pendingSearch_ = body;
            pending_ = TPending::Question;
            reply.Pdus.push_back(QuestionChallenge(faults_.QuestionNumber));
            break;
        }
        if (faults_.DuplicateBarcodes) {
            duplicateBarcode_ = DuplicateItemBarcodeOf(catalogue_, body);
            if (!duplicateBarcode_.empty()) {
                pendingSearch_ = body;
                pending_ = TPending::DuplicateBarcode;
                reply.Pdus.push_back(DuplicateItemChallenge(catalogue_, duplicateBarcode_));
                break;
            }
            duplicatePatron_ = DuplicatePatronBarcodeOf(catalogue_, body);
            if (!duplicatePatron_.empty()) {
                pendingSearch_ = body;
                pending_ = TPending::DuplicatePatron;
                reply.Pdus.push_back(DuplicatePatronChallenge(catalogue_, duplicatePatron_));
                break;
            }
        }
        reply.Pdus.push_back(Search(body));
        break;
    case kPresentRequest:
        reply.Pdus.push_back(Present(body));
        break;
    case kScanRequest:
        reply.Pdus.push_back(Scan(body));
        break;
    case kSortRequest:
        reply.Pdus.push_back(Sort(body));
        break;
    case kDeleteRequest:
        reply.Pdus.push_back(Delete(body));
        break;
    case kExtendedServicesRequest:
        if (SlotOf(body, 2).GetText() == kChangeLocationOid && SlotOf(body, 1).GetInt() == 1) {
            reply.Pdus.push_back(ChangeLocationResponse(parameters_, canned_, {user_, profile_}, body, location_));
            break;
        }
        reply.Pdus.push_back(
            ExtendedServicesResponse(catalogue_, parameters_, canned_, {user_, profile_, this, OnLog, location_}, body));
        break;
    case kPrivate: {
        const TBERValue& subsystem = SlotOf(body, 1);
        if (subsystem.IsPresent() && subsystem.GetChoice() == 3) {
            reply.Pdus.push_back(ParameterResponse(body));
            break;
        }
        if (subsystem.IsPresent() && subsystem.GetChoice() == 5) {
            // Lending and returning are the desk's own (circulation.h); the rest stays canned.
            const TBERValue* required = parameters_ ? parameters_->Find(0, kAdjustReasonParameter, profile_) : nullptr;
            TBERValue lent = catalogue_.Circulation().Handle(pdu, {this, user_, location_, IsFlagValue(required)});
            if (lent.IsPresent()) {
                reply.Pdus.push_back(std::move(lent));
                break;
            }
        }
        if (subsystem.IsPresent() && subsystem.GetChoice() == 4) {
            // Orders, order numbers and fund transfers are the order desk's
            // own (orders.h, order_numbers.h, fund_transfers.h).
            TBERValue numbered = OrderDeskReply(catalogue_, {this, user_, profile_, parameters_}, pdu);
            if (!numbered.IsPresent()) numbered = InvoiceDeskReply(catalogue_, {this, user_, profile_, parameters_}, pdu);
            if (!numbered.IsPresent()) numbered = PaymentDeskReply(catalogue_, {this, user_}, pdu);
            if (!numbered.IsPresent()) numbered = CreditDeskReply(catalogue_, {this, user_, profile_, parameters_}, pdu);
            // General parameter 156 of the profile: the customer database mode.
            const bool customerMode = IsFlagValue(parameters_ ? parameters_->Find(0, 156, profile_) : nullptr);
            if (!numbered.IsPresent()) numbered = ReceiptDeskReply(catalogue_, {this, user_, parameters_, customerMode}, pdu);
            if (!numbered.IsPresent()) numbered = OrderNumberReply(catalogue_, pdu);
            if (!numbered.IsPresent()) numbered = FundTransferReply(catalogue_, pdu, user_);
            if (!numbered.IsPresent()) numbered = ModifyAccountReply(catalogue_, pdu, {this, user_, OnLog});
            if (numbered.IsPresent()) {
                reply.Pdus.push_back(std::move(numbered));
                break;
            }
        }
        if (subsystem.IsPresent() && subsystem.GetChoice() == 7) {
            // Bulk copies first: their ids are apart from the single issues' (bulk_serials.h).
            TBERValue bulkIssues = BulkSerialsIssueReply(catalogue_, pdu);
            if (bulkIssues.IsPresent()) {
                reply.Pdus.push_back(std::move(bulkIssues));
                break;
            }
            // Serial issues (serials.h), then the serial reminders' requests (reminder_store.h).
            TBERValue issues = SerialIssueReply(catalogue_, parameters_, profile_, pdu);
            if (issues.IsPresent()) {
                reply.Pdus.push_back(std::move(issues));
                break;
            }
            TBERValue reminders = SerialReminderReply(catalogue_, pdu);
            if (reminders.IsPresent()) {
                reply.Pdus.push_back(std::move(reminders));
                break;
            }
            TBERValue routing = SerialRoutingReply(catalogue_, pdu);
            if (routing.IsPresent()) {
                reply.Pdus.push_back(std::move(routing));
                break;
            }
            TBERValue bulk = BulkSerialsReply(catalogue_, pdu);
            if (bulk.IsPresent()) {
                reply.Pdus.push_back(std::move(bulk));
                break;
            }
        }
        if (subsystem.IsPresent() && subsystem.GetChoice() == 6) {
            // Library symbols of records (library_symbols.h).
            TBERValue symbols = LibrarySymbolReply(catalogue_, parameters_, profile_, body);
            if (symbols.IsPresent()) {
                reply.Pdus.push_back(std::move(symbols));
                break;
            }
        }
        TBERValue answer = PrivateReply(canned_, body);
        if (answer.IsPresent()) {
            reply.Pdus.push_back(std::move(answer));
            break;
        }
        reply.Pdus.push_back(CloseRequest(kCloseProtocolError, "No reply for this private request"));
        reply.CloseConnection = true;
        break;
    }
    default:
        reply.Pdus.push_back(CloseRequest(kCloseProtocolError, "Unsupported request " + std::to_string(kind)));
        reply.CloseConnection = true;
        break;
    }
    return reply;
}

TSessionReply TServerSession::HandleInit(const TBERValue& request)
{
    initialized_ = false;
    pending_ = TPending::None;
    pendingSearch_.Clear();
    location_ = 0;
    resultSets_.clear();
    circulationSets_.clear();
    catalogue_.Circulation().EndSession(this);
    catalogue_.GetLocks().ReleaseAll(this);
    const TBERValue& identification = SlotOf(request, 5);
    std::string user, password;
    bool given = false;
    if (identification.IsPresent()) {
        if (identification.GetChoice() == -16) {
            user = SlotOf(identification.GetAlternative(), 1).GetText();
            password = SlotOf(identification.GetAlternative(), 2).GetText();
            given = true;
        } else if (identification.GetChoice() == -26) {
            const std::string& open = identification.GetAlternative().GetText();
            const size_t slash = open.find('/');
            user = open.substr(0, slash);
            password = slash == std::string::npos ? "" : open.substr(slash + 1);
            given = true;
        }
    }
    const std::string& options = SlotOf(request, 2).GetText();
    const bool accessControl = options.size() > 6 && options[6] == 'y';
    if (!given) {
        if (!accessControl) return FinishInit(request, false);
        pendingInit_ = request;
        pending_ = TPending::Login;
        TSessionReply reply;
        reply.Pdus.push_back(Challenge({{1, "User ID"}, {2, "Password"}}));
        return reply;
    }
    const std::optional<TUser> found = catalogue_.FindUser(user);
    if (!found || !VerifyPassword(password, found->PasswordHash)) return FinishInit(request, false);
    user_ = user;
    profile_ = found->Profile;
    if (found->MustChangePassword && accessControl) {
        pendingInit_ = request;
        pending_ = TPending::NewPassword;
        TSessionReply reply;
        reply.Pdus.push_back(Challenge({{2, "Old Password"}, {3, "New Password"}}));
        return reply;
    }
    return FinishInit(request, true);
}

TBERValue TServerSession::Challenge(const std::vector<std::pair<int, std::string>>& prompts)
{
    TBERValue units = TBERValue::SequenceOf();
    for (const auto& [type, text] : prompts) {
        TBERValue prompt = TBERValue::Sequence(bt::T130);
        prompt[0] = TBERValue::Integer(type);
        prompt[1] = TBERValue::Text(text);
        TBERValue unit = TBERValue::Sequence(bt::T133);
        unit[0] = TBERValue::Choice(1, std::move(prompt));
        unit[4] = TBERValue::Null();  // a response is required
        units.Items().push_back(std::move(unit));
    }
    TBERValue pdu = Apdu(kAccessControlRequest, bt::T139);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kPrompt1Oid, TBERValue::Choice(1, std::move(units)));
    pdu.GetAlternative()[1] = TBERValue::Choice(0, std::move(external));
    return pdu;
}

TSessionReply TServerSession::HandleAccessControlResponse(const TBERValue& response)
{
    TSessionReply reply;
    if (pending_ == TPending::None) {
        reply.Pdus.push_back(CloseRequest(kCloseProtocolError, "No challenge is open"));
        reply.CloseConnection = true;
        return reply;
    }
    const TBERValue request = std::move(pendingInit_);
    pendingInit_.Clear();
    const TPending pending = pending_;
    pending_ = TPending::None;
    std::map<int, std::string> answers;
    const TBERValue& challengeResponse = SlotOf(response, 1);
    if (challengeResponse.IsPresent() && challengeResponse.GetChoice() == 0) {
        const TBERValue& external = SlotOf(challengeResponse.GetAlternative(), 0);
        if (external.IsPresent() && external.GetDirectReference() == kPrompt1Oid && external.GetEncoding() == 0 &&
            !external.IsRawContent() && external.GetContent().GetChoice() == 2) {
            for (const TBERValue& unit : external.GetContent().GetAlternative().Items()) {
                const TBERValue& id = SlotOf(unit, 0);
                const TBERValue& answer = SlotOf(unit, 1);
                if (id.GetChoice() != 1 || answer.GetChoice() != 1) continue;
                answers[static_cast<int>(SlotOf(id.GetAlternative(), 0).GetInt())] = answer.GetAlternative().GetText();
            }
        }
    }
    if (pending == TPending::Login) {
        // Both prompts left blank: the guest, who may only read.
        if (answers[1].empty() && answers[2].empty()) {
            user_.clear();
            profile_ = kGuestProfile;
            return FinishInit(request, true);
        }
        const std::optional<TUser> found = catalogue_.FindUser(answers[1]);
        if (!found || !VerifyPassword(answers[2], found->PasswordHash)) return FinishInit(request, false);
        user_ = answers[1];
        profile_ = found->Profile;
        const std::string& options = SlotOf(request, 2).GetText();
        if (found->MustChangePassword && options.size() > 6 && options[6] == 'y') {
            pendingInit_ = request;
            pending_ = TPending::NewPassword;
            reply.Pdus.push_back(Challenge({{2, "Old Password"}, {3, "New Password"}}));
            return reply;
        }
        return FinishInit(request, true);
    }
    // A new password with the old one: empty answers (a cancelled challenge)
    // or a wrong old password refuse the login.
    const std::string& newPassword = answers[3];
    if (newPassword.empty() || !answers.count(2)) return FinishInit(request, false);
    std::optional<TUser> found = catalogue_.FindUser(user_);
    if (!found || !VerifyPassword(answers[2], found->PasswordHash)) return FinishInit(request, false);
    found->PasswordHash = HashPassword(newPassword);
    found->MustChangePassword = false;
    catalogue_.SetUser(*found);
    return FinishInit(request, true);
}

TSessionReply TServerSession::HandleDuplicateBarcodeAnswer(const TBERValue& answer)
{
    pending_ = TPending::None;
    const TBERValue search = std::move(pendingSearch_);
    pendingSearch_.Clear();
    duplicateChoice_ = ChosenDuplicateItem(catalogue_, duplicateBarcode_, answer);
    TSessionReply reply;
    reply.Pdus.push_back(Search(search));
    duplicateChoice_ = 0;
    return reply;
}

TSessionReply TServerSession::HandleDuplicatePatronAnswer(const TBERValue& answer)
{
    pending_ = TPending::None;
    TBERValue search = std::move(pendingSearch_);
    pendingSearch_.Clear();
    TSessionReply reply;
    reply.Pdus.push_back(Search(SearchForChosenPatron(catalogue_, duplicatePatron_, answer, std::move(search))));
    return reply;
}

TSessionReply TServerSession::HandleQuestionAnswer(const TBERValue& /*answer*/)
{
    // The stand-in takes any answer, a refusal too: the held search goes on.
    pending_ = TPending::None;
    const TBERValue search = std::move(pendingSearch_);
    pendingSearch_.Clear();
    TSessionReply reply;
    reply.Pdus.push_back(Search(search));
    return reply;
}

TSessionReply TServerSession::FinishInit(const TBERValue& request, bool granted)
{
    TSessionReply reply;
    TBERValue pdu = Apdu(kInitResponse, bt::T78);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string& versions = SlotOf(request, 1).GetText();
    static const int kVersions[] = {0, 1, 2};
    response[1] = TBERValue::Text(Bits(versions, kVersions, 3, 3), TTagKind::TTbBits);
    response[2] = TBERValue::Text(
        Bits(SlotOf(request, 2).GetText(), kGrantedOptions, std::size(kGrantedOptions), 15), TTagKind::TTbBits);
    const int64_t preferred = SlotOf(request, 3).GetInt();
    const int64_t exceptional = SlotOf(request, 4).GetInt();
    response[3] = TBERValue::Integer(preferred > 0 && preferred < kMessageSize ? preferred : kMessageSize);
    response[4] = TBERValue::Integer(exceptional > 0 && exceptional < kMessageSize ? exceptional : kMessageSize);
    response[5] = TBERValue::Integer(granted ? 1 : 0);
    response[6] = TBERValue::Text(identity_.ImplementationId, TTagKind::TTbPChar);
    response[7] = TBERValue::Text(identity_.ImplementationName, TTagKind::TTbPChar);
    response[8] = TBERValue::Text(identity_.ImplementationVersion, TTagKind::TTbPChar);
    TBERValue info = TBERValue::SequenceOf();
    if (granted) {
        if (parameters_)
            info.Items().push_back(OtherInformationExternal(
                TBERValue::ExternalValue(kParametersOid, parameters_->Payload(0, {}, profile_))));
    } else {
        TBERValue entry = TBERValue::Sequence(bt::T412);
        entry[0] = TBERValue::Choice(1, DefaultDiagnostic(1011, "Bad user name or password"));
        info.Items().push_back(OtherInformationExternal(
            TBERValue::ExternalValue(kDiagnosticFormatOid, TBERValue::SequenceOf({std::move(entry)}))));
        user_.clear();
        profile_.clear();
    }
    if (info.GetCount()) response[10] = std::move(info);
    initialized_ = granted;
    reply.Pdus.push_back(std::move(pdu));
    // A refused login may be retried on the same connection, a few times.
    if (granted) refusedLogins_ = 0;
    else reply.CloseConnection = ++refusedLogins_ >= kMaxRefusedLogins;
    return reply;
}

TRecordIds TServerSession::EvaluateTerm(const TBERValue& apt)
{
    bool all = false;
    const TTermQuery query = TermQuery(apt, all);
    // The search held back for a duplicate barcode: the chosen item's title alone.
    if (duplicateChoice_ != 0 && query.Use == kUseTitleOfItem && !route_) {
        if (duplicateChoice_ < 0) throw ESearchError(1, "the barcode " + duplicateBarcode_ + " names several items");
        return SearchItemTitle(catalogue_, std::to_string(duplicateChoice_), false, this, user_, kUseItemIdentifier);
    }
    if (IsItemSearchUse(query.Use) && !route_) {
        const std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
        const auto lock = attributes.find(7);
        const bool locking = lock != attributes.end() && lock->second == 1;
        if (query.Use != kUseTitleOfItem || locking)
            return SearchItemTitle(catalogue_, query.Term, locking, this, user_, query.Use);
    }
    // The lost and damaged databases find the item itself by its barcode.
    const bool itemRoute = route_ && (route_ == FindDatabaseRoute("DEFAULT-LOST") || route_ == FindDatabaseRoute("DEFAULT-DAMAGED"));
    // The stack requests find the requests for the item.
    const bool stackRoute = route_ && route_ == FindDatabaseRoute("DEFAULT-ASR");
    // The box titles find a waiting copy by its barcode.
    const bool boxRoute = route_ && route_ == FindDatabaseRoute(kBoxTitlesDatabase);
    if (query.Use == kUseTitleOfItem && !itemRoute && !stackRoute && !boxRoute) return catalogue_.Circulation().TitlesOfItem(query.Term);
    if (!route_ && IsHeadingLinkUse(query.Use)) {
        if (query.Use == kUseCrossReferences) crossReferences_ = CrossReferenceOrder(catalogue_, query.Term);
        return SearchHeadingLink(catalogue_, query);
    }
    // The filters a cross-reference search carries do not narrow its authorities.
    if (!route_ && !crossReferences_.empty()) {
        TRecordIds kept = crossReferences_;
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    // The ISSN register's families and abbreviated titles.
    if (!route_ && query.Use == kUseISSNFamily) return SearchISSNFamily(catalogue_, query.Term);
    if (!route_ && query.Use == kUseAbbreviatedTitle) return SearchAbbreviatedTitles(catalogue_, query);
    // A patron opened from the catalogue's database: "105:" and its id under use 12.
    if (!route_ && IsPatronKeyQuery(query)) route_ = FindDatabaseRoute("DEFAULT-P");
    if (!route_ && AnswersAsHoldings(query)) route_ = FindDatabaseRoute("DEFAULT-H");
    if (!route_ && query.Use == kUseAccountRecord) route_ = FindDatabaseRoute(kAccountRecordsRoute);
    if (!route_ && IsSerialIssueUse(query.Use)) route_ = FindDatabaseRoute(kSerialIssuesRoute);
    if (!route_ && IsSerialRoutingUse(query.Use)) route_ = FindDatabaseRoute(kSerialRoutingRoute);
    // An order's status type is read from the statuses of the parameters.
    if (route_ == FindDatabaseRoute(kOrdersDatabase) && query.Use == kUseOrderStatusType)
        return SearchOrdersOfStatusType(catalogue_, parameters_, query);
    TRecordIds found = route_ ? route_->Search(catalogue_, query)
                       : all  ? catalogue_.AllRecords()
                              : catalogue_.Search(query);
    const std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
    if (const auto lock = attributes.find(7);
        lock != attributes.end() &&
        (lock->second == 1 || (lock->second == 2 && route_ == FindDatabaseRoute(kVouchersDatabase))) &&
        !(route_ && route_->NoLocks))
        LockFound(query.Use, query, found);
    return found;
}

void TServerSession::LockFound(int use, const TTermQuery& query, const TRecordIds& found)
{
    // A vendor or a job schedule by its id.
    const bool vendor = route_ == FindDatabaseRoute(kVendorDatabase);
    if (vendor || route_ == FindDatabaseRoute(kSchedulerDatabase)) {
        if (found.empty() || use != kUseLocalNumber) return;
        std::string holder;
        const auto kind = vendor ? TRecordLocks::TKind::Vendor : TRecordLocks::TKind::Scheduler;
        if (!catalogue_.GetLocks().Lock(kind, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    if (route_ == FindDatabaseRoute(kOrdersDatabase) || route_ == FindDatabaseRoute(kInvoicesDatabase) ||
        route_ == FindDatabaseRoute(kReceiptsDatabase)) {
        if (found.size() > 1 && route_ == FindDatabaseRoute(kInvoicesDatabase)) invoiceLockPending_ = true;
        if (found.size() != 1) return;
        std::string holder;
        // A receipt is its order's: it takes the order's lock.
        const auto kind =
            route_ == FindDatabaseRoute(kInvoicesDatabase) ? TRecordLocks::TKind::Invoice : TRecordLocks::TKind::Order;
        if (!catalogue_.GetLocks().Lock(kind, found.front(), this, user_, holder))
            throw ESearchError(2, kind == TRecordLocks::TKind::Order
                                      ? OrderLockedText(catalogue_, found.front(), holder)
                                      : TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    if (route_ == FindDatabaseRoute(kVouchersDatabase) || route_ == FindDatabaseRoute(kCreditsDatabase)) {
        if (found.size() != 1) return;
        std::string holder;
        const auto kind = route_ == FindDatabaseRoute(kCreditsDatabase) ? TRecordLocks::TKind::Credit
                                                                         : TRecordLocks::TKind::Voucher;
        if (!catalogue_.GetLocks().Lock(kind, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    // A box or a shipment by its id (shipments.h).
    if (route_ == FindDatabaseRoute(kShippingDatabase)) {
        if (found.size() != 1) return;
        std::string holder;
        if (!catalogue_.GetLocks().Lock(TRecordLocks::TKind::Shipping, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    // A fund account by its id (account_desk.h).
    if (route_ == FindDatabaseRoute(kAccountRecordsRoute)) {
        if (found.size() != 1 || found.front() <= 0) return;
        std::string holder;
        if (!catalogue_.GetLocks().Lock(TRecordLocks::TKind::Account, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    const bool patron = route_ == FindDatabaseRoute("DEFAULT-P");
    if (found.empty() || (patron ? use != kUseLocalNumber : use != kUseBibId && use != kUseAuthId && use != kUseHoldingsId))
        return;
    // A title is locked as the record the search found (its 001 need not be
    // its number); holdings and patrons by the number in the term.
    const int64_t id = !patron && use != kUseHoldingsId ? found.front() : TrailingNumber(query.Term);
    if (id < 0) return;
    const auto kind = patron                 ? TRecordLocks::TKind::Patron
                      : use == kUseHoldingsId ? TRecordLocks::TKind::Holdings
                                              : TRecordLocks::TKind::Record;
    std::string holder;
    if (!catalogue_.GetLocks().Lock(kind, id, this, user_, holder))
        throw ESearchError(2, TRecordLocks::LockedText(id, holder));
}

TTermQuery TServerSession::TermQuery(const TBERValue& apt, bool& allRecords)
{
    allRecords = false;
    std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
    TTermQuery query;
    query.Term = TermText(SlotOf(apt, 1));
    if (attributes.count(1)) query.Use = attributes[1];
    const int relation = attributes.count(2) ? attributes[2] : 3;
    if (relation == 103) {
        allRecords = true;
        query.AllRecords = true;
        return query;
    }
    if (relation == 102) query.Relation = 3;  // relevance: every match, unranked
    else if (relation >= 1 && relation <= 5) query.Relation = relation;
    else throw ESearchError(117, std::to_string(relation));
    const int position = attributes.count(3) ? attributes[3] : 3;
    if (position == 1 || position == 2) query.FirstInField = true;
    else if (position != 3) throw ESearchError(119, std::to_string(position));
    const int structure = attributes.count(4) ? attributes[4] : 2;
    if (structure == 1 || structure == 3 || structure == 4 || structure == 5 || structure == 101 || structure == 100)
        query.Phrase = true;
    else if (structure != 2 && structure != 6 && structure != 105 && structure != 106)
        throw ESearchError(118, std::to_string(structure));
    const int truncation = attributes.count(5) ? attributes[5] : 100;
    switch (truncation) {
    case 1:
        query.RightTruncation = true;
        break;
    case 2:
        query.LeftTruncation = true;
        break;
    case 3:
        query.LeftTruncation = query.RightTruncation = true;
        break;
    case 100:
        break;
    case 101:
    case 104:
        // A trailing mask character is right truncation; others are not supported.
        while (!query.Term.empty() && (query.Term.back() == '#' || query.Term.back() == '?')) {
            query.Term.pop_back();
            query.RightTruncation = true;
        }
        if (query.Term.find_first_of("#?") != std::string::npos) throw ESearchError(120, std::to_string(truncation));
        break;
    default:
        throw ESearchError(120, std::to_string(truncation));
    }
    const int completeness = attributes.count(6) ? attributes[6] : 1;
    if (completeness == 2 || completeness == 3) query.CompleteField = true;
    else if (completeness != 1) throw ESearchError(122, std::to_string(completeness));
    query.ExactDiacritics = attributes.count(11) && attributes[11] == 2;
    return query;
}

// Proximity of two terms of one index, counted in words (known unit 2).
TRecordIds TServerSession::EvaluateProximity(const TBERValue& operation, int depth)
{
    const TBERValue& prox = SlotOf(operation, 2).GetAlternative();
    const bool exclusion = SlotOf(prox, 0).IsPresent() && SlotOf(prox, 0).GetInt() != 0;
    const TBERValue& unit = SlotOf(prox, 4);
    if (exclusion || !unit.IsPresent() || unit.GetChoice() != 1 || unit.GetAlternative().GetInt() != 2)
        throw ESearchError(129, "");
    const TBERValue& leftOperand = SlotOf(operation, 0);
    const TBERValue& rightOperand = SlotOf(operation, 1);
    auto termOf = [](const TBERValue& structure) -> const TBERValue* {
        if (!structure.IsPresent() || structure.GetChoice() != 0) return nullptr;
        const TBERValue& operand = structure.GetAlternative();
        return operand.GetChoice() == 102 ? &operand.GetAlternative() : nullptr;
    };
    const TBERValue* left = termOf(leftOperand);
    const TBERValue* right = termOf(rightOperand);
    if (!left || !right) throw ESearchError(129, "");
    bool allLeft = false, allRight = false;
    const TTermQuery leftQuery = TermQuery(*left, allLeft);
    const TTermQuery rightQuery = TermQuery(*right, allRight);
    if (allLeft || allRight) throw ESearchError(129, "");
    const TRecordIds candidates =
        Intersect(Evaluate(leftOperand, depth + 1), Evaluate(rightOperand, depth + 1));
    const int distance = static_cast<int>(SlotOf(prox, 1).GetInt());
    const int relation = static_cast<int>(SlotOf(prox, 3).GetInt());
    const bool ordered = SlotOf(prox, 2).GetInt() != 0;
    if (route_ && route_->Proximity)
        return route_->Proximity(catalogue_, leftQuery, rightQuery, distance, relation, ordered, candidates);
    return catalogue_.Proximity(leftQuery, rightQuery, distance, relation, ordered, candidates);
}

TRecordIds TServerSession::Evaluate(const TBERValue& structure, int depth)
{
    if (depth > kMaxQueryDepth || !structure.IsPresent()) throw ESearchError(108, "");
    if (structure.GetChoice() == 0) {
        const TBERValue& operand = structure.GetAlternative();
        switch (operand.GetChoice()) {
        case 102:
            return EvaluateTerm(operand.GetAlternative());
        case 31: {
            const auto found = resultSets_.find(operand.GetAlternative().GetText());
            if (found == resultSets_.end()) throw ESearchError(30, operand.GetAlternative().GetText());
            return found->second.Ids;
        }
        default:
            throw ESearchError(18, "");
        }
    }
    if (structure.GetChoice() != 1) throw ESearchError(108, "");
    const TBERValue& operation = structure.GetAlternative();
    if (SlotOf(operation, 2).GetChoice() == 3) return EvaluateProximity(operation, depth);
    const TRecordIds left = Evaluate(SlotOf(operation, 0), depth + 1);
    const TRecordIds right = Evaluate(SlotOf(operation, 1), depth + 1);
    switch (SlotOf(operation, 2).GetChoice()) {
    case 0:
        return Intersect(left, right);
    case 1:
        return Union(left, right);
    case 2:
        return Difference(left, right);
    default:
        throw ESearchError(129, "");
    }
}

TBERValue TServerSession::Records(const TResultSet& resultSet, size_t first, size_t count, const std::string& syntax,
                                  const std::string& elementSetName, int& returned)
{
    const TRecordIds& ids = resultSet.Ids;
    TBERValue list = TBERValue::SequenceOf();
    const bool marc = syntax.empty() || syntax == kMarc21Oid;
    const bool grs1 = syntax == kGRS1Oid;
    const std::optional<TElementSetName> set = grs1 ? ParseElementSetName(elementSetName) : std::nullopt;
    for (size_t i = first; i < first + count && i < ids.size(); ++i) {
        TBERValue named = TBERValue::Sequence(bt::T89);
        named[0] = TBERValue::Text(resultSet.Route ? resultSet.Database : kDatabaseName, TTagKind::TTbPChar);
        const int position = static_cast<int>(i + 1);
        if (resultSet.Route && faults_.Diag16Position == position && IsAcqSearchDatabase(Upper(resultSet.Database))) {
            named[1] = TBERValue::Choice(2, DiagRec(16, ""));
        } else if (resultSet.Route) {
            named[1] = resultSet.Route->PresentForProfile
                           ? resultSet.Route->PresentForProfile(catalogue_, ids[i], syntax, elementSetName,
                                                                parameters_, profile_)
                           : resultSet.Route->Present(catalogue_, ids[i], syntax, elementSetName);
        } else if (faults_.Diag16Position == position) {
            named[1] = TBERValue::Choice(2, DiagRec(16, ""));
        } else if ((grs1 || marc) && !catalogue_.HasRecord(ids[i])) {
            // Deleted since the search.
            named[1] = TBERValue::Choice(2, DiagRec(14, "record " + std::to_string(ids[i]) + " was deleted"));
        } else if (grs1 && !set) {
            named[1] = TBERValue::Choice(2, DiagRec(25, elementSetName));
        } else if (grs1) {
            TBERValue record = TBERValue::Sequence(bt::T68);
            TBERValue elements = OPACRecord(UnFRBRizedOr(catalogue_, ids[i], elementSetName),
                                            catalogue_.GetCopies(ids[i]), *set);
            if (set->Kind == TElementSetName::Brief || set->Kind == TElementSetName::Full) {
                AppendStoredRecordXml(catalogue_, ids[i], elements);
                MarkTitleInState(catalogue_, ids[i], elements);
                AppendDepositorStatus(catalogue_, ids[i], elements);
                MarkISSNFamily(catalogue_, ids[i], elements);
            }
            record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(elements));
            named[1] = TBERValue::Choice(1, std::move(record));
        } else if (!marc && syntax != kSutrsOid) {
            named[1] = TBERValue::Choice(2, DiagRec(239, syntax));
        } else {
            TBERValue record = TBERValue::Sequence(bt::T68);
            if (marc)
                record[0] = TBERValue::ExternalOctets(
                    kMarc21Oid,
                    PresentedAuthority(catalogue_, ids[i], UnFRBRizedOr(catalogue_, ids[i], elementSetName)));
            else
                record[0] = TBERValue::ExternalValue(
                    kSutrsOid, TBERValue::Text(catalogue_.GetRecordText(ids[i]), TTagKind::TTbPChar));
            named[1] = TBERValue::Choice(1, std::move(record));
        }
        list.Items().push_back(std::move(named));
    }
    returned = static_cast<int>(list.GetCount());
    return TBERValue::Choice(28, std::move(list));
}

TBERValue TServerSession::Search(const TBERValue& request)
{
    TBERValue pdu = Apdu(kSearchResponse, bt::T91);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string name = SlotOf(request, 5).GetText();
    const bool replace = SlotOf(request, 4).GetInt() != 0;
    // Routed by database name: the lending desk's databases (by their
    // suffix) here, the others through FindDatabaseRoute below.
    const TBERValue& databases = SlotOf(request, 6);
    const std::string database = databases.GetCount() ? databases[0].GetText() : std::string();
    if (TCirculation::IsCirculationDatabase(database)) return CirculationSearch(request, database);
    if (IsReadingRoomDatabase(database)) return ReadingRoomSearch(request, database);
    if (IsAgencyDatabase(database)) return AgencySearch(request, database);
    if (IsCustomerAccountFundDatabase(database))
        return PrecomputedSearch(request, [&](const TBERValue& structure) {
            return CustomerAccountFundRecords(catalogue_, database, structure, [&](const TBERValue& term) {
                bool all = false;
                return TermQuery(term, all);
            });
        });
    // The customer's binding lists, titles, eligible copies and invoices.
    if (IsBindingDatabase(database))
        return PrecomputedSearch(request, [&](const TBERValue& structure) {
            std::string sets = GenericName(SlotOf(request, 8));
            if (sets.empty()) sets = GenericName(SlotOf(request, 7));
            // A list opened for update (attribute 7 = 1) is locked for this session.
            bool lock = false;
            return BindingRecords(
                catalogue_, database, structure,
                [&](const TBERValue& term) {
                    const std::map<int, int> attributes = Attributes(SlotOf(term, 0));
                    if (const auto seven = attributes.find(7); seven != attributes.end() && seven->second == 1)
                        lock = true;
                    bool all = false;
                    return TermQuery(term, all);
                },
                sets, user_, OnLog, [&](int64_t id) {
                    std::string holder;
                    if (lock && !catalogue_.GetLocks().Lock(TRecordLocks::TKind::BindingList, id, this, user_, holder))
                        throw ESearchError(2, TRecordLocks::LockedText(id, holder));
                });
        });
    // A patron by its number on the catalogue's database (the catalogue opens
    // a patron it saved so): the patron information record, as the desk's
    // ":PATINFO" answers it, so the Patron Information window shows it.
    if (!FindDatabaseRoute(database) && IsPatronNumberQuery(request))
        return CirculationSearch(request, database + ":PATINFO");
    circulationSets_.erase(name);
    try {
        const auto existing = resultSets_.find(name);
        if (existing != resultSets_.end() && !replace) throw ESearchError(21, name);
        if (existing == resultSets_.end() && resultSets_.size() >= kMaxResultSets) throw ESearchError(112, "");
        const TBERValue& query = SlotOf(request, 10);
        if (!query.IsPresent() || (query.GetChoice() != 1 && query.GetChoice() != 101))
            throw ESearchError(107, std::to_string(query.GetChoice()));
        TResultSet set;
        set.Database = database;
        set.Route = route_ = FindDatabaseRoute(set.Database);
        if (!set.Route && !IsCatalogueDatabase(set.Database)) throw ESearchError(109, set.Database);
        struct TRouteReset {
            const TDatabaseRoute*& Route;
            ~TRouteReset() { Route = nullptr; }
        } reset{route_};
        crossReferences_.clear();
        invoiceLockPending_ = false;
        set.Ids = Evaluate(SlotOf(query.GetAlternative(), 1), 0);
        if (route_ && route_->Finish) set.Ids = route_->Finish(set.Ids);
        // An invoice number shared by vendors: the lock goes to the one the whole query found.
        if (invoiceLockPending_ && set.Ids.size() == 1) {
            invoiceLockPending_ = false;
            std::string holder;
            if (!catalogue_.GetLocks().Lock(TRecordLocks::TKind::Invoice, set.Ids.front(), this, user_, holder))
                throw ESearchError(2, TRecordLocks::LockedText(set.Ids.front(), holder));
        }
        set.Route = route_;  // a patron key moves the catalogue's search to the patrons
        // A cross-reference search keeps the searched authority first.
        if (!crossReferences_.empty()) {
            TRecordIds ordered;
            for (int64_t id : crossReferences_)
                if (std::binary_search(set.Ids.begin(), set.Ids.end(), id)) ordered.push_back(id);
            set.Ids = std::move(ordered);
            crossReferences_.clear();
        }
        const TRecordIds& ids = set.Ids;
        const int64_t small = SlotOf(request, 1).GetInt();
        const int64_t large = SlotOf(request, 2).GetInt();
        const int64_t medium = SlotOf(request, 3).GetInt();
        const int64_t count = static_cast<int64_t>(ids.size());
        int64_t piggyBack = 0;
        if (count <= small) piggyBack = count;
        else if (count < large) piggyBack = std::min(medium, count);
        piggyBack = std::clamp<int64_t>(piggyBack, 0, kMaxPresent);
        response[1] = TBERValue::Integer(count);
        response[4] = TBERValue::Integer(1);
        int returned = 0;
        if (piggyBack > 0) {
            const TBERValue& names = SlotOf(request, count <= small ? 7 : 8);
            response[7] = Records(set, 0, static_cast<size_t>(piggyBack), SlotOf(request, 9).GetText(),
                                  GenericName(names), returned);
            response[6] = TBERValue::Integer(0);
        }
        response[2] = TBERValue::Integer(returned);
        response[3] = TBERValue::Integer(returned + 1);
        resultSets_[name] = std::move(set);
    } catch (const ESearchError& e) {
        FailSearch(response, e);
        // A failed search leaves no result set of its name.
        if (replace || e.GetCondition() != 21) resultSets_.erase(name);
    }
    return pdu;
}

TBERValue TServerSession::CirculationRecords(const std::vector<TBERValue>& records, size_t first, size_t count,
                                             int& returned)
{
    TBERValue list = TBERValue::SequenceOf();
    for (size_t i = first; i < first + count && i < records.size(); ++i) list.Items().push_back(records[i]);
    returned = static_cast<int>(list.GetCount());
    return TBERValue::Choice(28, std::move(list));
}

TBERValue TServerSession::CirculationSearch(const TBERValue& request, const std::string& database)
{
    return PrecomputedSearch(request, [&](const TBERValue& structure) {
        // One attributes-plus-term: use and term.
        if (!structure.IsPresent() || structure.GetChoice() != 0 || structure.GetAlternative().GetChoice() != 102)
            throw ESearchError(108, "one term is searched on " + database);
        bool all = false;
        const TTermQuery term = TermQuery(structure.GetAlternative().GetAlternative(), all);
        return catalogue_.Circulation().Search(database, term.Use, term.Term);
    });
}

std::vector<std::pair<int, std::string>> TServerSession::JoinedTerms(const TBERValue& structure,
                                                                     const std::string& database, int joinedBy)
{
    std::vector<std::pair<int, std::string>> terms;
    std::function<void(const TBERValue&, int)> collect = [&](const TBERValue& node, int depth) {
        if (depth > kMaxQueryDepth || !node.IsPresent()) throw ESearchError(108, "");
        if (node.GetChoice() == 0 && node.GetAlternative().GetChoice() == 102) {
            bool all = false;
            const TTermQuery term = TermQuery(node.GetAlternative().GetAlternative(), all);
            terms.emplace_back(term.Use, term.Term);
            return;
        }
        if (node.GetChoice() != 1 || SlotOf(node.GetAlternative(), 2).GetChoice() != joinedBy)
            throw ESearchError(108, std::string(joinedBy == 0 ? "terms are ANDed on " : "terms are ORed on ") + database);
        collect(SlotOf(node.GetAlternative(), 0), depth + 1);
        collect(SlotOf(node.GetAlternative(), 1), depth + 1);
    };
    collect(structure, 0);
    return terms;
}

TBERValue TServerSession::ReadingRoomSearch(const TBERValue& request, const std::string& database)
{
    return PrecomputedSearch(request, [&](const TBERValue& structure) {
        return ReadingRoomRecords(catalogue_, parameters_, profile_, database, JoinedTerms(structure, database, 0));
    });
}

TBERValue TServerSession::AgencySearch(const TBERValue& request, const std::string& database)
{
    return PrecomputedSearch(request, [&](const TBERValue& structure) {
        return AgencyRecords(catalogue_, database, JoinedTerms(structure, database, 1), OnLog);
    });
}

TBERValue TServerSession::PrecomputedSearch(
    const TBERValue& request, const std::function<std::vector<TBERValue>(const TBERValue& structure)>& answer)
{
    TBERValue pdu = Apdu(kSearchResponse, bt::T91);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string name = SlotOf(request, 5).GetText();
    try {
        if (resultSets_.count(name) + circulationSets_.count(name) && SlotOf(request, 4).GetInt() == 0)
            throw ESearchError(21, name);
        if (!resultSets_.count(name) && !circulationSets_.count(name) &&
            resultSets_.size() + circulationSets_.size() >= kMaxResultSets)
            throw ESearchError(112, "");
        const TBERValue& query = SlotOf(request, 10);
        if (!query.IsPresent() || (query.GetChoice() != 1 && query.GetChoice() != 101))
            throw ESearchError(107, std::to_string(query.GetChoice()));
        std::vector<TBERValue> records = answer(SlotOf(query.GetAlternative(), 1));
        const int64_t count = static_cast<int64_t>(records.size());
        const int64_t small = SlotOf(request, 1).GetInt();
        const int64_t medium = SlotOf(request, 3).GetInt();
        const int64_t piggyBack = count <= small ? count : std::min(medium, count);
        response[1] = TBERValue::Integer(count);
        response[4] = TBERValue::Integer(1);
        int returned = 0;
        if (piggyBack > 0) {
            response[7] = CirculationRecords(records, 0, static_cast<size_t>(piggyBack), returned);
            response[6] = TBERValue::Integer(0);
        }
        response[2] = TBERValue::Integer(returned);
        response[3] = TBERValue::Integer(returned + 1);
        resultSets_.erase(name);
        circulationSets_[name] = std::move(records);
    } catch (const ESearchError& e) {
        FailSearch(response, e);
        if (e.GetCondition() != 21) circulationSets_.erase(name);
    }
    return pdu;
}

TBERValue TServerSession::Present(const TBERValue& request)
{
    TBERValue pdu = Apdu(kPresentResponse, bt::T92);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string name = SlotOf(request, 1).GetText();
    const int64_t start = SlotOf(request, 2).GetInt();
    const int64_t requested = SlotOf(request, 3).GetInt();
    auto fail = [&](int condition, const std::string& addInfo) {
        response[1] = TBERValue::Integer(0);
        response[2] = TBERValue::Integer(start > 0 ? start : 1);
        response[3] = TBERValue::Integer(5);
        response[4] = TBERValue::Choice(130, DefaultDiagnostic(condition, addInfo));
        return pdu;
    };
    if (const auto lent = circulationSets_.find(name); lent != circulationSets_.end()) {
        const int64_t size = static_cast<int64_t>(lent->second.size());
        if (start < 1 || requested < 0 || start > size) return fail(13, std::to_string(start));
        int returned = 0;
        response[4] = CirculationRecords(lent->second, static_cast<size_t>(start - 1),
                                         static_cast<size_t>(std::min<int64_t>(requested, kMaxPresent)), returned);
        response[1] = TBERValue::Integer(returned);
        response[2] = TBERValue::Integer(start + returned);
        response[3] = TBERValue::Integer(0);
        return pdu;
    }
    const auto found = resultSets_.find(name);
    if (found == resultSets_.end()) return fail(30, name);
    const TRecordIds& ids = found->second.Ids;
    if (start < 1 || requested < 0 || start > static_cast<int64_t>(ids.size()))
        return fail(13, std::to_string(start));
    const int64_t most = found->second.Route == FindDatabaseRoute(kReceiptsDatabase)
                             ? static_cast<int64_t>(kMostReceiptsPresented)
                             : kMaxPresent;
    const int64_t count = std::min<int64_t>({requested, most, static_cast<int64_t>(ids.size()) - start + 1});
    int returned = 0;
    // RecordComposition: simple element set names ([19]), the generic name.
    const TBERValue& composition = SlotOf(request, 4);
    const std::string elementSetName =
        composition.IsPresent() && composition.GetChoice() == 19 ? GenericName(composition.GetAlternative()) : "";
    response[4] = Records(found->second, static_cast<size_t>(start - 1), static_cast<size_t>(count), SlotOf(request, 5).GetText(),
                          elementSetName, returned);
    response[1] = TBERValue::Integer(returned);
    response[2] = TBERValue::Integer(start + returned);
    response[3] = TBERValue::Integer(0);
    return pdu;
}

TBERValue TServerSession::Scan(const TBERValue& request)
{
    TBERValue pdu = Apdu(kScanResponse, bt::T97);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    response[1] = TBERValue::Integer(0);
    try {
        const std::map<int, int> attributes = Attributes(SlotOf(SlotOf(request, 3), 0));
        const auto use = attributes.find(1);
        // The title-word abbreviations have their own list.
        if (use != attributes.end() && IsAbbreviationScanUse(use->second))
            AnswerAbbreviationScan(catalogue_, request, kMaxScanTerms, response);
        else if (IsStackRequestScan(request))
            AnswerStackRequestScan(catalogue_, request, kMaxScanTerms, response);
        else
            AnswerScan(catalogue_, request, kUseTitle, kMaxScanTerms, response);
    } catch (const ESearchError& e) {
        response[2] = TBERValue::Integer(6);
        response[3] = TBERValue::Integer(0);
        TBERValue listEntries = TBERValue::Sequence(bt::T96);
        listEntries[1] = TBERValue::SequenceOf({DiagRec(e.GetCondition(), e.GetAddInfo())});
        response[5] = std::move(listEntries);
    }
    return pdu;
}

TBERValue TServerSession::Sort(const TBERValue& request)
{
    TBERValue pdu = Apdu(kSortResponse, bt::T105);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    try {
        const TBERValue& inputs = SlotOf(request, 1);
        if (inputs.GetCount() != 1) throw ESearchError(230, std::to_string(inputs.GetCount()));
        const auto found = resultSets_.find(inputs[0].GetText());
        if (found == resultSets_.end()) throw ESearchError(30, inputs[0].GetText());
        const std::string output = SlotOf(request, 2).GetText();
        if (resultSets_.size() >= kMaxResultSets && !resultSets_.count(output)) throw ESearchError(112, "");
        TResultSet sorted = found->second;
        TRecordIds& ids = sorted.Ids;
        const TBERValue& keys = SlotOf(request, 3);
        if (keys.GetCount() == 0) throw ESearchError(207, "");
        const auto routeSort = sorted.Route ? sorted.Route->Sort : nullptr;
        // The first key is the major one: sort stably from the last key to the first.
        for (size_t k = keys.GetCount(); k-- > 0;) {
            const TBERValue& sortKey = keys[k];
            const TBERValue& element = SlotOf(sortKey, 0);
            if (element.GetChoice() != 1) throw ESearchError(207, "");
            const TBERValue& generic = element.GetAlternative();
            int use = 0;
            if (generic.GetChoice() == 2) {
                std::map<int, int> attributes = Attributes(SlotOf(generic.GetAlternative(), 1));
                use = attributes.count(1) ? attributes[1] : 0;
            } else if (generic.GetChoice() == 0) {
                const std::string& field = generic.GetAlternative().GetText();
                use = field == "title" || field == "ti" ? kUseTitle
                      : field == "author" || field == "au" ? kUseAuthor
                      : field == "date" || field == "year" ? kUseDate
                                                           : 0;
            }
            const int64_t relation = SlotOf(sortKey, 1).GetInt();
            if (relation != 0 && relation != 1) throw ESearchError(214, std::to_string(relation));
            if (routeSort) {
                ids = routeSort(catalogue_, ids, use, relation == 1);
                continue;
            }
            if (sorted.Route) throw ESearchError(207, std::to_string(use));
            if (IsRegisterSortUse(use)) {
                ids = SortRegisterRecords(catalogue_, ids, use, relation == 1);
                continue;
            }
            TSortKey key;
            if (use == kUseTitle) key = TSortKey::Title;
            else if (use == kUseAuthor || use == kUsePersonalName) key = TSortKey::Author;
            else if (use == kUseDate || use == 30) key = TSortKey::Date;
            else if (use == kUseCallNumber) key = TSortKey::CallNumber;
            else throw ESearchError(207, std::to_string(use));
            ids = catalogue_.Sort(ids, key, relation == 1);
        }
        if (faults_.SortStatus == kSortFailed) {
            response[1] = TBERValue::Integer(kSortFailed);
            response[2] = TBERValue::Integer(kSortSetNone);
            return pdu;
        }
        resultSets_[output] = std::move(sorted);
        response[1] = TBERValue::Integer(faults_.SortStatus == kSortPartial ? kSortPartial : 0);
    } catch (const ESearchError& e) {
        response[1] = TBERValue::Integer(2);
        response[3] = TBERValue::SequenceOf({DiagRec(e.GetCondition(), e.GetAddInfo())});
    }
    return pdu;
}

TBERValue TServerSession::Delete(const TBERValue& request)
{
    TBERValue pdu = Apdu(kDeleteResponse, bt::DeleteResultSetResponse);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    if (SlotOf(request, 1).GetInt() == 1) {  // all of the session's sets
        resultSets_.clear();
        circulationSets_.clear();
        response[1] = TBERValue::Integer(kDeleteSuccess);
        return pdu;
    }
    TBERValue statuses = TBERValue::SequenceOf();
    int failed = 0;
    int last = kDeleteSuccess;
    for (const TBERValue& name : SlotOf(request, 2).Items()) {
        last = resultSets_.erase(name.GetText()) + circulationSets_.erase(name.GetText()) ? kDeleteSuccess
                                                                                          : kDeleteNoSuchSet;
        if (last != kDeleteSuccess) ++failed;
        TBERValue status = TBERValue::Sequence(bt::ListStatus);
        status[0] = TBERValue::Text(name.GetText());
        status[1] = TBERValue::Integer(last);
        statuses.Items().push_back(std::move(status));
    }
    const size_t count = statuses.GetCount();
    response[1] = TBERValue::Integer(failed == 0 ? kDeleteSuccess : count == 1 ? last : kDeleteNotAll);
    if (count) response[2] = std::move(statuses);
    if (failed) response[3] = TBERValue::Integer(failed);
    return pdu;
}

TBERValue TServerSession::ParameterResponse(const TBERValue& request)
{
    // PrivatePDU: reference id, subsystem CHOICE; the parameters are subsystem 3, request [1].
    const TBERValue& subsystem = SlotOf(request, 1);
    TBERValue pdu = TBERValue::Choice(kPrivate, TBERValue::Sequence(bt::T490));
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    int kind = 0;
    std::vector<int> numbers;
    if (subsystem.GetChoice() == 3 && subsystem.GetAlternative().GetChoice() == 1) {
        const TBERValue& parameterRequest = subsystem.GetAlternative().GetAlternative();
        kind = static_cast<int>(SlotOf(parameterRequest, 0).GetInt());
        for (const TBERValue& number : SlotOf(parameterRequest, 2).Items())
            numbers.push_back(static_cast<int>(number.GetInt()));
    }
    TBERValue payload = parameters_ ? parameters_->Payload(kind, numbers, profile_) : TBERValue::Sequence(bt::T487);
    if (!payload.GetCount()) payload = TBERValue::Sequence(bt::T487);
    if (kind == 0 && location_ != 0) {
        // The user's location follows the change the server confirmed.
        const bool asked = numbers.empty() ||
                           std::find(numbers.begin(), numbers.end(), kUserLocationParameter) != numbers.end();
        if (!payload[2].IsPresent()) payload[2] = TBERValue::SequenceOf();
        TBERValue value =
            TBERValue::Choice(7, TBERValue::SequenceOf({TBERValue::Choice(1, TBERValue::Integer(location_))}));
        bool replaced = false;
        for (TBERValue& item : payload[2].Items())
            if (SlotOf(item, 0).GetInt() == kUserLocationParameter) {
                item[1] = value;
                replaced = true;
            }
        if (!replaced && asked) {
            TBERValue item = TBERValue::Sequence(bt::T486);
            item[0] = TBERValue::Integer(kUserLocationParameter);
            item[1] = std::move(value);
            payload[2].Items().push_back(std::move(item));
        }
    }
    // A profile with a vendor line of its own (the archive's depositors)
    // keeps that line.
    const bool ownVendors =
        parameters_ && !profile_.empty() &&
        std::any_of(parameters_->GetEntries().begin(), parameters_->GetEntries().end(), [&](const auto& entry) {
            return entry.Kind == 1 && entry.Number == kVendorsParameter && entry.Profile == profile_;
        });
    if (kind == 1 && parameters_ && !ownVendors &&
        (numbers.empty() || std::find(numbers.begin(), numbers.end(), kVendorsParameter) != numbers.end())) {
        // The vendor list is the vendors table as it is now (acq_vendors.h).
        if (!payload[2].IsPresent()) payload[2] = TBERValue::SequenceOf();
        auto& items = payload[2].Items();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const TBERValue& item) { return SlotOf(item, 0).GetInt() == kVendorsParameter; }),
                    items.end());
        TBERValue item = TBERValue::Sequence(bt::T486);
        item[0] = TBERValue::Integer(kVendorsParameter);
        item[1] = VendorsParameterValue(catalogue_);
        items.push_back(std::move(item));
    }
    // The fiscal years and accounts are the tables as they are now (acq_funds.h).
    if (kind == 1 && parameters_) AddFundParameters(catalogue_, numbers, payload[2]);
    if (!payload[0].IsPresent()) payload[0] = TBERValue::Integer(kind);
    response[1] = TBERValue::Choice(3, TBERValue::Choice(0, std::move(payload)));
    return pdu;
}

}  // namespace halvex::server
