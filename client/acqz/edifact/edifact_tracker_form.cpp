/*
 * Runs the tracker window, in which each tab holds a list of EDI entries for one vendor. Opening
 * the window or changing the page calls the list's Load, which keeps its search and lets the tree
 * ask for cell texts; RecordAt fetches pages that are not held yet. The base list handles
 * fetching, selection and refresh, while the derived lists supply cell texts, button states and
 * Delete. Actions reach the server as scheduler jobs, delete requests or record updates. Record
 * pointers belong to the current search, so they must not be used after a Refresh.
 */
#include "client/acqz/edifact/edifact_tracker_form.h"

#include <algorithm>
#include <any>
#include <exception>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/edifact/edi_order_printer.h"
#include "client/acqz/edifact/edifact_print_frames.h"
#include "client/acqz/edifact/edifact_tracker_records.h"
#include "client/acqz/edifact/transmit_method_change_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/send/summary_order_letters.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/edifact_tracker_es.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_interface.h"

namespace halvex {

namespace {

// Takes the form over: with messages it is shown, without any it is freed at once. Callers must
// not use the pointer afterwards.
void ShowOrFreeTrackerMessages(TMsgDispForm* messages)
{
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
}

// Pass false for a button that has to wait for a suitable row; the list's SetButtons turns it on
// later.
ui::TButton* TrackerButton(ui::TComponent* owner, const char* name, const char* caption,
                           std::function<void()> click, bool enabled = true)
{
    ui::TButton* button = acq_controls::Button(owner, name, caption, std::move(click));
    button->SetEnabled(enabled);
    return button;
}

// The first record of a term search with the lock attribute (type 7).
TAPISearchPtr LockedTermSearch(TConnection& connection, const char* database, int use, int32_t id,
                               const std::string& syntax)
{
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(connection), database, 1, use, std::to_string(id));
    // The attribute has to be on the term before Execute sends the search. The callers here change
    // the record and send it back; FetchClaims adds the same attribute itself when it is asked for
    // a lock.
    search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    // The search and the present request name the same syntax. An empty one leaves both requests
    // as they were created.
    if (!syntax.empty()) {
        search->GetSearchRequest().SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    }
    // A failed search is returned too, so callers test Failed before they ask for record 1. That
    // record belongs to the search, which must be kept for as long as the record is in use.
    search->Execute();
    return search;
}

}  // namespace

// Asks for a server job by inserting a scheduler record that holds the program and its arguments.
// True means that the record was stored, not that the job has run. Without a connection it returns
// before the message form is made. beforeMessages runs only after a successful insert and before
// messages show, which lets a caller refresh its list first.
bool RequestEdifactJob(TConnection* connection, const std::string& program, const std::string& arguments,
                       const std::function<void()>& beforeMessages)
{
    if (!connection) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSchedulerRecord job;
    job.SetProgramName(program);
    job.SetArguments(arguments);
    bool stored = false;
    {
        // The manager reports into the message form, so the block ends the manager before the form
        // can be freed below.
        TSimpleRecordManager manager(SearchConnectionOf(*connection), kSchedulerDatabase, messages->GetReporter());
        stored = manager.InsertRecord(&job);
    }
    if (stored && beforeMessages) beforeMessages();
    ShowOrFreeTrackerMessages(messages);
    return stored;
}

// Sends one delete and turns the answer into messages. An error reply gives one message, a reply
// without a matching task package gives none, and a matching package gives one for each
// diagnostic. When diagnostics is passed, the pairs of condition and text are also appended to it;
// earlier entries stay. The MARC order list reads those conditions to decide whether to ask the
// user and send the request again.
void SendEdifactDelete(TXarESEdifactDeleteRequest& request, TMsgDispForm& messages,
                       std::vector<std::pair<int, std::string>>* diagnostics)
{
    // The connection travels inside the request. If it is missing or of another type, nothing is
    // sent.
    auto* connection = dynamic_cast<TConnection*>(request.GetConnection());
    if (!connection) return;
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
        messages.AddMessage("Transmission of delete request failed: " + error->GetText());
        return;
    }
    // response, package and result all point into reply, so reply has to live until the end of the
    // function. The package counts only when its type is the OID that belongs to the request's own
    // package number.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    TXarTaskPackageRecord* package = response ? response->GetTaskPackage() : nullptr;
    if (!package || package->GetPackageType() != PrivatePackageOid(request.GetPackage())) return;
    const TXarEdifactTrackerDeleteResponse& result = package->AsEdifactDelete();
    for (int i = 0; i < result.GetDiagnosticCount(); ++i) {
        messages.AddMessage(result.GetDiagnostic(i)->GetMessage());
        if (diagnostics) diagnostics->emplace_back(result.GetDiagnostic(i)->GetCondition(), result.GetDiagnostic(i)->GetMessage());
    }
    // A refusal without diagnostics would otherwise pass unnoticed, as the loop above adds nothing
    // for it.
    if (!result.GetSuccess() && result.GetDiagnosticCount() == 0)
        messages.AddMessage("Transmission of delete request failed: the server refused the delete");
}

// --- the tab lists ------------------------------------------------------------

TEDIFACTTrackerList::TEDIFACTTrackerList(ui::TComponent* owner, const char* name, const char* database,
                                         const std::vector<std::pair<const char*, int>>& columns)
    : ui::TFrame(owner), database_(database)
{
    // The base builds the tree and the two shared buttons but no layout. The derived lists place
    // them, directly or through Arrange or PrintQueueLayout, once their own controls exist.
    SetName(name);
    NoRecords = new TMessageString(this, "NoRecords", "No Records Found");
    Tree = new ui::TStringTree(this);
    Tree->SetName(std::string(name) + "Tree");
    Tree->SetHeaderVisible(true);
    Tree->SetRowSelect(true);
    Tree->SetMultiSelect(true);
    for (const auto& [text, width] : columns) Tree->AddColumn(text, width);
    // A node holds no record, only its row number as an int. That lets the tree carry a node for
    // each result record while the records themselves are fetched when a row is asked for.
    Tree->OnInitNode = [](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        node->Data = node->Index();
    };
    // This callback drives the fetching: CellText goes to RecordAt, which may send a request for
    // the page. For a node without a valid row the text is left as passed in.
    Tree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (const int row = RowOf(node); row >= 0) text = CellText(row, column);
    };
    Tree->OnClick = [this](ui::TObject*) { ListClick(); };
    // These keys can move or change the selection without a mouse click. They run the same
    // handler, so that the memo and the buttons follow the selection.
    Tree->OnKeyUp = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Up || key == ui::vk::Down || key == ui::vk::Prior || key == ui::vk::Next ||
            key == ui::vk::Home || key == ui::vk::End || key == ui::vk::Space)
            ListClick();
    };
    WhatsThisMenu = new ui::TPopupMenu(this);
    WhatsThisMenu->SetName("WhatsThisMenu");
    ui::AddWhatsThisItem(*WhatsThisMenu, this, "WhatsThisMenuItem");
    Tree->SetPopupMenu(WhatsThisMenu);
    RefreshButton = TrackerButton(this, "RefreshButton", "Refresh", [this] { Refresh(); });
    // Delete is looked up at click time, so the derived list's own version runs.
    DeleteButton = TrackerButton(this, "DeleteButton", "Delete", [this] { Delete(); });
}

TEDIFACTTrackerList::~TEDIFACTTrackerList() = default;

// Gives -1 for no node, a child node or data that is not an int. The pointer form of any_cast
// returns null instead of throwing, and it matches the exact type, so a row stored as another
// integer type would read as -1. RecordAt answers -1 with nullptr, so the result can be passed
// straight on.
int TEDIFACTTrackerList::RowOf(const ui::TVirtualNode* node) const
{
    if (!node || node->Parent || !node->Data.has_value()) return -1;
    const int* row = std::any_cast<int>(&node->Data);
    return row ? *row : -1;
}

// Runs each time the tab becomes active, not just the first time. Memo, connection and vendors are
// taken anew, while LoadList reuses a search that is already there. The vendors are fetched before
// the tree gets its rows, because VendorName looks in them when cells are drawn.
void TEDIFACTTrackerList::Load(ui::TMemo* memo, TConnection* connection, int32_t vendorId)
{
    memo_ = memo;
    connection_ = connection;
    vendorId_ = vendorId;
    // Emptied first, so that without a connection VendorName answers with blanks and not with
    // names from an earlier load.
    vendors_ = nullptr;
    if (connection_)
        vendors_ = TVendorManagerFactory::GetManager(connection_)->GetInstitutionVendors(
            TCirculationParameters(connection_).GetInstitution());
    LoadList();
    SetButtons();
}

// A list that has searched before gets its rows back from the kept search; Refresh drops that
// search first to force a new one. Otherwise the list's own database is searched for the vendor
// id, and the result count becomes the number of tree nodes. With neither a search nor a
// connection the tree stays empty.
void TEDIFACTTrackerList::LoadList()
{
    Tree->Clear();
    if (search_) {
        // The kept result set: no new request.
        Tree->SetRootNodeCount(search_->GetResultCount());
        return;
    }
    if (!connection_) return;
    search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), database_, kEdifactTrackerFetchCount,
                                           kEdifactTrackerUse, std::to_string(vendorId_));
    search_->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search_->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search_->Execute();
    // The failed search stays in search_ as well, so a new request is sent only after Refresh has
    // dropped it.
    if (search_->Failed()) {
        if (memo_) memo_->SetText(Message(NoRecords));
        return;
    }
    Tree->SetRootNodeCount(search_->GetResultCount());
}

