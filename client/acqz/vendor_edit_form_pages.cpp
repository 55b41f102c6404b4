/*
 * Builds the vendor edit window: its messages, seven pages, bottom buttons, pop-up menu and
 * window-level handlers. The constructor runs one build method per page, and each method creates
 * its controls, wires their events to the form's click methods and places them in layouts. The
 * event lambdas capture the form itself, and controls that edit the same data share state such as
 * editable_, the vendor from GetVendor() and the rate vectors. The two rate trees store no text of
 * their own: they read and write the vectors through RateOf and WriteRate. Amount controls take
 * their currency layout from Controller().
 */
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
#include "client/acqz/vendor_edit_form_internal.h"

namespace halvex {

using namespace ui;
using namespace vendor_edit_form_detail;

// The order of steps matters here: the message objects and vendorTypes_ must exist before the
// pages are built, because BuildContactPage reads AddressStrings and BuildEdifactPage fills a
// combo from vendorTypes_. Pages must also exist before any build method adds a sheet to it.
TVendorEditForm::TVendorEditForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("VendorEditForm");
    SetCaption("Edit Vendor");
    SetPosition(TPosition::poScreenCenter);
    // Key preview sends key presses to the form before the focused control gets them. The Ctrl+Tab
    // handler below depends on it, since an edit or list holding the focus would otherwise receive
    // the key first.
    SetKeyPreview(true);
    // Each message is created with a name and a default English text. Code that shows one should
    // go through Message(), as the close question does, instead of repeating the literal at the
    // point of use.
    ViewVendorCaption = new TMessageString(this, "ViewVendorCaption", "View Vendor - ID");
    NewVendorCaption = new TMessageString(this, "NewVendorCaption", "Create New Vendor");
    EditVendorCaption = new TMessageString(this, "EditVendorCaption", "Edit Vendor - ID");
    CloseQueryMessage = new TMessageString(
        this, "CloseQueryMessage", "Closing the window will discard any changes.  Are you sure you want to close?");
    // The order here fixes the order of the address tabs: BuildContactPage adds one tab per entry,
    // so index 0 is the order address and index 5 the default address. Inserting an entry in the
    // middle shifts the tab index of those after it.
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

    // Loaded before the pages because BuildEdifactPage passes this list straight to
    // VendorTypeCombo. Filling it later would leave the combo with whatever the list held when the
    // page was built.
    vendorTypes_ = LoadVendorTypes();
    Messages();

    Pages = new TPageControl(this);
    Pages->SetName("Pages");
    // Each call adds its sheet to Pages, so the order of the calls is the order of the tabs, and
    // also the order in which Ctrl+Tab steps through them.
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
    // Close() goes through the same OnCloseQuery and OnClose handlers as the window's own close
    // box, so the button needs no question or unlocking of its own.
    CloseButton = acq_controls::Button(this, "CloseButton", "Close", [this] { Close(); });

    auto& column = SetColumnLayout();
    // The page control gets the stretch factor, so extra height goes to the pages while the bottom
    // row keeps its natural size. The stretch inside that row separates the two check boxes from
    // the buttons.
    column.Add(Pages, 1);
    auto& bottom = column.AddRow();
    bottom.Add(ActiveCheckBox);
    bottom.Add(CreateMultipleCheckBox);
    bottom.AddStretch();
    for (TButton* button : {EditButton, SaveButton, DeleteButton, CopyButton, CloseButton}) bottom.Add(button);
    // Set once all the pages exist, so the window opens on the contact page whichever sheet was
    // added last.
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
        // The window is requested by class name as a string, so renaming that class would not be
        // caught by the compiler here. The request carries this form's connection, read at the
        // moment of the click and not when the menu is built.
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
            // The argument means forward: Ctrl+Tab passes true and Ctrl+Shift+Tab passes false.
            // FocusPage has to come after the switch because it looks at the page that is active
            // by then. Setting key to 0 marks the key as handled, so the focused control does not
            // act on it too.
            Pages->SelectNextPage(!(shift & ssShift));
            FocusPage();
            key = 0;
        }
    };
    // The question is asked only while the form is editable and its record is not closed; a
    // read-only window closes without asking. If the user answers No, canClose becomes false and
    // the unlock below is skipped, so the record stays locked for the editing that goes on.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (editable_ && manager_ && manager_->GetState() != rsClosed)
            canClose = MessageDlg(Message(CloseQueryMessage), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        // Runs only once closing is certain. It does not look at editable_, so a locked record is
        // released even when no question was asked. A record in any other state is left as it is.
        if (canClose && manager_ && manager_->GetState() == rsLocked) manager_->UnlockRecord();
    };
    // caFree makes the form destroy itself after closing, together with the controls it owns. A
    // pointer to the form must not be used once it has closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(760);
    SetHeight(600);
}

