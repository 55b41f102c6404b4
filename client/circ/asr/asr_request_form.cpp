/*
 * Takes a reader's stack request from selection to placement: ShowNewStackRequestForm fills the
 * window, runs a trial check and shows it only if both succeed. Continue then gathers what is
 * still open (details, reading room, seat), and AvailabilityCheck leaves its result in request_,
 * the object that Confirm later sends. The steps share state through members, from which Values
 * builds each check, so they have to run in the order Fill, PreCheck, Continue, Confirm. The modal
 * dialogs for details and for the last useful date hand their values back after mrOk.
 */
#include "client/circ/asr/asr_request_form.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_services.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/logger.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kItemId = 1, kItemLocation = 2, kItemPieces = 16, kItemBarcode = 25, kItemCallNumber = 27;
// An item whose pieces element reads exactly 999 is treated as consisting of multiple items, so
// Continue asks for the details first. Another count, say 3, or an unreadable one, does not
// trigger this.
constexpr int kMultiItemPieces = 999;
// Days from today that the last useful date dialog proposes for a reservation; the reader can
// change the date there.
constexpr int kReservationDays = 30;

// Accepts text only if all of it is one decimal int32_t: "42" and "-5" pass, while "", " 42",
// "+42", "42a" and "4294967296" fail. On "42a" the parse has already written 42 into value before
// the end test fails, so after false a caller must not rely on value and has to set its own
// default.
bool RequestNumber(const std::string& text, int32_t& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Returns the fallback explicitly on failure instead of value, since a half-read number such as
// "42a" leaves 42 in value.
int32_t ItemNumber(const TXarOvelItemRecord& item, int tag, int32_t fallback)
{
    int32_t value = fallback;
    return RequestNumber(item.GetElementText(tag), value) ? value : fallback;
}

// Reads the first such subfield of the first field with this tag. A null record or an absent field
// gives an empty string, so Fill can pass its records on without testing them.
std::string RequestSubfield(const TMARCRec* record, int tag, char code)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield(code, 0) : std::string();
}

TEdit* RequestEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    return edit;
}

struct TRequestText {
    const char* Name;
    const char* Caption;
};
// Text finds these by Name, so a name used there must have its entry here. Some captions end in a
// blank because the code appends the value directly ("Due date: " plus the date); others have none
// because the code adds its own " ". Keep the trailing blanks when editing a caption.
constexpr TRequestText kRequestTexts[] = {
    {"RequestPlaced", "The system can place your request, active as of"},
    {"DeliveryLocation", "The item will be delivered to"},
    {"SeatDetails", "for use in seat"},
    {"DeliveryDetails", "You can collect it from there on "},
    {"InvalidInput", "Sorry, a valid patron id, item id, and reading room id must be specified."},
    {"Request", "Request"},
    {"HasBeenPlaced", "has been placed"},
    {"TemporaryItem", "A temporary item has been created with a barcode of"},
    {"RequestedByAnotherReader", "A request cannot be placed.  This item has been requested by another reader."},
    {"ReadingRoomMsg", "Reading room: "},
    {"DueDate", "Due date: "},
    {"LapseDate", "Lapse date: "},
    {"CurrentReservations", "Current reservations: "},
    {"ReservationCanBePlaced", "A reservation can be placed."},
    {"ReservationCannotBePlaced", "A reservation cannot be placed."},
    {"RequestNotPlaced", "Request has not been placed."},
    {"ArrivalDate", "Arrived: "},
    {"ItemReturningToStacks",
     "The item is on its way back to the stacks.  A reservation could be expected to activate by "},
    {"NoConfirmation", "Request confirmation failed"},
};

}  // namespace

// ---------------------------------------------------------------- Additional information

