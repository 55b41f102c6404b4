/*
 * Builds and runs the small windows that act on one stack request: cancelling, renewing, choosing
 * a seat, re-routing, changing the item and printing a slip again. A constructor lays out the
 * controls and wires the handlers; the opener then sets fields such as RequestId before showing
 * the window, and the code run on showing reads them. The OK handlers of the cancel, renew and
 * slip windows send the request themselves. The others leave their result in the form, to be read
 * after mrOk and before the form is freed. Where a combo box fills a choice, the handlers work
 * from the object behind the selected entry, not from its text.
 */
#include "client/circ/asr/asr_action_forms.h"

#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_new_stack_request.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_services.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

std::string ActionMessage(const THalvexForm* form, const TMessageString* message)
{
    return GetFormMessage(form, message);
}

}  // namespace

// ---------------------------------------------------------------- Cancel

TASRCancelForm::TASRCancelForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("ASRCancelForm");
    asr_dialog::Start(*this, "Cancel Stack Request", 360, 300);
    RequestDetailsGroupBox = new TGroupBox(this);
    RequestDetailsGroupBox->SetName("RequestDetailsGroupBox");
    RequestDetailsGroupBox->SetCaption("Request Details");
    RequestIdLabel = asr_dialog::Label(this, "RequestIdLabel", "Id:");
    RequestIdEdit = new TEdit(this);
    RequestIdEdit->SetName("RequestIdEdit");
    // Id and title are there to be read, so both edits are read-only and left out of the Tab
    // order.
    RequestIdEdit->SetReadOnly(true);
    RequestIdEdit->SetTabStop(false);
    TitleLabel = asr_dialog::Label(this, "TitleLabel", "Title:");
    TitleEdit = new TEdit(this);
    TitleEdit->SetName("TitleEdit");
    TitleEdit->SetReadOnly(true);
    TitleEdit->SetTabStop(false);
    auto& details = RequestDetailsGroupBox->SetFormLayout();
    details.AddRow(RequestIdLabel, RequestIdEdit);
    details.AddRow(TitleLabel, TitleEdit);
    ReasonLabel = asr_dialog::Label(this, "ReasonLabel", "Please select a reason below:");
    ReasonCombo = new TComboBox(this);
    ReasonCombo->SetName("ReasonCombo");
    ReasonCombo->SetStyle(TComboBoxStyle::csDropDownList);
    ReasonLabel->SetFocusControl(ReasonCombo);
    NoteLabel = asr_dialog::Label(this, "NoteLabel", "Notes:");
    NoteMemo = new TMemo(this);
    NoteMemo->SetName("NoteMemo");
    NoteMemo->SetScrollBars(TScrollStyle::ssVertical);
    // A short note: Enter is OK here, as everywhere else in the window.
    NoteMemo->SetWantReturns(false);
    NoteLabel->SetFocusControl(NoteMemo);
    // OK carries no modal result, because OKButtonClick closes the window only after the
    // cancellation succeeded. Cancel has mrCancel on the button and needs no handler.
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default);
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    CancelFailed = new TMessageString(this, "CancelFailed", "Cancellation Failed");

    auto& column = SetColumnLayout();
    column.Add(RequestDetailsGroupBox);
    column.Add(ReasonLabel);
    column.Add(ReasonCombo);
    column.Add(NoteLabel);
    column.Add(NoteMemo, 1);
    asr_dialog::AddButtonRow(column, {OKButton, CancelButton});

    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    // The connection must be set before FormCreate, which takes it from the form to load the
    // reasons and to build the manager.
    SetConnection(connection);
    FormCreate();
}

TASRCancelForm::~TASRCancelForm() = default;

// Loads the cancel reasons once, during construction. With no reasons the window can still be
// opened, but the combo, the notes and OK are disabled and only leaving it remains.
void TASRCancelForm::FormCreate()
{
    reasons_ = std::make_unique<TASRCancelReasonParameters>(StackConnection(GetConnection()));
    ReasonCombo->GetItems().Clear();
    reasons_->FillStrings(ReasonCombo->GetItems());
    if (ReasonCombo->GetItems().GetCount() == 0) {
        // The placeholder is added as text without an object. OKButtonClick looks for the object
        // behind the entry, so the placeholder could not be sent as a reason.
        ReasonCombo->GetItems().Add(NoReasons);
        ReasonCombo->SetEnabled(false);
        NoteMemo->SetEnabled(false);
        OKButton->SetEnabled(false);
    }
    // Entry 0 exists in either case, as a real reason or as the placeholder.
    ReasonCombo->SetItemIndex(0);
    manager_ = std::make_unique<TCancelStackRequestManager>(GetConnection());
}

