/*
 * Shows a library's outstanding and denied loan requests in two lists and sends the operator's
 * decisions to the server one after another. ShowLoansForLibrary makes the window, LoadLibrary
 * searches for the library's loans record, and LoadLoansRecord sorts its entries into outstanding_
 * and denied_. Those two own the entries; the list rows only point to them. The Satisfy, Deny,
 * Resubmit and Delete buttons fill queue_ through StartAction, after which SendNext and
 * HandleLoansReply take turns until the queue is empty. The connection must be set before
 * LoadLibrary is called.
 */
#include "client/circ/loans/loan_form.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "client/circ/circ_actions.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/desk/patron_access.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/export/export_loans.h"
#include "client/output/record_output.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The one place the services are kept, made at the first call, so it can be used whatever the
// order in which other static objects are made.
std::shared_ptr<ILoanPageServices>& LoanServicesSlot()
{
    static std::shared_ptr<ILoanPageServices> services;
    return services;
}

// The English texts by key, handed to RequestWindowText as defaults. The two source descriptions
// end in a blank because OutputTitle puts the window's caption straight after them.
const std::map<std::string, std::string>& LoanFormDefaults()
{
    static const std::map<std::string, std::string> texts = {
        {"FormCaption", "Loans/Pages"},
        {"SourceDescriptionOutstanding", "Outstanding "},
        {"SourceDescriptionDenied", "Denied "},
        {"PullListMessage", "Agency requests exist for this location."},
        {"FlaggedItemIDMissing", "A status cannot be added since no item is currently flagged for this request."},
        {"UnsuccessfulLoanResponse", "Unsuccessful loan response!"},
        {"NoLoanData", "No loans data to view for this location."},
    };
    return texts;
}

// The main form owns the window if there is one, else the application, so the window has an owner
// even in a program without a main form.
TComponent* LoansWindowOwner()
{
    TForm* main = Application().GetMainForm();
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

// This parameter shows or hides the pull list's button and menu entry; the next one does the same
// for Deny By Status.
constexpr int32_t kAgencyRequestsParameter = 137;
constexpr int32_t kAutoDenyParameter = 166;

// The library of a location: its last four digits set to 0.
int LibraryOf(int location) { return location < 0 ? location : location / 10000 * 10000; }

// Column 0 is the caption and the others are sub-items counted from 0, so column 3 reads sub-item
// 2. A row with too few cells gives an empty text instead of reading past the end.
std::string CellText(const TListItem* item, int column)
{
    if (column == 0) return item->GetCaption();
    // GetSubItems is not const, hence the cast; the cells are only read.
    TStrings& cells = const_cast<TListItem*>(item)->GetSubItems();
    return column - 1 < cells.GetCount() ? cells.Get(column - 1) : std::string();
}

// A row's cells separated by blanks, as Copy and the single-line print give it.
std::string RowLine(TListItem* row)
{
    std::string line = row->GetCaption();
    TStrings& cells = row->GetSubItems();
    // An empty cell still adds its blank, so the line then has two blanks in a row.
    for (int i = 0; i < cells.GetCount(); ++i) line += " " + cells.Get(i);
    return line;
}

}  // namespace

// Shares ownership of the services. With none set, Deny By Status tells the operator that no item
// editor is available.
void SetLoanPageServices(std::shared_ptr<ILoanPageServices> services) { LoanServicesSlot() = std::move(services); }
std::shared_ptr<ILoanPageServices> GetLoanPageServices() { return LoanServicesSlot(); }

