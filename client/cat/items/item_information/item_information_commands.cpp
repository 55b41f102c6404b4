// "Item Information": its buttons (edit, delete, refresh, close, the
// statuses, masking, the URL), its menus and its output.

#include "client/output/export/export_item_data.h"
#include "client/output/record_output.h"
#include "client/cat/items/item_information/item_information_form.h"

#include "client/organisation/consortium_locations.h"
#include "client/cat/items/item_information/item_information_form_internal.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/views/marc_combiners.h"
#include "client/views/view_presentation.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {

using namespace ui;
using namespace item_information_internal;

namespace {
constexpr int kItemDeleteKind = 4;

// Editing, deleting and masking an item all need its locations to be the user's.
void RefuseWrongLocation()
{
    ErrorBox(FormText("WrongLocation", "Sorry, you are not allowed to edit or delete items at this record's location."));
}

// "Edit Item Status" over status, for an item kept at itemLocation; true on OK.
bool RunStatusDialog(TConnection* connection, int32_t itemLocation, TItemSpecialStatus* status, bool add)
{
    // SetStatus must follow SetConnection and ItemLocation, because it fills the lists from them.
    // The loan filters keep their false defaults, so the status list is not narrowed here.
    auto* dialog = Create<TEditItemStatusForm>(&Application());
    dialog->SetConnection(connection);
    dialog->SetAddMode(add);
    dialog->ItemLocation = itemLocation;
    dialog->SetStatus(status);
    // The result is kept in a local because the dialog is freed before it is compared.
    const TModalResult result = dialog->ShowModal();
    TComponent::Free(dialog);
    return result == mrOk;
}
}  // namespace

// Takes the lock when the user may edit at the item's locations, or when the permission to edit
// statuses at any location is held. The second case alone leads to an edit mode limited to the
// statuses.
void TItemInformationForm::EditItem()
{
    if (!Connection) return;
    EditBtn->SetEnabled(false);
    const bool anywhere = !IsPermissionDenied("itemInformation.allowStatusEditAnyLocation");
    const bool accessible = LocationsAccessible();
    if (accessible || anywhere) {
        manager_->LockRecord();
        // Status-only mode needs all three: the permission, locations that are not the user's, and
        // a lock that was really obtained. It is set before the display is updated because
        // ApplyEditMode reads it.
        statusOnly_ = anywhere && !accessible && GetState() == rsLocked;
        UpdateDisplay();
        // ApplyEditMode disables the other pages in this mode, so the status page is brought to
        // the front.
        if (statusOnly_) ItemPageControl->SetActivePage(StatusTabSheet);
        else if (BarcodeEdit->GetEnabled() && ItemPageControl->GetActivePage() == ItemElementsTabSheet)
            Focus(BarcodeEdit);
        return;
    }
    // Nothing was locked on this path, so the button switched off at the start is given back.
    EditBtn->SetEnabled(!editing_);
    RefuseWrongLocation();
}

bool TItemInformationForm::LocationsAccessible()
{
    // No connection counts as not accessible, which makes the callers refuse instead of going on.
    if (!Connection) return false;
    TItemRecord& item = GetItemRecord();
    return TConsortiumLocationManager(Connection).AreLocationsAccessible(item.GetLocation(), item.GetShelfLocation());
}

bool TItemInformationForm::IsLastItem()
{
    TPartialPtr<TXarRecord> parent = FetchParentRecord();
    auto* opac = dynamic_cast<IOPACRecord*>(parent.get());
    // A null parent and one that is no OPAC record both end here as false, so DeleteItem asks its
    // ordinary question.
    if (!opac) return false;
    // A positive item count on the record itself decides. The holdings are consulted when that
    // count is not positive: one item under the first holdings then gives true.
    if (opac->GetItemCount() > 0) return opac->GetItemCount() == 1;
    return opac->GetHoldingsCount() > 0 && opac->GetHoldingsItemCount(1) == 1;
}

void TItemInformationForm::DeleteItem()
{
    if (!Connection) return;
    if (!LocationsAccessible()) {
        RefuseWrongLocation();
        return;
    }
    DeleteBtn->SetEnabled(false);
    const std::string question =
        IsLastItem() ? FormText("ConfirmLastItemDelete",
                                "This is the last item record associated with the corresponding parent record.\r\n"
                                " Are you sure you want to delete this item record from the database?")
                     : FormText("ConfirmDelete",
                                "This record will be deleted from the database!\r\n"
                                "Are you sure you want to delete this record?");
    std::string reason;
    // The reason is asked for after a Yes. A No, or a false result from the reason prompt, skips
    // the block and reaches the last line, which restores the button.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes &&
        TDeletionReasonHandler::AskDeletionReason(kItemDeleteKind, reason)) {
        // The reason has to be in the record before DeleteRecord runs; an empty one leaves the
        // record as it was.
        if (!reason.empty()) GetItemRecord().SetDeletionReason(reason);
        try {
            manager_->DeleteRecord();
        } catch (const std::exception& error) {
            if (messages_) messages_->AddMessage(error.what());
        }
        // Reached after success and failure alike, so the window shows whatever state the record
        // manager ended in.
        UpdateDisplay();
        return;
    }
    // Delete stays off just for a new item being edited, the same rule ApplyEditMode applies.
    DeleteBtn->SetEnabled(!editing_ || GetState() != rsNew);
}

