#include "client/acqz/vendor_edit_form.h"

#include <algorithm>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/cust_acct_fund_summary.h"
#include "client/acqz/customer_account_rules.h"
#include "client/acqz/edifact/configure_edifact_form.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_copy.h"
#include "client/acqz/vendor_types.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/whats_this.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/vendor_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

std::shared_ptr<IVendorBindingNames>& BindingNames()
{
    static std::shared_ptr<IVendorBindingNames> names;
    return names;
}

std::shared_ptr<IVendorBindingCodes>& BindingCodes()
{
    static std::shared_ptr<IVendorBindingCodes> codes;
    return codes;
}

constexpr int kNewVendorHelpContext = 3168;
// Address tab to address type.
constexpr int32_t kTabAddressType[6] = {vaOrder, vaClaim, vaPayment, vaReturns, vaOther, vaDefault};
const char* const kAgencyCodes[4] = {"9", "31B", "91", "92"};

std::string Trim(const std::string& text) { return TStringWizard::TrimSpaces(text); }

TEdit* NewEdit(TComponent* owner, const char* name, int maxLength = 0)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

// An up-down edit of 0 to max: a whole number typed, or stepped by Up and
// Down within the range.
TOvelNumericEdit* NewCountEdit(TComponent* owner, const char* name, int max)
{
    auto* edit = new TOvelNumericEdit(owner);
    edit->SetName(name);
    edit->SetDecimalDigits(0);
    edit->SetPrecision(max > 99 ? 3 : 2);
    edit->SetMaxValue(TDecimalAmount{max, 0});
    edit->SetValue(TDecimalAmount{0, 0});
    edit->OnKeyDown = [edit, max](TObject*, TKey& key, TShiftState shift) {
        if ((key != vk::Up && key != vk::Down) || shift || edit->GetReadOnly()) return;
        int64_t value = 0;
        try {
            value = edit->GetAsInteger();
        } catch (const std::exception&) {
        }
        value = std::clamp<int64_t>(value + (key == vk::Up ? 1 : -1), 0, max);
        edit->SetValue(TDecimalAmount{value, 0});
        edit->SelectAll();
        key = 0;
    };
    return edit;
}

// An absent (negative) count shows 0.
void ShowCount(TOvelNumericEdit* edit, int32_t value) { edit->SetValue(TDecimalAmount{std::max(value, 0), 0}); }

// Raises on a value beyond the whole numbers the record holds.
int32_t ReadCount(TOvelNumericEdit* edit) { return edit->GetAsInteger(); }

TOvelPercentEdit* NewPercentEdit(TComponent* owner, const char* name, int max, int decimals = 2)
{
    auto* edit = new TOvelPercentEdit(owner);
    edit->SetName(name);
    edit->SetMaxValue(TDecimalAmount{max, 0});
    edit->SetPrecision(3);
    edit->SetDecimalDigits(decimals);
    return edit;
}

// The currency amount of a unit (ten-thousandths); 0 for none.
TCurrencyAmount TenThousandths(const TCurrencyUnit* amount)
{
    return amount ? amount->GetValue().Rescaled(CurrencyAmountScale).Digits : 0;
}

std::unique_ptr<TCurrencyUnit> UnitOf(TCurrencyAmount value, const std::string& code)
{
    auto unit = TCurrencyUnit::CreateFrom(nullptr);
    unit->SetValue(TDecimalAmount{value, CurrencyAmountScale}.Normalized());
    unit->SetCurrencyCode(code);
    return unit;
}

TCheckBox* NewCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

TComboBox* NewCombo(TComponent* owner, const char* name, const std::vector<std::string>& items)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const std::string& item : items) combo->GetItems().Add(item);
    return combo;
}

TListView* NewList(TComponent* owner, const char* name, const std::vector<std::string>& columns)
{
    auto* list = new TListView(owner);
    list->SetName(name);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    for (const std::string& column : columns) list->AddColumn(column, columns.size() == 1 ? 200 : 90);
    return list;
}

TTabSheet* NewPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption)
{
    auto* page = new TTabSheet(owner);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(pages);
    return page;
}

TGroupBox* NewGroup(TComponent* owner, const char* caption)
{
    auto* group = new TGroupBox(owner);
    group->SetCaption(caption);
    return group;
}

// The percent edit's value, kept at its maximum.
TDecimalAmount ReadPercent(TOvelPercentEdit* edit)
{
    TDecimalAmount value = edit->GetValue();
    if (edit->GetMaxValue().Digits != 0 && edit->GetMaxValue() < value) value = edit->GetMaxValue();
    return value;
}

std::string CurrencyCodeOr(const std::string& code)
{
    if (!code.empty()) return code;
    const TCurrencyController* controller = GetSharedCurrencyController();
    return controller ? controller->GetDefaultCurrency() : std::string();
}

void SetListRow(TListItem* item, const std::vector<std::string>& texts)
{
    item->SetCaption(texts.empty() ? std::string() : texts[0]);
    item->GetSubItems().Clear();
    for (size_t i = 1; i < texts.size(); ++i) item->GetSubItems().Add(texts[i]);
}

void FillList(TListView* list, const std::vector<std::vector<std::string>>& rows, int select)
{
    list->GetItems().Clear();
    for (const auto& row : rows) SetListRow(list->GetItems().Add(), row);
    if (select >= static_cast<int>(rows.size())) select = static_cast<int>(rows.size()) - 1;
    list->SetItemIndex(select);
}

}  // namespace

void SetVendorBindingNames(std::shared_ptr<IVendorBindingNames> names) { BindingNames() = std::move(names); }

void SetVendorBindingCodes(std::shared_ptr<IVendorBindingCodes> codes) { BindingCodes() = std::move(codes); }

TVendorEditForm::TVendorEditForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("VendorEditForm");
    SetCaption("Edit Vendor");
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    ViewVendorCaption = new TMessageString(this, "ViewVendorCaption", "View Vendor - ID");
    NewVendorCaption = new TMessageString(this, "NewVendorCaption", "Create New Vendor");
    EditVendorCaption = new TMessageString(this, "EditVendorCaption", "Edit Vendor - ID");
    CloseQueryMessage = new TMessageString(
        this, "CloseQueryMessage", "Closing the window will discard any changes.  Are you sure you want to close?");
    AddressStrings = {new TMessageString(this, "OrderAddressString", "Order Address"),
                      new TMessageString(this, "ClaimAddressString", "Claim Address"),
                      new TMessageString(this, "PaymentAddressString", "Payment Address"),
                      new TMessageString(this, "ReturnsAddressString", "Returns Address"),
                      new TMessageString(this, "OtherAddressString", "Other Address"),
                      new TMessageString(this, "DefaultAddressString", "Default Address")};
    ConfirmDeleteVendor = new TMessageString(
        this, "ConfirmDeleteVendor",
        "Vendors in use may only be deactivated, not deleted.  Are you sure you want to delete this vendor?");
    VendorNameNeeded = new TMessageString(this, "VendorNameNeeded", "You must enter a vendor name.");
    EDIFACTVendor = new TMessageString(this, "EDIFACTVendor", "EDIFACT Vendors must be configured");
    NoCustomerAccounts =
        new TMessageString(this, "NoCustomerAccounts", "Contract vendors must have customer accounts");
    EDIFACTNoAccounts = new TMessageString(this, "EDIFACTNoAccounts", "EDIFACT vendors must have customer accounts");
    InvalidAccountID = new TMessageString(this, "InvalidAccountID", "Invalid Account ID");
    InvalidAccountName = new TMessageString(this, "InvalidAccountName", "Invalid Account Name");
    SaveAccount = new TMessageString(
        this, "SaveAccount", "The current account data is not saved. Do you wish to save before continuing?");
    NotUnique = new TMessageString(this, "NotUnique", "Customer Account Name or ID already exists.");
    NoSummaryData =
        new TMessageString(this, "NoSummaryData", "No account summary data for this customer account");
    PasswordConfirmation =
        new TMessageString(this, "PasswordConfirmation", "Password and confirm password do not match.");

    vendorTypes_ = LoadVendorTypes();
    messages_ = ui::Create<TMsgDispForm>(this);

    Pages = new TPageControl(this);
    Pages->SetName("Pages");
    BuildContactPage();
    BuildAcquisitionsPage();
    BuildEdifactPage();
    BuildNotesPage();
    BuildAccountPage();
    BuildRenewalPage();
    BuildQelPage();

    ActiveCheckBox = NewCheck(this, "ActiveCheckBox", "Active");
    CreateMultipleCheckBox = NewCheck(this, "CreateMultipleCheckBox", "Create Multiple Vendor Records");
    EditButton = acq_controls::Button(this, "EditButton", "Edit", [this] { EditButtonClick(); });
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", [this] { SaveButtonClick(); });
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete", [this] { DeleteButtonClick(); });
    CopyButton = acq_controls::Button(this, "CopyButton", "Copy", [this] { CopyButtonClick(); });
    CloseButton = acq_controls::Button(this, "CloseButton", "Close", [this] { Close(); });

    auto& column = SetColumnLayout();
    column.Add(Pages, 1);
    auto& bottom = column.AddRow();
    bottom.Add(ActiveCheckBox);
    bottom.Add(CreateMultipleCheckBox);
    bottom.AddStretch();
    for (TButton* button : {EditButton, SaveButton, DeleteButton, CopyButton, CloseButton}) bottom.Add(button);
    Pages->SetActivePage(ContactInfoPage);

    // The pop-up of every control: context help and the account management
    // window (one at a time; it says so while it is not there).
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    AddWhatsThisItem(*PopupMenu, this, "WhatsThisMenuItem");
    AccountManagementMenuItem = new TMenuItem(this);
    AccountManagementMenuItem->SetName("AccountManagementMenuItem");
    AccountManagementMenuItem->SetCaption("Account Management");
    AccountManagementMenuItem->OnClick = [this](TObject*) {
        TWindowRequest request;
        request.ClassName = "TAcqzAcctSumForm";
        request.Pattern = 'S';
        request.Connection = Connection;
        OpenModuleWindow(request);
    };
    PopupMenu->GetItems()->Add(AccountManagementMenuItem);
    SetPopupMenu(PopupMenu);

    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // Ctrl+Tab and Ctrl+Shift+Tab page through the window's pages.
        if (key == vk::Tab && (shift & ssCtrl)) {
            Pages->SelectNextPage(!(shift & ssShift));
            FocusPage();
            key = 0;
        }
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (editable_ && manager_ && manager_->GetState() != rsClosed)
            canClose = MessageDlg(Message(CloseQueryMessage), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        if (canClose && manager_ && manager_->GetState() == rsLocked) manager_->UnlockRecord();
    };
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(760);
    SetHeight(600);
}

TVendorEditForm::~TVendorEditForm() = default;

void TVendorEditForm::FocusPage()
{
    const TTabSheet* page = Pages->GetActivePage();
    const std::pair<const TTabSheet*, TControl*> first[] = {
        {ContactInfoPage, PrimaryNameEdit},       {AcquisitionsInfoPage, ClaimTransmissionCombo},
        {EdifactPage, VendorTypeCombo},           {NotesPage, NotesList},
        {CustomerAccountPage, CustomerAccountsTree}, {RenewalPage, RenewalAlertEdit},
        {QelPage, BindingRateTree}};
    for (const auto& [sheet, control] : first)
        if (sheet == page && control->CanFocus()) control->SetFocus();
}

std::string TVendorEditForm::Message(TMessageString* text) const { return GetFormMessage(this, text); }

