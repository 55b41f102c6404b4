/*
 * Shows the items of a title or a holdings record in a list, with a brief record grid, status
 * counts, a location filter and the commands for the selected items. Both loaders go through
 * Attach, which empties the frame and stores the sources, and Fill, which writes the rows and ends
 * in Finish; the brief record is shown after that, since it also sorts the rows. Rows refer to
 * item records they do not own, and columnElements_ tells the sort which element a column shows.
 * Commands work on the selection and report changes through OnItemsChanged.
 */
#include "client/opac/holdings/item_list_frame.h"

#include <algorithm>
#include <map>

#include "client/organisation/consortium_locations.h"
#include "client/cat/items/item_record.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/item_columns.h"
#include "client/opac/holdings/item_services.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/views/item_combiner.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/variant.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// The units and copy columns are told by these element numbers, because they sort by value and not
// by the text shown.
constexpr int kUnitsElement = 26;
constexpr int kCopyElement = 3;
// Not a list column: ColumnElement returns 0 for it, so CompareRows has to test the column before
// it looks at the element.
constexpr int kGroupColumn = -1;
// General parameter whose value 1 makes the book and AV group actions visible.
constexpr int kPatronEditorParameter = 141;

// The table is built on the first call and kept. Its keys are the strings passed to Message, so a
// key changed here has to change at its calls too.
const TMessageTable& FrameMessages()
{
    static const TMessageTable table(
        "ItemListFrame",
        {{"ConfirmDeleteItem", "The highlighted records will be deleted from the database!  Are you sure you want to "
                               "delete these records?"},
         {"WrongLocation", "Sorry, you are not allowed to delete items at one or more of the selected record's location."},
         {"NoBarcode", "The item must have a barcode to place a request."},
         {"ItemNotASREligible", "Sorry, this item is not available for stack requests"},
         {"SelectItem", "You need to select an item to perform this operation."},
         {"ItemsReleased", "The selected items have been released from relinking."},
         {"ItemNotGroupedMessage", "The selected item is not a group member."},
         {"NoGroupedItems", "There are no groups to display."},
         {"NewGroupsString", "set(s) grouped"},
         {"NoGroupsString", "No new groups were added."},
         {"DefaultLocationFilter", "ALL"}});
    return table;
}

// Elements whose columns CompareRows orders by the date in the record. A date element left out of
// this list would be ordered by its displayed text.
bool IsDateElement(int element)
{
    switch (element) {
    case 18: case 22: case 23: case 42: case 49: case 53: case 54: case 56: case 147:
        return true;
    default:
        return false;
    }
}

// Reads the number at the start of the text: "3" and "3 a" both give 3. Text without a leading
// number, or with one too large for an int, gives 0.
int ToInteger(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The leading number of a serial value: before the first "/" or "-", -1
// when it is no number.
int LeadingNumber(const std::string& value)
{
    // Without a "/" or "-" the whole value is taken, as find_first_of then returns npos. "12/13"
    // and "12-14" give 12; "-5" leaves an empty head and gives -1.
    const std::string head = value.substr(0, value.find_first_of("/-"));
    // Checked before stoi, which would read "12a" as 12 and would accept a leading blank or sign.
    if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos) return -1;
    try {
        // Only digits get here, so the exception left to catch is a number beyond the int range.
        return std::stoi(head);
    } catch (const std::exception&) {
        return -1;
    }
}

// Takes long long so that callers can pass the difference of two ints without overflow. It also
// cuts the result of string::compare down to -1, 0 or 1.
int Sign(long long value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

ui::TLabel* NewLabel(ui::TComponent* owner, const std::string& name, const std::string& caption)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

ui::TButton* NewButton(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

// The action belongs to the list's owner, here the frame, and is then attached to the list.
ui::TAction* NewAction(ui::TActionList* list, const char* name, const char* caption)
{
    auto* action = new ui::TAction(list->GetOwner());
    action->SetName(name);
    action->SetCaption(caption);
    action->SetActionList(list);
    return action;
}

}  // namespace

// ---------------------------------------------------------------------------

TItemStatusCounts CalculateSingleItemCounts(const TItemRecord* item)
{
    HX_ASSERT(item != nullptr, "CalculateSingleItemCounts: nil item record");
    // Every count is 0 or 1 for the one item: two statuses of the same kind still count once,
    // while statuses of different kinds set several counts. UpdateStatusCounts adds these up over
    // the rows.
    TItemStatusCounts counts;
    counts.TotalItems = 1;
    // An item counts as available only without any status, even one that falls under Other.
    counts.Available = item->GetStatusCount() == 0 ? 1 : 0;
    // Statuses are numbered from 1, so the last index is the count itself.
    for (int i = 1; i <= item->GetStatusCount(); ++i) {
        switch (item->GetStatus(i)->GetCode()) {
        case 1: case 2: counts.CheckedOut = 1; break;
        case 4705: counts.OnHold = 1; break;
        case 5710: counts.Requested = 1; break;
        // This one code counts twice, as checked out and as on reserve.
        case 9903: counts.CheckedOut = counts.OnReserve = 1; break;
        case 2700: counts.OnReserve = 1; break;
        default: counts.Other = 1; break;
        }
    }
    // An own loan period of 0 means the item does not circulate. It is then not available even
    // without a status, and Other is set beside whatever counts its statuses gave.
    if (item->UsesOwnLoanPeriod() && item->GetLoanPeriod() == 0) {
        counts.Other = 1;
        counts.Available = 0;
    }
    return counts;
}

// The order of the four lists is the order of comparison: both enumerations decide before the
// chronologies. A value that is no number becomes -1 instead of being dropped, so the later values
// keep their positions.
static std::vector<std::vector<int>> LeadingNumbersOf(const TItemRecord& item)
{
    std::vector<std::vector<int>> lists;
    for (const std::vector<std::string>& list : {item.GetEnumerationValues(), item.GetEnumerationValues2(),
                                                 item.GetChronologyValues(), item.GetChronologyValues2()}) {
        std::vector<int> numbers;
        for (const std::string& value : list) numbers.push_back(LeadingNumber(value));
        lists.push_back(std::move(numbers));
    }
    return lists;
}

// Takes from the item what CompareUnits reads, so that a sort can fetch it once per item and not
// once per comparison.
TUnitsKey TUnitsKey::Of(const TItemRecord& item)
{
    TUnitsKey key;
    key.DisplayOrder = item.GetDisplayOrder();
    key.UnitsType = item.GetUnitsType();
    // Only the key for the item's own type is filled: number lists for type 1, the sort key for
    // type 2, neither for any other type. CompareUnits reads these parts only when both items have
    // the same type.
    if (key.UnitsType == 1) key.Values = LeadingNumbersOf(item);
    if (key.UnitsType == 2) key.SortKey = item.GetUnitsSortKey();
    return key;
}

// Compares list by list and number by number; the first difference decides. Volume 3 number 2
// comes before volume 3 number 12, where a comparison of texts would put "12" first. The -1 of a
// value without a number sorts before any number.
int CompareEnumeration(const TUnitsKey& a, const TUnitsKey& b)
{
    for (size_t list = 0; list < std::max(a.Values.size(), b.Values.size()); ++list) {
        // Stands in for a list one side does not have. As a named static it can be bound by
        // reference, so neither branch copies a list.
        static const std::vector<int> kNone;
        const std::vector<int>& x = list < a.Values.size() ? a.Values[list] : kNone;
        const std::vector<int>& y = list < b.Values.size() ? b.Values[list] : kNone;
        for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
            // All numbers so far were equal, so the shorter list comes first: {3} before {3, 1}.
            if (i >= y.size()) return 1;
            if (i >= x.size()) return -1;
            // Widened before subtracting, so the difference cannot overflow.
            if (const int order = Sign(static_cast<long long>(x[i]) - y[i])) return order;
        }
    }
    return 0;
}

