// The order window's OK and Cancel: the checks before saving, the
// modify-order request and its reply, unlocking, sending the order, and what
// follows a save by the "When Saving..." choice. Every exchange is
// synchronous on the window's connection: the reply is handled before the
// send returns.
#include "client/acqz/orders/window/po_hdr_form.h"

#include <exception>
#include <memory>
#include <string>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/window/po_id_request_form.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/shell/deletion_reasons.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/typed_list.h"

namespace halvex {

using namespace ui;
namespace ph = po_header;

namespace po_hdr_save_detail {

// Search attribute under which SearchOrderPayments looks up vouchers, with the order's id as the
// term.
constexpr int kUsePaymentOrder = 5092;

// Callers compare the result with mrYes, so any other way of leaving the box counts as a no.
TModalResult Ask(const std::string& text, TMsgDlgType type = TMsgDlgType::mtConfirmation)
{
    return MessageDlg(text, type, mbYes | mbNo);
}

void Inform(const std::string& text, TMsgDlgType type = TMsgDlgType::mtInformation)
{
    MessageDlg(text, type, mbOK);
}

// Halvex exceptions give their own class name; any other std::exception is called plain
// "Exception". A std::runtime_error("x") therefore reads "Exception Exception has been raised: x".
std::string ExceptionText(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    return std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what();
}

bool HasValues(const TXarAcqzEnrichedValueList* list) { return list && list->Count() > 0; }

// A null list holds no type, so a line without enriched values fails a check for a required type
// instead of crashing it.
bool HasType(const TXarAcqzEnrichedValueList* list, int32_t type)
{
    if (!list) return false;
    for (int i = 0; i < list->Count(); ++i)
        if (list->GetValue(i).TypeId == type) return true;
    return false;
}

}  // namespace po_hdr_save_detail

using namespace po_hdr_save_detail;

// --- "When Saving..." --------------------------------------------------------

void TAcqzPO_HdrForm::RestoreSaveChoice()
{
    // Checks the radio button for the stored choice, falling back where the mode or the window
    // does not offer it. With 3 stored, a window opened to delete an order has Continue disabled
    // and ends on Exit; an unknown value ends on Exit too. Without a connection the options are
    // read under an empty name.
    const bool noContinue = mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmRenewOrder;
    ContinueRadio->SetEnabled(!noContinue);
    if (noContinue) ContinueRadio->SetChecked(false);
    const auto usable = [](TRadioButton* radio) { return radio->GetVisible() && radio->GetEnabled(); };
    switch (TAcqzSaveOptions(GetConnection() ? GetConnection()->GetName() : std::string(), location_)
                .GetPurchaseOrderSaveOption()) {
    case 1:
        RepeatRadio->SetChecked(true);
        break;
    case 2:
        // Choice 2 stands for receipts, transmit and invoices alike, as RememberSaveDefaults
        // stores them. Receipts wins when it is visible and enabled, then Transmit, then Exit;
        // Invoices is not restored from it.
        if (usable(ReceiptsRadio)) {
            ReceiptsRadio->SetChecked(true);
        } else if (usable(TransmitRadio)) {
            InvoicesRadio->SetEnabled(false);
            TransmitRadio->SetChecked(true);
        } else {
            ExitRadio->SetChecked(true);
        }
        break;
    case 3:
        if (ContinueRadio->GetEnabled()) {
            ContinueRadio->SetChecked(true);
        } else {
            ContinueRadio->SetChecked(false);
            ExitRadio->SetChecked(true);
        }
        break;
    default:
        ExitRadio->SetChecked(true);
        break;
    }
}

// Stores the "When Saving..." choice and the order's defaults under the connection's name and the
// window's location. It runs before FollowUp on a successful save, because it also sets
// proceedToInvoices_, which AfterSend reads later.
void TAcqzPO_HdrForm::RememberSaveDefaults()
{
    TConnection* connection = GetConnection();
    if (!connection || !order_) return;
    TAcqzSaveOptions options(connection->GetName(), location_);
    int32_t choice = 0;
    if (RepeatRadio->GetChecked()) choice = 1;
    else if (ReceiptsRadio->GetChecked() || TransmitRadio->GetChecked()) choice = 2;
    else if (ContinueRadio->GetChecked()) choice = 3;
    else if (InvoicesRadio->GetChecked()) {
        // Invoices has no number of its own: it is stored as 2 like receipts, and only
        // proceedToInvoices_ keeps the difference, for this window alone.
        choice = 2;
        proceedToInvoices_ = true;
    }
    options.SetPurchaseOrderSaveOption(choice);
    ph::RememberDefaults(*order_, mode_, TAcquisitionsParameters(connection).GetDistributionMode() == 1, options);
}

// --- has the order changed ---------------------------------------------------

bool TAcqzPO_HdrForm::HasOrderChanged() const
{
    if (!order_) return false;
    if (mode_ == pmUpdateOrder && order_->ChangeState != kPOActionUnchanged) return true;
    // A new order of type 2, 3 or 4 counts as changed even with no lines at all, so it can be
    // saved on its header alone.
    if ((order_->OrderType == 2 || order_->OrderType == 3 || order_->OrderType == 4) &&
        order_->ChangeState == kPOActionNew)
        return true;
    if (mode_ == pmCancelOrder && IsContinuation()) return true;
    // Cancel All on an order without lines changes only its status.
    if (mode_ == pmCancelOrder && order_->LineCount() == 0 && order_->ChangeState != kPOActionUnchanged) return true;
    for (int i = 0; i < order_->LineCount(); ++i)
        if (order_->GetLines()->GetDetail(i).ActionCode != kPOActionUnchanged) return true;
    return false;
}

// --- OK and Cancel -----------------------------------------------------------

bool TAcqzPO_HdrForm::AskDeletion()
{
    std::string reason;
    // False means the user gave no reason and the deletion must not go on; deletionReason_ then
    // keeps its earlier value. On success SendModifyRequest puts the reason into the request.
    if (!TDeletionReasonHandler::AskDeletionReason(0, reason)) return false;
    deletionReason_ = reason;
    return true;
}

// Chooses by mode between closing, asking, checking and sending. After SendModifyRequest nothing
// more is done here: the reply has already been handled by ModifyReply, which closes the window or
// goes on with FollowUp when the save succeeded. On a refusal or a failed check the window stays
// open.
void TAcqzPO_HdrForm::OKBtnClick()
{
    if (!order_) {
        CloseNow();
        return;
    }
    // After a lost save the order goes on the connection opened since.
    if (!RebindAfterLoss()) return;
    // The request is used up by this click: the mode turns to cancelling before the switch, so the
    // cancel branch below runs and the request carries the cancel action.
    if (lineCancelRequested_) {
        lineCancelRequested_ = false;
        mode_ = pmCancelOrder;
    }
    // Cleared so that the request sent from here is not taken for an unlock, whose reply
    // ModifyReply ignores.
    unlocking_ = false;
    switch (mode_) {
    case pmViewOrder:
        // A view without limited update has nothing to send or unlock. With limited update,
        // changed notes or lines are sent, and without changes the order is unlocked before going
        // on.
        if (!limitedUpdate_) {
            FollowUp();
        } else if (notesChanged_ || lineChanged_) {
            SendModifyRequest(false);
        } else {
            UnlockOrder();
            FollowUp();
        }
        break;
    case pmUpdateOrder:
        if (!HasOrderChanged()) {
            Inform(UnitText("NoChanges"));
            // The unlock comes before the close because it needs the window's order and
            // connection, and its exchange is finished when the call returns.
            UnlockOrder();
            CloseNow();
        } else if (rows_.empty() && !IsContinuation()) {
            // An update that has removed every line becomes a deletion, unless the order is a
            // continuation, which may stand without lines. Both the question and the reason must
            // be answered, or nothing is sent.
            if (Ask(UnitText("InformDeleteOrder")) != mrYes || !AskDeletion()) return;
            // Set before sending, since the mode chooses the delete action and keeps the order
            // record out of the request. It stays set if the server refuses, so the next OK goes
            // through the deletion question again.
            mode_ = pmDeleteOrder;
            SendModifyRequest(false);
        } else if (limitedUpdate_ || ValidateOrder()) {
            SendModifyRequest(false);
        }
        break;
    case pmDeleteOrder:
        if (Ask(UnitText("ConfirmDeleteOrder")) == mrYes && AskDeletion()) SendModifyRequest(false);
        break;
    case pmClosing:
        Close();
        break;
    case pmCancelOrder:
        if (!HasOrderChanged()) {
            Inform(UnitText("NoChanges"));
            UnlockOrder();
            CloseNow();
            break;
        }
        // One requested line is enough for the notice: the loop stops at the first, so an order
        // with three such lines shows it once. The notice does not block the cancelling; the
        // question after it decides.
        for (int i = 0; i < order_->LineCount(); ++i) {
            const TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
            if (!line.RequestorBarcode.empty() || line.PurchaseRequestId != -1) {
                Inform(GetFormMessage(this, POHasBeenRequested));
                break;
            }
        }
        if (Ask(UnitText("ConfirmCancelOrder")) == mrYes) SendModifyRequest(false);
        break;
    default:  // add and renew
        if (!HasOrderChanged())
            Inform(UnitText("NothingToAdd"));
        else if (ValidateOrder())
            SendModifyRequest(false);
        break;
    }
}

// Leaves the window without saving, or saves by way of OKBtnClick when the user says so. In that
// case the window closes only if the save gets through its checks and the server's answer. The
// modes that work on a stored order unlock it before closing.
void TAcqzPO_HdrForm::CancelBtnClick()
{
    if (!order_) {
        CloseNow();
        return;
    }
    switch (mode_) {
    case pmAddOrder:
        if (Ask(UnitText("ConfirmSave")) == mrYes)
            OKBtnClick();
        else
            CloseNow();
        break;
    case pmViewOrder:
        if (limitedUpdate_) {
            UnlockOrder();
            CloseNow();
        } else {
            RememberSaveDefaults();
            FollowUp();
        }
        break;
    case pmUpdateOrder:
        // closeWithoutQuestion_ is set by ModifyReply on condition 3309 and skips the question
        // here, so the order is unlocked and the window closes although it has changes. This mode
        // is the only one that reads it.
        if (HasOrderChanged() && !closeWithoutQuestion_ && Ask(UnitText("ConfirmSave")) == mrYes) {
            OKBtnClick();
            return;
        }
        UnlockOrder();
        CloseNow();
        break;
    case pmDeleteOrder:
        // The question is about giving up the deletion: a no keeps the window open and the order
        // locked.
        if (Ask(UnitText("ConfirmCancelDeleteOrder"), TMsgDlgType::mtWarning) == mrYes) {
            UnlockOrder();
            CloseNow();
        }
        break;
    case pmRenewOrder:
    case pmCancelOrder:
        if (Ask(UnitText("ConfirmSave"),
                mode_ == pmRenewOrder ? TMsgDlgType::mtConfirmation : TMsgDlgType::mtInformation) == mrYes) {
            OKBtnClick();
            return;
        }
        UnlockOrder();
        CloseNow();
        break;
    default:
        CloseNow();
        break;
    }
}

// --- the checks before saving --------------------------------------------------

void TAcqzPO_HdrForm::FailOn(TTabSheet* page, TControl* control)
{
    // The page is shown first, because a control on a hidden page cannot take the focus. A null
    // page leaves the current one in front, and a null control only switches the page.
    if (page) OrderViewPage->SetActivePage(page);
    if (!control) return;
    SetActiveControl(control);
    if (control->CanFocus()) control->SetFocus();
}

// Checks the voucher fields and stops at the first that is missing, bringing it into focus. The
// accession number is copied into the order as soon as it is found, even if a later check fails. A
// disabled combo is not asked for.
bool TAcqzPO_HdrForm::CheckVoucherInformation()
{
    const std::string accession = AccessionNumberEdit->GetText();
    if (accession.empty()) {
        Inform(GetFormMessage(this, AccessionNumberMsg));
        FailOn(VoucherSheet, AccessionNumberEdit);
        return false;
    }
    order_->AccessionNumber = accession;
    if (PaymentSAPCombo->GetEnabled() && PaymentSAPCombo->GetItemIndex() < 0) {
        Inform(GetFormMessage(this, SelectPaymentSAP));
        FailOn(VoucherSheet, PaymentSAPCombo);
        return false;
    }
    if (PaymentMethodCombo->GetEnabled() && PaymentMethodCombo->GetItemIndex() < 0) {
        Inform(GetFormMessage(this, SelectPaymentMethod));
        FailOn(VoucherSheet, PaymentMethodCombo);
        return false;
    }
    return true;
}

// Goes through the lines in order and stops at the first that fails, with its message shown and
// the line focused. It also tidies group distributions on the way, so it changes the order as well
// as checking it.
bool TAcqzPO_HdrForm::CheckLines()
{
    TConnection* connection = GetConnection();
    const bool multiVolume = order_->OrderType == 5;
    const bool serial = TAcquisitionsParameters::IsSerialOrderType(order_->OrderType);
    const bool severalLocations = TAcqAllowMultipleLocationsFlag::IsSet(connection);
    const bool distribution = TAcquisitionsParameters(connection).GetDistributionMode() == 1;
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(connection);
    const IListPtr types = enriched ? enriched->GetTypes(institution_) : nullptr;
    const bool hasTypes = types && types->Count() > 0;
    for (int i = 0; i < order_->LineCount(); ++i) {
        TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        const std::string number = std::to_string(line.LineNumber);
        if (multiVolume) {
            // This check comes before the skip of unchanged lines, so it holds for every line of a
            // type 5 order. A single volume part with quantity -1 is refused, while a missing or
            // empty list passes here.
            const TXarAcqzVolumePartList* parts = line.GetVolumeParts();
            if (parts && parts->Count() == 1 && parts->GetVolumePart(0).Quantity == -1) {
                Inform(GetFormMessage(this, VolumesMissing));
                FocusLine(i);
                return false;
            }
        }
        // The remaining checks concern only lines that are new, modified or under limited update;
        // an old line that no longer meets them does not hold up a save that leaves it alone.
        if (line.ActionCode != kPOActionNew && line.ActionCode != kPOActionModified &&
            line.ActionCode != kPOActionLimitedUpdate)
            continue;
        // Both checks on the same line: a line failing both shows both.
        bool failed = false;
        if (line.Quantity == 0 && !multiVolume) {
            Inform(UnitText("NoCopies"), TMsgDlgType::mtError);
            failed = true;
        }
        if (serial && line.LocationId == -1 && !severalLocations) {
            Inform(UnitText("SpecifySubLocation"), TMsgDlgType::mtError);
            failed = true;
        }
        if (failed) {
            FocusLine(i);
            return false;
        }
        // Results 1 and 2 refuse the line, each with its own message; any other result lets it
        // pass.
        switch (order_->CheckLineAccounts(line, connection)) {
        case 1:
            Inform(GetFormMessage(this, DisabledAccounts) + number);
            FocusLine(i);
            return false;
        case 2:
            Inform(GetFormMessage(this, MissingQelData));
            FocusLine(i);
            return false;
        default:
            break;
        }
        if (distribution) {
            const TXarAcqzPOGroupDistList* groups = line.GetGroupDistribution();
            // A missing group is a question, not an error: only a yes stops the save so that a
            // group can be added. Any other answer goes on to the next check.
            if (order_->OrderType == 0 && (!groups || groups->Count() == 0)) {
                if (Ask(GetFormMessage(this, InformNoGroup) + " " + number + ".  " + GetFormMessage(this, AddGroupNow)) ==
                    mrYes) {
                    FocusLine(i);
                    return false;
                }
            }
            // Drops a distribution that is empty or belongs to an order of a type other than 0, so
            // that it does not go out with the save.
            if (order_->OrderType != 0 || !groups || groups->Count() == 0) line.SetGroupDistribution(nullptr);
        }
        if (hasTypes) {
            // The first list must hold at least one value whatever the types require. The loop
            // then looks for each required, enabled type and ends as soon as one is missing.
            bool fine = HasValues(line.GetFirstEnrichedValues());
            const bool spent = line.ReceivedQuantity > 0;
            for (IStdIteratorPtr at = types->BeginIterator(); fine && !at->IsEqual(types->EndIterator());
                 at = at->Next()) {
                const IEnrichedTypePtr type = Supports<IEnrichedType>(at->GetValue());
                if (!type || !type->IsRequired() || type->IsDisabled()) continue;
                // Lines with nothing received need the required types in the first list; in add
                // mode every checked line does. In update mode a line with ReceivedQuantity 3
                // needs them in the second list instead, unless FiscalYearExemption is set.
                if ((mode_ == pmAddOrder || !spent) && !HasType(line.GetFirstEnrichedValues(), type->GetId()))
                    fine = false;
                if (mode_ == pmUpdateOrder && spent && !line.FiscalYearExemption &&
                    !HasType(line.GetSecondEnrichedValues(), type->GetId()))
                    fine = false;
            }
            if (!fine) {
                Inform(GetFormMessage(this, EnrichedData));
                FocusLine(i);
                return false;
            }
        }
        if (severalLocations && !multiVolume) {
            const TXarAcqzMultipleLocationList* locations = line.GetMultipleLocations();
            // At least one location is needed and each must have a copy or more: entries with 2
            // and 0 copies fail at the second. With customerDatabase_ an entry needs a location
            // and an account; otherwise a ship-to, and for serial orders a location as well.
            bool fine = locations && locations->Count() > 0;
            for (int n = 0; fine && n < locations->Count(); ++n) {
                const TXarAcqzMultipleLocationRecord& entry = locations->GetLocation(n);
                if (entry.Copies < 1) fine = false;
                else if (customerDatabase_) fine = entry.LocationId != -1 && entry.AccountId != -1;
                else fine = entry.ShipToId != -1 && (!serial || entry.LocationId != -1);
            }
            if (!fine) {
                Inform(GetFormMessage(this, customerDatabase_ ? MissingQelData : MLDataMissing));
                FocusLine(i);
                return false;
            }
        }
    }
    return true;
}

// Runs the numbered checks in order and stops at the first failure, so the user sees one problem
// at a time, with its field in focus where it has one. A true result means the order may be sent;
// only then do OKBtnClick's add, renew and full update branches send it.
bool TAcqzPO_HdrForm::ValidateOrder()
{
    if (!order_) return false;
    // 1.
    if (OrderDatePicker->GetDateTime() == 0) {
        Inform(UnitText("InvalidDate"), TMsgDlgType::mtError);
        FailOn(HeaderSheet, OrderDatePicker);
        return false;
    }
    // 2.
    // A list with nothing in it (a vendor without shipping methods, no
    // print templates installed) cannot be chosen from: it does not stop
    // the save.
    const auto unselected = [](TComboBox* combo) {
        return combo->GetVisible() && combo->GetItems().GetCount() > 0 && combo->GetItemIndex() < 0;
    };
    // Only the first missing choice is reported, with the billing page ahead of the header page.
    // If ShipMethodCombo and CurrencyCombo are both empty, the window shows ShipMethodCombo, and
    // the currency comes up on the next OK.
    TComboBox* missing = nullptr;
    TTabSheet* page = nullptr;
    for (TComboBox* combo : {ShipToCombo, BillToCombo, ShipMethodCombo, BillMethodCombo})
        if (!missing && unselected(combo)) {
            missing = combo;
            page = BillingSheet;
        }
    for (TComboBox* combo : {PrintFileComboBox, CurrencyCombo})
        if (!missing && unselected(combo)) {
            missing = combo;
            page = HeaderSheet;
        }
    if (missing) {
        FailOn(page, missing);
        Inform(UnitText("IncompletePO"), TMsgDlgType::mtError);
        return false;
    }
    // 3.
    TVendorRecord* vendor = order_->GetVendorRecord();
    const bool contract = vendor && vendor->IsContract();
    const bool edifactVendor = vendor && vendor->GetEdifactVendorType() > 0;
    if (edifactVendor && CustomerAcctCombo->GetEnabled()) {
        // The billing page is brought forward even when the account turns out to be present, which
        // is why FailOn below gets no page.
        OrderViewPage->SetActivePage(BillingSheet);
        if ((ph::IsEdifactTransmission(order_->TransmissionMethod) || contract) && order_->CustomerAccountId == -1) {
            FailOn(nullptr, CustomerAcctCombo);
            Inform(contract ? GetFormMessage(this, NoCustomerAcct) : GetFormMessage(this, NeedCustomerAccount));
            return false;
        }
    }
    // 4.
    if ((rows_.empty() || order_->LineCount() == 0) && !IsContinuation()) {
        Inform(UnitText("NoLineItems"));
        return false;
    }
    // 5.
    if (IsContinuation() && order_->Description.empty() && order_->DescriptionBibId < 1) {
        Inform(UnitText("NoOrderDescription"));
        return false;
    }
    // 6.
    if (OrderStatusType() == -1) {
        Inform(UnitText("InvalidStatus"));
        return false;
    }
    // 7.
    if (contract || edifactVendor) {
        // Unlike step 3, this does not depend on the combo being enabled or on how the order is
        // transmitted: each contract or EDIFACT vendor needs a customer account, and a contract
        // also needs a fund account behind it.
        const TMessageString* refusal = nullptr;
        if (order_->CustomerAccountId == -1) refusal = SelectCustomerAccount;
        else if (contract && !FindFundAccount()) refusal = CustomerAccountNeedsFundAccount;
        if (refusal) {
            Inform(GetFormMessage(this, refusal));
            // Enabled before FailOn, since a disabled control cannot take the focus and the user
            // could not choose an account in it.
            CustomerAcctCombo->SetEnabled(true);
            FailOn(BillingSheet, CustomerAcctCombo);
            return false;
        }
    } else if (customerDatabase_ && (order_->AutoProcessCode == 3 || order_->AutoProcessCode == 4)) {
        if (!CheckVoucherInformation()) return false;
    }
    // 8.
    return order_->LineCount() == 0 || CheckLines();
}

// --- the modify request ------------------------------------------------------

void TAcqzPO_HdrForm::SendModifyRequest(bool override)
{
    TConnection* connection = GetConnection();
    if (!connection || !order_) return;
    const std::string prefix = mode_ == pmDeleteOrder ? "Delete Order: " : unlocking_ ? "Unlock Order: " : "Send Order: ";
    // A new order the lost save had stored is not added again.
    if (!unlocking_ && StoredBeforeLoss()) {
        // The server already has the order, so this branch does what ModifyReply does after a
        // plain add: it reports the number, remembers the choices and follows up, with no request
        // sent.
        saveLost_ = false;
        Inform(UnitText("POAdded") + " " + GetOrderNumber());
        RememberSaveDefaults();
        FollowUp();
        return;
    }
    std::unique_ptr<TXarMessage> reply;
    try {
        TXarAcqzModifyPORequest request(connection);
        // An unlock carries the id of the order that was locked, in every
        // mode (a renewed order's number may carry a prefix).
        request.SetOrderId(order_->OrderId);
        request.SetConfirmed(override);
        request.SetDeletionReason(deletionReason_);
        // Taken from the edit on every request, because CheckVoucherInformation copies it only for
        // some orders.
        order_->AccessionNumber = AccessionNumberEdit->GetText();
        if (unlocking_) {
            request.SetAction(kModifyOrderUnlock);
        } else {
            int32_t action = kModifyOrderUpdate;
            switch (mode_) {
            case pmDeleteOrder:
                action = kModifyOrderDelete;
                break;
            case pmCancelOrder:
                action = kModifyOrderCancel;
                break;
            case pmAddOrder:
                action = kModifyOrderAdd;
                break;
            case pmRenewOrder:
                action = kModifyOrderRenew;
                break;
            case pmViewOrder:
                // A viewed order goes out as a viewed update when its notes or lines changed;
                // without such a change the action stays the plain update set above.
                if (lineChanged_ || notesChanged_) action = kModifyOrderViewedUpdate;
                break;
            default:
                break;
            }
            request.SetAction(action);
            // A deletion goes out with the order's id and reason only; the other actions carry the
            // whole order.
            if (mode_ != pmDeleteOrder) request.SetOrder(order_.get());
        }
        if (mode_ == pmCancelOrder) {
            // Worked out before the send, because ModifyReply reads it while SendRequest's reply
            // is being handled. Deleted lines and those of status type 6 or 7 do not count: lines
            // of types 7 and 4, neither deleted, leave it true, and the user gets the CanceledLine
            // message instead of POCancelled.
            linesRemainActive_ = false;
            for (int i = 0; i < order_->LineCount(); ++i) {
                const TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
                // The status list, when there is one, decides the type by the line's StatusId; the
                // type kept in the line is only the fallback.
                const int32_t type = statuses_ ? statuses_->FindStatus(line.StatusId).StatusType : line.StatusType;
                if (line.ActionCode != kPOActionDeleted && type != 6 && type != 7) linesRemainActive_ = true;
            }
        }
        reply = connection->SendRequest(request);
    } catch (const std::exception& e) {
        // The window, its mode and its order stay as they are, so the user can try again.
        Inform(prefix + std::string(e.what()), TMsgDlgType::mtError);
        return;
    }
    // A failed exchange is this window's to tell: the connection's loss goes
    // round the windows on its own.
    if (!SaveFailed(reply.get(), prefix) && reply) DispatchAPIMessage(this, *reply);
}

void TAcqzPO_HdrForm::UnlockOrder()
{
    // A negative id means the order was never stored, so there is no lock to give back.
    if (!GetConnection() || !order_ || order_->OrderId < 0) return;
    // While this is set, the request carries the unlock action without the order, ModifyReply
    // ignores the answer, and a lost exchange does not mark the save as lost. It must be cleared
    // again, or the next save would go out as an unlock.
    unlocking_ = true;
    SendModifyRequest(false);
    unlocking_ = false;
}

void TAcqzPO_HdrForm::ResendWithOrderNumber(const std::string& number)
{
    if (!order_) return;
    // Undoes the disabling done by ModifyReply on condition 3101, when the window asked for
    // another number.
    SetEnabled(true);
    const std::string prefix = OrderIdPrefixLabel->GetCaption();
    OrderIdEdit->SetText(number);
    // The prefix is joined only if the order has one and its label shows it; otherwise the number
    // stands alone. It must be set before the send, which takes the order as it is.
    order_->OrderNumber = order_->PrefixId != -1 && !prefix.empty() ? JoinOrderNumber(prefix, number) : number;
    SendModifyRequest(false);
}

void TAcqzPO_HdrForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        ModifyReply(*added);
        return;
    }
    if (auto* sent = dynamic_cast<TXarSendOrdersResponse*>(&pdu)) {
        SendReply(*sent);
        return;
    }
    // Only the replies to a modify request and to a send are expected here; anything else is
    // treated as invalid data.
    throw EXarInvalidData("TAcqzPO_HdrForm: Invalid data received.");
}

