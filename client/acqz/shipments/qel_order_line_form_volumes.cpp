/*
 * Edits the parts of a multi-volume order line, held in volumes_, through one set of entry
 * controls shared by adding, changing and viewing. Choosing a location fetches a default account;
 * Apply then checks the controls and, depending on modifying_, rewrites the focused part or adds
 * one part per number of a range. Copies, subtotal and discount are then worked out from the whole
 * list, the tree rows rebuilt and the controls reset. Combo box indexes are looked up in parallel
 * vectors such as locationIds_ and volAccountIds_, so a box and its vector must change together.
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

// --- volumes ---------------------------------------------------------------------------

std::vector<qm::TVolume> TAcqzPO_Dtl_QelForm::Volumes() const
{
    // The result is a set of plain copies for the qel_line_money arithmetic, so a caller may drop
    // entries without touching volumes_. A line without a volume list gives an empty vector.
    std::vector<qm::TVolume> parts;
    for (int i = 0; volumes_ && i < volumes_->Count(); ++i) {
        const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(i);
        parts.push_back({part.AccountId, part.Quantity, part.GetUnitPrice().GetValue(), part.ReceivedQuantity,
                         part.CancelledQuantity});
    }
    return parts;
}

// Gives -1 when no row has the focus, when there is no list, or when the node's index lies past
// the end of the list. Callers can therefore use any result of 0 or more as an index without a
// further check.
int TAcqzPO_Dtl_QelForm::FocusedVolume() const
{
    ui::TVirtualNode* node = VolumeTree->GetFocusedNode();
    return node && volumes_ && node->Index() < volumes_->Count() ? node->Index() : -1;
}

// Outside kView the entry controls are open. In kView limitedUpdate_ decides: when set, the user
// gets the modify button and open controls; when not, the view button and locked ones.
void TAcqzPO_Dtl_QelForm::ApplyVolumeModeRules()
{
    bool modify = true;
    bool view = false;
    if (mode_ == kView) {
        view = !limitedUpdate_;
        modify = limitedUpdate_;
    }
    ViewBtn->SetVisible(view && mode_ != kAdd);
    ModifyBtn->SetVisible(modify);
    // Status type 5 rules out deletion whatever the mode. The button is not switched on again here
    // for other types.
    if (order_ && statuses_->FindStatus(order_->StatusId).StatusType == 5) VolDeleteBtn->SetEnabled(false);
    EnableVolumeEntry(modify);
}

// ApplyBtn is in the list on purpose: ApplyBtnClick tests its enabled state, so locking the
// controls also blocks applying.
void TAcqzPO_Dtl_QelForm::EnableVolumeEntry(bool enabled)
{
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             ApplyBtn, FromEdit, ToEdit, VolShipMethodCombo, VolLocationCombo, VolTreatmentCombo, VolPriceEdit,
             VolNotesMemo, MVAccountCombo, MVFiscalYearCombo, VolDirectShipmentCheckBox})
        control->SetEnabled(enabled);
}

void TAcqzPO_Dtl_QelForm::ShowVolumeRows()
{
    // Going through zero drops all the old nodes, so no row outlives a removal or keeps showing a
    // part as it was before an edit.
    VolumeTree->SetRootNodeCount(0);
    VolumeTree->SetRootNodeCount(volumes_ ? volumes_->Count() : 0);
    // The focus goes back to the first row after a rebuild, not to the row last worked on. An
    // empty list leaves nothing focused and FocusedVolume gives -1.
    if (ui::TVirtualNode* first = VolumeTree->GetFirst()) VolumeTree->SetFocusedNode(first);
}

// To follows From, so typing 4 in From alone means the range 4 to 4. A longer range needs To
// filled in after From, or the next change of From overwrites it.
void TAcqzPO_Dtl_QelForm::FromEditChange() { ToEdit->SetText(FromEdit->GetText()); }

// Only the caption changes here. The tick itself is read by AddVolumeRange when the price is
// divided.
void TAcqzPO_Dtl_QelForm::SetCheckBoxClick()
{
    VolPriceLabel->SetCaption(Text(SetCheckBox->GetChecked() ? "SetPrice" : "UnitPrice"));
}

void TAcqzPO_Dtl_QelForm::ModifyBtnClick()
{
    // Unlocking has to come before loading: LoadFocusedVolume may lock location, year and account
    // again for this line's mode or status, and the reverse order would undo that lock.
    EnableVolumeEntry(true);
    LoadFocusedVolume(true);
}

void TAcqzPO_Dtl_QelForm::ViewBtnClick()
{
    EnableVolumeEntry(false);
    // Passing false keeps ApplyBtn disabled, which stops ApplyBtnClick even though loading also
    // sets modifying_.
    LoadFocusedVolume(false);
}

// Works back from an account to its fiscal year, selects the year, lists that year's accounts and
// then selects the account among them. An account of -1 leaves both boxes as they are.
void TAcqzPO_Dtl_QelForm::SelectVolumeAccount(int32_t account)
{
    if (account == -1) return;
    const int32_t year = TAcqzAccountFiscalYearFactory::GetManager()->GetFiscalYearOfAccount(account, GetConnection());
    const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
    MVFiscalYearCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
    // The list must be refilled before the search below, because volAccountIds_ otherwise still
    // holds the accounts of the year chosen before.
    ListAccountsOf(MVFiscalYearCombo, MVAccountCombo, volAccountIds_);
    const auto chosen = std::find(volAccountIds_.begin(), volAccountIds_.end(), account);
    // An account that is not listed under its year leaves the box at -1, which VolumeChecks later
    // refuses with "EnterAccount".
    MVAccountCombo->SetItemIndex(chosen == volAccountIds_.end() ? -1 : static_cast<int>(chosen - volAccountIds_.begin()));
}

// Copies the focused part into the entry controls and turns the next Apply into a change of that
// part. With no focused row nothing is touched, so modifying_ keeps its value.
void TAcqzPO_Dtl_QelForm::LoadFocusedVolume(bool editing)
{
    const int row = FocusedVolume();
    if (row < 0) return;
    const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(row);
    ApplyBtn->SetEnabled(editing);
    VolQuantityEdit->SetText(std::to_string(part.Quantity));
    FromEdit->SetText(part.VolumeDesignation);
    // A part without a currency is shown in currency_. ModifyFocusedVolume writes the control's
    // currency back, so such a part gets one once it is applied.
    VolPriceEdit->SetCurrencyCode(part.GetUnitPrice().GetCurrencyCode().empty() ? currency_
                                                                                 : part.GetUnitPrice().GetCurrencyCode());
    QelSetEditAmount(VolPriceEdit, part.GetUnitPrice().GetValue());
    // One part has one designation, taken from FromEdit, so the end of the range has no use here.
    // ApplyBtnClick enables it again.
    ToEdit->SetEnabled(false);
    ToLabel->SetEnabled(false);
    modifying_ = true;
    const auto location = std::find(locationIds_.begin(), locationIds_.end(), part.LocationId);
    // A location missing from the list falls back to entry 0, which VolumeChecks does not accept,
    // so the user has to choose one before applying.
    VolLocationCombo->SetItemIndex(location == locationIds_.end() ? 0 : static_cast<int>(location - locationIds_.begin()));
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    // Two separate grounds lock location, year and account: a line that is no continuation in a
    // mode other than add, update or renew, or a status type from 5 to 7 in any mode. A
    // continuation in cancel mode stays open at type 4 but is locked at type 6.
    if ((!IsContinuation() && mode_ != kAdd && mode_ != kUpdate && mode_ != kRenew) ||
        (statusType >= 5 && statusType <= 7))
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{VolLocationCombo, MVFiscalYearCombo,
                                                                           MVAccountCombo})
            control->SetEnabled(false);
    const std::string method = part.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(part.ShipMethodId);
    const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
    VolShipMethodCombo->SetItemIndex(shipped == shipMethodNames_.end() ? 0
                                                                        : static_cast<int>(shipped - shipMethodNames_.begin()));
    VolTreatmentCombo->SetItemIndex(part.Treatment);
    VolNotesMemo->SetText(part.Notes);
    VolDirectShipmentCheckBox->SetChecked(part.DirectShipment);
    // Cancelling needs copies still outstanding: a part with 3 of 5 received shows the cancel
    // quantity, one with 5 of 5 does not cause it to appear.
    if (mode_ == kCancel && part.ReceivedQuantity < part.Quantity) {
        VolCancelQtyLabel->SetVisible(true);
        VolCancelQtyEdit->SetVisible(true);
        VolCancelQtyEdit->SetText(std::to_string(part.CancelledQuantity));
    }
    currentLocation_ = part.LocationId;
    SelectVolumeAccount(part.AccountId);
    // A set price is divided over a range being added and has no meaning for one existing part.
    // ResetVolumeEntry enables the box again.
    SetCheckBox->SetEnabled(false);
}

// Year and account are emptied before anything is looked up, so the account of the previous
// location cannot stay behind when the new one brings none.
void TAcqzPO_Dtl_QelForm::VolLocationComboChange()
{
    const int index = VolLocationCombo->GetItemIndex();
    MVFiscalYearCombo->SetItemIndex(-1);
    MVAccountCombo->GetItems().Clear();
    volAccountIds_.clear();
    if (index < 0 || index >= static_cast<int>(locationIds_.size())) return;
    const int32_t location = locationIds_[static_cast<size_t>(index)];
    currentLocation_ = location;
    // The entry with id -1 stands for no location: the boxes stay empty and no default is fetched.
    if (location == -1) return;
    // Treatment, shipping method and account are suggested for this title at this location. They
    // are only put into the controls, so the user can still change them before Apply.
    const TQelAssignAccount assigned(GetConnection(), line_->BibId, location);
    VolTreatmentCombo->SetItemIndex(assigned.GetTreatment());
    const std::string method =
        assigned.GetShipMethodId() == -1 ? "" : shipMethods_->GetShippingMethodName(assigned.GetShipMethodId());
    const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
    // An unknown method leaves the present choice alone, unlike LoadFocusedVolume, which falls
    // back to entry 0.
    if (shipped != shipMethodNames_.end())
        VolShipMethodCombo->SetItemIndex(static_cast<int>(shipped - shipMethodNames_.begin()));
    SelectVolumeAccount(assigned.GetAccountId());
    VolLocationCombo->SetItemIndex(index);
}

void TAcqzPO_Dtl_QelForm::MVFiscalYearComboChange() { ListAccountsOf(MVFiscalYearCombo, MVAccountCombo, volAccountIds_); }

// Stops at the first failure, with a message and the focus on the control at fault. FillVolume
// indexes its vectors without bounds checks, so it relies on this having returned true.
bool TAcqzPO_Dtl_QelForm::VolumeChecks()
{
    const auto refuse = [this](const char* key, ui::TControl* focus) {
        ui::MessageDlg(Text(key), ui::TMsgDlgType::mtInformation, ui::mbOK);
        // The control may be disabled, as ToEdit is while a part is being changed, and then it
        // cannot take the focus.
        if (focus->CanFocus()) focus->SetFocus();
        return false;
    };
    if (ToEdit->GetText().empty()) return refuse("EnterValidVolume", ToEdit);
    if (FromEdit->GetText().empty()) return refuse("EnterValidVolume", FromEdit);
    // Text that is no number counts as 0, so it is refused in the same way as a typed 0.
    if (QelNumber(VolQuantityEdit->GetText()).value_or(0) < 1) return refuse("EnterQuantity", VolQuantityEdit);
    if (MVFiscalYearCombo->GetItemIndex() < 0) return refuse("EnterFY", MVFiscalYearCombo);
    if (MVAccountCombo->GetItemIndex() < 0) return refuse("EnterAccount", MVAccountCombo);
    // Entry 0 counts as no choice, just like -1, so real locations start at index 1.
    if (VolLocationCombo->GetItemIndex() <= 0) return refuse("EnterValidLocation", VolLocationCombo);
    return true;
}

// Writes the fields that adding and changing treat alike. Designation, price and cancelled
// quantity are left to the callers, which derive them differently.
void TAcqzPO_Dtl_QelForm::FillVolume(TXarAcqzVolumeRecord& part)
{
    part.Quantity = static_cast<int32_t>(QelNumber(VolQuantityEdit->GetText()).value_or(1));
    part.Notes = VolNotesMemo->GetText();
    const int method = VolShipMethodCombo->GetItemIndex();
    // No choice is stored as -1, the same value LoadFocusedVolume turns back into an empty name.
    part.ShipMethodId = method < 0 ? -1 : shipMethods_->GetShippingMethodId(shipMethodNames_[static_cast<size_t>(method)]);
    part.LocationId = locationIds_[static_cast<size_t>(VolLocationCombo->GetItemIndex())];
    const int treatment = VolTreatmentCombo->GetItemIndex();
    part.Treatment = treatment < 0 ? -1 : TPOLineTreatmentManager().FindCode(treatmentNames_[static_cast<size_t>(treatment)]);
    part.AccountId = volAccountIds_[static_cast<size_t>(MVAccountCombo->GetItemIndex())];
    part.DirectShipment = VolDirectShipmentCheckBox->GetChecked();
}

// Adds one part for each number from From to To, both included. It returns false before the list
// is touched, so a refused range leaves no partial result.
bool TAcqzPO_Dtl_QelForm::AddVolumeRange()
{
    const std::optional<int64_t> from = QelNumber(FromEdit->GetText());
    const std::optional<int64_t> to = QelNumber(ToEdit->GetText());
    // A range can only be counted between numbers, so a designation that does not parse at either
    // end adds nothing.
    if (!from || !to) return false;
    const int64_t count = qm::VolumesInRange(*from, *to);
    if (count < 0) {
        // A range that long would only freeze the window.
        ui::MessageDlg(Text("EnterValidVolume"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        if (ToEdit->CanFocus()) ToEdit->SetFocus();
        return false;
    }
    setPrice_ = SetCheckBox->GetChecked();
    const int64_t quantity = QelNumber(VolQuantityEdit->GetText()).value_or(1);
    // With the set box ticked the typed price covers the whole range: 90 over volumes 1 to 3 at
    // quantity 1 gives each part 30.
    const TDecimalAmount price = qm::VolumePrice(QelEditAmount(VolPriceEdit), setPrice_, count, quantity, digits_);
    for (int64_t number = *from; number <= *to; ++number) {
        // A single part with quantity -1 is an unfilled placeholder and is used up first.
        // FillVolume gives it a real quantity, so the test fails on the next pass: the range 1 to
        // 3 ends with three parts, not four.
        const bool unfilled = volumes_->Count() == 1 && volumes_->GetVolumePart(0).Quantity == -1;
        TXarAcqzVolumeRecord& part = unfilled ? volumes_->GetVolumePart(0) : volumes_->Add();
        FillVolume(part);
        part.VolumeDesignation = std::to_string(number);
        if (mode_ == kCancel)
            part.CancelledQuantity = static_cast<int32_t>(QelNumber(VolCancelQtyEdit->GetText()).value_or(0));
        part.GetUnitPrice().SetValue(price);
        part.GetUnitPrice().SetCurrencyCode(VolPriceEdit->GetCurrencyCode());
    }
    if (mode_ == kCancel) VolumeCancelledTotal();
    return true;
}

// The cancel quantity is checked before anything is written, so a refusal leaves the part as it
// was.
bool TAcqzPO_Dtl_QelForm::ModifyFocusedVolume()
{
    const int row = FocusedVolume();
    if (row < 0) return false;
    TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(row);
    if (mode_ == kCancel) {
        const int64_t cancel = QelNumber(VolCancelQtyEdit->GetText()).value_or(0);
        // Only copies not yet received can be cancelled: with 5 ordered and 3 received, 2 is
        // accepted and 3 is refused.
        if (part.Quantity - part.ReceivedQuantity < cancel) {
            ui::MessageDlg(Text("InvalidCancelQty"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            if (VolCancelQtyEdit->CanFocus()) VolCancelQtyEdit->SetFocus();
            return false;
        }
        part.CancelledQuantity = static_cast<int32_t>(cancel);
    }
    FillVolume(part);
    part.VolumeDesignation = FromEdit->GetText();
    // The price is taken as typed for this one part; no set price is divided here.
    part.GetUnitPrice().SetValue(QelEditAmount(VolPriceEdit));
    part.GetUnitPrice().SetCurrencyCode(VolPriceEdit->GetCurrencyCode());
    if (mode_ == kCancel) VolumeCancelledTotal();
    return true;
}

void TAcqzPO_Dtl_QelForm::ApplyBtnClick()
{
    // The handler can also be called directly, without a click, so the button's enabled state is
    // tested here as well.
    if (!volumes_ || !ApplyBtn->GetEnabled() || !VolumeChecks()) return;
    if (modifying_) {
        const bool applied = ModifyFocusedVolume();
        ToEdit->SetEnabled(true);
        ToLabel->SetEnabled(true);
        // A refused change stays in modify mode, so the next Apply tries the same part again
        // instead of adding a new one.
        modifying_ = !applied;
        if (!applied) return;
    } else if (!AddVolumeRange()) {
        return;
    }
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    RecomputeAmounts();
    ResetVolumeEntry();
}

// The last remaining part cannot be deleted: fewer than two parts get the same message as no
// focused row. FocusedVolume copes with a missing list, so calling it before the null check does
// no harm.
void TAcqzPO_Dtl_QelForm::DeleteBtnClick()
{
    const int row = FocusedVolume();
    if (!volumes_ || volumes_->Count() < 2 || row < 0) {
        ui::MessageDlg(Text("NoVolumes"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    volumes_->Remove(&volumes_->GetVolumePart(row));
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    ResetVolumeEntry();
    RecomputeAmounts();
}

// Puts the controls back to a new entry for volume 1 with quantity 1 and leaves modify mode.
// loading_ gets its former value back rather than false, so a reset inside a longer load does not
// end that load early.
void TAcqzPO_Dtl_QelForm::ResetVolumeEntry()
{
    const bool was = loading_;
    loading_ = true;
    QelSetEditAmount(VolPriceEdit, {});
    VolQuantityEdit->SetText("1");
    FromEdit->SetText("1");
    ToEdit->SetText("1");
    VolShipMethodCombo->SetItemIndex(VolShipMethodCombo->GetItems().GetCount() > 0 ? 0 : -1);
    VolLocationCombo->SetItemIndex(VolLocationCombo->GetItems().GetCount() > 0 ? 0 : -1);
    MVFiscalYearCombo->SetItemIndex(-1);
    // Box and id vector are emptied together, since FillVolume uses the box's index to read
    // volAccountIds_.
    MVAccountCombo->GetItems().Clear();
    volAccountIds_.clear();
    VolTreatmentCombo->SetItemIndex(-1);
    VolNotesMemo->SetText("");
    VolDirectShipmentCheckBox->SetChecked(false);
    if (VolCancelQtyEdit->GetVisible()) VolCancelQtyEdit->SetText("0");
    SetCheckBox->SetEnabled(true);
    modifying_ = false;
    loading_ = was;
}

void TAcqzPO_Dtl_QelForm::VolumeTotals(bool discountRule)
{
    // The old totals are captured before volumeSubtotal_ and CopiesEdit are overwritten below,
    // because VolumeDiscount takes both old and new.
    const qm::TVolumeTotals previous{volumeSubtotal_, Copies()};
    const qm::TVolumeTotals now = qm::VolumeTotals(Volumes(), false, digits_);
    volumeSubtotal_ = now.Subtotal;
    const bool was = loading_;
    loading_ = true;
    CopiesEdit->SetText(std::to_string(now.Copies));
    loading_ = was;
    if (discountRule) {
        TVendorRecord* vendor = order_->GetVendorRecord();
        // An order without a vendor record is treated as having a discount of zero percent.
        const TDecimalAmount percent = vendor ? vendor->GetPODiscount() : TDecimalAmount{};
        QelSetEditAmount(DiscountEdit, qm::VolumeDiscount(DiscountPerUnit(), percent, previous, now, digits_));
        // Line totals are the amount per unit times the new copies: 1.50 per unit on 3 copies
        // makes 4.50.
        discountTotal_ = qm::Times(DiscountPerUnit(), now.Copies);
        surchargeTotal_ = qm::Times(SurchargePerUnit(), now.Copies);
    }
    ShowTotalPrice();
}

// The account split is not kept by hand here but computed from all parts, with surcharge and
// discount per unit included.
void TAcqzPO_Dtl_QelForm::RebuildVolumeAccounts()
{
    TakeShares(qm::SharesOfVolumes(Volumes(), SurchargePerUnit(), DiscountPerUnit(), digits_), *accounts_);
    ShowAccountRows();
}

// Counts from zero over all parts instead of adding a difference, so applying the same part twice
// does not count its cancelled copies twice.
void TAcqzPO_Dtl_QelForm::VolumeCancelledTotal()
{
    cancelledTotal_ = 0;
    for (int i = 0; volumes_ && i < volumes_->Count(); ++i) cancelledTotal_ += volumes_->GetVolumePart(i).CancelledQuantity;
    CanceledTotalLabel->SetCaption(std::to_string(cancelledTotal_));
}

void TAcqzPO_Dtl_QelForm::VolumeCancelSplit()
{
    // Only parts whose account the line had when it was opened.
    std::vector<qm::TVolume> parts = Volumes();
    // The filter works on the copy from Volumes(). With loaded accounts 2 and 5, a part on account
    // 7 is left out; with no loaded accounts all parts are.
    std::erase_if(parts, [this](const qm::TVolume& part) {
        for (int i = 0; loadedAccounts_ && i < loadedAccounts_->Count(); ++i)
            if (loadedAccounts_->GetAccount(i).GetAccountId() == part.Account) return false;
        return true;
    });
    const qm::TCancelSplit split =
        qm::SplitVolumeCancel(parts, line_->Quantity, SurchargePerUnit(), DiscountPerUnit(), digits_);
    TakeShares(split.Remaining, *accounts_);
    // The list is created on the first cancel and reused afterwards.
    if (!cancelledAccounts_) cancelledAccounts_ = std::make_unique<TXarAcqzPOAccountList>();
    TakeShares(split.Cancelled, *cancelledAccounts_);
    ShowAccountRows();
}

// Passes each entry of the distribution through the entry controls, so it meets the same checks
// and the same filling as one typed by hand.
void TAcqzPO_Dtl_QelForm::DistributeVolumes()
{
    // Outside update mode -1 is passed in place of a line number, and a copy count of zero or less
    // is likewise passed as -1.
    const TQelDistribution distribution(GetConnection(), line_->BibId, mode_ == kUpdate ? line_->LineNumber : -1,
                                        false, static_cast<int32_t>(Copies() > 0 ? Copies() : -1));
    if (const TXarAcqzMultipleLocationList* list = distribution.GetMultipleLocationList())
        for (int i = 0; i < list->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& entry = list->GetLocation(i);
            // From and To are not changed in the loop, so each entry gets the same range: two
            // locations with From and To at 1 give two parts, both designated 1.
            VolQuantityEdit->SetText(std::to_string(entry.Copies));
            const auto location = std::find(locationIds_.begin(), locationIds_.end(), entry.LocationId);
            VolLocationCombo->SetItemIndex(location == locationIds_.end() ? 0
                                                                          : static_cast<int>(location - locationIds_.begin()));
            currentLocation_ = entry.LocationId;
            const std::string method =
                entry.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(entry.ShipMethodId);
            const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
            VolShipMethodCombo->SetItemIndex(shipped == shipMethodNames_.end()
                                                 ? 0
                                                 : static_cast<int>(shipped - shipMethodNames_.begin()));
            VolTreatmentCombo->SetItemIndex(entry.Treatment);
            VolDirectShipmentCheckBox->SetChecked(entry.DirectShipment);
            SelectVolumeAccount(entry.AccountId);
            // The first refused entry ends the loop but the parts already added stay, which is why
            // the totals and rows below are brought up to date in either case.
            if (!VolumeChecks() || !AddVolumeRange()) break;
        }
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    RecomputeAmounts();
    ResetVolumeEntry();
}

}  // namespace halvex
