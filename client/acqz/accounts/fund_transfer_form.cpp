/*
 * Moves money between two accounts of the same fiscal year, chosen from a tree that is loaded from
 * the server piece by piece. Picking a year clears the tree and fetches its top level; expanding
 * or choosing an account that is not yet loaded fetches that account. Replies to these fetches and
 * to the transfer itself come back through HandleServerMessage, which tells them apart by
 * transferring_. A fetch is described by shared state set beforehand: the disabled tree view means
 * a reply is awaited, pending_ is the node it belongs to, and pressed_ is the side to fill from
 * it. The chosen ids and years are kept apart from the tree, so they outlast a change of year and
 * are compared when the transfer is saved.
 */
#include "client/acqz/accounts/fund_transfer_form.h"

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kTransferUnit = "TAcqzFundTransferForm";

std::string TransferText(const char* key, const char* english) { return AccountUnitText(kTransferUnit, key, english); }

// The slot is a function-local static, made on the first call and shared by the amount fields of
// every window of this kind. It lives until the program ends, not as long as one form.
std::unique_ptr<TCurrencyController>& TransferOwnController()
{
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

TEdit* TransferReadOnlyEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetReadOnly(true);
    return edit;
}

TOvelCurrencyEdit* TransferAmount(TComponent* owner, const char* name, bool readOnly)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(&AccountCurrencyController(TransferOwnController()));
    edit->SetPrecision(10);
    edit->SetReadOnly(readOnly);
    return edit;
}

}  // namespace

