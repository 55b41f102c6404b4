/*
 * Sends changes of child order and child level to the server as extended-services packages, and
 * runs the window in which the user rearranges the children of one level. Both managers go through
 * SendChildPackage, which tells the user about trouble and returns only a bool; they keep the
 * result for Succeeded() and call the OrderChanged hook once the order was accepted. The window
 * moves entries in its own list, children_, and redraws the tree from it after each move. On
 * Apply, BuildNewOrder merges that list into the parent's full child list, and the server's answer
 * decides through canClose_ whether the window may close.
 */
#include "client/cat/linked/linked_order.h"

#include <algorithm>

#include "client/cat/catalogue_services.h"
#include "client/protocol/cat/cat_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kOperationDone = 1;

// One package exchange: true when the server did it. Its diagnostics go to
// a "Messages" window; a reply of another kind or an exception to an error
// box.
bool SendChildPackage(TConnection& connection, TXarExtendedServicesRequest& request, const std::string& what)
{
    try {
        std::unique_ptr<TXarMessage> reply = connection.SendRequest(request);
        // The cast of a null reply is null too, so a missing reply and one of the wrong class
        // share the branch below; the text then says "nil" for the missing one.
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (!response) {
            MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nil")) + " instead of a " + what +
                           " response",
                       TMsgDlgType::mtError, mbOK);
            return false;
        }
        std::vector<std::string> lines;
        for (int i = 0; i < response->GetDiagnosticCount(); ++i) lines.push_back(response->GetDiagnostic(i)->GetMessage());
        // Shown whatever the status is, so an accepted change can still bring up messages.
        if (!lines.empty()) CatalogueServices().ShowMessages(lines);
        // Any other status counts as failure, even when the reply carried no diagnostics.
        return response->GetOperationStatus() == kOperationDone;
    } catch (const std::exception& e) {
        MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

bool SendChildOrder(TConnection& connection, int parentId, const std::vector<int>& childIds)
{
    TXarESSetChildOrderRequest request(&connection);
    request.SetParentRecordId(parentId);
    // The sequence in which the ids are added is the new order, so callers pass the children in
    // their final order and not just the one that moved.
    for (int id : childIds) request.AddChildRecordId(id);
    return SendChildPackage(connection, request, "child order change");
}

void OrderChanged()
{
    // The hook is empty until someone sets it and may be set back to nullptr, hence the test
    // before the call.
    if (const auto& changed = GetLinkedOrderHooks().OrderChanged) changed();
}

}  // namespace

