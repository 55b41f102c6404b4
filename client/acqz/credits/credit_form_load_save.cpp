/*
 * Runs a credit through its life in the window: a request is noted, the credit is fetched or
 * created, shown for its mode, checked, sent, and the reply decides what happens next. OpenCredit
 * leaves the request in the Pending fields, and LoadCredit moves it into Mode and the credit label
 * once the previous credit is out of the way. Saves, deletes and cancels all go out through
 * SendRequest, and their replies come back through HandleServerMessage to HandleSaveReply. Mode is
 * the shared state that steers this: kNone during a reply means that a cancel was sent.
 * CloseAfterReply tells whether the window may close or move on.
 */
#include "client/acqz/credits/credit_form.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/shell/data_modules.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"
#include "client/acqz/credits/credit_form_internal.h"

namespace halvex {

using namespace ui;
using namespace credit_form_detail;

// --- the window's life -------------------------------------------------------------

void TAcqzCreditForm::OpenCredit(const std::string& creditNumber, int mode, int creditType)
{
    // The request is stored before anything else, because giving back the current credit takes a
    // server reply, and HandleSaveReply starts the next load from these fields.
    PendingNumber = creditNumber;
    PendingMode = mode;
    PendingType = creditType;
    if (Credit)
        CancelBtnClick(false);
    else
        LoadCredit();
    // Pairs are edited in a copy, so Credit keeps its own list until OKBtnClick writes the copy
    // back.
    if (Credit && Credit->OrderLinePairs && !EditedPairs) {
        EditedPairs = TXarPOOrderLinePairsList::CreateCopy(*Credit->OrderLinePairs);
        RefreshPairTree();
    }
    // Without a credit there is nothing to show, for instance when the fetch failed or there is no
    // connection, so the window closes.
    if (!Credit) CloseWindow();
}

// Starts the pending request. The pending number moves into CreditLabel, whose caption then serves
// as the credit number for both the fetch below and NewCredit.
void TAcqzCreditForm::LoadCredit()
{
    Mode = PendingMode;
    CreditLabel->SetCaption(PendingNumber);
    // Cleared before the work begins, so that a later reply does not take this request for one
    // that is still waiting.
    PendingMode = kNone;
    PendingNumber.clear();
    DraftView = false;
    if (Credit) {
        ShownType = Credit->CreditType;
        Credit.reset();
        BindChangeHandlers(false);
    }
    EditedPairs.reset();
    RefreshPairTree();
    if (Mode == kAdd) {
        // The layout comes before NewCredit, which works out the credit type from the caption of
        // TypeLabel.
        SetTypeLayout(PendingType);
        PendingType = -1;
        NewCredit();
        return;
    }
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        // The flag is true for update and delete, which hold the credit on the server until it is
        // saved, deleted or cancelled. A view passes false.
        TAPISearchPtr search = TXarAcqzCreditRequest::Create(SearchConnectionOf(*connection),
                                                             Mode == kUpdate || Mode == kDelete, CreditLabel->GetCaption());
        search->Execute();
        HandleSearch(*search);
    } catch (const std::exception& e) {
        CreditBox(std::string("Exception was raised: ") + e.what());
    }
}

void TAcqzCreditForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* reply = dynamic_cast<TXarAddResponse*>(&pdu)) {
        HandleSaveReply(*reply);
        return;
    }
    CreditBox(CreditText("InvalidResponse", "A record with invalid format was received from the server."));
}

// Accepts two kinds of record: a credit goes to ShowCredit, while anything else is tried as the
// vendor's record and needs a credit already in the window.
void TAcqzCreditForm::HandleSearch(TAPISearch& search)
{
    if (search.ShowErrors()) return;
    TXarRecord* record = search.GetResultCount() > 0 ? search.FindRecord(1) : nullptr;
    if (!record) {
        CreditBox(CreditText("NoRecord", "TAcqzCreditFormNoRecord"));
        return;
    }
    if (const auto* credit = dynamic_cast<const TXarRecAcqzCredit*>(record)) {
        ShowCredit(*credit);
        return;
    }
    // The vendor's record, for its alerts.
    if (!Credit) return;
    // The caller owns the search, so this pointer gets a deleter that does nothing; an ordinary
    // one would destroy the search a second time.
    TAPISearchPtr held(&search, [](TAPISearch*) {});
    if (TVendorRecord* vendor = GetVendorRecordFromSearch(held, false)) {
        // Taking the record out of the search makes VendorRecord its owner, so it stays valid
        // after the search is gone.
        TPartialPtr<TXarRecord> taken = search.ExtractRecord(1);
        VendorRecord.reset(static_cast<TVendorRecord*>(taken.release()));
        (void)vendor;
        ShowVendorAlerts();
    }
    // The window stays when another credit is waiting, when an update is under way, or when the
    // last reply was a refusal.
    if (PendingMode == kNone && Mode != kUpdate && CloseAfterReply) {
        Mode = kNone;
        CloseWindow();
    }
}

