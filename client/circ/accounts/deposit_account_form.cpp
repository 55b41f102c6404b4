/*
 * Takes a deposit or withdrawal from the keyed fields to the transaction manager and reports the
 * result. ShowDepositAccountWindow creates the form, hands it the patron, display and connection
 * and shows it; the form is freed when it closes. The radio handlers keep the method and tendered
 * fields in step with the choice. OKBtnClick checks the input, asks for a reason on a withdrawal,
 * calls the manager, then shows the summary, refreshes the display and closes. The edits hold
 * ten-thousandths, which Cents turns into the hundredths used for the checks, the manager and the
 * summary.
 */
#include "client/circ/accounts/deposit_account_form.h"

#include <algorithm>

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/protocol/new_messages.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

// The combo box's items with their codes.
struct TMethodItem {
    const char* Caption;
    int Code;
};
// An item's position here is its index in the combo box: the constructor fills the box in this
// order and PaymentMethodCode looks the code up by index. The codes do not follow the order: item
// 2, Credit Card, has code 4 and item 3, Debit Card, has code 3.
constexpr TMethodItem kMethods[] = {{"Cash", 1}, {"Check", 2}, {"Credit Card", 4}, {"Debit Card", 3}, {"Other", 0}};

int Digits(int64_t cents) { return static_cast<int>(std::to_string(cents).size()); }
// A negative count gives no blanks; cast to size_t without the clamp it would ask for a huge
// string and throw.
std::string Blanks(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), ' '); }

}  // namespace

std::vector<std::string> DepositSummaryLines(bool deposit, int64_t amount, int64_t tendered, int64_t change,
                                             int64_t newBalance)
{
    const std::string amountLabel = GetNewMessage("DepositAccountTransactionAmount");
    const std::string tenderedLabel = GetNewMessage("AmountTendered");
    const std::string changeLabel = GetNewMessage("ChangeDueToPatron");
    const std::string balanceLabel = GetNewMessage("DepositAccountNewBalance");
    // The largest value sets the column width, counted in digits of hundredths: with amount 1000,
    // tendered 2000, change 1000 and balance 13000 it is 5, so the tendered figure gets one blank
    // in front.
    const int width = Digits(std::max({amount, tendered, change, newBalance}));
    const auto padded = [&](const std::string& label) {
        // Fills a label up to the length of the change label, so that the tab after it starts from
        // the same place; a longer label stays as it is.
        return label + Blanks(static_cast<int>(changeLabel.size()) - static_cast<int>(label.size()));
    };
    // An amount below 1 lines up as if it had two digits.
    const auto line = [&](const std::string& label, int64_t value, int blanks) {
        return label + "\t" + Blanks(value < 100 ? width - 2 : blanks) + FormatCents(value);
    };
    std::vector<std::string> lines;
    lines.push_back(GetNewMessage(deposit ? "DepositAccountTransactionDeposit" : "DepositAccountTransactionWithdrawal"));
    lines.push_back(" ");
    lines.push_back(line(padded(amountLabel), amount, Digits(newBalance) - Digits(amount)));
    if (deposit && tendered >= 100) lines.push_back(line(tenderedLabel, tendered, width - Digits(tendered)));
    if (deposit && change >= 100) lines.push_back(line(changeLabel, change, width - Digits(change)));
    lines.push_back(line(padded(balanceLabel), newBalance, width - Digits(newBalance)));
    return lines;
}

