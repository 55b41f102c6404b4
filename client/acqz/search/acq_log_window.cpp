/*
 * Lays out a search window, with a date range on the left and a sortable list above its details on
 * the right, and leaves the search, the cell texts, the detail rows and the comparison to the
 * derived class. A search empties both views, asks the derived class for its number of entries and
 * creates as many root nodes, each holding the index of its entry. Cells, sorting and details all
 * go back through that index, so it must keep meaning the same entry until the next search. Vendor
 * names come from a list read at the first name asked for.
 */
#include "client/acqz/search/acq_log_window.h"

#include "client/acqz/search/acq_search_filters_frame.h"
#include "client/acqz/vendors.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/int_unit.h"

namespace halvex {

using namespace ui;

TAcqLogWindow::TAcqLogWindow(TComponent* owner, const char* name, const std::string& caption, int help,
                             const char* treeName, int treeHelp, const char* detailsName, int labelWidth,
                             const std::vector<std::pair<const char*, int>>& headings)
    : THalvexForm(owner)
{
    SetName(name);
    SetCaption(caption);
    SetHelpContext(help);
    SetWidth(1024);
    SetHeight(567);
    SetMinSize(550, 368);
    WhatsThisMenu = new TPopupMenu(this);
    WhatsThisMenu->SetName("WhatsThisMenu");
    AddWhatsThisItem(*WhatsThisMenu, this, "WhatsThisMenuItem");
    SetPopupMenu(WhatsThisMenu);

    AcqSearchFiltersFrame = new TAcqSearchFiltersFrame(this);
    AcqSearchFiltersFrame->SearchButton->OnClick = [this](TObject*) { AcqSearchFiltersFrameSearchButtonClick(); };
    AcqSearchFiltersFrame->CloseButton->OnClick = [this](TObject*) { AcqSearchFiltersFrameCloseButtonClick(); };
    // Today, with the range in use.
    AcqSearchFiltersFrame->DateBegin->SetDate(Date());
    AcqSearchFiltersFrame->DateEnd->SetDate(Date());
    AcqSearchFiltersFrame->UseDateTimeCheckbox->SetEnabled(true);
    AcqSearchFiltersFrame->UseDateTimeCheckbox->SetChecked(true);
    AcqSearchFiltersFrame->UseDateTimeCheckboxClick();

    Tree = new TStringTree(this);
    Tree->SetName(treeName);
    Tree->SetHelpContext(treeHelp);
    Tree->SetHeaderVisible(true);
    Tree->SetRowSelect(true);
    Tree->SetMultiSelect(false);
    for (const auto& [heading, width] : headings) Tree->AddColumn(heading, width);
    // The index is stored when the node is made, so a node that sorting moves to another row still
    // leads to its own entry.
    Tree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        node->Data = node->Index();
    };
    Tree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        if (node->Parent) return;
        if (const int entry = EntryOf(node); entry >= 0) text = CellText(entry, column);
    };
    // A node without an entry compares as equal to any other, so CompareEntries gets only indexes
    // of 0 or more.
    Tree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        const int left = EntryOf(a), right = EntryOf(b);
        if (left < 0 || right < 0) return 0;
        return CompareEntries(left, right, column);
    };
    Tree->OnHeaderClick = [this](TObject*, int column) { TreeHeaderClick(column); };
    Tree->OnClick = [this](TObject*) { TreeClick(); };
    Tree->OnKeyUp = [this](TObject*, TKey& key, TShiftState) { TreeKeyUp(key); };

    DetailsView = new TListView(this);
    DetailsView->SetName(detailsName);
    DetailsView->SetShowColumnHeaders(false);
    DetailsView->SetReadOnly(true);
    DetailsView->SetRowSelect(true);
    DetailsView->SetTabStop(false);
    DetailsView->AddColumn("", 1);
    DetailsView->AddColumn("Label", labelWidth);
    DetailsView->AddColumn("Data", 445);

    auto& row = SetRowLayout();
    // The range at its own size on top; the entries take the rest.
    auto& left = row.AddColumn();
    AcqSearchFiltersFrame->SetMaxSize(340, 16777215);
    left.Add(AcqSearchFiltersFrame);
    left.AddStretch();
    auto& right = row.AddColumn();
    right.Add(Tree, 3);
    right.Add(DetailsView, 2);

    // Closing destroys the window instead of hiding it, so the next OpenWindow finds none and
    // builds a new one with empty lists.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetActiveControl(AcqSearchFiltersFrame->UseDateTimeCheckbox);
}

TAcqLogWindow::~TAcqLogWindow() = default;

TForm* TAcqLogWindow::FindOpen(const char* className) { return FindOpenWindow(className); }

TComponent* TAcqLogWindow::ApplicationOwner() { return &Application(); }

void TAcqLogWindow::Bind(TConnection* connection)
{
    // A null connection leaves the form's own in place, and the one it already has is not set
    // again.
    if (connection && connection != GetConnection()) SetConnection(connection);
    Show();
    ResetScrollPosition();
}

