/*
 * Carries the binding list window's commands from button to server, and on to printing. Save,
 * Hold, Bind and Invoice all go through SaveList(), which copies the window's dates into
 * ListRecord and sends that record as one update; their later steps run only when it returns true.
 * Hold and Bind first move the status of the list and its titles, and put it back when the save
 * fails. Insert, Remove and the print buttons send no update themselves. TBindingListHelper asks
 * the server for a new list id before it opens a window in add mode.
 */
#include "client/acqz/binding/binding_list_form.h"


#include <algorithm>
#include <any>
#include <charconv>
#include <utility>
#include <vector>

#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_print.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_slip.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "client/organisation/locations.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {

// Returns true only when the server's reply is an extended services response that the validator
// accepts. A missing record or connection, an exception or a reply of another class gives false,
// and the commands below then leave the window open.
bool TBindingListForm::SaveList()
{
    if (!ListRecord || !GetConnection()) return false;
    ListRecord->SetSentDate(SendDatePicker->GetDateTime());
    ListRecord->SetDueDate(DueDatePicker->GetDateTime());
    auto* messages = new TMsgDispForm(&ui::Application());
    bool success = false;
    try {
        if (!Closing) {
            for (auto titles = ListRecord->GetTitles(); !titles->IsDone(); titles->Next()) {
                TQelBindingTitleRecord* title = titles->Current();
                // A type 1 copy without issues is dropped before sending. DeleteCurrent() brings
                // the following copy under the iterator, so Next() runs only when nothing was
                // deleted; doing both would skip a copy.
                if (ListType == 1)
                    for (auto copies = title->GetBoundCopies(); !copies->IsDone();) {
                        if (copies->Current()->GetIssueIdList().empty()) copies->DeleteCurrent();
                        else copies->Next();
                    }
                // There is no Next() here because each deletion already moves on; the loop ends
                // when no eligible copy is left, so an ordinary save sends none.
                for (auto eligible = title->GetEligibleCopies(); !eligible->IsDone();) eligible->DeleteCurrent();
            }
        }
        TXarESUpdateRequest request(GetConnection(), kBindingListDatabase);
        request.SetString(2, "");
        request.SetString(3, "Binding list update");
        request.SetInteger(2, 1);
        // Add mode is tested before Closing, so a list in add mode goes out as an insert even when
        // Closing is set.
        request.SetAction(Mode == kBindingListAddMode ? TXarESUpdateRequest::uaInsert
                          : Closing                   ? TXarESUpdateRequest::uaSpecialUpdate
                                                      : TXarESUpdateRequest::uaReplace);
        request.AddSuppliedRecord(std::to_string(ListRecord->GetRecordNumber()), ListRecord.get());
        if (!Closing && !Barcodes.empty()) request.SetStringList(Barcodes);
        std::unique_ptr<TXarMessage> reply;
        // A failed send becomes a line in the message window and leaves reply null, so success
        // stays false. The outer catch handles what goes wrong around the send and reports it in a
        // dialog.
        try {
            reply = GetConnection()->SendRequest(request);
        } catch (const std::exception& e) {
            messages->AddMessage(e.what());
        }
        if (reply) {
            if (auto* pdu = dynamic_cast<TXarExtendedServicesResponse*>(reply.get())) {
                TExtendedServicesValidator validator(pdu);
                messages->AddMessages(validator.GetMessages());
                success = validator.GetSuccess();
            } else {
                messages->AddMessage(std::string("TBindingListForm") + " received message from unexpected class " +
                                     reply->ClassName());
            }
        }
        messages->ShowIfNotEmpty();
    } catch (const std::exception& e) {
        binding_list_ui::Error(e.what());
        success = false;
    }
    // A message window that is showing must outlive this call, so it is freed here only when it
    // had nothing to show.
    if (!messages->GetVisible()) ui::TComponent::Free(messages);
    return success;
}

// The last step of a successful save. With the repeat box ticked, this window is hidden first and
// a new list is opened for the same type, scope and binder. Saved is set before Close(), so that
// code run by the close already sees it.
void TBindingListForm::FinishCommand()
{
    if (RepeatCheckBox->GetChecked()) {
        SetVisible(false);
        TBindingListHelper::OpenNewBindingList(GetConnection(), ListType, Scope, BinderId);
    }
    Saved = true;
    Close();
}

