/*
 * Runs the account management window: a fiscal-year list, a tree whose accounts are fetched from
 * the server when needed, and buttons that open the editor, allocation and fund transfer windows.
 * An action that needs data notes its wish in pending_, pendingButton_, openEditor_, forUpdate_ or
 * toDelete_, disables the controls and calls Fetch. The reply comes back through
 * HandleServerMessage to HandleSearch, ShowFetched and FinishLoad, which carry the wish out before
 * Fetch returns; callers such as Expanding count on that. A disabled tree also marks that a reply
 * is expected, and one that meets an enabled tree is refused.
 */
#include "client/acqz/accounts/acct_sum_form.h"

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/accounts/add_acct_form.h"
#include "client/acqz/accounts/fund_transfer_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSumUnit = "TAcqzAcctSumForm";

std::string SumText(const char* key, const char* english) { return AccountUnitText(kSumUnit, key, english); }

}  // namespace

// Builds the controls and wires their events but loads nothing: there is no connection yet, so
// years_ starts with a null one and Open replaces it. The controls stay disabled until the first
// accounts arrive.
TAcqzAcctSumForm::TAcqzAcctSumForm(TComponent* owner)
    : THalvexForm(owner), years_(std::make_unique<TFiscalYearManager>(nullptr)), tree_(nullptr)
{
    SetUniqueName("AcqzAcctSumForm");
    SetCaption("Account Management");
    FiscalYearLabel = new TLabel(this);
    FiscalYearLabel->SetName("FiscalYearLabel");
    FiscalYearLabel->SetCaption("Fiscal Year:");
    fiscalBox = new TComboBox(this);
    fiscalBox->SetName("fiscalBox");
    fiscalBox->SetStyle(TComboBoxStyle::csDropDownList);
    fiscalBox->SetMinSize(200, 0);
    fiscalBox->OnChange = [this](TObject*) { FiscalBoxChange(); };
    FiscalYearLabel->SetFocusControl(fiscalBox);
    AccountsTreeView = new TTreeView(this);
    AccountsTreeView->SetName("AccountsTreeView");
    AccountsTreeView->SetMinSize(300, 220);
    // tree_ is constructed before the tree view exists and gets it here, ahead of the events that
    // lead to fetches.
    tree_.SetView(AccountsTreeView);
    AccountsTreeView->OnExpanding = [this](TObject*, TTreeNode* node, bool& allow) { Expanding(node, allow); };
    AccountsTreeView->OnChange = [this](TObject*, TTreeNode*) { SelectionChanged(); };
    AccountsTreeView->OnDblClick = [this](TObject*) { ModifyOrViewBtnClick(false); };
    // The test lets punctuation through as well as letters and digits, so a typed + also opens the
    // editor. Space, control codes such as Return, and 127 are left to the tree.
    AccountsTreeView->OnKeyPress = [this](TObject*, char32_t& key) {
        // A letter or digit typed in the tree starts a new account under the selection.
        if (key > U' ' && key != 127) {
            // Zero marks the key as used, so the tree doesn't act on the same character too.
            key = 0;
            AddBtnClick();
        }
    };
    AddBtn = acq_controls::Button(this, "AddBtn", "Add", [this] { AddBtnClick(); });
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "&Delete", [this] { DeleteBtnClick(); });
    ModifyBtn = acq_controls::Button(this, "ModifyBtn", "&Modify", [this] { ModifyOrViewBtnClick(true); });
    ViewBtn = acq_controls::Button(this, "ViewBtn", "&View", [this] { ModifyOrViewBtnClick(false); });
    CloseBtn = acq_controls::Button(this, "CloseBtn", "&Close", [this] { CloseBtnClick(); });
    CloseBtn->SetDefault(true);
    RefreshBtn = acq_controls::Button(this, "RefreshBtn", "&Refresh", [this] { Refresh(true); });
    FundTransferBtn = acq_controls::Button(this, "FundTransferBtn", "&Fund Transfer",
                                           [this] { FundTransferBtnClick(); });
    AllocateBtn = acq_controls::Button(this, "AllocateBtn", "&Allocate", [this] { AllocateBtnClick(); });
    ExpandAllBtn = acq_controls::Button(this, "ExpandAllBtn", "&Expand All", [this] { ExpandAllBtnClick(); });
    ConfirmExit = new TMessageString(
        this, "ConfirmExit",
        "Closing the management screen will close any account screen you have open. Close anyway?");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(FiscalYearLabel);
    top.Add(fiscalBox);
    top.AddStretch();
    auto& middle = column.AddRow();
    middle.Add(AccountsTreeView, 1);
    auto& buttons = middle.AddColumn();
    for (TButton* button : {AddBtn, ModifyBtn, ViewBtn, DeleteBtn, AllocateBtn, FundTransferBtn, ExpandAllBtn,
                            RefreshBtn, CloseBtn})
        buttons.Add(button);
    buttons.AddStretch();
    SetMinSize(493, 321);
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = CanClose(); };
    // Closing destroys the window instead of hiding it, so BeforeDestruction follows, and a
    // pointer to the form must not be used after that.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    EnableControls(false);
}

