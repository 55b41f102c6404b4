/*
 * Builds the invoice payment window and turns its button clicks into changes on the invoice entry
 * it owns. A click handler checks that its target exists, lets the payment_texts helpers change
 * the record, then has list rows, money labels and button states recomputed from that record.
 * Invoice-wide changes go through Refresh, changes to selected lines through ChangeLines, and
 * changes to the line under the caret through AfterCaretLineChange. List row i stands for detail i
 * of the invoice, and the caret row decides what the two line tabs show. Expanding credits edits a
 * copy in a second modal window, and the copy replaces the original after OK.
 */
#include "client/acqz/payments/pay_invoice_form.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/payment_accounts.h"
#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

using namespace ui;
namespace pt = payment_texts;

namespace {

// These values are passed as the mode of ShowAccountCredits, so they must agree with the numbers
// TAcqzPayCreditForm uses. Credits of the whole invoice go through ShowInvoiceCredits, which takes
// no mode.
enum : int { kInvoiceFeesMode = 2, kLineItemMode = 3, kLineFeesMode = 4 };

// The text key is the class name plus "SelectLine", for example "TAcqzPayInvoiceFormSelectLine",
// so a derived window can have its own wording.
void PayInvSelectLine(const std::string& messageClass)
{
    pt::Information(pt::OldText((messageClass + "SelectLine").c_str(), "You must first select a line in the table."));
}

// Accepts null accounts. It tests whether a credit list is present, not how many credits the list
// holds.
bool PayInvHasCredits(const TXarAcqzPaymentAccounts* accounts) { return accounts && accounts->GetCreditList(); }

void PayInvPayOrCancel(TXarAcqzPaymentAccounts* accounts, bool pay)
{
    if (accounts) pt::PayOrCancel(*accounts, pay);
}

// Does nothing when the accounts are null or have no credit list, so callers may pass either.
void PayInvCredits(TXarAcqzPaymentAccounts* accounts, bool apply)
{
    if (PayInvHasCredits(accounts)) pt::ApplyOrTakeBack(*accounts, apply);
}

}  // namespace

// The section order here must match the field order in FormatLineRow, which fills the columns by
// position.
TAcqzPayInvoiceForm::TAcqzPayInvoiceForm(TComponent* owner)
    : TAcqzPayInvoiceForm(owner, "TAcqzPayInvoiceForm",
                          {"Order", "Title", "Line Total", "Line Fees", "LineTaxes", "Credits", "Payment", "Balance"})
{
}

