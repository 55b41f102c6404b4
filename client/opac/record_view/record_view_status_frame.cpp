/*
 * Shows the acquisitions status of one catalogue record: a list of its order lines, and for the
 * chosen line a box each for order, receipt, invoice, payment and credit. LoadAcqStatus fills the
 * list, and ShowOrderLine then clears the display and redraws the five boxes. The last four boxes
 * can hold several entries, and each keeps its position in a TBox that Step moves and the Show
 * methods read. The Update and View buttons look up the current line again and pass its ids to the
 * installed acquisitions window service. List position and the record's status index must stay
 * equal, since the one is used directly as the other.
 */
#include "client/opac/record_view/record_view_status_frame.h"

#include <cmath>

#include "client/opac/record_view/record_view_seams.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/acq_bib_status.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "components/currency_label.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// List numbers for the name lookups: the five status lists go through StatusName, while condition
// codes, vendors and addresses go through NameFromList.
constexpr int kOrderStatuses = 10002;
constexpr int kReceiptStatuses = 10004;
constexpr int kInvoiceStatuses = 10015;
constexpr int kPaymentStatuses = 10016;
constexpr int kCreditStatuses = 10017;
constexpr int kConditionCodes = 10003;
constexpr int kVendors = 10050;
constexpr int kAddresses = 10052;
// Compared with an order's StatusId to choose between the cancel date and the order date.
constexpr int kCancelledStatus = 7;
// Compared with the payment status name on display, not with an id, so it must match the name in
// the payment status list exactly.
constexpr const char* kPaidInFull = "Paid in Full";

// Zero means no date and gives an empty text, so an unset date leaves its label blank.
std::string ShortDate(TDateTime date) { return date == 0 ? std::string() : FormatDateTime("ddddd", date); }

// A value label that also carries its text as its hint.
void SetText(ui::TLabel* label, const std::string& text, bool hint = false)
{
    label->SetCaption(text);
    // Without the flag an earlier hint stays as it was; ResetDisplay therefore passes true for
    // every label it empties.
    if (hint) label->SetHint(text);
}

}  // namespace

