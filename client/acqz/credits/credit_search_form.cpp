#include "client/acqz/credits/credit_search_form.h"

#include <algorithm>
#include <initializer_list>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/credits/credit_form.h"
#include "client/acqz/credits/credit_records.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int32_t kCsStatusesParameter = 10017;

TCheckBox* CsCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

TDateTimePicker* CsPicker(TComponent* owner, const char* name)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetDate(Date());
    picker->SetEnabled(false);
    return picker;
}

TListBox* CsList(TComponent* owner, const char* name)
{
    auto* list = new TListBox(owner);
    list->SetName(name);
    list->SetMultiSelect(true);
    list->SetEnabled(false);
    list->SetMinSize(160, 80);
    return list;
}

int CsCompareTexts(const std::string& a, const std::string& b) { return a < b ? -1 : b < a ? 1 : 0; }

}  // namespace

TCreditSearchForm::TCreditSearchForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CreditSearchForm");
    SetCaption("Credit Search");
    FiltersGroup = new TGroupBox(this);
    FiltersGroup->SetName("FiltersGroup");
    FiltersGroup->SetCaption("Filters");
    CreditIdEdit = new TEdit(this);
    CreditIdEdit->SetName("CreditIdEdit");
    OrderNumberEdit = new TEdit(this);
    OrderNumberEdit->SetName("OrderNumberEdit");
    StatusCheckBox = CsCheck(this, "StatusCheckBox", "Credit Status");
    StatusListBox = CsList(this, "StatusListBox");
    VendorCheckBox = CsCheck(this, "VendorCheckBox", "Vendor");
    VendorListBox = CsList(this, "VendorListBox");
    CreateDateCheckBox = CsCheck(this, "CreateDateCheckBox", "Create Date");
    CreateStartPicker = CsPicker(this, "CreateStartPicker");
    CreateStopPicker = CsPicker(this, "CreateStopPicker");
    ExpirationDateCheckBox = CsCheck(this, "ExpirationDateCheckBox", "Expiration Date");
    ExpirationStartPicker = CsPicker(this, "ExpirationStartPicker");
    ExpirationStopPicker = CsPicker(this, "ExpirationStopPicker");
    StatusCheckBox->OnClick = [this](TObject*) {
        if (Filters) Filters->SetUseStatuses(StatusCheckBox->GetChecked());
        LoadStatusList();
        StatusListBox->SetEnabled(StatusCheckBox->GetChecked());
    };
    VendorCheckBox->OnClick = [this](TObject*) {
        if (Filters) Filters->SetUseVendors(VendorCheckBox->GetChecked());
        LoadVendorList();
        VendorListBox->SetEnabled(VendorCheckBox->GetChecked());
    };
    CreateDateCheckBox->OnClick = [this](TObject*) {
        CreateStartPicker->SetEnabled(CreateDateCheckBox->GetChecked());
        CreateStopPicker->SetEnabled(CreateDateCheckBox->GetChecked());
    };
    ExpirationDateCheckBox->OnClick = [this](TObject*) {
        ExpirationStartPicker->SetEnabled(ExpirationDateCheckBox->GetChecked());
        ExpirationStopPicker->SetEnabled(ExpirationDateCheckBox->GetChecked());
    };
    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](TObject*) { SearchButtonClick(); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    {
        auto& grid = FiltersGroup->SetGridLayout();
        TLabel* idLabel = acq_controls::Label(this, "CreditIdLabel", "Credit ID:");
        idLabel->SetFocusControl(CreditIdEdit);
        TLabel* orderLabel = acq_controls::Label(this, "OrderNumberLabel", "Order Number:");
        orderLabel->SetFocusControl(OrderNumberEdit);
        grid.Add(idLabel, 0, 0);
        grid.Add(CreditIdEdit, 0, 1);
        grid.Add(orderLabel, 0, 2);
        grid.Add(OrderNumberEdit, 0, 3);
        grid.Add(StatusCheckBox, 1, 0, 1, 2);
        grid.Add(VendorCheckBox, 1, 2, 1, 2);
        grid.Add(StatusListBox, 2, 0, 1, 2);
        grid.Add(VendorListBox, 2, 2, 1, 2);
        grid.Add(CreateDateCheckBox, 3, 0, 1, 2);
        grid.Add(ExpirationDateCheckBox, 3, 2, 1, 2);
        grid.Add(acq_controls::Label(this, "CreateStartLabel", "Start Date"), 4, 0);
        grid.Add(CreateStartPicker, 4, 1);
        grid.Add(acq_controls::Label(this, "ExpirationStartLabel", "Start Date"), 4, 2);
        grid.Add(ExpirationStartPicker, 4, 3);
        grid.Add(acq_controls::Label(this, "CreateStopLabel", "Stop Date"), 5, 0);
        grid.Add(CreateStopPicker, 5, 1);
        grid.Add(acq_controls::Label(this, "ExpirationStopLabel", "Stop Date"), 5, 2);
        grid.Add(ExpirationStopPicker, 5, 3);
        grid.SetColumnStretch(1, 1);
        grid.SetColumnStretch(3, 1);
    }
    CreditTree = new TStringTree(this);
    CreditTree->SetName("CreditTree");
    CreditTree->SetRowSelect(true);
    CreditTree->SetMinSize(420, 140);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Credit ID", 110}, {"Type", 100}, {"Vendor", 160}, {"Status", 100}})
        CreditTree->AddColumn(caption, width);
    CreditTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int index = node ? node->Index() : -1;
        text = index >= 0 && index < static_cast<int>(Rows.size()) ? CellText(*Rows[static_cast<size_t>(index)], column)
                                                                  : std::string();
    };
    CreditTree->OnHeaderClick = [this](TObject*, int column) { SortByColumn(column); };
    CreditTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        if (node && !CreditTree->GetSelected(node)) CreditTree->SetSelected(node, true);
        ShowDetails();
    };
    CreditTree->OnDblClick = [this](TObject*) { OpenSelected(); };
    // In the list Enter opens the credit instead of searching again.
    CreditTree->OnEnter = [this](TObject*) {
        SearchButton->SetDefault(false);
        if (!CreditTree->GetFocusedNode() && !Rows.empty()) {
            TVirtualNode* first = CreditTree->GetFirst();
            CreditTree->SetFocusedNode(first);
        }
    };
    CreditTree->OnExit = [this](TObject*) { SearchButton->SetDefault(true); };
    CreditTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return && SelectedCredit()) {
            key = 0;
            OpenSelected();
        }
    };
    CreditDetailsView = new TListView(this);
    CreditDetailsView->SetName("CreditDetailsView");
    CreditDetailsView->SetReadOnly(true);
    CreditDetailsView->SetShowColumnHeaders(false);
    CreditDetailsView->SetTabStop(false);
    CreditDetailsView->AddColumn("", 1);
    CreditDetailsView->AddColumn("", 150);
    CreditDetailsView->AddColumn("", 200);
    CreditDetailsView->SetMinSize(240, 140);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(FiltersGroup, 1);
    auto& buttons = top.AddColumn();
    buttons.Add(SearchButton);
    buttons.Add(CloseButton);
    buttons.AddStretch();
    auto& results = column.AddRow();
    results.Add(CreditTree, 3);
    results.Add(CreditDetailsView, 2);
    SetMinSize(720, 480);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TCreditSearchForm::~TCreditSearchForm() = default;

