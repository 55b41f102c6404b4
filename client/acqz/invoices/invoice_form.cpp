/*
 * Runs the window in which an invoice is added, viewed, updated or deleted, with its order lines,
 * fees, taxes, notes and discounts. Open copies a request into a new window and calls ShowInvoice,
 * which loads the reference lists, sets up the controls for the mode and adds the lines of an
 * order passed along. The record in Invoice holds the data; DisplayedLines points at the lines of
 * it that the list shows. Handlers and dialogs change the record, Amounts() makes a calculator
 * over it, and RefreshLines and ShowTotals bring the result to the screen. Loading marks controls
 * being filled by code.
 */
#include "client/acqz/invoices/invoice_form.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_payment_methods.h"
#include "client/acqz/invoices/invoice_fee_forms.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_taxes_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/string_tree_util.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// The prefix under which UnitText looks up this window's texts; EditClick also puts it in front of
// an error text.
constexpr const char* kInvoiceFormUnit = "TAcqzInvoiceForm";
constexpr int32_t kInvFormStatusesNumber = 10015;
constexpr int kInvoiceMenuGroup = 23;
// Has to equal the number of columns added to LineItemTree in BuildControls, 0 to 11; SortByColumn
// ignores a click beyond it.
constexpr int kLineColumns = 12;

// The drop-down list style lets the user pick a listed entry but not type one. An item index of -1
// therefore means that nothing is picked, and the handlers have to test for it before they read an
// item.
TComboBox* InvFormCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TOvelCurrencyLabel* InvFormMoney(TComponent* owner, const char* name)
{
    auto* label = new TOvelCurrencyLabel(owner);
    label->SetName(name);
    label->SetController(GetSharedCurrencyController());
    label->SetDisplayZero(true);
    return label;
}

// Turns a decimal into the whole number of ten-thousandths that the currency controls and the
// formatter take: 2.75 becomes 27500. The way back is TDecimalAmount{value, 4}, as the freight
// field does it.
TCurrencyAmount InvFormFixed(const TDecimalAmount& value) { return value.Rescaled(4).Digits; }

void InvFormShowAmount(TOvelCurrencyLabel* label, const TDecimalAmount& value, const std::string& currency)
{
    label->SetCurrencyCode(currency);
    label->SetValue(InvFormFixed(value));
}

// A missing amount counts as zero, so callers can pass optional parts of the record without
// testing them first. The two helpers below do the same for a missing fee or tax list.
TDecimalAmount InvFormValue(const TCurrencyUnit* amount) { return amount ? amount->GetValue() : TDecimalAmount{}; }

TDecimalAmount InvFormFees(TXarAcqzFeeList* fees) { return fees ? fees->GetTotal().GetValue() : TDecimalAmount{}; }

TDecimalAmount InvFormTaxes(const TXarAcqzTaxList* taxes)
{
    // Both the list and its total may be null; the inner call covers the second case.
    return taxes ? InvFormValue(taxes->GetTotal().get()) : TDecimalAmount{};
}

void InvFormInform(const std::string& text, TMsgDlgType type = TMsgDlgType::mtInformation)
{
    MessageDlg(text, type, mbOK);
}

// The three helpers give a negative, zero or positive result, which SortByColumn needs to turn the
// order round for a descending sort. Integers are compared rather than subtracted, so far-apart
// values cannot overflow.
int InvFormCompareValues(const TDecimalAmount& a, const TDecimalAmount& b) { return a < b ? -1 : b < a ? 1 : 0; }
int InvFormCompareInts(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }
int InvFormCompareTexts(const std::string& a, const std::string& b) { return a < b ? -1 : b < a ? 1 : 0; }

// A fee list or the taxes dialog, modal, on the window's connection; read
// only in view mode.
template <class TDialog, class TLoad, class TApply>
void RunInvoiceListDialog(THalvexForm& owner, bool readOnly, TLoad load, TApply apply)
{
    auto* dialog = Create<TDialog>(&owner);
    dialog->SetConnection(owner.GetConnection());
    load(*dialog);
    if (readOnly) dialog->SetEditable(false);
    // The changes are taken over on OK alone, and before the dialog is freed, because the callers'
    // apply functions read the copy of the list that the dialog holds.
    if (dialog->ShowModal() == mrOk) apply(*dialog);
    TComponent::Free(dialog);
}

// True for the notes' own list or for a filled family list. A notes object may exist with both
// empty, so testing the pointer alone would not do.
bool InvFormHasNotes(const TXarAcqzAttachedNotes* notes)
{
    return notes && (notes->GetNotes().GetCount() > 0 || (notes->GetFamilyNotes() && notes->GetFamilyNotes()->GetCount() > 0));
}

}  // namespace

// Looks a text up by its short key and falls back to the English one. A lookup that finds nothing
// can hand back an empty text, the short key or the full message key, and none of these may reach
// the screen.
std::string TAcqzInvoiceForm::UnitText(const char* key, const char* english)
{
    const std::string text = GetUnitMessage(kInvoiceFormUnit, key);
    return text.empty() || text == key || text == GetUnitMessageKey(kInvoiceFormUnit, key) ? english : text;
}

TAcqzInvoiceForm::TAcqzInvoiceForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzInvoiceForm");
    SetCaption("Invoice");
    // Has to come before the rest of the constructor, which already uses VoucherSheet.
    BuildControls();
    const auto message = [this](const char* name, const char* text) { return new TMessageString(this, name, text); };
    NotesAttachedCaption = message("NotesAttachedCaption", "Invoice Notes*");
    LineNotesAttachedCaption = message("LineNotesAttachedCaption", "Line Notes*");
    NoLineNotesAttachedCaption = message("NoLineNotesAttachedCaption", "Line Notes");
    NoNotesAttachedCaption = message("NoNotesAttachedCaption", "Invoice Notes");
    InvalidDiscount = message("InvalidDiscount", kInvoiceDiscountExceedsCost);
    Prompt = message("Prompt", "Duplicate Invoice ID, Please enter a new one:");
    QueryCaption = message("QueryCaption", "Invoice ID Request");
    InvoiceNameTooLong = message("InvoiceNameTooLong", "Invoice name must be less than 35 characters in length.");
    NoInvoice = message("NoInvoice", "Please enter an invoice number.");
    ConfirmReceiptDeleteLineItem = message("ConfirmReceiptDeleteLineItem", "Delete corresponding Receipt?");
    POInvoiced = message("POInvoiced", "Order number already invoiced or order has not been received.");
    AddInvoice = message("AddInvoice", "Add Invoice Request");
    DeleteInvoice = message("DeleteInvoice", "Delete Invoice Request");
    ViewInvoice = message("ViewInvoice", "View Invoice Request");
    UpdateInvoice = message("UpdateInvoice", "Update Invoice Request");
    POHeaderNote = message("POHeaderNote", "PO priority header notes attached");
    POLineNote = message("POLineNote", "PO priority line notes attached");
    AddSupplementalInvoice = message("AddSupplementalInvoice", "Add Supplemental Invoice");
    UpdateSupplementalInvoice = message("UpdateSupplementalInvoice", "Update Supplemental Invoice");
    DeleteSupplementalInvoice = message("DeleteSupplementalInvoice", "Delete Supplemental Invoice");
    ViewSupplementalInvoice = message("ViewSupplementalInvoice", "View Supplemental Invoice");
    SupplementalInfo = message("SupplementalInfo", "Supplemental Invoice Information");
    BibDeleted = message("BibDeleted", "Deleted Bib");
    InvalidStatus = message("InvalidStatus", "This status cannot be applied here.");
    CannotUpdateDraft = message("CannotUpdateDraft", "Cannot Update Draft: Do you want to continue?");
    InvalidInvoiceType = message("InvalidInvoiceType", "Only serial orders can be invoiced by issue.");
    NoIssues = message("NoIssues", "No issues have been checked in for this line.");
    AddCopies = message("AddCopies", "Please add issue copies to invoice.");
    InvalidAccessionNumber = message("InvalidAccessionNumber", "Please enter a valid accession number.");
    SelectPaymentSAP = message("SelectPaymentSAP", "Please select a payment SAP.");
    AddFreightInvoice = message("AddFreightInvoice", "Add Freight Invoice");

    // A first value only: ShowInvoice reads the flag again through the window's own connection
    // once it has one.
    CustomerMode = TQelDatabaseFlag::IsSet();
    VoucherSheet->SetTabVisible(false);
    // An added, finished or plainly viewed invoice closes at once. An update, and a draft opened
    // for update but shown read only, first goes through Release while the close is refused;
    // closing_ then lets a later close pass.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = Mode == kAdd || Mode == kFinished || (Mode == kView && !DraftViewOnly) || closing_;
        if (!canClose) Release();
    };
    // Open makes the window with the application as its owner, so closing has to free it;
    // otherwise closed windows would pile up until the program ends.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzInvoiceForm::~TAcqzInvoiceForm() = default;

