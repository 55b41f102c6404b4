/*
 * Lets a user edit one invoice line in a modal window and gives the result back only when Post
 * accepts it. Switches such as InvoiceMode and InvoiceByIssue must be set before Load, which
 * copies the line into working_ and picks a layout by the kind of line. The volume and issue trees
 * edit further copies, volumeCopy_ and issueCopy_, whose totals flow into the shared price and
 * quantity edits. PostClick reads those edits, checks them in a fixed order, writes the copies
 * into working_ and closes the window if nothing was refused. Tree nodes hold row indexes into
 * these lists.
 */
#include "client/acqz/invoices/invoice_line_form.h"

#include <algorithm>
#include <cctype>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/window/po_header_defaults.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

// Named, not anonymous: unity builds put this file beside other windows'
// helpers.
namespace invoice_line_detail {

// The unit name under which Unit looks up this window's messages.
constexpr const char* kUnit = "TAcqzInvoiceLineForm";
constexpr int32_t kInvoiceStatusesNumber = 10015;
// A status of this type cannot be picked in the window, and a line that already has one keeps it:
// Load locks the status combo and StatusChange turns the choice back.
constexpr int32_t kRefusedStatusType = 8;

std::unique_ptr<TCurrencyController>& LineOwnCurrencies()
{
    // Built on first use and kept until the program ends, so all windows of this kind share one
    // holder, and a controller kept in it outlives the edits that point to it.
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

// Written with operator< alone. Zero itself is not above zero, so a stored discount of 0 leaves
// its box unchecked in Load.
bool AboveZero(const TDecimalAmount& value) { return TDecimalAmount{} < value; }

// Tab, Return and Escape move between controls or close the window; they
// are no characters typed into the edit.
bool IsNavigationKey(char32_t key) { return key == U'\t' || key == U'\r' || key == U'\n' || key == 27; }

// A whole number without sign, or nothing.
bool ReadWhole(const std::string& text, int32_t& value)
{
    std::string t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    // Nine digits give at most 999999999, which fits an int32_t, so neither std::stol nor the cast
    // below can overflow. Ten digits are refused even where the value would fit.
    if (t.empty() || t.size() > 9) return false;
    // A sign fails here too, so "-3" and "+3" are refused like "3a". The value the caller passed
    // in stays as it was on each refusal.
    for (const char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = static_cast<int32_t>(std::stol(t));
    return true;
}

// For edits whose text may be empty or half typed. Callers choose the fallback by meaning: -1
// where a missing quantity must be told from 0, and 0 where it simply counts as none.
int32_t WholeOr(const std::string& text, int32_t fallback)
{
    int32_t value = fallback;
    return ReadWhole(text, value) ? value : fallback;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Without this test a text of blanks only would pass npos to substr, which throws
    // std::out_of_range.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A typed amount at the money controls' four decimals; false for a text
// that is no amount.
bool ReadAmount(const std::string& text, TDecimalAmount& value)
{
    const std::string t = Trim(text);
    try {
        // An empty text counts as 0, so clearing a price cell sets the price to zero instead of
        // leaving the old one. Rescaling comes before Normalized, so decimals beyond the currency
        // scale are gone before trailing zeros are dropped.
        value = TDecimalAmount::Parse(t.empty() ? "0" : t).Rescaled(CurrencyAmountScale).Normalized();
        return true;
    } catch (const EConvertError&) {
        // The caller's value is untouched, because the assignment is the last thing in the try
        // block. The cell handlers rely on this and keep the old price.
        return false;
    } catch (const EIntOverflow&) {
        return false;
    }
}

std::string Unit(const std::string& key, const char* fallback)
{
    const std::string text = GetUnitMessage(kUnit, key);
    // An answer that is empty, or that only repeats the key in its short or full form, counts as
    // no message found, so the user sees the fallback text rather than a key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(kUnit, key)) return text;
    return fallback;
}

void UnitBox(const std::string& key, const char* fallback)
{
    MessageDlg(Unit(key, fallback), TMsgDlgType::mtInformation, mbOK);
}

// Lets totals treat a price that was never set as 0 instead of testing each pointer.
TDecimalAmount ValueOrZero(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

// Covers both a missing amount and an amount without a currency. Calls can be chained: Load asks
// the issue price first, then the unit price, then takes "USD".
std::string CodeOr(const TCurrencyUnit* unit, const std::string& fallback)
{
    return unit && !unit->GetCurrencyCode().empty() ? unit->GetCurrencyCode() : fallback;
}

std::string AmountCell(const TCurrencyUnit* unit)
{
    // A missing amount shows as an empty cell, which differs from an amount of zero.
    if (!unit) return {};
    // FormatAmount is given bare digits, so the value must first be brought to the fixed scale. At
    // four decimals 24.95 becomes 249500; without the rescaling its digits would be 2495 and mean
    // another amount.
    return AccountCurrencyController(LineOwnCurrencies())
        .FormatAmount(unit->GetCurrencyCode(), unit->GetValue().Rescaled(CurrencyAmountScale).Digits);
}

void SortChoices(TStrings& items)
{
    // The rows are copied out first because the list is emptied before it is filled again. Each
    // object pointer travels with its text, since the ids of the choices are read from the
    // objects.
    std::vector<std::pair<std::string, TObject*>> rows;
    for (int i = 0; i < items.GetCount(); ++i) rows.emplace_back(items.Get(i), items.GetObject(i));
    // Stable and blind to case: "abc" and "ABC" compare equal and keep the order in which they
    // were filled in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) {
                                                // The cast to unsigned char is needed because
                                                // std::tolower is undefined for negative char
                                                // values, which bytes above 127 are where char is
                                                // signed.
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    });
    // Clearing drops the rows a selection would refer to, so callers sort before they select.
    // LoadAccounts keeps to that order.
    items.Clear();
    for (const auto& [text, object] : rows) items.AddObject(text, object);
}

// Selects the first row with the id. If no row has it, the selection stays as it was, which
// FillAccountCombo uses: it selects row 0 first and so has a fallback.
void SelectObjectId(TComboBox* combo, int32_t id)
{
    TStrings& items = combo->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (ObjectId(items.GetObject(i)) == id) {
            combo->SetItemIndex(i);
            return;
        }
}

int32_t SelectedId(const TComboBox* combo)
{
    const int index = combo->GetItemIndex();
    // The cast is there only because GetItems is called on a non-const combo; nothing is changed.
    // With no row selected the answer is -1, the value used throughout this window for "none".
    return index < 0 ? -1 : ObjectId(const_cast<TComboBox*>(combo)->GetItems().GetObject(index));
}

TStringTree* NewTree(TComponent* owner, const char* name, const std::vector<std::pair<const char*, int>>& columns)
{
    auto* tree = new TStringTree(owner);
    tree->SetName(name);
    tree->SetRowSelect(true);
    // The columns are told apart by their position in this list. The text, editing and new-text
    // handlers switch on the same numbers, so inserting a column means renumbering all of them.
    for (const auto& [text, width] : columns) tree->AddColumn(text, width);
    return tree;
}

// Rows held by the window: the node's data is its row.
void FillRows(TStringTree* tree, int count)
{
    // Each node stores the int i, its index in the list behind the tree. After a row is removed
    // from that list the old numbers are off by one, so the tree has to be filled again.
    tree->BeginUpdate();
    tree->Clear();
    for (int i = 0; i < count; ++i) tree->AddChild(nullptr, i);
    tree->EndUpdate();
}

// Gives -1 for no node, which the handlers' range checks reject. The cast throws std::bad_any_cast
// for data that is not an int, so this is only for trees filled by FillRows.
int RowOf(const TVirtualNode* node) { return node ? std::any_cast<int>(node->Data) : -1; }

}  // namespace invoice_line_detail

using namespace invoice_line_detail;

// The plain form of an issue is its stored text as it stands; the language name passed in has no
// effect here.
std::string TPlainIssueDisplay::IssueText(const TXarAcqzInvoiceDetailIssueRecord& issue, const std::string&) const
{
    return issue.IssueData;
}

// Creation goes through this check because the window takes its connection and session from the
// owner. For an owner that is no IInvoiceLineOwner the user gets a message and the caller gets
// nullptr, which it must test for.
TAcqzInvoiceLineForm* TAcqzInvoiceLineForm::Create(TComponent* owner)
{
    if (!dynamic_cast<IInvoiceLineOwner*>(owner)) {
        MessageDlg("Invalid calling window.", TMsgDlgType::mtError, mbOK);
        return nullptr;
    }
    return ui::Create<TAcqzInvoiceLineForm>(owner);
}

// Builds all controls for all kinds of line; Load and FormShow later hide what does not apply.
// Since working_ is still empty at this point, the handlers set up here test for it or for the
// copies made by Load before they draw or store anything.
TAcqzInvoiceLineForm::TAcqzInvoiceLineForm(TComponent* owner)
    : THalvexForm(owner),
      OrderPrice(invoice_money::Zero("USD")),
      heldPrice_(invoice_money::Zero("USD")),
      addressChoices_(std::make_unique<TStringList>()),
      locationChoices_(std::make_unique<TStringList>()),
      issueDisplay_(std::make_unique<TPlainIssueDisplay>())
{
    SetUniqueName("AcqzInvoiceLineForm");
    SetCaption("Invoice Line Item");
    SetMinSize(860, 600);
    if (auto* host = dynamic_cast<IInvoiceLineOwner*>(owner)) {
        connection_ = host->GetInvoiceLineConnection();
        session_ = host->GetInvoiceLineSession();
    }
    // LocationName and BuildChoices go through this list, so it is made before any tree could ask
    // for a cell text.
    locations_ = std::make_unique<TLocationList>(connection_, -1);
    // Read once per window. It locks the received quantities and the account choice, and it
    // switches on the per-unit discount and fee in CustomerAmounts.
    qelDatabase_ = connection_ && TQelDatabaseFlag::IsSet();

    InvalidPercent = new TMessageString(this, "InvalidPercent", "Invalid percent was entered.");
    InvalidDiscount = new TMessageString(this, "InvalidDiscount", "Discount total exceeds cost.");
    InvalidAccount = new TMessageString(this, "InvalidAccount", "Invalid account entry");
    InvoicedExceedsOrdered = new TMessageString(this, "InvoicedExceedsOrdered",
                                                "Units invoiced exceed units ordered.  Do you want to continue?");
    ReceivedExceedsOrdered = new TMessageString(this, "ReceivedExceedsOrdered",
                                                "Units received exceed units ordered.  Do you want to continue?");
    EnrichedData = new TMessageString(this, "EnrichedData", "Required Enriched Data type is not set.");
    DisabledFYInUse = new TMessageString(this, "DisabledFYInUse",
                                         "An account being used for this line item is associated with a disabled "
                                         "fiscal year. Please select a different account.");
    DisabledAccount = new TMessageString(this, "DisabledAccount", "Account is disabled.");
    NoVolumes = new TMessageString(this, "NoVolumes", "No Volume specified");
    InvalidStatus = new TMessageString(this, "InvalidStatus", "This status cannot be applied here.");
    NoValidFYs = new TMessageString(this, "NoValidFYs",
                                    "There are no valid fiscal year(s) available for this customer account.");
    NoSAPCode = new TMessageString(this, "NoSAPCode", "No SAP Code specified");
    LineInformation = new TMessageString(this, "LineInformation", "Line Information");

    EditLinePageControl = new TPageControl(this);
    EditLinePageControl->SetName("EditLinePageControl");
    auto tab = [this](const char* name, const char* caption) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(name);
        sheet->SetCaption(caption);
        sheet->SetPageControl(EditLinePageControl);
        return sheet;
    };
    VolumeTab = tab("VolumeTab", "Volume/Part Distribution");
    IssuesTab = tab("IssuesTab", "Issues");
    LineInfoTab = tab("LineInfoTab", "Line Information");
    LocationsTab = tab("LocationsTab", "Locations");
    EnrichedTab = tab("EnrichedTab", "Enriched Data");
    BinderTab = tab("BinderTab", "Binder Volume");
    ShipperTab = tab("ShipperTab", "Shipper Information");
    BinderTab->SetTabVisible(false);
    ShipperTab->SetTabVisible(false);

    BuildLineInformation();
    BuildDistributionTabs();

    PostBtn = new TButton(this);
    PostBtn->SetName("PostBtn");
    PostBtn->SetCaption("&Post");
    // The button has no modal result of its own, unlike Cancel. PostClick sets it after its
    // checks, so a refused line keeps the window open.
    PostBtn->OnClick = [this](TObject*) { PostClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(EditLinePageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PostBtn);
    buttons.Add(CancelBtn);

    EditLinePageControl->OnChange = [this](TObject*) { PageChanged(); };
    // Ctrl+Tab and Ctrl+Shift+Tab turn the shown pages wherever the keyboard
    // is: the tab bar's own turn would also stop on the hidden ones.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        // A plain Ctrl+Tab passes true and goes forwards; with Shift the argument is false and the
        // turn goes back.
        EditLinePageControl->SelectNextPage((shift & ssShift) == 0);
        // A zeroed key counts as used up; otherwise the same Tab press could also move the focus
        // or turn the tab bar a second time.
        key = 0;
    };
    auto* popup = new TPopupMenu(this);
    popup->SetName("LinePopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    AccountManagementItem = new TMenuItem(this);
    AccountManagementItem->SetName("AccountManagementMenuItem");
    AccountManagementItem->SetCaption("Account Management");
    AccountManagementItem->OnClick = [this](TObject*) {
        // The owner is cast at the time of the click, so the window needs no further pointer to
        // its host.
        if (auto* host = dynamic_cast<IInvoiceLineOwner*>(GetOwner())) host->ShowAccountManagement();
    };
    popup->GetItems()->Add(AccountManagementItem);
    EditLinePageControl->SetPopupMenu(popup);
    OnShow = [this](TObject*) { FormShow(); };
}

// Defined here and not in the class, where the types held by the std::unique_ptr members are
// complete, as their destructors require.
TAcqzInvoiceLineForm::~TAcqzInvoiceLineForm() = default;

void TAcqzInvoiceLineForm::BuildLineInformation()
{
    auto combo = [this](const char* name) {
        auto* made = new TComboBox(this);
        made->SetName(name);
        made->SetStyle(TComboBoxStyle::csDropDownList);
        made->SetMinSize(220, 0);
        return made;
    };
    TCurrencyController& currencies = AccountCurrencyController(LineOwnCurrencies());
    PriceLabel = acq_controls::Label(this, "PriceLabel", "Price:");
    PriceEdit = new TOvelCurrencyEdit(this);
    PriceEdit->SetName("PriceEdit");
    PriceEdit->SetController(&currencies);
    PriceEdit->SetPrecision(15);
    PriceEdit->SetMinSize(140, 0);
    // The flag is set by key presses only. Prices written by code through ShowPrice do not count
    // as typed and are therefore not spread over the volume parts.
    PriceEdit->OnKeyPress = [this](TObject*, char32_t&) { PriceKeyPressed(); };
    PriceLabel->SetFocusControl(PriceEdit);
    QuantityLabel = acq_controls::Label(this, "QuantityLabel", "Quantity:");
    QuantityEdit = new TEdit(this);
    QuantityEdit->SetName("QuantityEdit");
    QuantityLabel->SetFocusControl(QuantityEdit);
    ReceiveQtyLabel = acq_controls::Label(this, "ReceiveQtyLabel", "Receive Quantity:");
    ReceiveQtyEdit = new TEdit(this);
    ReceiveQtyEdit->SetName("ReceiveQtyEdit");
    ReceiveQtyLabel->SetFocusControl(ReceiveQtyEdit);
    // Digits and Backspace only.
    for (TEdit* edit : {QuantityEdit, ReceiveQtyEdit})
        edit->OnKeyPress = [](TObject*, char32_t& key) {
            // Setting key to 0 drops the character. Navigation keys are let through by name,
            // because QuantityKeyAllowed knows just the digits and Backspace.
            if (!QuantityKeyAllowed(key) && !IsNavigationKey(key)) key = 0;
        };
    StatusLabel = acq_controls::Label(this, "StatusLabel", "Status:");
    StatusCombo = combo("StatusCombo");
    StatusLabel->SetFocusControl(StatusCombo);
    StatusCombo->OnChange = [this](TObject*) { StatusChange(); };
    LineSAPLabel = acq_controls::Label(this, "LineSAPLabel", "Line SAP:");
    LineSAPCombo = combo("LineSAPCombo");
    LineSAPLabel->SetFocusControl(LineSAPCombo);
    LineSAPCombo->OnChange = [this](TObject*) {
        // Choices go straight into the working copy, so PostClick has no step for the SAP codes.
        // The test covers a change event that comes before Load has made the copy.
        if (working_) working_->LineSAPCode = SelectedId(LineSAPCombo);
    };

    DiscountPercentCheckBox = new TCheckBox(this);
    DiscountPercentCheckBox->SetName("DiscountPercentCheckBox");
    DiscountPercentCheckBox->SetCaption("Discount Percent:");
    DiscountPercentCheckBox->OnClick = [this](TObject*) { PercentBoxClick(); };
    PercentEdit = new TEdit(this);
    PercentEdit->SetName("PercentEdit");
    DiscountAmountCheckBox = new TCheckBox(this);
    DiscountAmountCheckBox->SetName("DiscountAmountCheckBox");
    DiscountAmountCheckBox->SetCaption("Discount Amount:");
    DiscountAmountCheckBox->OnClick = [this](TObject*) { AmountBoxClick(); };
    DiscountAmountEdit = new TOvelCurrencyEdit(this);
    DiscountAmountEdit->SetName("DiscountAmountEdit");
    DiscountAmountEdit->SetController(&currencies);
    DiscountAmountEdit->SetPrecision(15);
    DiscountLineSAPLabel = acq_controls::Label(this, "DiscountLineSAPLabel", "Discount Line SAP:");
    DiscountLineSAPCombo = combo("DiscountLineSAPCombo");
    DiscountLineSAPLabel->SetFocusControl(DiscountLineSAPCombo);
    DiscountLineSAPCombo->OnChange = [this](TObject*) {
        if (working_) working_->DiscountSAPCode = SelectedId(DiscountLineSAPCombo);
    };

    CurrentAccountListBox = NewTree(this, "CurrentAccountListBox", {{"Fiscal Year", 160}, {"Account Name", 220}});
    // Reads the texts stored by ShowCurrentAccounts instead of looking accounts up on each
    // repaint. The range check covers nodes drawn while accountRows_ is shorter than the tree.
    CurrentAccountListBox->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        if (row >= 0 && row < static_cast<int>(accountRows_.size()))
            text = column == 0 ? accountRows_[static_cast<size_t>(row)].first
                               : accountRows_[static_cast<size_t>(row)].second;
    };
    FiscalYearLabel = acq_controls::Label(this, "FiscalYearLabel", "Fiscal Year:");
    FiscalYearCombo = combo("FiscalYearCombo");
    FiscalYearLabel->SetFocusControl(FiscalYearCombo);
    // A change by the user passes false, so the account combo falls to its first account. Load
    // passes true to get the line's own account selected.
    FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearChange(false); };
    AccountLabel = acq_controls::Label(this, "AccountLabel", "New Account:");
    AccountCombo = combo("AccountCombo");
    AccountLabel->SetFocusControl(AccountCombo);
    AccountCombo->OnChange = [this](TObject*) {
        AccountChange();
    };
    ApplyAccountCheckBox = new TCheckBox(this);
    ApplyAccountCheckBox->SetName("ApplyAccountCheckBox");
    ApplyAccountCheckBox->SetCaption("Apply New Account");
    ApplyAccountCheckBox->OnClick = [this](TObject*) {
        // The order matters: AccountChange reads the combo and takes the box's state into
        // AccountsChanged, and the clearing rule then drops the account again if the box is off.
        // The other way round, unchecking would leave an account id behind.
        AccountChange();
        AccountClearingRule();
    };
    TaxListBox = NewTree(this, "TaxListBox", {{"Tax Type", 160}, {"Tax Amount", 120}});
    TaxListBox->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        if (row >= 0 && row < static_cast<int>(taxRows_.size()))
            text = column == 0 ? taxRows_[static_cast<size_t>(row)].first : taxRows_[static_cast<size_t>(row)].second;
    };
    PurchaseRequestCaption = acq_controls::Label(this, "PurchaseRequestCaption", "Purchase Request ID:");
    PurchaseRequestLabel = acq_controls::Label(this, "PurchaseRequestLabel", "");
    BranchReferenceCaption = acq_controls::Label(this, "BranchReferenceCaption", "Branch Library Reference Number:");
    BranchReferenceLabel = acq_controls::Label(this, "BranchReferenceLabel", "");

    auto& page = LineInfoTab->SetColumnLayout();
    auto& top = page.AddRow();
    auto& fields = top.AddForm();
    fields.AddRow(PriceLabel, PriceEdit);
    fields.AddRow(QuantityLabel, QuantityEdit);
    fields.AddRow(ReceiveQtyLabel, ReceiveQtyEdit);
    fields.AddRow(StatusLabel, StatusCombo);
    fields.AddRow(LineSAPLabel, LineSAPCombo);
    auto& discounts = top.AddForm();
    discounts.AddRow(DiscountPercentCheckBox, PercentEdit);
    discounts.AddRow(DiscountAmountCheckBox, DiscountAmountEdit);
    discounts.AddRow(DiscountLineSAPLabel, DiscountLineSAPCombo);
    discounts.AddRow(PurchaseRequestCaption, PurchaseRequestLabel);
    discounts.AddRow(BranchReferenceCaption, BranchReferenceLabel);
    auto& accounts = page.AddRow();
    accounts.Add(CurrentAccountListBox, 1);
    auto& choose = accounts.AddForm();
    choose.AddRow(FiscalYearLabel, FiscalYearCombo);
    choose.AddRow(AccountLabel, AccountCombo);
    choose.AddRow(ApplyAccountCheckBox);
    page.Add(TaxListBox, 1);
    ui::SetTabOrder({PriceEdit, QuantityEdit, ReceiveQtyEdit, StatusCombo, LineSAPCombo, DiscountPercentCheckBox,
                 PercentEdit, DiscountAmountCheckBox, DiscountAmountEdit, DiscountLineSAPCombo, CurrentAccountListBox,
                 FiscalYearCombo, AccountCombo, ApplyAccountCheckBox, TaxListBox});
}