void TAcqzPO_HdrForm::ShowDiagnostic(TXarAddResponse& reply)
{
    // Condition 17003 with a list shows the accounts concerned, otherwise the text is shown. The
    // answer to the list is not used, since the save has already succeeded.
    if (reply.GetDiagnosticCondition() == 17003 && reply.HasEncumberExpendList())
        ShowEncumbranceFailures(reply.GetEncumberExpendList(), false);
    else
        Inform(reply.GetDiagnosticText());
}

// Handles the answer to a save. Success reports by mode, remembers the choices and goes on to
// FollowUp; a refusal keeps the window and its order and, for some conditions, offers a way on:
// another number, a confirmed resend, deleting an item or closing.
void TAcqzPO_HdrForm::ModifyReply(TXarAddResponse& reply)
{
    if (unlocking_) return;
    TConnection* connection = GetConnection();
    if (reply.Succeeded()) {
        saveLost_ = false;
        // The number as the server wrote it: the ui layer shows "&" as it is.
        const std::string number = reply.GetText();
        const auto joined = [&number](const std::string& text) { return text + " " + number; };
        switch (mode_) {
        case pmAddOrder:
            if (reply.HasDiagnostic()) {
                // A save can succeed and still carry a diagnostic, which then takes the place of
                // the usual message and, in add mode, of the receipt question.
                ShowDiagnostic(reply);
            } else if (order_->AutoProcessCode >= 1 && order_->AutoProcessCode <= 3) {
                if (Ask(joined(UnitText("POAdded")) + " " + GetFormMessage(this, PrintReceipt)) == mrYes)
                    GetOrderWindowLinks().OpenReceipts(connection, number, 4);
            } else {
                Inform(joined(UnitText("POAdded")));
            }
            break;
        case pmViewOrder:
        case pmUpdateOrder:
            if (reply.HasDiagnostic()) ShowDiagnostic(reply);
            else Inform(joined(UnitText("POSaved")));
            break;
        case pmDeleteOrder:
            Inform(joined(UnitText("PODeleted")));
            break;
        case pmRenewOrder:
            if (reply.HasDiagnostic()) ShowDiagnostic(reply);
            else Inform(joined(UnitText("PORenewed")));
            break;
        case pmCancelOrder:
            Inform(linesRemainActive_ ? GetFormMessage(this, CanceledLine) : joined(UnitText("POCancelled")));
            break;
        default:
            break;
        }
        RememberSaveDefaults();
        // The search runs only if the earlier conditions hold. When it finds a voucher it opens
        // the pay list and closes this window, so FollowUp must not run as well. The id comes from
        // the reply, since a new order has no stored id of its own yet.
        if (customerDatabase_ && order_->AutoProcessCode == 4 && TQelAllowVoucherCreditsFlag::IsSet() &&
            SearchOrderPayments(reply.GetNewId()))
            return;
        FollowUp();
        return;
    }
    // A refusal without a diagnostic says so; the window stays as it was.
    if (!reply.HasDiagnostic()) {
        Inform(reply.GetDiagnosticText(), TMsgDlgType::mtError);
        return;
    }
    const int condition = reply.GetDiagnosticCondition();
    switch (condition) {
    case 3101: {
        // The window is disabled while the number form is up, so the order cannot be changed or
        // sent twice; ResendWithOrderNumber enables it again.
        auto* window = ui::Create<TAcqzPOIdRequestForm>(this);
        window->SetConnection(connection);
        window->PrefixId = order_->PrefixId;
        window->SetServerMessage(reply.GetDiagnosticText());
        SetEnabled(false);
        window->Show();
        break;
    }
    case 3209:
    case 3216:
    case 3217:
    case 3218:
    case 18001:
        // Without a list there is nothing to choose from: the text says why.
        if (!reply.HasEncumberExpendList()) {
            Inform(reply.GetDiagnosticText(), TMsgDlgType::mtError);
            break;
        }
        // A yes sends the same order again with the confirmation set, and that reply is handled by
        // a nested call of this method before the outer one returns.
        if (ShowEncumbranceFailures(reply.GetEncumberExpendList(), condition == 18001) == mrYes)
            SendModifyRequest(true);
        break;
    case 3264:
        Inform(reply.GetDiagnosticText(), TMsgDlgType::mtError);
        DeleteItemBtn->SetEnabled(true);
        break;
    case 3309:
        Inform(reply.GetDiagnosticText(), TMsgDlgType::mtError);
        // The flag must be set before CancelBtnClick, which in update mode then unlocks and closes
        // without offering the refused save again.
        closeWithoutQuestion_ = true;
        CancelBtnClick();
        break;
    default:  // 3255, 3262, 3307, 5502 and the rest
        Inform(reply.GetDiagnosticText(), TMsgDlgType::mtError);
        break;
    }
}

