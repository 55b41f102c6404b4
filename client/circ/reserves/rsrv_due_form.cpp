/*
 * Shows a search window for reserve items due and lists the results in a grid with a details pane
 * beside it. A search clears the old results, builds a request from the ticked and filled fields
 * and sends it asynchronously; the reply comes back through HandleDueReply to ShowDueResponse.
 * That fills the grid and entries_ side by side, and the details pane and context menu look up
 * their entry by grid row. A shared flag, alive_, keeps a late reply from reaching a window that
 * has been destroyed. One window at a time is registered for reuse by ShowReservesDue.
 */
#include "client/circ/reserves/rsrv_due_form.h"

#include <algorithm>
#include <map>

#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/opac/holdings/item_services.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "components/ovel_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Set at the end of the constructor and cleared by the destructor. It does not own the window.
TCircRsrvDueForm* gReservesDue = nullptr;

// The window's height with its results; without them it shrinks to the
// least its search part allows.
constexpr int kDataHeight = 420;
constexpr int kShrunkHeight = 1;

const std::map<std::string, std::string>& DueDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"FormCaption", "Reserves Due"},
        {"DateRequired", "Need to have a date to search for the specified time"},
        {"NoSearchData", "You must enter a search term first to perform a search."},
        {"UnsuccessfulReservesDue", "Unsuccessful reserves due response!"},
    };
    return texts;
}

// The main form owns the window when there is one, otherwise the application does. The casts give
// both branches of the conditional the same type.
TComponent* DueOwner()
{
    TForm* main = Application().GetMainForm();
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

// The grid tells the window when the user moves to another row.
class TDueGrid : public TOvelGrid {
public:
    using TOvelGrid::TOvelGrid;
    std::function<void(int row)> OnRowSelected;
    // Passes on the row being selected, so the listener need not ask the grid for its current one.
    // Returning true lets every move go ahead.
    bool SelectCell(int, int row) override
    {
        if (OnRowSelected) OnRowSelected(row);
        return true;
    }
};

// Works on its own copy of the font, so the label's font changes only when the result is set.
TFont BoldOf(TFont font)
{
    font.Style.Bold = true;
    return font;
}

}  // namespace

