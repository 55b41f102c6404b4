/*
 * Runs the modal dialog that edits a vendor's EDIFACT and MARC settings: six file exchanges with a
 * switch, sub-directory and schedule each, two MARC option pages and the enriched data fields.
 * Execute creates the form, LoadVendor fills it from the vendor record, and the click handlers
 * write switches, schedules and enriched fields back into that record at once. Sub-directories are
 * written by OKClick, after its checks have passed. The exchanges share the Exchanges table,
 * indexed by TVendorSchedule; configured_, available_ and applied_ hold the state of the enriched
 * data page.
 */
#include "client/acqz/edifact/configure_edifact_form.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <exception>
#include <memory>
#include <string>

#include "client/acqz/edifact/configure_marc_frames.h"
#include "client/acqz/edifact/edifact_config_scheduler_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/typed_list.h"

namespace halvex {

// Builds one line from the timing. Interval 2 with unit 1 gives "Every 2 Hours" followed by the
// time window and the ticked days. The Start and Every words bring their own trailing blank; the
// other words get theirs here.
std::string ScheduleSummary(const TScheduleInformation& timing, const TScheduleSummaryWords& words)
{
    std::string text = words.Start + FormatDateTime("ddddd tt", timing.GetStartDateTime()) + ". ";
    text += words.Every + std::to_string(timing.GetInterval()) + " ";
    const int unit = timing.GetIntervalUnit();
    // A unit outside 0 to 3 would read past the four unit words, so it is left out and the
    // interval stands alone.
    if (unit >= 0 && unit < 4) text += words.Units[unit] + " ";
    text += words.Between + " " + FormatDateTime("tt", timing.GetWindowStart()) + " " + words.And + " " +
            FormatDateTime("tt", timing.GetWindowEnd()) + " ";
    text += words.On + " ";
    // The order must match words.Days, Monday first, because both are read with the same index.
    const bool ticked[7] = {timing.IsMonday(), timing.IsTuesday(), timing.IsWednesday(), timing.IsThursday(),
                            timing.IsFriday(), timing.IsSaturday(), timing.IsSunday()};
    bool any = false;
    for (int day = 0; day < 7; ++day) {
        if (!ticked[day]) continue;
        text += words.Days[day] + ", ";
        any = true;
    }
    // Drops the ", " after the last day. With no day ticked the text ends in the On word and a
    // blank, and cutting would damage that word.
    if (any) text.resize(text.size() - 2);
    return text;
}

namespace {

ui::TTabSheet* ConfigPage(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const char* caption)
{
    auto* page = new ui::TTabSheet(owner);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(pages);
    return page;
}

ui::TListView* EnrichedList(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* list = new ui::TListView(owner);
    list->SetName(name);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->AddColumn(caption, 450);
    return list;
}

// Copies the list into a vector so that rows can be reached by index. A null list gives an empty
// vector, and entries that are not enriched types are dropped.
std::vector<IEnrichedTypePtr> EnrichedTypes(const IListPtr& list)
{
    std::vector<IEnrichedTypePtr> types;
    if (!list) return types;
    for (IStdIteratorPtr at = list->BeginIterator(), end = list->EndIterator(); !at->IsEqual(end); at = at->Next())
        if (auto type = std::dynamic_pointer_cast<IEnrichedType>(at->GetValue())) types.push_back(type);
    return types;
}

// One exchange as the constructor builds it. Name is the prefix of its control names: "Invoice"
// leads to "InvoiceGroup", "InvoiceSwitch" and so on. The order of the table entries is the order
// on the page.
struct TExchangeText {
    TVendorSchedule Job;
    const char* Name;
    const char* Caption;
    const char* Program;
};

// By page; loading goes in the order of TVendorSchedule.
constexpr TExchangeText kFileTransfer[] = {
    {vsInvoice, "Invoice", "Download Invoices", kInvoiceRetrievalProgram},
    {vsOrder, "Order", "Upload Orders", kOrderTransmissionProgram},
    {vsClaim, "Claim", "Upload Claims", kClaimTransmissionProgram},
    {vsOrderResponse, "OrderResponse", "Download Order Responses", kOrderResponseProgram},
};
// Both entries start the same program, so the job and not the program tells them apart.
constexpr TExchangeText kMARCFileTransfer[] = {
    {vsMARCOrder, "MARCOrder", "Download MARC Orders", kMARCRetrievalProgram},
    {vsMARCRequest, "MARCRequest", "Download MARC Requests", kMARCRetrievalProgram},
};

}  // namespace

// Controls and messages are created with the form as owner, which frees them, so the raw pointers
// need no deletes. Handlers reach other controls through members, so what a handler uses must
// exist before its event can fire.
TConfigureEDIFACTForm::TConfigureEDIFACTForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("ConfigureEDIFACTForm");
    SetCaption("Configure EDIFACT");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    NoSchedule = new TMessageString(this, "NoSchedule", "Not Scheduled");
    StartMsg = new TMessageString(this, "Start", "Start: ");
    Every = new TMessageString(this, "Every", "Every ");
    Minutes = new TMessageString(this, "Minutes", "Minutes");
    Hours = new TMessageString(this, "Hours", "Hours");
    Days = new TMessageString(this, "Days", "Days");
    Weeks = new TMessageString(this, "Weeks", "Weeks");
    Between = new TMessageString(this, "Between", "Between");
    AndMsg = new TMessageString(this, "AndMsg", "And");
    OnMsg = new TMessageString(this, "OnMsg", "On");
    // The day messages take both name and text from the default summary words, which keeps
    // DayNames in the same order as TScheduleSummaryWords::Days.
    const TScheduleSummaryWords defaults;
    for (int day = 0; day < 7; ++day)
        DayNames[day] = new TMessageString(this, defaults.Days[day], defaults.Days[day]);
    ConfirmDelete = new TMessageString(this, "ConfirmDelete", "Are you sure you want to delete this schedule?");
    NoMatchMerge =
        new TMessageString(this, "NoMatchMerge", "Match/Merge options and all fields/subfields must be specified");
    SelectConfigured = new TMessageString(this, "SelectConfigured",
                                          "Please select an item from Configured Enriched Data Fields corresponding "
                                          "to the Tag and Subfield data entered.");
    NumericTag = new TMessageString(this, "NumericTag", "Please enter a numeric tag value greater than 0.");
    AlphaNumericSubfield =
        new TMessageString(this, "AlphaNumericSubfield", "Please enter an alphanumeric subfield value.");
    UnconfiguredDataField = new TMessageString(
        this, "UnconfiguredDataField",
        "You have at least one unconfigured Enriched Data Field. Please enter a Tag and Subfield (and apply "
        "changes) or remove it from the Configured list.");