// Creates the controls, wires their clicks, lays them out and ends with the buttons disabled. The
// list stays empty until ShowInvoice supplies an entry. No row is formatted here, which matters
// because a derived FormatLineRow can't be reached by a virtual call while the base is being
// constructed.
TAcqzPayInvoiceForm::TAcqzPayInvoiceForm(TComponent* owner, std::string messageClass,
                                         const std::vector<std::string>& sections)
    : THalvexForm(owner), messageClass_(std::move(messageClass))
{
    // Drops the leading T, so "TAcqzPayInvoiceForm" names the window "AcqzPayInvoiceForm". The
    // class name must not be empty, or substr throws. The member is read because the parameter has
    // already been moved from.
    SetName(messageClass_.substr(1));
    SetCaption("Select Invoice Line Items for Payment");
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        return acq_controls::Button(this, name, caption, std::move(click));
    };
    const auto money = [this](const std::string& name) { return pt::NewMoneyLabel(this, name); };
    LineItemGroup = new TGroupBox(this);
    LineItemGroup->SetName("LineItemGroup");
    LineItemGroup->SetCaption("Invoice Line Items:");
    OrderMCListBox = new TMultiColumnListBox(this);
    OrderMCListBox->SetName("OrderMCListBox");
    for (const std::string& caption : sections) OrderMCListBox->AddSection(caption, 75);
    // Several lines can be selected at once, so the selection and the caret are separate things:
    // the line buttons work on the selected rows, the line tabs on the caret row.
    OrderMCListBox->SetMultiSelect(true);
    OrderMCListBox->SetExtendedSelect(true);
    OrderMCListBox->SetMinSize(600, 120);
    OrderMCListBox->GetList().OnClick = [this](TObject*) { OrderMCListBoxClick(); };
    LineItemPayBtn = button("LineItemPayBtn", "Pay &Balance", [this] { LineItemPayBtnClick(true); });
    LineItemCancelPayBtn = button("LineItemCancelPayBtn", "Pay Cance&l", [this] { LineItemPayBtnClick(false); });
    LineItemApplyCreditsBtn =
        button("LineItemApplyCreditsBtn", "Apply &Credits", [this] { LineItemCreditsBtnClick(true); });
    LineItemUnapplyCreditsBtn =
        button("LineItemUnapplyCreditsBtn", "&Unapply Credits", [this] { LineItemCreditsBtnClick(false); });
    LineItemExpandCreditsBtn =
        button("LineItemExpandCreditsBtn", "E&xpand Credits", [this] { LineItemExpandCreditsBtnClick(); });
    PayInvoiceBtn = button("PayInvoiceBtn", "Pay &Invoice", [this] { PayInvoiceBtnClick(true); });
    PayCancelBtn = button("PayCancelBtn", "Pay Cancel", [this] { PayInvoiceBtnClick(false); });
    ApplyCreditsBtn = button("ApplyCreditsBtn", "Apply Credits", [this] { CreditsBtnClick(true); });
    UnapplyCreditsBtn = button("UnapplyCreditsBtn", "Unapply Credits", [this] { CreditsBtnClick(false); });
    ExpandCreditsBtn = button("ExpandCreditsBtn", "Expand Credits", [this] { ExpandCreditsBtnClick(); });

    BalanceGroupBox = new TGroupBox(this);
    BalanceGroupBox->SetName("BalanceGroupBox");
    BalanceGroupBox->SetCaption("Balance Information:");
    TotalLabel = money("TotalLabel");
    PreviousPaidLabel = money("PreviousPaidLabel");
    BalanceLabel = money("BalanceLabel");
    PaymentLabel = money("PaymentLabel");
    CreditsLabel = money("CreditsLabel");
    NewBalanceLabel = money("NewBalanceLabel");

    FeesPageControl = new TPageControl(this);
    FeesPageControl->SetName("FeesPageControl");
    // MakeTab attaches its sheet to FeesPageControl, so the page control has to exist before these
    // calls.
    InvFees = MakeTab("InvFees", "Invoice Fees", true);
    LineFees = MakeTab("LineFees", "Line Fees", true);
    InvoiceTax = MakeTab("InvoiceTax", "Invoice Taxes", false);
    LineTax = MakeTab("LineTax", "Line Taxes", false);
    // MakeTab creates its buttons without click handlers, and they are connected here. The tax
    // tabs get handlers for Pay and PayCancel alone, since their three credit button pointers are
    // null.
    InvFees.Pay->OnClick = [this](TObject*) { InvFeesPayBtnClick(true); };
    InvFees.PayCancel->OnClick = [this](TObject*) { InvFeesPayBtnClick(false); };
    InvFees.ApplyCredits->OnClick = [this](TObject*) { InvFeesCreditsBtnClick(true); };
    InvFees.UnapplyCredits->OnClick = [this](TObject*) { InvFeesCreditsBtnClick(false); };
    InvFees.ExpandCredits->OnClick = [this](TObject*) { InvFeesExpandCreditsBtnClick(); };
    LineFees.Pay->OnClick = [this](TObject*) { LineFeesPayBtnClick(true); };
    LineFees.PayCancel->OnClick = [this](TObject*) { LineFeesPayBtnClick(false); };
    LineFees.ApplyCredits->OnClick = [this](TObject*) { LineFeesCreditsBtnClick(true); };
    LineFees.UnapplyCredits->OnClick = [this](TObject*) { LineFeesCreditsBtnClick(false); };
    LineFees.ExpandCredits->OnClick = [this](TObject*) { LineFeesExpandCreditsBtnClick(); };
    InvoiceTax.Pay->OnClick = [this](TObject*) { InvoiceTaxPayBtnClick(true); };
    InvoiceTax.PayCancel->OnClick = [this](TObject*) { InvoiceTaxPayBtnClick(false); };
    LineTax.Pay->OnClick = [this](TObject*) { LineTaxPayBtnClick(true); };
    LineTax.PayCancel->OnClick = [this](TObject*) { LineTaxPayBtnClick(false); };

    // OK and Cancel have no handler of their own. Their modal results end ShowModal, and the
    // caller decides from the result whether to take the invoice.
    OKBtn = button("OKBtn", "OK", nullptr);
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "Cancel", nullptr);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetCancel(true);

    auto& column = SetColumnLayout();
    auto& lines = LineItemGroup->SetColumnLayout();
    lines.Add(OrderMCListBox, 1);
    auto& lineButtons = lines.AddRow();
    for (TControl* b : std::initializer_list<TControl*>{LineItemPayBtn, LineItemCancelPayBtn, LineItemApplyCreditsBtn,
                                                         LineItemUnapplyCreditsBtn, LineItemExpandCreditsBtn})
        lineButtons.Add(b);
    column.Add(LineItemGroup, 1);
    auto& wide = column.AddRow();
    for (TControl* b : std::initializer_list<TControl*>{PayInvoiceBtn, PayCancelBtn, ApplyCreditsBtn, UnapplyCreditsBtn,
                                                         ExpandCreditsBtn})
        wide.Add(b);
    auto& balances = BalanceGroupBox->SetGridLayout();
    payment_texts::AddMoneyRows(this, balances, {
        {"Total:", TotalLabel},     {"Previously Paid:", PreviousPaidLabel}, {"Balance:", BalanceLabel},
        {"Payment:", PaymentLabel}, {"Applied Credits:", CreditsLabel},     {"New Balance:", NewBalanceLabel}}, 6);
    auto& bottom = column.AddRow();
    bottom.Add(BalanceGroupBox);
    bottom.Add(FeesPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // The window opens on its list.
    OnShow = [this](TObject*) { SetActiveControl(&OrderMCListBox->GetList()); };
    SetMinSize(663, 474);
    // With no invoice and Editable still false, this disables every action button, OK included. It
    // must come after the list and all four tabs are built, because it reads the caret and writes
    // to the tabs' buttons.
    UpdateButtons();
}