// Looks for a voucher of the order and opens the pay list on the first one found. True means this
// window has been closed and the caller must stop; false means nothing was opened and the normal
// follow-up goes on, also when the search failed.
bool TAcqzPO_HdrForm::SearchOrderPayments(int32_t orderId)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVouchersDatabase, 1,
                                                        kUsePaymentOrder, std::to_string(orderId));
    search->GetSearchRequest().SetString(5, kVoucherSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kVoucherSyntax);
    search->Execute();
    if (search->Failed() || search->GetResultCount() < 1) return false;
    const auto* voucher = dynamic_cast<const TXarRecAcqzVoucher*>(search->FindRecord(1));
    if (!voucher) return false;
    // The voucher stays with its search; the pay list takes a copy.
    GetOrderWindowLinks().OpenCustomerPayList(connection, *voucher);
    CloseNow();
    return true;
}

// --- what follows a save -------------------------------------------------------

void TAcqzPO_HdrForm::OpenReceipts()
{
    GetOrderWindowLinks().OpenReceipts(GetConnection(), GetOrderNumber(), requestedMode_ == 1 ? 1 : 0);
    CloseNow();
}

void TAcqzPO_HdrForm::OpenInvoices()
{
    GetOrderWindowLinks().OpenInvoices(GetConnection(), GetOrderNumber());
    CloseNow();
}