// Nothing is freed by hand: the controls were created with this form as their owner and go with
// it, and ownController_ is held by a smart pointer.
TVendorEditForm::~TVendorEditForm() = default;

// Moves the focus to the first useful control of the active page by looking the sheet up in a
// small table. A page added to Pages needs a row here, otherwise paging to it with Ctrl+Tab leaves
// the focus where it was.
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

// Looks the text up for this form at the time of the call, so callers should ask again each time
// they show a message and not keep the string.
std::string TVendorEditForm::Message(TMessageString* text) const { return GetFormMessage(this, text); }

// Two orders are at work on this page: the grid row numbers decide where a block appears, and the
// order of the Add calls decides where Tab goes. That is why row 3, the address, is filled before
// rows 1 and 2. Sorting the code by row would change the keyboard path.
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

    // The two rows without a caption continue the address lines above them. The position in this
    // table is the position in AddressEdits and, plus one, the number in the control's name: City
    // is entry 5 and becomes AddressEdit6. Adding or moving a row therefore changes what an index
    // into AddressEdits means.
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
    // The event also reports rows that lose the selection, hence the test of selected. Without it,
    // the name just left could overwrite the newly chosen one in the edit.
    AlternatesList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (selected && item) AlternateEdit->SetText(item->GetCaption());
    };
    AlternateEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        // 13 is the Enter character. It saves the alternate name just as the Save button does, and
        // clearing key keeps the edit from handling the character as well.
        if (key == 13) {
            NameSaveClick();
            key = 0;
        }
    };
    // These rows join the name group only now, after the address edits were placed, so they appear
    // beneath the primary name but come after the address in the tab chain.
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

    // This control has tabs but no sheets: the single set of twelve address edits serves all six
    // address kinds, and AddressTabChange is called when another kind is picked. The handler is
    // attached after the tabs are added, so filling the control cannot trigger it.
    AddressTabs = new TTabControl(this);
    AddressTabs->SetName("AddressTabs");
    for (TMessageString* text : AddressStrings) AddressTabs->AddTab(text->GetCaption());
    AddressTabs->OnChange() = [this](TObject*) { AddressTabChange(); };
    page.Add(AddressTabs, 2, 0);
    // Row 4 holds nothing and takes the spare height, which keeps the blocks in rows 0 to 3
    // together at the top of the page.
    page.SetRowStretch(4, 1);
}

// Lays out a grid of two columns and two rows: claims and orders on top, the other settings below
// on the left, and blocks beside policies in the last cell. The fields are only created here; no
// vendor values are loaded.
void TVendorEditForm::BuildAcquisitionsPage()
{
    AcquisitionsInfoPage = NewPage(this, Pages, "AcquisitionsInfoPage", "Acquisitions Info");
    // One list serves the claim, order and cancel combos, so an item index means the same method
    // in all three: 0 is Print and 1 is Email. Changing the order changes all three at once.
    const std::vector<std::string> methods = {"Print", "Email"};
    auto& grid = AcquisitionsInfoPage->SetGridLayout();
    TGroupBox* claims = NewGroup(this, "Claims");
    ClaimTransmissionCombo = NewCombo(this, "ClaimTransmissionCombo", methods);
    ClaimIntervalEdit = NewCountEdit(this, "ClaimIntervalEdit", 999);
    ReclaimIntervalEdit = NewCountEdit(this, "ReclaimIntervalEdit", 999);
    MaximumClaimsEdit = NewCountEdit(this, "MaximumClaimsEdit", 99);
    HistoricalClaimCountLabel = acq_controls::Label(this, "", "Historical Claim Count:");
    HistoricalClaimCountLabel->SetName("HistoricalClaimCountLabel");
    // Adds a captioned row for a count edit, tying the label to its edit. It takes the form layout
    // as an argument because the claims, orders and policies groups all use it.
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
    // Created without items, so it offers no choice until other code fills it. Its label is kept
    // in a member, unlike most labels here, so that it can be reached after the page is built.
    FetcherCombo = NewCombo(this, "FetcherCombo", {});
    FetcherLabel = acq_controls::Label(this, "", "Fetcher", FetcherCombo);
    OtherIdEdit = NewEdit(this, "OtherIdEdit", 6);
    auto& t = other->SetFormLayout();
    t.AddRow(acq_controls::Label(this, "", "Invoice Discount:", InvoiceDiscountEdit), InvoiceDiscountEdit);
    t.AddRow(acq_controls::Label(this, "", "Language:", LanguageEdit), LanguageEdit);
    t.AddRow(acq_controls::Label(this, "", "Invoice currency:", InvoiceCurrencyCombo), InvoiceCurrencyCombo);
    t.AddRow(acq_controls::Label(this, "", "Payment currency:", PaymentCurrencyCombo), PaymentCurrencyCombo);
    // The first check box stands where the other rows have their label, and the remaining four
    // follow in the same row.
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
    // Blocks and policies share one grid cell through a nested row, so the grid itself needs no
    // third column.
    auto& right = grid.AddRow(1, 1);
    right.Add(blocks);
    right.Add(policies);
}

