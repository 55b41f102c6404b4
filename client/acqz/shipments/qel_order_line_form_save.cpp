/*
 * Decides whether an edited order line may be saved and writes it back to line_, and handles the
 * Done, Cancel and Claims buttons. DoneBtnClick is the main path: outside cancel mode it
 * recomputes amounts, runs Validate and SerialChecks, then calls Commit; a cancellation goes to
 * Commit with only its total checked. Commit copies controls and working lists into line_, with
 * CommitHeader and CommitCharges taking the header and money part, and ends in Finish, which
 * closes the window and reports through OnLineSaved. Commit has no way to refuse, so a new check
 * belongs before it. The mode in mode_ and the order type decide which steps apply.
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

// --- save --------------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::Refuse(const char* key, ui::TTabSheet* sheet, ui::TControl* focus)
{
    // A null key refuses without a message, for callers that have already shown one or only want
    // to move the user to the control.
    if (key) ui::MessageDlg(Text(key), ui::TMsgDlgType::mtError, ui::mbOK);
    // The outer page has to change as well as the inner one, because the sheets named by callers
    // sit inside OrderInfoSheet. A null sheet leaves the user where they are.
    if (sheet) {
        OuterPages->SetActivePage(OrderInfoSheet);
        LineItemPageControl->SetActivePage(sheet);
    }
    // Focus comes last: a control on a page that is not showing cannot take it, so the page switch
    // above must already have happened.
    if (focus && focus->CanFocus()) focus->SetFocus();
}

// Stops at the first failed check, so the user gets one refusal at a time. Every refusal made here
// goes through Refuse before false is returned; callers need no message of their own.
bool TAcqzPO_Dtl_QelForm::Validate()
{
    // With the header hidden, the user can neither see nor correct price and status, so both
    // checks are skipped; CommitHeader is skipped under the same condition.
    const bool header = HeaderSheet->GetTabVisible();
    if (header && Price() < TDecimalAmount{}) {
        Refuse("NegativeValue", HeaderSheet, UnitPriceEdit);
        return false;
    }
    if (header && StatusCombo->GetItemIndex() < 0) {
        Refuse(nullptr, HeaderSheet, StatusCombo);
        return false;
    }
    // The copies are entered in a different place for a multi-volume order, so the refusal leads
    // to the volume quantity there and to the location tree otherwise.
    if (Copies() <= 0) {
        if (order_->OrderType == kMultiVolume) Refuse("NoCopies", VolumeSheet, VolQuantityEdit);
        else Refuse("NoCopies", LocationsSheet, LineLocationTree);
        return false;
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    // If the enriched tab was opened, its frame holds the user's edits and is checked as it
    // stands. If not, the line's stored values are loaded into the frame first, so required values
    // are enforced even when the tab was never visited.
    if (enriched && enriched->HasRequiredTypes(institution_)) {
        const bool passed = enrichedShown_ ? AcqEnrichedValuesFrame->CheckRequiredValues()
                                           : AcqEnrichedValuesFrame->LoadAndCheckRequiredValues(
                                                 line_->GetFirstEnrichedValues(), line_->GetSecondEnrichedValues(),
                                                 institution_, EnrichedEditable(true), EnrichedEditable(false));
        if (!passed) {
            Refuse("EnrichedData", EnrichedSheet, nullptr);
            return false;
        }
    }
    // An id of -1 means nothing was chosen. Each entry needs its own location, account and at
    // least one copy, so a positive total does not excuse a single entry with 0 copies.
    // Multi-volume orders skip this loop.
    if (order_->OrderType != kMultiVolume)
        for (int i = 0; i < places_->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
            if (entry.LocationId == -1 || entry.Copies < 1 || entry.AccountId == -1) {
                Refuse("MultiLocation", LocationsSheet, LineLocationTree);
                return false;
            }
        }
    if (!DiscountCheck()) return false;
    TFiscalYearManager years(GetConnection());
    TDecimalAmount sum;
    for (int i = 0; i < accounts_->Count(); ++i) {
        TXarAcqzPOAccount& account = accounts_->GetAccount(i);
        const TAcqzFiscalYear* year = years.FindFiscalYear(account.GetFiscalYearId());
        if (account.GetAccountId() == -1) {
            Refuse("InvalidAccount", LocationsSheet, nullptr);
            return false;
        }
        // The fiscal year exemption only excuses a disabled year. A year id that cannot be found
        // is refused even on an exempt line.
        if (!year || (year->Disabled && !line_->FiscalYearExemption)) {
            Refuse("InvalidFiscalYear", LocationsSheet, FiscalYearCombo);
            return false;
        }
        if (account.GetPercent() < TDecimalAmount{}) {
            Refuse("InvalidPercent", nullptr, nullptr);
            return false;
        }
        // An account may have no amount object at all; that passes, and only an amount that is
        // present and negative is refused.
        if (account.GetAmount() && account.GetAmount()->GetValue() < TDecimalAmount{}) {
            Refuse("InvalidAmount", nullptr, nullptr);
            return false;
        }
        sum = qm::Plus(sum, account.GetPercent());
    }
    // The sum is rounded, not the single percents, so tiny remainders of a split do not block
    // saving. With digits_ at 2, three accounts of 33.33 add up to 99.99 and are refused. An empty
    // account list sums to zero and is refused too.
    if (!(qm::Round(sum, digits_) == po_decimal::Whole())) {
        Refuse("PercentNot100", AccountSheet, nullptr);
        return false;
    }
    return DuplicateCheck();
}

bool TAcqzPO_Dtl_QelForm::DuplicateCheck()
{
    // Only update and view mode have a loaded state to compare with, held in shownPlaces_ and
    // shownVolumes_. Every other mode passes here.
    if (mode_ != kUpdate && mode_ != kView) return true;
    // Slot 1 of an entry (slot 5 of a part) is the server's reference id,
    // the last slot the stored entry's id.
    const auto entries = [](const TXarAcqzMultipleLocationList* list) {
        // A null list gives an empty result, so orders without volume parts, or without a loaded
        // list, need no separate handling by the callers below.
        std::vector<qm::TStoredEntry> out;
        for (int i = 0; list && i < list->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& e = list->GetLocation(i);
            // The fifth field stays blank because a location entry has no volume designation;
            // parts fill it, so the designation is part of what is compared for them.
            out.push_back({e.ShipToId, e.LocationId, e.Treatment, e.ShipMethodId, std::string(), e.Value11});
        }
        return out;
    };
    const auto parts = [](const TXarAcqzVolumePartList* list) {
        std::vector<qm::TStoredEntry> out;
        for (int i = 0; list && i < list->Count(); ++i) {
            const TXarAcqzVolumeRecord& p = list->GetVolumePart(i);
            out.push_back({p.ShipToId, p.LocationId, p.Treatment, p.ShipMethodId, p.VolumeDesignation, p.Value13});
        }
        return out;
    };
    if (qm::DuplicatesStored(entries(places_.get()), entries(shownPlaces_.get()))) {
        Refuse("DuplicateRecord", LocationsSheet, nullptr);
        return false;
    }
    if (qm::DuplicatesStored(parts(volumes_.get()), parts(shownVolumes_.get()))) {
        Refuse("DuplicateRecord", VolumeSheet, nullptr);
        return false;
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::DoneBtnClick()
{
    if (!DoneBtn->GetEnabled()) return;
    // Runs before the mode is looked at, so a cancellation gets the charge rules as well.
    if (order_->OrderType != kMultiVolume) RunChargeRules();
    // A cancellation needs only a nonzero cancelled total. It does not depend on modified_ and
    // goes through neither Validate nor SerialChecks.
    if (mode_ == kCancel) {
        if (cancelledTotal_ == 0) {
            Refuse("NoCopiesCancelled", nullptr, nullptr);
            return;
        }
        Commit();
        return;
    }
    // With nothing modified, Done does nothing and the window stays open.
    if (!modified_) return;
    // Must precede Validate, which tests the amounts and percents of the accounts and should see
    // the recomputed ones.
    RecomputeAmounts();
    if (!Validate() || !SerialChecks()) return;
    Commit();
}

bool TAcqzPO_Dtl_QelForm::SerialChecks()
{
    // Only serial orders have subscription dates and expected issues; everything else passes at
    // once.
    if (order_->OrderType != kSerial || mode_ == kCancel) return true;
    const auto dateOf = [](const ui::TDateTimePicker* picker) -> TDateTime {
        // A hidden or unchecked picker counts as 0, meaning no date, and a comparison with a
        // missing date is skipped below.
        return picker->GetVisible() && picker->GetChecked() ? static_cast<int64_t>(picker->GetDate()) : 0;
    };
    const TDateTime start = dateOf(StartDateTimePicker);
    const std::pair<const ui::TDateTimePicker*, const char*> warned[] = {
        {EndDateTimePicker, "SubscriptionEndDateWarning"}, {CancelDateTimePicker, "SubscriptionCancelDateWarning"}};
    // These are warnings, not errors: answering Yes saves the dates as they are, any other answer
    // returns to the sheet. Only a date before the start triggers one; an end equal to the start
    // passes silently.
    for (const auto& [picker, key] : warned) {
        const TDateTime date = dateOf(picker);
        if (start == 0 || date == 0 || !(date < start)) continue;
        if (ui::MessageDlg(Text(key), ui::TMsgDlgType::mtWarning, ui::mbYesNo) != ui::mrYes) {
            Refuse(nullptr, EnumerationSheet, nullptr);
            return false;
        }
    }
    std::string typed = ExpectedIssuesEdit->GetText();
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
    const std::optional<int64_t> issues = QelNumber(typed);
    if (!issues || *issues <= 0) {
        Refuse("ExpectedIssue", EnumerationSheet, ExpectedIssuesEdit);
        return false;
    }
    // An ordered serial cannot expect fewer issues than it has added already.
    if ((mode_ == kView || mode_ == kUpdate) && statuses_->FindStatus(order_->StatusId).StatusType == 5 &&
        *issues != line_->ExpectedIssues) {
        // For example, 12 expected issues with 4 not yet added means 8 were added: typing 7 is
        // refused, 8 is accepted. The number is only tested when it differs from the stored one,
        // so an untouched line is not held up. Widening to 64 bits first keeps the subtraction
        // from overflowing.
        const int64_t added = static_cast<int64_t>(line_->ExpectedIssues) - line_->IssuesNotYetAdded;
        if (*issues < added) {
            const std::string text =
                AcqModule ? GetDataModuleMessage(AcqModule->GetMessageTable(), "InvalidExpectedIssues")
                          : "The number of expected issues cannot be less than the number of issues already added:";
            ui::MessageDlg(text + " " + std::to_string(added), ui::TMsgDlgType::mtError, ui::mbOK);
            Refuse(nullptr, EnumerationSheet, ExpectedIssuesEdit);
            return false;
        }
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::Commit()
{
    // Every check has passed: from here on only writes.
    const bool serial = order_->OrderType == kSerial;
    if (order_->OrderType != kMonograph) line_->Enumeration = EnumerationMemo->GetText();
    if (serial && mode_ != kCancel) {
        // Unlike the helper in SerialChecks, this one ignores visibility, because each call below
        // tests it. A hidden picker thus leaves the stored date alone, while a visible but
        // unchecked one clears it to 0.
        const auto dateOf = [](const ui::TDateTimePicker* picker) -> TDateTime {
            return picker->GetChecked() ? static_cast<int64_t>(picker->GetDate()) : 0;
        };
        if (StartDateTimePicker->GetVisible()) line_->SubscriptionStart = dateOf(StartDateTimePicker);
        if (EndDateTimePicker->GetVisible()) line_->SubscriptionEnd = dateOf(EndDateTimePicker);
        if (CancelDateTimePicker->GetVisible()) line_->SubscriptionCancelDate = dateOf(CancelDateTimePicker);
        line_->IssuesToBind = static_cast<int32_t>(QelNumber(IssuesToBindEdit->GetText()).value_or(-1));
        if (const std::optional<int64_t> issues = QelNumber(ExpectedIssuesEdit->GetText()); issues && *issues > 0)
            line_->ExpectedIssues = static_cast<int32_t>(*issues);
    }
    // A quantity of -1 and a date of 0 tell the OnLineSaved receiver that nothing was cancelled.
    // The date is only passed for serial orders.
    const int32_t cancelQuantity = mode_ == kCancel ? cancelledTotal_ : -1;
    const TDateTime cancelDate = mode_ == kCancel && serial ? static_cast<int64_t>(CancelDateTimePicker->GetDate()) : 0;
    // A Serial line whose cancel quantities stay as loaded keeps its copies.
    bool serialUnchanged = serial && mode_ == kCancel;
    // Compared position by position with the quantities captured on loading; an entry beyond the
    // end of loadedCancels_ counts as a change.
    if (serialUnchanged)
        for (int i = 0; i < places_->Count(); ++i)
            if (i >= static_cast<int>(loadedCancels_.size()) || places_->GetLocation(i).CancelledCopies != loadedCancels_[static_cast<size_t>(i)])
                serialUnchanged = false;
    // In a partial cancel the line keeps its own accounts and the cancelled share goes into the
    // second list. When no copies remain, the cancelled accounts become the main list instead.
    // This has to come before SetAccounts below, which takes accounts_ away.
    if (mode_ == kCancel) {
        if (Copies() > 0) line_->SetSecondAccountList(TXarAcqzPOAccountList::CreateCopy(cancelledAccounts_.get()));
        else accounts_ = TXarAcqzPOAccountList::CreateCopy(cancelledAccounts_.get());
    }
    // Without the tab having been shown, the user cannot have edited these values, so the line
    // keeps its stored ones.
    if (enrichedShown_ && AcqEnrichedValuesFrame->OrderValues)
        line_->SetFirstEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
    if (enrichedShown_ && AcqEnrichedValuesFrame->InvoiceValues)
        line_->SetSecondEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
    // The accounts are moved, while locations and volume parts are copied. Nothing after this line
    // may rely on accounts_, but places_ and volumes_ stay usable.
    line_->SetAccounts(std::move(accounts_));
    line_->SetMultipleLocations(TXarAcqzMultipleLocationList::CreateCopy(places_.get()));
    if (volumes_) line_->SetVolumeParts(TXarAcqzVolumePartList::CreateCopy(volumes_.get()));
    if (line_->ActionCode == 3) line_->ActionCode = mode_ == kView ? 7 : 1;
    if (relinked_) {
        line_->StandardNumber = relink_.StandardNumber;
        line_->Author = relink_.Author;
        line_->Title = relink_.Title;
        line_->BibId = relink_.BibId;
    }
    line_->ItemBarcodes = barcodes_;
    line_->SetPriceFlag = setPrice_;
    // A hidden header (a renewal's) leaves the line's header values alone;
    // the renewal tab prices the line and charges it.
    const bool header = HeaderSheet->GetTabVisible();
    if (header) CommitHeader(serialUnchanged);
    else if (renewal_) CommitCharges(serialUnchanged);
    line_->Changed = true;
    // Called before Finish, because Finish closes the window.
    if (serialUnchanged && line_->ReceivedQuantity > 0 && OnSerialCancelMarked) OnSerialCancelMarked();
    Finish(cancelQuantity, cancelDate);
}

void TAcqzPO_Dtl_QelForm::CommitHeader(bool serialUnchanged)
{
    // A combo index is a position in the matching id vector, so each vector must keep the order of
    // its combo's items. No selection leaves the line's value as it was, and a cancellation does
    // not touch the status.
    if (mode_ != kCancel && StatusCombo->GetItemIndex() >= 0)
        line_->StatusId = statusIds_[static_cast<size_t>(StatusCombo->GetItemIndex())];
    line_->PublisherBound = PublisherBoundCheckBox->GetChecked();
    if (SubjectCombo->GetItemIndex() >= 0)
        line_->SubjectCodeId = subjectIds_[static_cast<size_t>(SubjectCombo->GetItemIndex())];
    if (CollectionCombo->GetItemIndex() >= 0)
        line_->CollectionCodeId = collectionIds_[static_cast<size_t>(CollectionCombo->GetItemIndex())];
    if (SourceCombo->GetItemIndex() >= 0)
        line_->SourceOfSelectionId = sourceIds_[static_cast<size_t>(SourceCombo->GetItemIndex())];
    // The last item stands for no material type and is stored as -1; the others are stored as
    // index plus one. With five items, index 0 gives 1, index 3 gives 4 and index 4 gives -1.
    // Adding an item after the last would shift this meaning.
    if (const int material = MaterialCombo->GetItemIndex(); material >= 0)
        line_->MaterialType = material == MaterialCombo->GetItems().GetCount() - 1 ? -1 : material + 1;
    line_->VendorTitleId = VendorTitleEdit->GetText();
    line_->RequestorBarcode = RequestorBarcodeEdit->GetText();
    line_->DueDate = DueDateTimePicker->GetDate();
    CommitCharges(serialUnchanged);
}

void TAcqzPO_Dtl_QelForm::CommitCharges(bool serialUnchanged)
{
    // Must come before the totals are written. An unchanged serial keeps its old quantity, and its
    // totals are worked out again from exactly that number.
    if (!serialUnchanged) line_->Quantity = static_cast<int32_t>(Copies());
    if (serialUnchanged) {
        // Its charges by issues of the copies it keeps, not of the copies left after the cancel.
        discountTotal_ = qm::ChargeTotal(DiscountPerUnit(), line_->Quantity, ExpectedIssues(), true);
        surchargeTotal_ = qm::ChargeTotal(SurchargePerUnit(), line_->Quantity, ExpectedIssues(), true);
    }
    // For a multi-volume order the line's unit price is left untouched; only discount and
    // surcharge are written.
    if (order_->OrderType != kMultiVolume) {
        if (!line_->GetUnitPrice()) line_->SetUnitPrice(std::make_unique<TCurrencyUnit>());
        line_->GetUnitPrice()->SetCurrencyCode(currency_);
        line_->GetUnitPrice()->SetValue(Price());
    }
    // The money objects may be missing on the line, so each is created before it is filled.
    // Afterwards the line has both a discount and a surcharge, even if they are zero.
    if (!line_->GetDiscount()) line_->SetDiscount(std::make_unique<TCurrencyUnit>());
    line_->GetDiscount()->SetCurrencyCode(currency_);
    line_->GetDiscount()->SetValue(discountTotal_);
    if (!line_->GetSurcharge()) line_->SetSurcharge(std::make_unique<TCurrencyUnit>());
    line_->GetSurcharge()->SetCurrencyCode(currency_);
    line_->GetSurcharge()->SetValue(surchargeTotal_);
}

void TAcqzPO_Dtl_QelForm::Finish(int32_t quantity, TDateTime date)
{
    // The order window's callback may free this window's opener state.
    const auto saved = OnLineSaved;
    // The callback is copied first and called last, using only the copy and the parameters, so no
    // member of the form is read after Close.
    Close();
    if (saved) saved(quantity, date);
}

void TAcqzPO_Dtl_QelForm::ClaimsBtnClick()
{
    if (!order_ || !ClaimsBtn->GetEnabled()) return;
    const bool editable = mode_ == kUpdate || mode_ == kDelete || mode_ == kRenew || mode_ == kClosing;
    // A claim that cancels opens the line again for its cancellation.
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        // Runs later, when the claims window asks for it, so line and order are tested again. The
        // callback keeps a plain pointer to this form, which must still exist by then.
        if (!line_ || !order_) return;
        ShowOrderLine(*line_, *order_, false, kCancel);
        if (OnLineCancelRequested) OnLineCancelRequested();
    });
}

bool TAcqzPO_Dtl_QelForm::EnrichedEditable(bool invoiceSide) const
{
    // Receiving copies switches which side is open. In update mode with 0 received, the order side
    // can be edited and the invoice side cannot; with 3 received it is the reverse, unless the
    // line is exempt from the fiscal year, which keeps the invoice side closed. Add and renew
    // always open the order side.
    const bool used = line_->ReceivedQuantity > 0;
    if (invoiceSide) return (mode_ == kUpdate || limitedUpdate_) && used && !line_->FiscalYearExemption;
    if (mode_ == kAdd || mode_ == kRenew) return true;
    return (mode_ == kUpdate || limitedUpdate_) && !used;
}

void TAcqzPO_Dtl_QelForm::CancelBtnClick()
{
    if (notesChanged_) {
        // Only the notes stay; the order window is told the line changed.
        line_->Changed = true;
        Finish(-1, 0);
        return;
    }
    // A plain close: OnLineSaved is not called here, so the order window hears of no change.
    Close();
}

}  // namespace halvex
