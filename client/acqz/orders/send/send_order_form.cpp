/*
 * Lets the user choose which purchase orders to send, sends the request and passes the answer to a
 * result window. Send and Report differ in report_ alone; both run Transmit, which has
 * BuildRequest check the fields first. A good answer goes to the summary or the report window, a
 * refusal to HandleFailure, which may offer a printed copy of a single order. Open must set the
 * connection before FormCreate, since vendors, locations and parameters are read through it. The
 * report window finds its entries by row index and at the end hands the whole answer to the
 * summary window.
 */
#include "client/acqz/orders/send/send_order_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/send/send_order_summary_form.h"
#include "client/acqz/orders/send/summary_order_letters.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_record.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "components/currency_controller.h"
#include "client/shell/module_actions.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

constexpr const char* kSendFormUnit = "TAcqzSendOrderForm";
constexpr int kSendFormUseOrderNumber = 5001;

// Pairs each key with its English text. RushOrders must read like the caption in the radio group,
// because CancelCheckBoxClick uses it to put the deleted choice back.
std::string SendFormUnitText(const char* key)
{
    return SendOrdersUnitText(kSendFormUnit, key, {
        {"InvalidOrderNumber", "Invalid purchase order number has been entered."},
        {"NoVendor", "Please select a vendor."},
        {"InvalidDate", "The start date should be less than the stop date."},
        {"RushOrders", "Rush Orders"},
        {"PrintCopy", "This purchase order has already been transmitted.\nDo you want to print a copy?"},
        {"NoLocation", "Please select a location."},
    });
}

void SendFormError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
void SendFormInform(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

// Changes the letters A to Z only, so the bytes of UTF-8 characters outside ASCII pass through
// untouched.
std::string SendFormLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int64_t DayOfPicker(const ui::TDateTimePicker* picker) { return static_cast<int64_t>(std::floor(picker->GetDate())); }

}  // namespace

// Translates the radio group's position into the request's selection code. The two orders differ:
// position 3, By User, is code 7, and position 5, Rush Orders, is code 4. Any position outside 0
// to 5, such as -1 for no choice, counts as all outstanding.
int SendSelectionKind(int choice)
{
    static const int kKinds[] = {1, 2, 3, 7, 6, 4};
    return choice >= 0 && choice < 6 ? kKinds[choice] : 1;
}

// --- the send window ---------------------------------------------------------------

