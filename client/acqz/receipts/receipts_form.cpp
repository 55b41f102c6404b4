/*
 * Shows the receipt of one purchase order as a tree of its lines, lets the user record what came
 * in and sends the result to the server. ShowReceipt works on its own copy, receipt_, and each
 * tree node holds an index into the lines of that copy. Expand, Express Receive and Distribution
 * change only this copy; SendModify sends it, or gives the receipt back unsaved. An add response
 * then reaches Answer, which closes the window, asks for the next receipt or goes on to invoices.
 * Mode and closing_ decide whether a close may go through or must first release the receipt.
 */
#include "client/acqz/receipts/receipts_form.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/receipts/expand_receipt_form.h"
#include "client/acqz/receipts/receipt_distribution_form.h"
#include "client/acqz/receipts/receipt_enter_tree.h"
#include "client/acqz/receipts/receipt_form_parts.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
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
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// This name is a lookup key for the message texts, so it has to stay as it is even if the class
// gets another name.
constexpr const char* kReceiptsUnit = "TAcqzReceiptsForm";
constexpr int kLineStatusParameter = 10002;
constexpr int kReceiptStatusParameter = 10004;
// UpdateLineButtons enables Express Receive when the line's status has this type.
constexpr int kReceiveStatusType = 5;

using receipt_parts::HasNotes;
using receipt_parts::Trimmed;

}  // namespace

// Each control is created with this form as owner, so the raw pointers are never deleted here. The
// names given to the form and its controls serve as text keys too: ShowReceipt looks up the
// caption of "CancelBtn" under "AcqzReceiptsForm".
TAcqzReceiptsForm::TAcqzReceiptsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzReceiptsForm");
    SetCaption("Receipts");
    SetPosition(TPosition::poScreenCenter);
    const auto label = [this](const char* name, const char* caption) { return receipt_parts::Label(this, name, caption); };
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        return receipt_parts::Button(this, name, caption, std::move(click));
    };
    POLabelsLabel = label("POLabelsLabel", "PO Number: ");
    POLabel = label("POLabel", "");
    VendorLabelsLabel = label("VendorLabelsLabel", "Vendor:");
    VendorLabel = label("VendorLabel", "");
    LineItemGroupBox = new TGroupBox(this);
    LineItemGroupBox->SetName("LineItemGroupBox");
    LineItemGroupBox->SetCaption("PO Line Items:");
    ExpandBtn = button("ExpandBtn", "Expand", [this] { ExpandBtnClick(); });
    ExpressBtn = button("ExpressBtn", "Express Receive", [this] { ExpressBtnClick(); });
    ItemReminderBtn = button("ItemReminderBtn", "Item Reminder", [this] { ItemReminderBtnClick(); });
    DistributionButton = button("DistributionButton", "Distribution", [this] { DistributionButtonClick(); });
    ViewNotesBtn = button("ViewNotesBtn", "View Notes", [this] { ViewNotesBtnClick(); });
    ReceiptsPopupMenu = new TPopupMenu(this);
    ReceiptsPopupMenu->SetName("ReceiptsPopupMenu");
    AddWhatsThisItem(*ReceiptsPopupMenu, this, "WhatsThisMenuItem");
    SearchAcquisitionsMenuItem = new TMenuItem(this);
    SearchAcquisitionsMenuItem->SetName("SearchAcquisitionsMenuItem");
    SearchAcquisitionsMenuItem->SetCaption("Search Acquisitions");
    // The module's own action, "Search Acquisitions".
    SearchAcquisitionsMenuItem->OnClick = [this](TObject*) {
        const TWindowRequest* action = TAcqModule::FindRequest("AcqSearchAction");
        if (!action) return;
        // The request is copied because the connection set on it belongs to this window, while the
        // module's request is shared.
        TWindowRequest request = *action;
        request.Connection = GetConnection();
        OpenModuleWindow(request);
    };
    ReceiptsPopupMenu->GetItems()->Add(SearchAcquisitionsMenuItem);
    SetPopupMenu(ReceiptsPopupMenu);
    LineItemTree = new TReceiptEnterTree(this);
    LineItemTree->SetName("LineItemTree");
    LineItemTree->SetRowSelect(true);
    LineItemTree->SetMultiSelect(true);
    // The place in this list is the column number that RowText and CompareRows get, so a column
    // added or moved here needs its col constant changed with it.
    for (const auto& [text, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Line", 40}, {"Notes", 45}, {"Vendor Title ID", 100}, {"STD No.", 100}, {"Title", 200},
             {"Location", 100}, {"Ordered", 60}, {"Received", 60}, {"PO Line Status", 100}, {"Condition", 90}})
        LineItemTree->AddColumn(text, width);
    // Texts are fetched from receipt_ when a row is drawn, so a change to a line needs only a
    // repaint, which RefreshTree asks for.
    LineItemTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        RowText(node, column, text);
    };
    LineItemTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return CompareRows(a, b, column);
    };
    LineItemTree->OnHeaderClick = [this](TObject*, int column) {
        // A second click on the same header turns the direction round, another header starts
        // ascending. The direction has to be worked out before sortColumn_ is overwritten, or each
        // click would look like a second one.
        sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
        sortColumn_ = column;
        LineItemTree->SortTree(column, sortAscending_ ? TSortDirection::sdAscending : TSortDirection::sdDescending);
    };
    LineItemTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { UpdateLineButtons(); };
    LineItemTree->OnClick = [this](TObject*) { UpdateLineButtons(); };
    LineItemTree->OnDblClick = [this](TObject*) { ExpandBtnClick(); };
    // Enter on a line expands it (Save stays the window's default elsewhere).
    LineItemTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        // Clearing the key marks it as handled; otherwise Enter could go on to Save, the window's
        // default button.
        key = 0;
        ExpandBtnClick();
    };
    SaveBtn = button("SaveBtn", "&Save", [this] { SaveBtnClick(); });
    SaveBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "&Cancel", [this] { CancelBtnClick(); });
    // OK runs the same code as Cancel. In view mode that means the choice under "When Closing..."
    // is stored and followed.
    OKBtn = button("OKBtn", "OK", [this] { CancelBtnClick(); });
    SavingRadioGroup = new TGroupBox(this);
    SavingRadioGroup->SetName("SavingRadioGroup");
    SavingRadioGroup->SetCaption("When Saving...");
    const auto radio = [this](const char* name, const char* caption) {
        auto* made = new TRadioButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        return made;
    };
    ExitRadioButton = radio("ExitRadioButton", "Exit This Window");
    RepeatRadioButton = radio("RepeatRadioButton", "Repeat This Function");
    InvoiceRadioButton = radio("InvoiceRadioButton", "Immediately Proceed To Invoices");
    ViewPONotesBtn = button("ViewPONotesBtn", "&View PO Notes", [this] { ViewPONotesBtnClick(); });
    ReminderBtn = button("ReminderBtn", "&Reminders", [this] { ReminderBtnClick(); });
    PrintAllButton = button("PrintAllButton", "Print All", [this] { PrintAllButtonClick(); });

    ItemsAreRequested = new TMessageString(this, "ItemsAreRequested", "The following item(s) have been requested.");
    ItemIsRequested = new TMessageString(this, "ItemIsRequested", "This item has been requested.");
    WhenClosing = new TMessageString(this, "WhenClosing", "When Closing...");
    LineNote = new TMessageString(this, "LineNote", "Priority line notes attached.");
    NoReceipts = new TMessageString(this, "NoReceipts", "There are no receipts to display.");
    BibDeleted = new TMessageString(this, "BibDeleted", "Deleted Bib");
    SelectLineItemToEdit =
        new TMessageString(this, "SelectLineItemToEdit", "You must first select the line item to set Item reminder");

    auto& column = SetColumnLayout();
    auto& header = column.AddRow();
    header.Add(POLabelsLabel);
    header.Add(POLabel, 1);
    header.Add(VendorLabelsLabel);
    header.Add(VendorLabel, 2);
    column.Add(LineItemGroupBox, 1);
    auto& group = LineItemGroupBox->SetColumnLayout();
    auto& lineButtons = group.AddRow();
    for (TControl* control : {static_cast<TControl*>(ExpandBtn), static_cast<TControl*>(ExpressBtn),
                              static_cast<TControl*>(ItemReminderBtn), static_cast<TControl*>(DistributionButton),
                              static_cast<TControl*>(ViewNotesBtn)})
        lineButtons.Add(control);
    lineButtons.AddStretch();
    group.Add(LineItemTree, 1);
    auto& bottom = column.AddRow();
    auto& saving = SavingRadioGroup->SetColumnLayout();
    saving.Add(ExitRadioButton);
    saving.Add(RepeatRadioButton);
    saving.Add(InvoiceRadioButton);
    bottom.Add(SavingRadioGroup);
    auto& side = bottom.AddColumn();
    auto& noteButtons = side.AddRow();
    noteButtons.Add(ViewPONotesBtn);
    noteButtons.Add(ReminderBtn);
    noteButtons.Add(PrintAllButton);
    side.AddStretch();
    auto& closeButtons = side.AddRow();
    closeButtons.AddStretch();
    closeButtons.Add(SaveBtn);
    closeButtons.Add(OKBtn);
    closeButtons.Add(CancelBtn);
    SetMinSize(900, 460);

    OnCloseQuery = [this](TObject*, bool& canClose) {
        // The receipt is the server's until it is saved or released.
        if (Mode != kAddUpdate || closing_) return;
        // The close is refused and becomes a Cancel, which releases the receipt. The answer to
        // that release closes the window itself, with closing_ set, and so passes the test above.
        canClose = false;
        CancelBtnClick();
    };
    // The window frees itself after closing, so whoever opened it must not delete it or keep using
    // its pointer.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    // Both stay off until there is something to show: ShowVendorNotes enables this one for header
    // notes, UpdateLineButtons the other for a line with distributed copies.
    ViewPONotesBtn->SetEnabled(false);
    DistributionButton->SetEnabled(false);
}

