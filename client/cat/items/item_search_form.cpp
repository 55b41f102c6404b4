/*
 * Collects up to four range texts in a dialog, has a TItemSearchManager run the search, and lists
 * the rows it returns in a second window. ShowItemUnitsSearch runs the dialog modally and deletes
 * it. RunSearch creates the results window, hands it the rows and only then shows it, because
 * showing is what computes the units texts and fills the tree. Each tree node takes its row from
 * results_ by index, and the sorting, text and command handlers reach the row through that node.
 */
#include "client/cat/items/item_search_form.h"

#include <algorithm>
#include <exception>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_search_manager.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/cat/items/item_window_links.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kSearchHelpContext = 3627;
constexpr int kMaxRangeLength = 64;

TEdit* RangeEdit(TComponent* owner, const char* name, int helpContext)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetMaxLength(kMaxRangeLength);
    edit->SetHelpContext(helpContext);
    return edit;
}

// The label is tied to the edit it names, so the edit has to be created before its caption.
TLabel* Caption(TComponent* owner, const std::string& text, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetCaption(text);
    label->SetFocusControl(focus);
    return label;
}

// The shared popup of the general data module: help for the control it
// was opened on, else the window's.
TPopupMenu* NewWhatsThisMenu(TForm* form)
{
    auto* menu = new TPopupMenu(form);
    menu->SetName("WhatsThisMenu");
    auto* item = new TMenuItem(menu);
    item->SetName("WhatsThisMenuItem");
    item->SetCaption("&What's This?");
    menu->GetItems()->Add(item);
    item->OnClick = [form, menu](TObject*) {
        auto* control = dynamic_cast<TControl*>(menu->GetPopupComponent());
        // A help context of 0 counts as unset. Opened on MinEnumEdit this gives 3628; on a control
        // without a context of its own it falls back to the form's 3627.
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : form->GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    return menu;
}

// The control number as a whole number; 0 when it is none, so that no
// holdings record is fetched for the row.
int32_t HoldingsIdOf(const TMARCRec* holdings)
{
    const std::string text = holdings ? TMARCGeneralAdapter::GetControlNumber(holdings) : "";
    // At most nine digits are accepted, so the largest value, 999999999, fits an int32_t and
    // std::stol cannot throw. The digit test also refuses signs and blanks, which std::stol would
    // take: "000123" gives 123, while "h-12x", "-5" and a ten-digit number give 0.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return c >= '0' && c <= '9';
        }))
        return 0;
    return static_cast<int32_t>(std::stol(text));
}

}  // namespace