// Builds the volume, location, issue and enriched data pages. The trees hold no texts: each
// OnGetText handler reads the list behind the tree, so an edit shows as soon as the row is drawn
// again.
void TAcqzInvoiceLineForm::BuildDistributionTabs()
{
    VolumeTree = NewTree(this, "VolumeTree",
                         {{"Received Qty", 90}, {"Volume", 90}, {"Price", 80}, {"Invoice Qty", 80},
                          {"Invoice Price", 90}, {"Ship to Address", 170}, {"Location", 140}});
    // Cells are edited one by one: the arrows move between them.
    VolumeTree->SetRowSelect(false);
    VolumeTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        // The tree may draw before Load has made volumeCopy_, or while the list is shorter than
        // the tree; the cell then keeps the text it had.
        if (!volumeCopy_ || row < 0 || row >= volumeCopy_->GetCount()) return;
        const TXarInvoiceVolumeRecord& part = volumeCopy_->GetPart(row);
        switch (column) {
        case 0: text = std::to_string(part.ReceivedQuantity); break;
        case 1: text = part.Volume; break;
        case 2: text = AmountCell(part.Price.get()); break;
        // Which quantity field is shown depends on InvoiceMode, so the choice is left to
        // ShownInvoiceQuantity and not repeated here.
        case 3: text = std::to_string(ShownInvoiceQuantity(row)); break;
        case 4: text = AmountCell(part.InvoicePrice.get()); break;
        case 5: text = AddressName(part.ShipToAddressId); break;
        case 6: text = part.LocationId == -1 ? std::string() : LocationName(part.LocationId); break;
        default: break;
        }
    };
    VolumeTree->OnEditing = [this](TObject*, TVirtualNode*, int column, bool& allowed) {
        const bool view = InvoiceMode == 1;
        // Volume and order price (columns 1 and 2) are fixed. In view mode, InvoiceMode 1, nothing
        // can be edited. Otherwise the received quantity is locked by qelDatabase_ and the invoice
        // price by a freight invoice, while quantity, address and location stay open.
        allowed = (column == 0 && !qelDatabase_ && !view) || ((column == 3 || column == 5 || column == 6) && !view) ||
                  (column == 4 && FreightInvoice != 1 && !view);
    };
    VolumeTree->OnCreateEditLink = [this](TObject*, TVirtualNode*, int column) -> std::shared_ptr<IStringTreeEditLink> {
        // Address and location are picked from the lists made by BuildChoices, which have to match
        // by name later: VolumeCellEdited gets only the chosen text and looks the id up again. For
        // the other columns no special editor is given.
        if (column == 5) return std::make_shared<TComboEditLink>(*addressChoices_, false, false);
        if (column == 6) return std::make_shared<TComboEditLink>(*locationChoices_, false, false);
        return nullptr;
    };
    VolumeTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        VolumeCellEdited(RowOf(node), column, text);
    };
    ApplyBtn = new TButton(this);
    ApplyBtn->SetName("ApplyBtn");
    ApplyBtn->SetCaption("&Apply");
    ApplyBtn->OnClick = [this](TObject*) { ApplyVolumes(); };
    DeleteBtn = new TButton(this);
    DeleteBtn->SetName("DeleteBtn");
    DeleteBtn->SetCaption("&Delete");
    DeleteBtn->OnClick = [this](TObject*) { DeleteVolume(); };
    auto& volumes = VolumeTab->SetColumnLayout();
    volumes.Add(VolumeTree, 1);
    auto& volumeButtons = volumes.AddRow();
    volumeButtons.AddStretch();
    volumeButtons.Add(ApplyBtn);
    volumeButtons.Add(DeleteBtn);

    LineLocationTree = NewTree(this, "LineLocationTree",
                               {{"Ship to Address", 180}, {"Location", 160}, {"Order Quantity", 100},
                                {"Received Quantity", 110}, {"Invoice Quantity", 110}});
    LineLocationTree->SetRowSelect(false);
    LineLocationTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        if (!working_ || !working_->Locations || row < 0 || row >= working_->Locations->GetCount()) return;
        const TXarAcqzInvMultipleLocationRecord& entry = working_->Locations->GetLocation(row);
        switch (column) {
        case 0: text = AddressName(entry.ShipToAddressId); break;
        // An unset location shows the same text as the first row of locationChoices_, so the cell
        // and its choice list agree. In the volume tree an unset location is an empty cell
        // instead.
        case 1: text = entry.LocationId == -1 ? std::string("-------") : LocationName(entry.LocationId); break;
        case 2: text = std::to_string(entry.OrderedQuantity); break;
        case 3: text = std::to_string(entry.ReceivedQuantity); break;
        case 4: text = std::to_string(entry.InvoiceQuantity); break;
        default: break;
        }
    };
    LineLocationTree->OnEditing = [this](TObject*, TVirtualNode*, int column, bool& allowed) {
        const bool view = InvoiceMode == 1;
        // The ordered quantity in column 2 is for reading only. The received quantity is locked
        // under qelDatabase_, as it is in the volume tree, and view mode locks the whole row.
        allowed = column != 2 && !view && !(column == 3 && qelDatabase_);
    };
    LineLocationTree->OnCreateEditLink = [this](TObject*, TVirtualNode*,
                                                int column) -> std::shared_ptr<IStringTreeEditLink> {
        if (column == 0) return std::make_shared<TComboEditLink>(*addressChoices_, false, false);
        if (column == 1) return std::make_shared<TComboEditLink>(*locationChoices_, false, false);
        return nullptr;
    };
    LineLocationTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        LocationCellEdited(RowOf(node), column, text);
    };
    LocationsTab->SetColumnLayout().Add(LineLocationTree, 1);

    auto* issuesCaption = new TLabel(this);
    issuesCaption->SetName("SelectIssuesLabel");
    issuesCaption->SetCaption("Select Issues to be invoiced");
    SelectIssuesTree = NewTree(this, "SelectIssuesTree", {{"Select Issue", 90}, {"Issue", 300}, {"Price per Copy", 110}});
    // The check box itself is column 0; OnGetText leaves that column without text.
    SelectIssuesTree->SetCheckboxes(true);
    SelectIssuesTree->SetRowSelect(false);
    SelectIssuesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        if (!issueCopy_ || row < 0 || row >= issueCopy_->GetCount()) return;
        const TXarAcqzInvoiceDetailIssueRecord& issue = issueCopy_->GetIssue(row);
        // The wording of an issue is left to issueDisplay_, so another display object can change
        // it without touching the tree. The working copy's language name goes along, or an empty
        // one before Load.
        if (column == 1) text = issueDisplay_->IssueText(issue, working_ ? working_->LanguageName : std::string());
        if (column == 2) text = AmountCell(issue.PricePerCopy.get());
    };
    SelectIssuesTree->OnEditing = [this](TObject*, TVirtualNode*, int column, bool& allowed) {
        allowed = column == 2 && FreightInvoice != 1 && SelectIssuesTree->GetEnabled();
    };
    SelectIssuesTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        if (column == 2) IssuePriceEdited(RowOf(node), text);
    };
    SelectIssuesTree->OnChecked = [this](TObject*, TVirtualNode* node) {
        // Check state 1 means checked; the rebuild methods write the same 1 and 0.
        IssueChecked(RowOf(node), SelectIssuesTree->GetCheckState(node) == 1);
    };
    IssueCopyTree = NewTree(this, "IssueCopyTree", {{"Invoice", 70}, {"Issue", 260}, {"Participant", 150}, {"Copy", 60}});
    IssueCopyTree->SetCheckboxes(true);
    IssueCopyTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = RowOf(node);
        if (!shownCopies_ || row < 0 || row >= shownCopies_->GetCount()) return;
        const TXarAcqzInvoiceDetailIssueCopyRecord& copy = shownCopies_->GetCopy(row);
        // A copy row knows its issue only by IssueId, so the text is found by walking the issues.
        // No match leaves the cell as it was.
        if (column == 1 && issueCopy_)
            for (int i = 0; i < issueCopy_->GetCount(); ++i)
                if (issueCopy_->GetIssue(i).IssueId == copy.IssueId)
                    text = issueDisplay_->IssueText(issueCopy_->GetIssue(i), working_ ? working_->LanguageName : "");
        if (column == 2) text = copy.LocationId == -1 ? std::string() : LocationName(copy.LocationId);
        if (column == 3) text = std::to_string(copy.CopyNumber);
    };
    IssueCopyTree->OnChecked = [this](TObject*, TVirtualNode* node) {
        CopyChecked(RowOf(node), IssueCopyTree->GetCheckState(node) == 1);
    };
    ApplyIssueButton = new TButton(this);
    ApplyIssueButton->SetName("ApplyIssueButton");
    ApplyIssueButton->SetCaption("&Apply");
    // Stays disabled until RebuildCopies finds at least one real copy to apply.
    ApplyIssueButton->SetEnabled(false);
    ApplyIssueButton->OnClick = [this](TObject*) { ApplyIssues(); };
    auto& issues = IssuesTab->SetColumnLayout();
    issues.Add(issuesCaption);
    issues.Add(SelectIssuesTree, 1);
    issues.Add(IssueCopyTree, 1);
    auto& issueButtons = issues.AddRow();
    issueButtons.AddStretch();
    issueButtons.Add(ApplyIssueButton);

    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");
    EnrichedTab->SetColumnLayout().Add(AcqEnrichedValuesFrame, 1);
}

