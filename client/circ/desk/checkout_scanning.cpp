// "Check Out/Renew": the check-out of one item (the request, the reply, its
// messages, blocks and pieces, the list row and the counts) and the
// assistant's queue of items that drives it.

#include "client/circ/desk/checkout_form.h"

#include <algorithm>
#include <cmath>

#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/desk/renew_group_scan.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

namespace {

// Conditions compared with a refusal's diagnostics: the first is shown as information instead of
// an error, the second leads to the pieces dialog, the third to the group window.
constexpr int kDiagCancelled = 4024;
constexpr int kDiagPieces = 4104;
constexpr int kDiagGroupOnly = 4156;
constexpr int kUsePatronBarcode = 126;
constexpr int kRowHeight = 16;

// Takes the fallback when the lookup yields nothing or merely echoes the name, so that the box
// does not show a bare key such as "Diagnostic4156".
std::string DiagnosticText(const char* name, const char* fallback)
{
    std::string text = GetDiagnosticMessage(name);
    return text.empty() || text == name ? std::string(fallback) : text;
}

}  // namespace

// ------------------------------------------------------------------ Check-out

std::string TCircCkOutForm::PatronToSend() const
{
    return requestedPatronId_.empty() ? patronBarcode_ : requestedPatronId_;
}

// A group window takes precedence over a renew session, and a plain check-out is what remains.
// Barcodes scanned while a question was open are sent only after this item is done, in the order
// they came.
void TCircCkOutForm::CkOutBtnClick(TObject*)
{
    if (groupWindow_)
        GroupCheckOutItem();
    else if (renewSession_)
        SessionCheckOutItem();
    else
        CheckOutItem();
    SendKeptScans();
}

void TCircCkOutForm::SendKeptScans()
{
    // Each goes as if scanned now; its own question may keep more.
    while (!scansKept_.empty()) {
        // Copied and taken out before it is sent: the check-out may put up a question that appends
        // to scansKept_, which could move the strings or leave this entry to be sent again.
        const std::string barcode = scansKept_.front();
        scansKept_.erase(scansKept_.begin());
        // The window may have gone while an earlier barcode was handled. The rest are then
        // recorded as not lent instead of being sent from a window nobody sees.
        if (closedUnseen_ || !GetVisible()) {
            KeepUnlent(barcode);
            continue;
        }
        // The calls below get no barcode as an argument; CheckOutItem then reads it from this
        // field.
        ItemNumEdit->SetText(barcode);
        if (groupWindow_)
            GroupCheckOutItem();
        else if (renewSession_)
            SessionCheckOutItem();
        else
            CheckOutItem();
    }
}