// The destructor is defined here because the records held by smart pointers have to be complete
// types where they are deleted.
TAcqzReceiptsForm::~TAcqzReceiptsForm() = default;

std::string TAcqzReceiptsForm::UnitText(const char* key, const char* english)
{
    return receipt_parts::UnitText(kReceiptsUnit, key, english);
}

void TAcqzReceiptsForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(LineItemTree);
}

// An order without a number goes by its id, so an empty PONumber with POId 512 gives "512".
// SearchPOForInvoice searches by this text too, so it is more than a caption.
std::string TAcqzReceiptsForm::POText() const
{
    if (!receipt_) return "";
    return receipt_->PONumber.empty() ? std::to_string(receipt_->POId) : receipt_->PONumber;
}

// Returns false after starting to close the window, so a caller has to return at once. Only a
// missing receipt_ fails; a receipt without lines passes and gives an empty tree.
bool TAcqzReceiptsForm::CheckReceipt()
{
    if (receipt_) return true;
    MessageDlg("Error: The receipt or its line item list is empty.", TMsgDlgType::mtError, mbOK);
    // Set before Close, so that OnCloseQuery lets the window go and does not try to release a
    // receipt that is not there.
    closing_ = true;
    Close();
    return false;
}

// The connection has to be set before this call. The order of the steps matters: the copy comes
// first because FindVendor needs its vendor id, and FindVendor comes before the receipt statuses
// because they need the vendor's institution. A lineFilter of -1 shows all lines, another value
// only the line with that number.
void TAcqzReceiptsForm::ShowReceipt(const TXarRecAcqzReceipt& receipt, int mode, int lineFilter)
{
    Mode = mode;
    LineFilter = lineFilter;
    // The window edits its own copy, so the caller's receipt stays as it was and need not outlive
    // the call.
    receipt_ = TXarRecAcqzReceipt::CreateCopy(&receipt);
    TConnection* connection = GetConnection();
    if (!lineStatuses_) lineStatuses_ = std::make_unique<TAcqzStatuses>(connection, -1, kLineStatusParameter);
    if (connection) {
        // The numbers are the ones StoreSaveChoice writes: 1 for repeat, 2 for invoices, and 0 or
        // anything else for exit. A new choice has to be added in both places.
        switch (TAcqzSaveOptions(connection->GetName(), connection->GetCirculationParameters().GetLocation())
                    .GetReceiptSaveOption()) {
        case 1:
            RepeatRadioButton->SetChecked(true);
            break;
        case 2:
            InvoiceRadioButton->SetChecked(true);
            break;
        default:
            ExitRadioButton->SetChecked(true);
            break;
        }
        DistributionMode = TAcquisitionsParameters(connection).GetDistributionMode();
    }
    // Everything below uses receipt_ without testing it again.
    if (!CheckReceipt()) return;
    // For a multi-volume order Expand and Express Receive work from the volume parts of a line and
    // not from its locations and expected quantity.
    MultiVolume = receipt_->OrderType == kMultiVolumeOrder;
    FindVendor();
    // Built anew for each receipt, as these statuses depend on the vendor's institution, while the
    // line statuses above are made once and kept.
    receiptStatuses_ = std::make_unique<TAcqzStatuses>(connection, VendorInstitutionId, kReceiptStatusParameter);
    POLabel->SetCaption(POText());
    if (connection) {
        IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetVendors();
        TVendorMatch match(receipt_->VendorId);
        // A vendor that is not in the list leaves the caption as it is.
        if (const IVendorPtr vendor = FirstMatch<IVendor>(vendors, match)) VendorLabel->SetCaption(vendor->GetName());
    }
    LineItemGroupBox->SetEnabled(true);
    if (Mode == kAddUpdate) {
        SaveBtn->SetCaption(UnitText("SaveButton", "&Save"));
        // Hidden first, so that Save comes back only when ShowControlIfPermitted shows it.
        SaveBtn->SetVisible(false);
        ShowControlIfPermitted(SaveBtn);
        ExpressBtn->SetEnabled(true);
    } else {
        SaveBtn->SetEnabled(false);
        // Nothing is saved in view mode, but Cancel and OK still follow the chosen button, hence
        // the other caption.
        if (Mode == kView) SavingRadioGroup->SetCaption(GetFormMessage(this, WhenClosing));
    }
    const std::string cancel = GetText("AcqzReceiptsForm", "CancelBtn", "Caption");
    // An empty text keeps the caption from the constructor, so the button never goes blank.
    if (!cancel.empty()) CancelBtn->SetCaption(cancel);
    // Mode 0 takes the button away. In the other modes it waits for UpdateLineButtons, which
    // leaves it off in view mode.
    if (DistributionMode == 0) DistributionButton->SetVisible(false);
    else DistributionButton->SetEnabled(false);
    FillTree();
    Show();
    LineItemTree->SetFocus();
    // A row is selected from the start, so the line buttons have a line to act on before the
    // user's first click.
    if (TVirtualNode* first = LineItemTree->GetFirst()) {
        LineItemTree->SetSelected(first, true);
        LineItemTree->SetFocusedNode(first);
    }
    UpdateLineButtons();
    // The notes come over the shown receipt, so that they are read first.
    if (!notesShown_.empty()) {
        // ShowVendorNotes collected these messages during FindVendor, before the window was
        // visible. The application owns the message window, so it can outlast this one.
        auto* messages = Create<TMsgDispForm>(&Application());
        messages->SetConnection(GetConnection());
        messages->AddMessages(notesShown_);
        messages->ShowIfNotEmpty();
    }
}

