/*
 * Turns the criteria a manager holds into an ANDed query, runs it on the manager's connection and
 * keeps the found title records, from which a box is then filled. Execute calls AddCriteria and
 * SetQelShippingPresent, replaces the kept titles, and reports no hits or the first diagnostic in
 * a Messages window. Next ids take a separate path: GetNextBoxId builds a request, and
 * RequestQelNextId sends it and reads the id through a function its caller passes. A box type or
 * item id of 0 counts as set, so Clear has to come before the setters.
 */
#include "client/acqz/shipments/qel_box_titles_search.h"

#include <exception>
#include <utility>

#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// Each call joins one leaf to the query so far with AND: box type 7, then participant 12, give
// (13013=7 AND 13012=12).
void AddBoxCriterion(TXarQuery& query, int use, const std::string& term)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(term);
    query.AddNode(kOperatorAnd, std::move(leaf));
}

// The application is the owner, so callers hold a plain pointer. Execute adds a line before it
// shows the window; RequestQelNextId may add none and so has to free it.
TMsgDispForm* NewBoxMessages(TConnection* connection)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    return messages;
}

// The first diagnostic's text: the shipping conditions by their own messages.
std::string BoxSearchDiagnosticText(const TXarDiagRec& diagnostic)
{
    const int condition = diagnostic.GetCondition();
    // Condition 3297, for one, is looked up as "Diagnostic3297"; conditions outside the range show
    // the text they came with.
    if (condition >= 3296 && condition <= 3298) return GetDiagnosticMessage("Diagnostic" + std::to_string(condition));
    return diagnostic.GetMessage();
}

void ShowBoxIdError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

TQelBoxTitlesSearchManager::TQelBoxTitlesSearchManager(TConnection* connection) : connection_(connection) {}

// The unset mark is -1 because AddCriteria would send a 0 for box type or item id. The choice
// index can stay, as it is read only in mode 1.
void TQelBoxTitlesSearchManager::Clear()
{
    boxType_ = -1;
    participant_ = -1;
    itemId_ = -1;
    barcode_.clear();
    participantChoice_ = -1;
}

void TQelBoxTitlesSearchManager::SetParticipantChoice(int32_t mode, int32_t index)
{
    participantChoice_ = mode;
    participantChoiceIndex_ = index;
}

void TQelBoxTitlesSearchManager::AddCriteria(TXarQuery& query)
{
    if (boxType_ != -1) AddBoxCriterion(query, kUseBoxType, std::to_string(boxType_));
    // Unlike the box type and item id, the participant must be positive. Participant 12 is dropped
    // in mode 1 at index 0, but kept in mode 1 at index 3 and in mode 2 at index 0.
    if (participant_ > 0 && (participantChoice_ != 1 || participantChoiceIndex_ > 0))
        AddBoxCriterion(query, kUseBoxParticipant, std::to_string(participant_));
    if (itemId_ != -1) AddBoxCriterion(query, kUseBoxItemId, std::to_string(itemId_));
    if (!barcode_.empty()) AddBoxCriterion(query, kUseBoxBarcode, barcode_);
}

bool TQelBoxTitlesSearchManager::Execute()
{
    if (!connection_) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), kInsertBoxTitleDatabase);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    AddCriteria(query);
    // No root means no criterion was set, and nothing is sent. Both early returns come before the
    // clearing below, so the previous titles stay.
    if (!query.GetRoot()) return false;
    SetQelShippingPresent(*search, kBoxTitlesResultSet);
    search->Execute();
    // The previous titles go now: a window showed them until this search.
    titles_.clear();
    // One diagnostic is enough to skip this branch, whatever the hit count; no title is kept then.
    if (search->GetDiagnosticCount() == 0) {
        const int count = search->GetResultCount();
        if (count <= 0) {
            TMsgDispForm* messages = NewBoxMessages(connection_);
            messages->AddMessage(GetUnitMessage("TAPISearch", "TASNoHits"));
            messages->ShowIfNotEmpty();
            return false;
        }
        for (int position = 1; position <= count; ++position) {
            // Positions start at 1. FindRecord only looks, so a record of another type stays with
            // the search and is skipped; titles_ can be shorter than count.
            if (!dynamic_cast<TInsertBoxTitleRecord*>(search->FindRecord(static_cast<uint32_t>(position)))) continue;
            // Extracting takes the record out of the search, so the title outlives it. The
            // static_cast below relies on the type check just made for the same position.
            TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(position));
            titles_.emplace_back(static_cast<TInsertBoxTitleRecord*>(record.release()));
        }
        return true;
    }
    TMsgDispForm* messages = NewBoxMessages(connection_);
    messages->AddMessage(BoxSearchDiagnosticText(*search->GetDiagnostic(0)));
    messages->ShowIfNotEmpty();
    return false;
}

