// "Patron Information": the Activity page's commands. Renew and Check In
// send check-out and check-in requests, the others one patron-activity
// request per selected item. Every request goes over the window's own
// connection (a window of another server acts on that server) and its reply
// is handled before the next request goes out; the warnings and failures
// of a batch are shown once at its end.

#include <algorithm>

#include "client/cat/items/change_date_form.h"
#include "client/cat/items/lost_damaged_form.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckin_receipt_formatter.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/patron_info/request_deactivate_dates_form.h"
#include "client/connect/location_change.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/connection/connection.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {

using namespace ui;
using patinfo_texts::NewOrDefault;
using patinfo_texts::OldOrDefault;
using patinfo_texts::UnitOrDefault;

namespace {

constexpr const char* kSection = "TCircPatInfoForm";
// Two categories that need their own handling: stack requests are renewed through a dialog, and
// deleting a waived item asks a different question.
constexpr int kStackRequestsCategory = 14, kWaivedCategory = 10;
constexpr int kRenewAllCategories[] = {1, 2, 3};
// Message codes by which the server asks the operator something. A reply with one of them is
// answered by sending the command again, not merely shown.
constexpr int kAskDeleteRequestFees = 14043, kAskDueDateConflict = 14044;
// The condition of a check-in diagnostic that asks for the number of pieces and is no failure.
constexpr int kDiagPiecesNeeded = 4104;
constexpr int kNotesRequiredParameter = 142;

// Holds the one set of dialogs shared by all windows. The static is created on first use and stays
// null until something is set, so the commands test it before each use.
std::shared_ptr<IPatronActivityDialogs>& ActivityDialogs()
{
    static std::shared_ptr<IPatronActivityDialogs> dialogs;
    return dialogs;
}

// With the default text, item 39100001 gives "Item Barcode 39100001:".
std::string ItemHeading(const std::string& itemNumber)
{
    return UnitOrDefault("PatInfo", "ItemNumber", "Item Barcode") + " " + itemNumber + ":";
}

// The messages of a reply without the diagnostics, and its diagnostics.
std::vector<std::string> MessageTexts(const TXarCircResponse& response)
{
    std::vector<std::string> lines;
    for (int i = 0; i < response.GetCount(2); ++i) lines.push_back(response.GetMessage(i)->GetMessage());
    return lines;
}
std::vector<std::string> DiagnosticTexts(const TXarCircResponse& response)
{
    std::vector<std::string> lines;
    for (int i = 0; i < response.GetCount(1); ++i) lines.push_back(response.GetDiagnostic(i)->GetMessage());
    return lines;
}

}  // namespace

void SetPatronActivityDialogs(std::shared_ptr<IPatronActivityDialogs> dialogs) { ActivityDialogs() = std::move(dialogs); }
// Returns a shared pointer by value, so dialogs in use stay alive even if another set is installed
// meanwhile.
std::shared_ptr<IPatronActivityDialogs> GetPatronActivityDialogs() { return ActivityDialogs(); }

