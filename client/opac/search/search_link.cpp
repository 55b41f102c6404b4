/*
 * Turns a link in a displayed record into a browse, keyword, control number or authority search.
 * The link's type text sets a flag for the kind; Execute then stores the connection, has the use
 * attribute checked against that connection's lists of search types, which also picks a kind if
 * none was set, and runs one branch. Refusals travel as ESearchStartErrorMessage and end in a
 * message box inside Execute. Grid cells come in through FollowGridCellLink, which passes the
 * window's own connection, while the authority finder is shared by all links and has to be set
 * beforehand.
 */
#include "client/opac/search/search_link.h"

#include <cctype>

#include "client/opac/search/expert_search_parser.h"
#include "client/opac/search/search_start.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "OpacSearches";
// Numbers of the general parameters that list the search types of each kind, with the use
// attribute in column 0.
constexpr int32_t kBrowseTypes = 10;
constexpr int32_t kKeywordTypes = 11;
constexpr int32_t kControlNumberTypes = 12;
constexpr int kItemNoteUse = 12128;
constexpr int kHoldingsNoteUse = 12104;
constexpr int kBibIdUse = 12101;

// Empty until SetAuthHeadingFinder is called; an authority link then passes validation but starts
// nothing.
std::shared_ptr<IAuthHeadingFinder>& Finder()
{
    static std::shared_ptr<IAuthHeadingFinder> finder;
    return finder;
}

// A list the connection does not have counts as empty, and one unreadable row does not stop the
// search through the rest.
bool ListHolds(TConnection& connection, int32_t parameterNumber, int useAttribute)
{
    const auto parameter = connection.GetConfigurationParameter(pkGeneral, parameterNumber);
    for (int row = 0; parameter && row < parameter->GetCount(); ++row) {
        try {
            if (parameter->GetValue({row, 0}).AsInteger() == useAttribute) return true;
        } catch (const EVariantError&) {
            // A row that does not read as a number holds nothing.
        }
    }
    return false;
}

}  // namespace

void SetAuthHeadingFinder(std::shared_ptr<IAuthHeadingFinder> finder) { Finder() = std::move(finder); }
// The pointer is borrowed and lasts only until another finder is set.
IAuthHeadingFinder* GetAuthHeadingFinder() { return Finder().get(); }

// Any other text sets no flag and leaves the kind to ValidateUseAttribute.
void TOPACSearchLink::SetLinkType(const std::string& text)
{
    TSearchLink::SetLinkType(text);
    if (text == "BR") browse_ = true;
    else if (text == "KW") keyword_ = true;
    else if (text == "CN") controlNumber_ = true;
    else if (text == "AU") authority_ = true;
}

// Needs connection_ to be set. The attribute must be in one of the three lists even when the link
// names its kind, but a named kind is kept. The order of the tests decides for an attribute in
// several lists: one in both the browse and keyword lists gives a browse if the link has no type,
// and stays a keyword search if the type is KW.
bool TOPACSearchLink::ValidateUseAttribute()
{
    const int use = GetUseAttribute();
    if (use == -1 || !connection_) return false;
    const bool anyKind = browse_ || keyword_ || controlNumber_ || authority_;
    if (ListHolds(*connection_, kBrowseTypes, use)) {
        if (!anyKind) browse_ = true;
    } else if (ListHolds(*connection_, kControlNumberTypes, use)) {
        if (!anyKind) controlNumber_ = true;
    } else if (ListHolds(*connection_, kKeywordTypes, use)) {
        if (!anyKind) keyword_ = true;
    } else {
        return false;
    }
    return true;
}

// Puts each question mark in braces before the term goes to the expert parser: who? becomes
// who{?}.
std::string TOPACSearchLink::EscapeQuestionMarks(const std::string& term)
{
    std::string escaped;
    for (char c : term) {
        if (c == '?') escaped += "{?}";
        else escaped += c;
    }
    return escaped;
}

