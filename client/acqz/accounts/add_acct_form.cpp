/*
 * Runs the account editor window, which adds, shows or modifies a single account. Opening it picks
 * a mode and fills the controls from the record; OK checks the input, copies it into the record
 * and sends it, and the server's answer decides whether the window closes or stays. mode_ carries
 * that state: it takes its "sent" value before a request goes out, so the answer can be told apart
 * when it arrives. record_ points either at newRecord_, owned here while adding, or at a record
 * borrowed from the account tree. A record held for modification has its locked flag set, and
 * cancelling or destroying the window gives it back with a release request.
 */
#include "client/acqz/accounts/add_acct_form.h"

#include <algorithm>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/accounts/account_tree.h"
#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/accounts/fund_transfer_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "components/currency_edit.h"
#include "components/numeric_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kEditUnit = "TAcqzAddAcctForm";
// Compared with EditLength, so it limits characters after trimming; a name with accented letters
// is not refused merely for taking more bytes.
constexpr size_t kEditLongest = 35;
// The first country entry: no country.
constexpr const char* kEditNoCountry = "-------";

std::string EditText(const char* key, const char* english) { return AccountUnitText(kEditUnit, key, english); }

// Strips spaces and tabs at both ends and nothing else; line breaks stay. Checks and
// CopyIntoRecord both use it, so the text that was checked is the text that is saved.
std::string EditTrimmed(const std::string& text)
{
    // Text of blanks alone must leave early, since there is no first character to count from. With
    // two leading blanks in "  12-A ", first is 2 and the last non-blank is at 5, so 5 - 2 + 1 = 4
    // characters are kept.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Hands out the slot itself rather than its content, so AccountCurrencyController gets the same
// one on each call. It starts out null and, being static, is shared by the editor windows and
// outlives them.
std::unique_ptr<TCurrencyController>& EditOwnController()
{
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

// An amount as the account's currency lays it out, like the edits beside it.
std::string AccountMoney(const std::string& currency, const TDecimalAmount& value)
{
    // FormatAmount receives bare digits without their scale. Rescaling first makes equal amounts
    // give equal digits, whatever scale they were held at; without it the decimal point would land
    // in the wrong place.
    return AccountCurrencyController(EditOwnController()).FormatAmount(currency, value.Rescaled(CurrencyAmountScale).Digits);
}

// Characters, not bytes.
size_t EditLength(const std::string& text)
{
    size_t count = 0;
    // In UTF-8 the bytes after the first one of a character have 10 as their top bits, and those
    // are skipped. "é" is C3 A9: C3 counts, A9 does not, so the length is 1.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// Builds and wires the controls once; the values, and which controls are on or visible, come later
// from Open and the setup method of the mode. The helper lambdas give the fields of one kind the
// same handlers and limits.
TAcqzAddAcctForm::TAcqzAddAcctForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzAddAcctForm");
    SetCaption("Add/View/Modify Account");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    const auto edit = [this](const char* name) {
        auto* e = new TEdit(this);
        e->SetName(name);
        e->OnChange = [this](TObject*) { Changed(); };
        return e;
    };
    const auto amount = [this](const char* name) {
        auto* e = new TOvelCurrencyEdit(this);
        e->SetName(name);
        e->SetController(&AccountCurrencyController(EditOwnController()));
        e->SetPrecision(10);
        e->OnChange = [this](TObject*) { Changed(); };
        return e;
    };
    // The two "over" percentages take no decimals, because CopyIntoRecord reads them back as
    // integers. The two depletion percentages take four and pass through DepletionFromPercent
    // instead.
    const auto percent = [this](const char* name, int decimals) {
        auto* e = new TOvelPercentEdit(this);
        e->SetName(name);
        e->SetMaxValue(TDecimalAmount{100, 0});
        e->SetPrecision(3);
        e->SetDecimalDigits(decimals);
        e->OnChange = [this](TObject*) { Changed(); };
        return e;
    };
    IDEdit = edit("IDEdit");
    NameEdit = edit("NameEdit");
    // ParentIDBox and ParentIDEdit share one row: the box shows while adding, the disabled edit in
    // the other modes. CopyIntoRecord reads whichever is visible, so the two must not be shown or
    // hidden independently.
    ParentIDBox = new TComboBox(this);
    ParentIDBox->SetName("ParentIDBox");
    ParentIDBox->SetStyle(TComboBoxStyle::csDropDownList);
    ParentIDBox->OnChange = [this](TObject*) { Changed(); };
    ParentIDEdit = edit("ParentIDEdit");
    ParentIDEdit->SetEnabled(false);
    FiscalYearEdit = edit("FiscalYearEdit");
    FiscalYearEdit->SetEnabled(false);
    FundEdit = edit("FundEdit");
    StatusBox = new TComboBox(this);
    StatusBox->SetName("StatusBox");
    StatusBox->SetStyle(TComboBoxStyle::csDropDownList);
    // The position in this list is the stored status: 0 is disabled, 1 is enabled.
    // ShowRecordValues and CopyIntoRecord use the index directly, so another order would change
    // what gets saved.
    StatusBox->GetItems().Add("Disabled");
    StatusBox->GetItems().Add("Enabled");
    StatusBox->OnChange = [this](TObject*) { Changed(); };
    StatusEdit = edit("StatusEdit");
    StatusEdit->SetEnabled(false);
    CurrencyBox = new TComboBox(this);
    CurrencyBox->SetName("CurrencyBox");
    CurrencyBox->SetStyle(TComboBoxStyle::csDropDownList);
    // A new account takes its currency from this entry, as AddSetup reads the box's text. For an
    // existing account CommonDisplay replaces the entry with the record's own currency.
    CurrencyBox->GetItems().Add("USD");
    CurrencyBox->SetItemIndex(0);
    CurrencyBox->SetEnabled(false);
    AllocationEdit = amount("AllocationEdit");
    EncumbranceEdit = amount("EncumbranceEdit");
    ExpenditureEdit = amount("ExpenditureEdit");
    DistributionEdit = amount("DistributionEdit");
    FreeBalanceEdit = amount("FreeBalanceEdit");
    AvailableBalanceEdit = amount("AvailableBalanceEdit");
    // These five amounts are for display, and no mode turns them on again. Their content still
    // matters, since CopyIntoRecord reads four of them back into the record.
    for (TControl* off : std::initializer_list<TControl*>{EncumbranceEdit, ExpenditureEdit, DistributionEdit,
                                                         FreeBalanceEdit, AvailableBalanceEdit})
        off->SetEnabled(false);
    DepositEdit = amount("DepositEdit");
    ReplenishEdit = amount("ReplenishEdit");
    ThresholdEdit = amount("ThresholdEdit");
    ReplenishTotalLabel = new TLabel(this);
    ReplenishTotalLabel->SetName("ReplenishTotalLabel");
    RevenueLabel = new TLabel(this);
    RevenueLabel->SetName("RevenueLabel");
    OverEncumbranceEdit = percent("OverEncumbranceEdit", 0);
    OverExpenditureEdit = percent("OverExpenditureEdit", 0);
    EncumbranceDepletionEdit = percent("EncumbranceDepletionEdit", 4);
    ExpenditureDepletionEdit = percent("ExpenditureDepletionEdit", 4);
    DepositCheckBox = new TCheckBox(this);
    DepositCheckBox->SetName("DepositCheckBox");
    DepositCheckBox->SetCaption("Deposit Account");
    // Replenishing makes sense for a deposit account alone, so the field follows the check box.
    // The test on the mode keeps it off while viewing.
    DepositCheckBox->OnClick = [this](TObject*) {
        Changed();
        ReplenishEdit->SetEnabled(DepositCheckBox->GetChecked() && mode_ != kView);
    };
    // Replaces the handler that the amount helper installed, so Changed has to be called here
    // again before the total is brought up to date.
    ReplenishEdit->OnChange = [this](TObject*) {
        Changed();
        ShowReplenishTotal();
    };
    // DepositEdit cannot be typed into, as EditableSetup disables it. For a deposit account its
    // value follows the allocation when that field is left.
    AllocationEdit->OnExit = [this](TObject*) {
        if (DepositCheckBox->GetChecked()) DepositEdit->SetValue(AllocationEdit->GetValue());
    };
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    VendorCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // The lists are also filled and selected by code. Without the guard that would count as the
    // user's choice, marking the account as changed and starting another vendor search.
    VendorCombo->OnChange = [this](TObject*) {
        if (fillingVendors_) return;
        Changed();
        VendorChanged();
    };
    CustomerAcctCombo = new TComboBox(this);
    CustomerAcctCombo->SetName("CustomerAcctCombo");
    CustomerAcctCombo->SetStyle(TComboBoxStyle::csDropDownList);
    CustomerAcctCombo->OnChange = [this](TObject*) {
        if (fillingVendors_) return;
        Changed();
        const int index = CustomerAcctCombo->GetItemIndex();
        if (index < 0) return;
        // LoadCustomerAccounts puts the "No Customer Account" entry last, and it stands for -1.
        // With two accounts listed the count is 3, so index 2 gives -1 while 0 and 1 give the
        // account's number.
        customerAccountId_ = index == CustomerAcctCombo->GetItems().GetCount() - 1
                                 ? -1
                                 : ObjectId(CustomerAcctCombo->GetItems().GetObject(index));
    };
    const auto list = [this](const char* name) {
        auto* combo = new TComboBox(this);
        combo->SetName(name);
        combo->SetStyle(TComboBoxStyle::csDropDownList);
        combo->OnChange = [this](TObject*) { Changed(); };
        return combo;
    };
    LocationCombo = list("LocationCombo");
    CountryCombo = list("CountryCombo");
    AccountTypeCombo = list("AccountTypeCombo");
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->OnClick = [click = std::move(click)](TObject*) { click(); };
        return b;
    };
    OKBtn = button("OKBtn", "OK", [this] { OKBtnClick(); });
    OKBtn->SetDefault(true);
    ModifyBtn = button("ModifyBtn", "Modify", [this] { ModifyBtnClick(); });
    CancelBtn = button("CancelBtn", "Cancel", [this] { CancelBtnClick(); });
    CancelBtn->SetCancel(true);
    // The editor is disabled while the allocation window is open, and the second callback enables
    // it again. The allocated amount comes back through AllocationDone, which updates both the
    // record and the fields.
    AllocateBtn = button("AllocateBtn", "Allocate", [this] {
        auto* allocation = ui::Create<TAcqzAccountAllocationForm>(this);
        allocation->SetConnection(Connection);
        SetEnabled(false);
        allocation->SetAccount(record_, [this](const TDecimalAmount& a) { AllocationDone(a); },
                               [this] { SetEnabled(true); });
        allocation->Show();
    });
    // The source account is passed by reference, so nothing opens without a record. As with the
    // allocation, this window stays disabled until the other one reports that it has closed.
    FundTransferBtn = button("FundTransferBtn", "Fund Transfer", [this] {
        if (!record_) return;
        auto* transfer = ui::Create<TAcqzFundTransferForm>(this);
        transfer->SetConnection(Connection);
        SetEnabled(false);
        transfer->SetOnClosed([this] { SetEnabled(true); });
        transfer->Open();
        transfer->SetSource(*record_);
    });
    NoCustomerAcct = new TMessageString(this, "NoCustomerAcct", "No Customer Account");
    Disabled = new TMessageString(this, "Disabled", "Disabled");

    auto& column = SetColumnLayout();
    auto& sides = column.AddRow();
    auto& left = sides.AddForm();
    auto& right = sides.AddForm();
    // Puts a captioned field on a row of the form, or two fields side by side for pairs that take
    // turns being visible. The label is returned so that a caller can hide it together with its
    // field.
    const auto row = [this](TFormLayout& form, const char* caption, TControl* field, TControl* second = nullptr) {
        auto* label = new TLabel(this);
        label->SetCaption(caption);
        label->SetFocusControl(field);
        if (!second) {
            form.AddRow(label, field);
            return label;
        }
        auto& both = form.AddBoxRow(label);
        both.Add(field);
        both.Add(second);
        return label;
    };
    row(left, "Account Number:", IDEdit);
    row(left, "Account Name:", NameEdit);
    row(left, "Parent Account Number:", ParentIDBox, ParentIDEdit);
    row(left, "Fiscal Year:", FiscalYearEdit);
    row(left, "Fund Code:", FundEdit);
    row(left, "Status:", StatusBox, StatusEdit);
    row(left, "Base Currency:", CurrencyBox);
    row(left, "% Over encumbrance:", OverEncumbranceEdit);
    row(left, "% Over expenditure:", OverExpenditureEdit);
    row(left, "% of Fund Depletion Due to Encumbrance", EncumbranceDepletionEdit);
    row(left, "% of Fund Depletion Due to Expenditure", ExpenditureDepletionEdit);
    row(left, "Vendor:", VendorCombo);
    row(left, "Vendor Customer Account:", CustomerAcctCombo);
    LocationLabel = row(left, "Location:", LocationCombo);
    CountryLabel = row(left, "Country:", CountryCombo);
    AccountTypeLabel = row(left, "Account Type:", AccountTypeCombo);
    // These rows stay hidden until Open finds the customer database flag set. Labels are hidden
    // with their lists, or captions without fields would remain.
    for (TControl* hidden : std::initializer_list<TControl*>{LocationLabel, LocationCombo, CountryLabel, CountryCombo,
                                                            AccountTypeLabel, AccountTypeCombo})
        hidden->SetVisible(false);
    row(right, "Allocation:", AllocationEdit);
    row(right, "Encumbrance:", EncumbranceEdit);
    row(right, "Expenditure:", ExpenditureEdit);
    row(right, "Distribution:", DistributionEdit);
    row(right, "Free Balance:", FreeBalanceEdit);
    row(right, "Available Balance:", AvailableBalanceEdit);
    row(right, "Deposit:", DepositEdit);
    row(right, "Deposit Account Replenish:", ReplenishEdit);
    row(right, "Deposit Account Threshold:", ThresholdEdit);
    row(right, "Deposit Replenish Total:", ReplenishTotalLabel);
    row(right, "Revenue:", RevenueLabel);
    right.AddRow(DepositCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    for (TButton* b : {OKBtn, ModifyBtn, CancelBtn, AllocateBtn, FundTransferBtn}) buttons.Add(b);
    // The keys go down the left column, then the amounts, then the buttons.
    SetTabOrder({IDEdit, NameEdit, ParentIDBox, FundEdit, StatusBox, OverEncumbranceEdit, OverExpenditureEdit,
                 EncumbranceDepletionEdit, ExpenditureDepletionEdit, VendorCombo, CustomerAcctCombo, LocationCombo,
                 CountryCombo, AccountTypeCombo, AllocationEdit, DepositEdit, ReplenishEdit, ThresholdEdit,
                 DepositCheckBox, OKBtn, ModifyBtn, CancelBtn, AllocateBtn, FundTransferBtn});
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = CloseQuery(); };
    // By the time this runs, a release that is due must already have been sent: once record_ is
    // cleared, the destructor has nothing left to give back.
    OnClose = [this](TObject*, TCloseAction& action) {
        action = TCloseAction::caFree;
        // The tree may free the record now: this window no longer looks at it.
        record_ = nullptr;
        if (TAcqzAcctSumForm* management = Management()) management->AccountWindowClosed(refreshTree_);
    };
    // Keeps the account management window from being used while an editor is active;
    // AccountWindowClosed turns its controls on again.
    OnActivate = [this](TObject*) {
        if (TAcqzAcctSumForm* management = Management()) management->EnableControls(false);
    };
}

// Sends the release for a window destroyed without going through OnClose, which clears record_. An
// account being added is not held on the server, so the add modes are left out.
TAcqzAddAcctForm::~TAcqzAddAcctForm()
{
    // Gone with the account still held: give it back.
    if (record_ && record_->IsLocked() && mode_ != kAdd && mode_ != kAddSent && Connection) {
        // An exception that leaves a destructor ends the program, so a failed release is
        // swallowed. The reply is not looked at, as the window that would handle it is going away.
        try {
            TXarAcqzModifyAccountRequest request(Connection);
            request.SetAccountId(record_->Id);
            request.SetAccountNumber(record_->Number);
            request.SetFiscalYearId(record_->FiscalYearId);
            request.SetAction(kAccountRelease);
            Connection->SendRequest(request);
        } catch (const std::exception&) {
        }
        // The record may live on in the tree after this window, so its flag is cleared whether or
        // not the request got through.
        record_->SetLocked(false);
    }
}

// Gives nullptr when the owner is some other component, so callers test the result before using
// it.
TAcqzAcctSumForm* TAcqzAddAcctForm::Management() const { return dynamic_cast<TAcqzAcctSumForm*>(GetOwner()); }

// Setup runs when the mode differs from the current one. That happens a second time in the same
// window when a viewed account turns into a modified one: HandleServerMessage calls Open(kModify)
// after the fetch.
void TAcqzAddAcctForm::Open(int mode)
{
    if (mode != mode_) {
        mode_ = mode;
        TAcqzAcctSumForm* management = Management();
        FiscalYearEdit->SetText(management ? management->GetFiscalYearText() : std::string());
        if (!management) fiscalYearId_ = -1;
        // Has to be read before the setup methods run, because ShowCustomerDatabaseFields and
        // EnableCustomerDatabaseLists do nothing unless it is set.
        customerDatabase_ = TQelDatabaseFlag::IsSet();
        for (TControl* row : std::initializer_list<TControl*>{LocationLabel, LocationCombo, CountryLabel, CountryCombo,
                                                             AccountTypeLabel, AccountTypeCombo})
            row->SetVisible(customerDatabase_);
        // The lists must be filled before the setup methods, which pick the record's location,
        // country and type from among their entries.
        if (customerDatabase_) FillCustomerDatabaseLists();
        if (mode == kAdd) AddSetup();
        else if (mode == kModify) ModifySetup();
        else if (mode == kView) ViewSetup();
        // Setup writes into the same controls whose handlers report changes. Clearing the flag
        // afterwards makes sure that what counts as changed comes from the user.
        changed_ = false;
    }
    // Comes after the setup because it needs record_, which AddSetup creates, and mode_, which
    // decides whether the customer account list may be used.
    FillVendors();
    Show();
    // The focus goes to the first control that can be used in the mode: the number when adding,
    // the name when modifying because the number is fixed by then, and the Modify button when
    // viewing.
    SetActiveControl(mode == kAdd ? static_cast<TControl*>(IDEdit) : mode == kModify ? static_cast<TControl*>(NameEdit)
                                                                                    : ModifyBtn);
}

// Creates an empty record that this window owns through newRecord_, with record_ pointing into it.
// Ownership passes to the account tree once the server has accepted the account.
void TAcqzAddAcctForm::AddSetup()
{
    SetCaption(EditText("AddAccount", "Add Account"));
    newRecord_ = TXarRecAcqzAccount::CreateEmpty();
    newRecord_->SetCurrencyCode(CurrencyBox->GetText());
    record_ = newRecord_.get();
    IDEdit->SetEnabled(true);
    AllocationEdit->SetEnabled(true);
    ParentIDBox->SetVisible(true);
    // Offers the top level, written as "0", and the account chosen in the tree, which is
    // preselected. With a parent numbered 4100 the list is "0", "4100" with index 1; without a
    // parent it is "0" alone.
    ParentIDBox->GetItems().Clear();
    ParentIDBox->GetItems().Add("0");
    ParentIDBox->SetItemIndex(0);
    if (TXarRecAcqzAccount* parent = TAccountTree::RecordOf(parentNode_)) {
        ParentIDBox->GetItems().Add(parent->Number);
        ParentIDBox->SetItemIndex(1);
    }
    ParentIDEdit->SetVisible(false);
    AllocateBtn->SetVisible(false);
    FundTransferBtn->SetVisible(false);
    EncumbranceEdit->SetValue(0);
    ExpenditureEdit->SetValue(0);
    // Index 1 is "Enabled", so a new account starts out enabled unless the user picks otherwise.
    StatusBox->SetItemIndex(1);
    // Nothing has been stored for a new account, so the total shown equals the amount typed into
    // the replenish field.
    loadedReplenishTotal_ = {};
    ShowCustomerDatabaseFields();
    EditableSetup();
    // The new account gets into the tree through AddAccountNode, so closing the window need not
    // ask for a reload.
    refreshTree_ = false;
}

void TAcqzAddAcctForm::ShowRecordValues()
{
    if (!record_) return;
    using A = TXarRecAcqzAccount;
    const std::string currency = record_->GetCurrencyCode();
    NameEdit->SetText(record_->Name);
    // A status other than 0 or 1 has no entry and is shown as no selection. Checks then refuses to
    // save until the user has picked one.
    StatusBox->SetItemIndex(record_->Status == 0 || record_->Status == 1 ? record_->Status : -1);
    OverEncumbranceEdit->SetValue(TDecimalAmount{record_->OverEncumbrancePercent, 0});
    OverExpenditureEdit->SetValue(TDecimalAmount{record_->OverExpenditurePercent, 0});
    ShowAmount(DepositEdit, record_->GetValue(A::amDeposit), currency);
    ShowAmount(ReplenishEdit, record_->GetValue(A::amDepositReplenish), currency);
    ShowAmount(DistributionEdit, record_->GetValue(A::amDistribution), currency);
    ShowAmount(FreeBalanceEdit, record_->GetFreeBalance(), currency);
    FundEdit->SetText(record_->FundCode);
    ShowAmount(ThresholdEdit, record_->GetValue(A::amDepositThreshold), currency);
    DepositCheckBox->SetChecked(record_->IsDepositAccount);
    // The total shown is the stored one plus the amount in the field, however often it is left.
    loadedReplenishTotal_ = record_->GetValue(A::amDepositReplenishTotal);
    ShowReplenishTotal();
    RevenueLabel->SetCaption(AccountMoney(currency, record_->GetValue(A::amRevenue)));
    // The record keeps depletion in another form than the percentage on screen. CopyIntoRecord
    // converts back with DepletionFromPercent, so the two conversions have to stay a matching
    // pair.
    EncumbranceDepletionEdit->SetValue(PercentFromDepletion(record_->EncumbranceDepletion));
    ExpenditureDepletionEdit->SetValue(PercentFromDepletion(record_->ExpenditureDepletion));
}

// Adds the field to the total as it was loaded, not to the total on display. With 200 stored,
// typing 50 shows 250, and changing it to 75 shows 275 rather than 325.
void TAcqzAddAcctForm::ShowReplenishTotal()
{
    const TDecimalAmount total = AddAmounts(loadedReplenishTotal_, EditAmount(ReplenishEdit));
    ReplenishTotalLabel->SetCaption(AccountMoney(record_ ? record_->GetCurrencyCode() : std::string(), total));
}

// The part that viewing and modifying have in common: number, allocation and parent are shown but
// cannot be edited.
void TAcqzAddAcctForm::CommonDisplay()
{
    if (!record_) return;
    using A = TXarRecAcqzAccount;
    IDEdit->SetEnabled(false);
    AllocationEdit->SetEnabled(false);
    ParentIDBox->SetVisible(false);
    ParentIDEdit->SetVisible(true);
    const TXarRecAcqzAccount* parent = TAccountTree::RecordOf(parentNode_);
    // "0" stands for the top level. It also appears when the parent's record is not at hand in the
    // tree.
    ParentIDEdit->SetText(record_->ParentId == 0 || !parent ? std::string("0") : parent->Number);
    const std::string currency = record_->GetCurrencyCode();
    // CopyIntoRecord takes the currency from this box, so the list must hold the record's own code
    // before anything is saved; the entry left from the constructor would replace it.
    CurrencyBox->GetItems().Clear();
    CurrencyBox->GetItems().Add(currency);
    CurrencyBox->SetItemIndex(0);
    IDEdit->SetText(record_->Number);
    ShowAmount(AllocationEdit, record_->GetAllocation(), currency);
    ShowAmount(EncumbranceEdit, record_->GetEncumbrance(), currency);
    ShowAmount(ExpenditureEdit, record_->GetExpenditure(), currency);
    ShowAmount(DistributionEdit, record_->GetValue(A::amDistribution), currency);
    ShowAmount(FreeBalanceEdit, record_->GetFreeBalance(), currency);
    ShowAmount(AvailableBalanceEdit, record_->GetAvailableBalance(), currency);
    ShowAmount(ThresholdEdit, record_->GetValue(A::amDepositThreshold), currency);
}

// Opens the fields that adding and modifying share, undoing what ViewSetup turned off or hid. The
// customer account list is left out, since FillVendors decides on it by the vendor.
void TAcqzAddAcctForm::EditableSetup()
{
    OKBtn->SetVisible(true);
    ModifyBtn->SetVisible(false);
    for (TControl* on : std::initializer_list<TControl*>{NameEdit, FundEdit, DepositCheckBox, OverEncumbranceEdit,
                                                        OverExpenditureEdit, ThresholdEdit, EncumbranceDepletionEdit,
                                                        ExpenditureDepletionEdit, StatusBox})
        on->SetEnabled(true);
    DepositEdit->SetEnabled(false);
    // Depends on the check box, so when modifying this has to run after ShowRecordValues has set
    // the box from the record.
    ReplenishEdit->SetEnabled(DepositCheckBox->GetChecked());
    StatusBox->SetVisible(true);
    StatusEdit->SetVisible(false);
    VendorCombo->SetEnabled(true);
    EnableCustomerDatabaseLists(true);
}

// The order counts: the values are shown first, CommonDisplay then fixes the number and
// allocation, and EditableSetup comes last because it reads the deposit check box.
void TAcqzAddAcctForm::ModifySetup()
{
    SetCaption(EditText("ModifyAccount", "Modify Account"));
    ShowRecordValues();
    ShowCustomerDatabaseFields();
    CommonDisplay();
    EditableSetup();
    AllocateBtn->SetVisible(true);
    FundTransferBtn->SetVisible(true);
}

// Turns the editing controls off and then shows the record. Modify is the way on from here, as it
// fetches the account again and reopens the same window for editing.
void TAcqzAddAcctForm::ViewSetup()
{
    SetCaption(EditText("ViewAccount", "View Account"));
    OKBtn->SetVisible(false);
    AllocateBtn->SetVisible(false);
    FundTransferBtn->SetVisible(false);
    ModifyBtn->SetVisible(true);
    for (TControl* off : std::initializer_list<TControl*>{NameEdit, FundEdit, OverEncumbranceEdit, OverExpenditureEdit,
                                                         EncumbranceDepletionEdit, ExpenditureDepletionEdit,
                                                         ThresholdEdit, DepositEdit, ReplenishEdit, DepositCheckBox})
        off->SetEnabled(false);
    StatusBox->SetVisible(false);
    StatusEdit->SetVisible(true);
    ShowRecordValues();
    // The text comes from the entry selected in the hidden StatusBox, so ShowRecordValues must
    // have run before. A status without an entry gives an empty text.
    StatusEdit->SetText(StatusBox->GetItemIndex() >= 0 ? StatusBox->GetItems()[StatusBox->GetItemIndex()]
                                                       : std::string());
    ShowCustomerDatabaseFields();
    CommonDisplay();
    VendorCombo->SetEnabled(false);
    CustomerAcctCombo->SetEnabled(false);
    EnableCustomerDatabaseLists(false);
}

// Stops at the first rule that is broken, so the user sees one message at a time. It looks at the
// controls and changes nothing; an empty fund code is accepted, while number, status and name are
// required.
bool TAcqzAddAcctForm::Checks()
{
    // Returns false so that a failed check can show its message and leave the method in one
    // statement.
    const auto refuse = [](const char* key, const char* english) {
        MessageDlg(EditText(key, english), TMsgDlgType::mtInformation, mbOK);
        return false;
    };
    const std::string number = EditTrimmed(IDEdit->GetText());
    const std::string name = EditTrimmed(NameEdit->GetText());
    if (number.empty()) return refuse("InvalidAccountID", "The account ID must be specified.");
    if (EditLength(number) > kEditLongest)
        return refuse("AccountIDTooBig", "The account ID should be less than 35 characters in length.");
    if (StatusBox->GetItemIndex() < 0) return refuse("MustSelectStatus", "You must first select a status.");
    if (name.empty()) return refuse("EnterAccountName", "The account name must be specified.");
    if (EditLength(name) > kEditLongest)
        return refuse("AccountNameTooLong", "The account name must be less than 35 characters in length.");
    if (EditLength(EditTrimmed(FundEdit->GetText())) > kEditLongest)
        return refuse("FundNameTooLong", "The fund code should be less than 35 characters in length.");
    return true;
}

// Needs record_ and input that has passed Checks. A selection that is missing from a list leaves
// the vendor or location in the record as it was.
void TAcqzAddAcctForm::CopyIntoRecord()
{
    using A = TXarRecAcqzAccount;
    TXarRecAcqzAccount& r = *record_;
    // OKBtnClick has already moved mode_ to its "sent" value when it calls this, so both add modes
    // have to be tested.
    const bool adding = mode_ == kAdd || mode_ == kAddSent;
    if (adding) r.FiscalYearId = fiscalYearId_;
    r.Number = EditTrimmed(IDEdit->GetText());
    const std::string parentText = ParentIDBox->GetVisible() ? ParentIDBox->GetText() : ParentIDEdit->GetText();
    int32_t parent = -1;
    // Text that does not begin with a number, or one too large for an int, makes stoi throw. The
    // parent then stays at -1, which means that it is not the top level.
    try {
        parent = std::stoi(parentText);
    } catch (const std::exception&) {
    }
    // stoi stops at the first character that is not a digit, so an account number such as "0-12"
    // also yields 0; comparing the whole text keeps it from being taken for the top level.
    // Otherwise the id comes from the tree node, not from the number shown.
    if (parent == 0 && parentText == "0") r.ParentId = 0;
    else if (const TXarRecAcqzAccount* node = TAccountTree::RecordOf(parentNode_)) r.ParentId = node->Id;
    else if (adding) r.ParentId = 0;
    const std::string name = EditTrimmed(NameEdit->GetText());
    // Compared before the new name is stored, as the old one is gone afterwards. With the name
    // unchanged the tree's label is still right and no refresh is asked for.
    if (name == r.Name) refreshTree_ = false;
    r.Name = name;
    r.Status = StatusBox->GetItemIndex();
    r.OverEncumbrancePercent = OverEncumbranceEdit->GetAsInteger();
    r.OverExpenditurePercent = OverExpenditureEdit->GetAsInteger();
    r.FundCode = EditTrimmed(FundEdit->GetText());
    r.IsDepositAccount = DepositCheckBox->GetChecked();
    r.SetLoaded(true);
    r.SetCurrencyCode(CurrencyBox->GetText());
    r.SetValue(A::amAllocation, EditAmount(AllocationEdit));
    r.SetValue(A::amEncumbrance, EditAmount(EncumbranceEdit));
    r.SetValue(A::amExpenditure, EditAmount(ExpenditureEdit));
    r.SetValue(A::amDeposit, EditAmount(DepositEdit));
    r.SetValue(A::amDepositReplenish, EditAmount(ReplenishEdit));
    r.SetValue(A::amDistribution, EditAmount(DistributionEdit));
    r.SetValue(A::amFreeBalance, EditAmount(FreeBalanceEdit));
    r.SetValue(A::amDepositThreshold, EditAmount(ThresholdEdit));
    // The same sum that ShowReplenishTotal displays, taken again from the loaded total. Saving a
    // second time after a refusal therefore does not add the replenish amount twice.
    r.SetValue(A::amDepositReplenishTotal, AddAmounts(loadedReplenishTotal_, EditAmount(ReplenishEdit)));
    r.EncumbranceDepletion = DepletionFromPercent(EncumbranceDepletionEdit->GetValue());
    r.ExpenditureDepletion = DepletionFromPercent(ExpenditureDepletionEdit->GetValue());
    // A vendor the list does not offer (no longer active) stays as it was.
    if (const int vendor = VendorCombo->GetItemIndex(); vendor >= 0) {
        // The chooser marks "no vendor" with its own id, kNoSelectionVendorId, whereas the record
        // uses -1 for it.
        const int32_t id = ObjectId(VendorCombo->GetItems().GetObject(vendor));
        r.SetVendorId(id == kNoSelectionVendorId ? -1 : id);
    }
    // A customer account belongs to a vendor, so without a vendor it is cleared too. Otherwise the
    // id kept in customerAccountId_ is saved, even where the list could not show it.
    r.SetCustomerAccountId(r.GetVendorId() == -1 ? -1 : customerAccountId_);
    if (customerDatabase_) {
        if (const int location = LocationCombo->GetItemIndex(); location >= 0)
            if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(location)))
                r.SetLocationId(item->Id);
        // The position in the list is the stored account type, and -1 means that none was chosen.
        r.SetAccountType(AccountTypeCombo->GetItemIndex());
        const int country = CountryCombo->GetItemIndex();
        // Entry 0 is the line of dashes and -1 is no selection; both are saved as an empty code.
        // Other entries are names and have to be turned back into their codes.
        r.SetCountryCode(country <= 0 ? std::string()
                                      : TMARC21CountriesModule::Default().GetCountryCode(
                                            EditTrimmed(CountryCombo->GetItems()[country])));
    }
}

