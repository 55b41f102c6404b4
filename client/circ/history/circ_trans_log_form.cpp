/*
 * Runs a circulation transaction log search and shows the result as rows, with details of the
 * selected row beneath. The criteria frame validates first, then RunSearch builds the request and
 * the criteria lines together, HandleReply sorts out bad replies, and FillList turns the response
 * into entries and rows. The form keeps the entries in entries_, while each row carries a plain
 * pointer to its own, which the details, sorting, menu and output read back through EntryOf. Rows
 * therefore have to go before the entries they point to. A new search replaces both, and output
 * hands the generators the rows in their current order.
 */
#include "client/circ/history/circ_trans_log_form.h"

#include <algorithm>

#include "client/circ/desk/circ_message_display.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/opac/opac_windows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/output/generators/circ_history_generators.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace history_translog {

// The unit name under which CircHistoryUnitText is asked for this window's texts; the last
// argument of those calls is the English wording.
constexpr const char* kUnit = "TCircTransLogForm";

// The table is built on the first call and shared by later ones, so it does not depend on the
// start-up order of other static objects.
const TMessageTable& FormMessages()
{
    static const TMessageTable table("CircTransLogForm", {{"RolledBackMessageString", "Rolled Back"}});
    return table;
}


// Both ends of the range count: 4041 and 4046 are block conditions, 4040 and 4047 are not.
bool IsBlockCondition(int condition)
{
    return condition == 4004 || (condition >= 4041 && condition <= 4046) || condition == 4145 || condition == 4171;
}

// The data set over the window's entries, with the list of their order it reads.
struct TTransLogDataSet : TExportCircTransLogData {
    // The base class is constructed before the entries member, so held.get() is read while held
    // still owns the vector. The move afterwards passes on ownership without moving the vector
    // itself, and the base's pointer stays good.
    TTransLogDataSet(std::shared_ptr<std::vector<const TXarTransLogData*>> held, std::string patron,
                     std::string item, TDateTime begin, TDateTime end, TConnection* connection)
        : TExportCircTransLogData(held.get(), "", std::move(patron), std::move(item), begin, end, connection),
          entries(std::move(held))
    {
    }
    // The base is given only a raw pointer to this vector, so this member keeps the vector alive
    // as long as the data set. It does not own the log entries the vector points to.
    std::shared_ptr<std::vector<const TXarTransLogData*>> entries;
};

}  // namespace history_translog
using namespace history_translog;

// Builds the Transaction cell from the type's name outwards, each later step putting its mark in
// front. A denied entry with a block diagnostic and a note reads "* Blocked - Denied - " and then
// the name. The entry is not const because the Blocked flag is set on the way, so an entry that
// has not been through here does not have it from this code.
std::string TransLogTypeText(TXarTransLogData& entry, const TBlockCodeList* blockCodes)
{
    const int type = entry.TransactionType;
    std::string text = IsLateRenewal(entry) ? CircPrintString("LateRenewalMessage") : CircTransLogTypeName(type);
    // Rolled back wins over denied: an entry with both flags shows only the rolled back mark.
    if (entry.RolledBack)
        text = GetFormMessage(FormMessages(), FormMessages().Find("RolledBackMessageString")) + " - " + text;
    else if (entry.Denied)
        text = CircHistoryUnitText(kUnit, "DeniedMessageString", "Denied") + " - " + text;
    // One matching diagnostic is enough. The break keeps several block conditions from repeating
    // the "Blocked" prefix.
    for (int i = 0; i < entry.GetDiagnosticCount(); ++i) {
        const TXarDiagRec* d = entry.GetDiagnostic(i);
        if (d && IsBlockCondition(d->GetCondition())) {
            text = CircHistoryUnitText(kUnit, "BlockedMessageString", "Blocked") + " - " + text;
            entry.Blocked = true;
            break;
        }
    }
    // The star tells the user that the row has a note to display. Types 56 and 57 go without it
    // even when Notes is filled.
    if (!entry.Notes.empty() && type != 56 && type != 57) text = "* " + text;
    // For types 46 to 48 FirstText is a block code, and its description goes at the end of the
    // text. Without a code list, a code or a description the text stays as it is.
    if (type >= 46 && type <= 48 && !entry.FirstText.empty() && blockCodes) {
        const std::string description = blockCodes->GetDescription(entry.FirstText);
        if (!description.empty()) text += " - " + description;
    }
    return text;
}

