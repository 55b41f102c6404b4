#include "client/circ/agency/agency_manage_form.h"

#include "client/circ/agency/agency_request_form.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/halvex_form.h"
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

enum : int {
    kManageLocationColumn = 0, kManageCallNumberColumn, kManageAuthorColumn, kManageTitleColumn, kManageRequestedColumn, kManageSentColumn,
    kManageRequestDateColumn, kManageExpirationColumn,
};

TButton* ManageButton(TComponent* owner, const char* name, const char* caption, int help)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(help);
    return button;
}

std::string AgencyLocationNameOf(TConnection* connection, int number)
{
    return connection ? connection->GetCirculationParameters().GetLocationName(number) : std::to_string(number);
}

// The data set of the rows in list order, holding the list it points at.
class TAgencyManageData : public TExportCircAgencyRequestData {
public:
    TAgencyManageData(std::shared_ptr<std::vector<const IAgencyRequestManageRow*>> rows, TConnection* connection)
        : TExportCircAgencyRequestData(rows.get(), connection, "Agency Requests"), rows_(std::move(rows))
    {
    }

private:
    std::shared_ptr<std::vector<const IAgencyRequestManageRow*>> rows_;
};

}  // namespace

TCircAgencyRequestManageForm::TCircAgencyRequestManageForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircAgencyRequestManageForm");
    SetCaption("Manage Agency Requests");
    SetHelpContext(2300);
    SetMinSize(1016, 631);
    SetPosition(TPosition::poScreenCenter);

    AgencyRequestManagePopupMenu = new TPopupMenu(this);
    AgencyRequestManagePopupMenu->SetName("AgencyRequestManagePopupMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*AgencyRequestManagePopupMenu, this, "WhatsThisMenuItem");
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        AgencyRequestManagePopupMenu->GetItems()->Add(item);
        return item;
    };
    BibRecordMenuItem = entry("BibRecordMenuItem", "Bib Record");
    BibRequestMenuItem = entry("BibRequestMenuItem", "Bib Requests");
    CopyMenyItem = entry("CopyMenyItem", "Copy");
    PrintMenuItem = entry("PrintMenuItem", "Print...");
    SaveMenuItem = entry("SaveMenuItem", "Save...");
    EmailMenuItem = entry("EmailMenuItem", "Email...");
    BibRecordMenuItem->OnClick = [this](TObject* s) { BibRecordMenuItemClick(s); };
    BibRequestMenuItem->OnClick = [this](TObject* s) { BibRequestMenuItemClick(s); };
    CopyMenyItem->OnClick = [this](TObject* s) { CopyMenyItemClick(s); };
    PrintMenuItem->OnClick = [this](TObject*) { OutputActionExecute(cmPrint); };
    SaveMenuItem->OnClick = [this](TObject*) { OutputActionExecute(cmSave); };
    EmailMenuItem->OnClick = [this](TObject*) { OutputActionExecute(cmEmail); };
    SetPopupMenu(AgencyRequestManagePopupMenu);

    LocationLabel = new TLabel(this);
    LocationLabel->SetName("LocationLabel");
    LocationLabel->SetCaption("Locations:");
    LocationListBox = new TListBox(this);
    LocationListBox->SetName("LocationListBox");
    LocationListBox->SetMultiSelect(true);
    LocationListBox->SetExtendedSelect(true);
    LocationListBox->SetHelpContext(2306);
    LocationListBox->SetMinSize(240, 90);
    LocationLabel->SetFocusControl(LocationListBox);
    SelectAllButton = ManageButton(this, "SelectAllButton", "Select All", 2311);
    SelectAllButton->OnClick = [this](TObject* s) { SelectAllButtonClick(s); };

    ManageListView = new TListView(this);
    ManageListView->SetName("ManageListView");
    ManageListView->SetHelpContext(2305);
    ManageListView->SetGridLines(true);
    ManageListView->SetRowSelect(true);
    ManageListView->SetMultiSelect(true);
    ManageListView->SetReadOnly(true);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Requesting Location", 140}, {"Call No.", 110}, {"Author", 150}, {"Title", 220},
             {"No. Requested", 90}, {"No. Sent", 70}, {"Requested Date", 130}, {"Expiration Date", 100}})
        ManageListView->AddColumn(caption, width);
    ManageListView->OnColumnClick = [this](TObject*, int column) { ManageListViewColumnClick(column); };
    ManageListView->OnDblClick = [this](TObject* s) { DetailsButtonClick(s); };

    // Tab goes from the list to Details, Modify and Delete.
    DetailsButton = ManageButton(this, "DetailsButton", "Details", 2301);
    DetailsButton->OnClick = [this](TObject* s) { DetailsButtonClick(s); };
    ModifyButton = ManageButton(this, "ModifyButton", "Modify", 2302);
    ModifyButton->OnClick = [this](TObject* s) { ModifyButtonClick(s); };
    DeleteButton = ManageButton(this, "DeleteButton", "Delete", 2303);
    DeleteButton->OnClick = [this](TObject* s) { DeleteButtonClick(s); };
    RefreshButton = ManageButton(this, "RefreshButton", "Refresh", 2304);
    RefreshButton->OnClick = [this](TObject* s) { RefreshButtonClick(s); };
    CloseButton = ManageButton(this, "CloseButton", "Close", 525);
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    for (TControl* control : std::initializer_list<TControl*>{LocationListBox, SelectAllButton, ManageListView,
                                                              DeleteButton, ModifyButton, DetailsButton,
                                                              RefreshButton, CloseButton})
        control->SetPopupMenu(AgencyRequestManagePopupMenu);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(LocationLabel);
    top.Add(LocationListBox);
    top.Add(SelectAllButton);
    top.AddStretch();
    column.Add(ManageListView, 1);
    auto& buttons = column.AddRow();
    buttons.Add(DetailsButton);
    buttons.Add(ModifyButton);
    buttons.Add(DeleteButton);
    buttons.AddStretch();
    buttons.Add(RefreshButton);
    buttons.Add(CloseButton);

    SetActiveControl(LocationListBox);
    OnClose = [this](TObject*, TCloseAction& action) {
        FreeRows();
        action = TCloseAction::caFree;
    };
}

