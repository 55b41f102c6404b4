#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/window/po_hdr_form.h"

#include <algorithm>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_payment_methods.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_line_cancel.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/cat/record_files.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;
namespace ph = po_header;

// Named, not anonymous: unity builds put this file beside others with
// helpers of the same names.
namespace po_hdr_form_detail {

constexpr const char* kUnit = "TAcqzPO_HdrForm";
constexpr int32_t kOrderLineStatusesNumber = 10002;
// The main menu's place of "Order" beside the record view's "View Record".
constexpr int kOrderMenuGroup = 22;

const std::map<std::string, std::string>& UnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"AddOrder", "Add Order"},
        {"ViewOrder", "View Order"},
        {"UpdateOrder", "Update Order"},
        {"DeleteOrder", "Delete Order"},
        {"Cancel Order", "Cancel Order"},
        {"CancelLine", "Cancel Line"},
        {"Save", "&Save"},
        {"View", "&View"},
        {"Delete", "Delete"},
        {"Close", "Close"},
        {"WhenClosing", "When Closing..."},
        {"ConfirmSave", "Do you want to save your changes to this purchase order?"},
        {"ConfirmDeleteOrder", "Do you really want to delete this order?"},
        {"ConfirmCancelDeleteOrder", "Do you really want to cancel the deletion of this order?"},
        {"ConfirmCancelOrder", "Do you want to proceed with cancellation?"},
        {"InformDeleteOrder", "There are no line items in this order. The order will be deleted when saved.\r\n"
                              "Do you want to proceed with this change?"},
        {"ConfirmDeleteItem", "Do you really want to remove the line item from the order?"},
        {"NoChanges", "No changes were made to this purchase order."},
        {"NothingToAdd", "There is nothing to add."},
        {"NothingToCancel", "No line items are valid for cancellation."},
        {"AlreadyCancelled", "Line item already canceled."},
        {"InvalidLineItem", "The selected line item is invalid."},
        {"SelectLineItemToEdit", "You must first select a line item prior to editing."},
        {"SelectLineItemToCopy", "You must first select a line item prior to copying."},
        {"SelectLineItemToDelete", "You must first select a line item prior to deleting."},
        {"NoClaimsExist", "New or blank purchase orders cannot have claims."},
        {"NoNotes", "There are no notes for this purchase order."},
        {"NotesMessage", "Priority header notes attached."},
        {"OrdersNote", "Orders Note:  "},
        {"NoTitleInfo", "No title info is available."},
        {"NoAuthorInfo", "No author info is available."},
        {"NoIsbn", "No Isbn/Issn"},
        {"IncorrectStatus", "This status cannot be applied here."},
        {"InvalidDate", "Invalid order date was entered."},
        {"IncompletePO", "Please complete the purchase order header information."},
        {"NoOrderDescription", "An order description must be entered before the purchase order can be saved."},
        {"InvalidStatus", "A status must be entered for the purchase order."},
        {"NoLineItems", "There are no line items on this purchase order."},
        {"NoCopies", "The line item has zero quantity. "},
        {"SpecifySubLocation", "A sub-location must be specified for a serial order type."},
        {"NotApproved", "The order must be approved in order to transmit it."},
        {"CannotProceed", "Cannot proceed to receipts."},
        {"POAdded", "Purchase order added:"},
        {"POSaved", "Purchase order saved:"},
        {"PODeleted", "Purchase order deleted:"},
        {"PORenewed", "Purchase order renewed:"},
        {"POCancelled", "Purchase order canceled:"},
    };
    return texts;
}

TComboBox* NewCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TRadioButton* NewRadio(TComponent* owner, const char* name, const std::string& caption)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetCaption(caption);
    return radio;
}

void Fill(TComboBox* combo, const THeaderChoices& choices)
{
    TStrings& items = combo->GetItems();
    items.Clear();
    for (const THeaderChoice& entry : choices.Entries) items.Add(entry.Text);
    combo->SetItemIndex(choices.Selected);
}

std::string Money(const TDecimalAmount& value, const std::string& code)
{
    const TDecimalAmount fixed = value.Rescaled(CurrencyAmountScale);
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return controller->FormatAmount(code, fixed.Digits);
    return value.Rescaled(2).ToString();
}

int CompareAmounts(const TDecimalAmount& a, const TDecimalAmount& b) { return a < b ? -1 : b < a ? 1 : 0; }

using po_fields::Trimmed;
using po_fields::ValueOf;

}  // namespace po_hdr_form_detail

using namespace po_hdr_form_detail;

std::string TAcqzPO_HdrForm::UnitText(const std::string& key)
{
    const std::string text = GetUnitMessage(kUnit, key);
    // Without an entry the lookup answers its own key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(kUnit, key)) return text;
    const auto found = UnitDefaults().find(key);
    return found != UnitDefaults().end() ? found->second : key;
}