TAcqzSendOrderForm::TAcqzSendOrderForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzSendOrderForm");
    SetCaption("Send Orders");
    SetPosition(ui::TPosition::poScreenCenter);
    SendByRadioGroup = new ui::TRadioGroup(this);
    SendByRadioGroup->SetName("SendByRadioGroup");
    SendByRadioGroup->SetCaption("Send");
    // The order of these captions is fixed by the so... positions and by the table in
    // SendSelectionKind. Rush Orders has to stay last, because it is deleted and added again at
    // the end.
    for (const char* choice :
         {"All Outstanding", "Single Order", "By Vendor", "By User", "By Date", "Rush Orders"})
        SendByRadioGroup->GetItems().Add(choice);
    PONumberLabel = acq_controls::Label(this, "PONumberLabel", "PO &Number:");
    PONumberEdit = new ui::TEdit(this);
    PONumberEdit->SetName("PONumberEdit");
    PONumberLabel->SetFocusControl(PONumberEdit);
    VendorLabel = acq_controls::Label(this, "VendorLabel", "&Vendor:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    // Typing completes a vendor's name from the list.
    VendorCombo->SetStyle(ui::TComboBoxStyle::csDropDown);
    VendorLabel->SetFocusControl(VendorCombo);
    StartLabel = acq_controls::Label(this, "StartLabel", "St&art:");
    StartDatePicker = new ui::TDateTimePicker(this);
    StartDatePicker->SetName("StartDatePicker");
    StartLabel->SetFocusControl(StartDatePicker);
    StopLabel = acq_controls::Label(this, "StopLabel", "St&op:");
    StopDatePicker = new ui::TDateTimePicker(this);
    StopDatePicker->SetName("StopDatePicker");
    StopLabel->SetFocusControl(StopDatePicker);
    FilterCheckBox = new ui::TCheckBox(this);
    FilterCheckBox->SetName("FilterCheckBox");
    FilterCheckBox->SetCaption("&Filter by Location");
    LocationCombo = new ui::TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    CancelGroupBox = new ui::TGroupBox(this);
    CancelGroupBox->SetName("CancelGroupBox");
    CancelGroupBox->SetCaption("Cancellations");
    CancelCheckBox = new ui::TCheckBox(this);
    CancelCheckBox->SetName("CancelCheckBox");
    CancelCheckBox->SetCaption("&Transmit Canceled Orders");
    CancelFileCombo = new ui::TComboBox(this);
    CancelFileCombo->SetName("CancelFileCombo");
    CancelFileCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    SendBtn = new ui::TButton(this);
    SendBtn->SetName("SendBtn");
    SendBtn->SetCaption("&Send");
    SendBtn->SetDefault(true);
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    ReportBtn = new ui::TButton(this);
    ReportBtn->SetName("ReportBtn");
    ReportBtn->SetCaption("&Report");
    NoPOCancelFile = new TMessageString(this, "NoPOCancelFile", "None");
    PrintCanceledCopy = new TMessageString(this, "PrintCanceledCopy",
                                           "No line items to be canceled.  Do you want to print a copy?");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(SendByRadioGroup);
    auto& fields = top.AddForm();
    fields.AddRow(PONumberLabel, PONumberEdit);
    fields.AddRow(VendorLabel, VendorCombo);
    fields.AddRow(StartLabel, StartDatePicker);
    fields.AddRow(StopLabel, StopDatePicker);
    fields.AddRow(FilterCheckBox, LocationCombo);
    auto& cancels = CancelGroupBox->SetRowLayout();
    cancels.Add(CancelCheckBox);
    cancels.Add(CancelFileCombo, 1);
    column.Add(CancelGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SendBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ReportBtn);
    SetMinSize(560, 300);

    // No choice is set yet, so the fields that depend on one start disabled. The click handlers
    // enable what the choice and the check boxes call for.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             PONumberLabel, PONumberEdit, VendorLabel, VendorCombo, StartLabel, StartDatePicker, StopLabel,
             StopDatePicker, LocationCombo, CancelFileCombo})
        control->SetEnabled(false);
    StartDatePicker->SetDate(Date());
    StopDatePicker->SetDate(Date());

    SendByRadioGroup->OnClick = [this](ui::TObject*) { SendByRadioGroupClick(); };
    CancelCheckBox->OnClick = [this](ui::TObject*) { CancelCheckBoxClick(); };
    FilterCheckBox->OnClick = [this](ui::TObject*) { FilterCheckBoxClick(); };
    SendBtn->OnClick = [this](ui::TObject*) { SendBtnClick(); };
    ReportBtn->OnClick = [this](ui::TObject*) { ReportButtonClick(); };
    CancelBtn->OnClick = [this](ui::TObject*) { Close(); };
    // Closing destroys the window, so a pointer returned by Open must not be used after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TAcqzSendOrderForm::~TAcqzSendOrderForm() = default;

std::string TAcqzSendOrderForm::Message(const TMessageString* message) const { return GetFormMessage(this, message); }

void TAcqzSendOrderForm::RegisterWindow()
{
    // A request without a connection falls back to the module's current one. If there is none
    // either, Open returns nullptr and no window appears.
    RegisterWindowFactory("TAcqzSendOrderForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        return Open(request.Connection ? request.Connection : CurrentModuleConnection());
    });
}

TAcqzSendOrderForm* TAcqzSendOrderForm::Open(TConnection* connection)
{
    if (!connection) return nullptr;
    auto* form = ui::Create<TAcqzSendOrderForm>(&ui::Application());
    // The connection comes first, because FormCreate fills the vendor and location lists through
    // it.
    form->SetConnection(connection);
    form->FormCreate();
    form->SendByRadioGroup->SetItemIndex(soAllOutstanding);
    form->Show();
    form->SetActiveControl(form->SendByRadioGroup);
    return form;
}