void TAcqzCreditForm::ShowCredit(const TXarRecAcqzCredit& found)
{
    if (Credit) {
        ShownType = Credit->CreditType;
        Credit.reset();
        BindChangeHandlers(false);
    }
    // The found record belongs to the search, so the window works on a copy of its own.
    Credit = TXarRecAcqzCredit::CreateCopy(found);
    TConnection* connection = GetConnection();
    // In customer mode, a user denied the draft permission may not change a draft (status type 7)
    // that belongs to someone else. Such a credit drops to view mode whatever mode was asked for.
    // DraftView records this, because the credit may have been fetched for update and then has to
    // be given back on leaving.
    if (CustomerMode && connection && connection->PermissionDenied("acquisitions.drafts.edit") &&
        Statuses->FindStatus(Credit->StatusId).StatusType == 7 && Credit->OwnerUserId != connection->GetUserID()) {
        DraftView = true;
        Mode = kView;
        if (MessageDlg(CreditText("CannotUpdateDraft", "Cannot Update Draft: Do you want to continue?"),
                       TMsgDlgType::mtInformation, mbYesNo) != mrYes) {
            // With DraftView set and Mode at kView, this goes straight to CancelCredit without
            // asking a second question.
            CancelBtnClick(false);
            return;
        }
    }
    ShowForMode();
}

void TAcqzCreditForm::SetNotesCaption()
{
    if (!Credit) return;
    if (CrHasOwnNotes(Credit->Notes.get()))
        NotesBtn->SetCaption("Notes*");
    else
        NotesBtn->SetCaption("Notes");
}

// Shared by add, update and delete. It brings back the Cancel and rescind buttons, which view mode
// hides, as the same window serves one mode after another.
void TAcqzCreditForm::ApplyModeLayout()
{
    CancelBtn->SetVisible(true);
    // The design caption, in the display language.
    const std::string cancel = GetText("", "CancelBtn", "Caption");
    CancelBtn->SetCaption(cancel.empty() ? "Cancel" : cancel);
    ShowControlIfPermitted(NotesBtn);
    ShowControlIfPermitted(RescindApprovalButton);
    SetNotesCaption();
}