TAcqzPO_HdrForm::TAcqzPO_HdrForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzPO_HdrForm");
    SetCaption("Order");
    SetMinSize(940, 700);

    OrderNumberLabel = acq_controls::Label(this, "OrderNumberLabel", "Order Number:");
    OrderIdPrefixLabel = acq_controls::Label(this, "OrderIdPrefixLabel", "Order Prefix:");
    OrderIdEdit = new TEdit(this);
    OrderIdEdit->SetName("OrderIdEdit");
    OrderIdEdit->OnExit = [this](TObject*) { OrderIdExit(); };
    OrderNumberLabel->SetFocusControl(OrderIdEdit);
    VendorCaptionLabel = acq_controls::Label(this, "VendorCaptionLabel", "Vendor:");
    VendorLabel = acq_controls::Label(this, "VendorLabel", "");
    OrderTypeCaptionLabel = acq_controls::Label(this, "OrderTypeCaptionLabel", "Order Type:");
    OrderTypeLabel = acq_controls::Label(this, "OrderTypeLabel", "");
    PaymentTypeCaptionLabel = acq_controls::Label(this, "PaymentTypeCaptionLabel", "Payment Type:");
    PaymentTypeLabel = acq_controls::Label(this, "PaymentTypeLabel", "");
    OrderedByLabel = acq_controls::Label(this, "OrderedByLabel", "Ordered By:");
    OrderedByNameLabel = acq_controls::Label(this, "OrderedByNameLabel", "");
    ExchangeOrderCheck = new TCheckBox(this);
    ExchangeOrderCheck->SetName("ExchangeOrderCheck");
    ExchangeOrderCheck->SetCaption("Exchange Order:");
    ExchangeOrderCheck->SetEnabled(false);
    DescriptionLabel = acq_controls::Label(this, "DescriptionLabel", "Order Description:");
    DescriptionMemo = new TMemo(this);
    DescriptionMemo->SetName("DescriptionMemo");
    DescriptionMemo->SetMinSize(200, 48);
    DescriptionMemo->OnChange = [this](TObject*) {
        if (order_ && order_->DescriptionBibId < 1 && !closing_) {
            order_->Description = DescriptionMemo->GetText();
            MarkModified();
        }
    };

    OrderViewPage = new TPageControl(this);
    OrderViewPage->SetName("OrderViewPage");
    HeaderSheet = new TTabSheet(this);
    HeaderSheet->SetName("HeaderSheet");
    HeaderSheet->SetCaption("Order Header Information");
    HeaderSheet->SetPageControl(OrderViewPage);
    BillingSheet = new TTabSheet(this);
    BillingSheet->SetName("BillingSheet");
    BillingSheet->SetCaption("Billing / Shipping Information");
    BillingSheet->SetPageControl(OrderViewPage);
    VoucherSheet = new TTabSheet(this);
    VoucherSheet->SetName("VoucherSheet");
    VoucherSheet->SetCaption("Voucher Information");
    VoucherSheet->SetPageControl(OrderViewPage);

    StatusLabel = acq_controls::Label(this, "StatusLabel", "");
    StatusCombo = NewCombo(this, "StatusCombo");
    StatusCombo->OnChange = [this](TObject*) { StatusChange(); };
    OrderDateLabel = acq_controls::Label(this, "OrderDateLabel", "");
    OrderDatePicker = new TDateTimePicker(this);
    OrderDatePicker->SetName("OrderDatePicker");
    OrderDatePicker->OnChange = [this](TObject*) {
        if (!order_ || closing_) return;
        order_->OrderDate = OrderDatePicker->GetDateTime();
        MarkModified();
    };
    CancelDateLabel = acq_controls::Label(this, "CancelDateLabel", "");
    CancelDatePicker = new TDateTimePicker(this);
    CancelDatePicker->SetName("CancelDatePicker");
    CancelDatePicker->SetShowCheckbox(true);
    CancelDatePicker->OnChange = [this](TObject*) {
        if (!order_ || closing_) return;
        order_->CancelDate = CancelDatePicker->GetChecked() ? CancelDatePicker->GetDate() : 0;
        MarkModified();
    };
    TotalCurrencyLabel = acq_controls::Label(this, "TotalCurrencyLabel", "0.00");
    CurrencyLabel = acq_controls::Label(this, "CurrencyLabel", "");
    CurrencyCombo = NewCombo(this, "CurrencyCombo");
    CurrencyCombo->OnChange = [this](TObject*) { CurrencyChange(); };
    PrintFileLabel = acq_controls::Label(this, "PrintFileLabel", "");
    PrintFileComboBox = NewCombo(this, "PrintFileComboBox");
    PrintFileComboBox->OnChange = [this](TObject*) {
        const int index = PrintFileComboBox->GetItemIndex();
        order_->LanguageCode = ph::TemplateLanguageOf(index < 0 ? std::string() : templates_[index]);
        MarkModified();
    };
    TotalQuantityLabelData = acq_controls::Label(this, "TotalQuantityLabelData", "0");
    {
        auto& form = HeaderSheet->SetFormLayout();
        auto& status = form.AddBoxRow(acq_controls::Label(this, "StatusCaption", "Status:"));
        status.Add(StatusCombo);
        status.Add(StatusLabel, 1);
        auto& orderDate = form.AddBoxRow(acq_controls::Label(this, "OrderDateCaption", "Order Date:"));
        orderDate.Add(OrderDatePicker);
        orderDate.Add(OrderDateLabel);
        orderDate.AddStretch();
        auto& cancelDate = form.AddBoxRow(acq_controls::Label(this, "CancelDateCaption", "Cancel Date:"));
        cancelDate.Add(CancelDatePicker);
        cancelDate.Add(CancelDateLabel);
        cancelDate.AddStretch();
        form.AddRow(acq_controls::Label(this, "TotalPriceCaption", "Total Price:"), TotalCurrencyLabel);
        auto& currency = form.AddBoxRow(acq_controls::Label(this, "CurrencyCaption", "Currency Type:"));
        currency.Add(CurrencyCombo);
        currency.Add(CurrencyLabel, 1);
        auto& printFile = form.AddBoxRow(acq_controls::Label(this, "PrintFileCaption", "Print File:"));
        printFile.Add(PrintFileComboBox);
        printFile.Add(PrintFileLabel, 1);
        form.AddRow(acq_controls::Label(this, "TotalQuantityCaption", "Total Quantity:"), TotalQuantityLabelData);
    }

    BillToLabel = acq_controls::Label(this, "BillToLabel", "");
    BillToCombo = NewCombo(this, "BillToCombo");
    BillToCombo->OnChange = [this](TObject*) {
        billTo_.Selected = BillToCombo->GetItemIndex();
        order_->BillToId = billTo_.SelectedId();
        MarkModified();
    };
    BillMethodLabel = acq_controls::Label(this, "BillMethodLabel", "");
    BillMethodCombo = NewCombo(this, "BillMethodCombo");
    BillMethodCombo->OnChange = [this](TObject*) {
        billMethods_.Selected = BillMethodCombo->GetItemIndex();
        order_->BillMethod = billMethods_.SelectedId();
        MarkModified();
    };
    TransMethodLabel = acq_controls::Label(this, "TransMethodLabel", "");
    TransMethCombo = NewCombo(this, "TransMethCombo");
    TransMethCombo->OnChange = [this](TObject*) {
        order_->TransmissionMethod = TransMethCombo->GetItemIndex();
        const bool edifact = ph::IsEdifactTransmission(order_->TransmissionMethod);
        AutoProcessCombo->SetEnabled(!edifact);
        AutoProcessLabel->SetEnabled(!edifact);
        InvoicesRadio->SetEnabled(!edifact && !customerDatabase_);
        ReceiptsRadio->SetEnabled(!edifact && order_->AutoProcessCode != 3 && order_->AutoProcessCode != 4);
        MarkModified();
    };
    ShipToLabel = acq_controls::Label(this, "ShipToLabel", "");
    ShipToCombo = NewCombo(this, "ShipToCombo");
    ShipToCombo->OnChange = [this](TObject*) {
        shipTo_.Selected = ShipToCombo->GetItemIndex();
        order_->ShipToId = shipTo_.SelectedId();
        MarkModified();
    };
    ShipMethodLabel = acq_controls::Label(this, "ShipMethodLabel", "");
    ShipMethodCombo = NewCombo(this, "ShipMethodCombo");
    ShipMethodCombo->OnChange = [this](TObject*) {
        shipMethods_.Selected = ShipMethodCombo->GetItemIndex();
        order_->ShipMethodId = shipMethods_.SelectedId();
        MarkModified();
    };
    CustomerAcctTextLabel = acq_controls::Label(this, "CustomerAcctTextLabel", "");
    CustomerAcctCombo = NewCombo(this, "CustomerAcctCombo");
    CustomerAcctCombo->OnChange = [this](TObject*) {
        accounts_.Choices.Selected = CustomerAcctCombo->GetItemIndex();
        order_->CustomerAccountId = accounts_.Choices.SelectedId();
        if (order_->CustomerAccountId == -1) {
            if (ph::VendorNeedsCustomerAccount(order_->GetVendorRecord()))
                MessageDlg(GetFormMessage(this, SelectCustomerAccount), TMsgDlgType::mtInformation, mbOK);
            else
                ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
        } else if (order_->LineCount() > 0) {
            if (const auto total = ph::ApplyCustomerAccountCharges(*order_, mode_, FindFundAccount()))
                TotalCurrencyLabel->SetCaption(Money(*total, Trimmed(order_->CurrencyCode)));
        }
        MarkModified();
        RefreshGrid();
    };
    {
        auto& form = BillingSheet->SetFormLayout();
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "BillToCaption", "Billing Sent To:"));
            row.Add(BillToCombo, 1);
            row.Add(BillToLabel, 1);
        }
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "BillMethodCaption", "Billing Method:"));
            row.Add(BillMethodCombo, 1);
            row.Add(BillMethodLabel, 1);
        }
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "TransMethodCaption", "Trans. Method:"));
            row.Add(TransMethCombo, 1);
            row.Add(TransMethodLabel, 1);
        }
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "ShipToCaption", "Shipping Sent To:"));
            row.Add(ShipToCombo, 1);
            row.Add(ShipToLabel, 1);
        }
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "ShipMethodCaption", "Shipping Method:"));
            row.Add(ShipMethodCombo, 1);
            row.Add(ShipMethodLabel, 1);
        }
        {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "CustomerAcctCaption", "Vendor Customer Account:"));
            row.Add(CustomerAcctCombo, 1);
            row.Add(CustomerAcctTextLabel, 1);
        }
    }
    AccessionNumberEdit = new TEdit(this);
    AccessionNumberEdit->SetName("AccessionNumberEdit");
    AccessionNumberEdit->SetMaxLength(9);
    PaymentSAPLabel = acq_controls::Label(this, "PaymentSAPLabel", "Payment SAP:");
    PaymentSAPCombo = NewCombo(this, "PaymentSAPCombo");
    PaymentSAPCombo->OnChange = [this](TObject*) {
        const int index = PaymentSAPCombo->GetItemIndex();
        order_->PaymentSAPCodeId = index < 0 ? -1 : ObjectId(PaymentSAPCombo->GetItems().GetObject(index));
        MarkModified();
    };
    PaymentMethodCombo = NewCombo(this, "PaymentMethodCombo");
    PaymentMethodCombo->OnChange = [this](TObject*) {
        const int index = PaymentMethodCombo->GetItemIndex();
        order_->PaymentMethodId = index < 0 ? -1 : ObjectId(PaymentMethodCombo->GetItems().GetObject(index));
        MarkModified();
    };
    {
        auto& form = VoucherSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "AccessionCaption", "Accession Number:"), AccessionNumberEdit);
        form.AddRow(PaymentSAPLabel, PaymentSAPCombo);
        form.AddRow(acq_controls::Label(this, "PaymentMethodCaption", "Payment Method:"), PaymentMethodCombo);
    }

    LineItemsGroup = new TGroupBox(this);
    LineItemsGroup->SetName("LineItemsGroup");
    LineItemsGroup->SetCaption("Line Items");
    LineItemsTree = new TStringTree(this);
    LineItemsTree->SetName("LineItemsTree");
    LineItemsTree->SetRowSelect(true);
    LineItemsTree->SetMinSize(640, 200);
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{
             {"Number", 60}, {"CR", 30}, {"Vendor Title ID", 100}, {"Status", 90}, {"Title", 200}, {"Volume", 60},
             {"Price", 80}, {"Qty.", 40}, {"Total", 80}, {"Discount", 70}, {"Fee", 70}})
        LineItemsTree->AddColumn(caption, width);
    LineItemsTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        static constexpr int kFieldOfColumn[] = {gfNumber, gfCredits,  gfVendorTitleId, gfStatus,
                                                 gfTitle,  gfVolume,   gfPrice,         gfQuantity,
                                                 gfTotal,  gfDiscount, gfFee};
        const TXarAcqzPODetail* line = LineOfNode(node);
        text = line && column >= 0 && column < 11 ? CellText(*line, kFieldOfColumn[column]) : std::string();
    };
    LineItemsTree->OnHeaderClick = [this](TObject*, int column) { SortByColumn(column); };
    LineItemsTree->OnDblClick = [this](TObject*) {
        if (rows_.empty())
            InsertItemClick();
        else if (LineItemsTree->GetFocusedNode())
            EditItemClick();
    };
    LineItemsTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { UpdateLineButtons(); };
    LineItemsTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { GridKeyDown(key, shift); };

    EditItemBtn = acq_controls::Button(this, "EditItemBtn", "&Edit Item");
    EditItemBtn->OnClick = [this](TObject*) { EditItemClick(); };
    InsertItemBtn = acq_controls::Button(this, "InsertItemBtn", "&Insert Item");
    InsertItemBtn->SetTag(100);
    InsertItemBtn->OnClick = [this](TObject*) { InsertItemClick(); };
    DeleteItemBtn = acq_controls::Button(this, "DeleteItemBtn", "&Delete Item");
    DeleteItemBtn->OnClick = [this](TObject*) { DeleteItemClick(); };
    CopyItemBtn = acq_controls::Button(this, "CopyItemBtn", "&Copy Item");
    CopyItemBtn->SetVisible(false);
    CopyItemBtn->OnClick = [this](TObject*) { CopyItemClick(); };
    CancelAllBtn = acq_controls::Button(this, "CancelAllBtn", "Cancel All");
    CancelAllBtn->SetVisible(false);
    CancelAllBtn->OnClick = [this](TObject*) { CancelAllClick(); };
    ItemReminderBtn = acq_controls::Button(this, "ItemReminderBtn", "Item &Reminder");
    ItemReminderBtn->OnClick = [this](TObject*) {
        TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
        if (!line) {
            MessageDlg(UnitText("SelectLineItemToEdit"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        GetOrderWindowLinks().ShowReminders(GetConnection(), order_->OrderId, line->LineNumber);
    };
    CreateBriefBibBtn = acq_controls::Button(this, "CreateBriefBibBtn", "Create Brief Bib");
    // A new catalogue record from the order type's workform; it does not
    // become a line by itself.
    CreateBriefBibBtn->OnClick = [this](TObject*) { NewAcquisitionsRecord(order_ ? order_->OrderType : 0); };
    {
        auto& column = LineItemsGroup->SetColumnLayout();
        column.Add(LineItemsTree, 1);
        auto& row = column.AddRow();
        for (TButton* button :
             {EditItemBtn, InsertItemBtn, DeleteItemBtn, CopyItemBtn, CancelAllBtn, ItemReminderBtn, CreateBriefBibBtn})
            row.Add(button);
        row.AddStretch();
    }

    ClaimsBtn = acq_controls::Button(this, "ClaimsBtn", "Claims");
    ClaimsBtn->OnClick = [this](TObject*) { ClaimsClick(); };
    NotesBtn = acq_controls::Button(this, "NotesBtn", "Notes");
    NotesBtn->OnClick = [this](TObject*) { NotesClick(); };
    RemindersBtn = acq_controls::Button(this, "RemindersBtn", "Reminders");
    RemindersBtn->OnClick = [this](TObject*) {
        GetOrderWindowLinks().ShowReminders(GetConnection(), order_->OrderId, -1);
    };
    CopyOrderBtn = acq_controls::Button(this, "CopyOrderBtn", "Copy");
    CopyOrderBtn->OnClick = [this](TObject*) {
        const std::string number = GetOrderNumber();
        CancelBtnClick();
        GetOrderWindowLinks().OpenCopyRequest(GetConnection(), number);
    };
    RushOrderCheck = new TCheckBox(this);
    RushOrderCheck->SetName("RushOrderCheck");
    RushOrderCheck->SetCaption("Rush Order");
    RushOrderCheck->OnClick = [this](TObject*) {
        if (!order_ || closing_) return;
        order_->RushOrder = RushOrderCheck->GetChecked();
        MarkModified();
    };
    AutoProcessLabel = acq_controls::Label(this, "AutoProcessLabel", "Auto Process: ");
    AutoProcessCombo = NewCombo(this, "AutoProcessCombo");
    AutoProcessCombo->OnChange = [this](TObject*) { AutoProcessChange(); };
    SavingRadioGroup = new TGroupBox(this);
    SavingRadioGroup->SetName("SavingRadioGroup");
    SavingRadioGroup->SetCaption("When Saving...");
    SavingRadioGroup->SetMinSize(520, 80);
    ExitRadio = NewRadio(this, "ExitRadio", "Exit This Window");
    RepeatRadio = NewRadio(this, "RepeatRadio", "Repeat This Function");
    ReceiptsRadio = NewRadio(this, "ReceiptsRadio", "Immediately Proceed To Receipts");
    InvoicesRadio = NewRadio(this, "InvoicesRadio", "Immediately Proceed To Invoices");
    TransmitRadio = NewRadio(this, "TransmitRadio", "Transmit and Reopen For Update");
    ContinueRadio = NewRadio(this, "ContinueRadio", "Save and Continue");
    {
        auto& grid = SavingRadioGroup->SetGridLayout();
        grid.Add(ExitRadio, 0, 0);
        grid.Add(RepeatRadio, 1, 0);
        grid.Add(ReceiptsRadio, 2, 0);
        grid.Add(InvoicesRadio, 0, 1);
        grid.Add(TransmitRadio, 1, 1);
        grid.Add(ContinueRadio, 2, 1);
    }
    OKBtn = acq_controls::Button(this, "OKBtn", "&OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel");
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };

    CannotDeleteLineItem = new TMessageString(this, "CannotDeleteLineItem", "Cannot delete a received line item");
    NoCustomerAcct = new TMessageString(this, "NoCustomerAcct", "No customer account specified");
    BibDeleted = new TMessageString(this, "BibDeleted", "Deleted Bib");
    Disabled = new TMessageString(this, "Disabled", "Disabled");
    NoAddresses =
        new TMessageString(this, "NoAddresses", "There are no valid acquisitions addresses configured for this location.");
    SelectCustomerAccount = new TMessageString(this, "SelectCustomerAccount", "A Customer Account must be selected.");
    CannotUseBibWarning = new TMessageString(
        this, "CannotUseBibWarning",
        "Warning: This bibliographic record does not have a status or has a status of Saved, Ordered or Deleted.");
    NotesAttached = new TMessageString(this, "NotesAttached", "Notes*");
    NoNotesAttached = new TMessageString(this, "NoNotesAttached", "Notes");
    LineItemCannotBeCanceled = new TMessageString(this, "LineItemCannotBeCanceled",
                                                  "Line item has been fully received, it cannot be canceled.");
    DisabledAccounts = new TMessageString(
        this, "DisabledAccounts", "The following line(s) have at least one disabled fiscal year or account : ");
    AddGroupNow = new TMessageString(this, "AddGroupNow", "Do you want to add a group now?");
    InformNoGroup = new TMessageString(this, "InformNoGroup", "You have not chosen a distribution group for line");
    CanceledLine = new TMessageString(this, "CanceledLine", "Line Item is canceled.");
    EnrichedData = new TMessageString(this, "EnrichedData", "Required Enriched Data type is not set.");
    VolumesMissing = new TMessageString(this, "VolumesMissing", "You have not added volumes for a Multi-Volume order.");
    NeedCustomerAccount = new TMessageString(this, "NeedCustomerAccount",
                                             "A vendor customer account is needed to transmit using EDIFACT");
    POHasBeenRequested = new TMessageString(this, "POHasBeenRequested", "One or more order lines have been requested.");
    MLDataMissing = new TMessageString(
        this, "MLDataMissing",
        "Order lines must have a quantity and ship to address. Serial orders must have a location.");
    AccessionNumberMsg = new TMessageString(this, "AccessionNumberMsg", "Please enter a valid Accession Number.");
    SelectPaymentSAP = new TMessageString(this, "SelectPaymentSAP", "Please select a Payment SAP.");
    MissingQelData =
        new TMessageString(this, "MissingQelData", "Order lines must have a quantity, account and location.");
    PrintReceipt = new TMessageString(this, "PrintReceipt", "Print receipts?");
    SelectPaymentMethod = new TMessageString(this, "SelectPaymentMethod", "Please select a Payment Method");
    CustomerAccountNeedsFundAccount =
        new TMessageString(this, "CustomerAccountNeedsFundAccount",
                           "The selected customer account is not associated with any fund accounts.");

    auto& column = SetColumnLayout();
    {
        auto& top = column.AddGrid();
        top.Add(OrderNumberLabel, 0, 0);
        auto& number = top.AddRow(0, 1);
        number.Add(OrderIdPrefixLabel);
        number.Add(OrderIdEdit, 1);
        top.Add(VendorCaptionLabel, 0, 2);
        top.Add(VendorLabel, 0, 3);
        top.Add(OrderTypeCaptionLabel, 1, 0);
        top.Add(OrderTypeLabel, 1, 1);
        top.Add(PaymentTypeCaptionLabel, 1, 2);
        top.Add(PaymentTypeLabel, 1, 3);
        top.Add(OrderedByLabel, 2, 0);
        top.Add(OrderedByNameLabel, 2, 1);
        top.Add(ExchangeOrderCheck, 2, 2);
        top.Add(DescriptionLabel, 3, 0);
        top.Add(DescriptionMemo, 3, 1, 1, 3);
        top.SetColumnStretch(3, 1);
    }
    column.Add(OrderViewPage);
    column.Add(LineItemsGroup, 1);
    auto& bottom = column.AddRow();
    for (TButton* button : {ClaimsBtn, NotesBtn, RemindersBtn, CopyOrderBtn}) bottom.Add(button);
    bottom.Add(RushOrderCheck);
    bottom.Add(AutoProcessLabel);
    bottom.Add(AutoProcessCombo);
    bottom.AddStretch();
    auto& saving = column.AddRow();
    saving.Add(SavingRadioGroup, 1);
    auto& okCancel = saving.AddColumn();
    okCancel.Add(OKBtn);
    okCancel.Add(CancelBtn);

    // The pop-up of every control.
    OrderPopupMenu = new TPopupMenu(this);
    OrderPopupMenu->SetName("OrderPopupMenu");
    AddWhatsThisItem(*OrderPopupMenu, this, "WhatsThisMenuItem");
    const auto addItem = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        item->OnClick = [run](TObject*) { run(); };
        OrderPopupMenu->GetItems()->Add(item);
        return item;
    };
    BibRecordMenuItem = addItem("BibRecordMenuItem", "Bibliographic Record", [this] { ShowBibliographicRecord(); });
    addItem("AccountManagementMenuItem", "Account Management",
            [this] { GetOrderWindowLinks().ShowAccountManagement(GetConnection()); });
    addItem("VendorMenuItem", "Vendor", [this] {
        if (order_) GetOrderWindowLinks().OpenVendor(GetConnection(), std::to_string(order_->VendorId));
    });
    addItem("SearchAcquisitionsMenuItem", "Search Acquisitions",
            [this] { GetOrderWindowLinks().SearchAcquisitions(GetConnection()); });
    OrderPopupMenu->OnPopup = [this](TObject*) { BibRecordMenuItem->SetEnabled(BibliographicRecordId() >= 0); };
    SetPopupMenu(OrderPopupMenu);
    // The main window's "Order" while this window is active: one order
    // window's menu at a time.
    OrderMainMenu = new TMainMenu(this);
    OrderMainMenu->SetName("OrderMainMenu");
    OrderMainMenuItem = new TMenuItem(this);
    OrderMainMenuItem->SetName("OrderMainMenuItem");
    OrderMainMenuItem->SetCaption("&Order");
    OrderMainMenuItem->SetGroupIndex(kOrderMenuGroup);
    OrderMainMenu->GetItems()->Add(OrderMainMenuItem);
    BibRecordMainMenuItem = new TMenuItem(this);
    BibRecordMainMenuItem->SetName("BibRecordMainMenuItem");
    BibRecordMainMenuItem->SetCaption("&Bibliographic Record");
    BibRecordMainMenuItem->OnClick = [this](TObject*) { ShowBibliographicRecord(); };
    OrderMainMenuItem->Add(BibRecordMainMenuItem);
    OrderMainMenuItem->OnClick = [this](TObject*) {
        BibRecordMainMenuItem->SetEnabled(BibliographicRecordId() >= 0);
    };
    OnActivate = [this](TObject*) {
        TForm* main = Application().GetMainForm();
        if (!main || main == this || !main->GetMenu()) return;
        for (TForm* form : Screen().GetForms())
            if (auto* other = dynamic_cast<TAcqzPO_HdrForm*>(form); other && other != this)
                main->GetMenu()->Unmerge(other->OrderMainMenu);
        main->GetMenu()->Merge(OrderMainMenu);
    };
    DescriptionMemo->OnEnter = [this](TObject*) { descriptionFocused_ = true; };
    DescriptionMemo->OnExit = [this](TObject*) { descriptionFocused_ = false; };

    // Titles dragged from the list of titles or a record view.
    SetDropTarget(LineItemsTree, [this](TControl*, TDragObject& object, int, int) { DropOnGrid(object); });
    SetDropTarget(DescriptionMemo, [this](TControl*, TDragObject& object, int, int) { DropOnDescription(object); });
    DescriptionMemo->OnKeyPress = [this](TObject*, char32_t&) {
        // The first key over a record's description starts a typed one.
        if (order_ && order_->DescriptionBibId > 0 && !DescriptionMemo->GetReadOnly()) {
            order_->DescriptionBibId = -1;
            DescriptionMemo->SetText("");
        }
    };

    customerDatabase_ = TQelDatabaseFlag::IsSet();
    if (customerDatabase_) InvoicesRadio->SetEnabled(false);
    OrderViewPage->SetActivePage(HeaderSheet);

    OnCloseQuery = [this](TObject*, bool& canClose) {
        // Only a window with nothing left to ask closes at once; any other
        // close runs Cancel, which closes it in its turn.
        canClose = mode_ == pmClosing || (mode_ == pmViewOrder && !limitedUpdate_);
        if (!canClose) CancelBtnClick();
    };
}

