/*
 * Lets the user spread a line's copies over the libraries of chosen distribution groups. Setup
 * takes a working copy of the line's entries, and the two list boxes, the grid and the totals are
 * all views of that copy. Moving a group name between the lists adds or removes one entry per
 * library, and grid edits change the selection and quantity of a single entry. The line itself is
 * written only by a successful Save, so Cancel needs no undo. The working copy keeps at least one
 * entry: with no group chosen it is a blank placeholder, which the grid hides by checking whether
 * the selected list is empty.
 */
#include "client/acqz/orders/line/distribution_form.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "components/check_cell.h"
#include "components/halvex_grid.h"
#include "components/inplace_edit.h"
#include "components/variant.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace distribution_form_detail {

constexpr const char* kDistributionUnit = "TDistributionForm";

// Takes the translated text if there is one and falls back to the English defaults. A lookup that
// returns nothing, the key itself or the full message key counts as untranslated; a key without a
// default is returned as it is.
std::string DistributionUnitText(const std::string& key)
{
    static const std::map<std::string, std::string> defaults{
        {"AddDistribution", "Add Distribution Groups"},
        {"EditDistribution", "Update Distribution Groups"},
        {"ViewDistribution", "View Distribution Groups"},
    };
    const std::string text = GetUnitMessage(kDistributionUnit, key);
    if (!text.empty() && text != key && text != GetUnitMessageKey(kDistributionUnit, key)) return text;
    const auto found = defaults.find(key);
    return found != defaults.end() ? found->second : key;
}

// Turns cell text into a quantity that cannot be negative: "12" gives 12, while "", "-3", "3x" and
// a number beyond 32 bits all give 0.
int32_t WholeOrZero(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end && value >= 0 ? value : 0;
}

// Setting the key to 0 swallows it. A few control keys pass beside the digits, so that correcting
// and leaving a cell still work.
void DigitsOnly(char32_t& key)
{
    if (!(key >= U'0' && key <= U'9') && key != U'\b' && key != U'\r' && key != U'\t' && key != 27) key = 0;
}

}  // namespace distribution_form_detail

using namespace distribution_form_detail;

