/*
 * Supplies MARC records for output, either from a search's result set or from one record at hand,
 * and fetches what a result set still lacks. The source takes one of three forms, which the
 * accessors tell apart: a record (record_), one position within a search (position_ above 0), or a
 * whole search; with none of them they throw. Two derived classes may change the source while they
 * are constructed, one to a copy fetched by a new search, the other to a second search that asks
 * for items. CreateSingleRecordExport chooses the class by the kind of the MARC record.
 */
#include "client/output/export/export_records.h"

#include <algorithm>

#include "client/output/pse_module.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

constexpr const char* kNoRecords = "TExportRecords: no records. Invalid dataset.";
constexpr int kMaxRecordsPerPresent = 1000;
constexpr int kUseRecordNumber = 12101;
constexpr const char* kUnFRBRizedSet = "UF";

// Answers nullptr when the connection object is of another class, so a caller that needs a
// connection has to check.
TConnection* ConnectionOfSearch(const TAPISearch& search)
{
    return dynamic_cast<TConnection*>(search.GetConnection().GetConnectionObject());
}

}  // namespace

// ---------------------------------------------------------------------------
// TExportRecords

TExportRecords::TExportRecords(TAPISearch* search) : search_(search) {}

TExportRecords::TExportRecords(TXarRecord* record, TConnection* connection)
{
    // A record that a search owns is remembered by its position, not by pointer, and looked up
    // again on each access. The connection then comes from the search and the argument goes
    // unused. A record at position 5 gives a count of 1, and index 0 finds position 5.
    auto* owner = record ? dynamic_cast<TAPISearch*>(record->GetOwner()) : nullptr;
    if (owner && record->GetResultSetPosition() > 0) {
        search_ = owner;
        position_ = static_cast<int>(record->GetResultSetPosition());
        return;
    }
    // The record is borrowed here. A null record leaves the data set without a source, and the
    // accessors then throw.
    record_ = record;
    connection_ = connection;
}

// Never returns, which is why functions with a result can end in a call to it.
void TExportRecords::NoRecords() { throw Exception(kNoRecords); }

void TExportRecords::KeepRecord(TPartialPtr<TMARCRec> record, TConnection* connection)
{
    kept_ = std::move(record);
    record_ = kept_.get();
    connection_ = connection;
    // Needed because GetTitle and GetConnection ask the search first; left set, it would answer
    // for the record just replaced.
    search_ = nullptr;
    position_ = 0;
}

int TExportRecords::GetRecordCount() const
{
    if (record_ || position_ > 0) return 1;
    if (!search_) NoRecords();
    const TXarSearchResponse* response = search_->GetSearchResponse();
    // A search without a response counts as empty.
    return response ? response->GetInteger(1) : 0;
}

TXarRecord* TExportRecords::GetRecord(int index) const
{
    if (record_ || position_ > 0) {
        if (index != 0) throw ERangeError("TExportRecords: invalid index (0 required for single record)");
        return record_ ? record_ : search_->FindRecord(static_cast<std::uint32_t>(position_));
    }
    if (!search_) NoRecords();
    if (index < 0 || index >= GetRecordCount()) throw ERangeError("TExportRecords: index out of bounds");
    // Indexes start at 0, positions in the result set at 1.
    return search_->FindRecord(static_cast<std::uint32_t>(index + 1));
}

TPartialPtr<TMARCRec> TExportRecords::GetMARCRecord(int index) const
{
    TXarRecord* record = GetRecord(index);
    TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
    // The caller gets a copy of its own and can change it without touching the record in the
    // result set. Without a MARC form the answer is nullptr.
    return marc ? marc->Clone() : nullptr;
}

std::string TExportRecords::GetTitle() const
{
    // The search comes first, so a single record known by its position is titled with the query
    // text.
    if (search_) return search_->GetQueryText();
    if (record_) return "Single Record (see below)";
    NoRecords();
}

TConnection* TExportRecords::GetConnection() const
{
    if (search_) return ConnectionOfSearch(*search_);
    if (record_) return connection_;
    NoRecords();
}

