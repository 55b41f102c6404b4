/*
 * Shows the outcome of a bulk cancel as tree rows and leads from a row to its order or patron
 * records. ShowResults is the way in: it builds the form, fills it through SetResults and selects
 * the first row. The nodes hold only indexes into results_, and cell texts, comparisons and menu
 * states reach their result through ResultOf, so sorting moves nodes and leaves results_ as it is.
 * The actions work on the selected row and use the form's connection, which ShowResults sets
 * before the window is shown.
 */
#include "client/acqz/orders/bulk/cancel_orders_summary_form.h"

#include <algorithm>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/shell/data_modules.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr int kCancelMode = 6, kCancelUseOrderNumber = 5001;

// Needs only operator<, so one template serves strings, numbers and bool: 2 against 5 gives -1,
// equal values give 0. For bool, false comes before true, which puts failures above successes in
// ascending order.
template <class T>
int CancelSummaryCompare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

TCancelOrdersSummaryForm::TCancelOrdersSummaryForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CancelOrdersSummaryForm");
    SetCaption("Canceled Orders Summary");
    SetPosition(ui::TPosition::poScreenCenter);
    CurrentPOTree = new ui::TStringTree(this);
    CurrentPOTree->SetName("CurrentPOTree");
    CurrentPOTree->SetRowSelect(true);
    CurrentPOTree->SetMultiSelect(true);
    // The order here must follow the kCol enum: the tree hands back a column's position, and
    // CellText and CurrentPOTreeCompareNodes switch on it. "PO ID" is 0 and "Error" is 6; a column
    // added in between needs its enum value in the same place.
    for (const auto& [text, width] :
         {std::pair{"PO ID", 110}, std::pair{"PO Line #", 70}, std::pair{"Qty Canceled", 90}, std::pair{"Status", 70},
          std::pair{"Bib Requestor", 140}, std::pair{"Purchase Requestor", 140}, std::pair{"Error", 260}})
        CurrentPOTree->AddColumn(text, width);
    CloseBtn = new ui::TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("Close");
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](ui::TObject*) { Close(); };
    StatusSuccess = new TMessageString(this, "StatusSuccess", "Success");
    StatusFailure = new TMessageString(this, "StatusFailure", "Failure");

    auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* made = new ui::TAction(this);
        made->SetName(name);
        made->SetCaption(caption);
        // The callable is captured by copy, because the parameter is gone once this helper returns
        // while the action can run much later.
        made->OnExecute = [run](ui::TObject*) { run(); };
        return made;
    };
    CancelAction = action("CancelAction", "Cancel Order", [this] { CancelActionExecute(); });
    PatronAction = action("PatronAction", "Bib Requestor Patron Record", [this] { PatronActionExecute(); });
    PatronPRAction =
        action("PatronPRAction", "Purchase Requestor Patron Record", [this] { PatronPRActionExecute(); });
    CancelPopupMenu = new ui::TPopupMenu(this);
    CancelPopupMenu->SetName("CancelPopupMenu");
    WhatsThisMenuItem = new ui::TMenuItem(this);
    WhatsThisMenuItem->SetName("WhatsThisMenuItem");
    WhatsThisMenuItem->SetCaption("What's This?");
    WhatsThisMenuItem->OnClick = [this](ui::TObject*) {
        // The tree's own help context wins and the form's is the fallback; when both are 0, no
        // help opens.
        const int context = CurrentPOTree->GetHelpContext() ? CurrentPOTree->GetHelpContext() : GetHelpContext();
        if (context != 0) ui::Application().HelpContext(context);
    };
    CancelPopupMenu->GetItems()->Add(WhatsThisMenuItem);
    // The items take over existing actions, so this loop has to come after the three are made.
    // CancelPopupMenuPopup then switches the actions and does not touch the items.
    for (auto [name, linked] : {std::pair{"CancelMenuItem", CancelAction}, std::pair{"PatronMenuItem", PatronAction},
                                std::pair{"PatronPRMenuItem", PatronPRAction}}) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(name);
        item->SetAction(linked);
        CancelPopupMenu->GetItems()->Add(item);
    }
    CancelPopupMenu->OnPopup = [this](ui::TObject*) { CancelPopupMenuPopup(); };
    CurrentPOTree->SetPopupMenu(CancelPopupMenu);

    CurrentPOTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        // A node without a result leaves the text as the tree passed it in.
        if (const IPurchaseOrderCancel* result = ResultOf(node)) text = CellText(*result, column);
    };
    CurrentPOTree->OnCompareNodes = [this](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
        const IPurchaseOrderCancel* left = ResultOf(a);
        const IPurchaseOrderCancel* right = ResultOf(b);
        return left && right ? CurrentPOTreeCompareNodes(*left, *right, column) : 0;
    };
    CurrentPOTree->OnHeaderClick = [this](ui::TObject*, int column) { CurrentPOTreeHeaderClick(column); };
    // The action states are also refreshed when the focus moves, not just when the menu opens, so
    // they follow the current row.
    CurrentPOTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { CancelPopupMenuPopup(); };

    auto& column = SetColumnLayout();
    column.Add(CurrentPOTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(820, 300);
    // Closing frees the form, so the pointer ShowResults returns must not be used after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TCancelOrdersSummaryForm::~TCancelOrdersSummaryForm() = default;

TCancelOrdersSummaryForm* TCancelOrdersSummaryForm::ShowResults(TConnection* connection,
                                                               std::vector<IPurchaseOrderCancelPtr> results,
                                                               ui::TComponent* owner)
{
    auto* form = ui::Create<TCancelOrdersSummaryForm>(owner ? owner : &ui::Application());
    form->SetConnection(connection);
    form->SetResults(std::move(results));
    form->Show();
    if (ui::TVirtualNode* first = form->CurrentPOTree->GetFirst()) {
        form->CurrentPOTree->SetFocusedNode(first);
        form->CurrentPOTree->SetSelected(first, true);
    }
    form->CurrentPOTree->SetFocus();
    // Has to come after the selection above, since the states are worked out from the selected
    // nodes. With no results nothing is selected and the three actions end up disabled.
    form->CancelPopupMenuPopup();
    return form;
}

void TCancelOrdersSummaryForm::SetResults(std::vector<IPurchaseOrderCancelPtr> results)
{
    results_ = std::move(results);
    CurrentPOTree->Clear();
    // The index is stored as a size_t, and ResultOf asks for exactly that type; an int stored here
    // would not be found and the row would stay blank.
    for (size_t i = 0; i < results_.size(); ++i) CurrentPOTree->AddChild(nullptr, i);
}

IPurchaseOrderCancel* TCancelOrdersSummaryForm::ResultOf(ui::TVirtualNode* node) const
{
    if (!node || !node->Data.has_value()) return nullptr;
    // The pointer form of any_cast gives null on another type instead of throwing. The bounds test
    // on the next line covers a node whose index no longer fits results_. The pointer returned is
    // borrowed from results_ and must not be kept across SetResults.
    const size_t* index = std::any_cast<size_t>(&node->Data);
    return index && *index < results_.size() ? results_[*index].get() : nullptr;
}

std::string TCancelOrdersSummaryForm::CellText(const IPurchaseOrderCancel& result, int column) const
{
    switch (column) {
    case kColPOId: return result.GetPONumber();
    case kColLine: return std::to_string(result.GetLineNumber());
    case kColQuantity: return std::to_string(result.GetQuantityCanceled());
    case kColStatus: return GetFormMessage(this, result.GetSuccess() ? StatusSuccess : StatusFailure);
    case kColBibRequestor: return result.GetBibRequestorName();
    case kColPurchaseRequestor: return result.GetPurchaseRequestorName();
    case kColError: {
        // A negative code means there is no error to show. Zero already counts as a code and is
        // looked up as "POCancelError0".
        if (result.GetErrorCode() < 0) return {};
        // A code without a text of its own shows the text's name.
        const std::string name = "POCancelError" + std::to_string(result.GetErrorCode());
        return AcqModule ? GetDataModuleMessage(AcqModule, name) : name;
    }
    default: return {};
    }
}

int TCancelOrdersSummaryForm::CurrentPOTreeCompareNodes(const IPurchaseOrderCancel& a, const IPurchaseOrderCancel& b,
                                                        int column) const
{
    switch (column) {
    case kColPOId: return CancelSummaryCompare(a.GetPONumber(), b.GetPONumber());
    case kColLine: return CancelSummaryCompare(a.GetLineNumber(), b.GetLineNumber());
    case kColQuantity: return CancelSummaryCompare(a.GetQuantityCanceled(), b.GetQuantityCanceled());
    case kColStatus: return CancelSummaryCompare(a.GetSuccess(), b.GetSuccess());
    case kColBibRequestor: return CancelSummaryCompare(a.GetBibRequestorName(), b.GetBibRequestorName());
    case kColPurchaseRequestor:
        return CancelSummaryCompare(a.GetPurchaseRequestorName(), b.GetPurchaseRequestorName());
    case kColError: return CancelSummaryCompare(a.GetErrorCode(), b.GetErrorCode());
    default: return 0;
    }
}

void TCancelOrdersSummaryForm::CurrentPOTreeHeaderClick(int column)
{
    // Must read sortColumn_ before the next line overwrites it. From the initial -1, a first click
    // on column 2 sorts ascending, a second descending, a third ascending; a click on another
    // column starts ascending again.
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    CurrentPOTree->SortTree(column, descending_ ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
}

IPurchaseOrderCancel* TCancelOrdersSummaryForm::FirstSelected() const
{
    // Walks the nodes in tree order, so with several rows selected the topmost one counts, not the
    // one clicked last.
    for (ui::TVirtualNode* node = CurrentPOTree->GetFirst(); node; node = CurrentPOTree->GetNext(node))
        if (CurrentPOTree->GetSelected(node)) return ResultOf(node);
    return nullptr;
}

void TCancelOrdersSummaryForm::CancelPopupMenuPopup()
{
    const std::vector<ui::TVirtualNode*> selected = CurrentPOTree->GetSelectedNodes();
    // The tree allows multiple selection, but the actions are for a single row: with none or
    // several selected, this is null and all three are disabled.
    const IPurchaseOrderCancel* one = selected.size() == 1 ? ResultOf(selected.front()) : nullptr;
    // Decided by the error code and not by the success flag: a row with a negative code has
    // nothing to reopen here. For the requestor ids below, 0 is a usable id and a negative one
    // means no requestor.
    CancelAction->SetEnabled(one && one->GetErrorCode() >= 0);
    PatronAction->SetEnabled(one && one->GetBibRequestorId() >= 0);
    PatronPRAction->SetEnabled(one && one->GetPurchaseRequestorId() >= 0);
}

void TCancelOrdersSummaryForm::CancelActionExecute()
{
    const IPurchaseOrderCancel* result = FirstSelected();
    // The enabled state does not look at the number, so a row without one is stopped here.
    if (!result || result->GetPONumber().empty()) return;
    // By the order's number: the rows know no order id.
    TAcqzPORequestForm::OpenOrderWindow(GetConnection(), result->GetPONumber(), kCancelMode, kCancelUseOrderNumber);
}

void TCancelOrdersSummaryForm::PatronActionExecute()
{
    const IPurchaseOrderCancel* result = FirstSelected();
    // Repeats the enabling test, since this method is public and can be called without going
    // through the action.
    if (result && result->GetBibRequestorId() >= 0)
        GetOrderWindowLinks().OpenPatron(GetConnection(), std::to_string(result->GetBibRequestorId()));
}

void TCancelOrdersSummaryForm::PatronPRActionExecute()
{
    const IPurchaseOrderCancel* result = FirstSelected();
    if (result && result->GetPurchaseRequestorId() >= 0)
        GetOrderWindowLinks().OpenPatron(GetConnection(), std::to_string(result->GetPurchaseRequestorId()));
}

}  // namespace halvex
