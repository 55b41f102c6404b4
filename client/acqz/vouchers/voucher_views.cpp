/*
 * Builds two windows in code, one for the order lines of a voucher's invoice and one for its
 * credits. Their Show methods keep a pointer to the caller's record, size the grid and hook
 * OnGetEditData, so cell texts are made on demand from that record. The record must therefore stay
 * alive while the window shows it; closing clears the pointer. Grid row 0 holds the captions,
 * which puts item n - 1 in row n.
 */
#include "client/acqz/vouchers/voucher_views.h"

#include <initializer_list>

#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/vouchers/voucher_support.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// An invoice or order line without fee or tax accounts gives a default amount here, so callers
// need no null check.
TDecimalAmount ViewsPaid(const TXarAcqzPaymentAccounts* accounts)
{
    return accounts ? accounts->GetPreviouslyPaid() : TDecimalAmount{};
}

THalvexGrid* ViewsGrid(THalvexForm* form, const char* name, std::initializer_list<const char*> captions)
{
    auto* grid = new THalvexGrid(form);
    grid->SetName(name);
    grid->GetColumns().Clear();
    for (const char* caption : captions) {
        THalvexColumn* column = grid->GetColumns().Add();
        column->SetCaption(caption);
        column->SetWidth(110);
    }
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    // One caption row and one body row, the same size the invoice window returns to when there are
    // no lines.
    grid->SetRowCount(2);
    grid->SetOptions(DefaultGridOptions | goRowSelect);
    grid->SetMinSize(560, 160);
    return grid;
}

TOvelCurrencyLabel* ViewsMoney(THalvexForm* form, const char* name)
{
    auto* label = new TOvelCurrencyLabel(form);
    label->SetName(name);
    // The controller is read once, as the window is built, while the grid cells ask for it at
    // every formatting through Money.
    label->SetController(GetSharedCurrencyController());
    label->SetDisplayZero(true);
    return label;
}

TLabel* ViewsLabel(THalvexForm* form, const char* name, const char* caption)
{
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

}  // namespace

TAcqzVoucherInvoiceForm::TAcqzVoucherInvoiceForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzVoucherInvoiceForm");
    SetCaption("Voucher Invoice Information");
    LabelForTotalLabel = ViewsLabel(this, "LabelForTotalLabel", "Total Paid:");
    TotalLabel = ViewsMoney(this, "TotalLabel");
    LabelForInvFeesAmountLabel = ViewsLabel(this, "LabelForInvFeesAmountLabel", "Invoice Fees Paid:");
    InvFeesTotalLabel = ViewsMoney(this, "InvFeesTotalLabel");
    LabelForInvoiceTaxLabel = ViewsLabel(this, "LabelForInvoiceTaxLabel", "Invoice Taxes Paid:");
    InvoiceTaxLabel = ViewsMoney(this, "InvoiceTaxLabel");
    OrderGrid = ViewsGrid(this, "OrderGrid",
                          {"Order", "Title", "Line Amount Paid", "Line Fees Paid", "Line Tax Paid", "Total Paid"});
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetCancel(true);
    // The modal result ends a modal run; the click handler's Close also covers a window shown
    // modeless.
    OKBtn->SetModalResult(mrOk);
    OKBtn->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    column.Add(OrderGrid, 1);
    auto& totals = column.AddRow();
    // The first pair names its type because the element type of a braced list cannot be deduced
    // from nested braces alone; the other pairs convert to it.
    for (auto [name, value] : {std::pair<TLabel*, TOvelCurrencyLabel*>{LabelForTotalLabel, TotalLabel},
                               {LabelForInvFeesAmountLabel, InvFeesTotalLabel},
                               {LabelForInvoiceTaxLabel, InvoiceTaxLabel}}) {
        totals.Add(name);
        totals.Add(value, 1);
    }
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    OnClose = [this](TObject*, TCloseAction& action) {
        shown_ = nullptr;
        // Only a modeless window frees itself. A modal one stays alive for the code that ran it
        // and still holds it.
        if (!IsModal()) action = TCloseAction::caFree;
    };
}

TAcqzVoucherInvoiceForm::~TAcqzVoucherInvoiceForm() = default;

void TAcqzVoucherInvoiceForm::ShowInvoice(const std::string& voucherId, const TXarAcqzPaymentInvoiceRecord* entry)
{
    shown_ = entry;
    // A null entry closes the window, and a modeless one is then freed, so the caller must not
    // count on the form after such a call.
    if (!entry) {
        voucher_ui::Information("Invalid Invoice Record");
        Close();
        return;
    }
    SetCaption(voucherId + voucher_ui::OldText("TAcqzVoucherInvoicesFormInvoiceCaption", "Invoice: ") +
               entry->GetInvoiceId());
    const TXarAcqzPaymentDetails* details = entry->GetDetails();
    const int count = details ? details->GetCount() : 0;
    if (count > 0) {
        // Three order lines need four rows, the first being the captions.
        OrderGrid->SetRowCount(count + 1);
        OrderGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
            data = OrderGridText(col, row);
        };
    } else {
        OrderGrid->SetRowCount(2);
        // Dropping the handler keeps the lines of an invoice shown earlier from being asked for
        // again.
        OrderGrid->OnGetEditData = nullptr;
    }
    // The grid pulls its texts when it draws, so it has to be redrawn even if the new invoice has
    // as many lines as the last one.
    OrderGrid->Invalidate();
    const std::string code = entry->GetCurrencyCode();
    for (TOvelCurrencyLabel* label : {TotalLabel, InvFeesTotalLabel, InvoiceTaxLabel}) label->SetCurrencyCode(code);
    TotalLabel->SetValue(voucher_ui::Fixed(entry->GetPreviouslyPaid()));
    // The two smaller totals come from the invoice's own fee and tax accounts, not from adding up
    // the grid's line fees and taxes.
    InvFeesTotalLabel->SetValue(voucher_ui::Fixed(ViewsPaid(entry->GetFeeAccounts())));
    InvoiceTaxLabel->SetValue(voucher_ui::Fixed(ViewsPaid(entry->GetTaxAccounts())));
}

