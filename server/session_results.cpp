/*
 * Answers the client requests that work on result sets an earlier search left behind, and also the
 * index scan and the parameter request. Each method builds its response APDU, copies the reference
 * id and fills the slots by position, so errors travel back as diagnostics inside a normal
 * response. Two maps keyed by set name are shared with the search code: resultSets_ holds record
 * ids with their database route, and circulationSets_ holds records that are already built.
 * Presenting from the first renders records on demand, while presenting from the second only
 * copies a slice. Sorting reads and writes resultSets_ alone, and deleting works on both maps.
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

// Looks for the name among the ready-made circulation sets first, then among the id sets.
// Positions in the protocol count from 1 and the vectors from 0, hence the start - 1 handed on in
// both branches.
TBERValue TServerSession::Present(const TBERValue& request)
{
    TBERValue pdu = Apdu(kPresentResponse, bt::T92);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    const std::string name = SlotOf(request, 1).GetText();
    const int64_t start = SlotOf(request, 2).GetInt();
    const int64_t requested = SlotOf(request, 3).GetInt();
    // Fills the response as a failure with no records: status 5 and one diagnostic in the records
    // slot. A start below 1 is answered with next position 1, so the client does not get a
    // position that cannot exist.
    auto fail = [&](int condition, const std::string& addInfo) {
        response[1] = TBERValue::Integer(0);
        response[2] = TBERValue::Integer(start > 0 ? start : 1);
        response[3] = TBERValue::Integer(5);
        response[4] = TBERValue::Choice(130, DefaultDiagnostic(condition, addInfo));
        return pdu;
    };
    if (const auto lent = circulationSets_.find(name); lent != circulationSets_.end()) {
        const int64_t size = static_cast<int64_t>(lent->second.size());
        // An empty set fails here for any start, because start 1 is already beyond size 0. Asking
        // for zero records from a valid start is accepted and returns none.
        if (start < 1 || requested < 0 || start > size) return fail(13, std::to_string(start));
        int returned = 0;
        // CirculationRecords stops at the end of the set, so the request need not be trimmed
        // first. With 10 records, start 9 and 5 requested, it copies 2 and the next position
        // becomes 11.
        response[4] = CirculationRecords(lent->second, static_cast<size_t>(start - 1),
                                         static_cast<size_t>(std::min<int64_t>(requested, kMaxPresent)), returned);
        response[1] = TBERValue::Integer(returned);
        response[2] = TBERValue::Integer(start + returned);
        response[3] = TBERValue::Integer(0);
        return pdu;
    }
    const auto found = resultSets_.find(name);
    // Condition 30 tells the client that no set of this name exists in the session, for instance
    // after it was deleted.
    if (found == resultSets_.end()) return fail(30, name);
    const TRecordIds& ids = found->second.Ids;
    if (start < 1 || requested < 0 || start > static_cast<int64_t>(ids.size()))
        return fail(13, std::to_string(start));
    // Receipts have their own ceiling for one response; sets of other routes and of the catalogue
    // are held to kMaxPresent.
    const int64_t most = found->second.Route == FindDatabaseRoute(kReceiptsDatabase)
                             ? static_cast<int64_t>(kMostReceiptsPresented)
                             : kMaxPresent;
    // The last term is what remains from start to the end, start included: start 8 in a set of 10
    // leaves 3. The range test above keeps it at 1 or more, so the result is zero only when zero
    // records were requested.
    const int64_t count = std::min<int64_t>({requested, most, static_cast<int64_t>(ids.size()) - start + 1});
    int returned = 0;
    // RecordComposition: simple element set names ([19]), the generic name.
    const TBERValue& composition = SlotOf(request, 4);
    const std::string elementSetName =
        composition.IsPresent() && composition.GetChoice() == 19 ? GenericName(composition.GetAlternative()) : "";
    response[4] = Records(found->second, static_cast<size_t>(start - 1), static_cast<size_t>(count), SlotOf(request, 5).GetText(),
                          elementSetName, returned);
    response[1] = TBERValue::Integer(returned);
    // A record that cannot be shown still counts, since Records puts a diagnostic in its place.
    // The next position therefore stays in step with the ids of the set.
    response[2] = TBERValue::Integer(start + returned);
    response[3] = TBERValue::Integer(0);
    return pdu;
}

// Hands the request to one of three answering functions, which fill the response in place. The
// first test that matches wins, with AnswerScan taking what is left over.
TBERValue TServerSession::Scan(const TBERValue& request)
{
    TBERValue pdu = Apdu(kScanResponse, bt::T97);
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    response[1] = TBERValue::Integer(0);
    try {
        // The attributes come from the start term in slot 3. They are read inside the try block so
        // that an ESearchError raised on the way becomes a scan failure response too.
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
        // Scan status 6 means failure. The diagnostic does not get a slot of its own in the
        // response: it goes into the second slot of the entries structure, where scan clients look
        // for it.
        response[2] = TBERValue::Integer(6);
        response[3] = TBERValue::Integer(0);
        TBERValue listEntries = TBERValue::Sequence(bt::T96);
        listEntries[1] = TBERValue::SequenceOf({DiagRec(e.GetCondition(), e.GetAddInfo())});
        response[5] = std::move(listEntries);
    }
    return pdu;
}

// Sorts one id set by one or more keys and stores the result under the output name, which may be
// the input's own name. Errors are thrown as ESearchError and turned into a failure status at the
// end.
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
        // The limit applies only when the output is a new name. Writing over an existing set does
        // not grow the map, so that is still allowed when the session is full.
        if (resultSets_.size() >= kMaxResultSets && !resultSets_.count(output)) throw ESearchError(112, "");
        // Works on a copy, so the input set keeps its order if a later key is refused. The copy
        // also carries the route and database, which Present needs to render the sorted set.
        TResultSet sorted = found->second;
        TRecordIds& ids = sorted.Ids;
        const TBERValue& keys = SlotOf(request, 3);
        if (keys.GetCount() == 0) throw ESearchError(207, "");
        const auto routeSort = sorted.Route ? sorted.Route->Sort : nullptr;
        // The first key is the major one: sort stably from the last key to the first.
        for (size_t k = keys.GetCount(); k-- > 0;) {
            // With two keys the loop visits index 1, then 0. Each pass starts from the order the
            // last one left, so sorting by title and then by author gives titles in order within
            // an author. This holds only while the sorters keep equal records in their incoming
            // order.
            const TBERValue& sortKey = keys[k];
            const TBERValue& element = SlotOf(sortKey, 0);
            if (element.GetChoice() != 1) throw ESearchError(207, "");
            const TBERValue& generic = element.GetAlternative();
            // Stays 0 when the key names no use attribute or an unknown field. The choice of
            // sorter below then decides whether 0 can be sorted by.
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
            // Relation 0 is ascending and 1 descending; the frequency orders of the protocol are
            // refused with condition 214.
            if (relation != 0 && relation != 1) throw ESearchError(214, std::to_string(relation));
            // A database route sorts with its own function, which receives the use attribute as
            // sent. The catalogue's sort keys below do not apply to such ids.
            if (routeSort) {
                ids = routeSort(catalogue_, ids, use, relation == 1);
                continue;
            }
            // A route without a sorter must stop here, because its ids would otherwise be sorted
            // as if they were catalogue records.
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
        // Checked after the keys have been processed, so a bad key is still reported with its own
        // diagnostic. A configured failure returns before the store below and leaves the output
        // name as it was.
        if (faults_.SortStatus == kSortFailed) {
            response[1] = TBERValue::Integer(kSortFailed);
            response[2] = TBERValue::Integer(kSortSetNone);
            return pdu;
        }
        // Stored only once the sort is complete; a set already held under the output name is
        // replaced.
        resultSets_[output] = std::move(sorted);
        response[1] = TBERValue::Integer(faults_.SortStatus == kSortPartial ? kSortPartial : 0);
    } catch (const ESearchError& e) {
        // Status 2 is failure, with the diagnostic in slot 3. The session's sets are unchanged,
        // since the throws come before the store.
        response[1] = TBERValue::Integer(2);
        response[3] = TBERValue::SequenceOf({DiagRec(e.GetCondition(), e.GetAddInfo())});
    }
    return pdu;
}

// Deletes either the whole session's sets or a list of names, and reports a status for each name
// in the list.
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
        // Adding the two erase counts makes both maps be tried, and a hit in either one is a
        // success. A name repeated in the list succeeds the first time and is reported as missing
        // the second time.
        last = resultSets_.erase(name.GetText()) + circulationSets_.erase(name.GetText()) ? kDeleteSuccess
                                                                                          : kDeleteNoSuchSet;
        if (last != kDeleteSuccess) ++failed;
        TBERValue status = TBERValue::Sequence(bt::ListStatus);
        status[0] = TBERValue::Text(name.GetText());
        status[1] = TBERValue::Integer(last);
        statuses.Items().push_back(std::move(status));
    }
    const size_t count = statuses.GetCount();
    // A single name that fails reports its own status; with several names a failure becomes
    // kDeleteNotAll. Three names with one unknown give kDeleteNotAll and a count of 1 in slot 3.
    // An empty list succeeds and carries no status list.
    response[1] = TBERValue::Integer(failed == 0 ? kDeleteSuccess : count == 1 ? last : kDeleteNotAll);
    if (count) response[2] = std::move(statuses);
    if (failed) response[3] = TBERValue::Integer(failed);
    return pdu;
}

// Starts from the stored parameter table and then overlays values that change while the server
// runs: the user's location for kind 0, vendors and funds for kind 1. The overlays go in last so
// that they win over the stored entries.
TBERValue TServerSession::ParameterResponse(const TBERValue& request)
{
    // PrivatePDU: reference id, subsystem CHOICE; the parameters are subsystem 3, request [1].
    const TBERValue& subsystem = SlotOf(request, 1);
    TBERValue pdu = TBERValue::Choice(kPrivate, TBERValue::Sequence(bt::T490));
    TBERValue& response = pdu.GetAlternative();
    CopyReferenceId(request, response);
    // A request for another subsystem leaves kind 0 and no numbers, and so is answered like a
    // request for the whole of kind 0.
    int kind = 0;
    std::vector<int> numbers;
    if (subsystem.GetChoice() == 3 && subsystem.GetAlternative().GetChoice() == 1) {
        const TBERValue& parameterRequest = subsystem.GetAlternative().GetAlternative();
        kind = static_cast<int>(SlotOf(parameterRequest, 0).GetInt());
        for (const TBERValue& number : SlotOf(parameterRequest, 2).Items())
            numbers.push_back(static_cast<int>(number.GetInt()));
    }
    TBERValue payload = parameters_ ? parameters_->Payload(kind, numbers, profile_) : TBERValue::Sequence(bt::T487);
    // A payload without slots is replaced by an empty sequence of the right type, because the code
    // below reads and writes its slots by index.
    if (!payload.GetCount()) payload = TBERValue::Sequence(bt::T487);
    if (kind == 0 && location_ != 0) {
        // The user's location follows the change the server confirmed.
        const bool asked = numbers.empty() ||
                           std::find(numbers.begin(), numbers.end(), kUserLocationParameter) != numbers.end();
        if (!payload[2].IsPresent()) payload[2] = TBERValue::SequenceOf();
        TBERValue value =
            TBERValue::Choice(7, TBERValue::SequenceOf({TBERValue::Choice(1, TBERValue::Integer(location_))}));
        // A location entry already in the payload is overwritten even if it was not asked for by
        // number. A new entry is added only when it was asked for, and an empty number list counts
        // as asking for everything.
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
            // The profile must match exactly; a vendor line stored for another profile does not
            // keep the live list from being used.
            return entry.Kind == 1 && entry.Number == kVendorsParameter && entry.Profile == profile_;
        });
    if (kind == 1 && parameters_ && !ownVendors &&
        (numbers.empty() || std::find(numbers.begin(), numbers.end(), kVendorsParameter) != numbers.end())) {
        // The vendor list is the vendors table as it is now (acq_vendors.h).
        if (!payload[2].IsPresent()) payload[2] = TBERValue::SequenceOf();
        // Stored vendor entries are removed before the live one is appended, so the client gets
        // the parameter once.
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
    // Alternative 3 is the same subsystem the request used; inside it, 0 marks the response where
    // the request carried 1.
    response[1] = TBERValue::Choice(3, TBERValue::Choice(0, std::move(payload)));
    return pdu;
}

}  // namespace halvex::server
