/*
 * Shows a title search as a tree in which each title may have one child row with its further
 * titles and cancelled ISSN-Ls. Load takes a search manager and sets the row count; rows are then
 * filled in pages of thirty, the first at once and later ones as the focus reaches them. Checking
 * a title puts a full copy of its record into a subset that can be viewed, printed, saved or
 * emailed. The rows keep pointers into that subset, so it is cleared together with their marks
 * whenever rows are rebuilt or sorted. A flagged title can open its family in a second window of
 * the same class.
 */
#include "client/acqz/issn/issn_list_of_titles_form.h"

#include <algorithm>
#include <cmath>

#include "client/acqz/issn/dynamic_record_set.h"
#include "client/acqz/issn/issn_lot_output.h"
#include "client/acqz/issn/issn_titles.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/sort_result_set.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "components/hint_labels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Serves both as the number of records fetched at a time and as the span shown in the position
// text.
constexpr int kTitlesPage = 30;
// The server sort of columns 2 to 9 ("Cat" to "Key Title").
constexpr int kSortUses[] = {-1, -1, 1021, 8, 12130, 8700, 59, 6050, 30, 33};
// The two columns in which a child row has text.
constexpr int kColumnISSNL = 4, kColumnKeyTitle = 9;

}  // namespace

// A title row's copy of its record and what it lists below; a child row
// has none.
struct TISSNListOfTitlesForm::TRow {
    // A clone, so the row stays readable after the manager drops its records in Refresh.
    TPartialPtr<TMARCRec> Record;
    std::vector<std::string> Titles;
    std::vector<std::string> CancelledISSNLs;
    TISSNTitleCells Cells;
    // The subset's own copy while the row is checked.
    TXarRecord* InSubset = nullptr;
    // Stays false until the row is filled, which keeps the family menu off for titles not yet
    // fetched.
    bool HasFamily = false;
    // Set at the end of FillRow only; while it is false the row shows empty cells and may be tried
    // again.
    bool Filled = false;
};

// Returns a reference to the static pointer so that Open can set it and the destructor can clear
// it.
TISSNListOfTitlesForm*& TISSNListOfTitlesForm::Instance()
{
    static TISSNListOfTitlesForm* instance = nullptr;
    return instance;
}

// Reuses the window while one is open. Windows made directly with the constructor, such as a
// family window, are not entered here.
TISSNListOfTitlesForm* TISSNListOfTitlesForm::Open()
{
    if (!Instance()) Instance() = new TISSNListOfTitlesForm(&Application());
    return Instance();
}