// alive_ is shared with the replies still to come, so that they can tell whether the window is
// still there.
TCircLoansForm::TCircLoansForm(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircLoansForm");
    SetCaption(Text("FormCaption"));

    TableBook = new TPageControl(this);
    TableBook->SetName("TableBook");
    OutStandingTab = NewRequestControl<TTabSheet>(this, "OutStandingTab", "Outstanding");
    OutStandingTab->SetPageControl(TableBook);
    DeniedTab = NewRequestControl<TTabSheet>(this, "DeniedTab", "Denied");
    DeniedTab->SetPageControl(TableBook);

    // Both lists get the same handlers. InfoBtnClick does not look at the sender but at the page
    // in front, so it serves either list.
    const auto newList = [this](const char* name, std::initializer_list<std::pair<const char*, int>> columns) {
        auto* list = new TListView(this);
        list->SetName(name);
        list->SetRowSelect(true);
        list->SetMultiSelect(true);
        list->SetReadOnly(true);
        for (const auto& [caption, width] : columns) list->AddColumn(caption, width);
        list->SetMinSize(790, 220);
        list->OnSelectionChange = [this](TObject*) { UpdateButtons(); };
        list->OnColumnClick = [this, list](TObject*, int column) { ColumnClick(list, column); };
        list->OnDblClick = [this](TObject* s) { InfoBtnClick(s); };
        list->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
            if (key == vk::Return) {
                InfoBtnClick(s);
                // Clearing the key marks it as used, so Enter is not handled a second time
                // elsewhere.
                key = 0;
            }
        };
        return list;
    };
    // The columns must stand in the order in which FillList adds the cells. The request date is
    // column 5 here and column 4 in the denied list, which SortKey has to know to sort it by time.
    OutstandingListView = newList("OutstandingListView", {{"Shelf Location", 110},
                                                           {"Collection Code", 90},
                                                           {"Call Number", 90},
                                                           {"Author", 130},
                                                           {"Title", 160},
                                                           {"Request Date", 170}});
    DeniedListView = newList("DeniedListView",
                             {{"Denying Location", 120}, {"Call Number", 90}, {"Author", 130}, {"Title", 170}, {"Request Date", 170}});

    SatisfyBtn = NewRequestControl<TButton>(this, "SatisfyBtn", "Satisfy");
    SatisfyBtn->OnClick = [this](TObject* s) { SatisfyBtnClick(s); };
    DenyBtn = NewRequestControl<TButton>(this, "DenyBtn", "Deny");
    DenyBtn->OnClick = [this](TObject* s) { DenyBtnClick(s); };
    OutItemInfoBtn = NewRequestControl<TButton>(this, "OutItemInfoBtn", "Info");
    OutItemInfoBtn->OnClick = [this](TObject* s) { InfoBtnClick(s); };
    DenyByStatusButton = NewRequestControl<TButton>(this, "DenyByStatusButton", "Deny By Status");
    DenyByStatusButton->OnClick = [this](TObject* s) { DenyByStatusButtonClick(s); };
    GroupLabel = NewRequestControl<TLabel>(this, "GroupLabel", "Resubmit to group:");
    GroupCombo = new TComboBox(this);
    GroupCombo->SetName("GroupCombo");
    GroupCombo->SetStyle(TComboBoxStyle::csDropDownList);
    GroupCombo->SetMinSize(180, 0);
    GroupLabel->SetFocusControl(GroupCombo);
    ResubmitBtn = NewRequestControl<TButton>(this, "ResubmitBtn", "Resubmit");
    ResubmitBtn->OnClick = [this](TObject* s) { ResubmitBtnClick(s); };
    DeleteBtn = NewRequestControl<TButton>(this, "DeleteBtn", "Delete");
    DeleteBtn->OnClick = [this](TObject* s) { DeleteBtnClick(s); };
    DeniedItemInfoBtn = NewRequestControl<TButton>(this, "DeniedItemInfoBtn", "Info");
    DeniedItemInfoBtn->OnClick = [this](TObject* s) { InfoBtnClick(s); };
    RefreshButton = NewRequestControl<TButton>(this, "RefreshButton", "Refresh");
    RefreshButton->OnClick = [this](TObject* s) { RefreshButtonClick(s); };
    CloseButton = NewRequestControl<TButton>(this, "CloseButton", "Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject* s) { CloseButtonClick(s); };
    AgencyRequestButton = NewRequestControl<TButton>(this, "AgencyRequestButton", "Pull List");
    // The pull list is opened by the module's windows object; if none is set the click does
    // nothing, and UpdateButtons keeps the button disabled.
    AgencyRequestButton->OnClick = [this](TObject*) {
        if (auto windows = GetCircModuleWindows()) windows->ShowAgencyRequestPullList(Connection);
    };

    LoanMenu = new TPopupMenu(this);
    LoanMenu->SetName("LoanMenu");
    // Each entry is added at the end, so the order of the calls below is the order in the menu.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = NewRequestControl<TMenuItem>(this, name, caption);
        LoanMenu->GetItems()->Add(item);
        return item;
    };
    WhatsThisMenuItem = AddWhatsThisItem(*LoanMenu, this, "WhatsThisMenuItem");
    // The separators are kept by name so that LoanMenuPopup can show each one together with its
    // group of entries.
    separators_["WhatsThisSeparator"] = entry("WhatsThisSeparator", "-");
    PatronRecordMenuItem = entry("PatronRecordMenuItem", "Patron Record");
    PatronActivityMenuItem = entry("PatronActivityMenuItem", "Patron Activity");
    PatronAccountMenuItem = entry("PatronAccountMenuItem", "Patron Account");
    separators_["PatronSeparator"] = entry("PatronSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = entry("ItemRequestMenuItem", "Item Requests");
    separators_["ItemSeparator"] = entry("ItemSeparator", "-");
    BibRecordMenuItem = entry("BibRecordMenuItem", "Bib Record");
    BibRequestsMenuItem = entry("BibRequestsMenuItem", "Bib Requests");
    separators_["BibSeparator"] = entry("BibSeparator", "-");
    AgencyRequestsMenuItem = entry("AgencyRequestsMenuItem", "Agency Request Pull List");
    separators_["AgencySeparator"] = entry("AgencySeparator", "-");
    CopyMenuItem = entry("CopyMenuItem", "Copy");
    separators_["CopySeparator"] = entry("CopySeparator", "-");
    PrintMenuItem = entry("PrintMenuItem", "&Print");
    SaveMenuItem = entry("SaveMenuItem", "&Save");
    EmailMenuItem = entry("EmailMenuItem", "&Email");
    PrintSingleLineMenuItem = entry("PrintSingleLineMenuItem", "Print single line per request");
    LoanMenu->OnPopup = [this](TObject* s) { LoanMenuPopup(s); };
    OutstandingListView->SetPopupMenu(LoanMenu);
    DeniedListView->SetPopupMenu(LoanMenu);
    // Opens the patron window at page 1, 2 or 3 for the patron in text 8 of the selected line.
    // Without a line, or when that window class is not registered, nothing happens.
    const auto patronPage = [this](int page) {
        TXarLoanData* line = SelectedLine();
        if (!line) return;
        TWindowRequest open;
        open.ClassName = "TCircPatInfoForm";
        open.Kind = page;
        open.Connection = Connection;
        open.Marks = {line->GetText(8)};
        if (IsWindowRegistered(open.ClassName)) OpenModuleWindow(open);
    };
    // The lambda is copied into the handlers, since the local patronPage is gone when the
    // constructor ends.
    PatronRecordMenuItem->OnClick = [patronPage](TObject*) { patronPage(1); };
    PatronActivityMenuItem->OnClick = [patronPage](TObject*) { patronPage(2); };
    PatronAccountMenuItem->OnClick = [patronPage](TObject*) { patronPage(3); };
    ItemRecordMenuItem->OnClick = [this](TObject*) {
        // Text 9 is the number of an item or of a title, depending on field 3 of the line.
        // LoanMenuPopup shows this entry only when field 3 is 127, so here it is an item.
        if (TXarLoanData* line = SelectedLine())
            if (auto service = GetItemWindowService())
                service->ShowItem(line->GetText(9), "127", nullptr, nullptr, Connection, nullptr);
    };
    ItemRequestMenuItem->OnClick = [this](TObject*) {
        if (TXarLoanData* line = SelectedLine()) ShowItemRequests(Connection, line->GetText(9));
    };
    BibRecordMenuItem->OnClick = [this](TObject*) {
        TXarLoanData* line = SelectedLine();
        if (!line || !Connection) return;
        // Shown only for lines whose field 3 is 101, so text 9 is used as the title's number in a
        // term search.
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 5, 12101, line->GetText(9));
        TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    };
    BibRequestsMenuItem->OnClick = [this](TObject*) {
        if (TXarLoanData* line = SelectedLine()) ShowBibRequests(Connection, std::atoi(line->GetText(9).c_str()));
    };
    // Copies the button's handler, so the button must have been given its own before this line.
    AgencyRequestsMenuItem->OnClick = AgencyRequestButton->OnClick;
    CopyMenuItem->OnClick = [this](TObject* s) { CopyMenuItemClick(s); };
    PrintMenuItem->OnClick = [this](TObject*) { DoOutput(cmPrint); };
    SaveMenuItem->OnClick = [this](TObject*) { DoOutput(cmSave); };
    EmailMenuItem->OnClick = [this](TObject*) { DoOutput(cmEmail); };
    PrintSingleLineMenuItem->OnClick = [this](TObject*) { PrintSingleLines(); };

    {
        auto& page = OutStandingTab->SetColumnLayout();
        page.Add(OutstandingListView, 1);
        auto& buttons = page.AddRow();
        buttons.AddStretch();
        buttons.Add(SatisfyBtn);
        buttons.Add(DenyBtn);
        buttons.Add(DenyByStatusButton);
        buttons.Add(OutItemInfoBtn);
    }
    {
        auto& page = DeniedTab->SetColumnLayout();
        page.Add(DeniedListView, 1);
        auto& buttons = page.AddRow();
        buttons.Add(GroupLabel);
        buttons.Add(GroupCombo);
        buttons.Add(ResubmitBtn);
        buttons.AddStretch();
        buttons.Add(DeleteBtn);
        buttons.Add(DeniedItemInfoBtn);
    }
    auto& layout = SetColumnLayout();
    layout.Add(TableBook, 1);
    auto& bottom = layout.AddRow();
    bottom.Add(AgencyRequestButton);
    bottom.AddStretch();
    bottom.Add(RefreshButton);
    bottom.Add(CloseButton);

    // Closing frees the window, so no pointer to it may be kept past a Close.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    // The library's name is put into the caption here, which works because LoadLoansRecord sets
    // library_ before it calls Show.
    OnShow = [this](TObject*) {
        TableBook->SetActivePage(OutStandingTab);
        SetCaption(Text("FormCaption") + " - " + LocationName(library_));
        if (OutstandingListView->CanFocus()) SetActiveControl(OutstandingListView);
    };
    // Changing the page changes which list the menu and Info work on; the buttons are brought up
    // to date with it.
    TableBook->OnChange = [this](TObject*) { UpdateButtons(); };
}