TAcqzPO_HdrForm::~TAcqzPO_HdrForm() = default;

void TAcqzPO_HdrForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (LineItemsTree->GetEnabled() && LineItemsTree->GetVisible()) SetActiveControl(LineItemsTree);
}

bool TAcqzPO_HdrForm::IsContinuation() const
{
    return order_ && TAcquisitionsParameters::IsContinuationOrderType(order_->OrderType);
}

int32_t TAcqzPO_HdrForm::OrderStatusType() const
{
    return order_ && statuses_ ? statuses_->FindStatus(order_->StatusId).StatusType : -1;
}

bool TAcqzPO_HdrForm::LockedContinuation() const
{
    const int32_t type = OrderStatusType();
    return IsContinuation() && (type < 5 || type > 7);
}

bool TAcqzPO_HdrForm::DropsAllowed() const
{
    const bool editable = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder;
    return editable && !(IsContinuation() && OrderStatusType() != 5);
}

void TAcqzPO_HdrForm::OpenOrder(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode, const TMARCRec* record,
                                const TXarRecAcqzPO* secondOrder, bool rush, int requestedMode,
                                const std::vector<TXarRecord*>& purchaseRequests)
{
    if (!order) {
        CloseNow();
        return;
    }
    closing_ = true;
    order_ = std::move(order);
    mode_ = mode;
    requestedMode_ = requestedMode;
    RushOrderCheck->SetChecked(rush);

    TConnection* connection = GetConnection();
    location_ = order_->Location == -1 ? 10000 : order_->Location;
    institution_ = order_->GetOrderInstitution(connection);
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kOrderLineStatusesNumber);
    shippingMethods_ = std::make_unique<TShippingMethodManager>(connection);
    statusChoices_ = {};
    {
        TStringList names;
        statuses_->ListStatuses(names);
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n)))
                statusChoices_.Entries.push_back({status->Name, status->Id});
    }
    notesChanged_ = false;
    lineChanged_ = false;

    for (TXarRecord* request : purchaseRequests) AddLineFromRecord(request);
    if (!purchaseRequests.empty()) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    if (secondOrder)
        for (int i = 0; i < secondOrder->LineCount(); ++i) {
            TXarAcqzPODetail& copy =
                order_->AddLineCopy(&secondOrder->GetLines()->GetDetail(i), connection, institution_, location_);
            copy.AddedHere = true;
        }
    if (secondOrder) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    if (record) {
        TXarAcqzPODetail& line = order_->AddLineFromRecord(const_cast<TMARCRec*>(record), connection,
                                                           order_->OrderType, institution_, location_);
        line.AddedHere = true;
        PrepareNewLine(line);
        if (order_->OrderType == 5) {
            line.Quantity = 1;
            if (line.GetUnitPrice()) line.GetUnitPrice()->SetValue({});
        } else if (TVendorRecord* vendor = order_->GetVendorRecord()) {
            const TDecimalAmount percent = vendor->GetPODiscount();
            if (!(percent == TDecimalAmount{}) && line.GetUnitPrice()) {
                auto discount = std::make_unique<TCurrencyUnit>();
                discount->SetCurrencyCode(Trimmed(order_->CurrencyCode));
                discount->SetValue(po_decimal::MulDiv(
                    po_decimal::Multiply(line.GetUnitPrice()->GetValue(), line.Quantity), percent, po_decimal::Whole()));
                line.SetDiscount(std::move(discount));
            }
        }
    }

    LoadChoiceLists();
    if (mode_ == pmClosing) return;  // no addresses: the window has closed

    // The number: a prefixed order shows its prefix apart.
    const std::string& number = order_->OrderNumber;
    const auto slash = number.find('/');
    if (order_->PrefixId != -1 && slash != std::string::npos) {
        OrderIdPrefixLabel->SetCaption(number.substr(0, slash));
        OrderIdEdit->SetText(number.substr(slash + 1));
    } else {
        OrderIdPrefixLabel->SetCaption("");
        OrderIdEdit->SetText(number);
    }
    const bool denied = connection && connection->PermissionDenied("acquisitions.allowEditPoid");
    OrderIdEdit->SetEnabled(!(OrderStatusType() > 4 || denied || (mode_ != pmAddOrder && mode_ != pmUpdateOrder) ||
                              order_->OrderType == 1));

    // Vendor, types and the ordered-by name.
    VendorLabel->SetCaption("");
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(connection);
    const IListPtr list = vendors->GetInstitutionVendors(institution_);
    TVendorMatch match(order_->VendorId);
    if (const IVendorPtr vendor = FirstMatch<IVendor>(list, match)) VendorLabel->SetCaption(vendor->GetName());
    TAcquisitionsParameters acquisitions(connection);
    OrderTypeLabel->SetCaption(acquisitions.GetOrderTypeName(order_->OrderType));
    PaymentTypeLabel->SetCaption(acquisitions.GetPaymentTypeName(order_->PaymentType));
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    OrderedByNameLabel->SetCaption(order_->OrderedBy);
    ExchangeOrderCheck->SetChecked(order_->ExchangeOrder);

    if (copiedOrder_ && order_->HasDisabledAccounts()) {
        std::string lines = order_->GetDisabledAccountsText();
        if (lines.size() >= 2) lines.resize(lines.size() - 2);
        MessageDlg(GetFormMessage(this, DisabledAccounts) + lines, TMsgDlgType::mtInformation, mbOK);
        if (!IsContinuation()) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    }

    TStrings& codes = AutoProcessCombo->GetItems();
    codes.Clear();
    for (const char* code : {"None", "Receive", "Receive and Invoice"}) codes.Add(code);
    if (customerDatabase_)
        for (const char* code : {"Receive, Invoice and Pay", "Invoice and Pay"}) codes.Add(code);
    AutoProcessCombo->SetItemIndex(order_->AutoProcessCode);
    OrderDateLabel->SetCaption(order_->OrderDate != 0 ? FormatDateTime("ddddd", order_->OrderDate) : std::string());
    OrderDatePicker->SetDateTime(order_->OrderDate != 0 ? order_->OrderDate : Now());
    OrderDatePicker->SetVisible(true);
    OrderDateLabel->SetVisible(false);
    closing_ = false;
    SetMode(mode_);
}

