/*
 * Builds the requests that find stack requests and turns the answers into display rows. One
 * filters manager serves both paths: a keyword search gets the filters as extra query subtrees, a
 * browse gets them folded into its start term. A browse keeps a single scan request and edits it
 * for each move, and the first entry of the last response anchors the next page. Start therefore
 * has to come before Page or JumpTo, which otherwise do nothing. Each answer passes through
 * HandleAnswer, which decides whether the rows are replaced.
 */
#include "client/circ/asr/asr_searches.h"

#include <cctype>

#include "client/circ/asr/asr_services.h"
#include "client/circ/circ_modules.h"
#include "client/organisation/locations.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Use attribute numbers of the filter leaves, one for each kind of filter; they are sent to the
// server as they stand.
enum : int {
    kUseReadingRoom = 6304, kUseClosedStack = 6305, kUseWayStation = 6306, kUseStatus = 6300,
    kUseRequestDate = 6301, kUseDeliveredDate = 6302, kUseDueDate = 6303, kUseScope = 6308,
};
enum : int { kAnd = 0, kOr = 1 };
// Choice tags of the alternatives a term can hold. WrapTerm carries the first two over into its
// package, and the third marks the package itself.
enum : int32_t { kTermGeneral = 45, kTermCharacterString = 216, kTermExternal = 219 };

// Makes one "attribute, term" condition. Attribute type 1 is the use attribute and type 2 the
// relation; with relation 0 no type 2 attribute is sent, which leaves the comparison to the
// server.
std::unique_ptr<TXarQueryNode> Leaf(int use, const std::string& term, int relation = 0)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// A missing side yields the other side unchanged, and two missing sides yield null. Callers can
// therefore start from an empty node and add to it in a loop without treating the first item
// separately.
std::unique_ptr<TXarQueryNode> Join(std::unique_ptr<TXarQueryNode> left, int op, std::unique_ptr<TXarQueryNode> right)
{
    if (!left) return right;
    if (!right) return left;
    return TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right));
}

// One leaf per entry in list order, joined left to right by OR.
template <class Entry>
std::unique_ptr<TXarQueryNode> ListNode(const IListPtr& list, int use, int32_t (Entry::*number)() const)
{
    // Stays null for a null list or one without usable entries, so the caller adds no condition.
    // Ids 12, 15 and 20 become (12 OR 15) OR 20.
    std::unique_ptr<TXarQueryNode> node;
    for (int i = 0; list && i < list->Count(); ++i)
        if (const auto entry = std::dynamic_pointer_cast<Entry>(list->GetItem(i)))
            node = Join(std::move(node), kOr, Leaf(use, std::to_string(((*entry).*number)())));
    return node;
}

// Relation 4 is "greater than or equal" and 2 is "less than or equal", so both end days are
// included. 1 to 15 March 2024 gives ">= 20240301 AND <= 20240315". A date of 0 leaves that side
// open, and two zeros give null. The time of day is dropped by the format.
std::unique_ptr<TXarQueryNode> DateNode(int use, TDateTime from, TDateTime to)
{
    std::unique_ptr<TXarQueryNode> node;
    if (from > 0) node = Leaf(use, FormatDateTime("yyyymmdd", from), 4);
    if (to > 0) node = Join(std::move(node), kAnd, Leaf(use, FormatDateTime("yyyymmdd", to), 2));
    return node;
}

// The scan counterpart of ListNode. It returns a sequence even when there are no entries, where
// ListNode returns null.
template <class Entry>
TBERValue NumberList(const IListPtr& list, int32_t (Entry::*number)() const)
{
    TBERValue values = TBERValue::SequenceOf();
    for (int i = 0; list && i < list->Count(); ++i)
        if (const auto entry = std::dynamic_pointer_cast<Entry>(list->GetItem(i)))
            values.Items().push_back(TBERValue::Integer(((*entry).*number)()));
    return values;
}

// Checks the OID as well as the choice tag, because an EXTERNAL term could also carry some other
// content. The tag is tested first, so the alternative is read as an external value only when it
// is one.
bool IsFilterTerm(const TBERValue& term)
{
    return term.IsPresent() && term.GetChoice() == kTermExternal &&
           term.GetAlternative().GetDirectReference() == kASRFilterTermOid;
}

TBERValue GeneralTerm(const std::string& text)
{
    return TBERValue::Choice(kTermGeneral, TBERValue::Text(text, TTagKind::TTbOctets));
}

}  // namespace

// ------------------------------------------------------------------ filters

void TASRSearchFiltersManager::Clear()
{
    // These are the "not set" values that HasFilters tests against: 0 for a date, but -1 for the
    // scope, since scope 0 is a real choice.
    readingRoomFilter_ = closedStackFilter_ = wayStationFilter_ = statusFilter_ = false;
    requestFrom_ = requestTo_ = deliveredFrom_ = deliveredTo_ = dueFrom_ = dueTo_ = 0;
    readingRooms_.reset();
    closedStacks_.reset();
    wayStations_.reset();
    statuses_.reset();
    scope_ = -1;
}

