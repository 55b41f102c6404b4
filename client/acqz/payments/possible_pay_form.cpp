/*
 * Lets a user choose a vendor's invoices to pay, pay them or apply credits, and save the result as
 * one voucher, which is then fetched back and printed. LoadPossiblePayments takes over the
 * server's list and makes a working copy for one currency or for all of them; the buttons change
 * that copy, and the list rows, totals and button states are refreshed from it. A credit ledger
 * stands beside the working copy so that credits used by discarded changes can be given back.
 * SaveVoucher sends the header, working invoices and notes, and HandleAddResponse decides between
 * fetching the voucher, asking a question and leaving the window open.
 */
#include "client/acqz/payments/possible_pay_form.h"

#include <cctype>
#include <functional>
#include <utility>
#include <vector>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/pay_invoice_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/organisation/acq_statuses.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_output.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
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

using namespace ui;

namespace {

constexpr int kVoucherStatuses = 10016;
constexpr int kApprovedStatusType = 4;
constexpr int kDuplicateVoucherId = 3101;
constexpr int kEncumbranceQuestion = 18001;
constexpr int kPrintCommand = 30;

// These short forwards keep the calls below brief; the rounding and message rules are those of
// payment_texts.
std::string PossOldText(const char* key, const char* english) { return payment_texts::OldText(key, english); }
void PossInformation(const std::string& text) { payment_texts::Information(text); }
void PossError(const std::string& text) { payment_texts::Error(text); }

// Both the text put in the currency combo and the text it is compared with come from here, so the
// choice is still recognised when the message is translated.
std::string AllCurrenciesText() { return PossOldText("TAcqzPossiblePayFormAllCurrencies", "All"); }

// The model's amounts as the labels and rows take them: four decimals.
int64_t PossFixed(const TDecimalAmount& amount) { return payment_texts::Fixed(amount); }
std::string PossMoney(const std::string& code, const TDecimalAmount& amount) { return payment_texts::Money(code, amount); }
bool PossPositive(const TDecimalAmount& amount) { return payment_texts::Positive(amount); }
bool PossZero(const TDecimalAmount& amount) { return payment_texts::Zero(amount); }
bool PossSame(const TDecimalAmount& a, const TDecimalAmount& b) { return payment_texts::Same(a, b); }

// Text of nothing but blanks gives an empty string; the early return also keeps npos out of the
// substr arithmetic.
std::string PossTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The test is whether a credit list is present, not whether an amount has been applied, so an
// entry with unused credits passes.
bool PossHasCredits(const TXarAcqzPaymentInvoiceRecord& entry) { return entry.GetCreditList() != nullptr; }

}  // namespace

