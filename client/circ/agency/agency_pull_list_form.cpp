/*
 * Builds the pull list window and runs it: it picks a location, loads that location's entries,
 * copies them into rows the window owns, and shows one list item per row. Each item carries a raw
 * pointer to its row, and copying, printing, sorting and denying all reach the data through RowOf
 * and not through the cell text. The items must therefore be detached or removed before the rows
 * are freed, which is what FreeRows sees to. The connection has to be set before FormShow, and
 * FormShow has to run before LoadList, because LoadList reads the location chosen in the combo
 * box.
 */
#include "client/circ/agency/agency_pull_list_form.h"

#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"

namespace halvex {

using namespace ui;
using agency_lists::TColumnKind;

namespace {

// The values are list column indexes and must follow the order of the AddColumn calls in the
// constructor. Column 0 is the item's caption, so column n is sub-item n - 1: kPullBibIdColumn is
// 3 and its text is the third cell added in LoadList.
enum : int {
    kPullCallNumberColumn = 0, kPullAuthorColumn, kPullTitleColumn, kPullBibIdColumn, kPullRequestDateColumn, kPullExpirationColumn,
    kPullToPullColumn,
};

// Makes a button that belongs to owner. The click handler is left to the caller, so a button made
// here does nothing until OnClick is set.
TButton* PullButton(TComponent* owner, const char* name, const char* caption, int help)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(help);
    return button;
}

}  // namespace

// Creates the menu, controls, handlers and layout but loads no data, as there is no connection to
// use yet. The handlers capture this, which works because the controls holding them belong to the
// form and go away with it.
TCircAgencyRequestPullListForm::TCircAgencyRequestPullListForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircAgencyRequestPullListForm");
    SetCaption("Agency Request Pull List");
    SetHelpContext(2312);
    SetMinSize(827, 600);
    SetPosition(TPosition::poScreenCenter);

    AgencyRequestPullListPopupMenu = new TPopupMenu(this);
    AgencyRequestPullListPopupMenu->SetName("AgencyRequestPullListPopupMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*AgencyRequestPullListPopupMenu, this, "WhatsThisMenuItem");
    // Adds each item as it is made, so the order of the calls below is the order of the entries in
    // the menu.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        AgencyRequestPullListPopupMenu->GetItems()->Add(item);
        return item;
    };
    BibRecordMenuItem = entry("BibRecordMenuItem", "Bib Record");
    BibRequestMenuItem = entry("BibRequestMenuItem", "Bib Requests");
    CopyMenyItem = entry("CopyMenyItem", "Copy");
    PrintMenuItem = entry("PrintMenuItem", "Print...");
    BibRecordMenuItem->OnClick = [this](TObject* s) { BibRecordMenuItemClick(s); };
    BibRequestMenuItem->OnClick = [this](TObject* s) { BibRequestMenuItemClick(s); };
    CopyMenyItem->OnClick = [this](TObject* s) { CopyMenyItemClick(s); };
    PrintMenuItem->OnClick = [this](TObject* s) { PrintActionExecute(s); };
    SetPopupMenu(AgencyRequestPullListPopupMenu);

    LocationLabel = new TLabel(this);
    LocationLabel->SetName("LocationLabel");
    LocationLabel->SetCaption("Location:");
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->SetHelpContext(2314);
    LocationCombo->SetMinSize(260, 0);
    LocationLabel->SetFocusControl(LocationCombo);

    // Tab goes from the location to Refresh, the list and Deny.
    RefreshButton = PullButton(this, "RefreshButton", "Refresh", 2304);
    RefreshButton->OnClick = [this](TObject* s) { RefreshButtonClick(s); };
    PullListView = new TListView(this);
    PullListView->SetName("PullListView");
    PullListView->SetHelpContext(2315);
    PullListView->SetGridLines(true);
    PullListView->SetRowSelect(true);
    // Several rows may be selected, which Copy makes use of. Handlers that need exactly one row
    // have to check for it themselves, as DenyButtonClick does.
    PullListView->SetMultiSelect(true);
    PullListView->SetReadOnly(true);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Bib Call No.", 110}, {"Author", 150}, {"Title", 220}, {"Bib ID", 70}, {"Requested Date", 130},
             {"Expiration Date", 100}, {"No. to Pull", 80}})
        PullListView->AddColumn(caption, width);
    PullListView->OnColumnClick = [this](TObject*, int column) { PullListViewColumnClick(column); };

    DenyButton = PullButton(this, "DenyButton", "Deny", 2313);
    DenyButton->OnClick = [this](TObject* s) { DenyButtonClick(s); };
    CloseButton = PullButton(this, "CloseButton", "Close", 2112);
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    for (TControl* control : std::initializer_list<TControl*>{LocationCombo, PullListView, DenyButton, RefreshButton,
                                                              CloseButton})
        control->SetPopupMenu(AgencyRequestPullListPopupMenu);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(LocationLabel);
    top.Add(LocationCombo);
    top.Add(RefreshButton);
    top.AddStretch();
    column.Add(PullListView, 1);
    auto& buttons = column.AddRow();
    buttons.Add(DenyButton);
    buttons.AddStretch();
    buttons.Add(CloseButton);

    SetActiveControl(LocationCombo);
    // Closing frees the form itself, so a pointer kept from ShowAgencyRequestPullList is no longer
    // valid after that. The rows are released first, while the list view still exists to be
    // detached from them.
    OnClose = [this](TObject*, TCloseAction& action) {
        FreeRows();
        action = TCloseAction::caFree;
    };
}