void TVendorEditForm::BuildContactPage()
{
    ContactInfoPage = NewPage(this, Pages, "ContactInfoPage", "Contact Info");
    // Laid out in a grid so that Tab goes from the primary name straight to
    // the address: controls join the tab chain in the order they are placed.
    auto& page = ContactInfoPage->SetGridLayout();
    TGroupBox* nameGroup = NewGroup(this, "Name");
    page.Add(nameGroup, 0, 0);
    PrimaryNameEdit = NewEdit(this, "PrimaryNameEdit", 100);
    auto& names = nameGroup->SetFormLayout();
    names.AddRow(acq_controls::Label(this, "", "Primary:", PrimaryNameEdit), PrimaryNameEdit);

    const std::pair<const char*, int> fields[12] = {{"Contact:", 100},       {"Email:", 100},   {"Address:", 200},
                                                    {"", 200},               {"", 1000},        {"City:", 100},
                                                    {"County/parish:", 100}, {"State/province:", 100},
                                                    {"Postal/zip:", 30},     {"Country:", 100}, {"Telephone:", 50},
                                                    {"Fax:", 50}};
    auto& address = page.AddRow(3, 0).AddForm();
    for (int i = 0; i < 12; ++i) {
        TEdit* edit = NewEdit(this, ("AddressEdit" + std::to_string(i + 1)).c_str(), fields[i].second);
        AddressEdits.push_back(edit);
        address.AddRow(acq_controls::Label(this, "", fields[i].first, edit), edit);
    }

    AlternatesList = NewList(this, "AlternatesList", {"Name"});
    AlternatesList->SetMinSize(0, 70);
    AlternateEdit = NewEdit(this, "AlternateEdit", 100);
    NameNewButton = acq_controls::Button(this, "NameNewButton", "New", [this] { NameNewClick(); });
    NameDeleteButton = acq_controls::Button(this, "NameDeleteButton", "Delete", [this] { NameDeleteClick(); });
    NameSaveButton = acq_controls::Button(this, "NameSaveButton", "Save", [this] { NameSaveClick(); });
    AlternatesList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (selected && item) AlternateEdit->SetText(item->GetCaption());
    };
    AlternateEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == 13) {
            NameSaveClick();
            key = 0;
        }
    };
    names.AddRow(acq_controls::Label(this, "", "Alternates:", AlternatesList), AlternatesList);
    auto& alternate = names.AddBoxRow(acq_controls::Label(this, "", "Edit alternate:", AlternateEdit));
    alternate.Add(AlternateEdit, 1);
    alternate.Add(NameNewButton);
    alternate.Add(NameDeleteButton);
    alternate.Add(NameSaveButton);
    URLEdit = NewEdit(this, "URLEdit", 200);
    auto& url = page.AddRow(1, 0);
    url.Add(acq_controls::Label(this, "", "URL:", URLEdit));
    url.Add(URLEdit, 1);

    AddressTabs = new TTabControl(this);
    AddressTabs->SetName("AddressTabs");
    for (TMessageString* text : AddressStrings) AddressTabs->AddTab(text->GetCaption());
    AddressTabs->OnChange() = [this](TObject*) { AddressTabChange(); };
    page.Add(AddressTabs, 2, 0);
    page.SetRowStretch(4, 1);
}

void TVendorEditForm::BuildAcquisitionsPage()
{
    AcquisitionsInfoPage = NewPage(this, Pages, "AcquisitionsInfoPage", "Acquisitions Info");
    const std::vector<std::string> methods = {"Print", "Email"};
    auto& grid = AcquisitionsInfoPage->SetGridLayout();
    TGroupBox* claims = NewGroup(this, "Claims");
    ClaimTransmissionCombo = NewCombo(this, "ClaimTransmissionCombo", methods);
    ClaimIntervalEdit = NewCountEdit(this, "ClaimIntervalEdit", 999);
    ReclaimIntervalEdit = NewCountEdit(this, "ReclaimIntervalEdit", 999);
    MaximumClaimsEdit = NewCountEdit(this, "MaximumClaimsEdit", 99);
    HistoricalClaimCountLabel = acq_controls::Label(this, "", "Historical Claim Count:");
    HistoricalClaimCountLabel->SetName("HistoricalClaimCountLabel");
    const auto upDownRow = [this](TFormLayout& form, const char* caption, TOvelNumericEdit* edit) {
        form.AddRow(acq_controls::Label(this, "", caption, edit), edit);
    };
    auto& c = claims->SetFormLayout();
    c.AddRow(acq_controls::Label(this, "", "Transmission method:", ClaimTransmissionCombo), ClaimTransmissionCombo);
    upDownRow(c, "Claim interval:", ClaimIntervalEdit);
    upDownRow(c, "Reclaim interval:", ReclaimIntervalEdit);
    upDownRow(c, "Maximum claims:", MaximumClaimsEdit);
    c.AddRow(HistoricalClaimCountLabel);
    grid.Add(claims, 0, 0);

    TGroupBox* orders = NewGroup(this, "Orders");
    LeadTimeEdit = NewCountEdit(this, "LeadTimeEdit", 999);
    CancellationPeriodEdit = NewCountEdit(this, "CancellationPeriodEdit", 999);
    OrderTransmissionCombo = NewCombo(this, "OrderTransmissionCombo", methods);
    CancelTransmitCombo = NewCombo(this, "CancelTransmitCombo", methods);
    OrderCurrencyCombo = new TOvelCurrencyComboBox(this);
    OrderCurrencyCombo->SetName("OrderCurrencyCombo");
    PODiscountEdit = NewPercentEdit(this, "PODiscountEdit", 100);
    auto& o = orders->SetFormLayout();
    upDownRow(o, "Lead time:", LeadTimeEdit);
    upDownRow(o, "Cancellation period:", CancellationPeriodEdit);
    o.AddRow(acq_controls::Label(this, "", "Transmission method:", OrderTransmissionCombo), OrderTransmissionCombo);
    o.AddRow(acq_controls::Label(this, "", "Cancel Transmit Method", CancelTransmitCombo), CancelTransmitCombo);
    o.AddRow(acq_controls::Label(this, "", "Order currency:", OrderCurrencyCombo), OrderCurrencyCombo);
    o.AddRow(acq_controls::Label(this, "", "PO Discount:", PODiscountEdit), PODiscountEdit);
    grid.Add(orders, 0, 1);

    TGroupBox* other = NewGroup(this, "Other");
    InvoiceDiscountEdit = NewPercentEdit(this, "InvoiceDiscountEdit", 100);
    LanguageEdit = NewEdit(this, "LanguageEdit", 3);
    InvoiceCurrencyCombo = new TOvelCurrencyComboBox(this);
    InvoiceCurrencyCombo->SetName("InvoiceCurrencyCombo");
    PaymentCurrencyCombo = new TOvelCurrencyComboBox(this);
    PaymentCurrencyCombo->SetName("PaymentCurrencyCombo");
    ExchangeOrderCheckBox = NewCheck(this, "ExchangeOrderCheckBox", "Exchange Order");
    ContractCheckBox = NewCheck(this, "ContractCheckBox", "Contract");
    SourceCheckBox = NewCheck(this, "SourceCheckBox", "Source");
    BinderCheckBox = NewCheck(this, "BinderCheckBox", "Binder");
    ShipperCheckBox = NewCheck(this, "ShipperCheckBox", "Shipper");
    FetcherCombo = NewCombo(this, "FetcherCombo", {});
    FetcherLabel = acq_controls::Label(this, "", "Fetcher", FetcherCombo);
    OtherIdEdit = NewEdit(this, "OtherIdEdit", 6);
    auto& t = other->SetFormLayout();
    t.AddRow(acq_controls::Label(this, "", "Invoice Discount:", InvoiceDiscountEdit), InvoiceDiscountEdit);
    t.AddRow(acq_controls::Label(this, "", "Language:", LanguageEdit), LanguageEdit);
    t.AddRow(acq_controls::Label(this, "", "Invoice currency:", InvoiceCurrencyCombo), InvoiceCurrencyCombo);
    t.AddRow(acq_controls::Label(this, "", "Payment currency:", PaymentCurrencyCombo), PaymentCurrencyCombo);
    auto& checks = t.AddBoxRow(ExchangeOrderCheckBox);
    for (TCheckBox* box : {ContractCheckBox, SourceCheckBox, BinderCheckBox, ShipperCheckBox}) checks.Add(box);
    t.AddRow(FetcherLabel, FetcherCombo);
    t.AddRow(acq_controls::Label(this, "", "Other ID:", OtherIdEdit), OtherIdEdit);
    grid.Add(other, 1, 0);

    TGroupBox* blocks = NewGroup(this, "Blocks");
    TooManyClaimsCheckBox = NewCheck(this, "TooManyClaimsCheckBox", "Too many claims");
    OrderingDeniedCheckBox = NewCheck(this, "OrderingDeniedCheckBox", "Ordering denied");
    PoorPerformanceCheckBox = NewCheck(this, "PoorPerformanceCheckBox", "Poor performance");
    OtherBlockCheckBox = NewCheck(this, "OtherBlockCheckBox", "Other block");
    FundsLimitCheckBox = NewCheck(this, "FundsLimitCheckBox", "Funds limit reached");
    auto& b = blocks->SetColumnLayout();
    for (TCheckBox* box : {TooManyClaimsCheckBox, OrderingDeniedCheckBox, PoorPerformanceCheckBox, OtherBlockCheckBox,
                           FundsLimitCheckBox})
        b.Add(box);
    TGroupBox* policies = NewGroup(this, "Vendor policies");
    BackOrderCombo = NewCombo(this, "BackOrderCombo",
                              {"no policy", "never", "not published", "out of stock", "out of stock / not published"});
    MinimumItemsEdit = NewCountEdit(this, "MinimumItemsEdit", 999);
    auto& p = policies->SetFormLayout();
    p.AddRow(acq_controls::Label(this, "", "Back order if:", BackOrderCombo), BackOrderCombo);
    upDownRow(p, "Minimum number of items per order:", MinimumItemsEdit);
    auto& right = grid.AddRow(1, 1);
    right.Add(blocks);
    right.Add(policies);
}

