/*
 * Runs three small reminder windows: one adds a reminder, one picks a new ignore-until day, and
 * one turns a few choices into a filter and opens a reminder list with it. The add window takes
 * one of two ways by Module: 1 inserts an acquisition record, other values send a serials request
 * whose reply goes through HandleServerMessage. The ignore-until window changes no reminder; it
 * ends with a modal result and offers the day through GetNewDate. The request window is driven by
 * the kReminderKinds table. A target has to be loaded before OK is pressed, since the OK handlers
 * decide by it.
 */
#include "client/acqz/reminders/reminder_dialogs.h"

#include <charconv>

#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/acqz_remind_form.h"
#include "client/acqz/reminders/reminders_manager.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/serials/ser_obj.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

// A text of the old-messages module under the window's class, with its own
// English when the module has none.
std::string ReminderUnitText(const char* unit, const char* key, const char* english)
{
    // An answer equal to the key, short or full, is taken to mean that the module has no such
    // text. For "EnterRemark", an answer of "EnterRemark" gives the English, while an empty answer
    // is passed on as it is.
    const std::string text = GetUnitMessage(unit, key);
    if (text != key && text != GetUnitMessageKey(unit, key)) return text;
    return english;
}

// The class name is read only from the program's own Exception family; other exceptions go under
// the plain word. A std::runtime_error("x") reads "Exception Exception has been raised: x".
void ReminderExceptionBox(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    ui::MessageDlg(std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what(),
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

// Reads the whole text as an int32_t or throws, so a damaged control number can't turn into a
// wrong holdings ID. "512" gives 512, but "512a" stops before the end, " 512" fails on the blank
// and "3000000000" is out of range.
int32_t HoldingsNumber(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace

// --- Add Reminder -------------------------------------------------------------------

TSerialsAddRemindersForm::TSerialsAddRemindersForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("SerialsAddRemindersForm");
    SetCaption("Add Reminder");
    SetPosition(ui::TPosition::poScreenCenter);
    RemarkEdit = new ui::TEdit(this);
    RemarkEdit->SetName("RemarkEdit");
    IgnoreUntilDateTime = new ui::TDateTimePicker(this);
    IgnoreUntilDateTime->SetName("IgnoreUntilDateTime");
    IgnoreUntilDateTime->SetDateTime(Now());
    OKBtn = acq_controls::Button(this, "OKBtn", "&OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) {
        SetModalResult(ui::mrCancel);
        Close();
    };
    // The 60 in this text is written by hand and has to follow kMaxRemark, which OKBtnClick tests.
    RemarkToLong = new TMessageString(this, "RemarkToLong", "Remark must be 60 characters or less.");
    ReminderAdded = new TMessageString(this, "ReminderAdded", "The user defined reminder has been added.");
    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(acq_controls::Label(this, "", "Remark:", RemarkEdit), RemarkEdit);
    fields.AddRow(acq_controls::Label(this, "", "Ignore Until:", IgnoreUntilDateTime), IgnoreUntilDateTime);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetMinSize(420, 130);
    // A modal window is just hidden, so the code that ran it can still read it; a modeless one
    // frees itself.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        action = IsModal() ? ui::TCloseAction::caHide : ui::TCloseAction::caFree;
    };
}

// Callers fill in the target afterwards: Module with the order or issue IDs, or SetHoldingsRecord.
// The caller must not be null when no window is open, because its connection is read. A window
// found open keeps the owner and connection it was made with.
TSerialsAddRemindersForm* TSerialsAddRemindersForm::GetAddReminderForm(THalvexForm* caller)
{
    auto* window = dynamic_cast<TSerialsAddRemindersForm*>(FindFormByClass("TSerialsAddRemindersForm"));
    if (!window) {
        window = new TSerialsAddRemindersForm(caller);
        window->SetConnection(caller->GetConnection());
    }
    // A window left open by another opener keeps nothing of it.
    window->ResetState();
    return window;
}

// Puts the target back to nothing. -1 means not set, and OKBtnClick and AddAcquisitionReminder
// test for it, so a target field added later has to be cleared here too, or one opener's reminder
// could land on another's order.
void TSerialsAddRemindersForm::ResetState()
{
    holdings_.reset();
    IssueId = -1;
    PurchaseOrderId = -1;
    OrderLineId = -1;
    Module = -1;
}

// The clone lets the caller release its record at once, although the reminder is sent later, when
// OK is pressed. Null drops the record held before.
void TSerialsAddRemindersForm::SetHoldingsRecord(const TMARCRec* record)
{
    holdings_ = record ? record->Clone() : TPartialPtr<TMARCRec>();
}

// Checks first, then files the reminder. An empty or overlong remark leaves the window open with
// the focus in the box, so the user can correct it; a missing target closes it, because nothing
// typed here could supply one.
void TSerialsAddRemindersForm::OKBtnClick()
{
    const std::string remark = RemarkEdit->GetText();
    const char* unit = "TSerialsAddRemindersForm";
    if (remark.empty()) {
        RemarkEdit->SetFocus();
        ui::MessageDlg(ReminderUnitText(unit, "EnterRemark", "You must enter text in the remark box."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The limit counts code points, not UTF-8 bytes: sixty times "é" takes 120 bytes and still
    // passes.
    if (UTF8ToUTF32(remark).size() > static_cast<size_t>(kMaxRemark)) {
        RemarkEdit->SetFocus();
        ui::MessageDlg(GetFormMessage(this, RemarkToLong), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Either one is enough. A holdings record names its target by itself, so its opener may leave
    // Module at -1, and the test at the end then sends it the serial way.
    if (Module == -1 && !holdings_) {
        ui::MessageDlg(ReminderUnitText(unit, "ReminderNotProcessed",
                                        "The reminder is not processed: Error in holdings ID or reminders type."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        SetModalResult(ui::mrCancel);
        Close();
        return;
    }
    if (Module == 1)
        AddAcquisitionReminder(remark);
    else
        AddSerialReminder(remark);
}

// Inserts the reminder through a record manager and gathers the server's messages in a window of
// their own. That window is made before the insert because the manager needs its reporter; it is
// shown if it holds messages and freed if it stays empty.
void TSerialsAddRemindersForm::AddAcquisitionReminder(const std::string& remark)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TAcquisitionReminderRecord record;
    record.SetRemarks(remark);
    record.SetIgnoreUntilDate(IgnoreUntilDateTime->GetDateTime());
    // Type 2 is the user defined kind, as in the rows of kReminderKinds.
    record.SetReminderType(2);
    if (OrderLineId != -1) record.SetOrderLineId(OrderLineId);
    // The reminder hangs on an order or, without one, on the connection's location; it gets one of
    // the two, not both.
    if (PurchaseOrderId == -1)
        record.SetLocationId(TCirculationParameters(GetConnection()).GetLocation());
    else
        record.SetPurchaseOrderId(PurchaseOrderId);
    // The inner block ends the manager's life before messages can be freed, since the manager was
    // given that window's reporter.
    bool inserted = false;
    {
        TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kAcqReminderDatabase,
                                     messages->GetReporter());
        inserted = manager.InsertRecord(&record);
    }
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
    if (inserted) ui::MessageDlg(GetFormMessage(this, ReminderAdded), ui::TMsgDlgType::mtInformation, ui::mbOK);
    // The result is set in either case, but only a modeless window needs Close; a modal one ends
    // by its result.
    SetModalResult(inserted ? ui::mrOk : ui::mrCancel);
    if (!IsModal()) Close();
}

// Sends the reminder as a serials request and handles the reply here. A reply, or none, closes the
// window. An exception, for example from HoldingsNumber on a control number that isn't a number,
// is shown and leaves the window open with its remark.
void TSerialsAddRemindersForm::AddSerialReminder(const std::string& remark)
{
    try {
        TXarSerialsAddRemindersRequest request(GetConnection());
        request.SetRemark(remark);
        request.SetIgnoreUntilDate(IgnoreUntilDateTime->GetDateTime());
        if (holdings_) {
            // The bibliographic level picks the kind: 'a' and 'm' send 1, the other levels 0. The
            // control number, read as an integer, is the holdings ID.
            const char level = TMARCGeneralAdapter::GetBibLevel(*holdings_);
            request.SetKind(level == 'a' || level == 'm' ? 1 : 0);
            request.SetHoldingsId(HoldingsNumber(TMARCGeneralAdapter::GetControlNumber(holdings_.get())));
        }
        // Goes out even when it is still -1, as for a reminder of a whole holdings record.
        request.SetIssueId(IssueId);
        std::unique_ptr<TXarMessage> reply = GetConnection()->SendRequest(request);
        if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) HandleServerMessage(*pdu);
        else {
            // With a null reply both casts give null, and the user reads "No reply".
            const auto* error = dynamic_cast<const TXarError*>(reply.get());
            ui::MessageDlg(error ? error->GetText() : std::string("No reply"), ui::TMsgDlgType::mtError, ui::mbOK);
            Close();
        }
    } catch (const std::exception& e) {
        ReminderExceptionBox(e);
    }
}

// Reports the server's answer and closes the window, whatever the answer was. The PDU belongs to
// the caller; AddSerialReminder keeps it alive until this returns.
void TSerialsAddRemindersForm::HandleServerMessage(TXarPDU& pdu)
{
    const char* unit = "TSerialsAddRemindersForm";
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        if (added->Succeeded()) {
            std::string text = ReminderUnitText(unit, "ReminderAdded", "The reminder has been added.");
            // A diagnostic can come with success too. It is then a warning behind the normal text,
            // while on failure it replaces the text.
            if (added->HasDiagnostic()) text += "  WARNING: " + added->GetDiagnosticText();
            ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
        } else {
            ui::MessageDlg(added->HasDiagnostic() ? added->GetDiagnosticText()
                                                  : ReminderUnitText(unit, "ReminderNotAdded",
                                                                     "The reminder has not been added."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
        }
    } else {
        ui::MessageDlg(std::string("Serials Add Reminders: internal error.  A ") + pdu.ClassName() +
                           " PDU was received.  Please report this error.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    Close();
}

// --- Set Ignore Until Date ------------------------------------------------------------

TSerialsIgnoreUntilForm::TSerialsIgnoreUntilForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("SerialsIgnoreUntilForm");
    SetCaption("Set Ignore Until Date");
    SetPosition(ui::TPosition::poScreenCenter);
    OriginalDateTime = new ui::TDateTimePicker(this);
    OriginalDateTime->SetName("OriginalDateTime");
    OriginalDateTime->SetEnabled(false);
    OriginalDateTime->SetTabStop(false);
    NewDateTime = new ui::TDateTimePicker(this);
    NewDateTime->SetName("NewDateTime");
    IgnoreDateRadioGroup = new ui::TRadioGroup(this);
    IgnoreDateRadioGroup->SetName("IgnoreDateRadioGroup");
    // The order of these items is tied to kDays in IncrementClick, which is indexed by the chosen
    // item, so an item added or moved here needs the same change there.
    for (const char* item : {"Increment 1 day", "Increment 1 week ", "Increment 2 weeks", "Increment 3 weeks",
                             "Increment 4 weeks", "Increment 1 month"})
        IgnoreDateRadioGroup->GetItems().Add(item);
    IgnoreDateRadioGroup->SetHint(
        "Select a radio button option or manually enter a new date in the new ignore until date field.");
    IgnoreDateRadioGroup->OnClick = [this](ui::TObject*) { IncrementClick(); };
    OKBtn = acq_controls::Button(this, "OKBtn", "&OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel");
    CancelBtn->SetCancel(true);
    // Cancel carries its result itself. OK is given none, because OKBtnClick picks the result
    // after its checks.
    CancelBtn->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(acq_controls::Label(this, "", "Original Ignore Until Date: "), OriginalDateTime);
    fields.AddRow(acq_controls::Label(this, "", "New Ignore Until Date: ", NewDateTime), NewDateTime);
    column.Add(IgnoreDateRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // The increments take the keys first.
    SetActiveControl(IgnoreDateRadioGroup->GetButton(0));
    SetMinSize(380, 300);
}

// Both pickers start on the same date, which lets OKBtnClick recognise an OK without a choice as
// no change.
void TSerialsIgnoreUntilForm::LoadSerial(int32_t reminderId, int32_t module, TDateTime date)
{
    reminderId_ = reminderId;
    module_ = module;
    OriginalDateTime->SetDateTime(date);
    NewDateTime->SetDateTime(date);
}

// Keeps the bare pointer, which the dialog neither copies nor frees. A null record shows day 0,
// and unless LoadSerial gave an ID, OK on a changed day then ends in the invalid ID message.
void TSerialsIgnoreUntilForm::LoadAcquisition(TAcquisitionReminderRecord* record, int32_t module)
{
    record_ = record;
    module_ = module;
    const TDateTime date = record ? record->GetIgnoreUntilDate() : 0;
    OriginalDateTime->SetDateTime(date);
    NewDateTime->SetDateTime(date);
}

TDateTime TSerialsIgnoreUntilForm::GetNewDate() const { return NewDateTime->GetDate(); }

// Works out the new day from the chosen item. From 31 January 2026, "Increment 1 week" gives 7
// February, and the month, a flat 30 days, gives 2 March.
void TSerialsIgnoreUntilForm::IncrementClick()
{
    static const int kDays[] = {1, 7, 14, 21, 28, 30};
    const int index = IgnoreDateRadioGroup->GetItemIndex();
    if (index < 0 || index > 5) return;
    // Each counts from the original day; they never add up.
    NewDateTime->SetDateTime(OriginalDateTime->GetDate() + kDays[index]);
}

void TSerialsIgnoreUntilForm::OKBtnClick()
{
    const char* unit = "TSerialsIgnoreUntilForm";
    // Compares days, so changing the time of day alone counts as no change.
    if (NewDateTime->GetDate() == OriginalDateTime->GetDate()) {
        ui::MessageDlg(ReminderUnitText(unit, "DateNotChanged", "The date has not been changed."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        SetModalResult(ui::mrCancel);
        return;
    }
    // Either loader is enough: LoadSerial leaves an ID, LoadAcquisition a record.
    if (reminderId_ != -1 || record_) {
        SetModalResult(ui::mrOk);
        return;
    }
    ui::MessageDlg(ReminderUnitText(unit, "InvalidReminderID", "The reminder ID is invalid."), ui::TMsgDlgType::mtError,
                   ui::mbOK);
    SetModalResult(ui::mrCancel);
}

// --- General Reminders Request --------------------------------------------------------

namespace {

// One row for each radio button. Module and Type go into the filter as they stand, with -1 in the
// two rows that ask for every type; Rule tells TypeClick how to set up the location and order type
// boxes.
struct TReminderKind {
    const char* Caption;
    int32_t Module;
    int32_t Type;
    int Rule;  // 0 serials, 1 acquisitions, 2 renewal
};
// A row's position is its button's index, and LocationChanged names rows 4 to 7 by number, so
// inserting or moving rows can mean changing that range and kTypeCount.
const TReminderKind kReminderKinds[TSerialsGeneralRemindersRequestForm::kTypeCount] = {
    {"All Serials Reminders", 0, -1, 0},
    {"Serials Check-In Expected Reminders", 0, 0, 0},
    {"Serials Claim Expected Reminders", 0, 1, 0},
    {"Serials User Defined Reminders", 0, 2, 0},
    {"All Acquisition Reminders", 1, -1, 1},
    {"Acquisition Expected Reminders", 1, 0, 1},
    {"Acquisition Claim Expected Reminders", 1, 1, 1},
    {"Acquisition User Defined Reminders", 1, 2, 1},
    {"Serial Order Renewal Reminders", 1, 3, 2},
};

}  // namespace

TSerialsGeneralRemindersRequestForm::TSerialsGeneralRemindersRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("SerialsGeneralRemindersRequestForm");
    SetCaption("General Reminders Request");
    SetPosition(ui::TPosition::poScreenCenter);
    auto* typeBox = new ui::TGroupBox(this);
    typeBox->SetCaption("Type");
    auto& types = typeBox->SetColumnLayout();
    for (int i = 0; i < kTypeCount; ++i) {
        TypeButtons[i] = new ui::TRadioButton(this);
        TypeButtons[i]->SetName("TypeButton" + std::to_string(i));
        TypeButtons[i]->SetCaption(kReminderKinds[i].Caption);
        TypeButtons[i]->OnClick = [this, i](ui::TObject*) { TypeClick(i); };
        types.Add(TypeButtons[i]);
    }
    auto* additional = new ui::TGroupBox(this);
    additional->SetCaption("Additional");
    LocationBox = new ui::TComboBox(this);
    LocationBox->SetName("LocationBox");
    LocationBox->SetStyle(ui::TComboBoxStyle::csDropDown);
    FromDateTime = new ui::TDateTimePicker(this);
    FromDateTime->SetName("FromDateTime");
    // The checkbox lets the user leave a date out; OKBtnClick accepts both dates or neither.
    FromDateTime->SetShowCheckbox(true);
    ToDateTime = new ui::TDateTimePicker(this);
    ToDateTime->SetName("ToDateTime");
    ToDateTime->SetShowCheckbox(true);
    FromDateTime->SetDateTime(Now() - 30);
    ToDateTime->SetDateTime(Now());
    FromDateTime->SetChecked(true);
    ToDateTime->SetChecked(true);
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    OrderTypeCombo = new TOvelComboBox(this);
    OrderTypeCombo->SetName("OrderTypeCombo");
    OrderTypeLabel = acq_controls::Label(this, "", "Order Type:", OrderTypeCombo);
    OrderTypeCombo->SetEnabled(false);
    OrderTypeLabel->SetEnabled(false);
    auto& fields = additional->SetFormLayout();
    fields.AddRow(acq_controls::Label(this, "", "Location:", LocationBox), LocationBox);
    fields.AddRow(acq_controls::Label(this, "", "Date From:", FromDateTime), FromDateTime);
    fields.AddRow(acq_controls::Label(this, "", "To:", ToDateTime), ToDateTime);
    fields.AddRow(acq_controls::Label(this, "", "Vendor:", VendorCombo), VendorCombo);
    fields.AddRow(OrderTypeLabel, OrderTypeCombo);
    OKBtn = acq_controls::Button(this, "OKBtn", "OK");
    OKBtn->SetDefault(true);
    OKBtn->SetEnabled(false);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(typeBox);
    top.Add(additional, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetMinSize(640, 320);
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    SetActiveControl(TypeButtons[0]);
    // The connection may be there already or come later through SetConnection. A virtual call in a
    // constructor runs this class's own version, which is the one wanted here.
    if (GetConnection()) ConnectionChanged();
}

void TSerialsGeneralRemindersRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TSerialsGeneralRemindersRequestForm",
                          [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
                              auto* form =
                                  ui::Create<TSerialsGeneralRemindersRequestForm>(owner ? owner : &ui::Application());
                              if (request.Connection) form->SetConnection(request.Connection);
                              form->Show();
                              return form;
                          });
}

// Refills the lists for a new connection. Each is cleared first, so nothing of an earlier
// connection stays, and each ends with nothing chosen.
void TSerialsGeneralRemindersRequestForm::ConnectionChanged()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TCirculationParameters circulation(connection);
    LocationBox->GetItems().Clear();
    for (const TCodedName& location : circulation.GetEnabledLocationNames()) LocationBox->GetItems().Add(location.Name);
    LocationBox->SetText("");
    VendorCombo->GetItems().Clear();
    IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(circulation.GetInstitution());
    TVendorSortFormCompare compare;
    Sort(vendors->BeginIterator(), vendors->EndIterator(), compare);
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(vendors, *VendorCombo, false);
    VendorCombo->SetItemIndex(-1);
    OrderTypeCombo->GetItems().Clear();
    for (const std::string& name : connection->GetAcquisitionsParameters().GetOrderTypeNames())
        OrderTypeCombo->GetItems().Add(name);
    OrderTypeCombo->SetItemIndex(-1);
}

int TSerialsGeneralRemindersRequestForm::Checked() const
{
    for (int i = 0; i < kTypeCount; ++i)
        if (TypeButtons[i]->GetChecked()) return i;
    return -1;
}

void TSerialsGeneralRemindersRequestForm::SerialsRule()
{
    // A disabled box holds the location that AcquisitionsRule put there, so it is emptied; an
    // enabled one may hold the user's own choice, which is kept. The order type is merely
    // disabled, and OKBtnClick then ignores it.
    if (!LocationBox->GetEnabled()) {
        LocationBox->SetText("");
        LocationBox->SetEnabled(true);
    }
    OrderTypeLabel->SetEnabled(false);
    OrderTypeCombo->SetEnabled(false);
}

// Sets the boxes for acquisition reminders. When parameter 10062 is 1, the location is fixed to
// the connection's own; otherwise, or without a connection, the user may choose. The order type is
// cleared, so picking another acquisition type starts that choice afresh.
void TSerialsGeneralRemindersRequestForm::AcquisitionsRule()
{
    TConnection* connection = GetConnection();
    if (connection && connection->GetAcquisitionsParameters().GetParameter10062() == 1) {
        TCirculationParameters circulation(connection);
        LocationBox->SetEnabled(false);
        LocationBox->SetText(circulation.GetLocationName(circulation.GetLocation()));
    } else {
        LocationBox->SetEnabled(true);
    }
    OrderTypeLabel->SetEnabled(true);
    OrderTypeCombo->SetEnabled(true);
    OrderTypeCombo->SetItemIndex(-1);
}

void TSerialsGeneralRemindersRequestForm::TypeClick(int index)
{
    if (index < 0 || index >= kTypeCount) return;
    switch (kReminderKinds[index].Rule) {
    case 0: SerialsRule(); break;
    case 1: AcquisitionsRule(); break;
    default:
        // Renewals share the acquisition rule and then pin the order type to the second entry. The
        // rule has to run first, because it enables the box and clears its choice.
        AcquisitionsRule();
        OrderTypeCombo->SetItemIndex(1);
        OrderTypeCombo->SetEnabled(false);
        break;
    }
    OKBtn->SetEnabled(true);
}

// Row 8, the renewals, is left out: the rule would clear the order type that TypeClick pinned for
// it.
void TSerialsGeneralRemindersRequestForm::LocationChanged()
{
    const int checked = Checked();
    if (checked >= 4 && checked <= 7) AcquisitionsRule();
}

// Builds the filter from the boxes and hands it to the list of the chosen module. A box left empty
// leaves its filter field at the default. The window stays open, so another request can follow.
void TSerialsGeneralRemindersRequestForm::OKBtnClick()
{
    const int checked = Checked();
    if (checked < 0) return;
    if (FromDateTime->GetChecked() != ToDateTime->GetChecked()) {
        ui::MessageDlg(ReminderUnitText("TSerialsGeneralRemindersRequestForm", "EnterBothDates",
                                        "If you want to specify a date range, you must enter both date boxes."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    auto filter = std::make_unique<TRemindersManager>();
    filter->Module = kReminderKinds[checked].Module;
    filter->ReminderType = kReminderKinds[checked].Type;
    TCirculationParameters circulation(GetConnection());
    if (!LocationBox->GetText().empty()) filter->LocationId = circulation.GetLocationNumber(LocationBox->GetText());
    // The vendor comes from the object behind the chosen row, so a name typed without such a row
    // sets no vendor.
    if (!VendorCombo->GetText().empty() && VendorCombo->GetItemIndex() >= 0)
        filter->VendorId = ObjectId(VendorCombo->GetItems().GetObject(VendorCombo->GetItemIndex()));
    // A disabled box doesn't count, as after a switch to a serials type. Renewals are the
    // exception: their box is disabled, but its pinned entry must still reach the filter, as
    // position 1.
    if (OrderTypeCombo->GetEnabled() || filter->ReminderType == 3)
        if (!OrderTypeCombo->GetText().empty()) filter->OrderType = OrderTypeCombo->GetItemIndex();
    if (FromDateTime->GetChecked() && ToDateTime->GetChecked()) {
        filter->FromDate = FromDateTime->GetDate();
        filter->ToDate = ToDateTime->GetDate();
    }
    if (filter->Module == 1) {
        auto* window = new TAcqzRemindForm(this);
        window->SetConnection(GetConnection());
        window->ShowReminders(std::move(filter), "");
    } else {
        auto* window = new TSerialsRemindersForm(this);
        window->SetConnection(GetConnection());
        window->ShowReminders(std::move(filter));
    }
}

}  // namespace halvex