// Runs from the constructor, when there is no invoice yet. Handlers that write to the record
// therefore test Invoice first, and those that code can set off while filling the controls test
// Loading too.
void TAcqzInvoiceForm::BuildControls()
{
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PrimarySheet = new TTabSheet(this);
    PrimarySheet->SetName("PrimarySheet");
    PrimarySheet->SetCaption("Primary Invoice Information");
    PrimarySheet->SetPageControl(PageControl);
    VoucherSheet = new TTabSheet(this);
    VoucherSheet->SetName("VoucherSheet");
    VoucherSheet->SetCaption("Voucher Information");
    VoucherSheet->SetPageControl(PageControl);

    InvoiceEdit = new TEdit(this);
    InvoiceEdit->SetName("InvoiceEdit");
    VendorLabel = acq_controls::Label(this, "VendorLabel", "");
    StatusValueCombo = InvFormCombo(this, "StatusValueCombo");
    StatusValueCombo->OnChange = [this](TObject*) { StatusChange(); };
    PayMethCombo = InvFormCombo(this, "PayMethCombo");
    PayMethCombo->OnChange = [this](TObject*) {
        const int index = PayMethCombo->GetItemIndex();
        if (!Invoice || index < 0) return;
        // The entries carry their ids as attached objects: ObjectId reads the id back, and
        // IdObject, used where an entry is looked up, goes the other way.
        Invoice->PaymentMethodId = ObjectId(PayMethCombo->GetItems().GetObject(index));
        HeaderChanged = true;
    };
    InvoiceDateTimePicker = new TDateTimePicker(this);
    InvoiceDateTimePicker->SetName("InvoiceDateTimePicker");
    InvoiceDateTimePicker->OnChange = [this](TObject*) {
        if (!Invoice || Loading) return;
        Invoice->InvoiceDate = InvoiceDateTimePicker->GetDate();
        // Only an unchanged record moves to changed. A new invoice is marked added and has to stay
        // so, or it would no longer count as new. The same test guards the other places that mark
        // the record or a line.
        if (Invoice->RecordState == kInvoiceLineUnchanged) Invoice->RecordState = kInvoiceLineChanged;
    };
    CurrencyCombo = InvFormCombo(this, "CurrencyCombo");
    CurrencyCombo->OnChange = [this](TObject*) {
        const int index = CurrencyCombo->GetItemIndex();
        // SetCurrency sets this combo itself under Loading; without the test that would start a
        // second conversion.
        if (!Invoice || Loading || index < 0) return;
        SetCurrency(CurrencyCombo->GetItems()[index]);
    };
    InvoiceSAPLabel = acq_controls::Label(this, "InvoiceSAPLabel", "Invoice SAP:");
    InvoiceSAPCombo = InvFormCombo(this, "InvoiceSAPCombo");
    InvoiceSAPCombo->OnChange = [this](TObject*) {
        if (!Invoice) return;
        const int index = InvoiceSAPCombo->GetItemIndex();
        if (index < 0) {
            // -1 stands for no code; ShowHeader meets the same value in a loaded invoice and puts
            // the default in its place.
            Invoice->InvoiceSAPCode = -1;
            return;
        }
        Invoice->InvoiceSAPCode = ObjectId(InvoiceSAPCombo->GetItems().GetObject(index));
        HeaderChanged = true;
    };
    VendorDiscountEdit = new TEdit(this);
    VendorDiscountEdit->SetName("VendorDiscountEdit");
    // Shows the percentage of the vendor record, which ShowInvoice fills in; it is not for entry
    // here, so Tab skips it as well.
    VendorDiscountEdit->SetReadOnly(true);
    VendorDiscountEdit->SetTabStop(false);
    FreightCostLabel = acq_controls::Label(this, "FreightCostLabel", "Freight Cost to Distribute");
    FreightCost = new TOvelCurrencyEdit(this);
    FreightCost->SetName("FreightCost");
    FreightCost->SetController(GetSharedCurrencyController());
    // Works when the field is left rather than on each key, so that a half-typed amount is not
    // spread over the lines. The field is hidden in view mode, and then nothing happens.
    FreightCost->OnExit = [this](TObject*) {
        if (!Invoice || FreightInvoice != 1 || !FreightCost->GetVisible()) return;
        // The field holds ten-thousandths: 125000 stands for 12.5.
        TDecimalAmount cost{FreightCost->GetValue(), 4};
        // A cost that is turned down goes back to 0 in the field. The lines and totals are drawn
        // again in both cases, since either may have moved.
        if (!Amounts().ChangeFreightCost(cost)) FreightCost->SetValue(0);
        RefreshLines();
        ShowTotals();
    };
    LineTotalAmountLabel = InvFormMoney(this, "LineTotalAmountLabel");
    InvoiceDiscountAmountLabel = InvFormMoney(this, "InvoiceDiscountAmountLabel");
    InvoiceFeeAmountLabel = InvFormMoney(this, "InvoiceFeeAmountLabel");
    TotalTaxCaption = acq_controls::Label(this, "TotalTaxCaption", "Invoice Tax Total:");
    TotalTaxAmountLabel = InvFormMoney(this, "TotalTaxAmountLabel");
    TotalAmountLabel = InvFormMoney(this, "TotalAmountLabel");
    AutoPaymentCheckBox = new TCheckBox(this);
    AutoPaymentCheckBox->SetName("AutoPaymentCheckBox");
    AutoPaymentCheckBox->SetCaption("Auto Payment");
    // Off until AutoPaymentEnablement finds a status and an invoice that allow it.
    AutoPaymentCheckBox->SetEnabled(false);
    // The voucher tab is hidden first and then shown again only in customer mode, with the box
    // ticked and the user permitted, so unticking the box needs no branch of its own.
    AutoPaymentCheckBox->OnClick = [this](TObject*) {
        AutoPayment = AutoPaymentCheckBox->GetChecked();
        VoucherSheet->SetTabVisible(false);
        if (CustomerMode && AutoPayment) ShowControlIfPermitted(VoucherSheet);
    };
    AccessionNumberEdit = new TEdit(this);
    AccessionNumberEdit->SetName("AccessionNumberEdit");
    AccessionNumberEdit->SetMaxLength(9);
    PaymentSAPCombo = InvFormCombo(this, "PaymentSAPCombo");
    PaymentSAPCombo->SetEnabled(false);
    PaymentSAPCombo->OnChange = [this](TObject*) {
        const int index = PaymentSAPCombo->GetItemIndex();
        PaymentSapId = index < 0 ? -1 : ObjectId(PaymentSAPCombo->GetItems().GetObject(index));
    };
    {
        auto& form = PrimarySheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "InvoiceCaption", "Invoice:"), InvoiceEdit);
        form.AddRow(acq_controls::Label(this, "VendorCaption", "Vendor:"), VendorLabel);
        form.AddRow(acq_controls::Label(this, "StatusCaption", "Status:"), StatusValueCombo);
        form.AddRow(acq_controls::Label(this, "PayMethCaption", "Method of Payment:"), PayMethCombo);
        form.AddRow(acq_controls::Label(this, "DateCaption", "Invoice Date:"), InvoiceDateTimePicker);
        form.AddRow(acq_controls::Label(this, "CurrencyCaption", "Currency Type:"), CurrencyCombo);
        form.AddRow(InvoiceSAPLabel, InvoiceSAPCombo);
        form.AddRow(acq_controls::Label(this, "VendorDiscountCaption", "Vendor Discount Percent:"), VendorDiscountEdit);
        form.AddRow(FreightCostLabel, FreightCost);
        form.AddRow(AutoPaymentCheckBox);
    }
    {
        auto& form = VoucherSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "AccessionCaption", "Accession Number:"), AccessionNumberEdit);
        form.AddRow(acq_controls::Label(this, "PaymentSAPCaption", "Payment SAP:"), PaymentSAPCombo);
    }

    LineGroup = new TGroupBox(this);
    LineGroup->SetName("LineGroup");
    LineGroup->SetCaption("Invoice Order Line Information");
    LineItemTree = new TStringTree(this);
    LineItemTree->SetName("LineItemTree");
    LineItemTree->SetRowSelect(true);
    LineItemTree->SetMultiSelect(true);
    LineItemTree->SetMinSize(720, 160);
    // The order of these pairs is the column number that CellText and SortByColumn switch on and
    // that TaxAndSapVisibility uses for Title (3) and TaxTotal (10). A column put in the middle
    // shifts them all.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Order", 70}, {"Notes", 40}, {"Vendor Title ID", 100}, {"Title", 160}, {"Price", 70},
             {"Quantity", 55}, {"Total", 70}, {"Status", 80}, {"Discount", 65}, {"FeeTotal", 65},
             {"TaxTotal", 65}, {"Accounts", 100}})
        LineItemTree->AddColumn(caption, width);
    // The tree stores no texts; it asks for each cell, and the node's index is the place in
    // DisplayedLines. The range test matters because the two can differ for a while: DeleteClick
    // takes a line out and opens a message box before the tree is rebuilt, so with three lines the
    // node with index 2 would read past the remaining two.
    LineItemTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int index = node ? node->Index() : -1;
        text = index >= 0 && index < static_cast<int>(DisplayedLines.size())
                   ? CellText(*DisplayedLines[static_cast<size_t>(index)], column)
                   : std::string();
    };
    LineItemTree->OnHeaderClick = [this](TObject*, int column) { SortByColumn(column); };
    LineItemTree->OnDblClick = [this](TObject*) { EditClick(); };
    LineItemTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == ' ' && SelectedLine()) {
            // The key is used up before the dialog opens, so the tree does not act on the space as
            // well.
            key = 0;
            EditClick();
        }
    };
    // Keeps the focused row selected when the keyboard moves the focus, because SelectedLine looks
    // at the selection before the focus.
    LineItemTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        if (node && !LineItemTree->GetSelected(node)) LineItemTree->SetSelected(node, true);
    };
    // Entering the list by Tab puts the focus on the first row if there is none, so that the arrow
    // keys and the space bar have a row to work on.
    LineItemTree->OnEnter = [this](TObject*) {
        if (!LineItemTree->GetFocusedNode()) TStringTreeUtil::FocusFirstNode(*LineItemTree);
    };

    OrderAddBtn = acq_controls::Button(this, "OrderAddBtn", "&Insert");
    OrderAddBtn->OnClick = [this](TObject*) { InsertClick(); };
    OrderEditBtn = acq_controls::Button(this, "OrderEditBtn", "Edit");
    OrderEditBtn->OnClick = [this](TObject*) { EditClick(); };
    OrderDeleteBtn = acq_controls::Button(this, "OrderDeleteBtn", "Delete");
    OrderDeleteBtn->OnClick = [this](TObject*) { DeleteClick(); };
    LineFeesBtn = acq_controls::Button(this, "LineFeesBtn", "Line Fees");
    // The flag picks the scope: true for the selected line, false for the whole invoice. The tax
    // buttons use it in the same way.
    LineFeesBtn->OnClick = [this](TObject*) { FeesClick(true); };
    LineNotesBtn = acq_controls::Button(this, "LineNotesBtn", "Line Notes");
    LineNotesBtn->OnClick = [this](TObject*) { LineNotesClick(); };
    LineTaxesButton = acq_controls::Button(this, "LineTaxesButton", "Line Taxes");
    LineTaxesButton->OnClick = [this](TObject*) { TaxesClick(true); };
    InvFeesBtn = acq_controls::Button(this, "InvFeesBtn", "Invoice Fees");
    InvFeesBtn->OnClick = [this](TObject*) { FeesClick(false); };
    InvNotesBtn = acq_controls::Button(this, "InvNotesBtn", "Invoice Notes");
    InvNotesBtn->OnClick = [this](TObject*) { InvoiceNotesClick(); };
    InvoiceTaxesButton = acq_controls::Button(this, "InvoiceTaxesButton", "Invoice Taxes");
    InvoiceTaxesButton->OnClick = [this](TObject*) { TaxesClick(false); };
    InvoiceDiscountBtn = acq_controls::Button(this, "InvoiceDiscountBtn", "Invoice Discount");
    InvoiceDiscountBtn->OnClick = [this](TObject*) { DiscountClick(); };
    ReceiptReportButton = acq_controls::Button(this, "ReceiptReportButton", "Receipt Report");
    ReceiptReportButton->OnClick = [this](TObject*) { ReceiptReportClick(); };
    PrintButton = acq_controls::Button(this, "PrintButton", "Print");
    PrintButton->OnClick = [this](TObject*) { PrintClick(); };
    {
        auto& column = LineGroup->SetColumnLayout();
        column.Add(LineItemTree, 1);
        auto& lineRow = column.AddRow();
        for (TButton* button : {OrderAddBtn, OrderEditBtn, OrderDeleteBtn, LineFeesBtn, LineNotesBtn, LineTaxesButton})
            lineRow.Add(button);
        lineRow.AddStretch();
        auto& invoiceRow = column.AddRow();
        for (TButton* button : {InvFeesBtn, InvNotesBtn, InvoiceTaxesButton, InvoiceDiscountBtn, ReceiptReportButton,
                                PrintButton})
            invoiceRow.Add(button);
        invoiceRow.AddStretch();
    }

    WhenSavingGroup = new TGroupBox(this);
    WhenSavingGroup->SetName("WhenSavingGroup");
    WhenSavingGroup->SetCaption("When Saving ...");
    const auto radio = [this](const char* name, const char* caption) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        return button;
    };
    ExitRadioButton = radio("ExitRadioButton", "Exit This Window");
    RepeatRadioButton = radio("RepeatRadioButton", "Repeat This Function");
    PayRadioButton = radio("PayRadioButton", "Immediately Proceed to Payments");
    // Holds until ReadSaveChoice puts in the stored choice.
    ExitRadioButton->SetChecked(true);
    {
        auto& column = WhenSavingGroup->SetColumnLayout();
        for (TRadioButton* button : {ExitRadioButton, RepeatRadioButton, PayRadioButton}) column.Add(button);
    }
    OKBtn = acq_controls::Button(this, "OKBtn", "OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    // Goes through Close rather than freeing the window, so that OnCloseQuery can release the
    // invoice first.
    CancelBtn->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(PageControl, 1);
    auto& totals = top.AddForm();
    totals.AddRow(acq_controls::Label(this, "LineTotalCaption", "Line Total:"), LineTotalAmountLabel);
    totals.AddRow(acq_controls::Label(this, "InvoiceDiscountCaption", "Invoice Discount:"), InvoiceDiscountAmountLabel);
    totals.AddRow(acq_controls::Label(this, "InvoiceFeeCaption", "Invoice Fee Total:"), InvoiceFeeAmountLabel);
    totals.AddRow(TotalTaxCaption, TotalTaxAmountLabel);
    totals.AddRow(acq_controls::Label(this, "TotalCaption", "Invoice Total:"), TotalAmountLabel);
    column.Add(LineGroup, 1);
    auto& bottom = column.AddRow();
    bottom.Add(WhenSavingGroup, 1);
    auto& okCancel = bottom.AddColumn();
    okCancel.Add(OKBtn);
    okCancel.Add(CancelBtn);

    InvoicePopupMenu = new TPopupMenu(this);
    InvoicePopupMenu->SetName("InvoicePopupMenu");
    AddWhatsThisItem(*InvoicePopupMenu, this, "WhatsThisMenuItem");
    // The function is copied into the click handler, because the argument is gone by the time the
    // item is clicked.
    const auto addItem = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        item->OnClick = [run](TObject*) { run(); };
        InvoicePopupMenu->GetItems()->Add(item);
        return item;
    };
    BibRecordPopupItem = addItem("BibRecordPopupItem", "Bibliographic Record", [this] { ShowBibliographicRecord(); });
    addItem("AccountManagementItem", "Account Management", [this] { ShowAccountManagement(); });
    addItem("SearchAcquisitionsItem", "Search Acquisitions",
            [this] { GetOrderWindowLinks().SearchAcquisitions(GetConnection()); });
    RescindApprovalItem = addItem("RescindApprovalItem", "Rescind Approval ", [this] { RescindApproval(); });
    // The items are enabled when the menu opens, since the selected line and the status can change
    // between two openings.
    InvoicePopupMenu->OnPopup = [this](TObject*) {
        BibRecordPopupItem->SetEnabled(SelectedBibId() >= 0);
        bool rescind = false;
        // Approval can be taken back only while updating an invoice whose status is of type 5, and
        // only if there is a visible draft status (type 6) to go back to. FindStatusByType signals
        // "none" by an id of -1.
        if (Mode == kUpdate && Invoice && Statuses && Statuses->FindStatus(Invoice->StatusId).StatusType == 5) {
            const TAcqzStatus& draft = Statuses->FindStatusByType(6);
            rescind = draft.Id != -1 && !draft.IsHidden;
        }
        RescindApprovalItem->SetEnabled(rescind);
    };
    SetPopupMenu(InvoicePopupMenu);
    InvoiceMainMenu = new TMainMenu(this);
    InvoiceMainMenu->SetName("InvoiceMainMenu");
    InvoiceMenuItem = new TMenuItem(this);
    InvoiceMenuItem->SetName("InvoiceMenuItem");
    InvoiceMenuItem->SetCaption("Invoice");
    InvoiceMenuItem->SetGroupIndex(kInvoiceMenuGroup);
    InvoiceMainMenu->GetItems()->Add(InvoiceMenuItem);
    BibRecordMainItem = new TMenuItem(this);
    BibRecordMainItem->SetName("BibRecordMainItem");
    BibRecordMainItem->SetCaption("Bibliographic Record");
    BibRecordMainItem->OnClick = [this](TObject*) { ShowBibliographicRecord(); };
    InvoiceMenuItem->Add(BibRecordMainItem);
    InvoiceMenuItem->OnClick = [this](TObject*) { BibRecordMainItem->SetEnabled(SelectedBibId() >= 0); };
    // Several invoice windows can be open at once, and each has an Invoice menu of its own. The
    // one that becomes active takes the others' menus out of the main window before it merges its
    // own, so that the entry is not there twice. Without a main window, or with one that has no
    // menu, there is nothing to merge into.
    OnActivate = [this](TObject*) {
        TForm* main = Application().GetMainForm();
        if (!main || main == this || !main->GetMenu()) return;
        for (TForm* form : Screen().GetForms())
            if (auto* other = dynamic_cast<TAcqzInvoiceForm*>(form); other && other != this)
                main->GetMenu()->Unmerge(other->InvoiceMainMenu);
        main->GetMenu()->Merge(InvoiceMainMenu);
    };
}