TDistributionForm::TDistributionForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("DistributionForm");
    SetCaption(DistributionUnitText("ViewDistribution"));
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(640, 480);
    OrderedQuantity = new TMessageString(this, "OrderedQuantity", "The line item has zero quantity");

    const auto list = [this](const char* name) {
        auto* made = new TListBox(this);
        made->SetName(name);
        made->SetMultiSelect(true);
        made->SetMinSize(220, 140);
        return made;
    };
    UnselectedLabel = acq_controls::Label(this, "UnselectedLabel", "&Unselected Distribution Groups:");
    UnselectedList = list("UnselectedList");
    UnselectedLabel->SetFocusControl(UnselectedList);
    SelectedLabel = acq_controls::Label(this, "SelectedLabel", "S&elected Distribution Groups:");
    SelectedList = list("SelectedList");
    SelectedLabel->SetFocusControl(SelectedList);
    SelectButton = acq_controls::Button(this, "SelectButton", ">", [this] { SelectButtonClick(); });
    SelectAllButton = acq_controls::Button(this, "SelectAllButton", ">>", [this] { SelectAllButtonClick(); });
    NonSelectButton = acq_controls::Button(this, "NonSelectButton", "<", [this] { NonSelectButtonClick(); });
    NonSelectAllButton = acq_controls::Button(this, "NonSelectAllButton", "<<", [this] { NonSelectAllButtonClick(); });

    SelectLibraryGrid = new THalvexGrid(this);
    SelectLibraryGrid->SetName("SelectLibraryGrid");
    CheckCell = new TCheckCell(this);
    CheckCell->SetName("CheckCell");
    OrderedCell = new TPlainEditCell(this);
    OrderedCell->SetName("OrderedCell");
    OrderedCell->SetDataType(TEditDataType::edString);
    OrderedCell->SetAlignment(TAlignment::taRightJustify);
    // Cells without an editor of their own for what is never edited.
    auto* textCell = new TWordWrapCell(this);
    textCell->SetName("TextCell");
    textCell->SetCanModify(false);
    textCell->SetColor(clWindow);
    auto* numberCell = new TWordWrapCell(this);
    numberCell->SetName("DistributedCell");
    numberCell->SetCanModify(false);
    numberCell->SetColor(clWindow);
    numberCell->SetAlignment(TAlignment::taRightJustify);
    // Four cell objects serve five columns, because Group and Library share textCell.
    for (THalvexCell* cell : std::initializer_list<THalvexCell*>{CheckCell, OrderedCell, textCell, numberCell})
        cell->SetGrid(SelectLibraryGrid);
    SelectLibraryGrid->BeginUpdate();
    SelectLibraryGrid->GetColumns().Clear();
    const char* captions[] = {"", "Group", "Library", "Ordered", "Distributed"};
    const int widths[] = {28, 170, 200, 80, 90};
    THalvexCell* cells[] = {CheckCell, textCell, textCell, OrderedCell, numberCell};
    for (int i = 0; i < 5; ++i) {
        THalvexColumn* column = SelectLibraryGrid->GetColumns().Add();
        column->SetCaption(captions[i]);
        column->SetWidth(widths[i]);
        column->SetDefaultCell(cells[i]);
    }
    SelectLibraryGrid->EndUpdate();
    SelectLibraryGrid->SetFixedCols(0);
    SelectLibraryGrid->SetFixedRows(1);
    // The header and one blank row, the same size ResizeGrid uses when there is nothing to list.
    SelectLibraryGrid->SetRowLimit(2);
    SelectLibraryGrid->SetOptions(DefaultGridOptions | goEditing);
    SelectLibraryGrid->SetMinSize(600, 160);
    // The grid is given no data of its own here: it asks for each cell through this callback and
    // reports edits through the next one. Code that changes the entries therefore has to
    // invalidate the grid, or old values stay on screen.
    SelectLibraryGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
        GetGridEditData(col, row, data);
    };
    SelectLibraryGrid->OnSetEditData = [this](TObject*, int col, int row, const TVariant& data) {
        SelectLibraryGridSetEditData(col, row, data);
    };
    SelectLibraryGrid->OnCellClick = [this](TObject*, int col, int row) { SelectLibraryGridCellClick(col, row); };
    SelectLibraryGrid->OnSelectCell = [this](TObject*, int col, int row, bool& canSelect) {
        (void)col;
        // Row 0 holds the captions and cannot be selected.
        canSelect = row >= 1;
    };
    // Only digits and backspace are typed into the grid.
    SelectLibraryGrid->OnKeyPress = [](TObject*, char32_t& key) {
        // Space passes here, unlike in the in-place editor, whose handler below drops it.
        if (key != U' ') DigitsOnly(key);
    };
    // The in-place editor too, before its own handling of the key.
    if (OrderedCell->Link() && OrderedCell->Link()->Edit()) {
        TEdit* editor = OrderedCell->Link()->Edit();
        // The editor's previous handler is captured before it is replaced and is called only for
        // keys that survive the filter. A typed "a" becomes 0 and stops here; a "7" goes on to the
        // earlier handler.
        editor->OnKeyPress = [own = editor->OnKeyPress](TObject* sender, char32_t& key) {
            DigitsOnly(key);
            if (key != 0 && own) own(sender, key);
        };
    }

    QuantitiesGroup = new TGroupBox(this);
    QuantitiesGroup->SetName("QuantitiesGroup");
    QuantitiesGroup->SetCaption("Quantities");
    TotalOrderedLabel = acq_controls::Label(this, "TotalOrderedLabel", "Total Ordered:");
    TotalOrderedValue = acq_controls::Label(this, "TotalOrderedValue", "0");
    TotalDistributedLabel = acq_controls::Label(this, "TotalDistributedLabel", "Total Distributed:");
    TotalDistributedValue = acq_controls::Label(this, "TotalDistributedValue", "0");
    {
        auto& form = QuantitiesGroup->SetFormLayout();
        form.AddRow(TotalOrderedLabel, TotalOrderedValue);
        form.AddRow(TotalDistributedLabel, TotalDistributedValue);
    }
    SaveButton = acq_controls::Button(this, "SaveButton", "&Save", [this] { SaveButtonClick(); });
    SaveButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    auto& lists = column.AddRow();
    auto& left = lists.AddColumn();
    left.Add(UnselectedLabel);
    left.Add(UnselectedList, 1);
    auto& moves = lists.AddColumn();
    moves.AddStretch();
    for (TButton* move : {SelectButton, SelectAllButton, NonSelectButton, NonSelectAllButton}) moves.Add(move);
    moves.AddStretch();
    auto& right = lists.AddColumn();
    right.Add(SelectedLabel);
    right.Add(SelectedList, 1);
    column.Add(SelectLibraryGrid, 1);
    auto& bottom = column.AddRow();
    bottom.Add(QuantitiesGroup);
    bottom.AddStretch();
    bottom.Add(SaveButton);
    bottom.Add(CancelButton);
}