// A reply that comes after this finds the flag false or gone and leaves without touching the
// window.
TCircLoansForm::~TCircLoansForm() { *alive_ = false; }

std::string TCircLoansForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircLoansForm", key, LoanFormDefaults());
}

// Without a connection there are no names to look up, so the number itself is shown.
std::string TCircLoansForm::LocationName(int number) const
{
    return Connection ? Connection->GetCirculationParameters().GetLocationName(number) : std::to_string(number);
}

// The line belongs to outstanding_ or denied_ and is valid only while it stands there. No row
// gives nullptr.
TXarLoanData* TCircLoansForm::LineOf(const TListItem* item) const
{
    return item ? static_cast<TXarLoanData*>(item->GetData()) : nullptr;
}

// Loads or reloads the library's requests. A window that was not yet visible releases itself when
// this fails, so after false the caller of a new window must not use it again; a visible window
// stays open.
bool TCircLoansForm::LoadLibrary(int library)
{
    if (!Connection) {
        Release();
        return false;
    }
    library_ = library;
    // A negative number means not known yet. The location is read once and kept over later
    // refreshes.
    if (currentLocation_ < 0) currentLocation_ = Connection->GetCirculationParameters().GetLocation();
    // Made once and kept, since the group box holds pointers to the groups in it.
    if (!groups_) groups_ = std::make_unique<TRequestGroups>(Connection);
    const bool agency = parameter_flags::ReadFlag(Connection, kAgencyRequestsParameter);
    AgencyRequestButton->SetVisible(agency);
    AgencyRequestsMenuItem->SetVisible(agency);
    DenyByStatusButton->SetVisible(parameter_flags::ReadFlag(Connection, kAutoDenyParameter));
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), ":LOANS",
                                                      std::to_string(library), 205, kCircLoansSyntax);
    try {
        search->Execute();
        if (search->Failed()) {
            // A failure without a reason is thrown and so ends in a message box below. One with
            // reasons is only logged and returns false.
            if (search->GetDiagnosticCount() == 0) throw Exception("The search was unsuccessful!");
            // The server said why: that goes to the log, not to a box.
            for (int i = 0; i < search->GetDiagnosticCount(); ++i)
                if (TXarDiagRec* diagnostic = search->GetDiagnostic(i))
                    GetLogger().Log("Loans: %s\n", diagnostic->GetMessage().c_str());
            // A window that was never shown could not be closed by the operator, so it is released
            // here.
            if (!GetVisible()) Release();
            return false;
        }
        // All requests of a library come in one record, so both no hit and two hits are errors;
        // one hit with no entries is not.
        if (search->GetResultCount() != 1)
            throw Exception("Hits: Incorrect number of records were found=" + std::to_string(search->GetResultCount()));
        LoadLoansRecord(*search);
    } catch (const std::exception& e) {
        MessageDlg("Loans: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        // If the error came after the window was shown, the window stays and counts as loaded.
        // Otherwise it has nothing to show and goes.
        if (!GetVisible()) {
            Release();
            return false;
        }
    }
    return true;
}