// RequestId and Title are set after the constructor has run, so they can be copied into the edits
// only when the window is shown.
void TASRCancelForm::FormShow(TObject*)
{
    RequestIdEdit->SetText(std::to_string(RequestId));
    TitleEdit->SetText(Title);
    // A disabled combo cannot take the focus, so without reasons it goes to Cancel.
    SetActiveControl(ReasonCombo->GetEnabled() ? static_cast<TControl*>(ReasonCombo) : CancelButton);
}

// Sends the chosen reason's code with the notes. Success closes the window with mrOk; failure
// shows a box and leaves the window open with its input, so the user can try again.
void TASRCancelForm::OKButtonClick(TObject*)
{
    const int index = ReasonCombo->GetItemIndex();
    const auto* reason =
        index < 0 ? nullptr : dynamic_cast<const TASRCancelReasonParameter*>(ReasonCombo->GetItems().GetObject(index));
    // Covers no selection, an entry without a reason object, and a click that arrives while OK is
    // disabled.
    if (!reason || !OKButton->GetEnabled()) return;
    // Disabled for the length of the call; together with the check above this keeps a repeated
    // click from sending the cancellation twice.
    OKButton->SetEnabled(false);
    manager_->Cancel(reason->Code, NoteMemo->GetText(), ShowDetail, RequestId);
    OKButton->SetEnabled(true);
    if (manager_->Succeeded()) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(ActionMessage(this, CancelFailed), TMsgDlgType::mtInformation, mbOK);
}

// The connection goes through the constructor because the reasons are loaded there. The other
// values are set afterwards and must be in place before ShowModal. The modal result is taken
// before the guard releases the form.
TModalResult ShowCancelForm(int32_t requestId, const std::string& title, bool showDetail, TConnection* connection)
{
    auto* form = new TASRCancelForm(&Application(), connection);
    asr_dialog::TFreed<TASRCancelForm> freed{form};
    form->RequestId = requestId;
    form->Title = title;
    form->ShowDetail = showDetail;
    return form->ShowModal();
}

// ---------------------------------------------------------------- Renew

TASRRenewForm::TASRRenewForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("ASRRenewForm");
    asr_dialog::Start(*this, "Renew Stack Request", 320, 150);
    UseDefaultRadioButton = new TRadioButton(this);
    UseDefaultRadioButton->SetName("UseDefaultRadioButton");
    UseDefaultRadioButton->SetCaption("Use Default Renewal Period");
    DefaultDateLabel = asr_dialog::Label(this, "DefaultDateLabel", "");
    SelectLapseDateRadioButton = new TRadioButton(this);
    SelectLapseDateRadioButton->SetName("SelectLapseDateRadioButton");
    SelectLapseDateRadioButton->SetCaption("Select Lapse Date");
    SelectLapseDateDateTimePicker = new TDateTimePicker(this);
    SelectLapseDateDateTimePicker->SetName("SelectLapseDateDateTimePicker");
    SelectLapseDateDateTimePicker->SetKind(TDateTimeKind::dtkDate);
    // Matches the default choice that is checked further down. The click handlers switch the
    // picker on and off from then on.
    SelectLapseDateDateTimePicker->SetEnabled(false);
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default);
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel);
    // The text ends in a space because OKButtonClick puts the date directly behind it.
    Renewed = new TMessageString(this, "Renewed", "Request has been renewed until ");

    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    grid.Add(UseDefaultRadioButton, 0, 0);
    grid.Add(DefaultDateLabel, 0, 1);
    grid.Add(SelectLapseDateRadioButton, 1, 0);
    grid.Add(SelectLapseDateDateTimePicker, 1, 1);
    column.AddStretch();
    asr_dialog::AddButtonRow(column, {OKButton, CancelButton});

    // Checked before the handlers are attached, so no handler runs during construction; the
    // starting state of the picker is set by hand above.
    UseDefaultRadioButton->SetChecked(true);
    UseDefaultRadioButton->OnClick = [this](TObject* sender) { UseDefaultRadioButtonClick(sender); };
    SelectLapseDateRadioButton->OnClick = [this](TObject* sender) { SelectLapseDateRadioButtonClick(sender); };
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    SetConnection(connection);
    manager_ = std::make_unique<TRenewStackRequestManager>(connection);
}