void TVendorEditForm::BuildEdifactPage()
{
    EdifactPage = NewPage(this, Pages, "EdifactPage", "EDIFACT");
    auto& page = EdifactPage->SetColumnLayout();
    TGroupBox* fields = NewGroup(this, "EDIFACT Fields");
    page.Add(fields);
    VendorTypeCombo = NewCombo(this, "VendorTypeCombo", vendorTypes_);
    VendorTypeCombo->OnChange = [this](TObject*) { VendorTypeChange(); };
    SANCheckBox = NewCheck(this, "SANCheckBox", "SAN:");
    SANEdit = NewEdit(this, "SANEdit", 17);
    SANCheckBox->OnClick = [this](TObject*) { UpdateEdifactEnabling(); };
    AgencyCombo = NewCombo(this, "AgencyCombo",
                           {"9 - EAN", "31B - US SBN Agency", "91 - Assigned by suppliers agent",
                            "92 - Assigned by buyer"});
    AgencyLabel = acq_controls::Label(this, "", "Agency:", AgencyCombo);
    TransmitMethodCombo = NewCombo(this, "TransmitMethodCombo", {"EDIFACT via FTP", "EDIFACT and print"});
    FTPAddressEdit = NewEdit(this, "FTPAddressEdit", 200);
    WorkFlowGroup = NewGroup(this, "Preferred Work Flow");
    MARCOrdersRadio = new TRadioButton(this);
    MARCOrdersRadio->SetName("MARCOrdersRadio");
    MARCOrdersRadio->SetCaption("MARC Orders");
    MARCRequestsRadio = new TRadioButton(this);
    MARCRequestsRadio->SetName("MARCRequestsRadio");
    MARCRequestsRadio->SetCaption("MARC Requests");
    auto& flow = WorkFlowGroup->SetRowLayout();
    flow.Add(MARCOrdersRadio);
    flow.Add(MARCRequestsRadio);
    auto& f = fields->SetFormLayout();
    f.AddRow(acq_controls::Label(this, "", "Vendor type:", VendorTypeCombo), VendorTypeCombo);
    f.AddRow(SANCheckBox, SANEdit);
    f.AddRow(AgencyLabel, AgencyCombo);
    f.AddRow(acq_controls::Label(this, "", "Transmit Method", TransmitMethodCombo), TransmitMethodCombo);
    f.AddRow(acq_controls::Label(this, "", "FTP Address:", FTPAddressEdit), FTPAddressEdit);
    f.AddRow(WorkFlowGroup);

    TGroupBox* shipping = NewGroup(this, "Shipping Methods");
    page.Add(shipping, 1);
    UsedShippingList = NewList(this, "UsedShippingList", {"Method"});
    AvailableShippingList = NewList(this, "AvailableShippingList", {"Method"});
    ShippingAddButton = acq_controls::Button(this, "ShippingAddButton", "<", [this] { ShippingAddClick(); });
    ShippingRemoveButton = acq_controls::Button(this, "ShippingRemoveButton", ">", [this] { ShippingRemoveClick(); });
    ShippingUpButton = acq_controls::Button(this, "ShippingUpButton", "^", [this] { ShippingMoveClick(true); });
    ShippingDownButton = acq_controls::Button(this, "ShippingDownButton", "v", [this] { ShippingMoveClick(false); });
    UsedShippingList->OnDblClick = [this](TObject*) { ShippingRemoveClick(); };
    AvailableShippingList->OnDblClick = [this](TObject*) { ShippingAddClick(); };
    UsedShippingList->OnSelectItem = [this](TObject*, TListItem*, bool) { UpdateEdifactEnabling(); };
    AvailableShippingList->OnSelectItem = [this](TObject*, TListItem*, bool) { UpdateEdifactEnabling(); };
    UsedShippingList->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key == vk::Return) ShippingRemoveClick();
        else if ((key == vk::Up || key == vk::Down) && (shift & ssCtrl)) ShippingMoveClick(key == vk::Up);
        else return;
        key = 0;
    };
    AvailableShippingList->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        ShippingAddClick();
        key = 0;
    };
    auto& s = shipping->SetRowLayout();
    auto& used = s.AddColumn();
    used.Add(acq_controls::Label(this, "", "Use shipping methods:", UsedShippingList));
    used.Add(UsedShippingList, 1);
    auto& moves = s.AddColumn();
    for (TButton* button : {ShippingAddButton, ShippingRemoveButton, ShippingUpButton, ShippingDownButton})
        moves.Add(button);
    auto& available = s.AddColumn();
    available.Add(acq_controls::Label(this, "", "Available shipping methods:", AvailableShippingList));
    available.Add(AvailableShippingList, 1);
    ConfigureButton = acq_controls::Button(this, "ConfigureButton", "Configure", [this] {
        if (TVendorRecord* vendor = GetVendor()) TConfigureEDIFACTForm::Execute(vendor, this, GetTop(), GetLeft());
    });
    auto& row = page.AddRow();
    row.AddStretch();
    row.Add(ConfigureButton);
}

void TVendorEditForm::BuildNotesPage()
{
    NotesPage = NewPage(this, Pages, "NotesPage", "Notes");
    auto& page = NotesPage->SetColumnLayout();
    TGroupBox* notes = NewGroup(this, "Notes");
    page.Add(notes, 1);
    NotesList = NewList(this, "NotesList", {"Type", "Print", "Alert", "Public", "Note"});
    NoteTypeCombo = NewCombo(this, "NoteTypeCombo",
                             {"Order", "Claim", "Return", "Invoice", "Payment", "Receipt", "Credit", "General"});
    NoteEdit = NewEdit(this, "NoteEdit", 1000);
    PrintNoteCheckBox = NewCheck(this, "PrintNoteCheckBox", "Print note");
    AlertCheckBox = NewCheck(this, "AlertCheckBox", "Alert");
    PublicCheckBox = NewCheck(this, "PublicCheckBox", "Public");
    NoteNewButton = acq_controls::Button(this, "NoteNewButton", "New", [this] { NoteNewClick(); });
    NoteDeleteButton = acq_controls::Button(this, "NoteDeleteButton", "Delete", [this] { NoteDeleteClick(); });
    NoteSaveButton = acq_controls::Button(this, "NoteSaveButton", "Save", [this] { NoteSaveClick(); });
    NotesList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (!selected || !item || !GetVendor()) return;
        auto notes = GetVendor()->GetNotes();
        if (notes->Skip(item->GetIndex())) return;
        TVendorNotes* note = notes->GetCurrentNote();
        NoteTypeCombo->SetItemIndex(note->GetNoteType() - 1);
        NoteEdit->SetText(note->GetText());
        PrintNoteCheckBox->SetChecked(note->IsPrintNote());
        AlertCheckBox->SetChecked(note->IsAlert());
        PublicCheckBox->SetChecked(note->IsPublic());
    };
    NoteEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == 13) {
            NoteSaveClick();
            key = 0;
        }
    };
    auto& n = notes->SetColumnLayout();
    n.Add(NotesList, 1);
    auto& line = n.AddForm();
    line.AddRow(acq_controls::Label(this, "", "Type:", NoteTypeCombo), NoteTypeCombo);
    line.AddRow(acq_controls::Label(this, "", "Note:", NoteEdit), NoteEdit);
    auto& flags = n.AddRow();
    for (TControl* control : std::initializer_list<TControl*>{PrintNoteCheckBox, AlertCheckBox, PublicCheckBox})
        flags.Add(control);
    flags.AddStretch();
    for (TButton* button : {NoteNewButton, NoteDeleteButton, NoteSaveButton}) flags.Add(button);

    TGroupBox* fields = NewGroup(this, "Additional fields");
    page.Add(fields, 1);
    FieldsList = NewList(this, "FieldsList", {"Label", "Field"});
    FieldLabelEdit = NewEdit(this, "FieldLabelEdit", 100);
    FieldValueEdit = NewEdit(this, "FieldValueEdit", 200);
    FieldNewButton = acq_controls::Button(this, "FieldNewButton", "New", [this] { FieldNewClick(); });
    FieldDeleteButton = acq_controls::Button(this, "FieldDeleteButton", "Delete", [this] { FieldDeleteClick(); });
    FieldSaveButton = acq_controls::Button(this, "FieldSaveButton", "Save", [this] { FieldSaveClick(); });
    FieldsList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (!selected || !item) return;
        FieldLabelEdit->SetText(item->GetCaption());
        FieldValueEdit->SetText(item->GetSubItems().GetCount() ? item->GetSubItems()[0] : std::string());
    };
    FieldValueEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == 13) {
            FieldSaveClick();
            key = 0;
        }
    };
    auto& a = fields->SetColumnLayout();
    a.Add(FieldsList, 1);
    auto& edits = a.AddRow();
    edits.Add(acq_controls::Label(this, "", "Label:", FieldLabelEdit));
    edits.Add(FieldLabelEdit, 1);
    edits.Add(acq_controls::Label(this, "", "Field:", FieldValueEdit));
    edits.Add(FieldValueEdit, 2);
    for (TButton* button : {FieldNewButton, FieldDeleteButton, FieldSaveButton}) edits.Add(button);
}

void TVendorEditForm::BuildAccountPage()
{
    CustomerAccountPage = NewPage(this, Pages, "CustomerAccountPage", "Customer Account");
    auto& page = CustomerAccountPage->SetColumnLayout();
    AccountSetupGroup = NewGroup(this, "Account Setup");
    page.Add(AccountSetupGroup, 1);
    CustomerAccountsTree = NewList(this, "CustomerAccountsTree", {"Account ID", "Account Name"});
    CustomerAccountsTree->GetColumn(0).Width = 140;
    CustomerAccountsTree->GetColumn(1).Width = 260;
    CustomerAccountsTree->UpdateColumns();
    CustomerAccountsTree->OnSelectItem = [this](TObject*, TListItem*, bool selected) {
        if (selected) CustomerAccountsTreeClick();
    };
    AccountNameEdit = NewEdit(this, "AccountNameEdit", 100);
    AccountNameEdit->OnChange = [this](TObject*) { accountChanged_ = true; };
    AccountIdEdit = NewEdit(this, "AccountIdEdit", 35);
    AccountDeleteButton = acq_controls::Button(this, "AccountDeleteButton", "Delete",
                                               [this] { AccountDeleteBtnClick(); });
    AccountNewButton = acq_controls::Button(this, "AccountNewButton", "New", [this] { AccountNewBtnClick(); });
    SaveCustAcctButton = acq_controls::Button(this, "SaveCustAcctButton", "Save", [this] { SaveCustAcctBtnClick(); });
    AccountEnableButton = acq_controls::Button(this, "AccountEnableButton", "Enable",
                                               [this] { AccountEnableBtnClick(true); });
    AccountDisableButton =
        acq_controls::Button(this, "AccountDisableButton", "Disable", [this] { AccountEnableBtnClick(false); });
    // Enter in the account's edits saves the account, as its default button.
    for (TEdit* edit : {AccountNameEdit, AccountIdEdit})
        edit->OnKeyPress = [this](TObject*, char32_t& key) {
            if (key == 13) {
                SaveCustAcctBtnClick();
                key = 0;
            }
        };
    auto& setup = AccountSetupGroup->SetColumnLayout();
    setup.Add(CustomerAccountsTree, 1);
    auto& edits = setup.AddForm();
    edits.AddRow(acq_controls::Label(this, "", "Account Name:", AccountNameEdit), AccountNameEdit);
    edits.AddRow(acq_controls::Label(this, "", "Account ID:", AccountIdEdit), AccountIdEdit);
    auto& buttons = setup.AddRow();
    for (TButton* button :
         {AccountDeleteButton, AccountNewButton, SaveCustAcctButton, AccountEnableButton, AccountDisableButton})
        buttons.Add(button);

    AccountPages = new TPageControl(this);
    AccountPages->SetName("AccountPages");
    page.Add(AccountPages, 1);
    ContractPage = NewPage(this, AccountPages, "ContractPage", "Contract");
    ContractNumberEdit = NewEdit(this, "ContractNumberEdit", 35);
    ContractNumberEdit->OnChange = [this](TObject*) { UpdateAccountEnabling(); };
    SurchargePercentCheckBox = NewCheck(this, "SurchargePercentCheckBox", "Surcharge Percent:");
    SurchargePercentEdit = NewPercentEdit(this, "SurchargePercentEdit", 999);
    SurchargeAmountCheckBox = NewCheck(this, "SurchargeAmountCheckBox", "Surcharge Amount:");
    const auto amountEdit = [this](const char* name) {
        auto* edit = new TOvelCurrencyEdit(this);
        edit->SetName(name);
        edit->SetController(&Controller());
        edit->SetPrecision(10);
        return edit;
    };
    SurchargeAmountEdit = amountEdit("SurchargeAmountEdit");
    DiscountPercentCheckBox = NewCheck(this, "DiscountPercentCheckBox", "Discount Percent:");
    DiscountPercentEdit = NewPercentEdit(this, "DiscountPercentEdit", 100);
    DiscountAmountCheckBox = NewCheck(this, "DiscountAmountCheckBox", "Discount Amount:");
    DiscountAmountEdit = amountEdit("DiscountAmountEdit");
    for (TCheckBox* box :
         {SurchargePercentCheckBox, SurchargeAmountCheckBox, DiscountPercentCheckBox, DiscountAmountCheckBox})
        box->OnClick = [this](TObject*) { UpdateAccountEnabling(); };
    ApplyContractButton = acq_controls::Button(this, "ApplyContractButton", "Apply",
                                               [this] { ApplyContractBtnClick(); });
    auto& contract = ContractPage->SetFormLayout();
    contract.AddRow(acq_controls::Label(this, "", "Contract Number:", ContractNumberEdit), ContractNumberEdit);
    TGroupBox* surcharge = NewGroup(this, "Surcharge");
    auto& sg = surcharge->SetFormLayout();
    sg.AddRow(SurchargePercentCheckBox, SurchargePercentEdit);
    sg.AddRow(SurchargeAmountCheckBox, SurchargeAmountEdit);
    TGroupBox* discounts = NewGroup(this, "Discounts");
    auto& dg = discounts->SetFormLayout();
    dg.AddRow(DiscountPercentCheckBox, DiscountPercentEdit);
    dg.AddRow(DiscountAmountCheckBox, DiscountAmountEdit);
    auto& groups = contract.AddBoxRow(surcharge);
    groups.Add(discounts);
    contract.AddRow(ApplyContractButton);

    AccountEdifactPage = NewPage(this, AccountPages, "AccountEdifactPage", "EDIFACT");
    FTPUserIdEdit = NewEdit(this, "FTPUserIdEdit", 100);
    PasswordEdit = NewEdit(this, "PasswordEdit", 100);
    PasswordEdit->SetPasswordChar(U'*');
    ConfirmPasswordEdit = NewEdit(this, "ConfirmPasswordEdit", 100);
    ConfirmPasswordEdit->SetPasswordChar(U'*');
    BillingCombo = NewCombo(this, "BillingCombo", {});
    ShippingCombo = NewCombo(this, "ShippingCombo", {});
    ApplyEdifactButton = acq_controls::Button(this, "ApplyEdifactButton", "Apply", [this] { ApplyEdifactBtnClick(); });
    auto& e = AccountEdifactPage->SetFormLayout();
    e.AddRow(acq_controls::Label(this, "", "FTP User ID:", FTPUserIdEdit), FTPUserIdEdit);
    e.AddRow(acq_controls::Label(this, "", "Password:", PasswordEdit), PasswordEdit);
    e.AddRow(acq_controls::Label(this, "", "Confirm Password:", ConfirmPasswordEdit), ConfirmPasswordEdit);
    e.AddRow(acq_controls::Label(this, "", "Billing Sent to:", BillingCombo), BillingCombo);
    e.AddRow(acq_controls::Label(this, "", "Shipping Sent to:", ShippingCombo), ShippingCombo);
    e.AddRow(ApplyEdifactButton);

    AccountSummaryPage = NewPage(this, AccountPages, "AccountSummaryPage", "Account Summary");
    FiscalYearListBox = new TListBox(this);
    FiscalYearListBox->SetName("FiscalYearListBox");
    FiscalYearListBox->SetMultiSelect(true);
    FiscalYearListBox->OnClick = [this](TObject*) { UpdateAccountEnabling(); };
    const auto amount = [this](const char* name) {
        auto* label = new TOvelCurrencyLabel(this);
        label->SetName(name);
        label->SetController(&Controller());
        label->SetDisplayZero(true);
        return label;
    };
    TotalAllocationLabel = amount("TotalAllocationLabel");
    TotalEncumbranceLabel = amount("TotalEncumbranceLabel");
    TotalExpenditureLabel = amount("TotalExpenditureLabel");
    AccountBalanceLabel = amount("AccountBalanceLabel");
    ApplyAcctSumButton = acq_controls::Button(this, "ApplyAcctSumButton", "Apply", [this] { ApplyAcctSumBtnClick(); });
    auto& sum = AccountSummaryPage->SetRowLayout();
    auto& years = sum.AddColumn();
    years.Add(acq_controls::Label(this, "", "Select Fiscal Year(s):", FiscalYearListBox));
    years.Add(FiscalYearListBox, 1);
    auto& figures = sum.AddForm();
    figures.AddRow(acq_controls::Label(this, "", "Total Allocation:"), TotalAllocationLabel);
    figures.AddRow(acq_controls::Label(this, "", "Total Encumbrance:"), TotalEncumbranceLabel);
    figures.AddRow(acq_controls::Label(this, "", "Total Expenditure:"), TotalExpenditureLabel);
    figures.AddRow(acq_controls::Label(this, "", "Account Balance:"), AccountBalanceLabel);
    figures.AddRow(ApplyAcctSumButton);
    AccountPages->SetActivePage(ContractPage);
}

