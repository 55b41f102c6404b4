/*
 * Runs the window that enters a voucher for a vendor without any invoice behind it. ShowVendor
 * loads the vendor, fiscal years and accounts, and only then makes the voucher; from there the
 * controls write straight into it, while the account editors work on the row selected in the grid.
 * Saving validates the voucher, sends it, asks again if the server questions the encumbrances,
 * reads the stored record back, prints it and closes the window. The filling_ flag silences the
 * change handlers while code fills the combos, and nearly every handler depends on the voucher
 * existing.
 */
#include "client/acqz/vouchers/pay_without_invoices_form.h"

#include <cctype>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vouchers/voucher_support.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_output.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kPwiApprovedType = 4;
// Diagnostic conditions of a refused add that HandleAddResponse treats apart: the first sends the
// user back to the voucher id, the second asks a question and may send the voucher again. Any
// other condition is shown as text.
constexpr int kPwiDuplicateVoucherId = 3101;
constexpr int kPwiEncumbranceQuestion = 18001;

std::string PwiText(const char* key, const char* english) { return voucher_ui::OldText(key, english); }

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string PwiLower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Builds the controls and sets the handlers of the plain voucher fields. These test Voucher
// because the controls exist before ShowVendor makes one. The currency, account and grid handlers
// are set in ShowVendor, after the first filling.
TAcqzPayWithoutInvoicesForm::TAcqzPayWithoutInvoicesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzPayWithoutInvoicesForm");
    SetCaption("Voucher Without Invoices");
    const auto label = [this](const char* name, const char* caption) {
        auto* made = new TLabel(this);
        if (*name) made->SetName(name);
        made->SetCaption(caption);
        return made;
    };
    const auto combo = [this](const char* name) {
        auto* made = new TComboBox(this);
        made->SetName(name);
        made->SetStyle(TComboBoxStyle::csDropDownList);
        return made;
    };
    VoucherIDLabelsLabel = label("VoucherIDLabelsLabel", "Voucher ID: ");
    VoucherEdit = new TEdit(this);
    VoucherEdit->SetName("VoucherEdit");
    VoucherEdit->SetMaxLength(30);
    VoucherEdit->OnChange = [this](TObject*) {
        if (Voucher) Voucher->VoucherId = VoucherEdit->GetText();
    };
    VoucherIDLabelsLabel->SetFocusControl(VoucherEdit);
    auto* vendorCaption = label("VendorLabelsLabel", "Vendor:");
    VendorLabel = label("VendorLabel", "");
    auto* dateCaption = label("PaymentDateLabelsLabel", "Payment Date:");
    PayDatePicker = new TDateTimePicker(this);
    PayDatePicker->SetName("PayDatePicker");
    PayDatePicker->SetKind(TDateTimeKind::dtkDate);
    PayDatePicker->OnChange = [this](TObject*) {
        if (Voucher) Voucher->PaymentDate = PayDatePicker->GetDateTime();
    };
    auto* prefixCaption = label("PrintPrefixLabelsLabel", "Print File Prefix:");
    PrintFileCombo = combo("PrintFileCombo");
    PrintFileCombo->OnChange = [this](TObject*) {
        if (!Voucher) return;
        // Index -1 means that nothing is chosen, and the voucher then gets an empty prefix.
        const int index = PrintFileCombo->GetItemIndex();
        Voucher->PrintFilePrefix = index >= 0 ? PrintFileCombo->GetItems()[index] : std::string();
    };
    auto* accessionCaption = label("AccessionNumberLabelsLabel", "Accession Number:");
    AccessionNumberEdit = new TEdit(this);
    AccessionNumberEdit->SetName("AccessionNumberEdit");
    AccessionNumberEdit->OnChange = [this](TObject*) {
        if (Voucher) Voucher->AccessionNumber = AccessionNumberEdit->GetText();
    };
    auto* currencyCaption = label("CurrencyLabel", "Currency:");
    CurrencyCombo = new TOvelCurrencyComboBox(this);
    CurrencyCombo->SetName("CurrencyCombo");
    CurrencyCombo->SetController(GetSharedCurrencyController());
    auto* totalCaption = label("TotalLabelsLabel", "Voucher Total:");
    TotalLabel = new TOvelCurrencyLabel(this);
    TotalLabel->SetName("TotalLabel");
    TotalLabel->SetController(GetSharedCurrencyController());
    TotalLabel->SetDisplayZero(true);
    PaymentSAPLabel = label("PaymentSAPLabel", "Payment SAP:");
    PaymentSAPCombo = combo("PaymentSAPCombo");
    PaymentSAPCombo->OnChange = [this](TObject*) {
        if (!Voucher) return;
        // The combo items carry the code's id as their object; -1 stands for no code.
        const int index = PaymentSAPCombo->GetItemIndex();
        Voucher->SAPCodeId = index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1;
    };

    AccountGroupBox = new TGroupBox(this);
    AccountGroupBox->SetName("AccountGroupBox");
    AccountGroupBox->SetCaption("Account Information:");
    auto* fiscalCaption = label("FiscalYearLabel", "Fiscal Year:");
    FiscalCombo = combo("FiscalCombo");
    auto* accountCaption = label("AccountLabel", "Account:");
    AccountCombo = combo("AccountCombo");
    auto* amountCaption = label("AmountLabel", "Amount:");
    AmountCurrencyEdit = new TOvelCurrencyEdit(this);
    AmountCurrencyEdit->SetName("AmountCurrencyEdit");
    AmountCurrencyEdit->SetController(GetSharedCurrencyController());
    fiscalCaption->SetFocusControl(FiscalCombo);
    accountCaption->SetFocusControl(AccountCombo);
    amountCaption->SetFocusControl(AmountCurrencyEdit);
    AddAccountBtn = acq_controls::Button(this, "AddAccountBtn", "&Add Account", [this] { AddAccountBtnClick(); });
    DeleteAccountBtn = acq_controls::Button(this, "DeleteAccountBtn", "&Delete Account",
                                            [this] { DeleteAccountBtnClick(); });
    AccountHalvexGrid = new THalvexGrid(this);
    AccountHalvexGrid->SetName("AccountHalvexGrid");
    AccountHalvexGrid->GetColumns().Clear();
    for (const char* caption : {"Fiscal Year", "AccountID", "Amount"}) {
        THalvexColumn* column = AccountHalvexGrid->GetColumns().Add();
        column->SetCaption(caption);
        column->SetWidth(120);
    }
    AccountHalvexGrid->SetFixedCols(0);
    // Row 0 is the heading, so grid row n shows account entry n - 1 throughout this file.
    AccountHalvexGrid->SetFixedRows(1);
    AccountHalvexGrid->SetRowCount(2);
    AccountHalvexGrid->SetDefaultRowHeight(21);
    AccountHalvexGrid->SetOptions(DefaultGridOptions | goRowSelect);
    AccountHalvexGrid->SetMinSize(380, 120);

    SavingRadioGroup = new TGroupBox(this);
    SavingRadioGroup->SetName("SavingRadioGroup");
    SavingRadioGroup->SetCaption("When Saving...");
    ExitRadioButton = new TRadioButton(this);
    ExitRadioButton->SetName("ExitRadioButton");
    ExitRadioButton->SetCaption("Exit This Window");
    RepeatRadioButton = new TRadioButton(this);
    RepeatRadioButton->SetName("RepeatRadioButton");
    RepeatRadioButton->SetCaption("Repeat This Function");
    NotesBtn = acq_controls::Button(this, "NotesBtn", "&Notes", [this] { NotesBtnClick(); });
    SaveBtn = acq_controls::Button(this, "SaveBtn", "&Save", [this] { SaveBtnClick(); });
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", [this] { CancelBtnClick(); });
    CancelBtn->SetCancel(true);

    auto& column = SetColumnLayout();
    const auto pair = [](TBoxLayout& row, TControl* a, TControl* b) {
        row.Add(a);
        row.Add(b, 1);
    };
    pair(column.AddRow(), VoucherIDLabelsLabel, VoucherEdit);
    pair(column.AddRow(), vendorCaption, VendorLabel);
    pair(column.AddRow(), dateCaption, PayDatePicker);
    pair(column.AddRow(), prefixCaption, PrintFileCombo);
    pair(column.AddRow(), accessionCaption, AccessionNumberEdit);
    auto& money = column.AddRow();
    pair(money, currencyCaption, CurrencyCombo);
    pair(money, totalCaption, TotalLabel);
    pair(column.AddRow(), PaymentSAPLabel, PaymentSAPCombo);
    auto& accounts = AccountGroupBox->SetColumnLayout();
    pair(accounts.AddRow(), fiscalCaption, FiscalCombo);
    pair(accounts.AddRow(), accountCaption, AccountCombo);
    auto& amountRow = accounts.AddRow();
    pair(amountRow, amountCaption, AmountCurrencyEdit);
    amountRow.Add(AddAccountBtn);
    amountRow.Add(DeleteAccountBtn);
    accounts.Add(AccountHalvexGrid, 1);
    column.Add(AccountGroupBox, 1);
    auto& bottom = column.AddRow();
    auto& saving = SavingRadioGroup->SetColumnLayout();
    saving.Add(ExitRadioButton);
    saving.Add(RepeatRadioButton);
    bottom.Add(SavingRadioGroup);
    bottom.AddStretch();
    bottom.Add(NotesBtn);
    bottom.Add(SaveBtn);
    bottom.Add(CancelBtn);
    SetMinSize(415, 477);
    // Made here so that SaveVoucher has notes to pass on even when the notes window was never
    // opened.
    PaymentNotes = std::make_unique<TXarAcqzAttachedNotes>();
    // Closing frees the window, which nobody else deletes. Code that calls Close must therefore
    // not go on using the form.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzPayWithoutInvoicesForm::~TAcqzPayWithoutInvoicesForm() = default;