TCircAgencyRequestManageForm::~TCircAgencyRequestManageForm() = default;

const TAgencyRequestManageRecordType* TCircAgencyRequestManageForm::RowOf(const TListItem* item) const
{
    return item ? static_cast<const TAgencyRequestManageRecordType*>(item->GetData()) : nullptr;
}

std::string TCircAgencyRequestManageForm::LocationName(int number) const { return AgencyLocationNameOf(Connection, number); }

void TCircAgencyRequestManageForm::FreeRows()
{
    TListItems& items = ManageListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetData(nullptr);
    rows_.clear();
}

void TCircAgencyRequestManageForm::FormShow()
{
    locations_ = std::make_unique<TLocationList>(Connection, -1);
    locations_->ListAll(LocationListBox->GetItems());
    const int current = Connection ? Connection->GetCirculationParameters().GetLocation() : -1;
    TStrings& names = LocationListBox->GetItems();
    for (int i = 0; i < names.GetCount(); ++i)
        if (ObjectId(names.GetObject(i)) == current) LocationListBox->SetSelected(i, true);
}

void TCircAgencyRequestManageForm::Refresh()
{
    std::vector<std::string> numbers;
    TStrings& names = LocationListBox->GetItems();
    for (int i = 0; i < names.GetCount(); ++i)
        if (LocationListBox->GetSelected(i)) numbers.push_back(std::to_string(ObjectId(names.GetObject(i))));
    if (numbers.empty()) {
        MessageDlg(kAgencyNoLocationSelected, TMsgDlgType::mtError, mbOK);
        return;
    }
    FreeRows();
    ManageListView->GetItems().Clear();
    TAgencyRequestManager manager(Connection);
    if (!manager.LoadManageList(numbers)) return;
    TListItems& items = ManageListView->GetItems();
    items.BeginUpdate();
    for (const auto& row : manager.GetManageList()) {
        rows_.push_back(std::make_unique<TAgencyRequestManageRecordType>(
            row->GetRequestId(), row->GetBibId(), row->GetRequestingLocation(), row->GetCallNumber(),
            row->GetAuthor(), row->GetTitle(), row->GetNumberRequested(), row->GetNumberSent(),
            row->GetRequestDate(), row->GetExpirationDate()));
        const TAgencyRequestManageRecordType& copy = *rows_.back();
        TListItem* item = items.Add();
        item->SetData(const_cast<TAgencyRequestManageRecordType*>(&copy));
        item->SetCaption(LocationName(copy.GetRequestingLocation()));
        TStrings& cells = item->GetSubItems();
        cells.Add(copy.GetCallNumber());
        cells.Add(copy.GetAuthor());
        cells.Add(copy.GetTitle());
        cells.Add(std::to_string(copy.GetNumberRequested()));
        cells.Add(std::to_string(copy.GetNumberSent()));
        cells.Add(agency_lists::DateAndTime(copy.GetRequestDate()));
        cells.Add(agency_lists::DateOnly(copy.GetExpirationDate()));
    }
    items.EndUpdate();
    if (items.GetCount() > 0) ManageListView->SetSelected(items.GetItem(0));
}

void TCircAgencyRequestManageForm::RefreshButtonClick(TObject*) { Refresh(); }