TDistributionForm::~TDistributionForm() = default;

// Focus starts on the list to choose from when editing, and on Cancel when viewing, since the
// lists and Save are disabled then.
void TDistributionForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (editable_ && UnselectedList->CanFocus()) SetActiveControl(UnselectedList);
    else if (!editable_ && CancelButton->CanFocus()) SetActiveControl(CancelButton);
}

// Copies the line's entries into groups_ and keeps the line pointer without owning it, so the line
// must outlive the window's use. A null line or one without entries starts from the placeholder.
// Modes 0, 2 and 4 edit, and 1, 3 and 6 view; any other mode loads nothing and leaves the controls
// as they are.
void TDistributionForm::Setup(TXarAcqzPODetail* line, int mode)
{
    line_ = line;
    mode_ = mode;
    const TXarAcqzPOGroupDistList* groups = line ? line->GetGroupDistribution() : nullptr;
    if (groups && groups->Count() > 0) {
        groups_ = TXarAcqzPOGroupDistList::CreateCopy(groups);
    } else {
        groups_ = std::make_unique<TXarAcqzPOGroupDistList>();
        // LoadData reads entry 0 without checking the count, so even an empty distribution needs
        // this one.
        groups_->GetGroup(0) = TXarAcqzPOGroupDist();
    }
    switch (mode) {
    case 0:
    case 2:
    case 4:
        SetupForModeAddUpdate();
        break;
    case 1:
    case 3:
    case 6:
        SetupForModeView();
        break;
    default:
        break;
    }
}

void TDistributionForm::SetupForModeAddUpdate()
{
    editable_ = true;
    SetCaption(DistributionUnitText(mode_ == 0 ? "AddDistribution" : "EditDistribution"));
    for (TControl* control : std::initializer_list<TControl*>{UnselectedList, UnselectedLabel, SelectedList,
                                                              SelectedLabel, SaveButton})
        control->SetEnabled(true);
    TotalDistributedValue->SetEnabled(false);
    LoadData();
}

// Disables the controls that could change the distribution and leaves Cancel as the way out. The
// grid handlers test editable_ as well, so they ignore changes even if they are called.
void TDistributionForm::SetupForModeView()
{
    editable_ = false;
    SetCaption(DistributionUnitText("ViewDistribution"));
    for (TControl* control : std::initializer_list<TControl*>{
             UnselectedList, UnselectedLabel, SelectedList, SelectedLabel, SelectButton, SelectAllButton,
             NonSelectButton, NonSelectAllButton, SaveButton, TotalOrderedValue, TotalDistributedValue,
             SelectLibraryGrid})
        control->SetEnabled(false);
    LoadData();
}

// Rebuilds both lists from the parameters and groups_. The unselected list first receives every
// group name, then RemoveSelectedGroups takes out those the line already uses.
void TDistributionForm::LoadData()
{
    TAcquisitionsParameters parameters(GetConnection());
    TStrings& unselected = UnselectedList->GetItems();
    unselected.Clear();
    if (const TParameterStrings* names = parameters.GetListNames())
        for (int i = 0; i < names->GetCount(); ++i) unselected.Add(names->Get(i));
    SelectedList->GetItems().Clear();
    // LoadRecord adds to this sum, so a second load without the reset would count received copies
    // twice.
    totalDistributed_ = 0;
    // A single entry with group code -1 is the placeholder; it has no names to look up and must
    // not appear as a selected group.
    if (groups_->Count() > 1 || groups_->GetGroup(0).GroupCode != -1) {
        RemoveSelectedGroups();
        LoadRecord();
    }
    ResizeGrid();
    ShowTotals();
}