void TAcqzPO_HdrForm::LoadChoiceLists()
{
    TConnection* connection = GetConnection();
    TVendorRecord* vendor = order_->GetVendorRecord();
    ph::TAccountTexts texts{GetFormMessage(this, NoCustomerAcct), GetFormMessage(this, Disabled)};
    accounts_ = ph::ListCustomerAccounts(vendor, *order_, mode_, texts);
    Fill(CustomerAcctCombo, accounts_.Choices);
    CustomerAcctCombo->SetEnabled(accounts_.Enabled);

    // Addresses: a super user's of every institution, else the location's
    // (address mode 1) or the institution's.
    const bool superUser = TAcqSuperUserFlag::IsSet(connection);
    TAcquisitionsParameters acquisitions(connection);
    const IListPtr list =
        ph::ListOrderAddresses(connection, superUser, acquisitions.GetParameter10062(), location_, institution_);
    const TInstitutions institutions(connection);
    billTo_ = {};
    for (const auto& address : ListItems<IAcqAddress>(list)) {
        const std::string symbol = institutions.FindInstitution(address->GetInstitutionId()).Symbol;
        billTo_.Entries.push_back({ph::AddressText(address->GetName(), symbol, superUser), address->GetId()});
    }
    std::sort(billTo_.Entries.begin(), billTo_.Entries.end(),
              [](const THeaderChoice& a, const THeaderChoice& b) { return a.Text < b.Text; });
    shipTo_ = billTo_;
    billMethods_ = {};
    for (const TCodedName& entry : acquisitions.GetValueList(2)) billMethods_.Entries.push_back({entry.Name, entry.Code});
    shipMethods_ = ph::ListShippingMethods(vendor, *shippingMethods_);
    if (billTo_.Entries.empty()) {
        MessageDlg(GetFormMessage(this, NoAddresses), TMsgDlgType::mtError, mbOK);
        // The lock of an order fetched for change goes with the window.
        if (mode_ == pmUpdateOrder || mode_ == pmDeleteOrder || mode_ == pmRenewOrder || mode_ == pmCancelOrder)
            UnlockOrder();
        CloseNow();
        return;
    }
    templates_ = ph::ListPrintTemplates(GetDataFolders(), order_->OrderType);

    // Currency.
    std::vector<std::string> currencies;
    if (TCurrencyController* controller = GetSharedCurrencyController()) controller->GetCurrencyCodes(currencies);
    std::string code = Trimmed(order_->CurrencyCode);
    if (order_->LineCount() == 0 && vendor && !Trimmed(vendor->GetOrderCurrency()).empty())
        code = Trimmed(vendor->GetOrderCurrency());
    if (code.empty() && GetSharedCurrencyController()) code = GetSharedCurrencyController()->GetDefaultCurrency();
    if (std::find(currencies.begin(), currencies.end(), code) == currencies.end()) currencies.push_back(code);
    TStrings& items = CurrencyCombo->GetItems();
    items.Clear();
    for (const std::string& c : currencies) items.Add(c);
    CurrencyCombo->SetItemIndex(items.IndexOf(code));
    order_->CurrencyCode = code;
    CurrencyLabel->SetCaption(code);

    // Layout by order type: monographs, serials and multi-volume orders
    // have no description and no volume column.
    const bool continuation = IsContinuation();
    LineItemsTree->GetColumn(5).Width = continuation ? 60 : 0;
    LineItemsTree->UpdateColumns();
    DescriptionLabel->SetVisible(continuation);
    DescriptionMemo->SetVisible(continuation);
    TransmitRadio->SetVisible(continuation);
    StatusCombo->SetVisible(continuation);
    CancelDatePicker->SetVisible(continuation);
    CancelDateLabel->SetVisible(continuation);
    if (continuation) {
        CancelDatePicker->SetDate(order_->CancelDate != 0 ? order_->CancelDate : Date());
        CancelDatePicker->SetChecked(order_->CancelDate != 0);
        if (order_->DescriptionBibId > 0) {
            ShowDescriptionRecord();
        } else {
            DescriptionMemo->SetText(order_->Description);
        }
        const int32_t type = OrderStatusType();
        if (type == 5) {
            ReceiptsRadio->SetVisible(true);
            AutoProcessCombo->SetEnabled(true);
        } else if (type < 5 || type > 7) {
            ReceiptsRadio->SetVisible(false);
            AutoProcessCombo->SetEnabled(false);
            AutoProcessLabel->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        statusChoices_.Selected = statusChoices_.IndexOfId(order_->StatusId);
        if (statusChoices_.Selected < 0 && !statusChoices_.Entries.empty()) statusChoices_.Selected = 0;
        Fill(StatusCombo, statusChoices_);
        if (type >= 5 && type <= 7) {
            StatusCombo->SetVisible(false);
            DescriptionMemo->SetReadOnly(true);
            CustomerAcctCombo->SetEnabled(false);
        }
    }
    sapApplies_ = acquisitions.GetMappedValue10058(institution_) == 1;
    LoadVoucherInformation();
}

void TAcqzPO_HdrForm::LoadVoucherInformation()
{
    if (order_->AutoProcessCode < 3 || !customerDatabase_) {
        VoucherSheet->SetTabVisible(false);
        if (order_->AutoProcessCode >= 3) {
            ReceiptsRadio->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        return;
    }
    ReceiptsRadio->SetEnabled(false);
    InvoicesRadio->SetEnabled(false);
    TConnection* connection = GetConnection();
    TStrings& codes = PaymentSAPCombo->GetItems();
    codes.Clear();
    if (sapApplies_) {
        const IListPtr list = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(institution_);
        ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TAcqSAPLoader>(codes));
        TAcqSAPDefault isDefault;
        const IStdIteratorPtr found = FindIf(list->BeginIterator(), list->EndIterator(), isDefault);
        const IAcqSAPPtr chosen = found->IsEqual(list->EndIterator()) ? nullptr : Supports<IAcqSAP>(found->GetValue());
        if (!chosen) {
            PaymentSAPCombo->SetItemIndex(codes.GetCount() > 0 ? 0 : -1);
            order_->PaymentSAPCodeId = codes.GetCount() > 0 ? ObjectId(codes.GetObject(0)) : -1;
        } else {
            order_->PaymentSAPCodeId = chosen->GetId();
            PaymentSAPCombo->SetItemIndex(codes.IndexOfObject(IdObject(chosen->GetId())));
        }
    } else {
        PaymentSAPCombo->SetEnabled(false);
        PaymentSAPLabel->SetEnabled(false);
    }
    TStrings& methods = PaymentMethodCombo->GetItems();
    methods.Clear();
    const IListPtr list = TAcqPaymentMethodManagerFactory::GetManager(connection)->GetInstitutionPaymentMethods(
        institution_);
    ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TAcqPaymentMethodLoader>(methods));
    PaymentMethodCombo->SetItemIndex(methods.IndexOfObject(IdObject(order_->PaymentMethodId)));
    VoucherSheet->SetTabVisible(true);
}

