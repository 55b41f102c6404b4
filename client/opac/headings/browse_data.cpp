/*
 * Decides which of the connection's filters a browse may take, keeps the accepted ones with the
 * browse and turns scan entries into display lines. AskBrowseFilters fills a TBrowseFilterChoice,
 * and ScanData::TakeFilters then puts the selected values both into the request's term and into
 * the browse's own members. KeepStartTerm has to come after TakeFilters and before any paging,
 * since paging overwrites the request's term. The remaining functions build captions, suggestions,
 * line texts and ids from their arguments and keep no state.
 */
#include "client/opac/headings/browse_data.h"

#include <algorithm>
#include <cstring>

#include "client/opac/headings/browse_heading_types.h"
#include "client/opac/opac_module.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// General parameter: location filters are required for call-number browses.
constexpr int kCallNumberLocationsParameter = 84;
constexpr int kCallNumberUse = 20;

// Reads a general parameter as a yes/no flag. No connection, no such parameter and a value that
// throws while being read all give false, so AskBrowseFilters then falls back to asking the user.
bool GeneralFlag(TConnection* connection, int number)
{
    if (!connection) return false;
    try {
        const std::unique_ptr<TConfigurationParameter> parameter = connection->GetConfigurationParameter(0, number);
        return parameter && parameter->GetValue({0}).AsBoolean();
    } catch (const std::exception&) {
        // A malformed parameter counts as not set.
        return false;
    }
}

}  // namespace

// The answer is used in two places: AskBrowseFilters offers the location filter only for these
// attributes, and the title search started from a browse line asks for locations only when the
// attribute is not among them. A new entry changes both. The range 12200 to 12215 includes both
// ends.
bool IsLocationBrowseAttribute(int useAttribute)
{
    static constexpr int kFixed[] = {4,    20,   21,   25,   27,    28,    1003,  1008,  1088, 1210, 2009,
                                     2019, 2002, 2013, 2014, 2015,  12142, 12144, 12146, 12148, 2004};
    if (useAttribute >= 12200 && useAttribute <= 12215) return true;
    return std::find(std::begin(kFixed), std::end(kFixed), useAttribute) != std::end(kFixed);
}

// Works by exclusion, the reverse of the location table: an attribute not named here is allowed.
// 2004 is named in both, so it can take locations but neither groups nor item classes.
bool IsGroupAndItemClassBrowseAttribute(int useAttribute)
{
    switch (useAttribute) {
    case 8:
    case 2004:
    case 2010:
    case 12106:
    case 12130:
        return false;
    default:
        return true;
    }
}