    VendorLabel = new ui::TLabel(this);
    VendorLabel->SetName("VendorLabel");
    VendorLabel->SetCaption("Vendor:");
    VendorNameLabel = new ui::TLabel(this);
    VendorNameLabel->SetName("VendorNameLabel");
    Pages = new ui::TPageControl(this);
    Pages->SetName("Pages");
    FileTransferPage = ConfigPage(this, Pages, "FileTransferPage", "File Transfer");
    MARCFileTransferPage = ConfigPage(this, Pages, "MARCFileTransferPage", "MARC File Transfer");
    MARCOrdersPage = ConfigPage(this, Pages, "MARCOrdersPage", "MARC Orders");
    MARCRequestsPage = ConfigPage(this, Pages, "MARCRequestsPage", "MARC Requests");
    EnrichedDataPage = ConfigPage(this, Pages, "EnrichedDataPage", "Enriched Data");
    ui::TBoxLayout& fileTransfer = FileTransferPage->SetColumnLayout();
    for (const TExchangeText& e : kFileTransfer) BuildExchange(fileTransfer, e.Job, e.Caption, e.Program);
    ui::TBoxLayout& marcFileTransfer = MARCFileTransferPage->SetColumnLayout();
    for (const TExchangeText& e : kMARCFileTransfer) BuildExchange(marcFileTransfer, e.Job, e.Caption, e.Program);
    marcFileTransfer.AddStretch();

    MARCOrdersFrame = new TConfigureMARCOrdersFrame(this);
    MARCOrdersPage->SetColumnLayout().Add(MARCOrdersFrame, 1);
    MARCRequestsFrame = new TConfigureMARCRequestsFrame(this);
    MARCRequestsPage->SetColumnLayout().Add(MARCRequestsFrame, 1);
    // Connected after both MARC frames exist, since PageChange binds them.
    Pages->OnChange = [this](ui::TObject*) { PageChange(); };