// Gives a receipt back to the server without showing it. Setting kDone first keeps OnCloseQuery
// from turning the later close into a second release.
void TAcqzReceiptsForm::ReleaseReceipt(const TXarRecAcqzReceipt& receipt)
{
    receipt_ = TXarRecAcqzReceipt::CreateCopy(&receipt);
    Mode = kDone;
    SendModify(kReceiptRelease);
}

// --- the vendor ------------------------------------------------------------------

void TAcqzReceiptsForm::FindVendor()
{
    // The answer is handled before this returns, and ShowReceipt relies on that: right afterwards
    // it reads VendorInstitutionId. Without a connection the vendor stays unknown.
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                        kUseLocalNumber, std::to_string(receipt_->VendorId));
    // The record syntax is set on the search and on the present request, so the record comes in
    // the form expected whichever of them brings it.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    VendorAnswer(*search);
}

// Sorts out what the search brought: an error or no record ends with a message, an order prepared
// for invoicing goes on to the invoice window, and a vendor is kept for the notes and the line
// windows. A record of another type is ignored.
void TAcqzReceiptsForm::VendorAnswer(TAPISearch& search)
{
    SetEnabled(true);
    if (search.ShowErrors()) return;
    if (!search.FindRecord(1)) {
        MessageDlg(UnitText("NoRecord", GetUnitMessageKey(kReceiptsUnit, "NoRecord").c_str()), TMsgDlgType::mtError,
                   mbOK);
        return;
    }
    if (dynamic_cast<TXarAcqzPOForInvoice*>(search.FindRecord(1))) {
        ProceedToInvoices(search);
        return;
    }
    auto* vendor = dynamic_cast<TVendorRecord*>(search.FindRecord(1));
    if (!vendor) return;
    // FindRecord only lends the vendor, so the record is taken out of the search before the search
    // is destroyed. The base-class pointer gives it up and vendorRecord_ takes it under its real
    // type. Between release and reset nobody owns it, so no step that can return or throw may come
    // between them.
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    record.release();
    vendorRecord_.reset(vendor);
    VendorInstitutionId = vendor->GetInstitutionId();
    ShowVendorNotes();
}

// Needs both receipt_ and vendorRecord_. Gathers the messages that ShowReceipt displays later, and
// the note text that goes with printed receipts.
void TAcqzReceiptsForm::ShowVendorNotes()
{
    std::string alert, print;
    for (auto notes = vendorRecord_->GetNotes(); !notes->IsDone(); notes->Next()) {
        TVendorNotes* note = notes->GetCurrentNote();
        // Notes of other types are passed over. A note that is both an alert and a print note goes
        // into both texts.
        if (note->GetNoteType() != 6) continue;
        if (note->IsAlert()) alert += note->GetText() + "\r\n";
        if (note->IsPrintNote()) print += note->GetText() + "  ";
    }
    const bool receiptNotes = HasNotes(receipt_->GetNotes());
    ViewPONotesBtn->SetEnabled(receiptNotes);
    PriorityLineNotes = false;
    for (int i = 0; i < receipt_->GetLineItems().GetCount(); ++i) {
        const TXarReceiptLineItemRec& line = receipt_->GetLineItems().GetItem(i);
        if ((LineFilter == -1 || LineFilter == line.LineNumber) && HasNotes(line.GetNotes()))
            PriorityLineNotes = true;
    }
    // Emptied first, so that showing another receipt does not repeat the messages of the last one.
    notesShown_.clear();
    if (!Trimmed(alert).empty() || receiptNotes || PriorityLineNotes) {
        // The order of the messages is fixed: header notes, line notes, then the vendor's alert
        // text.
        if (receiptNotes) notesShown_.push_back(UnitText("NotesMessage", "Priority header notes attached."));
        if (PriorityLineNotes) notesShown_.push_back(GetFormMessage(this, LineNote));
        if (!Trimmed(alert).empty()) notesShown_.push_back(UnitText("ReceiptNote", "Receipt Note: ") + Trimmed(alert));
    }
    // Trimming drops the two spaces after the last note, so the notes A and B become "A  B" behind
    // the label. The text is kept on the receipt copy, where DistributionButtonClick picks it up.
    if (!Trimmed(print).empty())
        receipt_->VendorNoteText = UnitText("ReceiptNote", "Receipt Note: ") + Trimmed(print);
}