TISSNListOfTitlesForm::TISSNListOfTitlesForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ISSNListOfTitlesForm");
    SetCaption("ISSN List of Titles");
    SetHelpContext(3579);
    SetPosition(TPosition::poScreenCenter);

    TermLabel = new TEllipsisLabel(this);
    TermLabel->SetName("TermLabel");
    PositionLabel = new TLabel(this);
    PositionLabel->SetName("PositionLabel");
    RecordTree = new TStringTree(this);
    RecordTree->SetName("RecordTree");
    RecordTree->SetCheckboxes(true);
    RecordTree->SetMultiSelect(true);
    RecordTree->SetRowSelect(true);
    // Column 0 holds the expand mark and then the check box: both must show.
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{{"", 44},
                                                                              {"F", 20},
                                                                              {"Cat", 40},
                                                                              {"ISSN", 80},
                                                                              {"ISSN-L", 92},
                                                                              {"Ct", 28},
                                                                              {"Ctry", 40},
                                                                              {"Med", 40},
                                                                              {"Dates", 65},
                                                                              {"Key Title", 180}})
        RecordTree->AddColumn(header, width);
    UncheckAllButton = new TButton(this);
    UncheckAllButton->SetName("UncheckAllButton");
    UncheckAllButton->SetCaption("Uncheck All");
    ViewButton = new TButton(this);
    ViewButton->SetName("ViewButton");
    ViewButton->SetCaption("View");
    ViewButton->SetHelpContext(3578);
    RefineBtn = new TButton(this);
    RefineBtn->SetName("RefineBtn");
    RefineBtn->SetCaption("Refine");
    RefineBtn->SetHelpContext(3560);
    AddRecordsToSubset =
        new TMessageString(this, "AddRecordsToSubset", "Please add records to the subset and try again.");

    ISSNLOTPopup = new TPopupMenu(this);
    ISSNLOTPopup->SetName("ISSNLOTPopup");
    TMenuItem* items = ISSNLOTPopup->GetItems();
    WhatsThisMenuItem = items->AddItem("&What's This?");
    PrintMenu = items->AddItem("&Print...");
    PrintSubsetMenuItem = items->AddItem("P&rint Subset...");
    SaveMenu = items->AddItem("&Save...");
    SaveSubsetMenuItem = items->AddItem("S&ave Subset...");
    EmailMenu = items->AddItem("&Email...");
    EmailSubsetMenuItem = items->AddItem("E&mail Subset...");
    ISSNFamilyMenu = items->AddItem("ISSN Family");
    ISSNFamilyMenu->SetEnabled(false);
    RecordTree->SetPopupMenu(ISSNLOTPopup);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(TermLabel, 1);
    top.Add(PositionLabel);
    column.Add(RecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(UncheckAllButton);
    buttons.AddStretch();
    buttons.Add(ViewButton);
    buttons.Add(RefineBtn);
    SetMinSize(640, 380);
    // 0.75 of the screen high, no wider than its work area.
    const TRect work = Screen().GetWorkArea();
    // On a screen 1080 pixels high this gives 810.
    SetHeight(static_cast<int>(std::lround(Screen().GetHeight() * 0.75)));
    SetWidth(std::min(Screen().GetWidth(), work.Right - work.Left));

    // The tree asks for its rows through these handlers, so they must be in place before Load sets
    // a row count.
    RecordTree->OnInitNode = [this](TObject*, TVirtualNode* parent, TVirtualNode* node, bool& hasChildren) {
        InitNode(parent, node, hasChildren);
    };
    // One child is enough for any number of entries, because GetText joins them as lines within a
    // single cell.
    RecordTree->OnInitChildren = [](TObject*, TVirtualNode*, int& count) { count = 1; };
    RecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        GetText(node, column, text);
    };
    RecordTree->OnGetCellStyle = [](TObject*, TVirtualNode* node, int, TStringTreeCellStyle& style) {
        style.Italic = node->Parent != nullptr;
    };
    RecordTree->OnChecked = [this](TObject*, TVirtualNode* node) { Checked(node); };
    RecordTree->OnHeaderClick = [this](TObject*, int column) { HeaderClick(column); };
    RecordTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        // A child row moves the focus to its title; the pair is selected together.
        if (node && node->Parent) {
            // Selection, menu and position are left to the focus change of the title row, hence
            // the return.
            RecordTree->SetFocusedNode(node->Parent);
            return;
        }
        if (node) {
            // Filling comes before the selection and the menu: it may give the title its child
            // row, and UpdateFamilyMenu needs the family flag that FillRow sets.
            FillPageOf(node);
            RecordTree->SetSelected(node, true);
            for (int i = 0; i < node->ChildCount(); ++i) RecordTree->SetSelected(node->Child(i), true);
        }
        UpdateFamilyMenu();
        ShowPosition();
    };
    RecordTree->OnDblClick = [this](TObject*) { ViewButtonClick(); };
    RecordTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { KeyDown(key, shift); };
    ViewButton->OnClick = [this](TObject*) { ViewButtonClick(); };
    RefineBtn->OnClick = [this](TObject*) { RefineBtnClick(); };
    UncheckAllButton->OnClick = [this](TObject*) { UncheckAllButtonClick(); };
    PrintMenu->OnClick = [this](TObject*) { OutputList(30, false); };
    SaveMenu->OnClick = [this](TObject*) { OutputList(31, false); };
    EmailMenu->OnClick = [this](TObject*) { OutputList(32, false); };
    PrintSubsetMenuItem->OnClick = [this](TObject*) { OutputList(30, true); };
    SaveSubsetMenuItem->OnClick = [this](TObject*) { OutputList(31, true); };
    EmailSubsetMenuItem->OnClick = [this](TObject*) { OutputList(32, true); };
    ISSNFamilyMenu->OnClick = [this](TObject*) { ISSNFamilyMenuClick(); };
    WhatsThisMenuItem->OnClick = [this](TObject*) {
        // The help of the control the menu was opened on, else the window's.
        auto* control = dynamic_cast<TControl*>(ISSNLOTPopup->GetPopupComponent());
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    // Closing destroys the window, so the destructor does the clean-up and the next Open makes a
    // new one.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

// The order matters: the record view may hold a bare pointer to the subset, so it is closed before
// the subset is emptied. Whoever opened the window hears of it last.
TISSNListOfTitlesForm::~TISSNListOfTitlesForm()
{
    // A family window is destroyed without touching the pointer to the shared list.
    if (Instance() == this) Instance() = nullptr;
    // The record view lets go of the subset before it goes.
    if (subsetShown_ && TOPACRecordViewForm::Shared()) GetOPACWindows().CloseRecordView();
    // The tree may be gone already: only the subset is let go, telling its
    // observers.
    if (subset_) subset_->Clear();
    if (OnWindowDestroyed) OnWindowDestroyed(this);
}

// Replaces the whole content, so the same window can serve one search after another. A null
// manager gives an empty list. When anything throws, the error is shown and the window releases
// itself.
void TISSNListOfTitlesForm::Load(const std::shared_ptr<ISearchManager>& manager, bool familyAllowed)
{
    try {
        familyAllowed_ = familyAllowed;
        if (GetOPACWindows().IsRecordViewOpen()) GetOPACWindows().CloseRecordView();
        subsetShown_ = false;
        // Runs before the tree is cleared because it walks the existing rows to reset their marks,
        // and after the record view is closed because that may still be showing the subset.
        ClearSubset(true);
        manager_ = manager;
        auto* search = manager_ ? manager_->GetSearch() : nullptr;
        if (search) SetConnection(dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject()));
        // Must be known before the rows are created below: FillRow uses it to choose between
        // abbreviated and varying titles.
        abbreviatedTitles_ = SearchesAbbreviatedTitles(search);
        RecordTree->Clear();
        RecordTree->SetRootNodeCount(manager_ ? manager_->GetCount() : 0);
        RecordTree->FullExpand();
        TermLabel->SetCaption(manager_ ? manager_->GetQueryText() : std::string());
        ShowPosition();
        SetWindowState(TWindowState::wsNormal);
        Show();
        // Focusing the first title also selects it and sets the family menu for it.
        if (RecordTree->GetRootNodeCount() > 0) RecordTree->SetFocusedNode(RecordTree->GetRoot(0));
        SetActiveControl(RecordTree);
    } catch (const std::exception& e) {
        MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        Release();
    }
}

