/*
 * Works out the money of one order line: its discount and surcharge, its total, and the division
 * of that total over accounts. A changed price or number of copies runs through the charges, the
 * line total and the account amounts in that order, and only then becomes the previous value for
 * the next comparison. Account edits go into the working list accounts_, where selectedEntry_
 * names the entry shown in the combos and edits, and fiscalYearIds_ and accountIds_ translate
 * combo positions into ids. While loading_ is set, values written into the price controls are not
 * taken for the user's edits.
 */
#include "client/acqz/orders/line/po_dtl_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/line/distribution_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/opac/search/result_set_form.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "client/acqz/orders/line/po_dtl_form_internal.h"

namespace halvex {

using namespace ui;
namespace pm = po_line_money;
namespace pd = po_decimal;

using namespace po_dtl_form_detail;

// --- money -------------------------------------------------------------------------------

TVendorCustomerAccount* TAcqzPO_DtlForm::FindOrderCustomerAccount() const
{
    // An id of -1 means the order names no customer account. Callers get null for that and must
    // handle it, as DiscountRule and SurchargeRule do.
    if (!order_ || order_->CustomerAccountId == -1) return nullptr;
    return po_header::FindCustomerAccount(order_->GetVendorRecord(), order_->CustomerAccountId);
}

// The customer account's own rule wins if it applies; otherwise the vendor's general discount is
// used as a rate without a fixed amount. The found flag only tells that a customer account exists:
// it is also true when that account has no applicable rule and the vendor's rate is returned.
pm::TChargeRule TAcqzPO_DtlForm::DiscountRule(bool& found) const
{
    TVendorCustomerAccount* account = FindOrderCustomerAccount();
    found = account != nullptr;
    if (account) {
        const std::unique_ptr<TCurrencyUnit> fixed = account->GetDiscountAmount();
        pm::TChargeRule rule =
            pm::RuleOf(account->GetDiscountPercent(), fixed.get(), currency_, GetSharedCurrencyController());
        if (rule.Applies()) return rule;
    }
    TVendorRecord* vendor = order_ ? order_->GetVendorRecord() : nullptr;
    return {vendor ? vendor->GetPODiscount() : TDecimalAmount{}, std::nullopt};
}

// Surcharges come from the customer account alone, with no vendor-wide rate to fall back on.
// Without an account the rule is empty; ComputeSurcharge then leaves the typed surcharge as it is.
pm::TChargeRule TAcqzPO_DtlForm::SurchargeRule() const
{
    TVendorCustomerAccount* account = FindOrderCustomerAccount();
    if (!account) return {};
    const std::unique_ptr<TCurrencyUnit> fixed = account->GetSurchargeAmount();
    return pm::RuleOf(account->GetSurchargePercent(), fixed.get(), currency_, GetSharedCurrencyController());
}

// Adjusts the discount from the base before the edit to the base after it, so it must run while
// previousPrice_ and previousCopies_ still hold the old values. If the price goes from 10 to 12
// with 3 copies, previousBase is 30 and Base() supplies the current one. Moving the previous
// values first would make both bases equal.
void TAcqzPO_DtlForm::ComputeDiscount()
{
    bool found = false;
    const pm::TChargeRule rule = DiscountRule(found);
    if (rule.Applies()) {
        const TDecimalAmount previousBase = pd::Multiply(previousPrice_, previousCopies_);
        const bool wasLoading = loading_;
        // PriceEditExit returns at once while this flag is set, so the computed value is not
        // handled as typed. The old state is put back instead of plain false because RenewalTotals
        // calls this with the flag already set.
        loading_ = true;
        DiscountEdit->SetCurrencyCode(currency_);
        SetEditAmount(DiscountEdit, pm::RecomputeCharge(rule, previousBase, Base(), DiscountValue(), digits_));
        loading_ = wasLoading;
    }
    // Taken over even when no rule applied, so that a later exit from the discount edit compares
    // with what is shown now and a computed discount does not raise discountChanged_.
    previousDiscount_ = DiscountValue();
}

// Works like ComputeDiscount, on the same old and new bases, and is bound to the same order of
// calls. It sets no currency code: the loading code gives SurchargeEdit its currency beforehand.
void TAcqzPO_DtlForm::ComputeSurcharge()
{
    const pm::TChargeRule rule = SurchargeRule();
    if (rule.Applies()) {
        const TDecimalAmount previousBase = pd::Multiply(previousPrice_, previousCopies_);
        const bool wasLoading = loading_;
        loading_ = true;
        SetEditAmount(SurchargeEdit, pm::RecomputeCharge(rule, previousBase, Base(), SurchargeValue(), digits_));
        loading_ = wasLoading;
    }
    previousSurcharge_ = SurchargeValue();
}

void TAcqzPO_DtlForm::InitialDiscountAndSurcharge()
{
    TXarAcqzPODetail& line = *line_;
    DiscountEdit->SetCurrencyCode(currency_);
    SurchargeEdit->SetCurrencyCode(currency_);
    // Charges are worked out from the rules for an added line, and for an updated line whose unit
    // price is still zero unless the order type is 5. In the other cases the amounts stored in the
    // line are shown.
    const bool fresh = mode_ == kAdd || (mode_ == kUpdate && UnitValue(line.GetUnitPrice()) == TDecimalAmount{} &&
                                         order_->OrderType != 5);
    // In add mode a nonzero WindowMark means the line keeps its stored charges. With WindowMark 0
    // they are computed, with WindowMark 1 they are read from the line; in update mode the mark
    // makes no difference here.
    if (fresh && !(line.WindowMark != 0 && mode_ == kAdd)) {
        bool found = false;
        const pm::TChargeRule discount = DiscountRule(found);
        SetEditAmount(DiscountEdit, discount.Applies() ? pm::InitialCharge(discount, Base()) : TDecimalAmount{});
        SetEditAmount(SurchargeEdit, pm::InitialCharge(SurchargeRule(), Base()));
    } else {
        SetEditAmount(DiscountEdit, UnitValue(line.GetDiscount()));
        SetEditAmount(SurchargeEdit, UnitValue(line.GetSurcharge()));
    }
    // Both are read back from the controls, so the comparisons in PriceEditExit start from exactly
    // what the edits hold after the fill.
    previousDiscount_ = DiscountValue();
    previousSurcharge_ = SurchargeValue();
    // A line new to the window with a single account takes the account of
    // the vendor's customer account.
    if (line.WindowMark == 0 && accounts_->Count() == 1) {
        // Without a customer account on the order, the first one in the vendor's list is used. If
        // the vendor has none either, the entry stays as it is.
        TVendorCustomerAccount* account = FindOrderCustomerAccount();
        if (!account && order_->GetVendorRecord()) {
            auto all = order_->GetVendorRecord()->GetCustomerAccounts();
            all->First();
            if (!all->IsDone()) account = all->GetCurrentAccount();
        }
        if (account) {
            const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
            const int32_t accountId = manager->GetFirstAccountId(account->GetAccountNumber(), GetConnection());
            // The year is looked up through the account the entry holds now, so this has to happen
            // before SetAccountId replaces it. Account and year are written together or not at
            // all: a -1 for either one leaves the entry unchanged.
            const int32_t year = manager->GetFiscalYearOfAccount(accounts_->GetAccount(0).GetAccountId(), GetConnection());
            if (accountId != -1 && year != -1) {
                accounts_->GetAccount(0).SetAccountId(accountId);
                accounts_->GetAccount(0).SetFiscalYearId(year);
            }
        }
    }
}

void TAcqzPO_DtlForm::ShowLineTotal()
{
    // Surcharge and discount have the same type, so swapping these two arguments would compile and
    // silently give a wrong total.
    TotalPriceLabel->SetValue(pm::LineTotal(CopiesValue(), PriceValue(), SurchargeValue(), DiscountValue()));
}

// Leaving a control without changing its value does nothing, because each value is compared with
// the previous one. This keeps mere tabbing through the page from marking the line changed or
// resetting the selected account row.
void TAcqzPO_DtlForm::PriceEditExit(TObject* control)
{
    if (!line_ || loading_) return;
    if (control == UnitPriceEdit || control == CopiesEdit) {
        const bool priceMoved = !(PriceValue() == previousPrice_);
        const bool copiesMoved = CopiesValue() != previousCopies_;
        if (!priceMoved && !copiesMoved) return;
        if (!loading_) {
            priceChanged_ = priceChanged_ || priceMoved;
            copiesChanged_ = copiesChanged_ || copiesMoved;
        }
        // Orders of type 5 keep their discount and surcharge when price or copies change. For the
        // others the charges follow in add and update mode, and also under a limited update.
        if (order_->OrderType != 5 && (mode_ == kAdd || mode_ == kUpdate || limitedUpdate_)) {
            ComputeDiscount();
            ComputeSurcharge();
        }
        ShowLineTotal();
        UpdateTotals(TotalValue());
        // These move on last because ComputeDiscount and ComputeSurcharge above still need the old
        // price and copies for the previous base.
        previousPrice_ = PriceValue();
        previousCopies_ = CopiesValue();
        if (IsEditMode()) MarkChanged();
    } else if (control == DiscountEdit || control == SurchargeEdit) {
        // Computed charges already went into the previous values, so a difference here comes from
        // the control itself. Each flag is raised only for the charge that differs, and once
        // raised it stays set through later edits.
        if (DiscountValue() == previousDiscount_ && SurchargeValue() == previousSurcharge_) return;
        discountChanged_ = discountChanged_ || !(DiscountValue() == previousDiscount_);
        surchargeChanged_ = surchargeChanged_ || !(SurchargeValue() == previousSurcharge_);
        previousDiscount_ = DiscountValue();
        previousSurcharge_ = SurchargeValue();
        ShowLineTotal();
        UpdateTotals(TotalValue());
        if (IsEditMode()) MarkChanged();
    }
}

// Serves two situations, told apart by the value of loading_ on entry. During the load it fills
// all the price controls and previous values from the line; afterwards it leaves the typed price
// and copies alone and only recomputes the charges and the total.
void TAcqzPO_DtlForm::RenewalTotals()
{
    // The window's own fills are no edits.
    const bool wasLoading = loading_;
    // Puts the flag back on every way out, including an exception from one of the calls below.
    // Otherwise loading_ could stay set and PriceEditExit would ignore all later edits.
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{loading_, wasLoading};
    loading_ = true;
    // The copies typed wait for Save; only the load shows the line's.
    if (wasLoading) RenewalCopiesEdit->SetText(std::to_string(line_->Quantity));
    if (wasLoading) {
        RenewalPriceEdit->SetCurrencyCode(currency_);
        SetEditAmount(RenewalPriceEdit, UnitValue(line_->GetUnitPrice()));
        SetEditAmount(UnitPriceEdit, UnitValue(line_->GetUnitPrice()));
        CopiesEdit->SetText(std::to_string(line_->Quantity));
        // The previous price and copies must match the line before ComputeDiscount and
        // ComputeSurcharge run below, or the charges would be adjusted from a base belonging to an
        // earlier state.
        previousPrice_ = UnitValue(line_->GetUnitPrice());
        previousCopies_ = line_->Quantity;
        DiscountEdit->SetCurrencyCode(currency_);
        SurchargeEdit->SetCurrencyCode(currency_);
        SetEditAmount(DiscountEdit, UnitValue(line_->GetDiscount()));
        SetEditAmount(SurchargeEdit, UnitValue(line_->GetSurcharge()));
        previousDiscount_ = DiscountValue();
        previousSurcharge_ = SurchargeValue();
    }
    RenewalTotalLabel->SetCurrencyCode(currency_);
    ComputeDiscount();
    ComputeSurcharge();
    // Text that is not a whole number counts as 0 copies, which leaves just the surcharge and
    // discount in the total.
    const int64_t copies = WholeNumber(RenewalCopiesEdit->GetText()).value_or(0);
    TDecimalAmount total = pd::Multiply(EditAmount(RenewalPriceEdit), copies);
    // A charge counts only if the line itself carries one; its amount is the one just refreshed by
    // the two calls above. With a price of 20, 3 copies, a surcharge of 5 and a discount of 2 the
    // total is 60 + 5 - 2 = 63.
    if (line_->GetSurcharge()) total = pd::Add(total, previousSurcharge_);
    if (line_->GetDiscount()) total = pd::Subtract(total, previousDiscount_);
    RenewalTotalLabel->SetValue(pm::ToTotal(total));
    TotalPriceLabel->SetValue(pm::ToTotal(total));
}

// Shows the value of what remains after cancelling: with 10 ordered, 3 cancelled and a price of 5
// the label reads 7 * 5 = 35. Discount and surcharge are left out, and the quantity is the line's
// own, not the one in CopiesEdit. A position outside the up-down's limits changes nothing.
void TAcqzPO_DtlForm::CancelQuantityChange()
{
    const int position = CancelQtyUpDown->GetPosition();
    if (position < CancelQtyUpDown->GetMin() || position > CancelQtyUpDown->GetMax()) return;
    CancelQtyEdit->SetText(std::to_string(position));
    TotalPriceLabel->SetValue(pm::ToTotal(pd::Multiply(PriceValue(), line_->Quantity - position)));
}

void TAcqzPO_DtlForm::UpdateTotals(pm::TTotal total)
{
    // With no account entry to carry it, the whole total is shown in the amount edit. Otherwise
    // the entries are updated and the selection returns to the first row, so a caller that wants
    // another row must select it afterwards.
    if (accounts_->Count() == 0) {
        AmountEdit->SetCurrencyCode(currency_);
        AmountEdit->SetValue(total);
        return;
    }
    pm::UpdateAmounts(*accounts_, total, digits_, currency_);
    ShowAccountRows();
    SelectEntry(0);
}

void TAcqzPO_DtlForm::ShowAccountRows()
{
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    TStrings& rows = AccountMCListBox->GetItems();
    rows.Clear();
    for (int i = 0; i < accounts_->Count(); ++i) {
        const TXarAcqzPOAccount& entry = accounts_->GetAccount(i);
        const IAccountPtr account =
            manager->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
        if (!account) {
            // An entry whose account cannot be found still gets a row, though a blank one. Row
            // positions must equal positions in accounts_, since a click passes the row index
            // straight to SelectEntry.
            rows.Add("");
            continue;
        }
        const TDecimalAmount amount = entry.GetAmount() ? entry.GetAmount()->GetValue() : TDecimalAmount{};
        rows.Add(fiscalYears_->GetFiscalYearName(entry.GetFiscalYearId()) + "\t" + account->GetNumber() + "\t" +
                 entry.GetPercent().Normalized().ToString() + "\t" + Money(pm::ToTotal(amount)));
    }
}

void TAcqzPO_DtlForm::RefreshAccountList()
{
    // Groups chosen in the distribution window and waiting for Save take precedence over the
    // line's own. They replace the account split only if the distribution was changed; otherwise
    // the existing entries are kept and completed below.
    const TXarAcqzPOGroupDistList* groups = pendingGroups_ ? pendingGroups_.get() : line_->GetGroupDistribution();
    if (DistributionMode() == 1 && groups && groups->Count() > 0 && distributionChanged_) {
        SplitByDistributionGroups();
        return;
    }
    for (int i = 0; i < accounts_->Count(); ++i) {
        TXarAcqzPOAccount& entry = accounts_->GetAccount(i);
        const TDecimalAmount whole = pm::FromTotal(TotalValue());
        entry.EnsureAmount().SetCurrencyCode(currency_);
        // Only entries with a zero amount are filled from their percent, so amounts already
        // present survive up to the normalizing step. For a total of 200 and 25 percent this gives
        // 200 * 25 / 100 = 50.
        if (entry.GetAmount()->GetValue() == TDecimalAmount{})
            entry.GetAmount()->SetValue(pm::RoundTo(pd::MulDiv(pd::Multiply(whole, entry.GetPercent()), 1, 100), digits_));
    }
    NormalizeAccountSplit();
}

void TAcqzPO_DtlForm::NormalizeAccountSplit()
{
    pm::NormalizeAccountSplit(*accounts_, TotalValue(), digits_);
    ShowAccountRows();
    SelectEntry(0);
}

// Returns false when no fiscal year can be offered or when a contract vendor's account does not
// match the order. The year combo is filled even after a mismatch.
bool TAcqzPO_DtlForm::LoadFiscalYears()
{
    TConnection* connection = GetConnection();
    includeDisabled_ = mode_ == kView;
    // If an entry already uses a disabled year, disabled years are offered too. Without this the
    // year would be absent from the combo and SelectEntry would move the entry to another one.
    // FiscalYearExemption suppresses just the message, not the inclusion.
    if ((IsEditMode() && (mode_ == kUpdate || mode_ == kRenew)) || copiedOrder_) {
        for (int i = 0; i < accounts_->Count(); ++i) {
            const TAcqzFiscalYear* year = fiscalYears_->FindFiscalYear(accounts_->GetAccount(i).GetFiscalYearId());
            if (year && year->Disabled) {
                if (!line_->FiscalYearExemption)
                    MessageDlg(GetFormMessage(this, DisabledFYInUse), TMsgDlgType::mtInformation, mbOK);
                includeDisabled_ = true;
                break;
            }
        }
    }
    bool matches = true;
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) {
        customerAccountFilter_ = order_->CustomerAccountId;
        TVendorCustomerAccount* account = FindOrderCustomerAccount();
        // The comparison looks at the first entry only, and is made only for lines with at least
        // two entries outside add mode.
        if (mode_ != kAdd && account && accounts_->Count() >= 2 &&
            accounts_->GetAccount(0).GetAccountId() != account->GetAccountNumber()) {
            MessageDlg(GetFormMessage(this, AccountNotValid), TMsgDlgType::mtError, mbOK);
            matches = false;
        }
    } else {
        customerAccountFilter_ = -1;
    }
    const IAcqConsortiumFiscalYearManagerPtr manager = TAcqConsortiumFiscalYearManager::Create(
        connection, location_, institution_, includeDisabled_, customerAccountFilter_);
    TStrings& items = FiscalCombo->GetItems();
    TGeneralParameters general(connection);
    if (TAcqSuperUserFlag::IsSet(connection) && general.IsConsortium())
        manager->FillFiscalYearsWithInstitution(items);
    else
        manager->FillFiscalYears(items);
    // Position i here must stay the id of row i in FiscalCombo; the handlers index this list with
    // the combo's position and no further check.
    fiscalYearIds_.clear();
    for (int i = 0; i < items.GetCount(); ++i) fiscalYearIds_.push_back(ObjectId(items.GetObject(i)));
    if (items.GetCount() == 0) {
        // After an account mismatch the user has already seen an error, so no second message
        // appears for the empty list.
        if (matches) MessageDlg(GetFormMessage(this, NoValidFYs), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return matches;
}

bool TAcqzPO_DtlForm::FillAccountChoices(int32_t fiscalYear, bool loading)
{
    TStrings& items = AccountCombo->GetItems();
    items.Clear();
    accountIds_.clear();
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) {
        if (FiscalCombo->GetItems().GetCount() > 0) {
            // For a contract vendor the year comes from the combo, not from the fiscalYear
            // parameter. Callers must therefore position FiscalCombo before calling; with nothing
            // selected (-1) the first year is used.
            const int index = std::max(0, FiscalCombo->GetItemIndex());
            TAcqConsortiumAccountManager::Create(GetConnection(), fiscalYearIds_[static_cast<size_t>(index)], location_)
                ->FillCustomerAccountAccounts(items, order_->CustomerAccountId);
        }
    } else {
        TAcqConsortiumAccountManager::Create(GetConnection(), fiscalYear, location_)->FillAccounts(items);
    }
    for (int i = 0; i < items.GetCount(); ++i) accountIds_.push_back(ObjectId(items.GetObject(i)));
    if (items.GetCount() == 0) {
        MessageDlg(GetFormMessage(this, NoValidAccounts), TMsgDlgType::mtError, mbOK);
        if (loading) Close();
        return false;
    }
    // The first account is only a starting choice: the selected entry's own account replaces it
    // when the list contains it. If it does not, the combo shows an account the entry does not
    // hold yet, and the caller has to write it with ApplyAccountChoice.
    AccountCombo->SetItemIndex(0);
    if (selectedEntry_ >= 0 && selectedEntry_ < accounts_->Count()) {
        const auto found = std::find(accountIds_.begin(), accountIds_.end(),
                                     accounts_->GetAccount(selectedEntry_).GetAccountId());
        if (found != accountIds_.end()) AccountCombo->SetItemIndex(static_cast<int>(found - accountIds_.begin()));
    }
    return true;
}

void TAcqzPO_DtlForm::SelectEntry(int index)
{
    if (index < 0 || index >= accounts_->Count()) return;
    // Must be set before the calls below, because FillAccountChoices and ApplyAccountChoice work
    // on selectedEntry_ and would otherwise read or change the entry selected before.
    selectedEntry_ = index;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(index);
    const auto yearIndex = [this](int32_t year) {
        const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
        return found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin());
    };
    int year = yearIndex(entry.GetFiscalYearId());
    // An entry whose year is not offered is first given its default. If that throws, or yields a
    // year that is not offered either, the entry takes the first year in the list and its amount
    // is set to zero.
    if (year < 0 && GetConnection()) {
        try {
            entry.InitializeDefault(*GetConnection());
        } catch (const Exception&) {
        }
        year = yearIndex(entry.GetFiscalYearId());
        if (year < 0 && !fiscalYearIds_.empty()) {
            year = 0;
            entry.SetFiscalYearId(fiscalYearIds_[0]);
            entry.EnsureAmount().SetValue({});
        }
    }
    // Precedes FillAccountChoices, which reads the year from this combo for contract vendors. If
    // the entry's account is not among the choices, the one shown is written into the entry,
    // without raising splitChanged_ as a user's choice would.
    FiscalCombo->SetItemIndex(year);
    if (year >= 0 && FillAccountChoices(fiscalYearIds_[static_cast<size_t>(year)], loading_) &&
        std::find(accountIds_.begin(), accountIds_.end(), entry.GetAccountId()) == accountIds_.end())
        ApplyAccountChoice();
    PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
    AmountEdit->SetCurrencyCode(currency_);
    AmountEdit->SetValue(pm::ToTotal(entry.GetAmount() ? entry.GetAmount()->GetValue() : TDecimalAmount{}));
    const IAccountPtr account = TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(
        entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
    FundCodeLabel->SetCaption(account ? account->GetFundCode() : std::string());
    AccountMCListBox->SetItemIndex(index);
}

void TAcqzPO_DtlForm::ApplyAccountChoice()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    const int choice = AccountCombo->GetItemIndex();
    const int year = FiscalCombo->GetItemIndex();
    if (choice < 0 || year < 0) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    // Account and year are written as a pair, because the account choices belong to the chosen
    // year.
    entry.SetAccountId(accountIds_[static_cast<size_t>(choice)]);
    entry.SetFiscalYearId(fiscalYearIds_[static_cast<size_t>(year)]);
    const IAccountPtr account =
        TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
    if (account) entry.SetAccountName(account->GetName());
    FundCodeLabel->SetCaption(account ? account->GetFundCode() : std::string());
    // Rebuilding the rows clears the list, so the highlighted row is set again. SelectEntry is not
    // used for this because it can itself call this method.
    const int keep = selectedEntry_;
    ShowAccountRows();
    AccountMCListBox->SetItemIndex(keep);
}