// The order matters. Dropping search_ makes LoadList ask the server again, and the memo is emptied
// before that call so that a "No Records Found" written by it remains. The first SetButtons sees
// no selection and settles the buttons before the request; the second does so for the new list.
// Record pointers taken earlier are no longer valid after this.
void TEDIFACTTrackerList::Refresh()
{
    search_.reset();
    Tree->Clear();
    if (memo_) memo_->SetText("");
    Tree->ClearSelection();
    SetButtons();
    LoadList();
    SetButtons();
}

// Rows count from 0 and result positions from 1, so row 0 is position 1. A record that is not held
// is fetched with a page that begins at it: if row 40 is missing, kEdifactTrackerFetchCount
// records are asked for from position 41. The answer is null for a row outside the result and for
// a position that holds something other than a tracker record, so callers must test it.
TEdifactTrackerRecord* TEDIFACTTrackerList::RecordAt(int row)
{
    if (!search_ || row < 0 || row >= search_->GetResultCount()) return nullptr;
    const auto position = static_cast<std::uint32_t>(row + 1);
    // fetching_ keeps a call made while a page is under way from starting a second fetch; such a
    // call is answered from what is already held.
    if (!search_->FindRecord(position) && !fetching_) {
        // The list waits while the page from this row comes.
        fetching_ = true;
        Tree->SetEnabled(false);
        Tree->BeginUpdate();
        search_->SetWindowStart(position);
        search_->SetWindowCount(kEdifactTrackerFetchCount);
        search_->Update();
        Tree->EndUpdate();
        Tree->SetEnabled(true);
        fetching_ = false;
    }
    // Looked up again, since the fetch may have brought the record, a diagnostic in its place, or
    // nothing.
    return dynamic_cast<TEdifactTrackerRecord*>(search_->FindRecord(position));
}

// Rows whose record cannot be had are left out, so the result may be shorter than SelectedCount:
// three selected rows, one of them a diagnostic, give two records. The call can fetch pages. The
// pointers belong to the search, so finish with them before calling Refresh.
std::vector<TEdifactTrackerRecord*> TEDIFACTTrackerList::SelectedRecords()
{
    std::vector<TEdifactTrackerRecord*> records;
    for (ui::TVirtualNode* node : Tree->GetSelectedNodes())
        if (TEdifactTrackerRecord* record = RecordAt(RowOf(node))) records.push_back(record);
    return records;
}

// Counts nodes and fetches nothing; rows without a usable record count too.
int TEDIFACTTrackerList::SelectedCount() const { return static_cast<int>(Tree->GetSelectedNodes().size()); }

// A row with a tracker record shows the derived list's text, and a row past the end of the result
// is blank. A row in between without such a record goes to EmptyText, with the server's text when
// a diagnostic was sent in place of the record and with null otherwise.
std::string TEDIFACTTrackerList::CellText(int row, int column)
{
    if (TEdifactTrackerRecord* record = RecordAt(row)) return RecordText(*record, column);
    if (!search_ || row >= search_->GetResultCount()) return "";
    TXarRecord* held = search_->FindRecord(static_cast<std::uint32_t>(row + 1));
    if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(held)) {
        const std::string text = diagnostic->GetMessage();
        // The pointer is to a local string, so an override of EmptyText may read it but must not
        // keep it.
        return EmptyText(column, &text);
    }
    return EmptyText(column, nullptr);
}

// The default leaves such rows blank; lists that want a hint in one of their columns override
// this.
std::string TEDIFACTTrackerList::EmptyText(int, const std::string*) { return ""; }

// The text for the memo below the tabs. The record types are tried one after the other because
// each is asked through its own class, and a type not tried here gives an empty text. For MARC
// orders an error code of -1 means that there is no error to describe.
std::string TEDIFACTTrackerList::Description(TEdifactTrackerRecord& record)
{
    if (auto* r = dynamic_cast<TEdifactInvoiceRecord*>(&record)) return r->GetErrorDescription();
    if (auto* r = dynamic_cast<TEdifactOrderRecord*>(&record)) return r->GetErrorDescription();
    if (auto* r = dynamic_cast<TEdifactClaimRecord*>(&record)) return r->GetErrorDescription();
    if (auto* r = dynamic_cast<TEdifactMARCOrderRecord*>(&record))
        return r->GetErrorCode() == -1 ? "" : r->GetErrorDescription();
    return "";
}

// With several rows selected, the memo describes the first that has a record. Setting the
// selection start to 0 shows a long text from its beginning. The buttons are set even when there
// is no memo.
void TEDIFACTTrackerList::ListClick()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    if (memo_) {
        memo_->SetText(selected.empty() ? "" : Description(*selected.front()));
        memo_->SetSelStart(0);
    }
    SetButtons();
}

// Looks the id up in the vendors taken by Load. Without a list, or without a match in it, the cell
// stays blank.
std::string TEDIFACTTrackerList::VendorName(int32_t id)
{
    if (!vendors_) return "";
    TVendorMatch match(id);
    const auto vendor = FirstMatch<IVendor>(vendors_, match);
    return vendor ? vendor->GetName() : "";
}

std::string TEDIFACTTrackerList::Message(const TMessageString* message) const
{
    return GetFrameMessageString(this, message);
}

// The list is refreshed only when the job was stored; after a refusal the rows and the selection
// stay. Here the messages show before the refresh. UploadClaimsClick needs the opposite order and
// calls RequestEdifactJob itself.
bool TEDIFACTTrackerList::RequestJob(const char* program, const std::string& arguments)
{
    const bool stored = RequestEdifactJob(connection_, program, arguments);
    if (stored) Refresh();
    return stored;
}

// Zero stands for no date. It is caught here because FormatDateTime would print it as a real day.
std::string TEDIFACTTrackerList::DateText(double value) const
{
    return value == 0 ? "" : FormatDateTime("ddddd t", value);
}

std::string TEDIFACTTrackerList::DeliveredDateText(const std::string& text)
{
    // The invoice's own date as the vendor's message gave it (yyyymmdd) reads
    // in the user's date format; any other text stays as delivered.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    TDateTime day = 0;
    // The digit check above keeps stoi from throwing, but eight digits need not make a day. With
    // 13 as the month digits the encoding fails, and the text is shown as delivered.
    if (!TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2)), day))
        return text;
    return FormatDateTime("ddddd", day);
}

// --- invoices -------------------------------------------------------------------

TEDIFACTTrackerInvoicesList::TEDIFACTTrackerInvoicesList(ui::TComponent* owner)
    : TEDIFACTTrackerList(owner, "EDIFACTTrackerInvoicesList", "DEFAULT-EDIINVOICE",
                          {{"Invoice ID", 120}, {"Date", 100}, {"Status", 140}, {"Vendor", 180}, {"Filename", 200}})
{
    // Replaces the name that the base constructor built from the frame's name.
    Tree->SetName("InvoiceTree");
    Successful = new TMessageString(this, "Successful", "Created Successfully");
    WithErrors = new TMessageString(this, "WithErrors", "Created with Errors");
    Failed = new TMessageString(this, "Failed", "Failed");
    // Updating and paying need a selected invoice and so start disabled. Downloading works for the
    // vendor as a whole and is ready at once.
    UpdateInvoiceButton = TrackerButton(this, "UpdateInvoiceButton", "Update Invoice", [this] { UpdateInvoiceClick(); }, false);
    PayInvoiceButton = TrackerButton(this, "PayInvoiceButton", "Pay Invoice", [this] { PayInvoiceClick(); }, false);
    DownloadInvoicesButton =
        TrackerButton(this, "DownloadInvoicesButton", "Download Invoices", [this] { DownloadInvoicesClick(); });
    DeleteOptionsGroup = new ui::TGroupBox(this);
    DeleteOptionsGroup->SetName("DeleteOptionsGroup");
    DeleteOptionsGroup->SetCaption("Delete Options");
    // The two ticks are read by Delete and apply to the whole selection, not to single rows.
    InvoiceCheckBox = new ui::TCheckBox(DeleteOptionsGroup);
    InvoiceCheckBox->SetName("InvoiceCheckBox");
    InvoiceCheckBox->SetCaption("Invoice");
    FTPFileCheckBox = new ui::TCheckBox(DeleteOptionsGroup);
    FTPFileCheckBox->SetName("FTPFileCheckBox");
    FTPFileCheckBox->SetCaption("FTP File");
    auto& options = DeleteOptionsGroup->SetRowLayout();
    options.Add(InvoiceCheckBox);
    options.Add(FTPFileCheckBox);

    auto& column = SetColumnLayout();
    column.Add(Tree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(UpdateInvoiceButton);
    buttons.Add(PayInvoiceButton);
    buttons.Add(DownloadInvoicesButton);
    buttons.Add(RefreshButton);
    buttons.AddStretch();
    buttons.Add(DeleteOptionsGroup);
    buttons.Add(DeleteButton);
}

// The column numbers follow the order of the columns given in the constructor, so the two must be
// changed together. The cast relies on this list's database answering with invoice entries,
// because RecordAt checks only for the common base type.
std::string TEDIFACTTrackerInvoicesList::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& invoice = static_cast<TEdifactInvoiceRecord&>(record);
    switch (column) {
    case 0: return invoice.GetInvoiceNumber();
    case 1: return DeliveredDateText(invoice.GetInvoiceDate());
    case 2:
        switch (invoice.GetStatus()) {
        case 0: return Message(Successful);
        case 1: return Message(WithErrors);
        case 2: return Message(Failed);
        default: return "";
        }
    case 3: return VendorName(invoice.GetVendorId());
    case 4: return invoice.GetFileName();
    default: return "";
    }
}

// The hint goes into the first column, and a diagnostic's own text is not shown in this list.
std::string TEDIFACTTrackerInvoicesList::EmptyText(int column, const std::string*)
{
    return column == 0 ? Message(NoRecords) : "";
}