// Relies on ShowInvoice having enabled or disabled the controls already. Where the invoice number
// is locked, as in view mode, the focus goes to the line list instead.
void TAcqzInvoiceForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (InvoiceEdit->GetEnabled()) SetActiveControl(InvoiceEdit);
    else if (LineItemTree->GetEnabled()) SetActiveControl(LineItemTree);
}

// Copies the window's present settings into AmountsState on every call, so a calculator has to be
// asked for after CurrencyCode or ByIssue has changed, not before. Invoice must not be null. The
// other fields of AmountsState, such as the vendor's discount percentage or IssueUnits, are set
// elsewhere and last from call to call.
TInvoiceAmounts TAcqzInvoiceForm::Amounts()
{
    AmountsState.CurrencyCode = CurrencyCode;
    AmountsState.CurrencyDecimals = CurrencyDecimals;
    AmountsState.InstitutionId = InstitutionId;
    AmountsState.ByIssue = ByIssue;
    AmountsState.FreightInvoice = FreightInvoice == 1;
    return TInvoiceAmounts(*Invoice, AmountsState, GetConnection());
}

IParameterSource* TAcqzInvoiceForm::GetInvoiceConnection() { return GetConnection(); }
IParameterSource* TAcqzInvoiceForm::GetInvoiceLineConnection() { return GetConnection(); }

void TAcqzInvoiceForm::ShowAccountManagement() { GetOrderWindowLinks().ShowAccountManagement(GetConnection()); }

// --- opening -----------------------------------------------------------------

TAcqzInvoiceForm* TAcqzInvoiceForm::Open(TInvoiceWindowRequest request)
{
    // Null means that no window was made. Otherwise the window comes back even when the draft
    // question has already closed it, so a returned pointer does not mean that the window is on
    // the screen.
    if (!request.Connection) return nullptr;
    auto* form = Create<TAcqzInvoiceForm>(&Application());
    form->SetConnection(request.Connection);
    int mode = request.Mode;
    // A delete runs as an update with DeleteRequested set: the record is loaded and shown in the
    // same way, while the captions change and some controls stay off.
    if (mode == kDelete) {
        form->DeleteRequested = true;
        mode = kUpdate;
    }
    form->VendorLabel->SetCaption(request.VendorLabel);
    form->VendorId = request.VendorId;
    // Only an added invoice takes its number from the request, and AddSetup reads it from this
    // field. For the other modes ShowHeader fills the field from the record.
    if (mode == kAdd) form->InvoiceEdit->SetText(request.InvoiceNumber);
    // These values have to be in place before ShowInvoice, which reads them. For an existing
    // invoice, the type and the supplemental flag are then replaced by those of the record.
    form->FreightInvoice = request.InvoiceType;
    form->Supplemental = request.Supplemental;
    form->CurrencyCode = request.CurrencyCode;
    form->VendorRecord = std::move(request.VendorRecord);
    form->LocationId = request.LocationId;
    form->ByIssue = request.ByIssue;
    form->TrailerValue = request.TrailerValue;
    // -1 asks for no single order line, so all lines of the order are kept. The invoice and the
    // order move into the window; the request holds neither afterwards.
    form->ShowInvoice(mode, std::move(request.Invoice), -1, std::move(request.PO), request.OpenContext);
    // The draft question may have closed it already.
    if (form->Mode != kFinished && !form->closing_) {
        form->Show();
        // Comes last because the notice also tells of order notes, and whether there were any is
        // known only once ShowInvoice has added the lines.
        form->ShowVendorNotes();
    }
    return form;
}

void TAcqzInvoiceForm::InstallWindowOpener()
{
    // A thin adapter: it lets code that knows only the interface open this window.
    class TProgramInvoiceWindowOpener : public IInvoiceWindowOpener {
    public:
        void OpenInvoiceWindow(TInvoiceWindowRequest request) override { TAcqzInvoiceForm::Open(std::move(request)); }
    };
    // Static because its address is handed on and used long after this function has returned.
    static TProgramInvoiceWindowOpener opener;
    SetInvoiceWindowOpener(&opener);
}

// Needs InstitutionId, which ShowInvoice sets just before. The statuses are loaded once per
// window, while the other lists are cleared and filled again on each call, so that calling
// ShowInvoice twice does not double the entries. Without a connection the settings are 0 and the
// connection's lists stay empty.
void TAcqzInvoiceForm::LoadReferenceLists()
{
    TConnection* connection = GetConnection();
    if (!Statuses) {
        Statuses = std::make_unique<TAcqzStatuses>(connection, InstitutionId, kInvFormStatusesNumber);
        StatusValueCombo->GetItems().Clear();
        // Each entry carries its TAcqzStatus as the attached object; AddSetup and StatusChange
        // cast it back, so Statuses has to live as long as the combo's entries are used.
        Statuses->ListStatuses(StatusValueCombo->GetItems());
    }
    PaymentSAPCombo->SetEnabled(false);
    TAcquisitionsParameters* parameters = connection ? &connection->GetAcquisitionsParameters() : nullptr;
    // The value 1 turns the SAP codes on; TaxAndSapVisibility shows the combo for any value but 0.
    SapEnabled = parameters ? parameters->GetMappedValue10058(InstitutionId) : 0;
    TaxesEnabled = parameters ? parameters->GetMappedValue10056(InstitutionId) : 0;
    InvoiceSAPCombo->GetItems().Clear();
    if (SapEnabled == 1 && connection) {
        InvoiceSapCodes = TAcqSAPManagerFactory::GetInvoiceSAPManager(connection)->GetInstitutionSAPCodes(InstitutionId);
        ForEach(InvoiceSapCodes->BeginIterator(), InvoiceSapCodes->EndIterator(),
                std::make_shared<TAcqSAPLoader>(InvoiceSAPCombo->GetItems()));
        // Payment codes come from a different manager than the invoice codes and are wanted in
        // customer mode alone; the combo was disabled above and stays so otherwise.
        if (CustomerMode) {
            PaymentSAPCombo->GetItems().Clear();
            const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(InstitutionId);
            ForEach(codes->BeginIterator(), codes->EndIterator(),
                    std::make_shared<TAcqSAPLoader>(PaymentSAPCombo->GetItems()));
            PaymentSAPCombo->SetEnabled(true);
        }
    }
    PayMethCombo->GetItems().Clear();
    if (connection) {
        // Kept in a member, since AddSetup and ShowHeader search it again for the default method.
        // Vendors is kept for the lookups by id and by name.
        PaymentMethods = TAcqPaymentMethodManagerFactory::GetManager(connection)->GetInstitutionPaymentMethods(
            InstitutionId);
        ForEach(PaymentMethods->BeginIterator(), PaymentMethods->EndIterator(),
                std::make_shared<TAcqPaymentMethodLoader>(PayMethCombo->GetItems()));
        Vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(InstitutionId);
    }
    // Not applied here: AddOrderLines decides from it, the origin of the request and ByIssue
    // whether only received items are taken.
    InvoiceOnlyReceived = parameters && parameters->GetMappedFlag10064(InstitutionId);
    CurrencyCombo->GetItems().Clear();
    if (TCurrencyController* controller = GetSharedCurrencyController()) {
        std::vector<std::string> codes;
        controller->GetCurrencyCodes(codes);
        for (const std::string& code : codes) CurrencyCombo->GetItems().Add(code);
    }
}

