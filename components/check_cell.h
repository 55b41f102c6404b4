#pragma once
// The check-mark cell: a Boolean painted as a check box and toggled in place
// with a check box editor (Space, or a click).

#include "components/cell_editing.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TCheckCell;
class TCheckLink;

inline constexpr const char* kCheckLinkConversionMessage =
    "Value sent to TCheckLink could not be converted to a Boolean";

class TCheckEditor : public ui::TCheckBox {
public:
    // Raises: editors are made by their link.
    explicit TCheckEditor(ui::TComponent* owner);
    static TCheckEditor* CreateWithGrid(TCheckLink* link, TAbstractHalvexGrid* grid);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TCheckEditor(TCheckLink* link, int);
    TCheckLink* link_;
};

class TCheckLink : public TCellEditLink {
public:
    explicit TCheckLink(ui::TComponent* owner);
    static TCheckLink* CreateWithGrid(TCheckCell* cell, TAbstractHalvexGrid* grid);

    void Deselect() override {}
    void SelectAll() override {}
    // Exception kCheckLinkConversionMessage for a value that is no Boolean.
    void SetValue(const TVariant& value) override;
    void GetValue(TVariant& value) override;
    TCheckEditor* Editor() const { return editor_; }

private:
    TCheckLink(TCheckCell* cell, TAbstractHalvexGrid* grid, int);
    TCheckEditor* editor_;
};

class TCheckCell : public THalvexCell {
public:
    explicit TCheckCell(ui::TComponent* owner);

    // Nothing for an empty value; a checked box for True, an unchecked one
    // otherwise; nothing for a value that is no Boolean.
    void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect) override;
    // Made on the first request, with or without a grid.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override { return TEditDataType::edBoolean; }
    void SetDataType(TEditDataType) override {}
    void SetGrid(TCustomHalvexGrid* grid) override;
    TCheckLink* Link() const { return link_; }

    // The glyph's box size in pixels.
    static constexpr int GlyphSize = 13;

private:
    TCheckLink* link_ = nullptr;
};

// Draws a check box glyph centred in a rectangle as wide as `rect` and
// GlyphSize high, vertically centred in it.
void DrawCheckGlyph(ui::TCanvas& canvas, const ui::TRect& rect, bool checked);

}  // namespace halvex
