/*
 * Runs the server side of one Z39.50 session: Handle takes a decoded request and returns the reply
 * PDUs together with a flag that tells the caller to drop the connection. HandleInit and
 * HandleAccessControlResponse work out who the user is, and both end in FinishInit, which opens
 * the session or refuses it. When the server has to ask the client something first, the waiting
 * request is kept in pendingInit_ or pendingSearch_ and pending_ says which answer is due. The
 * free functions build and read the BER trees, and FindDatabaseRoute maps a database name to the
 * functions that search and present it.
 */
#include "server/session.h"
#include "server/session_internal.h"

#include "server/scan_service.h"

#include <algorithm>
#include <cctype>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_library_info.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/customer/binding.h"
#include "server/customer/box_titles.h"
#include "server/customer/participant_blocks.h"
#include "server/customer/shipments.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/circulation/circulation.h"
#include "server/circulation/demo_patrons.h"
#include "server/circulation/patron_updates.h"
#include "server/catalogue/record_states.h"
#include "server/extended_services.h"
#include "server/catalogue/frbr_records.h"
#include "server/serials/archive_records.h"
#include "server/circulation/checkout_limits.h"
#include "server/catalogue/item_units.h"
#include "server/catalogue/heading_service.h"
#include "server/catalogue/holdings_records.h"
#include "server/item_records.h"
#include "server/catalogue/library_symbols.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/record_masking.h"
#include "server/catalogue/title_states.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/circulation/lost_damaged.h"
#include "server/circulation/item_bookings.h"
#include "server/catalogue/dup_barcode.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue/abbreviations.h"
#include "server/acquisitions/purchase_requests.h"
#include "server/acquisitions/order_numbers.h"
#include "server/acquisitions/account_desk.h"
#include "server/acquisitions/account_records.h"
#include "server/acquisitions/fund_transfers.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/invoices.h"
#include "server/acquisitions/payments.h"
#include "server/acquisitions/credits.h"
#include "server/acquisitions/receipts.h"
#include "server/catalogue/issn_family.h"
#include "server/catalogue/issn_register_sort.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/circulation/deposit_accounts.h"
#include "server/circulation/offline_transactions.h"

#include "server/circulation/agency_requests.h"
#include "server/circulation/stack_requests.h"
#include "server/circulation/stack_request_search.h"
#include "server/acquisitions/claim_store.h"
#include "server/serials/reminder_store.h"
#include "server/serials/serial_patterns.h"
#include "server/serials/serial_routing.h"
#include "server/serials/serials.h"
#include "server/serials/bulk_serials.h"
#include "server/catalogue/zun_reminders.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace session_detail {

// A general flag as the client reads it: the first value an integer other than 0.
bool IsFlagValue(const TBERValue* value)
{
    // Alternative 7 carries a list of values, and only its first entry counts. A null pointer, an
    // absent value, another alternative or an empty list all read as false, so callers can pass
    // the result of a parameter lookup without testing it first.
    if (!value || !value->IsPresent() || value->GetChoice() != 7) return false;
    const TBERValue& items = value->GetAlternative();
    if (items.GetCount() == 0) return false;
    const TBERValue& first = items[0];
    return first.GetChoice() == 1 && first.GetAlternative().GetInt() != 0;
}

// A record's octets; under element set "UF" a manifestation combined.
std::string UnFRBRizedOr(TCatalogue& catalogue, int64_t id, const std::string& elementSetName)
{
    return elementSetName == kUnFRBRizedElementSet ? UnFRBRizedRecord(catalogue, id) : catalogue.GetRecord(id);
}

// The new sequence has none of its slots filled yet. Callers reach it through GetAlternative() and
// set the slots by index; slot 0 is left for the reference id.
TBERValue Apdu(int tag, const TTagTable& table) { return TBERValue::Choice(tag, TBERValue::Sequence(table)); }

// Slot 2 is set only when there is text, so an empty addInfo leaves the element out instead of
// sending an empty string.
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
    // The negative choice number marks an alternative without a tag of its own: 16 is the
    // universal ASN.1 number of SEQUENCE, which is what DefaultDiagnostic builds.
    return TBERValue::Choice(-16, DefaultDiagnostic(condition, addInfo));
}

