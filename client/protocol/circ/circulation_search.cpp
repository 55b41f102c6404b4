/*
 * Sets up a circulation search as an ordinary TAPISearch whose request is finished before the base
 * constructor runs. BuildSearchRequest supplies a request for the connection, which then gets its
 * attribute, term, database suffix and record syntax. Create pairs the new object with
 * ReleaseSearch as its deleter.
 */
#include "client/protocol/circ/circulation_search.h"

#include <utility>

#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kCirculationUse = 12;

std::unique_ptr<TXarSearchRequest> CirculationRequest(ISearchConnection* connection, const std::string& suffix,
                                                      const std::string& term, int useAttribute,
                                                      const std::string& recordSyntax, bool ignoreRecalls)
{
    // Stands before the dereference in the next line.
    HX_ASSERT(connection != nullptr, "TAPISearch: initialization without connection");
    auto request = TAPISearch::BuildSearchRequest(*connection, 1, kCirculationUse, "");
    TXarAttributesPlusTerm& simple = request->GetSimpleTerm();
    simple.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kCirculationUse));
    // The caller's attribute travels inside the term text: 126 with "2001" is sent as "126:2001"
    // under use attribute 12.
    simple.GetTerm().SetText(CirculationSearchTerm(useAttribute, term, ignoreRecalls));
    // Appends to the database name already in string 2, so it must follow BuildSearchRequest.
    request->SetString(2, request->GetString(2) + suffix);
    request->SetString(5, recordSyntax);
    return request;
}

}  // namespace

std::string CirculationSearchTerm(int useAttribute, const std::string& term, bool ignoreRecalls)
{
    std::string text = std::to_string(useAttribute) + ":" + term;
    if (ignoreRecalls) text += ":ignoreRecalls";
    return text;
}

// The connection is copied into the base, not moved: argument evaluation order is unspecified, so
// get() could otherwise see an emptied pointer.
TCirculationSearch::TCirculationSearch(ISearchConnectionPtr connection, const std::string& databaseSuffix,
                                       const std::string& term, int useAttribute, const std::string& recordSyntax,
                                       bool ignoreRecalls)
    : TAPISearch(connection, CirculationRequest(connection.get(), databaseSuffix, term, useAttribute, recordSyntax,
                                                ignoreRecalls))
{
}

TAPISearchPtr TCirculationSearch::Create(ISearchConnectionPtr connection, const std::string& databaseSuffix,
                                         const std::string& term, int useAttribute, const std::string& recordSyntax,
                                         bool ignoreRecalls)
{
    return TAPISearchPtr(new TCirculationSearch(std::move(connection), databaseSuffix, term, useAttribute,
                                                recordSyntax, ignoreRecalls),
                         &ReleaseSearch);
}

}  // namespace halvex