TAcqzFundTransferForm::TAcqzFundTransferForm(TComponent* owner)
    : THalvexForm(owner), years_(std::make_unique<TFiscalYearManager>(nullptr)), tree_(nullptr)
{
    SetUniqueName("AcqzFundTransferForm");
    SetCaption("Fund Transfer");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    CurrencyBox = new TComboBox(this);
    CurrencyBox->SetName("CurrencyBox");
    CurrencyBox->SetStyle(TComboBoxStyle::csDropDownList);
    CurrencyBox->GetItems().Add("USD");
    CurrencyBox->SetItemIndex(0);
    CurrencyBox->SetEnabled(false);
    FiscalYearBox = new TComboBox(this);
    FiscalYearBox->SetName("FiscalYearBox");
    FiscalYearBox->SetStyle(TComboBoxStyle::csDropDownList);
    FiscalYearBox->SetMinSize(180, 0);
    FiscalYearBox->OnChange = [this](TObject*) { FiscalYearChange(); };
    AmountEdit = TransferAmount(this, "AmountEdit", false);
    AccountsTreeView = new TTreeView(this);
    AccountsTreeView->SetName("AccountsTreeView");
    AccountsTreeView->SetMinSize(260, 240);
    AccountsTreeView->SetEnabled(false);
    tree_.SetView(AccountsTreeView);
    AccountsTreeView->OnExpanding = [this](TObject*, TTreeNode* node, bool& allow) { Expanding(node, allow); };
    // Buttons follow the selection: a node without an account record turns both off. The handler
    // uses SourceBtn and TargetBtn, which are created further down, so nothing may change the
    // selection before they exist.
    AccountsTreeView->OnChange = [this](TObject*, TTreeNode* node) {
        const bool on = TAccountTree::RecordOf(node) != nullptr;
        SourceBtn->SetEnabled(on);
        TargetBtn->SetEnabled(on);
    };
    SourceBtn = new TButton(this);
    SourceBtn->SetName("SourceBtn");
    SourceBtn->SetCaption("Set As Source");
    SourceBtn->OnClick = [this](TObject*) { AccountBtnClick(TPressed::Source); };
    TargetBtn = new TButton(this);
    TargetBtn->SetName("TargetBtn");
    TargetBtn->SetCaption("Set As Target");
    TargetBtn->OnClick = [this](TObject*) { AccountBtnClick(TPressed::Target); };
    SourceBtn->SetEnabled(false);
    TargetBtn->SetEnabled(false);
    SourceIdEdit = TransferReadOnlyEdit(this, "SourceIdEdit");
    SourceNameEdit = TransferReadOnlyEdit(this, "SourceNameEdit");
    SourceYearEdit = TransferReadOnlyEdit(this, "SourceYearEdit");
    SourceAllocationEdit = TransferAmount(this, "SourceAllocationEdit", true);
    SourceAvailableEdit = TransferAmount(this, "SourceAvailableEdit", true);
    TargetIdEdit = TransferReadOnlyEdit(this, "TargetIdEdit");
    TargetNameEdit = TransferReadOnlyEdit(this, "TargetNameEdit");
    TargetYearEdit = TransferReadOnlyEdit(this, "TargetYearEdit");
    TargetAllocationEdit = TransferAmount(this, "TargetAllocationEdit", true);
    TargetAvailableEdit = TransferAmount(this, "TargetAvailableEdit", true);
    SaveBtn = new TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("&Save");
    SaveBtn->SetDefault(true);
    // Stays off until both account groups show an id; see UpdateSave.
    SaveBtn->SetEnabled(false);
    SaveBtn->OnClick = [this](TObject*) { SaveBtnClick(); };
    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("&Close");
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](TObject*) { Close(); };
    SameFiscalYear =
        new TMessageString(this, "SameFiscalYear", "The source and target accounts must have the same fiscal year.");

    auto& column = SetColumnLayout();
    auto& top = column.AddForm();
    // Adds a labelled field; tying the label to its field lets a shortcut in the caption move the
    // focus there.
    const auto row = [this](TFormLayout& form, const char* caption, TControl* field) {
        auto* label = new TLabel(this);
        label->SetCaption(caption);
        label->SetFocusControl(field);
        form.AddRow(label, field);
    };
    row(top, "Base Currency:", CurrencyBox);
    row(top, "Fiscal Year:", FiscalYearBox);
    row(top, "Transfer Amount:", AmountEdit);
    auto& middle = column.AddRow();
    auto& left = middle.AddColumn();
    auto* accountsLabel = new TLabel(this);
    accountsLabel->SetCaption("Accounts:");
    accountsLabel->SetFocusControl(AccountsTreeView);
    left.Add(accountsLabel);
    left.Add(AccountsTreeView, 1);
    auto& setButtons = left.AddRow();
    setButtons.Add(SourceBtn);
    setButtons.Add(TargetBtn);
    auto& right = middle.AddColumn();
    const auto group = [&](const char* caption, TEdit* id, TEdit* name, TEdit* year, TOvelCurrencyEdit* allocation,
                           TOvelCurrencyEdit* available) {
        auto* box = new TGroupBox(this);
        box->SetCaption(caption);
        auto& form = box->SetFormLayout();
        row(form, "Account ID:", id);
        row(form, "Account Name:", name);
        row(form, "Fiscal Year:", year);
        row(form, "Current Allocation:", allocation);
        row(form, "Available Balance:", available);
        right.Add(box);
    };
    group("Source Account Info", SourceIdEdit, SourceNameEdit, SourceYearEdit, SourceAllocationEdit,
          SourceAvailableEdit);
    group("Target Account Info", TargetIdEdit, TargetNameEdit, TargetYearEdit, TargetAllocationEdit,
          TargetAvailableEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CloseBtn);
    OnShow = [this](TObject*) { SetActiveControl(AmountEdit); };
    // Closing destroys the form, so whoever holds a pointer to it must drop it when closed_ is
    // called. The callback is optional and is tested first.
    OnClose = [this](TObject*, TCloseAction& action) {
        action = TCloseAction::caFree;
        if (closed_) closed_();
    };
}

TAcqzFundTransferForm::~TAcqzFundTransferForm() = default;

void TAcqzFundTransferForm::BeforeDestruction()
{
    // Handlers are removed before the tree is cleared, so that a selection change or an expansion
    // during teardown can't touch the buttons or start another fetch.
    AccountsTreeView->OnChange = nullptr;
    AccountsTreeView->OnExpanding = nullptr;
    tree_.Clear();
    THalvexForm::BeforeDestruction();
}

