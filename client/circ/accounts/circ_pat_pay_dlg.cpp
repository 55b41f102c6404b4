/*
 * Lets the operator pay an item, a category or a whole account, in full or in part, and writes the
 * result into the account request it was given. FormShow limits the choices according to the
 * request and the payment mode flags, so those flags must be set before the dialog is shown. For
 * ordinary methods OK runs Validate, which stores the amount, and then FormClose, which marks the
 * scope. A card payment runs the same two steps around a timer-driven exchange with the terminal.
 * Amounts are compared in cents, while the edits hold ten-thousandths.
 */
#include "client/circ/accounts/circ_pat_pay_dlg.h"

#include <chrono>
#include <climits>
#include <cmath>

#include "client/circ/circ_modules.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/logger.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {

using namespace ui;

namespace {

// The order matters: the position in the combo is the index into MethodCodes and the value kept in
// the registry, and FormShow selects index 1 for Cash. Deposit Account, when enabled, follows as
// index 6.
constexpr const char* kPayMethodNames[] = {"Octopus Card", "Cash", "Check", "Credit Card", "Debit Card", "Other"};
constexpr unsigned kPayPollInterval = 200;
constexpr const char* kPayCannotPayWithOctopus =
    "This type of Payment cannot be processed through the Octopus Payment System.";
constexpr const char* kPayInvalidAmount = "Amount is too large. Please try your transaction on the item or category.";

std::string PayNewText(const char* name, const char* fallback) { return patinfo_texts::NewOrDefault(name, fallback); }

std::string PayThresholdText()
{
    const std::string text = GetCircModuleText("CircPriceThresholdViolated");
    return text.empty() || text == "CircPriceThresholdViolated"
               ? "The amount entered is greater than the price threshold set in the Wemble. Are you sure you want to "
                 "continue?"
               : text;
}

TRadioButton* PayRadio(TComponent* owner, const char* name, const char* caption)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetCaption(caption);
    return radio;
}

}  // namespace