    ConfiguredList = EnrichedList(this, "ConfiguredList", "Configured Enriched Data Fields");
    AvailableList = EnrichedList(this, "AvailableList", "Available Enriched Data Fields");
    // The event also comes for a row that loses its selection; the editors are loaded just for the
    // row that gains it.
    ConfiguredList->OnSelectItem = [this](ui::TObject*, ui::TListItem*, bool selected) {
        if (selected) ConfiguredClick();
    };
    AddButton = acq_controls::Button(this, "AddButton", "<", [this] { AddClick(); });
    RemoveButton = acq_controls::Button(this, "RemoveButton", ">", [this] { RemoveClick(); });
    TagEdit = new ui::TEdit(this);
    TagEdit->SetName("TagEdit");
    // Three characters limit a typed tag to 999.
    TagEdit->SetMaxLength(3);
    SubfieldEdit = new ui::TEdit(this);
    SubfieldEdit->SetName("SubfieldEdit");
    // One character, which is why ApplyClick tests just the first one.
    SubfieldEdit->SetMaxLength(1);
    ApplyButton = acq_controls::Button(this, "ApplyButton", "Apply", [this] { ApplyClick(); });
    {
        auto& page = EnrichedDataPage->SetColumnLayout();
        auto& lists = page.AddRow();
        auto& configured = lists.AddColumn();
        auto* configuredLabel = new ui::TLabel(this);
        configuredLabel->SetCaption("Configured Enriched Data Fields");
        configuredLabel->SetFocusControl(ConfiguredList);
        configured.Add(configuredLabel);
        configured.Add(ConfiguredList, 1);
        auto& moves = lists.AddColumn();
        moves.AddStretch();
        moves.Add(AddButton);
        moves.Add(RemoveButton);
        moves.AddStretch();
        auto& available = lists.AddColumn();
        auto* availableLabel = new ui::TLabel(this);
        availableLabel->SetCaption("Available Enriched Data Fields");
        availableLabel->SetFocusControl(AvailableList);
        available.Add(availableLabel);
        available.Add(AvailableList, 1);
        auto* selected = new ui::TGroupBox(this);
        selected->SetName("SelectedConfigurationGroup");
        selected->SetCaption("Selected Configuration");
        auto& row = selected->SetRowLayout();
        auto* tagLabel = new ui::TLabel(this);
        tagLabel->SetCaption("Tag:");
        tagLabel->SetFocusControl(TagEdit);
        auto* subfieldLabel = new ui::TLabel(this);
        subfieldLabel->SetCaption("Subfield:");
        subfieldLabel->SetFocusControl(SubfieldEdit);
        row.Add(tagLabel);
        row.Add(TagEdit);
        row.Add(subfieldLabel);
        row.Add(SubfieldEdit);
        row.Add(ApplyButton);
        row.AddStretch();
        page.Add(selected);
    }

    OKButton = acq_controls::Button(this, "OKButton", "OK", [this] { OKClick(); });
    OKButton->SetDefault(true);
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    // Close needs no handler: the modal result ends ShowModal, and what the click handlers already
    // wrote stays in the vendor record.
    CloseButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    auto& vendorRow = column.AddRow();
    vendorRow.Add(VendorLabel);
    vendorRow.Add(VendorNameLabel, 1);
    column.Add(Pages, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CloseButton);
    Pages->SetActivePage(FileTransferPage);
    // Works only after BuildExchange has filled the invoice entry above.
    SetActiveControl(Exchanges[vsInvoice].Switch);
}

