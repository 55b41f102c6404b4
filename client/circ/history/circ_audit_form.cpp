/*
 * Searches the circulation audit trail and shows the entries found in a window with a criteria
 * page and a results page. A search checks the criteria frame, turns its values into a request,
 * sends it over Connection and copies the reply's entries into entries_. Each list row carries a
 * bare pointer to its entry, and selection, details, sorting, the popup menu and output work
 * through these pointers. The rows must therefore be cleared before entries_ is. ShowAuditTrail
 * opens the window and can start the first search itself.
 */
#include "client/circ/history/circ_audit_form.h"

#include <charconv>

#include "client/circ/desk/circ_message_display.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/opac/opac_windows.h"
#include "client/output/generators/circ_history_generators.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace history_audit {

namespace at = audit_tags;

// The order must match the columns added in the constructor and the cells filled in FillList.
// Column 0 is the row's caption, so column n is sub-item n - 1: the type, column 1, is the first
// sub-item.
enum : int {
    kPatronColumn = 0, kTypeColumn, kFeeColumn, kDateColumn, kAmountColumn, kBalanceColumn, kPaymentColumn,
    kItemColumn, kAssessmentIdColumn,
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Callers find a text by its name, which must agree with the strings passed to
// Message.
const TMessageTable& AuditFormMessages()
{
    static const TMessageTable table("CircAuditForm", {
        {"NoEntries", "No entries exist"},
        {"OperatorLabel", "Operator: "},
        {"LocationLabel", "Location: "},
        {"ReceiptNumberLabel", "Receipt Number: "},
        {"SystemGeneratedLabel", "System Generated: "},
        {"AcctAdjustmentLabel", "Account Adjustment Note: "},
        {"HostnameLabel", "Machine Name: "},
        {"OctopusDeviceIdLabel", "Octopus Device Id:"},
        {"OctopusCardNumberLabel", "Octopus Card Number:"},
        {"OctopusReceiptNumberLabel", "Octopus Receipt Number:"},
        {"LostLabel", "Lost Note: "},
        {"DamagedLabel", "Damaged Note: "},
        {"ETransRefNumberLabel", "E-Transaction Reference Num:"},
        {"CreditTypeLabel", "Credit type: "},
    });
    return table;
}


// Reads a number only if the whole text is one: "12" gives 12, while "", "12a", " 12" and a value
// too large for 64 bits give 0. Such cells therefore sort together with a real 0.
int64_t AuditNumber(const std::string& text)
{
    int64_t value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && at == text.data() + text.size() ? value : 0;
}

// Needs only operator< and compares instead of subtracting, so amounts far apart cannot overflow
// the result.
template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The base class is handed a plain pointer to the list of entries, so this type holds the shared
// pointer that keeps the list alive as long as the data set. The base is initialised before the
// member, so held.get() is taken before held is moved from. Only the list is kept alive: the
// entries in it belong to the window.
struct TAuditDataSet : TExportCircAuditData {
    TAuditDataSet(std::shared_ptr<std::vector<const TXarAuditData*>> held, std::string patron, std::string item,
                  TDateTime begin, TDateTime end, TConnection* connection)
        : TExportCircAuditData(held.get(), "", std::move(patron), std::move(item), begin, end, connection),
          entries(std::move(held))
    {
    }
    std::shared_ptr<std::vector<const TXarAuditData*>> entries;
};

}  // namespace history_audit
using namespace history_audit;

// A reason of -1 means none, so reason 0 counts as a note. The star in the Type column and the
// Display Note menu entry both rest on this test and so agree with each other.
bool AuditHasNote(const TXarAuditData& entry)
{
    return entry.GetInteger(at::kAdjustReason) != -1 || !entry.GetText(at::kNote).empty() ||
           !entry.GetText(at::kLostDamagedNote).empty();
}

// The star becomes part of the cell's text, so sorting by Type places starred and unstarred
// entries of one type apart.
std::string AuditTypeText(const TXarAuditData& entry)
{
    return CircAuditOutputTypeText(entry) + (AuditHasNote(entry) ? " *" : "");
}

// Takes the first that is present: the typed note, the text of the adjustment reason, the lost or
// damaged note. With none of them the result is empty, which is why callers check AuditHasNote
// beforehand to offer the command.
std::string AuditDisplayNote(const TXarAuditData& entry, TConnection* connection)
{
    if (const std::string note = entry.GetText(at::kNote); !note.empty()) return note;
    if (const int64_t reason = entry.GetInteger(at::kAdjustReason); reason != -1)
        return TPatronAcctAdjustReasons(connection).GetReasonText(static_cast<int>(reason));
    return entry.GetText(at::kLostDamagedNote);
}