TAcqzPayInvoiceForm::~TAcqzPayInvoiceForm() = default;

// Builds one tab as a grid with titles in column 0, amounts in column 1 and buttons in column 2.
// Control names are prefix plus name, so "InvFees" and "PayBtn" give "InvFeesPayBtn". With fees
// false, Credits and the three credit buttons stay null, and code that loops over or updates tabs
// must test them. The remaining pointers are set for both kinds and are used without a test.
TAcqzPayInvoiceForm::TAccountsTab TAcqzPayInvoiceForm::MakeTab(const char* prefix, const char* caption, bool fees)
{
    TAccountsTab tab;
    tab.Sheet = new TTabSheet(this);
    tab.Sheet->SetName(std::string(prefix) + "Sheet");
    tab.Sheet->SetCaption(caption);
    tab.Sheet->SetPageControl(FeesPageControl);
    auto& grid = tab.Sheet->SetGridLayout();
    int row = 0;
    // Takes the next free grid row and advances the counter, so the order of the calls below is
    // the order on screen. On a fee tab Total lands in row 0 and Balance in row 4.
    const auto money = [&](const char* name, const char* text) {
        auto* title = new TLabel(this);
        title->SetCaption(text);
        TOvelCurrencyLabel* value = pt::NewMoneyLabel(this, std::string(prefix) + name);
        grid.Add(title, row, 0);
        grid.Add(value, row, 1);
        ++row;
        return value;
    };
    // Buttons name their row explicitly and leave the label counter alone. They start disabled
    // until UpdateAccountButtons has accounts to judge by.
    const auto button = [&](const char* name, const char* text, int place) {
        TButton* made = acq_controls::Button(this, std::string(prefix) + name, text, nullptr);
        made->SetEnabled(false);
        grid.Add(made, place, 2);
        return made;
    };
    tab.Total = money("TotalLabel", "Total:");
    tab.PreviousPaid = money("PreviousPaidLabel", "Previously Paid:");
    if (fees) {
        tab.Payment = money("PaymentLabel", "Pay Amount:");
        tab.Credits = money("CreditsLabel", "Applied Credits:");
        tab.Balance = money("BalanceLabel", "Balance:");
        tab.Pay = button("PayBtn", "Pay Fee", 0);
        tab.PayCancel = button("PayCancelBtn", "Pay Cancel", 1);
        tab.ApplyCredits = button("ApplyCreditsBtn", "Apply Credits", 2);
        tab.UnapplyCredits = button("UnapplyCreditsBtn", "Unapply Credits", 3);
        tab.ExpandCredits = button("ExpandCreditsBtn", "Expand Credits", 4);
    } else {
        tab.Payment = money("AmountLabel", "Pay Amount:");
        tab.Balance = money("BalanceLabel", "Balance:");
        tab.Pay = button("PayBtn", "Pay Tax", 0);
        tab.PayCancel = button("PayCancelBtn", "Pay Cancel", 1);
    }
    return tab;
}

// Takes ownership of the entry, replacing any earlier one even when the new one is null. Rows are
// filled before the totals and buttons, because both of those look up the caret line in the list.
bool TAcqzPayInvoiceForm::ShowInvoice(bool editable, const std::string& vendorName,
                                      std::unique_ptr<TXarAcqzPaymentInvoiceRecord> invoice)
{
    Editable = editable;
    Invoice = std::move(invoice);
    if (!Invoice) {
        pt::Information("Invalid Invoice Record");
        Close();
        return false;
    }
    SetCaption(pt::OldText((messageClass_ + "InvoiceCaption").c_str(), "Invoice:") + Invoice->GetInvoiceId() + " - " +
               vendorName);
    FillList();
    ShowCurrencies();
    ShowTotals();
    UpdateButtons();
    return true;
}