TCircPatPayDlg::TCircPatPayDlg(TComponent* owner, TXarPatAcctRequest* request) : THalvexForm(owner), Request(request)
{
    SetUniqueName("CircPatPayDlg");
    SetCaption("Account Payment");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    PayForGroupBox = new TGroupBox(this);
    PayForGroupBox->SetName("PayForGroupBox");
    PayForGroupBox->SetCaption("Pay for");
    ItemRadio = PayRadio(this, "ItemRadio", "&Item");
    CategRadio = PayRadio(this, "CategRadio", "Ca&tegory");
    AcctRadio = PayRadio(this, "AcctRadio", "&Account");
    AcctRadio->SetChecked(true);
    auto& payFor = PayForGroupBox->SetColumnLayout();
    payFor.Add(ItemRadio);
    payFor.Add(CategRadio);
    payFor.Add(AcctRadio);

    PayGroupBox = new TGroupBox(this);
    PayGroupBox->SetName("PayGroupBox");
    PayGroupBox->SetCaption("Pay");
    FullRadio = PayRadio(this, "FullRadio", "&Full amount");
    FullRadio->SetChecked(true);
    FullRadio->OnClick = [this](TObject*) { FullRadioClick(); };
    PartialRadio = PayRadio(this, "PartialRadio", "&Partial amount:");
    PartialRadio->OnClick = [this](TObject*) { PartialRadioClick(); };
    AmountEdit = new TOvelCurrencyEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountEdit->SetController(&Controller());
    // The amount is skipped by Tab while the full amount is chosen; PartialRadioClick turns the
    // stop on and FullRadioClick turns it off. Entering the field another way selects the partial
    // payment.
    AmountEdit->SetTabStop(false);
    AmountEdit->OnEnter = [this](TObject*) { PartialRadio->SetChecked(true); };
    auto& pay = PayGroupBox->SetColumnLayout();
    pay.Add(FullRadio);
    auto& partial = pay.AddRow();
    partial.Add(PartialRadio);
    partial.Add(AmountEdit, 1);

    TenderedEdit = new TOvelCurrencyEdit(this);
    TenderedEdit->SetName("TenderedEdit");
    TenderedEdit->SetController(&Controller());
    TenderedEdit->OnChange = [this](TObject*) { TenderedEditChange(); };
    RefuseMinusKey(*TenderedEdit);
    TenderedLabel = new TLabel(this);
    TenderedLabel->SetName("TenderedLabel");
    TenderedLabel->SetCaption("Amount t&endered:");
    TenderedLabel->SetFocusControl(TenderedEdit);
    PaymentMethodComboBox = new TComboBox(this);
    PaymentMethodComboBox->SetName("PaymentMethodComboBox");
    PaymentMethodComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* name : kPayMethodNames) PaymentMethodComboBox->GetItems().Add(name);
    if (TPatronDepositAccountsFlag::IsSet())
        PaymentMethodComboBox->GetItems().Add(PayNewText("PaymentMethodDepositAccount", "Deposit Account"));
    PaymentMethodComboBox->OnChange = [this](TObject*) { PaymentMethodComboBoxChange(); };
    PaymentMethodLabel = new TLabel(this);
    PaymentMethodLabel->SetName("PaymentMethodLabel");
    PaymentMethodLabel->SetCaption("Payment &Method:");
    PaymentMethodLabel->SetFocusControl(PaymentMethodComboBox);
    ReceiptCheck = new TCheckBox(this);
    ReceiptCheck->SetName("ReceiptCheck");
    ReceiptCheck->SetCaption("Print &Receipt");
    // The stored option is loaded before OnClick is attached. Later clicks are saved at once, so
    // the choice is kept even if the payment is cancelled.
    ReceiptCheck->SetChecked(TPrintOptions().GetPatronAccountReceiptOption());
    ReceiptCheck->OnClick = [this](TObject*) { TPrintOptions().SetPatronAccountReceiptOption(ReceiptCheck->GetChecked()); };
    OctopusPaymentButton = new TButton(this);
    OctopusPaymentButton->SetName("OctopusPaymentButton");
    OctopusPaymentButton->SetCaption("Process &Octopus");
    OctopusPaymentButton->OnClick = [this](TObject*) { OctopusPaymentButtonClick(); };
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // Validate must succeed before FormClose changes the scope fields of the request. A failed
    // check leaves the dialog open for correction.
    OKBtn->OnClick = [this](TObject*) {
        if (!Validate()) return;
        FormClose();
        SetModalResult(mrOk);
    };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) {
        if (exchange_) {
            // The terminal must not pick the request up later.
            OctopusFinished(false);
            return;
        }
        SetModalResult(mrCancel);
    };
    exchangeTimer_ = new TTimer(this);
    exchangeTimer_->SetEnabled(false);
    exchangeTimer_->SetInterval(kPayPollInterval);

    auto& column = SetColumnLayout();
    auto& groups = column.AddRow();
    groups.Add(PayForGroupBox);
    groups.Add(PayGroupBox, 1);
    auto& fields = column.AddForm();
    fields.AddRow(TenderedLabel, TenderedEdit);
    fields.AddRow(PaymentMethodLabel, PaymentMethodComboBox);
    column.Add(ReceiptCheck);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OctopusPaymentButton);
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    // Bound to its request's connection, whose permissions may hide the card
    // button; it shows only for a card.
    if (auto* connection = Request ? dynamic_cast<TConnection*>(Request->GetConnection()) : nullptr)
        SetConnection(connection);
    // Read after SetConnection, which may have hidden the button. The value is remembered here
    // because the button is hidden next, and PaymentMethodComboBoxChange needs it to decide
    // whether a card method may show it again.
    octopusVisible_ = OctopusPaymentButton->GetVisible();
    OctopusPaymentButton->SetVisible(false);
    OnShow = [this](TObject*) { FormShow(); };
}

