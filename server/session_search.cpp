/*
 * Turns search requests into result sets and renders the records they hold. Search picks a path by
 * database name: some databases go through PrecomputedSearch, which keeps finished records in
 * circulationSets_, while the others evaluate the query tree into record ids kept in resultSets_.
 * While the tree is evaluated, terms may change route_, crossReferences_ and invoiceLockPending_,
 * and Search reads them afterwards, so they are reset before each such evaluation. Evaluating a
 * term can also lock the record it finds for this session. A refused lock, like any unsupported
 * query, is thrown as ESearchError and becomes a diagnostic in the response.
 */
#include "server/session.h"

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
#include "server/session_internal.h"

namespace halvex::server {
namespace bt = ber_tables;

using namespace session_detail;

// Finds the ids for one term. The tests run in order and the first that returns wins, so the
// special uses must stay ahead of the general search at the end. Tests on !route_ apply while the
// query is still on the catalogue's own database. Some steps set route_ or crossReferences_, and
// that changes how later terms of the same query are evaluated.
TRecordIds TServerSession::EvaluateTerm(const TBERValue& apt)
{
    bool all = false;
    const TTermQuery query = TermQuery(apt, all);
    // The search held back for a duplicate barcode: the chosen item's title alone.
    if (duplicateChoice_ != 0 && query.Use == kUseTitleOfItem && !route_) {
        // A negative choice means the barcode is shared and no item has been chosen, so the search
        // is refused with a message. A positive choice is the item's id; it replaces the barcode
        // as the term, is searched under kUseItemIdentifier and takes no lock.
        if (duplicateChoice_ < 0) throw ESearchError(1, "the barcode " + duplicateBarcode_ + " names several items");
        return SearchItemTitle(catalogue_, std::to_string(duplicateChoice_), false, this, user_, kUseItemIdentifier);
    }
    if (IsItemSearchUse(query.Use) && !route_) {
        const std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
        // Attribute type 7 with value 1 asks for the record to be locked. A title-of-item search
        // without it does not return from this block and is answered by the circulation lookup
        // further down.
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
    // The three routes excluded here go on to their own Search with the same use. Elsewhere,
    // routed or not, the term is resolved to the titles of the item.
    if (query.Use == kUseTitleOfItem && !itemRoute && !stackRoute && !boxRoute) return catalogue_.Circulation().TitlesOfItem(query.Term);
    if (!route_ && IsHeadingLinkUse(query.Use)) {
        // The order is remembered for the rest of the query: later terms are answered from it, and
        // Search uses it to arrange the final set.
        if (query.Use == kUseCrossReferences) crossReferences_ = CrossReferenceOrder(catalogue_, query.Term);
        return SearchHeadingLink(catalogue_, query);
    }
    // The filters a cross-reference search carries do not narrow its authorities.
    if (!route_ && !crossReferences_.empty()) {
        // Returning the same authorities for a filter term means that ANDing it with the
        // cross-reference term removes nothing. The copy is sorted because the ids are later
        // looked up by binary search; crossReferences_ itself must keep its display order.
        TRecordIds kept = crossReferences_;
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    // The ISSN register's families and abbreviated titles.
    if (!route_ && query.Use == kUseISSNFamily) return SearchISSNFamily(catalogue_, query.Term);
    if (!route_ && query.Use == kUseAbbreviatedTitle) return SearchAbbreviatedTitles(catalogue_, query);
    // A patron opened from the catalogue's database: "105:" and its id under use 12.
    if (!route_ && IsPatronKeyQuery(query)) route_ = FindDatabaseRoute("DEFAULT-P");
    // Each of these lines needs route_ to be unset, so the first that matches decides. The new
    // route stays for the remaining terms and is copied into the result set by Search, so the
    // records are later presented by the same route that found them.
    if (!route_ && AnswersAsHoldings(query)) route_ = FindDatabaseRoute("DEFAULT-H");
    if (!route_ && query.Use == kUseAccountRecord) route_ = FindDatabaseRoute(kAccountRecordsRoute);
    if (!route_ && IsSerialIssueUse(query.Use)) route_ = FindDatabaseRoute(kSerialIssuesRoute);
    if (!route_ && IsSerialRoutingUse(query.Use)) route_ = FindDatabaseRoute(kSerialRoutingRoute);
    // An order's status type is read from the statuses of the parameters.
    if (route_ == FindDatabaseRoute(kOrdersDatabase) && query.Use == kUseOrderStatusType)
        return SearchOrdersOfStatusType(catalogue_, parameters_, query);
    // A route comes before the all-records case; it can tell such a query by the AllRecords flag
    // that TermQuery set.
    TRecordIds found = route_ ? route_->Search(catalogue_, query)
                       : all  ? catalogue_.AllRecords()
                              : catalogue_.Search(query);
    const std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
    // Value 1 asks for a lock on any route that allows locks, while value 2 counts only for the
    // vouchers. The lock is taken after the search, because LockFound needs the ids that were
    // found.
    if (const auto lock = attributes.find(7);
        lock != attributes.end() &&
        (lock->second == 1 || (lock->second == 2 && route_ == FindDatabaseRoute(kVouchersDatabase))) &&
        !(route_ && route_->NoLocks))
        LockFound(query.Use, query, found);
    return found;
}

// Takes the lock that fits the current route, with this session as the owner. Each group of routes
// has its own rule for when a lock applies. Where none applies the method returns quietly and the
// search still succeeds; a lock held elsewhere makes it throw, which fails the whole search.
void TServerSession::LockFound(int use, const TTermQuery& query, const TRecordIds& found)
{
    // A vendor or a job schedule by its id.
    const bool vendor = route_ == FindDatabaseRoute(kVendorDatabase);
    if (vendor || route_ == FindDatabaseRoute(kSchedulerDatabase)) {
        // Only a search by local number locks; a search by name or another use just lists the
        // records. An empty result has no front element, so it must leave here.
        if (found.empty() || use != kUseLocalNumber) return;
        std::string holder;
        const auto kind = vendor ? TRecordLocks::TKind::Vendor : TRecordLocks::TKind::Scheduler;
        if (!catalogue_.GetLocks().Lock(kind, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    if (route_ == FindDatabaseRoute(kOrdersDatabase) || route_ == FindDatabaseRoute(kInvoicesDatabase) ||
        route_ == FindDatabaseRoute(kReceiptsDatabase)) {
        // One invoice number can match several invoices before the other terms narrow the query.
        // The flag postpones the lock until Search knows the final set.
        if (found.size() > 1 && route_ == FindDatabaseRoute(kInvoicesDatabase)) invoiceLockPending_ = true;
        // With no match or several there is no single record to lock, so the search goes on
        // without one.
        if (found.size() != 1) return;
        std::string holder;
        // A receipt is its order's: it takes the order's lock.
        const auto kind =
            route_ == FindDatabaseRoute(kInvoicesDatabase) ? TRecordLocks::TKind::Invoice : TRecordLocks::TKind::Order;
        // Refused with the lock diagnostic: the order by its number, an
        // invoice by its id.
        if (!catalogue_.GetLocks().Lock(kind, found.front(), this, user_, holder)) {
            constexpr int kDiagRecordLocked = 1026, kPurchaseOrderRecord = 207, kInvoiceRecord = 204;
            const bool order = kind == TRecordLocks::TKind::Order;
            std::string shown = std::to_string(found.front());
            // The message for an order shows its order number, looked up in the database, in place
            // of the internal id. Invoices keep the id.
            if (order) catalogue_.WithDatabase([&](sqlite3* db) { shown = OrderNumberOf(db, found.front()); });
            throw ESearchError(kDiagRecordLocked,
                               catalogue_.GetLocks().LockInfo(kind, found.front(), shown,
                                                              order ? kPurchaseOrderRecord : kInvoiceRecord));
        }
        return;
    }
    if (route_ == FindDatabaseRoute(kVouchersDatabase) || route_ == FindDatabaseRoute(kCreditsDatabase)) {
        // As with orders, a lock is taken only when the term found exactly one record.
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
        // Ids of zero or below are presented without a lock; only a positive id is locked as an
        // account.
        if (found.size() != 1 || found.front() <= 0) return;
        std::string holder;
        if (!catalogue_.GetLocks().Lock(TRecordLocks::TKind::Account, found.front(), this, user_, holder))
            throw ESearchError(2, TRecordLocks::LockedText(found.front(), holder));
        return;
    }
    // What remains are patrons and the catalogue's own records. A patron is locked only when found
    // by local number, other records only when found by bibliographic, authority or holdings id.
    // Searches under other uses leave the records free for other sessions.
    const bool patron = route_ == FindDatabaseRoute("DEFAULT-P");
    if (found.empty() || (patron ? use != kUseLocalNumber : use != kUseBibId && use != kUseAuthId && use != kUseHoldingsId))
        return;
    // A title is locked as the record the search found (its 001 need not be
    // its number); holdings and patrons by the number in the term.
    const int64_t id = !patron && use != kUseHoldingsId ? found.front() : TrailingNumber(query.Term);
    // A negative number leaves the found record unlocked rather than failing the search.
    if (id < 0) return;
    // The kind must agree with the source of the id chosen above, since the same number may name a
    // patron, a holdings record and a title.
    const auto kind = patron                 ? TRecordLocks::TKind::Patron
                      : use == kUseHoldingsId ? TRecordLocks::TKind::Holdings
                                              : TRecordLocks::TKind::Record;
    std::string holder;
    if (!catalogue_.GetLocks().Lock(kind, id, this, user_, holder))
        throw ESearchError(2, TRecordLocks::LockedText(id, holder));
}

// Translates the attributes of one term into the form the search functions take. A missing
// attribute gets a default: relation 3, position 3, structure 2, truncation 100, completeness 1.
// An unsupported value throws the condition for its attribute type with the value as added
// information, so it is reported to the client instead of being ignored.
TTermQuery TServerSession::TermQuery(const TBERValue& apt, bool& allRecords)
{
    allRecords = false;
    std::map<int, int> attributes = Attributes(SlotOf(apt, 0));
    TTermQuery query;
    query.Term = TermText(SlotOf(apt, 1));
    if (attributes.count(1)) query.Use = attributes[1];
    const int relation = attributes.count(2) ? attributes[2] : 3;
    // Relation 103 matches every record whatever the term says. It returns before the remaining
    // attributes are read, so an unsupported position or truncation beside it is not refused.
    if (relation == 103) {
        allRecords = true;
        query.AllRecords = true;
        return query;
    }
    if (relation == 102) query.Relation = 3;  // relevance: every match, unranked
    else if (relation >= 1 && relation <= 5) query.Relation = relation;
    else throw ESearchError(117, std::to_string(relation));
    // First in field and first in subfield are treated alike; 3, any position, adds no
    // restriction.
    const int position = attributes.count(3) ? attributes[3] : 3;
    if (position == 1 || position == 2) query.FirstInField = true;
    else if (position != 3) throw ESearchError(119, std::to_string(position));
    // The first group of structures is matched as one phrase. The second group, the word and free
    // text forms, is accepted but leaves Phrase unset.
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
            // Strips the mask characters from the end one at a time: "comput##" becomes "comput"
            // with right truncation. A mask elsewhere, as in "wom#n", is still there after the
            // loop and is refused with condition 120.
            query.Term.pop_back();
            query.RightTruncation = true;
        }
        if (query.Term.find_first_of("#?") != std::string::npos) throw ESearchError(120, std::to_string(truncation));
        break;
    default:
        throw ESearchError(120, std::to_string(truncation));
    }
    const int completeness = attributes.count(6) ? attributes[6] : 1;
    // Values 2 and 3 both ask for the complete field; complete and incomplete subfield are not
    // told apart any further.
    if (completeness == 2 || completeness == 3) query.CompleteField = true;
    else if (completeness != 1) throw ESearchError(122, std::to_string(completeness));
    // Diacritics are compared exactly only for type 11 with value 2; a missing attribute or
    // another value leaves the flag off.
    query.ExactDiacritics = attributes.count(11) && attributes[11] == 2;
    return query;
}

// Proximity of two terms of one index, counted in words (known unit 2).
TRecordIds TServerSession::EvaluateProximity(const TBERValue& operation, int depth)
{
    // The slots of the proximity operator are exclusion, distance, ordered, relation and unit, in
    // that order. Exclusion and units other than words are refused before anything is searched.
    const TBERValue& prox = SlotOf(operation, 2).GetAlternative();
    const bool exclusion = SlotOf(prox, 0).IsPresent() && SlotOf(prox, 0).GetInt() != 0;
    const TBERValue& unit = SlotOf(prox, 4);
    if (exclusion || !unit.IsPresent() || unit.GetChoice() != 1 || unit.GetAlternative().GetInt() != 2)
        throw ESearchError(129, "");
    const TBERValue& leftOperand = SlotOf(operation, 0);
    const TBERValue& rightOperand = SlotOf(operation, 1);
    // Returns a pointer into the request, or null when the operand is not a plain term. Named sets
    // and nested operations carry no term whose word positions could be compared, so they end in
    // condition 129.
    auto termOf = [](const TBERValue& structure) -> const TBERValue* {
        if (!structure.IsPresent() || structure.GetChoice() != 0) return nullptr;
        const TBERValue& operand = structure.GetAlternative();
        return operand.GetChoice() == 102 ? &operand.GetAlternative() : nullptr;
    };
    const TBERValue* left = termOf(leftOperand);
    const TBERValue* right = termOf(rightOperand);
    if (!left || !right) throw ESearchError(129, "");
    bool allLeft = false, allRight = false;
    // The terms are parsed here for the word comparison, although evaluating the operands parses
    // them again. A term that matches all records has no position and is refused as well.
    const TTermQuery leftQuery = TermQuery(*left, allLeft);
    const TTermQuery rightQuery = TermQuery(*right, allRight);
    if (allLeft || allRight) throw ESearchError(129, "");
    // Only records that hold both terms can satisfy the proximity, so the position check is
    // limited to this intersection. The operands are evaluated before route_ is tested below,
    // because a term may have set the route.
    const TRecordIds candidates =
        Intersect(Evaluate(leftOperand, depth + 1), Evaluate(rightOperand, depth + 1));
    const int distance = static_cast<int>(SlotOf(prox, 1).GetInt());
    const int relation = static_cast<int>(SlotOf(prox, 3).GetInt());
    const bool ordered = SlotOf(prox, 2).GetInt() != 0;
    if (route_ && route_->Proximity)
        return route_->Proximity(catalogue_, leftQuery, rightQuery, distance, relation, ordered, candidates);
    return catalogue_.Proximity(leftQuery, rightQuery, distance, relation, ordered, candidates);
}

// Walks the query tree recursively and returns the ids it selects. Choice 0 is a single operand,
// choice 1 an operation on two subtrees. The depth limit stops a deeply nested query from
// exhausting the stack, and a missing subtree is reported as malformed with the same condition.
TRecordIds TServerSession::Evaluate(const TBERValue& structure, int depth)
{
    if (depth > kMaxQueryDepth || !structure.IsPresent()) throw ESearchError(108, "");
    if (structure.GetChoice() == 0) {
        const TBERValue& operand = structure.GetAlternative();
        switch (operand.GetChoice()) {
        case 102:
            return EvaluateTerm(operand.GetAlternative());
        case 31: {
            // A named set joins the query with the ids it had when it was stored. It is not
            // searched again, and its own route is not taken over.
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
    // Proximity is split off before the operands are evaluated, because it needs the two terms
    // themselves and not just their ids.
    if (SlotOf(operation, 2).GetChoice() == 3) return EvaluateProximity(operation, depth);
    // The left side must be evaluated first: a term there can set the route or the cross-reference
    // order that terms on the right depend on.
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

// Renders a window of a result set, with first counted from 0. Each id in the window yields one
// entry, and a record that cannot be shown gets a diagnostic as its entry, so the client can still
// match entries to positions. The number of entries comes back through returned.
TBERValue TServerSession::Records(const TResultSet& resultSet, size_t first, size_t count, const std::string& syntax,
                                  const std::string& elementSetName, int& returned)
{
    const TRecordIds& ids = resultSet.Ids;
    TBERValue list = TBERValue::SequenceOf();
    // A request without a preferred syntax is answered as MARC 21.
    const bool marc = syntax.empty() || syntax == kMarc21Oid;
    const bool grs1 = syntax == kGRS1Oid;
    // An element set name that cannot be parsed leaves this empty. That does not stop the
    // response: each GRS-1 record of the catalogue then carries condition 25.
    const std::optional<TElementSetName> set = grs1 ? ParseElementSetName(elementSetName) : std::nullopt;
    // A route that presents a run at once reads the records first.
    const bool run = resultSet.Route && resultSet.Route->PresentRun && !resultSet.Route->PresentForProfile;
    // Filled by a single call for the whole window, cut to the end of the set: first 8 and count 5
    // in a set of 10 give a run of 2 ids.
    std::vector<TBERValue> presented;
    if (run && first < ids.size())
        presented = resultSet.Route->PresentRun(
            catalogue_, std::span<const int64_t>(ids).subspan(first, std::min(count, ids.size() - first)), syntax,
            elementSetName);
    for (size_t i = first; i < first + count && i < ids.size(); ++i) {
        TBERValue named = TBERValue::Sequence(bt::T89);
        named[0] = TBERValue::Text(resultSet.Route ? resultSet.Database : kDatabaseName, TTagKind::TTbPChar);
        // Positions count from 1 over the whole set, not over the window, so the configured
        // diagnostic hits the same record however the client pages through the set.
        const int position = static_cast<int>(i + 1);
        if (resultSet.Route && faults_.Diag16Position == position && IsAcqSearchDatabase(Upper(resultSet.Database))) {
            named[1] = TBERValue::Choice(2, DiagRec(16, ""));
        } else if (run) {
            // The run starts at first, so its entries are indexed from there. PresentRun has to
            // return one entry per id, in the order of the ids, for this index to hold.
            named[1] = std::move(presented[i - first]);
        } else if (resultSet.Route) {
            // A route that depends on the profile is preferred over the plain one and also
            // receives the parameter table and the profile name.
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
            // The name the client sent goes back as added information.
            named[1] = TBERValue::Choice(2, DiagRec(25, elementSetName));
        } else if (grs1) {
            TBERValue record = TBERValue::Sequence(bt::T68);
            // The element set is known to be present here, because the branch above has taken the
            // case where it is not.
            TBERValue elements = OPACRecord(UnFRBRizedOr(catalogue_, ids[i], elementSetName),
                                            catalogue_.GetCopies(ids[i]), *set);
            // These additions belong to the brief and full sets only. They are added to the
            // finished elements before those are moved into the record.
            if (set->Kind == TElementSetName::Brief || set->Kind == TElementSetName::Full) {
                AppendStoredRecordXml(catalogue_, ids[i], elements);
                MarkTitleInState(catalogue_, ids[i], elements);
                AppendDepositorStatus(catalogue_, ids[i], elements);
                MarkISSNFamily(catalogue_, ids[i], elements);
            }
            record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(elements));
            named[1] = TBERValue::Choice(1, std::move(record));
        } else if (!marc && syntax != kSutrsOid) {
            // The syntax that was asked for is named in the diagnostic, so the client can fall
            // back to another one.
            named[1] = TBERValue::Choice(2, DiagRec(239, syntax));
        } else {
            TBERValue record = TBERValue::Sequence(bt::T68);
            // MARC data travels as octets, while the plain text syntax is wrapped as a text value
            // under its own object identifier.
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

// Chooses the path for the first database named, evaluates the query, optionally sends the first
// records along and stores the set. The tests on the database name come first and return at once,
// because those databases keep finished records instead of ids. The patron number test must stay
// ahead of the catalogue search, which would otherwise treat the number as a title search.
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
    // Only the first database name decides the path; a request without one gives an empty name,
    // which the checks below must accept or refuse.
    const std::string database = databases.GetCount() ? databases[0].GetText() : std::string();
    if (TCirculation::IsCirculationDatabase(database)) return CirculationSearch(request, database);
    if (IsReadingRoomDatabase(database)) return ReadingRoomSearch(request, database);
    if (IsAgencyDatabase(database)) return AgencySearch(request, database);
    if (IsCustomerAccountFundDatabase(database))
        return PrecomputedSearch(request, [&](const TBERValue& structure) {
            // The term parser is handed over as a callback because TermQuery belongs to the
            // session, while the records are built by a free function.
            return CustomerAccountFundRecords(catalogue_, database, structure, [&](const TBERValue& term) {
                bool all = false;
                return TermQuery(term, all);
            });
        });
    // The customer's binding lists, titles, eligible copies and invoices.
    if (IsBindingDatabase(database))
        return PrecomputedSearch(request, [&](const TBERValue& structure) {
            // The element set name for medium sets is preferred, with the one for small sets used
            // when it is empty.
            std::string sets = GenericName(SlotOf(request, 8));
            if (sets.empty()) sets = GenericName(SlotOf(request, 7));
            // A list opened for update (attribute 7 = 1) is locked for this session.
            bool lock = false;
            return BindingRecords(
                catalogue_, database, structure,
                [&](const TBERValue& term) {
                    // Looks for the lock request while the terms are being parsed and leaves it in
                    // a variable shared with the locking callback below. That callback therefore
                    // takes effect only if it is called after the term has been parsed.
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
    // A name should live in one map at a time. Present looks in circulationSets_ first, so an old
    // entry left there would hide the set this search is about to store.
    circulationSets_.erase(name);
    try {
        const auto existing = resultSets_.find(name);
        // Condition 21 refuses to overwrite a set when the client did not allow replacement. The
        // handler below relies on this number to keep the existing set.
        if (existing != resultSets_.end() && !replace) throw ESearchError(21, name);
        if (existing == resultSets_.end() && resultSets_.size() >= kMaxResultSets) throw ESearchError(112, "");
        const TBERValue& query = SlotOf(request, 10);
        // Types 1 and 101 carry the same kind of query tree, so both are evaluated in the same
        // way.
        if (!query.IsPresent() || (query.GetChoice() != 1 && query.GetChoice() != 101))
            throw ESearchError(107, std::to_string(query.GetChoice()));
        TResultSet set;
        set.Database = database;
        // The route is also kept in the session so that the term evaluation can consult it and
        // move the search to another database.
        set.Route = route_ = FindDatabaseRoute(set.Database);
        if (!set.Route && !IsCatalogueDatabase(set.Database)) throw ESearchError(109, set.Database);
        // Clears route_ on every way out of the try block, a thrown ESearchError included. The
        // pointer then does not outlast the search it was set for.
        struct TRouteReset {
            const TDatabaseRoute*& Route;
            ~TRouteReset() { Route = nullptr; }
        } reset{route_};
        // A search that failed halfway may have left these set; without the reset, its cross
        // references would answer the terms of this query.
        crossReferences_.clear();
        invoiceLockPending_ = false;
        set.Ids = Evaluate(SlotOf(query.GetAlternative(), 1), 0);
        // Some routes adjust the ids once the whole query is known. This runs before the invoice
        // lock and the count, so both see the final set.
        if (route_ && route_->Finish) set.Ids = route_->Finish(set.Ids);
        // An invoice number shared by vendors: the lock goes to the one the whole query found.
        if (invoiceLockPending_ && set.Ids.size() == 1) {
            // For example, a number shared by three vendors' invoices sets the flag, and a vendor
            // term ANDed with it leaves one invoice to lock. If several remain, none is locked.
            invoiceLockPending_ = false;
            std::string holder;
            if (!catalogue_.GetLocks().Lock(TRecordLocks::TKind::Invoice, set.Ids.front(), this, user_, holder))
                throw ESearchError(2, TRecordLocks::LockedText(set.Ids.front(), holder));
        }
        set.Route = route_;  // a patron key moves the catalogue's search to the patrons
        // A cross-reference search keeps the searched authority first.
        if (!crossReferences_.empty()) {
            // Puts the ids back into cross-reference order and drops those the rest of the query
            // removed: with the order 40, 12, 7 and the found set 7, 12, the result is 12, 7. The
            // binary search needs the found ids in ascending order.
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
        // Decides how many records travel with the search response. With bounds small 1, large 100
        // and medium 20, one hit is sent at once, 50 hits send 20, and 100 hits send none. The
        // clamp below turns a negative bound into zero and caps the number at kMaxPresent.
        if (count <= small) piggyBack = count;
        else if (count < large) piggyBack = std::min(medium, count);
        piggyBack = std::clamp<int64_t>(piggyBack, 0, kMaxPresent);
        response[1] = TBERValue::Integer(count);
        response[4] = TBERValue::Integer(1);
        int returned = 0;
        if (piggyBack > 0) {
            // Small and medium sets may name different element sets, so this test must match the
            // one that chose the number of records.
            const TBERValue& names = SlotOf(request, count <= small ? 7 : 8);
            response[7] = Records(set, 0, static_cast<size_t>(piggyBack), SlotOf(request, 9).GetText(),
                                  GenericName(names), returned);
            response[6] = TBERValue::Integer(0);
        }
        response[2] = TBERValue::Integer(returned);
        // The next position is 1 when nothing was sent along, which is where the client begins
        // with Present.
        response[3] = TBERValue::Integer(returned + 1);
        // Comes last because ids refers into the set and Records reads it; moving it earlier would
        // leave both looking at an emptied object.
        resultSets_[name] = std::move(set);
    } catch (const ESearchError& e) {
        // Condition 21 is the refusal to overwrite, so in that case the older set is kept. After
        // other failures the name is removed, so that a later Present cannot show the hits of an
        // earlier search as if they were new.
        FailSearch(response, e);
        // A failed search leaves no result set of its name.
        if (replace || e.GetCondition() != 21) resultSets_.erase(name);
    }
    return pdu;
}

// Copies the records, as the stored set must stay complete for later Present requests. A window
// reaching beyond the end is simply cut short.
TBERValue TServerSession::CirculationRecords(const std::vector<TBERValue>& records, size_t first, size_t count,
                                             int& returned)
{
    TBERValue list = TBERValue::SequenceOf();
    for (size_t i = first; i < first + count && i < records.size(); ++i) list.Items().push_back(records[i]);
    returned = static_cast<int>(list.GetCount());
    return TBERValue::Choice(28, std::move(list));
}

// Accepts a single term and no operators, because the circulation lookup takes one use and one
// text. Relation and truncation are still checked by TermQuery but are not passed on.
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

// Flattens a tree of terms joined by one operator into a list, from left to right. The value 0
// stands for AND and 1 for OR: with 0, (a AND b) AND c gives a, b, c, while an OR anywhere in the
// tree is refused.
std::vector<std::pair<int, std::string>> TServerSession::JoinedTerms(const TBERValue& structure,
                                                                     const std::string& database, int joinedBy)
{
    std::vector<std::pair<int, std::string>> terms;
    // Held in a std::function because the lambda calls itself by name. The depth limit is the same
    // as in Evaluate.
    std::function<void(const TBERValue&, int)> collect = [&](const TBERValue& node, int depth) {
        if (depth > kMaxQueryDepth || !node.IsPresent()) throw ESearchError(108, "");
        if (node.GetChoice() == 0 && node.GetAlternative().GetChoice() == 102) {
            bool all = false;
            const TTermQuery term = TermQuery(node.GetAlternative().GetAlternative(), all);
            // Keeps just the use and the text. The other attributes have been checked for support
            // by now, but they do not reach the caller.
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

// The terms narrow one another, so only AND is accepted between them.
TBERValue TServerSession::ReadingRoomSearch(const TBERValue& request, const std::string& database)
{
    return PrecomputedSearch(request, [&](const TBERValue& structure) {
        return ReadingRoomRecords(catalogue_, parameters_, profile_, database, JoinedTerms(structure, database, 0));
    });
}

// The terms are alternatives here, so they have to be joined by OR.
TBERValue TServerSession::AgencySearch(const TBERValue& request, const std::string& database)
{
    return PrecomputedSearch(request, [&](const TBERValue& structure) {
        return AgencyRecords(catalogue_, database, JoinedTerms(structure, database, 1), OnLog);
    });
}

// Runs the common frame of a search whose answer function returns finished records instead of ids:
// checks the name and query type, calls the function with the query tree and stores what it
// returns. An ESearchError from the function becomes the failure response, so the function does
// not build a response itself.
TBERValue TServerSession::PrecomputedSearch(
    const TBERValue& request, const std::function<std::vector<TBERValue>(const TBERValue& structure)>& answer)
{
    TBERValue pdu = Apdu(kSearchResponse, bt::T91);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string name = SlotOf(request, 5).GetText();
    try {
        // The name must be free in both maps unless replacement is allowed, because the client
        // sees a single space of set names.
        if (resultSets_.count(name) + circulationSets_.count(name) && SlotOf(request, 4).GetInt() == 0)
            throw ESearchError(21, name);
        // The limit covers both maps together and applies to new names only, so a full session can
        // still replace a set it has.
        if (!resultSets_.count(name) && !circulationSets_.count(name) &&
            resultSets_.size() + circulationSets_.size() >= kMaxResultSets)
            throw ESearchError(112, "");
        const TBERValue& query = SlotOf(request, 10);
        if (!query.IsPresent() || (query.GetChoice() != 1 && query.GetChoice() != 101))
            throw ESearchError(107, std::to_string(query.GetChoice()));
        // Nothing has been stored at this point, so an error thrown from here goes to the handler
        // with the maps unchanged.
        std::vector<TBERValue> records = answer(SlotOf(query.GetAlternative(), 1));
        const int64_t count = static_cast<int64_t>(records.size());
        const int64_t small = SlotOf(request, 1).GetInt();
        const int64_t medium = SlotOf(request, 3).GetInt();
        // With a small bound of 0, a medium number of 10 and 25 records, 10 are sent along; 4
        // records would be sent in full. A medium number of zero or below sends none.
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
        // Removes an id set of the same name, so that the name refers to the new records alone.
        resultSets_.erase(name);
        circulationSets_[name] = std::move(records);
    } catch (const ESearchError& e) {
        FailSearch(response, e);
        // As in Search, the refusal to overwrite keeps the existing set, while other failures
        // remove the circulation set of this name.
        if (e.GetCondition() != 21) circulationSets_.erase(name);
    }
    return pdu;
}

}  // namespace halvex::server