// Guard at the start of the handlers that need the voucher. On failure it reports the error and
// closes the window, so a caller that gets false has to return at once.
bool TAcqzPayWithoutInvoicesForm::CheckVoucher()
{
    if (Voucher && Voucher->GetAccountAmounts().GetCount() >= 0) return true;
    voucher_ui::Error(PwiText("TAcqzPayWithoutInvoicesFormInvalidVoucher", "The voucher record is invalid."));
    Close();
    return false;
}

// Prepares and shows the window. The order matters: the accounts have to be loaded before the
// voucher, which starts with one of them, and the voucher has to exist before the print files and
// SAP codes, which write their defaults into it. Returns false without a connection, without
// accounts or with an invalid voucher.
bool TAcqzPayWithoutInvoicesForm::ShowVendor(int32_t vendorId)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    // With no voucher, the field handlers set in the constructor do nothing while the controls are
    // being filled.
    Voucher.reset();
    // The window's own connection says where the user works.
    CurrentLocation = connection->GetCirculationParameters().GetLocation();
    // The value 1 limits the accounts to the user's location, except for a super user; see
    // FillFiscalYears and FillAccounts.
    LocationScope = connection->GetAcquisitionsParameters().GetParameter10062();
    const bool repeat = voucher_ui::ReadRepeatChoice(connection);
    RepeatRadioButton->SetChecked(repeat);
    ExitRadioButton->SetChecked(!repeat);
    VendorRecord = voucher_ui::FetchVendorRecord(
        *connection, vendorId, PwiText("TAcqzPayWithoutInvoicesFormNoVendorRecord", "Vendor record not found."));
    // Without the vendor's record the window works for the user's institution.
    VendorInstitutionId = VendorRecord ? VendorRecord->GetInstitutionId() : -1;
    // Also applies when the vendor's record was found but names no institution.
    if (VendorInstitutionId == -1) VendorInstitutionId = connection->GetCirculationParameters().GetInstitution();
    if (VendorRecord) DisplayVendorNotes();
    // FillFiscalYears throws when there is no account to pay from. A voucher would then be
    // pointless, so the window reports the text and closes before it is shown.
    try {
        FillFiscalYears();
    } catch (const Exception& e) {
        voucher_ui::Error(e.what());
        Close();
        return false;
    }
    // The voucher starts with one entry: the first account of the fiscal year just selected, or -1
    // if that year has no accounts.
    const IAccountPtr first = AccountAt(0);
    Voucher = std::make_unique<TXarAcqzPayWithoutInvoices>(first ? first->GetId() : -1, SelectedFiscalYear(), false);
    if (!CheckVoucher()) return false;
    Voucher->VendorId = vendorId;
    PayDatePicker->SetDateTime(Voucher->PaymentDate);
    std::string name;
    int32_t institution = -1;
    // If the vendor is not found, the label stays empty and the window still opens.
    if (voucher_ui::FindVendor(*connection, vendorId, name, institution)) VendorLabel->SetCaption(name);
    if (TCurrencyController* controller = GetSharedCurrencyController())
        CurrencyCombo->SetCurrencyCode(controller->GetDefaultCurrency());
    // Called directly because the handler is only set on the next line. It gives the starting
    // currency to the voucher's entries, the total and the amount field.
    CurrencyComboChange();
    CurrencyCombo->OnChange = [this](TObject*) { CurrencyComboChange(); };
    FiscalCombo->OnChange = [this](TObject*) { FiscalComboChange(); };
    AccountCombo->OnChange = [this](TObject*) { AccountComboChange(); };
    AmountCurrencyEdit->OnChange = [this](TObject*) { AmountCurrencyEditChange(); };
    AccountHalvexGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) { data = GridText(col, row); };
    // Keeps the selection off rows below the last account: with one account, row 1 can be selected
    // and row 2 cannot.
    AccountHalvexGrid->OnSelectCell = [this](TObject*, int, int row, bool& canSelect) {
        canSelect = Voucher && row <= Voucher->GetAccountAmounts().GetCount();
    };
    AccountHalvexGrid->OnSelectedCell = [this](TObject*, int, int row) { GridSelectedCell(row); };
    // The grid gets its row count from the new voucher before row 1, the first account, is
    // selected.
    RedrawGrid();
    AccountHalvexGrid->SetRow(1);
    // Both of these write to Voucher without testing it, so they may only run after the voucher
    // has been made and checked.
    FillPrintFiles();
    FillPaymentSAPs();
    Show();
    VoucherEdit->SetFocus();
    return true;
}