// Setting the key to 0 swallows it after the beep. Only typing is covered, so Validate still tests
// for a negative tendered amount.
void RefuseMinusKey(TOvelCurrencyEdit& edit)
{
    edit.OnKeyPress = [](halvex::TObject*, char32_t& key) {
        if (key != U'-') return;
        Beep();
        key = 0;
    };
}

// Covers a form destroyed while the terminal is still being waited for: its request is withdrawn,
// as on Cancel.
TCircPatPayDlg::~TCircPatPayDlg()
{
    if (exchange_) exchange_->RemoveRequest();
}

// Prefers the shared controller. Without one, the form creates its own on first use and keeps it
// in ownController_, so both currency edits point to the same object.
TCurrencyController& TCircPatPayDlg::Controller()
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

// The sign is split off because integer division truncates toward zero. 12345 becomes 12395 / 100
// = 123 cents, 12350 becomes 124, and -12350 becomes -124.
int64_t TCircPatPayDlg::Cents(const TOvelCurrencyEdit* edit) const
{
    const int64_t value = edit->GetValue();
    // Ten-thousandths to cents, half away from zero.
    return value >= 0 ? (value + 50) / 100 : -((-value + 50) / 100);
}

// Returns -1 when nothing is selected or the row has no entry in MethodCodes.
int TCircPatPayDlg::GetPaymentMethod() const
{
    const int index = PaymentMethodComboBox->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(std::size(MethodCodes))) return -1;
    return MethodCodes[index];
}

void TCircPatPayDlg::FormShow()
{
    const int remembered = TCIRCRegistryInterface().GetPaymentMethodIndex();
    // The remembered index may come from a longer list. If 6 was stored while Deposit Account was
    // offered and the list now has six rows, nothing is selected.
    PaymentMethodComboBox->SetItemIndex(remembered < PaymentMethodComboBox->GetItems().GetCount() ? remembered : -1);
    // Runs before the mode rules below, because it can enable the partial controls that fullOnly
    // then disables.
    PaymentMethodComboBoxChange();
    // A nonzero field 7 stands for a selected entry: category is preselected and the whole account
    // is not offered. With zero, or without a request, there is no single item to pay.
    const bool entry = Request && Request->GetField(7) != 0;
    if (entry) {
        CategRadio->SetChecked(true);
        AcctRadio->SetEnabled(false);
    } else {
        ItemRadio->SetEnabled(false);
    }
    const auto fullOnly = [this] {
        PartialRadio->SetEnabled(false);
        AmountEdit->SetEnabled(false);
        FullRadio->SetEnabled(true);
        FullRadio->SetChecked(true);
    };
    if (MultiAccountPayment || SingleAccountPayAll) {
        ItemRadio->SetEnabled(false);
        CategRadio->SetEnabled(false);
        AcctRadio->SetEnabled(true);
        AcctRadio->SetChecked(true);
        fullOnly();
    } else if (SummaryTabPayment) {
        ItemRadio->SetEnabled(false);
        AcctRadio->SetEnabled(true);
        AcctRadio->SetChecked(true);
        fullOnly();
    } else if (CategoryTabPayment) {
        fullOnly();
    }
    // Several accounts are paid in cash only. OK is enabled explicitly, since a remembered card
    // method would have disabled it in the handler called above.
    if (MultiAccountPayment) {
        PaymentMethodLabel->SetEnabled(false);
        PaymentMethodComboBox->SetItemIndex(1);
        PaymentMethodComboBox->SetEnabled(false);
        OctopusPaymentButton->SetVisible(false);
        OKBtn->SetEnabled(true);
    }
    SetActiveControl(FullRadio->GetEnabled() ? static_cast<TControl*>(FullRadio) : TenderedEdit);
}

