#pragma once
// "Change Item Order": the distinct units of a title's items (all copies of
// one volume share a position) listed in their display order (item tag
// 169), rearranged by the cataloguer and written back into the items whose
// order changed, each through its own record manager on the record view's
// connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"
#include "utilities/object.h"

namespace halvex {

class IOPACRecord;
class TItemRecord;
class TMARCRec;

namespace ui {
class TButton;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

// The items of one units text; the items belong to the OPAC record.
class IItemUnitsSet : public virtual IInterface {
public:
    virtual std::string GetUnits() = 0;
    virtual int32_t GetOrder() = 0;
    virtual void SetOrder(int32_t order) = 0;
    // Appends the item; while the order is -1 it takes the item's.
    virtual void AddItem(TItemRecord* item) = 0;
    // nullptr outside 0 .. count - 1.
    virtual TItemRecord* GetItem(int index) = 0;
    virtual int GetCount() = 0;
};
using IItemUnitsSetPtr = std::shared_ptr<IItemUnitsSet>;

class TItemUnitsSet : public TObject, public IItemUnitsSet {
public:
    explicit TItemUnitsSet(std::string units) : units_(std::move(units)) {}
    std::string GetUnits() override { return units_; }
    int32_t GetOrder() override { return order_; }
    void SetOrder(int32_t order) override { order_ = order; }
    void AddItem(TItemRecord* item) override;
    TItemRecord* GetItem(int index) override;
    int GetCount() override { return static_cast<int>(items_.size()); }

private:
    std::string units_;
    int32_t order_ = -1;
    std::vector<TItemRecord*> items_;
};

// The set whose units text equals the kept one (exactly).
class TItemUnitsMatch {
public:
    explicit TItemUnitsMatch(std::string units) : units_(std::move(units)) {}
    bool operator()(const IItemUnitsSetPtr& set) const { return set->GetUnits() == units_; }

private:
    std::string units_;
};

// The first set's order is below the second's.
struct TUnitsCompare {
    bool operator()(const IItemUnitsSetPtr& a, const IItemUnitsSetPtr& b) const { return a->GetOrder() < b->GetOrder(); }
};

class IChangeItemOrderManager : public virtual IInterface {
public:
    virtual void Show() = 0;
    virtual void Apply() = 0;
};

class TChangeItemOrderManager : public TObject,
                                public IChangeItemOrderManager,
                                public std::enable_shared_from_this<TChangeItemOrderManager> {
public:
    // Builds the sets of the record's accessible items (its own, then each
    // holdings record's), sorted by order; equal orders keep their place.
    // updateItems: told to refresh the items after "Apply".
    TChangeItemOrderManager(TConnection* connection, IOPACRecord& record, std::function<void()> updateItems);

    // The dialog, when there is a set.
    void Show() override;
    // Writes each set's order into its items whose order differs; refusals
    // go to the run's "Messages" window and the run goes on.
    void Apply() override;

    const std::vector<IItemUnitsSetPtr>& GetSets() const { return sets_; }
    std::vector<IItemUnitsSetPtr>& Sets() { return sets_; }
    // The items written by the last Apply, by id.
    const std::vector<int32_t>& GetWrittenItems() const { return written_; }
    void RefreshItems() const
    {
        if (updateItems_) updateItems_();
    }

private:
    void AddItem(TItemRecord* item, const TMARCRec* record, ISearchConnectionPtr connection);

    TConnection* connection_;
    std::vector<IItemUnitsSetPtr> sets_;
    std::function<void()> updateItems_;
    std::vector<int32_t> written_;
    std::set<int32_t> seen_;
};

// The record view's "Change Item Order".
void ShowChangeItemOrder(TConnection* connection, IOPACRecord& record, std::function<void()> updateItems);

class TChangeItemOrderForm : public THalvexForm {
public:
    TChangeItemOrderForm(ui::TComponent* owner, std::vector<IItemUnitsSetPtr> sets,
                         std::shared_ptr<TChangeItemOrderManager> manager);

    // Creates the dialog, shows it modally and releases it.
    static int Execute(std::vector<IItemUnitsSetPtr> sets, std::shared_ptr<TChangeItemOrderManager> manager);

    // The focused node before its previous sibling / after its next one.
    void MoveUp();
    void MoveDown();
    // The node at from before the node at to, or after it when that is the last.
    void MoveNode(int from, int to);
    // Orders 0, 1, 2 ... by position, the manager's Apply, OK.
    void ApplyClick();
    // The sets in the list's order.
    const std::vector<IItemUnitsSetPtr>& GetListOrder() const { return sets_; }

    ui::TStringTree* UnitsTree;
    ui::TButton* MoveUpButton;
    ui::TButton* MoveDownButton;
    ui::TButton* ApplyButton;
    ui::TButton* CancelButton;

protected:
    void BeforeShow() override;

private:
    void FocusRow(int index);

    std::vector<IItemUnitsSetPtr> sets_;
    std::shared_ptr<TChangeItemOrderManager> manager_;
    std::unique_ptr<TObject> dragObject_;
    int dragFrom_ = -1;
};

}  // namespace halvex