// The window is set off from the corner it is given, so that the opener stays partly visible: from
// 100, 50 it goes to 450, 200.
void TAcqzInvoiceLineForm::SetPosition(int left, int top)
{
    SetLeft(left + 350);
    SetTop(top + 150);
}

// Gives -1 for an empty or unreadable edit, which keeps it apart from a typed 0.
int32_t TAcqzInvoiceLineForm::GetQuantity() const { return WholeOr(QuantityEdit->GetText(), -1); }

bool TAcqzInvoiceLineForm::QuantityKeyAllowed(char32_t key) { return (key >= U'0' && key <= U'9') || key == U'\b'; }

void TAcqzInvoiceLineForm::ShowPrice(const TDecimalAmount& value, const std::string& currency)
{
    ShowAmount(PriceEdit, value, currency);
}

TDecimalAmount TAcqzInvoiceLineForm::PriceValue() const { return EditAmount(PriceEdit); }

std::string TAcqzInvoiceLineForm::PriceCurrency() const { return PriceEdit->GetCurrencyCode(); }

// --- Load -------------------------------------------------------------------------------------

bool TAcqzInvoiceLineForm::Load(TXarAcqzInvoiceLineItem& line, const TXarAcqzPOLineForInvoiceRecord* orderLine,
                                TVendorRecord* vendor, int32_t requestOrigin, int32_t institution,
                                int32_t paymentType, int32_t statusId)
{
    // 1. A working copy; the price the window holds is its own copy, taken
    // by the opener after OK.
    working_ = TXarAcqzInvoiceLineItem::CreateCopy(&line);
    // Falls apart from working_ on purpose: PostClick changes this amount alone when a price is
    // accepted, and reads it back when one is refused. The line passed in is not written by the
    // window.
    heldPrice_ = invoice_money::Copy(line.UnitPrice.get());
    institution_ = institution;
    paymentType_ = paymentType;
    requestOrigin_ = requestOrigin;
    vendor_ = vendor;
    contractVendor_ = vendor && vendor->IsContract();
    superUser_ = TAcqSuperUserFlag::IsSet(connection_);
    multipleLocations_ = TAcqAllowMultipleLocationsFlag::IsSet(connection_);

    // 2.
    BuildChoices();

    // 3. By kind of line.
    const std::string lineCurrency = CodeOr(working_->UnitPrice.get(), "USD");
    // The first kind that fits decides which list is copied, which page opens and where price and
    // quantity come from. Volume parts come first, then issues, then a plain line, then a line
    // with locations.
    if (working_->VolumeParts) {
        // The user edits this filtered list, not the working copy's parts, and WriteBackVolumes
        // decides at Post whether it replaces them.
        volumeCopy_ = TXarInvoiceVolumePartList::CreateFiltered(working_->VolumeParts.get(), SupplementalInvoice,
                                                                InvoiceMode != 0);
        EditLinePageControl->SetActivePage(VolumeTab);
        if (!multipleLocations_) {
            // Columns are hidden by width 0 and not removed, so the column numbers used by the
            // handlers keep their meaning. The five that remain share part of the room, 50 each.
            VolumeTree->GetColumn(5).Width = 0;
            VolumeTree->GetColumn(6).Width = 0;
            for (int c = 0; c <= 4; ++c) VolumeTree->GetColumn(c).Width += 50;
            VolumeTree->UpdateColumns();
        }
        RebuildVolumeTree();
        // Fills price, quantity and received quantity from the parts. The received quantity is set
        // once more in step 4, which has the last word.
        VolumeTotals();
    } else if (InvoiceByIssue) {
        ShowPrice(ValueOrZero(working_->IssuePrice.get()), CodeOr(working_->IssuePrice.get(), lineCurrency));
        // A line without issues gets an empty list, not a null pointer, because the two rebuild
        // calls below use the list without a test.
        issueCopy_ = working_->Issues ? TXarAcqzInvoiceDetailIssueList::CreateCopy(working_->Issues.get())
                                      : std::make_unique<TXarAcqzInvoiceDetailIssueList>(nullptr);
        EditLinePageControl->SetActivePage(IssuesTab);
        ApplyIssueButton->SetEnabled(false);
        RebuildIssueTree();
        // Passing false keeps the checks stored with the copies; true would overwrite them with
        // the check of their issue.
        RebuildCopies(false);
        // Has to follow RebuildCopies, which counts the checked copies afresh.
        QuantityEdit->SetText(std::to_string(checkedCopyCount_));
    } else if (!multipleLocations_) {
        EditLinePageControl->SetActivePage(LineInfoTab);
        ShowPrice(ValueOrZero(working_->UnitPrice.get()), lineCurrency);
        QuantityEdit->SetText(std::to_string(working_->Quantity));
    } else if (working_->Locations) {
        EditLinePageControl->SetActivePage(LocationsTab);
        RebuildLocationTree();
        ShowPrice(ValueOrZero(working_->UnitPrice.get()), lineCurrency);
        QuantityEdit->SetText(std::to_string(working_->Quantity));
    } else {
        // Several locations allowed but none listed: the edits stay empty.
        ShowPrice(TDecimalAmount{}, lineCurrency);
        // An empty text reads as -1 in PostClick, so Post asks for a quantity unless one has been
        // entered by then.
        QuantityEdit->SetText("");
    }
    lastPage_ = EditLinePageControl->GetActivePage();

    // 4.
    if (working_->ReceivedQuantity != 0)
        ReceiveQtyEdit->SetText(std::to_string(working_->ReceivedQuantity));
    else if (working_->ReceiveQuantityEntered || working_->LineAction != kInvoiceLineAdded ||
             paymentType == kPaymentTypeNoIssues)
        ReceiveQtyEdit->SetText("0");
    else
        ReceiveQtyEdit->SetText(std::to_string(working_->Quantity));

    // 5.
    if (orderLine) {
        // Needed for the questions about exceeding the order and for CustomerAmounts. Without an
        // order line these three keep the values they had.
        orderLineQuantity_ = orderLine->OrderedQuantity;
        unitDiscount_ = orderLine->DiscountPerUnit;
        unitFee_ = orderLine->FeePerUnit;
    }

    // 6. The discount boxes, set without their click handling, which then
    // runs once for the percent box.
    {
        // Setting a check box in code may run its click handler like a click by the user.
        // AmountBoxClick would then clear an amount or change its currency while the line is still
        // being loaded.
        const auto percentClick = std::move(DiscountPercentCheckBox->OnClick);
        const auto amountClick = std::move(DiscountAmountCheckBox->OnClick);
        DiscountPercentCheckBox->OnClick = nullptr;
        DiscountAmountCheckBox->OnClick = nullptr;
        // A stored percent above 0 checks the box. A stored 0 and no discount look the same: box
        // off, and "0" in the edit.
        const bool hasPercent = AboveZero(working_->DiscountPercent);
        DiscountPercentCheckBox->SetChecked(hasPercent);
        PercentEdit->SetText(hasPercent ? working_->DiscountPercent.Normalized().ToString() : "0");
        PercentEdit->SetEnabled(hasPercent && !contractVendor_);
        const TDecimalAmount amount = ValueOrZero(working_->DiscountAmount.get());
        const bool hasAmount = AboveZero(amount);
        DiscountAmountCheckBox->SetChecked(hasAmount);
        ShowAmount(DiscountAmountEdit, hasAmount ? amount : TDecimalAmount{}, lineCurrency);
        DiscountAmountEdit->SetEnabled(hasAmount && DiscountAmountCheckBox->GetEnabled());
        DiscountPercentCheckBox->OnClick = percentClick;
        DiscountAmountCheckBox->OnClick = amountClick;
        // The one run for the percent box also applies the contract rule: for a contract vendor it
        // disables both the box and its edit.
        PercentBoxClick();
    }

    // 7. Statuses.
    statuses_ = std::make_unique<TAcqzStatuses>(connection_, institution, kInvoiceStatusesNumber);
    {
        // With the handler in place, selecting the stored status could be taken for a choice by
        // the user, and StatusChange would show its message for a status of the refused type.
        const auto change = std::move(StatusCombo->OnChange);
        StatusCombo->OnChange = nullptr;
        StatusCombo->GetItems().Clear();
        statuses_->ListStatuses(StatusCombo->GetItems());
        StatusCombo->SetItemIndex(statuses_->IndexOfStatus(statusId));
        StatusCombo->OnChange = change;
    }
    // Set directly, since the handler that normally stores the status is off while the combo is
    // filled.
    working_->StatusId = statusId;
    shownStatusId_ = statusId;
    // A line whose status has the refused type cannot be moved to another status here. Together
    // with StatusChange this closes both directions, into such a status and out of it.
    StatusCombo->SetEnabled(statuses_->FindStatus(statusId).StatusType != kRefusedStatusType);
    PostBtn->SetEnabled(InvoiceMode != 1);

    // 8. Taxes and SAP codes.
    TAcquisitionsParameters parameters(connection_);
    taxRows_.clear();
    // When the institution's setting is not 1 the tax list is hidden, and it is filled with no
    // rows below.
    if (parameters.GetMappedValue10056(institution) != 1) {
        TaxListBox->Hide();
    } else if (working_->Taxes) {
        const IListPtr known = TAcqTaxManagerFactory::GetManager(connection_)->GetTaxes();
        for (int i = 0; i < working_->Taxes->GetCount(); ++i) {
            const TXarAcqzTaxRecord& tax = working_->Taxes->GetTax(i);
            std::string name = tax.TaxName;
            if (name.empty()) {
                // A tax stored without a name takes the name of the known tax with the same id. If
                // there is none, the row still shows its amount beside an empty name.
                TAcqTaxIdMatch match(tax.TaxId);
                if (const auto found = FirstMatch<IAcqTax>(known, match)) name = found->GetName();
            }
            taxRows_.emplace_back(name, AmountCell(tax.Amount.get()));
        }
    }
    FillRows(TaxListBox, static_cast<int>(taxRows_.size()));
    sapEnabled_ = parameters.GetMappedValue10058(institution) == 1;
    if (sapEnabled_) {
        const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection_)->GetInstitutionSAPCodes(institution);
        // The code is passed by reference: when the line has none, LoadSAPCombo puts its default
        // into the working copy, so Post keeps that default even if the user never opens the
        // combo.
        LoadSAPCombo(LineSAPCombo, working_->LineSAPCode, codes);
        LoadSAPCombo(DiscountLineSAPCombo, working_->DiscountSAPCode, codes);
    } else {
        for (TControl* control : std::initializer_list<TControl*>{LineSAPLabel, LineSAPCombo, DiscountLineSAPLabel,
                                                                  DiscountLineSAPCombo})
            control->Hide();
    }

    // 9.
    LoadAccounts();

    // 10.
    working_->AccountsChanged = false;
    if (SupplementalInvoice) ReceiveQtyEdit->SetEnabled(false);

    // 11.
    enrichedTypesPresent_ = TAcqEnrichedManagerFactory::GetManager(connection_)->GetTypes(institution)->Count() > 0;
    // The page is shown only if the institution has at least one type; PostClick uses the same
    // flag to skip its checks of enriched values.
    EnrichedTab->SetTabVisible(enrichedTypesPresent_);
    // Until the page is opened its frame holds nothing of this line, so PostClick must know
    // whether it may read the frame.
    enrichedTabVisited_ = false;

    // 12.
    const bool request = working_->PurchaseRequestId != -1;
    // The request's captions and values appear together, and only for a line that came from a
    // purchase request, that is, with an id other than -1.
    for (TLabel* label : {PurchaseRequestCaption, PurchaseRequestLabel, BranchReferenceCaption, BranchReferenceLabel})
        label->SetVisible(request);
    if (request) {
        PurchaseRequestLabel->SetCaption(std::to_string(working_->PurchaseRequestId));
        BranchReferenceLabel->SetCaption(working_->BranchReference);
    }
    // False means there is no fiscal year to choose from. The user has already been told by
    // LoadAccounts, so the caller need not say it again.
    return FiscalYearCombo->GetItems().GetCount() > 0;
}