// Dispatches on the button's tag. The item pointers belong to the activity record, so whatever
// refreshes the window makes them invalid; no branch may touch them after that.
void TCircPatInfoForm::ActivityCommandButtonClick(TButton* button)
{
    if (!button) return;
    const int command = static_cast<int>(button->GetTag());
    const int category = GetCurrentCategory();
    const std::vector<TXarPatActivItem*> items = SelectedActivityItems();
    const auto dialogs = GetPatronActivityDialogs();
    switch (command) {
    case acInfo: ShowInfo(); break;
    case acRenew:
        if (category == kStackRequestsCategory) {
            // Stack requests are renewed one at a time, so the first selected item counts and
            // further ones are ignored. The page is refreshed whether or not a dialog was shown.
            if (!items.empty() && dialogs) dialogs->RenewStackRequest(Connection, items.front()->GetStackRequestId());
            RefreshButtonClick(nullptr);
        } else {
            RenewItems(items);
        }
        break;
    case acDispute:
    case acWaive:
    case acReinstate: {
        std::string note;
        // The order of the tests matters: the note is asked for only when the parameter requires
        // it. If it does and there are no dialogs, or the operator gives up, the command is
        // dropped before anything is sent. Without the parameter the note goes out empty.
        if (Connection && parameter_flags::ReadFlag(Connection, kNotesRequiredParameter) &&
            !(dialogs && dialogs->AskActivityNote(command, note))) {
            MessageDlg(UnitOrDefault(kSection, "TransactionCanceled",
                                     "Transaction canceled.  Notes are required to complete this transaction."),
                       TMsgDlgType::mtError, mbOK);
            break;
        }
        SendActivityCommand(items, command, -1, 0, 0, 0, note);
        break;
    }
    case acDelete:
    case acBill:
    case acActive: SendActivityCommand(items, command); break;
    case acNotes: MessageDlg("Modify notes not implemented.", TMsgDlgType::mtInformation, mbOK); break;
    case acExtractToFile:
        if (dialogs) {
            // Takes the whole list of the current category, not just the selected rows. A missing
            // record or list leaves the vector empty, and the dialog is still called.
            std::vector<TXarPatActivItem*> all;
            if (TXarPatronActivityRecord* record = GetActivityRecord())
                if (TActivityItemList* list = record->GetList(category))
                    for (const auto& item : *list)
                        if (auto* activity = dynamic_cast<TXarPatActivItem*>(item.get())) all.push_back(activity);
            dialogs->ExtractToFile(Connection, all, barcode_);
        }
        break;
    case acCheckIn: CheckInItems(items); break;
    case acCancel: CancelStackRequest(); break;
    case acInactive: Deactivate(); break;
    case acDamaged:
    case acLost:
        // Handles the first selected item; the flag tells lost from damaged, so both commands
        // share the form.
        if (!items.empty()) TLostDamagedForm::ProcessItem(Connection, command == acLost, items.front()->GetItemBarcode());
        break;
    case acChangeDueDate:
    case acChangeRequestExpireDate: ChangeDate(command); break;
    case acChangeRequestPkupLocation: ChangePickupLocation(); break;
    default: break;
    }
}

// Works on the first selected item. Its pointer is used for the question and for the dialog, so
// the refresh has to stay last.
void TCircPatInfoForm::CancelStackRequest()
{
    TXarPatActivItem* item = nullptr;
    {
        const auto items = SelectedActivityItems();
        if (items.empty()) return;
        item = items.front();
    }
    // Status 2 marks a reservation, which has its own question and its own cancel call. Otherwise
    // the question names the request, for example "Cancel stack request 12 - Some Title".
    const bool reservation = item->GetStackRequestStatus() == 2;
    const std::string question =
        reservation ? UnitOrDefault(kSection, "ConfirmRemovalReservation", "Please confirm removal of reservation.")
                    : UnitOrDefault(kSection, "ConfirmCancelStackRequest", "Cancel stack request") + " " +
                          std::to_string(item->GetStackRequestId()) + " - " + item->GetTitle();
    // Closing the box counts as a refusal, since anything but Yes returns.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    if (auto dialogs = GetPatronActivityDialogs()) {
        if (reservation) dialogs->CancelReservation(Connection, item->GetStackRequestId());
        else dialogs->CancelStackRequest(Connection, item->GetStackRequestId(), item->GetTitle());
    }
    RefreshButtonClick(nullptr);
}

void TCircPatInfoForm::Deactivate()
{
    const auto items = SelectedActivityItems();
    if (items.empty()) return;
    auto* dialog = Create<TRequestDeactivateDatesForm>(this);
    const bool ok = dialog->ShowModal() == mrOk;
    // The dates are read before the dialog is freed, and are used only if it was closed with OK.
    const TDateTime start = dialog->GetStartDateTime();
    const TDateTime end = dialog->GetEndDateTime();
    TComponent::Free(dialog);
    // The end of the suspension comes before its start in the parameter list. Both are of the same
    // type, so swapping them would compile and suspend the request for the wrong dates.
    if (ok) SendActivityCommand(items, acInactive, -1, end, start);
}