void TVendorEditForm::BuildRenewalPage()
{
    RenewalPage = NewPage(this, Pages, "RenewalPage", "Serial Order Renewal Reminders");
    RenewalAlertEdit = NewCountEdit(this, "RenewalAlertEdit", 99);
    PriceIncreaseEdit = NewPercentEdit(this, "PriceIncreaseEdit", 100, 4);
    SubscriptionPeriodEdit = NewCountEdit(this, "SubscriptionPeriodEdit", 999);
    SubscriptionUnitCombo = NewCombo(this, "SubscriptionUnitCombo", {"day", "week", "month", "year"});
    auto& f = RenewalPage->SetFormLayout();
    f.AddRow(acq_controls::Label(this, "", "Renewal Alert Interval:", RenewalAlertEdit), RenewalAlertEdit);
    f.AddRow(acq_controls::Label(this, "", "Price Increase %:", PriceIncreaseEdit), PriceIncreaseEdit);
    auto& period = f.AddBoxRow(acq_controls::Label(this, "", "Subscription Period:", SubscriptionPeriodEdit));
    period.Add(SubscriptionPeriodEdit);
    period.Add(SubscriptionUnitCombo);
}

void TVendorEditForm::BuildQelPage()
{
    QelPage = NewPage(this, Pages, "QelPage", "Qel");
    auto* rates = new TPageControl(this);
    rates->SetName("QelPages");
    TTabSheet* binding = NewPage(this, rates, "BindingRatePage", "Binding Rate");
    BindingRateTree = new TStringTree(this);
    BindingRateTree->SetName("BindingRateTree");
    for (const char* column : {"Binding Type", "Size"}) BindingRateTree->AddColumn(column, 160);
    BindingRateTree->AddColumn("Rate", 100, TAlignment::taRightJustify);
    BuildRateTree(BindingRateTree);
    auto& b = binding->SetColumnLayout();
    b.Add(acq_controls::Label(this, "", "Enter Binding Rate"));
    b.Add(BindingRateTree, 1);
    TTabSheet* attribute = NewPage(this, rates, "AttributeRatePage", "Attribute");
    AttributeRateTree = new TStringTree(this);
    AttributeRateTree->SetName("AttributeRateTree");
    AttributeRateTree->AddColumn("Attribute", 200);
    AttributeRateTree->AddColumn("Rate", 100, TAlignment::taRightJustify);
    BuildRateTree(AttributeRateTree);
    auto& a = attribute->SetColumnLayout();
    a.Add(acq_controls::Label(this, "", "Enter Attribute Rate"));
    a.Add(AttributeRateTree, 1);
    QelPage->SetColumnLayout().Add(rates, 1);
    rates->SetActivePage(binding);
}

void TVendorEditForm::BuildRateTree(TStringTree* tree)
{
    tree->SetRowSelect(true);
    const int rateColumn = tree->GetColumnCount() - 1;
    tree->OnGetText = [this, tree, rateColumn](TObject*, TVirtualNode* node, int column, std::string& text) {
        const IVendorBindingNames* names = BindingNames().get();
        const auto name = [names](int32_t id, std::string (IVendorBindingNames::*of)(int32_t) const) {
            return names ? (names->*of)(id) : std::to_string(id);
        };
        const size_t row = static_cast<size_t>(node->Index());
        if (column == rateColumn) {
            const std::unique_ptr<TCurrencyUnit> rate = RateOf(tree, node);
            text = rate ? rate->GetValue().Normalized().ToString() : std::string("0");
        } else if (tree == BindingRateTree && row < bindingRates_.size()) {
            const auto& r = bindingRates_[row];
            text = column == 0 ? name(r->GetBindingTypeId(), &IVendorBindingNames::BindingTypeName)
                               : name(r->GetSizeId(), &IVendorBindingNames::BindingSizeName);
        } else if (tree == AttributeRateTree && row < attributeRates_.size()) {
            text = name(attributeRates_[row]->GetAttributeId(), &IVendorBindingNames::BindingAttributeName);
        }
    };
    tree->OnEditing = [this, rateColumn](TObject*, TVirtualNode*, int column, bool& allowed) {
        allowed = editable_ && column == rateColumn;
    };
    // The rate in the vendor's invoice currency, in the general controller's
    // layout of it.
    tree->OnCreateEditLink = [this, tree](TObject*, TVirtualNode*, int) -> std::shared_ptr<IStringTreeEditLink> {
        rateLink_ = std::make_shared<TCurrencyEditLink>();
        rateLink_->Edit()->SetController(&Controller());
        rateLink_->Edit()->SetPrecision(10);
        rateLink_->SetCurrencyCode(CurrencyCodeOr(InvoiceCurrencyCombo->GetCurrencyCode()));
        // Enter takes the typed rate, as leaving the cell does.
        rateLink_->Edit()->OnKeyPress = [tree](TObject*, char32_t& key) {
            if (key != 13) return;
            key = 0;
            // The tree keeps the ended link until this handler is done.
            tree->EndEditNode();
        };
        return rateLink_;
    };
    tree->OnNewText = [this, tree](TObject*, TVirtualNode* node, int, const std::string&) {
        if (rateLink_) WriteRate(tree, node, rateLink_->GetValue());
    };
    // F2 edits the focused row's rate, as a click on the cell does.
    tree->OnKeyDown = [tree, rateColumn](TObject*, TKey& key, TShiftState shift) {
        if (key != vk::F2 || shift || tree->IsEditing()) return;
        if (TVirtualNode* node = tree->GetFocusedNode()) {
            tree->EditNode(node, rateColumn);
            key = 0;
        }
    };
}

std::unique_ptr<TCurrencyUnit> TVendorEditForm::RateOf(const TStringTree* tree, const TVirtualNode* node) const
{
    const size_t row = node ? static_cast<size_t>(node->Index()) : SIZE_MAX;
    if (tree == BindingRateTree && row < bindingRates_.size()) return bindingRates_[row]->GetRate();
    if (tree == AttributeRateTree && row < attributeRates_.size()) return attributeRates_[row]->GetRate();
    return nullptr;
}

void TVendorEditForm::WriteRate(const TStringTree* tree, const TVirtualNode* node, int64_t tenThousandths)
{
    if (!editable_ || !node) return;
    const std::unique_ptr<TCurrencyUnit> rate =
        UnitOf(tenThousandths, CurrencyCodeOr(InvoiceCurrencyCombo->GetCurrencyCode()));
    const size_t row = static_cast<size_t>(node->Index());
    if (tree == BindingRateTree && row < bindingRates_.size()) bindingRates_[row]->SetRate(*rate);
    if (tree == AttributeRateTree && row < attributeRates_.size()) attributeRates_[row]->SetRate(*rate);
}

TCurrencyController& TVendorEditForm::Controller()
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

// --- opening -----------------------------------------------------------------

TVendorRecord* TVendorEditForm::GetVendor() const
{
    return manager_ ? dynamic_cast<TVendorRecord*>(manager_->GetRecord()) : nullptr;
}

int TVendorEditForm::GetRecordState() const { return manager_ ? manager_->GetState() : rsClosed; }

int32_t TVendorEditForm::ConnectionInstitution() const
{
    return Connection ? Connection->GetCirculationParameters().GetInstitution() : -1;
}

bool TVendorEditForm::OwnInstitution() const
{
    const TVendorRecord* vendor = GetVendor();
    return vendor && vendor->GetInstitutionId() == ConnectionInstitution();
}

namespace {

// Without a connection there is nothing to list or save.
bool ConnectionMissing(const TConnection* connection)
{
    if (connection) return false;
    MessageDlg("connection missing - cannot load shipping methods", TMsgDlgType::mtError, mbOK);
    return true;
}

}  // namespace

TVendorEditForm* TVendorEditForm::OpenVendor(TConnection* connection, const std::string& vendorIdText)
{
    if (ConnectionMissing(connection)) return nullptr;
    int32_t id = 0;
    try {
        size_t used = 0;
        id = std::stoi(vendorIdText, &used);
        if (used != vendorIdText.size()) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    auto* form = ui::Create<TVendorEditForm>(&Application());
    form->SetConnection(connection);
    form->CreateMultipleCheckBox->SetVisible(false);
    auto vendor = MakePartial<TVendorRecord>();
    vendor->SetVendorId(id);
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*connection), std::move(vendor),
                                                    form->messages_->GetReporter());
    manager->OpenRecord();
    form->StartVendor(std::move(manager));
    if (form->GetRecordState() == rsClosed) return nullptr;
    form->SelectFirstAddressTab();
    // The button in front takes the keys: Edit, or Close for a vendor that
    // is only viewed.
    form->SetActiveControl(form->EditButton->GetEnabled() ? form->EditButton : form->CloseButton);
    return form;
}