// Fills the vendor list and selects the record's vendor, then loads that vendor's customer
// accounts. The filling flag is up throughout, so none of this is taken for the user's choice.
void TAcqzAddAcctForm::FillVendors()
{
    fillingVendors_ = true;
    VendorCombo->GetItems().Clear();
    const int32_t institution = Connection ? Connection->GetCirculationParameters().GetInstitution() : -1;
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(TVendorManagerFactory::GetManager(Connection)->GetActiveInstitutionVendors(institution),
                             *VendorCombo, true);
    // Set before SearchVendor is called, because LoadCustomerAccounts uses it to pick the entry to
    // select.
    customerAccountId_ = record_ ? record_->GetCustomerAccountId() : -1;
    const int32_t vendorId = record_ ? record_->GetVendorId() : -1;
    if (vendorId == -1) {
        VendorCombo->SetItemIndex(VendorCombo->GetItems().IndexOfObject(IdObject(kNoSelectionVendorId)));
        vendorSearch_.reset();
        vendor_ = nullptr;
        CustomerAcctCombo->GetItems().Clear();
        CustomerAcctCombo->SetEnabled(false);
    } else {
        VendorCombo->SetItemIndex(VendorCombo->GetItems().IndexOfObject(IdObject(vendorId)));
        SearchVendor(vendorId);
    }
    fillingVendors_ = false;
    // Filling the lists is not an edit. Without this an untouched account could bring up the
    // question about sending data when it is closed.
    changed_ = false;
}