// Loads the lists and the filter mode. Both combo boxes and vendorIds_ are rebuilt from scratch,
// so a second call does not double the entries.
void TAcqzSendOrderForm::FormCreate()
{
    TConnection* connection = GetConnection();
    VendorCombo->GetItems().Clear();
    vendorIds_.clear();
    if (connection) {
        TCirculationParameters circulation(connection);
        const IListPtr vendors =
            TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(circulation.GetInstitution());
        TVendorSortManager sorter;
        sorter.LoadVendorChooser(vendors, *VendorCombo, false);
        // The ids are read back from the filled combo box, so vendorIds_[i] belongs to item i in
        // the order shown. BuildRequest depends on this pairing.
        for (int i = 0; i < VendorCombo->GetItems().GetCount(); ++i)
            vendorIds_.push_back(ObjectId(VendorCombo->GetItems().GetObject(i)));
        if (!vendorIds_.empty()) VendorCombo->SetItemIndex(0);
        // Has to be read before FillLocations, which decides by this mode which locations to
        // offer.
        filterMode_ = TAcquisitionsParameters(connection).GetParameter10062();
    }
    FillLocations();
    cancelFlag_ = 0;
    // The file list is filled once. Item 0 is the text for no file, so real files start at 1, and
    // -1 shows an empty box while cancellations are off.
    if (CancelFileCombo->GetItems().GetCount() == 0) {
        CancelFileCombo->GetItems().Add(Message(NoPOCancelFile));
        for (const std::string& file : FindFilesLike(SendFormLower("PrintCancelPO"), ".utf"))
            CancelFileCombo->GetItems().Add(file);
        CancelFileCombo->SetItemIndex(-1);
    }
    CancelFileCombo->SetEnabled(false);
}

// Offers all enabled locations to a super user or in mode 0, and the user's own part in mode 1. In
// another mode the list stays empty, so a location filter cannot pass CheckChoice.
void TAcqzSendOrderForm::FillLocations()
{
    LocationCombo->GetItems().Clear();
    TConnection* connection = GetConnection();
    if (!connection) return;
    TCirculationParameters circulation(connection);
    std::vector<std::string> names;
    if (TAcqSuperUserFlag::IsSet(connection) || filterMode_ == 0) {
        for (const TCodedName& location : circulation.GetEnabledLocationNames()) names.push_back(location.Name);
        // Compares lower-cased names, so that capitals do not sort ahead of small letters.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return SendFormLower(a) < SendFormLower(b);
        });
    } else if (filterMode_ == 1) {
        const int32_t own = circulation.GetLocation();
        // A number that is a multiple of 10000 stands for its whole group. Logged on at 10001 the
        // user gets that one location; at 10000 the user gets the enabled ones whose code divided
        // by 10000 is 1, thus 10000 to 19999.
        if (own % 10000 != 0)
            names.push_back(circulation.GetLocationName(own));
        else
            for (const TCodedName& location : circulation.GetEnabledLocationNames())
                if (location.Code / 10000 == own / 10000) names.push_back(location.Name);
    }
    for (const std::string& name : names) LocationCombo->GetItems().Add(name);
}

int TAcqzSendOrderForm::Choice() const { return SendByRadioGroup->GetItemIndex(); }