void TBindingListForm::SaveButtonClick()
{
    Closing = false;
    Saved = false;
    if (!SaveList()) return;
    PrintReceiptsOnSave();
    FinishCommand();
}

// Gives the list and all its titles one status, saves, and undoes both if the save fails. With
// titles at 0 and 2, Hold sets both to 1; after a failed save they are 0 and 2 again, while the
// list takes the value of restore. The title pointers kept for this stay valid because SaveList()
// deletes copies but no titles.
void TBindingListForm::StatusCommand(int32_t status, int32_t restore, bool printList)
{
    Closing = false;
    Saved = false;
    // The titles move with the list: opening derives the list's status from
    // theirs, so a held list would come back In Process.
    std::vector<std::pair<TQelBindingTitleRecord*, int32_t>> before;
    for (auto titles = ListRecord->GetTitles(); !titles->IsDone(); titles->Next()) {
        before.emplace_back(titles->Current(), titles->Current()->GetStatus());
        titles->Current()->SetStatus(status);
    }
    ListRecord->SetStatus(status);
    if (!SaveList()) {
        for (const auto& [title, was] : before) title->SetStatus(was);
        ListRecord->SetStatus(restore);
        ShowStatus();
        TitleTree->Refresh();
        return;
    }
    if (printList) PrintListButtonClick();
    FinishCommand();
}

void TBindingListForm::HoldButtonClick() { StatusCommand(1, 0, false); }

// The dialog starts from the window's dates, and its answers must be back in the pickers before
// StatusCommand(), since SaveList() reads the dates from there. Any result other than OK leaves
// the list and pickers as they were.
void TBindingListForm::BindButtonClick()
{
    TBindConfirmationForm confirmation(this);
    confirmation.SetConnection(GetConnection());
    confirmation.SetSentDate(SendDatePicker->GetDateTime());
    confirmation.SetDueDate(DueDatePicker->GetDateTime());
    if (confirmation.ShowModal() != ui::mrOk) return;
    SendDatePicker->SetDateTime(confirmation.GetSentDate());
    DueDatePicker->SetDateTime(confirmation.GetDueDate());
    StatusCommand(2, 1, confirmation.GetPrintList());
}

void TBindingListForm::InvoiceButtonClick()
{
    Closing = false;
    // A failed save keeps the window and its edits.
    if (!SaveList()) return;
    Saved = true;
    // Binder and list id are copied out before Close(), so the invoice request needs nothing from
    // the window or its record afterwards. This path does not use FinishCommand(), so the repeat
    // box has no effect on it.
    const int32_t binder = ListRecord->GetBinderId();
    const std::string listId = ListRecord->GetListId();
    Close();
    if (IBindingWindowLinks* links = GetBindingWindowLinks()) links->OpenInvoiceRequest(binder, listId);
}

void TBindingListForm::InsertButtonClick()
{
    if (IBindingWindowLinks* links = GetBindingWindowLinks())
        links->OpenTitleSearch(*this, ListType, *ListRecord, ListId, BinderId, Scope);
}

void TBindingListForm::RemoveButtonClick()
{
    const std::vector<TQelBindingTitleRecord*> titles = SelectedTitles();
    if (titles.empty()) {
        binding_list_ui::Error(binding_list_ui::kSelectTitleMsg);
        return;
    }
    // The ids are collected first because the deletions below would leave the selected title
    // pointers dangling. Removal goes by bib id, so every title on the list with a selected id
    // goes, not just the selected row.
    std::vector<int32_t> bibIds;
    for (TQelBindingTitleRecord* title : titles) bibIds.push_back(title->GetBibId());
    // The trees' nodes hold plain pointers to title and copy records, so the current title and
    // both trees are emptied before any record is deleted.
    CurrentTitle = nullptr;
    TitleTree->Clear();
    CopyTree()->Clear();
    for (int32_t bibId : bibIds)
        for (auto all = ListRecord->GetTitles(); !all->IsDone();) {
            if (all->Current()->GetBibId() == bibId) all->DeleteCurrent();
            else all->Next();
        }
    ReloadTitles();
    UpdateButtons();
}