TASRAddInfoForm::TASRAddInfoForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRAddInfoForm");
    asr_dialog::Start(*this, "Stack Request Additional Information", 420, 330);
    UserInstructions = asr_dialog::Label(this, "UserInstructions",
                                "Please supply as many details as possible to qualify your stack request.  You must "
                                "enter text in at least one field.");
    UserInstructions->SetWordWrap(true);
    auto& column = SetColumnLayout();
    column.Add(UserInstructions);
    auto& fields = column.AddForm();
    // Each row holds the addresses of two member pointers, so the loop both creates the controls
    // and sets the members. The row order is the order on the form.
    const struct {
        TLabel** Label;
        TEdit** Edit;
        const char* LabelName;
        const char* Caption;
        const char* EditName;
    } rows[] = {
        {&YearDateLabel, &YearDateEdit, "YearDateLabel", "Year/Date:", "YearDateEdit"},
        {&VolumeLabel, &VolumeEdit, "VolumeLabel", "Volume Number:", "VolumeEdit"},
        {&PartLabel, &PartEdit, "PartLabel", "Part Number:", "PartEdit"},
        {&IssueLabel, &IssueEdit, "IssueLabel", "Issue Number:", "IssueEdit"},
        {&PagesLabel, &PagesEdit, "PagesLabel", "Pages:", "PagesEdit"},
        {&OtherLabel, &OtherEdit, "OtherLabel", "Other Info.:", "OtherEdit"},
        {&AuthorLabel, &AuthorEdit, "AuthorLabel", "Author:", "AuthorEdit"},
        {&TitleLabel, &TitleEdit, "TitleLabel", "Title:", "TitleEdit"},
    };
    for (const auto& row : rows) {
        *row.Label = asr_dialog::Label(this, row.LabelName, row.Caption);
        *row.Edit = RequestEdit(this, row.EditName);
        (*row.Label)->SetFocusControl(*row.Edit);
        fields.AddRow(*row.Label, *row.Edit);
    }
    // OK is given no modal result here, unlike Cancel. OKButtonClick sets mrOk itself once a field
    // has text, which keeps the dialog open on empty input.
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default);
    CancelBtn = asr_dialog::Button(this, "CancelBtn", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    asr_dialog::AddButtonRow(column, {OKButton, CancelBtn});
    BlockItemInstructions = new TMessageString(
        this, "BlockItemInstructions",
        "This entry has been identified as consisting of multiple items.  You MUST place a separate request for "
        "non-consecutive volumes.  Please supply as many details as possible to qualify your stack request.");
    NeedOneEntry = new TMessageString(this, "NeedOneEntry", "You must enter text in at least one field.");
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TASRAddInfoForm::FormShow(TObject*)
{
    // The text is swapped on show and not in the constructor, because the caller sets MultiItem
    // between creating the form and calling ShowModal.
    if (MultiItem) UserInstructions->SetCaption(GetFormMessage(this, BlockItemInstructions));
    SetActiveControl(YearDateEdit);
}

// Turns the filled fields into form inputs and closes with mrOk. FormInputs is assigned only after
// at least one field was found, so a rejected click leaves it as it was.
void TASRAddInfoForm::OKButtonClick(TObject*)
{
    const std::pair<TLabel*, TEdit*> fields[] = {
        {YearDateLabel, YearDateEdit}, {VolumeLabel, VolumeEdit}, {PartLabel, PartEdit},
        {IssueLabel, IssueEdit},       {PagesLabel, PagesEdit},   {OtherLabel, OtherEdit},
        {AuthorLabel, AuthorEdit},     {TitleLabel, TitleEdit},
    };
    IListPtr inputs = TStdTypedListFactory::CreateList<IASRFormInput>();
    for (const auto& [label, edit] : fields) {
        if (edit->GetText().empty()) continue;
        // Year, volume and part qualify the request; the rest only describe it.
        const bool qualifies = edit == YearDateEdit || edit == VolumeEdit || edit == PartEdit;
        // The label's caption travels with the value: "1998" in the first field gives
        // ("Year/Date:", "1998", true), while "Smith" as author gives ("Author:", "Smith", false).
        // Changing a caption therefore changes the request's data too.
        inputs->Append(TASRFormInputFactory::CreateFormInput(label->GetCaption(), edit->GetText(), qualifies));
    }
    if (inputs->Count() == 0) {
        MessageDlg(GetFormMessage(this, NeedOneEntry), TMsgDlgType::mtError, mbOK);
        SetActiveControl(YearDateEdit);
        return;
    }
    FormInputs = inputs;
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------- Last useful date

TLastNeededDateForm::TLastNeededDateForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("LastNeededDateForm");
    asr_dialog::Start(*this, "Last useful date", 300, 100);
    LastNeededDateLabel = asr_dialog::Label(this, "LastNeededDateLabel", "Please enter the last date the item is of use:");
    LastNeededDatePicker = new TDateTimePicker(this);
    LastNeededDatePicker->SetName("LastNeededDatePicker");
    LastNeededDatePicker->SetKind(TDateTimeKind::dtkDate);
    LastNeededDateLabel->SetFocusControl(LastNeededDatePicker);
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default, mrOk);
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    auto& column = SetColumnLayout();
    column.Add(LastNeededDateLabel);
    column.Add(LastNeededDatePicker);
    asr_dialog::AddButtonRow(column, {OKButton, CancelButton});
    OnShow = [this](TObject*) { SetActiveControl(LastNeededDatePicker); };
}