// Gathers the vendor's alert notes into one message; other notes are passed over, and without
// alerts no message window is made. The caller has to make sure that VendorRecord is set.
void TAcqzPayWithoutInvoicesForm::DisplayVendorNotes()
{
    std::string alerts;
    const auto notes = VendorRecord->GetNotes();
    for (notes->First(); !notes->IsDone(); notes->Next())
        if (TVendorNotes* note = notes->GetCurrentNote(); note->IsAlert()) alerts += note->GetText() + "\r\n";
    if (alerts.empty()) return;
    // A separate window owned by the application, so it does not depend on this form staying open.
    auto* messages = Create<TMsgDispForm>(&Application());
    messages->SetConnection(GetConnection());
    messages->AddMessage(PwiText("TAcqzPayWithoutInvoicesFormPaymentNote", "Payment Note:  ") +
                         voucher_ui::Trimmed(alerts));
    messages->ShowIfNotEmpty();
}

// Chooses which accounts the user may pay from, then fills the fiscal year combo from them. A
// super user gets the enabled ones of the vendor's institution, a user limited by location those
// of the current location, anyone else those of the user's own institution. Throws when none are
// left.
void TAcqzPayWithoutInvoicesForm::FillFiscalYears()
{
    TConnection* connection = GetConnection();
    FiscalYears = std::make_unique<TFiscalYearManager>(connection);
    AccountManager = TAcqzAccountFiscalYearFactory::GetManager();
    if (TAcqSuperUserFlag::IsSet(connection))
        AccountFiscalYears = AccountManager->GetEnabledInstitutionAccountFiscalYears(VendorInstitutionId, connection, -1);
    else if (LocationScope == 1)
        AccountFiscalYears = AccountManager->GetEnabledLocationAccountFiscalYears(CurrentLocation, connection, -1);
    else
        AccountFiscalYears = AccountManager->GetInstitutionAccountFiscalYears(
            connection->GetCirculationParameters().GetInstitution(), connection, -1);
    if (!AccountFiscalYears || AccountFiscalYears->Count() == 0)
        throw Exception("No accounts available at this institution");
    // Without the flag, clearing and filling the combo could run FiscalComboChange and change the
    // selected voucher row.
    filling_ = true;
    FiscalCombo->GetItems().Clear();
    for (int i = 0; i < AccountFiscalYears->Count(); ++i) {
        const auto year = Supports<IAccountFiscalYear>(AccountFiscalYears->GetItem(i));
        FiscalCombo->GetItems().AddObject(FiscalYears->GetFiscalYearName(year->GetFiscalYearId()),
                                          IdObject(year->GetFiscalYearId()));
    }
    int index = -1;
    // Preselects the current year of the vendor's institution. If there is none, or it is not
    // among the years offered, IndexOfObject leaves -1 and the first year is taken.
    if (const TAcqzFiscalYear* current = FiscalYears->FindCurrentFiscalYear(VendorInstitutionId))
        index = FiscalCombo->GetItems().IndexOfObject(IdObject(current->Id));
    FiscalCombo->SetItemIndex(index >= 0 ? index : 0);
    filling_ = false;
    // The year was selected with the handlers silenced, so its accounts have to be loaded here.
    FillAccounts(SelectedFiscalYear());
}