// Creates all controls first, then lays them out, then ties the stepping buttons to their boxes,
// and ends in the same empty state that ClearAcqStatus gives.
TOPACAcqStatusFrame::TOPACAcqStatusFrame(ui::TComponent* owner) : ui::TFrame(owner)
{
    SetName("StatusFrame");
    // The frame owns each label while the parent decides which box it sits in. Row captions pass a
    // null name because no other code needs to find them.
    auto label = [this](ui::TWinControl* parent, const char* name, const std::string& caption) {
        auto* l = new ui::TLabel(this);
        l->SetParent(parent);
        if (name) l->SetName(name);
        l->SetCaption(caption);
        return l;
    };
    // Takes a handler without arguments and drops the sender, so one method can serve both an
    // Update and a View button through a bound true or false.
    auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* b = new ui::TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->OnClick = [click = std::move(click)](TObject*) { click(); };
        return b;
    };
    // With zero display off, a value of 0 works as the empty state; ResetDisplay and SetAmount
    // rely on this to blank an amount.
    auto currency = [this](const char* name) {
        auto* l = new TOvelCurrencyLabel(this);
        l->SetName(name);
        l->SetController(GetSharedCurrencyController());
        l->SetDisplayZero(false);
        return l;
    };
    auto group = [this](const char* name, const std::string& caption) {
        auto* g = new ui::TGroupBox(this);
        g->SetName(name);
        g->SetCaption(caption);
        return g;
    };

    ui::TBoxLayout& column = SetColumnLayout();
    ui::TBoxLayout& top = column.AddRow();
    POIDLabel = label(this, "POIDLabel", "Order ID/Line Pairs:");
    OrderComboBox = new ui::TComboBox(this);
    OrderComboBox->SetName("OrderComboBox");
    OrderComboBox->SetStyle(ui::TComboBoxStyle::csDropDownList);
    OrderComboBox->OnChange = [this](TObject*) { OrderComboBoxChange(); };
    top.Add(POIDLabel);
    top.Add(OrderComboBox, 1);
    top.AddStretch(1);

    ui::TGridLayout& boxes = column.AddGrid();
    // Each box: its value rows, then its buttons.
    auto fill = [&](ui::TGroupBox* box, std::vector<std::pair<ui::TLabel*, ui::TControl*>> rows,
                    std::vector<ui::TButton*> buttons) {
        ui::TBoxLayout& inner = box->SetColumnLayout();
        ui::TFormLayout& form = inner.AddForm();
        for (auto& [caption, value] : rows) form.AddRow(caption, value);
        ui::TBoxLayout& row = inner.AddRow();
        for (ui::TButton* b : buttons) row.Add(b);
        row.AddStretch(1);
        // The stretch takes up spare height, so boxes with few rows keep their rows and buttons
        // together at the top.
        inner.AddStretch(1);
    };

    POGroupBox = group("POGroupBox", "Order Status Information:");
    OrderIDLabel = label(POGroupBox, "OrderIDLabel", "");
    LineNumberLabel = label(POGroupBox, "LineNumberLabel", "");
    OrderTypeLabel = label(POGroupBox, "OrderTypeLabel", "");
    PaymentTypeLabel = label(POGroupBox, "PaymentTypeLabel", "");
    POStatusLabel = label(POGroupBox, "POStatusLabel", "");
    QuantityLabel = label(POGroupBox, "QuantityLabel", "");
    LocationLabel = label(POGroupBox, "LocationLabel", "");
    VendorLabel = label(POGroupBox, "VendorLabel", "");
    POPriceCurrencyLabel = currency("POPriceCurrencyLabel");
    // Kept as a member, unlike the other row captions, because ShowOrder switches its text for
    // cancelled orders.
    LabelForPODateLabel = label(POGroupBox, "LabelForPODateLabel", DateText);
    PODateLabel = label(POGroupBox, "PODateLabel", "");
    PreviousPOBtn = button("PreviousPOBtn", "<", [this] { PreviousPOBtnClick(); });
    NextPOBtn = button("NextPOBtn", ">", [this] { NextPOBtnClick(); });
    UpdatePOBtn = button("UpdatePOBtn", "Update", [this] { UpdateOrViewPOBtnClick(true); });
    ViewPOBtn = button("ViewPOBtn", "View", [this] { UpdateOrViewPOBtnClick(false); });
    fill(POGroupBox,
         {{label(POGroupBox, nullptr, "Order ID:"), OrderIDLabel},
          {label(POGroupBox, nullptr, "Line Number:"), LineNumberLabel},
          {label(POGroupBox, nullptr, "Order Type:"), OrderTypeLabel},
          {label(POGroupBox, nullptr, "Payment Type: "), PaymentTypeLabel},
          {label(POGroupBox, nullptr, "Order Status:"), POStatusLabel},
          {label(POGroupBox, nullptr, "Quantity:"), QuantityLabel},
          {label(POGroupBox, nullptr, "Location:"), LocationLabel},
          {label(POGroupBox, nullptr, "Vendor:"), VendorLabel},
          {label(POGroupBox, nullptr, "Price:"), POPriceCurrencyLabel},
          {LabelForPODateLabel, PODateLabel}},
         {PreviousPOBtn, NextPOBtn, UpdatePOBtn, ViewPOBtn});

    ReceiptGroupBox = group("ReceiptGroupBox", "Receipt Status Information:");
    ReceiptStatusLabel = label(ReceiptGroupBox, "ReceiptStatusLabel", "");
    QuantityReceivedLabel = label(ReceiptGroupBox, "QuantityReceivedLabel", "");
    ConditionCodeLabel = label(ReceiptGroupBox, "ConditionCodeLabel", "");
    ReceiptDateLabel = label(ReceiptGroupBox, "ReceiptDateLabel", "");
    PreviousReceiptBtn = button("PreviousReceiptBtn", "<", [this] { PreviousReceiptBtnClick(); });
    NextReceiptBtn = button("NextReceiptBtn", ">", [this] { NextReceiptBtnClick(); });
    ViewReceiptBtn = button("ViewReceiptBtn", "View", [this] { UpdateOrViewReceiptBtnClick(false); });
    UpdateReceiptBtn = button("UpdateReceiptBtn", "Add/Update", [this] { UpdateOrViewReceiptBtnClick(true); });
    fill(ReceiptGroupBox,
         {{label(ReceiptGroupBox, nullptr, "Status:"), ReceiptStatusLabel},
          {label(ReceiptGroupBox, nullptr, "Quantity:"), QuantityReceivedLabel},
          {label(ReceiptGroupBox, nullptr, "Condition:"), ConditionCodeLabel},
          {label(ReceiptGroupBox, nullptr, "Date:"), ReceiptDateLabel}},
         {PreviousReceiptBtn, NextReceiptBtn, ViewReceiptBtn, UpdateReceiptBtn});

    InvoiceGroupBox = group("InvoiceGroupBox", InvoiceCaptionText);
    InvoiceIDLabel = label(InvoiceGroupBox, "InvoiceIDLabel", "");
    InvoiceStatusLabel = label(InvoiceGroupBox, "InvoiceStatusLabel", "");
    QuantityInvoicedLabel = label(InvoiceGroupBox, "QuantityInvoicedLabel", "");
    InvoicePriceCurrencyLabel = currency("InvoicePriceCurrencyLabel");
    InvoiceDateLabel = label(InvoiceGroupBox, "InvoiceDateLabel", "");
    PreviousInvoiceBtn = button("PreviousInvoiceBtn", "<", [this] { PreviousInvoiceBtnClick(); });
    NextInvoiceBtn = button("NextInvoiceBtn", ">", [this] { NextInvoiceBtnClick(); });
    UpdateInvoiceBtn = button("UpdateInvoiceBtn", "Update", [this] { UpdateOrViewInvoiceBtnClick(true); });
    ViewInvoiceBtn = button("ViewInvoiceBtn", "View", [this] { UpdateOrViewInvoiceBtnClick(false); });
    fill(InvoiceGroupBox,
         {{label(InvoiceGroupBox, nullptr, "Invoice ID:"), InvoiceIDLabel},
          {label(InvoiceGroupBox, nullptr, "Status:"), InvoiceStatusLabel},
          {label(InvoiceGroupBox, nullptr, "Quantity:"), QuantityInvoicedLabel},
          {label(InvoiceGroupBox, nullptr, "Price:"), InvoicePriceCurrencyLabel},
          {label(InvoiceGroupBox, nullptr, "Date:"), InvoiceDateLabel}},
         {PreviousInvoiceBtn, NextInvoiceBtn, UpdateInvoiceBtn, ViewInvoiceBtn});

    PaymentGroupBox = group("PaymentGroupBox", "Payment Status Information:");
    PaymentStatusLabel = label(PaymentGroupBox, "PaymentStatusLabel", "");
    VoucherIDLabel = label(PaymentGroupBox, "VoucherIDLabel", "");
    AmountPaidCurrencyLabel = currency("AmountPaidCurrencyLabel");
    PaymentDateLabel = label(PaymentGroupBox, "PaymentDateLabel", "");
    PreviousPaymentBtn = button("PreviousPaymentBtn", "<", [this] { PreviousPaymentBtnClick(); });
    NextPaymentBtn = button("NextPaymentBtn", ">", [this] { NextPaymentBtnClick(); });
    ViewPaymentBtn = button("ViewPaymentBtn", "View", [this] { UpdateOrViewPaymentBtnClick(false); });
    // Payments get no Update button; the click handler also ignores an update request.
    fill(PaymentGroupBox,
         {{label(PaymentGroupBox, nullptr, "Status:"), PaymentStatusLabel},
          {label(PaymentGroupBox, nullptr, "Voucher ID:"), VoucherIDLabel},
          {label(PaymentGroupBox, nullptr, "Amount Paid:"), AmountPaidCurrencyLabel},
          {label(PaymentGroupBox, nullptr, "Date:"), PaymentDateLabel}},
         {PreviousPaymentBtn, NextPaymentBtn, ViewPaymentBtn});

    CreditGroupBox = group("CreditGroupBox", "Credit Status Information:");
    CreditIDLabel = label(CreditGroupBox, "CreditIDLabel", "");
    CreditStatusLabel = label(CreditGroupBox, "CreditStatusLabel", "");
    AmountUsedCurrencyLabel = currency("AmountUsedCurrencyLabel");
    TotalAmountCurrencyLabel = currency("TotalAmountCurrencyLabel");
    ExpirationDateLabel = label(CreditGroupBox, "ExpirationDateLabel", "");
    PreviousCreditBtn = button("PreviousCreditBtn", "<", [this] { PreviousCreditBtnClick(); });
    NextCreditBtn = button("NextCreditBtn", ">", [this] { NextCreditBtnClick(); });
    UpdateCreditBtn = button("UpdateCreditBtn", "Update", [this] { UpdateOrViewCreditBtnClick(true); });
    ViewCreditBtn = button("ViewCreditBtn", "View", [this] { UpdateOrViewCreditBtnClick(false); });
    fill(CreditGroupBox,
         {{label(CreditGroupBox, nullptr, "Credit ID:"), CreditIDLabel},
          {label(CreditGroupBox, nullptr, "Status:"), CreditStatusLabel},
          {label(CreditGroupBox, nullptr, "Amount Used:"), AmountUsedCurrencyLabel},
          {label(CreditGroupBox, nullptr, "Total Amount:"), TotalAmountCurrencyLabel},
          {label(CreditGroupBox, nullptr, "Expiration Date:"), ExpirationDateLabel}},
         {PreviousCreditBtn, NextCreditBtn, UpdateCreditBtn, ViewCreditBtn});

    // The order box spans two cells, and the other four boxes fill the two by two block beside it.
    boxes.Add(POGroupBox, 0, 0, 2, 1);
    boxes.Add(ReceiptGroupBox, 0, 1);
    boxes.Add(InvoiceGroupBox, 0, 2);
    boxes.Add(PaymentGroupBox, 1, 1);
    boxes.Add(CreditGroupBox, 1, 2);
    column.AddStretch(1);

    // Each TBox pairs a position with its two buttons and with member pointers to its Show and
    // Count methods, which lets Step serve all four boxes. The buttons are copied in here, so they
    // must exist by now. Position -1 means nothing has been shown yet.
    receipt_ = {-1, PreviousReceiptBtn, NextReceiptBtn, &TOPACAcqStatusFrame::ShowReceipt,
                &TXarAcqzBibStatusRecord::ReceiptCount};
    invoice_ = {-1, PreviousInvoiceBtn, NextInvoiceBtn, &TOPACAcqStatusFrame::ShowInvoice,
                &TXarAcqzBibStatusRecord::InvoiceCount};
    payment_ = {-1, PreviousPaymentBtn, NextPaymentBtn, &TOPACAcqStatusFrame::ShowPayment,
                &TXarAcqzBibStatusRecord::PaymentCount};
    credit_ = {-1, PreviousCreditBtn, NextCreditBtn, &TOPACAcqStatusFrame::ShowCredit,
               &TXarAcqzBibStatusRecord::CreditCount};
    // Must come last, since it touches nearly every label and button made above as well as the
    // four boxes.
    ClearAcqStatus();
}

