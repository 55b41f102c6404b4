#pragma once
// A recording stand-in for the windows the OPAC's searches open elsewhere:
// each call becomes one line; the holdings view runs its search as the real
// one does and keeps it.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/forms.h"

namespace halvex::opac_test {

// Questions about state, and CloseRecordView, add no line, so code may ask as often as it likes
// without upsetting a comparison.
class TRecordingOPACWindows : public IOPACWindows {
public:
    void ShowRecordView(const std::shared_ptr<ISearchManager>& manager, int position) override
    {
        Calls.push_back("ShowRecordView " + std::to_string(position));
        Manager = manager;
        // From here IsRecordViewOpen answers true until CloseRecordView, or until the test resets
        // the flag.
        RecordViewOpen = true;
    }
    bool IsRecordViewOpen() override { return RecordViewOpen; }
    // Hiding leaves a line but the view still counts as open; closing does the opposite, clearing
    // the flag without a line.
    void HideRecordView() override { Calls.push_back("HideRecordView"); }
    void CloseRecordView() override { RecordViewOpen = false; }
    void ShowHoldingsList(const std::shared_ptr<ISearchManager>& manager) override
    {
        // The count is taken at the time of the call, so a manager that grows later does not
        // change the line.
        Calls.push_back("ShowHoldingsList " + std::to_string(manager->GetCount()));
        Manager = manager;
    }
    void ShowPatronResults(const std::shared_ptr<ISearchManager>& manager) override
    {
        Calls.push_back("ShowPatronResults " + std::to_string(manager->GetCount()));
        Manager = manager;
    }
    void ShowISSNListOfTitles(const std::shared_ptr<ISearchManager>& manager) override
    {
        Calls.push_back("ShowISSNListOfTitles");
        Manager = manager;
    }
    void ShowHoldingsSearch(TConnection*, TAPISearchPtr search) override
    {
        const TXarSearchRequest& request = search->GetSearchRequest();
        std::string line = "ShowHoldingsSearch " + request.GetString(2) + " " + request.GetString(4);
        // The search runs before the line is added, so the hit count can be part of it, and
        // anything recorded during the run stands ahead of this line.
        if (RunHoldingsSearch) {
            search->Execute();
            line += " hits " + std::to_string(search->GetResultCount());
        }
        Calls.push_back(line);
        // Moved last, since the search is read up to here. Storing it releases the one kept from
        // an earlier call.
        HoldingsSearch = std::move(search);
    }
    void ShowPatronRecord(TConnection*, TXarRecord&) override { Calls.push_back("ShowPatronRecord"); }
    void ShowPatronByRecordNumber(TConnection*, const std::string& number) override
    {
        Calls.push_back("ShowPatronByRecordNumber " + number);
    }
    void ShowSerialsCheckIn(TConnection*, TPartialPtr<TMARCRec> bibliographic, TPartialPtr<TMARCRec> holdings) override
    {
        // A dash marks an absent record: a title without holdings gives "ShowSerialsCheckIn title
        // -".
        Calls.push_back(std::string("ShowSerialsCheckIn ") + (bibliographic ? "title" : "-") + " " +
                        (holdings ? std::to_string(holdings->GetRecordKind()) : "-"));
    }
    void OpenPurchaseRequest(TConnection*, const TMARCRec&) override { Calls.push_back("OpenPurchaseRequest"); }
    void ShowItem(TConnection*, const std::string& id, const std::string& idType) override
    {
        Calls.push_back("ShowItem " + id + " " + idType);
    }
    void OpenVendor(TConnection*, int vendorId, int mode) override
    {
        Calls.push_back("OpenVendor " + std::to_string(vendorId) + " " + std::to_string(mode));
    }
    void OpenBrowse(TConnection*, const std::string& term, const std::string&, int useAttribute) override
    {
        // The display text is left out, so calls differing only in it give equal lines.
        Calls.push_back("OpenBrowse " + term + " " + std::to_string(useAttribute));
    }
    void OpenRefineSearch(TConnection*, const std::string& queryText, const std::string&) override
    {
        Calls.push_back("OpenRefineSearch " + queryText);
    }

    void ShowHeadingList(TConnection*, TAPISearchPtr search, int useAttribute, const THeadingListFlags& flags) override
    {
        const TXarSearchRequest& request = search->GetSearchRequest();
        std::string line = "ShowHeadingList " + std::to_string(useAttribute) + " " + request.GetString(2) + " " +
                           request.GetString(4);
        // Words follow this fixed order, not the order in which flags were set: FiltersUsed,
        // ItemClassFilter and FondsFilter add " filters fonds classes". Only the first pair names
        // its type; the bare braces after it take theirs from it.
        for (const auto& [set, name] : {std::pair{flags.FiltersUsed, "filters"}, {flags.FondsFilter, "fonds"},
                                        {flags.CircularStatusFilter, "statuses"}, {flags.NoOrdersFilter, "noorders"},
                                        {flags.NoCircularsFilter, "nocirculars"},
                                        {flags.CollectionGroupFilter, "groups"}, {flags.ItemClassFilter, "classes"}})
            if (set) line += std::string(" ") + name;
        Calls.push_back(line);
        HeadingSearch = std::move(search);
    }

