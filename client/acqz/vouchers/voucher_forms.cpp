/*
 * Lets a user ask for a voucher by its ID and shows it, deletes it or passes it on for update. The
 * request window runs the search, attaches the vendor, then picks a destination by mode and by
 * what the voucher pays: an invoice display, an account display or a registered customer window. A
 * voucher fetched for update or deletion is locked, so exactly one window must give that lock
 * back; the request window does it on closing unless the voucher was handed over. Both display
 * windows work on their own copy of the voucher, and can reopen the request window when they
 * close.
 */
#include "client/acqz/vouchers/voucher_forms.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vouchers/voucher_support.h"
#include "client/acqz/vouchers/voucher_views.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/file_chooser.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kDeletionKindVoucher = 5;

// An empty name skips SetName, so the many fixed captions on one form stay unnamed and only labels
// that need to be found by name carry one.
TLabel* VfLabel(THalvexForm* form, const char* name, const char* caption)
{
    auto* label = new TLabel(form);
    if (*name) label->SetName(name);
    label->SetCaption(caption);
    return label;
}

TButton* VfButton(THalvexForm* form, const char* name, const char* caption, std::function<void()> click)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
}

TOvelCurrencyLabel* VfMoney(THalvexForm* form, const char* name)
{
    auto* label = new TOvelCurrencyLabel(form);
    label->SetName(name);
    label->SetController(GetSharedCurrencyController());
    label->SetDisplayZero(true);
    return label;
}

// A date of zero or below counts as not set and gives an empty string instead of the zero date;
// anything later is formatted as the short date.
std::string VfDate(TDateTime date) { return date > 0 ? FormatDateTime("ddddd", date) : std::string(); }

// A payment entry without fee or tax accounts passes null here and counts as zero, so callers can
// subtract or display the result without testing first.
TDecimalAmount VfPaid(const TXarAcqzPaymentAccounts* accounts)
{
    return accounts ? accounts->GetPreviouslyPaid() : TDecimalAmount{};
}

// Accepts a null payment. Either one attached note or family notes alone is enough; a notes object
// that has neither counts as no notes, which is why the pointer alone is not tested.
bool VfHasNotes(const TXarAcqzPaymentRecord* payment)
{
    const TXarAcqzAttachedNotes* notes = payment ? payment->GetNotes() : nullptr;
    return notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
}

// Tests again even though the Notes buttons are disabled without notes, and it is also what covers
// a null payment: GetNotes below is reached only after VfHasNotes has found a payment with notes.
void VfShowNotes(TConnection* connection, const TXarAcqzPaymentRecord* payment, const char* key)
{
    if (!VfHasNotes(payment)) {
        voucher_ui::Information(voucher_ui::OldText(key, "No notes are associated with this voucher."));
        return;
    }
    TAcqzNotesForm::EditNotes(connection, payment->GetNotes(), false, false);
}

// The close choice of both display windows.
void VfRadios(THalvexForm* form, TGroupBox*& group, TRadioButton*& exitButton, TRadioButton*& repeatButton,
              const char* caption)
{
    // The group and buttons are returned through the reference parameters, so the form's own
    // members point at them. Neither button is checked here; each window's ShowVoucher sets both
    // from the stored repeat choice.
    group = new TGroupBox(form);
    group->SetName("ClosingRadioGroup");
    group->SetCaption(caption);
    exitButton = new TRadioButton(form);
    exitButton->SetName("ExitRadioButton");
    exitButton->SetCaption("Exit This Window");
    repeatButton = new TRadioButton(form);
    repeatButton->SetName("RepeatRadioButton");
    repeatButton->SetCaption("Repeat This Function");
    auto& radios = group->SetColumnLayout();
    radios.Add(exitButton);
    radios.Add(repeatButton);
}

void VfPrint(TConnection* connection, const TXarRecAcqzVoucher& voucher, const std::string& templateName)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    // The export record gets a copy of its own, so it does not depend on the voucher held by the
    // window that asked for the print. The release and rewrap only change the pointer's type to
    // the base interface; ownership moves along with it.
    TPartialPtr<TXarRecAcqzVoucher> copy = TXarRecAcqzVoucher::CreateCopy(voucher, false);
    output->Print(std::make_shared<TExportVoucherRecord>(TPartialPtr<TPartiallyInterfacedObject>(copy.release()),
                                                         templateName, connection),
                  false);
}

TCustomerVoucherWindows& CustomerVoucherWindows()
{
    // A function-local static is built on first use, so registration works even when it is called
    // while other static objects are still being initialised.
    static TCustomerVoucherWindows windows;
    return windows;
}

}  // namespace

// Replaces the whole set of openers instead of merging: a second call drops any opener that it
// leaves empty. The users of the set test the opener they need before calling it and tell the user
// when it is absent.
void RegisterCustomerVoucherWindows(TCustomerVoucherWindows windows) { CustomerVoucherWindows() = std::move(windows); }

// ---- the request window