// Leaves Invoice null, so a second call returns null and the click handlers find nothing to
// change. Pointers from GetInvoice stay valid only as long as the caller keeps the returned entry.
std::unique_ptr<TXarAcqzPaymentInvoiceRecord> TAcqzPayInvoiceForm::TakeInvoice() { return std::move(Invoice); }

// Returns the row as tab-separated fields, one per list section. A derived window with other
// sections must override this with fields in the matching order. Amounts carry the line's own
// currency code, and missing fee or tax accounts show as zero.
std::string TAcqzPayInvoiceForm::FormatLineRow(const TXarAcqzPaymentDetailRecord& line) const
{
    const std::string code = payment_money::TrimTrailingBlanks(line.GetCurrencyCode());
    const TDecimalAmount zero;
    const std::string order = !line.GetOrderNumber().empty()
                                  ? line.GetOrderNumber()
                                  : std::to_string(line.GetOrderId()) + "-" + std::to_string(line.GetLineNumber());
    const std::string fields[] = {
        order,
        line.GetTitle(),
        pt::Money(code, line.GetTotal()),
        pt::Money(code, line.GetFeeAccounts() ? line.GetFeeAccounts()->GetTotal() : zero),
        pt::Money(code, line.GetTaxAccounts() ? line.GetTaxAccounts()->GetTotal() : zero),
        pt::Money(code, line.GetCredits()),
        pt::Money(code, line.GetPayment()),
        pt::Money(code, line.GetNewBalance()),
    };
    std::string row = fields[0];
    // Starts at 1 because field 0 is already in the row, so tabs stand between fields and not in
    // front.
    for (size_t i = 1; i < std::size(fields); ++i) row += "\t" + fields[i];
    return row;
}

// Adds rows in detail order, which sets up the match between row and detail index that the rest of
// the class relies on. Without an invoice or details the list ends up empty.
void TAcqzPayInvoiceForm::FillList()
{
    TStrings& rows = OrderMCListBox->GetItems();
    rows.Clear();
    const TXarAcqzPaymentDetails* details = Invoice ? Invoice->GetDetails() : nullptr;
    for (int i = 0; details && i < details->GetCount(); ++i) rows.Add(FormatLineRow(details->GetDetail(i)));
}

// Rewrites the rows in place, so the list must already hold one row per detail. The whole
// selection and the caret are read before the first Put, since replacing rows or moving the caret
// may disturb them. With rows 0 and 2 of three selected and the caret on 2, selected holds true,
// false, true, and those two rows are selected again at the end.
void TAcqzPayInvoiceForm::RewriteRows()
{
    const TXarAcqzPaymentDetails* details = Invoice ? Invoice->GetDetails() : nullptr;
    if (!details) return;
    const int caret = OrderMCListBox->GetItemIndex();
    std::vector<bool> selected;
    for (int row = 0; row < details->GetCount(); ++row) selected.push_back(OrderMCListBox->GetSelected(row));
    for (int row = 0; row < details->GetCount(); ++row)
        OrderMCListBox->GetItems().Put(row, FormatLineRow(details->GetDetail(row)));
    // The caret goes back before the selection, so that moving it can't undo the rows selected
    // below.
    OrderMCListBox->SetItemIndex(caret);
    for (int row = 0; row < details->GetCount(); ++row)
        if (selected[static_cast<size_t>(row)]) OrderMCListBox->SetSelected(row, true);
}

// All labels, including those on the line tabs, use the invoice's currency code with trailing
// blanks removed. An absent invoice gives an empty code. Tax tabs have no Credits label, hence the
// null test.
void TAcqzPayInvoiceForm::ShowCurrencies()
{
    const std::string code = Invoice ? payment_money::TrimTrailingBlanks(Invoice->GetCurrencyCode()) : std::string();
    for (TOvelCurrencyLabel* label :
         {TotalLabel, PreviousPaidLabel, BalanceLabel, PaymentLabel, CreditsLabel, NewBalanceLabel})
        label->SetCurrencyCode(code);
    for (const TAccountsTab* tab : {&InvFees, &LineFees, &InvoiceTax, &LineTax})
        for (TOvelCurrencyLabel* label : {tab->Total, tab->PreviousPaid, tab->Payment, tab->Credits, tab->Balance})
            if (label) label->SetCurrencyCode(code);
}

// Null accounts write zeros, which clears the amounts of the line shown before.
void TAcqzPayInvoiceForm::ShowAccounts(const TAccountsTab& tab, const TXarAcqzPaymentAccounts* accounts)
{
    const TDecimalAmount zero;
    tab.Total->SetValue(pt::Fixed(accounts ? accounts->GetTotal() : zero));
    tab.PreviousPaid->SetValue(pt::Fixed(accounts ? accounts->GetPreviouslyPaid() : zero));
    tab.Payment->SetValue(pt::Fixed(accounts ? accounts->GetPayment() : zero));
    if (tab.Credits) tab.Credits->SetValue(pt::Fixed(accounts ? accounts->GetCredits() : zero));
    tab.Balance->SetValue(pt::Fixed(accounts ? accounts->GetNewBalance() : zero));
}