void TAcqzFundTransferForm::RegisterWindow()
{
    // The factory gives no window without a connection. The order matters: the connection is set
    // first because Open reads it, and Open fills the year list that SelectFiscalYear then picks
    // from. The factory doesn't call Show itself; ShowFetched does that when the top-level reply
    // has arrived.
    RegisterWindowFactory("TAcqzFundTransferForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        if (!request.Connection) return nullptr;
        auto* form = ui::Create<TAcqzFundTransferForm>(&Application());
        form->SetConnection(request.Connection);
        form->Open();
        // Without a fiscal year there is nothing to transfer: no window.
        if (form->FiscalYearBox->GetItems().GetCount() == 0) {
            TComponent::Free(form);
            return nullptr;
        }
        form->SelectFiscalYear(-1);
        return form;
    });
}

void TAcqzFundTransferForm::Open()
{
    // The constructor's manager had no connection, so it is replaced here. Fill looks up year
    // names in this same object, which is why it must be filled before an account is shown.
    years_ = std::make_unique<TFiscalYearManager>(Connection);
    FillAccountFiscalYears(Connection, *years_, FiscalYearBox->GetItems());
}

void TAcqzFundTransferForm::SelectFiscalYear(int index)
{
    TStrings& items = FiscalYearBox->GetItems();
    if (items.GetCount() == 0) return;
    // A negative index asks for the current fiscal year, and one past the end is cut to the last
    // entry: with 4 years in the list, 9 selects entry 3. FiscalYearChange is then called directly
    // to load the tree for that choice.
    FiscalYearBox->SetItemIndex(index < 0 ? CurrentAccountFiscalYear(Connection, *years_, items)
                                          : std::min(index, items.GetCount() - 1));
    FiscalYearChange();
}

// Starts the tree again for the selected year. The source and target already chosen are left
// alone, so they can come from different years; SaveBtnClick checks for that.
void TAcqzFundTransferForm::FiscalYearChange()
{
    tree_.Clear();
    // HandleServerMessage refuses an account reply while the tree view is enabled, so it has to be
    // disabled before each fetch.
    AccountsTreeView->SetEnabled(false);
    // The old nodes are gone, so pending_ must not point at one; null also tells ShowFetched that
    // the reply belongs at the top level.
    pending_ = nullptr;
    SourceBtn->SetEnabled(false);
    TargetBtn->SetEnabled(false);
    Fetch(0);
}

void TAcqzFundTransferForm::Fetch(int32_t accountId)
{
    // Failure is assumed until ShowFetched clears the flag. An exception, a null reply, a refused
    // response or a reply without an account record all leave it true, and Expanding reads it as
    // soon as Fetch returns.
    loadFailed_ = true;
    try {
        std::unique_ptr<TXarMessage> reply = FetchAccount(
            Connection, accountId, AccountFiscalYearId(FiscalYearBox->GetItems(), FiscalYearBox->GetItemIndex()),
            false);
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        AccountErrorBox(TransferText("exceptionRaised", "Exception %s has been raised: ") + std::string(e.what()));
    }
}

void TAcqzFundTransferForm::HandleServerMessage(TXarPDU& pdu)
{
    if (transferring_) {
        // Cleared before the reply is examined, so that whatever the outcome the next message is
        // treated as an account fetch again. A refused transfer leaves the window open with its
        // fields unchanged.
        transferring_ = false;
        if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
            if (added->Succeeded()) {
                AccountInformationBox(TransferText("FundTransferCompleted", "The fund transfer was completed successfully! "));
                Close();
            } else {
                AccountErrorBox(added->GetDiagnosticText());
            }
        } else {
            AccountErrorBox(TransferText("InvalidResponse", "A record with invalid format was received from the server."));
        }
        return;
    }
    auto* response = dynamic_cast<TXarSearchResponse*>(&pdu);
    if (!response) {
        AccountErrorBox(TransferText("InvalidResponse", "A record with invalid format was received from the server."));
        return;
    }
    // An enabled tree means no fetch is waiting, so there is no valid pending_ for this record to
    // go under; the window gives up instead of attaching it to the wrong node.
    if (AccountsTreeView->GetEnabled()) {
        AccountErrorBox(TransferText("WrongTreeState", "The tree view is in the wrong state. Aborting!"));
        Release();
        return;
    }
    if (CheckAcqSearchResponse(*response)) {
        bool otherKind = false;
        std::unique_ptr<TXarRecAcqzAccount> record = TakeAccountRecord(*response, otherKind);
        if (record) ShowFetched(std::move(record));
        else
            AccountErrorBox(otherKind ? TransferText("UnknownData", "Unknown data type was returned by the server.")
                                      : TransferText("AccountRecordEmpty", "The account record is empty!"));
    }
    UpdateSave();
}

