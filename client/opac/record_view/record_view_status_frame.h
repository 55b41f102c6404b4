#pragma once
// The acquisitions status of a title on the View Record window's Statuses
// tab: for each order line (order id and line) the order, and one at a time
// its receipts, invoices, payments and credits, with buttons that open the
// acquisitions windows on what is shown. It reads only what the OPAC record
// carries and sends nothing of its own.

#include <string>

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
}  // namespace ui
class IOPACRecord;
class TConnection;
class TOvelCurrencyLabel;
class TXarAcqzBibStatusRecord;
struct TAcqAmount;

class TOPACAcqStatusFrame : public ui::TFrame {
public:
    static constexpr const char* MessageSection = "OPACAcqStatusFrame";
    static constexpr const char* CancelDateText = "Cancel Date:";
    static constexpr const char* DateText = "Date:";
    static constexpr const char* SupplementalText = " Supplemental";
    static constexpr const char* InvoiceCaptionText = "Invoice Status Information:";
    static constexpr const char* InvalidOrderLineText = "Invalid Order ID/Line Pair Selected.";
    // The context the order window is told it was opened from.
    static constexpr int kOrderCallerContext = 5001;

    explicit TOPACAcqStatusFrame(ui::TComponent* owner);

    // Asserts a record and a connection; the record must outlive the display.
    void LoadAcqStatus(TConnection* connection, IOPACRecord* record);
    void LoadAcqStatus(TConnection* connection, IOPACRecord& record) { LoadAcqStatus(connection, &record); }
    void ClearAcqStatus();
    // The number of order lines listed.
    int GetStatusCount();
    // The order line at the combo's index; nullptr without a record.
    // Raises "Invalid Order ID/Line Pair Selected." past the last line.
    TXarAcqzBibStatusRecord* CurrentOrderLine();

    void OrderComboBoxChange();
    void NextPOBtnClick();
    void PreviousPOBtnClick();
    void NextReceiptBtnClick() { Step(receipt_, +1); }
    void PreviousReceiptBtnClick() { Step(receipt_, -1); }
    void NextInvoiceBtnClick() { Step(invoice_, +1); }
    void PreviousInvoiceBtnClick() { Step(invoice_, -1); }
    void NextPaymentBtnClick() { Step(payment_, +1); }
    void PreviousPaymentBtnClick() { Step(payment_, -1); }
    void NextCreditBtnClick() { Step(credit_, +1); }
    void PreviousCreditBtnClick() { Step(credit_, -1); }
    void UpdateOrViewPOBtnClick(bool update);
    void UpdateOrViewReceiptBtnClick(bool update);
    void UpdateOrViewInvoiceBtnClick(bool update);
    void UpdateOrViewPaymentBtnClick(bool update);
    void UpdateOrViewCreditBtnClick(bool update);

    int GetReceiptIndex() const { return receipt_.Index; }
    int GetInvoiceIndex() const { return invoice_.Index; }
    int GetPaymentIndex() const { return payment_.Index; }
    int GetCreditIndex() const { return credit_.Index; }

    ui::TLabel* POIDLabel;
    ui::TComboBox* OrderComboBox;
    ui::TGroupBox* POGroupBox;
    ui::TLabel* OrderIDLabel;
    ui::TLabel* LineNumberLabel;
    ui::TLabel* OrderTypeLabel;
    ui::TLabel* PaymentTypeLabel;
    ui::TLabel* POStatusLabel;
    ui::TLabel* QuantityLabel;
    ui::TLabel* LocationLabel;
    ui::TLabel* VendorLabel;
    TOvelCurrencyLabel* POPriceCurrencyLabel;
    ui::TLabel* LabelForPODateLabel;
    ui::TLabel* PODateLabel;
    ui::TButton* PreviousPOBtn;
    ui::TButton* NextPOBtn;
    ui::TButton* UpdatePOBtn;
    ui::TButton* ViewPOBtn;
    ui::TGroupBox* ReceiptGroupBox;
    ui::TLabel* ReceiptStatusLabel;
    ui::TLabel* QuantityReceivedLabel;
    ui::TLabel* ConditionCodeLabel;
    ui::TLabel* ReceiptDateLabel;
    ui::TButton* PreviousReceiptBtn;
    ui::TButton* NextReceiptBtn;
    ui::TButton* ViewReceiptBtn;
    ui::TButton* UpdateReceiptBtn;
    ui::TGroupBox* InvoiceGroupBox;
    ui::TLabel* InvoiceIDLabel;
    ui::TLabel* InvoiceStatusLabel;
    ui::TLabel* QuantityInvoicedLabel;
    TOvelCurrencyLabel* InvoicePriceCurrencyLabel;
    ui::TLabel* InvoiceDateLabel;
    ui::TButton* PreviousInvoiceBtn;
    ui::TButton* NextInvoiceBtn;
    ui::TButton* UpdateInvoiceBtn;
    ui::TButton* ViewInvoiceBtn;
    ui::TGroupBox* PaymentGroupBox;
    ui::TLabel* PaymentStatusLabel;
    ui::TLabel* VoucherIDLabel;
    TOvelCurrencyLabel* AmountPaidCurrencyLabel;
    ui::TLabel* PaymentDateLabel;
    ui::TButton* PreviousPaymentBtn;
    ui::TButton* NextPaymentBtn;
    ui::TButton* ViewPaymentBtn;
    ui::TGroupBox* CreditGroupBox;
    ui::TLabel* CreditIDLabel;
    ui::TLabel* CreditStatusLabel;
    TOvelCurrencyLabel* AmountUsedCurrencyLabel;
    TOvelCurrencyLabel* TotalAmountCurrencyLabel;
    ui::TLabel* ExpirationDateLabel;
    ui::TButton* PreviousCreditBtn;
    ui::TButton* NextCreditBtn;
    ui::TButton* UpdateCreditBtn;
    ui::TButton* ViewCreditBtn;

private:
    // One of the four paged boxes.
    struct TBox {
        int Index = -1;
        ui::TButton* Previous = nullptr;
        ui::TButton* Next = nullptr;
        void (TOPACAcqStatusFrame::*Show)(TXarAcqzBibStatusRecord&) = nullptr;
        int (TXarAcqzBibStatusRecord::*Count)() const = nullptr;
    };

    void ResetDisplay();
    void ShowOrderLine();
    void ShowOrder(TXarAcqzBibStatusRecord& line);
    void ShowReceipt(TXarAcqzBibStatusRecord& line);
    void ShowInvoice(TXarAcqzBibStatusRecord& line);
    void ShowPayment(TXarAcqzBibStatusRecord& line);
    void ShowCredit(TXarAcqzBibStatusRecord& line);
    void Step(TBox& box, int step);
    void EnableOrderBox(bool enabled);
    void SetAmount(TOvelCurrencyLabel* label, const TAcqAmount& amount);
    std::string StatusName(int parameterNumber, int id);
    std::string NameFromList(int number, int id, int excludedColumn);

    TConnection* connection_ = nullptr;
    IOPACRecord* record_ = nullptr;
    TBox receipt_, invoice_, payment_, credit_;
    std::string invoiceCaption_;
};

}  // namespace halvex