// Fills the number lists itself instead of calling TUnitsKey::Of, which would leave them empty for
// an item whose units type is not 1.
int CompareEnumeration(const TItemRecord& a, const TItemRecord& b)
{
    TUnitsKey x, y;
    x.Values = LeadingNumbersOf(a);
    y.Values = LeadingNumbersOf(b);
    return CompareEnumeration(x, y);
}

// Result as for a sort: negative when a comes first. Display orders decide when both items have
// one; after that the units types decide, then the values within a type.
int CompareUnits(const TUnitsKey& a, const TUnitsKey& b)
{
    const int orderA = a.DisplayOrder;
    const int orderB = b.DisplayOrder;
    // -1 means no display order. Below this line at least one of the two items has none.
    if (orderA != -1 && orderB != -1) return Sign(static_cast<long long>(orderA) - orderB);
    const int typeA = a.UnitsType;
    const int typeB = b.UnitsType;
    // Items of type 0 go behind the items of other types.
    if (typeA == 0 && typeB != 0) return 1;
    if (typeA != 0 && typeB == 0) return -1;
    if (typeA == 1 && typeB == 1) {
        // With neither order set the enumeration decides. Otherwise exactly one order is -1 and
        // the difference puts that item first: -1 against 3 gives -1.
        if (orderA == -1 && orderB == -1) return CompareEnumeration(a, b);
        return Sign(static_cast<long long>(orderA) - orderB);
    }
    // Across the types, 2 comes before 1.
    if (typeA == 1 && typeB == 2) return 1;
    if (typeA == 2 && typeB == 1) return -1;
    if (typeA == 2 && typeB == 2) {
        // Without display orders the sort keys are compared as text; if one item has an order,
        // that item comes first.
        if (orderA == -1 && orderB == -1) return Sign(a.SortKey.compare(b.SortKey));
        return orderA == -1 ? 1 : -1;
    }
    // Reached when both items are of type 0, for instance: they count as equal.
    return 0;
}

// Builds both keys anew at each call. The list sort uses the overload for keys and keeps them in
// unitsKeys_ instead.
int CompareUnits(const TItemRecord& a, const TItemRecord& b)
{
    return CompareUnits(TUnitsKey::Of(a), TUnitsKey::Of(b));
}

// ---------------------------------------------------------------------------