// Builds the controls, their handlers and the layout, but loads no data. Until
// LoadPossiblePayments runs there is no PaymentHeader and no WorkingInvoices, which is why the
// handlers that write to the header test it first.
TAcqzPossiblePayForm::TAcqzPossiblePayForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzPossiblePayForm");
    SetCaption("Select Invoices for Payment");
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        return acq_controls::Button(this, name, caption, std::move(click));
    };
    const auto combo = [this](const char* name) {
        auto* made = new TComboBox(this);
        made->SetName(name);
        made->SetStyle(TComboBoxStyle::csDropDownList);
        return made;
    };
    const auto money = [this](const char* name) { return payment_texts::NewMoneyLabel(this, name); };
    VoucherIDLabelsLabel = acq_controls::Label(this, "VoucherIDLabelsLabel", "Voucher ID: ");
    VoucherEdit = new TEdit(this);
    VoucherEdit->SetName("VoucherEdit");
    VoucherEdit->SetMaxLength(30);
    // The edit writes straight through to the header, so ValidateVoucher and the save request read
    // the header and not the control.
    VoucherEdit->OnChange = [this](TObject*) {
        if (PaymentHeader) PaymentHeader->SetVoucherId(VoucherEdit->GetText());
    };
    VoucherIDLabelsLabel->SetFocusControl(VoucherEdit);
    VendorLabelsLabel = acq_controls::Label(this, "VendorLabelsLabel", "Vendor:");
    VendorLabel = acq_controls::Label(this, "VendorLabel", "");
    PaymentDateLabelsLabel = acq_controls::Label(this, "PaymentDateLabelsLabel", "Payment Date:");
    PayDatePicker = new TDateTimePicker(this);
    PayDatePicker->SetName("PayDatePicker");
    PayDatePicker->SetKind(TDateTimeKind::dtkDate);
    PayDatePicker->OnChange = [this](TObject*) {
        if (PaymentHeader) PaymentHeader->SetPaymentDate(PayDatePicker->GetDateTime());
    };
    AccessionNumberLabelsLabel = acq_controls::Label(this, "AccessionNumberLabelsLabel", "Accession Number:");
    AccessionNumberEdit = new TEdit(this);
    AccessionNumberEdit->SetName("AccessionNumberEdit");
    AccessionNumberEdit->OnChange = [this](TObject*) {
        if (PaymentHeader) PaymentHeader->SetAccessionNumber(AccessionNumberEdit->GetText());
    };
    CurrencyLabelsLabel = acq_controls::Label(this, "CurrencyLabelsLabel", "Currency:");
    CurrencyCombo = combo("CurrencyCombo");
    CurrencyCombo->OnChange = [this](TObject*) { CurrencyComboChange(); };
    CurrencyLabel = acq_controls::Label(this, "CurrencyLabel", "");
    PrintFileLabelsLabel = acq_controls::Label(this, "PrintFileLabelsLabel", "Print File Prefix:");
    PrintFileCombo = combo("PrintFileCombo");
    PrintFileCombo->OnChange = [this](TObject*) {
        if (!PaymentHeader) return;
        const int index = PrintFileCombo->GetItemIndex();
        // The header takes the item's whole text, and an empty string when nothing is selected.
        PaymentHeader->SetPrintFilePrefix(index >= 0 ? PrintFileCombo->GetItems()[index] : std::string());
    };
    PaymentSAPLabel = acq_controls::Label(this, "PaymentSAPLabel", "Payment SAP:");
    PaymentSAPCombo = combo("PaymentSAPCombo");
    PaymentSAPCombo->OnChange = [this](TObject*) {
        if (!PaymentHeader) return;
        const int index = PaymentSAPCombo->GetItemIndex();
        // Each item carries its code's id as its object; -1 stands for no code chosen.
        PaymentHeader->SetSAPCodeId(index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1);
    };

    InvoiceGroup = new TGroupBox(this);
    InvoiceGroup->SetName("InvoiceGroup");
    InvoiceGroup->SetCaption("Invoices");
    InvoiceMCListBox = new TMultiColumnListBox(this);
    InvoiceMCListBox->SetName("InvoiceMCListBox");
    // The nine sections must stay in the order of the fields in FormatInvoiceRow, since the row
    // text is matched to them by position alone.
    for (const char* caption : {"Invoice", "Date", "Invoice Total", "Invoice Fees", "Invoice Taxes", "Credits",
                                "Prev Paid", "Payment", "Balance"})
        InvoiceMCListBox->AddSection(caption, 90);
    // Several invoices can be selected at once. The pay and credit buttons below the list act on
    // every selected row, while the expand buttons act on the caret row.
    InvoiceMCListBox->SetMultiSelect(true);
    InvoiceMCListBox->SetExtendedSelect(true);
    InvoiceMCListBox->SetMinSize(600, 140);
    // Which row buttons are usable depends on the selected entries, so each click in the list
    // works their states out again.
    InvoiceMCListBox->GetList().OnClick = [this](TObject*) { UpdateInvoiceButtons(); };
    InvoiceMCListBox->GetList().OnDblClick = [this](TObject*) { ExpandInvoiceBtnClick(); };
    ExpandInvoiceBtn = button("ExpandInvoiceBtn", "E&xpand Invoice", [this] { ExpandInvoiceBtnClick(); });
    PayInvoiceBtn = button("PayInvoiceBtn", "Pay &Balance", [this] { InvoicePayBtnClick(true); });
    PayInvoiceCancelBtn = button("PayInvoiceCancelBtn", "Pay Cance&l", [this] { InvoicePayBtnClick(false); });
    InvoiceApplyCreditsBtn = button("InvoiceApplyCreditsBtn", "Apply Credits", [this] { InvoiceCreditsBtnClick(true); });
    InvoiceUnapplyCreditsBtn =
        button("InvoiceUnapplyCreditsBtn", "Unapply Credits", [this] { InvoiceCreditsBtnClick(false); });
    InvoiceExpandCreditsBtn =
        button("InvoiceExpandCreditsBtn", "Expand Credits", [this] { InvoiceExpandCreditsBtnClick(); });
    // Off until an invoice with credits is selected; UpdateInvoiceButtons turns them on.
    for (TButton* off : {InvoiceApplyCreditsBtn, InvoiceUnapplyCreditsBtn, InvoiceExpandCreditsBtn})
        off->SetEnabled(false);
    PayAllBtn = button("PayAllBtn", "Pay &All", [this] { PayBtnClick(true); });
    PayCancelBtn = button("PayCancelBtn", "Pay Cancel", [this] { PayBtnClick(false); });
    ApplyCreditsBtn = button("ApplyCreditsBtn", "Apply Credits", [this] { CreditsBtnClick(true); });
    UnapplyCreditsBtn = button("UnapplyCreditsBtn", "Unapply Credits", [this] { CreditsBtnClick(false); });
    // This second set of buttons acts on the whole working list, where the set above acts on the
    // selected rows.
    ExpandCreditsBtn = button("ExpandCreditsBtn", "Expand Cre&dits", [this] { ExpandCreditsBtnClick(); });

    BalanceGroupBox = new TGroupBox(this);
    BalanceGroupBox->SetName("BalanceGroupBox");
    BalanceGroupBox->SetCaption("Balance Information:");
    TotalLabel = money("TotalLabel");
    PreviousPaidLabel = money("PreviousPaidLabel");
    BalanceLabel = money("BalanceLabel");
    PaymentLabel = money("PaymentLabel");
    CreditsLabel = money("CreditsLabel");
    NewBalanceLabel = money("NewBalanceLabel");

    SavingRadioGroup = new TGroupBox(this);
    SavingRadioGroup->SetName("SavingRadioGroup");
    SavingRadioGroup->SetCaption("When Saving...");
    ExitRadioButton = new TRadioButton(this);
    ExitRadioButton->SetName("ExitRadioButton");
    ExitRadioButton->SetCaption("Exit This Window");
    RepeatRadioButton = new TRadioButton(this);
    RepeatRadioButton->SetName("RepeatRadioButton");
    RepeatRadioButton->SetCaption("Repeat This Function");
    NotesBtn = button("NotesBtn", "Notes", [this] { NotesBtnClick(); });
    SaveBtn = button("SaveBtn", "&Save", [this] { SaveBtnClick(); });
    CancelBtn = button("CancelBtn", "Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);

    // Held as message strings of the form and read through GetFormMessage, so the English given
    // here is the default text.
    DuplicateVoucherID = new TMessageString(this, "DuplicateVoucherID", "Duplicate Voucher ID.");
    NoPrintFile = new TMessageString(this, "NoPrintFile",
                                     "PrintVoucher.utf does not exist. You can continue to create the voucher but "
                                     "it will not be printed. Do you want to continue?");
    NotesAttached = new TMessageString(this, "NotesAttached", "Notes*");
    NoNotesAttached = new TMessageString(this, "NoNotesAttached", "Notes");

    auto& column = SetColumnLayout();
    const auto pair = [](TBoxLayout& row, TControl* a, TControl* b) {
        row.Add(a);
        row.Add(b, 1);
    };
    auto& first = column.AddRow();
    pair(first, VoucherIDLabelsLabel, VoucherEdit);
    pair(first, VendorLabelsLabel, VendorLabel);
    auto& second = column.AddRow();
    pair(second, PaymentDateLabelsLabel, PayDatePicker);
    pair(second, AccessionNumberLabelsLabel, AccessionNumberEdit);
    auto& third = column.AddRow();
    third.Add(CurrencyLabelsLabel);
    third.Add(CurrencyCombo, 1);
    third.Add(CurrencyLabel, 1);
    pair(third, PrintFileLabelsLabel, PrintFileCombo);
    auto& fourth = column.AddRow();
    pair(fourth, PaymentSAPLabel, PaymentSAPCombo);
    auto& invoices = InvoiceGroup->SetColumnLayout();
    invoices.Add(InvoiceMCListBox, 1);
    auto& rowButtons = invoices.AddRow();
    for (TControl* b : std::initializer_list<TControl*>{ExpandInvoiceBtn, PayInvoiceBtn, PayInvoiceCancelBtn,
                                                         InvoiceApplyCreditsBtn, InvoiceUnapplyCreditsBtn,
                                                         InvoiceExpandCreditsBtn})
        rowButtons.Add(b);
    column.Add(InvoiceGroup, 1);
    auto& wide = column.AddRow();
    for (TControl* b : std::initializer_list<TControl*>{PayAllBtn, PayCancelBtn, ApplyCreditsBtn, UnapplyCreditsBtn,
                                                         ExpandCreditsBtn})
        wide.Add(b);
    auto& balances = BalanceGroupBox->SetGridLayout();
    // Three rows per column split the six amounts in two: Total, Previously Paid and Balance on
    // the left, Payment, Applied Credits and New Balance on the right.
    payment_texts::AddMoneyRows(this, balances, {
        {"Total:", TotalLabel},       {"Previously Paid:", PreviousPaidLabel}, {"Balance:", BalanceLabel},
        {"Payment:", PaymentLabel}, {"Applied Credits:", CreditsLabel},     {"New Balance:", NewBalanceLabel}}, 3);
    auto& bottom = column.AddRow();
    bottom.Add(BalanceGroupBox, 1);
    auto& saving = SavingRadioGroup->SetColumnLayout();
    saving.Add(ExitRadioButton);
    saving.Add(RepeatRadioButton);
    bottom.Add(SavingRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(NotesBtn);
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetMinSize(639, 459);
    // Made here so that a save has a notes object to send even when the notes window was not
    // opened.
    PaymentNotes = std::make_unique<TXarAcqzAttachedNotes>();
    // Closing frees the window instead of hiding it, so a method that calls Close must finish
    // without going back to the members.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzPossiblePayForm::~TAcqzPossiblePayForm() = default;

// A hidden combo means that the list has at most one currency, so its text is not looked at. While
// this is true, amounts are not totalled, and paying, applying credits and saving are disabled.
bool TAcqzPossiblePayForm::IsAllCurrencies() const
{
    return CurrencyCombo->GetVisible() && CurrencyCombo->GetText() == AllCurrenciesText();
}

// Takes ownership of the server's list and sets the window up in a fixed order. The working list
// comes first, because a failure there closes the window before it is shown. The vendor record
// comes before FillWindow, which needs the vendor's institution for the SAP codes, and before
// SelectDefaultPrintFile, which needs the vendor's language.
void TAcqzPossiblePayForm::LoadPossiblePayments(TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                                const std::string& invoiceId)
{
    if (!record) {
        PossInformation("The invoice list is invalid.");
        Close();
        return;
    }
    PossiblePayments = std::move(record);
    // Needed before any control is filled, as their handlers and the steps below write into it.
    PaymentHeader = std::make_unique<TXarAcqzPaymentRecord>(nullptr, nullptr);
    if (!SelectInvoices(invoiceId)) {
        PossInformation("Error automatically paying the invoice.");
        Close();
        return;
    }
    ReadSaveOption();
    Show();
    VoucherEdit->SetFocus();
    // False means that the user declined to go on without a print template.
    if (!FillPrintFiles()) {
        Close();
        return;
    }
    RequestVendorRecord();
    // -1 covers both a vendor record that could not be had and one that names no institution.
    VendorInstitutionId = VendorRecord ? VendorRecord->GetInstitutionId() : -1;
    // Without the vendor's record the window works for the user's institution.
    if (VendorInstitutionId == -1 && GetConnection())
        VendorInstitutionId = GetConnection()->GetCirculationParameters().GetInstitution();
    PaymentHeader->SetVendorId(PossiblePayments->GetVendorId());
    SetDefaultStatus();
    FillWindow();
    SelectDefaultPrintFile();
}

// Builds the working list from the server's list, which stays as it was for later currency
// changes. Without an invoice id the copy holds every currency. With one, such as INV-7300, the
// list is narrowed to that invoice's currency and the invoice is paid in full at once. An id that
// is not in the list returns false, and the caller closes the window.
bool TAcqzPossiblePayForm::SelectInvoices(const std::string& invoiceId)
{
    const TXarAcqzPaymentInvoices* all = PossiblePayments->GetInvoices();
    // Taken before any entry is paid, so that it stands for the credits as the server sent them.
    creditLedger_ = std::make_unique<TXarAcqzCreditLedger>(PossiblePayments->GetCredits());
    if (invoiceId.empty()) {
        WorkingInvoices = TXarAcqzPaymentInvoices::CreateCopy(all);
        return true;
    }
    const TXarAcqzPaymentInvoiceRecord* wanted = all ? all->FindInvoice(invoiceId) : nullptr;
    if (!wanted) return false;
    // One voucher can hold one currency, so the other invoices offered beside the wanted one share
    // its code.
    WorkingInvoices = TXarAcqzPaymentInvoices::CreateForCurrency(all, wanted->GetCurrencyCode());
    if (TXarAcqzPaymentInvoiceRecord* own = WorkingInvoices->FindInvoice(invoiceId)) own->PayInFull();
    return true;
}

// Lists the voucher templates found. When there are none the user may still go on: Yes clears
// PrintVoucher, so PrintMenuClick later skips the output, and any other answer returns false and
// the window closes.
bool TAcqzPossiblePayForm::FillPrintFiles()
{
    PrintFileCombo->GetItems().Clear();
    for (const std::string& file : FindFilesLike("printvoucher.utf", ".utf")) PrintFileCombo->GetItems().Add(file);
    if (PrintFileCombo->GetItems().GetCount() > 0) return true;
    if (MessageDlg(GetFormMessage(this, NoPrintFile), TMsgDlgType::mtError, mbYesNo) != mrYes) return false;
    PrintVoucher = false;
    return true;
}

// Fetches the vendor by its local number and waits for the answer. Every failure is shown to the
// user and then let go, because the window can work without the record: the institution falls back
// to the user's and the template language to English.
void TAcqzPossiblePayForm::RequestVendorRecord()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                            kUseLocalNumber,
                                                            std::to_string(PossiblePayments->GetVendorId()));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->Failed()) {
            search->ShowErrors();
            return;
        }
        HandleVendorRecord(*search);
    } catch (const Exception& e) {
        PossError("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
}

// Checks the first record's type before taking it out of the search, then owns it in VendorRecord.
// Records are counted from 1. The old record is dropped first, so any failure leaves VendorRecord
// null, the state that the other methods test for.
void TAcqzPossiblePayForm::HandleVendorRecord(TAPISearch& search)
{
    VendorRecord.reset();
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        PossError(PossOldText("TAcqzPossiblePayFormNoVendorRecord", "The vendor record was not found."));
        return;
    }
    if (!dynamic_cast<TVendorRecord*>(search.FindRecord(1))) {
        PossError("Incorrect vendor format.");
        return;
    }
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    // The cast is sound because the same record passed the dynamic_cast above; release hands the
    // ownership from one pointer to the other.
    VendorRecord.reset(static_cast<TVendorRecord*>(record.release()));
    DisplayVendorNotes();
}