// Carries out the checked "When Saving..." choice. For receipts and invoices, status type 5 goes
// straight there, type 4 sends the order first unless it was only viewed, and any other type gets
// a message and closes. The type is read from the order as it now stands.
void TAcqzPO_HdrForm::FollowUp()
{
    TConnection* connection = GetConnection();
    IOrderWindowLinks& links = GetOrderWindowLinks();
    const int32_t type = OrderStatusType();
    if (ReceiptsRadio->GetChecked()) {
        if (type == 5) {
            OpenReceipts();
        } else if (type != 4 || mode_ == pmViewOrder) {
            MessageDlg(UnitText("CannotProceed"), TMsgDlgType::mtConfirmation, mbOK);
            CloseNow();
        } else {
            SendOrder();
        }
    } else if (TransmitRadio->GetChecked()) {
        if (type != 4) {
            MessageDlg(UnitText("NotApproved"), TMsgDlgType::mtConfirmation, mbOK);
            CloseNow();
        } else if (mode_ == pmDeleteOrder) {
            CloseNow();
        } else {
            SendOrder();
        }
    } else if (RepeatRadio->GetChecked()) {
        Hide();
        // The next order is asked for in the same mode, except that a view with limited update
        // counts as an update.
        links.OpenOrderRequest(connection, mode_ == pmViewOrder && limitedUpdate_ ? int{pmUpdateOrder} : int{mode_});
        CloseNow();
    } else if (InvoicesRadio->GetChecked()) {
        if (type == 5) {
            OpenInvoices();
        } else if (type != 4 || mode_ == pmViewOrder) {
            MessageDlg(UnitText("CannotProceed"), TMsgDlgType::mtConfirmation, mbOK);
            CloseNow();
        } else {
            // Tells AfterSend to open the invoices once the order has gone; without it the
            // receipts would open.
            proceedToInvoices_ = true;
            SendOrder();
        }
    } else if (ContinueRadio->GetChecked()) {
        if (mode_ == pmCancelOrder) UnlockOrder();
        uint8_t mode = mode_;
        // An added order is now stored, so it is fetched back by its number to be updated, not
        // added a second time.
        if (mode_ == pmAddOrder) {
            copiedOrder_ = false;
            mode = pmUpdateOrder;
        }
        links.RetrieveOrder(connection, GetOrderNumber(), mode);
    } else {
        CloseNow();
    }
}