    void ShowCrossReferences(TConnection*, const TCrossReferenceStart& start) override
    {
        // The bar parts term from display text, as either may hold spaces. Term "smith", display
        // "Smith, J.", locations 3 and 7 and the fonds flag give "ShowCrossReferences smith |
        // Smith, J. L3 L7 fonds".
        std::string line = "ShowCrossReferences " + start.Term + " | " + start.DisplayText;
        for (int value : start.LocationValues) line += " L" + std::to_string(value);
        if (start.ItemClasses) line += " classes";
        if (start.CollectionGroups) line += " groups";
        if (start.Fonds) line += " fonds";
        Calls.push_back(line);
    }
    void ShowCourseReserves(TConnection*, const std::string& term, int reserveAttribute) override
    {
        Calls.push_back("ShowCourseReserves " + term + " " + std::to_string(reserveAttribute));
    }
    bool HasHeadingTarget() override { return HeadingTarget; }
    // Shares one flag with HasHeadingTarget, so a target that refuses replacement cannot be set up
    // here.
    bool CanReplaceHeading() override { return HeadingTarget; }
    void SendHeadingToTarget(TConnection*, TAPISearchPtr search, bool replace, int useAttribute) override
    {
        const TXarSearchRequest& request = search->GetSearchRequest();
        // Unlike the holdings and heading list searches, this one is not kept; it is released when
        // the call ends.
        Calls.push_back(std::string("SendHeadingToTarget ") + (replace ? "replace " : "add ") + request.GetString(2) +
                        " " + std::to_string(useAttribute));
    }
    void MergeHeadings(TConnection*, const std::string& databaseName, const std::string& copiedId, int mergeKind,
                       const std::string& currentId, std::function<void()> completed) override
    {
        Calls.push_back("MergeHeadings " + databaseName + " " + copiedId + " " + std::to_string(mergeKind) + " " +
                        currentId);
        // Completion is reported at once, inside the call and after the line is added, so whatever
        // the callback records follows the merge.
        if (completed) completed();
    }
    void OpenRegistrationLetter(TConnection*, int letter, const std::string& term, const std::string&) override
    {
        Calls.push_back("OpenRegistrationLetter " + std::to_string(letter) + " " + term);
    }
    void ShowNoteRecord(const std::shared_ptr<ISearchManager>& manager, bool holdingsNote, int itemId) override
    {
        Calls.push_back(std::string("ShowNoteRecord ") + (holdingsNote ? "holdings " : "item ") +
                        std::to_string(itemId));
        Manager = manager;
    }
    bool HeadingTarget = false;

    // Nothing here empties it; a test that checks in stages clears it between them.
    std::vector<std::string> Calls;
    // Whichever call last brought a manager wins, be it for the record view, a list, patron
    // results or a note.
    std::shared_ptr<ISearchManager> Manager;
    // Kept without being run; a test that wants its hits executes it itself.
    TAPISearchPtr HeadingSearch{nullptr, ReleaseSearch};
    TAPISearchPtr HoldingsSearch{nullptr, ReleaseSearch};
    // When false, the request is recorded without being executed and the line has no "hits" part.
    bool RunHoldingsSearch = true;
    bool RecordViewOpen = false;
};

// Recording windows installed for a test's scope, the defaults restored after.
struct TInstalledRecordingWindows {
    // Windows is declared further down but is already made, because member initialisers run before
    // the constructor's body.
    TInstalledRecordingWindows() { SetOPACWindows(Windows); }
    // Goes back to the defaults, not to what was installed before, so the end of an inner scope
    // also ends the recording of an outer one.
    ~TInstalledRecordingWindows() { SetOPACWindows(nullptr); }
    // A copy's destructor would bring the defaults back while the first object is still in use.
    TInstalledRecordingWindows(const TInstalledRecordingWindows&) = delete;
    TInstalledRecordingWindows& operator=(const TInstalledRecordingWindows&) = delete;
    std::shared_ptr<TRecordingOPACWindows> Windows = std::make_shared<TRecordingOPACWindows>();
};

// The lines of every open "Messages" window.
inline std::vector<std::string> MessageWindowLines()
{
    // Lines from several windows run together in the screen's order of forms, with nothing between
    // them; with no such window open the result is empty.
    std::vector<std::string> lines;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form))
            for (const std::string& line : messages->GetMessages()) lines.push_back(line);
    return lines;
}

}  // namespace halvex::opac_test
