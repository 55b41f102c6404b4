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
        Messages()->AddMessage(answer.Diagnostic);
        Messages()->ShowIfNotEmpty();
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

}  // namespace halvex