// Sorts the vendor's notes into alerts, shown at once in a message window, and print notes, kept
// for the voucher. One note can be both and then lands in both texts. Print notes "Net 30" and
// "Quote PO" become "Payment Note:  Net 30  Quote PO" with the default prefix.
void TAcqzPossiblePayForm::DisplayVendorNotes()
{
    // Cleared before the test for a record, so a failed reload does not keep the former vendor's
    // note.
    PaymentNoteText.clear();
    if (!VendorRecord) return;
    std::string alerts, prints;
    const auto notes = VendorRecord->GetNotes();
    for (notes->First(); !notes->IsDone(); notes->Next()) {
        TVendorNotes* note = notes->GetCurrentNote();
        if (note->IsAlert()) alerts += note->GetText() + "\r\n";
        if (note->IsPrintNote()) prints += note->GetText() + "  ";
    }
    const std::string prefix = PossOldText("TAcqzPossiblePayFormPaymentNote", "Payment Note:  ");
    if (!alerts.empty()) {
        auto* messages = Create<TMsgDispForm>(&Application());
        messages->SetConnection(GetConnection());
        // Trimming takes off the line break that the loop leaves after the last note.
        messages->AddMessage(prefix + PossTrimmed(alerts));
        messages->ShowIfNotEmpty();
    }
    if (!prints.empty()) PaymentNoteText = prefix + PossTrimmed(prints);
}