// The first selected invoice decides for the whole selection. Status 0 allows updating and paying,
// status 1 updating only, and the remaining values neither. With nothing selected the two buttons
// go off, while the delete options keep their state.
void TEDIFACTTrackerInvoicesList::SetButtons()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    if (selected.empty()) {
        UpdateInvoiceButton->SetEnabled(false);
        PayInvoiceButton->SetEnabled(false);
        return;
    }
    switch (static_cast<TEdifactInvoiceRecord*>(selected.front())->GetStatus()) {
    case 0:
        UpdateInvoiceButton->SetEnabled(true);
        PayInvoiceButton->SetEnabled(true);
        InvoiceCheckBox->SetEnabled(true);
        FTPFileCheckBox->SetEnabled(false);
        break;
    case 1:
        UpdateInvoiceButton->SetEnabled(true);
        PayInvoiceButton->SetEnabled(false);
        InvoiceCheckBox->SetEnabled(true);
        // Unticked as well as disabled, because Delete reads the tick and not the enabled state.
        FTPFileCheckBox->SetChecked(false);
        FTPFileCheckBox->SetEnabled(false);
        break;
    default:
        UpdateInvoiceButton->SetEnabled(false);
        PayInvoiceButton->SetEnabled(false);
        // For these entries the file is the one thing that can be chosen for deletion, so a tick
        // left from another row has to go.
        InvoiceCheckBox->SetChecked(false);
        InvoiceCheckBox->SetEnabled(false);
        FTPFileCheckBox->SetEnabled(true);
        break;
    }
}

// The selection is read afresh at the click. With several rows selected, the first invoice is the
// one opened, by vendor and invoice number.
void TEDIFACTTrackerInvoicesList::UpdateInvoiceClick()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    if (selected.empty() || !connection_) return;
    auto* invoice = static_cast<TEdifactInvoiceRecord*>(selected.front());
    TAcqzInvoiceRequestForm::OpenFound(connection_, TAcqzInvoiceRequestForm::kUpdate, invoice->GetVendorId(),
                                       invoice->GetInvoiceNumber(), -1, true);
}

void TEDIFACTTrackerInvoicesList::PayInvoiceClick()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    if (selected.empty() || !connection_) return;
    auto* invoice = static_cast<TEdifactInvoiceRecord*>(selected.front());
    auto* form = ui::Create<TPaymentRequestForm>(&ui::Application());
    // The connection is set before RequestForInvoice, which is handed only the number and the
    // vendor.
    form->SetConnection(connection_);
    form->RequestForInvoice(invoice->GetInvoiceNumber(), invoice->GetVendorId());
}

void TEDIFACTTrackerInvoicesList::DownloadInvoicesClick()
{
    // For vendor 12 the arguments are "-v 12"; the selected rows play no part.
    RequestJob(kInvoiceRetrievalProgram, "-v " + std::to_string(vendorId_));
}

// Sends one request per selected entry, all with the same two ticks, and gathers the answers in
// one message form that is shown at the end. No question is asked first.
void TEDIFACTTrackerInvoicesList::Delete()
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (TEdifactTrackerRecord* record : SelectedRecords()) {
        auto* invoice = static_cast<TEdifactInvoiceRecord*>(record);
        TXarESEdifactInvoiceDeleteRequest request(connection_);
        // Which id setter is used depends on the entry: a numbered invoice with status 0 or 1 goes
        // through SetInvoiceEntryId, while one with status 2, or without a number, goes through
        // SetEntryId. Both are given the same tracker id.
        if (!invoice->GetInvoiceNumber().empty() && invoice->GetStatus() != 2)
            request.SetInvoiceEntryId(invoice->GetTrackerId());
        else
            request.SetEntryId(invoice->GetTrackerId());
        request.SetDeleteInvoice(InvoiceCheckBox->GetChecked());
        request.SetDeleteFile(FTPFileCheckBox->GetChecked());
        SendEdifactDelete(request, *messages);
    }
    ShowOrFreeTrackerMessages(messages);
    // Must stay after the loop: a refresh inside it would drop the search that owns the remaining
    // records.
    Refresh();
}

// --- orders ---------------------------------------------------------------------

TEDIFACTTrackerOrdersFrame::TEDIFACTTrackerOrdersFrame(ui::TComponent* owner)
    : TEDIFACTTrackerList(owner, "EDIFACTTrackerOrdersFrame", "DEFAULT-EDIORDER",
                          {{"PO ID", 140}, {"Date", 160}, {"Status", 140}, {"Vendor", 200}})
{
    Tree->SetName("OrdersTree");
    ErrorSending = new TMessageString(this, "ErrorSending", "Error Sending");
    NeedsApproval = new TMessageString(this, "NeedsApproval", "Needs Approval");
    Approved = new TMessageString(this, "Approved", "Approved");
    ConfirmDelete = new TMessageString(this, "ConfirmDelete", "Do you really want to delete the selected order(s)?");
    TransmitNotUpdated =
        new TMessageString(this, "TransmitNotUpdated", "Error occurred, transmit method was not updated.");
    UploadOrdersButton =
        TrackerButton(this, "UploadOrdersButton", "Upload EDIFACT Orders", [this] { UploadOrdersClick(); });
    ChangeTransmitButton =
        TrackerButton(this, "ChangeTransmitButton", "Change Transmit Method", [this] { ChangeTransmitClick(); });
    UpdateOrderButton = TrackerButton(this, "UpdateOrderButton", "Update Order", [this] { UpdateOrderClick(); });
    // Starts disabled; SetButtons turns it on when the selected orders are all approved.
    UploadSelectedButton =
        TrackerButton(this, "UploadSelectedButton", "&Upload Selected", [this] { UploadSelectedClick(); }, false);
    auto& column = SetColumnLayout();
    column.Add(Tree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(UploadOrdersButton);
    buttons.Add(ChangeTransmitButton);
    buttons.Add(RefreshButton);
    buttons.Add(UpdateOrderButton);
    buttons.AddStretch();
    buttons.Add(DeleteButton);
    buttons.Add(UploadSelectedButton);
}

std::string TEDIFACTTrackerOrdersFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& order = static_cast<TEdifactOrderRecord&>(record);
    switch (column) {
    case 0: return order.GetOrderNumber();
    case 1: return DateText(order.GetDate());
    case 2:
        // The status numbers mean different things from list to list. Here 0 and 1 are "Needs
        // Approval" and "Approved", while the claims list uses 0 and 1 for other texts, so this
        // switch cannot be shared with it.
        switch (order.GetStatus()) {
        case 0: return Message(NeedsApproval);
        case 1: return Message(Approved);
        case 2: return Message(ErrorSending);
        default: return "";
        }
    case 3: return VendorName(order.GetVendorId());
    default: return "";
    }
}

// The first selected entry must belong to an order, that is have an order id above 0, or all three
// buttons go off. Updating opens one order and so needs a single selected row. Uploading needs
// status 1 throughout: statuses 1, 1 and 0 leave the button off.
void TEDIFACTTrackerOrdersFrame::SetButtons()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    const auto* first = selected.empty() ? nullptr : static_cast<TEdifactOrderRecord*>(selected.front());
    if (!first || first->GetOrderId() <= 0) {
        ChangeTransmitButton->SetEnabled(false);
        UpdateOrderButton->SetEnabled(false);
        UploadSelectedButton->SetEnabled(false);
        return;
    }
    ChangeTransmitButton->SetEnabled(true);
    UpdateOrderButton->SetEnabled(SelectedCount() == 1);
    bool approved = true;
    for (TEdifactTrackerRecord* r : selected) approved = approved && static_cast<TEdifactOrderRecord*>(r)->GetStatus() == 1;
    UploadSelectedButton->SetEnabled(approved);
}

// Uploads for the vendor as a whole; UploadSelectedClick names single orders instead.
void TEDIFACTTrackerOrdersFrame::UploadOrdersClick()
{
    RequestJob(kOrderTransmissionProgram, "-v " + std::to_string(vendorId_));
}

// For vendor 12 with orders 301 and 305 selected, the loop builds "-v 12 -o 301 305 " and the last
// space is then taken off. Entries without an order id are left out. The text ends in a space even
// when no id was added, so pop_back then leaves "-v 12 -o".
std::string TEDIFACTTrackerOrdersFrame::UploadSelectedArguments()
{
    std::string arguments = "-v " + std::to_string(vendorId_) + " -o ";
    for (TEdifactTrackerRecord* r : SelectedRecords())
        if (const int32_t id = static_cast<TEdifactOrderRecord*>(r)->GetOrderId(); id > 0)
            arguments += std::to_string(id) + " ";
    arguments.pop_back();
    return arguments;
}

void TEDIFACTTrackerOrdersFrame::UploadSelectedClick()
{
    RequestJob(kOrderTransmissionProgram, UploadSelectedArguments());
}

void TEDIFACTTrackerOrdersFrame::UpdateOrderClick()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    if (selected.empty() || !connection_) return;
    TAcqzPORequestForm::OpenOrderWindow(connection_, static_cast<TEdifactOrderRecord*>(selected.front())->GetOrderNumber(),
                                        2, 5001);
}