// Fills the combo and, if the line has no code, gives it one: the default code if the list has
// one, otherwise the first. The handler is off meanwhile, since the code is written through the
// reference here.
void TAcqzInvoiceLineForm::LoadSAPCombo(TComboBox* combo, int32_t& code, const IListPtr& codes)
{
    const auto change = std::move(combo->OnChange);
    combo->OnChange = nullptr;
    combo->GetItems().Clear();
    ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TAcqSAPLoader>(combo->GetItems()));
    // The count is tested first because the fallback below reads the first element. With an empty
    // list the code stays -1 and nothing is selected.
    if (code == -1 && codes->Count() > 0) {
        TAcqSAPDefault isDefault;
        const IStdIteratorPtr found = FindIf(codes->BeginIterator(), codes->EndIterator(), isDefault);
        // A search that reaches the end has found no default, and the end itself has no value to
        // read. The first code of the list is taken then.
        const IStdIteratorPtr chosen = found->IsEqual(codes->EndIterator()) ? codes->BeginIterator() : found;
        code = Supports<IAcqSAP>(chosen->GetValue())->GetId();
    }
    SelectObjectId(combo, code);
    combo->OnChange = change;
}

// Runs when the window appears, after Load. It hides the pages of the other kinds and locks the
// quantity edits where quantities are entered in a tree and the edits only show their sums.
void TAcqzInvoiceLineForm::FormShow()
{
    const bool byIssue = InvoiceByIssue;
    if (byIssue) {
        for (TTabSheet* sheet : {LocationsTab, VolumeTab, BinderTab, ShipperTab}) sheet->SetTabVisible(false);
        // The quantity is the number of checked copies, so it can be changed only by checks and
        // Apply.
        QuantityEdit->SetEnabled(false);
        ReceiveQtyEdit->SetEnabled(false);
        IssuesTab->SetTabVisible(true);
        EditLinePageControl->SetActivePage(IssuesTab);
        if (SelectIssuesTree->CanFocus()) SelectIssuesTree->SetFocus();
    } else if (working_ && working_->VolumeParts) {
        // The parts hold the quantities and VolumeTotals writes the sums here; a number typed by
        // hand would be lost at the next total.
        QuantityEdit->SetEnabled(false);
        ReceiveQtyEdit->SetEnabled(false);
        for (TTabSheet* sheet : {LocationsTab, IssuesTab, BinderTab, ShipperTab}) sheet->SetTabVisible(false);
        if (qelDatabase_) {
            // The address column gives its width to the location column and becomes 0. A second
            // showing then adds 0, so the location column does not keep growing.
            VolumeTree->GetColumn(6).Width += VolumeTree->GetColumn(5).Width;
            VolumeTree->GetColumn(5).Width = 0;
            VolumeTree->UpdateColumns();
        }
        if (VolumeTree->CanFocus()) VolumeTree->SetFocus();
    } else if (multipleLocations_) {
        for (TTabSheet* sheet : {VolumeTab, IssuesTab, BinderTab, ShipperTab}) sheet->SetTabVisible(false);
        // LocationCellEdited keeps both edits equal to the sums over the locations.
        QuantityEdit->SetEnabled(false);
        ReceiveQtyEdit->SetEnabled(false);
        EditLinePageControl->SetActivePage(LineInfoTab);
        if (qelDatabase_) {
            LineLocationTree->GetColumn(1).Width += LineLocationTree->GetColumn(0).Width;
            LineLocationTree->GetColumn(0).Width = 0;
            LineLocationTree->UpdateColumns();
        }
    } else {
        for (TTabSheet* sheet : {VolumeTab, LocationsTab, IssuesTab, BinderTab, ShipperTab})
            sheet->SetTabVisible(false);
        EditLinePageControl->SetActivePage(LineInfoTab);
        if (PriceEdit->CanFocus()) PriceEdit->SetFocus();
    }
    lastPage_ = EditLinePageControl->GetActivePage();
    if (qelDatabase_)
        for (TControl* control : std::initializer_list<TControl*>{FiscalYearCombo, AccountCombo, ApplyAccountCheckBox})
            control->SetEnabled(false);
    // The same switch lets PostClick skip its price variance check: a freight invoice's price
    // cannot be edited, so there is no typed price to refuse.
    PriceEdit->SetEnabled(FreightInvoice != 1);
}