// The numbered steps depend on each other: the lists need the institution, the draft question
// needs the statuses, the mode setup needs its answer, and the header needs the currency and the
// discount percentage. The order's lines come last, when the invoice is complete. The record and
// the order are taken over from the caller.
void TAcqzInvoiceForm::ShowInvoice(int mode, TPartialPtr<TXarRecAcqzInvoice> invoice, int32_t orderLine,
                                   std::unique_ptr<TXarAcqzPOForInvoice> order, int32_t requestOrigin)
{
    // 1.
    DraftViewOnly = false;
    // A null argument leaves the present record in place; in add mode AddSetup makes a fresh one
    // anyway.
    if (invoice) Invoice = std::move(invoice);
    RequestOrigin = requestOrigin;
    Mode = mode;
    InstitutionId = VendorRecord ? VendorRecord->GetInstitutionId() : -1;
    // The customer database mode of the window's own connection.
    if (GetConnection()) CustomerMode = parameter_flags::ReadFlag(GetConnection(), 156);
    // 2, 4 to 7.
    LoadReferenceLists();
    // 3.
    TConnection* connection = GetConnection();
    // Asks only when everything here holds: customer mode, the right to edit drafts denied, a
    // status of type 6, and a user other than the one named in the invoice's HeaderText. That user
    // goes straight on to the update.
    if (Mode == kUpdate && CustomerMode && Invoice && connection && connection->PermissionDenied("acquisitions.drafts.edit") &&
        Statuses->FindStatus(Invoice->StatusId).StatusType == 6 && connection->GetUserID() != Invoice->HeaderText) {
        DraftViewOnly = true;
        // Yes turns the update into a view. DraftViewOnly stays set, which is how OnCloseQuery
        // knows that this view still has to be released.
        if (MessageDlg(GetFormMessage(this, CannotUpdateDraft), TMsgDlgType::mtInformation, mbYesNo) == mrYes) {
            Mode = kView;
        } else {
            // Released; the window goes once the answer is in.
            Release();
            closing_ = true;
        }
    }
    // 8.
    if (Mode == kAdd) {
        AddSetup();
    } else if (Invoice) {
        // The record decides from here on, whatever the request said; the captions and the freight
        // field follow these two values.
        Supplemental = Invoice->Supplemental != 0;
        FreightInvoice = Invoice->InvoiceType;
        if (Mode == kView) ViewSetup();
        else UpdateSetup();
    }
    // Reached without an invoice when a view or update was asked for and no record came with it.
    // The rest of the steps read the record, so they are skipped.
    if (!Invoice) return;
    // 9.
    AmountsState.VendorDiscountPercent = VendorRecord ? VendorRecord->GetInvoiceDiscount() : TDecimalAmount{};
    VendorDiscountEdit->SetText(AmountsState.VendorDiscountPercent.ToString());
    // The invoice only borrows the vendor record; the window owns it and has to keep it as long as
    // the invoice.
    Invoice->VendorRecord = VendorRecord.get();
    // 10.
    LanguageChanged();
    // 11, 12.
    if (Mode != kAdd && Mode != kFinished) CurrencyCode = Invoice->GetTotal().GetCurrencyCode();
    // The currency is found in steps: the total of an existing invoice or the request of a new
    // one, then the controller's default, then US dollars. After this the code is not empty, and
    // the conversions and labels rely on that.
    if (CurrencyCode.empty())
        if (TCurrencyController* controller = GetSharedCurrencyController())
            CurrencyCode = controller->GetDefaultCurrency();
    if (CurrencyCode.empty()) CurrencyCode = "USD";
    CurrencyCombo->SetItemIndex(CurrencyCombo->GetItems().IndexOf(CurrencyCode));
    // Two decimals unless the controller knows a format for the currency that says otherwise.
    CurrencyDecimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(CurrencyCode))
            CurrencyDecimals = format->GetDecimalDigits();
    // 13.
    ReadSaveChoice();
    // 14.
    ShowHeader();
    // 15, 16.
    TaxAndSapVisibility();
    ReceiptReportButton->SetVisible(!Supplemental);
    // 17.
    if (order && order->Lines) {
        if (order->Lines->GetCount() > 1 && orderLine != -1)
            for (int i = order->Lines->GetCount() - 1; i >= 0; --i)
                if (order->Lines->GetLine(i).POLineNumber != orderLine) order->Lines->DeleteLine(i);
        AddOrderLines(*order, Supplemental);
    }
}

void TAcqzInvoiceForm::AddSetup()
{
    // Stays set to the end of the method, so that filling the controls does not count as user
    // input.
    Loading = true;
    InvoiceDateTimePicker->SetEnabled(true);
    InvoiceDateTimePicker->SetDate(Date());
    for (TControl* control : std::initializer_list<TControl*>{CurrencyCombo, OrderAddBtn, OrderDeleteBtn, OrderEditBtn,
                                                              PayRadioButton})
        control->SetEnabled(true);
    // The line buttons wait for a line; ProcessNewLines turns them on.
    for (TControl* control : std::initializer_list<TControl*>{LineFeesBtn, LineNotesBtn, LineTaxesButton})
        control->SetEnabled(false);
    // Status: the default, else the first listed one that may be applied.
    TStrings& statuses = StatusValueCombo->GetItems();
    // The default status may be missing from the list, which gives -1. Then the first entry is
    // taken, or the second if the first is of type 8, because StatusChange refuses that type. With
    // a lone type 8 entry the first one stays.
    int index = statuses.IndexOf(Statuses->GetDefaultStatus().Name);
    if (index < 0 && statuses.GetCount() > 0) {
        index = 0;
        const auto* first = dynamic_cast<const TAcqzStatus*>(statuses.GetObject(0));
        if (first && first->StatusType == 8 && statuses.GetCount() > 1) index = 1;
    }
    StatusValueCombo->SetItemIndex(index);
    // Null when the list is empty; the new invoice then gets a status id of -1.
    const auto* status = index >= 0 ? dynamic_cast<const TAcqzStatus*>(statuses.GetObject(index)) : nullptr;
    for (TXarAcqzInvoiceLineItem* line : DisplayedLines)
        if (status) line->StatusId = status->Id;
    // Payment method and invoice SAP code: the default, else the first.
    if (PayMethCombo->GetItems().GetCount() > 0) {
        // Starts at the first method. A default that is not in the combo gives -1, which max()
        // turns back into 0, so something is picked as long as the list has entries. The SAP code
        // below works the same way, but is looked up by id instead of by name.
        int method = 0;
        TAcqPaymentMethodDefaultMatch isDefault;
        if (PaymentMethods)
            if (const auto named = FirstMatch<IAcqPaymentMethod>(PaymentMethods, isDefault))
                    method = std::max(0, PayMethCombo->GetItems().IndexOf(named->GetName()));
        PayMethCombo->SetItemIndex(method);
        PayMethCombo->SetEnabled(true);
    }
    if (InvoiceSAPCombo->GetItems().GetCount() > 0) {
        int code = 0;
        TAcqSAPDefault isDefault;
        if (InvoiceSapCodes)
            if (const IAcqSAPPtr found = FirstMatch<IAcqSAP>(InvoiceSapCodes, isDefault))
                code = std::max(0, InvoiceSAPCombo->GetItems().IndexOfObject(IdObject(found->GetId())));
        InvoiceSAPCombo->SetItemIndex(code);
        InvoiceSAPCombo->SetEnabled(true);
    }
    // A new invoice.
    Invoice = MakePartial<TXarRecAcqzInvoice>(kInvoiceSyntax, TBERValue());
    // The record is built from an empty value, so its parts have to be set up before the fields
    // below are written.
    Invoice->InitEmpty();
    Invoice->Supplemental = Supplemental ? 1 : 0;
    Invoice->InvoiceType = FreightInvoice;
    Invoice->InvoiceNumber = InvoiceEdit->GetText();
    Invoice->VendorId = VendorId;
    // A request without a vendor id still carries the vendor's name in the label, so the id is
    // looked up by that name.
    if (Invoice->VendorId == -1) Invoice->VendorId = VendorIdOfLabel();
    Invoice->InvoiceDate = Date();
    Invoice->StatusId = status ? status->Id : -1;
    // The combos were set before this record was made, so their picks are copied into it by hand.
    if (const int method = PayMethCombo->GetItemIndex(); method >= 0)
        Invoice->PaymentMethodId = ObjectId(PayMethCombo->GetItems().GetObject(method));
    if (SapEnabled == 1)
        if (const int code = InvoiceSAPCombo->GetItemIndex(); code >= 0)
            Invoice->InvoiceSAPCode = ObjectId(InvoiceSAPCombo->GetItems().GetObject(code));
    Invoice->GetTotal().SetCurrencyCode(CurrencyCode);
    // Marks the record as new. The handlers only turn unchanged into changed, so it keeps this
    // state through later edits.
    Invoice->RecordState = kInvoiceLineAdded;
    // An invoice without lines cannot be added; ProcessNewLines enables the button once there are
    // some.
    OKBtn->SetEnabled(false);
    AutoPaymentEnablement(status ? status->StatusType : -1);
    // The number is locked if either the window's own permission check or the connection's denies
    // the change.
    InvoiceEdit->SetEnabled(!IsPermissionDenied("acquisitions.allowEditInvoiceId") &&
                            !(GetConnection() && GetConnection()->PermissionDenied("acquisitions.allowEditInvoiceId")));
    Loading = false;
}

// Whatever could change the record is off, while buttons that open something to look at stay on;
// their dialogs are opened read only for this mode. Needs Invoice.
void TAcqzInvoiceForm::ViewSetup()
{
    for (TControl* control : std::initializer_list<TControl*>{OrderAddBtn, OrderDeleteBtn, CurrencyCombo,
                                                              InvoiceDateTimePicker, PayMethCombo, StatusValueCombo,
                                                              InvoiceEdit, ReceiptReportButton})
        control->SetEnabled(false);
    for (TControl* control : std::initializer_list<TControl*>{LineFeesBtn, LineNotesBtn, LineTaxesButton,
                                                              PayRadioButton, OKBtn, OrderEditBtn})
        control->SetEnabled(true);
    // The invoice's own buttons are on only if there is something behind them, as nothing can be
    // added in this mode. A discount counts if either its amount or its percentage is not zero.
    InvNotesBtn->SetEnabled(InvFormHasNotes(Invoice->Notes.get()));
    InvFeesBtn->SetEnabled(Invoice->Fees && Invoice->Fees->GetCount() > 0);
    InvoiceTaxesButton->SetEnabled(Invoice->Taxes && Invoice->Taxes->GetCount() > 0);
    InvoiceDiscountBtn->SetEnabled(InvFormValue(Invoice->DiscountAmount.get()) != TDecimalAmount{} ||
                                   Invoice->DiscountPercent != TDecimalAmount{});
}

void TAcqzInvoiceForm::UpdateSetup()
{
    for (TControl* control : std::initializer_list<TControl*>{InvoiceDateTimePicker, OrderAddBtn, OrderDeleteBtn,
                                                              OrderEditBtn, LineFeesBtn, LineNotesBtn,
                                                              LineTaxesButton, OKBtn})
        control->SetEnabled(true);
    // A delete leads to no payment, and converting the currency of an invoice about to go would be
    // pointless, so both are off.
    PayRadioButton->SetEnabled(!DeleteRequested);
    CurrencyCombo->SetEnabled(!DeleteRequested);
    const int32_t type = Statuses->FindStatus(Invoice->StatusId).StatusType;
    // The combo is locked for type 8, the type that StatusChange will not let the user choose.
    StatusValueCombo->SetEnabled(type != 8);
    AutoPaymentEnablement(type);
    TConnection* connection = GetConnection();
    const bool numberDenied = connection && connection->PermissionDenied("acquisitions.allowEditInvoiceId");
    // The number can be changed only while InvoiceNumberFixed is zero or less, the user has the
    // right, and the window was not opened for a delete.
    InvoiceEdit->SetEnabled(Invoice->InvoiceNumberFixed <= 0 && !numberDenied && !DeleteRequested);
}

// Called when the window is set up and again on each status change by the user. Status types 4 and
// 5 qualify, and the invoice has to allow automatic payment too. With no status picked the type is
// -1 and the box stays off.
void TAcqzInvoiceForm::AutoPaymentEnablement(int32_t statusType)
{
    AutoPaymentCheckBox->SetEnabled((statusType == 4 || statusType == 5) && Invoice && Invoice->AutoPaymentAllowed);
}