// Does nothing when the window links offer no output or there is no list. StatusCommand() also
// calls this, after its save has succeeded.
void TBindingListForm::PrintListButtonClick()
{
    IBindingWindowLinks* links = GetBindingWindowLinks();
    std::shared_ptr<IBindingListOutput> output = links ? links->ListOutput() : nullptr;
    if (!output || !ListRecord) return;
    TQelBindingListBuilder builder(output, GetConnection());
    builder.PrintBindingList(*ListRecord);
}

// Slips exist only for list type 1. Each selected title is passed with its row index plus one, so
// index 0 becomes 1; a node without a title is skipped.
void TBindingListForm::PrintSlipButtonClick()
{
    if (ListType != 1) return;
    TQelBindingSlipManager slips(GetConnection());
    for (ui::TVirtualNode* node : TitleTree->GetSelectedNodes())
        if (TQelBindingTitleRecord* title = binding_list_ui::TitleOfNode(node)) slips.AddSlip(*title, node->Index() + 1);
    slips.PrintSlips();
}

void TBindingListForm::PrintReceiptsButtonClick()
{
    const std::vector<TQelBindingTitleRecord*> titles = SelectedTitles();
    if (titles.empty()) {
        binding_list_ui::Error(binding_list_ui::kSelectTitleMsg);
        return;
    }
    TQelBindingReceiptManager receipts(ListType, GetConnection());
    receipts.PrintTitleReceipts(titles);
}

// SaveButtonClick() calls this after the save and before FinishCommand() closes the window. It
// covers the copies gathered in BoundCopies, whereas the receipts button works from the selected
// titles.
void TBindingListForm::PrintReceiptsOnSave()
{
    if (!PrintReceiptsCheckBox->GetChecked()) return;
    TQelBindingReceiptManager receipts(ListType, GetConnection());
    receipts.PrintBoundCopyReceipts(ListRecord->GetListId(), *BoundCopies);
}

// Unticking the box throws away the copies gathered so far, and ticking it again does not bring
// them back.
void TBindingListForm::ReceiptsCheckClick()
{
    if (!PrintReceiptsCheckBox->GetChecked()) BoundCopies->Clear();
}

// An empty result means no id was obtained: no connection, an exception, an unusable reply or a
// reply without a task package. Diagnostics are shown but do not discard an id that came with
// them.
std::string TBindingListHelper::GetNextBindingListId(TConnection* connection)
{
    if (!connection) return "";
    std::string id;
    try {
        TXarQelBindingNextIdESRequest request(connection);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // The cast gives null for a missing reply as well as for one of another class, so a single
        // branch reports both.
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (!response) {
            binding_list_ui::Error(std::string("TAPISearch: unexpected response: ") + (reply ? reply->ClassName() : "none"));
            return "";
        }
        std::vector<std::string> lines;
        for (int i = 0; i < response->GetDiagnosticCount(); ++i)
            if (TXarDiagRec* diagnostic = response->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
        if (TXarTaskPackageRecord* package = response->GetTaskPackage()) {
            TXarQelBindingNextIdResponse& next = package->AsQelBindingNextId();
            id = next.GetNextId();
        }
        if (!lines.empty()) (new TMsgDispForm(&ui::Application()))->ShowMessageList(lines);
    } catch (const std::exception& e) {
        binding_list_ui::Error(std::string("Exception ") + typeid(e).name() + " has been raised: " + e.what());
        return "";
    }
    return id;
}

TBindingListForm* TBindingListHelper::OpenNewBindingList(TConnection* connection, int32_t listType, int32_t scope,
                                                         int32_t binderId)
{
    const std::string id = GetNextBindingListId(connection);
    // A list without an id could never be found again.
    if (id.empty()) return nullptr;
    return TBindingListForm::OpenBindingList(connection, listType, scope, id, kBindingListAddMode, binderId);
}

}  // namespace halvex