// Builds the PDU and nothing more. Ending the connection is a separate step: the caller also has
// to set CloseConnection in its reply.
TBERValue CloseRequest(int reason, const std::string& text)
{
    TBERValue pdu = Apdu(kClose, bt::T141);
    pdu.GetAlternative()[1] = TBERValue::Integer(reason);
    if (!text.empty()) pdu.GetAlternative()[2] = TBERValue::Text(text);
    return pdu;
}

// Wraps an external as one unit of an otherInfo list. Slot 0 stays unset and alternative 4 of slot
// 1 takes the external, which is moved in because payloads such as the parameter table can be
// large.
TBERValue OtherInformationExternal(TBERValue external)
{
    TBERValue unit = TBERValue::Sequence(bt::T71);
    unit[1] = TBERValue::Choice(4, std::move(external));
    return unit;
}

// The protocol wants a reference id echoed exactly when the client sent one, so an absent id
// leaves slot 0 of the response absent too. Both PDUs must keep the id in slot 0.
void CopyReferenceId(const TBERValue& request, TBERValue& response)
{
    if (SlotOf(request, 0).IsPresent()) response[0] = request[0];
}

// Negotiates a bit string written as 'y' and 'n': a bit is on only if the client asked for it and
// its position is in granted. The result always has the given length, whatever the length of the
// request. With granted {0, 1, 2} and length 3, a request of "ynyy" gives "yny" and a request of
// "y" gives "ynn". Positions beyond either string are skipped.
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