// Fills the screen from the record, computing the discounts on the way. Invoice, Statuses and the
// currency have to be set before. Loading is on throughout; without it, setting the date would
// mark an untouched invoice as changed.
void TAcqzInvoiceForm::ShowHeader()
{
    Loading = true;
    InvoiceEdit->SetText(Invoice->InvoiceNumber);
    if (Vendors) {
        // A vendor that is not found leaves the caption that Open took from the request.
        TVendorMatch match(Invoice->VendorId);
        if (const IVendorPtr vendor = FirstMatch<IVendor>(Vendors, match)) VendorLabel->SetCaption(vendor->GetName());
    }
    // A date of 0 means none is stored, and the picker keeps the date it has.
    if (Invoice->InvoiceDate != 0) InvoiceDateTimePicker->SetDate(Invoice->InvoiceDate);
    // In add mode AddSetup has already picked the status, so it is left alone.
    if (Mode != kAdd) SelectStatus(Invoice->StatusId);
    if (Invoice->PaymentMethodId == -1) {
        TAcqPaymentMethodDefaultMatch isDefault;
        if (PaymentMethods)
            if (const auto named = FirstMatch<IAcqPaymentMethod>(PaymentMethods, isDefault))
                    PayMethCombo->SetItemIndex(PayMethCombo->GetItems().IndexOf(named->GetName()));
    } else {
        PayMethCombo->SetItemIndex(PayMethCombo->GetItems().IndexOfObject(IdObject(Invoice->PaymentMethodId)));
    }
    if (SapEnabled == 1) {
        if (Invoice->InvoiceSAPCode == -1) {
            // Without a default the first code is taken, or -1 if the list is empty. The code
            // found is also written to the record, so what is shown is what will be saved.
            int code = InvoiceSAPCombo->GetItems().GetCount() > 0 ? 0 : -1;
            TAcqSAPDefault isDefault;
            if (InvoiceSapCodes)
                if (const IAcqSAPPtr found = FirstMatch<IAcqSAP>(InvoiceSapCodes, isDefault))
                    code = InvoiceSAPCombo->GetItems().IndexOfObject(IdObject(found->GetId()));
            InvoiceSAPCombo->SetItemIndex(code);
            if (code >= 0) Invoice->InvoiceSAPCode = ObjectId(InvoiceSAPCombo->GetItems().GetObject(code));
        } else {
            InvoiceSAPCombo->SetItemIndex(
                InvoiceSAPCombo->GetItems().IndexOfObject(IdObject(Invoice->InvoiceSAPCode)));
        }
    }
    // The lines with their discounts.
    DisplayedLines.clear();
    if (Invoice->LineItems) {
        TInvoiceAmounts amounts = Amounts();
        for (int i = 0; i < Invoice->LineItems->GetCount(); ++i) {
            TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(i);
            DisplayedLines.push_back(&line);
            amounts.ComputeLineDiscount(line, false);
        }
        // The invoice discount follows the loop, so that it is worked out once the discounts of
        // all lines are known.
        if (!DisplayedLines.empty()) amounts.ComputeInvoiceDiscount();
    }
    SetNotesCaption(InvNotesBtn, Invoice->Notes.get(), false);
    // Freight.
    FreightCost->SetVisible(false);
    FreightCostLabel->SetVisible(false);
    // The field exists for a freight invoice that can be edited. In other cases it stays hidden
    // with 0 in it, and its OnExit handler does nothing.
    if (FreightInvoice == 1 && (Mode == kAdd || Mode == kUpdate)) {
        FreightCost->SetVisible(true);
        FreightCostLabel->SetVisible(true);
        FreightCost->SetCurrencyCode(CurrencyCode);
        FreightCost->SetValue(InvFormFixed(Amounts().ComputeFreightBase()));
    } else {
        FreightCost->SetValue(0);
    }
    RefreshLines();
    ShowTotals();
    Loading = false;
}

// Shows the fees and taxes of the invoice itself; those of the single lines appear in the list's
// FeeTotal and TaxTotal columns. Needs Invoice.
void TAcqzInvoiceForm::UpdateFeeAndTaxLabels()
{
    const std::string currency = Invoice->GetTotal().GetCurrencyCode();
    TDecimalAmount fees, taxes;
    fees = InvFormFees(Invoice->Fees.get());
    taxes = InvFormTaxes(Invoice->Taxes.get());
    InvFormShowAmount(InvoiceFeeAmountLabel, fees, currency);
    InvFormShowAmount(TotalTaxAmountLabel, taxes, currency);
}

// Only shows what the record holds and computes no discount or tax. A change therefore has to go
// through Amounts() first, or the old total comes up again.
void TAcqzInvoiceForm::ShowTotals()
{
    if (!Invoice) return;
    UpdateFeeAndTaxLabels();
    TCurrencyUnit& total = Invoice->GetTotal();
    // A total without a currency of its own falls back to the window's.
    const std::string currency = total.GetCurrencyCode().empty() ? CurrencyCode : total.GetCurrencyCode();
    TDecimalAmount lineTotal;
    if (Invoice->LineItems && Invoice->LineItems->GetCount() > 0)
        lineTotal = invoice_money::ValueIn(Invoice->LineItems->GetTotal(), currency);
    InvFormShowAmount(LineTotalAmountLabel, lineTotal, currency);
    InvFormShowAmount(InvoiceDiscountAmountLabel, InvFormValue(Invoice->Discount.get()), currency);
    // Rounded to two decimals for the label alone; the record keeps the full value.
    InvFormShowAmount(TotalAmountLabel, TInvoiceAmounts::RoundTo(total.GetValue(), 2), currency);
}

void TAcqzInvoiceForm::TaxAndSapVisibility()
{
    const bool taxes = TaxesEnabled != 0;
    for (TControl* control : std::initializer_list<TControl*>{LineTaxesButton, InvoiceTaxesButton, TotalTaxCaption,
                                                              TotalTaxAmountLabel})
        control->SetVisible(taxes);
    // A column of no width is not shown.
    LineItemTree->GetColumn(10).Width = taxes ? 65 : 0;
    // Title takes over 55 of the 65 pixels that the hidden tax column gives up, so the list keeps
    // nearly the same width.
    LineItemTree->GetColumn(3).Width = taxes ? 160 : 215;
    LineItemTree->UpdateColumns();
    InvoiceSAPLabel->SetVisible(SapEnabled != 0);
    InvoiceSAPCombo->SetVisible(SapEnabled != 0);
    // LoadReferenceLists and the setup for a new invoice do not know this mode, so the code is
    // locked here.
    if (Mode == kView && SapEnabled == 1) InvoiceSAPCombo->SetEnabled(false);
}

// Picks the window title and the wording of the OK button from the mode, the supplemental flag,
// the freight type and DeleteRequested, so it has to run after these are settled. It changes
// captions and no data, and can be called again.
void TAcqzInvoiceForm::LanguageChanged()
{
    std::string caption;
    std::string ok = OKBtn->GetCaption();
    const bool supplemental = Supplemental;
    PrimarySheet->SetCaption(supplemental && (Mode == kAdd || Mode == kUpdate) ? GetFormMessage(this, SupplementalInfo)
                                                                               : "Primary Invoice Information");
    switch (Mode) {
    case kAdd:
        caption = supplemental ? GetFormMessage(this, AddSupplementalInvoice)
                               : FreightInvoice == 1 ? GetFormMessage(this, AddFreightInvoice)
                                                     : GetFormMessage(this, AddInvoice);
        ok = UnitText("AddButton", "Add");
        break;
    // A finished invoice can no longer be edited and so shares the wording of a view. The closing
    // choices are renamed as well, because nothing is saved here.
    case kView:
    case kFinished:
        caption = supplemental ? GetFormMessage(this, ViewSupplementalInvoice) : UnitText("ViewInvoice", "View Invoice");
        ok = "OK";
        PayRadioButton->SetCaption(UnitText("GoToVoucher", "Immediately Proceed To Vouchers"));
        WhenSavingGroup->SetCaption(UnitText("WhenClosing", "When Closing..."));
        break;
    default:
        // A delete arrives as kUpdate, so it is told apart here by the flag.
        if (DeleteRequested) {
            caption = supplemental ? GetFormMessage(this, DeleteSupplementalInvoice)
                                   : UnitText("DeleteInvoice", "Delete Invoice");
            ok = UnitText("DeleteButton", "Delete");
        } else {
            caption = supplemental ? GetFormMessage(this, UpdateSupplementalInvoice)
                                   : UnitText("UpdateInvoice", "Update Invoice");
            ok = UnitText("SaveButton", "&Save");
        }
        break;
    }
    SetCaption(caption);
    UpdateCaption();
    OKBtn->SetCaption(ok);
    // Reads the caption back from the window after UpdateCaption, so that the menu entry and the
    // title agree.
    InvoiceMenuItem->SetCaption(GetCaption());
}

void TAcqzInvoiceForm::ReadSaveChoice()
{
    TConnection* connection = GetConnection();
    const int32_t location = VendorRecord ? LocationId : LocationId;
    const int32_t choice =
        TAcqzSaveOptions(connection ? connection->GetName() : std::string(), location).GetInvoiceSaveOption();
    // The stored numbers are those that StoreSaveChoice writes: 1 repeat, 2 pay, anything else
    // exit. A stored 2 falls back to exit while the payment button is disabled, as in a delete;
    // this is why the mode setup runs first.
    if (choice == 1) RepeatRadioButton->SetChecked(true);
    else if (choice == 2 && PayRadioButton->GetEnabled()) PayRadioButton->SetChecked(true);
    else ExitRadioButton->SetChecked(true);
}

void TAcqzInvoiceForm::StoreSaveChoice()
{
    TConnection* connection = GetConnection();
    // Stored per connection name and location, so each location keeps its own choice.
    TAcqzSaveOptions options(connection ? connection->GetName() : std::string(), LocationId);
    options.SetInvoiceSaveOption(RepeatRadioButton->GetChecked() ? 1 : PayRadioButton->GetChecked() ? 2 : 0);
}

// Gathers the vendor's alerts, the priority notes of the invoice and the notes that came with an
// order into one message window. Each is a line of its own, and the window is made only if there
// is something to say.
void TAcqzInvoiceForm::ShowVendorNotes()
{
    if (!Invoice) return;
    std::string alerts;
    if (VendorRecord)
        if (const auto notes = VendorRecord->GetNotes())
            for (notes->First(); notes->FindNoteType(4); notes->Next())
                if (notes->GetCurrentNote()->IsAlert()) alerts += notes->GetCurrentNote()->GetText() + "\r\n";
    bool priority = false;
    if (Invoice->Notes) {
        const TXarAcqzNoteList& own = Invoice->Notes->GetNotes();
        if (own.GetCount() > 0) InvNotesBtn->SetCaption(GetFormMessage(this, NotesAttachedCaption));
        for (int i = 0; i < own.GetCount(); ++i)
            if (own.GetNote(i).Priority) priority = true;
    }
    // Cuts blanks and line ends from both sides: for two spaces, "ab" and a line end, first is 2,
    // the last kept character is at 3, and the length is 3 - 2 + 1 = 2. Text made up of blanks
    // gives an empty string, so an alert without words does not open the window.
    const auto trimmed = [](const std::string& text) {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    };
    if (trimmed(alerts).empty() && !priority && !POHeaderNotesAdded && !POLineNotesAdded) return;
    auto* messages = Create<TMsgDispForm>(&Application());
    messages->SetConnection(GetConnection());
    if (!trimmed(alerts).empty()) messages->AddMessage(UnitText("InvoiceNote", "Invoice Note:  ") + trimmed(alerts));
    if (priority) messages->AddMessage(UnitText("NotesMessage", "Priority header notes attached."));
    if (POHeaderNotesAdded) messages->AddMessage(GetFormMessage(this, POHeaderNote));
    if (POLineNotesAdded) messages->AddMessage(GetFormMessage(this, POLineNote));
    messages->ShowIfNotEmpty();
}