// Builds the EDIFACT fields above a pair of shipping lists. Buttons, double clicks and keys all
// lead to the same three methods for adding, removing and moving a shipping method, so a change to
// one of those methods covers every way of reaching it.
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
    // The check box doubles as the caption of the SAN row, and each click calls
    // UpdateEdifactEnabling. Selecting a row in either shipping list calls the same method, so it
    // has to cope with being called often and from unrelated controls.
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
    // The arrows follow the screen: the used list is on the left, so < brings a method into use
    // and > takes it out again.
    ShippingAddButton = acq_controls::Button(this, "ShippingAddButton", "<", [this] { ShippingAddClick(); });
    ShippingRemoveButton = acq_controls::Button(this, "ShippingRemoveButton", ">", [this] { ShippingRemoveClick(); });
    // One method handles both directions; true moves the selected method up and false moves it
    // down. The keyboard handler below passes key == vk::Up to get the same two values.
    ShippingUpButton = acq_controls::Button(this, "ShippingUpButton", "^", [this] { ShippingMoveClick(true); });
    ShippingDownButton = acq_controls::Button(this, "ShippingDownButton", "v", [this] { ShippingMoveClick(false); });
    UsedShippingList->OnDblClick = [this](TObject*) { ShippingRemoveClick(); };
    AvailableShippingList->OnDblClick = [this](TObject*) { ShippingAddClick(); };
    UsedShippingList->OnSelectItem = [this](TObject*, TListItem*, bool) { UpdateEdifactEnabling(); };
    AvailableShippingList->OnSelectItem = [this](TObject*, TListItem*, bool) { UpdateEdifactEnabling(); };
    // Enter removes the method, and Ctrl with Up or Down reorders it. Any other key leaves through
    // the return before key is cleared, so plain arrow keys still move the selection in the list.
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
        // Does nothing when there is no vendor. The vendor is fetched at the click and not
        // captured when the page is built, so the dialog works on the one current at that moment.
        // The form's top and left are handed over with it.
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
    // The order of these names is tied to the note type numbers in the vendor record, which start
    // at 1. New types belong at the end; inserting one earlier would relabel existing notes.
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
        // The row's index is used as the note's position in the vendor's collection, so the list
        // must show the notes in that same order, without sorting or filtering. A true result from
        // Skip means the note could not be reached, and the edits keep their contents.
        if (notes->Skip(item->GetIndex())) return;
        TVendorNotes* note = notes->GetCurrentNote();
        // Note types count from 1 and combo items from 0: type 1 selects item 0, Order, and type 8
        // selects item 7, General.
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
        // The value is the first sub-item. A row that has only a label gives an empty field, since
        // reading index 0 of an empty list would be out of range.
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

