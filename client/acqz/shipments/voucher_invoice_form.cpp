/*
 * Shows what has been paid on one invoice: three totals above a grid with one row per payment
 * detail. ShowInvoice keeps a pointer to the caller's record and fills the totals at once, but the
 * grid holds no text and asks OrderGridText for each cell when it needs it. The record must
 * therefore stay alive while the window is open; closing drops the pointer. All amounts carry the
 * one currency code that CurrencyCode finds.
 */
#include "client/acqz/shipments/voucher_invoice_form.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {

// An invoice or line without such accounts counts as nothing paid, so callers can subtract and
// print without a null check.
TDecimalAmount QelViewPaid(const TXarAcqzPaymentAccounts* accounts)
{
    return accounts ? accounts->GetPreviouslyPaid() : TDecimalAmount{};
}

}  // namespace

TAcqzQelVoucherInvoiceForm::TAcqzQelVoucherInvoiceForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzQelVoucherInvoiceForm");
    SetCaption("Voucher Invoice Information");
    TotalPaidCaption = acq_controls::Label(this, "TotalPaidCaption", "Total Paid:");
    TotalLabel = payment_texts::NewMoneyLabel(this, "TotalLabel");
    InvFeesCaption = acq_controls::Label(this, "InvFeesCaption", "Invoice Fees Paid:");
    InvFeesTotalLabel = payment_texts::NewMoneyLabel(this, "InvFeesTotalLabel");
    InvoiceTaxCaption = acq_controls::Label(this, "InvoiceTaxCaption", "Invoice Taxes Paid:");
    InvoiceTaxLabel = payment_texts::NewMoneyLabel(this, "InvoiceTaxLabel");
    OrderGrid = new THalvexGrid(this);
    OrderGrid->SetName("OrderGrid");
    OrderGrid->GetColumns().Clear();
    // The order of the captions is bound to the cases in OrderGridText: column 0 is the shipment,
    // 4 the total. Moving one means moving the other.
    for (const char* caption : {"Shipment Id", "Line Amount Paid", "Line Fees Paid", "Line Tax Paid", "Total Paid"}) {
        THalvexColumn* column = OrderGrid->GetColumns().Add();
        column->SetCaption(caption);
        column->SetWidth(110);
    }
    OrderGrid->SetFixedCols(0);
    OrderGrid->SetFixedRows(1);
    // One header row and one data row, the least the grid shows even without details.
    OrderGrid->SetRowCount(2);
    OrderGrid->SetOptions(DefaultGridOptions | goRowSelect);
    OrderGrid->SetMinSize(560, 160);
    OrderGrid->OnGetEditData = [this](ui::TObject*, int col, int row, TVariant& data) { data = OrderGridText(col, row); };
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // Enter and Escape both close the window, as there is nothing to discard.
    OKBtn->SetCancel(true);
    OKBtn->SetModalResult(ui::mrOk);

    auto& column = SetColumnLayout();
    auto& totals = column.AddRow();
    for (auto [name, value] : {std::pair<ui::TLabel*, TOvelCurrencyLabel*>{TotalPaidCaption, TotalLabel},
                               {InvFeesCaption, InvFeesTotalLabel},
                               {InvoiceTaxCaption, InvoiceTaxLabel}}) {
        totals.Add(name);
        totals.Add(value, 1);
    }
    column.Add(OrderGrid, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    OnShow = [this](ui::TObject*) { SetActiveControl(OrderGrid); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        // Cells asked for after closing come out empty instead of reading a record the caller may
        // have freed.
        shown_ = nullptr;
        // A window that was not shown modally frees itself; a modal one is left to whoever opened
        // it.
        if (!IsModal()) action = ui::TCloseAction::caFree;
    };
}

TAcqzQelVoucherInvoiceForm::~TAcqzQelVoucherInvoiceForm() = default;

// The first payment detail decides, then the fee accounts, then the tax accounts. An invoice
// without details but with fees thus takes the code of the fees, and one with none of the three
// gets an empty code. The invoice is taken to be in a single currency, since this code is put on
// every row and total.
std::string TAcqzQelVoucherInvoiceForm::CurrencyCode() const
{
    if (!shown_) return "";
    const TXarAcqzPaymentDetails* details = shown_->GetDetails();
    if (details && details->GetCount() > 0) return details->GetDetail(0).GetCurrencyCode();
    if (shown_->GetFeeAccounts()) return shown_->GetFeeAccounts()->GetCurrencyCode();
    if (shown_->GetTaxAccounts()) return shown_->GetTaxAccounts()->GetCurrencyCode();
    return "";
}

void TAcqzQelVoucherInvoiceForm::ShowInvoice(const std::string& captionPrefix, const TXarAcqzPaymentInvoiceRecord* entry)
{
    // Set before the check so that a null entry also forgets the earlier invoice, and before
    // CurrencyCode, which reads it.
    shown_ = entry;
    if (!entry) {
        payment_texts::Information("Invalid Invoice Record");
        Close();
        return;
    }
    SetCaption(captionPrefix + payment_texts::OldText("TShipmentPayInvoiceFormInvoiceCaption", "Invoice:") +
               entry->GetInvoiceId());
    const TXarAcqzPaymentDetails* details = entry->GetDetails();
    const int count = details ? details->GetCount() : 0;
    // The header takes one row, so 3 details need 4. With none the count stays at 2 and
    // OrderGridText leaves the data row blank.
    OrderGrid->SetRowCount(count > 0 ? count + 1 : 2);
    // Needed because the row count may be the same as for the previous invoice while the cells now
    // belong to another record.
    OrderGrid->Invalidate();
    const std::string code = CurrencyCode();
    for (TOvelCurrencyLabel* label : {TotalLabel, InvFeesTotalLabel, InvoiceTaxLabel}) label->SetCurrencyCode(code);
    // Taken from the invoice itself, not added up from the rows.
    TotalLabel->SetValue(payment_texts::Fixed(entry->GetPreviouslyPaid()));
    InvFeesTotalLabel->SetValue(payment_texts::Fixed(QelViewPaid(entry->GetFeeAccounts())));
    InvoiceTaxLabel->SetValue(payment_texts::Fixed(QelViewPaid(entry->GetTaxAccounts())));
}

// Row 0 is the header, so row 1 reads detail 0. The header, a row past the last detail and an
// unknown column all give an empty text.
std::string TAcqzQelVoucherInvoiceForm::OrderGridText(int column, int row) const
{
    const TXarAcqzPaymentDetails* details = shown_ ? shown_->GetDetails() : nullptr;
    if (row < 1 || !details || row > details->GetCount()) return "";
    const TXarAcqzPaymentDetailRecord& line = details->GetDetail(row - 1);
    const std::string code = CurrencyCode();
    const TDecimalAmount fees = QelViewPaid(line.GetFeeAccounts());
    const TDecimalAmount taxes = QelViewPaid(line.GetTaxAccounts());
    const TDecimalAmount total = line.GetPreviouslyPaid();
    switch (column) {
    case 0: return line.GetShipmentId();
    // The amount paid on a line includes its fees and taxes, so both are taken off for this
    // column: 110.00 paid with 6.00 fees and 4.00 tax shows 100.00 here and 110.00 in the last
    // column.
    case 1: return payment_texts::Money(code, payment_money::Subtract(payment_money::Subtract(total, fees), taxes));
    case 2: return payment_texts::Money(code, fees);
    case 3: return payment_texts::Money(code, taxes);
    case 4: return payment_texts::Money(code, total);
    default: return "";
    }
}

}  // namespace halvex