TAcqzAcctSumForm::~TAcqzAcctSumForm() = default;

// The tree's events are unhooked before Clear, because removing nodes could otherwise call
// SelectionChanged or Expanding on a window that is being destroyed. Editors() returns a separate
// vector, so freeing its entries doesn't disturb the loop. The base class comes last, while the
// controls used here still exist.
void TAcqzAcctSumForm::BeforeDestruction()
{
    // The editors first: they still point into the tree's records.
    for (TAcqzAddAcctForm* editor : Editors()) TComponent::Free(editor);
    AccountsTreeView->OnChange = nullptr;
    AccountsTreeView->OnExpanding = nullptr;
    tree_.Clear();
    THalvexForm::BeforeDestruction();
}

void TAcqzAcctSumForm::RegisterWindow()
{
    RegisterAccountRecordClass();
    // The factory returns null without a connection. Otherwise Open starts the root fetch, and
    // ShowFetched makes the window visible when that fetch succeeds.
    RegisterWindowFactory("TAcqzAcctSumForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        TConnection* connection = request.Connection;
        if (!connection) return nullptr;
        auto* form = ui::Create<TAcqzAcctSumForm>(&Application());
        form->SetConnection(connection);
        form->Open();
        return form;
    });
    TAcqzFundTransferForm::RegisterWindow();
}

// Gathered afresh from the owned components at every call, so no second list has to be kept in
// step when editors open and close. An editor that is closing stays in the result until it is
// really gone.
std::vector<TAcqzAddAcctForm*> TAcqzAcctSumForm::Editors() const
{
    std::vector<TAcqzAddAcctForm*> editors;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* editor = dynamic_cast<TAcqzAddAcctForm*>(GetComponent(i))) editors.push_back(editor);
    return editors;
}

int32_t TAcqzAcctSumForm::GetFiscalYearId() const
{
    return AccountFiscalYearId(fiscalBox->GetItems(), fiscalBox->GetItemIndex());
}

std::string TAcqzAcctSumForm::GetFiscalYearText() const { return fiscalBox->GetText(); }

// The year must be chosen before FetchRoot, since Fetch reads the year from the list. With no
// fiscal years there is nothing to ask for, and the controls stay disabled.
void TAcqzAcctSumForm::Open()
{
    EnableControls(false);
    years_ = std::make_unique<TFiscalYearManager>(Connection);
    FillAccountFiscalYears(Connection, *years_, fiscalBox->GetItems());
    if (fiscalBox->GetItems().GetCount() == 0) return;
    fiscalBox->SetItemIndex(CurrentAccountFiscalYear(Connection, *years_, fiscalBox->GetItems()));
    FetchRoot();
    SetActiveControl(fiscalBox);
}

// Switching on also enables the buttons that need a selected account, so callers follow it with
// SelectionChanged, which turns those off again where no record is selected. The focus has to be
// noted before the loop, as a disabled tree can't keep it.
void TAcqzAcctSumForm::EnableControls(bool on)
{
    // A fetch disables the tree; the keys stay in it once it is back.
    if (!on && AccountsTreeView->GetEnabled() && AccountsTreeView->Focused()) treeHadFocus_ = true;
    for (TControl* control : std::initializer_list<TControl*>{AccountsTreeView, AddBtn, ModifyBtn, ViewBtn, DeleteBtn,
                                                             CloseBtn, RefreshBtn, FundTransferBtn, AllocateBtn})
        control->SetEnabled(on);
}