TVoucherRequestForm::TVoucherRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("VoucherRequestForm");
    SetCaption("View Voucher Request");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    VoucherIDLabel = VfLabel(this, "VoucherIDLabel", "Voucher ID: ");
    VoucherIDEdit = new TEdit(this);
    VoucherIDEdit->SetName("VoucherIDEdit");
    VoucherIDEdit->SetMaxLength(30);
    VoucherIDLabel->SetFocusControl(VoucherIDEdit);
    RequestBtn = VfButton(this, "RequestBtn", "&Request", [this] { RequestBtnClick(); });
    RequestBtn->SetDefault(true);
    CancelBtn = VfButton(this, "CancelBtn", "&Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);
    // These two strings hold the captions for update and delete mode. SetMode reads them, so they
    // have to exist before it is called.
    UpdateVoucher = new TMessageString(this, "UpdateVoucher", "Update Voucher");
    DeleteVoucher = new TMessageString(this, "DeleteVoucher", "Delete Voucher");
    auto& column = SetColumnLayout();
    auto& idRow = column.AddRow();
    idRow.Add(VoucherIDLabel);
    idRow.Add(VoucherIDEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    SetMinSize(320, 90);
    // Each way of closing ends here. The release must come before the form is freed, because it
    // still needs the voucher, the mode and the connection.
    OnClose = [this](TObject*, TCloseAction& action) {
        ReleaseUntaken();
        action = TCloseAction::caFree;
    };
}

TVoucherRequestForm::~TVoucherRequestForm() = default;

// The window registry's mode is translated to the voucher modes, and any mode other than update or
// delete falls back to viewing, which takes no part in the lock release. Without a connection no
// window is made and the factory returns null.
void TVoucherRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TVoucherRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        if (!request.Connection) return nullptr;
        const int mode = request.Mode == wmUpdate   ? kVoucherUpdateMode
                         : request.Mode == wmDelete ? kVoucherDeleteMode
                                                    : kVoucherViewMode;
        return OpenRequest(request.Connection, mode);
    });
}

// At most one request window is kept. Closing the open one first also runs its OnClose, which
// gives back a lock it may still hold. The focus is set after Show because a hidden window's
// control cannot take it.
TVoucherRequestForm* TVoucherRequestForm::OpenRequest(TConnection* connection, int mode)
{
    if (TForm* open = FindOpenWindow("TVoucherRequestForm")) open->Close();
    auto* form = new TVoucherRequestForm(&Application());
    form->SetConnection(connection);
    form->SetMode(mode);
    form->Show();
    form->VoucherIDEdit->SetFocus();
    return form;
}

// Runs a request without the user typing: an open request window is reused with its own
// connection, otherwise a new one is created and not shown. The ID goes through the edit box
// because RequestBtnClick reads it from there.
void TVoucherRequestForm::RequestVoucherById(TConnection* connection, const std::string& voucherId, int mode)
{
    auto* form = dynamic_cast<TVoucherRequestForm*>(FindOpenWindow("TVoucherRequestForm"));
    if (!form) {
        form = new TVoucherRequestForm(&Application());
        form->SetConnection(connection);
    }
    form->VoucherIDEdit->SetText(voucherId);
    form->SetMode(mode);
    form->RequestBtnClick();
}

void TVoucherRequestForm::SetMode(int mode)
{
    Mode = mode;
    if (mode == kVoucherUpdateMode)
        SetCaption(GetFormMessage(this, UpdateVoucher));
    else if (mode == kVoucherDeleteMode)
        SetCaption(GetFormMessage(this, DeleteVoucher));
    else
        SetCaption("View Voucher Request");
}

// Runs the whole request in order: check the ID, give back an earlier voucher, search, fetch the
// vendor, open the display. Each step returns early on failure, so OpenVoucher is reached only
// with both a voucher and its vendor.
void TVoucherRequestForm::RequestBtnClick()
{
    const std::string id = VoucherIDEdit->GetText();
    if (id.empty()) {
        voucher_ui::Information(voucher_ui::OldText("TVoucherRequestFormVoucherNumber", "Invalid voucher number."));
        // The form can be hidden when the call came from RequestVoucherById, and then it must not
        // be given the focus.
        if (GetVisible()) VoucherIDEdit->SetFocus();
        return;
    }
    TConnection* connection = GetConnection();
    if (!connection) return;
    // A voucher fetched before and not taken gives its lock back first.
    ReleaseUntaken();
    // Voucher may still point at the result of an earlier request. Clearing the flags keeps a
    // failed search from opening that old voucher, since the test after the search needs
    // VoucherFound as well as the pointer.
    VoucherFound = VendorFound = false;
    try {
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(*connection), id, Mode, kUseVoucherId);
        search->Execute();
        HandleVoucherSearch(*search);
    } catch (const Exception& e) {
        voucher_ui::Error("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
        return;
    }
    if (!VoucherFound || !Voucher) return;
    // A voucher without a payment record looks up vendor -1, so it takes the same not-found path
    // as an unknown vendor.
    const TXarAcqzPaymentRecord* payment = Voucher->GetPaymentRecord();
    TPartialPtr<TVendorRecord> vendor = voucher_ui::FetchVendorRecord(
        *connection, payment ? payment->GetVendorId() : -1,
        voucher_ui::OldText("TVoucherRequestFormNoVendorRecord", "Vendor record not found."));
    if (!vendor) return;
    if (TXarAcqzPaymentRecord* own = Voucher->GetPaymentRecord()) own->SetVendor(vendor.get());
    VendorFound = true;
    OpenVoucher();
}