// Loads the accounts of one fiscal year into FiscalYearAccounts and the combo together. The two
// must stay in step, since AccountAt uses the combo's index as an index into the list.
void TAcqzPayWithoutInvoicesForm::FillAccounts(int32_t fiscalYearId)
{
    TConnection* connection = GetConnection();
    // The same rule as in FillFiscalYears: the location limits the accounts only for users who are
    // not super users.
    const bool byLocation = LocationScope == 1 && !TAcqSuperUserFlag::IsSet(connection);
    FiscalYearAccounts = byLocation ? AccountManager->GetFiscalYearLocationAccounts(fiscalYearId, CurrentLocation, connection)
                                    : AccountManager->GetFiscalYearAccounts(fiscalYearId, connection);
    filling_ = true;
    AccountCombo->GetItems().Clear();
    const IListPtr accounts = FiscalYearAccounts ? FiscalYearAccounts->GetAccounts() : nullptr;
    // The items carry no ids, only names. Their position is the link to the account, so none may
    // be skipped or sorted here.
    for (int i = 0; accounts && i < accounts->Count(); ++i)
        AccountCombo->GetItems().Add(Supports<IAccount>(accounts->GetItem(i))->GetName());
    AccountCombo->SetItemIndex(AccountCombo->GetItems().GetCount() > 0 ? 0 : -1);
    filling_ = false;
}

// The id of the fiscal year selected in the combo, or -1 when none is selected.
int32_t TAcqzPayWithoutInvoicesForm::SelectedFiscalYear() const
{
    const int index = FiscalCombo->GetItemIndex();
    return index >= 0 ? ObjectId(FiscalCombo->GetItems().GetObject(index)) : -1;
}

// Translates a position in the account combo into its account. Null stands for any position
// outside the list, including the -1 of an empty selection, and callers turn that into account id
// -1.
IAccountPtr TAcqzPayWithoutInvoicesForm::AccountAt(int index) const
{
    const IListPtr accounts = FiscalYearAccounts ? FiscalYearAccounts->GetAccounts() : nullptr;
    if (!accounts || index < 0 || index >= accounts->Count()) return nullptr;
    return Supports<IAccount>(accounts->GetItem(index));
}

// Supplies the grid's cell texts from the voucher on demand, so the grid holds no copy of the
// amounts. Row 1 shows entry 0; the heading row and rows past the last entry get an empty text.
std::string TAcqzPayWithoutInvoicesForm::GridText(int column, int row) const
{
    if (!Voucher || row < 1 || row > Voucher->GetAccountAmounts().GetCount()) return "";
    const TXarAcqzAccountAmountRecord& entry = Voucher->GetAccountAmounts().GetEntry(row - 1);
    switch (column) {
    case 0: return FiscalYears ? FiscalYears->GetFiscalYearName(entry.GetFiscalYearId()) : std::string();
    // Looked up by the entry's own year, not in FiscalYearAccounts, which holds only the year the
    // combo shows while the rows may belong to different years.
    case 1: {
        const IAccountPtr account =
            AccountManager ? AccountManager->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection())
                           : nullptr;
        return account ? account->GetName() : std::string();
    }
    // The amount is shown in the currency chosen in the combo, so a change of currency has to
    // redraw the grid.
    case 2: return voucher_ui::Money(CurrencyCombo->GetCurrencyCode(), entry.GetAmount());
    default: return "";
    }
}