// Creates the controls of one exchange, records them in Exchanges and adds their group to the
// page. The control names come from whichever of the two tables holds the job.
void TConfigureEDIFACTForm::BuildExchange(ui::TBoxLayout& page, TVendorSchedule job, const char* caption,
                                          const char* program)
{
    std::string name;
    for (const TExchangeText& e : kFileTransfer)
        if (e.Job == job) name = e.Name;
    for (const TExchangeText& e : kMARCFileTransfer)
        if (e.Job == job) name = e.Name;
    // A reference, so the assignments below fill the form's own entry, which the click handlers
    // look up later.
    TExchange& exchange = Exchanges[job];
    exchange.Job = job;
    exchange.Program = program;
    exchange.Group = new ui::TGroupBox(this);
    exchange.Group->SetName(name + "Group");
    exchange.Switch = new ui::TCheckBox(this);
    exchange.Switch->SetName(name + "Switch");
    exchange.Switch->SetCaption(caption);
    // The handlers capture job by value; the parameter itself is gone by the time of a click.
    exchange.Switch->OnClick = [this, job](ui::TObject*) { SwitchClick(job); };
    exchange.SubDirectoryEdit = new ui::TEdit(this);
    exchange.SubDirectoryEdit->SetName(name + "SubDirectoryEdit");
    exchange.SubDirectoryLabel = new ui::TLabel(this);
    exchange.SubDirectoryLabel->SetCaption("Sub-Directory:");
    exchange.SubDirectoryLabel->SetFocusControl(exchange.SubDirectoryEdit);
    exchange.ScheduleBox = new ui::TEdit(this);
    exchange.ScheduleBox->SetName(name + "ScheduleBox");
    // Shows the text made by RefreshSchedule, so it takes no typing and is left out of the tab
    // order.
    exchange.ScheduleBox->SetReadOnly(true);
    exchange.ScheduleBox->SetTabStop(false);
    exchange.ScheduleBox->SetMinSize(520, 0);
    exchange.ScheduleButton =
        acq_controls::Button(this, name + "ScheduleButton", "Schedule", [this, job] { ScheduleClick(job); });
    exchange.UnScheduleButton =
        acq_controls::Button(this, name + "UnScheduleButton", "Un-Schedule", [this, job] { UnScheduleClick(job); });
    // Stays off until RefreshSchedule finds a schedule record for the job.
    exchange.UnScheduleButton->SetEnabled(false);
    auto& group = exchange.Group->SetColumnLayout();
    group.Add(exchange.Switch);
    auto& directory = group.AddRow();
    directory.Add(exchange.SubDirectoryLabel);
    directory.Add(exchange.SubDirectoryEdit, 1);
    auto& schedule = group.AddRow();
    schedule.Add(exchange.ScheduleBox, 1);
    schedule.Add(exchange.ScheduleButton);
    schedule.Add(exchange.UnScheduleButton);
    page.Add(exchange.Group);
}

// Shows the dialog for the vendor and returns its modal result, mrOk after an accepted OK. The
// vendor record is edited in place and must outlive the call.
int TConfigureEDIFACTForm::Execute(TVendorRecord* vendor, ui::TForm* vendorWindow, int top, int left)
{
    auto* form = ui::Create<TConfigureEDIFACTForm>(&ui::Application());
    // Frees the form on every way out, also when loading or ShowModal throws. On the normal way
    // the result is taken first, then the form goes.
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    // A null window, or one that is not a THalvexForm, gives a null connection, and LoadVendor
    // then stops after the vendor's name.
    auto* window = dynamic_cast<THalvexForm*>(vendorWindow);
    form->LoadVendor(vendor, window ? window->GetConnection() : nullptr);
    // The designed position makes the coordinates below count: a vendor window at left 200, top
    // 100 puts the dialog at 250, 200.
    form->SetPosition(ui::TPosition::poDesigned);
    form->SetLeft(left + 50);
    form->SetTop(top + 100);
    return form->ShowModal();
}

std::string TConfigureEDIFACTForm::Message(const TMessageString* text) const { return GetFormMessage(this, text); }

// Keeps plain pointers to the vendor and the connection and owns neither. They are stored first
// because the methods called below read the members, not the parameters.
void TConfigureEDIFACTForm::LoadVendor(TVendorRecord* vendor, TConnection* connection)
{
    vendor_ = vendor;
    connection_ = connection;
    SetConnection(connection);
    VendorNameLabel->SetCaption(vendor ? vendor->GetName() : "");
    if (!vendor || !connection) return;
    LoadEnriched();
    for (TVendorSchedule job : {vsInvoice, vsOrder, vsMARCOrder, vsMARCRequest, vsClaim, vsOrderResponse}) {
        // The check box must be set before SwitchClick, which reads it and writes its state into
        // the vendor; in the other order a stale box would overwrite the stored switch.
        // SwitchClick also fills in the schedule text.
        Exchanges[job].Switch->SetChecked(Switched(job));
        SwitchClick(job);
    }
    Exchanges[vsInvoice].SubDirectoryEdit->SetText(vendor->GetInvoiceSubdirectory());
    Exchanges[vsOrder].SubDirectoryEdit->SetText(vendor->GetOrderSubdirectory());
    Exchanges[vsClaim].SubDirectoryEdit->SetText(vendor->GetClaimSubdirectory());
    Exchanges[vsOrderResponse].SubDirectoryEdit->SetText(vendor->GetOrderResponseSubdirectory());
    Exchanges[vsMARCOrder].SubDirectoryEdit->SetText(vendor->GetMARCOrderSubdirectory());
    Exchanges[vsMARCRequest].SubDirectoryEdit->SetText(vendor->GetMARCRequestSubdirectory());
}

