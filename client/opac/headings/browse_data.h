#pragma once
// The state of one browse (a tab of the Browse window): its scan request,
// the last response shown, the start term as first sent and the filters the
// user accepted, which go again with every later page and with the searches
// started from a line. Also the tables that decide which filters go with a
// browse, the filter question, and the texts of a browse line.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"

namespace halvex {

class TConnection;
class TXarEntry;

// The filters a browse takes, as the filter question decided.
struct TBrowseFilterChoice {
    bool Locations = false;
    bool Fonds = false;
    bool Groups = false;
    bool Languages = false;
    bool NoOrders = false;
    bool NoCirculars = false;
    bool Statuses = false;
    bool ItemClasses = false;
};

// Use attributes whose browses carry the location filter.
bool IsLocationBrowseAttribute(int useAttribute);
// Use attributes whose browses carry collection groups and item classes.
bool IsGroupAndItemClassBrowseAttribute(int useAttribute);

// The filter question of a browse on the connection's filters; false means
// Cancel. A connection without filters takes none and asks nothing.
bool AskBrowseFilters(int useAttribute, TConnection* connection, TBrowseFilterChoice& flags);

class ScanData {
public:
    ScanData(TConnection* connection, std::unique_ptr<TXarScanRequest> request);
    ~ScanData();
    ScanData(const ScanData&) = delete;
    ScanData& operator=(const ScanData&) = delete;

    TConnection* GetConnection() const { return connection_; }

    // Appends the chosen filters from the connection's current selections
    // and adds them to the request's start term, in the order the server
    // reads them.
    void TakeFilters(const TBrowseFilterChoice& flags);
    // The carried filters added to a new start term (paging).
    void AddCarriedFilters(TXarTerm& term) const;
    // A value beyond the end of a list reads as 0.
    static int ValueAt(const std::vector<int>& values, size_t index);

    std::unique_ptr<TXarScanRequest> Request;
    std::unique_ptr<TXarScanResponse> Response;
    // A copy of the start term as first sent.
    TBERValue StartTermRecord;
    std::unique_ptr<TXarTerm> StartTerm;
    int UseAttribute = 0;
    std::vector<int> LocationValues;
    bool FondsFilter = false;
    std::vector<int> CollectionGroupValues;
    std::vector<int> LanguageValues;
    std::vector<int> ItemClassValues;
    bool NoOrdersFilter = false;
    bool NoCircularsFilter = false;
    std::vector<int> CircularStatusValues;
    std::string Caption;

    // Copies the request's start term into StartTerm.
    void KeepStartTerm();

private:
    TConnection* connection_;
};

// The caption of a browse: the use attribute's caption among the browse
// search types, ": " and the text; and the tab's shortened form of it (30
// characters, "..." when longer, "&" doubled).
std::string BrowseCaption(int useAttribute, const std::string& text);
std::string BrowseTabCaption(const std::string& caption);

// The author suggestion of a start term: the last word first, then the
// others; empty with fewer than two words.
std::string BuildSuggestion(const std::string& text);
// The text without the string toolkit's punctuation characters.
std::string RemovePunctuation(const std::string& text);

// What a browse line shows, by the OPAC registry settings.
struct TBrowseLineSettings {
    bool ShowBlindReferences = false;
    bool ShowHeadingTypes = false;
    bool ShowAuthoritySource = false;
    bool MultiLingual = false;
};
enum class TBrowseLinePicture { None, Plus, Minus };
struct TBrowseLine {
    bool Shown = false;
    std::string Text;  // hits, a tab, the heading text
    TBrowseLinePicture Picture = TBrowseLinePicture::None;
};
TBrowseLine BrowseLineOf(const TXarEntry& entry, int useAttribute, const TBrowseLineSettings& settings);

// The nine characters of a term from a 1-based position as an id; false when
// they are missing or not all digits.
bool TermId(const std::string& term, size_t position, int& id);

}  // namespace halvex