// Reports its own errors and leaves VoucherFound false on each failing path; the caller tests that
// flag and needs no return value. Result positions start at 1.
void TVoucherRequestForm::HandleVoucherSearch(TAPISearch& search)
{
    if (search.Failed()) {
        search.ShowErrors();
        return;
    }
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        voucher_ui::Error(GetUnitMessage("TVoucherRequestForm", "NoRecord"));
        return;
    }
    // The type is checked while the search still owns the record. That is what makes the
    // static_cast below valid once the record has been extracted, and a record of another type
    // stays with the search.
    if (!dynamic_cast<TXarRecAcqzVoucher*>(search.FindRecord(1))) {
        voucher_ui::Error(voucher_ui::kUnknownData);
        Close();
        return;
    }
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    Voucher.reset(static_cast<TXarRecAcqzVoucher*>(record.release()));
    // The new voucher has not been given to any window yet, so from here ReleaseUntaken is
    // responsible for its lock again.
    handedOver_ = false;
    VoucherFound = true;
}

// Chooses the window by mode and content. Deletion always uses the invoice display, as it is the
// one with a Delete button. Otherwise a voucher with invoices goes to the pay list for update or
// to the invoice display for viewing, and one with account amounts only goes to the display
// without invoices.
void TVoucherRequestForm::OpenVoucher()
{
    if (!Voucher) return;
    const TXarAcqzPaymentRecord* payment = Voucher->GetPaymentRecord();
    // Account amounts alone make a voucher one without invoices. With neither invoices nor amounts
    // it still counts as paying invoices, because the other display closes at once when there are
    // no amounts.
    const bool paysInvoices = payment && (payment->HasInvoices() || !payment->GetAccountAmounts());
    TConnection* connection = GetConnection();
    if (Mode == kVoucherDeleteMode || paysInvoices) {
        if (Mode == kVoucherUpdateMode) {
            // The customer's pay list updates a voucher of invoices; it
            // holds the voucher's lock from now on.
            const auto& open = CustomerVoucherWindows().OpenPayList;
            if (!open) {
                voucher_ui::Information(kWindowNotAvailable);
            } else {
                // Set before the voucher is moved away and before Close, so that OnClose does not
                // release a lock the pay list now holds. When no pay list is registered the flag
                // stays false and closing gives the lock back.
                handedOver_ = true;
                open(connection, std::move(Voucher));
            }
            Close();
            return;
        }
        auto* form = new TAcqzVoucherForm(&Application());
        form->SetConnection(connection);
        // In delete mode the display window releases the lock when it closes. ShowVoucher takes
        // its own copy, so this form can be freed right after.
        handedOver_ = true;
        form->ShowVoucher(Voucher.get(), Mode == kVoucherDeleteMode ? kVoucherDeleteMode : kVoucherViewMode);
    } else {
        // handedOver_ is left alone here: this display has no code to release a lock, so for a
        // voucher fetched in update mode the Close below sends the release.
        auto* form = new TAcqzVoucherWithoutInvoicesForm(&Application());
        form->SetConnection(connection);
        form->ShowVoucher(Voucher.get());
    }
    Close();
}

// Gives back the lock of a voucher that no other window took. It does nothing in view mode,
// without a voucher, or after a hand-over, so it can be called before each new request and again
// on closing.
void TVoucherRequestForm::ReleaseUntaken()
{
    if (!Voucher || handedOver_ || (Mode != kVoucherUpdateMode && Mode != kVoucherDeleteMode)) return;
    // Marked before sending, so a release that fails is reported once and not tried again when the
    // window closes. HandleVoucherSearch clears the mark for the next voucher.
    handedOver_ = true;
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TXarAcqzAddVoucherRequest release(connection);
        release.SetAction(kVoucherRelease);
        release.SetVoucherId(Voucher->GetVoucherRecordId());
        connection->SendRequest(release);
    } catch (const Exception& e) {
        voucher_ui::Error(std::string("Error Deleting Voucher: ") + e.what());
    }
}

// ---- the voucher window

