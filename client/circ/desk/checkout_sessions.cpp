// "Check Out/Renew": the renew session and group windows, each a check-out
// window of its own opened from the patron's.

#include "client/circ/desk/checkout_form.h"

#include <algorithm>

#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/desk/renew_group_scan.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/print_options.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

// ------------------------------------------------------------------ Group and renew session windows

std::function<void(TCircCkOutForm& child)>& TCircCkOutForm::OnChildWindow()
{
    // Empty until someone assigns to it, and an empty function tests false, which is why both
    // openers check it before calling. They call it once the child is filled and before ShowModal
    // blocks.
    static std::function<void(TCircCkOutForm&)> hook;
    return hook;
}

// Turns a plain reference back into the shared pointer that already owns the object, by comparing
// addresses, so that no second owner is ever made. A reply held by neither linkReplyPtr_ nor
// items_ gives nullptr.
TCircCkOutForm::TResponsePtr TCircCkOutForm::SharedReply(const TXarCkOutResponse& reply) const
{
    if (linkReplyPtr_.get() == &reply) return linkReplyPtr_;
    for (const TResponsePtr& item : items_)
        if (item.get() == &reply) return item;
    return nullptr;
}

// Reshapes a bound check-out window for renewals by hiding what describes a single patron, since
// SessionCheckOutItem looks the patron up anew for each item scanned.
void TCircCkOutForm::MakeRenewSession()
{
    renewSession_ = true;
    PatronLimitsTab->SetTabVisible(false);
    PatronInformationHeader->Hide();
    InfoGroup->Hide();
    // Type 2 is not carried into a session: it falls back to 0 before the radio is hidden.
    if (checkOutType_ == 2) SetCheckOutType(0);
    FixedRadio->Hide();
    NextPageMenuItem->SetVisible(false);
    PreviousPageMenuItem->SetVisible(false);
    // The separator that follows them.
    const int next = PageMenu->GetItems()->IndexOf(PreviousPageMenuItem) + 1;
    if (next > 0 && next < PageMenu->GetItems()->GetCount()) PageMenu->GetItems()->GetItem(next)->SetVisible(false);
    // The card and the counts are gone; the list takes their place below
    // the type group.
    const int listTop = std::max(CkOutTypeGroup->GetTop() + CkOutTypeGroup->GetHeight(),
                                 ReceiptsGroupBox->GetTop() + ReceiptsGroupBox->GetHeight()) + 6;
    // The bottom edge stays where it was and only the top moves: a list at top 200 with height 300
    // and a listTop of 120 gets height 380, still ending at 500.
    ItemsListView->SetBounds(ItemsListView->GetLeft(), listTop, ItemsListView->GetWidth(),
                             ItemsListView->GetTop() + ItemsListView->GetHeight() - listTop);
    PaySessionButton->SetVisible(payDesigned_);
    QuitButton->SetVisible(quitDesigned_);
    SetCaption(FormText("RenewSessionCaption", RenewSessionCaption));
    SetHelpContext(2381);
    RememberCheckoutTypeCheckbox->SetHelpContext(2388);
    PrintReceiptCheckBox->SetHelpContext(2384);
    PerItemRadio->SetHelpContext(2385);
    AfterAllCheckoutsRadio->SetHelpContext(2386);
    PrintReceiptsButton->SetHelpContext(2387);
}