// Yields null for child rows and for nodes that have no data yet, so callers pass any node and
// test the result. The node owns the row through the shared pointer in its Data.
TISSNListOfTitlesForm::TRow* TISSNListOfTitlesForm::RowOf(TVirtualNode* node) const
{
    if (!node || node->Parent) return nullptr;
    auto* row = std::any_cast<std::shared_ptr<TRow>>(&node->Data);
    return row ? row->get() : nullptr;
}

// Also copes with a node that is initialised again: an existing row is kept, and if it is filled
// only the answer about children is worked out anew. Tree indexes start at 0 and manager positions
// at 1, so the node at index 0 asks for record 1.
void TISSNListOfTitlesForm::InitNode(TVirtualNode* parent, TVirtualNode* node, bool& hasChildren)
{
    if (parent) return;
    TRow* row = RowOf(node);
    if (!row) {
        node->Data = std::make_shared<TRow>();
        row = RowOf(node);
    }
    // The first page comes at once; later ones when the focus reaches them.
    const int position = node->Index() + 1;
    if (!row->Filled && (position <= kTitlesPage || (manager_ && manager_->GetRecord(position)))) FillRow(*row, position);
    hasChildren = !row->Titles.empty() || !row->CancelledISSNLs.empty();
}

// Fetches from the focused title onwards, not from a fixed page boundary: focusing index 44 fills
// rows 45 to 74, or fewer at the end of the list. Rows that are already filled are left alone.
void TISSNListOfTitlesForm::FillPageOf(TVirtualNode* node)
{
    TRow* row = RowOf(node);
    if (!row || row->Filled || !manager_) return;
    const int start = node->Index() + 1;
    // One fetch for the whole span, so that FillRow finds the records at hand instead of asking
    // for them row by row.
    manager_->FetchRange(start, kTitlesPage);
    RecordTree->BeginUpdate();
    for (int i = start; i < start + kTitlesPage && i <= RecordTree->GetRootNodeCount(); ++i) {
        TVirtualNode* title = RecordTree->GetRoot(i - 1);
        if (TRow* other = RowOf(title); other && !other->Filled) {
            FillRow(*other, i);
            // The tree was told earlier that this title has no children, so it has to ask InitNode
            // again before the row can be expanded.
            RecordTree->ReinitNode(title);
            RecordTree->InvalidateNode(title);
            if (!other->Titles.empty() || !other->CancelledISSNLs.empty()) RecordTree->SetExpanded(title, true);
        }
    }
    RecordTree->EndUpdate();
}

