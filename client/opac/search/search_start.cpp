/*
 * Turns a term and a use attribute into a running search and shows its result. StartIdSearch picks
 * the way by use attribute: a window opened directly, or one of the Start functions, which build a
 * TAPISearch, ask about the filters and pass it to ShowManager. The filter question has to come
 * before the search is shown, since Cancel must send nothing. Two things outlive a call: the
 * hand-over function, which replaces the titles manager when set, and UseFilters on the
 * connection's filters.
 */
#include "client/opac/search/search_start.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "client/shell/connection_configuration.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "OpacSearches";
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";
constexpr const char* kPatronSyntax = "1.2.840.10003.5.1000.24.31";

void ShowNewMessage(const char* key, ui::TMsgDlgType type)
{
    ui::MessageDlg(GetNewMessage(key), type, ui::mbOK);
}

// All digits, and no more than maxDigits of them when that is above 0;
// otherwise the message why, and false.
bool NumericTerm(const std::string& term, size_t maxDigits = 0)
{
    // An empty term fails here too, because IsAllDigits is false for it, and gets the "IdNumeric"
    // message.
    if (!IsAllDigits(term)) {
        ShowNewMessage("IdNumeric", ui::TMsgDlgType::mtInformation);
        return false;
    }
    if (maxDigits > 0 && term.size() > maxDigits) {
        ShowNewMessage("IdToLong", ui::TMsgDlgType::mtInformation);
        return false;
    }
    return true;
}

// The caption of a use attribute among the control-number search types.
std::string Caption(int useAttribute) { return GetSearchAttributeCaption(std::to_string(useAttribute), 2); }

TAbstractSearchFilter* FiltersOf(TConnection* connection)
{
    return connection ? connection->GetSearchFilters() : nullptr;
}

// "Use the filters?": Yes true, No false (that answer is kept), nothing for
// Cancel or any other way of closing the question, which sends nothing.
std::optional<bool> AskUseFilters(TAbstractSearchFilter& filters)
{
    // Only No is stored here. After Yes it is the caller that sets UseFilters, when it applies the
    // location filter.
    switch (ShowUnitMessage(kUnit, "UseFilters", ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel)) {
    case ui::mrYes:
        return true;
    case ui::mrNo:
        filters.UseFilters = false;
        return false;
    default:
        return std::nullopt;
    }
}

TSearchHandOver& HandOver()
{
    // Created on first use, so a hand-over can be set even while other static objects are still
    // being constructed.
    static TSearchHandOver handOver;
    return handOver;
}

void ShowManager(TAPISearchPtr search, bool showFlag)
{
    // A hand-over takes the search over completely: no manager is created then, and the pointer
    // has been moved away.
    if (HandOver()) {
        HandOver()(std::move(search), showFlag);
        return;
    }
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(showFlag);
}

TAPISearchPtr TermSearch(TConnection& connection, int presentCount, int useAttribute, const std::string& term)
{
    return TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", presentCount, useAttribute, term);
}

}  // namespace

bool IsAllDigits(const std::string& text)
{
    // Comparing with '0' and '9' does not depend on the locale and also works for negative char
    // values, which std::isdigit must not be given.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty function brings the titles search manager back.
void SetSearchHandOver(TSearchHandOver handOver) { HandOver() = std::move(handOver); }

// The exception carries a message key such as "NoSearchData", not a text for the user.
std::string SearchStartErrorText(const ESearchStartErrorMessage& e) { return GetUnitMessage(kUnit, e.what()); }

TAPISearchPtr TAPIHoldingsSearch::CreateSearch(TConnection& connection, const std::string& term, int useAttribute,
                                              int presentCount)
{
    auto search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "DEFAULT-H", presentCount, useAttribute, term);
    search->GetSearchRequest().SetString(3, "HI");
    search->GetSearchRequest().SetString(4, "HI");
    return search;
}

void StartKeywordSearch(TConnection& connection, TAPISearchPtr search)
{
    if (!search) return;
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("F");
    // The text is emptied first because it serves as the signal below: it stays empty when the
    // filter question is cancelled, and then nothing is shown.
    search->SetQueryText("");
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    switch (search->GetSearchKind()) {
    // Kinds 4 and 5 take their own text from the query and skip the filter question.
    case 4:
        search->SetQueryText(query.GetHoldingsText());
        break;
    case 5:
        search->SetQueryText(query.GetPatronText());
        break;
    default:
        // The text is read only after the filters have been applied to the same query.
        if (AskAndApplyFilters(&connection, *search)) search->SetQueryText(query.GetText());
    }
    // An empty text: the filter question was cancelled, or nothing to show.
    if (search->GetQueryText().empty()) return;
    ShowManager(std::move(search), true);
}

void StartBrowse(TConnection& connection, const std::string& term, int useAttribute)
{
    // The option is tested only on an initialized connection; before that the browse window is
    // opened without the test. An unsupported browse is reported ahead of an empty term.
    if (connection.IsInitialized() && !connection.SupportsOption(7))
        throw ESearchStartErrorMessage("BrowseNotSupported");
    if (term.empty()) throw ESearchStartErrorMessage("NoSearchData");
    GetOPACWindows().OpenBrowse(&connection, term, "", useAttribute);
}

