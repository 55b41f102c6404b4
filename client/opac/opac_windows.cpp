/*
 * Keeps the one installed set of OPAC windows and passes the default set's calls on to the forms,
 * services and heading manager that do the work. Callers go through GetOPACWindows, which gives
 * whatever SetOPACWindows installed last, or the default set if nothing was installed. Searches
 * arrive as owning pointers and are moved on, so the caller's pointer is spent after the call.
 * Item and purchase request windows depend on an installed service and stay closed without one.
 */
#include "client/opac/opac_windows.h"

#include "client/opac/headings/browse_form.h"
#include "client/opac/headings/cross_references_form.h"
#include "client/opac/headings/heading_list_form.h"
#include "client/opac/holdings/item_services.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/opac/record_view/record_view_seams.h"

namespace halvex {
namespace {

// Built on first use, so it is ready however early a caller asks. The reference to the pointer
// itself lets SetOPACWindows replace what is held.
std::shared_ptr<IOPACWindows>& Installed()
{
    static std::shared_ptr<IOPACWindows> windows = std::make_shared<TNoOPACWindows>();
    return windows;
}

}  // namespace

void SetOPACWindows(std::shared_ptr<IOPACWindows> windows)
{
    // The held pointer is never left null, which GetOPACWindows relies on when it dereferences it.
    Installed() = windows ? std::move(windows) : std::make_shared<TNoOPACWindows>();
}

// The reference does not keep the windows alive; ask again for each call instead of holding it
// across a SetOPACWindows.
IOPACWindows& GetOPACWindows() { return *Installed(); }

void TNoOPACWindows::OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                                int useAttribute)
{
    TOPACBrowseForm::OpenBrowse(connection, term, displayText, useAttribute);
}

void TNoOPACWindows::ShowHeadingList(TConnection* connection, TAPISearchPtr search, int useAttribute,
                                     const THeadingListFlags& flags)
{
    THeadingListForm::ShowHeadingList(connection, std::move(search), useAttribute, flags);
}

void TNoOPACWindows::ShowCrossReferences(TConnection* connection, const TCrossReferenceStart& start)
{
    // The order differs from the struct's, and the three flags stand side by side, so swapping two
    // would still compile.
    TOPACCrossReferencesForm::StartCrossReferences(connection, start.Term, start.ItemClasses, start.CollectionGroups,
                                                   start.Fonds, start.LocationValues, start.DisplayText);
}

}  // namespace halvex

#include "client/opac/narrowing/refine_search_form.h"

namespace halvex {

void TNoOPACWindows::OpenRefineSearch(TConnection* connection, const std::string& queryText,
                                      const std::string& resultSetName)
{
    TRefineSearchForm::Execute(connection, queryText, resultSetName);
}

}  // namespace halvex

#include "client/opac/holdings/holdings_result_set_form.h"
#include "client/opac/holdings/holdings_view_form.h"

namespace halvex {

void TNoOPACWindows::ShowHoldingsList(const std::shared_ptr<ISearchManager>& manager)
{
    THoldingsResultSetForm::ShowList(manager);
}

void TNoOPACWindows::OpenVendor(TConnection* connection, int vendorId, int mode)
{
    // The lookup takes the vendor number as text: 42 goes as "42".
    GetItemAcquisitionsLookup().OpenVendor(connection, std::to_string(vendorId), mode);
}

void TNoOPACWindows::OpenPurchaseRequest(TConnection* connection, const TMARCRec& record)
{
    if (auto service = GetAcqStatusWindowService()) service->OpenPurchaseRequest(connection, record);
}

void TNoOPACWindows::ShowItem(TConnection* connection, const std::string& id, const std::string& idType)
{
    if (auto service = GetItemWindowService()) service->ShowItem(id, idType, nullptr, nullptr, connection, nullptr);
}

void TNoOPACWindows::ShowHoldingsSearch(TConnection* connection, TAPISearchPtr search)
{
    TOPACHoldingsViewForm::ShowHoldingsSearch(connection, std::move(search));
}

}  // namespace halvex

#include "client/opac/headings/bib_heading_manager.h"
#include "client/opac/headings/heading_merger.h"
#include "client/opac/headings/heading_seams.h"

namespace halvex {

bool TNoOPACWindows::HasHeadingTarget() { return GetBibHeadingManager().HasEditor(); }

bool TNoOPACWindows::CanReplaceHeading() { return GetBibHeadingManager().CanReplaceHeading(); }

// The connection is ignored; only the search, the replace flag and the attribute reach the heading
// manager.
void TNoOPACWindows::SendHeadingToTarget(TConnection*, TAPISearchPtr search, bool replace, int useAttribute)
{
    TBibHeadingManager::TakeHeadingSearch(std::move(search), replace, useAttribute);
}

void TNoOPACWindows::OpenRegistrationLetter(TConnection* connection, int letter, const std::string& term,
                                            const std::string& displayText)
{
    // The letter number goes before the connection here, the reverse of this method's own
    // parameters.
    GetRegistrationOfficeService()->OpenLetterForEntry(letter, connection, term, displayText);
}

void TNoOPACWindows::MergeHeadings(TConnection* connection, const std::string& databaseName,
                                   const std::string& copiedId, int mergeKind, const std::string& currentId,
                                   std::function<void()> completed)
{
    // Adapts the plain callback to the interface TMerger reports to. The object lives on this
    // stack frame, so the pointer given to TMerger is good only until MergeHeadings returns.
    struct TCompleted : IHeadingMergerInterface {
        std::function<void()> Done;
        void MergeCompleted() override
        {
            // Calling an empty std::function throws, so a caller that wants no notice may pass
            // nullptr.
            if (Done) Done();
        }
    } told;
    told.Done = std::move(completed);
    TMerger(connection, &told).Merge(databaseName, copiedId, mergeKind, currentId);
}

}  // namespace halvex