TCircRsrvDueForm::TCircRsrvDueForm(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircRsrvDueForm");
    SetCaption(Text("FormCaption"));

    TopViewPanel = new TPanel(this);
    TopViewPanel->SetName("TopViewPanel");
    TopViewPanel->SetBevelOuter(TBevelCut::bvNone);
    ViewGroup = NewRequestControl<TGroupBox>(this, "ViewGroup", "Search Parameters");
    ItemBarcodeLabel = NewRequestControl<TLabel>(this, "ItemBarcodeLabel", "Item &Barcode:");
    ItemNumEdit = new TEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetHelpContext(465);
    ItemBarcodeLabel->SetFocusControl(ItemNumEdit);
    SearchTime = NewRequestControl<TCheckBox>(this, "SearchTime", "&Time:");
    SearchTime->SetHelpContext(466);
    TimeEdit = new TDateTimePicker(this);
    TimeEdit->SetName("TimeEdit");
    TimeEdit->SetKind(TDateTimeKind::dtkTime);
    TimeEdit->SetDateMode(TDTDateMode::dmUpDown);
    TimeEdit->SetHelpContext(2028);
    // Each picker stays disabled until its check box is ticked; the click handlers of the check
    // boxes switch it.
    TimeEdit->SetEnabled(false);
    SearchDate = NewRequestControl<TCheckBox>(this, "SearchDate", "&Date:");
    SearchDate->SetHelpContext(467);
    DateEdit = new TDateTimePicker(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetKind(TDateTimeKind::dtkDate);
    DateEdit->SetHelpContext(2029);
    DateEdit->SetEnabled(false);
    SearchBtn = NewRequestControl<TButton>(this, "SearchBtn", "&Search");
    SearchBtn->SetHelpContext(469);
    CancelBtn = NewRequestControl<TButton>(this, "CancelBtn", "Cancel");
    CancelBtn->SetHelpContext(470);

    DataPanel = new TPanel(this);
    DataPanel->SetName("DataPanel");
    DataPanel->SetBevelOuter(TBevelCut::bvNone);
    LogHeader = new THeaderControl(this);
    LogHeader->SetName("LogHeader");
    LogHeader->SetHelpContext(468);
    LogHeader->AddSection("Item", 73);
    LogHeader->AddSection("Patron", 85);
    LogHeader->AddSection("Due Date/Time", 77);
    auto* grid = new TDueGrid(this);
    LogGrid = grid;
    LogGrid->SetName("LogGrid");
    LogGrid->SetHelpContext(468);
    LogGrid->SetColCount(3);
    // The column titles are in the separate LogHeader, so the grid needs no fixed row, and row 0
    // can be the first result.
    LogGrid->SetFixedRows(0);
    LogGrid->SetFixedCols(0);
    LogGrid->SetDefaultRowHeight(19);
    LogGrid->SetOptions(LogGrid->GetOptions() | goRowSelect);
    LogGrid->SetScrollBars(TScrollStyle::ssVertical);
    LogGrid->SetMinSize(240, 160);
    const auto sizeColumns = [this] {
        for (int i = 0; i < 3; ++i)
            LogGrid->SetColWidths(i, LogHeader->GetSection(i).Width - LogGrid->GetGridLineWidth());
    };
    sizeColumns();
    LogHeader->OnSectionResize = [sizeColumns](TObject*, int) { sizeColumns(); };
    grid->OnRowSelected = [this](int row) { ShowDetails(row); };
    DataScroll = new TScrollBox(this);
    DataScroll->SetName("DataScroll");
    DataScroll->SetHelpContext(555);
    DataScroll->SetMinSize(260, 160);

    RsrvDueMenu = new TPopupMenu(this);
    RsrvDueMenu->SetName("RsrvDueMenu");
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = NewRequestControl<TMenuItem>(this, name, caption);
        RsrvDueMenu->GetItems()->Add(item);
        return item;
    };
    WhatsThisMenuItem = AddWhatsThisItem(*RsrvDueMenu, this, "WhatsThisMenuItem");
    PatronMenuSeparator = entry("PatronMenuSeparator", "-");
    PatronRecordMenuItem = entry("PatronRecordMenuItem", "Patron Record");
    PatronActivityMenuItem = entry("PatronActivityMenuItem", "Patron Activity");
    PatronAccountMenuItem = entry("PatronAccountMenuItem", "Patron Account");
    ItemMenuSeparator = entry("ItemMenuSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = entry("ItemRequestMenuItem", "Item Requests");
    // The three patron entries share one handler, which tells them apart by the sender.
    for (TMenuItem* item : {PatronRecordMenuItem, PatronActivityMenuItem, PatronAccountMenuItem})
        item->OnClick = [this](TObject* s) { PatronRecordMenuItemClick(s); };
    ItemRecordMenuItem->OnClick = [this](TObject* s) { ItemRecordMenuItemClick(s); };
    ItemRequestMenuItem->OnClick = [this](TObject* s) { ItemRequestMenuItemClick(s); };
    RsrvDueMenu->OnPopup = [this](TObject* s) { RsrvDueMenuPopup(s); };
    SetPopupMenu(RsrvDueMenu);
    for (TControl* control : std::initializer_list<TControl*>{ItemNumEdit, SearchTime, SearchDate, TimeEdit, DateEdit,
                                                              LogGrid, DataScroll, SearchBtn, CancelBtn})
        control->SetPopupMenu(RsrvDueMenu);

    SearchBtn->OnClick = [this](TObject* s) { SearchBtnClick(s); };
    CancelBtn->OnClick = [this](TObject*) { ResetSearch(); };
    SearchTime->OnClick = [this](TObject* s) { SearchTimeClick(s); };
    SearchDate->OnClick = [this](TObject* s) { SearchDateClick(s); };
    // Enter in the edit or on a check box searches; the key goes no further.
    for (TControl* control : std::initializer_list<TControl*>{ItemNumEdit, SearchTime, SearchDate})
        control->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
            // Other keys pass through unchanged. The pickers are not in this list, so Enter there
            // does not start a search from here.
            if (key != vk::Return) return;
            key = 0;
            SearchBtnClick(s);
        };

    {
        auto& group = ViewGroup->SetGridLayout();
        group.Add(ItemBarcodeLabel, 0, 0);
        group.Add(ItemNumEdit, 0, 1, 1, 3);
        group.Add(SearchTime, 1, 0);
        group.Add(TimeEdit, 1, 1);
        group.Add(SearchDate, 1, 2);
        group.Add(DateEdit, 1, 3);
    }
    {
        auto& top = TopViewPanel->SetRowLayout();
        top.Add(ViewGroup, 1);
        auto& buttons = top.AddColumn();
        buttons.Add(SearchBtn);
        buttons.Add(CancelBtn);
        buttons.AddStretch();
    }
    {
        auto& data = DataPanel->SetRowLayout();
        auto& left = data.AddColumn();
        left.Add(LogHeader);
        left.Add(LogGrid, 1);
        data.Add(DataScroll, 1);
    }
    auto& layout = SetColumnLayout();
    layout.Add(TopViewPanel);
    // The results take the room; without them the search part stays compact.
    layout.Add(DataPanel, 100);
    layout.AddStretch(1);

    OnShow = [this](TObject*) { ResetSearch(); };
    // Closing destroys the window, so the next ShowReservesDue makes a new one.
    OnClose = [this](TObject*, TCloseAction& action) {
        ClearDetails();
        LogGrid->ClearGrid();
        entries_.clear();
        action = TCloseAction::caFree;
    };
    gReservesDue = this;
}