void TAcqzPO_HdrForm::AutoProcessChange()
{
    if (!order_ || closing_) return;
    order_->AutoProcessCode = AutoProcessCombo->GetItemIndex();
    if (AutoProcessCombo->GetEnabled()) MarkModified();
    if (order_->AutoProcessCode < 1) {
        ReceiptsRadio->SetEnabled(true);
        InvoicesRadio->SetEnabled(!customerDatabase_);
    } else {
        if (ReceiptsRadio->GetChecked() || InvoicesRadio->GetChecked()) ExitRadio->SetChecked(true);
        ReceiptsRadio->SetEnabled(false);
        InvoicesRadio->SetEnabled(false);
    }
    LoadVoucherInformation();
}

void TAcqzPO_HdrForm::ShowDescriptionRecord()
{
    std::string title, author, publication;
    if (TConnection* connection = GetConnection()) {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101,
                                                            std::to_string(order_->DescriptionBibId));
        search->Execute();
        if (!search->Failed() && search->GetResultCount() > 0)
            if (const auto* record = dynamic_cast<const TMARCRec*>(search->FindRecord(1))) {
                title = TMARCGeneralAdapter::GetTitle(record, true);
                author = TMARCGeneralAdapter::GetAuthor(record);
                publication = TMARCGeneralAdapter::GetPublication(record);
            }
    }
    DescriptionMemo->SetText("Title:  " + title + "\r\nAuthor:  " + author + "\r\nPublication:  " + publication);
}

std::optional<po_header::TFundAccount> TAcqzPO_HdrForm::FindFundAccount() const
{
    if (!order_ || order_->CustomerAccountId == -1) return std::nullopt;
    TConnection* connection = GetConnection();
    const TFiscalYearManager years(connection);
    for (int i = 0; i < years.GetCount(); ++i) {
        const TAcqzFiscalYear& year = years.GetItem(i);
        if (year.Institution != institution_) continue;
        TStringList accounts;
        TAcqConsortiumAccountManager::Create(connection, year.Id, location_)
            ->FillCustomerAccountAccounts(accounts, order_->CustomerAccountId);
        if (accounts.GetCount() > 0) return ph::TFundAccount{ObjectId(accounts.GetObject(0)), year.Id, accounts.Get(0)};
    }
    return std::nullopt;
}

bool TAcqzPO_HdrForm::DropOnGrid(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    if (!carried || !carried->GetRecord() || !DropsAllowed()) return false;
    AddRecord(carried->GetRecord());
    return true;
}

bool TAcqzPO_HdrForm::DropOnDescription(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record || !order_ || DescriptionMemo->GetReadOnly() || !DescriptionMemo->GetEnabled()) return false;
    const std::string number = TMARCGeneralAdapter::GetControlNumber(record);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    order_->DescriptionBibId = std::stoi(number);
    order_->Description.clear();
    closing_ = true;
    DescriptionMemo->SetText("Title:  " + TMARCGeneralAdapter::GetTitle(record, true) + "\r\nAuthor:  " +
                             TMARCGeneralAdapter::GetAuthor(record) + "\r\nPublication:  " +
                             TMARCGeneralAdapter::GetPublication(record));
    closing_ = false;
    MarkModified();
    BringToFront();
    return true;
}

int32_t TAcqzPO_HdrForm::BibliographicRecordId() const
{
    if (!order_) return -1;
    if (order_->DescriptionBibId > 0 && descriptionFocused_) return order_->DescriptionBibId;
    const TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    return line && line->BibId >= 0 ? line->BibId : -1;
}

void TAcqzPO_HdrForm::ShowBibliographicRecord()
{
    const int32_t id = BibliographicRecordId();
    if (id < 0 || !GetConnection()) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 1, 12101, std::to_string(id));
    search->SetSearchKind(3);
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, 0);
    bibManager_->ShowResults(true);
}

void TAcqzPO_HdrForm::ListTransmissionMethods()
{
    const int count = ph::CountTransmissionMethods(order_->GetVendorRecord(), order_->OrderType);
    TAcquisitionsParameters acquisitions(GetConnection());
    transMethods_ = {};
    for (int code = 0; code < count; ++code)
        transMethods_.Entries.push_back({acquisitions.GetTransmissionMethodName(code), code});
    const bool choose = order_->TransmissionMethod == -1 || copiedOrder_;
    if (choose || order_->TransmissionMethod >= count)
        order_->TransmissionMethod = ph::ChooseTransmissionMethod(order_->GetVendorRecord(), *order_, copiedOrder_, count);
    transMethods_.Selected = transMethods_.IndexOfId(order_->TransmissionMethod);
    Fill(TransMethCombo, transMethods_);
    if (ph::IsEdifactTransmission(order_->TransmissionMethod)) {
        AutoProcessCombo->SetEnabled(false);
        AutoProcessLabel->SetEnabled(false);
        InvoicesRadio->SetEnabled(false);
        ReceiptsRadio->SetEnabled(false);
        ExitRadio->SetChecked(true);
    }
}

void TAcqzPO_HdrForm::ApplyNewOrderDefaults()
{
    const TAcqzSaveOptions options(GetConnection() ? GetConnection()->GetName() : std::string(), location_);
    const ph::TUserHeaderDefaults defaults = ph::ReadUserHeaderDefaults(options);
    ph::SelectNewOrderAddress(billTo_, defaults.BillToId, order_->BillToId);
    ph::SelectNewOrderBillMethod(billMethods_, defaults.BillMethod, order_->BillMethod);
    ph::SelectNewOrderAddress(shipTo_, defaults.ShipToId, order_->ShipToId);
    ph::SelectNewOrderShipMethod(shipMethods_, defaults.ShipMethodId, *shippingMethods_, order_->ShipMethodId);
    ListTransmissionMethods();
    const ph::TTemplateChoice choice =
        ph::ChooseNewOrderTemplate(templates_, order_->GetVendorRecord(), *order_, mode_);
    order_->LanguageCode = choice.Language;
    TStrings& names = PrintFileComboBox->GetItems();
    names.Clear();
    for (const std::string& name : templates_) names.Add(name);
    PrintFileComboBox->SetItemIndex(choice.Selected);
    RushOrderCheck->SetChecked(order_->RushOrder);
}

void TAcqzPO_HdrForm::ShowOrderValues()
{
    RushOrderCheck->SetChecked(order_->RushOrder);
    ph::SelectOrderAccount(accounts_, order_->GetVendorRecord(), *order_);
    CustomerAcctCombo->SetItemIndex(accounts_.Choices.Selected);
    shipTo_.Selected = shipTo_.IndexOfId(order_->ShipToId);
    ph::SelectOrderShipMethod(shipMethods_, *shippingMethods_, order_->ShipMethodId);
    billTo_.Selected = billTo_.IndexOfId(order_->BillToId);
    ph::SelectOrderBillMethod(billMethods_, order_->BillMethod);
    ListTransmissionMethods();
    const ph::TTemplateChoice choice = ph::ChooseOrderTemplate(templates_, *order_, mode_);
    order_->LanguageCode = choice.Language;
    TStrings& names = PrintFileComboBox->GetItems();
    names.Clear();
    for (const std::string& name : templates_) names.Add(name);
    PrintFileComboBox->SetItemIndex(choice.Selected);
    AccessionNumberEdit->SetText(order_->AccessionNumber);
    PaymentSAPCombo->SetItemIndex(PaymentSAPCombo->GetItems().IndexOfObject(IdObject(order_->PaymentSAPCodeId)));
    PaymentMethodCombo->SetItemIndex(
        PaymentMethodCombo->GetItems().IndexOfObject(IdObject(order_->PaymentMethodId)));
}