// Builds the menu, the two pages and the event wiring, then sets up the criteria frame. The
// connection is not used here; ShowTransactionLog sets it after creation.
TCircTransLogForm::TCircTransLogForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircTransLogForm");
    SetCaption("Transaction Log");
    SetHelpContext(2404);
    SetMinSize(550, 368);

    TransLogMenu = new TPopupMenu(this);
    TransLogMenu->SetName("TransLogMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*TransLogMenu, this, "WhatsThisMenuItem");
    // Each call appends to the menu, so the order of the calls below is the order the user sees. A
    // caption of "-" makes a separator line.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        TransLogMenu->GetItems()->Add(item);
        return item;
    };
    NoteMenuSeparator = entry("NoteMenuSeparator", "-");
    DisplayNoteMenuItem = entry("DisplayNoteMenuItem", "Display Note");
    PatronMenuSeparator = entry("PatronMenuSeparator", "-");
    PatRecPopUp = entry("PatRecPopUp", "Patron Record");
    PatActivPopup = entry("PatActivPopup", "Patron Activity");
    PatAcctPopUp = entry("PatAcctPopUp", "Patron Account");
    ItemMenuSeparator = entry("ItemMenuSeparator", "-");
    ItemRecPopUp = entry("ItemRecPopUp", "Item Record");
    ItemReqPopUp = entry("ItemReqPopUp", "Item Requests");
    PSEMenuSeparator = entry("PSEMenuSeparator", "-");
    PrintMenuItem = entry("PrintMenuItem", "Print...");
    SaveMenuItem = entry("SaveMenuItem", "Save...");
    EmailMenuItem = entry("EmailMenuItem", "E-mail...");
    SaveAsCSVAction = new TAction(this);
    SaveAsCSVAction->SetName("SaveAsCSVAction");
    SaveAsCSVAction->SetCaption("Save As CSV");
    SaveAsCSVAction->OnExecute = [this](halvex::TObject*) { SaveAsCSVActionExecute(nullptr); };
    SaveAsCSVMenuItem = entry("SaveAsCSVMenuItem", "Save As CSV");
    // The item takes its caption and click from the action, which is why it gets no OnClick with
    // the others below.
    SaveAsCSVMenuItem->SetAction(SaveAsCSVAction);
    DisplayNoteMenuItem->OnClick = [this](TObject* s) { DisplayNoteMenuItemClick(s); };
    PatRecPopUp->OnClick = [this](TObject* s) { PatRecPopUpClick(s); };
    PatActivPopup->OnClick = [this](TObject* s) { PatActivPopupClick(s); };
    PatAcctPopUp->OnClick = [this](TObject* s) { PatAcctPopUpClick(s); };
    ItemRecPopUp->OnClick = [this](TObject* s) { ItemRecPopUpClick(s); };
    ItemReqPopUp->OnClick = [this](TObject* s) { ItemReqPopUpClick(s); };
    PrintMenuItem->OnClick = [this](TObject* s) { PrintMenuItemClick(s); };
    SaveMenuItem->OnClick = [this](TObject* s) { SaveMenuItemClick(s); };
    EmailMenuItem->OnClick = [this](TObject* s) { EmailMenuItemClick(s); };
    TransLogMenu->OnPopup = [this](TObject* s) { TransLogMenuPopup(s); };
    SetPopupMenu(TransLogMenu);

    TransLogPageControl = new TPageControl(this);
    TransLogPageControl->SetName("TransLogPageControl");
    SearchCriteriaTabSheet = new TTabSheet(this);
    SearchCriteriaTabSheet->SetName("SearchCriteriaTabSheet");
    SearchCriteriaTabSheet->SetCaption("Search Criteria");
    SearchCriteriaTabSheet->SetPageControl(TransLogPageControl);
    ResultsTabSheet = new TTabSheet(this);
    ResultsTabSheet->SetName("ResultsTabSheet");
    ResultsTabSheet->SetCaption("Results");
    ResultsTabSheet->SetPageControl(TransLogPageControl);

    SearchParametersFrame = new TCircSearchParametersFrame(this);
    SearchParametersFrame->TimeBegin->SetChecked(true);
    SearchParametersFrame->TimeEnd->SetChecked(true);
    SearchCriteriaTabSheet->SetColumnLayout().Add(SearchParametersFrame, 1);
    // The button is wired to the form's handler and not straight to the frame's, because the
    // search has to follow the validation. The form's handler calls the frame's own click itself.
    SearchParametersFrame->SearchBtn->OnClick = [this](TObject* s) { SearchParametersFrameSearchBtnClick(s); };
    SearchParametersFrame->CloseBtn->OnClick = [this](TObject*) { Close(); };
    // The frame applies its key rules per field, so the sender is passed on. Enter in one of these
    // fields takes the same path as the Search button, validation included.
    for (TControl* edit : std::initializer_list<TControl*>{
             SearchParametersFrame->ItemBarcodeEdit, SearchParametersFrame->PatronBarcodeEdit,
             SearchParametersFrame->ReceiptNumberEdit, SearchParametersFrame->TransactionRefNumEdit})
        edit->OnKeyPress = [this](TObject* sender, char32_t& key) {
            SearchParametersFrame->EditFieldKeyPress(sender, key, [this] { SearchParametersFrameSearchBtnClick(nullptr); });
        };

    SearchCriteria = new TMemo(this);
    SearchCriteria->SetName("SearchCriteria");
    SearchCriteria->SetReadOnly(true);
    TransactionList = new TListView(this);
    TransactionList->SetName("TransactionList");
    TransactionList->SetHelpContext(101);
    TransactionList->SetGridLines(true);
    TransactionList->SetRowSelect(true);
    TransactionList->SetReadOnly(true);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Date/Time", 140}, {"Transaction", 200}, {"Patron Barcode", 110}, {"Location", 120},
             {"Item Barcode", 110}})
        TransactionList->AddColumn(caption, width);
    TransactionList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        TransactionListSelectItem(item, selected);
    };
    TransactionList->OnColumnClick = [this](TObject*, int column) { TransactionListColumnClick(column); };
    TransactionList->SetPopupMenu(TransLogMenu);
    TransactionDetailsView = new TListView(this);
    TransactionDetailsView->SetName("TransactionDetailsView");
    TransactionDetailsView->SetHelpContext(102);
    TransactionDetailsView->SetShowColumnHeaders(false);
    TransactionDetailsView->SetReadOnly(true);
    TransactionDetailsView->SetRowSelect(true);
    TransactionDetailsView->AddColumn("Space", 1);
    TransactionDetailsView->AddColumn("Label", 200);
    TransactionDetailsView->AddColumn("Data", 320);
    // The details share the rows' menu. Its commands work on the row selected in TransactionList,
    // whichever list was clicked.
    TransactionDetailsView->SetPopupMenu(TransLogMenu);
    // The memo's height stays between 40 and 56, so long criteria do not push the two lists off
    // the page.
    SearchCriteria->SetMinSize(0, 40);
    SearchCriteria->SetMaxSize(16777215, 56);
    auto& results = ResultsTabSheet->SetColumnLayout();
    results.Add(SearchCriteria);
    results.Add(TransactionList, 3);
    results.Add(TransactionDetailsView, 2);

    SetColumnLayout().Add(TransLogPageControl, 1);

    // Creation: the frame's fields for this window and the remembered denied filter.
    SearchParametersFrame->Initialize();
    // This has to come after Initialize, which decides by a parameter whether the electronic
    // reference shows and could bring it back. RunSearch sends neither of these two fields.
    for (TControl* control : std::initializer_list<TControl*>{
             SearchParametersFrame->ReceiptNumberLabel, SearchParametersFrame->ReceiptNumberEdit,
             SearchParametersFrame->ETRNLabel, SearchParametersFrame->ETRNEdit})
        HideControl(control);
    // Read back from the setting that RunSearch writes at each search, so a new window starts with
    // the choice last searched with.
    SearchParametersFrame->DeniedCheckBox->SetChecked(TCIRCRegistryInterface().GetTransLogShowDenied());

    // Escape closes the window from either page (the Close button is on the first).
    SetKeyPreview(true);
    // With key preview on, the form sees the key before the focused control does. Setting it to 0
    // keeps Escape from being handled a second time there.
    OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Escape) return;
        key = 0;
        Close();
    };
    // Closing destroys the form, so a pointer returned by ShowTransactionLog is good only until
    // the window is closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TCircTransLogForm::~TCircTransLogForm() = default;

