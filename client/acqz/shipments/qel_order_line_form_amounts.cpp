/*
 * Works out the line's amounts from what the edits and the location entries hold at the moment,
 * and keeps the location table in step with them. A change to an entry, the price or the
 * distribution ends in RecomputeAmounts, which picks the rule for the order type and mode and has
 * the resulting shares written into the working accounts by TakeShares. Charge totals are cached
 * in discountTotal_ and surchargeTotal_, so RunChargeRules has to run before ShowTotalPrice reads
 * them. Location entries are the source of the copies: OrderTotal writes their sum into the copies
 * edit, where Copies() reads it back. Handlers that act on one entry take the tree's focused row
 * and the account combo's selection as their input.
 */
#include "client/acqz/shipments/qel_order_line_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/new_messages.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/organisation/institutions.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_codes.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/qel_assign_account.h"
#include "client/acqz/orders/qel_distribution.h"
#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/shell/data_modules.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/drag.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/utility_routines.h"
#include "client/acqz/shipments/qel_order_line_form_internal.h"

namespace halvex {

namespace qm = qel_line_money;

using namespace qel_order_line_detail;

// --- values ---------------------------------------------------------------------------

int64_t TAcqzPO_Dtl_QelForm::Copies() const { return QelNumber(CopiesEdit->GetText()).value_or(0); }

// Text that gives no number becomes -1 here, unlike Copies(), which gives 0, so a missing count of
// issues stays distinct from an entered 0.
int64_t TAcqzPO_Dtl_QelForm::ExpectedIssues() const { return QelNumber(ExpectedIssuesEdit->GetText()).value_or(-1); }

TDecimalAmount TAcqzPO_Dtl_QelForm::Price() const { return QelEditAmount(UnitPriceEdit); }
TDecimalAmount TAcqzPO_Dtl_QelForm::DiscountPerUnit() const { return QelEditAmount(DiscountEdit); }
TDecimalAmount TAcqzPO_Dtl_QelForm::SurchargePerUnit() const { return QelEditAmount(SurchargeEdit); }

// Read from the edits on each call, so the account shares follow entries that are not saved yet.
// Surcharge and discount are both per unit here, not the totals held in discountTotal_ and
// surchargeTotal_.
TDecimalAmount TAcqzPO_Dtl_QelForm::UnitCost() const
{
    return qm::UnitCost(Price(), SurchargePerUnit(), DiscountPerUnit());
}

// The result has one element per entry in the same order, and ProposeCancel depends on that to
// write its figures back by index. Without a working list the result is empty.
std::vector<qm::TPlace> TAcqzPO_Dtl_QelForm::Places() const
{
    std::vector<qm::TPlace> places;
    for (int i = 0; places_ && i < places_->Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
        places.push_back({entry.AccountId, entry.Copies, entry.ReceivedCopies, entry.CancelledCopies});
    }
    return places;
}

void TAcqzPO_Dtl_QelForm::TakeShares(const std::vector<qm::TShare>& shares, TXarAcqzPOAccountList& into) const
{
    // The list keeps one entry when it is emptied, as a new list does.
    while (into.Count() > 1) into.Remove(&into.GetAccount(into.Count() - 1));
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    // The first share reuses the entry that survived the emptying, and each further one is added.
    // Three shares therefore give exactly three entries, however many the list held before.
    for (size_t i = 0; i < shares.size(); ++i) {
        TXarAcqzPOAccount& account = i == 0 ? into.GetAccount(0) : into.Add(nullptr);
        account.SetAccountId(shares[i].Account);
        account.SetPercent(shares[i].Percent);
        // The fiscal year is derived from the account, not taken from the year combo, because the
        // entries of one line may charge accounts of different years.
        const int32_t year = manager->GetFiscalYearOfAccount(shares[i].Account, GetConnection());
        account.SetFiscalYearId(year);
        if (IAccountPtr found = manager->FindAccount(year, shares[i].Account, GetConnection()))
            account.SetAccountName(found->GetName());
        // The amount is made anew before its currency and value are set, since both are written
        // through GetAmount().
        account.SetNewAmount();
        account.GetAmount()->SetCurrencyCode(currency_);
        account.GetAmount()->SetValue(shares[i].Amount);
    }
    // With no shares the remaining entry is marked as having no account (-1) and carries the whole
    // percentage, so the list still has its one entry.
    if (shares.empty()) {
        TXarAcqzPOAccount& first = into.GetAccount(0);
        first.SetAccountId(-1);
        first.SetPercent(po_decimal::Whole());
    }
}

// Gives -1 when no row has the focus. The index is a position in places_, but callers still check
// it against the count, as the tree and the list are updated in separate steps.
int TAcqzPO_Dtl_QelForm::FocusedRow() const
{
    ui::TVirtualNode* node = LineLocationTree->GetFocusedNode();
    return node ? node->Index() : -1;
}

// --- amounts ---------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::RunChargeRules()
{
    const bool serial = order_->OrderType == kSerial;
    TVendorRecord* vendor = order_->GetVendorRecord();
    const TDecimalAmount percent = vendor ? vendor->GetPODiscount() : TDecimalAmount{};
    // The vendor's percentage is applied when the price has moved away from previousPrice_. Until
    // PriceEditExit stores the new price, a second call would work on a discount that was already
    // adjusted, so callers must avoid needless repeats within one price change.
    if (percent.Digits != 0 && !(previousPrice_ == Price()))
        QelSetEditAmount(DiscountEdit, qm::VendorDiscount(DiscountPerUnit(), percent, previousPrice_, Price(), digits_));
    // The totals are taken after the discount edit may have been rewritten above, so they match
    // what the window shows.
    discountTotal_ = qm::ChargeTotal(DiscountPerUnit(), Copies(), ExpectedIssues(), serial);
    surchargeTotal_ = qm::ChargeTotal(SurchargePerUnit(), Copies(), ExpectedIssues(), serial);
}

// True when there is no discount or it fits the price. The check runs the charge rules itself, so
// it can change the discount edit and both totals even when it succeeds. A refused discount is
// cleared together with its cached total, so a later total price does not subtract it.
bool TAcqzPO_Dtl_QelForm::DiscountCheck()
{
    if (!(TDecimalAmount{} < DiscountPerUnit())) return true;
    RunChargeRules();
    if (!qm::DiscountTooLarge(discountTotal_, Copies(), Price())) return true;
    ui::MessageDlg(Text("InvalidDiscount"), ui::TMsgDlgType::mtError, ui::mbOK);
    QelSetEditAmount(DiscountEdit, {});
    discountTotal_ = {};
    if (DiscountEdit->CanFocus()) DiscountEdit->SetFocus();
    return false;
}

// Takes a base amount, adds the surcharge total and subtracts the discount total. At a price of
// 10.00 with 3 copies, a surcharge total of 1.50 and a discount total of 3.00, the label shows
// 28.50.
void TAcqzPO_Dtl_QelForm::ShowTotalPrice()
{
    TotalPriceLabel->SetCurrencyCode(currency_);
    TDecimalAmount total = qm::Times(Price(), Copies());
    // A multi-volume line has its prices per volume, so its subtotal replaces price times copies.
    // In Cancel mode a line that is no continuation is charged for what has arrived, capped at the
    // ordered quantity: with 5 ordered and 2 received at 10.00, the base is 20.00.
    if (order_->OrderType == kMultiVolume) total = volumeSubtotal_;
    else if (mode_ == kCancel && !IsContinuation())
        total = qm::Times(Price(), std::min<int64_t>(line_->ReceivedQuantity, line_->Quantity));
    total = qm::Minus(qm::Plus(total, surchargeTotal_), discountTotal_);
    // The label is given a bare integer, so the amount is brought to the currency scale first;
    // digits at another scale would be off by a power of ten.
    TotalPriceLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
}

void TAcqzPO_Dtl_QelForm::PriceEditExit()
{
    // Setting the edits while loading must not count as a price entered by the user.
    if (loading_ || !order_) return;
    const bool checked = DiscountCheck();
    if (mode_ == kAdd || mode_ == kUpdate || limitedUpdate_) {
        // The rule runs once per change of the price: the check above ran it already.
        if (!checked || !(TDecimalAmount{} < DiscountPerUnit())) RunChargeRules();
        ShowTotalPrice();
    }
    // Stored after the charge rules, which compare against the old price, and before the accounts
    // are worked out. Stored earlier, it would hide the change and the vendor's discount would not
    // follow the new price.
    previousPrice_ = Price();
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::RecomputeAmounts()
{
    // For a line in status 6 or 7 the accounts stay as they are, whatever the entries say.
    if (!line_ || line_->StatusId == 6 || line_->StatusId == 7) return;
    if (order_->OrderType == kMultiVolume) {
        if (mode_ == kCancel) VolumeCancelSplit();
        else RebuildVolumeAccounts();
        return;
    }
    // Once copies are marked as cancelled, the accounts come from the split into remaining and
    // cancelled shares that ProposeCancel leads to. The plain distribution below would charge the
    // cancelled copies as well.
    if (mode_ == kCancel && cancelledTotal_ > 0) {
        ProposeCancel();
        return;
    }
    TakeShares(qm::SharesOfPlaces(Places(), Copies(), UnitCost(), digits_), *accounts_);
    ShowAccountRows();
}

void TAcqzPO_Dtl_QelForm::ShowAccountRows()
{
    // Going through zero discards the old rows, so they are built again even when the number of
    // accounts is unchanged.
    AccountSummaryTree->SetRootNodeCount(0);
    AccountSummaryTree->SetRootNodeCount(accounts_ ? accounts_->Count() : 0);
}

// A status refused in Add or Update mode is put back to the one the line holds, or to no selection
// if that one is not in the list.
void TAcqzPO_Dtl_QelForm::StatusComboChange()
{
    if (loading_) return;
    modified_ = true;
    const int index = StatusCombo->GetItemIndex();
    if (index < 0 || (mode_ != kAdd && mode_ != kUpdate)) return;
    const int32_t type = statuses_->FindStatus(statusIds_[static_cast<size_t>(index)]).StatusType;
    // Types up to 4, 8, 9 and those from 11 up are accepted; 5, 6, 7 and 10 go on to the message.
    if (type <= 4 || (type >= 8 && type != 10)) return;
    ui::MessageDlg(Text("InvalidStatus"), ui::TMsgDlgType::mtError, ui::mbOK);
    const auto found = std::find(statusIds_.begin(), statusIds_.end(), line_->StatusId);
    StatusCombo->SetItemIndex(found == statusIds_.end() ? -1 : static_cast<int>(found - statusIds_.begin()));
}

// --- locations ---------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::ShowLocationRows()
{
    LineLocationTree->SetRootNodeCount(0);
    LineLocationTree->SetRootNodeCount(places_ ? places_->Count() : 0);
    // The first row gets the focus so that FocusedRow() has an entry to give to the handlers that
    // work on the current row.
    if (ui::TVirtualNode* first = LineLocationTree->GetFirst()) LineLocationTree->SetFocusedNode(first);
}

void TAcqzPO_Dtl_QelForm::OrderTotal()
{
    // With no entries the labels and the copies edit keep their values, so a quantity typed before
    // any distribution is not overwritten with 0.
    if (!places_ || places_->Count() == 0) return;
    int64_t ordered = 0, received = 0, cancelled = 0;
    for (int i = 0; i < places_->Count(); ++i) {
        ordered += places_->GetLocation(i).Copies;
        received += places_->GetLocation(i).ReceivedCopies;
        cancelled += places_->GetLocation(i).CancelledCopies;
    }
    OrderTotalLabel->SetCaption(std::to_string(ordered));
    ReceivedTotalLabel->SetCaption(std::to_string(received));
    CanceledTotalLabel->SetCaption(std::to_string(cancelled));
    // loading_ is raised so that handlers testing it ignore the text set here. The previous value
    // is restored instead of false, because the caller may itself be in the middle of loading.
    const bool was = loading_;
    loading_ = true;
    // In Cancel mode the edit shows what stays on order: with 5 ordered and 2 cancelled it reads
    // 3. In the other modes it shows the full 5.
    CopiesEdit->SetText(std::to_string(ordered - (mode_ == kCancel ? cancelled : 0)));
    if (renewal_) RenewalCopiesEdit->SetText(CopiesEdit->GetText());
    loading_ = was;
}

void TAcqzPO_Dtl_QelForm::CancelledTotalRefresh()
{
    cancelledTotal_ = 0;
    for (int i = 0; places_ && i < places_->Count(); ++i) cancelledTotal_ += places_->GetLocation(i).CancelledCopies;
    CanceledTotalLabel->SetCaption(std::to_string(cancelledTotal_));
    // The charge rules come first, as the total price is built from the totals they cache.
    RunChargeRules();
    ShowTotalPrice();
    if (mode_ == kCancel && cancelledTotal_ > 0) {
        // Only entries whose account the line had when it was opened.
        std::vector<qm::TPlace> places = Places();
        // The predicate returns true for an entry to drop. If no accounts were loaded, every entry
        // is dropped and the split gets an empty list.
        std::erase_if(places, [this](const qm::TPlace& place) {
            for (int i = 0; loadedAccounts_ && i < loadedAccounts_->Count(); ++i)
                if (loadedAccounts_->GetAccount(i).GetAccountId() == place.Account) return false;
            return true;
        });
        // The split is given the line's own quantity, not Copies(), because OrderTotal has the
        // copies edit already reduced by the cancelled copies in Cancel mode.
        const qm::TCancelSplit split =
            qm::SplitCancel(places, line_->Quantity, UnitCost(), order_->OrderType == kSerial, digits_);
        // One split feeds both lists: the remaining shares replace the working accounts, while the
        // cancelled ones go to a list of their own, which is made on first use and refilled
        // afterwards.
        TakeShares(split.Remaining, *accounts_);
        if (!cancelledAccounts_) cancelledAccounts_ = std::make_unique<TXarAcqzPOAccountList>();
        TakeShares(split.Cancelled, *cancelledAccounts_);
        ShowAccountRows();
    }
}

void TAcqzPO_Dtl_QelForm::ProposeCancel()
{
    std::vector<qm::TPlace> places = Places();
    qm::ProposeCancel(places);
    // Matched by index, so the proposal must neither reorder nor drop places.
    for (int i = 0; i < places_->Count(); ++i) places_->GetLocation(i).CancelledCopies = places[static_cast<size_t>(i)].Cancelled;
    CancelledTotalRefresh();
    OrderTotal();
}

void TAcqzPO_Dtl_QelForm::LineLocationTreeClick()
{
    const int row = FocusedRow();
    if (row < 0 || !places_ || row >= places_->Count()) return;
    const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(row);
    currentLocation_ = entry.LocationId;
    // Emptying the combo leaves no account selected, which keeps Redistribute from writing another
    // row's account into this entry.
    if (entry.AccountId == -1) {
        QelAccountCombo->GetItems().Clear();
        return;
    }
    const int32_t year = TAcqzAccountFiscalYearFactory::GetManager()->GetFiscalYearOfAccount(entry.AccountId, GetConnection());
    const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
    // The year has to be selected before ListAccounts, and accountIds_ is searched after it, since
    // the ids must belong to the accounts now listed.
    FiscalYearCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
    ListAccounts();
    const auto account = std::find(accountIds_.begin(), accountIds_.end(), entry.AccountId);
    if (account != accountIds_.end()) QelAccountCombo->SetItemIndex(static_cast<int>(account - accountIds_.begin()));
    LocationNotesMemo->SetText(entry.Notes);
    DirectShipmentCheckBox->SetChecked(entry.DirectShipment);
}

void TAcqzPO_Dtl_QelForm::LineLocationTreeNewText(ui::TVirtualNode* node, int column, const std::string& text)
{
    if (!node || !places_ || node->Index() >= places_->Count()) return;
    TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
    modified_ = true;
    bool locationChanged = false;
    switch (column) {
    case lcLocation: {
        // locationNames_ and locationIds_ run in parallel, so the position of the name gives the
        // id. Empty or unknown text gives -1.
        const auto found = std::find(locationNames_.begin(), locationNames_.end(), text);
        const int32_t id = text.empty() || found == locationNames_.end()
                               ? -1
                               : locationIds_[static_cast<size_t>(found - locationNames_.begin())];
        // Moving from location 12 to 15 counts as a change and brings a new account. Clearing the
        // location does not, so the entry keeps the account it had.
        locationChanged = id != entry.LocationId && id != -1;
        entry.LocationId = id;
        if (id != -1) currentLocation_ = id;
        OrderTotal();
        break;
    }
    case lcShipMethod:
        entry.ShipMethodId = text.empty() ? -1 : shipMethods_->GetShippingMethodId(text);
        break;
    case lcTreatment:
        // Empty text leaves the treatment untouched, whereas an empty shipping method above resets
        // it to -1.
        if (!text.empty()) {
            const int32_t code = TPOLineTreatmentManager().FindCode(text);
            entry.Treatment = code == 6 ? -1 : code;
        }
        break;
    case lcOrdered: {
        const std::optional<int64_t> copies = QelNumber(text);
        // A refused quantity returns before the entry is touched, so the old number of copies
        // stays in force.
        if (!copies || *copies < 1) {
            ui::MessageDlg(Text("InvalidLineItemQuantity"), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        entry.Copies = static_cast<int32_t>(*copies);
        OrderTotal();
        // Not forced, so a row that has an account keeps it and the amounts alone are worked out
        // for the new copies.
        Redistribute(false);
        break;
    }
    case lcCancelled: {
        const std::optional<int64_t> cancel = QelNumber(text);
        if (!cancel) return;
        // The earlier cancel quantity is passed as 0 because the entered number replaces it
        // instead of adding to it.
        if (!qm::CancelAllowed({entry.AccountId, entry.Copies, entry.ReceivedCopies, 0}, static_cast<int32_t>(*cancel),
                               order_->OrderType == kSerial)) {
            ui::MessageDlg(Text("CancelExceedsOrdered"), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        entry.CancelledCopies = static_cast<int32_t>(*cancel);
        CancelledTotalRefresh();
        OrderTotal();
        break;
    }
    default: break;
    }
    // Done after the switch, when the entry holds its new location, which the account lookup
    // needs. It also catches an edit in another column of an entry that has a location but no
    // account yet.
    if ((entry.LocationId != -1 && entry.AccountId == -1) || locationChanged) AssignAccountOfRow(node->Index());
    LineLocationTree->Invalidate();
}

void TAcqzPO_Dtl_QelForm::AssignAccountOfRow(int index)
{
    TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(index);
    QelAccountCombo->GetItems().Clear();
    // The server's answer for this title and location replaces the shipping method and treatment
    // along with the account, including values the user chose earlier.
    const TQelAssignAccount assigned(GetConnection(), line_->BibId, entry.LocationId);
    entry.AccountId = assigned.GetAccountId();
    entry.ShipMethodId = assigned.GetShipMethodId();
    entry.Treatment = assigned.GetTreatment();
    if (entry.AccountId != -1) {
        // The click loads the entry's account, notes and shipment flag into the controls, so that
        // Redistribute then writes back the entry's own values. Both work on the focused row, so
        // the row given by index is expected to have the focus.
        LineLocationTreeClick();
        Redistribute(false);
    }
}

void TAcqzPO_Dtl_QelForm::Redistribute(bool forced)
{
    const int row = FocusedRow();
    if (row >= 0 && row < places_->Count() && QelAccountCombo->GetItemIndex() >= 0) {
        TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(row);
        // Without force, the selected account fills a gap but does not replace an account the
        // entry already has. Notes and the shipment flag are taken over in both cases, so the
        // controls must belong to the focused row.
        if (forced || entry.AccountId == -1)
            entry.AccountId = accountIds_[static_cast<size_t>(QelAccountCombo->GetItemIndex())];
        entry.Notes = LocationNotesMemo->GetText();
        entry.DirectShipment = DirectShipmentCheckBox->GetChecked();
    }
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::ApplyDistributionBtnClick()
{
    // Redistribute skips the entry silently when no account is selected, so the user is told here.
    if (FiscalYearCombo->GetItemIndex() < 0 || QelAccountCombo->GetItemIndex() < 0) {
        ui::MessageDlg(Text("SelectFYAccount"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    modified_ = true;
    Redistribute(true);
}

void TAcqzPO_Dtl_QelForm::AddButtonClick()
{
    if (!places_) return;
    TXarAcqzMultipleLocationRecord& entry = places_->Add();
    // Follows the pairing used by PublisherBoundCheckBoxClick, where 0 is the treatment of a line
    // that is not publisher bound.
    if (!PublisherBoundCheckBox->GetChecked()) entry.Treatment = 0;
    modified_ = true;
    // The row must exist in the tree before it can be focused and edited.
    LineLocationTree->SetRootNodeCount(places_->Count());
    ui::TVirtualNode* last = LineLocationTree->GetRoot(places_->Count() - 1);
    LineLocationTree->SetFocusedNode(last);
    LineLocationTree->SetFocusedColumn(lcLocation);
    // The controls still show the previously focused entry. Cleared, they cannot pass its account,
    // notes or shipment flag on to the new one.
    QelAccountCombo->GetItems().Clear();
    LocationNotesMemo->SetText("");
    DirectShipmentCheckBox->SetChecked(false);
    if (LineLocationTree->CanFocus()) LineLocationTree->SetFocus();
    // Editing starts in the location cell because the location decides the account: its new text
    // leads to AssignAccountOfRow.
    LineLocationTree->EditNode(last, lcLocation);
}

void TAcqzPO_Dtl_QelForm::DeleteButtonClick()
{
    const int row = FocusedRow();
    // At least one entry has to stay, so deleting needs two or more.
    if (!places_ || places_->Count() < 2 || row < 0) {
        ui::MessageDlg(Text("NoMultiLocs"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The accounts are made again from the entries that stay.
    places_->Remove(&places_->GetLocation(row));
    modified_ = true;
    ShowLocationRows();
    OrderTotal();
    RecomputeAmounts();
    LocationNotesMemo->SetText("");
    // With the combo empty, Redistribute leaves the newly focused entry alone, so the blank notes
    // are not written into it.
    QelAccountCombo->GetItems().Clear();
}

void TAcqzPO_Dtl_QelForm::DistributeButtonClick()
{
    auto* dialog = ui::Create<TAcqLineQuantityForm>(this);
    dialog->SetQuantity(static_cast<int32_t>(Copies()));
    const bool accepted = dialog->ShowModal() == ui::mrOk;
    // Read before the dialog is freed on the next line.
    const int32_t quantity = dialog->GetQuantity();
    ui::TComponent::Free(dialog);
    if (!accepted) {
        ui::MessageDlg(Text("CannotDistribute"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (quantity > 0) {
        CopiesEdit->SetText(std::to_string(quantity));
        line_->Quantity = quantity;
    }
    // Volumes have their own distribution and do not use places_, so the location steps below are
    // skipped.
    if (order_->OrderType == kMultiVolume) {
        DistributeVolumes();
        return;
    }
    // The line number is passed in Update mode; in the other modes -1 is passed in its place.
    const TQelDistribution distribution(GetConnection(), line_->BibId, mode_ == kUpdate ? line_->LineNumber : -1,
                                        false, static_cast<int32_t>(Copies()));
    // If no list comes back, the present entries stay. Otherwise the old list is destroyed, and
    // references to its entries must not be kept across this step.
    if (std::unique_ptr<TXarAcqzMultipleLocationList> list = distribution.CopyMultipleLocationList()) {
        places_ = std::move(list);
        ShowLocationRows();
        if (places_->Count() > 0) {
            if (LineLocationTree->CanFocus()) LineLocationTree->SetFocus();
            LineLocationTreeClick();
        }
    }
    modified_ = true;
    // The copies edit is set from the entries before the amounts are worked out, so the shares
    // rest on what was actually distributed, even if that differs from the quantity asked for.
    OrderTotal();
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::PublisherBoundCheckBoxClick()
{
    if (loading_ || !places_) return;
    modified_ = true;
    if (PublisherBoundCheckBox->GetChecked()) {
        for (int i = 0; i < places_->Count(); ++i) {
            TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
            // Treatment 0 becomes 6 and other choices survive, unless the entry has no location
            // yet. An entry with a location and treatment 3 stays at 3.
            if (entry.Treatment == 0 || entry.LocationId == -1) entry.Treatment = 6;
        }
    } else {
        const TQelDistribution distribution(GetConnection(), line_->BibId, -1, true, -1);
        const TXarAcqzMultipleLocationList* list = distribution.GetMultipleLocationList();
        // The way back from 6 to 0 is taken when the first entry of the fetched distribution has
        // no location. In other cases the treatments stay as they are.
        if (list && list->Count() > 0 && list->GetLocation(0).LocationId == -1)
            for (int i = 0; i < places_->Count(); ++i) {
                TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
                if (entry.Treatment == 6 || entry.LocationId == -1) entry.Treatment = 0;
            }
    }
    LineLocationTree->Invalidate();
}

void TAcqzPO_Dtl_QelForm::LineItemPageControlChange()
{
    ui::TTabSheet* page = LineItemPageControl->GetActivePage();
    // Ctrl+Tab may land on a tab this line does not show: on to the next one.
    if (page && !page->GetTabVisible()) {
        // The hidden page is left at once, so none of the page setup below runs for it.
        LineItemPageControl->SelectNextPage(true);
        return;
    }
    if (page == BarcodesSheet) {
        // Enter typed on the barcode page must not press Done and save the line.
        DoneBtn->SetDefault(false);
        AcqBarcodesFrame->SetBarcodes(barcodes_);
    } else if (page == LocationsSheet) {
        OrderTotal();
        // These controls write into the focused entry, so they need at least one entry as well as
        // a mode that allows editing.
        const bool rows = places_ && places_->Count() > 0;
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{LocationNotesMemo, FiscalYearCombo,
                                                                           QelAccountCombo, ApplyDistributionBtn,
                                                                           DirectShipmentCheckBox})
            control->SetEnabled(rows && IsEditMode());
    } else if (page == AccountSheet) {
        // Worked out on arrival, so the page shows shares that match the entries as they are now.
        RecomputeAmounts();
    } else if (page == EnrichedSheet && line_) {
        enrichedShown_ = true;
        AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetFirstEnrichedValues(),
                                           line_->GetSecondEnrichedValues(), institution_, line_->BibId,
                                           EnrichedEditable(true), EnrichedEditable(false), false);
    }
}

}  // namespace halvex