// Gives the header the status of the approved type. The lookup uses the user's own institution,
// not the vendor's institution that the SAP codes go by.
void TAcqzPossiblePayForm::SetDefaultStatus()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    const int32_t institution = connection->GetCirculationParameters().GetInstitution();
    PaymentHeader->SetStatusId(
        TAcqzStatuses(connection, institution, kVoucherStatuses).FindStatusByType(kApprovedStatusType).Id);
}

// Puts the working list and the header's starting values on the screen. Currencies are settled
// first, because the totals and buttons at the end depend on which of the combo and the label is
// visible.
void TAcqzPossiblePayForm::FillWindow()
{
    const TDateTime today = Date();
    // Header and picker are both set, so the header has a date without relying on the picker's
    // OnChange.
    PaymentHeader->SetPaymentDate(today);
    PayDatePicker->SetDateTime(today);
    if (TConnection* connection = GetConnection()) {
        TVendorMatch match(PossiblePayments->GetVendorId());
        if (const IVendorPtr vendor =
                FirstMatch<IVendor>(TVendorManagerFactory::GetManager(connection)->GetVendors(), match))
            VendorLabel->SetCaption(vendor->GetName());
    }
    const std::vector<std::string> codes = WorkingInvoices->GetCurrencyCodes();
    CurrencyCombo->GetItems().Clear();
    // With no currency or one there is nothing to choose: the code goes in the label and the combo
    // is hidden, which also makes IsAllCurrencies false.
    if (codes.size() < 2) {
        CurrencyCombo->SetVisible(false);
        CurrencyLabel->SetCaption(codes.empty() ? std::string() : codes.front());
        CurrencyLabel->SetVisible(true);
    } else {
        for (const std::string& code : codes) CurrencyCombo->GetItems().Add(code);
        // The entry for all currencies goes in front, so codes EUR and USD give the items All,
        // EUR, USD. Index 0 matches the working list, which then holds every currency.
        CurrencyCombo->GetItems().Insert(0, AllCurrenciesText());
        CurrencyCombo->SetItemIndex(0);
        // Remembered so that CurrencyComboChange can go back when the user declines a change.
        LastCurrencyIndex = 0;
        CurrencyCombo->SetVisible(true);
        CurrencyLabel->SetVisible(false);
    }
    AccessionNumberEdit->SetText("");
    VoucherEdit->SetText("");
    FillSAPCodes();
    FillList();
    UpdateButtons();
    ShowTotals();
}

// Offers the vendor institution's SAP codes when its parameter has the value 1. For any other
// value, or without a connection, the controls are hidden and the header's code is left alone.
void TAcqzPossiblePayForm::FillSAPCodes()
{
    TConnection* connection = GetConnection();
    const int32_t sapMode = connection ? connection->GetAcquisitionsParameters().GetMappedValue10058(VendorInstitutionId)
                                       : 0;
    if (sapMode != 1) {
        PaymentSAPCombo->SetVisible(false);
        PaymentSAPLabel->SetVisible(false);
        return;
    }
    const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(VendorInstitutionId);
    PaymentSAPCombo->GetItems().Clear();
    if (codes) ForEach(codes->BeginIterator(), codes->EndIterator(),
                       std::make_shared<TAcqSAPLoader>(PaymentSAPCombo->GetItems()));
    TAcqSAPDefault isDefault;
    const IAcqSAPPtr chosen = FirstMatch<IAcqSAP>(codes, isDefault);
    // The default code is preferred; if there is none, or it is not among the loaded items, the
    // first item is taken. An empty combo ends with index -1 and code -1.
    int index = chosen ? PaymentSAPCombo->GetItems().IndexOfObject(IdObject(chosen->GetId())) : -1;
    if (index < 0 && PaymentSAPCombo->GetItems().GetCount() > 0) index = 0;
    PaymentSAPCombo->SetItemIndex(index);
    // Written directly, so the header agrees with the combo even if the user does not touch it.
    PaymentHeader->SetSAPCodeId(index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1);
}

// Chooses the template named after the vendor's language: FRE looks for "FREprintvoucher.utf",
// compared without regard to case. When no file has that name the combo stays unselected and the
// header gets no prefix here.
void TAcqzPossiblePayForm::SelectDefaultPrintFile()
{
    std::string language = VendorRecord ? VendorRecord->GetLanguage() : std::string();
    // Only a three-letter code names a template; anything else is English.
    if (language.size() != 3) language = "ENG";
    const std::string wanted = language + "printvoucher.utf";
    const auto lower = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 127 can be in a signed char.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    PrintFileCombo->SetItemIndex(-1);
    for (int i = 0; i < PrintFileCombo->GetItems().GetCount(); ++i)
        if (lower(PrintFileCombo->GetItems()[i]) == lower(wanted)) {
            PrintFileCombo->SetItemIndex(i);
            PaymentHeader->SetPrintFilePrefix(PrintFileCombo->GetItems()[i]);
            break;
        }
}

// Builds the tab-separated text of one list row, each amount in the entry's own currency so that
// rows stay readable when currencies are mixed. The last field is the new balance, after this
// payment, and not the balance before it.
std::string TAcqzPossiblePayForm::FormatInvoiceRow(const TXarAcqzPaymentInvoiceRecord& entry) const
{
    const std::string code = entry.GetCurrencyCode();
    const TDecimalAmount zero;
    const std::vector<std::string> fields = {
        entry.GetInvoiceId(),
        FormatDateTime("c", entry.GetInvoiceDate()),
        PossMoney(code, entry.GetTotal()),
        PossMoney(code, entry.GetFeeAccounts() ? entry.GetFeeAccounts()->GetTotal() : zero),
        PossMoney(code, entry.GetTaxAccounts() ? entry.GetTaxAccounts()->GetTotal() : zero),
        PossMoney(code, entry.GetCredits()),
        PossMoney(code, entry.GetPreviouslyPaid()),
        PossMoney(code, entry.GetPayment()),
        PossMoney(code, entry.GetNewBalance()),
    };
    std::string row;
    // The tab goes before each field but the first, so the row has no trailing empty column.
    for (size_t i = 0; i < fields.size(); ++i) row += (i ? "\t" : "") + fields[i];
    return row;
}