void TCreditSearchForm::RegisterWindow()
{
    RegisterWindowFactory("TCreditSearchForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return OpenSearch(request.Connection);
    });
}

TCreditSearchForm* TCreditSearchForm::OpenSearch(TConnection* connection)
{
    if (auto* open = dynamic_cast<TCreditSearchForm*>(FindFormByClass("TCreditSearchForm"))) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* form = Create<TCreditSearchForm>(&Application());
    if (connection) form->SetConnection(connection);
    form->Show();
    form->CreditIdEdit->SetFocus();
    return form;
}

void TCreditSearchForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    FormCreate();
}

void TCreditSearchForm::FormCreate()
{
    TConnection* connection = GetConnection();
    const int32_t institution = connection ? connection->GetCirculationParameters().GetInstitution() : -1;
    Vendors = connection ? TVendorManagerFactory::GetManager(connection)->GetVendors()
                         : TStdTypedListFactory::CreateList<IVendor>();
    for (TDateTimePicker* picker : {CreateStartPicker, CreateStopPicker, ExpirationStartPicker, ExpirationStopPicker})
        picker->SetDate(Date());
    Statuses = std::make_unique<TAcqzStatuses>(connection, institution, kCsStatusesParameter);
    LoadStatusList();
    Filters = TCreditSearchFiltersManager::Create(connection);
    FiscalYears = std::make_unique<TFiscalYearManager>(connection);
    AccountManager = TAcqzAccountFiscalYearFactory::GetManager();
    VendorListBox->Clear();
}