// Both arguments are required. They are used again on later selections and clicks, so they must
// stay usable until the next load or ClearAcqStatus.
void TOPACAcqStatusFrame::LoadAcqStatus(TConnection* connection, IOPACRecord* record)
{
    HX_ASSERT(record != nullptr, "Acq Status: invalid OPAC record");
    HX_ASSERT(connection != nullptr, "Acq Status: invalid connection");
    // Has to run before the two assignments below, because it sets connection_ and record_ to
    // null.
    ClearAcqStatus();
    connection_ = connection;
    record_ = record;
    for (int i = 0; i < record->GetAcqStatusCount(); ++i) {
        TXarAcqzBibStatusRecord* line = record->GetAcqStatus(i);
        if (!line) {
            // A missing line still gets an entry, so that later entries keep the same index in the
            // list as in the record.
            OrderComboBox->GetItems().Add(" - 0");
            continue;
        }
        const int number = line->GetLineNumber();
        OrderComboBox->GetItems().Add(line->GetOrderId() + " - " + std::to_string(number == -1 ? 0 : number));
    }
    if (OrderComboBox->GetItems().GetCount() > 0) OrderComboBox->SetItemIndex(0);
    // Also called when the record has no lines, so that the Update and View buttons are switched
    // off in that case.
    ShowOrderLine();
}