// --- header controls ---------------------------------------------------------

void TAcqzInvoiceForm::SelectStatus(int32_t statusId)
{
    // A status that the combo does not list leaves it with no pick, since IndexOf then gives -1.
    // The record is not touched here.
    const TAcqzStatus& status = Statuses->FindStatus(statusId);
    StatusValueCombo->SetItemIndex(StatusValueCombo->GetItems().IndexOf(status.Name));
}

// -1 when nothing is picked, which matches none of the status types tested in this window.
int32_t TAcqzInvoiceForm::SelectedStatusType() const
{
    const int index = StatusValueCombo->GetItemIndex();
    const auto* status = index >= 0 ? dynamic_cast<const TAcqzStatus*>(StatusValueCombo->GetItems().GetObject(index))
                                    : nullptr;
    return status ? status->StatusType : -1;
}

void TAcqzInvoiceForm::StatusChange()
{
    if (!Invoice || Loading) return;
    const int index = StatusValueCombo->GetItemIndex();
    const auto* status = index >= 0 ? dynamic_cast<const TAcqzStatus*>(StatusValueCombo->GetItems().GetObject(index))
                                    : nullptr;
    if (!status) return;
    // Type 8 cannot be set by hand. The combo is put back to the record's status and the payment
    // box with it, so the screen does not show a status the invoice does not have.
    if (status->StatusType == 8) {
        InvFormInform(GetFormMessage(this, InvalidStatus), TMsgDlgType::mtError);
        SelectStatus(Invoice->StatusId);
        AutoPaymentEnablement(Statuses->FindStatus(Invoice->StatusId).StatusType);
        return;
    }
    // Puts the status on the shown lines. A line deleted by DeleteClick is no longer in this list,
    // so its deleted mark is not disturbed; new lines keep their added mark because only unchanged
    // ones are switched.
    for (TXarAcqzInvoiceLineItem* line : DisplayedLines) {
        line->StatusId = status->Id;
        if (line->LineAction == kInvoiceLineUnchanged) line->LineAction = kInvoiceLineChanged;
    }
    // The invoice's own status is the one its lines now share: saved with
    // the old one, the invoice came back under it (an invoice made ready to
    // pay read "Open" again and could not go on to its payment).
    Invoice->StatusId = status->Id;
    HeaderChanged = true;
    AutoPaymentEnablement(status->StatusType);
    RefreshLines();
}

// Picks the draft status and then takes the same path as a choice made by the user, so lines,
// record and payment box follow. If the draft status is not in the combo, nothing is picked and
// StatusChange leaves everything as it was.
void TAcqzInvoiceForm::RescindApproval()
{
    const TAcqzStatus& draft = Statuses->FindStatusByType(6);
    if (draft.Id == -1) return;
    SelectStatus(draft.Id);
    StatusChange();
}

// Converts the whole invoice. CurrencyCode and its decimals are set first, because Amounts() hands
// them to the calculator that does the conversion.
void TAcqzInvoiceForm::SetCurrency(const std::string& code)
{
    CurrencyCode = code;
    CurrencyDecimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(code)) CurrencyDecimals = format->GetDecimalDigits();
    if (Invoice->RecordState == kInvoiceLineUnchanged) Invoice->RecordState = kInvoiceLineChanged;
    Amounts().ConvertToCurrency(code);
    // The freight field holds a number of its own that the conversion does not reach, so it is
    // filled again from the converted base.
    if (FreightInvoice == 1) {
        FreightCost->SetCurrencyCode(code);
        FreightCost->SetValue(InvFormFixed(Amounts().ComputeFreightBase()));
    }
    const int index = CurrencyCombo->GetItems().IndexOf(code);
    // When the user made the choice, the combo already stands right. For a call from elsewhere it
    // is moved under Loading, so that its handler does not convert again.
    if (index >= 0 && CurrencyCombo->GetItemIndex() != index) {
        Loading = true;
        CurrencyCombo->SetItemIndex(index);
        Loading = false;
    }
    RefreshLines();
    ShowTotals();
}

// The caption is compared without its outer spaces. Gives -1 when the vendors are not loaded or no
// name matches.
int32_t TAcqzInvoiceForm::VendorIdOfLabel() const
{
    if (!Vendors) return -1;
    std::string name = VendorLabel->GetCaption();
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    TVendorNameMatch match(name);
    const IVendorPtr vendor = FirstMatch<IVendor>(Vendors, match);
    return vendor ? vendor->GetId() : -1;
}

void TAcqzInvoiceForm::SetNotesCaption(TButton* button, const TXarAcqzAttachedNotes* notes, bool line)
{
    // A line's button counts family notes as well, while the invoice's button looks only at its
    // own list.
    const bool attached = line ? InvFormHasNotes(notes) : notes && notes->GetNotes().GetCount() > 0;
    if (line)
        button->SetCaption(GetFormMessage(this, attached ? LineNotesAttachedCaption : NoLineNotesAttachedCaption));
    else
        button->SetCaption(GetFormMessage(this, attached ? NotesAttachedCaption : NoNotesAttachedCaption));
}

void TAcqzInvoiceForm::InvoiceNotesClick()
{
    if (!Invoice) return;
    // In the editing modes the dialog works with the notes until OK; Cancel leaves the record as
    // it is. In the other modes the notes are only shown, and a message stands in when there are
    // none.
    if (Mode == kAdd || Mode == kUpdate) {
        auto* notes = Create<TAcqzNotesForm>(this);
        notes->SetConnection(GetConnection());
        notes->ShowNotes(Invoice->Notes.get(), true, false);
        if (notes->ShowModal() == mrOk) {
            // TakeNotes hands the notes over to the record, so it has to be called before the
            // dialog is freed.
            Invoice->Notes = notes->TakeNotes();
            SetNotesCaption(InvNotesBtn, Invoice->Notes.get(), false);
            if (Invoice->RecordState == kInvoiceLineUnchanged) Invoice->RecordState = kInvoiceLineChanged;
        }
        TComponent::Free(notes);
        return;
    }
    if (!Invoice->Notes) {
        InvFormInform(UnitText("NoNotes", "There are no notes for this invoice."));
        return;
    }
    TAcqzNotesForm::EditNotes(GetConnection(), Invoice->Notes.get(), false, false);
}

// Follows the same two paths as InvoiceNotesClick, but for the selected line, and marks the line
// rather than the invoice as changed.
void TAcqzInvoiceForm::LineNotesClick()
{
    TXarAcqzInvoiceLineItem* line = SelectedLine();
    if (!line) {
        InvFormInform(UnitText("SelectLineItem", "You must first select a line item."));
        return;
    }
    if (Mode == kAdd || Mode == kUpdate) {
        auto* notes = Create<TAcqzNotesForm>(&Application());
        notes->SetConnection(GetConnection());
        notes->ShowNotes(line->Notes.get(), true, false);
        if (notes->ShowModal() == mrOk) {
            line->Notes = notes->TakeNotes();
            if (line->LineAction == kInvoiceLineUnchanged) line->LineAction = kInvoiceLineChanged;
            SetNotesCaption(LineNotesBtn, line->Notes.get(), true);
            // Brings the star in the Notes column up to date.
            RefreshLines();
        }
        TComponent::Free(notes);
        return;
    }
    if (!line->Notes) {
        InvFormInform(UnitText("NoLineItemNotes", "There are no notes for the selected line item.'"));
        return;
    }
    TAcqzNotesForm::EditNotes(GetConnection(), line->Notes.get(), false, false);
}

// -1 for no selected line and for a line whose title has been deleted; the menus disable their
// entry on any negative value.
int32_t TAcqzInvoiceForm::SelectedBibId() const
{
    const TXarAcqzInvoiceLineItem* line = SelectedLine();
    return line && line->BibId >= 0 ? line->BibId : -1;
}

void TAcqzInvoiceForm::ShowBibliographicRecord()
{
    const int32_t id = SelectedBibId();
    if (id < 0 || !GetConnection()) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 1, 12101, std::to_string(id));
    search->SetSearchKind(3);
    // Kept in a member because the result window goes on using it after this method has returned.
    // A further call replaces it.
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, 0);
    bibManager_->ShowResults(true);
}

// --- the line list -----------------------------------------------------------

TXarAcqzInvoiceLineItem* TAcqzInvoiceForm::SelectedLine() const
{
    // Several rows can be selected; the first one counts. With none selected the focused row is
    // used, which is what remains after RefreshLines has cleared the tree. The index is checked
    // because the tree can lag behind DisplayedLines.
    const std::vector<TVirtualNode*> selected = LineItemTree->GetSelectedNodes();
    TVirtualNode* node = selected.empty() ? LineItemTree->GetFocusedNode() : selected.front();
    if (!node || node->Index() < 0 || node->Index() >= static_cast<int>(DisplayedLines.size())) return nullptr;
    return DisplayedLines[static_cast<size_t>(node->Index())];
}

// Rebuilds the rows after any change to DisplayedLines. The focus is kept by position and not by
// line: after a deletion it lands on the line that moved up, and after a sort on whatever now
// stands there. If the last of five rows had it and one line is gone, index 4 is out of range and
// no row gets the focus.
void TAcqzInvoiceForm::RefreshLines()
{
    const int focused = LineItemTree->GetFocusedNode() ? LineItemTree->GetFocusedNode()->Index() : -1;
    LineItemTree->Clear();
    LineItemTree->SetRootNodeCount(static_cast<int>(DisplayedLines.size()));
    if (focused >= 0 && focused < static_cast<int>(DisplayedLines.size()))
        LineItemTree->SetFocusedNode(LineItemTree->GetRoot(focused));
    LineItemTree->Refresh();
}

std::string TAcqzInvoiceForm::CellText(const TXarAcqzInvoiceLineItem& line, int column) const
{
    TCurrencyController* controller = GetSharedCurrencyController();
    // Without a currency controller the bare decimal is shown instead of a formatted amount.
    const auto money = [controller](const TDecimalAmount& value, const std::string& currency) {
        return controller ? controller->FormatAmount(currency, InvFormFixed(value)) : value.ToString();
    };
    const std::string priceCurrency = line.UnitPrice ? line.UnitPrice->GetCurrencyCode() : CurrencyCode;
    switch (column) {
    case 0:
        return (line.PONumber.empty() ? std::to_string(line.POId) : line.PONumber) + "-" +
               std::to_string(line.POLineNumber);
    case 1:
        return InvFormHasNotes(line.Notes.get()) ? "*" : "";
    case 2:
        return line.VendorTitleId;
    case 3:
        // An id of -1 says that the title's record is gone, and a fixed text takes the place of
        // the title.
        return line.BibId == -1 ? GetFormMessage(this, BibDeleted) : line.Title;
    case 4:
        // A line billed by issue has no single price. A freight invoice shows its share per unit
        // here, other invoices a plain zero; the amount itself stands in the Total column.
        if (line.Issues && line.Issues->GetCount() > 0)
            return FreightInvoice == 1 ? money(AmountsState.FreightPerUnit, priceCurrency) : "0.0";
        // Any volume list, even one left empty, puts the price on its parts
        // (the save sends the line at 0).
        if (!line.VolumeParts) return money(InvFormValue(line.UnitPrice.get()), priceCurrency);
        return "0.0";
    case 5:
        return std::to_string(line.Quantity);
    case 6:
        return money(TInvoiceAmounts::LineBase(line), priceCurrency);
    case 7:
        return Statuses ? Statuses->FindStatus(line.StatusId).Name : std::string();
    case 8:
        return money(InvFormValue(line.Discount.get()), line.Discount ? line.Discount->GetCurrencyCode() : CurrencyCode);
    case 9:
        return money(InvFormFees(line.Fees.get()), priceCurrency);
    case 10:
        return money(InvFormTaxes(line.Taxes.get()), priceCurrency);
    case 11: {
        // A line can be split over several accounts; their names are joined with commas.
        std::string names;
        if (line.Accounts)
            for (int i = 0; i < line.Accounts->GetCount(); ++i) {
                if (!names.empty()) names += ", ";
                names += line.Accounts->GetAccount(i).AccountName;
            }
        return names;
    }
    default:
        return "";
    }
}