TDateTime GetLastNeededDate(const TLastNeededDateForm& form) { return form.LastNeededDatePicker->GetDate(); }

void SetLastNeededDate(TLastNeededDateForm& form, TDateTime date) { form.LastNeededDatePicker->SetDate(date); }

// ---------------------------------------------------------------- New Stack Request

TASRRequestForm::TASRRequestForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("ASRRequestForm");
    asr_dialog::Start(*this, "New Stack Request", 560, 520);
    // The form owns these strings and frees them with itself, so the pointers need not be kept.
    for (const TRequestText& text : kRequestTexts) new TMessageString(this, text.Name, text.Caption);

    ItemInformationGroupBox = new TGroupBox(this);
    ItemInformationGroupBox->SetName("ItemInformationGroupBox");
    ItemInformationGroupBox->SetCaption("Item Details");
    auto& details = ItemInformationGroupBox->SetFormLayout();
    const struct {
        TLabel** Field;
        const char* Caption;
        const char* LabelName;
        const char* FieldName;
    } rows[] = {
        {&TitleFieldLabel, "Title:", "TitleLabel", "TitleFieldLabel"},
        {&AuthorFieldLabel, "Author:", "AuthorLabel", "AuthorFieldLabel"},
        {&CallNoFieldLabel, "Call Number:", "CallNoLabel", "CallNoFieldLabel"},
        {&PubDateFieldLabel, "Pub Date:", "PubDateLabel", "PubDateFieldLabel"},
        {&VolumeFieldLabel, "Volume/Part #:", "VolumeLabel", "VolumeFieldLabel"},
        {&BarcodeFieldLabel, "Barcode:", "BarcodeLabel", "BarcodeFieldLabel"},
        {&LocationFieldLabel, "Location:", "LocationLabel", "LocationFieldLabel"},
    };
    // The value labels show catalogue text, so accelerator marks are switched off for them;
    // otherwise the "&" in a title like "Smith & Sons" would be taken as a mark and not displayed.
    // The fixed captions beside them keep the default.
    for (const auto& row : rows) {
        *row.Field = asr_dialog::Label(this, row.FieldName, "");
        (*row.Field)->SetShowAccelChar(false);
        details.AddRow(asr_dialog::Label(this, row.LabelName, row.Caption), *row.Field);
    }

    ReadingRoomGroupBox = new TGroupBox(this);
    ReadingRoomGroupBox->SetName("ReadingRoomGroupBox");
    ReadingRoomGroupBox->SetCaption("Select a Reading Room for Item Collection");
    ReadingRoomComboBox = new TOvelComboBox(this);
    ReadingRoomComboBox->SetName("ReadingRoomComboBox");
    ContinueButton = asr_dialog::Button(this, "ContinueButton", "Continue", asr_dialog::TRole::Default);
    auto& room = ReadingRoomGroupBox->SetRowLayout();
    room.Add(ReadingRoomComboBox, 1);
    room.Add(ContinueButton);

    RequestStatusGroupBox = new TGroupBox(this);
    RequestStatusGroupBox->SetName("RequestStatusGroupBox");
    RequestStatusGroupBox->SetCaption("Request Status");
    RequestStatusMemo = new TMemo(this);
    RequestStatusMemo->SetName("RequestStatusMemo");
    RequestStatusMemo->SetReadOnly(true);
    RequestStatusMemo->SetWordWrap(true);
    RequestStatusMemo->SetScrollBars(TScrollStyle::ssVertical);
    RequestStatusMemo->SetTabStop(false);
    NotesLabel = asr_dialog::Label(this, "NotesLabel", "Notes:");
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->SetScrollBars(TScrollStyle::ssVertical);
    NotesLabel->SetFocusControl(NotesMemo);
    ConfirmRequestButton = asr_dialog::Button(this, "ConfirmRequestButton", "Confirm");
    // Stays off until AvailabilityCheck has left a request in request_ that can be placed.
    ConfirmRequestButton->SetEnabled(false);
    auto& status = RequestStatusGroupBox->SetColumnLayout();
    status.Add(RequestStatusMemo, 3);
    status.Add(NotesLabel);
    status.Add(NotesMemo, 1);
    asr_dialog::AddButtonRow(status, {ConfirmRequestButton});

    CancelRequestButton = asr_dialog::Button(this, "CancelRequestButton", "Close", asr_dialog::TRole::Cancel, mrCancel);

    auto& column = SetColumnLayout();
    column.Add(ItemInformationGroupBox);
    column.Add(ReadingRoomGroupBox);
    column.Add(RequestStatusGroupBox, 1);
    asr_dialog::AddButtonRow(column, {CancelRequestButton});

    ContinueButton->OnClick = [this](TObject* sender) { ContinueButtonClick(sender); };
    ConfirmRequestButton->OnClick = [this](TObject* sender) { ConfirmRequestButtonClick(sender); };
    CancelRequestButton->OnClick = [this](TObject* sender) { CancelRequestButtonClick(sender); };
    OnShow = [this](TObject*) { SetActiveControl(ReadingRoomComboBox); };
    // The window is shown without blocking, so nobody waits to free it; closing it does. A pointer
    // kept by the caller is invalid from then on.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetConnection(connection);
}