// Adds one row per invoice in the order of the working list. Row number and invoice index are
// therefore the same number, and the methods that take a selected row straight to GetInvoice
// depend on that.
void TAcqzPossiblePayForm::FillList()
{
    TStrings& rows = InvoiceMCListBox->GetItems();
    rows.Clear();
    if (!WorkingInvoices) return;
    for (int i = 0; i < WorkingInvoices->GetCount(); ++i) rows.Add(FormatInvoiceRow(WorkingInvoices->GetInvoice(i)));
}

// Shows a changed invoice again in its place and leaves the row selected. An index outside the
// list is ignored.
void TAcqzPossiblePayForm::RewriteRow(int row)
{
    if (!WorkingInvoices || row < 0 || row >= WorkingInvoices->GetCount()) return;
    InvoiceMCListBox->GetItems().Put(row, FormatInvoiceRow(WorkingInvoices->GetInvoice(row)));
    InvoiceMCListBox->SetSelected(row, true);
}

// FillWindow shows either the combo or the label, and the visible one holds the code in use. The
// combo's text may be the entry for all currencies, which ShowTotals rules out before it calls
// this.
std::string TAcqzPossiblePayForm::CurrentCode() const
{
    if (CurrencyCombo->GetVisible()) return CurrencyCombo->GetText();
    if (CurrencyLabel->GetVisible()) return CurrencyLabel->GetCaption();
    return "";
}

// Shows the working list's six amounts. With all currencies chosen, or with no list, the labels
// show zero without a code, since sums across currencies would mean nothing.
void TAcqzPossiblePayForm::ShowTotals()
{
    // Labels and the values below are paired by position, so a change in the order of one array
    // needs the same change in the other.
    TOvelCurrencyLabel* labels[] = {TotalLabel, PaymentLabel, PreviousPaidLabel, BalanceLabel, NewBalanceLabel,
                                    CreditsLabel};
    if (!WorkingInvoices || IsAllCurrencies()) {
        for (TOvelCurrencyLabel* label : labels) {
            label->SetCurrencyCode("");
            label->SetValue(0);
        }
        return;
    }
    const TDecimalAmount values[] = {WorkingInvoices->GetTotal(),      WorkingInvoices->GetPayment(),
                                     WorkingInvoices->GetPreviouslyPaid(), WorkingInvoices->GetBalance(),
                                     WorkingInvoices->GetNewBalance(), WorkingInvoices->GetCredits()};
    const std::string code = CurrentCode();
    for (size_t i = 0; i < std::size(labels); ++i) {
        labels[i]->SetCurrencyCode(code);
        // The labels take ten-thousandths: a payment of 12.00 is set as 120000.
        labels[i]->SetValue(PossFixed(values[i]));
    }
}

// Works out the buttons for the whole list and then those for the selected rows, so one call after
// a change covers both sets.
void TAcqzPossiblePayForm::UpdateButtons()
{
    const bool all = IsAllCurrencies();
    SaveBtn->SetEnabled(!all);
    if (!WorkingInvoices) {
        for (TButton* b : {ApplyCreditsBtn, UnapplyCreditsBtn, ExpandCreditsBtn, PayAllBtn, PayCancelBtn})
            b->SetEnabled(false);
    } else {
        const bool credits = WorkingInvoices->GetCreditList() != nullptr;
        const TDecimalAmount applied = WorkingInvoices->GetCredits();
        const TDecimalAmount payment = WorkingInvoices->GetPayment();
        // Credits can be applied until they equal the payment. With a payment of 50.00 and 20.00
        // applied, both Apply and Unapply are on; at 50.00 applied, Apply goes off.
        ApplyCreditsBtn->SetEnabled(credits && !PossSame(applied, payment) && !all);
        UnapplyCreditsBtn->SetEnabled(credits && PossPositive(applied) && !all);
        // Stays on with all currencies chosen, because the credit window can then still be opened
        // for viewing.
        ExpandCreditsBtn->SetEnabled(credits);
        // Any balance other than zero counts here, a negative one too, whereas Pay Balance for
        // selected rows needs a positive one.
        PayAllBtn->SetEnabled(!PossZero(WorkingInvoices->GetNewBalance()) && !all);
        PayCancelBtn->SetEnabled(!PossZero(payment) && !all);
    }
    UpdateInvoiceButtons();
}

// A button is on when at least one selected invoice can use it; the action then runs over the
// whole selection. Expanding credits is the exception: it looks at the caret row, since one credit
// list is opened at a time.
void TAcqzPossiblePayForm::UpdateInvoiceButtons()
{
    bool expandCredits = false, applyCredits = false, unapplyCredits = false, payCancel = false, pay = false;
    const bool any = InvoiceMCListBox->GetSelCount() > 0 && WorkingInvoices;
    if (any) {
        const bool all = IsAllCurrencies();
        const int caret = InvoiceMCListBox->GetItemIndex();
        for (int row = 0; row < WorkingInvoices->GetCount(); ++row) {
            if (!InvoiceMCListBox->GetSelected(row)) continue;
            const TXarAcqzPaymentInvoiceRecord& entry = WorkingInvoices->GetInvoice(row);
            const bool credits = PossHasCredits(entry);
            if (row == caret && credits) expandCredits = true;
            // Credits are set against a payment, so an invoice with nothing paid yet offers none
            // to apply, nor does one whose credits already equal its payment.
            if (!all && credits && PossPositive(entry.GetPayment()) && !PossSame(entry.GetCredits(), entry.GetPayment()))
                applyCredits = true;
            if (!all && credits && PossPositive(entry.GetCredits())) unapplyCredits = true;
            if (!all && PossPositive(entry.GetPayment())) payCancel = true;
            if (!all && PossPositive(entry.GetNewBalance())) pay = true;
            // Once all five are on, further rows cannot change the result.
            if (expandCredits && applyCredits && unapplyCredits && payCancel && pay) break;
        }
    }
    ExpandInvoiceBtn->SetEnabled(any);
    InvoiceExpandCreditsBtn->SetEnabled(expandCredits);
    InvoiceApplyCreditsBtn->SetEnabled(applyCredits);
    InvoiceUnapplyCreditsBtn->SetEnabled(unapplyCredits);
    PayInvoiceCancelBtn->SetEnabled(payCancel);
    PayInvoiceBtn->SetEnabled(pay);
}