TAcqzVoucherForm::TAcqzVoucherForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzVoucherForm");
    SetCaption("Display Voucher");
    auto* idCaption = VfLabel(this, "", "Voucher ID: ");
    VoucherIDLabel = VfLabel(this, "VoucherIDLabel", "");
    auto* vendorCaption = VfLabel(this, "", "Vendor:");
    VendorLabel = VfLabel(this, "VendorLabel", "");
    auto* dateCaption = VfLabel(this, "", "Payment Date:");
    PayDateLabel = VfLabel(this, "PayDateLabel", "");
    auto* prefixCaption = VfLabel(this, "", "Print File Prefix:");
    PrintFileLabel = VfLabel(this, "PrintFileLabel", "");
    auto* accessionCaption = VfLabel(this, "", "Accession Number:");
    AccessionNumberLabel = VfLabel(this, "AccessionNumberLabel", "");
    PaymentSAPCaption = VfLabel(this, "PaymentSAPCaption", "Payment SAP:");
    PaymentSAPLabel = VfLabel(this, "PaymentSAPLabel", "");
    StatusLabel = VfLabel(this, "StatusLabel", "Status:");
    StatusValueLabel = VfLabel(this, "StatusValueLabel", "");
    PaymentGroupBox = new TGroupBox(this);
    PaymentGroupBox->SetName("PaymentGroupBox");
    PaymentGroupBox->SetCaption("Payment Information:");
    TotalLabel = VfMoney(this, "TotalLabel");
    CreditsLabel = VfMoney(this, "CreditsLabel");
    PaymentLabel = VfMoney(this, "PaymentLabel");
    InvoiceTree = new TStringTree(this);
    InvoiceTree->SetName("InvoiceTree");
    // The order of these columns is the column number that InvoiceTreeText switches on, from 0 for
    // Notes to 6 for Total Paid. Adding or moving one means changing that switch too.
    for (auto [caption, width] : {std::pair<const char*, int>{"Notes", 50}, {"Invoice", 110}, {"Date", 90},
                                  {"Invoice Amount Paid", 130}, {"Invoice Fees Paid", 120},
                                  {"Invoice Taxes Paid", 120}, {"Total Paid", 100}})
        InvoiceTree->AddColumn(caption, width);
    InvoiceTree->SetRowSelect(true);
    InvoiceTree->SetMinSize(600, 160);
    // The tree stores no text and asks for each cell when it needs it. Only top-level nodes are
    // invoices, and a node's index is the invoice's position in the payment.
    InvoiceTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? InvoiceTreeText(node->Index(), column) : std::string();
    };
    InvoiceTree->OnDblClick = [this](TObject*) { ExpandInvoiceBtnClick(); };
    VfRadios(this, ClosingRadioGroup, ExitRadioButton, RepeatRadioButton, " When Closing...");
    OKBtn = VfButton(this, "OKBtn", "OK", [this] { OKBtnClick(); });
    OKBtn->SetDefault(true);
    ExpandCreditsBtn = VfButton(this, "ExpandCreditsBtn", "Expand &Credits", [this] { ExpandCreditsBtnClick(); });
    // Starts disabled, as the notes button does; FillWindow enables it once the voucher turns out
    // to have credits.
    ExpandCreditsBtn->SetEnabled(false);
    ExpandInvoiceBtn = VfButton(this, "ExpandInvoiceBtn", "Expand &Invoice", [this] { ExpandInvoiceBtnClick(); });
    NotesBtn = VfButton(this, "NotesBtn", "&Notes", [this] { NotesBtnClick(); });
    NotesBtn->SetEnabled(false);
    PrintBtn = VfButton(this, "PrintBtn", "&Print", [this] { PrintVoucher(); });
    DeleteBtn = VfButton(this, "DeleteBtn", "&Delete", [this] { DeleteBtnClick(); });

    auto& column = SetColumnLayout();
    const auto pair = [](TBoxLayout& row, TControl* a, TControl* b) {
        row.Add(a);
        row.Add(b, 1);
    };
    auto& first = column.AddRow();
    pair(first, idCaption, VoucherIDLabel);
    pair(first, vendorCaption, VendorLabel);
    auto& second = column.AddRow();
    pair(second, dateCaption, PayDateLabel);
    pair(second, prefixCaption, PrintFileLabel);
    auto& third = column.AddRow();
    pair(third, accessionCaption, AccessionNumberLabel);
    pair(third, PaymentSAPCaption, PaymentSAPLabel);
    pair(third, StatusLabel, StatusValueLabel);
    auto& money = PaymentGroupBox->SetColumnLayout();
    for (auto [caption, value] : {std::pair<const char*, TOvelCurrencyLabel*>{"Total Amount:", TotalLabel},
                                  {"Total Applied Credits:", CreditsLabel},
                                  {"Total Payment:", PaymentLabel}}) {
        auto& row = money.AddRow();
        row.Add(VfLabel(this, "", caption));
        row.Add(value, 1);
    }
    auto& middle = column.AddRow();
    middle.Add(PaymentGroupBox, 1);
    middle.Add(ClosingRadioGroup);
    column.Add(InvoiceTree, 1);
    auto& buttons = column.AddRow();
    for (TControl* b : std::initializer_list<TControl*>{ExpandInvoiceBtn, ExpandCreditsBtn, NotesBtn, PrintBtn, DeleteBtn})
        buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(OKBtn);
    SetMinSize(640, 420);
    OnClose = [this](TObject*, TCloseAction& action) {
        // Opened for deletion, deleted or not: the lock goes back once.
        if (Mode == kVoucherDeleteMode) {
            // Mode changes before the request is sent, so closing again cannot send a second
            // release. Releasing makes SendVoucherAction skip the deletion reason and makes
            // HandleAddResponse ignore the answer, which would otherwise show a message or call
            // Close from inside the close.
            Mode = kVoucherReleased;
            SetVisible(false);
            Releasing = true;
            SendVoucherAction();
        }
        action = TCloseAction::caFree;
    };
}

TAcqzVoucherForm::~TAcqzVoucherForm() = default;

// The caller keeps its voucher; this window works on a copy. SetConnection has to come first,
// because the repeat choice and the lookups in FillWindow use the connection.
void TAcqzVoucherForm::ShowVoucher(const TXarRecAcqzVoucher* voucher, int mode)
{
    if (!voucher) {
        Close();
        return;
    }
    Voucher = TXarRecAcqzVoucher::CreateCopy(*voucher, true);
    Mode = mode;
    const bool repeat = voucher_ui::ReadRepeatChoice(GetConnection());
    RepeatRadioButton->SetChecked(repeat);
    ExitRadioButton->SetChecked(!repeat);
    FillWindow();
}