// Asks up to two questions, first about the common filters and then about the fonds filter. Cancel
// at either gives false, and by then flags and UseFilters may already hold the first answer, so a
// caller that gets false must drop the browse and not read flags.
bool AskBrowseFilters(int useAttribute, TConnection* connection, TBrowseFilterChoice& flags)
{
    flags = TBrowseFilterChoice();
    TAbstractSearchFilter* filters = connection ? connection->GetSearchFilters() : nullptr;
    if (!filters) return true;
    const bool circular = IsCircularStatusAttribute(useAttribute);
    const bool groupsAndClasses = IsGroupAndItemClassBrowseAttribute(useAttribute);
    // A filter is possible only when the connection has it set and the attribute suits it.
    // Statuses, NoOrders and NoCirculars all depend on the same circular-status test.
    TBrowseFilterChoice possible;
    possible.Locations = filters->HasLocationFilter() && IsLocationBrowseAttribute(useAttribute);
    possible.Groups = filters->HasCollectionGroupFilter() && groupsAndClasses;
    possible.Languages = filters->HasHeadingLanguageFilter() && IsHeadingLanguageAttribute(useAttribute);
    possible.Statuses = filters->HasCircularStatusFilter() && circular;
    possible.NoOrders = filters->NoOrders && circular;
    possible.NoCirculars = filters->NoCirculars && circular;
    possible.ItemClasses = filters->HasItemClassFilter() && groupsAndClasses;
    const bool any = possible.Locations || possible.Groups || possible.Languages || possible.Statuses ||
                     possible.NoOrders || possible.NoCirculars || possible.ItemClasses;
    if (any) {
        // With the parameter set, a call-number browse takes its locations without a question. The
        // other possible filters stay false, because flags was reset at the start.
        if (GeneralFlag(connection, kCallNumberLocationsParameter) && useAttribute == kCallNumberUse) {
            flags.Locations = possible.Locations;
        } else {
            switch (ShowUnitMessage("OpacSearches", "UseFilters", ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel)) {
            case ui::mrYes:
                flags = possible;
                // UseFilters follows the location part alone: a Yes to a question raised only by
                // the language filter still sets it to false.
                filters->UseFilters = possible.Locations;
                break;
            case ui::mrNo:
                filters->UseFilters = false;
                break;
            default:
                return false;
            }
        }
    }
    if (filters->FondsFilterOn) {
        switch (ui::MessageDlg(GetOPACMessage("UseFondsFilter"), ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel)) {
        case ui::mrYes:
            filters->FondsFilterAnswered = true;
            flags.Fonds = true;
            break;
        case ui::mrNo:
            filters->FondsFilterAnswered = false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

ScanData::ScanData(TConnection* connection, std::unique_ptr<TXarScanRequest> request)
    : Request(std::move(request)), connection_(connection)
{
}

ScanData::~ScanData() = default;

int ScanData::ValueAt(const std::vector<int>& values, size_t index)
{
    return index < values.size() ? values[index] : 0;
}

// Each accepted filter is stored twice, in the term for the coming scan and in the members for
// later pages. The lists are appended to and never cleared here, so a second call on the same
// browse would double the values.
void ScanData::TakeFilters(const TBrowseFilterChoice& flags)
{
    TAbstractSearchFilter* filters = connection_ ? connection_->GetSearchFilters() : nullptr;
    if (!filters || !Request) return;
    TXarTerm& term = Request->GetTerm().GetTerm();
    if (flags.Locations)
        for (int i = 0; i < filters->GetLocationCount(); ++i)
            if (filters->IsLocationSelected(i)) {
                LocationValues.push_back(filters->GetLocationId(i));
                term.AddElement2(filters->GetLocationId(i));
            }
    if (flags.Fonds) {
        FondsFilter = true;
        term.SetElement8();
    }
    if (flags.Groups)
        for (int i = 0; i < filters->GetCollectionGroupCount(); ++i)
            if (filters->IsCollectionGroupSelected(i)) {
                CollectionGroupValues.push_back(filters->GetCollectionGroupId(i));
                term.AddElement9(filters->GetCollectionGroupId(i));
            }
    if (flags.Languages)
        for (int i = 0; i < filters->GetHeadingLanguageCount(); ++i)
            if (filters->IsHeadingLanguageSelected(i)) {
                LanguageValues.push_back(filters->GetHeadingLanguageId(i));
                term.AddElement10(filters->GetHeadingLanguageId(i));
            }
    if (flags.NoOrders) {
        NoOrdersFilter = true;
        term.SetElement11();
    }
    if (flags.NoCirculars) {
        NoCircularsFilter = true;
        term.SetElement12();
    }
    if (flags.Statuses)
        for (int i = 0; i < filters->GetCircularStatusCount(); ++i)
            if (filters->IsCircularStatusSelected(i)) {
                CircularStatusValues.push_back(filters->GetCircularStatusCode(i));
                term.AddElement13(filters->GetCircularStatusCode(i));
            }
    if (flags.ItemClasses)
        for (int i = 0; i < filters->GetItemClassCount(); ++i)
            if (filters->IsItemClassSelected(i)) {
                ItemClassValues.push_back(filters->GetItemClassId(i));
                term.AddElement14(filters->GetItemClassId(i));
            }
}

// Reads the stored values and not the connection, so a selection changed after the browse was
// opened does not alter its later pages. Call it only on a term that was just replaced; one that
// still has its filters would get them a second time.
void ScanData::AddCarriedFilters(TXarTerm& term) const
{
    for (int value : LocationValues) term.AddElement2(value);
    if (FondsFilter) term.SetElement8();
    for (int value : LanguageValues) term.AddElement10(value);
    if (NoOrdersFilter) term.SetElement11();
    if (NoCircularsFilter) term.SetElement12();
    for (int value : CircularStatusValues) term.AddElement13(value);
    for (int value : CollectionGroupValues) term.AddElement9(value);
    for (int value : ItemClassValues) term.AddElement14(value);
}

// StartTerm is built on the address of StartTermRecord, so the record must stay in place as long
// as the term lives. ScanData cannot be copied or moved, which keeps that address valid. A term
// without data is kept as a default record.
void ScanData::KeepStartTerm()
{
    StartTermRecord = Request->GetTerm().GetTerm().GetData()->IsPresent() ? *Request->GetTerm().GetTerm().GetData()
                                                                        : TBERValue();
    StartTerm = std::make_unique<TXarTerm>(&StartTermRecord);
}

// ---------------------------------------------------------------------------

std::string BrowseCaption(int useAttribute, const std::string& text)
{
    return GetSearchAttributeCaption(std::to_string(useAttribute), 0) + ": " + text;
}

std::string BrowseTabCaption(const std::string& caption)
{
    // Cutting comes before doubling, so a doubled ampersand is never split. The result can
    // therefore be longer than 33 characters: 31 characters with one ampersand among the first 30
    // give 30 + 3 + 1 = 34.
    std::string shortened = caption.size() > 30 ? caption.substr(0, 30) + "..." : caption;
    std::string doubled;
    for (char c : shortened) {
        doubled += c;
        if (c == '&') doubled += '&';
    }
    return doubled;
}

std::string RemovePunctuation(const std::string& text)
{
    static constexpr const char* kPunctuation = "`~!@#$%^&*()_-+={}[]:;\"'<>,.?/|\\";
    std::string out;
    // strchr also finds the terminating zero of the list, so without the second test a zero
    // character in the text would count as punctuation and be dropped.
    for (char c : text)
        if (!std::strchr(kPunctuation, c) || c == '\0') out += c;
    return out;
}

// Blanks and control characters part the words, and a comma becomes a word of its own. "mary ann
// smith" gives "smith mary ann", while "smith, john" gives "john smith ,", so the browse window
// removes punctuation before it calls this.
std::string BuildSuggestion(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        // The comparison is unsigned so that bytes from 0x80 up stay in their word; as signed
        // characters they would be below the blank and split it.
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ' || (u < ' ' && c != '\r')) {
            flush();
        } else if (c == ',') {
            flush();
            words.emplace_back(",");
        } else {
            word += c;
        }
    }
    flush();
    if (words.size() < 2) return "";
    std::string suggestion = words.back();
    for (size_t i = 0; i + 1 < words.size(); ++i) suggestion += " " + words[i];
    return suggestion;
}

// The parts follow a fixed order: text, prefix, type, source, suffix. A suppressed entry returns
// the default line with Shown false, and the caller must then add no row.
TBrowseLine BrowseLineOf(const TXarEntry& entry, int useAttribute, const TBrowseLineSettings& settings)
{
    TBrowseLine line;
    if (entry.GetSuppressed() && !settings.ShowBlindReferences) return line;
    std::string heading = entry.GetText();
    if (!entry.GetDisplayPrefix().empty()) heading += " |" + entry.GetDisplayPrefix() + "| ";
    if (settings.ShowHeadingTypes) {
        const std::string type = TAuthorityHeadingTypeTranslator().Translate(
            entry.GetHeadingType(), entry.GetHeadingTypeNumber(), useAttribute, entry.GetTitleKind());
        heading += " " + type;
    }
    if (settings.ShowAuthoritySource && !entry.GetSource().empty()) heading += "  [SRC=" + entry.GetSource() + "] ";
    if (!entry.GetDisplaySuffix().empty() && settings.MultiLingual) heading += " |" + entry.GetDisplaySuffix() + "|";
    line.Shown = true;
    // A see-only entry leaves the hits column empty and gets Minus whatever its reference count;
    // the others get Plus from one reference up.
    if (entry.IsSeeOnly()) {
        line.Text = "\t" + heading;
        line.Picture = TBrowseLinePicture::Minus;
    } else {
        line.Text = std::to_string(entry.GetGlobalOccurrences()) + "\t" + heading;
        line.Picture = entry.GetReferenceCount() < 1 ? TBrowseLinePicture::None : TBrowseLinePicture::Plus;
    }
    return line;
}

bool TermId(const std::string& term, size_t position, int& id)
{
    // Position 0 is refused first, because position - 1 would wrap round to a huge unsigned
    // number. Position 727 needs a term of at least 726 + 9 = 735 characters.
    if (position < 1 || term.size() < position - 1 + 9) return false;
    const std::string digits = term.substr(position - 1, 9);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Nine digits make at most 999999999, which fits a 32-bit int, so stoi cannot overflow here.
    // id is written only on success.
    id = std::stoi(digits);
    return true;
}

}  // namespace halvex