// Clears the shared flag before the members go, so a reply callback that still gets hold of it
// finds false and leaves the window alone.
TCircRsrvDueForm::~TCircRsrvDueForm()
{
    *alive_ = false;
    if (gReservesDue == this) gReservesDue = nullptr;
}

std::string TCircRsrvDueForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircRsrvDueForm", key, DueDefaults());
}

// Showing grows the window to at least kDataHeight but does not shrink a taller one: a height of
// 300 becomes 420, and 600 stays 600. Hiding goes down to the least height allowed.
void TCircRsrvDueForm::ShowData(bool show)
{
    DataPanel->SetVisible(show);
    // Without results the window is its search part alone.
    // The window's least height is its search part's.
    SetHeight(show ? std::max(GetHeight(), kDataHeight) : kShrunkHeight);
}

// Returns the window to its first state: no results, no search terms, and the pickers at the
// current time and today's date. Used on showing, by Cancel and by ShowReservesDue.
void TCircRsrvDueForm::ResetSearch()
{
    if (ItemNumEdit->CanFocus()) ItemNumEdit->SetFocus();
    ClearDetails();
    LogGrid->ClearGrid();
    entries_.clear();
    ItemNumEdit->SetText("");
    ShowData(false);
    DataScroll->SetEnabled(false);
    SearchTime->SetChecked(false);
    SearchDate->SetChecked(false);
    TimeEdit->SetDateTime(Now());
    DateEdit->SetDateTime(Date());
}

// A time can be searched only together with a date, so ticking the time ticks the date as well.
// The date can still be unticked afterwards, which SearchBtnClick checks for.
void TCircRsrvDueForm::SearchTimeClick(TObject*)
{
    TimeEdit->SetEnabled(SearchTime->GetChecked());
    if (SearchTime->GetChecked()) SearchDate->SetChecked(true);
}

void TCircRsrvDueForm::SearchDateClick(TObject*) { DateEdit->SetEnabled(SearchDate->GetChecked()); }