TVendorEditForm* TVendorEditForm::NewVendor(TConnection* connection)
{
    if (ConnectionMissing(connection)) return nullptr;
    auto* form = ui::Create<TVendorEditForm>(&Application());
    form->SetConnection(connection);
    form->newVendor_ = true;
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*connection), MakePartial<TVendorRecord>(),
                                                    form->messages_->GetReporter());
    manager->NewRecord();
    if (auto* vendor = dynamic_cast<TVendorRecord*>(manager->GetRecord())) {
        const TCurrencyController* controller = GetSharedCurrencyController();
        ApplyNewVendorDefaults(*vendor, controller ? controller->GetDefaultCurrency() : std::string());
        vendor->SetActive(true);
        vendor->SetInstitutionId(form->ConnectionInstitution());
    }
    form->CreateMultipleCheckBox->SetChecked(TVendorRegistryInterface().GetCreateMultipleVendors());
    form->SetHelpContext(kNewVendorHelpContext);
    for (int i = 0; i < form->Pages->GetPageCount(); ++i) form->Pages->GetPage(i)->SetHelpContext(kNewVendorHelpContext);
    form->StartVendor(std::move(manager));
    form->SetActiveControl(form->PrimaryNameEdit);
    return form;
}

void TVendorEditForm::RegisterWindow()
{
    RegisterWindowFactory("TVendorEditForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return NewVendor(request.Connection);
    });
}

void TVendorEditForm::StartVendor(std::unique_ptr<TRecordManager> manager)
{
    manager_ = std::move(manager);
    if (Connection) shipping_ = std::make_unique<TShippingMethodManager>(Connection);
    if (TQelDatabaseFlag::IsSet()) {
        // "No Selection", then the connection's users by name.
        FetcherCombo->GetItems().Clear();
        const TUserParamList users(Connection);
        std::vector<std::pair<std::string, int32_t>> names;
        for (int i = 0; i < users.GetCount(); ++i)
            names.emplace_back(users.GetUser(i).GetDisplayName(), users.GetUser(i).UserNumber);
        std::sort(names.begin(), names.end());
        FetcherCombo->GetItems().AddObject("No Selection", IdObject(-1));
        for (const auto& [name, id] : names) FetcherCombo->GetItems().AddObject(name, IdObject(id));
    }
    QelPage->SetTabVisible(TQelDatabaseFlag::IsSet());
    ContractCheckBox->SetVisible(!TQelDatabaseFlag::IsSet());
    for (TControl* control : std::initializer_list<TControl*>{SourceCheckBox, BinderCheckBox, ShipperCheckBox,
                                                             FetcherLabel, FetcherCombo})
        control->SetVisible(TQelDatabaseFlag::IsSet());
    TCurrencyController* controller = GetSharedCurrencyController();
    for (TOvelCurrencyComboBox* combo : {OrderCurrencyCombo, InvoiceCurrencyCombo, PaymentCurrencyCombo})
        if (controller && combo->GetController() != controller) combo->SetController(controller);
    RefreshWindow();
}

void TVendorEditForm::SelectFirstAddressTab()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    for (int32_t type = 1; type <= 6; ++type) {
        auto addresses = vendor->GetAddresses();
        if (!addresses->FindAddressType(type)) continue;
        for (int tab = 0; tab < 6; ++tab)
            if (kTabAddressType[tab] == type) {
                AddressTabs->SetTabIndex(tab);
                addressTab_ = tab;
                ShowAddress();
                return;
            }
    }
}

void TVendorEditForm::RefreshWindow()
{
    const int state = GetRecordState();
    if (state == rsClosed) {
        if (Connection) Connection->RequestParameters(pkAcquisitions, {10050});
        Close();
        return;
    }
    editable_ = state != rsOpen;
    LoadPages();
    SetEditableMode();
    SetButtons();
    UpdateCaption();
    Show();
}

void TVendorEditForm::UpdateCaption()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    TVendorCaptions texts;
    texts.View = Message(ViewVendorCaption);
    texts.New = Message(NewVendorCaption);
    texts.Edit = Message(EditVendorCaption);
    const std::string symbol = TInstitutions(Connection).FindInstitution(vendor->GetInstitutionId()).Symbol;
    const std::string connectionName = Connection ? Connection->GetName() : std::string();
    SetCaption(VendorCaption(texts, editable_, vendor->GetVendorId(), symbol, Connection ? &connectionName : nullptr));
}

void TVendorEditForm::SetButtons()
{
    const int state = GetRecordState();
    if (state != rsOpen || OwnInstitution()) buttons_ = VendorButtons(static_cast<TRecordStateKind>(state), true);
    else buttons_ = VendorButtons(rsOpen, false);
    SaveButton->SetEnabled(buttons_.Save);
    EditButton->SetEnabled(buttons_.Edit);
    DeleteButton->SetEnabled(buttons_.Delete);
    EditButton->SetDefault(buttons_.EditInFront);
    SaveButton->SetDefault(false);
    const bool consortium = Connection && Connection->GetGeneralParameters().IsConsortium();
    CopyButton->SetVisible(IsCopyVisible(editable_, consortium, OwnInstitution()));
}

void TVendorEditForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    if (messages_) messages_->SetConnection(Connection);
    UpdateCaption();
}

void TVendorEditForm::LanguageChanged()
{
    THalvexForm::LanguageChanged();
    for (int i = 0; i < 6 && i < AddressTabs->GetTabCount(); ++i)
        AddressTabs->SetTabCaption(i, Message(AddressStrings[static_cast<size_t>(i)]));
    UpdateCaption();
}

// --- loading and storing -----------------------------------------------------

void TVendorEditForm::LoadPages()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    PrimaryNameEdit->SetText(vendor->GetName());
    URLEdit->SetText(vendor->GetURL());
    ActiveCheckBox->SetChecked(vendor->IsActive());
    LoadNames();
    ShowAddress();

    ClaimTransmissionCombo->SetItemIndex(vendor->GetClaimTransmissionMethod());
    ShowCount(ClaimIntervalEdit, vendor->GetClaimInterval());
    ShowCount(ReclaimIntervalEdit, vendor->GetReclaimInterval());
    ShowCount(MaximumClaimsEdit, vendor->GetMaximumClaims());
    HistoricalClaimCountLabel->SetCaption("Historical Claim Count: " +
                                          std::to_string(vendor->GetHistoricalClaimCount()));
    ShowCount(LeadTimeEdit, vendor->GetOrderLeadTime());
    ShowCount(CancellationPeriodEdit, vendor->GetCancellationPeriod());
    OrderTransmissionCombo->SetItemIndex(vendor->GetOrderTransmissionMethod());
    CancelTransmitCombo->SetItemIndex(vendor->GetCancelTransmissionMethod());
    OrderCurrencyCombo->SetCurrencyCode(vendor->GetOrderCurrency());
    PODiscountEdit->SetValue(vendor->GetPODiscount());
    InvoiceDiscountEdit->SetValue(vendor->GetInvoiceDiscount());
    LanguageEdit->SetText(vendor->GetLanguage());
    InvoiceCurrencyCombo->SetCurrencyCode(vendor->GetInvoiceCurrency());
    PaymentCurrencyCombo->SetCurrencyCode(vendor->GetPaymentCurrency());
    ExchangeOrderCheckBox->SetChecked(vendor->IsExchangeOrder());
    ContractCheckBox->SetChecked(vendor->IsContract());
    SourceCheckBox->SetChecked(vendor->IsSource());
    BinderCheckBox->SetChecked(vendor->IsBinder());
    ShipperCheckBox->SetChecked(vendor->IsShipper());
    FetcherCombo->SetItemIndex(FetcherCombo->GetItems().GetCount() ? 0 : -1);
    for (int i = 0; i < FetcherCombo->GetItems().GetCount(); ++i)
        if (ObjectId(FetcherCombo->GetItems().GetObject(i)) == vendor->GetFetcherId()) FetcherCombo->SetItemIndex(i);
    OtherIdEdit->SetText(vendor->GetOtherId());
    TooManyClaimsCheckBox->SetChecked(vendor->IsTooManyClaims());
    OrderingDeniedCheckBox->SetChecked(vendor->IsOrderingDenied());
    PoorPerformanceCheckBox->SetChecked(vendor->IsPoorPerformance());
    OtherBlockCheckBox->SetChecked(vendor->IsOtherBlock());
    FundsLimitCheckBox->SetChecked(vendor->IsFundsLimitReached());
    BackOrderCombo->SetItemIndex(vendor->GetBackOrderPolicy());
    ShowCount(MinimumItemsEdit, vendor->GetMinimumItemsPerOrder());

    VendorTypeCombo->SetItemIndex(vendor->GetEdifactVendorType());
    TransmitMethodCombo->SetItemIndex(vendor->GetEdifactTransmitMethod());
    FTPAddressEdit->SetText(vendor->GetFTPAddress());
    SANEdit->SetText(vendor->GetSAN());
    AgencyCombo->SetItemIndex(-1);
    SANCheckBox->SetChecked(!vendor->GetSAN().empty());
    if (!vendor->GetSAN().empty())
        for (int i = 0; i < 4; ++i)
            if (vendor->GetSANAgency() == kAgencyCodes[i]) AgencyCombo->SetItemIndex(i);
    const bool workFlow = vendor->GetEdifactVendorType() == 2;
    MARCOrdersRadio->SetChecked(workFlow && vendor->GetPreferredWorkflow() != 1);
    MARCRequestsRadio->SetChecked(workFlow && vendor->GetPreferredWorkflow() == 1);
    if (!workFlow) MARCOrdersRadio->SetChecked(false);
    LoadShipping();

    LoadNotes();
    if (NotesList->GetItemIndex() < 0) NoteTypeCombo->SetItemIndex(0);
    LoadFields();
    LoadAccounts(0);

    ShowCount(RenewalAlertEdit, vendor->GetRenewalAlertInterval());
    PriceIncreaseEdit->SetValue(vendor->GetPriceIncreasePercent());
    ShowCount(SubscriptionPeriodEdit, vendor->GetSubscriptionPeriod());
    SubscriptionUnitCombo->SetItemIndex(vendor->GetSubscriptionPeriodType());
    LoadQel();
}