// The upper half lists the customer accounts with their edit fields, and the lower half is a
// second page control for the contract, EDIFACT and summary details. Each of those three pages has
// its own Apply button with its own handler, separate from the Save button of the account itself.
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
        // Only a row that becomes selected counts. Moving from one account to another also reports
        // the row being left, and reacting to that as well would run the click handling for the
        // wrong step.
        if (selected) CustomerAccountsTreeClick();
    };
    AccountNameEdit = NewEdit(this, "AccountNameEdit", 100);
    AccountNameEdit->OnChange = [this](TObject*) { accountChanged_ = true; };
    AccountIdEdit = NewEdit(this, "AccountIdEdit", 35);
    AccountDeleteButton = acq_controls::Button(this, "AccountDeleteButton", "Delete",
                                               [this] { AccountDeleteBtnClick(); });
    AccountNewButton = acq_controls::Button(this, "AccountNewButton", "New", [this] { AccountNewBtnClick(); });
    SaveCustAcctButton = acq_controls::Button(this, "SaveCustAcctButton", "Save", [this] { SaveCustAcctBtnClick(); });
    // Enable and Disable share one method and differ only in the flag they pass.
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

    // A page control nested in the customer account page. Ctrl+Tab works on the outer Pages only,
    // so it leaves the whole account page and does not step through these sheets.
    AccountPages = new TPageControl(this);
    AccountPages->SetName("AccountPages");
    page.Add(AccountPages, 1);
    ContractPage = NewPage(this, AccountPages, "ContractPage", "Contract");
    ContractNumberEdit = NewEdit(this, "ContractNumberEdit", 35);
    // Runs on each change of the contract number, as it does on each click of the four check boxes
    // below, so UpdateAccountEnabling should stay cheap and must not set this text itself, or it
    // could call itself again.
    ContractNumberEdit->OnChange = [this](TObject*) { UpdateAccountEnabling(); };
    SurchargePercentCheckBox = NewCheck(this, "SurchargePercentCheckBox", "Surcharge Percent:");
    SurchargePercentEdit = NewPercentEdit(this, "SurchargePercentEdit", 999);
    SurchargeAmountCheckBox = NewCheck(this, "SurchargeAmountCheckBox", "Surcharge Amount:");
    // Both amount edits are made here so that they get the same controller and precision. They
    // hold a plain pointer to the controller, which must therefore outlive them; see Controller()
    // for how that is kept.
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
    // Both combos start empty and have to be filled before a billing or shipping address can be
    // chosen.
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
    // Several fiscal years can be selected together, so code that reads this list has to go
    // through all the selected rows and not just the focused one.
    FiscalYearListBox->SetMultiSelect(true);
    FiscalYearListBox->OnClick = [this](TObject*) { UpdateAccountEnabling(); };
    const auto amount = [this](const char* name) {
        auto* label = new TOvelCurrencyLabel(this);
        label->SetName(name);
        label->SetController(&Controller());
        // A total of zero is shown as an amount, so the user can tell a real zero from a figure
        // that was left blank.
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

// Builds one sheet per kind of rate, each with its own tree. In both, the columns are added first
// and the rate column last, because BuildRateTree takes the last column as the editable one.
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
    // Must follow the AddColumn calls: with three columns here the rate column becomes 2, and with
    // two in the attribute tree it becomes 1. Called earlier, it would pick the wrong column.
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

// Attaches the shared behaviour to either rate tree: drawing text, deciding what may be edited,
// creating the cell editor and taking its result. The handlers tell the trees apart by comparing
// pointers with BindingRateTree and AttributeRateTree, so both members must be set before a node
// is drawn.
void TVendorEditForm::BuildRateTree(TStringTree* tree)
{
    tree->SetRowSelect(true);
    const int rateColumn = tree->GetColumnCount() - 1;
    tree->OnGetText = [this, tree, rateColumn](TObject*, TVirtualNode* node, int column, std::string& text) {
        const IVendorBindingNames* names = BindingNames().get();
        // Turns an id into a name through whichever lookup member is passed in. If no name source
        // is available, the id itself is shown, so id 7 appears as 7 and the row can still be told
        // from others.
        const auto name = [names](int32_t id, std::string (IVendorBindingNames::*of)(int32_t) const) {
            return names ? (names->*of)(id) : std::to_string(id);
        };
        // A node's index is also its position in the matching vector. Nodes and vector entries
        // must therefore be kept in the same order and number; sorting the tree alone would show
        // and change the wrong rates.
        const size_t row = static_cast<size_t>(node->Index());
        if (column == rateColumn) {
            const std::unique_ptr<TCurrencyUnit> rate = RateOf(tree, node);
            // A row without a rate shows 0 and not an empty cell. The text is for display only: an
            // edited value comes back as a number from the edit link, never from this string.
            text = rate ? rate->GetValue().Normalized().ToString() : std::string("0");
        } else if (tree == BindingRateTree && row < bindingRates_.size()) {
            // The row was checked against the vector's size, so a node left over after the vector
            // shrank keeps its text untouched and does not read past the end.
            const auto& r = bindingRates_[row];
            text = column == 0 ? name(r->GetBindingTypeId(), &IVendorBindingNames::BindingTypeName)
                               : name(r->GetSizeId(), &IVendorBindingNames::BindingSizeName);
        } else if (tree == AttributeRateTree && row < attributeRates_.size()) {
            text = name(attributeRates_[row]->GetAttributeId(), &IVendorBindingNames::BindingAttributeName);
        }
    };
    tree->OnEditing = [this, rateColumn](TObject*, TVirtualNode*, int column, bool& allowed) {
        // Names and sizes are never editable here, and the rate only while the form is in edit
        // mode. WriteRate checks editable_ again in case the mode changes while a cell is open.
        allowed = editable_ && column == rateColumn;
    };
    // The rate in the vendor's invoice currency, in the general controller's
    // layout of it.
    tree->OnCreateEditLink = [this, tree](TObject*, TVirtualNode*, int) -> std::shared_ptr<IStringTreeEditLink> {
        // The link is kept in a member as well as returned, because OnNewText needs it to read the
        // number. Both trees share this one member, so it always refers to the latest cell opened
        // in either of them.
        rateLink_ = std::make_shared<TCurrencyEditLink>();
        rateLink_->Edit()->SetController(&Controller());
        rateLink_->Edit()->SetPrecision(10);
        // The currency is read when the cell opens, so a change of the invoice currency takes
        // effect from the next edit onwards.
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
        // The text argument is ignored in favour of the link's numeric value, which avoids parsing
        // a string formatted for a particular currency. Without a link there is no number to take,
        // and nothing is written.
        if (rateLink_) WriteRate(tree, node, rateLink_->GetValue());
    };
    // F2 edits the focused row's rate, as a click on the cell does.
    tree->OnKeyDown = [tree, rateColumn](TObject*, TKey& key, TShiftState shift) {
        // Any modifier key rules the shortcut out, and so does a cell already being edited. With
        // no focused row the key is not cleared and stays available to other handlers.
        if (key != vk::F2 || shift || tree->IsEditing()) return;
        if (TVirtualNode* node = tree->GetFocusedNode()) {
            tree->EditNode(node, rateColumn);
            key = 0;
        }
    };
}

// Finds the rate behind a node in whichever vector belongs to the tree. The result is null for a
// missing node, a row past the end or an unknown tree, so callers must test it, as OnGetText does.
// The caller owns the returned unit.
std::unique_ptr<TCurrencyUnit> TVendorEditForm::RateOf(const TStringTree* tree, const TVirtualNode* node) const
{
    // A missing node becomes the largest possible row number, which is never below a vector's
    // size. Both tests then fail and the method ends at the null return without a separate check.
    const size_t row = node ? static_cast<size_t>(node->Index()) : SIZE_MAX;
    if (tree == BindingRateTree && row < bindingRates_.size()) return bindingRates_[row]->GetRate();
    if (tree == AttributeRateTree && row < attributeRates_.size()) return attributeRates_[row]->GetRate();
    return nullptr;
}

// Stores an edited rate in the entry behind the node. The amount is a whole number of
// ten-thousandths, so 12.5 arrives as 125000. Only the entry held by the form is changed; nothing
// is sent or saved at this point.
void TVendorEditForm::WriteRate(const TStringTree* tree, const TVirtualNode* node, int64_t tenThousandths)
{
    if (!editable_ || !node) return;
    // The unit takes the invoice currency selected at the moment of writing, so each rate carries
    // its own currency and changing the combo later does not touch rates already written.
    const std::unique_ptr<TCurrencyUnit> rate =
        UnitOf(tenThousandths, CurrencyCodeOr(InvoiceCurrencyCombo->GetCurrencyCode()));
    const size_t row = static_cast<size_t>(node->Index());
    // At most one of these two lines takes effect, since the tree can match only one of the
    // members. A row outside the vector is dropped silently.
    if (tree == BindingRateTree && row < bindingRates_.size()) bindingRates_[row]->SetRate(*rate);
    if (tree == AttributeRateTree && row < attributeRates_.size()) attributeRates_[row]->SetRate(*rate);
}

// Supplies the currency controller for the amount edits, the summary labels and the rate editor.
// The shared one is preferred; the form's own is made on first need and then kept. Controls store
// its address, so ownController_ must not be reset or replaced while the form lives.
TCurrencyController& TVendorEditForm::Controller()
{
    // Comes first so that the formats are loaded before either controller is handed out. It runs
    // on every call, including those made while the account page is being built.
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

}  // namespace halvex