TASRRenewForm::~TASRRenewForm() = default;

// Makes a first Renew call without a date to learn the lapse date on offer. The date and the
// override flag are kept for the call OKButtonClick makes. The result depends on the date alone:
// false means that none came back, and ShowRenewForm then does not open the window.
bool TASRRenewForm::AskDefault()
{
    manager_->Renew(false, RequestId, false, 0);
    override_ = manager_->Overridden();
    granted_ = manager_->GetLapseDate();
    // The format "ddddd" writes the date in the short form of the current locale settings.
    if (manager_->Succeeded()) DefaultDateLabel->SetCaption(FormatDateTime("ddddd", granted_));
    return granted_ != 0;
}

void TASRRenewForm::FormShow(TObject*)
{
    std::string caption = GetCaption();
    // Cuts off anything from " -" on before adding the id, so ids do not pile up. "Renew Stack
    // Request" has no " -", so find returns npos and the whole text stays; with id 57 it becomes
    // "Renew Stack Request - 57". Showing it again cuts that back first.
    caption = caption.substr(0, caption.find(" -"));
    SetCaption(caption + " - " + std::to_string(RequestId));
    SelectLapseDateDateTimePicker->SetDate(Date());
    SetActiveControl(OKButton);
}

// This handler and the next keep just the chosen side enabled. They change no date: OKButtonClick
// decides by the radio button which one to send.
void TASRRenewForm::UseDefaultRadioButtonClick(TObject*)
{
    DefaultDateLabel->SetEnabled(true);
    SelectLapseDateDateTimePicker->SetEnabled(false);
}

void TASRRenewForm::SelectLapseDateRadioButtonClick(TObject*)
{
    SelectLapseDateDateTimePicker->SetEnabled(true);
    DefaultDateLabel->SetEnabled(false);
}

// Sends the renewal with the date on offer or the date picked, and with the override flag
// AskDefault stored. Unlike the cancel window, this one closes either way: mrOk after success,
// mrCancel after a failure.
void TASRRenewForm::OKButtonClick(TObject*)
{
    if (!OKButton->GetEnabled()) return;
    const TDateTime date =
        UseDefaultRadioButton->GetChecked() ? granted_ : SelectLapseDateDateTimePicker->GetDate();
    // OK is not enabled again, because the window closes after the call whatever its outcome.
    OKButton->SetEnabled(false);
    manager_->Renew(override_, RequestId, true, date);
    if (manager_->Succeeded())
        MessageDlg(ActionMessage(this, Renewed) + FormatDateTime("ddddd", date), TMsgDlgType::mtInformation, mbOK);
    SetModalResult(manager_->Succeeded() ? mrOk : mrCancel);
}

void TASRRenewForm::CancelButtonClick(TObject*) { SetModalResult(mrCancel); }

// RequestId has to be set before AskDefault, which sends it. When no date is on offer the window
// is not shown and the caller gets mrCancel, the same answer as when the user backs out.
TModalResult ShowRenewForm(int32_t requestId, TConnection* connection)
{
    auto* form = new TASRRenewForm(&Application(), connection);
    asr_dialog::TFreed<TASRRenewForm> freed{form};
    form->RequestId = requestId;
    if (!form->AskDefault()) return mrCancel;
    return form->ShowModal();
}

// ---------------------------------------------------------------- Seat

TASRSeatRequestForm::TASRSeatRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRSeatRequestForm");
    asr_dialog::Start(*this, "Seat Selection", 300, 110);
    InstructionLabel = asr_dialog::Label(this, "InstructionLabel",
                                "This request requires a seat selection.  Choose a seat in the reading room.");
    InstructionLabel->SetWordWrap(true);
    SeatSelectionCombo = new TComboBox(this);
    SeatSelectionCombo->SetName("SeatSelectionCombo");
    SeatSelectionCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // Both buttons carry their modal result, so no click handler is needed. FillSeats guards OK by
    // disabling it when there is nothing to choose.
    OK = asr_dialog::Button(this, "OK", "OK", asr_dialog::TRole::Default, mrOk);
    Cancel = asr_dialog::Button(this, "Cancel", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    auto& column = SetColumnLayout();
    column.Add(InstructionLabel);
    column.Add(SeatSelectionCombo);
    asr_dialog::AddButtonRow(column, {OK, Cancel});
    OnShow = [this](TObject*) { SetActiveControl(SeatSelectionCombo); };
}