void TAcqzVoucherForm::FillWindow()
{
    if (!Voucher) {
        Close();
        return;
    }
    TConnection* connection = GetConnection();
    const TXarAcqzPaymentRecord* payment = Voucher->GetPaymentRecord();
    VoucherIDLabel->SetCaption(payment ? payment->GetVoucherId() : std::string());
    // Starts from the user's own institution, or -1 without a connection, and is replaced by the
    // vendor's when the vendor is found. The SAP lookups below depend on it, so they must stay
    // after the vendor lookup.
    Institution = connection ? connection->GetCirculationParameters().GetInstitution() : -1;
    std::string vendorName;
    int32_t vendorInstitution = -1;
    if (connection && payment && voucher_ui::FindVendor(*connection, payment->GetVendorId(), vendorName, vendorInstitution)) {
        VendorLabel->SetCaption(vendorName);
        Institution = vendorInstitution;
    }
    if (payment) {
        PayDateLabel->SetCaption(VfDate(payment->GetPaymentDate()));
        PrintFileLabel->SetCaption(payment->GetPrintFilePrefix());
        AccessionNumberLabel->SetCaption(payment->GetAccessionNumber());
    }
    const bool sap = connection && voucher_ui::UsesSAPCodes(*connection, Institution);
    PaymentSAPCaption->SetVisible(sap);
    PaymentSAPLabel->SetVisible(sap);
    if (sap && payment)
        PaymentSAPLabel->SetCaption(voucher_ui::SAPCodeText(*connection, Institution, payment->GetSAPCodeId(), " "));
    // Reflects the content of this voucher: the credits button follows the presence of a credits
    // object, while the notes button needs actual notes and gets an asterisk to show that there
    // are some.
    ExpandCreditsBtn->SetEnabled(Voucher->GetCredits() != nullptr);
    NotesBtn->SetEnabled(VfHasNotes(payment));
    if (VfHasNotes(payment)) NotesBtn->SetCaption("&Notes*");
    DeleteBtn->SetVisible(Mode == kVoucherDeleteMode);
    const bool customer = TQelDatabaseFlag::IsSet();
    StatusLabel->SetVisible(customer);
    StatusValueLabel->SetVisible(customer);
    if (customer && connection && payment)
        StatusValueLabel->SetCaption(voucher_ui::StatusName(*connection, payment->GetStatusId()));
    ShowTotals();
    InvoiceTree->Clear();
    // Only the number of rows is set; the texts are fetched later through OnGetText and
    // InvoiceTreeText, which read the voucher held by this window.
    if (payment && payment->GetInvoices()) InvoiceTree->SetRootNodeCount(payment->GetInvoices()->GetCount());
    Show();
}

// The payment is the total less the applied credits: a total of 100.00 with credits of 15.00 shows
// a payment of 85.00. Without a payment record all three show zero. The currency code is set
// before the values.
void TAcqzVoucherForm::ShowTotals()
{
    const TXarAcqzPaymentRecord* payment = Voucher ? Voucher->GetPaymentRecord() : nullptr;
    if (!payment) {
        for (TOvelCurrencyLabel* label : {TotalLabel, CreditsLabel, PaymentLabel}) label->SetValue(0);
        return;
    }
    const std::string code = payment->GetCurrencyCode();
    for (TOvelCurrencyLabel* label : {TotalLabel, CreditsLabel, PaymentLabel}) label->SetCurrencyCode(code);
    const TDecimalAmount total = payment->GetTotal();
    const TDecimalAmount credits = Voucher->GetAppliedCredits();
    TotalLabel->SetValue(voucher_ui::Fixed(total));
    CreditsLabel->SetValue(voucher_ui::Fixed(credits));
    PaymentLabel->SetValue(voucher_ui::Fixed(payment_money::Subtract(total, credits)));
}

TDecimalAmount TAcqzVoucherForm::GetInvoiceAmountPaid(const TXarAcqzPaymentInvoiceRecord& entry)
{
    // Fees and taxes each come off when the entry has them, as the lines'
    // Line Amount Paid has it.
    return payment_money::Subtract(payment_money::Subtract(entry.GetPreviouslyPaid(), VfPaid(entry.GetFeeAccounts())),
                                   VfPaid(entry.GetTaxAccounts()));
}

// The row is checked against the invoice count, so a request for a row that does not exist, or one
// made without a voucher, gives an empty cell.
std::string TAcqzVoucherForm::InvoiceTreeText(int row, int column) const
{
    const TXarAcqzPaymentRecord* payment = Voucher ? Voucher->GetPaymentRecord() : nullptr;
    const TXarAcqzPaymentInvoices* invoices = payment ? payment->GetInvoices() : nullptr;
    if (!invoices || row < 0 || row >= invoices->GetCount()) return "";
    const TXarAcqzPaymentInvoiceRecord& entry = invoices->GetInvoice(row);
    const std::string code = payment->GetCurrencyCode();
    switch (column) {
    // Notes belong to the payment and not to one invoice, so the asterisk appears on all rows or
    // on none.
    case 0: return VfHasNotes(payment) ? "*" : "";
    case 1: return entry.GetInvoiceId();
    case 2: return VfDate(entry.GetInvoiceDate());
    case 3: return voucher_ui::Money(code, GetInvoiceAmountPaid(entry));
    case 4: return voucher_ui::Money(code, VfPaid(entry.GetFeeAccounts()));
    case 5: return voucher_ui::Money(code, VfPaid(entry.GetTaxAccounts()));
    case 6: return voucher_ui::Money(code, entry.GetPreviouslyPaid());
    default: return "";
    }
}