// Replaces the working list with a fresh one for the chosen currency, built from the server's
// list, so payments made so far are lost. The user is asked first if there are any.
void TAcqzPossiblePayForm::CurrencyComboChange()
{
    if (WorkingInvoices && PossPositive(WorkingInvoices->GetPayment())) {
        if (MessageDlg(PossOldText("TAcqzPossiblePayFormChangeCurrencies",
                                   "All changes to the current invoice list will be removed. Do you want to "
                                   "continue with the currency change?"),
                       TMsgDlgType::mtInformation, mbYesNo) != mrYes) {
            // The combo already shows the new choice at this point, so a refusal has to put the
            // former one back to match the list that is kept.
            CurrencyCombo->SetItemIndex(LastCurrencyIndex);
            return;
        }
    }
    // The discarded list's credits are used no more.
    if (creditLedger_) creditLedger_->Restore();
    WorkingInvoices.reset();
    // Built after the restore, so the new ledger starts from credits that the old list no longer
    // uses.
    creditLedger_ = std::make_unique<TXarAcqzCreditLedger>(PossiblePayments->GetCredits());
    LastCurrencyIndex = CurrencyCombo->GetItemIndex();
    if (CurrencyCombo->GetText() != AllCurrenciesText())
        WorkingInvoices = TXarAcqzPaymentInvoices::CreateForCurrency(PossiblePayments->GetInvoices(),
                                                                     CurrencyCombo->GetText());
    else
        WorkingInvoices = TXarAcqzPaymentInvoices::CreateCopy(PossiblePayments->GetInvoices());
    ShowTotals();
    FillList();
    UpdateButtons();
}

// Gives the rows that a button acts on. With a single selection the caret row is taken for it;
// otherwise the selected rows are gathered from top to bottom.
std::vector<int> TAcqzPossiblePayForm::ChangedRows() const
{
    std::vector<int> rows;
    if (InvoiceMCListBox->GetSelCount() == 1) {
        rows.push_back(InvoiceMCListBox->GetItemIndex());
    } else {
        for (int row = 0; row < WorkingInvoices->GetCount(); ++row)
            if (InvoiceMCListBox->GetSelected(row)) rows.push_back(row);
    }
    return rows;
}

// Runs one change over the selected invoices and then refreshes rows, totals and buttons. The
// callback returns false for an entry it left alone, and that row is not rewritten. With
// `caretInList` set, nothing happens unless the caret is on an invoice.
void TAcqzPossiblePayForm::ChangeRows(bool caretInList, const std::function<bool(TXarAcqzPaymentInvoiceRecord&)>& change)
{
    if (InvoiceMCListBox->GetSelCount() <= 0) {
        PossInformation(PossOldText("TAcqzPossiblePayFormSelectInvoice", "You must first select an invoice."));
        return;
    }
    const int caret = InvoiceMCListBox->GetItemIndex();
    if (!WorkingInvoices) return;
    if (caretInList && (caret < 0 || caret >= WorkingInvoices->GetCount())) return;
    // Taken before the loop, because rewriting rows touches the selection that this is read from.
    const std::vector<int> rows = ChangedRows();
    for (const int row : rows) {
        if (row < 0 || row >= WorkingInvoices->GetCount()) continue;
        if (change(WorkingInvoices->GetInvoice(row))) RewriteRow(row);
    }
    // The caret row back where it was, the changed rows still selected.
    InvoiceMCListBox->SetItemIndex(caret);
    for (const int row : rows) InvoiceMCListBox->SetSelected(row, true);
    ShowTotals();
    UpdateButtons();
}

// Pays the balance of the selected invoices or takes their payments back. With the one invoice
// INV-7301 of 12.00 selected, paying brings the Payment label to 120000.
void TAcqzPossiblePayForm::InvoicePayBtnClick(bool pay)
{
    ChangeRows(false, [pay](TXarAcqzPaymentInvoiceRecord& entry) {
        payment_texts::PayOrCancel(entry, pay);
        return true;
    });
}

void TAcqzPossiblePayForm::InvoiceCreditsBtnClick(bool apply)
{
    ChangeRows(true, [apply](TXarAcqzPaymentInvoiceRecord& entry) {
        // A mixed selection is allowed: entries without credits are passed over and the others are
        // changed.
        if (!PossHasCredits(entry)) return false;
        payment_texts::ApplyOrTakeBack(entry, apply);
        return true;
    });
}

// Shared start of the two expand buttons. It puts the caret row in `caret` and returns true when
// that one invoice may be opened. With several rows selected the user must agree that the caret
// row alone is used; with none selected a message says so.
bool TAcqzPossiblePayForm::CaretOfOneExpanded(const char* key, const char* question, int& caret)
{
    if (InvoiceMCListBox->GetSelCount() <= 0) {
        PossInformation(PossOldText("TAcqzPossiblePayFormSelectInvoice", "You must first select an invoice."));
        return false;
    }
    caret = InvoiceMCListBox->GetItemIndex();
    if (!WorkingInvoices || caret < 0 || caret >= WorkingInvoices->GetCount()) return false;
    return InvoiceMCListBox->GetSelCount() == 1 ||
           MessageDlg(PossOldText(key, question), TMsgDlgType::mtInformation, mbYesNo) == mrYes;
}

// Puts an edited copy in the place of the invoice it came from, at the same index, so rows and
// invoices stay aligned. The row text is made after the replacement because it is read back from
// the working list.
void TAcqzPossiblePayForm::AdoptAtCaret(int caret, std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry)
{
    WorkingInvoices->Replace(caret, std::move(entry));
    ShowTotals();
    UpdateButtons();
    InvoiceMCListBox->GetItems().Put(caret, FormatInvoiceRow(WorkingInvoices->GetInvoice(caret)));
    InvoiceMCListBox->SetItemIndex(caret);
    InvoiceMCListBox->SetSelected(caret, true);
}

// Opens a copy of the caret invoice in its own window and adopts it on OK. With all currencies
// chosen the window is for viewing, and its result is dropped even on OK.
void TAcqzPossiblePayForm::ExpandInvoiceBtnClick()
{
    int caret = -1;
    if (!CaretOfOneExpanded("TAcqzPossiblePayFormExpandOneInvoice",
                            "Only one invoice can be expanded at a time. Only the last selected invoice will be "
                            "expanded. Continue?",
                            caret))
        return;
    // The copy shares the credits: a Cancel gives back what it used.
    TXarAcqzCreditLedger ledger(WorkingInvoices->GetCreditList());
    const bool editable = !IsAllCurrencies();
    auto* pay = Create<TAcqzPayInvoiceForm>(&Application());
    pay->SetConnection(GetConnection());
    // The order of the conditions matters: the window is not run when ShowInvoice fails, and an
    // invoice is looked for after an OK in editable mode.
    const bool ok = pay->ShowInvoice(editable, VendorLabel->GetCaption(),
                                     TXarAcqzPaymentInvoiceRecord::CreateCopy(&WorkingInvoices->GetInvoice(caret))) &&
                    pay->ShowModal() == mrOk && editable && pay->GetInvoice();
    // Taken out before the window is freed, since the window owns the invoice until then.
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry = ok ? pay->TakeInvoice() : nullptr;
    TComponent::Free(pay);
    if (!entry) return;
    // Reached when the edited copy is accepted; from here the credits it used must stay used.
    ledger.Keep();
    AdoptAtCaret(caret, std::move(entry));
}