// Must be called after SetConnection and before the window is shown, since the constructor neither
// takes a connection nor loads seats. The combo is cleared first, so a second call for another
// room replaces the seats.
void TASRSeatRequestForm::FillSeats(int32_t readingRoom)
{
    const TReadingRoomSeats seats(StackConnection(GetConnection()));
    SeatSelectionCombo->GetItems().Clear();
    seats.FillSeats(readingRoom, SeatSelectionCombo->GetItems());
    SeatSelectionCombo->SetItemIndex(SeatSelectionCombo->GetItems().GetCount() > 0 ? 0 : -1);
    // Without a seat to choose OK would give none.
    OK->SetEnabled(SeatSelectionCombo->GetItems().GetCount() > 0);
}

// Returns the id behind the selected seat, or -1 when nothing is selected. Callers have to test
// for -1 before using it.
int32_t TASRSeatRequestForm::GetSeatNumber() const
{
    const int index = SeatSelectionCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(SeatSelectionCombo->GetItems().GetObject(index));
}

std::string TASRSeatRequestForm::GetSeatName() const { return SeatSelectionCombo->GetText(); }

// ---------------------------------------------------------------- Re-route

TASRReRouteForm::TASRReRouteForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("ASRReRouteForm");
    asr_dialog::Start(*this, "ASR Re-Route Form", 245, 128);
    SelectReRouteLabel = asr_dialog::Label(this, "SelectReRouteLabel", "Select Re-Route Location:");
    ReadingRoomCombo = new TOvelComboBox(this);
    ReadingRoomCombo->SetName("ReadingRoomCombo");
    SelectReRouteLabel->SetFocusControl(ReadingRoomCombo);
    // OK has no modal result of its own, because a room that needs a seat must get one before the
    // window may close.
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default);
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    NeedMoreInfo = new TMessageString(this, "NeedMoreInfo", "A seat selection is required for this reading room");
    auto& column = SetColumnLayout();
    column.Add(SelectReRouteLabel);
    column.Add(ReadingRoomCombo);
    column.AddStretch();
    asr_dialog::AddButtonRow(column, {OKButton, CancelButton});
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    SetConnection(connection);
}

TASRReRouteForm::~TASRReRouteForm() = default;

// The rooms depend on PatronBarcode and ItemId, so they are loaded when the window is shown and
// the caller must set both before that. Without a room OK is disabled.
void TASRReRouteForm::FormShow(TObject*)
{
    manager_ = std::make_unique<TASRReadingRoomManager>(GetConnection());
    ReadingRoomCombo->GetItems().Clear();
    manager_->GetReadingRooms(PatronBarcode, ItemId, "128", ReadingRoomCombo->GetItems());
    const bool any = ReadingRoomCombo->GetItems().GetCount() > 0;
    ReadingRoomCombo->SetItemIndex(any ? 0 : -1);
    OKButton->SetEnabled(any);
    SetActiveControl(ReadingRoomCombo);
}

// Leaves the choice in ReadingRoom and Seat. ReadingRoom is already set when the seat dialog is
// cancelled, so a caller should read the two only after mrOk.
void TASRReRouteForm::OKButtonClick(TObject*)
{
    const int index = ReadingRoomCombo->GetItemIndex();
    if (index < 0) return;
    ReadingRoom = ObjectId(ReadingRoomCombo->GetItems().GetObject(index));
    // Resets the seat, so that one chosen for another room in an earlier try cannot go with this
    // one. After mrOk, -1 means that the room needs no seat.
    Seat = -1;
    if (!manager_ || !manager_->IsSeatRequired(ReadingRoom)) {
        SetModalResult(mrOk);
        return;
    }
    auto* seats = new TASRSeatRequestForm(this);
    asr_dialog::TFreed<TASRSeatRequestForm> freed{seats};
    seats->SetConnection(GetConnection());
    seats->FillSeats(ReadingRoom);
    // Both tests are needed: the user may cancel, and a dialog confirmed without a selection
    // yields -1.
    if (seats->ShowModal() == mrOk && seats->GetSeatNumber() != -1) {
        Seat = seats->GetSeatNumber();
        SetModalResult(mrOk);
        return;
    }
    // Reached when a needed seat was not chosen. The window stays open, so the user can pick
    // another room or try the seat again.
    MessageDlg(ActionMessage(this, NeedMoreInfo), TMsgDlgType::mtError, mbOK);
}