// A second click on the same column turns the order round, and a click on another column starts
// ascending. It reorders the display list alone; the lines in the record, and with them the order
// in which they are saved, stay put.
void TAcqzInvoiceForm::SortByColumn(int column)
{
    if (column < 0 || column >= kLineColumns) return;
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    // Amounts and quantities are compared as values, because as text "10.00" would come before
    // "9.00". Columns without a case of their own are sorted by the text they show.
    const auto compare = [this, column](const TXarAcqzInvoiceLineItem* x, const TXarAcqzInvoiceLineItem* y) {
        switch (column) {
        case 0: {
            const std::string a = x->PONumber.empty() ? std::to_string(x->POId) : x->PONumber;
            const std::string b = y->PONumber.empty() ? std::to_string(y->POId) : y->PONumber;
            // Order numbers are compared as text, since they may hold letters; so "1002" comes
            // before "998". Lines of the same order then follow by line number.
            if (const int byOrder = InvFormCompareTexts(a, b)) return byOrder;
            return InvFormCompareInts(x->POLineNumber, y->POLineNumber);
        }
        case 1:
            return InvFormCompareTexts(x->Notes ? "*" : "", y->Notes ? "*" : "");
        case 4: {
            const auto price = [](const TXarAcqzInvoiceLineItem* line) {
                return line->VolumeParts && line->VolumeParts->GetCount() > 0 ? TDecimalAmount{}
                                                                               : InvFormValue(line->UnitPrice.get());
            };
            return InvFormCompareValues(price(x), price(y));
        }
        case 5:
            return InvFormCompareInts(x->Quantity, y->Quantity);
        case 6:
            return InvFormCompareValues(TInvoiceAmounts::LineBase(*x), TInvoiceAmounts::LineBase(*y));
        case 8:
            return InvFormCompareValues(InvFormValue(x->Discount.get()), InvFormValue(y->Discount.get()));
        case 9:
            return InvFormCompareValues(InvFormFees(x->Fees.get()), InvFormFees(y->Fees.get()));
        case 10:
            return InvFormCompareValues(InvFormTaxes(x->Taxes.get()), InvFormTaxes(y->Taxes.get()));
        default:
            return InvFormCompareTexts(CellText(*x, column), CellText(*y, column));
        }
    };
    std::stable_sort(DisplayedLines.begin(), DisplayedLines.end(),
                     [&](const TXarAcqzInvoiceLineItem* a, const TXarAcqzInvoiceLineItem* b) {
                         const int order = compare(a, b);
                         // The descending order tests for greater than instead of negating the
                         // ascending test. Equal lines thus compare false both ways, as the sort
                         // requires, and keep their earlier order.
                         return sortDescending_ ? order > 0 : order < 0;
                     });
    RefreshLines();
}

// Lets PreferStatus choose between the status found so far and that of each line in turn; what is
// left at the end stands for the invoice. With no line shown, the invoice keeps the status it has.
int32_t TAcqzInvoiceForm::StatusIdFromLines() const
{
    if (DisplayedLines.empty() || !Statuses) return Invoice->StatusId;
    const TAcqzStatus* prevailing = &Statuses->FindStatus(DisplayedLines.front()->StatusId);
    for (const TXarAcqzInvoiceLineItem* line : DisplayedLines)
        prevailing = &TAcqzStatuses::PreferStatus(*prevailing, Statuses->FindStatus(line->StatusId));
    return prevailing->Id;
}

// Puts the lines of an order on the invoice, leaving out those it already has. The order is
// changed on the way: its duplicate lines are deleted.
void TAcqzInvoiceForm::AddOrderLines(TXarAcqzPOForInvoice& order, bool supplemental)
{
    if (!Invoice || !order.Lines) return;
    // The index at which the new lines will begin. ProcessNewLines handles only the lines from
    // there on, so those already on the invoice are not shown twice.
    int first = 0;
    if (Invoice->LineItems && Invoice->LineItems->GetCount() > 0) {
        first = Invoice->LineItems->GetCount();
        for (int i = order.Lines->GetCount() - 1; i >= 0; --i) {
            const int32_t number = order.Lines->GetLine(i).POLineNumber;
            for (int j = 0; j < Invoice->LineItems->GetCount(); ++j) {
                const TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(j);
                if (line.POId == order.POId && line.POLineNumber == number) {
                    order.Lines->DeleteLine(i);
                    break;
                }
            }
        }
        // Nothing new is left, so the order's notes are not added a second time either.
        if (order.Lines->GetCount() == 0) {
            TaxAndSapVisibility();
            return;
        }
    }
    // A further order's notes join the invoice's own: replacing them dropped
    // those notes at the next save.
    if (order.Notes && order.Notes->GetNotes().GetCount() > 0) {
        // Copied, because the order goes on owning its notes and is gone after the caller is done
        // with it.
        if (!Invoice->Notes) {
            Invoice->Notes = TXarAcqzAttachedNotes::CreateCopy(*order.Notes);
        } else {
            const TXarAcqzNoteList& added = order.Notes->GetNotes();
            for (int i = 0; i < added.GetCount(); ++i)
                Invoice->Notes->GetNotes().AddNote(added.GetNote(i).Text, added.GetNote(i).Priority,
                                                   added.GetNote(i).TransmitToVendor);
        }
        InvNotesBtn->SetCaption(GetFormMessage(this, NotesAttachedCaption));
        POHeaderNotesAdded = true;
    }
    // The first order sets the location, with the window's own preferred to the order's; later
    // orders do not change it.
    if (Invoice->LocationId == -1) Invoice->LocationId = LocationId != -1 ? LocationId : order.LocationId;
    // The setting for received items applies only if RequestOrigin is not 0 and the invoice is not
    // by issue; in the other cases the lines are taken whether received or not.
    const bool receivedOnly = RequestOrigin != 0 && !ByIssue ? InvoiceOnlyReceived : false;
    Invoice->AddPOLines(&order, Invoice->StatusId, InstitutionId, ByIssue, supplemental, GetConnection(), receivedOnly);
    ProcessNewLines(first);
    TaxAndSapVisibility();
}

// Finishes the lines that AddPOLines has put on the invoice. The steps build on each other: one
// currency, then the line discounts, the invoice discount, the status and the taxes, and last the
// totals on the screen.
void TAcqzInvoiceForm::ProcessNewLines(int first)
{
    Amounts().ConvertToCurrency(CurrencyCode);
    // The order brought no line at all and the invoice had none before, so the user is told why
    // the list stays empty.
    if (!Invoice->LineItems || Invoice->LineItems->GetCount() == 0) {
        InvFormInform(GetFormMessage(this, POInvoiced));
        return;
    }
    TInvoiceAmounts amounts = Amounts();
    for (int i = first; i < Invoice->LineItems->GetCount(); ++i) {
        TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(i);
        if (FreightInvoice == 1) {
            ByIssue = line.Issues != nullptr;
            // Freight is billed for the whole line, so all its issues are taken without asking.
            if (ByIssue) line.SelectAllIssues();
        }
        amounts.ComputeLineDiscount(line, true);
        // A line with a location list that is empty is kept off the screen, though it stays on the
        // invoice. A line without any such list is shown, as are lines by issue and those of a
        // freight invoice.
        const bool shown = !line.Locations || line.Locations->GetCount() > 0 || ByIssue || FreightInvoice == 1;
        if (shown) DisplayedLines.push_back(&line);
        if (line.Notes) POLineNotesAdded = true;
    }
    OKBtn->SetEnabled(true);
    amounts.ComputeInvoiceDiscount();
    if (!DisplayedLines.empty())
        for (TControl* control : std::initializer_list<TControl*>{LineFeesBtn, LineNotesBtn, LineTaxesButton})
            control->SetEnabled(true);
    Invoice->StatusId = StatusIdFromLines();
    // Without Loading, the combo's handler could run StatusChange, which would write this one
    // status over the separate statuses of the lines.
    Loading = true;
    SelectStatus(Invoice->StatusId);
    Loading = false;
    RefreshLines();
    amounts.RecalculateInvoiceTaxes();
    // The first order of a normal invoice sets the window's currency from its lines. Later orders,
    // and freight invoices, keep the currency that is there.
    if (first == 0 && FreightInvoice != 1) {
        const std::string lines = Invoice->LineItems->GetCurrencyCode();
        if (!lines.empty()) CurrencyCode = lines;
    }
    if (FreightInvoice == 1) Invoice->GetTotal().SetCurrencyCode(CurrencyCode);
    ShowTotals();
}

// Spreads the cost in the freight field over the lines again. It is called after an edit, a
// deletion or a change of fees, because each of them can shift the shares; for other invoices, and
// in view mode, it does nothing.
void TAcqzInvoiceForm::Distribute()
{
    if (FreightInvoice != 1 || !(Mode == kAdd || Mode == kUpdate)) return;
    Amounts().DistributeFreight(TDecimalAmount{FreightCost->GetValue(), 4});
    RefreshLines();
    ShowTotals();
}

// The line Edit and Delete act on; none (after saying why) without lines or
// a selection.
TXarAcqzInvoiceLineItem* TAcqzInvoiceForm::LineToActOn()
{
    // An empty invoice and a missing selection get different messages. A null result means that
    // the user has already been told, so the callers just return.
    if (DisplayedLines.empty()) {
        InvFormInform(UnitText("EmptyInvoice", "No line items in invoice."));
        return nullptr;
    }
    TXarAcqzInvoiceLineItem* line = SelectedLine();
    if (!line) InvFormInform(UnitText("SelectLineItem", "You must first select a line item."));
    return line;
}

// Fetches the order of the selected line from the server before each edit, so that the line dialog
// works with its present state. Any failure is reported here and leaves the line's amounts
// unedited.
void TAcqzInvoiceForm::EditClick()
{
    TXarAcqzInvoiceLineItem* line = LineToActOn();
    if (!line) return;
    if (line->UnitPrice) line->UnitPrice->SetCurrencyCode(CurrencyCode);
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TAPISearchPtr search =
            TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(*connection), 5012, std::to_string(line->POId));
        AddFreightTerm(*search, FreightInvoice == 1);
        search->GetSearchRequest().SetString(5, kPOForInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPOForInvoiceSyntax);
        search->Execute();
        if (search->Failed()) {
            search->ShowErrors();
            InvFormInform(std::string(kInvoiceFormUnit) + ": UnknownData", TMsgDlgType::mtError);
        } else if (search->GetResultCount() < 1 || !search->FindRecord(1)) {
            InvFormInform(GetUnitMessageKey(kInvoiceFormUnit, "NoRecord"));
        } else if (const auto* order = dynamic_cast<const TXarAcqzPOForInvoice*>(search->FindRecord(1))) {
            // The record found belongs to the search, and EditLine wants an order it may change,
            // so a copy is passed.
            std::unique_ptr<TXarAcqzPOForInvoice> copy = TXarAcqzPOForInvoice::CreateCopy(order);
            // The order has to be from the invoice's own vendor. Freight is the exception, as the
            // carrier's invoice may cover another vendor's order.
            if (copy->VendorId == Invoice->VendorId || FreightInvoice == 1)
                EditLine(*copy);
            else
                InvFormInform(UnitText("InvalidVendor", "Invalid vendor"), TMsgDlgType::mtError);
        }
    } catch (const Exception& e) {
        // Shown to the user here, so that a failed request does not leave the click handler as an
        // exception.
        InvFormInform("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what(),
                      TMsgDlgType::mtError);
    }
    // Runs after a failure as well as after an edit, since the currency of the line's price may
    // have been set above.
    RefreshLines();
    Distribute();
}