// The tree must be enabled first: both SelectionChanged and RefocusTree look at its enabled state
// and would otherwise leave the buttons off and the focus elsewhere.
void TAcqzAcctSumForm::SetLoadedControls()
{
    for (TControl* control : std::initializer_list<TControl*>{AccountsTreeView, AddBtn, CloseBtn, RefreshBtn,
                                                             FundTransferBtn})
        control->SetEnabled(true);
    SelectionChanged();
    RefocusTree();
}

// A window that its first load has not shown yet, or that is already released, is left alone.
void TAcqzAcctSumForm::Activate()
{
    // The window in front again when one it opened goes.
    if (GetVisible() && !IsReleased()) Show();
}

void TAcqzAcctSumForm::RefocusTree()
{
    // While the tree is still disabled the flag is kept, so a later call can give the focus back.
    if (!treeHadFocus_ || !AccountsTreeView->GetEnabled()) return;
    treeHadFocus_ = false;
    AccountsTreeView->SetFocus();
}

// A node without an account record counts as no selection. During a fetch the tree is disabled, so
// a selection change can't turn the buttons on too early.
void TAcqzAcctSumForm::SelectionChanged()
{
    const bool selected = TAccountTree::RecordOf(AccountsTreeView->GetSelected()) != nullptr;
    const bool on = selected && AccountsTreeView->GetEnabled();
    for (TButton* button : {ModifyBtn, ViewBtn, AllocateBtn, DeleteBtn}) button->SetEnabled(on);
}

// The reply is dispatched inside the try, so an exception thrown while handling it ends up in the
// same error box as a failed request. loadFailed_ tells the caller the outcome after the return.
void TAcqzAcctSumForm::Fetch(int32_t accountId, bool forUpdate)
{
    expected_ = TExpected::Search;
    ++fetches_;
    try {
        std::unique_ptr<TXarMessage> reply = FetchAccount(Connection, accountId, GetFiscalYearId(), forUpdate);
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        AccountErrorBox(SumText("exceptionRaised", "Exception %s has been raised: ") + std::string(e.what()));
        loadFailed_ = true;
    }
}

// A null pending_ means the reply belongs at the top of the tree, not under a node. Account id 0
// asks for that top level.
void TAcqzAcctSumForm::FetchRoot()
{
    pending_ = nullptr;
    EnableControls(false);
    Fetch(0, false);
}

// Clearing the tree takes its nodes with it, so pending_ and the wishes tied to it are dropped
// before the new root fetch; otherwise the root's reply could be hung under a node that is gone or
// open an editor nobody asked for now.
void TAcqzAcctSumForm::Refresh(bool clearOneExpansion)
{
    tree_.Clear();
    forUpdate_ = false;
    pending_ = nullptr;
    pendingButton_ = TPendingButton::None;
    openEditor_ = false;
    if (clearOneExpansion) allowOneExpansion_ = false;
    FetchRoot();
}

void TAcqzAcctSumForm::FiscalBoxChange() { Refresh(false); }

// The type of the reply must agree with what was asked. An add response while a search is awaited,
// or a search response during a delete or release, ends in the format error.
void TAcqzAcctSumForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* search = dynamic_cast<TXarSearchResponse*>(&pdu); search && expected_ == TExpected::Search) {
        HandleSearch(*search);
        return;
    }
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu); added && expected_ != TExpected::Search) {
        HandleAdd(*added);
        return;
    }
    AccountErrorBox(SumText("UnknownRecordFormat", "A record with invalid format was received from the server."));
}