// Asks for the method once and applies it to every selected order in turn: fetch the order with a
// lock, change the one field, send the whole order back as an update. An order that cannot be
// fetched gets a message and the loop goes on, so part of the selection may be changed and part
// not. A negative method changes nothing, but the list is refreshed in that case too.
void TEDIFACTTrackerOrdersFrame::ChangeTransmitClick()
{
    const int method = TTransmitMethodChangeForm::ChooseMethod();
    if (method >= 0 && connection_) {
        for (TEdifactTrackerRecord* r : SelectedRecords()) {
            const int32_t orderId = static_cast<TEdifactOrderRecord*>(r)->GetOrderId();
            // order points into this search, so the search has to stay in scope until the request
            // has been sent.
            TAPISearchPtr search = LockedTermSearch(*connection_, "DEFAULT-ORDERS", 5012, orderId, kPurchaseOrderSyntax);
            auto* order = search->Failed() ? nullptr : dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
            if (!order) {
                ui::MessageDlg(Message(TransmitNotUpdated), ui::TMsgDlgType::mtInformation, ui::mbOK);
                continue;
            }
            order->TransmissionMethod = method;
            TXarAcqzModifyPORequest request(connection_);
            request.SetAction(kModifyOrderUpdate);
            request.SetOrderId(order->OrderId);
            request.SetOrder(order);
            std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
            // A diagnostic or an error is shown for the order at once; an accepted update is
            // silent.
            if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get()); added && added->HasDiagnostic())
                ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
            else if (auto* error = dynamic_cast<TXarError*>(reply.get()))
                ui::MessageDlg(error->GetText(), ui::TMsgDlgType::mtError, ui::mbOK);
        }
    }
    Refresh();
}

// An entry may stand for a real order or just for a line in the tracker. Real orders are deleted
// along with their entries after one question for the whole selection; when no selected entry has
// an order id above 0, the entries go without a question.
void TEDIFACTTrackerOrdersFrame::Delete()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    bool withOrders = false;
    for (TEdifactTrackerRecord* r : selected) withOrders = withOrders || static_cast<TEdifactOrderRecord*>(r)->GetOrderId() > 0;
    // No keeps everything, as it does for claims.
    if (withOrders && ui::MessageDlg(Message(ConfirmDelete), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
        // The records in selected are gone after this, so nothing may follow but the return.
        Refresh();
        return;
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (TEdifactTrackerRecord* r : selected) {
        auto* order = static_cast<TEdifactOrderRecord*>(r);
        TXarESEdifactOrdersDeleteRequest request(connection_);
        // An entry with order 301 and tracker id 9 sends both ids and asks for the order to be
        // deleted. One with order id 0 and tracker id 10 sends just the entry id.
        if (withOrders && order->GetOrderId() != 0) {
            request.SetOrderId(order->GetOrderId());
            request.SetDeleteOrder(true);
        }
        if (order->GetTrackerId() != 0) request.SetEntryId(order->GetTrackerId());
        SendEdifactDelete(request, *messages);
    }
    ShowOrFreeTrackerMessages(messages);
    Refresh();
}

// --- claims ---------------------------------------------------------------------

TEDIFACTTrackerClaimsFrame::TEDIFACTTrackerClaimsFrame(ui::TComponent* owner)
    : TEDIFACTTrackerList(owner, "EDIFACTTrackerClaimsFrame", "DEFAULT-EDICLAIM",
                          {{"Claim ID", 80}, {"Title/Issue", 260}, {"Date", 160}, {"Status", 120}, {"Vendor", 180}})
{
    Tree->SetName("ClaimsTree");
    // The texts are kept as named components, so that Message can look each one up before it is
    // shown.
    ErrorSending = new TMessageString(this, "ErrorSending", "Error Sending");
    NotTransmitted = new TMessageString(this, "NotTransmitted", "Not Transmitted");
    MissingRecord = new TMessageString(this, "MissingRecord", "Missing Record");
    ConfirmDelete = new TMessageString(this, "ConfirmDelete", "Do you really want to delete the selected claim(s)?");
    UploadClaimsButton =
        TrackerButton(this, "UploadClaimsButton", "Upload EDIFACT Claims", [this] { UploadClaimsClick(); });
    ChangeTransmitButton =
        TrackerButton(this, "ChangeTransmitButton", "Change Transmit Method", [this] { ChangeTransmitClick(); }, false);
    auto& column = SetColumnLayout();
    column.Add(Tree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(UploadClaimsButton);
    buttons.Add(ChangeTransmitButton);
    buttons.Add(RefreshButton);
    buttons.AddStretch();
    buttons.Add(DeleteButton);
}

std::string TEDIFACTTrackerClaimsFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& claim = static_cast<TEdifactClaimRecord&>(record);
    switch (column) {
    case 0: return std::to_string(claim.GetClaimId());
    // Title and issue share one column, with a space between them.
    case 1: return claim.GetTitle() + " " + claim.GetIssue();
    case 2: return DateText(claim.GetDate());
    case 3:
        switch (claim.GetStatus()) {
        case 0: return Message(NotTransmitted);
        case 1: return Message(ErrorSending);
        default: return "";
        }
    case 4: return VendorName(claim.GetVendorId());
    default: return "";
    }
}

// A diagnostic's text goes into the widest column, "Title/Issue". A row without any record says
// "Missing Record" under "Status" instead.
std::string TEDIFACTTrackerClaimsFrame::EmptyText(int column, const std::string* diagnostic)
{
    if (diagnostic) return column == 1 ? *diagnostic : "";
    return column == 3 ? Message(MissingRecord) : "";
}

// Only the first selected claim is looked at; it needs a claim id above 0.
void TEDIFACTTrackerClaimsFrame::SetButtons()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    ChangeTransmitButton->SetEnabled(!selected.empty() &&
                                     static_cast<TEdifactClaimRecord*>(selected.front())->GetClaimId() > 0);
}

void TEDIFACTTrackerClaimsFrame::UploadClaimsClick()
{
    // The list is refreshed before the messages show.
    RequestEdifactJob(connection_, kClaimTransmissionProgram, "-v " + std::to_string(vendorId_), [this] { Refresh(); });
}

// Works like the change for orders, but each claim is stored through a record manager that reports
// into one message form, shown after the loop. Claims that cannot be fetched are passed over and
// the others are still changed.
void TEDIFACTTrackerClaimsFrame::ChangeTransmitClick()
{
    const int method = TTransmitMethodChangeForm::ChooseMethod();
    if (method >= 0 && connection_) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        for (TEdifactTrackerRecord* r : SelectedRecords()) {
            const int32_t claimId = static_cast<TEdifactClaimRecord*>(r)->GetClaimId();
            TAPISearchPtr search =
                LockedTermSearch(*connection_, kSerialClaimDatabase, 5100, claimId, GRS1RecordSyntax);
            auto* claim = search->Failed() ? nullptr : dynamic_cast<TSerialClaimRecord*>(search->FindRecord(1));
            if (!claim) continue;
            // claim still belongs to its search, which is why the update is made within the same
            // pass of the loop.
            claim->SetTransmitMethod(method);
            TSimpleRecordManager manager(SearchConnectionOf(*connection_), kSerialClaimDatabase,
                                         messages->GetReporter());
            manager.UpdateRecord(claim);
        }
        ShowOrFreeTrackerMessages(messages);
    }
    Refresh();
}