void TAcqzPO_DtlForm::AccountMCListBoxClick() { SelectEntry(AccountMCListBox->GetItemIndex()); }

void TAcqzPO_DtlForm::AccountComboChange()
{
    splitChanged_ = true;
    ApplyAccountChoice();
    MarkChanged();
}

void TAcqzPO_DtlForm::FiscalComboChange()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    const int year = FiscalCombo->GetItemIndex();
    if (year < 0) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    const int32_t previous = entry.GetFiscalYearId();
    const int32_t chosen = fiscalYearIds_[static_cast<size_t>(year)];
    if (chosen == previous) return;
    // A year without accounts is refused and the previous one put back;
    // only a load closes the window for it.
    if (!FillAccountChoices(chosen, false)) {
        // The combo goes back before the accounts are refilled, since the contract branch of
        // FillAccountChoices reads its position. The entry has not been touched yet, so the refill
        // finds its old account again.
        const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), previous);
        FiscalCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
        if (found != fiscalYearIds_.end()) FillAccountChoices(previous, false);
        return;
    }
    entry.SetFiscalYearId(chosen);
    splitChanged_ = true;
    ApplyAccountChoice();
    LineItemPageControl->SetActivePage(AccountSheet);
    if (AccountCombo->CanFocus()) AccountCombo->SetFocus();
    MarkChanged();
}

