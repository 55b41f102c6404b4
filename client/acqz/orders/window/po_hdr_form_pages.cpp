/*
 * Builds the order window: the header fields, three pages, the grid with its buttons, the saving
 * choices and the menus. Most of the work is wiring: field handlers write the new value straight
 * into order_ and call MarkModified, while grid and button handlers pass on to the line commands.
 * The controls exist before an order is opened, so several handlers first test order_ and
 * closing_. At the end the close events are tied to mode_, which decides whether the window goes
 * at once or by way of CancelBtnClick.
 */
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
#include "client/protocol/records/catalogue/marc_general_adapter.h"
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
#include "client/acqz/orders/window/po_hdr_form_internal.h"

namespace halvex {

using namespace ui;
namespace ph = po_header;

using namespace po_hdr_form_detail;

// Every control gets this form as its owner, which frees them with itself, so none is deleted by
// hand. A control must be created before the layout that takes it in.
TAcqzPO_HdrForm::TAcqzPO_HdrForm(TComponent* owner) : THalvexForm(owner)
{
    // Several order windows can be open at once, so a fixed name would not do.
    SetUniqueName("AcqzPO_HdrForm");
    SetCaption("Order");
    SetMinSize(940, 700);

    OrderNumberLabel = acq_controls::Label(this, "OrderNumberLabel", "Order Number:");
    OrderIdPrefixLabel = acq_controls::Label(this, "OrderIdPrefixLabel", "Order Prefix:");
    OrderIdEdit = new TEdit(this);
    OrderIdEdit->SetName("OrderIdEdit");
    // The number is checked on leaving the field, not at each key, because OrderIdExit can rewrite
    // the text and would disturb the typing.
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
        // With a DescriptionBibId of 1 or more the text belongs to a record, and a change in the
        // memo does not reach order_. Below 1, as with -1, it is the order's own text and is
        // stored.
        if (order_ && order_->DescriptionBibId < 1 && !closing_) {
            order_->Description = DescriptionMemo->GetText();
            MarkModified();
        }
    };

    // The tabs stand in the order in which the sheets are attached here.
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