// Replaces the whole list, so that block descriptions of an earlier connection are not used for
// the new one's entries.
void TCircTransLogForm::ConnectionChanged()
{
    // The manual blocks' descriptions come from the connection the window searches.
    blockCodes_ = std::make_unique<TBlockCodeList>(Connection);
}

// Opens a window of its own on each call. The order matters: runNow_ is set before FormShow, which
// picks the page by it, and the barcodes are in the frame before the search reads them from there.
// The form is owned by the application and frees itself on closing, so the caller must not delete
// it.
TCircTransLogForm* TCircTransLogForm::ShowTransactionLog(const std::string& itemBarcode,
                                                         const std::string& patronBarcode, TConnection* connection,
                                                         bool runNow)
{
    auto* form = Create<TCircTransLogForm>(&Application());
    form->SetConnection(connection);
    // Covers the case where setting the connection did not build the list, for TransLogTypeText
    // needs one to describe manual blocks.
    if (!form->blockCodes_) form->blockCodes_ = std::make_unique<TBlockCodeList>(connection);
    form->runNow_ = runNow;
    form->FormShow();
    form->Show();
    form->SearchParametersFrame->SetItemBarcode(itemBarcode);
    form->SearchParametersFrame->SetPatronBarcode(patronBarcode);
    if (runNow) form->SearchParametersFrameSearchBtnClick(nullptr);
    return form;
}