// With a barcode the item comes from a list and the request says so; without one the field is
// read, and an empty field makes a request for the patron alone. The result is that of the first
// reply: a confirmation sent while handling it has its own reply, which is not reflected here.
bool TCircCkOutForm::CheckOutItem(const std::string& itemBarcode)
{
    if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
    const bool fromList = !itemBarcode.empty();
    lastItemBarcode_ = fromList ? itemBarcode : TrimDeskInput(ItemNumEdit->GetText());
    if (!lostText_.empty() || !Connection) {
        // No box: a scanner's next Return would answer it and its barcode be lost.
        KeepUnlent(lastItemBarcode_);
        ItemNumEdit->SetText("");
        return false;
    }
    // The message windows set these during the exchange and they are acted on after it, so a
    // choice made for the previous item must not linger.
    viewPatronChosen_ = payChosen_ = sessionChosen_ = showGroupChosen_ = false;
    // Disabled while the request is under way, so that a click or a scan cannot start a second one
    // in the middle. SendCheckOut, the catch block and the end of this method enable it again.
    SetEnabled(false);
    bool success = false;
    try {
        TXarCkOutRequest request(Connection);
        request.SetTransactionType(checkOutType_);
        request.SetPatronBarcode(PatronToSend());
        request.SetItem(lastItemBarcode_);
        request.SetPatronAccessMode(patronIdKind_);
        request.SetFromItemList(fromList ? 1 : 0);
        if (renewSession_) request.SetGroupCheckOut(1);
        // piecesHandled_ is false while a count is still to be sent, as after AskPieces. A
        // piecesToSend_ of -1 stands for no count, and the notes go only with a real one.
        if (!piecesHandled_) {
            request.SetPieces(piecesToSend_);
            if (piecesToSend_ >= 0) request.SetPiecesText(itemNotesToSend_);
        }
        if (checkOutType_ == 3) {
            // The day comes from one control and the time from the other, each cleared of its
            // other half: a date of 45000.75 and a time of 12.25 give 45000 + 0.25 = 45000.25.
            const double day = std::floor(DateEdit->GetDate());
            const double time = TimeEdit->GetTime() - std::floor(TimeEdit->GetTime());
            request.SetDueDate(day + time);
        }
        const TResponsePtr response = SendCheckOut(request);
        success = response && response->IsSuccess();
        // In a group window this is where a member's marker is written, for success and refusal
        // alike; HandleCheckOutResponse and AddCheckedOutItem leave it out there to avoid a second
        // one.
        if (groupWindow_ && fcaActive_ && response) {
            WriteMarker(response->GetText(1), response->GetField(1), success);
            ItemNumEdit->SetText("");
        }
        if (success && !renewSession_ && !groupWindow_ && !lastItemBarcode_.empty() && !closedUnseen_) RefreshFines();
    } catch (const std::exception& e) {
        SetEnabled(true);
        MessageDlg(std::string("CkOut: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    if (!closedUnseen_) {
        ItemNumEdit->SetText("");
        SetEnabled(true);
    }
    return success;
}

// Sends one request and handles its reply before returning. Handling can come back here, since a
// confirmation or a pieces count is sent from inside HandleCheckOutResponse, so members may have
// changed by the time it returns.
TCircCkOutForm::TResponsePtr TCircCkOutForm::SendCheckOut(TXarCkOutRequest& request)
{
    // -1 means no transaction has been opened yet. Later requests carry the stored number, which
    // ties a confirmation to the reply it answers.
    if (transactionRef_ != -1) request.SetTransactionRef(transactionRef_);
    TResponsePtr response;
    try {
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        // The type is tested before ownership moves. A reply of another type stays with the
        // unique_ptr, which the branches below still read and which then frees it.
        if (auto* typed = dynamic_cast<TXarCkOutResponse*>(reply.get())) {
            reply.release();
            response.reset(typed);
            // A reply without the reference (it reads 0) leaves the
            // transaction as it was: its overrides still hold.
            if (response->TransactionRefNumber() > 0) transactionRef_ = response->TransactionRefNumber();
            // Runs after the reference is stored, because a request sent from inside this call
            // must already carry it.
            HandleCheckOutResponse(response);
            if (response->IsSuccess() && !lastItemBarcode_.empty()) lentItems_.push_back(lastItemBarcode_);
        } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            // The exchange failed and the session is closed: the connection's
            // notice follows on the next poll and says so in a box.
            PlayAsteriskSound();
            // The barcode is set aside first, so the item is on record as not lent when the loss
            // is noted.
            KeepUnlent(lastItemBarcode_);
            KeepLostRun(error->GetText());
        } else {
            PlayAsteriskSound();
            MessageDlg("Checkout: protocol error: received unknown PDU " +
                           (reply ? reply->ClassName() : std::string("(none)")),
                       TMsgDlgType::mtError, mbOK);
        }
    } catch (const std::exception& e) {
        PlayAsteriskSound();
        MessageDlg(std::string("Checkout: ") + e.what(), TMsgDlgType::mtError, mbOK);
        SetEnabled(true);
    }
    const bool succeeded = response && response->IsSuccess();
    // A refusal on a visible window leaves it ready for the next item. On a hidden one it sets
    // closedUnseen_, after which the callers leave the controls alone and pass waiting scans to
    // KeepUnlent.
    if (succeeded || GetVisible()) {
        SetEnabled(true);
        if (CkOutBook->GetActivePage() == PatronCheckOutTab && ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
    } else if (!closedUnseen_) {
        // The patron was refused while the window is still hidden.
        closedUnseen_ = true;
    }
    return response;
}

void TCircCkOutForm::HandleCheckOutResponse(const TResponsePtr& response)
{
    if (response->IsSuccess()) {
        piecesHandled_ = true;
        HandleSuccess(response);
        return;
    }
    // AskPieces has already dealt with a pieces refusal, re-sending if a count was given.
    // groupOffer_ is still set while the answer to a group offer is being sent; a refusal of that
    // request stays silent because the group window opens next.
    if (AskPieces(*response) || groupOffer_) return;
    PlayAsteriskSound();
    const int count = response->GetCount(1);
    if (count > 0) {
        // Once the group condition has been met, the diagnostics after it are skipped: the group
        // window takes over and further boxes about the single item would only confuse.
        bool groupSeen = false;
        for (int i = 0; i < count; ++i) {
            const TXarDiagRec* diagnostic = response->GetDiagnostic(i);
            const int condition = diagnostic->GetCondition();
            if (condition == kDiagGroupOnly) {
                groupSeen = true;
                // Stopped so that the assistant does not feed in another item behind the message
                // box. FormActivate starts it again.
                ZavoDavizezidTimer->SetEnabled(false);
                MessageDlg(DiagnosticText("Diagnostic4156", "This item can only be checked out with its group."),
                           TMsgDlgType::mtInformation, mbOK);
                // This window collects the set already: another one on top
                // would only start the same batch over.
                if (groupWindow_) continue;
                // Held just for the length of the call, so the link can reach the shared reply,
                // and released straight after.
                linkReplyPtr_ = response;
                if (auto links = GetCkOutWindowLinks())
                    links->OpenGroupWindow(*this, *response, response->GetItemList(15));
                linkReplyPtr_.reset();
            } else if (groupSeen) {
                continue;
            } else if (condition == kDiagCancelled) {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtInformation, mbOK);
            } else {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtError, mbOK);
                if (fcaActive_ && !groupWindow_) {
                    WriteMarker(response->GetText(1), response->GetField(1), false);
                    ItemNumEdit->SetText("");
                }
            }
        }
    } else {
        MessageDlg(FormText("UnsuccessfulCheckIn", "The check-out was not successful."), TMsgDlgType::mtError, mbOK);
    }
    // Left until the boxes are closed, since it leads away from the check-out.
    if (viewPatronChosen_) PatronMenuItemClick(1);
}