void TAcqzPayWithoutInvoicesForm::RedrawGrid()
{
    if (!Voucher) return;
    // One row more than there are accounts, for the heading: two accounts give three rows.
    AccountHalvexGrid->SetRowCount(Voucher->GetAccountAmounts().GetCount() + 1);
    AccountHalvexGrid->Invalidate();
}

// Carries a grid row into the account editors, the opposite direction to the change handlers. It
// also refills the account combo, because the row's year may differ from the one shown before.
void TAcqzPayWithoutInvoicesForm::GridSelectedCell(int row)
{
    if (!Voucher || row < 1 || row > Voucher->GetAccountAmounts().GetCount()) return;
    const TXarAcqzAccountAmountRecord& entry = Voucher->GetAccountAmounts().GetEntry(row - 1);
    // Without the flag, setting the combos would run their handlers and write half-loaded values
    // back into the row.
    filling_ = true;
    FiscalCombo->SetItemIndex(FiscalCombo->GetItems().IndexOfObject(IdObject(entry.GetFiscalYearId())));
    filling_ = false;
    FillAccounts(entry.GetFiscalYearId());
    // FillAccounts clears the flag when it ends, so it has to be set again before the account and
    // the amount are put in.
    filling_ = true;
    const IAccountPtr account = AccountManager->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
    // The combo items have no ids, so the account is found by its name; an account that cannot be
    // looked up leaves the combo without a selection.
    AccountCombo->SetItemIndex(account ? AccountCombo->GetItems().IndexOf(account->GetName()) : -1);
    AmountCurrencyEdit->SetValue(voucher_ui::Fixed(entry.GetAmount()));
    filling_ = false;
}

// The index of the voucher entry for the selected grid row: grid row 2 gives 1. With no account
// row selected it tells the user and returns -1, and the caller must then leave the voucher alone.
// Voucher has to exist.
int TAcqzPayWithoutInvoicesForm::CurrentAccountRow()
{
    const int row = AccountHalvexGrid->GetRow();
    if (row < 1 || row > Voucher->GetAccountAmounts().GetCount()) {
        voucher_ui::Information(PwiText("TAcqzPayWithoutInvoicesFormSelectAccount", "You must first select an account."));
        return -1;
    }
    return row - 1;
}

void TAcqzPayWithoutInvoicesForm::AddAccountBtnClick()
{
    if (!CheckVoucher()) return;
    const IAccountPtr first = AccountAt(0);
    // The new entry takes the first account of the year now shown. It may repeat an account
    // already in the list until the user changes it; ValidateVoucher refuses duplicates when
    // saving.
    Voucher->GetAccountAmounts().AddAccount(first ? first->GetId() : -1, SelectedFiscalYear());
    RedrawGrid();
    // The new row is the one the account editors work on.
    AccountHalvexGrid->SetRow(Voucher->GetAccountAmounts().GetCount());
    // Loads the editors from the new entry, so that the next change in them applies to this row
    // and starts from its values.
    GridSelectedCell(Voucher->GetAccountAmounts().GetCount());
}

void TAcqzPayWithoutInvoicesForm::DeleteAccountBtnClick()
{
    if (!CheckVoucher()) return;
    const int row = CurrentAccountRow();
    if (row < 0) return;
    // A voucher keeps at least one account, as ValidateVoucher also demands, so the last one can
    // be changed but not deleted.
    if (Voucher->GetAccountAmounts().GetCount() <= 1) {
        voucher_ui::Information(
            PwiText("TAcqzPayWithoutInvoicesFormNoAccountSpecified", "There must be at least one account present."));
        return;
    }
    Voucher->GetAccountAmounts().Delete(row);
    RedrawGrid();
    // The total is computed anew from the remaining entries.
    TotalLabel->SetValue(voucher_ui::Fixed(Voucher->GetAccountAmounts().GetTotal()));
}

// Moves the selected entry to another fiscal year. The accounts of the old year do not apply
// there, so the entry gets the first account of the new year.
void TAcqzPayWithoutInvoicesForm::FiscalComboChange()
{
    if (filling_ || !CheckVoucher()) return;
    // Tested before the combo is refilled, so that with no row selected the account list stays as
    // it is.
    if (CurrentAccountRow() < 0) return;
    FillAccounts(SelectedFiscalYear());
    // FillAccounts silences the handlers, so the new year and account have to be written into the
    // row by this call.
    AccountComboChange();
}