// Chooses the first page by runNow_ and starts the period as today to today. A window that
// searches at once opens on the results, the other one on the criteria with the cursor in the item
// barcode.
void TCircTransLogForm::FormShow()
{
    if (runNow_) {
        TransLogPageControl->SetActivePage(ResultsTabSheet);
    } else {
        TransLogPageControl->SetActivePage(SearchCriteriaTabSheet);
        SetActiveControl(SearchParametersFrame->ItemBarcodeEdit);
    }
    SearchParametersFrame->SetBeginDate(Date());
    SearchParametersFrame->SetEndDate(Date());
}

// Routes the general output commands to the menu handlers, which ignore their sender, so null will
// do. Other commands are passed over without a message.
void TCircTransLogForm::DoOutput(int command)
{
    if (command == cmPrint) PrintMenuItemClick(nullptr);
    else if (command == cmSave) SaveMenuItemClick(nullptr);
    else if (command == cmEmail) EmailMenuItemClick(nullptr);
}

// The frame's click has to run first, as SearchParametersValid is read right after it. When the
// flag is false no request is sent and the current rows stay.
void TCircTransLogForm::SearchParametersFrameSearchBtnClick(TObject*)
{
    SearchParametersFrame->SearchBtnClick(nullptr);
    if (SearchParametersFrame->SearchParametersValid) RunSearch();
}