// As for orders, one claim id above 0 in the selection is enough to bring up the question, and any
// answer but Yes leaves the claims alone.
void TEDIFACTTrackerClaimsFrame::Delete()
{
    const std::vector<TEdifactTrackerRecord*> selected = SelectedRecords();
    bool withClaims = false;
    for (TEdifactTrackerRecord* r : selected) withClaims = withClaims || static_cast<TEdifactClaimRecord*>(r)->GetClaimId() > 0;
    if (withClaims && ui::MessageDlg(Message(ConfirmDelete), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
        Refresh();
        return;
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (TEdifactTrackerRecord* r : selected) {
        auto* claim = static_cast<TEdifactClaimRecord*>(r);
        TXarESEdifactClaimsDeleteRequest request(connection_);
        // Unlike an order, a claim is sent with one id only: claim 88 with tracker id 5 sends 88
        // and the delete flag, and an entry with claim id 0 and tracker id 6 sends 6.
        if (claim->GetClaimId() != 0) {
            request.SetClaimId(claim->GetClaimId());
            request.SetDeleteClaim(true);
        } else {
            request.SetEntryId(claim->GetTrackerId());
        }
        SendEdifactDelete(request, *messages);
    }
    ShowOrFreeTrackerMessages(messages);
    Refresh();
}

// --- MARC orders and order responses ------------------------------------------------

TEDIFACTTrackerResponseList::TEDIFACTTrackerResponseList(ui::TComponent* owner, const char* name,
                                                         const char* database, const char* download)
    : TEDIFACTTrackerList(owner, name, database,
                          {{"PO ID", 110}, {"Line #", 60}, {"Title", 220}, {"Date", 140}, {"Status", 130},
                           {"Vendor", 160}, {"Filename", 150}}),
      download_(download)
{
    MissingRecord = new TMessageString(this, "MissingRecord", "Missing Record");
    // The click does nothing yet. The MARC order and order response constructors each assign their
    // own handler, because they name the order in different ways.
    UpdateOrderButton = TrackerButton(this, "UpdateOrderButton", "Update Order", [] {}, false);
    InvoiceButton = TrackerButton(this, "InvoiceButton", "Invoice", [this] { InvoiceClick(); }, false);
    ReceiveButton = TrackerButton(this, "ReceiveButton", "Receive", [this] { ReceiveClick(); }, false);
    DownloadButton = TrackerButton(this, "DownloadButton", "Download", [this] { DownloadClick(); });
    DeleteOptionsGroup = new ui::TGroupBox(this);
    DeleteOptionsGroup->SetName("DeleteOptionsGroup");
    DeleteOptionsGroup->SetCaption("Delete Options");
    // Created here because both lists have it, but placed by the derived constructors, which
    // decide what else stands in the group.
    FTPFileCheckBox = new ui::TCheckBox(DeleteOptionsGroup);
    FTPFileCheckBox->SetName("FTPFileCheckBox");
    FTPFileCheckBox->SetCaption("FTP File");
    auto* line = new ui::TMenuItem(this);
    line->SetName("BibMenuSeparator");
    line->SetCaption("-");
    // The new items join the popup that the base list has already given to the tree, below the
    // item it put there.
    WhatsThisMenu->GetItems()->Add(line);
    BibliographicRecordItem = new ui::TMenuItem(this);
    BibliographicRecordItem->SetName("BibliographicRecordItem");
    BibliographicRecordItem->SetCaption("Bibliographic Record");
    BibliographicRecordItem->OnClick = [this](ui::TObject*) { BibliographicRecordClick(); };
    WhatsThisMenu->GetItems()->Add(BibliographicRecordItem);
    // Runs each time the popup opens, so the item is judged by the entry selected at that moment.
    // Without an entry it is turned off.
    WhatsThisMenu->OnPopup = [this](ui::TObject*) {
        TEdifactTrackerRecord* entry = SelectedEntry();
        if (!entry)
            BibliographicRecordItem->SetEnabled(false);
        else if (BibIdOf(*entry) != -1)
            BibliographicRecordItem->SetEnabled(true);
    };
}

// Derived constructors call this last, when all their buttons exist. The given buttons stand on
// the left in the order passed; the delete options and Delete stand on the right.
void TEDIFACTTrackerResponseList::Arrange(const std::vector<ui::TControl*>& buttons)
{
    auto& column = SetColumnLayout();
    column.Add(Tree, 1);
    auto& row = column.AddRow();
    for (ui::TControl* button : buttons) row.Add(button);
    row.AddStretch();
    row.Add(DeleteOptionsGroup);
    row.Add(DeleteButton);
}

// Looks at the first selected node alone. That differs from the front of SelectedRecords, which
// skips rows without a record: if the first of two selected rows is a diagnostic, this gives null
// although the second row has an entry.
TEdifactTrackerRecord* TEDIFACTTrackerResponseList::SelectedEntry()
{
    const std::vector<ui::TVirtualNode*> nodes = Tree->GetSelectedNodes();
    if (nodes.empty()) return nullptr;
    const int row = nodes.front()->Data.has_value() && std::any_cast<int>(&nodes.front()->Data)
                        ? *std::any_cast<int>(&nodes.front()->Data)
                        : -1;
    return RecordAt(row);
}

// A diagnostic is shown in the "Title" column, and a missing record is noted in the first column.
std::string TEDIFACTTrackerResponseList::EmptyText(int column, const std::string* diagnostic)
{
    if (diagnostic) return column == 2 ? *diagnostic : "";
    return column == 0 ? Message(MissingRecord) : "";
}

void TEDIFACTTrackerResponseList::InvoiceClick()
{
    TEdifactTrackerRecord* entry = SelectedEntry();
    if (entry && connection_) TAcqzInvoiceRequestForm::OpenForOrder(connection_, std::to_string(OrderIdOf(*entry)));
}

void TEDIFACTTrackerResponseList::ReceiveClick()
{
    TEdifactTrackerRecord* entry = SelectedEntry();
    // Receiving needs the line as well as the order, since an entry stands for one line of an
    // order.
    if (entry && connection_)
        TAcqzReceiptsRequestForm::OpenByPOId(connection_, std::to_string(OrderIdOf(*entry)), 0, LineOf(*entry));
}

// download_ is the program that the derived constructor passed in, which makes one handler do for
// both lists.
void TEDIFACTTrackerResponseList::DownloadClick() { RequestJob(download_, "-v " + std::to_string(vendorId_)); }

void TEDIFACTTrackerResponseList::BibliographicRecordClick()
{
    TEdifactTrackerRecord* entry = SelectedEntry();
    if (!entry || !connection_) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, 12101, std::to_string(BibIdOf(*entry)));
    search->SetSearchKind(3);
    // The search is moved into the manager and cannot be used here afterwards. The manager is kept
    // in a member so that it lives on after the click; another click puts a new one in its place.
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
    bibManager_->ShowResults(true);
}

// MARC orders.

TEDIFACTTrackerMARCOrdersFrame::TEDIFACTTrackerMARCOrdersFrame(ui::TComponent* owner)
    : TEDIFACTTrackerResponseFrame(owner, "EDIFACTTrackerMARCOrdersFrame", "DEFAULT-EDIMARCORDER", kMARCRetrievalProgram)
{
    Tree->SetName("MARCOrdersTree");
    NeedsApproval = new TMessageString(this, "NeedsApproval", "Needs Approval");
    Approved = new TMessageString(this, "Approved", "Approved");
    Ordered = new TMessageString(this, "Ordered", "Ordered");
    CreatedWithErrors = new TMessageString(this, "CreatedWithErrors", "Created with errors");
    CreationFailed = new TMessageString(this, "CreationFailed", "Failed");
    BibInErrorState = new TMessageString(this, "BibInErrorState", "Unavailable. Error in bibliographic record.");
    BibDeleted = new TMessageString(this, "BibDeleted", "Deleted Bib");
    // Fills the click that the shared constructor left empty.
    UpdateOrderButton->OnClick = [this](ui::TObject*) { UpdateOrderClick(); };
    const auto box = [this](const char* name, const char* caption) {
        auto* check = new ui::TCheckBox(DeleteOptionsGroup);
        check->SetName(name);
        check->SetCaption(caption);
        return check;
    };
    OrderLineCheckBox = box("OrderLineCheckBox", "Order Line");
    CancelOrderLineCheckBox = box("CancelOrderLineCheckBox", "Cancel Order Line");
    BibCheckBox = box("BibCheckBox", "Bib");
    auto& options = DeleteOptionsGroup->SetRowLayout();
    // This order is the order on screen. FTPFileCheckBox comes from the shared constructor and is
    // placed only now.
    for (ui::TCheckBox* check : {OrderLineCheckBox, CancelOrderLineCheckBox, BibCheckBox, FTPFileCheckBox})
        options.Add(check);
    Arrange({RefreshButton, UpdateOrderButton, InvoiceButton, ReceiveButton, DownloadButton});
}

std::string TEDIFACTTrackerMARCOrdersFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& entry = static_cast<TEdifactMARCOrderRecord&>(record);
    switch (column) {
    case 2:
        // The order of the tests matters: error code 24 is reported whatever the bib id is, a bib
        // id of -1 then reads as deleted, and only what is left shows its title.
        if (entry.GetErrorCode() == 24) return Message(BibInErrorState);
        if (entry.GetBibId() == -1) return GetFrameMessage(this, BibDeleted->GetCaption());
        return entry.GetTitle();
    case 4: {
        const TMessageString* texts[] = {NeedsApproval, Approved, Ordered, CreatedWithErrors, CreationFailed};
        const int32_t status = entry.GetStatus();
        // The status is tested before it is used as an index, because the table has entries for 0
        // to 4 only.
        return status >= 0 && status <= 4 ? Message(texts[status]) : "";
    }
    default: return SharedText(entry, column);
    }
}

// An error code of -1 means no error, and whatever description the entry holds is then not shown.
std::string TEDIFACTTrackerMARCOrdersFrame::Description(TEdifactTrackerRecord& record)
{
    auto& entry = static_cast<TEdifactMARCOrderRecord&>(record);
    return entry.GetErrorCode() == -1 ? "" : entry.GetErrorDescription();
}

// The first selected entry decides. Without one the order buttons go off; an entry without an
// order leaves just the delete options that can apply to it; otherwise the order's status chooses.
// Buttons that open a window for one order also need a single selected row.
void TEDIFACTTrackerMARCOrdersFrame::SetButtons()
{
    // The cast leaves a null pointer null, so the test below still catches an empty selection.
    auto* entry = static_cast<TEdifactMARCOrderRecord*>(SelectedEntry());
    const bool one = SelectedCount() == 1;
    // Unticks as well as disables, since Delete sends the ticks without looking at the enabled
    // state.
    const auto clear = [](ui::TCheckBox* box) {
        box->SetChecked(false);
        box->SetEnabled(false);
    };
    if (!entry) {
        UpdateOrderButton->SetEnabled(false);
        InvoiceButton->SetEnabled(false);
        ReceiveButton->SetEnabled(false);
        return;
    }
    if (entry->GetOrderId() <= 0) {
        UpdateOrderButton->SetEnabled(false);
        InvoiceButton->SetEnabled(false);
        ReceiveButton->SetEnabled(false);
        clear(OrderLineCheckBox);
        clear(CancelOrderLineCheckBox);
        // No order was made from this entry. With a bib id such as 55, the record can be ticked
        // and the file cannot. With bib id -1 and a file name, it is the other way round, and with
        // neither, nothing can be ticked.
        const bool bib = entry->GetBibId() != -1;
        BibCheckBox->SetEnabled(bib);
        if (!bib) BibCheckBox->SetChecked(false);
        if (!bib && !entry->GetFileName().empty())
            FTPFileCheckBox->SetEnabled(true);
        else
            clear(FTPFileCheckBox);
        return;
    }
    switch (entry->GetStatus()) {
    case 0:
    case 1:
        // Not yet ordered, so the line can be deleted but there is nothing to cancel, invoice or
        // receive.
        UpdateOrderButton->SetEnabled(one);
        InvoiceButton->SetEnabled(false);
        ReceiveButton->SetEnabled(false);
        OrderLineCheckBox->SetEnabled(true);
        clear(CancelOrderLineCheckBox);
        BibCheckBox->SetEnabled(true);
        clear(FTPFileCheckBox);
        break;
    case 2:
        // Once ordered, the line can be cancelled but no longer deleted. This is the one status
        // that allows invoicing and receiving.
        UpdateOrderButton->SetEnabled(one);
        InvoiceButton->SetEnabled(one);
        ReceiveButton->SetEnabled(one);
        clear(OrderLineCheckBox);
        CancelOrderLineCheckBox->SetEnabled(true);
        BibCheckBox->SetEnabled(true);
        clear(FTPFileCheckBox);
        break;
    case 3:
        UpdateOrderButton->SetEnabled(one);
        InvoiceButton->SetEnabled(false);
        ReceiveButton->SetEnabled(false);
        OrderLineCheckBox->SetEnabled(true);
        clear(CancelOrderLineCheckBox);
        BibCheckBox->SetEnabled(true);
        // Created with errors: among the entries that have an order, only these may have their
        // file deleted too.
        FTPFileCheckBox->SetEnabled(true);
        break;
    default: break;
    }
}