TItemListFrame::TItemListFrame(ui::TComponent* owner) : ui::TFrame(owner)
{
    // The controls are created with this frame as owner and go with it, so their plain pointers
    // need no delete.
    SetName("ItemListFrame");
    BriefWordWrapCell = new TWordWrapCell(this);
    BriefWordWrapCell->SetName("BriefWordWrapCell");
    BriefWordWrapCell->SetWordWrap(true);
    BriefWordWrapCell->SetCanModify(false);
    BriefWordWrapCell->SetColor(ui::clWindow);
    // Becomes the default cell of both columns in the loop below; the data column then gets the
    // wrapping cell in its place.
    auto* labelCell = new TWordWrapCell(this);
    labelCell->SetName("BriefLabelCell");
    labelCell->SetCanModify(false);
    labelCell->SetColor(ui::clWindow);
    ItemsBriefGrid = new TPersistentGrid(this);
    ItemsBriefGrid->SetName("ItemsBriefGrid");
    labelCell->SetGrid(ItemsBriefGrid);
    BriefWordWrapCell->SetGrid(ItemsBriefGrid);
    ItemsBriefGrid->SetFixedRows(0);
    ItemsBriefGrid->SetFixedCols(0);
    // The grid is set up with exactly two columns, labels and data. CopyBriefLine and the brief
    // record methods rely on 0 being the label and 1 the data.
    ItemsBriefGrid->GetColumns().Clear();
    for (int width : {90, 290}) {
        THalvexColumn* column = ItemsBriefGrid->GetColumns().Add();
        column->SetWidth(width);
        column->SetDefaultCell(labelCell);
    }
    ItemsBriefGrid->GetColumns()[1]->SetDefaultCell(BriefWordWrapCell);
    ItemsBriefGrid->Clear();
    ItemsBriefGrid->SetHeight(110);
    ItemsBriefGrid->SetTabStop(false);
    // Reacts only to link cells; a click on any other cell does nothing.
    ItemsBriefGrid->OnCellClick = [this](TObject*, int col, int row) {
        THalvexCell* cell = ItemsBriefGrid->GetCell(col, row);
        if (auto* url = dynamic_cast<TURLCell*>(cell)) TURLLink(url->GetURL()).Open();
    };

    StatusCountGroupBox = new ui::TGroupBox(this);
    StatusCountGroupBox->SetName("StatusCountGroupBox");
    StatusCountGroupBox->SetCaption("Status Counts");
    auto& counts = StatusCountGroupBox->SetGridLayout();
    // Places the counts in two blocks of five: index 7 puts its caption at (2, 2) and its number
    // at (2, 3). Returns the number's label, which UpdateStatusCounts fills.
    const auto count = [&](const char* caption, const char* name, int index) {
        auto* value = NewLabel(this, name, "0");
        counts.Add(NewLabel(this, std::string(name) + "Caption", caption), index % 5, (index / 5) * 2);
        counts.Add(value, index % 5, (index / 5) * 2 + 1);
        return value;
    };
    CheckedOutCountLabel = count("Checked Out:", "CheckedOutCountLabel", 0);
    AvailableCountLabel = count("Available:", "AvailableCountLabel", 1);
    OnHoldCountLabel = count("On Hold:", "OnHoldCountLabel", 2);
    OnReserveCountLabel = count("On Reserve:", "OnReserveCountLabel", 3);
    RequestedCountLabel = count("Requested:", "RequestedCountLabel", 4);
    OtherCountLabel = count("Other:", "OtherCountLabel", 5);
    TotalItemsCountLabel = count("Total Items:", "TotalItemsCountLabel", 6);
    TotalCircCountLabel = count("Total Circ:", "TotalCircCountLabel", 7);
    UnsatisfiedRequestsCountLabel = count("Unsatisfied Requests:", "UnsatisfiedRequestsCountLabel", 8);
    TotalRequestsCountLabel = count("Total Requests:", "TotalRequestsCountLabel", 9);

    ItemsListView = new ui::TListView(this);
    ItemsListView->SetName("ItemsListView");
    ItemsListView->SetMultiSelect(true);
    ItemsListView->SetReadOnly(true);
    ItemsListView->SetRowSelect(true);
    // This event and the next lead to the same update, so UpdateSelection has to give the same
    // result when it runs more than once for one change.
    ItemsListView->OnSelectItem = [this](TObject*, ui::TListItem*, bool) { UpdateSelection(); };
    ItemsListView->OnSelectionChange = [this](TObject*) { UpdateSelection(); };
    ItemsListView->OnColumnClick = [this](TObject*, int column) { SortByColumn(column); };
    ItemsListView->OnDblClick = [this](TObject*) { ViewItem(); };

    ItemSelectionTextLabel = NewLabel(this, "ItemSelectionTextLabel", "Current Selection:");
    ItemSelectionLabel = NewLabel(this, "ItemSelectionLabel", "0/0");
    LocationFilterGroupBox = new ui::TGroupBox(this);
    LocationFilterGroupBox->SetName("LocationFilterGroupBox");
    LocationLabel = NewLabel(this, "LocationLabel", "Location:");
    LocationCombo = new ui::TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    // Without free text the chosen index stands for an entry of filterLocations_, or is -1.
    LocationCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    LocationCombo->OnChange = [this](TObject*) { LocationComboChange(); };
    LocationLabel->SetFocusControl(LocationCombo);
    auto& filterRow = LocationFilterGroupBox->SetRowLayout();
    filterRow.Add(LocationLabel);
    filterRow.Add(LocationCombo, 1);

    ActionList = new ui::TActionList(this);
    ActionList->SetName("ActionList");
    PatronActivityAction = NewAction(ActionList, "PatronActivityAction", "Patron &Activity");
    HoldItemsAction = NewAction(ActionList, "HoldItemsAction", "&Hold Item(s) for Relink");
    RelinkAction = NewAction(ActionList, "RelinkAction", "Re&link Item(s)");
    ReleaseAction = NewAction(ActionList, "ReleaseAction", "Release I&tem(s)");
    ReserveListAction = NewAction(ActionList, "ReserveListAction", "Re&serve List");
    StackRequestsAction = NewAction(ActionList, "StackRequestsAction", "View Item Stack Requests");
    CreateGroupAction = NewAction(ActionList, "CreateGroupAction", "Create Group");
    ShowGroupAction = NewAction(ActionList, "ShowGroupAction", "Show Groups");
    BookGroupAction = NewAction(ActionList, "BookGroupAction", "Book Group");
    // The tags 0 and 1 are the same group kinds that the two actions hand to CreateGroups.
    BookGroupAction->SetTag(0);
    AVGroupAction = NewAction(ActionList, "AVGroupAction", "AV Group");
    AVGroupAction->SetTag(1);
    PatronActivityAction->OnExecute = [this](TObject*) { PatronActivity(); };
    HoldItemsAction->OnExecute = [this](TObject*) { HoldItems(); };
    ReleaseAction->OnExecute = [this](TObject*) { ReleaseItems(); };
    ReserveListAction->OnExecute = [this](TObject*) { ReserveList(); };
    StackRequestsAction->OnExecute = [this](TObject*) { ViewItemStackRequests(); };
    CreateGroupAction->OnExecute = [this](TObject*) { CreateGroup(); };
    ShowGroupAction->OnExecute = [this](TObject*) { ShowGroups(); };
    BookGroupAction->OnExecute = [this](TObject*) { CreateGroups(0); };
    AVGroupAction->OnExecute = [this](TObject*) { CreateGroups(1); };
    // Selections the list reports row by row are settled at idle.
    ActionList->OnUpdate = [this](ui::TBasicAction* action, bool& handled) {
        // The update is asked for per action, but the two calls refresh every button and action.
        // Tying them to one action runs them once a round.
        if (action == PatronActivityAction) {
            UpdateButtons();
            UpdateActions();
        }
        handled = true;
    };

    ViewItemBtn = NewButton(this, "ViewItemBtn", "View Item");
    ItemsRequestBtn = NewButton(this, "ItemsRequestBtn", "Request Item");
    DeleteItemButton = NewButton(this, "DeleteItemButton", "Delete Item");
    StackRequestButton = NewButton(this, "StackRequestButton", "Stack Request");
    ViewURLBtn = NewButton(this, "ViewURLBtn", "View URL");
    ShowGroupBtn = NewButton(this, "ShowGroupBtn", "Show Groups");
    // This button works through its action and has no OnClick handler, unlike the other buttons.
    ShowGroupBtn->SetAction(ShowGroupAction);
    ViewItemBtn->OnClick = [this](TObject*) { ViewItem(); };
    ItemsRequestBtn->OnClick = [this](TObject*) { RequestItem(); };
    DeleteItemButton->OnClick = [this](TObject*) { DeleteItems(); };
    StackRequestButton->OnClick = [this](TObject*) { StackRequest(); };
    ViewURLBtn->OnClick = [this](TObject*) { ViewURL(); };

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(ItemsBriefGrid, 1);
    top.Add(StatusCountGroupBox);
    column.Add(ItemsListView, 1);
    auto& selection = column.AddRow();
    selection.Add(ItemSelectionTextLabel);
    selection.Add(ItemSelectionLabel);
    selection.AddStretch();
    selection.Add(LocationFilterGroupBox);
    auto& buttons = column.AddRow();
    for (ui::TButton* button : {ViewItemBtn, ItemsRequestBtn, DeleteItemButton, StackRequestButton, ShowGroupBtn,
                                ViewURLBtn})
        buttons.Add(button);
    buttons.AddStretch();
    // Runs before anything is attached, so UpdateActions has to cope with a null connection and an
    // empty list.
    UpdateActions();
}

TItemListFrame::~TItemListFrame() = default;

std::string TItemListFrame::Message(const char* key)
{
    return GetFrameMessage("TItemListFrame", FrameMessages(), key);
}

// Leaves bibRecord_, itemView_, the location combo and the sort column as they are. The loaders
// depend on this: they store the record and the view before Attach calls Clear.
void TItemListFrame::Clear()
{
    items_.reset();
    requests_ = nullptr;
    connection_ = nullptr;
    // While this is false UpdateActions does not look at the selected item.
    loaded_ = false;
    ItemsListView->Clear();
    ItemsListView->ClearColumns();
    ItemsBriefGrid->Clear();
    columnElements_.clear();
}

// The iterator is taken by value. LocationComboChange passes items_ itself, and the copy keeps the
// iterator alive when Clear resets that member.
void TItemListFrame::Attach(TConnection* connection, std::shared_ptr<IItemRecordIterator> items,
                            IOPACRequests* requests)
{
    // Checked before Clear, so a wrong call leaves the list as it was.
    HX_ASSERT(items != nullptr, "Item list: invalid item iterator");
    HX_ASSERT(connection != nullptr, "Item list: invalid connection");
    Clear();
    connection_ = connection;
    items_ = std::move(items);
    requests_ = requests;
}

