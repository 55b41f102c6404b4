/*
 * Shows the credits that can be put towards a payment, an invoice or a set of account charges, and
 * lets the user apply or remove them singly or all together. A Show method stores its source and
 * calls Open, which checks it, picks the caption and fills the list, currencies, totals and
 * buttons. Small accessors then hide which of the three sources is in use from the rest of the
 * form. A click changes the source at once, then rows, totals and buttons are read back from it,
 * so the source and not the screen holds the amounts. OK and Cancel only set the modal result.
 */
#include "client/acqz/payments/pay_credit_form.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "client/acqz/payments/payment_accounts.h"
#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;
namespace pt = payment_texts;

namespace {

// The modes are contiguous from 0 to 6. Values 2 to 4 have no name here but are valid: with 0 and
// 1 they index the caption table in Open, while the two tax modes take their captions from message
// strings.
enum : int { kWholePayment = 0, kOneInvoice = 1, kInvoiceTaxes = 5, kLineTaxes = 6 };

}  // namespace

TAcqzPayCreditForm::TAcqzPayCreditForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("AcqzPayCreditForm");
    SetCaption("Apply Credit");
    // Every button is owned by the form, so the handlers may capture this: they cannot outlive it.
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        return acq_controls::Button(this, name, caption, std::move(click));
    };
    const auto money = [this](const char* name) { return pt::NewMoneyLabel(this, name); };
    CreditsGroupBox = new TGroupBox(this);
    CreditsGroupBox->SetName("CreditsGroupBox");
    CreditsGroupBox->SetCaption("Available Credits:");
    CreditMCListBox = new TMultiColumnListBox(this);
    CreditMCListBox->SetName("CreditMCListBox");
    for (const char* caption : {"Credit ID", "Amount", "Applied Here", "Total Applied", "Balance"})
        CreditMCListBox->AddSection(caption, 80);
    CreditMCListBox->SetMultiSelect(true);
    // Several rows can be selected at once, which is why the handlers below work on a set of rows
    // and keep the caret apart from the selection.
    CreditMCListBox->SetExtendedSelect(true);
    CreditMCListBox->SetMinSize(400, 120);
    // A change of selection alters no amount, so only the two buttons that depend on the selected
    // rows are refreshed.
    CreditMCListBox->GetList().OnClick = [this](TObject*) { UpdateCreditButtons(); };
    ApplyBtn = button("ApplyBtn", "&Apply Credit", [this] { ApplyBtnClick(true); });
    CancelApplyBtn = button("CancelApplyBtn", "Apply Ca&ncel", [this] { ApplyBtnClick(false); });
    ApplyAllBtn = button("ApplyAllBtn", "Apply A&ll", [this] { AllBtnClick(true); });
    CancelAllBtn = button("CancelAllBtn", "Cancel All", [this] { AllBtnClick(false); });
    BalanceGroupBox = new TGroupBox(this);
    BalanceGroupBox->SetName("BalanceGroupBox");
    BalanceGroupBox->SetCaption("Balance Information:");
    PaymentLabel = money("PaymentLabel");
    AmountLabel = money("AmountLabel");
    AppliedHereLabel = money("AppliedHereLabel");
    TotalAppliedLabel = money("TotalAppliedLabel");
    CreditBalanceLabel = money("CreditBalanceLabel");
    PaymentBalanceLabel = money("PaymentBalanceLabel");
    // These two have no click handler; the modal result alone ends the dialog and tells the caller
    // which was pressed.
    OKBtn = button("OKBtn", "OK", nullptr);
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "Cancel", nullptr);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetCancel(true);
    ApplyToInvoiceTaxes = new TMessageString(this, "ApplyToInvoiceTaxes", "Apply Credits to Invoice Taxes");
    ApplyToLineTaxes = new TMessageString(this, "ApplyToLineTaxes", "Apply Credits to Invoice Line Item Taxes");

    auto& column = SetColumnLayout();
    auto& credits = CreditsGroupBox->SetColumnLayout();
    credits.Add(CreditMCListBox, 1);
    auto& creditButtons = credits.AddRow();
    creditButtons.Add(ApplyBtn);
    creditButtons.Add(CancelApplyBtn);
    column.Add(CreditsGroupBox, 1);
    auto& all = column.AddRow();
    all.Add(ApplyAllBtn);
    all.Add(CancelAllBtn);
    auto& balances = BalanceGroupBox->SetGridLayout();
    payment_texts::AddMoneyRows(this, balances, {
        {"Payment:", PaymentLabel},           {"Total Credit Amount:", AmountLabel},
        {"Total Applied Here:", AppliedHereLabel}, {"Total Applied:", TotalAppliedLabel},
        {"Credit Balance:", CreditBalanceLabel}, {"Payment Balance:", PaymentBalanceLabel}}, 6);
    column.Add(BalanceGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // The window opens on its list.
    OnShow = [this](TObject*) { SetActiveControl(&CreditMCListBox->GetList()); };
    SetMinSize(443, 410);
    UpdateButtons();
}