// Serves both the due date and the expiry of a request; the command decides which date the dialog
// starts with. The chosen date applies to all selected items, although the first one supplies the
// starting value.
void TCircPatInfoForm::ChangeDate(int command)
{
    const auto items = SelectedActivityItems();
    if (items.empty()) return;
    TXarPatActivItem* first = items.front();
    const bool expiry = command == acChangeRequestExpireDate;
    // The request flag is read before the refresh frees the item.
    const bool readyForPickup = first->GetRequestFlag();
    auto* dialog = new TChangeDateForm(this, command, expiry ? first->GetRequestExpireDate() : first->GetDueDate());
    const bool ok = dialog->ShowModal() == mrOk;
    const TDateTime chosen = dialog->GetDateTime();
    TComponent::Free(dialog);
    if (!ok) return;
    SendActivityCommand(items, command, -1, 0, 0, chosen);
    if (expiry && !readyForPickup)
        MessageDlg(UnitOrDefault(kSection, "RequestExpirationDateChange",
                                 "Please note that the request expiration date may be changed if an availability "
                                 "notice is sent."),
                   TMsgDlgType::mtWarning, mbOK);
}

void TCircPatInfoForm::ChangePickupLocation()
{
    const auto items = SelectedActivityItems();
    if (items.empty() || !Connection) return;
    TLocationChangeForm* dialog = TLocationChangeForm::CreateForPickup(Connection, items.front()->GetRequestPickupLocation());
    const bool ok = dialog->ShowModal() == mrOk;
    const int location = dialog->GetSelectedLocation();
    TComponent::Free(dialog);
    // A location below 0 means none was chosen, and -1 is also what the other commands pass as "no
    // location".
    if (ok && location >= 0) SendActivityCommand(items, acChangeRequestPkupLocation, location);
}

// ------------------------------------------------------------------ batches

void TCircPatInfoForm::StartBatch()
{
    TComponent::Free(warnings_);
    TComponent::Free(failures_);
    warnings_ = failures_ = nullptr;
    replyCounter_ = 0;
    renewalCount_ = 0;
    batchReceipt_ = std::make_unique<TReceiptBuffer>(false);
    SetEnabled(false);
    transactionRef_ = -1;
}

void TCircPatInfoForm::AddToBatchWindow(bool failures, const std::string& heading, const std::vector<std::string>& lines)
{
    // A reference to the member pointer, so the window created below is stored in warnings_ or
    // failures_ and later items add to the same one. The introductory line is therefore written
    // once, and an empty line closes each item's block.
    TCircMessageDisplayForm*& window = failures ? failures_ : warnings_;
    if (!window) {
        window = Create<TCircMessageDisplayForm>(this);
        if (Connection) window->SetConnection(Connection);
        window->ClearMessages();
        window->AddMessage(failures ? UnitOrDefault(kSection, "ItemsFailed", "The following items failed:")
                                    : UnitOrDefault(kSection, "ItemsGeneratedWarnings",
                                                    "The following items generated warnings or alerts:"));
    }
    window->AddMessage(heading);
    for (const std::string& line : lines) window->AddMessage(line);
    window->AddMessage("");
}

void TCircPatInfoForm::ShowBatchWindows()
{
    // Goes through the addresses of the members, so each pointer is cleared once its window is
    // freed. Warnings come before failures, and a batch without either shows nothing.
    for (TCircMessageDisplayForm** window : {&warnings_, &failures_}) {
        if (!*window) continue;
        PlayAsteriskSound();
        (*window)->ShowModal();
        TComponent::Free(*window);
        *window = nullptr;
    }
}

// Sends one request and handles its reply before returning. A failed send or a reply of an
// unexpected type is reported and counted as answered, so the loop over the batch goes on with the
// next item.
void TCircPatInfoForm::SendActivityRequest(TXarPatActivRequest& request)
{
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = Connection->SendRequest(request);
    } catch (const std::exception& e) {
        MessageDlg("PatInfo: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        ++replyCounter_;
        return;
    }
    if (auto* response = dynamic_cast<TXarPatActivResponse*>(reply.get())) {
        HandleActivityResponse(*response);
        return;
    }
    MessageDlg("PatInfo: protocol error: received unknown PDU " + std::string(reply ? reply->ClassName() : "nil"),
               TMsgDlgType::mtError, mbOK);
    ++replyCounter_;
}

