/*
 * Runs the window in which a vendor's unpaid invoices are put on a voucher, credits are applied
 * and the voucher is saved to the server, with a letter printed if wanted. Invoices move as copies
 * between InvoiceList (still open) and VoucherList (being paid), and PaymentRecord collects the
 * header fields as they are edited. SendVoucher sends both, sets Mode to kPayListUnderWay and
 * waits for the reply, which leads to another try, a cancel's end, or fetching the saved voucher
 * for its letter. Copies share their credits, so a credit ledger gives back what a dropped copy
 * used unless it is kept. A connection has to be set before FormCreate, and the loading follows
 * it.
 */
#include "client/acqz/shipments/customer_pay_list_form.h"

#include <functional>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/pay_invoice_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/customer_pay_invoice_form.h"
#include "client/acqz/shipments/customer_pay_letters.h"
#include "client/acqz/vendors.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace pt = payment_texts;
namespace pm = payment_money;

namespace {

// Passed to TAcqzStatuses to say which set of statuses fills StatusCombo.
constexpr int kPayListStatuses = 10016;
// This diagnostic condition and the next are the two refusals that HandleAddResponse answers with
// more than the server's text: this one asks for another voucher ID, the other offers to send
// again as confirmed.
constexpr int kPayListDuplicateId = 3101;
constexpr int kPayListEncumbrance = 18001;
// The one command that DoOutput acts on.
constexpr int kPayListPrintCommand = 30;
// Sent in place of kVoucherUpdate when an opened voucher is given up.
constexpr int kPayListCancelAction = 4;

// Cuts blanks and line ends at both ends: " EUR \r\n" becomes "EUR". Text made of blanks alone has
// no first character to keep and gives an empty string.
std::string PayListTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void PayListError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
void PayListInformation(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

// The entry's first line carries a shipment: the customer's shipment invoice.
bool PayListIsShipmentInvoice(const TXarAcqzPaymentInvoiceRecord& entry)
{
    // Missing details or an empty list of lines answer false, so such an entry is treated as an
    // ordinary invoice.
    const TXarAcqzPaymentDetails* details = entry.GetDetails();
    return details && details->GetCount() > 0 && !details->GetDetail(0).GetShipmentId().empty();
}

int PayListUSDDecimals()
{
    // Two digits are used when there is no shared controller or it does not know the dollar.
    TCurrencyController* controller = GetSharedCurrencyController();
    TCurrencyFormat* format = controller ? controller->FindFormat("USD") : nullptr;
    return format ? format->GetDecimalDigits() : 2;
}

// a × b at `decimals`, halves away from zero, as ten-thousandths.
int64_t PayListProductFixed(const TDecimalAmount& a, const TDecimalAmount& b, int decimals)
{
    TDecimalAmount product;
    // Digits multiply and scales add: 1.25 (125, scale 2) times 10.10 (1010, scale 2) is 126250 at
    // scale 4.
    product.Digits = a.Digits * b.Digits;
    product.Scale = a.Scale + b.Scale;
    // The first step rounds to the currency's decimals, the second only widens to four places:
    // 12.6250 at 2 decimals becomes 12.63 and is returned as 126300. Going straight to four places
    // would keep fractions of a cent.
    return product.Rescaled(decimals).Rescaled(4).Digits;
}

}  // namespace

// Message keys carry the form's name in front, so "NoRecord" is looked up as
// "TAcqzPossiblePayQelFormNoRecord". The English wording is handed over with the key.
std::string TAcqzPossiblePayQelForm::Text(const char* key, const char* english) const
{
    return pt::OldText((std::string("TAcqzPossiblePayQelForm") + key).c_str(), english);
}

// Makes the controls in code, connects their handlers and lays them out; the data comes later
// through the load methods. Handlers that write to PaymentRecord test it first, since it does not
// exist until something is loaded.
TAcqzPossiblePayQelForm::TAcqzPossiblePayQelForm(ui::TComponent* owner)
    : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("AcqzPossiblePayQelForm");
    SetCaption("Select Invoices for Payment - Qel");
    SetHelpContext(2840);
    // A help number of 0 means the control gets no help context of its own.
    const auto button = [this](const char* name, const char* caption, int help, std::function<void()> click) {
        ui::TButton* made = acq_controls::Button(this, name, caption, std::move(click));
        if (help) made->SetHelpContext(help);
        return made;
    };
    const auto combo = [this](const char* name, int help) {
        auto* made = new ui::TComboBox(this);
        made->SetName(name);
        // The user can pick but not type, so the text of these combos is one of their items, or
        // empty. IsAllCurrencies relies on that when it compares the text.
        made->SetStyle(ui::TComboBoxStyle::csDropDownList);
        if (help) made->SetHelpContext(help);
        return made;
    };
    const auto money = [this](const char* name) { return pt::NewMoneyLabel(this, name); };
    const auto tree = [this](const char* name, bool multi) {
        auto* made = new TMultiColumnListBox(this);
        made->SetName(name);
        // RowText joins its fields in this same order. A column added, removed or moved here needs
        // the same change there, or amounts appear under the wrong heading.
        const std::pair<const char*, int> columns[] = {{"Invoice ID", 100},   {"Date", 90},      {"Invoice Total", 80},
                                                       {"Invoice Fees", 80},  {"Invoice Taxes", 80}, {"Credits", 72},
                                                       {"Prev Paid", 80},     {"Payment", 80},   {"Balance", 80}};
        for (const auto& [caption, width] : columns) made->AddSection(caption, width);
        // The list of open invoices takes several rows at once, the voucher's list one.
        // SelectedRows and OneVoucherRow work with either.
        made->SetMultiSelect(multi);
        made->SetExtendedSelect(multi);
        made->SetMinSize(700, 110);
        return made;
    };

    VoucherIDLabel = acq_controls::Label(this, "VoucherIDLabel", "Voucher ID: ");
    VoucherEdit = new ui::TEdit(this);
    VoucherEdit->SetName("VoucherEdit");
    VoucherEdit->SetMaxLength(30);
    VoucherEdit->SetHelpContext(2841);
    // Each edit goes straight into the record, and SendVoucher does not read this box again. The
    // handler finds the record through the form, so it also works after LoadVoucher has put
    // another record in place.
    VoucherEdit->OnChange = [this](ui::TObject*) {
        if (PaymentRecord) PaymentRecord->SetVoucherId(VoucherEdit->GetText());
    };
    VoucherIDLabel->SetFocusControl(VoucherEdit);
    VendorCaption = acq_controls::Label(this, "VendorCaption", "Vendor:");
    VendorLabel = acq_controls::Label(this, "VendorLabel", "");
    VendorLabel->SetShowHint(true);
    PayDateCaption = acq_controls::Label(this, "PayDateCaption", "Payment Date:");
    PayDatePicker = new ui::TDateTimePicker(this);
    PayDatePicker->SetName("PayDatePicker");
    PayDatePicker->SetKind(ui::TDateTimeKind::dtkDate);
    PayDatePicker->SetHelpContext(2842);
    PayDatePicker->OnChange = [this](ui::TObject*) {
        if (PaymentRecord) PaymentRecord->SetPaymentDate(PayDatePicker->GetDateTime());
    };
    AccessionCaption = acq_controls::Label(this, "AccessionCaption", "Accession Number:");
    AccessionNumberEdit = new ui::TEdit(this);
    AccessionNumberEdit->SetName("AccessionNumberEdit");
    AccessionNumberEdit->SetHelpContext(2844);
    AccessionNumberEdit->OnChange = [this](ui::TObject*) {
        if (PaymentRecord) PaymentRecord->SetAccessionNumber(AccessionNumberEdit->GetText());
    };
    CurrencyCaption = acq_controls::Label(this, "CurrencyCaption", "Currency:");
    CurrencyCombo = combo("CurrencyCombo", 2845);
    CurrencyCombo->OnChange = [this](ui::TObject*) { CurrencyComboChange(); };
    CurrencyLabel = acq_controls::Label(this, "CurrencyLabel", "");
    PaymentSAPCaption = acq_controls::Label(this, "PaymentSAPCaption", "Payment SAP:");
    PaymentSAPCombo = combo("PaymentSAPCombo", 2846);
    PaymentSAPCombo->OnChange = [this](ui::TObject*) {
        if (!PaymentRecord) return;
        const int index = PaymentSAPCombo->GetItemIndex();
        // The item's object holds the code's ID, not the code's text. -1 is stored when nothing is
        // chosen.
        PaymentRecord->SetSAPCodeId(index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1);
    };
    StatusCaption = acq_controls::Label(this, "StatusCaption", "Payment Status:");
    StatusCombo = combo("StatusCombo", 0);
    StatusCombo->OnChange = [this](ui::TObject*) { StatusComboChange(); };
    StatusCaption->SetFocusControl(StatusCombo);
    PayerPayDateCaption = acq_controls::Label(this, "PayerPayDateCaption",
                                              "Embassy/Payer Fiscal Year/Month (yyyy/mm):");
    PayerPayDateEdit = new ui::TEdit(this);
    PayerPayDateEdit->SetName("PayerPayDateEdit");
    // Seven characters are just enough for yyyy/mm.
    PayerPayDateEdit->SetMaxLength(7);
    TotalInUSDCaption = acq_controls::Label(this, "TotalInUSDCaption", "Total in USD:");
    TotalInUSDEdit = new TOvelCurrencyEdit(this);
    TotalInUSDEdit->SetName("TotalInUSDEdit");
    TotalInUSDEdit->SetController(GetSharedCurrencyController());
    TotalInUSDEdit->SetCurrencyCode("USD");
    // The amount is compared when the box is left, not at each key, so a half-typed figure does
    // not count as a change.
    TotalInUSDEdit->OnExit = [this](ui::TObject*) { TotalInUSDEditExit(); };
    AccountClassCaption = acq_controls::Label(this, "AccountClassCaption", "Accounting Classification:");
    AccountClassMemo = new ui::TMemo(this);
    AccountClassMemo->SetName("AccountClassMemo");
    AccountClassMemo->SetMaxLength(200);
    AccountClassMemo->SetMinSize(200, 40);

    BalanceGroupBox = new ui::TGroupBox(this);
    BalanceGroupBox->SetName("BalanceGroupBox");
    BalanceGroupBox->SetCaption("Balance Information:");
    BalanceGroupBox->SetHelpContext(2840);
    TotalLabel = money("TotalLabel");
    PreviousPaidLabel = money("PreviousPaidLabel");
    CreditsLabel = money("CreditsLabel");
    NetPaymentLabel = money("NetPaymentLabel");
    BalanceLabel = money("BalanceLabel");
    NewBalanceLabel = money("NewBalanceLabel");