void TCircPatPayDlg::PaymentMethodComboBoxChange()
{
    const int index = PaymentMethodComboBox->GetItemIndex();
    TCIRCRegistryInterface().SetPaymentMethodIndex(index);
    const bool octopus = GetPaymentMethod() == OctopusMethod;
    if (!octopus) {
        OctopusPaymentButton->SetVisible(false);
        // The radio button is restored before the amount, because FullRadioClick sets the amount
        // to 0. The held values are raw ten-thousandths, so 12345 comes back unchanged instead of
        // rounded to a cent.
        if (held_) {
            (held_->Partial ? PartialRadio : FullRadio)->SetChecked(true);
            AmountEdit->SetValue(held_->Amount);
            TenderedEdit->SetValue(held_->Tendered);
            Tendered = Cents(TenderedEdit);
            held_.reset();
        }
    } else {
        // Taken only when nothing is held yet, and before the fields are zeroed. A second change
        // event on the card method would otherwise replace the operator's amounts with zeros.
        if (!held_) held_ = THeldAmounts{AmountEdit->GetValue(), TenderedEdit->GetValue(), PartialRadio->GetChecked()};
        FullRadio->SetChecked(true);
        AmountEdit->SetValue(0);
        TenderedEdit->SetValue(0);
        OctopusPaymentButton->SetVisible(octopusVisible_);
        Tendered = 0;
    }
    // A card payment ends only through the terminal.
    for (TControl* control : std::initializer_list<TControl*>{PartialRadio, AmountEdit, TenderedEdit, TenderedLabel, OKBtn})
        control->SetEnabled(!octopus);
}

void TCircPatPayDlg::PartialRadioClick() { AmountEdit->SetTabStop(true); }

void TCircPatPayDlg::FullRadioClick()
{
    AmountEdit->SetTabStop(false);
    AmountEdit->SetValue(0);
}

void TCircPatPayDlg::TenderedEditChange() { Tendered = Cents(TenderedEdit); }

bool TCircPatPayDlg::Fail(const std::string& text, TControl* focus)
{
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
    if (focus && focus->GetEnabled()) SetActiveControl(focus);
    return false;
}

// Checks the amounts and, on success, leaves the paid cents in field 5 and sets ChangeDue and
// NewBalance through SetPaidAmount. The result is false when a message was shown or the threshold
// question was declined.
bool TCircPatPayDlg::Validate()
{
    TenderedEditChange();
    const int64_t value = Cents(AmountEdit);
    // Field 5 holds the amount due at this point; SetPaidAmount later overwrites it with the
    // amount paid.
    const int64_t amount = Request ? Request->GetField(5) : 0;
    const bool partial = PartialRadio->GetChecked();
    const bool summaryRow = !Request || Request->GetField(7) == 0;
    const std::string tooLittle = PayNewText("TenderedAmountTooLittle", "The tendered amount is too little.");
    const std::string tooMuch = PayNewText("PartialAmountIsTooMuch",
                                        "Please enter a 'Partial amount' payment that is less than the full amount.");
    if (partial) {
        if (value <= 0)
            return Fail(PayNewText("PartialAmountIsZero", "Please enter a 'Partial amount' payment that is greater than 0."),
                        AmountEdit);
        // A tendered amount of 0 skips the comparison, so the field may be left empty.
        if (Tendered > 0 && value > Tendered) return Fail(tooLittle, TenderedEdit);
        // The threshold is in whole currency units, as the item editor reads it.
        if (value > static_cast<int64_t>(TPriceThreshold::GetValue()) * 100 &&
            MessageDlg(PayThresholdText(), TMsgDlgType::mtWarning, mbYesNo) != mrYes) {
            SetActiveControl(AmountEdit);
            return false;
        }
    } else if (CategRadio->GetChecked() || AcctRadio->GetChecked()) {
        // A category paid from a summary row is due with the row's own amount, anything else here
        // with PayableTotal.
        const int64_t due = CategRadio->GetChecked() && summaryRow ? amount : PayableTotal;
        if (Tendered > 0 && due > Tendered) return Fail(tooLittle, TenderedEdit);
    }
    if (Tendered < 0) return Fail(tooLittle, TenderedEdit);
    if (AcctRadio->GetChecked()) {
        // SetPaidAmount returns nothing; it reports an amount that does not fit by leaving -1 in
        // field 5, which is tested right after the call.
        if (!partial) return SetPaidAmount(PayableTotal), Request && Request->GetField(5) != -1;
        if (value >= PayableTotal) return Fail(tooMuch, AmountEdit);
        SetPaidAmount(value);
    } else if (ItemRadio->GetChecked() || summaryRow) {
        if (partial) {
            if (value >= amount) return Fail(tooMuch, AmountEdit);
            // Set before SetPaidAmount, which derives the new balance from it. With 1500 due and
            // 500 paid, NewBalance becomes 1000.
            PayableTotal = amount;
            SetPaidAmount(value);
        } else {
            if (ItemRadio->GetChecked() && Tendered > 0 && Tendered < amount) return Fail(tooLittle, TenderedEdit);
            PayableTotal = amount;
            SetPaidAmount(amount);
        }
    } else {
        // The whole category of the selected entry.
        if (!partial) {
            SetPaidAmount(PayableTotal);
            return Request && Request->GetField(5) != -1;
        }
        if (value >= PayableTotal) return Fail(tooMuch, AmountEdit);
        SetPaidAmount(value);
    }
    return !Request || Request->GetField(5) != -1;
}