// Returns true when the refusal was about pieces, also if the user cancelled, so the caller shows
// no error on top. Any other refusal marks the pieces as handled and returns false.
bool TCircCkOutForm::AskPieces(const TXarCkOutResponse& response)
{
    bool asked = false;
    for (int i = 0; i < response.GetCount(1); ++i)
        if (response.GetDiagnostic(i)->GetCondition() == kDiagPieces) asked = true;
    if (!asked) {
        piecesHandled_ = true;
        return false;
    }
    auto* dialog = Create<TPiecesCheckOutForm>(this);
    dialog->Pieces = response.GetField(13);
    dialog->Notes = response.GetText(14);
    dialog->Prepare();
    const TModalResult result = dialog->ShowModal();
    // The values are copied out because the dialog is freed before they are used.
    const int pieces = dialog->Pieces;
    const std::string notes = dialog->Notes;
    TComponent::Free(dialog);
    if (result == static_cast<TModalResult>(1)) {
        piecesToSend_ = pieces;
        itemNotesToSend_ = notes;
        // Makes CheckOutItem put the count into the request. The barcode is restored to the field
        // first, as the call without an argument reads it from there.
        piecesHandled_ = false;
        ItemNumEdit->SetText(lastItemBarcode_);
        CheckOutItem();
    }
    return true;
}

void TCircCkOutForm::HandleSuccess(const TResponsePtr& response)
{
    bool messagesShown = false;
    // False means a second request has gone out and its reply was handled in a nested call, which
    // added the row if the item was lent. Going on here would list the item twice.
    if (!ConfirmMessagesAndBlocks(response, messagesShown)) return;
    if (response->GetText(1).empty()) {
        // The patron-only request: the patron stands, the window shows.
        if (!GetVisible()) Show();
    } else if (sessionChosen_) {
        // The reply starts a renew session instead of becoming a row in this window.
        ItemNumEdit->SetText("");
        linkReplyPtr_ = response;
        if (auto links = GetCkOutWindowLinks()) links->OpenRenewSession(*this, *response);
        linkReplyPtr_.reset();
    } else {
        AddCheckedOutItem(*this, response, true);
        if (!messagesShown) Beep();
    }
    // Count and notes belong to the item just lent; left standing, they could go out with the next
    // one.
    piecesToSend_ = -1;
    itemNotesToSend_.clear();
    if (payChosen_) PatronMenuItemClick(3);
}