// Reshapes a bound check-out window for one item group. The patron card is filled from the
// opener's captions and record instead of a new search, so it shows the figures the opener had at
// that moment.
void TCircCkOutForm::MakeGroupWindow(const TMARCRec* patronRecord, const std::string& patronBarcode,
                                     TDateTime selectedTime, TDateTime selectedDate, int checkOutType,
                                     const std::string& limit, const std::string& category, const std::string& billed,
                                     const std::string& overdue, const std::string& requested,
                                     const std::string& fines)
{
    groupWindow_ = true;
    // A copy of its own, so this window does not depend on the opener's record; without a record
    // the pointer stays empty.
    patronRecord_ = patronRecord ? patronRecord->Clone() : TPartialPtr<TMARCRec>();
    patronBarcode_ = patronBarcode;
    LimitData->SetCaption(limit);
    CategoryData->SetCaption(category);
    CategoryData->SetHint(category);
    BilledData->SetCaption(billed);
    OverdueData->SetCaption(overdue);
    RequestedData->SetCaption(requested);
    FinesData->SetCaption(fines);
    ShowPatronCard();
    SetCheckOutType(checkOutType);
    // Only type 3 uses the chosen date and time; for the other types OpenGroupWindow passes 0 and
    // the values are ignored.
    if (checkOutType == 3) {
        DateEdit->SetDateTime(selectedDate);
        TimeEdit->SetDateTime(selectedTime);
    }
    PaySessionButton->Hide();
    ShowGroupButton->SetVisible(showGroupDesigned_);
    PrintReceiptsButton->Hide();
    QuitButton->SetVisible(quitDesigned_);
    QuitButton->SetCaption(FormText("CancelCaption", CancelCaption));
    // Escape leaves by it too (asking first while items are missing).
    QuitButton->SetCancel(true);
    SetCaption(FormText("GroupCheckoutRenewCaption", GroupCheckoutRenewCaption));
    groupEntered_.clear();
    // Collected for the opener; the stored choices stay as they are.
    suppressSortStore_ = true;
    // Receipts of a group are gathered for the opener, so per item gives way to after all. The
    // option is then written back as per item, which keeps the forced switch from becoming the
    // operator's setting.
    if (PerItemRadio->GetChecked()) {
        AfterAllCheckoutsRadio->SetChecked(true);
        TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptPerItem);
    }
    ByPatronReceiptItemRadio->SetChecked(true);
    suppressSortStore_ = false;
    for (TRadioButton* radio :
         {PerItemRadio, AfterAllCheckoutsRadio, ByDueDateReceiptItemRadio, ByPatronReceiptItemRadio})
        radio->SetEnabled(false);
}

// Moves a renewal into a modal session window that starts with the item just lent. The child must
// be bound and reshaped before the reply is added to its list.
void TCircCkOutForm::OpenRenewSessionWindow(const TResponsePtr& reply)
{
    ItemNumEdit->SetText("");
    auto* session = Create<TCircCkOutForm>(&Application());
    session->Bind(Connection);
    session->MakeRenewSession();
    session->patronBarcode_ = patronBarcode_;
    AddCheckedOutItem(*session, reply, false);
    // One entry for each item lent, without a check for duplicates: a patron who renews two items
    // in a row is listed twice when the list goes to the payment window.
    session->sessionPatrons_.push_back(patronBarcode_);
    session->fcaQueue_ = fcaQueue_;
    ++session->enteredCount_;
    if (OnChildWindow()) OnChildWindow()(*session);
    session->ShowModal();
    session->Release();
}

// Runs the group window modally, then takes over what it lent: replies first, then receipts. The
// group is released last because both are read from it after it closes.
void TCircCkOutForm::OpenGroupWindow(const TResponsePtr& reply, const std::vector<std::string>& groupItems)
{
    auto* group = Create<TCircCkOutForm>(&Application());
    group->Bind(Connection);
    const bool selected = checkOutType_ == 3;
    group->MakeGroupWindow(patronRecord_.get(), patronBarcode_, selected ? TimeEdit->GetTime() : 0,
                           selected ? DateEdit->GetDate() : 0, checkOutType_, LimitData->GetCaption(),
                           CategoryData->GetCaption(), BilledData->GetCaption(), OverdueData->GetCaption(),
                           RequestedData->GetCaption(), FinesData->GetCaption());
    group->requestedPatronId_ = requestedPatronId_;
    // The patron's transaction goes on there: a block overridden here stays overridden.
    group->transactionRef_ = transactionRef_;
    group->patronIdKind_ = patronIdKind_;
    AddCheckedOutItem(*group, reply, false);
    group->groupItems_ = groupItems;
    group->fcaQueue_ = fcaQueue_;
    ++group->enteredCount_;
    groupOffer_ = false;
    if (OnChildWindow()) OnChildWindow()(*group);
    group->ShowModal();
    // What the group lent is this patron's too: its rows join this list
    // (their receipts come with the group's buffer below).
    for (const TResponsePtr& lent : group->items_) {
        // Empty entries, failed replies and replies without text 1 make no row here.
        if (!lent || !lent->IsSuccess() || lent->GetText(1).empty()) continue;
        items_.push_back(lent);
        ItemsListView->SetEnabled(true);
        if (combiner_) combiner_->Combine(*lent);
        ShowCategoryLimit(*lent);
    }
    if (const int count = ItemsListView->GetItems().GetCount(); count > 0) {
        ItemsListView->SetSelected(ItemsListView->GetItems().GetItem(count - 1));
        ItemsListView->GetItems().GetItem(count - 1)->MakeVisible();
    }
    // The replies are shared: the group window's going leaves nothing of
    // this window's dangling.
    receipts_->AppendBuffer(*group->groupReceipts_);
    if (receipts_->GetLineCount() > 0 && PrintReceiptCheckBox->GetChecked()) PrintReceiptsButton->SetEnabled(true);
    group->Release();
}