// Field 5 is an int, so a larger amount is refused before the cast and marked with -1. With
// PayableTotal 1000, 400 paid and 500 tendered, ChangeDue is 100 and NewBalance is 600.
void TCircPatPayDlg::SetPaidAmount(int64_t cents)
{
    if (cents > INT32_MAX || cents < INT32_MIN) {
        MessageDlg(kPayInvalidAmount, TMsgDlgType::mtError, mbOK);
        if (Request) Request->SetField(5, -1);
        ChangeDue = NewBalance = -1;
        return;
    }
    if (Request) Request->SetField(5, static_cast<int>(cents));
    ChangeDue = Tendered - cents;
    NewBalance = PayableTotal - cents;
}

// Widens the request to the chosen scope: -1 in field 3 for the whole account, -1 in field 2 for
// the category of an entry. An item payment keeps both fields.
void TCircPatPayDlg::FormClose()
{
    if (!Request) return;
    if (AcctRadio->GetChecked())
        Request->SetField(3, -1);
    else if (CategRadio->GetChecked() && Request->GetField(7) == 1)
        Request->SetField(2, -1);
}

// CancelBtn is left out on purpose of the wait: it stays usable and ends a running exchange.
void TCircPatPayDlg::EnableExchangeControls(bool enabled)
{
    for (TControl* control :
         std::initializer_list<TControl*>{PayForGroupBox, PayGroupBox, PaymentMethodComboBox, ReceiptCheck,
                                          OctopusPaymentButton})
        control->SetEnabled(enabled);
}