void TCircAgencyRequestManageForm::ModifyButtonClick(TObject*)
{
    TListItem* item = agency_lists::SingleSelected(*ManageListView);
    if (!item) return;
    const TAgencyRequestManageRecordType row = *RowOf(item);
    TAgencyRequestManager manager(Connection);
    if (manager.CheckPrerequisites(std::to_string(row.GetBibId()))) {
        ShowAgencyRequestWindow(this, Connection, TCircAgencyRequestForm::amChange, std::to_string(row.GetBibId()),
                                LocationName(row.GetRequestingLocation()), row.GetRequestingLocation(),
                                manager.GetItemCount(), row.GetAuthor(), row.GetTitle(), manager.GetISBN(),
                                row.GetNumberRequested(), row.GetExpirationDate(), row.GetRequestId());
    } else {
        MessageDlg(kAgencyNoItemsAttached, TMsgDlgType::mtError, mbOK);
    }
    Refresh();
}

void TCircAgencyRequestManageForm::DeleteButtonClick(TObject*)
{
    const std::vector<TListItem*> selected = agency_lists::SelectedItems(*ManageListView);
    if (selected.empty()) {
        MessageDlg(kAgencyNoSelection, TMsgDlgType::mtError, mbOK);
        return;
    }
    if (MessageDlg(kAgencyConfirmDelete, TMsgDlgType::mtConfirmation, mbOKCancel) == mrOk) {
        std::vector<int> ids;
        for (const TListItem* item : selected) ids.push_back(RowOf(item)->GetRequestId());
        for (int id : ids) TDeleteAgencyRequestManager(Connection).Delete(id);
    }
    Refresh();
}

void TCircAgencyRequestManageForm::DetailsButtonClick(TObject*)
{
    TListItem* item = agency_lists::SingleSelected(*ManageListView);
    if (!item) return;
    const TAgencyRequestManageRecordType& row = *RowOf(item);
    ShowAgencyRequestDetail(Connection, std::make_shared<TAgencyRequestManageRecordType>(row));
}

void TCircAgencyRequestManageForm::SelectAllButtonClick(TObject*) { LocationListBox->SelectAll(); }

void TCircAgencyRequestManageForm::BibRecordMenuItemClick(TObject*)
{
    if (TListItem* item = agency_lists::SingleSelected(*ManageListView))
        agency_lists::ShowBibRecord(Connection, RowOf(item)->GetBibId());
}

void TCircAgencyRequestManageForm::BibRequestMenuItemClick(TObject*)
{
    if (TListItem* item = agency_lists::SingleSelected(*ManageListView))
        agency_lists::ShowBibRequestsOf(Connection, RowOf(item)->GetBibId());
}

void TCircAgencyRequestManageForm::CopyMenyItemClick(TObject*)
{
    agency_lists::CopySelected(*ManageListView, [this](const TListItem* item) {
        const TAgencyRequestManageRecordType& row = *RowOf(item);
        return LocationName(row.GetRequestingLocation()) + " " + row.GetCallNumber() + " " + row.GetAuthor() + " " +
               row.GetTitle() + " " + std::to_string(row.GetNumberRequested()) + " " +
               std::to_string(row.GetNumberSent()) + " " + agency_lists::CopiedDate(row.GetRequestDate()) + " " +
               agency_lists::CopiedDate(row.GetExpirationDate());
    });
}

void TCircAgencyRequestManageForm::OutputActionExecute(int command)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    auto rows = std::make_shared<std::vector<const IAgencyRequestManageRow*>>();
    TListItems& items = ManageListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) rows->push_back(RowOf(items.GetItem(i)));
    output->Output(command, std::make_shared<TAgencyManageData>(rows, Connection));
}

void TCircAgencyRequestManageForm::ManageListViewColumnClick(int column)
{
    sort_.Click(column);
    ManageListView->CustomSort([this](const TListItem* a, const TListItem* b) { return ManageListViewCompare(a, b); });
}

int TCircAgencyRequestManageForm::ManageListViewCompare(const TListItem* a, const TListItem* b) const
{
    const int column = sort_.Column;
    const TColumnKind kind = column == kManageRequestedColumn || column == kManageSentColumn              ? TColumnKind::Number
                             : column == kManageRequestDateColumn || column == kManageExpirationColumn ? TColumnKind::Date
                                                                                           : TColumnKind::Text;
    return agency_lists::Compare(
        a, b, column, kind,
        [this](const TListItem* item, int c) -> TDateTime {
            const TAgencyRequestManageRecordType* row = RowOf(item);
            if (!row) return 0;
            return c == kManageRequestDateColumn ? row->GetRequestDate() : row->GetExpirationDate();
        },
        sort_.Descending);
}