// A list filter counts as soon as its flag is on, even if its list is empty or null.
bool TASRSearchFiltersManager::HasFilters() const
{
    return readingRoomFilter_ || closedStackFilter_ || wayStationFilter_ || statusFilter_ || requestFrom_ != 0 ||
           requestTo_ != 0 || deliveredFrom_ != 0 || deliveredTo_ != 0 || dueFrom_ != 0 || dueTo_ != 0 ||
           scope_ != -1;
}

void TASRSearchFiltersManager::AddFiltersToQuery(TXarQuery& query)
{
    // One slot per filter; a slot stays null when its filter is off or yields no leaf, and is
    // skipped below. The leaves inside a list are alternatives, while the slots restrict each
    // other: rooms 3 and 4 with status 2 ask for (3 OR 4) AND 2.
    std::unique_ptr<TXarQueryNode> parts[8];
    if (readingRoomFilter_) parts[0] = ListNode<ILocation>(readingRooms_, kUseReadingRoom, &ILocation::GetId);
    if (closedStackFilter_) parts[1] = ListNode<ILocation>(closedStacks_, kUseClosedStack, &ILocation::GetId);
    if (wayStationFilter_) parts[2] = ListNode<ILocation>(wayStations_, kUseWayStation, &ILocation::GetId);
    if (statusFilter_) parts[3] = ListNode<IASRStatus>(statuses_, kUseStatus, &IASRStatus::GetCode);
    parts[4] = DateNode(kUseRequestDate, requestFrom_, requestTo_);
    parts[5] = DateNode(kUseDeliveredDate, deliveredFrom_, deliveredTo_);
    parts[6] = DateNode(kUseDueDate, dueFrom_, dueTo_);
    if (scope_ != -1) parts[7] = Leaf(kUseScope, std::to_string(scope_));
    for (auto& part : parts)
        if (part) query.AddNode(kAnd, std::move(part));
}

void TASRSearchFiltersManager::WrapTerm(TXarTerm& term)
{
    TBERValue& data = *term.GetData();
    // A term wrapped before goes back to its own value first, so it is
    // wrapped once.
    if (IsFilterTerm(data)) {
        // The inner term lives inside data, so it is copied out before data is overwritten.
        TBERValue inner = data.GetAlternative().GetContent()[0];
        data = std::move(inner);
    }
    // Tested after the unwrapping, so a term wrapped under earlier filters goes back to its plain
    // form once the filters are cleared.
    if (!HasFilters()) return;
    TBERValue filters = TBERValue::Sequence(bt::T124);
    // Element 0 holds the user's term. A term that is absent or of another alternative is replaced
    // by an empty general term, so the element is present whatever came in.
    const bool carried = data.IsPresent() && (data.GetChoice() == kTermGeneral || data.GetChoice() == kTermCharacterString);
    filters[0] = carried ? data : GeneralTerm("");
    if (readingRoomFilter_) filters[1] = NumberList<ILocation>(readingRooms_, &ILocation::GetId);
    if (closedStackFilter_) filters[2] = NumberList<ILocation>(closedStacks_, &ILocation::GetId);
    if (wayStationFilter_) filters[3] = NumberList<ILocation>(wayStations_, &ILocation::GetId);
    if (statusFilter_) filters[4] = NumberList<IASRStatus>(statuses_, &IASRStatus::GetCode);
    // The order here fixes the element positions: the request dates go to 5 and 6, the delivered
    // dates to 7 and 8, the due dates to 9 and 10. The scope follows at 11. Unset dates leave
    // their element untouched.
    const TDateTime dates[] = {requestFrom_, requestTo_, deliveredFrom_, deliveredTo_, dueFrom_, dueTo_};
    for (size_t i = 0; i < 6; ++i)
        if (dates[i] != 0) filters[5 + i] = es_detail::EncodeProtocolDateTime(dates[i]);
    if (scope_ != -1) filters[11] = TBERValue::Integer(scope_);
    data = TBERValue::Choice(kTermExternal, TBERValue::ExternalValue(kASRFilterTermOid, std::move(filters)));
}

// ------------------------------------------------------------------ keyword

