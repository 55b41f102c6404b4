/*
 * Turns the filter of a reminders window into search terms, and those terms into a search that is
 * ready to run. The two query functions read the same filter but honour different fields, and the
 * order in which they add terms matters, because the first term alone settles PrivateSet.
 * CreateReminderSearch puts that first term in the search's simple term, ANDs the later ones to
 * it, and lets PrivateSet decide whether the attribute set and record syntax are sent.
 */
#include "client/acqz/reminders/reminders_manager.h"

#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"

namespace halvex {

namespace {

constexpr int kUseReminderType = 5052, kUseReminderLocation = 5053, kUseReminderDate = 5054;
constexpr int kUseReminderOrder = 5055, kUseReminderLine = 5056, kUseReminderVendor = 5057;
constexpr int kUseReminderOrderType = 5062, kUseReminderHoldings = 12104, kUseAnyReminder = 1016;
constexpr int kReminderAtLeast = 4, kReminderAtMost = 2;

// -1 means unset, while 0 is a real value: ReminderType 0 goes out as "0". The emptiness test has
// to come before the push_back, since only a number in first place sets PrivateSet.
void AddNumber(TReminderQuery& query, int use, int32_t value)
{
    if (value == -1) return;
    if (query.Terms.empty()) query.PrivateSet = true;
    query.Terms.push_back({use, 0, std::to_string(value)});
}

// FromDate alone decides whether both terms are added. Dates leave PrivateSet as it is, and a
// number after them no longer sets it: two dates followed by vendor 130 keep it false.
void AddDates(TReminderQuery& query, const TRemindersManager& filter)
{
    if (filter.FromDate == kNoReminderDate) return;
    query.Terms.push_back({kUseReminderDate, kReminderAtLeast, FormatDateTime("yyyymmdd", filter.FromDate)});
    query.Terms.push_back({kUseReminderDate, kReminderAtMost, FormatDateTime("yyyymmdd", filter.ToDate)});
}

}  // namespace

TReminderQuery AcquisitionReminderQuery(const TRemindersManager& filter)
{
    TReminderQuery query;
    if (filter.Module == -1) return query;
    AddNumber(query, kUseReminderType, filter.ReminderType);
    AddNumber(query, kUseReminderLocation, filter.LocationId);
    AddDates(query, filter);
    AddNumber(query, kUseReminderOrder, filter.PurchaseOrderId);
    AddNumber(query, kUseReminderLine, filter.OrderLineId);
    AddNumber(query, kUseReminderVendor, filter.VendorId);
    AddNumber(query, kUseReminderOrderType, filter.OrderType);
    return query;
}

TReminderQuery SerialReminderQuery(const TRemindersManager& filter)
{
    TReminderQuery query;
    // Tested before Module, so holdings 77 gives its single term even when Module is -1, and the
    // other fields are then ignored.
    if (filter.HoldingsId != -1) {
        AddNumber(query, kUseReminderHoldings, filter.HoldingsId);
        return query;
    }
    if (filter.Module == -1) return query;
    AddNumber(query, kUseReminderType, filter.ReminderType);
    AddNumber(query, kUseReminderLocation, filter.LocationId);
    AddDates(query, filter);
    AddNumber(query, kUseReminderVendor, filter.VendorId);
    return query;
}

TAPISearchPtr CreateReminderSearch(ISearchConnectionPtr connection, const char* database, const TReminderQuery& query,
                                   const char* syntax, const char* resultSetName)
{
    const TReminderTerm none{kUseAnyReminder, 0, ""};
    const TReminderTerm& first = query.Terms.empty() ? none : query.Terms.front();
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(std::move(connection), database, kReminderPresentCount, first.Use, first.Text);
    TXarSearchRequest& request = search->GetSearchRequest();
    if (first.Relation != 0)
        request.GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, first.Relation));
    for (size_t i = 1; i < query.Terms.size(); ++i) {
        const TReminderTerm& term = query.Terms[i];
        TXarAttributesPlusTerm& leaf = request.GetQuery().AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, term.Use));
        if (term.Relation != 0) leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(2, term.Relation));
        leaf.GetTerm().SetText(term.Text);
    }
    if (query.PrivateSet) {
        request.GetQuery().SetAttributeSet(kReminderAttributeSet);
        request.SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    }
    request.SetString(1, resultSetName);
    // Taken only after the loop and the attribute set, so that the text covers the finished query.
    search->SetQueryText(request.GetQuery().GetText());
    return search;
}

}  // namespace halvex