// Sends the same command once for each item, one after the other. Date values of 0 and a location
// of -1 mean "not given". Replies may put questions to the operator, so a single call can open
// several boxes before the window is refreshed.
void TCircPatInfoForm::SendActivityCommand(const std::vector<TXarPatActivItem*>& items, int command, int location,
                                           TDateTime suspensionEnd, TDateTime suspensionStart, TDateTime newDate,
                                           const std::string& note)
{
    if (items.empty() || !Connection) return;
    const int category = GetCurrentCategory();
    // One question covers the whole selection. It is asked before StartBatch, so a refusal returns
    // with the window still enabled and nothing to undo.
    if (command == acDelete) {
        const std::string question =
            category == kWaivedCategory
                ? UnitOrDefault(kSection, "ConfirmDeleteLink",
                                "Deleting will terminate the link between the item and the patron. Continue?")
                : UnitOrDefault(kSection, "ConfirmDelete", "Do you want to delete the selected item?");
        if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    }
    StartBatch();
    renewAllCounter_ = -1;
    batchCommand_ = command;
    selectedRows_ = static_cast<int>(items.size());
    // Kept for HandleActivityResponse, which has to send the date again if the operator accepts a
    // conflict with another request.
    if (command == acChangeDueDate) newDueDate_ = newDate;
    // The items are the record's, which the refresh below replaces.
    struct TTarget {
        std::string Number, Title;
    };
    std::vector<TTarget> targets;
    for (TXarPatActivItem* item : items) targets.push_back({item->GetItemNumber(), item->GetTitle()});
    for (const TTarget& target : targets) {
        TXarPatActivRequest request(Connection);
        request.SetText(3, barcode_);
        request.SetField(1, category);
        request.SetText(1, target.Number);
        request.SetField(2, command);
        // Field 3 is the confirmation: 0 on the first attempt, 1 when the operator has agreed to a
        // due date conflict.
        request.SetField(3, 0);
        request.SetText(2, note);
        // The first item goes out with -1. Its reply sets transactionRef_, so the following items
        // carry the server's reference and belong to the same transaction.
        request.SetField(4, transactionRef_);
        if (newDate != 0) request.SetDate(1, newDate);
        if (suspensionStart != 0) request.SetDate(2, suspensionStart);
        if (suspensionEnd != 0) request.SetDate(3, suspensionEnd);
        if (command == acChangeRequestPkupLocation) request.SetField(5, location);
        // Must be set before the request is sent, because the reply is handled inside that call
        // and uses this title as its heading.
        processedTitle_ = target.Title;
        SendActivityRequest(request);
    }
    batchCommand_ = -1;
    RefreshButtonClick(nullptr);
    SetEnabled(true);
}

// Either finishes the item by counting its reply or asks the operator and sends the command again,
// in which case the nested call does the counting. The reference is taken over first, since the
// repeated request needs it.
void TCircPatInfoForm::HandleActivityResponse(TXarPatActivResponse& response)
{
    transactionRef_ = response.GetField(3);
    // Deactivating several requests collects the failures under their titles instead of
    // interrupting for each. With three selected, the window opens at the third reply, if anything
    // failed.
    if (batchCommand_ == acInactive && selectedRows_ > 1) {
        if (response.GetCount(1) > 0)
            AddToBatchWindow(true, OldOrDefault("PatInfoTitle", "Title") + ": " + processedTitle_ + ":",
                             DiagnosticTexts(response));
        if (++replyCounter_ >= selectedRows_ && failures_) {
            PlayAsteriskSound();
            failures_->ShowModal();
            TComponent::Free(failures_);
            failures_ = nullptr;
        }
        return;
    }
    if (response.ReportFailure(
            UnitOrDefault(kSection, "UnsuccessfulActivityResponse", "Unsuccessful patron activity response!"))) {
        ++replyCounter_;
        return;
    }
    bool asked = false, deleteFees = false, confirmDueDate = false;
    TModalResult answer = mrNone;
    std::vector<std::string> others;
    for (int i = 0; i < response.GetCount(2); ++i) {
        const TXarMessageData* message = response.GetMessage(i);
        if (message->GetCode() == kAskDeleteRequestFees) {
            asked = true;
            answer = MessageDlg(NewOrDefault("DeleteRequestFees", "Do you wish to delete all fees associated with this request?"),
                                TMsgDlgType::mtConfirmation, mbYesNoCancel);
            deleteFees = answer == mrYes;
        } else if (message->GetCode() == kAskDueDateConflict) {
            asked = true;
            answer = MessageDlg(UnitOrDefault(kSection, "DueDateRequestConflict",
                                              "The new due date you have selected conflicts with another patron's "
                                              "request for this item.  Do you want to continue?"),
                                TMsgDlgType::mtConfirmation, mbOKCancel);
            confirmDueDate = answer == mrOk;
        } else {
            // Messages that ask nothing are gathered and shown in one window after the questions.
            others.push_back(message->GetMessage());
        }
    }
    if (!others.empty()) {
        TMsgDispForm* form = Create<TMsgDispForm>(this);
        form->AddMessages(others);
        form->KeepOnClose();
        form->ShowModal();
        TComponent::Free(form);
    }
    // Without a question there is nothing to send back, and Cancel leaves the item as it was.
    // Answering No to the fee question is not Cancel: the command is repeated and keeps the fees.
    if (!asked || answer == mrCancel) {
        ++replyCounter_;
        return;
    }
    // The operator's answer goes back at once as the same command.
    TXarPatActivRequest again(Connection);
    again.SetText(3, response.GetText(1));
    // Request and reply number their fields differently. The category is field 2 of the reply but
    // field 1 of the request, the command the other way round; the patron moves from text 1 to
    // text 3 and the item from text 2 to text 1.
    again.SetField(1, response.GetField(2));
    again.SetText(1, response.GetText(2));
    again.SetField(2, response.GetField(1));
    again.SetField(3, confirmDueDate ? 1 : 0);
    // The fee choice is sent only if that question was answered Yes or No. The due date box offers
    // OK and Cancel, so it leaves the choice unset, which differs from sending false.
    if (deleteFees || answer == mrNo) again.SetDeleteRequestFees(deleteFees);
    again.SetField(4, transactionRef_);
    if (confirmDueDate) again.SetDate(1, newDueDate_);
    SendActivityRequest(again);
}