    // Many fields come as a pair in one row, a control to choose with and a label for the plain
    // text. A handler that changes one may have to set the other, as CurrencyChange does with
    // CurrencyLabel.
    StatusLabel = acq_controls::Label(this, "StatusLabel", "");
    StatusCombo = NewCombo(this, "StatusCombo");
    StatusCombo->OnChange = [this](TObject*) { StatusChange(); };
    OrderDateLabel = acq_controls::Label(this, "OrderDateLabel", "");
    OrderDatePicker = new TDateTimePicker(this);
    OrderDatePicker->SetName("OrderDatePicker");
    OrderDatePicker->OnChange = [this](TObject*) {
        if (!order_ || closing_) return;
        // The order date keeps its time of day; the cancel date below takes the day alone.
        order_->OrderDate = OrderDatePicker->GetDateTime();
        MarkModified();
    };
    CancelDateLabel = acq_controls::Label(this, "CancelDateLabel", "");
    CancelDatePicker = new TDateTimePicker(this);
    CancelDatePicker->SetName("CancelDatePicker");
    CancelDatePicker->SetShowCheckbox(true);
    CancelDatePicker->OnChange = [this](TObject*) {
        if (!order_ || closing_) return;
        // An unticked box means no cancel date and is stored as 0, the value CancelAllClick tests
        // for.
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
        // The index is -1 when nothing is chosen; an empty name then goes on instead of a read
        // before the start of templates_. That list must keep the same order as the combo's items.
        const int index = PrintFileComboBox->GetItemIndex();
        order_->LanguageCode = ph::TemplateLanguageOf(index < 0 ? std::string() : templates_[index]);
        MarkModified();
    };
    TotalQuantityLabelData = acq_controls::Label(this, "TotalQuantityLabelData", "0");
    {
        // The braces keep the name form local, so that each page can use it for its own layout.
        auto& form = HeaderSheet->SetFormLayout();
        auto& status = form.AddBoxRow(acq_controls::Label(this, "StatusCaption", "Status:"));
        status.Add(StatusCombo);
        // A weight of 1 lets the label take the rest of the row; rows of narrow controls end in a
        // stretch instead, so that these stay at the left.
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
        // billTo_ lists the ids in the order of the combo's items. Selected has to be set first,
        // because SelectedId reads it. The billing method, ship-to and shipping method handlers
        // work in the same way.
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
        // The index itself is stored as the method, so the order of the combo's items is part of
        // the data: an item put in the middle would change the meaning of stored orders.
        order_->TransmissionMethod = TransMethCombo->GetItemIndex();
        // An EDIFACT method turns off the automatic processing and both "Proceed" choices. Without
        // it, receipts still stay off for the process codes 3 and 4, and invoices in the customer
        // database. So code 3 with another method leaves receipts off, but invoices on outside the
        // customer database.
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
        // The index goes into the choices before the id is read from them, as with the other
        // lists.
        accounts_.Choices.Selected = CustomerAcctCombo->GetItemIndex();
        order_->CustomerAccountId = accounts_.Choices.SelectedId();
        // -1 means no account. If the vendor needs one, the user is told and no amounts are worked
        // out; otherwise the vendor's discount takes the place of the account's charges.
        if (order_->CustomerAccountId == -1) {
            if (ph::VendorNeedsCustomerAccount(order_->GetVendorRecord()))
                MessageDlg(GetFormMessage(this, SelectCustomerAccount), TMsgDlgType::mtInformation, mbOK);
            else
                ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
        } else if (order_->LineCount() > 0) {
            // The total may come back empty, and the caption then keeps the old sum. An order
            // without lines has nothing to charge and skips this step.
            if (const auto total = ph::ApplyCustomerAccountCharges(*order_, mode_, FindFundAccount()))
                TotalCurrencyLabel->SetCaption(Money(*total, Trimmed(order_->CurrencyCode)));
        }
        MarkModified();
        // The discounts and fees of the lines may have changed in any of these branches, so the
        // grid is rebuilt; RefreshGrid keeps the chosen row.
        RefreshGrid();
    };
    {
        // In each row the combo and its label have the same weight, so they share the width
        // equally.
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
        // Here the id hangs on the combo's item as its object, not in a separate list. With
        // nothing chosen the index is -1, and so is the stored id. The payment method below
        // follows the same rule.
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
    // The line commands act on the focused row as a whole, so the row is selected and not a single
    // cell.
    LineItemsTree->SetRowSelect(true);
    LineItemsTree->SetMinSize(640, 200);
    // The position of a column is its number. The table in OnGetText and the cases in SortByColumn
    // rely on it too, so a column added or moved here must be changed in all three places.
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{
             {"Number", 60}, {"CR", 30}, {"Vendor Title ID", 100}, {"Status", 90}, {"Title", 200}, {"Volume", 60},
             {"Price", 80}, {"Qty.", 40}, {"Total", 80}, {"Discount", 70}, {"Fee", 70}})
        LineItemsTree->AddColumn(caption, width);
    // The nodes hold no text; the tree asks for it when it needs a cell. The text therefore comes
    // from the line as it is at that moment.
    LineItemsTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        static constexpr int kFieldOfColumn[] = {gfNumber, gfCredits,  gfVendorTitleId, gfStatus,
                                                 gfTitle,  gfVolume,   gfPrice,         gfQuantity,
                                                 gfTotal,  gfDiscount, gfFee};
        const TXarAcqzPODetail* line = LineOfNode(node);
        // Column 6 becomes gfPrice, for example. The range is tested before the table is read, and
        // a node without a line gives an empty cell.
        text = line && column >= 0 && column < 11 ? CellText(*line, kFieldOfColumn[column]) : std::string();
    };
    LineItemsTree->OnHeaderClick = [this](TObject*, int column) { SortByColumn(column); };
    LineItemsTree->OnDblClick = [this](TObject*) {
        // On an empty grid a double click inserts the first line. With rows but none focused it
        // does nothing, so no message about a missing choice appears.
        if (rows_.empty())
            InsertItemClick();
        else if (LineItemsTree->GetFocusedNode())
            EditItemClick();
    };
    // The copy and reminder buttons depend on the focused line, so each move of the focus sets
    // them again.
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
    // Hidden at the start; UpdateLineButtons enables this button only once it has been made
    // visible.
    CopyItemBtn->SetVisible(false);
    CopyItemBtn->OnClick = [this](TObject*) { CopyItemClick(); };
    CancelAllBtn = acq_controls::Button(this, "CancelAllBtn", "Cancel All");
    CancelAllBtn->SetVisible(false);
    CancelAllBtn->OnClick = [this](TObject*) { CancelAllClick(); };
    ItemReminderBtn = acq_controls::Button(this, "ItemReminderBtn", "Item &Reminder");
    ItemReminderBtn->OnClick = [this](TObject*) {
        TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
        // The focus can be gone by the time of the click, so the line is looked up and tested
        // again here.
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
        // The tree takes the free height of the group, and the buttons stand in one row below it.
        auto& column = LineItemsGroup->SetColumnLayout();
        column.Add(LineItemsTree, 1);
        auto& row = column.AddRow();
        // The order of this list is the order of the buttons from left to right.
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
        // No single line is meant here, so -1 goes in the place of the line number that the item's
        // own button passes.
        GetOrderWindowLinks().ShowReminders(GetConnection(), order_->OrderId, -1);
    };
    CopyOrderBtn = acq_controls::Button(this, "CopyOrderBtn", "Copy");
    CopyOrderBtn->OnClick = [this](TObject*) {
        // Read before CancelBtnClick, which can end in closing this window.
        const std::string number = GetOrderNumber();
        CancelBtnClick();
        GetOrderWindowLinks().OpenCopyRequest(GetConnection(), number);
    };
    RushOrderCheck = new TCheckBox(this);
    RushOrderCheck->SetName("RushOrderCheck");
    RushOrderCheck->SetCaption("Rush Order");
    RushOrderCheck->OnClick = [this](TObject*) {
        // The guard keeps a click that comes before an order is opened, or during closing, from
        // reaching order_.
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
        // The numbers are row and column: three rows, with exit, repeat and receipts on the left
        // and invoices, transmit and continue on the right.
        auto& grid = SavingRadioGroup->SetGridLayout();
        grid.Add(ExitRadio, 0, 0);
        grid.Add(RepeatRadio, 1, 0);
        grid.Add(ReceiptsRadio, 2, 0);
        grid.Add(InvoicesRadio, 0, 1);
        grid.Add(TransmitRadio, 1, 1);
        grid.Add(ContinueRadio, 2, 1);
    }
    OKBtn = acq_controls::Button(this, "OKBtn", "&OK");
    // As the default button it also answers the Enter key.
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel");
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };

    // The messages are components with names. The handlers ask GetFormMessage for the text to show
    // and do not use these literals themselves, so the objects must exist before the first handler
    // or cell needs one; BibDeleted, for instance, is used while the grid is painted.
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
    // These two are the captions of NotesBtn, not messages; the star tells that notes are there.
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

    // The form stacks its parts from top to bottom: header fields, pages, grid, buttons and saving
    // choices.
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
        // The memo starts in column 1 of row 3 and covers one row and three columns. Column 3,
        // which also holds the vendor's name, takes the spare width.
        top.Add(DescriptionMemo, 3, 1, 1, 3);
        top.SetColumnStretch(3, 1);
    }
    column.Add(OrderViewPage);
    // Only this group has a weight in the column, so a taller window gives its extra height to the
    // order lines.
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
    // Makes one entry and returns it for callers that need it later, as the record entry does. The
    // action is copied into the handler, because the parameter is gone by the time of the click.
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
        // The menu can be opened before there is an order, so the vendor is read only after this
        // test.
        if (order_) GetOrderWindowLinks().OpenVendor(GetConnection(), std::to_string(order_->VendorId));
    });
    addItem("SearchAcquisitionsMenuItem", "Search Acquisitions",
            [this] { GetOrderWindowLinks().SearchAcquisitions(GetConnection()); });
    // Asked each time the menu opens, since the focused line may have changed. A negative id means
    // that there is no record to show, while 0 still counts as one. The entry in the main menu
    // does the same when its parent is opened.
    OrderPopupMenu->OnPopup = [this](TObject*) { BibRecordMenuItem->SetEnabled(BibliographicRecordId() >= 0); };
    SetPopupMenu(OrderPopupMenu);
    // The main window's "Order" while this window is active: one order
    // window's menu at a time.
    OrderMainMenu = new TMainMenu(this);
    OrderMainMenu->SetName("OrderMainMenu");
    OrderMainMenuItem = new TMenuItem(this);
    OrderMainMenuItem->SetName("OrderMainMenuItem");
    OrderMainMenuItem->SetCaption("&Order");
    // The group index gives the item its place among the main window's own items when the menus
    // are merged.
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
    // Runs each time this window becomes the active one.
    OnActivate = [this](TObject*) {
        TForm* main = Application().GetMainForm();
        // Without a main window, without a menu in it, or when this form is itself the main
        // window, there is nothing to merge into.
        if (!main || main == this || !main->GetMenu()) return;
        // The other order windows take their menus out before this one goes in; otherwise the main
        // menu could show "Order" twice. Forms of another class give null in the cast and are
        // passed over.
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
            // The id is reset before the text is cleared: OnChange stores the text only while the
            // id is below 1, so the other way round the record's description would stay in the
            // order. The typed key then lands in an empty memo.
            order_->DescriptionBibId = -1;
            DescriptionMemo->SetText("");
        }
    };

    // Read once per window, after the controls exist, because the next step already switches one
    // of them. The transmission handler uses the same member to keep invoices off later.
    customerDatabase_ = TQelDatabaseFlag::IsSet();
    if (customerDatabase_) InvoicesRadio->SetEnabled(false);
    OrderViewPage->SetActivePage(HeaderSheet);

    // For an order being edited the query can run twice. The first time it refuses and starts
    // Cancel; a close through CloseNow then comes back with pmClosing and passes. Without that
    // mode the query and Cancel would keep calling each other. A view with limited update also
    // goes through Cancel, as it may hold changes.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        // Only a window with nothing left to ask closes at once; any other
        // close runs Cancel, which closes it in its turn.
        canClose = mode_ == pmClosing || (mode_ == pmViewOrder && !limitedUpdate_);
        if (!canClose) CancelBtnClick();
    };
    // A closed order window is gone: nothing may add a line to an order
    // nobody sees. Its line window has it disabled while open and the claims
    // window is modal, so neither is left behind.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

}  // namespace halvex
