/*
 * Searches for participant blocks and deletes single ones, each over the connection handed in.
 * Search empties the kept list, lets PrepareSearch build the request, with AddFilters supplying
 * the query when filtering, then executes it and copies the records found. The filter setters only
 * store values that are read while the request is built, so they take effect at the next Search.
 * Deletion does not touch the kept list: a deleted block stays in GetBlocks until Search runs
 * again.
 */
#include "client/acqz/blocks/participant_blocks_manager.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/shared/acq_search_terms.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// The task status at which DeleteBlock stops before it reads the block part and its diagnostics.
constexpr int kBlockTaskAborted = 3;

TMsgDispForm* NewBlockMessages(TConnection* connection)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    if (connection) messages->SetConnection(connection);
    return messages;
}

void BlockError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

TParticipantBlocksManager::TParticipantBlocksManager(TConnection* connection) : connection_(connection) {}

IParticipantBlocksManagerPtr TParticipantBlocksManager::Create(TConnection* connection)
{
    return std::make_shared<TParticipantBlocksManager>(connection);
}

// Participant ids 7 and 9 give (7 OR 9), which is then ANDed to the query along with the day
// range. A part that comes out null adds no node: an empty participant list, or one of null
// entries, leaves the search unrestricted by participant.
void TParticipantBlocksManager::AddFilters(TXarQuery& query) const
{
    std::unique_ptr<TXarQueryNode> participants;
    if (useParticipants_ && hasParticipants_)
        for (const ILocationPtr& location : participants_)
            if (location)
                participants = AcqJoinTerms(std::move(participants), kOperatorOr,
                                            AcqTermLeaf(kUseBlockParticipantId, std::to_string(location->GetId())));
    std::unique_ptr<TXarQueryNode> days = AcqDayRange(kUseBlockDay, startDate_, stopDate_);
    if (participants) query.AddNode(kOperatorAnd, std::move(participants));
    if (days) query.AddNode(kOperatorAnd, std::move(days));
}

TAPISearchPtr TParticipantBlocksManager::PrepareSearch(bool useFilter) const
{
    if (!connection_) return TAPISearchPtr(nullptr, nullptr);
    // The filtered search starts without a term because AddFilters fills its query; the unfiltered
    // one is a term search on an empty term.
    TAPISearchPtr search =
        useFilter ? TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), kBlockedParticipantsDatabase)
                  : TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), kBlockedParticipantsDatabase,
                                                 static_cast<int>(kParticipantBlocksMaxRecords),
                                                 kUseParticipantBlocksAll, "");
    if (useFilter)
        AddFilters(search->GetSearchRequest().GetQuery());
    else  // relation 103: every block matches the empty term
        search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, 103));
    // Syntax, element set and result set name are given to the search and the present request
    // alike, so both ask for the same record form and the present reads the set that the search
    // named.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(kParticipantBlocksMaxRecords);
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    search->GetSearchRequest().SetString(1, kParticipantSearchResultSet);
    search->GetPresentRequest().SetResultSetId(kParticipantSearchResultSet);
    return search;
}

// False means no connection, an invalid answer or no hits, and the list is then empty. True
// follows the server's count, so the list can still be empty if no record had the expected class.
bool TParticipantBlocksManager::Search(bool useFilter)
{
    blocks_.clear();
    TAPISearchPtr search = PrepareSearch(useFilter);
    if (!search) return false;
    search->Execute();
    const TSearchValidator validator(search.get());
    // Messages are shown before validity is tested, so those of a valid answer reach the user too.
    if (!validator.GetMessages().empty()) NewBlockMessages(connection_)->ShowMessageList(validator.GetMessages());
    const int count = search->GetResultCount();
    if (!validator.GetValid() || count <= 0) return false;
    for (int position = 1; position <= count; ++position) {
        // Positions start at 1, hence the inclusive upper bound.
        const auto* block = dynamic_cast<const TParticipantBlocksResponse*>(search->FindRecord(static_cast<uint32_t>(position)));
        if (!block) continue;
        // Held for the whole iteration, because CreateBlock receives only the raw pointer.
        const std::unique_ptr<TCurrencyUnit> price = block->GetPrice();
        blocks_.push_back(TParticipantBlocksFactory::CreateBlock(
            block->GetParticipantId(), block->GetQuantityOrdered(), block->GetBlockId(), block->GetOrderNumber(),
            price.get(), block->GetVendorId(), block->GetBlockDate(), block->GetReason(), block->GetTitle()));
    }
    return true;
}

void TQelParticipantBlock::DeleteBlock(int32_t blockId)
{
    if (!connection_) return;
    try {
        std::unique_ptr<TXarMessage> reply;
        {
            // The inner scope destroys the request once the reply is in, before any message box
            // can open.
            TXarESQelParticipantBlockRequest request(connection_);
            request.SetBlockId(blockId);
            reply = connection_->SendRequest(request);
        }
        // The cast also gives null for a null reply, which the error text then reports as "nil".
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (!response) {
            BlockError("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                       " instead of a Participant Block response");
            return;
        }
        TXarTaskPackageRecord* package = response->GetTaskPackage();
        if (!package) return;
        if (package->GetTaskStatus() == kBlockTaskAborted) {
            BlockError("A failure response was received without diagnostics.");
            return;
        }
        const TXarQelParticipantBlockResponse& part = package->AsQelParticipantBlock();
        std::vector<std::string> lines;
        for (int i = 0; i < part.GetDiagnosticCount(); ++i)
            if (const TXarDiagRec* diagnostic = part.GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
        if (!lines.empty()) {
            TMsgDispForm* messages = NewBlockMessages(connection_);
            messages->AddMessages(lines);
            messages->ShowIfNotEmpty();
        }
        // Tested apart from the diagnostics: a reply may show both windows, or neither if it has
        // no diagnostics and no success.
        if (part.GetSuccess())
            ui::MessageDlg(GetNewMessage("BlockDeleted"), ui::TMsgDlgType::mtInformation, ui::mbOK);
    } catch (const std::exception& e) {
        // A package without the block part would otherwise leave the window.
        const auto* own = dynamic_cast<const Exception*>(&e);
        // Only exceptions derived from Exception can name their class; a std::runtime_error("x")
        // reads "Exception Exception has been raised: x".
        BlockError(std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what());
    }
}

}  // namespace halvex