// Lays the window out for Mode. View and no-action show plain values; update and delete fill the
// editors first and then part ways. Add does not come through here, as NewCredit does its own
// setup.
void TAcqzCreditForm::ShowForMode()
{
    if (!Credit) return;
    SetTypeLayout(Credit->CreditType);
    if (Mode == kView || Mode == kNone) {
        BindChangeHandlers(false);
        OKBtn->SetCaption(CreditText("OKButton", "OK"));
        OKBtn->SetHelpContext(3475);
        HideControl(CancelBtn);
        HideControl(RescindApprovalButton);
        SetCaption(Mode == kView ? CreditText("ViewCaption", "View Credit")
                                 : CreditText("NoneCaption", "Credits - No Action Selected"));
        UpdateCaption();
        SetNotesCaption();
        HideEditControls();
        for (TRowId row : {rwCurrency, rwAmount, rwStatus, rwCreateDate, rwModifyDate})
            ShowControlIfPermitted(Rows[row].Caption), ShowControlIfPermitted(Rows[row].Value);
        const bool vendorRows = Credit->CreditType == kCreditSpecific || Credit->CreditType == kCreditPrepaid;
        // The comma joins both calls into one statement under the if. Split by a semicolon, the
        // second call would run for every credit type.
        for (TRowId row : {rwExpireDate, rwVendor, rwOrderNumber, rwLine})
            if (vendorRows) ShowControlIfPermitted(Rows[row].Caption), ShowControlIfPermitted(Rows[row].Value);
        const bool accountRows = Credit->CreditType == kCreditInternal || Credit->CreditType == kCreditSpecific;
        for (TRowId row : {rwFiscalYear, rwAccount})
            if (accountRows) ShowControlIfPermitted(Rows[row].Caption), ShowControlIfPermitted(Rows[row].Value);
        ShowControlIfPermitted(CreditLabel);
        ShowControlIfPermitted(TypeLabel);
        if (SAPMode == 1) ShowControlIfPermitted(Rows[rwSAP].Caption), ShowControlIfPermitted(CreditSAPLabel);
        OrderSheet->SetTabVisible(Credit->CreditType == kCreditInternalOrder);
        // The order sheet can still be opened in view mode, so its editors and buttons are
        // disabled to keep the pairs unchanged.
        for (TControl* control : std::initializer_list<TControl*>{OrderIDEdit, OrderLineNumericEdit,
                                                                 POLineAmountCurrencyEdit, AddButton, RemoveButton})
            control->SetEnabled(false);
        if (Credit->OrderLinePairs) {
            EditedPairs = TXarPOOrderLinePairsList::CreateCopy(*Credit->OrderLinePairs);
            RefreshPairTree();
        }
        ShowValues();
        Show();
        // Focus is set after Show, since a control in a hidden window cannot take it.
        OKBtn->SetFocus();
        return;
    }
    FillFiscalYears();
    FillEditControls();
    ApplyModeLayout();
    if (Credit->OrderLinePairs) {
        EditedPairs = TXarPOOrderLinePairsList::CreateCopy(*Credit->OrderLinePairs);
        RefreshPairTree();
    }
    if (Mode == kUpdate) {
        // Handlers are attached after FillEditControls, so that loading the editors is not taken
        // for the user's own changes to Credit.
        BindChangeHandlers(true);
        ShowEditControls();
        LockFrozenFields();
        OKBtn->SetCaption(CreditText("SaveButton", "&Save"));
        OKBtn->SetHelpContext(3475);
        SetCaption(CreditText("UpdateCaption", "Update Credit"));
        UpdateCaption();
        if (Credit->FiscalYearId == -1 && FiscalYearCombo->GetItems().GetCount() > 0)
            FiscalYearCombo->SetItemIndex(FiscalYearCombo->GetItems().GetCount() - 1);
        const TAcqzStatus& status = Statuses->FindStatus(Credit->StatusId);
        const TAcqzStatus& draft = Statuses->FindStatusByType(7);
        // Rescinding moves a type 4 status to type 7, so the button needs a credit at type 4 and a
        // type 7 status that exists and is not hidden.
        RescindApprovalButton->SetEnabled(status.StatusType == 4 && draft.Id != -1 && !draft.IsHidden);
        // Type 9 is a final status, so there is nothing else to choose.
        StatusCombo->SetEnabled(status.StatusType != 9);
        Show();
        OKBtn->SetFocus();
        if (Credit->CreditType != kCreditInternal) FetchVendorNotes();
        return;
    }
    // Delete.
    BindChangeHandlers(false);
    ShowEditControls();
    DisableForDelete();
    RescindApprovalButton->SetEnabled(false);
    OKBtn->SetCaption(CreditText("DeleteButton", "Delete"));
    OKBtn->SetHelpContext(3474);
    SetCaption(CreditText("DeleteCaption", "Delete Credit"));
    UpdateCaption();
    Show();
    OKBtn->SetFocus();
}