// Puts the reply's messages, group offer and blocks to the user. If nothing needs an answer it
// returns true and the reply stands. Otherwise it sends a confirmation or a refusal and returns
// false. A decision of 1 goes on, 6 goes on but needs a confirmation, and 2 cancels; blocksResult
// stays 0 when no blocks were asked.
bool TCircCkOutForm::ConfirmMessagesAndBlocks(const TResponsePtr& response, bool& messagesShown)
{
    bool completed = true;
    messagesShown = false;
    int decision = 1;
    int blocksResult = 0;
    groupOffer_ = false;
    bool groupPromptShown = false;
    // A waiver is this reply's answer only: a re-send after blocks alone
    // must not waive what an earlier "Messages" window waived.
    waiveChosen_ = viewItemChosen_ = false;

    TCircMessageRefs messages = MessageRefsOf(*response);
    const TXarMessageData* offer = nullptr;
    if (!messages.empty()) {
        payChosen_ = sessionChosen_ = true;
        showGroupChosen_ = false;
        messagesShown = true;
        // The group offer is taken out of the list so that it can be put as a question of its own,
        // after the other messages have been accepted.
        for (size_t i = messages.size(); i-- > 0;)
            if (messages[i] && messages[i]->GetCode() == kCircMsgGroupCheckOut) {
                offer = messages[i];
                messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
                groupOffer_ = true;
                break;
            }
    }
    const std::string groupItem = ItemNumEdit->GetText();
    // A question is asked while the next items are scanned, the patron's
    // (before the window shows) as an item's.
    std::vector<std::string>* keptScans = &scansKept_;
    if (!messages.empty()) {
        const TModalResult result = ShowCirculationMessagesEx(
            Connection, "", messages, true, viewPatronChosen_, viewItemChosen_, waiveChosen_, payChosen_,
            sessionChosen_, showGroupChosen_, groupItem, !groupItem.empty(), keptScans);
        decision = static_cast<int>(result);
        if (decision == 2) completed = false;
    } else if (messagesShown) {
        // The offer was the only message, so no window has answered these two. Left true,
        // HandleSuccess would open a renew session and the payment unasked.
        payChosen_ = sessionChosen_ = false;
    }
    if ((decision == 1 || decision == 6) && offer) {
        groupPromptShown = true;
        bool viewPatron = false, viewItem = false, waive = false, pay = false, session = false, group = false;
        const TModalResult result =
            ShowCirculationMessagesEx(Connection, "", {offer}, true, viewPatron, viewItem, waive, pay, session, group,
                                      groupItem, !groupItem.empty(), keptScans);
        // Turned round on purpose: declining the group (mrCancel) lends the single item with a
        // confirmation, 6, while accepting it cancels the single item, 2, and the group window
        // follows below.
        decision = result == mrCancel ? 6 : 2;
    }
    // Cancelled messages end the exchange: the blocks are not asked as well.
    if (decision != 2 && response->GetCount(3) > 0) {
        std::vector<std::string> blocks;
        for (int i = 0; i < response->GetCount(3); ++i)
            if (const TXarDiagRec* block = response->GetBlock(i)) blocks.push_back(block->GetMessage());
        auto* form = Create<TBlockDisplayForm>(this);
        blocksResult = form->ShowBlocks(blocks, true, keptScans);
        TComponent::Free(form);
    }
    // Nothing to confirm: the first reply is final. With blocks accepted, decision 1 and
    // blocksResult 1, the code goes on to send a confirmation.
    if (decision == 1 && blocksResult == 0) return completed;

    completed = false;
    TXarCkOutRequest request(Connection);
    request.SetPatronBarcode(PatronToSend());
    // A renewal names its own item and type; otherwise the item and type are taken from the reply,
    // so that the answer concerns the same transaction step.
    if (!renewItem_.empty()) {
        request.SetItem(renewItem_);
        request.SetTransactionType(6);
    } else {
        request.SetItem(response->GetText(1));
        request.SetTransactionType(response->GetField(1));
    }
    request.SetDueDate(response->GetDate(1));
    request.SetAcceptWaive(waiveChosen_ ? 1 : 0);
    request.SetPatronAccessMode(patronIdKind_);
    // The answer comes from where the question did: a group's member stays one.
    if (groupWindow_) request.SetFromItemList(1);
    // Both questions must have been accepted. Messages accepted with 6 but blocks answered with
    // anything except 0 or 1 send -1, which also stops a running group batch.
    const bool accepted = (decision == 1 || decision == 6) && (blocksResult == 0 || blocksResult == 1);
    if (accepted) {
        request.SetConfirmation(response->GetField(8));
    } else {
        request.SetConfirmation(-1);
        stopGroupBatch_ = true;
    }
    // Copied before sending, because a successful second reply enters this method again and resets
    // both groupOffer_ and waiveChosen_.
    const bool offerTaken = groupOffer_;
    const bool waived = accepted && waiveChosen_;
    const TResponsePtr second = SendCheckOut(request);
    // Waived at the patron stage: no item's check-out will bring the new fines.
    if (waived && second && second->IsSuccess() && response->GetText(1).empty() && !closedUnseen_) RefreshFines();
    if (decision == 2) {
        // The window opens with the reply to the cancellation, but the list of members comes from
        // the first reply, which carried the offer.
        if (offerTaken && groupPromptShown && second) {
            linkReplyPtr_ = second;
            if (auto links = GetCkOutWindowLinks())
                links->OpenGroupWindow(*this, *second, response->GetItemList(15));
            linkReplyPtr_.reset();
        } else if (fcaActive_) {
            WriteMarker(response->GetText(1), response->GetField(1), false);
        }
        groupOffer_ = false;
        ItemNumEdit->SetText("");
    }
    groupOffer_ = false;
    return completed;
}