TDepositAccountForm::TDepositAccountForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("DepositAccountForm");
    SetCaption("Deposit Account");
    SetHelpContext(3749);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    IncorrectFields = new TMessageString(this, "IncorrectFields",
                                         "Deposits and withdrawals require an amount greater than zero. Deposits also "
                                         "require a payment method.");
    auto* popup = new TPopupMenu(this);
    popup->SetName("WhatsThisPopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    SetPopupMenu(popup);

    TransactionGroupbox = new TGroupBox(this);
    TransactionGroupbox->SetName("TransactionGroupbox");
    TransactionGroupbox->SetCaption("Transaction");
    DepositRadio = new TRadioButton(this);
    DepositRadio->SetName("DepositRadio");
    DepositRadio->SetCaption("&Deposit");
    DepositRadio->SetHelpContext(3750);
    // Checked before the handler is attached, so that this cannot run DepositRadioClick while the
    // combo box and the tendered edit it uses are still null.
    DepositRadio->SetChecked(true);
    DepositRadio->OnClick = [this](TObject*) { DepositRadioClick(); };
    WithdrawalRadio = new TRadioButton(this);
    WithdrawalRadio->SetName("WithdrawalRadio");
    WithdrawalRadio->SetCaption("&Withdrawal");
    WithdrawalRadio->SetHelpContext(3751);
    WithdrawalRadio->OnClick = [this](TObject*) { WithdrawalRadioClick(); };
    auto& radios = TransactionGroupbox->SetRowLayout();
    radios.Add(DepositRadio);
    radios.Add(WithdrawalRadio);
    radios.AddStretch();

    PaymentMethodCombo = new TComboBox(this);
    PaymentMethodCombo->SetName("PaymentMethodCombo");
    PaymentMethodCombo->SetStyle(TComboBoxStyle::csDropDownList);
    PaymentMethodCombo->SetHelpContext(3752);
    for (const TMethodItem& item : kMethods) PaymentMethodCombo->GetItems().Add(item.Caption);
    PaymentMethodLabel = new TLabel(this);
    PaymentMethodLabel->SetName("PaymentMethodLabel");
    PaymentMethodLabel->SetCaption("&Payment Method:");
    PaymentMethodLabel->SetFocusControl(PaymentMethodCombo);
    AmountEdit = new TOvelCurrencyEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountEdit->SetController(&Controller());
    AmountEdit->SetHelpContext(3753);
    AmountEdit->OnExit = [this](TObject*) { AmountEditExit(); };
    AmountLabel = new TLabel(this);
    AmountLabel->SetName("AmountLabel");
    AmountLabel->SetCaption("&Amount:");
    AmountLabel->SetFocusControl(AmountEdit);
    TenderedEdit = new TOvelCurrencyEdit(this);
    TenderedEdit->SetName("TenderedEdit");
    TenderedEdit->SetController(&Controller());
    TenderedEdit->SetHelpContext(3754);
    RefuseMinusKey(*TenderedEdit);
    TenderedLabel = new TLabel(this);
    TenderedLabel->SetName("TenderedLabel");
    TenderedLabel->SetCaption("Amount &tendered:");
    TenderedLabel->SetFocusControl(TenderedEdit);
    ReceiptCheck = new TCheckBox(this);
    ReceiptCheck->SetName("ReceiptCheck");
    ReceiptCheck->SetCaption("Print &Receipt");
    ReceiptCheck->SetHelpContext(2024);

    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    column.Add(TransactionGroupbox);
    auto& fields = column.AddForm();
    fields.AddRow(PaymentMethodLabel, PaymentMethodCombo);
    fields.AddRow(AmountLabel, AmountEdit);
    fields.AddRow(TenderedLabel, TenderedEdit);
    column.Add(ReceiptCheck);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetMinSize(320, 250);

    // Serves until ShowDepositAccountWindow, when given a connection, puts a manager over that
    // connection in its place.
    Manager = std::make_unique<TDepositAccountTransactionManager>();
    // Called by hand to bring the method and tendered fields in line with the radio button checked
    // above.
    DepositRadioClick();
    SetActiveControl(DepositRadio);
    OnClose = [this](TObject*, TCloseAction& action) {
        // The window is not modal, so no caller waits to free it: closing does, and a pointer kept
        // to the form is dead afterwards.
        action = TCloseAction::caFree;
        // Back to the patron's window it was opened from.
        if (auto* back = dynamic_cast<TForm*>(displayWindow_); back && back->GetVisible()) back->Show();
    };
}

// Defined here because destroying ownController_ needs the complete TCurrencyController, which the
// header only declares.
TDepositAccountForm::~TDepositAccountForm() = default;

// The shared controller wins; the form's own is made on first need and kept, so both edits get the
// same one either way.
TCurrencyController& TDepositAccountForm::Controller()
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

int64_t TDepositAccountForm::Cents(const TOvelCurrencyEdit* edit) const
{
    // Halves round away from zero: 100049 gives 1000 and 100050 gives 1001. Negatives are turned
    // positive first because integer division cuts towards zero: -150 gives -2, where adding 50
    // directly would give -1.
    const int64_t value = edit->GetValue();
    // Ten-thousandths to hundredths, to the nearest.
    return value >= 0 ? (value + 50) / 100 : -((-value + 50) / 100);
}

// ShowDepositAccountWindow registers for this notice. Dropping both members keeps OKBtnClick from
// refreshing a display whose window has gone, and OnClose from touching the dead window.
void TDepositAccountForm::Notification(TComponent* component, TOperation operation)
{
    THalvexForm::Notification(component, operation);
    if (operation == TOperation::opRemove && component == displayWindow_) {
        displayWindow_ = nullptr;
        Display.reset();
    }
}

void TDepositAccountForm::DepositRadioClick()
{
    // Reads the button's state instead of assuming a deposit, and only enables or disables: a
    // method cleared by WithdrawalRadioClick is not restored and must be chosen again.
    const bool deposit = DepositRadio->GetChecked();
    PaymentMethodCombo->SetEnabled(deposit);
    TenderedEdit->SetEnabled(deposit);
}

void TDepositAccountForm::WithdrawalRadioClick()
{
    if (!WithdrawalRadio->GetChecked()) return;
    PaymentMethodCombo->SetItemIndex(-1);
    PaymentMethodCombo->SetEnabled(false);
    // OKBtnClick compares the tendered amount for withdrawals too, so a leftover would count: 2000
    // still standing here would get a withdrawal of 5000 refused.
    TenderedEdit->SetValue(0);
    TenderedEdit->SetEnabled(false);
}

void TDepositAccountForm::AmountEditExit() { AmountInHundredths = static_cast<int>(Cents(AmountEdit)); }