TCircAgencyRequestManageForm* ShowAgencyRequestManage(TConnection* connection)
{
    auto* form = Create<TCircAgencyRequestManageForm>(&Application());
    form->SetConnection(connection);
    form->FormShow();
    form->Show();
    form->Refresh();
    return form;
}

// --- the detail window ----------------------------------------------------------------

TCircAgencyRequestDetailForm::TCircAgencyRequestDetailForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircAgencyRequestDetailForm");
    SetCaption("Agency Request Detail");
    SetHelpContext(2310);
    SetMinSize(910, 666);
    SetPosition(TPosition::poScreenCenter);
    auto* popup = new TPopupMenu(this);
    popup->SetName("WhatsThisPopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    SetPopupMenu(popup);

    DetailsView = new TListView(this);
    DetailsView->SetName("DetailsView");
    DetailsView->SetShowColumnHeaders(false);
    DetailsView->SetReadOnly(true);
    DetailsView->AddColumn("Space", 12);
    DetailsView->AddColumn("Label", 220);
    DetailsView->AddColumn("Data", 560);
    DetailGridListLabel = new TLabel(this);
    DetailGridListLabel->SetName("DetailGridListLabel");
    DetailGridListLabel->SetCaption("Items that Satisfy the Request");
    DetailGridList = new TListView(this);
    DetailGridList->SetName("DetailGridList");
    DetailGridList->SetGridLines(true);
    DetailGridList->SetRowSelect(true);
    DetailGridList->SetReadOnly(true);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Item Call Number", 160}, {"Barcode", 140}, {"Owning Location", 180}, {"Date Sent", 150},
             {"State", 200}})
        DetailGridList->AddColumn(caption, width);
    DetailGridListLabel->SetFocusControl(DetailGridList);
    CloseButton = ManageButton(this, "CloseButton", "Close", 2112);
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    SetActiveControl(DetailGridList);
    for (TControl* control : std::initializer_list<TControl*>{DetailsView, DetailGridList, CloseButton})
        control->SetPopupMenu(popup);

    auto& column = SetColumnLayout();
    column.Add(DetailsView, 1);
    column.Add(DetailGridListLabel);
    column.Add(DetailGridList, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

std::string TCircAgencyRequestDetailForm::LocationName(int number) const { return AgencyLocationNameOf(Connection, number); }

void TCircAgencyRequestDetailForm::LoadDetail()
{
    if (!row_) return;
    TAgencyRequestManager manager(Connection);
    if (!manager.LoadDetail(Connection, row_->GetRequestId())) return;
    TListItems& lines = DetailsView->GetItems();
    lines.Clear();
    const std::pair<const char*, std::string> values[] = {
        {"Author:", row_->GetAuthor()},
        {"Title:", row_->GetTitle()},
        {"Call Number:", row_->GetCallNumber()},
        {"Bib ID:", std::to_string(row_->GetBibId())},
        {"Requesting Location:", LocationName(row_->GetRequestingLocation())},
        {"Requested Date:", agency_lists::DateAndTime(row_->GetRequestDate())},
        {"Expiration Date:", agency_lists::DateOnly(row_->GetExpirationDate())},
        {"Number of Items Still Needed:", std::to_string(row_->GetNumberRequested() - row_->GetNumberSent())},
        {"Number of Items Already Sent:", std::to_string(row_->GetNumberSent())},
    };
    for (const auto& [label, value] : values) {
        TListItem* line = lines.Add();
        line->SetCaption("");
        line->GetSubItems().Add(label);
        line->GetSubItems().Add(value);
    }
    TListItems& items = DetailGridList->GetItems();
    items.Clear();
    for (const auto& entry : manager.GetDetail()) {
        const TAgencyRequestDetailRecordType copy(*entry);
        TListItem* item = items.Add();
        item->SetCaption(copy.GetCallNumber());
        TStrings& cells = item->GetSubItems();
        cells.Add(copy.GetBarcode());
        cells.Add(LocationName(copy.GetOwningLocation()));
        cells.Add(agency_lists::DateAndTime(copy.GetDateSent()));
        switch (copy.GetState()) {
        case 0: cells.Add(std::string("Pending -") + " (" + LocationName(copy.GetPendingLocation()) + ")"); break;
        case 1: cells.Add("In Transit"); break;
        case 2: cells.Add("Satisfying"); break;
        default: cells.Add(""); break;
        }
    }
    if (items.GetCount() > 0) DetailGridList->SetSelected(items.GetItem(0));
}

TCircAgencyRequestDetailForm* ShowAgencyRequestDetail(TConnection* connection,
                                                      std::shared_ptr<IAgencyRequestManageRecordType> row)
{
    auto* form = Create<TCircAgencyRequestDetailForm>(&Application());
    form->SetConnection(connection);
    form->SetRow(std::move(row));
    form->Show();
    form->LoadDetail();
    return form;
}

}  // namespace halvex