std::string LowerRangeText(std::string text)
{
    // Works byte by byte and without the locale, so the bytes of multi-byte characters pass
    // through unchanged: "V. 2" becomes "v. 2", and an "Ä" stays as it is.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void ShowItemUnitsSearch(TComponent* owner, TConnection* connection, const TMARCRec* record)
{
    // The block spans creating the form, reading the control number and the modal run, so a
    // std::exception leaving any of them ends in the error box and does not reach the caller.
    try {
        auto* form = Create<TItemSearchForm>(owner, connection);
        // Without a record the id is left empty; the window still opens.
        form->SetRecordId(record ? TMARCGeneralAdapter::GetControlNumber(record) : "");
        form->ShowModal();
        // Deleted here once the modal run ends. A results window opened meanwhile belongs to the
        // application and stays.
        delete form;
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// --- Item Units Search ------------------------------------------------------

TItemSearchForm::TItemSearchForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetCaption("Item Units Search");
    SetHelpContext(kSearchHelpContext);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    // The record view's connection, not whichever is current now.
    if (connection) SetConnection(connection);
    // Created before the groups and edits because the loop below hands this one menu to all of
    // them.
    WhatsThisMenu = NewWhatsThisMenu(this);
    SetPopupMenu(WhatsThisMenu);

    // Each edit has a help context of its own, so What's This tells the four fields apart; the
    // groups and buttons share the window's.
    MinEnumEdit = RangeEdit(this, "MinEnumEdit", 3628);
    MaxEnumEdit = RangeEdit(this, "MaxEnumEdit", 3629);
    MinChronoEdit = RangeEdit(this, "MinChronoEdit", 3630);
    MaxChronoEdit = RangeEdit(this, "MaxChronoEdit", 3631);
    EnumerationGroup = new TGroupBox(this);
    EnumerationGroup->SetName("EnumerationGroup");
    EnumerationGroup->SetCaption("Enumeration");
    ChronologyGroup = new TGroupBox(this);
    ChronologyGroup->SetName("ChronologyGroup");
    ChronologyGroup->SetCaption("Chronology");
    // Both groups are set up alike: the label and its edit form one row, minimum above maximum.
    // The two tuples must have the same type for the braced list to be iterated.
    for (auto [group, minimum, maximum] : {std::tuple{EnumerationGroup, MinEnumEdit, MaxEnumEdit},
                                           std::tuple{ChronologyGroup, MinChronoEdit, MaxChronoEdit}}) {
        group->SetHelpContext(kSearchHelpContext);
        group->SetPopupMenu(WhatsThisMenu);
        minimum->SetPopupMenu(WhatsThisMenu);
        maximum->SetPopupMenu(WhatsThisMenu);
        auto& rows = group->SetFormLayout();
        rows.AddRow(Caption(this, "Minimum:", minimum), minimum);
        rows.AddRow(Caption(this, "Maximum:", maximum), maximum);
    }
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    OkButton->SetHelpContext(kSearchHelpContext);
    // OK gets no modal result of its own, unlike Cancel. RunSearch sets it after rows were found,
    // so a search without rows keeps the dialog and its entries.
    OkButton->OnClick = [this](TObject*) { RunSearch(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetHelpContext(kSearchHelpContext);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

    auto& column = SetColumnLayout();
    column.Add(EnumerationGroup);
    column.Add(ChronologyGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    SetActiveControl(MinEnumEdit);
}

// Only emptiness is tested, not content: a single letter in one field is enough to allow a search.
bool TItemSearchForm::HasRangeValues() const
{
    return !MinEnumEdit->GetText().empty() || !MaxEnumEdit->GetText().empty() || !MinChronoEdit->GetText().empty() ||
           !MaxChronoEdit->GetText().empty();
}

void TItemSearchForm::RunSearch()
{
    // Without a range the query would consist of the record id alone, so nothing is sent.
    if (!HasRangeValues() || !Connection) return;
    auto manager = std::make_shared<TItemSearchManager>(SearchConnectionOf(*Connection));
    const bool found = manager->Search(recordId_, LowerRangeText(MinEnumEdit->GetText()),
                                       LowerRangeText(MaxEnumEdit->GetText()),
                                       LowerRangeText(MinChronoEdit->GetText()),
                                       LowerRangeText(MaxChronoEdit->GetText()));
    // Search has already shown the server's diagnostics by itself, so there is nothing to report
    // here; the entered ranges stay for another try.
    if (!found || manager->GetDiagnosticCount() != 0) return;
    // Owned by the application and not by this form, which ShowItemUnitsSearch deletes as soon as
    // the modal run ends.
    results_ = Create<TItemSearchResultsForm>(&Application(), Connection);
    std::vector<IItemUnitsSearchRecordPtr> rows;
    manager->GetResults(rows);
    // Has to come before Show: BeforeShow fills the tree from whatever rows are set at that
    // moment.
    results_->SetResults(std::move(rows));
    results_->Show();
    results_->BringToFront();
    SetModalResult(mrOk);
    Close();
}

// --- Item Units Search Results ---------------------------------------------

TItemSearchResultsForm::TItemSearchResultsForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetCaption("Item Units Search Results");
    if (connection) SetConnection(connection);
    // Closing frees the window, so nobody has to delete it, and a pointer to it is valid only
    // until then.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

    ItemTree = new TStringTree(this);
    ItemTree->SetName("ItemTree");
    ItemTree->AddColumn("Barcode", 150);
    ItemTree->AddColumn("Units", 425);
    ItemTree->SetHeaderVisible(true);
    ItemTree->SetRowSelect(true);
    ItemTree->SetMinSize(590, 260);
    // Binds a node to its row once, when the node is initialised. The row then travels with the
    // node, so sorting needs no change to results_. The list is flat, hence no children.
    ItemTree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        // A row binds the result at its own index, none past the end.
        if (node->Index() < static_cast<int>(results_.size())) node->Data = results_[node->Index()];
    };
    // Column 0 is the barcode, and any other column shows the units text that FormShow stored in
    // the row. A node without a row leaves the text as it was passed in.
    ItemTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        IItemUnitsSearchRecord* row = RowOf(node);
        if (!row) return;
        if (column == 0) row->GetBarcode(text);
        else
            row->GetUnitsText(text);
    };
    ItemTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return CompareRows(a, b, column);
    };
    ItemTree->OnHeaderClick = [this](TObject*, int column) { HeaderClick(column); };
    ItemTree->OnDblClick = [this](TObject*) { ViewItem(); };
    ItemTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return) {
            ViewItem();
            // Zeroing the key marks it as handled, so Return is not processed further after
            // opening the item.
            key = 0;
        }
    };

    TreePopup = new TPopupMenu(this);
    TreePopup->SetName("TreePopup");
    HoldingsRecordItem = new TMenuItem(TreePopup);
    HoldingsRecordItem->SetName("HoldingsRecordItem");
    HoldingsRecordItem->SetCaption("Holdings Record");
    HoldingsRecordItem->OnClick = [this](TObject*) { ShowHoldingsRecord(); };
    TreePopup->GetItems()->Add(HoldingsRecordItem);
    WhatsThisItem = new TMenuItem(TreePopup);
    WhatsThisItem->SetName("WhatsThisItem");
    WhatsThisItem->SetCaption("What's This?");
    WhatsThisItem->OnClick = [this](TObject*) {
        const int context = ItemTree->GetHelpContext() ? ItemTree->GetHelpContext() : GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    TreePopup->GetItems()->Add(WhatsThisItem);
    ItemTree->SetPopupMenu(TreePopup);

    ViewItemButton = new TButton(this);
    ViewItemButton->SetName("ViewItemButton");
    ViewItemButton->SetCaption("View Item");
    ViewItemButton->OnClick = [this](TObject*) { ViewItem(); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    column.Add(ItemTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ViewItemButton);
    buttons.AddStretch();
    buttons.Add(CloseButton);
    SetActiveControl(ItemTree);
}

// Stores the rows and marks the tree as stale. The tree itself is refilled by the next BeforeShow
// or by a direct call of FormShow.
void TItemSearchResultsForm::SetResults(std::vector<IItemUnitsSearchRecordPtr> results)
{
    results_ = std::move(results);
    filled_ = false;
}

void TItemSearchResultsForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // Showing the window again without new rows keeps the tree as it is, with its sort order and
    // selection, and does not compute the texts a second time.
    if (!filled_) FormShow();
}