void TCircLoansForm::LoadLoansRecord(TAPISearch& search)
{
    // A missing record and one of another type both give nullptr here and end in the same error.
    auto* record = dynamic_cast<TXarRecCircLoan*>(search.FindRecord(1));
    if (!record) throw Exception("Invalid Loans record syntax!");
    // From here on the library is the one the server names in its record, not the one asked for;
    // Refresh and the check for the own library use it.
    library_ = record->GetField(1);
    agencyCount_ = record->GetField(4);
    // Keeps one window per library: an older window on the same library is closed and this one
    // takes its place.
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TCircLoansForm*>(form);
        if (other && other != this && other->library_ == library_) other->Close();
    }
    outstanding_.clear();
    denied_.clear();
    bool unknown = false;
    // The number of entries is not read beforehand; the first index without an entry ends the
    // loop.
    for (int i = 0;; ++i) {
        std::unique_ptr<TXarLoanData> line = record->GetEntry(i, Connection);
        if (!line) break;
        // Kind 1 is outstanding and kind 2 denied. Entries of other kinds are dropped, and one
        // message after the loop covers them however many there were.
        if (line->GetField(1) == 1) outstanding_.push_back(std::move(line));
        else if (line->GetField(1) == 2) denied_.push_back(std::move(line));
        else unknown = true;
    }
    if (unknown) MessageDlg("Unknown Loan record kind - data ignored", TMsgDlgType::mtInformation, mbOK);
    FillList(OutstandingListView, outstanding_, false);
    FillList(DeniedListView, denied_, true);
    SetEnabled(true);
    UpdateButtons();
    SelectDeniedGroup();
    // The lists are filled before the window appears. It is shown before the messages below, so
    // they come up over a complete window.
    if (!GetVisible()) Show();
    if (record->GetField(3) > 0) ShowCirculationMessages(Connection, MessageRefsOf(record->Messages()), false);
    if (agencyCount_ > 0) MessageDlg(Text("PullListMessage"), TMsgDlgType::mtInformation, mbOK);
}

// Makes the rows anew from the lines already held, without asking the server. The denied list also
// refills the group box, whose choice then has to be set again by SelectDeniedGroup.
void TCircLoansForm::FillList(TListView* list, const TLoanDataList& lines, bool denied)
{
    TListItems& items = list->GetItems();
    items.BeginUpdate();
    items.Clear();
    for (const auto& line : lines) {
        TListItem* row = items.Add();
        // The row points to the line itself, not to its place in the vector, so removing another
        // line later does not disturb it.
        row->SetData(line.get());
        // This is the date in the operator's own format, meant for reading. It does not sort by
        // time as text, so SortKey formats the date again.
        const std::string date = TStringWizard::FormatDateTimeUTF8("ddddd tt", line->GetDate(1));
        if (denied) {
            // The denied list begins with the location in field 2, the outstanding list below with
            // the one in field 7.
            row->SetCaption(LocationName(line->GetField(2)));
            for (const std::string& cell : {line->GetText(4), line->GetText(2), line->GetText(3), date})
                row->GetSubItems().Add(cell);
        } else {
            row->SetCaption(LocationName(line->GetField(7)));
            for (const std::string& cell : {line->GetText(10), line->GetText(4), line->GetText(2), line->GetText(3), date})
                row->GetSubItems().Add(cell);
        }
    }
    items.EndUpdate();
    Resort(list);
    // Selected after sorting, so it is the row at the top and not the first one the server sent.
    if (items.GetCount() > 0) list->SetSelected(items.GetItem(0));
    if (denied) {
        GroupCombo->GetItems().Clear();
        if (groups_) groups_->FillStrings(GroupCombo->GetItems());
        // No group is chosen until SelectDeniedGroup finds the one of the selected request.
        GroupCombo->SetItemIndex(-1);
    }
}