    InvoiceGroup = new ui::TGroupBox(this);
    InvoiceGroup->SetName("InvoiceGroup");
    InvoiceGroup->SetCaption("Invoices");
    InvoiceTree = tree("InvoiceTree", true);
    InvoiceTree->SetHelpContext(2847);
    // The click handler sits on the inner list of the multi-column control, here and for
    // PaymentTree.
    InvoiceTree->GetList().OnClick = [this](ui::TObject*) { InvoiceTreeClick(); };
    AddToVoucherBtn = button("AddToVoucherBtn", "&Add To Voucher", 2847, [this] { AddToVoucherBtnClick(); });
    VoucherGroupBox = new ui::TGroupBox(this);
    VoucherGroupBox->SetName("VoucherGroupBox");
    VoucherGroupBox->SetCaption("Voucher");
    PaymentTree = tree("PaymentTree", false);
    PaymentTree->GetList().OnClick = [this](ui::TObject*) { PaymentTreeClick(); };
    ExpandInvoiceBtn = button("ExpandInvoiceBtn", "E&xpand Invoice", 2850, [this] { ExpandInvoiceBtnClick(); });
    RemoveFromVoucherBtn =
        button("RemoveFromVoucherBtn", "&Remove From Voucher", 2850, [this] { RemoveFromVoucherBtnClick(); });
    InvoiceExpandCreditsBtn =
        button("InvoiceExpandCreditsBtn", "Expand Credits", 2851, [this] { InvoiceExpandCreditsBtnClick(); });
    InvoiceApplyCreditsBtn =
        button("InvoiceApplyCreditsBtn", "Apply Credits", 2852, [this] { InvoiceCreditsBtnClick(true); });
    InvoiceUnapplyCreditsBtn =
        button("InvoiceUnapplyCreditsBtn", "Unapply Credits", 2853, [this] { InvoiceCreditsBtnClick(false); });
    ExpandCreditsBtn = button("ExpandCreditsBtn", "Expand Cre&dits", 2856, [this] { ExpandCreditsBtnClick(); });
    ApplyCreditsBtn = button("ApplyCreditsBtn", "A&pply Credits", 2857, [this] { CreditsBtnClick(true); });
    UnapplyCreditsBtn = button("UnapplyCreditsBtn", "U&napply Credits", 2858, [this] { CreditsBtnClick(false); });
    // There are no credits before a load, so the credit buttons start disabled. UpdateButtons and
    // UpdateInvoiceButtons turn them on from the voucher's contents.
    for (ui::TButton* off : {InvoiceExpandCreditsBtn, InvoiceApplyCreditsBtn, InvoiceUnapplyCreditsBtn, ExpandCreditsBtn,
                             ApplyCreditsBtn, UnapplyCreditsBtn})
        off->SetEnabled(false);
    RescindApprovalBtn = button("RescindApprovalBtn", "Resc&ind Approval", 0, [this] { RescindApprovalBtnClick(); });
    NotesBtn = button("NotesBtn", "Notes", 2859, [this] { NotesBtnClick(); });

    SavingRadioGroup = new ui::TGroupBox(this);
    SavingRadioGroup->SetName("SavingRadioGroup");
    SavingRadioGroup->SetCaption("When Saving...");
    ExitRadioButton = new ui::TRadioButton(this);
    ExitRadioButton->SetName("ExitRadioButton");
    ExitRadioButton->SetCaption("Exit This Window");
    ExitRadioButton->SetHelpContext(2862);
    RepeatRadioButton = new ui::TRadioButton(this);
    RepeatRadioButton->SetName("RepeatRadioButton");
    RepeatRadioButton->SetCaption("Repeat This Function");
    RepeatRadioButton->SetHelpContext(2863);
    SaveBtn = button("SaveBtn", "&Save", 2860, [this] { SaveBtnClick(); });
    CancelBtn = button("CancelBtn", "Cancel", 2861, [this] { CancelBtnClick(); });
    CancelBtn->SetCancel(true);

    // These texts are components of the form so that GetFormMessage can look them up. The two
    // captions of NotesBtn differ by an asterisk that shows notes are attached.
    DuplicateVoucherID = new TMessageString(this, "DuplicateVoucherID", "Duplicate Voucher ID.");
    NotesAttached = new TMessageString(this, "NotesAttached", "Notes*");
    NoNotesAttached = new TMessageString(this, "NoNotesAttached", "Notes");

    auto& column = SetColumnLayout();
    // The caption keeps its own width and the control beside it takes the spare width of the row.
    const auto pair = [](ui::TBoxLayout& row, ui::TControl* a, ui::TControl* b) {
        row.Add(a);
        row.Add(b, 1);
    };
    auto& first = column.AddRow();
    pair(first, VoucherIDLabel, VoucherEdit);
    pair(first, VendorCaption, VendorLabel);
    auto& second = column.AddRow();
    pair(second, PayDateCaption, PayDatePicker);
    pair(second, AccessionCaption, AccessionNumberEdit);
    auto& third = column.AddRow();
    third.Add(CurrencyCaption);
    third.Add(CurrencyCombo, 1);
    third.Add(CurrencyLabel, 1);
    pair(third, StatusCaption, StatusCombo);
    auto& sap = column.AddRow();
    pair(sap, PaymentSAPCaption, PaymentSAPCombo);
    auto& fourth = column.AddRow();
    pair(fourth, PayerPayDateCaption, PayerPayDateEdit);
    pair(fourth, TotalInUSDCaption, TotalInUSDEdit);
    auto& fifth = column.AddRow();
    pair(fifth, AccountClassCaption, AccountClassMemo);
    auto& balances = BalanceGroupBox->SetGridLayout();
    pt::AddMoneyRows(this, balances,
                     {{"Total:", TotalLabel},
                      {"Previously Paid:", PreviousPaidLabel},
                      {"Applied Credits:", CreditsLabel},
                      {"Net Payment:", NetPaymentLabel},
                      {"Balance:", BalanceLabel},
                      {"New Balance:", NewBalanceLabel}},
                     3);
    column.Add(BalanceGroupBox);
    auto& invoices = InvoiceGroup->SetColumnLayout();
    invoices.Add(InvoiceTree, 1);
    auto& addRow = invoices.AddRow();
    addRow.Add(AddToVoucherBtn);
    addRow.AddStretch();
    column.Add(InvoiceGroup, 1);
    auto& voucher = VoucherGroupBox->SetColumnLayout();
    voucher.Add(PaymentTree, 1);
    auto& perInvoice = voucher.AddRow();
    for (ui::TControl* b : std::initializer_list<ui::TControl*>{ExpandInvoiceBtn, RemoveFromVoucherBtn,
                                                                 InvoiceExpandCreditsBtn, InvoiceApplyCreditsBtn,
                                                                 InvoiceUnapplyCreditsBtn})
        perInvoice.Add(b);
    auto& wide = voucher.AddRow();
    for (ui::TControl* b :
         std::initializer_list<ui::TControl*>{ExpandCreditsBtn, ApplyCreditsBtn, UnapplyCreditsBtn, RescindApprovalBtn})
        wide.Add(b);
    column.Add(VoucherGroupBox, 1);
    auto& bottom = column.AddRow();
    auto& saving = SavingRadioGroup->SetColumnLayout();
    saving.Add(ExitRadioButton);
    saving.Add(RepeatRadioButton);
    bottom.Add(SavingRadioGroup);
    bottom.AddStretch();
    bottom.Add(NotesBtn);
    bottom.Add(SaveBtn);
    bottom.Add(CancelBtn);
    SetMinSize(759, 744);
    // An empty set of notes is there from the start, so NotesBtnClick and SendVoucher have an
    // object to pass on even when nobody opened the notes.
    Notes = std::make_unique<TXarAcqzAttachedNotes>();
    // This choice holds until FormCreate reads the stored one.
    ExitRadioButton->SetChecked(true);
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        // An opened voucher is held by the server: the close becomes a
        // cancel, and its reply closes the window.
        if (PreviousModeOrMode() == kPayListOpened && Voucher && !CancelSent && !Closing) {
            // The window stays until the server answers: SendVoucher sets CancelSent, the reply
            // reaches CloseAfterReply, and the second pass through this handler takes the branch
            // below.
            action = ui::TCloseAction::caNone;
            Cancelling = true;
            SendVoucher(false);
            return;
        }
        *alive_ = false;
        // The flag in alive_ is cleared just before the window is given up, so a reply that
        // arrives between the close and the destruction is dropped.
        action = ui::TCloseAction::caFree;
    };
}

// Clears the flag again for a window that is destroyed without having been closed.
TAcqzPossiblePayQelForm::~TAcqzPossiblePayQelForm()
{
    *alive_ = false;
    // A list thrown away gives back the credits it used.
    if (creditLedger_) creditLedger_->Restore();
}

// The vendor being paid, from the possible payments if they name one, otherwise from the stored
// voucher, otherwise -1. LoadVoucher may load a newly made, empty list of payments, and then the
// voucher is the source.
int32_t TAcqzPossiblePayQelForm::PayeeId() const
{
    // A stored voucher comes without possible payments of its vendor.
    if (PossiblePayments && PossiblePayments->GetVendorId() != -1) return PossiblePayments->GetVendorId();
    if (Voucher && Voucher->GetPaymentRecord()) return Voucher->GetPaymentRecord()->GetVendorId();
    return -1;
}

// While a reply is awaited, Mode no longer tells a new voucher from an opened one. This gives the
// mode from before the request.
int TAcqzPossiblePayQelForm::PreviousModeOrMode() const { return Mode == kPayListUnderWay ? PreviousMode : Mode; }

// Sets the state of one run and fills the status list. OpenCustomerPayList calls it directly, and
// LoadPossiblePayments calls it if no status list exists yet. Without a connection Statuses stays
// null, and the status type is then -1 throughout.
void TAcqzPossiblePayQelForm::FormCreate()
{
    TConnection* connection = GetConnection();
    // Starts as true and is cleared by SendVoucher when the voucher is saved with a status type
    // other than 8.
    LetterWanted = true;
    // Together with USDChanged this tells a figure the user typed from the one the form worked
    // out.
    ComputedUSD = 0;
    USDChanged = false;
    StatusCombo->GetItems().Clear();
    if (connection) {
        Statuses = std::make_unique<TAcqzStatuses>(connection, connection->GetCirculationParameters().GetInstitution(),
                                                   kPayListStatuses);
        Statuses->ListStatuses(StatusCombo->GetItems());
    }
    ReadSaveOption();
}