// Both lists must be sorted in ascending order, as std::set_intersection requires; the result is
// sorted as well, so it can be fed into a further Intersect, Union or Difference. Unsorted input
// would lose ids without any error.
TRecordIds Intersect(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Needs sorted input like Intersect. An id found in both lists comes out once as long as neither
// list repeats it: {1, 3} and {3, 5} give {1, 3, 5}.
TRecordIds Union(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The order of the arguments matters here: the result is what a holds and b does not, so {1, 3}
// without {3, 5} is {1}, while the reverse is {5}. Both must be sorted.
TRecordIds Difference(const TRecordIds& a, const TRecordIds& b)
{
    TRecordIds out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The attributes of an attribute list by type (1 use ... 6 completeness); 0 when absent.
std::map<int, int> Attributes(const TBERValue& list)
{
    // Each element holds its type in slot 1 and its value in slot 2. If a type is repeated, the
    // last value wins, because the map entry is overwritten.
    std::map<int, int> attributes;
    for (const TBERValue& element : list.Items()) {
        const int type = static_cast<int>(SlotOf(element, 1).GetInt());
        const TBERValue& value = SlotOf(element, 2);
        if (!value.IsPresent()) continue;
        // Alternative 121 is the one read as an integer. Any other form is refused instead of
        // skipped, since dropping it would run a different search from the one the client asked
        // for; the type goes back as additional information.
        if (value.GetChoice() != 121) throw ESearchError(123, std::to_string(type));
        attributes[type] = static_cast<int>(value.GetAlternative().GetInt());
    }
    return attributes;
}

// A search request for one term under the patron-number use (12105).
bool IsPatronNumberQuery(const TBERValue& searchRequest)
{
    // A null means the query is not a single term, for instance a combination of operands, and
    // such a query is never taken for a patron number.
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
    // Slot 0 is the tag type, slot 1 the tag value and slot 3 the content; slot 2 is left out.
    // Question 12 therefore travels as element (4, 1) with the text "12". The element list goes
    // into an external, and that into alternative 0 of the access control request's slot 1, the
    // same place where Challenge puts its prompts.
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
    // Zeroes the counts, the next position and the search status in one go. Slot 5 is the result
    // set status, where 3 means that no result set exists. The reference id in slot 0 is not
    // touched, so the caller can copy it before or after.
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
    // Eighteen digits always fit into an int64_t, so this limit keeps std::stoll from throwing on
    // a long term. Leading zeros count towards the limit. A term that ends in something other than
    // a digit, such as "4711a", gives -1.
    return digits.empty() || digits.size() > 18 ? -1 : std::stoll(digits);
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// bytes above 127 have where char is signed.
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
        // Collects the holdings of every title found, then sorts them and removes repeats. Titles
        // with holdings {9, 4} and {7} give {4, 7, 9}. The ascending order is what Intersect,
        // Union and Difference rely on.
        TRecordIds holdings;
        for (int64_t title : catalogue.Search(query))
            for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings) holdings.push_back(copy.Id);
        // The sort has to come before std::unique, which removes only neighbouring duplicates.
        std::sort(holdings.begin(), holdings.end());
        holdings.erase(std::unique(holdings.begin(), holdings.end()), holdings.end());
        return holdings;
    }
    // From here on only a record number is accepted; a use that no branch handles becomes a search
    // error naming that use.
    if (query.Use != kUseHoldingsId) throw ESearchError(114, std::to_string(query.Use));
    const int64_t id = TrailingNumber(query.Term);
    // A term without a number, or a number that belongs to no holdings record, is a search with no
    // hits and not an error.
    if (id < 0 || catalogue.TitleOfHoldings(id) < 0) return {};
    return {id};
}

// Returns alternative 1 with the record or alternative 2 with a diagnostic, so a failure concerns
// this one record and the caller gets a value to send in either case.
TBERValue PresentHoldings(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                          const std::string& elementSetName)
{
    // The id comes from an earlier search, and the record may have been deleted since; a negative
    // title is how that shows.
    const int64_t title = catalogue.TitleOfHoldings(id);
    if (title < 0) return TBERValue::Choice(2, DiagRec(14, "holdings record " + std::to_string(id) + " was deleted"));
    TTitleCopies copies = catalogue.GetCopies(title);
    // GetCopies returns the copies of the whole title, so both lists are cut down to this holdings
    // record. For a title with holdings 4 and 9, asking for 9 keeps holdings 9 and the items whose
    // Holdings is 9. Without the second line the items of 4 would appear in the record as well.
    std::erase_if(copies.Holdings, [&](const THoldingsCopy& h) { return h.Id != id; });
    std::erase_if(copies.Items, [&](const TItemCopy& item) { return item.Holdings != id; });
    TBERValue record = TBERValue::Sequence(bt::T68);
    if (syntax == kGRS1Oid) {
        const std::optional<TElementSetName> set = ParseElementSetName(elementSetName);
        if (!set) return TBERValue::Choice(2, DiagRec(25, elementSetName));
        TBERValue elements = OPACRecord(catalogue.GetRecord(title), copies, *set);
        // Must run before the next line, which moves the elements into the external and leaves
        // nothing here to mark.
        MarkArchivedTitle(catalogue, title, elements);
        record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(elements));
    } else if (syntax.empty() || syntax == kMarc21Oid) {
        // No syntax at all is treated like MARC 21. The test for an empty list guards the access
        // to the first element.
        record[0] = TBERValue::ExternalOctets(kMarc21Oid, copies.Holdings.empty() ? "" : copies.Holdings[0].Marc);
    } else {
        return TBERValue::Choice(2, DiagRec(239, syntax));
    }
    return TBERValue::Choice(1, std::move(record));
}

