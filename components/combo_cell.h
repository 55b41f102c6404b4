#pragma once
// The choice cell: one entry of a fixed list, held by the grid either as the
// entry's index (edInteger) or as its text (edString), and chosen in place in
// a drop-down list.

#include <memory>

#include "components/cell_editing.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TComboCell;
class TComboLink;

class TComboEditor : public ui::TComboBox {
public:
    // Raises: editors are made by their link.
    explicit TComboEditor(ui::TComponent* owner);
    static TComboEditor* CreateWithGrid(TComboLink* link, TAbstractHalvexGrid* grid);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TComboEditor(TComboLink* link, int);
    TComboLink* link_;
};

class TComboLink : public TCellEditLink {
public:
    explicit TComboLink(ui::TComponent* owner);
    static TComboLink* CreateWithGrid(TComboCell* cell, TAbstractHalvexGrid* grid);

    void Deselect() override {}
    void SelectAll() override {}
    // edString: the entry of that text (case ignored); edInteger: the entry
    // of that index; otherwise none.
    void SetValue(const TVariant& value) override;
    // edString: the text; edInteger: the entry index (-1 for none).
    void GetValue(TVariant& value) override;
    TComboEditor* Editor() const { return editor_; }

private:
    TComboLink(TComboCell* cell, TAbstractHalvexGrid* grid, int);
    TComboEditor* editor_;
};

class TComboCell : public THalvexCell {
public:
    explicit TComboCell(ui::TComponent* owner);

    // edInteger: the entry at the index (nothing outside the list); else the
    // value's text.
    void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect) override;
    // Made on the first request, with or without a grid.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override;
    // edInteger is stored as such, anything else as edString.
    void SetDataType(TEditDataType value) override;
    void SetGrid(TCustomHalvexGrid* grid) override;

    // The editor's once the link exists (the cell's own list before).
    int GetDropDownCount() const;
    void SetDropDownCount(int count);
    int GetItemHeight() const;
    void SetItemHeight(int height);
    ui::TStrings& GetItems();
    void SetItems(const ui::TStrings& items) { GetItems().Assign(items); }
    TComboLink* Link() const { return link_; }

private:
    TComboLink* link_ = nullptr;
    TEditDataType dataType_ = TEditDataType::edInteger;
    int dropDownCount_ = 8;
    int itemHeight_ = 13;
    ui::TStringList items_;
};

}  // namespace halvex