void TCreditSearchForm::LoadStatusList()
{
    StatusListBox->Clear();
    if (Statuses) Statuses->ListStatuses(StatusListBox->GetItems());
}

void TCreditSearchForm::LoadVendorList()
{
    VendorListBox->Clear();
    TConnection* connection = GetConnection();
    if (!connection) return;
    // The vendor column keeps naming every vendor; the list offers these.
    IListPtr offered;
    if (TAcqSuperUserFlag::IsSet(connection))
        offered = TVendorAppendInstitution::GetVendors(connection);
    else
        offered = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(
            connection->GetCirculationParameters().GetInstitution());
    ForEach(offered->BeginIterator(), offered->EndIterator(),
            std::make_shared<TVendorLoader>(VendorListBox->GetItems()));
}

std::string TCreditSearchForm::VendorName(int32_t vendorId) const
{
    for (int i = 0; Vendors && vendorId != -1 && i < Vendors->Count(); ++i)
        if (const auto vendor = Supports<IVendor>(Vendors->GetItem(i)); vendor && vendor->GetId() == vendorId)
            return vendor->GetName();
    return {};
}

std::string TCreditSearchForm::CellText(const TXarRecAcqzCredit& credit, int column) const
{
    switch (column) {
    case 0: return credit.CreditNumber;
    case 1: return CreditTypeName(credit.CreditType, false);
    case 2: return VendorName(credit.VendorId);
    case 3: return Statuses ? Statuses->FindStatus(credit.StatusId).Name : std::string();
    default: return {};
    }
}

int TCreditSearchForm::CompareCredits(const TXarRecAcqzCredit& a, const TXarRecAcqzCredit& b, int column) const
{
    if (column == 3) return a.StatusId < b.StatusId ? -1 : a.StatusId > b.StatusId ? 1 : 0;
    return CsCompareTexts(CellText(a, column), CellText(b, column));
}

void TCreditSearchForm::SortByColumn(int column)
{
    if (column < 0 || column > 3) return;
    SortAscending = column == SortColumn ? !SortAscending : true;
    SortColumn = column;
    std::stable_sort(Rows.begin(), Rows.end(), [this, column](const TXarRecAcqzCredit* a, const TXarRecAcqzCredit* b) {
        const int order = CompareCredits(*a, *b, column);
        return SortAscending ? order < 0 : order > 0;
    });
    CreditTree->Clear();
    CreditTree->SetRootNodeCount(static_cast<int>(Rows.size()));
    CreditDetailsView->Clear();
}

const TXarRecAcqzCredit* TCreditSearchForm::SelectedCredit() const
{
    TVirtualNode* node = CreditTree->GetFocusedNode();
    if (!node || node->Index() < 0 || node->Index() >= static_cast<int>(Rows.size())) return nullptr;
    return Rows[static_cast<size_t>(node->Index())];
}

