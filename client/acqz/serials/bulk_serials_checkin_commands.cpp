// The commands of "Bulk Serials Check-in - QEL" that change issues and
// copies on the server: issues added, predicted, edited, deleted and
// annotated, copies checked in (with barcodes and an invoice), returned to
// expected, distributed, and marked or unmarked for binding. Each goes out
// as one request on the window's connection; the reply refreshes the window.
#include <algorithm>
#include <memory>

#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/serials/bulk_serials_distribute_form.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/acqz/serials/issue_notes_forms.h"
#include "client/acqz/serials/serials_issue_editors.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/acqz/shipments/bulk_distribution.h"
#include "client/acqz/shipments/qel_claims_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// A successful check-in reply with this condition makes HandleReply ask a Yes/No question; another
// condition is shown as a plain warning. The number also appears in the message key
// Diagnostic17007 used there, and the two have to agree.
constexpr int kBulkReadyForBindingCondition = 17007;

// Gives the record that a tree row carries, or null for a null node or a row without data, so
// callers test the result before they use it. std::any_cast wants the exact stored type: a row
// that holds a shared_ptr to another interface, even a related one, throws std::bad_any_cast. A
// tree therefore has to be read with the interface its rows were filled with.
template <class TEntry>
std::shared_ptr<TEntry> BulkEntryOf(ui::TVirtualNode* node)
{
    return node && node->Data.has_value() ? std::any_cast<std::shared_ptr<TEntry>>(node->Data) : nullptr;
}

}  // namespace

void TBulkSerialsCheckinForm::BuildCommands()
{
    // Delete takes every highlighted issue.
    ExpectedIssuesTree->SetMultiSelect(true);
    // Makes a menu item owned by the form. With a parent it is added there at once; with nullptr
    // the caller adds it to the popup itself. An empty run leaves OnClick unset, as for the
    // separators and the item that just opens the Serials Issue submenu.
    const auto item = [this](ui::TMenuItem* parent, const char* name, const char* caption, std::function<void()> run) {
        auto* made = new ui::TMenuItem(this);
        made->SetName(name);
        made->SetCaption(caption);
        if (run) made->OnClick = [run](ui::TObject*) { run(); };
        if (parent) parent->Add(made);
        return made;
    };
    BulkSerialsCheckinPopup = new ui::TPopupMenu(this);
    BulkSerialsCheckinPopup->SetName("BulkSerialsCheckinPopup");
    ui::AddWhatsThisItem(*BulkSerialsCheckinPopup, this, "WhatsThisMenuItem");
    BulkSerialsCheckinPopup->GetItems()->Add(item(nullptr, "BulkSerialsPopupLine1", "-", nullptr));
    BibRecordMenuItem = item(nullptr, "BibRecordMenuItem", "Bib Record", [this] { BibRecordMenuItemClick(); });
    BulkSerialsCheckinPopup->GetItems()->Add(BibRecordMenuItem);
    SerialsIssueMenuItem = item(nullptr, "SerialsIssueMenuItem", "Serials Issue", nullptr);
    BulkSerialsCheckinPopup->GetItems()->Add(SerialsIssueMenuItem);
    AddRegularPopupMenuItem =
        item(SerialsIssueMenuItem, "AddRegularPopupMenuItem", "Add Regular", [this] { AddRegularIssueActionExecute(); });
    AddSpecialPopUpMenuItem =
        item(SerialsIssueMenuItem, "AddSpecialPopUpMenuItem", "Add Special", [this] { AddSpecialPopUpMenuItemClick(); });
    item(SerialsIssueMenuItem, "SerialsIssueLine1", "-", nullptr);
    EditIssuePopupMenuItem =
        item(SerialsIssueMenuItem, "EditIssuePopupMenuItem", "Edit", [this] { EditIssuePopupMenuItemClick(); });
    item(SerialsIssueMenuItem, "SerialsIssueLine2", "-", nullptr);
    DeletePopupMenuItem = item(SerialsIssueMenuItem, "DeletePopupMenuItem", "Delete", [this] { DeletePopupMenuItemClick(); });
    IssueNoteMenuItem = item(nullptr, "IssueNoteMenuItem", "Issue Note", [this] { IssueNoteActionExecute(); });
    BulkSerialsCheckinPopup->GetItems()->Add(IssueNoteMenuItem);
    // The items are set each time the menu opens, because ticks and highlights change in between.
    // Issue Note needs exactly one highlighted row on the Expected page but accepts several on the
    // Received page, where IssueNoteActionExecute takes the first. On another page both conditions
    // fail and the item is disabled.
    BulkSerialsCheckinPopup->OnPopup = [this](ui::TObject*) {
        UpdateActions();
        ui::TTabSheet* shown = BulkCheckinPageControl->GetActivePage();
        ui::TStringTree* issues = shown == ReceivedPage ? ReceivedIssuesTree : ExpectedIssuesTree;
        IssueNoteMenuItem->SetEnabled((shown == ExpectedPage && issues->GetSelectedNodes().size() == 1) ||
                                      (shown == ReceivedPage && !issues->GetSelectedNodes().empty()));
    };
    // One menu serves all five trees, so a command can be picked over a tree it does not work on.
    // That is why the edit, delete and note commands look at the active page themselves.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{OrdersTree, ExpectedIssuesTree, DistributionTree,
                                                                       ReceivedIssuesTree, CopiesTree})
        control->SetPopupMenu(BulkSerialsCheckinPopup);
}