// Returns the detail under the caret, whether or not that row is selected, or null when there are
// no details or the index is out of range. The pointer belongs to Invoice and must not be used
// after Invoice is replaced.
TXarAcqzPaymentDetailRecord* TAcqzPayInvoiceForm::CaretLine() const
{
    const TXarAcqzPaymentDetails* details = Invoice ? Invoice->GetDetails() : nullptr;
    const int caret = OrderMCListBox->GetItemIndex();
    if (!details || caret < 0 || caret >= details->GetCount()) return nullptr;
    return &details->GetDetail(caret);
}

// Looks at the list held by the details as a whole. A single line may still have none, so callers
// also check the line or accounts they work on.
bool TAcqzPayInvoiceForm::DetailsCarryCredits() const
{
    return Invoice && Invoice->GetDetails() && Invoice->GetDetails()->GetCreditList();
}

// Shows amounts at both levels: the invoice's from Invoice, the line tabs' from the caret line, or
// zeros without one. The caret must therefore be restored before this runs.
void TAcqzPayInvoiceForm::ShowTotals()
{
    if (!Invoice) {
        pt::Information("Invalid Invoice Record");
        Close();
        return;
    }
    const std::pair<TOvelCurrencyLabel*, TDecimalAmount> values[] = {
        {TotalLabel, Invoice->GetTotal()},     {PreviousPaidLabel, Invoice->GetPreviouslyPaid()},
        {BalanceLabel, Invoice->GetBalance()}, {PaymentLabel, Invoice->GetPayment()},
        {CreditsLabel, Invoice->GetCredits()}, {NewBalanceLabel, Invoice->GetNewBalance()}};
    for (const auto& [label, value] : values) label->SetValue(pt::Fixed(value));
    const TXarAcqzPaymentDetailRecord* line = CaretLine();
    ShowAccounts(InvFees, Invoice->GetFeeAccounts());
    ShowAccounts(LineFees, line ? line->GetFeeAccounts() : nullptr);
    ShowAccounts(InvoiceTax, Invoice->GetTaxAccounts());
    ShowAccounts(LineTax, line ? line->GetTaxAccounts() : nullptr);
}

// Applying needs a payment that the credits don't yet match. With a payment of 100 and credits of
// 40, both Apply and Unapply are enabled; with credits of 100, Apply goes off and Unapply stays
// on. Expand ignores Editable so that credits can be viewed in a read-only window.
void TAcqzPayInvoiceForm::UpdateAccountButtons(const TAccountsTab& tab, const TXarAcqzPaymentAccounts* accounts)
{
    const bool there = accounts != nullptr;
    const bool credits = PayInvHasCredits(accounts);
    const TDecimalAmount payment = there ? accounts->GetPayment() : TDecimalAmount{};
    const TDecimalAmount applied = there ? accounts->GetCredits() : TDecimalAmount{};
    if (tab.ApplyCredits)
        tab.ApplyCredits->SetEnabled(Editable && credits && pt::Positive(payment) && !pt::Same(applied, payment));
    if (tab.ExpandCredits) tab.ExpandCredits->SetEnabled(credits);
    if (tab.UnapplyCredits) tab.UnapplyCredits->SetEnabled(Editable && credits && pt::Positive(applied));
    tab.PayCancel->SetEnabled(Editable && there && pt::Positive(payment));
    // The accounts are dereferenced only after the test of there, so null accounts just disable
    // the button.
    tab.Pay->SetEnabled(Editable && there && pt::Positive(accounts->GetNewBalance()));
}

// Applies the rules of UpdateAccountButtons to the invoice itself, then to its fees and taxes.
// UpdateLineButtons covers the rest. In a read-only window OK is disabled and Cancel remains.
void TAcqzPayInvoiceForm::UpdateButtons()
{
    OKBtn->SetEnabled(Editable);
    const bool credits = Invoice && Invoice->GetCreditList();
    const TDecimalAmount payment = Invoice ? Invoice->GetPayment() : TDecimalAmount{};
    const TDecimalAmount applied = Invoice ? Invoice->GetCredits() : TDecimalAmount{};
    PayInvoiceBtn->SetEnabled(Editable && Invoice && pt::Positive(Invoice->GetNewBalance()));
    PayCancelBtn->SetEnabled(Editable && pt::Positive(payment));
    ApplyCreditsBtn->SetEnabled(Editable && credits && pt::Positive(payment) && !pt::Same(applied, payment));
    UnapplyCreditsBtn->SetEnabled(Editable && credits && pt::Positive(applied));
    ExpandCreditsBtn->SetEnabled(credits);
    UpdateAccountButtons(InvFees, Invoice ? Invoice->GetFeeAccounts() : nullptr);
    UpdateAccountButtons(InvoiceTax, Invoice ? Invoice->GetTaxAccounts() : nullptr);
    UpdateLineButtons();
}

