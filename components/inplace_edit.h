#pragma once
// The plain text cell: a cell edited in place with a one-line edit box. The
// demonstration window and the grid tests use it; the cell kinds of the
// windows bring links of their own built the same way.

#include "components/halvex_grid.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TPlainEditLink : public TInplaceEditLink {
public:
    // Owned by its cell; the edit box is made on the first SetGrid.
    explicit TPlainEditLink(ui::TComponent* owner);

    void Deselect() override;
    bool CanModify() override;
    ui::TControl* GetControl() override { return edit_; }
    void GetValue(TVariant& value) override;
    TAbstractHalvexGrid* GetGrid() override { return grid_; }
    void Hide() override;
    void Move(const ui::TRect& rect) override;
    void SelectAll() override;
    void SetValue(const TVariant& value) override;
    void SetGrid(TAbstractHalvexGrid* grid) override;

    ui::TEdit* Edit() const { return edit_; }

private:
    TAbstractHalvexGrid* grid_ = nullptr;
    ui::TEdit* edit_ = nullptr;
    bool loading_ = false;
};

class TPlainEditCell : public THalvexCell {
public:
    explicit TPlainEditCell(ui::TComponent* owner);
    TInplaceEditLink* GetEditLink() override { return link_; }
    TEditDataType GetDataType() override { return link_->GetDataType(); }
    void SetDataType(TEditDataType value) override { link_->SetDataType(value); }
    void SetGrid(TCustomHalvexGrid* grid) override;
    TPlainEditLink* Link() const { return link_; }

private:
    TPlainEditLink* link_;
};

}  // namespace halvex