TASRRequestForm::~TASRRequestForm() = default;

std::string TASRRequestForm::Text(const char* name) const { return GetComponentMessage(this, name); }

// Loads the window from the records and fills the list of reading rooms. With an item the request
// rests on the item's id; without one it rests on the bibliographic record's control number, and
// details are then required. Returns false when no reading room is offered, with Continue left
// disabled.
bool TASRRequestForm::Fill(const std::string& patronBarcode, const TMARCRec* patronRecord,
                           const TXarOvelItemRecord* item, const TMARCRec* record)
{
    patronBarcode_ = patronBarcode;
    // The name comes from 100 $a; if that is empty, 110 $a is used, where MARC keeps a corporate
    // name.
    std::string patronName = RequestSubfield(patronRecord, 100, 'a');
    if (patronName.empty()) patronName = RequestSubfield(patronRecord, 110, 'a');
    SetCaption("New Stack Request For " + patronName);
    UpdateCaption();
    patronId_ = StackRequestPatronId(patronRecord);

    TitleFieldLabel->SetCaption(RequestSubfield(record, 245, 'a'));
    AuthorFieldLabel->SetCaption(RequestSubfield(record, 100, 'a'));
    PubDateFieldLabel->SetCaption(RequestSubfield(record, 260, 'c'));
    hasItem_ = item != nullptr;
    // code and value belong together: "128" goes with the item id and "104" with the holdings
    // number. Change one only along with the other, since both are passed to GetReadingRooms.
    std::string code = "128";
    int32_t value = -1;
    if (item) {
        CallNoFieldLabel->SetCaption(item->GetElementText(kItemCallNumber));
        BarcodeFieldLabel->SetCaption(item->GetElementText(kItemBarcode));
        itemId_ = ItemNumber(*item, kItemId, -1);
        const int32_t location = ItemNumber(*item, kItemLocation, -1);
        LocationFieldLabel->SetCaption(location == -1 ? std::string()
                                                      : StackLocationName(StackConnection(GetConnection()), location));
        multiItem_ = ItemNumber(*item, kItemPieces, 0) == kMultiItemPieces;
        detailsNeeded_ = multiItem_;
        value = itemId_;
    } else {
        itemId_ = -1;
        detailsNeeded_ = true;
        code = "104";
        holdingsId_ = -1;
        // The reset to -1 is needed even though the member was just set: a control number like
        // "123x" fails the test but has already written 123.
        if (!record || !RequestNumber(TMARCGeneralAdapter::GetControlNumber(record), holdingsId_)) holdingsId_ = -1;
        value = holdingsId_;
    }
    rooms_ = std::make_unique<TASRReadingRoomManager>(GetConnection());
    ReadingRoomComboBox->GetItems().Clear();
    rooms_->GetReadingRooms(patronBarcode_, value, code, ReadingRoomComboBox->GetItems());
    const bool any = ReadingRoomComboBox->GetItems().GetCount() > 0;
    ReadingRoomComboBox->SetItemIndex(any ? 0 : -1);
    ContinueButton->SetEnabled(any);
    return any;
}