// A hidden combo answers false, since it is hidden when there are fewer than two currencies or
// when a stored voucher has fixed the currency. The word is looked up with the same key that
// filled the item, so a translated "All" matches too.
bool TAcqzPossiblePayQelForm::IsAllCurrencies() const
{
    return CurrencyCombo->GetVisible() && CurrencyCombo->GetText() == Text("AllCurrencies", "All");
}

// The currency as the user sees it, from whichever of the combo and the label is showing. It can
// be the word for all currencies.
std::string TAcqzPossiblePayQelForm::ShownCurrency() const
{
    return CurrencyCombo->GetVisible() ? CurrencyCombo->GetText() : CurrencyLabel->GetCaption();
}

// The rules of this form go by the status type, while the record stores the status ID. -1 means
// that no status is chosen or no status list was loaded.
int32_t TAcqzPossiblePayQelForm::CurrentStatusType() const
{
    if (!Statuses || CurrentStatusId == -1) return -1;
    return Statuses->FindStatus(CurrentStatusId).StatusType;
}

// Keeps the ID even when the list has no such entry: the combo then shows nothing, but
// CurrentStatusType still finds the type through Statuses.
void TAcqzPossiblePayQelForm::SelectStatus(int32_t statusId)
{
    CurrentStatusId = statusId;
    int index = -1;
    for (int i = 0; i < StatusCombo->GetItems().GetCount(); ++i)
        if (auto* status = dynamic_cast<TAcqzStatus*>(StatusCombo->GetItems().GetObject(i)); status && status->Id == statusId)
            index = i;
    StatusCombo->SetItemIndex(index);
}

// Takes over the record and starts a fresh voucher from it. With an invoice ID, that invoice is
// paid in full and put on the voucher at once. LoadVoucher runs this first, with an empty ID, and
// then lays the stored voucher over the result.
void TAcqzPossiblePayQelForm::LoadPossiblePayments(TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                                   const std::string& invoiceId, int mode)
{
    Mode = mode;
    if (!record) {
        PayListInformation(Text("InvalidInvoice", "The invoice list is invalid."));
        if (PaymentRecord) Cancelling = true;
        // Closing is set before Close here and below, so that OnClose frees the window and does
        // not turn the close into a cancel request.
        Closing = true;
        Close();
        return;
    }
    if (!Statuses) FormCreate();
    PossiblePayments = std::move(record);
    PaymentRecord = std::make_unique<TXarAcqzPaymentRecord>(nullptr, nullptr);
    VoucherList = std::make_unique<TXarAcqzPaymentInvoices>();
    // Statuses can still be null after FormCreate if there is no connection.
    if (Statuses) {
        SelectStatus(Statuses->GetDefaultStatus().Id);
        // An opened voucher has its own status, which LoadVoucher selects afterwards, so the
        // default is recorded for a new one alone.
        if (Mode == kPayListNew) PaymentRecord->SetStatusId(CurrentStatusId);
    }
    // Made before any invoice is paid or any credit applied, so that the ledger starts from the
    // credits as they came with the record.
    creditLedger_ = std::make_unique<TXarAcqzCreditLedger>(PossiblePayments->GetCredits());
    const TXarAcqzPaymentInvoices* all = PossiblePayments->GetInvoices();
    // The lists are worked on as copies. PossiblePayments keeps the invoices as delivered, and
    // CurrencyComboChange builds a new list from them.
    if (invoiceId.empty()) {
        InvoiceList = TXarAcqzPaymentInvoices::CreateCopy(all);
    } else {
        const TXarAcqzPaymentInvoiceRecord* wanted = all ? all->FindInvoice(invoiceId) : nullptr;
        if (!wanted) {
            PayListInformation(Text("ErrorAutoPay", "Error automatically paying the invoice."));
            Closing = true;
            Close();
            return;
        }
        // A voucher has one currency, so invoices in any other are not offered beside the one
        // being paid.
        InvoiceList = TXarAcqzPaymentInvoices::CreateForCurrency(all, wanted->GetCurrencyCode());
        if (TXarAcqzPaymentInvoiceRecord* own = InvoiceList->FindInvoice(invoiceId)) {
            // The order matters: the payment is set before the copy is taken, and the copy is
            // taken before the entry leaves the list that holds it.
            own->PayInFull();
            VoucherList->AddCopy(*own);
            InvoiceList->Remove(own);
        }
    }
    // The window is shown before the focus is set, as a control in a hidden window cannot take it.
    Show();
    VoucherEdit->SetFocus();
    // The vendor's record comes first because it supplies the institution, and SetUpHeader needs
    // the institution to choose the SAP codes. If the vendor was not found, the user's own
    // institution is used.
    LookUpVendor();
    VendorInstitutionId = VendorRecord ? VendorRecord->GetInstitutionId() : -1;
    if (VendorInstitutionId == -1 && GetConnection())
        VendorInstitutionId = GetConnection()->GetCirculationParameters().GetInstitution();
    // Set before the header is built; PayeeId gives -1 if no source names a vendor.
    PaymentRecord->SetVendorId(PayeeId());
    SetUpHeader();
    TotalInUSDEdit->SetEnabled(false);
    // At this point the voucher has a row only when an invoice was paid automatically. That
    // invoice has fixed the currency.
    if (VoucherList->GetCount() > 0) {
        CurrencyCombo->SetEnabled(false);
        // The credit list has to exist before UpdateButtons, which enables the credit buttons by
        // it.
        VoucherList->BuildCreditList();
        RebuildPaymentTree();
    }
    UpdateButtons();
    ShowTotals();
}

// Opens a stored voucher. The general setup runs first with default values, and then the record,
// the rows, the currency and the status are replaced by the voucher's own.
void TAcqzPossiblePayQelForm::LoadVoucher(TPartialPtr<TXarRecAcqzVoucher> voucher, int mode)
{
    Mode = mode;
    if (!voucher) {
        PayListInformation(Text("InvalidInvoice", "The invoice list is invalid."));
        Closing = true;
        Close();
        return;
    }
    // Stored in the member before the setup runs, because PayeeId and SetUpHeader read the vendor
    // and the date from it.
    Voucher = std::move(voucher);
    // A voucher without possible payments gets an empty record. A null one would make
    // LoadPossiblePayments report an invalid list and close the window.
    TPartialPtr<TXarRecAcqzPossiblePayments> possible =
        Voucher->GetPossiblePayments() ? TXarRecAcqzPossiblePayments::CreateCopy(Voucher->GetPossiblePayments())
                                       : MakePartial<TXarRecAcqzPossiblePayments>(kPossiblePaymentsSyntax);
    LoadPossiblePayments(std::move(possible), "", mode);
    // Without a payment record there is nothing to lay over, and the window stays as the setup
    // left it.
    if (!PaymentRecord || !Voucher->GetPaymentRecord()) return;
    // Edits go to a copy, so the opened voucher keeps the values it was stored with.
    PaymentRecord = TXarAcqzPaymentRecord::CreateCopy(*Voucher->GetPaymentRecord());
    PaymentRecord->SetVendorId(PayeeId());
    VoucherList = TXarAcqzPaymentInvoices::CreateCopy(PaymentRecord->GetInvoices());
    VoucherList->BuildCreditList();
    // The boxes are filled only now, because SetUpHeader has just emptied them.
    VoucherEdit->SetText(PaymentRecord->GetVoucherId());
    // The ID of a stored voucher cannot be changed here; SetLocked keeps to the same rule through
    // isNew.
    VoucherEdit->SetEnabled(false);
    AccessionNumberEdit->SetText(PaymentRecord->GetAccessionNumber());
    PayDatePicker->SetDateTime(PaymentRecord->GetPaymentDate());
    SelectStatus(PaymentRecord->GetStatusId());
    if (VoucherList->GetCount() > 0) {
        // The first invoice speaks for the whole voucher, as its rows share one currency.
        const std::string code = VoucherList->GetInvoice(0).GetCurrencyCode();
        const int index = CurrencyCombo->GetItems().IndexOf(code);
        if (CurrencyCombo->GetVisible() && index >= 0) {
            CurrencyCombo->SetItemIndex(index);
            LastCurrencyIndex = index;
        }
        CurrencyLabel->SetCaption(code);
        // The open invoices are narrowed to the voucher's currency, so nothing in another currency
        // can be added to it.
        if (InvoiceList) InvoiceList = TXarAcqzPaymentInvoices::CreateForCurrency(PossiblePayments->GetInvoices(), code);
        // With the combo hidden, IsAllCurrencies is false and the label is what ShownCurrency
        // reads.
        CurrencyCombo->SetVisible(false);
        CurrencyLabel->SetVisible(true);
        CurrencyCombo->SetEnabled(false);
    }
    // The code's ID is wrapped as an item object to find its row, the reverse of what the combo's
    // handler does.
    if (PaymentSAPCombo->GetVisible() && PaymentRecord->GetSAPCodeId() != -1)
        PaymentSAPCombo->SetItemIndex(PaymentSAPCombo->GetItems().IndexOfObject(IdObject(PaymentRecord->GetSAPCodeId())));
    RebuildInvoiceTree();
    RebuildPaymentTree();
    ApplyStatusRules();
    PayerPayDateEdit->SetText(PaymentRecord->GetPayerPayDate());
    AccountClassMemo->SetText(PaymentRecord->GetAccountClassificationText());
    const int32_t type = CurrentStatusType();
    // For these two types the dollar total is worked out from the stored rate. At a rate of 1.1, a
    // total of 1000.00 less credits of 50.00 gives 950.00 and so 1045.00, held as 10450000.
    if (type == 4 || type == 8) {
        const TDecimalAmount net = pm::Subtract(PaymentRecord->GetTotal(), Voucher->GetAppliedCredits());
        ComputedUSD = PayListProductFixed(PaymentRecord->GetConversionRate().GetValue(), net, PayListUSDDecimals());
        // The box gets exactly the remembered value, so leaving it untouched does not count as a
        // change.
        TotalInUSDEdit->SetValue(ComputedUSD);
    }
    if (CurrencyLabel->GetCaption().empty() && VoucherList->GetCount() > 0)
        CurrencyLabel->SetCaption(VoucherList->GetInvoice(0).GetCurrencyCode());
    ShowTotals();
    UpdateButtons();
    // Needed a second time: UpdateButtons goes by the voucher's contents and can enable buttons
    // that a locked status keeps off, so the status rules have the last word.
    ApplyStatusRules();
}