// The box type is read now, not at the time of the search, so a Clear or SetBoxType after Execute
// changes what is passed on. Without titles the box is left as it is.
void TQelBoxTitlesSearchManager::FillBox(TQelBoxRecord& box)
{
    for (const TPartialPtr<TInsertBoxTitleRecord>& title : titles_) AddTitleCopiesToBox(box, *title, boxType_);
}

// Element set, record syntax and result set name go into both the search and the present request;
// change them in pairs so that the two keep asking for the same thing.
void SetQelShippingPresent(TAPISearch& search, const char* resultSet)
{
    search.GetSearchRequest().SetString(4, "B");
    search.GetPresentRequest().SetElementSetName("B");
    search.GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search.GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search.SetWindowStart(1);
    search.SetWindowCount(10000);
    search.GetSearchRequest().SetString(1, resultSet);
    search.GetPresentRequest().SetResultSetId(resultSet);
}

// The connection is used unchecked, so the caller must rule out null, as GetNextBoxId does.
void RequestQelNextId(TConnection* connection, TXarESPackageRequest& request, const char* noPackageText,
                      TQelNextIdPart part, std::string& id)
{
    id.clear();
    try {
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // Made only once the reply is in, so a failed send creates no Messages window.
        TMsgDispForm* messages = NewBoxMessages(connection);
        // An id taken without a message leaves no window behind.
        struct TRunEnd {
            std::shared_ptr<IMessageReporter> Messages;
            // Runs on every way out of the try block, the early return and a throw included, and
            // before the handler below shows its box.
            ~TRunEnd() { TMsgDispForm::FreeIfNotShown(Messages); }
        } runEnd{messages->GetReporter()};
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        // A null reply ends up here too, since the cast of null is null; it is reported as "nil".
        if (!response) {
            ShowBoxIdError(std::string("TAPISearch: unexpected response: ") +
                           (reply ? reply->ClassName() : std::string("nil")));
            return;
        }
        // Diagnostics do not end the run: the task package is still read for an id.
        if (response->GetDiagnosticCount() > 0) {
            for (int i = 0; i < response->GetDiagnosticCount(); ++i)
                messages->AddMessage(response->GetDiagnostic(i)->GetMessage());
            messages->ShowIfNotEmpty();
        }
        TXarTaskPackageRecord* package = response->GetTaskPackage();
        // Caught below, so the caller sees an error box with this text and not an exception.
        if (!package) throw EInvalidCast(noPackageText);
        const TXarQelNextIdResponse& next = part(*package);
        // Taken before the part's diagnostics are looked at, so an id and messages can arrive
        // together.
        id = next.GetNextId();
        if (next.GetDiagnosticCount() > 0) {
            for (int i = 0; i < next.GetDiagnosticCount(); ++i) messages->AddMessage(next.GetDiagnostic(i)->GetMessage());
            messages->ShowIfNotEmpty();
        }
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        ShowBoxIdError(std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what());
    }
}

void TQelNextBoxId::GetNextBoxId(TConnection* connection, int32_t participantId, std::string& boxId)
{
    boxId.clear();
    // The id is already cleared here, so a caller's old value does not survive a call that sends
    // nothing.
    if (participantId <= 0 || !connection) return;
    TXarQelNextBoxIdESRequest request(connection);
    request.SetParticipantId(participantId);
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // TQelNextIdPart.
    RequestQelNextId(
        connection, request, "Cannot cast this task package to a QelNextBoxIdResponse  Response - incompatible type",
        [](const TXarTaskPackageRecord& package) -> const TXarQelNextIdResponse& { return package.AsQelNextBoxId(); },
        boxId);
}

}  // namespace halvex