void TCircLoansForm::BiDiModeChanged()
{
    // The rows are made again in the new direction; the sort stays.
    FillList(OutstandingListView, outstanding_, false);
    FillList(DeniedListView, denied_, true);
    UpdateButtons();
}

void TCircLoansForm::Resort(TListView* list)
{
    SortBy(list, 0, false);
    // The chosen column comes last because the last sort decides the order. The pass by location
    // before it can only matter among rows equal in that column.
    SortBy(list, sortColumn_, descending_);
}

// Gives the text by which a row is sorted in this column. The desk's own location becomes an empty
// key, which stands before every other in ascending order and therefore last in descending order.
std::string TCircLoansForm::SortKey(const TListItem* row, int column, const std::string& here) const
{
    const bool denied = row->GetListView() == DeniedListView;
    // Year first and fixed width, so comparing the text compares the time: 3 December 2026, 09:00
    // gives 20261203090000, which stands before 20261210095900. The date column differs between
    // the two lists, hence the choice by list.
    if (column == kLoanRequestDateColumn[denied ? 1 : 0])
        return TStringWizard::FormatDateTimeUTF8("yyyymmddhhnnss", LineOf(row)->GetDate(1));
    std::string text = CellText(row, column);
    // The desk's own location sorts first.
    if (column == 0 && text == here) text.clear();
    return text;
}

void TCircLoansForm::SortBy(TListView* list, int column, bool descending)
{
    // Each row's key once, not at every comparison.
    const std::string here = LocationName(currentLocation_);
    std::unordered_map<const TListItem*, std::string> keys;
    TListItems& items = list->GetItems();
    // Every row gets a key before the sort starts, so the at() calls in the comparison cannot
    // fail.
    for (int i = 0; i < items.GetCount(); ++i) keys.emplace(items.GetItem(i), SortKey(items.GetItem(i), column, here));
    list->CustomSort([&keys, descending](const TListItem* a, const TListItem* b) {
        // compare may give any positive or negative number; it is cut down to -1, 0 or 1 before
        // the sign is turned for descending order. Equal rows stay 0 both ways.
        const int order = keys.at(a).compare(keys.at(b));
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        return descending ? -sign : sign;
    });
}

// Gives the same order as SortBy for the current column and direction, but builds both keys at
// each call, which is why SortBy does not use it.
int TCircLoansForm::ColumnCompare(const TListItem* a, const TListItem* b) const
{
    const std::string here = LocationName(currentLocation_);
    const int order = SortKey(a, sortColumn_, here).compare(SortKey(b, sortColumn_, here));
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return descending_ ? -sign : sign;
}

// A new column starts ascending and a second click on it turns the order round. Both lists share
// sortColumn_ and descending_, so a click in one also sets the order the other gets when it is
// next filled.
void TCircLoansForm::ColumnClick(TListView* list, int column)
{
    if (column == sortColumn_) descending_ = !descending_;
    else {
        sortColumn_ = column;
        descending_ = false;
    }
    SortBy(list, sortColumn_, descending_);
}

// The rows come from top to bottom; the callers that send requests walk the result backwards.
std::vector<TListItem*> TCircLoansForm::SelectedRows(TListView* list) const
{
    std::vector<TListItem*> rows;
    TListItems& items = list->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->GetSelected()) rows.push_back(items.GetItem(i));
    return rows;
}

// Everything but the denied page counts as outstanding, so there is a list to work on even before
// a page is set.
TListView* TCircLoansForm::ShownList() const
{
    return TableBook->GetActivePage() == DeniedTab ? DeniedListView : OutstandingListView;
}

TXarLoanData* TCircLoansForm::SelectedLine() const
{
    TListView* list = ShownList();
    return LineOf(list->GetSelected());
}