// Switches off all the choice fields first and then enables those of the current choice, so
// nothing stays enabled from the choice before.
void TAcqzSendOrderForm::SendByRadioGroupClick()
{
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             PONumberLabel, PONumberEdit, VendorLabel, VendorCombo, StartLabel, StartDatePicker, StopLabel,
             StopDatePicker})
        control->SetEnabled(false);
    CancelCheckBox->SetEnabled(true);
    LocationCombo->SetEnabled(FilterCheckBox->GetChecked());
    // A choice made with the arrow keys leaves the keys in the group; Tab
    // reaches the field the choice enabled.
    bool keysInGroup = GetActiveControl() == SendByRadioGroup;
    // The focus may be on the group itself or on one of its buttons; both count as keys in the
    // group.
    for (int i = 0; i < SendByRadioGroup->GetItems().GetCount(); ++i)
        keysInGroup = keysInGroup || (GetActiveControl() && GetActiveControl() == SendByRadioGroup->GetButton(i));
    switch (Choice()) {
    case soSingleOrder:
        PONumberLabel->SetEnabled(true);
        PONumberEdit->SetEnabled(true);
        // The focus moves only in a visible window and not while the keys are in the group, where
        // it would cut short a walk through the choices with the arrow keys.
        if (!keysInGroup && GetVisible()) PONumberEdit->SetFocus();
        break;
    case soByVendor:
        VendorLabel->SetEnabled(true);
        VendorCombo->SetEnabled(true);
        if (!keysInGroup && GetVisible()) VendorCombo->SetFocus();
        break;
    case soRushOrders:
        // Rush orders go out with kind 0 whatever the check box says, so it cannot be changed
        // while they are chosen.
        CancelCheckBox->SetEnabled(false);
        break;
    case soByDate:
        for (ui::TControl* control :
             std::initializer_list<ui::TControl*>{StartLabel, StartDatePicker, StopLabel, StopDatePicker})
            control->SetEnabled(true);
        break;
    default:
        break;
    }
}

// Keeps three things in step with the check box: the Rush Orders choice, the kind sent to the
// server (1 for cancelled orders) and the cancellation file box.
void TAcqzSendOrderForm::CancelCheckBoxClick()
{
    ui::TStrings& items = SendByRadioGroup->GetItems();
    if (CancelCheckBox->GetChecked()) {
        // With six items the count is above position 5, so Rush Orders is still there. The choice
        // moves away from it before the delete, so the selected item is not the one removed.
        if (items.GetCount() > soRushOrders) {
            if (Choice() == soRushOrders) SendByRadioGroup->SetItemIndex(soAllOutstanding);
            items.Delete(soRushOrders);
        }
        cancelFlag_ = 1;
        CancelFileCombo->SetEnabled(true);
        CancelFileCombo->SetItemIndex(0);
    } else {
        // A count of exactly 5 means the entry was deleted. Adding it at the end gives it position
        // 5 again; when it is still there, nothing is added twice.
        if (items.GetCount() == soRushOrders) items.Add(SendFormUnitText("RushOrders"));
        cancelFlag_ = 0;
        CancelFileCombo->SetEnabled(false);
        CancelFileCombo->SetItemIndex(-1);
    }
}

void TAcqzSendOrderForm::FilterCheckBoxClick()
{
    filter_ = FilterCheckBox->GetChecked();
    LocationCombo->SetEnabled(filter_);
}

// The first three characters of the chosen file name, in lower case: a name beginning with ENG
// gives eng. The result is empty without cancellations, with no selection and for item 0, which
// names no file.
std::string TAcqzSendOrderForm::GetTemplatePrefix() const
{
    const int index = CancelFileCombo->GetItemIndex();
    if (!CancelCheckBox->GetChecked() || index <= 0) return {};
    // The output keeps its templates' language folders in lower case.
    return SendFormLower(CancelFileCombo->GetItems().Get(index).substr(0, 3));
}

// Returns -1 for no filter, which the request builders take as leaving the location out.
int32_t TAcqzSendOrderForm::GetLocationFilter() const
{
    if (!filter_ || !GetConnection()) return -1;
    const std::string name = LocationCombo->GetText();
    if (name.empty()) return -1;
    return TCirculationParameters(GetConnection()).GetLocationNumber(name);
}