// Puts the selected account and year into the selected entry. All entries are copied to a second
// list with that one replaced, then copied back. With entries A, B and C and row 1 changed to X,
// the voucher ends up with A, X and C, each position keeping its amount and currency.
void TAcqzPayWithoutInvoicesForm::AccountComboChange()
{
    if (filling_ || !CheckVoucher()) return;
    const int row = CurrentAccountRow();
    if (row < 0) return;
    TXarAcqzAccountAmounts& amounts = Voucher->GetAccountAmounts();
    const IAccountPtr account = AccountAt(AccountCombo->GetItemIndex());
    // A reference into the voucher's list, valid only until the entries are deleted below; its
    // amount is read before that.
    const TXarAcqzAccountAmountRecord& old = amounts.GetEntry(row);
    // An entry's account and year are set when it is made: the row is made again.
    TXarAcqzAccountAmounts rebuilt;
    for (int i = 0; i < amounts.GetCount(); ++i) {
        const TXarAcqzAccountAmountRecord& entry = amounts.GetEntry(i);
        if (i == row)
            rebuilt.AddAccount(account ? account->GetId() : -1, SelectedFiscalYear());
        else
            rebuilt.AddAccount(entry.GetAccountId(), entry.GetFiscalYearId());
        rebuilt.GetEntry(i).GetAmountUnit().SetCurrencyCode(entry.GetAmountUnit().GetCurrencyCode());
        // The amount stays with the row: choosing another account does not make the user enter it
        // again.
        rebuilt.GetEntry(i).SetAmount(i == row ? old.GetAmount() : entry.GetAmount());
    }
    while (amounts.GetCount() > 0) amounts.Delete(amounts.GetCount() - 1);
    // The voucher's own list has been emptied and is refilled in place, in the same order, so the
    // selected grid row still points to the entry that was changed.
    for (int i = 0; i < rebuilt.GetCount(); ++i) {
        const TXarAcqzAccountAmountRecord& entry = rebuilt.GetEntry(i);
        amounts.AddAccount(entry.GetAccountId(), entry.GetFiscalYearId());
        amounts.GetEntry(i).GetAmountUnit().SetCurrencyCode(entry.GetAmountUnit().GetCurrencyCode());
        amounts.GetEntry(i).SetAmount(entry.GetAmount());
    }
    RedrawGrid();
}

// Writes the amount field into the selected entry at each change, then refreshes the grid and the
// total. The filling_ test keeps GridSelectedCell from writing back a value it has just loaded.
void TAcqzPayWithoutInvoicesForm::AmountCurrencyEditChange()
{
    if (filling_ || !CheckVoucher()) return;
    const int row = CurrentAccountRow();
    if (row < 0) return;
    // The field's value goes into the decimal amount together with 4; voucher_ui::Fixed makes the
    // way back when an amount is put into a field or the total.
    Voucher->GetAccountAmounts().GetEntry(row).SetAmount(TDecimalAmount{AmountCurrencyEdit->GetValue(), 4});
    RedrawGrid();
    TotalLabel->SetValue(voucher_ui::Fixed(Voucher->GetAccountAmounts().GetTotal()));
}

// Applies one currency to the whole voucher: every entry, the total and the amount field. They
// have to change together, or the total would be shown in another currency than its parts.
void TAcqzPayWithoutInvoicesForm::CurrencyComboChange()
{
    if (!Voucher) return;
    const std::string code = CurrencyCombo->GetCurrencyCode();
    // No currency chosen (no currencies known): the rows keep theirs.
    if (code.empty()) return;
    Voucher->GetAccountAmounts().SetCurrencyCode(code);
    TotalLabel->SetCurrencyCode(code);
    AmountCurrencyEdit->SetCurrencyCode(code);
    TotalLabel->SetValue(voucher_ui::Fixed(Voucher->GetAccountAmounts().GetTotal()));
    RedrawGrid();
}

// Lists the voucher print files and preselects the one in the vendor's language. Needs Voucher,
// whose prefix it sets; when no file is found it leaves the prefix alone.
void TAcqzPayWithoutInvoicesForm::FillPrintFiles()
{
    const std::string name = TQelDatabaseFlag::IsSet() ? "printvoucherQel.utf" : "printvoucher.utf";
    PrintFileCombo->GetItems().Clear();
    for (const std::string& file : FindFilesLike(PwiLower(name), ".utf")) PrintFileCombo->GetItems().Add(file);
    if (PrintFileCombo->GetItems().GetCount() == 0) return;
    std::string language = VendorRecord ? VendorRecord->GetLanguage() : std::string();
    // Only a code of exactly three characters can be the start of a file name here; a missing
    // vendor record or any other length falls back to English.
    if (language.size() != 3) language = "ENG";
    // For the language "GER" and the ordinary database this is "gerprintvoucher.utf". Both sides
    // are put in lower case, so the spelling of the file name does not matter.
    const std::string wanted = PwiLower(language + name);
    PrintFileCombo->SetItemIndex(-1);
    for (int i = 0; i < PrintFileCombo->GetItems().GetCount(); ++i)
        if (PwiLower(PrintFileCombo->GetItems()[i]) == wanted) {
            PrintFileCombo->SetItemIndex(i);
            break;
        }
    // Set directly, so the voucher has the prefix whether or not a selection made by code runs the
    // combo's handler.
    Voucher->PrintFilePrefix = PrintFileCombo->GetText();
}

// Fills the SAP codes of the vendor's institution and gives the voucher its starting code. Where
// the institution does not use them, the combo and its label are hidden and the voucher's code is
// not touched.
void TAcqzPayWithoutInvoicesForm::FillPaymentSAPs()
{
    TConnection* connection = GetConnection();
    if (!voucher_ui::UsesSAPCodes(*connection, VendorInstitutionId)) {
        PaymentSAPCombo->SetVisible(false);
        PaymentSAPLabel->SetVisible(false);
        return;
    }
    const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(VendorInstitutionId);
    PaymentSAPCombo->GetItems().Clear();
    if (codes)
        ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TAcqSAPLoader>(PaymentSAPCombo->GetItems()));
    TAcqSAPDefault isDefault;
    const IAcqSAPPtr chosen = FirstMatch<IAcqSAP>(codes, isDefault);
    // The default code is preselected if there is one in the list, otherwise the first code. An
    // empty list leaves -1 in both the combo and the voucher.
    int index = chosen ? PaymentSAPCombo->GetItems().IndexOfObject(IdObject(chosen->GetId())) : -1;
    if (index < 0 && PaymentSAPCombo->GetItems().GetCount() > 0) index = 0;
    PaymentSAPCombo->SetItemIndex(index);
    Voucher->SAPCodeId = index >= 0 ? ObjectId(PaymentSAPCombo->GetItems().GetObject(index)) : -1;
}