// "DEFAULT-P": the demo patrons (server/circulation/demo_patrons.h); a patron is a MARC
// record whatever syntax was asked for.
TBERValue PresentPatron(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    // An empty record stands for a patron that no longer exists. The two unnamed parameters are
    // there because the routing table needs the same signature for all its present functions.
    const std::string marc = DemoPatronRecord(catalogue, id);
    if (marc.empty()) return TBERValue::Choice(2, DiagRec(14, "patron " + std::to_string(id) + " was deleted"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalOctets(kMarc21Oid, marc);
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace session_detail

using namespace session_detail;

// Gives null for a name without a row. Otherwise the pointer leads into the static table, so it
// stays valid for later calls and must not be deleted.
const TDatabaseRoute* FindDatabaseRoute(const std::string& databaseName)
{
    // The table is built once, on the first call. The entries of a row go by position: search,
    // present, a flag, proximity, sort and then further present and finish functions. A nullptr
    // holds the place of a function the database lacks, as in the "DEFAULT-ASR" row, where it puts
    // SortStackRequests fifth instead of fourth. Entries left off at the end take their defaults.
    // Of two rows with the same name only one would be kept, without an error.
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
        {kVouchersDatabase, {SearchVouchers, PresentVoucher, false, nullptr, nullptr, nullptr, nullptr, PresentVouchers}},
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
    // Only the name asked for is raised to upper case, which makes "default-h" find "DEFAULT-H".
    // The keys are compared as written, so the name in a new row has to be in upper case or it can
    // never be found.
    const auto found = routes.find(Upper(databaseName));
    return found == routes.end() ? nullptr : &found->second;
}

// The parameter table may be null. The code here that reads it tests for that first, and then
// takes a flag as off or leaves the parameters out of the init response.
TServerSession::TServerSession(TCatalogue& catalogue, const TParameterTable* parameters, TServerIdentity identity,
                               TFaultOptions faults, const TCannedReplies* canned)
    : catalogue_(catalogue), parameters_(parameters), canned_(canned), identity_(std::move(identity)),
      faults_(faults)
{
}

// The address of the session is the key under which circulation and the lock table know it, so a
// session has to stay at one address while it holds check-outs or locks.
TServerSession::~TServerSession()
{
    // Check-outs waiting for this session's operator die with it, and the
    // end of the connection gives its records free.
    catalogue_.Circulation().EndSession(this);
    catalogue_.GetLocks().ReleaseAll(this);
}

// The dispatcher for all requests. It never closes anything itself: the caller sends the PDUs and
// then acts on CloseConnection.
TSessionReply TServerSession::Handle(const TBERValue& pdu)
{
    const int kind = pdu.GetChoice();
    const TBERValue& body = pdu.GetAlternative();
    // Close, init and access control responses are dealt with ahead of the check on initialized_
    // and pending_, because they must work before a login and while a challenge is open.
    if (kind == kClose) {
        TSessionReply reply;
        reply.Pdus.push_back(CloseRequest(kCloseFinished, "Close acknowledged"));
        reply.CloseConnection = true;
        return reply;
    }
    if (kind == kInitRequest) return HandleInit(body);
    // The response itself does not say which question it answers; pending_ does. With no challenge
    // open it also ends up in HandleAccessControlResponse, which then closes the connection.
    if (kind == kAccessControlResponse)
        return pending_ == TPending::Question           ? HandleQuestionAnswer(body)
               : pending_ == TPending::DuplicateBarcode ? HandleDuplicateBarcodeAnswer(body)
               : pending_ == TPending::DuplicatePatron  ? HandleDuplicatePatronAnswer(body)
                                                        : HandleAccessControlResponse(body);
    // Also refuses requests sent while a challenge is unanswered. There is room for one held
    // search only, and a second one would overwrite it.
    if (!initialized_ || pending_ != TPending::None) {
        TSessionReply reply;
        reply.Pdus.push_back(CloseRequest(kCloseProtocolError, "The session is not initialized"));
        reply.CloseConnection = true;
        return reply;
    }
    TSessionReply reply;
    switch (kind) {
    case kSearchRequest:
        // The question is put once for each session object: HandleInit does not reset
        // questionAsked_, so a new login on the same connection is not asked again.
        if (faults_.QuestionNumber > 0 && !questionAsked_) {
            // The search waits for the answer.
            questionAsked_ = true;
            // The search is stored by value because body refers into the caller's PDU, and the
            // answer arrives in a later call to Handle.
            pendingSearch_ = body;
            pending_ = TPending::Question;
            reply.Pdus.push_back(QuestionChallenge(faults_.QuestionNumber));
            break;
        }
        if (faults_.DuplicateBarcodes) {
            // An empty string means no duplicate. Items are looked at before patrons, and the
            // barcode stays in its member because the answer handler needs it to make sense of the
            // choice. When both come back empty the search runs at once.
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
        // Both slots have to match. A request with this OID but another function number goes on to
        // the general extended services below.
        if (SlotOf(body, 2).GetText() == kChangeLocationOid && SlotOf(body, 1).GetInt() == 1) {
            reply.Pdus.push_back(ChangeLocationResponse(parameters_, canned_, {user_, profile_}, body, location_));
            break;
        }
        reply.Pdus.push_back(
            ExtendedServicesResponse(catalogue_, parameters_, canned_, {user_, profile_, this, OnLog, location_}, body));
        break;
    case kPrivate: {
        // The alternative in slot 1 selects the subsystem. Apart from alternative 3, which is
        // always answered, the blocks below may decline by giving an absent value; control then
        // falls through to PrivateReply at the end.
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
            // Comes last among the serials functions and is not the same as BulkSerialsIssueReply,
            // which had its turn first. If this one declines too, the request goes to
            // PrivateReply.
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
        // Reached by subsystems without a block of their own and by requests that every desk
        // declined. If there is nothing here either, the session ends with a protocol error.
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

// Ends in one of two ways: FinishInit sends the init response now, or a challenge goes out and the
// init request waits in pendingInit_ until the client has answered.
TSessionReply TServerSession::HandleInit(const TBERValue& request)
{
    // An init on a live connection starts over, so result sets, location, waiting check-outs and
    // locks of the previous login must go before anyone new is let in. refusedLogins_ is left
    // alone on purpose of the limit in FinishInit, which has to count across repeated inits.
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
        // The structured form has the user in slot 1 and the password in slot 2. An identification
        // in a form other than this and the open string below counts as not given.
        if (identification.GetChoice() == -16) {
            user = SlotOf(identification.GetAlternative(), 1).GetText();
            password = SlotOf(identification.GetAlternative(), 2).GetText();
            given = true;
        } else if (identification.GetChoice() == -26) {
            const std::string& open = identification.GetAlternative().GetText();
            // The open form is split at the first slash, so "ann/x/y" is user "ann" with password
            // "x/y". Without a slash the whole text is the user and the password is empty.
            const size_t slash = open.find('/');
            user = open.substr(0, slash);
            password = slash == std::string::npos ? "" : open.substr(slash + 1);
            given = true;
        }
    }
    const std::string& options = SlotOf(request, 2).GetText();
    // Position 6 is the access control option of Z39.50. A client that does not offer it cannot be
    // sent a challenge, and a shorter string counts as not offering it.
    const bool accessControl = options.size() > 6 && options[6] == 'y';
    if (!given) {
        if (!accessControl) return FinishInit(request, false);
        // The request is kept because FinishInit still needs its reference id, versions, options
        // and message sizes once the answer is in.
        pendingInit_ = request;
        pending_ = TPending::Login;
        TSessionReply reply;
        reply.Pdus.push_back(Challenge({{1, "User ID"}, {2, "Password"}}));
        return reply;
    }
    const std::optional<TUser> found = catalogue_.FindUser(user);
    // An unknown user and a wrong password take the same path, so the client gets the same message
    // for both.
    if (!found || !VerifyPassword(password, found->PasswordHash)) return FinishInit(request, false);
    // Set before any challenge or FinishInit: the answer to a password change carries no user name
    // and is matched against user_, and FinishInit picks the parameters by profile_.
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

// Builds one unit for each prompt, pairing its type number with the text to show. The client sends
// the type number back with its answer, which is how HandleAccessControlResponse tells them apart:
// 1 is the user, 2 the password or old password, 3 the new password.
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
    // The request and pending_ are taken out and reset before anything is decided, because the
    // login branch may open a second challenge and store both anew. Clear() brings the moved-from
    // value back to a defined state.
    const TBERValue request = std::move(pendingInit_);
    pendingInit_.Clear();
    const TPending pending = pending_;
    pending_ = TPending::None;
    std::map<int, std::string> answers;
    const TBERValue& challengeResponse = SlotOf(response, 1);
    if (challengeResponse.IsPresent() && challengeResponse.GetChoice() == 0) {
        const TBERValue& external = SlotOf(challengeResponse.GetAlternative(), 0);
        // Reads only a decoded external under the prompt OID whose content is alternative 2, the
        // response; alternative 1 is the challenge that Challenge sends.
        if (external.IsPresent() && external.GetDirectReference() == kPrompt1Oid && external.GetEncoding() == 0 &&
            !external.IsRawContent() && external.GetContent().GetChoice() == 2) {
            for (const TBERValue& unit : external.GetContent().GetAlternative().Items()) {
                const TBERValue& id = SlotOf(unit, 0);
                const TBERValue& answer = SlotOf(unit, 1);
                // Keeps units that name their prompt by type number and answer with text. Type 2
                // with "abc" becomes answers[2] = "abc"; if a type is repeated the last answer
                // stays.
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
        // The options come from the held init request, as the access control response has none.
        // The same request is stored again for the second round.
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
    // The count(2) test asks whether the old password was answered at all, so it has to come
    // before any answers[2], which would create the entry. The reference to answers[3] stays
    // valid, since std::map does not move its entries.
    if (newPassword.empty() || !answers.count(2)) return FinishInit(request, false);
    // The user is read afresh, as the record may have changed while the challenge was open. This
    // is a local copy: the new hash and the cleared flag reach the catalogue only through SetUser
    // below.
    std::optional<TUser> found = catalogue_.FindUser(user_);
    if (!found || !VerifyPassword(answers[2], found->PasswordHash)) return FinishInit(request, false);
    found->PasswordHash = HashPassword(newPassword);
    found->MustChangePassword = false;
    catalogue_.SetUser(*found);
    return FinishInit(request, true);
}

// The choice is kept in duplicateChoice_ for the length of this one Search and then set back to 0,
// so that it cannot affect the next search. pending_ is reset first, which lets normal requests
// through again.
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

// Unlike the item case, the choice is not kept in a member: SearchForChosenPatron turns the held
// search into one for the chosen patron, and that is what runs.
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
    // Moved out and cleared so that the held search runs once and does not linger in the session.
    const TBERValue search = std::move(pendingSearch_);
    pendingSearch_.Clear();
    TSessionReply reply;
    reply.Pdus.push_back(Search(search));
    return reply;
}

// The common end of every login, granted or refused. The request must be the init request, never
// the access control response, since the values below are negotiated from it. When granted is
// true, user_ and profile_ must already be set.
TSessionReply TServerSession::FinishInit(const TBERValue& request, bool granted)
{
    TSessionReply reply;
    TBERValue pdu = Apdu(kInitResponse, bt::T78);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string& versions = SlotOf(request, 1).GetText();
    static const int kVersions[] = {0, 1, 2};
    // The answer is always three bits long, so a client asking for more versions is cut down to
    // these.
    response[1] = TBERValue::Text(Bits(versions, kVersions, 3, 3), TTagKind::TTbBits);
    response[2] = TBERValue::Text(
        Bits(SlotOf(request, 2).GetText(), kGrantedOptions, std::size(kGrantedOptions), 15), TTagKind::TTbBits);
    const int64_t preferred = SlotOf(request, 3).GetInt();
    const int64_t exceptional = SlotOf(request, 4).GetInt();
    // Takes the client's size when it lies between 1 and kMessageSize - 1, and otherwise
    // kMessageSize. Zero or a negative size therefore gets the server's own limit; the next line
    // does the same for exceptional records.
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
        // A login can be refused after its first step, when the password change fails and user_
        // and profile_ are already set. Clearing them keeps a refused session from carrying that
        // identity.
        user_.clear();
        profile_.clear();
    }
    // A granted login without a parameter table has nothing to add, and the slot then stays absent
    // instead of holding an empty list.
    if (info.GetCount()) response[10] = std::move(info);
    // From here Handle accepts searches and the other requests, or goes on rejecting them after a
    // refusal.
    initialized_ = granted;
    // The response reference points into pdu, so it must not be used after this move. The counter
    // below is raised before it is compared: with a limit of 3, two refusals leave the connection
    // open and the third closes it, while a granted login starts the count again.
    reply.Pdus.push_back(std::move(pdu));
    // A refused login may be retried on the same connection, a few times.
    if (granted) refusedLogins_ = 0;
    else reply.CloseConnection = ++refusedLogins_ >= kMaxRefusedLogins;
    return reply;
}

}  // namespace halvex::server