bool TExportRecords::IsComplete()
{
    // Refuses a second call while a fetch is running, since both would move the window of the same
    // search.
    if (GetState() != dsIdle) return false;
    if (record_ || position_ > 0) return true;
    if (!search_) NoRecords();
    const int count = GetRecordCount();
    // An empty result set is complete unless the search is in error.
    if (count <= 0 || search_->InErrorState()) return !search_->InErrorState();
    // One present at a time, so that a cancel takes effect between them. The
    // search counts the window's end position in: a window of n - 1 asks n.
    SetState(dsRetrieving);
    // Each round opens the window to the whole set to find the next gap, then narrows it to one
    // present. If records 1 to 2500 are missing and each present brings all it asks for, the
    // presents cover 1 to 1000, 1001 to 2000 and 2001 to 2500.
    for (std::uint32_t last = 0;;) {
        search_->SetWindowStart(1);
        search_->SetWindowCount(static_cast<std::uint32_t>(count));
        const auto [first, end] = search_->NextMissingRange();
        // Nothing missing, or a present that brought nothing (a busy session).
        if (first == 0 || first == last || GetState() != dsRetrieving || search_->InErrorState()) break;
        last = first;
        const auto size = std::min<std::uint32_t>(kMaxRecordsPerPresent, end - first);
        search_->SetWindowStart(first);
        search_->SetWindowCount(size - 1);
        search_->Update();
    }
    // Has to be read before the state goes back to idle, which wipes out the cancel request.
    const bool cancelled = GetState() == dsCancelRequested;
    SetState(dsIdle);
    search_->SetWindowStart(1);
    search_->SetWindowCount(static_cast<std::uint32_t>(count));
    return !cancelled && !search_->InErrorState() && !search_->HasMissingRecords();
}

// ---------------------------------------------------------------------------
// The MARC data sets