TCircAuditForm::TCircAuditForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircAuditForm");
    SetCaption("Audit Trail");
    SetMinSize(550, 368);

    AuditMenu = new TPopupMenu(this);
    AuditMenu->SetName("AuditMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*AuditMenu, this, "WhatsThisMenuItem");
    // Appends to the end of the menu, so the order of the calls below is the order on screen. The
    // separators are kept as members because the popup handler shows and hides them one by one.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        AuditMenu->GetItems()->Add(item);
        return item;
    };
    NoteMenuSeparator = entry("NoteMenuSeparator", "-");
    DisplayNoteAction = new TAction(this);
    DisplayNoteAction->SetName("DisplayNoteAction");
    DisplayNoteAction->SetCaption("Display Note");
    // The action and its menu entry share one handler pair, and the popup handler calls the update
    // once more itself, so the entry is right at the moment the menu opens.
    DisplayNoteAction->OnExecute = [this](halvex::TObject*) { DisplayNoteActionExecute(nullptr); };
    DisplayNoteAction->OnUpdate = [this](halvex::TObject*) { DisplayNoteActionUpdate(nullptr); };
    DisplayNoteMenuItem = entry("DisplayNoteMenuItem", "Display Note");
    DisplayNoteMenuItem->SetAction(DisplayNoteAction);
    PatronMenuSeparator = entry("PatronMenuSeparator", "-");
    PatronRecordMenuItem = entry("PatronRecordMenuItem", "Patron Record");
    PatronActivityMenuItem = entry("PatronActivityMenuItem", "Patron Activity");
    PatronAccountMenuItem = entry("PatronAccountMenuItem", "Patron Account");
    ItemMenuSeparator = entry("ItemMenuSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    PSEMenuSeparator = entry("PSEMenuSeparator", "-");
    PrintMenuItem = entry("PrintMenuItem", "Print...");
    SaveMenuItem = entry("SaveMenuItem", "Save...");
    EmailMenuItem = entry("EmailMenuItem", "E-mail...");
    SaveAsCSVAction = new TAction(this);
    SaveAsCSVAction->SetName("SaveAsCSVAction");
    SaveAsCSVAction->SetCaption("Save As CSV");
    SaveAsCSVAction->OnExecute = [this](halvex::TObject*) { SaveAsCSVActionExecute(nullptr); };
    SaveAsCSVMenuItem = entry("SaveAsCSVMenuItem", "Save As CSV");
    SaveAsCSVMenuItem->SetAction(SaveAsCSVAction);
    PatronRecordMenuItem->OnClick = [this](TObject* s) { PatronRecordMenuItemClick(s); };
    PatronActivityMenuItem->OnClick = [this](TObject* s) { PatronActivityMenuItemClick(s); };
    PatronAccountMenuItem->OnClick = [this](TObject* s) { PatronAccountMenuItemClick(s); };
    ItemRecordMenuItem->OnClick = [this](TObject* s) { ItemRecordMenuItemClick(s); };
    PrintMenuItem->OnClick = [this](TObject* s) { PrintMenuItemClick(s); };
    SaveMenuItem->OnClick = [this](TObject* s) { SaveMenuItemClick(s); };
    EmailMenuItem->OnClick = [this](TObject* s) { EmailMenuItemClick(s); };
    AuditMenu->OnPopup = [this](TObject* s) { AuditPopupMenuPopup(s); };
    SetPopupMenu(AuditMenu);

    AuditPageControl = new TPageControl(this);
    AuditPageControl->SetName("AuditPageControl");
    SearchCriteriaTabSheet = new TTabSheet(this);
    SearchCriteriaTabSheet->SetName("SearchCriteriaTabSheet");
    SearchCriteriaTabSheet->SetCaption("Search Criteria");
    SearchCriteriaTabSheet->SetPageControl(AuditPageControl);
    ResultsTabSheet = new TTabSheet(this);
    ResultsTabSheet->SetName("ResultsTabSheet");
    ResultsTabSheet->SetCaption("Results");
    ResultsTabSheet->SetPageControl(AuditPageControl);

    SearchParametersFrame = new TCircSearchParametersFrame(this);
    TCircSearchParametersFrame& f = *SearchParametersFrame;
    f.SetHelpContext(2291);
    f.TimeBegin->SetChecked(true);
    f.TimeEnd->SetChecked(true);
    const std::pair<TControl*, int> contexts[] = {
        {f.CloseBtn, 1000},         {f.ReceiptNumberEdit, 2288}, {f.TimeBegin, 2079},
        {f.TimeEnd, 2080},          {f.LocationCheckBox, 2292},  {f.InstitutionLocationSelection->LocationTree, 2293},
        {f.TransactionRefNumEdit, 2325}, {f.ETRNEdit, 2438}};
    for (const auto& [control, context] : contexts) control->SetHelpContext(context);
    SearchCriteriaTabSheet->SetColumnLayout().Add(SearchParametersFrame, 1);
    f.SearchBtn->OnClick = [this](TObject* s) { SearchParametersFrameSearchBtnClick(s); };
    f.CloseBtn->OnClick = [this](TObject*) { Close(); };
    // The frame receives the key along with a callback that starts the same checked search as the
    // button; which key triggers it is decided in the frame.
    for (TControl* edit : std::initializer_list<TControl*>{f.ItemBarcodeEdit, f.PatronBarcodeEdit,
                                                           f.ReceiptNumberEdit, f.TransactionRefNumEdit})
        edit->OnKeyPress = [this](TObject* sender, char32_t& key) {
            SearchParametersFrame->EditFieldKeyPress(sender, key, [this] { SearchParametersFrameSearchBtnClick(nullptr); });
        };

    SearchCriteria = new TMemo(this);
    SearchCriteria->SetName("SearchCriteria");
    SearchCriteria->SetReadOnly(true);
    SearchCriteria->SetMinSize(0, 40);
    SearchCriteria->SetMaxSize(16777215, 56);
    SearchCriteria->SetPopupMenu(AuditMenu);
    AuditList = new TListView(this);
    AuditList->SetName("AuditList");
    AuditList->SetHelpContext(93);
    AuditList->SetGridLines(true);
    AuditList->SetRowSelect(true);
    AuditList->SetReadOnly(true);
    // Nine columns in the order of the column constants; sorting looks up a clicked column by that
    // number.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Patron", 90}, {"Type", 170}, {"Fee", 70}, {"Date/Time", 140}, {"Amount", 70}, {"Balance", 70},
             {"Payment Method", 110}, {"Item Barcode", 100}, {"Assessment ID", 90}})
        AuditList->AddColumn(caption, width);
    AuditList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) { AuditListSelectItem(item, selected); };
    AuditList->OnColumnClick = [this](TObject*, int column) { AuditListColumnClick(column); };
    AuditList->SetPopupMenu(AuditMenu);
    // Stays disabled until FillList has put rows into it.
    AuditList->SetEnabled(false);
    AuditDetailsView = new TListView(this);
    AuditDetailsView->SetName("AuditDetailsView");
    AuditDetailsView->SetShowColumnHeaders(false);
    AuditDetailsView->SetReadOnly(true);
    AuditDetailsView->SetRowSelect(true);
    // A narrow first column that stays empty: AuditListSelectItem gives each row an empty caption
    // and puts the label and value into the sub-items.
    AuditDetailsView->AddColumn("Space", 1);
    AuditDetailsView->AddColumn("Label", 200);
    AuditDetailsView->AddColumn("Data", 320);
    auto& results = ResultsTabSheet->SetColumnLayout();
    results.Add(SearchCriteria);
    results.Add(AuditList, 3);
    results.Add(AuditDetailsView, 2);
    SetColumnLayout().Add(AuditPageControl, 1);

    f.Initialize();
    HideControl(f.DeniedCheckBox);
    HideControl(f.PatronInitiatedCheckBox);
    for (TControl* control : std::initializer_list<TControl*>{static_cast<TControl*>(&f),
                                                              f.InstitutionLocationSelection->LocationTree,
                                                              f.ItemBarcodeEdit, f.PatronBarcodeEdit})
        control->SetPopupMenu(AuditMenu);

    // Escape closes the window from either page (the Close button is on the first).
    SetKeyPreview(true);
    // The key comes by reference, and setting it to 0 marks it as used, so that the focused
    // control does not act on the same Escape.
    OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Escape) return;
        key = 0;
        Close();
    };
    // Closing frees the window, so a pointer returned by ShowAuditTrail must not be used after
    // that, nor deleted by the caller.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TCircAuditForm::~TCircAuditForm() = default;