// The scanned item names the patron: the search by item barcode must succeed before CheckOutItem
// runs, and a failed one clears the field for the next scan.
void TCircCkOutForm::SessionCheckOutItem()
{
    if (!Connection) return;
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, barcode,
                                                      kUseItemBarcode, kCircCkOutPatSyntax, false);
    search->Execute();
    if (!HandlePatronSearch(*search, 0)) {
        // CheckOutItem is not reached on this path, so the failed renewal is reported here while
        // fcaActive_ is set.
        if (fcaActive_) TFCAUtils::WriteResult(TFCAUtils::Renewal, barcode, true, *fcaQueue_, false, fcaFolder_);
        ItemNumEdit->SetText("");
        return;
    }
    // Only a successful check-out adds its patron to the session's payment list.
    if (CheckOutItem()) sessionPatrons_.push_back(patronBarcode_);
}

// Collects scans until the whole group is present and only then lends anything. Foreign and
// repeated barcodes are refused with a message and leave the collected ones untouched.
void TCircCkOutForm::GroupCheckOutItem()
{
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    const TGroupScan scan = EnterGroupItem(groupItems_, groupEntered_, barcode);
    if (scan == TGroupScan::NotInGroup || scan == TGroupScan::AlreadyEntered) {
        MessageDlg(scan == TGroupScan::NotInGroup
                       ? FormText("NonGroupedItemMessage", NonGroupedItemMessage)
                       : FormText("GroupedItemAlreadyEnteredMessage", GroupedItemAlreadyEnteredMessage),
                   TMsgDlgType::mtError, mbOK);
        ItemNumEdit->SetText("");
        return;
    }
    // Nothing is sent yet: the row shows just the barcode, with no reply behind it.
    if (scan == TGroupScan::Entered) {
        TListItem* row = ItemsListView->GetItems().Add();
        row->SetCaption(barcode);
        ItemNumEdit->SetText("");
        SetEnabled(true);
        if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
        ++enteredCount_;
        return;
    }
    // All present: each in the server's order until one fails, or the
    // operator cancels the first.
    ItemsListView->GetItems().Clear();
    // Emptied together with the rows, so the batch starts from nothing and the opener later reads
    // only replies added from here on.
    items_.clear();
    stopGroupBatch_ = false;
    for (size_t i = 0; i < groupItems_.size(); ++i) {
        const bool ok = CheckOutItem(groupItems_[i]);
        // A stop request counts for the first item only; after that just a failure ends the batch.
        // If the second of three items fails, the first stays lent and the third is not tried.
        const bool stop = !ok || (i == 0 && stopGroupBatch_);
        stopGroupBatch_ = false;
        if (stop) break;
    }
    // Locked whether the batch finished or broke off, so a further scan cannot start it again.
    ItemNumEdit->SetEnabled(false);
}

void TCircCkOutForm::PaySessionButtonClick(TObject*)
{
    // Without an installed payment service the session simply closes; the modal result ends the
    // opener's ShowModal in both cases.
    if (auto payment = GetSessionPayment()) payment->ShowSessionPayment(sessionPatrons_);
    SetModalResult(static_cast<TModalResult>(1));
}

void TCircCkOutForm::ShowGroupButtonClick(TObject*)
{
    // The first barcode stands for the whole group, and front() on an empty list would be
    // undefined.
    if (groupItems_.empty()) return;
    if (auto manager = GetShowGroupManager()) manager->ShowItemGroup(groupItems_.front());
}

}  // namespace halvex