// Reads vendor_ without a check, so a caller must have one. A job that has no case here reads as
// off.
bool TConfigureEDIFACTForm::Switched(TVendorSchedule job) const
{
    switch (job) {
        case vsInvoice: return vendor_->IsDownloadInvoices();
        case vsOrder: return vendor_->IsUploadOrders();
        case vsMARCOrder: return vendor_->IsDownloadMARCOrders();
        case vsMARCRequest: return vendor_->IsDownloadMARCRequests();
        case vsClaim: return vendor_->IsUploadClaims();
        case vsOrderResponse: return vendor_->IsDownloadOrderResponses();
    }
    return false;
}

// The counterpart of Switched: a new job needs its case in both, or its switch is not stored.
void TConfigureEDIFACTForm::WriteSwitch(TVendorSchedule job, bool on)
{
    switch (job) {
        case vsInvoice: vendor_->SetDownloadInvoices(on); break;
        case vsOrder: vendor_->SetUploadOrders(on); break;
        case vsMARCOrder: vendor_->SetDownloadMARCOrders(on); break;
        case vsMARCRequest: vendor_->SetDownloadMARCRequests(on); break;
        case vsClaim: vendor_->SetUploadClaims(on); break;
        case vsOrderResponse: vendor_->SetDownloadOrderResponses(on); break;
    }
}

// Enables the exchange's controls by its switch, then stores the switch and redraws the schedule.
// The Un-Schedule button is not in the list because RefreshSchedule sets it by whether a record
// exists, so a switched-off exchange can still lose its schedule.
void TConfigureEDIFACTForm::SwitchClick(TVendorSchedule job)
{
    TExchange& exchange = Exchanges[job];
    const bool on = exchange.Switch->GetChecked();
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             exchange.ScheduleButton, exchange.SubDirectoryLabel, exchange.SubDirectoryEdit, exchange.ScheduleBox})
        control->SetEnabled(on);
    // Without a vendor the controls still follow the switch, but there is nothing to store or to
    // look up.
    if (!vendor_) return;
    WriteSwitch(job, on);
    RefreshSchedule(job);
}

std::string TConfigureEDIFACTForm::GetScheduleText(TVendorSchedule job) const
{
    return Exchanges[job].ScheduleBox->GetText();
}

// Redraws the schedule text and the Un-Schedule button from the vendor's current record. Whatever
// changes a schedule must call this afterwards, as the box does not follow the record by itself.
void TConfigureEDIFACTForm::RefreshSchedule(TVendorSchedule job)
{
    TExchange& exchange = Exchanges[job];
    // Three outcomes: no record shows "Not Scheduled", a record with timing shows its summary, and
    // one without timing shows the summary of an empty timing.
    TSchedulerRecord* record =
        vendor_ ? vendor_->GetSchedule(job, connection_ ? SearchConnectionOf(*connection_) : nullptr) : nullptr;
    TScheduleInformation* timing = record ? record->GetScheduleInformation() : nullptr;
    if (record) {
        TScheduleSummaryWords words;
        words.Start = Message(StartMsg);
        words.Every = Message(Every);
        // The position is the interval unit that ScheduleSummary looks up: 0 minutes, 1 hours, 2
        // days, 3 weeks.
        words.Units = {Message(Minutes), Message(Hours), Message(Days), Message(Weeks)};
        words.Between = Message(Between);
        words.And = Message(AndMsg);
        words.On = Message(OnMsg);
        for (int day = 0; day < 7; ++day) words.Days[day] = Message(DayNames[day]);
        if (timing) {
            exchange.ScheduleBox->SetText(ScheduleSummary(*timing, words));
        } else {
            // A record without timing reads every value as absent.
            auto empty = TScheduleInformation::CreateNew();
            exchange.ScheduleBox->SetText(ScheduleSummary(*empty, words));
        }
    } else {
        exchange.ScheduleBox->SetText(Message(NoSchedule));
    }
    exchange.UnScheduleButton->SetEnabled(record != nullptr);
}