// Finds the order line that belongs to the selected invoice line, fills the dialog and, on OK,
// hands its result to ApplyLineEdit.
void TAcqzInvoiceForm::EditLine(TXarAcqzPOForInvoice& order)
{
    TXarAcqzInvoiceLineItem* line = SelectedLine();
    if (!line) return;
    if (line->UnitPrice) line->UnitPrice->SetCurrencyCode(CurrencyCode);
    // Stays null if the order no longer has the line; the dialog is then loaded without it.
    const TXarAcqzPOLineForInvoiceRecord* orderLine = nullptr;
    if (order.Lines && (order.POId == line->POId || order.PONumber == std::to_string(line->POId)))
        for (int i = 0; i < order.Lines->GetCount() && !orderLine; ++i)
            if (order.Lines->GetLine(i).POLineNumber == line->POLineNumber) orderLine = &order.Lines->GetLine(i);
    // At least 1, also without an order line or with a stored 0, so that the unit count cannot
    // wipe out an amount or serve as a zero divisor.
    AmountsState.IssueUnits = orderLine ? std::max(1, orderLine->CopiesPerIssue) : 1;
    TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(this);
    if (!form) return;
    form->SetConnection(GetConnection());
    form->FreightInvoice = FreightInvoice == 1 ? 1 : 0;
    if (FreightInvoice == 1) ByIssue = line->Issues != nullptr;
    form->SetPosition(GetLeft(), GetTop());
    // A line made up of volume parts has no price of its own, so the order price given to the
    // dialog is the sum over its parts, in the order price's currency if there is one.
    if (line->VolumeParts && line->VolumeParts->GetCount() > 0) {
        form->OrderPrice = invoice_money::Zero(line->OrderPrice ? line->OrderPrice->GetCurrencyCode() : CurrencyCode);
        form->OrderPrice->SetValue(TXarAcqzInvoiceLineItemList::GetVolumePartsTotal(*line));
    } else {
        form->OrderPrice = invoice_money::Copy(line->OrderPrice.get());
    }
    form->InvoiceMode = Mode;
    form->SupplementalInvoice = Supplemental;
    form->InvoiceLocationId = Invoice->LocationId;
    form->InvoiceByIssue = ByIssue;
    // The order's accounts fill in only if the line has none or its first one is an empty entry
    // with id -1; accounts already chosen on the invoice are kept.
    if (orderLine && orderLine->Accounts &&
        (!line->Accounts || line->Accounts->GetCount() == 0 || line->Accounts->GetAccount(0).AccountId == -1))
        line->SetAccounts(*orderLine->Accounts);
    // An invoice by issue needs at least a list of issues on the line; without it the dialog is
    // not opened.
    if (ByIssue && !line->Issues) {
        InvFormInform(GetFormMessage(this, NoIssues), TMsgDlgType::mtError);
    } else if (form->Load(*line, orderLine, VendorRecord.get(), RequestOrigin, InstitutionId, order.PaymentType,
                          line->StatusId)) {
        // The working line and the price belong to the dialog, so they are taken over before it is
        // freed.
        if (form->ShowModal() == mrOk)
            ApplyLineEdit(form->GetQuantity(), &form->GetWorkingLine(), form->GetAcceptedPrice());
    }
    TComponent::Free(form);
}

// Carries the dialog's result into the invoice: first the amounts and the discount, then the taxes
// and the status, last the detail lists. Without a selected line, the discount, taxes and totals
// are still worked out again.
void TAcqzInvoiceForm::ApplyLineEdit(int32_t quantity, const TXarAcqzInvoiceLineItem* working,
                                     const TCurrencyUnit& price)
{
    TXarAcqzInvoiceLineItem* target = SelectedLine();
    TInvoiceAmounts amounts = Amounts();
    if (target) {
        if (target->LineAction == kInvoiceLineUnchanged) target->LineAction = kInvoiceLineChanged;
        // A copy, as the price passed in is the dialog's and goes away with it.
        target->UnitPrice = invoice_money::Copy(&price);
        target->Quantity = quantity;
        if (working) {
            target->ReceivedQuantity = working->ReceivedQuantity;
            target->StatusId = working->StatusId;
            target->LineSAPCode = working->LineSAPCode;
            target->DiscountSAPCode = working->DiscountSAPCode;
            target->AccountsChanged = working->AccountsChanged;
            // A list that the dialog does not have leaves the line's own in place; a null here
            // means "not edited", not "emptied". The same holds for the lists further down.
            if (working->Accounts) target->SetAccounts(*working->Accounts);
            amounts.ApplyLineEditDiscount(*target, *working);
        }
        if (target->Taxes && target->Taxes->GetCount() > 0) amounts.RecalculateLineTaxes(*target);
    }
    // The invoice discount comes before the invoice taxes, and both after the line's own figures,
    // as the edit may have changed what they are worked out from.
    amounts.RecomputeDiscountAfterEdit();
    amounts.RecalculateInvoiceTaxes();
    Invoice->StatusId = StatusIdFromLines();
    // Shows the status found from the lines without setting off StatusChange, which would force it
    // on every shown line.
    Loading = true;
    SelectStatus(Invoice->StatusId);
    Loading = false;
    if (target && working) {
        // Deep copies, because the working line is destroyed with the dialog in EditLine.
        if (working->Locations) target->Locations = TXarAcqzInvMultipleLocationList::CreateCopy(working->Locations.get());
        if (working->VolumeParts)
            target->SetVolumeParts(TXarInvoiceVolumePartList::CreateCopy(working->VolumeParts.get()));
        if (working->Fees) target->ReplaceFees(working->Fees.get());
        if (working->Issues) target->SetIssues(TXarAcqzInvoiceDetailIssueList::CreateCopy(working->Issues.get()));
    }
    RefreshLines();
    ShowTotals();
}

// Asks first and then treats stored and new lines differently: a stored line stays on the invoice
// with a deleted mark for the save, a line added in this window is simply dropped.
void TAcqzInvoiceForm::DeleteClick()
{
    TXarAcqzInvoiceLineItem* line = LineToActOn();
    if (!line) return;
    if (MessageDlg(UnitText("ConfirmDeleteLineItem", "The line item will be deleted. Are you sure?"),
                   TMsgDlgType::mtWarning, mbOKCancel) != mrOk) {
        Distribute();
        return;
    }
    // Taken from the display list before DropLine, which may end the line's life; a pointer left
    // in the list would then dangle. The line came from this same list, so it is found.
    DisplayedLines.erase(std::find(DisplayedLines.begin(), DisplayedLines.end(), line));
    if (line->LineAction != kInvoiceLineAdded) {
        // On Yes the received quantities of the line and of its volume parts go to 0, which is how
        // the record says that the receipt goes too. On No they stay, and only the invoice line is
        // marked.
        if (MessageDlg(GetFormMessage(this, ConfirmReceiptDeleteLineItem), TMsgDlgType::mtWarning, mbYesNo) == mrYes) {
            line->ReceivedQuantity = 0;
            if (line->VolumeParts)
                for (int i = 0; i < line->VolumeParts->GetCount(); ++i) line->VolumeParts->GetPart(i).ReceivedQuantity = 0;
        }
        line->LineAction = kInvoiceLineDeleted;
    } else {
        Invoice->DropLine(line);
    }
    // With the last line gone there is nothing for these two buttons to work on; ProcessNewLines
    // turns them on again.
    if (DisplayedLines.empty()) {
        LineNotesBtn->SetEnabled(false);
        LineFeesBtn->SetEnabled(false);
    }
    Amounts().RecalculateInvoiceTaxes();
    // Cleared before the rebuild, so that the next line does not inherit the selection of the
    // deleted one.
    LineItemTree->ClearSelection();
    RefreshLines();
    ShowTotals();
    Distribute();
}

// Finds the line for a fee or tax dialog. go tells whether to continue, and the result alone does
// not: for the whole invoice it may be null and still be fine. The message comes only if a line
// was wanted and none is selected.
TXarAcqzInvoiceLineItem* TAcqzInvoiceForm::LineForList(bool isLine, bool& go)
{
    TXarAcqzInvoiceLineItem* line = SelectedLine();
    go = Invoice && (!isLine || line);
    if (Invoice && isLine && !line) InvFormInform(UnitText("SelectLineItem", "You must first select a line item."));
    return line;
}

void TAcqzInvoiceForm::FeesClick(bool isLine)
{
    bool go = false;
    TXarAcqzInvoiceLineItem* line = LineForList(isLine, go);
    if (!go) return;
    // The dialog works on a copy, and its FeeScope tells ApplyFees whether the result is for a
    // line or for the invoice. In view mode the dialog is read only.
    RunInvoiceListDialog<TAcqzFeeListForm>(
        *this, Mode == kView,
        [&](TAcqzFeeListForm& fees) {
            if (isLine) fees.LoadLineFees(*line, InstitutionId);
            else fees.LoadInvoiceFees(*Invoice, InstitutionId);
        },
        [&](TAcqzFeeListForm& fees) { Amounts().ApplyFees(fees.FeeCopy.get(), fees.FeeScope == 1, line); });
    // Runs after Cancel too, when it just draws the same values again. The freight is spread anew
    // last, after the fees are in.
    RefreshLines();
    ShowTotals();
    Distribute();
}

void TAcqzInvoiceForm::TaxesClick(bool isLine)
{
    bool go = false;
    TXarAcqzInvoiceLineItem* line = LineForList(isLine, go);
    if (!go) return;
    // Works like the fee dialog above, with TaxScope in place of FeeScope; the freight shares are
    // not spread again after it.
    RunInvoiceListDialog<TTaxesForm>(
        *this, Mode == kView,
        [&](TTaxesForm& taxes) {
            if (isLine) taxes.ShowLineTaxes(*line, InstitutionId);
            else taxes.ShowInvoiceTaxes(*Invoice, InstitutionId);
        },
        [&](TTaxesForm& taxes) { Amounts().ApplyTaxes(taxes.TaxCopy.get(), taxes.TaxScope == 1, line); });
    RefreshLines();
    ShowTotals();
}

// Gives the dialog the present discount as amount and percentage and lets ApplyDiscount check the
// result. The mode is passed along, as the dialog also opens from a viewed invoice.
void TAcqzInvoiceForm::DiscountClick()
{
    if (!Invoice) return;
    TAcqzInvoiceDiscountForm* discount = TAcqzInvoiceDiscountForm::Create(this);
    if (!discount) return;
    discount->SetConnection(GetConnection());
    discount->LoadDiscount(CurrencyCode, Invoice->DiscountAmount.get(), InstitutionId, Mode, Invoice->DiscountSAPCode,
                           Invoice->DiscountPercent);
    if (discount->ShowModal() == mrOk) {
        // The calculator decides whether the discount fits the cost. If it is too high the user is
        // told, and the totals are shown again from the record in either case.
        const TInvoiceDiscountResult result = Amounts().ApplyDiscount(
            &discount->GetResultAmount(), discount->GetResultSAPCode(), discount->GetResultPercent());
        if (result == TInvoiceDiscountResult::ExceedsCost)
            InvFormInform(GetFormMessage(this, InvalidDiscount), TMsgDlgType::mtError);
        ShowTotals();
    }
    TComponent::Free(discount);
}

}  // namespace halvex