void TAcqzCreditForm::NewCredit()
{
    Credit = MakePartial<TXarRecAcqzCredit>(std::string(kCreditSyntax));
    Credit->CreditNumber = CreditLabel->GetCaption();
    // The type is found by comparing the label with each type's name; a caption that matches none
    // leaves Internal Order.
    int32_t type = kCreditInternalOrder;
    for (int32_t t = kCreditInternal; t <= kCreditPrepaid; ++t)
        if (TypeLabel->GetCaption() == CreditTypeName(t)) type = t;
    Credit->CreditType = type;
    BindChangeHandlers(true);
    ShownType = -1;
    SetTypeLayout(type);
    ShowEditControls();
    ResetNewCredit();
    ApplyModeLayout();
    SetCaption(CreditText("AddCaption", "Add Credit"));
    UpdateCaption();
    OKBtn->SetCaption(CreditText("SaveButton", "&Save"));
    OKBtn->SetHelpContext(3475);
    Credit->CreateDate = Date();
    Credit->ModifyDate = Date();
    CreateDatePicker->SetDate(Credit->CreateDate);
    ModifyDatePicker->SetDate(Credit->ModifyDate);
    ExpireDatePicker->SetDate(Date());
    ExpireDatePicker->SetChecked(false);
    // Matches the unticked picker: 0 stands for no expiration, and today's date is just where the
    // picker starts.
    Credit->ExpirationDate = 0;
    // The institution's default status when listed past the first place.
    const TAcqzStatus& fallback = Statuses->GetDefaultStatus();
    const int defaultIndex = fallback.Id != -1 ? Statuses->IndexOfStatus(fallback.Id) : -1;
    // A default at index 2 is selected as 2. One at index 0, or not listed (-1), gives the first
    // entry, and an empty list gives no selection.
    StatusCombo->SetItemIndex(defaultIndex > 0 ? defaultIndex : (StatusCombo->GetItems().GetCount() > 0 ? 0 : -1));
    // Called directly so that the preselected status also gets into the record.
    StatusComboChange();
    FillFiscalYears();
    SelectDefaultFiscalYear();
    if (VendorCombo->GetItems().GetCount() > 0) VendorCombo->SetItemIndex(0);
    SelectDefaultSAPCode();
    RescindApprovalButton->SetEnabled(false);
    Show();
    if (!HasChoiceLists()) return;
    CreditPage->SetActivePage(InfoSheet);
    // An Internal Order amount is the sum of its pairs and is not typed, so the editor is locked
    // and gets no focus.
    if (type == kCreditInternalOrder)
        AmountEdit->SetEnabled(false);
    else
        AmountEdit->SetFocus();
}

void TAcqzCreditForm::OKBtnClick()
{
    // An opener's request can still be waiting here if the user declined to cancel for it. It is
    // dropped, so that the reply to this save does not load that other credit.
    PendingMode = kNone;
    PendingNumber.clear();
    PendingType = -1;
    if (!Credit) return;
    if (Mode == kView || Mode == kNone) {
        // A draft view may still be held on the server, so it leaves through the cancel request; a
        // plain view just closes.
        if (DraftView && Mode == kView)
            CancelCredit();
        else
            CloseWindow();
        return;
    }
    if (Mode == kDelete &&
        MessageDlg(CreditText("ConfirmDelete", "Do you really want to delete this credit record?"),
                   TMsgDlgType::mtInformation, mbOKCancel) != mrOk)
        return;
    if ((Mode == kAdd || Mode == kUpdate) && !ValidateEntry()) return;
    // The edited pairs reach the credit only at this point. With no edited list, the credit keeps
    // the pairs it has.
    if (EditedPairs) Credit->OrderLinePairs = TXarPOOrderLinePairsList::CreateCopy(*EditedPairs);
    TXarAcqzAddOrModifyCreditRequest request(GetConnection());
    request.SetOperation(Mode == kAdd ? kCreditAdd : Mode == kUpdate ? kCreditModify : kCreditDelete);
    request.SetCredit(*Credit);
    SendRequest(request, "Error saving credit: ");
}

// Sends one request and passes the reply to this window. The window is disabled in the meantime,
// so a second click cannot send again; HandleSaveReply enables it, or the catch below does if
// sending throws.
void TAcqzCreditForm::SendRequest(TXarAcqzAddOrModifyCreditRequest& request, const char* errorPrefix)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    SetEnabled(false);
    try {
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        CreditBox(errorPrefix + std::string(e.what()));
        SetEnabled(true);
    }
}

void TAcqzCreditForm::CancelBtnClick(bool fromButton)
{
    // The user's own cancel ends everything, so a waiting request is dropped. An opener's call
    // keeps it, to be loaded once the credit is given back.
    if (fromButton) {
        PendingMode = kNone;
        PendingNumber.clear();
        PendingType = -1;
    }
    if (Mode == kView && DraftView) {
        CancelCredit();
        return;
    }
    if (MessageDlg(CreditText("ConfirmCancel", "Do you want to cancel the current credit action ?"),
                   TMsgDlgType::mtInformation, mbYesNo) != mrYes)
        return;
    // A credit fetched for update or delete has to be given back first, and HandleSaveReply then
    // closes or loads the next one. An add or a plain view holds nothing, so it can go on at once.
    if ((Mode == kUpdate || Mode == kDelete) && Credit)
        CancelCredit();
    else if (PendingMode == kNone)
        CloseWindow();
    else
        LoadCredit();
}