// Sends the criteria and shows the reply. Each value that narrows the search goes into the request
// and, with its label, into criteria_, which FillList later shows in the memo; a new criterion
// needs both. The window is disabled meanwhile, and standard exceptions are caught here so that
// the enabling at the end is still reached.
void TCircTransLogForm::RunSearch()
{
    TCircSearchParametersFrame& f = *SearchParametersFrame;
    SetEnabled(false);
    criteria_.clear();
    try {
        TXarTransLogRequest request(Connection);
        // Texts and fields are numbered separately: text 1 is the patron barcode and text 2 the
        // item barcode, while field 1 is the reference number and field 2 the denied filter.
        if (const std::string item = f.GetItemBarcode(); !item.empty()) {
            request.SetText(2, item);
            criteria_.push_back(f.ItemBarcodeLabel->GetCaption() + " " + item);
        }
        if (const std::string patron = f.GetPatronBarcode(); !patron.empty()) {
            request.SetText(1, patron);
            criteria_.push_back(f.PatronBarcodeLabel->GetCaption() + " " + patron);
        }
        f.AddPeriodAndLocations(request, criteria_);
        // Stored before the request goes out, so the choice is remembered even if the search
        // fails.
        TCIRCRegistryInterface().SetTransLogShowDenied(f.ShowDenied());
        // Both filters are sent as 1 or 0 every time, but they get a criteria line only when
        // switched on.
        request.SetField(2, f.ShowDenied() ? 1 : 0);
        if (f.ShowDenied()) criteria_.push_back(f.DeniedCheckBox->GetCaption());
        request.SetField(3, f.PatronInitiatedOnly() ? 1 : 0);
        if (f.PatronInitiatedOnly()) criteria_.push_back(f.PatronInitiatedCheckBox->GetCaption());
        // The frame gives -1 for an empty or non-numeric field, and then nothing is sent. A
        // reference number of 0 counts as entered and is sent.
        if (const int reference = f.GetTransactionRefNum(); reference >= 0) {
            request.SetField(1, reference);
            criteria_.push_back(f.TransRefNumberLabel->GetCaption() + " " + std::to_string(reference));
        }
        // Without a connection the reply stays null, and HandleReply treats it like a reply of the
        // wrong kind.
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        HandleReply(reply.get());
    } catch (const std::exception& e) {
        MessageDlg(std::string("TransLog: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    SetEnabled(true);
    // Disabling the window took the focus; the rows get it back.
    if (GetVisible() && TransLogPageControl->GetActivePage() == ResultsTabSheet && TransactionList->GetItems().GetCount() > 0)
        SetActiveControl(TransactionList);
}

// Clears the rows before looking at the reply, so rows of the previous search do not stand beside
// an error box. The cast gives null both for a missing reply and for one of another type, so one
// check covers both.
void TCircTransLogForm::HandleReply(TXarMessage* reply)
{
    TransactionList->GetItems().Clear();
    auto* response = dynamic_cast<TXarTransLogResponse*>(reply);
    if (!response) {
        MessageDlg("Incorrect PDU Response!", TMsgDlgType::mtError, mbOK);
        return;
    }
    // A true result means the response reports a failure, and the list is then left empty.
    if (response->ReportFailure(
            CircHistoryUnitText(kUnit, "UnsuccessfulTransLogResponse", "Unsuccessful transaction log response!")))
        return;
    try {
        FillList(*response);
    } catch (const std::exception& e) {
        MessageDlg(std::string("TransLog: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// Builds the entries and rows of one response and resets what belonged to the last one: details,
// sort order and criteria memo.
void TCircTransLogForm::FillList(const TXarTransLogResponse& response)
{
    TListItems& items = TransactionList->GetItems();
    // The rows hold plain pointers into entries_, so they are removed before the entries are
    // destroyed.
    items.Clear();
    entries_.clear();
    TransactionDetailsView->GetItems().Clear();
    TCirculationParameters* parameters = Connection ? Connection->GetCirculationParameterSet() : nullptr;
    items.BeginUpdate();
    for (int i = 0; i < response.GetCount(1); ++i) {
        std::unique_ptr<TXarTransLogData> entry = response.GetItem(i);
        // Items that cannot be had are skipped, so there can be fewer rows than the count says: a
        // count of 3 with one null item gives 2 rows.
        if (!entry) continue;
        // The reference is taken before the move empties the local pointer. It stays valid because
        // the entry itself does not move, only its ownership.
        TXarTransLogData& e = *entry;
        entries_.push_back(std::move(entry));
        TListItem* row = items.Add();
        row->SetCaption(CircHistoryWhen(e.TransactionDate));
        TStrings& cells = row->GetSubItems();
        // The cells must be added in the order of the columns set up in the constructor, since
        // sorting finds them by column number.
        cells.Add(TransLogTypeText(e, blockCodes_.get()));
        cells.Add(e.Text8);
        // An empty cell is added when there are no parameters; leaving it out would shift the item
        // barcode into the Location column.
        cells.Add(parameters ? parameters->GetLocationName(e.TransactionLocation) : std::string());
        cells.Add(e.Text10);
        row->SetData(&e);
    }
    items.EndUpdate();
    // No column has the number -1, so the first click on whichever column after a search sorts
    // ascending. Until then the rows keep the response's order.
    sortColumn_ = -1;
    ascending_ = true;
    // With no rows the page is not changed, so a search from the criteria page that finds nothing
    // leaves the user there. The page is switched before the focus is set, because a control on a
    // hidden page cannot take it.
    if (items.GetCount() > 0) {
        TransLogPageControl->SetActivePage(ResultsTabSheet);
        TransactionList->SetSelected(items.GetItem(0));
        // The rows take the keys from the criteria page that went away.
        SetActiveControl(TransactionList);
    }
    // The qualified name calls the version of GetCount in TXarCircResponse itself, not the one
    // that counted the rows above. The messages are shown once the rows are in place.
    if (response.TXarCircResponse::GetCount(2) > 0)
        ShowCirculationMessages(Connection, MessageRefsOf(response), false);
    SearchCriteria->Clear();
    SearchCriteria->SetText(SearchParametersFrame->JoinSearchTerms(criteria_));
}

// The cast relies on FillList, which stores a TXarTransLogData pointer in each row. Other data
// must not be put into this list's rows.
TXarTransLogData* TCircTransLogForm::EntryOf(const TListItem* item) const
{
    return item ? static_cast<TXarTransLogData*>(item->GetData()) : nullptr;
}

TXarTransLogData* TCircTransLogForm::Selected() const { return EntryOf(TransactionList->GetSelected()); }

// Deselecting a row also arrives here, and then the details are just cleared. Otherwise each line
// becomes a row whose caption, the narrow first column, stays empty, with the label and value as
// its two sub-items.
void TCircTransLogForm::TransactionListSelectItem(TListItem* item, bool selected)
{
    TListItems& details = TransactionDetailsView->GetItems();
    details.Clear();
    if (!selected || !item) return;
    TXarTransLogData* entry = EntryOf(item);
    if (!entry) return;
    TItemDataList lines;
    entry->GetInfoLines(lines);
    details.BeginUpdate();
    for (const auto& line : lines) {
        TListItem* row = details.Add();
        row->SetCaption("");
        row->GetSubItems().Add(line->Caption);
        row->GetSubItems().Add(line->Value);
    }
    details.EndUpdate();
}

// A second click on the same column turns the order round, another column starts ascending. After
// a search, clicking column 2 sorts it ascending, clicking it again descending, and clicking
// column 0 then sorts by date ascending.
void TCircTransLogForm::TransactionListColumnClick(int column)
{
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    TransactionList->CustomSort([this](const TListItem* a, const TListItem* b) { return TransactionListCompare(a, b); });
}

// Column 0 compares the moments themselves, as the order of the displayed text need not be the
// order in time. The other columns compare the cell text character by character, so "10" comes
// before "9". The result is cut to -1, 0 or 1 before its sign is turned for descending order.
int TCircTransLogForm::TransactionListCompare(const TListItem* a, const TListItem* b) const
{
    int result = 0;
    if (sortColumn_ == 0) {
        const TXarTransLogData* x = EntryOf(a);
        const TXarTransLogData* y = EntryOf(b);
        const TDateTime dx = x ? x->TransactionDate : 0, dy = y ? y->TransactionDate : 0;
        result = dx < dy ? -1 : dx > dy ? 1 : 0;
    } else {
        result = CircHistoryCellText(a, sortColumn_).compare(CircHistoryCellText(b, sortColumn_));
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    return ascending_ ? result : -result;
}

// Rebuilds the menu for the selected row each time it opens. These items are hidden first, then
// each group is shown if the row has the data for it and the user the permission.
void TCircTransLogForm::TransLogMenuPopup(TObject*)
{
    for (TMenuItem* item : {NoteMenuSeparator, DisplayNoteMenuItem, PatronMenuSeparator, PatRecPopUp, PatActivPopup,
                            PatAcctPopUp, ItemMenuSeparator, ItemRecPopUp, ItemReqPopUp, PSEMenuSeparator,
                            PrintMenuItem, SaveMenuItem, EmailMenuItem})
        HideMenuItem(item);
    const TXarTransLogData* entry = Selected();
    if (entry && !entry->Text8.empty()) {
        for (TMenuItem* item : {PatRecPopUp, PatActivPopup, PatAcctPopUp}) ShowMenuItemIfPermitted(item);
        // A separator shows only if something above it does. The actual visibility is asked, since
        // permission may have kept an item hidden, and so the groups have to be settled from top
        // to bottom. An entry with only an item barcode gets the item separator only if the What's
        // This item is visible.
        if (WhatsThisMenuItem->GetVisible()) ShowMenuItemIfPermitted(PatronMenuSeparator);
    }
    if (entry && !entry->Text10.empty()) {
        for (TMenuItem* item : {ItemRecPopUp, ItemReqPopUp}) ShowMenuItemIfPermitted(item);
        if (WhatsThisMenuItem->GetVisible() || PatRecPopUp->GetVisible()) ShowMenuItemIfPermitted(ItemMenuSeparator);
    }
    if (!entries_.empty()) {
        for (TMenuItem* item : {PrintMenuItem, SaveMenuItem, EmailMenuItem}) ShowMenuItemIfPermitted(item);
        if (WhatsThisMenuItem->GetVisible() || PatRecPopUp->GetVisible() || ItemRecPopUp->GetVisible())
            ShowMenuItemIfPermitted(PSEMenuSeparator);
    }
    SaveAsCSVMenuItem->SetVisible(!entries_.empty());
    // The note command is offered only for an entry with a note, so its click handler does not
    // check for an empty text.
    if (entry && !entry->Notes.empty()) {
        ShowMenuItemIfPermitted(NoteMenuSeparator);
        ShowMenuItemIfPermitted(DisplayNoteMenuItem);
    }
}

// The menu offers this by the patron barcode in Text8, but the record is found by PatronId. As in
// the other row commands, nothing happens when no row is selected.
void TCircTransLogForm::PatRecPopUpClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected()) {
        TCircPatInfoForm* window = TCircPatInfoForm::CreateFor(Connection);
        window->ShowPatronByRecordNumber(std::to_string(entry->PatronId));
    }
}

void TCircTransLogForm::PatActivPopupClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected())
        TCircPatInfoForm::CreateFor(Connection)->ShowPatronActivity(std::to_string(entry->PatronId), "105");
}

void TCircTransLogForm::PatAcctPopUpClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected())
        TCircPatInfoForm::CreateFor(Connection)->ShowPatronAccount(std::to_string(entry->PatronId), false, "105");
}

// Text10 is what the Item Barcode column shows, and both item commands look the item up by it.
void TCircTransLogForm::ItemRecPopUpClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected()) GetOPACWindows().ShowItem(Connection, entry->Text10, "127");
}