// Tells the user about the first problem found and moves to the field concerned. BuildRequest
// relies on a true result when it looks up the vendor.
bool TAcqzSendOrderForm::CheckChoice()
{
    // Without this check an empty location box would give -1, and a filtered request would go out
    // for all locations.
    if (filter_ && LocationCombo->GetItemIndex() < 0) {
        SendFormInform(SendFormUnitText("NoLocation"));
        if (LocationCombo->GetEnabled()) LocationCombo->SetFocus();
        return false;
    }
    switch (Choice()) {
    case soSingleOrder:
        if (TStringWizard::TrimSpaces(PONumberEdit->GetText()).empty()) {
            SendFormInform(SendFormUnitText("InvalidOrderNumber"));
            PONumberEdit->SetFocus();
            return false;
        }
        break;
    case soByVendor:
        // The box accepts typed text, so the text itself is looked up in the list instead of
        // asking for the selected index. BuildRequest repeats the same lookup.
        if (VendorCombo->GetItems().IndexOf(VendorCombo->GetText()) < 0) {
            SendFormInform(SendFormUnitText("NoVendor"));
            VendorCombo->SetFocus();
            return false;
        }
        break;
    case soByDate:
        // Whole days are compared, so a start and stop on the same day are accepted whatever times
        // the pickers hold.
        if (DayOfPicker(StopDatePicker) < DayOfPicker(StartDatePicker)) {
            SendFormInform(SendFormUnitText("InvalidDate"));
            StartDatePicker->SetFocus();
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

// Returns nullptr without a connection or when a field was refused; in the second case the user
// has already seen the reason.
std::unique_ptr<TXarPDU> TAcqzSendOrderForm::BuildRequest()
{
    TConnection* connection = GetConnection();
    if (!connection || !CheckChoice()) return nullptr;
    auto request = std::make_unique<TXarSendOrdersRequest>(connection);
    const int32_t location = GetLocationFilter();
    switch (Choice()) {
    case soSingleOrder:
        request->SelectOrder(cancelFlag_, location, PONumberEdit->GetText());
        break;
    case soByVendor:
        // CheckChoice has made sure that the text is in the list, so the index is not -1 here and
        // finds the id of the vendor shown.
        request->SelectVendor(vendorIds_.at(static_cast<size_t>(VendorCombo->GetItems().IndexOf(VendorCombo->GetText()))),
                              cancelFlag_, location);
        break;
    case soByUser:
        request->SelectUser(cancelFlag_, location);
        break;
    case soByDate:
        request->SelectDateRange(cancelFlag_, location, StartDatePicker->GetDate(), StopDatePicker->GetDate());
        break;
    case soRushOrders:
        // This builder takes no kind, as rush orders go with kind 0.
        request->SelectRushOrders(location);
        break;
    default:
        // Also taken when no choice is set, which agrees with code 1 from SendSelectionKind for
        // the same case.
        request->SelectAllOutstanding(cancelFlag_, location);
        break;
    }
    return request;
}

void TAcqzSendOrderForm::SendBtnClick()
{
    report_ = false;
    Transmit();
}

void TAcqzSendOrderForm::ReportButtonClick()
{
    report_ = true;
    Transmit();
}

// Sends the request and shows the outcome. After a reply of any kind, a refusal included, the
// window closes; after an exception it stays open for another try.
void TAcqzSendOrderForm::Transmit()
{
    std::unique_ptr<TXarPDU> request = BuildRequest();
    if (!request) return;
    TConnection* connection = GetConnection();
    // Disabled during the exchange, so the user cannot start a second send or change the choice,
    // which is read again once the reply is there.
    SetEnabled(false);
    try {
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(*request);
        if (auto* response = dynamic_cast<TXarSendOrdersResponse*>(reply.get())) {
            if (response->Succeeded()) {
                // Ownership moves from the message pointer to one of the response's own type,
                // which the result windows take. The steps belong together: between them nothing
                // owns the object.
                reply.release();
                std::unique_ptr<TXarSendOrdersResponse> owned(response);
                const int kind = SendSelectionKind(Choice());
                // The result window must get the kind that was really sent, and for rush orders
                // that is 0 whatever cancelFlag_ holds.
                const int flag = Choice() == soRushOrders ? 0 : cancelFlag_;
                if (report_) {
                    auto* report = ui::Create<TAcqzReportOrderSummaryForm>(&ui::Application());
                    report->SetConnection(connection);
                    report->ShowReport(std::move(owned), flag, kind);
                } else {
                    auto* summary = ui::Create<TAcqzSendOrderSummaryForm>(&ui::Application());
                    summary->SetConnection(connection);
                    summary->ShowResults(std::move(owned), true, flag, kind, GetTemplatePrefix());
                }
            } else {
                HandleFailure(*response);
            }
        } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            SendFormError(error->GetText());
        } else {
            // Also covers a missing reply, which is named nil because there is no object to ask
            // for its class.
            SendFormError("Send order received invalid PDU: " + (reply ? reply->ClassName() : std::string("nil")));
        }
        Close();
    } catch (const std::exception& e) {
        SendFormError(DescribeException(e));
        // The window takes the user's next try.
        SetEnabled(true);
    }
}

// Two kinds of refusal of a single order lead to a question instead of an error: whether to print
// a copy. Answering no ends the matter without a further box.
void TAcqzSendOrderForm::HandleFailure(const TXarSendOrdersResponse& response)
{
    // A copy is offered for a single order only, because PrintCopy finds the order by the number
    // in the edit field.
    if (Choice() == soSingleOrder && response.HasDiagnostic()) {
        const int condition = response.GetDiagnosticCondition();
        if (condition == 3207) {
            if (ui::MessageDlg(SendFormUnitText("PrintCopy"), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) ==
                ui::mrYes)
                PrintCopy(cancelFlag_);
            return;
        }
        // Both conditions mean that there is nothing left to cancel, so the copy is printed as a
        // cancellation and not by cancelFlag_.
        if (condition == 3236 || condition == 3238) {
            if (ui::MessageDlg(Message(PrintCanceledCopy), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) ==
                ui::mrYes)
                PrintCopy(TExportOrderRecord::pkCancelType7);
            return;
        }
    }
    // Reached for the other choices, for other conditions and when the answer has no diagnostic.
    SendFormError(response.GetDiagnosticMessage());
}

// Fetches the order by its number, attaches its vendor's record and prints one letter from the
// two. It gives up when the order cannot be fetched or the vendor record cannot be opened.
void TAcqzSendOrderForm::PrintCopy(int printKind)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TPartialPtr<TXarRecAcqzPO> order;
    try {
        // The order syntax is set on both the search and the present request, so that a record
        // coming with either one is in the form that TXarRecAcqzPO needs.
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ORDERS", 1,
                                                            kSendFormUseOrderNumber, PONumberEdit->GetText());
        search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
        search->Execute();
        TXarRecord* record = search->GetResultCount() > 0 ? search->FindRecord(1) : nullptr;
        // The cast also fails for a null pointer, so an empty result and a record of another class
        // end in the same message, with nil or the class name.
        if (!dynamic_cast<TXarRecAcqzPO*>(record)) {
            SendFormError("Invalid order record class: " + (record ? record->ClassName() : std::string("nil")));
            return;
        }
        // The record is taken out of the search so that it outlives it. The static cast holds
        // because record 1 has just been checked to be of this class.
        order.reset(static_cast<TXarRecAcqzPO*>(search->ExtractRecord(1).release()));
    } catch (const std::exception& e) {
        SendFormError(std::string("PO request exception: ") + e.what());
        return;
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    auto vendor = MakePartial<TVendorRecord>();
    vendor->SetVendorId(order->VendorId);
    {
        // The manager works with the reporter of the messages window, so this block ends it before
        // that window may be freed below.
        TRecordManager manager(SearchConnectionOf(*connection), std::move(vendor), messages->GetReporter());
        manager.OpenRecord();
        // The vendor is used only if the manager really opened it. The order gets a new record
        // built from the opened one's elements, since the manager does not outlive the block.
        if (auto* opened = dynamic_cast<TVendorRecord*>(manager.GetRecord()); opened && manager.GetState() == rsOpen)
            order->SetVendorRecord(
                MakePartial<TVendorRecord>(GRS1RecordSyntax, *opened->GetRoot()->GetElementList(), nullptr));
    }
    // The window was created before it was known whether anything would be reported. It is shown
    // with messages and freed without them, so no hidden window is left behind.
    if (messages->GetMessageCount() > 0)
        messages->Show();
    else
        ui::TComponent::Free(messages);
    // A letter needs the vendor's data, so nothing is printed without it.
    if (!order->GetVendorRecord()) return;
    std::vector<TPartialPtr<TXarRecAcqzPO>> orders;
    orders.push_back(std::move(order));
    SendOrderLetters(std::move(orders), connection, printKind, "", false, "");
}

// --- the report --------------------------------------------------------------------

namespace {
// Column positions in the report tree. They must follow the order of the captions given to
// MakeSentOrdersTree.
enum : int { kRepTransmit = 0, kRepNumber, kRepVendor, kRepCurrency, kRepTotal, kRepDefaultTotal, kRepMessage };

// The controller formats amounts counted in ten-thousandths, so the value is brought to four
// decimals first: 92.00 becomes 920000. Without a controller the plain number is shown.
std::string ReportAmountText(const TCurrencyUnit& amount)
{
    TCurrencyController* controller = GetSharedCurrencyController();
    const int64_t tenThousandths = amount.GetValue().Rescaled(4).Digits;
    return controller ? controller->FormatAmount(amount.GetCurrencyCode(), tenThousandths)
                      : amount.GetValue().ToString();
}
}  // namespace

TAcqzReportOrderSummaryForm::TAcqzReportOrderSummaryForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzReportOrderSummaryForm");
    SetCaption("Report Order Summary");
    SetPosition(ui::TPosition::poScreenCenter);
    RecordTree = MakeSentOrdersTree(this,
                                    {{"Transmit", 70}, {"Order Number", 110}, {"Vendor", 170}, {"Currency", 70},
                                     {"Order Total", 100}, {"Default Currency", 110}, {"Message", 220}},
                                    [this] { RecordTreeColumnClick(); });
    SelectAllButton = acq_controls::Button(this, "SelectAllButton", "Select &All");
    DeSelectAllButton = acq_controls::Button(this, "DeSelectAllButton", "&Deselect All");
    TransmitButton = acq_controls::Button(this, "TransmitButton", "&Transmit");
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    SelectAllButton->OnClick = [this](ui::TObject*) { SelectAllButtonClick(); };
    DeSelectAllButton->OnClick = [this](ui::TObject*) { DeSelectAllButtonClick(); };
    TransmitButton->OnClick = [this](ui::TObject*) { TransmitButtonClick(); };
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    // The tree nodes hold no data of their own; a node's index picks the entry. Once the answer
    // has been handed on, GetEntry gives nullptr and the cell text is left as it is.
    RecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (TXarOrdersSentData* entry = GetEntry(node->Index())) text = CellText(*entry, column);
    };
    RecordTree->OnGetImageIndex = [this](ui::TObject*, ui::TVirtualNode* node, int column, int& image) {
        image = -1;
        TXarOrdersSentData* entry = GetEntry(node->Index());
        if (column != kRepTransmit || !entry) return;
        // A ticked entry shows the success image and an unticked one that cannot be selected the
        // failure image. One that could be ticked but is not keeps -1, no image.
        if (entry->Ticked) image = TAcqzSendOrderSummaryForm::kImageSuccess;
        else if (!Selectable(*entry)) image = TAcqzSendOrderSummaryForm::kImageFailure;
    };
    auto& column = SetColumnLayout();
    column.Add(RecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(SelectAllButton);
    buttons.Add(DeSelectAllButton);
    buttons.AddStretch();
    buttons.Add(TransmitButton);
    buttons.Add(CancelButton);
    SetMinSize(820, 320);
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TAcqzReportOrderSummaryForm::~TAcqzReportOrderSummaryForm() = default;

// Counts 0 before ShowReport and after TransmitButtonClick has moved the answer away, so the loops
// and tree callbacks need no check of their own.
int TAcqzReportOrderSummaryForm::GetEntryCount() const
{
    const TXarOrdersSentDataList* list = response_ ? response_->OrdersSent() : nullptr;
    return list ? list->Count() : 0;
}

// Gives nullptr for an index outside the list, where the list's own GetOrder would raise
// ERangeError inside a tree callback.
TXarOrdersSentData* TAcqzReportOrderSummaryForm::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return response_->OrdersSent()->GetOrder(index);
}