void StartIdSearch(TConnection& connection, const std::string& term, int useAttribute)
{
    // The prefix replaces the use attribute: "4711" under 12126 becomes "126:4711" and is searched
    // with use 12, as for the other patron numbers.
    const auto patron = [&](const char* prefix) { StartPatronNumberSearch(connection, prefix + term); };
    const auto item = [&](const char* idType) { GetOPACWindows().ShowItem(&connection, term, idType); };
    switch (useAttribute) {
    case 8:
    case 12130:
        if (CheckISSNInput(term, &connection)) StartControlNumberSearch(connection, term, useAttribute, true);
        break;
    case 5107:
        if (NumericTerm(term)) StartASNSearch(connection, term);
        break;
    case 12104:
        ShowHoldingsRecord(connection, term, true);
        break;
    case 12105:
        GetOPACWindows().ShowPatronByRecordNumber(&connection, term);
        break;
    // Nine digits reach at most 999999999, which std::stoi can return in a 32-bit int; with a
    // tenth digit it could throw.
    case 12106:
        // No vendor id has more than nine digits.
        if (NumericTerm(term, 9)) GetOPACWindows().OpenVendor(&connection, std::stoi(term), 0);
        break;
    case 12126:
        patron("126:");
        break;
    case 12138:
        patron("125:");
        break;
    case 12139:
        patron("124:");
        break;
    case 12140:
        patron("123:");
        break;
    case 12175:
        patron("128:");
        break;
    case 12127:
        item("127");
        break;
    case 12128:
        // Ten digits are fine here, since the term is passed on as text and never converted to an
        // int.
        if (NumericTerm(term, 10)) item("128");
        break;
    case 12131:
        item("131");
        break;
    // The id type is not always the end of the use attribute: 12135 asks for "132" and 12173 for
    // "133".
    case 12135:
        item("132");
        break;
    case 12173:
        item("133");
        break;
    case 12129:
        StartISSNSerialsSearch(connection, term);
        break;
    case 12300:
        if (NumericTerm(term)) StartControlNumberSearch(connection, term, useAttribute, true);
        break;
    // Any other use attribute is searched as it stands, with no check of the term.
    default:
        StartControlNumberSearch(connection, term, useAttribute, true);
    }
}

void StartControlNumberSearch(TConnection& connection, const std::string& term, int useAttribute, bool showFlag)
{
    auto search = TermSearch(connection, 5, useAttribute, term);
    // False means the question was cancelled; returning here drops the search before it reaches
    // ShowManager. The other Start functions rely on the same order.
    if (!AskAndApplyLocationFilter(&connection, *search)) return;
    search->SetQueryText(Caption(useAttribute) + ": " + term);
    ShowManager(std::move(search), showFlag);
}

void StartISSNSerialsSearch(TConnection& connection, const std::string& term)
{
    auto search = TermSearch(connection, 5, 12129, term);
    if (!AskAndApplyLocationFilter(&connection, *search)) return;
    // The search runs on 12129, but the text is captioned with use 8.
    search->SetQueryText(Caption(8) + ": " + term);
    search->SetSearchKind(1);
    ShowManager(std::move(search), true);
}

void StartASNSearch(TConnection& connection, const std::string& term)
{
    auto search = TAPIHoldingsSearch::CreateSearch(connection, term, 5107, 15);
    if (!AskAndApplyLocationFilter(&connection, *search)) return;
    search->GetSearchRequest().SetString(5, kGRS1Syntax);
    search->SetSearchKind(2);
    search->SetQueryText(Caption(5107) + " : " + term);
    ShowManager(std::move(search), true);
}

// Expects the term with its type prefix already in front, as StartIdSearch builds it.
void StartPatronNumberSearch(TConnection& connection, const std::string& typedTerm)
{
    auto search = TermSearch(connection, 5, 12, typedTerm);
    if (!AskAndApplyLocationFilter(&connection, *search)) return;
    TXarSearchRequest& request = search->GetSearchRequest();
    // Appended to what the request already holds in this field, so the value set by
    // CreateTermSearch must be there first.
    request.SetString(2, request.GetString(2) + ":PATINFO");
    request.SetString(5, kPatronSyntax);
    // The search request and the present request have to name the same record syntax, so it is set
    // in both.
    search->GetPresentRequest().SetPreferredRecordSyntax(kPatronSyntax);
    ShowManager(std::move(search), true);
}

// With askFilter false the search opens without a question and unfiltered. It goes straight to the
// holdings window, so a hand-over set for searches is not consulted.
void ShowHoldingsRecord(TConnection& connection, const std::string& term, bool askFilter)
{
    auto search = TAPIHoldingsSearch::CreateSearch(connection, term, 12104, 1);
    if (askFilter && !AskAndApplyLocationFilter(&connection, *search)) return;
    GetOPACWindows().ShowHoldingsSearch(&connection, std::move(search));
}