bool TVendorEditForm::StorePages()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return false;
    try {
        vendor->SetName(Trim(PrimaryNameEdit->GetText()));
        vendor->SetURL(URLEdit->GetText());
        vendor->SetActive(ActiveCheckBox->GetChecked());
        vendor->SetClaimTransmissionMethod(std::max(0, ClaimTransmissionCombo->GetItemIndex()));
        vendor->SetClaimInterval(ReadCount(ClaimIntervalEdit));
        vendor->SetReclaimInterval(ReadCount(ReclaimIntervalEdit));
        vendor->SetMaximumClaims(ReadCount(MaximumClaimsEdit));
        vendor->SetOrderLeadTime(ReadCount(LeadTimeEdit));
        vendor->SetCancellationPeriod(ReadCount(CancellationPeriodEdit));
        vendor->SetOrderTransmissionMethod(std::max(0, OrderTransmissionCombo->GetItemIndex()));
        vendor->SetCancelTransmissionMethod(std::max(0, CancelTransmitCombo->GetItemIndex()));
        vendor->SetOrderCurrency(CurrencyCodeOr(OrderCurrencyCombo->GetCurrencyCode()));
        vendor->SetPODiscount(ReadPercent(PODiscountEdit));
        vendor->SetInvoiceDiscount(ReadPercent(InvoiceDiscountEdit));
        vendor->SetLanguage(LanguageEdit->GetText());
        vendor->SetInvoiceCurrency(CurrencyCodeOr(InvoiceCurrencyCombo->GetCurrencyCode()));
        vendor->SetPaymentCurrency(CurrencyCodeOr(PaymentCurrencyCombo->GetCurrencyCode()));
        vendor->SetExchangeOrder(ExchangeOrderCheckBox->GetChecked());
        vendor->SetContract(ContractCheckBox->GetChecked());
        vendor->SetSource(SourceCheckBox->GetChecked());
        vendor->SetBinder(BinderCheckBox->GetChecked());
        vendor->SetShipper(ShipperCheckBox->GetChecked());
        const int fetcher = FetcherCombo->GetItemIndex();
        vendor->SetFetcherId(TQelDatabaseFlag::IsSet() && fetcher >= 0
                                 ? ObjectId(FetcherCombo->GetItems().GetObject(fetcher))
                                 : -1);
        vendor->SetOtherId(OtherIdEdit->GetText());
        vendor->SetTooManyClaims(TooManyClaimsCheckBox->GetChecked());
        vendor->SetOrderingDenied(OrderingDeniedCheckBox->GetChecked());
        vendor->SetPoorPerformance(PoorPerformanceCheckBox->GetChecked());
        vendor->SetOtherBlock(OtherBlockCheckBox->GetChecked());
        vendor->SetFundsLimitReached(FundsLimitCheckBox->GetChecked());
        vendor->SetBackOrderPolicy(std::max(0, BackOrderCombo->GetItemIndex()));
        vendor->SetMinimumItemsPerOrder(ReadCount(MinimumItemsEdit));
        vendor->SetRenewalAlertInterval(ReadCount(RenewalAlertEdit));
        vendor->SetPriceIncreasePercent(ReadPercent(PriceIncreaseEdit));
        vendor->SetSubscriptionPeriod(ReadCount(SubscriptionPeriodEdit));
        if (SubscriptionUnitCombo->GetItemIndex() >= 0)
            vendor->SetSubscriptionPeriodType(SubscriptionUnitCombo->GetItemIndex());
    } catch (const std::exception&) {
        MessageDlg("Save aborted: invalid integer detected", TMsgDlgType::mtError, mbOK);
        return false;
    }
    StoreAddress();
    const int type = std::max(0, VendorTypeCombo->GetItemIndex());
    vendor->SetEdifactVendorType(type);
    if (type == 0) {
        vendor->SetUploadOrders(false);
        vendor->SetDownloadInvoices(false);
    }
    vendor->SetEdifactTransmitMethod(std::max(0, TransmitMethodCombo->GetItemIndex()));
    vendor->SetFTPAddress(FTPAddressEdit->GetText());
    vendor->SetSAN(SANEdit->GetText());
    const int agency = AgencyCombo->GetItemIndex();
    if (agency >= 0) vendor->SetSANAgency(kAgencyCodes[agency]);
    else acq_grs1::RemoveChildren(vendor->GetRoot(), 12);
    vendor->SetPreferredWorkflow(type == 2 ? (MARCRequestsRadio->GetChecked() ? 1 : 0) : -1);
    return true;
}

void TVendorEditForm::SetEditableMode()
{
    const bool on = editable_;
    for (TControl* control : std::initializer_list<TControl*>{
             PrimaryNameEdit, AlternateEdit, NameNewButton, NameDeleteButton, NameSaveButton, URLEdit,
             ClaimTransmissionCombo, ClaimIntervalEdit, ReclaimIntervalEdit, MaximumClaimsEdit, LeadTimeEdit,
             CancellationPeriodEdit, OrderTransmissionCombo, CancelTransmitCombo, OrderCurrencyCombo, PODiscountEdit,
             InvoiceDiscountEdit, LanguageEdit, InvoiceCurrencyCombo, PaymentCurrencyCombo, ExchangeOrderCheckBox,
             ContractCheckBox, SourceCheckBox, BinderCheckBox, ShipperCheckBox, FetcherCombo, OtherIdEdit,
             TooManyClaimsCheckBox, OrderingDeniedCheckBox, PoorPerformanceCheckBox, OtherBlockCheckBox,
             FundsLimitCheckBox, BackOrderCombo, MinimumItemsEdit, VendorTypeCombo, NoteTypeCombo, NoteEdit,
             PrintNoteCheckBox, AlertCheckBox, PublicCheckBox, NoteNewButton, NoteDeleteButton, NoteSaveButton,
             FieldLabelEdit, FieldValueEdit, FieldNewButton, FieldDeleteButton, FieldSaveButton, RenewalAlertEdit,
             PriceIncreaseEdit, SubscriptionPeriodEdit, SubscriptionUnitCombo, ActiveCheckBox, AccountNameEdit,
             AccountIdEdit, AccountNewButton, SaveCustAcctButton})
        control->SetEnabled(on);
    for (TEdit* edit : AddressEdits) edit->SetEnabled(on);
    UpdateEdifactEnabling();
    UpdateAccountEnabling();
}

void TVendorEditForm::UpdateEdifactEnabling()
{
    const bool edifact = editable_ && VendorTypeCombo->GetItemIndex() > 0;
    for (TControl* control :
         std::initializer_list<TControl*>{ConfigureButton, TransmitMethodCombo, SANCheckBox, FTPAddressEdit})
        control->SetEnabled(edifact);
    const bool san = edifact && SANCheckBox->GetChecked();
    SANEdit->SetEnabled(san);
    AgencyLabel->SetEnabled(san);
    AgencyCombo->SetEnabled(san);
    const bool workFlow = editable_ && VendorTypeCombo->GetItemIndex() == 2;
    WorkFlowGroup->SetEnabled(workFlow);
    MARCOrdersRadio->SetEnabled(workFlow);
    MARCRequestsRadio->SetEnabled(workFlow);
    const int used = UsedShippingList->GetItemIndex();
    const int count = UsedShippingList->GetItems().GetCount();
    ShippingRemoveButton->SetEnabled(editable_ && used >= 0);
    ShippingUpButton->SetEnabled(editable_ && used > 0);
    ShippingDownButton->SetEnabled(editable_ && used >= 0 && used < count - 1);
    ShippingAddButton->SetEnabled(editable_ && AvailableShippingList->GetItemIndex() >= 0);
}

void TVendorEditForm::VendorTypeChange()
{
    TVendorRecord* vendor = GetVendor();
    if (vendor && VendorTypeCombo->GetItemIndex() <= 0) vendor->SetUploadClaims(false);
    const bool workFlow = VendorTypeCombo->GetItemIndex() == 2;
    MARCOrdersRadio->SetChecked(workFlow && !MARCRequestsRadio->GetChecked());
    if (!workFlow) {
        MARCOrdersRadio->SetChecked(false);
        MARCRequestsRadio->SetChecked(false);
    }
    UpdateEdifactEnabling();
}

// --- addresses ---------------------------------------------------------------

void TVendorEditForm::ShowAddress()
{
    TVendorRecord* vendor = GetVendor();
    auto addresses = vendor ? vendor->GetAddresses() : nullptr;
    const TVendorAddress* a =
        addresses && addresses->FindAddressType(kTabAddressType[addressTab_]) ? addresses->GetCurrentAddress() : nullptr;
    const std::string texts[12] = {a ? a->GetContact() : "",       a ? a->GetEmail() : "",
                                   a ? a->GetAddressLine1() : "",  a ? a->GetAddressLine2() : "",
                                   a ? a->GetAddressLine3() : "",  a ? a->GetCity() : "",
                                   a ? a->GetCountyOrParish() : "", a ? a->GetState() : "",
                                   a ? a->GetPostalCode() : "",    a ? a->GetCountry() : "",
                                   a ? a->GetTelephone() : "",     a ? a->GetFax() : ""};
    for (size_t i = 0; i < 12; ++i) AddressEdits[i]->SetText(texts[i]);
}

void TVendorEditForm::StoreAddress()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !editable_) return;
    std::string texts[12];
    bool blank = true;
    for (size_t i = 0; i < 12; ++i) {
        texts[i] = AddressEdits[i]->GetText();
        blank = blank && Trim(texts[i]).empty();
    }
    auto addresses = vendor->GetAddresses();
    const int32_t type = kTabAddressType[addressTab_];
    if (!addresses->FindAddressType(type)) {
        if (blank) return;
        addresses->Append();
        addresses->GetCurrentAddress()->SetAddressType(type);
    }
    if (blank) {
        addresses->DeleteCurrent();
        return;
    }
    TVendorAddress* a = addresses->GetCurrentAddress();
    a->SetContact(texts[0]);
    a->SetEmail(texts[1]);
    a->SetAddressLine1(texts[2]);
    a->SetAddressLine2(texts[3]);
    a->SetAddressLine3(texts[4]);
    a->SetCity(texts[5]);
    a->SetCountyOrParish(texts[6]);
    a->SetState(texts[7]);
    a->SetPostalCode(texts[8]);
    a->SetCountry(texts[9]);
    a->SetTelephone(texts[10]);
    a->SetFax(texts[11]);
}

void TVendorEditForm::AddressTabChange()
{
    StoreAddress();
    addressTab_ = std::max(0, AddressTabs->GetTabIndex());
    ShowAddress();
}

// --- names, notes, fields ----------------------------------------------------

void TVendorEditForm::LoadNames()
{
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto names = vendor->GetNames(); !names->IsDone(); names->Next())
            rows.push_back({names->GetCurrentName()});
    FillList(AlternatesList, rows, -1);
}

void TVendorEditForm::NameNewClick()
{
    namesChanged_ = true;
    AlternatesList->SetItemIndex(-1);
    AlternateEdit->Clear();
    if (AlternateEdit->CanFocus()) AlternateEdit->SetFocus();
}

void TVendorEditForm::NameSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    const std::string name = Trim(AlternateEdit->GetText());
    if (!vendor || name.empty()) return;
    namesChanged_ = true;
    auto names = vendor->GetNames();
    const int selected = AlternatesList->GetItemIndex();
    if (selected < 0 || names->Skip(selected)) names->Append();
    names->SetCurrentName(name);
    LoadNames();
    NameNewClick();
}

void TVendorEditForm::NameDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = AlternatesList->GetItemIndex();
    if (!vendor || selected < 0) return;
    namesChanged_ = true;
    auto names = vendor->GetNames();
    if (!names->Skip(selected)) names->DeleteCurrent();
    LoadNames();
    AlternatesList->SetItemIndex(std::min(selected, AlternatesList->GetItems().GetCount() - 1));
}

void TVendorEditForm::LoadNotes()
{
    static const char* const kTypes[8] = {"Order", "Claim", "Return", "Invoice", "Payment", "Receipt", "Credit",
                                          "General"};
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto notes = vendor->GetNotes(); !notes->IsDone(); notes->Next()) {
            const TVendorNotes* n = notes->GetCurrentNote();
            const int type = n->GetNoteType();
            rows.push_back({type >= 1 && type <= 8 ? kTypes[type - 1] : "", n->IsPrintNote() ? "X" : "",
                            n->IsAlert() ? "X" : "", n->IsPublic() ? "X" : "", n->GetText()});
        }
    FillList(NotesList, rows, -1);
}

void TVendorEditForm::NoteNewClick()
{
    NotesList->SetItemIndex(-1);
    NoteEdit->Clear();
    PrintNoteCheckBox->SetChecked(false);
    AlertCheckBox->SetChecked(false);
    PublicCheckBox->SetChecked(false);
    if (NoteTypeCombo->CanFocus()) NoteTypeCombo->SetFocus();
}

void TVendorEditForm::NoteSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || Trim(NoteEdit->GetText()).empty()) return;
    auto notes = vendor->GetNotes();
    const int selected = NotesList->GetItemIndex();
    if (selected < 0 || notes->Skip(selected)) notes->Append();
    TVendorNotes* note = notes->GetCurrentNote();
    note->SetNoteType(std::max(0, NoteTypeCombo->GetItemIndex()) + 1);
    note->SetPrintNote(PrintNoteCheckBox->GetChecked());
    note->SetAlert(AlertCheckBox->GetChecked());
    note->SetPublic(PublicCheckBox->GetChecked());
    note->SetText(NoteEdit->GetText());
    LoadNotes();
    NoteNewClick();
}