void TAcqLogWindow::ResetScrollPosition() { Tree->SetTopOffset(0); }

void TAcqLogWindow::AcqSearchFiltersFrameSearchButtonClick()
{
    // The frame's handler has to run first, since RunSearch goes by the DatesValid the frame holds
    // after it.
    AcqSearchFiltersFrame->SearchButtonClick();
    RunSearch();
}

void TAcqLogWindow::AcqSearchFiltersFrameCloseButtonClick() { Close(); }

void TAcqLogWindow::RunSearch()
{
    // With an unsound range the earlier entries and details stay, as nothing has been cleared yet.
    if (!AcqSearchFiltersFrame->DatesValid) return;
    // Cleared before the search, so no node is left to ask for an entry of the earlier one while
    // RunManagerSearch runs.
    Tree->Clear();
    DetailsView->Clear();
    const int count =
        RunManagerSearch(AcqSearchFiltersFrame->GetStartDateTime(), AcqSearchFiltersFrame->GetEndDateTime());
    FillTree(count);
}

void TAcqLogWindow::FillTree(int count)
{
    Tree->SetRootNodeCount(count);
    // The new nodes start in entry order, so a column sorted by before is applied again in the
    // same direction. A negative column means none is chosen, and the order of the search stays.
    if (Tree->GetSortColumn() >= 0)
        Tree->SortTree(Tree->GetSortColumn(), descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    // The rows take the keys at once, the first one current.
    if (count > 0 && Tree->CanFocus()) {
        Tree->SetFocus();
        // Taken after the sort: this is the top row as shown, which need not be entry 0.
        TVirtualNode* first = Tree->GetFirst();
        Tree->SetSelected(first, true);
        Tree->SetFocusedNode(first);
        ShowDetails();
    }
}

// Reads back the index OnInitNode stored. A null node, a child node, and a node with no data or
// data of another type give -1; any_cast on a pointer returns null for a wrong type instead of
// throwing.
int TAcqLogWindow::EntryOf(const TVirtualNode* node) const
{
    if (!node || node->Parent || !node->Data.has_value()) return -1;
    const int* index = std::any_cast<int>(&node->Data);
    return index ? *index : -1;
}

void TAcqLogWindow::TreeClick() { ShowDetails(); }

void TAcqLogWindow::TreeKeyUp(int key)
{
    if (key == vk::Prior || key == vk::Next || key == vk::Up || key == vk::Down) ShowDetails();
}

void TAcqLogWindow::TreeHeaderClick(int column)
{
    // Decided before SortTree is told the new column. With column 1 sorted, a click on 2 sorts
    // ascending and another click on 2 descending.
    descending_ = Tree->GetSortColumn() == column ? !descending_ : false;
    Tree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

void TAcqLogWindow::ShowDetails()
{
    const std::vector<TVirtualNode*> selected = Tree->GetSelectedNodes();
    if (selected.empty()) return;
    const int entry = EntryOf(selected.front());
    if (entry < 0) return;
    DetailsView->Clear();
    for (const auto& [label, value] : DetailRows(entry)) {
        TListItem* item = DetailsView->GetItems().Add();
        // The caption fills the first, empty column; the label and value are subitems and so land
        // in the second and third.
        item->SetCaption("");
        item->GetSubItems().Add(label);
        item->GetSubItems().Add(value);
    }
}

std::string TAcqLogWindow::WindowText(const std::string& name, const std::string& fallback)
{
    const std::string text = GetText("", name, "Caption");
    return text.empty() ? fallback : text;
}

std::string TAcqLogWindow::VendorName(int32_t id)
{
    // The flag is set before the read, so the list is asked for once per window and not for each
    // cell; later calls go by what that gave.
    if (!vendorsLoaded_) {
        vendorsLoaded_ = true;
        if (TConnection* connection = GetConnection())
            vendors_ = TVendorManagerFactory::GetManager(connection)->GetVendors();
    }
    if (!vendors_) return "";
    TVendorMatch match(id);
    const auto vendor = FirstMatch<IVendor>(vendors_, match);
    return vendor ? vendor->GetName() : "";
}

// Rescaled(4).Digits gives the controller whole ten-thousandths: 18.50, held as 1850 with 2
// decimals, goes in as 185000. With neither the data module nor a controller, the plain number and
// its currency code are joined.
std::string TAcqLogWindow::MoneyText(const TCurrencyUnit& amount) const
{
    if (GeneralDataModule) return GeneralDataModule->FormatCurrencyUnit(amount);
    // Without the data module (before program start), the shared formats.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return controller->FormatAmount(amount.GetCurrencyCode(), amount.GetValue().Rescaled(4).Digits);
    return amount.GetValue().ToString() + " " + amount.GetCurrencyCode();
}

}  // namespace halvex