void TEDIFACTTrackerMARCOrdersFrame::UpdateOrderClick()
{
    auto* entry = static_cast<TEdifactMARCOrderRecord*>(SelectedEntry());
    if (entry && connection_) TAcqzPORequestForm::OpenOrderWindow(connection_, entry->GetOrderNumber(), 2, 5001);
}

// Each entry is sent once as ticked and, if the user agrees, a second time with the bib delete
// forced. The ticks apply to the whole selection. Messages worth showing are gathered in one form
// and shown after the last entry.
void TEDIFACTTrackerMARCOrdersFrame::Delete()
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (TEdifactTrackerRecord* r : SelectedRecords()) {
        auto* entry = static_cast<TEdifactMARCOrderRecord*>(r);
        TXarESEdifactOrderRequestDeleteRequest request(connection_);
        // Both setters get the tracker id; the one used tells the server whether the entry has an
        // order.
        if (entry->GetOrderId() != 0)
            request.SetOrderEntryId(entry->GetTrackerId());
        else
            request.SetEntryId(entry->GetTrackerId());
        request.SetDeleteOrderLine(OrderLineCheckBox->GetChecked());
        request.SetCancelOrderLine(CancelOrderLineCheckBox->GetChecked());
        request.SetDeleteBib(BibCheckBox->GetChecked());
        request.SetDeleteFile(FTPFileCheckBox->GetChecked());
        // The first answer decides: a record another order uses is deleted only after a Yes.
        std::vector<std::pair<int, std::string>> first;
        // The first try reports into a form of its own, so that its texts can still be dropped or
        // copied once the user has answered. It has no owner and ends with this pass of the loop.
        TMsgDispForm collected(nullptr);
        SendEdifactDelete(request, collected, &first);
        bool yes = false;
        // The question comes up for each such diagnostic until one is answered with Yes; No and
        // Cancel are treated alike.
        for (const auto& [condition, text] : first)
            if (condition == 15804) {
                const ui::TModalResult answer =
                    ui::MessageDlg(GetDiagnosticMessage("Diagnostic15804"), ui::TMsgDlgType::mtWarning, ui::mbYesNoCancel);
                if (answer == ui::mrYes) {
                    yes = true;
                    break;
                }
            }
        // After a Yes the same request goes out again with the force flag, and the texts of the
        // first try are dropped. After a No with 15804 as the sole diagnostic nothing is added, as
        // the user has just seen the question. In the remaining cases the first texts are copied:
        // 15804 together with another diagnostic, answered with No, shows both.
        if (yes) {
            request.SetForceBibDelete(true);
            SendEdifactDelete(request, *messages);
        } else if (!(first.size() == 1 && first.front().first == 15804)) {
            for (const std::string& line : collected.GetMessages()) messages->AddMessage(line);
        }
    }
    ShowOrFreeTrackerMessages(messages);
    Refresh();
}

// Order responses.

TEDITrackerOrderResponsesFrame::TEDITrackerOrderResponsesFrame(ui::TComponent* owner)
    : TEDIFACTTrackerResponseFrame(owner, "EDITrackerOrderResponsesFrame", "DEFAULT-EDIORDERRESPONSE",
                                  kOrderResponseProgram)
{
    Tree->SetName("OrderResponsesTree");
    Rejected = new TMessageString(this, "Rejected", "Rejected");
    Canceled = new TMessageString(this, "Canceled", "Canceled");
    ChangeRequested = new TMessageString(this, "ChangeRequested", "Change Requested");
    Accepted = new TMessageString(this, "Accepted", "Accepted");
    CreationFailed = new TMessageString(this, "CreationFailed", "Failed");
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"QuantityDispatched", "Quantity Dispatched"},
                                                                    {"QuantityDispatchedToDate", "Total Quantity Dispatched"},
                                                                    {"DispatchDate", "Dispatch Date"},
                                                                    {"ExpectedAvailableDate", "Expected Availability Date"},
                                                                    {"OnHandQuantity", "Quantity On Hand"},
                                                                    {"OrderedQuantity", "Quantity Ordered"},
                                                                    {"BackorderQuantity", "Quantity Backordered"},
                                                                    {"CanceledQuantity", "Quantity Canceled"},
                                                                    {"Note", "Note"}})
        new TMessageString(this, name, caption);
    UpdateOrderButton->OnClick = [this](ui::TObject*) { UpdateOrderClick(); };
    CancelButton = TrackerButton(this, "CancelButton", "Cancel", [this] { CancelClick(); }, false);
    // Starts off; SetButtons allows it only for entries that have no order.
    FTPFileCheckBox->SetEnabled(false);
    DeleteOptionsGroup->SetRowLayout().Add(FTPFileCheckBox);
    Arrange({RefreshButton, UpdateOrderButton, InvoiceButton, ReceiveButton, DownloadButton, CancelButton});
}

std::string TEDITrackerOrderResponsesFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& entry = static_cast<TEdifactOrderResponseRecord&>(record);
    switch (column) {
    case 2: return entry.GetTitle();
    case 4: {
        // The order of this table is the meaning of the status in this list, 0 for "Rejected" up
        // to 4 for "Failed". It differs from the MARC order table, and the range test keeps other
        // values from reading past its end.
        const TMessageString* texts[] = {Rejected, Canceled, ChangeRequested, Accepted, CreationFailed};
        const int32_t status = entry.GetStatus();
        return status >= 0 && status <= 4 ? GetFrameMessage(this, texts[status]->GetCaption()) : "";
    }
    default: return SharedText(entry, column);
    }
}

// Builds the memo text from the values the response really carries. A quantity of -1 and a date of
// 0 mean not given and make no line, whereas a quantity of 0 does: "Quantity Dispatched 0". Each
// note gets a line of its own, and an error description, if any, comes last.
std::vector<std::string> TEDITrackerOrderResponsesFrame::DescriptionLines(TEdifactOrderResponseRecord& entry)
{
    std::vector<std::string> lines;
    const auto caption = [this](const char* name) {
        // FindComponent gives a plain component, so the cast also covers a name that belongs to
        // something other than a message.
        auto* message = dynamic_cast<TMessageString*>(FindComponent(name));
        return message ? GetFrameMessage(this, message->GetCaption()) : std::string(name);
    };
    const auto quantity = [&](const char* name, int32_t value) {
        if (value != -1) lines.push_back(caption(name) + " " + std::to_string(value));
    };
    const auto date = [&](const char* name, double value) {
        if (value != 0) lines.push_back(caption(name) + " " + DateText(value));
    };
    quantity("QuantityDispatched", entry.GetQuantityDispatched());
    quantity("QuantityDispatchedToDate", entry.GetTotalQuantityDispatched());
    date("DispatchDate", entry.GetDispatchDate());
    date("ExpectedAvailableDate", entry.GetExpectedAvailabilityDate());
    quantity("OnHandQuantity", entry.GetQuantityOnHand());
    quantity("OrderedQuantity", entry.GetQuantityOrdered());
    quantity("BackorderQuantity", entry.GetQuantityBackordered());
    quantity("CanceledQuantity", entry.GetQuantityCanceled());
    for (const std::string& note : entry.GetNotes()) lines.push_back(caption("Note") + ": " + note);
    if (entry.GetErrorCode() != -1) lines.push_back(entry.GetErrorDescription());
    return lines;
}

// The line break goes in front of every line but the first, so the text does not end in one. No
// lines give an empty text.
std::string TEDITrackerOrderResponsesFrame::Description(TEdifactTrackerRecord& record)
{
    std::string text;
    for (const std::string& line : DescriptionLines(static_cast<TEdifactOrderResponseRecord&>(record)))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// An entry without an order can be followed nowhere, so the four buttons go off and only its file
// may be ticked for deletion. With an order the file option is off, and the buttons need a single
// selected row.
void TEDITrackerOrderResponsesFrame::SetButtons()
{
    auto* entry = static_cast<TEdifactOrderResponseRecord*>(SelectedEntry());
    ui::TButton* const buttons[] = {UpdateOrderButton, CancelButton, InvoiceButton, ReceiveButton};
    if (!entry || entry->GetOrderId() <= 0) {
        for (ui::TButton* b : buttons) b->SetEnabled(false);
        FTPFileCheckBox->SetEnabled(entry != nullptr);
        return;
    }
    if (entry->GetStatus() < 0 || entry->GetStatus() > 3) return;
    for (ui::TButton* b : buttons) b->SetEnabled(SelectedCount() == 1);
    FTPFileCheckBox->SetEnabled(false);
}

void TEDITrackerOrderResponsesFrame::UpdateOrderClick()
{
    auto* entry = static_cast<TEdifactOrderResponseRecord*>(SelectedEntry());
    if (entry && connection_) TAcqzPORequestForm::OpenOrderWindow(connection_, std::to_string(entry->GetOrderId()), 2, 5001);
}

// Opens the order window as UpdateOrderClick does, with 6 in place of 2 as the third argument. No
// cancel request is sent from here.
void TEDITrackerOrderResponsesFrame::CancelClick()
{
    auto* entry = static_cast<TEdifactOrderResponseRecord*>(SelectedEntry());
    if (entry && connection_) TAcqzPORequestForm::OpenOrderWindow(connection_, std::to_string(entry->GetOrderId()), 6, 5001);
}

void TEDITrackerOrderResponsesFrame::Delete()
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (TEdifactTrackerRecord* r : SelectedRecords()) {
        auto* entry = static_cast<TEdifactOrderResponseRecord*>(r);
        TXarESEdifactOrderResponseDeleteRequest request(connection_);
        // An entry that belongs to an order is named by its matched entry id, one without an order
        // by its tracker id.
        if (entry->GetOrderId() != 0)
            request.SetMatchedEntryId(entry->GetMatchedEntryId());
        else
            request.SetEntryId(entry->GetTrackerId());
        request.SetDeleteFile(FTPFileCheckBox->GetChecked());
        SendEdifactDelete(request, *messages);
    }
    ShowOrFreeTrackerMessages(messages);
    Refresh();
}