void TAcqzPO_HdrForm::ShowTotals()
{
    const std::string code = Trimmed(order_->CurrencyCode);
    TotalCurrencyLabel->SetCaption(Money(ph::OrderTotal(*order_), code));
    TotalQuantityLabelData->SetCaption(std::to_string(ph::TotalQuantity(*order_)));
}

void TAcqzPO_HdrForm::ShowReadOnlyHeader()
{
    for (TControl* combo : std::initializer_list<TControl*>{BillToCombo, ShipToCombo, BillMethodCombo, ShipMethodCombo,
                                                           TransMethCombo, CustomerAcctCombo, StatusCombo,
                                                           CurrencyCombo, PrintFileComboBox})
        combo->SetVisible(false);
    const auto textOf = [](const THeaderChoices& choices, int32_t id) {
        const int index = choices.IndexOfId(id);
        return index < 0 ? std::string() : choices.Entries[index].Text;
    };
    BillToLabel->SetCaption(textOf(billTo_, order_->BillToId));
    ShipToLabel->SetCaption(textOf(shipTo_, order_->ShipToId));
    BillMethodLabel->SetCaption(textOf(billMethods_, order_->BillMethod));
    ShipMethodLabel->SetCaption(shippingMethods_->GetShippingMethodName(order_->ShipMethodId));
    TransMethodLabel->SetCaption(TAcquisitionsParameters(GetConnection()).GetTransmissionMethodName(
        order_->TransmissionMethod));
    RushOrderCheck->SetEnabled(false);
    AutoProcessCombo->SetEnabled(false);
    AutoProcessLabel->SetEnabled(false);
    OrderDatePicker->SetVisible(false);
    OrderDateLabel->SetVisible(true);
    if (IsContinuation()) {
        CancelDatePicker->SetVisible(false);
        CancelDateLabel->SetCaption(order_->CancelDate != 0 ? FormatDateTime("ddddd", order_->CancelDate) : "");
    }
    ph::TAccountTexts texts{GetFormMessage(this, NoCustomerAcct), GetFormMessage(this, Disabled)};
    CustomerAcctTextLabel->SetCaption(ph::CustomerAccountText(order_->GetVendorRecord(), *order_, texts));
    if (mode_ == pmCancelOrder && IsContinuation()) {
        const TAcqzStatus& cancel = statuses_->FindStatusByType(6);
        order_->StatusId = cancel.Id;
        StatusLabel->SetCaption(cancel.Name);
    } else {
        StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    }
    CurrencyLabel->SetCaption(CurrencyCombo->GetText());
    PrintFileLabel->SetCaption(ph::OrderTemplateName(*order_, mode_));
}