void TDistributionForm::RemoveSelectedGroups()
{
    TAcquisitionsParameters parameters(GetConnection());
    TStrings& selected = SelectedList->GetItems();
    for (int i = 0; i < groups_->Count(); ++i) {
        const int32_t code = groups_->GetGroup(i).GroupCode;
        // One name per run of equal codes, so the entries of a group must be adjacent. Codes 5, 5,
        // 7 list two groups, while 5, 7, 5 would list the first one twice.
        if (i == 0 || code != groups_->GetGroup(i - 1).GroupCode) selected.Add(parameters.GetListName(code));
    }
    std::vector<std::string> names;
    // The names are copied out first, then each is deleted from the unselected list wherever it
    // occurs, going backwards so that a deletion does not shift items still to be tested.
    for (int i = 0; i < selected.GetCount(); ++i) names.push_back(selected.Get(i));
    TStrings& unselected = UnselectedList->GetItems();
    for (const std::string& name : names)
        for (int i = unselected.GetCount() - 1; i >= 0; --i)
            if (unselected.Get(i) == name) unselected.Delete(i);
}

// Fills in what the grid shows but the codes alone do not give: group and library names, the check
// mark and the received total. An entry with a quantity above 0 is marked as selected, which lets
// its quantity be edited.
void TDistributionForm::LoadRecord()
{
    TAcquisitionsParameters parameters(GetConnection());
    for (int i = 0; i < groups_->Count(); ++i) {
        TXarAcqzPOGroupDist& entry = groups_->GetGroup(i);
        entry.GroupName = parameters.GetListName(entry.GroupCode);
        const int row = parameters.IndexOfListCode(entry.GroupCode);
        // The library is looked up within its group's row, so an unknown group or a library no
        // longer in the group keeps the library name the entry already had.
        const int position = row >= 0 ? parameters.IndexOfSubCode(row, entry.LibraryId) : -1;
        if (position >= 0) entry.LibraryName = parameters.GetSubName(row, position);
        entry.NamesResolved = true;
        if (entry.Quantity > 0) entry.Selected = true;
        totalDistributed_ += entry.ReceivedQuantity;
    }
}

// Summed in 64 bits so that adding large quantities does not wrap. Before Setup there are no
// entries, and the total is 0.
int64_t TDistributionForm::GetTotalOrdered() const
{
    int64_t total = 0;
    for (int i = 0; groups_ && i < groups_->Count(); ++i) total += groups_->GetGroup(i).Quantity;
    return total;
}

void TDistributionForm::ShowTotals()
{
    totalOrdered_ = GetTotalOrdered();
    TotalOrderedValue->SetCaption(std::to_string(totalOrdered_));
    TotalDistributedValue->SetCaption(std::to_string(totalDistributed_));
}

// Three entries need four rows, counting the header. When no group is selected groups_ still holds
// the placeholder, so the selected list decides whether entries are shown.
void TDistributionForm::ResizeGrid()
{
    const bool rows = SelectedList->GetItems().GetCount() > 0 && groups_->Count() > 0;
    SelectLibraryGrid->SetRowLimit(rows ? groups_->Count() + 1 : 2);
    SelectLibraryGrid->Invalidate();
}

// Grid row 1 is entry 0. Rows past the last entry give an empty value, and so does the blank row
// shown while no group is selected.
void TDistributionForm::GetGridEditData(int col, int row, TVariant& value) const
{
    if (row == 0) {
        static const char* const captions[] = {"", "Group", "Library", "Ordered", "Distributed"};
        value = col >= 0 && col < 5 ? TVariant(captions[col]) : TVariant();
        return;
    }
    const bool shown = SelectedList->GetItems().GetCount() > 0;
    if (!shown || row > groups_->Count()) {
        value = TVariant();
        return;
    }
    const TXarAcqzPOGroupDist& entry = groups_->GetGroup(row - 1);
    switch (col) {
    case gcCheck:
        value = TVariant(entry.Selected);
        break;
    case gcGroup:
        value = TVariant(entry.GroupName);
        break;
    case gcLibrary:
        value = TVariant(entry.LibraryName);
        break;
    case gcOrdered:
        value = TVariant(std::to_string(entry.Quantity));
        break;
    case gcDistributed:
        value = TVariant(std::to_string(entry.ReceivedQuantity));
        break;
    default:
        value = TVariant();
    }
}