// Follows a vendor picked by the user. An index below 0 means that nothing is selected, and the
// customer accounts are then left alone.
void TAcqzAddAcctForm::VendorChanged()
{
    const int index = VendorCombo->GetItemIndex();
    if (index < 0) return;
    const int32_t id = ObjectId(VendorCombo->GetItems().GetObject(index));
    if (id == kNoSelectionVendorId) {
        // No vendor, so no account with one either.
        vendorSearch_.reset();
        vendor_ = nullptr;
        customerAccountId_ = -1;
        CustomerAcctCombo->GetItems().Clear();
        CustomerAcctCombo->SetEnabled(false);
        return;
    }
    SearchVendor(id);
}

// Fetches the vendor's record by its number and lists its customer accounts. vendor_ and
// vendorSearch_ are dropped and set together, so a vendor left from an earlier search is not mixed
// with the new one.
void TAcqzAddAcctForm::SearchVendor(int32_t id)
{
    if (mode_ != kView) CustomerAcctCombo->SetEnabled(true);
    CustomerAcctCombo->GetItems().Clear();
    vendorSearch_.reset();
    vendor_ = nullptr;
    if (Connection) {
        // A failed search is reported but does not stop the method: vendor_ stays null and the
        // list ends up with the "No Customer Account" entry alone.
        try {
            TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), kVendorDatabase, 1,
                                                                kUseLocalNumber, std::to_string(id));
            search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
            search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
            search->Execute();
            vendor_ = GetVendorRecordFromSearch(search, true);
            if (vendor_) vendorSearch_ = std::move(search);
        } catch (const std::exception& e) {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        }
    }
    LoadCustomerAccounts();
}