void TAcqzPayWithoutInvoicesForm::NotesBtnClick()
{
    std::unique_ptr<TXarAcqzAttachedNotes> edited =
        TAcqzNotesForm::EditNotes(GetConnection(), PaymentNotes.get(), true, false);
    // No result means there is nothing to take over, and the notes held so far stay.
    if (!edited) return;
    PaymentNotes = std::move(edited);
    // The star on the button shows that something is attached; family notes count even when the
    // list of notes is empty.
    const bool attached = PaymentNotes->GetNotes().GetCount() > 0 || PaymentNotes->GetFamilyNotes();
    NotesBtn->SetCaption(attached ? "&Notes*" : "&Notes");
}

// Until it is saved, the entered voucher exists only in this window, so a Yes here drops it
// together with its notes.
void TAcqzPayWithoutInvoicesForm::CancelBtnClick()
{
    if (MessageDlg(PwiText("TAcqzPayWithoutInvoicesFormConfirmCancelVoucher",
                           "Do you really want to cancel the new voucher?"),
                   TMsgDlgType::mtInformation, mbYesNo) == mrYes)
        Close();
}

// Checks the voucher in the order of the window and stops at the first failure, with a message and
// the focus on the control to correct. The caller must have made sure that Voucher is set.
bool TAcqzPayWithoutInvoicesForm::ValidateVoucher()
{
    const TXarAcqzAccountAmounts& amounts = Voucher->GetAccountAmounts();
    if (Voucher->VoucherId.empty()) {
        voucher_ui::Information(PwiText("TAcqzPayWithoutInvoicesFormInvalidVoucherID", "Invalid voucher ID."));
        VoucherEdit->SetFocus();
        return false;
    }
    if (amounts.GetCount() == 0) {
        voucher_ui::Information(
            PwiText("TAcqzPayWithoutInvoicesFormNoAccountSpecified", "There must be at least one account present."));
        AccountHalvexGrid->SetFocus();
        return false;
    }
    // The sign of the digits is the sign of the amount whatever its decimals, so this refuses zero
    // and negative amounts alike.
    for (int i = 0; i < amounts.GetCount(); ++i)
        if (amounts.GetEntry(i).GetAmount().Digits <= 0) {
            voucher_ui::Information(PwiText("TAcqzPayWithoutInvoicesFormAmountIsZero",
                                            "At least one of the accounts has an amount of 0 or less."));
            AccountHalvexGrid->SetFocus();
            return false;
        }
    // The fiscal year is part of the key: account 5 in year 1 and account 5 in year 2 may stand
    // side by side, while account 5 twice in year 1 is refused.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int i = 0; i < amounts.GetCount(); ++i)
        if (!seen.insert({amounts.GetEntry(i).GetFiscalYearId(), amounts.GetEntry(i).GetAccountId()}).second) {
            voucher_ui::Error("Cannot select duplicate accounts");
            AccountHalvexGrid->SetFocus();
            return false;
        }
    return true;
}

// Gives the voucher the status of the approved type. The status is looked up for the institution
// the user works at, which need not be the vendor's.
void TAcqzPayWithoutInvoicesForm::FillinStatus()
{
    TConnection* connection = GetConnection();
    if (!connection || !Voucher) return;
    const int32_t institution = connection->GetCirculationParameters().GetInstitution();
    Voucher->StatusId =
        TAcqzStatuses(connection, institution, voucher_ui::kVoucherStatuses).FindStatusByType(kPwiApprovedType).Id;
}

// Validates and sends the voucher. The first call comes with confirmed false; if the server
// questions the encumbrances and the user agrees, HandleAddResponse calls this again with true,
// and the checks and the status are then done again too.
void TAcqzPayWithoutInvoicesForm::SaveVoucher(bool confirmed)
{
    if (!CheckVoucher() || !ValidateVoucher()) return;
    FillinStatus();
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        TXarAcqzAddVoucherRequest request(connection);
        request.SetAction(kVoucherAdd);
        // The form still owns the voucher and the notes, so after a refusal the user can correct
        // them and save again.
        request.SetPaymentWithoutInvoices(Voucher.get(), PaymentNotes.get());
        request.SetConfirmed(confirmed);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // The cast also gives null for a missing reply, so no reply and a reply of another kind
        // end in the same message.
        if (auto* response = dynamic_cast<TXarAddResponse*>(reply.get()))
            HandleAddResponse(*response);
        else
            voucher_ui::Error(voucher_ui::kUnknownData);
    } catch (const Exception& e) {
        voucher_ui::Error(std::string("Error Saving Voucher: ") + e.what());
    }
}