// Keeps the rule that an entry that is not selected has no copies: clearing the check sets its
// quantity to 0, and a quantity for an unchecked entry is ignored. Edits to the name and
// distributed columns are dropped, too.
void TDistributionForm::SelectLibraryGridSetEditData(int col, int row, const TVariant& value)
{
    if (!editable_ || row < 1 || row > groups_->Count()) return;
    TXarAcqzPOGroupDist& entry = groups_->GetGroup(row - 1);
    if (col == gcCheck) {
        entry.Selected = value.IsEmpty() ? false : value.AsBoolean();
        if (!entry.Selected) entry.Quantity = 0;
    } else if (col == gcOrdered) {
        // A selected entry's copies; a pasted text that is no number counts 0.
        if (!entry.Selected) return;
        entry.Quantity = WholeOrZero(value.IsEmpty() ? std::string() : value.AsString());
    } else {
        return;
    }
    ShowTotals();
    SelectLibraryGrid->Invalidate();
    changed_ = true;
}

// A click on the check column flips the entry. Checking it again does not bring back its copies:
// an entry with 3 that is cleared and then checked stands at 0 until a new number is entered.
void TDistributionForm::SelectLibraryGridCellClick(int col, int row)
{
    if (!editable_ || col != gcCheck || row < 1 || row > groups_->Count()) return;
    TXarAcqzPOGroupDist& entry = groups_->GetGroup(row - 1);
    entry.Selected = !entry.Selected;
    if (!entry.Selected) entry.Quantity = 0;
    ShowTotals();
    SelectLibraryGrid->Invalidate();
}

// Returns copies of the names, so callers can change the list boxes while they work through the
// result.
std::vector<std::string> TDistributionForm::Picked(TListBox& list, bool everything)
{
    std::vector<std::string> names;
    TStrings& items = list.GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (everything || list.GetSelected(i)) names.push_back(items.Get(i));
    return names;
}

// Removes one item per given name, the last match, so a name that occurs twice in the list and
// once in names stays once.
void TDistributionForm::RemoveNames(TListBox& list, const std::vector<std::string>& names)
{
    TStrings& items = list.GetItems();
    for (const std::string& name : names)
        for (int i = items.GetCount() - 1; i >= 0; --i)
            if (items.Get(i) == name) {
                items.Delete(i);
                break;
            }
}

void TDistributionForm::SelectButtonClick()
{
    const std::vector<std::string> names = Picked(*UnselectedList, false);
    for (const std::string& name : names) {
        // Must come before LoadTheRecord, which counts the selected names to recognise the first
        // group and to decide whether the grid shows rows.
        SelectedList->GetItems().Add(name);
        LoadTheRecord(name);
    }
    // Done after the loop in one go; the picks were read from this list's selection, which
    // deletions would disturb.
    RemoveNames(*UnselectedList, names);
    changed_ = true;
}

void TDistributionForm::SelectAllButtonClick()
{
    const std::vector<std::string> names = Picked(*UnselectedList, true);
    for (const std::string& name : names) {
        SelectedList->GetItems().Add(name);
        LoadTheRecord(name);
    }
    UnselectedList->GetItems().Clear();
    changed_ = true;
}

void TDistributionForm::NonSelectButtonClick()
{
    const std::vector<std::string> names = Picked(*SelectedList, false);
    for (const std::string& name : names) {
        UnselectedList->GetItems().Add(name);
        UnLoadTheRecord(name);
    }
    RemoveNames(*SelectedList, names);
    // UnLoadTheRecord already resized the grid, but while the names were still in the selected
    // list. If the last group has just gone, only this call sees the empty list and hides the
    // placeholder.
    ResizeGrid();
    changed_ = true;
}