void TItemListFrame::LoadTitleItems(TConnection* connection, std::shared_ptr<IItemRecordIterator> items,
                                    int groupSelection, TMARCRec* bibRecord, std::shared_ptr<IView> itemView,
                                    IOPACRequests* requests)
{
    // Set before Fill, which takes the columns from the view; the record is kept for the item and
    // group windows.
    bibRecord_ = bibRecord;
    itemView_ = std::move(itemView);
    Attach(connection, std::move(items), requests);
    Fill(groupSelection);
}

void TItemListFrame::LoadHoldingsItems(TConnection* connection, std::shared_ptr<IHoldingsRecord> holdings,
                                       int groupSelection, TMARCRec* bibRecord, std::shared_ptr<IView> itemView,
                                       IOPACRequests* requests)
{
    bibRecord_ = bibRecord;
    // holdingsRecord_ is a plain pointer got from this object, so the shared pointer is kept
    // beside it.
    holdings_ = holdings;
    TXarRecord* record = holdings ? holdings->GetMARCRecord() : nullptr;
    holdingsRecord_ = record ? record->GetMARCRecord() : nullptr;
    itemView_ = std::move(itemView);
    // Null holdings give a null iterator, which the assertion in Attach rejects.
    Attach(connection, holdings ? holdings->GetItemIterator() : nullptr, requests);
    Fill(groupSelection);
}

void TItemListFrame::Fill(int groupSelection)
{
    // The web address column exists only if at least one item has an address, so all items are
    // looked through before the columns are laid out.
    bool anyURL = false;
    for (items_->First(); !items_->IsDone(); items_->Next())
        if (TXarOvelItemRecord* item = items_->CurrentItem(); item && !item->GetItemURL().empty()) anyURL = true;
    columnElements_.clear();
    // -2 marks the address column, which stands first and shows no view element. With view columns
    // 26 and 3 the list becomes {-2, 26, 3}, so list column 1 is the units column. The entries
    // have to stay in step with the columns on screen, or sorting goes by the wrong element.
    if (anyURL) columnElements_.push_back(-2);
    // Without a view no elements are recorded. ColumnElement then returns 0 for the ordinary
    // columns and they sort by text.
    std::shared_ptr<IViewGRS1ColumnIterator> columns = itemView_ ? itemView_->GetGRS1Columns() : nullptr;
    if (columns)
        for (columns->First(); !columns->IsDone(); columns->Next())
            if (auto current = columns->Current()) columnElements_.push_back(current->GetElement());
    auto presentation = TViewPresentationFactory::CreatePresentation(ItemsListView, 0);
    TViewGRS1ItemCombiner combiner(columns, presentation, connection_, items_);
    // Holds back list updates until the rows are written.
    ItemsListView->GetItems().BeginUpdate();
    combiner.Write(groupSelection);
    ItemsListView->GetItems().EndUpdate();
    Finish();
}

void TItemListFrame::Finish()
{
    // Makes the first row current; an empty list has none to choose.
    if (ItemsListView->GetItems().GetCount() > 0) ItemsListView->SetItemIndex(0);
    // Has to come before UpdateSelection, because UpdateActions treats the selection as empty
    // until the list is loaded.
    loaded_ = true;
    UpdateSelection();
    UpdateStatusCounts();
    ItemsBriefGrid->SetFont(GetFont());
}

// Call it after the items are loaded, since it ends by sorting them. The view is kept so that
// LocationComboChange can show the record again.
void TItemListFrame::ShowBriefRecord(std::shared_ptr<IView> briefView, TMARCRec* record)
{
    briefView_ = briefView;
    // Done even without a view or record, so the grid does not go on showing the previous title.
    ItemsBriefGrid->Clear();
    if (briefView && record) {
        auto presentation = TViewPresentationFactory::CreatePresentation(ItemsBriefGrid, 0);
        TListViewMARCCombiner combiner(briefView->GetFields(record->GetRecordSyntax()), presentation, *record);
        combiner.Write(0);
        TVariant first;
        ItemsBriefGrid->GetValue(0, 0, first);
        // A first row with an empty label is taken out, but only when other rows remain, so the
        // grid keeps at least one row.
        const bool empty = first.IsEmpty() || first.IsNull() || first.AsString().empty();
        if (ItemsBriefGrid->GetRowCount() > 1 && empty) ItemsBriefGrid->DeleteRow(0);
    }
    // Sorts now only if some item has a display order, and then ascending. Otherwise the rows keep
    // their loaded order, and the first click on the units column sorts descending.
    SortByUnits(true, false);
}

namespace {
// One of the built-in card views; ShowBriefHoldings uses it when the given view writes nothing.
constexpr int kHoldingsItemsView = 20009;
}  // namespace

// Writes the bibliographic record and below it the holdings record into one grid, then sorts the
// items in the direction the holdings type asks for. Like ShowBriefRecord it needs the items
// loaded first.
void TItemListFrame::ShowBriefHoldings(std::shared_ptr<IView> bibView, TMARCRec* bibRecord, TMARCRec* holdingsRecord,
                                       std::shared_ptr<IView> holdingsView)
{
    ItemsBriefGrid->Clear();
    // Counts rows with a label rather than rows as such, so an empty row or a continuation row
    // does not pass for output of a view.
    const auto filledRows = [this] {
        int rows = 0;
        for (int row = 0; row < ItemsBriefGrid->GetRowCount(); ++row) {
            TVariant label;
            ItemsBriefGrid->GetValue(0, row, label);
            rows += !(label.IsEmpty() || label.IsNull() || label.AsString().empty());
        }
        return rows;
    };
    // One presentation for both records: a new one starts the grid afresh.
    auto presentation = TViewPresentationFactory::CreatePresentation(ItemsBriefGrid, 0);
    // Writes one record and falls back to the built-in view when the number of labelled rows has
    // not grown, which covers a null view as well. A null record writes nothing, not even an error
    // row.
    const auto write = [&](const std::shared_ptr<IView>& view, TMARCRec* record) {
        if (!record) return;
        const int before = filledRows();
        if (view) {
            TListViewMARCCombiner combiner(view->GetFields(record->GetRecordSyntax()), presentation, *record);
            combiner.Write(0);
        }
        // A view the server does not have shows nothing: the built-in one stands in.
        if (filledRows() == before) FillLabeledGrid(record, kHoldingsItemsView, connection_, 0, *ItemsBriefGrid);
    };
    write(bibView, bibRecord);
    write(holdingsView, holdingsRecord);
    // Stays empty when the grid has no rows, and then the row count below prevents a deletion.
    TVariant first;
    if (ItemsBriefGrid->GetRowCount() > 0) ItemsBriefGrid->GetValue(0, 0, first);
    const bool empty = first.IsEmpty() || first.IsNull() || first.AsString().empty();
    if (ItemsBriefGrid->GetRowCount() > 1 && empty) ItemsBriefGrid->DeleteRow(0);
    // Position 6 of a MARC holdings leader gives the kind of holdings: "v" for a multipart item,
    // "y" for a serial. A leader of six characters or fewer gives a blank, and the list is not
    // sorted.
    const std::string leader = holdingsRecord ? holdingsRecord->GetLeader() : "";
    const char type = leader.size() > 6 ? leader[6] : ' ';
    // Multipart volumes end up ascending. Serials end up descending, latest issue first, unless an
    // item has a display order; then they ascend too.
    if (type == 'v') SortByUnits(false, true);
    if (type == 'y') SortByUnits(true, true);
    // The first row of the sorted list is the current one, as after loading.
    if ((type == 'v' || type == 'y') && ItemsListView->GetItems().GetCount() > 0) {
        // The list allows several selected rows, so the row chosen before the sort is deselected
        // first. Otherwise it could stay selected beside the new first row.
        for (int i = 0; i < ItemsListView->GetItems().GetCount(); ++i)
            ItemsListView->GetItems().GetItem(i)->SetSelected(false);
        ItemsListView->SetItemIndex(0);
        UpdateSelection();
    }
}

