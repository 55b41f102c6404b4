/*
 * Finds binding lists by the filters the user sets and opens a chosen one for update.
 * RegisterWindow() builds the window, gives it a connection and calls FormShow(), which creates
 * Filter and fills the choices; a search needs that to have happened. SearchButtonClick() clears
 * Filter, lets SetFilters() copy the controls into it, and puts one node in the tree per result.
 * The nodes hold plain pointers to records that belong to Filter's results, and the tree's text,
 * sorting and opening all work through those pointers.
 */
#include "client/acqz/binding/binding_list_request_form.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"

namespace halvex {

namespace {

// Gives null for a missing node or for data of another type. The cast matches the stored type
// exactly, const included, so nodes must be filled with a const TQelBindingListRecord*, as
// SearchButtonClick() does.
const TQelBindingListRecord* BsList(const ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* list = std::any_cast<const TQelBindingListRecord*>(&node->Data)) return *list;
    return nullptr;
}

// Enter on the results opens the focused list, as a double click does.
class TBindingResultTree : public ui::TStringTree {
public:
    using ui::TStringTree::TStringTree;
    // Claims Return in addition to the keys the base class wants, so that the tree's OnKeyDown can
    // open a list although SearchButton is the window's default button.
    bool WantsKey(ui::TKey key) const override { return key == ui::vk::Return || ui::TStringTree::WantsKey(key); }
};

// Looks the vendor up by id and gives an empty name when no vendors were loaded or none matches.
std::string BsBinderName(const IListPtr& vendors, int32_t id)
{
    TVendorMatch match(id);
    const IVendorPtr vendor = vendors ? FirstMatch<IVendor>(vendors, match) : nullptr;
    return vendor ? vendor->GetName() : std::string();
}

}  // namespace

// --- the search window -------------------------------------------------------