TLinkedOrderHooks& GetLinkedOrderHooks()
{
    // One set of hooks for the whole program, made at first use. A hook that captures an object
    // has to be cleared before that object goes away.
    static TLinkedOrderHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------------------

TLinkedRecordOrderManager::TLinkedRecordOrderManager(ILinkedEntityPtr parent, TLinkedEntityList orderedChildren)
    : parent_(std::move(parent)), children_(std::move(orderedChildren))
{
}

void TLinkedRecordOrderManager::ApplyOrder()
{
    // Reset first, so that a repeated call that returns early does not report the result of the
    // one before.
    succeeded_ = false;
    TConnection* connection = parent_ ? parent_->GetConnection() : nullptr;
    // Without a parent or a connection nothing is sent and no message appears; the caller sees it
    // only from Succeeded().
    if (!connection) return;
    std::vector<int> ids;
    for (const ILinkedEntityPtr& child : children_) ids.push_back(child->GetRecordId());
    succeeded_ = SendChildOrder(*connection, parent_->GetRecordId(), ids);
    if (succeeded_) OrderChanged();
}

// Members are initialised in the order of their declaration, so parent_ is already filled when
// parentRecordId_ reads it. The parameter has been moved from by then and must not be used. A null
// parent gives the id -1.
TBibChildLevelManager::TBibChildLevelManager(ILinkedEntityPtr parent, int childRecordId, int newLevel)
    : parent_(std::move(parent)),
      parentRecordId_(parent_ ? parent_->GetRecordId() : -1),
      childRecordId_(childRecordId),
      newLevel_(newLevel)
{
}

void TBibChildLevelManager::ApplyLevel()
{
    succeeded_ = false;
    TConnection* connection = parent_ ? parent_->GetConnection() : nullptr;
    if (!connection) return;
    TXarESSetChildDepthRequest depth(connection);
    depth.SetParentRecordId(parentRecordId_);
    depth.SetChildRecordId(childRecordId_);
    depth.SetLevel(newLevel_);
    if (!SendChildPackage(*connection, depth, "child depth change")) return;
    // The moved child goes to the end of its parent's order.
    std::vector<int> ids;
    // The ids come from the tree as it was loaded. With children 10, 11, 12 and child 10 changed,
    // the order sent is 11, 12, 10.
    for (const ILinkedEntityPtr& child : parent_->GetChildren())
        if (child->GetRecordId() != childRecordId_) ids.push_back(child->GetRecordId());
    ids.push_back(childRecordId_);
    succeeded_ = SendChildOrder(*connection, parentRecordId_, ids);
    if (succeeded_) OrderChanged();
}

bool ChangeChildLevel(const ILinkedEntityPtr& parent, const ILinkedEntity& child, int step)
{
    // The new level is not range-checked here: a child at level 0 with step -1 is sent as -1, and
    // the server decides.
    TBibChildLevelManager manager(parent, child.GetRecordId(), child.GetLevel() + step);
    manager.ApplyLevel();
    return manager.Succeeded();
}

// ---------------------------------------------------------------------------

TChangeOrderForm::TChangeOrderForm(TComponent* owner, ILinkedEntityPtr parent, int level)
    : THalvexForm(owner), parent_(std::move(parent)), level_(level)
{
    SetName("ChangeOrderForm");
    SetCaption("Change Sort Order");
    SetPosition(TPosition::poScreenCenter);

    ChangeOrderTree = new TTreeView(this);
    ChangeOrderTree->SetName("ChangeOrderTree");
    ChangeOrderTree->SetMinSize(320, 220);
    ChangeOrderTree->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        TreeKeyDown(sender, key, shift);
    };
    MoveUpBtn = new TButton(this);
    MoveUpBtn->SetName("MoveUpBtn");
    MoveUpBtn->SetCaption("Move &Up");
    MoveUpBtn->OnClick = [this](TObject* sender) { MoveUpBtnClick(sender); };
    MoveDownBtn = new TButton(this);
    MoveDownBtn->SetName("MoveDownBtn");
    MoveDownBtn->SetCaption("Move &Down");
    MoveDownBtn->OnClick = [this](TObject* sender) { MoveDownBtnClick(sender); };
    ApplyBtn = new TButton(this);
    ApplyBtn->SetName("ApplyBtn");
    ApplyBtn->SetCaption("Apply");
    // The click handler sets canClose_ from the server's answer, and OnCloseQuery reads it when
    // the result is mrOk. Cancel gives mrCancel, which passes that test whatever canClose_ holds.
    ApplyBtn->SetModalResult(mrOk);
    ApplyBtn->OnClick = [this](TObject* sender) { ApplyBtnClick(sender); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    // Apply closes the window only when the server took the order.
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = GetModalResult() != mrOk || canClose_; };

    // Dragging a node onto another.
    ChangeOrderTree->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        // Remembers the node under a left press. Another button, or a press beside the nodes,
        // gives -1 and so keeps the next mouse move from starting a drag.
        TTreeNode* node = button == TMouseButton::mbLeft ? ChangeOrderTree->GetNodeAt(x, y) : nullptr;
        dragFrom_ = node ? node->GetIndex() : -1;
    };
    ChangeOrderTree->OnMouseMove = [this](TObject*, TShiftState shift, int, int) {
        // Moves keep arriving while the button is held; IsDragging() lets only the first of them
        // start the drag.
        if (dragFrom_ < 0 || !(shift & ssLeft) || IsDragging()) return;
        drag_ = std::make_unique<TDragControlObject>(ChangeOrderTree);
        BeginDrag(ChangeOrderTree, drag_.get(), [this](TControl*) { dragFrom_ = -1; });
    };
    // The drop reads dragFrom_, so it relies on running before the end-of-drag callback sets that
    // back to -1.
    SetDropTarget(ChangeOrderTree, [this](TControl*, TDragObject&, int x, int y) {
        TTreeNode* target = ChangeOrderTree->GetNodeAt(x, y);
        if (target && dragFrom_ >= 0) DropNode(dragFrom_, target->GetIndex());
    });

    auto& column = SetColumnLayout();
    auto& body = column.AddRow();
    body.Add(ChangeOrderTree, 1);
    auto& moves = body.AddColumn();
    moves.Add(MoveUpBtn);
    moves.Add(MoveDownBtn);
    moves.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ApplyBtn);
    buttons.Add(CancelBtn);

    SetActiveControl(ChangeOrderTree);
    // Keeps the parent's own order among the children of this level. A null parent leaves the list
    // empty, and Fill(0) then selects nothing.
    if (parent_)
        for (const ILinkedEntityPtr& child : parent_->GetChildren())
            if (child->GetLevel() == level_) children_.push_back(child);
    Fill(0);
}

