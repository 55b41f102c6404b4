#pragma once
// The last step between a window that has a term or a finished query and
// the server: each routine checks its input, asks whether the connection's
// search filters are to be used, sets element sets, database and record
// syntax, writes the readable text of the query and hands the search to a
// titles search manager (or the holdings view, or the browse window).
// Messages are keys of section "OpacSearches" and texts of "NewMessages".

#include <functional>
#include <optional>
#include <string>

#include "client/cat/items/holdings_search.h"
#include "client/protocol/search/api_search.h"
#include "utilities/exceptions.h"

namespace halvex {

class TConnection;
class TAbstractSearchFilter;

// A search that cannot start; what() is a key of "OpacSearches".
HALVEX_EXCEPTION(ESearchStartErrorMessage, Exception);
// The text of an ESearchStartErrorMessage for the catcher to show.
std::string SearchStartErrorText(const ESearchStartErrorMessage& e);

// False for an empty text; else whether every character is 0-9. The
// control-number search and the reminder windows test their terms with it.
bool IsAllDigits(const std::string& text);


// Keyword, ISSN keyword, holdings keyword and patron keyword pages, and
// search links: the search is taken over (and freed when not started).
void StartKeywordSearch(TConnection& connection, TAPISearchPtr search);
void StartBrowse(TConnection& connection, const std::string& term, int useAttribute);
// The control-number page: by use attribute to the routines below, the
// item, patron and vendor windows.
void StartIdSearch(TConnection& connection, const std::string& term, int useAttribute);
void StartControlNumberSearch(TConnection& connection, const std::string& term, int useAttribute, bool showFlag);
void StartISSNSerialsSearch(TConnection& connection, const std::string& term);
void StartASNSearch(TConnection& connection, const std::string& term);
// typedTerm: "126:" and a patron number and so on, sent as it is.
void StartPatronNumberSearch(TConnection& connection, const std::string& typedTerm);
void ShowHoldingsRecord(TConnection& connection, const std::string& term, bool askFilter);

// The filter question: false when the user cancelled (nothing is to be
// sent). A connection without filters never asks.
bool AskAndApplyLocationFilter(TConnection* connection, TAPISearch& search);
bool AskAndApplyFilters(TConnection* connection, TAPISearch& search);

// The ISSN register format only: length, hyphen and check digit, each
// failure shown; true everywhere else.
bool CheckISSNInput(const std::string& term, TConnection* connection);
// The checks themselves, without a message: the "NewMessages" key of the
// failure, empty when the ISSN passes.
std::string CheckISSN(const std::string& term);

// Where the routines hand a prepared search: by default a new titles search
// manager (mode -1, no purchase request) that shows the results. Tests take
// the search instead; nullptr restores the manager.
using TSearchHandOver = std::function<void(TAPISearchPtr search, bool showFlag)>;
void SetSearchHandOver(TSearchHandOver handOver);

bool IsHeadingLanguageAttribute(int useAttribute);
bool IsCircularStatusAttribute(int useAttribute);

}  // namespace halvex

namespace halvex {

// The records fetched with the search's response (the system's own server
// sends that many with it).
void SetSearchPresentCount(TAPISearch& search, int count);
// A search prepared elsewhere (refining, search links) to the hand-over above.
void ShowSearchResults(TAPISearchPtr search, bool showFlag);
// "Use the filters?" alone: Yes true, No false (kept as the answer), nothing
// for Cancel.
std::optional<bool> AskUseSearchFilters(TAbstractSearchFilter& filters);

}  // namespace halvex