TExportSingleBibRecords::TExportSingleBibRecords(TXarRecord* record, TConnection* connection)
    : TExportSingleMARCRecords(record, connection)
{
    TMARCRec* marc = dynamic_cast<IOPACRecord*>(record) ? record->GetMARCRecord() : nullptr;
    // Any other record stays as the base constructor took it, without a search.
    if (!marc || !(TFRBRMARCAdapter::IsExpression(marc) || TFRBRMARCAdapter::IsManifestation(marc))) return;
    // The connection is looked for on the MARC record, then on the record around it, then on the
    // data set.
    TConnection* own = GetObjectConnection(marc);
    if (!own) own = GetObjectConnection(record);
    if (!own) own = GetConnection();
    TPartialPtr<TMARCRec> combined;
    if (own) {
        try {
            TAPISearchPtr search =
                TAPISearch::CreateTermSearch(SearchConnectionOf(*own), own->GetDefaultDatabase(), 1, kUseRecordNumber,
                                             TMARCGeneralAdapter::GetControlNumber(marc));
            // The set name goes into the search request and the present request alike, so it
            // applies whether the record arrives with the search response or by a present.
            search->GetSearchRequest().SetString(3, kUnFRBRizedSet);
            search->GetSearchRequest().SetString(4, kUnFRBRizedSet);
            search->GetPresentRequest().SetElementSetName(kUnFRBRizedSet);
            search->Execute();
            TXarRecord* first = search->GetState() == ssReady && search->GetResultCount() > 0 ? search->FindRecord(1)
                                                                                              : nullptr;
            TMARCRec* found = dynamic_cast<IOPACRecord*>(first) ? first->GetMARCRecord() : nullptr;
            if (found) {
                // The record found hangs on the local search, which ends with this block. The copy
                // outlives it and gets the connection as its owner.
                combined = found->Clone();
                combined->SetOwner(own);
            }
        } catch (const std::exception&) {
            // Reported below; the record given is printed.
        }
    }
    // Reached by every way of coming back empty-handed: no connection, a search that failed or
    // threw, no hit, or a hit of another class. The source set by the base constructor stays in
    // place.
    if (!combined) {
        ui::MessageDlg(GetNewMessage("UnFRBRizeFailed"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The caller's connection takes precedence over the one the search used.
    KeepRecord(std::move(combined), connection ? connection : own);
}

std::string TExportSingleBibRecords::GetFormatName() const { return GetPSEText("PSEBibRecordsFormat"); }
std::string TExportSingleAuthorityRecords::GetFormatName() const { return GetPSEText("PSEAuthRecordsFormat"); }
std::string TExportSingleHoldingsRecords::GetFormatName() const { return GetPSEText("PSEHoldingsRecordFormat"); }
std::string TExportSinglePatronMARCRecords::GetFormatName() const { return GetPSEText("PSEPatronMARCRecordsFormat"); }
std::string TExportSingleNoteInfoRecords::GetFormatName() const { return GetPSEText("PSENotesFormat"); }
std::string TExportHoldingsRecord::GetFormatName() const { return GetPSEText("PSEHoldingsRecordFormat"); }

// ---------------------------------------------------------------------------
// Records with items

std::string TExportBibRecordsWithItems::ItemRecordSyntax(int marcFormat)
{
    // In Z39.50 the syntax ending in 5.1 is UNIMARC and the one ending in 5.10 is MARC 21. The
    // latter also serves for each format number not listed here.
    if (marcFormat == 1) return "1.2.840.10003.5.1000.24.40";
    if (marcFormat == 4 || marcFormat == 5) return "1.2.840.10003.5.1";
    return "1.2.840.10003.5.10";
}

// Runs a second search with the same query and database, asking for records with their items. The
// search given is only read, and its window decides where the new one starts.
TExportBibRecordsWithItems::TExportBibRecordsWithItems(TAPISearch* search)
    : TExportSingleMARCRecords(search), itemSearch_(nullptr, &ReleaseSearch)
{
    HX_ASSERT(search != nullptr, "TExportBibRecordsWithItems: nil search");
    TConnection* connection = ConnectionOfSearch(*search);
    HX_ASSERT(connection != nullptr, "TExportBibRecordsWithItems: a search without a connection");
    TXarSearchRequest& given = search->GetSearchRequest();
    itemSearch_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), given.GetString(2));
    TXarSearchRequest& request = itemSearch_->GetSearchRequest();
    // The query tree is copied so that the two requests don't share nodes.
    if (const TXarQueryNode* root = search->GetSearchRequest().GetQuery().GetRoot())
        request.GetQuery().AddNode(0, root->Copy());
    request.SetString(2, given.GetString(2));
    // Later presents follow the small-set name: both ask for the items.
    request.SetString(3, "I");
    request.SetString(4, "I");
    const std::string syntax = ItemRecordSyntax(TCatalogingRegistryInterface().GetBibliographicMARCFormat());
    request.SetString(5, syntax);
    itemSearch_->GetPresentRequest().SetElementSetName("I");
    itemSearch_->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    // The window as the given search shows it, never past its last record.
    const int count = GetRecordCount();
    const std::uint32_t start = search->GetWindowStart();
    itemSearch_->SetWindowStart(start);
    // With 40 hits and a start of 11 the count is 30. A start of 42 gives 0, where the unsigned
    // subtraction alone would wrap round to a huge number.
    itemSearch_->SetWindowCount(count >= static_cast<int>(start) ? static_cast<std::uint32_t>(count) - start + 1 : 0);
    // A filter of the given search is part of its query already.
    itemSearch_->Execute();
    if (!TSearchValidator(itemSearch_.get()).GetValid())
        throw Exception("TExportBibRecordsWithItems: unsuccessful server response.");
    // From here on the base class reads the item search. This comes after the check, so a failed
    // search never becomes the source.
    UseSearch(itemSearch_.get());
}

TExportBibRecordsWithItems::~TExportBibRecordsWithItems() = default;

// ---------------------------------------------------------------------------
// A record with its children

TExportBibRecordWithChildren::TExportBibRecordWithChildren(TAPISearch* search) : TExportRecords(search)
{
    // With no hit or several there is no single parent for the children to belong to.
    if (GetRecordCount() != 1)
        throw Exception(
            "TExportBibRecordWithChildren: Attempt to create this dataset using a result set with hits not equal to "
            "1.  Please report this error.");
}

std::string TExportBibRecordWithChildren::GetFormatName() const
{
    // The child kind decides the format name; any value but these two gets the fixed text below.
    if (childKind_ == "I") return GetPSEText("PSEItemsMenuFormat");
    if (childKind_ == "H") return GetPSEText("PSEHoldingsMenuFormat");
    return "Unspecified dataset type";
}

// ---------------------------------------------------------------------------

std::shared_ptr<TExportRecords> CreateSingleRecordExport(TXarRecord* record, TConnection* connection)
{
    // The MARC record decides the class, but the record itself is handed on, so that one owned by
    // a search can still be followed by its position. Without a MARC form, or for a kind not
    // listed, the answer is nullptr and the caller has to check.
    TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
    if (!marc) return nullptr;
    switch (marc->GetRecordKind()) {
    case kRecordKindBib:
        // Constructing this one may run a search and show a message, unlike picking a class by
        // kind suggests.
        return std::make_shared<TExportSingleBibRecords>(record, connection);
    case kRecordKindAuthority:
        return std::make_shared<TExportSingleAuthorityRecords>(record, connection);
    case kRecordKindHoldings:
        return std::make_shared<TExportSingleHoldingsRecords>(record, connection);
    case kRecordKindPatron:
        return std::make_shared<TExportSinglePatronMARCRecords>(record, connection);
    case kRecordKindCommunity:
        return std::make_shared<TExportSingleCommunityInfoRecords>(record, connection);
    case kRecordKindNote:
        return std::make_shared<TExportSingleNoteInfoRecords>(record, connection);
    default:
        return nullptr;
    }
}

}  // namespace halvex