// The row, the stored reply and the receipt go to target, which may be another window. The
// assistant's marker, the cleared field and the category counts belong to the window that did the
// check-out.
void TCircCkOutForm::AddCheckedOutItem(TCircCkOutForm& target, const TResponsePtr& response, bool writeRow)
{
    target.items_.push_back(response);
    target.ItemsListView->SetEnabled(true);
    if (writeRow && target.combiner_) target.combiner_->Combine(*response);
    const int count = target.ItemsListView->GetItems().GetCount();
    if (count > 0) {
        TListItem* last = target.ItemsListView->GetItems().GetItem(count - 1);
        target.ItemsListView->SetSelected(last);
        last->MakeVisible();
        (void)kRowHeight;
    }
    if (target.groupWindow_) {
        // Kept in order without duplicates, because the timer looks items up here with
        // binary_search.
        InsertSortedOnce(target.groupEntered_, response->GetText(1));
    }
    target.AddReceipt();
    if (fcaActive_ && !target.groupWindow_ && !response->GetText(1).empty()) {
        WriteMarker(response->GetText(1), response->GetField(1), true);
        ItemNumEdit->SetText("");
    }
    ShowCategoryLimit(*response);
}

void TCircCkOutForm::ShowCategoryLimit(const TXarCkOutResponse& response)
{
    // A reply without a category (a cancelled single item before its group)
    // leaves the last item's counts standing rather than "-1/ NA".
    if (response.GetField(5) < 0) return;
    std::string category;
    if (Connection) category = Connection->GetCirculationParameters().GetCodeDescription(response.GetField(5));
    CategoryData->SetCaption(category);
    CategoryData->SetHint(category);
    // A current count of 2 with a limit of 5 reads "2/5"; a negative limit means there is none and
    // reads "2/ NA".
    const int current = response.GetField(6);
    const int limit = response.GetField(7);
    LimitData->SetCaption(std::to_string(current) + (limit < 0 ? std::string("/ NA") : "/" + std::to_string(limit)));
}

// Looks the patron up by the last item lent, or by the patron's own barcode when no item was sent.
// Without a result, or with a record of another type, the old figures stay. Negative values are
// shown as zero.
void TCircCkOutForm::RefreshFines()
{
    if (!Connection) return;
    const bool byPatron = lastItemBarcode_.empty();
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection),
                                                      byPatron ? kCheckOutSuffix : kRenewSuffix,
                                                      byPatron ? patronBarcode_ : lastItemBarcode_,
                                                      byPatron ? kUsePatronBarcode : kUseItemBarcode,
                                                      kCircCkOutPatSyntax, true);
    search->Execute();
    if (search->GetResultCount() <= 0) return;
    if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(search->FindRecord(1))) {
        FinesData->SetCaption(FormatCents(std::max(record->GetField(3), 0)));
        OverdueData->SetCaption(std::to_string(std::max(record->GetField(1), 0)));
    }
}