void TItemSearchResultsForm::FormShow()
{
    filled_ = true;
    // The texts are computed before the tree is filled, since painting and sorting only read what
    // is stored in the row.
    for (const IItemUnitsSearchRecordPtr& row : results_) row->SetUnitsText(ComputeUnitsText(*row));
    ItemTree->BeginUpdate();
    // Cleared first so that no node from an earlier fill stays bound to an earlier row; the new
    // nodes are bound through OnInitNode.
    ItemTree->Clear();
    ItemTree->SetRootNodeCount(static_cast<int>(results_.size()));
    ItemTree->EndUpdate();
    // Selects the first row so that View Item and Holdings Record work at once. With no rows there
    // is no first node, and both commands then do nothing.
    if (TVirtualNode* first = ItemTree->GetFirst()) {
        ItemTree->SetFocusedNode(first);
        ItemTree->SetSelected(first, true);
    }
}

// Combines the row's values with the captions of its holdings record. For example, the enumeration
// value 4 with the caption "no." gives a text beginning "no. 4". A missing record or a control
// number that is not numeric passes the id 0.
std::string TItemSearchResultsForm::ComputeUnitsText(IItemUnitsSearchRecord& row)
{
    TMARCRec* holdings = row.GetHoldingsRecord();
    auto formatter = TItemUnitsFormatter::CreateForList(
        row.GetEnumerationValues(), row.GetSecondEnumerationValues(), row.GetChronologyValues(),
        row.GetSecondChronologyValues(), holdings, Connection ? SearchConnectionOf(*Connection) : nullptr,
        HoldingsIdOf(holdings), row.GetPatternLink());
    // Set before the text is requested, because the captions are chosen by this language.
    formatter->SetLanguage(HoldingsRecordLanguage(holdings));
    std::string text;
    formatter->GetUnitsText(text);
    return text;
}