TBindingListSearchForm::TBindingListSearchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindingListSearchForm");
    SetCaption("Binding Lists - QEL");
    auto* filters = new ui::TGroupBox(this);
    filters->SetName("FiltersGroupBox");
    filters->SetCaption("Filters");
    FiscalYearCombo = new ui::TComboBox(this);
    FiscalYearCombo->SetName("FiscalYearCombo");
    FiscalYearCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    ListIdEdit = new ui::TEdit(this);
    ListIdEdit->SetName("ListIdEdit");
    ListTypeCombo = new ui::TComboBox(this);
    ListTypeCombo->SetName("ListTypeCombo");
    ListTypeCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    // The order matters: SetFilters() passes the row index on as the list type, so Monograph must
    // stay 0 and Serial 1.
    ListTypeCombo->GetItems().Add("Monograph");
    ListTypeCombo->GetItems().Add("Serial");
    // The three check boxes share one handler, which reads the state of all of them and so need
    // not know which was clicked.
    const auto check = [this](const char* name, const char* caption) {
        auto* box = new ui::TCheckBox(this);
        box->SetName(name);
        box->SetCaption(caption);
        box->OnClick = [this](ui::TObject*) { CheckBoxClick(); };
        return box;
    };
    // The list boxes start disabled to agree with their unticked check boxes; CheckBoxClick()
    // enables them.
    const auto list = [this](const char* name) {
        auto* box = new ui::TListBox(this);
        box->SetName(name);
        box->SetMultiSelect(true);
        box->SetEnabled(false);
        box->SetMinSize(180, 110);
        return box;
    };
    BinderCheckBox = check("BinderCheckBox", "Binder");
    BinderListBox = list("BinderListBox");
    StatusCheckBox = check("StatusCheckBox", "Status");
    StatusListBox = list("StatusListBox");
    // Row number and status code are the same here, 0 to 6. SetFilters() relies on it, so a
    // reordered or left out status would make the search ask for the wrong ones.
    for (int32_t status = 0; status <= 6; ++status) StatusListBox->GetItems().Add(BindingStatusText(status));
    CreateDateCheckBox = check("CreateDateCheckBox", "Create Date");
    const auto picker = [this](const char* name) {
        auto* made = new ui::TDateTimePicker(this);
        made->SetName(name);
        made->SetKind(ui::TDateTimeKind::dtkDate);
        made->SetEnabled(false);
        return made;
    };
    StartDatePicker = picker("StartDatePicker");
    StopDatePicker = picker("StopDatePicker");
    SearchButton = new ui::TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](ui::TObject*) { SearchButtonClick(); };
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](ui::TObject*) { Close(); };
    ResultTree = new TBindingResultTree(this);
    ResultTree->SetName("ResultTree");
    ResultTree->AddColumn("Binder", 200);
    ResultTree->AddColumn("List ID", 120);
    ResultTree->AddColumn("Status", 160);
    ResultTree->SetRowSelect(true);
    ResultTree->SetMinSize(480, 180);
    ResultTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = ResultText(BsList(node), column);
    };
    // Rows are compared by the text they show, so the Status column sorts by wording and not by
    // status code. List ids compare as text too: "10" comes before "9".
    ResultTree->OnCompareNodes = [this](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
        const std::string ta = ResultText(BsList(a), column), tb = ResultText(BsList(b), column);
        return ta < tb ? -1 : (tb < ta ? 1 : 0);
    };
    ResultTree->OnHeaderClick = [this](ui::TObject*, int column) {
        // A first click on a column sorts it ascending and a repeated click flips the direction.
        // If column 1 is sorted ascending, clicking it gives true and so descending; clicking it
        // again gives false, and so does a click on column 2.
        descending_ = column == ResultTree->GetSortColumn() && !descending_;
        ResultTree->SortTree(column, descending_ ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
    };
    ResultTree->OnDblClick = [this](ui::TObject*) { ResultDblClick(); };
    ResultTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Return && ResultTree->GetFocusedNode()) {
            // Zeroing the key marks Return as used, so it is not handled a second time after the
            // list has been opened.
            key = 0;
            ResultDblClick();
        }
    };
    auto& f = filters->SetColumnLayout();
    auto& first = f.AddRow();
    first.Add(binding_list_ui::Label(this, "FiscalYearLabel", "Fiscal Year:", FiscalYearCombo));
    first.Add(FiscalYearCombo, 1);
    first.Add(binding_list_ui::Label(this, "ListIdLabel", "Binding List ID:", ListIdEdit));
    first.Add(ListIdEdit, 1);
    first.Add(binding_list_ui::Label(this, "ListTypeLabel", "Binding List Type:", ListTypeCombo));
    first.Add(ListTypeCombo, 1);
    auto& boxes = f.AddRow();
    auto& binders = boxes.AddColumn();
    binders.Add(BinderCheckBox);
    binders.Add(BinderListBox, 1);
    auto& statuses = boxes.AddColumn();
    statuses.Add(StatusCheckBox);
    statuses.Add(StatusListBox, 1);
    auto& dates = boxes.AddColumn();
    dates.Add(CreateDateCheckBox);
    auto& start = dates.AddRow();
    start.Add(binding_list_ui::Label(this, "StartDateLabel", "Start Date", StartDatePicker));
    start.Add(StartDatePicker, 1);
    auto& stop = dates.AddRow();
    stop.Add(binding_list_ui::Label(this, "StopDateLabel", "Stop Date", StopDatePicker));
    stop.Add(StopDatePicker, 1);
    auto& buttons = f.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CloseButton);
    auto& column = SetColumnLayout();
    column.Add(filters);
    column.Add(ResultTree, 1);
    SetMinSize(640, 480);
    // The window is created with new in RegisterWindow() and nothing there deletes it, so closing
    // has to free it.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TBindingListSearchForm::~TBindingListSearchForm() = default;

void TBindingListSearchForm::RegisterWindow()
{
    RegisterWindowFactory("TBindingListSearchForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // The menu's action gives no connection: the current one.
        TConnectionHandler* handler = GetConnectionHandler();
        TConnection* connection =
            request.Connection ? request.Connection : handler ? handler->GetCurrentConnection() : nullptr;
        // Without a connection the request ends here, before any window already open is closed.
        // Otherwise the old search window is closed and a fresh one takes its place, which keeps
        // it to one at a time.
        if (!connection) return nullptr;
        if (ui::TForm* open = FindOpenWindow("TBindingListSearchForm")) open->Close();
        auto* form = new TBindingListSearchForm(&ui::Application());
        form->SetConnection(connection);
        form->FormShow();
        return form;
    });
}

// SetConnection() must come first, because the filter, the vendors and the fiscal years are all
// read through the connection. BinderVendors is kept afterwards, since ResultText() turns binder
// ids into names with it.
void TBindingListSearchForm::FormShow()
{
    Filter = std::make_shared<TBindingListFilterManager>(GetConnection());
    BinderVendors = TVendorManagerFactory::GetManager(GetConnection())->GetBinderVendors();
    BinderListBox->GetItems().Clear();
    if (BinderVendors)
        ForEach(BinderVendors->BeginIterator(), BinderVendors->EndIterator(),
                std::make_shared<TVendorLoader>(BinderListBox->GetItems()));
    FiscalYearCombo->GetItems().Clear();
    TFiscalYearManager(GetConnection()).ListEnabledFiscalYears(FiscalYearCombo->GetItems());
    // Both dates start as today, but they count only once the Create Date box is ticked.
    StartDatePicker->SetDateTime(Date());
    StopDatePicker->SetDateTime(Date());
    SetActiveControl(FiscalYearCombo);
    Show();
    FiscalYearCombo->SetFocus();
}