// Copies the window's state at the moment of the call, so readingRoom_, seat_ and the ids must be
// up to date first. A lastNeeded of 0 is what the first checks pass, before a date is known. The
// note is read here too, but Confirm reads it again.
TNewStackRequestValues TASRRequestForm::Values(TDateTime lastNeeded, IListPtr formInputs) const
{
    TNewStackRequestValues values;
    values.PatronId = patronId_;
    values.ItemId = itemId_;
    values.HoldingsId = holdingsId_;
    values.ReadingRoom = readingRoom_;
    values.Seat = seat_;
    values.FormInputs = std::move(formInputs);
    values.LastNeededDate = lastNeeded;
    values.Note = NotesMemo->GetText();
    return values;
}

// Tests the chosen reading room, initially the first in the list, before the window is shown. Both
// a placeable request and a possible reservation count as success. On failure the messages are
// shown in a modal window, with a general line if there are none.
bool TASRRequestForm::PreCheck()
{
    const int index = ReadingRoomComboBox->GetItemIndex();
    readingRoom_ = index < 0 ? -1 : ObjectId(ReadingRoomComboBox->GetItems().GetObject(index));
    // A placeholder input lets a request without an item pass the check.
    IListPtr placeholder = TStdTypedListFactory::CreateList<IASRFormInput>();
    placeholder->Append(TASRFormInputFactory::CreateFormInput("Test:", "test", true));
    // The trial object is local and Confirm is not called on it, so request_ stays untouched and
    // the reader still has to go through Continue.
    TNewStackRequest check(Values(0, placeholder), GetConnection());
    if (check.IsPlaced() || check.IsReservation()) return true;
    std::vector<std::string> lines = check.GetMessages();
    if (lines.empty()) lines.push_back(Text("RequestNotPlaced"));
    auto* window = Create<TMsgDispForm>(&Application());
    asr_dialog::TFreed<TMsgDispForm> freed{window};
    window->AddMessages(lines);
    window->ShowModal();
    return false;
}

void TASRRequestForm::ContinueButtonClick(TObject*)
{
    // Tested here as well, so that a call not coming from an enabled button does nothing, for
    // example after the request has been sent.
    if (!ContinueButton->GetEnabled()) return;
    // The details are asked for once: after mrOk the flag is cleared, and later clicks, say for
    // another reading room, reuse formInputs_. Cancelling returns with the flag still set, so the
    // next Continue asks again.
    if (detailsNeeded_) {
        auto* details = new TASRAddInfoForm(this);
        asr_dialog::TFreed<TASRAddInfoForm> freed{details};
        details->MultiItem = hasItem_ && multiItem_;
        if (details->ShowModal() != mrOk) return;
        formInputs_ = TStdTypedListFactory::CreateList<IASRFormInput>();
        for (const auto& input : ListItems<IASRFormInput>(details->FormInputs))
            formInputs_->Append(
                TASRFormInputFactory::CreateFormInput(input->GetLabel(), input->GetValue(), input->GetFlag()));
        detailsNeeded_ = false;
    }
    // Read again because the reader may have picked another room since PreCheck. Without a
    // selection the previous room number is kept.
    const int index = ReadingRoomComboBox->GetItemIndex();
    if (index >= 0) readingRoom_ = ObjectId(ReadingRoomComboBox->GetItems().GetObject(index));
    // Cleared on each run, since a seat chosen for one room must not go along with a request for
    // another room, which may need none.
    seat_ = -1;
    seatName_.clear();
    if (rooms_ && rooms_->IsSeatRequired(readingRoom_)) {
        auto* seats = new TASRSeatRequestForm(this);
        asr_dialog::TFreed<TASRSeatRequestForm> freed{seats};
        seats->SetConnection(GetConnection());
        seats->FillSeats(readingRoom_);
        // Closing with OK but without a seat (number -1) is handled like Cancel: no check is made.
        if (seats->ShowModal() == mrOk && seats->GetSeatNumber() != -1) {
            seat_ = seats->GetSeatNumber();
            seatName_ = seats->GetSeatName();
        } else {
            // The next Continue starts over with the details.
            detailsNeeded_ = true;
            return;
        }
    }
    AvailabilityCheck();
}