// Opens the credits of the caret invoice on a copy, with a ledger over that invoice's list alone.
// Editing needs a positive payment, because credits are applied against it; otherwise the list can
// be viewed and no change is taken.
void TAcqzPossiblePayForm::InvoiceExpandCreditsBtnClick()
{
    int caret = -1;
    if (!CaretOfOneExpanded("TAcqzPossiblePayFormExpandOneCreditList",
                            "Only one invoice's credit list can be expanded at a time. Only the last selected invoice "
                            "will have its credit list displayed. Continue?",
                            caret))
        return;
    const TXarAcqzPaymentInvoiceRecord& entry = WorkingInvoices->GetInvoice(caret);
    if (!PossHasCredits(entry)) return;
    TXarAcqzCreditLedger ledger(entry.GetCreditList());
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> copy = TXarAcqzPaymentInvoiceRecord::CreateCopy(&entry);
    const bool editable = !IsAllCurrencies() && PossPositive(copy->GetPayment());
    auto* credits = Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    // The credit window works on the copy through a plain pointer, so the copy stays owned here
    // and is moved on after the window is freed.
    const bool ok = credits->ShowInvoiceCredits(editable, copy.get()) && credits->ShowModal() == mrOk && editable;
    TComponent::Free(credits);
    if (!ok) return;
    ledger.Keep();
    AdoptAtCaret(caret, std::move(copy));
}

// The same for the credits of the whole list: the window edits a copy of all working invoices, and
// on OK that copy becomes the working list. Any invoice may have changed, so every row is written
// again.
void TAcqzPossiblePayForm::ExpandCreditsBtnClick()
{
    if (!WorkingInvoices || !WorkingInvoices->GetCreditList()) return;
    TXarAcqzCreditLedger ledger(WorkingInvoices->GetCreditList());
    std::unique_ptr<TXarAcqzPaymentInvoices> copy = TXarAcqzPaymentInvoices::CreateCopy(WorkingInvoices.get());
    const bool editable = !IsAllCurrencies() && PossPositive(copy->GetPayment());
    auto* credits = Create<TAcqzPayCreditForm>(this);
    credits->SetConnection(GetConnection());
    const bool ok = credits->ShowPaymentCredits(editable, copy.get()) && credits->ShowModal() == mrOk && editable;
    TComponent::Free(credits);
    if (!ok) return;
    ledger.Keep();
    WorkingInvoices = std::move(copy);
    ShowTotals();
    UpdateButtons();
    for (int row = 0; row < WorkingInvoices->GetCount(); ++row)
        InvoiceMCListBox->GetItems().Put(row, FormatInvoiceRow(WorkingInvoices->GetInvoice(row)));
}

// Pays, or takes back, invoice by invoice, so that each row can be rewritten right after its entry
// changes. Totals and buttons follow once at the end.
void TAcqzPossiblePayForm::PayBtnClick(bool pay)
{
    if (!WorkingInvoices) return;
    for (int row = 0; row < WorkingInvoices->GetCount(); ++row) {
        TXarAcqzPaymentInvoiceRecord& entry = WorkingInvoices->GetInvoice(row);
        payment_texts::PayOrCancel(entry, pay);
        InvoiceMCListBox->GetItems().Put(row, FormatInvoiceRow(entry));
    }
    ShowTotals();
    UpdateButtons();
}

// Applying is left to the list as a whole, not done entry by entry, so the rows are rewritten
// afterwards in a second pass.
void TAcqzPossiblePayForm::CreditsBtnClick(bool apply)
{
    if (!WorkingInvoices) return;
    payment_texts::ApplyOrTakeBack(*WorkingInvoices, apply);
    for (int row = 0; row < WorkingInvoices->GetCount(); ++row)
        InvoiceMCListBox->GetItems().Put(row, FormatInvoiceRow(WorkingInvoices->GetInvoice(row)));
    ShowTotals();
    UpdateButtons();
}

// Checks what a voucher needs before anything is sent, and stops at the first failure with a
// message, moving the focus to the field at fault where there is one. The order is list, single
// currency, voucher id, date, and last a payment other than zero.
bool TAcqzPossiblePayForm::ValidateVoucher()
{
    if (!PossiblePayments || !WorkingInvoices) {
        PossError("The invoice list is missing.");
        return false;
    }
    // Save is already disabled in this state; the check here also covers calls to SaveVoucher that
    // do not come from the button.
    if (CurrencyCombo->GetVisible() && CurrencyCombo->GetEnabled() && CurrencyCombo->GetText() == AllCurrenciesText()) {
        PossInformation(PossOldText("TAcqzPossiblePayFormOneCurrencies", "A payment must have only one currency."));
        return false;
    }
    if (PaymentHeader->GetVoucherId().empty()) {
        PossInformation(PossOldText("TAcqzPossiblePayFormInvalidVoucherID", "Invalid voucher ID."));
        VoucherEdit->SetFocus();
        return false;
    }
    if (PaymentHeader->GetPaymentDate() == 0) {
        PossInformation(PossOldText("TAcqzPossiblePayFormInvalidDate", "Invalid payment date."));
        PayDatePicker->SetFocus();
        return false;
    }
    if (PossZero(WorkingInvoices->GetPayment())) {
        PossInformation(PossOldText("TAcqzPossiblePayFormNoChanges", "There are no changes to save."));
        return false;
    }
    return true;
}

// Sends the voucher and passes the reply on. `confirmed` is false on the first attempt and true
// when the user has accepted the encumbrance question, which makes HandleAddResponse call this
// again. Validation runs on both attempts.
void TAcqzPossiblePayForm::SaveVoucher(bool confirmed)
{
    if (!ValidateVoucher()) return;
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TXarAcqzAddVoucherRequest request(connection);
        request.SetAction(kVoucherAdd);
        // The request is given plain pointers; the form keeps header, invoices and notes, so a
        // refused voucher can be corrected and sent again.
        request.SetPayment(PaymentHeader.get());
        request.SetInvoices(WorkingInvoices.get());
        request.SetNotes(PaymentNotes.get());
        request.SetConfirmed(confirmed);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (auto* response = dynamic_cast<TXarAddResponse*>(reply.get())) {
            HandleAddResponse(*response);
        } else if (reply) {
            // A reply of another kind goes through the general dispatch with this window as its
            // target.
            DispatchAPIMessage(this, *reply);
        }
    } catch (const Exception& e) {
        PossError(std::string("Error Saving Voucher: ") + e.what());
    }
}

// Takes an add response that arrives by way of the dispatch and treats it like one received
// directly in SaveVoucher.
void TAcqzPossiblePayForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* response = dynamic_cast<TXarAddResponse*>(&pdu)) {
        HandleAddResponse(*response);
        return;
    }
    PossError("Unknown data returned from the server.");
}

// Sorts a finished search by the type of its first record: a voucher is the one just saved, and
// anything else goes to HandleVendorRecord, which rejects what is not a vendor.
void TAcqzPossiblePayForm::HandleSearchResult(TAPISearch& search)
{
    if (search.Failed()) {
        search.ShowErrors();
        return;
    }
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        PossError(GetUnitMessage("TAcqzPossiblePayForm", "NoRecord"));
        return;
    }
    if (dynamic_cast<TXarRecAcqzVoucher*>(search.FindRecord(1)))
        HandleSavedVoucher(search);
    else
        HandleVendorRecord(search);
}