// Fetches the vendor's record by its number and waits for the result. Without a connection it does
// nothing. An Exception is shown to the user and the loading goes on with VendorRecord empty.
void TAcqzPossiblePayQelForm::LookUpVendor()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                            kUseLocalNumber,
                                                            std::to_string(PayeeId()));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        // Shared with HandleSearchResult, so a vendor record is checked in the same way wherever
        // it comes from.
        TakeVendorRecord(*search);
    } catch (const Exception& e) {
        PayListError("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
}

// Checks the result in three steps: the search worked, it has a first record, and that record is a
// vendor. A failure at any step is reported and leaves VendorRecord as it was.
void TAcqzPossiblePayQelForm::TakeVendorRecord(TAPISearch& search)
{
    if (search.Failed() || search.GetResultCount() < 1 || !search.FindRecord(1)) {
        PayListError(Text("NoVendorRecord", "The vendor record was not found."));
        return;
    }
    if (!dynamic_cast<TVendorRecord*>(search.FindRecord(1))) {
        PayListError(Text("IncorrectVendor", "Incorrect vendor format."));
        return;
    }
    // The record leaves the search here and ownership passes to VendorRecord. The static cast
    // relies on the type test above, which looked at this same record.
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    VendorRecord.reset(static_cast<TVendorRecord*>(record.release()));
    ReadVendorNotes();
}

// Splits the vendor's notes by use: alerts are shown at once, print notes are collected in
// PaymentNote for TakeSavedVoucher to put on the payment. A note marked as both goes to both.
void TAcqzPossiblePayQelForm::ReadVendorNotes()
{
    // Emptied first, so reading the notes again does not add to the earlier text.
    PaymentNote.clear();
    if (!VendorRecord) return;
    std::string alerts;
    const auto notes = VendorRecord->GetNotes();
    for (notes->First(); !notes->IsDone(); notes->Next()) {
        TVendorNotes* note = notes->GetCurrentNote();
        if (note->IsAlert()) alerts += note->GetText() + "\r\n";
        if (note->IsPrintNote()) PaymentNote += note->GetText() + "  ";
    }
    const std::string prefix = Text("PaymentNote", "Payment Note:  ");
    if (!alerts.empty()) {
        // Owned by the pay list, so closing it gives the pay list the focus back.
        auto* messages = ui::Create<TMsgDispForm>(this);
        messages->SetConnection(GetConnection());
        messages->AddMessage(prefix + alerts);
        messages->ShowIfNotEmpty();
    }
    // The prefix is added only to a text that has something in it, so that a vendor without print
    // notes leaves the note empty.
    if (!PaymentNote.empty()) PaymentNote = prefix + PaymentNote;
}

// Fills the header for the record being loaded and clears what an earlier one left. It reads
// InvoiceList, VoucherList and VendorInstitutionId, so these have to be set before it runs.
void TAcqzPossiblePayQelForm::SetUpHeader()
{
    TConnection* connection = GetConnection();
    // An opened voucher keeps its own payment date. Any other starts with today's, which is also
    // written to the record so that it counts even if the user never touches the picker.
    if (Mode == kPayListOpened && Voucher && Voucher->GetPaymentRecord()) {
        PayDatePicker->SetDateTime(Voucher->GetPaymentRecord()->GetPaymentDate());
    } else {
        const TDateTime today = Date();
        PayDatePicker->SetDateTime(today);
        PaymentRecord->SetPaymentDate(today);
    }
    if (connection) {
        // The name comes from the connection's list of vendors and not from VendorRecord, so it
        // can be shown even when the record could not be fetched.
        TVendorMatch match(PayeeId());
        if (const IVendorPtr vendor =
                FirstMatch<IVendor>(TVendorManagerFactory::GetManager(connection)->GetVendors(), match)) {
            VendorLabel->SetCaption(vendor->GetName());
            VendorLabel->SetHint(vendor->GetName());
        }
    }
    CurrencyCombo->GetItems().Clear();
    if (InvoiceList && InvoiceList->GetCount() > 0) {
        const std::vector<std::string> codes = InvoiceList->GetCurrencyCodes();
        // With no choice to make, the currency is shown as plain text and the combo is hidden.
        if (codes.size() < 2) {
            CurrencyCombo->SetVisible(false);
            CurrencyLabel->SetCaption(codes.empty() ? std::string() : codes.front());
            CurrencyLabel->SetVisible(true);
        } else {
            // The entry for all currencies comes first and is selected, so nothing can be saved
            // until the user has picked one currency.
            CurrencyCombo->GetItems().Add(Text("AllCurrencies", "All"));
            for (const std::string& code : codes) CurrencyCombo->GetItems().Add(code);
            CurrencyCombo->SetItemIndex(0);
            // Remembered so that CurrencyComboChange can go back if the user declines the change.
            LastCurrencyIndex = 0;
            CurrencyCombo->SetVisible(true);
            CurrencyLabel->SetVisible(false);
        }
    } else {
        CurrencyCombo->SetVisible(false);
        CurrencyLabel->SetVisible(true);
        // No open invoice is left, for example after the only one was paid automatically. The
        // voucher's first row then gives the currency, and an empty voucher gives none.
        const std::string code =
            VoucherList && VoucherList->GetCount() > 0 ? VoucherList->GetInvoice(0).GetCurrencyCode() : std::string();
        CurrencyLabel->SetCaption(code);
    }
    AccessionNumberEdit->SetText("");
    VoucherEdit->SetText("");
    FillSAPCodes();
    if (InvoiceList && InvoiceList->GetCount() > 0) RebuildInvoiceTree();
    UpdateButtons();
    ShowTotals();
}

// Shows the SAP codes of the vendor's institution if its parameter is 1 and hides the row
// otherwise. Without a connection the mode counts as 0, so the code below the return has a
// connection to work with.
void TAcqzPossiblePayQelForm::FillSAPCodes()
{
    TConnection* connection = GetConnection();
    const int32_t sapMode =
        connection ? connection->GetAcquisitionsParameters().GetMappedValue10058(VendorInstitutionId) : 0;
    if (sapMode != 1) {
        // The height is taken off only while the combo is still visible, so a second call does not
        // shrink the window again.
        if (PaymentSAPCombo->GetVisible()) {
            // The window is shorter by the row it does not show.
            const int row = PaymentSAPCombo->GetHeight();
            SetMinSize(759, 744 - row);
            SetHeight(GetHeight() - row);
        }
        PaymentSAPCombo->SetVisible(false);
        PaymentSAPCaption->SetVisible(false);
        return;
    }
    PaymentSAPCombo->SetVisible(true);
    PaymentSAPCaption->SetVisible(true);
    const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(VendorInstitutionId);
    PaymentSAPCombo->GetItems().Clear();
    if (codes)
        ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TAcqSAPLoader>(PaymentSAPCombo->GetItems()));
    TAcqSAPDefault isDefault;
    // The default code is chosen if there is one, otherwise the first in the list, otherwise none.
    const IAcqSAPPtr chosen = FirstMatch<IAcqSAP>(codes, isDefault);
    int index = chosen ? PaymentSAPCombo->GetItems().IndexOfObject(IdObject(chosen->GetId())) : -1;
    if (index < 0 && PaymentSAPCombo->GetItems().GetCount() > 0) index = 0;
    PaymentSAPCombo->SetItemIndex(index);
    // Written directly to the record, so that the code shown is the one saved even if the user
    // leaves the combo alone.
    PaymentRecord->SetSAPCodeId(index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1);
}

// Makes one tab-separated row for either list. The balance is the total less what was paid before
// and what is paid now: 500 - 200 - 100 = 200. With a total of 0 the amount paid before is left
// out, so a payment of 50 shows as -50.
std::string TAcqzPossiblePayQelForm::RowText(const TXarAcqzPaymentInvoiceRecord& entry) const
{
    const std::string code = pm::TrimTrailingBlanks(entry.GetCurrencyCode());
    // Stands in for the fees or taxes of an invoice that has no such accounts.
    const TDecimalAmount zero;
    // A total of 0 leaves only the payment to come off.
    const TDecimalAmount balance = pm::IsZero(entry.GetTotal())
                                       ? pm::Subtract(zero, entry.GetPayment())
                                       : pm::Subtract(pm::Subtract(entry.GetTotal(), entry.GetPreviouslyPaid()),
                                                      entry.GetPayment());
    const std::string fields[] = {
        entry.GetInvoiceId(),
        FormatDateTime("c", entry.GetInvoiceDate()),
        pt::Money(code, entry.GetTotal()),
        pt::Money(code, entry.GetFeeAccounts() ? entry.GetFeeAccounts()->GetTotal() : zero),
        pt::Money(code, entry.GetTaxAccounts() ? entry.GetTaxAccounts()->GetTotal() : zero),
        pt::Money(code, entry.GetCredits()),
        pt::Money(code, entry.GetPreviouslyPaid()),
        pt::Money(code, entry.GetPayment()),
        pt::Money(code, balance),
    };
    std::string row = fields[0];
    for (size_t i = 1; i < std::size(fields); ++i) row += "\t" + fields[i];
    return row;
}

// Row i shows entry i of InvoiceList. AddToVoucherBtnClick turns rows back into entries by that
// number, so the tree has to be rebuilt whenever the list changes.
void TAcqzPossiblePayQelForm::RebuildInvoiceTree()
{
    ui::TStrings& rows = InvoiceTree->GetItems();
    rows.Clear();
    // A missing list simply leaves the tree empty.
    for (int i = 0; InvoiceList && i < InvoiceList->GetCount(); ++i) rows.Add(RowText(InvoiceList->GetInvoice(i)));
}

// Row i shows entry i of VoucherList, which the invoice buttons depend on.
void TAcqzPossiblePayQelForm::RebuildPaymentTree()
{
    ui::TStrings& rows = PaymentTree->GetItems();
    // Clearing the rows loses the current row, so it is noted first and put back afterwards. If
    // the voucher has become shorter and the row no longer exists, nothing is selected.
    const int caret = PaymentTree->GetItemIndex();
    rows.Clear();
    for (int i = 0; VoucherList && i < VoucherList->GetCount(); ++i) rows.Add(RowText(VoucherList->GetInvoice(i)));
    if (caret >= 0 && caret < rows.GetCount()) {
        PaymentTree->SetItemIndex(caret);
        PaymentTree->SetSelected(caret, true);
    }
}