void TVendorEditForm::NoteDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = NotesList->GetItemIndex();
    if (!vendor || selected < 0) return;
    auto notes = vendor->GetNotes();
    if (!notes->Skip(selected)) notes->DeleteCurrent();
    LoadNotes();
    NotesList->SetItemIndex(std::min(selected, NotesList->GetItems().GetCount() - 1));
}

void TVendorEditForm::LoadFields()
{
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto fields = vendor->GetAdditionalFields(); !fields->IsDone(); fields->Next())
            rows.push_back({fields->GetCurrentItem()->GetLabel(), fields->GetCurrentItem()->GetValue()});
    FillList(FieldsList, rows, -1);
}

void TVendorEditForm::FieldNewClick()
{
    FieldsList->SetItemIndex(-1);
    FieldLabelEdit->Clear();
    FieldValueEdit->Clear();
    if (FieldLabelEdit->CanFocus()) FieldLabelEdit->SetFocus();
}

void TVendorEditForm::FieldSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || Trim(FieldLabelEdit->GetText()).empty() || Trim(FieldValueEdit->GetText()).empty()) return;
    auto fields = vendor->GetAdditionalFields();
    const int selected = FieldsList->GetItemIndex();
    if (selected < 0 || fields->Skip(selected)) fields->Append();
    fields->GetCurrentItem()->SetLabel(FieldLabelEdit->GetText());
    fields->GetCurrentItem()->SetValue(FieldValueEdit->GetText());
    LoadFields();
    FieldNewClick();
}

void TVendorEditForm::FieldDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = FieldsList->GetItemIndex();
    if (!vendor || selected < 0) return;
    auto fields = vendor->GetAdditionalFields();
    if (!fields->Skip(selected)) fields->DeleteCurrent();
    LoadFields();
    FieldsList->SetItemIndex(std::min(selected, FieldsList->GetItems().GetCount() - 1));
}

// --- shipping methods --------------------------------------------------------

void TVendorEditForm::LoadShipping()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    if (!shipping_) {
        MessageDlg("connection missing - cannot load shipping methods", TMsgDlgType::mtError, mbOK);
        return;
    }
    const int usedRow = UsedShippingList->GetItemIndex();
    std::vector<std::vector<std::string>> rows;
    for (auto methods = vendor->GetShippingMethods(); !methods->IsDone(); methods->Next())
        rows.push_back({shipping_->GetShippingMethodName(methods->GetCurrentMethodId())});
    FillList(UsedShippingList, rows, usedRow);
    const int availableRow = AvailableShippingList->GetItemIndex();
    AvailableShippingList->GetItems().Clear();
    shipping_->FillAvailableShippingMethods(*AvailableShippingList, *vendor);
    const int count = AvailableShippingList->GetItems().GetCount();
    AvailableShippingList->SetItemIndex(availableRow < 0 ? -1 : std::min(availableRow, count - 1));
    UpdateEdifactEnabling();
}

void TVendorEditForm::ShippingAddClick()
{
    TVendorRecord* vendor = GetVendor();
    TListItem* item = AvailableShippingList->GetSelected();
    if (!vendor || !editable_ || !item) return;
    const int32_t id = ObjectId(static_cast<TObject*>(item->GetData()));
    auto methods = vendor->GetShippingMethods();
    if (methods->FindMethodId(id)) return;
    methods->Append();
    methods->SetCurrentMethodId(id);
    LoadShipping();
}

void TVendorEditForm::ShippingRemoveClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = UsedShippingList->GetItemIndex();
    if (!vendor || !editable_ || selected < 0) return;
    auto methods = vendor->GetShippingMethods();
    if (!methods->Skip(selected)) methods->DeleteCurrent();
    LoadShipping();
}

void TVendorEditForm::ShippingMoveClick(bool up)
{
    TVendorRecord* vendor = GetVendor();
    const int selected = UsedShippingList->GetItemIndex();
    const int target = up ? selected - 1 : selected + 1;
    if (!vendor || !editable_ || selected < 0 || target < 0 || target >= UsedShippingList->GetItems().GetCount())
        return;
    auto methods = vendor->GetShippingMethods();
    methods->Skip(selected);
    const int32_t id = methods->GetCurrentMethodId();
    methods->DeleteCurrent();
    methods->First();
    methods->Skip(target);
    if (methods->IsDone()) methods->Append();
    else methods->Insert();
    methods->SetCurrentMethodId(id);
    UsedShippingList->SetItemIndex(target);
    LoadShipping();
    UsedShippingList->SetItemIndex(target);
    UpdateEdifactEnabling();
}

// --- customer accounts -------------------------------------------------------

TVendorCustomerAccount* TVendorEditForm::AccountAt(int index) const
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || index < 0) return nullptr;
    auto accounts = vendor->GetCustomerAccounts();
    return accounts->Skip(index) ? nullptr : accounts->GetCurrentAccount();
}

int TVendorEditForm::SelectedAccount() const { return CustomerAccountsTree->GetItemIndex(); }

void TVendorEditForm::LoadAccounts(int select)
{
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto accounts = vendor->GetCustomerAccounts(); !accounts->IsDone(); accounts->Next())
            rows.push_back({AccountTreeId(*accounts->GetCurrentAccount()),
                            accounts->GetCurrentAccount()->GetAccountName()});
    auto handler = std::move(CustomerAccountsTree->OnSelectItem);
    FillList(CustomerAccountsTree, rows, select);
    CustomerAccountsTree->OnSelectItem = std::move(handler);
    CustomerAccountsTreeClick();
}

void TVendorEditForm::CustomerAccountsTreeClick()
{
    BillingCombo->GetItems().Clear();
    ShippingCombo->GetItems().Clear();
    FiscalYearListBox->GetItems().Clear();
    if (Connection) {
        const IAcqAddressManagerPtr addresses = TAcqAddressManagerFactory::GetManager(Connection);
        const IListPtr list = addresses->GetInstitutionAddresses(ConnectionInstitution());
        ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TAcqAddressLoader>(BillingCombo->GetItems()));
        ForEach(list->BeginIterator(), list->EndIterator(),
                std::make_shared<TAcqAddressLoader>(ShippingCombo->GetItems()));
        const TVendorRecord* vendor = GetVendor();
        fiscalYears_ = std::make_unique<TFiscalYearManager>(Connection);
        fiscalYears_->ListFiscalYearsWithAccounts(vendor ? vendor->GetInstitutionId() : -1,
                                                  FiscalYearListBox->GetItems());
    }
    ShowAccount();
}

void TVendorEditForm::ShowAccount()
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    AccountIdEdit->SetText(account ? account->GetAccountId() : "");
    AccountNameEdit->SetText(account ? account->GetAccountName() : "");
    FTPUserIdEdit->SetText(account ? account->GetUserId() : "");
    PasswordEdit->SetText(account ? account->GetPassword() : "");
    ConfirmPasswordEdit->SetText(account ? account->GetPassword() : "");
    ContractNumberEdit->SetText(account ? account->GetContractNumber() : "");
    // Amounts in the vendor's order currency.
    const std::string currency = CurrencyCodeOr(OrderCurrencyCombo->GetCurrencyCode());
    const auto showAmount = [&currency](TCheckBox* box, TOvelCurrencyEdit* edit, std::unique_ptr<TCurrencyUnit> amount) {
        const TCurrencyAmount value = TenThousandths(amount.get());
        edit->SetCurrencyCode(currency);
        edit->SetValue(value);
        box->SetChecked(value != 0);
    };
    const auto showPercent = [](TCheckBox* box, TOvelPercentEdit* edit, const TDecimalAmount& percent) {
        edit->SetValue(percent);
        box->SetChecked(percent.Digits != 0);
    };
    showAmount(DiscountAmountCheckBox, DiscountAmountEdit, account ? account->GetDiscountAmount() : nullptr);
    showAmount(SurchargeAmountCheckBox, SurchargeAmountEdit, account ? account->GetSurchargeAmount() : nullptr);
    showPercent(DiscountPercentCheckBox, DiscountPercentEdit, account ? account->GetDiscountPercent() : TDecimalAmount{});
    showPercent(SurchargePercentCheckBox, SurchargePercentEdit,
                account ? account->GetSurchargePercent() : TDecimalAmount{});
    const auto selectAddress = [this](TComboBox* combo, int32_t id) {
        combo->SetItemIndex(-1);
        if (id <= 0 || !Connection) return;
        const IAcqAddressPtr address = TAcqAddressManagerFactory::GetManager(Connection)->FindAddress(id);
        if (!address) return;
        for (int i = 0; i < combo->GetItems().GetCount(); ++i)
            if (ObjectId(combo->GetItems().GetObject(i)) == id || Trim(combo->GetItems()[i]) == Trim(address->GetName()))
                combo->SetItemIndex(i);
    };
    selectAddress(BillingCombo, account ? account->GetBillToId() : 0);
    selectAddress(ShippingCombo, account ? account->GetShipToId() : 0);
    for (TOvelCurrencyLabel* label :
         {TotalAllocationLabel, TotalEncumbranceLabel, TotalExpenditureLabel, AccountBalanceLabel}) {
        label->SetDisplayZero(false);
        label->SetValue(0);
    }
    UpdateAccountEnabling();
    accountChanged_ = false;
}

void TVendorEditForm::UpdateAccountEnabling()
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    const bool on = editable_ && account;
    ContractNumberEdit->SetEnabled(on);
    using TBoxAndEdit = std::pair<TCheckBox*, TControl*>;
    for (auto [box, edit] : {TBoxAndEdit{SurchargePercentCheckBox, SurchargePercentEdit},
                             TBoxAndEdit{SurchargeAmountCheckBox, SurchargeAmountEdit},
                             TBoxAndEdit{DiscountPercentCheckBox, DiscountPercentEdit},
                             TBoxAndEdit{DiscountAmountCheckBox, DiscountAmountEdit}}) {
        box->SetEnabled(on);
        edit->SetEnabled(on && box->GetChecked());
    }
    ApplyContractButton->SetEnabled(on && !Trim(ContractNumberEdit->GetText()).empty());
    const bool edifact = on && VendorTypeCombo->GetItemIndex() > 0;
    for (TControl* control : std::initializer_list<TControl*>{FTPUserIdEdit, PasswordEdit, ConfirmPasswordEdit,
                                                             BillingCombo, ShippingCombo, ApplyEdifactButton})
        control->SetEnabled(edifact);
    FiscalYearListBox->SetEnabled(account != nullptr);
    ApplyAcctSumButton->SetEnabled(account && FiscalYearListBox->GetSelCount() > 0);
    AccountDeleteButton->SetEnabled(on && account->IsDeletable());
    AccountDisableButton->SetEnabled(on && !account->IsDisabled());
    AccountEnableButton->SetEnabled(on && account->IsDisabled());
}

void TVendorEditForm::AccountNewBtnClick()
{
    AccountDeleteButton->SetEnabled(false);
    AccountDisableButton->SetEnabled(false);
    AccountEnableButton->SetEnabled(false);
    const bool changed = accountChanged_;
    if (changed &&
        MessageDlg(Message(SaveAccount), TMsgDlgType::mtWarning, mbYesNo) == mrYes) {
        SaveCustAcctBtnClick();
        return;
    }
    CustomerAccountsTree->SetItemIndex(-1);
    UpdateAccountEnabling();
    AccountNameEdit->Clear();
    AccountIdEdit->Clear();
    accountChanged_ = false;
    if (AccountNameEdit->CanFocus()) AccountNameEdit->SetFocus();
}