// Forgets the record and empties the display. Clicks that arrive afterwards do nothing, because
// CurrentOrderLine finds no record.
void TOPACAcqStatusFrame::ClearAcqStatus()
{
    connection_ = nullptr;
    record_ = nullptr;
    OrderComboBox->GetItems().Clear();
    // These two labels are emptied here because ResetDisplay leaves them alone; ShowOrder
    // overwrites them for every line it draws.
    OrderIDLabel->SetCaption("");
    LineNumberLabel->SetCaption("");
    invoiceCaption_ = InvoiceCaptionText;
    ResetDisplay();
}

// Counts list entries, so missing lines with a placeholder entry are included, and the result is 0
// after a clear.
int TOPACAcqStatusFrame::GetStatusCount() { return OrderComboBox->GetItems().GetCount(); }

// Blanks the five boxes before a line is drawn. The Show methods return early when they have no
// entry, so without this step they would leave the previous line's values on screen.
void TOPACAcqStatusFrame::ResetDisplay()
{
    // At -1 the next Show call starts with entry 0, so a newly chosen line never inherits the
    // position reached in the line before it.
    for (TBox* box : {&receipt_, &invoice_, &payment_, &credit_}) box->Index = -1;
    for (ui::TLabel* l : {OrderTypeLabel, PaymentTypeLabel, POStatusLabel, QuantityLabel, LocationLabel, VendorLabel,
                          PODateLabel, ReceiptStatusLabel, QuantityReceivedLabel, ConditionCodeLabel,
                          ReceiptDateLabel, InvoiceIDLabel, InvoiceStatusLabel, QuantityInvoicedLabel,
                          InvoiceDateLabel, PaymentStatusLabel, VoucherIDLabel, PaymentDateLabel, CreditIDLabel,
                          CreditStatusLabel, ExpirationDateLabel})
        SetText(l, "", true);
    for (TOvelCurrencyLabel* l : {POPriceCurrencyLabel, InvoicePriceCurrencyLabel, AmountPaidCurrencyLabel,
                                  AmountUsedCurrencyLabel, TotalAmountCurrencyLabel})
        l->SetValue(0);
    // Only the stepping buttons are switched off here. ShowOrderLine and the Show methods turn
    // them back on where there is something to step to; the Update and View buttons are left to
    // them as well.
    for (ui::TButton* b : {PreviousPOBtn, NextPOBtn, PreviousReceiptBtn, NextReceiptBtn, PreviousInvoiceBtn,
                           NextInvoiceBtn, PreviousPaymentBtn, NextPaymentBtn, PreviousCreditBtn, NextCreditBtn})
        b->SetEnabled(false);
}