IItemUnitsSearchRecord* TItemSearchResultsForm::RowOf(TVirtualNode* node) const
{
    if (!node) return nullptr;
    // The pointer form of any_cast returns null for a node whose data is empty or of another type,
    // where the reference form would throw. The row returned still belongs to the node's pointer,
    // so callers must not delete it.
    const auto* row = std::any_cast<IItemUnitsSearchRecordPtr>(&node->Data);
    return row ? row->get() : nullptr;
}

// Compares text and not numbers, so "v. 10" comes before "v. 2". Nodes without a row compare as
// equal to everything.
int TItemSearchResultsForm::CompareRows(TVirtualNode* a, TVirtualNode* b, int column)
{
    IItemUnitsSearchRecord* left = RowOf(a);
    IItemUnitsSearchRecord* right = RowOf(b);
    if (!left || !right) return 0;
    std::string x, y;
    if (column == 0) {
        left->GetBarcode(x);
        right->GetBarcode(y);
    } else {
        left->GetUnitsText(x);
        right->GetUnitsText(y);
    }
    // std::string compares as unsigned bytes.
    const int order = x.compare(y);
    return order == 0 ? 0 : order < 0 ? -1 : 1;
}

void TItemSearchResultsForm::HeaderClick(int column)
{
    // A second click on the same column reverses the order, and a new column starts ascending. As
    // sortColumn_ begins at -1, the first click on column 0 sorts ascending, the next descending.
    if (column == sortColumn_) descending_ = !descending_;
    else {
        descending_ = false;
        sortColumn_ = column;
    }
    ItemTree->SortTree(sortColumn_, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

void TItemSearchResultsForm::ViewItem()
{
    const std::vector<TVirtualNode*> selected = ItemTree->GetSelectedNodes();
    IItemUnitsSearchRecord* row = selected.empty() ? nullptr : RowOf(selected.front());
    if (!row) return;
    // The row's holdings record goes along with the item id, and the item window works on this
    // window's connection.
    TItemInformationForm::ShowItem(std::to_string(row->GetItemId()), "128", Connection, nullptr,
                                   row->GetHoldingsRecord());
}

void TItemSearchResultsForm::ShowHoldingsRecord()
{
    const std::vector<TVirtualNode*> selected = ItemTree->GetSelectedNodes();
    IItemUnitsSearchRecord* row = selected.empty() ? nullptr : RowOf(selected.front());
    if (!row) return;
    // A control number that is no number names no holdings record.
    if (const int32_t id = HoldingsIdOf(row->GetHoldingsRecord()); id > 0)
        GetItemWindowLinks().ShowHoldingsRecord(Connection, id);
}

}  // namespace halvex