// Defined here because locations.h is included above, which gives the unique_ptr member the full
// type it needs to delete the location list.
TCircAgencyRequestPullListForm::~TCircAgencyRequestPullListForm() = default;

// The static_cast from the untyped item data is right only because LoadList stores exactly this
// type. The result is null for a null item and for an item that FreeRows has detached.
const TAgencyRequestPullListRecordType* TCircAgencyRequestPullListForm::RowOf(const TListItem* item) const
{
    return item ? static_cast<const TAgencyRequestPullListRecordType*>(item->GetData()) : nullptr;
}

// Clears the item pointers before destroying the rows, so an item still on display yields null
// from RowOf and not a dangling pointer. The items themselves stay in the list.
void TCircAgencyRequestPullListForm::FreeRows()
{
    TListItems& items = PullListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetData(nullptr);
    rows_.clear();
}

void TCircAgencyRequestPullListForm::FormShow()
{
    locations_ = std::make_unique<TLocationList>(Connection, -1);
    LocationCombo->GetItems().Clear();
    locations_->ListAll(LocationCombo->GetItems());
    // Without a connection the current location is -1. If no name in the combo box has the current
    // number, the loop ends without choosing one.
    const int current = Connection ? Connection->GetCirculationParameters().GetLocation() : -1;
    TStrings& names = LocationCombo->GetItems();
    for (int i = 0; i < names.GetCount(); ++i)
        if (ObjectId(names.GetObject(i)) == current) {
            LocationCombo->SetItemIndex(i);
            break;
        }
}

void TCircAgencyRequestPullListForm::LoadList()
{
    // The old items stay in the list until Clear below, which comes after the request to the
    // server. Detaching them now means that nothing handled in between can reach a freed row.
    FreeRows();
    const std::string name = LocationCombo->GetText();
    // The number is kept in location_ because DenyButtonClick needs it later. With no connection
    // or an empty combo box it is -1, and the load is then asked for "-1".
    location_ = Connection && !name.empty() ? Connection->GetCirculationParameters().GetLocationNumber(name) : -1;
    TAgencyRequestManager manager(Connection);
    const bool loaded = manager.LoadPullList(Connection, std::to_string(location_));
    PullListView->GetItems().Clear();
    // A failed load and a successful one without entries are treated alike: the list stays empty
    // and the same message appears.
    entries_ = loaded ? manager.GetPullList() : TAgencyPullListEntries{};
    if (entries_.empty()) {
        MessageDlg(kAgencyNoItemsMessage, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TListItems& items = PullListView->GetItems();
    items.BeginUpdate();
    for (const auto& entry : entries_) {
        // The row copies all the values out of the entry, so it does not depend on the manager,
        // which ends with this method. Each row is allocated on its own, so the pointer stored in
        // its item stays valid when rows_ grows for the next one.
        rows_.push_back(std::make_unique<TAgencyRequestPullListRecordType>(
            entry->GetRequestId(), entry->GetBibId(), entry->GetCallNumber(), entry->GetAuthor(), entry->GetTitle(),
            entry->GetNumberToPull(), entry->GetRequestDate(), entry->GetExpirationDate()));
        const TAgencyRequestPullListRecordType& row = *rows_.back();
        TListItem* item = items.Add();
        // SetData takes a non-const pointer, hence the cast. RowOf turns it back into a pointer to
        // const, so nothing changes the row through the item.
        item->SetData(const_cast<TAgencyRequestPullListRecordType*>(&row));
        item->SetCaption(row.GetCallNumber());
        // Cells must be added in column order, starting with column 1, since the caption already
        // fills column 0.
        TStrings& cells = item->GetSubItems();
        cells.Add(row.GetAuthor());
        cells.Add(row.GetTitle());
        cells.Add(std::to_string(row.GetBibID()));
        cells.Add(agency_lists::DateAndTime(row.GetRequestDate()));
        cells.Add(agency_lists::DateOnly(row.GetExpireDate()));
        cells.Add(std::to_string(row.GetNumberToPull()));
    }
    items.EndUpdate();
    // The records the entries read from live in the manager: keep copies only.
    entries_.clear();
    // Item 0 exists here because an empty result has already returned above.
    PullListView->SetSelected(items.GetItem(0));
}

void TCircAgencyRequestPullListForm::RefreshButtonClick(TObject*) { LoadList(); }

void TCircAgencyRequestPullListForm::DenyButtonClick(TObject*)
{
    // Exactly one row is accepted: with none or, say, three selected, the message appears and no
    // request is sent.
    const std::vector<TListItem*> selected = agency_lists::SelectedItems(*PullListView);
    if (selected.size() != 1) {
        MessageDlg(kAgencySingleSelection, TMsgDlgType::mtError, mbOK);
        return;
    }
    // Uses the location the list was loaded for, not the one now shown in the combo box. If the
    // user picks another location without pressing Refresh, the denial still belongs to the list
    // on screen.
    TDenyAgencyRequestManager(Connection).Deny(RowOf(selected.front())->GetRequestID(), location_);
    // Reloading replaces all rows and items, so pointers in selected must not be used after this
    // call.
    LoadList();
}

void TCircAgencyRequestPullListForm::BibRecordMenuItemClick(TObject*)
{
    // Nothing opens when SingleSelected gives null. The number comes from the row behind the item,
    // so it need not be parsed back from the "Bib ID" cell.
    if (TListItem* item = agency_lists::SingleSelected(*PullListView))
        agency_lists::ShowBibRecord(Connection, RowOf(item)->GetBibID());
}

void TCircAgencyRequestPullListForm::BibRequestMenuItemClick(TObject*)
{
    if (TListItem* item = agency_lists::SingleSelected(*PullListView))
        agency_lists::ShowBibRequestsOf(Connection, RowOf(item)->GetBibID());
}

void TCircAgencyRequestPullListForm::CopyMenyItemClick(TObject*)
{
    // Builds one line per item in column order, with single spaces between the values. The dates
    // go through CopiedDate and not through the functions that fill the cells, so a change to the
    // displayed format does not alter the copied text.
    agency_lists::CopySelected(*PullListView, [this](const TListItem* item) {
        const TAgencyRequestPullListRecordType& row = *RowOf(item);
        return row.GetCallNumber() + " " + row.GetAuthor() + " " + row.GetTitle() + " " +
               std::to_string(row.GetBibID()) + " " + agency_lists::CopiedDate(row.GetRequestDate()) + " " +
               agency_lists::CopiedDate(row.GetExpireDate()) + " " + std::to_string(row.GetNumberToPull());
    });
}

void TCircAgencyRequestPullListForm::PrintActionExecute(TObject*)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    // Every row in list order; the data set only points at them.
    auto rows = std::make_shared<std::vector<const TAgencyRequestPullListRecordType*>>();
    // Reading from the list items and not from rows_ carries a column sort into the printout, as
    // rows_ keeps the order in which the entries were loaded.
    TListItems& items = PullListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) rows->push_back(RowOf(items.GetItem(i)));
    // Ties the lifetime of the pointer vector to the data set, since the base class is given only
    // a raw pointer to it. The base is initialised before the member, so held.get() runs before
    // held is moved from, and the move leaves the vector at the same address.
    struct TPullListData : TExportCircARPullListData {
        TPullListData(std::shared_ptr<std::vector<const TAgencyRequestPullListRecordType*>> held, TConnection* c)
            : TExportCircARPullListData(held.get(), c, "Agency Requests Pull List"), rows(std::move(held))
        {
        }
        std::shared_ptr<std::vector<const TAgencyRequestPullListRecordType*>> rows;
    };
    output->Print(std::make_shared<TPullListData>(rows, Connection), false);
}