void TAcqzInvoiceLineForm::Focus(TTabSheet* tab, TControl* control)
{
    // The page comes first, since a control on a page that is not shown cannot take the focus. A
    // null tab keeps the current page.
    if (tab) EditLinePageControl->SetActivePage(tab);
    lastPage_ = EditLinePageControl->GetActivePage();
    // Names the control as active even if it cannot take the focus at this moment, for instance
    // because the window is not yet visible.
    SetActiveControl(control);
    if (control && control->CanFocus()) control->SetFocus();
}

// Leads the user to the place where the quantity is really entered after Post refused it. With
// locations the quantity edit is only a sum and disabled, so the issue or location tree gets the
// focus instead.
void TAcqzInvoiceLineForm::FocusQuantity()
{
    if (working_->Locations && working_->Locations->GetCount() > 0)
        Focus(InvoiceByIssue ? IssuesTab : LocationsTab, InvoiceByIssue ? static_cast<TControl*>(SelectIssuesTree)
                                                                        : static_cast<TControl*>(LineLocationTree));
    else
        Focus(LineInfoTab, QuantityEdit);
}

// --- choices ----------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::BuildChoices()
{
    // Both lists are emptied first, so a second Load does not offer the choices twice.
    locationChoices_->Clear();
    addressChoices_->Clear();
    IListPtr addresses;
    if (superUser_) {
        // Three cases, and the first that applies wins. A super user gets the order addresses and
        // the accessible locations; with parameter 10062 at 1 both lists narrow to the invoice's
        // own location; otherwise the institution's addresses and the accessible locations are
        // offered.
        addresses = po_header::ListOrderAddresses(connection_, true, 0, InvoiceLocationId, institution_);
        locations_->ListAccessibleLocations(*locationChoices_);
    } else if (TAcquisitionsParameters(connection_).GetParameter10062() == 1) {
        addresses = TAcqAddressManagerFactory::GetManager(connection_)->GetLocationAddresses(InvoiceLocationId);
        // An id with a remainder stands for one location, an id without one for a whole library.
        // For example 120003 leaves 3 and offers that location alone, while 120000 leaves 0 and
        // offers the locations listed for it.
        if (InvoiceLocationId % 10000 != 0) {
            if (const TLocationItem* item = locations_->FindLocation(InvoiceLocationId))
                locationChoices_->AddObject(item->Name, const_cast<TLocationItem*>(item));
        } else {
            locations_->ListLocationsOfLibrary(InvoiceLocationId, *locationChoices_);
        }
    } else {
        addresses = TAcqAddressManagerFactory::GetManager(connection_)->GetInstitutionAddresses(institution_);
        locations_->ListAccessibleLocations(*locationChoices_);
    }
    ForEach(addresses->BeginIterator(), addresses->EndIterator(), std::make_shared<TAcqAddressLoader>(*addressChoices_));
    // Added last, so it lands in front of whatever was filled in. It has no object, and choosing
    // it clears the location, because its text names none and LocationIdByName gives -1.
    locationChoices_->Insert(0, "-------", nullptr);
}

std::string TAcqzInvoiceLineForm::AddressName(int32_t id) const
{
    if (id == -1) return {};
    // The choices hold their ids as objects, so the id is turned into such an object for the
    // search. An address that is not among the user's choices therefore shows as an empty cell.
    const int index = addressChoices_->IndexOfObject(IdObject(id));
    return index < 0 ? std::string() : addressChoices_->Get(index);
}

std::string TAcqzInvoiceLineForm::LocationName(int32_t id) const
{
    // Searches the whole location list, not just the choices, so a location the user may not
    // choose still shows its name.
    const TLocationItem* item = locations_->FindLocation(id);
    return item ? item->Name : std::string();
}

int32_t TAcqzInvoiceLineForm::LocationIdByName(const std::string& name) const
{
    if (name.empty()) return -1;
    const TLocationItem* item = locations_->FindLocationByName(name);
    // An unknown name gives -1, so a text that matches no location clears the location of the row.
    return item ? item->Id : -1;
}

int32_t TAcqzInvoiceLineForm::AddressIdByName(const std::string& name) const
{
    if (name.empty()) return -1;
    // Names are compared exactly, case included. If two addresses share a name, the first one in
    // the list is taken.
    for (int i = 0; i < addressChoices_->GetCount(); ++i)
        if (addressChoices_->Get(i) == name) return ObjectId(addressChoices_->GetObject(i));
    return -1;
}

// --- accounts ---------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::LoadAccounts()
{
    // 1.
    currentLocation_ = connection_ ? TCirculationParameters(connection_).GetLocation() : -1;
    // Made on the spot for the names and the disabled flags; accountYears_ is kept instead, as
    // later account lookups go through it until Post.
    const TFiscalYearManager years(connection_);
    accountYears_ = TAcqzAccountFiscalYearFactory::GetManager();

    // 2. A disabled fiscal year in use is said once.
    bool disabledInUse = false;
    if (working_->Accounts)
        for (int i = 0; i < working_->Accounts->GetCount(); ++i) {
            // A year that is not found is not treated as disabled.
            const TAcqzFiscalYear* year = years.FindFiscalYear(working_->Accounts->GetAccount(i).FiscalYearId);
            if (year && year->Disabled) disabledInUse = true;
        }
    if (disabledInUse) ShowFormMessage(this, DisabledFYInUse, TMsgDlgType::mtInformation, mbOK);
    // Disabled years are asked for when the line already uses one, since its own year could not be
    // selected below otherwise, and also in view mode. The customer account is passed for contract
    // vendors only; -1 stands for none.
    consortiumYears_ = TAcqConsortiumFiscalYearManager::Create(
        connection_, currentLocation_, institution_, disabledInUse || InvoiceMode == 1,
        contractVendor_ ? working_->CustomerAccountId : -1);
    // Kept as a const copy because the handler is put back twice, here and in step 3. The list
    // must be filled, sorted and selected before a change may be handled.
    const auto change = std::move(FiscalYearCombo->OnChange);
    FiscalYearCombo->OnChange = nullptr;
    if (superUser_ && connection_ && TGeneralParameters(connection_).IsConsortium())
        consortiumYears_->FillFiscalYearsWithInstitution(FiscalYearCombo->GetItems());
    else
        consortiumYears_->FillFiscalYears(FiscalYearCombo->GetItems());
    // The institution's name or the year's name may come in any order, so the combo is sorted
    // here, before step 3 selects by id.
    SortChoices(FiscalYearCombo->GetItems());
    FiscalYearCombo->OnChange = change;
    if (FiscalYearCombo->GetItems().GetCount() == 0) ShowFormMessage(this, NoValidFYs, TMsgDlgType::mtError, mbOK);

    // 3.
    if (working_->Accounts && working_->Accounts->GetCount() > 0) {
        FiscalYearCombo->OnChange = nullptr;
        // The first account decides the year shown, even if the line's accounts belong to several
        // years.
        SelectObjectId(FiscalYearCombo, working_->Accounts->GetAccount(0).FiscalYearId);
        FiscalYearCombo->OnChange = change;
        // Called by hand since the handler was off. With the apply box unchecked it ends with
        // newAccountId_ at -1, which is why step 4 sets the id from the line's first account
        // afterwards.
        FiscalYearChange(true);
        if (AccountCombo->GetItemIndex() >= 0) ShowCurrentAccounts();
    }
    // 4.
    newAccountId_ = working_->Accounts && working_->Accounts->GetCount() > 0
                        ? working_->Accounts->GetAccount(0).AccountId
                        : -1;
}