// Joins the text straight onto what the memo holds, without a line break. Callers that need one
// bring their own "\r\n", unlike GetLines().Add, which adds a separate line.
void TASRRequestForm::Append(const std::string& text) { RequestStatusMemo->SetText(RequestStatusMemo->GetText() + text); }

// Asks whether the request can be placed with the current choices and writes the answer into the
// memo. If the item is held up by another reader or still returning, a second check with a later
// date decides whether a reservation is possible. Confirm is enabled as the last step of a
// successful path, so an exception on the way leaves it off.
void TASRRequestForm::AvailabilityCheck()
{
    ConfirmRequestButton->SetEnabled(false);
    ContinueButton->SetEnabled(false);
    // The destructor turns Continue on again however the function ends, including the early
    // returns and the catch, so the reader can change the room and try again.
    struct TEnableAgain {
        TButton* Button;
        ~TEnableAgain() { Button->SetEnabled(true); }
    } enableAgain{ContinueButton};
    try {
        // Dropped before the new check is built: if the constructor throws, request_ is empty
        // instead of holding the previous choice, and Confirm's handler returns at once.
        request_.reset();
        request_ = std::make_shared<TNewStackRequest>(Values(0, formInputs_), GetConnection());
        RequestStatusMemo->GetLines().Clear();
        for (const std::string& line : request_->GetMessages()) RequestStatusMemo->GetLines().Add(line);
        const std::string roomName = ReadingRoomComboBox->GetText();
        if (request_->IsPlaced()) {
            std::string text = Text("RequestPlaced") + " " + FormatDateTime("c", Now()) + ". " +
                               Text("DeliveryLocation") + " " + roomName + " ";
            // With seat 12 in Main Room the memo reads "... The item will be delivered to Main
            // Room for use in seat 12. You can collect it from there on" and then the due date.
            if (seat_ != -1) text += Text("SeatDetails") + " " + seatName_ + ". ";
            text += Text("DeliveryDetails") + request_->GetDueDateText() + ".";
            Append(text);
            ConfirmRequestButton->SetEnabled(true);
            return;
        }
        if (request_->IsReservation()) {
            std::string text;
            // An item already on its way back gets just the expected activation date. Otherwise
            // the other reader's room is named with either the arrival date, if there is one, or
            // the due date, and then the lapse date.
            if (!request_->GetReturningByText().empty()) {
                text += Text("ItemReturningToStacks") + request_->GetReturningByText() + "\r\n";
            } else {
                text += Text("RequestedByAnotherReader") + "\r\n" + Text("ReadingRoomMsg") +
                        request_->GetReadingRoomName() + "\r\n";
                if (!request_->GetArrivedDateText().empty())
                    text += Text("ArrivalDate") + request_->GetArrivedDateText();
                else
                    text += Text("DueDate") + request_->GetDueDateText();
                text += "\t" + Text("LapseDate") + request_->GetLapseDateText() + "\r\n";
            }
            text += Text("CurrentReservations") + std::to_string(request_->GetReservationCount()) + "\r\n";
            Append(text);
            // The reservation may wait from the day after the other reader's
            // due date; without one, from tomorrow.
            const TDateTime due = request_->GetDueDate() != 0 ? request_->GetDueDate() : std::floor(Now());
            // A TDateTime counts whole days, so due + 1 is the next day: a due date of 45000 gives
            // 45001, and without one, 45010.6 now is cut to 45010 and gives 45011. All texts about
            // the other reader have to be built before this line, because it replaces the request
            // they are read from.
            request_ = std::make_shared<TNewStackRequest>(Values(due + 1, formInputs_), GetConnection());
            for (const std::string& line : request_->GetMessages()) RequestStatusMemo->GetLines().Add(line);
            if (request_->IsPlaced()) {
                RequestStatusMemo->GetLines().Add(Text("ReservationCanBePlaced"));
                ConfirmRequestButton->SetEnabled(true);
            } else {
                RequestStatusMemo->GetLines().Add(Text("ReservationCannotBePlaced"));
            }
            return;
        }
        RequestStatusMemo->GetLines().Add(Text("RequestNotPlaced"));
    } catch (const std::exception& error) {
        GetLogger().Log("stack request check: %s\n", error.what());
        RequestStatusMemo->SetText(Text("InvalidInput"));
    }
}