void TAcqzFundTransferForm::ShowFetched(std::unique_ptr<TXarRecAcqzAccount> record)
{
    loadFailed_ = false;
    // The tree takes over the record; from here on only the returned pointer may be used, as the
    // unique_ptr has been moved from.
    TXarRecAcqzAccount* shown = tree_.Show(pending_, std::move(record), true);
    if (!pending_) {
        // Both buttons go off first and come back through OnChange when the first root is
        // selected. If the year has no accounts they stay off.
        SourceBtn->SetEnabled(false);
        TargetBtn->SetEnabled(false);
        AccountsTreeView->SetEnabled(true);
        if (AccountsTreeView->GetItems().GetRootCount() > 0)
            AccountsTreeView->SetSelected(AccountsTreeView->GetItems().GetRoot(0));
        if (!GetVisible()) Show();
        return;
    }
    // A reply for a node: the currency is set from the fetched record, and the side whose button
    // started the fetch, if there was one, is filled. pressed_ is then reset so that a later plain
    // expansion doesn't overwrite a side.
    SetCurrency(shown->GetCurrencyCode());
    if (pressed_ != TPressed::None) Fill(pressed_, *shown);
    pressed_ = TPressed::None;
    AccountsTreeView->SetEnabled(true);
    // When pending_ equals expanding_, the node is left alone: either the tree view is already
    // expanding it and waits for the allow result, or a button press wants its figures without
    // opening it.
    if (pending_ != expanding_) pending_->SetExpanded(true);
}

// Loads an account's children the first time it is opened. A loaded record, or a node without one,
// returns early and leaves allow as the tree view set it.
void TAcqzFundTransferForm::Expanding(TTreeNode* node, bool& allow)
{
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record || record->IsLoaded()) return;
    // Disabling the view makes it lose the keyboard focus, so the focus is remembered here and
    // given back after the fetch if the view is enabled again.
    const bool focused = AccountsTreeView->Focused();
    AccountsTreeView->SetEnabled(false);
    pending_ = expanding_ = node;
    Fetch(record->Id);
    expanding_ = nullptr;
    // Works because the reply is handled within Fetch. After a failed load the node stays closed,
    // so opening it again can repeat the request.
    allow = !loadFailed_;
    if (focused && AccountsTreeView->GetEnabled()) AccountsTreeView->SetFocus();
}

// The box holds a single entry, replaced on each call, and its text is the currency SaveBtnClick
// sends. The five amount fields are switched along with it so that they show the same code.
void TAcqzFundTransferForm::SetCurrency(const std::string& code)
{
    CurrencyBox->GetItems().Clear();
    CurrencyBox->GetItems().Add(code);
    CurrencyBox->SetItemIndex(0);
    for (TOvelCurrencyEdit* edit : {AmountEdit, SourceAllocationEdit, SourceAvailableEdit, TargetAllocationEdit,
                                    TargetAvailableEdit})
        edit->SetCurrencyCode(code);
}