// Also run by a double click in the tree, so it cannot assume that a row is selected.
void TAcqzVoucherForm::ExpandInvoiceBtnClick()
{
    TVirtualNode* node = InvoiceTree->GetFocusedNode();
    if (!node) {
        voucher_ui::Information("You must select an invoice to expand.");
        return;
    }
    const TXarAcqzPaymentRecord* payment = Voucher ? Voucher->GetPaymentRecord() : nullptr;
    const TXarAcqzPaymentInvoices* invoices = payment ? payment->GetInvoices() : nullptr;
    if (!invoices || node->Parent || node->Index() >= invoices->GetCount()) return;
    const TXarAcqzPaymentInvoiceRecord& entry = invoices->GetInvoice(node->Index());
    const TXarAcqzPaymentDetails* details = entry.GetDetails();
    // The first detail alone decides: if it carries a shipment ID, the whole invoice goes to the
    // registered shipment view, otherwise to the ordinary invoice window.
    if (details && details->GetCount() > 0 && !details->GetDetail(0).GetShipmentId().empty()) {
        // The customer's shipment view of the invoice.
        const auto& show = CustomerVoucherWindows().ShowShipmentInvoice;
        if (!show)
            voucher_ui::Information(kWindowNotAvailable);
        else
            show(GetConnection(), VoucherIDLabel->GetCaption(), entry);
        return;
    }
    auto* view = ui::Create<TAcqzVoucherInvoiceForm>(this);
    // The guard frees the modal window when this block is left, also when ShowInvoice or ShowModal
    // throws.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{view};
    view->SetConnection(GetConnection());
    view->ShowInvoice(VoucherIDLabel->GetCaption(), &entry);
    view->ShowModal();
}

void TAcqzVoucherForm::ExpandCreditsBtnClick()
{
    if (!Voucher || !Voucher->GetCredits()) return;
    // Unlike the invoice view this window is not modal. It is owned by this form and is given the
    // credits of this form's voucher copy.
    creditsView_ = new TAcqzVoucherCreditsForm(this);
    creditsView_->SetConnection(GetConnection());
    creditsView_->ShowCredits(Voucher->GetCredits());
    creditsView_->Show();
}

void TAcqzVoucherForm::NotesBtnClick()
{
    VfShowNotes(GetConnection(), Voucher ? Voucher->GetPaymentRecord() : nullptr, "TAcqzVoucherFormNoNotes");
}

