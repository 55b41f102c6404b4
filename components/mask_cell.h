#pragma once
// The masked-text cell: codes, call numbers and dates typed under the
// system's edit mask, edited in place in a masked edit. It paints as the
// base cell does.

#include <string>

#include "components/cell_editing.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TMaskCell;
class TMaskLink;

class TMaskEditor : public ui::TMaskEdit {
public:
    // Raises: editors are made by their link.
    explicit TMaskEditor(ui::TComponent* owner);
    static TMaskEditor* CreateWithGrid(TMaskLink* link, TAbstractHalvexGrid* grid);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TMaskEditor(TMaskLink* link, int);
    TMaskLink* link_;
};

class TMaskLink : public TCellEditLink {
public:
    explicit TMaskLink(ui::TComponent* owner);
    static TMaskLink* CreateWithGrid(TMaskCell* cell, TAbstractHalvexGrid* grid);

    // The value's text.
    void SetValue(const TVariant& value) override;
    // The text through the mask.
    void GetValue(TVariant& value) override;
    TMaskEditor* Editor() const { return editor_; }

private:
    TMaskLink(TMaskCell* cell, TAbstractHalvexGrid* grid, int);
    TMaskEditor* editor_;
};

class TMaskCell : public THalvexCell {
public:
    explicit TMaskCell(ui::TComponent* owner);

    // Made on the first request with a grid; none without one.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override;
    // Any type is stored as written.
    void SetDataType(TEditDataType value) override;
    void SetGrid(TCustomHalvexGrid* grid) override;

    // Writing sets both the cell's copy and the editor.
    std::string GetEditMask() const;
    void SetEditMask(const std::string& mask);
    TMaskLink* Link() const { return link_; }

private:
    TMaskLink* link_ = nullptr;
    TEditDataType dataType_ = TEditDataType::edInteger;
    std::string editMask_;
};

}  // namespace halvex
