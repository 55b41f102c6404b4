/*
 * Builds the window that changes an account's allocation and carries one amount from the edit box
 * to the server. SetAccount fills the fields from a record and keeps two callbacks; both buttons
 * then go through Send, which differs only in the sign of the amount. The reply is handed to
 * HandleServerMessage, which reports the outcome, passes the amount on after a success and closes
 * the window. The money helpers convert between decimal amounts and the fixed scale of the
 * currency edits.
 */
#include "client/acqz/accounts/account_allocation_form.h"

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/accounts/account_tree.h"
#include "client/acqz/orders/po_requests.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kAllocUnit = "TAcqzAccountAllocationForm";

std::string AllocText(const char* key, const char* english) { return AccountUnitText(kAllocUnit, key, english); }

TEdit* AllocReadOnlyEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetReadOnly(true);
    return edit;
}

// One fallback controller for all the amount edits made in this file. As a function static it
// outlives the windows, so the plain pointers their edits hold stay valid.
std::unique_ptr<TCurrencyController>& AllocOwnController()
{
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

TOvelCurrencyEdit* AllocAmountEdit(TComponent* owner, const char* name, bool readOnly)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(&AccountCurrencyController(AllocOwnController()));
    edit->SetPrecision(10);
    edit->SetReadOnly(readOnly);
    return edit;
}

}  // namespace

// The shared controller wins whenever there is one; own is filled on the first call that finds
// none and reused afterwards. The returned reference may point into own, so the caller has to keep
// own alive as long as the edits using it.
TCurrencyController& AccountCurrencyController(std::unique_ptr<TCurrencyController>& own)
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!own) own = std::make_unique<TCurrencyController>();
    return *own;
}

// The edit's value is a whole number of units at CurrencyAmountScale, so it becomes an amount only
// together with that scale.
TDecimalAmount EditAmount(const TOvelCurrencyEdit* edit)
{
    return TDecimalAmount{edit->GetValue(), CurrencyAmountScale}.Normalized();
}

void ShowAmount(TOvelCurrencyEdit* edit, const TDecimalAmount& value, const std::string& currency)
{
    edit->SetCurrencyCode(currency);
    // SetValue takes digits without a scale, so the amount is brought to the edit's scale first.
    // If that scale were 4, 1.25 held as 125 with scale 2 would be passed as 12500.
    edit->SetValue(value.Rescaled(CurrencyAmountScale).Digits);
}