// Leaves the row unfilled when the position lies beyond the result or no MARC record can be had,
// so a later focus on it tries again.
void TISSNListOfTitlesForm::FillRow(TRow& row, int position)
{
    if (!manager_ || position > manager_->GetCount()) return;
    // The fetch covers thirty records from this position on, so when row 1 asks first, rows 2 to
    // 30 find theirs already held.
    if (!manager_->GetRecord(position)) manager_->FetchRange(position, kTitlesPage);
    TMARCRec* marc = manager_->GetMARCRecord(position);
    if (!marc) return;
    row.Record = marc->Clone();
    // The flag is read from the manager's own record, while the cells and titles below come from
    // the MARC copy.
    row.HasFamily = HasISSNFamily(manager_->GetRecord(position));
    row.Cells = TISSNTitleCells::Of(*row.Record);
    row.Titles = FurtherTitles(*row.Record, abbreviatedTitles_);
    row.CancelledISSNLs = CancelledISSNLs(*row.Record);
    row.Filled = true;
}

// Only reads what FillRow has stored and never fetches, so painting cells causes no traffic to the
// server. A child row takes its text from the parent's lists.
void TISSNListOfTitlesForm::GetText(TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    if (node->Parent) {
        const TRow* title = RowOf(node->Parent);
        if (!title) return;
        if (column == kColumnISSNL) text = JoinTitleLines(title->CancelledISSNLs);
        if (column == kColumnKeyTitle) text = JoinTitleLines(title->Titles);
        return;
    }
    TRow* row = RowOf(node);
    if (!row || !row->Filled) return;
    const TISSNTitleCells& cells = row->Cells;
    switch (column) {
        case 1: text = row->HasFamily ? "F" : " "; break;
        case 2: text = cells.Category; break;
        case 3: text = cells.ISSN; break;
        case 4: text = cells.ISSNL; break;
        case 5: text = cells.Centre; break;
        case 6: text = cells.Country; break;
        case 7: text = cells.Medium; break;
        case 8: text = cells.Dates; break;
        case 9: text = cells.KeyTitle; break;
        default: break;
    }
}

// The span starts at the focused title, or at 1 without focus. With 75 titles and the focus on
// index 50 it reads "Titles 51 - 75 / 75", the end being cut from 80 to 75; an empty list reads
// "Titles 0 - 0 / 0".
std::string TISSNListOfTitlesForm::PositionText() const
{
    const int count = manager_ ? manager_->GetCount() : 0;
    TVirtualNode* focused = RecordTree->GetFocusedNode();
    if (focused && focused->Parent) focused = focused->Parent;
    const int first = count == 0 ? 0 : focused ? focused->Index() + 1 : 1;
    const int last = std::min(count, first + kTitlesPage - 1);
    return "Titles " + std::to_string(first) + " - " + std::to_string(last) + " / " + std::to_string(count);
}