void TAcqzAddAcctForm::LoadCustomerAccounts()
{
    // FillVendors gets here with the flag already set, VendorChanged with it clear. Restoring the
    // earlier value keeps this method from ending the caller's guard too soon.
    const bool wasFilling = fillingVendors_;
    fillingVendors_ = true;
    TStrings& items = CustomerAcctCombo->GetItems();
    items.Clear();
    // Disabled accounts count as well. A vendor whose accounts are all disabled still keeps
    // customerAccountId_, while a vendor without accounts clears it.
    bool any = false;
    if (vendor_)
        for (auto accounts = vendor_->GetCustomerAccounts(); !accounts->IsDone(); accounts->Next()) {
            const TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
            any = true;
            // Disabled accounts are shown, never offered.
            if (!account.IsDisabled())
                items.AddObject(account.GetAccountName(), IdObject(account.GetAccountNumber()));
            else if (mode_ == kView)
                items.AddObject(Disabled->GetCaption() + " " + account.GetAccountName(),
                                IdObject(account.GetAccountNumber()));
        }
    if (!any) customerAccountId_ = -1;
    CustomerAcctCombo->SetEnabled(any && mode_ != kView);
    // Has to stay the last entry, since the list's change handler takes the last index to mean no
    // account.
    items.AddObject(NoCustomerAcct->GetCaption(), IdObject(-1));
    // While modifying, a disabled account is not in the list, so nothing is selected for it. Its
    // id stays in customerAccountId_ and is saved again unless the user picks another entry.
    CustomerAcctCombo->SetItemIndex(customerAccountId_ == -1 ? items.GetCount() - 1
                                                             : items.IndexOfObject(IdObject(customerAccountId_)));
    fillingVendors_ = wasFilling;
}