// Copies one account into its group and remembers its id and year, which SaveBtnClick uses instead
// of the displayed text. A year id unknown to years_ shows as an empty year but is still stored
// for the comparison.
void TAcqzFundTransferForm::Fill(TPressed side, const TXarRecAcqzAccount& record)
{
    const bool source = side == TPressed::Source;
    const std::string currency = record.GetCurrencyCode();
    (source ? SourceIdEdit : TargetIdEdit)->SetText(record.Number);
    (source ? SourceNameEdit : TargetNameEdit)->SetText(record.Name);
    const TAcqzFiscalYear* year = years_->FindFiscalYear(record.FiscalYearId);
    (source ? SourceYearEdit : TargetYearEdit)->SetText(year ? year->Name : std::string());
    ShowAmount(source ? SourceAllocationEdit : TargetAllocationEdit, record.GetAllocation(), currency);
    ShowAmount(source ? SourceAvailableEdit : TargetAvailableEdit, record.GetAvailableBalance(), currency);
    (source ? sourceId_ : targetId_) = record.Id;
    (source ? sourceYear_ : targetYear_) = record.FiscalYearId;
}

void TAcqzFundTransferForm::AccountBtnClick(TPressed pressed)
{
    TTreeNode* node = AccountsTreeView->GetSelected();
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record) return;
    SetCurrency(record->GetCurrencyCode());
    // A record not yet loaded is fetched before its figures are shown. Pressing "Set As Target" on
    // such a node sets pressed_ to Target; the reply passes through ShowFetched, which calls Fill
    // for the target group and enables the tree again. A loaded record is filled in directly.
    if (!record->IsLoaded()) {
        AccountsTreeView->SetEnabled(false);
        pending_ = node;
        pressed_ = pressed;
        expanding_ = node;  // the fetch fills the group; the node stays as it is
        Fetch(record->Id);
        expanding_ = nullptr;
    } else {
        Fill(pressed, *record);
    }
    // Needed for the loaded case, where no server message arrives to refresh the Save button.
    UpdateSave();
}

// Presets the source from a caller's account and loads the tree for its year. Filling first is
// fine, since changing the year keeps the groups. If no list entry has that year's id, the tree is
// left as it was.
void TAcqzFundTransferForm::SetSource(const TXarRecAcqzAccount& record)
{
    Fill(TPressed::Source, record);
    SetCurrency(record.GetCurrencyCode());
    // The list's entry of the source's year (the lists may name it with its institution).
    TStrings& items = FiscalYearBox->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (AccountFiscalYearId(items, i) == record.FiscalYearId) {
            SelectFiscalYear(i);
            return;
        }
}

void TAcqzFundTransferForm::UpdateSave()
{
    // Looks just at the two displayed account ids. Amount and fiscal years are checked on saving,
    // so that each problem gets its own message.
    SaveBtn->SetEnabled(!SourceIdEdit->GetText().empty() && !TargetIdEdit->GetText().empty());
}

void TAcqzFundTransferForm::SaveBtnClick()
{
    // An id of -1 means that no account has been chosen for that side. These checks run before
    // anything is sent, and the first one to fail ends the attempt with the window still open.
    if (sourceId_ == -1) {
        MessageDlg(TransferText("InvalidSourceID", "Source account ID is not valid."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (targetId_ == -1) {
        MessageDlg(TransferText("InvalidTargetID", "Target account ID is not valid."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const TDecimalAmount amount = EditAmount(AmountEdit);
    if (amount.Digits == 0) {
        MessageDlg(TransferText("NothingToTransfer", "You must specify an amount to be transferred."), TMsgDlgType::mtWarning,
                   mbOK);
        return;
    }
    // The years of the chosen accounts count here, not the year in the list. With a source from
    // year id 7 and, after switching the list, a target from year id 8, the transfer stops at this
    // point.
    if (sourceYear_ != targetYear_) {
        MessageDlg(GetFormMessage(this, SameFiscalYear), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    try {
        TXarAcqzFundTransferRequest request(Connection);
        request.SetTransfer(sourceId_, targetId_, CurrencyBox->GetText(), amount);
        // Set before sending so that HandleServerMessage takes the reply as the transfer's result
        // and not as an account record.
        transferring_ = true;
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        // No reply will come after an exception, so the flag is taken back; otherwise the next
        // account fetch would be read as a transfer result.
        transferring_ = false;
        AccountErrorBox(std::string("Fund Transfer:") + e.what());
    }
}

}  // namespace halvex