// ------------------------------------------------------------------ renewals

void TCircPatInfoForm::RenewAllButtonClick(TObject*)
{
    renewAllCounter_ = 0;
    if (!activityLoaded_) {
        // Loading the activity comes back here.
        ShowPatronActivity(barcode_);
        renewAllCounter_ = -1;
        return;
    }
    std::vector<TXarPatActivItem*> items;
    if (TXarPatronActivityRecord* record = GetActivityRecord())
        for (int category : kRenewAllCategories)
            if (TActivityItemList* list = record->GetList(category))
                for (const auto& item : *list)
                    if (auto* activity = dynamic_cast<TXarPatActivItem*>(item.get())) items.push_back(activity);
    if (items.empty())
        MessageDlg(UnitOrDefault(kSection, "NoItemsForRenewal", "There are no items eligible for renewal."),
                   TMsgDlgType::mtError, mbOK);
    else
        RenewItems(items);
    renewAllCounter_ = -1;
}

// Renews the given items one by one, prints a joint receipt and reloads the page. The pointers in
// items are dead after the refresh; the loop works on copied barcodes.
void TCircPatInfoForm::RenewItems(const std::vector<TXarPatActivItem*>& items)
{
    if (!Connection) return;
    StartBatch();
    // Counts the rows selected on the page, which under Renew All need not match the items passed
    // in. The handlers use it to tell a single renewal from a batch.
    selectedRows_ = static_cast<int>(SelectedActivityItems().size());
    const std::vector<int> keys = [&] {
        std::vector<int> list;
        for (TXarPatActivItem* item : items) list.push_back(item->GetRenewalKey());
        return list;
    }();
    std::vector<std::string> renewals;
    // Items sharing a renewal key other than 0 are renewed once, through the first of them; key 0
    // means no sharing. Keys 0, 5, 5, 0, 7 lead to four renewals, leaving out the third item.
    for (size_t i = 0; i < items.size(); ++i)
        if (keys[i] == 0 || std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) ==
                                keys.begin() + static_cast<std::ptrdiff_t>(i))
            renewals.push_back(items[i]->GetItemBarcode());
    renewalCount_ = renewals.size();
    viewPatron_ = false;
    for (const std::string& barcode : renewals) {
        // The operator can ask for the patron's record from a message window. The remaining
        // renewals are then skipped, while those already done are still printed.
        if (viewPatron_) break;
        SendRenewal(barcode);
    }
    PrintBatchReceipt(false);
    // Marks both pages as out of date, so that each is fetched from the server again rather than
    // shown with its old contents.
    activityLoaded_ = accountLoaded_ = false;
    if (viewPatron_) {
        // The remembered page is changed together with the active one, before the refresh, so that
        // the window stays on the patron's card.
        rememberedPage_ = piCard;
        PatronInfoPageControl->SetActivePageIndex(piCard);
        viewPatron_ = false;
    }
    renewAllCounter_ = -1;
    renewalCount_ = 0;
    RefreshButtonClick(nullptr);
    SetEnabled(true);
    Beep();
}