void TASRKeywordSearch::Search(const std::string& term, int useAttribute, IASRSearchFiltersManager& filters)
{
    // Without a connection nothing is sent and search_ keeps its former value.
    TConnection* connection = StackConnection(connection_);
    if (!connection) return;
    search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), "DEFAULT-ASR");
    TXarSearchRequest& request = search_->GetSearchRequest();
    TXarQuery& query = request.GetQuery();
    // kUseFilterOnly searches by the filters alone, so the term is ignored and may be empty.
    if (useAttribute != kUseFilterOnly) {
        if (term.empty()) throw EASRSearchErrorMessage("NoSearchTerm");
        query.AddNode(kAnd, Leaf(useAttribute, term));
    }
    filters.AddFiltersToQuery(query);
    // The query has no root when the search is filter-only and no filter produced a node, for
    // instance when a list filter is on but its list is empty. Throwing here keeps an empty query
    // from being executed.
    if (!query.GetRoot()) throw EASRSearchErrorMessage("NoFilters");
    request.SetString(4, "B");
    request.SetString(5, GRS1RecordSyntax);
    // The present request gets the same element set and record syntax as the search request above,
    // so records fetched later have the same form as those that come with the search.
    search_->GetPresentRequest().SetElementSetName("B");
    search_->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search_->SetQueryText("stack_request");
    request.SetString(1, "stack_request");
    search_->SetWindowStart(1);
    search_->SetWindowCount(10);
    search_->Execute();
}

// ------------------------------------------------------------------ browse rows

std::shared_ptr<IASRBrowseRecord> TASRBrowseRecordFactory::CreateBrowseRecord(TASRBrowseRecord::TTexts texts)
{
    return std::make_shared<TASRBrowseRecord>(std::move(texts));
}

std::string ASRBrowseDueText(const std::string& value)
{
    const size_t size = value.size();
    // Only whole two-digit groups after the date are accepted, so 9, 11 or 13 digits come back
    // unchanged.
    if (size != 8 && size != 10 && size != 12 && size != 14) return value;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c))) return value;
    // Groups beyond the end of the text count as 0: "202403151430" gives hour 14, minute 30,
    // second 0. The size test above rules out half a group.
    const auto part = [&](size_t at) { return at + 2 <= size ? std::stoi(value.substr(at, 2)) : 0; };
    int year = std::stoi(value.substr(0, 4)), month = std::stoi(value.substr(4, 2)), day = std::stoi(value.substr(6, 2));
    TDateTime date = 0, time = 0;
    // Digits that form no real date or time, such as month 13, also return the text as it came.
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(part(8), part(10), part(12), 0, time)) return value;
    return FormatDateTime("c", date + time);
}

namespace {

// Turns a location number into its name. Text with other characters than digits and '-' gives an
// empty result, as does a lone "-" or a number too large for int, where std::stoi throws and the
// handler below catches it.
std::string BrowseLocationText(TConnection* connection, const std::string& value)
{
    if (value.empty()) return {};
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return {};
    try {
        return StackLocationName(connection, std::stoi(value));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

TASRBrowseRecordManager::TASRBrowseRecordManager(const TXarScanResponse& response, TConnection* connection)
    : records_(TStdTypedListFactory::CreateList<IASRBrowseRecord>())
{
    // Resolved once, so the location names of all rows come from the same connection.
    connection = StackConnection(connection);
    // The final dot belongs to the prefix, so what remains of a matching category is just the
    // field number, compared as a whole: "1" cannot be taken for "10".
    const std::string prefix = "1.2.840.10003.1.1000.24.";
    // Bounded by both the count the server reports and the entries really present, so a reported
    // count that is too high cannot read past the end. Null entries produce no row, so row and
    // entry indexes can differ.
    for (int i = 0; i < response.GetNumberOfEntriesReturned() && i < response.GetEntryCount(); ++i) {
        const TXarEntry* entry = response.GetEntry(i);
        if (!entry) continue;
        TASRBrowseRecord::TTexts texts;
        // Categories may come in any order. Unknown ones are ignored, a repeated one overwrites
        // the earlier text, and a missing one leaves its text empty.
        for (const auto& [category, value] : entry->GetInformation()) {
            if (category.rfind(prefix, 0) != 0) continue;
            const std::string suffix = category.substr(prefix.size());
            if (suffix == "2") texts.RequestId = value;
            else if (suffix == "9") texts.ItemBarcode = value;
            else if (suffix == "10") texts.Due = ASRBrowseDueText(value);
            else if (suffix == "11") texts.From = BrowseLocationText(connection, value);
            else if (suffix == "12") texts.To = BrowseLocationText(connection, value);
            else if (suffix == "13") texts.Status = ASRStatusName(std::atoi(value.c_str()));
            else if (suffix == "14") texts.Author = value;
            else if (suffix == "15") texts.Title = value;
            else if (suffix == "16") texts.PatronName = value;
            else if (suffix == "17") texts.PatronBarcode = value;
        }
        records_->Append(TASRBrowseRecordFactory::CreateBrowseRecord(std::move(texts)));
    }
}

// ------------------------------------------------------------------ browse

TASRBrowseSearch::TASRBrowseSearch(TConnection* connection) : connection_(connection) {}

// Defined here because the header only forward-declares the scan request and response, and the
// unique_ptr members need the complete types to delete them.
TASRBrowseSearch::~TASRBrowseSearch() = default;

void TASRBrowseSearch::Start(const std::string& term, int useAttribute, IASRSearchFiltersManagerPtr filters)
{
    if (term.empty()) throw EASRSearchErrorMessage("NoSearchTerm");
    term_ = term;
    use_ = useAttribute;
    // The manager is shared, not copied. It is consulted again on each Page and JumpTo, so filters
    // changed after Start take effect with the next move.
    filters_ = std::move(filters);
    TConnection* connection = StackConnection(connection_);
    if (!connection) return;
    request_ = std::make_unique<TXarScanRequest>(connection);
    request_->SetString(1, connection->GetDefaultDatabase() + "-ASR");
    TXarAttributesPlusTerm& start = request_->GetTerm();
    start.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use_));
    start.GetTerm().SetText(term_);
    // Wrapping comes after SetText because it packs the term's current value.
    if (filters_) filters_->WrapTerm(start.GetTerm());
    request_->SetInteger(2, 10);
    // Position 1 asks for the start term's place to be the first of the ten entries.
    request_->SetInteger(3, 1);
    request_->SetInteger(1, 0);
    Send();
}

// Moves by a number of entries, forward when positive and back when negative, counted from the
// first entry of the last response. Does nothing before a first response or when that response had
// no entries.
void TASRBrowseSearch::Page(int entries)
{
    if (!request_ || !response_ || response_->GetEntryCount() == 0) return;
    const TXarEntry* first = response_->GetEntry(0);
    if (!first || !first->GetTerm()) return;
    TXarAttributesPlusTerm& start = request_->GetTerm();
    // The entry's term is copied into the request before sending, because HandleAnswer destroys
    // the response that owns it.
    start.GetTerm().Assign(*first->GetTerm());
    start.GetAttributes().Clear();
    if (const TXarAttributeList* attributes = first->GetSuggestedAttributes()) start.GetAttributes().Assign(*attributes);
    // The attributes were cleared above, so if the entry suggests no use attribute the one given
    // to Start is put back; otherwise the scan would not name its index.
    if (!start.GetAttributes().FindByType(1)) start.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use_));
    // The old first entry is placed outside the new page. Page(10) gives position -9, so the page
    // starts ten entries after it; Page(-10) gives 11, so the page ends just before it.
    request_->SetInteger(3, 1 - entries);
    if (filters_) filters_->WrapTerm(start.GetTerm());
    request_->SetInteger(2, 10);
    Send();
}