void TAcqzAcctSumForm::HandleSearch(TXarSearchResponse& response)
{
    // Set to failed up front, so the early returns below need not do it. It is cleared once a
    // record has really been taken from the reply.
    loadFailed_ = true;
    // Requests are sent with the tree disabled, so an enabled tree means the window's state no
    // longer fits the reply, and the window gives up instead of guessing which node it is for.
    if (AccountsTreeView->GetEnabled()) {
        AccountErrorBox(SumText("WrongTreeState", "The tree view is in the wrong state. Aborting!"));
        // Open editors give their locks back on the way out.
        for (TAcqzAddAcctForm* editor : Editors()) editor->CancelAndClose();
        Release();
        return;
    }
    if (!CheckAcqSearchResponse(response)) {
        EnableControls(true);
        SelectionChanged();
        toDelete_ = nullptr;
        return;
    }
    bool otherKind = false;
    std::unique_ptr<TXarRecAcqzAccount> record = TakeAccountRecord(response, otherKind);
    if (!record) {
        AccountErrorBox(otherKind ? SumText("UnknownReturnType", "Unknown data type is returned from the server.")
                                  : SumText("AccountRecordEmpty", "The account record is empty."));
        EnableControls(true);
        SelectionChanged();
        toDelete_ = nullptr;
        return;
    }
    loadFailed_ = false;
    ShowFetched(std::move(record));
    // The check runs just for the reply to the node marked for deletion. ShowFetched returned
    // early for it, so the tree is still disabled, which HandleAdd requires for the next answer.
    if (toDelete_ && pending_ == toDelete_)
        if (TXarRecAcqzAccount* shown = TAccountTree::RecordOf(toDelete_)) DeletionCheck(*shown);
    toDelete_ = nullptr;
}

// Puts the record into the tree, then picks one way on: a root load enables the window, a deletion
// returns to HandleSearch, an allocation opens its window, and the rest goes to FinishLoad.
void TAcqzAcctSumForm::ShowFetched(std::unique_ptr<TXarRecAcqzAccount> record)
{
    TXarRecAcqzAccount* shown = tree_.Show(pending_, std::move(record), !forUpdate_);
    // An account fetched for update is marked as locked, which lets a later Modify open it without
    // a second fetch.
    if (forUpdate_ && pending_) shown->SetLocked(true);
    if (!pending_) {
        for (TControl* control : std::initializer_list<TControl*>{AccountsTreeView, AddBtn, FundTransferBtn, CloseBtn,
                                                                 RefreshBtn})
            control->SetEnabled(true);
        for (TButton* button : {ModifyBtn, ViewBtn, AllocateBtn, DeleteBtn}) button->SetEnabled(false);
        if (!GetVisible()) Show();
        // After a reload nothing is selected, so the first account is chosen and the keys have a
        // place to start from.
        if (AccountsTreeView->GetItems().GetRootCount() > 0 && !AccountsTreeView->GetSelected())
            AccountsTreeView->SetSelected(AccountsTreeView->GetItems().GetRoot(0));
        RefocusTree();
        return;
    }
    if (toDelete_ == pending_) return;  // the deletion check follows
    if (pendingButton_ == TPendingButton::Allocate) {
        // Reset before the window opens, so the next load doesn't open another allocation.
        pendingButton_ = TPendingButton::None;
        OpenAllocation(shown);
        return;
    }
    FinishLoad();
}

// openEditor_ and pendingButton_ are read and cleared before the editor opens, so one click gives
// one editor even if opening it leads to further loads.
void TAcqzAcctSumForm::FinishLoad()
{
    SetLoadedControls();
    if (openEditor_) {
        openEditor_ = false;
        TXarRecAcqzAccount* record = TAccountTree::RecordOf(pending_);
        const bool modify = pendingButton_ == TPendingButton::Modify;
        pendingButton_ = TPendingButton::None;
        if (record) OpenEditor(modify ? TAcqzAddAcctForm::kModify : TAcqzAddAcctForm::kView, record,
                               pending_->GetParent());
        return;
    }
    // An expansion that asked for this load goes on by itself.
    if (pending_ == expanding_) return;
    // SetExpanded calls Expanding, which sees the flag and lets the node open without fetching
    // again. The flag is cleared afterwards in case the node was open already and no event came.
    allowOneExpansion_ = true;
    pending_->SetExpanded(true);
    allowOneExpansion_ = false;
}