// Copies the data cell of the current row without its label.
void TItemListFrame::CopyBriefLine()
{
    const int row = ItemsBriefGrid->GetRow();
    // Without a current row the clipboard keeps its content.
    if (row < 0 || row >= ItemsBriefGrid->GetRowCount()) return;
    TVariant data;
    ItemsBriefGrid->GetValue(1, row, data);
    std::string text = data.IsEmpty() || data.IsNull() ? "" : data.AsString();
    // Blanks and line ends are cut only at the end; those inside the text stay.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    ui::SetClipboardText(text);
}

// Returns nullptr for no row and for a row whose object is not a TItemRecord, so callers have to
// check. The data is read back as a TObject pointer, so whoever fills the rows has to store it as
// one.
TItemRecord* TItemListFrame::ItemOf(const ui::TListItem* item) const
{
    if (!item) return nullptr;
    return dynamic_cast<TItemRecord*>(static_cast<TObject*>(item->GetData()));
}

// 0 stands for a column without a known element, the group column included. It matches none of the
// special elements, so such a column sorts by text.
int TItemListFrame::ColumnElement(int column) const
{
    if (column < 0 || column >= static_cast<int>(columnElements_.size())) return 0;
    return columnElements_[static_cast<size_t>(column)];
}

// Column 0 is the row's caption and the others are sub-items shifted by one: column 3 is sub-item
// 2. A row with too few sub-items gives an empty text.
std::string TItemListFrame::ColumnText(const ui::TListItem* item, int column) const
{
    if (column == 0) return item->GetCaption();
    // The const is cast away only to reach the accessor; nothing is changed.
    auto& subItems = const_cast<ui::TListItem*>(item)->GetSubItems();
    return column - 1 < subItems.GetCount() ? subItems[column - 1] : std::string();
}

// Works out the ascending order by the kind of column and turns the sign at the end for a
// descending sort.
int TItemListFrame::CompareRows(const ui::TListItem* a, const ui::TListItem* b, int column) const
{
    int order = 0;
    const int element = ColumnElement(column);
    TItemRecord* x = ItemOf(a);
    TItemRecord* y = ItemOf(b);
    if (column == kGroupColumn) {
        // The item whose number is the group number gets the bare group as its key, and the other
        // members get their units sort key appended. In group 500 the keys "500" and "500A2" put
        // that item before its member in ascending order. Keys are compared as text.
        const auto key = [](TItemRecord* item) {
            if (!item) return std::string();
            const std::string group = std::to_string(item->GetGroupID());
            return item->GetItemID() == item->GetGroupID() ? group : group + item->GetUnitsSortKey();
        };
        order = Sign(key(x).compare(key(y)));
    } else if (element == kUnitsElement) {
        // Builds an item's key at its first comparison and keeps it for the rest of the sort. The
        // reference for one item is still in use while the other's key is inserted, so the
        // container must not move its entries.
        const auto key = [this](TItemRecord* item) -> const TUnitsKey& {
            auto found = unitsKeys_.find(item);
            if (found == unitsKeys_.end()) found = unitsKeys_.emplace(item, TUnitsKey::Of(*item)).first;
            return found->second;
        };
        // A row without an item record counts as equal to any other.
        order = x && y ? CompareUnits(key(x), key(y)) : 0;
    } else if (element == kCopyElement) {
        // Compared as numbers, so copy 10 follows copy 9.
        order = Sign(static_cast<long long>(ToInteger(ColumnText(a, column))) - ToInteger(ColumnText(b, column)));
    } else if (IsDateElement(element)) {
        // The dates themselves, not their texts: a text's order is not the calendar's.
        const auto date = [element](TItemRecord* item) {
            const TXarTaggedElement* found =
                item ? item->GetElement()->FindElementByOccurrence({{4, element, -1}}) : nullptr;
            // An item without the element counts as 0.0, and so comes before present-day dates
            // when ascending.
            if (!found) return 0.0;
            const ElementValue content = found->GetContent();
            // The date may be stored directly or as an external value; both become a TDateTime.
            // Any other content counts as 0.0, like a missing date.
            if (content.GetType() == ElementValue::TType::DateTime) return content.GetDateTime();
            return found->GetContentKind() == ckExternal ? found->GetExternalDate().GetDateTime() : 0.0;
        };
        const TDateTime left = date(x);
        const TDateTime right = date(y);
        order = left < right ? -1 : left > right ? 1 : 0;
    } else {
        order = Sign(ColumnText(a, column).compare(ColumnText(b, column)));
    }
    // Negating leaves 0 as it is, so equal rows are equal in both directions.
    return ascending_ ? order : -order;
}

// Follows the header click: a new column starts ascending, and the same column again turns the
// direction. Calls from code toggle in the same way.
void TItemListFrame::SortByColumn(int column)
{
    if (column == sortColumn_) ascending_ = !ascending_;
    else {
        sortColumn_ = column;
        ascending_ = true;
    }
    ItemsListView->CustomSort([this, column](const ui::TListItem* a, const ui::TListItem* b) {
        return CompareRows(a, b, column);
    });
    // The keys are found by item address and hold for one sort only. Kept longer, they could
    // describe an item that has since changed, or a new one at the same address.
    unitsKeys_.clear();
    // Sorting moves rows, so the row number in the selection label has to be worked out again.
    UpdateSelection();
}

// Sorts the units column in a given direction. A display order on any item overrides a descending
// request, and without such an order nothing moves unless always is set.
void TItemListFrame::SortByUnits(bool descending, bool always)
{
    int unitsColumn = -1;
    for (size_t i = 0; i < columnElements_.size() && unitsColumn < 0; ++i)
        if (columnElements_[i] == kUnitsElement) unitsColumn = static_cast<int>(i);
    // Without a units column the sort state is left untouched as well.
    if (unitsColumn < 0) return;
    bool anyOrder = false;
    for (int i = 0; i < ItemsListView->GetItems().GetCount(); ++i)
        if (TItemRecord* item = ItemOf(ItemsListView->GetItems().GetItem(i)); item && item->GetDisplayOrder() != -1)
            anyOrder = true;
    // The click rule toggles: a list that should end ascending starts descending.
    sortColumn_ = unitsColumn;
    // For example, descending without display orders gives true here and false after the turn
    // below, so the rows end descending. With a display order it gives false, then true, and they
    // end ascending.
    ascending_ = descending && !anyOrder;
    // If neither holds, the rows stay put but column and direction are already set, and the next
    // click on the units column continues from there.
    if (always || anyOrder) {
        ascending_ = !ascending_;
        ItemsListView->CustomSort([this, unitsColumn](const ui::TListItem* a, const ui::TListItem* b) {
            return CompareRows(a, b, unitsColumn);
        });
        unitsKeys_.clear();
    }
}