// ---------------------------------------------------------------- Change item

TASRRequestItemChangeInfoForm::TASRRequestItemChangeInfoForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRRequestItemChangeInfoForm");
    asr_dialog::Start(*this, "Stack Request Change Item", 300, 110);
    UserInstructionsLabel = asr_dialog::Label(this, "UserInstructionsLabel", "Enter a valid Item barcode. ");
    ItemBarcodeLabel = asr_dialog::Label(this, "ItemBarcodeLabel", "Item Barcode:");
    ItemBarcodeEdit = new TEdit(this);
    ItemBarcodeEdit->SetName("ItemBarcodeEdit");
    ItemBarcodeEdit->SetMaxLength(kMaxBarcode);
    ItemBarcodeLabel->SetFocusControl(ItemBarcodeEdit);
    // Save has no modal result, because SaveBtnClick must first see that a barcode was entered.
    SaveBtn = asr_dialog::Button(this, "SaveBtn", "Save", asr_dialog::TRole::Default);
    Cancel = asr_dialog::Button(this, "Cancel", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    EnterBarcode = new TMessageString(this, "EnterBarcode", "Please enter an Item barcode.");
    auto& column = SetColumnLayout();
    column.Add(UserInstructionsLabel);
    column.AddForm().AddRow(ItemBarcodeLabel, ItemBarcodeEdit);
    asr_dialog::AddButtonRow(column, {SaveBtn, Cancel});
    ItemBarcodeEdit->Clear();
    SaveBtn->OnClick = [this](TObject* sender) { SaveBtnClick(sender); };
    // Enter reaches Save as the default button; Down does the same.
    ItemBarcodeEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState) {
        if (key != vk::Down) return;
        // Setting the key to 0 marks it as handled, so the edit does not act on it as well.
        key = 0;
        SaveBtnClick(sender);
    };
    OnShow = [this](TObject*) { SetActiveControl(ItemBarcodeEdit); };
}

// Refuses only an empty edit and then stays open. Whether the barcode belongs to an item is not
// checked here, so that is left to whoever reads GetBarcode.
void TASRRequestItemChangeInfoForm::SaveBtnClick(TObject*)
{
    if (!ItemBarcodeEdit->GetText().empty()) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(ActionMessage(this, EnterBarcode), TMsgDlgType::mtInformation, mbOK);
}

std::string TASRRequestItemChangeInfoForm::GetBarcode() const { return ItemBarcodeEdit->GetText(); }

// ---------------------------------------------------------------- Re-print

TRePrintSlipForm::TRePrintSlipForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("RePrintSlipForm");
    asr_dialog::Start(*this, "Re-Print Slip", 300, 130);
    SlipCodeLabel = asr_dialog::Label(this, "SlipCodeLabel", "Select Slip Code:");
    SlipCodeCombo = new TOvelComboBox(this);
    SlipCodeCombo->SetName("SlipCodeCombo");
    SlipCodeLabel->SetFocusControl(SlipCodeCombo);
    LocationLabel = asr_dialog::Label(this, "LocationLabel", "Select Location:");
    LocationCombo = new TOvelComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationLabel->SetFocusControl(LocationCombo);
    PrintButton = asr_dialog::Button(this, "PrintButton", "Print", asr_dialog::TRole::Default);
    // Carries no modal result; CancelButtonClick closes the window instead.
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel);
    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    form.AddRow(SlipCodeLabel, SlipCodeCombo);
    form.AddRow(LocationLabel, LocationCombo);
    column.AddStretch();
    asr_dialog::AddButtonRow(column, {PrintButton, CancelButton});
    PrintButton->OnClick = [this](TObject* sender) { PrintButtonClick(sender); };
    CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    SetConnection(connection);
}