// The selected rows from top to bottom. For PaymentTree the current row counts when none is marked
// as selected; the open invoices get no such fallback, so nothing is added to a voucher without a
// real selection.
std::vector<int> TAcqzPossiblePayQelForm::SelectedRows(TMultiColumnListBox* tree) const
{
    std::vector<int> rows;
    for (int row = 0; row < tree->GetItems().GetCount(); ++row)
        if (tree->GetSelected(row)) rows.push_back(row);
    if (rows.empty() && tree->GetItemIndex() >= 0 && tree == PaymentTree) rows.push_back(tree->GetItemIndex());
    return rows;
}

// Starts the list of open invoices afresh in the chosen currency. Payments entered so far are lost
// with the old list, hence the question when there are some.
void TAcqzPossiblePayQelForm::CurrencyComboChange()
{
    // What is being paid, on the list or on the voucher, is asked about first.
    const bool paying = (InvoiceList && pm::Positive(InvoiceList->GetPayment())) ||
                        (VoucherList && pm::Positive(VoucherList->GetPayment()));
    if (paying) {
        if (ui::MessageDlg(Text("ChangeCurrencies", "All changes to the current invoice list will be removed. Do you "
                                                    "want to continue with the currency change?"),
                           ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
            // The combo already shows the new choice when this runs, so a No has to put the
            // earlier one back.
            CurrencyCombo->SetItemIndex(LastCurrencyIndex);
            return;
        }
    }
    // The dropped list's credits are used no more.
    if (creditLedger_) creditLedger_->Restore();
    InvoiceList.reset();
    // Made after the old ledger has given its credits back. The other way round, the new ledger
    // would start from credits that still look used.
    creditLedger_ = std::make_unique<TXarAcqzCreditLedger>(PossiblePayments ? PossiblePayments->GetCredits() : nullptr);
    LastCurrencyIndex = CurrencyCombo->GetItemIndex();
    const std::string chosen = CurrencyCombo->GetVisible() ? CurrencyCombo->GetText() : CurrencyLabel->GetCaption();
    const TXarAcqzPaymentInvoices* all = PossiblePayments ? PossiblePayments->GetInvoices() : nullptr;
    // Either way the list is copied again from the delivered invoices, which carry none of the
    // payments made in this window.
    InvoiceList = chosen != Text("AllCurrencies", "All") ? TXarAcqzPaymentInvoices::CreateForCurrency(all, chosen)
                                                         : TXarAcqzPaymentInvoices::CreateCopy(all);
    // Set even while the label is hidden, because SendVoucher reads the voucher's currency from it
    // when it works out the rate.
    CurrencyLabel->SetCaption(chosen);
    ShowTotals();
    RebuildInvoiceTree();
    UpdateButtons();
}

// Pays the selected invoices in full and moves them to the voucher.
void TAcqzPossiblePayQelForm::AddToVoucherBtnClick()
{
    if (!InvoiceList || !VoucherList) return;
    // The entries are collected before any is moved, because each removal renumbers the rows after
    // it: once row 0 is gone, the old row 1 is row 0. This relies on the entries that stay in the
    // list keeping their place in memory.
    std::vector<const TXarAcqzPaymentInvoiceRecord*> chosen;
    for (const int row : SelectedRows(InvoiceTree))
        if (row < InvoiceList->GetCount()) chosen.push_back(&InvoiceList->GetInvoice(row));
    if (chosen.empty()) return;
    for (const TXarAcqzPaymentInvoiceRecord* entry : chosen) {
        auto& own = const_cast<TXarAcqzPaymentInvoiceRecord&>(*entry);
        own.PayInFull();
        // Copied before it is removed, since the entry belongs to the list it is taken from.
        VoucherList->AddCopy(own);
        InvoiceList->Remove(entry);
    }
    RebuildInvoiceTree();
    RebuildPaymentTree();
    // A voucher has one currency.
    CurrencyCombo->SetEnabled(false);
    // A row is made current so that the buttons for a single invoice have something to act on
    // straight away.
    if (PaymentTree->GetItemIndex() < 0 && PaymentTree->GetItems().GetCount() > 0) {
        PaymentTree->SetItemIndex(0);
        PaymentTree->SetSelected(0, true);
    }
    // The credits on offer depend on the invoices on the voucher, so the list is built again after
    // the move and before the buttons are set by it.
    VoucherList->BuildCreditList();
    UpdateButtons();
    ShowTotals();
}

// Takes invoices off the voucher and offers them again.
void TAcqzPossiblePayQelForm::RemoveFromVoucherBtnClick()
{
    if (!InvoiceList || !VoucherList) return;
    // Collected first for the same reason as when adding: removals shift the row numbers.
    std::vector<const TXarAcqzPaymentInvoiceRecord*> chosen;
    for (const int row : SelectedRows(PaymentTree))
        if (row < VoucherList->GetCount()) chosen.push_back(&VoucherList->GetInvoice(row));
    for (const TXarAcqzPaymentInvoiceRecord* entry : chosen) {
        auto& own = const_cast<TXarAcqzPaymentInvoiceRecord&>(*entry);
        // Credits and payments are undone before the copy is made, so the invoice goes back unpaid
        // and its credits are free for others.
        own.UnapplyCredits();
        own.ClearPayments();
        InvoiceList->AddCopy(own);
        VoucherList->Remove(entry);
    }
    RebuildInvoiceTree();
    RebuildPaymentTree();
    // The currency can be changed again once the last invoice has left the voucher.
    CurrencyCombo->SetEnabled(VoucherList->GetCount() == 0);
    UpdateButtons();
    ShowTotals();
}

// Applies credits across the whole voucher, or takes them back. The credit list is built on first
// use if nothing has built it yet.
void TAcqzPossiblePayQelForm::CreditsBtnClick(bool apply)
{
    if (!VoucherList) return;
    if (!VoucherList->GetCreditList()) VoucherList->BuildCreditList();
    pt::ApplyOrTakeBack(*VoucherList, apply);
    RebuildPaymentTree();
    ShowTotals();
    UpdateButtons();
}

// Lets the user spread the voucher's credits by hand in a dialog that works on a copy. The voucher
// is replaced only after OK.
void TAcqzPossiblePayQelForm::ExpandCreditsBtnClick()
{
    if (!VoucherList) return;
    if (!VoucherList->GetCreditList()) VoucherList->BuildCreditList();
    if (!VoucherList->GetCreditList()) return;
    // The copy shares the credits: what it used is given back unless kept.
    TXarAcqzCreditLedger ledger(VoucherList->GetCreditList());
    std::unique_ptr<TXarAcqzPaymentInvoices> copy = TXarAcqzPaymentInvoices::CreateCopy(VoucherList.get());
    // The dialog opens for viewing alone if there is no single currency or nothing is being paid.
    // An OK then changes nothing, because editable is part of the result below.
    const bool editable = !IsAllCurrencies() && pm::Positive(copy->GetPayment());
    auto* credits = ui::Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    const bool ok = credits->ShowPaymentCredits(editable, copy.get()) && credits->ShowModal() == ui::mrOk && editable;
    ui::TComponent::Free(credits);
    // Leaving here without Keep lets the ledger undo what the dialog did to the shared credits.
    if (!ok) return;
    ledger.Keep();
    VoucherList = std::move(copy);
    RebuildPaymentTree();
    ShowTotals();
    UpdateButtons();
}

// Does for the selected invoices what CreditsBtnClick does for the whole voucher. Selected
// invoices without a credit list are passed over.
void TAcqzPossiblePayQelForm::InvoiceCreditsBtnClick(bool apply)
{
    const std::vector<int> rows = VoucherList ? SelectedRows(PaymentTree) : std::vector<int>();
    if (rows.empty()) {
        PayListInformation(Text("SelectInvoice", "You must first select an invoice."));
        return;
    }
    if (!InvoiceList) return;
    for (const int row : rows) {
        if (row >= VoucherList->GetCount()) continue;
        TXarAcqzPaymentInvoiceRecord& entry = VoucherList->GetInvoice(row);
        if (entry.GetCreditList()) pt::ApplyOrTakeBack(entry, apply);
    }
    RebuildPaymentTree();
    ShowTotals();
    UpdateButtons();
}

// Finds the single voucher row a dialog can work on. -1 means that nothing is selected or that the
// user declined to go on with several rows, and the callers then stop.
int TAcqzPossiblePayQelForm::OneVoucherRow(const char* key, const char* question)
{
    const std::vector<int> rows = VoucherList ? SelectedRows(PaymentTree) : std::vector<int>();
    if (rows.empty()) {
        PayListInformation(Text("SelectInvoice", "You must first select an invoice."));
        return -1;
    }
    if (rows.size() > 1 &&
        ui::MessageDlg(Text(key, question), ui::TMsgDlgType::mtInformation, ui::mbYesNo) != ui::mrYes)
        return -1;
    return rows.front();
}

// The same steps as ExpandCreditsBtnClick, for one invoice: a ledger, a copy, the dialog, and on
// OK the copy takes the invoice's place.
void TAcqzPossiblePayQelForm::InvoiceExpandCreditsBtnClick()
{
    const int row = OneVoucherRow("ExpandOneCreditList", "Only one invoice's credit list can be expanded at a time. "
                                                         "Only the last selected invoice will have its credit list "
                                                         "displayed. Continue?");
    if (row < 0) return;
    TXarAcqzPaymentInvoiceRecord& entry = VoucherList->GetInvoice(row);
    if (!entry.GetCreditList()) return;
    // Created before the dialog touches the credits, which the copy shares with the entry.
    TXarAcqzCreditLedger ledger(entry.GetCreditList());
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> copy = TXarAcqzPaymentInvoiceRecord::CreateCopy(&entry);
    const bool editable = !IsAllCurrencies() && pm::Positive(copy->GetPayment());
    auto* credits = ui::Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    const bool ok = credits->ShowInvoiceCredits(editable, copy.get()) && credits->ShowModal() == ui::mrOk && editable;
    ui::TComponent::Free(credits);
    if (!ok) return;
    ledger.Keep();
    // Replaced at the same row, so the current row still points at this invoice after the rebuild.
    VoucherList->Replace(row, std::move(copy));
    RebuildPaymentTree();
    ShowTotals();
    UpdateButtons();
}

// Opens one invoice in detail and puts the edited version back on the voucher after OK.
void TAcqzPossiblePayQelForm::ExpandInvoiceBtnClick()
{
    const int row = OneVoucherRow("ExpandOneInvoice", "Only one invoice can be expanded at a time. Only the last "
                                                      "selected invoice will be expanded. Continue?");
    if (row < 0) return;
    const TXarAcqzPaymentInvoiceRecord& entry = VoucherList->GetInvoice(row);
    // The copy shares the credits: a Cancel gives back what it used.
    TXarAcqzCreditLedger ledger(entry.GetCreditList());
    const bool editable = !IsAllCurrencies();
    // A shipment invoice is paid shipment by shipment, any other line by line.
    TAcqzPayInvoiceForm* pay = PayListIsShipmentInvoice(entry) ? ui::Create<TShipmentPayInvoiceForm>(&ui::Application())
                                                               : ui::Create<TAcqzPayInvoiceForm>(&ui::Application());
    pay->SetConnection(GetConnection());
    const bool ok =
        pay->ShowInvoice(editable, VendorLabel->GetCaption(), TXarAcqzPaymentInvoiceRecord::CreateCopy(&entry)) &&
        pay->ShowModal() == ui::mrOk && editable;
    // The edited invoice is taken out before the dialog is freed, since the dialog holds it until
    // then.
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> returned = ok ? pay->TakeInvoice() : nullptr;
    ui::TComponent::Free(pay);
    // Nothing is returned after a Cancel or from a dialog opened for viewing, and the voucher then
    // stays as it is.
    if (!returned) return;
    ledger.Keep();
    VoucherList->Replace(row, std::move(returned));
    RebuildPaymentTree();
    ShowTotals();
    UpdateButtons();
}

// Shows the sums of both lists: the total and the two balances come from the invoices still open,
// the other three figures from the voucher. The labels are read back in SendVoucher, so this has
// to run after each change to the voucher and not just for the eye.
void TAcqzPossiblePayQelForm::ShowTotals()
{
    // This array and the one of values below run in step; a label moved here needs its value moved
    // too.
    TOvelCurrencyLabel* labels[] = {TotalLabel,   NetPaymentLabel, PreviousPaidLabel,
                                    BalanceLabel, NewBalanceLabel, CreditsLabel};
    // Sums over several currencies would mean nothing, so the labels are blanked to 0 without a
    // currency.
    if (!InvoiceList || (CurrencyCombo->GetVisible() && CurrencyCombo->GetEnabled() && IsAllCurrencies())) {
        for (TOvelCurrencyLabel* label : labels) {
            label->SetCurrencyCode("");
            label->SetValue(0);
        }
        return;
    }
    // Stands in for a voucher that does not exist yet and gives sums of zero.
    const TXarAcqzPaymentInvoices empty;
    const TXarAcqzPaymentInvoices& voucher = VoucherList ? *VoucherList : empty;
    const TDecimalAmount values[] = {InvoiceList->GetTotal(),
                                     pm::Subtract(voucher.GetPayment(), voucher.GetCredits()),
                                     voucher.GetPreviouslyPaid(),
                                     InvoiceList->GetBalance(),
                                     InvoiceList->GetNewBalance(),
                                     voucher.GetCredits()};
    const std::string code = ShownCurrency();
    for (size_t i = 0; i < std::size(labels); ++i) {
        labels[i]->SetCurrencyCode(code);
        labels[i]->SetValue(pt::Fixed(values[i]));
    }
}

// Enables the buttons by what the two lists hold, by the currency and, for Save, by the status
// type. It knows nothing of the other controls a locked status turns off; that is the work of
// ApplyStatusRules.
void TAcqzPossiblePayQelForm::UpdateButtons()
{
    const bool all = IsAllCurrencies();
    SaveBtn->SetEnabled(!all && CurrentStatusType() != 10);
    if (VoucherList) {
        const TXarAcqzPaymentCredits* credits = VoucherList->GetCreditList();
        const TDecimalAmount applied = VoucherList->GetCredits();
        const bool hasCredits = credits != nullptr;
        // Once the credits equal the payment there is nothing left to cover, so no more can be
        // applied.
        ApplyCreditsBtn->SetEnabled(hasCredits && !(applied == VoucherList->GetPayment()) && !all);
        UnapplyCreditsBtn->SetEnabled(hasCredits && pm::Positive(applied) && !all);
        ExpandCreditsBtn->SetEnabled(hasCredits && VoucherList->GetCount() > 0);
        // This goes by the balance still open, not by the selection. InvoiceTreeClick narrows it
        // to whether a row is selected.
        AddToVoucherBtn->SetEnabled(InvoiceList && !pm::IsZero(InvoiceList->GetNewBalance()) && !all);
        RemoveFromVoucherBtn->SetEnabled(VoucherList->GetCount() > 0 && PaymentTree->GetItemIndex() >= 0);
    } else {
        for (ui::TButton* b : {ApplyCreditsBtn, UnapplyCreditsBtn, ExpandCreditsBtn, AddToVoucherBtn}) b->SetEnabled(false);
    }
    const TAcqzStatus* draft = Statuses ? &Statuses->FindStatusByType(5) : nullptr;
    // Going back to draft needs a status of type 7 and a draft status that exists (an ID other
    // than -1) and is not hidden.
    RescindApprovalBtn->SetEnabled(CurrentStatusType() == 7 && draft && draft->Id != -1 && !draft->IsHidden);
    UpdateInvoiceButtons();
}

// Sets the buttons that act on the selected voucher rows. Applying and unapplying need one row
// that allows it.
void TAcqzPossiblePayQelForm::UpdateInvoiceButtons()
{
    const std::vector<int> rows = VoucherList ? SelectedRows(PaymentTree) : std::vector<int>();
    ExpandInvoiceBtn->SetEnabled(!rows.empty());
    bool unapply = false, apply = false, expand = false;
    const bool all = IsAllCurrencies();
    for (const int row : rows) {
        if (row >= VoucherList->GetCount()) continue;
        const TXarAcqzPaymentInvoiceRecord& entry = VoucherList->GetInvoice(row);
        const bool credits = entry.GetCreditList() != nullptr;
        expand = credits;
        // With all currencies shown, credits may be looked at but not changed.
        if (all) continue;
        if (credits && pm::Positive(entry.GetCredits())) unapply = true;
        // A payment of 100 with 30 in credits allows both applying and unapplying; with 100 in
        // credits, unapplying alone is left.
        if (credits && pm::Positive(entry.GetPayment()) && !(entry.GetPayment() == entry.GetCredits())) apply = true;
        if (unapply && apply && credits) break;
    }
    InvoiceUnapplyCreditsBtn->SetEnabled(unapply);
    InvoiceApplyCreditsBtn->SetEnabled(apply);
    InvoiceExpandCreditsBtn->SetEnabled(expand);
}

void TAcqzPossiblePayQelForm::InvoiceTreeClick()
{
    // Clicking a row enables the button if a single currency is shown. An empty currency or the
    // word for all currencies keeps it off.
    AddToVoucherBtn->SetEnabled(InvoiceTree->GetSelCount() > 0 && !ShownCurrency().empty() &&
                                ShownCurrency() != Text("AllCurrencies", "All"));
}

void TAcqzPossiblePayQelForm::PaymentTreeClick()
{
    UpdateInvoiceButtons();
    RemoveFromVoucherBtn->SetEnabled(VoucherList && VoucherList->GetCount() > 0 && PaymentTree->GetItemIndex() >= 0);
}

// The steps a status may take, by type. Keeping the same type is allowed for each. A draft (5)
// cannot go straight to 7 but has to pass through 6. Types without a case, such as -1 when no
// status was chosen, may change to any other.
bool TAcqzPossiblePayQelForm::StatusChangeAllowed(int32_t from, int32_t to)
{
    switch (from) {
    case 5: return to == 5 || to == 6;
    case 6: return to == 5 || to == 6 || to == 7 || to == 9;
    case 7: return to == 5 || to == 7 || to == 8 || to == 9;
    case 8: return to == 4 || to == 7 || to == 8;
    case 9: return to == 5 || to == 9;
    default: return true;
    }
}

// Checks the status the user has just picked. The combo already shows it, while CurrentStatusId
// still holds the earlier one, so a refusal only has to select the earlier one again.
void TAcqzPossiblePayQelForm::StatusComboChange()
{
    const int index = StatusCombo->GetItemIndex();
    auto* chosen = index >= 0 ? dynamic_cast<TAcqzStatus*>(StatusCombo->GetItems().GetObject(index)) : nullptr;
    if (!chosen) {
        CurrentStatusId = -1;
        if (PaymentRecord) PaymentRecord->SetStatusId(-1);
        ApplyStatusRules();
        return;
    }
    // Read before CurrentStatusId changes, as the type is derived from it.
    const int32_t from = CurrentStatusType();
    if (!StatusChangeAllowed(from, chosen->StatusType)) {
        PayListError(Text("CannotChangeStatus", "Cannot change from current status to selected status."));
        // Puts the combo back on the status that is still in force.
        SelectStatus(CurrentStatusId);
    } else if (chosen->StatusType == 10) {
        PayListError(Text("InvalidStatus", "This status cannot be applied here."));
        SelectStatus(CurrentStatusId);
    } else {
        CurrentStatusId = chosen->Id;
        if (PaymentRecord) PaymentRecord->SetStatusId(chosen->Id);
    }
    ApplyStatusRules();
    UpdateButtons();
}

// Picks the draft status in the combo and then runs the same check as a pick by the user, so the
// step from 7 to 5 goes through StatusChangeAllowed. If the draft is not in the list, the combo
// stays where it is.
void TAcqzPossiblePayQelForm::RescindApprovalBtnClick()
{
    if (!Statuses) return;
    const TAcqzStatus& draft = Statuses->FindStatusByType(5);
    for (int i = 0; i < StatusCombo->GetItems().GetCount(); ++i)
        if (auto* status = dynamic_cast<TAcqzStatus*>(StatusCombo->GetItems().GetObject(i)); status && status->Id == draft.Id)
            StatusCombo->SetItemIndex(i);
    StatusComboChange();
}

void TAcqzPossiblePayQelForm::ApplyStatusRules()
{
    const int32_t type = CurrentStatusType();
    // With these types the invoices and credits of the voucher are settled; SetLocked decides
    // which header fields stay open for each of them.
    const bool locked = type == 4 || type == 7 || type == 8 || type == 10;
    SetLocked(locked, type);
}

// Opens or closes the controls for a status. The type matters only when locked is true.
void TAcqzPossiblePayQelForm::SetLocked(bool locked, int32_t type)
{
    // Looks through a request under way to the mode before it, so a new voucher is still treated
    // as new while its reply is awaited.
    const bool isNew = Mode == kPayListNew || (Mode == kPayListUnderWay && PreviousMode == kPayListNew);
    if (locked) {
        PayDatePicker->SetEnabled(type == 4);
        AccessionNumberEdit->SetEnabled(type == 4);
        VoucherEdit->SetEnabled(isNew);
        SaveBtn->SetEnabled(type != 10);
        NotesBtn->SetEnabled(type != 10);
        for (ui::TControl* off : std::initializer_list<ui::TControl*>{
                 ExpandCreditsBtn, ApplyCreditsBtn, UnapplyCreditsBtn, PaymentSAPCombo, InvoiceTree, PaymentTree,
                 AddToVoucherBtn, RemoveFromVoucherBtn, ExpandInvoiceBtn, InvoiceExpandCreditsBtn,
                 InvoiceApplyCreditsBtn, InvoiceUnapplyCreditsBtn, CurrencyCombo})
            off->SetEnabled(false);
        // Types 7 and 8 can still move on under StatusChangeAllowed, so their status stays open to
        // change. For 4 and 10 it is closed.
        StatusCombo->SetEnabled(type == 7 || type == 8);
        PayerPayDateEdit->SetEnabled(type == 4 || type == 7);
        // A dollar total makes sense only if the voucher is in another currency. The code is
        // trimmed first, so a padded "USD " counts as dollars too.
        TotalInUSDEdit->SetEnabled((type == 4 || type == 8) && PayListTrim(ShownCurrency()) != "USD");
        AccountClassMemo->SetEnabled(type != 10);
        const TAcqzStatus* draft = Statuses ? &Statuses->FindStatusByType(5) : nullptr;
        RescindApprovalBtn->SetEnabled(type == 7 && draft && draft->Id != -1 && !draft->IsHidden);
        return;
    }
    TotalInUSDEdit->SetEnabled(false);
    for (ui::TControl* on : std::initializer_list<ui::TControl*>{PayDatePicker, AccessionNumberEdit, SaveBtn, NotesBtn,
                                                                  PaymentSAPCombo, StatusCombo, PayerPayDateEdit,
                                                                  InvoiceTree, PaymentTree, AccountClassMemo})
        on->SetEnabled(true);
    // An invoice on the voucher has fixed its currency, so the combo opens only while the voucher
    // is empty.
    CurrencyCombo->SetEnabled(!VoucherList || VoucherList->GetCount() == 0);
    VoucherEdit->SetEnabled(isNew);
    // Comes after the general enabling above, because it can turn Save off again, for instance
    // while all currencies are shown.
    UpdateButtons();
}

void TAcqzPossiblePayQelForm::TotalInUSDEditExit()
{
    // Takes the typed text into the value first; without it the comparison would see the old
    // figure.
    TotalInUSDEdit->ReadText();
    // Once set, the mark stays, and SendVoucher then works out a new rate from the figure.
    if (TotalInUSDEdit->GetValue() != ComputedUSD) USDChanged = true;
}

void TAcqzPossiblePayQelForm::NotesBtnClick()
{
    std::unique_ptr<TXarAcqzAttachedNotes> edited = TAcqzNotesForm::EditNotes(GetConnection(), Notes.get(), true, false);
    // No result means there is nothing to take over, and the notes held so far stay.
    if (!edited) return;
    Notes = std::move(edited);
    const bool attached = Notes->GetNotes().GetCount() > 0 || Notes->GetFamilyNotes();
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

// Checks the voucher before it is sent and stops at the first problem, with a message and, where
// it helps, the focus on the control concerned. SendVoucher skips it for a cancel, which needs no
// valid voucher.
bool TAcqzPossiblePayQelForm::CheckVoucher()
{
    if (!PossiblePayments || !InvoiceList) {
        PayListError(Text("InvoicelistMissing", "The invoice list is missing."));
        return false;
    }
    // Asks for the combo to be enabled as well: once an invoice is on the voucher it is disabled,
    // and the currency is then settled by that invoice.
    if (CurrencyCombo->GetVisible() && CurrencyCombo->GetEnabled() && IsAllCurrencies()) {
        PayListInformation(Text("OneCurrencies", "A payment must have only one currency."));
        return false;
    }
    if (!VoucherList || VoucherList->GetCount() == 0) {
        PayListInformation(Text("SelectandAddtoVoucher", "You must first select an invoice and add to voucher."));
        return false;
    }
    if (PayListTrim(VoucherEdit->GetText()).empty()) {
        PayListInformation(Text("InvalidVoucherID", "Invalid voucher ID."));
        // The box is disabled for a stored voucher and could not take the focus.
        if (VoucherEdit->GetEnabled()) VoucherEdit->SetFocus();
        return false;
    }
    // A date of 0 is one that was never set.
    if (PaymentRecord->GetPaymentDate() == 0) {
        PayListInformation(Text("InvalidDate", "Invalid payment date."));
        PayDatePicker->SetFocus();
        return false;
    }
    if (CurrentStatusId == -1) {
        PayListInformation(Text("SelectStatus", "Please select a status."));
        StatusCombo->SetFocus();
        return false;
    }
    const bool isNew = Mode == kPayListNew;
    if (isNew && CurrentStatusType() != 5) {
        PayListInformation(Text("InvalidAddStatus", "A new voucher can only be saved with a status of draft."));
        if (StatusCombo->GetEnabled() && StatusCombo->GetVisible()) StatusCombo->SetFocus();
        return false;
    }
    for (int i = 0; i < VoucherList->GetCount(); ++i) {
        const TDecimalAmount payment = VoucherList->GetInvoice(i).GetPayment();
        // A negative payment would be left out of the request: refused here.
        if (payment.Digits < 0) {
            PayListInformation(Text("NegativePayment", "A voucher payment cannot be negative."));
            // The row at fault is made current so that the user sees which invoice the message is
            // about.
            PaymentTree->SetItemIndex(i);
            return false;
        }
        if (pm::IsZero(payment)) {
            PayListInformation(
                Text("PayInvoices", "Not all invoices on voucher have been paid.  Please pay before saving."));
            PaymentTree->SetItemIndex(i);
            return false;
        }
    }
    return true;
}

// Sends the voucher as an addition or an update, or a cancel when Cancelling is set. The argument
// confirmed is true on the second try, after the user has accepted the encumbrance failures listed
// by the server.
void TAcqzPossiblePayQelForm::SendVoucher(bool confirmed)
{
    if (Mode == kPayListUnderWay) return;  // the reply to the last one is awaited
    if (!Cancelling && !CheckVoucher()) return;
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TXarAcqzAddVoucherRequest request(connection);
        // With an opened voucher its own record ID goes along; a new one has none yet and sends
        // -1.
        const bool opened = Mode == kPayListOpened && Voucher;
        if (opened) {
            request.SetAction(Cancelling ? kPayListCancelAction : kVoucherUpdate);
            request.SetVoucherId(Voucher->GetVoucherRecordId());
        } else {
            request.SetAction(kVoucherAdd);
            request.SetVoucherId(-1);
        }
        if (!Cancelling) {
            // A letter is offered only for a voucher saved with status type 8, so the flag is
            // cleared for others before the request goes out.
            if (CurrentStatusType() != 8) LetterWanted = false;
            // The status and these two texts have no handler that keeps the record fully up to
            // date, so they are copied in just before sending.
            PaymentRecord->SetStatusId(CurrentStatusId);
            PaymentRecord->SetPayerPayDate(PayerPayDateEdit->GetText());
            PaymentRecord->SetAccountClassificationText(AccountClassMemo->GetText());
            request.SetConfirmed(confirmed);
            const std::string usdCode = TotalInUSDEdit->GetCurrencyCode().empty() ? std::string("USD")
                                                                                  : TotalInUSDEdit->GetCurrencyCode();
            TDecimalAmount rate = PaymentRecord->GetConversionRate().GetValue();
            const int64_t usd = TotalInUSDEdit->GetValue();
            // Read from the labels that ShowTotals filled, in ten-thousandths like the dollar
            // value, so the two can be divided directly.
            const int64_t base = NetPaymentLabel->GetValue() + PreviousPaidLabel->GetValue();
            // The stored rate is kept unless the user typed another dollar total. A zero on either
            // side gives no usable rate, and a zero base could not be divided by.
            if (USDChanged && usd != 0 && base != 0) {
                if (PayListTrim(CurrencyLabel->GetCaption()) != PayListTrim(usdCode)) {
                    // Six decimals of the rate, halves away from zero.
                    const __int128 scaled = static_cast<__int128>(usd) * 1000000;
                    const __int128 half = base / 2;
                    // For 1100.00 dollars on a base of 1000.00 this is 11000000 × 1000000 /
                    // 10000000 = 1100000, which at scale 6 is a rate of 1.1.
                    rate.Digits = static_cast<int64_t>((scaled + (scaled >= 0 ? half : -half)) / base);
                    rate.Scale = 6;
                    rate = rate.Normalized();
                } else {
                    // A voucher already in dollars has a rate of exactly 1, whatever total was
                    // typed.
                    rate = TDecimalAmount{1, 0};
                }
            }
            PaymentRecord->SetConversionRate(rate, usdCode);
            request.SetPayment(PaymentRecord.get());
            request.SetInvoices(VoucherList.get());
            request.SetNotes(Notes.get());
        } else {
            // Tells OnClose that the cancel is on its way, so that closing does not send another.
            CancelSent = true;
        }
        // The earlier mode is saved before it is overwritten, and both are set before the request
        // goes out, so the reply finds them in place.
        PreviousMode = Mode;
        Mode = kPayListUnderWay;
        // Nothing more is sent until the reply has come.
        SetEnabled(false);
        // The reply may come after the window is gone. The weak pointer then locks to nothing, or
        // to a flag already set to false if the window was closed but not yet destroyed, and the
        // form is not touched.
        std::weak_ptr<bool> alive = alive_;
        connection->SendAsync(request, [this, alive](ui::TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (!flag || !*flag) return;
            HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // The mode goes back only if it had been changed; an error while the request was being put
        // together leaves it as it was.
        if (Mode == kPayListUnderWay) Mode = PreviousMode;
        SetEnabled(true);
        PayListError(std::string("Error Saving Voucher: ") + e.what());
        // A cancel that cannot be sent still closes the window, so that the user is not held in
        // it.
        if (Cancelling) CloseAfterReply();
    }
}

// Takes the answer to SendVoucher. An add response is handled with Mode still set to under way,
// since HandleAddResponse decides whether the form goes back to editing. Other answers restore the
// mode first.
void TAcqzPossiblePayQelForm::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    SetEnabled(true);
    if (auto* response = dynamic_cast<TXarAddResponse*>(reply.get())) {
        HandleAddResponse(*response);
        return;
    }
    Mode = PreviousMode;
    if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
        // The connection is gone: the window cannot wait on.
        PayListError(error->GetText().empty() ? std::string("The connection to the server was lost.")
                                              : error->GetText());
        CloseAfterReply();
        return;
    }
    // A missing reply counts as a lost connection and ends the window in the same way as an error
    // message does.
    if (!reply) {
        PayListError("The connection to the server was lost.");
        CloseAfterReply();
        return;
    }
    DispatchAPIMessage(this, *reply);
}

void TAcqzPossiblePayQelForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* response = dynamic_cast<TXarAddResponse*>(&pdu)) {
        HandleAddResponse(*response);
        return;
    }
    PayListError(Text("UnknownData", "Unknown data returned from the server."));
}