void TISSNListOfTitlesForm::ShowPosition() { PositionLabel->SetCaption(PositionText()); }

// Setting the key to 0 marks it as handled, so the tree does not act on it as well. The arrow keys
// do this even at the first and last title, where the focus stays put.
void TISSNListOfTitlesForm::KeyDown(TKey& key, TShiftState shift)
{
    TVirtualNode* focused = RecordTree->GetFocusedNode();
    if (focused && focused->Parent) focused = focused->Parent;
    if (key == vk::Left) {
        key = 0;
    } else if ((key == vk::Up || key == vk::Down) && focused) {
        // From title to title, the child rows skipped.
        const int index = focused->Index() + (key == vk::Down ? 1 : -1);
        key = 0;
        if (index < 0 || index >= RecordTree->GetRootNodeCount()) return;
        // With Shift held the earlier titles stay selected and the range grows.
        if (!(shift & ssShift)) RecordTree->ClearSelection();
        RecordTree->SetFocusedNode(RecordTree->GetRoot(index));
        RecordTree->ScrollIntoView(RecordTree->GetRoot(index));
    } else if (key == vk::Space && focused) {
        key = 0;
        RecordTree->SetCheckState(focused, RecordTree->GetCheckState(focused) == 1 ? 0 : 1);
        // Harmless if the tree has reported the change already: Checked does nothing when the
        // row's mark agrees with its check box.
        Checked(focused);
    } else if (key == vk::Return) {
        key = 0;
        ViewButtonClick();
    }
}

// Keeps the subset in step with the check box. A row's InSubset is set exactly while its copy is
// in the subset, which makes repeated calls harmless and tells which copy to remove.
void TISSNListOfTitlesForm::Checked(TVirtualNode* node)
{
    TRow* row = RowOf(node);
    if (!row || !manager_) return;
    const int position = node->Index() + 1;
    if (RecordTree->GetCheckState(node) == 1) {
        if (row->InSubset) return;
        if (!subset_) subset_ = std::make_shared<TDynamicRecordSet>();
        TXarRecord* held = manager_->GetRecord(position);
        if (!held || !held->GetFullRecord()) {
            // A brief record is fetched in full before it joins the subset.
            SetEnabled(false);
            manager_->RefreshRecord(position, "F");
            SetEnabled(true);
        }
        // Looked up again after the refresh, so that the clone is taken from the full record.
        TMARCRec* marc = manager_->GetMARCRecord(position);
        if (!marc) return;
        // The subset gets a clone of its own, independent of the manager's records. The returned
        // pointer is the handle by which unchecking removes it.
        row->InSubset = subset_->AddRecord(marc->Clone());
    } else if (row->InSubset) {
        if (subset_) subset_->RemoveRecord(row->InSubset);
        row->InSubset = nullptr;
    }
}

// The marks are reset first, as they would otherwise point to records that Clear removes. With
// release the set itself is let go too, and the next checked title starts a new one.
void TISSNListOfTitlesForm::ClearSubset(bool release)
{
    for (TVirtualNode* node = RecordTree->GetFirst(); node; node = RecordTree->GetNext(node))
        if (TRow* row = RowOf(node)) row->InSubset = nullptr;
    if (subset_) subset_->Clear();
    if (release) subset_.reset();
}

void TISSNListOfTitlesForm::UncheckAllButtonClick()
{
    RecordTree->BeginUpdate();
    // With the handler in place each box could remove its record singly; here the boxes change
    // silently and ClearSubset empties the subset in one step. The member is set to null because a
    // moved-from function has no defined content.
    const auto handler = std::move(RecordTree->OnChecked);
    RecordTree->OnChecked = nullptr;
    for (TVirtualNode* node = RecordTree->GetFirst(); node; node = RecordTree->GetNext(node))
        if (RecordTree->GetCheckState(node) != 0) RecordTree->SetCheckState(node, 0);
    RecordTree->OnChecked = handler;
    RecordTree->EndUpdate();
    ClearSubset(false);
}