// The location entries carry TLocationItem objects, which ShowCustomerDatabaseFields and
// CopyIntoRecord cast back to get at the id. The country list holds plain names.
void TAcqzAddAcctForm::FillCustomerDatabaseLists()
{
    accountTypes_ = TAccountTypeManager::Create();
    accountTypes_->FillNames(AccountTypeCombo->GetItems());
    const int32_t institution = Connection ? Connection->GetCirculationParameters().GetInstitution() : -1;
    locations_ = std::make_unique<TLocationList>(Connection, institution);
    locations_->ListAccessibleLocations(LocationCombo->GetItems());
    std::vector<std::string> countries;
    TMARC21CountriesModule::Default().GetCountryNames(countries);
    // A code without a name cannot be told from another.
    countries.erase(std::remove(countries.begin(), countries.end(), std::string()), countries.end());
    countries.push_back(kEditNoCountry);
    // A dash sorts before letters, which brings the "no country" line to index 0. Reading and
    // saving the country both rely on its being there.
    std::sort(countries.begin(), countries.end());
    CountryCombo->GetItems().Clear();
    for (const std::string& country : countries) CountryCombo->GetItems().Add(country);
}

void TAcqzAddAcctForm::ShowCustomerDatabaseFields()
{
    if (!customerDatabase_ || !record_) return;
    const int32_t current = Connection ? Connection->GetCirculationParameters().GetLocation() : -1;
    const bool byLocation = Connection && TAcquisitionsParameters(Connection).GetParameter10062() == 1;
    // With parameter 10062 at 1 the current location wins over the stored one. For a record at
    // location 7 and a current location of 3, 3 is chosen then and 7 otherwise; a record without a
    // location (-1) gets 3 either way.
    const int32_t wanted = byLocation || record_->GetLocationId() == -1 ? current : record_->GetLocationId();
    // Cleared first, so that a location missing from the list shows as none. CopyIntoRecord then
    // keeps the id that the record already has.
    LocationCombo->SetItemIndex(-1);
    for (int i = 0; i < LocationCombo->GetItems().GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(i));
            item && item->Id == wanted)
            LocationCombo->SetItemIndex(i);
    const std::string code = EditTrimmed(record_->GetCountryCode());
    CountryCombo->SetItemIndex(
        code.empty() ? 0 : CountryCombo->GetItems().IndexOf(TMARC21CountriesModule::Default().GetCountryName(code)));
    const int32_t type = record_->GetAccountType();
    // Types are stored as list positions, so one outside the list is shown as no selection.
    AccountTypeCombo->SetItemIndex(type >= 0 && type < AccountTypeCombo->GetItems().GetCount() ? type : -1);
}