// The user may tick an entry only if the server reported it as transmitted and sent no message
// with it.
bool TAcqzReportOrderSummaryForm::Selectable(const TXarOrdersSentData& entry)
{
    return entry.IsTransmitted() && entry.GetMessage().empty();
}

// The summary windows read both flags from the entry, so they are changed together here.
void TAcqzReportOrderSummaryForm::Toggle(TXarOrdersSentData& entry, bool selected)
{
    entry.Ticked = entry.Transmitted = selected;
}

// Takes over the answer, sets the first ticks and shows the window. Without a list it reports an
// error and closes itself.
void TAcqzReportOrderSummaryForm::ShowReport(std::unique_ptr<TXarSendOrdersResponse> response, int cancelFlag,
                                             int selectionKind)
{
    response_ = std::move(response);
    cancelFlag_ = cancelFlag;
    selectionKind_ = selectionKind;
    if (!response_ || !response_->OrdersSent()) {
        SendFormError("Error: No data received");
        Close();
        return;
    }
    // The first ticks follow the server's result for each order. They are set before the tree gets
    // its rows, so the first painting already shows them.
    for (int i = 0; i < GetEntryCount(); ++i) Toggle(*GetEntry(i), GetEntry(i)->IsTransmitted());
    RecordTree->SetRootNodeCount(GetEntryCount());
    SetWindowState(ui::TWindowState::wsNormal);
    Show();
    // An empty list has no first node, so there is nothing to focus in that case.
    if (RecordTree->GetFirst()) RecordTree->SetFocusedNode(RecordTree->GetFirst());
    RecordTree->SetFocus();
}