// Finds the status line behind the selected list entry, or null when there is no record, no such
// line or a placeholder entry. Callers must test for null.
TXarAcqzBibStatusRecord* TOPACAcqStatusFrame::CurrentOrderLine()
{
    if (!record_) return nullptr;
    const int index = OrderComboBox->GetItemIndex();
    // The record is asked for its count each time, so an entry beyond it raises an error instead
    // of reading past the end: with 3 lines, indexes 0 to 2 pass and 3 throws.
    if (index >= record_->GetAcqStatusCount()) throw Exception(InvalidOrderLineText);
    try {
        return record_->GetAcqStatus(index);
    } catch (const ERangeError&) {
        // An index with no selection, -1, gets past the upper check above; a range error from the
        // record is treated as no line.
        return nullptr;
    }
}

// Redraws everything for the selected entry. All ways of changing the line end here, so the four
// stepping boxes always return to their first entry.
void TOPACAcqStatusFrame::ShowOrderLine()
{
    ResetDisplay();
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    if (!line) {
        // Without a line there is nothing to open, and not even a receipt can be added, so every
        // Update and View button goes off.
        for (ui::TButton* b : {UpdatePOBtn, ViewPOBtn, UpdateReceiptBtn, ViewReceiptBtn, UpdateInvoiceBtn,
                               ViewInvoiceBtn, ViewPaymentBtn, UpdateCreditBtn, ViewCreditBtn})
            b->SetEnabled(false);
        return;
    }
    const int index = OrderComboBox->GetItemIndex();
    // With 3 entries, index 0 enables only Next, index 1 both buttons, and index 2 only Previous.
    NextPOBtn->SetEnabled(index < OrderComboBox->GetItems().GetCount() - 1);
    PreviousPOBtn->SetEnabled(index > 0);
    // The invoice box reads the payment's status, so the payment goes first.
    ShowOrder(*line);
    ShowPayment(*line);
    ShowInvoice(*line);
    ShowReceipt(*line);
    ShowCredit(*line);
}

// Walks the box's children so that the unnamed row captions are greyed together with their values.
// Previous and Next are left out on purpose of the walk, so a line without an order can still be
// left.
void TOPACAcqStatusFrame::EnableOrderBox(bool enabled)
{
    for (int i = 0; i < POGroupBox->GetControlCount(); ++i)
        if (auto* l = dynamic_cast<ui::TLabel*>(POGroupBox->GetControl(i))) l->SetEnabled(enabled);
    // Set separately, as the loop only handles controls that are a TLabel inside the group box.
    POPriceCurrencyLabel->SetEnabled(enabled);
    UpdatePOBtn->SetEnabled(enabled);
    ViewPOBtn->SetEnabled(enabled);
}

void TOPACAcqStatusFrame::ShowOrder(TXarAcqzBibStatusRecord& line)
{
    // Order id and line number come from the line itself, so they are shown even when it has no
    // order status.
    SetText(OrderIDLabel, line.GetOrderId(), true);
    SetText(LineNumberLabel, std::to_string(line.GetLineNumber() == -1 ? 0 : line.GetLineNumber()));
    TXarAcqzBibOrderStatusRecord* order = line.GetOrderStatus();
    EnableOrderBox(order != nullptr);
    // The remaining values were already blanked by ResetDisplay, so returning here leaves an
    // empty, disabled box.
    if (!order) return;
    TAcquisitionsParameters& parameters = connection_->GetAcquisitionsParameters();
    std::string type = parameters.GetOrderTypeName(order->OrderType);
    // Exchange is a flag beside the order type, so it is added to the type's name instead of
    // replacing it.
    if (order->Exchange) type += " / Exchange";
    SetText(OrderTypeLabel, type, true);
    SetText(PaymentTypeLabel, parameters.GetPaymentTypeName(order->PaymentType), true);
    SetText(POStatusLabel, StatusName(kOrderStatuses, order->StatusId), true);
    SetText(QuantityLabel, std::to_string(order->Quantity));
    SetText(LocationLabel, NameFromList(kAddresses, order->LocationId, -1), true);
    // Rows with column 4 set are skipped, so such a vendor shows as blank; the location lookup
    // above excludes nothing.
    SetText(VendorLabel, NameFromList(kVendors, order->VendorId, 4), true);
    SetAmount(POPriceCurrencyLabel, order->Price);
    // A cancelled order shows its cancel date under a changed caption. The other branch must set
    // the caption again, because it would otherwise stay from a cancelled line shown before.
    if (order->StatusId == kCancelledStatus) {
        LabelForPODateLabel->SetCaption(CancelDateText);
        SetText(PODateLabel, ShortDate(order->CancelDate));
    } else {
        LabelForPODateLabel->SetCaption(DateText);
        SetText(PODateLabel, ShortDate(order->OrderDate));
    }
}