// Two scopes meet here: the five line buttons depend on the selected rows, the line fee and tax
// tabs on the caret line. A line button is enabled when at least one selected row allows its
// action. If one row has a payment of 50 and no balance, and another a balance of 30 and no
// payment, both Pay Balance and Pay Cancel are enabled.
void TAcqzPayInvoiceForm::UpdateLineButtons()
{
    bool apply = false, unapply = false, expand = false, pay = false, cancel = false;
    const TXarAcqzPaymentDetailRecord* caretLine = CaretLine();
    // A caret line proves that Invoice and its details exist, so neither is tested again. Without
    // one the five buttons are disabled.
    if (caretLine) {
        const TXarAcqzPaymentDetails* details = Invoice->GetDetails();
        // The scan stops early once all five flags are set, since further rows can't change the
        // result.
        for (int row = 0; row < details->GetCount() && !(apply && unapply && expand && pay && cancel); ++row) {
            if (!OrderMCListBox->GetSelected(row)) continue;
            const TXarAcqzPaymentDetailRecord& line = details->GetDetail(row);
            const bool credits = line.GetCreditList() != nullptr;
            if (Editable && credits && pt::Positive(line.GetPayment()) && !pt::Same(line.GetCredits(), line.GetPayment()))
                apply = true;
            if (Editable && credits && pt::Positive(line.GetCredits())) unapply = true;
            if (credits) expand = true;
            if (Editable && pt::Positive(line.GetNewBalance())) pay = true;
            if (Editable && pt::Positive(line.GetPayment())) cancel = true;
        }
    }
    LineItemApplyCreditsBtn->SetEnabled(apply);
    LineItemUnapplyCreditsBtn->SetEnabled(unapply);
    LineItemExpandCreditsBtn->SetEnabled(expand);
    LineItemPayBtn->SetEnabled(pay);
    LineItemCancelPayBtn->SetEnabled(cancel);
    UpdateAccountButtons(LineFees, caretLine ? caretLine->GetFeeAccounts() : nullptr);
    UpdateAccountButtons(LineTax, caretLine ? caretLine->GetTaxAccounts() : nullptr);
}

// For changes that may reach any line of the invoice. Rows come first because RewriteRows restores
// the caret from which the other two steps find the current line.
void TAcqzPayInvoiceForm::Refresh()
{
    RewriteRows();
    ShowTotals();
    UpdateButtons();
}

void TAcqzPayInvoiceForm::PayInvoiceBtnClick(bool pay)
{
    if (!Invoice) return;
    pt::PayOrCancel(*Invoice, pay);
    Refresh();
}

void TAcqzPayInvoiceForm::CreditsBtnClick(bool apply)
{
    if (!Invoice) return;
    pt::ApplyOrTakeBack(*Invoice, apply);
    Refresh();
}

// Edits a copy of the whole invoice in the credit window and swaps it in after OK. On any other
// outcome Invoice is untouched and the ledger goes out of scope without Keep.
void TAcqzPayInvoiceForm::ExpandCreditsBtnClick()
{
    if (!Invoice || !Invoice->GetCreditList()) return;
    // The copy shares the credits: what it uses is given back unless kept.
    TXarAcqzCreditLedger ledger(Invoice->GetCreditList());
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> copy = TXarAcqzPaymentInvoiceRecord::CreateCopy(Invoice.get());
    auto* credits = Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    // With nothing paid there is nothing to set credits against, so the window opens for viewing.
    const bool editable = Editable && pt::Positive(copy->GetPayment());
    // ShowModal runs only if the opener succeeded. The final test keeps a read-only view from
    // replacing the invoice, whatever result it closed with.
    const bool adopt = credits->ShowInvoiceCredits(editable, copy.get()) && credits->ShowModal() == mrOk && editable;
    // The credit window is given a bare pointer to the copy, so it is released while the copy is
    // still alive and before the copy is moved.
    TComponent::Free(credits);
    if (!adopt) return;
    ledger.Keep();
    // Destroys the old entry together with its details, so line pointers obtained earlier are
    // invalid from here on.
    Invoice = std::move(copy);
    Refresh();
}

// Rows from a multiple selection come back in ascending order. No selection or no details gives an
// empty result.
std::vector<int> TAcqzPayInvoiceForm::ChangedRows() const
{
    std::vector<int> rows;
    const TXarAcqzPaymentDetails* details = Invoice ? Invoice->GetDetails() : nullptr;
    if (!details) return rows;
    if (OrderMCListBox->GetSelCount() == 1) {
        rows.push_back(OrderMCListBox->GetItemIndex());
    } else {
        for (int row = 0; row < details->GetCount(); ++row)
            if (OrderMCListBox->GetSelected(row)) rows.push_back(row);
    }
    return rows;
}