std::string TAcqzReportOrderSummaryForm::CellText(const TXarOrdersSentData& entry, int column)
{
    switch (column) {
    case kRepNumber:
        return SentOrderNumberText(entry);
    case kRepVendor:
        return SentOrderVendorName(GetConnection(), entry.GetVendorId());
    case kRepCurrency:
        // GetOrderTotal returns a new unit, which lives until the end of this statement; the
        // returned string is a copy and outlasts it.
        return entry.GetOrderTotal()->GetCurrencyCode();
    case kRepTotal:
        return ReportAmountText(*entry.GetOrderTotal());
    case kRepDefaultTotal:
        return ReportAmountText(*entry.GetOrderTotalInDefaultCurrency());
    case kRepMessage:
        return entry.GetMessage();
    // The Transmit column ends up here: it has no text, and its state is drawn by the image
    // callback.
    default:
        return {};
    }
}

void TAcqzReportOrderSummaryForm::RecordTreeColumnClick()
{
    const std::vector<ui::TVirtualNode*> selected = RecordTree->GetSelectedNodes();
    // A click may leave no row selected, and then the focused one is taken. With several selected
    // rows only the first changes.
    ui::TVirtualNode* node = selected.empty() ? RecordTree->GetFocusedNode() : selected.front();
    if (!node) return;
    TXarOrdersSentData* entry = GetEntry(node->Index());
    if (!entry || !Selectable(*entry)) return;
    Toggle(*entry, !entry->Ticked);
    // Flag changes do not reach the tree by themselves, so the row has to be repainted.
    RecordTree->InvalidateNode(node);
}