// Setting column and direction first makes SortByColumn take this for a second click, so the
// groups end up descending however often it is called.
void TItemListFrame::SortByGroups()
{
    sortColumn_ = kGroupColumn;
    ascending_ = true;
    SortByColumn(kGroupColumn);
}

// With onlyOne the result is nullptr unless exactly one row is selected. Without it several may be
// selected, and the list's own choice among them is returned.
TItemRecord* TItemListFrame::GetSelectedItem(bool onlyOne)
{
    const int count = ItemsListView->GetSelCount();
    if (count == 0 || (onlyOne && count != 1)) return nullptr;
    ui::TListItem* row = ItemsListView->GetSelected();
    // A selected row without an item record is treated as a programming error, not as an empty
    // selection.
    HX_ASSERT(row && ItemOf(row), "item list: selected item is missing");
    return ItemOf(row);
}

// Goes by list order, not by the order of clicking, and leaves out rows without an item record.
std::vector<TItemRecord*> TItemListFrame::GetSelectedItems()
{
    std::vector<TItemRecord*> selected;
    for (int i = 0; i < ItemsListView->GetItems().GetCount(); ++i) {
        ui::TListItem* row = ItemsListView->GetItems().GetItem(i);
        if (row->GetSelected())
            if (TItemRecord* item = ItemOf(row)) selected.push_back(item);
    }
    return selected;
}

// Moves the shared iterator to its end. UpdateSelection calls this, so the selection must not be
// changed from inside a loop over items_.
int TItemListFrame::UnfilteredCount()
{
    int count = 0;
    if (items_)
        for (items_->First(); !items_->IsDone(); items_->Next())
            if (TXarOvelItemRecord* item = items_->CurrentItem(); item && !item->IsFilteredOut()) ++count;
    return count;
}

// One item whose location belongs to another institution is enough to make the whole selection
// undeletable. DeleteItems checks the locations again, item by item.
bool TItemListFrame::SelectionDeletable()
{
    if (!connection_) return false;
    const std::vector<TItemRecord*> selected = GetSelectedItems();
    if (selected.empty()) return false;
    TCirculationParameters& circulation = connection_->GetCirculationParameters();
    const int32_t institution = circulation.GetInstitution();
    for (TItemRecord* item : selected)
        if (circulation.GetInstitutionOfLocation(item->GetLocation()) != institution) return false;
    return true;
}

void TItemListFrame::LayOutStackRequests()
{
    const bool stackRequests = connection_ && connection_->GetGeneralParameters().IsStackRequestEnabled();
    // Without stack requests the button goes; the row closes up behind it.
    StackRequestButton->SetVisible(stackRequests);
}

void TItemListFrame::UpdateSelection()
{
    const int selected = ItemsListView->GetSelCount();
    const int index = ItemsListView->GetItemIndex();
    // Shows the current row and the number of items that pass the filter: "3 / 12" for the third
    // row, "0 / 12" with nothing selected.
    ItemSelectionLabel->SetCaption((selected > 0 && index >= 0 ? std::to_string(index + 1) : std::string("0")) +
                                   " / " + std::to_string(UnfilteredCount()));
    LayOutStackRequests();
    UpdateButtons();
    UpdateActions();
}

void TItemListFrame::UpdateButtons()
{
    const int selected = ItemsListView->GetSelCount();
    // Null for several rows as well as for none, which disables the buttons that need a single
    // item.
    TItemRecord* one = selected == 1 ? GetSelectedItem(true) : nullptr;
    ViewURLBtn->SetEnabled(one && !one->GetItemURL().empty());
    ViewItemBtn->SetEnabled(one != nullptr);
    StackRequestButton->SetEnabled(one != nullptr);
    ItemsRequestBtn->SetEnabled(one != nullptr && !TPatronFormatFlag::IsSet());
    // Enabled without a selection too, because ShowGroups then shows all groups.
    ShowGroupBtn->SetEnabled(selected <= 1);
    DeleteItemButton->SetEnabled(SelectionDeletable());
}

void TItemListFrame::UpdateActions()
{
    const int selected = ItemsListView->GetSelCount();
    const int rows = ItemsListView->GetItems().GetCount();
    // loaded_ keeps this from asking for the item of a list that has been cleared and not yet
    // filled.
    TItemRecord* one = loaded_ && selected == 1 ? GetSelectedItem(true) : nullptr;
    // These three codes are the ones CalculateSingleItemCounts counts as checked out; the reserve
    // list below goes by the two codes counted as on reserve.
    PatronActivityAction->SetEnabled(!TPatronFormatFlag::IsSet() && one &&
                                     (one->HasStatus(1) || one->HasStatus(2) || one->HasStatus(9903)));
    ReserveListAction->SetEnabled(one && (one->HasStatus(9903) || one->HasStatus(2700)));
    // Held items are kept at the connection, not in this frame, so relinking stays possible after
    // another title is loaded over the same connection.
    const bool held = connection_ && !connection_->GetHeldItems().empty();
    RelinkAction->SetEnabled(held);
    ReleaseAction->SetEnabled(held);
    HoldItemsAction->SetEnabled(loaded_ && selected > 0);
    CreateGroupAction->SetEnabled(rows > 1);
    // Stays false without a connection or the parameter, and when its value cannot be read as a
    // number; the two group actions are then hidden.
    bool groupEditor = false;
    if (connection_)
        if (auto parameter = connection_->GetConfigurationParameter(pkGeneral, kPatronEditorParameter)) try {
                groupEditor = parameter->GetValue({0}).AsInteger() == 1;
            } catch (const std::exception&) {
                groupEditor = false;
            }
    BookGroupAction->SetVisible(groupEditor);
    AVGroupAction->SetVisible(groupEditor);
    BookGroupAction->SetEnabled(groupEditor && rows > 1);
    AVGroupAction->SetEnabled(groupEditor && rows > 1);
    StackRequestsAction->SetEnabled(selected > 0);
    // One action serves two purposes: with a selection it offers the item's group, without one all
    // groups. An empty message falls back to the text given here.
    if (selected > 0) {
        ShowGroupAction->SetCaption(GetNewMessage("ShowGroupCaption").empty() ? "Show Group"
                                                                              : GetNewMessage("ShowGroupCaption"));
        ShowGroupAction->SetHelpContext(3633);
    } else {
        ShowGroupAction->SetCaption(GetNewMessage("ShowAllGroupsCaption").empty()
                                        ? "All Groups"
                                        : GetNewMessage("ShowAllGroupsCaption"));
        ShowGroupAction->SetHelpContext(3654);
    }
}

