/*
 * Ends an editing session of the order line window: it checks what the user entered, writes it
 * into the line, and tells the opener through OnLineSaved before closing. DoneBtnClick recomputes
 * the money, runs ValidateLine and then ApplyAndClose, while the cancel mode goes to ApplyAndClose
 * without the checks. Accounts, volumes, locations and distribution groups are edited as copies
 * held by the window, and the line takes them over in ApplyAndClose; notes are the exception and
 * reach the line at once. The flags such as priceChanged_, notesChanged_ and lineChanged_ decide
 * which checks run and how the line is marked. The rest serves the buttons and page changes that
 * fill these copies and flags.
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

// --- saving ------------------------------------------------------------------------------

bool TAcqzPO_DtlForm::ValidateLine()
{
    // Shared exit of the failed checks: it reports, brings the page forward, sets the focus and
    // returns false, so a check can simply return its result. An empty text shows no message, and
    // the user is only led to the control.
    const auto fail = [this](TTabSheet* page, TControl* control, const std::string& text) {
        if (!text.empty()) MessageDlg(text, TMsgDlgType::mtError, mbOK);
        OuterPages->SetActivePage(OrderInfoSheet);
        // The outer page comes first and the inner page second, because the control can take the
        // focus only once both are in front.
        LineItemPageControl->SetActivePage(page);
        // Set from here the page is not changed by the user: it is filled as if it were.
        if (page == EnrichedSheet && !enrichedShown_) LineItemPageControlChange();
        // The control may be null, for a fault that belongs to a whole page, and a control that
        // cannot take the focus is passed over.
        if (control && control->CanFocus()) control->SetFocus();
        return false;
    };
    // With several locations allowed, the single ship-to and location of the header page are not
    // required; the list of places is checked further down instead.
    const bool multipleLocations = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    // A renewal shows its own page in place of the header page, so the header's controls are
    // checked only while their tab is visible.
    if (HeaderSheet->GetTabVisible()) {
        // Zero is a valid price here; only an amount below zero stops the save.
        if (PriceValue() < TDecimalAmount{}) return fail(HeaderSheet, UnitPriceEdit, UnitText("NegativeValue"));
        if (StatusCombo->GetItemIndex() < 0) return fail(HeaderSheet, StatusCombo, "");
        if (SubjectCombo->GetItemIndex() < 0) return fail(HeaderSheet, SubjectCombo, "");
        if (ShipToCombo->GetItemIndex() < 0 && DistributionMode() == 0 && !multipleLocations)
            return fail(HeaderSheet, ShipToCombo, "");
        // The index is tested before it is used on the entries, since -1 means nothing is
        // selected. An entry whose Id is -1 is the "-------" placeholder and counts as no
        // location.
        if (order_->OrderType == 1 && DistributionMode() == 0 && !multipleLocations &&
            (LocationCombo->GetItemIndex() < 0 || locations_.Entries[LocationCombo->GetItemIndex()].Id == -1))
            return fail(HeaderSheet, LocationCombo, UnitText("SpecifySubLocation"));
        // Text that is no whole number counts as no copies.
        if (CopiesValue() <= 0) {
            // Only distribution mode 0 stops here. In another mode the message is shown and the
            // remaining checks still run. A disabled copies edit is not given the focus.
            if (DistributionMode() == 0) return fail(HeaderSheet, CopiesEdit->GetEnabled() ? CopiesEdit : nullptr, UnitText("NoCopies"));
            MessageDlg(UnitText("NoCopies"), TMsgDlgType::mtError, mbOK);
        }
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    if (enriched && enriched->HasRequiredTypes(institution_)) {
        // Once the page was shown, the frame holds the user's own entries and is checked as it
        // stands. Before that it is empty, so the line's values are loaded into it first;
        // otherwise a line with complete data would be refused just because nobody opened the
        // page.
        const bool passed = enrichedShown_ ? AcqEnrichedValuesFrame->CheckRequiredValues()
                                           : AcqEnrichedValuesFrame->LoadAndCheckRequiredValues(
                                                 line_->GetFirstEnrichedValues(), line_->GetSecondEnrichedValues(),
                                                 institution_, EnrichedEditable(true), EnrichedEditable(false));
        if (!passed) return fail(EnrichedSheet, nullptr, GetFormMessage(this, EnrichedData));
    }
    // The volumes of the page: a list of only the empty entry counts as none.
    const TXarAcqzVolumePartList* parts = volumes_ ? volumes_.get() : line_->GetVolumeParts();
    // The window's working volumes win over the line's, so volumes entered but not yet saved
    // count. A list with one entry of quantity -1 holds only the empty entry.
    const bool noVolumes = !parts || (parts->Count() == 1 && parts->GetVolumePart(0).Quantity == -1);
    if (order_->OrderType == 5 && noVolumes)
        return fail(volumes_ ? VolumeSheet : HeaderSheet, nullptr, GetFormMessage(this, MultiVolume));
    // Type 5 is left out because its copies come from the volumes, not from places.
    if (multipleLocations && order_->OrderType != 5)
        if (const TXarAcqzMultipleLocationList* places = line_->GetMultipleLocations())
            for (int i = 0; i < places->Count(); ++i) {
                const TXarAcqzMultipleLocationRecord& place = places->GetLocation(i);
                // A missing ship-to refuses any place, a missing location only one of a type 1
                // order, which is the same distinction the header checks make.
                if (place.ShipToId == -1 || (order_->OrderType == 1 && place.LocationId == -1))
                    return fail(HeaderSheet, nullptr, GetFormMessage(this, MultiLocation));
            }
    // The split is checked when the money or the split itself changed.
    if ((priceChanged_ || copiesChanged_ || discountChanged_ || surchargeChanged_ || splitChanged_) && !CheckAccounts())
        return false;
    return true;
}

// The order of steps matters: discount, surcharge and total are brought up to date first, then the
// account split is normalised, and only then does ValidateLine judge the result. The cancel mode
// leaves before the change test and the checks.
void TAcqzPO_DtlForm::DoneBtnClick()
{
    if (!line_) return;
    if (order_->OrderType != 5) {
        ComputeDiscount();
        ComputeSurcharge();
        ShowLineTotal();
    }
    if (mode_ == kCancel) {
        // Zero copies only earn a notice. The line is still applied, and the opener receives the
        // quantity 0, which differs from the -1 used when nothing is being cancelled.
        if (CancelQtyUpDown->GetPosition() == 0)
            MessageDlg(UnitText("NoCopiesCancelled"), TMsgDlgType::mtInformation, mbOK);
        ApplyAndClose();
        return;
    }
    // Without a change Save does nothing at all: the window stays open and OnLineSaved is not
    // fired.
    if (!lineChanged_) return;
    UpdateTotals(TotalValue());
    NormalizeAccountSplit();
    // A date of 0 means no due date. It is tested only while the header page, which holds the
    // picker, can be shown to the user.
    if ((IsEditMode() || AcqEnrichedValuesFrame->Modified) && HeaderSheet->GetTabVisible() &&
        DueDateTimePicker->GetDate() == 0) {
        MessageDlg(UnitText("InvalidDate"), TMsgDlgType::mtError, mbOK);
        LineItemPageControl->SetActivePage(HeaderSheet);
        if (DueDateTimePicker->CanFocus()) DueDateTimePicker->SetFocus();
        return;
    }
    // ApplyAndClose can still refuse when a subscription question is answered with No; the window
    // then just stays open, so the result needs no handling here.
    if (ValidateLine()) ApplyAndClose();
}

// The listener is told before the window closes, so it runs while window and line are still in
// place. A quantity of -1 with date 0 says that no copies are cancelled.
void TAcqzPO_DtlForm::Finish(int32_t quantity, TDateTime date)
{
    if (OnLineSaved) OnLineSaved(quantity, date);
    Close();
}

// Writes the window's state into the line and closes. It returns false only when a subscription
// question is not answered with Yes, and at that point the line has not been touched.
bool TAcqzPO_DtlForm::ApplyAndClose()
{
    TXarAcqzPODetail& line = *line_;
    const int32_t type = order_->OrderType;
    // When none of the three holds, the line is left as it is, yet Finish still runs and the
    // opener is told.
    const bool writes = IsEditMode() || limitedUpdate_ || mode_ == kCancel;
    // The subscription questions come before anything is written.
    if (type == 1 && mode_ != kCancel && writes) {
        const TDateTime start = StartPicker->GetDate();
        // Nothing is asked when the date equals or follows the start. When it lies before, any
        // answer but Yes counts as No.
        const auto confirmed = [this](TDateTimePicker* picker, TDateTime from, TMessageString* question) {
            if (!(picker->GetDate() < from)) return true;
            return MessageDlg(GetFormMessage(this, question), TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
        };
        // The second question is not asked once the first was refused. The page with the dates is
        // then brought forward for correction.
        if (!confirmed(EndPicker, start, SubscriptionEndDateWarning) ||
            !confirmed(CancelPicker, start, SubscriptionCancelDateWarning)) {
            OuterPages->SetActivePage(OrderInfoSheet);
            LineItemPageControl->SetActivePage(EnumerationSheet);
            return false;
        }
    }
    int32_t cancelQuantity = -1;
    TDateTime cancelDate = 0;
    if (mode_ == kCancel) {
        // With working volumes the quantity comes from what was cancelled on each volume;
        // otherwise the up-down control gives it for the whole line.
        cancelQuantity = volumes_ ? CancelQuantityOfVolumes() : CancelQtyUpDown->GetPosition();
        // The cast through int64_t drops the fraction, so 45000.75 becomes 45000 and the time of
        // day is lost. An unchecked picker gives 0, meaning no date.
        cancelDate = type == 1 && CancelPicker->GetChecked() ? static_cast<TDateTime>(static_cast<int64_t>(CancelPicker->GetDate())) : 0;
    }
    if (!writes) {
        Finish(cancelQuantity, cancelDate);
        return true;
    }
    if (type != 0) line.Enumeration = EnumerationMemo->GetText();
    // The cancel mode does not write the subscription dates to the line; its cancel date travels
    // to the opener through Finish instead.
    if (type == 1 && mode_ != kCancel) {
        const auto day = [](TDateTimePicker* picker) {
            return picker->GetChecked() ? static_cast<TDateTime>(static_cast<int64_t>(picker->GetDate())) : 0;
        };
        line.SubscriptionStart = day(StartPicker);
        line.SubscriptionEnd = day(EndPicker);
        line.SubscriptionCancelDate = day(CancelPicker);
    }
    // The move leaves accounts_ without a list, so the next step takes a copy back at once. The
    // window keeps a list of its own, and later edits to it cannot reach the line by accident.
    line.SetAccounts(std::move(accounts_));
    accounts_ = TXarAcqzPOAccountList::CreateCopy(line.GetAccounts());
    if (volumes_) {
        // The line gets a copy, so the window and the line do not share one volume list. The set
        // price flag goes with it, because it tells how the volume prices were entered.
        line.SetVolumeParts(TXarAcqzVolumePartList::CreateCopy(volumes_.get()));
        line.SetPriceFlag = setPriceFlag_;
    }
    // An empty working list does not replace the places the line already has.
    if (places_ && places_->Count() > 0) line.SetMultipleLocations(TXarAcqzMultipleLocationList::CreateCopy(places_.get()));
    // Set by DistributionButtonClick when its window was saved. Groups and their count move
    // together so that they keep matching.
    if (pendingGroups_) {
        line.SetGroupDistribution(std::move(pendingGroups_));
        line.DistributionGroupCount = pendingGroupCount_;
    }
    // The four title fields are written as one set, so the line cannot end up with the number of
    // one record and the title of another.
    if (bibRelinked_) {
        line.StandardNumber = standardNumber_;
        line.Author = author_;
        line.Title = title_;
        line.BibId = bibId_;
    }
    // A code that is already set, such as that of a newly added line, is kept. The test after it
    // is stronger: in view mode a change to one of the listed fields sets the limited update
    // whatever the code was.
    if (line.ActionCode == kPOActionUnchanged) line.ActionCode = mode_ == kView ? kPOActionLimitedUpdate : kPOActionModified;
    if (mode_ == kView && (dueDateChanged_ || barcodeChanged_ || copiesChanged_ || priceChanged_ ||
                           enumerationChanged_ || startChanged_ || endChanged_ || cancelChanged_))
        line.ActionCode = kPOActionLimitedUpdate;
    if (HeaderSheet->GetTabVisible()) {
        // In the cancel mode the combo can read "Cancelled" while the line keeps its own status,
        // so the shown status is not written back then.
        if (mode_ != kCancel && StatusCombo->GetItemIndex() >= 0) {
            line.StatusId = statusIds_[static_cast<size_t>(StatusCombo->GetItemIndex())];
            // The type is looked up from the status just stored, so that StatusId and StatusType
            // agree.
            line.StatusType = statuses_->FindStatus(line.StatusId).StatusType;
        }
        if (SubjectCombo->GetItemIndex() >= 0) {
            line.SubjectCodeId = subjects_.Entries[static_cast<size_t>(SubjectCombo->GetItemIndex())].Id;
            line.LineValue4 = -1;
        }
        if (ShipToCombo->GetItemIndex() >= 0)
            line.ShipToId = shipTo_.Entries[static_cast<size_t>(ShipToCombo->GetItemIndex())].Id;
        const int place = LocationCombo->GetItemIndex();
        // No selection and the placeholder both end as -1, which stands for no location.
        line.LocationId = place >= 0 && (locations_.Entries[static_cast<size_t>(place)].Id != -1 || type == 1)
                              ? locations_.Entries[static_cast<size_t>(place)].Id
                              : -1;
        line.Quantity = static_cast<int32_t>(CopiesValue());
        line.MusicPublisherNumber = MusicNumberEdit->GetText();
        line.VendorTitleId = VendorTitleEdit->GetText();
        line.RequestorBarcode = BarcodeEdit->GetText();
        // Price, discount and surcharge all take the code of the unit price edit, so one line does
        // not mix currencies.
        const std::string code = UnitPriceEdit->GetCurrencyCode();
        // A type 5 line has its prices on the volumes, so no unit price is written for the line
        // itself.
        if (type != 5) {
            if (!line.GetUnitPrice()) line.SetUnitPrice(std::make_unique<TCurrencyUnit>());
            line.GetUnitPrice()->SetValue(PriceValue());
            line.GetUnitPrice()->SetCurrencyCode(code);
        }
        if (!line.GetDiscount()) line.SetDiscount(std::make_unique<TCurrencyUnit>());
        // Discount and surcharge are stored with the digits of the currency: with digits_ at 2, a
        // computed 1.234 is stored as 1.23.
        line.GetDiscount()->SetValue(pm::RoundTo(DiscountValue(), digits_));
        line.GetDiscount()->SetCurrencyCode(code);
        if (!line.GetSurcharge()) line.SetSurcharge(std::make_unique<TCurrencyUnit>());
        line.GetSurcharge()->SetValue(pm::RoundTo(SurchargeValue(), digits_));
        line.GetSurcharge()->SetCurrencyCode(code);
        line.DueDate = DueDateTimePicker->GetDate();
        if (CollectionCombo->GetItemIndex() >= 0)
            line.CollectionCodeId = collections_.Entries[static_cast<size_t>(CollectionCombo->GetItemIndex())].Id;
        if (SourceCombo->GetItemIndex() >= 0)
            line.SourceOfSelectionId = sourceChoices_.Entries[static_cast<size_t>(SourceCombo->GetItemIndex())].Id;
        const int material = MaterialCombo->GetItemIndex();
        // The combo lists the seven types first and the placeholder last, so index 0 gives 1,
        // index 6 gives 7, and index 7 or no selection gives -1.
        line.MaterialType = material < 0 || material >= 7 ? -1 : material + 1;
    } else if (renewal_) {
        // The renewal page replaces the hidden header page as the source. Text that is not a whole
        // number keeps the quantity the line had.
        line.Quantity = static_cast<int32_t>(WholeNumber(RenewalCopiesEdit->GetText()).value_or(line.Quantity));
        if (!line.GetUnitPrice()) line.SetUnitPrice(std::make_unique<TCurrencyUnit>());
        line.GetUnitPrice()->SetValue(EditAmount(RenewalPriceEdit));
        line.GetUnitPrice()->SetCurrencyCode(RenewalPriceEdit->GetCurrencyCode());
    }
    if (AcqEnrichedValuesFrame->OrderValues)
        line.SetFirstEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
    // A list the frame does not hold leaves the line's own values in place; the same goes for the
    // order values before it.
    if (AcqEnrichedValuesFrame->InvoiceValues)
        line.SetSecondEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
    line.WindowMark = 1;
    // Changed is only raised here and not cleared, so a mark set earlier, for example by a former
    // visit to the window, survives.
    if (bibRelinked_ || dueDateChanged_ || notesChanged_ || AcqEnrichedValuesFrame->Modified || barcodeChanged_ ||
        priceChanged_ || copiesChanged_ || enumerationChanged_ || startChanged_ || endChanged_ || cancelChanged_ ||
        discountChanged_ || surchargeChanged_ || lineChanged_)
        line.Changed = true;
    // This has to come last: the listener may read the line, and by now it is fully written.
    Finish(cancelQuantity, cancelDate);
    return true;
}

// Other edits sit in the controls and the working copies, so closing drops them. Notes are already
// on the line, so the opener has to hear of them even on Cancel.
void TAcqzPO_DtlForm::CancelBtnClick()
{
    // Notes the notes window handed over stay on the line.
    if (notesChanged_ && line_) {
        line_->Changed = true;
        if (line_->ActionCode == kPOActionUnchanged)
            line_->ActionCode = mode_ == kView ? kPOActionLimitedUpdate : kPOActionModified;
        Finish(-1, 0);
        return;
    }
    Close();
}

// --- notes, claims, credits, enriched data -----------------------------------------------

void TAcqzPO_DtlForm::ShowNotesCaption()
{
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    // Family notes count as well, so the caption can show attached notes while the line's own list
    // is empty.
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

void TAcqzPO_DtlForm::NotesBtnClick()
{
    const int before = mode_;
    // A limited update may edit notes although the window is in another mode, so the mode is
    // switched for this call only. Both ways out put the former mode back; left at kUpdate, the
    // window would behave as a full update from then on.
    if (limitedUpdate_) mode_ = kUpdate;
    if (mode_ == kView || mode_ == kDelete || mode_ == kClosing) {
        mode_ = before;
        if (!line_->GetNotes()) {
            MessageDlg(UnitText("NoNotes"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        // Opened for reading only: the result is ignored and notesChanged_ stays as it is.
        TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), false, true);
        return;
    }
    // No result means nothing to take over, and the line keeps its notes. A result goes straight
    // to the line, and notesChanged_ then makes CancelBtnClick report the line as saved.
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), true, true)) {
        line_->SetNotes(std::move(edited));
        notesChanged_ = true;
    }
    mode_ = before;
    ShowNotesCaption();
}

void TAcqzPO_DtlForm::ClaimsBtnClick()
{
    // The status of the order counts here, not that of the line, since it is the order that is
    // sent to the vendor.
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    // A refused update may still claim what has not come, if the order is sent.
    const bool editable = updateRefused_ && HasOpenCopies() ? statusType == 5 : mode_ > kView && mode_ != kCancel;
    // A line the claims window cancelled comes back in the cancel mode.
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        // Called from the claims window at a later time, so the callback does nothing once the
        // line is gone or this window was closed.
        if (!line_ || !order_ || closed_) return;
        OpenLine(*line_, *order_, renewal_, kCancel);
        if (OnLineCancelRequested) OnLineCancelRequested();
        // The code is set after OpenLine so that loading the line cannot undo it, and line_ is
        // tested again because it may have been dropped meanwhile.
        if (line_) line_->ActionCode = kPOActionModified;
    });
}

void TAcqzPO_DtlForm::SetUpDistributionButton()
{
    const bool groups = DistributionMode() == 1;
    DistributionButton->SetVisible(groups);
    DistributionButton->SetEnabled(groups);
    if (!groups) return;
    // The status list may not be loaded yet; the type stored on the line is then used.
    const int32_t type = statuses_ ? statuses_->FindStatus(line_->StatusId).StatusType : line_->StatusType;
    if (type == 6 || type == 7 || mode_ == kView) {
        const TXarAcqzPOGroupDistList* list = line_->GetGroupDistribution();
        // A line with groups keeps the button to show them.
        if (!list || list->Count() == 0) {
            // distributionOff_ remembers that the button was switched off for this reason, apart
            // from the button's own state.
            DistributionButton->SetEnabled(false);
            distributionOff_ = true;
        }
    }
}

void TAcqzPO_DtlForm::DistributionButtonClick()
{
    if (!line_ || !DistributionButton->GetEnabled()) return;
    // The window works on a copy: the line takes the groups on Save.
    std::unique_ptr<TXarAcqzPODetail> working = TXarAcqzPODetail::CreateCopy(line_);
    // A second visit continues from the groups accepted in the first one, not from the older
    // groups of the line.
    if (pendingGroups_) working->SetGroupDistribution(TXarAcqzPOGroupDistList::CreateCopy(pendingGroups_.get()));
    auto* window = ui::Create<TDistributionForm>(&ui::Application());
    window->SetConnection(GetConnection());
    window->Setup(working.get(), mode_);
    const bool saved = window->ShowModal() == mrOk;
    // The result has to be read before Release, because the window must not be used after it.
    const bool changed = window->GetChanged();
    window->Release();
    if (!saved) return;
    pendingGroups_ = working->GetGroupDistribution()
                         ? TXarAcqzPOGroupDistList::CreateCopy(working->GetGroupDistribution())
                         : nullptr;
    pendingGroupCount_ = working->DistributionGroupCount;
    // Setting the text alone does not bring the totals up to date, so the edit's exit handler is
    // called as if the user had left the field.
    CopiesEdit->SetText(std::to_string(working->Quantity));
    PriceEditExit(CopiesEdit);
    MarkChanged();
    if (changed) distributionChanged_ = true;
    // Without groups the split stays as it is. distributionChanged_ is not cleared on this way
    // out, so a later visit that does bring groups still resets the split.
    if (!pendingGroups_ || pendingGroups_->Count() == 0) return;
    if (distributionChanged_) {
        // The old split no longer fits the new groups. Entries are removed from the front until
        // one is left: of three accounts the third stays. splitChanged_ makes ValidateLine check
        // the accounts again.
        splitChanged_ = true;
        while (accounts_->Count() > 1) accounts_->Remove(&accounts_->GetAccount(0));
    }
    // The tab has to be visible before the page can be made the active one.
    AccountSheet->SetTabVisible(true);
    OuterPages->SetActivePage(OrderInfoSheet);
    LineItemPageControl->SetActivePage(AccountSheet);
    RefreshAccountList();
    distributionChanged_ = false;
}

void TAcqzPO_DtlForm::SplitByDistributionGroups()
{
    // The groups waiting for Save take precedence over those on the line. The caller has to make
    // sure that one of the two exists.
    const TXarAcqzPOGroupDistList* groups = pendingGroups_ ? pendingGroups_.get() : line_->GetGroupDistribution();
    TAcquisitionsParameters parameters(GetConnection());
    std::vector<std::pair<int32_t, int64_t>> entries;
    for (int i = 0; i < groups->Count(); ++i)
        entries.emplace_back(groups->GetGroup(i).GroupCode, groups->GetGroup(i).Quantity);
    const std::vector<pm::TGroupRun> runs = pm::GroupRuns(entries);
    std::vector<std::vector<pm::TListAccount>> lists;
    // Each run gets a list even when its code is unknown, because runs and lists are matched by
    // position in SplitByGroups. Skipping a run would hand its copies to the accounts of the next
    // one.
    for (const pm::TGroupRun& run : runs) {
        std::vector<pm::TListAccount>& list = lists.emplace_back();
        const int row = parameters.IndexOfListCode(run.ListCode);
        // A negative row means the code was not found, and the list stays empty. The amount in the
        // third cell is read with four decimals, so 250000 stands for 25.
        for (int i = 0; row >= 0 && i < parameters.GetSub6Count(row); ++i)
            list.push_back({parameters.GetSub6Cell(row, i, 0), TDecimalAmount{parameters.GetSub6Cell(row, i, 2), 4},
                            parameters.GetSub6Cell(row, i, 3)});
    }
    // Two groups can name the same account, and CheckAccounts refuses duplicates. The entries are
    // therefore merged after the split, and the merged list is normalised last.
    pm::SplitByGroups(*accounts_, runs, lists, CopiesValue(), TotalValue(), digits_, currency_);
    pm::MergeDuplicateAccounts(*accounts_);
    NormalizeAccountSplit();
}

void TAcqzPO_DtlForm::ShowCredits() { CreditTree->SetRootNodeCount(credits_ ? credits_->Count() : 0); }

// In an update the two sides exclude each other: the order side is open until the first copy is
// received, the invoice side from then on, unless the line is exempt from the fiscal year. For a
// new or renewed line the order side is open regardless.
bool TAcqzPO_DtlForm::EnrichedEditable(bool invoiceSide) const
{
    const bool received = line_->ReceivedQuantity > 0;
    if (invoiceSide) return (mode_ == kUpdate || limitedUpdate_) && received && !line_->FiscalYearExemption;
    if (mode_ == kAdd || mode_ == kRenew) return true;
    return (mode_ == kUpdate || limitedUpdate_) && !received;
}

void TAcqzPO_DtlForm::LineItemPageControlChange()
{
    if (LineItemPageControl->GetActivePage() == LocationsSheet && places_) {
        // Worked out again on each visit, since the claims window can turn the mode into kCancel
        // while this window stays open.
        locationsEditable_ = mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew;
        // The order total is shown in each mode; the other two are computed only when their
        // captions are visible.
        LocationTotals(TLocationTotal::ltOrder);
        if (CanceledTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltCancelled);
        if (ReceivedTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltReceived);
        return;
    }
    if (LineItemPageControl->GetActivePage() != EnrichedSheet || !line_) return;
    // From here on ValidateLine checks the frame as it stands instead of loading the line's values
    // into it.
    enrichedShown_ = true;
    AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetFirstEnrichedValues(),
                                       line_->GetSecondEnrichedValues(), institution_, bibId_, EnrichedEditable(true),
                                       EnrichedEditable(false), false);
}

void TAcqzPO_DtlForm::LanguageChanged()
{
    // Outside the edit modes there is nothing to discard, so the button reads OK.
    CancelBtn->SetCaption(IsEditMode() ? std::string("&Cancel") : UnitText("OK"));
}

}  // namespace halvex