// Fetches an unloaded account's children in the middle of the tree's own expansion. expanding_
// keeps FinishLoad from expanding the same node a second time while this call is still running.
void TAcqzAcctSumForm::Expanding(TTreeNode* node, bool& allow)
{
    if (allowOneExpansion_) {
        allowOneExpansion_ = false;
        SetLoadedControls();
        return;
    }
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record || record->IsLoaded()) return;
    EnableControls(false);
    pending_ = node;
    forUpdate_ = false;
    expanding_ = node;
    Fetch(record->Id, false);
    expanding_ = nullptr;
    // The record is looked up again, since showing the reply may have replaced it. If the fetch
    // failed, allow becomes false and the node stays closed, so the user can try again.
    allow = !loadFailed_ && TAccountTree::RecordOf(node) && TAccountTree::RecordOf(node)->IsLoaded();
}

// Expanding comes before counting: it fetches the missing children through Expanding, so the loop
// already sees them and one call opens the whole branch, level by level.
void TAcqzAcctSumForm::ExpandNode(TTreeNode* node)
{
    if (!node || TAccountTree::IsPlaceholder(node)) return;
    if (node->HasChildren()) node->SetExpanded(true);
    for (int i = 0; i < node->GetCount(); ++i) ExpandNode(node->GetItem(i));
}

void TAcqzAcctSumForm::ExpandAllBtnClick()
{
    TTreeNodes& nodes = AccountsTreeView->GetItems();
    for (int i = 0; i < nodes.GetRootCount(); ++i) ExpandNode(nodes.GetRoot(i));
}

// The selected node becomes the parent. With nothing selected the parent is null, which
// AddAccountNode treats as the top level.
void TAcqzAcctSumForm::AddBtnClick()
{
    auto* editor = ui::Create<TAcqzAddAcctForm>(this);
    editor->SetConnection(Connection);
    editor->SetFiscalYearId(GetFiscalYearId());
    editor->SetParentNode(AccountsTreeView->GetSelected());
    editor->Open(TAcqzAddAcctForm::kAdd);
}

// The editor works on the tree's own record, so the tree must not be cleared while the editor
// still uses it.
void TAcqzAcctSumForm::OpenEditor(int mode, TXarRecAcqzAccount* record, TTreeNode* parent)
{
    if (mode == TAcqzAddAcctForm::kModify) record->SetLocked(true);
    auto* editor = ui::Create<TAcqzAddAcctForm>(this);
    editor->SetConnection(Connection);
    editor->SetRecord(record);
    editor->SetParentNode(parent);
    editor->Open(mode);
}

void TAcqzAcctSumForm::ModifyOrViewBtnClick(bool modify)
{
    TTreeNode* node = AccountsTreeView->GetSelected();
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record) return;
    pending_ = node;
    // Modify needs a locked record, so a loaded but unlocked account is fetched again; View is
    // content with a loaded one. A loaded account that is already locked opens directly in both
    // cases.
    if ((modify && !record->IsLocked()) || !record->IsLoaded()) {
        EnableControls(false);
        openEditor_ = true;
        pendingButton_ = modify ? TPendingButton::Modify : TPendingButton::View;
        forUpdate_ = modify;
        Fetch(record->Id, modify);
        // The reply has been handled by now, so the flag goes back and the next plain load isn't
        // marked as locked. After a failure openEditor_ is dropped too, or a later load would open
        // this editor.
        forUpdate_ = false;
        if (loadFailed_) openEditor_ = false;
        return;
    }
    OpenEditor(modify ? TAcqzAddAcctForm::kModify : TAcqzAddAcctForm::kView, record, node->GetParent());
}

// The account is fetched for update first, so the checks see the server's present figures.
// DeletionCheck runs inside the Fetch call and may remove the node, so node and record must not be
// used after it. The refresh at the end rebuilds the tree whatever the outcome, also when the
// server refuses the deletion.
void TAcqzAcctSumForm::DeleteBtnClick()
{
    TTreeNode* node = AccountsTreeView->GetSelected();
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record) return;
    toDelete_ = pending_ = node;
    pendingParent_ = node->GetParent();
    forUpdate_ = true;
    EnableControls(false);
    Fetch(record->Id, true);
    forUpdate_ = false;
    if (Connection) Connection->GetAcquisitionsParameters().RequestAccounts();
    Refresh(false);
}