// Callers must have checked that Invoice and its details exist. Caret and rows are read before the
// first change, because Put may disturb the selection being walked. The change runs before the row
// is formatted, so the new text shows the new amounts.
void TAcqzPayInvoiceForm::ChangeLines(const std::function<void(TXarAcqzPaymentDetailRecord&)>& change)
{
    const TXarAcqzPaymentDetails* details = Invoice->GetDetails();
    const int caret = OrderMCListBox->GetItemIndex();
    const std::vector<int> rows = ChangedRows();
    for (const int row : rows) {
        // The caret index can be -1, so rows outside the details are skipped.
        if (row < 0 || row >= details->GetCount()) continue;
        TXarAcqzPaymentDetailRecord& line = details->GetDetail(row);
        change(line);
        OrderMCListBox->GetItems().Put(row, FormatLineRow(line));
        OrderMCListBox->SetSelected(row, true);
    }
    // The caret line back where it was, the changed lines still selected.
    OrderMCListBox->SetItemIndex(caret);
    for (const int row : rows) OrderMCListBox->SetSelected(row, true);
    ShowTotals();
    UpdateButtons();
}

void TAcqzPayInvoiceForm::LineItemPayBtnClick(bool pay)
{
    if (OrderMCListBox->GetSelCount() <= 0) {
        PayInvSelectLine(messageClass_);
        return;
    }
    if (!Invoice || !Invoice->GetDetails()) return;
    ChangeLines([pay](TXarAcqzPaymentDetailRecord& line) { pt::PayOrCancel(line, pay); });
}

// Selected lines without a credit list are left unchanged, though their rows are still rewritten
// and stay selected.
void TAcqzPayInvoiceForm::LineItemCreditsBtnClick(bool apply)
{
    if (OrderMCListBox->GetSelCount() <= 0) {
        PayInvSelectLine(messageClass_);
        return;
    }
    if (!DetailsCarryCredits()) return;
    ChangeLines([apply](TXarAcqzPaymentDetailRecord& line) {
        if (line.GetCreditList()) pt::ApplyOrTakeBack(line, apply);
    });
}

// Shared by the line item, invoice fee and line fee buttons, which differ in mode and in where the
// copy goes. The adopt callback runs before this method returns, and not at all unless an editable
// window ends with OK.
void TAcqzPayInvoiceForm::ExpandAccountCredits(
    int mode, const TXarAcqzPaymentAccounts& accounts,
    const std::function<void(std::unique_ptr<TXarAcqzPaymentAccounts>)>& adopt)
{
    // The copy shares the credits: what it uses is given back unless kept.
    TXarAcqzCreditLedger ledger(accounts.GetCreditList());
    std::unique_ptr<TXarAcqzPaymentAccounts> copy = TXarAcqzPaymentAccounts::CreateCopy(&accounts);
    auto* credits = Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    const bool editable = Editable && pt::Positive(copy->GetPayment());
    const bool ok = credits->ShowAccountCredits(editable, mode, copy.get()) && credits->ShowModal() == mrOk && editable;
    TComponent::Free(credits);
    if (!ok) return;
    ledger.Keep();
    // Comes last because adopt may replace the very object that accounts refers to.
    adopt(std::move(copy));
}

// Works on the caret line alone. With several rows selected the user is asked first, and any
// answer but Yes stops here.
void TAcqzPayInvoiceForm::LineItemExpandCreditsBtnClick()
{
    if (OrderMCListBox->GetSelCount() <= 0) {
        PayInvSelectLine(messageClass_);
        return;
    }
    if (!DetailsCarryCredits()) return;
    if (OrderMCListBox->GetSelCount() > 1 &&
        MessageDlg(pt::OldText((messageClass_ + "ExpandOneCreditList").c_str(),
                               "Only one line item's credit list can be expanded at a time. Only the last selected "
                               "line item will have its credit list displayed. Continue?"),
                   TMsgDlgType::mtInformation, mbYesNo) != mrYes)
        return;
    TXarAcqzPaymentDetailRecord* line = CaretLine();
    // Tests the credit list of the line's item accounts, because those are what the window will
    // edit. The line's fees have their own button.
    if (!line || !line->GetItemAccounts().GetCreditList()) return;
    // Capturing line is sound because adopting replaces one set of accounts inside it while
    // Invoice and its details stay in place.
    ExpandAccountCredits(kLineItemMode, line->GetItemAccounts(),
                         [this, line](std::unique_ptr<TXarAcqzPaymentAccounts> copy) {
                             line->SetItemAccounts(std::move(copy));
                             AfterCaretLineChange();
                         });
}