// Refreshes the account names from the account lists and keeps the stored name where an account is
// not found. The caller must have checked that the line has accounts.
void TAcqzInvoiceLineForm::ShowCurrentAccounts()
{
    const TFiscalYearManager years(connection_);
    accountRows_.clear();
    for (int i = 0; i < working_->Accounts->GetCount(); ++i) {
        TXarAcqzInvoiceAccount& account = working_->Accounts->GetAccount(i);
        if (const IAccountPtr found = accountYears_->FindAccount(account.FiscalYearId, account.AccountId, connection_))
            account.AccountName = found->GetName();
        // The texts are stored as pairs of year and account name, which the list box handler reads
        // as columns 0 and 1.
        accountRows_.emplace_back(years.GetFiscalYearName(account.FiscalYearId), account.AccountName);
    }
    FillRows(CurrentAccountListBox, static_cast<int>(accountRows_.size()));
}

int32_t TAcqzInvoiceLineForm::SelectedFiscalYear() const { return SelectedId(FiscalYearCombo); }

// Offers the accounts of the selected fiscal year; a contract vendor gets those of the line's
// customer account. The handler is off, so the caller has to set newAccountId_ itself after this
// call.
void TAcqzInvoiceLineForm::FillAccountCombo(bool forLoad)
{
    const auto change = std::move(AccountCombo->OnChange);
    AccountCombo->OnChange = nullptr;
    const IAcqConsortiumAccountManagerPtr manager =
        TAcqConsortiumAccountManager::Create(connection_, SelectedFiscalYear(), currentLocation_);
    if (contractVendor_)
        manager->FillCustomerAccountAccounts(AccountCombo->GetItems(), working_->CustomerAccountId);
    else
        manager->FillAccounts(AccountCombo->GetItems());
    // Gives a selection even when the line's own account is not in the list. While loading, the
    // next step replaces it if that account is found.
    if (AccountCombo->GetItems().GetCount() > 0) AccountCombo->SetItemIndex(0);
    if (forLoad && working_->Accounts && working_->Accounts->GetCount() > 0)
        SelectObjectId(AccountCombo, working_->Accounts->GetAccount(0).AccountId);
    AccountCombo->OnChange = change;
}

void TAcqzInvoiceLineForm::FiscalYearChange(bool forLoad)
{
    if (!working_) return;
    // 5.
    if (FiscalYearCombo->GetItemIndex() < 0) {
        if (working_->Accounts && working_->Accounts->GetCount() > 0) {
            // Without a fiscal year the first account loses both its ids, so the working copy does
            // not keep an account that no longer matches the window. The account list is emptied
            // for the same reason.
            working_->Accounts->GetAccount(0).AccountId = -1;
            working_->Accounts->GetAccount(0).FiscalYearId = -1;
        }
        AccountCombo->GetItems().Clear();
        return;
    }
    FillAccountCombo(forLoad);
    newAccountId_ = SelectedId(AccountCombo);
    // If the account is not found, the name from before is kept, while the id is already the new
    // one.
    if (const IAccountPtr found = accountYears_->FindAccount(SelectedFiscalYear(), newAccountId_, connection_))
        newAccountName_ = found->GetName();
    // Only a checked box makes the selection a change to the line. Load also passes through here
    // and afterwards sets the flag to false.
    working_->AccountsChanged = ApplyAccountCheckBox->GetChecked();
    AccountClearingRule();
}

// Takes the account selected in the combo as the new one. If nothing is selected or the lookup
// fails, the id is -1 and the name empty, which PostClick refuses when the box is checked.
void TAcqzInvoiceLineForm::AccountChange()
{
    if (!working_) return;
    // 6.
    const IAccountPtr found = accountYears_ ? accountYears_->FindAccount(SelectedFiscalYear(), SelectedId(AccountCombo),
                                                                         connection_)
                                            : nullptr;
    newAccountId_ = found ? found->GetId() : -1;
    newAccountName_ = found ? found->GetName() : std::string();
    working_->AccountsChanged = ApplyAccountCheckBox->GetChecked();
}

void TAcqzInvoiceLineForm::AccountClearingRule()
{
    // 7.
    if (!ApplyAccountCheckBox->GetChecked() && !working_->AccountsChanged) newAccountId_ = -1;
}

// --- status and discounts ---------------------------------------------------------------------

void TAcqzInvoiceLineForm::StatusChange()
{
    if (!working_) return;
    const int index = StatusCombo->GetItemIndex();
    // The rows hold the status objects themselves, so the type is read without another lookup.
    // With no row selected the pointer is null and the stored status stays.
    const auto* status = index < 0 ? nullptr : dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(index));
    if (status && status->StatusType == kRefusedStatusType) {
        ShowFormMessage(this, InvalidStatus, TMsgDlgType::mtError, mbOK);
        // Going back to the former row is not a choice by the user, so the handler must not run
        // for it.
        const auto change = std::move(StatusCombo->OnChange);
        StatusCombo->OnChange = nullptr;
        // The last accepted status is the one in the working copy, because a refused one returns
        // before it is stored.
        StatusCombo->SetItemIndex(statuses_->IndexOfStatus(working_->StatusId));
        StatusCombo->OnChange = change;
        return;
    }
    if (status) working_->StatusId = status->Id;
}

void TAcqzInvoiceLineForm::PercentBoxClick()
{
    // Discounts of a contract vendor are not set by hand, so a click only locks the controls and
    // leaves the text as it is. PostClick skips its discount checks for such vendors too.
    if (contractVendor_) {
        DiscountPercentCheckBox->SetEnabled(false);
        PercentEdit->SetEnabled(false);
        return;
    }
    const bool checked = DiscountPercentCheckBox->GetChecked();
    PercentEdit->SetEnabled(checked);
    // Resetting the text keeps a forgotten percent from showing beside an unchecked box.
    if (!checked) PercentEdit->SetText("0");
}

void TAcqzInvoiceLineForm::AmountBoxClick()
{
    if (contractVendor_) {
        DiscountAmountCheckBox->SetEnabled(false);
        DiscountAmountEdit->SetEnabled(false);
        return;
    }
    const bool checked = DiscountAmountCheckBox->GetChecked();
    DiscountAmountEdit->SetEnabled(checked);
    if (checked)
        DiscountAmountEdit->SetCurrencyCode(PriceCurrency());
    else
        ShowAmount(DiscountAmountEdit, TDecimalAmount{}, PriceCurrency());
}

// --- tabs -------------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::PageChanged()
{
    TTabSheet* page = EditLinePageControl->GetActivePage();
    if (page == VolumeTab && volumeCopy_) {
        // The typed price is spread first, so the refilled tree already shows the new invoice
        // prices.
        SpreadTypedPrice();
        RebuildVolumeTree();
        // Once spread, the price must not be spread again: a later pass would overwrite invoice
        // prices the user has since typed into single parts.
        priceTyped_ = false;
    } else if (page == LineInfoTab && volumesApplied_ && volumeCopy_) {
        // Only applied parts feed the price and quantity edits; cells that were edited without
        // Apply do not change the totals on this page.
        VolumeTotals();
    } else if (page == EnrichedTab) {
        EnrichedTabShown();
    }
    lastPage_ = page;
}

void TAcqzInvoiceLineForm::PriceKeyPressed() { priceTyped_ = true; }

void TAcqzInvoiceLineForm::EnrichedTabShown()
{
    enrichedTabVisited_ = true;
    // The order's values are offered as a start for a line that has none of its own, but only in
    // mode 0 and when nothing was received yet or the request origin is 0. Values already entered
    // are kept, so opening the page again loses nothing.
    if (!working_->EnrichedInvoiceValues && working_->EnrichedOrderValues && InvoiceMode == 0 &&
        (working_->ReceivedQuantity == 0 || requestOrigin_ == 0))
        working_->EnrichedInvoiceValues =
            TXarAcqzEnrichedValueList::CreateCopy(working_->EnrichedOrderValues.get());
    AcqEnrichedValuesFrame->Initialize(session_, working_->EnrichedOrderValues.get(),
                                       working_->EnrichedInvoiceValues.get(), institution_, working_->BibId,
                                       !working_->EnrichedValuesReadOnly, false, InvoiceMode != 0);
}

// --- volume parts -----------------------------------------------------------------------------

int32_t TAcqzInvoiceLineForm::ShownInvoiceQuantity(int part) const
{
    const TXarInvoiceVolumeRecord& record = volumeCopy_->GetPart(part);
    // Mode 0 works on InvoiceQuantity, the other modes on InvoicedQuantity. VolumeCellEdited
    // writes and VolumeTotals reads the same field by the same test, so the three must change
    // together.
    return InvoiceMode != 0 ? record.InvoicedQuantity : record.InvoiceQuantity;
}

void TAcqzInvoiceLineForm::RebuildVolumeTree()
{
    FillRows(VolumeTree, volumeCopy_ ? volumeCopy_->GetCount() : 0);
}

// Stores one edited cell in volumeCopy_. The line itself changes only when WriteBackVolumes takes
// the list over.
void TAcqzInvoiceLineForm::VolumeCellEdited(int row, int column, const std::string& text)
{
    if (!volumeCopy_ || row < 0 || row >= volumeCopy_->GetCount()) return;
    TXarInvoiceVolumeRecord& part = volumeCopy_->GetPart(row);
    int32_t whole = 0;
    TDecimalAmount amount;
    switch (column) {
    case 0:
        // A text that is no whole number leaves the old quantity in place, and the cell shows it
        // again.
        if (ReadWhole(text, whole)) part.ReceivedQuantity = whole;
        break;
    case 3:
        // The conditional picks the field to assign to, so the typed number lands where
        // ShownInvoiceQuantity reads it.
        if (ReadWhole(text, whole)) (InvoiceMode != 0 ? part.InvoicedQuantity : part.InvoiceQuantity) = whole;
        break;
    case 4:
        if (ReadAmount(text, amount)) {
            // A part may come without an invoice price. It gets one in the currency of the price
            // edit, since a typed number carries no currency.
            if (!part.InvoicePrice) part.InvoicePrice = invoice_money::Zero(PriceCurrency());
            part.InvoicePrice->SetValue(amount);
        }
        break;
    case 5: part.ShipToAddressId = AddressIdByName(text); break;
    case 6: part.LocationId = LocationIdByName(text); break;
    default: break;
    }
}