// Sets every button from the selection, the library and whether a request is under way. It must be
// called after each change to one of these, since the buttons are not worked out anywhere else.
void TCircLoansForm::UpdateButtons()
{
    const bool busy = IsRequestUnderWay();
    // Requests can be changed only at the library they belong to. A desk at location 10001 belongs
    // to 10000 and may change that library's requests; for library 20000 it can only look at them.
    const bool ownLibrary = library_ == LibraryOf(currentLocation_);
    const int outCount = static_cast<int>(SelectedRows(OutstandingListView).size());
    const int deniedCount = static_cast<int>(SelectedRows(DeniedListView).size());
    OutItemInfoBtn->SetEnabled(outCount > 0);
    SatisfyBtn->SetEnabled(!busy && outCount > 0 && ownLibrary);
    DenyBtn->SetEnabled(!busy && outCount > 0 && ownLibrary);
    // Needs exactly one row, as the status is set on the one item flagged for that request.
    DenyByStatusButton->SetEnabled(!busy && outCount == 1 && ownLibrary);
    DeniedItemInfoBtn->SetEnabled(deniedCount > 0);
    const bool denied = !busy && deniedCount > 0 && ownLibrary;
    ResubmitBtn->SetEnabled(denied);
    DeleteBtn->SetEnabled(denied);
    TXarLoanData* line = LineOf(DeniedListView->GetSelected());
    // -1 in field 8 means that the request belongs to no group, so there is nothing to choose.
    const bool grouped = denied && line && line->GetField(8) != -1;
    GroupLabel->SetEnabled(grouped);
    GroupCombo->SetEnabled(grouped);
    // The pull list is a window of the agency requests: without it the entry
    // would do nothing.
    const bool pullList = agencyCount_ > 0 && GetCircModuleWindows() != nullptr;
    AgencyRequestButton->SetEnabled(pullList);
    AgencyRequestsMenuItem->SetEnabled(pullList);
    // A refresh would throw away the lines while replies for them are still to come, so it waits
    // for the end of the batch.
    RefreshButton->SetEnabled(!busy);
    SelectDeniedGroup();
}

void TCircLoansForm::SelectDeniedGroup()
{
    TXarLoanData* line = LineOf(DeniedListView->GetSelected());
    // Without a line or a group the box is left as it is; UpdateButtons has disabled it in these
    // cases.
    if (!line || !groups_ || line->GetField(8) == -1) return;
    const TRequestGroup& group = groups_->FindGroup(line->GetField(8));
    TStrings& names = GroupCombo->GetItems();
    int index = -1;
    // Compares addresses, not names, so the entries in the box must come from the same groups_
    // object that FindGroup searches. If none matches, the box shows no choice.
    for (int i = 0; i < names.GetCount(); ++i)
        if (names.GetObject(i) == &group) index = i;
    GroupCombo->SetItemIndex(index);
}

// ------------------------------------------------------------------ Actions

void TCircLoansForm::SatisfyBtnClick(TObject*)
{
    // 0 starts a new transaction at the server; the first reply then gives the number that the
    // rest of the batch carries.
    transactionRef_ = 0;
    auto* dialog = Create<TCircItemAccessForm>(this);
    dialog->Kind = 10;
    const bool ok = dialog->ShowModal() == mrOk;
    // Copied before the dialog is released, because it goes with the dialog.
    const std::string barcode = dialog->BarcodeEntered;
    dialog->Release();
    // Looked up after the dialog has closed, because the list may have changed while it was open.
    // If no row is selected any more, nothing is sent.
    TXarLoanData* line = LineOf(OutstandingListView->GetSelected());
    if (!ok || !line) return;
    StartAction({{loSatisfy, line->GetField(6), barcode, -1}});
}

void TCircLoansForm::DenyBtnClick(TObject*)
{
    transactionRef_ = 0;
    std::vector<TPendingLoan> requests;
    const std::vector<TListItem*> rows = SelectedRows(OutstandingListView);
    // The requests are queued from the bottom row up: with rows 1, 2 and 3 selected, 3 is sent
    // first. They carry the loan's number, so rows removed in between do not matter.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        requests.push_back({loDeny, LineOf(*row)->GetField(6), std::string(), -1});
    StartAction(std::move(requests));
}

void TCircLoansForm::ResubmitBtnClick(TObject*)
{
    transactionRef_ = 0;
    int group = -1;
    const int index = GroupCombo->GetItemIndex();
    // The group counts only while the box is enabled; else -1 is sent for no group. The one choice
    // goes with every selected request, whatever group each of them had.
    if (GroupCombo->GetEnabled() && index >= 0)
        if (auto* chosen = static_cast<const TRequestGroup*>(GroupCombo->GetItems().GetObject(index)))
            group = chosen->GetKey();
    std::vector<TPendingLoan> requests;
    const std::vector<TListItem*> rows = SelectedRows(DeniedListView);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        requests.push_back({loResubmit, LineOf(*row)->GetField(6), std::string(), group});
    StartAction(std::move(requests));
}

void TCircLoansForm::DeleteBtnClick(TObject*)
{
    transactionRef_ = 0;
    // Deletes one request even if several rows are selected.
    if (TXarLoanData* line = LineOf(DeniedListView->GetSelected()))
        StartAction({{loDelete, line->GetField(6), std::string(), -1}});
}