// Differs from the other boxes in that its labels and the Add/Update button stay enabled when
// there is no receipt; only View is then switched off.
void TOPACAcqStatusFrame::ShowReceipt(TXarAcqzBibStatusRecord& line)
{
    TBox& box = receipt_;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{ReceiptStatusLabel, QuantityReceivedLabel,
                                                                ConditionCodeLabel, ReceiptDateLabel,
                                                                UpdateReceiptBtn, ViewReceiptBtn})
        c->SetEnabled(true);
    if (line.ReceiptCount() == 0 || box.Index >= line.ReceiptCount()) {
        // A receipt can still be added.
        ViewReceiptBtn->SetEnabled(false);
        return;
    }
    // The first drawing after a reset moves from -1 to entry 0; when Step calls, the position is
    // already set and is kept.
    if (box.Index == -1) box.Index = 0;
    TXarAcqzBibReceiptStatusRecord* receipt = line.GetReceipt(box.Index);
    SetText(ReceiptStatusLabel, StatusName(kReceiptStatuses, receipt->StatusId), true);
    SetText(QuantityReceivedLabel, std::to_string(receipt->Quantity));
    SetText(ConditionCodeLabel, NameFromList(kConditionCodes, receipt->ConditionId, -1));
    SetText(ReceiptDateLabel, ShortDate(receipt->Date));
    // Covers only the first drawing, at entry 0. For later positions Step sets both stepping
    // buttons itself after this method returns.
    if (line.ReceiptCount() > 1 && box.Index == 0) NextReceiptBtn->SetEnabled(true);
}

void TOPACAcqStatusFrame::ShowInvoice(TXarAcqzBibStatusRecord& line)
{
    TBox& box = invoice_;
    // Puts the plain caption back first, since a supplemental invoice shown before may have added
    // its suffix.
    InvoiceGroupBox->SetCaption(invoiceCaption_);
    // After a reset the position is -1 and passes the second test, so only the count decides; an
    // empty list disables the whole box.
    const bool present = line.InvoiceCount() > 0 && box.Index < line.InvoiceCount();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{InvoiceIDLabel, InvoiceStatusLabel,
                                                                QuantityInvoicedLabel, InvoicePriceCurrencyLabel,
                                                                InvoiceDateLabel, UpdateInvoiceBtn, ViewInvoiceBtn})
        c->SetEnabled(present);
    if (!present) return;
    if (box.Index == -1) box.Index = 0;
    TXarAcqzBibInvoiceStatusRecord* invoice = line.GetInvoice(box.Index);
    SetText(InvoiceIDLabel, invoice->InvoiceId, true);
    if (invoice->Supplemental) InvoiceGroupBox->SetCaption(invoiceCaption_ + SupplementalText);
    SetText(InvoiceStatusLabel, StatusName(kInvoiceStatuses, invoice->StatusId), true);
    SetText(QuantityInvoicedLabel, std::to_string(invoice->Quantity));
    SetAmount(InvoicePriceCurrencyLabel, invoice->Price);
    SetText(InvoiceDateLabel, ShortDate(invoice->Date));
    // A paid invoice can only be looked at.
    UpdateInvoiceBtn->SetEnabled(PaymentStatusLabel->GetCaption() != kPaidInFull);
    ViewInvoiceBtn->SetEnabled(true);
    if (line.InvoiceCount() > 1 && box.Index == 0) NextInvoiceBtn->SetEnabled(true);
}