// Adds up the rows of the list. An item with several kinds of status counts under several labels,
// so the single counts may add up to more than the total.
void TItemListFrame::UpdateStatusCounts()
{
    TItemStatusCounts total;
    for (int i = 0; i < ItemsListView->GetItems().GetCount(); ++i) {
        TItemRecord* item = ItemOf(ItemsListView->GetItems().GetItem(i));
        if (!item) continue;
        const TItemStatusCounts one = CalculateSingleItemCounts(item);
        total.CheckedOut += one.CheckedOut;
        total.Available += one.Available;
        total.OnHold += one.OnHold;
        total.OnReserve += one.OnReserve;
        total.Requested += one.Requested;
        total.Other += one.Other;
        total.TotalItems += one.TotalItems;
    }
    CheckedOutCountLabel->SetCaption(std::to_string(total.CheckedOut));
    AvailableCountLabel->SetCaption(std::to_string(total.Available));
    OnHoldCountLabel->SetCaption(std::to_string(total.OnHold));
    OnReserveCountLabel->SetCaption(std::to_string(total.OnReserve));
    RequestedCountLabel->SetCaption(std::to_string(total.Requested));
    OtherCountLabel->SetCaption(std::to_string(total.Other));
    TotalItemsCountLabel->SetCaption(std::to_string(total.TotalItems));
    // The last three numbers come from the title's requests and not from the rows; without a
    // requests object they are 0.
    TotalCircCountLabel->SetCaption(std::to_string(requests_ ? requests_->GetRequestValue() : 0));
    UnsatisfiedRequestsCountLabel->SetCaption(std::to_string(requests_ ? requests_->GetUnsatisfiedRequestCount() : 0));
    TotalRequestsCountLabel->SetCaption(std::to_string(requests_ ? requests_->GetTotalRequestCount() : 0));
}

// The handler may reload the list and with it the item records, so item pointers taken before this
// call must not be used after it.
void TItemListFrame::NotifyItemsChanged()
{
    if (OnItemsChanged) OnItemsChanged();
}

// ---------------------------------------------------------------------------