void TAcqzCreditForm::CancelCredit()
{
    if (!Credit) return;
    // Set before sending, because HandleSaveReply reads kNone as "this answers a cancel": it shows
    // no success message and moves on even if the server refuses.
    Mode = kNone;
    try {
        std::unique_ptr<TXarAcqzAddOrModifyCreditRequest> request =
            TXarAcqzAddOrModifyCreditRequest::CreateCancel(GetConnection(), Credit->CreditNumber);
        SendRequest(*request, "Error Canceling Credit: ");
    } catch (const std::exception& e) {
        CreditBox(std::string("Error Canceling Credit: ") + e.what());
    }
}

void TAcqzCreditForm::CloseWindow()
{
    closing_ = true;
    Close();
}

// The checks form one chain, so the first failure decides which control gets the focus, and one
// message is shown. The order lookup at the end asks the server, so it runs only for an entry that
// has passed the rest.
bool TAcqzCreditForm::ValidateEntry()
{
    CreditPage->SetActivePage(InfoSheet);
    TControl* failed = nullptr;
    const int32_t type = Credit->CreditType;
    const bool hasAccount = Credit->AccountId != -1;
    const bool hasYear = Credit->FiscalYearId != -1;
    // An account counts only within its fiscal year. An Internal credit also needs the account to
    // be found in that year, so a year with no account, or with one from another year, points to
    // the account combo.
    if (hasAccount && !hasYear) {
        failed = FiscalYearCombo;
    } else if (hasYear && !(hasAccount && AccountManager->FindAccount(Credit->FiscalYearId, Credit->AccountId,
                                                                      GetConnection())) &&
               type == kCreditInternal) {
        failed = AccountCombo;
    } else if (Credit->POLineNumber != -1 && POIdEdit->GetText().empty()) {
        failed = LineNumberEdit;
    } else if (type == kCreditInternal && !hasAccount) {
        failed = AccountCombo;
    } else if (type == kCreditInternal && !hasYear) {
        failed = FiscalYearCombo;
    } else if (type == kCreditInternalOrder && (!EditedPairs || EditedPairs->Count() == 0)) {
        CreditPage->SetActivePage(OrderSheet);
        failed = OrderIDEdit;
    } else if (Credit->Amount->GetValue() == TDecimalAmount{}) {
        failed = AmountEdit;
    } else if (type != kCreditInternal && SelectedVendorId() == -1) {
        failed = VendorCombo;
    } else if (type == kCreditPrepaid && POIdEdit->GetText().empty()) {
        failed = POIdEdit;
    } else if (CustomerMode && Mode == kAdd) {
        // A new credit in customer mode must start with status type 7 or 3.
        const int32_t statusType = Statuses->FindStatus(Credit->StatusId).StatusType;
        if (statusType != 7 && statusType != 3) failed = StatusCombo;
    }
    // The vendor is taken from the combo here, not in a change handler. An Internal credit has
    // none and stores -1.
    if (!failed) Credit->VendorId = type == kCreditInternal ? -1 : SelectedVendorId();
    if (type == kCreditPrepaid) Credit->AccountId = -1;
    if (failed) {
        // The field may be hidden or disabled in this layout, and setting the focus on it would
        // then fail.
        if (failed->CanFocus()) failed->SetFocus();
        CreditBox(CreditText("InvalidEntry", "There is an invalid or incomplete entry."));
        return false;
    }
    OrderVendorId = -1;
    if (!Credit->PONumber.empty()) {
        OrderVendorId = LookUpOrderVendor(Credit->PONumber);
        // A credit tied to an order must name that order's vendor. A lookup that returns -1 found
        // no vendor to compare with and does not stop the save.
        if (OrderVendorId != -1 && Credit->VendorId != OrderVendorId) {
            CreditBox(CreditText("VendorMismatch", "Vendor on Credit should be same as that of PO."));
            return false;
        }
    }
    return true;
}

// Returns the vendor of the first order found, provided it has at least one line; anything else
// gives -1.
int32_t TAcqzCreditForm::LookUpOrderVendor(const std::string& orderNumber)
{
    TConnection* connection = GetConnection();
    if (!connection || orderNumber.empty()) return -1;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ORDERS", 1,
                                                        TPOByIdForm::kUseOrderNumber, orderNumber);
    CrAskForOrders(*search);
    search->Execute();
    if (const auto* order = dynamic_cast<TXarRecAcqzPO*>(search->GetResultCount() > 0 ? search->FindRecord(1) : nullptr))
        if (order->GetLines() && order->GetLines()->Count() > 0) return order->VendorId;
    return -1;
}