TAcqzPayCreditForm::~TAcqzPayCreditForm() = default;

// The source is stored before Open runs, because Open fills the form through Credits() and the
// other accessors. Those take the first pointer that is set, so a form is to be given one source
// only.
bool TAcqzPayCreditForm::ShowPaymentCredits(bool editable, TXarAcqzPaymentInvoices* invoices)
{
    Invoices = invoices;
    return Open(editable, kWholePayment, invoices && invoices->GetCreditList());
}

// A null invoice and an invoice without a credit list are refused in the same way, through the
// last argument.
bool TAcqzPayCreditForm::ShowInvoiceCredits(bool editable, TXarAcqzPaymentInvoiceRecord* invoice)
{
    Invoice = invoice;
    return Open(editable, kOneInvoice, invoice && invoice->GetCreditList());
}

// The caller chooses the mode, as account credits may be for fees, line items or taxes; Open
// checks its range.
bool TAcqzPayCreditForm::ShowAccountCredits(bool editable, int mode, TXarAcqzPaymentAccounts* accounts)
{
    Accounts = accounts;
    return Open(editable, mode, accounts && accounts->GetCreditList());
}

bool TAcqzPayCreditForm::Open(bool editable, int mode, bool present)
{
    // The range check also protects the caption lookup below: -1 or 7 is refused here. On refusal
    // all three pointers are cleared, so the accessors fall back to null or default amounts, and
    // the false result tells the caller not to go on with the form.
    if (!present || mode < kWholePayment || mode > kLineTaxes) {
        Invoices = nullptr;
        Invoice = nullptr;
        Accounts = nullptr;
        pt::Error("Invalid credit data.");
        Close();
        return false;
    }
    Editable = editable;
    CreditMode = mode;
    // Indexed by mode, so the order of the entries matters: mode 3 gives "Apply Credits to Invoice
    // Line Item". Modes 5 and 6 lie past the end and must be handled before the lookup.
    static const std::pair<const char*, const char*> captions[] = {
        {"TAcqzPayCreditFormApplyToAllInvoices", "Apply Credits to Invoices"},
        {"TAcqzPayCreditFormApplyToInvoice", "Apply Credits to Invoice"},
        {"TAcqzPayCreditFormApplyToInvoiceFees", "Apply Credits to Invoice Fees"},
        {"TAcqzPayCreditFormApplyToLineItem", "Apply Credits to Invoice Line Item"},
        {"TAcqzPayCreditFormApplyToLineFees", "Apply Credits to Invoice Line Item Fees"}};
    if (mode == kInvoiceTaxes)
        SetCaption(GetFormMessage(this, ApplyToInvoiceTaxes));
    else if (mode == kLineTaxes)
        SetCaption(GetFormMessage(this, ApplyToLineTaxes));
    else
        SetCaption(pt::OldText(captions[mode].first, captions[mode].second));
    FillList();
    ShowCurrencies();
    ShowTotals();
    UpdateButtons();
    return true;
}

// Null when no source is set; callers check for that before they use the list. The list stays the
// property of its source.
TXarAcqzPaymentCredits* TAcqzPayCreditForm::Credits() const
{
    if (Invoices) return Invoices->GetCreditList();
    if (Invoice) return Invoice->GetCreditList();
    if (Accounts) return Accounts->GetCreditList();
    return nullptr;
}

TDecimalAmount TAcqzPayCreditForm::Payment() const
{
    if (Invoices) return Invoices->GetPayment();
    if (Invoice) return Invoice->GetPayment();
    return Accounts ? Accounts->GetPayment() : TDecimalAmount{};
}

TDecimalAmount TAcqzPayCreditForm::Applied() const
{
    if (Invoices) return Invoices->GetCredits();
    if (Invoice) return Invoice->GetCredits();
    return Accounts ? Accounts->GetCredits() : TDecimalAmount{};
}

// The part of the credit used for this source alone, as opposed to the credit's own GetUsed(),
// shown as its total applied.
TDecimalAmount TAcqzPayCreditForm::AppliedHere(const TXarAcqzPaymentCreditRecord* credit) const
{
    if (Invoices) return Invoices->GetAppliedAmount(credit);
    if (Invoice) return Invoice->GetAppliedAmount(credit);
    return Accounts ? Accounts->GetAppliedAmount(credit) : TDecimalAmount{};
}