void TDistributionForm::NonSelectAllButtonClick()
{
    const std::vector<std::string> names = Picked(*SelectedList, true);
    for (const std::string& name : names) {
        UnselectedList->GetItems().Add(name);
        UnLoadTheRecord(name);
    }
    SelectedList->GetItems().Clear();
    // Needed again after the clear, for the same reason as in NonSelectButtonClick.
    ResizeGrid();
    changed_ = true;
}

// Adds one selected entry for each library of the group, each with the group's own default number
// of copies. A group with 3 libraries and 2 copies adds 3 entries and raises the ordered total by
// 6.
void TDistributionForm::LoadTheRecord(const std::string& groupName)
{
    TAcquisitionsParameters parameters(GetConnection());
    const int32_t code = parameters.GetListCodeByName(groupName);
    const int row = parameters.IndexOfListCode(code);
    if (row < 0) return;
    const int libraries = parameters.GetSubCount(row);
    // A negative number in the parameters counts as 0 copies.
    const int32_t copies = std::max<int32_t>(0, parameters.GetListCell3(row));
    // The first group chosen into an empty distribution fills its entry.
    const bool fillEmpty = groups_->Count() == 1 && SelectedList->GetItems().GetCount() == 1;
    for (int j = 0; j < libraries; ++j) {
        // Only the first library of the first group takes over the placeholder. Choosing groups of
        // 2 and 3 libraries from empty gives 1 + 1 entries for the first group and 3 more for the
        // second, 5 in all with no blank one left.
        TXarAcqzPOGroupDist& entry = fillEmpty && j == 0 ? groups_->GetGroup(0) : groups_->Add(nullptr);
        entry.GroupCode = code;
        entry.GroupName = parameters.GetListName(code);
        entry.LibraryId = parameters.GetSubCode(row, j);
        entry.LibraryName = parameters.GetSubName(row, j);
        entry.Quantity = copies;
        entry.ReceivedQuantity = 0;
        entry.Selected = true;
        entry.NamesResolved = true;
    }
    ShowTotals();
    ResizeGrid();
}

// The codes are compared while walking backwards, since a removal moves up the entries behind it.
// Quantities edited for the group are lost; selecting it again starts from the default copies.
void TDistributionForm::UnLoadTheRecord(const std::string& groupName)
{
    TAcquisitionsParameters parameters(GetConnection());
    const int32_t code = parameters.GetListCodeByName(groupName);
    // Every entry of the group goes, however many libraries the group has now.
    for (int i = groups_->Count() - 1; i >= 0; --i)
        if (groups_->GetGroup(i).GroupCode == code) groups_->Remove(&groups_->GetGroup(i));
    // Puts the placeholder back once the last group is gone, which is what LoadTheRecord expects
    // to fill on the next selection.
    if (groups_->Count() == 0) groups_->Add(nullptr) = TXarAcqzPOGroupDist();
    ShowTotals();
    ResizeGrid();
}

// Applies the rule on unselected entries once more to the whole list, so that entries no grid edit
// has touched also obey it before they are copied to the line.
void TDistributionForm::CheckRecord()
{
    for (int i = 0; i < groups_->Count(); ++i)
        if (!groups_->GetGroup(i).Selected) groups_->GetGroup(i).Quantity = 0;
    ShowTotals();
}

// Closing the editor comes first, because its text has to reach groups_ before the total is
// tested. A total of 0 is refused with a message and the window stays open. Otherwise the entries,
// the quantity and the group count go to the line together, so that they agree.
void TDistributionForm::SaveButtonClick()
{
    // An edit in progress counts.
    if (SelectLibraryGrid->GetEditorMode()) SelectLibraryGrid->SetEditorMode(false);
    if (GetTotalOrdered() == 0) {
        MessageDlg(GetFormMessage(this, OrderedQuantity), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    CheckRecord();
    if (line_) {
        // The line receives a copy of its own, so the window's working list stays separate from
        // it.
        line_->SetGroupDistribution(TXarAcqzPOGroupDistList::CreateCopy(groups_.get()));
        line_->Quantity = static_cast<int32_t>(GetTotalOrdered());
        // Counts group names, not entries: two groups with five libraries between them give 2.
        line_->DistributionGroupCount = SelectedList->GetItems().GetCount();
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