// Sums the parts into the three edits. The price shown is the total over the units, not a unit
// price: 2 at 24.95 and 1 at 10.00 give 59.90 with quantity 3.
void TAcqzInvoiceLineForm::VolumeTotals()
{
    int32_t quantity = 0, received = 0;
    TDecimalAmount price;
    for (int i = 0; i < volumeCopy_->GetCount(); ++i) {
        const TXarInvoiceVolumeRecord& part = volumeCopy_->GetPart(i);
        const int32_t q = InvoiceMode != 0 ? part.InvoicedQuantity : part.InvoiceQuantity;
        // In mode 0 a part with no quantity to invoice is left out altogether, so its received
        // quantity does not count either. Other modes add all parts.
        if (InvoiceMode == 0 && q <= 0) continue;
        quantity += q;
        received += part.ReceivedQuantity;
        price = po_decimal::Add(price, po_decimal::Multiply(ValueOrZero(part.InvoicePrice.get()), q));
    }
    ShowPrice(price, CodeOr(working_->UnitPrice.get(), "USD"));
    QuantityEdit->SetText(std::to_string(quantity));
    ReceiveQtyEdit->SetText(std::to_string(received));
}

void TAcqzInvoiceLineForm::SpreadTypedPrice()
{
    if (!priceTyped_ || !volumeCopy_) return;
    int64_t sum = 0;
    for (int i = 0; i < volumeCopy_->GetCount(); ++i) sum += ShownInvoiceQuantity(i);
    // With no units there is nothing to divide by, so the parts keep their prices.
    if (sum == 0) return;
    // The quotient is brought to the currency scale, because invoice prices are kept at that many
    // decimals.
    const TDecimalAmount each = po_decimal::MulDiv(PriceValue(), 1, sum).Rescaled(CurrencyAmountScale).Normalized();
    for (int i = 0; i < volumeCopy_->GetCount(); ++i) {
        TXarInvoiceVolumeRecord& part = volumeCopy_->GetPart(i);
        if (!part.InvoicePrice) part.InvoicePrice = invoice_money::Zero(PriceCurrency());
        part.InvoicePrice->SetValue(each);
    }
}

void TAcqzInvoiceLineForm::ApplyVolumes()
{
    if (!volumeCopy_) return;
    // A cell still being edited has not reached volumeCopy_. Ending the edit first lets its text
    // count in the totals below.
    if (VolumeTree->IsEditing()) VolumeTree->EndEditNode();
    // From here on PageChanged may show the totals and Post writes the parts back.
    volumesApplied_ = true;
    for (int i = 0; i < volumeCopy_->GetCount(); ++i) {
        TXarInvoiceVolumeRecord& part = volumeCopy_->GetPart(i);
        // In mode 0 this copies the quantity to invoice into the invoiced one; in other modes the
        // field already holds it.
        part.InvoicedQuantity = ShownInvoiceQuantity(i);
        part.Applied = true;
    }
    VolumeTotals();
    // Must come after VolumeTotals, because it multiplies by the quantity that method has just put
    // into the edit.
    CustomerAmounts();
}

void TAcqzInvoiceLineForm::DeleteVolume()
{
    TVirtualNode* node = VolumeTree->GetFocusedNode();
    // No focused node gives row -1, which lands in the same branch as a row out of range: the user
    // is told that no volume was chosen.
    const int row = RowOf(node);
    if (!volumeCopy_ || row < 0 || row >= volumeCopy_->GetCount()) {
        ShowFormMessage(this, NoVolumes, TMsgDlgType::mtError, mbOK);
        return;
    }
    // Removes the part from the window's copy only. The price and quantity edits still show the
    // old sums until the parts are applied.
    volumeCopy_->DeletePart(&volumeCopy_->GetPart(row));
    // The rows behind the deleted one have moved up by one, so their nodes need new numbers.
    RebuildVolumeTree();
}

void TAcqzInvoiceLineForm::WriteBackVolumes()
{
    if (!volumeCopy_) return;
    // A price typed without going to the volume page has not been spread yet, so this is done now.
    // The parts then replace the line's even if Apply was not pressed.
    if (priceTyped_) {
        SpreadTypedPrice();
        working_->SetVolumeParts(
            TXarInvoiceVolumePartList::CreateFiltered(volumeCopy_.get(), SupplementalInvoice, InvoiceMode != 0));
    }
    if (volumesApplied_) {
        // Brings the edits in line with the parts that are written back. After a typed price this
        // follows the spreading, so the sums are taken over the new unit prices.
        VolumeTotals();
        working_->SetVolumeParts(
            TXarInvoiceVolumePartList::CreateFiltered(volumeCopy_.get(), SupplementalInvoice, InvoiceMode != 0));
    }
}

// --- locations --------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::RebuildLocationTree()
{
    FillRows(LineLocationTree, working_->Locations ? working_->Locations->GetCount() : 0);
}

// Works on the working copy's own locations, with no second copy as for volumes, so there is no
// Apply step; Cancel drops the changes with the working copy.
void TAcqzInvoiceLineForm::LocationCellEdited(int row, int column, const std::string& text)
{
    if (!working_->Locations || row < 0 || row >= working_->Locations->GetCount()) return;
    TXarAcqzInvMultipleLocationRecord& entry = working_->Locations->GetLocation(row);
    int32_t whole = 0;
    switch (column) {
    case 0: entry.ShipToAddressId = AddressIdByName(text); break;
    case 1: entry.LocationId = LocationIdByName(text); break;
    case 3: {
        if (!ReadWhole(text, whole)) break;
        entry.ReceivedQuantity = whole;
        int32_t sum = 0;
        // The sum is taken over all locations and not adjusted by the difference, so it cannot
        // drift. With 2 and 1 elsewhere, typing 3 here shows 6.
        for (int i = 0; i < working_->Locations->GetCount(); ++i) sum += working_->Locations->GetLocation(i).ReceivedQuantity;
        ReceiveQtyEdit->SetText(std::to_string(sum));
        break;
    }
    case 4: {
        if (!ReadWhole(text, whole)) break;
        entry.InvoiceQuantity = whole;
        int32_t sum = 0;
        for (int i = 0; i < working_->Locations->GetCount(); ++i) sum += working_->Locations->GetLocation(i).InvoiceQuantity;
        QuantityEdit->SetText(std::to_string(sum));
        // The discount and fee per unit depend on the quantity, so they follow once the new sum is
        // in the edit. A received quantity has no such effect.
        CustomerAmounts();
        break;
    }
    default: break;
    }
}

// --- issues -----------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::RebuildIssueTree()
{
    // Setting the checks in code could call IssueChecked for each node, and that would overwrite
    // the stored checks of the copies before they are ever shown.
    const auto checked = std::move(SelectIssuesTree->OnChecked);
    SelectIssuesTree->OnChecked = nullptr;
    FillRows(SelectIssuesTree, issueCopy_->GetCount());
    for (TVirtualNode* node = SelectIssuesTree->GetFirst(); node; node = SelectIssuesTree->GetNext(node))
        SelectIssuesTree->SetCheckState(node, issueCopy_->GetIssue(RowOf(node)).Selected ? 1 : 0);
    SelectIssuesTree->OnChecked = checked;
}

void TAcqzInvoiceLineForm::IssuePriceEdited(int row, const std::string& text)
{
    if (!issueCopy_ || row < 0 || row >= issueCopy_->GetCount()) return;
    TDecimalAmount amount;
    // A text that is no amount leaves the price of the issue as it was; an empty one sets it to 0.
    if (!ReadAmount(text, amount)) return;
    TXarAcqzInvoiceDetailIssueRecord& issue = issueCopy_->GetIssue(row);
    if (!issue.PricePerCopy) issue.PricePerCopy = invoice_money::Zero(PriceCurrency());
    // The new price reaches the price edit only through ApplyIssues, which adds up the checked
    // copies.
    issue.PricePerCopy->SetValue(amount);
}

void TAcqzInvoiceLineForm::IssueChecked(int row, bool checked)
{
    if (!issueCopy_ || row < 0 || row >= issueCopy_->GetCount()) return;
    issueCopy_->GetIssue(row).Selected = checked;
    // With true, each real copy takes over the check of its issue, in all issues and not just this
    // one, and the list of copies is built anew.
    RebuildCopies(true);
}

// Lists the copies of the checked issues and counts the checked ones. It must run before
// checkedCopyCount_ or the copy tree is used, and again whenever an issue is checked or unchecked.
void TAcqzInvoiceLineForm::RebuildCopies(bool propagate)
{
    if (!shownCopies_)
        shownCopies_ = std::make_unique<TXarAcqzInvoiceDetailIssueCopyList>(nullptr, -1);
    else
        shownCopies_->Clear();
    checkedCopyCount_ = 0;
    // A list that holds one row before anything was added has only its own placeholder, which must
    // not be offered as a copy.
    bool placeholderOnly = shownCopies_->GetCount() == 1;
    for (int i = 0; i < issueCopy_->GetCount(); ++i) {
        TXarAcqzInvoiceDetailIssueRecord& issue = issueCopy_->GetIssue(i);
        for (int c = 0; c < issue.Copies->GetCount(); ++c) {
            TXarAcqzInvoiceDetailIssueCopyRecord& copy = issue.Copies->GetCopy(c);
            if (copy.CopyId == -1) continue;  // the list's own placeholder
            if (propagate) copy.Selected = issue.Selected;
            if (issue.Selected) {
                if (placeholderOnly) {
                    // The placeholder goes when the first real copy arrives, so node numbers and
                    // list rows start together at 0.
                    shownCopies_->Clear();
                    placeholderOnly = false;
                }
                shownCopies_->AddCopy(copy);
            }
            // Counted here from the stored checks; after this CopyChecked keeps the number up to
            // date by single steps.
            if (copy.Selected) ++checkedCopyCount_;
        }
    }
    const bool real = !placeholderOnly && shownCopies_->GetCount() > 0;
    // The checks set below are already in the count. If CopyChecked ran for them, each checked
    // copy would count twice.
    const auto checked = std::move(IssueCopyTree->OnChecked);
    IssueCopyTree->OnChecked = nullptr;
    FillRows(IssueCopyTree, real ? shownCopies_->GetCount() : 0);
    for (TVirtualNode* node = IssueCopyTree->GetFirst(); node; node = IssueCopyTree->GetNext(node))
        IssueCopyTree->SetCheckState(node, shownCopies_->GetCopy(RowOf(node)).Selected ? 1 : 0);
    IssueCopyTree->OnChecked = checked;
    // With no copy in the tree there is nothing to apply, so the button is off.
    ApplyIssueButton->SetEnabled(real);
}

void TAcqzInvoiceLineForm::CopyChecked(int row, bool checked)
{
    if (!shownCopies_ || row < 0 || row >= shownCopies_->GetCount()) return;
    // Only the number changes here. The check stays in the tree until ApplyIssues reads it from
    // there and stores it.
    checkedCopyCount_ += checked ? 1 : -1;
}