void TCircLoansForm::DenyByStatusButtonClick(TObject*)
{
    transactionRef_ = 0;
    const std::vector<TListItem*> rows = SelectedRows(OutstandingListView);
    if (rows.size() != 1) return;
    TXarLoanData* line = LineOf(rows.front());
    // -1 in field 12 means that no item is flagged for the request, so there is nothing to give a
    // status to.
    if (line->GetField(12) == -1) {
        MessageDlg(Text("FlaggedItemIDMissing"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Stays as the message when there are no services. If the text is empty after a failed save,
    // no box is shown.
    std::string why = "No item editor is available.";
    auto services = GetLoanPageServices();
    const bool saved = services && services->DenyByStatus(Connection, *line, currentLocation_, why);
    if (saved) {
        // The number is read before RemoveLine frees the line; the line must not be used after
        // this call.
        RemoveLine(false, line->GetField(6));
        UpdateButtons();
        CloseWhenEmpty();
        return;
    }
    // A refused or failed save keeps the request; the operator learns why.
    if (!why.empty()) MessageDlg(why, TMsgDlgType::mtError, mbOK);
}

// Starts a batch. An empty one is ignored, and so is one that comes while another is under way, so
// the two cannot mix in queue_.
void TCircLoansForm::StartAction(std::vector<TPendingLoan> requests)
{
    if (requests.empty() || IsRequestUnderWay()) return;
    queue_.assign(requests.begin(), requests.end());
    SendNext();
}

void TCircLoansForm::SendNext()
{
    // The batch is over, whether all was sent or the rest was dropped after an error. The check
    // for an empty window is made here and not after each reply, so the window does not close with
    // requests still waiting.
    if (queue_.empty()) {
        underWay_ = false;
        transactionRef_ = 0;
        UpdateButtons();
        CloseWhenEmpty();
        return;
    }
    // Copied out because pop_front destroys the entry.
    const TPendingLoan next = queue_.front();
    queue_.pop_front();
    underWay_ = true;
    UpdateButtons();
    TXarLoanRequest request(Connection);
    request.SetField(1, next.LoanId);
    request.SetField(2, library_);
    request.SetField(3, next.Operation);
    if (next.Operation == loSatisfy) request.SetText(2, next.ItemBarcode);
    // 0 for the first request and the server's number for those after it, which ties the batch
    // together as one transaction.
    request.SetField(5, transactionRef_);
    request.SetField(4, next.Operation == loResubmit ? next.Group : -1);
    // The reply may come after the window is gone. The callback holds only a weak pointer, so it
    // does not keep the flag alive, and it checks the flag before it uses this.
    std::weak_ptr<bool> alive = alive_;
    try {
        if (!Connection) throw Exception("no connection");
        Connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (!flag || !*flag) return;
            HandleLoansReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // Nothing was sent, so no reply will come to carry the batch on. The rest is dropped and
        // the buttons are freed here, and the rows stay in the list.
        queue_.clear();
        underWay_ = false;
        UpdateButtons();
        MessageDlg("Loans: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// Takes the reply to the request last sent and goes on with the batch. If the second of three is
// refused, the first row is already gone, the second stays and the third is not sent.
void TCircLoansForm::HandleLoansReply(std::unique_ptr<TXarMessage> reply)
{
    try {
        auto* response = dynamic_cast<TXarLoanResponse*>(reply.get());
        // A missing reply and one of another kind both end here.
        if (!response) throw Exception("Incorrect PDU Response!");
        if (response->ReportFailure(Text("UnsuccessfulLoanResponse"))) {
            // The rest of the batch is not sent after a refusal.
            queue_.clear();
        } else {
            HandleLoanResponse(*response);
        }
    } catch (const std::exception& e) {
        queue_.clear();
        MessageDlg("Loans: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
    // Runs after success and failure alike: it sends the next request or, with the queue now
    // empty, ends the batch and enables the buttons again.
    SendNext();
}

void TCircLoansForm::HandleLoanResponse(const TXarLoanResponse& response)
{
    // Kept for the next request of the same batch.
    transactionRef_ = response.GetField(4);
    const int operation = response.GetField(3);
    // Resubmit and Delete work on the denied list, the other operations on the outstanding one.
    // The loan's number is taken from the reply, not from the selection, which may have moved
    // since.
    RemoveLine(operation == loResubmit || operation == loDelete, response.GetField(1));
    if (response.GetCount(2) > 0) ShowCirculationMessages(Connection, MessageRefsOf(response), false);
}

// Takes a request out of its list and frees it. A number that is not in the list changes nothing.
void TCircLoansForm::RemoveLine(bool denied, int loanId)
{
    TListView* list = denied ? DeniedListView : OutstandingListView;
    TLoanDataList& lines = denied ? denied_ : outstanding_;
    TListItems& items = list->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        TXarLoanData* line = LineOf(items.GetItem(i));
        if (!line || line->GetField(6) != loanId) continue;
        // The row goes first because it points to the line that the next statement frees.
        items.Delete(i);
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const auto& l) { return l.get() == line; }),
                    lines.end());
        // The line is freed and the rows have moved up, so the loop must not go on.
        break;
    }
}

// One remaining request in either list keeps the window open. Closing frees the window, so the
// callers do nothing with it after this.
void TCircLoansForm::CloseWhenEmpty()
{
    if (!outstanding_.empty() || !denied_.empty()) return;
    MessageDlg(Text("NoLoanData"), TMsgDlgType::mtInformation, mbOK);
    Close();
}

void TCircLoansForm::InfoBtnClick(TObject*)
{
    TXarLoanData* line = SelectedLine();
    if (!line) return;
    TItemDataList lines;
    line->GetInfoLines(lines);
    // The information window is shared and belongs to the application, so it outlives this one and
    // is filled anew at each call.
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(Text("FormCaption"));
    info->SetItems(lines);
    info->LayOut();
    info->Show();
    info->BringToFront();
}

void TCircLoansForm::RefreshButtonClick(TObject*)
{
    // The rows are cleared before the lines they point to. If the search then fails, the window
    // stays open with both lists empty.
    OutstandingListView->GetItems().Clear();
    DeniedListView->GetItems().Clear();
    outstanding_.clear();
    denied_.clear();
    UpdateButtons();
    LoadLibrary(library_);
}

void TCircLoansForm::CloseButtonClick(TObject*)
{
    OutstandingListView->SetSelected(nullptr);
    DeniedListView->SetSelected(nullptr);
    Close();
}

void TCircLoansForm::CopyMenuItemClick(TObject*)
{
    std::string text;
    for (TListItem* row : SelectedRows(ShownList())) text += RowLine(row) + "\r\n";
    // Strips blanks and line ends from both ends, among them the "\r\n" added after the last row.
    // Those between the rows stay.
    const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    // With no row selected this puts an empty text on the clipboard; substr at position 0 is valid
    // even then.
    SetClipboardText(text.substr(first));
}

void TCircLoansForm::LoanMenuPopup(TObject*)
{
    // Everything is hidden first, so the rest of the method only has to show what fits the list
    // and the selected line.
    for (int i = 0; i < LoanMenu->GetItems()->GetCount(); ++i) LoanMenu->GetItems()->GetItem(i)->SetVisible(false);
    const auto* under = dynamic_cast<const TControl*>(LoanMenu->GetPopupComponent());
    const bool help = under && HelpContextOf(under) != 0;
    WhatsThisMenuItem->SetVisible(help);
    separators_["WhatsThisSeparator"]->SetVisible(help);
    const bool outstandingShown = ShownList() == OutstandingListView;
    TXarLoanData* line = SelectedLine();
    if (outstandingShown && SelectedRows(OutstandingListView).size() == 1 && line) {
        const bool patron = !line->GetText(8).empty();
        // 127 in field 3 marks a request for an item and 101 one for a title, so at most one of
        // the two groups is shown. A line without a number in text 9 shows neither.
        const bool byItem = line->GetField(3) == 127 && !line->GetText(9).empty();
        const bool byBib = line->GetField(3) == 101 && !line->GetText(9).empty();
        for (TMenuItem* item : {PatronRecordMenuItem, PatronActivityMenuItem, PatronAccountMenuItem}) item->SetVisible(patron);
        separators_["PatronSeparator"]->SetVisible(patron);
        ItemRecordMenuItem->SetVisible(byItem);
        ItemRequestMenuItem->SetVisible(byItem);
        separators_["ItemSeparator"]->SetVisible(byItem);
        BibRecordMenuItem->SetVisible(byBib);
        BibRequestsMenuItem->SetVisible(byBib);
        separators_["BibSeparator"]->SetVisible(byBib);
    }
    // Decides only whether the entry is seen; whether it can be used was set by UpdateButtons from
    // the count of agency requests.
    if (parameter_flags::ReadFlag(Connection, kAgencyRequestsParameter)) {
        AgencyRequestsMenuItem->SetVisible(true);
        separators_["AgencySeparator"]->SetVisible(true);
    }
    // Copy is offered for the outstanding list only, and there for several rows as well as for
    // one.
    if (outstandingShown && !SelectedRows(OutstandingListView).empty()) {
        CopyMenuItem->SetVisible(true);
        separators_["CopySeparator"]->SetVisible(true);
    }
    for (TMenuItem* item : {PrintMenuItem, SaveMenuItem, EmailMenuItem, PrintSingleLineMenuItem}) item->SetVisible(true);
}

void TCircLoansForm::DoOutput(int command)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    // With no output set, the command does nothing.
    if (!output) return;
    // The data set reads the shown list's loans (all or the selected ones,
    // as the Print window's range says) and searches their titles.
    output->Output(command, std::make_shared<TExportLoanData>(ShownList(), Connection, OutputTitle()));
}

void TCircLoansForm::PrintSingleLines()
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    // Uses another data set than DoOutput, the one for a single line per request, and goes
    // straight to printing without a command.
    output->Print(std::make_shared<TExportCustomLoanData>(ShownList(), Connection, OutputTitle()), false);
}

// Puts the list's name before the window's caption: the denied list of the Main Library gives
// "Denied Loans/Pages - Main Library" with the default texts.
std::string TCircLoansForm::OutputTitle() const
{
    const bool denied = ShownList() == DeniedListView;
    return Text(denied ? "SourceDescriptionDenied" : "SourceDescriptionOutstanding") + GetCaption();
}

// Gives the window, or nullptr without a connection or when loading fails. In the second case the
// window has already released itself, so there is nothing left to free.
TCircLoansForm* ShowLoansForLibrary(TConnection* connection, int library)
{
    if (!connection) return nullptr;
    auto* form = Create<TCircLoansForm>(LoansWindowOwner());
    // Must come before LoadLibrary, which releases the window at once if it has no connection.
    form->SetConnection(connection);
    return form->LoadLibrary(library) ? form : nullptr;
}

}  // namespace halvex