// --- the tree ----------------------------------------------------------------------

void TAcqzReceiptsForm::FillTree()
{
    LineItemTree->Clear();
    for (int i = 0; i < receipt_->GetLineItems().GetCount(); ++i) {
        const TXarReceiptLineItemRec& line = receipt_->GetLineItems().GetItem(i);
        if (LineFilter == -1 || LineFilter == line.LineNumber) LineItemTree->AddChild(nullptr, i);
    }
    // New nodes come in receipt order, so the sort the user chose last is applied again. A
    // negative sortColumn_ means that no header was clicked yet.
    if (sortColumn_ >= 0)
        LineItemTree->SortTree(sortColumn_,
                               sortAscending_ ? TSortDirection::sdAscending : TSortDirection::sdDescending);
}

// Repaints the rows without rebuilding or sorting them. The line to reselect is found by its
// address, so it has to be a line of receipt_ and not a copy; nullptr leaves the selection alone.
void TAcqzReceiptsForm::RefreshTree(TXarReceiptLineItemRec* reselect)
{
    for (TVirtualNode* node = LineItemTree->GetFirst(); node; node = LineItemTree->GetNext(node))
        LineItemTree->InvalidateNode(node);
    if (reselect)
        for (TVirtualNode* node = LineItemTree->GetFirst(); node; node = LineItemTree->GetNext(node))
            if (LineOf(node) == reselect) {
                // The tree allows several selected rows, so without this the line would only be
                // added to the old selection.
                LineItemTree->ClearSelection();
                LineItemTree->SetSelected(node, true);
                LineItemTree->SetFocusedNode(node);
            }
    LineItemTree->SetFocus();
    UpdateLineButtons();
}

// The pointer leads into receipt_ and is good only until that receipt is replaced. Callers have to
// expect nullptr, as for a missing node.
TXarReceiptLineItemRec* TAcqzReceiptsForm::LineOf(TVirtualNode* node) const
{
    if (!node || !receipt_) return nullptr;
    // The pointer form of any_cast gives nullptr for a node without an int, where the other form
    // would throw. The index is then checked against the present number of lines.
    const int* index = std::any_cast<int>(&node->Data);
    if (!index || *index < 0 || *index >= receipt_->GetLineItems().GetCount()) return nullptr;
    return &receipt_->GetLineItems().GetItem(*index);
}

std::string TAcqzReceiptsForm::StatusName(int32_t id) const
{
    return lineStatuses_ ? lineStatuses_->FindStatus(id).Name : std::string();
}

std::string TAcqzReceiptsForm::ConditionName(int32_t id) const
{
    IListPtr codes = TAcqConditionCodeManagerFactory::GetManager(GetConnection())->GetConditionCodes();
    TAcqConditionCodeMatch match(id);
    const IAcqConditionCodePtr code = FirstMatch<IAcqConditionCode>(codes, match);
    return code ? code->GetName() : std::string();
}

// Called while rows are drawn, so it should change nothing. Without a line, or for an unknown
// column, the text stays as it came in.
void TAcqzReceiptsForm::RowText(TVirtualNode* node, int column, std::string& text)
{
    const TXarReceiptLineItemRec* line = LineOf(node);
    if (!line) return;
    const TXarReceivedCopies* copies = line->GetReceivedCopies();
    switch (column) {
    case colLine:
        text = std::to_string(line->LineNumber);
        break;
    case colNotes:
        text = HasNotes(line->GetNotes()) ? "*" : "";
        break;
    case colVendorTitleId:
        text = line->VendorTitleId;
        break;
    case colStdNo:
        text = line->StdNumber;
        break;
    case colTitle:
        text = line->Title;
        break;
    case colLocation:
        // The location shown is the name of the line's ship-to address; an address that is not
        // found leaves the text alone.
        if (const IAcqAddressPtr address =
                TAcqAddressManagerFactory::GetManager(GetConnection())->FindAddress(line->ShipToAddressId))
            text = address->GetName();
        break;
    case colOrdered:
        text = std::to_string(line->QuantityOrdered);
        break;
    case colReceived:
        // Each entry gets its own line in the cell and nothing is added up: quantities 2 and 1
        // show as 2 above 1, not as 3. The text is appended to, so it has to be empty on entry.
        if (copies)
            for (int i = 0; i < copies->GetCount(); ++i)
                text += (i ? "\r\n" : "") + std::to_string(copies->GetCopy(i).Quantity);
        break;
    case colLineStatus:
        text = StatusName(line->LineStatusId);
        break;
    case colCondition:
        if (copies)
            for (int i = 0; i < copies->GetCount(); ++i) {
                const std::string name = ConditionName(copies->GetCopy(i).ConditionId);
                // The first entry sets the text even when its condition has no name. A later entry
                // without a name adds no line.
                if (i == 0) text = name;
                else if (!name.empty()) text += "\r\n" + name;
            }
        break;
    default:
        break;
    }
}

// Gives -1, 0 or 1 for ascending order; the tree is told the direction separately, so it must not
// be applied here. Rows without a line count as equal.
int TAcqzReceiptsForm::CompareRows(TVirtualNode* a, TVirtualNode* b, int column)
{
    const TXarReceiptLineItemRec* x = LineOf(a);
    const TXarReceiptLineItemRec* y = LineOf(b);
    if (!x || !y) return 0;
    // Uses only the less-than operator, so it serves numbers and texts alike. Quantities are
    // compared as numbers, which puts 2 before 10; as texts they would stand the other way round.
    const auto order = [](const auto& l, const auto& r) { return l < r ? -1 : r < l ? 1 : 0; };
    const auto title = [this](const TXarReceiptLineItemRec* line) {
        // Lines whose title record is gone, with a BibId of -1, sort under the "Deleted Bib"
        // message and so stand together.
        return line->BibId == -1 ? GetFormMessage(this, BibDeleted) : line->Title;
    };
    switch (column) {
    case colLine:
        return order(x->LineNumber, y->LineNumber);
    case colVendorTitleId:
        return order(x->VendorTitleId, y->VendorTitleId);
    case colStdNo:
        return order(x->StdNumber, y->StdNumber);
    case colTitle:
        return order(title(x), title(y));
    case colOrdered:
        return order(x->QuantityOrdered, y->QuantityOrdered);
    case colLineStatus:
        // Compared by the name the user sees, since the order of the status ids would look
        // arbitrary.
        return order(StatusName(x->LineStatusId), StatusName(y->LineStatusId));
    default:
        // Notes, location, received and condition end here, so a click on those headers has
        // nothing to order by.
        return 0;
    }
}

