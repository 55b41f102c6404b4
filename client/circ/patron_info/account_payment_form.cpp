/*
 * Shows a modal window for a cash payment and writes the outcome into the account request and the
 * result. TakePayment works out the amount due, runs the form, reads the typed amount back and
 * splits it into the part paid and the change. GetTenderedCents is the one reading of the edit:
 * OKButtonClick uses it to refuse bad input and TakePayment to get the figure. Amounts are whole
 * cents throughout, and decimal text appears only in the window.
 */
#include "client/circ/patron_info/account_payment_form.h"

#include <algorithm>
#include <climits>

#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kCashPayment = 1;
constexpr const char* kSection = "TAccountPaymentForm";

}  // namespace

TAccountPaymentForm::TAccountPaymentForm(TComponent* owner, const std::string& caption, int64_t dueCents)
    : THalvexForm(owner)
{
    SetName("AccountPaymentForm");
    SetCaption(caption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    DueLabel = new TLabel(this);
    DueLabel->SetName("DueLabel");
    DueLabel->SetCaption(patinfo_texts::UnitOrDefault(kSection, "AmountDue", "Amount Due:"));
    DueValue = new TLabel(this);
    DueValue->SetName("DueValue");
    // The 2 is the number of decimals: 1250 cents stand for 12.50.
    DueValue->SetCaption(FormatCurrencyAmount(TDecimalAmount{dueCents, 2}));
    TenderedLabel = new TLabel(this);
    TenderedLabel->SetName("TenderedLabel");
    TenderedLabel->SetCaption(patinfo_texts::UnitOrDefault(kSection, "AmountTendered", "Amount &Tendered:"));
    TenderedEdit = new TEdit(this);
    TenderedEdit->SetName("TenderedEdit");
    TenderedEdit->SetText("");
    TenderedLabel->SetFocusControl(TenderedEdit);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    // OK gets no modal result of its own, unlike Cancel, because OKButtonClick must be able to
    // keep the window open.
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    auto& due = column.AddRow();
    due.Add(DueLabel);
    due.Add(DueValue);
    auto& tendered = column.AddRow();
    tendered.Add(TenderedLabel);
    tendered.Add(TenderedEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(TenderedEdit);
}

int64_t TAccountPaymentForm::GetTenderedCents() const
{
    try {
        // Rescaling to two decimals makes Digits the number of cents: "12.5" is 125 with one
        // decimal and becomes 1250. Zero, a negative amount and anything above 2147483647 cents
        // give -1.
        const TDecimalAmount amount = TDecimalAmount::Parse(TStringWizard::TrimSpaces(TenderedEdit->GetText())).Rescaled(2);
        // The wire carries whole cents as a 32-bit integer.
        return amount.Digits > 0 && amount.Digits <= INT32_MAX ? amount.Digits : -1;
    } catch (const std::exception&) {
        // Text that Parse rejects with an exception ends up the same as an amount out of range.
        return -1;
    }
}

void TAccountPaymentForm::OKButtonClick()
{
    if (GetTenderedCents() < 0) {
        MessageDlg(patinfo_texts::UnitOrDefault(kSection, "EnterAmount", "Please enter the amount tendered."),
                   TMsgDlgType::mtError, mbOK);
        SetActiveControl(TenderedEdit);
        return;
    }
    SetModalResult(mrOk);
}

bool TAccountPaymentDialogs::TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord&, const std::string& caption,
                                         int64_t payableCents, TAccountPaymentResult& result)
{
    // The selected fee's or category's balance, else the whole account.
    const int64_t selected = request.GetField(5);
    // A selected balance is capped by what is payable: 3000 selected with 2000 payable makes 2000
    // due.
    const int64_t due = selected > 0 ? std::min(selected, payableCents) : payableCents;
    auto* form = new TAccountPaymentForm(&Application(), caption, due);
    const bool ok = form->ShowModal() == mrOk;
    // The amount lives in the form's edit, so it has to be read before the form is freed.
    const int64_t tendered = form->GetTenderedCents();
    TComponent::Free(form);
    // Up to here the request has only been read, so a cancelled payment leaves it and the result
    // unchanged.
    if (!ok || tendered < 0) return false;
    // With 1500 due and 2000 tendered, 1500 is paid, the change is 500 and the new balance 0. With
    // 1000 tendered, 1000 is paid, there is no change and 500 stays due.
    const int64_t paid = std::min(tendered, due);
    if (selected <= 0) request.SetField(3, -1);
    // Field 5 came in as the selected balance and goes out as the amount paid, so later lines must
    // test selected and not the field. GetTenderedCents keeps the amount within 32 bits, so the
    // cast does not cut a large payment.
    request.SetField(5, static_cast<int>(paid));
    result.Method = kCashPayment;
    // Scope is 2 when nothing was selected; otherwise it is 0 if field 7 is 1, and 1 for other
    // values of that field.
    result.Scope = selected <= 0 ? 2 : request.GetField(7) == 1 ? 0 : 1;
    result.BalanceDueCents = due;
    result.TenderedCents = tendered;
    result.ChangeCents = tendered - paid;
    result.NewBalanceCents = due - paid;
    return true;
}

}  // namespace halvex