// Fills PaymentStatusLabel, which ShowInvoice reads to decide whether an invoice may be updated. A
// line without payments leaves that label empty, so updating stays possible.
void TOPACAcqStatusFrame::ShowPayment(TXarAcqzBibStatusRecord& line)
{
    TBox& box = payment_;
    const bool present = line.PaymentCount() > 0 && box.Index < line.PaymentCount();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{PaymentStatusLabel, VoucherIDLabel,
                                                                AmountPaidCurrencyLabel, PaymentDateLabel,
                                                                ViewPaymentBtn})
        c->SetEnabled(present);
    if (!present) return;
    if (box.Index == -1) box.Index = 0;
    TXarAcqzBibPaymentStatusRecord* payment = line.GetPayment(box.Index);
    SetText(VoucherIDLabel, payment->VoucherId, true);
    SetText(PaymentStatusLabel, StatusName(kPaymentStatuses, payment->StatusId), true);
    SetAmount(AmountPaidCurrencyLabel, payment->AmountPaid);
    SetText(PaymentDateLabel, ShortDate(payment->Date));
    ViewPaymentBtn->SetEnabled(true);
    if (line.PaymentCount() > 1 && box.Index == 0) NextPaymentBtn->SetEnabled(true);
}

// Follows the same pattern as the payment box: disable and return when there is no entry,
// otherwise start at 0 or keep the position Step has set.
void TOPACAcqStatusFrame::ShowCredit(TXarAcqzBibStatusRecord& line)
{
    TBox& box = credit_;
    const bool present = line.CreditCount() > 0 && box.Index < line.CreditCount();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{CreditIDLabel, CreditStatusLabel,
                                                                AmountUsedCurrencyLabel, TotalAmountCurrencyLabel,
                                                                ExpirationDateLabel, UpdateCreditBtn, ViewCreditBtn})
        c->SetEnabled(present);
    if (!present) return;
    if (box.Index == -1) box.Index = 0;
    TXarAcqzBibCreditStatusRecord* credit = line.GetCredit(box.Index);
    SetText(CreditIDLabel, credit->CreditId, true);
    SetText(CreditStatusLabel, StatusName(kCreditStatuses, credit->StatusId), true);
    SetAmount(AmountUsedCurrencyLabel, credit->AmountUsed);
    SetAmount(TotalAmountCurrencyLabel, credit->TotalAmount);
    SetText(ExpirationDateLabel, ShortDate(credit->ExpirationDate));
    if (line.CreditCount() > 1 && box.Index == 0) NextCreditBtn->SetEnabled(true);
}

// Moves one box by one entry and redraws only that box. Just the sign of step matters: positive
// goes forward, anything else goes back.
void TOPACAcqStatusFrame::Step(TBox& box, int step)
{
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    // The line can be gone when the click arrives; all stepping is then switched off, for the
    // order list as well as the boxes.
    if (!line) {
        for (ui::TButton* b : {PreviousPOBtn, NextPOBtn, PreviousReceiptBtn, NextReceiptBtn, PreviousInvoiceBtn,
                               NextInvoiceBtn, PreviousPaymentBtn, NextPaymentBtn, PreviousCreditBtn, NextCreditBtn})
            b->SetEnabled(false);
        return;
    }
    // Calls the box's own count method on the line through its member pointer, so the limit
    // matches the entries on display.
    const int count = (line->*box.Count)();
    if (step > 0) {
        // At the last entry the position stays put: with 3 entries and position 2, 2 + 1 reaches
        // the count, so Next is only switched off.
        if (box.Index + 1 >= count) {
            box.Next->SetEnabled(false);
            return;
        }
        // The position must change before the Show call, which reads it to pick the entry.
        ++box.Index;
        (this->*box.Show)(*line);
        box.Previous->SetEnabled(true);
        // Set after the redraw so that Step has the final word on the buttons. With 3 entries,
        // moving to position 1 keeps Next on (1 < 2), and moving to 2 turns it off.
        box.Next->SetEnabled(box.Index < count - 1);
    } else {
        // Covers both the first entry and an empty box, whose position is still -1.
        if (box.Index <= 0) {
            box.Previous->SetEnabled(false);
            return;
        }
        --box.Index;
        (this->*box.Show)(*line);
        box.Next->SetEnabled(true);
        // Going from 1 to 0 turns Previous off, while Next is on because the entry just left lies
        // ahead.
        box.Previous->SetEnabled(box.Index > 0);
    }
}

void TOPACAcqStatusFrame::OrderComboBoxChange() { ShowOrderLine(); }

void TOPACAcqStatusFrame::NextPOBtnClick()
{
    const int index = OrderComboBox->GetItemIndex();
    // The index stops at the last entry, and the redraw below then just shows the same line again.
    if (index < OrderComboBox->GetItems().GetCount() - 1) OrderComboBox->SetItemIndex(index + 1);
    ShowOrderLine();
}

void TOPACAcqStatusFrame::PreviousPOBtnClick()
{
    const int index = OrderComboBox->GetItemIndex();
    if (index > 0) OrderComboBox->SetItemIndex(index - 1);
    ShowOrderLine();
}