// Rewrites one row, then restores the caret and the selection read beforehand. The caret row ends
// up selected even if it wasn't before, so the line just changed stands out. Totals and buttons
// are refreshed even without a caret line.
void TAcqzPayInvoiceForm::AfterCaretLineChange()
{
    const int caret = OrderMCListBox->GetItemIndex();
    if (const TXarAcqzPaymentDetailRecord* line = CaretLine()) {
        const std::vector<int> rows = ChangedRows();
        OrderMCListBox->GetItems().Put(caret, FormatLineRow(*line));
        OrderMCListBox->SetItemIndex(caret);
        for (const int row : rows) OrderMCListBox->SetSelected(row, true);
        OrderMCListBox->SetSelected(caret, true);
    }
    ShowTotals();
    UpdateButtons();
}

// Moving the caret changes no amounts, so only the two line tabs and the buttons that depend on
// caret or selection are updated.
void TAcqzPayInvoiceForm::OrderMCListBoxClick()
{
    if (Invoice) {
        const TXarAcqzPaymentDetailRecord* line = CaretLine();
        ShowAccounts(LineFees, line ? line->GetFeeAccounts() : nullptr);
        ShowAccounts(LineTax, line ? line->GetTaxAccounts() : nullptr);
    }
    UpdateLineButtons();
}

// Goes through Refresh, since a change in the invoice's fees also alters the invoice totals and
// the buttons that depend on them.
void TAcqzPayInvoiceForm::InvFeesPayBtnClick(bool pay)
{
    if (!Invoice || !Invoice->GetFeeAccounts()) return;
    PayInvPayOrCancel(Invoice->GetFeeAccounts(), pay);
    Refresh();
}

void TAcqzPayInvoiceForm::InvFeesCreditsBtnClick(bool apply)
{
    if (!Invoice || !PayInvHasCredits(Invoice->GetFeeAccounts())) return;
    PayInvCredits(Invoice->GetFeeAccounts(), apply);
    Refresh();
}

void TAcqzPayInvoiceForm::InvFeesExpandCreditsBtnClick()
{
    if (!Invoice || !PayInvHasCredits(Invoice->GetFeeAccounts())) return;
    ExpandAccountCredits(kInvoiceFeesMode, *Invoice->GetFeeAccounts(),
                         [this](std::unique_ptr<TXarAcqzPaymentAccounts> copy) {
                             Invoice->SetFeeAccounts(std::move(copy));
                             Refresh();
                         });
}

// Pays the fees of the caret line alone, however many rows are selected, because the Line Fees tab
// shows that one line. LineItemPayBtnClick takes the whole selection.
void TAcqzPayInvoiceForm::LineFeesPayBtnClick(bool pay)
{
    TXarAcqzPaymentDetailRecord* line = CaretLine();
    if (!line || !line->GetFeeAccounts()) return;
    PayInvPayOrCancel(line->GetFeeAccounts(), pay);
    AfterCaretLineChange();
}

void TAcqzPayInvoiceForm::LineFeesCreditsBtnClick(bool apply)
{
    TXarAcqzPaymentDetailRecord* line = CaretLine();
    if (!line || !line->GetFeeAccounts()) return;
    PayInvCredits(line->GetFeeAccounts(), apply);
    AfterCaretLineChange();
}

// Needs credits on the details as a whole and on this line's fee accounts; if either is missing
// the click has no effect.
void TAcqzPayInvoiceForm::LineFeesExpandCreditsBtnClick()
{
    TXarAcqzPaymentDetailRecord* line = CaretLine();
    if (!DetailsCarryCredits() || !line || !PayInvHasCredits(line->GetFeeAccounts())) return;
    ExpandAccountCredits(kLineFeesMode, *line->GetFeeAccounts(),
                         [this, line](std::unique_ptr<TXarAcqzPaymentAccounts> copy) {
                             line->SetFeeAccounts(std::move(copy));
                             AfterCaretLineChange();
                         });
}

void TAcqzPayInvoiceForm::InvoiceTaxPayBtnClick(bool pay)
{
    if (!Invoice || !Invoice->GetTaxAccounts()) return;
    PayInvPayOrCancel(Invoice->GetTaxAccounts(), pay);
    Refresh();
}

// Follows the Line Tax tab and so changes the caret line only.
void TAcqzPayInvoiceForm::LineTaxPayBtnClick(bool pay)
{
    TXarAcqzPaymentDetailRecord* line = CaretLine();
    if (!line || !line->GetTaxAccounts()) return;
    PayInvPayOrCancel(line->GetTaxAccounts(), pay);
    AfterCaretLineChange();
}

}  // namespace halvex