// ------------------------------------------------------------------ The assistant

void TCircCkOutForm::FormActivate(TObject*)
{
    // Held while the settings are read again, so a tick cannot run on half of them. A changed
    // setting takes effect when the window is next activated.
    ZavoDavizezidTimer->SetEnabled(false);
    fcaIntegration_ = TCIRCRegistryInterface().GetZavoDavizezidIntegration();
    fcaActive_ = fcaIntegration_;
    fcaFolder_ = TFCAUtils::ConfiguredFolder();
    ZavoDavizezidTimer->SetEnabled(true);
}

void TCircCkOutForm::WriteMarker(const std::string& itemId, int replyType, bool success)
{
    if (!fcaActive_ || !fcaQueue_ || itemId.empty()) return;
    // Reply types 6 to 11 count as renewals, both ends included: 5 is written as a check-out, 6 as
    // a renewal.
    const bool renewal = replyType >= 6 && replyType <= 11;
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, itemId, renewal, *fcaQueue_, success, fcaFolder_);
}

// An item still in the queue counts as unanswered, one no longer there as done. fcaQueue_ must be
// set, since it is not tested here as it is in WriteMarker.
void TCircCkOutForm::DropUnansweredMarker(const std::string& itemId, bool renewal)
{
    // Whatever ended the attempt without an answer (a transport error, an
    // exception, a refusal without diagnostics, pieces cancelled) answers it
    // as failed: otherwise the same item would come back every second.
    if (std::find(fcaQueue_->begin(), fcaQueue_->end(), itemId) == fcaQueue_->end()) return;
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, itemId, renewal, *fcaQueue_, false, fcaFolder_);
}

void TCircCkOutForm::ZavoDavizezidTimerTimer(TObject*)
{
    // Only the active window takes from the queue, so two open check-out windows do not compete
    // for one item, and none is processed behind a dialog.
    if (!fcaIntegration_ || Screen().GetActiveForm() != this) return;
    ZavoDavizezidTimer->SetEnabled(false);
    // A check-out can show boxes that let timers run, so ticks stop meanwhile. The destructor
    // restarts the timer on every way out, including the early returns and an exception.
    struct TRestart {
        TTimer* timer;
        ~TRestart() { timer->SetEnabled(true); }
    } restart{ZavoDavizezidTimer};
    TFCAQueue& queue = *fcaQueue_;
    TFCAUtils::CollectQueued(queue, fcaFolder_);
    // A group window hands back items of other groups. Collecting them here too would bring the
    // same ones straight back to it.
    if (!groupWindow_) TFCAUtils::CollectRequeued(queue, fcaFolder_);
    if (queue.empty()) return;
    fcaActive_ = true;
    if (!groupWindow_) {
        if (CkOutBook->GetActivePage() != PatronCheckOutTab) CkOutBook->SetActivePage(PatronCheckOutTab);
        // A copy, because writing the result may remove the entry from the queue while the barcode
        // is still needed below.
        const std::string id = queue.front();
        ItemNumEdit->SetText(id);
        if (renewSession_)
            SessionCheckOutItem();
        else
            CheckOutItem();
        DropUnansweredMarker(id, renewSession_);
        return;
    }
    // The group window looks at the queue from its entered count on: items
    // of other groups go back for another window.
    const size_t n = static_cast<size_t>(std::max(enteredCount_, 1));
    if (groupEntered_.size() > n) return;
    // The index stays put, so the loop advances only because HandBack takes the item out of the
    // queue and the next one moves up.
    while (queue.size() >= n &&
           std::find(groupItems_.begin(), groupItems_.end(), queue[n - 1]) == groupItems_.end())
        TFCAUtils::HandBack(queue[n - 1], queue, fcaFolder_);
    if (queue.size() < n) return;
    const std::string id = queue[n - 1];
    // Already entered, perhaps by hand: the next tick looks one place further on.
    if (std::binary_search(groupEntered_.begin(), groupEntered_.end(), id)) {
        ++enteredCount_;
        return;
    }
    ItemNumEdit->SetText(id);
    GroupCheckOutItem();
    // Once the batch ran, every item has its answer; one left unanswered failed.
    if (!ItemNumEdit->GetEnabled())
        for (const std::string& item : groupItems_) DropUnansweredMarker(item, false);
}

}  // namespace halvex
