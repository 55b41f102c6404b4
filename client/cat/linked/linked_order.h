#pragma once
// The order and levels of a parent's child records on the server: the two
// managers that send the set-child-order (1.2.840.10003.9.1000.24.4) and
// set-child-depth (.24.9) packages, and the "Change Sort Order" window that
// reorders the children of one level.
//
// The requests go on the parent's connection: it is the one the tree came
// from, whichever connection is current meanwhile.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/linked/linked_record.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/types.h"

namespace halvex {

namespace ui {
class TButton;
class TDragObject;
class TTreeView;
class TTreeNode;
}  // namespace ui

// What a change does once the server took it: the record view reselects its
// record so that its tree is built again from the server.
struct TLinkedOrderHooks {
    std::function<void()> OrderChanged;
};
TLinkedOrderHooks& GetLinkedOrderHooks();

class TLinkedRecordOrderManager : public TObject {
public:
    TLinkedRecordOrderManager(ILinkedEntityPtr parent, TLinkedEntityList orderedChildren);
    void ApplyOrder();
    bool Succeeded() const { return succeeded_; }

private:
    ILinkedEntityPtr parent_;
    TLinkedEntityList children_;
    bool succeeded_ = false;
};

class TBibChildLevelManager : public TObject {
public:
    TBibChildLevelManager(ILinkedEntityPtr parent, int childRecordId, int newLevel);
    // The depth first; only when it was taken, the parent's order with the
    // child moved to the end.
    void ApplyLevel();
    bool Succeeded() const { return succeeded_; }

private:
    ILinkedEntityPtr parent_;
    int parentRecordId_;
    int childRecordId_;
    int newLevel_;
    bool succeeded_ = false;
};

// The record view's "Add Child Level" and "Remove Child Level": the
// selected child one level deeper or shallower. True when the server took it.
bool ChangeChildLevel(const ILinkedEntityPtr& parent, const ILinkedEntity& child, int step);

class TChangeOrderForm : public THalvexForm {
public:
    TChangeOrderForm(ui::TComponent* owner, ILinkedEntityPtr parent, int level);
    ~TChangeOrderForm() override;

    // The parent's children of that level in a new window, shown modally.
    static void Execute(ILinkedEntityPtr parent, int level);

    // The children in the order the tree shows them now.
    TLinkedEntityList GetShownOrder() const;
    // The parent's whole new child list: other levels stay where they are,
    // the reordered level takes the tree's order.
    TLinkedEntityList BuildNewOrder() const;

    void MoveUpBtnClick(ui::TObject* sender);
    void MoveDownBtnClick(ui::TObject* sender);
    void ApplyBtnClick(ui::TObject* sender);
    // A node dropped on target: before it, or after it when it is the last.
    void DropNode(int from, int target);

    ui::TTreeView* ChangeOrderTree;
    ui::TButton* MoveUpBtn;
    ui::TButton* MoveDownBtn;
    ui::TButton* ApplyBtn;
    ui::TButton* CancelBtn;

private:
    void Fill(int selected);
    void Move(int from, int to);
    int FocusedIndex() const;
    void TreeKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);

    ILinkedEntityPtr parent_;
    int level_;
    TLinkedEntityList children_;  // in the tree's order
    bool canClose_ = true;
    std::unique_ptr<ui::TDragObject> drag_;
    int dragFrom_ = -1;
};

}  // namespace halvex