void TBindingListSearchForm::CheckBoxClick()
{
    StatusListBox->SetEnabled(StatusCheckBox->GetChecked());
    BinderListBox->SetEnabled(BinderCheckBox->GetChecked());
    StartDatePicker->SetEnabled(CreateDateCheckBox->GetChecked());
    StopDatePicker->SetEnabled(CreateDateCheckBox->GetChecked());
}

// Copies the controls into Filter. It switches the binder, status and date filters on but never
// off, so it depends on the Clear() that SearchButtonClick() runs first; otherwise a box unticked
// since the last search would still filter.
void TBindingListSearchForm::SetFilters()
{
    TIntegerList binders;
    for (int i = 0; i < BinderListBox->GetItems().GetCount(); ++i)
        if (BinderListBox->GetSelected(i)) binders.Add(ObjectId(BinderListBox->GetItems().GetObject(i)));
    // Ticking Binder without selecting a binder sets no binder filter. A selection left in the
    // list box is likewise ignored while the box is unticked.
    if (BinderCheckBox->GetChecked() && binders.GetCount() > 0) {
        Filter->SetUseBinders(true);
        Filter->SetBinders(binders);
    }
    if (StatusCheckBox->GetChecked()) {
        TIntegerList statuses;
        for (int i = 0; i < StatusListBox->GetItems().GetCount(); ++i)
            if (StatusListBox->GetSelected(i)) statuses.Add(i);
        Filter->SetUseStatuses(true);
        Filter->SetStatuses(statuses);
    }
    // The index is -1 while nothing is chosen, and then neither the list type nor the fiscal year
    // below is set.
    if (ListTypeCombo->GetItemIndex() >= 0) Filter->SetListType(ListTypeCombo->GetItemIndex());
    if (FiscalYearCombo->GetItemIndex() >= 0) Filter->SetFiscalYear(FiscalYearCombo->GetText());
    if (CreateDateCheckBox->GetChecked()) {
        Filter->SetUseCreateDate(true);
        Filter->SetCreateStartDate(StartDatePicker->GetDateTime());
        Filter->SetCreateStopDate(StopDatePicker->GetDateTime());
    } else {
        Filter->SetCreateStartDate(0);
        Filter->SetCreateStopDate(0);
    }
    Filter->SetListId(ListIdEdit->GetText());
}

void TBindingListSearchForm::SearchButtonClick()
{
    SetEnabled(false);
    Filter->Clear();
    SetFilters();
    // With no filter set, no search is sent and the tree is not refilled.
    if (Filter->HasFilters()) {
        ResultTree->Clear();
        Filter->Search();
        ResultTree->BeginUpdate();
        for (const auto& list : Filter->GetResults())
            ResultTree->AddChild(nullptr, std::any(static_cast<const TQelBindingListRecord*>(list.get())));
        ResultTree->EndUpdate();
    }
    SetEnabled(true);
    // The focus moves to the results only if there are rows, so the user can go on with the arrow
    // keys and Enter; after an empty search it is left alone.
    if (ResultTree->GetFirst() && GetVisible()) ResultTree->SetFocus();
}

const TQelBindingListRecord* TBindingListSearchForm::ListOf(ui::TVirtualNode* node) const { return BsList(node); }

// Serves both painting and sorting, so a row sorts by exactly what it shows. The column numbers
// follow the order of the AddColumn() calls in the constructor. The binder's name is looked up
// again on each call for column 0.
std::string TBindingListSearchForm::ResultText(const TQelBindingListRecord* list, int column) const
{
    if (!list) return "";
    switch (column) {
    case 0: return BsBinderName(BinderVendors, list->GetBinderId());
    case 1: return list->GetListId();
    case 2: return BindingStatusText(list->GetStatus());
    default: return "";
    }
}

// Double click and Enter both end here. The focused row wins, and the first selected row is used
// only when none has the focus; with neither, nothing opens. Type, scope, id and binder come from
// the record and not from the filter controls, which may have changed since the search.
void TBindingListSearchForm::ResultDblClick()
{
    ui::TVirtualNode* node = ResultTree->GetFocusedNode();
    if (!node) {
        const std::vector<ui::TVirtualNode*> selected = ResultTree->GetSelectedNodes();
        if (!selected.empty()) node = selected.front();
    }
    const TQelBindingListRecord* list = BsList(node);
    if (!list) return;
    TBindingListForm::OpenBindingList(GetConnection(), list->GetListType(), list->GetScope(), list->GetListId(),
                                      kBindingListUpdateMode, list->GetBinderId());
}

}  // namespace halvex