// Changes both arguments in place, so Execute hands in copies and the link can be followed again.
// OVELNOTEI55 becomes 55 with attribute 12128. The marker is handled first, so a term that carried
// one is no longer a Bib ID and skips the trimming below.
void TOPACSearchLink::AdjustControlNumber(std::string& term, int& useAttribute)
{
    const auto strip = [&term](const std::string& prefix) {
        const size_t at = term.find(prefix);
        if (at == std::string::npos) return false;
        term.erase(at, prefix.size());
        return true;
    };
    if (strip("OVELNOTEI")) useAttribute = kItemNoteUse;
    else if (strip("OVELNOTEH")) useAttribute = kHoldingsNoteUse;
    if (useAttribute == kBibIdUse) {
        // Walks back over the digits at the end and keeps only those: abc 12-345 becomes 345. A
        // term that does not end in a digit stays whole. The cast is needed because isdigit is
        // undefined for negative char values.
        size_t start = term.size();
        while (start > 0 && std::isdigit(static_cast<unsigned char>(term[start - 1]))) --start;
        if (start < term.size()) term = term.substr(start);
    }
}

void TOPACSearchLink::SearchKeyword()
{
    TExpertSearchParser parser(connection_, kKeywordTypes);
    // A term the parser rejects ends here, before any search is created. ReleaseRoot below relies
    // on a successful parse.
    if (!parser.ParseQuery(EscapeQuestionMarks(GetTerm()), GetUseAttribute())) return;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "");
    SetSearchPresentCount(*search, 5);
    search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, parser.ReleaseRoot());
    StartKeywordSearch(*connection_, std::move(search));
}

void TOPACSearchLink::Execute(TConnection* connection)
{
    try {
        if (!connection) throw ESearchStartErrorMessage("NoConnection");
        // Stored before the validation, which reads it, as does SearchKeyword.
        connection_ = connection;
        if (!ValidateUseAttribute()) throw ESearchStartErrorMessage("UseAttributeInvalid");
        if (browse_) {
            StartBrowse(*connection, GetTerm(), GetUseAttribute());
        } else if (keyword_) {
            SearchKeyword();
        } else if (controlNumber_) {
            std::string term = GetTerm();
            int use = GetUseAttribute();
            AdjustControlNumber(term, use);
            StartIdSearch(*connection, term, use);
        } else if (authority_) {
            if (IAuthHeadingFinder* finder = GetAuthHeadingFinder())
                finder->FindAuthority(connection, GetUseAttribute(), GetTerm());
        }
    } catch (const ESearchStartErrorMessage& e) {
        // Only this exception type is turned into a message; others pass on to the caller.
        ShowUnitMessage(kUnit, e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// Without a handler nothing happens at all, whereas a null current connection leads to the
// NoConnection message.
void TOPACSearchLink::Execute()
{
    TConnectionHandler* handler = GetConnectionHandler();
    if (!handler) return;
    Execute(handler->GetCurrentConnection());
}

void InstallSearchLinks()
{
    SetSearchLinkFactory([] { return std::make_shared<TOPACSearchLink>(); });
}

// Cells without link data are ignored. A link that is not a search runs with the window left
// enabled.
void FollowGridCellLink(TPersistentGrid& grid, int column, int row, ui::TForm& window, TConnection* connection)
{
    THalvexCell* cell = grid.GetCell(column, row);
    auto* data = cell ? dynamic_cast<TViewLinkData*>(cell->GetData()) : nullptr;
    if (!data || !data->Link) return;
    auto* search = dynamic_cast<TSearchLink*>(data->Link.get());
    if (!search) {
        data->Link->Execute();
        return;
    }
    window.SetEnabled(false);
    // Enables the window again on every way out, including an exception from the search, so the
    // window must outlive this call.
    struct TEnable {
        ui::TForm& Window;
        ~TEnable() { Window.SetEnabled(true); }
    } enable{window};
    // On the window's connection, not whichever is current.
    if (auto* opac = dynamic_cast<TOPACSearchLink*>(search))
        opac->Execute(connection);
    else
        search->Execute();
}

}  // namespace halvex