// An invoice or the accounts have a currency of their own. A whole payment has none, so its code
// comes from its credits, and is empty when they have no code or more than one.
std::string TAcqzPayCreditForm::CurrencyCode() const
{
    if (Invoice) return payment_money::TrimTrailingBlanks(Invoice->GetCurrencyCode());
    if (Accounts) return payment_money::TrimTrailingBlanks(Accounts->GetCurrencyCode());
    const TXarAcqzPaymentCredits* credits = Credits();
    if (!credits) return "";
    const std::vector<std::string> codes = credits->GetCurrencyCodes();
    // Credits of several currencies have no one code.
    return codes.size() == 1 ? codes.front() : std::string();
}

// No amount is passed: the source decides how much of the credit to use. The credit must come from
// this source's own list.
void TAcqzPayCreditForm::ApplyOne(TXarAcqzPaymentCreditRecord* credit, bool apply)
{
    if (Invoices) apply ? Invoices->ApplyCredit(credit) : Invoices->RemoveCredit(credit);
    else if (Invoice) apply ? Invoice->ApplyCredit(credit) : Invoice->RemoveCredit(credit);
    else if (Accounts) apply ? Accounts->ApplyCredit(credit) : Accounts->RemoveCredit(credit);
}

void TAcqzPayCreditForm::ApplyAll(bool apply)
{
    if (Invoices) apply ? Invoices->ApplyCredits() : Invoices->UnapplyCredits();
    else if (Invoice) apply ? Invoice->ApplyCredits() : Invoice->UnapplyCredits();
    else if (Accounts) apply ? Accounts->ApplyCredits() : Accounts->UnapplyCredits();
}

// The cells are split by tabs and must follow the order of the sections added in the constructor.
// Amount and used are passed on as they are, while the other two are plain decimals and need the
// credit's currency code beside them.
std::string TAcqzPayCreditForm::FormatCreditRow(const TXarAcqzPaymentCreditRecord& credit) const
{
    const std::string code = credit.GetCurrencyCode();
    return credit.GetCreditId() + "\t" + pt::Unit(credit.GetAmount()) + "\t" + pt::Money(code, AppliedHere(&credit)) +
           "\t" + pt::Unit(credit.GetUsed()) + "\t" + pt::Money(code, credit.GetAvailable());
}

// Row i always shows credit i. The click handlers and UpdateCreditButtons use a row number as an
// index into the credit list, so the rows must not be sorted or filtered on their own.
void TAcqzPayCreditForm::FillList()
{
    TStrings& rows = CreditMCListBox->GetItems();
    rows.Clear();
    const TXarAcqzPaymentCredits* credits = Credits();
    for (int i = 0; credits && i < credits->GetCount(); ++i) rows.Add(FormatCreditRow(*credits->GetCredit(i)));
}

void TAcqzPayCreditForm::ShowTotals()
{
    TOvelCurrencyLabel* labels[] = {PaymentLabel, AmountLabel, AppliedHereLabel, TotalAppliedLabel,
                                    CreditBalanceLabel};
    const TXarAcqzPaymentCredits* credits = Credits();
    // Sums over different currencies mean nothing, so a whole payment with credits in, say, USD
    // and EUR shows zeros. The other modes have one currency by nature and always show their
    // amounts.
    const bool oneCode = CreditMode != kWholePayment || (credits && credits->GetCurrencyCodes().size() == 1);
    if (!credits || !oneCode) {
        for (TOvelCurrencyLabel* label : labels) label->SetValue(0);
    } else {
        const TDecimalAmount values[] = {Payment(), credits->GetTotal(), Applied(), credits->GetApplied(),
                                         credits->GetAvailable()};
        // Labels and values are paired by position, so both arrays must be kept in the same order.
        for (size_t i = 0; i < std::size(labels); ++i) labels[i]->SetValue(pt::Fixed(values[i]));
    }
    RecomputePaymentBalance();
}

// Works from the two labels and not from the source, so it must run after they are set: 100.00 to
// pay with 30.00 applied here shows 70.00. When ShowTotals has put zeros in them, the balance is
// zero too.
void TAcqzPayCreditForm::RecomputePaymentBalance()
{
    PaymentBalanceLabel->SetValue(PaymentLabel->GetValue() - AppliedHereLabel->GetValue());
}

void TAcqzPayCreditForm::ShowCurrencies()
{
    const std::string code = CurrencyCode();
    for (TOvelCurrencyLabel* label : {PaymentLabel, AmountLabel, AppliedHereLabel, TotalAppliedLabel,
                                      CreditBalanceLabel, PaymentBalanceLabel})
        label->SetCurrencyCode(code);
    RecomputePaymentBalance();
}