// Opens the scheduling dialog on the current record, or on none to make a new one. A new record
// comes back through created and passes to the vendor; otherwise an existing one is linked again.
// With neither, the vendor stays as it was.
void TConfigureEDIFACTForm::ScheduleClick(TVendorSchedule job)
{
    if (!vendor_) return;
    TSchedulerRecord* current =
        vendor_->GetSchedule(job, connection_ ? SearchConnectionOf(*connection_) : nullptr);
    TPartialPtr<TSchedulerRecord> created;
    TSchedulingForm::Schedule(current, Exchanges[job].Program, created);
    if (created)
        vendor_->SetSchedule(job, std::move(created));
    else if (current)
        vendor_->RelinkSchedule(job);
    // Needed in every case, because an existing record may have been changed in place.
    RefreshSchedule(job);
}

// After a confirmation, removes the schedule in two steps: the stored record through the scheduler
// database, then the vendor's link to it.
void TConfigureEDIFACTForm::UnScheduleClick(TVendorSchedule job)
{
    if (!vendor_) return;
    if (ui::MessageDlg(Message(ConfirmDelete), ui::TMsgDlgType::mtInformation, ui::mbYesNo) != ui::mrYes) return;
    TSchedulerRecord* record =
        vendor_->GetSchedule(job, connection_ ? SearchConnectionOf(*connection_) : nullptr);
    // A record with id -1 is not sent for deletion, nor is anything without a connection; just the
    // vendor's link is cleared then.
    if (record && record->GetId() != -1 && connection_) {
        // Created before the manager, which reports into it.
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        {
            TSimpleRecordManager manager(SearchConnectionOf(*connection_), kSchedulerDatabase,
                                         messages->GetReporter());
            // The inner block ends the manager before the message form, whose reporter it uses,
            // can be freed.
            manager.DeleteRecord(record);
        }
        // With messages the form is shown and lives on under the application; without them it is
        // freed here, as nothing else would close it.
        if (messages->GetMessageCount() > 0)
            messages->ShowIfNotEmpty();
        else
            ui::TComponent::Free(messages);
    }
    // Cleared last: record was handed out by the vendor, and DeleteRecord still needs it.
    vendor_->SetSchedule(job, nullptr);
    Exchanges[job].UnScheduleButton->SetEnabled(false);
    RefreshSchedule(job);
}

// Splits the institution's enriched types into configured and available. Types 1, 2, 3 with vendor
// configs for 3 and 1 give configured 3, 1 and available 2, so configured types follow the order
// of the vendor's configs.
void TConfigureEDIFACTForm::LoadEnriched()
{
    configured_.clear();
    available_.clear();
    // applied_ counts configured rows whose tag and subfield have been applied. It starts again at
    // zero with the two vectors, because OKClick compares it with the size of configured_.
    applied_ = 0;
    IAcqEnrichedManagerPtr manager = TAcqEnrichedManagerFactory::GetManager(connection_);
    // connection_ is read only once a manager was found; without one both lists stay empty.
    if (manager) available_ = EnrichedTypes(manager->GetTypes(connection_->GetCirculationParameters().GetInstitution()));
    auto configs = vendor_->GetEnrichedConfigs();
    for (configs->First(); !configs->IsDone(); configs->Next()) {
        const int32_t typeId = configs->GetCurrentItem()->GetEnrichedTypeId();
        // Testing before the decrement lets the unsigned index reach 0 without wrapping round, and
        // an empty vector is skipped.
        for (size_t i = available_.size(); i-- > 0;) {
            if (available_[i]->GetId() != typeId) continue;
            configured_.push_back(available_[i]);
            available_.erase(available_.begin() + static_cast<std::ptrdiff_t>(i));
            ++applied_;
            // The erase has shifted the later entries, and one config takes one type, so the
            // search ends here.
            break;
        }
    }
    RedrawEnriched();
}