void TBulkSerialsCheckinForm::ShowMessage(TMessageString* message, ui::TMsgDlgType type)
{
    ShowFormMessage(this, message, type, ui::mbOK);
}

// --- sending -------------------------------------------------------------------

void TBulkSerialsCheckinForm::SendRequest(TXarPDU& request)
{
    // Sends one request and waits for the answer; HandleReply has already run when this returns.
    // Callers get no result back, so whatever the reply handling needs, such as invoiceVendor_ or
    // purchaseOrderId_, has to be in the members before the call. Without a connection nothing is
    // sent or shown.
    TConnection* connection = GetConnection();
    if (!connection) return;
    std::unique_ptr<TXarMessage> reply;
    // The window takes no input while the request is out, so a second command cannot be started
    // from it before the first is answered. Both the catch block and the normal path enable it
    // again before a dialog or a refresh follows.
    SetEnabled(false);
    try {
        reply = connection->SendRequest(request);
    } catch (const std::exception& e) {
        SetEnabled(true);
        // Shown, so a failed change is not taken for a made one.
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    SetEnabled(true);
    HandleReply(reply.get());
}

void TBulkSerialsCheckinForm::HandleReply(TXarMessage* reply)
{
    // A null reply makes both casts give null and ends quietly at the check further down. A
    // refused change returns before the refresh, so the page stays as it was.
    if (auto* added = dynamic_cast<TXarAddResponse*>(reply)) {
        if (!added->Succeeded()) {
            ui::MessageDlg(added->HasDiagnostic() ? added->GetDiagnosticText()
                                                  : std::string("No diagnostic exists for this Add Response."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        // A successful reply can carry a diagnostic too; it is shown as a warning and the refresh
        // still follows.
        if (added->HasDiagnostic()) ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
        // The selections have to be saved before the refresh reads the page again. The refresh is
        // forced just when the Received page is showing.
        SaveSelections();
        RefreshPage(BulkCheckinPageControl->GetActivePage() == ReceivedPage);
        return;
    }
    if (auto* checked = dynamic_cast<TXarSerialsCheckinResponse*>(reply)) {
        if (!checked->Succeeded()) {
            if (checked->HasDiagnostic())
                ui::MessageDlg(checked->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        // The user's answer is kept until the end. Opening the Binding page right here would be
        // undone by the switch to the Received page below.
        bool loadBinding = false;
        if (checked->HasDiagnostic()) {
            if (checked->GetDiagnosticCondition() == kBulkReadyForBindingCondition)
                loadBinding = ui::MessageDlg(GetDiagnosticMessage("Diagnostic17007"), ui::TMsgDlgType::mtWarning,
                                             ui::mbYesNo) == ui::mrYes;
            else
                ui::MessageDlg(checked->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
        }
        SaveSelections();
        // One refresh runs before the page switch and one after it, so the Received page is read
        // while it is the active one. The receipts below take receivedCopies_ as it stands after
        // both.
        RefreshPage(false);
        BulkCheckinPageControl->SetActivePage(ReceivedPage);
        RefreshPage(false);
        const bool slips = PrintSlipsCheckBox->GetChecked();
        // At the first check-in with slips the manager is made from receivedCopies_ and
        // justReceived_, so this has to follow the refreshes, and CheckinButtonClick must have
        // filled justReceived_ before. Later check-ins find the manager in place and ask for a
        // template just while none is named.
        if (slips) {
            if (receipts_ && receipts_->GetTemplateName().empty()) receipts_->ChooseTemplate();
            else if (!receipts_)
                receipts_ = std::make_unique<TBulkSerialsReceiptManager>(receivedCopies_, justReceived_, GetConnection());
        }
        // invoiceVendor_ was set before the request went out, so the refreshes above cannot change
        // it. With -1 there is no single vendor, and a message takes the place of the invoice.
        if (CreateInvoicesCheckBox->GetChecked()) {
            if (invoiceVendor_ == -1) ShowMessage(DifferentVendorsSelected, ui::TMsgDlgType::mtError);
            else CreateInvoice();
        }
        if (slips) PrintCopies(receivedCopies_, false);
        if (loadBinding) BulkCheckinPageControl->SetActivePage(BindingPage);
        // An emptied Distribution tree: the next issues come without a question.
        if (DistributionTree->GetRootNodeCount() == 0) PredictForTickedOrders(true);
        return;
    }
    if (!reply) return;
    ui::MessageDlg("Serials Check-In: internal error.  A " + reply->ClassName() +
                       " PDU was received.  Please report this error.",
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

// --- order lines ---------------------------------------------------------------

std::vector<int32_t> TBulkSerialsCheckinForm::CollectTickedOrderLineIds(bool onlyPredictable) const
{
    // Collects the ids in the order of the tree. With onlyPredictable a line is left out when no
    // issues remain or when the remaining count equals the expected count: 10 remaining with 10
    // expected is skipped, 10 with 4 is kept, 0 is skipped.
    std::vector<int32_t> ids;
    for (ui::TVirtualNode* node = OrdersTree->GetFirst(); node; node = OrdersTree->GetNext(node)) {
        const auto order = BulkEntryOf<IBulkSerialsOrderRecord>(node);
        if (!order || !order->GetSelected()) continue;
        if (onlyPredictable &&
            (order->GetIssuesRemaining() <= 0 || order->GetIssuesRemaining() == order->GetExpectedIssueCount()))
            continue;
        ids.push_back(order->GetOrderLineId());
    }
    return ids;
}

bool TBulkSerialsCheckinForm::CanAddIssues() const
{
    // True as well before the orders are loaded and while no order is ticked. A single ticked line
    // without remaining issues refuses the whole choice: with lines at 10 and 0 both ticked,
    // regular issues stay blocked until the second is unticked.
    if (!ordersRecord_) return true;
    for (const auto& order : ordersRecord_->GetOrders())
        if (order->GetSelected() && order->GetIssuesRemaining() <= 0) return false;
    return true;
}

void TBulkSerialsCheckinForm::UpdateActions()
{
    // Next and Add Regular follow one rule, which their handlers check again, so a button left
    // enabled from an earlier state does not get past it. Add Special is not bound by the
    // remaining count and is left alone.
    const bool enabled = CanAddIssues();
    NextButton->SetEnabled(enabled);
    AddRegularPopupMenuItem->SetEnabled(enabled);
    ClaimsButton->SetEnabled(static_cast<bool>(GetBulkSerialsClaimsWindow()));
}

void TBulkSerialsCheckinForm::ClaimButtonClick()
{
    // The claims window is a callable that can be empty. UpdateActions disables the button in that
    // case; the test here covers a click made before the button was updated.
    const TBulkSerialsClaimsWindow& claimsWindow = GetBulkSerialsClaimsWindow();
    if (!claimsWindow) return;
    if (!claimSearch_) claimSearch_ = std::make_unique<TBulkSerialsClaimSearchManager>(GetConnection());
    std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>> issues;
    // Claims go by the highlighted rows of the tree. The tick, which the issue record reports
    // through its own GetSelected, is what DistributeButtonClick uses.
    for (ui::TVirtualNode* node = ExpectedIssuesTree->GetFirst(); node; node = ExpectedIssuesTree->GetNext(node))
        if (ExpectedIssuesTree->GetSelected(node))
            if (const auto issue = BulkEntryOf<IBulkSerialsExpectedIssuesInterface>(node))
                issues.push_back(TBulkSerialsIssueHoldingsIDRecordFactory::CreateIssueHoldingsId(
                    issue->GetIssueId(), issue->GetHoldingsId()));
    if (issues.empty()) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    // When the search reports failure, the claims window is not opened. The search manager is made
    // at the first claim and kept for later ones.
    if (!claimSearch_->SearchIssueClaims(issues)) return;
    claimsWindow(this, GetConnection(), issues, claimSearch_->GetClaims());
}

void TBulkSerialsCheckinForm::BibRecordMenuItemClick()
{
    TConnection* connection = GetConnection();
    if (!connection || key_.empty()) return;
    try {
        // The window's key is searched as a term in the connection's default database. An
        // exception on the way is shown as a message and does not leave the click handler.
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                            connection->GetDefaultDatabase(), 5, kUseBulkSerialsKey, key_);
        TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TBulkSerialsCheckinForm::PredictForTickedOrders(bool silent)
{
    // Silent is the follow-up to a check-in that emptied the Distribution tree: it takes just the
    // predictable lines and says nothing if none is left. From the Next button each ticked line
    // goes in, and an empty choice is reported. The add-response branch of HandleReply does not
    // predict again, so a reply of that kind ends the chain.
    const std::vector<int32_t> ids = CollectTickedOrderLineIds(silent);
    if (ids.empty()) {
        if (!silent) ShowMessage(SelectOrder, ui::TMsgDlgType::mtError);
        return;
    }
    TXarBulkSerialsPredictAndAddIssueRequest request(GetConnection());
    for (int32_t id : ids) request.AddId(id);
    SendRequest(request);
}

void TBulkSerialsCheckinForm::NextActionExecute()
{
    if (!CanAddIssues()) return;
    PredictForTickedOrders(false);
}

int32_t TBulkSerialsCheckinForm::GetInvoiceVendor() const
{
    // The result -1 covers three cases alike: no order record, no ticked order, and ticked orders
    // of different vendors. Two orders of vendor 140 give 140; vendors 140 and 141 give -1 as soon
    // as the second is seen.
    int32_t vendor = -1;
    if (!ordersRecord_) return vendor;
    for (const auto& order : ordersRecord_->GetOrders()) {
        if (!order->GetSelected()) continue;
        if (vendor != -1 && vendor != order->GetVendorId()) return -1;
        vendor = order->GetVendorId();
    }
    return vendor;
}

void TBulkSerialsCheckinForm::CreateInvoice()
{
    // The purchase order was kept by CheckinButtonClick from the first ticked line. An empty id or
    // a line of -1 means there is none, and the user is asked for one.
    if (!purchaseOrderId_.empty() && purchaseOrderLine_ != -1) {
        // Owned by this form and opened with Show, so it stays open after this method returns. A
        // local smart pointer, as used for the modal editors, would destroy it at once.
        auto* invoice = new TAcqzInvoiceRequestForm(this);
        invoice->SetCaption(GetFormMessage(invoice, invoice->AddIssueInvoice));
        invoice->Mode = TAcqzInvoiceRequestForm::kAdd;
        invoice->ByIssue = true;
        invoice->SetDefaultVendor(invoiceVendor_);
        invoice->SetConnection(GetConnection());
        invoice->PrepareLayout();
        invoice->RequestInvoicesForPO(purchaseOrderId_, purchaseOrderLine_);
        invoice->Show();
        if (invoice->InvoiceIDEdit->CanFocus()) invoice->InvoiceIDEdit->SetFocus();
    } else {
        ShowMessage(SelectPO, ui::TMsgDlgType::mtError);
    }
    // Cleared on both paths, so a later check-in without a ticked order cannot pick up the
    // purchase order of an earlier one.
    purchaseOrderId_.clear();
    purchaseOrderLine_ = -1;
}

// --- issues --------------------------------------------------------------------

void TBulkSerialsCheckinForm::AddIssue(bool special)
{
    const std::vector<int32_t> ids = CollectTickedOrderLineIds(false);
    if (ids.empty()) {
        ShowMessage(SelectOrder, ui::TMsgDlgType::mtError);
        return;
    }
    // The request is filled step by step and goes out at the very end. A cancelled editor, or a
    // pattern the regular editor cannot be set up for, returns before that and the server learns
    // nothing. One text and one date go out for all the ticked order lines together.
    TXarBulkSerialsAddIssueRequest request(GetConnection());
    for (int32_t id : ids) request.AddId(id);
    if (special) {
        auto editor = std::make_unique<TSerialsEditSpecialIssueForm>(this);
        editor->SetConnection(GetConnection());
        editor->SetupForAdd();
        if (editor->ShowModal() != ui::mrOk) return;
        request.SetIssueText(editor->GetText());
        request.SetExpectedDate(editor->GetExpectedDate());
        request.SetSpecial(true);
    } else {
        // There is no issue yet whose linking number could pick the pattern, so -1 is passed.
        // Editing and printing pass the link of the issue or copy.
        const std::unique_ptr<TMARCTag> pattern = GetPatternTag(-1);
        auto editor = std::make_unique<TSerialsEditRegularIssueForm>(this);
        editor->SetConnection(GetConnection());
        if (!editor->SetupForPattern(pattern.get(), record_ ? record_->GetLanguage() : std::string())) return;
        if (editor->ShowModal() != ui::mrOk) return;
        request.SetIssueText(editor->BuildIssueText(editor->GetPatternField()));
        request.SetExpectedDate(editor->GetExpectedDate());
        request.SetSpecial(false);
    }
    SendRequest(request);
}

void TBulkSerialsCheckinForm::AddRegularIssueActionExecute()
{
    if (CanAddIssues()) AddIssue(false);
}

void TBulkSerialsCheckinForm::AddSpecialPopUpMenuItemClick() { AddIssue(true); }

IBulkSerialsExpectedIssuesPtr TBulkSerialsCheckinForm::OneHighlightedIssue()
{
    // Gives null unless exactly one row is highlighted. The message is left out for an empty tree,
    // where the user has nothing to pick. Callers just return on null, since the message has been
    // shown here.
    const std::vector<ui::TVirtualNode*> rows = ExpectedIssuesTree->GetSelectedNodes();
    if (rows.size() != 1) {
        if (ExpectedIssuesTree->GetRootNodeCount() > 0) ShowMessage(SelectIssue, ui::TMsgDlgType::mtError);
        return nullptr;
    }
    return BulkEntryOf<IBulkSerialsExpectedIssuesInterface>(rows.front());
}

void TBulkSerialsCheckinForm::EditIssuePopupMenuItemClick()
{
    if (BulkCheckinPageControl->GetActivePage() != ExpectedPage) return;
    const IBulkSerialsExpectedIssuesPtr issue = OneHighlightedIssue();
    if (!issue) return;
    TXarBulkSerialsIssueToModify change;
    change.SetIssueId(issue->GetIssueId());
    // Text changes and note changes travel in the same kind of record. False marks this one as a
    // change of the issue; IssueNoteActionExecute sets true.
    change.SetNoteChange(false);
    TXarBulkSerialsModifyIssuesRequest request(GetConnection());
    // A special issue is edited as text and needs no pattern, so this branch sends its change and
    // returns before a pattern is looked up.
    if (issue->IsSpecial()) {
        auto editor = std::make_unique<TSerialsEditSpecialIssueForm>(this);
        editor->SetConnection(GetConnection());
        editor->SetupForText(issue->GetIssueData());
        if (editor->ShowModal() != ui::mrOk) return;
        change.SetIssueText(editor->GetText());
        request.AddIssue(change);
        SendRequest(request);
        return;
    }
    // The number of issues of the first ticked order line, in the order of the record: ticked
    // lines with 3 and 7 issues give 3. It stays -1 when none is ticked or the orders are not
    // loaded.
    int firstTickedCount = -1;
    if (ordersRecord_)
        for (const auto& order : ordersRecord_->GetOrders())
            if (order->GetSelected()) {
                firstTickedCount = static_cast<int>(order->GetIssues().size());
                break;
            }
    // The pattern is looked up by the issue's own linking number, because a title can have several
    // patterns and the issue's text belongs to one of them.
    const std::unique_ptr<TMARCTag> pattern = GetPatternTag(issue->GetLinkingNumber());
    auto editor = std::make_unique<TSerialsEditRegularIssueForm>(this);
    editor->SetConnection(GetConnection());
    if (!editor->SetupForPatternIssue(pattern.get(), record_ ? record_->GetLanguage() : std::string(), firstTickedCount,
                                      issue->GetExpectedIssueCount(), true, issue->GetIssueData()))
        return;
    if (editor->ShowModal() != ui::mrOk) return;
    change.SetIssueText(editor->BuildIssueText(editor->GetPatternField()));
    // A negative count from the editor is not passed on and leaves the field of the change unset;
    // 0 counts as a value and is sent.
    if (editor->ExpectedIssueCount() >= 0) change.SetExpectedCount(editor->ExpectedIssueCount());
    request.AddIssue(change);
    SendRequest(request);
    RefreshPage(true);
}

void TBulkSerialsCheckinForm::DeletePopupMenuItemClick()
{
    if (BulkCheckinPageControl->GetActivePage() != ExpectedPage) {
        ShowMessage(DeleteExpectedIssuesMessage, ui::TMsgDlgType::mtInformation);
        return;
    }
    const std::vector<ui::TVirtualNode*> rows = ExpectedIssuesTree->GetSelectedNodes();
    if (rows.empty()) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    TXarSerialsDeleteIssuesRequest request(GetConnection());
    // All highlighted issues go out in one request, so there is one reply and one refresh for the
    // lot. A row without a record is passed over.
    for (ui::TVirtualNode* node : rows)
        if (const auto issue = BulkEntryOf<IBulkSerialsExpectedIssuesInterface>(node)) request.AddIssueId(issue->GetIssueId());
    SendRequest(request);
}

void TBulkSerialsCheckinForm::IssueNoteActionExecute()
{
    ui::TTabSheet* shown = BulkCheckinPageControl->GetActivePage();
    int32_t issueId = 0;
    std::string data, note;
    if (shown == ExpectedPage) {
        const IBulkSerialsExpectedIssuesPtr issue = OneHighlightedIssue();
        if (!issue) return;
        issueId = issue->GetIssueId();
        data = issue->GetIssueData();
        note = issue->GetNote();
    } else if (shown == ReceivedPage) {
        const std::vector<ui::TVirtualNode*> rows = ReceivedIssuesTree->GetSelectedNodes();
        // With several rows highlighted the note goes to the first of them. The Expected page
        // insists on a single row through OneHighlightedIssue.
        const auto issue = rows.empty() ? nullptr : BulkEntryOf<IBulkSerialsReceivedIssuesInterface>(rows.front());
        if (!issue) return;
        issueId = issue->GetIssueId();
        data = issue->GetIssueData();
        note = issue->GetNote();
    } else {
        return;
    }
    // An issue without text or with an id of 0 or below cannot be annotated, and the command ends
    // before the editor opens.
    if (data.empty() || issueId <= 0) return;
    auto editor = std::make_unique<TEditIssueNotesForm>(&ui::Application());
    editor->SetConnection(GetConnection());
    editor->SetNote(note);
    // An empty note opens the editor for a new note, other text opens it for changing the present
    // one.
    editor->SetMode(note.empty() ? TEditIssueNotesForm::nmNew : TEditIssueNotesForm::nmExisting);
    if (editor->ShowModal() != ui::mrOk) return;
    TXarBulkSerialsIssueToModify change;
    change.SetIssueId(issueId);
    // The issue's present text is sent along unchanged; the flag set below says that the note is
    // what changes.
    change.SetIssueText(data);
    change.SetNote(editor->GetNote());
    change.SetNoteChange(true);
    TXarBulkSerialsModifyIssuesRequest request(GetConnection());
    request.AddIssue(change);
    SendRequest(request);
    RefreshPage(true);
}

// --- copies --------------------------------------------------------------------

void TBulkSerialsCheckinForm::CheckinButtonClick()
{
    std::vector<std::shared_ptr<IBulkSerialsOrderRecord>> ticked;
    for (ui::TVirtualNode* node = OrdersTree->GetFirst(); node; node = OrdersTree->GetNext(node))
        if (const auto order = BulkEntryOf<IBulkSerialsOrderRecord>(node); order && order->GetSelected())
            ticked.push_back(order);
    // An invoice belongs to one purchase order line, so exactly one order has to be ticked for it.
    // Without an invoice the number of ticked orders does not matter, not even none. The refusal
    // comes before the kept purchase order and justReceived_ are touched.
    const bool invoice = CreateInvoicesCheckBox->GetChecked();
    if (invoice && ticked.size() != 1) {
        ShowMessage(OnePO, ui::TMsgDlgType::mtInformation);
        return;
    }
    // Kept in members because the invoice is made later, in CreateInvoice, once the server has
    // accepted the check-in.
    if (!ticked.empty()) {
        purchaseOrderId_ = ticked.front()->GetPurchaseOrderId();
        purchaseOrderLine_ = ticked.front()->GetPurchaseOrderLineId();
    }
    justReceived_.clear();
    TXarSerialsCheckinIssuesRequest request(GetConnection());
    // The first ticked copy sets the linking number for the whole request. With links 1, 1 and 2
    // the walk stops at the third copy and nothing is sent. Unticked copies are not compared, so
    // other patterns may be listed in the tree as long as they are not ticked.
    bool taken = false, mismatch = false;
    int32_t link = 0;
    for (ui::TVirtualNode* node = DistributionTree->GetFirst(); node; node = DistributionTree->GetNext(node)) {
        const auto copy = BulkEntryOf<IBulkSerialsExpectedCopiesInterface>(node);
        if (!copy || !copy->GetSelected()) continue;
        if (!taken) link = copy->GetLinkingNumber();
        if (copy->GetLinkingNumber() != link) {
            mismatch = true;
            break;
        }
        taken = true;
        // The ids passed to AddIssueId are copy ids, here and in UncheckinButtonClick, although
        // the method's name speaks of issues.
        request.AddIssueId(copy->GetCopyId());
        // Once the receipt manager keeps its own account, this list is not needed.
        if (!receipts_) justReceived_.push_back(copy->GetCopyId());
    }
    // Worked out while the ticks are still those the user checks in with: HandleReply refreshes
    // the window before it reads this value.
    if (invoice) invoiceVendor_ = GetInvoiceVendor();
    if (!taken) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    if (mismatch) {
        // The barcodes stay for the check-in the user makes next.
        ShowMessage(LinkingNumMismatchError, ui::TMsgDlgType::mtError);
        return;
    }
    if (!barcodes_.empty()) {
        try {
            // If AddBarcodes throws, the check-in is dropped and barcodes_ keeps its content for
            // another try. Once they are in the request the list is emptied and handed to the
            // frame, so the next check-in does not send them a second time.
            request.AddBarcodes(barcodes_);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        barcodes_.clear();
        AcqBarcodesFrame->SetBarcodes(barcodes_);
    }
    SendRequest(request);
}

void TBulkSerialsCheckinForm::UncheckinButtonClick()
{
    TXarSerialsUncheckinIssuesRequest request(GetConnection());
    bool any = false;
    // Copies to return are the highlighted rows. A row without a record is skipped, and if nothing
    // usable remains the user gets a message and no request goes out.
    for (ui::TVirtualNode* node : CopiesTree->GetSelectedNodes())
        if (const auto copy = BulkEntryOf<IBulkSerialsReceivedCopiesInterface>(node)) {
            request.AddIssueId(copy->GetCopyId());
            any = true;
        }
    if (!any) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    SendRequest(request);
}

void TBulkSerialsCheckinForm::PrintCopies(const std::vector<IBulkSerialsReceivedCopiesPtr>& copies, bool printAll)
{
    // Does nothing before a receipt manager exists or while no record is loaded; PrintButtonClick
    // and HandleReply therefore make the manager first.
    if (!receipts_ || !record_) return;
    // Each copy's issue reads through its own pattern, not the one chosen
    // in "Pattern:", which would misnumber the issues of another pattern.
    std::vector<int32_t> links;
    // Lists each linking number once, in the order of first appearance: copies with links 1, 3 and
    // 1 give 1 and 3, so two groups are printed and the first holds two copies. Null entries are
    // skipped here and again when the groups are filled.
    for (const auto& copy : copies)
        if (copy && std::find(links.begin(), links.end(), copy->GetLinkingNumber()) == links.end())
            links.push_back(copy->GetLinkingNumber());
    for (int32_t link : links) {
        std::vector<IBulkSerialsReceivedCopiesPtr> group;
        for (const auto& copy : copies)
            if (copy && copy->GetLinkingNumber() == link) group.push_back(copy);
        const std::unique_ptr<TMARCTag> pattern = GetPatternTag(link);
        receipts_->PrintReceipts(group, record_->GetTitle(), key_, record_->GetISSN(), record_->GetLCCN(),
                                 record_->GetRecordTypeAndLevel(), record_->GetPublicationCountry(),
                                 record_->IsContinuingResource(), record_->GetLanguage(), pattern.get(), printAll);
    }
}

void TBulkSerialsCheckinForm::PrintButtonClick()
{
    std::vector<IBulkSerialsReceivedCopiesPtr> copies;
    for (ui::TVirtualNode* node : CopiesTree->GetSelectedNodes())
        if (const auto copy = BulkEntryOf<IBulkSerialsReceivedCopiesInterface>(node)) copies.push_back(copy);
    if (copies.empty()) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    // Printing by hand can come before a check-in has made the manager. Once it exists,
    // CheckinButtonClick no longer fills justReceived_.
    if (!receipts_) receipts_ = std::make_unique<TBulkSerialsReceiptManager>(receivedCopies_, justReceived_, GetConnection());
    PrintCopies(copies, true);
}

void TBulkSerialsCheckinForm::DistributeButtonClick()
{
    std::vector<int32_t> ids;
    // Distribution takes the ticked issues, wherever the highlight is. A click with rows merely
    // highlighted therefore ends in the message below.
    for (ui::TVirtualNode* node = ExpectedIssuesTree->GetFirst(); node; node = ExpectedIssuesTree->GetNext(node))
        if (const auto issue = BulkEntryOf<IBulkSerialsExpectedIssuesInterface>(node); issue && issue->GetSelected())
            ids.push_back(issue->GetIssueId());
    if (ids.empty()) {
        ShowMessage(SelectIssues, ui::TMsgDlgType::mtError);
        return;
    }
    TQelBulkSerialsDistributeHandler distribution(GetConnection());
    distribution.Start(ids, this);
}

void TBulkSerialsCheckinForm::ShippingDateButtonClick() { TChooseShippingDateForm::ShowChooseShippingDate(this); }

void TBulkSerialsCheckinForm::KeepDistributedCopies(const std::vector<int32_t>& copyIds)
{
    // With at least as many ids as rows there is nothing to untick, and the ticks and totals stay
    // as they are.
    if (copyIds.size() >= static_cast<size_t>(DistributionTree->GetRootNodeCount())) return;
    // The rows are gathered before the first one is changed, so the walk does not depend on
    // GetNext while Checked is working on the tree.
    std::vector<ui::TVirtualNode*> rows;
    for (ui::TVirtualNode* node = DistributionTree->GetFirst(); node; node = DistributionTree->GetNext(node))
        rows.push_back(node);
    for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
        const auto copy = BulkEntryOf<IBulkSerialsExpectedCopiesInterface>(*at);
        // Copies in the list keep their ticks, and a row without a record is left alone. With rows
        // 11, 12 and 13 and the list 12, rows 13 and 11 are unticked, in that order.
        if (!copy || std::find(copyIds.begin(), copyIds.end(), copy->GetCopyId()) != copyIds.end()) continue;
        // Changing the box from code is followed by a call of Checked, so the row gets the same
        // handling as a tick changed through that method. The totals are brought up to date once,
        // after the loop.
        DistributionTree->SetCheckState(*at, 0);
        Checked(DistributionTree, *at);
    }
    UpdateTotals();
}

void TBulkSerialsCheckinForm::BindingSaveButtonClick()
{
    TXarBulkSerialsIssueBindingStatusRequest request(GetConnection());
    // Status 1 marks the copies for binding; UndoBindingReadyButtonClick sends the same request
    // with 0.
    request.SetStatus(1);
    bool any = false;
    for (ui::TVirtualNode* node = BindingDistributionTree->GetFirst(); node;
         node = BindingDistributionTree->GetNext(node)) {
        const auto copy = BulkEntryOf<IBulkSerialsBindingCopiesInterface>(node);
        // A disabled row is left out even when it is ticked. If no copy passes, nothing is sent
        // and no message appears.
        if (!copy || IsDisabled(BindingDistributionTree, node) || !copy->GetSelected()) continue;
        request.AddCopyId(copy->GetCopyId());
        any = true;
    }
    if (any) SendRequest(request);
}

void TBulkSerialsCheckinForm::UndoBindingReadyButtonClick()
{
    TXarBulkSerialsIssueBindingStatusRequest request(GetConnection());
    request.SetStatus(0);
    // Two findings are kept apart: any says that at least one copy can be unmarked, mixed that a
    // highlighted copy had another status.
    bool any = false, mixed = false;
    for (ui::TVirtualNode* node : CopiesTree->GetSelectedNodes()) {
        const auto copy = BulkEntryOf<IBulkSerialsReceivedCopiesInterface>(node);
        // A copy whose issue is unselected is passed over before its status is read, so it does
        // not raise the warning about other statuses.
        if (!copy || copy->GetIssueUnselected()) continue;
        if (copy->GetStatus() == kBulkCopyReadyForBinding) {
            request.AddCopyId(copy->GetCopyId());
            any = true;
        } else {
            mixed = true;
        }
    }
    if (!any) {
        ShowMessage(SelectReadyForBindingCopies, ui::TMsgDlgType::mtError);
        return;
    }
    // The warning does not stop the command: with two copies ready for binding and one of another
    // status, the user is told and the two are still sent. When no copy qualifies, the error above
    // has already ended the command.
    if (mixed) ShowMessage(CopyHasInvalidStatus, ui::TMsgDlgType::mtWarning);
    SendRequest(request);
}

}  // namespace halvex