void TVendorEditForm::SaveCustAcctBtnClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !editable_) return;
    const std::string name = AccountNameEdit->GetText();
    const std::string id = AccountIdEdit->GetText();
    switch (CheckAccountSave(*vendor, SelectedAccount(), name, id)) {
    case TAccountSaveCheck::NotUnique:
        MessageDlg(Message(NotUnique), TMsgDlgType::mtWarning, mbOK);
        return;
    case TAccountSaveCheck::InvalidAccountID:
        MessageDlg(Message(InvalidAccountID), TMsgDlgType::mtError, mbOK);
        if (AccountIdEdit->CanFocus()) AccountIdEdit->SetFocus();
        return;
    case TAccountSaveCheck::InvalidAccountName:
        MessageDlg(Message(InvalidAccountName), TMsgDlgType::mtError, mbOK);
        if (AccountNameEdit->CanFocus()) AccountNameEdit->SetFocus();
        return;
    case TAccountSaveCheck::Ok: break;
    }
    halvex::SaveAccount(*vendor, SelectedAccount(), name, id);
    accountChanged_ = false;
    // As "New", then the saved account selected again by its name.
    LoadAccounts(-1);
    AccountNameEdit->Clear();
    AccountIdEdit->Clear();
    int index = 0;
    for (auto accounts = vendor->GetCustomerAccounts(); !accounts->IsDone(); accounts->Next(), ++index)
        if (accounts->GetCurrentAccount()->GetAccountName() == TStringWizard::TrimSpaces(name) ||
            accounts->GetCurrentAccount()->GetAccountName() == name) {
            LoadAccounts(index);
            break;
        }
    accountChanged_ = false;
}

void TVendorEditForm::AccountDeleteBtnClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = SelectedAccount();
    if (!vendor || !editable_ || selected < 0) return;
    auto accounts = vendor->GetCustomerAccounts();
    if (!accounts->Skip(selected)) accounts->DeleteCurrent();
    LoadAccounts(vendor->GetCustomerAccounts()->GetCount() > 0 ? 0 : -1);
}

void TVendorEditForm::AccountEnableBtnClick(bool enable)
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    if (!account || !editable_) return;
    account->SetDisabled(!enable);
    LoadAccounts(SelectedAccount());
}

void TVendorEditForm::ApplyContractBtnClick()
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    const std::string number = ContractNumberEdit->GetText();
    if (!account || !editable_ || Trim(number).empty()) return;
    TDecimalAmount surcharge, discount;
    try {
        surcharge = SurchargePercentCheckBox->GetChecked() ? ReadPercent(SurchargePercentEdit) : TDecimalAmount{};
        discount = DiscountPercentCheckBox->GetChecked() ? ReadPercent(DiscountPercentEdit) : TDecimalAmount{};
    } catch (const std::exception&) {
        MessageDlg("Save aborted: invalid integer detected", TMsgDlgType::mtError, mbOK);
        return;
    }
    // Each amount in its edit's currency; a clear box writes 0 in it.
    const auto amount = [](TCheckBox* box, TOvelCurrencyEdit* edit) {
        return UnitOf(box->GetChecked() ? edit->GetValue() : 0, CurrencyCodeOr(edit->GetCurrencyCode()));
    };
    const std::unique_ptr<TCurrencyUnit> surchargeAmount = amount(SurchargeAmountCheckBox, SurchargeAmountEdit);
    const std::unique_ptr<TCurrencyUnit> discountAmount = amount(DiscountAmountCheckBox, DiscountAmountEdit);
    account->SetContractNumber(number);
    account->SetSurchargePercent(surcharge);
    account->SetDiscountPercent(discount);
    account->SetSurchargeAmount(surchargeAmount.get());
    account->SetDiscountAmount(discountAmount.get());
    ContractCheckBox->SetChecked(true);
}

void TVendorEditForm::ApplyEdifactBtnClick()
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    if (!account || !editable_) return;
    const auto refuse = [this](TMessageString* text, TControl* focus) {
        SaveButton->SetEnabled(false);
        AccountSetupGroup->SetEnabled(false);
        MessageDlg(Message(text), TMsgDlgType::mtInformation, mbOK);
        AccountPages->SetActivePage(AccountEdifactPage);
        if (focus && focus->CanFocus()) focus->SetFocus();
    };
    if (FTPUserIdEdit->GetText().empty() || PasswordEdit->GetText().empty() || BillingCombo->GetItemIndex() < 0 ||
        ShippingCombo->GetItemIndex() < 0) {
        refuse(EDIFACTVendor, nullptr);
        return;
    }
    if (!PasswordsMatch(PasswordEdit->GetText(), ConfirmPasswordEdit->GetText())) {
        refuse(PasswordConfirmation, PasswordEdit);
        return;
    }
    account->SetUserId(FTPUserIdEdit->GetText());
    account->SetPassword(PasswordEdit->GetText());
    account->SetBillToId(ObjectId(BillingCombo->GetItems().GetObject(BillingCombo->GetItemIndex())));
    account->SetShipToId(ObjectId(ShippingCombo->GetItems().GetObject(ShippingCombo->GetItemIndex())));
    SaveButton->SetEnabled(buttons_.Save);
    AccountSetupGroup->SetEnabled(true);
}

void TVendorEditForm::ApplyAcctSumBtnClick()
{
    TVendorCustomerAccount* account = AccountAt(SelectedAccount());
    if (!account || !Connection) return;
    std::vector<int32_t> years;
    for (int i = 0; i < FiscalYearListBox->GetItems().GetCount(); ++i)
        if (FiscalYearListBox->GetSelected(i))
            if (const auto* year = dynamic_cast<const TAcqzFiscalYear*>(FiscalYearListBox->GetItems().GetObject(i)))
                years.push_back(year->Id);
    const TCustAcctFundSummaryAnswer answer = FindCustAcctFundSummary(*Connection, account->GetAccountNumber(), years);
    if (!answer.Diagnostic.empty()) {
        messages_->AddMessage(answer.Diagnostic);
        messages_->ShowIfNotEmpty();
        return;
    }
    if (!answer.Summary) {
        MessageDlg(Message(NoSummaryData), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Each figure in its own currency; a missing one shows 0.
    const auto show = [](TOvelCurrencyLabel* label, std::unique_ptr<TCurrencyUnit> amount) {
        label->SetDisplayZero(true);
        label->SetCurrencyCode(amount ? amount->GetCurrencyCode() : std::string());
        label->SetValue(TenThousandths(amount.get()));
    };
    show(TotalAllocationLabel, answer.Summary->GetTotalAllocation());
    show(TotalEncumbranceLabel, answer.Summary->GetTotalEncumbrance());
    show(TotalExpenditureLabel, answer.Summary->GetTotalExpenditure());
    show(AccountBalanceLabel, answer.Summary->GetAccountBalance());
}

// --- the binding rates -------------------------------------------------------

void TVendorEditForm::LoadQel()
{
    for (TStringTree* tree : {BindingRateTree, AttributeRateTree})
        if (tree->IsEditing()) tree->CancelEditNode();
    bindingRates_.clear();
    attributeRates_.clear();
    TVendorRecord* vendor = GetVendor();
    if (vendor && TQelDatabaseFlag::IsSet()) {
        const IVendorBindingCodes* codes = BindingCodes().get();
        bindingRates_ = ListItems<IVendorBindingRateRecord>(vendor->GetBindingRates(codes));
        attributeRates_ = ListItems<IVendorBindingAttributeRateRecord>(vendor->GetBindingAttributeRates(codes));
    }
    BindingRateTree->Clear();
    BindingRateTree->SetRootNodeCount(static_cast<int>(bindingRates_.size()));
    AttributeRateTree->Clear();
    AttributeRateTree->SetRootNodeCount(static_cast<int>(attributeRates_.size()));
    for (TStringTree* tree : {BindingRateTree, AttributeRateTree}) {
        if (TVirtualNode* first = tree->GetFirst()) tree->SetFocusedNode(first);
        // On the rate: F2 there is the tree's own, ahead of the main menu's F2.
        tree->SetFocusedColumn(tree->GetColumnCount() - 1);
    }
}

// --- the window's buttons ----------------------------------------------------

void TVendorEditForm::EditButtonClick()
{
    if (!manager_ || !buttons_.Edit) return;
    messages_->ClearMessages();
    manager_->LockRecord();
    RefreshWindow();
    // Locked: the page's first control takes the typing (Edit is off now).
    if (editable_) FocusPage();
    messages_->ShowIfNotEmpty();
}

void TVendorEditForm::ShowCheck(const TVendorSaveCheck& check)
{
    TMessageString* texts[] = {VendorNameNeeded, EDIFACTVendor, EDIFACTNoAccounts, NoCustomerAccounts};
    for (TMessageString* text : texts)
        if (text->GetName() == check.Message) MessageDlg(Message(text), TMsgDlgType::mtInformation, mbOK);
    switch (check.Page) {
    case TVendorPage::ContactInfo:
        Pages->SetActivePage(ContactInfoPage);
        if (PrimaryNameEdit->CanFocus()) PrimaryNameEdit->SetFocus();
        break;
    case TVendorPage::EDIFACT: Pages->SetActivePage(EdifactPage); break;
    case TVendorPage::CustomerAccount:
        Pages->SetActivePage(CustomerAccountPage);
        if (check.Account >= 0) {
            LoadAccounts(check.Account);
            AccountPages->SetActivePage(AccountEdifactPage);
        }
        break;
    default: break;
    }
}

void TVendorEditForm::SaveButtonClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !editable_) return;
    TTypedEdifact edifact;
    edifact.VendorType = std::max(0, VendorTypeCombo->GetItemIndex());
    edifact.SAN = SANEdit->GetText();
    edifact.FTPAddress = FTPAddressEdit->GetText();
    edifact.TransmitMethod = TransmitMethodCombo->GetItemIndex();
    edifact.Agency = AgencyCombo->GetItemIndex();
    const TVendorSaveCheck check = CheckVendorSave(*vendor, PrimaryNameEdit->GetText(), edifact);
    if (!check.Passed()) {
        ShowCheck(check);
        return;
    }
    SetEnabled(false);
    const bool stored = StorePages();
    SetEnabled(true);
    if (!stored) return;
    messages_->ClearMessages();
    manager_->SaveRecord();
    TVendorRegistryInterface().SetCreateMultipleVendors(CreateMultipleCheckBox->GetChecked());
    messages_->ShowIfNotEmpty();
    if (CreateMultipleCheckBox->GetChecked() && newVendor_ && GetRecordState() == rsOpen) {
        editable_ = false;
        TConnection* connection = Connection;
        Close();
        NewVendor(connection);
        return;
    }
    RefreshWindow();
    // Saved into view mode: the keys go to the button in front, as on opening.
    if (!editable_ && EditButton->CanFocus()) EditButton->SetFocus();
}

void TVendorEditForm::DeleteButtonClick()
{
    if (!manager_ || !buttons_.Delete) return;
    if (MessageDlg(Message(ConfirmDeleteVendor), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    messages_->ClearMessages();
    editable_ = false;
    manager_->DeleteRecord();
    messages_->ShowIfNotEmpty();
    RefreshWindow();
}

void TVendorEditForm::CopyButtonClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !Connection) return;
    const bool consortium = Connection->GetGeneralParameters().IsConsortium();
    int32_t institution = vendor->GetInstitutionId();
    if (consortium) {
        institution = TSelectInstitutionForm::ChooseInstitution(Connection, vendor->GetName(),
                                                                vendor->GetInstitutionId(), ConnectionInstitution());
        if (institution < 0) return;
    }
    auto* form = ui::Create<TVendorEditForm>(&Application());
    form->SetConnection(Connection);
    form->CreateMultipleCheckBox->SetVisible(false);
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*Connection), MakePartial<TVendorRecord>(),
                                                    form->messages_->GetReporter());
    manager->NewRecord();
    if (auto* copy = dynamic_cast<TVendorRecord*>(manager->GetRecord())) {
        const TCurrencyController* controller = GetSharedCurrencyController();
        if (institution == vendor->GetInstitutionId()) CopyVendorWithinInstitution(*vendor, *copy);
        else
            CopyVendorToInstitution(*vendor, *copy, institution,
                                    controller ? controller->GetDefaultCurrency() : std::string());
    }
    form->StartVendor(std::move(manager));
    form->SelectFirstAddressTab();
    form->SetActiveControl(form->PrimaryNameEdit);
}

}  // namespace halvex