void TISSNListOfTitlesForm::HeaderClick(int column)
{
    // A new column starts ascending and the same column again turns the order: clicks on 9, 9, 3
    // give up, down, up.
    ascending_ = column != sortColumn_ || !ascending_;
    sortColumn_ = column;
    if (column != 0) {
        // A sort reorders the rows the subset's marks stand on.
        UncheckAllButtonClick();
        subset_.reset();
    }
    // Columns 0 and 1 have no server sort; their -1 entries only keep the table's index equal to
    // the column number.
    if (column < 2 || column > 9 || !manager_ || !GetConnection()) return;
    TSortRequestManager sorter(this, GetConnection());
    // Sorts the result set by name on the server. The rows of this window are rebuilt in Refresh,
    // not here.
    sorter.Sort(kSortUses[column], -1, manager_->GetResultSetName(), ascending_);
}

// Reads the same result set again, for instance in a new order. The manager's records are dropped
// first, since the old ones stand at their former positions, and the subset's marks are reset
// before the rows that carry them disappear.
void TISSNListOfTitlesForm::Refresh()
{
    if (!manager_) return;
    manager_->ClearRecords();
    manager_->FetchRange(1, kTitlesPage);
    ClearSubset(true);
    RecordTree->Clear();
    RecordTree->SetRootNodeCount(manager_->GetCount());
    RecordTree->FullExpand();
    TermLabel->SetCaption(manager_->GetQueryText());
    ShowPosition();
}

void TISSNListOfTitlesForm::ResultSetStatusChanged(int status)
{
    if (status == 1 || status == 4) Release();
}

// The first selected title decides: checked opens the subset, unchecked opens that title in the
// result list, and any other check state opens nothing. Without a selection a filled subset is
// preferred, then the first title.
void TISSNListOfTitlesForm::ViewButtonClick()
{
    const std::vector<TVirtualNode*> selected = RecordTree->GetSelectedNodes();
    TVirtualNode* node = selected.empty() ? nullptr : selected.front();
    if (node && node->Parent) node = node->Parent;
    if (node) {
        const int state = RecordTree->GetCheckState(node);
        if (state == 1) OpenSubset();
        else if (state == 0) OpenPosition(node->Index() + 1);
        return;
    }
    if (subset_ && !subset_->IsEmpty()) OpenSubset();
    else OpenPosition(1);
}

void TISSNListOfTitlesForm::OpenPosition(int position)
{
    if (!manager_ || !manager_->GetRecord(position)) return;
    // The view now shows the result list, so the destructor need not close it for the subset's
    // sake.
    subsetShown_ = false;
    GetOPACWindows().ShowRecordView(manager_, position);
}

void TISSNListOfTitlesForm::OpenSubset()
{
    if (!subset_ || subset_->IsEmpty()) return;
    TOPACRecordViewForm* view = TOPACRecordViewForm::OpenShared();
    // The view receives a bare pointer while this window keeps the ownership. That is why
    // subsetShown_ is noted below: the destructor uses it to close the view in time.
    view->SetRecordSet(subset_.get(), 1);
    subsetShown_ = true;
    view->SetWindowState(TWindowState::wsNormal);
    view->Show();
}

void TISSNListOfTitlesForm::RefineBtnClick()
{
    if (!manager_) return;
    GetOPACWindows().OpenRefineSearch(GetConnection(), manager_->GetQueryText(), manager_->GetResultSetName());
}