// Decides what follows a save, delete or cancel. A request that is waiting gets loaded; otherwise
// the window closes after a success or a cancel, and stays open after a refused save or delete.
void TAcqzCreditForm::HandleSaveReply(TXarAddResponse& reply)
{
    CloseAfterReply = true;
    if (reply.Succeeded()) {
        const char* key = Mode == kAdd ? "CreditAdded" : Mode == kUpdate ? "CreditUpdated" : "CreditDeleted";
        const char* text = Mode == kAdd      ? "The credit was added successfully."
                           : Mode == kUpdate ? "The credit was updated successfully."
                                             : "The credit was deleted successfully.";
        if (Mode != kNone) CreditBox(CreditText(key, text), TMsgDlgType::mtInformation);
        SetEnabled(true);
    } else {
        // Every refusal keeps the user's entries in an open, usable window.
        CloseAfterReply = false;
        SetEnabled(true);
        CreditBox(reply.GetDiagnosticText());
        // A refused cancel leaves nothing to keep.
        if (Mode == kNone) CloseAfterReply = true;
    }
    if (PendingMode != kNone) {
        if (CloseAfterReply) LoadCredit();
        return;
    }
    if (Mode == kAdd) {
        if (!CloseAfterReply) return;
        // An Internal credit has no vendor, so there are no alerts to fetch before closing.
        if (Credit->CreditType != kCreditInternal) {
            FetchVendorNotes();
            if (Mode == kAdd) {
                Mode = kNone;
                CloseWindow();
            }
        } else {
            CloseWindow();
        }
        return;
    }
    if (CloseAfterReply) {
        Mode = kNone;
        CloseWindow();
    }
}

// Fetches the credit's vendor and shows its alert notes, when an update opens and after an add
// succeeds. Without a vendor id (-1) it does nothing.
void TAcqzCreditForm::FetchVendorNotes()
{
    TConnection* connection = GetConnection();
    if (!connection || !Credit || Credit->VendorId == -1) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                        kUseVendorNumber, std::to_string(Credit->VendorId));
    search->Execute();
    if (search->ShowErrors()) return;
    TAPISearchPtr held = std::move(search);
    if (GetVendorRecordFromSearch(held, false)) {
        // The record is taken out of the search, which ends with this method, while VendorRecord
        // keeps the vendor longer.
        TPartialPtr<TXarRecord> taken = held->ExtractRecord(1);
        VendorRecord.reset(dynamic_cast<TVendorRecord*>(taken.release()));
        ShowVendorAlerts();
    }
}

void TAcqzCreditForm::ShowVendorAlerts()
{
    if (!VendorRecord) return;
    std::string alerts;
    // Every alert note, whatever its type.
    for (auto notes = VendorRecord->GetNotes(); notes && !notes->IsDone(); notes->Next())
        if (notes->GetCurrentNote()->IsAlert()) alerts += notes->GetCurrentNote()->GetText() + "\r\n";
    if (alerts.empty()) return;
    // The application owns the message window, not this form, so it can outlive the Credit window,
    // which closes right after an add.
    auto* messages = Create<TMsgDispForm>(&Application());
    messages->SetConnection(GetConnection());
    messages->AddMessage(CreditText("CreditNote", "Credit Note: ") + alerts);
    messages->Show();
}

void TAcqzCreditForm::NotesBtnClick()
{
    if (!Credit) return;
    if (Mode == kAdd || Mode == kUpdate) {
        auto* notes = Create<TAcqzNotesForm>(this);
        notes->SetConnection(GetConnection());
        notes->ShowNotes(Credit->Notes.get(), true, false);
        if (notes->ShowModal() == mrOk) {
            // Notes are taken over only on OK, and before the form is freed. They go to the server
            // with the next save, not at once.
            Credit->Notes = notes->TakeNotes();
            SetNotesCaption();
        }
        TComponent::Free(notes);
        return;
    }
    if (!Credit->Notes) {
        CreditBox(CreditText("NoNotes", "There are no notes for this credit."), TMsgDlgType::mtInformation);
        return;
    }
    TAcqzNotesForm::EditNotes(GetConnection(), Credit->Notes.get(), false, false);
}

}  // namespace halvex