// The lines come in the order the tree shows them, which is also how ExpressBtnClick counts them.
// The pointers lead into receipt_.
std::vector<TXarReceiptLineItemRec*> TAcqzReceiptsForm::SelectedLines() const
{
    std::vector<TXarReceiptLineItemRec*> lines;
    for (TVirtualNode* node = LineItemTree->GetFirst(); node; node = LineItemTree->GetNext(node))
        if (LineItemTree->GetSelected(node))
            if (TXarReceiptLineItemRec* line = LineOf(node)) lines.push_back(line);
    // The row the keyboard is on counts as chosen when no row is selected.
    if (lines.empty())
        if (TXarReceiptLineItemRec* line = LineOf(LineItemTree->GetFocusedNode())) lines.push_back(line);
    return lines;
}

TXarReceiptLineItemRec* TAcqzReceiptsForm::SelectedLine() const
{
    const std::vector<TXarReceiptLineItemRec*> lines = SelectedLines();
    // With several rows selected the topmost one is used, so the buttons that handle one line act
    // on that one.
    if (!lines.empty()) return lines.front();
    // A window showing one line acts on it also when nothing is selected.
    return LineFilter == -1 ? nullptr : LineOf(LineItemTree->GetFirst());
}

// Runs after each change of focus or selection and after each edit. In view mode, or with no line
// to go by, the buttons stay as they were.
void TAcqzReceiptsForm::UpdateLineButtons()
{
    if (Mode != kAddUpdate) return;
    const TXarReceiptLineItemRec* line = SelectedLine();
    if (!line) return;
    // Without the status list the button goes off. With several rows selected, the state follows
    // the first of them.
    ExpressBtn->SetEnabled(lineStatuses_ && lineStatuses_->FindStatus(line->LineStatusId).StatusType ==
                                                kReceiveStatusType);
    // There is something to distribute only when copies have come in and the line has distribution
    // entries. A line with 2 received and a DistributionCount of 0 keeps the button off.
    DistributionButton->SetEnabled(line->GetQuantityReceived() > 0 && line->DistributionCount > 0);
    ViewNotesBtn->SetEnabled(HasNotes(line->GetNotes()));
}

// Every edit has to pass through here. OK disappears because it would leave like Cancel, so the
// user now chooses plainly between Save and Cancel.
void TAcqzReceiptsForm::MarkChanged()
{
    SaveBtn->SetEnabled(Mode == kAddUpdate);
    OKBtn->SetVisible(false);
}

// --- expand ------------------------------------------------------------------------