// Branches on the server's answer. Success stores the saving choice, fetches the voucher by its id
// and goes on to printing. A duplicate id clears the field for a new one. The encumbrance question
// sends the voucher again if the user says Yes. Any other refusal shows its text and changes
// nothing.
void TAcqzPossiblePayForm::HandleAddResponse(TXarAddResponse& response)
{
    if (response.Succeeded()) {
        // The server's own text is preferred; the standard message fills in when there is none.
        const std::string text = response.HasDiagnostic() ? response.GetDiagnosticText() : std::string();
        PossInformation(!text.empty() ? text
                                      : PossOldText("TAcqzPossiblePayFormVoucherAdded",
                                                    "The voucher was added successfully."));
        StoreSaveOption();
        // The voucher exists now, so the window is locked while it is fetched, which keeps it from
        // being changed or saved a second time.
        SetEnabled(false);
        TConnection* connection = GetConnection();
        TAPISearchPtr search =
            MakeVoucherSearch(SearchConnectionOf(*connection), VoucherEdit->GetText(), 1, kUseVoucherId);
        try {
            search->Execute();
        } catch (const Exception& e) {
            PossError("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
        }
        // The voucher is saved: when it cannot be fetched back the search
        // has said why, and the window follows the saving choice unprinted.
        if (search->Failed() || search->GetResultCount() < 1 || !search->FindRecord(1)) {
            if (search->Failed())
                search->ShowErrors();
            else
                PossError(GetUnitMessage("TAcqzPossiblePayForm", "NoRecord"));
            PrintVoucher = false;
            // Passing SaveBtn as the sender makes the method go on to the saving choice, closing
            // or repeating, after it has skipped the print.
            PrintMenuClick(SaveBtn);
            return;
        }
        HandleSearchResult(*search);
        return;
    }
    const int condition = response.GetDiagnosticCondition();
    if (condition == kDuplicateVoucherId) {
        PossError(GetFormMessage(this, DuplicateVoucherID));
        VoucherEdit->SetText("");
        VoucherEdit->SetFocus();
        return;
    }
    if (condition == kEncumbranceQuestion) {
        if (ShowEncumbranceFailures(response.GetEncumberExpendList(), true) == mrYes) SaveVoucher(true);
        return;
    }
    // Refused: the window keeps its payments for another try.
    PossError(response.GetDiagnosticText());
}

// Finishes a successful save: the credits stay used, the working data is dropped, and the fetched
// voucher is completed with the vendor and the print note before printing.
void TAcqzPossiblePayForm::HandleSavedVoucher(TAPISearch& search)
{
    // Comes before the lists are dropped, so that letting them go does not give back credits that
    // the saved voucher has used.
    if (creditLedger_) creditLedger_->Keep();
    WorkingInvoices.reset();
    PossiblePayments.reset();
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
    if (!voucher) {
        PossError("Unknown data returned from the server.");
        Close();
        return;
    }
    // Ownership moves once the type is known. In the failing case above, `record` still owns the
    // object and frees it on return.
    record.release();
    SavedVoucher.reset(voucher);
    if (TXarAcqzPaymentRecord* payment = SavedVoucher->GetPaymentRecord(); payment && VendorRecord) {
        payment->SetVendor(VendorRecord.get());
        payment->SetPrintNote(PaymentNoteText);
    }
    PrintMenuClick(SaveBtn);
}

// Prints the saved voucher if there is one, printing has not been declined and an output is
// available. The sender decides what follows: after a save, sent as SaveBtn, the window closes or
// starts over; for any other sender it stays open.
void TAcqzPossiblePayForm::PrintMenuClick(TObject* sender)
{
    if (PrintVoucher && SavedVoucher)
        if (const std::shared_ptr<IRecordOutput> output = GetRecordOutput()) {
            const std::string templateName =
                SavedVoucher->GetPaymentRecord() ? SavedVoucher->GetPaymentRecord()->GetPrintFilePrefix() : "";
            // The data set keeps a copy: the window lets its voucher go below.
            TPartialPtr<TXarRecAcqzVoucher> copy = TXarRecAcqzVoucher::CreateCopy(*SavedVoucher, true);
            // Vendor and note are set on the copy too, so the printed data does not depend on what
            // CreateCopy carries over.
            if (TXarAcqzPaymentRecord* payment = copy->GetPaymentRecord(); payment && VendorRecord) {
                payment->SetVendor(VendorRecord.get());
                payment->SetPrintNote(PaymentNoteText);
            }
            output->Print(std::make_shared<TExportVoucherRecord>(
                              TPartialPtr<TPartiallyInterfacedObject>(copy.release()), templateName, GetConnection()),
                          false);
        }
    if (sender != SaveBtn) return;
    if (RepeatRadioButton->GetChecked()) {
        // Hidden before the next request opens, so the two windows are not on the screen together.
        SetVisible(false);
        TPaymentRequestForm::OpenRequest(GetConnection());
    }
    SavedVoucher.reset();
    Close();
}

// The sender is the form and not SaveBtn, so this route prints without closing the window. Before
// a voucher has been saved it does nothing.
void TAcqzPossiblePayForm::DoOutput(int command)
{
    if (command == kPrintCommand) PrintMenuClick(this);
}

// Restores the exit or repeat choice kept for this connection name and location. The value 1 means
// repeat and every other value means exit; without a connection the choice is exit.
void TAcqzPossiblePayForm::ReadSaveOption()
{
    TConnection* connection = GetConnection();
    if (!connection) {
        ExitRadioButton->SetChecked(true);
        return;
    }
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    const bool repeat = options.GetPaymentSaveOption() == 1;
    RepeatRadioButton->SetChecked(repeat);
    ExitRadioButton->SetChecked(!repeat);
}

// Writes 1 for repeat and 0 for exit, the values that ReadSaveOption expects, under the same
// connection name and location.
void TAcqzPossiblePayForm::StoreSaveOption()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    options.SetPaymentSaveOption(RepeatRadioButton->GetChecked() ? 1 : 0);
}

// Edits the voucher's notes in a separate window. A null result leaves the present notes and the
// caption as they were; otherwise the new notes replace them and go out with the next save.
void TAcqzPossiblePayForm::NotesBtnClick()
{
    std::unique_ptr<TXarAcqzAttachedNotes> edited =
        TAcqzNotesForm::EditNotes(GetConnection(), PaymentNotes.get(), true, false);
    if (!edited) return;
    PaymentNotes = std::move(edited);
    // Family notes count as well as the attached ones, so either kind puts the star on the button.
    const bool attached = PaymentNotes->GetNotes().GetCount() > 0 || PaymentNotes->GetFamilyNotes();
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

}  // namespace halvex