// The status ID is first turned into a status type, and the refusal is by type, so it does not
// depend on which IDs are in use. A refused or unconfirmed deletion leaves the window open with
// the lock still held until it closes.
void TAcqzVoucherForm::DeleteBtnClick()
{
    TConnection* connection = GetConnection();
    const TXarAcqzPaymentRecord* payment = Voucher ? Voucher->GetPaymentRecord() : nullptr;
    if (!connection || !payment) return;
    const int32_t type = voucher_ui::StatusType(*connection, payment->GetStatusId());
    if (type == 4 || type == 7 || type == 8) {
        voucher_ui::Information("Cannot delete a voucher with a status of Approved, Sent to Payer or Paid.");
        return;
    }
    if (MessageDlg("Do you really want to delete this voucher?", TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    Releasing = false;
    SendVoucherAction();
}

// Serves both the deletion and the release on closing; Releasing decides which. Both name the
// voucher by its record ID, not by the voucher ID that the user types.
void TAcqzVoucherForm::SendVoucherAction()
{
    TConnection* connection = GetConnection();
    if (!connection || !Voucher) return;
    try {
        TXarAcqzAddVoucherRequest request(connection);
        request.SetVoucherId(Voucher->GetVoucherRecordId());
        if (Releasing) {
            request.SetAction(kVoucherRelease);
        } else {
            // Giving no reason cancels the deletion: nothing is sent and the window stays open.
            if (!TDeletionReasonHandler::AskDeletionReason(kDeletionKindVoucher, DeletionReason)) return;
            request.SetAction(kVoucherDelete);
            request.SetDeletionReason(DeletionReason);
        }
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // A reply of another type becomes null through the cast, and HandleAddResponse reports
        // that as unknown data. The raw pointer is valid only during this call, while reply still
        // owns the message.
        HandleAddResponse(dynamic_cast<TXarAddResponse*>(reply.get()));
    } catch (const Exception& e) {
        voucher_ui::Error(std::string("Error Deleting Voucher: ") + e.what());
    }
}

void TAcqzVoucherForm::HandleAddResponse(TXarAddResponse* response)
{
    if (Releasing) return;  // the closing window goes on freeing itself
    if (!response) {
        voucher_ui::Error(voucher_ui::kUnknownData);
        Close();
        return;
    }
    if (!response->Succeeded()) {
        // Refused: the server says why, and the voucher can still be looked at.
        voucher_ui::Error(response->GetDiagnosticText());
        return;
    }
    // A successful answer may carry a text from the server, which is preferred; an absent or empty
    // one is replaced by a standard message. The Close that follows still finds delete mode and
    // sends the release.
    const std::string text = response->HasDiagnostic() ? response->GetDiagnosticText() : std::string();
    voucher_ui::Information(!text.empty() ? text : std::string("Voucher Deleted"));
    Close();
}

// The choice is stored whichever button is checked, so the next display starts with it. Repeating
// always opens the request window in view mode, even after a deletion request, and this window is
// hidden first so the two do not show together.
void TAcqzVoucherForm::OKBtnClick()
{
    voucher_ui::StoreRepeatChoice(GetConnection(), RepeatRadioButton->GetChecked());
    if (RepeatRadioButton->GetChecked()) {
        SetVisible(false);
        TVoucherRequestForm::OpenRequest(GetConnection(), kVoucherViewMode);
    }
    Close();
}

// With the customer flag set, the registered letter printer takes over and no template is asked
// for. Otherwise the user picks a template, and leaving the chooser without a file name prints
// nothing.
void TAcqzVoucherForm::PrintVoucher()
{
    if (!Voucher) return;
    if (TQelDatabaseFlag::IsSet()) {
        // The customer's voucher letters.
        const auto& print = CustomerVoucherWindows().PrintLetter;
        if (!print)
            voucher_ui::Information(kWindowNotAvailable);
        else
            print(GetConnection(), *Voucher);
        return;
    }
    auto* chooser = ui::Create<TFileChooser>(&Application());
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{chooser};
    chooser->SetConnection(GetConnection());
    chooser->ChooseVoucherTemplate();
    if (!chooser->ChosenFileName.empty()) Print(chooser->ChosenFileName);
}

void TAcqzVoucherForm::PrintMenuClick()
{
    if (Voucher) Print("");
}

// Dereferences Voucher without a test, so callers must check it first, as PrintVoucher and
// PrintMenuClick do.
void TAcqzVoucherForm::Print(const std::string& templateName) { VfPrint(GetConnection(), *Voucher, templateName); }

void TAcqzVoucherForm::DoOutput(int command)
{
    if (command == voucher_ui::kPrintCommand) PrintMenuClick();
}

// ---- the voucher without invoices

TAcqzVoucherWithoutInvoicesForm::TAcqzVoucherWithoutInvoicesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzVoucherWithoutInvoicesForm");
    SetCaption("Display Voucher Without Invoices");
    // Each entry pairs a caption with the address of the member that will hold its value label.
    // The names array below runs in parallel and is read by position, so both must keep the same
    // order and length.
    const std::pair<const char*, TLabel**> rows[] = {{"Voucher ID: ", &VoucherIDLabel},
                                                     {"Vendor:", &VendorLabel},
                                                     {"Payment Date:", &PaymentDateLabel},
                                                     {"Print File Prefix:", &PrintPrefixLabel},
                                                     {"Accession Number:", &AccessionNumberLabel},
                                                     {"Currency:", &CurrencyLabel}};
    const char* names[] = {"VoucherIDLabel", "VendorLabel", "PaymentDateLabel", "PrintPrefixLabel",
                           "AccessionNumberLabel", "CurrencyLabel"};
    auto& column = SetColumnLayout();
    int index = 0;
    for (auto [caption, target] : rows) {
        auto& row = column.AddRow();
        row.Add(VfLabel(this, "", caption));
        *target = VfLabel(this, names[index++], "");
        row.Add(*target, 1);
    }
    auto& totalRow = column.AddRow();
    totalRow.Add(VfLabel(this, "", "Voucher Total:"));
    TotalLabel = VfMoney(this, "TotalLabel");
    totalRow.Add(TotalLabel, 1);
    auto& sapRow = column.AddRow();
    PaymentSAPCaption = VfLabel(this, "PaymentSAPCaption", "Payment SAP:");
    PaymentSAPLabel = VfLabel(this, "PaymentSAPLabel", "");
    sapRow.Add(PaymentSAPCaption);
    sapRow.Add(PaymentSAPLabel, 1);
    AccountGroupBox = new TGroupBox(this);
    AccountGroupBox->SetName("AccountGroupBox");
    AccountGroupBox->SetCaption("Account Information:");
    AccountMCListBox = new TMultiColumnListBox(this);
    AccountMCListBox->SetName("AccountMCListBox");
    // These three sections match the three tab-separated parts of the text that ShowVoucher adds
    // for each account.
    AccountMCListBox->AddSection("Fiscal Year", 100);
    AccountMCListBox->AddSection("Account", 160);
    AccountMCListBox->AddSection("Amount", 100);
    AccountMCListBox->SetMinSize(380, 120);
    AccountGroupBox->SetColumnLayout().Add(AccountMCListBox, 1);
    column.Add(AccountGroupBox, 1);
    VfRadios(this, ClosingRadioGroup, ExitRadioButton, RepeatRadioButton, "When Closing...");
    CloseBtn = VfButton(this, "CloseBtn", "&Close", [this] { CloseBtnClick(); });
    CloseBtn->SetDefault(true);
    CloseBtn->SetCancel(true);
    NotesBtn = VfButton(this, "NotesBtn", "&Notes", [this] { NotesBtnClick(); });
    NotesBtn->SetEnabled(false);
    auto& bottom = column.AddRow();
    bottom.Add(ClosingRadioGroup);
    bottom.AddStretch();
    bottom.Add(NotesBtn);
    bottom.Add(CloseBtn);
    SetMinSize(420, 400);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzVoucherWithoutInvoicesForm::~TAcqzVoucherWithoutInvoicesForm() = default;

// Shows a voucher that carries account amounts and closes at once when it is null, has no payment
// record or has no amounts. SetConnection must come first. The list is not cleared here, so the
// method expects a freshly created window.
void TAcqzVoucherWithoutInvoicesForm::ShowVoucher(const TXarRecAcqzVoucher* voucher)
{
    const TXarAcqzPaymentRecord* source = voucher ? voucher->GetPaymentRecord() : nullptr;
    if (!source || !source->GetAccountAmounts()) {
        Close();
        return;
    }
    Voucher = TXarRecAcqzVoucher::CreateCopy(*voucher, false);
    const TXarAcqzPaymentRecord* payment = Voucher->GetPaymentRecord();
    TConnection* connection = GetConnection();
    const bool repeat = voucher_ui::ReadRepeatChoice(connection);
    RepeatRadioButton->SetChecked(repeat);
    ExitRadioButton->SetChecked(!repeat);
    VoucherIDLabel->SetCaption(payment->GetVoucherId());
    int32_t institution = connection ? connection->GetCirculationParameters().GetInstitution() : -1;
    std::string vendorName;
    int32_t vendorInstitution = -1;
    if (connection && voucher_ui::FindVendor(*connection, payment->GetVendorId(), vendorName, vendorInstitution)) {
        VendorLabel->SetCaption(vendorName);
        institution = vendorInstitution;
    }
    PaymentDateLabel->SetCaption(VfDate(payment->GetPaymentDate()));
    PrintPrefixLabel->SetCaption(payment->GetPrintFilePrefix());
    AccessionNumberLabel->SetCaption(payment->GetAccessionNumber());
    const std::string code = payment->GetCurrencyCode();
    CurrencyLabel->SetCaption(code);
    TotalLabel->SetCurrencyCode(code);
    TotalLabel->SetValue(voucher_ui::Fixed(payment->GetTotal()));
    TFiscalYearManager years(connection);
    const IAcqzAccountFiscalYearManagerPtr accounts = TAcqzAccountFiscalYearFactory::GetManager();
    const TXarAcqzAccountAmounts* amounts = payment->GetAccountAmounts();
    for (int i = 0; i < amounts->GetCount(); ++i) {
        const TXarAcqzAccountAmountRecord& entry = amounts->GetEntry(i);
        // A fiscal year or account that cannot be found leaves its cell empty, but the row is
        // still added, so the amounts listed stay complete.
        const TAcqzFiscalYear* year = years.FindFiscalYear(entry.GetFiscalYearId());
        const IAccountPtr account =
            connection ? accounts->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), connection) : nullptr;
        // The tabs separate the columns: a year named 2023 and an account named Books give 2023, a
        // tab, Books, a tab and the amount in the voucher's currency. An empty name keeps its tab,
        // so the amount stays in the third column.
        AccountMCListBox->GetItems().Add((year ? year->Name : std::string()) + "\t" +
                                         (account ? account->GetName() : std::string()) + "\t" +
                                         voucher_ui::Money(code, entry.GetAmount()));
    }
    // Uses the vendor's institution when the vendor was found above, otherwise the user's own,
    // just as the invoice display does.
    const bool sap = connection && voucher_ui::UsesSAPCodes(*connection, institution);
    PaymentSAPCaption->SetVisible(sap);
    PaymentSAPLabel->SetVisible(sap);
    if (sap) PaymentSAPLabel->SetCaption(voucher_ui::SAPCodeText(*connection, institution, payment->GetSAPCodeId(), " "));
    if (VfHasNotes(payment)) {
        NotesBtn->SetEnabled(true);
        NotesBtn->SetCaption("&Notes*");
    }
    Show();
}

// Same closing steps as the invoice display's OK button, and it shares that window's stored repeat
// choice. No lock is released here, because the request window has already dealt with it.
void TAcqzVoucherWithoutInvoicesForm::CloseBtnClick()
{
    voucher_ui::StoreRepeatChoice(GetConnection(), RepeatRadioButton->GetChecked());
    if (RepeatRadioButton->GetChecked()) {
        SetVisible(false);
        TVoucherRequestForm::OpenRequest(GetConnection(), kVoucherViewMode);
    }
    Close();
}

void TAcqzVoucherWithoutInvoicesForm::NotesBtnClick()
{
    VfShowNotes(GetConnection(), Voucher ? Voucher->GetPaymentRecord() : nullptr,
                "TAcqzVoucherWithoutInvoicesFormNoNotes");
}

void TAcqzVoucherWithoutInvoicesForm::PrintMenuClick()
{
    if (Voucher) VfPrint(GetConnection(), *Voucher, "");
}

// Reacts to the print command alone and ignores the others, so a further output command needs its
// own branch here.
void TAcqzVoucherWithoutInvoicesForm::DoOutput(int command)
{
    if (command == voucher_ui::kPrintCommand) PrintMenuClick();
}

}  // namespace halvex
