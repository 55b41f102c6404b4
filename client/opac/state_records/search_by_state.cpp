#include "client/opac/state_records/search_by_state.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "utilities/date_formatter.h"

namespace halvex {
namespace {

constexpr const char* kStateDatabase = "IR-Extend-1";
constexpr const char* kStateAttributeSet = "1.2.840.10003.3.3";
constexpr const char* kStateResultSet = "RecordStates";
constexpr int kStateFetch = 20;

void AddTerm(TXarQuery& query, int use, const std::string& term, int relation = 0)
{
    TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation) leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf.GetTerm().SetText(term);
}

}  // namespace

TSearchByState::TSearchByState() : StartDate(Now()), EndDate(Now()) {}

TAPISearchPtr TSearchByState::BuildSearch(ISearchConnectionPtr connection) const
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(std::move(connection), kStateDatabase);
    search->SetWindowCount(kStateFetch);
    TXarSearchRequest& request = search->GetSearchRequest();
    if (search->GetConnection().GetServerKind() == skHalvex) request.SetInteger(3, kStateFetch);
    request.SetString(1, kStateResultSet);
    search->GetPresentRequest().SetResultSetId(kStateResultSet);
    TXarQuery& query = request.GetQuery();
    query.SetAttributeSet(kStateAttributeSet);
    AddTerm(query, 7, RecordKey);
    if (!CatalogedBy.empty()) AddTerm(query, 1, CatalogedBy);
    if (State != -1) AddTerm(query, 2001, std::to_string(State));
    if (!BibLevels.empty()) AddTerm(query, 2002, BibLevels);
    if (!RecordTypes.empty()) AddTerm(query, 2003, RecordTypes);
    if (!ImportedFromFile.empty()) AddTerm(query, 2004, ImportedFromFile);
    if (!ValidationRule.empty()) AddTerm(query, 2005, ValidationRule);
    if (HasStartDate) AddTerm(query, 3, TDateFormatter::FormatDate("yyyymmdd", StartDate), 4);
    if (HasEndDate) AddTerm(query, 3, TDateFormatter::FormatDate("yyyymmdd", EndDate), 2);
    return search;
}

void TSearchByState::Execute(TConnection& connection, const TSearchHandler& handler, TObject* target) const
{
    TAPISearchPtr search = BuildSearch(SearchConnectionOf(connection));
    // The handler takes the search over; without one it goes when it has run.
    const TSearchHandler receiver = handler ? handler : [](TObject*, TObject*, TAPISearch* ran) {
        TAPISearchPtr released(ran, ReleaseSearch);
    };
    search.release()->ExecuteAndNotify(receiver, target);
}

}  // namespace halvex