// The name is turned into an index of the form's table first, so a new label needs an entry in
// AuditFormMessages.
std::string TCircAuditForm::Message(const char* name) const
{
    return GetFormMessage(AuditFormMessages(), AuditFormMessages().Find(name));
}

// The order matters: the connection is set before anything can search, runNow_ before FormShow,
// which picks the page by it, and the fields before the search that reads them. FormShow sets both
// ends of the period to today, so a search started from here begins with that period.
TCircAuditForm* TCircAuditForm::ShowAuditTrail(const std::string& itemBarcode, const std::string& patronBarcode,
                                               TConnection* connection, bool runNow, const std::string& receipt,
                                               int transRefNum)
{
    auto* form = Create<TCircAuditForm>(&Application());
    form->SetConnection(connection);
    form->runNow_ = runNow;
    form->FormShow();
    form->Show();
    TCircSearchParametersFrame& f = *form->SearchParametersFrame;
    f.SetItemBarcode(itemBarcode);
    f.SetPatronBarcode(patronBarcode);
    f.SetReceiptNumber(receipt);
    // Only -1 leaves the field alone; 0 is a reference number like others, and RunSearch also
    // accepts it.
    if (transRefNum != -1) f.SetTransactionRefNum(transRefNum);
    if (runNow) form->SearchParametersFrameSearchBtnClick(nullptr);
    return form;
}