void TASRBrowseSearch::JumpTo(const std::string& term)
{
    if (!request_) return;
    TXarAttributesPlusTerm& start = request_->GetTerm();
    // An empty term keeps the start term already in the request, so the list is fetched again from
    // there.
    if (!term.empty()) start.GetTerm().SetText(term);
    // "~" sorts after letters and digits in ASCII. Placing it tenth instead of first asks for the
    // entries leading up to it, which shows the end of the index rather than a page beyond it.
    request_->SetInteger(3, term == "~" ? 10 : 1);
    if (filters_) filters_->WrapTerm(start.GetTerm());
    request_->SetInteger(2, 10);
    Send();
}

void TASRBrowseSearch::Send()
{
    TConnection* connection = StackConnection(connection_);
    if (!connection || !request_) return;
    HandleAnswer(connection->SendRequest(*request_));
}

void TASRBrowseSearch::HandleAnswer(std::unique_ptr<TXarMessage> reply)
{
    // Reset first, so each early return below reports failure. A null reply or an error message
    // leaves the former response and rows in place, and the user can still page from them.
    succeeded_ = false;
    if (!reply || dynamic_cast<TXarError*>(reply.get())) return;
    auto* scan = dynamic_cast<TXarScanResponse*>(reply.get());
    if (!scan) {
        ui::MessageDlg("Internal error.  A " + reply->ClassName() + " PDU was received.  Please report this error.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // scan points to the same object as reply, so reply gives up ownership before response_ takes
    // it; otherwise the message would be deleted twice.
    reply.release();
    response_.reset(scan);
    const int status = response_->GetScanStatus();
    if (status == 0) {
        succeeded_ = true;
        // Rows are replaced only on status 0. On other statuses the old rows remain, although
        // response_ is already the new one and the next Page starts from it.
        records_ = std::make_shared<TASRBrowseRecordManager>(*response_, connection_);
    } else if (status == 6) {
        const TXarDiagRec* diagnostic = response_->GetDiagnosticCount() > 0 ? response_->GetDiagnostic(0) : nullptr;
        ui::MessageDlg(diagnostic ? diagnostic->GetMessage() : GetDataModuleMessage(ASRModuleTexts(), "ASRBrowseFailed"),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

}  // namespace halvex