TAcqzAccountAllocationForm::TAcqzAccountAllocationForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzAccountAllocationForm");
    SetCaption("Account Allocation");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    AccountNameEdit = AllocReadOnlyEdit(this, "AccountNameEdit");
    AccountNumberEdit = AllocReadOnlyEdit(this, "AccountNumberEdit");
    FiscalYearEdit = AllocReadOnlyEdit(this, "FiscalYearEdit");
    CurrencyBox = new TComboBox(this);
    CurrencyBox->SetName("CurrencyBox");
    CurrencyBox->SetStyle(TComboBoxStyle::csDropDownList);
    CurrencyBox->GetItems().Add("USD");
    CurrencyBox->SetItemIndex(0);
    // The currency is that of the account and cannot be chosen. USD only fills the box until
    // SetAccount puts the record's currency in its place.
    CurrencyBox->SetEnabled(false);
    AllocationEdit = AllocAmountEdit(this, "AllocationEdit", true);
    FreeBalanceEdit = AllocAmountEdit(this, "FreeBalanceEdit", true);
    AllocateEdit = AllocAmountEdit(this, "AllocateEdit", false);
    SaveBtn = new TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("&Add Funds");
    // Enter adds funds; removing them takes a deliberate click or its shortcut.
    SaveBtn->SetDefault(true);
    SaveBtn->OnClick = [this](TObject*) { Send(false); };
    RemoveBtn = new TButton(this);
    RemoveBtn->SetName("RemoveBtn");
    RemoveBtn->SetCaption("&Remove Funds");
    RemoveBtn->OnClick = [this](TObject*) { Send(true); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { Close(); };
    NegAllocate = new TMessageString(this, "NegAllocate", "Cannot allocate a negative amount");

    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    const auto row = [&](const char* caption, TControl* field) {
        auto* label = new TLabel(this);
        label->SetCaption(caption);
        label->SetFocusControl(field);
        form.AddRow(label, field);
    };
    row("Account Name: ", AccountNameEdit);
    row("Account Number: ", AccountNumberEdit);
    row("Fiscal Year:", FiscalYearEdit);
    row("Base Currency:", CurrencyBox);
    row("Current Allocation:", AllocationEdit);
    row("Free Balance:", FreeBalanceEdit);
    row("Allocate Amount:", AllocateEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    for (TButton* button : {SaveBtn, RemoveBtn, CancelBtn}) buttons.Add(button);
    // The focus is set on showing because a control cannot take it while its window is still
    // hidden.
    OnShow = [this](TObject*) { SetActiveControl(AllocateEdit); };
    OnClose = [this](TObject*, TCloseAction& action) {
        // The window frees itself after closing, so whoever opened it must drop its pointer when
        // closed_ runs.
        action = TCloseAction::caFree;
        if (closed_) closed_();
    };
}

TAcqzAccountAllocationForm::~TAcqzAccountAllocationForm() = default;

void TAcqzAccountAllocationForm::SetAccount(TXarRecAcqzAccount* record, TAllocated done, TClosed closed)
{
    // Stored before the null test, so closing is reported even for a window without a record. In
    // that case record_ stays null and Send does nothing.
    done_ = std::move(done);
    closed_ = std::move(closed);
    if (!record) return;
    // Only the pointer is kept and Send reads the record again, so the record has to outlive the
    // window's use of it.
    record_ = record;
    AccountNameEdit->SetText(record->Name);
    AccountNumberEdit->SetText(record->Number);
    FiscalYearEdit->SetText(TFiscalYearManager(Connection).GetFiscalYearName(record->FiscalYearId));
    const std::string currency = record->GetCurrencyCode();
    CurrencyBox->GetItems().Clear();
    CurrencyBox->GetItems().Add(currency);
    // Clearing the items also drops the selection, so the new entry has to be selected again.
    CurrencyBox->SetItemIndex(0);
    ShowAmount(AllocationEdit, record->GetAllocation(), currency);
    ShowAmount(FreeBalanceEdit, record->GetFreeBalance(), currency);
    ShowAmount(AllocateEdit, TDecimalAmount{}, currency);
}

void TAcqzAccountAllocationForm::Send(bool remove)
{
    if (!record_) return;
    TDecimalAmount amount = EditAmount(AllocateEdit);
    // A removal of a negative amount would add money: both refuse one.
    if (amount.Digits < 0) {
        MessageDlg(GetFormMessage(this, NegAllocate), TMsgDlgType::mtError, mbOK);
        return;
    }
    removing_ = remove;
    // A removal travels as a negative amount: 25 typed with Remove Funds is sent as -25, and done_
    // later receives that same -25.
    if (remove) amount.Digits = -amount.Digits;
    // Kept before the request goes out, because the reply is dispatched inside this same call and
    // its handler passes sent_ on.
    sent_ = amount;
    try {
        TXarAcqzFundTransferRequest request(Connection);
        // The -1 takes the place of a source account: the money comes from no other account.
        request.SetTransfer(-1, record_->Id, record_->GetCurrencyCode(), amount);
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        // A failure thrown on the way is shown and the window stays open with the amount still in
        // place.
        MessageDlg(AllocText("AcctAllocate", "Acct Allocation: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TAcqzAccountAllocationForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        if (added->Succeeded()) {
            MessageDlg(AllocText("AccountUpdated", "The account has been updated."), TMsgDlgType::mtInformation, mbOK);
            // Runs before Close, so the opener learns the amount first and only then, through
            // closed_, that the window is going.
            if (done_) done_(sent_);
        } else {
            MessageDlg(added->GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
        }
    } else {
        MessageDlg(AllocText("UnknownData", "Unknown data was returned by the server."), TMsgDlgType::mtError, mbOK);
    }
    // Reached after a success, a refusal and an unknown answer alike; another attempt needs a new
    // window.
    Close();
}

}  // namespace halvex