// Chooses the page for the way the window was opened. The focus goes to the item barcode only on
// the criteria page, as with runNow_ that page is not in front.
void TCircAuditForm::FormShow()
{
    if (runNow_) {
        AuditPageControl->SetActivePage(ResultsTabSheet);
    } else {
        AuditPageControl->SetActivePage(SearchCriteriaTabSheet);
        SetActiveControl(SearchParametersFrame->ItemBarcodeEdit);
    }
    SearchParametersFrame->SetBeginDate(Date());
    SearchParametersFrame->SetEndDate(Date());
}

// Maps the program's general output commands to the popup menu's handlers; other commands are
// ignored.
void TCircAuditForm::DoOutput(int command)
{
    if (command == cmPrint) PrintMenuItemClick(nullptr);
    else if (command == cmSave) SaveMenuItemClick(nullptr);
    else if (command == cmEmail) EmailMenuItemClick(nullptr);
}

void TCircAuditForm::SearchParametersFrameSearchBtnClick(TObject*)
{
    // The frame's own click handler comes first, because the flag read next tells whether its
    // criteria may be used.
    SearchParametersFrame->SearchBtnClick(nullptr);
    if (SearchParametersFrame->SearchParametersValid) RunSearch();
}

// Builds and sends one request and shows its result. The window is disabled from before the
// request until the reply has been handled, so its controls take no input meanwhile. Standard
// exceptions end in a message box, which lets control reach the line that enables the window
// again.
void TCircAuditForm::RunSearch()
{
    TCircSearchParametersFrame& f = *SearchParametersFrame;
    // Remembered before the window is disabled, because that takes the focus away and the field
    // could no longer be found.
    TControl* typedIn = GetActiveControl();
    SetEnabled(false);
    criteria_.clear();
    try {
        TXarAuditRequest request(Connection);
        // Sets a request field and records the matching criteria line in one step, so the criteria
        // shown with the results agree with what was sent. For an item barcode "1234", text field
        // 2 is set and the label's caption followed by " 1234" is recorded; an empty value does
        // neither.
        auto text = [&](int field, const std::string& value, const std::string& caption) {
            if (value.empty()) return;
            request.SetText(field, value);
            criteria_.push_back(caption + " " + value);
        };
        text(2, f.GetItemBarcode(), f.ItemBarcodeLabel->GetCaption());
        text(1, f.GetPatronBarcode(), f.PatronBarcodeLabel->GetCaption());
        text(3, f.GetReceiptNumber(), f.ReceiptNumberLabel->GetCaption());
        // The receipt number above went in through SetText and the reference goes in through
        // SetField, both under 3; one search can carry both. A negative value means that no
        // reference was given.
        if (const int reference = f.GetTransactionRefNum(); reference >= 0) {
            request.SetField(3, reference);
            criteria_.push_back(f.TransRefNumberLabel->GetCaption() + " " + std::to_string(reference));
        }
        text(4, f.GetETRN(), Message("ETransRefNumberLabel"));
        f.AddPeriodAndLocations(request, criteria_);
        // Without a connection the reply is null, which HandleReply reports in the same way as a
        // reply of the wrong kind.
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        HandleReply(reply.get());
    } catch (const std::exception& e) {
        MessageDlg(std::string("Audit: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    // Must come before the focus is set below, since a control in a disabled window cannot take
    // it.
    SetEnabled(true);
    // Disabling the window took the focus; the rows get it back, or without
    // rows the field the librarian typed in, to correct what was refused.
    if (GetVisible() && AuditPageControl->GetActivePage() == ResultsTabSheet && AuditList->GetItems().GetCount() > 0)
        SetActiveControl(AuditList);
    else if (GetVisible() && typedIn && typedIn->CanFocus())
        SetActiveControl(typedIn);
}

// Lets only a successful audit response through to FillList. The old rows go first, so after a
// failure the list does not show the previous search's rows as if they were the answer.
void TCircAuditForm::HandleReply(TXarMessage* reply)
{
    AuditList->GetItems().Clear();
    // Casting a null pointer gives null as well, so a missing reply needs no test of its own.
    auto* response = dynamic_cast<TXarAuditResponse*>(reply);
    if (!response) {
        MessageDlg("Audit: Incorrect PDU Response!", TMsgDlgType::mtError, mbOK);
        return;
    }
    // A true result means that the failure has been reported to the user, and nothing is left to
    // show.
    if (response->ReportFailure(
            CircHistoryUnitText("TCircAuditForm", "UnsuccessfulAudit", "Unsuccessful audit response!")))
        return;
    try {
        FillList(*response);
    } catch (const std::exception& e) {
        MessageDlg(std::string("Audit: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// Replaces the rows, the entries behind them and the details with those of the response, then
// selects the first row. An empty response leaves the list disabled and gives a message.
void TCircAuditForm::FillList(const TXarAuditResponse& response)
{
    TListItems& items = AuditList->GetItems();
    // The rows are cleared before entries_, so no row is left pointing at a freed entry.
    items.Clear();
    entries_.clear();
    AuditDetailsView->GetItems().Clear();
    AuditList->SetEnabled(false);
    items.BeginUpdate();
    for (int i = 0; i < response.GetCount(1); ++i) {
        // Each entry is copied because the reply is destroyed when RunSearch ends. Holding it by
        // unique_ptr keeps its address fixed while the vector grows, which the row's data pointer
        // depends on.
        entries_.push_back(std::make_unique<TXarAuditData>(*response.GetItem(i)));
        TXarAuditData& e = *entries_.back();
        TListItem* row = items.Add();
        row->SetCaption(e.GetText(at::kPatronBarcode));
        TStrings& cells = row->GetSubItems();
        cells.Add(AuditTypeText(e));
        cells.Add(CircAuditAmount(e.GetAmount(at::kAssessmentAmount)));
        cells.Add(CircHistoryWhen(e.GetDateTime()));
        cells.Add(CircAuditAmount(e.GetAmount(at::kAmount)));
        cells.Add(CircAuditAmount(e.GetAmount(at::kBalance)));
        cells.Add(CircPaymentMethodText(e.GetPaymentMethod()));
        cells.Add(e.GetText(at::kItemBarcode));
        cells.Add(std::to_string(e.GetInteger(at::kAssessmentId)));
        // The row only borrows the entry; entries_ remains the owner.
        row->SetData(&e);
    }
    items.EndUpdate();
    // New rows stand in the order of the response, so no column counts as sorted. The next click
    // on a column sorts upwards, even on the one sorted before.
    sortColumn_ = -1;
    ascending_ = true;
    if (items.GetCount() == 0) {
        MessageDlg(Message("NoEntries"), TMsgDlgType::mtInformation, mbOK);
    } else {
        AuditList->SetEnabled(true);
        AuditList->SetSelected(items.GetItem(0));
        // The page has to be in front before its list can have the focus. The window is still
        // disabled during a search, so RunSearch sets the focus again afterwards.
        AuditPageControl->SetActivePage(ResultsTabSheet);
        SetActiveControl(AuditList);
    }
    // The qualified name calls the base class's GetCount, not the one the loop above uses for the
    // entries. These are the circulation messages that came along with the response, and they are
    // shown even if it has no entries.
    if (response.TXarCircResponse::GetCount(2) > 0)
        ShowCirculationMessages(Connection, MessageRefsOf(response), false);
    // Set for an empty result too, so the results page tells what was asked.
    SearchCriteria->SetText(SearchParametersFrame->JoinSearchTerms(criteria_));
}

// Gives null for no row and for a row without data. The pointer is good only until the next
// FillList or until the window is freed.
TXarAuditData* TCircAuditForm::EntryOf(const TListItem* item) const
{
    return item ? static_cast<TXarAuditData*>(item->GetData()) : nullptr;
}

TXarAuditData* TCircAuditForm::Selected() const { return EntryOf(AuditList->GetSelected()); }

// Builds the label and value pairs of the details view in display order. Most rows appear only
// when the entry has a value, but the location and system generated rows are there for each entry.
std::vector<std::pair<std::string, std::string>> TCircAuditForm::DetailRows(const TXarAuditData& e) const
{
    std::vector<std::pair<std::string, std::string>> rows;
    auto add = [&rows](std::string label, std::string value) { rows.emplace_back(std::move(label), std::move(value)); };
    // Operator 0 is valid; only negative numbers leave the row out. With no connection the name
    // comes from the finder instead of the connection's user list.
    if (const int64_t op = e.GetInteger(at::kOperatorNumber); op >= 0)
        add(Message("OperatorLabel"), Connection ? TUserParamList(Connection).GetUserDisplayName(static_cast<int>(op))
                                                 : TUserNameFinder::GetUserDisplayName(static_cast<int>(op)));
    // Without circulation parameters the location row stays, with an empty value.
    TCirculationParameters* parameters = Connection ? Connection->GetCirculationParameterSet() : nullptr;
    add(Message("LocationLabel"),
        parameters ? parameters->GetLocationName(static_cast<int>(e.GetInteger(at::kLocationNumber))) : std::string());
    if (const std::string receipt = e.GetText(at::kReceiptNumber); !receipt.empty())
        add(Message("ReceiptNumberLabel"), receipt);
    if (const int64_t reference = e.GetInteger(at::kTransRefNum); reference >= 0)
        add(GetNewMessage("TransRefNumLabel"), std::to_string(reference));
    add(Message("SystemGeneratedLabel"), GetNewMessage(e.GetInteger(at::kSystemGenerated) == 1
                                                           ? "SystemGeneratedMessage"
                                                           : "NotSystemGeneratedMessage"));
    // Here the reason's text wins over the typed note, the reverse of AuditDisplayNote. An entry
    // with reason 3 and the note "waived" shows the text of reason 3 in this row, while Display
    // Note shows "waived". With reason -1 the typed note is used, and the row is left out if that
    // is empty.
    const int64_t reason = e.GetInteger(at::kAdjustReason);
    const std::string adjustment = reason != -1
                                       ? TPatronAcctAdjustReasons(Connection).GetReasonText(static_cast<int>(reason))
                                       : e.GetText(at::kNote);
    if (reason != -1 || !adjustment.empty()) add(Message("AcctAdjustmentLabel"), adjustment);
    if (const std::string lost = e.GetText(at::kLostDamagedNote); !lost.empty()) {
        // One note field serves both cases and the fine code picks the label: 18 the lost one, 23
        // the damaged one. With another code the note is still shown, but without a label.
        const int fine = e.GetFineCode();
        add(fine == 18 ? Message("LostLabel") : fine == 23 ? Message("DamagedLabel") : std::string(), lost);
    }
    if (const std::string host = e.GetText(at::kHostname); !host.empty()) add(Message("HostnameLabel"), host);
    if (const std::string device = e.GetOctopusDeviceId(); !device.empty()) add(Message("OctopusDeviceIdLabel"), device);
    // Here -1 means that there is no card number, so 0 would be shown.
    if (e.GetOctopusCardNumber() != -1)
        add(Message("OctopusCardNumberLabel"), std::to_string(e.GetOctopusCardNumber()));
    if (const std::string receipt = e.GetOctopusReceiptNumber(); !receipt.empty())
        add(Message("OctopusReceiptNumberLabel"), receipt);
    if (const std::string etrn = e.GetETRN(); !etrn.empty()) add(Message("ETransRefNumberLabel"), etrn);
    if (const std::string credit = e.GetText(at::kCreditType); !credit.empty()) add(Message("CreditTypeLabel"), credit);
    return rows;
}

// When a row loses its selection, the details follow whatever is selected now and not the row
// reported. Moving from one row to another therefore ends with the right details in whichever
// order the two events come, and with no selection the view is left empty.
void TCircAuditForm::AuditListSelectItem(TListItem* item, bool selected)
{
    TListItems& details = AuditDetailsView->GetItems();
    details.Clear();
    const TXarAuditData* entry = selected ? EntryOf(item) : Selected();
    if (!entry) return;
    details.BeginUpdate();
    for (const auto& [label, value] : DetailRows(*entry)) {
        TListItem* row = details.Add();
        row->SetCaption("");
        row->GetSubItems().Add(label);
        row->GetSubItems().Add(value);
    }
    details.EndUpdate();
}

void TCircAuditForm::AuditListColumnClick(int column)
{
    // A second click on the same column turns the order round, and another column starts upwards.
    // Clicks on columns 3, 3 and 4 give ascending, descending, ascending. The old sortColumn_ is
    // needed here, so it is replaced only on the next line.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    AuditList->CustomSort([this](const TListItem* a, const TListItem* b) { return AuditListCompare(a, b); });
}

// Orders two rows by sortColumn_ and ascending_, which the click handler sets before sorting.
// Fees, amounts, balances and dates are compared by the entry's values, because as text "10.00"
// would come before "9.00". A row without an entry counts as 0 there.
int TCircAuditForm::AuditListCompare(const TListItem* a, const TListItem* b) const
{
    const TXarAuditData* x = EntryOf(a);
    const TXarAuditData* y = EntryOf(b);
    auto amount = [](const TXarAuditData* e, int tag) { return e ? e->GetAmount(tag) : 0; };
    int result = 0;
    switch (sortColumn_) {
    case kFeeColumn: result = Order(amount(x, at::kAssessmentAmount), amount(y, at::kAssessmentAmount)); break;
    case kAmountColumn: result = Order(amount(x, at::kAmount), amount(y, at::kAmount)); break;
    case kBalanceColumn: result = Order(amount(x, at::kBalance), amount(y, at::kBalance)); break;
    case kDateColumn: result = Order(x ? x->GetDateTime() : 0, y ? y->GetDateTime() : 0); break;
    // The cell holds the ID as text, so it is turned back into a number: 9 comes before 10.
    case kAssessmentIdColumn:
        result = Order(AuditNumber(CircHistoryCellText(a, sortColumn_)),
                       AuditNumber(CircHistoryCellText(b, sortColumn_)));
        break;
    // The remaining columns compare as plain strings, so case matters and a barcode "10" comes
    // before "9".
    default: result = Order(CircHistoryCellText(a, sortColumn_), CircHistoryCellText(b, sortColumn_)); break;
    }
    // Negating keeps equal rows at 0, so both directions treat ties alike.
    return ascending_ ? result : -result;
}

// Hides the optional entries and then shows those that fit the selected row and that
// ShowMenuItemIfPermitted lets through. It works from the top of the menu down, because a
// separator is shown only if something above it is visible.
void TCircAuditForm::AuditPopupMenuPopup(TObject*)
{
    for (TMenuItem* item : {PatronMenuSeparator, PatronRecordMenuItem, PatronActivityMenuItem, PatronAccountMenuItem,
                            ItemMenuSeparator, ItemRecordMenuItem, PSEMenuSeparator, PrintMenuItem, SaveMenuItem,
                            EmailMenuItem, SaveAsCSVMenuItem})
        HideMenuItem(item);
    const TXarAuditData* entry = Selected();
    if (entry && !entry->GetText(at::kPatronBarcode).empty()) {
        for (TMenuItem* item : {PatronRecordMenuItem, PatronActivityMenuItem, PatronAccountMenuItem})
            ShowMenuItemIfPermitted(item);
        if (WhatsThisMenuItem->GetVisible()) ShowMenuItemIfPermitted(PatronMenuSeparator);
    }
    if (entry && !entry->GetText(at::kItemBarcode).empty()) {
        ShowMenuItemIfPermitted(ItemRecordMenuItem);
        // The patron record entry stands for the whole patron block in this test, so the block
        // above must have been settled already.
        if (WhatsThisMenuItem->GetVisible() || PatronRecordMenuItem->GetVisible())
            ShowMenuItemIfPermitted(ItemMenuSeparator);
    }
    // Output covers the whole list, so it depends on there being entries and not on a selected
    // row.
    if (!entries_.empty()) {
        for (TMenuItem* item : {PrintMenuItem, SaveMenuItem, EmailMenuItem, SaveAsCSVMenuItem})
            ShowMenuItemIfPermitted(item);
        if (WhatsThisMenuItem->GetVisible() || PatronRecordMenuItem->GetVisible() ||
            ItemRecordMenuItem->GetVisible())
            ShowMenuItemIfPermitted(PSEMenuSeparator);
    }
    DisplayNoteActionUpdate(nullptr);
}

// Starts from hidden and disabled, so each way out without a note, including no selection, leaves
// the command off. The action and the menu entry are switched together.
void TCircAuditForm::DisplayNoteActionUpdate(TObject*)
{
    DisplayNoteAction->SetEnabled(false);
    DisplayNoteMenuItem->SetVisible(false);
    NoteMenuSeparator->SetVisible(false);
    const TXarAuditData* entry = Selected();
    if (entry && AuditHasNote(*entry)) {
        DisplayNoteAction->SetEnabled(true);
        DisplayNoteMenuItem->SetVisible(true);
        NoteMenuSeparator->SetVisible(true);
    }
}

void TCircAuditForm::DisplayNoteActionExecute(TObject*)
{
    if (const TXarAuditData* entry = Selected())
        MessageDlg(AuditDisplayNote(*entry, Connection), TMsgDlgType::mtInformation, mbOK);
}

// Like the two handlers after it, this opens a patron window on the form's connection for the
// selected entry's barcode, and does nothing without a selection. The popup offers the three only
// if that barcode is not empty.
void TCircAuditForm::PatronRecordMenuItemClick(TObject*)
{
    if (const TXarAuditData* entry = Selected())
        TCircPatInfoForm::CreateFor(Connection)->ShowPatronRecord(entry->GetText(at::kPatronBarcode));
}

void TCircAuditForm::PatronActivityMenuItemClick(TObject*)
{
    if (const TXarAuditData* entry = Selected())
        TCircPatInfoForm::CreateFor(Connection)->ShowPatronActivity(entry->GetText(at::kPatronBarcode));
}

void TCircAuditForm::PatronAccountMenuItemClick(TObject*)
{
    if (const TXarAuditData* entry = Selected())
        TCircPatInfoForm::CreateFor(Connection)->ShowPatronAccount(entry->GetText(at::kPatronBarcode), false);
}

void TCircAuditForm::ItemRecordMenuItemClick(TObject*)
{
    if (const TXarAuditData* entry = Selected())
        GetOPACWindows().ShowItem(Connection, entry->GetText(at::kItemBarcode), "127");
}

// Collects the entries by walking the rows, so the output follows the order the user sorted the
// list into; entries_ itself keeps the order of the response. The pointers are borrowed from
// entries_, so the data set must not be read after the next search or after the window is freed.
std::shared_ptr<TExportCircAuditData> TCircAuditForm::MakeDataSet() const
{
    auto order = std::make_shared<std::vector<const TXarAuditData*>>();
    TListItems& items = AuditList->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (const TXarAuditData* entry = EntryOf(items.GetItem(i))) order->push_back(entry);
    // When the frame's dates are not in use, both ends of the period are passed as 0.
    const bool dates = SearchParametersFrame->UseDates();
    return std::make_shared<TAuditDataSet>(order, SearchParametersFrame->GetPatronBarcode(),
                                           SearchParametersFrame->GetItemBarcode(),
                                           dates ? SearchParametersFrame->GetBeginDate() : 0,
                                           dates ? SearchParametersFrame->GetEndDate() : 0, Connection);
}

// This and the next two handlers differ only in where the data set goes. Without a record output
// nothing happens, and no data set is built.
void TCircAuditForm::PrintMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Print(MakeDataSet(), false);
}

void TCircAuditForm::SaveMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Save(MakeDataSet(), false);
}

void TCircAuditForm::EmailMenuItemClick(TObject*)
{
    if (auto output = GetRecordOutput()) output->Email(MakeDataSet(), false);
}

// Unlike the handlers above, this one names its generator itself, which fixes the format to CSV.
void TCircAuditForm::SaveAsCSVActionExecute(TObject*)
{
    if (auto output = GetRecordOutput()) output->SaveToFile(MakeDataSet(), std::make_shared<TCircAuditCSVGenerator>());
}

}  // namespace halvex