void TItemListFrame::ViewItem()
{
    TItemRecord* item = GetSelectedItem(true);
    if (!item) return;
    try {
        if (auto service = GetItemWindowService()) {
            TConnection* connection = GetObjectConnection(item);
            // The item's own connection is preferred to the frame's. The callback refers to this
            // frame, which therefore has to exist for as long as the window may call it.
            service->ShowItem(std::to_string(item->GetItemID()), "128", holdingsRecord_, bibRecord_,
                              connection ? connection : connection_, [this] { NotifyItemsChanged(); });
        }
    } catch (const std::exception& e) {
        // Failed assertions are passed on; other exceptions end in a message box. The same rule
        // holds in RequestItem and DeleteItems.
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        ui::MessageDlg(std::string(e.what()) + "\r" + GetUnitMessage("TItemListFrame", "ReportThisError"),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TItemListFrame::RequestItem()
{
    TItemRecord* item = GetSelectedItem(true);
    if (!item) return;
    // The request names the item by its barcode, so an item without one is turned away before a
    // request is built.
    if (item->GetBarcode().empty()) {
        ui::MessageDlg(Message("NoBarcode"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    try {
        auto request = std::make_unique<TXarHRLPRequest>(connection_);
        request->SetField(2, 127);
        request->SetField(1, 2);
        request->SetText(2, item->GetBarcode());
        request->SetField(6, 3);
        // The request is handed over to the service; without a service it is dropped and no dialog
        // appears.
        if (auto service = GetCircDeskWindowService()) service->ShowNewRequestDialog(connection_, std::move(request), this, 0);
    } catch (const std::exception& e) {
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TItemListFrame::DeleteItems()
{
    const std::vector<TItemRecord*> selected = GetSelectedItems();
    if (selected.empty() || !connection_) return;
    if (ui::MessageDlg(Message("ConfirmDeleteItem"), ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo) !=
        ui::mrYes)
        return;
    // A cancelled reason ends here, before the frame is disabled or anything is deleted.
    if (!TDeletionReasonHandler::AskDeletionReason(4, deletionReason_)) return;
    // Keeps the user from changing the selection or starting another command while the deletions
    // run.
    SetEnabled(false);
    wrongLocation_ = false;
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    const std::shared_ptr<IMessageReporter> reporter = window->GetReporter();
    const TConsortiumLocationManager locations(connection_);
    const ISearchConnectionPtr link = SearchConnectionOf(*connection_);
    // Copied first: the list's items go with the record when it is reloaded.
    struct TTarget {
        int32_t Id, Location, Shelf;
        std::string Barcode;
    };
    std::vector<TTarget> targets;
    for (TItemRecord* item : selected)
        targets.push_back({item->GetItemID(), item->GetLocation(), item->GetShelfLocation(), item->GetBarcode()});
    for (const TTarget& target : targets) {
        const std::string name = "Item " + (target.Barcode.empty() ? std::to_string(target.Id) : target.Barcode);
        // A refused item is noted and the loop goes on, so one wrong location does not stop the
        // others. The flag leads to a single message box after the loop.
        if (!locations.AreLocationsAccessible(target.Location, target.Shelf)) {
            wrongLocation_ = true;
            reporter->AddMessage(name + " was not deleted: its location may not be changed by you.");
            continue;
        }
        try {
            // An otherwise blank record with just the number is enough for the manager to open the
            // item.
            auto record = MakePartial<TItemRecord>();
            record->SetItemID(target.Id);
            TRecordManager manager(link, std::move(record), reporter);
            manager.OpenRecord();
            if (manager.GetState() == rsOpen) {
                // The reason is set on the record the manager holds after opening, and has to be
                // there before DeleteRecord.
                if (!deletionReason_.empty())
                    if (auto* opened = dynamic_cast<TItemRecord*>(manager.GetRecord()))
                        opened->SetDeletionReason(deletionReason_);
                manager.DeleteRecord();
            }
            // A closed state is the sign of success; any other, including a failed opening, is
            // reported as not deleted.
            if (manager.GetState() != rsClosed) reporter->AddMessage(name + " was not deleted.");
        } catch (const std::exception& e) {
            if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
            reporter->AddMessage(name + " was not deleted: " + e.what());
        }
    }
    reporter->ShowIfNotEmpty();
    // The window is freed only if it has no messages; otherwise it stays for the user to read.
    if (window->GetMessageCount() == 0) ui::TComponent::Free(window);
    if (wrongLocation_) ui::MessageDlg(Message("WrongLocation"), ui::TMsgDlgType::mtError, ui::mbOK);
    SetEnabled(true);
    // Called after the last deletion and not once per item, as the handler may reload the list.
    NotifyItemsChanged();
}

void TItemListFrame::StackRequest()
{
    TItemRecord* item = GetSelectedItem(true);
    if (!item) {
        ui::MessageDlg(Message("SelectItem"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Two separate conditions: the item has to be eligible and must not carry a request block of
    // 1.
    if (!item->IsStackRequestEligible() || item->GetStackRequestBlock() == 1) {
        ui::MessageDlg(Message("ItemNotASREligible"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (auto service = GetStackRequestWindowService()) service->RequestForItem(connection_, *item);
}

void TItemListFrame::ViewURL()
{
    // Only web and mail addresses open (TURLLink); others say why not.
    if (TItemRecord* item = GetSelectedItem(true)) TURLLink(item->GetItemURL()).Open();
}

void TItemListFrame::PatronActivity()
{
    TItemRecord* item = GetSelectedItem(true);
    if (!item) return;
    if (auto service = GetCircDeskWindowService())
        service->SearchPatronActivity(connection_, std::to_string(item->GetItemID()), "128", ":PATACTIV",
                                      "1.2.840.10003.5.105");
}

void TItemListFrame::ReserveList()
{
    TItemRecord* item = GetSelectedItem(true);
    if (!item) return;
    if (auto service = GetReserveWindowService()) service->ShowReservesForItem(connection_, item->GetBarcode());
}

void TItemListFrame::ViewItemStackRequests()
{
    // Several rows may be selected here, matching the action, which is enabled for any selection;
    // the requests of one of them are shown.
    TItemRecord* item = GetSelectedItem(false);
    if (!item) return;
    if (auto service = GetStackRequestWindowService()) service->ShowItemStackRequests(connection_, item->GetItemID());
}

void TItemListFrame::HoldItems()
{
    if (!connection_) return;
    std::vector<std::string>& held = connection_->GetHeldItems();
    // A new hold replaces the earlier one and does not add to it.
    held.clear();
    for (TItemRecord* item : GetSelectedItems()) {
        held.push_back(std::to_string(item->GetItemID()));
        // Overwritten on each round, so the origin left at the end is that of the last selected
        // item in list order.
        connection_->HeldItemOrigin[0] = item->GetLocation();
        connection_->HeldItemOrigin[1] = item->GetShelfLocation();
    }
    UpdateActions();
}

void TItemListFrame::ReleaseItems()
{
    if (!connection_) return;
    connection_->GetHeldItems().clear();
    ui::MessageDlg(Message("ItemsReleased"), ui::TMsgDlgType::mtInformation, ui::mbOK);
    UpdateActions();
}

void TItemListFrame::CreateGroup()
{
    if (auto service = GetItemWindowService()) service->CreateItemGroup(bibRecord_, GroupOwner, HoldingsInterface);
    NotifyItemsChanged();
}

// Shows the group of the selected item, or all groups when there is no single selection. Group 0
// means the item is in no group, and -1 asks for all groups.
void TItemListFrame::ShowGroups()
{
    TItemRecord* item = GetSelectedItem(true);
    const int32_t group = item ? item->GetGroupID() : -1;
    if (item && group == 0) {
        ui::MessageDlg(Message("ItemNotGroupedMessage"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (!item) {
        // Looks for one grouped row first, so that an empty group window is not opened.
        bool anyGroup = false;
        for (int i = 0; i < ItemsListView->GetItems().GetCount(); ++i)
            if (TItemRecord* row = ItemOf(ItemsListView->GetItems().GetItem(i)); row && row->GetGroupID() != 0)
                anyGroup = true;
        if (!anyGroup) {
            ui::MessageDlg(Message("NoGroupedItems"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
    }
    if (auto service = GetItemWindowService()) service->ShowItemGroups(bibRecord_, GroupOwner, HoldingsInterface, group);
    NotifyItemsChanged();
}

void TItemListFrame::CreateGroups(int kind)
{
    auto service = GetItemWindowService();
    // A missing service counts as nothing made and leads to the same message as no new groups.
    const int made = service ? service->CreateGroups(kind, GroupOwner) : 0;
    if (made <= 0) {
        ui::MessageDlg(Message("NoGroupsString"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The list is refreshed before the message box, so the user sees the new state behind it.
    NotifyItemsChanged();
    ui::MessageDlg(std::to_string(made) + " " + Message("NewGroupsString"), ui::TMsgDlgType::mtInformation, ui::mbOK);
}

// ---------------------------------------------------------------------------

void TItemListFrame::LoadLocationFilter(IItemRecordIterator& items)
{
    // The map puts the combo entries in order of name; seen saves looking up the name of a shelf
    // location again.
    std::map<std::string, int32_t> byName;
    std::vector<int32_t> seen;
    for (items.First(); !items.IsDone(); items.Next()) {
        auto* item = dynamic_cast<TItemRecord*>(items.CurrentItem());
        if (!item || std::find(seen.begin(), seen.end(), item->GetShelfLocation()) != seen.end()) continue;
        seen.push_back(item->GetShelfLocation());
        // Without a connection there are no names, and the number serves as the entry's text.
        const std::string name = connection_ ? connection_->GetCirculationParameters().GetLocationName(
                                                   item->GetShelfLocation())
                                             : std::to_string(item->GetShelfLocation());
        byName.emplace(name, item->GetShelfLocation());
    }
    LocationCombo->Clear();
    filterLocations_.clear();
    LocationCombo->GetItems().Add(Message("DefaultLocationFilter"));
    // filterLocations_ runs parallel to the combo entries: index 0 is the entry for all locations
    // with -1, and the locations follow in the same order. Any entry added to one has to be added
    // to the other.
    filterLocations_.push_back(-1);
    for (const auto& [name, number] : byName) {
        LocationCombo->GetItems().Add(name);
        filterLocations_.push_back(number);
    }
    LocationCombo->SetItemIndex(0);
}

// Marks the items and leaves the rows alone; they change only when the list is filled again, as
// LocationComboChange does.
void TItemListFrame::ApplyLocationFilter(IItemRecordIterator& items)
{
    const int index = LocationCombo->GetItemIndex();
    // An index without an entry, such as -1 for no choice, counts as all locations.
    const int32_t chosen = index >= 0 && index < static_cast<int>(filterLocations_.size())
                               ? filterLocations_[static_cast<size_t>(index)]
                               : -1;
    // Sets the flag on every item record and not just on those to hide, so an item hidden by the
    // previous choice comes back.
    for (items.First(); !items.IsDone(); items.Next())
        if (auto* item = dynamic_cast<TItemRecord*>(items.CurrentItem()))
            item->SetFilteredOut(chosen != -1 && item->GetShelfLocation() != chosen);
}

void TItemListFrame::LocationComboChange()
{
    if (!items_ || !connection_) return;
    ApplyLocationFilter(*items_);
    // The members are passed as arguments because Attach clears some of them before storing them
    // again. The combo is not touched, so the choice stays visible.
    LoadTitleItems(connection_, items_, 0, bibRecord_, itemView_, requests_);
    // The reload writes the rows in their original order, so the brief record is shown again for
    // the sorting by units that it ends with.
    if (briefView_ && bibRecord_) ShowBriefRecord(briefView_, bibRecord_);
    if (LocationCombo->CanFocus()) LocationCombo->SetFocus();
}

}  // namespace halvex