TChangeOrderForm::~TChangeOrderForm()
{
    // The drop handler captures this, so it is taken off before the form is gone.
    SetDropTarget(ChangeOrderTree, nullptr);
}

void TChangeOrderForm::Execute(ILinkedEntityPtr parent, int level)
{
    auto* form = ui::Create<TChangeOrderForm>(&Application(), std::move(parent), level);
    form->ShowModal();
    form->Release();
}

void TChangeOrderForm::Fill(int selected)
{
    TTreeNodes& nodes = ChangeOrderTree->GetItems();
    nodes.BeginUpdate();
    nodes.Clear();
    // The nodes carry bare pointers to the entities; children_ holds the shared ownership that
    // keeps them alive.
    for (const ILinkedEntityPtr& child : children_) nodes.AddChildObject(nullptr, child->GetDisplayText(), child.get());
    nodes.EndUpdate();
    if (TTreeNode* node = selected >= 0 && selected < nodes.GetRootCount() ? nodes.GetRoot(selected) : nullptr) {
        ChangeOrderTree->SetSelected(node);
        // The first Fill runs in the constructor, before the window is shown; there
        // SetActiveControl has chosen the tree instead.
        if (GetVisible()) ChangeOrderTree->SetFocus();
    }
}

int TChangeOrderForm::FocusedIndex() const
{
    TTreeNode* node = ChangeOrderTree->GetSelected();
    return node ? node->GetIndex() : -1;
}

void TChangeOrderForm::Move(int from, int to)
{
    const int count = static_cast<int>(children_.size());
    // This check also serves the buttons: Up on the first node asks for -1, Down on the last asks
    // for count, and with nothing selected from is -1. All three do nothing.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    ILinkedEntityPtr moved = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    // The position counts in the list after the removal. Move(0, 2) on A, C, D leaves C, D and
    // then inserts A at 2, giving C, D, A.
    children_.insert(children_.begin() + to, std::move(moved));
    Fill(to);
}

void TChangeOrderForm::MoveUpBtnClick(TObject*) { Move(FocusedIndex(), FocusedIndex() - 1); }
void TChangeOrderForm::MoveDownBtnClick(TObject*) { Move(FocusedIndex(), FocusedIndex() + 1); }

void TChangeOrderForm::DropNode(int from, int target)
{
    const int last = static_cast<int>(children_.size()) - 1;
    if (from < 0 || target < 0 || from > last || target > last || from == target) return;
    // Before the target; after it when it is the last node.
    int to = target == last ? last : (from < target ? target - 1 : target);
    // With nodes 0 to 3: 0 onto 2 gives 1, since taking node 0 out shifts the target down; 3 onto
    // 1 gives 1; 1 onto 3 gives 3, the end; 0 onto 1 gives 0, which Move ignores.
    Move(from, to);
}

void TChangeOrderForm::TreeKeyDown(TObject* sender, TKey& key, TShiftState shift)
{
    // Plain arrow keys are left to the tree, which uses them to move the selection.
    if (!(shift & ssCtrl) || (key != vk::Up && key != vk::Down)) return;
    if (key == vk::Up) MoveUpBtnClick(sender);
    else MoveDownBtnClick(sender);
    // Marks the key as used, so that the tree does not move its selection as well.
    key = 0;
}

TLinkedEntityList TChangeOrderForm::GetShownOrder() const { return children_; }

TLinkedEntityList TChangeOrderForm::BuildNewOrder() const
{
    TLinkedEntityList order;
    size_t next = 0;
    if (!parent_) return order;
    // Walks the parent's list slot by slot. With A/1, B/2, C/1, D/1 and the window showing D, A, C
    // for level 1, the slots of A, C and D are refilled in turn and B keeps its own: D, B, A, C.
    for (const ILinkedEntityPtr& child : parent_->GetChildren()) {
        if (child->GetLevel() != level_ || next >= children_.size()) order.push_back(child);
        else order.push_back(children_[next++]);
    }
    return order;
}

void TChangeOrderForm::ApplyBtnClick(TObject*)
{
    TLinkedRecordOrderManager manager(parent_, BuildNewOrder());
    manager.ApplyOrder();
    // children_ is not touched by a refusal, so the window keeps the user's arrangement and Apply
    // can be pressed again.
    canClose_ = manager.Succeeded();
}

}  // namespace halvex