TRePrintSlipForm::~TRePrintSlipForm() = default;

// Loads both lists anew on each showing and selects the first entry of each, or -1 for an empty
// list.
void TRePrintSlipForm::FormShow(TObject*)
{
    IParameterSource* source = StackConnection(GetConnection());
    slipCodes_ = std::make_unique<TSlipCodeParameters>(source);
    SlipCodeCombo->GetItems().Clear();
    slipCodes_->FillStrings(SlipCodeCombo->GetItems());
    SlipCodeCombo->SetItemIndex(SlipCodeCombo->GetItems().GetCount() > 0 ? 0 : -1);
    LocationCombo->GetItems().Clear();
    locations_ = std::make_unique<TLocationList>(source, -1);
    locations_->ListStackLocations(LocationCombo->GetItems());
    LocationCombo->SetItemIndex(LocationCombo->GetItems().GetCount() > 0 ? 0 : -1);
    // Has to come after both selections are set, because it reads them.
    UpdatePrint();
    SetActiveControl(SlipCodeCombo);
}

// Print needs a slip code and a location. It is decided here for the first showing and again after
// each send.
void TRePrintSlipForm::UpdatePrint()
{
    PrintButton->SetEnabled(SlipCodeCombo->GetItemIndex() >= 0 && LocationCombo->GetItemIndex() >= 0);
}

// Sends the reprint request and gathers the diagnostics that come back. None at all counts as
// success and closes the window; otherwise they are shown and this window stays open behind them.
void TRePrintSlipForm::PrintButtonClick(TObject*)
{
    const int codeIndex = SlipCodeCombo->GetItemIndex();
    const int locationIndex = LocationCombo->GetItemIndex();
    const auto* code =
        codeIndex < 0 ? nullptr : dynamic_cast<const TSlipCodeParameter*>(SlipCodeCombo->GetItems().GetObject(codeIndex));
    const auto* location = locationIndex < 0
                               ? nullptr
                               : dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(locationIndex));
    TConnection* connection = StackConnection(GetConnection());
    // A missing selection, an entry with another kind of object, a missing connection or a
    // disabled button each end the click before anything is created or sent.
    if (!code || !location || !connection || !PrintButton->GetEnabled()) return;

    auto* messages = new TASRMessageDisplayForm(this);
    asr_dialog::TFreed<TASRMessageDisplayForm> freed{messages};
    messages->SetConnection(connection);
    messages->RequestId = RequestId;
    messages->ShowViewDetail = true;
    TXarESASRSlipReprintRequest request(connection);
    request.SetStackRequestId(RequestId);
    request.SetLocationId(location->Id);
    request.SetSlipCode(code->Code);
    PrintButton->SetEnabled(false);
    // Its destructor runs on each way out of the handler, so the early returns below need no line
    // of their own to bring Print back. It goes through UpdatePrint, so the button returns only if
    // both selections still stand.
    struct TEnableAgain {
        TRePrintSlipForm* Form;
        ~TEnableAgain() { Form->UpdatePrint(); }
    } enableAgain{this};
    // The reply owns what response and package point to, so it must live until the last diagnostic
    // has been read.
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get());
    // Casting a null reply gives null too, so no reply and a reply of another class both land
    // here. The box names the class received or says "nothing", and the window stays open.
    if (!response) {
        MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                       " instead of a Re-Print Slip response",
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // Diagnostics come from two places: the reply as a whole, and the slip part of its task
    // package. The package may be missing, and null entries in the slip part are skipped.
    for (const std::string& line : ReplyDiagnostics(*response)) messages->AddMessage(line);
    if (const TXarTaskPackageRecord* package = response->GetTaskPackage()) {
        const TXarASRSlipReprintResponse& part = package->AsASRSlipReprint();
        for (int i = 0; i < part.GetDiagnosticCount(); ++i)
            if (const TXarDiagRec* diagnostic = part.GetDiagnostic(i)) messages->AddMessage(diagnostic->GetMessage());
    }
    if (messages->GetMessageCount() == 0) {
        Close();
        return;
    }
    messages->ShowModal();
}

void TRePrintSlipForm::CancelButtonClick(TObject*) { Close(); }

}  // namespace halvex