void TAcqzReportOrderSummaryForm::SelectAllButtonClick()
{
    // Entries that cannot be selected keep their state, the same limit that holds for a click on a
    // single row.
    for (int i = 0; i < GetEntryCount(); ++i)
        if (Selectable(*GetEntry(i))) Toggle(*GetEntry(i), true);
    RecordTree->Refresh();
}

void TAcqzReportOrderSummaryForm::DeSelectAllButtonClick()
{
    // Clears all entries without asking Selectable, so afterwards none is left ticked.
    for (int i = 0; i < GetEntryCount(); ++i) Toggle(*GetEntry(i), false);
    RecordTree->Refresh();
}

// Hands the answer with the user's ticks to the summary window and closes this one. The summary
// belongs to the application, so it outlives the report.
void TAcqzReportOrderSummaryForm::TransmitButtonClick()
{
    TConnection* connection = GetConnection();
    auto* summary = ui::Create<TAcqzSendOrderSummaryForm>(&ui::Application());
    summary->SetConnection(connection);
    // After the move this window has no entries left, so nothing that reads them may follow. The
    // template prefix is empty, as the report window is not given the chosen cancellation file.
    summary->ShowResults(std::move(response_), false, cancelFlag_, selectionKind_, "");
    Close();
}

}  // namespace halvex