// The amounts come from the source and not from the labels, so the buttons still work when mixed
// currencies leave the totals at zero. With 100.00 to pay and 100.00 applied, Apply All is off and
// Cancel All is on.
void TAcqzPayCreditForm::UpdateButtons()
{
    OKBtn->SetEnabled(Editable);
    const TDecimalAmount applied = Applied();
    ApplyAllBtn->SetEnabled(Editable && applied < Payment());
    CancelAllBtn->SetEnabled(Editable && pt::Positive(applied));
    UpdateCreditButtons();
}

void TAcqzPayCreditForm::UpdateCreditButtons()
{
    bool apply = false, cancel = false;
    const TXarAcqzPaymentCredits* credits = Credits();
    if (Editable && credits && CreditMCListBox->GetSelCount() > 0) {
        const bool uncovered = Applied() < Payment();
        // One fitting row among those selected is enough to enable a button, and the search ends
        // once both are found. With the payment not yet covered, a used-up credit (0 available, 50
        // used) enables only Apply Cancel; selecting one with 20 available as well enables Apply
        // Credit too.
        for (int row = 0; row < credits->GetCount() && !(apply && cancel); ++row) {
            if (!CreditMCListBox->GetSelected(row)) continue;
            const TXarAcqzPaymentCreditRecord& credit = *credits->GetCredit(row);
            if (pt::Positive(credit.GetAvailable()) && uncovered) apply = true;
            if (pt::Positive(credit.GetUsed().GetValue())) cancel = true;
        }
    }
    ApplyBtn->SetEnabled(apply);
    CancelApplyBtn->SetEnabled(cancel);
}

void TAcqzPayCreditForm::ApplyBtnClick(bool apply)
{
    if (CreditMCListBox->GetSelCount() <= 0) {
        pt::Information(pt::OldText("TAcqzPayCreditFormSelectCredit", "You must first select a credit record."));
        return;
    }
    const TXarAcqzPaymentCredits* credits = Credits();
    if (!credits) return;
    // Caret and selected rows are noted before any row is rewritten, so that both can be put back
    // afterwards.
    const int caret = CreditMCListBox->GetItemIndex();
    std::vector<int> rows;
    // With a single row selected, the caret is taken as that row. It could be -1, which the range
    // check in the loop below skips.
    if (CreditMCListBox->GetSelCount() == 1)
        rows.push_back(caret);
    else
        for (int row = 0; row < credits->GetCount(); ++row)
            if (CreditMCListBox->GetSelected(row)) rows.push_back(row);
    for (const int row : rows) {
        if (row < 0 || row >= credits->GetCount()) continue;
        TXarAcqzPaymentCreditRecord* credit = credits->GetCredit(row).get();
        ApplyOne(credit, apply);
        ShowTotals();
        // The row is formatted after the credit has been applied or removed, so that it shows the
        // new amounts.
        CreditMCListBox->GetItems().Put(row, FormatCreditRow(*credit));
    }
    CreditMCListBox->SetItemIndex(caret);
    // The selection has to be back before UpdateButtons, which reads it to set Apply Credit and
    // Apply Cancel. It also lets the user reverse the step on the same rows without selecting them
    // again.
    for (const int row : rows) CreditMCListBox->SetSelected(row, true);
    ShowTotals();
    UpdateButtons();
}

// Needs no selection, as the source itself goes through its credits. Any of them may have changed,
// so every row is rewritten, not just the selected ones.
void TAcqzPayCreditForm::AllBtnClick(bool apply)
{
    const TXarAcqzPaymentCredits* credits = Credits();
    if (!credits) return;
    ApplyAll(apply);
    const int caret = CreditMCListBox->GetItemIndex();
    std::vector<bool> selected;
    // One flag for each row, taken before the rewriting; with rows 0 and 2 of three selected it
    // holds true, false, true, and the last loop selects those two again.
    for (int row = 0; row < credits->GetCount(); ++row) selected.push_back(CreditMCListBox->GetSelected(row));
    for (int row = 0; row < credits->GetCount(); ++row)
        CreditMCListBox->GetItems().Put(row, FormatCreditRow(*credits->GetCredit(row)));
    CreditMCListBox->SetItemIndex(caret);
    for (int row = 0; row < credits->GetCount(); ++row)
        if (selected[static_cast<size_t>(row)]) CreditMCListBox->SetSelected(row, true);
    ShowTotals();
    UpdateButtons();
}

}  // namespace halvex