void TAcqzInvoiceLineForm::ApplyIssues()
{
    // The price is that of the copies checked for invoicing, the copies
    // whose count becomes the quantity.
    TDecimalAmount sum;
    for (TVirtualNode* node = IssueCopyTree->GetFirst(); node; node = IssueCopyTree->GetNext(node)) {
        TXarAcqzInvoiceDetailIssueCopyRecord& shown = shownCopies_->GetCopy(RowOf(node));
        // The tree holds the current state of the checks, so it is read here first and then
        // carried over to the matching copy in issueCopy_.
        shown.Selected = IssueCopyTree->GetCheckState(node) == 1;
        for (int i = 0; i < issueCopy_->GetCount(); ++i) {
            TXarAcqzInvoiceDetailIssueRecord& issue = issueCopy_->GetIssue(i);
            // Shown copies are matched to the issues' own by IssueId and CopyId, because the two
            // lists have different rows.
            if (issue.IssueId != shown.IssueId) continue;
            for (int c = 0; c < issue.Copies->GetCount(); ++c) {
                TXarAcqzInvoiceDetailIssueCopyRecord& copy = issue.Copies->GetCopy(c);
                if (copy.CopyId != shown.CopyId) continue;
                copy.Selected = shown.Selected;
                // Each checked copy adds the price of its issue; a missing price adds 0. Two
                // copies at 3.50 and one at 4.00 give 11.00 with quantity 3.
                if (copy.Selected) sum = po_decimal::Add(sum, ValueOrZero(issue.PricePerCopy.get()));
            }
        }
    }
    QuantityEdit->SetText(std::to_string(checkedCopyCount_));
    ShowPrice(sum, PriceCurrency());
    // Last, as it reads the quantity and the currency from the edits set above.
    CustomerAmounts();
}

void TAcqzInvoiceLineForm::CustomerAmounts()
{
    // Discount and fee per unit are applied under qelDatabase_ only; elsewhere the line keeps what
    // was entered.
    if (!qelDatabase_) return;
    // An empty quantity counts as 0 units here, so the amounts become 0 instead of negative.
    const int32_t q = WholeOr(QuantityEdit->GetText(), 0);
    // An order without a unit discount leaves the line's own discount alone rather than setting it
    // to 0. With 0.50 per unit and 4 units the amount becomes 2.00.
    if (!(unitDiscount_ == TDecimalAmount{})) {
        const TDecimalAmount discount = po_decimal::Multiply(unitDiscount_, q);
        if (!working_->DiscountAmount) working_->DiscountAmount = invoice_money::Zero(PriceCurrency());
        working_->DiscountAmount->SetValue(discount);
        ShowAmount(DiscountAmountEdit, discount, CodeOr(working_->DiscountAmount.get(), PriceCurrency()));
    }
    if (!(unitFee_ == TDecimalAmount{})) {
        TCurrencyUnit fee;
        fee.SetCurrencyCode(PriceCurrency());
        fee.SetValue(po_decimal::Multiply(unitFee_, q));
        working_->SetDefaultFeeAmount(institution_, fee, connection_);
    }
}

// --- Post -------------------------------------------------------------------------------------

void TAcqzInvoiceLineForm::PostClick()
{
    if (!working_) return;
    // 1.
    working_->ReceivedQuantity = WholeOr(ReceiveQtyEdit->GetText(), 0);
    // Tells a later Load that an empty received quantity was meant as 0, so it shows "0" and not
    // the invoiced quantity as a suggestion.
    working_->ReceiveQuantityEntered = true;
    // 2.
    const int32_t q = WholeOr(QuantityEdit->GetText(), -1);

    // 3. Price: a refused price goes back to the one held, and Post goes on.
    const TDecimalAmount oldPrice = heldPrice_->GetValue();
    TCurrencyUnit typed;
    // Compared in the currency of the held price, which is the line's own.
    typed.SetCurrencyCode(heldPrice_->GetCurrencyCode());
    typed.SetValue(PriceValue());
    // Tested against OrderPrice, which the opener may set. A freight invoice skips the test.
    const bool refused = FreightInvoice != 1 && InvoicePriceExceedsVariance(typed, *OrderPrice, connection_);
    if (refused)
        ShowPrice(oldPrice, heldPrice_->GetCurrencyCode());
    else
        heldPrice_->SetValue(PriceValue());

    // Once false it stays false. Later steps test it so that the user is not asked further
    // questions after a refusal.
    bool ok = true;
    TDecimalAmount percent;
    bool percentRead = true;
    if (DiscountPercentCheckBox->GetChecked()) {
        try {
            percent = TDecimalAmount::Parse(Trim(PercentEdit->GetText()));
        } catch (const EConvertError&) {
            percentRead = false;
        }
    }
    // A contract vendor's discounts cannot be edited here, so there is no typed discount to check.
    if (!contractVendor_) {
        // A percent of exactly 100 is allowed. An unreadable text gets the same message as a
        // percent that is too high.
        if (!percentRead || TDecimalAmount{100, 0} < percent) {
            ShowFormMessage(this, InvalidPercent, TMsgDlgType::mtInformation, mbOK);
            Focus(LineInfoTab, PercentEdit);
            ok = false;
        } else {
            const TDecimalAmount total = po_decimal::Multiply(PriceValue(), q);
            const TDecimalAmount amount = DiscountAmountCheckBox->GetChecked() ? EditAmount(DiscountAmountEdit)
                                                                               : TDecimalAmount{};
            const TDecimalAmount discounts =
                po_decimal::Add(po_decimal::MulDiv(total, percent, TDecimalAmount{100, 0}), amount);
            // Discounts may equal the total, which makes the line free, but may not exceed it.
            if (total < discounts) {
                ShowFormMessage(this, InvalidDiscount, TMsgDlgType::mtInformation, mbOK);
                Focus(LineInfoTab, DiscountAmountEdit);
                ok = false;
            }
        }
    }
    // An unchecked box clears the stored percent even after a refusal. A checked one is stored
    // only if the discounts passed, so a wrong percent never reaches the working copy.
    if (!DiscountPercentCheckBox->GetChecked())
        working_->DiscountPercent = TDecimalAmount{};
    else if (ok)
        working_->DiscountPercent = percent;
    // The branches below write through this pointer, so a line without a discount gets an amount
    // of zero first.
    if (!working_->DiscountAmount) working_->DiscountAmount = invoice_money::Zero(PriceCurrency());
    if (!DiscountAmountCheckBox->GetChecked()) {
        working_->DiscountAmount->SetValue(TDecimalAmount{});
        working_->DiscountAmount->SetCurrencyCode(PriceCurrency());
    } else if (ok) {
        working_->DiscountAmount->SetValue(EditAmount(DiscountAmountEdit));
        working_->DiscountAmount->SetCurrencyCode(DiscountAmountEdit->GetCurrencyCode());
    }

    // 4.
    AccountClearingRule();

    // 5. Quantity, status and account.
    if (ok) {
        if (working_->AccountsChanged) {
            // The new account replaces the whole list, so a line that was split over several
            // accounts ends with one. Row 0 of a list made from nullptr is there to be filled in.
            working_->Accounts = std::make_unique<TXarAcqzInvoiceAccountList>(nullptr);
            TXarAcqzInvoiceAccount& account = working_->Accounts->GetAccount(0);
            account.AccountId = newAccountId_;
            account.FiscalYearId = SelectedFiscalYear();
            account.AccountName = newAccountName_;
        }
        // Also catches an empty or unreadable quantity, which was read as -1.
        if (q <= 0) {
            UnitBox("InvalidQuantity", "Invalid quantity was entered.");
            FocusQuantity();
            ok = false;
        } else if (StatusCombo->GetItemIndex() < 0) {
            UnitBox("NoStatus", "A status must be entered.");
            Focus(LineInfoTab, StatusCombo);
            // At most one of these messages appears, as the tests form a chain: quantity first,
            // then status, then account.
            ok = false;
        } else if (newAccountId_ == -1 && working_->AccountsChanged) {
            ShowFormMessage(this, InvalidAccount, TMsgDlgType::mtInformation, mbOK);
            // With volume parts the message stands alone and the page is left as it is.
            if (!working_->VolumeParts) Focus(LineInfoTab, AccountCombo);
            ok = false;
        }
    }

    // 6. More than ordered.
    if (ok && !InvoiceByIssue) {
        // Equal numbers pass without a question: 10 ordered and 10 invoiced is fine, 11 asks. Only
        // No stops the Post; any other answer goes on.
        if (orderLineQuantity_ < q &&
            ShowFormMessage(this, InvoicedExceedsOrdered, TMsgDlgType::mtWarning, mbYesNo) == mrNo) {
            FocusQuantity();
            ok = false;
        }
        // The received quantity is asked about separately, and only if the first question was not
        // answered with No.
        if (ok && orderLineQuantity_ < working_->ReceivedQuantity &&
            ShowFormMessage(this, ReceivedExceedsOrdered, TMsgDlgType::mtWarning, mbYesNo) == mrNo) {
            FocusQuantity();
            ok = false;
        }
    }

    // 7. Enriched values.
    if (ok && enrichedTypesPresent_) {
        if (enrichedTabVisited_) {
            // Required types are checked only when the user has opened the page, because the frame
            // is filled by EnrichedTabShown.
            if (!AcqEnrichedValuesFrame->CheckRequiredValues()) {
                ShowFormMessage(this, EnrichedData, TMsgDlgType::mtError, mbOK);
                Focus(EnrichedTab, AcqEnrichedValuesFrame->EnrichedValuesTree);
                ok = false;
            } else {
                // Copies are taken, so the working copy does not depend on the frame, which owns
                // its lists.
                working_->EnrichedOrderValues =
                    TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get());
                working_->EnrichedInvoiceValues =
                    TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get());
            }
        } else if (!working_->EnrichedInvoiceValues && working_->EnrichedOrderValues) {
            // For a page that was never opened, the invoice takes over the order's values unless
            // it has its own.
            working_->EnrichedInvoiceValues =
                TXarAcqzEnrichedValueList::CreateCopy(working_->EnrichedOrderValues.get());
        }
    }

    // 8. A disabled account is refused, whatever came before.
    if (ApplyAccountCheckBox->GetChecked()) {
        // Reads the combo once more, so the check is made on the account shown at this moment.
        AccountChange();
        const IAccountPtr account = accountYears_->FindAccount(SelectedFiscalYear(), newAccountId_, connection_);
        // An account that is not found is not reported here; it has the id -1 and was already
        // refused in step 5.
        if (account && !account->IsEnabled()) {
            ShowFormMessage(this, DisabledAccount, TMsgDlgType::mtInformation, mbOK);
            Focus(LineInfoTab, AccountCombo);
            ok = false;
        }
    }

    // 9.
    WriteBackVolumes();
    // Makes the checks and prices from the issue tree part of the working copy. A copy is taken,
    // so the window can go on editing issueCopy_ if it stays open.
    if (issueCopy_) working_->SetIssues(TXarAcqzInvoiceDetailIssueList::CreateCopy(issueCopy_.get()));

    // 10.
    if (ok) SetModalResult(mrOk);
}

}  // namespace halvex