void TAcqzPO_HdrForm::ApplyControlRules()
{
    const bool continuation = IsContinuation();
    const int32_t type = OrderStatusType();
    // 1.
    CancelAllBtn->SetVisible(false);
    // 2.
    if (mode_ == pmDeleteOrder || mode_ == pmCancelOrder ||
        (mode_ == pmUpdateOrder && continuation && (type == 6 || type == 7))) {
        if (ReceiptsRadio->GetChecked()) ExitRadio->SetChecked(true);
        ReceiptsRadio->SetEnabled(false);
        TransmitRadio->SetEnabled(false);
    } else if (mode_ == pmUpdateOrder && continuation && type == 5) {
        ReceiptsRadio->SetEnabled(true);
        AutoProcessCombo->SetEnabled(true);
        AutoProcessLabel->SetEnabled(true);
        TransmitRadio->SetEnabled(false);
        InvoicesRadio->SetEnabled(!customerDatabase_);
    }
    // 3.
    if (mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing || mode_ == pmCancelOrder) {
        ShowReadOnlyHeader();
        DescriptionMemo->SetEnabled(false);
        OKBtn->SetEnabled(mode_ == pmDeleteOrder);
        if (mode_ != pmViewOrder) {
            ReceiptsRadio->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        if (mode_ == pmCancelOrder && !continuation) {
            CopyItemBtn->SetVisible(false);
            InsertItemBtn->SetVisible(false);
            DeleteItemBtn->SetVisible(false);
            ShowControlIfPermitted(CancelAllBtn);
        }
        if (mode_ == pmViewOrder && TQelSupplier::IsSupplierConfigured()) {
            for (TControl* control :
                 std::initializer_list<TControl*>{NotesBtn, ItemReminderBtn, RemindersBtn, CopyOrderBtn, ClaimsBtn, OKBtn})
                control->SetVisible(false);
            SavingRadioGroup->SetEnabled(false);
            RepeatRadio->SetEnabled(false);
            ReceiptsRadio->SetEnabled(false);
        }
    }
    // 4.
    if (mode_ == pmRenewOrder) {
        CopyItemBtn->SetVisible(false);
        InsertItemBtn->SetVisible(false);
        ShowControlIfPermitted(DeleteItemBtn);
        CancelAllBtn->SetVisible(false);
    }
    // 5.
    const bool editable = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder;
    const bool locked = LockedContinuation();
    InsertItemBtn->SetEnabled(editable && !locked);
    DeleteItemBtn->SetEnabled(editable && !locked);
    CopyItemBtn->SetEnabled(editable && !locked);
    CreateBriefBibBtn->SetEnabled(editable);
    EditItemBtn->SetEnabled(!locked);
}

void TAcqzPO_HdrForm::SetMode(uint8_t mode)
{
    mode_ = mode;
    if (!order_) return;
    closing_ = true;
    if (mode_ == pmAddOrder && !copiedOrder_)
        ApplyNewOrderDefaults();
    else
        ShowOrderValues();
    Fill(BillToCombo, billTo_);
    Fill(ShipToCombo, shipTo_);
    Fill(BillMethodCombo, billMethods_);
    Fill(ShipMethodCombo, shipMethods_);
    ApplyControlRules();
    RestoreSaveChoice();
    LanguageChanged();

    OrderedByLabel->SetVisible(mode_ != pmAddOrder);
    OrderedByNameLabel->SetVisible(mode_ != pmAddOrder);
    if (mode_ == pmAddOrder || mode_ == pmDeleteOrder || mode_ == pmRenewOrder || mode_ == pmCancelOrder) {
        CopyOrderBtn->SetVisible(false);
        RemindersBtn->SetVisible(false);
        ItemReminderBtn->SetVisible(false);
    }
    // Set both ways: a window opened again keeps what an earlier mode set.
    const bool newOrder = mode_ == pmAddOrder || mode_ == pmRenewOrder;
    ClaimsBtn->SetEnabled(!newOrder);
    RemindersBtn->SetEnabled(!newOrder);
    if (newOrder) ItemReminderBtn->SetEnabled(false);
    AccessionNumberEdit->SetEnabled(!limitedUpdate_ && mode_ != pmViewOrder);
    PaymentSAPCombo->SetEnabled(AccessionNumberEdit->GetEnabled() && sapApplies_);
    PaymentMethodCombo->SetEnabled(AccessionNumberEdit->GetEnabled());
    const bool hasNotes = order_->GetNotes() != nullptr;
    if (mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing) NotesBtn->SetEnabled(hasNotes);
    if (limitedUpdate_) {
        NotesBtn->SetEnabled(true);
        OKBtn->SetEnabled(true);
    }
    if (mode_ == pmCancelOrder && IsContinuation()) OKBtn->SetEnabled(true);
    NotesBtn->SetCaption(GetFormMessage(this, hasNotes ? NotesAttached : NoNotesAttached));
    ShowTotals();
    RefreshGrid();
    closing_ = false;
    if (LineItemsTree->GetEnabled() && LineItemsTree->GetVisible() && GetVisible()) LineItemsTree->SetFocus();
    ShowOrderAlerts();
}

void TAcqzPO_HdrForm::ShowOrderAlerts()
{
    if (alertsShown_) return;
    alertsShown_ = true;
    const std::string text =
        ph::OrderAlertText(order_->GetVendorRecord(), *order_, UnitText("NotesMessage"), UnitText("OrdersNote"));
    if (text.empty()) return;
    auto* display = ui::Create<TMsgDispForm>(&Application());
    display->SetConnection(GetConnection());
    display->AddMessage(text);
    display->ShowIfNotEmpty();
}

void TAcqzPO_HdrForm::LanguageChanged()
{
    THalvexForm::LanguageChanged();
    const bool continuationType = IsContinuation();
    switch (mode_) {
    case pmAddOrder:
        SetCaption(UnitText("AddOrder"));
        OKBtn->SetCaption(UnitText("Save"));
        break;
    case pmViewOrder:
        SetCaption(UnitText("ViewOrder"));
        OKBtn->SetCaption("&OK");
        EditItemBtn->SetCaption(UnitText("View"));
        EditItemBtn->SetHelpContext(3472);
        SavingRadioGroup->SetCaption(UnitText("WhenClosing"));
        CancelBtn->SetCaption(UnitText("Close"));
        break;
    case pmUpdateOrder:
        SetCaption(UnitText("UpdateOrder"));
        OKBtn->SetCaption(UnitText("Save"));
        EditItemBtn->SetHelpContext(2654);
        break;
    case pmDeleteOrder:
        SetCaption(UnitText("DeleteOrder"));
        OKBtn->SetCaption(UnitText("Delete"));
        OKBtn->SetHelpContext(3473);
        EditItemBtn->SetCaption(UnitText("View"));
        break;
    case pmCancelOrder:
        SetCaption(UnitText("Cancel Order"));
        OKBtn->SetCaption(UnitText("Save"));
        EditItemBtn->SetCaption(UnitText(continuationType ? "View" : "CancelLine"));
        EditItemBtn->SetHelpContext(continuationType ? 3472 : 3466);
        break;
    default:
        break;
    }
}

// --- the grid ---

TXarAcqzPODetail* TAcqzPO_HdrForm::LineOfNode(TVirtualNode* node) const
{
    if (!node || !order_ || !order_->GetLines()) return nullptr;
    const int* index = std::any_cast<int>(&node->Data);
    if (!index || *index < 0 || *index >= order_->LineCount()) return nullptr;
    return &order_->GetLines()->GetDetail(*index);
}

std::string TAcqzPO_HdrForm::CellText(const TXarAcqzPODetail& line, int field) const
{
    const std::string code = Trimmed(order_->CurrencyCode);
    const bool multiVolume = order_->OrderType == 5;
    const bool cancelled = line.StatusType == 6 || line.StatusType == 7;
    switch (field) {
    case gfNumber: {
        std::string text = std::to_string(line.LineNumber);
        if (line.GetNotes()) text = "*" + text;
        return cancelled ? "**" + text : text;
    }
    case gfVendorTitleId:
        return line.VendorTitleId;
    case gfStatus: {
        std::string text = statuses_ ? statuses_->FindStatus(line.StatusId).Name : std::string();
        if (line.StatusType == 7 && line.SubscriptionCancelDate != 0)
            text += "   " + FormatDateTime("ddddd", line.SubscriptionCancelDate);
        return text;
    }
    case gfTitle:
        return line.BibId == -1 ? GetFormMessage(this, BibDeleted) : line.Title;
    case gfVolume:
        return line.VolumeText;
    case gfPrice:
        if (!multiVolume && line.GetUnitPrice()) return Money(line.GetUnitPrice()->GetValue(), code);
        if (customerDatabase_ && line.Quantity != 0)
            return Money(po_decimal::MulDiv(ph::LineBase(line, true), 1, line.Quantity), code);
        return Money({}, code);
    case gfQuantity:
        return std::to_string(line.Quantity);
    case gfTotal:
        return Money(line.GetLineTotal(), code);
    case gfDiscount:
        return Money(ValueOf(line.GetDiscount()), code);
    case gfFee:
        return Money(ValueOf(line.GetSurcharge()), code);
    case gfCredits:
        return line.GetCredits() && line.GetCredits()->Count() > 0 ? "*" : "";
    default:
        return {};
    }
}

void TAcqzPO_HdrForm::RefreshGrid()
{
    // The line the user chose stays chosen over the rebuild (a header change
    // such as the customer account refreshes the grid).
    const int* focusedIndex =
        LineItemsTree->GetFocusedNode() ? std::any_cast<int>(&LineItemsTree->GetFocusedNode()->Data) : nullptr;
    const int focused = focusedIndex ? *focusedIndex : -1;
    rows_.clear();
    for (int i = 0; i < (order_ ? order_->LineCount() : 0); ++i)
        if (order_->GetLines()->GetDetail(i).ActionCode != kPOActionDeleted) rows_.push_back(i);
    LineItemsTree->BeginUpdate();
    LineItemsTree->Clear();
    TVirtualNode* refocus = nullptr;
    for (int index : rows_) {
        TVirtualNode* node = LineItemsTree->AddChild(nullptr, index);
        if (index == focused) refocus = node;
    }
    LineItemsTree->EndUpdate();
    if (refocus) {
        LineItemsTree->SetFocusedNode(refocus);
        LineItemsTree->SetSelected(refocus, true);
    }
    if (order_) TotalQuantityLabelData->SetCaption(std::to_string(ph::TotalQuantity(*order_)));
    if (sortColumn_ >= 0) {
        const int column = sortColumn_;
        sortDescending_ = !sortDescending_;
        sortColumn_ = -1;
        SortByColumn(column);
    }
    UpdateLineButtons();
}

void TAcqzPO_HdrForm::SortByColumn(int column)
{
    if (column == 1 || column < 0 || column > 10) return;  // "CR" does not sort
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    LineItemsTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int col) {
        const TXarAcqzPODetail* x = LineOfNode(a);
        const TXarAcqzPODetail* y = LineOfNode(b);
        if (!x || !y) return 0;
        const bool multiVolume = order_->OrderType == 5;
        const auto price = [multiVolume](const TXarAcqzPODetail* line) {
            return multiVolume ? TDecimalAmount{} : ValueOf(line->GetUnitPrice());
        };
        switch (col) {
        case 0:
            return x->LineNumber < y->LineNumber ? -1 : x->LineNumber > y->LineNumber ? 1 : 0;
        case 7:
            return x->Quantity < y->Quantity ? -1 : x->Quantity > y->Quantity ? 1 : 0;
        case 6:
            return CompareAmounts(price(x), price(y));
        case 8:
            return CompareAmounts(x->GetLineTotal(), y->GetLineTotal());
        case 9:
            return CompareAmounts(ValueOf(x->GetDiscount()), ValueOf(y->GetDiscount()));
        case 10:
            return CompareAmounts(ValueOf(x->GetSurcharge()), ValueOf(y->GetSurcharge()));
        default: {
            const std::string s = LineItemsTree->GetText(a, col), t = LineItemsTree->GetText(b, col);
            return s.compare(t) < 0 ? -1 : s.compare(t) > 0 ? 1 : 0;
        }
        }
    };
    LineItemsTree->SortTree(column, sortDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

void TAcqzPO_HdrForm::UpdateLineButtons()
{
    TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    CopyItemBtn->SetEnabled(CopyItemBtn->GetVisible() && mode_ != pmViewOrder && line && line->BibId != -1 &&
                            !LockedContinuation() &&
                            (mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder));
    if (ItemReminderBtn->GetVisible())
        ItemReminderBtn->SetEnabled(line && line->FromServer && line->BibId != -1 && mode_ != pmAddOrder &&
                                    mode_ != pmRenewOrder);
}

void TAcqzPO_HdrForm::FocusLine(int lineIndex)
{
    for (TVirtualNode* node = LineItemsTree->GetFirst(); node; node = LineItemsTree->GetNext(node)) {
        const int* index = std::any_cast<int>(&node->Data);
        if (index && (*index == lineIndex || lineIndex < 0)) {
            LineItemsTree->ClearSelection();
            LineItemsTree->SetFocusedNode(node);
            LineItemsTree->SetSelected(node, true);
            LineItemsTree->ScrollIntoView(node);
            break;
        }
    }
    UpdateLineButtons();
}

void TAcqzPO_HdrForm::GridKeyDown(TKey& key, TShiftState shift)
{
    if (key == vk::Space && shift == 0 && LineItemsTree->GetFocusedNode()) {
        key = 0;
        EditItemClick();
    }
}

void TAcqzPO_HdrForm::Renumber(int countBefore)
{
    TXarAcqzPODetailList* lines = order_->GetLines();
    if (!lines) return;
    if (mode_ != pmAddOrder && (!IsContinuation() || lines->Count() == countBefore)) {
        int number = 1;
        for (int i = 0; i < lines->Count(); ++i) {
            TXarAcqzPODetail& line = lines->GetDetail(i);
            if (line.ActionCode == kPOActionDeleted) continue;
            line.LineNumber = number++;
            if (line.ActionCode != kPOActionNew && line.ActionCode != kPOActionRenewed)
                line.ActionCode = kPOActionModified;
        }
    } else {
        for (int i = 0; i < lines->Count(); ++i) lines->GetDetail(i).LineNumber = i + 1;
    }
}

void TAcqzPO_HdrForm::MarkModified()
{
    if (!closing_ && order_ && order_->ChangeState == kPOActionUnchanged) order_->ChangeState = kPOActionModified;
}

// --- lines ---

std::string TAcqzPO_HdrForm::GetOrderNumber() const { return order_ ? order_->OrderNumber : std::string(); }

void TAcqzPO_HdrForm::AddRecord(const TMARCRec* record)
{
    if (!record || !order_) return;
    AddLineFromRecord(const_cast<TMARCRec*>(record));
    FocusLine(order_->LineCount() - 1);
    // A title added from another window (the record view, a drop) leaves
    // the keyboard here on the new line: raising the window alone left it
    // with the window the title came from.
    if (LineItemsTree->CanFocus()) LineItemsTree->SetFocus();
}

void TAcqzPO_HdrForm::AddLineFromRecord(TXarRecord* record)
{
    if (!record || !order_) return;
    TXarAcqzPODetail& line =
        order_->AddLineFromRecord(record, GetConnection(), order_->OrderType, institution_, location_);
    PrepareNewLine(line);
    line.AddedHere = true;
    if (!line.BibRecordUsable)
        MessageDlg(GetFormMessage(this, CannotUseBibWarning), TMsgDlgType::mtWarning, mbOK);
    StatusLabel->SetCaption(statuses_ ? statuses_->FindStatus(order_->StatusId).Name : std::string());
    RefreshGrid();
    ShowTotals();
    BringToFront();
}

void TAcqzPO_HdrForm::PrepareNewLine(TXarAcqzPODetail& line)
{
    descriptionTitle_ = line.Title.empty() ? UnitText("NoTitleInfo") : line.Title;
    descriptionAuthor_ = line.Author.empty() ? UnitText("NoAuthorInfo") : line.Author;
    line.Title = descriptionTitle_;
    line.Author = descriptionAuthor_;
    if (line.StandardNumber.empty()) line.StandardNumber = UnitText("NoIsbn");
    if (line.GetUnitPrice()) line.GetUnitPrice()->SetCurrencyCode(Trimmed(CurrencyCombo->GetText().empty()
                                                                               ? order_->CurrencyCode
                                                                               : CurrencyCombo->GetText()));
    if (TVendorRecord* vendor = order_->GetVendorRecord())
        line.DueDate = Date() + vendor->GetOrderLeadTime();
    if (IsContinuation() && mode_ == pmUpdateOrder && OrderStatusType() >= 5 && OrderStatusType() <= 7 && statuses_)
        line.StatusId = statuses_->FindStatusByType(5).Id;
    // The configured ship-to of the order type and institution for every
    // location of a new line.
    TXarAcqzMultipleLocationList* locations = line.GetMultipleLocations();
    if (!customerDatabase_ && (mode_ == pmAddOrder || mode_ == pmUpdateOrder) && order_->OrderType != 5 &&
        locations && locations->Count() > 0 && TAcqAllowMultipleLocationsFlag::IsSet(GetConnection())) {
        const int32_t shipTo = TDefaultShipToAddresses::GetDefault(order_->OrderType, institution_);
        if (shipTo != -1)
            for (int i = 0; i < locations->Count(); ++i) locations->GetLocation(i).ShipToId = shipTo;
    }
}

po_cancel::TCancelSetting TAcqzPO_HdrForm::CancelSetting() const
{
    po_cancel::TCancelSetting setting;
    setting.OrderType = order_->OrderType;
    setting.OrderId = order_->OrderId;
    setting.CancelStatusId = statuses_ ? statuses_->FindStatusByType(6).Id : -1;
    setting.CustomerDatabase = customerDatabase_;
    setting.MultipleLocations = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(Trimmed(order_->CurrencyCode)))
            setting.Digits = format->GetDecimalDigits();
    return setting;
}

void TAcqzPO_HdrForm::RefreshLineStatusTypes()
{
    if (!statuses_) return;
    for (int i = 0; i < order_->LineCount(); ++i) {
        TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        line.StatusType = statuses_->FindStatus(line.StatusId).StatusType;
    }
}

void TAcqzPO_HdrForm::LineCanceled(int32_t quantity, TDateTime date)
{
    SetEnabled(true);
    TXarAcqzPODetailList* lines = order_->GetLines();
    const int index = lines && editedLine_ ? lines->IndexOf(editedLine_) : -1;
    // The line window calls back only after a save.
    lineChanged_ = true;
    if (index >= 0 && lines->GetDetail(index).Changed) OKBtn->SetCaption(UnitText("Save"));
    if (quantity > 0 && index >= 0) {
        RefreshLineStatusTypes();
        po_cancel::TLineCancel cancel;
        cancel.Index = index;
        cancel.Quantity = quantity;
        cancel.Date = date;
        cancel.OpenedQuantity = openedQuantity_;
        cancel.PartialCancelMode = partialCancelMode_;
        linesRemainActive_ = po_cancel::CancelFromLineWindow(*order_, cancel, CancelSetting());
        partialCancelMode_ = false;
        lineChanged_ = true;
    }
    RefreshGrid();
    ShowTotals();
    if (!IsContinuation()) order_->ComputeOrderStatus(GetConnection());
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    if ((mode_ == pmAddOrder || IsContinuation()) && GetConnection()) {
        TAcqzSaveOptions options(GetConnection()->GetName(), location_);
        ph::RememberLineDefaults(*order_, TAcquisitionsParameters(GetConnection()).GetDistributionMode() == 1, options);
    }
    LineItemsGroup->SetEnabled(true);
    OKBtn->SetEnabled(true);
}

void TAcqzPO_HdrForm::CancelAllClick()
{
    if (!order_ || mode_ != pmCancelOrder) return;
    const po_cancel::TCancelSetting setting = CancelSetting();
    TDateTime serialDate = 0;
    if (customerDatabase_ && order_->OrderType == 1) {
        CancelDatePicker->SetDate(order_->CancelDate != 0 ? order_->CancelDate : Date());
        CancelDatePicker->SetChecked(order_->CancelDate != 0);
        if (order_->CancelDate == 0) CancelDateLabel->SetCaption("");
        serialDate = CancelDatePicker->GetDate();
    }
    linesRemainActive_ = false;
    RefreshLineStatusTypes();
    const bool cancelled = po_cancel::CancelAll(*order_, setting, serialDate);
    if (order_->LineCount() == 0) {
        MarkModified();
    } else {
        order_->ComputeOrderStatus(GetConnection());
    }
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    ShowTotals();
    if (cancelled) {
        lineChanged_ = true;
        OKBtn->SetEnabled(true);
    } else {
        MessageDlg(UnitText("NothingToCancel"), TMsgDlgType::mtInformation, mbOK);
    }
    RefreshGrid();
}

void TAcqzPO_HdrForm::EditItemClick()
{
    TVirtualNode* node = LineItemsTree->GetFocusedNode();
    TXarAcqzPODetail* line = LineOfNode(node);
    if (!line) {
        MessageDlg(UnitText("SelectLineItemToEdit"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const bool needsAccount = ph::VendorNeedsCustomerAccount(order_->GetVendorRecord());
    const bool editing = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder ||
                         (mode_ == pmViewOrder && limitedUpdate_);
    if (needsAccount && editing && order_->CustomerAccountId == -1) {
        MessageDlg(GetFormMessage(this, SelectCustomerAccount), TMsgDlgType::mtInformation, mbOK);
        OrderViewPage->SetActivePage(BillingSheet);
        ShowControlIfPermitted(CustomerAcctCombo);
        CustomerAcctCombo->SetEnabled(true);
        CustomerAcctCombo->SetFocus();
        return;
    }
    if ((line->StatusType == 6 || line->StatusType == 7) && mode_ != pmViewOrder) {
        MessageDlg(UnitText("AlreadyCancelled"), TMsgDlgType::mtError, mbOK);
        return;
    }
    const int32_t cancellable = order_->OrderType == 1 && customerDatabase_ && line->ExpectedIssues > 0
                                    ? line->Quantity * line->ExpectedIssues
                                    : line->Quantity;
    const bool spent = cancellable == line->ReceivedQuantity || line->AlreadySplit ||
                       (order_->OrderType == 1 && customerDatabase_ && line->IssuesNotYetAdded == 0);
    if (mode_ == pmCancelOrder && spent) {
        MessageDlg(GetFormMessage(this, LineItemCannotBeCanceled), TMsgDlgType::mtError, mbOK);
        return;
    }
    editedLine_ = line;
    openedQuantity_ = line->Quantity;
    TOrderLineWindowContext context;
    context.Mode = mode_;
    context.LimitedUpdate = limitedUpdate_;
    context.CopiedOrder = copiedOrder_;
    context.UpdateRefused = updateRefused_;
    context.LineSaved = [this](int32_t quantity, TDateTime date) { LineCanceled(quantity, date); };
    context.LineCancelRequested = [this] { RequestLineCancel(); };
    context.SerialCancelMarked = [this] { partialCancelMode_ = true; };
    context.Closed = [this] {
        SetEnabled(true);
        BringToFront();
    };
    SetEnabled(false);
    IOrderWindowLinks& links = GetOrderWindowLinks();
    const bool opened = customerDatabase_ ? links.OpenCustomerLine(GetConnection(), *line, *order_, context)
                                          : links.OpenLine(GetConnection(), *line, *order_, context);
    if (!opened) SetEnabled(true);
}

void TAcqzPO_HdrForm::CopyItemClick()
{
    TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    if (!line) {
        MessageDlg(UnitText("SelectLineItemToCopy"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (order_->LineCount() == 0) return;
    const int index = order_->GetLines()->IndexOf(line);
    TXarAcqzPODetail& copy = order_->GetLines()->DuplicateLine(index);
    copy.ActionCode = kPOActionNew;
    RefreshGrid();
    ShowTotals();
    FocusLine(-1);
}

void TAcqzPO_HdrForm::DeleteItemClick()
{
    TVirtualNode* node = LineItemsTree->GetFocusedNode();
    if (!node) {
        MessageDlg(UnitText("SelectLineItemToDelete"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TXarAcqzPODetail* line = LineOfNode(node);
    if (!line) {
        MessageDlg(UnitText("InvalidLineItem"), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (line->ReceivedQuantity > 0) {
        MessageDlg(GetFormMessage(this, CannotDeleteLineItem), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (MessageDlg(UnitText("ConfirmDeleteItem"), TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes) return;
    const int countBefore = order_->LineCount();
    order_->DiscardLine(order_->GetLines()->IndexOf(line));
    Renumber(countBefore);
    // The total of the lines that remain: a cancelled line never counted.
    ShowTotals();
    RefreshGrid();
    if (!rows_.empty()) FocusLine(-1);
}

void TAcqzPO_HdrForm::InsertItemClick()
{
    if (!InsertItemBtn->GetEnabled() || !InsertItemBtn->GetVisible()) return;
    HandleOPACCommand(InsertItemBtn);
}

void TAcqzPO_HdrForm::NotesClick()
{
    const bool readOnly = mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing;
    if (readOnly && !limitedUpdate_) {
        if (!order_->GetNotes()) {
            MessageDlg(UnitText("NoNotes"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        TAcqzNotesForm::EditNotes(GetConnection(), order_->GetNotes(), false, true);
        return;
    }
    const uint8_t before = mode_;
    if (limitedUpdate_) mode_ = pmUpdateOrder;
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), order_->GetNotes(), true, true)) {
        order_->SetNotes(std::move(edited));
        notesChanged_ = true;
        if (order_->ChangeState != kPOActionNew) order_->ChangeState = kPOActionModified;
    }
    mode_ = before;
    const TXarAcqzAttachedNotes* notes = order_->GetNotes();
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

void TAcqzPO_HdrForm::ClaimsClick()
{
    const bool plainType = order_->OrderType == 0 || order_->OrderType == 1 || order_->OrderType == 5;
    if (plainType && (order_->LineCount() == 0 || mode_ == pmAddOrder)) {
        MessageDlg(UnitText("NoClaimsExist"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const int32_t type = OrderStatusType();
    bool shortLine = false;
    for (int i = 0; i < order_->LineCount(); ++i) {
        const TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        if (line.ReceivedQuantity < line.Quantity) shortLine = true;
    }
    const bool editable = type >= 5 && shortLine ? type == 5 : mode_ > pmViewOrder && mode_ != pmCancelOrder;
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        SetMode(pmCancelOrder);
        CancelAllClick();
    });
}

void TAcqzPO_HdrForm::CloseNow()
{
    mode_ = pmClosing;
    Close();
}

void TAcqzPO_HdrForm::OrderIdExit()
{
    if (!order_ || !OrderIdEdit->GetEnabled()) return;
    const std::string prefix = order_->PrefixId != -1 ? OrderIdPrefixLabel->GetCaption() : std::string();
    // One rule with the request window: prefix, "/" and number in 75 bytes.
    const std::string text = FitOrderNumber(prefix, DropOrderNumberHash(OrderIdEdit->GetText()));
    if (text != OrderIdEdit->GetText()) OrderIdEdit->SetText(text);
    order_->OrderNumber = JoinOrderNumber(prefix, text);
    MarkModified();
}

void TAcqzPO_HdrForm::CurrencyChange()
{
    if (!order_ || closing_) return;
    const std::string code = Trimmed(CurrencyCombo->GetText());
    int32_t decimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(code)) decimals = format->GetDecimalDigits();
    ph::ChangeCurrency(*order_, code, decimals);
    CurrencyLabel->SetCaption(code);
    MarkModified();
    ShowTotals();
    RefreshGrid();
}

void TAcqzPO_HdrForm::StatusChange()
{
    if (!order_ || closing_) return;
    statusChoices_.Selected = StatusCombo->GetItemIndex();
    const int32_t id = statusChoices_.SelectedId();
    const int32_t type = statuses_->FindStatus(id).StatusType;
    if ((mode_ == pmAddOrder || mode_ == pmUpdateOrder) && type >= 5 && type <= 7) {
        MessageDlg(UnitText("IncorrectStatus"), TMsgDlgType::mtError, mbOK);
        statusChoices_.Selected = statusChoices_.IndexOfId(order_->StatusId);
        StatusCombo->SetItemIndex(statusChoices_.Selected);
        return;
    }
    order_->StatusId = id;
    MarkModified();
}

}  // namespace halvex