void TItemInformationForm::RefreshItem()
{
    const std::string id = std::to_string(GetItemRecord().GetItemID());
    ViewItem(id, "128", nullptr, nullptr);
}

void TItemInformationForm::CloseBtnClick() { Close(); }

bool TItemInformationForm::CanClose()
{
    const int state = GetState();
    // Unsaved changes are assumed in the new and locked states; any other state closes without a
    // question.
    if (state != rsNew && state != rsLocked) return true;
    if (MessageDlg(FormText("ConfirmClose", "Do you wish to quit without saving your changes?"),
                   TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return false;
    // A new item is asked about too but skips this step, since releasing applies to the locked
    // state. Clearing statusOnly_ keeps the limited mode from carrying over to a later edit.
    if (state == rsLocked) {
        ReleaseLock();
        statusOnly_ = false;
    }
    return true;
}

void TItemInformationForm::AddStatusClick()
{
    if (!Connection) return;
    auto status = std::make_unique<TItemSpecialStatus>();
    // The new status starts at the connection's current location, so the dialog preselects it when
    // the list contains it.
    status->SetLocation(Connection->GetCirculationParameters().GetLocation());
    if (RunStatusDialog(Connection, GetItemRecord().GetLocation(), status.get(), true)) {
        // Ownership passes to the record on OK. After Cancel the unique_ptr deletes the status and
        // the record is unchanged.
        GetItemRecord().AddStatus(std::move(status));
        ShowStatuses();
    }
}

void TItemInformationForm::ModifyStatusClick()
{
    const int row = StatusList->GetItemIndex();
    if (!Connection || !editing_ || row < 0) return;
    // List rows count from 0 and item statuses from 1, so row 0 is status 1. The cast gives null
    // for a status that is not a special one, and such a status is not edited.
    auto* status = dynamic_cast<TItemSpecialStatus*>(GetItemRecord().GetStatus(row + 1));
    if (!status || status->GetCode() == kNoStatusEditCode) return;
    // The dialog writes into the record's own status object, so after OK the list just has to be
    // redrawn.
    if (RunStatusDialog(Connection, GetItemRecord().GetLocation(), status, false)) ShowStatuses();
}

void TItemInformationForm::DeleteStatusClick()
{
    const int row = StatusList->GetItemIndex();
    if (row < 0 || !editing_) return;
    if (MessageDlg(FormText("DeleteStatus", "Delete this Status?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // The same shift from list row to status number as in ModifyStatusClick; the list is rebuilt
    // afterwards because later statuses move up.
    GetItemRecord().DeleteStatus(row + 1);
    ShowStatuses();
}

void TItemInformationForm::MaskedClick()
{
    // During editing the check box is just a field that StoreItemElements reads at save time.
    // Outside editing a click is sent to the server at once.
    if (editing_ || !Connection || !manager_) return;
    TItemRecord& item = GetItemRecord();
    const bool wanted = MaskedCheckBox->GetChecked();
    // Equal values leave nothing to do; this would also end a call caused by setting the box back
    // to the item's value.
    if (wanted == item.IsMasked()) return;
    if (!LocationsAccessible()) {
        MaskedCheckBox->SetChecked(item.IsMasked());
        RefuseWrongLocation();
        return;
    }
    item.SetMasked(wanted);
    try {
        manager_->MaskRecord(wanted);
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
    // The box is set from the record and not from the wanted value, so it agrees with the record
    // whatever MaskRecord did.
    MaskedCheckBox->SetChecked(GetItemRecord().IsMasked());
    if (messages_) messages_->ShowIfNotEmpty();
}

void TItemInformationForm::OpenItemURL()
{
    // The address comes from the field, so one typed but not yet saved can be opened too. The
    // trimmed text is both checked and opened.
    const std::string url = Trimmed(URLEdit->GetText());
    if (url.empty()) {
        ErrorBox(FormText("ItemURLNotAvailable", "No item URL has been specified."));
        return;
    }
    // Only web, file-transfer and mail addresses are handed to the shell.
    if (!IsOpenableItemURL(url)) {
        ErrorBox(FormText("ItemURLNotOpenable", "Only http, https, ftp and mailto addresses can be opened."));
        return;
    }
    GetItemWindowLinks().OpenURL(url);
}

// Menus.

void TItemInformationForm::UpdateMenus()
{
    // When this flag is set, each command handled below is disabled and the ASR entry is hidden,
    // whatever the item's state.
    const bool patronFormat = parameter_flags::ReadFlag(Connection, 185);
    // IsOut and IsRequested read the item record, so manager_ is tested first. Without a record
    // the item counts as neither out nor requested.
    const bool out = manager_ && IsOut();
    const bool requested = manager_ && IsRequested();
    bool bookable = false;
    if (manager_ && itemClasses_) bookable = itemClasses_->FindByCode(GetItemRecord().GetItemClass()).Booking == 2;
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    // The same captions are looked up in both menus, and one that is absent from a menu is
    // skipped. For an item that is out, with the flag off, Renew and Check In are on and Check Out
    // is off.
    for (bool popup : {false, true}) {
        const auto enable = [&](const char* caption, bool enabled) {
            if (TMenuItem* item = FindMenuItem(caption, popup)) item->SetEnabled(enabled);
        };
        enable("Requesting Patron", !patronFormat && requested);
        for (const char* caption : {"Patron Activity", "Renew...", "Check In..."}) enable(caption, !patronFormat && out);
        enable("Check Out...", !patronFormat && !out);
        for (const char* caption : {"Item Requests", "Bib Requests", "Audit Trail...", "Transaction Log..."})
            enable(caption, !patronFormat);
        enable("Item Bookings", !patronFormat && bookable);
    }
    if (TMenuItem* asr = FindMenuItem("View ASR Events...", true)) asr->SetVisible(!patronFormat && stacks);
}

// Dispatches on the caption text, so renaming a menu entry means changing the string here and in
// UpdateMenus. A name that matches nothing has no effect.
void TItemInformationForm::RunMenuCommand(const std::string& name)
{
    IItemWindowLinks& links = GetItemWindowLinks();
    TItemRecord& item = GetItemRecord();
    const std::string barcode = item.GetBarcode();
    const auto confirmClear = [] {
        return MessageDlg(FormText("ConfirmLabelFileDelete", "Do you really want to clear the label file?"),
                          TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    };
    if (name == "Append/Print Spine Label") {
        // The fields are copied into the record first, so the label carries what is on the screen.
        // This changes the record in memory and saves nothing.
        StoreItemElements();
        links.ShowSpineLabel(Connection, item, bibRecord_.get());
    } else if (name == "Clear Label File") {
        if (confirmClear()) links.ClearSpineLabelFile();
    } else if (name == "Append/Print Property Label") {
        StoreItemElements();
        links.ShowPropertyLabel(Connection, item, bibRecord_.get());
    } else if (name == "Clear Property Labels") {
        if (confirmClear()) links.ClearPropertyLabelFile();
    } else if (name == "Patron Activity") links.ShowPatronActivity(Connection, item.GetItemID());
    else if (name == "Requesting Patron") links.ShowRequestingPatron(Connection, item.GetRequestingPatronID());
    else if (name == "Check Out...") links.CheckOut(Connection, barcode);
    else if (name == "Check In...") links.CheckIn(Connection, barcode);
    else if (name == "Renew...") links.Renew(Connection, barcode);
    else if (name == "Item Requests") links.ShowItemRequests(Connection, barcode);
    else if (name == "Bib Requests") links.ShowBibRequests(Connection, item.GetBibRecordID());
    else if (name == "Audit Trail...") links.ShowAuditTrail(Connection, barcode);
    else if (name == "Transaction Log...") links.ShowTransactionLog(Connection, barcode);
    else if (name == "Item Bookings") links.ShowBookings(Connection, barcode);
    else if (name == "View ASR Events...") {
        // A false result is taken to mean that there was nothing to show, and the user is told so.
        if (!links.ShowASREvents(Connection, item.GetItemID()))
            MessageDlg(FormText("NoEventsToView", "Sorry, there are no events to view"), TMsgDlgType::mtInformation,
                       mbOK);
    } else if (name == "Parent Record") {
        if (item.GetParentRecordType() == kHoldingsType) links.ShowHoldingsRecord(Connection, item.GetParentRecordID());
        else links.ShowTitle(Connection, item.GetBibRecordID(), true);
    } else if (name == "Bibliographic Record") links.ShowTitle(Connection, item.GetBibRecordID(), false);
    else if (name == "More Notes") {
        // The bibliographic record may be absent, and the command is then silently skipped because
        // a reference is needed.
        if (bibRecord_) links.ShowMoreNotes(Connection, *bibRecord_, editing_, item.GetItemID());
    } else if (name == "Print") DoOutput(cmPrint);
    else if (name == "Save") DoOutput(cmSave);
    else if (name == "E-mail") DoOutput(cmEmail);
}

bool TItemInformationForm::CanOutput() { return manager_ != nullptr; }

void TItemInformationForm::DoOutput(int command)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!manager_ || !output) return;
    // The export object receives plain pointers to the item and the bibliographic record, which
    // remain the form's.
    output->Output(command, std::make_shared<TExportItemData>(&GetItemRecord(), Connection, bibRecord_.get()));
}

void TItemInformationForm::LanguageChanged()
{
    if (manager_) ShowBibliographicInformation();
}

void TItemInformationForm::ConnectionChanged()
{
    if (Connection) {
        // FillLists sets the mark again. Losing the connection skips this block, so the old lists
        // stay on screen.
        listsFilled_ = false;
        FillLists();
    }
}

}  // namespace halvex
