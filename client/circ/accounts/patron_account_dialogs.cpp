/*
 * Runs the payment, fee adjustment and reason windows for the Account page and turns what the user
 * settled there into a TAccountPaymentResult. The payment and adjustment windows are created,
 * given their inputs, shown modally, read after mrOk and then freed, so the result holds what has
 * to outlive them. The deposit windows are opened without any answer being read back here.
 * InstallPatronAccountDialogs puts these dialogs and the session payment in place, and
 * RemovePatronAccountDialogs takes them out again.
 */
#include "client/circ/accounts/patron_account_dialogs.h"

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/deposit_account_form.h"
#include "client/circ/accounts/fine_wiz_dlg.h"
#include "client/circ/accounts/octopus_payment_utils.h"
#include "client/circ/accounts/session_payment_form.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/shell/window_registry.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

// Must run while the dialog still exists, because it reads the window's controls and fields
// directly. TakePayment here and Pay in the session window call it between ShowModal and Free.
void ReadPaymentResult(TCircPatPayDlg& dialog, TAccountPaymentResult& result)
{
    result.Method = dialog.GetPaymentMethod();
    // 0 for the item choice, 1 for the category choice, 2 when neither button is checked.
    result.Scope = dialog.ItemRadio->GetChecked() ? 0 : dialog.CategRadio->GetChecked() ? 1 : 2;
    result.BalanceDueCents = dialog.PayableTotal;
    result.TenderedCents = dialog.Tendered;
    result.ChangeCents = dialog.ChangeDue;
    result.NewBalanceCents = dialog.NewBalance;
    // For other payment methods the card fields and the receipt body stay as the caller
    // initialised them.
    if (result.Method == TCircPatPayDlg::OctopusMethod) {
        const TOctopusAnswer& answer = dialog.Octopus;
        result.CardDeviceId = answer.DeviceId;
        result.CardReceiptNumber = answer.ReceiptNumber;
        result.CardBalance = answer.CardBalance;
        result.CardAmount = answer.DeductedAmount;
        int64_t card = 0;
        // A convertible number is rewritten as plain decimal, which Pay in the session window can
        // parse whole; otherwise the terminal's own text is kept, and the receipt data carries the
        // same text.
        result.CardNumber = TOctopusPaymentUtils::ConvertCardNumber(answer.CardNumber, card) ? std::to_string(card)
                                                                                             : answer.CardNumber;
        TOctopusReceiptData data;
        data.ReceiptNumber = answer.ReceiptNumber;
        data.TransactionDate = answer.TransactionDate;
        data.LibraryCardNumber = dialog.PatronBarcode;
        data.PatronId = dialog.PatronId;
        data.OverdueAmount = answer.OverdueAmount;
        data.RequestFeeAmount = answer.RequestFeeAmount;
        data.ReplacementCardAmount = answer.ReplacementCardAmount;
        data.MiscFeeAmount = answer.MiscFeeAmount;
        data.DeductedAmount = answer.DeductedAmount;
        data.CardBalance = answer.CardBalance;
        data.DeviceId = answer.DeviceId;
        data.CardNumber = result.CardNumber;
        data.Messages = answer.Messages;
        TOctopusPaymentUtils::BuildReceipt(result.CardReceiptBody, data);
    }
}

// The dialog works on the caller's request and record through plain pointers, so both must live
// until it closes. After a cancel the result is left untouched.
bool TPatronAccountDialogs::TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord& record,
                                        const std::string& caption, int64_t payableCents,
                                        TAccountPaymentResult& result)
{
    auto* dialog = new TCircPatPayDlg(&Application(), &request);
    dialog->SetCaption(caption);
    dialog->Record = &record;
    dialog->PatronBarcode = record.GetPatronBarcode();
    dialog->PatronId = record.GetPatronId();
    dialog->PayableTotal = payableCents;
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) ReadPaymentResult(*dialog, result);
    TComponent::Free(dialog);
    return ok;
}

bool TPatronAccountDialogs::AdjustFees(TXarPatAcctRequest& request, int64_t payableCents, bool restricted,
                                       const std::string& caption, const std::string& categoryLabel,
                                       TAccountPaymentResult& result)
{
    auto* wizard = new TCircFineWizDlg(&Application(), &request);
    wizard->SetCaption(caption);
    wizard->CurrentCategoryLabel->SetCaption(categoryLabel);
    wizard->PayableTotal = payableCents;
    wizard->NoPaymentMode = restricted;
    const bool ok = wizard->ShowModal() == mrOk;
    if (ok) {
        // Operation tells a payment from an adjustment. For an adjustment Method is not written,
        // so AcceptPayment has to be looked at first.
        result.AcceptPayment = wizard->Operation == TCircFineWizDlg::opPayment;
        if (result.AcceptPayment) result.Method = wizard->GetPaymentMethod();
        result.Scope = wizard->Scope;
        result.BalanceDueCents = wizard->AmountDue;
        result.TenderedCents = wizard->Tendered;
        result.ChangeCents = wizard->ChangeDue;
        result.NewBalanceCents = wizard->NewBalance;
    }
    TComponent::Free(wizard);
    return ok;
}

bool TPatronAccountDialogs::AskReason(TXarPatAcctRequest& request)
{
    // Starts as true, so a handler that leaves the flag alone lets the command go on.
    bool proceed = true;
    TAcctAdjustReasonHandler::AskReason(request, proceed);
    return proceed;
}

namespace {

// The patron's window as the deposit window's display: reloaded by its
// Refresh button.
class TPatronInfoDepositDisplay : public IDepositAccountDisplay {
public:
    // Keeps a reference without owning it: the patron's window has to outlive this display.
    explicit TPatronInfoDepositDisplay(TCircPatInfoForm& form) : form_(form) {}
    void Refresh() override { form_.RefreshButtonClick(nullptr); }

private:
    TCircPatInfoForm& form_;
};

}  // namespace

void TPatronAccountDialogs::ShowDepositAccount(TConnection* connection, const std::string& patronName, int patronId,
                                               TCircPatInfoForm& display)
{
    ShowDepositAccountWindow(patronName, patronId, std::make_shared<TPatronInfoDepositDisplay>(display),
                             &Application(), connection, &display);
}

void TPatronAccountDialogs::SearchDepositAccounts(TConnection* connection, const std::string& patronBarcode)
{
    TWindowRequest request;
    request.ClassName = "TDepositAccountSearchForm";
    request.Pattern = 'N';
    request.Connection = connection;
    request.Marks = {patronBarcode};
    OpenModuleWindow(request);
}

void InstallPatronAccountDialogs()
{
    SetPatronAccountDialogs(std::make_shared<TPatronAccountDialogs>());
    SetSessionPayment(std::make_shared<TSessionPayment>());
}

void RemovePatronAccountDialogs()
{
    // The cast succeeds only for this program's own class, so an implementation that was put in
    // its place later stays installed. An empty slot fails the cast as well.
    if (std::dynamic_pointer_cast<TPatronAccountDialogs>(GetPatronAccountDialogs())) SetPatronAccountDialogs(nullptr);
    if (std::dynamic_pointer_cast<TSessionPayment>(GetSessionPayment())) SetSessionPayment(nullptr);
}

}  // namespace halvex