// Returns whether the search may go on, not whether a filter was applied: true without a location
// filter and after No, false only when the question is cancelled.
bool AskAndApplyLocationFilter(TConnection* connection, TAPISearch& search)
{
    TAbstractSearchFilter* filters = FiltersOf(connection);
    if (!filters || !filters->HasLocationFilter()) return true;
    const std::optional<bool> use = AskUseFilters(*filters);
    if (!use) return false;
    if (*use) {
        filters->UseFilters = true;
        filters->ApplyLocationFilter(search.GetSearchRequest().GetQuery());
    }
    return true;
}

bool AskAndApplyFilters(TConnection* connection, TAPISearch& search)
{
    TAbstractSearchFilter* filters = FiltersOf(connection);
    if (!filters) return true;
    const bool location = filters->HasLocationFilter();
    const bool bibliographic = filters->HasBibliographicFilters();
    const bool groups = filters->HasCollectionGroupFilter();
    const bool statuses = filters->HasCircularStatusFilter();
    // One question covers all the filters, and it is asked only if at least one of the seven is
    // set.
    if (!location && !bibliographic && !filters->FondsFilterOn && !groups && !statuses && !filters->NoOrders &&
        !filters->NoCirculars)
        return true;
    const std::optional<bool> use = AskUseFilters(*filters);
    if (!use) return false;
    // No lets the search run with its query unchanged.
    if (!*use) return true;
    TXarQuery& query = search.GetSearchRequest().GetQuery();
    if (location) {
        filters->ApplyLocationFilter(query);
        filters->UseFilters = true;
    }
    if (bibliographic) filters->ApplyBibliographicFilters(query);
    if (groups) filters->ApplyCollectionGroupFilter(query);
    if (filters->FondsFilterOn) filters->ApplyFondsFilter(query);
    if (statuses) filters->ApplyCircularStatusFilter(query);
    if (filters->NoOrders) filters->ApplyNoOrdersFilter(query);
    if (filters->NoCirculars) filters->ApplyNoCircularsFilter(query);
    return true;
}

// Returns a message key, or an empty string for a valid number. The digits weigh 8 down to 1 and
// the sum must divide by 11: "0317-8471" gives 0+21+6+35+32+12+14+1 = 121 = 11 * 11.
std::string CheckISSN(const std::string& term)
{
    if (term.size() != 9) return "InvalidLength";
    int sum = 0;
    int weight = 0;
    for (size_t i = 0; i < 9; ++i, ++weight) {
        const char c = term[i];
        if (i == 4) {
            if (c != '-') return "MissingHyphen";
            // The hyphen takes no weight.
            --weight;
        } else if (i == 8) {
            // Because the hyphen is not counted, weight is 7 here. X adds 80 - 70 = 10, and a
            // digit counts once.
            if (c == 'X' || c == 'x')
                sum += 80 - 10 * weight;
            else if (c >= '0' && c <= '9')
                sum += (c - '0') * (8 - weight);
            else
                return "InvalidDigit";
        } else {
            if (c < '0' || c > '9') return "InvalidDigit";
            sum += (c - '0') * (8 - weight);
        }
    }
    return sum % 11 == 0 ? "" : "InvalidDigit";
}

bool CheckISSNInput(const std::string& term, TConnection* connection)
{
    // The term is checked only when the connection's record format is the ISSN one; under any
    // other format every term passes.
    if (TMARCFlag(MakeMARCFlagConnection(connection)).GetRecordFormat() != kMARCFlagFormatMARC21ISSN) return true;
    const std::string failure = CheckISSN(term);
    if (failure.empty()) return true;
    ShowNewMessage(failure.c_str(), ui::TMsgDlgType::mtError);
    return false;
}

bool IsHeadingLanguageAttribute(int useAttribute)
{
    switch (useAttribute) {
    case 21:
    case 29:
    case 1008:
    case 1009:
    case 1085:
    case 1088:
    case 1210:
        return true;
    default:
        // Both ends belong to the range. It reaches further than the one in
        // IsCircularStatusAttribute: 12212 is accepted here but not there.
        return useAttribute >= 12200 && useAttribute <= 12215;
    }
}

bool IsCircularStatusAttribute(int useAttribute)
{
    switch (useAttribute) {
    case 4:
    case 6:
    case 20:
    case 21:
    case 1003:
    case 1210:
    case 2019:
    case 2002:
        return true;
    default:
        return useAttribute >= 12200 && useAttribute <= 12209;
    }
}

}  // namespace halvex

namespace halvex {

void SetSearchPresentCount(TAPISearch& search, int count)
{
    // The count must not be negative: the cast would turn -1 into 4294967295.
    search.SetWindowCount(static_cast<std::uint32_t>(count));
    // Integer 3 of the request is set only for the system's own server; other servers get the
    // count through the window alone.
    if (search.GetConnection().GetServerKind() == skHalvex) search.GetSearchRequest().SetInteger(3, count);
}

// Asks no filter question, so a caller that wants one has to ask it and apply the filters
// beforehand.
void ShowSearchResults(TAPISearchPtr search, bool showFlag) { ShowManager(std::move(search), showFlag); }

std::optional<bool> AskUseSearchFilters(TAbstractSearchFilter& filters) { return AskUseFilters(filters); }

}  // namespace halvex