// The commands are 30 for print, 31 for save and 32 for email. The whole list is passed on as its
// search, so titles not yet fetched into the tree are covered too, while the subset goes as the
// set of checked copies.
void TISSNListOfTitlesForm::OutputList(int command, bool subset)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!manager_ || !output) return;
    if (!subset) {
        output->Output(command, std::make_shared<TExportISSNLOTData>(manager_->GetSearch()));
        return;
    }
    if (!subset_ || subset_->IsEmpty()) {
        MessageDlg(GetFormMessage(this, AddRecordsToSubset), TMsgDlgType::mtError, mbOK);
        return;
    }
    output->Output(command, std::make_shared<TExportISSNLOTSubsetData>(subset_, manager_->GetSearch(), GetConnection()));
}

// Follows the first selected title, the same one that ISSNFamilyMenuClick uses, so the item is
// enabled for the title it will act on.
void TISSNListOfTitlesForm::UpdateFamilyMenu()
{
    const std::vector<TVirtualNode*> selected = RecordTree->GetSelectedNodes();
    TVirtualNode* node = selected.empty() ? nullptr : selected.front();
    if (node && node->Parent) node = node->Parent;
    const TRow* row = RowOf(node);
    ISSNFamilyMenu->SetEnabled(familyAllowed_ && row && row->HasFamily);
}

// Searches the title's database connection for its control number and opens the result in a second
// list. A row without a record, or a window without a connection, does nothing.
void TISSNListOfTitlesForm::ISSNFamilyMenuClick()
{
    const std::vector<TVirtualNode*> selected = RecordTree->GetSelectedNodes();
    TVirtualNode* node = selected.empty() ? nullptr : selected.front();
    if (node && node->Parent) node = node->Parent;
    const TRow* row = RowOf(node);
    if (!row || !row->Record || !GetConnection()) return;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*GetConnection()), "");
    TXarSearchRequest& request = search->GetSearchRequest();
    TXarQuery& query = request.GetQuery();
    query.SetAttributeSet("1.2.840.10003.3.1000.24.1");
    TXarAttributesPlusTerm& term = query.AddAttributesPlusTerm(kOperatorAnd);
    term.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 6100));
    term.GetTerm().SetText(TMARCGeneralAdapter::GetControlNumber(row->Record.get()));
    request.SetString(5, "1.2.840.10003.5.105");
    search->GetPresentRequest().SetPreferredRecordSyntax("1.2.840.10003.5.105");
    if (search->GetConnection().GetServerKind() == skHalvex) request.SetInteger(3, 1000);
    search->SetWindowCount(1000);
    search->SetQueryText("ISSN Family: " + TMARCGeneralAdapter::GetControlNumber(row->Record.get()));
    auto manager = TTitlesSearchManager::Create(std::move(search), false, 0);
    // Kept before the search runs, so the manager can be reached even when no window follows.
    familyManager_ = manager;
    // Runs the search; its diagnostics are shown on the way.
    manager->ShowResults(false);
    const int count = manager->GetCount();
    TAPISearch* family = manager->GetSearch();
    // The user has seen the diagnostics by now; a family window from an earlier click stays open.
    if (family->GetDiagnosticCount() > 0 || family->InErrorState()) return;
    // A single hit is no family, so the click acts as the View button on the same title.
    if (count < 2) {
        ViewButtonClick();
        return;
    }
    // Only one family window exists per list. Freeing the old one also resets the pointer through
    // its callback.
    if (familyWindow_) TComponent::Free(familyWindow_);
    familyWindow_ = new TISSNListOfTitlesForm(this);
    familyWindow_->OnWindowDestroyed = [this](TISSNListOfTitlesForm* gone) {
        // The comparison keeps a window that is no longer the current one from clearing the
        // pointer to its successor.
        if (familyWindow_ == gone) familyWindow_ = nullptr;
    };
    // Families are not allowed in the new window, so its own menu item stays disabled and windows
    // do not nest.
    familyWindow_->Load(familyManager_, false);
}

// Has to run before other code can reach this list through the opener. Each call loads the shared
// window anew, replacing the search it showed before.
void InstallISSNListOfTitles()
{
    SetISSNListOfTitlesOpener([](const std::shared_ptr<ISearchManager>& manager) {
        TISSNListOfTitlesForm::Open()->Load(manager, true);
    });
}

}  // namespace halvex