// --- the window -----------------------------------------------------------------

TEDIFACTTrackerForm::TEDIFACTTrackerForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetCaption("EDIFACT Tracker");
    // The plain caption is kept aside because Open adds the vendor's name to it.
    designCaption_ = GetCaption();
    // Paired with RemoveOpenClaimWindow in the destructor, so that no entry for a freed window
    // stays behind.
    AddOpenClaimWindow("TEDIFACTTrackerForm", this);
    SetWidth(900);
    SetHeight(560);
    ErrorLogPageControl = new ui::TPageControl(this);
    ErrorLogPageControl->SetName("ErrorLogPageControl");
    // The sheets become pages in the order of these calls, which the lists below have to follow.
    const auto tab = [this](const char* name, const char* caption) {
        auto* sheet = new ui::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetCaption(caption);
        sheet->SetPageControl(ErrorLogPageControl);
        return sheet;
    };
    InvoicesTab = tab("InvoicesTab", "Invoices");
    OrdersTab = tab("OrdersTab", "Orders");
    PrintOrdersTab = tab("PrintOrdersTab", "Print Orders");
    MARCOrdersTab = tab("MARCOrdersTab", "MARC Order/Requests");
    OrderResponsesTab = tab("OrderResponsesTab", "Order Responses");
    ClaimsTab = tab("ClaimsTab", "Claims");
    ClaimsPrintTab = tab("ClaimsPrintTab", "Claims Print");
    // lists_ must have the same order as the tabs, since ActiveList uses the page index as an
    // index into it: Invoices is 0, Print Orders 2 and Claims Print 6. A new tab has to go in at
    // the same place in both series of calls.
    const auto place = [this](ui::TTabSheet* sheet, TEDIFACTTrackerList* list) {
        sheet->SetColumnLayout().Add(list, 1);
        lists_.push_back(list);
        return list;
    };
    // place returns the pointer it was given, only as the base type, so casting back to the class
    // just built is valid.
    InvoiceList = static_cast<TEDIFACTTrackerInvoicesList*>(place(InvoicesTab, new TEDIFACTTrackerInvoicesList(InvoicesTab)));
    OrdersFrame = static_cast<TEDIFACTTrackerOrdersFrame*>(place(OrdersTab, new TEDIFACTTrackerOrdersFrame(OrdersTab)));
    PrintFrame = static_cast<TEDIFACTTrackerPrintFrame*>(place(PrintOrdersTab, new TEDIFACTTrackerPrintFrame(PrintOrdersTab)));
    MARCOrdersFrame = static_cast<TEDIFACTTrackerMARCOrdersFrame*>(
        place(MARCOrdersTab, new TEDIFACTTrackerMARCOrdersFrame(MARCOrdersTab)));
    OrderResponsesFrame = static_cast<TEDITrackerOrderResponsesFrame*>(
        place(OrderResponsesTab, new TEDITrackerOrderResponsesFrame(OrderResponsesTab)));
    ClaimsFrame = static_cast<TEDIFACTTrackerClaimsFrame*>(place(ClaimsTab, new TEDIFACTTrackerClaimsFrame(ClaimsTab)));
    ClaimPrintFrame = static_cast<TEDIFACTTrackerClaimPrintFrame*>(
        place(ClaimsPrintTab, new TEDIFACTTrackerClaimPrintFrame(ClaimsPrintTab)));
    DiagnosticsMemo = new ui::TMemo(this);
    DiagnosticsMemo->SetName("DiagnosticsMemo");
    DiagnosticsMemo->SetReadOnly(true);
    DiagnosticsMemo->SetTabStop(false);
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](ui::TObject*) { Close(); };
    ErrorLogPageControl->OnChange = [this](ui::TObject*) { PageChange(); };

    auto& column = SetColumnLayout();
    column.Add(ErrorLogPageControl, 4);
    column.Add(DiagnosticsMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
    ErrorLogPageControl->SetActivePage(InvoicesTab);
    // The window is shown without a modal loop, so it frees itself on closing.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TEDIFACTTrackerForm::~TEDIFACTTrackerForm() { RemoveOpenClaimWindow(this); }

// Sets up the window in a fixed order: the record classes are registered and the connection and
// vendor id are stored before LoadActiveTab uses them. Only the active tab is loaded here; the
// others load when their page is chosen.
TEDIFACTTrackerForm* TEDIFACTTrackerForm::Open(TConnection* connection, int32_t vendorId)
{
    RegisterEdifactTrackerRecordClasses();
    auto* form = ui::Create<TEDIFACTTrackerForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->vendorId_ = vendorId;
    form->Show();
    std::string name;
    if (connection) {
        const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(
            TCirculationParameters(connection).GetInstitution());
        TVendorMatch match(vendorId);
        // A vendor that is not found leaves the name empty, and the window still opens, with a
        // caption that ends after the dash.
        if (const IVendorPtr vendor = vendors ? FirstMatch<IVendor>(vendors, match) : nullptr) name = vendor->GetName();
    }
    form->SetCaption(form->designCaption_ + " - " + name);
    form->LoadActiveTab();
    form->InvoiceList->Tree->SetFocus();
    return form;
}

// Page 2, for example, gives the third list placed. No active page gives null, which callers must
// expect.
TEDIFACTTrackerList* TEDIFACTTrackerForm::ActiveList() const
{
    const int index = ErrorLogPageControl->GetActivePageIndex();
    return index >= 0 && index < static_cast<int>(lists_.size()) ? lists_[static_cast<size_t>(index)] : nullptr;
}

void TEDIFACTTrackerForm::LoadActiveTab()
{
    // The lists share one memo, so each is handed it when its tab becomes active.
    if (TEDIFACTTrackerList* list = ActiveList()) list->Load(DiagnosticsMemo, GetConnection(), vendorId_);
    if (ActiveList() == InvoiceList) SetWindowState(ui::TWindowState::wsNormal);
}

void TEDIFACTTrackerForm::PageChange()
{
    // Emptied before loading, because the memo still describes an entry of the page just left, and
    // because Load may write "No Records Found" into it.
    DiagnosticsMemo->SetText("");
    LoadActiveTab();
}

// --- the print queues ---------------------------------------------------------------
int TEDIOrderPrinter::AddOrder(int32_t orderId)
{
    // The result is the order's position in the queue, 0 for the first. An id added twice is kept
    // twice.
    ids_.push_back(orderId);
    return static_cast<int>(ids_.size()) - 1;
}

// Fetches each queued order with its vendor, hands them all to SendOrderLetters in one call, and
// returns the ids that went into it. An order is left out when it or its vendor cannot be read: of
// ids 301, 302 and 303 with the vendor of 302 missing, 301 and 303 come back. The caller takes
// just the returned ids off the queue.
std::vector<int32_t> TEDIOrderPrinter::Print()
{
    // Without a way to print, nothing was printed.
    if (!connection_ || !GetRecordOutput()) return {};
    std::vector<TPartialPtr<TXarRecAcqzPO>> orders;
    std::vector<int32_t> printed;
    const auto sink = std::make_shared<TMessageSink>();
    for (const int32_t id : ids_) {
        TPartialPtr<TXarRecAcqzPO> order;
        try {
            TAPISearchPtr search =
                TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT-ORDERS", 1, 5012, std::to_string(id));
            search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
            search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
            search->Execute();
            if (search->Failed() || !dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1))) continue;
            // The record is taken out of the search because it has to outlive it. The type was
            // proven by the test before, so the plain cast is enough.
            TPartialPtr<TXarRecord> taken = search->ExtractRecord(1);
            order.reset(static_cast<TXarRecAcqzPO*>(taken.release()));
        } catch (const std::exception&) {
            // A search that throws costs this order alone; the others are still printed.
            continue;
        }
        auto vendor = MakePartial<TVendorRecord>();
        // The new vendor record carries nothing but its id, which tells the manager what to open.
        vendor->SetVendorId(order->VendorId);
        TRecordManager manager(SearchConnectionOf(*connection_), std::move(vendor), sink);
        manager.OpenRecord();
        auto* opened = manager.GetState() == rsOpen ? dynamic_cast<TVendorRecord*>(manager.GetRecord()) : nullptr;
        if (!opened) continue;
        // The manager keeps its record; the order gets its own copy.
        order->SetVendorRecord(MakePartial<TVendorRecord>(GRS1RecordSyntax, *opened->GetRoot()->GetElementList(), nullptr));
        // Both lists grow together and only here, after every test, so printed names exactly the
        // orders that are handed over.
        orders.push_back(std::move(order));
        printed.push_back(id);
    }
    if (orders.empty()) return {};
    // The orders are given away with this call. A true answer means cancelled, and then no id is
    // returned, so nothing leaves the queue.
    const bool cancelled = SendOrderLetters(std::move(orders), connection_, 0, "", false, "");
    return cancelled ? std::vector<int32_t>{} : printed;
}