// Sends the request that the last check left in request_. A reservation first needs the last
// useful date; cancelling that dialog returns before anything is changed, so Confirm can be
// clicked again.
void TASRRequestForm::ConfirmRequestButtonClick(TObject*)
{
    if (!request_ || !ConfirmRequestButton->GetEnabled()) return;
    if (request_->IsReservation()) {
        auto* dateForm = new TLastNeededDateForm(this);
        asr_dialog::TFreed<TLastNeededDateForm> freed{dateForm};
        // The time of day is cut off first, so the proposal is a whole date: 45010.6 becomes
        // 45010, plus 30 gives 45040.
        SetLastNeededDate(*dateForm, std::floor(Now()) + kReservationDays);
        if (dateForm->ShowModal() != mrOk) return;
        request_->SetLastNeededDate(GetLastNeededDate(*dateForm));
    }
    // Off before sending, so that a second Enter cannot place it twice.
    ConfirmRequestButton->SetEnabled(false);
    // Continue goes off too, since another check would replace request_ and could enable Confirm
    // again after sending.
    ContinueButton->SetEnabled(false);
    // Taken from the memo now, because the note may have been typed or changed after the check
    // copied it.
    request_->SetNote(NotesMemo->GetText());
    request_->Confirm();
    // Asked again after Confirm: here it tells whether sending succeeded, and the new request
    // number is read only in that case.
    if (request_->IsPlaced()) {
        std::string text = "\r\n\r\n" + Text("Request") + " " + std::to_string(request_->GetNewRequestID()) + " " +
                           Text("HasBeenPlaced") + ".";
        if (!request_->GetTemporaryItemBarcode().empty())
            text += "\r\n" + Text("TemporaryItem") + " " + request_->GetTemporaryItemBarcode() + ".";
        Append(text);
    } else {
        Append("\r\n\r\n" + Text("NoConfirmation"));
    }
    // The caret to the end: counted in characters, a line break as one.
    int characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), and skips "\r" so that
    // "\r\n" counts once. "é\r\n" has the four bytes C3 A9 0D 0A and counts as 2.
    for (const char c : RequestStatusMemo->GetText())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') ++characters;
    RequestStatusMemo->SetSelStart(characters);
    ConfirmRequestButton->SetEnabled(false);
    ContinueButton->SetEnabled(false);
}

void TASRRequestForm::CancelRequestButtonClick(TObject*) { Close(); }

// Returns the shown window, or nullptr if the holdings number is invalid, no reading room is
// offered or the trial check fails. The window frees itself on closing, so the caller must not
// free it.
TASRRequestForm* ShowNewStackRequestForm(const std::string& patronBarcode, const TMARCRec* patronRecord,
                                         const TXarOvelItemRecord* itemRecord, const TMARCRec* bibRecord,
                                         TConnection* connection)
{
    // Needed only without an item, because the request then has nothing but the control number to
    // identify the holdings. Testing it before the form is created gives the reader a clear
    // message; Fill would merely fall back to -1.
    if (!itemRecord) {
        int32_t holdings = -1;
        if (!bibRecord || !RequestNumber(TMARCGeneralAdapter::GetControlNumber(bibRecord), holdings)) {
            MessageDlg("The holdings record has no valid record number; no stack request can be placed for it.",
                       TMsgDlgType::mtError, mbOK);
            return nullptr;
        }
    }
    auto* form = new TASRRequestForm(&Application(), connection);
    // Frees the form on each early return and also if Fill or PreCheck throws.
    struct TFreeUnlessShown {
        TASRRequestForm* Form;
        ~TFreeUnlessShown()
        {
            if (Form) TComponent::Free(Form);
        }
    } guard{form};
    if (!form->Fill(patronBarcode, patronRecord, itemRecord, bibRecord)) return nullptr;
    if (!form->PreCheck()) return nullptr;
    // Released before Show, as from here on the window's own OnClose frees it; a guard still
    // holding the form would destroy the window on return.
    guard.Form = nullptr;
    form->Show();
    return form;
}

}  // namespace halvex