void TCreditSearchForm::SearchButtonClick()
{
    const auto selectedIds = [](TListBox* list) {
        std::vector<int32_t> ids;
        for (int i = 0; i < list->GetItems().GetCount(); ++i)
            if (list->GetSelected(i)) ids.push_back(ObjectId(list->GetItems().GetObject(i)));
        return ids;
    };
    std::vector<int32_t> statusIds;
    for (int i = 0; i < StatusListBox->GetItems().GetCount(); ++i)
        if (StatusListBox->GetSelected(i))
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(StatusListBox->GetItems().GetObject(i));
                status && status->Id != -1)
                statusIds.push_back(status->Id);
    const std::vector<int32_t> vendorIds = selectedIds(VendorListBox);
    const bool useStatuses = StatusCheckBox->GetChecked() && !statusIds.empty();
    const bool useVendors = VendorCheckBox->GetChecked() && !vendorIds.empty();
    if (CreditIdEdit->GetText().empty() && OrderNumberEdit->GetText().empty() && !useStatuses && !useVendors &&
        !CreateDateCheckBox->GetChecked() && !ExpirationDateCheckBox->GetChecked()) {
        MessageDlg("Please select search criteria.", TMsgDlgType::mtError, mbOK);
        return;
    }
    const auto reversed = [](TDateTimePicker* start, TDateTimePicker* stop) {
        return static_cast<int64_t>(stop->GetDate()) < static_cast<int64_t>(start->GetDate());
    };
    if ((CreateDateCheckBox->GetChecked() && reversed(CreateStartPicker, CreateStopPicker)) ||
        (ExpirationDateCheckBox->GetChecked() && reversed(ExpirationStartPicker, ExpirationStopPicker))) {
        MessageDlg("The start date occurs after the stop date.", TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!Filters) return;
    Filters->SetCreditNumber(CreditIdEdit->GetText());
    Filters->SetOrderNumber(OrderNumberEdit->GetText());
    Filters->SetUseStatuses(useStatuses);
    Filters->SetStatusIds(useStatuses ? statusIds : std::vector<int32_t>{});
    Filters->SetUseVendors(useVendors);
    Filters->SetVendorIds(useVendors ? vendorIds : std::vector<int32_t>{});
    const auto day = [](TDateTimePicker* picker) { return static_cast<TDateTime>(static_cast<int64_t>(picker->GetDate())); };
    Filters->SetUseCreateDate(CreateDateCheckBox->GetChecked());
    Filters->SetCreateStart(CreateDateCheckBox->GetChecked() ? day(CreateStartPicker) : 0);
    Filters->SetCreateStop(CreateDateCheckBox->GetChecked() ? day(CreateStopPicker) : 0);
    Filters->SetUseExpirationDate(ExpirationDateCheckBox->GetChecked());
    Filters->SetExpirationStart(ExpirationDateCheckBox->GetChecked() ? day(ExpirationStartPicker) : 0);
    Filters->SetExpirationStop(ExpirationDateCheckBox->GetChecked() ? day(ExpirationStopPicker) : 0);
    Rows.clear();
    CreditTree->Clear();
    CreditDetailsView->Clear();
    if (!Filters->Search()) {
        MessageDlg("No records found.", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    for (const auto& credit : Filters->GetResults()) Rows.push_back(credit.get());
    if (SortColumn >= 0) {
        SortAscending = !SortAscending;  // SortByColumn turns it back
        SortByColumn(SortColumn);
    } else {
        CreditTree->SetRootNodeCount(static_cast<int>(Rows.size()));
    }
    CreditTree->SetFocus();
}

void TCreditSearchForm::ShowDetails()
{
    CreditDetailsView->Clear();
    const TXarRecAcqzCredit* credit = SelectedCredit();
    if (!credit) return;
    const auto add = [this](const std::string& label, const std::string& value) {
        TListItem* item = CreditDetailsView->GetItems().Add();
        item->SetCaption("");
        item->GetSubItems().Add(label);
        item->GetSubItems().Add(value);
    };
    const std::string code = credit->Amount->GetCurrencyCode();
    if (TDecimalAmount{} < credit->Amount->GetValue()) add("Currency: ", code);
    std::string amount = credit->Amount->GetValue().Rescaled(2).ToString();
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (controller->FindFormat(code)) amount = controller->FormatAmount(code, credit->Amount->GetValue().Rescaled(4).Digits);
    add("Amount: ", amount);
    if (credit->FiscalYearId > 0 && FiscalYears) add("Fiscal Year: ", FiscalYears->GetFiscalYearName(credit->FiscalYearId));
    if (credit->AccountId > 0 && AccountManager) {
        const IAccountPtr account = AccountManager->FindAccount(credit->FiscalYearId, credit->AccountId, GetConnection());
        add("Account: ", account ? account->GetName() : std::string());
    }
    if (credit->CreateDate != 0) add("Create Date: ", FormatDateTime("ddddd", credit->CreateDate));
    if (credit->ModifyDate != 0) add("Last Modified Date: ", FormatDateTime("ddddd", credit->ModifyDate));
    if (credit->ExpirationDate != 0) add("Expiration Date: ", FormatDateTime("ddddd", credit->ExpirationDate));
    if (!credit->PONumber.empty()) add("Order Number: ", credit->PONumber);
    if (credit->POLineNumber > 0) add("Order Line Number: ", std::to_string(credit->POLineNumber));
}

void TCreditSearchForm::OpenSelected()
{
    const TXarRecAcqzCredit* credit = SelectedCredit();
    if (!credit || !GetConnection()) return;
    const int mode = credit->StatusId == 9 || credit->StatusId == 5 ? TAcqzCreditForm::kView : TAcqzCreditForm::kUpdate;
    const std::string number = credit->CreditNumber;
    const int32_t type = credit->CreditType;
    TAcqzCreditForm::FindOrCreate(GetConnection())->OpenCredit(number, mode, type);
}

}  // namespace halvex