void TCircTransLogForm::ItemReqPopUpClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected()) ShowItemRequests(Connection, entry->Text10);
}

void TCircTransLogForm::DisplayNoteMenuItemClick(TObject*)
{
    if (const TXarTransLogData* entry = Selected())
        MessageDlg(entry->Notes, TMsgDlgType::mtInformation, mbOK);
}

// Collects the entries from the rows and not from entries_, so the output follows the order the
// user has sorted. Only pointers are copied: the data set has to be used before the next search
// clears entries_ or the window closes. The barcodes and the period are read from the frame at the
// time of the call, with 0 for both dates when the period is off.
std::shared_ptr<TExportCircTransLogData> TCircTransLogForm::MakeDataSet() const
{
    auto order = std::make_shared<std::vector<const TXarTransLogData*>>();
    TListItems& items = TransactionList->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (const TXarTransLogData* entry = EntryOf(items.GetItem(i))) order->push_back(entry);
    const bool dates = SearchParametersFrame->UseDates();
    return std::make_shared<TTransLogDataSet>(order, SearchParametersFrame->GetPatronBarcode(),
                                              SearchParametersFrame->GetItemBarcode(),
                                              dates ? SearchParametersFrame->GetBeginDate() : 0,
                                              dates ? SearchParametersFrame->GetEndDate() : 0, Connection);
}

// Each output command makes a fresh data set, so a sort done since the last output is taken into
// account. Without a record output nothing happens.
void TCircTransLogForm::PrintMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Print(MakeDataSet(), false);
}

void TCircTransLogForm::SaveMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Save(MakeDataSet(), false);
}

void TCircTransLogForm::EmailMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Email(MakeDataSet(), false);
}

// Uses the same data set as Save but brings its own generator, which fixes the format to CSV.
void TCircTransLogForm::SaveAsCSVActionExecute(TObject*)
{
    if (auto output = GetRecordOutput()) output->SaveToFile(MakeDataSet(), std::make_shared<TCircTransLogCSVGenerator>());
}

}  // namespace halvex