// Tests children, then encumbrances, then expenditures, and asks the user when none stands in the
// way. A request goes out in every case: delete if confirmed, otherwise a release, because the
// fetch took the account for update.
void TAcqzAcctSumForm::DeletionCheck(TXarRecAcqzAccount& record)
{
    bool confirmed = false;
    // A lone placeholder is not a real child. The record's own child count covers that case: with
    // 2 children not yet shown as nodes, the deletion is still refused.
    const bool childNodes = record.Node() && record.Node()->GetCount() > 0 &&
                            !TAccountTree::IsPlaceholder(record.Node()->GetItem(0));
    if (childNodes || record.GetChildCount() > 0)
        AccountInformationBox(SumText("AccountHasChild", "Cannot delete the account: The account has children accounts. "
                                                      "You must first delete the children accounts."));
    else if (!(record.GetEncumbrance() == TDecimalAmount{}))
        AccountInformationBox(SumText("AccountEncumbered", "Cannot delete the account: The account has encumberances!"));
    else if (!(record.GetExpenditure() == TDecimalAmount{}))
        AccountInformationBox(SumText("AccountExpended", "Cannot delete the account: The account has expenditures!"));
    else
        confirmed = MessageDlg(SumText("ConfirmDelete", "Do you really want to delete the account?"),
                               TMsgDlgType::mtWarning, mbYesNo) == mrYes;
    // HandleAdd accepts the answer only while the tree is disabled.
    EnableControls(false);
    TXarAcqzModifyAccountRequest request(Connection);
    request.SetAccountId(record.Id);
    request.SetAccountNumber(record.Number);
    request.SetFiscalYearId(record.FiscalYearId);
    request.SetParentId(record.ParentId);
    if (confirmed) {
        request.SetAction(kAccountDelete);
        expected_ = TExpected::Delete;
        TTreeNode* node = record.Node();
        if (pending_ == node) pending_ = nullptr;
        toDelete_ = nullptr;
        // Comes after the request has been filled, since the record's fields may go with the node.
        // pending_ and toDelete_ are cleared first so that they don't point at a removed node.
        tree_.RemoveNode(node);
    } else {
        request.SetAction(kAccountRelease);
        expected_ = TExpected::Release;
        record.SetLocked(false);
    }
    try {
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        AccountErrorBox(SumText("Error", "Error: ") + std::string(e.what()));
    }
    expected_ = TExpected::Search;
}

// Answers a delete or a release; a message confirms just the delete. A refusal shows the server's
// text and leaves the controls as they are, and the refresh in DeleteBtnClick then brings them
// back.
void TAcqzAcctSumForm::HandleAdd(TXarAddResponse& response)
{
    if (AccountsTreeView->GetEnabled()) {
        AccountErrorBox(SumText("WrongTreeState", "The tree view is in the wrong state. Aborting!"));
        return;
    }
    if (!response.Succeeded()) {
        AccountErrorBox(response.GetDiagnosticText());
        return;
    }
    if (expected_ == TExpected::Delete) AccountInformationBox(SumText("NotifyDelete", "The account has been deleted."));
    toDelete_ = nullptr;
    EnableControls(true);
    SelectionChanged();
}

// An unloaded account is fetched first, without a lock, and ShowFetched opens the allocation
// window when the record is there.
void TAcqzAcctSumForm::AllocateBtnClick()
{
    TTreeNode* node = AccountsTreeView->GetSelected();
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(node);
    if (!record) return;
    if (record->IsLoaded()) {
        OpenAllocation(record);
        return;
    }
    EnableControls(false);
    pending_ = node;
    pendingButton_ = TPendingButton::Allocate;
    forUpdate_ = false;
    Fetch(record->Id, false);
}