// Does nothing without the customer database, where these rows are hidden.
void TAcqzAddAcctForm::EnableCustomerDatabaseLists(bool on)
{
    if (!customerDatabase_) return;
    // Accounts go by the current location: its list is fixed.
    const bool byLocation = Connection && TAcquisitionsParameters(Connection).GetParameter10062() == 1;
    LocationCombo->SetEnabled(on && !byLocation);
    CountryCombo->SetEnabled(on);
    AccountTypeCombo->SetEnabled(on);
}

// Saves the account, or just closes when viewing. closedByButton_ tells CloseQuery to let the
// window go without asking, so it is put back to false on the paths where the window stays open.
void TAcqzAddAcctForm::OKBtnClick()
{
    closedByButton_ = true;
    if (mode_ == kView) {
        CloseWindow();
        return;
    }
    // Nothing is sent for an untouched account, but it is still held on the server. Going through
    // CancelBtnClick gives it back, and with changed_ false no question is asked.
    if (mode_ == kModify && !changed_) {
        MessageDlg(EditText("NoChange", "No change made to the account."), TMsgDlgType::mtInformation, mbOK);
        CancelBtnClick();
        return;
    }
    closedByButton_ = false;
    // When a check fails the flag is already false, so closing the window by other means still
    // brings up the question about unsaved data.
    if (!Checks() || !record_) return;
    closedByButton_ = true;
    // The mode changes before the request is sent because the reply is dispatched within this
    // call, and HandleServerMessage goes by mode_. The earlier mode is kept to choose the action
    // and to go back to on failure.
    const int sentFrom = mode_;
    mode_ = mode_ == kAdd ? kAddSent : kModifySent;
    CopyIntoRecord();
    try {
        TXarAcqzModifyAccountRequest request(Connection);
        request.SetAction(sentFrom == kAdd ? kAccountAdd : kAccountModify);
        request.SetAccount(*record_);
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        // Back to the mode before sending, so the user can correct the input or simply press OK
        // again.
        mode_ = sentFrom;
        closedByButton_ = false;
        MessageDlg(EditText("ErrorSaving", "Error Saving Record: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// Sorts the answers by state as well as by type. An add response answers a save while mode_ has a
// "sent" value, and a release otherwise; a search response is accepted only while the fetch for
// Modify is running.
void TAcqzAddAcctForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        if (mode_ == kAddSent || mode_ == kModifySent) {
            if (!added->Succeeded()) {
                // The window stays with what was typed; a modified account stays held until Cancel.
                MessageDlg(added->GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
                // Must come before mode_ is set back, as it reads the "sent" mode. A refused new
                // account is marked as not loaded, a refused modification as loaded.
                if (record_) record_->SetLoaded(mode_ == kModifySent);
                mode_ = mode_ == kAddSent ? kAdd : kModify;
                closedByButton_ = false;
                return;
            }
            if (mode_ == kAddSent) {
                // The server assigns the id, which has to be in the record before the tree
                // receives it.
                record_->Id = added->GetNewId();
                record_->SetLocked(false);
                TAcqzAcctSumForm* management = Management();
                // Read while the record is still at hand. record_ is then cleared before
                // newRecord_ is moved, because from that point the tree owns the record and this
                // window must not use it.
                const bool underParent = record_->ParentId != 0;
                record_ = nullptr;
                if (management) management->AddAccountNode(underParent ? parentNode_ : nullptr, std::move(newRecord_));
                MessageDlg(EditText("AccountAdded", "A new account is added."), TMsgDlgType::mtInformation, mbOK);
            } else {
                // With the flag cleared, closing the window after a successful save sends no
                // release.
                record_->SetLocked(false);
                if (TAcqzAcctSumForm* management = Management())
                    management->RenameAccountNode(record_->Node(), record_->Name);
                MessageDlg(EditText("AccountModified", "The account has been modified."), TMsgDlgType::mtInformation,
                           mbOK);
            }
            CloseWindow();
            return;
        }
        if (!added->Succeeded()) MessageDlg(added->GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
        // Cleared even when the server reported an error, so the release is not sent again on the
        // way out.
        if (record_) record_->SetLocked(false);
        if (mode_ == kReleased) CloseWindow();
        else {
            // An answer outside the release step ends the window too. Dropping record_ first keeps
            // the destructor from sending anything for it.
            record_ = nullptr;
            Release();
        }
        return;
    }
    if (auto* search = dynamic_cast<TXarSearchResponse*>(&pdu); search && fetchingForModify_) {
        fetchingForModify_ = false;
        if (!CheckAcqSearchResponse(*search)) return;
        bool otherKind = false;
        // The fetched values, not the old copy: a stale balance must not go back.
        if (std::unique_ptr<TXarRecAcqzAccount> fetched = TakeAccountRecord(*search, otherKind); fetched && record_)
            record_->TakeValues(*fetched);
        // From here on the account counts as held for this window, and both Cancel and the
        // destructor will give it back.
        if (record_) record_->SetLocked(true);
        Open(kModify);
        return;
    }
    MessageDlg(EditText("UnknownData", "Unknown data was returned by the server."), TMsgDlgType::mtError, mbOK);
}

// Fetches the account again for update, and the reply reopens the window in modify mode. When the
// fetch fails, the window stays in view mode.
void TAcqzAddAcctForm::ModifyBtnClick()
{
    if (!record_) return;
    fetchingForModify_ = true;
    try {
        std::unique_ptr<TXarMessage> reply = FetchAccount(Connection, record_->Id, record_->FiscalYearId, true);
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        MessageDlg(EditText("exceptionRaised", "Exception %s has been raised: ") + std::string(e.what()),
                   TMsgDlgType::mtError, mbOK);
    }
    // Also cleared when there was no reply or an exception came, so that a later search response
    // is not taken for this one.
    fetchingForModify_ = false;
}

// Brings the record and the fields up to date after an allocation. The fields matter beyond
// display: CopyIntoRecord reads allocation and free balance back from them, and old figures there
// would undo the allocation on saving.
void TAcqzAddAcctForm::AllocationDone(const TDecimalAmount& amount)
{
    if (!record_) return;
    AddAllocation(*record_, amount);
    const std::string currency = record_->GetCurrencyCode();
    ShowAmount(AllocationEdit, record_->GetAllocation(), currency);
    ShowAmount(FreeBalanceEdit, record_->GetFreeBalance(), currency);
    ShowAmount(AvailableBalanceEdit, record_->GetAvailableBalance(), currency);
}

// Expects a record. The mode is set first because the reply is handled within this call, and
// kReleased is what makes HandleServerMessage close the window; without a reply it is closed here.
void TAcqzAddAcctForm::SendRelease()
{
    mode_ = kReleased;
    try {
        TXarAcqzModifyAccountRequest request(Connection);
        request.SetAccountId(record_->Id);
        request.SetAccountNumber(record_->Number);
        request.SetFiscalYearId(record_->FiscalYearId);
        request.SetAction(kAccountRelease);
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (reply) DispatchAPIMessage(this, *reply);
        else CloseWindow();
    } catch (const std::exception& e) {
        MessageDlg(std::string("Error:") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TAcqzAddAcctForm::CancelBtnClick()
{
    closedByButton_ = true;
    if (mode_ == kView) {
        refreshTree_ = false;
        CloseWindow();
        return;
    }
    if (changed_) {
        const TModalResult answer = MessageDlg(EditText("ConfirmSend", "Do you want to send this data to the server?"),
                                               TMsgDlgType::mtConfirmation, mbYesNoCancel);
        // Yes takes the normal OK path with its checks, so the window may still stay open. No
        // discards the changes, and closing the question in some other way returns to the editor.
        if (answer == mrYes) {
            OKBtnClick();
            return;
        }
        if (answer != mrNo) {
            closedByButton_ = false;
            return;
        }
    }
    CancelAndClose();
}

// Leaves without saving. A held account is given back first, and the window then closes on the
// server's answer; in the other cases it closes at once.
void TAcqzAddAcctForm::CancelAndClose()
{
    closedByButton_ = true;
    refreshTree_ = false;
    if (record_ && record_->IsLocked() && mode_ != kAdd && mode_ != kAddSent) {
        SendRelease();
        return;
    }
    // While adding, record_ points into newRecord_, so it is cleared together with it before the
    // closing handlers run.
    newRecord_.reset();
    record_ = nullptr;
    CloseWindow();
}

// Sets the flag before Close, or CloseQuery would ask again or start a second cancel.
void TAcqzAddAcctForm::CloseWindow()
{
    closedByButton_ = true;
    Close();
}

// Decides on closing by means other than the buttons. When it saves or cancels it still answers
// false, because those paths close the window themselves: their own call to Close finds
// closedByButton_ set and is let through.
bool TAcqzAddAcctForm::CloseQuery()
{
    if (closedByButton_ || mode_ == kView) return true;
    if (changed_) {
        const TModalResult answer = MessageDlg(EditText("ConfirmSend", "Do you want to send this data to the server?"),
                                               TMsgDlgType::mtConfirmation, mbYesNoCancel);
        if (answer == mrYes) OKBtnClick();
        else if (answer == mrNo) {
            // Cleared so that the edits just given up do not bring the question back.
            changed_ = false;
            CancelAndClose();
        }
        return false;
    }
    CancelAndClose();
    return false;
}

}  // namespace halvex