int TDepositAccountForm::PaymentMethodCode() const
{
    const int index = PaymentMethodCombo->GetItemIndex();
    // With no choice this gives 1, the code of Cash. OKBtnClick turns such a deposit away before
    // asking for the code.
    return index >= 0 && index < static_cast<int>(std::size(kMethods)) ? kMethods[index].Code : 1;
}

void TDepositAccountForm::OKBtnClick()
{
    // A second OK that arrives while the manager is still at work is dropped, so one click cannot
    // send two transactions.
    if (running_) return;
    // What was typed counts, whether or not the field was left.
    for (TOvelCurrencyEdit* edit : {AmountEdit, TenderedEdit})
        if (edit->Focused()) edit->ReadText();
    // Enter presses the default button without leaving the field, so OnExit may not have run. The
    // completeness check and the manager use AmountInHundredths, which would otherwise be out of
    // date.
    AmountEditExit();
    const int64_t amount = Cents(AmountEdit);
    const int64_t tendered = Cents(TenderedEdit);
    // Zero means nothing was entered and passes. For an amount of 1000, a tendered 500 is refused,
    // while 0, 1000 and 2000 go on.
    if (tendered < 0 || (tendered > 0 && tendered < amount)) {
        MessageDlg(GetNewMessage("TenderedAmountTooLittle"), TMsgDlgType::mtError, mbOK);
        if (TenderedEdit->CanFocus()) TenderedEdit->SetFocus();
        return;
    }
    const bool deposit = DepositRadio->GetChecked();
    // Anything below one hundredth is refused, negative amounts included; only a deposit also
    // needs a method.
    const bool complete =
        AmountInHundredths >= 1 && (WithdrawalRadio->GetChecked() || (deposit && PaymentMethodCombo->GetItemIndex() >= 0));
    if (!complete) {
        MessageDlg(GetFormMessage(this, IncorrectFields), TMsgDlgType::mtError, mbOK);
        return;
    }
    int reasonNumber = -1;
    std::string reasonText;
    if (!deposit) {
        // Stays false unless the reason dialog sets it, in which case the withdrawal goes ahead;
        // otherwise nothing is sent and the window stays open.
        bool proceed = false;
        TAcctAdjustReasonHandler::AskWithdrawalReason(Connection, proceed, reasonNumber, reasonText);
        if (!proceed) return;
    }
    running_ = true;
    OKBtn->SetEnabled(false);
    if (deposit) Manager->Deposit(PatronId, AmountInHundredths, PaymentMethodCode(), PatronName, ReceiptCheck->GetChecked());
    else Manager->Withdraw(PatronId, AmountInHundredths, reasonNumber, reasonText, PatronName, ReceiptCheck->GetChecked());
    // Undone before the result is looked at, so that after a failed transaction OK can be pressed
    // again.
    running_ = false;
    OKBtn->SetEnabled(true);
    if (!Manager->Succeeded()) return;
    // The check above ensures that tendered is at least the amount here, so the change is not
    // negative. The summary is modal and the patron's window may go while it is open, so Display
    // is tested only afterwards.
    if (deposit && tendered > 0) ShowSummary(deposit, amount, tendered);
    if (Display) Display->Refresh();
    Close();
}

void TDepositAccountForm::ShowSummary(bool deposit, int64_t amount, int64_t tendered)
{
    TMsgDispForm* form = Create<TMsgDispForm>(this);
    TFont font = form->MessageMemo->GetFont();
    // The summary lines are aligned with counted blanks, which works only where all characters are
    // equally wide.
    font.Name = "Lucida Console";
    font.Size = 12;
    form->MessageMemo->SetFont(font);
    form->AddMessages(DepositSummaryLines(deposit, amount, deposit ? tendered : 0, deposit ? tendered - amount : 0,
                                          Manager->GetNewBalance()));
    // Read and dismissed with Enter or Esc: Close has the focus.
    form->CloseBtn->SetCancel(true);
    form->OnShow = [form](TObject*) { form->SetActiveControl(form->CloseBtn); };
    // The form has to outlive its own closing, because it is freed explicitly once ShowModal
    // returns.
    form->KeepOnClose();
    form->ShowModal();
    TComponent::Free(form);
}

void ShowDepositAccountWindow(const std::string& patronName, int patronId, std::shared_ptr<IDepositAccountDisplay> display,
                              TComponent* owner, TConnection* connection, TComponent* displayWindow)
{
    // Without an owner the application owns the form. Everything below is set before Show, so the
    // window never appears without its patron.
    auto* form = Create<TDepositAccountForm>(owner ? owner : &Application());
    form->PatronName = patronName;
    form->PatronId = patronId;
    form->Display = std::move(display);
    if (displayWindow) {
        form->displayWindow_ = displayWindow;
        // Asks for the opRemove notice that Notification acts on; without it displayWindow_ would
        // dangle once that window is freed.
        form->FreeNotification(displayWindow);
    }
    if (connection) {
        form->SetConnection(connection);
        form->Manager = std::make_unique<TDepositAccountTransactionManager>(connection);
    }
    form->Show();
}

}  // namespace halvex