std::string TAcqzVoucherInvoiceForm::OrderGridText(int column, int row)
{
    if (!shown_) {
        voucher_ui::Information("Invalid Invoice Record");
        Close();
        return "";
    }
    const TXarAcqzPaymentDetails* details = shown_->GetDetails();
    // Captions and rows past the last line get an empty text, which also keeps row - 1 a valid
    // index for GetDetail.
    if (row < 1 || !details || row > details->GetCount()) return "";
    const TXarAcqzPaymentDetailRecord& detail = details->GetDetail(row - 1);
    const std::string code = shown_->GetCurrencyCode();
    const TDecimalAmount fees = ViewsPaid(detail.GetFeeAccounts());
    const TDecimalAmount taxes = ViewsPaid(detail.GetTaxAccounts());
    switch (column) {
    case 0:
        return (detail.GetOrderNumber().empty() ? std::to_string(detail.GetOrderId()) : detail.GetOrderNumber()) + "-" +
               std::to_string(detail.GetLineNumber());
    case 1: return detail.GetTitle();
    case 2:
        // The paid amount of a line includes its fees and taxes, so both are taken off here. With
        // 110.00 paid, 6.00 fees and 4.00 tax the row reads 100.00, 6.00, 4.00 and 110.00, and the
        // first three add up to the last.
        return voucher_ui::Money(code, payment_money::Subtract(payment_money::Subtract(detail.GetPreviouslyPaid(), fees), taxes));
    case 3: return voucher_ui::Money(code, fees);
    case 4: return voucher_ui::Money(code, taxes);
    case 5: return voucher_ui::Money(code, detail.GetPreviouslyPaid());
    default: return "";
    }
}

TAcqzVoucherCreditsForm::TAcqzVoucherCreditsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzVoucherCreditsForm");
    SetCaption("Voucher Credits List");
    CreditGrid = ViewsGrid(this, "CreditGrid", {"Credit ID", "Total", "Applied"});
    CreditGrid->SetMinSize(360, 140);
    LabelForTotalAppliedLabel = ViewsLabel(this, "LabelForTotalAppliedLabel", "Total Applied:");
    TotalAppliedLabel = ViewsMoney(this, "TotalAppliedLabel");
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetCancel(true);
    OKBtn->OnClick = [this](TObject*) { Close(); };
    auto& column = SetColumnLayout();
    column.Add(CreditGrid, 1);
    auto& total = column.AddRow();
    total.Add(LabelForTotalAppliedLabel);
    total.Add(TotalAppliedLabel, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    OnClose = [this](TObject*, TCloseAction& action) {
        shown_ = nullptr;
        // Unlike the invoice window this one is freed however it was shown, so no pointer to it
        // may be used once it has closed.
        action = TCloseAction::caFree;
    };
}

TAcqzVoucherCreditsForm::~TAcqzVoucherCreditsForm() = default;

void TAcqzVoucherCreditsForm::ShowCredits(const TXarAcqzPaymentCredits* credits)
{
    // Null credits leave before anything is stored or hooked, and the Close frees the form.
    if (!credits) {
        voucher_ui::Error("Invalid credit data.");
        Close();
        return;
    }
    shown_ = credits;
    const std::string code = credits->GetCurrencyCode();
    TotalAppliedLabel->SetCurrencyCode(code);
    CreditGrid->SetRowCount(credits->GetCount() + 1);
    // The handler reads shown_, which is set above, and looks up each cell at the time the grid
    // asks.
    CreditGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) { data = CreditGridText(col, row); };
    CreditGrid->Invalidate();
    // The total is the applied amount the credit list itself carries, shown in the list's
    // currency; it is not summed from the rows.
    TotalAppliedLabel->SetValue(voucher_ui::Fixed(credits->GetApplied()));
}

std::string TAcqzVoucherCreditsForm::CreditGridText(int column, int row)
{
    // After closing, or outside rows 1 to the credit count, the cell is simply blank; no message
    // appears as in the invoice grid.
    if (!shown_ || row < 1 || row > shown_->GetCount()) return "";
    const TXarAcqzPaymentCreditRecord& credit = *shown_->GetCredit(row - 1);
    switch (column) {
    case 0: return credit.GetCreditId();
    // Each row is formatted in its own credit's currency, which is read separately from the
    // currency of the total.
    case 1: return voucher_ui::Money(credit.GetCurrencyCode(), credit.GetAmount().GetValue());
    case 2: return voucher_ui::Money(credit.GetCurrencyCode(), credit.GetUsed().GetValue());
    default: return "";
    }
}

}  // namespace halvex