// Rebuilds both list views from their vectors. Row n shows entry n, and the click handlers use the
// row as a vector index, so a change to either vector must be followed by this call.
void TConfigureEDIFACTForm::RedrawEnriched()
{
    for (auto [list, types] : {std::pair{ConfiguredList, &configured_}, std::pair{AvailableList, &available_}}) {
        // Read before Clear, which empties the list. The same row is selected again if it still
        // exists: with row 2 of three removed, two remain and nothing is selected.
        const int selected = list->GetItemIndex();
        list->GetItems().Clear();
        for (const IEnrichedTypePtr& type : *types) list->GetItems().Add()->SetCaption(type->GetName());
        if (selected >= 0 && selected < static_cast<int>(types->size())) list->SetItemIndex(selected);
    }
}

// Shows the tag and subfield of the selected row. The editors are emptied first, so a row that was
// added but not yet applied, and so has no config with its type id, shows blanks.
void TConfigureEDIFACTForm::ConfiguredClick()
{
    TagEdit->SetText("");
    SubfieldEdit->SetText("");
    const int row = ConfiguredList->GetItemIndex();
    if (!vendor_ || row < 0 || row >= static_cast<int>(configured_.size())) return;
    auto configs = vendor_->GetEnrichedConfigs();
    for (configs->First(); !configs->IsDone(); configs->Next()) {
        TVendorEnrichedConfig* config = configs->GetCurrentItem();
        if (config->GetEnrichedTypeId() != configured_[row]->GetId()) continue;
        if (config->GetMARCTag() > 0) {
            std::string tag = std::to_string(config->GetMARCTag());
            // Pads to three digits, so tag 20 shows as "020" and 245 is left alone. A tag of 0 or
            // less leaves the editor empty.
            if (tag.size() < 3) tag.insert(0, 3 - tag.size(), '0');
            TagEdit->SetText(tag);
        }
        SubfieldEdit->SetText(config->GetSubfield());
        return;
    }
}

// Moves a type to the configured side and appends a blank config to the vendor with it. applied_
// is not raised, so OKClick refuses until ApplyClick has filled the new row.
void TConfigureEDIFACTForm::AddClick()
{
    const int row = AvailableList->GetItemIndex();
    if (!vendor_ || row < 0 || row >= static_cast<int>(available_.size())) return;
    configured_.push_back(available_[row]);
    vendor_->GetEnrichedConfigs()->Append();
    // Erased after the push above, which copies the entry while the index still points at it.
    available_.erase(available_.begin() + row);
    RedrawEnriched();
}

// Puts the type back at the end of the available list, not at its former place, and takes it off
// the configured side.
void TConfigureEDIFACTForm::RemoveClick()
{
    const int row = ConfiguredList->GetItemIndex();
    if (!vendor_ || row < 0 || row >= static_cast<int>(configured_.size())) return;
    const IEnrichedTypePtr type = configured_[row];
    available_.push_back(type);
    auto configs = vendor_->GetEnrichedConfigs();
    for (configs->First(); !configs->IsDone(); configs->Next()) {
        const int32_t id = configs->GetCurrentItem()->GetEnrichedTypeId();
        if (id != 0 && id != type->GetId()) continue;
        if (id == type->GetId()) --applied_;
        configs->DeleteCurrent();
        break;
    }
    configured_.erase(configured_.begin() + row);
    // The editors still show the removed row's values and would otherwise seem to belong to the
    // next selection.
    TagEdit->SetText("");
    SubfieldEdit->SetText("");
    RedrawEnriched();
}