void TAcqzReceiptsForm::ExpandBtnClick()
{
    if (!CheckReceipt()) return;
    TXarReceiptLineItemRec* line = SelectedLine();
    if (!line) {
        MessageDlg(UnitText("SelectLineForExpand", "You must first select a line item to expand."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (MultiVolume) {
        VolumeExpand(*line);
        return;
    }
    // No copies were added ahead of the window, so there are none to put back on Cancel.
    OpenLineWindow(*line, nullptr);
}

// Opens the customer's line window if there is one, else the standard window, and takes over the
// line after OK. The copies in before, if given, are put back on the line when the user cancels;
// with nullptr the line is left as it stands.
void TAcqzReceiptsForm::OpenLineWindow(TXarReceiptLineItemRec& line, std::unique_ptr<TXarReceivedCopies> before)
{
    if (TQelDatabaseFlag::IsSet()) {
        // The values are matched to the fields by position, so a change in the order of
        // TCustomerLineOpening has to be followed here.
        const TCustomerLineOpening opening{POText(), &line, vendorRecord_.get(), receipt_->OrderLocationId,
                                           MultiVolume, true, Mode == kAddUpdate, VoucherStatusId};
        if (std::optional<std::unique_ptr<TXarReceiptLineItemRec>> edited =
                GetReceiptWindowLinks().OpenCustomerLine(this, GetConnection(), opening)) {
            // There are three outcomes: no value at all goes on to the standard window below, an
            // empty pointer is a Cancel, and a record is the edited line.
            if (!*edited) {
                if (before) line.SetReceivedCopies(std::move(before));
                return;
            }
            TakeEditedLine(line, **edited);
            return;
        }
    }
    auto* window = Create<TAcqzExpandReceiptForm>(this);
    window->SetConnection(GetConnection());
    const bool shown = window->ShowLine(POText(), &line, vendorRecord_.get(), receipt_->OrderLocationId, MultiVolume,
                                        Mode == kAddUpdate);
    // A window that could not show the line is treated like a Cancel, so the old copies go back in
    // that case too.
    const bool accepted = shown && window->ShowModal() == mrOk;
    // What the volume expand added before the window goes again on Cancel.
    if (!accepted && before) line.SetReceivedCopies(std::move(before));
    // The edited line comes from the window, so it has to be taken over before the window is
    // freed.
    if (accepted) TakeEditedLine(line, *window->GetLine());
    TComponent::Free(window);
}

// Moves the result of a line window into the line of receipt_. A list that the edited record lacks
// leaves the line's own list in place, so an edit cannot remove one this way.
void TAcqzReceiptsForm::TakeEditedLine(TXarReceiptLineItemRec& line, TXarReceiptLineItemRec& edited)
{
    // The received copies are swapped and not copied, so afterwards the edited record holds the
    // old ones and should not be read for them.
    line.SwapReceivedCopies(edited);
    line.Barcodes = edited.Barcodes;
    // The other lists are copied because the edited record still belongs to the window or to the
    // caller.
    if (edited.GetDistribution())
        line.SetDistribution(TXarReceiptGroupDistList::CreateCopy(edited.GetDistribution()));
    if (edited.GetOrderValues()) line.SetOrderValues(TXarAcqzEnrichedValueList::CreateCopy(edited.GetOrderValues()));
    if (edited.GetReceiveValues())
        line.SetReceiveValues(TXarAcqzEnrichedValueList::CreateCopy(edited.GetReceiveValues()));
    if (edited.GetVolumeParts())
        line.SetVolumeParts(TXarAcqzReceiptVolumePartList::CreateCopy(edited.GetVolumeParts()));
    MarkChanged();
    // The original line is passed, as RefreshTree looks for its address among the tree's lines.
    RefreshTree(&line);
    if (line.RequestCount > 0) MessageDlg(GetFormMessage(this, ItemIsRequested), TMsgDlgType::mtInformation, mbOK);
}

// Makes a new received entry for the vendor's institution, with the current time. It needs the
// statuses that ShowReceipt loads. Each entry needs its own call, since the line takes over the
// one it gets; the callers then fill in quantity and place.
std::unique_ptr<TXarReceivedCopyRec> TAcqzReceiptsForm::TemplateCopy() const
{
    return receipt_parts::NewReceivedCopy(GetConnection(), receiptStatuses_.get(), VendorInstitutionId, Now());
}

// Adds an entry to the line for each part still to come and then opens the line window, where the
// user can correct them. A line without such parts goes straight to the window.
void TAcqzReceiptsForm::VolumeExpand(TXarReceiptLineItemRec& line)
{
    std::unique_ptr<TXarAcqzReceiptVolumePartList> unreceived =
        line.GetVolumeParts() ? TXarAcqzReceiptVolumePartList::CreateUnreceived(line.GetVolumeParts()) : nullptr;
    if (!unreceived || unreceived->GetCount() == 0) {
        OpenLineWindow(line, nullptr);
        return;
    }
    // The program lets the user choose the parts; without a chooser every
    // part still to come is taken, to receive what is left of it.
    std::optional<std::unique_ptr<TXarAcqzReceiptVolumePartList>> chosen =
        GetReceiptWindowLinks().ChooseVolumeParts(this, GetConnection(), *unreceived, line.OrderLineId);
    // An empty pointer means that the user chose nothing; the line has not been touched yet, so
    // there is nothing to undo.
    if (chosen && !*chosen) return;
    // Only the inner pointer is moved out. The optional itself still has a value, so the loop
    // below can go on testing it to see where the parts came from.
    if (chosen) unreceived = std::move(*chosen);
    // Copied before the loop adds anything, or the entries added below would be part of what
    // Cancel puts back.
    std::unique_ptr<TXarReceivedCopies> before =
        line.GetReceivedCopies() ? TXarReceivedCopies::CreateCopy(line.GetReceivedCopies()) : nullptr;
    bool took = false;
    for (int i = 0; i < unreceived->GetCount(); ++i) {
        const TXarAcqzReceiptVolumeRecord& part = unreceived->GetPart(i);
        std::unique_ptr<TXarReceivedCopyRec> copy = TemplateCopy();
        // From a chooser, QuantityReceived is the number to receive now. Without one it is what
        // came earlier, so 5 ordered and 2 received leaves 3. A part with more received than
        // ordered, say 3 of 2, gives 0 and not -1.
        copy->Quantity = chosen ? std::max(0, part.QuantityReceived)
                                : std::max(0, part.QuantityOrdered - part.QuantityReceived);
        copy->OrderQuantity = part.QuantityOrdered;
        copy->Volume = part.Designation;
        copy->ShipToAddressId = part.ShipToAddressId;
        copy->LocationId = part.LocationId;
        copy->ShippingMethodId = part.ShippingMethodId;
        copy->TreatmentCode = part.TreatmentCode;
        copy->DirectShipment = part.DirectShipment;
        if (line.AddReceivedCopy(std::move(copy), true)) took = true;
    }
    // Entries from an earlier edit are reason enough to open the window, even if no part was added
    // this time.
    if (took || line.GetReceivedCopies()) {
        OpenLineWindow(line, std::move(before));
        return;
    }
    MessageDlg(GetFormMessage(this, NoReceipts), TMsgDlgType::mtInformation, mbOK);
}

// --- express receive ---------------------------------------------------------------

void TAcqzReceiptsForm::ExpressBtnClick()
{
    // Receives everything outstanding on the chosen lines without opening a line window. Nothing
    // is sent yet; the entries stay in receipt_ until Save.
    if (!CheckReceipt()) return;
    std::vector<TXarReceiptLineItemRec*> lines = SelectedLines();
    // A window showing a single line needs no selected row, just as with Expand.
    if (lines.empty() && LineFilter != -1)
        if (TXarReceiptLineItemRec* line = SelectedLine()) lines.push_back(line);
    if (lines.empty()) {
        MessageDlg(UnitText("SelectLineForReceive", "You must first select a line item to receive."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    std::vector<std::string> requested;
    // Counts the chosen lines in tree order for the message at the end. If the second of three
    // chosen lines has requests, the message names 2, whatever its line number.
    int number = 0;
    for (TXarReceiptLineItemRec* line : lines) {
        ++number;
        if (MultiVolume) {
            if (!line->GetVolumeParts()) continue;
            // The list is replaced by the parts still to come, so finished parts get no entry in
            // the loop below.
            line->SetVolumeParts(TXarAcqzReceiptVolumePartList::CreateUnreceived(line->GetVolumeParts()));
            for (int i = 0; i < line->GetVolumeParts()->GetCount(); ++i) {
                TXarAcqzReceiptVolumeRecord& part = line->GetVolumeParts()->GetPart(i);
                std::unique_ptr<TXarReceivedCopyRec> copy = TemplateCopy();
                // With 4 ordered and 1 received the entry gets 3. The next line then puts 3 into
                // the part, so from there on it holds what is received now and not the total of 4.
                // The difference has to be taken before that.
                copy->Quantity = part.QuantityOrdered - part.QuantityReceived;
                part.QuantityReceived = copy->Quantity;
                copy->Volume = part.Designation;
                copy->ShipToAddressId = part.ShipToAddressId;
                copy->LocationId = part.LocationId;
                copy->ShippingMethodId = part.ShippingMethodId;
                copy->TreatmentCode = part.TreatmentCode;
                line->AddReceivedCopy(std::move(copy), false);
            }
            // The steps below are for orders without volumes, so a multi-volume line gets no entry
            // by expected quantity and no distribution.
            continue;
        }
        if (line->GetLocations() && line->GetLocations()->Count() > 0) {
            // Only the locations with copies outstanding are kept, and each gets its own entry, so
            // that ship-to address, location and treatment stay with the right copies.
            line->SetLocations(TXarAcqzMultipleLocationList::CreateCopyOutstanding(line->GetLocations()));
            for (int i = 0; i < line->GetLocations()->Count(); ++i) {
                TXarAcqzMultipleLocationRecord& entry = line->GetLocations()->GetLocation(i);
                std::unique_ptr<TXarReceivedCopyRec> copy = TemplateCopy();
                // Works like the volume parts: 6 copies with 2 received gives an entry of 4, and
                // the location then holds 4 as the number received now.
                copy->Quantity = entry.Copies - entry.ReceivedCopies;
                entry.ReceivedCopies = copy->Quantity;
                copy->OrderQuantity = entry.Copies;
                copy->ShipToAddressId = entry.ShipToId;
                copy->LocationId = entry.LocationId;
                copy->ShippingMethodId = entry.ShipMethodId;
                copy->TreatmentCode = entry.Treatment;
                line->AddReceivedCopy(std::move(copy), false);
            }
        }
        // Asked only after the location entries have been added to the line. Zero or less adds no
        // further entry and also no mention of requests.
        if (const int expected = line->GetQuantityExpected(); expected > 0) {
            std::unique_ptr<TXarReceivedCopyRec> copy = TemplateCopy();
            copy->Quantity = expected;
            line->AddReceivedCopy(std::move(copy), false);
            if (line->RequestCount > 0) requested.push_back(std::to_string(number));
        }
        if (DistributionMode == 1 && line->DistributionCount > 0 && line->GetDistribution())
            for (int i = 0; i < line->GetDistribution()->GetCount(); ++i) {
                TXarReceiptGroupDist& entry = line->GetDistribution()->GetDist(i);
                // Express receiving takes it that each group gets all it ordered: an entry with 3
                // ordered is set to 3 distributed, whatever was entered before.
                entry.DistributedQuantity = entry.OrderedQuantity;
            }
    }
    // The lines have changed in memory only, so Save has to become available before the message
    // below is shown.
    MarkChanged();
    RefreshTree(nullptr);
    if (!requested.empty()) {
        std::string joined;
        for (const std::string& n : requested) joined += (joined.empty() ? "" : ", ") + n;
        MessageDlg(GetFormMessage(this, ItemsAreRequested) + " " + joined + ".", TMsgDlgType::mtInformation, mbOK);
    }
}

// --- the other buttons -------------------------------------------------------------

void TAcqzReceiptsForm::DistributionButtonClick()
{
    if (!receipt_) return;
    TXarReceiptLineItemRec* line = SelectedLine();
    if (!line) return;
    auto* window = Create<TReceiptDistributionForm>(this);
    window->SetConnection(GetConnection());
    // The window gets the line itself and nothing is copied back after OK, so it has to write its
    // changes into this line.
    window->SetupDistribution(*line, Mode == kAddUpdate, receipt_->VendorNoteText, receipt_->VendorId, POText());
    const bool accepted = window->ShowModal() == mrOk;
    // Freed before the result is looked at, so both outcomes pass through here.
    TComponent::Free(window);
    if (!accepted) return;
    MarkChanged();
    RefreshTree(line);
}

void TAcqzReceiptsForm::ViewNotesBtnClick()
{
    if (const TXarReceiptLineItemRec* line = SelectedLine())
        TAcqzNotesForm::EditNotes(GetConnection(), line->GetNotes(), false, false);
}

void TAcqzReceiptsForm::ViewPONotesBtnClick()
{
    if (receipt_) TAcqzNotesForm::EditNotes(GetConnection(), receipt_->GetNotes(), false, false);
}

void TAcqzReceiptsForm::ItemReminderBtnClick()
{
    const TXarReceiptLineItemRec* line = SelectedLine();
    if (!line) {
        MessageDlg(GetFormMessage(this, SelectLineItemToEdit), TMsgDlgType::mtCustom, mbOK);
        return;
    }
    // To ShowReminders a line number of -1 means all lines, so a line that carries -1 must not be
    // passed on as if it were one line.
    if (line->LineNumber == -1 || !receipt_) return;
    GetReceiptWindowLinks().ShowReminders(this, GetConnection(), receipt_->POId, line->LineNumber);
}

void TAcqzReceiptsForm::ReminderBtnClick()
{
    if (!receipt_) return;
    // The window takes no input while the reminders are open. The -1 asks for the reminders of the
    // whole order.
    SetEnabled(false);
    GetReceiptWindowLinks().ShowReminders(this, GetConnection(), receipt_->POId, -1);
    SetEnabled(true);
}

void TAcqzReceiptsForm::PrintAllButtonClick()
{
    // Prints from the window's copy, so changes that are not saved yet are included.
    if (receipt_) GetReceiptPrintHandler().HandleAddResponse(*receipt_, true);
}

// --- save, release and the answer ---------------------------------------------------

void TAcqzReceiptsForm::SaveBtnClick()
{
    if (!CheckReceipt()) return;
    SendModify(kReceiptSave);
}

// Sends a save or a release and passes the reply on within the same call. Without a connection or
// a receipt nothing is sent and no answer follows, so the window stays open.
void TAcqzReceiptsForm::SendModify(int32_t operation)
{
    TConnection* connection = GetConnection();
    if (!connection || !receipt_) return;
    // Noted before sending, because the reply does not pass through here with its operation;
    // Answer reads this to tell a save from a release.
    lastOperation_ = operation;
    try {
        TXarAcqzModifyReceiptRequest request(connection);
        request.SetOperation(operation);
        request.SetPOId(receipt_->POId);
        request.SetVendorId(receipt_->VendorId);
        // A release needs only the order and vendor ids. The entries go along with a save alone,
        // so edits are dropped when the user cancels.
        if (operation == kReceiptSave) {
            request.SetReceivedCopies(receipt_->GetLineItems());
            // Distribution quantities are sent in mode 1 only, the same mode in which Express
            // Receive fills them in.
            if (DistributionMode == 1) request.SetDistribution(receipt_->GetLineItems());
            request.SetEnrichedValues(receipt_->GetLineItems());
        }
        // Keeps the user from pressing Save or Cancel again while the request is under way. It is
        // undone on both ways out, after the reply and in the handler below.
        SetEnabled(false);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        SetEnabled(true);
        // Handling the reply may close this window, so nothing follows it here. It stands inside
        // the try, so an exception thrown while the answer is handled ends in the same message.
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        SetEnabled(true);
        MessageDlg("Send PO: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TAcqzReceiptsForm::HandleServerMessage(TXarPDU& pdu)
{
    // Only an add response is expected here; anything else is reported as an error and leaves the
    // window open.
    if (auto* answer = dynamic_cast<TXarAddResponse*>(&pdu)) {
        Answer(*answer);
        return;
    }
    MessageDlg(UnitText("PORetrievalError", "An error occurred while retrieving the purchase order."),
               TMsgDlgType::mtError, mbOK);
}

// Keeps the choice for the connection and the circulation location, and ShowReceipt reads it back
// next time. Exit, or no button checked, is stored as 0.
void TAcqzReceiptsForm::StoreSaveChoice()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAcqzSaveOptions(connection->GetName(), connection->GetCirculationParameters().GetLocation())
        .SetReceiptSaveOption(RepeatRadioButton->GetChecked() ? 1 : InvoiceRadioButton->GetChecked() ? 2 : 0);
}

// Handles the answer to both a save and a release. A failure is shown and leaves the window open
// with its entries, so the user can correct them and save again. Success stores the choice of what
// comes next and follows it.
void TAcqzReceiptsForm::Answer(TXarAddResponse& answer)
{
    SetEnabled(true);
    if (!answer.Succeeded()) {
        // For these conditions the server can send a list of failures, which says more than the
        // diagnostic text. If the list did not come, the text is shown after all.
        const int condition = answer.GetDiagnosticCondition();
        if (!answer.HasDiagnostic())
            MessageDlg("Operation failed.  No diagnostics available.", TMsgDlgType::mtError, mbOK);
        else if ((condition == 3209 || condition == 3216 || condition == 3217 || condition == 3218 ||
                  condition == 17003) &&
                 answer.HasEncumberExpendList())
            ShowEncumbranceFailures(answer.GetEncumberExpendList(), false);
        else
            MessageDlg(answer.GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
        return;
    }
    const bool saved = lastOperation_ == kReceiptSave;
    // An operation can succeed and still bring a diagnostic, so here it is a warning and the steps
    // go on.
    if (answer.HasDiagnostic()) MessageDlg(answer.GetDiagnosticText(), TMsgDlgType::mtWarning, mbOK);
    StoreSaveChoice();
    if (saved && Mode == kAddUpdate) {
        MessageDlg(UnitText("ReceiptsUpdated", "The receipts have been updated."), TMsgDlgType::mtInformation, mbOK);
        if (receipt_->HasPrintRequest()) {
            // Printing waits until the server has accepted the save, and it gets the answer
            // together with the window's copy of the receipt.
            PrintSavedReceipt(*receipt_, answer);
            Mode = kDone;
        }
    }
    // This runs after a release too, so Cancel with "Repeat This Function" checked also brings up
    // the request window.
    FollowSaveChoice(true);
}

// Goes where the checked button says. With afterModify the server has answered a save or a
// release, so there is nothing left to release.
void TAcqzReceiptsForm::FollowSaveChoice(bool afterModify)
{
    TConnection* connection = GetConnection();
    if (InvoiceRadioButton->GetChecked()) {
        if (afterModify) Mode = kDone;
        // The window is not closed here. ProceedToInvoices closes it once the invoice window is
        // open, so after a failed search the user still has this one.
        SearchPOForInvoice();
        return;
    }
    // The request window opens in the same mode as this one, so Mode has to be read before it is
    // set to kDone below.
    if (RepeatRadioButton->GetChecked())
        TAcqzReceiptsRequestForm::OpenRequest(connection, Mode == kView ? TAcqzReceiptsRequestForm::kView
                                                                        : TAcqzReceiptsRequestForm::kAddUpdate);
    Mode = kDone;
    closing_ = true;
    Close();
}

// What leaving means depends on Mode: a receipt being edited is released first, a viewed one
// follows the chosen button, and a finished one just closes.
void TAcqzReceiptsForm::CancelBtnClick()
{
    if (Mode == kAddUpdate) {
        // Set before sending, so that the receipt is released once only. If the release fails the
        // window stays open, and the next Cancel comes to the plain close at the end.
        Mode = kDone;
        SendModify(kReceiptRelease);
        return;
    }
    if (Mode == kView) {
        // No request is sent in view mode, so Answer never runs and the choice has to be stored
        // here.
        StoreSaveChoice();
        FollowSaveChoice(false);
        return;
    }
    closing_ = true;
    Close();
}

void TAcqzReceiptsForm::SearchPOForInvoice()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(*connection), -1, POText());
        AddFreightTerm(*search, false);
        search->GetSearchRequest().SetString(5, kPOForInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPOForInvoiceSyntax);
        search->Execute();
        // ShowErrors has told the user already; the window stays open and can be left in the usual
        // way.
        if (search->ShowErrors()) return;
        ProceedToInvoices(*search);
    } catch (const Exception& e) {
        MessageDlg("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what(), TMsgDlgType::mtError,
                   mbOK);
    }
}

// Opens the invoice request window for the order found and closes this one. A record of another
// type brings a message and leaves this window as it is.
void TAcqzReceiptsForm::ProceedToInvoices(TAPISearch& search)
{
    const auto* po = dynamic_cast<const TXarAcqzPOForInvoice*>(search.FindRecord(1));
    if (!po) {
        MessageDlg(UnitText("UnknownData", "Unknown data type is returned by the server. "), TMsgDlgType::mtError,
                   mbOK);
        return;
    }
    SetEnabled(false);
    // The application is the owner, because a window owned by this form would be freed along with
    // it.
    auto* window = Create<TAcqzInvoiceRequestForm>(&Application());
    window->SetConnection(GetConnection());
    window->SetLeft(GetLeft());
    window->SetTop(GetTop());
    // Mode is still the one the user worked in and is set to kDone only further down; viewing
    // receipts thus leads to viewing invoices.
    if (Mode == kView) window->Mode = TAcqzInvoiceRequestForm::kView;
    // The record belongs to the search, which ends soon after this call, so the new window gets
    // its own copy.
    window->SetPOForInvoice(VendorLabel->GetCaption(), TXarAcqzPOForInvoice::CreateCopy(po));
    window->Show();
    // The focus is set after Show, since a window that is not visible cannot take it.
    window->InvoiceIDEdit->SetFocus();
    Mode = kDone;
    closing_ = true;
    Close();
}

}  // namespace halvex