// Starts a card payment and returns at once; the timer finishes it. The category is read from
// field 3 here, before FormClose may replace it with -1.
void TCircPatPayDlg::OctopusPaymentButtonClick()
{
    if (exchange_ || !Request) return;
    // All four groups start from "0" on each attempt, so amounts of an earlier try cannot remain
    // in the new request.
    Octopus.OverdueAmount = Octopus.RequestFeeAmount = Octopus.ReplacementCardAmount = Octopus.MiscFeeAmount = "0";
    // No exchange after a failed amount check.
    if (!Validate()) return;
    const int64_t pay = Request->GetField(5);
    const int category = Request->GetField(3);
    const bool whole = Request->GetField(7) == 0 && AcctRadio->GetChecked() &&
                       TOctopusPaymentUtils::CanPayAccountByOctopus(Record);
    const bool payable = AcctRadio->GetChecked() ? TOctopusPaymentUtils::CanPayAccountByOctopus(Record)
                                                 : TOctopusPaymentUtils::IsOctopusCategory(category);
    if (!payable) {
        MessageDlg(kPayCannotPayWithOctopus, TMsgDlgType::mtError, mbOK);
        SetModalResult(mrCancel);
        return;
    }
    // A whole account is split into its four group totals from Record. Otherwise the full payment
    // goes into one group chosen by category: 250 cents for category 15 land in RequestFeeAmount
    // and the other three stay "0".
    if (whole) {
        Octopus.OverdueAmount = TOctopusPaymentUtils::GroupTotalText(TOctopusPaymentUtils::GetOverdueFineAmount(Record));
        Octopus.RequestFeeAmount = TOctopusPaymentUtils::GroupTotalText(TOctopusPaymentUtils::GetRequestFeeAmount(Record));
        Octopus.ReplacementCardAmount =
            TOctopusPaymentUtils::GroupTotalText(TOctopusPaymentUtils::GetReplacementCardAmount(Record));
        Octopus.MiscFeeAmount = TOctopusPaymentUtils::GroupTotalText(TOctopusPaymentUtils::GetMiscFeeAmount(Record));
    } else {
        const std::string text = TOctopusPaymentUtils::CentsToAmountText(std::to_string(pay));
        if (category == 4 || category == 6 || category == 21) Octopus.OverdueAmount = text;
        else if (category >= 13 && category <= 17) Octopus.RequestFeeAmount = text;
        else if (category == 19) Octopus.ReplacementCardAmount = text;
        else Octopus.MiscFeeAmount = text;
    }
    Octopus.DeductedAmount = TOctopusPaymentUtils::CentsToAmountText(std::to_string(pay));
    exchange_ = std::make_unique<TOctopusExchange>(TOctopusExchange::ConfiguredFolder());
    std::string reason;
    if (!exchange_->Start(TOctopusPaymentUtils::RequestText(Octopus, PatronBarcode, PatronId), reason)) {
        // The folder is copied before the exchange is destroyed, since the log line and the
        // message still need it.
        const std::string folder = exchange_->Folder();
        exchange_.reset();
        GetLogger().Log("Card terminal folder %s refused: %s\n", folder.c_str(), reason.c_str());
        MessageDlg("Could not create " + folder + " directory.", TMsgDlgType::mtError, mbOK);
        SetModalResult(mrCancel);
        return;
    }
    EnableExchangeControls(false);
    // The deadline is captured by value because the callback outlives this function, and the
    // steady clock is not moved by changes of the system time. Each tick polls before it looks at
    // the deadline, so an answer found on the last tick still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TOctopusExchange::ConfiguredTimeoutSeconds());
    exchangeTimer_->OnTimer = [this, deadline](TObject*) {
        if (!exchange_) return;
        if (exchange_->Poll(Octopus)) {
            OctopusFinished(true);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            OctopusFinished(false);
            MessageDlg("The card terminal did not answer in time. Nothing was paid.", TMsgDlgType::mtError, mbOK);
        }
    };
    exchangeTimer_->SetEnabled(true);
}

// Common end of an exchange for an answer, a timeout and Cancel. The timer stops first so that no
// further tick polls, and an unanswered request is withdrawn while exchange_ still exists.
// FormClose is called here because a card payment does not pass through OK.
bool TCircPatPayDlg::OctopusFinished(bool answered)
{
    exchangeTimer_->SetEnabled(false);
    if (exchange_ && !answered) exchange_->RemoveRequest();
    exchange_.reset();
    EnableExchangeControls(true);
    if (answered) FormClose();
    SetModalResult(answered ? mrOk : mrCancel);
    return answered;
}

}  // namespace halvex