void TAcqzPO_DtlForm::PercentEditExit()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count() || PercentEdit->GetReadOnly()) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    // Tells the next ApplyAmount to keep the percent instead of deriving one from the amount. It
    // is set before the text is examined, so it also holds after refused or unchanged input.
    percentTyped_ = true;
    TDecimalAmount value;
    try {
        value = TDecimalAmount::Parse(PercentEdit->GetText());
    } catch (const Exception&) {
        PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
        return;
    }
    // A value equal to the whole is still accepted; anything above it is refused and the entry's
    // present percent is shown again, just as for text that cannot be parsed.
    if (pd::Whole() < value) {
        PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
        return;
    }
    if (value == entry.GetPercent()) return;
    splitChanged_ = true;
    entry.SetPercent(value);
    entry.EnsureAmount().SetCurrencyCode(currency_);
    // The amount follows the percent of the line total: 25 percent of 80 gives 20, rounded to the
    // currency's digits. The other entries are not adjusted here.
    entry.GetAmount()->SetValue(
        pm::RoundTo(pd::MulDiv(pd::Multiply(pm::FromTotal(TotalValue()), value), 1, 100), digits_));
    const int keep = selectedEntry_;
    ShowAccountRows();
    SelectEntry(keep);
    MarkChanged();
}

void TAcqzPO_DtlForm::ApplyAmount()
{
    // Without a typed amount, leaving the control must not touch the entry, since the edit is also
    // filled by SelectEntry and UpdateTotals.
    if (!amountTyped_ || selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    splitChanged_ = true;
    entry.EnsureAmount().SetCurrencyCode(currency_);
    entry.GetAmount()->SetValue(EditAmount(AmountEdit));
    if (!percentTyped_)
        if (const std::optional<TDecimalAmount> percent = pm::PercentOfAmount(EditAmount(AmountEdit), Base())) {
            // The stored percent is rounded, but the amount below uses the unrounded one. With
            // base and total both 3000 and 1000 typed, the percent is stored as 33.33 at two
            // digits while the amount stays 1000.00; the rounded percent would give 999.90. If no
            // percent can be derived, the typed amount and the old percent stand.
            entry.SetPercent(pm::RoundTo(*percent, digits_));
            // What is shown is what the server charges: the percent of the total.
            entry.GetAmount()->SetValue(
                pm::RoundTo(pd::MulDiv(pd::Multiply(pm::FromTotal(TotalValue()), *percent), 1, 100), digits_));
        }
    // A typed percent holds for one amount edit only; the next one derives the percent again.
    percentTyped_ = false;
    const int keep = selectedEntry_;
    ShowAccountRows();
    SelectEntry(keep);
    MarkChanged();
}

void TAcqzPO_DtlForm::AmountEditExit() { ApplyAmount(); }

void TAcqzPO_DtlForm::AddAccountBtnClick()
{
    splitChanged_ = true;
    // Has to be read before Add. A further entry starts at 0 percent so that the sum of the
    // existing split does not change, while a first entry keeps the percent it was created with.
    const bool hadRows = accounts_->Count() > 0;
    TXarAcqzPOAccount& entry = accounts_->Add(GetConnection());
    if (hadRows) entry.SetPercent({});
    entry.EnsureAmount().SetCurrencyCode(currency_);
    entry.GetAmount()->SetValue({});
    ShowAccountRows();
    SelectEntry(accounts_->Count() - 1);
    LineItemPageControl->SetActivePage(AccountSheet);
    if (AccountCombo->CanFocus()) AccountCombo->SetFocus();
    MarkChanged();
}

void TAcqzPO_DtlForm::DeleteAccountBtnClick()
{
    // The last entry cannot be deleted, so a line that has accounts keeps at least one.
    if (accounts_->Count() < 2) {
        MessageDlg(GetFormMessage(this, NoAccounts), TMsgDlgType::mtError, mbOK);
        return;
    }
    const int index = AccountMCListBox->GetItemIndex() >= 0 ? AccountMCListBox->GetItemIndex() : selectedEntry_;
    if (index < 0 || index >= accounts_->Count()) return;
    accounts_->Remove(&accounts_->GetAccount(index));
    splitChanged_ = true;
    ShowAccountRows();
    // Selects the entry that moved into the gap, or the new last one. Deleting position 2 of 3
    // leaves two entries and selects min(2, 1) = 1. This also renews selectedEntry_, which may
    // point past the end after the removal.
    SelectEntry(std::min(index, accounts_->Count() - 1));
    MarkChanged();
}

// Reports one problem at a time and returns false for it, so the user may meet the next one on the
// following attempt. The callback treats a year that cannot be found as not disabled.
bool TAcqzPO_DtlForm::CheckAccounts()
{
    const pm::TAccountCheckResult result =
        pm::CheckAccounts(*accounts_, digits_, line_->FiscalYearExemption, [this](int32_t year) {
            const TAcqzFiscalYear* found = fiscalYears_->FindFiscalYear(year);
            return found && found->Disabled;
        });
    using C = pm::TAccountCheck;
    switch (result.Check) {
        case C::acOk:
            return true;
        case C::acInvalidAccount:
            MessageDlg(UnitText("InvalidAccount"), TMsgDlgType::mtError, mbOK);
            break;
        case C::acInvalidFiscalYear:
            MessageDlg(UnitText("InvalidFiscalYear"), TMsgDlgType::mtError, mbOK);
            // Both page levels are switched before CanFocus is asked, so that the combo the user
            // must correct is on the visible page when it is to take the focus.
            OuterPages->SetActivePage(OrderInfoSheet);
            LineItemPageControl->SetActivePage(AccountSheet);
            if (FiscalCombo->CanFocus()) FiscalCombo->SetFocus();
            break;
        case C::acInvalidPercent:
            MessageDlg(GetFormMessage(this, InvalidPercent), TMsgDlgType::mtError, mbOK);
            break;
        case C::acInvalidAmount:
            MessageDlg(GetFormMessage(this, InvalidAmount), TMsgDlgType::mtError, mbOK);
            break;
        case C::acPercentNot100:
            MessageDlg(UnitText("PercentNot100"), TMsgDlgType::mtError, mbOK);
            break;
        case C::acDuplicate:
            MessageDlg(UnitText("DupAccnt"), TMsgDlgType::mtError, mbOK);
            break;
    }
    return false;
}

}  // namespace halvex