// Checks the row, the tag and the subfield in that order and writes to the config after all three
// have passed, so a refused entry leaves it unchanged.
void TConfigureEDIFACTForm::ApplyClick()
{
    const int row = ConfiguredList->GetItemIndex();
    if (!vendor_ || row < 0 || row >= static_cast<int>(configured_.size())) {
        ui::MessageDlg(Message(SelectConfigured), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    int tag = 0;
    try {
        size_t used = 0;
        // stoi stops at the first character that is no digit: "24a" gives 24 with used 2 of 3,
        // which the next line turns into 0. An empty or purely alphabetic text throws and ends as
        // 0 too.
        tag = std::stoi(TagEdit->GetText(), &used);
        if (used != TagEdit->GetText().size()) tag = 0;
    } catch (const std::exception&) {
        tag = 0;
    }
    // One test covers text that is no number, a plain 0 and a negative entry such as "-5".
    if (tag <= 0) {
        ui::MessageDlg(Message(NumericTag), ui::TMsgDlgType::mtError, ui::mbOK);
        TagEdit->SetFocus();
        return;
    }
    const std::string subfield = SubfieldEdit->GetText();
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    if (subfield.empty() || !std::isalnum(static_cast<unsigned char>(subfield[0]))) {
        ui::MessageDlg(Message(AlphaNumericSubfield), ui::TMsgDlgType::mtError, ui::mbOK);
        SubfieldEdit->SetFocus();
        return;
    }
    auto configs = vendor_->GetEnrichedConfigs();
    configs->First();
    // Goes to the config by the row's position, because the blank one appended by AddClick has no
    // type id to be found by.
    for (int i = 0; i < row && !configs->IsDone(); ++i) configs->Next();
    // Fewer configs than rows: there is nothing to write into.
    if (configs->IsDone()) return;
    TVendorEnrichedConfig* config = configs->GetCurrentItem();
    // A row applied before counts once.
    if (config->GetEnrichedTypeId() != configured_[row]->GetId()) ++applied_;
    config->SetMARCTag(tag);
    config->SetSubfield(subfield);
    // Written after the count above, which compares the old id. From now on ConfiguredClick finds
    // the config by this id.
    config->SetEnrichedTypeId(configured_[row]->GetId());
}

// The MARC frames receive the vendor and connection when their page is opened, again on each
// visit.
void TConfigureEDIFACTForm::PageChange()
{
    if (Pages->GetActivePage() == MARCOrdersPage) MARCOrdersFrame->Bind(vendor_, connection_);
    if (Pages->GetActivePage() == MARCRequestsPage) MARCRequestsFrame->Bind(vendor_, connection_);
}

// Validates first and writes afterwards. A failed check returns without a modal result, which
// keeps the dialog open for correction.
void TConfigureEDIFACTForm::OKClick()
{
    // A MARC download switched on needs its mappings and load options.
    const auto complete = [this](TConfigureMARCFrame* frame, ui::TTabSheet* page) {
        bool valid = frame->Validate();
        if (!valid) {
            ui::MessageDlg(Message(NoMatchMerge), ui::TMsgDlgType::mtError, ui::mbOK);
            // Brings up the page that is incomplete, also when OK was pressed on another one.
            Pages->SetActivePage(page);
        }
        return valid;
    };
    // The vendor's flag is up to date here because SwitchClick stores it at each click. With the
    // download off, the frame is not validated at all.
    if (vendor_ && vendor_->IsDownloadMARCOrders() && !complete(MARCOrdersFrame, MARCOrdersPage)) return;
    if (vendor_ && vendor_->IsDownloadMARCRequests() && !complete(MARCRequestsFrame, MARCRequestsPage)) return;
    // Three configured rows with two applied are refused; the third still lacks its tag and
    // subfield.
    if (vendor_ && applied_ < static_cast<int>(configured_.size())) {
        ui::MessageDlg(Message(UnconfiguredDataField), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (vendor_) {
        vendor_->SetInvoiceSubdirectory(Exchanges[vsInvoice].SubDirectoryEdit->GetText());
        vendor_->SetOrderSubdirectory(Exchanges[vsOrder].SubDirectoryEdit->GetText());
        vendor_->SetClaimSubdirectory(Exchanges[vsClaim].SubDirectoryEdit->GetText());
        vendor_->SetOrderResponseSubdirectory(Exchanges[vsOrderResponse].SubDirectoryEdit->GetText());
        vendor_->SetMARCOrderSubdirectory(Exchanges[vsMARCOrder].SubDirectoryEdit->GetText());
        vendor_->SetMARCRequestSubdirectory(Exchanges[vsMARCRequest].SubDirectoryEdit->GetText());
        for (TVendorSchedule job : {vsInvoice, vsOrder, vsMARCOrder, vsMARCRequest, vsClaim, vsOrderResponse})
            WriteSwitch(job, Exchanges[job].Switch->GetChecked());
    }
    // Ends ShowModal, and Execute returns this value to its caller.
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