// Sorts a finished search by the type of its first record: a voucher goes on to the letter,
// anything else is tried as a vendor, and TakeVendorRecord reports it if it is not one.
void TAcqzPossiblePayQelForm::HandleSearchResult(TAPISearch& search)
{
    if (search.Failed()) {
        search.ShowErrors();
        return;
    }
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        PayListError(Text("NoRecord", "No records found."));
        return;
    }
    if (dynamic_cast<TXarRecAcqzVoucher*>(search.FindRecord(1)))
        TakeSavedVoucher(search);
    else
        TakeVendorRecord(search);
}

// Decides how the window goes on after a save or a cancel. A successful save leads to the letter
// or the close, two kinds of refusal lead to another try, a cancel closes whatever the answer was,
// and any other refusal leaves the voucher open for editing.
void TAcqzPossiblePayQelForm::HandleAddResponse(TXarAddResponse& response)
{
    const bool wasCancel = Cancelling;
    if (response.Succeeded() && !wasCancel) {
        // A success can carry a text from the server, which is then shown in place of the standard
        // sentence.
        const std::string text = response.HasDiagnostic() ? response.GetDiagnosticText() : std::string();
        PayListInformation(!text.empty() ? text : Text("VoucherAdded", "The voucher was added successfully."));
        // The choice between leaving and repeating is remembered only after a save that worked.
        StoreSaveOption();
        // HandleReply has just enabled the window. It is disabled again, since nothing may be
        // edited while the saved voucher is fetched, printed and closed.
        SetEnabled(false);
        if (!LetterWanted) {
            RepeatStep();
            // With the voucher dropped, OnClose has nothing left to cancel on the server.
            Voucher.reset();
            CloseAfterReply();
            return;
        }
        TConnection* connection = GetConnection();
        try {
            // The letter is made from the voucher as the server stored it, so it is fetched back
            // by the ID in the box.
            TAPISearchPtr search =
                MakeVoucherSearch(SearchConnectionOf(*connection), VoucherEdit->GetText(), 1, kUseVoucherId);
            search->Execute();
            if (search->Failed() || search->GetResultCount() < 1 || !search->FindRecord(1)) {
                // Saved, but not to be fetched back: no letter.
                if (search->Failed())
                    search->ShowErrors();
                else
                    PayListError(Text("NoRecord", "No records found."));
                RepeatStep();
                CloseAfterReply();
                return;
            }
            // From here TakeSavedVoucher leads through the print question to the close.
            TakeSavedVoucher(*search);
        } catch (const Exception& e) {
            PayListError("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
            CloseAfterReply();
        }
        return;
    }
    // A success that gets this far can only be that of a cancel, and 0 matches neither of the
    // special conditions.
    const int condition = response.Succeeded() ? 0 : response.GetDiagnosticCondition();
    if (!wasCancel && condition == kPayListDuplicateId) {
        Mode = PreviousMode;
        PayListError(GetFormMessage(this, DuplicateVoucherID));
        // The refused ID is cleared and the box focused, while the invoices and credits of the
        // voucher stay as they were.
        VoucherEdit->SetText("");
        VoucherEdit->SetFocus();
        return;
    }
    if (!wasCancel && condition == kPayListEncumbrance) {
        // The mode has to be restored before the second try, because SendVoucher returns at once
        // while a request counts as under way.
        Mode = PreviousMode;
        if (ShowEncumbranceFailures(response.GetEncumberExpendList(), true) == ui::mrYes) SendVoucher(true);
        return;
    }
    if (response.HasDiagnostic() && !response.Succeeded()) PayListError(response.GetDiagnosticText());
    if (wasCancel) {
        CloseAfterReply();
        return;
    }
    // Refused otherwise: the voucher being built stays for another try.
    Mode = PreviousMode;
    // SendVoucher may have cleared the flag for the status of this try; the next try may be sent
    // with another one.
    LetterWanted = true;
}

// Takes over the voucher fetched after a save and goes on to its letter.
void TAcqzPossiblePayQelForm::TakeSavedVoucher(TAPISearch& search)
{
    // The credits are now spent on a stored voucher, so the ledger must not give them back when
    // the window is destroyed.
    if (creditLedger_) creditLedger_->Keep();
    InvoiceList.reset();
    PossiblePayments.reset();
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    // Tested while the record still has its owner, so a record of another type is freed on the way
    // out.
    auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
    if (!voucher) {
        PayListError(Text("UnknownData", "Unknown data returned from the server."));
        CloseAfterReply();
        return;
    }
    // The owner lets go only after the test, and Voucher takes over the same object on the next
    // line.
    record.release();
    Voucher.reset(voucher);
    // The fetched payment is given the vendor and the print note collected by ReadVendorNotes, so
    // that both are at hand for the letter. Without a vendor record neither is set.
    if (TXarAcqzPaymentRecord* payment = Voucher->GetPaymentRecord(); payment && VendorRecord) {
        payment->SetVendor(VendorRecord.get());
        payment->SetPrintNote(PaymentNote);
    }
    PrintMenuClick(true);
}

// Asks about the letter, prints it on Yes, and closes the window in either case. It is reached
// after a save and from the print command; only after a save may a new request window open.
void TAcqzPossiblePayQelForm::PrintMenuClick(bool fromSave)
{
    // The question comes up only if a letter is wanted and there is a voucher to print.
    if (LetterWanted && Voucher &&
        ui::MessageDlg(Text("ConfirmPrint", "Print Voucher Letter?"), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) ==
            ui::mrYes) {
        TQelVoucherLetterManager letters;
        letters.PrintVoucherLetter(*Voucher, GetConnection());
    }
    if (fromSave) RepeatStep();
    Voucher.reset();
    CloseAfterReply();
}

// A print command does not follow a save, so it passes false and no new request is opened.
void TAcqzPossiblePayQelForm::DoOutput(int command)
{
    if (command == kPayListPrintCommand) PrintMenuClick(false);
}

// Opens the next request window if the user chose to repeat, of the same kind that led here: the
// voucher request for an opened voucher, otherwise the payment request.
void TAcqzPossiblePayQelForm::RepeatStep()
{
    if (!RepeatRadioButton->GetChecked()) return;
    // This window is hidden first, so that the new one does not appear beside one that is about to
    // close.
    SetVisible(false);
    // Mode still says under way after a successful save, so the earlier mode is what tells the two
    // kinds apart.
    if (PreviousMode == kPayListOpened) {
        TVoucherRequestForm* request = TVoucherRequestForm::OpenRequest(GetConnection(), kVoucherUpdateMode);
        // The request may not have been opened, and its box may not be able to take the focus, so
        // both are tested.
        if (request && request->VoucherIDEdit->CanFocus()) request->VoucherIDEdit->SetFocus();
    } else {
        TPaymentRequestForm::OpenRequest(GetConnection());
    }
}

// A new voucher is unknown to the server and can simply be dropped. An opened one has to be
// cancelled there first, and the window closes on the reply.
void TAcqzPossiblePayQelForm::CancelBtnClick()
{
    if (Mode == kPayListNew) {
        Closing = true;
        Close();
        return;
    }
    // The answer to the request under way is awaited; a cancel on top of it would not be sent.
    if (Mode == kPayListUnderWay) return;
    Cancelling = true;
    SendVoucher(false);
}

// Marks the close as the form's own before asking for it, which takes OnClose past its cancel
// branch.
void TAcqzPossiblePayQelForm::CloseAfterReply()
{
    Closing = true;
    Close();
}

// The choice is stored by connection name and location, so each pair has its own. Without a
// connection the button set by the constructor stays.
void TAcqzPossiblePayQelForm::ReadSaveOption()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    // 1 stands for repeating, and any other value for leaving the window.
    const bool repeat = options.GetPaymentSaveOption() == 1;
    RepeatRadioButton->SetChecked(repeat);
    ExitRadioButton->SetChecked(!repeat);
}

// Writes under the same name and location that ReadSaveOption reads, with 1 for repeating and 0
// for leaving.
void TAcqzPossiblePayQelForm::StoreSaveOption()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    options.SetPaymentSaveOption(RepeatRadioButton->GetChecked() ? 1 : 0);
}

// Opens the window for a new voucher, with one invoice already paid if an ID is given. The order
// is fixed: FormCreate reads the statuses and the save option through the connection, and the
// loading needs the statuses. The window frees itself on closing, and after a missing record or an
// unknown invoice it has already been told to close when this returns.
TAcqzPossiblePayQelForm* OpenCustomerPayList(TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                             const std::string& invoiceId)
{
    auto* list = new TAcqzPossiblePayQelForm(&ui::Application());
    list->SetConnection(connection);
    list->FormCreate();
    list->LoadPossiblePayments(std::move(record), invoiceId, kPayListNew);
    return list;
}

}  // namespace halvex