// A renewal is a check-out request for an item the patron already has. The handler runs inside the
// try block, so a failure while it repeats a request is also caught here, reported, and counted as
// this item's one reply.
void TCircPatInfoForm::SendRenewal(const std::string& itemBarcode)
{
    TXarCkOutRequest request(Connection);
    request.SetTransactionType(0);
    request.SetPatronBarcode(barcode_);
    request.SetItem(itemBarcode);
    request.SetPatronAccessMode(accessMode_);
    request.SetTransactionRef(transactionRef_);
    request.SetFromPatronInformation(1);
    try {
        std::unique_ptr<TXarMessage> reply = Connection->SendRequest(request);
        if (auto* response = dynamic_cast<TXarCkOutResponse*>(reply.get())) HandleCheckOutResponse(*response);
        else throw Exception("received unknown PDU " + std::string(reply ? reply->ClassName() : "nil"));
    } catch (const std::exception& e) {
        MessageDlg("PatInfo: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        ItemReplyCounted();
    }
}

// Finishes an item at once if it failed or came back with nothing to decide. Otherwise it shows
// messages and blocks, and sends the check-out again with the operator's decision; that reply
// comes through here once more, so an item may take several rounds but is counted in the last one.
void TCircPatInfoForm::HandleCheckOutResponse(TXarCkOutResponse& response)
{
    // "Plain" means no blocks and no message code below kCircMsgFirstNote. Notes from that code
    // upwards need no answer and are merely collected.
    bool plain = response.GetCount(3) <= 0;
    for (int i = 0; i < response.GetCount(2); ++i)
        if (response.GetMessage(i)->GetCode() < kCircMsgFirstNote) plain = false;
    transactionRef_ = response.TransactionRefNumber();
    // A lone renewal reports its failure in a box of its own. In a batch the failure is just
    // noted, and its diagnostics go into the window shown at the end.
    const bool single = renewAllCounter_ < 0 && selectedRows_ < 2;
    const bool failed =
        single ? response.ReportFailure(UnitOrDefault(kSection, "UnsuccessfulCheckOutResponse",
                                                      "Unsuccessful check-out response!"))
               : !response.IsSuccess();
    const std::string item = response.GetText(1);
    if (plain || failed) {
        if (!failed && PrintReceiptCheckBox->GetChecked() && batchReceipt_) {
            const ICircPrintoutConfigPtr config =
                TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
            TReceiptLines lines;
            TCkOutReceiptFormatter::AddItemLines(barcode_, &Connection->GetCirculationParameters(), config.get(), lines,
                                                 response);
            batchReceipt_->AddLines(lines);
        }
        CollectItemMessages(item, response);
        return;
    }
    // The starting values stand for "nothing shown": 1 equals mrOk, and 0 means no block was
    // answered. A reply with blocks but no messages thus counts as having its messages accepted.
    int messagesAnswer = 1, blocksAnswer = 0;
    if (response.GetCount(2) > 0) {
        bool viewPatron = false, viewItem = false, waive = false, pay = false, session = false, group = false;
        messagesAnswer = static_cast<int>(ShowCirculationMessagesEx(Connection, ItemHeading(item) + " ",
                                                                    MessageRefsOf(response), true, viewPatron, viewItem,
                                                                    waive, pay, session, group, std::string()));
        // Is set but never cleared here, so a later reply cannot undo the request; RenewItems
        // clears it once it has switched pages.
        if (viewPatron) viewPatron_ = true;
    }
    if (response.GetCount(3) > 0) {
        std::vector<std::string> blocks;
        for (int i = 0; i < response.GetCount(3); ++i)
            if (const TXarDiagRec* block = response.GetBlock(i)) blocks.push_back(block->GetMessage());
        auto* form = Create<TBlockDisplayForm>(this);
        blocksAnswer = form->ShowBlocks(blocks, true);
        TComponent::Free(form);
    }
    if (messagesAnswer == mrOk && blocksAnswer == 0) {
        // Closed without anything to confirm: the item is done.
        ItemReplyCounted();
        return;
    }
    TXarCkOutRequest again(Connection);
    again.SetPatronBarcode(barcode_);
    again.SetItem(item);
    // Type and due date are taken from the reply, so the server gets back the same check-out it
    // asked about.
    again.SetTransactionType(response.GetField(1));
    again.SetDueDate(response.GetDate(1));
    again.SetPatronAccessMode(accessMode_);
    again.SetFromPatronInformation(1);
    again.SetTransactionRef(transactionRef_);
    // Both answers have to agree: messages closed with Yes or OK, and blocks absent or answered
    // with 1. In the other cases the request still goes out, with -1 instead of the confirmation
    // value the server supplied.
    const bool accepted = (messagesAnswer == mrYes || messagesAnswer == mrOk) && (blocksAnswer == 0 || blocksAnswer == 1);
    again.SetConfirmation(accepted ? response.GetField(8) : -1);
    std::unique_ptr<TXarMessage> reply = Connection->SendRequest(again);
    if (auto* second = dynamic_cast<TXarCkOutResponse*>(reply.get())) HandleCheckOutResponse(*second);
    else throw Exception("received unknown PDU " + std::string(reply ? reply->ClassName() : "nil"));
}

// Called once for each finished item, and opens the collected windows when the last one is in.
// Under Renew All its own counter is compared with the number of renewals. Otherwise the selected
// rows or, if smaller, the renewals decide: four rows with two sharing a key make three renewals,
// so the third reply completes the batch. Check-ins leave renewalCount_ at 0 and go by the rows.
void TCircPatInfoForm::ItemReplyCounted()
{
    ++replyCounter_;
    if (renewAllCounter_ >= 0) ++renewAllCounter_;
    const bool complete =
        renewAllCounter_ >= 0
            ? static_cast<size_t>(renewAllCounter_) >= renewalCount_ || viewPatron_
            : viewPatron_ || replyCounter_ >= selectedRows_ ||
                  (renewalCount_ > 0 && static_cast<size_t>(replyCounter_) >= renewalCount_);
    if (complete) ShowBatchWindows();
}

void TCircPatInfoForm::CollectItemMessages(const std::string& itemNumber, const TXarCircResponse& response)
{
    const std::vector<std::string> messages = MessageTexts(response);
    const std::vector<std::string> diagnostics = DiagnosticTexts(response);
    // Messages count as warnings only if there are no diagnostics; with both, the item is listed
    // under the failures by its diagnostics alone.
    if (!messages.empty() && diagnostics.empty()) AddToBatchWindow(false, ItemHeading(itemNumber), messages);
    // For a single item the failure has already been reported in its own box, so it is not listed
    // a second time.
    if (!diagnostics.empty() && (renewAllCounter_ >= 0 || selectedRows_ > 1))
        AddToBatchWindow(true, ItemHeading(itemNumber), diagnostics);
    ItemReplyCounted();
}

void TCircPatInfoForm::PrintBatchReceipt(bool checkIn)
{
    // Lines are added only for successful items and with the receipt box ticked, so a batch
    // without any prints no empty receipt.
    if (!batchReceipt_ || batchReceipt_->GetLineCount() == 0) return;
    auto manager = TCircPrintoutConfigManagerFactory::GetManager(Connection);
    const ICircPrintoutConfigPtr config =
        checkIn ? manager->GetCheckInReceiptConfig() : manager->GetCheckOutReceiptConfig();
    TReceiptLines header, footer;
    if (checkIn) {
        TCkInReceiptFormatter::AddStartingText(header, Connection);
        TCkInReceiptFormatter::AddTextAfterHeading(header, config.get());
        TCkInReceiptFormatter::AddTextBeforeEnding(footer, config.get());
        TCkInReceiptFormatter::AddEndingText(footer, config.get());
    } else {
        TCkOutReceiptFormatter::AddStartingText(header, Connection);
        TCkOutReceiptFormatter::AddTextAfterHeading(header, config.get());
        TCkOutReceiptFormatter::AddTextBeforeEnding(footer, config.get());
        TCkOutReceiptFormatter::AddEndingText(footer, config.get());
    }
    // The printer settings have to be in place before Print uses them.
    ApplyReceiptPrinterSettings();
    batchReceipt_->Print(header, footer,
                         checkIn ? TCkInReceiptFormatter::GetCopiesToPrint() : TCkOutReceiptFormatter::GetCopiesToPrint(),
                         false, false);
    // The buffer is given up after printing, so the same lines cannot be printed twice; the next
    // batch starts a new one.
    batchReceipt_.reset();
}

// ------------------------------------------------------------------ check-ins

void TCircPatInfoForm::CheckInItems(const std::vector<TXarPatActivItem*>& items)
{
    if (!Connection) return;
    StartBatch();
    renewAllCounter_ = -1;
    selectedRows_ = static_cast<int>(items.size());
    // The barcodes are copied first, so the loop does not depend on the record's items while
    // replies are being handled.
    std::vector<std::string> barcodes;
    for (TXarPatActivItem* item : items) barcodes.push_back(item->GetItemBarcode());
    // A piece count of -1 leaves the count out of the request. The server asks for it if the item
    // needs one.
    for (const std::string& barcode : barcodes) SendCheckIn(barcode, -1, std::string());
    PrintBatchReceipt(true);
    activityLoaded_ = accountLoaded_ = false;
    RefreshButtonClick(nullptr);
    SetEnabled(true);
    Beep();
}

// Used for the first attempt and again by the reply handler once the pieces are known. Counts from
// 0 upwards are sent together with their text. An error is caught at the level where it occurs, so
// a repeated request that fails is counted there and not again by the outer call.
void TCircPatInfoForm::SendCheckIn(const std::string& itemBarcode, int pieces, const std::string& piecesText)
{
    TXarCkInRequest request(Connection);
    request.SetText(1, itemBarcode);
    if (TCIRCRegistryInterface().GetCheckInSkipFinesNotificationOption()) request.SetField(1, 1);
    request.SetField(5, transactionRef_);
    if (pieces >= 0) {
        request.SetField(4, pieces);
        request.SetText(2, piecesText);
    }
    try {
        std::unique_ptr<TXarMessage> reply = Connection->SendRequest(request);
        if (auto* response = dynamic_cast<TXarCkInResponse*>(reply.get())) HandleCheckInResponse(*response);
        else throw Exception("received unknown PDU " + std::string(reply ? reply->ClassName() : "nil"));
    } catch (const std::exception& e) {
        MessageDlg("PatInfo: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        ItemReplyCounted();
    }
}

void TCircPatInfoForm::HandleCheckInResponse(TXarCkInResponse& response)
{
    // Looks for the question about pieces before testing for failure, because it arrives as a
    // diagnostic and would otherwise be reported as an error.
    for (int i = 0; i < response.GetCount(1); ++i) {
        if (response.GetDiagnostic(i)->GetCondition() != kDiagPiecesNeeded) continue;
        auto* dialog = Create<TPiecesCheckInForm>(this);
        dialog->FromCheckIn = false;
        dialog->PatronBarcode = response.GetPatronBarcode();
        dialog->Pieces = response.GetPieces();
        dialog->PiecesText = response.GetPiecesText();
        // Comes after the fields are filled, since the dialog is set up from them.
        dialog->Prepare();
        const bool ok = dialog->ShowModal() == mrOk;
        const int pieces = dialog->Pieces;
        const std::string text = dialog->PiecesText;
        TComponent::Free(dialog);
        // Exactly one side counts the item: the repeated check-in when the pieces were confirmed,
        // or this line when the dialog was cancelled.
        if (ok) SendCheckIn(response.GetItemBarcode(), pieces, text);
        else ItemReplyCounted();
        return;
    }
    // As with renewals, a single item reports its failure directly, while several are judged
    // quietly and listed at the end.
    const bool failed = selectedRows_ < 2 ? response.ReportFailure(UnitOrDefault(
                                                kSection, "UnsuccessfulCheckInResponse", "Unsuccessful check-in response!"))
                                          : !response.IsSuccess();
    transactionRef_ = response.TransactionRefNumber();
    // Lines are gathered item by item and printed as one receipt by CheckInItems after the last
    // reply.
    if (!failed && PrintReceiptCheckBox->GetChecked() && batchReceipt_) {
        const ICircPrintoutConfigPtr config =
            TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckInReceiptConfig();
        TReceiptLines lines;
        TCkInReceiptFormatter::AddBodyLines(&Connection->GetCirculationParameters(), response, config.get(), lines);
        batchReceipt_->AddLines(lines);
    }
    CollectItemMessages(response.GetItemBarcode(), response);
}

}  // namespace halvex