// Old results are cleared before the input is checked, so a refused search leaves none on show.
// The search needs a date or a barcode, or both; a time only narrows a date. The reply is handled
// later, after this method has returned.
void TCircRsrvDueForm::SearchBtnClick(TObject*)
{
    if (SearchBtn->CanFocus()) SearchBtn->SetFocus();
    ShowData(false);
    ClearDetails();
    LogGrid->ClearGrid();
    entries_.clear();
    try {
        if (!Connection) throw Exception("no connection");
        TXarRsrvDueRequest request(Connection);
        bool any = false;
        if (SearchTime->GetChecked()) {
            if (!SearchDate->GetChecked()) {
                MessageDlg(Text("DateRequired"), TMsgDlgType::mtError, mbOK);
                if (SearchDate->CanFocus()) SearchDate->SetFocus();
                return;
            }
            // Date slot 1 carries the time and slot 2 the date. The time does not set "any",
            // because getting here means the date is ticked and will set it just below.
            request.SetDate(1, TimeEdit->GetTime());
        }
        if (SearchDate->GetChecked()) {
            request.SetDate(2, DateEdit->GetDate());
            any = true;
        }
        if (!ItemNumEdit->GetText().empty()) {
            request.SetText(1, ItemNumEdit->GetText());
            any = true;
        }
        if (!any) {
            MessageDlg(Text("NoSearchData"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        // The reply may arrive after the window has been closed and freed. The callback holds only
        // a weak reference to the flag and touches "this" only once the flag is found and still
        // true.
        std::weak_ptr<bool> alive = alive_;
        Connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (flag && *flag) HandleDueReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        MessageDlg(std::string("RsrvDue: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// The callback runs outside the try block in SearchBtnClick, so errors while showing the reply
// have to be caught here.
void TCircRsrvDueForm::HandleDueReply(std::unique_ptr<TXarMessage> reply)
{
    try {
        ShowDueResponse(reply.get());
    } catch (const std::exception& e) {
        MessageDlg(std::string("RsrvDue: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TCircRsrvDueForm::ShowDueResponse(TXarMessage* reply)
{
    // The cast gives null both for a missing reply and for one of another type, so one message
    // covers the two cases.
    auto* response = dynamic_cast<TXarRsrvDueResponse*>(reply);
    if (!response) {
        MessageDlg("RsrvDue: Incorrect PDU Response!", TMsgDlgType::mtError, mbOK);
        return;
    }
    if (response->ReportFailure(Text("UnsuccessfulReservesDue"))) return;
    LogGrid->ClearGrid();
    // While the grid is disabled SelectedEntry returns null, so the context menu offers no patron
    // or item entries. The grid is enabled again only if there are results.
    LogGrid->SetEnabled(false);
    DataScroll->SetVisible(false);
    DataScroll->SetEnabled(false);
    for (int i = 0; i < response->GetCount(1); ++i) {
        std::unique_ptr<TXarRsrvDueData> entry = response->GetItem(i);
        // An item that cannot be had is skipped before a row is added, so it leaves no blank row
        // behind.
        if (!entry) continue;
        const int row = LogGrid->AddGridRow();
        LogGrid->SetCells(0, row, entry->Column1);
        LogGrid->SetCells(1, row, entry->Column2);
        LogGrid->SetCells(2, row, TStringWizard::FormatDateTimeUTF8("ddddd t", entry->DueDate));
        // Stored in the same order as the rows, because ShowDetails and SelectedEntry use the grid
        // row as the index into entries_.
        entries_.push_back(std::move(entry));
    }
    if (!entries_.empty()) {
        LogGrid->SetRow(0);
        ShowData(true);
        DataScroll->SetVisible(true);
        DataScroll->SetEnabled(true);
        LogGrid->SetEnabled(true);
        // Called directly, so the first entry's details do not depend on the grid reporting a move
        // to row 0.
        ShowDetails(0);
        if (LogGrid->CanFocus()) LogGrid->SetFocus();
    }
    // Outside the test for results, so messages that come with an empty answer are shown too.
    if (response->GetCount(2) > 0) ShowCirculationMessages(Connection, MessageRefsOf(*response), false);
}

// The labels are owned by the window and would otherwise stay until it is destroyed, piling up
// with each row visited. The list is emptied as well, so no freed label is left in it.
void TCircRsrvDueForm::ClearDetails()
{
    for (TLabel* label : details_) TComponent::Free(label);
    details_.clear();
}

// Replaces the details with those of the given row. A row outside entries_ leaves the pane empty,
// which also covers row changes the grid reports while there are no results.
void TCircRsrvDueForm::ShowDetails(int row)
{
    ClearDetails();
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    TItemDataList lines;
    entries_[static_cast<size_t>(row)]->GetInfoLines(lines);
    // Label and value pairs: the bold labels in one column, the values
    // wrapped beside them.
    auto& pairs = DataScroll->SetFormLayout();
    for (const auto& line : lines) {
        auto* label = new TLabel(this);
        label->SetCaption(line->Caption);
        label->SetFont(BoldOf(label->GetFont()));
        auto* value = new TLabel(this);
        value->SetCaption(line->Value);
        value->SetWordWrap(true);
        pairs.AddRow(label, value);
        // Caption and value go in as a pair, captions at even positions and values at odd ones.
        // DetailTexts depends on this order.
        details_.push_back(label);
        details_.push_back(value);
    }
}

std::vector<std::pair<std::string, std::string>> TCircRsrvDueForm::DetailTexts() const
{
    std::vector<std::pair<std::string, std::string>> texts;
    // Steps through the labels two at a time: four labels give two pairs. Writing the test as i +
    // 1 < size also holds for an empty list, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < details_.size(); i += 2)
        texts.emplace_back(details_[i]->GetCaption(), details_[i + 1]->GetCaption());
    return texts;
}

// The entry stays owned by entries_, so the pointer is good only until the results are cleared.
// Null when the grid is disabled or its row has no entry.
TXarRsrvDueData* TCircRsrvDueForm::SelectedEntry() const
{
    if (!LogGrid->GetEnabled()) return nullptr;
    const int row = LogGrid->GetRow();
    return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(row)].get() : nullptr;
}

// Shows only the entries that the selected row can serve: the patron ones need Column2, the item
// ones Column1. A separator shows only if something visible stands above its group. With an item
// but no patron and "What's This" hidden, the item entries appear without a separator.
void TCircRsrvDueForm::RsrvDueMenuPopup(TObject*)
{
    TXarRsrvDueData* entry = SelectedEntry();
    const bool patron = entry && !entry->Column2.empty();
    const bool item = entry && !entry->Column1.empty();
    for (TMenuItem* m : {PatronRecordMenuItem, PatronActivityMenuItem, PatronAccountMenuItem}) m->SetVisible(patron);
    PatronMenuSeparator->SetVisible(patron && WhatsThisMenuItem->GetVisible());
    ItemRecordMenuItem->SetVisible(item);
    ItemRequestMenuItem->SetVisible(item);
    ItemMenuSeparator->SetVisible(item && (WhatsThisMenuItem->GetVisible() || patron));
}

void TCircRsrvDueForm::PatronRecordMenuItemClick(TObject* sender)
{
    TXarRsrvDueData* entry = SelectedEntry();
    if (!entry) return;
    TWindowRequest open;
    open.ClassName = "TCircPatInfoForm";
    // Kind is 2 for the activity entry, 3 for the account entry and 1 for the record, which is
    // also the result for any other sender.
    open.Kind = sender == PatronActivityMenuItem ? 2 : sender == PatronAccountMenuItem ? 3 : 1;
    open.Connection = Connection;
    open.Marks = {entry->Column2};
    // Nothing happens when no window is registered under that class name.
    if (IsWindowRegistered(open.ClassName)) OpenModuleWindow(open);
}

void TCircRsrvDueForm::ItemRecordMenuItemClick(TObject*)
{
    // Does nothing without a selected entry or when there is no item window service.
    if (TXarRsrvDueData* entry = SelectedEntry())
        if (auto service = GetItemWindowService())
            service->ShowItem(entry->Column1, "127", nullptr, nullptr, Connection, nullptr);
}

void TCircRsrvDueForm::ItemRequestMenuItemClick(TObject*)
{
    if (TXarRsrvDueData* entry = SelectedEntry()) ShowItemRequests(Connection, entry->Column1);
}

TCircRsrvDueForm* CurrentReservesDueForm() { return gReservesDue; }

// Reuses the open window if there is one; the connection passed in is used only for a new one. In
// both cases the search starts over and earlier results are dropped. The constructor registers the
// new window, so gReservesDue is not set here.
TCircRsrvDueForm* ShowReservesDue(TConnection* connection)
{
    TCircRsrvDueForm* form = gReservesDue;
    if (!form) {
        form = Create<TCircRsrvDueForm>(DueOwner());
        form->SetConnection(connection);
    }
    form->Show();
    // Shown at its placed size first: then down to the search part.
    form->ResetSearch();
    form->BringToFront();
    return form;
}

}  // namespace halvex