void TOPACAcqStatusFrame::UpdateOrViewPOBtnClick(bool update)
{
    // Guards against an open request without a line. The order id below is read from the label,
    // which ShowOrder has filled from the current line.
    if (!CurrentOrderLine()) return;
    GetAcqStatusWindowService()->OpenPurchaseOrder(GetOwner(), connection_, OrderIDLabel->GetCaption(),
                                                   update ? 2 : 1, kOrderCallerContext);
}

void TOPACAcqStatusFrame::UpdateOrViewReceiptBtnClick(bool update)
{
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    if (!line) return;
    // The service asks whether the receipts are for viewing, the opposite of update, hence the
    // negation. It gets the line number as stored, so -1 is not turned into 0 here.
    GetAcqStatusWindowService()->RequestReceiptsByPOId(connection_, line->GetOrderId(), !update,
                                                       line->GetLineNumber());
}

void TOPACAcqStatusFrame::UpdateOrViewInvoiceBtnClick(bool update)
{
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    if (!line) return;
    // The box's position selects the invoice, so the one opened is the one on display; a null
    // result ends the click quietly.
    TXarAcqzBibInvoiceStatusRecord* invoice = line->GetInvoice(invoice_.Index);
    if (!invoice) return;
    // The vendor is known only through the order status, so a line without one passes -1.
    const int vendor = line->GetOrderStatus() ? line->GetOrderStatus()->VendorId : -1;
    GetAcqStatusWindowService()->OpenInvoice(connection_, update ? 2 : 1, vendor, invoice->InvoiceId,
                                             invoice->Reference, update);
}

void TOPACAcqStatusFrame::UpdateOrViewPaymentBtnClick(bool update)
{
    // A payment can only be viewed, so an update request returns at once and the voucher is opened
    // with a fixed mode of 1.
    if (update) return;
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    if (!line) return;
    TXarAcqzBibPaymentStatusRecord* payment = line->GetPayment(payment_.Index);
    if (!payment) return;
    GetAcqStatusWindowService()->OpenVoucher(GetOwner(), connection_, payment->VoucherId, 1);
}

void TOPACAcqStatusFrame::UpdateOrViewCreditBtnClick(bool update)
{
    TXarAcqzBibStatusRecord* line = CurrentOrderLine();
    if (!line) return;
    // Uses the credit box's own position, which moves independently of the invoice and payment
    // boxes.
    TXarAcqzBibCreditStatusRecord* credit = line->GetCredit(credit_.Index);
    if (!credit) return;
    GetAcqStatusWindowService()->OpenCredit(connection_, credit->CreditId, update ? 2 : 1, -1);
}

// Shows an amount in its own currency, or blanks the label when the amount is not present.
void TOPACAcqStatusFrame::SetAmount(TOvelCurrencyLabel* label, const TAcqAmount& amount)
{
    if (!amount.Present) {
        label->SetValue(0);
        return;
    }
    label->SetCurrencyCode(amount.CurrencyCode);
    // The label takes the digits as a whole number at a fixed scale, so amounts with different
    // scales must be brought to that scale first. If the scale were 4, an amount of 12.50 would be
    // passed as 125000.
    label->SetValue(amount.Value.Rescaled(CurrencyAmountScale).Digits);
}

// Builds the status list on each call from the current connection, so nothing is kept over from an
// earlier load. It is reached only while a line is being drawn, when connection_ is set.
std::string TOPACAcqStatusFrame::StatusName(int parameterNumber, int id)
{
    const TAcqzStatuses statuses(connection_, -1, parameterNumber);
    return statuses.FindStatus(id).Name;
}

// The name (column 1) of the row whose id (column 0) matches; a row whose
// excluded column is set is never found.
std::string TOPACAcqStatusFrame::NameFromList(int number, int id, int excludedColumn)
{
    // A negative id means no value was given, so it yields an empty name without a search.
    if (!connection_ || id < 0) return {};
    auto parameter = connection_->GetConfigurationParameter(pkAcquisitions, number);
    if (!parameter) return {};
    for (int row = 0; row < parameter->GetCount(); ++row) {
        // The try block covers one row, so a value that cannot be read skips that row and the
        // search goes on.
        try {
            if (parameter->GetValue({row, 0}).AsInteger() != id) continue;
            // Goes on to the next row instead of giving up, so a later row with the same id can
            // still supply the name. Passing -1 as the column turns this check off.
            if (excludedColumn >= 0 && parameter->GetValue({row, excludedColumn}).AsBoolean()) continue;
        } catch (const Exception&) {
            continue;
        }
        // The first matching row wins. This read is outside the try block, so a failure here
        // reaches the caller.
        return parameter->GetValue({row, 1}).AsString();
    }
    // An unknown id ends as an empty name, which leaves the label blank.
    return {};
}

}  // namespace halvex