// This window stays disabled while the allocation window is open, so the selection can't move to
// another account meanwhile. The second callback restores it; there EnableControls must precede
// SelectionChanged and RefocusTree, which both depend on an enabled tree.
void TAcqzAcctSumForm::OpenAllocation(TXarRecAcqzAccount* record)
{
    EnableControls(false);
    auto* allocation = ui::Create<TAcqzAccountAllocationForm>(this);
    allocation->SetConnection(Connection);
    allocation->SetAccount(record, [this](const TDecimalAmount& amount) { AllocationDone(amount); },
                           [this] {
                               treeHadFocus_ = true;
                               Activate();
                               EnableControls(true);
                               SelectionChanged();
                               RefocusTree();
                           });
    allocation->Show();
}

// Takes the account from the current selection, which OpenAllocation has kept in place by
// disabling the tree.
void TAcqzAcctSumForm::AllocationDone(const TDecimalAmount& amount)
{
    TXarRecAcqzAccount* record = TAccountTree::RecordOf(AccountsTreeView->GetSelected());
    if (!record) return;
    AddAllocation(*record, amount);
}

void TAcqzAcctSumForm::FundTransferBtnClick()
{
    auto* transfer = ui::Create<TAcqzFundTransferForm>(this);
    transfer->SetConnection(Connection);
    transfer->SetOnClosed([this] {
        treeHadFocus_ = true;
        Activate();
        EnableControls(true);
        SelectionChanged();
        RefocusTree();
    });
    transfer->Open();
    // Hands over a position in the list, not a year id, so both windows must hold the fiscal years
    // in the same order.
    transfer->SelectFiscalYear(fiscalBox->GetItemIndex());
}

// treeHadFocus_ is set before the possible refresh, so that the root load puts the keys back into
// the tree when it ends. SelectionChanged comes last, as EnableControls turned on every button it
// lists.
void TAcqzAcctSumForm::AccountWindowClosed(bool refresh)
{
    treeHadFocus_ = true;
    Activate();
    EnableControls(true);
    if (refresh) Refresh(false);
    SelectionChanged();
    if (Connection) Connection->GetAcquisitionsParameters().RequestAccounts();
}

// Without a parent the account goes to the top level. Under a loaded parent its node is added at
// once. Under an unloaded one a placeholder is enough: ExpandNode opens the parent, and the fetch
// this causes brings the new account along with its siblings.
void TAcqzAcctSumForm::AddAccountNode(TTreeNode* parent, std::unique_ptr<TXarRecAcqzAccount> record)
{
    TXarRecAcqzAccount* parentRecord = parent ? TAccountTree::RecordOf(parent) : tree_.Root();
    // The child entry must be taken from the record before the record is moved into the tree.
    if (parentRecord) parentRecord->AddChild(record->AsChild());
    if (!parent) {
        tree_.AddNode(nullptr, std::move(record));
        return;
    }
    if (parentRecord && parentRecord->IsLoaded()) {
        tree_.AddNode(parent, std::move(record));
        // The parent's children are already here, so its expansion needs no fetch.
        allowOneExpansion_ = true;
    } else if (parent->GetCount() == 0) {
        AccountsTreeView->GetItems().AddChild(parent, kAccountPlaceholder);
    }
    ExpandNode(parent);
    allowOneExpansion_ = false;
}

void TAcqzAcctSumForm::RenameAccountNode(TTreeNode* node, const std::string& name)
{
    if (node) node->SetText(name);
}

// Asks for the connection's account list again before closing, so it is requested even if the user
// then decides to keep the window open.
void TAcqzAcctSumForm::CloseBtnClick()
{
    if (Connection) Connection->GetAcquisitionsParameters().RequestAccounts();
    Close();
}

// Without open editors the window closes unasked. Otherwise No and Cancel both keep it open, and
// Yes closes the editors before the window goes, since they use its records.
bool TAcqzAcctSumForm::CanClose()
{
    const std::vector<TAcqzAddAcctForm*> editors = Editors();
    if (editors.empty()) return true;
    if (MessageDlg(GetFormMessage(this, ConfirmExit), TMsgDlgType::mtConfirmation, mbYesNoCancel) != mrYes)
        return false;
    // Each editor goes through its Cancel, which gives a fetched account back.
    for (TAcqzAddAcctForm* editor : editors) editor->CancelAndClose();
    return true;
}

}  // namespace halvex