// --- sending the order ---------------------------------------------------------

void TAcqzPO_HdrForm::SendOrder()
{
    TConnection* connection = GetConnection();
    if (!connection || !order_) return;
    std::unique_ptr<TXarMessage> reply;
    try {
        TXarSendOrdersRequest request(connection);
        request.SelectOrder(0, -1, GetOrderNumber());
        reply = connection->SendRequest(request);
    } catch (const std::exception& e) {
        Inform(ExceptionText(e), TMsgDlgType::mtError);
        return;
    }
    // The order itself is saved: only its sending failed.
    if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
        Inform("Send Order: " + error->GetText(), TMsgDlgType::mtError);
        return;
    }
    if (reply) DispatchAPIMessage(this, *reply);
}

void TAcqzPO_HdrForm::AfterSend()
{
    if (proceedToInvoices_)
        OpenInvoices();
    else
        OpenReceipts();
}

// After a successful send the window waits, disabled, for the summary, and its callbacks decide
// how it goes on. With Transmit the order is fetched again for updating; otherwise AfterSend opens
// receipts or invoices.
void TAcqzPO_HdrForm::SendReply(TXarSendOrdersResponse& reply)
{
    TConnection* connection = GetConnection();
    if (reply.Succeeded()) {
        SetEnabled(false);
        // The choice and the number are copied now because the callbacks run from the summary and
        // must use the values that held when the order was sent.
        const bool reopen = TransmitRadio->GetChecked();
        const std::string number = GetOrderNumber();
        TSendSummaryCallbacks callbacks;
        callbacks.Succeeded = [this, reopen, connection, number] {
            SetEnabled(true);
            if (!reopen) {
                AfterSend();
                return;
            }
            Hide();
            awaitingReopen_ = true;
            GetOrderWindowLinks().RetrieveOrder(connection, number, pmUpdateOrder);
            mode_ = pmUpdateOrder;
        };
        // Closing the summary closes this window too, but only where the order is not to be
        // reopened; with Transmit no Closed callback is set.
        if (!reopen)
            callbacks.Closed = [this] {
                SetEnabled(true);
                CloseNow();
            };
        GetOrderWindowLinks().ShowSendSummary(connection, reply, std::move(callbacks));
        return;
    }
    // The order went earlier: what follows a send goes on without the summary.
    if (reply.HasDiagnostic() && reply.GetDiagnosticCondition() == 3207) {
        AfterSend();
        return;
    }
    Inform(reply.GetDiagnosticMessage(), TMsgDlgType::mtError);
    // The order is already stored and only its sending was refused, so from here OK and Cancel
    // just close the window, with no second save and no question.
    mode_ = pmClosing;
}

}  // namespace halvex