namespace {

// Starts disabled, like Delete in PrintQueueLayout, until a row is selected.
ui::TButton* PrintQueueButton(ui::TComponent* owner, std::function<void()> click)
{
    return TrackerButton(owner, "PrintButton", "&Print", std::move(click), false);
}

// Shared by both print lists. It takes the Print button as an argument, so that button has to be
// made first.
void PrintQueueLayout(TEDIFACTTrackerList& list, ui::TButton* print)
{
    list.DeleteButton->SetEnabled(false);
    auto& column = list.SetColumnLayout();
    column.Add(list.Tree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(list.RefreshButton);
    buttons.AddStretch();
    buttons.Add(list.DeleteButton);
    buttons.Add(print);
}

void PrintQueueError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// --- orders ---------------------------------------------------------------------

TEDIFACTTrackerPrintFrame::TEDIFACTTrackerPrintFrame(ui::TComponent* owner)
    : TEDIFACTTrackerList(owner, "EDIFACTTrackerPrintFrame", "DEFAULT-EDIPRINT",
                          {{"PO ID", 140}, {"Date", 160}, {"Vendor", 200}})
{
    Tree->SetName("PrintOrdersTree");
    PrintButton = PrintQueueButton(this, [this] { PrintClick(); });
    PrintQueueLayout(*this, PrintButton);
}

std::string TEDIFACTTrackerPrintFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& order = static_cast<TEdifactPrintOrderRecord&>(record);
    switch (column) {
    case 0: return order.GetOrderNumber();
    case 1: return DateText(order.GetDate());
    case 2: return VendorName(order.GetVendorId());
    default: return "";
    }
}

// A count of the selected rows is enough here, so no record is fetched.
void TEDIFACTTrackerPrintFrame::SetButtons()
{
    const bool any = SelectedCount() > 0;
    PrintButton->SetEnabled(any);
    DeleteButton->SetEnabled(any);
}

void TEDIFACTTrackerPrintFrame::PrintClick()
{
    TEDIOrderPrinter printer(connection_);
    for (TEdifactTrackerRecord* r : SelectedRecords())
        printer.AddOrder(static_cast<TEdifactPrintOrderRecord*>(r)->GetOrderId());
    // Only what was printed leaves the queue.
    const std::vector<int32_t> printed = printer.Print();
    if (!printed.empty()) SetOrdered(printed);
}

// Takes the selected orders off the queue through the same request that follows printing, without
// a question.
void TEDIFACTTrackerPrintFrame::Delete()
{
    std::vector<int32_t> ids;
    for (TEdifactTrackerRecord* r : SelectedRecords()) ids.push_back(static_cast<TEdifactPrintOrderRecord*>(r)->GetOrderId());
    if (!ids.empty()) SetOrdered(ids);
}

void TEDIFACTTrackerPrintFrame::SetOrdered(const std::vector<int32_t>& orderIds)
{
    if (!connection_) return;
    try {
        // pairs owns the data and list holds plain pointers to it for the request, so pairs must
        // live until the request has been sent.
        std::vector<std::unique_ptr<TXarOrdersToSetData>> pairs;
        std::vector<TXarOrdersToSetData*> list;
        for (const int32_t id : orderIds) {
            pairs.push_back(std::make_unique<TXarOrdersToSetData>(id, 0));
            list.push_back(pairs.back().get());
        }
        TXarSetOrderedPORequest request(connection_, 2, list);
        std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get())) {
            // The list is refreshed only when the server accepts; after an error the rows and the
            // selection stay, so the user can try again.
            if (added->Succeeded())
                Refresh();
            else
                PrintQueueError(added->GetDiagnosticText());
        } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            PrintQueueError(error->GetText());
        } else {
            // Covers a reply of an unexpected class and no reply at all, which is shown as "nil".
            PrintQueueError("Send order received invalid PDU: " + (reply ? reply->ClassName() : std::string("nil")));
        }
    } catch (const std::exception& e) {
        PrintQueueError(DescribeException(e));
    }
}

// --- claims ---------------------------------------------------------------------

TEDIFACTTrackerClaimPrintFrame::TEDIFACTTrackerClaimPrintFrame(ui::TComponent* owner)
    : TEDIFACTTrackerList(owner, "EDIFACTTrackerClaimPrintFrame", "DEFAULT-EDIPRINTCLAIM",
                          {{"Claim ID", 80}, {"Title/Issue", 260}, {"Date", 160}, {"Vendor", 180}})
{
    Tree->SetName("ClaimPrintTree");
    PrintOk = new TMessageString(this, "PrintOk", "vendors were queued for printing. Did all letters print OK?");
    LettersTo = new TMessageString(this, "LettersTo", "Letters To");
    CheckPrinter = new TMessageString(this, "CheckPrinter",
                                      "Please check the status of your printer and try again. Report to the "
                                      "administrator in case of repeated failure.");
    NoClaimsToTransmit = new TMessageString(this, "NoClaimsToTransmit", "There are no outstanding claims to transmit.");
    PrintButton = PrintQueueButton(this, [this] { PrintClick(); });
    PrintQueueLayout(*this, PrintButton);
}

std::string TEDIFACTTrackerClaimPrintFrame::RecordText(TEdifactTrackerRecord& record, int column)
{
    auto& claim = static_cast<TEdifactPrintClaimRecord&>(record);
    switch (column) {
    case 0: return std::to_string(claim.GetClaimId());
    case 1: return claim.GetTitle() + " " + claim.GetIssue();
    case 2: return DateText(claim.GetDate());
    case 3: return VendorName(claim.GetVendorId());
    default: return "";
    }
}

void TEDIFACTTrackerClaimPrintFrame::SetButtons()
{
    const bool any = SelectedCount() > 0;
    PrintButton->SetEnabled(any);
    DeleteButton->SetEnabled(any);
}

// Reads the full claim behind each selected entry. Claims that cannot be read are left out, so the
// result may be shorter than the selection, and without a connection it is empty. The claims are
// taken out of their searches and belong to the caller.
std::vector<TPartialPtr<TSerialClaimRecord>> TEDIFACTTrackerClaimPrintFrame::FetchClaims(bool withLock)
{
    std::vector<TPartialPtr<TSerialClaimRecord>> claims;
    if (!connection_) return claims;
    for (TEdifactTrackerRecord* r : SelectedRecords()) {
        const int32_t id = static_cast<TEdifactPrintClaimRecord*>(r)->GetClaimId();
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), kSerialClaimDatabase, 1, 5100, std::to_string(id));
        // Added before Execute, as in LockedTermSearch, because the attribute goes out with the
        // search.
        if (withLock) search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->Failed() || !dynamic_cast<TSerialClaimRecord*>(search->FindRecord(1))) continue;
        TPartialPtr<TXarRecord> taken = search->ExtractRecord(1);
        claims.emplace_back(static_cast<TSerialClaimRecord*>(taken.release()));
    }
    return claims;
}

// Prints the letters and then asks whether they came out. Yes runs Delete, which reads the same
// selection again with locks and marks the claims; any other answer shows the printer hint and
// leaves the queue as it is. No refresh may come before the question, or the selection that Delete
// needs would be lost.
void TEDIFACTTrackerClaimPrintFrame::PrintClick()
{
    if (SelectedCount() == 0) return;
    // Printing changes nothing on the server: the claims are read unlocked.
    std::vector<TPartialPtr<TSerialClaimRecord>> claims = FetchClaims(false);
    if (claims.empty()) {
        ui::MessageDlg(Message(NoClaimsToTransmit), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    std::set<int32_t> vendors;
    // The data set owns its claims: copies of the fetched ones.
    std::vector<std::unique_ptr<TObject>> held;
    for (auto& claim : claims) {
        // A set, so that several claims for one vendor count once.
        vendors.insert(claim->GetVendorId());
        held.push_back(std::make_unique<TSerialClaimRecord>(GRS1RecordSyntax, *claim->GetRoot()->GetElementList(), nullptr));
    }
    if (const std::shared_ptr<IRecordOutput> output = GetRecordOutput())
        output->Print(std::make_shared<TExportSerialClaimRecords>(std::move(held), connection_), false);
    // Five claims for two vendors read "Letters To 2 vendors were queued for printing. Did all
    // letters print OK?"
    const std::string question = Message(LettersTo) + " " + std::to_string(vendors.size()) + " " + Message(PrintOk);
    if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        Delete();
    else
        ui::MessageDlg(Message(CheckPrinter), ui::TMsgDlgType::mtWarning, ui::mbOK);
}

// Serves both the Delete button and a Yes after printing. The claims are fetched anew with locks
// because they are changed and stored here; a claim that cannot be fetched stays as it is.
void TEDIFACTTrackerClaimPrintFrame::Delete()
{
    if (SelectedCount() == 0 || !connection_) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (auto& claim : FetchClaims(true)) {
        claim->SetStatus(3);
        TSimpleRecordManager manager(SearchConnectionOf(*connection_), kSerialClaimDatabase, messages->GetReporter());
        // Whatever the manager has to report goes into the shared message form, so one failed
        // claim does not keep the next from being stored.
        manager.UpdateRecord(claim.get());
    }
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
    Refresh();
}

}  // namespace halvex