void TCircAgencyRequestPullListForm::PullListViewColumnClick(int column)
{
    // The sort state has to be updated first, because PullListViewCompare reads the column and
    // direction from sort_ for each pair.
    sort_.Click(column);
    PullListView->CustomSort([this](const TListItem* a, const TListItem* b) { return PullListViewCompare(a, b); });
}

int TCircAgencyRequestPullListForm::PullListViewCompare(const TListItem* a, const TListItem* b) const
{
    const int column = sort_.Column;
    // The kind decides how two cells are compared. As text "10" would come before "9", so Bib ID
    // (3) and No. to Pull (6) compare as numbers; columns 4 and 5 compare as dates, and the
    // remaining columns, 0 to 2, as text.
    const TColumnKind kind = column == kPullBibIdColumn || column == kPullToPullColumn             ? TColumnKind::Number
                             : column == kPullRequestDateColumn || column == kPullExpirationColumn ? TColumnKind::Date
                                                                                           : TColumnKind::Text;
    return agency_lists::Compare(
        a, b, column, kind,
        [this](const TListItem* item, int c) -> TDateTime {
            // Dates are taken from the row, not from the formatted cell. A detached item counts as
            // 0, and any column other than the request date yields the expiration date, which is
            // enough because only columns 4 and 5 are of the date kind.
            const TAgencyRequestPullListRecordType* row = RowOf(item);
            if (!row) return 0;
            return c == kPullRequestDateColumn ? row->GetRequestDate() : row->GetExpireDate();
        },
        sort_.Descending);
}

// The order matters: FormShow needs the connection to fill the combo box and choose the current
// location, and LoadList needs that choice. The window is already shown when LoadList runs, so it
// is there behind the message for an empty list.
TCircAgencyRequestPullListForm* ShowAgencyRequestPullList(TConnection* connection)
{
    auto* form = Create<TCircAgencyRequestPullListForm>(&Application());
    form->SetConnection(connection);
    form->FormShow();
    form->Show();
    form->LoadList();
    return form;
}

}  // namespace halvex
