#pragma once
// A read-only text cell that can wrap its text over several lines and makes
// its row tall enough to show it. The search cell of the view presentations
// derives from it.
//
// The row is measured before it is painted (see halvex_grid.h): with
// WordWrap a text that needs more than the grid's default row height sets its
// row to exactly that height, growing or shrinking the row; a text that fits
// the default height leaves the row as it is. Of several wrapping cells in a
// row, the tallest sets the height.

#include "components/halvex_grid.h"

namespace halvex {

class TWordWrapCell : public THalvexCell {
public:
    explicit TWordWrapCell(ui::TComponent* owner);

    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

    void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect) override;
    // Never edited in place.
    TInplaceEditLink* GetEditLink() override { return nullptr; }
    TEditDataType GetDataType() override { return TEditDataType::edString; }
    void SetDataType(TEditDataType) override {}
    int MeasureHeight(ui::TCanvas& canvas, const TVariant& value, int width) override;

private:
    bool wordWrap_ = false;
};

}  // namespace halvex