// Decides what follows an add: success leads on to fetching, printing and closing, while a refusal
// leaves the window open with its entries.
void TAcqzPayWithoutInvoicesForm::HandleAddResponse(TXarAddResponse& response)
{
    if (response.Succeeded()) {
        // A text sent along with the success takes precedence over the standard message.
        const std::string text = response.HasDiagnostic() ? response.GetDiagnosticText() : std::string();
        voucher_ui::Information(!text.empty() ? text
                                              : PwiText("TAcqzPayWithoutInvoicesFormVoucherAdded",
                                                        "The voucher was added successfully."));
        voucher_ui::StoreRepeatChoice(GetConnection(), RepeatRadioButton->GetChecked());
        // The voucher is stored now. The window is disabled so that it cannot be saved a second
        // time while it is fetched and printed.
        SetEnabled(false);
        FetchSavedVoucher();
        return;
    }
    const int condition = response.GetDiagnosticCondition();
    if (condition == kPwiDuplicateVoucherId) {
        voucher_ui::Error(PwiText("TAcqzPayWithoutInvoicesFormDuplicateVoucher", "Duplicate Voucher ID."));
        // Only the id has to be entered anew; accounts, amounts and notes stay.
        VoucherEdit->SetText("");
        VoucherEdit->SetFocus();
        return;
    }
    if (condition == kPwiEncumbranceQuestion) {
        // Yes sends the same voucher again, marked as confirmed. With any other answer nothing is
        // saved and the window stays open.
        if (ShowEncumbranceFailures(response.GetEncumberExpendList(), true) == mrYes) SaveVoucher(true);
        return;
    }
    // Refused: the window keeps the voucher for another try.
    voucher_ui::Error(response.GetDiagnosticText());
}

// Reads the voucher back as the server stored it, because the printout is made from that record
// and not from the window's entries. It goes on to PrintMenuClick even when this fails, since the
// saving itself has succeeded.
void TAcqzPayWithoutInvoicesForm::FetchSavedVoucher()
{
    TConnection* connection = GetConnection();
    try {
        // Searches by the id in the edit field, which must therefore still hold the id that was
        // saved.
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(*connection), VoucherEdit->GetText(), 1, kUseVoucherId);
        search->Execute();
        // A failed search, an empty result and a record of another type each give a message and
        // leave SavedVoucher empty.
        if (search->Failed()) {
            search->ShowErrors();
        } else if (search->GetResultCount() < 1 || !dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(1))) {
            voucher_ui::Error(GetUnitMessage("TAcqzPayWithoutInvoicesForm", "NoRecord"));
        } else {
            TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
            // The static cast is sound because the condition above has already tested record 1
            // with a dynamic cast. Ownership passes from the search to SavedVoucher.
            SavedVoucher.reset(static_cast<TXarRecAcqzVoucher*>(record.release()));
            // Supplies the payment with the vendor record loaded in ShowVendor, if there is one.
            // The form keeps owning that record.
            if (TXarAcqzPaymentRecord* payment = SavedVoucher->GetPaymentRecord(); payment && VendorRecord)
                payment->SetVendor(VendorRecord.get());
        }
    } catch (const Exception& e) {
        voucher_ui::Error("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
    // The voucher is saved: unfetched it is not printed, and the window
    // follows the saving choice all the same.
    PrintMenuClick(SaveBtn);
}

// Prints the fetched voucher if there is one, then ends the window. The sender decides whether the
// repeat choice counts: only a call made for SaveBtn can open the next request.
void TAcqzPayWithoutInvoicesForm::PrintMenuClick(TObject* sender)
{
    if (SavedVoucher)
        if (const std::shared_ptr<IRecordOutput> output = GetRecordOutput()) {
            const std::string templateName =
                SavedVoucher->GetPaymentRecord() ? SavedVoucher->GetPaymentRecord()->GetPrintFilePrefix() : "";
            // The output gets a copy of its own, so it does not depend on SavedVoucher, which is
            // freed below.
            TPartialPtr<TXarRecAcqzVoucher> copy = TXarRecAcqzVoucher::CreateCopy(*SavedVoucher, false);
            output->Print(std::make_shared<TExportVoucherRecord>(
                              TPartialPtr<TPartiallyInterfacedObject>(copy.release()), templateName, GetConnection()),
                          false);
        }
    SavedVoucher.reset();
    // Repeating opens a new payment request and not this form again, since a voucher begins with
    // the choice of a vendor there. This window is hidden first so that the two do not stand side
    // by side.
    if (sender == SaveBtn && RepeatRadioButton->GetChecked()) {
        SetVisible(false);
        TPaymentRequestForm::OpenRequest(GetConnection(), false);
    }
    Close();
}

void TAcqzPayWithoutInvoicesForm::DoOutput(int command)
{
    // Passes the form itself as sender, so the repeat choice is ignored and the window just closes
    // after printing.
    if (command == voucher_ui::kPrintCommand) PrintMenuClick(this);
}

// Registers how this window is opened, so that callers need only the opener and not this class.
// The application owns the form until its closing frees it.
void RegisterPayWithoutInvoicesWindow()
{
    RegisterPayWithoutInvoicesOpener([](TConnection* connection, int32_t vendorId) {
        auto* form = new TAcqzPayWithoutInvoicesForm(&Application());
        // Has to come before ShowVendor, which gives up at once without a connection.
        form->SetConnection(connection);
        return form->ShowVendor(vendorId);
    });
}

}  // namespace halvex
