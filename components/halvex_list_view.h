#pragma once
// The report-style list view of the circulation windows. It paints every
// row itself, off screen and then in one piece, so that rows look the same
// left to right and right to left: its own check boxes, state and small
// images, selection colours that follow the focus and the enabled state,
// and a focus rectangle. It copies the selected rows as text.

#include <string>

#include "platform/ui/com_ctrls.h"

namespace halvex {

class THalvexListView : public ui::TListView {
public:
    explicit THalvexListView(ui::TComponent* owner);

    ui::TImageList* GetStateImages() const { return stateImages_; }
    void SetStateImages(ui::TImageList* images);
    void SetSmallImages(ui::TImageList* images);
    void SetCheckboxes(bool checkboxes);
    bool GetHideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    // Repaints in the new direction.
    void SetBiDiMode(ui::TBiDiMode mode);

    // The selected rows as lines of their texts separated by blanks; with no
    // selection the clipboard is left alone.
    void CopyToClipboard();
    std::string SelectionText() const;

    // One row as it is painted: the whole width of the columns.
    ui::TBitmap RenderRow(ui::TListItem* item, const ui::TListItemDrawState& state);
    int RowHeight();
    const ui::TBitmap& CheckedBitmap() const { return checked_; }
    const ui::TBitmap& UncheckedBitmap() const { return unchecked_; }

private:
    void PaintRow(ui::TListItem* item, ui::TCanvas& canvas, const ui::TRect& rect,
                  const ui::TListItemDrawState& state);
    void UpdateRowHeight();

    ui::TBitmap checked_;
    ui::TBitmap unchecked_;
    ui::TImageList* stateImages_ = nullptr;
    bool hideSelection_ = true;
};

}  // namespace halvex
